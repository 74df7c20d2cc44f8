/*
 * Gathers the shipments one selection asks for, loads them into a dataset and lays out the bands
 * that print them, grouped by carrier. QuickReportBeforePrint has to run before Ejecutar: it fills
 * FFilas, copies the rows into Temporal and calls ConstruirBandas, and Ejecutar hands that dataset
 * to the frame. Bands and dataset meet only through field names, so a name used in a band must be
 * among the fields loaded. When the preparation clears PrintReport it returns before the dataset
 * and the bands are made.
 */
#include "sales/reports/windows/TfFAQRLENV.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QCoreApplication>

namespace
{
// One printed column. The flag suma settles three things together: right alignment, the number
// mask and a sum in both totals bands.
struct TColumnaEnvios {
    const char* campo;
    const char* titulo;
    double x, ancho;
    bool suma;
};
// Headings, detail fields and sums are all placed from this table, so a column moved here takes
// its totals along. Each column starts 1 after the end of the one before (15 + 55 = 70, the next
// at 71) and the last ends at 181 + 9 = 190.
const TColumnaEnvios kColumnasEnvios[] = {
    {"CodigoCliente", "Cliente", 0, 14, false},
    {"NombreCliente", "Nombre", 15, 55, false},
    {"NumeroAlbaran", "Albarán", 71, 15, false},
    {"FechaAlbaran", "Fecha", 87, 16, false},
    {"TipoPortes", "T.Portes", 104, 14, false},
    {"ImportePortes", "I.Portes", 119, 13, true},
    {"ImporteEmbalaje", "I. Embalaje", 133, 13, true},
    {"NumeroBultos", "Bult", 147, 9, true},
    {"PesoBruto", "P.Bruto", 157, 11, true},
    {"PesoNeto", "P.Neto", 169, 11, true},
    {"Volumen", "Vol", 181, 9, true},
};
} // namespace

TfFAQRLENV::TfFAQRLENV(const TSeleccionEnviosTransportista& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // Works on a copy of the caller's options: the listing imposes its title and portrait
        // page, and the rest passes through unchanged.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloEnviosTransportista(Seleccion);
        o.Apaisado = false;
        return o;
    }())
{
}

TfFAQRLENV::~TfFAQRLENV() = default;

void TfFAQRLENV::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    QString error;
    // The flag is not a member and outlives a run, so one left set by an earlier cancellation
    // would stop this gathering at its first check.
    ListadoCancelado = false;
    PrintReport = EnviosPorTransportista(Conexion, FSeleccion, FFilas, error, [] {
        // Pending events are handled before the flag is read; without this the key press that sets
        // it would wait until the gathering had ended.
        QCoreApplication::processEvents();
        return ListadoCancelado;
    });
    if (!error.isEmpty())
        MensajeError(error);
    // A successful reading without rows also counts as nothing to print, and it ends here without
    // a message.
    PrintReport = PrintReport && !FFilas.isEmpty();
    if (!PrintReport)
        return;
    // The order of the fields must match the order of the values appended for each row: these
    // eight, then the six figures added by the loop.
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoTransporte"), ftSmallint, 0},
                                {QStringLiteral("Transportista"), ftString, 60},
                                {QStringLiteral("NumeroAlbaran"), ftInteger, 0},
                                {QStringLiteral("FechaAlbaran"), ftDateTime, 0},
                                {QStringLiteral("CodigoCliente"), ftInteger, 0},
                                {QStringLiteral("NombreCliente"), ftMemo, 10},
                                {QStringLiteral("TipoPortes"), ftString, 10},
                                {QStringLiteral("TipoEmbalaje"), ftString, 30}};
    for (const char* n :
         {"ImportePortes", "ImporteEmbalaje", "NumeroBultos", "PesoBruto", "PesoNeto", "Volumen"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    // Rows keep the order in which they were gathered. Nothing here sorts them, so the carrier
    // groups depend on that order.
    for (const TEnvioTransportista& e : FFilas)
        filas.append({e.CodigoTransporte, e.Transportista, e.NumeroAlbaran, e.FechaAlbaran,
                      e.CodigoCliente, e.NombreCliente, e.TipoPortes, e.TipoEmbalaje,
                      e.ImportePortes, e.ImporteEmbalaje, e.NumeroBultos, e.PesoBruto, e.PesoNeto,
                      e.Volumen});
    Temporal = std::make_unique<TDatosConsulta>();
    Temporal->Cargar(columnas, filas);
    ConstruirBandas();
}

int TfFAQRLENV::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}

void TfFAQRLENV::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaEnvios& c : kColumnasEnvios)
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             c.suma ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // The carrier's footer and the final summary share this layout. The text takes 0 to 100, clear
    // of the first summed column at 119.
    const auto sumas = [this](TBandaInforme& banda, const QString& texto) {
        FMarco.Etiqueta(banda, 0, 100, texto);
        for (const TColumnaEnvios& c : kColumnasEnvios)
            if (c.suma)
                FMarco.Suma(banda, c.x, c.ancho, QLatin1String(c.campo), kMascaraListadoVentas);
    };
    // Groups by the carrier's code, while the header prints its name, so two carriers with the
    // same name stay apart.
    TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("CodigoTransporte"), 6, 8);
    grupo.Nombre = QStringLiteral("BandaCabecera");
    grupo.ForzarNuevaPagina = FSeleccion.SaltoPagina;
    FMarco.Etiqueta(grupo, 0, 25, QStringLiteral("Transportista:"));
    FMarco.Campo(grupo, 26, 120, QStringLiteral("Transportista")).Fuente.Estilo =
        TFontStyle::fsBold;
    grupo.Pie->Nombre = QStringLiteral("BandaPie");
    sumas(*grupo.Pie, QStringLiteral("Total Transportista : "));
    grupo.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5,
                                       TFiguraInforme::TForma::LineaHorizontal);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaEnvios& c : kColumnasEnvios) {
        TCampoInforme& e = FMarco.Campo(detalle, c.x, c.ancho, QLatin1String(c.campo),
                                        c.suma ? kMascaraListadoVentas : QString(),
                                        c.suma ? TAlineacion::Derecha : TAlineacion::Izquierda);
        // The address block grows the line to as many lines as it has.
        if (QLatin1String(c.campo) == QLatin1String("NombreCliente"))
            e.Estirar = e.AjusteLinea = true;
    }
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    // With a page per carrier, the listing's total also starts its own page instead of following
    // the last carrier.
    sumario.ForzarNuevaPagina = FSeleccion.SaltoPagina;
    sumas(sumario, QStringLiteral("Total Listado : "));
}
