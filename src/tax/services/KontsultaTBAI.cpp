// Kontsulta: the invoices the authority of Araba or Gipuzkoa holds for the company, page by page,
// and what a duplicate's verification makes of them (on either road).

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "tax/services/TextoError.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/IdentificadorTBAI.h"
#include "tax/services/RegistroTicketBAI.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"

namespace
{

using tributario::Error;

// The query service tells a cancelled record by its state.
bool KontsultaAnulada(const QString& estado)
{
    // A substring test whatever the case, so "Anulada" and "ANULADO" both count; an empty state
    // does not.
    return estado.contains(QLatin1String("anulad"), Qt::CaseInsensitive);
}

} // namespace

// Builds the request for one page. A NumeroFactura of 1 or more asks for that invoice and ignores
// the dates; below 1 the filter is the date range. SegunKontsulta also calls it to rebuild the
// text of a query for the log.
QString TMDTicketBAI::PeticionKontsulta(int Ejercicio, int NumeroFactura, const QString& Desde,
                                        const QString& Hasta, int Pagina)
{
    const auto raiz = kontsulta::NewKontsultaTicketBAI();
    const auto cabecera = raiz.Cabecera();
    cabecera.SetIDVersion(QStringLiteral("1.0"));
    cabecera.SetEjercicio(Ejercicio);
    cabecera.SetPeriodo(QStringLiteral("0A"));
    cabecera.SetNifEmisor(ValorClave(QStringLiteral("CIF"), m_modulo->GetDatosEmpresaContable(NumeroFactura)));
    const auto filtro = raiz.FiltroConsulta();
    const auto factura = filtro.CabeceraFactura();
    if (NumeroFactura < 1) {
        const auto fechas = factura.FechaHoraExpedicionFactura();
        fechas.SetDesdeFechaHora(Desde);
        fechas.SetHastaFechaHora(Hasta);
    } else {
        // Series and number as the invoice's records write them.
        const int serie = m_modulo->GetSerie(QString::number(NumeroFactura), QString());
        // Without a positive series the element is left out and NumeroSinSerie returns the whole
        // number, so the two always agree: invoice 1200345 of series 12 is asked for as "12" and
        // "00345".
        if (serie > 0)
            factura.SetSerieFactura(QString::number(serie));
        factura.SetNumFactura(registrotbai::NumeroSinSerie(NumeroFactura, serie));
    }
    filtro.SetMostrarErrores(QStringLiteral("S"));
    filtro.SetNumPaginaConsulta(Pagina);
    return QString::fromUtf8(registrotbai::PrefijarRaiz(raiz));
}

// Asks for page after page until the service reports no more, a page comes without items, or
// something fails. A failure after the first page still returns the items read so far, so a caller
// must look at MsgError before taking the list as complete or an empty list as "none held".
TMDTicketBAI::ResultadoKontsulta TMDTicketBAI::ConsultarTicketBAI(int Ejercicio, int NumeroFactura,
                                                                  const QString& DesdeFecha,
                                                                  const QString& HastaFecha,
                                                                  QString& MsgError)
{
    MsgError.clear();
    ResultadoKontsulta resultado;
    // Demo mode sends nothing and gives an empty list with no error.
    if (TConfiguracionTBAI::EsModoDemo())
        return resultado;
    if (!m_modulo) {
        MsgError = Error(QStringLiteral("no hay conexión con la base de datos de la empresa"));
        return resultado;
    }
    const QString url = Configuracion().GetParametroTBAI(QStringLiteral("URLKontsulta"), false);
    if (url.isEmpty()) {
        MsgError = Error(QStringLiteral("la configuración de TicketBAI no tiene la dirección del servicio Kontsulta"));
        return resultado;
    }
    // The service gets the dates with hyphens: "01/02/2024" goes out as "01-02-2024".
    QString desde = DesdeFecha, hasta = HastaFecha;
    desde.replace(QLatin1Char('/'), QLatin1Char('-'));
    hasta.replace(QLatin1Char('/'), QLatin1Char('-'));

    THTTPClient cliente = ClienteServicio();
    // A query changes nothing at the authority: the run's cancel stops it in course.
    cliente.Cancelado = Reintentos.Cancelado;
    cliente.ContentType = QByteArrayLiteral("application/xml;charset=UTF-8");
    cliente.Accept = QByteArrayLiteral("*/*");
    for (int pagina = 1;; ++pagina) {
        const QByteArray peticion =
            PeticionKontsulta(Ejercicio, NumeroFactura, desde, hasta, pagina).toUtf8();
        THTTPResponse respuesta;
        try {
            // The retry wrapper runs inside Transportar, and the request is built before both, so
            // a repeated attempt posts the same bytes for the same page.
            respuesta = Transportar(
                [&] { return Reintentos.EjecutarConsulta([&] { return cliente.Post(url, peticion); }); });
        } catch (const ENetHTTPClientException& e) {
            MsgError = Error(e.Message());
            return resultado;
        }
        // Both start anew on each page: a count left over from the page before would defeat the
        // test that ends the loop on a page without items.
        QString mas;
        int items = 0;
        try {
            // The body is parsed whatever the HTTP status; what the bindings reject ends in the
            // catch below, which reports the status code along with the content.
            const xmlbind::DocumentPtr doc =
                xmlbind::ParseXml(RetirarPrefijoRespuesta(respuesta.ContentAsString()).toUtf8());
            const auto raiz = kontsultaResponse::GetKontsultaTicketBAIResponse(doc);
            // The invoice list and the result block are optional, so each is tested before it is
            // read.
            if (raiz.Has("FacturasEmitidas")) {
                const auto lista = raiz.FacturasEmitidas();
                items = lista.Count();
                for (int i = 0; i < items; ++i)
                    resultado << lista.Items(i);
            }
            if (raiz.Has("ResultadoConsulta")) {
                const auto r = raiz.ResultadoConsulta();
                // The authority's own refusal: no items, which must not read as "none held".
                if (r.Has("Error"))
                    MsgError = Error(r.Error().Descripcion());
                // An answer without pagination counts as the last page.
                if (r.Has("Paginacion"))
                    mas = r.Paginacion().ExistenMasRegistros();
                else
                    mas = QStringLiteral("N");
            } else {
                mas = QStringLiteral("N");
            }
        } catch (const xmlbind::EXMLBindingError&) {
            MsgError = Error(tributario::RespuestaAjena(QStringLiteral("Kontsulta"), respuesta.StatusCode,
                                                        respuesta.Content));
            return resultado;
        }
        // A page without items or pagination ends the query whatever it says of more pages.
        if (mas == QLatin1String("N") || items == 0 || !MsgError.isEmpty())
            return resultado;
        // Bounds the loop against a service that keeps announcing more pages. With a limit of 3,
        // pages 1 to 3 are asked for, and if the third still announces more the list is returned
        // together with the error.
        if (pagina >= MaxPaginasKontsulta) {
            MsgError = Error(QStringLiteral("la consulta no ha terminado tras %1 páginas: la lista "
                                            "está incompleta")
                                 .arg(pagina));
            return resultado;
        }
    }
}

// The state of a duplicate when the authority holds this very record: registered, and for a
// cancellation cancelled as well (else still to be verified).
TMDTicketBAI::TConciliacion TMDTicketBAI::SegunRegistroPropio(bool anulacion, const QString& estado,
                                                             const QString& identificador)
{
    // The braces fill state, reason and query in that order. The query stays empty here because
    // SegunKontsulta puts it in afterwards.
    if (!anulacion)
        return {QStringLiteral("Enviado-Correcto"),
                QStringLiteral("la Hacienda ya tenía registrada esta factura con el identificador ") + identificador,
                {}};
    if (KontsultaAnulada(estado))
        return {QStringLiteral("Anulado-Correcto"),
                QStringLiteral("la Hacienda ya tenía anulada esta factura (identificador %1)").arg(identificador),
                {}};
    return {situaciontbai::DuplicadoPorVerificar,
            QStringLiteral("la Hacienda dice haber recibido la anulación pero la consulta muestra la factura en "
                           "estado \"%1\"").arg(estado),
            {}};
}

// Reads from the database what identifies our own record: date, signature, series, number and tax
// id. Gives nullopt without a database, without the company module, on a failed query or when the
// invoice does not exist; ConciliarDuplicado then leaves the duplicate to be verified.
std::optional<TMDTicketBAI::TRegistroPropio> TMDTicketBAI::RegistroPropio(int n)
{
    const TSqlResult r = m_db ? m_db->Conexion().Execute(
                                    QStringLiteral("SELECT Fecha, FirmaFactura FROM FACTURA WHERE NumeroFactura = ?"), {n})
                              : TSqlResult();
    if (!r.ok || r.rows.isEmpty() || !m_modulo)
        return std::nullopt;
    TRegistroPropio p;
    p.Fecha = r.rows[0][0].toDateTime().date();
    p.Firma = r.rows[0][1].toString();
    // Series and number must be split exactly as PeticionKontsulta does it, since SegunKontsulta
    // compares them as text with what the authority returns.
    const int serie = m_modulo->GetSerie(QString::number(n), QString());
    p.Serie = serie > 0 ? QString::number(serie) : QString();
    p.Numero = registrotbai::NumeroSinSerie(n, serie);
    p.Nif = ValorClave(QStringLiteral("CIF"), m_modulo->GetDatosEmpresaContable(n));
    // Rebuilt from the stored fields rather than read, so it depends on the signature; Misma
    // refuses a record with an empty one before comparing.
    p.Identificador = identificadortbai::Identificador(p.Nif, p.Fecha, p.Firma);
    return p;
}

// Tells whether a record held by the authority is this one, by signature or else by identifier.
// The empty-signature guard matters: two empty texts are equal, so an unsigned invoice would match
// a record that shows no signature. Only the first 100 characters count, so a value cut at that
// length still matches a longer stored one.
bool TMDTicketBAI::TRegistroPropio::Misma(const QString& valorFirma, const QString& identificador) const
{
    return !Firma.isEmpty() && (valorFirma.left(100) == Firma.left(100) || identificador == Identificador);
}

TMDTicketBAI::TConciliacion TMDTicketBAI::OtroRegistro(bool anulacion, const TRegistroPropio& propio,
                                                       const QString& identificadorOtro)
{
    // The three values go into a single arg call, which replaces them in one pass; a percent sign
    // inside one cannot disturb the others.
    return {anulacion ? QStringLiteral("Anulado-Incorrecto") : QStringLiteral("Enviado-Incorrecto"),
            QStringLiteral("la Hacienda tiene registrada otra factura con la serie \"%1\" y el número "
                           "\"%2\" (identificador %3): revise la numeración antes de corregirla")
                .arg(propio.Serie, propio.Numero, identificadorOtro),
            {}};
}

// An empty error means that the query worked but no item matched. Otherwise the 7 characters of
// "Error: " are cut so the reason reads on as one sentence: "Error: timeout" adds just "timeout".
QString TMDTicketBAI::MotivoSinVerificar(const QString& error)
{
    return error.isEmpty() ? QStringLiteral("la Hacienda dice tener ya el registro pero la consulta no devuelve "
                                            "la factura")
                           : QStringLiteral("la Hacienda dice tener ya el registro y no se ha podido consultar: ") +
                                 error.mid(error.startsWith(QLatin1String("Error: ")) ? 7 : 0);
}

// Settles what a "duplicate" answer means for invoice n: it loads our own record, then asks the
// authority by the road the configured tax body uses. It only returns the finding;
// VerificarDuplicado does the logging.
TMDTicketBAI::TConciliacion TMDTicketBAI::ConciliarDuplicado(int n, const QString& accion)
{
    // Any action other than kAccionEnviar is handled as a cancellation.
    const bool anulacion = accion != kAccionEnviar;
    const std::optional<TRegistroPropio> propio = RegistroPropio(n);
    if (!propio)
        return {situaciontbai::DuplicadoPorVerificar,
                QStringLiteral("la Hacienda ya tiene un registro de la factura y no se ha podido leer la factura "
                               "para comprobarlo"),
                {}};
    const TConfiguracionTBAI cfg = Configuracion();
    if (cfg.OrganismoTributario().contains(QLatin1String("Bizkaia")))
        return SegunConsultaLROE(*propio, anulacion, cfg);
    return SegunKontsulta(n, *propio, anulacion);
}

TMDTicketBAI::TConciliacion TMDTicketBAI::SegunKontsulta(int n, const TRegistroPropio& propio, bool anulacion)
{
    // The outcome stays "to be verified" unless an item with our series and number turns up below.
    TConciliacion c{situaciontbai::DuplicadoPorVerificar, {}};
    QString error;
    // The year is that of the invoice's own date, so a duplicate checked in January still finds an
    // invoice of December.
    const int ejercicio = propio.Fecha.year();
    const ResultadoKontsulta items = ConsultarTicketBAI(ejercicio, n, {}, {}, error);
    c.Consulta = PeticionKontsulta(ejercicio, n, {}, {}, 1);
    // The items are searched before the error is considered: a match on a page that did arrive
    // settles the state even if a later page failed.
    for (const TItemKontsulta& item : items) {
        const auto datos = item.DatosFactura();
        if (datos.CabeceraFactura().SerieFactura() != propio.Serie ||
            datos.CabeceraFactura().NumFactura() != propio.Numero)
            continue;
        // The first item with our series and number decides: the same signature or identifier
        // makes it our record, anything else means the number is taken by another invoice.
        TConciliacion r = propio.Misma(datos.SignatureValue(), datos.IdentificadorTBAI())
                              ? SegunRegistroPropio(anulacion, item.SituacionRegistro().Estado(), propio.Identificador)
                              : OtroRegistro(anulacion, propio, datos.IdentificadorTBAI());
        r.Consulta = c.Consulta;
        return r;
    }
    c.Motivo = MotivoSinVerificar(error);
    return c;
}

// Checks a pending duplicate again on request. The result starts with "Error" when the state is
// still open or could not be read or stored, and is "Consultado|" plus the reason once settled.
QString TMDTicketBAI::VerificarDuplicado(int n)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Situacion FROM FACTURA WHERE NumeroFactura = ?"), {n});
    if (!r.ok)
        return Error(r.error);
    // The stored state tells which sending was doubtful. A missing invoice falls to kAccionEnviar
    // and ends as unverified, because RegistroPropio finds no row either.
    const QString accion =
        !r.rows.isEmpty() && r.rows[0][0].toString() == QLatin1String("Anulada") ? kAccionAnular : kAccionEnviar;
    const TConciliacion c = ConciliarDuplicado(n, accion);
    // Still unsettled: returns before Registrar, so neither the state nor the log is touched from
    // here.
    if (c.Situacion == situaciontbai::DuplicadoPorVerificar)
        return Error(QStringLiteral("la factura sigue pendiente de verificar: ") + c.Motivo);
    // The query is the exchange that settled the state: logged with what it found.
    const QString registrado = Registrar(n, accion, c.Consulta.toUtf8(), c.Motivo, c.Situacion);
    return registrado.startsWith(QLatin1String("Error")) ? registrado : QStringLiteral("Consultado|") + c.Motivo;
}
