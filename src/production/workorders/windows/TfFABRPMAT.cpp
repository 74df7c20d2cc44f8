#include "production/workorders/windows/TfFABRPMAT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "stock/TMDAlmacen.h"

#include <QBoxLayout>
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

constexpr int kMaximoParte = 999999999;

} // namespace

TfFABRPMAT::TfFABRPMAT(QWidget* parent)
    : TVentanaPartesOT(QStringLiteral("fFABRPMAT"), QStringLiteral("Introducción de Partes de Materiales (Fabricación)"),
                       parent)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen && SesionDatos()) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, SesionDatos()->Database);
        almacen = m_almacenPropio.get();
    }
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

QVariantMap TfFABRPMAT::AFila(const TParteMaterialOT& p)
{
    return {{QStringLiteral("NumeroParte"), p.NumeroParte},
            {QStringLiteral("NumeroOrden"), p.NumeroOrden},
            {QStringLiteral("Unidad"), p.Unidad},
            {QStringLiteral("CodigoArticulo"), p.CodigoArticulo},
            {QStringLiteral("Descripcion"), p.Descripcion},
            {QStringLiteral("Fecha"), p.Fecha},
            {QStringLiteral("Hora"), p.Hora},
            {QStringLiteral("Cantidad"), p.Cantidad},
            {QStringLiteral("Precio"), p.Precio},
            {QStringLiteral("Importe"), p.Importe},
            {QStringLiteral("NumeroMovimiento"), p.NumeroMovimiento},
            {QStringLiteral("CodigoProveedor"), p.CodigoProveedor},
            {QStringLiteral("DescripcionOrden"), p.DescripcionOrden},
            {QStringLiteral("DescripcionUnidad"), p.DescripcionUnidad},
            {QStringLiteral("NombreProveedor"), p.NombreProveedor}};
}

TParteMaterialOT TfFABRPMAT::AParte(const QVariantMap& f)
{
    TParteMaterialOT p;
    p.NumeroParte = VarianteAEntero(f.value(QStringLiteral("NumeroParte")));
    p.NumeroOrden = VarianteAEntero(f.value(QStringLiteral("NumeroOrden")));
    p.Unidad = TextoValor(f.value(QStringLiteral("Unidad"))).trimmed();
    p.CodigoArticulo = TextoValor(f.value(QStringLiteral("CodigoArticulo"))).trimmed();
    p.Descripcion = TextoValor(f.value(QStringLiteral("Descripcion")));
    p.Fecha = f.value(QStringLiteral("Fecha")).toDateTime();
    p.Hora = f.value(QStringLiteral("Hora")).toDateTime();
    p.Cantidad = NumeroValor(f.value(QStringLiteral("Cantidad")));
    p.Precio = NumeroValor(f.value(QStringLiteral("Precio")));
    p.Importe = NumeroValor(f.value(QStringLiteral("Importe")));
    p.NumeroMovimiento = VarianteAEntero(f.value(QStringLiteral("NumeroMovimiento")));
    p.CodigoProveedor = VarianteAEntero(f.value(QStringLiteral("CodigoProveedor")));
    return p;
}

QList<QVariantMap> TfFABRPMAT::LeerFilas(int Desde, int Cuantas, bool* Ok)
{
    QList<QVariantMap> filas;
    for (const TParteMaterialOT& p : m_partes->Partes(m_orden, Desde, Cuantas, Ok))
        filas << AFila(p);
    return filas;
}

QVariantMap TfFABRPMAT::NuevaFila(const QVariantMap*)
{
    return AFila(m_partes->NuevaParte(m_orden));
}

bool TfFABRPMAT::SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                              bool* Descartar)
{
    const QVariant numero = Fila.value(QStringLiteral("NumeroParte"));
    if (!numero.isValid() || numero.isNull() || TextoValor(numero).trimmed().isEmpty()) {
        *Descartar = true;
        return false;
    }
    const int n = VarianteAEntero(numero);
    if (n < 1 || n > kMaximoParte) {
        MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !"));
        return false;
    }
    TParteMaterialOT p = AParte(Fila);
    const bool ok = m_partes->SalirColumna(p, Campo, AParte(Antes), Nueva);
    // The names stay as they were read; what the checks filled goes into the row.
    const QVariantMap nueva = AFila(p);
    for (auto it = nueva.cbegin(); it != nueva.cend(); ++it)
        if (!QStringList{QStringLiteral("DescripcionOrden"), QStringLiteral("DescripcionUnidad"),
                         QStringLiteral("NombreProveedor")}
                 .contains(it.key()))
            Fila.insert(it.key(), it.value());
    return ok;
}

bool TfFABRPMAT::GrabarFila(QVariantMap& Fila, const QVariantMap&, bool Nueva)
{
    TParteMaterialOT p = AParte(Fila);
    if (!m_partes->Grabar(p, Nueva, EditAlmacenSalida->text()))
        return false;
    Fila = AFila(m_partes->Parte(p.NumeroParte).value_or(p));
    return true;
}

bool TfFABRPMAT::EliminarFila(const QVariantMap& Fila)
{
    return m_partes->Eliminar(VarianteAEntero(Fila.value(QStringLiteral("NumeroParte"))));
}
