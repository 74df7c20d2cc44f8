/*
 * Builds the TicketBAI XML record of an invoice or of its cancellation, signs it, stores it in
 * BLOBTAB and derives the printed identifier and QR text from what is stored. EnTransaccionDeFirma
 * wraps the signing: a worker returns an empty text on success, and any other text marks the
 * transaction as failed. An invoice's FirmaFactura is the link of the chain, because the next
 * invoice's record quotes it. What is read from the database for a whole batch (settings memo,
 * company group, series) is remembered under the transaction number, so nothing of it outlives the
 * transaction it was read in.
 */
#include "tax/services/TMDTicketBAI.h"
#include "core/data/module/Numeracion.h"
#include "tax/services/TextoError.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaXAdES.h"
#include "tax/services/EnvioBatuz.h"
#include "tax/services/EnvioTrasFacturar.h"
#include "tax/services/FormatoFiscal.h"
#include "tax/services/IdentificadorTBAI.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/ticketbai-records/OfficialSchemas.h"
#include "tax/ticketbai-records/XmlBinding.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace
{

// Values of BLOBTAB.IdObjeto. An invoice's record and its cancellation are kept under different
// ids, so replacing one leaves the other in place.
const QString kTBAI = QStringLiteral("TBAI");
const QString kTBAIAnulada = QStringLiteral("TBAIAnulada");
// Stored in FirmaFactura in demonstration mode in place of a signature value. It is not empty, so
// the invoice counts as signed when a later one quotes it.
const QString kDemo = QStringLiteral("TicketBAIDemo");
const char kNsFirma[] = "http://www.w3.org/2000/09/xmldsig#";

using tributario::Error;

// The first element of that local name and namespace, depth first.
xmlNodePtr BuscarElemento(xmlNodePtr nodo, const char* nombre, const char* ns)
{
    // The walk covers nodo, its following siblings and all their descendants. Passing the root
    // searches the whole document; passing an element's children keeps the search inside that
    // element.
    for (xmlNodePtr n = nodo; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // A null ns accepts the element in any namespace or in none; with a ns given, an element
        // without a namespace never matches.
        if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(nombre)) &&
            (!ns || (n->ns && xmlStrEqual(n->ns->href, reinterpret_cast<const xmlChar*>(ns)))))
            return n;
        if (xmlNodePtr h = BuscarElemento(n->children, nombre, ns))
            return h;
    }
    return nullptr;
}

QString TextoElemento(xmlNodePtr n)
{
    // Accepting null lets a search result be passed straight in: an absent element reads as an
    // empty text.
    if (!n)
        return {};
    // libxml2 allocates this buffer and the caller has to release it with xmlFree, which is
    // possible once fromUtf8 has made its own copy.
    xmlChar* t = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

// Series and number of the invoice header of a stored record.
void SerieYNumeroDeRegistro(const QByteArray& registro, QString& serie, QString& numero)
{
    // Cleared first, so that each early return and a record that does not parse leave both empty.
    // FacturaAnterior takes an empty number as the sign to work them out from the invoice number.
    serie.clear();
    numero.clear();
    if (registro.isEmpty())
        return;
    try {
        const xmlbind::DocumentPtr doc = xmlbind::ParseXml(registro);
        xmlNodePtr cab = BuscarElemento(xmlDocGetRootElement(doc->raw()), "CabeceraFactura", nullptr);
        if (!cab)
            return;
        // Starting at the header's children keeps same-named elements elsewhere in the record out
        // of the result. A header without SerieFactura gives an empty series next to a valid
        // number.
        serie = TextoElemento(BuscarElemento(cab->children, "SerieFactura", nullptr));
        numero = TextoElemento(BuscarElemento(cab->children, "NumFactura", nullptr));
    } catch (const xmlbind::EXMLBindingError&) {
    }
}

} // namespace

// Null arguments fall back to the session's database and the global module. Either can still end
// up null, which EnTransaccionDeFirma and SetTicketBAIValues check before they work. m_cfactura is
// built from m_db and m_modulo, so the class must declare those two before it: members are
// initialised in declaration order.
TMDTicketBAI::TMDTicketBAI(QObject* Owner, TXOQDatabase* Database, TModuloDatos* Modulo)
    : QObject(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_modulo(Modulo ? Modulo : ModuloDatos)
    , m_cfactura(std::make_unique<TMDCFactura>(nullptr, m_db, m_modulo))
{
    setObjectName(QStringLiteral("MDTicketBAI"));
    // The settings are reached through function members that look at m_modulo at each call and
    // read as empty without a module. Replacing the function changes where the setting comes from
    // without touching the code that uses it.
    ParametroGeneral = [this](const QString& nombre) {
        return m_modulo ? m_modulo->ParamGeneralTexto(nombre) : QString();
    };
    HuellaCertificadoFirma = [this] {
        return m_modulo ? m_modulo->GetHuellaDigitalCertificadoFirmaElectronica() : QString();
    };
    // Tables of the module's own connection; other connections are their owner's business.
    if (m_modulo && SesionDatos() && m_db == SesionDatos()->Database)
        for (const char* t : {"BLOBTAB", "LOGSII", "RELACION"})
            m_modulo->CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM ") +
                                                     QLatin1String(t),
                                                 QStringLiteral("Database"));
}

// Defined here, where TEnvioTrasFacturar is a complete type, as the smart pointer that owns it
// needs in order to delete it.
TMDTicketBAI::~TMDTicketBAI() = default;

// Created on first use with a reference to this module and then kept, so the returned reference is
// good for as long as the module lives.
TEnvioTrasFacturar& TMDTicketBAI::EnvioTrasFacturar()
{
    if (!m_envioTrasFacturar)
        m_envioTrasFacturar = std::make_unique<TEnvioTrasFacturar>(*this);
    return *m_envioTrasFacturar;
}

// An unset function reads as an empty setting. The callers give that different meanings: for
// TieneTicketBAI, empty switches the signing of invoices off but leaves that of cancellations on.
QString TMDTicketBAI::Parametro(const QString& nombre) const
{
    return ParametroGeneral ? ParametroGeneral(nombre) : QString();
}

// Optional hook told of each stage. A real signing reports construir, firmar, validar, guardar and
// confirmar in that order, with validar raised from inside the signer's callback; demonstration
// mode skips firmar and validar.
void TMDTicketBAI::Paso(const char* paso) const
{
    if (PuntoControl)
        PuntoControl(paso);
}

TConfiguracionTBAI TMDTicketBAI::Configuracion() const
{
    QString memo;
    // A function set here takes the place of the database and is asked on each call; its answer is
    // not remembered in m_memoLeido.
    if (CfgOrganismoTributario) {
        memo = CfgOrganismoTributario();
    } else if (m_db) {
        // Read once per transaction: a batch signs many invoices in one.
        TSqlConnection& c = m_db->Conexion();
        if (m_memoLeido && c.InTransaction() && m_memoLeido->first == c.TransactionNumber())
            return Configurada(m_memoLeido->second);
        // Dropped before reading again, so that a failed query cannot leave the memo of an earlier
        // transaction behind.
        m_memoLeido.reset();
        // The row with the highest IdRegistro wins. No row, or a failed query, leaves the memo
        // empty.
        const TSqlResult r = c.Execute(QStringLiteral(
            "SELECT CfgOrganismoTributario FROM PARAFACT ORDER BY IdRegistro DESC"));
        if (r.ok && !r.rows.isEmpty())
            memo = r.rows[0][0].toString();
        // Only a successful read inside a transaction is remembered. Outside one there is no
        // number to tie it to, so each call queries again.
        if (r.ok && c.InTransaction())
            m_memoLeido.emplace(c.TransactionNumber(), memo);
    }
    return Configurada(memo);
}

TConfiguracionTBAI TMDTicketBAI::Configurada(const QString& memo) const
{
    // The memo's keys are read again only when the memo or the authority changed: a batch
    // asks for the same settings for every invoice.
    const QString organismo = Parametro(QStringLiteral("OrganismoTributario"));
    if (!m_configuracion || m_configuracion->Memo() != memo ||
        m_configuracion->OrganismoTributario() != organismo)
        m_configuracion.emplace(memo, organismo);
    // Returned by value: a caller such as Firmar keeps one set of settings for its whole run even
    // if m_configuracion is replaced meanwhile.
    return *m_configuracion;
}

bool TMDTicketBAI::EsSerieFacturaEncadenada(const QString& FuncionSerie)
{
    return TFuncionSerie::DeNombre(FuncionSerie).Encadenada();
}

// Gives the link that the next record quotes: the first 100 characters of SignatureValue, or an
// empty text if the record does not parse. Trimming comes before cutting, so that line breaks
// around the value do not use up the 100. A 256-byte RSA signature, for instance, is 344
// characters in Base64, of which the first 100 are kept. Firmar applies the same trim and cut to
// the signer's value, so the two have to be changed together.
QString TMDTicketBAI::FirmaEncadenamiento(const QByteArray& RegistroFirmado)
{
    try {
        const xmlbind::DocumentPtr doc = xmlbind::ParseXml(RegistroFirmado);
        return TextoElemento(
                   BuscarElemento(xmlDocGetRootElement(doc->raw()), "SignatureValue", kNsFirma))
            .trimmed()
            .left(100);
    } catch (const xmlbind::EXMLBindingError&) {
        return {};
    }
}

QString TMDTicketBAI::EsquemaVersion(const QString& prefijo, const TConfiguracionTBAI& cfg) const
{
    // The records always declare version 1.2; an empty setting means that one.
    QString v = cfg.Version();
    if (v.isEmpty())
        v = QStringLiteral("1.2");
    const QString nombre = prefijo + v.replace(QLatin1Char('.'), QLatin1Char('-')) + QStringLiteral(".xsd");
    const QString ruta = officialschemas::Path(QStringLiteral("ticketbai"));
    // Found on disk once per folder and name: a batch validates every record with it.
    const QString clave = ruta + QLatin1Char('|') + nombre;
    if (const auto hallado = m_esquemas.constFind(clave); hallado != m_esquemas.cend())
        return *hallado;
    QString esquema = QStringLiteral("ticketbai/") + nombre;
    // The 1.2.2 package ships its files with lower-case names.
    const QDir carpeta(ruta);
    // The folder is listed only when the exact name is not there, as on a case-sensitive file
    // system; the name then returned is the one on disk. If nothing matches, the name as built is
    // kept, and it is remembered like any other.
    if (!carpeta.exists(nombre))
        for (const QString& f : carpeta.entryList(QDir::Files))
            if (f.compare(nombre, Qt::CaseInsensitive) == 0)
                esquema = QStringLiteral("ticketbai/") + f;
    m_esquemas.insert(clave, esquema);
    return esquema;
}

// Gives the function of the series that the invoice number belongs to, or an empty text if there
// is no such series. A failed query throws; EnTransaccionDeFirma turns that into an error text,
// also when the call comes from Firmar.
QString TMDTicketBAI::FuncionSerie(int NumeroFactura) const
{
    // On the signing connection: a signing in progress never reads through another one.
    const TSqlResult f = m_db->Conexion().Execute(
        QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, ?)"),
        {NumeroFactura, kFuncionSerieFacturas});
    if (!f.ok)
        throw std::runtime_error(f.error.toStdString());
    return f.rows.isEmpty() ? QString() : f.rows[0][0].toString();
}

// ---- Records ----

QStringList TMDTicketBAI::PrefijosGrupo(QString& error) const
{
    // Companies sharing a behaviour form a group whose invoices make one chain.
    TSesionDatos* sesion = SesionDatos();
    // The result lists table prefixes: an empty one stands for this company's own database and
    // "Name.dbo." for another company's. error must arrive empty, because here and in the callers
    // an empty error is what tells success.
    TXOQDatabase* general = sesion ? sesion->DatabaseGeneral : nullptr;
    // Without the general database no group can be looked up, and the chain is confined to this
    // company.
    if (!general)
        return {QString()};
    // Read once per transaction of the signing connection: a batch signs a chain in groups.
    TSqlConnection& c = m_db->Conexion();
    // The active company is part of the key as well, since the list depends on which company gets
    // the empty prefix.
    if (m_grupo && c.InTransaction() && m_grupo->Transaccion == c.TransactionNumber() &&
        m_grupo->Empresa == CodigoEmpresaActiva)
        return m_grupo->Prefijos;
    m_grupo.reset();
    const QStringList prefijos = LeerPrefijosGrupo(*general, error);
    // A failed read is not remembered, so the next call tries again.
    if (error.isEmpty() && c.InTransaction())
        m_grupo = TGrupoLeido{c.TransactionNumber(), CodigoEmpresaActiva, prefijos};
    return prefijos;
}

// Lists the companies with the active one's Comportamiento, in code order. With companies 1, 2 and
// 3 in the group and 2 active, the result is the prefix of 1, an empty prefix, and the prefix of
// 3.
QStringList TMDTicketBAI::LeerPrefijosGrupo(TXOQDatabase& general, QString& error) const
{
    TSqlConnection& g = general.Conexion();
    const TSqlResult propio = g.Execute(
        QStringLiteral("SELECT Comportamiento FROM EMPRESA WHERE Codigo = ?"), {CodigoEmpresaActiva});
    const QString grupo = propio.ok && !propio.rows.isEmpty() ? propio.rows[0][0].toString() : QString();
    // An empty Comportamiento means no group; without this test all companies that have it empty
    // would be taken for one.
    if (grupo.isEmpty())
        return {QString()};
    const TSqlResult empresas = g.Execute(
        QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Comportamiento = ? ORDER BY Codigo"), {grupo});
    if (!empresas.ok) {
        error = empresas.error;
        return {};
    }
    // Table names cannot be bound as parameters, so the database name goes into the SQL text
    // itself. Only plain identifiers are accepted for that, and a company with any other name is
    // not listed.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList prefijos;
    for (const QVariantList& fila : empresas.rows) {
        const int codigo = fila[0].toInt();
        const QString base = TSesionDatos::DatabaseNameEmpresa(codigo);
        if (codigo == CodigoEmpresaActiva)
            prefijos << QString();
        else if (nombre.match(base).hasMatch())
            prefijos << base + QStringLiteral(".dbo.");
    }
    // The active company is in the list even when the query did not return it, since its own
    // invoices are always part of its chain.
    if (!prefijos.contains(QString()))
        prefijos << QString();
    return prefijos;
}

// Finds which company's FACTURA holds invoice p, trying the prefixes in order and stopping at the
// first match. An empty string inside the optional is a real answer, this company. No value means
// not found if error is still empty, and a failed query if it is set.
std::optional<QString> TMDTicketBAI::EmpresaConFactura(int p, const QStringList& prefijos,
                                                       QString& error) const
{
    TSqlConnection& c = m_db->Conexion();
    for (const QString& pre : prefijos) {
        const TSqlResult r =
            c.Execute(QStringLiteral("SELECT 1 FROM ") + pre + QStringLiteral("FACTURA WHERE NumeroFactura = ?"), {p});
        if (!r.ok) {
            error = r.error;
            return std::nullopt;
        }
        if (!r.rows.isEmpty())
            return pre;
    }
    return std::nullopt;
}

// Locks the previous invoice wherever the group holds it and returns it only if it is signed and
// no other signed invoice quotes it. No value with an empty error means that p was not found; each
// refusal or failed query fills error.
std::optional<TFacturaAnterior> TMDTicketBAI::AnteriorLibre(int p, int n, const QStringList& prefijos,
                                                             QString& error)
{
    TSqlConnection& c = m_db->Conexion();
    const std::optional<QString> empresa = EmpresaConFactura(p, prefijos, error);
    if (!empresa)
        return std::nullopt;
    // Writing the column with its own value changes nothing but takes the row's lock until the
    // transaction ends. It has to come before the read: otherwise two sessions could both see p as
    // free and both quote it.
    const TSqlResult bloqueo = c.Execute(QStringLiteral("UPDATE ") + *empresa +
                                             QStringLiteral("FACTURA SET FirmaFactura = FirmaFactura "
                                                            "WHERE NumeroFactura = ?"),
                                         {p});
    if (!bloqueo.ok) {
        error = bloqueo.error;
        return std::nullopt;
    }
    // Read under the lock, with the invoice of its own company that quotes it, if any.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT Fecha, FirmaFactura, NumeroFacturaAuxiliar, EsFacturaTerceros, "
                       "(SELECT MIN(C.NumeroFactura) FROM ") +
            *empresa +
            QStringLiteral("FACTURA C WHERE C.NumeroFacturaAnterior = ? AND C.NumeroFactura <> ? "
                           "AND C.FirmaFactura IS NOT NULL AND C.FirmaFactura <> '') FROM ") +
            *empresa + QStringLiteral("FACTURA WHERE NumeroFactura = ?"),
        {p, empresa->isEmpty() ? n : -1, p});
    // The invoice being signed is left out of the search for quoting invoices, so that it can be
    // signed again over the same p. That exclusion applies only to this company's table: in
    // another company number n is a different invoice, so -1 is bound there.
    if (!r.ok) {
        error = r.error;
        return std::nullopt;
    }
    if (r.rows.isEmpty())
        return std::nullopt;
    // Any company of the group may have quoted it: the chain is the issuer's, not the database's.
    QVariant citadaPor = r.rows[0][4];
    for (const QString& pre : prefijos) {
        // The company that holds p was covered by the subquery above, and once a quoting invoice
        // is known the remaining companies need no query.
        if (pre == *empresa || !citadaPor.isNull())
            continue;
        const TSqlResult otra = c.Execute(
            QStringLiteral("SELECT NumeroFactura FROM ") + pre +
                QStringLiteral("FACTURA WHERE NumeroFacturaAnterior = ? AND NumeroFactura <> ? "
                               "AND FirmaFactura IS NOT NULL AND FirmaFactura <> ''"),
            {p, pre.isEmpty() ? n : -1});
        if (!otra.ok) {
            error = otra.error;
            return std::nullopt;
        }
        if (!otra.rows.isEmpty())
            citadaPor = otra.rows[0][0];
    }
    // If 1001 already quotes 1000, signing 1002 over 1000 stops here and names 1001, while signing
    // 1001 again passes, since it is the excluded number.
    if (!citadaPor.isNull()) {
        error = PreviaEncadenada(p, citadaPor.toString());
        return std::nullopt;
    }
    // An unsigned invoice has no signature to quote, so a chain can only be signed in order.
    if (r.rows[0][1].toString().isEmpty()) {
        error = PreviaSinFirmar(p);
        return std::nullopt;
    }
    return FacturaAnterior(p, *empresa, TFilaDatos(r));
}

// Used both with a group (AnteriorLibre) and without one (Firmar), so that the two ways refuse in
// the same words.
QString TMDTicketBAI::PreviaEncadenada(int p, const QString& citadaPor)
{
    return QStringLiteral("la factura anterior %1 ya está encadenada en la factura %2").arg(p).arg(citadaPor);
}

QString TMDTicketBAI::PreviaSinFirmar(int p)
{
    return QStringLiteral("la factura anterior %1 no está firmada").arg(p);
}

std::optional<QString> TMDTicketBAI::EmpresaConFactura(int p, QString& error) const
{
    const QStringList prefijos = PrefijosGrupo(error);
    return error.isEmpty() ? EmpresaConFactura(p, prefijos, error) : std::nullopt;
}

// Read-only counterpart of AnteriorLibre: it takes no lock and does not check that the invoice is
// signed or free. It serves to build a record without signing it; a signing must not rely on it.
std::optional<TFacturaAnterior> TMDTicketBAI::Anterior(int p, QString& error)
{
    // NumeroFacturaAnterior 0 means that the invoice quotes none.
    if (p == 0)
        return std::nullopt;
    const std::optional<QString> empresa = EmpresaConFactura(p, error);
    if (!empresa)
        return std::nullopt;
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT Fecha, FirmaFactura, NumeroFacturaAuxiliar, "
                                                                 "EsFacturaTerceros FROM ") +
                                                      *empresa + QStringLiteral("FACTURA WHERE NumeroFactura = ?"),
                                                  {p});
    if (!r.ok) {
        error = r.error;
        return std::nullopt;
    }
    if (r.rows.isEmpty())
        return std::nullopt;
    return FacturaAnterior(p, *empresa, TFilaDatos(r));
}

// Gathers what a record quotes of the previous invoice: date, link, series and number. sufijo
// selects the columns when the row is a join; with "Anterior" the date is read from FechaAnterior.
// Series and number come from the auxiliary number, the record signed last, the stored record or,
// failing those, the invoice number.
TFacturaAnterior TMDTicketBAI::FacturaAnterior(int p, const QString& prefijo, const TFilaDatos& f,
                                               const QString& sufijo)
{
    TFacturaAnterior a;
    a.Fecha = f.Fecha(QStringLiteral("Fecha") + sufijo);
    a.Firma = f.Texto(QStringLiteral("FirmaFactura") + sufijo);
    // With EsFacturaTerceros the auxiliary number is quoted instead of p. Its series is looked up
    // only if it is numeric: " 1234 " is looked up as 1234, while "A-17" gives series "0".
    if (f.Texto(QStringLiteral("EsFacturaTerceros") + sufijo) == QLatin1String("SI")) {
        a.Numero = f.Texto(QStringLiteral("NumeroFacturaAuxiliar") + sufijo);
        bool ok = false;
        const qint64 n = a.Numero.trimmed().toLongLong(&ok);
        a.Serie = QString::number(ok ? m_modulo->GetSerie(QString::number(n), kFuncionSerieFacturas) : 0);
        return a;
    }
    // The record this module signed last, while its link is still the one the invoice holds
    // (the link is its signature's own value, so the stored record is that one): a batch
    // signing a chain in order does not read back the record it has just written.
    if (m_ultimoFirmado && m_ultimoFirmado->Numero == p && prefijo.isEmpty() &&
        m_ultimoFirmado->Firma == a.Firma && !a.Firma.isEmpty()) {
        // Only signings in this company's own database are remembered here, hence the empty prefix
        // in the condition: the same number in another company is another invoice.
        a.Serie = m_ultimoFirmado->Serie;
        a.Numero = m_ultimoFirmado->NumeroRegistro;
    } else {
        // The stored record is preferred to working the values out again, because it holds the
        // series and number that were actually declared for that invoice.
        SerieYNumeroDeRegistro(RegistroGuardado(p, QStringLiteral("TBAI"), prefijo), a.Serie, a.Numero);
    }
    // Reached when there is no stored record, or it does not parse or has no number.
    if (a.Numero.isEmpty()) {
        const int serie = m_modulo->GetSerie(QString::number(p), kFuncionSerieFacturas);
        a.Serie = QString::number(serie);
        a.Numero = registrotbai::NumeroSinSerie(p, serie);
    }
    return a;
}

// Reads everything itself, without locks, for a record that is only to be built. No value means
// that there is no such invoice or no fiscal model for it; a failed read of the previous invoice
// throws.
std::optional<TMDTicketBAI::TDatosRegistro> TMDTicketBAI::DatosRegistro(int NumeroFactura)
{
    const TFilaDatos fila = m_cfactura->LeerFactura(NumeroFactura);
    if (fila.Vacia())
        return std::nullopt;
    QString error;
    const std::optional<TFacturaAnterior> anterior =
        Anterior(int(fila.Entero(QStringLiteral("NumeroFacturaAnterior"))), error);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return DatosRegistro(NumeroFactura, fila, anterior, Configuracion());
}

// Common step of the plain build and the signing. Row, previous invoice and settings are passed
// in, so that a signing builds its record from exactly what it read under its locks and checked.
std::optional<TMDTicketBAI::TDatosRegistro> TMDTicketBAI::DatosRegistro(
    int NumeroFactura, const TFilaDatos& fila, const std::optional<TFacturaAnterior>& anterior,
    const TConfiguracionTBAI& cfg)
{
    const bool servicios = m_cfactura->EsFacturaServicios(NumeroFactura, fila);
    std::optional<TFacturaFiscal> modelo = m_cfactura->GetFacturaFiscal(fila, servicios, NumeroFactura, false, true);
    if (!modelo)
        return std::nullopt;
    // Filled by position, so the order must follow the struct's declaration: model, record data,
    // and the link that the invoice holds at present.
    TDatosRegistro r{std::move(*modelo), {}, fila.Texto(QStringLiteral("FirmaFactura"))};
    TDatosRegistroTBAI& d = r.Datos;
    d.Version = cfg.Version();
    d.EsFacturaServicios = servicios;
    // Without the RegimenIva function the regime reads as empty, and the flag below is false.
    const QString regimen = m_cfactura->RegimenIva ? m_cfactura->RegimenIva() : QString();
    d.RegimenRecargoOSimplificado = regimen == QLatin1String("Recargo de Equivalencia") ||
                                    regimen == QLatin1String("Simplificado");
    d.Anterior = anterior;
    d.Software = cfg.Software();
    return r;
}

// Builds the unsigned record and writes nothing. An empty array means that DatosRegistro gave no
// value; database errors come out as exceptions.
QByteArray TMDTicketBAI::GetXMLTicketBAI(int NumeroFactura)
{
    const std::optional<TDatosRegistro> r = DatosRegistro(NumeroFactura);
    return r ? registrotbai::RegistroFactura(r->Modelo, r->Datos) : QByteArray();
}

// Collects what identifies the cancelled invoice: issuer, series, number and date. No value means
// that the invoice does not exist, and a failed query throws.
std::optional<TDatosAnulacionTBAI> TMDTicketBAI::DatosAnulacion(int NumeroFactura)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT * FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    const TFilaDatos f(r);
    if (f.Vacia())
        return std::nullopt;
    const QString empresa = m_modulo->GetDatosEmpresaContable(NumeroFactura);
    const int serie = m_modulo->GetSerie(QString::number(NumeroFactura), kFuncionSerieFacturas);
    TDatosAnulacionTBAI d;
    d.NIF = ValorClave(QStringLiteral("CIF"), empresa);
    d.RazonSocial = ValorClave(QStringLiteral("RazonSocial"), empresa);
    // With EsFacturaTerceros the auxiliary number stands alone and the series stays empty.
    // Otherwise series 5 is written "5" and series 0 as an empty text, unlike in FacturaAnterior,
    // which writes "0".
    if (f.Texto(QStringLiteral("EsFacturaTerceros")) == QLatin1String("SI")) {
        d.Numero = f.Texto(QStringLiteral("NumeroFacturaAuxiliar")).trimmed();
    } else {
        d.Serie = serie > 0 ? QString::number(serie) : QString();
        d.Numero = registrotbai::NumeroSinSerie(NumeroFactura, serie);
    }
    d.Fecha = f.Fecha(QStringLiteral("Fecha"));
    d.Software = Configuracion().Software();
    return d;
}

QByteArray TMDTicketBAI::GetXMLAnulaTicketBAI(int NumeroFactura)
{
    const std::optional<TDatosAnulacionTBAI> d = DatosAnulacion(NumeroFactura);
    return d ? registrotbai::RegistroAnulacion(*d) : QByteArray();
}

// ---- Signing and storage ----

QByteArray TMDTicketBAI::Firmado(const QByteArray& registro, xmlDocPtr documento,
                                 const TConfiguracionTBAI& cfg, const QString& esquema,
                                 QString& error, QString* valorFirma)
{
    // Signs documento when it is given and the bytes of registro when it is null, so one of the
    // two is enough. A failure gives an empty array with the reason in error; valorFirma, if not
    // null, is handed to the signer to receive the signature value.
    const QString huella = HuellaCertificadoFirma ? HuellaCertificadoFirma() : QString();
    if (huella.trimmed().isEmpty()) {
        error = QStringLiteral("No hay ningún certificado de firma electrónica configurado: la "
                               "factura no se puede encadenar sin firmar.");
        return {};
    }
    QString motivo;
    // The certificate is opened, and its key made ready, once per thumbprint: a batch of
    // invoices signs with the same one. Another thumbprint in the settings, or the end of the
    // certificate's validity, opens it again.
    if (!m_firmante || m_huellaCertificado != huella ||
        m_caducidadFirmante < QDateTime::currentDateTimeUtc()) {
        // The old signer goes before the search, so that a failed search cannot leave the key of
        // another certificate in use. With m_firmante empty, the next call searches again.
        m_firmante.reset();
        m_huellaCertificado = huella;
        if (const std::optional<TCertificado> cert = TAlmacenCertificados::Buscar(huella, &motivo)) {
            m_firmante.emplace(*cert);
            m_caducidadFirmante = cert->ValidoHasta();
        }
    }
    if (!m_firmante) {
        // The store's own reason is preferred; the thumbprint is named only when it gave none.
        error = motivo.isEmpty() ? QStringLiteral("No se encuentra el certificado de firma ") + huella
                                 : motivo;
        return {};
    }
    TFirmaXAdES::TParametros p;
    p.momentoFirma = QDateTime::currentDateTimeUtc();
    p.urlPolitica = cfg.GetParametroTBAI(QStringLiteral("URLPoliticaFirma"), true);
    p.hashPolitica = cfg.GetParametroTBAI(QStringLiteral("HashPoliticaFirma"), true);
    // The signed tree is checked against its schema as the signer leaves it: a record that
    // fails is never stored.
    p.comprobar = [this, &esquema](xmlDocPtr firmado) {
        // Called from within Firmar below, while esquema, captured by reference, is still alive.
        Paso("validar");
        return officialschemas::Validate(firmado, esquema);
    };
    const QByteArray firmado = documento
                                   ? TFirmaXAdES::Firmar(documento, *m_firmante, p, &motivo, valorFirma)
                                   : TFirmaXAdES::Firmar(registro, *m_firmante, p, &motivo, valorFirma);
    // An empty result is how the signer reports failure; only then does its reason reach the
    // caller.
    if (firmado.isEmpty())
        error = motivo;
    return firmado;
}

// Stores the object with a description chosen by the caller, which may be empty: demonstration
// mode passes an empty one. That differs from GuardarRegistroFactura, whose null description means
// that the record's text is used.
bool TMDTicketBAI::GuardarObjetoFactura(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                                        const QByteArray& registro, const QString& descripcion, QString& error,
                                        bool Reemplazar)
{
    return GuardarObjeto(Database, NumeroFactura, IdObjeto, registro, &descripcion, error, Reemplazar);
}

bool TMDTicketBAI::GuardarRegistroFactura(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                                          const QByteArray& registro, QString& error, bool Reemplazar)
{
    return GuardarObjeto(Database, NumeroFactura, IdObjeto, registro, nullptr, error, Reemplazar);
}

// Writes one BLOBTAB row for the invoice, with its number as text for the key. Replacing is a
// DELETE followed by an INSERT, so the caller's transaction has to cover both, or a failed insert
// would lose the old record.
bool TMDTicketBAI::GuardarObjeto(TXOQDatabase* Database, int NumeroFactura, const QString& IdObjeto,
                                 const QByteArray& registro, const QString* descripcion, QString& error,
                                 bool Reemplazar)
{
    TSqlConnection& c = Database->Conexion();
    const QString clave = QString::number(NumeroFactura);
    // When there is nothing to replace, a default result stands in for the DELETE; it must count
    // as ok, because the INSERT depends on d.ok.
    const TSqlResult d =
        Reemplazar ? c.Execute(QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = 'FACTURA' "
                                              "AND ClaveTabla = ? AND IdObjeto = ?"),
                               {clave, IdObjeto})
                   : TSqlResult{};
    // Without a description of its own the record's text is stored as the description. SQLite
    // takes it from the record's bytes, bound once more and read as text (the database's UTF-8
    // is the record's): a text bound as such would travel as UTF-16 and be converted back.
    const bool textoDeBytes = !descripcion && c.Engine() == TSqlEngine::SQLite;
    const QVariant texto = descripcion ? QVariant(*descripcion)
                           : textoDeBytes ? QVariant(registro)
                                          : QVariant(QString::fromUtf8(registro));
    // The creation's date and time apart (the time on the empty date), bound as such: no
    // local date-time is built again from their fields.
    const QDateTime ahora = QDateTime::currentDateTime();
    // A failed DELETE is passed on as the result, so the single check below reports either
    // statement. Nombre joins id and key: TBAI for invoice 1234 is stored as "TBAI_1234".
    const TSqlResult i =
        d.ok ? c.Execute(QStringLiteral("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, "
                                        "TipoObjeto, Nombre, FechaCreacion, HoraCreacion, "
                                        "Descripcion, Objeto) VALUES ('FACTURA', ?, ?, 'XML', ?, "
                                        "?, ?, ") +
                             (textoDeBytes ? QStringLiteral("CAST(? AS TEXT)") : QStringLiteral("?")) +
                             QStringLiteral(", ?)"),
                         {clave, IdObjeto, IdObjeto + QLatin1Char('_') + clave, ahora.date(),
                          ahora.time(), texto, registro})
             : d;
    if (!i.ok)
        error = i.error;
    return i.ok;
}

// Runs Trabajo inside a transaction, for invoices whose series belongs to the chain. An empty
// result means done or nothing to do; any other is an error text. Exceptions thrown on the way are
// turned into such a text, so workers may throw or return.
QString TMDTicketBAI::EnTransaccionDeFirma(int NumeroFactura,
                                           const std::function<QString(int)>& Trabajo,
                                           bool SerieLeidaPorTrabajo)
{
    if (!m_db || !m_modulo)
        return Error(QStringLiteral("no hay conexión con la base de datos de la empresa"));
    try {
        // Inside the caller's transaction a work that reads the series with the invoice tells
        // itself: an invoice outside the chain then costs no transaction of its own.
        const bool unida = SerieLeidaPorTrabajo && m_db->InTransaction();
        // Unless the work checks the series itself, it is checked here, before a transaction is
        // opened. An invoice outside the chain counts as success.
        if (!unida && !EsSerieFacturaEncadenada(FuncionSerie(NumeroFactura)))
            return {};
        TTransaccion t(m_db);
        const QString resultado = Trabajo(NumeroFactura);
        if (!resultado.isEmpty()) {
            // Marked as failed before returning, so that what the worker had already written is
            // not confirmed.
            t.Fallar();
            return resultado;
        }
        Paso("confirmar");
        // Until this succeeds nothing counts as signed, so a failed confirmation is reported like
        // any other error.
        if (!t.Confirmar())
            return Error(QStringLiteral("no se ha podido confirmar la firma de la factura ") +
                         QString::number(NumeroFactura));
    } catch (const std::exception& e) {
        return Error(QString::fromUtf8(e.what()));
    }
    return {};
}

// Signs only when the switch is exactly "SI"; an empty or different value returns success without
// signing.
QString TMDTicketBAI::FirmarTicketBAI(int NumeroFactura)
{
    if (Parametro(QStringLiteral("TieneTicketBAI")) != QLatin1String("SI"))
        return {};
    // Asked before EnTransaccionDeFirma opens its own transaction; asked inside the worker, it
    // would be true for a single invoice too.
    const bool enLote = m_db && m_db->InTransaction();
    return EnTransaccionDeFirma(NumeroFactura, [this, enLote](int n) { return Firmar(n, enLote); }, true);
}

QString TMDTicketBAI::ComprobarAjustesRegistro() const
{
    return ComprobarAjustesRegistro(Configuracion());
}

// The notice depends on whether real signing is in force, and an empty notice means that no
// setting is missing.
QString TMDTicketBAI::ComprobarAjustesRegistro(const TConfiguracionTBAI& cfg)
{
    const QString aviso = cfg.AvisoAjustesQueFaltan(!TConfiguracionTBAI::EsModoDemo());
    return aviso.isEmpty() ? QString() : Error(aviso);
}

// Finds the series of n from a copy of the SERIE table kept for the current transaction, which
// saves a batch the query for each invoice. No value is returned outside a transaction or if the
// table cannot be read.
std::optional<qint64> TMDTicketBAI::SerieEnTransaccion(int n)
{
    TSqlConnection& c = m_db->Conexion();
    if (!c.InTransaction())
        return std::nullopt;
    if (!m_seriesLeidas || m_seriesLeidas->first != c.TransactionNumber()) {
        m_seriesLeidas.reset();
        const TSqlResult r = c.Execute(QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion FROM SERIE"));
        if (!r.ok)
            return std::nullopt;
        // Fields are taken by their position in the SELECT: code, number of digits, function.
        QList<TSeriesRow> series;
        for (const QVariantList& f : r.rows)
            series << TSeriesRow{f.value(0).toLongLong(), f.value(1).toInt(), f.value(2).toString()};
        m_seriesLeidas.emplace(c.TransactionNumber(), series);
    }
    return SeriesOfNumber(m_seriesLeidas->second, n, kFuncionSerieFacturas.trimmed());
}

// Signs one invoice and stores its record. It must run inside a transaction, because the locks it
// takes have to last until the new link is confirmed. The order matters: lock, read, check, build,
// sign, store the record and last write the link, so that a refusal comes before anything is
// changed.
QString TMDTicketBAI::Firmar(int n, bool EnLote)
{
    TSqlConnection& c = m_db->Conexion();
    QString motivo;
    const QStringList prefijos = PrefijosGrupo(motivo);
    if (!motivo.isEmpty())
        return Error(motivo);
    // Without a group the previous invoice is in this company: it is locked and read with the
    // invoice, in the same statements.
    const bool soloEstaEmpresa = prefijos == QStringList{QString()};
    // Writing the row first takes its lock: two sessions never sign the same invoice at once
    // (a transaction that already keeps every other session from writing needs none).
    const bool bloqueada = c.TransactionLocksOwnDatabase();
    const TSqlResult bloqueo =
        bloqueada ? TSqlResult{}
                  : c.Execute(QStringLiteral("UPDATE FACTURA SET SituacionTBAI = SituacionTBAI "
                                             "WHERE NumeroFactura = ?"),
                              {n});
    if (!bloqueo.ok)
        return Error(bloqueo.error);
    // Then the previous invoice it quotes (its link no longer changes under the lock), so
    // that two invoices never quote one.
    if (soloEstaEmpresa && !bloqueada) {
        // An invoice without a previous one makes this match no row, which is not an error. With a
        // group this step is left to AnteriorLibre, which first has to find the company that holds
        // the previous invoice.
        const TSqlResult previa = c.Execute(
            QStringLiteral("UPDATE FACTURA SET FirmaFactura = FirmaFactura WHERE NumeroFactura = "
                           "(SELECT A.NumeroFacturaAnterior FROM FACTURA A WHERE A.NumeroFactura = ?)"),
            {n});
        if (!previa.ok)
            return Error(previa.error);
    }
    // Read under the lock: the row the record is built from, with the signed invoice that
    // quotes it, if any, whether a record of it is stored, and without a group its previous
    // invoice with the signed invoice other than this one that quotes that.
    TFilaDatos fila;
    try {
        // These subqueries travel in the same statement as the invoice row. Their two placeholders
        // are filled, in order, by the number as text and kTBAI in the call to LeerFactura.
        QString columnas =
            QStringLiteral("(SELECT MIN(C.NumeroFactura) FROM FACTURA C "
                           "WHERE C.NumeroFacturaAnterior = FACTURA.NumeroFactura "
                           "AND C.NumeroFactura <> FACTURA.NumeroFactura "
                           "AND C.FirmaFactura IS NOT NULL AND C.FirmaFactura <> '') AS CitadaPor, "
                           "(SELECT COUNT(*) FROM BLOBTAB WHERE BLOBTAB.NombreTabla = 'FACTURA' "
                           "AND BLOBTAB.ClaveTabla = ? AND BLOBTAB.IdObjeto = ?) AS RegistrosGuardados");
        QString union_;
        if (soloEstaEmpresa) {
            // The joined columns carry the suffix "Anterior" so that they do not clash with the
            // invoice's own and FacturaAnterior can pick them by it. The invoice being signed is
            // excluded from CitadaPorAnterior, as signing it again is allowed.
            columnas += QStringLiteral(
                ", ANTERIOR.NumeroFactura AS NumeroFacturaLeidaAnterior, ANTERIOR.Fecha AS FechaAnterior, "
                "ANTERIOR.FirmaFactura AS FirmaFacturaAnterior, "
                "ANTERIOR.NumeroFacturaAuxiliar AS NumeroFacturaAuxiliarAnterior, "
                "ANTERIOR.EsFacturaTerceros AS EsFacturaTercerosAnterior, "
                "(SELECT MIN(C.NumeroFactura) FROM FACTURA C "
                "WHERE C.NumeroFacturaAnterior = ANTERIOR.NumeroFactura "
                "AND C.NumeroFactura <> FACTURA.NumeroFactura "
                "AND C.FirmaFactura IS NOT NULL AND C.FirmaFactura <> '') AS CitadaPorAnterior");
            // A left join, so that an invoice without a previous one still returns its row.
            union_ = QStringLiteral("LEFT JOIN FACTURA ANTERIOR ON ANTERIOR.NumeroFactura = "
                                    "FACTURA.NumeroFacturaAnterior");
        }
        fila = m_cfactura->LeerFactura(n, columnas, {QString::number(n), kTBAI}, union_,
                                       EnLote ? SerieEnTransaccion(n) : std::nullopt);
    } catch (const std::exception& e) {
        return Error(QString::fromUtf8(e.what()));
    }
    // An invoice outside the chain has nothing to sign (its series is read with it; without
    // the invoice, by its number).
    const QString funcion = fila.Vacia() ? FuncionSerie(n) : fila.Texto(QStringLiteral("FuncionSerieDocumento"));
    // Checked before the missing row is reported: a number outside the chain ends as success
    // whether or not the invoice exists.
    if (!EsSerieFacturaEncadenada(funcion))
        return {};
    if (fila.Vacia())
        return Error(QStringLiteral("no existe la factura ") + QString::number(n));
    // A record without them would be refused by the authority and could never be signed
    // again once chained: the invoice is refused with it, saying what to configure. The
    // settings are read once for the whole signing.
    const TConfiguracionTBAI cfg = Configuracion();
    if (const QString ajustes = ComprobarAjustesRegistro(cfg); !ajustes.isEmpty())
        return ajustes;
    // Pendiente is what a signing writes at its end. An empty value or Pendiente lets the signing
    // go on; any other stops it below.
    const QString situacion = fila.Texto(QStringLiteral("SituacionTBAI"));
    const int p = int(fila.Entero(QStringLiteral("NumeroFacturaAnterior")));

    // What was sent, or is quoted by a later record, is never signed again: a new signature
    // would change what the authority holds or what the next invoice quotes.
    if (!situacion.isEmpty() && situacion != situaciontbai::Pendiente)
        return Error(QStringLiteral("la factura %1 ya se ha enviado (%2) y no se puede volver a "
                                    "firmar")
                         .arg(n)
                         .arg(situacion));
    if (const QString citada = fila.Texto(QStringLiteral("CitadaPor")); !citada.isEmpty())
        return Error(QStringLiteral("la factura %1 ya está encadenada en la factura %2 y no se "
                                    "puede volver a firmar")
                         .arg(n)
                         .arg(citada));

    // The previous invoice, in whichever company of the group holds it: locked, signed, and
    // quoted by no other invoice, so that the chain stays one line even when two sessions sign
    // at once.
    std::optional<TFacturaAnterior> anterior;
    if (p != 0 && soloEstaEmpresa) {
        // An empty number means that the join found no row for p. anterior then stays without
        // value and the record is built without a previous invoice, as happens with a group when
        // AnteriorLibre finds none.
        if (!fila.Texto(QStringLiteral("NumeroFacturaLeidaAnterior")).isEmpty()) {
            if (const QString citada = fila.Texto(QStringLiteral("CitadaPorAnterior")); !citada.isEmpty())
                return Error(PreviaEncadenada(p, citada));
            if (fila.Texto(QStringLiteral("FirmaFacturaAnterior")).isEmpty())
                return Error(PreviaSinFirmar(p));
            anterior = FacturaAnterior(p, QString(), fila, QStringLiteral("Anterior"));
        }
    } else if (p != 0) {
        anterior = AnteriorLibre(p, n, prefijos, motivo);
        if (!motivo.isEmpty())
            return Error(motivo);
    }
    // With no record stored the DELETE in GuardarObjeto is skipped, one statement less for an
    // invoice signed for the first time.
    const bool reemplazar = fila.Entero(QStringLiteral("RegistrosGuardados")) > 0;

    Paso("construir");
    // Demonstration mode stores the record's text; a signed record is signed as built, without
    // writing its text and reading it again.
    const bool demo = TConfiguracionTBAI::EsModoDemo();
    // Only one of registro and documento gets filled: the text in demonstration mode, the tree
    // otherwise. Both stay empty when DatosRegistro gives no value.
    QByteArray registro;
    xmlbind::DocumentPtr documento;
    std::optional<TDatosRegistro> datos;
    try {
        datos = DatosRegistro(n, fila, anterior, cfg);
        if (datos && demo)
            registro = registrotbai::RegistroFactura(datos->Modelo, datos->Datos);
        else if (datos)
            documento = registrotbai::DocumentoRegistroFactura(datos->Modelo, datos->Datos);
    } catch (const std::exception& e) {
        return Error(QString::fromUtf8(e.what()));
    }
    if (registro.isEmpty() && !documento)
        return Error(QStringLiteral("no existe la factura ") + QString::number(n));

    QString firma;
    QByteArray guardado;
    QString error;
    if (demo) {
        guardado = registro;
        firma = kDemo;
    } else {
        Paso("firmar");
        QString valorFirma;
        // The bytes are left empty because the tree is what gets signed. documento stays alive
        // until the end of the method, so its raw pointer holds during the call.
        guardado = Firmado({}, documento->raw(), cfg, EsquemaVersion(QStringLiteral("ticketBaiV"), cfg),
                           error, &valorFirma);
        if (guardado.isEmpty())
            return Error(error);
        // As FirmaEncadenamiento reads it from the stored text, taken from the signer instead.
        firma = valorFirma.trimmed().left(100);
        // An empty link would make the invoice look unsigned, and the next one in the chain could
        // not quote it.
        if (firma.isEmpty())
            return Error(QStringLiteral("el registro firmado no tiene valor de firma"));
    }
    Paso("guardar");
    // A signed record's text is its description too; demonstration mode stores none.
    const bool guardadoOk = demo ? GuardarObjetoFactura(m_db, n, kTBAI, guardado, QString(), error, reemplazar)
                                 : GuardarRegistroFactura(m_db, n, kTBAI, guardado, error, reemplazar);
    if (!guardadoOk)
        return Error(error);
    // Record and link are written in one transaction, so the chain never shows a signature whose
    // record is not stored. Pendiente is set again as well when an invoice is signed a second
    // time.
    const TSqlResult u = c.Execute(QStringLiteral("UPDATE FACTURA SET FirmaFactura = ?, "
                                                  "SituacionTBAI = ? WHERE NumeroFactura = ?"),
                                   {firma, situaciontbai::Pendiente, n});
    if (!u.ok)
        return Error(u.error);
    // Demonstration signings are not remembered: they share one constant link, so comparing links
    // could not prove which record it belongs to. The note is taken before the transaction is
    // confirmed, which does no harm, because FacturaAnterior uses it only if the invoice still
    // holds this very link.
    if (!TConfiguracionTBAI::EsModoDemo()) {
        const TCabecera& cabecera = datos->Modelo.Cabecera;
        m_ultimoFirmado = TUltimoFirmado{n, firma, cabecera.NumSerie, cabecera.NumFactura};
    }
    return {};
}

// Signs the cancellation record of an invoice. Unlike FirmarTicketBAI, it shows an error to the
// user as well as returning it.
QString TMDTicketBAI::FirmarTicketBAIAnulada(int NumeroFactura)
{
    // An empty switch counts as active for cancellations.
    if (Parametro(QStringLiteral("TieneTicketBAI")) == QLatin1String("NO"))
        return {};
    const QString resultado =
        EnTransaccionDeFirma(NumeroFactura, [this](int n) { return FirmarAnulada(n); });
    if (!resultado.isEmpty())
        MensajeAviso(resultado);
    return resultado;
}

// Builds, signs and stores the cancellation under its own id. FirmaFactura and SituacionTBAI are
// left untouched: a cancellation is no link of the chain, so its signature value is not asked for
// either.
QString TMDTicketBAI::FirmarAnulada(int n)
{
    const QString ajustes = ComprobarAjustesRegistro();
    if (!ajustes.isEmpty())
        return ajustes;
    const QByteArray registro = GetXMLAnulaTicketBAI(n);
    if (registro.isEmpty())
        return Error(QStringLiteral("no existe la factura ") + QString::number(n));
    QString error;
    // Demonstration mode stores the unsigned text with an empty description and needs no
    // certificate.
    if (TConfiguracionTBAI::EsModoDemo())
        return GuardarObjetoFactura(m_db, n, kTBAIAnulada, registro, {}, error) ? QString() : Error(error);
    const TConfiguracionTBAI cfg = Configuracion();
    const QByteArray firmado =
        Firmado(registro, nullptr, cfg, EsquemaVersion(QStringLiteral("Anula_ticketBaiV"), cfg), error);
    if (firmado.isEmpty())
        return Error(error);
    return GuardarRegistroFactura(m_db, n, kTBAIAnulada, firmado, error) ? QString() : Error(error);
}

// ---- Identifier and QR ----

QByteArray TMDTicketBAI::RegistroGuardado(int NumeroFactura, const QString& IdObjeto,
                                          const QString& PrefijoBaseDatos)
{
    // An empty array stands for no database, a failed query and no stored record alike, so callers
    // cannot tell them apart. PrefijoBaseDatos goes into the SQL text and has to come from
    // PrefijosGrupo or be empty.
    if (!m_db)
        return {};
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Objeto FROM ") + PrefijoBaseDatos +
            QStringLiteral("BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = ? AND IdObjeto = ?"),
        {QString::number(NumeroFactura), IdObjeto});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toByteArray() : QByteArray();
}

// Returns the text between two marks of the stored record. Failure comes back in the same string,
// starting with "Error:", so callers have to test for that. A key that is not an integer, such as
// "12A", fails like a missing record.
QString TMDTicketBAI::LeerElementoArchivoTBAI(const QString& IdObjeto, const QString& ClaveTabla,
                                              const QString& Desde, const QString& Hasta)
{
    bool ok = false;
    const int n = ClaveTabla.toInt(&ok);
    const QByteArray registro = ok ? RegistroGuardado(n, IdObjeto) : QByteArray();
    if (registro.isEmpty())
        return QStringLiteral("Error: No ha sido posible cargar el archivo. Motivo: no hay "
                              "registro guardado de la factura ") +
               ClaveTabla;
    return ExtraerEntre(QString::fromUtf8(registro), Desde, Hasta);
}

// Fills the identifier and the QR text of a signed invoice. Both are cleared first and stay empty
// for number 0, a missing invoice or one without a link, since the identifier is built from the
// signature.
void TMDTicketBAI::SetTicketBAIValues(int NumeroFactura, QString& IdTicketBAI,
                                      QString& QRTicketBAI)
{
    IdTicketBAI.clear();
    QRTicketBAI.clear();
    if (NumeroFactura == 0 || !m_db || !m_modulo)
        return;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Fecha, FirmaFactura, NumeroFacturaAuxiliar, EsFacturaTerceros "
                       "FROM FACTURA WHERE NumeroFactura = ?"),
        {NumeroFactura});
    const TFilaDatos f(r);
    if (f.Vacia() || f.Texto(QStringLiteral("FirmaFactura")).isEmpty())
        return;
    const QString cif =
        ValorClave(QStringLiteral("CIF"), m_modulo->GetDatosEmpresaContable(NumeroFactura));
    IdTicketBAI = identificadortbai::Identificador(cif, f.Fecha(QStringLiteral("Fecha")).date(),
                                                   f.Texto(QStringLiteral("FirmaFactura")));
    const int serie = m_modulo->GetSerie(QString::number(NumeroFactura), kFuncionSerieFacturas);
    QString s = serie > 0 ? QString::number(serie) : QString();
    QString numero = registrotbai::NumeroSinSerie(NumeroFactura, serie);
    // The auxiliary number replaces both the series and the number worked out above, as in
    // DatosAnulacion.
    if (f.Texto(QStringLiteral("EsFacturaTerceros")) == QLatin1String("SI")) {
        numero = f.Texto(QStringLiteral("NumeroFacturaAuxiliar"));
        s.clear();
    }
    // The total is taken from the stored record, so that the QR shows the amount that was declared
    // and not one calculated again.
    QString total = LeerElementoArchivoTBAI(kTBAI, QString::number(NumeroFactura),
                                            QStringLiteral("<ImporteTotalFactura>"),
                                            QStringLiteral("</ImporteTotalFactura>"));
    // The error text is dropped so that it cannot end up inside the QR; the total is then passed
    // on empty.
    if (total.startsWith(QLatin1String("Error:")))
        total.clear();
    QRTicketBAI =
        identificadortbai::TextoQR(Configuracion().DireccionQR(), IdTicketBAI, s, numero, total);
}
