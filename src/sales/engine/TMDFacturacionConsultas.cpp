// The sales module's look-ups: instructions of customers, agents, account managers, carriers
// and web users; the last operation date of an invoice; the accounting company; the series of
// automatic invoicing; the notes of a provisional invoice; IN lists; eco-contribution; DuZU.
#include "sales/engine/TMDFacturacion.h"
#include "core/data/module/Numeracion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/ObjetosServidorVentas.h"

#include <QRegularExpression>
#include <algorithm>

namespace
{

// Quotes inside Texto are not doubled, so it suits text that cannot hold one; the callers here
// pass digits, minus signs and a slash.
QString Entrecomillado(const QString& Texto) { return QLatin1Char('\'') + Texto + QLatin1Char('\''); }

// A table an option names, as the statement names it: a plain identifier, or "database.table"
// for a work table of another database of the session (written "database..table", the form
// the SQL layer resolves on every engine); empty for anything else, so that no name can change
// what the statement does.
QString TablaDeOpcion(const QString& Nombre)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    // An empty name splits into one empty part, which fails the pattern, so it ends as an empty
    // result too. "TRABAJO.LINEAS" comes back as "TRABAJO..LINEAS"; a name already written with
    // two dots has an empty middle part and is refused.
    const QStringList partes = Nombre.split(QLatin1Char('.'));
    for (const QString& p : partes)
        if (!identificador.match(p).hasMatch())
            return {};
    if (partes.size() == 1)
        return Nombre;
    return partes.size() == 2 ? partes[0] + QStringLiteral("..") + partes[1] : QString();
}

// The value of "Clave=" in comma-separated options; empty when absent.
QString ValorOpcion(const QString& Opciones, const QString& Clave)
{
    // The key is matched with its case, and the value runs to the next comma or the end: with
    // "TablaLAlbaran=Memo,TablaFactura=FACTURA2", the key TablaFactura gives "FACTURA2".
    const QString prefijo = Clave + QLatin1Char('=');
    const int posicion = Opciones.indexOf(prefijo);
    return posicion < 0 ? QString() : Opciones.mid(posicion + prefijo.size()).section(QLatin1Char(','), 0, 0).trimmed();
}

// "12/3" as the two whole numbers of a note and line; false for anything else.
bool LeerAlbaranLinea(const QString& Texto, qint64& Albaran, qint64& Linea)
{
    // The digit limits keep both numbers well inside qint64, so the conversions below need no
    // check of their own. Blanks are allowed at both ends, which also absorbs the carriage return
    // left when CRLF text is split at the line feed. The output arguments stay untouched on a
    // false return.
    static const QRegularExpression forma(QStringLiteral("^\\s*(-?\\d{1,10})\\s*/\\s*(-?\\d{1,6})\\s*$"));
    const QRegularExpressionMatch m = forma.match(Texto);
    if (!m.hasMatch())
        return false;
    Albaran = m.captured(1).toLongLong();
    Linea = m.captured(2).toLongLong();
    return true;
}
} // namespace

// Common path of the four look-ups below, which differ just in the table name they pass. Without a
// data module the answer is an empty text, the same as for an instruction with no value.
QString TMDFacturacion::ValorInstruccion(const QString& Tabla, int Codigo, const QString& NombreCampo)
{
    return ModuloDatos ? ModuloDatos->GetValorInstruccionTabla(Tabla, QString::number(Codigo), NombreCampo)
                       : QString();
}

QString TMDFacturacion::GetValorInstruccionAgente(int Codigo, const QString& NombreCampo)
{
    return ValorInstruccion(QStringLiteral("AGENTE"), Codigo, NombreCampo);
}

QString TMDFacturacion::GetValorInstruccionCliente(int Codigo, const QString& NombreCampo)
{
    return ValorInstruccion(QStringLiteral("CLIENTE"), Codigo, NombreCampo);
}

QString TMDFacturacion::GetValorInstruccionResponsableCuenta(int Codigo, const QString& NombreCampo)
{
    return ValorInstruccion(QStringLiteral("RESPCTA"), Codigo, NombreCampo);
}

QString TMDFacturacion::GetValorInstruccionTransportista(int Codigo, const QString& NombreCampo)
{
    return ValorInstruccion(QStringLiteral("TRANSPRT"), Codigo, NombreCampo);
}

// The web user's own Instrucciones win; when they give nothing, the code is read as a two-letter
// prefix plus a number, and the column comes from the agent or customer behind it. "CL125" asked
// for "Nombre" reads Nombre from CLIENTE where Codigo is 125.
QString TMDFacturacion::GetValorInstruccionUsuarioWeb(const QString& CodigoUsuarioWeb, const QString& NombreCampo)
{
    const QString valor = ValorClave(
        NombreCampo,
        Valor(QStringLiteral("SELECT Instrucciones FROM WEBUSER WHERE CodigoUsuarioWeb = ?"), {CodigoUsuarioWeb})
            .toString());
    if (!valor.isEmpty())
        return valor;
    // Only these two columns are read, so the column name never comes from outside.
    const QString columna = NombreCampo.compare(QLatin1String("DirecCorreoElectronico"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("DirecCorreoElectronico")
                            : NombreCampo.compare(QLatin1String("Nombre"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Nombre")
                                : QString();
    // Upper-casing lets "cl125" work like "CL125". Any other prefix leaves the table empty, which
    // ends the look-up below.
    const QString prefijo = CodigoUsuarioWeb.left(2).toUpper();
    const QString tabla = prefijo == QLatin1String("AG")   ? QStringLiteral("AGENTE")
                          : prefijo == QLatin1String("CL") ? QStringLiteral("CLIENTE")
                                                           : QString();
    bool esNumero = false;
    const int codigo = CodigoUsuarioWeb.mid(2).trimmed().toInt(&esNumero);
    // The number test matters because a failed conversion leaves codigo at 0, which would
    // otherwise be searched for as a real code; "CL" alone stops here.
    if (columna.isEmpty() || tabla.isEmpty() || !esNumero)
        return {};
    // Table and column names cannot be bound as parameters, so they are joined into the text from
    // the literals chosen above, while the code is bound.
    return Valor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla +
                     QStringLiteral(" WHERE Codigo = ?"),
                 {codigo})
        .toString();
}

// Takes one of three routes: the works edition asks the database function with its own argument,
// options naming TablaLAlbaran work the date out here, and the rest ask the function with its
// default. Whatever the route, a missing date is replaced at the end.
QDateTime TMDFacturacion::FechaUltimaOperacion(int NumeroFactura, const QString& Opciones)
{
    QVariant fecha;
    const QString prefijo = QStringLiteral("TablaLAlbaran=");
    // The position just tells whether the option is present. "TablaLAlbaran=" with no value still
    // takes the second route, where the invoice's period alone can then supply a date.
    const int posicion = Opciones.indexOf(prefijo);
    if (EsEdicionObras()) {
        fecha = Valor(QStringLiteral("SELECT dbo.fnTelvan_FechaUltimaOperacion(?, 'KELDAWIN')"), {NumeroFactura});
    } else if (posicion >= 0) {
        const QString tabla = ValorOpcion(Opciones, QStringLiteral("TablaLAlbaran"));
        // "Memo" is a marker, not a table: it switches the default invoice table to FACTURA2 and
        // takes the notes from GetNumerosAlbaran.
        const bool memo = tabla == QLatin1String("Memo");
        // The invoice is read where the options say (a run's work table before it is written).
        const QString tablaFactura = TablaDeOpcion(ValorOpcion(Opciones, QStringLiteral("TablaFactura")));
        // A TablaFactura that passes the name check wins over both defaults; one that is absent or
        // refused falls back to FACTURA2 or FACTURA.
        const TSqlResult periodo = Ejecutar(QStringLiteral("SELECT FechaInicioPeriodo, FechaFinalPeriodo FROM ") +
                                                (!tablaFactura.isEmpty() ? tablaFactura
                                                 : memo                  ? QStringLiteral("FACTURA2")
                                                                         : QStringLiteral("FACTURA")) +
                                                QStringLiteral(" WHERE NumeroFactura = ?"),
                                            {NumeroFactura});
        const QDateTime fin = periodo.ok && !periodo.rows.isEmpty()
                                  ? FinPeriodoMensual(SqlDateTimeArgument(periodo.rows[0][0]),
                                                      SqlDateTimeArgument(periodo.rows[0][1]))
                                  : QDateTime();
        const QString lineas = memo ? QString() : TablaDeOpcion(tabla);
        // A valid period end takes precedence over the dates of the notes, which are then not
        // queried.
        if (fin.isValid()) {
            fecha = fin;
        } else if (memo) {
            // The number is passed as that of a provisional invoice, with no list to fall back on,
            // so 0 yields no notes. The separator must stay the one GetNumerosAlbaran joins with.
            const QStringList numeros = GetNumerosAlbaran(NumeroFactura, {}).split(kCRLF, Qt::SkipEmptyParts);
            QVariantList valores;
            for (const QString& n : numeros)
                valores << n.toLongLong();
            // Without notes the statement would hold "IN ()", which is a syntax error, so the date
            // is left null. Otherwise there is one placeholder per note: three notes give "?,?,?".
            if (!valores.isEmpty())
                fecha = Valor(QStringLiteral("SELECT MAX(Fecha) FROM ALBARAN WHERE NumeroAlbaran IN (") +
                                  QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                  QLatin1Char(')'),
                              valores);
        } else if (!lineas.isEmpty()) {
            // The line table is a name the program passes (LALBARAN or a work table), checked
            // to be made of plain identifiers before it is written into the statement.
            fecha = Valor(QStringLiteral("SELECT MAX(A.Fecha) FROM ") + lineas +
                              QStringLiteral(" L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran "
                                             "WHERE L.NumeroFactura = ?"),
                          {NumeroFactura});
        }
    } else {
        // SQL Server wants the word default written out for an optional argument of a scalar
        // function; leaving the argument out is an error.
        fecha = Valor(QStringLiteral("SELECT dbo.fnTelvan_FechaUltimaOperacion(?, default)"), {NumeroFactura});
    }
    // MAX over no rows gives NULL rather than no row, so an invoice without notes ends up here as
    // well. The database's minimum date then stands in, and FechaVacia if even that cannot be
    // read.
    const QDateTime resultado = SqlDateTimeArgument(fecha);
    if (resultado.isValid())
        return resultado;
    const QDateTime minima = SqlDateTimeArgument(Valor(QStringLiteral("SELECT dbo.fnTelvan_MinDATETIME()")));
    return minima.isValid() ? minima : FechaVacia();
}

// A parameter that is 0 or not a number counts as unset, and the active company is used.
int TMDFacturacion::GetEmpresaContable()
{
    const int empresa = Parametro(QStringLiteral("EmpresaContable")).toInt();
    return empresa != 0 ? empresa : CodigoEmpresaActiva;
}

// The lowest code with the function wins; if no series has it, the lowest code of the whole table
// is taken. With SERIE empty the null value converts to 0.
int TMDFacturacion::PrimeraSerieFuncion(const QString& Funcion)
{
    const QVariant serie =
        Valor(QStringLiteral("SELECT TOP 1 Codigo FROM SERIE WHERE Funcion = ? ORDER BY Codigo"), {Funcion});
    if (!serie.isNull())
        return serie.toInt();
    return Valor(QStringLiteral("SELECT TOP 1 Codigo FROM SERIE ORDER BY Codigo")).toInt();
}

// The first rule that applies decides: third-party invoice, then rectification, then the
// configured series, then the note's own. A third-party note that also rectifies an invoice
// therefore gets the third-party series. A note that cannot be read gives -1.
int TMDFacturacion::SerieFacturacionAutomatica(int NumeroAlbaran)
{
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT EsFacturaTerceros, NumeroFacturaRectificada FROM ALBARAN WHERE NumeroAlbaran = ?"),
        {NumeroAlbaran});
    if (!r.ok || r.rows.isEmpty())
        return -1;
    if (r.rows[0][0].toString().trimmed() == QLatin1String("SI"))
        return PrimeraSerieFuncion(TFuncionSerie::NombreDe(TFuncionSerie::FacturasTerceros));
    if (!r.rows[0][1].toString().trimmed().isEmpty())
        return PrimeraSerieFuncion(TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas));
    const int automatica = Parametro(QStringLiteral("SerieFacturacionAuto")).toInt();
    // The configured series is skipped when it is 0 or when ForzarNFacturaANAlbaran is "SI"; both
    // cases go on to SerieAlbaran.
    if (ParametroTexto(QStringLiteral("ForzarNFacturaANAlbaran")) != QLatin1String("SI") && automatica != 0)
        return automatica;
    return SerieAlbaran(NumeroAlbaran);
}

// A non-zero provisional invoice decides alone and the list is ignored; with 0 the notes come from
// the "note/line" entries. Either way each note appears once, however many of its lines are
// involved.
QString TMDFacturacion::GetNumerosAlbaran(int NumeroFacturaProvisional, const QString& StrListaAlbaranLinea)
{
    QStringList numeros;
    if (NumeroFacturaProvisional != 0) {
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT DISTINCT NumeroAlbaran FROM LALBARAN WHERE "
                                                     "NumeroFacturaProvisional = ? ORDER BY NumeroAlbaran"),
                                      {NumeroFacturaProvisional});
        for (const auto& fila : r.rows)
            numeros << QString::number(fila[0].toLongLong());
        return numeros.join(kCRLF);
    }
    for (const QString& linea : StrListaAlbaranLinea.split(QLatin1Char('\n'))) {
        bool esNumero = false;
        // Just the part before the slash counts, so a bare "12" is accepted too. "12/3", "12/4"
        // and "15/1" give 12 and 15. Comparing the converted number makes "012" and "12" the same
        // note.
        const qint64 albaran = linea.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(&esNumero);
        if (esNumero && !numeros.contains(QString::number(albaran)))
            numeros << QString::number(albaran);
    }
    std::sort(numeros.begin(), numeros.end());
    return numeros.join(kCRLF);
}

// Entries are rebuilt from the parsed numbers, so "012/03" becomes '12/3' and nothing else of the
// input reaches the list. Lines of another form are dropped and repeats are kept. The result can
// be empty, which a caller must test before writing it inside IN ().
QString TMDFacturacion::GetClausulaINLineasAlbaran(const QString& LineasAlbaran)
{
    QStringList lista;
    for (const QString& linea : LineasAlbaran.split(QLatin1Char('\n'))) {
        qint64 albaran = 0, numero = 0;
        if (LeerAlbaranLinea(linea, albaran, numero))
            lista << Entrecomillado(QString::number(albaran) + QLatin1Char('/') + QString::number(numero));
    }
    return lista.join(QLatin1Char(','));
}

// The rows of the view for notes dated within the range, as a quoted list: of "note/line" keys,
// or of the invoices the notes rectify (each number of their comma lists on its own).
QString TMDFacturacion::ListaNoComputables(const QString& Columnas, const QDateTime& Desde, const QDateTime& Hasta,
                                           bool LineasAlbaran)
{
    // Columnas goes into the statement as text, so it must be a fixed list of columns, as both
    // callers here pass. The range includes both ends.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT ") + Columnas +
                                      QStringLiteral(" FROM dbo.vwTelvan_AlbaranesNoComputables WHERE Fecha >= ? "
                                                     "AND Fecha <= ?"),
                                  {Desde, Hasta});
    QStringList lista;
    for (const auto& fila : r.rows) {
        QStringList claves;
        // The flag has to agree with Columnas: true reads a second column, which exists just when
        // note and line are both selected.
        if (LineasAlbaran)
            claves << QString::number(fila[0].toLongLong()) + QLatin1Char('/') + QString::number(fila[1].toLongLong());
        else
            for (const QString& numero : fila[0].toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Pieces that are not whole numbers are left out: "101, 102,x" adds '101' and
                // '102'.
                bool esNumero = false;
                const qint64 factura = numero.trimmed().toLongLong(&esNumero);
                if (esNumero)
                    claves << QString::number(factura);
            }
        // The check runs against the whole list, so an invoice rectified by several notes is
        // listed once, where it first appears.
        for (const QString& clave : claves)
            if (!lista.contains(Entrecomillado(clave)))
                lista << Entrecomillado(clave);
    }
    return lista.join(QLatin1Char(','));
}

QString TMDFacturacion::GetClausulaINFacturasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    return ListaNoComputables(QStringLiteral("NumeroFacturaRectificada"), DesdeFecha, HastaFecha, false);
}

// The keys have the same quoted '12/3' form that GetClausulaINLineasAlbaran builds.
QString TMDFacturacion::GetClausulaINAlbaranesNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    return ListaNoComputables(QStringLiteral("NumeroAlbaran, Linea"), DesdeFecha, HastaFecha, true);
}

TImporte TMDFacturacion::CalculaImporteAportacionSCRAP(int NumeroFactura, const QString& ModalidadSCRAP)
{
    const TSqlResult factura =
        Ejecutar(QStringLiteral("SELECT Fecha, Origen FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!factura.ok || factura.rows.isEmpty() ||
        factura.rows[0][1].toString().trimmed() != QLatin1String("Nacional"))
        return {};
    // The eco article's price is the tariff numbered after the invoice's year.
    const int anio = SqlDateTimeArgument(factura.rows[0][0]).date().year();
    // The price belongs to the eco article, not to the article sold. As an inner join, it leaves
    // out lines whose eco article has no price in that year's tariff.
    const QString precio = QStringLiteral(" JOIN TARIFA T ON E.CodigoArticuloEco = T.CodigoArticulo");
    QString sql;
    if (ModalidadSCRAP == QLatin1String("Articulo") || ModalidadSCRAP == QLatin1String("Envase")) {
        // Both modalities share the sum over invoice lines; "Envase" adds a join with ENVASE that
        // keeps just the lines whose article is itself a package.
        sql = QStringLiteral("SELECT SUM(LA.Cantidad * E.Factor * T.Precio) FROM ECOARTIC E JOIN LALBARAN LA ON "
                             "E.CodigoArticulo = LA.CodigoArticulo") +
              precio +
              (ModalidadSCRAP == QLatin1String("Envase") ? QStringLiteral(" JOIN ENVASE EN ON EN.Codigo = LA.CodigoArticulo")
                                                         : QString()) +
              QStringLiteral(" WHERE LA.NumeroFactura = ? AND T.NumeroTarifa = ?");
    } else if (ModalidadSCRAP == QLatin1String("ListaEmpaque")) {
        // Packages are counted, not packing lines. DISTINCT first reduces the lines of one package
        // to a single row, with the note in the key because package 1 may exist in several notes;
        // then they are counted by code. Three lines in package 1 and one in package 2, same code,
        // count as 2.
        sql = QStringLiteral("SELECT SUM(X.Envases * E.Factor * T.Precio) FROM (SELECT D.CodigoEnvase, COUNT(*) AS "
                             "Envases FROM (SELECT DISTINCT P.NumeroAlbaran, P.NumeroEnvase, P.CodigoEnvase FROM "
                             "LPACKING P WHERE P.NumeroAlbaran IN (SELECT NumeroAlbaran FROM LALBARAN WHERE "
                             "NumeroFactura = ?) AND P.NumeroEnvase > 0 AND P.CodigoEnvase <> '') D GROUP BY "
                             "D.CodigoEnvase) X JOIN ECOARTIC E ON E.CodigoArticulo = X.CodigoEnvase") +
              precio + QStringLiteral(" WHERE T.NumeroTarifa = ?");
    } else {
        return {};
    }
    // Parameters are bound by position, so each statement above must keep the invoice placeholder
    // before the tariff one.
    return TImporte::DeVariant(Valor(sql, {NumeroFactura, anio}));
}

// When several documents match, the lowest number is returned; -1 means there is none.
int TMDFacturacion::GetDuZU(const QString& TipoDocumentoAux, int NumeroDocumentoAux)
{
    const QVariant documento = Valor(QStringLiteral("SELECT TOP 1 NumeroDocumento FROM LDECA WHERE TipoDocumentoAux = "
                                                    "? AND NumeroDocumentoAux = ? ORDER BY NumeroDocumento"),
                                     {TipoDocumentoAux, NumeroDocumentoAux});
    return documento.isNull() ? -1 : documento.toInt();
}
