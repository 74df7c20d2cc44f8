/*
 * Specialises the supplier specification window for one operation of an article's routing. A
 * definition built here tells the base class the tables, keys, look-ups and range columns, while
 * TEspecificacionesOperacion checks the keys and writes the results. Posting a specification
 * triggers the rest: ranges waiting from a quote are written first, and then the price is copied
 * to the routing. A quote enters through MostrarPropuesta, which opens a new window, fills in an
 * insertion and leaves its ranges waiting for that post.
 */
#include "production/masters/windows/TfPRODEOPA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CambiosMasivosEspecificacion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/masters/EspecificacionesOperacion.h"
#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "stock/TMDAlmacen.h"

#include <utility>

namespace
{
// The order is a contract: the positions here match those of EditsClave and of the values of
// TClaveEspecificacionOperacion. Reordering the list would put values in the wrong key fields.
const QStringList kCamposClave = {QStringLiteral("CodigoProveedor"), QStringLiteral("CodigoArticulo"),
                                  QStringLiteral("CodigoRuta"), QStringLiteral("NumeroOperacion")};

// Supplier and article are keys the base class already knows; routing and operation are added as
// extra keys, each with the query for its description and the table to search.
TDefinicionEspecificacionTercero DefinicionEspecificacionOperacion()
{
    TDefinicionEspecificacionTercero d;
    d.Clase = QStringLiteral("TfPRODEOPA");
    d.Tabla = QStringLiteral("PROVOPE");
    d.TablaRangos = QStringLiteral("PROVOPER");
    d.TablaTercero = QStringLiteral("PROVEEDR");
    d.CampoTercero = kCamposClave[0];
    d.EtiquetaTercero = QStringLiteral("Código Proveedor");
    d.MaximoTercero = 999999999;
    d.FueraDeRangoTercero = QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
    d.NoExisteTercero = QStringLiteral("No existe el Proveedor");
    d.NoExisteArticulo = QStringLiteral("No existe el Artículo");
    d.CampoPrecio = QStringLiteral("Precio");
    d.NombrePrecio = QStringLiteral("compra");
    d.Textos = {QStringLiteral("Maestro de Especificaciones Proveedor-Operación"),
                QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                               "usuario. !"),
                QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    TClaveEspecificacionTercero ruta;
    ruta.Campo = kCamposClave[2];
    ruta.Etiqueta = QStringLiteral("Código Ruta");
    // The standard routing has the empty code.
    ruta.PuedeVacio = true;
    ruta.CampoNombre = QStringLiteral("DescripcionRuta");
    ruta.Sql = QStringLiteral("SELECT Descripcion FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?");
    // One field per question mark, in the same order: the article goes to the first and the
    // routing to the second.
    ruta.CamposSql = {kCamposClave[1], kCamposClave[2]};
    ruta.TablaBusqueda = QStringLiteral("RUTA");
    ruta.CamposBusqueda = ruta.CamposSql;
    TClaveEspecificacionTercero operacion;
    operacion.Campo = kCamposClave[3];
    operacion.Etiqueta = QStringLiteral("Número Operación");
    // Unlike the routing, the operation number is numeric, and it is not marked as allowed to be
    // empty.
    operacion.Tipo = TTipoClave::Entero16;
    operacion.CampoNombre = QStringLiteral("DescripcionOperacion");
    operacion.Sql = QStringLiteral(
        "SELECT Descripcion FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? AND NumeroOperacion = ?");
    // An operation is identified within its article and routing, so all three keys take part in
    // both the description and the search.
    operacion.CamposSql = {kCamposClave[1], kCamposClave[2], kCamposClave[3]};
    operacion.TablaBusqueda = QStringLiteral("OPERCION");
    operacion.CamposBusqueda = operacion.CamposSql;
    // Routing before operation, which makes them the third and fourth keys, as in kCamposClave.
    d.ClavesExtra = {ruta, operacion};
    // Field names are plain ASCII; the titles carry accents and are therefore read as UTF-8.
    for (const auto& [campo, titulo] :
         {std::pair{"DesdeFecha", "Desde Fecha"}, std::pair{"HastaFecha", "Hasta Fecha"},
          std::pair{"DesdeCantidad", "Desde Cantidad"}, std::pair{"HastaCantidad", "Hasta Cantidad"},
          std::pair{"Precio", "Precio"}, std::pair{"TiempoPreparacionPrev", "T.Preparación"},
          std::pair{"TiempoEjecucionPrev", "T.Ejecución"}})
        d.ColumnasRango.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    d.Descuentos = false;
    return d;
}
} // namespace

// Construir has to run before the key edits are picked out of EditsClave and before the table
// handlers are set, and after the service and the read-only flag are in place.
TfPRODEOPA::TfPRODEOPA(QWidget* parent)
    : TfEspecificacionTercero(DefinicionEspecificacionOperacion(), parent)
{
    SetName(QStringLiteral("fPRODEOPA"));
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    m_especificaciones = std::make_unique<TEspecificacionesOperacion>(db);
    // The program's stock module finds an article by any of its codes; without it the code as
    // typed must exist.
    if (MDAlmacen())
        m_especificaciones->ExisteArticulo = [](const QString& Tecleado, QString& Codigo) {
            // The module is asked for again on each call instead of being captured, so a module
            // that has since gone gives "not found" and not a dangling pointer.
            TMDAlmacen* almacen = MDAlmacen();
            return almacen && almacen->ExisteCodigoArticulo(Tecleado, Codigo);
        };
    m_soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                   QStringLiteral("Silenciosa")) ==
                                       QLatin1String("Solo Lectura");
    Construir();
    // Position 1, the article, is passed over: these are the edits of supplier, routing and
    // operation.
    EditCodigoProveedor = EditsClave[0];
    EditCodigoRuta = EditsClave[2];
    EditNumeroOperacion = EditsClave[3];
    // The specification is held while one of its ranges is written.
    EspecificacionRango->DataSet()->BeforeInsert = [this](TDataSet*) {
        // Only a specification being browsed needs to be put in edit; one already in insertion or
        // edit is left as it is.
        try {
            if (Table1->State() == dsBrowse)
                Table1->Edit();
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
            // Throwing again stops the insertion of the range; swallowing the error would let it
            // go on without holding the specification.
            throw;
        }
    };
    // A posted specification's price goes into the routing operation bought from its supplier.
    const auto despuesGrabar = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesGrabar](TDataSet* ds) {
        // The handler that was there before is kept and runs first, so this window adds to it
        // instead of replacing it.
        if (despuesGrabar)
            despuesGrabar(ds);
        DespuesDeGrabarEspecificacion();
    };
}

TfPRODEOPA::~TfPRODEOPA()
{
    // Both handlers capture this window, so they are removed before its members are destroyed.
    Table1->DataSet()->AfterPost = nullptr;
    EspecificacionRango->DataSet()->BeforeInsert = nullptr;
}

void TfPRODEOPA::CrearPaginas(TPageControl* Paginas)
{
    TConstructorFicha f(Paginas, DataSource1);
    General = f.Pagina(QStringLiteral("General"), QStringLiteral("General"),
                       {{"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "D.Ampliada", TTipoCampoFicha::Memo},
                        {"Precio", "Precio"},
                        {"UnidadMedida", "Ud.Medida"},
                        {"TiempoPreparacionPrev", "T.Preparación"},
                        {"TiempoEjecucionPrev", "T.Ejecución"}});
    CrearRangos(false);
}

// Runs after each post of the specification, with or without waiting ranges. The ranges go first,
// and if they fail the price is not copied and the error is shown.
void TfPRODEOPA::DespuesDeGrabarEspecificacion()
{
    QString error;
    // Takes the waiting ranges and empties the list in one step, so the next post does not write
    // them again.
    const QList<QVariantMap> rangos = std::exchange(m_rangosPendientes, {});
    if (!m_especificaciones->EscribirRangos(ClaveEspecificacion(), rangos, error) ||
        !m_especificaciones->CopiarPrecioRuta(ClaveEspecificacion(), error))
        MensajeAviso(error);
    // The ranges were written by the service and not through the grid's table, which must be read
    // again to show them.
    if (!rangos.isEmpty() && EspecificacionRango->Active())
        EspecificacionRango->Refresh();
}

// Builds the typed key from the current row; with the table closed it returns a default key.
TClaveEspecificacionOperacion TfPRODEOPA::ClaveEspecificacion() const
{
    if (!Table1->Active())
        return {};
    return {Table1->FieldByName(kCamposClave[0])->Value().toLongLong(), Table1->FieldByName(kCamposClave[1])->AsString(),
            Table1->FieldByName(kCamposClave[2])->AsString(), Table1->FieldByName(kCamposClave[3])->AsInteger()};
}

// The same key as ClaveEspecificacion, but as field name to value, keeping nulls as they are.
QVariantMap TfPRODEOPA::ClaveFila() const
{
    QVariantMap fila;
    for (const QString& c : kCamposClave)
        fila.insert(c, Table1->FieldByName(c)->Value());
    return fila;
}

QVariantMap TfPRODEOPA::ValoresNuevaFila() const
{
    QVariantMap valores = TfEspecificacionTercero::ValoresNuevaFila();
    // A new row starts on the standard routing, with an empty string and not a null, as the key
    // needs.
    valores.insert(kCamposClave[2], QStringLiteral(""));
    return valores;
}

// A range still being typed is cancelled before its specification, so it is not left open on its
// own.
void TfPRODEOPA::AntesDeCancelar()
{
    if (EspecificacionRango->Active() &&
        (EspecificacionRango->State() == dsInsert || EspecificacionRango->State() == dsEdit))
        EspecificacionRango->Cancel();
}

// Turns the edit into its key position, the form the base class works with: the operation edit
// gives 3.
bool TfPRODEOPA::SalirClave(TDBEdit* Edit)
{
    return SalirCampoClave(int(EditsClave.indexOf(Edit)));
}

// Returns the message to show, empty when the key is valid. The whole key is passed because
// routing and operation depend on the fields before them.
QString TfPRODEOPA::ComprobarClaveExtra(const QString& Campo)
{
    // An emptied routing is the standard one, never a null key.
    if (Campo == kCamposClave[2] && Table1->FieldByName(Campo)->IsNull())
        Table1->FieldByName(Campo)->SetValue(QStringLiteral(""));
    QVariantMap fila = ClaveFila();
    return m_especificaciones->ComprobarClave(Campo, fila);
}

// Uses the same article check as the key fields, in which an empty message means that it exists.
bool TfPRODEOPA::ExisteArticulo(const QString& Tecleado, QString& Codigo)
{
    QVariantMap fila{{kCamposClave[1], Tecleado}};
    if (!m_especificaciones->ComprobarClave(kCamposClave[1], fila).isEmpty())
        return false;
    // Read back from the map and not from Tecleado, so that it carries the code as the check left
    // it.
    Codigo = fila.value(kCamposClave[1]).toString();
    return true;
}

void TfPRODEOPA::PrepararCambioMasivo(TCambiosMasivosEspecificacion& Cambios)
{
    m_especificaciones->PrepararCambio(Cambios);
}

// ---------------------------------------------------------------------------------------------
// From a supplier quote

void TfPRODEOPA::MostrarPropuesta(const TPropuestaEspecificacionOfP& Propuesta)
{
    // Created by its registered class name; if that gives no window of this class, nothing more is
    // done.
    auto* ventana = qobject_cast<TfPRODEOPA*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODEOPA"), nullptr));
    if (!ventana)
        return;
    ventana->show();
    const TClaveEspecificacionOperacion clave{Propuesta.CodigoProveedor, Propuesta.CodigoArticulo, Propuesta.CodigoRuta,
                                              Propuesta.NumeroOperacion};
    // A specification that already exists is just shown, with the cursor on it; the quote's price
    // and ranges are not applied.
    if (ventana->Table1->Active() && ventana->Table1->FindKey(clave.Valores()))
        return;
    MensajeInformacion(QStringLiteral("No existe el registro en el Maestro de Especificaciones Proveedor-Operación. "
                                      "Pulse aceptar para darlo de alta."));
    ventana->AgregarClick();
    // The insertion may not have started, and writing the fields in another state would touch
    // whatever row is current.
    if (ventana->Estado() != TEstadoMaestro::Insercion)
        return;
    const QVariantList valores = clave.Valores();
    // Relies on the key values coming in the order of kCamposClave.
    for (int i = 0; i < kCamposClave.size(); ++i)
        ventana->Table1->FieldByName(kCamposClave[i])->SetValue(valores[i]);
    ventana->Table1->FieldByName(QStringLiteral("Precio"))->SetValue(Propuesta.Precio);
    // The ranges cannot be stored before the specification they belong to, so they wait here until
    // its post. They take the line, quantities and price from the quote, and share the same pair
    // of dates.
    for (const TRangoEspecificacionOfP& r : Propuesta.Rangos)
        ventana->m_rangosPendientes.append({{QStringLiteral("Linea"), r.Linea},
                                            {QStringLiteral("DesdeFecha"), TEspecificacionesOfertaP::DesdeFecha()},
                                            {QStringLiteral("HastaFecha"), TEspecificacionesOfertaP::HastaFecha()},
                                            {QStringLiteral("DesdeCantidad"), r.DesdeCantidad},
                                            {QStringLiteral("HastaCantidad"), r.HastaCantidad},
                                            {QStringLiteral("Precio"), r.Precio}});
}
