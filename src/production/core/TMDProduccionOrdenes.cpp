// The manufacturing order as a document: its number, its launched quantity, its warehouse and
// the serial numbers of the pieces it makes.
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

qint64 TMDProduccion::SiguienteNumeroOF()
{
    return TNumeracion(Conexion()).Siguiente(QStringLiteral("ORDEN"), QStringLiteral("Numero"));
}

qint64 TMDProduccion::NuevoNumeroOF(qint64 CodigoSerie)
{
    if (TextoValorRecortado(Parametro(QStringLiteral("Series"))) != QLatin1String("SI"))
        return SiguienteNumeroOF();
    TNumeracion numeracion(Conexion());
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie);
    if (!serie)
        return -1;
    return numeracion.Siguiente(QStringLiteral("ORDEN"), QStringLiteral("Numero"), serie->Rango());
}

bool TMDProduccion::ModificarCantidadLanzada(int NumeroOrden, double Cantidad)
{
    try {
        // The order and its operations change together or not at all.
        TTransaccion transaccion(m_db);
        TSqlConnection& c = Conexion();
        const TSqlResult r = c.Execute(QStringLiteral("SELECT Cantidad FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
        if (!r.ok)
            return transaccion.Fallar();
        const double actual = r.rows.isEmpty() ? 0 : NumeroValor(r.rows[0][0]);
        if (!(Cantidad > 0) || !(actual > 0))
            return false;
        if (!c.Execute(QStringLiteral("UPDATE ORDEN SET Cantidad = ? WHERE Numero = ?"), {Cantidad, NumeroOrden}).ok)
            return transaccion.Fallar();
        // Component quantities are per unit of the consuming article: they stay.
        if (!c.Execute(QStringLiteral("UPDATE OORDEN SET Cantidad = (Cantidad * ?) / ? WHERE NumeroOrden = ?"),
                       {Cantidad, actual, NumeroOrden})
                 .ok)
            return transaccion.Fallar();
        return transaccion.Confirmar();
    } catch (const std::exception&) {
        return false;
    }
}

QString TMDProduccion::CodigoAlmacenOF(int NumeroOrden)
{
    TMDAlmacen* almacen = AlmacenActivo();
    if (!almacen || !EsSI(almacen->Parametros().ControlAlmacenes))
        return {};
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT CodigoAlmacen FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    const QString propio = r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0][0]) : QString();
    return propio.isEmpty() ? almacen->Parametros().AlmacenProduccion : propio;
}

namespace
{

// The last serial number a lot gives as written: the part after its first "-", or the whole
// lot when that part is empty.
QString UltimoNumeroSerieLote(const QString& Lote)
{
    const QString ultimo = ExtraerElemento(1, Lote, QStringLiteral("-")).trimmed();
    return ultimo.isEmpty() ? ExtraerElemento(0, Lote, QStringLiteral("-")).trimmed() : ultimo;
}

} // namespace

QString TMDProduccion::SiguienteRangoNumerosSeriePorOF(const QString& CodigoArticulo, double Cantidad)
{
    // A quantity below one piece has no serial number (the range would run backwards).
    const double piezas = std::trunc(Cantidad);
    if (!(piezas >= 1) || piezas > 1e15)
        return {};
    // The article's orders, newest first, until one whose lot names a last number.
    QString escrito;
    Conexion().ForEachRow(QStringLiteral("SELECT NumeroLote FROM ORDEN WHERE CodigoArticulo = ? AND NumeroLote <> '' "
                                         "AND NumeroLote <> 'Auto' ORDER BY Numero DESC"),
                          {CodigoArticulo}, [&](const TSqlRow& fila) {
                              escrito = UltimoNumeroSerieLote(fila.Text(0));
                              return escrito.isEmpty();
                          });
    bool entero = false;
    qint64 anterior = escrito.toLongLong(&entero);
    if (!entero || anterior < 0)
        anterior = 0;
    const int ancho = anterior == 0 ? 8 : int(escrito.size());
    const qint64 primero = anterior + 1, ultimo = anterior + qint64(piezas);
    const QChar cero(u'0');
    return QStringLiteral("%1-%2").arg(primero, ancho, 10, cero).arg(ultimo, ancho, 10, cero);
}
