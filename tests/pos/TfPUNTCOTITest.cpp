// The ticket layout window on a real company database, driven offscreen: one printout at a
// time, its own formats, the new line's defaults and the key and list checks.
#include "PuntoVentaFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/TfPUNTCOTI.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace
{

// Checks that the layout window treats each printout, chosen with a radio button, as a list of its
// own: its lines, its formats, its next number and its duplicate check. The stored rows are two
// sale lines and one collection line, number 4, so a mix-up between printouts would give a
// different number or a false duplicate. Tests change the current record through Poner and then
// call SalirColumna or GrabarDatos, which run the checks; a refused value leaves the row open for
// another try.
class VentanaDisenoTicket : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        PuntoVentaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("CFGTICKE");
        ModuloDatos = modulo.get();
        Ejecutar("INSERT INTO CFGTICKE (Tipo, Linea, Formato, Color, Texto, Anchura) VALUES "
                 "('Venta', 1, 'Cabecera', 'Negro', '', 'Simple'), ('Venta', 2, 'Total', 'Negro', '', 'Simple'), "
                 "('Cobro', 4, 'Importe', 'Rojo', '', 'Doble')");
        w = std::make_unique<TfPUNTCOTI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        PuntoVentaTest::TearDown();
    }
    void Poner(const char* campo, const QVariant& valor) { w->Table1->FieldByName(campo)->SetValue(valor); }
    QString Valor(const char* campo) { return w->Table1->FieldByName(campo)->AsString().trimmed(); }
    // The lines shown, as Tipo/Linea.
    QStringList Mostradas()
    {
        // Walks the window's own table and leaves it at its end, so it must not be called while a
        // row is being entered.
        QStringList lineas;
        w->Table1->First();
        while (!w->Table1->Eof()) {
            lineas << Valor("Tipo") + "/" + Valor("Linea");
            w->Table1->Next();
        }
        return lineas;
    }
    void Elegir(QRadioButton* boton)
    {
        // A real click, since setChecked would change the button without emitting clicked.
        boton->click();
        QApplication::processEvents();
    }
    std::unique_ptr<TfPUNTCOTI> w;
};

TEST_P(VentanaDisenoTicket, EachPrintoutShowsItsLinesAndOffersItsFormats)
{
    EXPECT_EQ(w->windowTitle(), "Configuración de Tickets");
    EXPECT_TRUE(w->Venta->isChecked());
    EXPECT_EQ(Mostradas(), (QStringList {"Venta/1", "Venta/2"}));
    // Column 1 holds the format, and its list is changed with the printout: 18 entries for the
    // sale, 10 for the collection.
    EXPECT_EQ(w->DBGrid1->Columns[1]->PickList.size(), 18);
    Elegir(w->Cobro);
    EXPECT_EQ(Mostradas(), QStringList {"Cobro/4"});
    EXPECT_EQ(w->DBGrid1->Columns[1]->PickList,
              (QStringList {"Cabecera", "Fecha/Hora", "Identificacion", "Descripcion Cobro", "Importe", "Importe Euro",
                            "Pendiente", "Pendiente Euro", "Pie", "Texto"}));
    Elegir(w->Pago);
    // No payment line is stored, so nothing is shown, although the formats are still offered.
    EXPECT_EQ(Mostradas(), QStringList {});
    // The payment receipt lists these two in the opposite order to the collection receipt.
    EXPECT_EQ(w->DBGrid1->Columns[1]->PickList.mid(6, 2), (QStringList {"Pendiente Euro", "Pendiente"}));
    EXPECT_EQ(w->DBGrid1->Columns[0]->Title.Caption, "Línea");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaDisenoTicket, ANewLineTakesItsPrintoutsDefaultsAndNextLine)
{
    Elegir(w->Cobro);
    w->AgregarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("Tipo"), "Cobro");
    EXPECT_EQ(Valor("Color"), "Negro");
    EXPECT_EQ(Valor("Anchura"), "Simple");
    EXPECT_EQ(Valor("Linea"), "5");
    // A format off the printout's list is refused, naming its column.
    Poner("Formato", "Total");
    EXPECT_FALSE(w->GrabarDatos());
    // "Total" is a valid format in the sale ticket, where a stored line uses it, but it is not on
    // the collection's list.
    EXPECT_EQ(Mostrados().value(0), "¡ El valor \"Total\" de la columna \"Formato\" no es correcto !");
    sink.Clear();
    Poner("Formato", "");
    // An empty format is refused as well, here on leaving the column and not on saving.
    EXPECT_FALSE(w->SalirColumna(1));
    EXPECT_EQ(Mostrados().value(0), "¡ El valor \"\" de la columna \"Formato\" no es correcto !");
    Poner("Formato", "Pendiente");
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT Formato FROM CFGTICKE WHERE Tipo = 'Cobro' AND Linea = 5").toString().trimmed(),
              "Pendiente");
}

TEST_P(VentanaDisenoTicket, TheLineNumberIsCheckedWithinItsPrintout)
{
    w->AgregarClick();
    const struct
    {
        int linea;
        // Whether the column may be left with that number.
        bool sale;
        const char* mensaje;
    } casos[] = {{0, false, "¡ El valor debe estar entre 1 y 9999 !"},
                 {10000, false, "¡ El valor debe estar entre 1 y 9999 !"},
                 {2, false, "¡ Ya existe el registro !"},
                 // Line 4 is the collection receipt's: free in the ticket.
                 {4, true, ""}};
    for (const auto& c : casos) {
        // Without this the first message would still be the previous case's.
        sink.Clear();
        Poner("Linea", c.linea);
        EXPECT_EQ(w->SalirColumna(0), c.sale) << c.linea;
        // With no message, value(0) gives an empty string, which is what the accepted case
        // expects.
        EXPECT_EQ(Mostrados().value(0), QString::fromUtf8(c.mensaje)) << c.linea;
    }
    // The format has to be one from the list before the row can be saved, because an empty one is
    // refused.
    Poner("Formato", "Pie");
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CFGTICKE WHERE Linea = 4").toInt(), 2);
}

TEST_P(VentanaDisenoTicket, TheLineOfASavedRowIsNotEdited)
{
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    // The key press tries to open the cell's editor, and the refusal comes then, before any value
    // changes.
    QTest::keyClicks(w->DBGrid1, "7");
    EXPECT_EQ(Mostrados().value(0), "¡ No se puede modificar la clave del registro !");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CFGTICKE WHERE Tipo = 'Venta' AND Linea = 1").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(VentanaDisenoTicket);

} // namespace
