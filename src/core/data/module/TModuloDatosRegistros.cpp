// The command queue for the processor outside the program (QMANAGER), the SQL error log of the
// session and the per-user activity log of the windows opened and closed.
#include "core/data/module/TModuloDatos.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"

#include <QFile>
#include <QTextStream>

namespace
{

// Attempts at a free Id before the queue gives up (another workstation may take each one).
constexpr int kIntentosCola = 101;
// Lines the activity log keeps before the oldest is dropped.
constexpr int kLineasActividad = 100;

QString MarcaTiempoLog(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("yyyy/MM/dd|hh:mm:ss:zzz"));
}

bool LeerLineas(const QString& archivo, QStringList& lineas)
{
    QFile f(archivo);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd())
        lineas << in.readLine();
    return true;
}

void EscribirLineas(const QString& archivo, const QStringList& lineas)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // a log never stops the program
    QTextStream out(&f);
    for (const QString& linea : lineas)
        out << linea << kCRLF;
}

} // namespace

QString TModuloDatos::InsertarComando(const QString& Comando, const QString& Funcion,
                                      const QString& Parametros, const QString& Origen,
                                      const QString& Fecha, const QString& Hora,
                                      const QString& IdInstanciaQM)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    const QDateTime ahora = QDateTime::currentDateTime();
    // Dates go into the table in the program's SQL date format, which both engines read.
    const QString fecha = Fecha.isEmpty() ? FormatearFechaHora(ahora, cfg.FormatoFechaSQL) : Fecha;
    const QString diaVacio = ExtraerElemento(0, cfg.LiteralFechaVacia, QStringLiteral(" "));
    QString hora = Hora;
    if (hora.isEmpty() || hora == QLatin1String("Auto"))
        hora = ahora.toString(QStringLiteral("hh:mm:ss"));
    if (!hora.startsWith(diaVacio))
        hora = diaVacio + QLatin1Char(' ') + hora;
    const QString estado = Parametros.contains(QLatin1String("EstadoFinalizado"))
                               ? QStringLiteral("Finalizado")
                               : QStringLiteral("Encolado");
    // Collisions with other workstations are retried without a dialog for each attempt.
    QString opciones = QStringLiteral("SustituirCRLF,SustituirSubCRLF,Silenciosa");
    if (Funcion == QLatin1String("ModuloDatos.EjecutarSentenciaSQL"))
        opciones += QStringLiteral(",NoSustituirComillaSimple");
    QString parametros = Parametros;
    parametros.replace(kCRLF, QStringLiteral("·"));

    for (int intento = 0; intento < kIntentosCola; ++intento) {
        const int id =
            EjecutarSentenciaSQL(QStringLiteral("SELECT MAX(Id) FROM QMANAGER"),
                                 QStringLiteral("Database"), QStringLiteral("Silenciosa"))
                .trimmed()
                .toInt() +
            1;
        const QString registro =
            QStringLiteral("QMANAGER") + kCRLF + QStringLiteral("Id=") + QString::number(id) +
            kCRLF + QStringLiteral("Comando=") + Comando + kCRLF + QStringLiteral("Funcion=") +
            Funcion + kCRLF + QStringLiteral("Fecha=") + fecha + kCRLF + QStringLiteral("Hora=") +
            hora + kCRLF + QStringLiteral("Parametros=") + parametros + kCRLF +
            QStringLiteral("CodigoUsuario=") + CodigoUsuarioActivo + kCRLF +
            QStringLiteral("CodigoOperario=") + QString::number(CodigoOperario) + kCRLF + QStringLiteral("Estado=") + estado +
            kCRLF + QStringLiteral("IdFromDevice=") + cfg.NombreEquipo + kCRLF +
            QStringLiteral("Origen=") + Origen + kCRLF + QStringLiteral("IdInstanciaQM=") +
            IdInstanciaQM;
        if (InsertSQL(registro, QStringLiteral("Database"), opciones))
            return QString::number(id);
        // Only a number taken meanwhile is worth another attempt; any other failure would
        // fail the same way every time.
        const QString ocupado = EjecutarSentenciaSQL(
            QStringLiteral("SELECT COUNT(*) FROM QMANAGER WHERE Id = ") + QString::number(id),
            QStringLiteral("Database"), QStringLiteral("Silenciosa"));
        if (ocupado.trimmed().toInt() == 0)
            break;
    }
    return QStringLiteral("Error");
}

void TModuloDatos::RegistrarLog(const QString& Datos)
{
    if (ArchivoLogSQL.isEmpty())
        return;
    QString texto = Datos;
    texto.replace(kCRLF, QStringLiteral(" "));
    ListaLogSQL << CodigoUsuarioActivo + QLatin1Char('|') +
                       MarcaTiempoLog(QDateTime::currentDateTime()) + QLatin1Char('|') + texto;
    EscribirLineas(ArchivoLogSQL, ListaLogSQL);
}

QString TModuloDatos::ArchivoActividadUsuario()
{
    return ConfiguracionInicio().CarpetaDatos + NombreUsuarioWindows() + QStringLiteral(".log");
}

void TModuloDatos::RegistrarAccesoAPrograma(QObject* Form, const QString& Accion)
{
    if (Form == nullptr || ConfiguracionInicio().MonitorizarActividadUsuario != QLatin1String("SI"))
        return;
    const QString archivo = ArchivoActividadUsuario();
    QStringList lineas;
    if (!LeerLineas(archivo, lineas))
        return;
    QString accion = Accion;
    if (accion.contains(QLatin1String("Start"))) {
        // Every start of the program begins a new activity log.
        accion = accion.mid(accion.indexOf(QLatin1Char(',')) + 1);
        lineas.clear();
    }
    QString equipo, direccion, error;
    const QString maquina = NombreYDireccionEquipo(equipo, direccion, error)
                                ? equipo + QLatin1Char('/') + direccion + QStringLiteral(", ")
                                : error + QStringLiteral(", ");
    const QString linea =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
        QStringLiteral(", ") + accion + QStringLiteral(", ") + Form->objectName() +
        QStringLiteral(", ") + Form->property("windowTitle").toString() + QStringLiteral(", ") + maquina;
    if (lineas.size() > kLineasActividad)
        lineas.removeFirst();
    lineas << linea;
    EscribirLineas(archivo, lineas);
}
