// The work-order part windows driven as real widgets on both engines: each opens by class name on
// a fresh company without a warning; the work parts opened on an order and unit as the sales
// follow-up opens them, a part typed cell by cell and saved, key edits refused, Ctrl+Delete doing
// nothing while a row is typed; a material part saved with its movement; the automatic parts
// preselected and confirmed; the record commands of both grids (look-ups, add with duplication,
// "por Valor" filters, record search, electronic documents, multiple deletion, the saved-filter
// dialog, the programmable listing and the copy to another company, material parts arriving there
// without their movements).
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/TfGENEFILT.h"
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

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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
        ModuloDatos = modulo.get();
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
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

// The look-up answers of a test: what each table's search returns, and what was asked.
struct TBusquedas
{
    QHash<QString, QVariant> Respuestas;
    QStringList Tablas;
    QStringList Filtros;
    std::function<QVariant(const QString&, const QString&)> Funcion()
    {
        return [this](const QString& Tabla, const QString& Filtro) {
            Tablas << Tabla;
            Filtros << Filtro;
            return Respuestas.value(Tabla);
        };
    }
};

QAction* Conmutador(QWidget* w)
{
    for (QAction* a : w->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F5))
            return a;
    return nullptr;
}

TEST_P(VentanasPartesOT, TheRecordCommandsOfTheWorkParts)
{
    Parte("I1", 8);
    Parte("I2", 9);
    Parte("I1", 10);
    Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('G1', 'Obra', 'CAT1')");
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("ParteF=CAT1,CAT2\r\nCliente=ZONA"); };
    auto w = Abrir<TfFABRPART>("TfFABRPART");
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    TBusquedas busquedas;
    w->Buscar = busquedas.Funcion();

    // Look-ups: the analysis groups of the work parts' categories; a unit writes its order too;
    // a cancelled search writes nothing; the key of a stored part is not looked up.
    busquedas.Respuestas = {{"GRANALIS", QVariantList{"G1"}}, {"UDADINT", QVariantList{"7", "I2"}}};
    w->BuscarEnCelda(0, w->ColumnaDe("GrupoAnalisis"));
    EXPECT_EQ(busquedas.Filtros.value(0), "(CategoriaGrupo = 'CAT1') OR (CategoriaGrupo = 'CAT2')");
    EXPECT_EQ(w->FilaActual().value("GrupoAnalisis").toString(), "G1");
    w->BuscarEnCelda(0, w->ColumnaDe("Unidad"));
    EXPECT_EQ(busquedas.Tablas.value(1), "UDADINT");
    EXPECT_EQ(Celda(w.get(), 0, "Unidad"), "I2");
    EXPECT_EQ(Celda(w.get(), 0, "NumeroOrden"), "7");
    w->BuscarEnCelda(0, w->ColumnaDe("CodigoIncidencia"));
    EXPECT_EQ(Celda(w.get(), 0, "Unidad"), "I2");
    w->pbCancelarClick();
    EXPECT_EQ(Celda(w.get(), 0, "Unidad"), "I1");
    sink.Clear();
    w->BuscarEnCelda(0, w->ColumnaDe("CodigoOperario"));
    EXPECT_TRUE(MensajeMostrado("¡ No se puede modificar la clave del registro !"));
    EXPECT_FALSE(w->Editando());

    // "por Valor" filters on the current column, bound: a quote stays part of the value.
    struct TFiltro
    {
        const char* campo;
        QAction* accion;
        const char* valor;
        int filas;
    };
    for (const TFiltro& f : {TFiltro{"Unidad", w->FiltrarRegistrosporValorIgualA, "I1", 2},
                             TFiltro{"Hora", w->FiltrarRegistrosporValorDesde, "09:00:00", 2},
                             TFiltro{"Hora", w->FiltrarRegistrosporValorHasta, "08:00:00", 1},
                             TFiltro{"Unidad", w->FiltrarRegistrosporValorIgualA, "I1' OR '1'='1", 0}}) {
        w->CancelarFiltrosClick();
        w->DBGrid1->setCurrentCell(0, w->ColumnaDe(f.campo));
        sink.Script({f.valor});
        w->FiltrarRegistrosporValorClick(f.accion);
        EXPECT_EQ(w->DBGrid1->rowCount(), f.filas) << f.campo << " " << f.valor;
    }
    w->CancelarFiltrosClick();
    w->DBGrid1->setCurrentCell(0, w->ColumnaDe("Tiempo"));
    sink.Clear();
    sink.Script({"dos"});
    w->FiltrarRegistrosporValorClick(w->FiltrarRegistrosporValorHasta);
    EXPECT_TRUE(MensajeMostrado("¡No ha sido posible filtrar registros! Motivo: 'dos' no es un valor válido"));
    EXPECT_TRUE(w->FiltrosValor().isEmpty());
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);

    // The record search goes to the part chosen; the electronic documents take its key as shown.
    busquedas.Respuestas = {{"PARTEF", QVariantList{"1", "09/03/2026", "10:00:00"}}};
    w->BuscarClick();
    EXPECT_EQ(w->DBGrid1->currentRow(), 2);
    QString tabla, clave;
    modulo->TratamientoDocumentacionElectronica = [&](const QString& t, const QString& k) {
        tabla = t;
        clave = k;
    };
    w->DocumentacionElectronica1Click();
    EXPECT_EQ(tabla, "PARTEF");
    EXPECT_EQ(clave, "1|09/03/2026|10:00:00");

    // Ctrl+F5 switches the add to duplication: the new part copies the current one's order and
    // unit, and starts anew.
    QAction* conmutador = Conmutador(w.get());
    ASSERT_TRUE(conmutador);
    conmutador->trigger();
    EXPECT_EQ(w->Agregar->text(), "&Agregar con Duplicación");
    w->AgregarClick();
    ASSERT_TRUE(w->EditandoNueva());
    const int nueva = w->DBGrid1->currentRow();
    EXPECT_EQ(Celda(w.get(), nueva, "Unidad"), "I1");
    EXPECT_EQ(Celda(w.get(), nueva, "CodigoProceso"), "P1");
    EXPECT_EQ(Celda(w.get(), nueva, "Fecha"), "10/03/2026");
    w->pbCancelarClick();
    conmutador->trigger();
    EXPECT_EQ(w->Agregar->text(), "&Agregar");
    w->AgregarClick();
    EXPECT_EQ(Celda(w.get(), w->DBGrid1->currentRow(), "Unidad"), "");
    w->pbCancelarClick();

    // Multiple deletion of the parts shown, after its confirmations.
    w->DBGrid1->setCurrentCell(0, w->ColumnaDe("Unidad"));
    sink.Script({"I2"});
    w->FiltrarRegistrosporValorClick(w->FiltrarRegistrosporValorIgualA);
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF").toInt(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF WHERE Unidad = 'I2'").toInt(), 0);
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

TEST_P(VentanasPartesOT, TheRecordCommandsOfTheMaterialParts)
{
    auto w = Abrir<TfFABRPMAT>("TfFABRPMAT");
    // Two parts of the article, each with its movement.
    for (const char* cantidad : {"3", "5"}) {
        if (!w->EditandoNueva())
            w->AgregarClick();
        Teclear(w.get(), "NumeroOrden", "7");
        Teclear(w.get(), "CodigoArticulo", "A");
        Teclear(w.get(), "Cantidad", cantidad);
        Teclear(w.get(), "Precio", "2");
        w->pbConformeClick();
    }
    w->pbCancelarClick();
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'").toInt(), 2);
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    TBusquedas busquedas;
    w->Buscar = busquedas.Funcion();
    busquedas.Respuestas = {{"UDADCOM", QVariantList{"8", "C1"}}, {"PARTMATF", QVariantList{"2"}}};
    w->BuscarEnCelda(0, w->ColumnaDe("Unidad"));
    EXPECT_EQ(Celda(w.get(), 0, "NumeroOrden"), "8");
    EXPECT_EQ(Celda(w.get(), 0, "Unidad"), "C1");
    w->pbCancelarClick();
    w->BuscarClick();
    EXPECT_EQ(w->DBGrid1->currentRow(), 1);
    // A duplicate takes the values under its own number and without the other's movement.
    Conmutador(w.get())->trigger();
    w->AgregarClick();
    const int nueva = w->DBGrid1->currentRow();
    EXPECT_EQ(Celda(w.get(), nueva, "NumeroParte"), "3");
    EXPECT_EQ(Celda(w.get(), nueva, "Cantidad"), "5,00");
    EXPECT_EQ(Celda(w.get(), nueva, "NumeroMovimiento"), "0");
    w->pbCancelarClick();
    w->DBGrid1->setCurrentCell(0, w->ColumnaDe("Cantidad"));
    sink.Script({"5"});
    w->FiltrarRegistrosporValorClick(w->FiltrarRegistrosporValorIgualA);
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    w->CancelarFiltrosClick();
    // Multiple deletion removes each part with its movement.
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMATF").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
}


// The saved-filter dialog, the listing and the copy work on the rows the grid shows: the order's
// range, the "por Valor" filters and the dialog's condition.
class VentanasPartesOTDialogos : public VentanasPartesOT
{
protected:
    void SetUp() override
    {
        VentanasPartesOT::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("FILTRO");
        RegistrarDialogos();
    }
    void TearDown() override
    {
        delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
        VentanasPartesOT::TearDown();
    }
    // The saved-filter dialog answered with a condition.
    void Filtrar(TVentanaPartesOT* w, const QString& condicion)
    {
        AlMostrar<TfGENEFILT>([condicion](TfGENEFILT* f) {
            f->MemoFiltros->SetText(condicion);
            f->pbAplicar->click();
        });
        w->FiltrarRegistros1Click();
    }
    // The copy dialog answered: both questions, company 2 and the method.
    void Copiar(TVentanaPartesOT* w, const QString& metodo)
    {
        sink.Clear();
        sink.Script({"SI", "SI"});
        AlMostrar<TfGENECOPI>([metodo](TfGENECOPI* d) {
            (metodo == "Agregar"     ? d->Agregar
             : metodo == "Sustituir" ? d->Sustituir
                                     : d->AgregarYSustituir)
                ->setChecked(true);
            for (int i = 0; i < d->ListaEmpresas->count(); ++i)
                d->ListaEmpresas->item(i)->setSelected(d->ListaEmpresas->item(i)->text() != "Todas");
            d->pbConforme->click();
        });
        w->CopiarRegistrosaOtrasEmpresas1Click();
    }
};

TEST_P(VentanasPartesOTDialogos, TheWorkPartsFilteredListedAndCopied)
{
    const QString otra = EmpresaDestinoCopia({"PARTEF"});
    Parte("I1", 8);
    Parte("I2", 9);
    Parte("I1", 10);
    Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, NumeroOrden, Unidad, CodigoProceso) VALUES "
             "(1, ?, ?, 8, 'I1', 'P1')",
             {Dia(9), Hora(11)});
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFABRPART", nullptr));
    auto* w = qobject_cast<TfFABRPART*>(f.get());
    ASSERT_TRUE(w);
    w->SetNumeroOrden(7);
    w->AplicarRango();
    w->show();
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);

    // The dialog's condition narrows the order's parts; a "por Valor" filter adds to it.
    Filtrar(w, "Unidad = 'I1'");
    EXPECT_EQ(w->FiltroGuardado(), "Unidad = 'I1'");
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    w->DBGrid1->setCurrentCell(0, w->ColumnaDe("Hora"));
    sink.Script({"10:00:00"});
    w->FiltrarRegistrosporValorClick(w->FiltrarRegistrosporValorDesde);
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);

    // The listing designer gets the window's table holding the same part.
    TDataSet* listado = nullptr;
    int filas = -1;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) {
        listado = ds;
        filas = ds->RecordCount();
    };
    w->ListadoProgramable1Click();
    ASSERT_TRUE(w->TablaFilas());
    EXPECT_EQ(listado, w->TablaFilas()->DataSet());
    EXPECT_EQ(filas, 1) << qPrintable(w->TablaFilas()->CalculaRangoFiltro());

    // The copy takes that part alone to the other company.
    Copiar(w, "Agregar");
    EXPECT_TRUE(MensajeMostrado("registros copiados.")) << qPrintable(sink.Shown().value(0).text);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM " + otra + ".dbo.PARTEF").toInt(), 1);
    EXPECT_EQ(Leer("SELECT Unidad FROM " + otra + ".dbo.PARTEF").toString().trimmed(), "I1");

    // "Cancelar Filtros" lifts both; a condition that could end the statement is refused and
    // leaves the grid unfiltered.
    w->CancelarFiltrosClick();
    EXPECT_TRUE(w->FiltroGuardado().isEmpty());
    EXPECT_EQ(w->DBGrid1->rowCount(), 3);
    sink.Clear();
    Filtrar(w, "Unidad = 'I1'; DELETE FROM PARTEF");
    EXPECT_TRUE(MensajeMostrado("¡La lista de filtros es incorrecta!"));
    EXPECT_TRUE(w->FiltroGuardado().isEmpty());
    EXPECT_EQ(w->DBGrid1->rowCount(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF").toInt(), 4);
}

// A material part's stock issue stays in its company: the copy arrives without a movement, and a
// part there that holds a movement of its own is never replaced, whatever the method.
TEST_P(VentanasPartesOTDialogos, TheMaterialPartsCopiedWithoutTheirMovements)
{
    const QString otra = EmpresaDestinoCopia({"PARTMATF"});
    const auto parte = [&](const QString& tabla, int numero, int orden, double cantidad, int movimiento) {
        Ejecutar("INSERT INTO " + tabla + " (NumeroParte, NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, NumeroMovimiento, CodigoProveedor) VALUES (?, ?, '', 'A', 'Tornillo', ?, 2, ?, ?, 0)",
                 {numero, orden, cantidad, cantidad * 2, movimiento});
    };
    parte("PARTMATF", 1, 7, 3, 11);
    parte("PARTMATF", 2, 7, 5, 12);
    parte("PARTMATF", 3, 8, 6, 13);
    parte("PARTMATF", 4, 7, 7, 14);
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFABRPMAT", nullptr));
    auto* w = qobject_cast<TfFABRPMAT*>(f.get());
    ASSERT_TRUE(w);
    w->SetNumeroOrden(7);
    w->AplicarRango();
    w->show();
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    // The dialog's condition names the part's own Descripcion, which the joined order and unit
    // also have.
    Filtrar(w, "Descripcion = 'Tornillo' AND Cantidad > 4");
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    w->CancelarFiltrosClick();

    const auto destino = [&] {
        const TSqlResult r = Empresa().Execute("SELECT NumeroParte, Cantidad, NumeroMovimiento FROM " + otra +
                                               ".dbo.PARTMATF ORDER BY NumeroParte");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList t;
        for (const QVariantList& f : r.rows)
            t << QString("%1:%2/%3").arg(f[0].toInt()).arg(f[1].toDouble()).arg(f[2].toInt());
        return t.join(' ');
    };
    struct TCaso
    {
        const char* metodo;
        const char* resultado;
    };
    // There: the first part without a movement, the second with one of its own.
    for (const TCaso& c : {TCaso{"Agregar", "1:9/0 2:1/40 4:7/0"}, TCaso{"Sustituir", "1:3/0 2:1/40"},
                           TCaso{"Agregar/Sustituir", "1:3/0 2:1/40 4:7/0"}}) {
        Ejecutar("DELETE FROM " + otra + ".dbo.PARTMATF");
        parte(otra + ".dbo.PARTMATF", 1, 7, 9, 0);
        parte(otra + ".dbo.PARTMATF", 2, 7, 1, 40);
        Copiar(w, c.metodo);
        EXPECT_TRUE(MensajeMostrado("registros copiados.")) << c.metodo;
        EXPECT_EQ(destino(), c.resultado) << c.metodo;
    }
    EXPECT_EQ(Leer("SELECT SUM(NumeroMovimiento) FROM PARTMATF").toInt(), 11 + 12 + 13 + 14);
}

INSTANTIATE_FOR_ENGINES(VentanasPartesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanasPartesOT);
INSTANTIATE_FOR_ENGINES(VentanasPartesOTDialogos);

} // namespace
