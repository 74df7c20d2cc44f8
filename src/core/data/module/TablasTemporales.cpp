#include "core/data/module/TablasTemporales.h"

#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace
{

// Another workstation may take the same counter at the same moment: a few attempts settle it;
// beyond them something else is wrong and the caller gets no name.
constexpr int kIntentosNOMBTTEM = 10;
constexpr int kLongitudNombreFisico = 20;

void AvisoSQL(const QString& motivo)
{
    TMensajeria::Instance().Mostrar(
        QStringLiteral("A"),
        QStringLiteral("Error. No es posible ejecutar la sentencia SQL. Motivo: ") + motivo);
}

// The physical name stored for a logical name (two workstations that raced on one name all take
// its lowest counter); null when there is none (or the look-up failed,
// with `error` set).
QString BuscarNombreFisico(TSqlConnection& general, const QString& logico, QString& error)
{
    const TSqlResult r = general.Execute(
        QStringLiteral("SELECT NombreTablaTemporal FROM NOMBTTEM WHERE NombreTablaTemporalOrg = ? "
                       "ORDER BY Contador"),
        {logico});
    error = r.ok ? QString() : r.error;
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString nombre = r.rows.first().value(0).toString();
    return nombre.isNull() ? QStringLiteral("") : nombre;
}

int SiguienteContador(TSqlConnection& general)
{
    const TSqlResult r = general.Execute(QStringLiteral("SELECT MAX(Contador) FROM NOMBTTEM"));
    if (!r.ok || r.rows.isEmpty())
        return 1;
    bool ok = false;
    const int maximo = r.rows.first().value(0).toInt(&ok);
    return (ok ? maximo : 0) + 1;
}

struct TFilaNOMBTTEM {
    int Contador = 0;
    QString Logico;
    QString Fisico;
};

QList<TFilaNOMBTTEM> FilasNOMBTTEM(TSqlConnection& general)
{
    QList<TFilaNOMBTTEM> filas;
    const TSqlResult r = general.Execute(QStringLiteral(
        "SELECT Contador, NombreTablaTemporalOrg, NombreTablaTemporal FROM NOMBTTEM"));
    for (const auto& fila : r.rows)
        filas << TFilaNOMBTTEM{fila.value(0).toInt(), fila.value(1).toString(),
                               fila.value(2).toString()};
    return filas;
}

// Drops the table of a NOMBTTEM row and then the row; false when the table stays.
bool EliminarTablaTemporal(TSqlConnection& general, const TFilaNOMBTTEM& fila)
{
    const QString tabla = NombreTablaReal(fila.Fisico.left(kLongitudNombreFisico));
    if (general.Catalogue().TableExists(tabla) && !general.Execute("DROP TABLE " + tabla).ok)
        return false;
    return general
        .Execute(QStringLiteral("DELETE FROM NOMBTTEM WHERE Contador = ?"), {fila.Contador})
        .ok;
}

int EliminarFilas(TSqlConnection& general,
                  const std::function<bool(const TNombreTablaTemporalLogico&)>& elegir)
{
    if (!general.Catalogue().TableExists(QStringLiteral("NOMBTTEM")))
        return 0;
    int eliminadas = 0;
    for (const TFilaNOMBTTEM& fila : FilasNOMBTTEM(general)) {
        TNombreTablaTemporalLogico logico;
        if (TNombreTablaTemporalLogico::Leer(fila.Logico, logico) && elegir(logico) &&
            EliminarTablaTemporal(general, fila))
            ++eliminadas;
    }
    return eliminadas;
}

} // namespace

// --- Names ------------------------------------------------------------------------------------

bool EsNombreTablaTemporal(const QString& NombreTabla)
{
    const QString parte = NombreTabla.contains(QLatin1Char('.'))
                              ? NombreTabla.section(QLatin1Char('.'), 1, 1)
                              : NombreTabla;
    return parte.startsWith(QLatin1String("TEMP"), Qt::CaseInsensitive) && parte.size() > 8;
}

QString NombreTablaReal(const QString& NombreTabla, const QString& aliasBaseDatosGeneral)
{
    const QString alias = aliasBaseDatosGeneral.isEmpty()
                              ? ConfiguracionInicio().AliasBaseDatosGeneral
                              : aliasBaseDatosGeneral;
    if (EsNombreTablaTemporal(NombreTabla) &&
        (alias.contains(QLatin1Char('\\')) || alias.contains(QLatin1Char(':'))))
        return NombreTabla;
    if (NombreTabla.contains(QLatin1String("dbo.")))
        return NombreTabla;
    return QStringLiteral("dbo.") + NombreTabla;
}

QString NombreTablaOriginal(const QString& NombreTabla)
{
    return NombreTabla.section(QLatin1Char('.'), -1);
}

QString NombreIndiceReal(const QString& NombreTabla, const QString& Sufijo)
{
    const QString sufijo = Sufijo.isEmpty() || Sufijo == QLatin1String("<Primary>")
                               ? QStringLiteral("Clave1")
                               : Sufijo;
    return NombreTablaOriginal(NombreTabla) + QLatin1Char('_') + sufijo;
}

// --- Logical names ----------------------------------------------------------------------------

QString NombrePropietarioTablaTemporal(const QObject* Sender)
{
    if (!Sender || Sender->objectName().isEmpty())
        return QStringLiteral("Unknown");
    return Sender->objectName();
}

QString TNombreTablaTemporalLogico::Texto() const
{
    return QStringLiteral("TEMP_") + MAC + '_' + Propietario + '_' + QString::number(Instancia) +
           '_' + QString::number(IdSesion) + '_' + Usuario;
}

bool TNombreTablaTemporalLogico::Leer(const QString& texto, TNombreTablaTemporalLogico& nombre)
{
    // The owner is the shortest run before "_instance_session_"; the user code is the rest.
    static const QRegularExpression re(
        QStringLiteral("^TEMP_([^_]*)_(.+?)_(-?\\d+)_(-?\\d+)_(.*)$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return false;
    nombre.MAC = m.captured(1);
    nombre.Propietario = m.captured(2);
    nombre.Instancia = m.captured(3).toInt();
    nombre.IdSesion = m.captured(4).toInt();
    nombre.Usuario = m.captured(5);
    return true;
}

// --- NOMBTTEM ---------------------------------------------------------------------------------

QString NombreTablaTemporalDeLogico(TSqlConnection& general,
                                    const TNombreTablaTemporalLogico& logico)
{
    const QString texto = logico.Texto();
    QString error;
    for (int intento = 0; intento < kIntentosNOMBTTEM; ++intento) {
        const QString fisico = BuscarNombreFisico(general, texto, error);
        if (!error.isEmpty()) {
            AvisoSQL(error);
            return {};
        }
        if (!fisico.isNull())
            return fisico.left(kLongitudNombreFisico);
        const int c = SiguienteContador(general);
        const QString nuevo = QStringLiteral("TEMP") +
                              QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')) + '_' +
                              logico.Propietario;
        // A failed insert (the counter taken meanwhile) is retried by the next turn.
        general.Execute(QStringLiteral("INSERT INTO NOMBTTEM VALUES (?, ?, ?)"), {c, texto, nuevo});
    }
    AvisoSQL("no se ha podido registrar la tabla temporal " + texto + " en NOMBTTEM.");
    return {};
}

QString NombreTablaTemporal(TSqlConnection& general, const QString& propietario, int NInstancia,
                            const QString& usuario, const QString& mac)
{
    TNombreTablaTemporalLogico logico;
    logico.MAC = mac;
    logico.Propietario = propietario.isEmpty() ? QStringLiteral("Unknown") : propietario;
    logico.Instancia = NInstancia;
    logico.IdSesion = general.SessionId();
    logico.Usuario = usuario;
    return NombreTablaTemporalDeLogico(general, logico);
}

QString NombreTablaTemporal(const QObject* Sender, int NInstancia)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return {};
    return NombreTablaTemporal(
        fGENEINIC->DatabaseGeneral->Conexion(), NombrePropietarioTablaTemporal(Sender), NInstancia,
        CodigoUsuarioActivo, GetMACAddress(QStringLiteral("SinSeparadores")));
}

// --- Lifetime ---------------------------------------------------------------------------------

int EliminarTablasTemporalesSesion(TSqlConnection& general, int idSesion, const QString& usuario,
                                   const QString& mac)
{
    return EliminarFilas(general, [&](const TNombreTablaTemporalLogico& l) {
        return l.IdSesion == idSesion && l.MAC == mac && l.Usuario == usuario;
    });
}

QList<int> SesionesActivas(TSqlConnection& conexion, bool* determinado)
{
    QList<int> sesiones;
    const bool postgres = conexion.Engine() == TSqlEngine::PostgreSQL;
    if (postgres) {
        const TSqlResult r =
            conexion.ExecuteNative(QStringLiteral("SELECT pid FROM pg_stat_activity"));
        for (const auto& fila : r.rows)
            sesiones << fila.value(0).toInt();
        if (determinado)
            *determinado = r.ok;
        if (r.ok)
            return sesiones;
    } else if (determinado) {
        *determinado = false;
    }
    sesiones << conexion.SessionId();
    return sesiones;
}

int EliminarTablasTemporalesHuerfanas(TSqlConnection& general)
{
    // Called at start, before this session names any table: rows of sessions the server no
    // longer knows are orphans, and so are rows with this session's own (reused) number. Where
    // the engine cannot tell which sessions live, every row of another session predates this
    // start and is treated as orphaned.
    const int propia = general.SessionId();
    const QList<int> lista = SesionesActivas(general);
    const QSet<int> vivas(lista.begin(), lista.end());
    return EliminarFilas(general, [&](const TNombreTablaTemporalLogico& l) {
        return l.IdSesion == propia || !vivas.contains(l.IdSesion);
    });
}
