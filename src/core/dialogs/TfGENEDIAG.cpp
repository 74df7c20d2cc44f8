/*
 * Gathers the findings of the installation checks into one text and shows it when it is not empty.
 * TEntornoDiagnostico::DelPrograma fills an environment of plain values and callbacks from the
 * start-up configuration and the general connection; InformeDiagnosticoInstalacion then picks the
 * checks by option and switch and joins what the Informe functions return. An empty string means
 * success throughout, in the callbacks as well as in the reports. TfGENEDIAG joins the two steps
 * and passes the text to a display function that is shared by the whole process and can be
 * replaced.
 */
#include "core/dialogs/TfGENEDIAG.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcUtilidades.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{

// Heads both the database section and the library section, so it appears twice when both have
// findings.
const QString kCabeceraInstalacion =
    QStringLiteral("Las siguientes anomalías han sido detectadas en la instalación:\r\n\r\n");

// The two modes differ in what an unset switch means. By default just the exact "SI" turns a check
// on, so an empty value leaves it off; with siSoloConSI false just the exact "NO" turns it off, so
// an empty value leaves it on.
bool Interruptor(const TEntornoDiagnostico& e, const QString& clave, bool siSoloConSI = true)
{
    const QString valor = ValorParametro(clave, e.Interruptores);
    return siSoloConSI ? valor == QLatin1String("SI") : valor != QLatin1String("NO");
}

// The days as a real number with all its decimals, with the decimal comma (30 hours: "1,25").
QString TextoDias(double dias)
{
    // The 'g' format gives up to 15 significant digits and no trailing zeros: 36 hours is 1.5 and
    // reads "1,5", two exact days read "2".
    return QString::number(dias, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The newest modification time of the backup files of a database in the folder and its
// subfolders: the program's own backups ("dbb_<name>_*.bak") and "<name>_*.bak". Only files
// count: a folder touched recently says nothing about a backup.
QDateTime CopiaMasReciente(const QString& carpeta, const QString& nombre)
{
    // The converted wildcards are anchored at both ends, so the name must begin the file name or
    // follow "dbb_". For VENTAS, "ventas_01.bak" and "dbb_VENTAS_x.bak" match, "OLDVENTAS_01.bak"
    // does not.
    const QList<QRegularExpression> mascaras = {
        QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                               nombre + QStringLiteral("_*.bak")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                               QStringLiteral("dbb_") + nombre + QStringLiteral("_*.bak")),
                           QRegularExpression::CaseInsensitiveOption)};
    QDateTime masReciente;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo archivo = it.fileInfo();
        bool coincide = false;
        for (const QRegularExpression& m : mascaras)
            coincide = coincide || m.match(archivo.fileName()).hasMatch();
        // The validity test lets the first match in. With no match the result stays an invalid
        // date, which InformeCopias tells apart from an old backup.
        if (coincide && archivo.isFile() &&
            (!masReciente.isValid() || archivo.lastModified() > masReciente))
            masReciente = archivo.lastModified();
    }
    return masReciente;
}

// One line for each database whose opening returns an error. Without the AbrirBaseDatos callback
// nothing is opened and nothing is reported.
QString InformeConfiguracion(const TEntornoDiagnostico& e)
{
    QString texto;
    for (const QString& base : e.BasesDatos) {
        const QString error = e.AbrirBaseDatos ? e.AbrirBaseDatos(base) : QString();
        if (!error.isEmpty())
            texto += QStringLiteral(" - No se puede abrir la base de datos ") + base +
                     QStringLiteral(": ") + error + kCRLF;
    }
    return texto;
}

QString InformeLibreria(const TEntornoDiagnostico& e)
{
    const QString error = e.ComprobarLibreria ? e.ComprobarLibreria() : QString();
    if (error.isEmpty())
        return {};
    return QStringLiteral(" - La librería TelvanERPnet26 DuZU no funciona en este equipo (") +
           error + QStringLiteral(").") + kCRLF;
}

// Without a configured backup folder there is nothing to compare with, so the check ends with no
// finding instead of reporting every database as lacking a copy.
QString InformeCopias(const TEntornoDiagnostico& e)
{
    const QString carpeta =
        LeerValorArchivoINI(e.ArchivoConfiguracion, QStringLiteral("UbicacionArchivosCopia"), {});
    if (carpeta.isEmpty())
        return {};
    QString nombres =
        LeerValorArchivoINI(e.ArchivoConfiguracion, QStringLiteral("BasesDatos"), {});
    // The list is stored on one line with middle dots between the names. Turning them into line
    // breaks lets LineasTexto split it: "GENERAL·MODELO" becomes two names; blank ones are skipped
    // below.
    nombres.replace(QStringLiteral("·"), kCRLF);
    QString texto;
    for (const QString& nombre : LineasTexto(nombres)) {
        if (nombre.trimmed().isEmpty())
            continue;
        const QDateTime masReciente = CopiaMasReciente(carpeta, nombre.trimmed());
        if (!masReciente.isValid()) {
            texto += QStringLiteral("- La base de datos ") + nombre.trimmed() +
                     QStringLiteral(" no tiene ninguna copia de seguridad.") + kCRLF;
            continue;
        }
        // Milliseconds over the 86,400,000 of a day. A copy 36 hours old gives 129600000 /
        // 86400000 = 1.5 and is reported; one of exactly 24 hours gives 1 and still passes.
        const double dias = double(masReciente.msecsTo(e.Ahora)) / 86400000.0;
        if (dias <= 1)
            continue;
        texto += QStringLiteral("- La base de datos ") + nombre.trimmed() +
                 QStringLiteral(" no tiene copia de seguridad desde hace ") + TextoDias(dias) +
                 QStringLiteral(" días.") + kCRLF;
    }
    return texto;
}

// Applies its own two switches, so the caller adds the result without testing any. An installation
// without a database server yields nothing.
QString InformeServidor(const TEntornoDiagnostico& e)
{
    if (!e.ServidorBaseDatos)
        return {};
    QString texto;
    if (Interruptor(e, QStringLiteral("DiagnosticoAgenteMSSQL"))) {
        const QString error = e.ConectarServidor ? e.ConectarServidor() : QString();
        if (!error.isEmpty())
            texto += QStringLiteral("- El servidor de base de datos no responde: ") + error + kCRLF;
    }
    // This switch works the other way round from the one above: the password is checked unless the
    // value is "NO", so a configuration without switches still gets this finding.
    if (Interruptor(e, QStringLiteral("DiagnosticoPswMSSQL"), false) && !e.ClaveServidorConfigurada)
        texto += QStringLiteral("- No hay definida una contraseña para el servidor de base de "
                                "datos. Una contraseña evitará accesos no deseados a los datos "
                                "del sistema desde una aplicación externa.") +
                 kCRLF;
    return texto;
}

// Opens a database of the installation on a connection of its own, with the parameters of
// the general one; a missing database is an error, never created.
QString AbrirBaseDatosInstalacion(const TSqlConnectionParams& general, const QString& nombre)
{
    TSqlConnectionParams params = general;
    params.database = nombre;
    TSqlConnection conexion;
    if (!conexion.Open(params))
        return conexion.LastError();
    // Opening is not taken as proof enough: a trivial statement must also run, and its error is
    // returned like a connection error.
    const TSqlResult r = conexion.ExecuteNative(QStringLiteral("SELECT 1"));
    return r.ok ? QString() : r.error;
}

} // namespace

// Takes a snapshot of the running program. Without the general database it returns early with no
// databases, no connection callbacks and ServidorBaseDatos false, so just the library and backup
// checks can find something.
TEntornoDiagnostico TEntornoDiagnostico::DelPrograma()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    TEntornoDiagnostico e;
    e.Interruptores = cfg.DiagnosticoConfiguracion;
    e.ArchivoConfiguracion = cfg.ArchivoConfiguracion;
    e.Ahora = QDateTime::currentDateTime();
    e.ComprobarLibreria = [] { return ComprobarLibreriaAuxiliar(); };
    e.ClaveServidorConfigurada = !cfg.ClaveUsuarioSQL.isEmpty();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return e;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // A copy, which the callbacks below capture by value. They can therefore run later without
    // touching the general connection.
    const TSqlConnectionParams params = general.Params();
    e.BasesDatos << fGENEINIC->NombreBaseDatosGeneral() << fGENEINIC->NombreBaseDatosModelo();
    const TSqlResult empresas =
        general.Execute(QStringLiteral("SELECT Codigo FROM EMPRESA ORDER BY Codigo"));
    // When the companies cannot be read, the general and model databases are still checked.
    if (empresas.ok)
        for (const auto& fila : empresas.rows)
            e.BasesDatos << fGENEINIC->DatabaseNameEmpresa(fila.value(0).toInt());
    e.AbrirBaseDatos = [params](const QString& nombre) {
        return AbrirBaseDatosInstalacion(params, nombre);
    };
    e.ServidorBaseDatos = general.Engine() == TSqlEngine::PostgreSQL;
    e.ConectarServidor = [params] {
        TSqlConnection conexion;
        return conexion.Open(params) ? QString() : conexion.LastError();
    };
    return e;
}

// Makes the library compute a signature over fixed data. The value is not compared with an
// expected one: an answer that is neither empty nor begins with "Error" counts as working. A
// standard exception becomes the returned reason, so it does not interrupt the caller.
QString ComprobarLibreriaAuxiliar()
{
    try {
        TbcUtilidades utilidades;
        const QString firma =
            utilidades.CalcularSHA256(QStringLiteral("Diagnostico"), QStringLiteral("00000001"),
                                      QStringLiteral("sq7HjrUOBfKmC576ILgskD5srU870gJ7"));
        if (firma.isEmpty() || firma.startsWith(QLatin1String("Error")))
            return firma.isEmpty() ? QStringLiteral("sin respuesta") : firma;
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString InformeDiagnosticoInstalacion(const QString& Opciones, const TEntornoDiagnostico& e)
{
    QString texto;
    if (Opciones.contains(QLatin1String("Configuracion")) &&
        Interruptor(e, QStringLiteral("DiagnosticoConfiguracionRegistro"))) {
        const QString hallazgos = InformeConfiguracion(e);
        if (!hallazgos.isEmpty())
            texto = kCabeceraInstalacion + hallazgos;
    }
    if (Opciones.contains(QLatin1String("RegistroDLL")) &&
        Interruptor(e, QStringLiteral("DiagnosticoComprobacionDLLs"))) {
        const QString hallazgos = InformeLibreria(e);
        if (!hallazgos.isEmpty())
            texto += kCabeceraInstalacion + hallazgos;
    }
    if (Opciones.contains(QLatin1String("MotorBaseDatos"))) {
        QString lista;
        // The switch governs the backup check alone; the server's findings join the same list, so
        // both share one heading.
        if (Interruptor(e, QStringLiteral("DiagnosticoRealizacionBackupBD")))
            lista += InformeCopias(e);
        lista += InformeServidor(e);
        if (!lista.isEmpty()) {
            // Two line breaks set this section apart from earlier findings; when it comes first
            // the text starts directly with its heading.
            if (!texto.isEmpty())
                texto += kCRLF + kCRLF;
            texto += QStringLiteral("Las siguientes anomalías han sido detectadas en el servidor "
                                    "de base de datos y deben ser reconfiguradas manualmente: ") +
                     kCRLF + kCRLF + lista;
        }
    }
    return texto;
}

// Returns a reference to the one static function, so assigning to the result changes the display
// for all later reports.
std::function<void(const QString&, const QString&)>& MostrarInformeDiagnostico()
{
    static std::function<void(const QString&, const QString&)> mostrar =
        [](const QString& texto, const QString& titulo) { VisualizarDetalle(texto, titulo); };
    return mostrar;
}

TfGENEDIAG::TfGENEDIAG(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEDIAG"));
    SetCaption(QStringLiteral("Diagnóstico de la Instalación"));
    resize(200, 60);
    DoCreate();
}

// Builds a new environment for each call, so the time and the list of companies are those of the
// moment.
bool TfGENEDIAG::DiagnosticoInstalacionOK(const QString& Opciones)
{
    return DiagnosticoInstalacionOK(Opciones, TEntornoDiagnostico::DelPrograma());
}

bool TfGENEDIAG::DiagnosticoInstalacionOK(const QString& Opciones,
                                          const TEntornoDiagnostico& Entorno)
{
    const QString texto = InformeDiagnosticoInstalacion(Opciones, Entorno);
    if (texto.isEmpty())
        return true;
    // An empty display function suppresses the window but not the result: the answer is false
    // whenever there are findings.
    if (MostrarInformeDiagnostico())
        MostrarInformeDiagnostico()(texto, QStringLiteral("Diagnóstico de la Instalación"));
    return false;
}

// Connects the framework's hook to this window. The form is a local of the lambda, so it lasts for
// one run of the checks and is destroyed when the answer is returned.
void InstalarDiagnosticoInstalacion()
{
    VentanaDiagnosticoInstalacion() = [](const QString& Opciones) {
        TfGENEDIAG ventana;
        return ventana.DiagnosticoInstalacionOK(Opciones);
    };
}
