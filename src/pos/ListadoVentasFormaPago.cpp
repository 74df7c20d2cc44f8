#include "pos/ListadoVentasFormaPago.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/engine/TotalesAlbaranes.h"

#include <QHash>
#include <QSet>

namespace
{
QDateTime DiaListado(const QDate& Fecha)
{
    return QDateTime(Fecha, QTime(0, 0));
}

// The names of a small master's codes (code -> name cut to 40), read once for the listing instead
// of joined into every note: a year of notes names a handful of agents and payment methods, and
// the joins and the names repeated on every note made the notes' read on the server about a
// third longer.
bool NombresDeCodigos(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores,
                      QHash<qint64, QString>& Nombres, QString& Error)
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows)
        if (!f[0].isNull())
            Nombres.insert(f[0].toLongLong(), f[1].toString().left(40));
    return true;
}

// A note's name for its code (column Columna, already read as Codigo): none for a null code or a
// code the master does not hold, as the join found no row for them.
QString NombreDeCodigo(const QHash<qint64, QString>& Nombres, const TSqlTypedRow& Fila, int Columna, int Codigo)
{
    return Fila.IsNull(Columna) ? QString() : Nombres.value(Codigo);
}
} // namespace

TListadoVentasFormaPago::TListadoVentasFormaPago(TSqlConnection& Conexion, const SeleccionListadoVentas& Seleccion)
    : FConexion(Conexion)
    , FSeleccion(Seleccion)
{
}

bool TListadoVentasFormaPago::FormasPagoDeLista(const QString& Lista, QList<int>& Codigos)
{
    Codigos.clear();
    QString texto = Lista;
    texto.replace(QLatin1String("\r\n"), QLatin1String(",")).replace(QLatin1Char('\n'), QLatin1Char(','));
    for (const QString& elemento : texto.split(QLatin1Char(','))) {
        const QString e = elemento.trimmed();
        if (e.isEmpty())
            continue;
        bool esNumero = false;
        const int codigo = e.toInt(&esNumero);
        if (!esNumero)
            return false;
        Codigos << codigo;
    }
    return true;
}

QString TListadoVentasFormaPago::MensajeFormasPagoIncorrectas()
{
    return QStringLiteral("¡El valor de Formas de Pago es incorrecto! Repita por favor.");
}

QString TListadoVentasFormaPago::Titulo()
{
    QString titulo = QStringLiteral("Listado de Ventas");
    const TSqlResult r = FConexion.Execute(QStringLiteral("SELECT Descripcion FROM AFPAGO WHERE Codigo = ?"),
                                           {FSeleccion.AgrupacionFormasPago});
    if (r.ok && !r.rows.isEmpty())
        titulo += QStringLiteral(". (") + ValorATexto(r.rows[0][0]) + QStringLiteral(")");
    return titulo;
}

bool TListadoVentasFormaPago::Seguir()
{
    if (!FInterrumpido && FInterrumpir && FInterrumpir())
        FInterrumpido = true;
    return !FInterrumpido;
}

TFilaListadoVentas& TListadoVentasFormaPago::Fila(int Tipo, int Prefijo1, const QDate& Dia, int Numero)
{
    const TClave clave{Tipo, Prefijo1, Dia.toJulianDay(), Numero};
    // One search of the tree: where the row is, or where a new one goes.
    auto i = FFilas.lowerBound(clave);
    if (i != FFilas.end() && i.key() == clave)
        return *i;
    // A day's local date-time is made once for all its rows, whatever order they come in: making
    // one looks the day up in the time zone.
    auto dia = FDias.constFind(std::get<2>(clave));
    if (dia == FDias.cend())
        dia = FDias.insert(std::get<2>(clave), DiaListado(Dia));
    TFilaListadoVentas f;
    f.Tipo = Tipo;
    f.Prefijo1 = Prefijo1;
    f.Fecha = *dia;
    f.Numero = Numero;
    return *FFilas.insert(i, clave, f);
}

QVector<TFilaListadoVentas> TListadoVentasFormaPago::Filas() const
{
    return QVector<TFilaListadoVentas>(FFilas.begin(), FFilas.end());
}

bool TListadoVentasFormaPago::Cargar(const std::function<bool()>& Interrumpir, QString& Error)
{
    const qint64 inicio = FConexion.StatementCount();
    FInterrumpir = Interrumpir;
    FInterrumpido = false;
    FFilas.clear();
    FDias.clear();
    TotalVentas = TotalCobros = TotalPagos = TotalRetiradaEfectivo = 0;
    bool ok = !FSeleccion.IncluirVentas || CargarVentas(Error);
    if (ok && FSeleccion.IncluirCobros)
        ok = CargarEfectivo(QStringLiteral("Cobro"), 2, QStringLiteral("CLIENTE"), TotalCobros, Error) &&
             CargarEfectivo(QStringLiteral("Anticipo"), 2, QStringLiteral("CLIENTE"), TotalCobros, Error);
    if (ok && FSeleccion.IncluirPagos)
        ok = CargarEfectivo(QStringLiteral("Pago"), 3, QStringLiteral("PROVEEDR"), TotalPagos, Error);
    if (ok && FSeleccion.IncluirRetiradaEfectivo)
        ok = CargarEfectivo(QStringLiteral("Retirada"), 4, {}, TotalRetiradaEfectivo, Error);
    FSentencias = FConexion.StatementCount() - inicio;
    return ok;
}

bool TListadoVentasFormaPago::FormasPago(QList<int>& Codigos, QString& Error)
{
    Codigos.clear();
    const TSqlResult r = FConexion.Execute(QStringLiteral("SELECT FormasDePago FROM AFPAGO WHERE Codigo = ?"),
                                           {FSeleccion.AgrupacionFormasPago});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // No grouping of that code: no payment method, so no sale.
    if (r.rows.isEmpty())
        return true;
    if (!FormasPagoDeLista(ValorATexto(r.rows[0][0]), Codigos)) {
        Error = MensajeFormasPagoIncorrectas();
        return false;
    }
    return true;
}

bool TListadoVentasFormaPago::CargarVentas(QString& Error)
{
    QList<int> formas;
    if (!FormasPago(formas, Error))
        return false;
    if (formas.isEmpty() || !Seguir())
        return true;
    const SeleccionListadoVentas& s = FSeleccion;
    const QString condicion =
        QStringLiteral("A.Fecha >= ? AND A.Fecha < ? AND A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ? "
                       "AND A.CodigoAgente >= ? AND A.CodigoAgente <= ? AND A.CodigoMoneda >= ? "
                       "AND A.CodigoMoneda <= ? AND A.CodigoFPago IN (%1)")
            .arg(MarcadoresLista(int(formas.size())));
    QVariantList valores{DiaListado(s.DesdeFecha), DiaListado(s.HastaFecha.addDays(1)), s.DesdeTicket, s.HastaTicket,
                         s.DesdeAgente, s.HastaAgente, s.DesdeMoneda, s.HastaMoneda};
    QVariantList codigosFormas;
    for (int f : formas)
        codigosFormas << f;
    valores.append(codigosFormas);
    // The notes that do not count, read once for the period. A note of the view carries its own
    // date, so only notes of the period are left out; the days are read a day wider so that a
    // date stored without its time still falls inside.
    QSet<int> excluidos;
    if (s.ExcluirNoComputables) {
        const TSqlResult nc = FConexion.Execute(
            QStringLiteral("SELECT NumeroAlbaran FROM dbo.vwTelvan_AlbaranesNoComputables WHERE Fecha >= ? AND Fecha < ?"),
            {DiaListado(s.DesdeFecha.addDays(-1)), DiaListado(s.HastaFecha.addDays(1))});
        if (!nc.ok) {
            Error = nc.error;
            return false;
        }
        for (const auto& f : nc.rows)
            excluidos.insert(f[0].toInt());
    }
    // Each ticket goes into its row as it is read: its own columns come straight from the row
    // (its number from the totals' columns, not asked for twice).
    constexpr int k = TAlbaranesConTotales::kColumnasTotales;
    // Only the codes the notes can carry: the selection's agents and the grouping's methods.
    QHash<qint64, QString> agentes, formasPago;
    if (!NombresDeCodigos(FConexion, QStringLiteral("SELECT Codigo, Nombre FROM AGENTE WHERE Codigo >= ? AND Codigo <= ?"),
                          {s.DesdeAgente, s.HastaAgente}, agentes, Error) ||
        !NombresDeCodigos(FConexion,
                          QStringLiteral("SELECT Codigo, Descripcion FROM FPAGO WHERE Codigo IN (%1)")
                              .arg(MarcadoresLista(int(formas.size()))),
                          codigosFormas, formasPago, Error))
        return false;
    // A daily summary names no customer: their code and name are not read.
    const QString columnas = QStringLiteral("A.Fecha, A.CodigoAgente, A.CodigoFPago") +
                             (s.ResumenDiario ? QString() : QStringLiteral(", A.CodigoCliente, A.Nombre"));
    // Ticket by ticket the notes are asked for in no order: each ticket's row is its own and the
    // rows keep the listing's order, and the server's sort of a year of notes with all their
    // columns cost it about as much as reading them. A day's summary row takes its second field
    // from the day's last note by date and number, so the summary reads them in that order.
    // The notes' totals are summed exact, so the total is the same whatever order they come in.
    TImporte ventas;
    const bool leidas = RecorrerAlbaranesConTotales(
        FConexion, columnas, QString(), condicion, valores,
        s.ResumenDiario ? QStringLiteral("A.Fecha, A.NumeroAlbaran") : QString(),
        [&](const TSqlTypedRow& a, const TImporte& total) {
            if (!Seguir())
                return false;
            const int numero = int(a.Int(TAlbaranesConTotales::kColumnaNumero));
            if (excluidos.contains(numero))
                return true;
            const double importe = total.ADouble();
            const int agente = int(a.Int(k + 1)), forma = int(a.Int(k + 2));
            const QString nombreAgente = NombreDeCodigo(agentes, a, k + 1, agente);
            const QString descripcionForma = NombreDeCodigo(formasPago, a, k + 2, forma);
            TFilaListadoVentas& f = Fila(1, s.PorAgente ? agente : forma, a.Date(k),
                                         s.ResumenDiario ? 0 : numero);
            f.DescripcionPrefijo1 = s.PorAgente ? nombreAgente : descripcionForma;
            f.Campo2 = s.PorAgente ? forma : agente;
            f.DescripcionCampo2 = s.PorAgente ? descripcionForma : nombreAgente;
            if (s.ResumenDiario) {
                f.Descripcion = QStringLiteral("Resumen Diario");
                f.Importe += importe;
            } else {
                f.CodigoClienteProveedor = int(a.Int(k + 3));
                f.NombreClienteProveedor = a.Text(k + 4).left(40);
                f.Importe = importe;
            }
            ventas += total;
            return true;
        },
        Error);
    TotalVentas = ventas.ADouble();
    return leidas;
}

bool TListadoVentasFormaPago::CargarEfectivo(const QString& Tipo, int Seccion, const QString& TablaNombres,
                                             double& Total, QString& Error)
{
    if (!Seguir())
        return true;
    const SeleccionListadoVentas& s = FSeleccion;
    // With no names to read the column is named as the one it stands for: the server's name for
    // an unnamed column is no word of the statement, and its spelling would be sought there.
    const QString nombre = TablaNombres.isEmpty()
                               ? QStringLiteral("NULL AS Nombre")
                               : QStringLiteral("(SELECT X.Nombre FROM ") + TablaNombres +
                                     QStringLiteral(" X WHERE X.Codigo = E.CodigoClienteProveedor)");
    const TSqlResult r = FConexion.Execute(
        QStringLiteral("SELECT E.Contador, E.Fecha, E.CodigoAgente, E.CodigoClienteProveedor, E.NumeroEfecto, "
                       "E.NumeroOrden, E.Descripcion, E.Importe, E.Cambio, ") +
            nombre +
            QStringLiteral(", (SELECT AG.Nombre FROM AGENTE AG WHERE AG.Codigo = E.CodigoAgente) FROM EFECTIVO E "
                           "WHERE E.Tipo = ? AND E.CodigoAgente >= ? AND E.CodigoAgente <= ? AND E.Fecha >= ? "
                           "AND E.Fecha < ? AND E.CodigoMoneda >= ? AND E.CodigoMoneda <= ?"),
        {Tipo, s.DesdeAgente, s.HastaAgente, DiaListado(s.DesdeFecha), DiaListado(s.HastaFecha.addDays(1)), s.DesdeMoneda,
         s.HastaMoneda});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& e : r.rows) {
        if (!Seguir())
            return true;
        const double importe = TMDPuntoVenta::ImporteEfectivoDe(e[7].toDouble(), e[8].toDouble(), s.EnMonedaOriginal);
        TFilaListadoVentas& f =
            Fila(Seccion, e[2].toInt(), e[1].toDateTime().date(), s.ResumenDiario ? 0 : e[0].toInt());
        f.DescripcionPrefijo1 = ValorATexto(e[10]).left(40);
        if (s.ResumenDiario) {
            f.Descripcion = QStringLiteral("Resumen Diario");
            f.Importe += importe;
        } else {
            f.Importe = importe;
            QString descripcion = ValorATexto(e[6]);
            if (!TablaNombres.isEmpty()) {
                f.CodigoClienteProveedor = e[3].toInt();
                f.NombreClienteProveedor = ValorATexto(e[9]).left(40);
                if (!e[4].isNull() || !e[5].isNull())
                    descripcion = ValorATexto(e[4]) + QStringLiteral("/") + ValorATexto(e[5]) +
                                  QStringLiteral(" - ") + descripcion;
            }
            f.Descripcion = descripcion.left(60);
        }
        Total += importe;
    }
    return true;
}
