// Journal entries and lines: numbering, the header and lines of an entry, its balance check and
// its deletion.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <limits>

namespace
{
// How many taken numbers a header insert steps over before it gives up.
constexpr int kIntentosNumero = 1000;
} // namespace

// The last number of a range that starts at Contador.
int TMDContabilidad::CompletarConNueves(int Contador)
{
    // Trailing zeros turn into nines and the other digits stay, so the zeros of a counter set the
    // size of its range: 5000 gives 5999, 120 gives 129, and 1234 gives 1234 itself, a range of
    // one number.
    QString texto = QString::number(Contador);
    for (int i = texto.size() - 1; i >= 0 && texto[i] == QLatin1Char('0'); --i)
        texto[i] = QLatin1Char('9');
    bool ok = false;
    const int n = texto.toInt(&ok);
    // 2000000000 would become 2999999999, which no int holds: toInt fails and the range ends at
    // the largest int instead.
    return ok ? n : std::numeric_limits<int>::max();
}

// The first number that general entries must stay below: the lower of the analytic and reception
// counters, each counted only while its own switch is on. With 800000 and 900000 both switched on
// it is 800000; with both off it is the largest int.
int TMDContabilidad::LimiteAsientosGenerales() const
{
    int limite = std::numeric_limits<int>::max();
    if (EsSI(ParametroTexto(QStringLiteral("ContabilidadAnalitica"))))
        limite = ParametroEntero(QStringLiteral("ContadorAnalitica"));
    const int recepciones = ParametroEntero(QStringLiteral("ContadorRecepciones"));
    if (EsSI(ParametroTexto(QStringLiteral("ContabilAutoRecepciones"))) && recepciones < limite)
        limite = recepciones;
    return limite;
}

// Each kind of journal numbers inside its own range, and the result is the highest number used
// there plus one. Nothing is reserved in the database, so two workstations can be given the same
// number; the insert in InsertarCabeceraNumerada settles that by moving on to the next.
int TMDContabilidad::SiguienteAsientoDisponible(int Ejercicio, int NumeroDiario)
{
    const QString maximo = QStringLiteral("SELECT MAX(Numero) FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                           QStringLiteral(" WHERE Ejercicio = ? AND Numero >= ? AND Numero <= ?");
    if (NumeroDiario != 0 && EsSI(ParametroTexto(QStringLiteral("ContabilidadAnalitica"))) &&
        NumeroDiario == ParametroEntero(QStringLiteral("NumeroDiarioAnalitica")))
        return SiguienteAsientoDisponibleAnalitica(Ejercicio);
    if (NumeroDiario != 0 && EsSI(ParametroTexto(QStringLiteral("ContabilAutoRecepciones"))) &&
        NumeroDiario == ParametroEntero(QStringLiteral("NumeroDiarioRecepciones"))) {
        // A counter of 900000 searches 900000 to 999999. With no entry there the answer is 900001,
        // so the counter's own number is left unused; with 900007 as the highest it is 900008.
        const int contador = ParametroEntero(QStringLiteral("ContadorRecepciones"));
        const int n = Escalar(maximo, {Ejercicio, contador, CompletarConNueves(contador)}).toInt();
        return n != 0 ? n + 1 : contador + 1;
    }
    if (Ejercicio == 0)
        return 0;
    // The upper bound stops one short of the limit because the limit is the first number of a
    // reserved range. Without it, one analytic or reception entry would pull general numbering up
    // into that range.
    const int n = Escalar(maximo, {Ejercicio, std::numeric_limits<int>::min(), LimiteAsientosGenerales() - 1}).toInt();
    if (n != 0)
        return n + 1;
    MensajeInformacion(QStringLiteral("Se reserva el asiento número 1 para la apertura del ejercicio ") +
                       QString::number(Ejercicio));
    // Number 1 is kept for the opening entry, so the first general entry of an empty exercise gets
    // 2.
    return 2;
}

int TMDContabilidad::SiguienteAsientoDisponibleAnalitica(int Ejercicio)
{
    if (Ejercicio == 0)
        return 0;
    const int contador = ParametroEntero(QStringLiteral("ContadorAnalitica"));
    const QVariant v = Escalar(QStringLiteral("SELECT MAX(Numero) FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                   QStringLiteral(" WHERE Ejercicio = ? AND Numero >= ? AND Numero <= ?"),
                               {Ejercicio, contador, CompletarConNueves(contador)});
    // A null maximum means an empty range, and taking the counter less one makes n equal to the
    // counter in that case. With counter 800000, an empty range gives n = 800000, which is kept
    // for the opening, and 800001 is returned; a highest number of 800004 gives 800005.
    const int n = (v.isNull() ? contador - 1 : v.toInt()) + 1;
    if (n != contador)
        return n;
    MensajeInformacion(QStringLiteral("Se reserva el asiento de analítica número ") + QString::number(contador) +
                       QStringLiteral(" para la apertura del ejercicio ") + QString::number(Ejercicio));
    return contador + 1;
}

// Numero goes in as the first number to try and comes out as the one stored, which may be higher:
// if 120 and 121 are taken, it ends as 122. On failure it keeps its value, the user is told, the
// transaction is marked as failed and the result is 0, so callers must test the result and not
// Numero.
int TMDContabilidad::InsertarCabeceraNumerada(int& Numero, const std::function<TSqlResult(int)>& Insertar)
{
    // Only a number another connection took moves on to the next one; any other failure ends
    // it at once.
    const int primero = Numero;
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int Intento) { return qint64(primero) + Intento; },
        [&](qint64 n) { return Insertar(int(n)); }, kIntentosNumero);
    if (r.Ok()) {
        Numero = int(r.Numero);
        return Numero;
    }
    MensajeAviso(QStringLiteral("¡No ha sido posible grabar el asiento! Motivo: ") + r.Fallo.error);
    m_db->MarcarTransaccionFallida();
    return 0;
}

// NumeroAsiento is a copy, so a number moved on by the retry reaches the caller only through the
// result. Lines must be added under that returned number, or they would hang from another entry.
// Zero means that no header was written.
int TMDContabilidad::AgregarAsiento(int Ejercicio, int NumeroAsiento, const QDateTime& FechaAsiento, int NumeroDiario,
                                    const QString& Tipo)
{
    if (Ejercicio == 0 && NumeroAsiento == 0)
        return 0;
    const QString sql = QStringLiteral("INSERT INTO ") + Tabla(QStringLiteral("ASIENTO")) +
                        QStringLiteral(" (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (?, ?, ?, ?, ?)");
    // The lambda binds n and not NumeroAsiento, because each retry has to insert the number being
    // tried at that moment.
    const int numero = InsertarCabeceraNumerada(NumeroAsiento, [&](int n) {
        return Ejecutar(sql, {Ejercicio, n, FechaAsiento, NumeroDiario, Tipo});
    });
    if (numero != 0)
        AnotarFilasLote(QStringLiteral("ASIENTO"), 1);
    return numero;
}

// Three kinds of result: the line number when stored, 0 when there is nothing to post (no entry
// given, or both amounts zero) and -1 when a statement or the commit failed. The line and its
// account balance are written in one transaction, so neither can remain without the other.
int TMDContabilidad::AgregarApunte(const TApunte& a)
{
    if ((a.Ejercicio == 0 && a.NumeroAsiento == 0) || (EsCero(a.ImporteDebe.ADouble()) && EsCero(a.ImporteHaber.ADouble())))
        return 0;
    TTransaccion t(m_db);
    // The line and its balances stand or fall with the entry: a failed statement fails the
    // whole transaction, so no statement needs a savepoint of its own.
    TStatementFailureScope entero(Conexion(), TStatementFailure::WholeTransaction);
    const QString apunte = Tabla(QStringLiteral("APUNTE"));
    int numero = a.NumeroApunte;
    if (numero == 0) {
        bool ok = false;
        numero = Escalar(QStringLiteral("SELECT MAX(NumeroApunte) FROM ") + apunte +
                             QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"),
                         {a.Ejercicio, a.NumeroAsiento}, &ok)
                     .toInt() +
                 1;
        if (!ok)
            return t.Fallar(), -1;
    }
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    // The same rounded amounts go into the row and into the balance. DevolverSaldosLineas later
    // takes back what the row holds, so posting unrounded amounts to the balance would leave a
    // residue after a deletion.
    const TImporte debe = a.ImporteDebe.Redondeado(decimales);
    const TImporte haber = a.ImporteHaber.Redondeado(decimales);
    // Destino holds its parts separated by commas: the first goes to the column Destino and the
    // second to Destino2. With only one part, value(1) gives an empty string instead of reading
    // past the list.
    const QStringList destinos = a.Destino.split(QLatin1Char(','));
    const TSqlResult r = Ejecutar(
        QStringLiteral("INSERT INTO ") + apunte +
            QStringLiteral(" (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, Tipo, CodigoCuenta, "
                           "CodigoConcepto, Descripcion, NumeroDocumento, CodigoContrapartida, ImporteDebe, "
                           "ImporteHaber, ImporteOrigen, Observaciones, Destino, Destino2) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {a.Ejercicio, a.NumeroAsiento, numero, a.Fecha, a.NumeroDiario, a.Tipo, a.CodigoCuenta, a.CodigoConcepto,
         a.Descripcion, a.NumeroDocumento, a.CodigoContrapartida, debe.AVariant(), haber.AVariant(),
         a.ImporteOrigen.AVariant(), a.Observaciones, destinos.value(0), destinos.value(1)});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido grabar el apunte ") + QString::number(a.Ejercicio) +
                     QLatin1Char('/') + QString::number(a.NumeroAsiento) + QLatin1Char('/') + QString::number(numero) +
                     QStringLiteral("!: ") + r.error);
        return t.Fallar(), -1;
    }
    AnotarFilasLote(QStringLiteral("APUNTE"), 1);
    if (!ActualizaSaldoCuenta(a.CodigoCuenta, a.Fecha, debe, haber))
        return t.Fallar(), -1;
    return t.Confirmar() ? numero : -1;
}

bool TMDContabilidad::EsCeroContable(const TImporte& Valor)
{
    return Valor.Abs() <= TImporte::DeMillonesimas(5000);
}

bool TMDContabilidad::CuadreAsientoOK(int Ejercicio, int NumeroAsiento)
{
    TImporte descuadre;
    return CuadreAsientoOK(Ejercicio, NumeroAsiento, descuadre);
}

bool TMDContabilidad::CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe, bool* Ok)
{
    DescuadreDebe = TImporte();
    if (Ok)
        *Ok = true;
    if (Ejercicio == 0 && NumeroAsiento == 0)
        return true;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT SUM(ImporteDebe), SUM(ImporteHaber) FROM ") +
                                      Tabla(QStringLiteral("APUNTE")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"),
                                  {Ejercicio, NumeroAsiento});
    if (Ok)
        *Ok = r.ok;
    if (r.ok && !r.rows.isEmpty())
        DescuadreDebe = TImporte::DeVariant(r.rows[0][0]) - TImporte::DeVariant(r.rows[0][1]);
    return EsCeroContable(DescuadreDebe);
}

// Posts the opposite of each line's amounts to its account, and hands the lines read back to the
// caller. It opens no transaction: after a false result some balances may already have been
// changed, so the caller must undo its own transaction.
bool TMDContabilidad::DevolverSaldosLineas(int Ejercicio, int NumeroAsiento, const QDateTime& FechaSaldos,
                                           TSqlResult& Lineas)
{
    Lineas = Ejecutar(QStringLiteral("SELECT NumeroApunte, CodigoCuenta, Fecha, ImporteDebe, ImporteHaber, Destino "
                                     "FROM ") +
                          Tabla(QStringLiteral("APUNTE")) +
                          QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? ORDER BY NumeroApunte"),
                      {Ejercicio, NumeroAsiento});
    if (!Lineas.ok)
        return false;
    for (const auto& l : std::as_const(Lineas.rows)) {
        // A valid FechaSaldos replaces the date of every line; otherwise each balance is taken
        // back at the line's own date, the one AgregarApunte posted it with.
        const QDateTime fecha = FechaSaldos.isValid() ? FechaSaldos : SqlDateTimeArgument(l[2]);
        if (!ActualizaSaldoCuenta(TextoValorRecortado(l[1]), fecha, -TImporte::DeVariant(l[3]),
                                  -TImporte::DeVariant(l[4])))
            return false;
    }
    return true;
}

// The order matters: balances are taken back from the lines while these still exist, then the
// lines go, then the header, and the batch is written before the commit so that it belongs to the
// same transaction. An entry without lines passes, as 0 rows deleted equals 0 rows read.
bool TMDContabilidad::EliminarAsiento(int Ejercicio, int NumeroAsiento)
{
    TTransaccion t(m_db);
    // The lines go in one statement and their balances in one update per slice of SALDO rows;
    // a failed statement fails the whole transaction, as the deletion stands or falls whole.
    TStatementFailureScope entero(Conexion(), TStatementFailure::WholeTransaction);
    TLotePosteo lote(*this);
    TSqlResult lineas;
    if (!DevolverSaldosLineas(Ejercicio, NumeroAsiento, {}, lineas))
        return t.Fallar();
    const QString clave = QString::number(Ejercicio) + QLatin1Char('/') + QString::number(NumeroAsiento);
    const TSqlResult apuntes = Ejecutar(QStringLiteral("DELETE FROM ") + Tabla(QStringLiteral("APUNTE")) +
                                            QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"),
                                        {Ejercicio, NumeroAsiento});
    // A line another workstation added meanwhile has no balance taken back here: it stops it.
    if (!apuntes.ok || apuntes.rowsAffected != lineas.rows.size()) {
        MensajeAviso(QStringLiteral("¡No se han podido eliminar los Apuntes: ") + clave + QStringLiteral("!"));
        return t.Fallar();
    }
    const TSqlResult d = Ejecutar(QStringLiteral("DELETE FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?"),
                                  {Ejercicio, NumeroAsiento});
    // A header that is not there also undoes everything, but without a message; the warning is
    // kept for a statement that failed.
    if (!d.ok || d.rowsAffected == 0) {
        if (!d.ok)
            MensajeAviso(QStringLiteral("¡No se ha podido eliminar el Asiento: ") + clave + QStringLiteral("!"));
        return t.Fallar();
    }
    if (!lote.Grabar())
        return t.Fallar();
    return t.Confirmar();
}

// TipoAsiento may list several types separated by semicolons, and one match is enough. A failed
// read answers false, the same as no entry found.
bool TMDContabilidad::HayTipoAsiento(const QString& TipoAsiento, int Ejercicio)
{
    const QStringList tipos = TipoAsiento.split(QLatin1Char(';'));
    QVariantList valores{Ejercicio};
    for (const QString& tipo : tipos)
        valores << tipo;
    // One marker per type: two types give "?,?," and chopping the last comma leaves "?,?".
    // Splitting yields at least one part, so the IN list is not empty. The exercise goes first in
    // valores because its marker comes first in the statement.
    const QString marcas = QStringLiteral("?,").repeated(tipos.size()).chopped(1);
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 Numero FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND Tipo IN (") + marcas + QLatin1Char(')'),
                                  valores);
    return r.ok && !r.rows.isEmpty();
}

QString TMDContabilidad::RazonSocialCuenta(const QString& CodigoCuenta)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT RazonSocial, Titulo FROM ") + Tabla(QStringLiteral("CUENTA")) +
                                      QStringLiteral(" WHERE Codigo = ?"),
                                  {CodigoCuenta});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString razon = TextoValorRecortado(r.rows[0][0]);
    // The account's title stands in when its business name is blank. A missing account or a failed
    // read has already returned an empty string.
    return razon.isEmpty() ? TextoValorRecortado(r.rows[0][1]) : razon;
}
