/*
 * Drives the dialogs behind three commands on a supplier quote: importing quote requests,
 * importing production needs, and opening or creating the supplier-article specification of a
 * line. Each import command asks its questions in turn, gathers the answers in a request structure
 * and hands it to TImportacionOfertaP once nothing is left to ask, so stopping at a question
 * leaves that import unstarted. EntornoComandosOfertaP holds replacements for the database, the
 * pickers and the record search; where one is unset, the real window or search is used. A
 * specification proposal with price ranges stays tied to its window until the record is posted or
 * cancelled.
 */
#include "purchasing/orders/windows/ComandosOfertaP.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/windows/TfCCOMEPRA.h"
#include "purchasing/orders/windows/TfOPROISOL.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

#include <memory>
#include <stdexcept>

namespace
{
// Serves both as the window's title and as the program name in the access check, so a change of
// wording affects permissions too.
const QString kTituloEspecificaciones = QStringLiteral("Maestro de Especificaciones Proveedor-Artículo");

TXOQDatabase* BaseDatos()
{
    // The database set in the environment wins over the session's. With neither, the answer is
    // null and the commands stop before touching data.
    TXOQDatabase* db = EntornoComandosOfertaP().Database;
    return db ? db : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

TResultadoImportacionOfP Detenida(const QString& Motivo = {})
{
    // An empty reason means the user backed out: no warning is shown and Error stays empty. A
    // reason is both shown and returned.
    if (!Motivo.isEmpty())
        MensajeAviso(Motivo);
    TResultadoImportacionOfP r;
    r.Error = Motivo;
    return r;
}

bool Si(const QString& Pregunta)
{
    // Only the exact answer "SI" counts as consent. A dialog that leaves the answer empty is
    // therefore taken as "NO", the same as the default button.
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// The import service on the data modules of the company open (or modules of its own over the
// database given).
class TImportacionPrograma
{
public:
    // The open quotes module is reused only if it works on this very connection; otherwise a
    // private one is built over db. A null m_ofertas or m_almacen thus means "use the shared
    // module", which is how the last initialiser picks its pointers.
    explicit TImportacionPrograma(TXOQDatabase* db)
        : m_ofertas(MDOfProveedor() && &MDOfProveedor()->Conexion() == &db->Conexion()
                        ? nullptr
                        : std::make_unique<TMDOfProveedor>(db))
        , m_almacen(MDAlmacen() ? nullptr : std::make_unique<TMDAlmacen>(nullptr, db))
        , m_importacion(db, m_ofertas ? m_ofertas.get() : MDOfProveedor(),
                        m_almacen ? m_almacen.get() : MDAlmacen())
    {
    }
    TImportacionOfertaP& operator*() { return m_importacion; }
    TImportacionOfertaP* operator->() { return &m_importacion; }

private:
    // Declaration order matters: m_importacion is initialised from the two modules above it and,
    // being last, is destroyed before them. Moving it up would hand it pointers read from members
    // not yet constructed.
    std::unique_ptr<TMDOfProveedor> m_ofertas;
    std::unique_ptr<TMDAlmacen> m_almacen;
    TImportacionOfertaP m_importacion;
};

// The series of a new quote when the parameters use them: asked with the first one as default.
// False (after the warning) when it does not exist.
bool PedirSerie(TImportacionOfertaP& Importacion, qint64& Serie)
{
    // Without series the result is true with Serie at 0, so callers need not tell the two cases
    // apart.
    Serie = 0;
    if (!Importacion.UsaSeries())
        return true;
    QString respuesta = QString::number(Importacion.PrimeraSerie());
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), respuesta);
    bool ok = false;
    // Text that is no number leaves ok false and gets the same warning as a number that LeerSerie
    // does not find.
    Serie = respuesta.trimmed().toLongLong(&ok);
    TSerieOfertaP datos;
    if (!ok || !Importacion.LeerSerie(Serie, datos)) {
        MensajeAviso(QStringLiteral("¡ No existe la Serie !"));
        return false;
    }
    return true;
}

bool PedirFecha(const QString& Texto, const QString& Titulo, const QString& Defecto, QDateTime& Fecha)
{
    // MensajePeticion overwrites the default with what the user typed. The text must pass
    // EsFechaValida and also convert to a valid date; Fecha may already be changed when the answer
    // is false.
    QString respuesta = Defecto;
    MensajePeticion(Texto, respuesta);
    if (!EsFechaValida(respuesta.trimmed(), Titulo))
        return false;
    Fecha = TextoAFechaHora(respuesta.trimmed());
    return Fecha.isValid();
}

int ProveedorDeOferta(TXOQDatabase* db, int NumeroOferta)
{
    const TSqlResult r = db->Conexion().Execute(
        QStringLiteral("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = ?"), {NumeroOferta});
    // 0 stands for "no supplier known": the statement failed, the quote does not exist or its
    // supplier is null.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
}

QList<TLineaSeleccionOfP> ElegirSolicitudesVentana(int Proveedor)
{
    std::unique_ptr<TForm> ventana(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfOPROISOL")));
    auto* pick = qobject_cast<TfOPROISOL*>(ventana.get());
    if (!pick)
        return {};
    // The supplier travels through a static accessor, not an argument, so it must be set before
    // ImportacionSolicitudes runs. The chosen lines are returned by value and outlive the window,
    // which is destroyed on return.
    TfOPROISOL::ProveedorInicialSolicitudes() = Proveedor;
    return pick->ImportacionSolicitudes();
}

QList<TUnidadOrdenOfP> ElegirUnidadesLista(const QString& Titulo, const QList<TUnidadOrdenOfP>& Unidades)
{
    // The column shown follows the title's wording: "Selección de Unidades Comerciales" gives
    // CodigoArticulo, "Selección de Unidades Externas" gives CodigoOperacion. Rewording the titles
    // in ImportarProduccionOfertaP would change the column.
    const QString codigo = Titulo.contains(QLatin1String("Comerciales")) ? QStringLiteral("CodigoArticulo")
                                                                         : QStringLiteral("CodigoOperacion");
    const QString parametros =
        QStringLiteral("Titulo=%1\r\nFormato=0,0,550,300\r\nModo=Consulta\r\nOpciones=Multiseleccion\r\n"
                       "NumeroCampos=6\r\nDefinicionCampos=NumeroOrden,ftInteger,0,ReadOnly;Unidad,ftString,20,"
                       "ReadOnly;%2,ftString,12,ReadOnly;Descripcion,ftString,40,ReadOnly;Cantidad,ftFloat,0,"
                       "ReadOnly;CodigoProveedor,ftInteger,0,ReadOnly;\r\n")
            .arg(Titulo, codigo);
    QStringList filas;
    // The values are joined in the order of DefinicionCampos above; the two must be changed
    // together.
    for (const TUnidadOrdenOfP& u : Unidades)
        filas << QStringList{QString::number(u.NumeroOrden), u.Unidad, u.Codigo, u.Descripcion,
                             FieldText::FloatToStr(u.Cantidad), QString::number(u.CodigoProveedor)}
                     .join(QLatin1Char('|'));
    const QString elegidas = MantenimientoLista(parametros, filas.join(QStringLiteral("\r\n")));
    QList<TUnidadOrdenOfP> resultado;
    // The list answers text, so each row is matched back to its original unit by the first two
    // columns. A row starting "12|A|" selects the unit with NumeroOrden 12 and Unidad "A"; the
    // quantity and description come from the original, not from the edited text.
    for (const QString& fila : elegidas.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QStringList v = fila.split(QLatin1Char('|'));
        for (const TUnidadOrdenOfP& u : Unidades)
            if (v.size() >= 2 && v[0].trimmed().toInt() == u.NumeroOrden && v[1].trimmed() == u.Unidad)
                resultado << u;
    }
    return resultado;
}
} // namespace

TEntornoComandosOfertaP& EntornoComandosOfertaP()
{
    // One instance for the whole program, built on the first call. It is returned by reference, so
    // what a caller sets stays in force for later commands.
    static TEntornoComandosOfertaP entorno;
    return entorno;
}

TResultadoImportacionOfP ImportarSolicitudesOfertaP(int NumeroOferta)
{
    TXOQDatabase* db = BaseDatos();
    if (!db)
        return Detenida();
    TImportacionPrograma importacion(db);
    TPeticionImportacionSolicitudes p;
    // With no current quote the question is skipped and a new one is made. For quote 15, "SI"
    // sends number 0 and asks for a series, while "NO" sends 15 and asks for none.
    const bool nueva = NumeroOferta == 0 || Si(QStringLiteral("¿Desea crear una nueva Oferta?"));
    p.NumeroOferta = nueva ? 0 : NumeroOferta;
    if (nueva && !PedirSerie(*importacion, p.Serie))
        return Detenida();
    const auto& elegir = EntornoComandosOfertaP().ElegirSolicitudes;
    // Taken from the current quote even when a new one is to be created, so the picker starts on
    // the supplier the user was looking at.
    const int proveedor = NumeroOferta != 0 ? ProveedorDeOferta(db, NumeroOferta) : 0;
    p.Lineas = elegir ? elegir(proveedor) : ElegirSolicitudesVentana(proveedor);
    if (p.Lineas.isEmpty())
        return Detenida();
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    // The reception date is proposed as today and the validity date is left blank. If the first is
    // rejected, the second is not asked.
    if (!PedirFecha(QStringLiteral("Introduzca la Fecha de Recepción:"), QStringLiteral("Fecha de Recepción"), hoy,
                    p.FechaRecepcion) ||
        !PedirFecha(QStringLiteral("Introduzca la Fecha de Validez:"), QStringLiteral("Fecha de Validez"), QString(),
                    p.FechaValidez))
        return Detenida();
    // Needs the chosen lines and both dates, hence its place after them. Being late only warns:
    // the import goes on unless the user answers "SI" to cancelling.
    if (importacion->FueraDePlazo(p)) {
        MensajeAviso(QStringLiteral("¡Oferta recibida fuera de plazo!"));
        if (Si(QStringLiteral("¿Desea cancelar su grabación?")))
            return Detenida();
    }
    TProgresoDatos progreso(QStringLiteral("Importación de Solicitudes de Oferta"), QStringLiteral("Importando..."));
    const TResultadoImportacionOfP r = importacion->ImportarSolicitudes(p);
    if (!r.Ok)
        MensajeAviso(r.Error);
    return r;
}

TResultadoImportacionOfP ImportarProduccionOfertaP(int NumeroOferta)
{
    TXOQDatabase* db = BaseDatos();
    if (!db)
        return Detenida();
    TImportacionPrograma importacion(db);
    TPeticionImportacionProduccion p;
    // Declining the first question leaves p.Tipo at its initial value; accepting it leads to a
    // second one that tells commercial from external units.
    if (Si(QStringLiteral("¿Desea importar datos desde Fabricación?")))
        p.Tipo = Si(QStringLiteral("¿Desea importar datos desde Unidades Comerciales?"))
                     ? TTipoProduccionOfP::UnidadesComerciales
                     : TTipoProduccionOfP::UnidadesExternas;
    const bool nueva = NumeroOferta == 0 || Si(QStringLiteral("¿ Desea crear una nueva oferta ?"));
    p.NumeroOferta = nueva ? 0 : NumeroOferta;
    const auto& buscar = EntornoComandosOfertaP().Buscar;
    // Both searches below go through here, so a replacement set in the environment receives them
    // all. The filter decides which of the two standard searches runs.
    const auto buscarRegistro = [&](const QString& Tabla, const QString& Filtro) {
        return buscar ? buscar(Tabla, Filtro)
                      : (Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro));
    };
    if (p.Tipo == TTipoProduccionOfP::Operacion) {
        const QVariantList clave =
            buscarRegistro(QStringLiteral("OPERCION"), QStringLiteral("TipoOperacion = 'Externa'")).toList();
        // The operation key has three parts, read by index below. A search that was cancelled or
        // answers no list gives an empty one and ends the command silently.
        if (clave.size() < 3)
            return Detenida();
        p.Operacion = {ValorATexto(clave[0]).trimmed(), ValorATexto(clave[1]).trimmed(), clave[2].toInt()};
        p.CodigoProveedor = importacion->ProveedorOperacion(p.Operacion);
    } else {
        bool ok = false;
        const QList<TUnidadOrdenOfP> unidades = importacion->UnidadesOrden(p.Tipo, &ok);
        // ok separates a failed read, which is reported, from an empty list of units, which simply
        // leads to an empty choice.
        if (!ok)
            return Detenida(QStringLiteral("¡No ha sido posible leer las unidades de las órdenes de trabajo!"));
        const QString titulo = p.Tipo == TTipoProduccionOfP::UnidadesComerciales
                                   ? QStringLiteral("Selección de Unidades Comerciales")
                                   : QStringLiteral("Selección de Unidades Externas");
        const auto& elegir = EntornoComandosOfertaP().ElegirUnidades;
        p.Unidades = elegir ? elegir(titulo, unidades) : ElegirUnidadesLista(titulo, unidades);
        if (p.Unidades.isEmpty())
            return Detenida();
        // The quote has a single supplier, taken from the first unit chosen: with units of
        // suppliers 7 and 9, in that order, 7 is proposed.
        p.CodigoProveedor = p.Unidades.first().CodigoProveedor;
    }
    TSeleccionLineasOfP consulta(db->Conexion(), TTipoSeleccionOfP::Ofertas);
    // Supplier and series are settled here only for a new quote; for an existing one its number
    // goes to the import without these questions.
    if (nueva) {
        if (!consulta.ExisteProveedor(p.CodigoProveedor)) {
            if (!Si(QStringLiteral("¡No existe el proveedor %1 asociado!. ¿Desea asignar uno nuevo?").arg(p.CodigoProveedor)))
                return Detenida();
            const QVariant elegido = buscarRegistro(QStringLiteral("PROVEEDR"), QString());
            // A search may answer a list of key values or a bare value: a list gives its first
            // element, anything else gives itself. An invalid answer becomes 0, and the check that
            // follows stops unless that supplier exists.
            p.CodigoProveedor = elegido.toList().value(0, elegido).toInt();
            if (!consulta.ExisteProveedor(p.CodigoProveedor))
                return Detenida();
        }
        if (!PedirSerie(*importacion, p.Serie))
            return Detenida();
    }
    const TResultadoImportacionOfP r = importacion->ImportarProduccion(p);
    if (!r.Ok)
        MensajeAviso(r.Error);
    return r;
}

namespace
{
// The ranges of a new specification go with it: written in the transaction that posts it, or
// dropped when the user cancels it.
void AdjuntarRangos(TfCCOMEPRA* Ventana, TXOQDatabase* db, const TPropuestaEspecificacionOfP& Propuesta)
{
    TDataSet* ds = Ventana->Table1->DataSet();
    // Shared by the three handlers, which outlive this call, so clearing the ranges in one is seen
    // by the others. The db pointer is captured as it is and must outlast the window's use of the
    // dataset.
    auto pendiente = std::make_shared<TPropuestaEspecificacionOfP>(Propuesta);
    const auto antes = ds->BeforePost;
    const auto despues = ds->AfterPost;
    const auto cancelar = ds->AfterCancel;
    ds->BeforePost = [antes, pendiente, db](TDataSet* d) {
        // The handler already installed runs first: if it throws, no ranges are written, and any
        // key it corrects is the one read below.
        if (antes)
            antes(d);
        // Only the insertion carries the ranges; posting an edit of an existing record skips them.
        if (pendiente->Rangos.isEmpty() || d->State() != dsInsert)
            return;
        // The key as accepted: the user may have corrected it.
        pendiente->CodigoProveedor = d->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
        pendiente->CodigoArticulo = d->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
        QString error;
        TEspecificacionesOfertaP especificaciones(db->Conexion());
        // A handler has no result to return, so a failure is thrown to keep the post from going on
        // without its ranges.
        if (!especificaciones.EscribirRangos(*pendiente, error))
            throw std::runtime_error(error.toStdString());
    };
    // Once the specification is posted or dropped its ranges are done with.
    ds->AfterPost = [despues, pendiente](TDataSet* d) {
        // Cleared before the earlier handler is called, so that a further post started from it, or
        // a later insertion in the same window, does not write them again.
        pendiente->Rangos.clear();
        if (despues)
            despues(d);
    };
    ds->AfterCancel = [cancelar, pendiente](TDataSet* d) {
        pendiente->Rangos.clear();
        if (cancelar)
            cancelar(d);
    };
}
} // namespace

TForm* GenerarEspecificacionesOfertaP(int NumeroOferta, int LineaActual, const QList<int>& LineasMarcadas)
{
    TXOQDatabase* db = BaseDatos();
    if (!db)
        return nullptr;
    TEspecificacionesOfertaP especificaciones(db->Conexion());
    // The result is null whenever this function has no window of its own to give: after an error,
    // but also after an operation proposal has been handed over successfully.
    const TPropuestaEspecificacionOfP p = especificaciones.Proponer(NumeroOferta, LineaActual, LineasMarcadas);
    if (!p.Error.isEmpty()) {
        MensajeAviso(p.Error);
        return nullptr;
    }
    if (p.Tipo == TPropuestaEspecificacionOfP::Operacion) {
        // The supplier-operation master belongs to production, which installs the way in.
        if (!TEspecificacionesOfertaP::EspecificacionOperacion()) {
            MensajeAviso(QStringLiteral("¡El Maestro de Especificaciones Proveedor-Operación no está disponible!"));
            return nullptr;
        }
        // The first call fetches the installed function, the second runs it with the proposal.
        TEspecificacionesOfertaP::EspecificacionOperacion()(p);
        return nullptr;
    }
    if (p.Tipo != TPropuestaEspecificacionOfP::Articulo)
        return nullptr;
    if (especificaciones.Existe(p))
        return AbrirVentanaEnRegistro(QStringLiteral("TfCCOMEPRA"), kTituloEspecificaciones,
                                      {p.CodigoProveedor, p.CodigoArticulo});
    // Checked before the window is created, so a user without access does not see it appear.
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kTituloEspecificaciones))
        return nullptr;
    auto* ventana = qobject_cast<TfCCOMEPRA*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMEPRA")));
    if (!ventana)
        return nullptr;
    ventana->show();
    MensajeInformacion(QStringLiteral("No existe el registro en el Maestro de Especificaciones Proveedor-Artículo. "
                                      "Pulse aceptar para darlo de alta."));
    // The record must be in insertion before the proposed values are set. Nothing is posted here:
    // the user can correct or cancel what is proposed.
    ventana->AgregarClick();
    TDataSet* ds = ventana->Table1->DataSet();
    ds->FieldByName(QStringLiteral("CodigoProveedor"))->SetValue(p.CodigoProveedor);
    ds->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(p.CodigoArticulo);
    ds->FieldByName(QStringLiteral("PrecioCompra"))->SetValue(p.Precio);
    ds->FieldByName(QStringLiteral("DtoLinea1"))->SetValue(p.Dto1);
    ds->FieldByName(QStringLiteral("DtoLinea2"))->SetValue(p.Dto2);
    ds->FieldByName(QStringLiteral("DtoLinea3"))->SetValue(p.Dto3);
    // Attached while the record is still unposted, so the ranges wait for the user's decision
    // after this function has returned.
    AdjuntarRangos(ventana, db, p);
    return ventana;
}
