// Balances of accounts and groups (SALDO), balance queries by months and by days, consolidation
// over several companies, and budgets.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEstadisticas.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"

#include <QMap>
#include <QSet>

#include <algorithm>

#include <memory>
#include <utility>

namespace
{
// The upper end of an open range of codes: every code that begins with the lower end.
const QString kFinCodigo = QStringLiteral("zzzzzzzzzz");
const QString kFinDestino = QStringLiteral("zzzzzzzzzzzzzzzzzzzz");

// "SaldoD1 + SaldoD2 + ..." over months Desde..Hasta; "0" for an empty range.
QString SumaColumnas(const QString& Columna, int Desde, int Hasta)
{
    QStringList c;
    for (int m = qMax(1, Desde); m <= qMin(13, Hasta); ++m)
        c << QStringLiteral("COALESCE(") + Columna + QString::number(m) + QStringLiteral(", 0)");
    return c.isEmpty() ? QStringLiteral("0") : c.join(QStringLiteral(" + "));
}

QString Marcas(int n)
{
    return QStringLiteral("?,").repeated(n).chopped(1);
}

// The SALDO rows one balance statement writes. On PostgreSQL the rows travel as bound arrays,
// one per column, that the server unnests side by side: one statement text whatever the rows,
// and a single round trip for the few hundred rows an entry moves (a VALUES list of a hundred
// rows, 2,700 values, took the server milliseconds to read and plan at every run). SQLite has no
// round trip, but Qt's driver names every placeholder and SQLite, preparing, looks each name up
// among those before it: a statement of 2,700 values takes milliseconds to prepare whatever its
// rows, and it is prepared again after every gathering of figures (which changes the schema).
// Ten rows a statement prepare in about a hundredth of that.
constexpr int kFilasSaldoLista = 5000;
constexpr int kFilasSaldoPocas = 10;
constexpr int kValoresFilaSaldo = 27;

int FilasSaldoSentencia(TSqlEngine Motor)
{
    return Motor == TSqlEngine::PostgreSQL ? kFilasSaldoLista : kFilasSaldoPocas;
}

// UPDATE of SALDO from a list of rows (code, debit and credit of months 1 to 12, their sums) and
// the exercise; a month's NULL leaves its column as it is. On PostgreSQL the list is bound
// arrays (ListaArrays) and the rows are first locked in the order of their codes, whatever order
// the join visits them in: two postings of the same accounts then queue on the first they share,
// and never hold one each of two rows the other waits for. Elsewhere it is a VALUES list of
// kFilasSaldoPocas rows.
QString TextoSumaSaldos(const QString& Saldo, bool ListaArrays)
{
    QStringList asignaciones;
    int columna = 2;
    for (int m = 1; m <= 12; ++m)
        for (const QString& lado : {QStringLiteral("SaldoD"), QStringLiteral("SaldoH")}) {
            const QString c = lado + QString::number(m);
            const QString v = QStringLiteral("V.column") + QString::number(columna++);
            asignaciones << c + QStringLiteral(" = CASE WHEN ") + v + QStringLiteral(" IS NULL THEN ") + c +
                                QStringLiteral(" ELSE COALESCE(") + c + QStringLiteral(", 0) + ") + v +
                                QStringLiteral(" END");
        }
    for (const QString& c : {QStringLiteral("SaldoD13"), QStringLiteral("SaldoH13")})
        asignaciones << c + QStringLiteral(" = COALESCE(") + c + QStringLiteral(", 0) + V.column") +
                            QString::number(columna++);
    const QString asignar = QStringLiteral("UPDATE ") + Saldo + QStringLiteral(" SET ") +
                            asignaciones.join(QStringLiteral(", "));
    const QString condicion =
        Saldo + QStringLiteral(".Ejercicio = ? AND ") + Saldo + QStringLiteral(".CodigoCuenta = V.column1");
    if (!ListaArrays) {
        // A first row that matches no row names the list's types: the code as SALDO's own
        // column, so that the codes compare as the column compares them (and through its key),
        // the amounts as FLOAT.
        const QString tipos = QStringLiteral("((SELECT CodigoCuenta FROM ") + Saldo +
                              QStringLiteral(" WHERE 1 = 0)") + QStringLiteral(", CAST(NULL AS FLOAT)").repeated(26) +
                              QLatin1Char(')');
        const QString fila = QStringLiteral(", (?") + QStringLiteral(", ?").repeated(26) + QLatin1Char(')');
        return asignar + QStringLiteral(" FROM (VALUES ") + tipos + fila.repeated(kFilasSaldoPocas) +
               QStringLiteral(") V WHERE ") + condicion;
    }
    // The codes as the column's own type, so that they compare as the column compares them (and
    // through its key). Every row the update writes has come out of the locked list first (the
    // codes bound again), so each is locked before the update reaches it, in the list's order.
    QStringList columnas{QStringLiteral("column1")};
    for (int i = 2; i <= kValoresFilaSaldo; ++i)
        columnas << QStringLiteral("column") + QString::number(i);
    const QString lista = QStringLiteral("unnest(?::citext ARRAY") +
                          QStringLiteral(", ?::float8 ARRAY").repeated(kValoresFilaSaldo - 1) +
                          QStringLiteral(") AS V(") + columnas.join(QStringLiteral(", ")) + QLatin1Char(')');
    return asignar + QStringLiteral(" FROM ") + lista + QStringLiteral(" WHERE ") + condicion + QStringLiteral(" AND ") +
           Saldo + QStringLiteral(".CodigoCuenta IN (SELECT CodigoCuenta FROM ") + Saldo +
           QStringLiteral(" WHERE Ejercicio = ? AND CodigoCuenta = ANY(?::citext ARRAY) ORDER BY CodigoCuenta FOR "
                          "UPDATE)");
}

// TextoSumaSaldos, built once per table and road: a posting runs it for every slice of its
// rows, and building its text took longer than binding the slice's values.
const QString& SentenciaSumaSaldos(const QString& Saldo, bool ListaArrays)
{
    thread_local QHash<QPair<QString, bool>, QString> textos;
    auto t = textos.find({Saldo, ListaArrays});
    if (t == textos.end())
        t = textos.insert({Saldo, ListaArrays}, TextoSumaSaldos(Saldo, ListaArrays));
    return *t;
}

// The values of the rows for SentenciaSumaSaldos: each row's code, the debit and credit of
// every month (NULL where the row has none that month, so that its column stays as it is) and
// their sums, in the order of its columns.
template <typename TFilas> TFilasLista FilasSumaSaldos(const TFilas& Filas)
{
    TFilasLista filas;
    filas.reserve(Filas.size());
    for (const auto& f : Filas) {
        QVariantList v{f.first};
        TImporte debe, haber;
        for (int m = 1; m <= 12; ++m) {
            const auto mov = f.second->Meses.constFind(m);
            if (mov == f.second->Meses.constEnd()) {
                v << QVariant() << QVariant();
                continue;
            }
            v << mov->first.AVariant() << mov->second.AVariant();
            debe += mov->first;
            haber += mov->second;
        }
        v << debe.AVariant() << haber.AVariant();
        filas << v;
    }
    return filas;
}

// The bound values of SentenciaSumaSaldos for the rows: on PostgreSQL an array per column, then
// the exercise, the exercise again and the codes for the lock; elsewhere each row's values, rows
// of no code (which match none) up to the text's kFilasSaldoPocas rows, so that the statement is
// one text whatever the rows, then the exercise.
QVariantList ValoresSumaSaldos(const TFilasLista& Filas, int Ejercicio, bool ListaArrays)
{
    QVariantList v;
    if (ListaArrays) {
        for (int k = 0; k < kValoresFilaSaldo; ++k)
            v << ArrayPostgres(Filas, k);
        return v << Ejercicio << Ejercicio << v.first();
    }
    v.reserve(kFilasSaldoPocas * kValoresFilaSaldo + 1);
    for (const QVariantList& f : Filas)
        v << f;
    for (qsizetype i = Filas.size() * kValoresFilaSaldo; i < kFilasSaldoPocas * kValoresFilaSaldo; ++i)
        v << QVariant();
    return v << Ejercicio;
}
} // namespace

bool TMDContabilidad::EsGrupo(const QString& CodigoCuenta) const
{
    return CodigoCuenta.size() < DigitosCuentas();
}

bool TMDContabilidad::EsCuentaDeBalance(const QString& CodigoCuenta) const
{
    const QString lista = ParametroTexto(QStringLiteral("CuentasBalance"));
    return EsCuentaTipo(CodigoCuenta, lista.isEmpty() ? QStringLiteral("1-5zzzzzzzzz") : lista);
}

bool TMDContabilidad::EsCuentaTipo(const QString& CodigoCuenta, const QString& AgrupacionesCuentasTipo)
{
    for (const QString& elemento : AgrupacionesCuentasTipo.split(QLatin1Char(','))) {
        const QString e = elemento.trimmed();
        if (e.isEmpty())
            break;
        const int guion = e.indexOf(QLatin1Char('-'));
        const QString desde = guion < 0 ? e : e.left(guion).trimmed();
        const QString hasta = guion < 0 ? e + kFinCodigo : e.mid(guion + 1).trimmed();
        if (CodigoCuenta >= desde && CodigoCuenta <= hasta)
            return true;
    }
    return false;
}

// ---- Balance update ----

TMDContabilidad::TLotePosteo::TLotePosteo(TMDContabilidad& Modulo) : m_modulo(Modulo), m_propio(!Modulo.m_lote)
{
    m_modulo.m_lote = true;
}

TMDContabilidad::TLotePosteo::~TLotePosteo()
{
    if (!m_modulo.m_saldosPendientes.isEmpty()) {
        m_modulo.m_db->MarcarTransaccionFallida();
        m_modulo.m_saldosPendientes.clear();
    }
    if (!m_propio)
        return;
    m_modulo.EstadisticasLote();
    m_modulo.m_filasAnalizadasLote = 0;
    m_modulo.m_lote = false;
    m_modulo.m_planLeido = false;
    m_modulo.m_planLote.clear();
    m_modulo.m_gruposCuenta.clear();
}

bool TMDContabilidad::TLotePosteo::Grabar()
{
    const auto pendientes = std::exchange(m_modulo.m_saldosPendientes, {});
    if (m_modulo.SumarSaldosLote(pendientes)) {
        // The outermost run's figures go with its writes, before the commit they share. A run
        // of many transactions (an invoice each) gathers them on the way too, each time it has
        // added as many rows again as when it last did: the statements each invoice repeats were
        // otherwise planned once for the empty journal (a read of every line to sum an entry's),
        // and the run grew with the square of its invoices.
        if (m_propio || m_modulo.LoteDuplicado())
            m_modulo.EstadisticasLote();
        return true;
    }
    m_modulo.m_db->MarcarTransaccionFallida();
    return false;
}

void TMDContabilidad::AnotarFilasLote(const QString& TablaModulo, qint64 Filas)
{
    if (m_lote && Filas > 0)
        m_filasLote[TablaModulo] += Filas;
}

// A failed run's rows are not there: nothing to gather (and on PostgreSQL a failed transaction
// refuses every statement). The figures are an aid to the planner: a refusal leaves the run's
// writes as they are, and its statement fails alone.
bool TMDContabilidad::LoteDuplicado() const
{
    qint64 nuevas = 0;
    for (qint64 n : m_filasLote)
        nuevas += n;
    return nuevas > kFilasMinimasEstadisticas && nuevas > m_filasAnalizadasLote;
}

void TMDContabilidad::EstadisticasLote()
{
    const auto filas = std::exchange(m_filasLote, {});
    if (filas.isEmpty() || m_db->TransaccionFallida())
        return;
    QList<TTablaEscrita> tablas;
    for (auto it = filas.constBegin(); it != filas.constEnd(); ++it) {
        tablas << TTablaEscrita{Tabla(it.key()), it.value()};
        m_filasAnalizadasLote += it.value();
    }
    TStatementsFailAlone solo;
    ActualizarEstadisticas(Conexion(), tablas);
}

bool TMDContabilidad::NivelesLote(const QString& Codigo, QStringList& Niveles)
{
    const auto guardados = m_gruposCuenta.constFind(Codigo);
    if (guardados != m_gruposCuenta.constEnd()) {
        Niveles = *guardados;
        return true;
    }
    if (!m_planLeido) {
        // Streamed: the chart is read whole once a run, and its rows need not be kept.
        QString error;
        const bool leido = ForEachTranslatedRow(
            Conexion(), QStringLiteral("SELECT Codigo, TipoRepartoAnalitica FROM ") + Tabla(QStringLiteral("CUENTA")), {},
            [&](const TSqlTypedRow& f) {
                const QString codigo = TextoValorRecortado(f.Value(0));
                m_planLote.insert(codigo.toCaseFolded(), {codigo, TextoValorRecortado(f.Value(1))});
                return true;
            },
            &error);
        if (!leido) {
            m_planLote.clear();
            MensajeAviso(QStringLiteral("¡No se han podido leer las cuentas de ") + Codigo + QStringLiteral("!: ") +
                         error);
            return false;
        }
        m_planLeido = true;
    }
    // Codes compare without case in the chart, as the engines compare them.
    Niveles.clear();
    const QString plegado = Codigo.toCaseFolded();
    for (int n = plegado.size(); n >= 1; --n) {
        const auto c = m_planLote.constFind(plegado.left(n));
        if (c != m_planLote.constEnd())
            Niveles << c->first;
    }
    m_gruposCuenta.insert(Codigo, Niveles);
    return true;
}

bool TMDContabilidad::ActualizaSaldoCuenta(const QString& CodigoCuenta, const QDateTime& Fecha,
                                           const TImporte& ImporteDebe, const TImporte& ImporteHaber)
{
    const QString codigo = CodigoCuenta.trimmed().left(10);
    if (codigo.isEmpty())
        return true;
    const int ejercicio = GetEjercicio(Fecha);
    const int mes = GetMesRelativo(Fecha.date().month());
    if (ejercicio == 0) {
        MensajeAviso(QStringLiteral("¡No se ha podido calcular el ejercicio de la fecha ") +
                     Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!"));
        return false;
    }
    // The account and every group above it that exists in the chart.
    QStringList niveles;
    if (m_lote) {
        if (!NivelesLote(codigo, niveles))
            return false;
        for (const QString& nivel : std::as_const(niveles)) {
            auto& mov = m_saldosPendientes[{nivel, ejercicio}].Meses[mes];
            mov.first += ImporteDebe;
            mov.second += ImporteHaber;
        }
        return true;
    }
    QVariantList prefijos;
    for (int n = codigo.size(); n >= 1; --n)
        prefijos << codigo.left(n);
    const TSqlResult existentes = Ejecutar(QStringLiteral("SELECT Codigo FROM ") + Tabla(QStringLiteral("CUENTA")) +
                                               QStringLiteral(" WHERE Codigo IN (") + Marcas(prefijos.size()) +
                                               QLatin1Char(')'),
                                           prefijos);
    if (!existentes.ok) {
        MensajeAviso(QStringLiteral("¡No se han podido leer las cuentas de ") + codigo + QStringLiteral("!: ") +
                     existentes.error);
        return false;
    }
    for (const auto& f : existentes.rows)
        niveles << TextoValorRecortado(f[0]);
    if (niveles.isEmpty())
        return true;
    TMovimientoSaldo movimiento;
    movimiento.Meses.insert(mes, {ImporteDebe, ImporteHaber});
    return SaldoDeGrupo(niveles, ejercicio, movimiento);
}

// Adds the movements to the SALDO rows of the codes, each month's and their sum to column 13.
bool TMDContabilidad::SaldoDeGrupo(const QStringList& codigos, int Ejercicio, const TMovimientoSaldo& Movimiento)
{
    QList<QPair<QString, const TMovimientoSaldo*>> filas;
    for (const QString& c : codigos)
        filas << qMakePair(c, &Movimiento);
    bool leerPrimero = false;
    return SumarSaldosTrozo(Ejercicio, filas, leerPrimero);
}

bool TMDContabilidad::SumarSaldosLote(const QMap<QPair<QString, int>, TMovimientoSaldo>& Pendientes)
{
    QMap<int, QList<QPair<QString, const TMovimientoSaldo*>>> porEjercicio;
    for (auto it = Pendientes.constBegin(); it != Pendientes.constEnd(); ++it)
        porEjercicio[it.key().second] << qMakePair(it.key().first, &it.value());
    // Slices in the order of the codes as the column compares them (without case), the order
    // each slice's statement locks its rows in; each code folded once.
    for (auto& filas : porEjercicio) {
        QList<std::pair<QString, qsizetype>> claves;
        claves.reserve(filas.size());
        for (qsizetype i = 0; i < filas.size(); ++i)
            claves.append({filas[i].first.toCaseFolded(), i});
        std::stable_sort(claves.begin(), claves.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<QPair<QString, const TMovimientoSaldo*>> ordenadas;
        ordenadas.reserve(filas.size());
        for (const auto& c : std::as_const(claves))
            ordenadas << filas[c.second];
        filas = std::move(ordenadas);
    }
    const int porSentencia = FilasSaldoSentencia(Conexion().Engine());
    for (auto it = porEjercicio.constBegin(); it != porEjercicio.constEnd(); ++it) {
        bool leerPrimero = false;
        for (qsizetype desde = 0; desde < it->size(); desde += porSentencia)
            if (!SumarSaldosTrozo(it.key(), it->mid(desde, porSentencia), leerPrimero))
                return false;
    }
    return true;
}

// Adds the movements of each row to the SALDO row of its code, each month's and their sum to
// column 13, in one statement for all of them. A missing row is inserted (a row another
// connection inserted meanwhile counts as there); each update adds to what the row holds, so
// concurrent postings add up. A row locked by another connection is tried again a few times,
// then the update fails. The rows are updated first and looked for only when some were not
// there, unless LeerPrimero: then they are looked for first and only those there updated. It
// comes out true when none of the slice's rows was there, as in an exercise's first postings,
// where the next slice's rows are most likely missing too and an update first would find none.
bool TMDContabilidad::SumarSaldosTrozo(int Ejercicio, const QList<QPair<QString, const TMovimientoSaldo*>>& Filas,
                                       bool& LeerPrimero)
{
    if (Filas.isEmpty())
        return true;
    const QString saldo = Tabla(QStringLiteral("SALDO"));
    const bool arrays = Conexion().Engine() == TSqlEngine::PostgreSQL;
    auto sumar = [&](const QList<QPair<QString, const TMovimientoSaldo*>>& filas) {
        const QVariantList v = ValoresSumaSaldos(FilasSumaSaldos(filas), Ejercicio, arrays);
        const QString& sql = SentenciaSumaSaldos(saldo, arrays);
        // A lock that times out fails the statement alone, so it may be tried again.
        TStatementsFailAlone solo;
        TSqlResult r;
        for (int intento = 0; intento <= ReintentosBloqueo; ++intento) {
            r = Ejecutar(sql, v);
            if (r.ok || r.category != TSqlErrorCategory::Busy)
                break;
        }
        return r;
    };
    auto fallo = [&](const TSqlResult& r) {
        MensajeAviso(QStringLiteral("¡No se ha podido actualizar el saldo de la cuenta ") + Filas.first().first +
                     QStringLiteral("!: ") + r.error);
        return false;
    };
    if (!LeerPrimero) {
        const TSqlResult r = sumar(Filas);
        if (!r.ok)
            return fallo(r);
        if (r.rowsAffected == Filas.size())
            return true;
    }
    // Some rows are missing: find them, insert them, and add the movements to those.
    QVariantList codigos;
    for (const auto& f : Filas)
        codigos << f.first;
    const TListaLigada claves = ListaLigada(Conexion(), codigos, QStringLiteral("citext"));
    const TSqlResult hay = Ejecutar(QStringLiteral("SELECT CodigoCuenta FROM ") + saldo +
                                        QStringLiteral(" WHERE Ejercicio = ? AND CodigoCuenta") + claves.Condicion,
                                    QVariantList{Ejercicio} + claves.Valores);
    if (!hay.ok)
        return fallo(hay);
    QSet<QString> presentes;
    for (const auto& f : hay.rows)
        presentes.insert(TextoValorRecortado(f[0]).toCaseFolded());
    QList<QPair<QString, const TMovimientoSaldo*>> nuevas, halladas;
    for (const auto& f : Filas)
        (presentes.contains(f.first.toCaseFolded()) ? halladas : nuevas) << f;
    const bool leidas = std::exchange(LeerPrimero, halladas.isEmpty());
    if (leidas && !halladas.isEmpty()) {
        const TSqlResult r = sumar(halladas);
        if (!r.ok)
            return fallo(r);
    }
    if (nuevas.isEmpty())
        return true;
    QList<QPair<QString, const TMovimientoSaldo*>> porSumar;
    const TSqlResult ins = InsertarSaldos(Ejercicio, nuevas, !arrays, porSumar);
    if (!ins.ok)
        return fallo(ins);
    if (!porSumar.isEmpty()) {
        const TSqlResult r2 = sumar(porSumar);
        if (!r2.ok)
            return fallo(r2);
    }
    AnotarFilasLote(QStringLiteral("SALDO"), nuevas.size());
    return true;
}

// The SALDO rows of the codes in one statement. With their movements (ConMovimientos, on SQLite,
// whose slices are ten rows): no update after it, and PorSumar gets only the rows that were there
// already. Otherwise all zero, every row then in PorSumar (on PostgreSQL the update takes all its
// rows as bound arrays, while a list of values is text the server reads and plans at every run).
// When another connection inserted one of them meanwhile, row by row, a row already there counting
// as inserted and its movements still to add.
TSqlResult TMDContabilidad::InsertarSaldos(int Ejercicio, const QList<QPair<QString, const TMovimientoSaldo*>>& Filas,
                                           bool ConMovimientos,
                                           QList<QPair<QString, const TMovimientoSaldo*>>& PorSumar)
{
    QString columnas = QStringLiteral("CodigoCuenta, Ejercicio, SaldoOrigen");
    for (int i = 1; i <= 13; ++i)
        columnas += QStringLiteral(", SaldoD") + QString::number(i) + QStringLiteral(", SaldoH") + QString::number(i);
    const QString fila = QStringLiteral("(?, ?, 0") +
                         (ConMovimientos ? QStringLiteral(", ?") : QStringLiteral(", 0")).repeated(26) +
                         QLatin1Char(')');
    const QString insertar =
        QStringLiteral("INSERT INTO ") + Tabla(QStringLiteral("SALDO")) + QStringLiteral(" (") + columnas +
        QStringLiteral(") VALUES ");
    auto insertarFilas = [&](const QList<QPair<QString, const TMovimientoSaldo*>>& filas) {
        QVariantList v;
        if (!ConMovimientos)
            for (const auto& f : filas)
                v << f.first << Ejercicio;
        else
            for (const QVariantList& f : FilasSumaSaldos(filas)) {
                // A month with no movement holds 0, as a row inserted at zero keeps it.
                v << f.first() << Ejercicio;
                for (qsizetype i = 1; i < f.size(); ++i)
                    v << (f[i].isNull() ? QVariant(0.0) : f[i]);
            }
        TStatementsFailAlone solo;
        return Ejecutar(insertar + (fila + QStringLiteral(", ")).repeated(int(filas.size())).chopped(2), v);
    };
    if (!ConMovimientos)
        PorSumar = Filas;
    TSqlResult r = insertarFilas(Filas);
    if (r.ok || r.category != TSqlErrorCategory::DuplicateKey)
        return r;
    for (const auto& f : Filas) {
        r = insertarFilas({f});
        if (!r.ok && r.category != TSqlErrorCategory::DuplicateKey)
            return r;
        if (!r.ok && ConMovimientos)
            PorSumar << f;
    }
    r.ok = true;
    return r;
}

// ---- Balance queries ----

void TMDContabilidad::CalculaSaldosCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMes, int HastaMes,
                                          TImporte& SaldoD, TImporte& SaldoH, const QString& Opciones)
{
    CalculaSaldosCuenta(CodigoCuenta, Ejercicio, DesdeMes, HastaMes, true, true, SaldoD, SaldoH, Opciones);
}

void TMDContabilidad::CalculaSaldosCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMes, int HastaMes,
                                          bool CalcularDebe, bool CalcularHaber, TImporte& SaldoD, TImporte& SaldoH,
                                          const QString& Opciones)
{
    SaldoD = SaldoH = TImporte();
    if (Opciones.contains(QLatin1String("DesdeHastaMesReal"))) {
        DesdeMes = GetMesRelativo(DesdeMes);
        HastaMes = GetMesRelativo(HastaMes);
    }
    const QString saldo = Tabla(QStringLiteral("SALDO"));
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT ") +
                                      (CalcularHaber ? SumaColumnas(QStringLiteral("SaldoH"), DesdeMes, HastaMes)
                                                     : QStringLiteral("0")) +
                                      QStringLiteral(", ") +
                                      (CalcularDebe ? SumaColumnas(QStringLiteral("SaldoD"), DesdeMes, HastaMes)
                                                    : QStringLiteral("0")) +
                                      QStringLiteral(" FROM ") + saldo +
                                      QStringLiteral(" WHERE CodigoCuenta = ? AND Ejercicio = ?"),
                                  {CodigoCuenta, Ejercicio});
    if (r.ok && !r.rows.isEmpty()) {
        SaldoH = TImporte::DeVariant(r.rows[0][0]);
        SaldoD = TImporte::DeVariant(r.rows[0][1]);
    }
    if (DesdeMes != 1 || !EsCuentaDeBalance(CodigoCuenta))
        return;
    // The opening carried from the earlier exercises back to the last one that has an opening
    // entry of its own (its months already hold that opening), or to 1979.
    if (HayTipoAsiento(QStringLiteral("Apertura"), Ejercicio))
        return;
    const QVariant conApertura = Escalar(QStringLiteral("SELECT MAX(Ejercicio) FROM ") +
                                             Tabla(QStringLiteral("ASIENTO")) +
                                             QStringLiteral(" WHERE Tipo = ? AND Ejercicio < ?"),
                                         {QStringLiteral("Apertura"), Ejercicio});
    const int desde = qMax(1979, conApertura.isNull() ? 1979 : conApertura.toInt());
    const TSqlResult anteriores = Ejecutar(QStringLiteral("SELECT ") + SumaColumnas(QStringLiteral("SaldoD"), 1, 12) +
                                               QStringLiteral(", ") + SumaColumnas(QStringLiteral("SaldoH"), 1, 12) +
                                               QStringLiteral(" FROM ") + saldo +
                                               QStringLiteral(" WHERE CodigoCuenta = ? AND Ejercicio >= ? "
                                                              "AND Ejercicio < ?"),
                                           {CodigoCuenta, desde, Ejercicio});
    if (!anteriores.ok)
        return;
    for (const auto& f : anteriores.rows) {
        const TImporte d = TImporte::DeVariant(f[0]);
        const TImporte h = TImporte::DeVariant(f[1]);
        if (CalcularHaber && h >= d)
            SaldoH += h - d;
        if (CalcularDebe && d >= h)
            SaldoD += d - h;
    }
}

void TMDContabilidad::CalculaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QString& DesdeDestino,
                                                         const QString& HastaDestino, const QDate& DesdeFecha,
                                                         const QDate& HastaFecha, TImporte& SaldoD, TImporte& SaldoH,
                                                         const QString& Varios)
{
    SaldoD = SaldoH = TImporte();
    if (CodigoCuenta.isEmpty())
        return;
    QString condicion;
    QVariantList valores;
    // Destination ranges: compared as numbers where the destination table's key is a number.
    const QStringList desde = DesdeDestino.split(QLatin1Char(','));
    const QStringList hasta = HastaDestino.split(QLatin1Char(','));
    const QString tipos[2] = {TipoCampoDestino, TipoCampoDestino2};
    const QString columnas[2] = {QStringLiteral("AP.Destino"), QStringLiteral("AP.Destino2")};
    for (int i = 0; i < 2; ++i) {
        const QString d = desde.value(i).trimmed();
        QString h = hasta.value(i).trimmed();
        if (d.isEmpty() && h.isEmpty())
            h = kFinDestino;
        if (d.isEmpty() && h == kFinDestino)
            continue; // the open range
        // A range from nothing (or from 0) also takes the lines without a destination.
        if (tipos[i] == QLatin1String("ftInteger"))
            condicion += QStringLiteral(" AND ") +
                         CondicionRangoParametros(QStringLiteral("CAST(") + columnas[i] + QStringLiteral(" AS INTEGER)"),
                                                  d.toInt(), h.toInt(), d.toInt() == 0, valores);
        else
            condicion += QStringLiteral(" AND ") + CondicionRangoParametros(columnas[i], d, h, d.isEmpty(), valores);
    }
    // Kinds of lines: "[A;B]" only those, "A;B" all but those.
    QString tiposLinea = Varios.trimmed();
    if (!tiposLinea.isEmpty()) {
        const bool solo = tiposLinea.startsWith(QLatin1Char('[')) && tiposLinea.endsWith(QLatin1Char(']'));
        if (solo)
            tiposLinea = tiposLinea.mid(1, tiposLinea.size() - 2);
        const QStringList lista = tiposLinea.split(QLatin1Char(';'));
        condicion += QStringLiteral(" AND AP.Tipo ") + (solo ? QStringLiteral("IN (") : QStringLiteral("NOT IN (")) +
                     Marcas(lista.size()) + QLatin1Char(')');
        for (const QString& t : lista)
            valores << t.trimmed();
    }
    QDate inicio = DesdeFecha;
    if (EsCuentaDeBalance(CodigoCuenta)) {
        const int ejercicio = GetEjercicio(InicioDia(DesdeFecha));
        if (ejercicio != 0 && DesdeFecha == GetFechaInicioEjercicio(ejercicio))
            inicio = GetFechaUltimaApertura(ejercicio, DesdeFecha);
    }
    QVariantList todos{InicioDia(inicio), InicioDia(HastaFecha.addDays(1)), CodigoCuenta, CodigoCuenta + kFinCodigo};
    todos += valores;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT SUM(AP.ImporteDebe), SUM(AP.ImporteHaber) FROM ") +
                                      Tabla(QStringLiteral("APUNTE")) +
                                      QStringLiteral(" AP WHERE AP.Fecha >= ? AND AP.Fecha < ? "
                                                     "AND AP.CodigoCuenta BETWEEN ? AND ?") +
                                      condicion,
                                  todos);
    if (r.ok && !r.rows.isEmpty()) {
        SaldoD = TImporte::DeVariant(r.rows[0][0]);
        SaldoH = TImporte::DeVariant(r.rows[0][1]);
    }
}

void TMDContabilidad::PorEmpresa(const std::function<void(TMDContabilidad&)>& Operacion)
{
    if (EmpresasAConsolidar.isEmpty()) {
        Operacion(*this);
        return;
    }
    // Each company's own module: this one is never pointed elsewhere.
    for (int empresa : EmpresasAConsolidar) {
        TMDContabilidad otra(m_db, empresa);
        Operacion(otra);
    }
}

void TMDContabilidad::ConsolidaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QDate& DesdeFecha,
                                                           const QDate& HastaFecha, TImporte& SaldoD,
                                                           TImporte& SaldoH, const QString& Varios)
{
    ConsolidaSaldosCuentaSinVariosPorDia(CodigoCuenta, {}, kFinDestino, DesdeFecha, HastaFecha, SaldoD, SaldoH, Varios);
}

void TMDContabilidad::ConsolidaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QString& DesdeDestino,
                                                           const QString& HastaDestino, const QDate& DesdeFecha,
                                                           const QDate& HastaFecha, TImporte& SaldoD,
                                                           TImporte& SaldoH, const QString& Varios)
{
    SaldoD = SaldoH = TImporte();
    if (CodigoCuenta.isEmpty())
        return;
    PorEmpresa([&](TMDContabilidad& conta) {
        TImporte d, h;
        conta.CalculaSaldosCuentaSinVariosPorDia(CodigoCuenta, DesdeDestino, HastaDestino, DesdeFecha, HastaFecha, d,
                                                 h, Varios);
        SaldoD += d;
        SaldoH += h;
    });
}

void TMDContabilidad::CalculaSaldosCuentaSinVarios(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                                                   int HastaMesRelativo, TImporte& SaldoD, TImporte& SaldoH,
                                                   const QString& Varios)
{
    QDate desde, hasta;
    GetDesdeHastaFechaReal(Ejercicio, DesdeMesRelativo, HastaMesRelativo, desde, hasta);
    CalculaSaldosCuentaSinVariosPorDia(CodigoCuenta, {}, kFinDestino, desde, hasta, SaldoD, SaldoH, Varios);
}

void TMDContabilidad::CalculaSaldosCuenta(const QString& CodigoCuenta, const QDate& DesdeFecha, const QDate& HastaFecha,
                                          TImporte& SaldoD, TImporte& SaldoH)
{
    SaldoD = SaldoH = TImporte();
    if (CodigoCuenta.isEmpty())
        return;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT SUM(ImporteDebe), SUM(ImporteHaber) FROM ") +
                                      Tabla(QStringLiteral("APUNTE")) +
                                      QStringLiteral(" WHERE CodigoCuenta BETWEEN ? AND ? AND Fecha >= ? AND Fecha < ?"),
                                  {CodigoCuenta, CodigoCuenta + kFinCodigo, InicioDia(DesdeFecha),
                                   InicioDia(HastaFecha.addDays(1))});
    if (r.ok && !r.rows.isEmpty()) {
        SaldoD = TImporte::DeVariant(r.rows[0][0]);
        SaldoH = TImporte::DeVariant(r.rows[0][1]);
    }
}

QString TMDContabilidad::CreaListaCuentasConsolidada(const QString& DesdeCuenta, const QString& HastaCuenta,
                                                     const QString& Opciones)
{
    const bool soloGrupos = Opciones.contains(QLatin1String("SoloGrupos"));
    const bool nivelDesde = Opciones.contains(QLatin1String("SoloGruposNivelDesde"));
    const bool sinTitulo = Opciones.contains(QLatin1String("SinTitulo"));
    QMap<QString, QString> lineas; // by code: sorted, each code once (the first company's title)
    PorEmpresa([&](TMDContabilidad& conta) {
        const TSqlResult r = conta.Ejecutar(QStringLiteral("SELECT Codigo, Titulo FROM ") +
                                                conta.Tabla(QStringLiteral("CUENTA")) +
                                                QStringLiteral(" WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
                                            {DesdeCuenta, HastaCuenta});
        if (!r.ok)
            return;
        for (const auto& f : r.rows) {
            const QString codigo = TextoValorRecortado(f[0]);
            if ((soloGrupos && !conta.EsGrupo(codigo)) || (nivelDesde && codigo.size() != DesdeCuenta.size()) ||
                lineas.contains(codigo))
                continue;
            lineas.insert(codigo, sinTitulo ? codigo
                                            : codigo.leftJustified(10, QLatin1Char(' ')) + QLatin1Char(';') +
                                                  TextoValorRecortado(f[1]));
        }
    });
    QString lista;
    for (const QString& l : std::as_const(lineas))
        lista += l + QStringLiteral("\r\n");
    return lista;
}

void TMDContabilidad::AltaGruposPorDefecto(const QString& CodigoCuenta)
{
    const QString cuenta = Tabla(QStringLiteral("CUENTA"));
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Titulo, Tipo FROM ") + cuenta + QStringLiteral(" WHERE Codigo = ?"),
                                  {CodigoCuenta});
    if (!r.ok || r.rows.isEmpty())
        return;
    QString titulo = TextoValorRecortado(r.rows[0][0]);
    const QVariant tipo = r.rows[0][1];
    for (int n = 1; n <= 3 && n < CodigoCuenta.size(); ++n) {
        const QString grupo = CodigoCuenta.left(n);
        bool ok = false;
        if (Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + cuenta + QStringLiteral(" WHERE Codigo = ?"), {grupo}, &ok)
                    .toInt() != 0 ||
            !ok)
            continue;
        MensajePeticion(QStringLiteral("Introduzca el Título del Grupo ") + grupo, titulo);
        if (titulo.trimmed().isEmpty())
            continue;
        if (!Ejecutar(QStringLiteral("INSERT INTO ") + cuenta + QStringLiteral(" (Codigo, Titulo, Tipo) VALUES (?, ?, ?)"),
                      {grupo, titulo, tipo})
                 .ok)
            MensajeAviso(QStringLiteral("¡ El grupo de ") + QString::number(n) +
                         QStringLiteral(" dígitos no ha sido creado !"));
    }
}

// ---- Budgets ----

TImporte TMDContabilidad::PresupuestoCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                                            int HastaMesRelativo)
{
    return PresupuestoCuenta(CodigoCuenta, {}, kFinDestino, Ejercicio, DesdeMesRelativo, HastaMesRelativo);
}

TImporte TMDContabilidad::PresupuestoCuenta(const QString& CodigoCuenta, const QString& DesdeDestino,
                                            const QString& HastaDestino, int Ejercicio, int DesdeMesRelativo,
                                            int HastaMesRelativo)
{
    const QString suma = SumaColumnas(QStringLiteral("Presupuesto"), DesdeMesRelativo, HastaMesRelativo);
    if (DesdeDestino.isEmpty() && HastaDestino == kFinDestino)
        return TImporte::DeVariant(Escalar(QStringLiteral("SELECT ") + suma + QStringLiteral(" FROM ") +
                                               Tabla(QStringLiteral("PRESPUES")) +
                                               QStringLiteral(" WHERE CodigoCuenta = ? AND Ejercicio = ?"),
                                           {CodigoCuenta, Ejercicio}));
    // The account and every account below it, over the cost centres of the range.
    return TImporte::DeVariant(Escalar(QStringLiteral("SELECT SUM(") + suma + QStringLiteral(") FROM ") +
                                           Tabla(QStringLiteral("PRESCOST")) +
                                           QStringLiteral(" WHERE CodigoCentro >= ? AND CodigoCentro <= ? AND "
                                                          "Ejercicio = ? AND CodigoCuenta BETWEEN ? AND ?"),
                                       {DesdeDestino, HastaDestino, Ejercicio, CodigoCuenta, CodigoCuenta + kFinCodigo}));
}

TImporte TMDContabilidad::ConsolidaPresupuestoCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                                                     int HastaMesRelativo)
{
    return ConsolidaPresupuestoCuenta(CodigoCuenta, {}, kFinDestino, Ejercicio, DesdeMesRelativo, HastaMesRelativo);
}

TImporte TMDContabilidad::ConsolidaPresupuestoCuenta(const QString& CodigoCuenta, const QString& DesdeDestino,
                                                     const QString& HastaDestino, int Ejercicio, int DesdeMesRelativo,
                                                     int HastaMesRelativo)
{
    TImporte total;
    if (CodigoCuenta.isEmpty())
        return total;
    PorEmpresa([&](TMDContabilidad& conta) {
        total += conta.PresupuestoCuenta(CodigoCuenta, DesdeDestino, HastaDestino, Ejercicio, DesdeMesRelativo,
                                         HastaMesRelativo);
    });
    return total;
}

bool TMDContabilidad::RegenerarPresupuestosGrupo(const QString& CodigoGrupo, int Ejercicio, const QString& Modo)
{
    if (CodigoGrupo.isEmpty())
        return true;
    const bool centros = Modo == QLatin1String("CCoste");
    QString sumas, asignaciones;
    for (int i = 1; i <= 13; ++i) {
        const QString c = QStringLiteral("Presupuesto") + QString::number(i);
        sumas += (i > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("SUM(COALESCE(") + c +
                 QStringLiteral(", 0))");
        asignaciones += (i > 1 ? QStringLiteral(", ") : QString()) + c + QStringLiteral(" = ?");
    }
    TTransaccion t(m_db);
    // The budgets of the detail accounts below the group: the accounts of the chart whose codes
    // have DigitosCuentas characters (a budget row of a code the chart lacks is no account's).
    const TSqlResult s = Ejecutar(QStringLiteral("SELECT ") + sumas + QStringLiteral(" FROM ") +
                                      Tabla(centros ? QStringLiteral("PRESCOST") : QStringLiteral("PRESPUES")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND CodigoCuenta IN (SELECT Codigo FROM ") +
                                      Tabla(QStringLiteral("CUENTA")) +
                                      QStringLiteral(" WHERE Codigo BETWEEN ? AND ? AND LEN(Codigo) = ?)"),
                                  {Ejercicio, CodigoGrupo, CodigoGrupo + kFinCodigo, DigitosCuentas()});
    if (!s.ok || s.rows.isEmpty())
        return t.Fallar();
    const QString prespues = Tabla(QStringLiteral("PRESPUES"));
    TSqlResult ins;
    {
        TStatementsFailAlone solo;
        ins = Ejecutar(QStringLiteral("INSERT INTO ") + prespues +
                           QStringLiteral(" (CodigoCuenta, Ejercicio) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM ") +
                           prespues + QStringLiteral(" WHERE CodigoCuenta = ? AND Ejercicio = ?)"),
                       {CodigoGrupo, Ejercicio, CodigoGrupo, Ejercicio});
    }
    if (!ins.ok && ins.category != TSqlErrorCategory::DuplicateKey)
        return t.Fallar();
    QVariantList v;
    for (const QVariant& x : s.rows[0])
        v << TImporte::DeVariant(x).AVariant();
    v << CodigoGrupo << Ejercicio;
    const TSqlResult u = Ejecutar(QStringLiteral("UPDATE ") + prespues + QStringLiteral(" SET ") + asignaciones +
                                      QStringLiteral(" WHERE CodigoCuenta = ? AND Ejercicio = ?"),
                                  v);
    return u.ok ? t.Confirmar() : t.Fallar();
}
