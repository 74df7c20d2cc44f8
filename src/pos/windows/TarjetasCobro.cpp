/*
 * Prints a card of movements, one report row per line of the card. Preparar loads the card's data
 * into m_datos and copies its rows into an in-memory dataset, which Imprimir then sends out
 * through ModuloDatos. The band callbacks read the same m_datos while the report runs. Neither the
 * constructor nor Imprimir calls Construir, so the bands must be built by a separate call before
 * printing.
 */
#include "pos/windows/TarjetasCobro.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/shell/framework/ConfiguracionInformes.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Informe.h"
#include "platform/ui/DialogoMensajes.h"

#include <QCoreApplication>

namespace
{

// The dataset's columns, as the cards' rows hold them (the advance card adds its label and the
// movement's number).
QVector<TFieldDef> ColumnasTarjeta(TTipoTarjeta Tipo)
{
    QVector<TFieldDef> c {{QStringLiteral("Linea"), ftInteger},
                          {QStringLiteral("NumeroFactura"), ftInteger},
                          {QStringLiteral("NumeroOrden"), ftInteger},
                          {QStringLiteral("Fecha"), ftDateTime},
                          {QStringLiteral("Importe"), ftFloat},
                          {QStringLiteral("Descripcion"), ftString, 40},
                          {QStringLiteral("CodigoAgente"), ftInteger},
                          {QStringLiteral("NombreAgente"), ftString, 40},
                          {QStringLiteral("SaldoAnterior"), ftFloat},
                          {QStringLiteral("SaldoPosterior"), ftFloat}};
    if (Tipo == TTipoTarjeta::Anticipo)
        c << TFieldDef {QStringLiteral("Anticipo"), ftString, 10} << TFieldDef {QStringLiteral("Contador"), ftInteger};
    // These three close the list for either type: they sit at positions 10 to 12, or 12 to 14 when
    // the advance card's two columns come before them.
    c << TFieldDef {QStringLiteral("CodigoMoneda"), ftSmallint} << TFieldDef {QStringLiteral("AbreviaturaMoneda"), ftString, 10}
      << TFieldDef {QStringLiteral("Cambio"), ftFloat};
    return c;
}

// A line of another movement holds only its position.
TRecordValues ValoresTarjeta(TTipoTarjeta Tipo, const TFilaTarjeta& f)
{
    // Sized from the column list itself, 13 values or 15 for the advance card, so even a line that
    // is not filled has the dataset's full width.
    const int columnas = int(ColumnasTarjeta(Tipo).size());
    TRecordValues v(columnas);
    v[0] = f.Linea;
    if (!f.Llena)
        return v;
    // Values go in by position, not by name: these nine take 1 to 9. A column added or moved in
    // ColumnasTarjeta needs the same change here, or later values land under the wrong field.
    int i = 1;
    for (const QVariant& x : {QVariant(f.NumeroFactura), QVariant(f.NumeroOrden), QVariant(f.Fecha), QVariant(f.Importe),
                              QVariant(f.Descripcion), QVariant(f.CodigoAgente), QVariant(f.NombreAgente),
                              QVariant(f.SaldoAnterior), QVariant(f.SaldoPosterior)})
        v[i++] = x;
    if (Tipo == TTipoTarjeta::Anticipo) {
        v[i++] = QStringLiteral("Anticipo:");
        v[i++] = f.Contador;
    }
    v[i++] = f.CodigoMoneda;
    v[i++] = f.AbreviaturaMoneda;
    v[i++] = f.Cambio;
    return v;
}

} // namespace

TTarjetaCobrosBase::TTarjetaCobrosBase(TTipoTarjeta Tipo, TSqlConnection& Conexion, const TEntradaTarjeta& Entrada)
    : m_conexion(Conexion)
    , m_tipo(Tipo)
    , m_entrada(Entrada)
    , m_informe(std::make_unique<TInforme>())
    , m_filas(std::make_unique<TDatosConsulta>())
{
    m_informe->MargenSuperior = m_informe->MargenInferior = 10;
    m_informe->MargenIzquierdo = m_informe->MargenDerecho = 5;
    m_filas->SetName(QStringLiteral("Temporal"));
}

// Defaulted here, where TInforme and TDatosConsulta are complete types, as their unique_ptr
// members need in order to delete them.
TTarjetaCobrosBase::~TTarjetaCobrosBase() = default;

void TTarjetaCobrosBase::Construir()
{
    ConstruirBandas();
    AplicarParametrosQuickReport(*m_informe);
}

void TTarjetaCobrosBase::CabeceraYEspaciador(double AltoCabecera, double AltoEspaciador)
{
    TBandaInforme& cabecera = m_informe->AgregarBanda(TTipoBanda::CabeceraPagina, AltoCabecera);
    cabecera.Nombre = QStringLiteral("Cabecera");
    // Evaluated at print time, once Preparar has filled m_datos. The spacer below tests the
    // opposite, so just one of the two bands prints.
    cabecera.AntesDeImprimir = [this](TBandaInforme&, bool& imprimir) { imprimir = m_datos.EsPrimeraLinea; };
    // The spacer keeps later lines below those printed before.
    TBandaInforme& espaciador = m_informe->AgregarBanda(TTipoBanda::Titulo, AltoEspaciador);
    espaciador.Nombre = QStringLiteral("Espaciador");
    espaciador.AntesDeImprimir = [this](TBandaInforme&, bool& imprimir) { imprimir = !m_datos.EsPrimeraLinea; };
}

bool TTarjetaCobrosBase::Preparar()
{
    // Esc on the progress of the run stops the card before it prints.
    ListadoCancelado = false;
    // Handling pending events here lets the key press reach the flag while the load is still
    // running.
    const auto interrumpir = [] {
        QCoreApplication::processEvents();
        return ListadoCancelado;
    };
    if (!TTarjetaCobros::Preparar(m_conexion, m_tipo, m_entrada, m_datos, interrumpir) || m_datos.Interrumpido)
        return false;
    QVector<TRecordValues> filas;
    for (const TFilaTarjeta& f : m_datos.Filas)
        filas << ValoresTarjeta(m_tipo, f);
    m_filas->Cargar(ColumnasTarjeta(m_tipo), filas);
    // The report gets a plain pointer; m_filas keeps ownership and must outlive the printing.
    m_informe->SetDataSet(m_filas.get());
    return m_datos.HayMovimientos;
}

bool TTarjetaCobrosBase::Imprimir()
{
    // A card stopped after movements were found ends without a message.
    if (!Preparar()) {
        if (!m_datos.HayMovimientos)
            MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    // The comma discards any result of ImprimirQR: true means only that the report was handed
    // over.
    return ModuloDatos && (ModuloDatos->ImprimirQR(m_informe.get()), true);
}
