// DACHSER and ARGITRANS/RDA: the shipment handed over as a one-line record file that the
// carrier's own program takes from a folder. The line is built from the field templates of
// the note's label settings; the two carriers differ only in the separator and the extension.
#include "webservices/TMDServiciosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/soap/ClienteSoap.h"
#include "webservices/soap/SerDACHSER.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace registro
{
// Raises the text as a std::runtime_error in UTF-8, the encoding that the handler in
// EliminarExpedicionDACHSER_SOAP assumes when it turns what() back into text.
[[noreturn]] void Fallar(const QString& Texto)
{
    throw std::runtime_error(Texto.toStdString());
}

// A value as the templates format it: numbers with "." and up to 15 digits, dates as ISO text.
QString Texto(const QVariant& Valor)
{
    // The type is looked at before nullness, so a null that still carries a floating type comes
    // out as "0", while a null of a type handled by the default branch comes out empty. Fifteen
    // digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    switch (Valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(Valor.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return Valor.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return Valor.toDate().toString(Qt::ISODate);
    default:
        return Valor.isNull() ? QString() : Valor.toString();
    }
}

} // namespace registro

// Checks the whole comma-separated list first, then reads the columns with one query and joins
// their values with "|" in the order of the template. A note that is not found gives an empty
// text, not an error.
QString TMDServiciosWeb::ColumnasAlbaran(const QString& Fuente, int NumeroAlbaran)
{
    // A template names columns of the note, never an expression: no user of the shipment
    // window may run SQL of their own.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Throws with the whole template text, not just the bad piece. The loop below depends on this
    // never returning, because it goes on to read *i.
    const auto rechazo = [&] { registro::Fallar(QStringLiteral("expresión no admitida en la plantilla: ") + Fuente); };
    QStringList definidas;
    for (const TSqlColumnInfo& c : Conexion().Catalogue().Columns(QStringLiteral("ALBARAN")))
        definidas << c.name;
    QStringList columnas;
    // Empty pieces are kept by split and fail the pattern, so "A,,B" and an empty source are both
    // refused outright.
    for (const QString& parte : Fuente.split(QLatin1Char(','))) {
        const QString p = parte.trimmed();
        const auto i = std::find_if(definidas.cbegin(), definidas.cend(),
                                    [&](const QString& d) { return d.compare(p, Qt::CaseInsensitive) == 0; });
        if (!nombre.match(p).hasMatch() || i == definidas.cend())
            rechazo();
        // The catalogue's own spelling goes into the statement, not the text typed in the
        // template, which only has to match it without regard to case.
        columnas << *i;
    }
    // Column names cannot be bound as parameters, so they are concatenated, and the checks above
    // must stay ahead of this line. The note number is bound.
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                                QStringLiteral(" FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                            {NumeroAlbaran});
    if (!r.ok)
        registro::Fallar(r.error);
    // A null column still adds its empty text, so the bars keep their places: values 5, null and 7
    // give "5||7".
    QStringList valores;
    if (!r.rows.isEmpty())
        for (const QVariant& v : r.rows.front())
            valores << registro::Texto(v);
    return valores.join(QLatin1Char('|'));
}

// Loads the shipment data once and walks the templates in the order PlantillasRegistro returns
// them, which is the order of the fields in the line.
QString TMDServiciosWeb::LineaRegistro(const QString& Etiqueta, int NumeroAlbaran, QChar Separador)
{
    TMDServiciosWeb_DatosExpedicion d;
    ObtenerDatosExpedicionAlbaran(NumeroAlbaran, d, {});
    QString linea;
    for (const TMDServiciosWeb_PlantillaRegistro& p : PlantillasRegistro(Etiqueta)) {
        QString campo;
        // "D" is literal text and skips type, format and width. "C" is a property of the shipment
        // data, except NumeroAlbaran, which comes from the argument. "X" is a list of columns of
        // the note, formatted as one value after they are joined.
        if (p.Clase == QLatin1String("D"))
            campo = p.Fuente;
        else if (p.Clase == QLatin1String("C"))
            campo = FormatearCampoDACHSER(p.Fuente == QLatin1String("NumeroAlbaran")
                                              ? QString::number(NumeroAlbaran)
                                              : registro::Texto(ValorPropiedadExpedicion(d, p.Fuente)),
                                          p.Tipo, p.Formato, p.Ancho);
        else if (p.Clase == QLatin1String("X"))
            campo = FormatearCampoDACHSER(ColumnasAlbaran(p.Fuente, NumeroAlbaran), p.Tipo, p.Formato, p.Ancho);
        // Runs for every template, so one with another class or an empty value still hands over an
        // empty field instead of being skipped.
        AnadirCampoRegistro(linea, campo, Separador);
    }
    return linea;
}

// Serves both routes: the folder delivery and the web service, which uploads a file made from this
// same line.
QString TMDServiciosWeb::ObtenerDatosEnvioDACHSER(const QString& Etiqueta, int NumeroAlbaran)
{
    return LineaRegistro(Etiqueta, NumeroAlbaran, QLatin1Char(';'));
}

QString TMDServiciosWeb::ObtenerDatosEnvioARGITRANSRDA(const QString& Etiqueta, int NumeroAlbaran)
{
    return LineaRegistro(Etiqueta, NumeroAlbaran, QLatin1Char('|'));
}

// Returns the full path of the finished file, which the callers need to remove it or upload it.
// Every failure it detects is thrown, so a returned path means the record was committed.
QString TMDServiciosWeb::EscribirRegistro(const QString& Carpeta, int NumeroAlbaran, const QString& Linea,
                                         const QString& Extension)
{
    // Tested before QDir is built, because QDir takes an empty path as the current directory,
    // which would pass the existence test below and receive the file.
    if (Carpeta.trimmed().isEmpty())
        registro::Fallar(QStringLiteral("No se ha configurado la carpeta de los ficheros de expediciones."));
    const QDir carpeta(Carpeta);
    if (!carpeta.exists())
        registro::Fallar(QStringLiteral("No existe la carpeta ") + Carpeta);
    // The day comes from Reloj and the time from the system clock; both go into the moment from
    // which the file name is made.
    const QString ruta =
        carpeta.filePath(NombreArchivoRegistro(NumeroAlbaran, QDateTime(Reloj::Hoy(), QTime::currentTime()), Extension));
    // Written under a temporary name and renamed when whole: the carrier's program never takes
    // half a record.
    QSaveFile archivo(ruta);
    // Encoded before writing so that the count returned by write is compared with bytes in the
    // file's encoding, not with characters of the line.
    const QByteArray bytes = CodificarWindows1252(Linea + QStringLiteral("\r\n"));
    // The order of the three tests matters: commit is reached only after a complete write. If any
    // step fails, QSaveFile drops the temporary file and leaves a file already at that path as it
    // was.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() || !archivo.commit())
        registro::Fallar(QStringLiteral("No se puede escribir el archivo ") + ruta + QStringLiteral(": ") +
                         archivo.errorString());
    return ruta;
}

// The file comes first and the mark second: a failed write throws before the note is touched, and
// a failed mark takes the file back. The identifier is empty because a folder gives no answer to
// take one from.
void TMDServiciosWeb::EntregarRegistro(const QString& Carpeta, int NumeroAlbaran, const QString& Linea,
                                       const QString& Extension)
{
    const QString ruta = EscribirRegistro(Carpeta, NumeroAlbaran, Linea, Extension);
    try {
        MarcarRegistrada(NumeroAlbaran, QString());
    } catch (...) {
        // The note does not say it was sent: the carrier must not get it either.
        QFile::remove(ruta);
        // The original exception goes on to the caller, so the reason for the failed mark is not
        // replaced by anything from the removal.
        throw;
    }
}

// The setting "URL" holds a folder path here, not a web address. The empty return means success;
// failures leave as exceptions, unlike in the web service variant, which turns most of them into
// text.
QString TMDServiciosWeb::GenerarExpedicionDACHSER(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    EntregarRegistro(Valor(Cfg, QStringLiteral("URL")), NumeroAlbaran, ObtenerDatosEnvioDACHSER(Etiqueta, NumeroAlbaran),
                     QStringLiteral(".csv"));
    return {};
}

QString TMDServiciosWeb::GenerarExpedicionARGITRANSRDA(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    EntregarRegistro(Valor(Cfg, QStringLiteral("URL")), NumeroAlbaran,
                     ObtenerDatosEnvioARGITRANSRDA(Etiqueta, NumeroAlbaran), QStringLiteral(".txt"));
    return {};
}

// ---- DACHSER's web service

std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteDACHSER(const QString& Cfg, const QString& Operacion)
{
    auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("DACHSER"), Operacion);
    // The same text, such as "SerDACHSER.general", is both the key in the settings and the slot in
    // the client. A slot without a configured value is not inserted, so the settings need to name
    // only the namespaces that differ.
    for (const char* espacio : {"servicio", "general", "creacion", "excepciones", "resultados", "eliminacion"}) {
        const QString slot = QStringLiteral("SerDACHSER.") + QLatin1String(espacio);
        const QString ns = Valor(Cfg, slot);
        if (!ns.isEmpty())
            cliente->EspaciosNombres.insert(slot, ns);
    }
    return cliente;
}

namespace registro
{
// A refusal of one of DACHSER's services, or empty when it accepted (code 0).
QString Rechazo(const std::optional<SerDACHSER::ResultadoOperacionVO>& R)
{
    // An absent result and a result without a code both become -1, so neither can pass for
    // acceptance. With no result at all the text is "Error: -1 Sin resultado de la operación" and
    // a line end.
    const int codigo = R ? R->codigoResultado.value_or(-1) : -1;
    if (codigo == 0)
        return {};
    return QStringLiteral("Error: ") + QString::number(codigo) + QLatin1Char(' ') +
           (R ? R->descripcionResultado.value_or(QString()) : QStringLiteral("Sin resultado de la operación")) +
           QStringLiteral("\r\n");
}
} // namespace registro

// Writes the record file, uploads it, asks for the outcome with the request number received,
// records the note and then stores the label. An empty return means that all of it worked.
QString TMDServiciosWeb::GenerarExpedicionDACHSER_SOAP(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran)
{
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    const QString numero = QString::number(NumeroAlbaran);
    // Stands outside the try: a failure to build or write the file leaves as an exception, while
    // failures from here on are returned as text.
    const QString ruta =
        EscribirRegistro(v("URLFichero"), NumeroAlbaran, ObtenerDatosEnvioDACHSER(Etiqueta, NumeroAlbaran), QStringLiteral(".csv"));
    // Stays empty until DACHSER has given an identifier, so the handler at the end passes
    // ErrorDeAlta whatever was known when the failure came.
    QString id;
    try {
        SerDACHSER::DatosCargarFicheroExpedicionesVO carga;
        carga.usuario = v("Usuario");
        carga.password = v("ClaveAcceso");
        carga.clienteEtiqueta = v("ClienteEtiqueta");
        // The file's own name: the workstation's folders are none of the carrier's business.
        carga.nombreFichero = QFileInfo(ruta).fileName();
        carga.fichero = ArchivoABase64(ruta);
        SerDACHSER::ResultadoCargarFicheroExpedicionesVO subida;
        {
            auto cliente = ClienteDACHSER(Cfg, QStringLiteral("GenerarExpedidion_") + numero);
            Intercambiar(QStringLiteral("Enviando la expedición a DACHSER..."), [&] {
                subida = SerDACHSER::GetCargarFicheroExpedicionesWSPortType(false, v("URLExpedicion"), cliente)
                             .cargarFicheroExpediciones({}, carga);
            });
            ReiniciarLogServicioWeb();
        }
        QString resultado = registro::Rechazo(subida.resultadoOperacion);
        if (!resultado.isEmpty())
            return resultado;

        SerDACHSER::DatosObtencionIntegracionVO consulta;
        consulta.usuario = carga.usuario;
        consulta.password = carga.password;
        consulta.clienteEtiqueta = carga.clienteEtiqueta;
        // Ties the query to the upload just made; it is the one value the second call takes from
        // the first answer.
        consulta.idPeticion = subida.idPeticion.value_or(QString());
        SerDACHSER::ResultadoObtencionIntegracionVO integracion;
        {
            auto cliente = ClienteDACHSER(Cfg, QStringLiteral("PedirEtiqueta_") + numero);
            // DACHSER integrates the file before it can answer for it.
            if (Enlaces.Esperar)
                Enlaces.Esperar(1000);
            Intercambiar(QStringLiteral("Obteniendo la etiqueta de DACHSER..."), [&] {
                integracion = SerDACHSER::GetObtencionResultadosWSPortType(false, v("URLEtiqueta"), cliente)
                                  .consultaIntegracion({}, consulta);
            });
            ReiniciarLogServicioWeb();
        }
        resultado = registro::Rechazo(integracion.resultadoOperacion);
        if (!resultado.isEmpty())
            return resultado;
        const auto expediciones = integracion.expediciones.value_or(std::vector<SerDACHSER::ExpedicionWSVO>{});
        // Only the first shipment is read, since the file carries one record. Without numUnico
        // there would be nothing to cancel the shipment by, so an empty one counts as no shipment.
        if (expediciones.empty() || expediciones.front().numUnico.value_or(QString()).isEmpty())
            return QStringLiteral("Error: La respuesta de DACHSER no trae \"expediciones\"");
        id = expediciones.front().numUnico.value_or(QString());
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        // Integrated: recorded before the label is stored, so that no failure can lose it.
        MarcarRegistrada(NumeroAlbaran, id, expediciones.front().numExpedicion.value_or(QString()));
        const auto etiquetas = integracion.etiquetas.value_or(std::vector<QString>{});
        // The shipment exists by now, so label problems go through ErrorTrasRegistro with the
        // identifier, not back as a plain refusal.
        if (etiquetas.empty() || etiquetas.front().isEmpty())
            return ErrorTrasRegistro(QStringLiteral("Error: La respuesta de DACHSER no trae \"etiquetas\""), id);
        const QString fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, QByteArray::fromBase64(etiquetas.front().toLatin1()),
                                                       QStringLiteral("Etiqueta-") + id, QStringLiteral(".PDF"),
                                                       QStringLiteral("PDF"), QStringLiteral("EtiquetaDACHSER"), impresora);
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(QStringLiteral("Error: ") + fallo, id);
        return {};
    } catch (const std::exception& e) {
        return ErrorDeAlta(e, id);
    }
}

// Asks DACHSER first and clears the note only after code 0. A refusal or an exception returns its
// text with LimpiarExpedicion not called, so the cancellation can be tried again.
QString TMDServiciosWeb::EliminarExpedicionDACHSER_SOAP(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    auto v = [&](const char* clave) { return Valor(Cfg, QString::fromLatin1(clave)); };
    try {
        SerDACHSER::DatosEliminarExpedicionDTO datos;
        datos.usuario = v("Usuario");
        datos.password = v("ClaveAcceso");
        datos.clienteEtiqueta = v("ClienteEtiqueta");
        // This is the numUnico that the registration recorded as the note's identifier, not the
        // shipment number stored beside it.
        datos.numUnico = IdEnvio;
        SerDACHSER::ResultadoEliminarExpedicionDTO r;
        auto cliente = ClienteDACHSER(Cfg, QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        Intercambiar(QStringLiteral("Anulando la expedición en DACHSER..."), [&] {
            r = SerDACHSER::GetEliminarExpedicionWSPortType(false, v("URLEliminarExpedicion"), cliente)
                    .eliminarExpedicion({}, datos);
        });
        ReiniciarLogServicioWeb();
        const QString rechazo = registro::Rechazo(r.resultadoOperacion);
        if (!rechazo.isEmpty())
            return rechazo;
        // The labels stay with the note: DACHSER keeps the shipment's papers.
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, false);
        return {};
    } catch (const std::exception& e) {
        return QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    }
}
