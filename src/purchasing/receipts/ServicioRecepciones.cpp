// Storing and deleting goods-receipt lines and headers with everything they move, each in one
// transaction joined to the caller's.
#include "purchasing/receipts/ServicioRecepciones.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/TotalesRegEntrada.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <cmath>

namespace
{
// Line numbers from here up are kept apart from the entered lines. GrabarLinea and
// GrabarLineasNuevas accept only 1 to 8999, SiguienteLinea ignores the higher ones when it looks
// for the next number, and LeerLineas leaves them out unless asked.
constexpr int kPrimeraLineaEco = 9000;
constexpr int kUltimoRegistro = 999999999;
// A work part whose key (operator 0, date, time) is taken moves on one second at a time, a
// bounded number of times.
constexpr int kIntentosParte = 60;

// The order is a contract: CabeceraDeFila reads these columns by position and ValoresCabecera
// binds them by position. NumeroRegistro must stay first, because the UPDATE in GrabarCabecera
// skips exactly one column. Keep the ", " separator too, since Asignaciones splits on it and
// NumeroColumnas counts the commas.
const char* const kColumnasCabecera =
    "NumeroRegistro, Fecha, Hora, NumeroAlbaran, CodigoProveedor, CodigoFPago, CodigoMoneda, Cambio, "
    "CodigoTransporte, CodigoDireccionRecepcion, TipoPortes, DestinoContable, DestinoContable2, DtoComercial, "
    "DtoEspecial, DtoPPago, RgoFinanciacion, ImporteAnticipo, PorcentajeIVAPortes, PorcentajeRgoPortes, "
    "NumeroAsiento, VersionRegistro";

// Same contract as the header's list, shared by LineaDeFila, ValoresLinea and the type table in
// ColumnasListaLinea. The two key columns come first because the UPDATE in EscribirLinea skips
// two. A new column has to be added at the same position in all four places.
const char* const kColumnasLinea =
    "NumeroRegistro, Linea, CodigoAlmacenEntrada, CodigoArticulo, Version, NumeroLote, FechaCaducidad, Ubicacion, "
    "Descripcion, DescripcionAmpliada, Cantidad, Cantidad2, Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, "
    "PorcentajeRgo, Destino, DestinoContable, DestinoContable2, NumeroPedido, LineaPedido, NumeroMovimiento, "
    "NumeroFactura, CodigoProveedor";

QString Texto(const QVariant& v) { return TextoValorRecortado(v); }

} // namespace

// Expects a row selected with kColumnasCabecera; the indexes are positions in that list.
TCabeceraEntrada TServicioRecepciones::CabeceraDeFila(const QVector<QVariant>& f)
{
    TCabeceraEntrada c;
    c.NumeroRegistro = f[0].toInt();
    c.Fecha = SqlDateTimeArgument(f[1]);
    c.Hora = SqlDateTimeArgument(f[2]);
    c.NumeroAlbaran = Texto(f[3]);
    c.CodigoProveedor = f[4].toInt();
    c.CodigoFPago = f[5].toInt();
    c.CodigoMoneda = f[6].toInt();
    // A null rate is read as 1, the neutral rate, and not as 0. A stored 0 stays 0 here, and
    // ActualizarPreciosMovimientos deals with it before dividing.
    c.Cambio = f[7].isNull() ? 1 : f[7].toDouble();
    c.CodigoTransporte = f[8].toInt();
    c.CodigoDireccionRecepcion = Texto(f[9]);
    c.TipoPortes = Texto(f[10]);
    c.DestinoContable = Texto(f[11]);
    c.DestinoContable2 = Texto(f[12]);
    c.DtoComercial = NumeroValor(f[13]);
    c.DtoEspecial = NumeroValor(f[14]);
    c.DtoPPago = NumeroValor(f[15]);
    c.RgoFinanciacion = NumeroValor(f[16]);
    c.ImporteAnticipo = NumeroValor(f[17]);
    c.PorcentajeIVAPortes = NumeroValor(f[18]);
    c.PorcentajeRgoPortes = NumeroValor(f[19]);
    c.NumeroAsiento = f[20].toInt();
    c.VersionRegistro = f[21].toInt();
    return c;
}

namespace
{

QVariantList ValoresCabecera(const TCabeceraEntrada& c)
{
    return {c.NumeroRegistro, c.Fecha, c.Hora, c.NumeroAlbaran, c.CodigoProveedor, c.CodigoFPago, c.CodigoMoneda,
            c.Cambio, c.CodigoTransporte, c.CodigoDireccionRecepcion, c.TipoPortes, c.DestinoContable,
            c.DestinoContable2, c.DtoComercial, c.DtoEspecial, c.DtoPPago, c.RgoFinanciacion, c.ImporteAnticipo,
            c.PorcentajeIVAPortes, c.PorcentajeRgoPortes, c.NumeroAsiento, c.VersionRegistro};
}

TLineaEntrada LineaDeFila(const QVector<QVariant>& f)
{
    TLineaEntrada l;
    l.NumeroRegistro = f[0].toInt();
    l.Linea = f[1].toInt();
    l.CodigoAlmacenEntrada = Texto(f[2]);
    l.CodigoArticulo = Texto(f[3]);
    l.Version = Texto(f[4]);
    l.NumeroLote = Texto(f[5]);
    l.FechaCaducidad = SqlDateTimeArgument(f[6]);
    l.Ubicacion = Texto(f[7]);
    l.Descripcion = Texto(f[8]);
    // The one text of the line read without trimming, so spaces around the long description
    // survive a read and a rewrite.
    l.DescripcionAmpliada = f[9].toString();
    l.Cantidad = NumeroValor(f[10]);
    l.Cantidad2 = NumeroValor(f[11]);
    l.Precio = TImporte::DeVariant(f[12]);
    l.Dto1 = TImporte::DeVariant(f[13]);
    l.Dto2 = TImporte::DeVariant(f[14]);
    l.Dto3 = TImporte::DeVariant(f[15]);
    l.Importe = TImporte::DeVariant(f[16]);
    l.PorcentajeIVA = NumeroValor(f[17]);
    l.PorcentajeRgo = NumeroValor(f[18]);
    l.Destino = Texto(f[19]);
    l.DestinoContable = Texto(f[20]);
    l.DestinoContable2 = Texto(f[21]);
    l.NumeroPedido = f[22].toInt();
    l.LineaPedido = f[23].toInt();
    l.NumeroMovimiento = f[24].toInt();
    l.NumeroFactura = Texto(f[25]);
    l.CodigoProveedor = f[26].toInt();
    return l;
}

// Values in kColumnasLinea order, for the single INSERT and UPDATE and for the list insert alike.
// A line without an expiry date is stored with FechaVacia() in place of an invalid date.
QVariantList ValoresLinea(const TLineaEntrada& l)
{
    return {l.NumeroRegistro, l.Linea, l.CodigoAlmacenEntrada, l.CodigoArticulo, l.Version, l.NumeroLote,
            l.FechaCaducidad.isValid() ? QVariant(l.FechaCaducidad) : QVariant(FechaVacia()), l.Ubicacion,
            l.Descripcion, l.DescripcionAmpliada, l.Cantidad, l.Cantidad2, l.Precio.AVariant(), l.Dto1.AVariant(),
            l.Dto2.AVariant(), l.Dto3.AVariant(), l.Importe.AVariant(), l.PorcentajeIVA, l.PorcentajeRgo, l.Destino,
            l.DestinoContable, l.DestinoContable2, l.NumeroPedido, l.LineaPedido, l.NumeroMovimiento,
            l.NumeroFactura, l.CodigoProveedor};
}

// Marcadores(3) gives "?, ?, ?".
QString Marcadores(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// Commas plus one: the header list has 21 commas and so 22 columns. No name in a list may itself
// contain a comma.
int NumeroColumnas(const char* Columnas) { return QString::fromLatin1(Columnas).count(QLatin1Char(',')) + 1; }

// Builds the SET part from column Desde on: with kColumnasLinea and 2 it starts at
// "CodigoAlmacenEntrada = ?". The caller has to drop the same number of values with mid(Desde), or
// every value would land in the wrong column.
QString Asignaciones(const char* Columnas, int Desde)
{
    QStringList a;
    const QStringList c = QString::fromLatin1(Columnas).split(QStringLiteral(", "));
    for (int i = Desde; i < c.size(); ++i)
        a << c[i] + QStringLiteral(" = ?");
    return a.join(QStringLiteral(", "));
}

// Lines that report an operation or a work-order unit are services, not goods.
bool EsEnlaceSinStock(const QString& Codigo)
{
    return EsDestinoOF(Codigo) || EsDestinoOT(Codigo) || EsDestinoUC(Codigo) || EsDestinoUE(Codigo);
}

// Always answers false, which the callers build on. In "Falla(...) || t.Fallar()" the false makes
// Fallar run after the reason is set, and in "r.ok || Falla(...)" the reason is written only on
// failure.
bool Falla(QString& Error, const QString& Motivo)
{
    Error = Motivo;
    return false;
}
} // namespace

// One holder for the whole process, empty until something is assigned through the returned
// reference. Every use tests it: a line that needs production fails when it is empty, since its
// part could not be written or undone.
std::shared_ptr<TProduccionRecepciones>& TServicioRecepciones::Produccion()
{
    static std::shared_ptr<TProduccionRecepciones> produccion;
    return produccion;
}

// Held like Produccion(), but optional: when it is empty, the quality steps are passed over and
// lines are stored and deleted without them.
std::shared_ptr<TCalidadRecepciones>& TServicioRecepciones::Calidad()
{
    static std::shared_ptr<TCalidadRecepciones> calidad;
    return calidad;
}

// The three objects are kept as plain pointers and must outlive the service. Compras is
// dereferenced at once to install the receipt totals on it, so it must not be null.
TServicioRecepciones::TServicioRecepciones(TXOQDatabase* Database, TMDCompras* Compras, TMDAlmacen* Almacen)
    : m_db(Database), m_compras(Compras), m_almacen(Almacen)
{
    InstalarTotalesRegEntrada(*m_compras);
}

TSqlConnection& TServicioRecepciones::Conexion() const { return m_db->Conexion(); }

// False both when the receipt does not exist and when it cannot be read; Cabecera is then left as
// it was.
bool TServicioRecepciones::LeerCabecera(int NumeroRegistro, TCabeceraEntrada& Cabecera)
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + QLatin1String(kColumnasCabecera) +
                                                QStringLiteral(" FROM ENTRADA WHERE NumeroRegistro = ?"),
                                            {NumeroRegistro});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Cabecera = CabeceraDeFila(r.rows[0]);
    return true;
}

// Linea_ is written only when the row was found. GrabarLinea relies on the answer to tell an
// edited line from a new one.
bool TServicioRecepciones::LeerLinea(int NumeroRegistro, int Linea, TLineaEntrada& Linea_)
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + QLatin1String(kColumnasLinea) +
                                                QStringLiteral(" FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = ?"),
                                            {NumeroRegistro, Linea});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Linea_ = LineaDeFila(r.rows[0]);
    return true;
}

QList<TLineaEntrada> TServicioRecepciones::LeerLineas(int NumeroRegistro, bool ConImpuestoEcologico)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT ") + QLatin1String(kColumnasLinea) +
            QStringLiteral(" FROM LENTRADA WHERE NumeroRegistro = ? AND Linea < ? ORDER BY Linea"),
        {NumeroRegistro, ConImpuestoEcologico ? 32767 : kPrimeraLineaEco});
    QList<TLineaEntrada> lineas;
    for (const auto& f : r.rows)
        lineas << LineaDeFila(f);
    return lineas;
}

QString TServicioRecepciones::Situacion(int NumeroRegistro) { return m_compras->SituacionRegistroEntrada(NumeroRegistro); }

int TServicioRecepciones::SiguienteLinea(int NumeroRegistro)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM LENTRADA WHERE NumeroRegistro = ? AND Linea < ?"),
        {NumeroRegistro, kPrimeraLineaEco});
    if (!r.ok)
        return -1;
    const int siguiente = (r.rows.isEmpty() ? 0 : r.rows[0][0].toInt()) + 1;
    return siguiente < kPrimeraLineaEco ? siguiente : -1;
}

// GrabarLinea, EliminarLinea and CabeceraGrabada call this after their other writes and inside
// their transaction, so that the entry is adjusted to the final lines and a failure takes those
// writes back with it.
bool TServicioRecepciones::ModificarAsiento(int NumeroRegistro, QString& Error)
{
    if (!m_compras->ModificarAsientoRegistroEntrada(NumeroRegistro))
        return Falla(Error, QStringLiteral("¡No ha sido posible modificar el asiento del registro de entrada!"));
    return true;
}

// The price a later RecalcularTarifa compares with. No value means there is nothing to
// recalculate: the parameter is off or unreadable, or the article is empty. An unknown price type
// gives 0, which is a value, so any line price other than 0 will then count as a change. Only the
// first PARAALMA row counts.
std::optional<double> TServicioRecepciones::PrecioReferenciaTarifa(const QString& CodigoArticulo)
{
    const TSqlResult p = Conexion().Execute(
        QStringLiteral("SELECT RecalculoTarifaAuto, TipoPrecioRecalculoTarifa FROM PARAALMA ORDER BY IdRegistro"));
    if (!p.ok || p.rows.isEmpty() || !EsSI(Texto(p.rows[0][0])) || CodigoArticulo.isEmpty())
        return std::nullopt;
    const QString tipo = Texto(p.rows[0][1]);
    if (tipo == QLatin1String("Precio Medio"))
        return m_almacen->PrecioMedio(CodigoArticulo).ADouble();
    if (tipo == QLatin1String("Precio Compra"))
        return m_almacen->UltimoPrecioCompra(CodigoArticulo, QString()).ADouble();
    if (tipo == QLatin1String("Precio Standard")) {
        const TSqlResult a =
            Conexion().Execute(QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
        return a.ok && !a.rows.isEmpty() ? NumeroValor(a.rows[0][0]) : 0.0;
    }
    return 0.0;
}

void TServicioRecepciones::RecalcularTarifa(const TLineaEntrada& Linea, std::optional<double> PrecioBase)
{
    // With a reference of 10, a line price of 10.000001 changes nothing and 10.5 recalculates the
    // article's tariff.
    if (PrecioBase && std::fabs(Linea.Precio.ADouble() - *PrecioBase) > 0.00001)
        m_almacen->RecalculaTarifaAuto(Linea.CodigoArticulo);
}

// Sums every receipt line of the order line, so it has to run after the LENTRADA row was deleted
// or moved to another order line; run earlier, it would still count the old quantity. With 10
// ordered, 6 left in other receipts gives Pendiente and 10 gives Terminado.
bool TServicioRecepciones::RecalcularEstadoLineaPedido(int NumeroPedido, int LineaPedido)
{
    // A receipt line that came from no order has nothing to update, and that is a success.
    if (NumeroPedido == 0 || LineaPedido == 0)
        return true;
    // Received against ordered, as storing a line decides it; a cancelled or forecast line keeps
    // its state.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE LPEDIDOC SET Estado = CASE WHEN (SELECT COALESCE(SUM(E.Cantidad), 0) FROM LENTRADA E "
                       "WHERE E.NumeroPedido = LPEDIDOC.NumeroPedido AND E.LineaPedido = LPEDIDOC.Linea) + 0.00001 "
                       ">= Cantidad THEN 'Terminado' ELSE 'Pendiente' END "
                       "WHERE NumeroPedido = ? AND Linea = ? AND Estado IN ('Pendiente', 'Terminado')"),
        {NumeroPedido, LineaPedido});
    // The order's own state is assigned after its line's, and only if the line could be updated.
    return r.ok && m_compras->AsignaEstadoPedido(NumeroPedido);
}

// Two kinds of line need production: one whose article is itself a link to an operation, which
// gets a work part, and one of a plain article whose destination is an OF, OT or UC link, which
// gets a materials part. GrabarLinea and DeshacerLinea tell them apart by testing EsDestinoOF on
// the article first.
bool TServicioRecepciones::NecesitaProduccion(const TLineaEntrada& l) const
{
    const bool articuloPlano = !EsEnlaceSinStock(l.CodigoArticulo);
    return EsDestinoOF(l.CodigoArticulo) ||
           (articuloPlano && (EsDestinoOF(l.Destino) || EsDestinoOT(l.Destino) || EsDestinoUC(l.Destino)));
}

// The INSERT binds all 27 values in order. The UPDATE leaves the two key columns out of SET, drops
// their values with mid(2) and appends them again for the WHERE.
bool TServicioRecepciones::EscribirLinea(const TLineaEntrada& l, bool Nueva, QString& Error)
{
    const TSqlResult r =
        Nueva ? Conexion().Execute(QStringLiteral("INSERT INTO LENTRADA (") + QLatin1String(kColumnasLinea) +
                                       QStringLiteral(") VALUES (") + Marcadores(NumeroColumnas(kColumnasLinea)) +
                                       QLatin1Char(')'),
                                   ValoresLinea(l))
              : Conexion().Execute(QStringLiteral("UPDATE LENTRADA SET ") + Asignaciones(kColumnasLinea, 2) +
                                       QStringLiteral(" WHERE NumeroRegistro = ? AND Linea = ?"),
                                   ValoresLinea(l).mid(2) + QVariantList{l.NumeroRegistro, l.Linea});
    if (!r.ok)
        return Falla(Error, r.category == TSqlErrorCategory::DuplicateKey ? QStringLiteral("¡ El registro ya existe !")
                                                                         : r.error);
    return true;
}

// Undoes the movements from the highest number down and stops at the first that cannot be removed.
// The LENTRMOV rows go last because they are the list being walked. It opens no transaction of its
// own: a caller that gets false must roll back, or part of the movements would be gone.
bool TServicioRecepciones::EliminarMovimientosLinea(int NumeroRegistro, int Linea, QString& Error)
{
    // Exactly the movements this line wrote, as recorded when it wrote them.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NumeroMovimiento FROM LENTRMOV WHERE NumeroRegistro = ? AND Linea = ? "
                       "ORDER BY NumeroMovimiento DESC"),
        {NumeroRegistro, Linea});
    if (!r.ok)
        return Falla(Error, r.error);
    for (const auto& f : r.rows)
        if (!m_almacen->EliminarMovimiento(f[0].toInt()))
            return Falla(Error, QStringLiteral("¡ Movimiento no Eliminado !"));
    const TSqlResult d = Conexion().Execute(
        QStringLiteral("DELETE FROM LENTRMOV WHERE NumeroRegistro = ? AND Linea = ?"), {NumeroRegistro, Linea});
    return d.ok || Falla(Error, d.error);
}

namespace
{
// A line's movement as its header dates it and names its supplier.
TMDCompras::TMovimientoRegistroEntrada DatosMovimientoLinea(const TCabeceraEntrada& c, const TLineaEntrada& l)
{
    TMDCompras::TMovimientoRegistroEntrada d;
    d.CodigoArticulo = l.CodigoArticulo;
    d.Fecha = c.Fecha;
    d.Hora = c.Hora;
    d.FechaCaducidad = l.FechaCaducidad;
    d.Cantidad = l.Cantidad;
    d.Cantidad2 = l.Cantidad2;
    d.Precio = l.Precio;
    d.Importe = l.Importe;
    d.Cambio = c.Cambio;
    d.Dto1 = l.Dto1;
    d.Dto2 = l.Dto2;
    d.Dto3 = l.Dto3;
    d.CodigoAlmacenEntrada = l.CodigoAlmacenEntrada;
    d.CodigoProveedor = c.CodigoProveedor;
    d.NumeroRegistro = l.NumeroRegistro;
    d.Linea = l.Linea;
    d.NumeroLote = l.NumeroLote;
    d.Version = l.Version;
    d.Ubicacion = l.Ubicacion;
    return d;
}
} // namespace

// Why the line's stock movement could not be written without asking for its warehouse, checked
// before the line writes anything; empty when it can.
QString TServicioRecepciones::AlmacenEntradaQueFalta(const TLineaEntrada& l)
{
    // The same link codes get no movement in InsertarMovimientoLinea, so no warehouse can be
    // missing for them.
    if (EsEnlaceSinStock(l.CodigoArticulo))
        return {};
    return m_almacen->FaltaAlmacenEntrada(l.Linea, l.CodigoArticulo, l.CodigoAlmacenEntrada);
}

// The answer of the purchasing module is a text with three meanings: starting with "Error" it is a
// reason, empty it means no movement was written, which is a success, and otherwise it is the
// movement's number. That number is put in the line and recorded in LENTRMOV, where
// EliminarMovimientosLinea will look for it.
bool TServicioRecepciones::InsertarMovimientoLinea(const TCabeceraEntrada& c, TLineaEntrada& l, QString& Error)
{
    if (l.CodigoArticulo.isEmpty() || EsEnlaceSinStock(l.CodigoArticulo))
        return true;
    const QString numero = m_compras->InsertarMovimientoRegistroEntrada(DatosMovimientoLinea(c, l));
    if (numero.startsWith(QLatin1String("Error")))
        return Falla(Error, QStringLiteral("¡ Movimiento no registrado !") + QLatin1Char(' ') + numero);
    if (numero.isEmpty())
        return true;
    l.NumeroMovimiento = numero.toInt();
    return RegistrarMovimiento(l, l.NumeroMovimiento, Error);
}

// The movement type is copied from MOVIMTO itself, so the record cannot disagree with the
// movement. If no movement has that number, no row is inserted and the call still succeeds.
bool TServicioRecepciones::RegistrarMovimiento(const TLineaEntrada& l, int NumeroMovimiento, QString& Error)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("INSERT INTO LENTRMOV (NumeroRegistro, Linea, NumeroMovimiento, TipoMovimiento) "
                       "SELECT ?, ?, Numero, TipoMovimiento FROM MOVIMTO WHERE Numero = ?"),
        {l.NumeroRegistro, l.Linea, NumeroMovimiento});
    return r.ok || Falla(Error, r.error);
}

// Moves the components of a received article when the article is marked TraspasoConsignacion. For
// a plain article they leave the supplier's consignment warehouse, enter the production warehouse
// and are consumed there; for an operation link they are only transferred. The movements are
// recorded under the receipt line, so undoing the line removes them with its own movement.
bool TServicioRecepciones::InsertarMovimientosConsignacion(const TCabeceraEntrada& c, const TLineaEntrada& l,
                                                          QString& Error)
{
    if (l.CodigoArticulo.isEmpty() || EsDestinoOT(l.CodigoArticulo) || EsDestinoUC(l.CodigoArticulo) ||
        EsDestinoUE(l.CodigoArticulo))
        return true;
    const bool operacion = EsDestinoOF(l.CodigoArticulo);
    QString articulo = l.CodigoArticulo;
    QVariant numeroOperacion;
    // Read for any article, but its order and sequence are used only when the code is an operation
    // link.
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(l.CodigoArticulo);
    if (operacion) {
        const TSqlResult op = Conexion().Execute(
            QStringLiteral("SELECT CodigoComponente, NumeroOperacion FROM OORDEN WHERE NumeroOrden = ? AND "
                           "NumeroSecuencia = ?"),
            {e.Orden, e.Secuencia});
        // A failed read stops the line with its reason; an operation that is not there has no
        // components to move and lets the line through.
        if (!op.ok || op.rows.isEmpty())
            return op.ok || Falla(Error, op.error);
        articulo = Texto(op.rows[0][0]);
        numeroOperacion = op.rows[0][1];
    }
    // ARTICULO and PROVEEDR are joined without a link between them: each is fixed by its own code,
    // so at most one row comes back, and none if either is missing.
    const TSqlResult a = Conexion().Execute(
        QStringLiteral("SELECT A.TraspasoConsignacion, P.CodigoAlmacenConsignacion FROM ARTICULO A, PROVEEDR P "
                       "WHERE A.Codigo = ? AND P.Codigo = ?"),
        {articulo, c.CodigoProveedor});
    if (!a.ok)
        return Falla(Error, a.error);
    if (a.rows.isEmpty() || !EsSI(Texto(a.rows[0][0])))
        return true;
    const QString consignacion = Texto(a.rows[0][1]), produccion = m_almacen->Parametros().AlmacenProduccion;
    // An operation needs the production warehouse and a plain article the supplier's consignment
    // warehouse; without it nothing is moved and the line is still stored.
    if ((operacion ? produccion : consignacion).isEmpty())
        return true;
    // An operation takes its components from the order itself (CORDEN), a plain article from its
    // bill of components with the empty route, leaving out those of type Desperdicio.
    const TSqlResult componentes =
        operacion ? Conexion().Execute(QStringLiteral("SELECT CodigoComponente, Cantidad FROM CORDEN WHERE "
                                                      "NumeroOrden = ? AND CodigoArticulo = ? AND NumeroOperacion = ?"),
                                       {e.Orden, articulo, numeroOperacion})
                  : Conexion().Execute(QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE "
                                                      "CodigoArticulo = ? AND CodigoRuta = '' AND Tipo <> 'Desperdicio'"),
                                       {articulo});
    if (!componentes.ok)
        return Falla(Error, componentes.error);
    // Transfer out, in and (plain articles) consumption; a movement that cannot be written
    // fails the line, so that the goods never stay in both warehouses or in neither.
    struct TPaso
    {
        const char* tipo;
        QString almacen;
    };
    QList<TPaso> pasos{{"ST", consignacion}, {"ET", produccion}};
    if (!operacion)
        pasos << TPaso{"SOF", produccion};
    for (const auto& f : componentes.rows) {
        // Component quantity per unit times the received quantity: 2 per unit and 15 received move
        // 30 in each step.
        const double cantidad = NumeroValor(f[1]) * l.Cantidad;
        for (const TPaso& p : pasos) {
            int numero = 0;
            QString motivo;
            if (!m_almacen->InsertarMovimiento(Texto(f[0]), c.Fecha, c.Hora, QLatin1String(p.tipo), c.CodigoProveedor,
                                               p.almacen, cantidad, {}, {}, l.NumeroRegistro, l.Linea, {}, {}, {}, {},
                                               m_almacen->UbicacionSalidaAlmacen(p.almacen), {}, numero, motivo))
                return Falla(Error, QStringLiteral("¡ Movimiento no registrado ! ") + motivo);
            if (!RegistrarMovimiento(l, numero, Error))
                return false;
        }
    }
    return true;
}

// Reports a received external operation as a work part and posts it through the production module.
// Pendiente must be what the operation awaited before this line was written, because it decides
// whether the part finishes the operation. The part row and its posting belong to the caller's
// transaction, so a failed posting must be rolled back there.
bool TServicioRecepciones::GenerarParteOperacionExterna(const TCabeceraEntrada& c, const TLineaEntrada& l,
                                                       double Pendiente, QString& Error)
{
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(l.CodigoArticulo);
    if (!e.Valido || !e.ConSecuencia)
        return Falla(Error, QStringLiteral("¡No existe el Artículo ni la Orden de Fabricación!"));
    const TSqlResult op = Conexion().Execute(
        QStringLiteral("SELECT CodigoComponente, NumeroOperacion, CantidadLote FROM OORDEN "
                       "WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
        {e.Orden, e.Secuencia});
    if (!op.ok)
        return Falla(Error, op.error);
    if (op.rows.isEmpty())
        return true; // an operation that no longer exists has nothing to report to
    const auto& o = op.rows[0];
    const bool alternativa = m_almacen->TieneUnidadAlternativa(l.CodigoArticulo, QStringLiteral("Compra"));
    // The second quantity is reported when the article has an alternative purchase unit or the
    // operation has a lot quantity: with Cantidad 3, Cantidad2 150 and a lot quantity of 50, the
    // part says 150.
    const double terminada = alternativa || NumeroValor(o[2]) > 0 ? l.Cantidad2 : l.Cantidad;
    // The amount goes into the part converted at the header's rate; without the data module it
    // goes in as the line holds it.
    const double importe = ModuloDatos ? ModuloDatos->ValorAlCambio(l.Importe.ADouble(), c.Cambio) : l.Importe.ADouble();

    // The part is known by operator 0, its date and time (number 0), as production's own
    // default parts are; a moment already taken moves the part on one second, only for a
    // duplicate key and a bounded number of times.
    const int numeroParte = 0;
    QDateTime hora = c.Hora;
    TSqlResult escrito;
    for (int intento = 0; intento < kIntentosParte; ++intento) {
        // Counted from the header's time on each attempt and not from the last one tried: with
        // 10:00:00 and 10:00:01 taken, the part is stored at 10:00:02. The last attempt is 59
        // seconds on.
        hora = c.Hora.addSecs(intento);
        // The degree of progress is "3" when the finished quantity covers what was pending and "2"
        // otherwise: with 20 pending, 20 gives "3" and 15 gives "2". The supplier's code is stored
        // as the process code.
        escrito = Conexion().Execute(
            QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, "
                           "NumeroSecuencia, CodigoProceso, CantidadTerminada, GradoAvance, CantidadDefectuosas, "
                           "CodigoComponente, NumeroOperacion, PiezasContables, Importe) "
                           "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 'SI', ?)"),
            {c.Fecha, hora, numeroParte, e.Orden, e.Secuencia, QString::number(c.CodigoProveedor), terminada,
             terminada + 0.00001 >= Pendiente ? QStringLiteral("3") : QStringLiteral("2"), o[0], o[1], importe});
        // Another second helps only against a taken key; any other error would come back on each
        // attempt, so it ends the loop.
        if (escrito.ok || escrito.category != TSqlErrorCategory::DuplicateKey)
            break;
    }
    if (!escrito.ok)
        return Falla(Error, QStringLiteral("¡No ha sido posible agregar el Parte!. Motivo: ") + escrito.error);
    auto produccion = Produccion();
    QString motivo;
    // Posted by the key the row really got, so it must be the shifted hora and not the header's
    // time.
    if (!produccion || !produccion->ActualizarParte(numeroParte, c.Fecha, hora, motivo))
        return Falla(Error, QStringLiteral("¡No ha sido posible agregar el Parte!. Motivo: ") +
                                (produccion ? motivo : QStringLiteral("producción no está disponible")));
    return true;
}

// The receipt line does not keep the key of its part, so the part is found by what it says: order,
// sequence, operator 0, date, quantity and amount. FechaIdentifica is the date the part was stored
// under, which differs from the header's while a date change is being carried through.
bool TServicioRecepciones::DesactualizarParteOperacionExterna(const TCabeceraEntrada& c, const TLineaEntrada& a,
                                                             const QDate& FechaIdentifica, QString& Error)
{
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(a.CodigoArticulo);
    if (!e.Valido)
        return true;
    const bool alternativa = m_almacen->TieneUnidadAlternativa(a.CodigoArticulo, QStringLiteral("Compra"));
    const double cantidad = alternativa ? a.Cantidad2 : a.Cantidad;
    const double importe = ModuloDatos ? ModuloDatos->ValorAlCambio(a.Importe.ADouble(), c.Cambio) : a.Importe.ADouble();
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NumeroParte, Fecha, Hora, CantidadTerminada, Importe FROM PARTE "
                       "WHERE NumeroOrden = ? AND NumeroSecuencia = ? AND CodigoOperario = 0 "
                       "ORDER BY Fecha, Hora, NumeroParte"),
        {e.Orden, e.Secuencia});
    if (!r.ok)
        return Falla(Error, r.error);
    for (const auto& f : r.rows) {
        // The time is left out of the comparison because the part may have been moved on by some
        // seconds when its key was taken.
        if (SqlDateTimeArgument(f[1]).date() != FechaIdentifica || std::fabs(NumeroValor(f[3]) - cantidad) > 0.00001 ||
            std::fabs(NumeroValor(f[4]) - importe) > 0.00001)
            continue;
        auto produccion = Produccion();
        QString motivo;
        // The posting is undone first, while the part's row still exists, and the row is deleted
        // afterwards.
        if (!produccion ||
            !produccion->DesactualizarParte(f[0].toInt(), SqlDateTimeArgument(f[1]), SqlDateTimeArgument(f[2]), motivo))
            return Falla(Error, QStringLiteral("¡No ha sido posible eliminar el Parte!. Motivo: ") + motivo);
        const TSqlResult d = Conexion().Execute(
            QStringLiteral("DELETE FROM PARTE WHERE CodigoOperario = 0 AND NumeroParte = ? AND Fecha = ? AND Hora = ?"),
            {f[0], f[1], f[2]});
        // Leaves after the first match, so of two equal parts from two equal lines only one goes
        // with each line.
        return d.ok || Falla(Error, d.error);
    }
    // No matching part is no error: the line can still be changed or deleted.
    return true;
}

// Takes back what storing line a produced: its movements, then its work part or its materials
// part. It leaves the LENTRADA row, the order's state and the accounting entry to the caller. Pass
// the line as it is stored, not as edited, since parts are found by the old quantities and
// amounts.
bool TServicioRecepciones::DeshacerLinea(const TCabeceraEntrada& c, const TLineaEntrada& a,
                                        const QDate& FechaIdentifica, QString& Error)
{
    if (!EliminarMovimientosLinea(a.NumeroRegistro, a.Linea, Error))
        return false;
    // An operation line has a work part and no materials part, so it ends here. The order matters:
    // NecesitaProduccion is true for it as well.
    if (EsDestinoOF(a.CodigoArticulo))
        return DesactualizarParteOperacionExterna(c, a, FechaIdentifica, Error);
    if (NecesitaProduccion(a)) {
        auto produccion = Produccion();
        QString motivo;
        if (!produccion || !produccion->EliminarParteMateriales(c, a, FechaIdentifica, motivo))
            return Falla(Error, QStringLiteral("¡Parte de materiales no eliminado!") +
                                    (motivo.isEmpty() ? QString() : QStringLiteral(" Motivo: ") + motivo));
    }
    return true;
}

// Stores one line, new or edited, with all it moves. Checks come first; then the previous storing
// is undone, the row written, and movements, parts, order state, ecological-tax lines and
// accounting entry follow, all in one transaction. Three words in Opciones change this: "Nueva"
// refuses to overwrite a stored line, "ImportacionPedidos" leaves the order's state alone and
// "SinAsiento" leaves the entry alone. On success l holds the line number and supplier it was
// stored with.
bool TServicioRecepciones::GrabarLinea(TLineaEntrada& l, QString& Error, const QString& Opciones)
{
    const bool importacion = Opciones.contains(QLatin1String("ImportacionPedidos"));
    TTransaccion t(m_db);
    TCabeceraEntrada c;
    if (!LeerCabecera(l.NumeroRegistro, c))
        return Falla(Error, QStringLiteral("¡No existe el registro de entrada!")) || t.Fallar();
    TLineaEntrada anterior;
    const bool editada = l.Linea != 0 && LeerLinea(l.NumeroRegistro, l.Linea, anterior);
    // A line typed as new whose number another workstation stored meanwhile is not theirs to
    // overwrite.
    if (editada && Opciones.contains(QLatin1String("Nueva")))
        return Falla(Error, QStringLiteral("¡ El registro ya existe !")) || t.Fallar();
    // Tested on the stored line, not on the one passed in, whose invoice number may be out of
    // date.
    if (editada && !anterior.NumeroFactura.isEmpty())
        return Falla(Error, QStringLiteral("¡Esta línea está asociada a la Factura Número ") + anterior.NumeroFactura +
                                QStringLiteral("!. Debe eliminar la factura para poder modificar la línea.")) ||
               t.Fallar();
    if (l.Linea == 0)
        l.Linea = SiguienteLinea(l.NumeroRegistro);
    // Also catches the -1 that SiguienteLinea gives when no number is left or the read failed.
    if (l.Linea <= 0 || l.Linea >= kPrimeraLineaEco)
        return Falla(Error, QStringLiteral("¡ El valor debe estar entre 1 y 8999 !")) || t.Fallar();
    // A work part is stored by order and sequence, so a link without a sequence could not be
    // reported. It is refused here, before anything is written.
    if (EsDestinoOF(l.CodigoArticulo) && !TEnlaceRecepcion::Leer(l.CodigoArticulo).ConSecuencia)
        return Falla(Error, QStringLiteral("¡No existe el Artículo ni la Orden de Fabricación!")) || t.Fallar();
    if (NecesitaProduccion(l) && !EsDestinoOF(l.CodigoArticulo) && !TEnlaceRecepcion::Leer(l.Destino).Valido)
        return Falla(Error, QStringLiteral("¡No existe la Orden de Fabricación ni la Secuencia!")) || t.Fallar();
    // The supplier is the header's, whatever the line brought. This is how the lines follow when
    // CabeceraGrabada stores them again after a change of supplier.
    l.CodigoProveedor = c.CodigoProveedor;
    // Checked before the old movements are undone, so a line without a warehouse is refused with
    // nothing changed yet.
    if (const QString falta = AlmacenEntradaQueFalta(l); !falta.isEmpty())
        return Falla(Error, falta) || t.Fallar();

    // The header read above may already carry a new date, while the parts to undo were stored
    // under the old one. m_fechaAnterior is set only while CabeceraGrabada stores the lines again;
    // otherwise the header's date serves.
    const QDate fechaIdentifica = m_fechaAnterior.isValid() ? m_fechaAnterior : c.Fecha.date();
    if (editada && !DeshacerLinea(c, anterior, fechaIdentifica, Error))
        return t.Fallar();
    // What the operation still awaited before this line came: once written, the line counts as
    // received and any part quantity would seem to finish the operation.
    const double pendienteOperacion =
        EsDestinoOF(l.CodigoArticulo) ? m_almacen->CantidadPteRecibir(l.CodigoArticulo, {}) : 0;
    // An edited line may still bring the number of the movement just removed, and
    // InsertarMovimientoLinea sets a number only when it writes a new movement.
    l.NumeroMovimiento = 0;
    if (!EscribirLinea(l, !editada, Error) || !InsertarMovimientoLinea(c, l, Error) ||
        !InsertarMovimientosConsignacion(c, l, Error))
        return t.Fallar();
    if (EsDestinoOF(l.CodigoArticulo)) {
        // With 100 awaited, a line of 60 is compared with 100 and leaves the operation open. Read
        // after the write, only 40 would be awaited and 60 would seem to finish it.
        if (!GenerarParteOperacionExterna(c, l, pendienteOperacion, Error))
            return t.Fallar();
    } else if (NecesitaProduccion(l)) {
        auto produccion = Produccion();
        QString motivo;
        if (!produccion || !produccion->GenerarParteMateriales(c, l, motivo))
            return Falla(Error, QStringLiteral("¡ Movimiento no registrado !") +
                                    (motivo.isEmpty() ? QString() : QStringLiteral(" Motivo: ") + motivo)) ||
                   t.Fallar();
    }
    // The order line of a line whose quantity changed (and, when the line moved to another
    // order line, the one it left).
    if (!importacion) {
        // For a new line, anterior holds only defaults, so the first test settles it before the
        // comparisons. An edit that leaves quantities and order line alone does not touch the
        // order's state.
        const bool cambio = !editada || anterior.Cantidad != l.Cantidad || anterior.Cantidad2 != l.Cantidad2 ||
                            anterior.NumeroPedido != l.NumeroPedido || anterior.LineaPedido != l.LineaPedido;
        if (cambio && l.NumeroPedido != 0 && !m_compras->ActualizarSituacionPedido(l.NumeroPedido, l.LineaPedido))
            return Falla(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !")) || t.Fallar();
        // The row already points to its new order line, so the sum for the one it left no longer
        // includes it. With 10 ordered there and this line's 10 gone, it returns to Pendiente.
        if (editada && (anterior.NumeroPedido != l.NumeroPedido || anterior.LineaPedido != l.LineaPedido) &&
            !RecalcularEstadoLineaPedido(anterior.NumeroPedido, anterior.LineaPedido))
            return Falla(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !")) || t.Fallar();
    }
    // Comes after the line and its movements are written, because it works on the receipt as
    // stored, and before the entry, so that the entry is adjusted last.
    if (!GenerarLineasImpuestoEcologico(l.NumeroRegistro, Error))
        return t.Fallar();
    if (!Opciones.contains(QLatin1String("SinAsiento")) && !ModificarAsiento(l.NumeroRegistro, Error))
        return t.Fallar();
    if (!t.Confirmar())
        return Falla(Error, kTransaccionIncompleta);
    // Told only once the line's own transaction is confirmed, so quality does not hear of a line
    // that failed.
    InformesLineaGrabada(l, !editada);
    return true;
}

// Two answers: the return value is false only when something could not be read, while Juntas says
// whether GrabarLineasNuevas may be used. Its shortcut writes no parts and no consignment
// movements, so a single line that needs either makes the whole receipt go line by line through
// GrabarLinea.
bool TServicioRecepciones::PuedenGrabarseJuntas(int CodigoProveedor, const QList<TLineaEntrada>& Lineas,
                                               bool& Juntas, QString& Error)
{
    Juntas = false;
    QList<QString> articulos;
    QSet<QString> vistos;
    for (const TLineaEntrada& l : Lineas) {
        // Leaves with Juntas still false: a valid answer, not an error.
        if (EsDestinoOF(l.CodigoArticulo) || NecesitaProduccion(l))
            return true;
        // Each article is gathered once, so a receipt with many lines of one article asks for it
        // only once.
        if (!l.CodigoArticulo.isEmpty() && !EsEnlaceSinStock(l.CodigoArticulo) && !vistos.contains(l.CodigoArticulo)) {
            vistos.insert(l.CodigoArticulo);
            articulos << l.CodigoArticulo;
        }
    }
    // A consignment article of a supplier with a consignment warehouse moves its components
    // too (InsertarMovimientosConsignacion): such a receipt is stored line by line.
    const TSqlResult p = Conexion().Execute(
        QStringLiteral("SELECT CodigoAlmacenConsignacion FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor});
    if (!p.ok)
        return Falla(Error, p.error);
    // Without a consignment warehouse no plain article moves components, so the articles need not
    // be read.
    if (!p.rows.isEmpty() && !Texto(p.rows[0][0]).isEmpty()) {
        for (const QVariantList& trozo : TrozosLista(articulos)) {
            const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("text"));
            const TSqlResult a = Conexion().Execute(
                QStringLiteral("SELECT TraspasoConsignacion FROM ARTICULO WHERE Codigo") + lista.Condicion,
                lista.Valores);
            if (!a.ok)
                return Falla(Error, a.error);
            for (const auto& f : a.rows)
                if (EsSI(Texto(f[0])))
                    return true;
        }
    }
    Juntas = true;
    return true;
}

namespace
{
// LENTRADA's columns (kColumnasLinea) as a bound list takes them.
QList<TColumnaLista> ColumnasListaLinea()
{
    // Matched to kColumnasLinea by position, 27 types for 27 columns. The loop below runs over the
    // column names, so a column added there without its type here would read past the end of this
    // array.
    static const char* const kTipos[] = {"integer", "integer", "text",    "text",    "text",    "text",    "timestamp",
                                         "text",    "text",    "text",    "float8",  "float8",  "float8",  "float8",
                                         "float8",  "float8",  "float8",  "float8",  "float8",  "text",    "text",
                                         "text",    "integer", "integer", "integer", "text",    "integer"};
    const QStringList nombres = QString::fromLatin1(kColumnasLinea).split(QStringLiteral(", "));
    QList<TColumnaLista> columnas;
    for (int i = 0; i < nombres.size(); ++i)
        columnas << TColumnaLista{nombres[i], QLatin1String(kTipos[i])};
    return columnas;
}
} // namespace

// Stores many new lines at once instead of calling GrabarLinea for each. The lines must belong to
// one receipt, carry their numbers already and have passed PuedenGrabarseJuntas. Unlike
// GrabarLinea, it writes the movements before the rows, so that the rows go in with their movement
// numbers. Order states and the accounting entry are not touched here and remain with the caller.
bool TServicioRecepciones::GrabarLineasNuevas(QList<TLineaEntrada>& Lineas,
                                              const QHash<QString, bool>& UnidadAlternativa, QString& Error)
{
    if (Lineas.isEmpty())
        return true;
    TTransaccion t(m_db);
    TCabeceraEntrada c;
    // The first line's receipt stands for all: its header dates every movement and gives every
    // line its supplier.
    if (!LeerCabecera(Lineas.first().NumeroRegistro, c))
        return Falla(Error, QStringLiteral("¡No existe el registro de entrada!")) || t.Fallar();
    // The lines' movements written together, in line order.
    QList<TMDCompras::TMovimientoRegistroEntrada> datos;
    // Points into Lineas, so the list must not grow or shrink until the numbers are written back.
    // It runs parallel to datos: entry k of both, and of numeros, is the same line.
    QList<TLineaEntrada*> conMovimiento;
    for (TLineaEntrada& l : Lineas) {
        if (l.Linea <= 0 || l.Linea >= kPrimeraLineaEco)
            return Falla(Error, QStringLiteral("¡ El valor debe estar entre 1 y 8999 !")) || t.Fallar();
        l.CodigoProveedor = c.CodigoProveedor;
        l.NumeroMovimiento = 0;
        if (l.CodigoArticulo.isEmpty() || EsEnlaceSinStock(l.CodigoArticulo))
            continue;
        TMDCompras::TMovimientoRegistroEntrada d = DatosMovimientoLinea(c, l);
        // Hands over the unit setting when the caller already knows it; an article missing from
        // the hash leaves that field at its default.
        const auto alternativa = UnidadAlternativa.constFind(l.CodigoArticulo);
        if (alternativa != UnidadAlternativa.constEnd())
            d.UnidadAlternativa = *alternativa;
        datos << d;
        conMovimiento << &l;
    }
    QVector<int> numeros;
    // An empty answer means success; any text is the reason and fails the whole set of lines.
    const QString sinMovimiento = m_compras->InsertarMovimientosLineasEntrada(datos, {}, numeros);
    if (!sinMovimiento.isEmpty())
        return Falla(Error, QStringLiteral("¡ Movimiento no registrado !") + QLatin1Char(' ') +
                                sinMovimiento) ||
               t.Fallar();
    QVariantList movimientos;
    for (int k = 0; k < conMovimiento.size(); ++k) {
        conMovimiento[k]->NumeroMovimiento = numeros[k];
        // Number 0 means that no movement was written for the line, so there is nothing to record
        // in LENTRMOV.
        if (numeros[k] != 0)
            movimientos << numeros[k];
    }
    TFilasLista filas;
    // Built only now, because ValoresLinea copies the movement number and an earlier copy would
    // store 0.
    for (const TLineaEntrada& l : Lineas)
        filas << ValoresLinea(l);
    QString fallo;
    if (!InsertarLista(Conexion(), QStringLiteral("LENTRADA"), ColumnasListaLinea(), filas, &fallo))
        return Falla(Error, fallo) || t.Fallar();
    // The movements recorded for their lines (each movement names its receipt and line).
    for (const QVariantList& trozo : TrozosLista(movimientos)) {
        const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("integer"));
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("INSERT INTO LENTRMOV (NumeroRegistro, Linea, NumeroMovimiento, TipoMovimiento) "
                           "SELECT NumeroDocumento, LineaDocumento, Numero, TipoMovimiento FROM MOVIMTO "
                           "WHERE Numero") +
                lista.Condicion,
            lista.Valores);
        if (!r.ok)
            return Falla(Error, r.error) || t.Fallar();
    }
    // Once for the whole receipt, where GrabarLinea does it after each line.
    if (!GenerarLineasImpuestoEcologico(c.NumeroRegistro, Error))
        return t.Fallar();
    if (!t.Confirmar())
        return Falla(Error, kTransaccionIncompleta);
    for (const TLineaEntrada& l : Lineas)
        InformesLineaGrabada(l, true);
    return true;
}

// The reverse of GrabarLinea, in one transaction: quality reports, movements and parts, the row,
// the order line's state, the ecological-tax lines and the entry. An invoiced line is refused, and
// quality may refuse as well.
bool TServicioRecepciones::EliminarLinea(int NumeroRegistro, int Linea, QString& Error)
{
    TTransaccion t(m_db);
    TCabeceraEntrada c;
    TLineaEntrada a;
    if (!LeerCabecera(NumeroRegistro, c) || !LeerLinea(NumeroRegistro, Linea, a))
        return Falla(Error, QStringLiteral("¡No ha sido posible eliminar la línea!")) || t.Fallar();
    if (!EliminarInformesLinea(NumeroRegistro, Linea, Error))
        return t.Fallar();
    if (!a.NumeroFactura.isEmpty())
        return Falla(Error, QStringLiteral("La línea de registro: %1/%2 no puede eliminarse por estar asociada a la "
                                           "factura N. %3")
                                .arg(NumeroRegistro)
                                .arg(Linea)
                                .arg(a.NumeroFactura)) ||
               t.Fallar();
    // Must come before the DELETE only in the sense of the transaction's order: the stored line a,
    // read above, is what identifies its movements and parts.
    if (!DeshacerLinea(c, a, c.Fecha.date(), Error))
        return t.Fallar();
    // Has to precede the order's recalculation, which sums LENTRADA: with 10 ordered, this line's
    // 4 and another's 6, the order line goes from Terminado back to Pendiente only once the row is
    // gone.
    const TSqlResult d = Conexion().Execute(QStringLiteral("DELETE FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = ?"),
                                            {NumeroRegistro, Linea});
    if (!d.ok)
        return Falla(Error, d.error) || t.Fallar();
    // Other receipts may still cover the order line: its state follows what they received.
    if (!RecalcularEstadoLineaPedido(a.NumeroPedido, a.LineaPedido))
        return Falla(Error, QStringLiteral("El estado de la línea de pedido asociada al registro: %1/%2 no ha sido "
                                           "actualizado.")
                                .arg(NumeroRegistro)
                                .arg(Linea)) ||
               t.Fallar();
    if (!GenerarLineasImpuestoEcologico(NumeroRegistro, Error) || !ModificarAsiento(NumeroRegistro, Error))
        return t.Fallar();
    return t.Confirmar() || Falla(Error, kTransaccionIncompleta);
}

// Deletes a receipt with all its lines in one transaction, so a failure at any line keeps the
// whole receipt. The lines are undone one by one, then their rows and the header are deleted
// together, and only then are the order lines and the accounting entry brought up to date.
bool TServicioRecepciones::EliminarEntrada(int NumeroRegistro, QString& Error)
{
    TTransaccion t(m_db);
    TCabeceraEntrada c;
    if (!LeerCabecera(NumeroRegistro, c))
        return Falla(Error, QStringLiteral("¡ Se ha producido un error eliminando el registro !")) || t.Fallar();
    // Looks for the word inside the situation text, so any situation that includes it blocks the
    // deletion.
    if (Situacion(NumeroRegistro).contains(QLatin1String("Facturado")))
        return Falla(Error, QStringLiteral("No se puede eliminar el registro: %1 por estar ya facturado.")
                                .arg(NumeroRegistro)) ||
               t.Fallar();
    // The order lines are remembered while the rows still exist and recalculated after they are
    // deleted. A pair of zeros, from a line without an order, passes straight through, and a
    // repeated pair just gives the same state again.
    QList<QPair<int, int>> pedidos;
    for (const TLineaEntrada& a : LeerLineas(NumeroRegistro, true)) {
        // Lines from 9000 up are undone like the rest but have no quality step.
        if ((a.Linea < kPrimeraLineaEco && !EliminarInformesLinea(NumeroRegistro, a.Linea, Error)) ||
            !DeshacerLinea(c, a, c.Fecha.date(), Error))
            return t.Fallar();
        pedidos << qMakePair(a.NumeroPedido, a.LineaPedido);
    }
    const TSqlResult dl = Conexion().Execute(QStringLiteral("DELETE FROM LENTRADA WHERE NumeroRegistro = ?"), {NumeroRegistro});
    const TSqlResult dc = Conexion().Execute(QStringLiteral("DELETE FROM ENTRADA WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (!dl.ok || !dc.ok)
        return Falla(Error, dl.ok ? dc.error : dl.error) || t.Fallar();
    // Runs after the DELETE so that the sums no longer include this receipt.
    for (const auto& [pedido, linea] : pedidos)
        if (!RecalcularEstadoLineaPedido(pedido, linea))
            return Falla(Error, QStringLiteral("¡ El estado del pedido no ha sido actualizado !")) || t.Fallar();
    // The deleted receipt's entry: removed, nothing rebuilt in its place.
    if (c.NumeroAsiento != 0 && m_compras->ContabilidadRecepciones &&
        !m_compras->ModificarAsientoRegistroEntrada(NumeroRegistro,
                                                    m_compras->ContabilidadRecepciones->GetEjercicio(c.Fecha),
                                                    c.NumeroAsiento))
        return Falla(Error, QStringLiteral("No ha sido posible modificar el asiento del registro de entrada: ") +
                                QString::number(NumeroRegistro)) ||
               t.Fallar();
    return t.Confirmar() || Falla(Error, kTransaccionIncompleta);
}

// Only asks and deletes nothing; without the quality module the answer is yes.
bool TServicioRecepciones::ConfirmarEliminarEntrada(int NumeroRegistro, int Linea)
{
    auto calidad = Calidad();
    return !calidad || calidad->ConfirmarEliminarEntrada(m_db, NumeroRegistro, Linea);
}

// Permission first, removal second: the && keeps the reports when quality refuses, and Error then
// holds what quality put there. Without the module there is nothing to remove.
bool TServicioRecepciones::EliminarInformesLinea(int NumeroRegistro, int Linea, QString& Error)
{
    auto calidad = Calidad();
    return !calidad || (calidad->PermiteEliminarLinea(m_db, NumeroRegistro, Linea, Error) &&
                        calidad->EliminarInformesLinea(m_db, NumeroRegistro, Linea, Error));
}

// Has no result, so nothing that happens here can turn a stored line into a failed one.
void TServicioRecepciones::InformesLineaGrabada(const TLineaEntrada& Linea, bool Nueva)
{
    if (auto calidad = Calidad())
        calidad->LineaGrabada(m_db, Linea, Nueva);
}

// Stores a header. A number that is 0 or not stored yet means a new receipt, inserted with version
// 1; otherwise the row is updated under a version check and CabeceraGrabada carries the change to
// lines, movements and entry. Cabecera comes back with the number and version given to it, even
// when a later step fails, so the caller should read it again before retrying.
bool TServicioRecepciones::GrabarCabecera(TCabeceraEntrada& Cabecera, QString& Error)
{
    if (!Cabecera.Fecha.isValid() || Cabecera.Fecha.date() < QDate(1990, 1, 1))
        return Falla(Error, QStringLiteral("¡La Fecha no es válida!"));
    if (Cabecera.CodigoProveedor == 0)
        return Falla(Error, QStringLiteral("¡Debe asignar el Código del Proveedor!"));
    TTransaccion t(m_db);
    TCabeceraEntrada anterior;
    const bool editada = Cabecera.NumeroRegistro != 0 && LeerCabecera(Cabecera.NumeroRegistro, anterior);
    const QString columnas = QLatin1String(kColumnasCabecera);
    if (!editada) {
        // 0 passes on purpose: it asks for the next number.
        if (Cabecera.NumeroRegistro < 0 || Cabecera.NumeroRegistro > kUltimoRegistro)
            return Falla(Error, QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !")) || t.Fallar();
        TNumeracion numeracion(Conexion());
        const bool propio = Cabecera.NumeroRegistro != 0;
        Cabecera.VersionRegistro = 1;
        // A number typed by the user is used on the first attempt only; if 500 turns out to be
        // taken, the next attempt asks for the next number of ENTRADA. The insert itself finds out
        // whether a number is free, so two workstations cannot both keep the same one.
        const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
            [&](int Intento) -> qint64 {
                if (propio && Intento == 0)
                    return Cabecera.NumeroRegistro;
                // Receipts number from 1, not from a series' base: the first one is 1.
                return numeracion.Siguiente(QStringLiteral("ENTRADA"), QStringLiteral("NumeroRegistro"),
                                            TSeriesRange{1, kUltimoRegistro}, QString(), {}, 1);
            },
            [&](qint64 Numero) {
                // Set before the values are gathered, because ValoresCabecera reads it, and it
                // leaves the caller with the number finally stored.
                Cabecera.NumeroRegistro = int(Numero);
                return Conexion().Execute(QStringLiteral("INSERT INTO ENTRADA (") + columnas +
                                              QStringLiteral(") VALUES (") +
                                              Marcadores(NumeroColumnas(kColumnasCabecera)) + QLatin1Char(')'),
                                          ValoresCabecera(Cabecera));
            },
            10);
        if (!r.Ok())
            return Falla(Error, r.SinNumero ? QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !")
                                            : r.Motivo()) ||
                   t.Fallar();
        // A new receipt has no lines yet, so there are no movements or entry to bring up to date.
        return t.Confirmar() || Falla(Error, kTransaccionIncompleta);
    }
    // Two users open version 3; the first to store makes it 4, and the second, still holding 3, is
    // refused here.
    if (anterior.VersionRegistro != Cabecera.VersionRegistro)
        return Falla(Error, QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado "
                                           "por otro usuario.")) ||
               t.Fallar();
    if (Situacion(Cabecera.NumeroRegistro).contains(QLatin1String("Facturado")))
        return Falla(Error, QStringLiteral("¡El registro ya ha sido facturado!")) || t.Fallar();
    // Taken from the stored row, so that a header held in a window for a while does not overwrite
    // the entry number with an old one.
    Cabecera.NumeroAsiento = anterior.NumeroAsiento;
    Cabecera.VersionRegistro = anterior.VersionRegistro + 1;
    // The version is tested again in the WHERE, which covers a change made between the read above
    // and this UPDATE. mid(1) drops NumeroRegistro, matching the column skipped in SET.
    const TSqlResult u = Conexion().Execute(
        QStringLiteral("UPDATE ENTRADA SET ") + Asignaciones(kColumnasCabecera, 1) +
            QStringLiteral(" WHERE NumeroRegistro = ? AND VersionRegistro = ?"),
        ValoresCabecera(Cabecera).mid(1) + QVariantList{Cabecera.NumeroRegistro, anterior.VersionRegistro});
    if (!u.ok)
        return Falla(Error, u.error) || t.Fallar();
    // The statement ran but found no row with the old version: somebody else stored or deleted the
    // receipt meanwhile.
    if (u.rowsAffected == 0)
        return Falla(Error, QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado "
                                           "por otro usuario.")) ||
               t.Fallar();
    // Inside the same transaction, so if a line cannot follow the new header, the header is not
    // changed either.
    if (!CabeceraGrabada(anterior, Error))
        return t.Fallar();
    return t.Confirmar() || Falla(Error, kTransaccionIncompleta);
}

// Carries a header already updated to everything that copied from it. Anterior is the header
// before the change; the current one is read again from the table. A new date, time or supplier
// stores every entered line again; a new rate alone only reprices the movements; and in every case
// the entry is adjusted at the end.
bool TServicioRecepciones::CabeceraGrabada(const TCabeceraEntrada& Anterior, QString& Error)
{
    TTransaccion t(m_db);
    TCabeceraEntrada actual;
    if (!LeerCabecera(Anterior.NumeroRegistro, actual))
        return Falla(Error, QStringLiteral("¡No existe el registro de entrada!")) || t.Fallar();
    // A change of rate is not tested here because storing the lines again uses the new header,
    // rate included.
    const bool restaurar = actual.Fecha != Anterior.Fecha || actual.Hora != Anterior.Hora ||
                           actual.CodigoProveedor != Anterior.CodigoProveedor;
    if (restaurar) {
        // Every entered line again, so that movements and parts carry the new date, time and
        // supplier; the parts of the previous storing are known by the previous date.
        m_fechaAnterior = Anterior.Fecha.date();
        bool ok = true;
        // Each line is a copy, since GrabarLinea changes the line it is given. The lines from 9000
        // up are not walked: GrabarLinea generates them again itself. "SinAsiento" saves adjusting
        // the entry for each line, as it is done once below.
        for (TLineaEntrada l : LeerLineas(actual.NumeroRegistro)) {
            ok = GrabarLinea(l, Error, QStringLiteral("SinAsiento")) && ok;
            if (!ok)
                break;
        }
        // Cleared on success and on failure alike; left set, the next line stored would look for
        // its parts under the wrong date.
        m_fechaAnterior = {};
        if (!ok)
            return t.Fallar();
    } else if (actual.Cambio != Anterior.Cambio && !ActualizarPreciosMovimientos(Anterior, actual, Error)) {
        return t.Fallar();
    }
    if (!ModificarAsiento(actual.NumeroRegistro, Error))
        return t.Fallar();
    return t.Confirmar() || Falla(Error, kTransaccionIncompleta);
}

// Reprices the lines' movements for a new exchange rate without undoing and writing them again.
// Their quantities are kept; date, time, supplier and warehouse are passed on as the header and
// line have them.
bool TServicioRecepciones::ActualizarPreciosMovimientos(const TCabeceraEntrada& Anterior,
                                                       const TCabeceraEntrada& Actual, QString& Error)
{
    if (!ModuloDatos)
        return Falla(Error, QStringLiteral("¡ Movimiento no registrado !"));
    // A previous rate of 0 counts as 1, because it is the divisor below.
    const double r0 = Anterior.Cambio == 0 ? 1 : Anterior.Cambio;
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    // Applies the new rate and divides the old one out. The conversion runs unrounded and only the
    // final result is rounded to the base currency's decimals; rounding before the division would
    // magnify the error.
    const auto convertir = [&](double v) {
        return TImporte::DeDouble(ModuloDatos->ValorAlCambio(v, Actual.Cambio, QStringLiteral("SinRedondeo")) / r0)
            .Redondeado(decimales);
    };
    for (const TLineaEntrada& l : LeerLineas(Actual.NumeroRegistro)) {
        // Service lines and lines that moved no stock have nothing to reprice.
        if (l.NumeroMovimiento == 0)
            continue;
        const TSqlResult m = Conexion().Execute(
            QStringLiteral("SELECT TipoMovimiento, Cantidad, Precio, Importe FROM MOVIMTO WHERE Numero = ?"),
            {l.NumeroMovimiento});
        if (!m.ok || m.rows.isEmpty())
            continue;
        double p = NumeroValor(m.rows[0][2]), a = NumeroValor(m.rows[0][3]);
        // A movement with neither price nor amount gives nothing to convert, so the line's own
        // values are used as the starting point.
        if (p == 0 && a == 0) {
            p = l.Precio.ADouble();
            a = l.Importe.ADouble();
        }
        int nuevo = 0;
        QString motivo;
        if (!m_almacen->ModificarMovimiento(l.NumeroMovimiento, l.CodigoArticulo, Actual.Fecha, Actual.Hora,
                                            Texto(m.rows[0][0]), Actual.CodigoProveedor, l.CodigoAlmacenEntrada,
                                            NumeroValor(m.rows[0][1]), convertir(p), convertir(a), l.NumeroRegistro,
                                            l.Linea, l.NumeroLote, l.FechaCaducidad, l.Version, {}, l.Ubicacion, nuevo,
                                            motivo))
            return Falla(Error, QStringLiteral("¡ Movimiento no registrado !") + QLatin1Char(' ') + motivo);
        // The warehouse module may answer with another number for the changed movement. The line
        // and LENTRMOV must both follow it, or a later undo would look for a movement under its
        // old number.
        if (nuevo != 0 && nuevo != l.NumeroMovimiento) {
            const TSqlResult u1 = Conexion().Execute(
                QStringLiteral("UPDATE LENTRADA SET NumeroMovimiento = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                {nuevo, l.NumeroRegistro, l.Linea});
            const TSqlResult u2 = Conexion().Execute(
                QStringLiteral("UPDATE LENTRMOV SET NumeroMovimiento = ? WHERE NumeroMovimiento = ?"),
                {nuevo, l.NumeroMovimiento});
            if (!u1.ok || !u2.ok)
                return Falla(Error, u1.ok ? u2.error : u1.error);
        }
    }
    return true;
}
