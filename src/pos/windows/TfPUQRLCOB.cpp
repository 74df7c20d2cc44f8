/*
 * Lays out the collection card as a page header with a title and column captions over a detail
 * band of data fields. The constructor names the report and starts the base class's Construir;
 * ConstruirBandas supplies the bands. Captions and values take their positions from the same
 * kColumnasCobros table, which keeps each value under its caption.
 */
#include "pos/windows/TfPUQRLCOB.h"

#include "platform/report/EstilosImpresion.h"
#include "platform/report/Informe.h"

namespace
{

// The six columns, 32.5 mm wide, from the left margin.
constexpr double kColumnasCobros[] = {0, 33.3, 66.7, 100.0, 133.4, 166.7};
// The columns start about 33.3 mm apart, so a width of 32.5 leaves some 0.8 mm between neighbours;
// the last one ends at 166.7 + 32.5 = 199.2 mm.
constexpr double kAnchoColumnaCobros = 32.5;

} // namespace

TfPUQRLCOB::TfPUQRLCOB(TSqlConnection& Conexion, const TEntradaTarjeta& Entrada)
    : TTarjetaCobrosBase(TTipoTarjeta::Cobros, Conexion, Entrada)
{
    // The build starts here because a virtual call made while the base constructor runs could not
    // reach this class's ConstruirBandas.
    m_informe->Titulo = QStringLiteral("Histórico de Cobros");
    Construir();
}

void TfPUQRLCOB::ConstruirBandas()
{
    CabeceraYEspaciador(11.4, 16.7);
    // Dereferenced without a test, so CabeceraYEspaciador must have made the page header before
    // this line.
    TBandaInforme& cabecera = *m_informe->Banda(TTipoBanda::CabeceraPagina);
    const double ancho = m_informe->AnchoPagina - m_informe->MargenIzquierdo - m_informe->MargenDerecho;
    auto& titulo = cabecera.Agregar<TEtiquetaInforme>(0, 0, ancho, 5, QStringLiteral("Histórico de Cobros"));
    titulo.Fuente.Tamano = 10;
    titulo.Fuente.Estilo = TFontStyle::fsBold;
    titulo.Alineacion = TAlineacion::Centro;
    const QStringList titulos = {QStringLiteral("Factura"),    QStringLiteral("Orden"),      QStringLiteral("Fecha"),
                                 QStringLiteral("Importe"),    QStringLiteral("Saldo Ant."), QStringLiteral("Saldo Post.")};
    for (int i = 0; i < titulos.size(); ++i) {
        auto& t = cabecera.Agregar<TEtiquetaInforme>(kColumnasCobros[i], 6.4, kAnchoColumnaCobros, 4, titulos[i]);
        t.Fuente.Tamano = 8;
        t.Fuente.Estilo = TFontStyle::fsBold;
        t.Alineacion = TAlineacion::Centro;
    }
    TBandaInforme& detalle = m_informe->AgregarBanda(TTipoBanda::Detalle, 13.5);
    const struct
    {
        const char* campo;
        const char* formato;
        TAlineacion alineacion;
    } campos[] = {{"NumeroFactura", "#", TAlineacion::Izquierda},
                  {"NumeroOrden", "#", TAlineacion::Izquierda},
                  {"Fecha", "", TAlineacion::Izquierda},
                  {"Importe", "#,###.##", TAlineacion::Derecha},
                  {"SaldoAnterior", "#,###.##", TAlineacion::Derecha},
                  {"SaldoPosterior", "#,###.##", TAlineacion::Derecha}};
    // The 6 must stay equal to the entries of campos and of kColumnasCobros, both indexed by i.
    for (int i = 0; i < 6; ++i) {
        auto& c = detalle.Agregar<TCampoInforme>(kColumnasCobros[i], 4.8, kAnchoColumnaCobros, 5, QString::fromLatin1(campos[i].campo));
        c.Fuente.Tamano = 10;
        c.Formato = QString::fromLatin1(campos[i].formato);
        c.Alineacion = campos[i].alineacion;
    }
}
