/*
 * Builds the statement that reads non-conformity reports, completes its rows with data of the
 * documents they name, and decides which rows a related-document range lets through. The caller
 * runs the text from Sentencia with the values it leaves, passes the rows to CompletarFilas and
 * then asks EnRangoRelacionado about each one. Rows are plain lists of values, so position is what
 * ties the steps together: the column list and the name list below set the order for the SELECT,
 * for Campos and for the indexes CompletarFilas works out. A change in one of those lists has to
 * be matched in the SELECT's joined names.
 */
#include "quality/ConsultaNoConformidades.h"

#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <iterator>

namespace
{
// The report's stored columns but its notes (memo columns), as the statement reads them.
const QStringList& ColumnasNoConformidad()
{
    // The order here is the order of the values in a row: NumeroDocumento is the fourth name, so
    // its value is at index 3. The list is split once and kept.
    static const QStringList columnas =
        QString::fromLatin1("NumeroInforme,Fecha,Origen,NumeroDocumento,Situacion,Declarante,"
                            "CodigoCuenta,CodigoArticulo,TipoNC,Cantidad,GrAnalisisDescripcionNC,"
                            "GrAnalisisAccInmediataNC,GrAnalisisRepercusionNC,GrAnalisisMotivoNC,"
                            "GrAnalisisAccCorrectoraNC,OpAccCorrectora,FechaPrevistaResolucion,"
                            "FechaResolucion,Coste,OpCompAccCorrectora,FechaComprobacion,"
                            "NumeroHDProveedor,NumeroHAccCorrectora,NumeroHReparacion,"
                            "NumeroHPetDerogacion,DestinoPiezas")
            .split(QLatin1Char(','));
    return columnas;
}

// The names read with the rows, after the stored columns.
const QStringList kNombresNoConformidad = {"NombreOperario", "NombreOperarioComprob",
                                           "NombreCuenta", "DescripcionArticulo"};

using TClaveDocumentoNC = QPair<qint64, qint64>;

// The key of a link of the kind: its document (and for "RE:", "AL:", "OF:" the line or
// sequence after the first "/"); {-1, -1} when it has no number.
TClaveDocumentoNC ClaveDocumentoNoConformidad(const QString& Prefijo, const QString& Documento)
{
    // "OF:12/3" shows the path: the prefix gives "OF", the part before the slash gives 12 and the
    // part after it gives 3, so the key is {12, 3}.
    const QString dato = Prefijo.left(2);
    bool ok = false;
    const qint64 numero =
        DatoDestino(dato, Documento.section(QLatin1Char('/'), 0, 0)).trimmed().toLongLong(&ok);
    if (!ok)
        return {-1, -1};
    // An inspection report has no line. Its 0 matches the constant 0 that CompletarFilas selects
    // in place of a line column.
    if (dato == QLatin1String("II"))
        return {numero, 0};
    bool lineaOk = false;
    // For the other kinds the line is required: "AL:45" has nothing after a slash, so it gives
    // {-1, -1} and no document is looked up.
    const qint64 linea = Documento.section(QLatin1Char('/'), 1, 1).trimmed().toLongLong(&lineaOk);
    return lineaOk ? TClaveDocumentoNC{numero, linea} : TClaveDocumentoNC{-1, -1};
}

// What each kind of link reads, in the order the kinds are tried: its table, the key columns,
// the quantity (and, for an inspection report, its document).
struct TLecturaDocumentoNC {
    const char* prefijo;
    const char* tabla;
    const char* clave;
    // Null marks a kind identified by its number alone; it is also the kind whose related document
    // is read.
    const char* linea;
};
// The order decides when a text holds more than one prefix: with both "II:" and "AL:" in it, the
// report counts as an inspection's.
const TLecturaDocumentoNC kLecturasNC[] = {
    {"II:", "INSPECC", "NumeroInforme", nullptr},
    {"RE:", "LENTRADA", "NumeroRegistro", "Linea"},
    {"AL:", "LALBARAN", "NumeroAlbaran", "Linea"},
    {"OF:", "OORDEN", "NumeroOrden", "NumeroSecuencia"},
};
constexpr int kTiposLectura = int(std::size(kLecturasNC));
} // namespace

namespace ConsultaNoConformidades
{

QStringList Campos()
{
    return ColumnasNoConformidad() + kNombresNoConformidad +
           QStringList{QStringLiteral("DocumentoRelacionado"), QStringLiteral("CantidadDocumento")};
}

// The values are bound by position, so each condition must add its own to Valores in the order its
// marks appear in the text. The four names come last in the SELECT, in the order of
// kNombresNoConformidad, and their LEFT JOINs keep a report whose operator, account or article is
// not found.
QString Sentencia(const TSeleccionNoConformidades& s, QVariantList& Valores)
{
    QStringList columnas;
    for (const QString& c : ColumnasNoConformidad())
        columnas << QStringLiteral("N.") + c;
    QStringList condiciones;
    condiciones << CondicionRangoParametros(QStringLiteral("N.NumeroInforme"), s.DesdeInforme,
                                            s.HastaInforme, false, Valores);
    const QString documento = CondicionRangoCodigo(QStringLiteral("N.NumeroDocumento"),
                                                   s.DesdeDocumento, s.HastaDocumento, Valores);
    // A range that limits nothing gives an empty text; joined with the rest it would leave two
    // ANDs in a row and break the statement.
    if (!documento.isEmpty())
        condiciones << documento;
    condiciones << CondicionRangoParametros(QStringLiteral("N.Fecha"), s.DesdeFecha, s.HastaFecha,
                                            false, Valores);
    // One box ticked selects that situation. With both ticked no condition is added, so reports in
    // any situation come; with neither, the branch below admits those with a null situation or the
    // blank one bound.
    if (s.Resueltos != s.NoResueltos) {
        condiciones << QStringLiteral("N.Situacion = ?");
        Valores << (s.Resueltos ? QStringLiteral("Resuelto") : QStringLiteral("No Resuelto"));
    } else if (!s.Resueltos) {
        condiciones << QStringLiteral("(N.Situacion IS NULL OR N.Situacion = ?)");
        Valores << QString();
    }
    QVariantList tipos;
    for (const QString& t : s.Tipos)
        tipos << t;
    // IN () with nothing inside is not valid SQL in every engine, so a single entry stands in when
    // no type is ticked.
    if (tipos.isEmpty())
        tipos << QString();
    condiciones << QStringLiteral("N.TipoNC IN (") + MarcadoresLista(int(tipos.size())) +
                       QLatin1Char(')');
    // One value for each mark: three ticked types give three marks and three values, added after
    // those of the earlier conditions.
    Valores << tipos;
    // The names come with the rows: an account is a supplier's for a report from a supplier,
    // a customer's otherwise.
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(", O1.Nombre, O2.Nombre, CASE WHEN N.CodigoCuenta = 0 THEN NULL WHEN "
                          "N.Origen = 'Proveedor' "
                          "THEN P.Nombre ELSE C.Nombre END, A.Descripcion FROM NOCONFM N "
                          "LEFT JOIN OPERARIO O1 ON O1.Codigo = N.OpAccCorrectora "
                          "LEFT JOIN OPERARIO O2 ON O2.Codigo = N.OpCompAccCorrectora "
                          "LEFT JOIN PROVEEDR P ON P.Codigo = N.CodigoCuenta "
                          "LEFT JOIN CLIENTE C ON C.Codigo = N.CodigoCuenta "
                          "LEFT JOIN ARTICULO A ON A.Codigo = N.CodigoArticulo WHERE ") +
           condiciones.join(QStringLiteral(" AND ")) +
           QStringLiteral(" ORDER BY N.Fecha, N.NumeroDocumento");
}

// Works in three passes so that the number of statements does not grow with each row: it collects
// the keys the rows name, reads them kind by kind, and writes what was found back into the same
// rows. The rows must have the columns of Sentencia in their order.
void CompletarFilas(TSqlConnection& c, QVector<QVector<QVariant>>& Filas)
{
    const int documento = int(ColumnasNoConformidad().indexOf(QStringLiteral("NumeroDocumento")));
    // The first index after what the statement reads: 26 stored columns and 4 names put the
    // related document at 30 and the quantity at 31.
    const int relacionado = int(ColumnasNoConformidad().size() + kNombresNoConformidad.size());
    // Each row's link: the first kind its document holds, and its key.
    QVector<int> lecturas(Filas.size(), -1);
    QVector<TClaveDocumentoNC> claves(Filas.size());
    QVector<QList<qint64>> numeros(kTiposLectura);
    QVector<QSet<qint64>> vistos(kTiposLectura);
    for (int f = 0; f < Filas.size(); ++f) {
        QVector<QVariant>& fila = Filas[f];
        // The two values added start as null, and stay so when the report names no document or the
        // document is not found.
        fila.resize(relacionado + 2);
        const QString texto = fila[documento].toString();
        for (int k = 0; k < kTiposLectura; ++k) {
            if (!texto.contains(QLatin1String(kLecturasNC[k].prefijo)))
                continue;
            const TClaveDocumentoNC clave =
                ClaveDocumentoNoConformidad(QLatin1String(kLecturasNC[k].prefijo), texto);
            if (clave.first >= 0) {
                lecturas[f] = k;
                claves[f] = clave;
                // Each number is asked for once: ten reports on lines of the same delivery note
                // add it a single time, though each row keeps its own key.
                if (!vistos[k].contains(clave.first)) {
                    vistos[k].insert(clave.first);
                    numeros[k] << clave.first;
                }
            }
            // The first prefix found settles the kind even when its key could not be read; the
            // later kinds are not tried.
            break;
        }
    }
    // One statement per kind (and per slice of a long list): the documents and quantities found.
    QVector<QHash<TClaveDocumentoNC, QPair<QVariant, QVariant>>> leidos(kTiposLectura);
    for (int k = 0; k < kTiposLectura; ++k) {
        const TLecturaDocumentoNC& l = kLecturasNC[k];
        // Constants fill the columns a kind lacks, so each statement returns the same four:
        // number, line, quantity and document.
        const QString linea = l.linea ? QLatin1String(l.linea) : QStringLiteral("0");
        const QString origen = l.linea ? QStringLiteral("NULL") : QStringLiteral("NumeroDocumento");
        for (const QVariantList& trozo : TrozosLista(numeros[k])) {
            // The condition is on the number alone, so the lines of a document come together and
            // the full key tells them apart afterwards. For "OF:12/3" the operations of order 12
            // are read, and {12, 3} picks the third sequence.
            const TListaLigada lista = ListaLigadaPorClave(c, trozo, QStringLiteral("integer"));
            const TSqlResult r =
                c.Execute(QStringLiteral("SELECT ") + QLatin1String(l.clave) +
                              QStringLiteral(", ") + linea + QStringLiteral(", Cantidad, ") +
                              origen + QStringLiteral(" FROM ") + QLatin1String(l.tabla) +
                              QStringLiteral(" WHERE ") + QLatin1String(l.clave) + lista.Condicion,
                          lista.Valores);
            for (const auto& v : r.rows)
                leidos[k].insert({v[0].toLongLong(), v[1].toLongLong()}, {v[2], v[3]});
        }
    }
    for (int f = 0; f < Filas.size(); ++f) {
        // Rows without a readable key were left at -1, which must not be used as an index into
        // leidos.
        if (lecturas[f] < 0)
            continue;
        const auto it = leidos[lecturas[f]].constFind(claves[f]);
        if (it == leidos[lecturas[f]].constEnd())
            continue;
        // The pair was stored as quantity and then document, while the row takes them the other
        // way round, as Campos names them.
        Filas[f][relacionado] = it->second;
        Filas[f][relacionado + 1] = it->first;
    }
}

bool EnRangoRelacionado(const QString& NumeroDocumento, const QVariant& DocumentoRelacionado,
                        const QString& Desde, const QString& Hasta)
{
    // Only an inspection's report with its document read is put to the range. "OF:12/3" is shown
    // whatever the bounds, as is an "II:" report whose document stayed null, so CompletarFilas has
    // to run first.
    if (!NumeroDocumento.contains(QLatin1String("II:")) || DocumentoRelacionado.isNull())
        return true;
    return CodigoEnRango(DocumentoRelacionado.toString(), Desde, Hasta);
}

} // namespace ConsultaNoConformidades
