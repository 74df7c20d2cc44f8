/*
 * Duplicates an order in two stages: questions that write nothing, then one transaction that
 * writes everything. Duplicar joins them, passing the answers in a TDatosDuplicacionPedido whose
 * CodigoSerie decides the numbering: below 0 the typed number is used, otherwise the series
 * supplies one. Inside the transaction the header goes first because it settles the copy's number,
 * then the lines are copied under that number, and last both are reset.
 */
#include "sales/orders/DuplicacionPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
// Every column of the table, the order key written as the copy's number: "INSERT INTO T (a, b,
// ...) SELECT CAST(? AS INTEGER), b, ... FROM T WHERE NumeroRegistro = ?".
QString SentenciaCopiaPedido(TSqlConnection& c, const QString& Tabla)
{
    // The columns come from the catalogue, so a column added to the table is copied without
    // touching this code. Both lists grow in the same order, and the parameters are bound as the
    // copy's number first, the original's second. A table with no known columns gives an empty
    // text.
    QStringList columnas, valores;
    for (const TSqlColumnInfo& col : c.Catalogue().Columns(Tabla)) {
        columnas << col.name;
        valores << (col.name.compare(QLatin1String("NumeroRegistro"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("CAST(? AS INTEGER)")
                        : col.name);
    }
    if (columnas.isEmpty())
        return {};
    return QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(") SELECT ") + valores.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + Tabla +
           QStringLiteral(" WHERE NumeroRegistro = ?");
}
} // namespace

TDuplicacionPedido::TDuplicacionPedido(TXOQDatabase* Database, TMDPedidos& Pedidos)
    : m_db(Database)
    , m_pedidos(Pedidos)
{
}

// Defined here and not in the header, where TMDAlmacen is only declared: destroying the unique_ptr
// needs the complete type.
TDuplicacionPedido::~TDuplicacionPedido() = default;

// Created on first use and then kept, since only a series with its own VAT mode needs it.
TMDAlmacen& TDuplicacionPedido::Almacen()
{
    if (!m_almacen)
        m_almacen = std::make_unique<TMDAlmacen>(nullptr, m_db);
    return *m_almacen;
}

qint64 TDuplicacionPedido::Duplicar(int NumeroRegistro, const QDate& Hoy)
{
    if (NumeroRegistro == 0)
        return 0;
    TDatosDuplicacionPedido datos;
    if (!Preguntar(NumeroRegistro, Hoy, datos))
        return 0;
    QString error;
    const qint64 copia = Copiar(NumeroRegistro, datos, error);
    if (copia == 0) {
        MensajeAviso(QStringLiteral("¡No se ha podido duplicar el registro!. Motivo: ") + error);
        return 0;
    }
    // Only a typed number can be reassigned: if 120 was asked for but taken meanwhile, the copy
    // may be 121 and the user is told. With a series no number was promised, so nothing is said.
    if (datos.CodigoSerie < 0 && copia != datos.Numero)
        MensajeInformacion(QStringLiteral("El N.Registro ha sido reasignado con el número %1").arg(copia));
    return copia;
}

bool TDuplicacionPedido::Preguntar(int NumeroRegistro, const QDate& Hoy, TDatosDuplicacionPedido& Datos)
{
    QString respuesta = Hoy.toString(QStringLiteral("dd/MM/yyyy"));
    MensajePeticion(QStringLiteral("Introduzca la Fecha del nuevo pedido: "), respuesta);
    // The first word is the date; a time typed after it is not the order's.
    const QString fecha = respuesta.trimmed().section(QLatin1Char(' '), 0, 0);
    if (fecha.isEmpty() || !EsFechaValida(fecha, QStringLiteral("Fecha")))
        return false;
    // Starts from the defaults so that no earlier answer survives; in particular CodigoSerie
    // returns to -1, which is what marks numbering without series.
    Datos = TDatosDuplicacionPedido();
    Datos.Fecha = TextoAFechaHora(fecha).date();
    // Separates "no series in use" from "the parameters could not be read"; without it a failed
    // read would pass for one of the two numberings.
    bool fallo = false;
    const bool porSeries = m_pedidos.NumeracionPorSeries(&fallo);
    if (fallo) {
        MensajeAviso(QStringLiteral("¡No se han podido leer los parámetros de pedidos!"));
        return false;
    }
    return porSeries ? PreguntarSerie(NumeroRegistro, Datos) : PreguntarNumero(NumeroRegistro, Datos);
}

bool TDuplicacionPedido::PreguntarNumero(int NumeroRegistro, TDatosDuplicacionPedido& Datos)
{
    Q_UNUSED(NumeroRegistro);
    // The proposal is never below 1, even when no next number is answered.
    QString respuesta = QString::number(qMax<qint64>(m_pedidos.NuevoNumeroRegistro(-1), 1));
    MensajePeticion(QStringLiteral("Introduzca el nuevo N.Registro:"), respuesta);
    if (respuesta.trimmed().isEmpty())
        return false;
    Datos.Numero = respuesta.trimmed().toLongLong(); // 0 when it is no number
    // Text that is no number became 0 and is refused here together with negatives and values such
    // as 1234567890, above the maximum.
    if (Datos.Numero < 1 || Datos.Numero > kNumeroMaximo) {
        MensajeAviso(QStringLiteral("¡El N.Registro debe estar entre 1 y %1!").arg(kNumeroMaximo));
        return false;
    }
    return true;
}

bool TDuplicacionPedido::PreguntarSerie(int NumeroRegistro, TDatosDuplicacionPedido& Datos)
{
    TSqlConnection& c = m_db->Conexion();
    // Proposes the series the original's number belongs to.
    QString respuesta = QString::number(TNumeracion(c).SerieDeNumero(NumeroRegistro));
    MensajePeticion(QStringLiteral("Introduzca la Serie del nuevo pedido:"), respuesta);
    if (respuesta.trimmed().isEmpty())
        return false;
    bool esNumero = false;
    const qint64 serie = respuesta.trimmed().toLongLong(&esNumero);
    // The statement runs only for a numeric answer; otherwise an empty result stands in and the
    // check below refuses it.
    const TSqlResult r = esNumero ? c.Execute(QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                                              {serie})
                                  : TSqlResult();
    // The tests run left to right, so the next number is asked only for a series that exists. It
    // is just a check that one is left: the copy's number is settled later, inside the
    // transaction.
    if (!esNumero || !r.ok || r.rows.isEmpty() || m_pedidos.NuevoNumeroRegistro(serie) < 0) {
        MensajeAviso(QStringLiteral("¡No existe la Serie!"));
        return false;
    }
    Datos.CodigoSerie = serie;
    Datos.FormaPagoSerie = TextoValorRecortado(r.rows[0].value(0)).toInt(); // 0 when no number
    Datos.ModalidadIVASerie = TextoValorRecortado(r.rows[0].value(1));
    return true;
}

// Exceptions end here: one thrown by any step becomes the text in Error and an answer of 0, so
// callers need only look at the result.
qint64 TDuplicacionPedido::Copiar(int NumeroRegistro, const TDatosDuplicacionPedido& Datos, QString& Error)
{
    Error.clear();
    qint64 copia = 0;
    try {
        const bool ok = EnTransaccion(m_db, [&] {
            TSqlConnection& c = m_db->Conexion();
            const auto insertar = [&](qint64 numero) {
                if (PuntoControl)
                    PuntoControl(1);
                TSqlResult r = c.Execute(SentenciaCopiaPedido(c, QStringLiteral("PEDIDO")), {numero, NumeroRegistro});
                // An INSERT ... SELECT that finds no original succeeds with no rows. Turning that
                // into a failure prevents a number being given to an order that was never written.
                if (r.ok && r.rowsAffected == 0) {
                    r.ok = false;
                    r.error = QStringLiteral("No existe el pedido ") + QString::number(NumeroRegistro);
                }
                return r;
            };
            const TNumeracion::TResultado numerado =
                Datos.CodigoSerie >= 0
                    ? m_pedidos.InsertarPedidoNumerado(Datos.CodigoSerie, insertar)
                    : TMDPedidos::InsertarPedidoDesde(Datos.Numero, insertar);
            if (!numerado.Ok()) {
                Error = numerado.SinNumero ? m_pedidos.MotivoSinNumero(Datos.CodigoSerie) : numerado.Motivo();
                return false;
            }
            // The number really used, which can differ from Datos.Numero; the lines must be
            // written under this one.
            copia = numerado.Numero;
            // The order matters: the reset updates the copy's lines, so they have to exist
            // already. A failure in either returns false and the header goes too.
            return CopiarFilas(NumeroRegistro, copia, Error) && Restablecer(NumeroRegistro, copia, Datos, Error);
        });
        // A transaction that fails without a reason from the steps above still needs a text to
        // show.
        if (!ok && Error.isEmpty())
            Error = kTransaccionIncompleta;
        // copia may already hold a number when a later step fails, so it is answered only if the
        // whole transaction succeeded.
        return ok ? copia : 0;
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
        return 0;
    }
}

// Unlike the header, no rows copied is accepted: an order without lines is duplicated as such.
bool TDuplicacionPedido::CopiarFilas(int NumeroRegistro, qint64 Copia, QString& Error)
{
    if (PuntoControl)
        PuntoControl(2);
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult r = c.Execute(SentenciaCopiaPedido(c, QStringLiteral("LPEDIDO")), {Copia, NumeroRegistro});
    Error = r.ok ? QString() : r.error;
    return r.ok;
}

// The copy starts afresh: its entered lines pending and free of what served or preceded the
// original's (manufacturing order, quote line), every line on the new date; the header pending,
// with no point-of-sale request or payment, the series' payment method and freight VAT.
bool TDuplicacionPedido::Restablecer(int NumeroRegistro, qint64 Copia, const TDatosDuplicacionPedido& Datos,
                                     QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    // Read from the original, whose payment method, customer and freight rates are the starting
    // point for the copy's.
    const TSqlResult origen = c.Execute(
        QStringLiteral("SELECT CodigoCliente, CodigoFPago, PorcentajeIVAPortes, PorcentajeRgoPortes FROM PEDIDO"
                       " WHERE NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!origen.ok || origen.rows.isEmpty()) {
        Error = origen.ok ? QStringLiteral("No existe el pedido ") + QString::number(NumeroRegistro) : origen.error;
        return false;
    }
    const QVector<QVariant>& o = origen.rows[0];
    // A series with method 3 gives the copy 3; a series with 0, or no series, keeps the
    // original's.
    const int formaPago = Datos.FormaPagoSerie != 0 ? Datos.FormaPagoSerie : int(NumeroValor(o.value(1)));
    double iva = NumeroValor(o.value(2)), recargo = NumeroValor(o.value(3));
    // An empty mode or "S/Cuenta" keeps the original's two freight rates. Any other mode has both
    // worked out again for the order's customer.
    if (!Datos.ModalidadIVASerie.isEmpty() && Datos.ModalidadIVASerie != QLatin1String("S/Cuenta")) {
        const int cliente = int(NumeroValor(o.value(0)));
        iva = Almacen().PorcentajeIVAPortes(cliente, Datos.ModalidadIVASerie);
        recargo = Almacen().PorcentajeRgoPortes(cliente, Datos.ModalidadIVASerie);
    }
    const QDateTime fecha = InicioDia(Datos.Fecha);
    if (PuntoControl)
        PuntoControl(3);
    // Lines from kPrimeraLineaGenerada upwards keep the state they were copied with, but they take
    // the new date and lose their links like the rest.
    TSqlResult r = c.Execute(
        QStringLiteral("UPDATE LPEDIDO SET Estado = CASE WHEN Linea < ? THEN ? ELSE Estado END, Fecha = ?,"
                       " NumeroOrden = 0, NumeroOferta = 0, LineaOferta = 0 WHERE NumeroRegistro = ?"),
        {kPrimeraLineaGenerada, kEstadoPendiente, fecha, Copia});
    if (r.ok) {
        if (PuntoControl)
            PuntoControl(4);
        // Runs only if the lines were reset, and r then holds the outcome of the last statement
        // tried, which is what Error reports.
        r = c.Execute(QStringLiteral("UPDATE PEDIDO SET Estado = ?, Fecha = ?, FechaSolicitudTPVVirtual = ?,"
                                     " FechaPagoTPVVirtual = ?, CodigoFPago = ?, PorcentajeIVAPortes = ?,"
                                     " PorcentajeRgoPortes = ? WHERE NumeroRegistro = ?"),
                      {kEstadoPendiente, fecha, FechaVacia(), FechaVacia(), formaPago, iva, recargo, Copia});
    }
    Error = r.ok ? QString() : r.error;
    return r.ok;
}
