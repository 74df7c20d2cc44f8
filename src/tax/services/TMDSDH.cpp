// The SDH hub client: configuration, the client and its certificate, the step logs, and the
// sale-record actions (send, validate, correct, query, cancel). The DuZU documents are in
// EnvioDuZU.cpp.

#include "tax/services/TMDSDH.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/TbcUtilidades.h"
#include "platform/net/HTTPClient.h"
#include "tax/services/ComposicionSDH.h"
#include "tax/services/InformeRespuestaTBAI.h"
#include "tax/services/TMDCFactura.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/services/TextoError.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

namespace
{

// Actions are compared as exact, case-sensitive text, both in the branches of EnviarSDH and
// against kRecursos. Changing a spelling here without the table leaves that action pointing at the
// bare hub address.
const QString kValidar = QStringLiteral("Validar");
const QString kSubsanar = QStringLiteral("Subsanar");
const QString kConMsg = QStringLiteral("ConsultarConMsg");
const QString kSinMsg = QStringLiteral("ConsultarSinMsg");

// Resource of each action, appended to the hub's address as written.
struct TRecurso {
    // Must equal the Accion text a caller gives, letter for letter.
    const char* Accion;
    const char* Ruta;
};
// The two query actions share a resource, since they differ in whether the report is shown and not
// in what is asked. Subsanar has no row because its resource depends on what the hub holds;
// EnviarSDH picks it. Paths carry no leading slash, so the configured address has to end in one:
// "host/api" would give "host/apiinvoicing/newsales".
const TRecurso kRecursos[] = {{"Enviar", "invoicing/newsales"},
                              {"Validar", "invoicing/checknewsales"},
                              {"ConsultarConMsg", "invoicing/querysales"},
                              {"ConsultarSinMsg", "invoicing/querysales"},
                              {"Anular", "invoicing/deletesales"}};


// The text goes in as markup, unescaped. Anything that comes from the hub or from an error must
// pass through Esc first, or a "<" in it would break the report.
QString LineaRoja(const QString& texto)
{
    return QStringLiteral("<hr><font color=\"red\"> ---> ") + texto + QStringLiteral(" </font><hr>");
}

QString Esc(const QString& t)
{
    return t.toHtmlEscaped();
}

// The formats used here have no colons or spaces, so the result can be part of a file name or a
// link name: 14:05:09 under "hhmmss" gives "140509".
QString MarcaTiempo(const QDateTime& t, const char* formato)
{
    return t.toString(QString::fromLatin1(formato));
}

} // namespace

// The state of one EnviarSDH call, passed by reference from step to step. The steps read the
// request data from it and leave in it the new situation, the report lines and the result, so
// nothing of one invoice stays in the object for the next.
struct TMDSDH::TLlamada {
    // Differs from Numero only in a provisional validation: the invoice row is read under
    // Argumento, while the log, the fiscal record and the stored objects go under Numero.
    int Argumento = 0; // the number the caller gave
    int Numero = 0;    // the working number
    QString Accion, Modalidad;
    bool Provisional = false;
    QString ArchivoLOG;
    // Starts as the stored SituacionSDH, or "Enviado-Pendiente" when that is empty. The action
    // replaces it and ActualizarSituacion writes it back.
    QString Situacion;
    // HTML lines, the title first. They are joined as they stand by Mostrar, so each must already
    // be escaped.
    QStringList Informe;
    // Set once a problem line is added. It decides whether the request and the answer are stored
    // with the invoice and whether a report is shown at the end.
    bool Marca = false;
    QString Resultado;
    QString URL;
    QString Serie;
    // The body exactly as sent, kept so that GuardarIntercambio can store it after the answer is
    // known.
    QByteArray Peticion;
    QString N() const { return QString::number(Numero); }
    // Adds a problem line and raises Marca with it. Lines that must not trigger the storing of the
    // exchange, such as the title, go to Informe directly.
    void Linea(const QString& l)
    {
        Informe << l;
        Marca = true;
    }
};

// Without a database or module of its own the object takes those of the session, and either may
// still be null. The invoice module is built from the resolved members, so m_db and m_modulo have
// to be declared before m_cfactura in the class: members are initialised in declaration order.
TMDSDH::TMDSDH(QObject* Owner, TXOQDatabase* Database, TModuloDatos* Modulo)
    : QObject(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_modulo(Modulo ? Modulo : ModuloDatos)
    , m_cfactura(std::make_unique<TMDCFactura>(nullptr, m_db, m_modulo))
{
    setObjectName(QStringLiteral("MDSDH"));
    // Named once for the life of the object, so the certificate steps of all its connections add
    // to one file. The step logs of the invoices get a name for each call instead.
    m_nombreLOGCert = QStringLiteral("LOGCert_") + MarcaTiempo(QDateTime::currentDateTime(), "yyyy-MM-dd_hhmmss") +
                      QStringLiteral(".LOG");
    // Clearing CarpetaLOG turns off file logging altogether, whatever the switches say.
    CarpetaLOG = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/LOG");
}

// Defined here, where TMDCFactura is a complete type, as the deletion done by std::unique_ptr
// requires.
TMDSDH::~TMDSDH() = default;

// ---- Settings ----

QString TMDSDH::Parametro(const QString& Nombre) const
{
    // A hook that is set wins even when it answers an empty text; the module is asked only when
    // there is no hook.
    if (ParametroGeneral)
        return ParametroGeneral(Nombre);
    return m_modulo ? m_modulo->ParamGeneralTexto(Nombre) : QString();
}

// The column name is pasted into the statement, so it must be a literal of the program. The row
// with the highest IdRegistro counts. A failed query, a missing row and an empty memo all give an
// empty text, which callers treat as a setting that is not there.
QString TMDSDH::Memo(const char* Columna) const
{
    if (!m_db)
        return {};
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT ") + QLatin1String(Columna) +
                                                  QStringLiteral(" FROM PARAFACT ORDER BY IdRegistro DESC"));
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

namespace
{
// SoloSeccion: a memo without the section has no value.
QString ValorSeccion(const QString& memo, const QString& seccion, const QString& clave, bool SoloSeccion = false)
{
    // The section is the text after its own line up to the next "["; without such a line the
    // whole memo is searched.
    const QString cabecera = QLatin1Char('[') + seccion + QStringLiteral("]\r\n");
    // The header is matched together with its CR LF, so "[SDH]" ended by a bare LF or by the end
    // of the memo does not count as a section. With "[SDH]\r\nURL=abc\r\n[DuZU]\r\nURL=xyz",
    // section SDH starts at 0, its text starts at 7, is cut before "[DuZU]", and the key "url"
    // gives "abc".
    const qsizetype i = memo.indexOf(cabecera, 0, Qt::CaseInsensitive);
    QString texto = memo;
    if (i < 0 && SoloSeccion)
        return {};
    if (i >= 0) {
        texto = memo.mid(i + cabecera.size());
        // The cut is at the next "[" wherever it stands, not just at the start of a line, so the
        // values of a section cannot hold that character.
        const qsizetype fin = texto.indexOf(QLatin1Char('['));
        if (fin >= 0)
            texto.truncate(fin);
    }
    for (const QString& linea : texto.split(QStringLiteral("\r\n"))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // The first line with the key wins, even if its value is empty. Just the first "="
        // separates, so "Clave=a=b" gives "a=b"; a line that begins with "=" has no key and is
        // skipped.
        if (igual > 0 && linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
            return linea.mid(igual + 1).trimmed();
    }
    return {};
}
} // namespace

// The memo is read again on each call, so a changed setting counts from the next request on, at
// the cost of one query for each key when no hook is set.
QString TMDSDH::GetParametroSDH(const QString& Clave) const
{
    const QString memo = CfgOrganismoTributario ? CfgOrganismoTributario() : Memo("CfgOrganismoTributario");
    return ValorSeccion(memo, QStringLiteral("SDH"), Clave);
}

QString TMDSDH::GetParametroDuZU(const QString& Clave) const
{
    const QString memo = CfgTransporte ? CfgTransporte() : Memo("CfgTransporte");
    return ValorSeccion(memo, QStringLiteral("DuZU"), Clave);
}

// Has to run before the first log line of a call: EscribirLOG compares these two members with "SI"
// and drops the line otherwise.
void TMDSDH::LeerInterruptores()
{
    // The general parameters when the company has them, else the keys of the sections.
    m_logSDH = Parametro(QStringLiteral("TieneLOGSDH"));
    // Asks for the section strictly, unlike GetParametroSDH. In a memo without "[SDH]" the looser
    // search would go through the whole text and could switch this log on from a LOGSDH line that
    // belongs to something else.
    if (m_logSDH.isEmpty())
        m_logSDH = ValorSeccion(CfgOrganismoTributario ? CfgOrganismoTributario() : Memo("CfgOrganismoTributario"),
                                QStringLiteral("SDH"), QStringLiteral("LOGSDH"), true);
    m_logDuZU = Parametro(QStringLiteral("TieneLOGDuZU"));
    if (m_logDuZU.isEmpty())
        m_logDuZU = GetParametroDuZU(QStringLiteral("LOGDuZU"));
}

QString TMDSDH::HuellaOrganismo() const
{
    if (HuellaCertificadoOrganismo)
        return HuellaCertificadoOrganismo();
    return m_modulo ? m_modulo->GetHuellaDigitalCertificadoOrganismoTributario() : QString();
}

QString TMDSDH::HuellaTransporte() const
{
    if (HuellaCertificadoTransporte)
        return HuellaCertificadoTransporte();
    return m_modulo ? m_modulo->GetHuellaDigitalCertificadoTransporte() : QString();
}

// Depends on m_modoServicio, so the mode must be set before a connection is opened or an error
// text is built. Every mode other than "DuZU" takes the tax-authority certificate.
QString TMDSDH::Huella() const
{
    return m_modoServicio == QLatin1String("DuZU") ? HuellaTransporte() : HuellaOrganismo();
}

// Joins the raw answer, the fingerprint of the certificate in use and the defect found, so that a
// rejected answer can be traced to a wrong certificate. The result is plain text and needs Esc
// before it goes into a report.
QString TMDSDH::TextoRespuestaDefectuosa(const QByteArray& Cuerpo, const QString& Defecto) const
{
    return QString::fromUtf8(Cuerpo) + QStringLiteral(" - Huella de Firma: ") + Huella() + QStringLiteral(" (") + Defecto +
           QLatin1Char(')');
}

bool TMDSDH::EsSerieFacturaEncadenada(const QString& FuncionSerie)
{
    return TMDTicketBAI::EsSerieFacturaEncadenada(FuncionSerie);
}

// One message serves both an expired certificate and an unusable one, because the utility answers
// both with the same true. FechaExpiracion is handed on for the utility to fill; Msg is cleared
// first, so it is empty on success.
bool TMDSDH::EsCertificadoValido(const QString& HuellaDigital, QDateTime& FechaExpiracion, QString& Msg)
{
    Msg.clear();
    TbcUtilidades utilidades;
    if (utilidades.EsCertificadoExpirado(HuellaDigital, FechaExpiracion)) {
        Msg = QStringLiteral("Certificado Expirado o No Válido");
        return false;
    }
    return true;
}

// ---- Logs ----

void TMDSDH::EscribirLOG(const QString& Texto, const QString& NombreArchivo, const QString& Interruptor) const
{
    // The switch must be exactly "SI"; "si" or "1" leaves the log off. From here on any failure to
    // create the folder or open the file just drops the line, so a logging problem does not stop a
    // sending.
    if (Interruptor != QLatin1String("SI") || CarpetaLOG.isEmpty())
        return;
    // The logs are the user's own: a folder only the user can read.
    if (!QDir().mkpath(CarpetaLOG))
        return;
    // Repeated on each write, so a folder that already existed gets the same permissions as a new
    // one.
    QFile::setPermissions(CarpetaLOG, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile f(QDir(CarpetaLOG).filePath(NombreArchivo));
    // The file is opened for each line and closed when the function returns, so the steps already
    // written remain if the program ends in the middle of an exchange.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    const QDateTime ahora = QDateTime::currentDateTime();
    const QLocale l;
    f.write((QStringLiteral("(") + l.toString(ahora.date(), QLocale::ShortFormat) + QLatin1Char('-') +
             l.toString(ahora.time(), QLocale::LongFormat) + QStringLiteral(") - ") + Texto + QLatin1Char('\n'))
                .toUtf8());
}

// Texto is joined straight to the action name, which is why the step texts begin with a space:
// "Enviar" and " INICIO" give "Acción: Enviar INICIO".
void TMDSDH::EscribirLOGSDH(TLlamada& c, const QString& Paso, const QString& Texto) const
{
    EscribirLOG(Paso + QStringLiteral(". Envío de Factura N. ") + c.N() + QStringLiteral(" a SDH, Acción: ") +
                    c.Accion + Texto,
                c.ArchivoLOG, m_logSDH);
}

// The handshake callback does not know which invoice it serves, so the number comes from a member
// that EnviarSDH sets and resets. It is 0 outside a sale-record call.
void TMDSDH::EscribirLOGCert(const QString& Texto) const
{
    EscribirLOG(Texto + QStringLiteral(" - N.Factura: ") + QString::number(m_numeroFacturaLOGCert),
                m_nombreLOGCert, m_logSDH);
}

// ---- Messages and reports ----

void TMDSDH::Notificar(const QString& Texto) const
{
    if (Aviso)
        Aviso(Texto);
    else
        MensajeAviso(Texto);
}

// The hook comes first, then the HTML viewer. With neither, the report is dropped without an
// error, and the caller still has the text that the action returns.
void TMDSDH::Mostrar(const QString& Titulo, const QStringList& Informe) const
{
    const QString html = QStringLiteral("<font face=\"Segoe UI\" size=\"") + QString::number(EscalarTamanoDatos(2)) +
                         QStringLiteral("\">") + Informe.join(QStringLiteral("\r\n")) + QStringLiteral("</font>");
    if (MostrarInforme)
        MostrarInforme(Titulo, html);
    else if (VisorDetalleHTML())
        VisorDetalleHTML()(Titulo, html, QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}

QString TMDSDH::HtmlMsgEnviarSDH(const QString& TextoMsg, bool PuntoVenta, int TamTexto, int TamTitulo)
{
    return informerespuestatbai::Html(TextoMsg, PuntoVenta, TamTexto, TamTitulo, QStringLiteral("SDH"));
}

// Shares the formatter and the "SDH" label with the sale records, but passes false for the
// point-of-sale option, so it has no such parameter.
QString TMDSDH::HtmlMsgEnviarDuZU(const QString& TextoMsg, int TamTexto, int TamTitulo)
{
    return informerespuestatbai::Html(TextoMsg, false, TamTexto, TamTitulo, QStringLiteral("SDH"));
}

void TMDSDH::MostrarMsgEnviarSDH(const QString& TextoMsg)
{
    // A hook that is not set counts as an ordinary window and not as a point of sale.
    const QString html = HtmlMsgEnviarSDH(TextoMsg, EsVentanaPuntoVenta && EsVentanaPuntoVenta(),
                                          EscalarTamanoDatos(12), EscalarTamanoDatos(13));
    // An empty report means there is nothing to tell, so no window is opened.
    if (html.isEmpty())
        return;
    const TEsperaDatos flecha(TEsperaDatos::Flecha);
    if (MostrarInforme)
        MostrarInforme(QStringLiteral("Informe de Respuesta"), html);
    else if (VisorDetalleHTML())
        VisorDetalleHTML()(QStringLiteral("Informe de Respuesta"), html,
                           QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}

void TMDSDH::MostrarMsgEnviarDuZU(const QString& TextoMsg)
{
    const QString html = HtmlMsgEnviarDuZU(TextoMsg, EscalarTamanoDatos(12), EscalarTamanoDatos(13));
    if (html.isEmpty())
        return;
    const TEsperaDatos flecha(TEsperaDatos::Flecha);
    if (MostrarInforme)
        MostrarInforme(QStringLiteral("Informe de Respuesta"), html);
    else if (VisorDetalleHTML())
        VisorDetalleHTML()(QStringLiteral("Informe de Respuesta"), html,
                           QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}

// ---- The client ----

THTTPClient TMDSDH::Cliente(const QList<QPair<QByteArray, QByteArray>>& Cabeceras)
{
    // Each request gets a new client, so headers and limits come from the current settings. The
    // certificate callback captures this object, so the client must not outlive it; the callers
    // here keep it as a local variable.
    THTTPClient cliente;
    cliente.CAFile = CAServidor;
    cliente.ConnectionTimeout = TiempoEsperaConexionMs;
    cliente.ResponseTimeout = TiempoEsperaRespuestaMs;
    cliente.Accept = QByteArrayLiteral("*/*");
    cliente.ContentType = QByteArrayLiteral("application/json");
    cliente.CustomHeaders = Cabeceras;
    // The certificate of the mode, chosen from the store's list.
    cliente.OnNeedClientCertificate = [this](THTTPClient*, const TCertificateList& lista, int& indice) {
        const auto linea = [this](const QString& t) { EscribirLOGCert(t); };
        const QString inicio = QStringLiteral("Proceso de Firma RESTClientSDHNeedClientCertificate");
        try {
            linea(QStringLiteral("C01. ") + inicio + QStringLiteral(" INICIO"));
            // Read when the server asks for a certificate, not when the client is built, so the
            // mode in force at that moment decides.
            const QString huella = Huella();
            int i = -1;
            if (m_modulo) {
                i = m_modulo->GetIndiceCertificadoDigital(lista, huella);
            } else {
                // Without a module the first certificate with the same fingerprint is taken. Only
                // the configured fingerprint is normalised here; the list's thumbprints are
                // compared as they come. An empty fingerprint matches nothing, so a missing
                // setting ends in the error below and not in some arbitrary certificate.
                const QString h = TAlmacenCertificados::NormalizarHuella(huella);
                for (int k = 0; k < lista.size() && i < 0; ++k)
                    if (!h.isEmpty() && lista[k].Thumbprint == h)
                        i = k;
            }
            linea(QStringLiteral("C02. ") + inicio + QStringLiteral(", Indice: ") + QString::number(i));
            // Stops the connection instead of returning with indice unset, which would let the
            // handshake go on without the configured certificate.
            if (i < 0) {
                linea(QStringLiteral("C03. ") + inicio +
                      QStringLiteral(", Error al configurar el certificado digital, Indice: ") + QString::number(i));
                throw std::runtime_error("Error al configurar el certificado digital.");
            }
            indice = i;
            linea(QStringLiteral("C04. ") + inicio + QStringLiteral(" FIN"));
        } catch (const std::exception& e) {
            const QString m = QString::fromUtf8(e.what());
            linea(QStringLiteral("C05. ") + inicio + QStringLiteral(", Exception Error: ") + m);
            // Every failure leaves as ENetHTTPClientException, because that is the type the
            // actions catch around Ejecutar. A std::runtime_error passed on as it is would skip
            // those handlers and leave EnviarSDH as an exception instead of an "Error:" text.
            throw ENetHTTPClientException(QStringLiteral("Error al configurar el certificado digital. ") + m);
        }
    };
    return cliente;
}

THTTPResponse TMDSDH::Ejecutar(THTTPClient& cliente, const QByteArray& Metodo, const QString& URL,
                               const QByteArray& Cuerpo, bool Repetible)
{
    // The lambda sends the same method, address and bytes on each attempt, so Repetible should be
    // true only for a request that may reach the hub more than once.
    const auto una = [&] { return cliente.Execute(Metodo, URL, Cuerpo); };
    THTTPResponse r = Repetible ? Reintentos.Ejecutar(una) : una();
    // An HTTP error status is logged and the answer is returned like any other. The callers judge
    // the body with composicionsdh::DefectoRespuesta, so the hub's own error text still reaches
    // the report.
    if (r.StatusCode >= 400)
        EscribirLOGCert(QStringLiteral("C08. Proceso de Firma RESTClientSDHHTTPProtocolError"));
    return r;
}

// ---- Sale records ----

QString TMDSDH::EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad)
{
    TLlamada c;
    c.Argumento = NumeroFactura;
    c.Accion = Accion;
    c.Modalidad = Modalidad;
    // Set before anything else because Huella picks the certificate by it, both in the handshake
    // and in the error texts.
    m_modoServicio = QStringLiteral("Verifactu");
    LeerInterruptores();
    // Resets the invoice number of the certificate log on every way out, early returns and
    // exceptions included; otherwise later certificate lines would carry this invoice's number.
    struct TFin {
        TMDSDH* m;
        ~TFin() { m->m_numeroFacturaLOGCert = 0; }
    } fin{this};
    if (!m_db)
        return QStringLiteral("Error: No hay conexión con la base de datos de la empresa.");

    const QString modalidadFacturacion = ModalidadFacturacion ? ModalidadFacturacion()
                                                              : [this] {
                                                                    const TSqlResult r = m_db->Conexion().Execute(
                                                                        QStringLiteral("SELECT ModalidadFacturacion FROM PARAFACT "
                                                                                       "ORDER BY IdRegistro DESC"));
                                                                    return r.ok && !r.rows.isEmpty()
                                                                               ? r.rows[0][0].toString()
                                                                               : QString();
                                                                }();
    // A provisional invoice is handled only when validating by hand in a company that bills
    // provisionally. With a setting that contains "Provisional", "Validar" and an empty Modalidad
    // read FACTURA2, while "Validar" with "Automatica" reads FACTURA, as does any other action.
    c.Provisional = modalidadFacturacion.contains(QLatin1String("Provisional")) && Accion == kValidar &&
                    Modalidad != QLatin1String("Automatica") && Modalidad != QLatin1String("FacturacionProvisional");
    // The series comes from the number the caller gave, before a provisional one is replaced, and
    // is 0 without a module.
    const int serie = m_modulo ? m_modulo->GetSerie(QString::number(NumeroFactura), kFuncionSerieFacturas) : 0;
    c.Serie = QString::number(serie);
    c.Numero = NumeroFactura;
    if (c.Provisional) {
        if (!SiguienteFacturaDisponible)
            return QStringLiteral("Error: No se puede calcular el número de la factura provisional.");
        // The provisional invoice is validated under the number it would get. If the caller gives
        // 15 and the hook answers 240031, the row is read with 15 and the record, the log and the
        // stored object carry 240031.
        c.Numero = SiguienteFacturaDisponible(serie);
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    // Named after the working number, so it can be built only once that number is settled.
    c.ArchivoLOG = QStringLiteral("NFact_") + c.N() + QLatin1Char('_') + MarcaTiempo(ahora, "yyyy-MM-dd_hhmmss") +
                   QStringLiteral(".LOG");
    EscribirLOGSDH(c, QStringLiteral("01"), QStringLiteral(" INICIO"));
    m_numeroFacturaLOGCert = c.Numero;

    EscribirLOGSDH(c, QStringLiteral("02"), QStringLiteral(" Leyendo situación SDH..."));
    // Looked up by the working number, which for a provisional invoice may not exist in FACTURA
    // yet. That is why the existence check further down lets Validar through.
    const TSqlResult s = m_db->Conexion().Execute(
        QStringLiteral("SELECT SituacionSDH FROM FACTURA WHERE NumeroFactura = ?"), {c.Numero});
    if (!s.ok)
        return QStringLiteral("Error: ") + s.error;
    c.Situacion = s.rows.isEmpty() ? QString() : s.rows[0][0].toString();
    // An invoice without a stored situation starts as pending, so the recalculations after the
    // answer always have a previous state to work from.
    if (c.Situacion.isEmpty())
        c.Situacion = QStringLiteral("Enviado-Pendiente");
    EscribirLOGSDH(c, QStringLiteral("03"), QStringLiteral(" Situación SDH leída (") + c.Situacion + QStringLiteral(")..."));
    c.Informe << QStringLiteral("<center><b><font color=\"blue\">INFORME DE RESPUESTA DE SDH</font></b></center>");

    if (Accion != kValidar && s.rows.isEmpty()) {
        EscribirLOGSDH(c, QStringLiteral("03.1"), QStringLiteral(" Factura NO existe."));
        const QString t = QStringLiteral("La Factura N. ") + c.N() + QStringLiteral(" (Acción: ") + Accion +
                          QStringLiteral(") NO existe.");
        Notificar(t);
        tributario::AnadirError(c.Resultado, t);
        return c.Resultado;
    }
    const QString url = GetParametroSDH(QStringLiteral("URL"));
    // Checked before any address is built, since the resources are appended to this text and would
    // otherwise be relative paths.
    if (url.isEmpty()) {
        EscribirLOGSDH(c, QStringLiteral("03.2"), QStringLiteral(" URL en blanco."));
        Notificar(QStringLiteral("Se debe completar el parámetro URL"));
        tributario::AnadirError(c.Resultado, QStringLiteral("Se debe completar el parámetro URL."));
        return c.Resultado;
    }
    EscribirLOGSDH(c, QStringLiteral("04"), QStringLiteral(" Configurando URL (") + url + QStringLiteral(")..."));
    c.URL = url;
    // Subsanar matches no row and keeps the bare address until its own branch below completes it.
    for (const TRecurso& r : kRecursos)
        if (Accion == QLatin1String(r.Accion))
            c.URL = url + QLatin1String(r.Ruta);

    // Stays empty when Accion matches none of the branches: nothing is sent and the caller gets an
    // empty text.
    QString r;
    if (Accion == kAccionEnviar || Accion == kValidar || Accion == kSubsanar) {
        // A stored "Enviado-Incorrecto" settles the resource without asking. In any other
        // situation the hub is queried first, because the local state does not tell whether it
        // holds the record: "ConDatos" leads to correctmodifysales, any other state to
        // correctnewsales.
        if (Accion == kSubsanar) {
            // A record the hub holds is corrected as a modification, any other as a new one.
            if (c.Situacion == QLatin1String("Enviado-Incorrecto")) {
                c.URL = url + QStringLiteral("invoicing/correctnewsales");
            } else {
                THTTPClient cliente = Cliente(CabecerasSDH());
                THTTPResponse q;
                try {
                    q = Ejecutar(cliente, "POST", url + QStringLiteral("invoicing/querysales"),
                                 composicionsdh::ListaFacturas(c.Serie, c.N()), true);
                } catch (const ENetHTTPClientException& e) {
                    return FallaEjecucion(c, e.Message(), nullptr);
                }
                const QString defecto = composicionsdh::DefectoRespuesta(q.Content, QStringLiteral("Consulta"));
                // Without a readable answer the choice between the two corrections cannot be made,
                // so nothing is sent and the stored situation stays as it was.
                if (!defecto.isEmpty())
                    return QStringLiteral("Error: (Consulta previa a la subsanación) - ") + defecto;
                c.URL = url + (composicionsdh::LeerEstadoCabeceraConsultaSDH(q.Content) == QLatin1String("ConDatos")
                                   ? QStringLiteral("invoicing/correctmodifysales")
                                   : QStringLiteral("invoicing/correctnewsales"));
            }
        }
        EscribirLOGSDH(c, QStringLiteral("05"), QStringLiteral(" SetSDHRestClientParameters(URL) URL: ") + c.URL);
        r = AccionesEnvio(c);
    } else if (Accion == kConMsg || Accion == kSinMsg) {
        EscribirLOGSDH(c, QStringLiteral("05"), QStringLiteral(" SetSDHRestClientParameters(URL) URL: ") + c.URL);
        r = AccionConsulta(c);
    } else if (Accion == kAccionAnular) {
        EscribirLOGSDH(c, QStringLiteral("05"), QStringLiteral(" SetSDHRestClientParameters(URL) URL: ") + c.URL);
        r = AccionAnulacion(c);
    }
    EscribirLOGSDH(c, QStringLiteral("80"), QStringLiteral(" FIN"));
    return r;
}

// Both values are read from the configuration for each client. A missing one travels as an empty
// header and is not caught here.
QList<QPair<QByteArray, QByteArray>> TMDSDH::CabecerasSDH() const
{
    return {{"CompanyId", GetParametroSDH(QStringLiteral("CompanyId")).toUtf8()},
            {"InstallationId", GetParametroSDH(QStringLiteral("InstallationId")).toUtf8()}};
}

// For requests that ended without a usable answer. It logs, shows the report and returns the
// error, but writes nothing to the database: the callers here return right after it, so
// SituacionSDH keeps its value and the action can be repeated. r may be null, and then the text
// holds just the fingerprint.
QString TMDSDH::FallaEjecucion(TLlamada& c, const QString& Mensaje, const THTTPResponse* r)
{
    const QString t = (r ? r->ContentAsString() : QString()) + QStringLiteral(" - Huella de Firma: ") + Huella();
    EscribirLOGSDH(c, QStringLiteral("32"), QStringLiteral(" RESTRequestSDH.Execute Exception Error: ") + Mensaje);
    EscribirLOGSDH(c, QStringLiteral("33"), QStringLiteral(" RESTRequestSDH.Execute Exception: ") + t);
    c.Linea(LineaRoja(QStringLiteral("Error en el envío a SDH (N.Factura: ") + c.N() +
                      QStringLiteral(") RESTRequestSDH.Execute Exception: ") + Esc(t)));
    Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
    return QStringLiteral("Error: (RESTRequestSDH.Execute) - ") + Mensaje;
}

namespace
{
// An answer the hub sent that cannot be believed: the report line and the result.
QString RespuestaErronea(QStringList& informe, const QString& n, const QString& texto)
{
    // Goes straight into the report without raising Marca, because the callers return at once and
    // store no exchange. The report gets the escaped text, while the returned result keeps it
    // plain.
    informe << LineaRoja(QStringLiteral("Error en el envío a SDH (N.Factura: ") + n + QStringLiteral("): ") +
                         Esc(texto));
    return QStringLiteral("Error: ") + texto;
}
} // namespace

QString TMDSDH::AccionesEnvio(TLlamada& c)
{
    // FACTURA2 keeps its own number in NumeroFactura, just as FACTURA does, so one statement reads
    // either table. It is the delivery-note lines that name the two through different columns, and
    // campo is for them.
    const QString tabla = c.Provisional ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA");
    const QString campo = c.Provisional ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura");
    TFilaDatos fila(m_db->Conexion().Execute(
        QStringLiteral("SELECT T.*, CLIENTE.ClaveIdPaisResidencia FROM ") + tabla +
            QStringLiteral(" T LEFT JOIN CLIENTE ON T.CodigoCliente = CLIENTE.Codigo WHERE T.NumeroFactura = ?"),
        {c.Argumento}));
    if (fila.Vacia())
        return QStringLiteral("Error: QryFactura vacío.");
    // DISTINCT makes the test a count. Lines with "Servicios" and "Servicios" give one row and
    // count as services; "Servicios" with any other function, or with none set, gives two rows and
    // does not. No lines or a failed query also mean an invoice of goods.
    const TSqlResult funciones = m_db->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT ARTICULO.TipoFuncionContable FROM LALBARAN JOIN ARTICULO ON "
                       "LALBARAN.CodigoArticulo = ARTICULO.Codigo WHERE LALBARAN.") +
            campo + QStringLiteral(" = ?"),
        {fila.Entero(QStringLiteral("NumeroFactura"))});
    const bool servicios = funciones.ok && funciones.rows.size() == 1 &&
                           funciones.rows[0][0].toString() == QLatin1String("Servicios");

    // Everything that can raise while the record is composed lies inside this try. A failure there
    // is reported and returned before a connection is opened, so the hub receives nothing.
    QByteArray peticion;
    try {
        EscribirLOGSDH(c, QStringLiteral("06"), QStringLiteral(" Calculando Factura Fiscal..."));
        // The row is read with its own statement and not by LeerFactura, so the FilaDeFactura
        // argument is left at false and the module does not rely on it for the charges.
        const auto modelo = m_cfactura->GetFacturaFiscal(fila, servicios, c.Numero);
        if (!modelo)
            throw std::runtime_error("QryFactura vacío.");
        EscribirLOGSDH(c, QStringLiteral("07"), QStringLiteral(" N.Factura Fiscal: ") + modelo->Cabecera.NumFactura +
                                                    QStringLiteral("..."));
        composicionsdh::TDatosRegistro d;
        d.Serie = c.Serie;
        d.Numero = c.N();
        d.NumeroSinSerieEnRegistro = c.Provisional;
        d.EsFacturaServicios = servicios;
        // Asks whether the column is there first, because reading an absent one raises
        // std::runtime_error.
        d.ClaveIdPaisResidencia = fila.Tiene(QStringLiteral("ClaveIdPaisResidencia"))
                                      ? fila.Texto(QStringLiteral("ClaveIdPaisResidencia")).trimmed()
                                      : QString();
        // The hub's record takes the ISO code. When the country has none, or its row cannot be
        // read, the program's own code is sent instead.
        const QString pais = fila.Texto(QStringLiteral("CodigoPais"));
        const TSqlResult iso =
            m_db->Conexion().Execute(QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"), {pais});
        d.PaisISO = iso.ok && !iso.rows.isEmpty() && !iso.rows[0][0].toString().isEmpty() ? iso.rows[0][0].toString()
                                                                                          : pais;
        EscribirLOGSDH(c, QStringLiteral("08"), QStringLiteral(" Inicio de Cálculo del Fichero Canónico..."));
        // The composer knows nothing of the logs; it reports its steps through this callback, and
        // they land in the invoice's file between steps 08 and 28.
        peticion = composicionsdh::RegistroVenta(*modelo, d, [&](const QString& paso, const QString& texto) {
            EscribirLOGSDH(c, paso, texto);
        });
    } catch (const std::exception& e) {
        const QString m = QString::fromUtf8(e.what());
        EscribirLOGSDH(c, QStringLiteral("28"), QStringLiteral(" (Composición del Fichero Canónico) Exception Error: ") + m);
        const QString t = QStringLiteral("Error: (Composición del fichero canónico) - ") + m;
        Notificar(t);
        return t;
    }
    // Kept before sending, so the body is at hand if the answer reports problems.
    c.Peticion = peticion;
    EscribirLOGSDH(c, QStringLiteral("29"), QStringLiteral(" RESTRequestSDH.ClearBody"));
    EscribirLOGSDH(c, QStringLiteral("30"), QStringLiteral(" RESTRequestSDH.AddBody(DatosSDHCanonico.ToString, ctAPPLICATION_JSON)"));
    EscribirLOGSDH(c, QStringLiteral("31"), QStringLiteral(" RESTRequestSDH.Execute"));
    THTTPClient cliente = Cliente(CabecerasSDH());
    THTTPResponse respuesta;
    try {
        respuesta = Ejecutar(cliente, "POST", c.URL, peticion, true);
    } catch (const ENetHTTPClientException& e) {
        return FallaEjecucion(c, e.Message(), nullptr);
    }
    return EscribirRespuestaEnvio(c, respuesta.Content);
}

// Turns the answer into stored data. A defective answer is reported and changes nothing. Otherwise
// the record, the QR link, the previous invoice number, the situation and, if there were problems,
// the exchange itself are written in one transaction, so a failure in one of them leaves none
// behind.
QString TMDSDH::EscribirRespuestaEnvio(TLlamada& c, const QByteArray& respuesta)
{
    EscribirLOGSDH(c, QStringLiteral("34"), QStringLiteral(" Leyendo RespuestaSDH..."));
    const QString defecto = composicionsdh::DefectoRespuesta(respuesta, QStringLiteral("Envio"));
    if (!defecto.isEmpty()) {
        const QString t = TextoRespuestaDefectuosa(respuesta, defecto);
        EscribirLOGSDH(c, QStringLiteral("35"), QStringLiteral(" RespuestaSDH errónea: ") + t);
        const QString r = RespuestaErronea(c.Informe, c.N(), t);
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
        Notificar(r);
        return r;
    }
    const QString clave = c.N();
    QString erroresLocales; // problems of this side: they keep the result an error
    QString error;
    // Opened only after the answer has arrived and been accepted, so no transaction waits on the
    // network. Each way out below has to call Fallar or Confirmar.
    TTransaccion t(m_db);
    // Common end of every failed write: report line, failed transaction, window and result. It
    // reads error by reference, so that variable must be filled before the call; its text is then
    // added after " - ".
    const auto fallo = [&](const QString& linea, const QString& texto) {
        c.Linea(LineaRoja(linea));
        t.Fallar();
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
        return QStringLiteral("Error: ") + texto + (error.isEmpty() ? QString() : QStringLiteral(" - ") + error);
    };
    EscribirLOGSDH(c, QStringLiteral("36"), QStringLiteral(" Leyendo ListaRespuestaSDH..."));
    const auto resultados = composicionsdh::ResultadosEnvio(respuesta);
    for (int i = 0; i < resultados.size(); ++i) {
        const auto& x = resultados[i];
        EscribirLOGSDH(c, QStringLiteral("37"), QStringLiteral(" Insertando XML en BLOBTAB, Iteración del Bucle: ") +
                                                    QString::number(i + 1));
        // Each result replaces the invoice's stored record.
        if (!TMDTicketBAI::GuardarObjetoFactura(m_db, c.Numero, QStringLiteral("SDH"), x.Contenido.toUtf8(),
                                                x.Contenido, error)) {
            EscribirLOGSDH(c, QStringLiteral("38"), QStringLiteral(" Error Insertando XML en BLOBTAB"));
            return fallo(QStringLiteral("Error insertando archivo XML en BLOBTAB (N.Factura: ") + clave + QLatin1Char(')'),
                         QStringLiteral("Insertando archivo XML en BLOBTAB (N.Factura: ") + clave + QLatin1Char(')'));
        }
        EscribirLOGSDH(c, QStringLiteral("38.1"), QStringLiteral(" XML Insertado en BLOBTAB, Iteración del Bucle: ") +
                                                      QString::number(i + 1));
        // A validation registers nothing at the hub, so no QR link is kept for it.
        if (c.Accion != kValidar) {
            EscribirLOGSDH(c, QStringLiteral("39"), QStringLiteral(" Insertando QR en DOCUTRON..."));
            // Reemplazar is false: the link saved by the first sending stays, and a correction
            // that brings another address does not change it.
            if (!GuardarEnlace(QStringLiteral("FACTURA"), clave, QStringLiteral("urlQR"), x.UrlQR,
                               QStringLiteral("Enlace a QR (SDH)"), false, error)) {
                EscribirLOGSDH(c, QStringLiteral("40"), QStringLiteral(" Error insertando QR en DOCUTRON: ") + x.UrlQR);
                return fallo(QStringLiteral("Error insertando enlace a QR en DOCUTRON (N.Factura: ") + clave + QLatin1Char(')'),
                             QStringLiteral("Insertando enlace a QR en DOCUTRON (N.Factura: ") + clave + QLatin1Char(')'));
            }
        }
        // The chain is recorded on the first sending alone; corrections leave
        // NumeroFacturaAnterior as it is.
        if (c.Accion == kAccionEnviar) {
            EscribirLOGSDH(c, QStringLiteral("41"), QStringLiteral(" Calculando Número de Factura Anterior..."));
            bool ok = false;
            // Series and number are joined as text and then read as one number: "24" and "0017"
            // give 240017. If both are empty or the text is not numeric, the conversion fails and
            // the invoice counts as having no predecessor.
            const qint64 anterior = (x.SerieAnterior + x.NumeroAnterior).toLongLong(&ok);
            if (ok && anterior != 0) {
                EscribirLOGSDH(c, QStringLiteral("42"), QStringLiteral(" Actualizando Número de Factura Anterior: ") +
                                                            QString::number(anterior) + QStringLiteral("..."));
                const TSqlResult u = m_db->Conexion().Execute(
                    QStringLiteral("UPDATE FACTURA SET NumeroFacturaAnterior = ? WHERE NumeroFactura = ?"),
                    {anterior, c.Numero});
                if (!u.ok) {
                    error = u.error;
                    return fallo(QStringLiteral("Error actualizando el número de factura anterior (N.Factura: ") + clave +
                                     QLatin1Char(')'),
                                 QStringLiteral("Actualizando el número de factura anterior (N.Factura: ") + clave +
                                     QLatin1Char(')'));
                }
            } else {
                // Having no predecessor is right just for the first invoice of the chain. If some
                // invoice already has a previous number, the chain has begun and this is an error.
                // It is reported without undoing the transaction, because the hub has already
                // answered for the record.
                const TSqlResult n = m_db->Conexion().Execute(
                    QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFacturaAnterior > 0"));
                if (n.ok && !n.rows.isEmpty() && n.rows[0][0].toLongLong() > 0) {
                    EscribirLOGSDH(c, QStringLiteral("43"),
                                   QStringLiteral(" Error de encadenamiento, el número de factura anterior no puede ser 0"));
                    c.Linea(LineaRoja(QStringLiteral("Error de encadenamiento (N.Factura: ") + clave +
                                      QStringLiteral("), el número de factura anterior no puede ser 0")));
                    // Kept apart from c.Resultado, which the recalculation further down may
                    // replace.
                    tributario::AnadirError(erroresLocales, QStringLiteral("Encadenamiento (N.Factura: ") + clave +
                                                    QStringLiteral("), el número de factura anterior no puede ser 0"));
                }
            }
        }
    }
    EscribirLOGSDH(c, QStringLiteral("44"), QStringLiteral(" Tratamiento de Errores si existen..."));
    // The errors the hub lists do not undo anything. They go to the report and to the result, and
    // each raises Marca, so the exchange gets stored. A pair such as "Falta dato" and "12" reads
    // "Falta dato Code: 12".
    const auto mensajes = composicionsdh::MensajesError(respuesta);
    for (int i = 0; i < mensajes.size(); ++i) {
        const QString texto = mensajes[i].first + QStringLiteral(" Code: ") + mensajes[i].second;
        EscribirLOGSDH(c, QStringLiteral("45"), QStringLiteral(" Error") + QString::number(i + 1) + QStringLiteral(": ") + texto);
        c.Linea(LineaRoja(QStringLiteral("Error en el envío a SDH (N.Factura: ") + clave + QStringLiteral("): ") + Esc(texto)));
        tributario::AnadirError(c.Resultado, texto);
    }
    // A validation leaves SituacionSDH untouched, since it is a trial and not a state of the
    // invoice.
    if (c.Accion != kValidar) {
        EscribirLOGSDH(c, QStringLiteral("48"), QStringLiteral(" Recálculo de la Situación SDH..."));
        const auto x = composicionsdh::RecalcularEnvio(respuesta, c.Situacion, Parametro(QStringLiteral("CaracterSeparadorASCII")));
        const QString linea = c.Accion == kSubsanar ? QStringLiteral("Error en subsanación en SDH (N.Factura: ")
                                                    : QStringLiteral("Error en envío a SDH (N.Factura: ");
        for (const QString& p : x.Problemas)
            c.Linea(LineaRoja(linea + clave + QStringLiteral("): ") + Esc(p)));
        for (const auto& [paso, texto] : x.Pasos)
            EscribirLOGSDH(c, paso, texto);
        c.Situacion = x.Situacion;
        // When the recalculation has a result of its own, it replaces the messages gathered above
        // instead of adding to them.
        if (x.Cambiado)
            c.Resultado = x.Resultado;
        EscribirLOGSDH(c, QStringLiteral("53"), QStringLiteral(" Reactualización de la Situación SDH: ") + c.Situacion);
        const QString e = ActualizarSituacion(c);
        if (!e.isEmpty()) {
            error = e;
            return fallo(QStringLiteral("Error actualizando la situación SDH (N.Factura: ") + clave + QLatin1Char(')'),
                         QStringLiteral("Actualizando la situación SDH (N.Factura: ") + clave + QLatin1Char(')'));
        }
    }
    // Comes after that replacement so that a chaining error survives it, and goes in front so that
    // the result begins with it.
    if (!erroresLocales.isEmpty())
        c.Resultado = erroresLocales + (c.Resultado.isEmpty() ? QString() : QStringLiteral(" - ") + c.Resultado);
    if (c.Marca) {
        // Within the same transaction, so the stored exchange and the situation it explains are
        // kept or lost together.
        const QString e = GuardarIntercambio(c, respuesta);
        if (!e.isEmpty()) {
            t.Fallar();
            return e;
        }
    }
    if (!t.Confirmar())
        return QStringLiteral("Error: No se ha podido guardar la respuesta de SDH (N.Factura: ") + clave + QLatin1Char(')');
    // Shown after the commit, so no transaction stays open while the user reads the window.
    if (c.Marca)
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
    return c.Resultado;
}

// Returns an empty text on success and the database error otherwise. An update that finds no row
// is also a success, so callers must have made sure that the invoice exists. It opens no
// transaction of its own.
QString TMDSDH::ActualizarSituacion(TLlamada& c)
{
    const TSqlResult u = m_db->Conexion().Execute(
        QStringLiteral("UPDATE FACTURA SET SituacionSDH = ? WHERE NumeroFactura = ?"), {c.Situacion, c.Numero});
    return u.ok ? QString() : u.error;
}

// Keeps a link under the key of table, record and name. If one exists, it is left alone or, with
// Reemplazar, deleted and inserted again. The steps are separate statements, so callers run it
// inside a transaction and undo that on false; otherwise a failed insert would lose the old link.
// error is filled only on failure.
bool TMDSDH::GuardarEnlace(const QString& Tabla, const QString& Clave, const QString& Nombre,
                           const QString& Ubicacion, const QString& Descripcion, bool Reemplazar, QString& error)
{
    TSqlConnection& con = m_db->Conexion();
    const TSqlResult existe = con.Execute(
        QStringLiteral("SELECT COUNT(*) FROM DOCUTRON WHERE NombreTabla = ? AND ClaveTabla = ? AND Nombre = ?"),
        {Tabla, Clave, Nombre});
    if (!existe.ok) {
        error = existe.error;
        return false;
    }
    const bool hay = !existe.rows.isEmpty() && existe.rows[0][0].toLongLong() > 0;
    if (hay && !Reemplazar)
        return true; // one link of that name: a repeated sending adds none
    if (hay) {
        const TSqlResult d = con.Execute(
            QStringLiteral("DELETE FROM DOCUTRON WHERE NombreTabla = ? AND ClaveTabla = ? AND Nombre = ?"),
            {Tabla, Clave, Nombre});
        if (!d.ok) {
            error = d.error;
            return false;
        }
    }
    // An empty location is stored as NULL. The exchange rows have none, as their content travels
    // in Descripcion.
    const TSqlResult i = con.Execute(
        QStringLiteral("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, Descripcion) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {Tabla, Clave, Nombre, Ubicacion.isEmpty() ? QVariant() : QVariant(Ubicacion), Descripcion});
    if (!i.ok)
        error = i.error;
    return i.ok;
}

// The request and the answer of an exchange that reported problems, kept with the invoice as
// they travelled.
QString TMDSDH::GuardarIntercambio(TLlamada& c, const QByteArray& respuesta)
{
    // One stamp for both rows, so a request and its answer can be paired by name. It goes down to
    // the second, and the rows are written with Reemplazar, so a second exchange of the invoice in
    // the same second takes the place of the first.
    const QString sello = MarcaTiempo(QDateTime::currentDateTime(), "yyyyMMdd_hhmmss");
    QString error;
    if (!GuardarEnlace(QStringLiteral("FACTURA"), c.N(), QStringLiteral("SDHCanonico_") + sello, {},
                       QString::fromUtf8(c.Peticion), true, error)) {
        c.Linea(LineaRoja(QStringLiteral("Error insertando Canónico enviado a SDH en DOCUTRON (N.Factura: ") + c.N() +
                          QLatin1Char(')')));
        return QStringLiteral("Error: Insertando Canónico enviado a SDH en DOCUTRON (N.Factura: ") + c.N() +
               QStringLiteral(") - ") + error;
    }
    if (!GuardarEnlace(QStringLiteral("FACTURA"), c.N(), QStringLiteral("SDHRespuesta_") + sello, {},
                       QString::fromUtf8(respuesta), true, error)) {
        c.Linea(LineaRoja(QStringLiteral("Error insertando Respuesta de SDH en DOCUTRON (N.Factura: ") + c.N() +
                          QLatin1Char(')')));
        return QStringLiteral("Error: Insertando Respuesta de SDH en DOCUTRON (N.Factura: ") + c.N() +
               QStringLiteral(") - ") + error;
    }
    return {};
}

// ---- Query and cancellation ----

QString TMDSDH::AccionConsulta(TLlamada& c)
{
    // The choice affects only the windows for a bad answer and for the final report; the query,
    // the recalculation and what is stored are the same for both actions.
    const bool conMsg = c.Accion == kConMsg;
    EscribirLOGSDH(c, QStringLiteral("57"), QStringLiteral(" Calculando DatosFactura..."));
    c.Peticion = composicionsdh::ListaFacturas(c.Serie, c.N());
    EscribirLOGSDH(c, QStringLiteral("58"), QStringLiteral(" RESTRequestSDH"));
    EscribirLOGSDH(c, QStringLiteral("58.1"),
                   QStringLiteral(" RESTRequestSDH.AddBody(ListaFacturas.ToString, ctAPPLICATION_JSON)"));
    EscribirLOGSDH(c, QStringLiteral("58.2"), QStringLiteral(" RESTRequestSDH.Execute"));
    THTTPClient cliente = Cliente(CabecerasSDH());
    THTTPResponse respuesta;
    try {
        respuesta = Ejecutar(cliente, "POST", c.URL, c.Peticion, true);
    } catch (const ENetHTTPClientException& e) {
        // Called for its log lines and its report; its return value is left aside because the text
        // below names the query as the step that failed.
        FallaEjecucion(c, e.Message(), nullptr);
        return QStringLiteral("Error: (RESTRequestSDH.Execute - Consulta) - ") + e.Message();
    }
    EscribirLOGSDH(c, QStringLiteral("59"), QStringLiteral(" Calculando RespuestaSDH..."));
    const QString defecto = composicionsdh::DefectoRespuesta(respuesta.Content, QStringLiteral("Consulta"));
    if (!defecto.isEmpty()) {
        const QString t = TextoRespuestaDefectuosa(respuesta.Content, defecto);
        EscribirLOGSDH(c, QStringLiteral("60"), QStringLiteral(" Error: ") + t);
        const QString r = RespuestaErronea(c.Informe, c.N(), t);
        if (conMsg)
            Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
        return r;
    }
    EscribirLOGSDH(c, QStringLiteral("61"), QStringLiteral(" Recalculando SituacionSDH..."));
    // Works from the previous situation as well as the answer, so c.Situacion must still hold the
    // stored value here.
    const auto x = composicionsdh::RecalcularConsulta(respuesta.Content, c.Situacion,
                                                      Parametro(QStringLiteral("CaracterSeparadorASCII")));
    for (const auto& [paso, texto] : x.Pasos)
        EscribirLOGSDH(c, paso, texto);
    for (const QString& p : x.Problemas)
        c.Linea(LineaRoja(QStringLiteral("Error en la consulta a SDH (N.Factura: ") + c.N() + QStringLiteral("): ") + Esc(p)));
    // Covers an answer that signals a problem without listing any message. It adds a line of its
    // own, so that Marca is raised and the exchange is stored for study.
    if (x.ProblemaIndeterminado)
        c.Linea(LineaRoja(QStringLiteral("Error Indeterminado en la consulta a SDH (N.Factura: ") + c.N() +
                          QStringLiteral("): sin errorMessages")));
    c.Situacion = x.Situacion;
    if (x.Cambiado)
        c.Resultado = x.Resultado;
    EscribirLOGSDH(c, QStringLiteral("68"), QStringLiteral(" Fin Recálculo SituacionSDH..."));
    // Begins once the hub has answered. The exchange, if there is one to keep, and the new
    // situation are committed together.
    TTransaccion t(m_db);
    if (c.Marca) {
        const QString e = GuardarIntercambio(c, respuesta.Content);
        if (!e.isEmpty()) {
            t.Fallar();
            return e;
        }
    }
    EscribirLOGSDH(c, QStringLiteral("71"), QStringLiteral(" Reactualizando SituacionSDH (") + c.Situacion + QStringLiteral(")..."));
    // Written even if the query changed nothing, so each completed query ends with the stored
    // situation equal to c.Situacion.
    const QString e = ActualizarSituacion(c);
    if (!e.isEmpty()) {
        t.Fallar();
        return QStringLiteral("Error: (Actualizando Situación SDH) ") + e;
    }
    if (!t.Confirmar())
        return QStringLiteral("Error: No se ha podido guardar la situación SDH (N.Factura: ") + c.N() + QLatin1Char(')');
    if (c.Marca && conMsg)
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
    return c.Resultado;
}

QString TMDSDH::AccionAnulacion(TLlamada& c)
{
    EscribirLOGSDH(c, QStringLiteral("73"), QStringLiteral(" Calculando DatosFactura..."));
    c.Peticion = composicionsdh::ObjetoAnulacion(c.Serie, c.N());
    EscribirLOGSDH(c, QStringLiteral("74"), QStringLiteral(" Calculando RESTRequestSDH.ClearBody"));
    EscribirLOGSDH(c, QStringLiteral("74.1"),
                   QStringLiteral(" Calculando RESTRequestSDH.AddBody(DatosFactura.ToString, ctAPPLICATION_JSON)"));
    EscribirLOGSDH(c, QStringLiteral("74.2"), QStringLiteral(" Calculando RESTRequestSDH.Execute"));
    THTTPClient cliente = Cliente(CabecerasSDH());
    THTTPResponse respuesta;
    try {
        respuesta = Ejecutar(cliente, "POST", c.URL, c.Peticion, true);
    } catch (const ENetHTTPClientException& e) {
        FallaEjecucion(c, e.Message(), nullptr);
        return QStringLiteral("Error: (RESTRequestSDH.Execute - Anulación) - ") + e.Message();
    }
    EscribirLOGSDH(c, QStringLiteral("75"), QStringLiteral(" Calculando RespuestaSDH..."));
    const QString defecto = composicionsdh::DefectoRespuesta(respuesta.Content, QStringLiteral("Anulacion"));
    // An unreadable answer does not tell whether the cancellation was received, so the situation
    // is left as stored and the invoice is not marked as cancelled.
    if (!defecto.isEmpty()) {
        const QString t = TextoRespuestaDefectuosa(respuesta.Content, defecto);
        EscribirLOGSDH(c, QStringLiteral("76"), QStringLiteral(" RespuestaSDH con Error: ") + t);
        const QString r = RespuestaErronea(c.Informe, c.N(), t);
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
        return QStringLiteral("Error: (Actualizando Situación SDH) ") + r;
    }
    // An accepted answer leaves the cancellation pending, and a single message in the loop below
    // turns it into "Anulado-Incorrecto". No messages keep "Anulado-Pendiente"; two messages give
    // two report lines and one incorrect state.
    c.Situacion = QStringLiteral("Anulado-Pendiente");
    EscribirLOGSDH(c, QStringLiteral("77"), QStringLiteral(" Tratando errores si existen..."));
    const auto mensajes = composicionsdh::MensajesError(respuesta.Content);
    for (int i = 0; i < mensajes.size(); ++i) {
        const QString texto = mensajes[i].first + QStringLiteral("Code: ") + mensajes[i].second;
        EscribirLOGSDH(c, QStringLiteral("77.1"), QStringLiteral(" Error") + QString::number(i + 1) + QStringLiteral(": ") + texto);
        c.Informe << QStringLiteral("<hr><font color=\"red\"> ---> Error en la anulación en SDH (N.Factura: ") + c.N() +
                         QStringLiteral("): ") + Esc(texto) + QStringLiteral("</font><hr>");
        // Raised by hand because the line above goes straight to Informe with its own markup
        // instead of through Linea. Without it the exchange would not be stored and the report
        // would not be shown.
        c.Marca = true;
        c.Situacion = QStringLiteral("Anulado-Incorrecto");
    }
    // As with the query, this starts after the network part. A failure to store the exchange also
    // keeps the new situation from being written.
    TTransaccion t(m_db);
    if (c.Marca) {
        const QString e = GuardarIntercambio(c, respuesta.Content);
        if (!e.isEmpty()) {
            t.Fallar();
            return e;
        }
    }
    EscribirLOGSDH(c, QStringLiteral("78"), QStringLiteral(" Actualizando SituacionSDH..."));
    const QString e = ActualizarSituacion(c);
    if (!e.isEmpty()) {
        t.Fallar();
        return QStringLiteral("Error: (Actualizando Situación SDH) ") + e;
    }
    if (!t.Confirmar())
        return QStringLiteral("Error: No se ha podido guardar la situación SDH (N.Factura: ") + c.N() + QLatin1Char(')');
    if (c.Marca)
        Mostrar(QStringLiteral("Informe de Respuesta de SDH"), c.Informe);
    return c.Resultado;
}
