// What a customer is charged for an article and how it is described to the customer: the
// article, the customer and its price list, the specification of the pair of analysis groups and
// the customer-article specification, each overriding the one before for what it holds.
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/ReglasPendientes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"

#include <cmath>

using namespace especificaciones;

namespace
{
const QString kPrecioVenta = QStringLiteral("PrecioVenta");


// What one look-up read, kept for the ranged look-up that follows it.
struct TLecturaCliente
{
    TFila Cliente;
    TFila ClienteArticulo;
    QString GrupoCliente;
    QString GrupoArticulo;
};



// The line discounts before any specification: the customer's or the article's, whichever the
// general parameter puts first, the other when the first has none.
void DescuentosBase(const TFila& Articulo, const TFila& Cliente, double D[3])
{
    auto de = [](const TFila& f, double d[3]) {
        for (int i = 0; i < 3; ++i)
            d[i] = f.Numero(QStringLiteral("DtoLinea%1").arg(i + 1));
    };
    auto ceros = [](const double d[3]) { return d[0] == 0 && d[1] == 0 && d[2] == 0; };
    D[0] = D[1] = D[2] = 0;
    if (ParamGeneral(QStringLiteral("PrioridadDtosLineaVenta")) == QLatin1String("Cliente")) {
        if (Cliente.Existe)
            de(Cliente, D);
        if (!Cliente.Existe || ceros(D))
            de(Articulo, D);
    } else {
        de(Articulo, D);
        if (ceros(D) && Cliente.Existe)
            de(Cliente, D);
    }
}

// A numeric or date column that holds something: not null and, for numbers, not zero.
bool TieneValor(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return true;
    return !EsCero(v.toDouble());
}

// A specification row over the answers so far. ForzarDescuentos tells whether the row's
// discounts stand as they are, zero included; DescuentoNeto gives them as the integer 0.
void Superponer(const TFila& Fila, const QStringList& Peticion, bool ForzarDescuentos,
                bool DescuentoNeto, QVariantList& Resultado)
{
    for (int i = 0; i < Peticion.size(); ++i) {
        const QString& elemento = Peticion[i];
        if (elemento == QLatin1String("CodigoEAN"))
            continue;
        const int c = Fila.Indice(CampoDe(elemento));
        if (c < 0)
            return; // a column the table lacks ends the pass
        const QVariant v = Fila.Valores[c];
        if (Fila.EsTexto(c)) {
            if (!ValorATexto(v).isEmpty())
                PonerEnPosicion(Resultado, i, ValorTexto(Fila, elemento));
        } else if (elemento.contains(kDtoLinea) && ForzarDescuentos) {
            PonerEnPosicion(Resultado, i, DescuentoNeto ? QVariant(0) : QVariant(v.toDouble()));
        } else if (TieneValor(v)) {
            PonerEnPosicion(Resultado, i, v);
        }
    }
}

QVariant EspecificacionCliente(TSqlConnection& db, int CodigoCliente,
                               const QString& CodigoArticulo, const QString& Campos,
                               TLecturaCliente& Lectura)
{
    const TFila articulo =
        LeerFila(db, QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    if (!articulo.Existe)
        return {};
    Lectura.Cliente =
        LeerFila(db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    const TFila& cliente = Lectura.Cliente;
    const TFila idioma =
        cliente.Existe ? LeerFila(db,
                                  QStringLiteral("SELECT * FROM DESARTIC WHERE CodigoArticulo = ?"
                                                 " AND Idioma = ?"),
                                  {CodigoArticulo, cliente.Texto(QStringLiteral("Idioma"))})
                       : TFila();
    double d[3];
    DescuentosBase(articulo, cliente, d);

    const QStringList peticion = Peticion(Campos);
    QVariantList resultado{QVariant()};
    for (int i = 0; i < peticion.size(); ++i) {
        const QString& e = peticion[i];
        if (e == kPrecioVenta) {
            const int tarifa = cliente.Existe ? cliente.Valor(QStringLiteral("Tarifa")).toInt() : 1;
            PonerEnPosicion(resultado, i,
                  ANumero(LeerValor(db,
                                    QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ?"
                                                   " AND NumeroTarifa = ?"),
                                    {CodigoArticulo, tarifa})));
        } else if (e == QLatin1String("Tarifa")) {
            PonerEnPosicion(resultado, i, cliente.Existe ? cliente.Valor(e).toInt() : 0);
        } else if (e.startsWith(kDtoLinea) && e.size() == 9 && e[8] >= QLatin1Char('1') &&
                   e[8] <= QLatin1Char('3')) {
            PonerEnPosicion(resultado, i, d[e[8].digitValue() - 1]);
        } else if (e == QLatin1String("Descripcion") || e == QLatin1String("DescripcionAmpliada")) {
            PonerEnPosicion(resultado, i, idioma.Existe ? idioma.Texto(e) : articulo.Texto(e));
        } else if (articulo.TieneColumna(CampoDe(e))) {
            PonerEnPosicion(resultado, i, ValorElemento(articulo, e));
        } else {
            PonerEnPosicion(resultado, i, QVariant());
        }
    }

    const QString clave = QString::number(CodigoCliente);
    Lectura.GrupoCliente = GrupoAnalisis(db, QStringLiteral("CLIENTE"), clave, QStringLiteral("Cliente"));
    Lectura.GrupoArticulo =
        GrupoAnalisis(db, QStringLiteral("ARTICULO"), CodigoArticulo, QStringLiteral("Articulo"));
    const TFila grupo = LeerFila(db,
                                 QStringLiteral("SELECT * FROM GACLIART WHERE GrupoAnalisisCliente = ?"
                                                " AND GrupoAnalisisArticulo = ?"),
                                 {Lectura.GrupoCliente, Lectura.GrupoArticulo});
    if (grupo.Existe)
        Superponer(grupo, peticion,
                   Campos.contains(kPrecioVenta) && grupo.Numero(kPrecioVenta) != 0, false,
                   resultado);

    Lectura.ClienteArticulo = LeerFila(db,
                                       QStringLiteral("SELECT * FROM CLIEARTI WHERE CodigoCliente = ?"
                                                      " AND CodigoArticulo = ?"),
                                       {CodigoCliente, CodigoArticulo});
    const TFila& especifica = Lectura.ClienteArticulo;
    if (especifica.Existe) {
        const bool conDatos = !(especifica.Numero(QStringLiteral("DtoLinea1")) == 0 &&
                                especifica.Numero(QStringLiteral("DtoLinea2")) == 0 &&
                                especifica.Numero(QStringLiteral("DtoLinea3")) == 0 &&
                                especifica.Numero(kPrecioVenta) == 0);
        Superponer(especifica, peticion, conDatos,
                   EsSI(especifica.Texto(QStringLiteral("EsPrecioNeto"))), resultado);
    }
    return resultado;
}

// The row of a range table whose dates and quantities enclose the line, the highest line first.
void AplicarRango(const TFila& Rango, QVariantList& r)
{
    if (!Rango.Existe)
        return;
    const double precio = Rango.Numero(kPrecioVenta);
    if (precio != 0) {
        r[0] = precio;
        r[1] = r[2] = r[3] = 0;
    }
    const char* columnas[] = {"DtoLinea1", "DtoLinea2", "DtoLinea3", "Comision"};
    for (int i = 0; i < 4; ++i) {
        const double v = Rango.Numero(QLatin1String(columnas[i]));
        if (v != 0)
            r[i + 1] = v;
    }
}

const QString kCondicionRango = QStringLiteral(" AND DesdeFecha <= ? AND HastaFecha >= ?"
                                               " AND DesdeCantidad <= ? AND HastaCantidad >= ?"
                                               " ORDER BY Linea DESC");
} // namespace

QVariant TMDAlmacen::MirarEspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo,
                                                const QString& Campos)
{
    TLecturaCliente lectura;
    return EspecificacionCliente(Conexion(), CodigoCliente, CodigoArticulo, Campos, lectura);
}

QVariant TMDAlmacen::MirarEspecificacionRangoCliente(int CodigoCliente,
                                                     const QString& CodigoArticulo,
                                                     const QDateTime& Fecha, double Cantidad,
                                                     double Cambio)
{
    TSqlConnection& db = Conexion();
    TLecturaCliente lectura;
    const QVariant especificacion = EspecificacionCliente(
        db, CodigoCliente, CodigoArticulo,
        QStringLiteral("PrecioVenta;DtoLinea1;DtoLinea2;DtoLinea3;Comision"), lectura);
    if (especificacion.isNull())
        return {};
    QVariantList r = especificacion.toList();
    while (r.size() < 5)
        r << QVariant();
    const bool enMonedaOriginal = EsSI(ParamGeneral(QStringLiteral("TarifaEnMonedaOriginal")));
    // A rate of 0 asks for the customer's own currency, for net prices as for the others: a
    // division by it would turn every net price into 0.
    auto cambio = [&] {
        return Cambio != 0 ? Cambio : CambioMonedaDe(db, QStringLiteral("CLIENTE"), CodigoCliente);
    };
    auto convertir = [&] {
        if (!enMonedaOriginal)
            r[0] = NumeroValidoODefecto(ANumero(r[0]) / cambio(), 0);
    };
    if (EsSI(lectura.ClienteArticulo.Texto(QStringLiteral("EsPrecioNeto")))) {
        convertir();
        return r;
    }
    const QDateTime dia = InicioDia(Fecha.date());
    const double tarifaFechada = ANumero(LeerValor(
        db,
        QStringLiteral("SELECT TOP 1 Precio FROM TARIFA WHERE CodigoArticulo = ?"
                       " AND DesdeFecha <= ? AND HastaFecha >= ? ORDER BY NumeroTarifa"),
        {CodigoArticulo, dia, dia}));
    if (tarifaFechada != 0)
        r[0] = tarifaFechada;
    AplicarRango(LeerFila(db,
                          QStringLiteral("SELECT TOP 1 * FROM GACLIARR WHERE GrupoAnalisisCliente = ?"
                                         " AND GrupoAnalisisArticulo = ?") +
                              kCondicionRango,
                          {lectura.GrupoCliente, lectura.GrupoArticulo, dia, dia, Cantidad, Cantidad}),
                 r);
    AplicarRango(LeerFila(db,
                          QStringLiteral("SELECT TOP 1 * FROM CLIEARTR WHERE CodigoCliente = ?"
                                         " AND CodigoArticulo = ?") +
                              kCondicionRango,
                          {CodigoCliente, CodigoArticulo, dia, dia, Cantidad, Cantidad}),
                 r);
    const int descuentos = static_cast<int>(ParamGeneralNumero(QStringLiteral("NumeroDtosLineaVenta")));
    if (descuentos == 1)
        r[2] = r[3] = 0;
    else if (descuentos == 2)
        r[3] = 0;
    convertir();
    return r;
}

TImporte TMDAlmacen::CalculaImporteLinea(double Cantidad, double Precio, double Dto1, double Dto2,
                                         double Dto3, int CodigoMoneda)
{
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : 0;
    return TImporte::DeDouble(ImporteLineaDecimales(Cantidad, Precio, Dto1, Dto2, Dto3, decimales));
}
