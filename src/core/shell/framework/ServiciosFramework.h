#pragma once
// Small services of the framework form that belong to no larger subject: the incident hook,
// tree-view look-ups, showing a text in the embedded browser, the installation diagnostics,
// the document of news of the version, a fast replace routine and the restrictions block of
// report page headers.

#include "core/data/routines/ArchivosTemporales.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class TBandaInforme;
class TNavegadorHTML;

// Records an incident through the running data module unless the configuration key
// "NivelCapturaIncidencias" is "Ninguno".
void GeneracionIncidenciaAplicacion(const QString& Descripcion, const QString& Condiciones,
                                    QObject* Sender);
// Kept for the callers' sake: they have no effect.
void RegistrarTablaPendienteDeReconstruir(const QString& Tabla, const QString& E, QObject* Sender);
QString ObtenerRespuestaWebXOQ(const QString& Peticion);

// The node's text preceded by its ancestors' texts, root first, joined by "\".
QString DesarrolloCompletoNodo(const QTreeWidgetItem* Nodo);
// The first node in the tree's absolute (pre-)order whose text equals Texto exactly.
QTreeWidgetItem* GetNodoTreeView(QTreeWidget* TreeView, const QString& Texto);

// Writes Texto to the browser's own temporary page (a unique file of the private folder,
// replaced at every call) and shows it; nothing without a browser.
void MostrarTextoEnWebBrowser(const QString& Texto, TNavegadorHTML* WebBrowser);
// The empty page, then 100 ms that keep processing window messages.
void NavegarAPaginaEnBlanco(TNavegadorHTML* WebBrowser);

// The installation diagnostics window's answer for Opciones (the window belongs to the
// shared dialogs, which set the hook); false while no window is available.
bool DiagnosticoInstalacionOK(const QString& Opciones);
std::function<bool(const QString& Opciones)>& VentanaDiagnosticoInstalacion();

// The document of news of the version in the program folder: "Lo Nuevo de Telvan QZV 26
// DuZU.pdf" for the QZV executable, "Lo Nuevo de Telvan ERP 26 DuZU.pdf" otherwise.
QString ArchivoLoNuevoDe();
// Opens it with the desktop's default action; the desktop's failure is not reported.
void VerLoNuevoDe(const QString& Parametros);
// The desktop's "open" action (tests replace it); by default QDesktopServices.
std::function<bool(const QString& Ruta)>& AccionAbrirDocumento();

// Flags of StringReplaceBoyerMoore.
constexpr int rfReplaceAll = 1;
constexpr int rfExacto = 2;
// aSourceString with the occurrences of aFindString replaced, found left to right without
// overlaps by a Boyer-Moore-Horspool scan: all of them with rfReplaceAll, else the first.
// Without rfExacto the characters other than the pattern's last are compared ignoring case.
QString StringReplaceBoyerMoore(const QString& aSourceString, const QString& aFindString,
                                const QString& aReplaceString, int Flags,
                                const QString& Opciones = {});

// ---- Restrictions block of report page headers ----
// What a listing prepares before it prints its restrictions: the header's labels with their
// designed tops, the header's designed height, the first-page flag and the restrictions text.
struct TRestriccionesCabecera {
    QList<QPair<QString, double>> TopsEtiquetas; // label name, designed top (mm)
    double AltoDisenado = 0;
    bool PrimeraPagina = true;
    QString Texto;
    bool Apaisado = false;
    // The memo element of the band (its name), printed only on the first page.
    QString NombreMemo = QStringLiteral("MemoRestricciones");
};
// Memo height for a text of Longitud characters (H x (L / 240 + 1) landscape, H x (L / 150
// + 1) portrait, H = ScaleValue(15, "AppliedDPI"); ScaleValue(30, "AppliedDPI") when H is not
// below that).
int AltoMemoRestricciones(int Longitud, bool Apaisado, int H, int H30);
// The page-header handler: on the first page with a text, the memo prints and the band and
// its labels (but "TituloNombreEmpresa") move down by the memo's height; otherwise the band
// and its labels return to their designed sizes. Heights of the memo are in pixels at the
// report's resolution (Dpi).
void PageHeaderBeforePrint(TBandaInforme& Banda, bool& PrintBand, TRestriccionesCabecera& Datos,
                           int Dpi);

// Set by a driver before it opens a listing window: the window lists at once, without preview
// and without printer questions, and closes. The invoice listing clears it in its reset.
extern bool ListadoAutomatico;
// Set by a driver before it opens a batch window (the bulk e-mails): the window runs with its
// defaults, shows no dialog (what it would show goes to the program's log) and closes; it
// clears the flag as it closes.
extern bool EjecucionAutomatica;
