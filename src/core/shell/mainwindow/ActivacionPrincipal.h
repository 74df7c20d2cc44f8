#pragma once
// The framework's half of the main window's activation (the one-time notice of the new look, the
// classic menu bar or the side menu, the assistant's warm-up), the personal dashboard's menu,
// the print-format choice of a document type, and the installation diagnostics that check the
// program's own helper libraries. Also the start-up report of automated runs.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TMainMenu;
class TfKMUVMENU;

// The main window has been activated once in this run (cleared by a company change).
extern bool MainFormActivated;

void MainFormActivateStandard(TfKMUVMENU* Sender);
// Whether the last activation started the warm-up thread (tests).
bool CalentamientoIniciado();

void AbrirMiDashboard(TMainMenu* MainMenu);

// "Cancelar", or the chosen format code, "|" and the printer when one is known.
QString SeleccionarImpreso(const QString& TipoDocumento);
// The print dialog: the chosen printer's name, or "" when cancelled (tests replace it).
std::function<QString()>& DialogoImpresora();

// Checks that the helper libraries load and work; the lines of the report ("Name=OK" or
// "Name=Error: ...") and true when all work. Shown as information unless silent.
bool DiagnosticoInstalacion(QStringList* Informe = nullptr, bool Silencioso = false);

// When the environment variable TARVELO_PRUEBA_ARRANQUE names a folder: writes "menu.txt"
// (caption, user, company, whether the side menu is there, the top-level menus and their item
// counts) and "ventana.png" there,
// and ends the program. Used by automated start-up checks.
void DiagnosticoArranquePrueba(TfKMUVMENU* Ventana);
