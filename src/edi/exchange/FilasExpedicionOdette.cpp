/*
 * Turns delivery notes into the header and line rows of the two dispatch documents, and declares
 * the tables those rows fill. Preparar drives it: it reads the notes of the range, cuts them into
 * windows, has LeerVentana load what a window needs into the maps of TVentana, then lets Cabecera
 * and Lineas build the rows from those maps alone, so LeerVentana must succeed before either runs.
 * m_documento, fixed at construction, decides which lookups are made and which columns are filled.
 * A failed statement ends the run with its reason in m_error.
 */
#include "edi/exchange/FilasExpedicionOdette.h"

#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>

#include <cmath>

namespace
{
using TClaveLinea = QPair<qint64, int>;

// The names here must stay equal to the keys of the map Cabecera returns for the advice, since
// name is all that ties a value to its column. The last number is the width of a text column and
// is 0 for numbers and dates.
const QList<TColumnaTablaListado> kCabeceraAviso = {
    {"NumeroAlbaran", "ftInteger", 0},           {"NumeroCopias", "ftSmallint", 0},
    {"CodigoProveedor", "ftString", 20},         {"NombreTransportista", "ftString", 40},
    {"DireccionTransportista", "ftString", 100}, {"CodigoPostalTransportista", "ftString", 20},
    {"PoblacionTransportista", "ftString", 40},  {"ProvinciaTransportista", "ftString", 40},
    {"TelefonoTransportista", "ftString", 40},   {"FaxTransportista", "ftString", 40},
    {"CodigoCliente", "ftInteger", 0},           {"NombreCliente", "ftString", 40},
    {"PoblacionCliente", "ftString", 40},        {"FechaLlegada", "ftDateTime", 0},
    {"FechaRecogida", "ftDateTime", 0},          {"DesdeHoraRecogida", "ftDateTime", 0},
    {"HastaHoraRecogida", "ftDateTime", 0}};

// The dispatch document's counterpart, matched by the second map in Cabecera. It shares only some
// columns with the advice, so a column wanted in both documents has to be added to both lists and
// both maps.
const QList<TColumnaTablaListado> kCabeceraExpedicion = {
    {"NumeroAlbaran", "ftInteger", 0},         {"NumeroCopias", "ftSmallint", 0},
    {"CodigoDestinatario", "ftString", 20},    {"PuntoDescarga", "ftString", 20},
    {"CodigoProveedorOdette", "ftString", 20}, {"Matricula", "ftString", 20},
    {"NombreTransportista", "ftString", 40},   {"CodigoCliente", "ftInteger", 0},
    {"CodigoTransporte", "ftSmallint", 0},     {"NumeroBultos", "ftInteger", 0},
    {"FechaLlegada", "ftDateTime", 0},         {"HoraLlegada", "ftDateTime", 0}};

// Lineas fills these for the advice. CodigoDireccionEnvio is a number here although the note holds
// it as text, which is why Lineas converts it and leaves the column out when the conversion fails.
const QList<TColumnaTablaListado> kLineasAviso = {
    {"NumeroAlbaran", "ftInteger", 0},      {"Linea", "ftSmallint", 0},
    {"CodigoEnvase", "ftString", 30},       {"DescripcionEnvase", "ftString", 40},
    {"TipoEnvase", "ftString", 20},         {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftString", 40},        {"CodigoAlternativo", "ftString", 40},
    {"NumeroEnvases", "ftInteger", 0},      {"CantidadArticulo", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0},            {"CodigoDireccionEnvio", "ftSmallint", 0}};

// Lineas fills these for the dispatch document. The two label columns are memos, unlike the other
// texts, and receive the ranges that AmpliarRango builds.
const QList<TColumnaTablaListado> kLineasExpedicion = {
    {"NumeroAlbaran", "ftInteger", 0},        {"Linea", "ftSmallint", 0},
    {"CodigoEnvase", "ftString", 30},         {"DescripcionEnvase", "ftString", 40},
    {"TipoEnvase", "ftString", 20},           {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftString", 40},          {"CodigoAlternativo", "ftString", 30},
    {"UnidadMedida", "ftString", 5},          {"CantidadPorEnvase", "ftFloat", 0},
    {"CantidadTotal", "ftFloat", 0},          {"NumeroEnvases", "ftInteger", 0},
    {"NumeroLote", "ftString", 20},           {"Cantidad", "ftFloat", 0},
    {"Pais", "ftString", 20},                 {"SuPedido", "ftString", 30},
    {"NumeroOrden", "ftString", 30},          {"NumeroEtiquetaMaestra", "ftMemo", 10},
    {"NumeroEtiquetaEnvase", "ftMemo", 10},   {"NumeroRegistro", "ftInteger", 0},
    {"LineaRegistro", "ftSmallint", 0},       {"LineaAlbaran", "ftSmallint", 0}};

// A null or a text that is no number comes back as 0, so null and 0 cannot be told apart
// afterwards. Where that matters, as when the keys of a lookup are collected, NuloFila is asked
// first.
qint64 Entero(const QVariantMap& f, const char* c)
{
    return ValorFila(f, c).toLongLong();
}
} // namespace

// What one window of notes reads at once, keyed for the walk.
struct TFilasExpedicionOdette::TVentana {
    // The order inside each list matters: Lineas takes the last package's values for most columns,
    // and the first and last labels for the ranges.
    QHash<qint64, QList<QVariantMap>> Paquetes; // by note, in the packing list's order
    // A package finds its line here through its LineaAlbaran. A package without an entry is
    // skipped both when the lookups are collected and when the lines are built.
    QHash<TClaveLinea, QVariantMap> Lineas;     // by note and line
    // Filled for the advice only, the one document that prints it.
    QHash<qint64, QString> CodigoProveedor;     // by customer
    QHash<qint64, QVariantMap> Transportes;     // by carrier
    QHash<QString, QVariantMap> Envases;        // by package code
    QHash<QString, QString> Unidades;           // by article
    // This map, Unidades and Mensajes stay empty for the advice, whose lines have no column for
    // them.
    QHash<qint64, QString> Pedidos;             // the customer's order reference by order
    QHash<TClaveLinea, QDateTime> Mensajes;     // the latest EDI message by order line
    // By customer and article. Each value is a list holding the fields in the order LeerVentana
    // asked for them, and Lineas picks them by position.
    QHash<QPair<int, QString>, QVariant> Especificaciones;
};

// One article of a note's packages.
struct TFilasExpedicionOdette::TGrupo {
    int NumeroEnvases = 0;
    // Cantidad and PesoBruto add up over the packages, while UltimaCantidad is overwritten by each
    // one: packages of 10, 10 and 4 leave 24 in Cantidad and 4 in UltimaCantidad.
    double Cantidad = 0, PesoBruto = 0, UltimaCantidad = 0;
    QString CodigoEnvase, CodigoAlternativo, Descripcion, UnidadMedida, SuPedido, NumeroOrden, NumeroLote;
    double CantidadPorEnvase = 0;
    // Label ranges, empty until the first package and widened by AmpliarRango with each further
    // one.
    QString Maestra, Envase;
};

QString TFilasExpedicionOdette::TipoImpreso(TDocumentoExpedicion Documento)
{
    return Documento == TDocumentoExpedicion::AvisoTransporte ? QStringLiteral("Aviso Transporte")
                                                              : QStringLiteral("Albaran EDI");
}

QList<TColumnaTablaListado> TFilasExpedicionOdette::ColumnasCabecera(TDocumentoExpedicion Documento)
{
    return Documento == TDocumentoExpedicion::AvisoTransporte ? kCabeceraAviso : kCabeceraExpedicion;
}

QList<TColumnaTablaListado> TFilasExpedicionOdette::ColumnasLineas(TDocumentoExpedicion Documento)
{
    return Documento == TDocumentoExpedicion::AvisoTransporte ? kLineasAviso : kLineasExpedicion;
}

QString TFilasExpedicionOdette::DeclaracionCabecera(TDocumentoExpedicion Documento)
{
    const QList<TColumnaTablaListado> c = ColumnasCabecera(Documento);
    return DeclaracionTablaListado("Tabla Temporal", c.constData(), size_t(c.size()), 1, "NumeroAlbaran");
}

// The key holds because Lineas numbers the rows from 1 within each note and each note of the range
// is built once.
QString TFilasExpedicionOdette::DeclaracionLineas(TDocumentoExpedicion Documento)
{
    const QList<TColumnaTablaListado> c = ColumnasLineas(Documento);
    return DeclaracionTablaListado("Tabla Temporal 1", c.constData(), size_t(c.size()), 2, "NumeroAlbaran;Linea");
}

QString TFilasExpedicionOdette::AmpliarRango(const QString& Rango, const QString& Numero)
{
    if (Rango.isEmpty())
        return Numero;
    // Splitting "100..101" at its dots gives "100", an empty part and "101", so three parts or
    // more mark a range and the first is its start; adding "105" then gives "100..105". A single
    // label such as "100" stays whole and becomes the start. The end is the latest label read, not
    // the highest, and gaps between the two do not show.
    const QStringList partes = Rango.split(QLatin1Char('.'));
    return (partes.size() >= 3 ? partes.first() : Rango) + QStringLiteral("..") + Numero;
}

// Answers false for a missing table and for a failed statement as well as for an empty table. It
// does not set m_error, so a caller cannot tell these cases apart through Error().
bool TFilasExpedicionOdette::HayAlbaranes()
{
    if (!m_c.Catalogue().TableExists(QStringLiteral("ALBARAN")))
        return false;
    const TSqlResult r = m_c.Execute(QStringLiteral("SELECT NumeroAlbaran FROM ALBARAN WHERE NumeroAlbaran IS NOT NULL "
                                                    "ORDER BY NumeroAlbaran LIMIT 1"));
    return r.ok && !r.rows.isEmpty();
}

// Each slice gets its own condition in place of "%1" with its values bound, and Fila is called
// once per row as the slices are answered. A slice that fails stops the run, but the rows of
// earlier slices have already been handed to Fila, so what it filled is to be used only after a
// true result.
bool TFilasExpedicionOdette::PorLista(const QString& Sql, const QVariantList& Valores, const QString& Tipo,
                                      const std::function<void(const QVariantMap&)>& Fila)
{
    for (const QVariantList& trozo : TrozosLista(Valores)) {
        const TListaLigada lista = ListaLigada(m_c, trozo, Tipo);
        const TSqlResult r = m_c.Execute(Sql.arg(lista.Condicion), lista.Valores);
        if (!r.ok) {
            m_error = r.error;
            return false;
        }
        for (int i = 0; i < r.rows.size(); ++i)
            Fila(FilaPorNombre(r, i));
    }
    return true;
}

bool TFilasExpedicionOdette::Preparar(const TDatosExpedicion& Datos, QList<TAlbaranExpedicion>& Albaranes)
{
    // Both are reset first so that a second run on the same object shows neither the error nor the
    // notes of the one before.
    m_error.clear();
    Albaranes.clear();
    // Both ends of the range are included. All note headings are read at once, and only what hangs
    // from them is read by window. The order of this statement is the order of the result.
    const TSqlResult r = m_c.Execute(
        QStringLiteral("SELECT NumeroAlbaran, CodigoCliente, Nombre, Poblacion, CodigoTransporte, CodigoDireccionEnvio, "
                       "SuPedido FROM ALBARAN WHERE NumeroAlbaran >= ? AND NumeroAlbaran <= ? ORDER BY NumeroAlbaran"),
        {Datos.DesdeAlbaran, Datos.HastaAlbaran});
    if (!r.ok) {
        m_error = r.error;
        return false;
    }
    // With 200 notes to a window, 450 notes make three turns of 200, 200 and 50. The inner loop
    // also stops at the end of the rows, which is what makes the last window short.
    for (int desde = 0; desde < r.rows.size(); desde += kAlbaranesPorVentana) {
        QList<QVariantMap> ventana;
        for (int i = desde; i < r.rows.size() && i < desde + kAlbaranesPorVentana; ++i)
            ventana << FilaPorNombre(r, i);
        // A fresh set of maps for each window keeps memory bound to one window, and nothing of the
        // previous notes can leak into these.
        TVentana v;
        // The notes of earlier windows are still in Albaranes at this point, so a false result
        // must be heeded before the list is used.
        if (!LeerVentana(ventana, v))
            return false;
        for (const QVariantMap& a : std::as_const(ventana))
            Albaranes << TAlbaranExpedicion{Cabecera(a, Datos, v), Lineas(a, v)};
    }
    return true;
}

// Works in two stages. Packages, lines, customers and carriers are found from the notes
// themselves; package kinds, articles, orders, messages and specifications only from the packages
// and lines just read, so the first stage has to come first. A table that does not exist is no
// error: its map stays empty and the columns taken from it go without a value.
bool TFilasExpedicionOdette::LeerVentana(const QList<QVariantMap>& Albaranes, TVentana& v)
{
    QVariantList numeros, clientes, transportes;
    // Null customers and carriers are dropped because they can match no row. The note number needs
    // no such test, since the range condition already excludes nulls.
    for (const QVariantMap& a : Albaranes) {
        numeros << ValorFila(a, "NumeroAlbaran");
        if (!NuloFila(a, "CodigoCliente"))
            clientes << ValorFila(a, "CodigoCliente");
        if (!NuloFila(a, "CodigoTransporte"))
            transportes << ValorFila(a, "CodigoTransporte");
    }
    const bool aviso = m_documento == TDocumentoExpedicion::AvisoTransporte;
    const auto existe = [this](const char* t) { return m_c.Catalogue().TableExists(QLatin1String(t)); };
    // The ORDER BY is needed for more than looks: it fixes which package is the last of its
    // article and where each label range begins and ends.
    if (existe("LPACKING") &&
        !PorLista(QStringLiteral("SELECT NumeroAlbaran, Linea, LineaAlbaran, Cantidad, PesoBrutoConEnvase, CodigoEnvase, "
                                 "NumeroEtiquetaContenedor, NumeroEtiquetaEnvase FROM LPACKING WHERE NumeroAlbaran%1 "
                                 "ORDER BY NumeroAlbaran, Linea"),
                  numeros, QStringLiteral("integer"),
                  [&](const QVariantMap& f) { v.Paquetes[Entero(f, "NumeroAlbaran")] << f; }))
        return false;
    if (existe("LALBARAN") &&
        !PorLista(QStringLiteral("SELECT NumeroAlbaran, Linea, CodigoArticulo, Descripcion, NumeroLote, NumeroRegistro, "
                                 "LineaRegistro FROM LALBARAN WHERE NumeroAlbaran%1"),
                  numeros, QStringLiteral("integer"), [&](const QVariantMap& f) {
                      v.Lineas.insert({Entero(f, "NumeroAlbaran"), int(Entero(f, "Linea"))}, f);
                  }))
        return false;
    if (aviso && existe("CLIENTE") &&
        !PorLista(QStringLiteral("SELECT Codigo, CodigoProveedor FROM CLIENTE WHERE Codigo%1"), clientes,
                  QStringLiteral("integer"),
                  [&](const QVariantMap& f) { v.CodigoProveedor.insert(Entero(f, "Codigo"), TextoFila(f, "CodigoProveedor")); }))
        return false;
    if (existe("TRANSPRT") &&
        !PorLista(QStringLiteral("SELECT Codigo, Nombre, Direccion, CodigoPostal, Poblacion, Provincia, Telefono, Fax "
                                 "FROM TRANSPRT WHERE Codigo%1"),
                  transportes, QStringLiteral("integer"),
                  [&](const QVariantMap& f) { v.Transportes.insert(Entero(f, "Codigo"), f); }))
        return false;

    // What the packages of lines that exist point at.
    QSet<QString> envases, articulos;
    // Sets, so that an article or order shared by many packages is asked for once.
    QSet<qint64> pedidos;
    QList<QPair<int, QString>> pares;
    QSet<QPair<int, QString>> paresVistos;
    // The specifications belong to a customer and an article, but a package knows only its note;
    // this map leads from the note to its customer, 0 when the note has none.
    QHash<qint64, int> clienteDe;
    for (const QVariantMap& a : Albaranes)
        clienteDe.insert(Entero(a, "NumeroAlbaran"), int(Entero(a, "CodigoCliente")));
    for (auto it = v.Paquetes.cbegin(); it != v.Paquetes.cend(); ++it)
        for (const QVariantMap& p : it.value()) {
            // The same test as in Lineas. Nothing is looked up for a package that will give no
            // line.
            const auto l = v.Lineas.constFind({it.key(), int(Entero(p, "LineaAlbaran"))});
            if (l == v.Lineas.cend())
                continue;
            envases.insert(TextoFila(p, "CodigoEnvase"));
            const QString articulo = TextoFila(*l, "CodigoArticulo");
            articulos.insert(articulo);
            // Without this test a null order would be collected as order 0.
            if (!NuloFila(*l, "NumeroRegistro"))
                pedidos.insert(Entero(*l, "NumeroRegistro"));
            // MirarEspecificacionesCliente takes a list, so the set beside it is there only to
            // keep repeated pairs out.
            const QPair<int, QString> par{clienteDe.value(it.key()), articulo};
            if (!paresVistos.contains(par)) {
                paresVistos.insert(par);
                pares << par;
            }
        }
    const auto lista = [](const auto& conjunto) {
        QVariantList l;
        for (const auto& x : conjunto)
            l << QVariant(x);
        return l;
    };
    if (!envases.isEmpty() && existe("ENVASE") &&
        !PorLista(QStringLiteral("SELECT Codigo, Descripcion, TipoEnvase FROM ENVASE WHERE Codigo%1"), lista(envases),
                  QStringLiteral("citext"), [&](const QVariantMap& f) { v.Envases.insert(TextoFila(f, "Codigo"), f); }))
        return false;
    if (!aviso && !articulos.isEmpty() && existe("ARTICULO") &&
        !PorLista(QStringLiteral("SELECT Codigo, UnidadMedida FROM ARTICULO WHERE Codigo%1"), lista(articulos),
                  QStringLiteral("citext"),
                  [&](const QVariantMap& f) { v.Unidades.insert(TextoFila(f, "Codigo"), TextoFila(f, "UnidadMedida")); }))
        return false;
    if (!aviso && !pedidos.isEmpty() && existe("PEDIDO") &&
        !PorLista(QStringLiteral("SELECT NumeroRegistro, SuPedido FROM PEDIDO WHERE NumeroRegistro%1"), lista(pedidos),
                  QStringLiteral("integer"),
                  [&](const QVariantMap& f) { v.Pedidos.insert(Entero(f, "NumeroRegistro"), TextoFila(f, "SuPedido")); }))
        return false;
    // One order line can appear in several messages; grouping by order and line and taking the
    // greatest date leaves one row for each, the latest. Lineas prints that date as the order
    // number.
    if (!aviso && !pedidos.isEmpty() && existe("LDELINS") && existe("DELINS") &&
        !PorLista(QStringLiteral("SELECT L.NumeroRegistro, L.LineaRegistro, MAX(D.FechaMensaje) AS FechaMensaje FROM LDELINS L "
                                 "JOIN DELINS D ON L.NumeroMensaje = D.NumeroMensaje WHERE L.NumeroRegistro%1 "
                                 "GROUP BY L.NumeroRegistro, L.LineaRegistro"),
                  lista(pedidos), QStringLiteral("integer"), [&](const QVariantMap& f) {
                      v.Mensajes.insert({Entero(f, "NumeroRegistro"), int(Entero(f, "LineaRegistro"))},
                                        ValorFila(f, "FechaMensaje").toDateTime());
                  }))
        return false;
    // The warehouse module may be null. The lines are then built all the same, with an empty
    // alternative code and a quantity per package of 0.
    if (m_almacen && !pares.isEmpty()) {
        // Lineas reads the alternative code at position 0 and the quantity at position 1, so the
        // order of the names in this text must not change without changing it there.
        const QString campos = aviso ? QStringLiteral("CodigoAlternativo") : QStringLiteral("CodigoAlternativo;CantidadPorEnvase");
        v.Especificaciones = m_almacen->MirarEspecificacionesCliente(pares, campos);
        // A pair the lists left out (spelt otherwise) is looked up alone.
        for (const auto& par : std::as_const(pares))
            if (!v.Especificaciones.contains(par))
                v.Especificaciones.insert(par, m_almacen->MirarEspecificacionCliente(par.first, par.second, campos));
    }
    return true;
}

QVariantMap TFilasExpedicionOdette::Cabecera(const QVariantMap& a, const TDatosExpedicion& d, const TVentana& v) const
{
    const qint64 numero = Entero(a, "NumeroAlbaran");
    // A note without a carrier, or with one that was not found, gets an empty map here and its
    // header is still made.
    const QVariantMap t = v.Transportes.value(Entero(a, "CodigoTransporte"));
    // A date the user left blank is an invalid QDateTime; it is turned into an empty QVariant so
    // that the column gets no value instead of an invalid date.
    const auto fecha = [](const QDateTime& f) { return f.isValid() ? QVariant(f) : QVariant(); };
    if (m_documento == TDocumentoExpedicion::AvisoTransporte)
        return {{"NumeroAlbaran", numero},
                {"NumeroCopias", 1},
                {"CodigoProveedor", v.CodigoProveedor.value(Entero(a, "CodigoCliente"))},
                {"NombreTransportista", ValorFila(t, "Nombre")},
                {"DireccionTransportista", ValorFila(t, "Direccion")},
                {"CodigoPostalTransportista", ValorFila(t, "CodigoPostal")},
                {"PoblacionTransportista", ValorFila(t, "Poblacion")},
                {"ProvinciaTransportista", ValorFila(t, "Provincia")},
                {"TelefonoTransportista", ValorFila(t, "Telefono")},
                {"FaxTransportista", ValorFila(t, "Fax")},
                {"CodigoCliente", ValorFila(a, "CodigoCliente")},
                {"NombreCliente", ValorFila(a, "Nombre")},
                {"PoblacionCliente", ValorFila(a, "Poblacion")},
                {"FechaLlegada", fecha(d.FechaLlegada)},
                {"FechaRecogida", fecha(d.FechaRecogida)},
                {"DesdeHoraRecogida", fecha(d.DesdeHoraRecogida)},
                {"HastaHoraRecogida", fecha(d.HastaHoraRecogida)}};
    // NumeroBultos is the number of packages read for the note, whether or not their line still
    // exists, while the lines count only packages whose line was found.
    return {{"NumeroAlbaran", numero},
            {"NumeroCopias", 1},
            {"CodigoDestinatario", QString()},
            {"PuntoDescarga", ValorFila(a, "CodigoDireccionEnvio")},
            {"CodigoProveedorOdette", QString()},
            {"Matricula", d.Matricula},
            {"NombreTransportista", ValorFila(t, "Nombre")},
            {"CodigoCliente", ValorFila(a, "CodigoCliente")},
            {"CodigoTransporte", ValorFila(a, "CodigoTransporte")},
            {"NumeroBultos", v.Paquetes.value(numero).size()},
            {"FechaLlegada", fecha(d.FechaLlegada)},
            {"HoraLlegada", fecha(d.HoraLlegada)}};
}

// Two passes: the first folds the packages into one TGrupo per article, the second turns each
// group into a row. Everything comes from v, so no statement is run here. A note without packages
// gives an empty list.
QList<QVariantMap> TFilasExpedicionOdette::Lineas(const QVariantMap& a, const TVentana& v)
{
    const qint64 numero = Entero(a, "NumeroAlbaran");
    const int cliente = int(Entero(a, "CodigoCliente"));
    const bool aviso = m_documento == TDocumentoExpedicion::AvisoTransporte;
    // The packages grouped by article, in article order: counts and sums add up, the other
    // values are those of the last package read.
    QMap<QString, TGrupo> grupos;
    for (const QVariantMap& p : v.Paquetes.value(numero)) {
        const auto l = v.Lineas.constFind({numero, int(Entero(p, "LineaAlbaran"))});
        if (l == v.Lineas.cend())
            continue;
        const QString articulo = TextoFila(*l, "CodigoArticulo");
        // The first package of an article creates its group with zeros and empty texts; later ones
        // find it and add to it.
        TGrupo& g = grupos[articulo];
        ++g.NumeroEnvases;
        g.Cantidad += ValorFila(p, "Cantidad").toDouble();
        g.PesoBruto += ValorFila(p, "PesoBrutoConEnvase").toDouble();
        g.UltimaCantidad = ValorFila(p, "Cantidad").toDouble();
        g.CodigoEnvase = TextoFila(p, "CodigoEnvase");
        g.Descripcion = TextoFila(*l, "Descripcion");
        const QVariant especificacion = v.Especificaciones.value({cliente, articulo});
        // Without a specification the alternative code stays empty and the quantity per package 0.
        // The second value is read only for the dispatch document because the advice did not ask
        // for it.
        if (!especificacion.isNull()) {
            const QVariantList valores = especificacion.toList();
            g.CodigoAlternativo = valores.value(0).toString();
            if (!aviso)
                g.CantidadPorEnvase = valores.value(1).toDouble();
        }
        if (aviso)
            continue;
        const QString unidad = v.Unidades.value(articulo);
        // An article without a unit, or one not found, is printed in "PCE".
        g.UnidadMedida = unidad.isEmpty() ? QStringLiteral("PCE") : unidad;
        const QString suPedido = v.Pedidos.value(Entero(*l, "NumeroRegistro"));
        // The reference on the order itself wins; the note's own is used when the order has none
        // or was not found.
        g.SuPedido = suPedido.isEmpty() ? TextoFila(a, "SuPedido") : suPedido;
        const QDateTime mensaje = v.Mensajes.value({Entero(*l, "NumeroRegistro"), int(Entero(*l, "LineaRegistro"))});
        g.NumeroOrden = mensaje.isValid() ? rutinas::FechaHoraATexto(mensaje) : QString();
        g.NumeroLote = TextoFila(*l, "NumeroLote");
        g.Maestra = AmpliarRango(g.Maestra, TextoFila(p, "NumeroEtiquetaContenedor"));
        g.Envase = AmpliarRango(g.Envase, TextoFila(p, "NumeroEtiquetaEnvase"));
    }

    // "12" becomes 12 and goes into the advice's lines; "A1" leaves the column out and is reported
    // through Aviso; an empty code leaves it out silently. The report is made inside the loop, so
    // a note with three articles reports three times.
    const QString direccion = TextoFila(a, "CodigoDireccionEnvio").trimmed();
    bool direccionNumerica = false;
    const int codigoDireccion = direccion.toInt(&direccionNumerica);
    QList<QVariantMap> filas;
    QString anterior = QStringLiteral("Z");
    int linea = 0;
    // A QMap is walked in key order, so the rows and their numbers follow the article code and not
    // the packing list.
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        const TGrupo& g = it.value();
        const QVariantMap envase = v.Envases.value(g.CodigoEnvase);
        QVariantMap f{{"NumeroAlbaran", numero},
                      {"Linea", ++linea},
                      {"CodigoEnvase", g.CodigoEnvase},
                      {"DescripcionEnvase", ValorFila(envase, "Descripcion")},
                      {"TipoEnvase", ValorFila(envase, "TipoEnvase")},
                      {"NumeroEnvases", g.NumeroEnvases}};
        // An article's own columns only where it begins.
        if (it.key() != anterior) {
            f.insert(QStringLiteral("CodigoArticulo"), it.key());
            f.insert(QStringLiteral("Descripcion"), g.Descripcion);
            f.insert(QStringLiteral("CodigoAlternativo"), g.CodigoAlternativo);
            if (!aviso)
                f.insert(QStringLiteral("UnidadMedida"), g.UnidadMedida);
        }
        anterior = it.key();
        if (aviso) {
            f.insert(QStringLiteral("CantidadArticulo"), g.Cantidad);
            f.insert(QStringLiteral("PesoBruto"), g.PesoBruto);
            if (direccionNumerica)
                f.insert(QStringLiteral("CodigoDireccionEnvio"), codigoDireccion);
            else if (!direccion.isEmpty() && Aviso)
                Aviso(QStringLiteral("¡ El código de dirección de envio debe ser numerico !"));
        } else {
            const QVariantMap lineaAlbaran = v.Lineas.value({numero, linea});
            f.insert(QStringLiteral("CantidadPorEnvase"), g.CantidadPorEnvase);
            f.insert(QStringLiteral("CantidadTotal"), g.Cantidad);
            f.insert(QStringLiteral("NumeroLote"), g.NumeroLote);
            // Starts from the last package's quantity, not the sum, and drops the fraction: 24.5
            // gives 999999974.
            f.insert(QStringLiteral("Cantidad"), std::trunc(999999999.0 - g.UltimaCantidad));
            f.insert(QStringLiteral("Pais"), QStringLiteral("ES"));
            f.insert(QStringLiteral("SuPedido"), g.SuPedido);
            f.insert(QStringLiteral("NumeroOrden"), g.NumeroOrden);
            f.insert(QStringLiteral("NumeroEtiquetaMaestra"), g.Maestra);
            f.insert(QStringLiteral("NumeroEtiquetaEnvase"), g.Envase);
            f.insert(QStringLiteral("NumeroRegistro"), ValorFila(lineaAlbaran, "NumeroRegistro"));
            f.insert(QStringLiteral("LineaRegistro"), ValorFila(lineaAlbaran, "LineaRegistro"));
        }
        filas << f;
    }
    return filas;
}
