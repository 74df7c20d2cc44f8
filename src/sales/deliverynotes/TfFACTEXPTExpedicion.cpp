/*
 * Runs the life of one delivery note's carrier shipment against the ALBARAN row: preparing it,
 * sending it, cancelling it and printing its labels. The methods keep no note in memory; they take
 * NumeroAlbaran and read the row again, so edits must be stored before Enviar or TiposServicio is
 * called. Inicializar comes first, because it fills in the transport date, time and label
 * configuration that Enviar checks. Carrier calls go through a replaceable service object, and its
 * answers are plain texts judged by their prefix.
 */
#include "sales/deliverynotes/TfFACTEXPTExpedicion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/masters/ReglasTransportista.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFile>
#include <QRegularExpression>

#include <array>

namespace
{

// Holds the program-wide service object. It is handed out by reference so that the installer below
// can assign to it, and being a local static it is constructed on the first call, whatever the
// start-up order of other statics.
std::shared_ptr<TServiciosTransportista>& Programa()
{
    static std::shared_ptr<TServiciosTransportista> servicios;
    return servicios;
}

// Cuts at the first comma, then at the first "(" and trims: "24(Urgente),48(Normal)" gives
// "24(Urgente)" and then "24".
QString PrimeraOpcion(const QString& Valor)
{
    return Valor.section(QLatin1Char(','), 0, 0).section(QLatin1Char('('), 0, 0).trimmed();
}

} // namespace

// The text has to begin with "Error:", since Enviar, Eliminar and ImprimirEtiquetas recognise a
// failure by that prefix alone.
QString TServiciosTransportista::Falta()
{
    return QStringLiteral("Error: Los servicios web de transportistas no están disponibles.");
}
// The base class is usable as it is: each operation answers the failure text, so callers need no
// null check and take their normal error path.
QString TServiciosTransportista::EnviarExpedicionTransportista(int, int, const QString&, double) { return Falta(); }
QString TServiciosTransportista::EliminarExpedicionTransportista(int, int, const QString&) { return Falta(); }
QString TServiciosTransportista::ObtenerServiciosTransportista(int, int, const QString&, double) { return Falta(); }
QString TServiciosTransportista::ImprimirEtiquetaPDF(const QString&, const QString&) { return Falta(); }
QString TServiciosTransportista::ImprimirEtiquetaTexto(const QString&, const QString&) { return Falta(); }

// Replaces the shared object. A TExpedicionTransporte that has already resolved its services keeps
// the earlier one; passing null brings back the failing defaults.
void EstablecerServiciosTransportistaPrograma(std::shared_ptr<TServiciosTransportista> Servicios)
{
    Programa() = std::move(Servicios);
}

std::shared_ptr<TServiciosTransportista> ServiciosTransportistaPrograma()
{
    // Answers a fresh base object when nothing is installed, without storing it, so the result is
    // not null and a later installation still takes effect.
    if (!Programa())
        return std::make_shared<TServiciosTransportista>();
    return Programa();
}

TExpedicionTransporte::TExpedicionTransporte(TXOQDatabase* Database, TMDFacturacion& Facturacion,
                                             std::shared_ptr<TServiciosTransportista> Servicios)
    : m_db(Database), m_facturacion(Facturacion), m_servicios(std::move(Servicios))
{
}

// Resolved at the first carrier call and not in the constructor, so services installed between the
// two are still found. From then on the same object is used, kept alive by the shared pointer.
TServiciosTransportista& TExpedicionTransporte::Servicios()
{
    if (!m_servicios)
        m_servicios = ServiciosTransportistaPrograma();
    return *m_servicios;
}

// Collects the lines between the "[Nombre]" header and the next header. Headers are dropped, blank
// lines are kept, a section that appears twice has its lines joined in order, and a missing
// section gives an empty text.
QString TExpedicionTransporte::Seccion(const QString& Nombre, const QString& Texto)
{
    QStringList lineas;
    bool dentro = false;
    // "\r\n" stands first in the pattern so that a Windows line end counts as one break; otherwise
    // it would yield an extra empty line.
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (l.trimmed().startsWith(QLatin1Char('['))) {
            // Any line starting with "[" ends the current section, whether or not it names the
            // wanted one. The comparison ignores case and outer blanks.
            dentro = l.trimmed().compare(QLatin1Char('[') + Nombre + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (dentro)
            lineas << l;
    }
    return lineas.join(kCRLF);
}

// Turns each template line into "name=value" ended by CRLF. For example
// "TipoServicio+TipoEnvio=24+1(Urgente),48+2(Normal)" first becomes "24+1", then the two lines
// "TipoServicio=24" and "TipoEnvio=1". A line without "=" gives a key with an empty value, and a
// line without a name is dropped.
QString TExpedicionTransporte::ExpandirPlantilla(const QString& Plantilla)
{
    QString cfg;
    for (const QString& l : Plantilla.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const int igual = l.indexOf(QLatin1Char('='));
        const QString nombre = (igual < 0 ? l : l.left(igual)).trimmed();
        if (nombre.isEmpty())
            continue;
        const QString valor = igual < 0 ? QString() : l.mid(igual + 1);
        // The comma is what marks a list. A value without one is kept whole, including any "("
        // part and its blanks.
        const QString elegido = valor.contains(QLatin1Char(',')) ? PrimeraOpcion(valor) : valor;
        if (nombre.contains(QLatin1Char('+'))) {
            cfg += nombre.section(QLatin1Char('+'), 0, 0).trimmed() + QLatin1Char('=') +
                   elegido.section(QLatin1Char('+'), 0, 0).trimmed() + kCRLF;
            // If the value has no "+", the second name receives an empty value.
            cfg += nombre.section(QLatin1Char('+'), 1, 1).trimmed() + QLatin1Char('=') +
                   elegido.section(QLatin1Char('+'), 1, 1).trimmed() + kCRLF;
        } else {
            cfg += nombre + QLatin1Char('=') + elegido + kCRLF;
        }
    }
    return cfg;
}

// Reaches the carrier through the note's CodigoTransporte, for callers that have not read the
// carrier's row themselves.
QString TExpedicionTransporte::Configuracion(int NumeroAlbaran)
{
    return Seccion(QStringLiteral("Configuracion"),
                   LeerFilaMapa(m_db->Conexion(),
                        QStringLiteral("SELECT T.CfgServicioWeb FROM ALBARAN A INNER JOIN TRANSPRT T "
                                       "ON T.Codigo = A.CodigoTransporte WHERE A.NumeroAlbaran = ?"),
                        {NumeroAlbaran})
                       .value("CfgServicioWeb")
                       .toString());
}

// Not a pure read: while no shipment exists it also stores date, time and configuration in the
// note, so calling it again moves FechaTransporte to the day of Ahora.
TEstadoExpedicion TExpedicionTransporte::Inicializar(int NumeroAlbaran, const QDateTime& Ahora)
{
    TSqlConnection& c = m_db->Conexion();
    TEstadoExpedicion e;
    const QVariantMap a = LeerFilaMapa(c,
                               QStringLiteral("SELECT CodigoTransporte, CodigoCliente, SituacionEnvio, IdEnvio, "
                                              "CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = ?"),
                               {NumeroAlbaran});
    const QString cfgTransportista =
        LeerFilaMapa(c, QStringLiteral("SELECT CfgServicioWeb FROM TRANSPRT WHERE Codigo = ?"), {a.value("CodigoTransporte")})
            .value("CfgServicioWeb")
            .toString();
    const QString configuracion = Seccion(QStringLiteral("Configuracion"), cfgTransportista);
    e.ProveedorServicio = ValorClave(QStringLiteral("ProveedorServicio"), configuracion);
    // A carrier that does not set the key gets "SI", so the service type is required by default.
    e.ValidarTipoServicio = ValorClaveDefecto(QStringLiteral("ValidarTipoServicio"), configuracion, QStringLiteral("SI"));
    e.Situacion = a.value("SituacionEnvio").toString();
    e.IdEnvio = a.value("IdEnvio").toString().trimmed();
    e.Cfg = a.value("CfgEtiquetaServicioWeb").toString();
    // "Incorrecta" counts as no shipment, which lets a failed send be corrected and repeated.
    e.Existe = !e.Situacion.isEmpty() && e.Situacion != QLatin1String("Incorrecta");
    if (e.Existe) {
        e.PuedeEliminar = e.PuedeImprimir = true;
    } else {
        e.PuedeEnviar = e.Editable = true;
        // An id can remain without a valid shipment. Enviar refuses while there is one, so
        // cancelling must be possible here too.
        e.PuedeEliminar = !e.IdEnvio.isEmpty();
        const QString hora = ValorClave(QStringLiteral("HoraTransporte"), configuracion).trimmed();
        QTime t = Ahora.time();
        // Seconds are tried first, then the short form: "8:30" fails "H:mm:ss" and is read by
        // "H:mm". A text that fits neither leaves the time of Ahora.
        if (!hora.isEmpty() && QTime::fromString(hora, QStringLiteral("H:mm:ss")).isValid())
            t = QTime::fromString(hora, QStringLiteral("H:mm:ss"));
        else if (!hora.isEmpty() && QTime::fromString(hora, QStringLiteral("H:mm")).isValid())
            t = QTime::fromString(hora, QStringLiteral("H:mm"));
        // The template is used only when the note has no configuration, so that reopening does not
        // overwrite the user's edits.
        if (e.Cfg.trimmed().isEmpty())
            e.Cfg = ExpandirPlantilla(Seccion(QStringLiteral("Plantilla"), cfgTransportista));
        // With no template either there is nothing to edit, but PuedeEnviar stays true: Enviar
        // then records the note as "Indefinida".
        if (e.Cfg.trimmed().isEmpty())
            e.Editable = false;
        // Date and time live in two date-time columns: the date at midnight, the time on
        // 1899-12-30. Milliseconds are dropped from the time.
        c.Execute(QStringLiteral("UPDATE ALBARAN SET FechaTransporte = ?, HoraTransporte = ?, CfgEtiquetaServicioWeb = ? "
                                 "WHERE NumeroAlbaran = ?"),
                  {QDateTime(Ahora.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())),
                   e.Cfg, NumeroAlbaran});
    }
    // Must follow the template step above, so that a new note shows the types just expanded.
    e.TipoEtiqueta = ValorClave(QStringLiteral("TipoEtiqueta"), e.Cfg);
    e.TipoServicio = ValorClave(QStringLiteral("TipoServicio"), e.Cfg);
    e.TipoEnvio = ValorClave(QStringLiteral("TipoEnvio"), e.Cfg);
    // The customer's instruction applies only to a note with an empty state; after "Incorrecta"
    // the types already in the configuration stay. "24,1" proposes service 24 and shipment type 1.
    // Only the returned state changes here, not Cfg or the stored row.
    if (e.Situacion.isEmpty() && ModuloDatos) {
        const QString instruccion = ModuloDatos->GetValorInstruccionTabla(
            QStringLiteral("CLIENTE"), a.value("CodigoCliente").toString(), QStringLiteral("TipoServicioTransporte"));
        if (!instruccion.isEmpty()) {
            e.TipoServicio = instruccion.section(QLatin1Char(','), 0, 0);
            e.TipoEnvio = instruccion.section(QLatin1Char(','), 1, 1);
        }
    }
    return e;
}

// Works on the configuration stored in the note, not on a copy held by the caller, so keys changed
// by earlier calls are kept.
bool TExpedicionTransporte::AsignarTipo(int NumeroAlbaran, const QString& Clave, const QString& Valor, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    QString cfg = LeerFilaMapa(c, QStringLiteral("SELECT CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran})
                      .value("CfgEtiquetaServicioWeb")
                      .toString();
    // An unchanged value counts as success without an UPDATE.
    if (ValorClave(Clave, cfg) == Valor)
        return true;
    AsignarValorClave(Clave, Valor, cfg);
    const TSqlResult r =
        c.Execute(QStringLiteral("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = ? WHERE NumeroAlbaran = ?"), {cfg, NumeroAlbaran});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Answers 0 when the totals cannot be calculated, and that 0 is then what the carrier operations
// receive.
double TExpedicionTransporte::TotalAlbaran(int NumeroAlbaran)
{
    std::array<double, 24> totales{};
    return m_facturacion.CalculaTotalesAlbaran(NumeroAlbaran, QStringLiteral("Todo"), totales, false) ? totales[7] : 0;
}

// Records a state together with the moment of the request, split into date and time columns as for
// the transport date. Error is touched only on failure.
bool TExpedicionTransporte::Actualizar(int NumeroAlbaran, const QString& Situacion, const QDateTime& Momento,
                                       QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE ALBARAN SET SituacionEnvio = ?, FechaSolicitudEnvio = ?, HoraSolicitudEnvio = ? "
                       "WHERE NumeroAlbaran = ?"),
        {Situacion, QDateTime(Momento.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), Momento.time()), NumeroAlbaran});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// The checks run before any write or carrier call, so a refusal by them leaves the note as it was.
// TipoServicio is only checked; what travels to the carrier is the stored configuration, so the
// type must have been written there beforehand.
TResultadoExpedicion TExpedicionTransporte::Enviar(int NumeroAlbaran, const QString& TipoServicio, QString& Mensaje,
                                                   const QDateTime& Ahora)
{
    const QVariantMap a = LeerFilaMapa(m_db->Conexion(),
                               QStringLiteral("SELECT CodigoTransporte, FechaTransporte, HoraTransporte, IdEnvio, "
                                              "CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = ?"),
                               {NumeroAlbaran});
    const QString validar = ValorClaveDefecto(QStringLiteral("ValidarTipoServicio"), Configuracion(NumeroAlbaran),
                                              QStringLiteral("SI"));
    const QDateTime fecha = a.value("FechaTransporte").toDateTime();
    const QDateTime hora = a.value("HoraTransporte").toDateTime();
    // The time is only tested for validity, because its column carries the fixed day 1899-12-30
    // and no real date.
    if (!fecha.isValid() || EsFechaVacia(fecha) || !hora.isValid()) {
        Mensaje = QStringLiteral("Es necesario rellenar la Fecha/Hora de transporte.");
        return TResultadoExpedicion::Rechazado;
    }
    const QString cfg = a.value("CfgEtiquetaServicioWeb").toString();
    const bool conCfg = !cfg.trimmed().isEmpty();
    // Only the exact text "SI" demands a service type, and only when there is a configuration to
    // send.
    if (conCfg && TipoServicio.trimmed().isEmpty() && validar == QLatin1String("SI")) {
        Mensaje = QStringLiteral("Es necesario rellenar el Tipo de Servicio.");
        return TResultadoExpedicion::Rechazado;
    }
    if (!a.value("IdEnvio").toString().trimmed().isEmpty()) {
        Mensaje = QStringLiteral("Ya hay una expedición para este registro. Elimínela para crear una nueva.");
        return TResultadoExpedicion::Rechazado;
    }
    QString error;
    // Without a configuration the carrier is not contacted; recording the state is the whole
    // operation, so a failed UPDATE means refused.
    if (!conCfg) {
        if (!Actualizar(NumeroAlbaran, QStringLiteral("Indefinida"), Ahora, error)) {
            Mensaje = error;
            return TResultadoExpedicion::Rechazado;
        }
        return TResultadoExpedicion::Indefinida;
    }
    const QString respuesta = Servicios().EnviarExpedicionTransportista(
        NumeroAlbaran, a.value("CodigoTransporte").toInt(), cfg, TotalAlbaran(NumeroAlbaran));
    if (respuesta.startsWith(QLatin1String("Error:"))) {
        Mensaje = respuesta;
        // Storing "Incorrecta" keeps the note editable at the next Inicializar.
        Actualizar(NumeroAlbaran, QStringLiteral("Incorrecta"), Ahora, error);
        return TResultadoExpedicion::Incorrecta;
    }
    // After an accepted send this method writes neither SituacionEnvio nor IdEnvio itself; it just
    // passes on the carrier's text.
    Mensaje = respuesta;
    return TResultadoExpedicion::Correcta;
}

TResultadoExpedicion TExpedicionTransporte::Eliminar(int NumeroAlbaran, QString& Mensaje)
{
    const QVariantMap a = LeerFilaMapa(m_db->Conexion(),
                               QStringLiteral("SELECT CodigoTransporte, SituacionEnvio, IdEnvio FROM ALBARAN "
                                              "WHERE NumeroAlbaran = ?"),
                               {NumeroAlbaran});
    // An "Indefinida" note was recorded without contacting the carrier, so it is undone locally
    // and needs no id. This test must precede the id check, which would otherwise refuse it.
    if (a.value("SituacionEnvio").toString() == QLatin1String("Indefinida")) {
        const TSqlResult r = m_db->Conexion().Execute(
            QStringLiteral("UPDATE ALBARAN SET SituacionEnvio = '', FechaSolicitudEnvio = ?, HoraSolicitudEnvio = ? "
                           "WHERE NumeroAlbaran = ?"),
            {FechaVacia(), FechaVacia(), NumeroAlbaran});
        Mensaje = r.ok ? QString() : r.error;
        return r.ok ? TResultadoExpedicion::Eliminada : TResultadoExpedicion::Rechazado;
    }
    const QString id = a.value("IdEnvio").toString().trimmed();
    const QString proveedor = ValorClave(QStringLiteral("ProveedorServicio"), Configuracion(NumeroAlbaran));
    if (SinDatosExpedicion(id, proveedor)) {
        Mensaje = QStringLiteral("No hay datos de expedición en este registro.");
        return TResultadoExpedicion::Rechazado;
    }
    const QString respuesta =
        Servicios().EliminarExpedicionTransportista(NumeroAlbaran, a.value("CodigoTransporte").toInt(), id);
    if (respuesta.startsWith(QLatin1String("Error:"))) {
        Mensaje = respuesta;
        return TResultadoExpedicion::Rechazado;
    }
    if (respuesta.startsWith(QLatin1String("Advertencia:"))) {
        // "Advertencia: ya anulada" is answered as Aviso with the message "ya anulada".
        Mensaje = respuesta.mid(QStringLiteral("Advertencia:").size()).trimmed();
        return TResultadoExpedicion::Aviso;
    }
    Mensaje = QStringLiteral("Expedición eliminada correctamente.");
    return TResultadoExpedicion::Eliminada;
}

// Uses the stored configuration and the calculated total, the same inputs as a send, and returns
// the carrier's text unchanged, errors included.
QString TExpedicionTransporte::TiposServicio(int NumeroAlbaran)
{
    const QVariantMap a = LeerFilaMapa(m_db->Conexion(),
                               QStringLiteral("SELECT CodigoTransporte, CfgEtiquetaServicioWeb FROM ALBARAN "
                                              "WHERE NumeroAlbaran = ?"),
                               {NumeroAlbaran});
    return Servicios().ObtenerServiciosTransportista(NumeroAlbaran, a.value("CodigoTransporte").toInt(),
                                                     a.value("CfgEtiquetaServicioWeb").toString(),
                                                     TotalAlbaran(NumeroAlbaran));
}

// The two types are stored as one text, such as "24,1", which Inicializar splits at the comma;
// TipoServicio must therefore not contain one.
bool TExpedicionTransporte::GuardarTipoServicioCliente(int NumeroAlbaran, const QString& TipoServicio,
                                                       const QString& TipoEnvio, QString& Error)
{
    const QVariant cliente = LeerFilaMapa(m_db->Conexion(), QStringLiteral("SELECT CodigoCliente FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                  {NumeroAlbaran})
                                 .value("CodigoCliente");
    if (!cliente.isValid() || !ModuloDatos) {
        Error = QStringLiteral("No existe el albarán ") + QString::number(NumeroAlbaran);
        return false;
    }
    // Both types, in the form the dialog reads back.
    ModuloDatos->SetValorInstruccionTabla(QStringLiteral("CLIENTE"), cliente.toString(),
                                          QStringLiteral("TipoServicioTransporte"), TipoServicio + QLatin1Char(',') + TipoEnvio);
    return true;
}

bool TExpedicionTransporte::SinDatosExpedicion(const QString& IdEnvio, const QString& ProveedorServicio)
{
    // The export-file carriers keep no shipment id and are cancelled all the same.
    return IdEnvio.trimmed().isEmpty() && ProveedorServicio != QLatin1String("DACHSER") &&
           ProveedorServicio != QLatin1String("ARGITRANSRDA");
}

// Does not look at the shipment state; the caller must offer it only while the note is editable.
// The time is put on 1899-12-30, as in Inicializar.
bool TExpedicionTransporte::AsignarFechaHoraTransporte(int NumeroAlbaran, const QDate& Fecha, const QTime& Hora,
                                                       QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE ALBARAN SET FechaTransporte = ?, HoraTransporte = ? WHERE NumeroAlbaran = ?"),
        {QDateTime(Fecha, QTime(0, 0)), QDateTime(QDate(1899, 12, 30), Hora), NumeroAlbaran});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Replaces the whole configuration with the text as given, without checking its keys. A blank text
// makes a later Enviar take the "Indefinida" path.
bool TExpedicionTransporte::AsignarConfiguracion(int NumeroAlbaran, const QString& Cfg, QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = ? WHERE NumeroAlbaran = ?"), {Cfg, NumeroAlbaran});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// A label that fails does not stop the rest; its problem is added to the list. A note with no
// stored labels also gives an empty list.
QStringList TExpedicionTransporte::ImprimirEtiquetas(int NumeroAlbaran)
{
    QStringList problemas;
    TSqlConnection& c = m_db->Conexion();
    const QVariantMap transportista =
        LeerFilaMapa(c,
                     QStringLiteral("SELECT T.Codigo, T.CfgServicioWeb FROM ALBARAN A INNER JOIN TRANSPRT T "
                                    "ON T.Codigo = A.CodigoTransporte WHERE A.NumeroAlbaran = ?"),
                     {NumeroAlbaran});
    const QString impresora = ReglasTransportista::ImpresoraEtiquetas(
        transportista.value("Codigo").toInt(), transportista.value("CfgServicioWeb").toString());
    const QString clave = QString::number(NumeroAlbaran);
    const TSqlResult etiquetas =
        c.Execute(QStringLiteral("SELECT IdObjeto, TipoObjeto FROM BLOBTAB WHERE NombreTabla = 'ALBARAN' AND "
                                 "ClaveTabla = ? AND Nombre LIKE '%Etiqueta-%' ORDER BY IdObjeto"),
                  {clave});
    // If the query itself fails, its error is the only problem reported.
    if (!etiquetas.ok)
        return {etiquetas.error};
    for (const auto& fila : etiquetas.rows) {
        // The attachment is obtained as a file on disk; an empty path means it could not be read.
        const QString archivo = ModuloDatos ? ModuloDatos->GetArchivoEnBLOBTAB(QStringLiteral("ALBARAN"), clave,
                                                                               fila[0].toString())
                                            : QString();
        if (archivo.isEmpty()) {
            problemas << QStringLiteral("No se ha podido leer la etiqueta ") + fila[0].toString();
            continue;
        }
        QString respuesta;
        if (fila[1].toString().toUpper() == QLatin1String("PDF")) {
            respuesta = Servicios().ImprimirEtiquetaPDF(archivo, impresora);
        } else {
            QFile f(archivo);
            // Latin-1 maps each byte to one character, so printer commands and control bytes are
            // not altered by decoding.
            const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
            f.close();
            respuesta = Servicios().ImprimirEtiquetaTexto(texto, impresora);
        }
        // The file is removed as soon as the service returns, so a PDF service must have finished
        // with it by then and not just queued its path.
        QFile::remove(archivo);
        if (respuesta.startsWith(QLatin1String("Error:")))
            problemas << respuesta;
    }
    return problemas;
}
