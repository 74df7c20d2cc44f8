// The answer e-mail of a web-shop basket.
#include "sales/orders/RespuestaPedidoWeb.h"

#include "sales/orders/EnlacesPagoPedido.h"
#include "sales/orders/TMDPedidos.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/EnvioEMail.h"

#include <QFile>
#include <QFileInfo>

namespace
{
// Used three ways: in the messages to the user, as the title of the progress window and as the
// value of $TipoDocumento$ in the mail.
const QString kTipoCesta = QStringLiteral("Pedido Web (Cesta)");

// One ";" fewer at each end of an address list.
QString SinSeparadoresExtremos(QString Lista)
{
    // One separator at most goes from each end: ";a;b;" becomes "a;b", while ";;a" keeps one and
    // becomes ";a". A lone ";" is emptied here, and the check below then finds nothing to remove.
    if (Lista.endsWith(QLatin1Char(';')))
        Lista.chop(1);
    if (Lista.startsWith(QLatin1Char(';')))
        Lista.remove(0, 1);
    return Lista;
}

// Who is addressed, by the basket's origin: "Cliente" for any origin other than the two.
QString QuienCesta(const QString& Origen)
{
    // The result is also part of the template name that Textos looks up, such as "Cesta Agente
    // Aceptada", so a change of these words also changes which EMAILFMT rows are found.
    if (Origen == QLatin1String("Agente") || Origen == QLatin1String("Responsable"))
        return Origen;
    return QStringLiteral("Cliente");
}

// Opens the built-in bodies only; a template with its own body replaces this greeting along with
// the rest.
QString SaludoCesta(const QString& Origen)
{
    return QStringLiteral("Estimado ") + QuienCesta(Origen) + QStringLiteral(":");
}

// The removal of the confirmation's PDF on every way out of the run.
struct TPDFRespuestaCesta
{
    // Set before the listing runs, so a partial file left by a failed listing is removed too.
    QString ruta;
    // Runs when EnviarContestacionPedidoWebPorEMail returns, after the sending call has ended, so
    // the attachment is still on disk while the mail is being sent.
    ~TPDFRespuestaCesta()
    {
        if (!ruta.isEmpty())
            QFile::remove(ruta);
    }
};

// The failure result: the flag is false and the text gives the reason. A sent mail is answered
// with true and no text.
TMDFacturacion::TResultadoEMail NoEnviadaCesta(const QString& Motivo) { return {false, Motivo}; }
} // namespace

TRespuestaPedidoWeb::TRespuestaPedidoWeb(TXOQDatabase* Database, TMDFacturacion& Facturacion)
    : m_db(Database)
    , m_facturacion(Facturacion)
{
}

TSqlConnection& TRespuestaPedidoWeb::Conexion() { return m_db->Conexion(); }

// First column of the first row, trimmed. A failed query and a missing row both give an empty
// text, which callers take as "no value" and answer with a fallback or by leaving the field empty.
QString TRespuestaPedidoWeb::Valor(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]).trimmed() : QString();
}

// Fills c only when the row was read; on false, for a missing basket or a failed query, c keeps
// its defaults and must not be used.
bool TRespuestaPedidoWeb::LeerCesta(int NumeroRegistro, TCesta& c)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Origen, CodigoAgente, CodigoContactoAgente, CodigoCliente, Fecha, "
                       "CodigoResponsableCuenta, CodigoContactoRespCta FROM PEDIWEB WHERE NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!r.ok || r.rows.isEmpty())
        return false;
    // The positions below follow the column order of the SELECT, so a column added in the middle
    // shifts every later index.
    const auto& f = r.rows[0];
    c.Numero = NumeroRegistro;
    c.Origen = TextoValor(f[0]).trimmed();
    c.Agente = f[1].toInt();
    c.ContactoAgente = TextoValor(f[2]);
    c.Cliente = f[3].toInt();
    c.Fecha = f[4].toDateTime();
    c.Responsable = f[5].toInt();
    c.ContactoResponsable = TextoValor(f[6]);
    return true;
}

// Gives the address first and the name second, both empty when there is no such contact. CONTACTO
// holds the contacts of several tables, so the owner is identified by table name plus code, and
// the code is bound as text.
std::pair<QString, QString> TRespuestaPedidoWeb::Contacto(const QString& Tabla, int Codigo,
                                                          const QString& CodigoContacto)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT DirecCorreoElectronico, Nombre FROM CONTACTO "
                       "WHERE NombreTabla = ? AND CodigoTabla = ? AND CodigoContacto = ?"),
        {Tabla, QString::number(Codigo), CodigoContacto});
    if (!r.ok || r.rows.isEmpty())
        return {};
    return {TextoValor(r.rows[0][0]).trimmed(), TextoValor(r.rows[0][1]).trimmed()};
}

TRespuestaPedidoWeb::TDestinos TRespuestaPedidoWeb::Firmante(const QString& Tabla, int Codigo,
                                                             const QString& CodigoContacto)
{
    // Tabla is "AGENTE" or "RESPCTA", never outside input.
    TDestinos d;
    // The name in the master record is only the starting value; the name of the contact chosen in
    // the basket replaces it below when there is one.
    d.Contacto = Valor(QStringLiteral("SELECT Nombre FROM ") + Tabla + QStringLiteral(" WHERE Codigo = ?"), {Codigo});
    const auto [correo, nombre] = Contacto(Tabla, Codigo, CodigoContacto);
    if (!nombre.isEmpty())
        d.Contacto = nombre;
    // Name and address fall back separately: a contact with a name but no address is greeted by
    // that name while the mail goes to the master's address.
    d.Para = !correo.isEmpty() ? correo
                               : Valor(QStringLiteral("SELECT DirecCorreoElectronico FROM ") + Tabla +
                                           QStringLiteral(" WHERE Codigo = ?"),
                                       {Codigo});
    return d;
}

// For a basket entered by an agent, the mail goes to the agent and Empresa names the customer the
// basket is for.
TRespuestaPedidoWeb::TDestinos TRespuestaPedidoWeb::DestinosAgente(const TCesta& c)
{
    TDestinos d = Firmante(QStringLiteral("AGENTE"), c.Agente, c.ContactoAgente);
    d.Empresa = Valor(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {c.Cliente});
    const QString copia = QStringLiteral("CestaWebAgenteCopiaACliente");
    // Both sides must have the instruction set to SI; if either lacks it, Copia stays empty and
    // the customer gets no copy.
    if (EsSI(m_facturacion.GetValorInstruccionAgente(c.Agente, copia)) &&
        EsSI(m_facturacion.GetValorInstruccionCliente(c.Cliente, copia)))
        d.Copia = CorreoPedidosCliente(m_facturacion, Conexion(), c.Cliente);
    return d;
}

// Same scheme as DestinosAgente, one level up: the account manager is written to, Empresa names
// the agent, and the agent gets a copy only when both have the instruction set.
TRespuestaPedidoWeb::TDestinos TRespuestaPedidoWeb::DestinosResponsable(const TCesta& c)
{
    TDestinos d = Firmante(QStringLiteral("RESPCTA"), c.Responsable, c.ContactoResponsable);
    d.Empresa = Valor(QStringLiteral("SELECT Nombre FROM AGENTE WHERE Codigo = ?"), {c.Agente});
    const QString copia = QStringLiteral("CestaWebResponsableCopiaAAgente");
    if (EsSI(m_facturacion.GetValorInstruccionResponsableCuenta(c.Responsable, copia)) &&
        EsSI(m_facturacion.GetValorInstruccionAgente(c.Agente, copia)))
        d.Copia = Valor(QStringLiteral("SELECT DirecCorreoElectronico FROM AGENTE WHERE Codigo = ?"), {c.Agente});
    return d;
}

TRespuestaPedidoWeb::TDestinos TRespuestaPedidoWeb::DestinosCliente(const TCesta& c)
{
    TDestinos d;
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Nombre, PersonaContacto, CodigoAgente FROM CLIENTE WHERE Codigo = ?"), {c.Cliente});
    // Without a customer row, the names stay empty and the agent is 0, yet the address is still
    // looked up by the customer code.
    const bool hay = r.ok && !r.rows.isEmpty();
    d.Empresa = hay ? TextoValor(r.rows[0][0]).trimmed() : QString();
    d.Contacto = hay ? TextoValor(r.rows[0][1]).trimmed() : QString();
    // The agent copied is the one in the customer's record, not the agent code stored in the
    // basket.
    const int agente = hay ? r.rows[0][2].toInt() : 0;
    d.Para = CorreoPedidosCliente(m_facturacion, Conexion(), c.Cliente);
    const QString copia = QStringLiteral("CestaWebClienteCopiaAAgente");
    if (!EsSI(m_facturacion.GetValorInstruccionAgente(agente, copia)) ||
        !EsSI(m_facturacion.GetValorInstruccionCliente(c.Cliente, copia)))
        return d;
    const QString correoAgente =
        Valor(QStringLiteral("SELECT DirecCorreoElectronico FROM AGENTE WHERE Codigo = ?"), {agente});
    // With this further instruction, the copy goes to the agent and all its contacts that have an
    // address, the agent first and then by contact code. An agent "a" with contacts "", "b" and
    // "c" gives "a;b;c". Repeated addresses are kept.
    if (EsSI(m_facturacion.GetValorInstruccionAgente(agente, QStringLiteral("CestaWebClienteCopiaAContactosAgente")))) {
        const TSqlResult contactos = Conexion().Execute(
            QStringLiteral("SELECT DirecCorreoElectronico FROM CONTACTO WHERE NombreTabla = ? AND CodigoTabla = ? "
                           "ORDER BY CodigoContacto"),
            {QStringLiteral("AGENTE"), QString::number(agente)});
        QStringList lista;
        if (!correoAgente.isEmpty())
            lista << correoAgente;
        for (const auto& f : contactos.rows)
            if (!TextoValor(f[0]).trimmed().isEmpty())
                lista << TextoValor(f[0]).trimmed();
        d.Copia = lista.join(QLatin1Char(';'));
        return d;
    }
    // Otherwise there is a single copy: to the contact named in the basket or, if that one has no
    // address, to the agent.
    const QString delContacto = Contacto(QStringLiteral("AGENTE"), agente, c.ContactoAgente).first;
    d.Copia = delContacto.isEmpty() ? correoAgente : delContacto;
    return d;
}

// Any origin other than these two takes the customer's path, in line with QuienCesta.
TRespuestaPedidoWeb::TDestinos TRespuestaPedidoWeb::Destinos(const TCesta& c)
{
    if (c.Origen == QLatin1String("Agente"))
        return DestinosAgente(c);
    if (c.Origen == QLatin1String("Responsable"))
        return DestinosResponsable(c);
    return DestinosCliente(c);
}

// Builds the texts in layers: first the built-in subject and body, then whatever the template
// supplies. The $...$ marks stay in place and are replaced by the caller, so they work in
// templates as well. Any state other than "Aceptado" or "Rechazado" gives empty texts.
TRespuestaPedidoWeb::TTextos TRespuestaPedidoWeb::Textos(const TCesta& c, const QString& Estado,
                                                         const QString& Formato)
{
    TTextos t;
    const bool aceptado = Estado == QLatin1String("Aceptado");
    if (!aceptado && Estado != QLatin1String("Rechazado"))
        return t;
    // Both the data module and its company-name function may be absent; the signature or company
    // name is then left empty.
    const QString firma = ModuloDatos ? ModuloDatos->GetFirmaAsuntoEMailPorDefecto() : QString();
    const QString empresa =
        ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva ? ModuloDatos->ProveedorNombreEmpresaActiva() : QString();
    t.Asunto = (aceptado ? QStringLiteral("Confirmación") : QStringLiteral("Rechazo")) +
               QStringLiteral(" de su $TipoDocumento$ N.$NumeroDocumento$ ") + firma;
    const bool conocido = c.Origen == QLatin1String("Cliente") || c.Origen == QLatin1String("Agente") ||
                          c.Origen == QLatin1String("Responsable");
    // An unknown origin gets the subject alone: no body, and no template is looked up.
    if (!conocido)
        return t;
    const QString cierre = QStringLiteral("Atentamente,") + kCRLF + kCRLF + empresa + kCRLF +
                           QStringLiteral("Departamento Comercial");
    const QString inicio = SaludoCesta(c.Origen) + kCRLF + kCRLF + QStringLiteral("Le comunicamos que su $TipoDocumento$ N.$NumeroDocumento$ ");
    if (aceptado)
        t.Cuerpo = inicio + QStringLiteral("ha sido aceptado. ") + kCRLF + kCRLF +
                   QStringLiteral("Agradeciéndoles su colaboración,") + kCRLF + kCRLF + cierre;
    else if (c.Origen == QLatin1String("Cliente"))
        t.Cuerpo = inicio + QStringLiteral("ha sido rechazado por motivos Comerciales") + kCRLF + kCRLF + cierre;
    else
        t.Cuerpo = inicio +
                   QStringLiteral("ha sido rechazado por no corresponderse con las Condiciones de Venta establecidas "
                                  "para dicho Cliente.") +
                   kCRLF + kCRLF +
                   QStringLiteral("Rogamos proceda a gestionar la oportuna modificación a la mayor brevedad posible.") +
                   kCRLF + kCRLF + cierre;
    // For a customer's rejected basket this gives "Cesta Cliente Rechazada".
    const QString plantilla = QStringLiteral("Cesta ") + QuienCesta(c.Origen) +
                              (aceptado ? QStringLiteral(" Aceptada") : QStringLiteral(" Rechazada"));
    // When several templates match the name, mode and format, the one with the lowest Codigo is
    // used.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Asunto, Cuerpo, PrefijoDocumento FROM EMAILFMT "
                       "WHERE TipoDocumento = ? AND Modo = ? AND Formato = ? ORDER BY Codigo"),
        {plantilla, QStringLiteral("Normal"), Formato});
    if (r.ok && !r.rows.isEmpty()) {
        const auto& f = r.rows[0];
        // Each field is taken separately: a template that has only a body keeps the built-in
        // subject. Prefijo has no built-in value and stays empty unless the template gives one.
        for (auto [i, destino] : {std::pair{0, &t.Asunto}, std::pair{1, &t.Cuerpo}, std::pair{2, &t.Prefijo}})
            if (!TextoValor(f[i]).isEmpty())
                *destino = TextoValor(f[i]);
    }
    return t;
}

bool TRespuestaPedidoWeb::Autorizado()
{
    // When set, this function decides alone. Otherwise the data module decides for the active
    // user, and without a data module access is denied.
    if (m_facturacion.AccesoPrograma)
        return m_facturacion.AccesoPrograma(TMDPedidos::TituloConfirmacion());
    return ModuloDatos && ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TMDPedidos::TituloConfirmacion());
}

bool TRespuestaPedidoWeb::Enviar(const QString& Configuracion, const QString& Lista, const TTextos& t,
                                 const QString& Adjunto, QString& Error)
{
    // When the data module supplies its own sender, that one handles the mail and its result is
    // returned as it is; TEnvioEMail is used only without it.
    if (ModuloDatos && ModuloDatos->EnviarEMailPreparado)
        return ModuloDatos->EnviarEMailPreparado(Configuracion, Lista, t.Asunto, t.Cuerpo, Adjunto, Error, {}, {});
    TEnvioEMail envio;
    envio.NombreRemitente = [] {
        return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("RazonSocial")) : QString();
    };
    // An exception from the sender becomes a false result with its text in Error, so the caller
    // reports it like any other failure.
    try {
        return envio.EnviarEMail(Configuracion, Lista, t.Asunto, t.Cuerpo, Adjunto, Error);
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

// Reads the basket, settles the recipients, asking the user where needed, builds the texts and
// sends them. An accepted basket that has an order also carries the order confirmation as a PDF.
TMDFacturacion::TResultadoEMail TRespuestaPedidoWeb::EnviarContestacionPedidoWebPorEMail(int NumeroRegistro,
                                                                                        const QString& Estado)
{
    TCesta c;
    if (!LeerCesta(NumeroRegistro, c))
        return NoEnviadaCesta(QStringLiteral("No existe el ") + kTipoCesta + QStringLiteral(" N.") +
                              QString::number(NumeroRegistro));
    const QString noSeEnvia = QStringLiteral("No se enviará confirmación/rechazo del ") + kTipoCesta +
                              QStringLiteral(" N.") + QString::number(NumeroRegistro) +
                              QStringLiteral(" por correo electrónico.");
    const TDestinos d = Destinos(c);
    QString lista = d.Para;
    // With a copy but no main recipient, the list would hold the copy alone, so the recipient is
    // asked for first. Leaving it blank cancels the whole mail, copy included.
    if (!d.Copia.isEmpty()) {
        QString para = d.Para;
        if (para.isEmpty()) {
            MensajePeticion(QStringLiteral("Introduzca la dirección de Correo Electrónico del ") + QuienCesta(c.Origen) +
                                QStringLiteral(":"),
                            para);
            if (para.trimmed().isEmpty()) {
                MensajeInformacion(noSeEnvia);
                return NoEnviadaCesta(noSeEnvia);
            }
        }
        lista = para.trimmed() + QLatin1Char(';') + d.Copia;
    }
    lista = SinSeparadoresExtremos(lista);
    const QString cfg = ConfiguracionCorreo ? ConfiguracionCorreo()
                        : ModuloDatos       ? ModuloDatos->GetCfgCorreoElectronico(CodigoUsuarioActivo)
                                            : QString();
    // An empty list is asked for only under this mail configuration; under others the run goes on
    // with no recipient in the list.
    if (lista.isEmpty() && cfg.contains(QLatin1String("ClienteSMTP=Indy"))) {
        MensajePeticion(QStringLiteral("Introduzca la dirección de Correo Electrónico:"), lista);
        if (lista.trimmed().isEmpty()) {
            MensajeInformacion(noSeEnvia);
            return NoEnviadaCesta(noSeEnvia);
        }
    }
    // From here on the user waits for the sending: the progress window shows each step and
    // closes on every way out.
    TProgresoDatos progreso(kTipoCesta, QStringLiteral("Enviando correo electrónico..."));
    // Decides two things: which template format is looked up and whether the values put into the
    // body are escaped.
    const bool html = cfg.contains(QLatin1String("ClienteSMTP=Outlook"));
    TTextos t = Textos(c, Estado, html ? QStringLiteral("HTML") : QStringLiteral("Texto"));
    // Names come from the shop and the masters: in an HTML body they stay text.
    const auto texto = [html](const QString& v) { return html ? v.toHtmlEscaped() : v; };
    // Runs after the template is applied, so marks in either source are replaced.
    // $NumeroDocumento$ is the basket's number, not that of the order made from it. The subject
    // takes the values unescaped because it is not HTML.
    for (const auto& [marca, valor] :
         {std::pair{QStringLiteral("$NumeroDocumento$"), QString::number(NumeroRegistro)},
          std::pair{QStringLiteral("$FechaDocumento$"), c.Fecha.date().toString(QStringLiteral("dd/MM/yyyy"))},
          std::pair{QStringLiteral("$TipoDocumento$"), kTipoCesta},
          std::pair{QStringLiteral("$PersonaContacto$"), d.Contacto},
          std::pair{QStringLiteral("$EmpresaCliente$"), d.Empresa}}) {
        t.Asunto.replace(marca, valor);
        t.Cuerpo.replace(marca, texto(valor));
    }

    QString error;
    QString pedido;
    // Only an accepted basket is checked for an order. A rejected one, or one with no order found,
    // is answered by a mail without attachment.
    if (Estado == QLatin1String("Aceptado"))
        pedido = Valor(QStringLiteral("SELECT NumeroRegistro FROM PEDIDO WHERE NumeroRegistroWeb = ?"), {NumeroRegistro});
    if (pedido.isEmpty()) {
        if (!Enviar(cfg, lista, t, {}, error))
            return NoEnviadaCesta(error.isEmpty() ? QStringLiteral("No se ha enviado el correo electrónico") : error);
        return {true, {}};
    }
    progreso.Texto(QStringLiteral("Generando fichero pdf..."));
    // Once an order is found, the mail goes out only with its PDF: each failure from here to the
    // sending returns without having sent anything.
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return NoEnviadaCesta(QStringLiteral("No se puede crear la carpeta temporal privada"));
    // The attachment's name is the one the customer sees: the prefix and the order number.
    TPDFRespuestaCesta pdf{carpeta + QLatin1Char('/') + t.Prefijo + QLatin1Char('_') + pedido + QStringLiteral(".pdf")};
    progreso.Texto(QStringLiteral("Imprimiendo Pedido en formato PDF..."));
    // The right needed is the one for the order confirmation program, since its listing is what
    // gets attached; a mail without attachment does not ask for it.
    if (!Autorizado())
        return NoEnviadaCesta(QStringLiteral("No tiene acceso al programa ") + TMDPedidos::TituloConfirmacion());
    if (!TMDPedidos::ListadoConfirmacionPDF())
        return NoEnviadaCesta(QStringLiteral("El listado de confirmación de pedidos no está disponible"));
    // A true result is not enough: the file must also have content. QFileInfo gives size 0 for a
    // file that does not exist, so a listing that wrote nothing is caught here too.
    if (!TMDPedidos::ListadoConfirmacionPDF()(pedido.toInt(), c.Cliente, {}, {}, {}, pdf.ruta, error) ||
        QFileInfo(pdf.ruta).size() <= 0)
        return NoEnviadaCesta(QStringLiteral("No se ha generado el PDF del Pedido N.") + pedido +
                              (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    progreso.Texto(QStringLiteral("Enviando correo electrónico..."));
    if (!Enviar(cfg, lista, t, pdf.ruta, error))
        return NoEnviadaCesta(error.isEmpty() ? QStringLiteral("No se ha enviado el correo electrónico") : error);
    return {true, {}};
}
