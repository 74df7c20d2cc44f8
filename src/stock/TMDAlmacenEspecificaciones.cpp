// What a customer is charged for an article and how it is described to the customer: the
// article, the customer and its price list, the specification of the pair of analysis groups and
// the customer-article specification, each overriding the one before for what it holds.
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/ReglasPendientes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlListas.h"

#include <cmath>

using namespace especificaciones;

namespace
{
const QString kPrecioVenta = QStringLiteral("PrecioVenta");


// What a pair's specification is made of: read by the single look-up (and kept for the ranged
// look-up that follows it) or by the look-up of many pairs.
struct TLecturaCliente
{
    TFila Articulo;
    TFila Cliente;
    TFila Idioma;
    TFila Grupo;
    TFila ClienteArticulo;
    QString GrupoCliente;
    QString GrupoArticulo;
    // The article's price in the customer's price list, when the request asks for the price.
    QVariant PrecioTarifa;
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

// The price list a pair's price is read from: the customer's, the first without a customer.
int TarifaDe(const TFila& Cliente)
{
    return Cliente.Existe ? Cliente.Valor(QStringLiteral("Tarifa")).toInt() : 1;
}

// A pair's specification from what was read of it; null when its article does not exist.
QVariant Componer(const TLecturaCliente& Lectura, const QString& Campos)
{
    const TFila& articulo = Lectura.Articulo;
    if (!articulo.Existe)
        return {};
    const TFila& cliente = Lectura.Cliente;
    double d[3];
    DescuentosBase(articulo, cliente, d);

    const QStringList peticion = Peticion(Campos);
    QVariantList resultado{QVariant()};
    for (int i = 0; i < peticion.size(); ++i) {
        const QString& e = peticion[i];
        if (e == kPrecioVenta) {
            PonerEnPosicion(resultado, i, ANumero(Lectura.PrecioTarifa));
        } else if (e == QLatin1String("Tarifa")) {
            PonerEnPosicion(resultado, i, cliente.Existe ? cliente.Valor(e).toInt() : 0);
        } else if (e.startsWith(kDtoLinea) && e.size() == 9 && e[8] >= QLatin1Char('1') &&
                   e[8] <= QLatin1Char('3')) {
            PonerEnPosicion(resultado, i, d[e[8].digitValue() - 1]);
        } else if (e == QLatin1String("Descripcion") || e == QLatin1String("DescripcionAmpliada")) {
            PonerEnPosicion(resultado, i, Lectura.Idioma.Existe ? Lectura.Idioma.Texto(e) : articulo.Texto(e));
        } else if (articulo.TieneColumna(CampoDe(e))) {
            PonerEnPosicion(resultado, i, ValorElemento(articulo, e));
        } else {
            PonerEnPosicion(resultado, i, QVariant());
        }
    }

    if (Lectura.Grupo.Existe)
        Superponer(Lectura.Grupo, peticion,
                   Campos.contains(kPrecioVenta) && Lectura.Grupo.Numero(kPrecioVenta) != 0, false,
                   resultado);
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

QVariant EspecificacionCliente(TSqlConnection& db, int CodigoCliente,
                               const QString& CodigoArticulo, const QString& Campos,
                               TLecturaCliente& Lectura)
{
    Lectura.Articulo =
        LeerFila(db, QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    if (!Lectura.Articulo.Existe)
        return {};
    Lectura.Cliente =
        LeerFila(db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    const TFila& cliente = Lectura.Cliente;
    if (cliente.Existe)
        Lectura.Idioma = LeerFila(db,
                                  QStringLiteral("SELECT * FROM DESARTIC WHERE CodigoArticulo = ?"
                                                 " AND Idioma = ?"),
                                  {CodigoArticulo, cliente.Texto(QStringLiteral("Idioma"))});
    if (Peticion(Campos).contains(kPrecioVenta))
        Lectura.PrecioTarifa = LeerValor(db,
                                         QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ?"
                                                        " AND NumeroTarifa = ?"),
                                         {CodigoArticulo, TarifaDe(cliente)});
    Lectura.GrupoCliente =
        GrupoAnalisis(db, QStringLiteral("CLIENTE"), QString::number(CodigoCliente), QStringLiteral("Cliente"));
    Lectura.GrupoArticulo =
        GrupoAnalisis(db, QStringLiteral("ARTICULO"), CodigoArticulo, QStringLiteral("Articulo"));
    Lectura.Grupo = LeerFila(db,
                             QStringLiteral("SELECT * FROM GACLIART WHERE GrupoAnalisisCliente = ?"
                                            " AND GrupoAnalisisArticulo = ?"),
                             {Lectura.GrupoCliente, Lectura.GrupoArticulo});
    Lectura.ClienteArticulo = LeerFila(db,
                                       QStringLiteral("SELECT * FROM CLIEARTI WHERE CodigoCliente = ?"
                                                      " AND CodigoArticulo = ?"),
                                       {CodigoCliente, CodigoArticulo});
    return Componer(Lectura, Campos);
}

// The rows of a table whose key column is in a bound list (Sql ends in "IN ("), one statement
// per slice of the list, each row as a TFila.
template <typename T>
QList<TFila> FilasDeLista(TSqlConnection& db, const QString& Sql, const QVariantList& Fijos, const QList<T>& Claves)
{
    QList<TFila> filas;
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        const TSqlResult r = db.Execute(Sql + MarcadoresLista(int(trozo.size())) + QLatin1Char(')'), Fijos + trozo);
        for (const QVector<QVariant>& f : r.rows)
            filas.append(TFila{r.columns, f, true});
    }
    return filas;
}

QString ClavePar(const QString& A, const QString& B)
{
    return A + QLatin1Char('\x1f') + B;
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

QHash<QPair<int, QString>, QVariant> TMDAlmacen::MirarEspecificacionesCliente(const QList<QPair<int, QString>>& Pares,
                                                                              const QString& Campos)
{
    // Slices of pairs whose customers and articles each fit one bound list.
    constexpr int kParesPorTramo = kValoresPorLista / 2;
    QHash<QPair<int, QString>, QVariant> resultado;
    for (qsizetype desde = 0; desde < Pares.size(); desde += kParesPorTramo)
        LeerEspecificaciones(Pares.mid(desde, kParesPorTramo), Campos, resultado);
    return resultado;
}

void TMDAlmacen::LeerEspecificaciones(const QList<QPair<int, QString>>& Pares, const QString& Campos,
                                      QHash<QPair<int, QString>, QVariant>& Resultado)
{
    TSqlConnection& db = Conexion();
    QList<int> clientes;
    QStringList articulos, clavesClientes;
    for (const auto& [cliente, articulo] : Pares) {
        if (!clientes.contains(cliente)) {
            clientes << cliente;
            clavesClientes << QString::number(cliente);
        }
        if (!articulos.contains(articulo))
            articulos << articulo;
    }
    QHash<QString, TFila> filasArticulo, idiomas, tarifas, grupos, especificas;
    QHash<int, TFila> filasCliente;
    for (const TFila& f : FilasDeLista(db, QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo IN ("), {}, articulos))
        filasArticulo.insert(f.Texto(QStringLiteral("Codigo")), f);
    for (const TFila& f : FilasDeLista(db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo IN ("), {}, clientes))
        filasCliente.insert(f.Valor(QStringLiteral("Codigo")).toInt(), f);
    for (const TFila& f :
         FilasDeLista(db, QStringLiteral("SELECT * FROM DESARTIC WHERE CodigoArticulo IN ("), {}, articulos))
        if (!f.Valor(QStringLiteral("Idioma")).isNull())
            idiomas.insert(ClavePar(f.Texto(QStringLiteral("CodigoArticulo")), f.Texto(QStringLiteral("Idioma"))), f);
    if (Peticion(Campos).contains(kPrecioVenta))
        for (const TFila& f :
             FilasDeLista(db, QStringLiteral("SELECT * FROM TARIFA WHERE CodigoArticulo IN ("), {}, articulos))
            tarifas.insert(ClavePar(f.Texto(QStringLiteral("CodigoArticulo")),
                                    QString::number(f.Valor(QStringLiteral("NumeroTarifa")).toInt())),
                           f);
    const QHash<QString, QString> gruposCliente =
        GruposAnalisis(db, QStringLiteral("CLIENTE"), clavesClientes, QStringLiteral("Cliente"));
    const QHash<QString, QString> gruposArticulo =
        GruposAnalisis(db, QStringLiteral("ARTICULO"), articulos, QStringLiteral("Articulo"));
    QStringList deClientes;
    for (const QString& c : clavesClientes)
        if (!deClientes.contains(gruposCliente.value(c)))
            deClientes << gruposCliente.value(c);
    for (const TFila& f : FilasDeLista(db, QStringLiteral("SELECT * FROM GACLIART WHERE GrupoAnalisisCliente IN ("),
                                       {}, deClientes))
        grupos.insert(ClavePar(f.Texto(QStringLiteral("GrupoAnalisisCliente")),
                               f.Texto(QStringLiteral("GrupoAnalisisArticulo"))),
                      f);
    QVariantList deArticulos;
    for (const QString& a : articulos)
        deArticulos << a;
    for (const TFila& f : FilasDeLista(db,
                                       QStringLiteral("SELECT * FROM CLIEARTI WHERE CodigoArticulo IN (") +
                                           MarcadoresLista(int(articulos.size())) +
                                           QStringLiteral(") AND CodigoCliente IN ("),
                                       deArticulos, clientes))
        especificas.insert(ClavePar(f.Valor(QStringLiteral("CodigoCliente")).toString(),
                                    f.Texto(QStringLiteral("CodigoArticulo"))),
                           f);
    for (const QPair<int, QString>& par : Pares) {
        const auto articulo = filasArticulo.constFind(par.second);
        if (articulo == filasArticulo.constEnd())
            continue; // spelt otherwise than its row, or no such article: the single look-up answers
        TLecturaCliente l;
        l.Articulo = *articulo;
        l.Cliente = filasCliente.value(par.first);
        if (l.Cliente.Existe)
            l.Idioma = idiomas.value(ClavePar(par.second, l.Cliente.Texto(QStringLiteral("Idioma"))));
        const TFila tarifa = tarifas.value(ClavePar(par.second, QString::number(TarifaDe(l.Cliente))));
        l.PrecioTarifa = tarifa.Valor(QStringLiteral("Precio"));
        l.GrupoCliente = gruposCliente.value(QString::number(par.first));
        l.GrupoArticulo = gruposArticulo.value(par.second);
        l.Grupo = grupos.value(ClavePar(l.GrupoCliente, l.GrupoArticulo));
        l.ClienteArticulo = especificas.value(ClavePar(QString::number(par.first), par.second));
        Resultado.insert(par, Componer(l, Campos));
    }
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
