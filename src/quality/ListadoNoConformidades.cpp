/*
 * Builds one row per non-conformity of a number and date range, with names, article and
 * responsibility filled in from other tables. Filas runs one statement for the records and then
 * several small ones for each record, without keeping earlier answers. The document link steers
 * most of it: it yields the related document, and a related order operation in turn decides the
 * article, process and version. Link parsing and the responsibility statement are shared with
 * ListadoInspecciones. The date helpers work apart from the fill and turn between typed text and
 * dates.
 */
#include "quality/ListadoNoConformidades.h"

#include "platform/db/SqlConnection.h"
#include "quality/ListadoInspecciones.h"
#include "stock/TablasListado.h"

#include <QDateTime>
#include <QRegularExpression>

namespace
{
// The first row by column name. A failed statement and one without rows both give an empty map, so
// callers cannot tell them apart.
QVariantMap FilaNC(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? FilaPorNombre(r, 0) : QVariantMap();
}

// A table name cannot be bound as a value, so it is written into the statement and has to be a
// fixed name from the code. A NULL code is looked up as 0.
QString NombreNC(TSqlConnection& c, const char* Tabla, const QVariant& Codigo)
{
    return TextoFila(FilaNC(c, QStringLiteral("SELECT Nombre FROM %1 WHERE Codigo = ?").arg(QLatin1String(Tabla)),
                          {Codigo.toLongLong()}),
                     "Nombre");
}

// Columns copied unchanged from the record under their own names; the computed ones are added in
// Filas.
const char* const kColumnasNoConformidad[] = {
    "NumeroInforme", "Fecha", "Cantidad", "Origen", "NumeroDocumento", "GrAnalisisDescripcionNC", "DescripcionNC",
    "GrAnalisisRepercusionNC", "RepercusionNC", "GrAnalisisMotivoNC", "MotivoNC", "GrAnalisisAccCorrectoraNC",
    "AccionCorrectoraNC", "TipoNC", "NumeroHDProveedor", "NumeroHAccCorrectora", "NumeroHReparacion",
    "NumeroHPetDerogacion", "Observaciones", "Situacion", "OpAccCorrectora", "OpCompAccCorrectora", "DestinoPiezas",
    "CodigoCuenta", "GrAnalisisAccInmediataNC", "AccionInmediataNC", "FechaResolucion", "FechaPrevistaResolucion",
    "FechaComprobacion", "Declarante", "Coste"};
} // namespace

namespace ListadoNoConformidades
{
// Day first: "5/3/24" is 5 March 2024. Text of another form gives a null date, and a day that does
// not exist, such as "31/2/24", passes the pattern but gives an invalid one, so callers should
// test the result with isValid.
QDate LeerFecha(const QString& Texto)
{
    static const QRegularExpression formato(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = formato.match(Texto);
    if (!m.hasMatch())
        return {};
    int anyo = m.captured(3).toInt();
    // The number of digits typed decides, not the value: "68" becomes 2068 and "69" becomes 1969,
    // while "124" is taken as the year 124.
    if (m.captured(3).size() <= 2)
        anyo += anyo <= 68 ? 2000 : 1900;
    return QDate(anyo, m.captured(2).toInt(), m.captured(1).toInt());
}

// The year goes without a leading zero, so 2005 gives "1/1/5", which LeerFecha reads back as 2005.
QString FechaDesdeDefecto(const QDate& Hoy) { return QStringLiteral("1/1/") + QString::number(Hoy.year() % 100); }
QString FechaHastaDefecto(const QDate& Hoy) { return QStringLiteral("31/12/") + QString::number(Hoy.year() % 100); }

// Marks the chosen option by turning its dash into an x: "Chatarra" gives "x Chatarra" and the
// others keep the dash. The text must match an option exactly, capitals included; "Otros" marks
// nothing.
QString DestinoPiezas(const QString& Destino)
{
    QString t = QStringLiteral("DESTINO DE LAS PIEZAS:\r\n\r\n- Sin Determinar\r\n- Chatarra\r\n- Enviar a Cliente\r\n"
                               "- Enviar a Proveedor\r\n- Muestra");
    return t.replace(QStringLiteral("- ") + Destino, QStringLiteral("x ") + Destino);
}

QList<QVariantMap> Filas(TSqlConnection& c, const TSeleccionListadoNC& s, const std::function<bool()>& Seguir)
{
    QList<QVariantMap> filas;
    const TSqlResult informes = c.Execute(
        QStringLiteral("SELECT * FROM NOCONFM WHERE NumeroInforme >= ? AND NumeroInforme <= ? AND Fecha >= ? AND "
                       "Fecha <= ? ORDER BY NumeroInforme"),
        {s.DesdeInforme, s.HastaInforme, QDateTime(s.DesdeFecha, QTime(0, 0)), QDateTime(s.HastaFecha, QTime(0, 0))});
    if (!informes.ok)
        return filas;
    for (int i = 0; i < informes.rows.size(); ++i) {
        // Asked before the look-ups of each record; stopping keeps the rows finished so far.
        if (Seguir && !Seguir())
            break;
        const QVariantMap r = FilaPorNombre(informes, i);
        QVariantMap h;
        for (const char* col : kColumnasNoConformidad)
            h[QString::fromLatin1(col)] = ValorFila(r, col);
        h["NumeroCopias"] = 1;
        const QString documento = TextoFila(r, "NumeroDocumento");
        // "OF:900/20" gives number "900" and line "20"; "1234/2" has no prefix and gives "1234"
        // and "2".
        QString numero = documento.section(QLatin1Char('/'), 0, 0);
        if (numero.contains(QLatin1Char(':')))
            numero = numero.section(QLatin1Char(':'), 1);
        h["NumDocumento"] = numero;
        h["LinDocumento"] = documento.section(QLatin1Char('/'), 1, 1);
        QString relacionado;
        // A link to an inspection report is followed one step, to the document that report belongs
        // to: "II:55" may lead to "OF:900/20". A link to an order is its own related document, and
        // other links leave the column empty.
        if (documento.contains(QLatin1String("II:")))
            relacionado = TextoFila(FilaNC(c, QStringLiteral("SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = ?"),
                                         {ListadoInspecciones::Partes(documento).Numero}),
                                    "NumeroDocumento");
        else if (documento.contains(QLatin1String("OF:")))
            relacionado = documento;
        h["DocumentoRelacionado"] = relacionado;
        h["NombreOpAccCorrectora"] = NombreNC(c, "OPERARIO", ValorFila(r, "OpAccCorrectora"));
        h["NombreOpCompAccCorrectora"] = NombreNC(c, "OPERARIO", ValorFila(r, "OpCompAccCorrectora"));
        // Rows of other types do not carry this column at all.
        if (TextoFila(r, "TipoNC") == QLatin1String("Inutilidad"))
            h["ObservacionesAdicionales"] = DestinoPiezas(TextoFila(r, "DestinoPiezas"));
        const bool proveedor = TextoFila(r, "Origen") == QLatin1String("Proveedor");
        // Kept for the end of the loop too, where it decides which table the account name comes
        // from. For this origin the document number is read as that of a goods receipt.
        if (proveedor) {
            const QVariantMap e = FilaNC(c, QStringLiteral("SELECT CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?"),
                                       {ListadoInspecciones::Partes(documento).Numero});
            if (!e.isEmpty())
                h["CodigoProveedor"] = EnteroFila(e, "CodigoProveedor");
        }
        // The record's key in both stored forms, plain and with the closing bar, as the shared
        // statement expects.
        const QVariantMap resp = FilaNC(c, ListadoInspecciones::SqlResponsabilidad(),
                                      {QStringLiteral("NOCONFM"), TextoFila(r, "NumeroInforme"),
                                       TextoFila(r, "NumeroInforme") + QLatin1Char('|')});
        h["RealizadoPor"] = EnteroFila(resp, "RealizadoPor");
        h["AprobadoPor"] = EnteroFila(resp, "AprobadoPor");
        h["FechaRealizacion"] = FechaFila(resp, "FechaRealizacion");
        h["FechaAprobacion"] = FechaFila(resp, "FechaAprobacion");
        h["NombreRealizadoPor"] = TextoFila(resp, "NombreR");
        h["NombreAprobadoPor"] = TextoFila(resp, "NombreA");
        QString articulo = TextoFila(r, "CodigoArticulo");
        // Tests the related document and not the record's own, so a non-conformity raised on an
        // inspection report also gets the order's data. The operation's component takes the place
        // of the record's article, which is why the description is looked up after this block.
        if (relacionado.contains(QLatin1String("OF:"))) {
            const ListadoInspecciones::TEnlace of = ListadoInspecciones::Partes(relacionado);
            const QVariantMap op = FilaNC(c, QStringLiteral("SELECT CodigoComponente, CodigoProceso FROM OORDEN WHERE "
                                                          "NumeroOrden = ? AND NumeroSecuencia = ?"),
                                        {of.Numero, of.Resto.toInt()});
            articulo = TextoFila(op, "CodigoComponente");
            h["CodigoProceso"] = TextoFila(op, "CodigoProceso");
            h["Version"] = TextoFila(FilaNC(c, QStringLiteral("SELECT Version FROM ORDEN WHERE Numero = ?"), {of.Numero}),
                                     "Version");
        }
        h["CodigoArticulo"] = articulo;
        h["DescripcionArticulo"] = TextoFila(
            FilaNC(c, QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo}), "Descripcion");
        // The same account column holds a supplier or a customer code depending on the origin.
        h["NombreCuenta"] = NombreNC(c, proveedor ? "PROVEEDR" : "CLIENTE", ValorFila(r, "CodigoCuenta"));
        filas << h;
    }
    return filas;
}
} // namespace ListadoNoConformidades
