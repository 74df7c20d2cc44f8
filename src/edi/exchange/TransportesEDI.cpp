/*
 * Moves EDI files between the local disk and the configured providers, and lists what waits in
 * their mailboxes. Each operation reads the parameter text again, takes its provider's section
 * from it, and then works through an EDICOM service made by the factory or an FTP client connected
 * by ConectarFTP. Results return as a bool, with texts in MsgError or shown as messages. A listing
 * gathers the providers' documents into one list, and the Referencia of an EDICOM or EDIVERSA
 * entry is what DescargarDocumentoEDI needs to fetch it. Outcomes of sending are recorded in
 * LOGEDI: for EDICOM at once, for EDIVERSA when its acknowledgement is checked.
 */
#include "edi/exchange/TransportesEDI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/net/FTPClient.h"
#include "platform/net/FTPListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

namespace
{

// Uploads and downloads of a mailbox are tried at most this many times, stopping at the first
// that raises no error.
constexpr int kIntentosFTP = 11;

// Adapts TbcEDICOM to the interface: each call is forwarded unchanged to the object held here, so
// an error text reaches the transports exactly as TbcEDICOM gave it.
class TServicioTbcEDICOM : public TServicioEDICOM
{
public:
    QList<TDocumentoEDICOM> ObtenerListaDocumentos(const QString& u, const QString& us, const QString& c,
                                                   const QString& d, const QString& e, QString& m) override
    {
        return m_bc.ObtenerListaDocumentos(u, us, c, d, e, m);
    }
    QString EnviarDocumento(const QString& u, const QString& us, const QString& c, const QString& d,
                            const QString& e, const QString& p, const QString& de, const QString& r,
                            const QString& n) override
    {
        return m_bc.EnviarDocumento(u, us, c, d, e, p, de, r, n);
    }
    QString DescargarDocumento(const QString& u, const QString& us, const QString& c, const QString& d,
                               const QString& e, const QString& p, const QString& r) override
    {
        return m_bc.DescargarDocumento(u, us, c, d, e, p, r);
    }
    QString ConfirmarDocumento(const QString& u, const QString& us, const QString& c, const QString& d,
                               const QString& i) override
    {
        return m_bc.ConfirmarDocumento(u, us, c, d, i);
    }

private:
    TbcEDICOM m_bc;
};

// Runs the step again after an EFTPError, without a pause, and answers false when the last attempt
// fails too. Other exceptions pass through to the caller. A step may run several times, so it must
// be repeatable from its start.
bool Intentar(const std::function<void()>& Paso)
{
    for (int intento = 0; intento < kIntentosFTP; ++intento) {
        try {
            Paso();
            return true;
        } catch (const EFTPError&) {
        }
    }
    return false;
}

// The name of an acknowledgement file: the sent file's name with ".EDI" replaced.
QString NombreAcuse(const QString& PathArchivo, const QString& Extension)
{
    QString nombre = QFileInfo(PathArchivo).fileName();
    // The match ignores case, so "F12.edi" with ".DSN" gives "F12.DSN".
    nombre.replace(QStringLiteral(".EDI"), Extension, Qt::CaseInsensitive);
    return nombre;
}

// A mailbox file downloaded into the private folder: its text, false when it is not there.
// The copy is removed once read.
bool LeerAcuse(TFTPClient& Cliente, const QTemporaryDir& Carpeta, const QString& Nombre, QString& Texto)
{
    // The name comes to be part of a local path below, so one that the check refuses is neither
    // requested nor written.
    if (!IsSafeFTPName(Nombre))
        return false;
    const QString copia = QDir(Carpeta.path()).filePath(Nombre);
    try {
        // A single attempt, unlike Intentar: a missing acknowledgement is an ordinary answer here,
        // and repeating the request would only delay it.
        if (!GrabarArchivoCompletoEDI(copia, Cliente.Get(Nombre)))
            return false;
    } catch (const EFTPError&) {
        QThread::msleep(10);
        return false;
    }
    QFile f(copia);
    const bool leido = f.open(QIODevice::ReadOnly);
    Texto = leido ? QString::fromLatin1(f.readAll()) : QString();
    // Closed before the removal, because Windows does not delete a file that is still open.
    f.close();
    QFile::remove(copia);
    return leido;
}

// A failed deletion is swallowed: the callers already hold the content, and their result must not
// depend on the clean-up. The file then simply stays in the mailbox.
void BorrarEnBuzon(TFTPClient& Cliente, const QString& Nombre)
{
    try {
        Cliente.Delete(Nombre);
    } catch (const EFTPError&) {
    }
}

} // namespace

TFabricaServicioEDICOM& FabricaServicioEDICOM()
{
    // Built on the first call and shared by the whole process. The reference lets a caller assign
    // another factory, which then serves the operations that start afterwards.
    static TFabricaServicioEDICOM fabrica = [] { return std::unique_ptr<TServicioEDICOM>(new TServicioTbcEDICOM); };
    return fabrica;
}

void RemitenteEIdEDIVERSA(const QString& Nombre, QString& Remitente, QString& IdDocumento)
{
    const QStringList piezas = Nombre.split(QLatin1Char('_'));
    // The number of underscores decides where the fields are. "F12.EDI" has none: identifier
    // "F12", no sender. "A_B_C_D_E.EDI" has four: sender "B", identifier "D". "A_B1_B2_C_D_E.EDI"
    // has five, taken as a sender that itself contains an underscore: sender "B1_B2", identifier
    // "D".
    const qsizetype guiones = piezas.size() - 1;
    Remitente.clear();
    if (guiones == 0) {
        IdDocumento = Nombre.section(QLatin1Char('.'), 0, 0);
    } else if (guiones <= 4) {
        // value() gives an empty string for a missing piece, so a name with one or two underscores
        // yields an empty identifier instead of reading past the list.
        Remitente = piezas.value(1);
        IdDocumento = piezas.value(3);
    } else {
        Remitente = piezas.value(1) + QLatin1Char('_') + piezas.value(2);
        IdDocumento = piezas.value(4);
    }
}

TTransportesEDI::TTransportesEDI(TMDOdette* Odette) : m_odette(Odette) {}

TTransportesEDI::~TTransportesEDI() = default;

// Queries the table on each call, so changed parameters apply from the next operation without a
// restart. A failed query or an empty table gives an empty text, and the provider then counts as
// not configured.
QString TTransportesEDI::CfgEDI() const
{
    const TSqlResult r = m_odette->Conexion().Execute(QStringLiteral("SELECT CfgEDI FROM PARAODET"));
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

bool TTransportesEDI::TieneConexionEDICOM() const
{
    return CfgEDI().contains(QLatin1String("[EDICOM]"));
}

bool TTransportesEDI::TieneConexionEDIVERSA() const
{
    return CfgEDI().contains(QLatin1String("[EDIVERSA]"));
}

bool TTransportesEDI::TieneConexionNEXMART() const
{
    return CfgEDI().contains(QLatin1String("[NEXMART]"));
}

TTransportesEDI::TCuentaEDICOM TTransportesEDI::CuentaEDICOM() const
{
    const QString memo = CfgEDI();
    const QString seccion = ExtraerSeccionINI(QStringLiteral("EDICOM"), memo);
    TCuentaEDICOM c;
    c.Url = ValorClave(QStringLiteral("Url"), seccion).trimmed();
    c.Usuario = ValorClave(QStringLiteral("Usuario"), seccion).trimmed();
    // The key is looked up in the whole memo by section and name, not in the extracted section
    // like the other values, because LeerSecretoMemo finds the section itself.
    c.ClaveAcceso = LeerSecretoMemo(memo, QStringLiteral("EDICOM"), QStringLiteral("ClaveAcceso"));
    c.Dominio = ValorClave(QStringLiteral("Dominio"), seccion).trimmed();
    c.Esquema = ValorClave(QStringLiteral("Esquema"), seccion).trimmed();
    return c;
}

bool TTransportesEDI::ConectarFTP(const QString& Seccion, TFTPClient& Cliente, QString& Error) const
{
    const QString memo = CfgEDI();
    const QString seccion = ExtraerSeccionINI(Seccion, memo);
    bool puertoOk = false;
    const int puerto = ValorClave(QStringLiteral("Puerto"), seccion).trimmed().toInt(&puertoOk);
    // A missing or empty port fails the conversion as well, so an absent section ends here before
    // any connection is tried.
    if (!puertoOk) {
        Error = kPuertoEDIIncorrecto;
        MensajeAviso(Error);
        return false;
    }
    Cliente.Host = ValorClave(QStringLiteral("Servidor"), seccion).trimmed();
    Cliente.Port = puerto;
    Cliente.Username = ValorClave(QStringLiteral("Usuario"), seccion).trimmed();
    Cliente.Password = LeerSecretoMemo(memo, Seccion, QStringLiteral("ClaveAcceso"));
    Cliente.TransferType = TFTPClient::TTransferType::ASCII;
    try {
        // The settings above must be in place before this call. On failure the text is both shown
        // and returned in Error, so callers need not show it again.
        Cliente.Connect();
        return true;
    } catch (const EFTPError& e) {
        Error = e.Message();
        MensajeAviso(Error);
        return false;
    }
}

bool TTransportesEDI::RegistrarLogEDI(const QString& TipoDocumento, const QVariant& NumeroDocumento,
                                      const QString& Situacion, const QString& IdDocumentoEDI)
{
    // The document number column holds whole numbers: anything else cannot be logged.
    bool numero = false;
    const qint64 documento = NumeroDocumento.toString().trimmed().toLongLong(&numero);
    // Only blank text may go on without a number, and its row gets a null NumeroDocumento. "125"
    // is stored as 125, while "A125" is refused before anything is written.
    if (!numero && !NumeroDocumento.toString().trimmed().isEmpty())
        return false;
    // Read once, so that Fecha and Hora belong to the same instant even around midnight. Fecha
    // keeps the day at 00:00 and Hora the full date and time.
    const QDateTime ahora = m_odette->RelojEDI();
    TSqlConnection& c = m_odette->Conexion();
    // The numbering helper supplies the Id and calls the lambda with it, so the insert must use
    // the Id it receives and report its own result back.
    return TNumeracion(c)
        .InsertarSiguiente(
            QStringLiteral("LOGEDI"), QStringLiteral("Id"),
            [&](qint64 Id) {
                return c.Execute(QStringLiteral("INSERT INTO LOGEDI (Id, TipoDocumento, NumeroDocumento, Situacion, "
                                                "Fecha, Hora, IdDocumentoEDI) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {Id, TipoDocumento, numero ? QVariant(documento) : QVariant(), Situacion,
                                  QDateTime(ahora.date(), QTime(0, 0)), ahora, IdDocumentoEDI});
            },
            10)
        .Ok();
}

bool TTransportesEDI::EnviarDocumentoEDI(const QString& PlataformaDestino, const QString& PathArchivo,
                                         const QString& Destinatario, const QString& Referencia,
                                         const QString& TipoDocumento, const QVariant& NumeroDocumento,
                                         QString& MsgError, const QString& Opciones)
{
    if (PlataformaDestino == QLatin1String("EDICOM"))
        return EnviarEDICOM(PathArchivo, Destinatario, Referencia, TipoDocumento, NumeroDocumento, MsgError, Opciones);
    // The reference, document type and number are not passed on: an EDIVERSA sending is logged
    // later, by ComprobarDocumentoEDIVERSA.
    if (PlataformaDestino == QLatin1String("EDIVERSA"))
        return EnviarEDIVERSA(PathArchivo, MsgError);
    return false;
}

bool TTransportesEDI::EnviarEDICOM(const QString& PathArchivo, const QString& Destinatario,
                                   const QString& Referencia, const QString& TipoDocumento,
                                   const QVariant& NumeroDocumento, QString& MsgError, const QString& Opciones)
{
    const TCuentaEDICOM cuenta = CuentaEDICOM();
    // A recipient that already names its domain is used as it stands; otherwise the account's own
    // is added, so "123" with domain "DOM" becomes "123@DOM".
    const QString destino =
        Destinatario.contains(QLatin1Char('@')) ? Destinatario : Destinatario + QLatin1Char('@') + cuenta.Dominio;
    const bool sinDialogo = Opciones.contains(QLatin1String("SinDialogo"));
    QString nombreFichero;
    if (Opciones.contains(QLatin1String("NombreFichero"))) {
        QString lineas = Opciones;
        // ValorClave reads "key=value" lines, so the options are split into lines first:
        // "SinDialogo;NombreFichero=a.edi" becomes two lines, and the second gives "a.edi".
        // Without the option the name stays empty.
        lineas.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
        nombreFichero = ValorClave(QStringLiteral("NombreFichero"), lineas).trimmed();
    }
    const std::unique_ptr<TServicioEDICOM> servicio = FabricaServicioEDICOM()();
    const QString respuesta = servicio->EnviarDocumento(cuenta.Url, cuenta.Usuario, cuenta.ClaveAcceso, cuenta.Dominio,
                                                        cuenta.Esquema, PathArchivo, destino, Referencia, nombreFichero);
    // The service answers with one string for both outcomes: a text containing "Error:" is a
    // failure, anything else is the document's identifier and is stored in the log row.
    if (respuesta.contains(QLatin1String("Error:"))) {
        MsgError = respuesta;
        if (!sinDialogo)
            MensajeAviso(MsgError);
        return false;
    }
    // The document has already been delivered at this point, so a failed log row is reported in
    // MsgError but the result stays true; false would tell the caller that nothing was sent.
    if (!RegistrarLogEDI(TipoDocumento, NumeroDocumento, QStringLiteral("Enviado"), respuesta)) {
        MsgError = QStringLiteral("Error: Se ha producido un error al insertar el log del documento : ") + Referencia +
                   QStringLiteral("\r\n");
        if (!sinDialogo)
            MensajeAviso(MsgError);
    }
    return true;
}

bool TTransportesEDI::EnviarEDIVERSA(const QString& PathArchivo, QString& MsgError)
{
    // The file is read whole before connecting: an unreadable file opens no connection, and each
    // upload attempt sends the same complete bytes from memory.
    QFile f(PathArchivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgError = QStringLiteral("Error: No se puede leer el fichero ") + PathArchivo;
        return false;
    }
    const QByteArray datos = f.readAll();
    TFTPClient cliente;
    if (!ConectarFTP(QStringLiteral("EDIVERSA"), cliente, MsgError))
        return false;
    try {
        cliente.ChangeDir(QStringLiteral("UPLOAD"));
    } catch (const EFTPError&) {
        return false;
    }
    const QString nombre = QFileInfo(PathArchivo).fileName();
    return Intentar([&] { cliente.Put(nombre, datos); });
}

bool TTransportesEDI::ComprobarDocumentoEDIVERSA(const QString& PathArchivo, const QString& Referencia,
                                                 const QString& TipoDocumento, QString& MsgError)
{
    TFTPClient cliente;
    QString error;
    if (!ConectarFTP(QStringLiteral("EDIVERSA"), cliente, error)) {
        MsgError = error;
        return false;
    }
    // A row that cannot be written sets MsgError and leaves the result alone. Referencia goes in
    // as the document number, so it has to be a whole number or blank for the row to be accepted.
    const auto registrar = [&](const QString& Situacion) {
        if (!RegistrarLogEDI(TipoDocumento, Referencia, Situacion, {}))
            MsgError = QStringLiteral("Error: Se ha producido un error al insertar el log del documento : ") +
                       Referencia + QStringLiteral("\r\n\r\n");
    };
    // The copies are read in a folder of this process only, removed with it.
    QTemporaryDir carpeta;
    const QString dsn = NombreAcuse(PathArchivo, QStringLiteral(".DSN"));
    const QString mdn = NombreAcuse(PathArchivo, QStringLiteral(".MDN"));
    QString texto;
    // The ".DSN" is looked for first because its text can report a rejection, whereas the mere
    // presence of the ".MDN" counts as success.
    if (carpeta.isValid() && LeerAcuse(cliente, carpeta, dsn, texto)) {
        // Both files go whatever the text says, so a later check cannot find the ".MDN" of a
        // rejected file and take it for a success.
        BorrarEnBuzon(cliente, dsn);
        BorrarEnBuzon(cliente, mdn);
        // A rejection returns the provider's text in MsgError and writes no LOGEDI row.
        if (!texto.contains(QLatin1String("DSN OK"))) {
            MsgError = QStringLiteral("Error: ") + texto + QStringLiteral("\r\n");
            return false;
        }
        registrar(QStringLiteral("Enviado"));
        return true;
    }
    if (carpeta.isValid() && LeerAcuse(cliente, carpeta, mdn, texto)) {
        BorrarEnBuzon(cliente, mdn);
        registrar(QStringLiteral("Enviado"));
        return true;
    }
    // Also reached when the temporary folder could not be created. Nothing has been deleted from
    // the mailbox on this path, so the check can be repeated later.
    registrar(QStringLiteral("Retenido"));
    return false;
}

bool TTransportesEDI::DescargarDocumentoEDI(const QString& Id, const QString& Referencia, const QString& Path,
                                            const QString& Origen)
{
    if (Origen == QLatin1String("EDICOM")) {
        const TCuentaEDICOM c = CuentaEDICOM();
        const std::unique_ptr<TServicioEDICOM> servicio = FabricaServicioEDICOM()();
        const QString error = servicio->DescargarDocumento(c.Url, c.Usuario, c.ClaveAcceso, c.Dominio, c.Esquema, Path,
                                                           Referencia);
        // Here an empty answer means success, unlike the sending call, whose answer is searched
        // for "Error:".
        if (!error.isEmpty()) {
            MensajeAviso(error);
            return false;
        }
        // Confirmed only after the download succeeded, so a document that failed to arrive is not
        // reported to the service as received.
        servicio->ConfirmarDocumento(c.Url, c.Usuario, c.ClaveAcceso, c.Dominio, Id);
        return true;
    }
    if (Origen != QLatin1String("EDIVERSA"))
        return false;
    TFTPClient cliente;
    QString error;
    if (!ConectarFTP(QStringLiteral("EDIVERSA"), cliente, error))
        return false;
    QByteArray datos;
    // The order matters: the local file is written only if the transfer ended without an error,
    // and a failure of either step returns before the deletion, leaving the mailbox copy for
    // another try.
    if (!Intentar([&] { datos = cliente.Get(Referencia); }) || !GrabarArchivoCompletoEDI(Path, datos))
        return false;
    // The mailbox copy goes only once the local file is whole.
    BorrarEnBuzon(cliente, Referencia);
    return true;
}

QPair<int, QString> TTransportesEDI::ClienteDeBuzonEDI(const QString& Remitente) const
{
    // An empty sender would equal the blank columns compared below and return some unrelated
    // customer.
    if (Remitente.isEmpty())
        return {0, {}};
    // The mailbox is compared with the whole value of its key, so mailbox "12" never finds the
    // customer of mailbox "123"; the values are bound, never written into the statement.
    const TSqlResult r = m_odette->Conexion().Execute(
        QStringLiteral("SELECT c.Codigo, c.Nombre, c.CadenaConexionEDI, d.PuntoOperacional, d.PuntoOperacionalPedido "
                       "FROM CLIENTE c LEFT JOIN DIRCCION d ON d.CodigoCliente = c.Codigo "
                       "WHERE c.CadenaConexionEDI LIKE ? OR d.PuntoOperacional = ? OR d.PuntoOperacionalPedido = ? "
                       "ORDER BY c.Codigo"),
        {QStringLiteral("%NumeroBuzonPVA=%"), Remitente, Remitente});
    if (!r.ok)
        return {0, {}};
    // The LIKE lets in customers holding any mailbox key, so each row is compared again here in
    // full. A customer with several addresses gives several rows, and the ordering by code makes
    // the lowest matching code win.
    for (const QVector<QVariant>& fila : r.rows)
        if (ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoValor(fila[2])).trimmed() == Remitente ||
            TextoValorRecortado(fila[3]) == Remitente || TextoValorRecortado(fila[4]) == Remitente)
            return {fila[0].toInt(), TextoValorRecortado(fila[1])};
    return {0, {}};
}

void TTransportesEDI::ListarEDICOM(QList<TDocumentoPendienteEDI>& Lista)
{
    const TCuentaEDICOM c = CuentaEDICOM();
    QString error;
    const QList<TDocumentoEDICOM> documentos =
        FabricaServicioEDICOM()()->ObtenerListaDocumentos(c.Url, c.Usuario, c.ClaveAcceso, c.Dominio, c.Esquema, error);
    // Only this provider's listing ends here; DocumentosPendientesEDI goes on with the next one.
    if (!error.isEmpty()) {
        MensajeAviso(error);
        return;
    }
    for (const TDocumentoEDICOM& d : documentos) {
        TDocumentoPendienteEDI p;
        p.IdDocumento = d.Id;
        p.Fecha = d.Fecha;
        p.Hora = d.Hora;
        // Only the part before the "@" identifies the mailbox: "123@DOM" is looked up as "123". An
        // unknown sender leaves code 0 and an empty name, and the document is still listed.
        const auto cliente = ClienteDeBuzonEDI(d.Remitente.section(QLatin1Char('@'), 0, 0));
        p.CodigoCliente = cliente.first;
        p.NombreCliente = cliente.second;
        p.Origen = QStringLiteral("EDICOM");
        p.Tamanio = d.Tamanio;
        p.Referencia = d.Referencia;
        Lista << p;
    }
}

void TTransportesEDI::ListarEDIVERSA(QList<TDocumentoPendienteEDI>& Lista)
{
    TFTPClient cliente;
    QString error;
    if (!ConectarFTP(QStringLiteral("EDIVERSA"), cliente, error))
        return;
    TFTPDetailedListing listado;
    try {
        listado = cliente.ListDetails();
    } catch (const EFTPError& e) {
        MensajeAviso(e.Message());
        return;
    }
    for (const TFTPEntry& e : listado.Entries) {
        if (!e.IsFile())
            continue;
        // Acknowledgements share the mailbox with the received documents; they are skipped because
        // ComprobarDocumentoEDIVERSA reads and deletes them. Upper case makes "F12.dsn" match as
        // well.
        const QString extension = e.Name.section(QLatin1Char('.'), 1, 1).toUpper();
        if (extension == QLatin1String("DSN") || extension == QLatin1String("MDN"))
            continue;
        TDocumentoPendienteEDI p;
        QString remitente;
        RemitenteEIdEDIVERSA(e.Name, remitente, p.IdDocumento);
        // The modification stamp holds the date in its first eight characters and the time in the
        // next six: "20240115093000" gives 15 January 2024 and 09:30:00.
        p.Fecha = TextoAFechaEDI(e.Modify.left(8)).date();
        p.Hora = QTime::fromString(e.Modify.mid(8, 6), QStringLiteral("HHmmss"));
        if (!remitente.isEmpty()) {
            const auto c = ClienteDeBuzonEDI(remitente);
            p.CodigoCliente = c.first;
            p.NombreCliente = c.second;
        }
        p.Origen = QStringLiteral("EDIVERSA");
        // A negative size is listed as 0.
        p.Tamanio = qMax<qint64>(e.Size, 0);
        // The full file name, not the shortened identifier, because downloading and deleting
        // address the mailbox file by it.
        p.Referencia = e.Name;
        Lista << p;
    }
}

void TTransportesEDI::ListarNEXMART(QList<TDocumentoPendienteEDI>& Lista)
{
    TFTPClient cliente;
    QString error;
    if (!ConectarFTP(QStringLiteral("NEXMART"), cliente, error))
        return;
    const QString carpeta = ValorClave(QStringLiteral("CarpetaBajada"), ExtraerSeccionINI(QStringLiteral("NEXMART"), CfgEDI())).trimmed();
    TFTPDetailedListing listado;
    try {
        // With no folder configured, the folder the login starts in is listed.
        if (!carpeta.isEmpty())
            cliente.ChangeDir(carpeta);
        listado = cliente.ListDetails();
    } catch (const EFTPError& e) {
        MensajeAviso(e.Message());
        return;
    }
    // The raw listing lines are taken, not the parsed entries: each whole line becomes the
    // identifier, and date, customer, size and reference keep their defaults.
    for (const QString& linea : listado.Lines) {
        TDocumentoPendienteEDI p;
        p.IdDocumento = linea;
        p.Origen = QStringLiteral("NEXMART");
        p.Estado = QStringLiteral("Pendiente");
        Lista << p;
    }
}

QList<TDocumentoPendienteEDI> TTransportesEDI::DocumentosPendientesEDI()
{
    QList<TDocumentoPendienteEDI> lista;
    // The providers are independent: one that fails shows its message and adds nothing or stops
    // early, and the others are still listed.
    if (TieneConexionEDICOM())
        ListarEDICOM(lista);
    if (TieneConexionEDIVERSA())
        ListarEDIVERSA(lista);
    if (TieneConexionNEXMART())
        ListarNEXMART(lista);
    return lista;
}

void TTransportesEDI::GetListaDocumentosEDI(TDataSet& Temporal)
{
    for (const TDocumentoPendienteEDI& p : DocumentosPendientesEDI()) {
        Temporal.Append();
        Temporal.FieldByName(QStringLiteral("IdDocumento"))->SetValue(p.IdDocumento);
        // An invalid date or time becomes null instead of a made-up value; NexMart documents have
        // neither.
        Temporal.FieldByName(QStringLiteral("Fecha"))->SetValue(p.Fecha.isValid() ? QVariant(p.Fecha.startOfDay()) : QVariant());
        // A time alone is stored on 30 December 1899, day zero of Delphi's TDateTime, so 09:30
        // becomes 1899-12-30 09:30.
        Temporal.FieldByName(QStringLiteral("Hora"))->SetValue(p.Hora.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), p.Hora)) : QVariant());
        Temporal.FieldByName(QStringLiteral("CodigoCliente"))->SetValue(p.CodigoCliente);
        Temporal.FieldByName(QStringLiteral("NombreCliente"))->SetValue(p.NombreCliente);
        Temporal.FieldByName(QStringLiteral("Origen"))->SetValue(p.Origen);
        Temporal.FieldByName(QStringLiteral("Tamanio"))->SetValue(p.Tamanio);
        Temporal.FieldByName(QStringLiteral("Referencia"))->SetValue(p.Referencia);
        Temporal.FieldByName(QStringLiteral("RutaArchivo"))->SetValue(p.RutaArchivo);
        Temporal.FieldByName(QStringLiteral("Estado"))->SetValue(p.Estado);
        Temporal.Post();
    }
}
