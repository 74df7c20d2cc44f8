/*
 * Gathers special prices by customer, copies them into a dataset with repeated article data
 * blanked, and lays out the bands that print them. QuickReportBeforePrint does all of this and has
 * to come before Ejecutar, which only passes Temporal to the frame. FFilas keeps the full values
 * and only the dataset holds the blanks, so Filas() still gives the article of every row. The
 * column table ties headings and detail to the dataset by field name.
 */
#include "sales/reports/windows/TfFAQRLPRE.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/ControlesListadosVentas.h"


namespace
{
// One printed column; numero gives it right alignment and the number mask, in the heading and the
// detail alike.
struct TColumnaPrecios {
    const char* campo;
    const char* titulo;
    double x, ancho;
    bool numero;
};
// The article's code, description and customer reference are the three columns that may print
// blank. The last column ends at 174 + 16 = 190.
const TColumnaPrecios kColumnasPrecios[] = {
    {"CodigoArticulo", "Articulo", 0, 18, false},
    {"Descripcion", "Descripcion", 19, 36, false},
    {"CodigoAlternativo", "Ref.Cliente", 56, 18, false},
    {"Precio", "Precio", 75, 14, true},
    {"Dto1", "Dto1", 90, 9, true},
    {"Dto2", "Dto2", 100, 9, true},
    {"Dto3", "Dto3", 110, 9, true},
    {"DesdeFecha", "Desde Fecha", 120, 18, false},
    {"HastaFecha", "Hasta Fecha", 139, 18, false},
    {"DesdeCantidad", "Desde Cant.", 157, 16, true},
    {"HastaCantidad", "Hasta Cant.", 174, 16, true},
};
// Used for the page title, the cancellable reading and the progress messages. Being outside the
// class, it can be used by the progress callback, which captures nothing.
const QString kTituloPreciosEspeciales = QStringLiteral("Listado de Precios Especiales");
} // namespace

TfFAQRLPRE::TfFAQRLPRE(const TSeleccionPreciosEspeciales& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = kTituloPreciosEspeciales;
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRLPRE::~TfFAQRLPRE() = default;

void TfFAQRLPRE::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    // The helper receives the reading as a callback, with the error text and the cancellation
    // check to pass on, and a second callback that gives the number of rows. That number is asked
    // through a function because FFilas is only filled while the reading runs.
    PrintReport = LeerFilasCancelablesListadoVentas(
        kTituloPreciosEspeciales,
        [&](QString& Error, const std::function<bool()>& Cancelado) {
            return FilasPreciosEspeciales(
                Conexion, ModuloDatos, FSeleccion, FFilas, Error, Cancelado,
                [](const QString& Texto) {
                    // Progress is shown only when the data module exists; without it the message
                    // is skipped.
                    if (ModuloDatos)
                        ModuloDatos->MensajeProgreso(QString(), kTituloPreciosEspeciales, Texto);
                });
        },
        [this] { return FFilas.size(); });
    // A reading that failed or was cancelled may have left some rows, so they are dropped and
    // Filas() does not offer a partial listing.
    if (!PrintReport) {
        FFilas.clear();
        return;
    }
    // The fields must stay in the order of the values appended below, where the customer's
    // reference comes last although it prints third.
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoCliente"), ftInteger, 0},
                                {QStringLiteral("CodigoArticulo"), ftString, 30},
                                {QStringLiteral("Linea"), ftSmallint, 0},
                                {QStringLiteral("Descripcion"), ftString, 40},
                                {QStringLiteral("Nombre"), ftString, 40}};
    for (const char* n : {"Precio", "Dto1", "Dto2", "Dto3"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    columnas.append({QStringLiteral("DesdeFecha"), ftDateTime, 0});
    columnas.append({QStringLiteral("HastaFecha"), ftDateTime, 0});
    columnas.append({QStringLiteral("DesdeCantidad"), ftFloat, 0});
    columnas.append({QStringLiteral("HastaCantidad"), ftFloat, 0});
    columnas.append({QStringLiteral("CodigoAlternativo"), ftString, 30});
    // The article's columns print only where the article differs from the row before (the
    // ranges that follow a specification show their conditions alone); a customer's first row
    // always shows them. Open dates print blank.
    QVector<TRecordValues> filas;
    // Points into FFilas, which the loop does not change, and so compares with the real previous
    // row and not with its blanked copy. For customer 7 with articles A, A, B and then customer 8
    // with B, the article prints as A, blank, B, B.
    const TFilaPrecioEspecial* anterior = nullptr;
    for (const TFilaPrecioEspecial& f : FFilas) {
        const bool articulo = !anterior || anterior->CodigoCliente != f.CodigoCliente ||
                              anterior->CodigoArticulo != f.CodigoArticulo;
        const auto visible = [articulo](const QString& t) { return articulo ? t : QString(); };
        // An invalid date becomes a null value, so the field is empty.
        const auto fecha = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        filas.append({f.CodigoCliente, visible(f.CodigoArticulo), f.Linea,
                      visible(f.Descripcion), f.Nombre, f.Precio, f.Dto1, f.Dto2, f.Dto3,
                      fecha(f.DesdeFecha), fecha(f.HastaFecha), f.DesdeCantidad, f.HastaCantidad,
                      visible(f.CodigoAlternativo)});
        anterior = &f;
    }
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    ConstruirBandas();
}

int TfFAQRLPRE::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRLPRE::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaPrecios& c : kColumnasPrecios)
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             c.numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // The customer's group comes from a shared helper, which also receives the choice of a page
    // per customer.
    GrupoClienteListadoVentas(FMarco, FSeleccion.SaltoPagina);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaPrecios& c : kColumnasPrecios)
        FMarco.Campo(detalle, c.x, c.ancho, QLatin1String(c.campo),
                     c.numero ? kMascaraListadoVentas : QString(),
                     c.numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
}
