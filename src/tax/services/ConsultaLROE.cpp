// Bizkaia: what the authority holds of an invoice it answered as already registered
// (B4_2000003), by the LROE query of the invoice's model, chapter 1.1.

#include "tax/lroe-records/LroeConsulta.h"
#include "tax/services/EnvioBatuz.h"
#include "tax/services/IdentificadorTBAI.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/services/TextoError.h"

#include <QScopeGuard>

#include <stdexcept>

namespace Consulta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0;
namespace Consulta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0;
namespace RespConsulta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1;
namespace RespConsulta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1;

namespace
{

// The invoice by series and number as its record names it, the first page.
template <class Filtro>
void FiltrarFactura(const Filtro& f, const QString& serie, const QString& numero)
{
    // An empty series is left out of the filter rather than sent as an empty element. The answer
    // is therefore compared again by series and number in SegunConsultaLROE.
    if (!serie.isEmpty())
        f.CabeceraFactura().SetSerieFactura(serie);
    f.CabeceraFactura().SetNumFactura(numero);
    f.SetNumPaginaConsulta(1);
}

// The braces fill TRegistroLROEConsultado by position: series, number, date, signature, state.
// Reordering its fields would mix these texts up without a compile error, since they are all
// strings.
template <class Lista>
QList<TMDTicketBAI::TRegistroLROEConsultado> LeerConsultados(const Lista& lista)
{
    QList<TMDTicketBAI::TRegistroLROEConsultado> r;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto item = lista.Items(i);
        const auto cabecera = item.TicketBai().Factura().CabeceraFactura();
        r.append({cabecera.SerieFactura(), cabecera.NumFactura(), cabecera.FechaExpedicionFactura(),
                  item.TicketBai().Signature(), item.SituacionRegistro().EstadoRegistro()});
    }
    return r;
}

// An answer without the list gives no records and no error, which the caller reads as an invoice
// not found.
template <class Raiz>
QList<TMDTicketBAI::TRegistroLROEConsultado> LeerRespuesta(const Raiz& raiz, const char* lista)
{
    if (!raiz.Has(lista))
        return {};
    // The two models name their list differently, so the accessor is picked at compile time by
    // what the root type offers. The name passed in lista must belong to that same list, because
    // Has looks it up at run time.
    if constexpr (requires { raiz.FacturasEmitidas(); })
        return LeerConsultados(raiz.FacturasEmitidas());
    else
        return LeerConsultados(raiz.Ingresos());
}

} // namespace

// Returns the records the authority lists for the invoice. An empty result with an empty MsgError
// means that the query worked and found nothing; with a text in MsgError the query failed.
// Peticion is filled before sending, so the caller has the request even after a failure.
QList<TMDTicketBAI::TRegistroLROEConsultado>
TMDTicketBAI::ConsultarLROE(bool m240, const TRegistroPropio& propio, const QString& url,
                            QString& Peticion, QString& MsgError)
{
    // The book year comes from the invoice's own date, not from today: an invoice of 30-12-2024
    // queried in January is looked up in "2024".
    const QString ejercicio = QString::number(propio.Fecha.year());
    const QString nif = Parametro(QStringLiteral("CIF"));
    const QString nombre = Parametro(QStringLiteral("RazonSocial"));
    QString xml;
    if (m240) {
        const auto raiz = Consulta240::NewLROEPJ240FacturasEmitidasConSGConsultaPeticion();
        lroe::EscribirCabecera(raiz.Cabecera(), "240", "C00", ejercicio, nif, nombre);
        FiltrarFactura(raiz.FiltroConsultaFacturasEmitidasConSG(), propio.Serie, propio.Numero);
        xml = raiz.xml();
    } else {
        const auto raiz = Consulta140::NewLROEPF140IngresosConFacturaConSGConsultaPeticion();
        lroe::EscribirCabecera(raiz.Cabecera(), "140", "C00", ejercicio, nif, nombre);
        FiltrarFactura(raiz.FiltroConsultaIngresosConSG(), propio.Serie, propio.Numero);
        xml = raiz.xml();
    }
    Peticion = TMDEnvioBatuz::FormatearXML(xml);
    const QString modelo = m240 ? QStringLiteral("240") : QStringLiteral("140");
    const QString libro =
        m240 ? QStringLiteral("FE_CSG_CONSULTA") : QStringLiteral("FE_CF_CSG_CONSULTA");
    // The last argument marks a query, which sends it through the retry path for queries and lets
    // it be cancelled.
    const QString respuesta = BatuzPreparado().EnviarXML(
        Peticion, modelo, libro, QStringLiteral("1.1"), ejercicio, url, true);
    // The answer file belongs to this method once EnviarXML returns. The guard removes it on each
    // way out, after the return value has been built from it; with an error text instead of a
    // path, EliminarRespuesta does nothing.
    const auto borrar = qScopeGuard([&respuesta] { TMDEnvioBatuz::EliminarRespuesta(respuesta); });
    // Both "Error:" and "Error|" are six characters long, so mid(6) strips either one before the
    // text gets a new prefix.
    if (respuesta.startsWith(QLatin1String("Error"))) {
        // The transport's own failures read "Error| ...".
        MsgError = tributario::Error(respuesta.mid(6).trimmed());
        return {};
    }
    // Loading or reading a malformed answer can throw; it becomes an error text here, so the
    // invoice stays unverified instead of the exception reaching the caller.
    try {
        return m240 ? LeerRespuesta(
                          RespConsulta240::LoadLROEPJ240FacturasEmitidasConSGConsultaRespuesta(
                              respuesta),
                          "FacturasEmitidas")
                    : LeerRespuesta(
                          RespConsulta140::LoadLROEPF140IngresosConFacturaConSGConsultaRespuesta(
                              respuesta),
                          "Ingresos");
    } catch (const std::exception& e) {
        MsgError = tributario::Error(
            QStringLiteral("la respuesta de la consulta de LROE no se puede leer: ") +
            QString::fromUtf8(e.what()));
        return {};
    }
}

// Settles an invoice answered as already registered by comparing our record with the one the
// authority holds. Without an address, an answer or a matching record, the state stays
// DuplicadoPorVerificar and Motivo carries the reason.
TMDTicketBAI::TConciliacion TMDTicketBAI::SegunConsultaLROE(const TRegistroPropio& propio,
                                                            bool anulacion,
                                                            const TConfiguracionTBAI& cfg)
{
    TConciliacion c{situaciontbai::DuplicadoPorVerificar, {}, {}};
    const QString url = cfg.GetParametroTBAI(QStringLiteral("URLKontsulta"), false);
    if (url.isEmpty()) {
        c.Motivo = MotivoSinVerificar(tributario::Error(QStringLiteral(
            "la configuración de TicketBAI no tiene la dirección del servicio de consulta "
            "(URLKontsulta)")));
        return c;
    }
    QString error;
    // The model is read from the authority's name: "240" in it selects the 240 book, anything else
    // the 140.
    const bool m240 = cfg.OrganismoTributario().contains(QLatin1String("240"));
    const QList<TRegistroLROEConsultado> items =
        ConsultarLROE(m240, propio, url, c.Consulta, error);
    for (const TRegistroLROEConsultado& item : items) {
        // Both must be equal, so an invoice with the same number in another series is passed over;
        // the first match decides.
        if (item.Serie != propio.Serie || item.Numero != propio.Numero)
            continue;
        // The identifier is rebuilt from our NIF and the authority's date and signature, so it
        // differs from ours when either of those does.
        const QString otro = identificadortbai::Identificador(
            propio.Nif, QDate::fromString(item.Fecha, QStringLiteral("dd-MM-yyyy")), item.Firma);
        TConciliacion r = propio.Misma(item.Firma, otro)
                              ? SegunRegistroPropio(anulacion, item.Estado, propio.Identificador)
                              : OtroRegistro(anulacion, propio, otro);
        // A record held with errors is still ours, but it must not end as fully correct.
        // Annulments keep the state they were given.
        if (!anulacion && r.Situacion == QLatin1String("Enviado-Correcto") &&
            situaciontbai::EsAceptadoConErrores(item.Estado))
            r.Situacion = QStringLiteral("Enviado-Parcial");
        // r was made by a helper that doesn't receive the request, so it is copied over from c.
        r.Consulta = c.Consulta;
        return r;
    }
    // Reached both when the query failed and when no item matched; in the second case error is
    // empty.
    c.Motivo = MotivoSinVerificar(error);
    return c;
}
