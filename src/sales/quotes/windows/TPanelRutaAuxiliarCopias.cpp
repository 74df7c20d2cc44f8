// The routing panel's copies: a line's new routing imported from a production routing or from
// another line's routing, and the work-order template made from the routing shown.
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Form.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QPushButton>
#include <QTabWidget>

namespace
{

// Class name of the template window, used both for the registry lookup and as the first argument
// of the AbrirVentanaRuta hook, so both routes ask for the same window.
const QString kVentanaPlantillas = QStringLiteral("TfFABRORDP");
const QString kProgramaPlantillas = QStringLiteral("Introducción de Plantillas de Ordenes de Trabajo");

// The key values a search answered, as texts; empty when nothing was chosen.
QStringList ClaveElegida(const QVariant& Elegido)
{
    // A list answer gives one text per key part and a single value gives a list of one. Callers
    // read the parts with value(i), which yields an empty string for a part that did not come, so
    // a short key does not fail here.
    QStringList clave;
    if (Elegido.isNull())
        return clave;
    for (const QVariant& v : Elegido.typeId() == QMetaType::QVariantList ? Elegido.toList() : QVariantList{Elegido})
        clave << v.toString().trimmed();
    return clave;
}

// The panel's BuscarConDefecto hook, when set, replaces the search dialog and gets the same table,
// index and default value. An empty std::function tests false, and the real dialog is used then.
QVariant BuscarRutaConDefecto(const std::function<QVariant(const QString&, int, const QString&)>& Gancho,
                              const QString& Tabla, int Indice, const QString& Defecto)
{
    return Gancho ? Gancho(Tabla, Indice, Defecto) : BuscarRegistroConDefecto(Tabla, Indice, {}, Defecto);
}

} // namespace

// Two questions lead to three outcomes: No to the first writes just a header row for the line, Yes
// then No imports a production routing, and Yes twice imports an auxiliary one. A false result
// with Error untouched means that the user left the search without choosing, so callers can tell
// it from a failed copy by the text. Margins are offered only after an auxiliary import has
// succeeded.
bool TPanelRutaAuxiliar::CrearRutaAuxiliarLinea(QString& Error)
{
    if (!Confirmado(QStringLiteral("¿Desea importar los datos desde una Ruta ya existente?"))) {
        QVariantMap fila = m_ruta.FilaNueva(TTablaRuta::Cabecera, CabeceraDeLinea());
        return m_ruta.Grabar(TTablaRuta::Cabecera, fila, {}, Error);
    }
    if (!Confirmado(QStringLiteral("¿Desea importar los datos desde una Ruta Auxiliar (SI) o desde una Ruta de "
                                   "Producción (NO)?")))
        return ImportarRutaProduccion(Error);
    if (!ImportarRutaAuxiliar(Error))
        return false;
    OfrecerMargenesImportados();
    return true;
}

bool TPanelRutaAuxiliar::ImportarRutaProduccion(QString& Error)
{
    // The search starts from the panel's article. A production routing is identified by two key
    // parts, against three for an auxiliary routing.
    const QStringList clave = ClaveElegida(BuscarRutaConDefecto(BuscarConDefecto, QStringLiteral("RUTA"), 0, m_articulo));
    // Leaving here keeps Error as the caller passed it: a cancelled search carries no message.
    if (clave.isEmpty())
        return false;
    const TResultadoCopia r = m_copias->ImportarRutaProduccion(m_documento, clave.value(0), clave.value(1));
    Error = r.Mensaje;
    return r.Ok;
}

bool TPanelRutaAuxiliar::ImportarRutaAuxiliar(QString& Error)
{
    // The three parts are handed to the copy in the order in which the search on RUTAAUX returns
    // them, so the index chosen here and the braces below belong together.
    const QStringList clave =
        ClaveElegida(BuscarRutaConDefecto(BuscarConDefecto, QStringLiteral("RUTAAUX"), 2, m_articulo));
    if (clave.isEmpty())
        return false;
    const TResultadoCopia r = m_copias->ImportarRutaAuxiliar(m_documento, {clave.value(0), clave.value(1), clave.value(2)});
    Error = r.Mensaje;
    return r.Ok;
}

void TPanelRutaAuxiliar::OfrecerMargenesImportados()
{
    // The margins of the routing copied stayed with it: the line's own are offered, as the
    // margins page's refresh offers them.
    if (m_margenes->TieneLineas(m_documento))
        return;
    // The reload comes first so that the refresh handler starts from the routing just imported,
    // not from what the panel held before the copy.
    Recargar();
    pbRefrescar_MargenesClick();
}

// ---------------------------------------------------------------------------------------------
// Work-order templates

void TPanelRutaAuxiliar::pbExportar2_RutaAuxiliarClick(QObject*)
{
    // The checks run from cheapest to most intrusive: a routing must exist, its components must be
    // creatable, and only then is the user asked for an article and a code. Nothing is written
    // before CrearPlantillaOT, so each earlier return leaves the data as it was.
    if (!TieneRuta())
        return;
    const TClaveRuta ruta = TRutaAuxiliar::ClaveDeFila(m_cabecera);
    if (m_copias->FaltanComponentesSinPermiso(ruta)) {
        MensajeAviso(QStringLiteral("Algunos componentes no existen en el sistema y usted no tiene permisos para crear "
                                    "artículos."));
        return;
    }
    // The routing's own article wins. Without one the user must pick it, and refusing, having no
    // search available or choosing nothing ends the export silently.
    QString articulo = ruta.CodigoArticulo;
    if (articulo.isEmpty()) {
        if (!Confirmado(QStringLiteral("La Ruta Auxiliar no tiene un Artículo definido. Debe escoger uno. ¿Desea "
                                       "continuar?")) ||
            !InteraccionDatos().BuscarRegistro)
            return;
        articulo = ClaveElegida(InteraccionDatos().BuscarRegistro(QStringLiteral("ARTICULO"), {})).value(0);
        if (articulo.isEmpty())
            return;
    }
    // The lookup takes the document's customer too, because the question below differs when the
    // template found belongs to another one.
    const TPlantillaOT existente = m_copias->PlantillaExistente(articulo, m_copias->ClienteDocumento(m_documento));
    QString codigo;
    // Declining the update does not end the export: it falls to the else branch, which offers a
    // new template under another code. An empty code after both means that the user gave up.
    if (existente.Existe() &&
        Confirmado(existente.DelCliente
                       ? QStringLiteral("Existe una plantilla de OT para este artículo y cliente. ¿Desea actualizarla?")
                       : QStringLiteral("Existe una plantilla de OT para este artículo (cliente diferente). ¿Desea "
                                        "actualizarla?")))
        codigo = existente.Codigo;
    else
        codigo = CodigoNuevaPlantilla(articulo);
    if (codigo.isEmpty())
        return;
    const TResultadoCopia r = m_copias->CrearPlantillaOT(ruta, articulo, codigo);
    // The message is shown whether or not the copy worked, since a successful result may carry one
    // too; the review is offered on Ok alone.
    if (!r.Mensaje.isEmpty())
        MensajeAviso(r.Mensaje);
    if (r.Ok)
        RevisarPlantilla(codigo);
}

// Returns a code that no template has at the time of the check, or an empty string when the user
// gives up at any of the questions. The code is not reserved here.
QString TPanelRutaAuxiliar::CodigoNuevaPlantilla(const QString& Articulo)
{
    if (!Confirmado(QStringLiteral("¿Desea crear una nueva plantilla de OT?")))
        return {};
    for (;;) {
        // Each round proposes the article code again, not the rejected text. For article A10 with
        // a template A10 already there, accepting the proposal leads to the retry question, and
        // typing A10-2 returns that if it is free.
        QString codigo = Articulo;
        MensajePeticion(QStringLiteral("Indique el código de la nueva plantilla de OT."), codigo);
        codigo = codigo.trimmed();
        if (codigo.isEmpty())
            return {};
        if (!m_copias->ExistePlantilla(codigo))
            return codigo;
        if (!Confirmado(QStringLiteral("El código indicado ya existe. ¿Desea intentarlo de nuevo?")))
            return {};
    }
}

void TPanelRutaAuxiliar::RevisarPlantilla(const QString& Codigo)
{
    // Offered only where the template window is part of the program and the user may open it.
    const bool disponible =
        AbrirVentanaRuta || (TRegistroClases::Instance().TieneVentana(kVentanaPlantillas) && ModuloDatos &&
                             ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kProgramaPlantillas));
    // Availability is tested before the question, so a user who cannot open the window is not
    // asked. The hook counts as available by itself, which skips the registry and the permission
    // check.
    if (!disponible || !Confirmado(QStringLiteral("¿Desea revisar la nueva plantilla de OT generada?")))
        return;
    if (AbrirVentanaRuta) {
        AbrirVentanaRuta(kVentanaPlantillas, Codigo);
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(kVentanaPlantillas, nullptr);
    // The registry may answer null even for a known class, so the pointer is tested before use.
    if (!ventana)
        return;
    ventana->show();
    // The window is known here only as a TForm, so its table is found by component name. A missing
    // component, one of another type or a closed table leaves the window open without moving to
    // the new template.
    if (auto* tabla = qobject_cast<TXOQTable*>(ventana->FindComponent(QStringLiteral("Table1"))); tabla && tabla->Active())
        tabla->Locate(QStringLiteral("CodigoPlantilla"), Codigo);
}
