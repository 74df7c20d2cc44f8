/*
 * Builds a day's cash rows in memory and gives each its running balance. CalcularFinDia runs the
 * steps in order: agent names, cash movements, tickets, then sorting and balancing, which happens
 * only if the loading succeeded without interruption. Both loaders filter by hour and agent in
 * code and hand their rows to AgregarLineaFinDia, which numbers them and picks debit or credit.
 * The steps share the row list, the line counter, the interruption flag and the progress clock, so
 * an object serves one run at a time.
 */
#include "pos/FinDia.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/engine/TotalesAlbaranes.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace
{
// Midnight in local time. The loaders use it for both ends of the day's range, and the rows store
// it as their day.
QDateTime DiaFinDia(const QDate& Fecha)
{
    return QDateTime(Fecha, QTime(0, 0));
}
} // namespace

void TTotalesFinDia::Sumar(const TFilaFinDia& f)
{
    // Each kind reads the column that EsDebe chose for its amount, so the two lists must agree: a
    // debit kind read from ImporteHaber would add 0.
    const QString& t = f.Tipo;
    if (t == QLatin1String("Saldo"))
        SaldoInicial += f.ImporteDebe;
    else if (t == QLatin1String("Venta"))
        Ventas += f.ImporteDebe;
    else if (t == QLatin1String("Cobro"))
        Cobros += f.ImporteDebe;
    else if (t == QLatin1String("Anticipo"))
        Anticipos += f.ImporteDebe;
    else if (t == QStringLiteral("Imposición"))
        Imposiciones += f.ImporteDebe;
    else if (t == QStringLiteral("Devolución"))
        Devoluciones += f.ImporteHaber;
    else if (t == QLatin1String("Pago"))
        Pagos += f.ImporteHaber;
    else if (t == QLatin1String("Retirada"))
        Retiradas += f.ImporteHaber;
}

TFinDia::TFinDia(TSqlConnection& Conexion, const SeleccionFinDia& Seleccion)
    : FConexion(Conexion)
    , FSeleccion(Seleccion)
{
}

bool TFinDia::EsDebe(const QString& Tipo)
{
    // The match is exact, accents and case included. A kind not listed here, "Pago" or an unknown
    // one alike, counts as credit and lowers the balance.
    for (const QString& t : {QStringLiteral("Cobro"), QStringLiteral("Imposición"), QStringLiteral("Saldo"),
                             QStringLiteral("Venta"), QStringLiteral("Anticipo")})
        if (Tipo == t)
            return true;
    return false;
}

bool TFinDia::CalcularFinDia(const std::function<bool()>& Interrumpir, QString& Error)
{
    const qint64 inicio = FConexion.StatementCount();
    FInterrumpir = Interrumpir;
    FInterrumpido = false;
    FFilas.clear();
    NumeroLinea = 0;
    // Each step runs only if the one before returned true. Movements go before tickets, so on
    // equal agent, day and time their lower line numbers sort them first.
    const bool ok = LeerAgentes(Error) && CargarMovimientosEfectivo(Error) && CargarTickets(Error);
    // An interruption while loading leaves the rows as read, with balances at 0. The result speaks
    // only of the steps' success, so Interrumpido() is what tells a caller that the run was cut
    // short.
    if (ok && !FInterrumpido)
        CalcularSaldos();
    // The connection's counter keeps growing from run to run, so this run's share is the
    // difference.
    FSentencias = FConexion.StatementCount() - inicio;
    return ok;
}

bool TFinDia::Seguir()
{
    // Once the callback has answered true it is not asked again, and the flag holds until
    // CalcularFinDia clears it. With no callback the run goes on to the end.
    if (!FInterrumpido && FInterrumpir && FInterrumpir())
        FInterrumpido = true;
    return !FInterrumpido;
}

// Painting the progress window costs more than a row: the text shows the first row of each step
// and then the row reached every kIntervaloProgresoMs.
bool TFinDia::TocaProgreso()
{
    // An invalidated clock counts as due, which is why each step invalidates it before its first
    // row.
    if (!FMostrar || (FRelojProgreso.isValid() && FRelojProgreso.elapsed() < kIntervaloProgresoMs))
        return false;
    FRelojProgreso.start();
    return true;
}

namespace
{
QString TextoFecha(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TextoHora(const QTime& Hora)
{
    return Hora.toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

bool TFinDia::EnRangoAgente(int Agente) const
{
    return Agente >= FSeleccion.DesdeAgente && Agente <= FSeleccion.HastaAgente;
}

bool TFinDia::EnRangoHora(const QTime& Hora) const
{
    // Both ends count: in a range from 08:00:00 to 14:00:00, a row at exactly 14:00:00 stays in.
    return Hora >= FSeleccion.DesdeHora && Hora <= FSeleccion.HastaHora;
}

bool TFinDia::LeerAgentes(QString& Error)
{
    FAgentes.clear();
    // Names are used only when the rows are split by agent, so an overall run saves this
    // statement.
    if (!FSeleccion.SepararAgentes)
        return true;
    const TSqlResult r = FConexion.Execute(QStringLiteral("SELECT Codigo, Nombre FROM AGENTE"));
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows)
        FAgentes.insert(f[0].toInt(), ValorATexto(f[1]));
    return true;
}

// Each movement's numbers, day and time are read straight from the row, with no local
// date-time made per movement.
bool TFinDia::CargarMovimientosEfectivo(QString& Error)
{
    FRelojProgreso.invalidate();
    // The half-open range takes in every time of the chosen day and leaves out midnight of the
    // next one.
    return ForEachTranslatedRow(
        FConexion,
        QStringLiteral("SELECT Fecha, Hora, Contador, CodigoAgente, Tipo, Descripcion, NumeroEfecto, NumeroOrden, "
                       "Importe, Cambio FROM EFECTIVO WHERE Fecha >= ? AND Fecha < ? ORDER BY Fecha, Hora, Contador"),
        {DiaFinDia(FSeleccion.Fecha), DiaFinDia(FSeleccion.Fecha.addDays(1))},
        [this](const TSqlTypedRow& f) {
            // False ends the reading, while the true returned further down for a row out of range
            // only skips that row.
            if (!Seguir())
                return false;
            const QDate fecha = f.Date(0);
            const QTime hora = f.TimeOfDay(1);
            if (TocaProgreso())
                FMostrar(QStringLiteral("Movimiento ") + TextoFecha(fecha) + QStringLiteral(" - ") + TextoHora(hora));
            const int agente = int(f.Int(3));
            if (!EnRangoHora(hora) || !EnRangoAgente(agente))
                return true;
            // Counter 12 with invoice 345 and order 2 reads "Contador: 12. Factura: 345/2". The
            // order number is looked at only when there is an invoice, and AgregarLineaFinDia cuts
            // the text to 40 characters.
            QString identificacion = QStringLiteral("Contador: ") + ValorATexto(f.Value(2));
            if (!f.IsNull(6)) {
                identificacion += QStringLiteral(". Factura: ") + ValorATexto(f.Value(6));
                if (!f.IsNull(7))
                    identificacion += QStringLiteral("/") + ValorATexto(f.Value(7));
            }
            AgregarLineaFinDia(agente, ValorATexto(f.Value(5)),
                               TMDPuntoVenta::ImporteEfectivoDe(f.Double(8), f.Double(9), false),
                               TextoValorRecortado(f.Value(4)), identificacion, hora, fecha);
            return true;
        },
        &Error);
}

bool TFinDia::CargarTickets(QString& Error)
{
    const QString condicion =
        QStringLiteral("A.Fecha >= ? AND A.Fecha < ? AND A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ?");
    const QVariantList valores{DiaFinDia(FSeleccion.Fecha), DiaFinDia(FSeleccion.Fecha.addDays(1)), FSeleccion.DesdeTicket,
                               FSeleccion.HastaTicket};
    // The advance is rounded to the base currency's decimals (none when that currency is missing),
    // as the totals' reading of the parameters and currencies gives them.
    int decimales = 0;
    // The extra columns follow the totals' own in the order requested below: k is the date, k + 1
    // the time, k + 2 the agent, k + 3 the advance and k + 4 the payment method. Reordering that
    // list moves these indexes.
    constexpr int k = TAlbaranesConTotales::kColumnasTotales;
    constexpr int kNumero = TAlbaranesConTotales::kColumnaNumero, kCambio = TAlbaranesConTotales::kColumnaCambio;
    FRelojProgreso.invalidate();
    QHash<QString, bool> contados;
    // The note's number and its rate are among the totals' columns: not asked for twice.
    return RecorrerAlbaranesConTotales(
        FConexion, QStringLiteral("A.Fecha, A.Hora, A.CodigoAgente, A.ImporteAnticipo, F.Descripcion"),
        QStringLiteral("LEFT JOIN FPAGO F ON F.Codigo = A.CodigoFPago"), condicion, valores,
        QStringLiteral("A.Fecha, A.NumeroAlbaran"),
        [&](const TSqlTypedRow& f, const TImporte& total) {
            if (!Seguir())
                return false;
            const QTime hora = f.TimeOfDay(k + 1);
            if (!EnRangoHora(hora))
                return true;
            const int numero = int(f.Int(kNumero));
            if (TocaProgreso())
                FMostrar(QStringLiteral("Albaran ") + QString::number(numero));
            const int agente = int(f.Int(k + 2));
            if (!EnRangoAgente(agente))
                return true;
            // The notes name a few payment methods: each one's text is tested once.
            const QString forma = f.Text(k + 4);
            auto c = contados.constFind(forma);
            if (c == contados.constEnd())
                c = contados.insert(forma, forma.toUpper().contains(QLatin1String("CONTADO")));
            const bool contado = *c;
            // A method containing CONTADO brings in the ticket's whole total; any other brings in
            // only its advance, converted at the note's rate: 10 at a rate of 1.5 counts as 15.
            double importe = contado ? total.ADouble() : Redondear(decimales, f.Double(k + 3) * f.Double(kCambio));
            QString tipo = contado ? QStringLiteral("Venta") : QStringLiteral("Anticipo");
            // A negative amount turns into a positive return: -12.50 is stored as 12.50 in
            // ImporteHaber and so still lowers the balance by 12.50.
            if (importe < 0) {
                tipo = QStringLiteral("Devolución");
                importe = -importe;
            }
            // A ticket not paid in cash and without an advance moves no money, so it gets neither
            // a row nor a line number.
            if (importe != 0)
                AgregarLineaFinDia(agente, {}, importe, tipo, QStringLiteral("Albarán nº ") + QString::number(numero),
                                   hora, f.Date(k));
            return true;
        },
        Error, &decimales) && Error.isEmpty();
}

void TFinDia::AgregarLineaFinDia(int Agente, const QString& Descripcion, double Importe, const QString& Tipo,
                                 const QString& Identificacion, const QTime& Hora, const QDate& Fecha)
{
    TFilaFinDia f;
    // Without the split every row keeps agent 0, which puts the whole day in one block with a
    // single balance.
    if (FSeleccion.SepararAgentes) {
        f.CodigoAgente = Agente;
        f.NombreAgente = FAgentes.contains(Agente) ? FAgentes.value(Agente).left(40)
                                                   : QStringLiteral("Agente NO definido");
    }
    if (FUltimoDia.date() != Fecha || !FUltimoDia.isValid())
        FUltimoDia = DiaFinDia(Fecha);
    f.Fecha = FUltimoDia;
    // Time 0 sorts a "Saldo" ahead of the day's later rows, so that it can open the balance.
    f.Hora = Tipo == QLatin1String("Saldo") ? QTime(0, 0) : Hora;
    f.Linea = ++NumeroLinea;
    f.Descripcion = Descripcion.left(40);
    f.Identificacion = Identificacion.left(40);
    f.Tipo = Tipo.left(15);
    (EsDebe(Tipo) ? f.ImporteDebe : f.ImporteHaber) = Importe;
    FFilas.append(f);
}

namespace
{
// A row's place in the table's key, in plain numbers: the day as its instant, worked out once per
// row, rather than the two rows' local date-times weighed against each other at every step of the
// sort. An invalid day comes before every valid one, as QDateTime orders them.
struct TClaveFilaFinDia
{
    int Agente;
    qint64 Dia;
    QTime Hora;
    int Linea;
    qsizetype Fila;

    friend bool operator<(const TClaveFilaFinDia& a, const TClaveFilaFinDia& b)
    {
        // Linea comes last and differs between the rows of a run, so it settles any tie in time.
        return std::tie(a.Agente, a.Dia, a.Hora, a.Linea) < std::tie(b.Agente, b.Dia, b.Hora, b.Linea);
    }
};

QVector<TClaveFilaFinDia> ClavesFilasFinDia(const QVector<TFilaFinDia>& Filas)
{
    QVector<TClaveFilaFinDia> claves;
    claves.reserve(Filas.size());
    // The rows of a run share their day: its instant is worked out again only when it changes.
    QDateTime dia;
    qint64 instante = std::numeric_limits<qint64>::min();
    for (qsizetype i = 0; i < Filas.size(); ++i) {
        const TFilaFinDia& f = Filas[i];
        if (i == 0 || f.Fecha != dia) {
            dia = f.Fecha;
            instante = dia.isValid() ? dia.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        }
        claves.append({f.CodigoAgente, instante, f.Hora, f.Linea, i});
    }
    return claves;
}
} // namespace

void TFinDia::CalcularSaldos()
{
    // The rows' keys are sorted, not the rows: a row is a dozen texts, dates and amounts, and
    // moving them through every step of the sort cost more than comparing them.
    QVector<TClaveFilaFinDia> claves = ClavesFilasFinDia(FFilas);
    std::stable_sort(claves.begin(), claves.end());
    QVector<TFilaFinDia> ordenadas;
    ordenadas.reserve(FFilas.size());
    // Each index occurs once among the keys, so a row is moved out exactly once before the old
    // list is replaced.
    for (const TClaveFilaFinDia& c : claves)
        ordenadas.append(std::move(FFilas[c.Fila]));
    FFilas = std::move(ordenadas);
    double saldo = 0;
    bool apertura = true;
    FRelojProgreso.invalidate();
    for (qsizetype i = 0; i < FFilas.size(); ++i) {
        TFilaFinDia& f = FFilas[i];
        // The sort has put each agent's rows together, so a change of code is enough to start a
        // new balance.
        if (i == 0 || f.CodigoAgente != FFilas[i - 1].CodigoAgente) {
            saldo = 0;
            apertura = true;
        }
        // Stopping here leaves the rows sorted but the remaining ones without their balance.
        if (!Seguir())
            return;
        if (TocaProgreso())
            FMostrar(QStringLiteral("Actualizando Saldo. Agente ") + QString::number(f.CodigoAgente) +
                     QStringLiteral(" / ") + TextoFecha(f.Fecha.date()) + QStringLiteral(" - ") + TextoHora(f.Hora));
        // Opening rows of 100 and 50, a "Venta" of 30 and a "Pago" of 20 give balances of 100,
        // 150, 180 and 160. A "Saldo" of 200 after them sets the balance to 200 and is not added
        // to it.
        if (f.Tipo != QLatin1String("Saldo")) {
            saldo += f.ImporteDebe - f.ImporteHaber;
            apertura = false;
        } else if (apertura)
            saldo += f.ImporteDebe;
        else
            saldo = f.ImporteDebe;
        f.Saldo = saldo;
    }
}
