/*
 * Rebuilds the user-dependent entries of the main menu and runs their clicks.
 * PersonalizarMenuUsuario first removes the entries that carry kTagItemUsuario, then asks the data
 * module for the format names and adds them again, so it can be called any number of times without
 * duplicates. A click on one of these entries ends in Lanzar, which opens the window through the
 * launcher and turns an exception into a message. The menu is tied to the clicks by caption and by
 * parent name: the caption is the query or report to run, and the parent decides which of the two
 * it is.
 */
#include "core/shell/mainwindow/PersonalizacionMenu.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace
{

// Turns the answer of the data module, one name per line, into a list without blank lines or outer
// spaces: "Ventas\r\n\r\n Stock " gives "Ventas" and "Stock". Without a data module the list is
// empty.
QStringList Formatos(const QString& Aplicacion, const QString& Tipo)
{
    QStringList nombres;
    if (!ModuloDatos)
        return nombres;
    const QString texto =
        ModuloDatos->GetFormatosPersonalizados(CodigoUsuarioActivo, Aplicacion, Tipo);
    // A failure arrives as text in place of the names; it must not become menu entries.
    if (texto.startsWith(QLatin1String("Error")))
        return nombres;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!l.trimmed().isEmpty())
            nombres << l.trimmed();
    return nombres;
}

void QuitarAgregados(TMenuItem* menu)
{
    // Runs from the end because removing an entry moves the later ones down one position.
    for (int i = menu->Count() - 1; i >= 0; --i) {
        TMenuItem* item = menu->Items(i);
        if (item->Tag == kTagItemUsuario) {
            menu->Remove(item);
            // Deletion waits for the event loop, so an entry is not destroyed while its own click
            // may still be running.
            item->deleteLater();
        }
    }
}

TMenuItem* Agregar(TMenuItem* menu, const QString& caption,
                   const std::function<void(TMenuItem*)>& click = {})
{
    auto* item = new TMenuItem(menu, caption);
    // The tag is what QuitarAgregados looks for; an entry added without it would stay and be
    // doubled at the next rebuild.
    item->Tag = kTagItemUsuario;
    if (click)
        item->OnClick = [item, click](QObject*) { click(item); };
    menu->Add(item);
    return item;
}

// A menu longer than the screen breaks into columns of R rows.
void AjustarColumnas(TMainMenu* menu)
{
    // The first call gets the replaceable function, the second runs it. Zero means that no screen
    // is known, and the menus are left as they are.
    const int filas = FilasMenuPantalla()();
    if (filas <= 0)
        return;
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* top = menu->Items()->Items(i);
        if (top->Count() > filas)
            top->Menu()->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    }
}

bool VentanaDisponible(const QString& Clase)
{
    return TRegistroClases::Instance().TieneVentana(Clase);
}

// Opens the window through the launcher; its failure (a window not in this installation, a
// window that cannot be created) is said, never swallowed.
bool Lanzar(const QString& Clase, TForm*& Form, const QString& Opciones = {})
{
    // The launcher gets the class name without its first letter as the form name: "TfGENECUSR"
    // becomes "fGENECUSR". The result is true only when Form is set on return.
    try {
        LlamarPrograma(Clase, Form, Clase.mid(1), Opciones);
        return Form != nullptr;
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

std::function<int()>& FilasMenuPantalla()
{
    static std::function<int()> filas = [] {
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        // One row is the style's spacing plus 20, scaled. With a spacing of 0 and a scale that
        // leaves 20 unchanged, a screen 1080 pixels high gives 54 rows.
        const int alto = QApplication::style()->pixelMetric(QStyle::PM_MenuBarItemSpacing) + 20;
        return pantalla ? pantalla->size().height() / ScaleValue(alto) : 0;
    };
    return filas;
}

void PersonalizarMenuUsuario(const QString&, const QString& Aplicacion, TMainMenu* MenuPrincipal)
{
    if (!MenuPrincipal)
        return;
    TMenuItem* raiz = MenuPrincipal->Items();
    TMenuItem* adicional = BuscarItemPorNombre(raiz, QStringLiteral("Adicional1"));
    TMenuItem* informes = BuscarItemPorNombre(raiz, QStringLiteral("Informes1"));
    // Both menus are emptied before anything is added; their separators carry the tag too and go
    // with the rest.
    for (TMenuItem* menu : {adicional, informes})
        if (menu)
            QuitarAgregados(menu);
    if (adicional) {
        const QStringList consultas = Formatos(Aplicacion, QStringLiteral("ConsultasSQL"));
        if (!consultas.isEmpty())
            Agregar(adicional, QStringLiteral("-"));
        for (const QString& nombre : consultas)
            Agregar(adicional, nombre, ItemMenuUsuarioOnClick)
                ->SetEnabled(VentanaDisponible(kClaseConsultaUsuario));
    }
    if (informes) {
        Agregar(informes, QStringLiteral("-"));
        Agregar(informes, QStringLiteral("Configuración de Informes Personalizados"),
                ItemConfiguracionInformesPersonalizadosOnClick)
            ->SetEnabled(VentanaDisponible(kClaseConfiguracionInformes));
        const QStringList listados = Formatos(Aplicacion, QStringLiteral("GeneradorInformes"));
        if (!listados.isEmpty())
            Agregar(informes, QStringLiteral("-"));
        for (const QString& nombre : listados)
            Agregar(informes, nombre, ItemMenuUsuarioOnClick)
                ->SetEnabled(VentanaDisponible(kClaseInformeUsuario));
    }
    AjustarColumnas(MenuPrincipal);
}

void ItemMenuUsuarioOnClick(TMenuItem* Sender)
{
    QString nombre = Sender->Caption();
    // Drops the first "&" of the caption, as in "Ventas &Norte"; without one the count is 0 and
    // nothing is removed.
    nombre.remove(nombre.indexOf(QLatin1Char('&')), nombre.contains(QLatin1Char('&')) ? 1 : 0);
    const QList<TForm*> hijos = FormulariosHijos(EntornoVentanas().AreaMDI);
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
        if ((*it)->Caption() == nombre) {
            (*it)->Close();
            // Stops after one close, so the rest of the list, whose windows may have changed with
            // it, is not followed.
            break;
        }
    // The parent's name tells the two kinds apart, so renaming "Adicional1" would send queries to
    // the report runner.
    const bool esConsulta =
        Sender->Parent() && Sender->Parent()->Name() == QLatin1String("Adicional1");
    const QString clase = esConsulta ? kClaseConsultaUsuario : kClaseInformeUsuario;
    TForm* form = nullptr;
    if (!Lanzar(clase, form, QStringLiteral("Create")))
        return;
    // The runner takes the name of what it runs.
    if (esConsulta)
        QMetaObject::invokeMethod(form, "EjecutarConsultaSQL", Q_ARG(QString, nombre));
    else
        form->setProperty("NombreInforme", nombre);
}

void ItemConfiguracionInformesPersonalizadosOnClick(TMenuItem* Sender)
{
    if (!ModuloDatos || !ModuloDatos->EsUsuarioConfigurador(CodigoUsuarioActivo))
        return;
    // The right is looked up under the title taken from the item's place in the menu.
    const QString titulo = ExtraerCaptiondeArbol(Sender);
    if (!ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, titulo))
        return;
    TForm* form = nullptr;
    Lanzar(kClaseConfiguracionInformes, form);
}

void ConfiguracionPersonalManager()
{
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(
                            CodigoUsuarioActivo, QStringLiteral("Configuración Personal")))
        return;
    TForm* form = nullptr;
    Lanzar(kClaseConfiguracionPersonal, form);
}
