/*
 * Prints the container statistics in portrait, grouped by customer, without sums.
 * QuickReportBeforePrint gathers the rows into FFilas, copies them into the in-memory dataset
 * Temporal and builds the bands. Ejecutar then hands that dataset to the frame, so it belongs
 * after a preparation that left PrintReport set. The column table drives both the titles and the
 * detail fields, which keeps them aligned.
 */
#include "sales/reports/windows/TfFAQRESEN.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

namespace
{
// One printed column: the dataset field it reads, its title in UTF-8 (null for no title), and its
// left edge and width in mm. Each column starts 1 mm after the one before ends: 0 + 16 = 16, so
// the second starts at 17.
struct TColumnaEnvases {
    const char* campo;
    const char* titulo;
    double x, ancho;
};
// The container's description follows its code under the one caption "Envase".
const TColumnaEnvases kColumnasEnvases[] = {
    {"NumeroAlbaran", "Nº Albaran", 0, 16},
    {"Fecha", "Fecha", 17, 18},
    {"CodigoArticulo", "Articulo", 36, 24},
    {"Descripcion", "Descripcion", 61, 42},
    {"CodigoAlternativo", "Ref.Cliente", 104, 22},
    {"CodigoEnvase", "Envase", 127, 18},
    {"DescripcionEnvase", nullptr, 146, 26},
    {"CantidadEnvases", "Cantidad", 173, 17},
};} // namespace

TfFAQRESEN::TfFAQRESEN(const TSeleccionEstadisticaEnvases& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // The options are copied because Salida is const and the frame takes its title and
        // orientation at construction.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = QStringLiteral("Estadistica de Envases");
        o.Apaisado = false;
        return o;
    }())
{
}

// Defined here, where DatosConsulta.h is included: the header only forward-declares
// TDatosConsulta, and unique_ptr needs the complete type to delete it.
TfFAQRESEN::~TfFAQRESEN() = default;

void TfFAQRESEN::QuickReportBeforePrint(TSqlConnection& Conexion, TMDAlmacen* Almacen,
                                        bool& PrintReport)
{
    QString error;
    PrintReport = FilasEstadisticaEnvases(Conexion, Almacen, FSeleccion, FFilas, error);
    // The error is shown whatever the function returned; an empty result without an error ends the
    // run silently.
    if (!error.isEmpty())
        MensajeError(error);
    PrintReport = PrintReport && !FFilas.isEmpty();
    if (!PrintReport)
        return;
    // The field names must match those in kColumnasEnvases. CodigoCliente and Nombre are loaded
    // too, though no detail column prints them.
    const QVector<TFieldDef> columnas{{QStringLiteral("CodigoCliente"), ftInteger, 0},
                                      {QStringLiteral("NumeroAlbaran"), ftInteger, 0},
                                      {QStringLiteral("CodigoArticulo"), ftString, 30},
                                      {QStringLiteral("CodigoEnvase"), ftString, 30},
                                      {QStringLiteral("Fecha"), ftDateTime, 0},
                                      {QStringLiteral("Descripcion"), ftString, 40},
                                      {QStringLiteral("Nombre"), ftString, 40},
                                      {QStringLiteral("CodigoAlternativo"), ftString, 20},
                                      {QStringLiteral("DescripcionEnvase"), ftString, 40},
                                      {QStringLiteral("CantidadEnvases"), ftFloat, 0}};
    QVector<TRecordValues> filas;
    // Values go in by position, so their order must follow the field definitions above exactly.
    for (const TFilaEstadisticaEnvases& f : FFilas)
        filas.append({f.CodigoCliente, f.NumeroAlbaran, f.CodigoArticulo, f.CodigoEnvase, f.Fecha,
                      f.Descripcion, f.Nombre, f.CodigoAlternativo, f.DescripcionEnvase,
                      f.CantidadEnvases});
    // The dataset is a member because Ejecutar reads it after this method has returned.
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    ConstruirBandas();
}

int TfFAQRESEN::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRESEN::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    // A column with a null title gets no heading but still prints its field, so the description at
    // 146 mm runs on under the "Envase" heading that starts at 127.
    for (const TColumnaEnvases& c : kColumnasEnvases)
        if (c.titulo)
            FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                                 QLatin1String(c.campo) == QLatin1String("CantidadEnvases")
                                     ? TAlineacion::Derecha
                                     : TAlineacion::Izquierda);
    GrupoClienteListadoVentas(FMarco, FSeleccion.SaltoPagina);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaEnvases& c : kColumnasEnvases) {
        // The quantity is picked out by field name; renaming the field in the table without
        // changing this test would lose its mask and right alignment.
        const bool cantidad = QLatin1String(c.campo) == QLatin1String("CantidadEnvases");
        FMarco.Campo(detalle, c.x, c.ancho, QLatin1String(c.campo),
                     cantidad ? kMascaraListadoVentas : QString(),
                     cantidad ? TAlineacion::Derecha : TAlineacion::Izquierda);
    }
}
