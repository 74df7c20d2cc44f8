/*
 * Loads the sales listing and lays it out by kind of movement and, within it, by agent or payment
 * method. QuickReportBeforePrint does the loading, makes the frame, and has CargarDatos and
 * ConstruirBandas fill it; Ejecutar then runs it. Captions that depend on the row are worked out
 * in CargarDatos as extra columns, so the bands print them as ordinary fields. Section and group
 * totals are sums made by the bands, while the summary shows the four totals taken from the
 * calculation.
 */
#include "pos/windows/TfPUQRLFPA.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/ControlesListadosTPV.h"

namespace
{
// The amounts run from 175 to 200 mm. The total captions end 1 mm before them: 90 + 84 and 60 +
// 114 both give 174.
constexpr double kXImporteVentas = 175, kAnchoImporteVentas = 25;
} // namespace

QString TfPUQRLFPA::EtiquetaTipo(int Tipo)
{
    // A kind outside 1 to 3 counts as a cash withdrawal, here and in EtiquetaTotalTipo, so the two
    // captions of a section agree.
    switch (Tipo) {
    case 1: return QStringLiteral("VENTAS");
    case 2: return QStringLiteral("COBROS");
    case 3: return QStringLiteral("PAGOS");
    default: return QStringLiteral("RETIRADA DE EFECTIVO");
    }
}

QString TfPUQRLFPA::EtiquetaTotalTipo(int Tipo)
{
    // The summary loop asks for kind 4 and gets its caption through the default case.
    switch (Tipo) {
    case 1: return QStringLiteral("TOTAL VENTAS:");
    case 2: return QStringLiteral("TOTAL COBROS:");
    case 3: return QStringLiteral("TOTAL PAGOS:");
    default: return QStringLiteral("TOTAL RETIRADA EFECTIVO:");
    }
}

// Only stores its arguments; FMarco stays null until QuickReportBeforePrint has something to
// print.
TfPUQRLFPA::TfPUQRLFPA(const SeleccionListadoVentas& Seleccion, const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FSalida(Salida)
{
}

// Stands here because unique_ptr must see the complete TDatosConsulta to delete it, and the header
// only declares it.
TfPUQRLFPA::~TfPUQRLFPA() = default;

void TfPUQRLFPA::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    TListadoVentasFormaPago listado(Conexion, FSeleccion);
    // The title names the grouping; the frame is made with it.
    FSalida.Titulo = listado.Titulo();
    PrintReport = CalcularListadoTPV(
        QStringLiteral("Listado de Ventas"),
        [&](const std::function<bool()>& Interrumpir, QString& Error) { return listado.Cargar(Interrumpir, Error); },
        [&] { return listado.Interrumpido(); }, [&] { return listado.Filas().size(); });
    // The count and the four totals are copied before the early return, so they reflect the latest
    // run even when it prints nothing. FFilas and the frame change only when there is something to
    // print.
    FSentencias = listado.Sentencias();
    TotalVentas = listado.TotalVentas;
    TotalCobros = listado.TotalCobros;
    TotalPagos = listado.TotalPagos;
    TotalRetiradaEfectivo = listado.TotalRetiradaEfectivo;
    if (!PrintReport)
        return;
    FFilas = listado.Filas();
    // Replaces any earlier frame, which leaves the label pointers in FTotales stale until
    // ConstruirBandas clears them.
    FMarco = std::make_unique<TListadoBandas>(FSalida);
    CargarDatos();
    ConstruirBandas();
}

int TfPUQRLFPA::Ejecutar()
{
    // Without a frame there is nothing to run and the result is 0.
    return FMarco ? FMarco->Ejecutar(FDatos.get()) : 0;
}

void TfPUQRLFPA::CargarDatos()
{
    // These eleven columns and the five captions appended below set the order in which each row's
    // values must be given.
    QVector<TFieldDef> columnas{{QStringLiteral("Tipo"), ftInteger, 0},
                                {QStringLiteral("Prefijo1"), ftInteger, 0},
                                {QStringLiteral("Fecha"), ftDateTime, 0},
                                {QStringLiteral("Numero"), ftInteger, 0},
                                {QStringLiteral("DescripcionPrefijo1"), ftString, 40},
                                {QStringLiteral("Campo2"), ftInteger, 0},
                                {QStringLiteral("DescripcionCampo2"), ftString, 40},
                                {QStringLiteral("CodigoClienteProveedor"), ftInteger, 0},
                                {QStringLiteral("NombreClienteProveedor"), ftString, 40},
                                {QStringLiteral("Importe"), ftFloat, 0},
                                {QStringLiteral("Descripcion"), ftString, 60}};
    // The bands' captions by section and group, as columns of each row.
    for (const char* n : {"EtiquetaTipo", "EtiquetaAgenteFPago", "EtiquetaCodigoClienteProveedor", "EditTotalPrefijo1",
                          "EditTotalTipo"})
        columnas.append({QLatin1String(n), ftString, 60});
    QVector<TRecordValues> filas;
    filas.reserve(FFilas.size());
    for (const TFilaListadoVentas& f : FFilas) {
        // Only sales can be grouped by payment method; the other kinds are headed by agent
        // whatever the selection says.
        const bool porForma = f.Tipo == 1 && FSeleccion.PorFormaDePago;
        // Sixteen values in the order of the columns. A code of 0 goes in as null instead of a
        // number. With PorFormaDePago set, a row of kind 3 still gets "Agente:", then "Cód. Prov."
        // because its kind is above 2, and "TOTAL PAGOS:" for its section.
        filas.append(TRecordValues{
            f.Tipo, f.Prefijo1, f.Fecha, f.Numero, f.DescripcionPrefijo1, f.Campo2, f.DescripcionCampo2,
            f.CodigoClienteProveedor == 0 ? QVariant() : QVariant(f.CodigoClienteProveedor),
            f.NombreClienteProveedor, f.Importe, f.Descripcion, EtiquetaTipo(f.Tipo),
            porForma ? QStringLiteral("Forma Pago:") : QStringLiteral("Agente:"),
            f.Tipo <= 2 ? QStringLiteral("Cód.Cliente") : QStringLiteral("Cód. Prov."),
            QStringLiteral("Total ") + f.DescripcionPrefijo1 + QStringLiteral(":"), EtiquetaTotalTipo(f.Tipo)});
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

void TfPUQRLFPA::ConstruirBandas()
{
    TListadoBandas& m = *FMarco;
    TInforme& r = m.Informe();

    TBandaInforme& seccion = r.AgregarGrupo(QStringLiteral("Tipo"), 7, 8);
    seccion.Nombre = QStringLiteral("CabeceraTipo");
    // The field shows the caption column and not the number in Tipo, which serves only to group.
    m.Campo(seccion, 0, 100, QStringLiteral("EtiquetaTipo")).Y = 1;
    TBandaInforme& pieSeccion = *seccion.Pie;
    pieSeccion.Nombre = QStringLiteral("PieTipo");
    m.Campo(pieSeccion, 90, 84, QStringLiteral("EditTotalTipo"), {}, TAlineacion::Derecha);
    m.Suma(pieSeccion, kXImporteVentas, kAnchoImporteVentas, QStringLiteral("Importe"), kMascaraListadoTPV);
    pieSeccion.Agregar<TFiguraInforme>(0, 6, m.Ancho(), 0.3, TFiguraInforme::TForma::LineaHorizontal);

    TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("Prefijo1"), 10, 5);
    grupo.Nombre = QStringLiteral("CabeceraPrefijo1");
    m.Campo(grupo, 0, 20, QStringLiteral("EtiquetaAgenteFPago"));
    m.Campo(grupo, 21, 12, QStringLiteral("Prefijo1"));
    m.Etiqueta(grupo, 34, 4, QStringLiteral("-"));
    m.Campo(grupo, 39, 100, QStringLiteral("DescripcionPrefijo1"));
    // One table serves the column titles in the group header and the fields of the detail band, so
    // both share position, width and alignment. A null titulo marks the column whose title changes
    // with the kind, customer or supplier, and is read from EtiquetaCodigoClienteProveedor.
    const struct
    {
        const char* campo;
        const char* titulo;
        double x, ancho;
        bool derecha;
    } columnas[] = {{"Numero", "Número", 0, 18, true},
                    {"Fecha", "Fecha", 20, 18, false},
                    {"CodigoClienteProveedor", nullptr, 40, 18, true},
                    {"NombreClienteProveedor", "Nombre", 60, 55, false},
                    {"Descripcion", "Descripción", 117, 57, false},
                    {"Importe", "Importe", kXImporteVentas, kAnchoImporteVentas, true}};
    for (const auto& c : columnas) {
        const TAlineacion a = c.derecha ? TAlineacion::Derecha : TAlineacion::Izquierda;
        // The cast gives both branches the common base as their type, so t refers to the item in
        // the band itself and the changes to Y and Alineacion reach it.
        TTextoInforme& t = c.titulo ? static_cast<TTextoInforme&>(
                                          m.Etiqueta(grupo, c.x, c.ancho, QString::fromUtf8(c.titulo)))
                                    : m.Campo(grupo, c.x, c.ancho, QStringLiteral("EtiquetaCodigoClienteProveedor"));
        // Puts the titles on a second line of the group header, below the group's code and
        // description.
        t.Y = 5;
        t.Alineacion = a;
    }
    TBandaInforme& pieGrupo = *grupo.Pie;
    pieGrupo.Nombre = QStringLiteral("PiePrefijo1");
    m.Campo(pieGrupo, 60, 114, QStringLiteral("EditTotalPrefijo1"), {}, TAlineacion::Derecha);
    m.Suma(pieGrupo, kXImporteVentas, kAnchoImporteVentas, QStringLiteral("Importe"), kMascaraListadoTPV);

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, kAltoLineaListadoTPV);
    detalle.Nombre = QStringLiteral("DetailBand1");
    // Importe takes the amount mask and Numero a plain "#"; the remaining columns go without a
    // mask, the customer or supplier code among them.
    for (const auto& c : columnas)
        m.Campo(detalle, c.x, c.ancho, QString::fromUtf8(c.campo),
                QString::fromUtf8(c.campo) == QLatin1String("Importe")  ? kMascaraListadoTPV
                : QString::fromUtf8(c.campo) == QLatin1String("Numero") ? QStringLiteral("#")
                                                                        : QString(),
                c.derecha ? TAlineacion::Derecha : TAlineacion::Izquierda);

    TBandaInforme& resumen = r.AgregarBanda(TTipoBanda::Resumen, 22);
    resumen.Nombre = QStringLiteral("SummaryBand1");
    // The summary's value labels are collected afresh, since earlier pointers would belong to a
    // frame already replaced.
    FTotales.clear();
    double y = 2;
    for (int tipo = 1; tipo <= 4; ++tipo) {
        if (tipo == 4) {
            resumen.Agregar<TFiguraInforme>(90, y, m.Ancho() - 90, 0.3, TFiguraInforme::TForma::LineaHorizontal);
            y += 1;
        }
        TEtiquetaInforme& e = m.Etiqueta(resumen, 90, 84, EtiquetaTotalTipo(tipo));
        e.Y = y;
        e.Alineacion = TAlineacion::Derecha;
        // Created empty; the handler below writes the amount when the summary prints.
        TEtiquetaInforme& v = m.Etiqueta(resumen, kXImporteVentas, kAnchoImporteVentas, {});
        v.Y = y;
        v.Alineacion = TAlineacion::Derecha;
        FTotales << &v;
        y += kAltoLineaListadoTPV;
    }
    resumen.AntesDeImprimir = [this](TBandaInforme&, bool&) {
        // Same order as the kinds 1 to 4 in the loop above, because the labels are matched by
        // position.
        const double t[] = {TotalVentas, TotalCobros, TotalPagos, TotalRetiradaEfectivo};
        for (int i = 0; i < 4 && i < FTotales.size(); ++i)
            FTotales[i]->Caption = FormatoNumerico(3, t[i]);
    };
}
