/*
 * Writes workbooks with TbcExcel and reads them back with openpyxl, run in Python, so that the
 * checks rest on another library's view of the file. Three ways of writing are covered: streamed
 * row by row, with cells in free order, and in one call from style, cell and option texts.
 * Streaming needs its calls in order: create, open and close the columns, open the sheet data,
 * open and close each row, close the data and then the document. The helpers turn openpyxl's
 * answer into JSON, where a cell is an array looked up by its coordinate.
 */
#include "platform/helperlib/TbcExcel.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace
{

// The workbook as openpyxl reads it: {"A1": [value, type, number format, bold], ...} plus the
// merged ranges and column widths.
QJsonObject LeerConOpenpyxl(const QString& archivo)
{
    // Each cell gives six places: 0 value, 1 type, 2 number format, 3 bold, 4 horizontal
    // alignment, 5 left border style. Dates and times become ISO text because json can't write
    // them, but the type name is taken from the original value. Cells without a value are left
    // out, so a test can tell that a cell is empty by its absence.
    static const char* programa = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
celdas = {}
for fila in ws.iter_rows():
    for c in fila:
        if c.value is None:
            continue
        v = c.value
        if isinstance(v, (datetime.datetime, datetime.time)):
            v = v.isoformat()
        celdas[c.coordinate] = [v, type(c.value).__name__, c.number_format, bool(c.font.b),
                                c.alignment.horizontal, c.border.left.style]
anchos = {k: d.width for k, d in ws.column_dimensions.items()}
print(json.dumps({"celdas": celdas, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "anchos": anchos}))
)";
    const auto r = EjecutarHerramienta("/usr/bin/python3", {"-c", programa, archivo});
    EXPECT_EQ(r.Codigo, 0);
    // If the script fails, its output is no JSON object and the result is empty, so later checks
    // fail on their values instead of crashing.
    return QJsonDocument::fromJson(r.Salida).object();
}

// An unknown cell gives an empty array, and at() beyond its end gives an undefined value, which
// reads as "", 0 or false.
QJsonArray Celda(const QJsonObject& libro, const char* nombre)
{
    return libro.value("celdas").toObject().value(nombre).toArray();
}

} // namespace

// Goes through the whole streamed sequence with a thousand data rows and a cell of each kind.
TEST(Excel, StreamedExportHasTypedCellsInOrder)
{
    TTempFolder t;
    const QString archivo = t.File("export.xlsx");
    TbcExcel x;
    // Filled beforehand to show that success clears it.
    QString msg = "x";
    ASSERT_TRUE(x.CrearDocumentoMasivo(archivo, msg));
    EXPECT_TRUE(msg.isEmpty());
    // The columns come before the sheet data because a worksheet's XML holds its widths ahead of
    // its rows.
    EXPECT_TRUE(x.IniciarDatosColumnas());
    EXPECT_TRUE(x.AsignarAnchoColumnaMasivo(1, 20));
    EXPECT_TRUE(x.AsignarAnchoColumnaMasivo(2, 8));
    EXPECT_TRUE(x.CerrarDatosColumnas());
    EXPECT_TRUE(x.IniciarDatosHoja());
    EXPECT_TRUE(x.IniciarFilaMasivo(1));
    EXPECT_TRUE(x.AsignarValorCeldaStringMasivo(1, 1, "Código"));
    EXPECT_TRUE(x.AsignarValorCeldaStringMasivo(1, 2, "Importe"));
    EXPECT_TRUE(x.CerrarFilaMasivo());
    // Rows 2 to 1001, below the heading in row 1. All values arrive as text, and the method called
    // decides the type of the cell: "1234.5" becomes a number, "31/12/2026" a date. Text that is
    // no integer is kept as text, as F2 shows below.
    for (int fila = 2; fila <= 1001; ++fila) {
        ASSERT_TRUE(x.IniciarFilaMasivo(fila));
        x.AsignarValorCeldaStringMasivo(fila, 1, QStringLiteral("ART%1").arg(fila));
        x.AsignarValorCeldaDecimalMasivo(fila, 2, "1234.5");
        x.AsignarValorCeldaIntegerMasivo(fila, 3, "42");
        x.AsignarValorCeldaFechaMasivo(fila, 4, "31/12/2026");
        x.AsignarValorCeldaHoraMasivo(fila, 5, "08:05:09");
        x.AsignarValorCeldaIntegerMasivo(fila, 6, "no es número");
        x.AsignarValorCeldaFechaMasivo(fila, 7, ""); // the empty date: no cell
        x.CerrarFilaMasivo();
    }
    // A row may not go back in a streamed sheet.
    EXPECT_FALSE(x.IniciarFilaMasivo(5));
    // The refused row must not spoil the document: it still closes and its contents are checked
    // below.
    EXPECT_TRUE(x.CerrarDatosHoja());
    ASSERT_TRUE(x.CerrarDocumentoMasivo(msg)) << msg.toStdString();

    const QJsonObject libro = LeerConOpenpyxl(archivo);
    EXPECT_EQ(Celda(libro, "A1").at(0).toString(), "Código");
    EXPECT_EQ(Celda(libro, "A1001").at(0).toString(), "ART1001");
    EXPECT_DOUBLE_EQ(Celda(libro, "B2").at(0).toDouble(), 1234.5);
    EXPECT_EQ(Celda(libro, "C2").at(1).toString(), "int");
    // A date without a time is midnight for openpyxl, hence the zeros.
    EXPECT_EQ(Celda(libro, "D2").at(0).toString(), "2026-12-31T00:00:00");
    EXPECT_EQ(Celda(libro, "D2").at(2).toString(), "dd/mm/yyyy");
    EXPECT_EQ(Celda(libro, "E2").at(0).toString(), "08:05:09");
    EXPECT_EQ(Celda(libro, "F2").at(0).toString(), "no es número");
    EXPECT_TRUE(Celda(libro, "G2").isEmpty());
    // The width asked for was 20, but the stored width may include padding, so anything from 19.9
    // to 21.5 is accepted.
    EXPECT_NEAR(libro.value("anchos").toObject().value("A").toDouble(), 20.7, 0.8);
}

// Without streaming, row 3 can be written before rows 1 and 2. The arguments are row and then
// column, so (3, 2) is B3.
TEST(Excel, PlainDocumentTakesCellsInAnyOrder)
{
    TTempFolder t;
    TbcExcel x;
    QString msg;
    ASSERT_TRUE(x.CrearDocumento(t.File("libre.xlsx"), msg));
    EXPECT_TRUE(x.AsignarValorCeldaDecimal(3, 2, "-0.75"));
    EXPECT_TRUE(x.AsignarValorCeldaCabecera(1, 1, "Cliente"));
    EXPECT_TRUE(x.AsignarValorCeldaFecha(2, 1, "01/02/2025 13:14:15"));
    // Rows count from 1. This call and the streamed call after it are refused, and the document
    // must still close and keep its other cells.
    EXPECT_FALSE(x.AsignarValorCeldaString(0, 1, "fila cero"));
    EXPECT_FALSE(x.AsignarValorCeldaStringMasivo(1, 1, "no es un libro por filas"));
    ASSERT_TRUE(x.CerrarDocumento(msg)) << msg.toStdString();
    const QJsonObject libro = LeerConOpenpyxl(t.File("libre.xlsx"));
    EXPECT_TRUE(Celda(libro, "A1").at(3).toBool());
    // A date may carry a time, and both are kept in the one cell.
    EXPECT_EQ(Celda(libro, "A2").at(0).toString(), "2025-02-01T13:14:15");
    EXPECT_DOUBLE_EQ(Celda(libro, "B3").at(0).toDouble(), -0.75);
}

// Each failure returns false. Where there is a message, it names the path or gives the reason.
TEST(Excel, FailuresGiveFalseWithReason)
{
    TTempFolder t;
    TbcExcel x;
    QString msg;
    EXPECT_FALSE(x.CrearDocumentoMasivo(t.File("no/existe/a.xlsx"), msg));
    EXPECT_TRUE(msg.contains("no/existe/a.xlsx"));
    // The creation above failed, so there is no open document to close or to start a row in.
    EXPECT_FALSE(x.CerrarDocumento(msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_FALSE(x.IniciarFilaMasivo(1));
    // The list of fonts is never closed, so the texts are refused and, as checked below, no file
    // is left behind.
    EXPECT_FALSE(x.CrearDocumento_2(t.File("b.xlsx"), "{Fuentes: [", "{}", "{}", msg));
    EXPECT_TRUE(msg.startsWith("Los datos del documento no son válidos"));
    EXPECT_FALSE(QFile::exists(t.File("b.xlsx")));
}

// The texts look like JSON with unquoted names. Estilo is a position, from 0, in FormatosCelda,
// whose Ids are positions in the lists of fonts, fills and borders: A1 has style 1, so font 1
// (bold), border 1 (thin) and centred text.
TEST(Excel, FormattedSheetFromStyleCellAndOptionTexts)
{
    const QString estilos =
        "{ Fuentes: [ { Nombre: \"Calibri\",    Tamanio: 11  }, { Nombre: \"Calibri\", Tamanio: "
        "11, Negrita: true }, { Nombre: \"Calibri\", Tamanio: 11, Color: \"FF008000\", Negrita: "
        "true } ],  Rellenos: [ { Patron: \"Ninguno\" } ],  Bordes: [ { Izquierda: 0, Arriba: 0, "
        "Derecha: 0, Abajo: 0 }, { Izquierda: 1, Arriba: 1, Derecha: 1, Abajo: 1 } ],  "
        "FormatosCelda: [ { IdFormatoNumerico: 0, IdFuente: 0, IdRelleno: 0, IdBorde: 0 }, "
        "{ IdFormatoNumerico: 0, IdFuente: 1, IdRelleno: 0, IdBorde: 1, Alineado: \"Centro\" }, "
        "{ IdFormatoNumerico: 0, IdFuente: 2, IdRelleno: 0, IdBorde: 0, Alineado: \"Derecha\" } "
        "] }";
    // "1.234,50" looks like a number but is expected back as the same text, aligned by its style.
    // The quotes inside A1's value are escaped in the text and must appear bare in the cell.
    const QString datos = "{Celdas:[{ Id: \"A1\",  Valor: \"TALLERES \\\"EL PUERTO\\\" S.L.\",  "
                          "Estilo: 1 },{ Id: \"B3\",  Valor: \"1.234,50\",  Estilo: 2 },"
                          "{ Id: \"C4\",  Valor: \"\",  Estilo: 0 }]}";
    const QString opciones =
        "{ CeldasAgrupadas: [ { Desde: \"A1\", Hasta: \"H1\" } ], ColumnasAutoFit: true }";
    TTempFolder t;
    QString msg = "x";
    ASSERT_TRUE(TbcExcel().CrearDocumento_2(t.File("oferta.xlsx"), estilos, datos, opciones, msg))
        << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    const QJsonObject libro = LeerConOpenpyxl(t.File("oferta.xlsx"));
    EXPECT_EQ(Celda(libro, "A1").at(0).toString(), "TALLERES \"EL PUERTO\" S.L.");
    EXPECT_TRUE(Celda(libro, "A1").at(3).toBool());
    EXPECT_EQ(Celda(libro, "A1").at(4).toString(), "center");
    EXPECT_EQ(Celda(libro, "A1").at(5).toString(), "thin");
    EXPECT_EQ(Celda(libro, "B3").at(0).toString(), "1.234,50");
    EXPECT_EQ(Celda(libro, "B3").at(4).toString(), "right");
    EXPECT_EQ(libro.value("merged").toArray().at(0).toString(), "A1:H1");
    // Only a lower bound is checked, since the fitted width depends on how the text is measured.
    EXPECT_GT(libro.value("anchos").toObject().value("B").toDouble(), 8.0);
}

// After C++ has read the literal, A1's value ends in two backslashes and a quote. If the pair were
// not taken together, the second backslash would escape the closing quote and the value would run
// on.
TEST(Excel, EscapedBackslashesInTexts)
{
    // "\\" is one backslash, so that a text can end in one; a lone backslash stays itself.
    const QString datos = "{Celdas:[{ Id: \"A1\",  Valor: \"C:\\\\ruta\\\\\",  Estilo: 0 },"
                          "{ Id: \"A2\",  Valor: \"a\\b \\\"c\\\"\",  Estilo: 0 }]}";
    TTempFolder t;
    QString msg;
    // The styles hold one format and no fonts, fills or borders, so those lists may be left out.
    ASSERT_TRUE(TbcExcel().CrearDocumento_2(t.File("b.xlsx"), "{ FormatosCelda: [{ IdFormatoNumerico: 0 }] }", datos,
                                            "{}", msg))
        << msg.toStdString();
    const QJsonObject libro = LeerConOpenpyxl(t.File("b.xlsx"));
    EXPECT_EQ(Celda(libro, "A1").at(0).toString(), "C:\\ruta\\");
    EXPECT_EQ(Celda(libro, "A2").at(0).toString(), "a\\b \"c\"");
}
