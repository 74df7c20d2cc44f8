/*
 * Moves EDI files between local folders and an FTP mailbox, in both directions. Leer fills the
 * settings, which the mailbox object copies when it is built. A run opens one connection through
 * Conectar and handles its files one after another over it, with Intentar repeating a failed
 * transfer. A failure before the first file ends the run with Error set, while a failure on one
 * file shows a warning and the loop goes on. A name enters Hechos once its transfer has succeeded
 * and before the source is removed, so a listed file may still be at its source.
 */
#include "edi/messages/BuzonNexMart.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/ReglasEDI.h"
#include "platform/net/FTPClient.h"
#include "platform/net/FTPListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

namespace
{

// An absent or blank key returns true and leaves Valor alone, so the caller's default survives.
// "0" is accepted; "-5" and "30s" are refused with the reason in Error, again without touching
// Valor.
bool EnteroDeAjuste(const QString& Seccion, const QString& Clave, int& Valor, QString& Error)
{
    const QString texto = ValorClave(Clave, Seccion).trimmed();
    if (texto.isEmpty())
        return true;
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok || n < 0) {
        Error = QStringLiteral("El valor de %1 de [NEXMART] no es un número entero: %2").arg(Clave, texto);
        return false;
    }
    Valor = n;
    return true;
}

// One file's transfer, tried again at once after a failure, up to the mailbox's attempts.
bool Intentar(const std::function<bool()>& Paso)
{
    // A false from Paso and an EFTPError both use up an attempt, and the error's text is dropped
    // because the callers word their own warning. An exception of another type is not caught here
    // and leaves the loop at once.
    for (int intento = 0; intento < TBuzonNexMart::kIntentos; ++intento) {
        try {
            if (Paso())
                return true;
        } catch (const EFTPError&) {
        }
    }
    return false;
}

} // namespace

// The texts are stored before the server is checked, so Ajustes may be partly filled when this
// returns false. The numbers keep the defaults of the structure (21, 30 and 300) unless the
// section gives others, and the chain of && stops at the first bad one, which is the one Error
// names.
bool TAjustesBuzonNexMart::Leer(const QString& CfgEDI, TAjustesBuzonNexMart& Ajustes, QString& Error)
{
    const QString seccion = ExtraerSeccionINI(QStringLiteral("NEXMART"), CfgEDI);
    Ajustes.Servidor = ValorClave(QStringLiteral("Servidor"), seccion).trimmed();
    Ajustes.Usuario = ValorClave(QStringLiteral("Usuario"), seccion).trimmed();
    Ajustes.CarpetaBajada = ValorClave(QStringLiteral("CarpetaBajada"), seccion).trimmed();
    Ajustes.CarpetaSubida = ValorClave(QStringLiteral("CarpetaSubida"), seccion).trimmed();
    Ajustes.ClaveAcceso = LeerSecretoMemo(CfgEDI, QStringLiteral("NEXMART"), QStringLiteral("ClaveAcceso"));
    if (Ajustes.Servidor.isEmpty()) {
        Error = QStringLiteral("No se ha indicado el Servidor del buzón de NexMart en los parámetros de EDI");
        return false;
    }
    return EnteroDeAjuste(seccion, QStringLiteral("Puerto"), Ajustes.Puerto, Error) &&
           EnteroDeAjuste(seccion, QStringLiteral("TiempoConexion"), Ajustes.TiempoConexion, Error) &&
           EnteroDeAjuste(seccion, QStringLiteral("TiempoTransferencia"), Ajustes.TiempoTransferencia, Error);
}

QStringList TBuzonNexMart::FicherosPendientes(const QString& Carpeta)
{
    QStringList nombres;
    const QString c = CarpetaEDI(Carpeta);
    // QDir takes an empty path as the working directory, so an empty folder name has to end here
    // with an empty list.
    if (c.isEmpty())
        return nombres;
    for (const QFileInfo& f : QDir(c).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        nombres << f.fileName();
    return nombres;
}

QString TBuzonNexMart::NombreLocalLibre(const QString& Carpeta, const QString& Nombre)
{
    const QDir carpeta(Carpeta);
    if (!QFileInfo::exists(carpeta.filePath(Nombre)))
        return Nombre;
    // The number goes before the last dot: with "orders.txt" and "orders_1.txt" taken, the answer
    // is "orders_2.txt". A name whose only dot comes first, such as ".txt", counts as having no
    // extension and becomes ".txt_1".
    const qsizetype punto = Nombre.lastIndexOf(QLatin1Char('.'));
    const QString base = punto > 0 ? Nombre.left(punto) : Nombre;
    const QString extension = punto > 0 ? Nombre.mid(punto) : QString();
    for (int n = 1;; ++n) {
        const QString otro = base + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(carpeta.filePath(otro)))
            return otro;
    }
}

// Fills the client from the settings, logs in and enters the mailbox folder, so later calls on it
// can use bare file names. A failure in either step puts the FTP error's text into Resultado, and
// the caller returns that result as it is.
bool TBuzonNexMart::Conectar(TFTPClient& Cliente, const QString& Carpeta, TResultadoBuzonNexMart& Resultado) const
{
    Cliente.Host = m_ajustes.Servidor;
    Cliente.Port = m_ajustes.Puerto;
    Cliente.Username = m_ajustes.Usuario;
    Cliente.Password = m_ajustes.ClaveAcceso;
    Cliente.TransferType = TFTPClient::TTransferType::ASCII;
    Cliente.ConnectTimeoutSeconds = m_ajustes.TiempoConexion;
    Cliente.TimeoutSeconds = m_ajustes.TiempoTransferencia;
    try {
        Cliente.Connect();
        Cliente.ChangeDir(Carpeta);
        return true;
    } catch (const EFTPError& e) {
        Resultado.Error = e.Message();
        return false;
    }
}

TResultadoBuzonNexMart TBuzonNexMart::DescargarPedidos(const QString& CarpetaRecibidos)
{
    TResultadoBuzonNexMart r;
    TProgresoDatos progreso(QStringLiteral("Descargar archivos ORDERS"), QStringLiteral("Conectando..."));
    const QString carpeta = CarpetaEDI(CarpetaRecibidos);
    // Checked before connecting, so a run that has nowhere to write ends without touching the
    // mailbox.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        r.Error = QStringLiteral("No existe la carpeta de mensajes recibidos ") + CarpetaRecibidos;
        return r;
    }
    TFTPClient cliente;
    if (!Conectar(cliente, m_ajustes.CarpetaBajada, r))
        return r;
    progreso.Texto(QStringLiteral("Conectado"));
    QStringList nombres;
    try {
        nombres = cliente.ListNames();
    } catch (const EFTPError& e) {
        r.Error = e.Message();
        return r;
    }
    for (const QString& nombre : std::as_const(nombres)) {
        // The name comes from the server and is joined to a local path below, so one with path
        // parts could end up outside the received folder.
        if (!IsSafeFTPName(nombre)) {
            MensajeAviso(QStringLiteral("El fichero ") + nombre +
                         QStringLiteral(" del buzón de NexMart no tiene un nombre de fichero válido: no se descarga."));
            continue;
        }
        progreso.Texto(QStringLiteral("Descargando archivo ") + nombre);
        // Fetching and writing form one step: a failed write fetches the file again, and each
        // attempt looks for a free name anew, just before writing.
        const bool descargado = Intentar([&] {
            const QByteArray datos = cliente.Get(nombre);
            // A file still waiting here is kept: the new one takes a free name.
            return GrabarArchivoCompletoEDI(carpeta + QLatin1Char('/') + NombreLocalLibre(carpeta, nombre), datos);
        });
        if (!descargado) {
            // The mailbox keeps it for the next download.
            MensajeAviso(QStringLiteral("No ha sido posible descargar el fichero ") + nombre +
                         QStringLiteral(". Si el problema persiste consulte con su proveedor de NexMart."));
            continue;
        }
        // Noted before the delete, because the local copy exists whatever happens to the one in
        // the mailbox.
        r.Hechos << nombre;
        try {
            cliente.Delete(nombre);
        } catch (const EFTPError&) {
            MensajeAviso(QStringLiteral("No ha sido eliminar el fichero ") + nombre +
                         QStringLiteral(" del buzón de NexMart. Consulte con su proveedor de NexMart."));
        }
    }
    cliente.Disconnect();
    return r;
}

TResultadoBuzonNexMart TBuzonNexMart::EnviarFacturas(const QStringList& Nombres, const QString& CarpetaSalida,
                                                     const QString& CarpetaEnviados)
{
    TResultadoBuzonNexMart r;
    TProgresoDatos progreso(QStringLiteral("Enviar archivos INVOICE"), QStringLiteral("Conectando..."));
    TFTPClient cliente;
    if (!Conectar(cliente, m_ajustes.CarpetaSubida, r))
        return r;
    progreso.Texto(QStringLiteral("Conectado"));
    const QString salida = CarpetaEDI(CarpetaSalida);
    const QString enviados = CarpetaEDI(CarpetaEnviados);
    for (const QString& nombre : Nombres) {
        progreso.Texto(QStringLiteral("Enviando archivo ") + nombre);
        const QString origen = salida + QLatin1Char('/') + nombre;
        bool leido = false;
        // Read once, ahead of the attempts, so that each attempt sends the same bytes and the
        // check of the sent copy compares against exactly those. A file that cannot be read skips
        // the upload and gets the same warning as a failed one.
        const QByteArray datos = LeerArchivoCompletoEDI(origen, leido);
        const bool enviado = leido && Intentar([&] {
            cliente.Put(nombre, datos);
            return true;
        });
        if (!enviado) {
            MensajeAviso(QStringLiteral("No ha sido posible enviar el fichero ") + nombre +
                         QStringLiteral(" al buzón de NexMart. Consulte con su proveedor de NexMart."));
            continue;
        }
        r.Hechos << nombre;
        // The bytes sent, kept in the sent folder before the outgoing copy goes.
        const QString destino = enviados + QLatin1Char('/') + nombre;
        bool copia = false;
        // The order matters: && stops at the first step that fails, so the outgoing file is
        // removed last, after the copy has been written, read back and found equal. The flag copia
        // is tested after the call that sets it. If a step fails, the file still counts as sent
        // and stays in the outgoing folder.
        const bool movido = !enviados.isEmpty() && QDir().mkpath(enviados) && GrabarArchivoCompletoEDI(destino, datos) &&
                            LeerArchivoCompletoEDI(destino, copia) == datos && copia && QFile::remove(origen);
        if (!movido)
            MensajeAviso(QStringLiteral("No ha sido posible mover el fichero ") + nombre +
                         QStringLiteral(" a la carpeta 'Sent'."));
    }
    cliente.Disconnect();
    return r;
}
