/*
 * Prints classified delivery-note lines in one or two levels of groups, with subtotals and a
 * listing total. QuickReportBeforePrint reads the lines into FLineas, turns each into a dataset
 * row through LAlbaranCalcFields, and builds the bands to suit TipoClasificacion. Ejecutar passes
 * the filled FDatos to the frame, so it must follow a preparation that left PrintReport set. Field
 * names tie the column table, the dataset and the group keys together and must change in step.
 */
#include "sales/reports/windows/TfFAQRLAPE.h"

#include "core/dialogs/DatosConsulta.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

namespace
{
// The columns of the detail, under the page header's titles (mm from the left margin).
struct TColumnaAlbaranesClasificados {
    const char* Campo;
    const char* Titulo;
    double X, Ancho;
    // Aligns title and field to the right. It does not by itself mean the amounts mask, since the
    // invoice number has it set too.
    bool Numero;
};
const TColumnaAlbaranesClasificados kColumnasAlbaranesClasificados[] = {
    {"CodigoAlmacenSalida", "Al", 0, 10, false},     {"QRCodigo", "Artículo", 11, 30, false},
    {"QRDescripcion", "Descripción", 42, 70, false}, {"Cantidad", "Cantidad", 113, 18, true},
    {"PrecioLinea", "Precio", 132, 16, true},        {"Dto1Linea", "Dto", 149, 10, true},
    {"ImporteLinea", "Importe", 160, 18, true},      {"NumeroFactura", "Factura", 179, 11, true},
};
} // namespace

TfFAQRLAPE::TfFAQRLAPE(const TSeleccionAlbaranesClasificados& Seleccion,
                       const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // Only the title is replaced; the orientation stays as the caller set it in Salida.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = TituloAlbaranesClasificados(Seleccion);
        return o;
    }())
{
}

// TDatosConsulta is complete here but only forward-declared in the header, so the unique_ptr has
// to be destroyed from this file.
TfFAQRLAPE::~TfFAQRLAPE() = default;

void TfFAQRLAPE::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    // The callback stores the lines in the member and returns just their number; the helper's
    // result decides whether anything is prepared.
    PrintReport =
        LeerFilasListadoVentas(QStringLiteral("Listado de Albaranes"), [&](QString& Error) {
            FLineas = LineasAlbaranesClasificados(Conexion, FSeleccion, Error);
            return FLineas.size();
        });
    if (!PrintReport)
        return;
    // These definitions fix the order of the twelve values in LAlbaranCalcFields: seven texts, the
    // invoice number, then four figures. A column added here needs its value at the same place
    // there.
    QVector<TFieldDef> columnas;
    for (const char* n : {"ClaveGrupoPrefijo", "DescripcionGrupoPrefijo", "ClaveGrupo",
                          "DescripcionGrupo", "CodigoAlmacenSalida", "QRCodigo", "QRDescripcion"})
        columnas.append({QLatin1String(n), ftString, 400});
    columnas.append({QStringLiteral("NumeroFactura"), ftInteger, 0});
    for (const char* n : {"Cantidad", "PrecioLinea", "Dto1Linea", "ImporteLinea"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    filas.reserve(FLineas.size());
    for (const TLineaAlbaranClasificado& l : FLineas)
        filas.append(LAlbaranCalcFields(l));
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
    ConstruirBandas();
}

// Builds one dataset row by position: Codigo fills QRCodigo and DescripcionDetalle fills
// QRDescripcion. The two prefix values are passed on even when the classification has no outer
// group, so the row keeps its length.
TRecordValues TfFAQRLAPE::LAlbaranCalcFields(const TLineaAlbaranClasificado& l) const
{
    // An invoice number of 0 is no invoice: the column stays blank.
    const QVariant factura = l.NumeroFactura.toLongLong() == 0 ? QVariant() : l.NumeroFactura;
    return {l.ClaveGrupoPrefijo,
            l.DescripcionGrupoPrefijo,
            l.ClaveGrupo,
            l.DescripcionGrupo,
            l.CodigoAlmacenSalida,
            l.Codigo,
            l.DescripcionDetalle,
            factura,
            l.Cantidad,
            l.PrecioLinea,
            l.Dto1Linea,
            l.ImporteLinea};
}

// Without a successful preparation FDatos is still null, so call this only when PrintReport came
// back true.
int TfFAQRLAPE::Ejecutar()
{
    return FMarco.Ejecutar(FDatos.get());
}

// Adds the titles, the optional outer group, the inner group, the detail unless only totals are
// wanted, and the summary. Each call adds to the same report, so it runs once per object.
void TfFAQRLAPE::ConstruirBandas()
{
    const QString& c = FSeleccion.TipoClasificacion;
    // The inner group and the detail swap roles: grouped by article, the code column is titled for
    // the delivery note and line; otherwise the group is the delivery note and the column shows
    // the article.
    const bool porArticulo = c == QLatin1String("Articulo");
    const bool prefijo = ConGrupoPrefijoAlbaranes(c);
    TInforme& r = FMarco.Informe();
    for (const TColumnaAlbaranesClasificados& k : kColumnasAlbaranesClasificados) {
        // The code column's title (LBCodigo) names what the detail shows there.
        const bool codigo = QLatin1String(k.Campo) == QLatin1String("QRCodigo");
        FMarco.TituloColumna(k.X, k.Ancho,
                             codigo && porArticulo ? QStringLiteral("N.Albarán/Línea")
                                                   : QString::fromUtf8(k.Titulo),
                             k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    }
    // Fills a footer or the summary with a caption and two sums. The positions 113 and 160 and the
    // width 18 repeat those of Cantidad and ImporteLinea in the column table, so moving a column
    // means moving its sum here.
    const auto sumas = [this](TBandaInforme& banda, const QString& texto, const QString& nombre) {
        FMarco.Etiqueta(banda, 0, 100, texto).Nombre = nombre;
        FMarco.Suma(banda, 113, 18, QStringLiteral("Cantidad"), kMascaraListadoVentas);
        FMarco.Suma(banda, 160, 18, QStringLiteral("ImporteLinea"), kMascaraListadoVentas);
    };
    // The outer group exists only for classifications that have a prefix, and is added before the
    // inner one. Its captions come from the classification, while its key is always
    // ClaveGrupoPrefijo.
    if (prefijo) {
        TBandaInforme& g = r.AgregarGrupo(QStringLiteral("ClaveGrupoPrefijo"), 6, 8);
        g.Nombre = QStringLiteral("BandaCabeceraPrefijo");
        FMarco.Etiqueta(g, 0, 20, EtiquetaGrupoPrefijoAlbaranes(c)).Nombre =
            QStringLiteral("QRLGrupo");
        // The description takes the rest of the line: it starts at 21, after the 20 mm caption and
        // a 1 mm gap, and is 21 narrower than the frame.
        FMarco.Campo(g, 21, FMarco.Ancho() - 21, QStringLiteral("DescripcionGrupoPrefijo")).Nombre =
            QStringLiteral("QRDescripcionGrupoPrefijo");
        g.Pie->Nombre = QStringLiteral("BandaPiePrefijo");
        sumas(*g.Pie, SubtotalGrupoPrefijoAlbaranes(c), QStringLiteral("QRLSubtotal"));
        // Two lines close the outer subtotal, at 6 and 7 mm, against a single one for the inner
        // group; the footer is a millimetre higher to hold them.
        g.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5,
                                       TFiguraInforme::TForma::LineaHorizontal);
        g.Pie->Agregar<TFiguraInforme>(0, 7, FMarco.Ancho(), 0.5,
                                       TFiguraInforme::TForma::LineaHorizontal);
    }
    // This g is the inner group, present in every classification; the g above lived only inside
    // its own block.
    TBandaInforme& g = r.AgregarGrupo(QStringLiteral("ClaveGrupo"), 6, 7);
    g.Nombre = QStringLiteral("BandaCabecera");
    FMarco
        .Etiqueta(g, 0, 20, porArticulo ? QStringLiteral("Artículo:") : QStringLiteral("Albarán:"))
        .Nombre = QStringLiteral("LBGrupo");
    FMarco.Campo(g, 21, FMarco.Ancho() - 21, QStringLiteral("DescripcionGrupo")).Nombre =
        QStringLiteral("QRDescripcionGrupo");
    g.Pie->Nombre = QStringLiteral("BandaPie");
    sumas(*g.Pie, QStringLiteral("Subtotal : "), QStringLiteral("QRLSubtotalGrupo"));
    g.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5,
                                   TFiguraInforme::TForma::LineaHorizontal);

    // Only the totals: no detail band (the sums still add every line); under an outer group
    // only its headers and subtotals, otherwise the delivery note's or article's stay too.
    if (FSeleccion.SoloTotales) {
        // Hides header and footer of the inner group but leaves the group in the report, so only
        // the outer headers and subtotals print.
        if (prefijo)
            g.Visible = g.Pie->Visible = false;
    } else {
        TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
        detalle.Nombre = QStringLiteral("BandaDetalle");
        for (const TColumnaAlbaranesClasificados& k : kColumnasAlbaranesClasificados) {
            // The invoice number is aligned like a figure but printed without the amounts mask,
            // because it identifies a document and is not an amount.
            const bool numero =
                k.Numero && QLatin1String(k.Campo) != QLatin1String("NumeroFactura");
            FMarco.Campo(detalle, k.X, k.Ancho, QLatin1String(k.Campo),
                         numero ? kMascaraListadoVentas : QString(),
                         k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
        }
    }
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    sumas(sumario, QStringLiteral("Total Listado : "), QStringLiteral("QRLTotalListado"));
}
