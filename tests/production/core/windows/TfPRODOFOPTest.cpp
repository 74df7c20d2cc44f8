// The operations-in-progress window driven as a real widget on both engines: opened by class
// name on a fresh company, opened from the order window on its order, the toggles and the
// preselection re-reading (a cancelled or unreadable one keeping the ranges), the pop-up refused
// before a selection, the rows' colours, the alternatives of a double click and an operation
// started from its button.
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "production/ProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Form.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/windows/TfPRODOFOP.h"
#include "production/core/windows/TfPRODORDE.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace
{

class VentanaOFOPEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOFOPEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesFabricacion();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODOFOP", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Consulta de Operaciones en Curso");
    auto* v = qobject_cast<TfPRODOFOP*>(w.get());
    ASSERT_TRUE(v);
    // The first read waits for the user; a tab change reads it.
    EXPECT_FALSE(v->Abierto());
    v->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(v->Abierto());
    EXPECT_TRUE(v->Filas().isEmpty());
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

class VentanaOFOP : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OPERARIO", "CLIENTE", "BONO", "PARAPRIM", "INCIDENC", "PARTMAT", "PARTESIG",
                              "PARTMATE"})
            Tabla(QString::fromLatin1(t));
        Articulo("P");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Ana')");
        Ejecutar("INSERT INTO PARAPRIM (IdRegistro) VALUES (1)");
        for (int n : {5, 12}) {
            Orden(n);
            Operacion(n, 10, "P", 10);
            Operacion(n, 20, "P", 20);
        }
        Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta', TipoOperacion = 'Interna', CodigoProceso = 'C1'");
        Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Cerrada' WHERE NumeroOrden = 12");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('C1', 'C1')");
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoOperacion, CodigoProceso) "
                 "VALUES (5, 20, 1, 'ALT', 'C1')");
        Parte({.orden = 5, .secuencia = 10, .terminada = 4, .grado = "2"});
        RegistrarOrdenesFabricacion();
    }
    void TearDown() override
    {
        w.reset();
        ProduccionTest::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODOFOP>();
        w->show();
        QApplication::processEvents();
    }
    QStringList Claves() const
    {
        QStringList c;
        for (const QVariantMap& f : w->Filas())
            c << QString("%1/%2/%3").arg(f["NumeroOrden"].toInt()).arg(f["NumeroSecuencia"].toInt()).arg(f["Linea"].toInt());
        return c;
    }
    std::unique_ptr<TfPRODOFOP> w;
};

TEST_P(VentanaOFOP, OpenedFromTheOrderWindowOnItsOrder)
{
    TfPRODORDE orden;
    orden.show();
    QApplication::processEvents();
    ASSERT_TRUE(orden.Table1->FindKey({12}));
    orden.cbAccesoConsultas->setCurrentText("Operaciones en Curso");
    orden.pbIrAConsultaClick();
    TfPRODOFOP* consulta = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfPRODOFOP*>(v))
            consulta = f;
    ASSERT_NE(consulta, nullptr);
    w.reset(consulta);
    EXPECT_EQ(w->Rangos().DesdeOrden, 12);
    EXPECT_EQ(w->Rangos().HastaOrden, 12);
    EXPECT_TRUE(w->pbEtiqueta3_OrdenesCerradas->isChecked());
    // The closed order's operations, in red on "Previsto".
    EXPECT_EQ(Claves(), (QStringList{"12/10/0", "12/20/0"}));
    EXPECT_EQ(w->ColorFila(0, false), QColor(Qt::red));
}

TEST_P(VentanaOFOP, TogglesAndThePreselectionReadAgain)
{
    Abrir();
    sink.Clear();
    // No selection yet: the pop-up menu is refused.
    EXPECT_FALSE(w->AbrirMenu(QPoint()));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().back().text, "Debe Preseleccionar las OF para utilizar estas opciones");
    // A cancelled preselection keeps the ranges and reads nothing.
    QString ofrecida;
    w->SeleccionDesdeHasta = [&](const QString& Parametros, const QString& Datos) {
        ofrecida = Datos;
        EXPECT_TRUE(Parametros.startsWith("Titulo=Preselección de OFs\r\n"));
        return "Cancelar\r\n" + Datos;
    };
    const QString inicial = w->ListaPreseleccion();
    w->PreseleccionarOFs();
    EXPECT_EQ(ofrecida, inicial);
    EXPECT_FALSE(w->Abierto());
    // An answer that does not read as ranges (an order that is no number) reads nothing either.
    const QString z30(30, 'z'), z8(8, 'z');
    w->SeleccionDesdeHasta = [&](const QString&, const QString&) {
        return "5' OR 1=1|5|0|999999999\r\n|" + z30 + "||" + z30 + "\r\n|" + z8 + "||" + z8;
    };
    w->PreseleccionarOFs();
    EXPECT_FALSE(w->Abierto());
    EXPECT_EQ(w->ListaPreseleccion(), inicial);
    w->SeleccionDesdeHasta = [&](const QString&, const QString&) {
        return "5|5|0|999999999\r\n|" + z30 + "||" + z30 + "\r\n|" + z8 + "||" + z8;
    };
    w->PreseleccionarOFs();
    ASSERT_TRUE(w->Abierto());
    EXPECT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    EXPECT_TRUE(w->AbrirMenu(QPoint()));
    w->PopupMenu1->hide();
    // The alternatives' toggle adds them, drawn in silver, with an empty "Alt".
    w->pbConmutar2_OperacionesAlternativas->click();
    EXPECT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0", "5/20/1"}));
    EXPECT_EQ(w->Filas()[1]["TieneOpAlt"].toString(), "SI");
    EXPECT_EQ(w->Filas()[2]["TieneOpAlt"].toString(), "");
    EXPECT_EQ(w->ColorFila(2, true), QColor(0xC0, 0xC0, 0xC0));
    // "Realizado" by degree: 2 fuchsia, 0 green.
    EXPECT_EQ(w->ColorFila(0, true), QColor(Qt::magenta));
    EXPECT_EQ(w->ColorFila(1, true), QColor(0, 0x80, 0));
    // Degree 0 down: only the operation started.
    w->pbVerGradoAvance[0]->click();
    EXPECT_EQ(Claves(), (QStringList{"5/10/0"}));
    // The deviation view retitles the pending column.
    w->pbConmutar_PendienteODesviacion->click();
    EXPECT_EQ(w->DBGrid2->horizontalHeaderItem(7)->text(), "Desviación");
    // A double click on an operation with alternatives lists them.
    w->pbVerGradoAvance[0]->click();
    QString lista, valores;
    w->MostrarLista = [&](const QString& p, const QString& v) { lista = p, valores = v; };
    w->IrAFila(1);
    w->DBGridDblClick();
    EXPECT_TRUE(lista.startsWith("Titulo=Operaciones Alternativas a la operación 5/20:\r\n"));
    EXPECT_EQ(valores, "ALT|C1||");
}

TEST_P(VentanaOFOP, AnOperationStartedFromItsButton)
{
    Abrir();
    w->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(w->Abierto());
    ASSERT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    w->IrAFila(0);
    sink.Clear();
    w->pbIniciar_Operacion->click();
    EXPECT_EQ(sink.Shown().back().text, "Esta operación ya está iniciada");
    w->IrAFila(1);
    sink.Clear();
    sink.Script({"SI", "1"});
    w->pbIniciar_Operacion->click();
    EXPECT_EQ(Leer("SELECT MAX(GradoAvance) FROM PARTE WHERE NumeroOrden = 5 AND NumeroSecuencia = 20").toString(), "1");
    // Read again, on the same operation.
    EXPECT_EQ(w->FilaActual(), 1);
    EXPECT_EQ(w->Filas()[1]["GradoAvance"].toString(), "1");
}

// "&Filtrar Registros..." and the "por Valor" items judge the working set in memory; a value
// item's condition shows in the dialog, which clears it.
TEST_P(VentanaOFOP, FiltersOnTheWorkingSet)
{
    Tabla("FILTRO");
    Abrir();
    w->PageControl1->setCurrentIndex(1); // "Realizado": the first reading, the value items on its grid
    ASSERT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    const auto dialogo = [this](const std::function<void(TfGENEFILT*)>& Accion) {
        AlMostrar<TfGENEFILT>(Accion);
        w->FiltrarRegistros1Click();
    };
    const auto restablecer = [&] { dialogo([](TfGENEFILT* f) { f->pbRestablecer->click(); }); };
    const struct {
        const char* caso;
        TFiltroRegistros::TTipoValor tipo;
        const char* valor;
        QStringList claves;
    } casos[] = {
        {"sequence equal to 20", TFiltroRegistros::Igual, "20", {"5/20/0"}},
        {"sequence from 15", TFiltroRegistros::Desde, "15", {"5/20/0"}},
        {"sequence up to 15", TFiltroRegistros::Hasta, "15", {"5/10/0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        w->DBGrid2->setCurrentCell(0, 1); // "SEC"
        sink.Script({c.valor});
        w->FiltrarRegistrosporValor(c.tipo);
        EXPECT_EQ(Claves(), c.claves);
        dialogo([](TfGENEFILT* f) {
            EXPECT_TRUE(f->MemoFiltros->Text().contains("NumeroSecuencia"));
            f->pbRestablecer->click();
        });
        EXPECT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    }
    // A figure that is not one is refused with the reason; the rows stay.
    w->DBGrid2->setCurrentCell(0, 1);
    sink.Clear();
    sink.Script({"abc"});
    w->FiltrarRegistrosporValor(TFiltroRegistros::Igual);
    EXPECT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().back().text.startsWith("¡No ha sido posible filtrar registros! Motivo: "));
    // The dialog's own text, kept over a new reading; a quote in a value stays a value.
    dialogo([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(NumeroSecuencia > 15)");
        f->pbAplicar->click();
    });
    w->AplicarRango();
    EXPECT_EQ(Claves(), (QStringList{"5/20/0"}));
    dialogo([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(CodigoProceso = 'x'' OR ''1''=''1')");
        f->pbAplicar->click();
    });
    EXPECT_EQ(Claves(), QStringList());
    restablecer();
    EXPECT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    // The ellipsis columns show their text titled by order and sequence.
    QString titulo;
    w->MostrarTexto = [&](const QString& t, const QString&) { titulo = t; };
    w->IrAFila(1);
    w->DBGridEditButtonClick("CodigoGama");
    EXPECT_EQ(titulo, "Gamas de Control del N.Orden/Secuencia 5/20");
    w->DBGridEditButtonClick("DescripcionAmpliada");
    EXPECT_EQ(titulo, "Descripción Ampliada del N.Orden/Secuencia 5/20");
    // The value items are off on the summary.
    w->PageControl1->setCurrentWidget(w->TabResumen);
    ASSERT_TRUE(w->AbrirMenu(QPoint()));
    w->PopupMenu1->hide();
    EXPECT_FALSE(w->Item("Filtrar Registros por Valor &Igual a...")->isEnabled());
    EXPECT_FALSE(w->Item("&Restaurar Configuración Original Rejilla")->isEnabled());
    EXPECT_TRUE(w->Item("&Filtrar Registros...")->isEnabled());
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

// The listing asks first, then hands the working set as shown to the programmable listing.
TEST_P(VentanaOFOP, TheListingGetsTheWorkingSet)
{
    ModuloDatos = modulo.get();
    Abrir();
    w->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0"}));
    int filas = -1;
    QString nombre, campos;
    modulo->ListadoProgramable = [&](TDataSet* Tabla, const QString& Nombre, const QString&, const QString&) {
        nombre = Nombre;
        filas = 0;
        for (Tabla->First(); !Tabla->Eof(); Tabla->Next())
            ++filas, campos = Tabla->FieldByName("CantidadPte") ? "CantidadPte" : "";
    };
    sink.Script({"NO"});
    w->pbImprimir->click();
    EXPECT_EQ(filas, -1);
    sink.Script({"SI"});
    w->pbImprimir->click();
    EXPECT_EQ(nombre, "Operaciones en Curso");
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(campos, "CantidadPte");
}

// "Filtrar Registros por Grupos de Análisis de Artículos...": the ranges chosen keep the
// operations whose component is in them; a selection without ranges shows every one again.
TEST_P(VentanaOFOP, TheArticleGroupsFilterTheOperations)
{
    ModuloDatos = modulo.get();
    for (const char* t : {"GRANALIS", "GRANTAB"})
        Tabla(QString::fromLatin1(t));
    Articulo("Q");
    Orden(7, "Q");
    Operacion(7, 10, "Q", 10);
    Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta', TipoOperacion = 'Interna', CodigoProceso = 'C1' "
             "WHERE NumeroOrden = 7");
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', 'F1', 'Uno')");
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', 'F2', 'Dos')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'P', 'F1')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'Q', 'F2')");
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM"); };
    Abrir();
    w->PageControl1->setCurrentIndex(1);
    ASSERT_EQ(Claves(), (QStringList{"5/10/0", "5/20/0", "7/10/0"}));
    QAction* grupos = nullptr;
    for (QAction* a : w->ItemsPopup)
        if (a->text() == "Filtrar Registros por &Grupos de Análisis de Artículos...")
            grupos = a;
    ASSERT_TRUE(grupos);
    const struct
    {
        const char* respuesta;
        QStringList claves;
    } casos[] = {
        {"FAM|F2|F2", {"7/10/0"}},
        {"FAM|F1|F1", {"5/10/0", "5/20/0"}},
        {"FAM|F1|F2", {"5/10/0", "5/20/0", "7/10/0"}},
        // A value with a quote stays a value: no group matches it.
        {"FAM|F1' OR '1'='1|F1' OR '1'='1", {}},
        {"FAM||", {"5/10/0", "5/20/0", "7/10/0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        modulo->MantenimientoLista = [&](const QString&, const QString&) { return QString::fromUtf8(c.respuesta); };
        grupos->trigger();
        EXPECT_EQ(Claves(), c.claves);
    }
    modulo->MantenimientoLista = nullptr;
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaOFOPEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOFOP);
