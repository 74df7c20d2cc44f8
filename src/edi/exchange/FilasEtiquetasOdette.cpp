/*
 * Turns stored Odette label definitions into the rows of a temporary table that the print formats
 * read. Preparar loads a range of labels, reserves serial numbers if the label counter is in use,
 * and has Fila build each row, with DatosAlbaran adding what the delivery note leads to. Grabar
 * then inserts the rows into a table that must already exist with the columns given by
 * Declaracion. The column list is shared by the declaration, the value checks and the insert, so a
 * column changes in one place. Preparar leaves its error text in the object, while Grabar returns
 * it through a parameter.
 */
#include "edi/exchange/FilasEtiquetasOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <cstdint>
#include <optional>

// Compared as exact text with the configured counter type. In this mode each label of a print row
// gets its own number from the shared counter.
const QString TFilasEtiquetasOdette::kContadorEtiquetas = QStringLiteral("Contador Etiquetas");
// In this mode the serial number comes from the label itself, and Fila works out the range of
// labels from it and the number of packages.
const QString TFilasEtiquetasOdette::kCodigoEtiqueta = QStringLiteral("Codigo Etiqueta");

namespace
{
// The label columns the print formats read, named and typed as they expect them.
const QList<TColumnaTablaListado> kColumnas = {
    {"CodigoEtiqueta", "ftString", 20},         {"NumeroSerie", "ftInteger", 0},
    {"NumeroCopias", "ftInteger", 0},           {"CodigoImpreso", "ftString", 20},
    {"Receptor", "ftMemo", 10},                 {"MuellePuerta", "ftMemo", 10},
    {"OpcNumeroDocumento", "ftString", 20},     {"NumeroDocumento", "ftString", 20},
    {"DireccionProveedor", "ftMemo", 10},       {"OpcPeso", "ftString", 5},
    {"PesoNeto", "ftFloat", 0},                 {"PesoBruto", "ftFloat", 0},
    {"NumeroBultos", "ftString", 10},           {"Referencia", "ftString", 20},
    {"OpcCantidad", "ftString", 10},            {"Cantidad", "ftFloat", 0},
    {"Descripcion", "ftMemo", 10},              {"IdtReferenciaProveedor", "ftString", 10},
    {"ReferenciaProveedor", "ftString", 30},    {"CodigoProveedor", "ftString", 20},
    {"Fecha", "ftString", 12},                  {"ModalidadIngenieria", "ftString", 20},
    {"OpcNumeroSerie", "ftString", 25},         {"OpcNumeroLote", "ftString", 20},
    {"NumeroLote", "ftString", 20},             {"DireccionRemitente", "ftString", 100},
    {"SimboloVSPReferencia", "ftGraphic", 0},   {"SimboloVSPNumeroLote", "ftGraphic", 0},
    {"SimboloAQPNumeroLote", "ftGraphic", 0},   {"NumeroAlbaran", "ftInteger", 0},
    {"LineaAlbaran", "ftSmallint", 0},          {"CodigoCliente", "ftInteger", 0},
    {"DesdeEtiqueta", "ftInteger", 0},          {"HastaEtiqueta", "ftInteger", 0},
    {"SuPedido", "ftString", 20},               {"Dia", "ftString", 2},
    {"Mes", "ftString", 2},                     {"Ano", "ftString", 2}};

// Reads a whole number out of a stored value, whatever type the database gave it. "12" and "12.0"
// both give 12, while "12.5", a blank text and null give nothing.
std::optional<qint64> Entero(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const QString t = v.toString().trimmed();
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    // Second try for whole numbers written as decimals, which the integer conversion refuses.
    const double d = t.toDouble(&ok);
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return static_cast<qint64>(d);
    return std::nullopt;
}

// What a column takes of a label's value: a whole number, a number, a date, an image or a text
// no longer than the column; nothing when the value does not fit (the column stays empty).
std::optional<QVariant> ValorColumna(const TColumnaTablaListado& c, const QVariant& v)
{
    // A null is accepted as an empty value, unlike the empty result further down, which means that
    // the value was refused. Poner stores both as an empty column.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QLatin1String tipo(c.tipo);
    if (tipo == QLatin1String("ftInteger") || tipo == QLatin1String("ftSmallint")) {
        // The range is checked by column type, so 40000 fits an ftInteger column but is refused
        // for an ftSmallint one, whose limit is 32767.
        const std::optional<qint64> n = Entero(v);
        if (!n || (tipo == QLatin1String("ftSmallint") && (*n < -32768 || *n > 32767)) ||
            (tipo == QLatin1String("ftInteger") && (*n < INT32_MIN || *n > INT32_MAX)))
            return std::nullopt;
        return QVariant(*n);
    }
    if (tipo == QLatin1String("ftFloat")) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    if (tipo == QLatin1String("ftGraphic"))
        return v;
    const QString t = v.toString();
    // A text that is too long is refused and not cut: 21 characters for a column of 20 leave it
    // empty. The size is checked for ftString alone, so the 10 of the ftMemo columns is no limit
    // here.
    if (tipo == QLatin1String("ftString") && t.size() > c.tamano)
        return std::nullopt;
    return QVariant(t);
}

// Ignores case. The pointer leads into the constant list and stays valid after the call; a name
// that is not in the list gives null.
const TColumnaTablaListado* Columna(const QString& Nombre)
{
    for (const TColumnaTablaListado& c : kColumnas)
        if (Nombre.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Sets a column when it takes the value; leaves it empty otherwise.
void Poner(QVariantMap& Fila, const char* Nombre, const QVariant& Valor)
{
    const TColumnaTablaListado* c = Columna(QLatin1String(Nombre));
    if (!c)
        return;
    const std::optional<QVariant> v = ValorColumna(*c, Valor);
    // The key is the column's own spelling and not the caller's, because Grabar later looks the
    // values up by exact name. A refused value also clears what the column held before.
    Fila.insert(QLatin1String(c->nombre), v ? *v : QVariant());
}

QString EntreParentesis(const QString& Texto)
{
    return QLatin1Char('(') + Texto + QLatin1Char(')');
}

// Keeps the last two digits and pads with a zero: 2024 gives "24" and 5 gives "05".
QString DosCifras(int n)
{
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

const QList<TColumnaTablaListado>& TFilasEtiquetasOdette::Columnas()
{
    return kColumnas;
}

QString TFilasEtiquetasOdette::Declaracion()
{
    // The key is the label code plus the serial number, so two rows of the same label must not
    // share a number. Preparar respects this by numbering each row, or by making a single row per
    // label.
    return DeclaracionTablaListado("Tabla Temporal", kColumnas.constData(), size_t(kColumnas.size()), 2,
                                   "CodigoEtiqueta;NumeroSerie");
}

// Year, month and day with two digits each: 5 March 2024 gives "240305".
QString TFilasEtiquetasOdette::FechaAAMMDD(const QDate& Fecha)
{
    return DosCifras(Fecha.year()) + DosCifras(Fecha.month()) + DosCifras(Fecha.day());
}

// An option that is not listed gives an empty text, and Fila then prints the option as stored. The
// "(N)" result also tells Fila that the document is a delivery note to look up.
QString TFilasEtiquetasOdette::IdentificadorDocumento(const QString& Opcion)
{
    if (Opcion == QLatin1String("Numero AVIEXP"))
        return QStringLiteral("(N)");
    if (Opcion == QLatin1String("Numero Pedido"))
        return QStringLiteral("(K)");
    if (Opcion == QLatin1String("Numero DELINS"))
        return QStringLiteral("(16K)");
    return {};
}

// Unlike the document identifier, an unknown option is returned as it is, so the caller needs no
// fallback.
QString TFilasEtiquetasOdette::IdentificadorEtiqueta(const QString& Opcion)
{
    if (Opcion == QLatin1String("Etiq.Identificacion"))
        return QStringLiteral("(S)");
    if (Opcion == QLatin1String("Etiq.Maestra Multiple"))
        return QStringLiteral("(M)");
    if (Opcion == QLatin1String("Etiq.Maestra Carga Mixta"))
        return QStringLiteral("(G)");
    return Opcion;
}

// An unknown option gives no letter, and the date is then printed without a prefix.
QString TFilasEtiquetasOdette::LetraFecha(const QString& Opcion)
{
    if (Opcion == QLatin1String("Fecha Envio"))
        return QStringLiteral("D");
    if (Opcion == QLatin1String("Fecha Produccion"))
        return QStringLiteral("P");
    if (Opcion == QLatin1String("F.Ult.Uso Producto"))
        return QStringLiteral("U");
    return {};
}

// Inserts all the rows or none when it opens the transaction itself. Inside a transaction of the
// caller it neither commits nor rolls back, so after a false result the caller must undo the rows
// already inserted.
bool TFilasEtiquetasOdette::Grabar(TSqlConnection& General, const QString& Tabla, const QList<QVariantMap>& Filas,
                                   QString& Error)
{
    QStringList nombres;
    for (const TColumnaTablaListado& c : kColumnas)
        nombres << QLatin1String(c.nombre);
    // The column names are the program's own; every value is bound (the symbols as images).
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Tabla, nombres.join(QStringLiteral(", ")), MarcadoresLista(int(nombres.size())));
    const bool propia = !General.InTransaction();
    if (propia && !General.BeginTransaction()) {
        Error = QStringLiteral("No se pudo empezar la transacción");
        return false;
    }
    for (const QVariantMap& f : Filas) {
        QVariantList valores;
        // The values follow the order of the column names in the statement. A key missing from the
        // row gives an invalid variant and not an error.
        for (const QString& n : std::as_const(nombres))
            valores << f.value(n);
        const TSqlResult r = General.Execute(sql, valores);
        if (!r.ok) {
            Error = r.error;
            if (propia)
                General.Rollback();
            return false;
        }
    }
    // Succeeds without committing when the transaction is the caller's. If its own commit fails,
    // the comma expression sets the error text and then yields false.
    return !propia || General.Commit() || (Error = QStringLiteral("No se pudo confirmar la transacción"), false);
}

// Takes a block of consecutive numbers from the shared counter and returns the first one. Numbers
// once reserved are not given back if the printing is later abandoned.
bool TFilasEtiquetasOdette::ReservarSeries(int Cantidad, qint64& Primero)
{
    TSqlConnection& c = m_db->Conexion();
    qint64 siguiente = 0;
    bool existe = false;
    // The update takes the counter row on both engines: a second run waits for this short
    // transaction and then adds its block to what this one left.
    const bool ok = EnTransaccion(m_db, [&] {
        const TSqlResult u = c.Execute(QStringLiteral("UPDATE PARAODET SET ContadorEtiquetas = "
                                                      "COALESCE(ContadorEtiquetas, 0) + ? WHERE IdRegistro = 1"),
                                       {Cantidad});
        if (!u.ok) {
            m_error = u.error;
            return false;
        }
        // Read inside the same transaction, after the update, so the value is the one this run has
        // just left and not that of another run.
        const TSqlResult r =
            c.Execute(QStringLiteral("SELECT ContadorEtiquetas FROM PARAODET WHERE IdRegistro = 1"));
        // An update that matches no row is not an error, so a missing parameter row shows up here,
        // as an empty result.
        if (!r.ok || r.rows.isEmpty()) {
            m_error = r.ok ? QStringLiteral("no existen los parámetros de EDI-Odette") : r.error;
            return false;
        }
        existe = true;
        siguiente = r.rows[0][0].toLongLong();
        return true;
    });
    if (!ok || !existe) {
        m_error = QStringLiteral("¡No ha sido actualizado el contador de etiquetas!. Motivo: ") + m_error;
        return false;
    }
    // The counter holds the next free number. If it was 100 and 6 are reserved, it is left at 106,
    // this block is 100 to 105 and the next run starts at 106.
    Primero = siguiente - Cantidad;
    return true;
}

// Returns false when the labels cannot be read or the numbers cannot be reserved. The list is
// emptied first, so rows from an earlier call do not remain.
bool TFilasEtiquetasOdette::Preparar(const TOpcionesEtiquetasOdette& Opciones, QList<QVariantMap>& Filas)
{
    m_error.clear();
    Filas.clear();
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT * FROM ODETTE WHERE CodigoEtiqueta >= ? AND CodigoEtiqueta <= ? ORDER BY CodigoEtiqueta"),
        {Opciones.DesdeCodigo, Opciones.HastaCodigo});
    if (!r.ok) {
        m_error = r.error;
        return false;
    }
    const int porFila = Opciones.EtiquetasPorFila;
    // Nothing to print counts as success with an empty list. The test comes before the
    // reservation, so no numbers are used up.
    if (porFila <= 0 || r.rows.isEmpty())
        return true;
    const bool contador = m_parametros.TipoContador == kContadorEtiquetas;
    qint64 serie = 0;
    // The whole run is reserved in one step: 3 labels with 4 to a row take 12 numbers. The loop
    // below must use exactly that many.
    if (contador && !ReservarSeries(int(r.rows.size()) * porFila, serie))
        return false;
    for (int i = 0; i < r.rows.size(); ++i) {
        const QVariantMap etiqueta = FilaPorNombre(r, i);
        // Built once per label and reused for its copies, because Fila may query the database.
        // Just the serial number changes from one copy to the next.
        QVariantMap fila = Fila(etiqueta, Opciones);
        // With 2 copies and 4 labels to a row, this branch leaves one row with 8 copies, while the
        // counter leaves 4 rows with 2 copies each.
        if (!contador) {
            // Every copy carries the same serial number and range: one row, printed as often.
            fila[QStringLiteral("NumeroCopias")] = qint64(Opciones.Copias) * porFila;
            // The table's key needs a number: a serial number that is none prints as 0.
            if (fila.value(QStringLiteral("NumeroSerie")).isNull())
                fila[QStringLiteral("NumeroSerie")] = 0;
            Filas << fila;
            continue;
        }
        for (int k = 0; k < porFila; ++k) {
            // The numbering runs on from one label to the next: starting at 100 with 3 to a row,
            // the first label gets 100 to 102 and the second 103 to 105.
            fila[QStringLiteral("NumeroSerie")] = serie++;
            Filas << fila;
        }
    }
    return true;
}

QVariantMap TFilasEtiquetasOdette::Fila(const QVariantMap& e, const TOpcionesEtiquetasOdette& o)
{
    // All columns start out empty, so a value that is missing or refused prints as blank and the
    // later tests for null find a key in the map.
    QVariantMap f;
    for (const TColumnaTablaListado& c : kColumnas)
        f.insert(QLatin1String(c.nombre), QVariant());
    // The label's own columns by name; the print formats read these as stored.
    for (const char* c : {"CodigoEtiqueta", "Receptor", "MuellePuerta", "NumeroDocumento", "DireccionProveedor",
                          "PesoNeto", "PesoBruto", "NumeroBultos", "Referencia", "Cantidad", "Descripcion",
                          "ReferenciaProveedor", "CodigoProveedor", "ModalidadIngenieria", "NumeroSerie",
                          "OpcNumeroLote", "NumeroLote"})
        Poner(f, c, ValorFila(e, c));
    f[QStringLiteral("NumeroCopias")] = o.Copias;

    // The symbols are images supplied with the options. The combined "VSP/AQP" choice matches both
    // tests below and so fills both lot columns.
    const QString lote = TextoFila(e, "OpcNumeroLote");
    if (TextoFila(e, "OpcReferencia") == QLatin1String("Con Simbolo VSP"))
        f[QStringLiteral("SimboloVSPReferencia")] = o.SimboloVSP;
    if (lote == QLatin1String("Con Simbolo VSP") || lote == QLatin1String("Con Simbolos VSP/AQP"))
        f[QStringLiteral("SimboloVSPNumeroLote")] = o.SimboloVSP;
    if (lote == QLatin1String("Con Simbolo AQP") || lote == QLatin1String("Con Simbolos VSP/AQP"))
        f[QStringLiteral("SimboloAQPNumeroLote")] = o.SimboloAQP;

    const QString documento = IdentificadorDocumento(TextoFila(e, "OpcNumeroDocumento"));
    // A recognised option is replaced by its identifier, and any other is kept as the label has
    // it.
    Poner(f, "OpcNumeroDocumento", documento.isEmpty() ? ValorFila(e, "OpcNumeroDocumento") : QVariant(documento));
    if (documento == QLatin1String("(N)"))
        DatosAlbaran(TextoFila(e, "NumeroDocumento"), f);

    // The parentheses count towards the column's 5 characters, so an option of up to three fits
    // and a longer one leaves the column empty.
    Poner(f, "OpcPeso", EntreParentesis(TextoFila(e, "OpcPeso")));
    for (const char* c : {"OpcCantidad", "IdtReferenciaProveedor"})
        if (!TextoFila(e, c).isEmpty())
            Poner(f, c, EntreParentesis(TextoFila(e, c)));

    // A label without a date holds the empty date.
    const QDateTime propia = ValorFila(e, "Fecha").toDateTime();
    // The date is either the one chosen for the run or the label's own. When the label's own is
    // asked for and missing, the result is no date; the run's date is not used instead.
    const QDate fecha = !o.FechaEtiqueta ? o.Fecha : propia.isValid() && !EsFechaVacia(propia) ? propia.date() : QDate();
    QString codigoFecha;
    if (fecha.isValid()) {
        codigoFecha = FechaAAMMDD(fecha);
        f[QStringLiteral("Dia")] = DosCifras(fecha.day());
        f[QStringLiteral("Mes")] = DosCifras(fecha.month());
        f[QStringLiteral("Ano")] = DosCifras(fecha.year());
    }
    // Letter and date together, as in "D240305" for a dispatch date of 5 March 2024. Without a
    // date just the letter remains, and Dia, Mes and Ano stay empty.
    Poner(f, "Fecha", LetraFecha(TextoFila(e, "OpcFecha")) + codigoFecha);
    Poner(f, "OpcNumeroSerie", IdentificadorEtiqueta(TextoFila(e, "OpcNumeroSerie")));

    // With serial number 100 and 5 packages the range is 101 to 105. Without a valid serial number
    // both ends stay empty, and without packages just the first is set. This runs before Preparar
    // replaces a missing serial number with 0, so that 0 never starts a range.
    if (m_parametros.TipoContador == kCodigoEtiqueta) {
        const std::optional<qint64> serie = Entero(f.value(QStringLiteral("NumeroSerie")));
        const std::optional<qint64> bultos = Entero(ValorFila(e, "NumeroBultos"));
        if (serie) {
            Poner(f, "DesdeEtiqueta", *serie + 1);
            if (bultos)
                Poner(f, "HastaEtiqueta", *serie + *bultos);
        }
    }
    Poner(f, "DireccionRemitente", m_parametros.DireccionRemitente);
    return f;
}

// A delivery-note label's document number is the note and its line separated by "/"; a part
// that is no whole number is left out, and so is what it would have found.
void TFilasEtiquetasOdette::DatosAlbaran(const QString& NumeroDocumento, QVariantMap& f)
{
    const std::optional<qint64> albaran = Entero(ExtraerElemento(0, NumeroDocumento, QStringLiteral("/")));
    const std::optional<qint64> linea = NumeroDocumento.contains(QLatin1Char('/'))
                                            ? Entero(ExtraerElemento(1, NumeroDocumento, QStringLiteral("/")))
                                            : std::nullopt;
    if (albaran)
        Poner(f, "NumeroAlbaran", *albaran);
    if (linea)
        Poner(f, "LineaAlbaran", *linea);
    // Tests the stored column and not the parsed number, since Poner also refuses a number beyond
    // the column's range. Past this point the number is known to exist, so it can be dereferenced;
    // the line gets the same test further down.
    if (f.value(QStringLiteral("NumeroAlbaran")).isNull())
        return;
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult a = c.Execute(
        QStringLiteral("SELECT A.CodigoCliente, C.Codigo, C.Instrucciones FROM ALBARAN A LEFT JOIN CLIENTE C ON "
                       "C.Codigo = A.CodigoCliente WHERE A.NumeroAlbaran = ?"),
        {*albaran});
    // A failed query is treated like a note that is not found: the columns stay empty and the
    // label is still printed.
    if (a.ok && !a.rows.isEmpty()) {
        Poner(f, "CodigoCliente", a.rows[0][0]);
        // The customer comes from a left join, so a null code means that there is no such customer
        // and no instructions to read the print form from.
        if (!a.rows[0][1].isNull())
            Poner(f, "CodigoImpreso", ValorClave(QStringLiteral("ImpresoEtiquetaODETTE"), a.rows[0][2].toString()));
    }
    if (f.value(QStringLiteral("LineaAlbaran")).isNull())
        return;
    // The note's line leads to the order through its register number, and the order gives the
    // customer's own reference. A line without a matching order leaves SuPedido empty.
    const TSqlResult p = c.Execute(
        QStringLiteral("SELECT P.SuPedido FROM LALBARAN L INNER JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                       "WHERE L.NumeroAlbaran = ? AND L.Linea = ?"),
        {*albaran, *linea});
    if (p.ok && !p.rows.isEmpty())
        Poner(f, "SuPedido", p.rows[0][0]);
}
