/*
 * Writes the material parts of work orders (PARTMATF) together with the stock movement each may
 * carry, whose number the part stores. An edited part passes through SalirColumna column by column
 * and then Grabar, which checks the whole row again and writes part and movement in one
 * transaction; Eliminar removes both the same way. Propuestas works out what each unit still
 * lacks, Recalcular can scale those quantities, and GenerarPartes turns the selected ones into
 * parts, one transaction each. InsertarParteMaterialOT opens no transaction of its own, so whoever
 * calls it must already hold one.
 */
#include "production/workorders/PartesMaterialesOT.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "production/core/CopiaPartesMaterial.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/TMDFabricacion.h"
#include "stock/TMDAlmacen.h"

#include <cmath>
#include <stdexcept>

using namespace fabricacion;

namespace
{

// Attempts at inserting a part under a free number before the insert is given up.
constexpr int kIntentosNumero = 20;
// Grabar recognises this text, and others starting with "¡ Movimiento", to decide what the user is
// shown: rewording it can change the notice.
const QString kNoRegistrado = QStringLiteral("¡ Movimiento no registrado !");
const QString kNoActualizado = QStringLiteral("¡ No ha sido posible actualizar el Parte de Materiales!");
// The single list of columns for the SELECT, the INSERT and the filters. ParteDeFila and
// ValoresParte depend on its order, and it is split on a comma and one blank, so the separator
// must stay exactly that.
const QString kColumnas = QStringLiteral(
    "NumeroParte, NumeroOrden, Unidad, CodigoArticulo, Descripcion, Fecha, Hora, Cantidad, Precio, Importe, "
    "NumeroMovimiento, CodigoProveedor");


int Entero(const QVariant& v)
{
    return int(NumeroValor(v));
}

// The clock time on the conventional empty date, as the Hora column holds it; the day goes in
// Fecha.
QDateTime HoraAhora()
{
    return QDateTime(FechaVacia().date(), QTime::currentTime());
}

// Reads by position, from f[0] for NumeroParte to f[11] for CodigoProveedor, in the order of
// kColumnas. Consultar's joined names start at 12, so a new column shifts them as well.
TParteMaterialOT ParteDeFila(const QVariantList& f)
{
    TParteMaterialOT p;
    p.NumeroParte = Entero(f[0]);
    p.NumeroOrden = Entero(f[1]);
    p.Unidad = TextoValorRecortado(f[2]);
    p.CodigoArticulo = TextoValorRecortado(f[3]);
    p.Descripcion = f[4].toString();
    p.Fecha = FechaHoraDeValor(f[5]);
    p.Hora = FechaHoraDeValor(f[6]);
    p.Cantidad = NumeroValor(f[7]);
    p.Precio = NumeroValor(f[8]);
    p.Importe = NumeroValor(f[9]);
    p.NumeroMovimiento = Entero(f[10]);
    p.CodigoProveedor = Entero(f[11]);
    return p;
}

// Every column but NumeroParte, in the order of kColumnas. The INSERT places the number before
// these values and the UPDATE after them, for its WHERE.
QVariantList ValoresParte(const TParteMaterialOT& p)
{
    return {p.NumeroOrden,   TextoNoNulo(p.Unidad), TextoNoNulo(p.CodigoArticulo), TextoNoNulo(p.Descripcion),
            p.Fecha,         p.Hora,           p.Cantidad,               p.Precio,
            p.Importe,       p.NumeroMovimiento, p.CodigoProveedor};
}


// The "SOF" movement of a part: its article, date and quantity, document = the order.
bool EscribirMovimiento(TMDAlmacen* Almacen, TParteMaterialOT& Parte, const QDateTime& Hora,
                        const QString& CodigoAlmacen, const QString& Ubicacion, QString& Error)
{
    // A part that must move stock cannot be written without the warehouse module: it fails here
    // instead of going on without a movement.
    if (!Almacen)
        return FallaCon(Error, kNoRegistrado);
    int numero = 0;
    QString motivo;
    if (!Almacen->InsertarMovimiento(Parte.CodigoArticulo, Parte.Fecha, Hora, QStringLiteral("SOF"), 0,
                                     CodigoAlmacen, Parte.Cantidad, TImporte(), TImporte(), Parte.NumeroOrden, 0, {},
                                     {}, {}, {}, Ubicacion, {}, numero, motivo))
        return FallaCon(Error, kNoRegistrado);
    // Set only once the movement exists, so after a failure the part does not point to one that
    // was never written.
    Parte.NumeroMovimiento = numero;
    return true;
}

} // namespace

// Inserts the part with movement 0, then writes the movement, then stores its number in the part.
// A failure at the second or third step leaves the row already inserted, which only the caller's
// rollback removes. On success Parte holds the numbers really used.
bool InsertarParteMaterialOT(TSqlConnection& c, TMDAlmacen* Almacen, TParteMaterialOT& Parte, bool ConMovimiento,
                             const QString& CodigoAlmacen, const QString& Ubicacion, QString& Error)
{
    // Drops any number the row brought with it; otherwise a part without a movement of its own
    // would be stored pointing to another's.
    Parte.NumeroMovimiento = 0;
    const auto r = TNumeracion::InsertarConReintento(
        // A typed number first; when another workstation holds it, the next free one.
        [&](int Intento) {
            // With no typed number (zero or less) the first attempt already asks for the next one.
            return Intento == 0 && Parte.NumeroParte > 0
                       ? qint64(Parte.NumeroParte)
                       : TNumeracion(c).Siguiente(QStringLiteral("PARTMATF"), QStringLiteral("NumeroParte"));
        },
        [&](qint64 numero) {
            return c.Execute(QStringLiteral("INSERT INTO PARTMATF (") + kColumnas +
                                 QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             QVariantList{numero} + ValoresParte(Parte));
        },
        kIntentosNumero);
    if (!r.Ok())
        return FallaCon(Error, kNoActualizado);
    // May differ from the typed number after a retry, and the UPDATE below must find the row by
    // the real one.
    Parte.NumeroParte = int(r.Numero);
    // Without an article there is no stock to move, so the part is already complete with movement
    // 0.
    if (!ConMovimiento || Parte.CodigoArticulo.isEmpty())
        return true;
    if (!EscribirMovimiento(Almacen, Parte, Parte.Hora, CodigoAlmacen, Ubicacion, Error))
        return false;
    const TSqlResult u = c.Execute(QStringLiteral("UPDATE PARTMATF SET NumeroMovimiento = ? WHERE NumeroParte = ?"),
                                   {Parte.NumeroMovimiento, Parte.NumeroParte});
    return u.ok || FallaCon(Error, kNoActualizado);
}

// Almacen may be null: parts can still be read and proposals computed, but checking an article or
// writing or removing a movement then fails.
TPartesMaterialesOT::TPartesMaterialesOT(TMDFabricacion& Fabricacion, TMDAlmacen* Almacen)
    : m_fabricacion(Fabricacion), m_almacen(Almacen)
{
}

// Tells the AntesDePaso hook, when one is set, which step comes next. Grabar, Eliminar and
// GenerarParte call it inside their transaction, so an exception thrown by the hook ends like a
// failed write at that point.
void TPartesMaterialesOT::Paso(const QString& Nombre)
{
    if (AntesDePaso)
        AntesDePaso(Nombre);
}

// Condicion is appended as it stands after the joins, so it brings its own WHERE, ORDER BY and
// LIMIT, names the part's columns with the alias p, and has its question marks in the order of
// Valores.
QList<TParteMaterialOT> TPartesMaterialesOT::Consultar(const QString& Condicion, QVariantList Valores, bool* Ok)
{
    // The prefix is needed because the joined tables have columns of the same name, such as
    // Descripcion and NumeroOrden.
    QStringList columnas;
    for (const QString& c : kColumnas.split(QStringLiteral(", ")))
        columnas << QStringLiteral("p.") + c;
    // Left joins keep a part that has no unit or no supplier in the list.
    const TSqlResult r = m_fabricacion.Conexion().Execute(
        QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
            QStringLiteral(", o.Descripcion, u.Descripcion, v.Nombre FROM PARTMATF p LEFT JOIN ORDENF o ON "
                           "o.NumeroOrden = p.NumeroOrden LEFT JOIN UDADCOM u ON u.NumeroOrden = p.NumeroOrden AND "
                           "u.Unidad = p.Unidad LEFT JOIN PROVEEDR v ON v.Codigo = p.CodigoProveedor") +
            Condicion,
        Valores);
    if (Ok)
        *Ok = r.ok;
    QList<TParteMaterialOT> partes;
    for (const QVariantList& f : r.rows) {
        TParteMaterialOT p = ParteDeFila(f);
        // The three joined names follow the twelve columns of kColumnas.
        p.DescripcionOrden = TextoValorRecortado(f[12]);
        p.DescripcionUnidad = TextoValorRecortado(f[13]);
        p.NombreProveedor = TextoValorRecortado(f[14]);
        partes << p;
    }
    return partes;
}

// One page of parts, of a single order or, with NumeroOrden 0, of all of them. Each condition goes
// into donde as its value goes into valores, since the marks are bound by position.
QList<TParteMaterialOT> TPartesMaterialesOT::Partes(int NumeroOrden, int Desde, int Cuantas, bool* Ok,
                                                    const QList<TFiltroValorOT>& Filtros, const QString& Condicion)
{
    QStringList donde;
    QVariantList valores;
    if (NumeroOrden) {
        donde << QStringLiteral("p.NumeroOrden = ?");
        valores << NumeroOrden;
    }
    AnadirFiltrosValor(Filtros, kColumnas.split(QStringLiteral(", ")), QStringLiteral("p."), donde, valores);
    // The saved filter names the table's own columns: judged on PARTMATF alone, where none of
    // them can be taken for a joined table's.
    if (!Condicion.trimmed().isEmpty())
        donde << QStringLiteral("p.NumeroParte IN (SELECT NumeroParte FROM PARTMATF WHERE (") + Condicion +
                     QStringLiteral("))");
    // Pushed last and in this order because LIMIT comes before OFFSET in the text: Cuantas 25 with
    // Desde 50 gives the 51st to the 75th part.
    valores << Cuantas << Desde;
    // Both orders end in NumeroParte, so parts of the same unit keep a fixed order and do not move
    // from one page to another between queries.
    return Consultar((donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "))) +
                         (NumeroOrden ? QStringLiteral(" ORDER BY p.Unidad, p.NumeroParte")
                                      : QStringLiteral(" ORDER BY p.NumeroParte")) +
                         QStringLiteral(" LIMIT ? OFFSET ?"),
                     valores, Ok);
}

bool TPartesMaterialesOT::CopiarAOtraEmpresa(const QString& Destino, const QString& Condicion, const QString& Metodo)
{
    // Describes the table to the shared copy routine: its name, its columns and the key column.
    const TTablaPartesMaterial tabla{QStringLiteral("PARTMATF"), kColumnas.split(QStringLiteral(", ")),
                                     {QStringLiteral("NumeroParte")}};
    return CopiarPartesMaterial(m_fabricacion.Database(), tabla, Destino, Condicion, Metodo,
                                [this] { Paso(QStringLiteral("Copia")); });
}

std::optional<TParteMaterialOT> TPartesMaterialesOT::Parte(int NumeroParte)
{
    const QList<TParteMaterialOT> p = Consultar(QStringLiteral(" WHERE p.NumeroParte = ?"), {NumeroParte}, nullptr);
    return p.isEmpty() ? std::nullopt : std::optional<TParteMaterialOT>(p.first());
}

// Only a proposal, one above the highest stored (120 gives 121, an empty table 1). Nothing is
// reserved: if another workstation saves that number first, InsertarParteMaterialOT moves on to
// the next.
int TPartesMaterialesOT::NumeroPropuesto()
{
    return Entero(Primero(m_fabricacion.Conexion().Execute(
               QStringLiteral("SELECT COALESCE(MAX(NumeroParte), 0) FROM PARTMATF")))) +
           1;
}

// Prepares a row for editing; the database is not touched until Grabar.
TParteMaterialOT TPartesMaterialesOT::NuevaParte(int NumeroOrden)
{
    TParteMaterialOT p;
    p.NumeroParte = NumeroPropuesto();
    p.NumeroOrden = NumeroOrden;
    p.Fecha = InicioDia(Reloj::Hoy());
    p.Hora = HoraAhora();
    return p;
}

// Overwrites the part's article, supplier, description, quantity, price and amount with those of
// its commercial unit. False, with the part untouched, when the unit is not found or cannot be
// read; no notice, as the caller decides what that means.
bool TPartesMaterialesOT::TomarUnidad(TParteMaterialOT& p)
{
    const TSqlResult r = m_fabricacion.Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, CodigoProveedor, Descripcion, Cantidad, Precio, Importe FROM UDADCOM "
                       "WHERE NumeroOrden = ? AND Unidad = ?"),
        {p.NumeroOrden, TextoNoNulo(p.Unidad)});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const QVariantList& f = r.rows[0];
    p.CodigoArticulo = TextoValorRecortado(f[0]);
    p.CodigoProveedor = Entero(f[1]);
    p.Descripcion = f[2].toString();
    p.Cantidad = NumeroValor(f[3]);
    p.Precio = NumeroValor(f[4]);
    p.Importe = NumeroValor(f[5]);
    return true;
}

// Checks the article and replaces the typed code with the one the warehouse module returns. With
// AlSalirColumna it also brings the article's description, supplier and last purchase price; the
// check before saving passes false, so that what the user edited afterwards is not overwritten.
bool TPartesMaterialesOT::TomarArticulo(TParteMaterialOT& p, bool AlSalirColumna)
{
    QString codigo;
    if (!m_almacen || !m_almacen->ExisteCodigoArticulo(p.CodigoArticulo, codigo)) {
        MensajeAviso(QStringLiteral("¡No existe el artículo!"));
        return false;
    }
    p.CodigoArticulo = codigo;
    if (!AlSalirColumna)
        return true;
    const TSqlResult r = m_fabricacion.Conexion().Execute(
        QStringLiteral("SELECT Descripcion, CodigoProveedor FROM ARTICULO WHERE Codigo = ?"), {codigo});
    // An article row that cannot be read leaves the description and supplier as they were, and
    // does not make the column fail.
    if (r.ok && !r.rows.isEmpty()) {
        p.Descripcion = r.rows[0][0].toString();
        p.CodigoProveedor = Entero(r.rows[0][1]);
    }
    try {
        p.Precio = m_almacen->UltimoPrecioCompra(codigo, QString()).ADouble();
    } catch (const std::exception&) {
        // A price that cannot be read leaves the one typed.
    }
    return true;
}

// Checks the column just left and fills what depends on it; false comes after a notice. Antes is
// the row before the edit: comparing with it keeps a stored part's values from being replaced when
// the user merely passes through a column.
bool TPartesMaterialesOT::SalirColumna(TParteMaterialOT& p, const QString& Campo, const TParteMaterialOT& Antes,
                                       bool Nueva)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    if (Campo == QLatin1String("NumeroOrden")) {
        if (!Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = ?"),
                                      {p.NumeroOrden})))) {
            MensajeAviso(QStringLiteral("¡No existe el número de orden!"));
            return false;
        }
        return true;
    }
    if (Campo == QLatin1String("Unidad")) {
        if (p.Unidad.isEmpty())
            return true;
        // A successful TomarUnidad also proves that the unit exists, so the count below is reached
        // only for an unchanged unit or one that could not be taken. A change of order counts as a
        // change of unit, because unit codes are looked up within their order.
        if ((Nueva || p.Unidad != Antes.Unidad || p.NumeroOrden != Antes.NumeroOrden) && TomarUnidad(p))
            return true;
        if (!Entero(Primero(c.Execute(
                QStringLiteral("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?"),
                {p.NumeroOrden, p.Unidad})))) {
            MensajeAviso(QStringLiteral("¡No existe la unidad!"));
            return false;
        }
        return true;
    }
    // Tested from left to right: no article is valid, an unchanged code of a stored part skips the
    // lookup, and only then is the article fetched.
    if (Campo == QLatin1String("CodigoArticulo"))
        return p.CodigoArticulo.isEmpty() || (!Nueva && p.CodigoArticulo == Antes.CodigoArticulo) ||
               TomarArticulo(p, true);
    // Supplier 0 means none and is not looked up.
    if (Campo == QLatin1String("CodigoProveedor") && p.CodigoProveedor != 0 &&
        !Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM PROVEEDR WHERE Codigo = ?"), {p.CodigoProveedor})))) {
        MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
        return false;
    }
    // Taking the quantity may leave the article short: a warning, and the part goes on.
    if (Campo == QLatin1String("Cantidad") && !p.CodigoArticulo.isEmpty() && m_almacen &&
        (Nueva || p.Cantidad != Antes.Cantidad))
        m_almacen->ComprobacionAlertaStockArticulo(p.CodigoArticulo, m_almacen->Parametros().AlmacenFabricacion, {},
                                                   {}, {}, p.Cantidad);
    // For a stored part whose quantity and price did not change the amount is left alone, even if
    // it is not their product.
    if ((Campo == QLatin1String("Cantidad") || Campo == QLatin1String("Precio")) &&
        (Nueva || p.Cantidad != Antes.Cantidad || p.Precio != Antes.Precio))
        CalcularImporte(p);
    return true;
}

void TPartesMaterialesOT::CalcularImporte(TParteMaterialOT& p)
{
    // Plain product, without rounding: 3 at 12.5 gives 37.5.
    p.Importe = p.Cantidad * p.Precio;
}

// The check of the whole row before saving. It repeats the existence checks of SalirColumna, since
// what they referred to may have been deleted since or the row may not have come through the grid.
// It fills in nothing but the article's code.
bool TPartesMaterialesOT::Comprobar(TParteMaterialOT& p)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    const TSqlResult o = c.Execute(QStringLiteral("SELECT Situacion FROM ORDENF WHERE NumeroOrden = ?"), {p.NumeroOrden});
    if (!o.ok || o.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el número de orden!"));
        return false;
    }
    // Only a warning: a closed order still accepts the part.
    if (TextoValorRecortado(o.rows[0][0]) == QLatin1String("Cerrada"))
        MensajeAviso(QStringLiteral("¡La orden está Cerrada!"));
    if (!p.Unidad.isEmpty() &&
        !Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?"),
                                  {p.NumeroOrden, p.Unidad})))) {
        MensajeAviso(QStringLiteral("¡No existe la unidad!"));
        return false;
    }
    if (!p.CodigoArticulo.isEmpty() && !TomarArticulo(p, false))
        return false;
    if (p.CodigoProveedor != 0 &&
        !Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM PROVEEDR WHERE Codigo = ?"), {p.CodigoProveedor})))) {
        MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
        return false;
    }
    return true;
}

// Empty when there is no warehouse module or warehouse control is not "SI". Otherwise the
// warehouse chosen on screen, or the manufacturing warehouse of the parameters when that box is
// blank.
QString TPartesMaterialesOT::AlmacenSalida(const QString& AlmacenCaja) const
{
    if (!m_almacen || m_almacen->Parametros().ControlAlmacenes != QLatin1String("SI"))
        return {};
    return AlmacenCaja.trimmed().isEmpty() ? m_almacen->Parametros().AlmacenFabricacion : AlmacenCaja.trimmed();
}

// Only an explicit "NO" turns movements off: an empty parameter leaves them on.
bool TPartesMaterialesOT::GeneraMovimientos()
{
    return TextoValorRecortado(m_fabricacion.Parametro(QStringLiteral("GenerarMovimientoMaterial"))) !=
           QLatin1String("NO");
}

// The writes of Grabar, run inside its transaction. It fails in two ways: an exception carries a
// text that Grabar may show, while false leads to the general notice.
bool TPartesMaterialesOT::EscribirGrabacion(TParteMaterialOT& p, bool Nueva, const QString& AlmacenCaja)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    const bool movimientos = GeneraMovimientos();
    QString error;
    if (Nueva) {
        Paso(QStringLiteral("Parte"));
        if (!InsertarParteMaterialOT(c, m_almacen, p, movimientos, AlmacenSalida(AlmacenCaja), {}, error))
            throw std::runtime_error(error.toStdString());
        return true;
    }
    // The movement the stored part holds, whatever the row on screen says.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroMovimiento FROM PARTMATF WHERE NumeroParte = ?"),
                                   {p.NumeroParte});
    // The part was deleted after it was loaded, or cannot be read: there is nothing to update.
    if (!r.ok || r.rows.isEmpty())
        return false;
    const int anterior = Entero(r.rows[0][0]);
    if (!movimientos) {
        // With movements off the stored number is kept, so a movement written earlier stays tied
        // to the part and is not altered.
        p.NumeroMovimiento = anterior;
    } else {
        // The new movement is written before the old one goes, so that it never takes the number
        // of the movement it replaces; an emptied article leaves the part without any.
        p.NumeroMovimiento = 0;
        Paso(QStringLiteral("Movimiento"));
        // The replacement movement takes the present time, whereas that of a new part takes the
        // part's own Hora.
        if (!p.CodigoArticulo.isEmpty() && !EscribirMovimiento(m_almacen, p, HoraAhora(), AlmacenSalida(AlmacenCaja), {}, error))
            throw std::runtime_error(error.toStdString());
        Paso(QStringLiteral("MovimientoAnterior"));
        // A stored number of 0 means the part had no movement to remove. Failing to remove an
        // existing one must stop the save, or the quantity would leave stock twice.
        if (anterior > 0 && (!m_almacen || !m_almacen->EliminarMovimiento(anterior)))
            throw std::runtime_error("¡ Movimiento no Eliminado !");
    }
    // The part goes last because its row stores the movement number settled above.
    Paso(QStringLiteral("Parte"));
    const TSqlResult u = c.Execute(
        QStringLiteral("UPDATE PARTMATF SET NumeroOrden = ?, Unidad = ?, CodigoArticulo = ?, Descripcion = ?, Fecha = ?, "
                       "Hora = ?, Cantidad = ?, Precio = ?, Importe = ?, NumeroMovimiento = ?, CodigoProveedor = ? "
                       "WHERE NumeroParte = ?"),
        ValoresParte(p) + QVariantList{p.NumeroParte});
    return u.ok && u.rowsAffected == 1;
}

bool TPartesMaterialesOT::Grabar(TParteMaterialOT& Parte, bool Nueva, const QString& AlmacenCaja)
{
    if (!Comprobar(Parte))
        return false;
    // The writes work on a copy, so a failed transaction does not leave the caller's row holding
    // numbers of a part or movement that were undone.
    TParteMaterialOT p = Parte;
    bool grabado = false;
    QString motivo;
    try {
        grabado = EnTransaccion(m_fabricacion.Database(), [&] { return EscribirGrabacion(p, Nueva, AlmacenCaja); });
    } catch (const std::exception& e) {
        // Kept until after the transaction, so the notice does not hold it open while the user
        // reads.
        motivo = QString::fromStdString(e.what());
    }
    if (!grabado) {
        // Only notices about movements are shown as they are; any other reason, kNoActualizado
        // included, becomes the general message.
        MensajeAviso(motivo == kNoRegistrado || motivo.startsWith(QStringLiteral("¡ Movimiento"))
                         ? motivo
                         : QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado "
                                          "por otro usuario."));
        return false;
    }
    Parte = p;
    return true;
}

// Removes the stock movement and then the part, in one transaction, so neither disappears without
// the other when a step fails.
bool TPartesMaterialesOT::Eliminar(int NumeroParte)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    // The notice for any failure that does not set a more precise one.
    QString motivo = QStringLiteral("¡ Este registro no puede eliminarse !");
    bool eliminado = false;
    try {
        eliminado = EnTransaccion(m_fabricacion.Database(), [&] {
            const TSqlResult r = c.Execute(
                QStringLiteral("SELECT NumeroMovimiento FROM PARTMATF WHERE NumeroParte = ?"), {NumeroParte});
            if (!r.ok || r.rows.isEmpty())
                return false;
            const int movimiento = Entero(r.rows[0][0]);
            // The number is read from the stored row, not taken from the screen. With movements
            // turned off the part is deleted and its movement stays.
            if (movimiento > 0 && GeneraMovimientos()) {
                Paso(QStringLiteral("Movimiento"));
                if (!m_almacen || !m_almacen->EliminarMovimiento(movimiento)) {
                    motivo = QStringLiteral("¡ Movimiento no Eliminado !");
                    return false;
                }
            }
            Paso(QStringLiteral("Parte"));
            const TSqlResult d = c.Execute(QStringLiteral("DELETE FROM PARTMATF WHERE NumeroParte = ?"), {NumeroParte});
            // Finding no row to delete counts as a failure, so a movement removed just before is
            // not lost on its own.
            return d.ok && d.rowsAffected == 1;
        });
    } catch (const std::exception&) {
        eliminado = false;
    }
    if (!eliminado)
        MensajeAviso(motivo);
    return eliminado;
}

// One proposal per commercial unit of the order, including those that need nothing more, which
// come with quantity 0 and unselected.
QList<TPropuestaMaterialOT> TPartesMaterialesOT::Propuestas(int NumeroOrden)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    // What the parts consumed and what pending purchases bring, per unit, in two statements
    // for the whole order.
    const TSqlResult u = c.Execute(
        QStringLiteral("SELECT u.Unidad, u.CodigoArticulo, u.Descripcion, u.CodigoProveedor, u.Cantidad, u.Precio, "
                       "COALESCE(p.Consumido, 0) FROM UDADCOM u LEFT JOIN (SELECT Unidad, SUM(Cantidad) AS Consumido "
                       "FROM PARTMATF WHERE NumeroOrden = ? GROUP BY Unidad) p ON p.Unidad = u.Unidad "
                       "WHERE u.NumeroOrden = ? ORDER BY u.NumeroOrden, u.Unidad"),
        {NumeroOrden, NumeroOrden});
    // Adds up the pending purchase lines for all the order's units at once. The backslash is
    // declared as the escape character so that PatronUnidades can mark characters to be taken
    // literally.
    const TSqlResult pedidos = c.Execute(
        QStringLiteral("SELECT Destino, SUM(Cantidad) FROM LPEDIDOC WHERE Destino LIKE ? ESCAPE '\\' AND "
                       "Estado = 'Pendiente' GROUP BY Destino"),
        {PatronUnidades("UC:", NumeroOrden)});
    // Keyed by the destination text as stored: a purchase counts only if DestinoUnidad builds
    // exactly the same text for the unit.
    QHash<QString, double> enPedido;
    for (const QVariantList& f : pedidos.rows)
        enPedido.insert(f[0].toString(), NumeroValor(f[1]));
    QList<TPropuestaMaterialOT> propuestas;
    for (const QVariantList& f : u.rows) {
        TPropuestaMaterialOT p;
        p.NumeroOrden = NumeroOrden;
        p.Unidad = TextoValorRecortado(f[0]);
        p.CodigoArticulo = TextoValorRecortado(f[1]);
        p.Descripcion = f[2].toString();
        p.CodigoProveedor = Entero(f[3]);
        p.CantidadUnidad = NumeroValor(f[4]);
        p.Precio = NumeroValor(f[5]);
        // A unit of 10 with 4 consumed and 3 on order leaves 3, proposed and selected. With 9
        // consumed and 3 on order the rest is -2, which becomes 0 and unselected.
        const double resto =
            p.CantidadUnidad - NumeroValor(f[6]) - enPedido.value(DestinoUnidad("UC:", NumeroOrden, p.Unidad));
        p.Cantidad = resto > 0 ? resto : 0;
        p.Importe = p.Cantidad * p.Precio;
        p.Seleccionada = p.Cantidad > 0;
        propuestas << p;
    }
    return propuestas;
}

// Replaces each quantity with the unit's share for making Cantidad out of CantidadOrden: 5 of an
// order of 20, for a unit of 8, gives 5 * 8 / 20 = 2. What was already consumed or ordered is not
// subtracted, and the selection stays as it was.
void TPartesMaterialesOT::Recalcular(QList<TPropuestaMaterialOT>& Propuestas, double Cantidad, double CantidadOrden)
{
    for (TPropuestaMaterialOT& p : Propuestas) {
        // An order quantity of 0 gives 0 instead of a division by zero.
        p.Cantidad = CantidadOrden == 0 ? 0 : Cantidad * p.CantidadUnidad / CantidadOrden;
        p.Importe = p.Cantidad * p.Precio;
    }
}

// Writes one proposal as a part in its own transaction, dated now and not when the proposal was
// computed. On failure Error holds the reason.
bool TPartesMaterialesOT::GenerarParte(const TPropuestaMaterialOT& Propuesta, QString& Error)
{
    TSqlConnection& c = m_fabricacion.Conexion();
    TParteMaterialOT p;
    p.NumeroOrden = Propuesta.NumeroOrden;
    p.Unidad = Propuesta.Unidad;
    // A unit gone since the proposal: the part goes to the order, or nowhere without it.
    if (!Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?"),
                                  {p.NumeroOrden, TextoNoNulo(p.Unidad)})))) {
        // With the order gone as well there is nothing to write, and true lets GenerarPartes go on
        // with the remaining proposals.
        if (!Entero(Primero(c.Execute(QStringLiteral("SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = ?"),
                                      {p.NumeroOrden}))))
            return true;
        p.Unidad = QStringLiteral("");
    }
    p.CodigoArticulo = Propuesta.CodigoArticulo;
    p.CodigoProveedor = Propuesta.CodigoProveedor;
    p.Descripcion = Propuesta.Descripcion;
    p.Fecha = InicioDia(Reloj::Hoy());
    p.Hora = HoraAhora();
    p.Cantidad = Propuesta.Cantidad;
    p.Precio = Propuesta.Precio;
    p.Importe = Propuesta.Importe;
    try {
        return EnTransaccion(m_fabricacion.Database(), [&] {
            Paso(QStringLiteral("Parte"));
            return InsertarParteMaterialOT(c, m_almacen, p, true,
                                           m_almacen ? m_almacen->Parametros().AlmacenFabricacion : QString(),
                                           m_almacen ? m_almacen->UbicacionSalidaOT(p.NumeroOrden) : QString(), Error);
        });
    } catch (const std::exception&) {
        // Keeps a reason already set by the insert; only an exception that brought none gets the
        // general text.
        if (Error.isEmpty())
            Error = kNoActualizado;
        return false;
    }
}

// Stops at the first failure but keeps what was written before it, as each part has its own
// transaction: if the third of five selected proposals fails, the result is 2 and the last two are
// not tried.
int TPartesMaterialesOT::GenerarPartes(const QList<TPropuestaMaterialOT>& Propuestas)
{
    int escritas = 0;
    for (const TPropuestaMaterialOT& p : Propuestas) {
        // Both tests are needed, because Recalcular can leave a selected proposal with quantity 0.
        if (!p.Seleccionada || p.Cantidad <= 0)
            continue;
        QString error;
        if (!GenerarParte(p, error)) {
            MensajeAviso(error.isEmpty() ? kNoActualizado : error);
            break;
        }
        ++escritas;
    }
    return escritas;
}

// The row as the grid handles it. The keys must match those DeFila reads; the last three are names
// from other tables, for display only.
QVariantMap TParteMaterialOT::AFila() const
{
    return {{QStringLiteral("NumeroParte"), NumeroParte},
            {QStringLiteral("NumeroOrden"), NumeroOrden},
            {QStringLiteral("Unidad"), Unidad},
            {QStringLiteral("CodigoArticulo"), CodigoArticulo},
            {QStringLiteral("Descripcion"), Descripcion},
            {QStringLiteral("Fecha"), Fecha},
            {QStringLiteral("Hora"), Hora},
            {QStringLiteral("Cantidad"), Cantidad},
            {QStringLiteral("Precio"), Precio},
            {QStringLiteral("Importe"), Importe},
            {QStringLiteral("NumeroMovimiento"), NumeroMovimiento},
            {QStringLiteral("CodigoProveedor"), CodigoProveedor},
            {QStringLiteral("DescripcionOrden"), DescripcionOrden},
            {QStringLiteral("DescripcionUnidad"), DescripcionUnidad},
            {QStringLiteral("NombreProveedor"), NombreProveedor}};
}

// The way back from AFila. The order, unit and supplier names are not read, since they are not
// stored in the part.
TParteMaterialOT TParteMaterialOT::DeFila(const QVariantMap& f)
{
    TParteMaterialOT p;
    p.NumeroParte = VarianteAEntero(f.value(QStringLiteral("NumeroParte")));
    p.NumeroOrden = VarianteAEntero(f.value(QStringLiteral("NumeroOrden")));
    p.Unidad = TextoValor(f.value(QStringLiteral("Unidad"))).trimmed();
    p.CodigoArticulo = TextoValor(f.value(QStringLiteral("CodigoArticulo"))).trimmed();
    p.Descripcion = TextoValor(f.value(QStringLiteral("Descripcion")));
    // A missing or unreadable date becomes an invalid QDateTime, with no default put in its place.
    p.Fecha = f.value(QStringLiteral("Fecha")).toDateTime();
    p.Hora = f.value(QStringLiteral("Hora")).toDateTime();
    p.Cantidad = NumeroValor(f.value(QStringLiteral("Cantidad")));
    p.Precio = NumeroValor(f.value(QStringLiteral("Precio")));
    p.Importe = NumeroValor(f.value(QStringLiteral("Importe")));
    p.NumeroMovimiento = VarianteAEntero(f.value(QStringLiteral("NumeroMovimiento")));
    p.CodigoProveedor = VarianteAEntero(f.value(QStringLiteral("CodigoProveedor")));
    return p;
}
