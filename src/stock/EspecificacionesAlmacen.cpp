/*
 * Reads single rows and values through bound SQL, and turns them into text, numbers or typed
 * variants for the rest of the module. LeerFila builds a TFila, and lookups by column name go
 * through a map shared by results whose column names match. On top of that sit the "Campo:Clave"
 * elements, the analysis group queries, the currency rate and the tax rates. Failures are mostly
 * silent: a failed query, a missing row or a missing ModuloDatos ends in a null, an empty text, 0
 * or, for a currency rate, 1. Each query builder has a matching function for its values, and the
 * two must keep the same order.
 */
#include "stock/EspecificacionesAlmacen.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlListas.h"

#include <cmath>

namespace especificaciones
{

namespace
{
TPosicionesColumnas NuevasPosiciones(const QVector<TSqlColumn>& Columnas)
{
    auto posiciones = std::make_shared<QHash<QString, int>>();
    // Two keys per column: the name as given and its lower-case form.
    posiciones->reserve(Columnas.size() * 2);
    // The first of two columns of one name wins, as the search finds it.
    for (int i = int(Columnas.size()) - 1; i >= 0; --i) {
        posiciones->insert(Columnas[i].name, i);
        posiciones->insert(Columnas[i].name.toLower(), i);
    }
    return posiciones;
}

// Order and letter case count, types do not: positions are derived from names alone, so lists that
// differ only in types can share one map.
bool MismosNombres(const QVector<TSqlColumn>& A, const QVector<TSqlColumn>& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (A[i].name != B[i].name)
            return false;
    return true;
}
} // namespace

TPosicionesColumnas PosicionesColumnas(const QVector<TSqlColumn>& Columnas)
{
    // The same statements are read again and again (each line of a document, each line at the
    // counter), and the positions depend on the names alone: the column lists seen lately keep
    // theirs, the most recent first.
    struct TVistas
    {
        QVector<TSqlColumn> Columnas;
        TPosicionesColumnas Posiciones;
    };
    constexpr qsizetype kVistas = 32;
    // One list per thread, so no lock is needed. The maps are const and held by shared pointer, so
    // a row keeps its map even after the entry is dropped from here.
    thread_local QList<TVistas> vistas;
    for (qsizetype k = 0; k < vistas.size(); ++k) {
        if (!MismosNombres(vistas[k].Columnas, Columnas))
            continue;
        // Moving a hit to the front leaves the least recently used entry last, which is the one
        // removed when the list is full.
        if (k > 0)
            vistas.move(k, 0);
        return vistas.first().Posiciones;
    }
    if (vistas.size() == kVistas)
        vistas.removeLast();
    vistas.prepend({Columnas, NuevasPosiciones(Columnas)});
    return vistas.first().Posiciones;
}

// Both roads give the same index for a name in any case: "CODIGO" misses the exact key of a column
// "Codigo" and is found as "codigo". Returns -1 when there is no such column.
int TFila::Indice(const QString& Columna) const
{
    if (Posiciones) {
        const auto exacta = Posiciones->constFind(Columna);
        if (exacta != Posiciones->constEnd())
            return *exacta;
        return Posiciones->value(Columna.toLower(), -1);
    }
    for (int i = 0; i < Columnas.size(); ++i)
        if (Columnas[i].name.compare(Columna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Existe is tested as well as the index because a query without rows still fills Columnas while
// Valores stays empty.
QVariant TFila::Valor(const QString& Columna) const
{
    const int i = Indice(Columna);
    return Existe && i >= 0 ? Valores[i] : QVariant();
}

QString TFila::Texto(const QString& Columna) const { return ValorATexto(Valor(Columna)); }

double TFila::Numero(const QString& Columna) const { return ANumero(Valor(Columna)); }

// The index goes straight into Columnas, so it must come from a successful Indice. A type not
// listed here, such as a boolean, counts as text.
bool TFila::EsTexto(int i) const
{
    switch (Columnas[i].type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return false;
    default:
        return true;
    }
}

// Only the first row is used, so a statement that may return several must order them itself. The
// columns are kept even without rows, which lets TieneColumna answer for an empty result; after a
// failure there are none.
TFila LeerFila(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    TFila fila;
    if (!r.ok)
        return fila;
    fila.Columnas = r.columns;
    fila.Posiciones = PosicionesColumnas(r.columns);
    if (!r.rows.isEmpty()) {
        fila.Valores = r.rows[0];
        fila.Existe = true;
    }
    return fila;
}

// A null result does not tell a failed query from a missing row or a null column.
QVariant LeerValor(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    const TFila fila = LeerFila(Conexion, Sql, Valores);
    return fila.Existe && !fila.Valores.isEmpty() ? fila.Valores[0] : QVariant();
}

QStringList Peticion(const QString& Campos)
{
    QStringList nombres;
    for (const QString& n : Campos.split(QLatin1Char(';'))) {
        // An empty element ends the request instead of being skipped: "A;B;" gives A and B, but
        // "A;;B" gives A alone.
        if (n.isEmpty())
            break;
        nombres << n;
    }
    return nombres;
}

QString CampoDe(const QString& Elemento)
{
    // The text before the first ':' (the whole of it, shared, when there is none).
    const qsizetype dos = Elemento.indexOf(QLatin1Char(':'));
    return dos < 0 ? Elemento : Elemento.left(dos);
}

// Everything after the first ':' is the key, later colons included: "Campo:a:b" gives "a:b".
// "Campo:" gives an empty key and so reads like "Campo".
QString ClaveDe(const QString& Elemento)
{
    return Elemento.contains(QLatin1Char(':')) ? Elemento.section(QLatin1Char(':'), 1) : QString();
}

QVariant ValorTexto(const TFila& Fila, const QString& Elemento)
{
    const QString texto = Fila.Texto(CampoDe(Elemento));
    const QString clave = ClaveDe(Elemento);
    return clave.isEmpty() ? texto : ValorClave(clave, texto);
}

QVariant ValorElemento(const TFila& Fila, const QString& Elemento)
{
    const int c = Fila.Indice(CampoDe(Elemento));
    // The column index is checked first, since EsTexto would index with -1. An element with a key
    // goes through the text road whatever its column's type.
    if (c < 0 || !Fila.Existe || Fila.EsTexto(c) || !ClaveDe(Elemento).isEmpty())
        return ValorTexto(Fila, Elemento);
    // A null number or date comes back as a null variant, not as 0 or an empty text.
    return Fila.Valores[c];
}

QString ParamGeneral(const QString& Nombre)
{
    return ModuloDatos ? ValorATexto(ModuloDatos->ParamGeneral(Nombre)) : QString();
}

double ParamGeneralNumero(const QString& Nombre) { return TextoANumero(ParamGeneral(Nombre)); }

namespace
{
QString CategoriaPorDefecto(const QString& Perfil)
{
    return ModuloDatos ? ModuloDatos->CategoriaGrupoPorDefecto(Perfil) : QString();
}
} // namespace

QString ConsultaGrupoAnalisis()
{
    // The lowest group of the key: its groups join their definitions, so none is null.
    return QStringLiteral("SELECT MIN(T.GrupoAnalisis) FROM GRANTAB T"
                          " JOIN GRANALIS G ON T.GrupoAnalisis = G.Codigo"
                          " WHERE T.NombreTabla = ? AND T.ClaveTabla = ? AND G.CategoriaGrupo = ?");
}

// In the order of the three markers of ConsultaGrupoAnalisis: table, key, category.
QVariantList ValoresGrupoAnalisis(const QString& Tabla, const QString& Clave, const QString& Perfil)
{
    return {Tabla, Clave, CategoriaPorDefecto(Perfil)};
}

// Ten markers: three for each CASE (table, key, category), then table and key of each record in
// the WHERE. The category is tested only inside the CASE, so a record without a group in it gives
// a null in its own column and leaves the other's alone.
QString ConsultaGruposAnalisis()
{
    // Each group as ConsultaGrupoAnalisis takes it, both from one pass over their keys' rows: one
    // row always, which the engine reads once (a sub-query of its own, never copied into each
    // place that names its columns).
    const QString uno = QStringLiteral("MIN(CASE WHEN T.NombreTabla = ? AND T.ClaveTabla = ? AND G.CategoriaGrupo = ?"
                                       " THEN T.GrupoAnalisis END)");
    return QStringLiteral("SELECT ") + uno + QStringLiteral(" AS GrupoClienteLeido, ") + uno +
           QStringLiteral(" AS GrupoArticuloLeido FROM GRANTAB T JOIN GRANALIS G ON T.GrupoAnalisis = G.Codigo"
                          " WHERE (T.NombreTabla = ? AND T.ClaveTabla = ?) OR (T.NombreTabla = ? AND T.ClaveTabla = ?)");
}

QVariantList ValoresGruposAnalisis(const QVariantList& Primero, const QVariantList& Segundo)
{
    // A profile without a category binds no value, as a plain read binds its empty text, on
    // whatever road the read goes.
    QVariantList valores = Primero + Segundo + Primero.mid(0, 2) + Segundo.mid(0, 2);
    for (QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QVariant();
    return valores;
}

QString CodigoGrupoAnalisis(const QString& Grupo)
{
    // The literal is empty but not null, which is the difference that matters when the code is
    // bound.
    return Grupo.isNull() ? QStringLiteral("") : Grupo;
}

QString GrupoAnalisis(TSqlConnection& Conexion, const QString& Tabla, const QString& Clave,
                      const QString& Perfil)
{
    return CodigoGrupoAnalisis(
        ValorATexto(LeerValor(Conexion, ConsultaGrupoAnalisis(), ValoresGrupoAnalisis(Tabla, Clave, Perfil))));
}

QPair<QHash<QString, QString>, QHash<QString, QString>> GruposClientesArticulos(TSqlConnection& Conexion,
                                                                              const QStringList& Clientes,
                                                                              const QStringList& Articulos)
{
    const QString cliente = QStringLiteral("CLIENTE"), articulo = QStringLiteral("ARTICULO");
    // An empty list would leave its IN with nothing to bind, and too many keys would not fit one
    // statement; both cases take one read per table, in chunks.
    if (Clientes.isEmpty() || Articulos.isEmpty() || Clientes.size() + Articulos.size() > kValoresPorLista)
        return {GruposAnalisis(Conexion, cliente, Clientes, QStringLiteral("Cliente")),
                GruposAnalisis(Conexion, articulo, Articulos, QStringLiteral("Articulo"))};
    // Each half is the read of one table, told apart by its first column; the lowest group of
    // each key first, as the single look-up takes it.
    auto mitad = [](int Lado, qsizetype Claves) {
        return QStringLiteral("SELECT %1, T.ClaveTabla, T.GrupoAnalisis FROM GRANTAB T"
                              " JOIN GRANALIS G ON T.GrupoAnalisis = G.Codigo"
                              " WHERE T.NombreTabla = ? AND G.CategoriaGrupo = ? AND T.ClaveTabla IN (")
                   .arg(Lado) +
               MarcadoresLista(int(Claves)) + QLatin1Char(')');
    };
    // The values follow the text of the union: table, category and keys of the customers, then the
    // same for the articles.
    QVariantList valores{cliente, CategoriaPorDefecto(QStringLiteral("Cliente"))};
    for (const QString& c : Clientes)
        valores << c;
    valores << articulo << CategoriaPorDefecto(QStringLiteral("Articulo"));
    for (const QString& a : Articulos)
        valores << a;
    const TSqlResult r = Conexion.Execute(mitad(0, Clientes.size()) + QStringLiteral(" UNION ALL ") +
                                              mitad(1, Articulos.size()) + QStringLiteral(" ORDER BY 3"),
                                          valores);
    QPair<QHash<QString, QString>, QHash<QString, QString>> grupos;
    for (const QVector<QVariant>& f : r.rows) {
        // Rows of both halves arrive mixed, sorted by group (column 3), so the first one seen for
        // a key holds its lowest group and later ones are ignored. The maps are keyed by the text
        // the table returns, not by the one asked for.
        QHash<QString, QString>& de = f[0].toInt() == 0 ? grupos.first : grupos.second;
        if (!de.contains(f[1].toString()))
            de.insert(f[1].toString(), ValorATexto(f[2]));
    }
    return grupos;
}

QHash<QString, QString> GruposAnalisis(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Claves,
                                       const QString& Perfil)
{
    QHash<QString, QString> grupos;
    const QString categoria = CategoriaPorDefecto(Perfil);
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        // Each key's lowest group first, as the single look-up takes it.
        const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT T.ClaveTabla, T.GrupoAnalisis FROM GRANTAB T"
                                                             " JOIN GRANALIS G ON T.GrupoAnalisis = G.Codigo"
                                                             " WHERE T.NombreTabla = ? AND G.CategoriaGrupo = ?"
                                                             " AND T.ClaveTabla IN (") +
                                                  MarcadoresLista(int(trozo.size())) +
                                                  QStringLiteral(") ORDER BY 2"),
                                              QVariantList{Tabla, categoria} + trozo);
        for (const QVector<QVariant>& f : r.rows)
            if (!grupos.contains(f[0].toString()))
                grupos.insert(f[0].toString(), ValorATexto(f[1]));
    }
    return grupos;
}

// Setting position 3 of a list of one element adds three nulls and then fills the last. The index
// must not be negative.
void PonerEnPosicion(QVariantList& Resultado, int i, const QVariant& Valor)
{
    while (Resultado.size() <= i)
        Resultado << QVariant();
    Resultado[i] = Valor;
}

double ANumero(const QVariant& Valor)
{
    if (Valor.isNull())
        return 0;
    // QVariant's own conversion does not accept a decimal comma: it would read "2,5" as 0.
    if (Valor.typeId() == QMetaType::QString)
        return TextoANumero(Valor.toString());
    return Valor.toDouble();
}

// The LEFT JOIN keeps the record's row when its currency is missing, with a null rate. That null,
// a missing record, a failed read and a stored 0 all reach the last line as 0 and give 1.
double CambioMonedaDe(TSqlConnection& Conexion, const QString& Tabla, int Codigo)
{
    // The table name is one of two constants of the callers, never outside input.
    const double cambio = ANumero(LeerValor(
        Conexion,
        QStringLiteral("SELECT M.Cambio FROM %1 C LEFT JOIN MONEDA M ON C.CodigoMoneda = M.Codigo"
                       " WHERE C.Codigo = ?")
            .arg(Tabla == QLatin1String("PROVEEDR") ? QStringLiteral("PROVEEDR")
                                                     : QStringLiteral("CLIENTE")),
        {Codigo}));
    return std::isfinite(cambio) && cambio != 0 ? cambio : 1.0;
}

namespace
{
// Keeps the index into the rate tables between 0 and 5: a type 7 shows the warning and continues
// as 0.
int TipoValido(int Tipo, const QString& CodigoArticulo)
{
    if (Tipo >= 0 && Tipo <= 5)
        return Tipo;
    MensajeAviso(QStringLiteral("¡El tipo de IVA %1 del artículo %2 no existe: se aplica el tipo 0!")
                     .arg(Tipo)
                     .arg(CodigoArticulo));
    return 0;
}
} // namespace

double PorcentajeIVA(int Tipo, const QString& CodigoArticulo)
{
    // The type is checked before the data module, so a wrong one warns even when there are no
    // rates to read. Asking for both the VAT and the surcharge of such an article warns twice.
    const int t = TipoValido(Tipo, CodigoArticulo);
    return ModuloDatos ? ModuloDatos->PorcentajeIVA[t] : 0;
}

double PorcentajeRecargo(int Tipo, const QString& CodigoArticulo)
{
    const int t = TipoValido(Tipo, CodigoArticulo);
    return ModuloDatos ? ModuloDatos->PorcentajeRgo[t] : 0;
}

} // namespace especificaciones
