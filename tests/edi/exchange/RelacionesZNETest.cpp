// The customers and suppliers with their platform state and documents of a period, over both
// engines: the counts per partner within the range (worked out by hand from the rows below),
// the state ranks, the statements of a run, and the query window driven offscreen (its order,
// title clicks, boxes, totals, checks, default dates and listing).
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "core/dialogs/DatosConsulta.h"
#include "edi/exchange/RelacionesZNE.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "edi/exchange/windows/TfODETCZNE.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QApplication>

namespace
{
// One document to insert: its table, its partner and its day. The table also decides whether
// Codigo is a customer or a supplier.
struct TDocumentoPrueba {
    const char* Tabla;
    int Codigo; // of the customer or supplier
    const char* Fecha;
};

// Within 2024 unless said: customer 1 has 2 orders and a delivery note, customer 2 an order
// and 2 invoices, customer 3 a delivery note, supplier 10 an order, 2 receipts and an invoice.
const TDocumentoPrueba kDocumentos[] = {
    {"PEDIDO", 1, "2024-01-01"},   {"PEDIDO", 1, "2024-12-31"},  {"PEDIDO", 1, "2023-12-31"}, // outside
    {"PEDIDO", 1, "2025-01-01"}, // outside
    {"PEDIDO", 2, "2024-06-15"},   {"ALBARAN", 1, "2024-02-02"}, {"ALBARAN", 3, "2024-03-03"},
    {"FACTURA", 2, "2024-04-04"},  {"FACTURA", 2, "2024-05-05"}, {"FACTURA", 3, "2025-01-01"}, // outside
    {"PEDIDOC", 10, "2024-07-07"}, {"ENTRADA", 10, "2024-08-08"}, {"ENTRADA", 10, "2024-09-09"},
    {"FACTURAC", 10, "2024-10-10"}, {"FACTURAC", 11, "2023-12-31"}, // outside
};
} // namespace

// Fixture that adds partners, documents and the query window to the database of OdetteTest. A test
// calls Socios for the rows and Crear for the window, and neither happens by itself.
class RelacionesZNE : public OdetteTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the tables and the module used below come from it.
        OdetteTest::SetUp();
        // A skip or a fatal failure in the base only returns from its own SetUp, so this one has
        // to stop by itself before using what was not made.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tables Socios fills, apart from CLIENTE, which is left to the base.
        for (const char* t : {"PROVEEDR", "PEDIDO", "ALBARAN", "FACTURA", "PEDIDOC", "ENTRADA", "FACTURAC"})
            Tabla(QString::fromLatin1(t));
        // The program's module, which the listing button asks.
        ModuloDatos = modulo.get();
    }
    void TearDown() override
    {
        // The window goes first, while the database it was given still exists.
        w.reset();
        // A skipped engine never made the module.
        if (modulo)
            modulo->ListadoProgramable = nullptr;
        // The global is a plain pointer to the module of the fixture, so it is cleared before the
        // base takes that module down.
        ModuloDatos = nullptr;
        OdetteTest::TearDown();
    }

    // The states cover every rank: V and v, A, and an empty, a NULL and an unknown one. Customer
    // codes (1 to 4) and supplier codes (10 to 12) do not overlap, so a code alone finds a row.
    void Socios()
    {
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, EstadoZNE, FechaEstadoZNE) VALUES "
                 "(1, 'Alfa', 'B1', 'V', ?), (2, 'Beta', 'B2', 'A', NULL), (3, 'Gamma', 'B3', '', NULL), "
                 "(4, 'Delta', 'B4', 'V', NULL)",
                 {QDateTime(QDate(2024, 11, 2), QTime(0, 0))});
        // Supplier 12 has the same name as customer 1, which gives the order by name a tie to
        // settle.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CIF, EstadoZNE) VALUES "
                 "(10, 'Prov Uno', 'A10', 'v'), (11, 'Prov Dos', 'A11', NULL), (12, 'Alfa', 'A12', 'X')");
        // One counter runs through all the tables, so no document number repeats; the first
        // supplier invoice, fourteenth in the list, becomes F14.
        int numero = 0;
        for (const TDocumentoPrueba& d : kDocumentos) {
            const QString tabla = QString::fromLatin1(d.Tabla);
            const QDateTime fecha(QDate::fromString(QLatin1String(d.Fecha), Qt::ISODate), QTime(0, 0));
            ++numero;
            // Each table has its own names for the number and the partner, hence one statement for
            // each. The final else takes whatever is left as FACTURAC, so a new table in
            // kDocumentos needs its own branch.
            if (tabla == "PEDIDO")
                Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Fecha) VALUES (?, ?, ?)", {numero, d.Codigo, fecha});
            else if (tabla == "ALBARAN")
                Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha) VALUES (?, ?, ?)", {numero, d.Codigo, fecha});
            else if (tabla == "FACTURA")
                Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha) VALUES (?, ?, ?)", {numero, d.Codigo, fecha});
            else if (tabla == "PEDIDOC")
                Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Fecha) VALUES (?, ?, ?)", {numero, d.Codigo, fecha});
            else if (tabla == "ENTRADA")
                Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES (?, ?, ?)", {numero, d.Codigo, fecha});
            else
                Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha) VALUES (?, ?, ?)",
                         {d.Codigo, QString("F%1").arg(numero), fecha});
        }
    }

    // Makes the window and shows it without running the query; a test does that with a click.
    void Crear()
    {
        w = std::make_unique<TfODETCZNE>(nullptr, sesion->Database);
        // The dates are set by hand because the window's defaults follow the current day and would
        // leave the 2024 rows out as time passes.
        w->EditDesdeFecha->SetText("01/01/2024");
        w->EditHastaFecha->SetText("31/12/2024");
        w->show();
        QApplication::processEvents();
    }

    // The shown rows as "C1" / "P10", top to bottom.
    QStringList Filas()
    {
        // The rows are read from the data set in its current order and filter. Reading moves its
        // cursor, so it is put back on the first row at the end.
        QStringList v;
        TDatosConsulta* d = w->ClientDataSet1;
        for (d->First(); !d->Eof(); d->Next())
            v << d->FieldByName("Relacion")->AsString().left(1) + d->FieldByName("Codigo")->AsString();
        d->First();
        return v;
    }

    // A row of totals panels as their texts joined by "|".
    QString Totales(int fila)
    {
        // Five columns, so a blank row of panels reads "||||".
        QStringList v;
        for (int c = 0; c < TfODETCZNE::kColumnasTotales; ++c)
            v << w->Totales[fila][c]->text();
        return v.join('|');
    }

    int ColumnaDe(const QString& campo)
    {
        // Finds a column by its field and not by a fixed position; -1 when the grid has none,
        // which the caller checks before using it.
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    }

    std::unique_ptr<TfODETCZNE> w;
};

TEST_P(RelacionesZNE, CountsPerPartnerWithinTheRangeAndStateRanks)
{
    Socios();
    QList<TRelacionZNE> relaciones;
    QString error;
    // Both ends of the range count: customer 1 has orders on 1 January and on 31 December, and
    // both are in its 2.
    ASSERT_TRUE(ConsultarRelacionesZNE(Empresa(), QDate(2024, 1, 1), QDate(2024, 12, 31), relaciones, error))
        << qPrintable(error);
    // A partner becomes one line: relation, code, orders/delivery notes/invoices=total, and rank.
    QStringList v;
    for (const TRelacionZNE& r : relaciones)
        v << QString("%1 %2 %3/%4/%5=%6 %7").arg(r.Relacion).arg(r.Codigo).arg(r.Pedidos).arg(r.Albaranes).arg(r.Facturas)
                 .arg(r.Documentos()).arg(r.ColorZNE());
    // Sorted here because this test does not depend on the order of the query.
    v.sort();
    // For supplier 10 the two receipts count as delivery notes, 1/2/1=4. Partners without
    // documents in the range still appear, with zeros.
    EXPECT_EQ(v, QStringList({"Cliente 1 2/1/0=3 3", "Cliente 2 1/0/2=3 2", "Cliente 3 0/1/0=1 1",
                              "Cliente 4 0/0/0=0 3", "Proveedor 10 1/2/1=4 3", "Proveedor 11 0/0/0=0 1",
                              "Proveedor 12 0/0/0=0 1"}));
    for (const TRelacionZNE& r : relaciones) {
        if (r.Relacion == "Cliente" && r.Codigo == 1) {
            EXPECT_EQ(r.FechaEstadoZNE.date(), QDate(2024, 11, 2));
        }
    }
    // Blanks around the state and its case do not matter, but the whole value has to match: VA is
    // neither V nor A and gets 1, like an empty one.
    struct TCaso {
        const char* estado;
        int rango;
    } casos[] = {{"V", 3}, {"v", 3}, {" v", 3}, {"A", 2}, {"a", 2}, {"", 1}, {"X", 1}, {"VA", 1}};
    for (const TCaso& c : casos)
        EXPECT_EQ(ColorEstadoZNE(QLatin1String(c.estado)), c.rango) << c.estado;
}

// Eight statements whatever the number of partners: 300 cost what 3 do.
TEST_P(RelacionesZNE, StatementsDoNotGrowWithThePartners)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    // Runs the query once and returns the statements it took, as a difference of the counter, with
    // the number of partners found.
    const auto sentencias = [&] {
        QList<TRelacionZNE> relaciones;
        QString error;
        const qint64 antes = Empresa().StatementCount();
        EXPECT_TRUE(ConsultarRelacionesZNE(Empresa(), QDate(2024, 1, 1), QDate(2024, 12, 31), relaciones, error));
        return std::make_pair(Empresa().StatementCount() - antes, relaciones.size());
    };
    const auto pocos = sentencias();
    QStringList valores;
    // Adds 297 partners to the first three. They go in one INSERT, and outside the lambda, so it
    // is not counted.
    for (int i = 4; i <= 300; ++i)
        valores << QString("(%1, 'n%1')").arg(i);
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES " + valores.join(','));
    const auto muchos = sentencias();
    EXPECT_EQ(pocos.second, 3);
    EXPECT_EQ(muchos.second, 300);
    // This equality is the rule: a statement for each partner would add 297. The limit of eight on
    // its own would not tell a fixed cost from a small one.
    EXPECT_EQ(pocos.first, muchos.first);
    EXPECT_LE(muchos.first, 8);
}

TEST_P(RelacionesZNE, WindowOrdersActiveFirstThenByDocumentsAndSortsByTitle)
{
    Socios();
    // The window's class is registered by this call, and the next line looks it up by name.
    RegistrarIntercambioEDI();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETCZNE"));
    Crear();
    EXPECT_EQ(w->Caption(), "Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv ");
    // Nothing is asked until the user does.
    EXPECT_TRUE(Filas().isEmpty());
    w->pbAplicar->click();
    // Rank goes first, from 3 down, then the number of documents: P10 has 4, C1 3 and C4 none, all
    // of rank 3. C2 follows with rank 2 although it has as many documents as C1, and C3 leads rank
    // 1 with its one.
    EXPECT_EQ(Filas(), QStringList({"P10", "C1", "C4", "C2", "C3", "P12", "P11"}));
    EXPECT_EQ(w->NombreIndice, "PorColorYDocumentos");
    // The first title click will sort upwards; each click then turns the next one round.
    EXPECT_EQ(w->ProximaOrdenacion, "Ascendente");
    // A relation with no documents shows blank counts.
    ASSERT_TRUE(w->ClientDataSet1->Locate("Codigo", 4));
    EXPECT_EQ(w->ClientDataSet1->FieldByName("Documentos")->DisplayText(), "");
    ASSERT_TRUE(w->ClientDataSet1->Locate("Codigo", 10));
    EXPECT_EQ(w->ClientDataSet1->FieldByName("Documentos")->DisplayText(), "4");
    // Rows coloured by state: green, maroon, red through the theme.
    const auto tema = [](unsigned c) {
        // Expected colours pass through the same theme as the grid's, so the test holds whatever
        // palette is active.
        return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(c)), TemaAplicacion().Paleta);
    };
    const QAbstractItemModel* modelo = w->DBGrid1->model();
    const int nombre = ColumnaDe("Nombre");
    ASSERT_GE(nombre, 0);
    // A TColor keeps blue in the high byte and red in the low one, so 0x000080 is maroon and
    // 0x0000FF red. Rows 0, 3 and 4 are P10, C2 and C3 in the opening order, so this has to come
    // before any title click.
    EXPECT_EQ(w->ColorCelda(modelo->index(0, nombre)), tema(0x008000));
    EXPECT_EQ(w->ColorCelda(modelo->index(3, nombre)), tema(0x000080));
    EXPECT_EQ(w->ColorCelda(modelo->index(4, nombre)), tema(0x0000FF));
    // By name up, then down; the two "Alfa" by code (and relation) each way.
    w->DBGrid1TitleClick(nombre);
    EXPECT_EQ(Filas(), QStringList({"C1", "P12", "C2", "C4", "C3", "P11", "P10"}));
    EXPECT_EQ(w->ProximaOrdenacion, "Descendente");
    w->DBGrid1TitleClick(nombre);
    // The exact reverse of the list before, the two equal names included.
    EXPECT_EQ(Filas(), QStringList({"P10", "P11", "C3", "C4", "C2", "P12", "C1"}));
    EXPECT_EQ(w->NombreIndice, "NombreDescendente");
    EXPECT_EQ(w->CamposIndice, "Nombre;Codigo;Relacion");
}

TEST_P(RelacionesZNE, BoxesFilterTheRowsAndTheTotalsAddTheShownOnes)
{
    Socios();
    Crear();
    // A box clicked before any query runs it.
    w->PasivoZNE->click();
    // The click unticks the box and runs the query, so C2, the one partner in state A, is missing.
    EXPECT_EQ(Filas(), QStringList({"P10", "C1", "C4", "C3", "P12", "P11"}));
    // Totals up: every panel blank.
    for (int f = 0; f < TfODETCZNE::kFilasTotales; ++f)
        EXPECT_EQ(Totales(f), "||||") << f;
    w->pbTotales->click();
    ASSERT_TRUE(w->pbTotales->isChecked());
    // Columns are partners, orders, delivery notes, invoices and all documents; rows are ranks 3,
    // 2 and 1 and then their sum. Here P10 (1/2/1), C1 (2/1/0) and C4 (none) add up to 3|3|3|1|7.
    // A zero shows as a blank panel.
    EXPECT_EQ(Totales(0), "3|3|3|1|7");
    EXPECT_EQ(Totales(1), "||||");
    EXPECT_EQ(Totales(2), "3||1||1");
    EXPECT_EQ(Totales(3), "6|3|4|1|8");
    w->PasivoZNE->click();
    // C2 is back with 1 order and 2 invoices, and the sum grows from 6 partners and 8 documents to
    // 7 and 11.
    EXPECT_EQ(Totales(1), "1|1||2|3");
    EXPECT_EQ(Totales(3), "7|4|4|3|11");
    w->Proveedores->click();
    EXPECT_EQ(Filas(), QStringList({"C1", "C4", "C2", "C3"}));
    // Without suppliers, P10 leaves this row: C1 and C4 remain, with the 3 documents of C1.
    EXPECT_EQ(Totales(0), "2|2|1||3");
    EXPECT_EQ(Totales(3), "4|3|2|2|7");
    // No relation box, then no state box: the message and the list as it was.
    w->Clientes->click();
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Relación!"));
    EXPECT_EQ(Filas(), QStringList({"C1", "C4", "C2", "C3"}));
    // The refused click left Clientes unticked, so this one ticks it again; C3 in the next list
    // depends on that.
    w->Clientes->click();
    w->Proveedores->click();
    for (TCheckBox* c : {w->ActivoZNE, w->PasivoZNE})
        c->click();
    EXPECT_EQ(Filas(), QStringList({"C3", "P12", "P11"}));
    // Earlier messages are dropped, so the next check can be met only by a new one.
    sink.Clear();
    w->NoTieneZNE->click();
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos un Estado ZNE!"));
    EXPECT_EQ(Filas(), QStringList({"C3", "P12", "P11"}));
    sink.Clear();
    // The button makes the same check as the boxes and also keeps the list.
    w->pbAplicar->click();
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos un Estado ZNE!"));
    EXPECT_EQ(Filas(), QStringList({"C3", "P12", "P11"}));
}

TEST_P(RelacionesZNE, DatesAreCheckedAndDefaultToFiveYearsToTheEndOfTheMonth)
{
    // The day is fixed before the window is made, because its constructor works out the default
    // dates.
    Reloj::FijarHoy(QDate(2025, 3, 15));
    {
        TfODETCZNE v(nullptr, sesion->Database);
        // 1,825 days before 31 March 2025 (worked out with Python's datetime).
        EXPECT_EQ(v.EditDesdeFecha->Text(), "01/04/2020");
        // The end is the last day of the current month and not the 15th. The start falls on 1
        // April and not on 31 March because 29 February 2024 lies between them.
        EXPECT_EQ(v.EditHastaFecha->Text(), "31/03/2025");
    }
    Reloj::FijarHoy({});
    Socios();
    Crear();
    // Well written, but a day that does not exist, so checking the form of the text would not be
    // enough.
    w->EditDesdeFecha->SetText("31/02/2024");
    w->EditHastaFecha->SetText("xx");
    w->pbAplicar->click();
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Desde Fecha es incorrecta! Repita por favor."));
    // With both dates wrong, just the first is reported and no query runs.
    EXPECT_FALSE(MensajeMostrado("Hasta Fecha"));
    EXPECT_TRUE(Filas().isEmpty());
    w->EditDesdeFecha->SetText("01/01/2024");
    // Once the first date is right, the second gets its own message.
    w->pbAplicar->click();
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Hasta Fecha es incorrecta! Repita por favor."));
}

// A failing statement: its message, an empty list and blank totals; nothing asked again.
TEST_P(RelacionesZNE, AFailedQueryLeavesAnEmptyListAndTheListingGetsTheShownRows)
{
    Socios();
    Crear();
    w->pbTotales->setChecked(true);
    w->pbAplicar->click();
    ASSERT_EQ(Filas().size(), 7);
    // Starts at a value no count can have, so a hook that is not called cannot pass for an empty
    // listing.
    int filas = -1;
    QString tabla, titulo;
    // The hook stands in for the listing and notes what it is given. It holds references to
    // variables of this test, which is why TearDown removes it from the module.
    modulo->ListadoProgramable = [&](TDataSet* d, const QString& t, const QString&, const QString& ti) {
        filas = d->RecordCount();
        tabla = t;
        titulo = ti;
    };
    w->Proveedores->click();
    w->pbImprimir->click();
    // Four and not seven: the listing gets the rows left by the boxes, here the customers.
    EXPECT_EQ(filas, 4);
    EXPECT_EQ(tabla, "C.ZNE");
    EXPECT_EQ(titulo, "Consulta de Relaciones ZNE");
    // A company whose supplier table predates the platform state.
    Ejecutar("ALTER TABLE PROVEEDR DROP COLUMN EstadoZNE");
    // Counted from after the ALTER, so only the failed query is measured.
    const qint64 antes = Empresa().StatementCount();
    w->pbAplicar->click();
    EXPECT_TRUE(MensajeMostrado("¡Error! Motivo: "));
    EXPECT_TRUE(Filas().isEmpty());
    // The totals button is still down, so the panels were emptied along with the list and do not
    // keep the sums of the last good query.
    EXPECT_EQ(Totales(3), "||||");
    EXPECT_LE(Empresa().StatementCount() - antes, 8);
}

// Makes each TEST_P above run once for each engine.
INSTANTIATE_FOR_ENGINES(RelacionesZNE);
