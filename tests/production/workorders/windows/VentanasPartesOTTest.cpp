// The work-order part windows driven as real widgets on both engines: each opens by class name on
// a fresh company without a warning; the work parts opened on an order and unit as the sales
// follow-up opens them, a part typed cell by cell and saved, key edits refused, Ctrl+Delete doing
// nothing while a row is typed; a material part saved with its movement; the automatic parts
// preselected and confirmed.
#include "production/workorders/FabricacionFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Form.h"
#include "production/core/ServicioPresencia.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRDMAT.h"
#include "production/workorders/windows/TfFABRPART.h"
#include "production/workorders/windows/TfFABRPMAT.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace
{

class VentanasPartesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanasPartesEmpresaNueva, OpenByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    struct TCaso
    {
        const char* clase;
        const char* nombre;
        const char* titulo;
    };
    for (const TCaso& c : {TCaso{"TfFABRPART", "fFABRPART", "Introducción de Partes de Trabajo (Fabricación)"},
                           TCaso{"TfFABRPMAT", "fFABRPMAT", "Introducción de Partes de Materiales (Fabricación)"},
                           TCaso{"TfFABRDMAT", "fFABRDMAT", "Generación automática de Partes de Materiales"}}) {
        sink.Clear();
        std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana(c.clase, nullptr));
        ASSERT_TRUE(w) << c.clase;
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->Caption(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->Name(), c.nombre);
        for (const auto& e : sink.Shown())
            ADD_FAILURE() << c.clase << " " << qPrintable(e.kind + ": " + e.text);
    }
    for (const char* t : {"PARTEF", "PARTMATF", "OPERARIO", "PROCESO", "DISTKILO", "UDADCOM"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(t)) << t;
}

class VentanasPartesOT : public FabricacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"OPERARIO", "PROCESO", "CODIGOOP", "INCIDENC", "GRANALIS", "PROVEEDR", "PARAALMA",
                              "ALMACEN", "NALMACEN", "INVENT", "LINVENT", "TARIFA", "UBICCION"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, AlmacenFabricacion) VALUES (1, 'NO', 'NO', 'NO', 'NO', 'FAB')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (1, 'Ana', 10)");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('P1', 'Corte', 20)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tornillo')");
        Orden(7);
        Orden(8);
        Ejecutar("UPDATE ORDENF SET Cantidad = 10");
        Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, Descripcion, CodigoProceso, Tarifa, CodigoOperario, "
                 "TipoOperacion) VALUES (7, 'I1', 'Montar', 'P1', 12, 0, 'Interna'), "
                 "(7, 'I2', 'Pintar', 'P1', 12, 0, 'Interna')");
        Reloj::FijarHoy(QDate(2026, 3, 10));
        RegistrarOrdenesTrabajo();
    }
    void TearDown() override
    {
        Reloj::FijarHoy({});
        FabricacionTest::TearDown();
    }
    template <class V> std::unique_ptr<V> Abrir(const char* clase)
    {
        std::unique_ptr<V> v(static_cast<V*>(TRegistroClases::Instance().CrearVentana(clase, nullptr)));
        v->show();
        QApplication::processEvents();
        return v;
    }
    template <class V> void Teclear(V* w, const char* campo, const QString& texto)
    {
        const int fila = w->DBGrid1->currentRow();
        w->DBGrid1->setCurrentCell(fila, w->ColumnaDe(campo));
        w->DBGrid1->item(fila, w->ColumnaDe(campo))->setText(texto);
    }
    template <class V> QString Celda(V* w, int fila, const char* campo)
    {
        auto* i = w->DBGrid1->item(fila, w->ColumnaDe(campo));
        return i ? i->text() : QString();
    }
    void Parte(const QString& unidad, int hora)
    {
        Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, NumeroOrden, Unidad, CodigoProceso) VALUES "
                 "(1, ?, ?, 7, ?, 'P1')",
                 {Dia(9), Hora(hora), unidad});
    }
};

TEST_P(VentanasPartesOT, WorkPartsFromTheFollowUpAndTypedInTheGrid)
{
    Parte("I1", 8);
    Parte("I2", 9);
    Parte("I1", 10);
    // The follow-up's road: by class name, NumeroOrden and Unidad set, then AplicarRango.
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFABRPART", nullptr));
    ASSERT_TRUE(f);
    f->setProperty("NumeroOrden", 7);
    f->setProperty("Unidad", QString("I1"));
    ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "AplicarRango"));
    auto* w = qobject_cast<TfFABRPART*>(f.get());
    ASSERT_TRUE(w);
    w->show();
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(Celda(w, 0, "Unidad"), "I1");
    EXPECT_EQ(Celda(w, 1, "Hora"), "10:00:00");
    EXPECT_EQ(w->TextoMostrado("DescripcionUnidad"), "Montar");
    // A key edit of a stored part is refused.
    sink.Clear();
    w->DBGrid1->item(0, w->ColumnaDe("Fecha"))->setText("01/01/2026");
    EXPECT_TRUE(MensajeMostrado("¡ No se puede modificar la clave del registro !"));
    EXPECT_FALSE(w->Editando());
    // A new part: today, grade 2, typed and saved.
    w->AgregarClick();
    ASSERT_TRUE(w->EditandoNueva());
    const int fila = w->DBGrid1->currentRow();
    EXPECT_EQ(Celda(w, fila, "Fecha"), "10/03/2026");
    EXPECT_EQ(Celda(w, fila, "GradoAvance"), "2");
    Teclear(w, "CodigoOperario", "1");
    Teclear(w, "Hora", "07:00:00");
    Teclear(w, "HoraFinal", "09:00:00");
    Teclear(w, "NumeroOrden", "7");
    Teclear(w, "Unidad", "I1");
    Teclear(w, "Tiempo", "2");
    Teclear(w, "Observaciones", "");
    EXPECT_EQ(Celda(w, fila, "Tarifa"), "22,00");
    // Ctrl+Delete while typing does nothing.
    w->EliminarLinea();
    EXPECT_TRUE(w->Editando());
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF").toInt(), 4);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM PARTEF WHERE Hora = ?", {Hora(7)}).toDouble(), 44);
    // The next new row starts where that part ended.
    ASSERT_TRUE(w->EditandoNueva());
    EXPECT_EQ(Celda(w, w->DBGrid1->currentRow(), "Hora"), "09:00:00");
    w->pbCancelarClick();
    // A taken key is refused on leaving "H.Inicio".
    w->AgregarClick();
    Teclear(w, "CodigoOperario", "1");
    Teclear(w, "Fecha", "09/03/2026");
    Teclear(w, "Hora", "08:00:00");
    sink.Clear();
    Teclear(w, "FechaFinal", "09/03/2026");
    EXPECT_TRUE(MensajeMostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(w->DBGrid1->currentColumn(), w->ColumnaDe("Hora"));
    w->pbCancelarClick();
    // Ctrl+Delete in browse state deletes after its question.
    w->DBGrid1->setCurrentCell(0, 0);
    sink.Script({"SI"});
    w->EliminarLinea();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF").toInt(), 3);
}

TEST_P(VentanasPartesOT, AMaterialPartWithItsMovement)
{
    auto w = Abrir<TfFABRPMAT>("TfFABRPMAT");
    w->SetNumeroOrden(7);
    w->AplicarRango();
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    w->AgregarClick();
    const int fila = w->DBGrid1->currentRow();
    EXPECT_EQ(Celda(w.get(), fila, "NumeroParte"), "1");
    EXPECT_EQ(Celda(w.get(), fila, "NumeroOrden"), "7");
    Teclear(w.get(), "CodigoArticulo", "A");
    Teclear(w.get(), "Cantidad", "3");
    Teclear(w.get(), "Precio", "2");
    w->DBGrid1->setCurrentCell(fila, w->ColumnaDe("Importe"));
    EXPECT_EQ(Celda(w.get(), fila, "Descripcion"), "Tornillo");
    EXPECT_EQ(Celda(w.get(), fila, "Importe"), "6,00");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF").toInt(), 1);
    const int movimiento = Leer("SELECT NumeroMovimiento FROM PARTMATF").toInt();
    EXPECT_GT(movimiento, 0);
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO WHERE Numero = ? AND TipoMovimiento = 'SOF'", {movimiento}).toDouble(), 3);
    EXPECT_EQ(Celda(w.get(), 0, "NumeroMovimiento"), QString::number(movimiento));
    // A new row whose part number is cleared is dropped when its column is left.
    ASSERT_TRUE(w->EditandoNueva());
    Teclear(w.get(), "NumeroParte", "");
    w->DBGrid1->setCurrentCell(w->DBGrid1->currentRow(), w->ColumnaDe("NumeroOrden"));
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    // Deleting the part removes its movement.
    w->DBGrid1->setCurrentCell(0, 0);
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
}

TEST_P(VentanasPartesOT, AutomaticPartsPreselectedAndConfirmed)
{
    UdCom(7, "C1", 10, "A", 20);
    UdCom(7, "C2", 2, "", 0);
    Material(7, "C2", 2);
    auto w = Abrir<TfFABRDMAT>("TfFABRDMAT");
    w->SetNumeroOrdenMateriales(7);
    EXPECT_EQ(w->EditCantidadDescuento->text(), "10");
    ASSERT_EQ(w->DBGrid2->rowCount(), 2);
    EXPECT_TRUE(w->DBGrid2->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_FALSE(w->DBGrid2->selectionModel()->isRowSelected(1, QModelIndex()));
    // None selected: the notice only.
    w->DBGrid2->clearSelection();
    sink.Clear();
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("Debe seleccionar las lineas de materiales para generar partes"));
    // 5 of the 10: the unit of 10 gives 5.
    w->EditCantidadDescuento->setText("5");
    sink.Script({"SI"});
    w->pbEjecutar_RecalcularCantidadesClick();
    EXPECT_EQ(w->DBGrid2->item(0, 1)->text(), "5,00");
    w->DBGrid2->selectRow(0);
    sink.Script({"SI"});
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF WHERE Unidad = 'C1' AND Cantidad = 5").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt(), 1);
    // An order that does not exist: the notice.
    auto otra = Abrir<TfFABRDMAT>("TfFABRDMAT");
    sink.Clear();
    otra->SetNumeroOrdenMateriales(99);
    EXPECT_TRUE(MensajeMostrado("¡No existe la Orden!"));
}

INSTANTIATE_FOR_ENGINES(VentanasPartesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanasPartesOT);

} // namespace
