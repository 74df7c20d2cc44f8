/*
 * Moves EDI message files between a customer's FTP mailbox and local folders, and lists the local
 * ones. A download connects, walks down the configured path, takes the file names from the
 * listing, then for each file fetches, stores locally and deletes on the server, in that order.
 * The list reads the incoming and processed folders through the EDI engine and keeps what it
 * learns in m_lecturasGuardadas, so repeated listings stay cheap. An upload sends the file,
 * archives the same bytes under the message's UNH reference and removes the source last. FTP
 * errors either end the operation as text in the result's Error or skip a single folder or file.
 */
#include "edi/exchange/BuzonFTPCliente.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/BuzonNexMart.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/SegmentosEDI.h"
#include "platform/net/FTPClient.h"
#include "platform/net/FTPListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <exception>

const QString TBuzonFTPCliente::kCargaFallida = QStringLiteral("¡ La carga del mensaje no se ha podido realizar!");
const QString TBuzonFTPCliente::kFormatoDesconocido =
    QStringLiteral("El fichero del mensaje EDI no tiene un formato conocido de pedido");

namespace
{

// Up to Largo characters from the 1-based column Columna, without blanks.
QString NombreEnColumna(const QString& Linea, int Columna, int Largo)
{
    // Column 40 is index 39. A line that ends before the column gives an empty name, which
    // NombresPorColumnas drops.
    QString nombre = Linea.mid(Columna - 1, Largo);
    nombre.remove(QLatin1Char(' '));
    return nombre;
}

// Identity of a row in the list, made of the same four fields ListarMensajes sorts by. The 0x1f
// between them keeps neighbours apart: without it "1" + "23" and "12" + "3" would be one key.
QString Clave(const TMensajeBuzonFTP& m)
{
    return m.Procesado + QLatin1Char('\x1f') + m.FechaMensaje1.toString(Qt::ISODate) + QLatin1Char('\x1f') +
           m.NumeroBuzon + QLatin1Char('\x1f') + m.NumerosMensaje;
}

} // namespace

void TAjustesBuzonFTP::LeerCarpetas(const QString& CadenaConexionEDI)
{
    // Trimming matters because Subir tests these folders with isEmpty(): a value of blanks alone
    // has to count as not set for the fallback to CarpetaSubidaFTP to work.
    const auto valor = [&](const char* clave) { return ValorClave(QLatin1String(clave), CadenaConexionEDI).trimmed(); };
    CarpetaSubidaFTP = valor("CarpetaSubidaFTP");
    CarpetaBajadaFTP = valor("CarpetaBajadaFTP");
    CarpetaSubidaFTPRespuestaPedidos = valor("CarpetaSubidaFTPRespuestaPedidos");
    CarpetaSubidaFTPAlbaranes = valor("CarpetaSubidaFTPAlbaranes");
    CarpetaSubidaFTPFacturas = valor("CarpetaSubidaFTPFacturas");
}

// ---- Download ----

QStringList TBuzonFTPCliente::CarpetasBajada(const QString& CarpetaBajadaFTP)
{
    QStringList carpetas;
    if (!CarpetaBajadaFTP.contains(QLatin1Char('/')))
        return carpetas;
    const QStringList elementos = CarpetaBajadaFTP.split(QLatin1Char('/'));
    // "/in/pedidos/" splits into "", "in", "pedidos", "" and gives in, pedidos. "buzon/in" gives
    // only in, as the first element is skipped whatever it holds.
    for (qsizetype i = 1; i < elementos.size() && !elementos[i].isEmpty(); ++i)
        carpetas << elementos[i];
    return carpetas;
}

QStringList TBuzonFTPCliente::NombresPorColumnas(const QStringList& Lineas)
{
    QStringList nombres;
    // A listing of two lines is read from its first line; one of five lines skips three and reads
    // the last two.
    const bool corto = Lineas.size() < 3;
    for (qsizetype i = corto ? 0 : 3; i < Lineas.size(); ++i) {
        const QString nombre = corto ? NombreEnColumna(Lineas[i], 40, 30) : NombreEnColumna(Lineas[i], 69, 22);
        if (!nombre.isEmpty())
            nombres << nombre;
    }
    return nombres;
}

void TBuzonFTPCliente::Conectar(TFTPClient& Cliente, const TAjustesBuzonFTP& Ajustes)
{
    Cliente.Host = Ajustes.Host;
    Cliente.Port = Ajustes.Puerto;
    Cliente.Username = Ajustes.Usuario;
    Cliente.Password = Ajustes.Clave;
    Cliente.CAFile = Ajustes.CAFile;
    Cliente.TransferType = TFTPClient::TTransferType::ASCII;
    Cliente.ConnectTimeoutSeconds = Ajustes.TiempoConexion;
    Cliente.TimeoutSeconds = Ajustes.TiempoTransferencia;
    // Last, once the settings are in place. An EFTPError goes up to the caller, and both Descargar
    // and Subir put its message in Error.
    Cliente.Connect();
}

TResultadoBuzonFTP TBuzonFTPCliente::Descargar(const TAjustesBuzonFTP& Ajustes)
{
    TResultadoBuzonFTP r;
    TProgresoDatos progreso(QStringLiteral("Consulta del Buzón FTP"), QStringLiteral("Conectando..."));
    TFTPClient cliente;
    try {
        Conectar(cliente, Ajustes);
        progreso.Texto(QStringLiteral("Conectado"));
        // The walk down the download path: a folder that is not there leaves the current one.
        for (const QString& c : CarpetasBajada(Ajustes.CarpetaBajadaFTP)) {
            try {
                // The listing's result is not used here. A failure of either call goes on to the
                // next element, so when a is missing in "/a/b", b is tried from the folder the
                // session is still in.
                cliente.ChangeDir(c);
                cliente.ListDetails();
            } catch (const EFTPError&) {
            }
        }
        // Unlike the listings of the walk, a failure here ends the download with its message in
        // Error.
        const TFTPDetailedListing listado = cliente.ListDetails();
        progreso.Texto(QStringLiteral("Listando archivos..."));
        r.Listado = listado.Lines;
        QStringList nombres;
        // Only a machine-readable listing tells files from folders. Names read by columns may be
        // anything, so DescargarArchivos has to cope with names that are refused or cannot be
        // fetched.
        if (listado.MachineReadable) {
            for (const TFTPEntry& e : listado.Entries)
                if (e.IsFile())
                    nombres << e.Name;
        } else {
            nombres = NombresPorColumnas(listado.Lines);
        }
        DescargarArchivos(cliente, nombres, r);
    } catch (const EFTPError& e) {
        r.Error = e.Message();
    }
    cliente.Disconnect();
    return r;
}

void TBuzonFTPCliente::DescargarArchivos(TFTPClient& Cliente, const QStringList& Nombres, TResultadoBuzonFTP& Resultado)
{
    const QString carpeta = CarpetaEDI(m_odette.Parametro(QStringLiteral("UbicacionDELINS")));
    TProgresoDatos progreso(QStringLiteral("Consulta del Buzón FTP"), QStringLiteral("Descargando archivos..."));
    for (const QString& nombre : Nombres) {
        // The name comes from the server and is joined to a local path below, so it is checked
        // before it is used for anything.
        if (!IsSafeFTPName(nombre)) {
            MensajeAviso(QStringLiteral("El fichero ") + nombre +
                         QStringLiteral(" del buzón FTP no tiene un nombre de fichero válido: no se descarga."));
            continue;
        }
        progreso.Texto(QStringLiteral("Descargando archivo ") + nombre);
        QByteArray datos;
        try {
            datos = Cliente.Get(nombre);
        } catch (const EFTPError&) {
            continue; // kept on the server for the next connection
        }
        // A local file still waiting to be processed is kept: the new one takes a free name.
        if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir() ||
            !GrabarArchivoCompletoEDI(carpeta + QLatin1Char('/') + TBuzonNexMart::NombreLocalLibre(carpeta, nombre), datos))
            continue;
        // Noted before the deletion: a file whose Delete fails still counts as downloaded. It
        // stays on the server and, if listed again, is fetched again under a free local name.
        Resultado.Hechos << nombre;
        try {
            Cliente.Delete(nombre);
        } catch (const EFTPError&) {
        }
    }
}

// ---- List ----

QString TBuzonFTPCliente::ConfiguracionMensaje(const QString& Fichero, const QString& CodigoCliente, bool Avisar)
{
    // Asks the engine on each call, without the stored readings. AnadirMensajeLista takes the same
    // two steps itself because it must also remember whether the standard was unknown.
    const QString norma = m_odette.GetNormaEDIConfigClientePedidos(Fichero);
    if (norma == QLatin1String("DESCONOCIDO")) {
        if (Avisar)
            MensajeAviso(kFormatoDesconocido);
        return {};
    }
    return m_odette.GetCodigoConfiguracionEDI(Fichero, QStringLiteral("Pedidos"), norma, CodigoCliente, {});
}

bool TBuzonFTPCliente::AnadirMensajeLista(const QString& Fichero, const QString& Procesado,
                                          const QString& CodigoCliente, QList<TMensajeBuzonFTP>& Filas)
{
    const QFileInfo info(Fichero);
    // The customer code is part of the key because the configuration depends on it: one file
    // listed for two customers has two readings.
    const QString clave = CodigoCliente + QLatin1Char('|') + info.absoluteFilePath();
    auto guardada = m_lecturasGuardadas.constFind(clave);
    TLectura lectura;
    if (guardada != m_lecturasGuardadas.cend() && guardada->Tamano == info.size() &&
        guardada->Modificado == info.lastModified()) {
        lectura = *guardada;
        // The same file says the same every time it is listed.
        if (lectura.Desconocido)
            MensajeAviso(kFormatoDesconocido);
    } else {
        lectura.Tamano = info.size();
        lectura.Modificado = info.lastModified();
        const QString norma = m_odette.GetNormaEDIConfigClientePedidos(Fichero);
        lectura.Desconocido = norma == QLatin1String("DESCONOCIDO");
        if (lectura.Desconocido)
            MensajeAviso(kFormatoDesconocido);
        else
            lectura.Configuracion =
                m_odette.GetCodigoConfiguracionEDI(Fichero, QStringLiteral("Pedidos"), norma, CodigoCliente, {});
        if (!lectura.Configuracion.isEmpty()) {
            // Counts the calls to MostrarMensaje, so files answered from the stored readings or
            // without a configuration do not add to it.
            ++m_lecturas;
            m_odette.MostrarMensaje(lectura.Configuracion, Fichero, lectura.Cabecera);
        }
        // Files of unknown standard or without configuration are stored too, so they are not
        // examined again until they change. If the engine throws, this line is not reached and the
        // next listing tries the file again.
        m_lecturasGuardadas.insert(clave, lectura);
    }
    const TCabeceraMensajeEDI& c = lectura.Cabecera;
    if (lectura.Configuracion.isEmpty() || c.FechasMensaje.trimmed().isEmpty() || c.NumerosMensaje.trimmed().isEmpty())
        return false;
    TMensajeBuzonFTP m;
    m.Procesado = Procesado;
    m.FechasMensaje = c.FechasMensaje;
    // The dates may come one per line; the first non-empty line dates the row, so "A\r\nB" uses A.
    // value(0) gives an empty text instead of failing when nothing is left.
    m.FechaMensaje1 = TextoAFechaHora(c.FechasMensaje.split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                            Qt::SkipEmptyParts)
                                          .value(0)
                                          .trimmed());
    m.NumerosMensaje = c.NumerosMensaje;
    m.FormatoMensaje = c.FormatoMensaje;
    m.SuProveedorMensaje = c.SuProveedorMensaje;
    m.NumeroBuzon = c.SuProveedorMensaje;
    // Text that is not a number gives 0, the field's default.
    m.CodigoCliente = c.CodigoCliente.trimmed().toInt();
    m.NombreCliente = c.NombreCliente;
    m.NombreArchivo = Fichero;
    // A row that cannot be stored (no date, a key already there) is dropped without a word.
    if (!m.FechaMensaje1.isValid())
        return false;
    // Procesado is part of the key, so the same message in the incoming and the processed folder
    // gives two rows. Within one folder the row added first stays.
    const QString k = Clave(m);
    for (const TMensajeBuzonFTP& f : std::as_const(Filas))
        if (Clave(f) == k)
            return false;
    Filas << m;
    return true;
}

void TBuzonFTPCliente::AnadirCarpeta(const QString& Carpeta, const QString& Procesado, const QString& CodigoCliente,
                                     QList<TMensajeBuzonFTP>& Filas)
{
    const QString carpeta = CarpetaEDI(Carpeta);
    // A folder not set or not there adds no rows and gives no warning.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        return;
    QStringList ficheros = ListaArchivosCarpeta({carpeta + QStringLiteral("/*")});
    // A fixed order by name decides which of two files with the same key is kept, whatever order
    // the folder listing comes in.
    std::sort(ficheros.begin(), ficheros.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& f : std::as_const(ficheros)) {
        if (!QFileInfo(f).isFile())
            continue;
        // Caught per file, so one that the engine cannot read does not cut the list short.
        try {
            AnadirMensajeLista(f, Procesado, CodigoCliente, Filas);
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡ El Fichero ") + f + QStringLiteral(" no es DELINS/DELFOR !"));
        }
    }
}

QList<TMensajeBuzonFTP> TBuzonFTPCliente::ListarMensajes(const QString& CodigoCliente)
{
    QList<TMensajeBuzonFTP> filas;
    AnadirCarpeta(m_odette.Parametro(QStringLiteral("UbicacionDELINS")), QStringLiteral("NO"), CodigoCliente, filas);
    AnadirCarpeta(m_odette.Parametro(QStringLiteral("UbicacionDELINSProcesado")), QStringLiteral("SI"), CodigoCliente,
                  filas);
    // "NO" sorts before "SI": incoming messages first, the oldest at the top of each group.
    std::stable_sort(filas.begin(), filas.end(), [](const TMensajeBuzonFTP& a, const TMensajeBuzonFTP& b) {
        if (a.Procesado != b.Procesado)
            return a.Procesado < b.Procesado;
        if (a.FechaMensaje1 != b.FechaMensaje1)
            return a.FechaMensaje1 < b.FechaMensaje1;
        if (a.NumeroBuzon != b.NumeroBuzon)
            return a.NumeroBuzon < b.NumeroBuzon;
        // Compared as text, so "10" comes before "9".
        return a.NumerosMensaje < b.NumerosMensaje;
    });
    return filas;
}

// ---- Upload ----

QString TBuzonFTPCliente::ReferenciaMensaje(const QString& Fichero)
{
    QString texto, error;
    if (!LeerArchivoEDI(Fichero, texto, error))
        return {};
    // The first UNH decides: a file with several messages is archived under the reference of its
    // first one.
    for (const TSegmentoEDI& s : SegmentosEDIFACT(texto))
        if (s.Etiqueta.trimmed() == QLatin1String("UNH"))
            return s.Elemento(1).trimmed();
    return {};
}

QString TBuzonFTPCliente::NombreBaseSeguro(const QString& Referencia)
{
    QString nombre;
    for (const QChar c : Referencia)
        nombre += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
                   c.unicode() == 0x7f)
                      ? QLatin1Char('_')
                      : c;
    // Done before the trailing dots are cut, so "X.." becomes "X__", while "A/B:1. " ends as
    // "A_B_1".
    nombre.replace(QStringLiteral(".."), QStringLiteral("__"));
    while (nombre.endsWith(QLatin1Char(' ')) || nombre.endsWith(QLatin1Char('.')))
        nombre.chop(1);
    // An empty name makes Subir report the copy as not archived and keep the file.
    return IsSafeFTPName(nombre) ? nombre : QString();
}

QString TBuzonFTPCliente::ParteCarpeta(const QString& Parametro)
{
    QString p = Parametro.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype barra = p.lastIndexOf(QLatin1Char('/'));
    // "C:\edi\env\*.edi" gives "C:/edi/env", "/x" gives "/" and a text without separator gives "".
    return barra < 0 ? QString() : barra == 0 ? QStringLiteral("/") : p.left(barra);
}

TResultadoBuzonFTP TBuzonFTPCliente::Subir(const TAjustesBuzonFTP& Ajustes, TSubidaBuzonFTP Tipo, const QString& Fichero)
{
    TResultadoBuzonFTP r;
    // Facturas is the final else both here and in the choice of archive below: a new kind in
    // TSubidaBuzonFTP needs its branch in both, or it goes to the invoice folders.
    const QString carpetaTipo = Tipo == TSubidaBuzonFTP::RespuestaPedidos ? Ajustes.CarpetaSubidaFTPRespuestaPedidos
                                : Tipo == TSubidaBuzonFTP::Albaranes      ? Ajustes.CarpetaSubidaFTPAlbaranes
                                                                          : Ajustes.CarpetaSubidaFTPFacturas;
    const QString archivo = Tipo == TSubidaBuzonFTP::RespuestaPedidos ? QStringLiteral("UbicacionORDRSPEnviados")
                            : Tipo == TSubidaBuzonFTP::Albaranes      ? QStringLiteral("UbicacionAVIEXPEnviados")
                                                                      : QStringLiteral("UbicacionINVOICEnviados");
    const QString carpeta = carpetaTipo.isEmpty() ? Ajustes.CarpetaSubidaFTP : carpetaTipo;
    bool leido = false;
    // Read once, so the bytes uploaded, archived and compared are the same even if the file
    // changes meanwhile.
    const QByteArray datos = LeerArchivoCompletoEDI(Fichero, leido);
    {
        TProgresoDatos progreso(QStringLiteral("Consulta del Buzón FTP"), QStringLiteral("Conectando..."));
        TFTPClient cliente;
        try {
            Conectar(cliente, Ajustes);
        } catch (const EFTPError& e) {
            r.Error = e.Message();
            return r;
        }
        try {
            // Checked only after connecting, so a connection failure is reported first. The text
            // thrown here does not reach the caller: the catch below puts kCargaFallida in its
            // place.
            if (!leido || !QFileInfo(Fichero).isFile())
                throw EFTPError(QStringLiteral("No se puede leer el archivo ") + Fichero);
            if (!carpeta.isEmpty())
                cliente.ChangeDir(carpeta);
            progreso.Texto(QStringLiteral("Subiendo archivo..."));
            cliente.Put(QFileInfo(Fichero).fileName(), datos);
            // Still inside the try: if the listing fails after Put, the upload is reported as
            // failed and the local file is kept, although the server has already taken it.
            r.Listado = cliente.ListDetails().Lines;
            cliente.Disconnect();
        } catch (const EFTPError&) {
            cliente.Disconnect();
            r.Error = kCargaFallida;
            return r;
        }
    }
    // Filled before archiving, so a result can carry both the uploaded name and an Error about its
    // copy.
    r.Hechos << QFileInfo(Fichero).fileName();
    const QString referencia = ReferenciaMensaje(Fichero);
    if (!referencia.isEmpty()) {
        const QString nombre = NombreBaseSeguro(referencia);
        const QString destino = ParteCarpeta(m_odette.Parametro(archivo));
        bool copia = false;
        // The steps run left to right and stop at the first that fails. The copy is read back and
        // compared with what was sent; copia, set by that read, must be tested after it, since for
        // an empty file a failed read could look like an equal one.
        const bool archivado = !nombre.isEmpty() && !destino.isEmpty() && QDir().mkpath(destino) &&
                               GrabarArchivoCompletoEDI(destino + QLatin1Char('/') + nombre, datos) &&
                               LeerArchivoCompletoEDI(destino + QLatin1Char('/') + nombre, copia) == datos && copia;
        if (!archivado) {
            // Uploaded but not archived: the file stays where it is, so that no copy is lost.
            r.Error = QStringLiteral("El mensaje se ha subido al buzón FTP, pero no se ha podido guardar su copia ") +
                      (nombre.isEmpty() ? referencia : nombre) + QStringLiteral(" en la carpeta ") +
                      (destino.isEmpty() ? m_odette.Parametro(archivo) : destino) +
                      QStringLiteral(": el archivo ") + Fichero + QStringLiteral(" se conserva.");
            return r;
        }
        r.Archivo = destino + QLatin1Char('/') + nombre;
    }
    // Reached only after a successful upload with either a verified copy or no reference to
    // archive under; in the second case Archivo stays empty.
    QFile::remove(Fichero);
    return r;
}
