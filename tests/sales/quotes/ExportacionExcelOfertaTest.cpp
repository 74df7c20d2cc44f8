// The quote's Excel sheet: the rows of a quote without lines and of a line with its routing's
// blocks, the time per unit, the escaped notation, and the workbook written through the helper
// library and read back with openpyxl (values, merged ranges, fonts, borders) on both engines.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/ExportacionExcelOferta.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// The row is what follows the first character of the Id, which holds while columns have one letter
// (A to H here). Rows come in order of first appearance, so comparing the list also checks the
// order in which the cells are emitted.
QStringList FilasUsadas(const TCeldasExcelOferta& Celdas)
{
    QStringList r;
    for (const TCeldaExcelOferta& c : Celdas) {
        const QString fila = c.Id.mid(1);
        if (!r.contains(fila))
            r << fila;
    }
    return r;
}

// An absent cell gives "<ninguna>", which tells it apart from a cell that exists with empty text.
// Estilo is written only when the cell is found, so after a miss it keeps the caller's earlier
// value.
QString ValorCelda(const TCeldasExcelOferta& Celdas, const QString& Id, int* Estilo = nullptr)
{
    for (const TCeldaExcelOferta& c : Celdas)
        if (c.Id == Id) {
            if (Estilo)
                *Estilo = c.Estilo;
            return c.Valor;
        }
    return QStringLiteral("<ninguna>");
}

// The quantity (5) stays below the lot (10) on purpose: the time per unit of these operations is
// then the execution time, 0.25, with no part of the set-up time of 2.
TLineaExcelOferta LineaConOperaciones(const char* Codigo, int Operaciones)
{
    TLineaExcelOferta l;
    l.CodigoArticulo = QString::fromLatin1(Codigo);
    l.Cantidad = 5;
    l.CantidadLote = 10;
    for (int i = 0; i < Operaciones; ++i)
        l.Operaciones << TOperacionExcelOferta{QStringLiteral("Op %1").arg(i), 2, 0.25, 30, 7.5};
    return l;
}

// The workbook as openpyxl reads it.
QJsonObject LeerLibroOferta(const QString& Archivo)
{
    // Each cell becomes an array that the test reads by position: 0 value, 1 font colour, 2 bold,
    // 3 left border, 4 bottom border, 5 horizontal alignment. An empty cell is kept only if it has
    // a left border. A colour that openpyxl does not give as a string, such as a theme colour, is
    // sent as null.
    static const char* programa = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
celdas = {}
for fila in ws.iter_rows():
    for c in fila:
        if c.value is None and not c.border.left.style:
            continue
        rgb = c.font.color.rgb if c.font.color is not None else None
        celdas[c.coordinate] = [c.value, rgb if isinstance(rgb, str) else None, bool(c.font.b),
                                c.border.left.style, c.border.bottom.style, c.alignment.horizontal]
print(json.dumps({"celdas": celdas, "merged": sorted(str(r) for r in ws.merged_cells.ranges)}))
)";
    // A failed run does not stop here: its output does not parse, the object comes back empty and
    // the caller's comparisons fail as well.
    const auto r = EjecutarHerramienta("/usr/bin/python3", {"-c", programa, Archivo});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.constData();
    return QJsonDocument::fromJson(r.Salida).object();
}
} // namespace

TEST(ExcelOferta, OfertaSinLineas)
{
    TDatosExcelOferta d;
    d.NumeroOferta = 120;
    const TCeldasExcelOferta c = TExportacionExcelOferta::Celdas(d);
    // Row 14, where the first line would go, stays unused: the closing row is 15 and the totals
    // keep their distance from it, at 17 to 19.
    EXPECT_EQ(FilasUsadas(c), QStringList({"1", "2", "3", "4", "5", "7", "8", "9", "10", "11", "13", "15", "17", "18",
                                           "19"}));
    int estilo = -1;
    EXPECT_EQ(ValorCelda(c, "H15", &estilo), "");
    EXPECT_EQ(estilo, 8);
    EXPECT_EQ(ValorCelda(c, "H19", &estilo), "0,00");
    EXPECT_EQ(estilo, 18);
    EXPECT_EQ(c.last().Id, "H19");
}

TEST(ExcelOferta, BloquesDeLaRutaDeCadaLinea)
{
    TDatosExcelOferta d;
    // A block takes a title, one row for each entry and a total, so two operations fill four rows.
    // An empty list produces no block at all, which is why B's materials follow its own row
    // directly.
    d.Lineas << LineaConOperaciones("A", 2) << LineaConOperaciones("B", 0);
    TComponenteExcelOferta m{"C", "Tornillo", "UD", 2, 1.5, 3};
    d.Lineas[1].Componentes << m;
    const TCeldasExcelOferta c = TExportacionExcelOferta::Celdas(d);
    // Line A at 14, its operations block 15..18; line B at 19, its materials 20..22; closing
    // row 23, totals 25..27.
    EXPECT_EQ(ValorCelda(c, "A14"), "A");
    EXPECT_EQ(ValorCelda(c, "B15"), "OPERACIONES");
    EXPECT_EQ(ValorCelda(c, "B17"), "Op 1");
    EXPECT_EQ(ValorCelda(c, "B18"), "Operaciones:");
    EXPECT_EQ(ValorCelda(c, "A19"), "B");
    int estilo = -1;
    EXPECT_EQ(ValorCelda(c, "B20", &estilo), "MATERIALES");
    EXPECT_EQ(estilo, 21);
    EXPECT_EQ(ValorCelda(c, "C21"), "2,00");
    EXPECT_EQ(ValorCelda(c, "D21"), "UD");
    // The component carries an amount of 3, yet the total is 0,00: the row does not add up the
    // components listed above it. The reader fills the line's PrecioComponentes separately, and
    // here it is left unset.
    EXPECT_EQ(ValorCelda(c, "H22", &estilo), "0,00");
    EXPECT_EQ(estilo, 21);
    EXPECT_EQ(ValorCelda(c, "A23", &estilo), "");
    EXPECT_EQ(estilo, 8);
    EXPECT_EQ(ValorCelda(c, "G25"), "Base Imponible");
    EXPECT_EQ(ValorCelda(c, "G27"), "TOTAL");
    // Below one lot there is no set-up share: the time per unit is the execution time.
    EXPECT_EQ(ValorCelda(c, "C16"), "0,25");
    // The row counter is passed by reference and means the last row in use. The line's cells go on
    // the current row and leave it at 14; the operations block starts one row below and leaves it
    // on its own total, 18.
    int fila = 14;
    TExportacionExcelOferta::CeldasLineaOferta(d.Lineas[0], fila);
    EXPECT_EQ(fila, 14);
    TExportacionExcelOferta::CeldasOperacionesLinea(d.Lineas[0], fila);
    EXPECT_EQ(fila, 18);
}

TEST(ExcelOferta, TiempoPorUnidad)
{
    // One set-up is counted for each whole lot and spread over the quantity: 25 in lots of 10
    // gives two, 2 * 2 / 25 + 0.25 = 0.41. Without a lot size there is a single set-up, 2 / 4 +
    // 0.25 = 0.75. With quantity 0 nothing is divided and the set-up counts in full, 2.25.
    const struct
    {
        double cantidad, lote, preparacion, ejecucion, esperado;
    } casos[] = {{5, 10, 2, 0.25, 0.25}, {20, 10, 2, 0.25, 0.45}, {25, 10, 2, 0.25, 0.41}, {0, 10, 2, 0.25, 2.25},
                 {4, 0, 2, 0.25, 0.75}};
    for (const auto& k : casos)
        EXPECT_NEAR(TExportacionExcelOferta::TiempoPorUnidad(k.cantidad, k.lote, k.preparacion, k.ejecucion),
                    k.esperado, 1e-9)
            << k.cantidad << " " << k.lote;
}

TEST(ExcelOferta, TextosEscapados)
{
    // Backslashes have to be doubled before quotes are escaped, or the backslashes added for the
    // quotes would be doubled too. The keys carry no quotes, so this text is not strict JSON, and
    // the comparison is exact down to the double spaces.
    const QString datos = TExportacionExcelOferta::Datos(
        {{"A1", "Hierros \"El Norte\"", 20}, {"B14", "Tubo 3/4\\ \"", 13}, {"C14", "", 11}});
    EXPECT_EQ(datos, "{Celdas:[{ Id: \"A1\",  Valor: \"Hierros \\\"El Norte\\\"\",  Estilo: 20 },"
                     "{ Id: \"B14\",  Valor: \"Tubo 3/4\\\\ \\\"\",  Estilo: 13 },"
                     "{ Id: \"C14\",  Valor: \"\",  Estilo: 11 }]}");
}

// Stores one quote with a single line, whose routing has one operation and one material, so that
// every row of the resulting sheet can be worked out by hand.
class ExcelOfertaLibroTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        TV_REQUIERE(EjecutarHerramienta("/usr/bin/python3", {"-c", "import openpyxl"}).Codigo == 0,
                    "python3-openpyxl is not installed");
        OfertasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it must be
        // checked before using the session.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("RUTA");
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Talleres \"Oeste\"', CIF = 'B999', Direccion = 'Polígono 4', "
                 "CodigoPostal = '01010', Poblacion = 'Gasteiz', Provincia = 'Araba', Telefono = '945', FAX = '946' "
                 "WHERE IdRegistro = 1");
        // A has an alternative sales unit and C does not: the line must show CAJ instead of UD,
        // while the component falls back to its own KG.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida, UnidadAlternativaVenta) "
                 "VALUES ('A', 'Art A', 'UD', 'CAJ'), ('C', 'Tornillo', 'KG', '')");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaValidez, CodigoCliente, CodigoMoneda, Cambio, "
                 "EstadoGlobal, Nombre, RazonSocial, Provincia, Pais, DtoComercial) VALUES (120, '2026-03-10 00:00:00', "
                 "'2026-04-10 00:00:00', 1, 1, 1, 'Ofertada', 'Cliente \"Uno\"', 'Uno SA', 'Araba', '', 5)");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, PorcentajeIVA, Dto1, Estado) "
                 "VALUES (120, 1, 1, 'A', 'Tubo 3/4\" \\ acero', 5, 10, 50, 21, 0, 'Ofertada')");
        // The routing tables are tied to the quote line by "number/line", here 120/1, together
        // with the article and an empty route. All three inserts must agree on them.
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote) "
                 "VALUES ('120/1', 'A', '', 10)");
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Descripcion, "
                 "TipoOperacion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio, PorcentajeMargen) "
                 "VALUES ('120/1', 'A', '', 10, 'Cortar', 'Interna', 2, 0.5, 'Horas', 10, 0)");
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                 "CodigoComponente, Descripcion, Cantidad, Precio, Importe, Tipo) "
                 "VALUES ('120/1', 'A', '', 10, 'C', 'Tornillo', 2, 1.5, 3, 'Material')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        // The warehouse module was built on the session's database, so it goes before the base
        // class tears down.
        almacen.reset();
        OfertasTest::TearDown();
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ExcelOfertaLibroTest, LibroLeidoConOpenpyxl)
{
    TDatosExcelOferta d;
    QString error;
    ASSERT_TRUE(TExportacionExcelOferta::Leer(Empresa(), *almacen, 120, d, error)) << qPrintable(error);
    // Fatal, because the checks below index the first line.
    ASSERT_EQ(d.Lineas.size(), 1);
    EXPECT_EQ(d.Lineas[0].Unidad, "CAJ");
    EXPECT_EQ(d.Lineas[0].Operaciones.size(), 1);
    EXPECT_DOUBLE_EQ(d.Lineas[0].PrecioComponentes, 3);
    EXPECT_NEAR(d.TotalOferta, 57.48, 0.006); // 50 less 5 %, plus 21 % tax
    TTempFolder carpeta;
    const QString ruta = carpeta.File("Oferta120.xlsx");
    // Escribir returns the error text, so an empty result means the workbook was written.
    ASSERT_EQ(TExportacionExcelOferta::Escribir(ruta, d), "");
    const QJsonObject libro = LeerLibroOferta(ruta);
    const QJsonObject celdas = libro.value("celdas").toObject();
    // toString gives an empty string for a JSON number or a missing cell. The checks on "21" or
    // "5,00" therefore also prove that the figures are stored as text.
    const auto valor = [&](const char* id) { return celdas.value(id).toArray().at(0).toString(); };
    EXPECT_EQ(valor("A1"), "Talleres \"Oeste\"");
    EXPECT_EQ(valor("A4"), "01010 Gasteiz (Araba)");
    EXPECT_EQ(valor("F7"), "Cliente \"Uno\"");
    EXPECT_EQ(valor("B8"), "10/03/2026");
    EXPECT_EQ(valor("F11"), "Araba");
    EXPECT_EQ(valor("B14"), "Tubo 3/4\" \\ acero");
    EXPECT_EQ(valor("D14"), "CAJ");
    EXPECT_EQ(valor("F14"), "21");
    EXPECT_EQ(valor("C16"), "0,50"); // below one lot: the execution time
    EXPECT_EQ(valor("B17"), "Operaciones:");
    EXPECT_EQ(valor("D19"), "KG");
    // The line is at 14, its operations at 15 to 17 and its materials at 18 to 20, which puts the
    // closing row at 21 and the totals at 23 to 25.
    EXPECT_EQ(valor("G25"), "TOTAL");
    EXPECT_EQ(valor("A23"), "Dto. Comercial");
    EXPECT_EQ(valor("A24"), "5,00");
    QStringList esperados;
    for (int f = 1; f <= 5; ++f)
        esperados << QString("A%1:H%1").arg(f);
    for (int f = 7; f <= 11; ++f)
        esperados << QString("F%1:H%1").arg(f);
    QStringList merged;
    for (const QJsonValue& v : libro.value("merged").toArray())
        merged << v.toString();
    // Both lists are sorted as text, where F10:H10 comes before F7:H7, so the order in which the
    // ranges were merged does not matter.
    esperados.sort();
    merged.sort();
    EXPECT_EQ(merged, esperados);
    // Green and navy bold titles of the blocks, borders of the header and closing rows.
    EXPECT_EQ(celdas.value("B15").toArray().at(1).toString(), "FF008000");
    EXPECT_TRUE(celdas.value("B15").toArray().at(2).toBool());
    EXPECT_EQ(celdas.value("B18").toArray().at(1).toString(), "FF000080");
    EXPECT_EQ(celdas.value("A13").toArray().at(3).toString(), "thin");
    EXPECT_EQ(celdas.value("A13").toArray().at(5).toString(), "center");
    EXPECT_EQ(celdas.value("C21").toArray().at(4).toString(), "thin");
}

// Only the workbook test runs once per engine; the ExcelOferta tests above work on data in memory
// and need no database.
INSTANTIATE_FOR_ENGINES(ExcelOfertaLibroTest);
