// Material consumption of a posted work part: the operation's components are taken out of
// stock (lots reserved for the order first, then lots in stock, then a lot the user types),
// waste comes back in, and hand-entered components go through the proposal dialog. Each
// material gets a movement and a material part; the part lists the movements it wrote.
#include "production/core/PosteoPartes.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>

namespace
{

// How many line numbers a material part tries while other workstations hold them.
constexpr int kIntentosLineaMaterial = 20;

const QString kDesperdicioMaterial = QStringLiteral("Desperdicio");
const QString kClaveParteMaterial =
    QStringLiteral(" WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?");

// The proposal dialog's definition text.
QString DefinicionMaterialPropuesto(bool Versiones, bool Lotes)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Titulo=Material Utilizado Propuesto") + crlf + QStringLiteral("Formato=0,0,700,0;") +
           crlf + QStringLiteral("NumeroCampos=") + QStringLiteral("8") + crlf + QStringLiteral("Opciones=") + crlf +
           QStringLiteral("DefinicionCampos=CodigoArticulo,ftString,30,,,,ARTICULO;Descripcion,ftString,40;"
                          "Tipo,ftString,15;Cantidad,ftFloat,0;Precio,ftFloat,0;") +
           (Versiones ? QStringLiteral("Version,ftString,15;") : QStringLiteral("Version,ftString,-1;")) +
           (Lotes ? QStringLiteral("NumeroLote,ftString,20;") + QStringLiteral("FechaCaducidad,ftDateTime,0;")
                  : QStringLiteral("NumeroLote,ftString,-1;") + QStringLiteral("FechaCaducidad,ftDateTime,-1;")) +
           crlf;
}

} // namespace

QString TMDProduccion::TextoListaMateriales(const QList<TLineaMaterial>& Lineas)
{
    QString texto;
    for (const TLineaMaterial& l : Lineas) {
        const QStringList campos{l.CodigoArticulo,
                                 l.Descripcion,
                                 l.Tipo,
                                 ValorATexto(l.Cantidad),
                                 ValorATexto(l.Precio),
                                 l.Version,
                                 l.NumeroLote,
                                 l.FechaCaducidad.isValid() ? ValorATexto(l.FechaCaducidad) : QString()};
        for (const QString& c : campos)
            texto += c + QLatin1Char('|');
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

QList<TLineaMaterial> TMDProduccion::LeerListaMateriales(const QString& Texto)
{
    QList<TLineaMaterial> lineas;
    for (const QString& linea : QString(Texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        if (linea.trimmed().isEmpty())
            continue;
        const QStringList c = linea.split(QLatin1Char('|'));
        TLineaMaterial l;
        l.CodigoArticulo = c.value(0).trimmed();
        l.Descripcion = c.value(1);
        l.Tipo = c.value(2).trimmed();
        l.Cantidad = TextoANumero(c.value(3).trimmed());
        l.Precio = TextoANumero(c.value(4).trimmed());
        l.Version = c.value(5).trimmed();
        l.NumeroLote = c.value(6).trimmed();
        l.FechaCaducidad = c.value(7).trimmed().isEmpty() ? QDate() : TextoAFechaHora(c.value(7).trimmed()).date();
        lineas << l;
    }
    return lineas;
}

void TMDProduccion::QuitarMaterialesListados(TParteLeida& p)
{
    // A part posted again first takes back the materials it consumed, so that the list names
    // only live movements.
    const QList<int> listados = MovimientosListados(p.NumeroMovimientoSalida);
    if (listados.isEmpty())
        return;
    for (int numero : MovimientosPropios(p, listados, {QStringLiteral("SOF"), QStringLiteral("EDE")})) {
        Escribir(QStringLiteral("DELETE FROM PARTMAT WHERE NumeroMovimiento = ? AND NumeroOrden = ?"),
                 {numero, p.NumeroOrden},
                 QStringLiteral("¡Error eliminando el movimiento de salida de materiales!. Motivo: "));
        if (!AlmacenActivo()->EliminarMovimiento(numero))
            Abortar(QStringLiteral("¡Error eliminando el movimiento de salida de materiales!"));
    }
    p.NumeroMovimientoSalida.clear();
    Escribir(QStringLiteral("UPDATE PARTE SET NumeroMovimientoSalida = NULL") + kClaveParteMaterial,
             p.Clave.Valores(), QStringLiteral("¡Error eliminando el movimiento de salida de materiales!. Motivo: "));
}

void TMDProduccion::ConsumirMateriales(TEstadoPosteo& Estado, TParteLeida& p)
{
    // The operation's components, both passes at once: those consumed as they stand, then those
    // entered by hand.
    const TOperacionParte& o = *p.Operacion;
    const QString pedido = Estado.MantenerStockEntradasComp
                               ? QStringLiteral("0")
                               : QStringLiteral("(SELECT L.NumeroPedido FROM LPEDIDOC L WHERE L.CodigoArticulo = "
                                                "C.CodigoComponente AND L.Destino = ? ORDER BY L.NumeroPedido, L.Linea "
                                                "LIMIT 1)");
    QVariantList valores;
    if (!Estado.MantenerStockEntradasComp)
        valores << QStringLiteral("OF:%1/%2").arg(o.NumeroOrden).arg(o.NumeroSecuencia);
    valores << o.NumeroOrden << o.CodigoComponente << o.NumeroOperacion;
    const TSqlResult componentes = Conexion().Execute(
        QStringLiteral("SELECT C.CodigoComponente, C.Descripcion, C.Cantidad, C.Tipo, C.Precio, ") + pedido +
            QStringLiteral(", CASE WHEN C.DescuentoManual = 'SI' THEN 1 ELSE 0 END FROM CORDEN C WHERE C.NumeroOrden "
                           "= ? AND C.CodigoArticulo = ? AND C.NumeroOperacion = ? ORDER BY C.NumeroSecuencia"),
        valores);
    if (!componentes.ok)
        Abortar(QStringLiteral("¡Error leyendo los componentes de la operación!. Motivo: ") + componentes.error);
    RegistrarMaterialesParte(Estado, p, ProponerMateriales(Estado, p, componentes, false));
    QList<TLineaMaterial> manuales = ProponerMateriales(Estado, p, componentes, true);
    if (Estado.SinDtoMateriales || manuales.isEmpty())
        return;
    const QString definicion = DefinicionMaterialPropuesto(Estado.Versiones, Estado.Lotes);
    const QString propuesta = TextoListaMateriales(manuales);
    // Without a dialog (a program run without windows) the proposal stands as made.
    if (EditorMateriales)
        manuales = LeerListaMateriales(EditorMateriales(definicion, propuesta));
    else if (ModuloDatos && ModuloDatos->MantenimientoLista)
        manuales = LeerListaMateriales(ModuloDatos->MantenimientoLista(definicion, propuesta));
    RegistrarMaterialesParte(Estado, p, manuales);
}

QList<TLineaMaterial> TMDProduccion::ProponerMateriales(TEstadoPosteo& Estado, const TParteLeida& p,
                                                       const TSqlResult& Componentes, bool Manuales)
{
    const TOperacionParte& o = *p.Operacion;
    TSqlConnection& c = Conexion();
    QStringList reservados;
    for (const QString& l : QString(o.NumerosLoteReservados).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            reservados << l.trimmed();
    const double piezas = p.CantidadTerminada + p.CantidadDefectuosas;
    QList<TLineaMaterial> lineas;
    for (const auto& f : Componentes.rows) {
        if ((NumeroValor(f[6]) != 0) != Manuales)
            continue;
        if (NumeroValor(f[5]) != 0)
            continue; // bought for this operation: it never entered stock
        TLineaMaterial base;
        base.CodigoArticulo = TextoValor(f[0]);
        base.Descripcion = TextoValor(f[1]);
        base.Tipo = TextoValorRecortado(f[3]);
        base.Precio = NumeroValor(f[4]);
        if (Manuales && Estado.Versiones)
            base.Version = VersionComponenteOF(o.NumeroOrden, base.CodigoArticulo);
        double necesita = piezas * NumeroValor(f[2]);
        if (Manuales && NumeroValor(f[2]) == 0) {
            QString respuesta = QStringLiteral("0");
            MensajePeticion(QStringLiteral("Introduzca la cantidad para el componente ") + base.CodigoArticulo +
                                QStringLiteral(" de la OF/Secuencia ") + QString::number(o.NumeroOrden) +
                                QStringLiteral("/") + QString::number(o.NumeroSecuencia) + QStringLiteral(":"),
                            respuesta);
            necesita = TextoANumero(respuesta) * piezas;
        }
        auto linea = [&](double cantidad, const QString& lote, const QDate& caducidad) {
            TLineaMaterial l = base;
            l.Cantidad = cantidad;
            l.NumeroLote = lote;
            l.FechaCaducidad = caducidad;
            lineas << l;
            necesita -= cantidad;
        };
        const bool desperdicio = base.Tipo == kDesperdicioMaterial;
        if (Estado.Lotes && (Manuales || !desperdicio)) {
            for (const QString& reservado : reservados) {
                if (necesita <= 0)
                    break;
                if (ExtraerElemento(0, reservado, QStringLiteral(";")) != base.CodigoArticulo)
                    continue;
                const QString lote = ExtraerElemento(1, reservado, QStringLiteral(";"));
                const double stock = AlmacenActivo()->StockLote(base.CodigoArticulo, lote);
                if (stock > 0)
                    linea(std::min(stock, necesita), lote, AlmacenActivo()->FechaCaducidadLote(base.CodigoArticulo, lote));
            }
            if (necesita > 0) {
                const TSqlResult lotes = c.Execute(TMDAlmacen::SentenciaSQLMovLote(Estado.Almacen),
                                                   TMDAlmacen::ParametrosMovLote(base.CodigoArticulo, Estado.Almacen));
                if (!lotes.ok)
                    Abortar(Manuales ? QStringLiteral("Error con los movimientos de los lotes mas antiguos")
                                     : QStringLiteral("Error filtrando los movimientos de lotes mas antiguos"));
                for (const auto& m : lotes.rows) {
                    if (necesita <= 0)
                        break;
                    const double stock = NumeroValor(m[5]);
                    const QString lote = TextoValor(m[2]);
                    if (stock > 0 && !reservados.contains(base.CodigoArticulo + QStringLiteral(";") + lote))
                        linea(std::min(stock, necesita), lote, SqlDateTimeArgument(m[8]).date());
                }
            }
        }
        if (necesita == 0)
            continue;
        QString lote;
        if (!Manuales && Estado.Lotes && !desperdicio)
            MensajePeticion(QStringLiteral("¡El movimiento de salida del componente ") + base.CodigoArticulo +
                                QStringLiteral(" no lleva número de lote!. ") +
                                QStringLiteral("Introduzca ahora el Número de Lote si lo desea: "),
                            lote);
        linea(necesita, lote.trimmed(), {});
    }
    return lineas;
}

void TMDProduccion::RegistrarMaterialesParte(TEstadoPosteo& Estado, TParteLeida& p,
                                             const QList<TLineaMaterial>& Lineas)
{
    if (Lineas.isEmpty())
        return;
    const TOperacionParte& o = *p.Operacion;
    TSqlConnection& c = Conexion();
    const QString ubicacion = AlmacenActivo()->UbicacionEntradaProceso(o.CodigoProceso);
    auto ultimaLinea = [&] {
        return qint64(NumeroValor(c.Execute(QStringLiteral("SELECT MAX(Linea) FROM PARTMAT WHERE NumeroOrden = ? AND "
                                                           "CodigoComponente = ?"),
                                            {o.NumeroOrden, o.CodigoComponente})
                                      .rows.value(0)
                                      .value(0)));
    };
    qint64 siguiente = ultimaLinea() + 1;
    QString listado = p.NumeroMovimientoSalida;
    for (const TLineaMaterial& l : Lineas) {
        QString version = Estado.Versiones ? l.Version : QString();
        if (Estado.Versiones && version.isEmpty())
            version = VersionComponenteOF(o.NumeroOrden, l.CodigoArticulo);
        const QString lote = Estado.Lotes ? l.NumeroLote : QString();
        const QString tipo = l.Tipo == kDesperdicioMaterial ? QStringLiteral("EDE") : QStringLiteral("SOF");
        int numero = 0;
        if (!l.CodigoArticulo.isEmpty()) {
            AlmacenActivo()->ComprobacionAlertaStockArticulo(l.CodigoArticulo, Estado.Almacen, version, lote,
                                                             ubicacion, l.Cantidad);
            QString error;
            if (!AlmacenActivo()->InsertarMovimiento(l.CodigoArticulo, p.Clave.Fecha, p.Clave.Hora, tipo, 0,
                                                     Estado.Almacen, l.Cantidad, TImporte(), TImporte(), o.NumeroOrden,
                                                     o.NumeroSecuencia, lote, {}, version, {}, ubicacion, {}, numero,
                                                     error))
                Abortar(QStringLiteral("¡Error insertando movimiento!. Motivo: ") + error);
        }
        const bool conArticulo = !l.CodigoArticulo.isEmpty();
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) {
                if (intento > 0)
                    siguiente = ultimaLinea() + 1;
                return siguiente;
            },
            [&](qint64 linea) {
                return c.Execute(
                    QStringLiteral("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, NumeroOperacion, "
                                   "CodigoMaterial, NumeroLote, Version, Cantidad, Fecha, NumeroMovimiento, "
                                   "Descripcion, Precio, Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ") +
                        (conArticulo ? QStringLiteral("(SELECT A.Descripcion FROM ARTICULO A WHERE A.Codigo = ?), "
                                                      "NULL, NULL)")
                                     : QStringLiteral("?, ?, ?)")),
                    QVariantList{o.NumeroOrden, o.CodigoComponente, linea, o.NumeroOperacion, l.CodigoArticulo, lote,
                                 version, l.Cantidad, p.Clave.Fecha, numero} +
                        (conArticulo ? QVariantList{l.CodigoArticulo}
                                     : QVariantList{l.Descripcion, l.Precio, l.Precio * l.Cantidad}));
            },
            kIntentosLineaMaterial);
        if (!r.Ok())
            Abortar(QStringLiteral("¡Parte de materiales no registrado!. Motivo: ") + r.Motivo());
        siguiente = r.Numero + 1;
        listado += QString::number(numero) + QStringLiteral("\r\n");
    }
    p.NumeroMovimientoSalida = listado;
    Escribir(QStringLiteral("UPDATE PARTE SET NumeroMovimientoSalida = ?") + kClaveParteMaterial,
             QVariantList{listado} + p.Clave.Valores(), QStringLiteral("¡Error insertando movimiento!. Motivo: "));
}
