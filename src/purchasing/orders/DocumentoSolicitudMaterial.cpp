/*
 * Reads the material requests of a selection and lays them out as the header and line rows the
 * print engine's two tables expect. Leer runs two statements that share the condition built by
 * CondicionSolicitudes, then joins their results in memory: both come ordered by request number,
 * so one index walks the lines while the loop walks the requests. A failed statement gives false
 * with Error, a cancelled run gives false with no message, and in both cases Filas is left empty.
 */
#include "purchasing/orders/DocumentoSolicitudMaterial.h"

#include "platform/db/SqlConnection.h"
#include "stock/TablasListado.h"

#include <QDateTime>

const QString TDocumentoSolicitudMaterial::kTipoDocumento = QStringLiteral("Solicitud Material");

namespace
{
// PlazoEntrega is as wide as the request's own.
const TColumnaTablaListado kCabeceraSolicitud[] = {
    {"NumeroSolicitud", "ftInteger", 0},     {"NumeroCopias", "ftSmallint", 0},
    {"CodigoImpreso", "ftString", 20},       {"Fecha", "ftDateTime", 0},
    {"CodigoOperario", "ftSmallint", 0},     {"Nombre", "ftString", 40},
    {"RealizadoPor", "ftInteger", 0},        {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftDateTime", 0},   {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40},   {"FechaAprobacion", "ftDateTime", 0},
    {"EstadoGlobal", "ftString", 10},        {"Observaciones", "ftMemo", 10},
    {"PlazoEntrega", "ftString", 40}};

// Linea is the position printed, counted anew for each request, while LineaRegistro keeps the
// number the line has in LSOLIMAT.
const TColumnaTablaListado kLineasSolicitud[] = {
    {"NumeroSolicitud", "ftInteger", 0},   {"Linea", "ftSmallint", 0},      {"LineaMemo", "ftSmallint", 0},
    {"CodigoArticulo", "ftString", 30},    {"Descripcion", "ftMemo", 10},   {"DescripcionAmpliada", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},            {"FechaEntrega", "ftDateTime", 0}, {"Estado", "ftString", 10},
    {"Version", "ftString", 20},           {"LineaRegistro", "ftSmallint", 0}, {"UnidadMedida", "ftString", 10}};

// The values are appended in the order of the question marks of the text returned, so a change to
// one needs the same change in the other. The text names the alias S, which a statement using it
// must give to SOLIMAT.
QString CondicionSolicitudes(const TSeleccionSolicitudMaterial& s, QVariantList& Valores)
{
    // The upper date is the start of the following day, compared with "<": with HastaFecha 31
    // March the limit is 1 April 00:00, and a request of 31 March at 18:30 is still included.
    Valores << s.DesdeSolicitud << s.HastaSolicitud << s.DesdeOperario << s.HastaOperario
            << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    return QStringLiteral("S.NumeroSolicitud >= ? AND S.NumeroSolicitud <= ? AND S.CodigoOperario >= ? AND "
                          "S.CodigoOperario <= ? AND S.Fecha >= ? AND S.Fecha < ?");
}

} // namespace

TDocumentoSolicitudMaterial::TDocumentoSolicitudMaterial(TSqlConnection& Empresa, TMDAlmacen&)
    : m_empresa(Empresa)
{
}

const TTablasDocumentoCompra& TDocumentoSolicitudMaterial::Tablas()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const TTablasDocumentoCompra tablas("NumeroSolicitud", kCabeceraSolicitud, kLineasSolicitud, "Tabla Temporal 1",
                                                       "Tabla Temporal 2");
    return tablas;
}

bool TDocumentoSolicitudMaterial::Leer(const TSeleccionSolicitudMaterial& s, TFilasDocumentoCompra& Filas,
                                       QString& Error, const std::function<bool()>& Cancelado)
{
    // Emptied before anything can fail, so rows of an earlier run are not taken for this one's.
    Filas = {};
    QVariantList valores;
    // The responsibility of a material request is kept under its own table's name: "SOLICTD"
    // holds the requests for quotation.
    const TSqlResult solicitudes = m_empresa.Execute(
        QStringLiteral("SELECT S.*, RD.RealizadoPor AS X_RealizadoPor, RD.FechaRealizacion AS X_FechaRealizacion, "
                       "RD.AprobadoPor AS X_AprobadoPor, RD.FechaAprobacion AS X_FechaAprobacion, "
                       "O1.Nombre AS X_NombreRealizadoPor, O2.Nombre AS X_NombreAprobadoPor FROM SOLIMAT S "
                       "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'SOLIMAT' "
                       "AND RD.ClaveTabla = CAST(S.NumeroSolicitud AS VARCHAR(20)) || '|' "
                       "LEFT JOIN OPERARIO O1 ON O1.Codigo = RD.RealizadoPor "
                       "LEFT JOIN OPERARIO O2 ON O2.Codigo = RD.AprobadoPor WHERE ") +
            CondicionSolicitudes(s, valores) + QStringLiteral(" ORDER BY S.NumeroSolicitud"),
        valores);
    if (!solicitudes.ok) {
        Error = solicitudes.error;
        return false;
    }
    // No request in the ranges is a success with no rows, and the lines are not asked for.
    if (solicitudes.rows.isEmpty())
        return true;
    // A second list, because CondicionSolicitudes appends: reusing the first would bind twelve
    // values to six marks.
    QVariantList valoresLineas;
    const TSqlResult lineas = m_empresa.Execute(
        QStringLiteral("SELECT L.* FROM LSOLIMAT L JOIN SOLIMAT S ON S.NumeroSolicitud = L.NumeroSolicitud WHERE ") +
            CondicionSolicitudes(s, valoresLineas) + QStringLiteral(" ORDER BY L.NumeroSolicitud, L.Linea"),
        valoresLineas);
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    const QList<QVariantMap> filasLineas = FilasDocumentoCompra(lineas);
    int desde = 0;
    for (const QVariantMap& sol : FilasDocumentoCompra(solicitudes)) {
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        QVariantMap c;
        for (const char* col : {"NumeroSolicitud", "Fecha", "CodigoOperario", "Nombre", "PlazoEntrega", "EstadoGlobal",
                                "Observaciones"})
            c[QLatin1String(col)] = CopiaDocumentoCompra(sol, col);
        c["NumeroCopias"] = 1;
        // The X_ aliases keep the joined columns apart from those of S.*; the printed row takes
        // them without the prefix. The joins are LEFT, so a request without a responsibility
        // record is still listed.
        for (const char* col : {"RealizadoPor", "FechaRealizacion", "AprobadoPor", "FechaAprobacion",
                                "NombreRealizadoPor", "NombreAprobadoPor"})
            c[QLatin1String(col)] = CopiaDocumentoCompra(sol, (QByteArray("X_") + col).constData());
        Filas.Cabeceras << c;
        const qint64 numero = ValorDocumentoCompra(sol, "NumeroSolicitud").toLongLong();
        int orden = 0;
        // Stops at the first line of another request, so a request without lines takes none and
        // leaves the index where the next one starts.
        for (; desde < filasLineas.size() &&
               ValorDocumentoCompra(filasLineas[desde], "NumeroSolicitud").toLongLong() == numero;
             ++desde) {
            const QVariantMap& l = filasLineas[desde];
            QVariantMap f;
            for (const char* col : {"NumeroSolicitud", "CodigoArticulo", "DescripcionAmpliada", "Cantidad",
                                    "FechaEntrega", "UnidadMedida", "Estado", "Version"})
                f[QLatin1String(col)] = CopiaDocumentoCompra(l, col);
            f["Linea"] = ++orden;
            f["LineaMemo"] = 0;
            f["LineaRegistro"] = CopiaDocumentoCompra(l, "Linea");
            f["Descripcion"] = DescripcionDocumentoCompra(
                QStringLiteral("Descripcion+DescripcionAmpliada"), ValorDocumentoCompra(l, "Descripcion").toString(),
                ValorDocumentoCompra(l, "DescripcionAmpliada").toString(), {}, {});
            Filas.Lineas << f;
        }
    }
    return true;
}
