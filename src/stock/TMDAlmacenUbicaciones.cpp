// Locations inside the warehouses: the location a document's movement takes (entry or exit of
// the warehouse, of the process centre, of the order's warehouse) and where an article's stock
// lies.
#include "platform/base/Reloj.h"
#include "stock/TMDAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "stock/TiposMovimiento.h"

#include <QHash>
#include <algorithm>

namespace
{

// The four dimensions of a place, in the order of the answer's loops.
struct TLugar
{
    QString ubicacion, almacen, version, lote;
    QString Clave() const { return ubicacion + QChar(1) + almacen + QChar(1) + version + QChar(1) + lote; }
};

bool MenorSinMayusculas(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}
} // namespace

QString TMDAlmacen::UbicacionConsulta(const QString& Sql, const QVariant& Clave)
{
    const TSqlResult r = Ejecutar(Sql, {Clave});
    if (!r.ok) {
        MensajeAviso(r.error);
        return {};
    }
    return r.rows.isEmpty() || r.rows[0][0].isNull() ? QString() : r.rows[0][0].toString().trimmed();
}

QString TMDAlmacen::UbicacionAlmacen(const QString& Columna, const QString& CodigoAlmacen)
{
    return UbicacionConsulta(QStringLiteral("SELECT %1 FROM NALMACEN WHERE Codigo = ?").arg(Columna),
                             CodigoAlmacen);
}

// The process centre's own location, else the production warehouse's (per warehouse) or the
// parameters' default; the centre is looked at only when locations are controlled.
QString TMDAlmacen::UbicacionProceso(const QString& Columna, const QString& ParametroDefecto,
                                     const QString& CodigoProceso)
{
    QString ubicacion;
    if (EsSI(m_parametros.ControlUbicaciones))
        ubicacion = UbicacionConsulta(QStringLiteral("SELECT %1 FROM PROCESO WHERE Codigo = ?").arg(Columna),
                                      CodigoProceso);
    if (!ubicacion.isEmpty())
        return ubicacion;
    return EsSI(m_parametros.ControlAlmacenes) ? UbicacionAlmacen(Columna, m_parametros.AlmacenProduccion)
                                               : ParametroDefecto;
}

QString TMDAlmacen::UbicacionEntradaAlmacen(const QString& CodigoAlmacen)
{
    if (!EsSI(m_parametros.ControlUbicaciones))
        return {};
    return EsSI(m_parametros.ControlAlmacenes)
               ? UbicacionAlmacen(QStringLiteral("UbicacionEntrada"), CodigoAlmacen)
               : m_parametros.UbicacionEntrada;
}

QString TMDAlmacen::UbicacionSalidaAlmacen(const QString& CodigoAlmacen)
{
    if (!EsSI(m_parametros.ControlUbicaciones))
        return {};
    return EsSI(m_parametros.ControlAlmacenes)
               ? UbicacionAlmacen(QStringLiteral("UbicacionSalida"), CodigoAlmacen)
               : m_parametros.UbicacionSalida;
}

QString TMDAlmacen::UbicacionEntradaProceso(const QString& CodigoProceso)
{
    return UbicacionProceso(QStringLiteral("UbicacionEntrada"), m_parametros.UbicacionEntrada, CodigoProceso);
}

QString TMDAlmacen::UbicacionSalidaProceso(const QString& CodigoProceso)
{
    return UbicacionProceso(QStringLiteral("UbicacionSalida"), m_parametros.UbicacionSalida, CodigoProceso);
}

QString TMDAlmacen::UbicacionSalidaOF(int NumeroOrden)
{
    if (!EsSI(m_parametros.ControlUbicaciones))
        return {};
    if (!EsSI(m_parametros.ControlAlmacenes))
        return m_parametros.UbicacionSalida;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT CodigoAlmacen FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (!r.ok) {
        MensajeAviso(r.error);
        return {};
    }
    QString almacen = r.rows.isEmpty() ? QString() : r.rows[0][0].toString().trimmed();
    if (almacen.isEmpty())
        almacen = m_parametros.AlmacenProduccion;
    return UbicacionAlmacen(QStringLiteral("UbicacionSalida"), almacen);
}

QString TMDAlmacen::UbicacionSalidaOT(int NumeroOrden)
{
    Q_UNUSED(NumeroOrden);
    if (!EsSI(m_parametros.ControlUbicaciones))
        return {};
    return EsSI(m_parametros.ControlAlmacenes)
               ? UbicacionAlmacen(QStringLiteral("UbicacionSalida"), m_parametros.AlmacenFabricacion)
               : m_parametros.UbicacionSalida;
}

QString TMDAlmacen::UbicacionEntrada(const QString& CodigoAlmacen)
{
    return UbicacionAlmacen(QStringLiteral("UbicacionEntrada"), CodigoAlmacen);
}

QString TMDAlmacen::UbicacionSalida(int NumeroOrden)
{
    Q_UNUSED(NumeroOrden);
    return {};
}

QString TMDAlmacen::CalculaUbicacionesArticulo(const QString& CodigoArticulo, const QString& Parametros)
{
    // The period of the movements that name the places; before 1900 is 1900, none is no bound.
    QVariantList fechas;
    QString periodo;
    for (const char* nombre : {"DesdeFecha", "HastaFecha"}) {
        const QString texto = ValorClaveDefecto(QLatin1String(nombre), Parametros,
                                                nombre[0] == 'H' ? QStringLiteral("31/12/9940") : QString())
                                  .trimmed();
        if (texto.isEmpty())
            continue;
        QDateTime f;
        if (!rutinas::LeerFechaHora(texto, f)) {
            MensajeAviso(QStringLiteral("'%1' no es una fecha válida").arg(texto));
            return {};
        }
        periodo += nombre[0] == 'H' ? QStringLiteral(" AND Fecha <= ?") : QStringLiteral(" AND Fecha >= ?");
        fechas << InicioDia(std::max(f.date(), QDate(1900, 1, 1)));
    }
    auto distintos = [&](const QString& columna, bool controlado) {
        QStringList valores;
        if (controlado) {
            const TSqlResult r = Ejecutar(QStringLiteral("SELECT DISTINCT %1 FROM MOVIMTO WHERE CodigoArticulo = ?"
                                                         " AND %1 <> '' AND %1 IS NOT NULL")
                                                  .arg(columna) + periodo,
                                          QVariantList{CodigoArticulo} + fechas);
            for (const QVector<QVariant>& f : r.rows)
                valores << f[0].toString();
        }
        std::sort(valores.begin(), valores.end(), MenorSinMayusculas);
        return valores;
    };
    const TParametrosAlmacen& p = m_parametros;
    const QStringList ubicaciones = distintos(QStringLiteral("Ubicacion"), true);
    if (ubicaciones.isEmpty())
        return {};
    const QStringList almacenes = distintos(QStringLiteral("CodigoAlmacen"), EsSI(p.ControlAlmacenes));
    const QStringList versiones = distintos(QStringLiteral("Version"), EsSI(p.ControlVersion));
    const QStringList lotes = distintos(QStringLiteral("NumeroLote"), EsSI(p.ControlNumeroLote));

    // The balances of every place in one reading of the article's movements since its last
    // inventory; a dimension without values found is not told apart.
    QVariantList v{CodigoArticulo};
    QString sql = QStringLiteral("SELECT Ubicacion, CodigoAlmacen, Version, NumeroLote, TipoMovimiento, Fecha,"
                                 " Cantidad FROM MOVIMTO WHERE CodigoArticulo = ?");
    const QDate inventario = FechaUltimoInventario(CodigoArticulo, Reloj::Hoy());
    if (inventario.isValid()) {
        sql += QStringLiteral(" AND Fecha >= ?");
        v << InicioDia(inventario);
    }
    const TSqlResult r = Ejecutar(sql + QStringLiteral(" ORDER BY Fecha, Hora, Numero"), v);
    struct TSaldo
    {
        double suma = 0;
        bool bloqueNuevo = true;
        QDate fechaBloque;
    };
    QHash<QString, TSaldo> saldos;
    auto texto = [](const QVariant& x) { return x.isNull() ? QString() : x.toString(); };
    for (const QVector<QVariant>& f : r.rows) {
        const TLugar lugar{texto(f[0]), almacenes.isEmpty() ? QString() : texto(f[1]),
                           versiones.isEmpty() ? QString() : texto(f[2]),
                           lotes.isEmpty() ? QString() : texto(f[3])};
        TSaldo& s = saldos[lugar.Clave()];
        const QString tipo = f[4].toString();
        const QDate fecha = f[5].toDateTime().date();
        const double cantidad = f[6].toDouble();
        if (tipo == QLatin1String("I")) {
            s.suma = s.bloqueNuevo || fecha != s.fechaBloque ? cantidad : s.suma + cantidad;
            s.fechaBloque = fecha;
            s.bloqueNuevo = false;
            continue;
        }
        s.bloqueNuevo = true;
        if (EsTipoEntrada(tipo) && !EsTipoEntradaDefectuosas(tipo))
            s.suma += cantidad;
        else if (EsTipoSalida(tipo))
            s.suma -= cantidad;
    }
    const QStringList todos{QString()};
    QString resultado;
    for (const QString& u : ubicaciones)
        for (const QString& a : almacenes.isEmpty() ? todos : almacenes)
            for (const QString& ve : versiones.isEmpty() ? todos : versiones)
                for (const QString& l : lotes.isEmpty() ? todos : lotes) {
                    const double stock = saldos.value(TLugar{u, a, ve, l}.Clave()).suma;
                    if (stock != 0 && !ElLoteEstaACero(stock))
                        resultado += u + '|' + a + '|' + l + '|' + ve + '|' + FieldText::FloatToStr(stock) + '|' + kCRLF;
                }
    return resultado;
}
