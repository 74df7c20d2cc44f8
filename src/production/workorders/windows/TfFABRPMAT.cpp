/*
 * Enters the materials used on work orders, one grid row per part, optionally limited to the order
 * in m_orden. The grid works with QVariantMap rows while the service works with TParteMaterialOT,
 * so the overrides convert on the way in with DeFila and on the way back with AFila. The checks,
 * the saving with the warehouse typed below the grid, the deletion and the copy to another company
 * are left to m_partes. The service must be created before the first AplicarRango, which needs it
 * to read the rows.
 */
#include "production/workorders/windows/TfFABRPMAT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "stock/TMDAlmacen.h"

#include <QBoxLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace
{

const QList<TColumnaParte>& ColumnasMateriales()
{
    using T = TTipoColumna;
    static const QList<TColumnaParte> columnas = {
        {"NumeroParte", "Nº Parte", T::Entero},
        {"NumeroOrden", "N.Orden", T::Entero},
        {"Unidad", "Unidad", T::Texto},
        {"CodigoArticulo", "Artículo", T::Texto},
        {"Descripcion", "Descripción", T::Texto},
        {"Fecha", "Fecha", T::Fecha},
        {"Hora", "Hora", T::Hora},
        {"Cantidad", "Cantidad", T::Numero},
        {"Precio", "Precio", T::Numero},
        {"Importe", "Importe", T::Numero},
        {"NumeroMovimiento", "N.Movimiento", T::Entero, true},
        {"CodigoProveedor", "Proveedor", T::Entero},
    };
    return columnas;
}

// The nine digits fit a 32-bit int, whose limit is 2147483647.
constexpr int kMaximoParte = 999999999;

} // namespace

TfFABRPMAT::TfFABRPMAT(QWidget* parent)
    : TVentanaPartesOT(QStringLiteral("fFABRPMAT"), QStringLiteral("Introducción de Partes de Materiales (Fabricación)"),
                       parent)
{
    // The shared warehouse module is preferred. When there is none but a data session exists, the
    // window makes its own on the session's database and owns it through m_almacenPropio. With
    // neither, the service is given a null pointer.
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen && SesionDatos()) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, SesionDatos()->Database);
        almacen = m_almacenPropio.get();
    }
    // Built ahead of Iniciar and AplicarRango because LeerFilas uses the pointer without testing
    // it.
    m_partes = std::make_unique<TPartesMaterialesOT>(Fabricacion(), almacen);
    Iniciar(ColumnasMateriales(), 1,
            {{QStringLiteral("DescripcionOrden"), QStringLiteral("Orden")},
             {QStringLiteral("DescripcionUnidad"), QStringLiteral("Unidad")},
             {QStringLiteral("NombreProveedor"), QStringLiteral("Proveedor")}},
            {QStringLiteral("PARTMATF"), QStringLiteral("ORDENF"), QStringLiteral("UDADCOM"), QStringLiteral("ARTICULO"),
             QStringLiteral("PROVEEDR"), QStringLiteral("MOVIMTO"), QStringLiteral("PARAALMA")});
    auto* caja = new QHBoxLayout;
    caja->addWidget(new QLabel(QStringLiteral("Almacén Salida"), this));
    EditAlmacenSalida = new QLineEdit(this);
    EditAlmacenSalida->setObjectName(QStringLiteral("EditAlmacenSalida"));
    caja->addWidget(EditAlmacenSalida);
    if (auto* capa = qobject_cast<QBoxLayout*>(layout()))
        capa->addLayout(caja);
    AplicarRango();
}

TfFABRPMAT::~TfFABRPMAT() = default;

QList<QVariantMap> TfFABRPMAT::LeerFilas(int Desde, int Cuantas, bool* Ok)
{
    QList<QVariantMap> filas;
    // The value filters and the saved filter go into the query itself, so the start and the count
    // apply to rows already filtered. An m_orden of 0 stands for no restriction, as in RangoFilas.
    for (const TParteMaterialOT& p : m_partes->Partes(m_orden, Desde, Cuantas, Ok, FiltrosValor(), FiltroGuardado()))
        filas << p.AFila();
    return filas;
}

QVariantMap TfFABRPMAT::NuevaFila(const QVariantMap*, const QVariantMap* Duplicada)
{
    // The new part brings its own number and the window's order. When a row is duplicated, its
    // values are laid on top, so the order becomes that of the copied row even if m_orden says
    // otherwise.
    QVariantMap fila = m_partes->NuevaParte(m_orden).AFila();
    // A duplicate takes the other row's values under its own number; the movement stays the
    // other part's.
    if (Duplicada)
        for (auto it = Duplicada->cbegin(); it != Duplicada->cend(); ++it)
            if (it.key() != QLatin1String("NumeroParte") && it.key() != QLatin1String("NumeroMovimiento"))
                fila.insert(it.key(), it.value());
    return fila;
}

QPair<QString, QString> TfFABRPMAT::BusquedaColumna(const QString& Campo) const
{
    static const QHash<QString, QString> tablas = {{QStringLiteral("NumeroOrden"), QStringLiteral("ORDENF")},
                                                   {QStringLiteral("Unidad"), QStringLiteral("UDADCOM")},
                                                   {QStringLiteral("CodigoArticulo"), QStringLiteral("ARTICULO")},
                                                   {QStringLiteral("CodigoProveedor"), QStringLiteral("PROVEEDR")}};
    return {tablas.value(Campo), QString()};
}

bool TfFABRPMAT::SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                              bool* Descartar)
{
    const QVariant numero = Fila.value(QStringLiteral("NumeroParte"));
    if (!numero.isValid() || numero.isNull() || TextoValor(numero).trimmed().isEmpty()) {
        *Descartar = true;
        // A row whose number has been blanked is given up without a notice: Descartar tells the
        // caller to drop it. The pointer is written without a test, so it must be valid.
        return false;
    }
    const int n = VarianteAEntero(numero);
    // The number is checked whichever column is left. 1 and 999999999 are accepted, while 0 and
    // 1000000000 are refused.
    if (n < 1 || n > kMaximoParte) {
        MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !"));
        return false;
    }
    TParteMaterialOT p = TParteMaterialOT::DeFila(Fila);
    // The service works on the converted part p and not on Fila, so its fills reach the grid just
    // through the loop below, which runs even when the check has failed.
    const bool ok = m_partes->SalirColumna(p, Campo, TParteMaterialOT::DeFila(Antes), Nueva);
    // The names stay as they were read; what the checks filled goes into the row.
    const QVariantMap nueva = p.AFila();
    for (auto it = nueva.cbegin(); it != nueva.cend(); ++it)
        if (!QStringList{QStringLiteral("DescripcionOrden"), QStringLiteral("DescripcionUnidad"),
                         QStringLiteral("NombreProveedor")}
                 .contains(it.key()))
            Fila.insert(it.key(), it.value());
    return ok;
}

bool TfFABRPMAT::GrabarFila(QVariantMap& Fila, const QVariantMap&, bool Nueva)
{
    TParteMaterialOT p = TParteMaterialOT::DeFila(Fila);
    // The outgoing warehouse is read from the edit at the time of saving and is not a column of
    // the row, so the same text serves for the following parts until it is changed.
    if (!m_partes->Grabar(p, Nueva, EditAlmacenSalida->text()))
        return false;
    // The stored part is read back so that the grid shows it as it was saved. If it cannot be
    // read, the row falls back on the part just written.
    Fila = m_partes->Parte(p.NumeroParte).value_or(p).AFila();
    return true;
}

bool TfFABRPMAT::EliminarFila(const QVariantMap& Fila)
{
    // The part's number alone identifies what is deleted; the other values in the row play no
    // role.
    return m_partes->Eliminar(VarianteAEntero(Fila.value(QStringLiteral("NumeroParte"))));
}

QList<QPair<QString, QVariant>> TfFABRPMAT::RangoFilas() const
{
    // With no order set, the empty list says that the rows are not restricted.
    if (!m_orden)
        return {};
    return {{QStringLiteral("NumeroOrden"), m_orden}};
}

std::function<bool(const QString&, const QString&, const QString&)> TfFABRPMAT::CopiaPropia()
{
    // The function returned keeps a pointer to this window, so it must not be called after the
    // window is gone.
    return [this](const QString& Destino, const QString& Condicion, const QString& Metodo) {
        return m_partes->CopiarAOtraEmpresa(Destino, Condicion, Metodo);
    };
}
