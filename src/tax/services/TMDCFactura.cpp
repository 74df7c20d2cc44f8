/*
 * Builds the fiscal model of an invoice, or of a book entry, from database rows. A row travels as
 * a TFilaDatos; GetFacturaFiscal groups its VAT slots, fills header, issuer and recipient, and
 * then calls Rectificacion, the detail lines, Clave and Desglose, which read the same row.
 * LeerFactura adds columns for series, country and article function; code that finds them with
 * Tiene uses them, and otherwise asks the database. Failed queries, missing columns and invalid
 * references are thrown as std::runtime_error, so no partly built model is returned.
 */
#include "tax/services/TMDCFactura.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace
{


// The text is carried as UTF-8; whoever catches it must read what() as UTF-8 to keep the accents.
[[noreturn]] void Fallar(const QString& motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

// The invoice numbers of a rectified-number text: parenthesised remarks removed, split at ",",
// empty pieces dropped, sorted as texts ignoring case, without duplicates. A piece that is no
// integer is an error: it would otherwise quote a number that does not exist.
QStringList NumerosRectificados(const QString& texto, bool contable = false)
{
    // The match is the shortest one: "12 (a), 13 (b)" leaves 12 and 13, while a greedy match would
    // swallow the 13. It is removed before the split, so that a comma inside a remark separates
    // nothing.
    static const QRegularExpression parentesis(QStringLiteral("\\(.*?\\)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString limpio = texto;
    limpio.remove(parentesis);
    QStringList numeros;
    for (const QString& pieza : limpio.split(QLatin1Char(','))) {
        const QString n = pieza.trimmed();
        if (n.isEmpty())
            continue;
        // A book entry may name the rectified entry of another year as "year/number".
        const QStringList partes = contable ? n.split(QLatin1Char('/')) : QStringList{n};
        // "2023/17" passes for a book entry, as both halves are integers, and "1/2/3" does not.
        // For an invoice the piece is not split, so any "/" in it makes the conversion fail.
        bool ok = partes.size() <= 2;
        for (const QString& parte : partes) {
            bool entero = false;
            parte.trimmed().toLongLong(&entero);
            ok = ok && entero;
        }
        if (!ok)
            Fallar(QStringLiteral("El número de factura rectificada '%1' no es válido").arg(n));
        if (!numeros.contains(n, Qt::CaseInsensitive))
            numeros << n;
    }
    // The order is that of texts, not of numbers: "10" comes before "9".
    std::sort(numeros.begin(), numeros.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return numeros;
}

QString TextoTipo(const TImporte& tipo)
{
    return tipo.Texto(-1);
}

} // namespace

// ---- TFilaDatos ----

namespace
{
// The columns of a result by their lower-case names and by their names as spelled; a name
// given twice is its first column. A result with the same columns as one of the last few
// (the next invoice's reads, say) shares its index: the names are not folded again.
std::shared_ptr<const QHash<QString, qsizetype>> IndiceColumnas(const TSqlResult& resultado)
{
    struct TIndice {
        QStringList nombres;
        std::shared_ptr<const QHash<QString, qsizetype>> indice;
    };
    constexpr qsizetype kRecientes = 4;
    // One list for each thread, so that no lock is needed. The indexes handed out are shared and
    // constant, and live on in their rows after leaving the list.
    thread_local QList<TIndice> recientes;
    const qsizetype n = resultado.columns.size();
    for (const TIndice& r : std::as_const(recientes)) {
        // A match needs the same names in the same order and spelling, since the index holds
        // positions.
        bool igual = r.nombres.size() == n;
        for (qsizetype i = 0; igual && i < n; ++i)
            igual = r.nombres[i] == resultado.columns[i].name;
        if (igual)
            return r.indice;
    }
    auto indice = std::make_shared<QHash<QString, qsizetype>>();
    // Up to two keys for each column: its lower-case name and its own spelling.
    indice->reserve(2 * n);
    QStringList nombres;
    nombres.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString& nombre = resultado.columns[i].name;
        nombres << nombre;
        const QString minusculas = nombre.toLower();
        // The first column of a name wins under each spelling: with "Codigo" at 0 and "CODIGO" at
        // 1, the keys "codigo", "Codigo" and "CODIGO" all lead to 0.
        const qsizetype primera = indice->value(minusculas, i);
        indice->insert(minusculas, primera);
        if (!indice->contains(nombre))
            indice->insert(nombre, primera);
    }
    // The entry that was added first leaves; being found again does not renew an entry.
    if (recientes.size() >= kRecientes)
        recientes.removeFirst();
    recientes.append({std::move(nombres), indice});
    return indice;
}

// The place of a column in the index: as spelled first (the program names columns as they
// are declared), by its lower-case name otherwise; -1 when absent.
qsizetype PosicionColumna(const QHash<QString, qsizetype>* indice, const QString& columna)
{
    if (!indice)
        return -1;
    if (const auto hallada = indice->constFind(columna); hallada != indice->cend())
        return *hallada;
    // Reached by a spelling that differs from the result's own; only this path pays for folding
    // the name.
    return indice->value(columna.toLower(), -1);
}
} // namespace

TFilaDatos::TFilaDatos(const TSqlResult& resultado, int fila)
{
    // A failed result, or a position past its end, leaves the row without columns: Tiene then
    // answers false and Valor throws.
    if (!resultado.ok || fila >= resultado.rows.size())
        return;
    m_columnas = IndiceColumnas(resultado);
    m_valores = resultado.rows[fila];
}

QList<TFilaDatos> TFilaDatos::Filas(const TSqlResult& resultado)
{
    QList<TFilaDatos> filas;
    if (!resultado.ok)
        return filas;
    // One index serves all the rows of the result, since they have the same columns.
    const auto indice = IndiceColumnas(resultado);
    filas.reserve(resultado.rows.size());
    for (const QVector<QVariant>& valores : resultado.rows) {
        TFilaDatos f;
        f.m_columnas = indice;
        f.m_valores = valores;
        filas << f;
    }
    return filas;
}

bool TFilaDatos::Tiene(const QString& columna) const
{
    return PosicionColumna(m_columnas.get(), columna) >= 0;
}

QVariant TFilaDatos::Valor(const QString& columna) const
{
    const qsizetype i = PosicionColumna(m_columnas.get(), columna);
    // A missing column is an error and not a null value, so a name left out of a SELECT list shows
    // up at once instead of being recorded as empty or zero.
    if (i < 0)
        Fallar(QStringLiteral("Falta la columna %1").arg(columna));
    return m_valores.value(i);
}

QString TFilaDatos::Texto(const QString& columna) const
{
    const QVariant v = Valor(columna);
    // A database NULL becomes an empty text, so callers need only test isEmpty().
    return v.isNull() ? QString() : v.toString();
}

TImporte TFilaDatos::Importe(const QString& columna) const
{
    return TImporte::DeVariant(Valor(columna));
}

qint64 TFilaDatos::Entero(const QString& columna) const
{
    // NULL, and text that is no number, give 0. The callers count on it: a NULL NBaseNoSujeta
    // means that no slot is outside VAT, and a NULL series means none.
    return Valor(columna).toLongLong();
}

QDateTime TFilaDatos::Fecha(const QString& columna) const
{
    const QVariant v = Valor(columna);
    if (v.isNull())
        return {};
    QDateTime d = v.toDateTime();
    // A value Qt cannot turn into a date by itself is tried again as text. NULL has already left
    // above as an invalid date, which callers test with isValid().
    if (!d.isValid())
        d = TextoAFechaHora(v.toString());
    return d;
}

// ---- TMDCFactura ----

TMDCFactura::TMDCFactura(QObject* Owner, TXOQDatabase* Database, TModuloDatos* Modulo)
    : QObject(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_modulo(Modulo ? Modulo : ModuloDatos)
{
    setObjectName(QStringLiteral("MDCFactura"));
}

// Returns only successful results: a missing connection or a failed statement throws. Callers
// therefore check just whether there are rows.
TSqlResult TMDCFactura::Consultar(const QString& sql, const QVariantList& valores) const
{
    if (!m_db)
        Fallar(QStringLiteral("No hay conexión con la base de datos de la empresa"));
    TSqlConnection& c = m_db->Conexion();
    // On SQLite a read comes straight from the engine, typed as Execute types it: Qt's driver
    // would build a record of the columns and convert each value twice (signing reads an
    // invoice and its lines per record). Writes, and PostgreSQL, go through Execute.
    if (c.Engine() != TSqlEngine::SQLite || !sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        TSqlResult r = c.Execute(sql, valores);
        if (!r.ok)
            Fallar(r.error);
        return r;
    }
    TSqlResult r;
    QString error;
    r.ok = ForEachTranslatedRow(c, sql, valores, [&r](const TSqlTypedRow& f) {
        const int n = f.ColumnCount();
        // The columns are taken from the first row, so on this path a result without rows has no
        // columns either. Callers must test the rows before they look at a column.
        if (r.columns.isEmpty()) {
            r.columns.reserve(n);
            for (int i = 0; i < n; ++i)
                r.columns << f.Column(i);
        }
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            fila[i] = f.Value(i);
        r.rows << std::move(fila);
        return true;
    }, &error);
    if (!r.ok)
        Fallar(error);
    return r;
}

TImporte TMDCFactura::AlCambio(const TImporte& valor, double cambio, const QString& opciones) const
{
    return TImporte::DeDouble(m_modulo->ValorAlCambio(valor.ADouble(), cambio, opciones));
}

namespace
{
// The invoice's columns that its fiscal record is made of (GetFacturaFiscal, the charges and
// discounts of its lines, the signing's checks of the chain), not its whole row: each value
// read costs its conversion (a date, a local-time one), and most of the row is not recorded.
// A column read from the row must be named here.
const QString kColumnasRegistro = QStringLiteral(
    "FACTURA.NumeroFactura, FACTURA.Fecha, FACTURA.Hora, FACTURA.Cambio, FACTURA.Nombre, "
    "FACTURA.RazonSocial, FACTURA.Direccion, FACTURA.CodigoPostal, FACTURA.CodigoPais, FACTURA.CIF, "
    "FACTURA.Origen, FACTURA.ImporteDtoComercial, FACTURA.ImporteDtoEspecial, FACTURA.ImporteDtoPPago, "
    "FACTURA.ImporteRgoFinanciacion, FACTURA.ImporteEmbalaje, FACTURA.ImportePortes, "
    "FACTURA.PorcentajeIVAPortes, FACTURA.PorcentajeRgoPortes, FACTURA.Seguros, FACTURA.Fletes, "
    "FACTURA.BaseImponible1, FACTURA.BaseImponible2, FACTURA.BaseImponible3, FACTURA.PorcentajeIVA1, "
    "FACTURA.PorcentajeIVA2, FACTURA.PorcentajeIVA3, FACTURA.ImporteIVA1, FACTURA.ImporteIVA2, "
    "FACTURA.ImporteIVA3, FACTURA.PorcentajeRgo1, FACTURA.PorcentajeRgo2, FACTURA.PorcentajeRgo3, "
    "FACTURA.ImporteRgo1, FACTURA.ImporteRgo2, FACTURA.ImporteRgo3, FACTURA.ImporteRetencionIRPF, "
    "FACTURA.TotalFactura, FACTURA.EmpresaContable, FACTURA.NBaseNoSujeta, FACTURA.CausaBaseNoSujeta, "
    "FACTURA.CausaExencion, FACTURA.ClaveRegimenIVA, FACTURA.VentanillaUnicaIVA, "
    "FACTURA.EsFacturaTerceros, FACTURA.ClaveTipoFactura, FACTURA.TipoFacturaRectificativa, "
    "FACTURA.NumeroFacturaRectificada, FACTURA.NumeroFacturaAuxiliar, FACTURA.SituacionTBAI, "
    "FACTURA.FirmaFactura, FACTURA.NumeroFacturaAnterior");
} // namespace

TFilaDatos TMDCFactura::LeerFactura(int NumeroFactura, const QString& ColumnaAdicional,
                                    const QVariantList& ValoresAdicionales,
                                    const QString& UnionAdicional, std::optional<qint64> Serie) const
{
    const QString adicional = ColumnaAdicional.isEmpty() ? QString() : QStringLiteral(", ") + ColumnaAdicional;
    // With the invoice's series (the one its number falls in) and what the model reads of it,
    // and its country's ISO code, so that building the model asks no more of them.
    QVariantList valores = ValoresAdicionales;
    // The values must follow the order of the "?" marks in the statement: those of
    // ColumnaAdicional first, then the series or the function's argument, and the invoice number
    // last. UnionAdicional stands between the last two and so can carry no marks of its own.
    if (Serie)
        valores << *Serie << NumeroFactura;
    else
        valores << kFuncionSerieFacturas << NumeroFactura;
    // All the joins made here are LEFT joins, so an invoice without customer, series or country
    // still gives its row, with those columns NULL. The series is joined by its code when the
    // caller knows it, and through the database function otherwise.
    return TFilaDatos(Consultar(
        QStringLiteral("SELECT ") + kColumnasRegistro + QStringLiteral(", CLIENTE.ClaveIdPaisResidencia, SERIEFAC.Codigo AS SerieDocumento, "
                       "SERIEFAC.Funcion AS FuncionSerieDocumento, "
                       "SERIEFAC.ModalidadIVA AS ModalidadIVASerieDocumento, "
                       "PAISFAC.CodigoPaisISO AS CodigoPaisISODocumento, "
                       // What EsFacturaServicios reads of the lines' articles, in one pass over
                       // them: the function they all have (as the database compares them), none
                       // when an article has none or two differ (no distinct count, which would
                       // sort the functions in a work table).
                       "(SELECT CASE WHEN COUNT(*) = COUNT(A.TipoFuncionContable) "
                       "AND MIN(A.TipoFuncionContable) = MAX(A.TipoFuncionContable) "
                       "THEN MIN(A.TipoFuncionContable) END "
                       "FROM LALBARAN L JOIN ARTICULO A "
                       "ON L.CodigoArticulo = A.Codigo WHERE L.NumeroFactura = FACTURA.NumeroFactura) "
                       "AS FuncionUnicaArticulosDocumento") +
            adicional +
            QStringLiteral(" FROM FACTURA LEFT JOIN CLIENTE ON FACTURA.CodigoCliente = CLIENTE.Codigo "
                           "LEFT JOIN SERIE SERIEFAC ON SERIEFAC.Codigo = ") +
            (Serie ? QStringLiteral("? ") : QStringLiteral("dbo.fnTelvan_GetSerie(FACTURA.NumeroFactura, ?) ")) +
            QStringLiteral("LEFT JOIN PAIS PAISFAC ON PAISFAC.Codigo = FACTURA.CodigoPais ") +
            UnionAdicional + QStringLiteral(" WHERE FACTURA.NumeroFactura = ?"),
        valores));
}

bool TMDCFactura::EsFacturaServicios(int NumeroFactura, const TFilaDatos& Fila) const
{
    // As the statement below tells it: one accounting function among the lines' articles, no
    // article without one, and that one "Servicios".
    if (!Fila.Tiene(QStringLiteral("FuncionUnicaArticulosDocumento")))
        return EsFacturaServicios(NumeroFactura);
    // The column is NULL when the articles differ, when one has no function and when there are no
    // lines; the text is then empty and the answer false.
    return Fila.Texto(QStringLiteral("FuncionUnicaArticulosDocumento")) == QLatin1String("Servicios");
}

bool TMDCFactura::EsFacturaServicios(int NumeroFactura) const
{
    // DISTINCT keeps a NULL function as a row of its own, so "Servicios" together with an article
    // without function gives two rows and false. An invoice without lines gives none, and false
    // too.
    const TSqlResult r = Consultar(
        QStringLiteral("SELECT DISTINCT ARTICULO.TipoFuncionContable FROM LALBARAN "
                       "JOIN ARTICULO ON LALBARAN.CodigoArticulo = ARTICULO.Codigo "
                       "WHERE LALBARAN.NumeroFactura = ?"),
        {NumeroFactura});
    return r.rows.size() == 1 && r.rows[0][0].toString() == QLatin1String("Servicios");
}

bool TMDCFactura::EsFuncionSimplificada(const QString& funcion) const
{
    return funcion == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas) ||
           funcion == TFuncionSerie::NombreDe(TFuncionSerie::FacturasAutoencadenadas);
}

// Gathers the three VAT slots of the row into groups with the same VAT and surcharge rates,
// converted at the row's exchange rate. Slots at 21, 10 and 21 with no surcharge give two groups,
// the first holding the sum of slots one and three.
QList<TMDCFactura::TGrupoIVA> TMDCFactura::GruposIVA(const TFilaDatos& f) const
{
    const double cambio = f.Valor(QStringLiteral("Cambio")).toDouble();
    const qint64 noSujeta = f.Entero(QStringLiteral("NBaseNoSujeta"));
    QList<TGrupoIVA> grupos;
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        const TImporte base = f.Importe(QStringLiteral("BaseImponible") + s);
        const TImporte cuota = f.Importe(QStringLiteral("ImporteIVA") + s);
        // The slot named by NBaseNoSujeta is left out because Desglose declares it apart as not
        // subject; kept here, it would be declared twice. A slot with a zero base but some tax
        // still counts.
        if ((base.EsCero() && cuota.EsCero()) || n == noSujeta)
            continue;
        // Grouped by the rates themselves, never by their text in the local settings.
        const TImporte iva = f.Importe(QStringLiteral("PorcentajeIVA") + s);
        const TImporte rgo = f.Importe(QStringLiteral("PorcentajeRgo") + s);
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupoIVA& x) {
            return x.TipoIVA == iva && x.TipoRgo == rgo;
        });
        if (g == grupos.end()) {
            grupos.append(TGrupoIVA{iva, rgo, {}, {}, {}});
            // The append may move the list's storage, so the iterator must be taken again before
            // it is used.
            g = grupos.end() - 1;
        }
        // Each slot is converted before it is added, so a group is the sum of converted amounts
        // and not the conversion of a sum.
        g->Base += AlCambio(base, cambio);
        g->Cuota += AlCambio(cuota, cambio);
        g->Recargo += AlCambio(f.Importe(QStringLiteral("ImporteRgo") + s), cambio);
    }
    // Zero-rate groups first, in their order.
    std::stable_partition(grupos.begin(), grupos.end(),
                          [](const TGrupoIVA& g) { return g.TipoIVA.EsCero(); });
    return grupos;
}

// Fills in the invoices that this one corrects, or leaves `Rectificada` unset when the row names
// none. It reads `ff.EsEmitidaPorTerceros`, so the caller must have set that first.
void TMDCFactura::Rectificacion(TFacturaFiscal& ff, const TFilaDatos& f, bool contable) const
{
    const QString texto = f.Texto(QStringLiteral("NumeroFacturaRectificada"));
    if (texto.isEmpty())
        return;
    TRectificada r;
    r.Codigo = f.Texto(QStringLiteral("ClaveTipoFactura"));
    // Only the exact text "Diferencias" gives "I"; another text, or none, is taken as a
    // substitution, "S".
    r.Tipo = f.Texto(QStringLiteral("TipoFacturaRectificativa")) == QLatin1String("Diferencias")
                 ? QStringLiteral("I")
                 : QStringLiteral("S");
    // An invoice row from LeerFactura has no Ejercicio column and reading it would throw, so it is
    // asked for only on a book entry.
    const int ejercicio = contable ? int(f.Entero(QStringLiteral("Ejercicio"))) : 0;
    const QString columnas = QStringLiteral(
        "SELECT Fecha, BaseImponible1 + BaseImponible2 + BaseImponible3, "
        "ImporteIVA1 + ImporteIVA2 + ImporteIVA3, ImporteRgo1 + ImporteRgo2 + ImporteRgo3, Cambio, "
        "NumeroFacturaAuxiliar FROM ");
    for (const QString& referencia : NumerosRectificados(texto, contable)) {
        // A book entry is found by its year and number: a rectified entry of another year
        // names its year ("2023/17"); a bare number is taken from the entry's own year first
        // (numbers start again each year), else from the latest year that has it.
        QString numero = referencia;
        TSqlResult q;
        if (contable) {
            numero = GetValorCampoFraRectificada(QStringLiteral("NumeroFacturaRectificada"), referencia, ejercicio);
            const int anio =
                GetValorCampoFraRectificada(QStringLiteral("Ejercicio"), referencia, ejercicio).toInt();
            q = referencia.contains(QLatin1Char('/'))
                    ? Consultar(columnas + Contable() +
                                    QStringLiteral("EMITIDA WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                {anio, numero.toLongLong()})
                    : Consultar(columnas + Contable() +
                                    QStringLiteral("EMITIDA WHERE NumeroDocumento = ? ORDER BY CASE WHEN "
                                                   "Ejercicio = ? THEN 0 ELSE 1 END, Ejercicio DESC"),
                                {numero.toLongLong(), anio});
        } else {
            q = Consultar(columnas + QStringLiteral("FACTURA WHERE NumeroFactura = ?"), {numero.toLongLong()});
        }
        // A reference that is not found stops the whole record, instead of being left out of the
        // corrected invoices.
        if (q.rows.isEmpty())
            Fallar(QStringLiteral("No existe la factura rectificada %1").arg(referencia));
        // When a book number exists in several years the ORDER BY has already put the preferred
        // year first, so the first row is the right one.
        const auto& fila = q.rows[0];
        TDetalleRectificada d;
        d.Cabecera.FechaExpedicion = fila[0].toDateTime();
        // The sums of the corrected invoices are given only for a substitution, each converted at
        // that invoice's own exchange rate. Two corrected invoices with bases of 100 and 50 at par
        // give a BaseRectificada of 150.
        if (r.Tipo == QLatin1String("S")) {
            const double cambio = fila[4].toDouble();
            r.BaseRectificada += AlCambio(TImporte::DeVariant(fila[1]), cambio);
            r.CuotaRectificada += AlCambio(TImporte::DeVariant(fila[2]), cambio);
            r.RecargoRectificada += AlCambio(TImporte::DeVariant(fila[3]), cambio);
        }
        const int serie = m_modulo->GetSerie(numero, kFuncionSerieFacturas);
        if (ff.EsEmitidaPorTerceros) {
            // The third party's own number of the rectified document, read from its row.
            d.Cabecera.NumFactura = fila[5].toString().trimmed();
        } else {
            d.Cabecera.NumSerie = serie > 0 ? QString::number(serie) : QString();
            d.Cabecera.NumFactura = numero;
            // The quoted number must be split as GetFacturaFiscal splits the invoice's own, or it
            // would not match the number recorded for that document.
            if (serie > 0 && numero.startsWith(QString::number(serie)))
                d.Cabecera.NumFactura.remove(0, QString::number(serie).size());
        }
        r.Detalle << d;
    }
    ff.Rectificada = r;
}

// Picks the VAT regime key. The chain of conditions gives a general answer, which a book entry
// refines with cash-basis VAT and rentals, while an invoice puts its own ClaveRegimenIVA before
// it.
QString TMDCFactura::Clave(const TFilaDatos& f, const QString& funcionSerie, bool contable) const
{
    const QString regimen = RegimenIva ? RegimenIva() : QString();
    const QString origen = f.Texto(QStringLiteral("Origen"));
    // The first condition that holds wins, so the order counts: in a company under "Simplificado"
    // an "Extracomunitario" invoice gets "52" and not "02". "01" remains when nothing matches,
    // also when the RegimenIva callback is not set.
    QString clave = QStringLiteral("01");
    if (funcionSerie == TFuncionSerie::NombreDe(TFuncionSerie::FacturasClaveREspecial15))
        clave = QStringLiteral("15");
    else if (regimen == QLatin1String("Recargo de Equivalencia"))
        clave = QStringLiteral("51");
    else if (regimen == QLatin1String("Simplificado"))
        clave = QStringLiteral("52");
    else if (origen == QLatin1String("Plaza-Exenta"))
        clave = QStringLiteral("08");
    else if (origen == QLatin1String("REGE"))
        clave = QStringLiteral("06");
    else if (origen == QLatin1String("Extracomunitario"))
        clave = f.Entero(QStringLiteral("NBaseNoSujeta")) > 0 ? QStringLiteral("01")
                                                               : QStringLiteral("02");
    else if (origen == QLatin1String("Extracomunitario SP"))
        clave = QStringLiteral("01");
    else if (origen == QLatin1String("Nacional") &&
             f.Texto(QStringLiteral("CausaExencion")) == QLatin1String("E3"))
        clave = QStringLiteral("02");
    else if (f.Texto(QStringLiteral("VentanillaUnicaIVA")) == QLatin1String("SI"))
        clave = QStringLiteral("17");
    else if (f.Texto(QStringLiteral("ClaveRegimenIVA")) == QLatin1String("19"))
        clave = QStringLiteral("19");
    if (contable) {
        // Cash-basis VAT of the entry, then the rental of a property: with or without the
        // tenant's withholding, as the journal entry shows it.
        if (f.Texto(QStringLiteral("IvaCaja")) == QLatin1String("SI"))
            return QStringLiteral("07");
        if (f.Texto(QStringLiteral("TipoFuncionCuenta")) == QLatin1String("Arrendamiento") &&
            !f.Texto(QStringLiteral("SituacionInmuebleCuenta")).isEmpty()) {
            // Without a configured withholding account there is nothing to look for in the journal
            // entry, and the rental counts as not withheld: "12".
            const QString cuenta = ParametroContable(QStringLiteral("CodigoCuentaHPAcreedIRPF"));
            const bool retenida = !cuenta.isEmpty() &&
                                  AsientoConCuenta(int(f.Entero(QStringLiteral("Ejercicio"))),
                                                   int(f.Entero(QStringLiteral("NumeroAsiento"))), cuenta, true);
            return retenida ? QStringLiteral("11") : QStringLiteral("12");
        }
        return clave;
    }
    // Tested before the invoice's own key, so for a domestic invoice under cash-basis VAT "07"
    // prevails even over a key stored on the row.
    if (regimen == QLatin1String("IVA de Caja") && origen == QLatin1String("Nacional"))
        return QStringLiteral("07");
    // A key stored on the invoice replaces what the chain worked out: a chain result of "02" with
    // a stored "01" gives "01".
    const QString propia = f.Texto(QStringLiteral("ClaveRegimenIVA"));
    return propia.isEmpty() ? clave : propia;
}

// Sorts the amounts into exempt, taxed and not subject, and stores them either as the breakdown of
// the whole invoice or under one kind of operation. `grupos` must come from GruposIVA on this same
// row, as the slot left out there is added here.
void TMDCFactura::Desglose(TFacturaFiscal& ff, const TFilaDatos& f,
                           const QList<TGrupoIVA>& grupos, bool servicios, bool porOperacion,
                           const QDateTime& referencia) const
{
    TDesglose d;
    const QString origen = f.Texto(QStringLiteral("Origen"));
    const QString causa = f.Texto(QStringLiteral("CausaExencion"));
    // The leading space matters: it finds the ending of origins such as "Extracomunitario SP".
    const bool inversion = origen.contains(QLatin1String(" SP"));
    // The exemption is declared for operations from 1 October 2024.
    const bool fechaExencion =
        referencia.isValid() && referencia.date() >= QDate(2024, 10, 1);
    if (!grupos.isEmpty()) {
        TSujeta s;
        for (const TGrupoIVA& g : grupos) {
            // All the conditions must hold. A base of 100 with no tax, a cause given and a
            // reference date of 1 October 2024 is exempt; with 30 September, or without a valid
            // date, the same group is declared as taxed with its zero rate.
            const bool exenta = !g.Base.EsCero() && g.Cuota.EsCero() && !causa.isEmpty() &&
                                fechaExencion &&
                                f.Texto(QStringLiteral("ClaveTipoFactura")) != QLatin1String("R2") &&
                                !inversion;
            if (exenta) {
                s.Exenta = TExenta{causa, g.Base};
                continue;
            }
            // Created by the first group that is not exempt, so an invoice that is exempt
            // throughout has no NoExenta part at all.
            if (!s.NoExenta) {
                s.NoExenta = TNoExenta{};
                if (inversion)
                    s.NoExenta->Tipo = QStringLiteral("S2");
            }
            TDetalleNoExenta n;
            n.BaseImponible = g.Base;
            n.TipoImpositivo = g.TipoIVA;
            n.CuotaImpuesto = g.Cuota;
            // Without a surcharge both fields stay unset, rather than being declared as zero.
            if (!g.Recargo.EsCero()) {
                n.TipoRecargoEquivalencia = g.TipoRgo;
                n.CuotaRecargoEquivalencia = g.Recargo;
            }
            s.NoExenta->Detalle << n;
        }
        d.Sujeta = s;
    }
    // The slot number completes the column name: with 2, the base is read from BaseImponible2.
    // GruposIVA left that slot out, so this is the only place where Desglose declares it.
    const qint64 slot = f.Entero(QStringLiteral("NBaseNoSujeta"));
    if (slot > 0) {
        const TImporte base = f.Importe(QStringLiteral("BaseImponible") + QString::number(slot));
        TNoSujeta ns;
        ns.Causa = f.Texto(QStringLiteral("CausaBaseNoSujeta"));
        // A row that states no cause gets one from its base: "OT" when it is zero, "RL" otherwise.
        if (ns.Causa.isEmpty())
            ns.Causa = base.EsCero() ? QStringLiteral("OT") : QStringLiteral("RL");
        ns.Importe = AlCambio(base, f.Valor(QStringLiteral("Cambio")).toDouble());
        d.NoSujeta = ns;
    }
    // One form or the other is filled, never both. By operation, the whole breakdown goes to
    // services or to deliveries, as one `servicios` answer covers the entire invoice.
    if (!porOperacion) {
        ff.Datos.DesgloseFactura = d;
        return;
    }
    TDesgloseOperacion op;
    (servicios ? op.Servicio : op.Entrega) = d;
    ff.Datos.DesgloseOperacion = op;
}

// `FilaDeFactura` says that the row comes from the invoice itself, with its issuing company and
// its document charges; these are then taken from it instead of being read again. For a book entry
// the row must bring the entry's own columns, such as Ejercicio and NumeroAsiento, since a missing
// column throws.
std::optional<TFacturaFiscal> TMDCFactura::GetFacturaFiscal(const TFilaDatos& f,
                                                            bool EsFacturaServicios,
                                                            int NumeroDocumento,
                                                            bool EsFacturaContable,
                                                            bool FilaDeFactura) const
{
    // No row means no such document: the caller gets an empty optional, not an exception.
    if (f.Vacia())
        return std::nullopt;
    const bool contable = EsFacturaContable;
    TFacturaFiscal ff;
    const QList<TGrupoIVA> grupos = GruposIVA(f);
    const double cambio = f.Valor(QStringLiteral("Cambio")).toDouble();
    const int ejercicio = contable ? int(f.Entero(QStringLiteral("Ejercicio"))) : 0;

    // Series and simplified invoices.
    // A row read by LeerFactura brings its series along.
    const bool conSerie = f.Tiene(QStringLiteral("SerieDocumento"));
    // A number that falls in no series brings a NULL here, which reads as 0; below, only a series
    // above 0 is written and cut from the number.
    const int serie = conSerie ? int(f.Entero(QStringLiteral("SerieDocumento")))
                               : m_modulo->GetSerie(QString::number(NumeroDocumento), kFuncionSerieFacturas);
    const QString funcion = conSerie ? f.Texto(QStringLiteral("FuncionSerieDocumento"))
                                     : m_modulo->GetFuncionSerie(serie);
    ff.Cabecera.EsFacturaSimplificada = EsFuncionSimplificada(funcion);
    const QString rectificadas = f.Texto(QStringLiteral("NumeroFacturaRectificada"));
    // A correction of a simplified invoice is simplified as well. Its own series only tells that
    // it corrects something, so the series of the first invoice it names decides.
    if (funcion == TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas) && !rectificadas.isEmpty()) {
        const QStringList numeros = NumerosRectificados(rectificadas.section(QLatin1Char(','), 0, 0), contable);
        // value(0) gives an empty text when the first piece held nothing but a remark; the check
        // below then leaves the flag alone.
        const QString primera =
            numeros.isEmpty() || !contable
                ? numeros.value(0)
                : GetValorCampoFraRectificada(QStringLiteral("NumeroFacturaRectificada"), numeros.first(), ejercicio);
        if (!primera.isEmpty() &&
            EsFuncionSimplificada(m_modulo->GetFuncionSerie(m_modulo->GetSerie(primera, kFuncionSerieFacturas))))
            ff.Cabecera.EsFacturaSimplificada = true;
    }

    // Recipient identification.
    QString residencia = f.Texto(QStringLiteral("ClaveIdPaisResidencia"));
    // A customer without a residence key, or an invoice without customer, is treated as key "1",
    // whose identifier is written as a NIF.
    if (residencia.isEmpty())
        residencia = QStringLiteral("1");
    const QString codigoPais = f.Texto(QStringLiteral("CodigoPais"));
    // A row read by LeerFactura brings its country's code along (as GetCodigoPaisISO: the
    // code itself when the country has none).
    QString pais;
    if (f.Tiene(QStringLiteral("CodigoPaisISODocumento"))) {
        pais = f.Texto(QStringLiteral("CodigoPaisISODocumento"));
        if (pais.isEmpty())
            pais = codigoPais;
    } else {
        pais = GetCodigoPaisISO(codigoPais, [this](const QString& sql) {
            return m_modulo->EjecutarSentenciaSQL(sql, QStringLiteral("Database"));
        });
    }
    // The lookup can bring back an error as text; neither that nor an empty code may reach the
    // record as a country.
    if (pais.isEmpty() || pais.startsWith(QLatin1String("Error")))
        pais = QStringLiteral("ES");
    QString identificador = f.Texto(QStringLiteral("CIF"));
    if (contable && identificador.isEmpty())
        identificador = f.Texto(QStringLiteral("CIFCuenta"));
    // At most one of the two is filled, and the recipient block and the choice of breakdown below
    // both depend on which one it is.
    const QString nif = residencia == QLatin1String("1") ? identificador : QString();
    const QString otroId = residencia == QLatin1String("1") ? QString() : identificador;

    // Issuer: the invoice's own row names its accounting company.
    const QString empresa =
        FilaDeFactura && f.Tiene(QStringLiteral("EmpresaContable"))
            ? m_modulo->GetDatosEmpresa(int(f.Entero(QStringLiteral("EmpresaContable"))))
            : m_modulo->GetDatosEmpresaContable(NumeroDocumento);
    // The company's data arrive as one text of named values, from which ValorClave takes each
    // field.
    ff.Emisor.NIF = ValorClave(QStringLiteral("CIF"), empresa);
    ff.Emisor.Nombre = ValorClave(QStringLiteral("RazonSocial"), empresa);

    // Recipient.
    if (!ff.Cabecera.EsFacturaSimplificada) {
        // A simplified invoice skips this whole block and names no recipient. With cause "E5" the
        // NIF goes into IdOtro under type "02" together with the country, and the plain NIF stays
        // empty.
        if (!nif.isEmpty()) {
            if (f.Texto(QStringLiteral("CausaExencion")) == QLatin1String("E5"))
                ff.Destinatario.IdOtro = TIdOtro{pais, QStringLiteral("02"), nif};
            else
                ff.Destinatario.NIF = nif;
        } else {
            // The residence key makes the type of identifier: "4" gives "04". The identifier is
            // cut to 20 characters.
            ff.Destinatario.IdOtro =
                TIdOtro{pais, QStringLiteral("0") + residencia, otroId.left(20)};
        }
        if (contable) {
            // The name written on the entry, else the account's company name, else its title.
            for (const char* columna : {"Nombre", "RazonSocialCuenta", "TituloCuenta"}) {
                ff.Destinatario.Nombre = f.Texto(QString::fromLatin1(columna));
                if (!ff.Destinatario.Nombre.isEmpty())
                    break;
            }
        } else {
            ff.Destinatario.Nombre = f.Texto(QStringLiteral("RazonSocial"));
            if (ff.Destinatario.Nombre.isEmpty())
                ff.Destinatario.Nombre = f.Texto(QStringLiteral("Nombre"));
            ff.Destinatario.CodPostal = f.Texto(QStringLiteral("CodigoPostal"));
            ff.Destinatario.Direccion = f.Texto(QStringLiteral("Direccion"));
        }
    }

    // Third parties and numbers.
    const qint64 numero = f.Entero(contable ? QStringLiteral("NumeroDocumento") : QStringLiteral("NumeroFactura"));
    // Must be set before Rectificacion runs, which quotes the corrected invoices by the third
    // party's numbers when it is true.
    ff.EsEmitidaPorTerceros = f.Texto(QStringLiteral("EsFacturaTerceros")) == QLatin1String("SI");
    if (ff.EsEmitidaPorTerceros) {
        ff.Cabecera.NumFactura = f.Texto(QStringLiteral("NumeroFacturaAuxiliar")).trimmed();
    } else {
        ff.Cabecera.NumSerie = serie > 0 ? QString::number(serie) : QString();
        ff.Cabecera.NumFactura = QString::number(numero);
        // With series 24, invoice 240017 is written as series "24" and number "0017". The cut is
        // made on the text, so the zeros after the series code stay.
        if (serie > 0 && ff.Cabecera.NumFactura.startsWith(QString::number(serie)))
            ff.Cabecera.NumFactura.remove(0, QString::number(serie).size());
    }
    ff.Cabecera.FechaExpedicion = f.Fecha(QStringLiteral("Fecha"));
    if (!contable)
        ff.Cabecera.HoraExpedicion = f.Fecha(QStringLiteral("Hora"));

    Rectificacion(ff, f, contable);

    // Operation data and lines. A book entry states its operation date only when it differs
    // from the issue date, and describes itself (or by the titles of its sales accounts).
    QDateTime operacion;
    if (contable) {
        const QDateTime propia = f.Fecha(QStringLiteral("FechaOperacion"));
        if (propia.isValid() && propia != ff.Cabecera.FechaExpedicion)
            operacion = propia;
        ff.Datos.Descripcion = f.Texto(QStringLiteral("DescripcionOperacion"));
        if (ff.Datos.Descripcion.isEmpty())
            ff.Datos.Descripcion = GetDescripcionOperacion(ejercicio, int(f.Entero(QStringLiteral("NumeroAsiento"))),
                                                           QStringLiteral("Ventas"), 500);
    } else {
        // Without the callback the date stays invalid, and then it is neither declared nor able to
        // satisfy the date condition of an exemption in Desglose.
        operacion = FechaUltimaOperacion ? FechaUltimaOperacion(int(numero)) : QDateTime();
        // The row is passed on when it is the invoice's own, which spares reading the header and
        // the series' VAT mode again.
        const TListaLineasDetalleTicketBAI detalle = FilaDeFactura
                                                         ? GetLineasDetalleParaTicketBAI(int(numero), f)
                                                         : GetLineasDetalleParaTicketBAI(int(numero));
        for (const TLineaDetalleTicketBAI& l : detalle) {
            // A comma follows each line's text, the last one included: lines A and B give "A,B,".
            ff.Datos.Descripcion += l.Descripcion + QLatin1Char(',');
            ff.Datos.Detalle << TDetalleFactura{l.Descripcion, l.Cantidad, l.PrecioSinIVA,
                                                l.ImporteDescuentoSinIVA, l.ImporteTotalConIVA};
        }
    }
    // Only what is declared is filtered here; `operacion` itself goes on unchanged to judge the
    // exemption further down.
    ff.Datos.FechaOperacion =
        operacion.isValid() && operacion.date() >= QDate(1899, 12, 30) ? operacion : QDateTime();

    const QString origen = f.Texto(QStringLiteral("Origen"));
    // Only for origin "REGE": the sum of the bases taxed at a rate other than zero. For other
    // origins the field is left untouched.
    if (origen == QLatin1String("REGE"))
        for (const TGrupoIVA& g : grupos)
            if (!g.TipoIVA.EsCero())
                ff.Datos.BaseImponibleACoste += g.Base;
    // A book entry's total is rebuilt from its parts, whereas an invoice has its own stored. A
    // group of 100 plus 21 of tax and a not-subject base of 50 give 171, or 150 when
    // TotalSoloBases says that only the bases count. The slot is added apart because GruposIVA
    // skipped it.
    if (contable) {
        const bool bases = TotalSoloBases(origen);
        for (const TGrupoIVA& g : grupos)
            ff.Datos.ImporteTotal += bases ? g.Base : g.Base + g.Cuota + g.Recargo;
        const qint64 slot = f.Entero(QStringLiteral("NBaseNoSujeta"));
        if (slot > 0)
            ff.Datos.ImporteTotal +=
                AlCambio(f.Importe(QStringLiteral("BaseImponible") + QString::number(slot)), cambio);
    } else {
        ff.Datos.ImporteTotal = AlCambio(f.Importe(QStringLiteral("TotalFactura")), cambio);
        ff.Datos.RetencionSoportada = AlCambio(f.Importe(QStringLiteral("ImporteRetencionIRPF")), cambio);
    }
    ff.Datos.Clave = Clave(f, funcion, contable);

    // The breakdown goes by operation for these origins, for a recipient identified by something
    // other than a NIF, and for a NIF that begins with "N". A domestic customer with an ordinary
    // NIF gets the breakdown by invoice.
    const bool porOperacion = origen.contains(QLatin1String("Intracomunitario")) ||
                              origen.contains(QLatin1String("Extracomunitario")) ||
                              !otroId.isEmpty() || nif.startsWith(QLatin1Char('N'));
    // A book entry's exemption is judged by its own operation date.
    const QDateTime referencia = contable ? f.Fecha(QStringLiteral("FechaOperacion")) : operacion;
    Desglose(ff, f, grupos, EsFacturaServicios, porOperacion, referencia);
    return ff;
}

namespace
{

// The table named after `clave` in the options, up to the next ","; empty when not named. A
// name is spliced into the statements, so only a plain table name (a temporary one's "#"
// included) is taken.
QString TablaDeOpciones(const QString& opciones, const QString& clave)
{
    // From "Provisional,TablaTemporal=#FAC,TablaLTemporal=#LIN", the key "TablaTemporal=" gives
    // "#FAC". The "L" keeps the two keys apart, since neither contains the other.
    const qsizetype i = opciones.indexOf(clave);
    if (i < 0)
        return {};
    const qsizetype inicio = i + clave.size();
    const qsizetype fin = opciones.indexOf(QLatin1Char(','), inicio);
    const QString tabla = opciones.mid(inicio, fin < 0 ? -1 : fin - inicio).trimmed();
    static const QRegularExpression nombre(QStringLiteral("^#{0,2}[A-Za-z_][A-Za-z0-9_]*$"));
    // A key with nothing after it fails as well: only a key that is absent altogether makes the
    // caller fall back on its default table.
    if (!nombre.match(tabla).hasMatch())
        Fallar(QStringLiteral("El nombre de tabla '%1' de las opciones no es válido").arg(tabla));
    return tabla;
}

} // namespace

// Chooses where an invoice's lines come from and answers the pieces of SQL that LineasDetalle
// joins into its two queries, the lines and the sums by rate. The pieces must agree: Clave and
// Orden name tables that appear in Lineas.
TMDCFactura::TFuenteLineas TMDCFactura::FuenteLineas(const QString& Opciones) const
{
    // Table names in the options count only together with "Provisional"; without that word they
    // are ignored and the final invoice is read.
    const bool provisional = Opciones.contains(QLatin1String("Provisional"));
    TFuenteLineas f;
    f.Cabecera = QStringLiteral("FACTURA");
    if (provisional) {
        const QString cabecera = TablaDeOpciones(Opciones, QStringLiteral("TablaTemporal="));
        f.Cabecera = cabecera.isEmpty() ? QStringLiteral("FACTURA2") : cabecera;
    }
    const QString temporal =
        provisional ? TablaDeOpciones(Opciones, QStringLiteral("TablaLTemporal=")) : QString();
    // Tested before the temporary line table, so in this edition the works lines are used even
    // when the options name one.
    if (EsNombreEjecutable(QStringLiteral("KELDAWIN.EXE"))) {
        // The works edition invoices certifications: their lines belong to the works invoice
        // that became this one.
        f.Lineas = QStringLiteral("LFACTROB JOIN FACTROB ON LFACTROB.NumeroFactura = FACTROB.NumeroFactura");
        // The empty CodigoArticulo stands in for a column that LineasDetalle reads on each line;
        // being empty, it also skips the question about the alternative unit.
        f.Columnas = QStringLiteral("LFACTROB.*, '' AS CodigoArticulo");
        f.Clave = QStringLiteral("FACTROB.NumeroFacturaReal");
        f.Orden = QStringLiteral("LFACTROB.NumeroFactura, LFACTROB.Linea");
    } else if (!temporal.isEmpty()) {
        // The alias lets the columns, the key and the order be named as for the real table,
        // whatever the temporary one is called.
        f.Lineas = temporal + QStringLiteral(" AS LALBARAN");
        f.Columnas = QStringLiteral("LALBARAN.*");
        f.Clave = QStringLiteral("LALBARAN.NumeroFactura");
        f.Orden = QStringLiteral("LALBARAN.NumeroAlbaran, LALBARAN.Linea");
    } else {
        f.Lineas = QStringLiteral("LALBARAN");
        // The columns a detail line is made of (LineasDetalle), not the whole line.
        f.Columnas = QStringLiteral("LALBARAN.Descripcion, LALBARAN.Cantidad, LALBARAN.Cantidad2, "
                                    "LALBARAN.CodigoArticulo, LALBARAN.Precio, LALBARAN.Importe, "
                                    "LALBARAN.PorcentajeIVA, LALBARAN.PorcentajeRgo");
        // Lines of a provisional invoice that are still in the real table are found by their
        // provisional number, not by the final one.
        f.Clave = provisional ? QStringLiteral("LALBARAN.NumeroFacturaProvisional")
                              : QStringLiteral("LALBARAN.NumeroFactura");
        f.Orden = QStringLiteral("LALBARAN.NumeroAlbaran, LALBARAN.Linea");
    }
    return f;
}

TListaLineasDetalleTicketBAI TMDCFactura::GetLineasDetalleParaTicketBAI(int NumeroFactura,
                                                                        const QString& Opciones) const
{
    const TFuenteLineas fuente = FuenteLineas(Opciones);
    // The whole header is read, since the table depends on the options. It does not bring the
    // series' VAT mode along, so LineasDetalle looks that up itself.
    const TFilaDatos cab(Consultar(QStringLiteral("SELECT * FROM ") + fuente.Cabecera +
                                       QStringLiteral(" WHERE NumeroFactura = ?"),
                                   {NumeroFactura}));
    return LineasDetalle(NumeroFactura, fuente, cab);
}

TListaLineasDetalleTicketBAI TMDCFactura::GetLineasDetalleParaTicketBAI(int NumeroFactura,
                                                                        const TFilaDatos& Cabecera) const
{
    // Empty options mean the final invoice's lines, so the header given must be that of the final
    // invoice as well, with its charges, discounts, Cambio and TotalFactura.
    return LineasDetalle(NumeroFactura, FuenteLineas({}), Cabecera);
}

// Makes the detail in a fixed order: the invoice's own lines, the financing charge, the discounts,
// the other charges and, last, the rounding line. The last one must stay at the end because it
// makes up what the sum of all the others lacks.
TListaLineasDetalleTicketBAI TMDCFactura::LineasDetalle(int NumeroFactura, const TFuenteLineas& fuente,
                                                        const TFilaDatos& cab) const
{
    TListaLineasDetalleTicketBAI lineas;
    // An invoice that does not exist gives an empty list, not an error.
    if (cab.Vacia())
        return lineas;
    // The bases by VAT rate, read only when a document charge or discount is spread over them.
    std::optional<TSqlResult> leidas;
    // The query runs on the first call and its result is kept, so a financing charge and three
    // discounts share a single read.
    auto sumas = [&]() -> const TSqlResult& {
        if (!leidas)
            leidas = Consultar(
                QStringLiteral("SELECT PorcentajeIVA, PorcentajeRgo, SUM(Importe) FROM ") + fuente.Lineas +
                    QStringLiteral(" WHERE ") + fuente.Clave +
                    QStringLiteral(" = ? GROUP BY PorcentajeIVA, PorcentajeRgo "
                                   "ORDER BY PorcentajeIVA, PorcentajeRgo"),
                {NumeroFactura});
        return *leidas;
    };
    const TSqlResult filas = Consultar(QStringLiteral("SELECT ") + fuente.Columnas +
                                           QStringLiteral(" FROM ") + fuente.Lineas +
                                           QStringLiteral(" WHERE ") + fuente.Clave +
                                           QStringLiteral(" = ? ORDER BY ") + fuente.Orden,
                                       {NumeroFactura});
    bool ivaIncluido = false;
    // Whether the line prices already include VAT depends on the invoice's series. A series that
    // is not found counts as prices without VAT.
    if (cab.Tiene(QStringLiteral("ModalidadIVASerieDocumento"))) {
        ivaIncluido = cab.Texto(QStringLiteral("ModalidadIVASerieDocumento")) == QLatin1String("IVA Incluido");
    } else {
        const int serie = m_modulo->GetSerie(QString::number(NumeroFactura), kFuncionSerieFacturas);
        const TSqlResult modo =
            Consultar(QStringLiteral("SELECT ModalidadIVA FROM SERIE WHERE Codigo = ?"), {serie});
        ivaIncluido = !modo.rows.isEmpty() && modo.rows[0][0].toString() == QLatin1String("IVA Incluido");
    }
    const double cambio = cab.Valor(QStringLiteral("Cambio")).toDouble();
    // Decimals of the conversions: eight, none (not rounded), the base currency's. The value at
    // the rate is taken unrounded and rounded here, as the options "DecimalesMoneda=" would
    // round it: three conversions a line do not read the options again each time.
    constexpr int ocho = 8, sinRedondeo = -1;
    const int moneda = TModuloDatos::DecimalesMonedaBase;
    const QString alCambio = QStringLiteral("SinRedondeo");
    // Turns a net amount into one with tax: 21 and 5.2 give 1.262. Dividing by it goes the other
    // way.
    auto factor = [](double iva, double rgo) { return 1 + (iva + rgo) / 100; };
    auto conv = [&](double v, int decimales) {
        const double valor = m_modulo->ValorAlCambio(v, cambio, alCambio);
        return TImporte::DeDouble(decimales < 0 ? valor : Redondear(decimales, valor));
    };

    for (const TFilaDatos& l : TFilaDatos::Filas(filas)) {
        // The rates are those of the line itself, so an invoice may mix several.
        const double f = factor(l.Valor(QStringLiteral("PorcentajeIVA")).toDouble(),
                                l.Valor(QStringLiteral("PorcentajeRgo")).toDouble());
        const double precio = l.Valor(QStringLiteral("Precio")).toDouble();
        const double importe = l.Valor(QStringLiteral("Importe")).toDouble();
        TLineaDetalleTicketBAI d;
        d.Descripcion = l.Texto(QStringLiteral("Descripcion"));
        d.Cantidad = l.Valor(QStringLiteral("Cantidad")).toDouble();
        // Counted in the alternative sales unit while priced in the main one: the quantity the
        // customer was charged for is the second one.
        const QString articulo = l.Texto(QStringLiteral("CodigoArticulo"));
        // All three conditions guard the change: a line with an article, a row that has the second
        // quantity, and a callback that is set and says yes for that article.
        if (!articulo.isEmpty() && l.Tiene(QStringLiteral("Cantidad2")) &&
            CantidadEnUnidadAlternativa && CantidadEnUnidadAlternativa(articulo))
            d.Cantidad = l.Valor(QStringLiteral("Cantidad2")).toDouble();
        // With VAT included at 21%, a price of 121 becomes 100 and an amount of 242 gives 200 net
        // while the total stays 242. Without it, the price is taken as it is and the total is the
        // amount times 1.21.
        d.PrecioSinIVA = conv(ivaIncluido ? precio / f : precio, ocho);
        const TImporte neto = conv(ivaIncluido ? importe / f : importe, ocho);
        d.ImporteTotalConIVA = conv(ivaIncluido ? importe : importe * f, ocho);
        // The discount is what the quantity at the unit price exceeds the net amount by: 2 units
        // at 100 with a net amount of 180 give 20. It is derived, so discounts of whatever kind on
        // the line end up in this one figure.
        d.ImporteDescuentoSinIVA =
            TImporte::DeDouble(d.Cantidad * d.PrecioSinIVA.ADouble()) - neto;
        lineas << d;
    }


    // The description carries the rate, so that the lines one discount is split into can be told
    // apart; with a surcharge both rates stand in parentheses.
    auto texto = [](const QString& t, const TImporte& iva, const TImporte& rgo) {
        return rgo.EsCero() ? t + QStringLiteral(" al ") + TextoTipo(iva) + QStringLiteral("% de IVA")
                            : t + QStringLiteral(" al (") + TextoTipo(iva) + QLatin1Char('+') +
                                  TextoTipo(rgo) + QStringLiteral(")% de IVA");
    };
    // One unit whose price is the whole amount. The price keeps all its decimals and only the
    // total is rounded to the currency, so the rounding is not done twice.
    auto linea = [&](const QString& t, double precio, double total) {
        TLineaDetalleTicketBAI d;
        d.Descripcion = t;
        d.Cantidad = 1;
        d.PrecioSinIVA = conv(precio, sinRedondeo);
        d.ImporteTotalConIVA = conv(total, moneda);
        lineas << d;
    };
    // A document discount or charge spread over the VAT groups in proportion to their bases.
    // Without any base there is nothing to spread it over: no lines.
    auto repartir = [&](const QString& t, double A) {
        // Bases of 300 at 21% and 100 at 10% with a discount of 20 arrive as A = -20 and S = 400:
        // the prices are -15 and -5, the totals -18.15 and -5.50.
        double S = 0;
        for (const auto& fila : sumas().rows)
            S += fila[2].toDouble();
        // This also guards the division below, as amounts of opposite sign can add up to zero even
        // when there are lines.
        if (S == 0)
            return;
        for (const auto& fila : sumas().rows) {
            const TImporte iva = TImporte::DeVariant(fila[0]);
            const TImporte rgo = TImporte::DeVariant(fila[1]);
            const double f = factor(iva.ADouble(), rgo.ADouble());
            // With VAT included both S and A contain the tax, so only the base is brought to net:
            // 121 at 21% with a discount of 12.10 gives 100 / 121 * -12.10 = -10, and the total of
            // -12.10 comes back when multiplied by the factor.
            const double b = ivaIncluido ? fila[2].toDouble() / f : fila[2].toDouble();
            const double precio = b / S * A;
            linea(texto(t, iva, rgo), precio, f * precio);
        }
    };
    const TImporte ivaPortes = cab.Importe(QStringLiteral("PorcentajeIVAPortes"));
    const TImporte rgoPortes = cab.Importe(QStringLiteral("PorcentajeRgoPortes"));
    // Freight, packaging, insurance and carriage all take the two rates stored for freight on the
    // invoice, so each is one line and is not spread over the VAT groups.
    auto cargo = [&](const QString& t, double A) {
        linea(texto(t, ivaPortes, rgoPortes), A,
              factor(ivaPortes.ADouble(), rgoPortes.ADouble()) * A);
    };
    const QString financiacion = QStringLiteral("Recargo por Financiación");
    if (const double a = cab.Valor(QStringLiteral("ImporteRgoFinanciacion")).toDouble(); a != 0) {
        // Spread over the VAT groups only when the setting says "SI". Otherwise it is one line
        // with the same price and total, that is, without tax.
        if (m_modulo->ParamGeneralTexto(QStringLiteral("IVARgoFinanciacionVenta")) ==
            QLatin1String("SI"))
            repartir(financiacion, a);
        else
            linea(financiacion, a, a);
    }
    const std::pair<const char*, const char*> descuentos[] = {
        {"ImporteDtoPPago", "Descuento por Pronto Pago"},
        {"ImporteDtoComercial", "Descuento Comercial"},
        {"ImporteDtoEspecial", "Descuento Especial"}};
    // The discounts are stored as positive amounts, so the sign is turned here to make their lines
    // subtract. A zero one adds no line and does not cause the sums to be read.
    for (const auto& [campo, t] : descuentos)
        if (const double a = cab.Valor(QString::fromLatin1(campo)).toDouble(); a != 0)
            repartir(QString::fromUtf8(t), -a);
    const std::pair<const char*, const char*> cargos[] = {{"ImportePortes", "Portes"},
                                                         {"ImporteEmbalaje", "Embalajes"},
                                                         {"Seguros", "Seguros"},
                                                         {"Fletes", "Fletes"}};
    // The charges keep their sign, so a negative one lowers the total.
    for (const auto& [campo, t] : cargos)
        if (const double a = cab.Valor(QString::fromLatin1(campo)).toDouble(); a != 0)
            cargo(QString::fromLatin1(t), a);

    // Rounding line when the lines fall short of the invoice total.
    TImporte T;
    for (const auto& l : lineas)
        T += l.ImporteTotalConIVA;
    const double total = cab.Valor(QStringLiteral("TotalFactura")).toDouble();
    // Compared at eight decimals, before rounding to the currency, so that only a real gap counts.
    // Lines of 120.98 against a total of 121.00 give 0.02.
    const TImporte d = conv(total, ocho) - T;
    // The limit is 10000 millionths, that is 0.01: a smaller gap adds no line.
    if (d >= TImporte::DeMillonesimas(10000)) {
        const TImporte a = (conv(total, moneda) - T).Redondeado(2);
        TLineaDetalleTicketBAI l;
        l.Descripcion = QStringLiteral("Ajuste por redondeo");
        l.Cantidad = 1;
        // The net price is worked out with the data module's own PorcentajeIVA[1], whatever rates
        // the invoice's lines have: at 21, an adjustment of 0.02 is divided by 1.21.
        l.PrecioSinIVA = TImporte::DeDouble(a.ADouble() / (1 + m_modulo->PorcentajeIVA[1] / 100));
        l.ImporteTotalConIVA = a;
        lineas << l;
    }
    return lineas;
}
