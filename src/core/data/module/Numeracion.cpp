/*
 * Works out which series a document belongs to, reads the next free number of a series or a whole
 * table, and inserts rows so that two workstations do not end with the same number. On PostgreSQL
 * a transaction first waits on an advisory lock for the table, then reads the highest number and
 * adds one. The insert helpers run a caller's statement and try again when the number proves
 * taken, reporting through TResultado, whose Motivo puts a failure into words. The order matters:
 * the wait must come before the read, or the highest number may already be out of date.
 */
#include "core/data/module/Numeracion.h"

#include <QHash>

namespace
{
// Pairs a function with its stored name. Both directions of the translation read this one table,
// so a name changed here changes for reading and writing alike.
struct TNombreFuncion {
    TFuncionSerie::TTipo tipo;
    const char* nombre;
};

// The names as the series table holds them.
const TNombreFuncion kNombresFuncion[] = {
    {TFuncionSerie::Albaranes, "Albaranes"},
    {TFuncionSerie::Pedidos, "Pedidos"},
    {TFuncionSerie::Facturas, "Facturas"},
    {TFuncionSerie::FacturasNormales, "Facturas Normales"},
    {TFuncionSerie::FacturasRectificativas, "Facturas Rectificativas"},
    {TFuncionSerie::FacturasTerceros, "Facturas de Terceros"},
    {TFuncionSerie::FacturasProforma, "Facturas Proforma"},
    {TFuncionSerie::FacturasSinEncadenamiento, "Facturas sin Encadenamiento"},
    {TFuncionSerie::FacturasAutoencadenadas, "Facturas Autoencadenadas"},
    {TFuncionSerie::FacturasSimplificadas, "Facturas Simplificadas"},
    {TFuncionSerie::FacturasArt17TBAI, "Facturas Art.17 TBAI"},
    {TFuncionSerie::FacturasClaveREspecial15, "Facturas Clave R.Especial 15"},
};

// Ninguna and Otra have no entry in the table, so both give an empty name.
const char* NombreDeTipo(TFuncionSerie::TTipo tipo)
{
    for (const TNombreFuncion& n : kNombresFuncion)
        if (n.tipo == tipo)
            return n.nombre;
    return "";
}
} // namespace

TFuncionSerie::TFuncionSerie(TTipo Tipo) : m_tipo(Tipo), m_nombre(QString::fromUtf8(NombreDeTipo(Tipo))) {}

QString TFuncionSerie::FiltroSerie() const
{
    // The name is set into the SQL text instead of being bound, so a quote in it is doubled: a
    // function named D'Obra gives (Funcion = 'D''Obra'). The copy is needed because replace
    // changes the string it is called on.
    return QStringLiteral("(Funcion = '%1')").arg(QString(m_nombre).replace(QLatin1Char('\''), QStringLiteral("''")));
}

TFuncionSerie TFuncionSerie::DeNombre(const QString& Nombre)
{
    TFuncionSerie f;
    f.m_nombre = Nombre;
    // Settles the two cases without an entry before the search: an empty name is Ninguna, any
    // other is Otra until an exact, case-sensitive match replaces it. "facturas normales"
    // therefore stays Otra, with its text kept.
    f.m_tipo = Nombre.isEmpty() ? Ninguna : Otra;
    for (const TNombreFuncion& n : kNombresFuncion)
        if (Nombre == QLatin1String(n.nombre))
            f.m_tipo = n.tipo;
    return f;
}

bool TFuncionSerie::Encadenada() const
{
    // The list names the exceptions, so Otra, Ninguna and even Albaranes answer true. A new
    // function that must stay out of the chain has to be added here.
    return m_tipo != FacturasTerceros && m_tipo != FacturasProforma && m_tipo != FacturasSinEncadenamiento;
}

bool TFuncionSerie::FueraDeCadenaComun() const
{
    // FacturasAutoencadenadas is the one type that is chained and still outside the shared chain,
    // which is why both questions exist.
    return !Encadenada() || m_tipo == FacturasAutoencadenadas;
}

QStringList TFuncionSerie::NombresFueraDeCadenaComun()
{
    QStringList nombres;
    // Asks the rule for each known name rather than keeping a second list. With the present rule
    // it yields four names: third-party, pro-forma, unchained and self-chained.
    for (const TNombreFuncion& n : kNombresFuncion)
        if (TFuncionSerie(n.tipo).FueraDeCadenaComun())
            nombres << QString::fromUtf8(n.nombre);
    return nombres;
}

QStringList TFuncionSerie::FuncionesFactura()
{
    QStringList nombres;
    // The general Facturas is left out, since it asks for invoice series and is not a function to
    // give one. The order written here is the order returned.
    for (TTipo t : {FacturasNormales, FacturasRectificativas, FacturasTerceros, FacturasProforma,
                    FacturasSinEncadenamiento, FacturasAutoencadenadas, FacturasSimplificadas,
                    FacturasArt17TBAI, FacturasClaveREspecial15})
        nombres << TFuncionSerie(t).Nombre();
    return nombres;
}

std::optional<TSerie> TNumeracion::Serie(qint64 Codigo, bool* Fallo)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion FROM SERIE WHERE Codigo = ?"), {Codigo});
    // Separates a failed read from a missing row, as both return nullopt. The flag is also written
    // on success, so the caller need not clear it first.
    if (Fallo)
        *Fallo = !r.ok;
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    bool conDigitos = false;
    // A null or non-numeric digit count leaves conDigitos false and digitos 0. The flag lets
    // MotivoSinNumero tell a series without a count from a full one.
    const int digitos = r.rows[0][1].toString().toInt(&conDigitos);
    return TSerie{r.rows[0][0].toLongLong(), digitos, conDigitos, TFuncionSerie::DeNombre(r.rows[0][2].toString())};
}

qint64 TNumeracion::SerieDeNumero(qint64 Numero, const QString& Funcion)
{
    const TSqlResult r = m_conexion.Execute(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, ?)"), {Numero, Funcion});
    // A failed query also gives 0, so the caller cannot tell it from a number that no series
    // holds.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toLongLong() : 0;
}

qint64 TNumeracion::Siguiente(const QString& Tabla, const QString& Columna, const TSeriesRange& Rango, bool* Fallo)
{
    // Starts an empty range at its first number plus one: a range from 1000 to 1999 begins at
    // 1001, leaving 1000 unused.
    return Siguiente(Tabla, Columna, Rango, QString(), {}, Rango.from + 1, Fallo);
}

// With a range from 1000 to 1999 and 1041 as the highest number, the result is 1042; with 1999 it
// is -1. Numbers outside the range are not seen, so other series in the same table do not disturb
// it. Tabla, Columna and Condicion go into the SQL as text and must come from the program; values
// belong in Valores.
qint64 TNumeracion::Siguiente(const QString& Tabla, const QString& Columna, const TSeriesRange& Rango,
                              const QString& Condicion, const QVariantList& Valores, qint64 Vacio, bool* Fallo)
{
    EsperarNumeracion(Tabla);
    QVariantList v = Valores;
    // The condition stands before the range in the WHERE, so its values must be bound first. The
    // parentheses put around it keep an OR inside it from escaping the range.
    v << Rango.from << Rango.to;
    const TSqlResult r = m_conexion.Execute(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3%1 >= ? AND %1 <= ?")
                                                .arg(Columna, Tabla,
                                                     Condicion.isEmpty() ? QString()
                                                                         : QLatin1Char('(') + Condicion +
                                                                               QStringLiteral(") AND ")),
                                            v);
    if (Fallo)
        *Fallo = !r.ok;
    if (!r.ok)
        return -1;
    const QVariant ultimo = r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    // MAX over no rows still returns one row holding NULL, so the value and not the row count
    // shows that the range is empty.
    if (ultimo.isNull() || ultimo.toString().isEmpty())
        return Vacio;
    // A full range has no next number: its end plus one would belong to another series.
    return ultimo.toLongLong() >= Rango.to ? -1 : ultimo.toLongLong() + 1;
}

qint64 TNumeracion::Siguiente(const QString& Tabla, const QString& Columna, bool* Fallo)
{
    // The wait comes first, so that the highest number is read after the previous holder of the
    // lock has ended its transaction.
    EsperarNumeracion(Tabla);
    return SiguienteEsperada(Tabla, Columna, Fallo);
}

qint64 TNumeracion::SiguienteEsperada(const QString& Tabla, const QString& Columna, bool* Fallo)
{
    const TSqlResult r =
        m_conexion.Execute(QStringLiteral("SELECT ") + ExpresionMayor(Columna) + QStringLiteral(" FROM ") + Tabla);
    if (Fallo)
        *Fallo = !r.ok;
    if (!r.ok)
        return -1;
    // A NULL highest converts to 0, so an empty table starts at 1.
    return SiguienteA(r.rows.isEmpty() ? 0 : r.rows[0][0].toLongLong());
}

QString TNumeracion::ExpresionMayor(const QString& Columna)
{
    return QStringLiteral("MAX(%1)").arg(Columna);
}

qint64 TNumeracion::SiguienteA(qint64 Mayor)
{
    return Mayor + 1;
}

void TNumeracion::EsperarNumeracion(const QString& Tabla)
{
    // Outside a transaction the lock would be released as soon as its own statement ended,
    // protecting nothing, so it is not taken.
    if (m_conexion.Engine() != TSqlEngine::PostgreSQL || !m_conexion.InTransaction())
        return;
    // One key per database and table: the companies' schemas number apart. A lock that cannot
    // be taken leaves the retry to cure what it would have spared.
    m_conexion.ExecuteNative(QStringLiteral("SELECT ") + ExpresionEspera(), {ClaveNumeracion(Tabla)});
}

QString TNumeracion::ExpresionEspera()
{
    // The lock belongs to the transaction and is released by its commit or rollback; there is no
    // unlock to call. hashtext turns the text key into the number the lock function takes.
    return QStringLiteral("pg_advisory_xact_lock(hashtext(?))");
}

QString TNumeracion::ClaveNumeracion(const QString& Tabla) const
{
    // Lower case makes "FACTURA" and "factura" share one lock. For a database Empresa1 the key is
    // "numeracion.empresa1.factura". Every caller must build it here, as a different spelling
    // would be a different lock.
    return QStringLiteral("numeracion.") + m_conexion.DatabaseName().toLower() + QLatin1Char('.') + Tabla.toLower();
}

QString TNumeracion::SerieCompleta(const TSerie& Serie)
{
    const TSeriesRange rango = Serie.Rango();
    return QStringLiteral("¡ La Serie %1 está completa: no quedan números libres entre el %2 y el %3 !")
        .arg(Serie.Codigo)
        .arg(rango.from)
        .arg(rango.to);
}

QString TNumeracion::MotivoSinNumero(qint64 CodigoSerie)
{
    // A series without a digit count numbers with nine digits: it is not taken as full.
    const std::optional<TSerie> serie = Serie(CodigoSerie);
    return serie && serie->ConDigitos ? SerieCompleta(*serie) : QStringLiteral("¡ No existe la Serie !");
}

QString TNumeracion::TResultado::Motivo() const
{
    // Empty both for success and for a missing number, so a caller must look at Ok or SinNumero
    // before taking an empty text as good news.
    if (SinNumero || Fallo.ok)
        return {};
    if (Fallo.category == TSqlErrorCategory::DuplicateKey)
        return QStringLiteral("¡ No se ha podido asignar un número libre tras %1 intentos: otros puestos los han "
                              "tomado !")
            .arg(Intentos);
    return Fallo.error;
}

// Numero is asked again before each try and decides which number comes next; Insertar writes the
// row. The loop ends on success, on a failure other than a duplicate key, when no number is given,
// or at the limit. After a failure, Numero in the result is the last number tried, not one
// written.
TNumeracion::TResultado TNumeracion::InsertarConReintento(const std::function<qint64(int)>& Numero,
                                                         const std::function<TSqlResult(qint64)>& Insertar,
                                                         int MaximoIntentos)
{
    TResultado resultado;
    for (int intento = 0;; ++intento) {
        resultado.Intentos = intento + 1;
        resultado.Numero = Numero(intento);
        if (resultado.Numero <= 0) {
            resultado.SinNumero = true;
            return resultado;
        }
        {
            // The refused key is tried again: its failure must leave the transaction usable,
            // also on a road whose statements otherwise fail the whole part.
            TStatementsFailAlone sola;
            resultado.Fallo = Insertar(resultado.Numero);
        }
        if (resultado.Fallo.ok || resultado.Fallo.category != TSqlErrorCategory::DuplicateKey)
            return resultado;
        // With a limit of 3, the third duplicate returns here with Intentos 3, the count that
        // Motivo shows. With a limit of 0 the loop goes on until another exit is met.
        if (MaximoIntentos > 0 && resultado.Intentos >= MaximoIntentos)
            return resultado;
    }
}

TNumeracion::TResultado TNumeracion::InsertarNumerada(const QString& Tabla, const std::function<TSqlResult()>& Insertar,
                                                     int MaximoIntentos)
{
    EsperarNumeracion(Tabla);
    TResultado resultado;
    for (int intento = 0; intento < MaximoIntentos; ++intento) {
        resultado.Intentos = intento + 1;
        resultado.Fallo = Insertar();
        // Success with no row affected is the sign of a taken number and the one case that goes
        // round again. Any error returns at once.
        if (!resultado.Fallo.ok || resultado.Fallo.rowsAffected > 0)
            return resultado;
    }
    // Every try found its number taken by another workstation.
    resultado.Fallo.ok = false;
    // The last try ended without an engine error, so the result is turned into a duplicate-key
    // failure by hand. That makes Ok false and lets Motivo explain it as it does for the other
    // inserts.
    resultado.Fallo.category = TSqlErrorCategory::DuplicateKey;
    return resultado;
}

TNumeracion::TResultado TNumeracion::InsertarSiguiente(const QString& Tabla, const QString& Columna,
                                                      const std::function<TSqlResult(qint64)>& Insertar,
                                                      int MaximoIntentos)
{
    qint64 primero = 0;
    return InsertarConReintento(
        [&](int intento) {
            if (intento == 0)
                primero = Siguiente(Tabla, Columna);
            // If the highest number is 41, the tries are 42, 43, 44 and so on, without reading the
            // table again. A failed read gives -1, which is passed on unchanged to stop the loop
            // before any insert.
            return primero <= 0 ? primero : primero + intento;
        },
        Insertar, MaximoIntentos);
}
