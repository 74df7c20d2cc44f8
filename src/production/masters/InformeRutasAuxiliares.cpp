/*
 * Gathers the data of an auxiliary routings report into tables in memory and works out its columns
 * from the report's instruction text. Generar reads the routings in document order and appends
 * operations, components and one foot row for each, with the margins read when the document
 * changes. Rows are filled by position, so the field lists in TablasVacias and the SELECT lists
 * must keep the same order. Secciones, CamposSeccion and Columnas form the layout path: text to
 * sections, a section to field names, and names to positions and widths over one of the tables.
 */
#include "production/masters/InformeRutasAuxiliares.h"

#include "core/data/routines/RutinasComunes.h"
#include "production/masters/HojasRuta.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

#include <cmath>
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <memory>

namespace
{
// A heading's position here is its index in the array that Secciones returns, so changing the
// order would move lines to another section.
const char* const kEncabezados[kSeccionesInforme] = {"[CABECERA]", "[LINEAS]", "[LINEAS2]",
                                                      "[LINEAS3]",  "[LINEAS4]", "[PIE]"};

QVector<TFieldDef> CamposInforme(std::initializer_list<TFieldDef> Campos)
{
    return QVector<TFieldDef>(Campos);
}

// Operaciones and Componentes put their table alias before the first column and add it after each
// " AND " by replacement, so that exact spacing has to stay. The order of the keys is that of
// ClavesRuta.
const QString kClaves = QStringLiteral("NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ?");

// Error is written on failure and left alone on success, so an earlier text in it survives a good
// read.
bool LeerInforme(TSqlConnection& c, const QString& Sql, const QVariantList& p, TSqlResult& r, QString& Error)
{
    r = c.Execute(Sql, p);
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Relies on the routing query giving document, article and route as its first three columns.
QVariantList ClavesRuta(const TRecordValues& Ruta)
{
    return {Ruta[0], Ruta[1], Ruta[2]};
}
} // namespace

// Names are compared without regard to case; -1 means the table has no such field, and callers
// must test for it before indexing.
int TTablaInforme::Indice(const QString& Campo) const
{
    for (int i = 0; i < Campos.size(); ++i)
        if (Campos[i].name.compare(Campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Two line sections read the same operations table. Pie leaves the switch and gets the foot table,
// as would a value outside the listed cases. The reference points into this object and lasts no
// longer than it.
const TTablaInforme& TDatosInformeRutas::Tabla(TSeccionInforme Seccion) const
{
    switch (Seccion) {
    case TSeccionInforme::Cabecera:
        return Rutas;
    case TSeccionInforme::Lineas:
    case TSeccionInforme::Lineas2:
        return Operaciones;
    case TSeccionInforme::Lineas3:
        return Componentes;
    case TSeccionInforme::Lineas4:
        return Margenes;
    case TSeccionInforme::Pie:
        break;
    }
    return Pies;
}

// Splits the instructions by heading. Text before the first heading is dropped, the heading's own
// line is kept in its section, and a heading that appears again goes on adding to the same one.
std::array<QStringList, kSeccionesInforme> TInformeRutasAuxiliares::Secciones(const QString& Instrucciones)
{
    std::array<QStringList, kSeccionesInforme> s;
    int actual = -1;
    for (QString linea : Instrucciones.split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of Windows line ends, which would
        // otherwise stay in the last value of a line.
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // The heading is what stands before the first "=", so "[LINEAS2]=1" opens the third
        // section. The comparison is of the whole text, which keeps "[LINEAS]" and "[LINEAS2]"
        // apart.
        const QString cabeza = linea.section(QLatin1Char('='), 0, 0).trimmed();
        for (int i = 0; i < kSeccionesInforme; ++i)
            if (cabeza.compare(QLatin1String(kEncabezados[i]), Qt::CaseInsensitive) == 0)
                actual = i;
        if (actual >= 0)
            s[size_t(actual)] << linea;
    }
    return s;
}

// Takes the field name from the fourth part of each "Camp=" line: "Camp=1;2;3;Precio" gives
// "Precio". Lines beyond kMaxColumnasSeccion are ignored.
QStringList TInformeRutasAuxiliares::CamposSeccion(const QStringList& Lineas)
{
    QStringList campos;
    for (const QString& l : Lineas) {
        if (!l.contains(QLatin1String("Camp=")) || campos.size() >= kMaxColumnasSeccion)
            continue;
        const QStringList e = l.section(QLatin1Char('='), 1).split(QLatin1Char(';'));
        // A line with fewer than four parts adds an empty name, so the columns after it keep their
        // positions; it also counts towards the maximum.
        campos << (e.size() > 3 ? e[3].trimmed() : QString());
    }
    return campos;
}

QString TInformeRutasAuxiliares::TituloColumna(const QString& Campo)
{
    // Text with a space or a leading digit is taken as a finished title. The empty test comes
    // before Campo[0], which must not be read on an empty string.
    if (Campo.contains(QLatin1Char(' ')) || Campo.isEmpty() || Campo[0].isDigit())
        return Campo;
    return AbreviarTexto(Campo, 1);
}

// Shares the width W among the columns in proportion to their display widths.
QList<TColumnaInforme> TInformeRutasAuxiliares::Columnas(const QStringList& Campos, const TTablaInforme& Tabla,
                                                        double W)
{
    // The display widths come from the data layer's own field model.
    const auto ancho = [&](const QString& c) {
        // A name that is not in the table has width 0: it still gets a column, but takes no room.
        const int i = Tabla.Indice(c);
        if (i < 0)
            return 0;
        const TFieldDef& d = Tabla.Campos[i];
        return TField(nullptr, d.name, d.dataType, d.size).DisplayWidth();
    };
    int S = 0;
    for (const QString& c : Campos)
        S += ancho(c);
    QList<TColumnaInforme> columnas;
    double x = 0;
    for (const QString& c : Campos) {
        // Rounding down keeps the sum within W. Display widths 20, 30 and 10 over 100 give 33, 50
        // and 16, starting at 0, 33 and 83. When no field is known S is 0 and the division is
        // avoided.
        const double a = S > 0 ? std::floor(ancho(c) * W / S) : 0;
        // Half a unit is left free as a gap between columns, and the maximum keeps a column of
        // width 0 from becoming negative.
        columnas.append({c, TituloColumna(c), x, std::max(0.0, a - 0.5)});
        x += a;
    }
    return columnas;
}

// Defines the fields of the five tables without rows. The readers below append values by position,
// so a field added or moved here needs the same change in its SELECT, and in Pie also in the
// numeric indexes.
TDatosInformeRutas TInformeRutasAuxiliares::TablasVacias()
{
    TDatosInformeRutas d;
    const TFieldDef doc{QStringLiteral("NumeroDocumento"), ftString, 20};
    const TFieldDef art{QStringLiteral("CodigoArticulo"), ftString, 30};
    const TFieldDef ruta{QStringLiteral("CodigoRuta"), ftString, 10};
    d.Rutas.Campos = CamposInforme({doc, art, ruta, {"Descripcion", ftString, 40}, {"Version", ftString, 20},
                                    {"FechaAprobacion", ftDateTime, 0}, {"DescripcionArticulo", ftString, 40}});
    d.Operaciones.Campos = CamposInforme(
        {doc, art, ruta, {"TipoOperacion", ftString, 10}, {"NumeroOperacion", ftSmallint, 0},
         {"CodigoOperacion", ftString, 8}, {"CodigoProceso", ftString, 8}, {"Descripcion", ftString, 40},
         {"DescripcionAmpliada", ftMemo, 0}, {"TiempoPreparacionPrev", ftFloat, 0},
         {"TiempoEjecucionPrev", ftFloat, 0}, {"UnidadTiempo", ftString, 10}, {"Precio", ftFloat, 0},
         {"DescripcionProceso", ftString, 40}, {"TarifaProceso", ftFloat, 0}});
    d.Componentes.Campos = CamposInforme(
        {doc, art, ruta, {"NumeroSecuencia", ftSmallint, 0}, {"CodigoComponente", ftString, 30},
         {"Cantidad", ftFloat, 0}, {"Precio", ftFloat, 0}, {"Importe", ftFloat, 0}, {"Tipo", ftString, 15},
         {"NumeroOperacion", ftSmallint, 0}, {"DescuentoManual", ftString, 2},
         {"DescripcionComponente", ftString, 40}});
    d.Margenes.Campos = CamposInforme({doc, {"Linea", ftSmallint, 0}, {"Descripcion", ftString, 40},
                                       {"Variable", ftFloat, 0}, {"Expresion", ftString, 255},
                                       {"Resultado", ftFloat, 0}});
    // The customer's name and the margin's description as long as their sources.
    d.Pies.Campos = CamposInforme(
        {doc, art, ruta, {"Cantidad", ftFloat, 0}, {"PrecioCosto", ftFloat, 0}, {"Precio", ftFloat, 0},
         {"PorcentajeBeneficio", ftFloat, 0}, {"Importe", ftFloat, 0}, {"FechaEntrega", ftDateTime, 0},
         {"CodigoCliente", ftInteger, 0}, {"CodigoMargen", ftString, 10}, {"NombreCliente", ftString, 40},
         {"DescripcionMargen", ftString, 40}, {"PrecioComponentes", ftFloat, 0},
         {"PrecioOperacionesInt", ftFloat, 0}, {"PrecioOperacionesExt", ftFloat, 0},
         {"PrecioOperaciones", ftFloat, 0}, {"PrecioMargenes", ftFloat, 0}});
    return d;
}

// Almacen may be null; Pie then leaves the calculated costs empty.
TInformeRutasAuxiliares::TInformeRutasAuxiliares(TSqlConnection& Empresa, TMDAlmacen* Almacen)
    : m_empresa(Empresa)
    , m_almacen(Almacen)
{
}

// Fills d for the chosen ranges, or leaves it with empty tables and returns false. The loop's
// outcome is judged by Error, so it has to be empty on entry.
bool TInformeRutasAuxiliares::Generar(const TSeleccionInformeRutas& s, TDatosInformeRutas& d, QString& Error)
{
    d = TablasVacias();
    // A condition that is true for every row lets the ranges be added uniformly; their values go
    // into p in the same order.
    QString where = QStringLiteral("1 = 1");
    QVariantList p;
    RangoHojaRuta(where, p, QStringLiteral("r.NumeroDocumento"), s.DesdeDocumento, s.HastaDocumento);
    RangoHojaRuta(where, p, QStringLiteral("r.CodigoArticulo"), s.DesdeArticulo, s.HastaArticulo);
    RangoHojaRuta(where, p, QStringLiteral("r.CodigoRuta"), s.DesdeRuta, s.HastaRuta);
    TSqlResult r;
    if (!LeerInforme(m_empresa,
                     QStringLiteral("SELECT r.NumeroDocumento, r.CodigoArticulo, r.CodigoRuta, r.Descripcion, "
                                    "r.Version, r.FechaAprobacion, a.Descripcion FROM RUTAAUX r LEFT JOIN ARTICULO a "
                                    "ON a.Codigo = r.CodigoArticulo WHERE ") +
                         where + QStringLiteral(" ORDER BY r.NumeroDocumento, r.CodigoArticulo, r.CodigoRuta"),
                     p, r, Error))
        return false;
    // Comparing with the previous document is enough because the query sorts by document. For
    // "10/1", "10/1", "10/2" the margins are read at the first and third rows.
    QString ultimoDocumento;
    for (const QVector<QVariant>& f : r.rows) {
        const TRecordValues ruta(f.begin(), f.end());
        d.Rutas.Filas.append(ruta);
        if (!Operaciones(ruta, s, d, Error) || !Componentes(ruta, d, Error) || !Pie(ruta, d, Error))
            break;
        // One auxiliary routing per quote line: its margin lines are read once.
        const QString documento = ruta[0].toString();
        if (documento != ultimoDocumento && !Margenes(documento, d, Error))
            break;
        ultimoDocumento = documento;
    }
    // A failure in the loop may leave some routings loaded, so the tables are emptied again and no
    // partial report is returned.
    if (!Error.isEmpty()) {
        d = TablasVacias();
        return false;
    }
    return true;
}

bool TInformeRutasAuxiliares::Operaciones(const TRecordValues& Ruta, const TSeleccionInformeRutas& s,
                                          TDatosInformeRutas& d, QString& Error)
{
    TSqlResult r;
    if (!LeerInforme(m_empresa,
                     QStringLiteral("SELECT o.TipoOperacion, o.NumeroOperacion, o.CodigoOperacion, o.CodigoProceso, "
                                    "o.Descripcion, o.DescripcionAmpliada, o.TiempoPreparacionPrev, "
                                    "o.TiempoEjecucionPrev, o.UnidadTiempo, o.Precio, p.Descripcion, p.TarifaCTS "
                                    "FROM OPERAUX o LEFT JOIN PROCESO p ON p.Codigo = o.CodigoProceso WHERE o.") +
                         QString(kClaves).replace(QLatin1String(" AND "), QLatin1String(" AND o.")) +
                         QStringLiteral(" ORDER BY o.NumeroOperacion"),
                     ClavesRuta(Ruta), r, Error))
        return false;
    for (const QVector<QVariant>& o : r.rows) {
        const QString tipo = o[0].toString();
        // The two switches act on these exact types; an operation of another type is listed
        // whatever they say.
        if ((!s.OperacionesInternas && tipo == QLatin1String("Interna")) ||
            (!s.OperacionesExternas && tipo == QLatin1String("Externa")))
            continue;
        TRecordValues fila{Ruta[0], Ruta[1], Ruta[2]};
        // Copies the ten OPERAUX columns as read. The last two fields depend on the type and are
        // added below.
        for (int i = 0; i < 10; ++i)
            fila << o[i];
        // For an internal operation CodigoProceso names a process, and the joined description and
        // rate are used. For the others the same column is read as a supplier's code, and the
        // supplier's name takes the place of the description.
        if (tipo == QLatin1String("Interna")) {
            fila << o[10] << o[11];
        } else {
            // The supplier's code is a number: a code that is not one names no supplier.
            bool ok = false;
            const qint64 proveedor = o[3].toString().trimmed().toLongLong(&ok);
            QVariant nombre;
            if (ok) {
                TSqlResult n;
                if (!LeerInforme(m_empresa, QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"),
                                 {proveedor}, n, Error))
                    return false;
                if (!n.rows.isEmpty())
                    nombre = n.rows[0].value(0);
            }
            // The rate is left empty and the name is too when no supplier is found, but both are
            // added so that the row keeps its fifteen values.
            fila << nombre << QVariant();
        }
        d.Operaciones.Filas.append(fila);
    }
    return true;
}

bool TInformeRutasAuxiliares::Componentes(const TRecordValues& Ruta, TDatosInformeRutas& d, QString& Error)
{
    TSqlResult r;
    if (!LeerInforme(m_empresa,
                     QStringLiteral("SELECT c.NumeroSecuencia, c.CodigoComponente, c.Cantidad, c.Precio, c.Importe, "
                                    "c.Tipo, c.NumeroOperacion, c.DescuentoManual, a.Descripcion FROM COMPOAUX c "
                                    "LEFT JOIN ARTICULO a ON a.Codigo = c.CodigoComponente WHERE c.") +
                         QString(kClaves).replace(QLatin1String(" AND "), QLatin1String(" AND c.")) +
                         QStringLiteral(" ORDER BY c.NumeroSecuencia"),
                     ClavesRuta(Ruta), r, Error))
        return false;
    for (const QVector<QVariant>& c : r.rows) {
        TRecordValues fila{Ruta[0], Ruta[1], Ruta[2]};
        // The query's nine columns follow the three keys in the order of the table's fields, so
        // they are copied without naming them.
        for (const QVariant& v : c)
            fila << v;
        d.Componentes.Filas.append(fila);
    }
    return true;
}

// Margins belong to the document and not to an article or route, so the document number is their
// one key.
bool TInformeRutasAuxiliares::Margenes(const QString& Documento, TDatosInformeRutas& d, QString& Error)
{
    TSqlResult r;
    if (!LeerInforme(m_empresa,
                     QStringLiteral("SELECT NumeroDocumento, Linea, Descripcion, Variable, Expresion, Resultado "
                                    "FROM MARGNAUX WHERE NumeroDocumento = ? ORDER BY Linea"),
                     {Documento}, r, Error))
        return false;
    for (const QVector<QVariant>& m : r.rows)
        d.Margenes.Filas.append(TRecordValues(m.begin(), m.end()));
    return true;
}

bool TInformeRutasAuxiliares::Pie(const TRecordValues& Ruta, TDatosInformeRutas& d, QString& Error)
{
    // The row starts at full length with empty values, so what is not found below stays empty in
    // its place.
    TRecordValues fila(d.Pies.Campos.size());
    fila[0] = Ruta[0];
    fila[1] = Ruta[1];
    fila[2] = Ruta[2];
    const QString documento = Ruta[0].toString();
    // The quote line's key as whole numbers, the quote window's own rule.
    bool okOferta = false, okLinea = false;
    const qint64 oferta = documento.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(&okOferta);
    const qint64 linea = documento.section(QLatin1Char('/'), 1, 1).trimmed().toLongLong(&okLinea);
    double precioCosto = 0;
    // The quote line is looked up only when both parts are numbers. With "1234" or "A/1" its
    // columns stay empty and the foot row is still added.
    if (okOferta && okLinea) {
        TSqlResult l;
        if (!LeerInforme(m_empresa,
                         QStringLiteral("SELECT l.Cantidad, l.PrecioCosto, l.Precio, l.PorcentajeBeneficio, l.Importe, "
                                        "l.FechaEntrega, l.CodigoCliente, l.CodigoMargen, c.Nombre, m.Descripcion "
                                        "FROM LOFERTA l LEFT JOIN CLIENTE c ON c.Codigo = l.CodigoCliente "
                                        "LEFT JOIN MARGEN m ON m.CodigoMargen = l.CodigoMargen "
                                        "WHERE l.NumeroOferta = ? AND l.Linea = ?"),
                         {oferta, linea}, l, Error))
            return false;
        if (!l.rows.isEmpty()) {
            // The ten columns land in positions 3 to 12, from Cantidad to DescripcionMargen, which
            // puts the stored cost at 4.
            for (int i = 0; i < 10; ++i)
                fila[3 + i] = l.rows[0].value(i);
            // A null cost converts to 0 and is then treated below like a cost that was not
            // entered.
            precioCosto = fila[4].toDouble();
        }
    }
    if (m_almacen) {
        double materiales = 0, internas = 0, externas = 0;
        // The call fills the three partial costs by reference, so it has to come before the
        // assignments that use them.
        const double unitario = m_almacen->PrecioCostoUnitario(documento, 0, materiales, internas, externas).ADouble();
        fila[13] = materiales;
        fila[14] = internas;
        fila[15] = externas;
        fila[16] = internas + externas;
        // The cost stored in the quote line wins: 12.5 stays, while 0, null or a missing line
        // gives way to the calculated cost.
        if (precioCosto == 0)
            fila[4] = unitario;
    }
    TSqlResult m;
    if (!LeerInforme(m_empresa, QStringLiteral("SELECT SUM(Resultado) FROM MARGNAUX WHERE NumeroDocumento = ?"),
                     {documento}, m, Error))
        return false;
    // SUM over no rows gives one row with null, which converts to 0, so a document without margins
    // shows 0 here.
    fila[17] = m.rows.isEmpty() ? 0.0 : m.rows[0].value(0).toDouble();
    d.Pies.Filas.append(fila);
    return true;
}
