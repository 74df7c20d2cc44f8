/*
 * Calculates the end of day for a selection and lays it out as a banded listing.
 * QuickReportBeforePrint comes first: it runs the calculation, CargarDatos turns the rows into a
 * dataset and adds up the totals, and ConstruirBandas puts the bands on the frame. Ejecutar then
 * runs the frame over that dataset. The band handlers capture this object and read its dataset,
 * totals and current agent while printing, so it must live until the run ends.
 */
#include "pos/windows/TfPUQRLFDI.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/ControlesListadosTPV.h"

#include <iterator>

namespace
{
// The columns: their field, caption, place and width (mm) and whether they are amounts.
struct TColumnaFinDia
{
    // Must match a column name defined in CargarDatos, since the detail band looks its value up by
    // it.
    const char* campo;
    const char* titulo;
    double x, ancho;
    bool importe;
};
// Each column starts 1 mm after the one before ends: Debe covers 140 to 160 and Haber begins at
// 161. The last ends at 181 + 19 = 200 mm.
const TColumnaFinDia kColumnasFinDia[] = {{"Fecha", "Fecha", 0, 17, false},
                                    {"Hora", "Hora", 18, 14, false},
                                    {"Descripcion", "Descripción", 33, 40, false},
                                    {"Identificacion", "Identificación", 74, 40, false},
                                    {"Tipo", "Tipo", 115, 24, false},
                                    {"ImporteDebe", "Debe", 140, 20, true},
                                    {"ImporteHaber", "Haber", 161, 19, true},
                                    {"Saldo", "Saldo", 181, 19, true}};
// These repeat the x of the three amount columns above so that the totals stand below them; move
// both together.
constexpr double kXDebe = 140, kXHaber = 161, kXSaldo = 181, kAnchoImporteFinDia = 19;
} // namespace

QString TfPUQRLFDI::Titulo(const QDate& Fecha)
{
    return QStringLiteral("Listado de Fin de Día (") + Fecha.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(")");
}

TfPUQRLFDI::TfPUQRLFDI(const SeleccionFinDia& Seleccion, const TOpcionesListadoBandas& Salida)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // Works on a copy because the caller's options are const and the frame needs its title
        // when it is constructed.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo(Seleccion.Fecha);
        return o;
    }())
{
}

// Defined here because the header only declares TDatosConsulta, and unique_ptr needs the complete
// type to delete it.
TfPUQRLFDI::~TfPUQRLFDI() = default;

void TfPUQRLFDI::QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport)
{
    TFinDia dia(Conexion, FSeleccion);
    // Progress texts are dropped when there is no data module.
    dia.MostrarProgreso([](const QString& Texto) {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso({}, {}, Texto);
    });
    // Takes three callbacks: the calculation itself, whether it was interrupted, and how many rows
    // it gave. They refer to dia, which lives only until this method returns.
    PrintReport = CalcularListadoTPV(
        QStringLiteral("Calculando Fin de Día"),
        [&](const std::function<bool()>& Interrumpir, QString& Error) { return dia.CalcularFinDia(Interrumpir, Error); },
        [&] { return dia.Interrumpido(); }, [&] { return dia.Filas().size(); });
    // Kept before the early return, so the statement count can be read after a run that prints
    // nothing too.
    FSentencias = dia.Sentencias();
    if (!PrintReport)
        return;
    FFilas = dia.Filas();
    CargarDatos();
    ConstruirBandas();
}

int TfPUQRLFDI::Ejecutar()
{
    // Needs a QuickReportBeforePrint that left PrintReport true; until then FDatos is null and
    // this report's bands have not been built.
    return FMarco.Ejecutar(FDatos.get());
}

void TfPUQRLFDI::CargarDatos()
{
    // Both totals start from zero, otherwise loading again would add the same rows twice.
    FTotales = {};
    FTotalesAgente.clear();
    const QVector<TFieldDef> columnas{{QStringLiteral("CodigoAgente"), ftInteger, 0},
                                      {QStringLiteral("Fecha"), ftDateTime, 0},
                                      {QStringLiteral("Hora"), ftString, 8},
                                      {QStringLiteral("Linea"), ftInteger, 0},
                                      {QStringLiteral("Tipo"), ftString, 15},
                                      {QStringLiteral("Descripcion"), ftString, 40},
                                      {QStringLiteral("Identificacion"), ftString, 40},
                                      {QStringLiteral("NombreAgente"), ftString, 40},
                                      {QStringLiteral("ImporteDebe"), ftFloat, 0},
                                      {QStringLiteral("ImporteHaber"), ftFloat, 0},
                                      {QStringLiteral("Saldo"), ftFloat, 0}};
    QVector<TRecordValues> filas;
    filas.reserve(FFilas.size());
    for (const TFilaFinDia& f : FFilas) {
        FTotales.Sumar(f);
        // The first row of an agent creates that agent's entry, and later rows add to it.
        FTotalesAgente[f.CodigoAgente].Sumar(f);
        // The values go by position and must keep the order of columnas: Linea, for example, is
        // fourth in both lists. The time goes in as text of 8 characters, the size given to Hora.
        filas.append(TRecordValues{f.CodigoAgente, f.Fecha, f.Hora.toString(QStringLiteral("HH:mm:ss")), f.Linea,
                                   f.Tipo, f.Descripcion, f.Identificacion, f.NombreAgente, f.ImporteDebe,
                                   f.ImporteHaber, f.Saldo});
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

void TfPUQRLFDI::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaFinDia& c : kColumnasFinDia)
        FMarco.TituloColumna(c.x, c.ancho, QString::fromUtf8(c.titulo),
                             c.importe ? TAlineacion::Derecha : TAlineacion::Izquierda);

    TBandaInforme& cabecera = r.AgregarGrupo(QStringLiteral("CodigoAgente"), 6, 42);
    cabecera.Nombre = QStringLiteral("CabeceraPrefijo1");
    FMarco.Etiqueta(cabecera, 0, 15, QStringLiteral("Agente:"));
    FMarco.Campo(cabecera, 16, 12, QStringLiteral("CodigoAgente"));
    FMarco.Etiqueta(cabecera, 29, 4, QStringLiteral("-"));
    FMarco.Campo(cabecera, 34, 80, QStringLiteral("NombreAgente"));
    // The agent's code is noted even when the header does not print, so the footer can find its
    // totals without relying on where the dataset stands by then.
    cabecera.AntesDeImprimir = [this](TBandaInforme&, bool& Imprimir) {
        FAgenteActual = FDatos->FieldByName(QStringLiteral("CodigoAgente"))->AsInteger();
        Imprimir = Agrupado();
    };

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, kAltoLineaListadoTPV);
    detalle.Nombre = QStringLiteral("DetailBand1");
    for (const TColumnaFinDia& c : kColumnasFinDia)
        FMarco.Campo(detalle, c.x, c.ancho, QString::fromUtf8(c.campo), c.importe ? kMascaraListadoTPV : QString(),
                     c.importe ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // Hiding the lines does not change the totals, which CargarDatos has already added up from the
    // rows.
    detalle.AntesDeImprimir = [this](TBandaInforme&, bool& Imprimir) { Imprimir = FSeleccion.Desglosar; };

    TBandaInforme& pie = *cabecera.Pie;
    pie.Nombre = QStringLiteral("PiePrefijo1");
    BloqueTotales(pie, QStringLiteral("Totales Agente:"), FValoresAgente);
    // The labels are filled just before the footer prints. An agent without an entry would give
    // default totals, as value() does not fail on a missing key.
    pie.AntesDeImprimir = [this](TBandaInforme&, bool& Imprimir) {
        Imprimir = Agrupado();
        MostrarTotales(FValoresAgente, FTotalesAgente.value(FAgenteActual));
    };

    TBandaInforme& resumen = r.AgregarBanda(TTipoBanda::Resumen, 42);
    resumen.Nombre = QStringLiteral("SummaryBand1");
    BloqueTotales(resumen, QStringLiteral("Totales:"), FValoresTotales);
    // Leaves the print flag alone, so neither Desglosar nor SepararAgentes suppresses the summary
    // from here.
    resumen.AntesDeImprimir = [this](TBandaInforme&, bool&) { MostrarTotales(FValoresTotales, FTotales); };
}

// Creates the captions and, beside them, empty value labels whose pointers go into Valores in
// order of creation: eight kinds, then debit, credit and balance, 11 in all. MostrarTotales fills
// them by that order. The pointers refer to labels in the band and are of no use once it is gone.
void TfPUQRLFDI::BloqueTotales(TBandaInforme& Banda, const QString& Resumen, QVector<TEtiquetaInforme*>& Valores)
{
    Valores.clear();
    const struct
    {
        const char* etiqueta;
        double x;
    } lineas[] = {{"Saldo Inicial:", kXDebe}, {"Ventas:", kXDebe},     {"Cobros:", kXDebe},
                  {"Anticipos:", kXDebe},     {"Imposiciones:", kXDebe}, {"Devoluciones:", kXHaber},
                  {"Pagos:", kXHaber},        {"Retiradas de Efectivo:", kXHaber}};
    double y = 1;
    // Captures y by reference, as valor does, so a caption and its amount land on whatever line y
    // has reached.
    const auto linea = [&](const QString& Etiqueta) {
        TEtiquetaInforme& e = FMarco.Etiqueta(Banda, 60, 78, Etiqueta);
        e.Y = y;
        e.Alineacion = TAlineacion::Derecha;
    };
    const auto valor = [&](double X) {
        TEtiquetaInforme& e = FMarco.Etiqueta(Banda, X, kAnchoImporteFinDia, {});
        e.Y = y;
        e.Alineacion = TAlineacion::Derecha;
        Valores << &e;
    };
    for (const auto& l : lineas) {
        linea(QString::fromUtf8(l.etiqueta));
        valor(l.x);
        y += kAltoLineaListadoTPV;
    }
    Banda.Agregar<TFiguraInforme>(kXDebe, y + 0.5, FMarco.Ancho() - kXDebe, 0.3,
                                  TFiguraInforme::TForma::LineaHorizontal);
    y += 1.5;
    linea(Resumen);
    for (double x : {kXDebe, kXHaber, kXSaldo})
        valor(x);
}

void TfPUQRLFDI::MostrarTotales(const QVector<TEtiquetaInforme*>& Valores, const TTotalesFinDia& t)
{
    // The order must be that of the labels made in BloqueTotales; a kind added there needs its
    // amount at the same place here. The loop stops at the shorter of the two lists.
    const double importes[] = {t.SaldoInicial, t.Ventas,  t.Cobros,    t.Anticipos, t.Imposiciones, t.Devoluciones,
                               t.Pagos,        t.Retiradas, t.Debe(), t.Haber(),    t.Saldo()};
    for (qsizetype i = 0; i < Valores.size() && i < qsizetype(std::size(importes)); ++i)
        Valores[i]->Caption = FormatoNumerico(3, importes[i]);
}
