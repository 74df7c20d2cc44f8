// Incidents of the application (table INCAPLIC of the general database), the request that
// notifies the support service of one, and the purge of the access history REGACCES.
#include "core/data/module/TModuloDatos.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <stdexcept>

namespace
{

// Two workstations may compute the same number at once: the loser takes the next one.
constexpr int kIntentosIncidencia = 101;

const char* const kColumnasIncidencia[] = {
    "NumeroIncidencia", "Fecha",       "Hora",       "CodigoUsuario", "CodigoEmpresa",
    "Descripcion",      "Condiciones", "Aplicacion", "Programa",      "SistemaOperativo"};

// "Sender", "Parent" and "Owner" lines of the object where the failure happened; a line whose
// object is missing is left out.
QString LineasOrigen(const QObject* Sender)
{
    if (Sender == nullptr)
        return {};
    QString lineas = kCRLF + QStringLiteral("Sender: ") + Sender->objectName() +
                     QStringLiteral(" = ") + QString::fromLatin1(Sender->metaObject()->className());
    // A control's parent, when that is a control or a window too.
    const QObject* padre = Sender->isWidgetType() ? Sender->parent() : nullptr;
    if (padre != nullptr && padre->isWidgetType())
        lineas += kCRLF + QStringLiteral("Parent: ") + padre->objectName() + QStringLiteral(" = ") +
                  QString::fromLatin1(padre->metaObject()->className());
    if (const QObject* propietario = Sender->parent())
        lineas += kCRLF + QStringLiteral("Owner: ") + propietario->objectName();
    return lineas;
}

QString ProgramaOrigen(const QObject* Sender)
{
    const auto& titulo = InteraccionDatos().TituloVentana;
    return Sender != nullptr && titulo ? titulo(Sender) : QString();
}

// The request of the support service; the values are percent-encoded so that no text of an
// incident can add or change keys of the query.
QString PeticionServicioTecnico(const QVariantList& v)
{
    const auto valor = [](const QVariant& x) {
        return QString::fromLatin1(QUrl::toPercentEncoding(x.toString()));
    };
    const QDateTime fecha = v[1].toDateTime();
    const QDateTime hora = v[2].toDateTime();
    return QStringLiteral("/RegistrarIncidenciaUsuario?Fecha=") +
           valor(fecha.toString(QStringLiteral("dd/MM/yyyy"))) + QStringLiteral("&Hora=") +
           valor(hora.toString(QStringLiteral("hh:mm:ss"))) +
           QStringLiteral("&VersionAplicacion=") + valor(QStringLiteral("26 DuZU")) +
           QStringLiteral("&TipoBaseDatos=") + valor(ConfiguracionInicio().TipoServidorBaseDatos) +
           QStringLiteral("&CodigoUsuario=") + valor(v[3]) + QStringLiteral("&CodigoEmpresa=") +
           valor(v[4]) + QStringLiteral("&Aplicacion=") + valor(v[7]) +
           QStringLiteral("&Programa=") + valor(v[8]) + QStringLiteral("&SistemaOperativo=") +
           valor(v[9]) + QStringLiteral("&Descripcion=") + valor(v[5]) +
           QStringLiteral("&Condiciones=") + valor(v[6]);
}

} // namespace

int TModuloDatos::InsertarIncidencia(const QString& Descripcion, const QString& Condiciones,
                                     const QString& Programa, QVariantList& Valores, QString& Error)
{
    if (SesionDatos() == nullptr || SesionDatos()->DatabaseGeneral == nullptr) {
        Error = QStringLiteral("No hay conexión con la base de datos general");
        return -1;
    }
    TSqlConnection& general = SesionDatos()->DatabaseGeneral->Conexion();
    QString columnas, marcas;
    for (const char* c : kColumnasIncidencia) {
        columnas += (columnas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c);
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    const QString insercion = QStringLiteral("INSERT INTO INCAPLIC (") + columnas +
                              QStringLiteral(") VALUES (") + marcas + QStringLiteral(")");
    const QDateTime ahora = QDateTime::currentDateTime();
    const QTime hora(ahora.time().hour(), ahora.time().minute(), ahora.time().second());
    Valores = {0,
               QDateTime(ahora.date(), QTime(0, 0)),
               QDateTime(FechaVacia().date(), hora),
               CodigoUsuarioActivo,
               CodigoEmpresaActiva,
               Descripcion,
               Condiciones,
               QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
               Programa,
               ValorClave(QStringLiteral("Plataforma"), DescripcionWindows())};
    bool creada = false;
    for (int intento = 0; intento < kIntentosIncidencia; ++intento) {
        const TSqlResult maximo =
            general.Execute(QStringLiteral("SELECT MAX(NumeroIncidencia) FROM INCAPLIC"));
        if (!maximo.ok && !creada && EsErrorTablaInexistente(maximo.error)) {
            creada = true;
            if (CreacionTablasSentenciaSQL(insercion, QStringLiteral("DatabaseGeneral"))) {
                --intento;
                continue;
            }
        }
        const int numero =
            (maximo.ok && !maximo.rows.isEmpty() ? maximo.rows[0].value(0).toInt() : 0) + 1;
        Valores[0] = numero;
        const TSqlResult r = general.Execute(insercion, Valores);
        if (r.ok)
            return numero;
        Error = r.error;
        if (r.category != TSqlErrorCategory::DuplicateKey)
            return -1;
    }
    return -1;
}

void TModuloDatos::GeneracionIncidenciaAplicacion(const QString& Descripcion,
                                                  const QString& Condiciones, QObject* Sender)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (cfg.NivelCapturaIncidencias == QLatin1String("Ninguno"))
        return;
    // The recorder runs inside the exception handler: nothing may escape from it.
    try {
        QVariantList valores;
        QString error;
        if (InsertarIncidencia(Descripcion + LineasOrigen(Sender), Condiciones,
                               ProgramaOrigen(Sender), valores, error) < 0)
            throw std::runtime_error(error.toStdString());

        const QString modo = cfg.EnviarIncidenciasAXOQ;
        bool enviar = modo == QLatin1String("Silencio");
        if (modo == QLatin1String("SI")) {
            QString respuesta;
            enviar = MensajeConfirmacion(QStringLiteral("¿Desea notificar de esta acción o "
                                                        "incidencia al Servicio Técnico de XOQ?"),
                                         QStringLiteral("NO"), respuesta) == QLatin1String("SI");
        }
        if (!enviar)
            return;
        const QString peticion = PeticionServicioTecnico(valores);
        const QString respuesta =
            ObtenerRespuestaWebXOQ ? ObtenerRespuestaWebXOQ(peticion) : QString();
        if (modo != QLatin1String("Silencio") && !respuesta.isEmpty())
            MensajeInformacion(respuesta);
    } catch (...) {
        MensajeAviso(QStringLiteral("¡Imposible grabar la incidencia de la aplicación!"));
    }
}

void TModuloDatos::LimpiarHistorialRegistroAccesos()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    bool esNumero = false;
    const int semanas = cfg.RegistroAccesoHorizonte.trimmed().toInt(&esNumero);
    if (!esNumero || semanas <= 0)
        return;
    EjecutarSentenciaSQL(QStringLiteral("DELETE FROM REGACCES   WHERE Fecha < DATEADD(day, -") +
                             QString::number(semanas * 7) + QStringLiteral(", ") +
                             ValorASQL(Reloj::Hoy()) + QStringLiteral(")"),
                         QStringLiteral("Database"));
}

void TModuloDatos::InstalarRegistroIncidencias()
{
    EstablecerRegistroIncidencia([](const QString& descripcion, const QString& origen) {
        if (ModuloDatos == nullptr)
            return;
        // The exception handler knows its origin by name only.
        const QString lineas =
            origen.isEmpty() ? QString() : kCRLF + QStringLiteral("Sender: ") + origen;
        ModuloDatos->GeneracionIncidenciaAplicacion(descripcion + lineas, QString(), nullptr);
    });
}
