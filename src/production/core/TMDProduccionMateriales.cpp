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
#include "platform/db/SqlTypedRows.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace
{

// How many line numbers a material part tries while other workstations hold them.
constexpr int kIntentosLineaMaterial = 20;
// Material parts written by one insert.
constexpr int kPartesMaterialPorInsercion = 200;

const QString kDesperdicioMaterial = QStringLiteral("Desperdicio");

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

// The materials' movements written together; with a stock alert and an article twice in the
// list one by one, since an alert reads the article's stock before its movement and the second
// must see the first. Empty, or why they were not written. Comportamientos: the articles'
// behaviour as read with the components.
QString InsertarMovimientosMateriales(TMDAlmacen& Almacen, QList<TMDAlmacen::TMovimientoLista>& Movimientos,
                                      const QHash<QString, QString>& Comportamientos)
{
    auto alerta = [&](const TMDAlmacen::TMovimientoLista& m) {
        Almacen.ComprobacionAlertaStockArticulo(m.CodigoArticulo, m.CodigoAlmacen, m.Version, m.NumeroLote,
                                                m.Ubicacion, m.Cantidad);
    };
    const QString aviso = Almacen.Parametros().AlertaStockArticulo;
    QStringList articulos;
    bool repetido = false;
    for (const auto& m : Movimientos) {
        repetido = repetido || articulos.contains(m.CodigoArticulo);
        articulos << m.CodigoArticulo;
    }
    QString error;
    if (repetido && !aviso.isEmpty() && aviso != QLatin1String("Ninguna")) {
        for (auto& m : Movimientos) {
            alerta(m);
            QList<TMDAlmacen::TMovimientoLista> uno{m};
            if (!Almacen.InsertarMovimientos(uno, {}, error, Comportamientos))
                return error;
            m.NumeroMovimiento = uno.first().NumeroMovimiento;
        }
        return {};
    }
    for (const auto& m : Movimientos)
        alerta(m);
    return Almacen.InsertarMovimientos(Movimientos, {}, error, Comportamientos) ? QString() : error;
}

// The highest material part line of an order's component (order, component bound).
const QString kUltimaLineaMaterial =
    QStringLiteral("SELECT MAX(Linea) FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ?");

// The material parts of a part's lines (Movimientos: each line's movement values and number, 0
// without one), numbered one after another from the highest line of the order's component (read
// here unless UltimaLinea brings it, read in this transaction since the part's own material parts
// were taken back), a block in each insert; a line number another workstation took numbers the
// block again.
bool InsertarPartesMaterial(TSqlConnection& c, const TOperacionParte& o, const QList<TLineaMaterial>& Lineas,
                            const QList<TMDAlmacen::TMovimientoLista>& Movimientos,
                            const std::optional<qint64>& UltimaLinea, QString& Motivo)
{
    auto ultimaLinea = [&] {
        return qint64(NumeroValor(ExecuteRead(c, kUltimaLineaMaterial, {o.NumeroOrden, o.CodigoComponente})
                                      .rows.value(0)
                                      .value(0)));
    };
    qint64 siguiente = (UltimaLinea ? *UltimaLinea : ultimaLinea()) + 1;
    for (int desde = 0; desde < Lineas.size(); desde += kPartesMaterialPorInsercion) {
        const int hasta = std::min(int(Lineas.size()), desde + kPartesMaterialPorInsercion);
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) {
                if (intento > 0)
                    siguiente = ultimaLinea() + 1;
                return siguiente;
            },
            [&](qint64 primera) {
                QStringList filas;
                QVariantList valores;
                for (int i = desde; i < hasta; ++i) {
                    const TLineaMaterial& l = Lineas[i];
                    const TMDAlmacen::TMovimientoLista& m = Movimientos[i];
                    const bool conArticulo = !l.CodigoArticulo.isEmpty();
                    filas << (conArticulo ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, (SELECT A.Descripcion "
                                                           "FROM ARTICULO A WHERE A.Codigo = ?), NULL, NULL)")
                                          : QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                    valores << o.NumeroOrden << o.CodigoComponente << primera + (i - desde) << o.NumeroOperacion
                            << l.CodigoArticulo << m.NumeroLote << m.Version << l.Cantidad << m.Fecha
                            << m.NumeroMovimiento;
                    if (conArticulo)
                        valores << l.CodigoArticulo;
                    else
                        valores << l.Descripcion << l.Precio << l.Precio * l.Cantidad;
                }
                return c.Execute(QStringLiteral("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, "
                                                "NumeroOperacion, CodigoMaterial, NumeroLote, Version, Cantidad, "
                                                "Fecha, NumeroMovimiento, Descripcion, Precio, Importe) VALUES ") +
                                     filas.join(QStringLiteral(", ")),
                                 valores);
            },
            kIntentosLineaMaterial);
        if (!r.Ok()) {
            Motivo = r.Motivo();
            return false;
        }
        siguiente = r.Numero + (hasta - desde);
    }
    return true;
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
    EscribirOperacionParte(p, QStringLiteral("NumeroMovimientoSalida = NULL"), {},
                           QStringLiteral("¡Error eliminando el movimiento de salida de materiales!. Motivo: "));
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
    // The component's highest material part line comes with them, for the first pass's inserts,
    // and each one's article's behaviour (none for a code without article), which the stock
    // insert of the first pass then does not read again: the same column TMDAlmacen::Comportamiento
    // reads (ARTICULO.Comportamiento by code), so the two must change together.
    valores << o.NumeroOrden << o.CodigoComponente << o.NumeroOrden << o.CodigoComponente << o.NumeroOperacion;
    const TSqlResult componentes = ExecuteRead(Conexion(),
        QStringLiteral("SELECT C.CodigoComponente, C.Descripcion, C.Cantidad, C.Tipo, C.Precio, ") + pedido +
            QStringLiteral(", CASE WHEN C.DescuentoManual = 'SI' THEN 1 ELSE 0 END, (") +
            kUltimaLineaMaterial +
            QStringLiteral("), A.Comportamiento FROM CORDEN C LEFT JOIN ARTICULO A ON A.Codigo = C.CodigoComponente "
                           "WHERE C.NumeroOrden = ? AND C.CodigoArticulo = ? AND C.NumeroOperacion = ? "
                           "ORDER BY C.NumeroSecuencia"),
        valores);
    if (!componentes.ok)
        Abortar(QStringLiteral("¡Error leyendo los componentes de la operación!. Motivo: ") + componentes.error);
    const std::optional<qint64> ultimaLinea =
        componentes.rows.isEmpty() ? std::nullopt : std::optional<qint64>(qint64(NumeroValor(componentes.rows[0][7])));
    QHash<QString, QString> comportamientos;
    for (const auto& f : componentes.rows)
        comportamientos.insert(TextoValor(f[0]), TextoValor(f[8]));
    RegistrarMaterialesParte(Estado, p, ProponerMateriales(Estado, p, componentes, false), ultimaLinea,
                             comportamientos);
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
    QStringList reservados;
    for (const QString& l : QString(o.NumerosLoteReservados).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            reservados << l.trimmed();
    const double piezas = p.CantidadTerminada + p.CantidadDefectuosas;
    // Each component's lines in turn: the quantity asked and its reserved lots first, then the
    // lots in stock of all components read in one statement, then each one's remainder.
    struct TPropuesta
    {
        TLineaMaterial Base;
        double Necesita = 0;
        bool Desperdicio = false;
        QList<TLineaMaterial> Lineas;
        void Linea(double Cantidad, const QString& Lote, const QDate& Caducidad)
        {
            TLineaMaterial l = Base;
            l.Cantidad = Cantidad;
            l.NumeroLote = Lote;
            l.FechaCaducidad = Caducidad;
            Lineas << l;
            Necesita -= Cantidad;
        }
    };
    QList<TPropuesta> propuestas;
    for (const auto& f : Componentes.rows) {
        if ((NumeroValor(f[6]) != 0) != Manuales)
            continue;
        if (NumeroValor(f[5]) != 0)
            continue; // bought for this operation: it never entered stock
        TPropuesta m;
        m.Base.CodigoArticulo = TextoValor(f[0]);
        m.Base.Descripcion = TextoValor(f[1]);
        m.Base.Tipo = TextoValorRecortado(f[3]);
        m.Base.Precio = NumeroValor(f[4]);
        if (Manuales && Estado.Versiones)
            m.Base.Version = VersionComponenteOF(o.NumeroOrden, m.Base.CodigoArticulo);
        m.Necesita = piezas * NumeroValor(f[2]);
        if (Manuales && NumeroValor(f[2]) == 0) {
            QString respuesta = QStringLiteral("0");
            MensajePeticion(QStringLiteral("Introduzca la cantidad para el componente ") + m.Base.CodigoArticulo +
                                QStringLiteral(" de la OF/Secuencia ") + QString::number(o.NumeroOrden) +
                                QStringLiteral("/") + QString::number(o.NumeroSecuencia) + QStringLiteral(":"),
                            respuesta);
            m.Necesita = TextoANumero(respuesta) * piezas;
        }
        m.Desperdicio = m.Base.Tipo == kDesperdicioMaterial;
        if (Estado.Lotes && (Manuales || !m.Desperdicio))
            for (const QString& reservado : reservados) {
                if (m.Necesita <= 0)
                    break;
                if (ExtraerElemento(0, reservado, QStringLiteral(";")) != m.Base.CodigoArticulo)
                    continue;
                const QString lote = ExtraerElemento(1, reservado, QStringLiteral(";"));
                const double stock = AlmacenActivo()->StockLote(m.Base.CodigoArticulo, lote);
                if (stock > 0)
                    m.Linea(std::min(stock, m.Necesita), lote,
                            AlmacenActivo()->FechaCaducidadLote(m.Base.CodigoArticulo, lote));
            }
        propuestas << m;
    }
    QStringList conLotes;
    for (const TPropuesta& m : propuestas)
        if (Estado.Lotes && (Manuales || !m.Desperdicio) && m.Necesita > 0)
            conLotes << m.Base.CodigoArticulo;
    const auto lotes = AlmacenActivo()->MovimientosLoteArticulos(Estado.Almacen, conLotes);
    if (!lotes)
        Abortar(Manuales ? QStringLiteral("Error con los movimientos de los lotes mas antiguos")
                         : QStringLiteral("Error filtrando los movimientos de lotes mas antiguos"));
    QList<TLineaMaterial> lineas;
    for (TPropuesta& m : propuestas) {
        if (Estado.Lotes && (Manuales || !m.Desperdicio) && m.Necesita > 0)
            for (const TMDAlmacen::TUltimoMovimientoLote& u : lotes->value(m.Base.CodigoArticulo)) {
                if (m.Necesita <= 0)
                    break;
                if (u.StockLote > 0 && (reservados.isEmpty() ||
                                        !reservados.contains(m.Base.CodigoArticulo + QStringLiteral(";") + u.NumeroLote)))
                    m.Linea(std::min(u.StockLote, m.Necesita), u.NumeroLote, u.FechaCaducidad);
            }
        if (m.Necesita != 0) {
            QString lote;
            if (!Manuales && Estado.Lotes && !m.Desperdicio)
                MensajePeticion(QStringLiteral("¡El movimiento de salida del componente ") + m.Base.CodigoArticulo +
                                    QStringLiteral(" no lleva número de lote!. ") +
                                    QStringLiteral("Introduzca ahora el Número de Lote si lo desea: "),
                                lote);
            m.Linea(m.Necesita, lote.trimmed(), {});
        }
        lineas << m.Lineas;
    }
    return lineas;
}

void TMDProduccion::RegistrarMaterialesParte(TEstadoPosteo& Estado, TParteLeida& p,
                                             const QList<TLineaMaterial>& Lineas,
                                             const std::optional<qint64>& UltimaLinea,
                                             const QHash<QString, QString>& Comportamientos)
{
    if (Lineas.isEmpty())
        return;
    const TOperacionParte& o = *p.Operacion;
    const QString ubicacion = AlmacenActivo()->UbicacionEntradaProceso(o.CodigoProceso);
    QList<TMDAlmacen::TMovimientoLista> movimientos;
    QList<TMDAlmacen::TMovimientoLista> lineas; // each line as its movement would be; Numero 0 without one
    for (const TLineaMaterial& l : Lineas) {
        TMDAlmacen::TMovimientoLista m;
        m.CodigoArticulo = l.CodigoArticulo;
        m.Fecha = p.Clave.Fecha;
        m.Hora = p.Clave.Hora;
        m.TipoMovimiento = l.Tipo == kDesperdicioMaterial ? QStringLiteral("EDE") : QStringLiteral("SOF");
        m.CodigoAlmacen = Estado.Almacen;
        m.Cantidad = l.Cantidad;
        m.NumeroDocumento = o.NumeroOrden;
        m.LineaDocumento = o.NumeroSecuencia;
        m.NumeroLote = Estado.Lotes ? l.NumeroLote : QString();
        m.Version = Estado.Versiones ? l.Version : QString();
        if (Estado.Versiones && m.Version.isEmpty())
            m.Version = VersionComponenteOF(o.NumeroOrden, l.CodigoArticulo);
        m.Ubicacion = ubicacion;
        lineas << m;
        if (!l.CodigoArticulo.isEmpty())
            movimientos << m;
    }
    const QString error = InsertarMovimientosMateriales(*AlmacenActivo(), movimientos, Comportamientos);
    if (!error.isEmpty())
        Abortar(QStringLiteral("¡Error insertando movimiento!. Motivo: ") + error);
    QString listado = p.NumeroMovimientoSalida;
    for (int i = 0, k = 0; i < lineas.size(); ++i) {
        if (!Lineas[i].CodigoArticulo.isEmpty())
            lineas[i].NumeroMovimiento = movimientos[k++].NumeroMovimiento;
        listado += QString::number(lineas[i].NumeroMovimiento) + QStringLiteral("\r\n");
    }
    QString motivo;
    if (!InsertarPartesMaterial(Conexion(), o, Lineas, lineas, UltimaLinea, motivo))
        Abortar(QStringLiteral("¡Parte de materiales no registrado!. Motivo: ") + motivo);
    p.NumeroMovimientoSalida = listado;
    EscribirOperacionParte(p, QStringLiteral("NumeroMovimientoSalida = ?"), {listado},
                           QStringLiteral("¡Error insertando movimiento!. Motivo: "));
}
