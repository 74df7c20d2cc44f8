#pragma once
// The user's own entries of the main menu: saved SQL queries under "Adicional" and custom
// reports under "Informes", rebuilt whenever the main window asks; and the personal
// configuration under the user's rights.

#include <QString>
#include <functional>

class QObject;
class TMainMenu;
class TMenuItem;

// The windows behind these entries; while one is not in this installation its entries are
// disabled, like every other command whose window is not built.
inline const QString kClaseConfiguracionPersonal = QStringLiteral("TfGENECUSR");
inline const QString kClaseConfiguracionInformes = QStringLiteral("TfGENECINF");
inline const QString kClaseConsultaUsuario = QStringLiteral("TfGENEUSQL");
inline const QString kClaseInformeUsuario = QStringLiteral("TfGENEUINF");

// Entries added here carry this tag and go at the next rebuild.
inline constexpr int kTagItemUsuario = 100;

// The formats are those of the active user (CodUsuario is accepted for the callers' sake).
void PersonalizarMenuUsuario(const QString& CodUsuario, const QString& Aplicacion,
                             TMainMenu* MenuPrincipal);
// The click of an added entry: closes the open window of that caption and runs the query or
// report through its runner.
void ItemMenuUsuarioOnClick(TMenuItem* Sender);
// "Configuración de Informes Personalizados": configurators with the right open the designer.
void ItemConfiguracionInformesPersonalizadosOnClick(TMenuItem* Sender);
// Opens the personal configuration when the user may use "Configuración Personal".
void ConfiguracionPersonalManager();
// The menu rows that fit on the screen (column breaks); tests replace it.
std::function<int()>& FilasMenuPantalla();
