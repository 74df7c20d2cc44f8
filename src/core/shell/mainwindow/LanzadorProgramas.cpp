/*
 * Creates, finds, raises and closes the area windows held in the main window's MDI area. A launch
 * first looks for a child whose base name and tag fit the options, then either raises it or builds
 * a new window through the class registry, marks the tag and ends with an entry in the activity
 * log. Lookups here go through one replaceable environment, which supplies the MDI area and the
 * logging function. The same unit also derives program titles from the menu tree and moves a
 * form's queries and tables to another company's database.
 */
#include "core/shell/mainwindow/LanzadorProgramas.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <stdexcept>

namespace
{

QMdiArea* Area()
{
    const auto& entorno = EntornoLanzador();
    return entorno.Area ? entorno.Area() : nullptr;
}

void Registrar(QWidget* form, const QString& accion)
{
    const auto& entorno = EntornoLanzador();
    if (entorno.RegistrarAcceso)
        entorno.RegistrarAcceso(form, accion);
}

// The base name is compared, so "fFACTALBA_2" qualifies for "fFACTALBA"; a requested name that
// itself contains "_" can never match. With "Tag1" only a window whose Tag is 1 qualifies, while
// options without the text "Tag" accept a window whatever its tag.
bool Califica(const TForm* hijo, const QString& nombreForm, const QString& opciones)
{
    if (NombreBaseVentana(hijo->objectName()) != nombreForm)
        return false;
    if (opciones.contains(QLatin1String("Tag1")) && hijo->Tag == 1)
        return true;
    if (opciones.contains(QLatin1String("Tag2")) && hijo->Tag == 2)
        return true;
    return !opciones.contains(QLatin1String("Tag"));
}

// The last MDI child that qualifies (the children are examined from the last one down).
TForm* BuscarHijo(const QString& nombreForm, const QString& opciones)
{
    const QList<TForm*> hijos = FormulariosHijos(Area());
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
        if (Califica(*it, nombreForm, opciones))
            return *it;
    return nullptr;
}

// A further instance of an open window takes the name, "_" and the first free number.
QString NombreLibre(const QString& nombre)
{
    QStringList usados;
    for (const TForm* hijo : FormulariosHijos(Area()))
        usados << hijo->objectName();
    if (!usados.contains(nombre))
        return nombre;
    // Gaps are reused: with "fFACTALBA" and "fFACTALBA_2" open, the next window is "fFACTALBA_1".
    // The search ends because the list of used names is finite.
    for (int n = 1;; ++n) {
        const QString candidato = nombre + QLatin1Char('_') + QString::number(n);
        if (!usados.contains(candidato))
            return candidato;
    }
}

TForm* Crear(const QString& clase, const QString& nombreForm)
{
    auto& registro = TRegistroClases::Instance();
    if (!registro.TieneVentana(clase))
        throw std::runtime_error(
            QStringLiteral("La clase %1 no está disponible en esta instalación.")
                .arg(clase)
                .toStdString());
    const QString nombre = NombreLibre(nombreForm);
    TForm* form = registro.CrearVentana(clase, nullptr);
    if (!form)
        throw std::runtime_error(
            QStringLiteral("No ha sido posible crear la ventana %1.").arg(clase).toStdString());
    // Name and style are set before the window is shown, so code that runs on showing already
    // finds the final name. The name was chosen while any older instance was still open, hence the
    // numbered suffix.
    form->setObjectName(nombre);
    form->SetFormStyle(fsMDIChild);
    if (QMdiArea* area = Area()) {
        QMdiSubWindow* sub = MostrarComoHijoMDI(area, form);
        area->setActiveSubWindow(sub);
    } else {
        form->show();
    }
    // The registry's slot for the class ends up with the newest window; an earlier instance that
    // is still open is no longer reachable through it.
    registro.Instancia(clase) = form;
    return form;
}

void TraerAlFrente(TForm* form, QString& accion)
{
    QWidget* marco = form->Marco();
    // Both minimised and maximised windows are brought back to normal size here, and both are
    // logged as "Restore". The caller's "Create" is replaced on either branch.
    if (form->WindowState() != wsNormal) {
        form->SetWindowState(wsNormal);
        accion = QStringLiteral("Restore");
    } else {
        accion = QStringLiteral("Show");
    }
    marco->show();
    marco->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(marco))
        if (QMdiArea* area = Area())
            area->setActiveSubWindow(sub);
    form->setFocus();
}

} // namespace

TEntornoLanzador& EntornoLanzador()
{
    // The data module is tested at each call and not when the environment is built, so launches
    // made while there is no module are simply not logged.
    static TEntornoLanzador entorno{[] { return EntornoVentanas().AreaMDI.data(); },
                                    [](QWidget* Form, const QString& Accion) {
                                        if (ModuloDatos)
                                            ModuloDatos->RegistrarAccesoAPrograma(Form, Accion);
                                    }};
    return entorno;
}

QString NombreBaseVentana(const QString& NombreInstancia)
{
    return NombreInstancia.section(QLatin1Char('_'), 0, 0);
}

void LlamarPrograma(const QString& Clase, TForm*& Form, const QString& NombreForm,
                    const QString& Opciones)
{
    // The search has to come before any creation: children are examined from the last one, so a
    // new window could otherwise be taken for the old one and closed.
    TForm* encontrado = BuscarHijo(NombreForm, Opciones);
    QString accion = QStringLiteral("Create");
    if (Opciones.contains(QLatin1String("Create"))) {
        Form = Crear(Clase, NombreForm);
        // The old window closes only after the new one exists. If creation throws, the old one
        // stays open and Form keeps its previous value.
        if (encontrado)
            encontrado->Close();
    } else if (encontrado) {
        Form = encontrado;
        TraerAlFrente(encontrado, accion);
    } else {
        Form = Crear(Clase, NombreForm);
    }
    // The tag is set once the window is already created and shown, so its creation code can't rely
    // on it. "Tag1" wins if both are given, and without either option the present tag is kept.
    if (Opciones.contains(QLatin1String("Tag1")))
        Form->Tag = 1;
    else if (Opciones.contains(QLatin1String("Tag2")))
        Form->Tag = 2;
    Registrar(Form, accion);
}

bool FormActivado(const QString& NombreForm)
{
    const QList<TForm*> hijos = FormulariosHijos(Area());
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
        if ((*it)->objectName() == NombreForm)
            return true;
    return false;
}

QString CerrarForm(TForm* F, const QString& Opciones)
{
    if (!F || !FormActivado(F->objectName()))
        return {};
    int espera = 500;
    const int inicio = Opciones.indexOf(QLatin1String("Delay="));
    if (inicio >= 0) {
        bool ok = false;
        // The 6 skips the length of "Delay=", and the number ends at the next comma:
        // "Delay=200,Tag1" gives 200. Zero or a negative number means no wait at all.
        const int valor =
            Opciones.mid(inicio + 6).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        espera = ok ? valor : 500;
    }
    // F is not touched after this call, since closing may lead to its destruction during the event
    // processing below.
    F->Close();
    // Other handlers may run meanwhile: the wait processes window events.
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < espera) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return {};
}

QString ExtraerCaptiondeArbol(QObject* Sender)
{
    auto* item = qobject_cast<TMenuItem*>(Sender);
    if (!item)
        return {};
    TMenuItem* padre = item->Parent();
    if (!padre || padre->Caption().isEmpty())
        return item->Caption();
    // The top-level menu (whose parent is the root item, without caption) never enters it.
    QString titulo = item->Caption();
    // The loop stops at the menu whose parent has no caption. For Ventas / Albaranes / Listado it
    // takes only Albaranes and gives "Albaranes Listado"; if that submenu were tagged 101 and
    // captioned "Compras > Albaranes", the result would be "Albaranes Listado (Compras)". Outer
    // captions are put in front of what has been built so far.
    for (TMenuItem* c = padre; c->Parent() && !c->Parent()->Caption().isEmpty(); c = c->Parent()) {
        if (c->Tag == 102)
            continue;
        if (c->Tag == 101) {
            const QString a = c->Caption().section(QStringLiteral(" > "), 0, 0);
            const QString b = c->Caption().section(QStringLiteral(" > "), 1);
            titulo = b + QLatin1Char(' ') + titulo + QStringLiteral(" (") + a + QLatin1Char(')');
        } else {
            titulo = c->Caption() + QLatin1Char(' ') + titulo;
        }
    }
    return titulo;
}

// A keyed table is no dataset, so it is pointed at the alternative database here the way the
// framework points a query: that company's database through DatabaseAlt, named "?" + name.
namespace
{
void AsignarBaseAlternativa(QObject* Componente, int CodEmpresa)
{
    // The alternative database must be activated for the company first, because the name read on
    // the next line comes from it.
    fGENEINIC->ActivarBaseDatosAltEmpresa(CodEmpresa == 0 ? CodigoEmpresaActiva : CodEmpresa);
    Componente->setProperty("DatabaseName",
                            QStringLiteral("?") + fGENEINIC->DatabaseAlt->DatabaseName());
}
} // namespace

bool CambiarBaseDatosForm(QObject* Componente, int CodEmpresa)
{
    if (!Componente || !fGENEINIC)
        return false;
    auto* form = qobject_cast<TForm*>(Componente);
    // A form supplies its own component list; any other object, such as a data module, is searched
    // through its whole tree of children.
    const QList<QObject*> componentes =
        form ? form->Components() : Componente->findChildren<QObject*>();
    for (QObject* c : componentes) {
        if (auto* consulta = qobject_cast<TXOQQuery*>(c)) {
            consulta->Close();
            fGENEINIC->AsignarDatabaseNameAlternativo(consulta, CodEmpresa);
            continue;
        }
        auto* tabla = qobject_cast<TXOQTable*>(c);
        if (!tabla || tabla->TableName().isEmpty())
            continue;
        // Stays false when closing, re-pointing or opening throws, so an exception and a refused
        // opening end in the same warning.
        bool abierta = false;
        try {
            tabla->Close();
            AsignarBaseAlternativa(tabla, CodEmpresa);
            abierta = fGENEINIC->AperturaTablaOK(tabla);
        } catch (const std::exception&) {
            // A company database that cannot be connected: the table cannot be opened.
        }
        if (!abierta) {
            // A warning, not the error dialog that ends the program: the callers (accounting
            // link, point of sale) go on with their own handling of a false answer.
            MensajeAviso(QStringLiteral("¡No ha sido posible abrir la tabla ") + tabla->Name());
            return false;
        }
    }
    return true;
}
