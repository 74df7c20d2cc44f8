// The VAT summaries of the books: totals of issued invoices by kind of operation and rate (with
// the amounts of rectifications set apart), by accrual and cash accounting, and of received
// invoices by kind of operation, kind of purchase and rate with the deductible quota apart.
// The totals are gathered in memory by key and written to the caller's table in one
// transaction; every amount is converted to the base currency in the money type.
#include "accounting/module/FacturasRectificadas.h"
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/TMDFacturacion.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <vector>

// The rows of a summary by key, in the order they were first met.
struct TMDContabilidad::TResumenIVA {
    // One row to be written: its key (regime, label and the two rates) and its amounts by column
    // name. A column that was never touched has no entry and is written as zero.
    struct TFila {
        QString Regimen, Origen;
        TImporte PorcentajeIVA, PorcentajeRgo;
        QHash<QString, TImporte> Importes;
        // Creates the column at zero when it is not there yet, so += needs no preparation.
        TImporte& operator[](const QString& Columna) { return Importes[Columna]; }
    };
    // Names of the amount columns, which must exist in the caller's table. GrabarResumen writes
    // these and no others, so an amount added under a name not listed here is not stored.
    QStringList Columnas;
    // Set when the caller's table has a Regimen column; otherwise the regime stays in the key but
    // is not written.
    bool ConRegimen = false;
    // Chooses how GrabarResumen binds the two rates: as text, or as a number when a summary turns
    // this off.
    bool PorcentajesComoTexto = true;
    // Appending can move the rows in memory, so a reference from Fila or a pointer from Buscar
    // holds only until the next row is added.
    QList<TFila> Filas;
    // A row's key: its rates by value (equal values write equal texts), found for every slot of
    // every invoice without writing them.
    struct TClave {
        QString Regimen, Origen;
        std::int64_t PIVA, PRgo;
        bool operator==(const TClave&) const = default;
        // Must hash the same four fields that the equality compares. A field used in one and not
        // in the other would split equal keys or let different ones collide more.
        friend size_t qHash(const TClave& c, size_t Semilla = 0)
        {
            return qHashMulti(Semilla, c.Regimen, c.Origen, c.PIVA, c.PRgo);
        }
    };
    // Holds positions in Filas and not pointers, because positions stay right when the list grows.
    QHash<TClave, int> Indice;

    // Looks a row up without creating it and gives nullptr when there is none. The rounding step
    // of the purchases depends on this, as it must not add rows.
    TFila* Buscar(const QString& Regimen, const QString& Origen, const TImporte& PIVA, const TImporte& PRgo)
    {
        const auto it = Indice.constFind(TClave{Regimen, Origen, PIVA.Millonesimas(), PRgo.Millonesimas()});
        return it == Indice.constEnd() ? nullptr : &Filas[*it];
    }
    // Gives the row of the key and creates it at the end when it is new, which keeps the order of
    // first appearance.
    TFila& Fila(const QString& Regimen, const QString& Origen, const TImporte& PIVA, const TImporte& PRgo)
    {
        if (TFila* f = Buscar(Regimen, Origen, PIVA, PRgo))
            return *f;
        // The index is noted before the append, when Filas.size() is still the position the new
        // row will take. After the append it would point one too far.
        Indice.insert(TClave{Regimen, Origen, PIVA.Millonesimas(), PRgo.Millonesimas()}, Filas.size());
        Filas.append({Regimen, Origen, PIVA, PRgo, {}});
        return Filas.last();
    }
};

namespace
{
// These names serve twice: as columns of the summary and, with a slot number added, as columns of
// the books, such as "BaseImponible1".
const QString kBase = QStringLiteral("BaseImponible");
const QString kIVA = QStringLiteral("ImporteIVA");
const QString kRgo = QStringLiteral("ImporteRgo");
const QString kCuota = QStringLiteral("Cuota");
const QString kNoDeducible = QStringLiteral("NoDeducible");

// The parameters text of a summary and its options ("·" or ";" between them).
struct TParametrosResumen {
    // The options are a text inside a text. Their separators become line breaks so that
    // ValorClave, which reads the outer parameters, can read them as well.
    explicit TParametrosResumen(const QString& Texto)
        : texto(Texto)
        , opciones(ValorClave(QStringLiteral("Opciones"), Texto)
                       .replace(QStringLiteral("·"), QStringLiteral("\r\n"))
                       .replace(QLatin1Char(';'), QStringLiteral("\r\n")))
    {
    }
    QString Valor(const QString& Nombre) const { return ValorClave(Nombre, texto).trimmed(); }
    bool Si(const QString& Nombre) const { return EsSI(Valor(Nombre)); }
    // Looks in the nested options and not in the outer text. The same name can be asked of either
    // place, so using Valor or Opcion is a choice that matters.
    QString Opcion(const QString& Nombre) const { return ValorClave(Nombre, opciones).trimmed(); }
    // A date of the parameters; invalid when empty, Mal set when written but no date.
    QDate Fecha(const QString& Nombre, bool& Mal) const
    {
        // An empty text gives an invalid date without touching Mal, since a bound left blank is
        // allowed.
        const QString t = Valor(Nombre);
        if (t.isEmpty())
            return {};
        const QDateTime f = TextoAFechaHora(t);
        // Mal is set and never cleared here, so a caller can pass one flag through several dates
        // and test it once at the end.
        if (EsFechaVacia(f))
            Mal = true;
        return EsFechaVacia(f) ? QDate() : f.date();
    }
    // The origins of a "a,b," list.
    QStringList Lista(const QString& Nombre) const
    {
        // Blank pieces are dropped and the rest trimmed: "Nacional, ,REGE," gives two origins.
        QStringList l;
        for (const QString& o : Valor(Nombre).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!o.trimmed().isEmpty())
                l << o.trimmed();
        return l;
    }
    QString texto, opciones;
};

// A WHERE clause with its bound values.
struct TCondicionesResumen {
    // The conditions and their values grow together. The values must stand in the order of the
    // question marks in the joined text, which holds as long as both are added through Anadir.
    QStringList c;
    QVariantList v;
    // Set when a bound could not be read as its type. The condition is added all the same, so
    // RangosValidos must be asked before the query is run.
    bool mal = false;
    void Anadir(const QString& Condicion, const QVariantList& Valores = {})
    {
        c << Condicion;
        v << Valores;
    }
    void Rango(const QString& Columna, const QString& Desde, const QString& Hasta, QMetaType::Type Tipo)
    {
        // Turns a bound into the value to bind. For dates the upper bound becomes the start of the
        // following day, to go with the "<" below: up to 31 March 2024 means before 1 April at
        // 00:00, which takes in rows with a time on the 31st.
        auto valor = [&](const QString& t, bool hasta) -> QVariant {
            if (Tipo == QMetaType::Int) {
                bool ok = false;
                const qint64 n = t.toLongLong(&ok);
                mal = mal || !ok;
                return n;
            }
            if (Tipo == QMetaType::QDateTime) {
                const QDateTime f = TextoAFechaHora(t);
                mal = mal || EsFechaVacia(f);
                return InicioDia(hasta ? f.date().addDays(1) : f.date());
            }
            return t;
        };
        // Either bound may be blank, which leaves that side open; with both blank nothing is
        // added.
        if (!Desde.trimmed().isEmpty())
            Anadir(Columna + QStringLiteral(" >= ?"), {valor(Desde.trimmed(), false)});
        if (!Hasta.trimmed().isEmpty())
            Anadir(Columna + (Tipo == QMetaType::QDateTime ? QStringLiteral(" < ?") : QStringLiteral(" <= ?")),
                   {valor(Hasta.trimmed(), true)});
    }
    void En(const QString& Columna, const QStringList& Valores, bool Negado = false)
    {
        // Valores must not be empty, as there would be no mark to cut the comma from and no list
        // for IN. Callers test for that first. Three values give "?,?,?," and, without the last
        // character, "?,?,?".
        QVariantList v;
        for (const QString& x : Valores)
            v << x;
        Anadir(Columna + (Negado ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                   QStringLiteral("?,").repeated(Valores.size()).chopped(1) + QLatin1Char(')'),
               v);
    }
    // Without conditions it gives "1 = 1", so the text can follow WHERE or be added to another set
    // without a special case.
    QString Texto() const { return c.isEmpty() ? QStringLiteral("1 = 1") : c.join(QStringLiteral(" AND ")); }
};

// The ranges of book numbers and accounts of the parameters on a book's alias ("E.").
void RangosDocumentoYCuenta(const TParametrosResumen& p, const QString& Alias, TCondicionesResumen& w)
{
    // Alias comes with its dot. Document numbers are compared as numbers, so 9 is below 10, while
    // account codes are compared as text.
    w.Rango(Alias + QStringLiteral("NumeroDocumento"), p.Valor(QStringLiteral("DesdeDocumento")),
            p.Valor(QStringLiteral("HastaDocumento")), QMetaType::Int);
    w.Rango(Alias + QStringLiteral("CodigoCuenta"), p.Valor(QStringLiteral("DesdeCuenta")),
            p.Valor(QStringLiteral("HastaCuenta")), QMetaType::QString);
}

// The submission states chosen, on SituacionBATUZ or SituacionSII.
void CondicionEstados(const TParametrosResumen& p, const QString& Alias, TCondicionesResumen& w)
{
    const QString col = Alias + (p.Si(QStringLiteral("EsBATUZ")) ? QStringLiteral("SituacionBATUZ")
                                                                 : QStringLiteral("SituacionSII"));
    // The chosen states are alternatives, gathered here and joined with OR into one condition.
    QStringList o;
    // An invoice with an empty state counts as pending too.
    if (p.Si(QStringLiteral("SituacionSIIPendiente")))
        o << col + QStringLiteral(" = 'Pendiente' OR ") + col + QStringLiteral(" = ''");
    // The patterns are SQL literals with their quotes and match the start of the state, whatever
    // follows the hyphen.
    const struct {
        const char* clave;
        const char* patron;
    } enviados[] = {{"SituacionSIIEnviadoAlta", "'Alta-%'"},
                    {"SituacionSIIEnviadoModificacion", "'Modificacion-%'"},
                    {"SituacionSIIEnviadoBaja", "'Baja-%'"}};
    for (const auto& e : enviados)
        if (p.Si(QString::fromLatin1(e.clave)))
            o << col + QStringLiteral(" LIKE ") + QString::fromLatin1(e.patron);
    // With no state chosen nothing is added, so the state does not limit the rows. The parentheses
    // keep the ORs together when the rest is joined with AND.
    if (!o.isEmpty())
        w.Anadir(QLatin1Char('(') + o.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

// The rows of a query by column name.
struct TFilasResumen {
    // The result is moved in and owned here, so the reader stays valid after the caller's variable
    // is gone.
    TSqlResult r;
    QHash<QString, int> col;
    // Remembers the position for each name as written, so that lower-casing happens once per name
    // and not once per cell. It is mutable because the reading methods are const.
    mutable QHash<QString, int> nombres;
    explicit TFilasResumen(TSqlResult Resultado) : r(std::move(Resultado))
    {
        // Names are kept in lower case, so the lookup does not depend on how the query or the
        // caller writes them. If a name came twice, the later column would stay.
        for (int i = 0; i < r.columns.size(); ++i)
            col.insert(r.columns[i].name.toLower(), i);
    }
    // The column of a name, found once per name as the callers write it.
    int Columna(const QString& Nombre) const
    {
        const auto it = nombres.constFind(Nombre);
        if (it != nombres.constEnd())
            return *it;
        // A name the query does not have gives -1, and that is remembered too.
        const int c = col.value(Nombre.toLower(), -1);
        nombres.insert(Nombre, c);
        return c;
    }
    // For position -1 value() gives an empty QVariant and not an error. The grouped rows of the
    // issued invoices rely on this, since they have no year or document number.
    QVariant Valor(int Fila, const QString& Nombre) const { return r.rows[Fila].value(Columna(Nombre)); }
    TImporte Importe(int Fila, const QString& Nombre) const { return TImporte::DeVariant(Valor(Fila, Nombre)); }
    QString Texto(int Fila, const QString& Nombre) const { return TextoValorRecortado(Valor(Fila, Nombre)); }
};

// Lists the fifteen slot columns, the three of each kind together, without a comma at either end;
// the queries add their own.
QString Tramos(const QString& Alias)
{
    QStringList c;
    for (const char* n : {"BaseImponible", "PorcentajeIVA", "ImporteIVA", "PorcentajeRgo", "ImporteRgo"})
        for (int i = 1; i <= 3; ++i)
            c << Alias + QString::fromLatin1(n) + QString::number(i);
    return c.join(QStringLiteral(", "));
}

QString N(int i)
{
    return QString::number(i);
}

// A slot without base, VAT or surcharge.
bool TramoVacio(const TFilasResumen& f, int i, int s)
{
    // The rates are not looked at: a slot with 21 % written but no amounts is empty and gives no
    // row.
    return f.Importe(i, kBase + N(s)).EsCero() && f.Importe(i, kIVA + N(s)).EsCero() &&
           f.Importe(i, kRgo + N(s)).EsCero();
}

// The posting filter of a book row: a posted row within the posting dates (when listed), an
// unposted one when those are listed.
bool PasaContabilizacion(const QVariant& NumeroAsiento, const QVariant& FechaAsiento, const TParametrosResumen& p,
                         const QDate& Desde, const QDate& Hasta, bool SinLimiteFechas)
{
    // Either sign of posting alone is not enough. An entry number whose entry the left join did
    // not find has no date, and the invoice counts as unposted.
    const QDateTime asiento = SqlDateTimeArgument(FechaAsiento);
    const bool contabilizada = NumeroAsiento.toInt() != 0 && asiento.isValid() && !EsFechaVacia(asiento);
    if (!contabilizada)
        return p.Si(QStringLiteral("ListarSinContabilizar"));
    // Without date limits a posted invoice passes even if ListarContabilizadas is not set, so this
    // test must come before the next one.
    if (SinLimiteFechas)
        return true;
    if (!p.Si(QStringLiteral("ListarContabilizadas")))
        return false;
    // Both bounds are included, and an invalid bound leaves its side open.
    return !((Desde.isValid() && asiento.date() < Desde) || (Hasta.isValid() && asiento.date() > Hasta));
}

bool PasaContabilizacion(const TFilasResumen& f, int i, const TParametrosResumen& p, const QDate& Desde,
                         const QDate& Hasta, bool SinLimiteFechas)
{
    // Reads the two values by name, so the query must call the date of the entry FechaAsiento.
    return PasaContabilizacion(f.Valor(i, QStringLiteral("NumeroAsiento")), f.Valor(i, QStringLiteral("FechaAsiento")),
                               p, Desde, Hasta, SinLimiteFechas);
}

// The posting filter of PasaContabilizacion as a condition on the issued book (E) and its
// entry (A), for the rows the database sums.
void CondicionContabilizacion(const TParametrosResumen& p, const QDate& Desde, const QDate& Hasta, bool SinLimiteFechas,
                              TCondicionesResumen& w)
{
    // This must accept the same rows as PasaContabilizacion, or grouped and single invoices would
    // follow different rules. The text holds one question mark, so each use of it has to bind
    // FechaVacia(). The IS NOT NULL makes the condition false, not unknown, for an invoice without
    // an entry, and so its NOT is true.
    const QString contabilizada =
        QStringLiteral("(COALESCE(E.NumeroAsiento, 0) <> 0 AND A.Fecha IS NOT NULL AND A.Fecha > ?)");
    QStringList o;
    QVariantList v;
    if (p.Si(QStringLiteral("ListarSinContabilizar"))) {
        o << QStringLiteral("NOT ") + contabilizada;
        v << FechaVacia();
    }
    if (SinLimiteFechas || p.Si(QStringLiteral("ListarContabilizadas"))) {
        QString c = contabilizada;
        // The empty date is bound before the range dates because its mark comes first in the text;
        // the unposted alternative has already added its own value above.
        v << FechaVacia();
        if (!SinLimiteFechas && Desde.isValid()) {
            c += QStringLiteral(" AND A.Fecha >= ?");
            v << InicioDia(Desde);
        }
        if (!SinLimiteFechas && Hasta.isValid()) {
            c += QStringLiteral(" AND A.Fecha < ?");
            // Less than the start of the next day selects the same days as the date comparison of
            // PasaContabilizacion, whatever time the entry has.
            v << InicioDia(Hasta.addDays(1));
        }
        o << QLatin1Char('(') + c + QLatin1Char(')');
    }
    // If neither posted nor unposted invoices are listed, the condition is "1 = 0" and no row
    // comes back.
    w.Anadir(o.isEmpty() ? QStringLiteral("1 = 0") : QLatin1Char('(') + o.join(QStringLiteral(" OR ")) + QLatin1Char(')'), v);
}

// The invoices not to be counted of the summary's document dates, read once from the book's
// view: "exercise/number", or the issued number alone when the invoicing holds invoices of
// those dates (the book then holds the invoicing's numbers).
struct TNoComputables {
    // Holds "2024/15", or just "15" when SoloNumero is set. Leer and Contiene must build the key
    // in the same form, as a difference would make the lookups fail silently.
    QSet<QString> Claves;
    bool SoloNumero = false;
    bool Contiene(int Ejercicio, int Numero) const
    {
        return !Claves.isEmpty() &&
               Claves.contains(SoloNumero ? N(Numero) : N(Ejercicio) + QLatin1Char('/') + N(Numero));
    }
    // False when the view could not be read.
    bool Leer(TMDContabilidad& Modulo, const TParametrosResumen& p, bool Emitidas)
    {
        // When the exclusion is not asked for, the set stays empty and Contiene answers false for
        // each invoice.
        if (!p.Si(QStringLiteral("ExcluirNoComputables")))
            return true;
        bool mal = false;
        const QDate desde = p.Fecha(QStringLiteral("DesdeFechaDocumento"), mal);
        const QDate hasta = p.Fecha(QStringLiteral("HastaFechaDocumento"), mal);
        const QDateTime d = desde.isValid() ? InicioDia(desde) : QDateTime();
        // The upper bound is the start of the day after the last one, for the "<" of the query.
        // GetProcedenciaFactura gets one second less: up to 31 March it receives 31 March at
        // 23:59:59.
        const QDateTime h = hasta.isValid() ? InicioDia(hasta.addDays(1)) : QDateTime();
        // This is decided before the view is read, because it fixes the form of the keys stored
        // below. For received invoices the year is part of the key.
        SoloNumero = Emitidas && Modulo.GetProcedenciaFactura(d, h.isValid() ? h.addSecs(-1) : h) ==
                                     QLatin1String("Facturación");
        QString w = QStringLiteral("1 = 1");
        QVariantList v;
        if (d.isValid()) {
            w += QStringLiteral(" AND Fecha >= ?");
            v << d;
        }
        if (h.isValid()) {
            w += QStringLiteral(" AND Fecha < ?");
            v << h;
        }
        const QString vista = Emitidas ? QStringLiteral("vwTelvan_EmitidasNoComputables")
                                       : QStringLiteral("vwTelvan_RecibidasNoComputables");
        const TSqlResult r = Modulo.Conexion().Execute(QStringLiteral("SELECT Ejercicio, NumeroDocumento FROM ") +
                                                           Modulo.Tabla(vista) + QStringLiteral(" WHERE ") + w,
                                                       v);
        for (const auto& f : r.rows)
            Claves.insert(SoloNumero ? f[1].toString() : f[0].toString() + QLatin1Char('/') + f[1].toString());
        // Callers stop on false, since going on would count invoices that had to be left out.
        return r.ok;
    }
};

// The posting dates of the parameters; false, with the warning, when one is no date.
bool FechasContables(const TParametrosResumen& p, QDate& Desde, QDate& Hasta, QStringList& Avisos)
{
    // One flag serves both dates, so a single warning covers either of them.
    bool mal = false;
    Desde = p.Fecha(QStringLiteral("DesdeFechaContable"), mal);
    Hasta = p.Fecha(QStringLiteral("HastaFechaContable"), mal);
    if (mal)
        Avisos << QStringLiteral("Las fechas contables no son válidas");
    return !mal;
}

// False, with the warning, when a range of the parameters is not of its column's type.
bool RangosValidos(const TCondicionesResumen& w, QStringList& Avisos)
{
    if (w.mal)
        Avisos << QStringLiteral("Los rangos del resumen no son válidos");
    return !w.mal;
}

// The parameter that lists the invoices of an origin.
struct TBanderaOrigen {
    const char* bandera;
    const char* origen;
};

// The origins whose flag is not set.
template <size_t Tamano>
QStringList OrigenesNoListados(const TParametrosResumen& p, const TBanderaOrigen (&Banderas)[Tamano])
{
    // The result is meant for a NOT IN, so an origin without a flag in the table is not shut out
    // by it. In the issued summary by regime that is how "Autofactura" gets through, to be
    // filtered later by its own flags.
    QStringList fuera;
    for (const TBanderaOrigen& b : Banderas)
        if (!p.Si(QString::fromLatin1(b.bandera)))
            fuera << QString::fromLatin1(b.origen);
    return fuera;
}

// Advances (always left out of a tax return) and cancelled invoices of the issued book.
void CondicionAnticiposYAnuladas(const TParametrosResumen& p, TCondicionesResumen& w)
{
    // For a tax return the advances go out even if ListarAnticipos is set. COALESCE keeps the
    // invoices with nothing written in Anticipo, which a bare <> would drop as unknown.
    if (p.Si(QStringLiteral("EsModelo")) || !p.Si(QStringLiteral("ListarAnticipos")))
        w.Anadir(QStringLiteral("COALESCE(E.Anticipo, '') <> 'SI'"));
    // The IS NULL is needed because NULL <> 'Anulada' is not true in SQL, and invoices without a
    // state would be lost.
    if (!p.Si(QStringLiteral("ListarAnuladas")))
        w.Anadir(QStringLiteral("(E.Situacion <> 'Anulada' OR E.Situacion IS NULL)"));
}
} // namespace

// Replaces the contents of the caller's table with the rows of the summary. The summaries also
// come here when they have no rows, so that the table does not keep the figures of an earlier run.
bool TMDContabilidad::GrabarResumen(const QString& Temporal, const TResumenIVA& Resumen)
{
    // A table name cannot be bound as a value and is joined into the SQL, so its form is checked
    // first. "Resumen" and "dbo.Resumen" pass; a name with a space, a quote or a second dot is
    // refused with a warning.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!nombre.match(Temporal).hasMatch()) {
        AvisosResumenIVA << QStringLiteral("La tabla del resumen no es válida: ") + Temporal;
        return false;
    }
    TTransaccion t(m_db);
    // The delete belongs to the same transaction as the inserts. Each failed statement leaves
    // through Fallar and the only way to success is Confirmar.
    if (!Ejecutar(QStringLiteral("DELETE FROM ") + Temporal).ok)
        return t.Fallar();
    // The columns and the values of each row below are put together separately and must keep the
    // same order: regime if there is one, origin, the two rates, then the amounts.
    QStringList columnas{QStringLiteral("Origen"), QStringLiteral("PorcentajeIVA"), QStringLiteral("PorcentajeRgo")};
    if (Resumen.ConRegimen)
        columnas.prepend(QStringLiteral("Regimen"));
    columnas << Resumen.Columnas;
    const QString sql = QStringLiteral("INSERT INTO ") + Temporal + QStringLiteral(" (") +
                        columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        QStringLiteral("?,").repeated(columnas.size()).chopped(1) + QLatin1Char(')');
    for (const TResumenIVA::TFila& f : Resumen.Filas) {
        QVariantList v;
        if (Resumen.ConRegimen)
            v << f.Regimen;
        v << f.Origen;
        if (Resumen.PorcentajesComoTexto)
            v << f.PorcentajeIVA.Texto() << f.PorcentajeRgo.Texto();
        else
            v << f.PorcentajeIVA.AVariant() << f.PorcentajeRgo.AVariant();
        // value() gives a zero amount for a column the row never received, so each listed column
        // gets a value.
        for (const QString& c : Resumen.Columnas)
            v << f.Importes.value(c).AVariant();
        if (!Ejecutar(sql, v).ok)
            return t.Fallar();
    }
    return t.Confirmar();
}

// ---- Issued invoices ----

bool TMDContabilidad::CalculaResumenIVAVentas(const QString& Temporal, const QString& Parametros)
{
    // The warnings belong to one run, so those of the previous summary are dropped first. The
    // method then reads in up to three passes, which add to the same rows: invoices one by one,
    // invoices summed by the database, and imports from the received book.
    AvisosResumenIVA.clear();
    const TParametrosResumen p(Parametros);
    TResumenIVA resumen;
    resumen.Columnas = {kBase, kIVA, kRgo, kCuota};
    // Adds twelve columns, the four names with each of the three endings: "ModificacionBasesIVA",
    // "ModificacionBasesIVAR2R3", "ModificacionBasesIVADifR2R3" and so on.
    for (const QString& sufijo : {QString(), QStringLiteral("R2R3"), QStringLiteral("DifR2R3")})
        for (const char* c : {"ModificacionBasesIVA", "ModificacionCuotasIVA", "ModificacionBasesRE", "ModificacionCuotasRE"})
            resumen.Columnas << QString::fromLatin1(c) + sufijo;
    const QStringList origenes = p.Lista(QStringLiteral("OrigenDocumentos"));
    const QStringList autofacturas = p.Lista(QStringLiteral("OrigenAutofactura"));
    QDate desdeContable, hastaContable;
    if (!FechasContables(p, desdeContable, hastaContable, AvisosResumenIVA))
        return false;
    // Without origins there is nothing to read, but the table is still emptied. Leaving here also
    // keeps the IN below from getting an empty list.
    if (origenes.isEmpty())
        return GrabarResumen(Temporal, resumen);
    const bool esModelo = p.Si(QStringLiteral("EsModelo"));
    // These names are the ones procesar asks for. A column missing here would not fail but read as
    // empty.
    const QString columnas = QStringLiteral("E.Ejercicio, E.NumeroDocumento, E.Origen, ") + Tramos(QStringLiteral("E.")) +
                             QStringLiteral(", E.Cambio, E.ClaveTipoFactura, E.NumeroFacturaRectificada, "
                                            "E.TipoFacturaRectificativa, E.CausaExencion, E.NumeroAsiento, "
                                            "A.Fecha AS FechaAsiento, ");
    // Both books are read under the alias E, so conditions written for one can be used on the
    // other. The left join keeps the invoices without an entry, which the posting filter needs to
    // see.
    auto consulta = [&](const QString& Libro, const QString& NoSujeta, TCondicionesResumen& w) {
        return Ejecutar(QStringLiteral("SELECT ") + columnas + NoSujeta + QStringLiteral(" AS NBaseNoSujeta FROM ") +
                            Tabla(Libro) + QStringLiteral(" E LEFT JOIN ") + Tabla(QStringLiteral("ASIENTO")) +
                            QStringLiteral(" A ON A.Numero = E.NumeroAsiento AND A.Ejercicio = E.Ejercicio WHERE ") +
                            w.Texto() + QStringLiteral(" ORDER BY E.Ejercicio, E.NumeroDocumento"),
                        w.v);
    };
    TCondicionesResumen w;
    RangosDocumentoYCuenta(p, QStringLiteral("E."), w);
    w.Rango(QStringLiteral("E.PeriodoImpositivo"), p.Valor(QStringLiteral("DesdePeriodoImpositivo")),
            p.Valor(QStringLiteral("HastaPeriodoImpositivo")), QMetaType::QString);
    // The dates are kept in a set of their own because the imports read at the end use them
    // without the other conditions.
    TCondicionesResumen fechas;
    fechas.Rango(QStringLiteral("E.Fecha"), p.Valor(QStringLiteral("DesdeFechaDocumento")),
                 p.Valor(QStringLiteral("HastaFechaDocumento")), QMetaType::QDateTime);
    fechas.Rango(QStringLiteral("E.FechaOperacion"), p.Valor(QStringLiteral("DesdeFechaOperacion")),
                 p.Valor(QStringLiteral("HastaFechaOperacion")), QMetaType::QDateTime);
    w.Anadir(fechas.Texto(), fechas.v);
    CondicionAnticiposYAnuladas(p, w);
    w.En(QStringLiteral("E.Origen"), origenes);
    // An invoice rectifies nothing when the field is '0', empty or null, and all three have to be
    // named.
    if (p.Opcion(QStringLiteral("Rectificativas")) == QLatin1String("NO"))
        w.Anadir(QStringLiteral("(E.NumeroFacturaRectificada = '0' OR E.NumeroFacturaRectificada = '' OR "
                                "E.NumeroFacturaRectificada IS NULL)"));
    TCondicionesResumen estados;
    CondicionEstados(p, QStringLiteral("E."), estados);
    // Only the text is passed on, as the state conditions have no bound values.
    w.Anadir(estados.Texto());
    // The dates need their own check: adding their text to w does not carry over their error flag.
    if (!RangosValidos(w, AvisosResumenIVA) || !RangosValidos(fechas, AvisosResumenIVA))
        return false;
    TNoComputables excluidas;
    if (!excluidas.Leer(*this, p, true))
        return false;
    const bool agruparR2R3 = p.Opcion(QStringLiteral("AgruparR2R3")) == QLatin1String("SI");
    const bool desglosar = p.Opcion(QStringLiteral("DesglosarRectificativas")) == QLatin1String("SI");

    // Grouped rows (Agrupadas) stand for many invoices of one key, their slots summed and
    // counted, the posting filter applied by their statement.
    auto procesar = [&](const TFilasResumen& f, bool Emitida, bool Agrupadas) -> bool {
        for (int i = 0; i < f.r.rows.size(); ++i) {
            // Grouped rows have neither of these columns and get 0 in both, which does no harm
            // because no test that uses them applies to those rows.
            const int ejercicio = f.Valor(i, QStringLiteral("Ejercicio")).toInt();
            const int numero = f.Valor(i, QStringLiteral("NumeroDocumento")).toInt();
            // Grouped rows exist only when there are no exclusions, and the received imports are
            // not in the set that was read, so the test is for single issued invoices.
            if (!Agrupadas && Emitida && excluidas.Contiene(ejercicio, numero))
                continue;
            const QString origen = f.Texto(i, QStringLiteral("Origen"));
            QString etiqueta = origen;
            // Self-invoices are told apart by the origin behind them, and the whole label must be
            // in the OrigenAutofactura list. "Autofactura" itself must also be among the listed
            // origins, or the query would not have read the invoice.
            if (origen == QLatin1String("Autofactura")) {
                etiqueta = QStringLiteral("Autofactura (") + GetOrigenAutofactura(ejercicio, numero, QStringLiteral("EMITIDA")) +
                           QLatin1Char(')');
                if (!autofacturas.contains(etiqueta))
                    continue;
            } else if (!origenes.contains(origen)) {
                continue;
            }
            // For a tax return esModelo lifts the posting dates here, so there the period and
            // document dates of the query set the limits.
            if (!Agrupadas && !PasaContabilizacion(f, i, p, desdeContable, hastaContable, esModelo))
                continue;
            const QString tipo = f.Texto(i, QStringLiteral("TipoFacturaRectificativa"));
            const QString clave = f.Texto(i, QStringLiteral("ClaveTipoFactura"));
            const bool r2r3 = clave == QLatin1String("R2") || clave == QLatin1String("R3");
            // With AgruparR2R3 set, the amounts of these rectifications stay out of the base, VAT
            // and surcharge of the row. The two origins named here are summed as usual.
            const bool diferencias = agruparR2R3 && tipo == QLatin1String("Diferencias") &&
                                     origen != QLatin1String("Inversion SP") && origen != QLatin1String("Intracomunitario");
            const QString lista = f.Texto(i, QStringLiteral("NumeroFacturaRectificada"));
            // In a grouped row the list is just the mark '1' or an empty text, enough to tell
            // whether there is a rectification.
            if (desglosar && RectificaAlgo(lista))
                etiqueta += QStringLiteral(" - Rectificativas");
            const double cambio = f.Valor(i, QStringLiteral("Cambio")).toDouble();
            const int noSujeta = f.Valor(i, QStringLiteral("NBaseNoSujeta")).toInt();
            const QString causa = f.Texto(i, QStringLiteral("CausaExencion"));
            // The total of the three bases is worked out before the slots because its sign decides
            // how a substitution is treated below. It is not converted, as only the sign matters.
            TImporte bases;
            for (int s = 1; s <= 3; ++s)
                bases += f.Importe(i, kBase + N(s));
            for (int s = 1; s <= 3; ++s) {
                // A grouped slot is judged by how many invoices use it and not by its sums. Bases
                // of 100 and -100 add up to 0, yet the two invoices have a row, as they would if
                // read one by one.
                if (Agrupadas ? f.Valor(i, QStringLiteral("Tramo") + N(s)).toInt() == 0 : TramoVacio(f, i, s))
                    continue;
                const TImporte base = f.Importe(i, kBase + N(s));
                const TImporte iva = f.Importe(i, kIVA + N(s));
                const TImporte rgo = f.Importe(i, kRgo + N(s));
                QString etiquetaTramo = etiqueta;
                // The exemption causes come first: a slot that is both exempt by E1 and marked as
                // not subject is labelled E1.
                if (causa == QLatin1String("E1"))
                    etiquetaTramo += QStringLiteral(" - E1");
                else if (causa == QLatin1String("E4"))
                    etiquetaTramo += QStringLiteral(" - E4");
                else if (noSujeta == s)
                    etiquetaTramo += QStringLiteral(" - No Sujeta");
                // The reference stays valid for the rest of the slot because no other row is asked
                // for until the next one.
                TResumenIVA::TFila& fila = resumen.Fila({}, etiquetaTramo, f.Importe(i, QStringLiteral("PorcentajeIVA") + N(s)),
                                                        f.Importe(i, QStringLiteral("PorcentajeRgo") + N(s)));
                const TImporte b = TMDFacturacion::AlCambio(base, cambio);
                const TImporte v = TMDFacturacion::AlCambio(iva, cambio);
                const TImporte r = TMDFacturacion::AlCambio(rgo, cambio);
                if (!diferencias) {
                    fila[kBase] += b;
                    fila[kIVA] += v;
                    fila[kRgo] += r;
                }
                // The quota is worked out again from the sums and not added to, so it agrees with
                // them also when this slot added nothing.
                fila[kCuota] = fila[kIVA] + fila[kRgo];
                // Grouped rows do not go past this point, as national rectifications are read one
                // by one. That matters because the steps below need the real list of invoices.
                if (origen != QLatin1String("Nacional") || !RectificaAlgo(lista))
                    continue;
                // A national rectification: what it changes of the invoices it names.
                for (const TReferenciaRectificada& ref : LeerListaRectificadas(lista)) {
                    // A reference whose number or year could not be read is skipped, and the
                    // others in the list are still used.
                    if (!ref.NumeroValido || !ref.EjercicioValido)
                        continue;
                    int ejercicioRef = ref.Ejercicio;
                    // A reference without a year means the latest year in which the issued book
                    // has that number.
                    if (!ref.ConEjercicio) {
                        bool ok = false;
                        const QVariant e = Escalar(QStringLiteral("SELECT TOP 1 Ejercicio FROM ") + Tabla(QStringLiteral("EMITIDA")) +
                                                       QStringLiteral(" WHERE NumeroDocumento = ? ORDER BY Ejercicio DESC"),
                                                   {ref.Numero}, &ok);
                        // A failed read ends the summary, while a number that is not in the book
                        // only skips this reference.
                        if (!ok)
                            return false;
                        if (e.isNull())
                            continue;
                        ejercicioRef = e.toInt();
                    }
                    // A substitution with a positive total replaces the invoices it names, so
                    // their amounts are looked up in the issued book and subtracted in the
                    // modification columns.
                    if (tipo == QLatin1String("Sustitucion") && bases > TImporte()) {
                        const TSqlResult t = Ejecutar(
                            QStringLiteral("SELECT BaseImponible1 + BaseImponible2 + BaseImponible3, ImporteIVA1 + "
                                           "ImporteIVA2 + ImporteIVA3, ImporteRgo1 + ImporteRgo2 + ImporteRgo3, Cambio FROM ") +
                                Tabla(QStringLiteral("EMITIDA")) + QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                            {ejercicioRef, ref.Numero});
                        if (!t.ok)
                            return false;
                        if (t.rows.isEmpty())
                            continue;
                        // The replaced invoice is converted at its own rate, not at that of the
                        // rectification.
                        const double cambioRef = t.rows[0][3].toDouble();
                        const QString suf = r2r3 ? QStringLiteral("R2R3") : QString();
                        const TImporte bRef = TMDFacturacion::AlCambio(TImporte::DeVariant(t.rows[0][0]), cambioRef);
                        fila[QStringLiteral("ModificacionBasesIVA") + suf] -= bRef;
                        fila[QStringLiteral("ModificacionBasesRE") + suf] -= bRef;
                        fila[QStringLiteral("ModificacionCuotasIVA") + suf] -=
                            TMDFacturacion::AlCambio(TImporte::DeVariant(t.rows[0][1]), cambioRef);
                        fila[QStringLiteral("ModificacionCuotasRE") + suf] -=
                            TMDFacturacion::AlCambio(TImporte::DeVariant(t.rows[0][2]), cambioRef);
                        // Goes on to the next reference, so each replaced invoice that is found is
                        // subtracted.
                        continue;
                    }
                    // Other rectifications carry the change in their own amounts. Those by
                    // differences with key R2 or R3 go to the "DifR2R3" columns and the rest to
                    // the plain ones.
                    const QString suf =
                        tipo == QLatin1String("Diferencias") && r2r3 ? QStringLiteral("DifR2R3") : QString();
                    fila[QStringLiteral("ModificacionBasesIVA") + suf] += b;
                    fila[QStringLiteral("ModificacionBasesRE") + suf] += b;
                    fila[QStringLiteral("ModificacionCuotasIVA") + suf] += v;
                    fila[QStringLiteral("ModificacionCuotasRE") + suf] += r;
                    // The amounts are those of the rectification itself, so they are added once,
                    // however many invoices it names. Without the break a rectification of three
                    // invoices would count three times.
                    break;
                }
            }
        }
        return true;
    };
    // The invoices that need no look-up of their own (no self-invoice, no national
    // rectification, in the base currency: their amounts are the base currency's already, so
    // converting each one or their sum is the same) are summed by the database per key.
    const QString rectifica = QStringLiteral("(E.NumeroFacturaRectificada IS NOT NULL AND E.NumeroFacturaRectificada <> '' "
                                             "AND E.NumeroFacturaRectificada <> '0')");
    // Picks the invoices to read one by one. With exclusions that is all of them, because a summed
    // row no longer tells which invoices it holds. The parts are written so as not to become
    // unknown on null, so NOT of this text selects exactly the remaining invoices and none is
    // counted twice or lost.
    const QString propias = excluidas.Claves.isEmpty()
                                ? QStringLiteral("(E.Origen = 'Autofactura' OR (E.Origen = 'Nacional' AND ") + rectifica +
                                      QStringLiteral(") OR NOT (COALESCE(E.Cambio, 0) IN (0, 1)))")
                                : QStringLiteral("1 = 1");
    TCondicionesResumen individuales = w;
    individuales.Anadir(propias);
    // The posting filter is not in this query; procesar applies it to each row.
    const TSqlResult emitidas = consulta(QStringLiteral("EMITIDA"), QStringLiteral("E.NBaseNoSujeta"), individuales);
    if (!emitidas.ok || !procesar(TFilasResumen(emitidas), true, false))
        return false;
    TCondicionesResumen agrupadas = w;
    agrupadas.Anadir(QStringLiteral("NOT ") + propias);
    // Summed rows have lost their entry dates, so here the posting filter has to be part of the
    // statement.
    CondicionContabilizacion(p, desdeContable, hastaContable, esModelo, agrupadas);
    // The keys hold what procesar uses to choose a label or a column. A field it starts to use
    // must be added here too, or invoices that differ in it would be summed together.
    QStringList sumas, claves{QStringLiteral("E.Origen"), QStringLiteral("E.CausaExencion"), QStringLiteral("E.NBaseNoSujeta"),
                              QStringLiteral("E.TipoFacturaRectificativa"), QStringLiteral("E.ClaveTipoFactura")};
    // Grouping by the list itself would give nearly one group per rectification, so it is reduced
    // to whether there is one.
    const QString marca = QStringLiteral("CASE WHEN ") + rectifica + QStringLiteral(" THEN '1' ELSE '' END");
    QStringList columnasGrupo = claves;
    // The expression goes into GROUP BY as it is and into SELECT with a name. Under that name
    // procesar reads it as if it were the field.
    claves << marca;
    columnasGrupo << marca + QStringLiteral(" AS NumeroFacturaRectificada");
    for (int t = 1; t <= 3; ++t) {
        const QString n = N(t);
        claves << QStringLiteral("E.PorcentajeIVA") + n << QStringLiteral("E.PorcentajeRgo") + n;
        columnasGrupo << QStringLiteral("E.PorcentajeIVA") + n << QStringLiteral("E.PorcentajeRgo") + n;
        for (const QString& c : {kBase, kIVA, kRgo})
            sumas << QStringLiteral("SUM(E.") + c + n + QStringLiteral(") AS ") + c + n;
        // Counts the invoices that use the slot, which procesar needs when the sums cancel out.
        // arg() replaces each %1 with the slot number.
        sumas << QStringLiteral("SUM(CASE WHEN E.BaseImponible%1 <> 0 OR E.ImporteIVA%1 <> 0 OR E.ImporteRgo%1 <> 0 "
                                "THEN 1 ELSE 0 END) AS Tramo%1")
                     .arg(n);
    }
    // The rate is given as 1 because an invoice in another currency has not reached this query, so
    // the conversion leaves the sums in the base currency.
    const TSqlResult grupos = Ejecutar(
        QStringLiteral("SELECT ") + columnasGrupo.join(QStringLiteral(", ")) + QStringLiteral(", ") +
            sumas.join(QStringLiteral(", ")) + QStringLiteral(", 1 AS Cambio FROM ") + Tabla(QStringLiteral("EMITIDA")) +
            QStringLiteral(" E LEFT JOIN ") + Tabla(QStringLiteral("ASIENTO")) +
            QStringLiteral(" A ON A.Numero = E.NumeroAsiento AND A.Ejercicio = E.Ejercicio WHERE ") + agrupadas.Texto() +
            QStringLiteral(" GROUP BY ") + claves.join(QStringLiteral(", ")) + QStringLiteral(" ORDER BY ") +
            claves.join(QStringLiteral(", ")),
        agrupadas.v);
    if (!grupos.ok || !procesar(TFilasResumen(grupos), true, true))
        return false;
    if (origenes.contains(QStringLiteral("Extracomunitario PL"))) {
        // Imports whose VAT is declared as output VAT.
        TCondicionesResumen wr;
        // Just the dates and the states chosen for the issued book apply to these imports. The
        // ranges of document, account and period do not.
        wr.Anadir(fechas.Texto(), fechas.v);
        wr.Anadir(QStringLiteral("E.Origen = 'Extracomunitario PL'"));
        wr.Anadir(estados.Texto());
        const TSqlResult recibidas = consulta(QStringLiteral("RECIBIDA"), QStringLiteral("0"), wr);
        // The first false turns off the exclusion test, which was read for the issued book, and
        // the second says that these are single invoices.
        if (!recibidas.ok || !procesar(TFilasResumen(recibidas), false, false))
            return false;
    }
    return GrabarResumen(Temporal, resumen);
}

namespace
{
// The share of a bill in its invoice's total (bases, VAT and surcharges); false, with a
// warning, when the invoice totals 0 and no share exists.
bool TotalParaCuota(const TFilasResumen& f, int i, const QString& Efecto, TImporte& Total, QStringList& Avisos)
{
    // The result starts from zero whatever the caller's variable held.
    Total = TImporte();
    for (const QString& c : {kBase, kIVA, kRgo})
        for (int s = 1; s <= 3; ++s)
            Total += f.Importe(i, c + N(s));
    // The total is the divisor of the share. A bill of such an invoice is left out with a warning,
    // and the summary goes on with the others.
    if (!Total.EsCero())
        return true;
    Avisos << QStringLiteral("El efecto ") + Efecto + QStringLiteral(" es de una factura de total 0: no se incluye");
    return false;
}

QString Efecto(const TFilasResumen& f, int i)
{
    // Gives the bill as year/number/order, such as "2024/15/1", for the warnings.
    return f.Texto(i, QStringLiteral("Ejercicio")) + QLatin1Char('/') + f.Texto(i, QStringLiteral("NumeroEfecto")) +
           QLatin1Char('/') + f.Texto(i, QStringLiteral("NumeroOrden"));
}
// The settled bills of cash-accounting invoices (B), each with its invoice (F): bills receivable
// of the issued book or payable of the received one, within the documents, settlement dates and
// accounts of the parameters, leaving out the origins Fuera. A failed read answers not ok.
TSqlResult EfectosDeCaja(TMDContabilidad& Modulo, bool Cobros, const TParametrosResumen& p, const QString& DesdeLiquidacion,
                         const QString& HastaLiquidacion, const QStringList& Fuera, const QString& Columnas,
                         QStringList& Avisos)
{
    TCondicionesResumen c;
    // The bill number is the document number of its invoice, as the join below shows, so the
    // document range of the parameters applies to it.
    c.Rango(QStringLiteral("B.NumeroEfecto"), p.Valor(QStringLiteral("DesdeDocumento")),
            p.Valor(QStringLiteral("HastaDocumento")), QMetaType::Int);
    c.Anadir(QStringLiteral("B.Situacion IN ('Contabilizado', 'Fuera Riesgo')"));
    // This also drops the bills for which the left join found no invoice, since their IvaCaja is
    // null.
    c.Anadir(QStringLiteral("F.IvaCaja = 'SI'"));
    c.Rango(QStringLiteral("B.FechaLiquidacionIVA"), DesdeLiquidacion, HastaLiquidacion, QMetaType::QDateTime);
    c.Rango(QStringLiteral("B.CodigoCuenta"), p.Valor(QStringLiteral("DesdeCuenta")), p.Valor(QStringLiteral("HastaCuenta")),
            QMetaType::QString);
    if (!Fuera.isEmpty())
        c.En(QStringLiteral("F.Origen"), Fuera, true);
    // The query is not sent with bounds that could not be read. The empty result counts as a
    // failed read, which makes the callers stop.
    if (!RangosValidos(c, Avisos))
        return {};
    // Columnas is joined straight after the slot columns, so it must be empty or begin with its
    // own comma.
    return Modulo.Conexion().Execute(
        QStringLiteral("SELECT B.Ejercicio, B.NumeroEfecto, B.NumeroOrden, B.Importe, B.Cambio, F.Origen, F.CodigoMoneda, ") +
            Tramos(QStringLiteral("F.")) + Columnas + QStringLiteral(" FROM ") +
            Modulo.Tabla(Cobros ? QStringLiteral("COBRO") : QStringLiteral("PAGO")) + QStringLiteral(" B LEFT JOIN ") +
            Modulo.Tabla(Cobros ? QStringLiteral("EMITIDA") : QStringLiteral("RECIBIDA")) +
            QStringLiteral(" F ON B.Ejercicio = F.Ejercicio AND B.NumeroEfecto = F.NumeroDocumento WHERE ") + c.Texto() +
            QStringLiteral(" ORDER BY B.Ejercicio, B.NumeroEfecto, B.NumeroOrden"),
        c.v);
}
} // namespace

// Summarises issued invoices under two regimes, "Devengado" by invoice and "RECC" by collected
// bill. With RelacionFacturas the cash-accounting invoices are listed like the rest and no bills
// are read; without it they are left out of the first part and enter through their bills, so they
// are not counted in both.
bool TMDContabilidad::CalculaResumenIVAVentas2(const QString& Temporal, bool RelacionFacturas, const QString& Parametros)
{
    AvisosResumenIVA.clear();
    const TParametrosResumen p(Parametros);
    TResumenIVA resumen;
    resumen.Columnas = {kBase, kIVA, kRgo, kCuota};
    resumen.ConRegimen = true;
    QDate desdeContable, hastaContable;
    if (!FechasContables(p, desdeContable, hastaContable, AvisosResumenIVA))
        return false;
    static const TBanderaOrigen origenes[] = {{"ListarDocumentosNacionales", "Nacional"},
                                              {"ListarDocumentosIntracomunitarios", "Intracomunitario"},
                                              {"ListarDocumentosInversionSP", "Inversion SP"},
                                              {"ListarDocumentosIntracomunitariosSP", "Intracomunitario SP"},
                                              {"ListarDocumentosExtraComunitarios", "Extracomunitario"},
                                              {"ListarDocumentosExtraComunitariosSP", "Extracomunitario SP"},
                                              {"ListarDocumentosPlazaExenta", "Plaza-Exenta"},
                                              {"ListarDocumentosREGE", "REGE"}};
    // The flags are turned into a list of origins to leave out, which serves both the invoices and
    // the bills.
    const QStringList excluidos = OrigenesNoListados(p, origenes);
    // A slot's base, VAT and surcharge, converted, added to the row of its regime, label and rates.
    auto sumar = [&](const QString& Regimen, const QString& Etiqueta, const TFilasResumen& f, int i, int s,
                     const std::function<TImporte(const TImporte&)>& Convertir) {
        // The rates of the slot are part of the key, so an invoice with two rates feeds two rows.
        // Convertir is the only difference between the regimes: a plain exchange for invoices, an
        // exchange and a share for bills.
        TResumenIVA::TFila& fila = resumen.Fila(Regimen, Etiqueta, f.Importe(i, QStringLiteral("PorcentajeIVA") + N(s)),
                                                f.Importe(i, QStringLiteral("PorcentajeRgo") + N(s)));
        fila[kBase] += Convertir(f.Importe(i, kBase + N(s)));
        fila[kIVA] += Convertir(f.Importe(i, kIVA + N(s)));
        fila[kRgo] += Convertir(f.Importe(i, kRgo + N(s)));
        fila[kCuota] = fila[kIVA] + fila[kRgo];
    };
    TCondicionesResumen w;
    RangosDocumentoYCuenta(p, QStringLiteral("E."), w);
    w.Rango(QStringLiteral("E.Fecha"), p.Valor(QStringLiteral("DesdeFechaDocumento")),
            p.Valor(QStringLiteral("HastaFechaDocumento")), QMetaType::QDateTime);
    CondicionAnticiposYAnuladas(p, w);
    if (!excluidos.isEmpty())
        w.En(QStringLiteral("E.Origen"), excluidos, true);
    // COALESCE is there for invoices with nothing in IvaCaja, which are accrual invoices and must
    // stay.
    if (!RelacionFacturas)
        w.Anadir(QStringLiteral("COALESCE(E.IvaCaja, '') <> 'SI'"));
    if (!RangosValidos(w, AvisosResumenIVA))
        return false;
    TNoComputables excluidas;
    if (!excluidas.Leer(*this, p, true))
        return false;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT E.Ejercicio, E.NumeroDocumento, E.Origen, E.Cambio, E.NumeroAsiento, "
                                                 "A.Fecha AS FechaAsiento, ") +
                                      Tramos(QStringLiteral("E.")) + QStringLiteral(" FROM ") + Tabla(QStringLiteral("EMITIDA")) +
                                      QStringLiteral(" E LEFT JOIN ") + Tabla(QStringLiteral("ASIENTO")) +
                                      QStringLiteral(" A ON A.Ejercicio = E.Ejercicio AND A.Numero = E.NumeroAsiento WHERE ") +
                                      w.Texto() + QStringLiteral(" ORDER BY E.Ejercicio, E.NumeroDocumento"),
                                  w.v);
    if (!r.ok)
        return false;
    const TFilasResumen f(r);
    // The keys are complete labels, each with the flag that lists it. A self-invoice with another
    // origin is not in the table and passes without a flag.
    const QHash<QString, QString> autofacturas{
        {QStringLiteral("Autofactura (Intracomunitario)"), QStringLiteral("ListarDocumentosAutofacturaIntracomunitario")},
        {QStringLiteral("Autofactura (Inversion SP)"), QStringLiteral("ListarDocumentosAutofacturaSP")},
        {QStringLiteral("Autofactura (Intracomunitario SP)"),
         QStringLiteral("ListarDocumentosAutofacturaIntracomunitarioSP")}};
    for (int i = 0; i < f.r.rows.size(); ++i) {
        const int ejercicio = f.Valor(i, QStringLiteral("Ejercicio")).toInt();
        const int numero = f.Valor(i, QStringLiteral("NumeroDocumento")).toInt();
        if (excluidas.Contiene(ejercicio, numero))
            continue;
        QString etiqueta = f.Texto(i, QStringLiteral("Origen"));
        if (etiqueta == QLatin1String("Autofactura"))
            etiqueta = QStringLiteral("Autofactura (") + GetOrigenAutofactura(ejercicio, numero, QStringLiteral("EMITIDA")) +
                       QLatin1Char(')');
        // This comes after the label is built, since "Autofactura" alone would not be found among
        // the keys.
        if (autofacturas.contains(etiqueta) && !p.Si(autofacturas.value(etiqueta)))
            continue;
        // In this summary the posting dates do limit the rows, as nothing lifts them.
        if (!PasaContabilizacion(f, i, p, desdeContable, hastaContable, false))
            continue;
        const double cambio = f.Valor(i, QStringLiteral("Cambio")).toDouble();
        for (int s = 1; s <= 3; ++s) {
            if (TramoVacio(f, i, s))
                continue;
            // Each amount is converted before it is added, so one row can hold invoices in
            // different currencies.
            sumar(QStringLiteral("Devengado"), etiqueta, f, i, s,
                  [&](const TImporte& x) { return TMDFacturacion::AlCambio(x, cambio); });
        }
    }
    if (!RelacionFacturas) {
        // Cash accounting: the collected share of each bill.
        const TSqlResult cobros = EfectosDeCaja(*this, true, p, p.Valor(QStringLiteral("DesdeFechaLiquidacionIVA")),
                                                p.Valor(QStringLiteral("HastaFechaLiquidacionIVA")), excluidos, {},
                                                AvisosResumenIVA);
        // Covers both a failed read and bounds that were not valid.
        if (!cobros.ok)
            return false;
        // These origins are skipped among the bills even when their flags list them.
        static const QStringList sinCaja{QStringLiteral("Autofactura"), QStringLiteral("Intracomunitario"),
                                         QStringLiteral("Inversion SP"), QStringLiteral("Intracomunitario SP"),
                                         QStringLiteral("Extracomunitario"), QStringLiteral("Extracomunitario SP"),
                                         QStringLiteral("Plaza-Exenta")};
        const TFilasResumen b(cobros);
        for (int i = 0; i < b.r.rows.size(); ++i) {
            const QString origen = b.Texto(i, QStringLiteral("Origen"));
            TImporte total;
            // The origin is tested first, so the warning about a zero total appears only for bills
            // that would otherwise have counted.
            if (sinCaja.contains(origen) || !TotalParaCuota(b, i, Efecto(b, i), total, AvisosResumenIVA))
                continue;
            // A bill of 605 on an invoice of 1000 plus 210 of VAT is half of it: the base adds
            // 1000 * 605 / 1210 = 500 and the VAT 210 * 605 / 1210 = 105. The exchange rate used
            // is that of the bill.
            const TImporte importe = b.Importe(i, QStringLiteral("Importe"));
            const double cambio = b.Valor(i, QStringLiteral("Cambio")).toDouble();
            // The bill's share of each amount, worked out as amount x bill / total so that no
            // share is cut to a few decimals first.
            auto parte = [&](const TImporte& x) { return TMDFacturacion::AlCambio(x, cambio) * importe / total; };
            for (int s = 1; s <= 3; ++s) {
                if (TramoVacio(b, i, s))
                    continue;
                sumar(QStringLiteral("RECC"), origen, b, i, s, parte);
            }
        }
    }
    return GrabarResumen(Temporal, resumen);
}

namespace
{
// The bases of one slot of a received invoice by kind of purchase.
struct TTramoCompra {
    // The order of these fields is repeated in ColumnasTramoCompra and in the pointers of
    // TramosCompra. A change in one place has to be made in all three, or amounts would land in
    // the wrong field.
    TImporte Inversiones, Compras, Deducible, NoDeducible;
    TImporte PorcentajeIVA, PorcentajeRgo, ImporteIVA, ImporteRgo;
};

// An invoice's three slots.
using TTramosCompra = std::array<TTramoCompra, 3>;

// The columns of a slot, in TTramoCompra's order; a summary reads them for every invoice.
const QStringList& ColumnasTramoCompra(int s)
{
    // The names are built once, on the first call, and kept, as they are asked for with each
    // invoice.
    static const QList<QStringList> nombres = [] {
        QList<QStringList> n;
        for (int t = 1; t <= 3; ++t) {
            QStringList tramo;
            for (const QString& p : {QStringLiteral("BaseInversiones"), QStringLiteral("BaseCompras"),
                                     QStringLiteral("BaseDeducible"), QStringLiteral("BaseNoDeducible"),
                                     QStringLiteral("PorcentajeIVA"), QStringLiteral("PorcentajeRgo"), kIVA, kRgo})
                tramo << p + N(t);
            n << tramo;
        }
        return n;
    }();
    // s goes from 1 to 3, like the slot numbers of the columns, while the list starts at 0.
    return nombres[s - 1];
}

// The slots from their amounts in TTramoCompra's order (Importe(k) for k = 8 * slot + field).
template <class Importe> TTramosCompra TramosCompra(const Importe& Valor)
{
    TTramosCompra t;
    for (int s = 0; s < 3; ++s) {
        // The pointers follow the order of the fields, so one numbered source can fill the slot in
        // a loop.
        TImporte* campos[] = {&t[s].Inversiones, &t[s].Compras,       &t[s].Deducible,  &t[s].NoDeducible,
                              &t[s].PorcentajeIVA, &t[s].PorcentajeRgo, &t[s].ImporteIVA, &t[s].ImporteRgo};
        for (int k = 0; k < 8; ++k)
            *campos[k] = Valor(8 * s + k);
    }
    return t;
}

TTramosCompra LeerTramosCompra(const TFilasResumen& f, int i)
{
    // Undoes the numbering of TramosCompra: 12 / 8 + 1 = 2 and 12 % 8 = 4, so it reads
    // "PorcentajeIVA2".
    return TramosCompra([&](int k) { return f.Importe(i, ColumnasTramoCompra(k / 8 + 1)[k % 8]); });
}

// A base counts when it is not zero to the fifth decimal.
bool Presente(const TImporte& x)
{
    // The comparison is strict: 10 millionths, which is 0.00001, still counts as nothing, and
    // 0.00002 counts. Taking the absolute value lets negative bases of rectifications count too.
    return x.Abs() > TImporte::DeMillonesimas(10);
}

QString TodasLasBasesCompra()
{
    // The twelve bases by kind of purchase, which Tramos does not list. Together they give
    // LeerTramosCompra the columns it reads.
    QStringList c;
    for (const char* n : {"BaseInversiones", "BaseCompras", "BaseDeducible", "BaseNoDeducible"})
        for (int i = 1; i <= 3; ++i)
            c << QString::fromLatin1(n) + N(i);
    return c.join(QStringLiteral(", "));
}

// Which kinds of purchase a summary lists, and whether an invoice is taken by them.
struct TClasesCompra {
    bool Inversiones, Compras, Gastos;
    bool Toma(const TTramosCompra& Tramos) const
    {
        // alguna uses a stricter zero than the other three. A base of 0.00001 belongs to no kind,
        // but it does mean that the invoice has a base.
        bool inv = false, com = false, gas = false, alguna = false;
        for (const TTramoCompra& t : Tramos) {
            inv = inv || Presente(t.Inversiones);
            com = com || Presente(t.Compras);
            gas = gas || Presente(t.Deducible) || Presente(t.NoDeducible);
            alguna = alguna || !t.Inversiones.EsCero() || !t.Compras.EsCero() || !t.Deducible.EsCero() ||
                     !t.NoDeducible.EsCero();
        }
        // One listed kind in any slot is enough to take the whole invoice; the kinds that are not
        // listed are left out later, slot by slot.
        if (Inversiones && inv)
            return true;
        if (Compras && com)
            return true;
        if (Gastos && gas)
            return true;
        // An invoice whose bases are all exactly zero is taken as a purchase, so it depends on
        // ListarCompras alone.
        return Compras && !alguna;
    }
};
// What the summary takes of a received invoice.
struct TRecibidaResumen {
    int Ejercicio = 0, Numero = 0, Moneda = 0;
    qint64 OrdenNumero = 0, OrdenEjercicio = 0; // the book's order
    double Cambio = 0;
    QString Origen, Anticipo, Rectificada;
    // Kept as they were read, because the posting filter takes them in this form and decides
    // itself what counts as posted.
    QVariant NumeroAsiento, FechaAsiento, FechaPago;
    TTramosCompra Tramos;
};

// The received invoices of the conditions (R the book, A its entry; `Pago` the expression of
// the payment's posting date), in the book's order, streamed from the engine: a summary reads
// every invoice of its period, and its amounts alone are three quarters of what it reads.
bool LeerRecibidasResumen(TMDContabilidad& Modulo, const QString& Pago, const TCondicionesResumen& w,
                          std::vector<TRecibidaResumen>& Facturas)
{
    // Ten columns, 0 to 9, stand before the slots in the SELECT below. A column added there must
    // also move this number and the positions read in the row function.
    constexpr int kTramos = 10; // the first column of the slots
    QStringList columnas;
    // The slot columns are listed in the order TramosCompra numbers them, which lets the reader
    // find them by position.
    for (int s = 1; s <= 3; ++s)
        for (const QString& c : ColumnasTramoCompra(s))
            columnas << QStringLiteral("R.") + c;
    const QString sql =
        QStringLiteral("SELECT R.Ejercicio, R.NumeroDocumento, R.Origen, R.Anticipo, R.CodigoMoneda, R.Cambio, "
                       "R.NumeroAsiento, R.NumeroFacturaRectificada, A.Fecha AS FechaAsiento, ") +
        Pago + QStringLiteral(" AS FechaPago, ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
        Modulo.Tabla(QStringLiteral("RECIBIDA")) + QStringLiteral(" R LEFT JOIN ") + Modulo.Tabla(QStringLiteral("ASIENTO")) +
        QStringLiteral(" A ON A.Numero = R.NumeroAsiento AND A.Ejercicio = R.Ejercicio WHERE ") + w.Texto();
    const bool leidas = ForEachTranslatedRow(Modulo.Conexion(), sql, w.v, [&](const TSqlTypedRow& r) {
        TRecibidaResumen f;
        f.Ejercicio = r.Value(0).toInt();
        f.Numero = r.Value(1).toInt();
        f.OrdenEjercicio = r.Value(0).toLongLong();
        f.OrdenNumero = r.Value(1).toLongLong();
        f.Origen = TextoValorRecortado(r.Value(2));
        f.Anticipo = TextoValorRecortado(r.Value(3));
        f.Moneda = r.Value(4).toInt();
        f.Cambio = r.Value(5).toDouble();
        f.NumeroAsiento = r.Value(6);
        f.Rectificada = TextoValorRecortado(r.Value(7));
        f.FechaAsiento = r.Value(8);
        f.FechaPago = r.Value(9);
        // An amount that is null is taken as zero, so a slot that was never filled reads as empty.
        f.Tramos = TramosCompra([&](int k) {
            return r.IsNull(kTramos + k) ? TImporte() : TImporte::DeDouble(r.Double(kTramos + k));
        });
        Facturas.push_back(std::move(f));
        return true;
    });
    // In the book's order by number and year, sorted here rather than by the server, which
    // would sort every column of every invoice.
    std::stable_sort(Facturas.begin(), Facturas.end(), [](const TRecibidaResumen& a, const TRecibidaResumen& b) {
        // The number comes before the year, so 3 of 2024 goes ahead of 10 of 2023. The order shows
        // in the result, because the rows of the summary keep the order in which they are first
        // met.
        return a.OrdenNumero != b.OrdenNumero ? a.OrdenNumero < b.OrdenNumero : a.OrdenEjercicio < b.OrdenEjercicio;
    });
    // After a failed read the list may hold part of the invoices, so callers must look at this
    // answer before using it.
    return leidas;
}
} // namespace

bool TMDContabilidad::CalculaResumenIVACompras(const QString& Temporal, const QString& Parametros)
{
    AvisosResumenIVA.clear();
    const TParametrosResumen p(Parametros);
    TResumenIVA resumen;
    resumen.Columnas = {kBase, kIVA, kRgo, kCuota, kNoDeducible};
    // This summary binds its rates as numbers; the ones of the issued book leave them as text.
    resumen.PorcentajesComoTexto = false;
    const QString regimen = p.Opcion(QStringLiteral("Regimen"));
    const QString procedencia = p.Opcion(QStringLiteral("Procedencia"));
    // The regime is written when the options name one, and also for "IVACaja", where the "RECC"
    // rows have to be told apart.
    resumen.ConRegimen = !regimen.isEmpty() || procedencia == QLatin1String("IVACaja");
    QDate desdeContable, hastaContable;
    if (!FechasContables(p, desdeContable, hastaContable, AvisosResumenIVA))
        return false;
    const QStringList origenes = p.Lista(QStringLiteral("OrigenDocumentos"));
    const TClasesCompra clases{p.Si(QStringLiteral("ListarInversiones")), p.Si(QStringLiteral("ListarCompras")),
                               p.Si(QStringLiteral("ListarGastos"))};
    const bool esModelo = p.Si(QStringLiteral("EsModelo"));
    const bool desglosar = p.Opcion(QStringLiteral("DesglosarRectificativas")) == QLatin1String("SI");

    // One slot of an invoice into the rows of its kinds of purchase (Parte: the share of a
    // paid bill, 1 for the whole invoice); the quota of an amount is its VAT and surcharge.
    auto tramo = [&](const QString& Regimen, const QString& Etiqueta, const TTramoCompra& t, int Decimales,
                     double Cambio, const TImporte& Parte, const TImporte& Total) {
        // The multiplication comes before the division, so the share is not rounded on its own.
        // For a whole invoice Parte and Total are both 1 and only the exchange is left.
        auto conv = [&](const TImporte& x) { return TMDFacturacion::AlCambio(x, Cambio) * Parte / Total; };
        // The percentage is rounded in the currency of the invoice and converted afterwards, as
        // the invoice itself was calculated: 33.33 at 21 % is 6.9993 and becomes 7.00 before the
        // exchange.
        auto porcentaje = [&](const TImporte& x, const TImporte& pct) {
            return conv(x.Porcentaje(pct).Redondeado(Decimales));
        };
        // Under "RECC" the two rates are added and rounded once; elsewhere each is rounded apart.
        // With two decimals, 12.60 at 21 % and 5.2 % gives 3.30 in the first case and 2.65 + 0.66
        // = 3.31 in the second.
        auto cuota = [&](const TImporte& x) {
            return Regimen == QLatin1String("RECC") ? porcentaje(x, t.PorcentajeIVA + t.PorcentajeRgo)
                                                    : porcentaje(x, t.PorcentajeIVA) + porcentaje(x, t.PorcentajeRgo);
        };
        // An amount too small to count is made an exact zero, so the tests with EsCero below agree
        // with Presente.
        const TImporte nd = Presente(t.NoDeducible) ? t.NoDeducible : TImporte();
        // Add up the VAT and the surcharge given to the rows of this slot, to be compared with
        // what the invoice records.
        TImporte sv, sr;
        const struct {
            TImporte base;
            bool listada;
            const char* sufijo;
        } clasesTramo[] = {{t.Inversiones, clases.Inversiones, " - Inversiones"},
                           {t.Compras, clases.Compras, " - Compras"},
                           {t.Deducible, clases.Gastos, " - Gastos"}};
        bool hayClase = false, omitida = false;
        for (const auto& c : clasesTramo) {
            if (!Presente(c.base))
                continue;
            hayClase = true;
            // A kind that is present but not listed gets no row. It is noted because the recorded
            // VAT covers it too, and the comparison below would take its share for a rounding
            // difference.
            if (!c.listada) {
                omitida = true;
                continue;
            }
            TResumenIVA::TFila& fila =
                resumen.Fila(Regimen, Etiqueta + QString::fromLatin1(c.sufijo), t.PorcentajeIVA, t.PorcentajeRgo);
            // The non-deductible base is part of the base and the VAT shown, but its quota goes to
            // a column of its own. With 80 deductible and 20 not, at 21 %, the row gets base 100,
            // VAT 21, quota 16.80 and non-deductible 4.20.
            const TImporte v = porcentaje(c.base + nd, t.PorcentajeIVA);
            const TImporte w = porcentaje(c.base + nd, t.PorcentajeRgo);
            fila[kBase] += conv(c.base + nd);
            fila[kIVA] += v;
            fila[kRgo] += w;
            fila[kCuota] += cuota(c.base);
            if (!nd.EsCero())
                fila[kNoDeducible] += cuota(nd);
            sv += v;
            sr += w;
        }
        // A slot with nothing but a non-deductible base goes to the expenses row. 100 at 21 % adds
        // base 100 and VAT 21, nothing to the quota, and 21 to the non-deductible column.
        if (!hayClase && !nd.EsCero() && clases.Gastos) {
            TResumenIVA::TFila& fila = resumen.Fila(Regimen, Etiqueta + QStringLiteral(" - Gastos"), t.PorcentajeIVA,
                                                    t.PorcentajeRgo);
            const TImporte v = porcentaje(nd, t.PorcentajeIVA);
            const TImporte w = porcentaje(nd, t.PorcentajeRgo);
            fila[kBase] += conv(nd);
            fila[kIVA] += v;
            fila[kRgo] += w;
            fila[kCuota] += TImporte();
            fila[kNoDeducible] += cuota(nd);
            sv += v;
            sr += w;
        }
        // The rounding difference against the VAT the invoice records goes to its rows.
        if (omitida || (t.Inversiones.EsCero() && t.Compras.EsCero() && t.Deducible.EsCero() && t.NoDeducible.EsCero()))
            return;
        // The recorded amounts are rounded and converted like the calculated ones, so what is left
        // is the difference between the two: 21.01 recorded on 100 at 21 % leaves 0.01.
        const TImporte d = conv(t.ImporteIVA.Redondeado(Decimales)) + conv(t.ImporteRgo.Redondeado(Decimales)) - sv - sr;
        if (!Presente(d))
            return;
        const bool recc = Regimen == QLatin1String("RECC");
        // Uses Buscar so that no row is created here. As nothing is added to the summary from this
        // point on, the three pointers stay valid until the end.
        auto fila = [&](const char* sufijo) {
            return resumen.Buscar(Regimen, Etiqueta + QString::fromLatin1(sufijo), t.PorcentajeIVA, t.PorcentajeRgo);
        };
        // The row may exist because of an earlier invoice with the same key, so the slot must have
        // a base of this kind before the row is touched.
        TResumenIVA::TFila* inversiones = Presente(t.Inversiones) ? fila(" - Inversiones") : nullptr;
        TResumenIVA::TFila* compras = Presente(t.Compras) ? fila(" - Compras") : nullptr;
        TResumenIVA::TFila* gastos = fila(" - Gastos");
        // The difference goes to the quota and to the VAT alike, which keeps the two in step.
        auto aCuota = [&](TResumenIVA::TFila* f) {
            (*f)[kCuota] += d;
            (*f)[kIVA] += d;
        };
        // With a deductible base the difference is treated as above; with only a non-deductible
        // one it goes to that column and the quota is left as it is.
        auto aGastos = [&](TResumenIVA::TFila* f) {
            if (Presente(t.Deducible))
                aCuota(f);
            else if (!nd.EsCero())
                (*f)[kNoDeducible] += d;
        };
        if (recc) {
            // Cash accounting: the first of the slot's rows takes it.
            if (inversiones)
                aCuota(inversiones);
            else if (compras)
                aCuota(compras);
            else if (gastos)
                aGastos(gastos);
            return;
        }
        if (inversiones)
            aCuota(inversiones);
        if (compras)
            aCuota(compras);
        if (gastos)
            aGastos(gastos);
    };
    auto decimales = [](int Moneda) {
        // Currency 0, or running without the data module, means the decimals of the base currency.
        return ModuloDatos && Moneda != 0 ? ModuloDatos->DecimalesMoneda(Moneda) : TModuloDatos::DecimalesMonedaBase;
    };

    // Without origins this part is skipped, but the cash part below still runs and the table is
    // still written.
    if (!origenes.isEmpty()) {
        TCondicionesResumen w;
        RangosDocumentoYCuenta(p, QStringLiteral("R."), w);
        w.Rango(QStringLiteral("R.PeriodoImpositivo"), p.Valor(QStringLiteral("DesdePeriodoImpositivo")),
                p.Valor(QStringLiteral("HastaPeriodoImpositivo")), QMetaType::QString);
        w.Rango(QStringLiteral("R.Fecha"), p.Valor(QStringLiteral("DesdeFechaDocumento")),
                p.Valor(QStringLiteral("HastaFechaDocumento")), QMetaType::QDateTime);
        w.En(QStringLiteral("R.Origen"), origenes);
        CondicionEstados(p, QStringLiteral("R."), w);
        static const QStringList sinCaja{QStringLiteral("IVACaja"), QStringLiteral("300G"), QStringLiteral("390M"),
                                         QStringLiteral("M303"), QStringLiteral("330G")};
        // For these values of Procedencia the cash-accounting invoices are left out here. With
        // "IVACaja" they come in below through their paid bills, and reading them here too would
        // count them twice.
        if (sinCaja.contains(procedencia))
            w.Anadir(QStringLiteral("COALESCE(R.IvaCaja, '') <> 'SI'"));
        if (p.Opcion(QStringLiteral("Rectificativas")) == QLatin1String("NO"))
            w.Anadir(QStringLiteral("(R.NumeroFacturaRectificada = '0' OR R.NumeroFacturaRectificada = '' OR "
                                    "R.NumeroFacturaRectificada IS NULL)"));
        if (!RangosValidos(w, AvisosResumenIVA))
            return false;
        TNoComputables excluidas;
        // The false asks for the exclusions of the received book, whose keys carry the year.
        if (!excluidas.Leer(*this, p, false))
            return false;
        // The payment posting of a document is found through the journal's document index.
        const QString pago =
            esModelo ? QStringLiteral("(SELECT MIN(P.Fecha) FROM ") + Tabla(QStringLiteral("APUNTE")) +
                           QStringLiteral(" P WHERE P.NumeroDocumento = CAST(R.Ejercicio AS VARCHAR) + '/' + "
                                          "CAST(R.NumeroDocumento AS VARCHAR) + '/1')")
                     : QStringLiteral("NULL");
        std::vector<TRecibidaResumen> facturas;
        if (!LeerRecibidasResumen(*this, pago, w, facturas))
            return false;
        // For these values of Procedencia a self-invoice is labelled with the origin behind it;
        // for others the label stays "Autofactura".
        static const QStringList modelos{QStringLiteral("390M"), QStringLiteral("M303"), QStringLiteral("303M"),
                                         QStringLiteral("330G"), QStringLiteral("303N"), QStringLiteral("303A"),
                                         QStringLiteral("300G")};
        QHash<int, int> decimalesMoneda; // each currency's decimals read once
        for (const TRecibidaResumen& f : facturas) {
            // The whole invoice is judged here by its kinds of purchase; tramo then decides again
            // for each slot.
            if (excluidas.Contiene(f.Ejercicio, f.Numero) || !clases.Toma(f.Tramos))
                continue;
            const bool anticipo = f.Anticipo == QLatin1String("SI");
            // In a tax return this branch takes the invoices that are neither national nor
            // advances. The other posting flags are not consulted for them.
            if (esModelo && f.Origen != QLatin1String("Nacional") && !anticipo) {
                // Dated by the posting of its payment.
                const QDateTime pagada = SqlDateTimeArgument(f.FechaPago);
                if (!pagada.isValid() || EsFechaVacia(pagada) ||
                    (desdeContable.isValid() && pagada.date() < desdeContable) ||
                    (hastaContable.isValid() && pagada.date() > hastaContable))
                    continue;
            } else {
                // This holds for tax returns as well, so an advance needs ListarAnticipos there
                // too.
                if (anticipo && !p.Si(QStringLiteral("ListarAnticipos")))
                    continue;
                if (!PasaContabilizacion(f.NumeroAsiento, f.FechaAsiento, p, desdeContable, hastaContable, false))
                    continue;
            }
            QString etiqueta = f.Origen;
            if (modelos.contains(procedencia) && f.Origen == QLatin1String("Autofactura"))
                etiqueta = QStringLiteral("Autofactura (") +
                           GetOrigenAutofactura(f.Ejercicio, f.Numero, QStringLiteral("RECIBIDA")) + QLatin1Char(')');
            if (desglosar && RectificaAlgo(f.Rectificada))
                etiqueta += QStringLiteral(" - Rectificativas");
            // The iterator can be used through the slots below because nothing is inserted into
            // this table until the next invoice.
            auto d = decimalesMoneda.constFind(f.Moneda);
            if (d == decimalesMoneda.constEnd())
                d = decimalesMoneda.insert(f.Moneda, decimales(f.Moneda));
            for (const TTramoCompra& t : f.Tramos)
                tramo(regimen, etiqueta, t, *d, f.Cambio, 1, 1);
        }
    }

    if (procedencia == QLatin1String("IVACaja")) {
        // Cash accounting: the paid share of each bill, under "RECC".
        static const TBanderaOrigen banderas[] = {{"ListarDocumentosNacionales", "Nacional"},
                                                  {"ListarDocumentosIntracomunitarios", "Intracomunitario"},
                                                  {"ListarDocumentosExtracomunitarios", "Extracomunitario"},
                                                  {"ListarDocumentosExtracomunitariosSP", "Extracomunitario SP"},
                                                  {"ListarDocumentosDUA", "DUA"},
                                                  {"ListarDocumentosInversionSP", "Inversion SP"},
                                                  {"ListarDocumentosIntracomunitariosSP", "Intracomunitario SP"},
                                                  {"ListarDocumentosPlazaExenta", "Plaza-Exenta"},
                                                  {"ListarDocumentosAutofactura", "Autofactura"},
                                                  {"ListarDocumentosREGE", "REGE"}};
        const QStringList fuera = OrigenesNoListados(p, banderas);
        // Here the settlement dates come from the nested options, while the summary of issued
        // invoices takes them from the outer parameters. The comma in front of the bases is the
        // one EfectosDeCaja expects from its caller.
        const TSqlResult pagos = EfectosDeCaja(*this, false, p, p.Opcion(QStringLiteral("DesdeFechaLiquidacionIVA")),
                                               p.Opcion(QStringLiteral("HastaFechaLiquidacionIVA")), fuera,
                                               QStringLiteral(", ") + TodasLasBasesCompra(), AvisosResumenIVA);
        if (!pagos.ok)
            return false;
        const TFilasResumen b(pagos);
        for (int i = 0; i < b.r.rows.size(); ++i) {
            TImporte total;
            const TTramosCompra tramos = LeerTramosCompra(b, i);
            // The kinds are tested first, so the warning about a zero total is given only for
            // bills the summary would have listed.
            if (!clases.Toma(tramos) || !TotalParaCuota(b, i, Efecto(b, i), total, AvisosResumenIVA))
                continue;
            // The decimals are those of the invoice's currency, since its amounts are what is
            // rounded, while the exchange rate comes from the bill.
            const int d = decimales(b.Valor(i, QStringLiteral("CodigoMoneda")).toInt());
            const double cambio = b.Valor(i, QStringLiteral("Cambio")).toDouble();
            // The slots hold the whole invoice, and tramo reduces them to the paid part. A bill of
            // 605 out of 1210, with a base of 1000 at 21 %, adds base 500 and VAT 210 * 605 / 1210
            // = 105.
            for (const TTramoCompra& t : tramos)
                tramo(QStringLiteral("RECC"), b.Texto(i, QStringLiteral("Origen")), t, d, cambio,
                      b.Importe(i, QStringLiteral("Importe")), total);
        }
    }
    return GrabarResumen(Temporal, resumen);
}
