#pragma once
// The customer-quote data module: the quote's number (by series, or around the range reserved
// for web quotes), its global state from the states of its lines, its validity date, its
// totals, its e-mail as a PDF and a customer's last and next visit. It runs on the caller's connection, inside the transaction the caller has open. The
// orders reach it through TEstadosOfertaPedido when order lines are made from quote lines and
// when they go away.

#include "core/data/module/Numeracion.h"
#include "platform/base/Reloj.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/EstadosOfertaPedido.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class TXOQDatabase;

// The states of a quote line and of a quote header, as stored.
inline const QString kOfertaSolicitada = QStringLiteral("Solicitada");
inline const QString kOfertaOfertada = QStringLiteral("Ofertada");
inline const QString kOfertaAceptada = QStringLiteral("Aceptada");
inline const QString kOfertaDenegada = QStringLiteral("Denegada");
inline const QString kOfertaSustituida = QStringLiteral("Sustituida");
inline const QString kOfertaResuelta = QStringLiteral("Resuelta");

// The 24 totals of a quote, in the order its callers store them: ImporteDtoComercial,
// ImporteDtoEspecial, ImporteDtoPPago, ImporteRgoFinanciacion, Subtotal, BaseImponible,
// Impuestos, TotalOferta, BaseImponible1..3, PorcentajeIVA1..3, ImporteIVA1..3,
// PorcentajeRGO1..3, ImporteRGO1..3 and TotalPesoNeto last.
using TTotalesOferta = std::array<double, 24>;
enum TIndiceTotalOferta { kSubtotalOferta = 4, kBaseImponibleOferta = 5, kTotalOferta = 7, kPesoNetoOferta = 23 };
// The totals from the Name=Value text of fnTelvan_CalculaTotalesOferta; a missing key reads 0.
TTotalesOferta LeerTotalesOferta(const QString& Texto);

// What decides a customer's next visit: the planned date stored on the customer, the last
// visit, the days between visits and the visit days (day letters L,M,X,J,V,S,D, comma separated,
// walked in the order written). Empty dates are invalid QDates.
struct TDatosVisita
{
    QDate Prevista;
    QDate Ultima;
    int Frecuencia = 0;
    QString Dias;
};
// The planning columns of a customer (FechaProximaVisita, FrecuenciaVisita, DiasVisita) and its
// last visit as a statement reads them; NULL dates are none.
TDatosVisita DatosVisita(const QVariant& Prevista, const QVariant& Frecuencia, const QVariant& Dias,
                         const QVariant& Ultima);
// The next visit. A planned date stays in force while it is today or later and later than the
// last visit (a customer seen on the planned day is due again later). Otherwise the last visit
// (today when there is none) plus the frequency, moved to the first listed day from that
// weekday on, or to the first listed day of the next week; with no usable day letter, the
// Sunday of that week.
QDate ProximaVisita(const TDatosVisita& Datos, const QDate& Hoy);

// The program creates one at each company start (registered as "TMDOfertas"); callers reach it
// with MDOfertas().
class TMDOfertas : public QObject, public TEstadosOfertaPedido
{
    Q_OBJECT
public:
    explicit TMDOfertas(TXOQDatabase* Database, QObject* Owner = nullptr);

    // ---- Numbers ----
    // Whether quotes are numbered by series (PARAOCLI.Series "SI", read afresh); false with
    // Fallo set when the parameters cannot be read.
    bool NumeracionPorSeries(bool* Fallo = nullptr);
    // The range PARAGENE.RangoOfertasWebDesde..RangoOfertasWebHasta reserved for web quotes;
    // empty (0..0) when both are 0.
    TSeriesRange RangoOfertasWeb();
    // The next quote number. Without series, the highest number outside the web range plus
    // one (1 on an empty table), or the one after the range when that falls inside it; with
    // series, the next number of the series' range (a series without quotes starts at its
    // first number plus one). -1 for a series SERIE lacks, a full series, and when the quotes
    // cannot be read.
    qint64 NuevoNumeroOferta(qint64 CodigoSerie);
    // Why a number typed by hand cannot be used: outside 1..999999999, or, for a new quote,
    // inside the web range. Empty when it can.
    QString ComprobarNumeroOferta(qint64 Numero, bool Nueva);
    // Writes a new quote under the next number of the series: when another workstation took
    // that number meanwhile (the engine reports a duplicate key) the next one is tried, a
    // bounded number of times.
    TNumeracion::TResultado InsertarOfertaNumerada(qint64 CodigoSerie,
                                                   const std::function<TSqlResult(qint64 Numero)>& Insertar);

    // ---- States ----
    // The quote's EstadoGlobal from its lines, first match wins: "Solicitada" when any line is,
    // then "Ofertada", then "Sustituida"; otherwise (all accepted or denied, or no lines)
    // "Resuelta". False when it could not be written.
    bool AsignaEstadoOferta(int NumeroOferta);
    bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) override;
    bool AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado) override;
    bool AsignaEstadoOfertas(const QList<int>& Ofertas) override;

    // ---- Dates and totals ----
    // The end of a quote's validity: its date plus the number of days of its month.
    static QDateTime FechaValidez(const QDateTime& FechaOferta);
    // The quote's totals by the database's quote totals (fnTelvan_CalculaTotalesOferta), in the
    // quote's currency or the base currency. All 0 first; false when the calculation failed
    // (the caller must not show zero totals as the quote's).
    bool CalculaTotalesOferta(int NumeroOferta, bool EnMonedaBase, TTotalesOferta& Totales);

    // ---- Revisions ----
    // The first quote of the revision chain the quote belongs to (its NumeroOfertaOrigen, or
    // itself when it has revisions); 0 when the quote is no revision and has none.
    int OfertaOrigenRevisiones(int NumeroOferta);

    // ---- Visits ----
    // The customer's last visit; invalid when none (or code 0).
    QDate FechaUltimaVisita(int CodigoCliente);
    // The customer's next visit (see ProximaVisita), read with one statement; invalid for code 0
    // or a customer that does not exist.
    QDate FechaProximaVisita(int CodigoCliente, const QDate& Hoy = Reloj::Hoy());

    // ---- E-mail ----
    // One quote printed to a PDF file without showing anything (the quote document listing
    // installs it); false with Error when no PDF was written.
    using TListadoOfertaPDF =
        std::function<bool(qint32 Oferta, qint32 Cliente, qint32 Agente, qint32 ResponsableCuenta,
                           const QString& CodigoImpreso, const QString& TipoDocumento, const QString& RutaPDF,
                           QString& Error)>;
    static TListadoOfertaPDF& ListadoOfertaPDF();
    static QString TituloListadoOferta() { return QStringLiteral("Listado de Documento de Oferta"); }
    // The quote mailed to its customer as a PDF along the road every document e-mail takes
    // (right to the quote listing, PDF in the private temporary folder removed on every way
    // out). Options: "CodigoImpreso=", "TipoDocumento=", "Masivo". Enviado tells whether the
    // message left.
    TMDFacturacion::TResultadoEMail EnviarOfertaPorEMail(int NumeroOferta, const QString& Opciones,
                                                         TMDFacturacion& Facturacion);

    TXOQDatabase* Database() const { return m_db; }

private:
    TXOQDatabase* m_db;
};

// The quote data module of the open company; null before a company is open.
TMDOfertas* MDOfertas();
