// What a customer is charged for an article and how it is described to the customer: the
// article, the customer and its price list, the specification of the pair of analysis groups and
// the customer-article specification, each overriding the one before for what it holds.
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/ReglasPendientes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlErrors.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <QSet>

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
    // The names made once: a re-post composes the discounts of every article several times.
    static const QString nombres[3] = {QStringLiteral("DtoLinea1"), QStringLiteral("DtoLinea2"),
                                       QStringLiteral("DtoLinea3")};
    auto de = [](const TFila& f, double d[3]) {
        for (int i = 0; i < 3; ++i)
            d[i] = f.Numero(nombres[i]);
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

// The rows of a joined read between the column named Desde and the one named Hasta (the end
// when empty), each table's columns as its own read has them; Desde holds 1 when the row exists.
TFila TramoDe(const TSqlResult& r, const QString& Desde, const QString& Hasta)
{
    // The markers are found as a row's columns are, by the result's positions.
    const TFila todas{r.columns, {}, false, PosicionesColumnas(r.columns)};
    auto posicion = [&](const QString& nombre) {
        const int i = todas.Indice(nombre);
        return i < 0 ? int(r.columns.size()) : i;
    };
    const int desde = posicion(Desde);
    const int hasta = Hasta.isEmpty() ? int(r.columns.size()) : posicion(Hasta);
    TFila fila;
    fila.Columnas = r.columns.mid(desde + 1, hasta - desde - 1);
    fila.Posiciones = PosicionesColumnas(fila.Columnas);
    if (!r.rows.isEmpty() && r.rows[0].value(desde).toInt() == 1) {
        fila.Valores = r.rows[0].mid(desde + 1, hasta - desde - 1);
        fila.Existe = true;
    }
    return fila;
}

// The same read table by table: a company whose tables the joined read cannot take (one of
// them missing) is answered as each read answers alone.
void LeerParPorSeparado(TSqlConnection& db, int CodigoCliente, const QString& CodigoArticulo, TLecturaCliente& Lectura)
{
    Lectura.Articulo =
        LeerFila(db, QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    if (!Lectura.Articulo.Existe)
        return;
    Lectura.Cliente =
        LeerFila(db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    Lectura.GrupoCliente =
        GrupoAnalisis(db, QStringLiteral("CLIENTE"), QString::number(CodigoCliente), QStringLiteral("Cliente"));
    Lectura.GrupoArticulo =
        GrupoAnalisis(db, QStringLiteral("ARTICULO"), CodigoArticulo, QStringLiteral("Articulo"));
    Lectura.ClienteArticulo = LeerFila(db,
                                       QStringLiteral("SELECT * FROM CLIEARTI WHERE CodigoCliente = ?"
                                                      " AND CodigoArticulo = ?"),
                                       {CodigoCliente, CodigoArticulo});
}

// The article, the customer, the customer's specification of the article and the two analysis
// groups: all keyed by what the look-up is given, so one read from the article's row. No row
// when the article does not exist.
void LeerPar(TSqlConnection& db, int CodigoCliente, const QString& CodigoArticulo, TLecturaCliente& Lectura)
{
    const QString grupo = QLatin1Char('(') + ConsultaGrupoAnalisis() + QLatin1Char(')');
    const TSqlResult r = db.Execute(
        QStringLiteral("SELECT 1 AS HayArticuloLeido, a.*,"
                       " CASE WHEN c.Codigo IS NULL THEN 0 ELSE 1 END AS HayClienteLeido, c.*,"
                       " CASE WHEN ca.CodigoCliente IS NULL THEN 0 ELSE 1 END AS HayClienteArticuloLeido, ca.*,"
                       " 1 AS HayGruposLeidos, ") +
            grupo + QStringLiteral(", ") + grupo +
            QStringLiteral(" FROM ARTICULO a LEFT JOIN CLIENTE c ON c.Codigo = ?"
                           " LEFT JOIN CLIEARTI ca ON ca.CodigoCliente = ? AND ca.CodigoArticulo = ?"
                           " WHERE a.Codigo = ?"),
        ValoresGrupoAnalisis(QStringLiteral("CLIENTE"), QString::number(CodigoCliente), QStringLiteral("Cliente")) +
            ValoresGrupoAnalisis(QStringLiteral("ARTICULO"), CodigoArticulo, QStringLiteral("Articulo")) +
            QVariantList{CodigoCliente, CodigoCliente, CodigoArticulo, CodigoArticulo});
    if (!r.ok) {
        // Only a table the company lacks keeps the joined read from applying; any other failure
        // would fail table by table too, each read answering nothing and the price seeming
        // right: it is told, and the pair is not specified.
        if (!TSqlErrorNormaliser::MissingObjectName(r.error).isEmpty())
            LeerParPorSeparado(db, CodigoCliente, CodigoArticulo, Lectura);
        else
            MensajeAviso(r.error);
        return;
    }
    if (r.rows.isEmpty())
        return;
    Lectura.Articulo = TramoDe(r, QStringLiteral("HayArticuloLeido"), QStringLiteral("HayClienteLeido"));
    Lectura.Cliente = TramoDe(r, QStringLiteral("HayClienteLeido"), QStringLiteral("HayClienteArticuloLeido"));
    Lectura.ClienteArticulo = TramoDe(r, QStringLiteral("HayClienteArticuloLeido"), QStringLiteral("HayGruposLeidos"));
    const QVector<QVariant>& fila = r.rows[0];
    Lectura.GrupoCliente = CodigoGrupoAnalisis(ValorATexto(fila.value(fila.size() - 2)));
    Lectura.GrupoArticulo = CodigoGrupoAnalisis(ValorATexto(fila.value(fila.size() - 1)));
}

QVariant EspecificacionCliente(TSqlConnection& db, int CodigoCliente,
                               const QString& CodigoArticulo, const QString& Campos,
                               TLecturaCliente& Lectura)
{
    LeerPar(db, CodigoCliente, CodigoArticulo, Lectura);
    if (!Lectura.Articulo.Existe)
        return {};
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
    Lectura.Grupo = LeerFila(db,
                             QStringLiteral("SELECT * FROM GACLIART WHERE GrupoAnalisisCliente = ?"
                                            " AND GrupoAnalisisArticulo = ?"),
                             {Lectura.GrupoCliente, Lectura.GrupoArticulo});
    return Componer(Lectura, Campos);
}

// The rows of a read taken as the engine hands them over, typed as a plain read types them; a
// column of no declared type takes the type of its first value, as a plain read has it. The
// columns are known when there is a row.
TSqlResult LeerFilasTipadas(TSqlConnection& db, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r;
    r.ok = ForEachTranslatedRow(db, Sql, Valores, [&](const TSqlTypedRow& f) {
        const int n = f.ColumnCount();
        if (r.columns.isEmpty())
            for (int c = 0; c < n; ++c)
                r.columns << f.Column(c);
        QVector<QVariant> fila(n);
        for (int c = 0; c < n; ++c)
            fila[c] = f.Value(c);
        r.rows << std::move(fila);
        return true;
    }, &r.error);
    for (int c = 0; c < r.columns.size(); ++c) {
        if (r.columns[c].type != QMetaType::UnknownType)
            continue;
        r.columns[c].type = QMetaType::QString;
        for (const QVector<QVariant>& f : std::as_const(r.rows))
            if (!f[c].isNull()) {
                r.columns[c].type = QMetaType::Type(f[c].typeId());
                break;
            }
    }
    return r;
}

// The rows of a table whose key column is in a bound list (Sql ends in "IN ("), one statement
// per slice of the list, each row as a TFila. Leidas, when given, tells whether every
// statement ran.
template <typename T>
QList<TFila> FilasDeLista(TSqlConnection& db, const QString& Sql, const QVariantList& Fijos, const QList<T>& Claves,
                          bool* Leidas = nullptr)
{
    QList<TFila> filas;
    if (Leidas)
        *Leidas = true;
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        TSqlResult r = LeerFilasTipadas(db, Sql + MarcadoresLista(int(trozo.size())) + QLatin1Char(')'), Fijos + trozo);
        if (!r.ok && Leidas)
            *Leidas = false;
        const TPosicionesColumnas posiciones = PosicionesColumnas(r.columns);
        for (QVector<QVariant>& f : r.rows)
            filas.append(TFila{r.columns, std::move(f), true, posiciones});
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

// What the specifications of many pairs are made of, in one statement per table and bound list;
// a pair whose article the list does not answer as spelt is left out.
QHash<QPair<int, QString>, TLecturaCliente> LecturasDePares(TSqlConnection& db, const QList<QPair<int, QString>>& Pares,
                                                            bool ConPrecio)
{
    QHash<QPair<int, QString>, TLecturaCliente> resultado;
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
    // Of CLIENTE's many columns a specification takes the price list, the language and the
    // discounts, and a pass's VAT rates (TasaDeFilas) the VAT mode; a table without one of them
    // is read whole, as before.
    bool leidos = false;
    QList<TFila> leidosClientes =
        FilasDeLista(db,
                     QStringLiteral("SELECT Codigo, Tarifa, Idioma, DtoLinea1, DtoLinea2, DtoLinea3, ModalidadIVA"
                                    " FROM CLIENTE WHERE Codigo IN ("),
                     {}, clientes, &leidos);
    if (!leidos)
        leidosClientes = FilasDeLista(db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo IN ("), {}, clientes);
    for (const TFila& f : std::as_const(leidosClientes))
        filasCliente.insert(f.Valor(QStringLiteral("Codigo")).toInt(), f);
    for (const TFila& f :
         FilasDeLista(db, QStringLiteral("SELECT * FROM DESARTIC WHERE CodigoArticulo IN ("), {}, articulos))
        if (!f.Valor(QStringLiteral("Idioma")).isNull())
            idiomas.insert(ClavePar(f.Texto(QStringLiteral("CodigoArticulo")), f.Texto(QStringLiteral("Idioma"))), f);
    if (ConPrecio)
        for (const TFila& f :
             FilasDeLista(db, QStringLiteral("SELECT * FROM TARIFA WHERE CodigoArticulo IN ("), {}, articulos))
            tarifas.insert(ClavePar(f.Texto(QStringLiteral("CodigoArticulo")),
                                    QString::number(f.Valor(QStringLiteral("NumeroTarifa")).toInt())),
                           f);
    const auto [gruposCliente, gruposArticulo] = GruposClientesArticulos(db, clavesClientes, articulos);
    QStringList deClientes;
    for (const QString& c : clavesClientes)
        if (!deClientes.contains(CodigoGrupoAnalisis(gruposCliente.value(c))))
            deClientes << CodigoGrupoAnalisis(gruposCliente.value(c));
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
        l.GrupoCliente = CodigoGrupoAnalisis(gruposCliente.value(QString::number(par.first)));
        l.GrupoArticulo = CodigoGrupoAnalisis(gruposArticulo.value(par.second));
        l.Grupo = grupos.value(ClavePar(l.GrupoCliente, l.GrupoArticulo));
        l.ClienteArticulo = especificas.value(ClavePar(QString::number(par.first), par.second));
        resultado.insert(par, l);
    }
    return resultado;
}

const QString kCondicionRango = QStringLiteral(" AND DesdeFecha <= ? AND HastaFecha >= ?"
                                               " AND DesdeCantidad <= ? AND HastaCantidad >= ?"
                                               " ORDER BY Linea DESC");
} // namespace

// A customer's articles' specifications as read for one pass (TMDAlmacen::RecordarEspecificaciones).
struct TEspecificacionesRecordadas
{
    int Cliente = 0;
    QDateTime Dia;
    QHash<QString, TLecturaCliente> Lecturas; // by article
    // By article: the dated price of the lowest price list that has one.
    QHash<QString, TFila> TarifasFechadas;
    // The range rows of the day, highest line first: by pair of groups and by article.
    QHash<QString, QList<TFila>> RangosGrupo;
    QHash<QString, QList<TFila>> RangosCliente;
    // The articles some row of the customer's specifications gives as its alternative code.
    QSet<QString> Alternativos;
    // The agents' commissions for the customer, as they are asked.
    QHash<int, double> Comisiones;
};

namespace
{
const TLecturaCliente* LecturaRecordada(const TEspecificacionesRecordadas* Recordadas, int Cliente,
                                        const QString& Articulo)
{
    if (!Recordadas || Recordadas->Cliente != Cliente)
        return nullptr;
    const auto it = Recordadas->Lecturas.constFind(Articulo);
    return it == Recordadas->Lecturas.constEnd() ? nullptr : &*it;
}

// The rows of a range table by a key of the row, highest line first (the order of the single
// look-up).
QHash<QString, QList<TFila>> RangosPor(const QList<TFila>& Filas, const std::function<QString(const TFila&)>& Clave)
{
    QHash<QString, QList<TFila>> rangos;
    for (const TFila& f : Filas)
        rangos[Clave(f)].append(f);
    for (QList<TFila>& l : rangos)
        std::stable_sort(l.begin(), l.end(), [](const TFila& a, const TFila& b) {
            return a.Valor(QStringLiteral("Linea")).toLongLong() > b.Valor(QStringLiteral("Linea")).toLongLong();
        });
    return rangos;
}

// The first row whose quantities enclose the quantity, as the range condition reads it (a bound
// left empty encloses nothing).
TFila RangoPara(const QList<TFila>& Filas, double Cantidad)
{
    for (const TFila& f : Filas) {
        const QVariant desde = f.Valor(QStringLiteral("DesdeCantidad"));
        const QVariant hasta = f.Valor(QStringLiteral("HastaCantidad"));
        if (!desde.isNull() && !hasta.isNull() && desde.toDouble() <= Cantidad && hasta.toDouble() >= Cantidad)
            return f;
    }
    return {};
}

// The dated price list, then the group's and the customer's ranges for the day and quantity.
void AplicarRangosLeidos(TSqlConnection& db, const TLecturaCliente& Lectura, int CodigoCliente,
                         const QString& CodigoArticulo, const QDateTime& Dia, double Cantidad, QVariantList& r)
{
    const double tarifaFechada = ANumero(LeerValor(
        db,
        QStringLiteral("SELECT TOP 1 Precio FROM TARIFA WHERE CodigoArticulo = ?"
                       " AND DesdeFecha <= ? AND HastaFecha >= ? ORDER BY NumeroTarifa"),
        {CodigoArticulo, Dia, Dia}));
    if (tarifaFechada != 0)
        r[0] = tarifaFechada;
    AplicarRango(LeerFila(db,
                          QStringLiteral("SELECT TOP 1 * FROM GACLIARR WHERE GrupoAnalisisCliente = ?"
                                         " AND GrupoAnalisisArticulo = ?") +
                              kCondicionRango,
                          {Lectura.GrupoCliente, Lectura.GrupoArticulo, Dia, Dia, Cantidad, Cantidad}),
                 r);
    AplicarRango(LeerFila(db,
                          QStringLiteral("SELECT TOP 1 * FROM CLIEARTR WHERE CodigoCliente = ?"
                                         " AND CodigoArticulo = ?") +
                              kCondicionRango,
                          {CodigoCliente, CodigoArticulo, Dia, Dia, Cantidad, Cantidad}),
                 r);
}

// The same from the rows a pass read for its day.
void AplicarRangosRecordados(const TEspecificacionesRecordadas& Recordadas, const TLecturaCliente& Lectura,
                             const QString& CodigoArticulo, double Cantidad, QVariantList& r)
{
    const double tarifaFechada =
        ANumero(Recordadas.TarifasFechadas.value(CodigoArticulo).Valor(QStringLiteral("Precio")));
    if (tarifaFechada != 0)
        r[0] = tarifaFechada;
    AplicarRango(RangoPara(Recordadas.RangosGrupo.value(ClavePar(Lectura.GrupoCliente, Lectura.GrupoArticulo)), Cantidad),
                 r);
    AplicarRango(RangoPara(Recordadas.RangosCliente.value(CodigoArticulo), Cantidad), r);
}

// A row a joined read gave, kept only when its keys are spelt as the lists' reads compare them
// (texts as the engine's equality found them may differ in case); otherwise no row.
TFila SiEsLaMisma(TFila Fila, std::initializer_list<std::pair<const char*, QString>> Claves)
{
    if (!Fila.Existe)
        return {};
    for (const auto& [columna, valor] : Claves)
        if (Fila.Texto(QLatin1String(columna)) != valor)
            return {};
    return Fila;
}

// The rows of the day of one article, each part told apart by its first column: the groups'
// ranges (for the pair of groups the same groups' read finds, a group not found being the empty
// code), the customer's ranges, the dated prices and the customer's rows that give the article
// as an alternative code.
QString ConsultaDiaDeUnArticulo()
{
    const QString rango = QStringLiteral(" Linea, DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2,"
                                         " DtoLinea3, Comision");
    return QStringLiteral("SELECT 0 AS OrigenDiaLeido, GrupoAnalisisCliente, GrupoAnalisisArticulo,") + rango +
           QStringLiteral(" FROM GACLIARR JOIN (") + ConsultaGruposAnalisis() +
           QStringLiteral(") gd ON GrupoAnalisisCliente = COALESCE(gd.GrupoClienteLeido, '')"
                          " AND GrupoAnalisisArticulo = COALESCE(gd.GrupoArticuloLeido, '')"
                          " WHERE DesdeFecha <= ? AND HastaFecha >= ?"
                          " UNION ALL SELECT 1, CodigoArticulo, CodigoArticulo,") +
           rango +
           QStringLiteral(" FROM CLIEARTR WHERE DesdeFecha <= ? AND HastaFecha >= ? AND CodigoCliente = ?"
                          " AND CodigoArticulo = ?"
                          " UNION ALL SELECT 2, CodigoArticulo, NULL, NumeroTarifa, NULL, NULL, Precio, NULL, NULL, NULL, NULL"
                          " FROM TARIFA WHERE DesdeFecha <= ? AND HastaFecha >= ? AND CodigoArticulo = ?"
                          " UNION ALL SELECT 3, CodigoAlternativo, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
                          " FROM CLIEARTI WHERE CodigoCliente = ? AND CodigoAlternativo = ?");
}

// Where the day's columns of the joined read below begin: they are its last.
int PrimeraColumnaDelDia(const TSqlResult& r)
{
    int desde = int(r.columns.size()) - 1;
    while (desde > 0 && r.columns[desde].name.compare(QLatin1String("OrigenDiaLeido"), Qt::CaseInsensitive) != 0)
        --desde;
    return desde;
}

// The day's rows of the joined read below (its columns from the day's first on), kept as the
// pass keeps them.
void RecordarDiaLeido(const TSqlResult& r, int Desde, const QString& Articulo, TEspecificacionesRecordadas& R)
{
    const QVector<TSqlColumn> columnas = r.columns.mid(Desde);
    const TPosicionesColumnas posiciones = PosicionesColumnas(columnas);
    // A dated price as the lists' read of TARIFA names its columns.
    const QVector<TSqlColumn> tarifa{{QStringLiteral("NumeroTarifa"), columnas.value(3).type},
                                     {QStringLiteral("Precio"), columnas.value(6).type}};
    const TPosicionesColumnas posicionesTarifa = PosicionesColumnas(tarifa);
    QList<TFila> grupo, cliente;
    for (const QVector<QVariant>& fila : r.rows) {
        // No row of the day leaves the article's row alone, its day columns empty.
        if (fila.value(Desde).isNull())
            continue;
        const QVector<QVariant> f = fila.mid(Desde);
        const QString clave = ValorATexto(f.value(1));
        switch (f.value(0).toInt()) {
        case 0:
            grupo << TFila{columnas, f, true, posiciones};
            break;
        case 1:
            if (clave == Articulo)
                cliente << TFila{columnas, f, true, posiciones};
            break;
        case 2: {
            const TFila dada{tarifa, {f.value(3), f.value(6)}, true, posicionesTarifa};
            const auto it = R.TarifasFechadas.constFind(clave);
            if (it == R.TarifasFechadas.constEnd() ||
                dada.Numero(QStringLiteral("NumeroTarifa")) < it->Numero(QStringLiteral("NumeroTarifa")))
                R.TarifasFechadas.insert(clave, dada);
            break;
        }
        default:
            R.Alternativos.insert(clave);
        }
    }
    R.RangosGrupo = RangosPor(grupo, [](const TFila& f) {
        return ClavePar(f.Texto(QStringLiteral("GrupoAnalisisCliente")), f.Texto(QStringLiteral("GrupoAnalisisArticulo")));
    });
    R.RangosCliente = RangosPor(cliente, [&Articulo](const TFila&) { return Articulo; });
}

// What the lists' reads of a pass give one article, in one read from the article's row: the
// customer's row (the columns the lists' read takes), the article's description in the
// customer's language, its price in the customer's price list, the pair of groups'
// specification, the customer's own and both groups; and with it, a row for each of the day's
// rows (ConsultaDiaDeUnArticulo), the article's columns repeated (every table joined to the
// article's row is read by its whole key, so they are one row). False when it fails or no
// article is spelt so.
bool LeerUnArticulo(TSqlConnection& db, int Cliente, const QString& Articulo, const QDateTime& Dia, TLecturaCliente& l,
                    TEspecificacionesRecordadas& R)
{
    const QVariantList grupoCliente =
        ValoresGrupoAnalisis(QStringLiteral("CLIENTE"), QString::number(Cliente), QStringLiteral("Cliente"));
    const QVariantList grupoArticulo = ValoresGrupoAnalisis(QStringLiteral("ARTICULO"), Articulo, QStringLiteral("Articulo"));
    const QVariantList grupos = ValoresGruposAnalisis(grupoCliente, grupoArticulo);
    // The pair's specification as the lists' read finds it: a record without a group has the
    // empty group code (CodigoGrupoAnalisis).
    const TSqlResult r = LeerFilasTipadas(
        db,
        QStringLiteral("SELECT 1 AS HayArticuloLeido, a.*,"
                       " CASE WHEN c.Codigo IS NULL THEN 0 ELSE 1 END AS HayClienteLeido, c.Codigo, c.Tarifa, c.Idioma,"
                       " c.DtoLinea1, c.DtoLinea2, c.DtoLinea3, c.ModalidadIVA,"
                       " CASE WHEN d.CodigoArticulo IS NULL THEN 0 ELSE 1 END AS HayIdiomaLeido, d.*,"
                       " CASE WHEN t.CodigoArticulo IS NULL THEN 0 ELSE 1 END AS HayTarifaLeida, t.*,"
                       " CASE WHEN g.GrupoAnalisisCliente IS NULL THEN 0 ELSE 1 END AS HayGrupoLeido, g.*,"
                       " CASE WHEN ca.CodigoCliente IS NULL THEN 0 ELSE 1 END AS HayClienteArticuloLeido, ca.*,"
                       " 1 AS HayGruposLeidos, gr.GrupoClienteLeido, gr.GrupoArticuloLeido, dd.*"
                       " FROM ARTICULO a CROSS JOIN (") + ConsultaGruposAnalisis() +
            QStringLiteral(") gr LEFT JOIN CLIENTE c ON c.Codigo = ?"
                           " LEFT JOIN DESARTIC d ON c.Codigo IS NOT NULL AND d.CodigoArticulo = a.Codigo"
                           " AND d.Idioma = COALESCE(c.Idioma, '')"
                           " LEFT JOIN TARIFA t ON t.CodigoArticulo = a.Codigo"
                           " AND t.NumeroTarifa = CASE WHEN c.Codigo IS NULL THEN 1 ELSE COALESCE(c.Tarifa, 0) END"
                           " LEFT JOIN GACLIART g ON g.GrupoAnalisisCliente = COALESCE(gr.GrupoClienteLeido, '')"
                           " AND g.GrupoAnalisisArticulo = COALESCE(gr.GrupoArticuloLeido, '')"
                           " LEFT JOIN CLIEARTI ca ON ca.CodigoCliente = ? AND ca.CodigoArticulo = a.Codigo"
                           " LEFT JOIN (") + ConsultaDiaDeUnArticulo() +
            QStringLiteral(") dd ON 1 = 1 WHERE a.Codigo = ?"),
        grupos + QVariantList{Cliente, Cliente} + grupos +
            QVariantList{Dia, Dia, Dia, Dia, Cliente, Articulo, Dia, Dia, Articulo, Cliente, Articulo, Articulo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    l.Articulo = SiEsLaMisma(TramoDe(r, QStringLiteral("HayArticuloLeido"), QStringLiteral("HayClienteLeido")),
                             {{"Codigo", Articulo}});
    if (!l.Articulo.Existe)
        return false;
    // Both groups are the columns just before the day's.
    const int dia = PrimeraColumnaDelDia(r);
    const QVector<QVariant>& fila = r.rows[0];
    l.GrupoCliente = CodigoGrupoAnalisis(ValorATexto(fila.value(dia - 2)));
    l.GrupoArticulo = CodigoGrupoAnalisis(ValorATexto(fila.value(dia - 1)));
    l.Cliente = SiEsLaMisma(TramoDe(r, QStringLiteral("HayClienteLeido"), QStringLiteral("HayIdiomaLeido")), {});
    if (l.Cliente.Existe)
        l.Idioma = SiEsLaMisma(TramoDe(r, QStringLiteral("HayIdiomaLeido"), QStringLiteral("HayTarifaLeida")),
                               {{"CodigoArticulo", Articulo}, {"Idioma", l.Cliente.Texto(QStringLiteral("Idioma"))}});
    l.PrecioTarifa = SiEsLaMisma(TramoDe(r, QStringLiteral("HayTarifaLeida"), QStringLiteral("HayGrupoLeido")),
                                 {{"CodigoArticulo", Articulo}})
                         .Valor(QStringLiteral("Precio"));
    l.Grupo = SiEsLaMisma(TramoDe(r, QStringLiteral("HayGrupoLeido"), QStringLiteral("HayClienteArticuloLeido")),
                          {{"GrupoAnalisisCliente", l.GrupoCliente}, {"GrupoAnalisisArticulo", l.GrupoArticulo}});
    l.ClienteArticulo =
        SiEsLaMisma(TramoDe(r, QStringLiteral("HayClienteArticuloLeido"), QStringLiteral("HayGruposLeidos")),
                    {{"CodigoArticulo", Articulo}});
    RecordarDiaLeido(r, dia, Articulo, R);
    return true;
}

// The pass of one article (a line at the counter, an order line) in the one read above; false,
// with nothing kept, when the lists' reads must answer.
bool RecordarUnArticulo(TSqlConnection& db, int Cliente, const QString& Articulo, TEspecificacionesRecordadas& R)
{
    TLecturaCliente l;
    TEspecificacionesRecordadas leidas;
    leidas.Cliente = R.Cliente;
    leidas.Dia = R.Dia;
    if (!LeerUnArticulo(db, Cliente, Articulo, R.Dia, l, leidas))
        return false;
    leidas.Lecturas.insert(Articulo, l);
    R = std::move(leidas);
    return true;
}
} // namespace

void TMDAlmacen::RecordarEspecificaciones(int CodigoCliente, const QStringList& Articulos, const QDateTime& Fecha)
{
    TSqlConnection& db = Conexion();
    auto r = std::make_shared<TEspecificacionesRecordadas>();
    m_existenciasRecordadas.clear();
    r->Cliente = CodigoCliente;
    r->Dia = InicioDia(Fecha.date());
    // Each article once, in the order of the lines (an order repeats its articles).
    QStringList articulos;
    QSet<QString> vistos;
    vistos.reserve(Articulos.size());
    for (const QString& a : Articulos)
        if (!a.isEmpty() && !vistos.contains(a)) {
            vistos.insert(a);
            articulos << a;
        }
    if (articulos.size() == 1 && RecordarUnArticulo(db, CodigoCliente, articulos.first(), *r)) {
        m_recordadas = r;
        return;
    }
    constexpr int kParesPorTramo = kValoresPorLista / 2;
    for (qsizetype desde = 0; desde < articulos.size(); desde += kParesPorTramo) {
        QList<QPair<int, QString>> pares;
        for (const QString& a : articulos.mid(desde, kParesPorTramo))
            pares << qMakePair(CodigoCliente, a);
        const auto lecturas = LecturasDePares(db, pares, true);
        for (auto it = lecturas.constBegin(); it != lecturas.constEnd(); ++it)
            r->Lecturas.insert(it.key().second, *it);
    }
    const QVariantList dia{r->Dia, r->Dia};
    for (const TFila& f : FilasDeLista(db, QStringLiteral("SELECT * FROM TARIFA WHERE DesdeFecha <= ? AND HastaFecha >= ?"
                                                          " AND CodigoArticulo IN ("),
                                       dia, articulos)) {
        const QString a = f.Texto(QStringLiteral("CodigoArticulo"));
        const auto it = r->TarifasFechadas.constFind(a);
        if (it == r->TarifasFechadas.constEnd() ||
            f.Numero(QStringLiteral("NumeroTarifa")) < it->Numero(QStringLiteral("NumeroTarifa")))
            r->TarifasFechadas.insert(a, f);
    }
    QStringList gruposArticulo;
    QString grupoCliente;
    for (const TLecturaCliente& l : std::as_const(r->Lecturas)) {
        grupoCliente = l.GrupoCliente;
        if (!gruposArticulo.contains(l.GrupoArticulo))
            gruposArticulo << l.GrupoArticulo;
    }
    r->RangosGrupo = RangosPor(
        FilasDeLista(db, QStringLiteral("SELECT * FROM GACLIARR WHERE DesdeFecha <= ? AND HastaFecha >= ?"
                                        " AND GrupoAnalisisCliente = ? AND GrupoAnalisisArticulo IN ("),
                     dia + QVariantList{grupoCliente}, gruposArticulo),
        [](const TFila& f) {
            return ClavePar(f.Texto(QStringLiteral("GrupoAnalisisCliente")), f.Texto(QStringLiteral("GrupoAnalisisArticulo")));
        });
    r->RangosCliente = RangosPor(
        FilasDeLista(db, QStringLiteral("SELECT * FROM CLIEARTR WHERE DesdeFecha <= ? AND HastaFecha >= ?"
                                        " AND CodigoCliente = ? AND CodigoArticulo IN ("),
                     dia + QVariantList{CodigoCliente}, articulos),
        [](const TFila& f) { return f.Texto(QStringLiteral("CodigoArticulo")); });
    for (const TFila& f : FilasDeLista(db, QStringLiteral("SELECT CodigoAlternativo FROM CLIEARTI WHERE CodigoCliente = ?"
                                                          " AND CodigoAlternativo IN ("),
                                       {CodigoCliente}, articulos))
        r->Alternativos.insert(f.Texto(QStringLiteral("CodigoAlternativo")));
    m_recordadas = r;
}

void TMDAlmacen::OlvidarEspecificaciones()
{
    m_recordadas.reset();
    m_existenciasRecordadas.clear();
}

bool TMDAlmacen::FilasRecordadas(int CodigoCliente, const QString& CodigoArticulo, const TFila*& Cliente,
                                 const TFila*& Articulo) const
{
    const TLecturaCliente* l = LecturaRecordada(m_recordadas.get(), CodigoCliente, CodigoArticulo);
    if (!l)
        return false;
    Cliente = &l->Cliente;
    Articulo = &l->Articulo;
    return true;
}

const TFila* TMDAlmacen::ArticuloRecordado(const QString& CodigoArticulo) const
{
    if (!m_recordadas)
        return nullptr;
    const auto it = m_recordadas->Lecturas.constFind(CodigoArticulo);
    return it == m_recordadas->Lecturas.constEnd() ? nullptr : &it->Articulo;
}

bool TMDAlmacen::ArticuloRecordado(const QString& CodigoArticulo, const QStringList& Columnas,
                                   QVariantMap& Valores) const
{
    const TFila* articulo = ArticuloRecordado(CodigoArticulo);
    if (!articulo)
        return false;
    for (const QString& c : Columnas)
        Valores.insert(c, articulo->Valor(c));
    return true;
}

// The code is the article's own for the customer's look-up when the customer's specification of
// it exists, or when no specification of the customer gives it as an alternative code (the
// look-up then finds the article itself).
bool TMDAlmacen::CodigoClienteRecordado(int CodigoCliente, const QString& CualquierCodigo) const
{
    const TLecturaCliente* l = CodigoCliente == 0 ? nullptr
                                                  : LecturaRecordada(m_recordadas.get(), CodigoCliente, CualquierCodigo);
    return l && (l->ClienteArticulo.Existe || !m_recordadas->Alternativos.contains(CualquierCodigo));
}

double TMDAlmacen::ComisionAgente(int CodigoCliente, int CodigoAgente)
{
    const bool recordar = m_recordadas && m_recordadas->Cliente == CodigoCliente;
    if (recordar && m_recordadas->Comisiones.contains(CodigoAgente))
        return m_recordadas->Comisiones.value(CodigoAgente);
    double comision = ANumero(LeerValor(
        Conexion(),
        QStringLiteral("SELECT co.Comision FROM COMISION co"
                       " JOIN AGENTE a ON co.CodigoAgente = a.Codigo AND co.CodigoAgente = ?"
                       " JOIN CLIENTE cli ON co.NumeroComision = cli.Tarifa AND cli.Codigo = ?"),
        {CodigoAgente, CodigoCliente}));
    if (!std::isfinite(comision))
        comision = 0;
    if (recordar)
        m_recordadas->Comisiones.insert(CodigoAgente, comision);
    return comision;
}

QVariant TMDAlmacen::MirarEspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo,
                                                const QString& Campos)
{
    if (const TLecturaCliente* recordada = LecturaRecordada(m_recordadas.get(), CodigoCliente, CodigoArticulo))
        return Componer(*recordada, Campos);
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
    const QHash<QPair<int, QString>, TLecturaCliente> lecturas =
        LecturasDePares(Conexion(), Pares, Peticion(Campos).contains(kPrecioVenta));
    for (auto it = lecturas.constBegin(); it != lecturas.constEnd(); ++it)
        Resultado.insert(it.key(), Componer(*it, Campos));
}

QVariant TMDAlmacen::MirarEspecificacionRangoCliente(int CodigoCliente,
                                                     const QString& CodigoArticulo,
                                                     const QDateTime& Fecha, double Cantidad,
                                                     double Cambio)
{
    TSqlConnection& db = Conexion();
    const QString campos = QStringLiteral("PrecioVenta;DtoLinea1;DtoLinea2;DtoLinea3;Comision");
    const TLecturaCliente* recordada = LecturaRecordada(m_recordadas.get(), CodigoCliente, CodigoArticulo);
    TLecturaCliente leida;
    const QVariant especificacion = recordada ? Componer(*recordada, campos)
                                              : EspecificacionCliente(db, CodigoCliente, CodigoArticulo, campos, leida);
    const TLecturaCliente& lectura = recordada ? *recordada : leida;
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
    if (recordada && m_recordadas->Dia == dia) {
        AplicarRangosRecordados(*m_recordadas, lectura, CodigoArticulo, Cantidad, r);
    } else {
        AplicarRangosLeidos(db, lectura, CodigoCliente, CodigoArticulo, dia, Cantidad, r);
    }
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
