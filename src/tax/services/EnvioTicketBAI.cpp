// Sending of the TicketBAI records: to Araba and Gipuzkoa the stored signed record itself, to
// Bizkaia inside an LROE submission (EnvioLROE.cpp).

#include "core/data/components/TXOQDatabase.h"
#include "tax/services/TextoError.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcTicketBAI.h"
#include "tax/services/EnvioBatuz.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace
{


using tributario::Error;

QString NombreCopiaEnvio(int n)
{
    return QStringLiteral("TBAI_%1.xml").arg(n);
}

} // namespace

// Best effort: without a private temporary folder, or when the file does not open, nothing is
// written and the caller is not told, so the copy never changes the outcome of a sending. The name
// depends only on the invoice, so a later copy of the same invoice replaces the earlier one.
void TMDTicketBAI::GuardarCopiaDiagnostico(const QString& Nombre, const QByteArray& Registro)
{
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return;
    QFile f(QDir(carpeta).filePath(Nombre));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Registro);
}

// Created on the first request and kept in m_batuz, which owns it; callers get a reference and
// must not delete it.
TMDEnvioBatuz& TMDTicketBAI::EnvioBatuz()
{
    if (!m_batuz)
        m_batuz = std::make_unique<TMDEnvioBatuz>();
    return *m_batuz;
}

// Works on the text, before any parsing. With the prefix "ns2", the first removal turns
// xmlns:ns2="urn:x" into the default declaration xmlns="urn:x", and the second turns <ns2:Salida>
// into <Salida>. Both run over the whole answer, content included. When no prefix can be made out,
// the text comes back untouched.
QString TMDTicketBAI::RetirarPrefijoRespuesta(const QString& Respuesta)
{
    const qsizetype desde = Respuesta.indexOf(QLatin1String("xmlns:"));
    if (desde < 0)
        return Respuesta;
    const qsizetype hasta = Respuesta.indexOf(QLatin1String("=\"urn:"), desde + 6);
    if (hasta < 0)
        return Respuesta;
    const QString prefijo = Respuesta.mid(desde + 6, hasta - desde - 6);
    // Only a plain prefix name: anything else means the first declaration was another one.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    if (!nombre.match(prefijo).hasMatch())
        return Respuesta;
    QString r = Respuesta;
    r.remove(QLatin1Char(':') + prefijo);
    r.remove(prefijo + QLatin1Char(':'));
    return r;
}

// The actions that have to respect the order of the chain. Cancelling and verifying are not among
// them, so EnviarTicketBAI does not hold those back for an earlier invoice.
bool TMDTicketBAI::EsAccionRegistro(const QString& Accion)
{
    return Accion == kAccionEnviar || Accion == kAccionModificarAlta;
}

// Picks the route by action, stored state and tax authority. A failure comes back as text starting
// with "Error". An empty result does not prove that anything was sent: demo mode, a missing
// database and an unknown invoice number give it too.
QString TMDTicketBAI::EnviarTicketBAI(int NumeroFactura, const QString& Accion)
{
    if (TConfiguracionTBAI::EsModoDemo() || !m_db)
        return {};
    const TSqlResult existe = m_db->Conexion().Execute(
        QStringLiteral("SELECT SituacionTBAI, Situacion FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!existe.ok)
        return Error(existe.error);
    if (existe.rows.isEmpty())
        return {};
    // A null state reads as empty text, so an invoice never sent goes through the same comparisons
    // as the others.
    const QString situacionTBAI = existe.rows[0][0].toString();
    const TConfiguracionTBAI cfg = Configuracion();
    const bool bizkaia = cfg.OrganismoTributario().contains(QLatin1String("Bizkaia"));
    // A record the authority says it holds is never posted again: it is asked what it holds.
    const bool verificar = Accion == kAccionVerificar || situacionTBAI == situaciontbai::DuplicadoPorVerificar;
    if (!verificar && EsAccionRegistro(Accion)) {
        const QString espera = EsperaEnCadena(NumeroFactura);
        if (!espera.isEmpty())
            return Error(QStringLiteral("la factura %1 no se envía todavía: %2").arg(NumeroFactura).arg(espera));
    }
    const QString clave = Accion == kAccionEnviar ? QStringLiteral("URLAlta") : QStringLiteral("URLAnulacion");
    const QString url = cfg.GetParametroTBAI(clave, false);
    // Stands before the choice of authority, so a duplicate still to be verified reaches none of
    // the sending routes below, whatever action was asked for.
    if (verificar)
        return VerificarDuplicado(NumeroFactura);
    if (bizkaia)
        return EnviarLROE(NumeroFactura, Accion, url, cfg);
    // A registration the authority refused was not registered: the correction service takes
    // it again (a remedy of a rejected record), with the chain data of the record as signed.
    if (Accion == kAccionModificarAlta)
        return EnviarZUZENDU(NumeroFactura, existe.rows[0][1].toString(), situacionTBAI);
    return EnviarAraba(NumeroFactura, Accion, url);
}

// Walks the links to the previous invoice backwards and returns the unregistered ones oldest
// first: with 13 -> 12 -> 11 -> 10 and only 10 registered, asking for 13 gives {11, 12}. A
// negative MaxPasos sets no limit, and Hasta ends the walk before the invoice it accepts. The
// error text must come in empty, since text already in it ends the walk at the first link. After a
// failure the list may be partial, so look at the error first.
QList<int> TMDTicketBAI::AnterioresSinRegistrar(int NumeroFactura, QString& error,
                                                const std::function<bool(int)>& Hasta, int MaxPasos)
{
    QList<int> anteriores;
    if (!m_db)
        return anteriores;
    TSqlConnection& c = m_db->Conexion();
    // Starts with the invoice itself, so a link pointing to its own number also ends the walk.
    QList<int> vistas{NumeroFactura};
    int actual = NumeroFactura;
    QString empresaActual;
    for (int paso = 0; MaxPasos < 0 || paso < MaxPasos; ++paso) {
        // The company text goes right before the table name, so it has to bring its own separator.
        // It is empty on the first step, which reads the connection's own FACTURA table; later
        // steps read the table where the previous link was found.
        const TSqlResult a = c.Execute(QStringLiteral("SELECT NumeroFacturaAnterior FROM ") + empresaActual +
                                           QStringLiteral("FACTURA WHERE NumeroFactura = ?"),
                                       {actual});
        if (!a.ok) {
            error = a.error;
            return anteriores;
        }
        const int p = a.rows.isEmpty() ? 0 : a.rows[0][0].toInt();
        // A link back to an invoice already walked would loop: the chain ends there.
        if (p == 0 || vistas.contains(p) || (Hasta && Hasta(p)))
            return anteriores;
        // No company for the linked invoice ends the chain without an error; a failed lookup ends
        // it with one.
        const std::optional<QString> empresa = EmpresaConFactura(p, error);
        if (!error.isEmpty() || !empresa)
            return anteriores;
        const TSqlResult s = c.Execute(QStringLiteral("SELECT SituacionTBAI FROM ") + *empresa +
                                           QStringLiteral("FACTURA WHERE NumeroFactura = ?"),
                                       {p});
        if (!s.ok) {
            error = s.error;
            return anteriores;
        }
        // The authority accepted the later records of a registered one only in order: nothing
        // before it can be missing.
        if (!s.rows.isEmpty() && situaciontbai::Registrada(s.rows[0][0].toString()))
            return anteriores;
        // A linked invoice whose state is empty, or whose row is not found, gets here as well and
        // counts as not registered.
        anteriores.prepend(p);
        vistas << p;
        actual = p;
        empresaActual = *empresa;
    }
    return anteriores;
}

// Gives the reason to wait, or empty text when the invoice may go. One step back is enough,
// because a registered predecessor vouches for all those before it. A chain that cannot be read is
// also a reason to wait: sending blind could break the order.
QString TMDTicketBAI::EsperaEnCadena(int NumeroFactura)
{
    QString error;
    const QList<int> anteriores = AnterioresSinRegistrar(NumeroFactura, error, {}, 1);
    if (!error.isEmpty())
        return QStringLiteral("no se ha podido leer su cadena: ") + error;
    if (anteriores.isEmpty())
        return {};
    const int p = anteriores.first();
    // Read for the wording only, as the decision to wait is already taken. A failed read or an
    // empty state is shown as "sin enviar".
    const TSqlResult s = m_db->Conexion().Execute(
        QStringLiteral("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = ?"), {p});
    const QString estado = s.ok && !s.rows.isEmpty() ? s.rows[0][0].toString() : QString();
    return QStringLiteral("la factura anterior %1 de su cadena no está registrada en la Hacienda (%2); "
                          "se enviará después de ella")
        .arg(p)
        .arg(estado.isEmpty() ? QStringLiteral("sin enviar") : estado);
}

// The HuellaCertificadoOrganismo hook wins over the module's certificate when it is set. With
// neither, the client is asked for with an empty thumbprint.
THTTPClient TMDTicketBAI::ClienteServicio()
{
    const QString huella = HuellaCertificadoOrganismo
                               ? HuellaCertificadoOrganismo()
                               : (m_modulo ? m_modulo->GetHuellaDigitalCertificadoOrganismoTributario()
                                           : QString());
    return ClienteOrganismoTributario(huella, CAServidor, TiempoEsperaConexionMs,
                                      TiempoEsperaRespuestaMs);
}

QString TMDTicketBAI::EnviarAraba(int n, const QString& accion, const QString& url)
{
    // Correcting a registered invoice is a Zuzendu correction; posting the registration record
    // to the cancellation address would cancel it instead.
    if (accion != kAccionEnviar && accion != kAccionAnular)
        return Error(QStringLiteral("la acción \"%1\" no se envía a TicketBAI: la corrección de "
                                    "una factura ya enviada se hace con Zuzendu")
                         .arg(accion));
    const QByteArray registro =
        RegistroGuardado(n, accion == kAccionAnular ? QStringLiteral("TBAIAnulada") : QStringLiteral("TBAI"));
    // Without a stored record there is nothing to post: the result is empty and no log row is
    // written. This comes before the address check, so a missing address is reported only when
    // there is something to send.
    if (registro.isEmpty())
        return {};
    if (url.isEmpty())
        return Error(QStringLiteral("la configuración de TicketBAI no tiene la dirección del servicio"));

    THTTPClient cliente = ClienteServicio();
    cliente.ContentType = QByteArrayLiteral("application/xml;charset=UTF-8");
    cliente.Accept = QByteArrayLiteral("*/*");
    THTTPResponse respuesta;
    // The retries sit inside the transported call, so a single call to Transportar covers all the
    // attempts, and each one posts the same bytes.
    try {
        Paso("enviar");
        // The stored bytes as they are: re-serialising would break the signature.
        respuesta = Transportar([&] { return Reintentos.Ejecutar([&] { return cliente.Post(url, registro); }); });
    } catch (const ENetHTTPClientException& e) {
        // No answer arrived, so neither the state nor the log is touched; the diagnostic copy and
        // the returned text are what remains of the attempt.
        GuardarCopiaDiagnostico(NombreCopiaEnvio(n), registro);
        return Error(e.Message());
    }
    Paso("respuesta");
    // This text, with the prefix already removed, is the one parsed below and the one handed to
    // the log.
    const QString texto = RetirarPrefijoRespuesta(respuesta.ContentAsString());
    // The exchange is logged with an empty state, which leaves the invoice's own state alone. If
    // the logging itself fails, its error is returned instead of the one about the empty answer.
    if (texto.trimmed().isEmpty()) {
        const QString r = Registrar(n, accion, registro, texto, QString());
        return r.startsWith(QLatin1String("Error")) ? r
                                                    : Error(QStringLiteral("el servicio no ha devuelto "
                                                                           "respuesta (HTTP %1)")
                                                                .arg(respuesta.StatusCode));
    }
    QString resultado, situacion;
    try {
        const xmlbind::DocumentPtr doc = xmlbind::ParseXml(texto.toUtf8());
        const auto salida = ticketBaiResponse::GetTicketBaiResponse(doc).Salida();
        // Codes are collected apart from the messages because SituacionEnvio decides on the bare
        // codes, while the user reads code and description together.
        QStringList mensajes, codigos;
        const auto resultados = salida.ResultadosValidacion();
        for (int i = 0; i < resultados.Count(); ++i) {
            const auto r = resultados.Items(i);
            codigos << r.Codigo();
            mensajes << r.Codigo() + QStringLiteral(": ") + r.Descripcion();
        }
        // The result is the description, a bar, then the messages: description X with codes 7 and
        // 9 gives "X|7: a, 9: b". Without messages there is no bar.
        resultado = salida.Descripcion();
        if (!mensajes.isEmpty())
            resultado += QLatin1Char('|') + mensajes.join(QStringLiteral(", "));
        situacion = situaciontbai::SituacionEnvio(accion, salida.Estado(), codigos);
        if (situacion == situaciontbai::DuplicadoPorVerificar) {
            // The authority holds a record under this number (often ours, whose answer was
            // lost): what it holds decides the state, never a blind resend.
            const TConciliacion c = ConciliarDuplicado(n, accion);
            // Replaces the state before Registrar runs, so what is stored is the outcome of the
            // reconciliation. The reason joins the message list, and the bar is added only if no
            // message has already brought it.
            situacion = c.Situacion;
            resultado += (mensajes.isEmpty() ? QStringLiteral("|") : QStringLiteral(", ")) + c.Motivo;
        }
    } catch (const xmlbind::EXMLBindingError&) {
        // Kept in the log as received; the invoice stays as it was, to be sent again.
        const QString r = Registrar(n, accion, registro, texto, QString());
        return r.startsWith(QLatin1String("Error"))
                   ? r
                   : Error(tributario::RespuestaAjena(QStringLiteral("TicketBAI"), respuesta.StatusCode,
                                                      respuesta.Content));
    }
    // Done before the database write, so the copy of a refused record exists even if that write
    // fails.
    if (situacion.endsWith(QLatin1String("-Incorrecto")))
        GuardarCopiaDiagnostico(NombreCopiaEnvio(n), registro);
    const QString r = Registrar(n, accion, registro, texto, situacion);
    // A failed write hides the authority's answer: the caller gets the database error although the
    // service did reply.
    return r.startsWith(QLatin1String("Error")) ? r : resultado;
}

// State, log row and link of one answer, together; "Error: ..." with nothing written.
QString TMDTicketBAI::Registrar(int n, const QString& accion, const QByteArray& registro,
                                const QString& respuesta, const QString& situacion)
{
    situaciontbai::TEntradaLog e;
    // Any action other than sending is logged as a cancellation; EnviarAraba has already turned
    // away the rest.
    e.Tipo = accion == kAccionEnviar ? QStringLiteral("Enviado") : QStringLiteral("Anulado");
    e.XMLEnvio = QString::fromUtf8(registro);
    e.XMLRespuesta = respuesta;
    e.Procedencia = QStringLiteral("TicketBAI");
    e.Documentos = QString::number(n);
    // An empty state means log only. The "registrado" step is announced just when the write
    // succeeded.
    const QString r = situaciontbai::RegistrarIntercambio(m_db, n, e, situacion);
    if (!r.startsWith(QLatin1String("Error")))
        Paso("registrado");
    return r;
}

// Sends nothing itself: it leaves a command for the queue instance to run. The parameters travel
// as name=value lines, for instance "NumeroFactura=57" and "Accion=Enviar" separated by CR LF. The
// instance comes from the hook if set, otherwise from the PARAFACT row with the highest
// IdRegistro; if that read fails or finds no row, it stays empty.
void TMDTicketBAI::EnviarTicketBAI_Async(int NumeroFactura, const QString& Accion)
{
    if (TConfiguracionTBAI::EsModoDemo() || !m_modulo)
        return;
    QString instancia;
    if (IdInstanciaQMAsync) {
        instancia = IdInstanciaQMAsync();
    } else if (m_db) {
        const TSqlResult r = m_db->Conexion().Execute(
            QStringLiteral("SELECT IdInstanciaQMAsync FROM PARAFACT ORDER BY IdRegistro DESC"));
        if (r.ok && !r.rows.isEmpty())
            instancia = r.rows[0][0].toString();
    }
    m_modulo->InsertarComando(QStringLiteral("Funcion"), QStringLiteral("MDFacturacion.EnviarTicketBAI"),
                              QStringLiteral("NumeroFactura=") + QString::number(NumeroFactura) +
                                  QStringLiteral("\r\nAccion=") + Accion,
                              QStringLiteral("MDFacturacion.EnviarTicketBAI_Async"), QString(),
                              QString(), instancia);
}

// In demo mode the answer is true and FechaExpiracion is left as the caller passed it, so the date
// means nothing there. Mensaje is cleared first: text in it afterwards belongs to this call.
bool TMDTicketBAI::EsCertificadoValido(const QString& Huella, QDateTime& FechaExpiracion,
                                       QString& Mensaje)
{
    Mensaje.clear();
    if (TConfiguracionTBAI::EsModoDemo())
        return true;
    TbcTicketBAI helper;
    QString error;
    if (!helper.EsCertificadoTBAIValido(Huella, FechaExpiracion, error)) {
        Mensaje = error;
        return false;
    }
    return true;
}

// Empty text means no objection, which includes the cases where nothing was checked (demo mode, no
// thumbprint). CACliente, when not empty, takes precedence over the configured parameter.
QString TMDTicketBAI::ComprobarCertificadoCliente()
{
    if (TConfiguracionTBAI::EsModoDemo())
        return {};
    const QString huella = HuellaCertificadoOrganismo
                               ? HuellaCertificadoOrganismo()
                               : (m_modulo ? m_modulo->GetHuellaDigitalCertificadoOrganismoTributario()
                                           : QString());
    // A thumbprint not configured is the company settings' check to tell (it knows where).
    if (huella.trimmed().isEmpty())
        return {};
    const TConfiguracionTBAI cfg = Configuracion();
    const QString ca =
        !CACliente.isEmpty() ? CACliente : cfg.GetParametroTBAI(QStringLiteral("CACertificadoCliente"), true);
    QString motivo;
    return TbcTicketBAI::ComprobarCertificadoCliente(huella, ca, motivo) ? QString() : Error(motivo);
}

// One function shared by all instances, empty until someone assigns to the returned reference.
std::function<bool(TMDTicketBAI&)>& TMDTicketBAI::AvisoPendientes()
{
    static std::function<bool(TMDTicketBAI&)> aviso;
    return aviso;
}

// When the notice function is set, its answer is final and the invoices are not queried.
bool TMDTicketBAI::CheckFacturasTBAIPendientes()
{
    if (AvisoPendientes())
        return AvisoPendientes()(*this);
    return !FacturasTBAIPendientes().isEmpty();
}

// Takes signed invoices, self-billed ones aside, that were never sent, were refused, await a
// duplicate check, or were cancelled here while their state still says "Enviado-". The explicit IS
// NULL tests are needed because in SQL a comparison with NULL is not true: without them, invoices
// with no Origen or no state would drop out.
QList<int> TMDTicketBAI::FacturasTBAIPendientes()
{
    QList<int> lista;
    if (Parametro(QStringLiteral("TieneTicketBAI")) != QLatin1String("SI") || !m_db)
        return lista;
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral(
        "SELECT NumeroFactura FROM FACTURA WHERE FirmaFactura IS NOT NULL AND FirmaFactura <> '' "
        "AND (Origen IS NULL OR Origen <> 'Autofactura') "
        "AND (SituacionTBAI IN ('Pendiente', 'Enviado-Incorrecto', 'Anulado-Incorrecto', ?) "
        "OR (SituacionTBAI LIKE '%Enviado-%' AND Situacion = 'Anulada') "
        "OR SituacionTBAI IS NULL OR SituacionTBAI = '') ORDER BY NumeroFactura"),
        {situaciontbai::DuplicadoPorVerificar});
    for (const QVariantList& fila : r.rows)
        lista << fila[0].toInt();
    return lista;
}
