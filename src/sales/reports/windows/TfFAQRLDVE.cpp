/*
 * Prints the sales journal in landscape, one band per invoice with up to kFilasIVA stacked rows of
 * base, rate and quota. CargarDatos turns the invoices into rows of formatted text and adds up the
 * totals on the way. ConstruirBandas lays out the fields and hooks two callbacks, one that sizes
 * each detail band and one that fills in the totals. Since the dataset holds text, the totals come
 * from the members and not from sums by the frame. Ejecutar runs last, over the loaded FDatos.
 */
#include "sales/reports/windows/TfFAQRLDVE.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/dataset/Field.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

namespace
{
// Names the field of one tax row: row 0 keeps the plain name and later rows get their number
// counted from 1, so QRCuota is followed by QRCuota2 and QRCuota3. Loading and layout both use it,
// which keeps their names equal.
QString NombreFilaDiario(const char* Base, int Fila)
{
    return QLatin1String(Base) + (Fila == 0 ? QString() : QString::number(Fila + 1));
}

// Amounts with the amounts template of the general parameters; rates as "#.##".
QString ImporteDiario(const TImporte& v)
{
    return FormatoNumerico(2, v.ADouble());
}
// A zero rate gives an empty text, so the column stays blank while the base and quota beside it
// still print.
QString TasaDiario(double v)
{
    return v == 0 ? QString() : TextoTasaDiario(v);
}
} // namespace

TfFAQRLDVE::TfFAQRLDVE(const TSeleccionDiarioVentas& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // The columns reach 249 + 28 = 277 mm, which needs the landscape page whatever the caller
        // asked for.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloDiarioVentas(Seleccion);
        o.Apaisado = true;
        return o;
    }())
{
}

TfFAQRLDVE::~TfFAQRLDVE() = default;

void TfFAQRLDVE::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    PrintReport =
        LeerFilasListadoVentas(QStringLiteral("Listado del Diario de Ventas"), [&](QString& Error) {
            FFacturas = FacturasDiarioVentas(Conexion, FSeleccion, ModuloDatos, Error);
            return FFacturas.size();
        });
    // Leaves before anything is loaded or laid out, so FDatos stays unset and Ejecutar must not be
    // called.
    if (!PrintReport)
        return;
    CargarDatos();
    ConstruirBandas();
}

int TfFAQRLDVE::Ejecutar()
{
    return FMarco.Ejecutar(FDatos.get());
}

// Fills the dataset, FLineas and the totals. The totals and FLineas are added to without being
// reset, so a second call on the same object would count every invoice twice.
void TfFAQRLDVE::CargarDatos()
{
    QVector<TFieldDef> columnas{{QStringLiteral("NumeroFactura"), ftInteger, 0},
                                {QStringLiteral("Fecha"), ftDateTime, 0},
                                {QStringLiteral("Filas"), ftInteger, 0}};
    for (const char* n :
         {"QRNombre", "CIF", "Origen", "QRTotalFactura", "QRImporteRetencionIRPF", "QRTotalAPagar"})
        columnas.append({QLatin1String(n), ftString, 200});
    // Row by row, three fields at a time; the values below are appended in the same nesting. Each
    // record thus has 9 + 3 * kFilasIVA values.
    for (int i = 0; i < kFilasIVA; ++i)
        for (const char* n : {"QRBaseImponible", "QRPorcentajeIVA", "QRCuota"})
            columnas.append({NombreFilaDiario(n, i), ftString, 40});
    QVector<TRecordValues> filas;
    for (const TFacturaDiarioVentas& f : FFacturas) {
        // The line is worked out in the currency the selection asks for, and both the printed
        // texts and the totals are taken from it, so they agree.
        const TLineaDiarioVentas l = LineaDiarioVentas(f, FSeleccion.EnMonedaOriginal);
        FLineas.append(l);
        TotalTotalFactura += l.Total;
        TotalImporteRetencionIRPF += l.Retencion;
        TotalTotalAPagar += l.APagar;
        TotalBaseImponible += l.SumaBases;
        TotalCuota += l.SumaCuotas;
        // The number of tax rows is stored with the record because DetailBeforePrint needs it to
        // size the band.
        TRecordValues v{f.NumeroFactura,
                        f.Fecha,
                        int(l.Filas.size()),
                        f.Nombre,
                        f.CIF,
                        f.Origen,
                        ImporteDiario(l.Total),
                        ImporteDiario(l.Retencion),
                        ImporteDiario(l.APagar)};
        // Every record is padded to kFilasIVA rows. An invoice with two rates fills rows 0 and 1
        // and gets empty texts for the rest, so no value slips into another column.
        for (int i = 0; i < kFilasIVA; ++i) {
            const bool hay = i < l.Filas.size();
            v << (hay ? ImporteDiario(l.Filas[i].Base) : QString())
              << (hay ? TasaDiario(l.Filas[i].Porcentaje) : QString())
              << (hay ? ImporteDiario(l.Filas[i].Cuota) : QString());
        }
        filas.append(v);
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

void TfFAQRLDVE::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    // Columns are in mm from the left margin; derecha only sets the alignment, as the figures
    // arrive already formatted and need no mask.
    struct TColumna {
        const char* campo;
        const char* titulo;
        double x, ancho;
        bool derecha;
    };
    const TColumna columnas[] = {{"NumeroFactura", "Factura", 0, 16, false},
                                 {"Fecha", "Fecha", 17, 17, false},
                                 {"QRNombre", "Nombre", 35, 70, false},
                                 {"CIF", "C.I.F.", 106, 22, false},
                                 {"QRTotalFactura", "Total Factura", 129, 22, true},
                                 {"QRBaseImponible", "B.Imponible", 152, 22, true},
                                 {"QRPorcentajeIVA", "%", 175, 10, true},
                                 {"QRCuota", "Cuota", 186, 20, true},
                                 {"QRImporteRetencionIRPF", "Imp. Ret.", 207, 18, true},
                                 {"QRTotalAPagar", "A Pagar", 226, 22, true},
                                 {"Origen", "Origen", 249, 28, false}};
    for (const TColumna& c : columnas)
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             c.derecha ? TAlineacion::Derecha : TAlineacion::Izquierda);
    FDetalle = &r.AgregarBanda(TTipoBanda::Detalle, kAltoFilaIVA);
    FDetalle->Nombre = QStringLiteral("BandaDetalle");
    for (const TColumna& c : columnas) {
        const QString campo = QString::fromUtf8(c.campo);
        // These three columns repeat for each tax row; the others have one field, on the first row
        // of the band.
        const bool filaIVA = campo == QLatin1String("QRBaseImponible") ||
                             campo == QLatin1String("QRPorcentajeIVA") ||
                             campo == QLatin1String("QRCuota");
        for (int i = 0; i < (filaIVA ? kFilasIVA : 1); ++i) {
            TCampoInforme& e = FMarco.Campo(
                *FDetalle, c.x, c.ancho, filaIVA ? NombreFilaDiario(c.campo, i) : campo, {},
                c.derecha ? TAlineacion::Derecha : TAlineacion::Izquierda);
            // Moves each copy down by one row height per index: row 0 stays where the frame put
            // it, row 2 lies two heights lower.
            e.Y += kAltoFilaIVA * i;
        }
    }
    // The callbacks hold this, so the object must stay alive and in place until Ejecutar has
    // returned.
    FDetalle->AntesDeImprimir = [this](TBandaInforme& b, bool& p) { DetailBeforePrint(b, p); };
    TBandaInforme& totales = r.AgregarBanda(TTipoBanda::Resumen, 8);
    totales.Nombre = QStringLiteral("BandaTotales");
    FMarco.Etiqueta(totales, 35, 60, QStringLiteral("Totales :"));
    // Positions and widths repeat those of the columns above; the rate has no total. The order
    // must match valores in BandaTotalesBeforePrint, which pairs labels and amounts by index
    // alone.
    for (const auto& [nombre, x, ancho] :
         {std::tuple{"QRTotalTotalFactura", 129.0, 22.0},
          std::tuple{"QRTotalBaseImponible", 152.0, 22.0}, std::tuple{"QRTotalCuota", 186.0, 20.0},
          std::tuple{"QRTotalImporteRetencionIRPF", 207.0, 18.0},
          std::tuple{"QRTotalTotalAPagar", 226.0, 22.0}}) {
        TEtiquetaInforme& e = FMarco.Etiqueta(totales, x, ancho, {});
        e.Nombre = QLatin1String(nombre);
        e.Alineacion = TAlineacion::Derecha;
        // Keeps the label's address so that its caption can be set at print time; the label must
        // exist until then.
        FTotales << &e;
    }
    totales.AntesDeImprimir = [this](TBandaInforme& b, bool& p) { BandaTotalesBeforePrint(b, p); };
}

// Sizes the band for the current record of FDatos: three tax rows give three row heights, and an
// invoice with none still gets one, so that its number and name have room.
void TfFAQRLDVE::DetailBeforePrint(TBandaInforme& Banda, bool&)
{
    const int n = FDatos->FieldByName(QStringLiteral("Filas"))->AsInteger();
    Banda.Alto = kAltoFilaIVA * qMax(n, 1);
}

void TfFAQRLDVE::BandaTotalesBeforePrint(TBandaInforme&, bool&)
{
    // In the order in which the labels were added to FTotales: index 1, for example, is the base,
    // whose label stands at 152 mm. A new total needs an entry in both places.
    const TImporte valores[] = {TotalTotalFactura, TotalBaseImponible, TotalCuota,
                                TotalImporteRetencionIRPF, TotalTotalAPagar};
    for (qsizetype i = 0; i < FTotales.size(); ++i)
        FTotales[i]->Caption = ImporteDiario(valores[i]);
}
