/*
 * Reads a quote with its lines and routings and lays it out as styled cells of one sheet, which
 * TbcExcel writes to a workbook. Leer fills a TDatosExcelOferta from the database, and Escribir
 * turns that data into cells, styles and options as text without touching the database, so Leer
 * has to run first. The cell builders share a row counter passed by reference: each block leaves
 * it on the last row it used, and the next one starts from there. Style numbers in the cells are
 * positions in the FormatosCelda list of Estilos, and the merged ranges of Opciones fit the fixed
 * rows of the header, so these parts must change together.
 */
#include "sales/quotes/ExportacionExcelOferta.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "platform/helperlib/TbcExcel.h"
#include "sales/quotes/MargenesOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

#include <cmath>

namespace
{
const QString kNumeroExcelOferta = QStringLiteral("#,##0.00");

QString NumeroExcelOferta(double v) { return FieldText::FormatFloat(kNumeroExcelOferta, v); }

// The program's empty date (and no date) writes an empty cell.
QString FechaExcelOferta(const QDateTime& f)
{
    // 30/12/1899 is day zero of the OLE date format, which stands for a date never filled in.
    return !f.isValid() || f.date() <= QDate(1899, 12, 30) ? QString() : f.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A column of an answer by name, whatever case the engine answers it in.
int ColumnaExcelOferta(const TSqlResult& r, const char* Nombre)
{
    for (int c = 0; c < r.columns.size(); ++c)
        if (r.columns[c].name.compare(QLatin1String(Nombre), Qt::CaseInsensitive) == 0)
            return c;
    // A missing column is no error: the row reader below turns it into a null value, read as empty
    // text or 0.
    return -1;
}

// Reads one row of an answer by column name. It keeps a reference to the answer, which must
// outlive it, and the row index must exist, since it is not checked here.
struct TFilaExcelOferta
{
    const TSqlResult& r;
    int i;
    QVariant v(const char* n) const
    {
        const int c = ColumnaExcelOferta(r, n);
        return c < 0 ? QVariant() : r.rows[i][c];
    }
    QString t(const char* n) const { return v(n).toString(); }
    double d(const char* n) const { return v(n).toDouble(); }
};

// A row of cells A..H with their values and styles.
void FilaCeldasExcelOferta(TCeldasExcelOferta& Celdas, int Fila, const QStringList& Valores,
                           std::initializer_list<int> Estilos)
{
    // The styles decide how many cells are written, not the values: value() gives an empty text
    // past the end of the list, so a short or empty list still gives bordered blank cells. Columns
    // run from A, one per style.
    int c = 0;
    for (int estilo : Estilos) {
        Celdas << TCeldaExcelOferta{QString(QChar('A' + c)) + QString::number(Fila), Valores.value(c), estilo};
        ++c;
    }
}

// The backslash goes first; done after the quotes, it would double the backslashes just put before
// them. A text such as 3" becomes 3\" in the data given to the writer.
QString EscaparExcelOferta(QString Texto)
{
    Texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    Texto.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return Texto;
}
} // namespace

// Spreads the preparation time of the whole lots over the quantity and adds the run time of one
// unit. For 100 units in lots of 25, with preparation 2 and run 0.5, there are 4 lots: 2 * 4 / 100
// = 0.08, so 0.58 per unit. A lot size of 0 counts as one lot, and a quantity of 0 takes the
// preparation whole, which avoids both divisions by zero.
double TExportacionExcelOferta::TiempoPorUnidad(double Cantidad, double CantidadLote, double Preparacion,
                                                double Ejecucion)
{
    const double lotes = CantidadLote != 0 ? std::floor(Cantidad / CantidadLote) : 1;
    const double preparacion = Cantidad == 0 ? Preparacion : Preparacion * lotes / Cantidad;
    return Ejecucion + preparacion;
}

// Fixed rows: the company in 1 to 5, the quote's data beside the customer's in 7 to 11, and the
// column titles in 13. Lines therefore start at row 14 in Celdas.
TCeldasExcelOferta TExportacionExcelOferta::CeldasCabeceraOferta(const TDatosExcelOferta& d)
{
    TCeldasExcelOferta c;
    const QString membrete[] = {d.EmpresaRazonSocial,
                                QStringLiteral("CIF. ") + d.EmpresaCIF,
                                d.EmpresaDireccion,
                                d.EmpresaCodigoPostal + QLatin1Char(' ') + d.EmpresaPoblacion + QStringLiteral(" (") +
                                    d.EmpresaProvincia + QLatin1Char(')'),
                                QStringLiteral("Tfno. ") + d.EmpresaTelefono + QStringLiteral(" Fax. ") + d.EmpresaFAX};
    for (int i = 0; i < 5; ++i)
        c << TCeldaExcelOferta{QStringLiteral("A") + QString::number(i + 1), membrete[i], 20};
    // The country goes in brackets after the province, and the brackets are dropped when there is
    // no country.
    const QString pais = d.Pais.isEmpty() ? d.Provincia : d.Provincia + QStringLiteral(" (") + d.Pais + QLatin1Char(')');
    const QString filas[][3] = {
        {QStringLiteral("Oferta"), QString::number(d.NumeroOferta), d.Nombre},
        {QStringLiteral("Fecha"), FechaExcelOferta(d.FechaOferta), d.RazonSocial},
        {QStringLiteral("Fecha Validez"), FechaExcelOferta(d.FechaValidez), d.Direccion},
        {QStringLiteral("A la Att."), d.PersonaContacto, d.CodigoPostal + QStringLiteral(" - ") + d.Poblacion},
        {QStringLiteral("Su Referencia"), d.SuReferencia, pais}};
    // The customer's text starts in F, the first cell of the F:H range that Opciones merges on the
    // same rows.
    for (int i = 0; i < 5; ++i) {
        const QString fila = QString::number(7 + i);
        c << TCeldaExcelOferta{QStringLiteral("A") + fila, filas[i][0], 1}
          << TCeldaExcelOferta{QStringLiteral("B") + fila, filas[i][1], 2}
          << TCeldaExcelOferta{QStringLiteral("F") + fila, filas[i][2], 2};
    }
    FilaCeldasExcelOferta(c, 13,
                          {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                           QStringLiteral("U.M."), QStringLiteral("Precio"), QStringLiteral("% I.V.A."),
                           QStringLiteral("Dto."), QStringLiteral("Total")},
                          {4, 4, 4, 4, 4, 4, 4, 4});
    return c;
}

// Writes on the row given and leaves the counter there, unlike the operation and material blocks,
// which step forward before each row they write.
TCeldasExcelOferta TExportacionExcelOferta::CeldasLineaOferta(const TLineaExcelOferta& l, int& Fila)
{
    TCeldasExcelOferta c;
    FilaCeldasExcelOferta(c, Fila,
                          {l.CodigoArticulo, l.Descripcion, NumeroExcelOferta(l.Cantidad), l.Unidad,
                           NumeroExcelOferta(l.Precio), l.PorcentajeIVA, l.Dto1, NumeroExcelOferta(l.Importe)},
                          {13, 13, 11, 13, 11, 11, 11, 12});
    return c;
}

// Writes a title, one row per operation and a sum row, each after a ++Fila. With the line on row
// 14 and two operations, the title is on 15, the operations on 16 and 17 and the sum on 18. A line
// without operations adds nothing and leaves the counter alone.
TCeldasExcelOferta TExportacionExcelOferta::CeldasOperacionesLinea(const TLineaExcelOferta& l, int& Fila)
{
    TCeldasExcelOferta c;
    if (l.Operaciones.isEmpty())
        return c;
    FilaCeldasExcelOferta(c, ++Fila, {QString(), QStringLiteral("OPERACIONES")}, {13, 9, 11, 13, 11, 11, 11, 12});
    for (const TOperacionExcelOferta& o : l.Operaciones)
        FilaCeldasExcelOferta(
            c, ++Fila,
            {QString(), o.Descripcion,
             NumeroExcelOferta(TiempoPorUnidad(l.Cantidad, l.CantidadLote, o.TiempoPreparacionPrev, o.TiempoEjecucionPrev)),
             QString(), NumeroExcelOferta(o.Precio), QString(), QString(), NumeroExcelOferta(o.Importe)},
            {7, 7, 12, 7, 12, 12, 12, 7});
    // The sum is the line's unit cost read by LeerRutas, not an addition of the rows above. Styles
    // 9 and 10 are the green bold ones of this block.
    FilaCeldasExcelOferta(c, ++Fila,
                          {QString(), QStringLiteral("Operaciones:"), QString(), QString(), QString(), QString(),
                           QString(), NumeroExcelOferta(l.PrecioOperaciones)},
                          {13, 10, 11, 13, 11, 11, 11, 9});
    return c;
}

// The same layout and row counting as the operations, with the component's code in column A and
// the blue bold styles 21 and 22 for the title and the sum.
TCeldasExcelOferta TExportacionExcelOferta::CeldasMaterialesLinea(const TLineaExcelOferta& l, int& Fila)
{
    TCeldasExcelOferta c;
    if (l.Componentes.isEmpty())
        return c;
    FilaCeldasExcelOferta(c, ++Fila, {QString(), QStringLiteral("MATERIALES")}, {13, 21, 11, 13, 11, 11, 11, 12});
    for (const TComponenteExcelOferta& m : l.Componentes)
        FilaCeldasExcelOferta(c, ++Fila,
                              {m.CodigoComponente, m.Descripcion, NumeroExcelOferta(m.Cantidad), m.Unidad,
                               NumeroExcelOferta(m.Precio), QString(), QString(), NumeroExcelOferta(m.Importe)},
                              {7, 7, 12, 7, 12, 12, 12, 7});
    FilaCeldasExcelOferta(c, ++Fila,
                          {QString(), QStringLiteral("Materiales:"), QString(), QString(), QString(), QString(),
                           QString(), NumeroExcelOferta(l.PrecioComponentes)},
                          {13, 22, 11, 13, 11, 11, 11, 21});
    return c;
}

// Three rows from Fila: titles, their values, and the grand total. The discounts, carriage and
// financing charge fill A to E, F stays empty, and G and H hold the base, the taxes and the total.
TCeldasExcelOferta TExportacionExcelOferta::CeldasTotalesOferta(const TDatosExcelOferta& d, int& Fila)
{
    TCeldasExcelOferta c;
    const QString f1 = QString::number(Fila), f2 = QString::number(Fila + 1), f3 = QString::number(Fila + 2);
    const std::pair<const char*, QString> descuentos[] = {{"Dto. Comercial", NumeroExcelOferta(d.DtoComercial)},
                                                          {"Dto. Especial", NumeroExcelOferta(d.DtoEspecial)},
                                                          {"Dto. P.Pago", NumeroExcelOferta(d.DtoPPago)},
                                                          {"Portes", NumeroExcelOferta(d.ImportePortes)},
                                                          {"Rgo. Financiación", NumeroExcelOferta(d.RgoFinanciacion)}};
    int col = 0;
    for (const auto& [titulo, valor] : descuentos) {
        // The titles and the values are written by two loops over the same list, with the column
        // restarted at A, so each value falls under its title.
        const QString letra(QChar('A' + col++));
        // The title is a narrow literal with an accented letter, so it is read as UTF-8; Latin-1
        // would garble "Financiación".
        c << TCeldaExcelOferta{letra + f1, QString::fromUtf8(titulo), 4};
    }
    c << TCeldaExcelOferta{QStringLiteral("G") + f1, QStringLiteral("Base Imponible"), 15}
      << TCeldaExcelOferta{QStringLiteral("H") + f1, NumeroExcelOferta(d.BaseImponible), 16};
    col = 0;
    for (const auto& [titulo, valor] : descuentos) {
        const QString letra(QChar('A' + col++));
        c << TCeldaExcelOferta{letra + f2, valor, 14};
    }
    c << TCeldaExcelOferta{QStringLiteral("G") + f2, QStringLiteral("Impuestos"), 15}
      << TCeldaExcelOferta{QStringLiteral("H") + f2, NumeroExcelOferta(d.Impuestos), 16}
      << TCeldaExcelOferta{QStringLiteral("G") + f3, QStringLiteral("TOTAL"), 17}
      << TCeldaExcelOferta{QStringLiteral("H") + f3, NumeroExcelOferta(d.TotalOferta), 18};
    // Leaves the counter on the last row written, as the other blocks do.
    Fila += 2;
    return c;
}

// Puts the blocks one under another. Two lines without routing take rows 14 and 15, the closing
// row is 16, and the totals run from 18 to 20 after a blank row.
TCeldasExcelOferta TExportacionExcelOferta::Celdas(const TDatosExcelOferta& d)
{
    TCeldasExcelOferta c = CeldasCabeceraOferta(d);
    int fila = 14;
    for (int i = 0; i < d.Lineas.size(); ++i) {
        c << CeldasLineaOferta(d.Lineas[i], fila);
        c << CeldasOperacionesLinea(d.Lineas[i], fila);
        c << CeldasMaterialesLinea(d.Lineas[i], fila);
        // Only between lines: after the last one the counter must stay on the last row used,
        // because the closing row takes its own step.
        if (i + 1 < d.Lineas.size())
            ++fila;
    }
    // The closing row one below the last row used (row 15 for a quote without lines).
    ++fila;
    // No values, eight styles: blank cells whose style 8 has side and bottom borders, which closes
    // the box left open by the lines' side borders.
    FilaCeldasExcelOferta(c, fila, {}, {8, 8, 8, 8, 8, 8, 8, 8});
    fila += 2;
    c << CeldasTotalesOferta(d, fila);
    return c;
}

// Fonts, fills, borders and cell formats refer to each other by position, counted from 0, and the
// cells use the position of a format in FormatosCelda (0 to 22). A new format belongs at the end:
// one put in the middle would shift every number after it and restyle the sheet.
QString TExportacionExcelOferta::Estilos()
{
    return QStringLiteral(
        "{ Fuentes: ["
        "{ Nombre: \"Calibri\",    Tamanio: 11  },"
        "{ Nombre: \"Calibri\",    Tamanio: 11,  Negrita: true },"
        "{ Nombre: \"Calibri\",    Tamanio: 11,  Color: \"FF008000\",  Negrita: true },"
        "{ Nombre: \"Calibri\",    Tamanio: 11,  Color: \"FF000080\",  Negrita: true }],"
        "  Rellenos: [{ Patron: \"Ninguno\" }],"
        "  Bordes: ["
        "{ Izquierda: 0, Arriba: 0, Derecha: 0, Abajo: 0 },"
        "{ Izquierda: 1, Arriba: 1, Derecha: 1, Abajo: 1 },"
        "{ Izquierda: 1, Arriba: 0, Derecha: 1, Abajo: 0 },"
        "{ Izquierda: 1, Arriba: 0, Derecha: 1, Abajo: 1 }],"
        "  FormatosCelda: ["
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 0 },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 0, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 0, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 14, IdFuente: 0, IdRelleno: 0, IdBorde: 0, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 1, Alineado: \"Centro\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 2, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 2 },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 2, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 3 },"
        "{ IdFormatoNumerico: 0, IdFuente: 2, IdRelleno: 0, IdBorde: 2 },"
        "{ IdFormatoNumerico: 0, IdFuente: 2, IdRelleno: 0, IdBorde: 2, Alineado: \"Derecha\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 2, Alineado: \"Derecha\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 2, Alineado: \"Derecha\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 2, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 1, Alineado: \"Centro\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 1, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 1, Alineado: \"Derecha\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 1, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 1, Alineado: \"Derecha\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 0, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 0, Alineado: \"Centro\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 3, IdRelleno: 0, IdBorde: 2, Alineado: \"Izquierda\" },"
        "{ IdFormatoNumerico: 0, IdFuente: 3, IdRelleno: 0, IdBorde: 2, Alineado: \"Derecha\" }] }");
}

// Merges A:H on the company rows 1 to 5 and F:H on the customer rows 7 to 11, the rows that
// CeldasCabeceraOferta fills, and asks for columns fitted to their content. Each %1 in a range
// takes the same row number.
QString TExportacionExcelOferta::Opciones()
{
    QString r = QStringLiteral("{ CeldasAgrupadas: [");
    QStringList rangos;
    for (int f = 1; f <= 5; ++f)
        rangos << QStringLiteral("{ Desde: \"A%1\",  Hasta: \"H%1\" }").arg(f);
    for (int f = 7; f <= 11; ++f)
        rangos << QStringLiteral("{ Desde: \"F%1\",  Hasta: \"H%1\" }").arg(f);
    return r + rangos.join(QLatin1Char(',')) + QStringLiteral("],  ColumnasAutoFit: true }");
}

// Every value goes as quoted text, numbers included, already formatted by the cell builders. Only
// the value is escaped, since the cell's id and style are made by this code.
QString TExportacionExcelOferta::Datos(const TCeldasExcelOferta& Celdas)
{
    QStringList celdas;
    celdas.reserve(Celdas.size());
    for (const TCeldaExcelOferta& c : Celdas)
        celdas << QStringLiteral("{ Id: \"") + c.Id + QStringLiteral("\",  Valor: \"") + EscaparExcelOferta(c.Valor) +
                      QStringLiteral("\",  Estilo: ") + QString::number(c.Estilo) + QStringLiteral(" }");
    return QStringLiteral("{Celdas:[") + celdas.join(QLatin1Char(',')) + QStringLiteral("]}");
}

// Returns an empty text on success and the reason on failure.
QString TExportacionExcelOferta::Escribir(const QString& Ruta, const TDatosExcelOferta& d)
{
    TbcExcel excel;
    QString error;
    // A failure for which the writer gives no reason gets a general text, because an empty answer
    // would be taken for success.
    if (!excel.CrearDocumento_2(Ruta, Estilos(), Datos(Celdas(d)), Opciones(), error) && error.isEmpty())
        error = QStringLiteral("No se ha podido escribir el libro");
    return error;
}

// Loads the company's data, the quote with its totals and the lines, then the routings through
// LeerRutas. False with Error set when a query fails or the quote does not exist. The structure is
// emptied first, so nothing of an earlier quote remains, but a failure can leave it partly filled.
bool TExportacionExcelOferta::Leer(TSqlConnection& Empresa, TMDAlmacen& Almacen, qint64 NumeroOferta,
                                   TDatosExcelOferta& d, QString& Error)
{
    d = {};
    const TSqlResult empresa = Empresa.Execute(QStringLiteral(
        "SELECT RazonSocial, CIF, Direccion, CodigoPostal, Poblacion, Provincia, Telefono, FAX FROM PARAGENE"));
    const TSqlResult oferta = Empresa.Execute(
        QStringLiteral("SELECT Q.*, dbo.fnTelvan_CalculaTotalesOferta(Q.NumeroOferta, '') AS X_Totales "
                       "FROM OFERTA Q WHERE Q.NumeroOferta = ?"),
        {NumeroOferta});
    // The left join keeps the lines whose code is not in the articles table; their unit is then
    // empty. The X_ names keep the joined columns apart from those of L.*, since the reader takes
    // the first column that matches.
    const TSqlResult lineas = Empresa.Execute(
        QStringLiteral("SELECT L.*, AR.UnidadMedida AS X_UnidadMedida, AR.UnidadAlternativaVenta AS X_UnidadVenta "
                       "FROM LOFERTA L LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                       "WHERE L.NumeroOferta = ? ORDER BY L.Linea"),
        {NumeroOferta});
    for (const TSqlResult* r : {&empresa, &oferta, &lineas})
        if (!r->ok) {
            Error = r->error;
            return false;
        }
    if (oferta.rows.isEmpty()) {
        Error = QStringLiteral("La oferta no existe");
        return false;
    }
    // Without a company row the fields stay empty and the sheet is still made.
    if (!empresa.rows.isEmpty()) {
        const TFilaExcelOferta e{empresa, 0};
        d.EmpresaRazonSocial = e.t("RazonSocial");
        d.EmpresaCIF = e.t("CIF");
        d.EmpresaDireccion = e.t("Direccion");
        d.EmpresaCodigoPostal = e.t("CodigoPostal");
        d.EmpresaPoblacion = e.t("Poblacion");
        d.EmpresaProvincia = e.t("Provincia");
        d.EmpresaTelefono = e.t("Telefono");
        d.EmpresaFAX = e.t("FAX");
    }
    const TFilaExcelOferta q{oferta, 0};
    d.NumeroOferta = NumeroOferta;
    d.FechaOferta = q.v("FechaOferta").toDateTime();
    d.FechaValidez = q.v("FechaValidez").toDateTime();
    d.PersonaContacto = q.t("PersonaContacto");
    d.SuReferencia = q.t("SuReferencia");
    d.Nombre = q.t("Nombre");
    d.RazonSocial = q.t("RazonSocial");
    d.Direccion = q.t("Direccion");
    d.CodigoPostal = q.t("CodigoPostal");
    d.Poblacion = q.t("Poblacion");
    d.Provincia = q.t("Provincia");
    d.Pais = q.t("Pais");
    d.DtoComercial = q.d("DtoComercial");
    d.DtoEspecial = q.d("DtoEspecial");
    d.DtoPPago = q.d("DtoPPago");
    d.ImportePortes = q.d("ImportePortes");
    d.RgoFinanciacion = q.d("RgoFinanciacion");
    // The totals come from the database function as one text, which LeerTotalesOferta splits by
    // position; the taxes are the entry just after the taxable base.
    const TTotalesOferta t = LeerTotalesOferta(q.t("X_Totales"));
    d.BaseImponible = t[kBaseImponibleOferta];
    d.Impuestos = t[kBaseImponibleOferta + 1];
    d.TotalOferta = t[kTotalOferta];

    QStringList documentos;
    for (int i = 0; i < lineas.rows.size(); ++i) {
        const TFilaExcelOferta l{lineas, i};
        TLineaExcelOferta x;
        x.CodigoArticulo = l.t("CodigoArticulo");
        x.Descripcion = l.t("Descripcion");
        x.Cantidad = l.d("Cantidad");
        x.Precio = l.d("Precio");
        x.Importe = l.d("Importe");
        // The fields' own text, as the line grid shows them.
        x.PorcentajeIVA = l.v("PorcentajeIVA").isNull() ? QString() : FieldText::FloatToStr(l.d("PorcentajeIVA"));
        x.Dto1 = l.v("Dto1").isNull() ? QString() : FieldText::FloatToStr(l.d("Dto1"));
        // The sales unit is preferred, and the article's basic unit is used when the sales one is
        // blank.
        x.Unidad = l.t("X_UnidadVenta").trimmed().isEmpty() ? l.t("X_UnidadMedida") : l.t("X_UnidadVenta");
        d.Lineas << x;
        // Kept in step with d.Lineas: LeerRutas finds the document of line i at position i. The
        // key has the form "1250/3".
        documentos << QString::number(NumeroOferta) + QLatin1Char('/') + QString::number(l.v("Linea").toInt());
    }
    // A quote without lines ends here, with no routing to look for.
    if (documentos.isEmpty())
        return true;
    return LeerRutas(Empresa, Almacen, documentos, d, Error);
}

// Collects routing headers, operations and components by document and article, then hands them to
// the lines. Everything is gathered over all the chunks before any line is filled. False with
// Error set at the first failed query.
bool TExportacionExcelOferta::LeerRutas(TSqlConnection& Empresa, TMDAlmacen& Almacen, const QStringList& Documentos,
                                        TDatosExcelOferta& d, QString& Error)
{
    // The routing a line's panel shows: the first header of the line's document and article.
    QHash<QString, QPair<QString, double>> rutas;
    // Both are keyed like the headers, by document, "|" and the article in capitals, for example
    // "1250/3|ABC", so a difference of case between the line's article and the routing's does not
    // separate them.
    QHash<QString, QList<TOperacionExcelOferta>> operaciones;
    QHash<QString, QList<TComponenteExcelOferta>> componentes;
    // The documents go in chunks so that one statement does not carry the whole list as
    // parameters. The three queries of a round use the same chunk, so the headers of its documents
    // are known when its operations and components are matched.
    for (const QVariantList& trozo : TrozosLista(Documentos)) {
        const QString lista = MarcadoresLista(int(trozo.size()));
        const TSqlResult cab = Empresa.Execute(
            QStringLiteral("SELECT NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote FROM RUTAAUX "
                           "WHERE NumeroDocumento IN (%1) ORDER BY NumeroDocumento, CodigoArticulo, CodigoRuta")
                .arg(lista),
            trozo);
        const TSqlResult ope = Empresa.Execute(
            QStringLiteral("SELECT * FROM OPERAUX WHERE NumeroDocumento IN (%1) "
                           "ORDER BY NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion")
                .arg(lista),
            trozo);
        const TSqlResult com = Empresa.Execute(
            QStringLiteral("SELECT CO.*, AR.UnidadMedida AS X_UnidadMedida FROM COMPOAUX CO "
                           "LEFT JOIN ARTICULO AR ON AR.Codigo = CO.CodigoComponente WHERE CO.NumeroDocumento IN (%1) "
                           "ORDER BY CO.NumeroDocumento, CO.CodigoArticulo, CO.CodigoRuta, CO.NumeroSecuencia")
                .arg(lista),
            trozo);
        for (const TSqlResult* r : {&cab, &ope, &com})
            if (!r->ok) {
                Error = r->error;
                return false;
            }
        for (int i = 0; i < cab.rows.size(); ++i) {
            const TFilaExcelOferta f{cab, i};
            const QString clave = f.t("NumeroDocumento") + QLatin1Char('|') + f.t("CodigoArticulo").toUpper();
            // Rows come ordered by route code, so the first header seen for a key is the one with
            // the lowest code, and later ones are ignored.
            if (!rutas.contains(clave))
                rutas.insert(clave, {f.t("CodigoRuta"), f.d("CantidadLote")});
        }
        // Gives the row's key when it belongs to the route chosen above, and an empty text when it
        // belongs to another route or has no header. With routes 1 and 2 for the same article, the
        // rows of route 2 are left out, so two routings are not mixed in one line.
        const auto ruta = [&](const TFilaExcelOferta& f) {
            const QString clave = f.t("NumeroDocumento") + QLatin1Char('|') + f.t("CodigoArticulo").toUpper();
            const auto it = rutas.constFind(clave);
            return it != rutas.constEnd() && it->first == f.t("CodigoRuta") ? clave : QString();
        };
        for (int i = 0; i < ope.rows.size(); ++i) {
            const TFilaExcelOferta f{ope, i};
            const QString clave = ruta(f);
            if (clave.isEmpty())
                continue;
            // The amount is worked out by the margins code from these columns and the lot size of
            // the chosen header, and is not read from the row. A column it comes to need must be
            // added to this list.
            QVariantMap m;
            for (const char* n : {"TiempoPreparacionPrev", "TiempoEjecucionPrev", "Precio", "UnidadTiempo",
                                  "TipoOperacion", "PorcentajeMargen"})
                m.insert(QLatin1String(n), f.v(n));
            operaciones[clave] << TOperacionExcelOferta{
                f.t("Descripcion"), f.d("TiempoPreparacionPrev"), f.d("TiempoEjecucionPrev"), f.d("Precio"),
                TMargenesOferta::ImporteOperacionAuxiliar(m, rutas.value(clave).second)};
        }
        for (int i = 0; i < com.rows.size(); ++i) {
            const TFilaExcelOferta f{com, i};
            const QString clave = ruta(f);
            // Component amounts are taken as stored, unlike those of the operations.
            if (!clave.isEmpty())
                componentes[clave] << TComponenteExcelOferta{f.t("CodigoComponente"), f.t("Descripcion"),
                                                             f.t("X_UnidadMedida"), f.d("Cantidad"), f.d("Precio"),
                                                             f.d("Importe")};
        }
    }
    // Asked once for all the documents, after the chunks, and answered by document key.
    const QHash<QString, TMDAlmacen::TCosteUnitario> costes = Almacen.PreciosCostoUnitarios(Documentos);
    for (int i = 0; i < d.Lineas.size(); ++i) {
        TLineaExcelOferta& l = d.Lineas[i];
        const QString clave = Documentos[i] + QLatin1Char('|') + l.CodigoArticulo.toUpper();
        // A line without a header for its own article keeps zeros and empty lists, so the sheet
        // shows it as a single row.
        if (!rutas.contains(clave))
            continue;
        const TMDAlmacen::TCosteUnitario c = costes.value(Documentos[i]);
        l.CantidadLote = rutas.value(clave).second;
        // Internal and external operations are shown as one sum, as their rows are listed
        // together.
        l.PrecioOperaciones = c.OperacionesInt + c.OperacionesExt;
        l.PrecioComponentes = c.Materiales;
        l.Operaciones = operaciones.value(clave);
        l.Componentes = componentes.value(clave);
    }
    return true;
}
