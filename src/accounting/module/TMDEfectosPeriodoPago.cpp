// The average supplier payment period of an exercise. A payment line names the bills it pays in
// its document number, a comma-separated list of bill references ("exercise/number/order", or
// the reference of a grouping bill). The lists are parsed once per run into a session table of
// (reference, account, date) that the bills join on equal references, instead of matching every
// bill against every line's text; the days and weights are then summed here, the same on both
// engines.
#include "accounting/module/TMDEfectos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"

#include <QHash>


namespace
{
const QString kEnlacesPago = QStringLiteral("tv_enlaces_pago");

// A bill of the period and what its payment lines give it, per operation kind.
struct TOperacionPago
{
    QDate FechaFactura;
    double ImportePagado = 0, DiasPagado = 0;
    double ImportePendiente = 0, DiasPendiente = 0;
    bool Pagada = false, Pendiente = false;
};

struct TClaveOperacion
{
    int Ejercicio, Numero, Orden;
    bool operator==(const TClaveOperacion&) const = default;
};

size_t qHash(const TClaveOperacion& c, size_t seed = 0)
{
    return qHashMulti(seed, c.Ejercicio, c.Numero, c.Orden);
}

QString Figura(double Valor)
{
    return FieldText::FormatFloat(QStringLiteral("#,##0.00"), Valor);
}
} // namespace

QList<int> TMDEfectos::ConceptosPago(bool& Ok) const
{
    QList<int> conceptos{-1};
    const TSqlResult p = Ejecutar(QStringLiteral("SELECT TOP 1 CodigoConceptoPago, CodigoConceptoTransf FROM PARACONT "
                                                 "ORDER BY IdRegistro"));
    const TSqlResult c = Ejecutar(QStringLiteral("SELECT Codigo FROM CONCEPTO WHERE Funcion = ?"),
                                  {QStringLiteral("Pagos Facturas")});
    Ok = p.ok && c.ok;
    if (p.ok && !p.rows.isEmpty())
        for (const QVariant& v : p.rows[0])
            if (!v.isNull())
                conceptos << v.toInt();
    for (const auto& fila : c.rows)
        conceptos << fila.value(0).toInt();
    return conceptos;
}

bool TMDEfectos::CrearEnlacesPago(const QList<int>& Conceptos, QString& Error)
{
    TSqlConnection& c = Conexion();
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    c.ExecuteNative(QStringLiteral("DROP TABLE IF EXISTS ") + (pg ? QString() : QStringLiteral("temp.")) + kEnlacesPago);
    const TSqlResult creada = c.ExecuteNative(QStringLiteral("CREATE TEMP TABLE ") + kEnlacesPago +
                                              QStringLiteral(" (Referencia VARCHAR(60), CodigoCuenta VARCHAR(10), "
                                                             "Fecha TIMESTAMP)"));
    if (!creada.ok) {
        Error = creada.error;
        return false;
    }
    const auto fallo = [&Error](const TSqlResult& r) {
        Error = r.error;
        return !r.ok;
    };
    for (const QVariantList& trozo : TrozosLista(Conceptos)) {
        const QString lineas = QStringLiteral(" FROM apunte WHERE CodigoConcepto IN (") +
                               MarcadoresLista(int(trozo.size())) + QStringLiteral(") AND NumeroDocumento <> ''");
        // Most lines name one bill: they are copied by the server as they stand.
        if (fallo(c.ExecuteNative(QStringLiteral("INSERT INTO ") + kEnlacesPago +
                                      QStringLiteral(" (Referencia, CodigoCuenta, Fecha) SELECT TRIM(NumeroDocumento), "
                                                     "CodigoCuenta, Fecha") +
                                      lineas + QStringLiteral(" AND NumeroDocumento NOT LIKE '%,%'"),
                                  trozo)))
            return false;
        // A list of several is split here, one row per reference.
        const TSqlResult listas = c.ExecuteNative(QStringLiteral("SELECT NumeroDocumento, CodigoCuenta, Fecha") + lineas +
                                                      QStringLiteral(" AND NumeroDocumento LIKE '%,%'"),
                                                  trozo);
        if (fallo(listas))
            return false;
        TFilasLista filas;
        for (const auto& l : listas.rows)
            for (const QString& parte : TextoValor(l.value(0)).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!parte.trimmed().isEmpty())
                    filas << QVariantList{parte.trimmed(), l.value(1), SqlDateTimeArgument(l.value(2))};
        if (!InsertarLista(c, kEnlacesPago,
                           {{QStringLiteral("Referencia"), QStringLiteral("text")},
                            {QStringLiteral("CodigoCuenta"), QStringLiteral("text")},
                            {QStringLiteral("Fecha"), QStringLiteral("timestamp")}},
                           filas, &Error))
            return false;
    }
    // PostgreSQL joins a session table by hashing it once it knows its figures (it never
    // analyses one on its own); SQLite looks the bills' references up through an index.
    return !fallo(c.ExecuteNative(pg ? QStringLiteral("ANALYZE ") + kEnlacesPago
                                     : QStringLiteral("CREATE INDEX ") + kEnlacesPago + QStringLiteral("_ref ON ") +
                                           kEnlacesPago + QStringLiteral(" (Referencia)")));
}

TMDEfectos::TPeriodoMedioPago TMDEfectos::PeriodoMedioPagoProveedores(int Ejercicio, int PlazoLegalPago,
                                                                       const QDate& FechaInicio)
{
    TPeriodoMedioPago p;
    const QDate d1(Ejercicio, 1, 1), d2(Ejercicio, 12, 31);
    const QDate inicio = FechaInicio.isValid() && FechaInicio > FechaMinimaPeriodoMedioPago()
                             ? FechaInicio
                             : FechaMinimaPeriodoMedioPago();
    bool ok = false;
    const QList<int> conceptos = ConceptosPago(ok);
    QString error;
    // The session table is written in one transaction (the caller's when one is open).
    TTransaccion t(m_db);
    if (!ok || !CrearEnlacesPago(conceptos, error) || !t.Confirmar()) {
        p.Ok = false;
        p.Nota = QStringLiteral("Error: ") + (error.isEmpty() ? Conexion().LastError() : error);
        return p;
    }
    // A bill not grouped is paid by a line naming its own key, a grouped one by a line naming
    // its grouping bill; in both the line is on the bill's account.
    const QString base = QStringLiteral("SELECT C.Ejercicio, C.NumeroEfecto, C.NumeroOrden, F.Fecha, C.Importe, "
                                        "C.Cambio, L.Fecha FROM RECIBIDA F INNER JOIN PAGO C ON C.Ejercicio = F.Ejercicio "
                                        "AND C.NumeroEfecto = F.NumeroDocumento LEFT OUTER JOIN ") +
                         kEnlacesPago + QStringLiteral(" L ON ");
    const QStringList consultas{
        base + QStringLiteral("L.Referencia = CAST(C.Ejercicio AS VARCHAR(6)) || '/' || CAST(C.NumeroEfecto AS "
                              "VARCHAR(11)) || '/' || CAST(C.NumeroOrden AS VARCHAR(6)) AND L.CodigoCuenta = "
                              "C.CodigoCuenta WHERE F.Fecha >= ? AND (C.Referencia = '' OR C.Referencia IS NULL)"),
        base + QStringLiteral("L.Referencia = C.Referencia AND L.CodigoCuenta = C.CodigoCuenta WHERE F.Fecha >= ? AND "
                              "C.Referencia <> '' AND C.Referencia IS NOT NULL")};
    QHash<TClaveOperacion, TOperacionPago> operaciones;
    const qint64 desde = d1.toJulianDay(), hasta = d2.toJulianDay();
    for (const QString& sql : consultas) {
        const TSqlResult r = Conexion().ExecuteNative(sql, {InicioDia(inicio)});
        if (!r.ok) {
            p.Ok = false;
            p.Nota = QStringLiteral("Error: ") + r.error;
            return p;
        }
        for (const auto& f : r.rows) {
            TOperacionPago& o = operaciones[{f[0].toInt(), f[1].toInt(), f[2].toInt()}];
            o.FechaFactura = SqlDateTimeArgument(f[3]).date();
            const double cambio = f[5].isNull() || f[5].toDouble() == 0 ? 1.0 : f[5].toDouble();
            const double importe = NumeroValor(f[4]) * cambio;
            const qint64 vence = o.FechaFactura.addDays(PlazoLegalPago).toJulianDay();
            const bool conPago = !f[6].isNull();
            const qint64 dia = conPago ? SqlDateTimeArgument(f[6]).date().toJulianDay() : 0;
            if (conPago && dia >= desde && dia <= hasta) {
                o.Pagada = true;
                o.ImportePagado += importe;
                o.DiasPagado += double(dia - vence);
            }
            if (o.FechaFactura <= d2 && (!conPago || dia > hasta)) {
                o.Pendiente = true;
                o.ImportePendiente += importe;
                o.DiasPendiente += double(hasta - vence);
            }
        }
    }
    double pagadoPorDias = 0, pendientePorDias = 0;
    for (const TOperacionPago& o : std::as_const(operaciones)) {
        if (o.Pagada) {
            pagadoPorDias += o.ImportePagado * o.DiasPagado;
            p.ImporteTotalPagosRealizados += o.ImportePagado;
        }
        if (o.Pendiente) {
            pendientePorDias += o.ImportePendiente * o.DiasPendiente;
            p.ImporteTotalPagosPendientes += o.ImportePendiente;
        }
    }
    QStringList notas;
    if (!EsCero(p.ImporteTotalPagosRealizados))
        p.RatioOperacionesPagadas = pagadoPorDias / p.ImporteTotalPagosRealizados;
    else
        notas << QStringLiteral("Sin operaciones pagadas");
    if (!EsCero(p.ImporteTotalPagosPendientes))
        p.RatioOperacionesPendientesPago = pendientePorDias / p.ImporteTotalPagosPendientes;
    else
        notas << QStringLiteral("Sin operaciones pendientes de pago");
    const double total = p.ImporteTotalPagosRealizados + p.ImporteTotalPagosPendientes;
    if (!EsCero(total))
        p.PeriodoMedioPagoProveedores =
            (p.ImporteTotalPagosRealizados * p.RatioOperacionesPagadas +
             p.ImporteTotalPagosPendientes * p.RatioOperacionesPendientesPago) /
            total;
    p.Nota = notas.join(QStringLiteral(", "));
    return p;
}

QString TMDEfectos::InfoPeriodoMedioPagoProveedores(int Ejercicio, int PlazoLegalPago, const QDate& FechaInicio)
{
    const TPeriodoMedioPago p = PeriodoMedioPagoProveedores(Ejercicio, PlazoLegalPago, FechaInicio);
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("RatioOperacionesPagadas=") + Figura(p.RatioOperacionesPagadas) + crlf +
           QStringLiteral("ImporteTotalPagosRealizados=") + Figura(p.ImporteTotalPagosRealizados) + crlf +
           QStringLiteral("RatioOperacionesPendientesPago=") + Figura(p.RatioOperacionesPendientesPago) + crlf +
           QStringLiteral("ImporteTotalPagosPendientes=") + Figura(p.ImporteTotalPagosPendientes) + crlf +
           QStringLiteral("PeriodoMedioPagoProveedores=") + Figura(p.PeriodoMedioPagoProveedores) + crlf;
}
