/*
 * Serves the file, process, screen and system helpers through Qt and the platform wrappers.
 * Deleting and listing both split a path from its wildcard and read one folder at a time through
 * Coincidencias; listing then descends into folders and gathers paths in a set. Importing a text
 * reads all bytes, finds the first place that is not UTF-8, and decodes as ANSI only after the
 * user agrees. The one thing kept between calls is the hidden-field query, which answers false
 * until a caller installs it.
 */
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/TextoImportado.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Proceso.h"
#include "platform/base/Registro.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/base/TextoArchivo.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

namespace
{

// A function-local static is built on first use, so an installer that runs during another unit's
// static initialisation finds it ready. The reference lets the setter and the reader share one
// object.
std::function<bool(const QString&)>& ConsultaCampoNoVisible()
{
    static std::function<bool(const QString&)> consulta;
    return consulta;
}

// "*.*" matches every name, with or without a dot, as it always did.
QString FiltroNombre(const QString& patron)
{
    // The dot is literal in Qt's wildcards, so "*.*" passed on as it stands would skip a name such
    // as "LEEME".
    return patron == QLatin1String("*.*") ? QStringLiteral("*") : patron;
}

// The entries of one folder that match a name pattern, "." and ".." left out.
QFileInfoList Coincidencias(const QString& carpeta, const QString& patron)
{
    QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    // The name filter applies to folders as well, because AllDirs is not requested: "*.txt"
    // returns a folder only if its own name ends in ".txt".
    return dir.entryInfoList({FiltroNombre(patron)},
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// Every folder on the way to a file: "/a/b/c.txt" gives "/a" and "/a/b".
void AnadirCarpetasDelCamino(const QString& ruta, QSet<QString>& lista)
{
    // The search starts at position 1 so that the root's slash does not add an empty entry. A
    // relative "./x/y.txt" gives "." and "./x".
    for (int barra = ruta.indexOf(QLatin1Char('/'), 1); barra > 0;
         barra = ruta.indexOf(QLatin1Char('/'), barra + 1))
        lista.insert(ruta.left(barra));
}

// The pattern selects only at the first level: once a folder matches, its whole content is taken
// with "*". Folders enter the list only as part of the way to some entry, so an empty folder
// leaves no trace.
void AnadirArchivosDe(const QString& carpeta, const QString& patron, QSet<QString>& lista)
{
    for (const QFileInfo& entrada : Coincidencias(carpeta, patron)) {
        const QString ruta = QDir(carpeta).filePath(entrada.fileName());
        // isDir() follows links, hence the second test: a link to a folder is listed like a file
        // and not entered, so a link pointing up the tree cannot make the recursion endless.
        if (entrada.isDir() && !entrada.isSymLink()) {
            AnadirArchivosDe(ruta, QStringLiteral("*"), lista);
        } else {
            lista.insert(ruta);
            AnadirCarpetasDelCamino(ruta, lista);
        }
    }
}

// Screens exist only under a QGuiApplication. In a console process the cast gives null, and the
// callers must be ready for a null screen.
QScreen* PantallaPrincipal()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

} // namespace

bool ConfirmarWindows1252(const TLugarNoUtf8& Lugar)
{
    QString respuesta = QStringLiteral("NO");
    // The byte is shown as at least two hexadecimal digits: 241 appears as "F1" and 9 as "09". Any
    // answer other than "SI" counts as a refusal.
    return MensajeConfirmacion(QStringLiteral("El fichero no está en UTF-8 (línea %1, byte %2 (0x%3)). "
                                              "¿Está escrito en Windows-1252 (ANSI)?")
                                   .arg(Lugar.Linea)
                                   .arg(Lugar.Byte)
                                   .arg(QString::number(Lugar.Valor, 16).toUpper().rightJustified(2, QLatin1Char('0'))),
                               QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// Texto is written only on success; after an unreadable file or a refused question it keeps its
// former content, and the user has already been warned.
bool LeerTextoImportado(const QString& Archivo, QString& Texto)
{
    QFile f(Archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MensajeAviso(QStringLiteral("¡ No se puede leer el archivo ") + Archivo + " !");
        return false;
    }
    // Files kept by older Windows programs come in the ANSI code page, as the user says; ours
    // in UTF-8.
    const QByteArray bytes = f.readAll();
    // The bytes FF FE are the UTF-16 little-endian mark and can never be UTF-8, so such a file
    // skips the check and the question and goes directly to DecodificarTextoArchivo. Linea 0 means
    // that no offending byte was found.
    const TLugarNoUtf8 noUtf8 = bytes.startsWith("\xFF\xFE") ? TLugarNoUtf8{} : LugarNoUtf8(bytes);
    if (noUtf8.Linea != 0 && !ConfirmarWindows1252(noUtf8)) {
        MensajeAviso(QStringLiteral("¡ El archivo no está en UTF-8: no se ha importado !"));
        return false;
    }
    Texto = noUtf8.Linea != 0 ? DecodificarWindows1252(bytes) : DecodificarTextoArchivo(bytes);
    return true;
}

// Copies through a temporary file beside the destination, so a failed copy never leaves the
// old destination deleted and copying a file onto itself loses nothing.
bool CopiarArchivo(const QString& Origen, const QString& Destino)
{
    const QFileInfo origen(Origen);
    if (!origen.isFile())
        return false;
    // Canonical paths see through links and "..", so two spellings of one file are recognised. A
    // destination that does not exist yet has an empty canonical path and cannot equal the
    // origin's.
    if (QFileInfo(Destino).canonicalFilePath() == origen.canonicalFilePath())
        return false;
    const QString temporal = Destino + QStringLiteral(".copiando");
    // QFile::copy refuses to overwrite, so a temporary left by an interrupted copy would block
    // each later one.
    QFile::remove(temporal);
    if (!QFile::copy(Origen, temporal))
        return false;
    // QFile::rename does not overwrite either, so the old destination has to go first, and it goes
    // only once the complete copy exists.
    if (QFileInfo::exists(Destino) && !QFile::remove(Destino)) {
        QFile::remove(temporal);
        return false;
    }
    return QFile::rename(temporal, Destino);
}

// Works in one folder without descending. A failure does not stop the pass: the remaining matches
// are still tried and the result turns false. A pattern that matches nothing gives true.
bool EliminarArchivos(const QString& Patron)
{
    const QFileInfo patron(Patron);
    bool todoBorrado = true;
    for (const QFileInfo& entrada : Coincidencias(patron.path(), patron.fileName())) {
        // A real folder that matches is left in place and reported as not deleted.
        if (entrada.isDir() && !entrada.isSymLink()) {
            todoBorrado = false;
            continue;
        }
        if (!QFile::remove(entrada.absoluteFilePath()))
            todoBorrado = false;
    }
    return todoBorrado;
}

QStringList ListaArchivosCarpeta(const QStringList& Patrones)
{
    // The wait cursor needs a GUI application. Qt stacks override cursors, so the same flag guards
    // both the set and the restore to keep them paired.
    const bool conCursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (conCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The set gives each path once even when patterns overlap or many files share a folder. It has
    // no order of its own, hence the sort at the end.
    QSet<QString> lista;
    for (const QString& patron : Patrones) {
        const QFileInfo info(patron);
        AnadirArchivosDe(info.path(), info.fileName(), lista);
    }
    if (conCursor)
        QGuiApplication::restoreOverrideCursor();
    QStringList ordenada(lista.begin(), lista.end());
    ordenada.sort();
    return ordenada;
}

int EjecutarYEsperar(const QString& Programa, const QStringList& Argumentos, int ModoVentana,
                     const QString& Modo)
{
    // Only a negative result is passed on as failure. A program that ends with code 3 is reported
    // as 0, so callers cannot learn the exit code from here.
    return TProceso::EjecutarYEsperar(Programa, Argumentos) < 0 ? -1 : 0;
}

// Events are processed while waiting, so timers and slots may run, and may even re-enter the
// caller, before this returns. Zero or a negative time returns at once without processing any.
void Esperar(int Milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < Milisegundos) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from occupying a processor when no events are pending.
        QThread::msleep(1);
    }
}

QString NuevoGUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool EsProgramaEnEjecucion(const QString& Nombre)
{
    // The name is looked for inside the executable name obtained from the start configuration,
    // ignoring case; no list of processes is consulted. An empty Nombre is contained in every text
    // and gives true.
    return NombreEjecutable(ConfiguracionInicio()).toUpper().contains(Nombre.toUpper());
}

int ResolucionPantalla()
{
    QScreen* pantalla = PantallaPrincipal();
    // Without a screen the answer is 96, the customary logical resolution at 100 % scale.
    return pantalla ? qRound(pantalla->logicalDotsPerInchX()) : 96;
}

int ResolucionPantallaVertical()
{
    QScreen* pantalla = PantallaPrincipal();
    return pantalla ? qRound(pantalla->logicalDotsPerInchY()) : 96;
}

// The operating system as Name=Value lines: "PlataformaBase", "Plataforma", "Version", "Nivel".
QString DescripcionWindows()
{
    const QString clave =
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    const QString crlf = QStringLiteral("\r\n");
    // Windows writes this value only from Windows 10 on, so earlier systems and other platforms
    // take the description that Qt gives.
    if (TRegistro::LeerValor(clave, QStringLiteral("CurrentMajorVersionNumber"), {}).toInt() != 0) {
        auto leer = [&clave](const char* nombre) {
            return TRegistro::LeerValor(clave, QLatin1String(nombre), {});
        };
        return QStringLiteral("PlataformaBase=Windows NT") + crlf + QStringLiteral("Plataforma=") +
               leer("ProductName") + crlf + QStringLiteral("Version=") + leer("ReleaseId") +
               QStringLiteral(" (Build ") + leer("CurrentBuild") + QStringLiteral(")") + crlf +
               QStringLiteral("Nivel=");
    }
    // No registry record of the system: the running system describes itself.
    QString base = QSysInfo::kernelType();
    QString nombre = QSysInfo::prettyProductName();
    if (base.isEmpty())
        base = QStringLiteral("Desconocida");
    if (nombre.isEmpty())
        nombre = QStringLiteral("Desconocida");
    return QStringLiteral("PlataformaBase=") + base + crlf + QStringLiteral("Plataforma=") +
           nombre + crlf + QStringLiteral("Version=") + QSysInfo::kernelVersion() + crlf +
           QStringLiteral("Nivel=");
}

// On failure the outputs are still filled: a missing name makes both "Unknown", while a failed
// look-up keeps the name and marks only the address.
bool NombreYDireccionEquipo(QString& Nombre, QString& Direccion, QString& Error)
{
    Error.clear();
    Nombre = QHostInfo::localHostName();
    if (Nombre.isEmpty()) {
        Nombre = QStringLiteral("Unknown");
        Direccion = QStringLiteral("Unknown");
        Error = QStringLiteral("gethostname failed");
        return false;
    }
    // This look-up blocks the calling thread until the resolver answers. The first IPv4 address in
    // its order is taken; IPv6 ones are passed over.
    const QHostInfo info = QHostInfo::fromName(Nombre);
    for (const QHostAddress& direccion : info.addresses()) {
        if (direccion.protocol() == QAbstractSocket::IPv4Protocol) {
            Direccion = direccion.toString();
            return true;
        }
    }
    Direccion = QStringLiteral("Unknown");
    Error = QStringLiteral("gethostbyname failed");
    return false;
}

// Searches below Padre, never Padre itself, ignoring case. All direct children are compared before
// any is entered, so a direct child wins over a deeper object of the same name. An empty Nombre
// finds the first unnamed child.
QObject* BuscarComponente(QObject* Padre, const QString& Nombre, bool Recursivo)
{
    if (!Padre)
        return nullptr;
    const QObjectList hijos = Padre->children();
    for (QObject* hijo : hijos) {
        if (hijo->objectName().compare(Nombre, Qt::CaseInsensitive) == 0)
            return hijo;
    }
    if (Recursivo) {
        for (QObject* hijo : hijos) {
            if (QObject* hallado = BuscarComponente(hijo, Nombre, true))
                return hallado;
        }
    }
    return nullptr;
}

bool EsCampoNoVisibleUsuarioActual(const QString& Campo)
{
    const auto& consulta = ConsultaCampoNoVisible();
    // Calling an empty std::function throws, so the test must come first.
    return consulta ? consulta(Campo) : false;
}

// Replaces the previous query; an empty function brings back the state in which no field is
// hidden.
void EstablecerCampoNoVisibleUsuarioActual(std::function<bool(const QString&)> consulta)
{
    ConsultaCampoNoVisible() = std::move(consulta);
}

QString GetMACAddress(const QString& Opciones)
{
    QString mac = TSistemaOperativo::Actual().DireccionMAC();
    const bool ninguna = mac == QLatin1String("000000000000");
    // This option is served before the test for no adapter, so its callers receive the twelve
    // zeros while the others get an empty text.
    if (Opciones.contains(QLatin1String("SinSeparadores")))
        return mac;
    if (ninguna)
        return {};
    // Inserting from the right keeps the positions still to come unchanged: twelve digits take a
    // "-" at 10, 8, 6, 4 and 2, so "0A1B2C3D4E5F" becomes "0A-1B-2C-3D-4E-5F".
    for (qsizetype i = mac.size() - 2; i > 0; i -= 2)
        mac.insert(i, QLatin1Char('-'));
    return mac;
}
