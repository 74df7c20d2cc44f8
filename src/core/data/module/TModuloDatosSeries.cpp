// Document series, the lock that lets one workstation at a time run a function, and the
// server's clock.
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlSeriesRange.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlSessionLock.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The lock of one function held by this workstation. It must hold against other
// workstations, so it lives outside any one statement: on PostgreSQL a session advisory lock
// on a connection of its own (released when that connection closes, also when the program
// dies, and when its workstation stops answering: see TSqlSessionLock); on SQLite an
// exclusive file lock beside the company database file (released by the system when the file
// is closed or the process ends).
class TBloqueoPuesto
{
public:
    ~TBloqueoPuesto()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor); // closing releases the flock
    }

    // Throws EDatabaseError when another workstation holds the function.
    void Tomar(TSqlConnection& empresa, const QString& funcion)
    {
        if (empresa.Engine() == TSqlEngine::PostgreSQL)
            TomarPostgres(empresa, funcion);
        else
            TomarArchivo(empresa, funcion);
    }

private:
    static QString Ocupado(const QString& funcion)
    {
        return QStringLiteral("No es posible bloquear el registro '%1' de la tabla LOCKTAB: "
                              "otro puesto de trabajo lo tiene bloqueado.")
            .arg(funcion);
    }

    void TomarPostgres(TSqlConnection& empresa, const QString& funcion)
    {
        m_sesion = std::make_unique<TSqlSessionLock>();
        QString error;
        const auto r = m_sesion->Take(empresa.Params(),
                                      QStringLiteral("LOCKTAB:") + empresa.DatabaseName().toLower() +
                                          QLatin1Char(':') + funcion,
                                      &error);
        if (r == TSqlSessionLock::TResult::Failed)
            throw EDatabaseError(error);
        if (r == TSqlSessionLock::TResult::Busy)
            throw EDatabaseError(Ocupado(funcion));
    }

    void TomarArchivo(TSqlConnection& empresa, const QString& funcion)
    {
        // The function's name is written in hexadecimal so that no name can reach another path.
        const QString archivo =
            QDir(empresa.Params().dataFolder)
                .filePath(empresa.DatabaseName() + QStringLiteral(".LOCKTAB.") +
                          QString::fromLatin1(funcion.toUtf8().toHex()) + QStringLiteral(".lock"));
        m_descriptor =
            ::open(QFile::encodeName(archivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_descriptor < 0)
            throw EDatabaseError(QStringLiteral("No es posible abrir el bloqueo %1").arg(archivo));
        if (::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0)
            throw EDatabaseError(Ocupado(funcion));
    }

    std::unique_ptr<TSqlSessionLock> m_sesion;
    int m_descriptor = -1;
};

void TModuloDatos::TLiberarBloqueo::operator()(TBloqueoPuesto* bloqueo) const
{
    delete bloqueo;
}

namespace
{

qint64 Entero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The NumeroDigitos of a series, 0 when it has no row (or it cannot be read).
int DigitosSerie(qint64 codigo)
{
    TXOQDatabase* db = TModuloDatos::ConexionDatabase(QStringLiteral("Database"));
    if (!db)
        return 0;
    const TSqlResult r = db->Conexion().Execute(
        QStringLiteral("SELECT NumeroDigitos FROM SERIE WHERE Codigo = ?"), {codigo});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
}

} // namespace

int TModuloDatos::GetSerie(const QString& NumeroDocumento, const QString& FuncionSerie)
{
    // The number is written into the statement: only a plain integer is accepted.
    bool esNumero = false;
    const qint64 numero = NumeroDocumento.trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return 0;
    const QString r = EjecutarSentenciaSQL(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(") +
                                               QString::number(numero) + QStringLiteral(", ") +
                                               EntreComillas(FuncionSerie) + QLatin1Char(')'),
                                           QStringLiteral("Database"));
    return int(Entero(r));
}

void TModuloDatos::RangoSerie(qint64 CodigoSerie, int NumeroDigitos, qint64& MinValue,
                              qint64& MaxValue)
{
    if (CodigoSerie == 0) {
        MinValue = 0;
        MaxValue = 999999999;
        return;
    }
    const TSeriesRange rango = SeriesRange(CodigoSerie, NumeroDigitos, TSeriesLongCode::Cut);
    MinValue = rango.from;
    MaxValue = rango.to;
}

void TModuloDatos::GetRangoSerie(int CodigoSerie, qint64& MinValue, qint64& MaxValue)
{
    RangoSerie(CodigoSerie, DigitosSerie(CodigoSerie), MinValue, MaxValue);
}

QString TModuloDatos::GetFuncionSerie(int CodigoSerie)
{
    const QString r = EjecutarSentenciaSQL(
        QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ") + QString::number(CodigoSerie),
        QStringLiteral("Database"));
    return UltimaSentenciaFallida() ? QString() : r;
}

QString TModuloDatos::GetSerieSolapada(int CodigoSerie)
{
    const int digitos = DigitosSerie(CodigoSerie);
    return digitos == 0 ? QString() : GetSerieSolapada(CodigoSerie, digitos);
}

// Series 0 stands for numbering over the whole table, not for a range of its own: it is not
// weighed against the others.
QString TModuloDatos::GetSerieSolapada(int CodigoSerie, int NumeroDigitos)
{
    TXOQDatabase* db = ConexionDatabase(QStringLiteral("Database"));
    if (!db || CodigoSerie == 0)
        return {};
    qint64 desde = 0, hasta = 0;
    RangoSerie(CodigoSerie, NumeroDigitos, desde, hasta);
    const TSqlResult filas = db->Conexion().Execute(
        QStringLiteral("SELECT Codigo, NumeroDigitos FROM SERIE WHERE Codigo <> ? AND Codigo <> 0"),
        {CodigoSerie});
    if (!filas.ok)
        return {};
    QStringList solapadas;
    for (const auto& fila : filas.rows) {
        qint64 otroDesde = 0, otroHasta = 0;
        RangoSerie(fila[0].toLongLong(), fila[1].toInt(), otroDesde, otroHasta);
        if (otroDesde <= hasta && desde <= otroHasta)
            solapadas << QString::number(fila[0].toLongLong());
    }
    return solapadas.join(QLatin1Char(','));
}

QString TModuloDatos::GetServerDateTime(const QString& Opciones)
{
    const QString fecha = QStringLiteral("CONVERT(VARCHAR(10), GETDATE(), 103)");
    const QString hora = QStringLiteral("CONVERT(VARCHAR(8), GETDATE(), 14)");
    QString sentencia;
    if (Opciones.contains(QLatin1String("DateTime")))
        sentencia = QStringLiteral("SELECT ") + fecha + QStringLiteral(" + ' ' + ") + hora;
    else if (Opciones.contains(QLatin1String("Date")))
        sentencia = QStringLiteral("SELECT ") + fecha;
    else if (Opciones.contains(QLatin1String("Time")))
        sentencia = QStringLiteral("SELECT ") + hora;
    else
        sentencia = QStringLiteral("SELECT ") + fecha + QStringLiteral(" + ' ' + ") + hora;
    return EjecutarSentenciaSQL(sentencia, QStringLiteral("Database"));
}

void TModuloDatos::LockTableON(const QString& Funcion)
{
    if (LockTable)
        return;
    TXOQDatabase* database = ConexionDatabase(QStringLiteral("Database"));
    if (database == nullptr)
        throw EDatabaseError(QStringLiteral("No hay conexión con la base de datos"));
    // The table keeps one row per lockable function; a company that has never locked one has
    // no table yet, and gets it here like any other table.
    const QString existe = EjecutarSentenciaSQL(
        QStringLiteral("SELECT COUNT(*) FROM LOCKTAB WHERE IdRegistro = ") + EntreComillas(Funcion),
        QStringLiteral("Database"), QStringLiteral("Silenciosa"));
    if (UltimaSentenciaFallida())
        throw EDatabaseError(existe);
    if (Entero(existe) == 0) {
        const QString alta = EjecutarSentenciaSQL(
            QStringLiteral("INSERT INTO LOCKTAB (IdRegistro) VALUES (") + EntreComillas(Funcion) +
                QLatin1Char(')'),
            QStringLiteral("Database"), QStringLiteral("Silenciosa"));
        // Another workstation may have added it at the same moment.
        if (!alta.isEmpty() && CategoriaUltimoError() != TSqlErrorCategory::DuplicateKey)
            throw EDatabaseError(alta);
    }
    std::unique_ptr<TBloqueoPuesto, TLiberarBloqueo> bloqueo(new TBloqueoPuesto);
    bloqueo->Tomar(database->Conexion(), Funcion);
    LockTable = std::move(bloqueo);
}

void TModuloDatos::LockTableOFF()
{
    LockTable.reset();
}

bool TModuloDatos::LockTableActivo() const
{
    return LockTable != nullptr;
}
