// The routing panel's copies in the real quote window over both engines: a line's routing
// created empty or imported from a production routing or another line's routing (with the
// margins offered), and the work-order template button with its questions, once up to the real
// template window placed on the new template.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDP.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace
{
// Each test starts from the same small quote 3 in the real window, with routing switched on, and
// works through the panel's own buttons. Questions are answered from the fixture's scripted sink
// and read back with Mostrados(); results are checked by querying the tables.
class PanelCopiasRuta : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        // A return inside the base SetUp leaves only that function, so a skip or a fatal failure
        // has to be tested here. Without it the inserts below would go on regardless; w and panel
        // simply stay null.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "PARAALMA",
                              "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO", "BLOBTAB", "FPAGO", "CODIGOOP",
                              "PROCESO", "PROVEEDR", "GCNTROL", "UTILLAJE", "OPERARIO", "OPERALT", "PARAPROD", "RUTA",
                              "OPERCION", "COMPONEN", "ORDENFP", "UDADINTP", "UDADEXTP", "UDADCOMP"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        // An UPDATE, not an INSERT: it relies on the base fixture having left a PARAOCLI row, and
        // would silently change nothing without one.
        Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
        Ejecutar("INSERT INTO PARAPROD (IdRegistro, UnidadTiempo, IntervaloSecuencia) VALUES (1, 'Horas', 10)");
        // The rate of 40 is what an imported operation priced at 0 ends up with; see R7 below.
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        // Only A and B are articles. NUEVO, used as a component further down, must stay out of
        // this list or the tests lose the case of a missing article.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        // The date travels as a bound parameter, so the statement holds no date literal that both
        // engines would have to read alike.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, EstadoGlobal, NumeroOfertaOrigen) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Ofertada', 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        LineaOferta(3, 1, "Ofertada", "A");
        LineaOferta(3, 2, "Ofertada", "B");
        LineaOferta(3, 3, "Ofertada", "A");
        // Line 1's routing: an internal operation and a component that is no article yet.
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion, CantidadLote) "
                 "VALUES ('3/1', 'A', '', 'Ruta A', 0)");
        // The two times are added up in the template: 0.5 + 0.25 gives the 0.75 expected in
        // UDADINTP, and the price of 40 arrives there as Tarifa.
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                 "CodigoProceso, Descripcion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio) "
                 "VALUES ('3/1', 'A', '', 10, 'Interna', 'TORNO', 'Torneado', 0.5, 0.25, 'Horas', 40)");
        // Importe is the price with its margin, 10 + 20 % = 12. The template test expects 12, so
        // it shows that the amount with margin is carried over and not the bare price.
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                 "Descripcion, Cantidad, Precio, PorcentajeMargen, Importe) "
                 "VALUES ('3/1', 'A', '', 10, 'NUEVO', 'Pieza nueva', 1, 10, 20, 12)");
        // B's production routing R7.
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES ('B', 'R7', 'Ruta B')");
        // Precio is 0 on purpose: the 40 found after the import cannot come from this row.
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                 "Descripcion, Precio) VALUES ('B', 'R7', 10, 'Interna', 'TORNO', 'Torneado', 0)");
        RegistrarVentanasOfertas();
        w = std::make_unique<TfOCLIOFER>();
        w->show();
        QApplication::processEvents();
        panel = w->PanelRuta;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // panel without checking it again.
        ASSERT_NE(panel, nullptr);
        // The lambda reads acceso at the moment of the call, so a test can change the right
        // between two clicks.
        panel->Copias().AccesoMaestroArticulos = [this] { return acceso; };
        // Stands in for opening a window: it only notes "class:key". A test that wants the real
        // window sets this hook back to null.
        panel->AbrirVentanaRuta = [this](const QString& clase, const QString& clave) { abiertas << clase + ":" + clave; };
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, while the data it was opened on is
        // still there. panel must not be used after this.
        w.reset();
        OfertasTest::TearDown();
    }
    // The questions and messages shown since the last call, each "kind:text".
    QStringList Mostrados()
    {
        // Reading also empties the sink, so whatever was shown since the last call lands in the
        // next result. Kinds seen here are C for a yes/no question, P for a value to type and A
        // for a plain message.
        QStringList m;
        for (const auto& e : sink.Shown())
            m << e.kind + ":" + e.text;
        sink.Clear();
        return m;
    }
    std::unique_ptr<TfOCLIOFER> w;
    TPanelRutaAuxiliar* panel = nullptr;
    QString acceso = QStringLiteral("Total");
    QStringList abiertas;
};

// Which of the two update questions appears depends on the customer of the existing template
// against the quote's, which is 1: OTRO belongs to 9 and gives this one, PLA belongs to 1 and
// gives the next.
const QString kOtroCliente =
    QStringLiteral("C:Existe una plantilla de OT para este artículo (cliente diferente). ¿Desea actualizarla?");
const QString kMismoCliente =
    QStringLiteral("C:Existe una plantilla de OT para este artículo y cliente. ¿Desea actualizarla?");
const QString kNueva = QStringLiteral("C:¿Desea crear una nueva plantilla de OT?");
const QString kCodigo = QStringLiteral("P:Indique el código de la nueva plantilla de OT.");
const QString kRevisar = QStringLiteral("C:¿Desea revisar la nueva plantilla de OT generada?");
} // namespace

// The steps build on each other: the templates and the article left by one click decide which
// questions the next one asks.
TEST_P(PanelCopiasRuta, PlantillaDeOTDesdeElBoton)
{
    panel->SeguirLinea(3, 1, "A");
    ASSERT_TRUE(panel->TieneRuta());
    ASSERT_TRUE(panel->pbCrearRutaProduccion->isEnabled());
    // Without the right to create articles the component that is no article stops it.
    acceso = "Solo Lectura";
    sink.Clear();
    panel->pbCrearRutaProduccion->click();
    EXPECT_EQ(Mostrados(), QStringList{"A:Algunos componentes no existen en el sistema y usted no tiene permisos para "
                                       "crear artículos."});
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ORDENFP"), "0");

    // Another customer's template is offered; "NO" then "SI" makes a second one.
    acceso = "Total";
    Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, CodigoArticulo, CodigoCliente) VALUES ('OTRO', 'A', 9)");
    // Answers are used in the order of the questions. Five entries are shown but four answers
    // suffice, because the message about created articles asks nothing.
    sink.Script({"NO", "SI", "PLA", "SI"});
    panel->pbCrearRutaProduccion->click();
    EXPECT_EQ(Mostrados(), (QStringList{kOtroCliente, kNueva, kCodigo,
                                        "A:Los siguientes componentes han sido creados en el Maestro de Artículos. No "
                                        "olvide completar sus datos.\r\nNUEVO - Pieza nueva",
                                        kRevisar}));
    // OTRO keeps its empty description, so declining the update left it alone. PLA takes its
    // customer from the quote and its description from the routing.
    EXPECT_EQ(Filas("SELECT CodigoPlantilla, CodigoArticulo, CodigoCliente, Descripcion FROM ORDENFP ORDER BY 1"),
              "OTRO,A,9,\nPLA,A,1,Ruta A");
    EXPECT_EQ(Filas("SELECT Unidad, Tiempo, Tarifa FROM UDADINTP"), "10,0.75,40");
    EXPECT_EQ(Filas("SELECT Unidad, CodigoArticulo, Precio FROM UDADCOMP"), "10,NUEVO,12");
    EXPECT_EQ(abiertas, QStringList{"TfFABRORDP:PLA"});

    // Now the customer's own is offered and replaced.
    Ejecutar("UPDATE OPERAUX SET TiempoEjecucionPrev = 1");
    sink.Script({"SI", "NO"});
    panel->pbCrearRutaProduccion->click();
    // NUEVO became an article in the previous step, so the message about created components does
    // not come back.
    EXPECT_EQ(Mostrados(), (QStringList{kMismoCliente, kRevisar}));
    // The single row shows that the old operation was replaced and not added to: 0.5 + 1 = 1.5.
    EXPECT_EQ(Filas("SELECT Unidad, Tiempo FROM UDADINTP"), "10,1.5");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ORDENFP"), "2");

    // A code that exists is asked again; "NO" to trying again ends with nothing written.
    sink.Script({"NO", "SI", "OTRO", "SI", "PLB", "NO"});
    panel->pbCrearRutaProduccion->click();
    // OTRO and PLA both exist for article A by now, and the customer's own template is the one
    // offered.
    EXPECT_EQ(Mostrados(), (QStringList{kMismoCliente, kNueva, kCodigo,
                                        "C:El código indicado ya existe. ¿Desea intentarlo de nuevo?", kCodigo, kRevisar}));
    EXPECT_EQ(Filas("SELECT CodigoPlantilla FROM ORDENFP ORDER BY 1"), "OTRO\nPLA\nPLB");
    sink.Script({"NO", "SI", "PLB", "NO"});
    panel->pbCrearRutaProduccion->click();
    EXPECT_EQ(Mostrados(), (QStringList{kMismoCliente, kNueva, kCodigo,
                                        "C:El código indicado ya existe. ¿Desea intentarlo de nuevo?"}));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ORDENFP"), "3");
    // Declining every question writes nothing.
    sink.Script({"NO", "NO"});
    panel->pbCrearRutaProduccion->click();
    // After the second "NO" the code is not even asked for.
    EXPECT_EQ(Mostrados().size(), 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ORDENFP"), "3");
}

// Without a stand-in the new template is reviewed in the program's template window, on its code.
TEST_P(PanelCopiasRuta, LaPlantillaNuevaSeRevisaEnSuVentana)
{
    ModuloDatos = modulo.get();
    const QString usuario = CodigoUsuarioActivo;
    // A local object does the clean-up so that it also happens when an ASSERT returns early;
    // otherwise the global module and user would leak into later tests.
    struct TRestaurar
    {
        QString Usuario;
        ~TRestaurar()
        {
            ModuloDatos = nullptr;
            CodigoUsuarioActivo = Usuario;
            // The windows are gathered first and deleted afterwards through QPointer: if deleting
            // one takes another with it, that pointer turns null and its delete does nothing.
            QList<QPointer<QWidget>> ventanas;
            for (QWidget* v : QApplication::topLevelWidgets())
                if (qobject_cast<TfFABRORDP*>(v))
                    ventanas << v;
            for (const QPointer<QWidget>& v : ventanas)
                delete v.data();
        }
    } restaurar{usuario};
    Usuarios({TUsuario("TOTAL")});
    CodigoUsuarioActivo = "TOTAL";
    RegistrarOrdenesTrabajo();
    panel->AbrirVentanaRuta = nullptr;
    panel->SeguirLinea(3, 1, "A");
    // No template exists yet in this test, so there is no update question: the answers are for
    // creating, the code and the review.
    sink.Script({"SI", "PLA", "SI"});
    panel->pbCrearRutaProduccion->click();
    QApplication::processEvents();
    EXPECT_EQ(Mostrados().last(), kRevisar);
    // The panel hands back no pointer to the window it opens, so it is looked for by type among
    // the top-level ones.
    TfFABRORDP* plantillas = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfFABRORDP*>(v))
            plantillas = p;
    ASSERT_NE(plantillas, nullptr);
    EXPECT_TRUE(plantillas->isVisible());
    // Trimmed so that blanks padding a fixed-width column do not matter.
    EXPECT_EQ(plantillas->Table1->FieldByName("CodigoPlantilla")->AsString().trimmed(), "PLA");
    EXPECT_EQ(plantillas->Table2->FieldByName("Unidad")->AsString().trimmed(), "10");
    EXPECT_EQ(plantillas->Table2->FieldByName("CodigoArticulo")->AsString().trimmed(), "NUEVO");
}

TEST_P(PanelCopiasRuta, PlantillaDeOTDeUnaRutaSinArticulo)
{
    // A line without article: the template's article is chosen, its code proposed as the code.
    LineaOferta(3, 4, "Ofertada", "");
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion, CantidadLote) "
             "VALUES ('3/4', '', '', 'Sin artículo', 0)");
    panel->SeguirLinea(3, 4, "");
    ASSERT_TRUE(panel->TieneRuta());
    QStringList buscadas;
    // This hook is global and captures a local by reference, so it is cleared right after the
    // click, before any check.
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscadas << tabla;
        return QVariant(QVariantList{"B"});
    };
    sink.Clear();
    // Two answers for four questions: with the script used up, the code prompt keeps the proposed
    // value, which is why the template ends up as B.
    sink.Script({"SI", "SI"});
    panel->pbCrearRutaProduccion->click();
    InteraccionDatos().BuscarRegistro = nullptr;
    EXPECT_EQ(buscadas, QStringList{"ARTICULO"});
    EXPECT_EQ(Mostrados(), (QStringList{"C:La Ruta Auxiliar no tiene un Artículo definido. Debe escoger uno. ¿Desea "
                                        "continuar?",
                                        kNueva, kCodigo, kRevisar}));
    EXPECT_EQ(Filas("SELECT CodigoPlantilla, CodigoArticulo, Descripcion FROM ORDENFP"), "B,B,Sin artículo");
    // "NO" to choosing an article ends it.
    sink.Script({"NO"});
    panel->pbCrearRutaProduccion->click();
    EXPECT_EQ(Mostrados().size(), 1);
}

TEST_P(PanelCopiasRuta, CrearRutaAuxiliarImportando)
{
    QStringList busquedas;
    QVariant eleccion;
    // eleccion is captured by reference and starts as an invalid QVariant, which stands for a
    // search closed without choosing; assigning it later changes what the next search returns.
    panel->BuscarConDefecto = [&](const QString& tabla, int indice, const QString& defecto) {
        busquedas << tabla + "/" + QString::number(indice) + "/" + defecto;
        return eleccion;
    };
    // From a production routing: nothing chosen writes nothing, then B's routing R7.
    panel->SeguirLinea(3, 2, "B");
    ASSERT_FALSE(panel->TieneRuta());
    sink.Clear();
    sink.Script({"SI", "NO"});
    panel->pbNuevo_CrearRutaAuxiliar->click();
    EXPECT_FALSE(panel->TieneRuta());
    eleccion = QVariantList{"B", "R7"};
    sink.Script({"SI", "NO"});
    panel->pbNuevo_CrearRutaAuxiliar->click();
    // The search opens on the line's own article as its default, here B.
    EXPECT_EQ(busquedas, (QStringList{"RUTA/0/B", "RUTA/0/B"}));
    EXPECT_EQ(Mostrados(),
              (QStringList{"C:¿Desea importar los datos desde una Ruta ya existente?",
                           "C:¿Desea importar los datos desde una Ruta Auxiliar (SI) o desde una Ruta de Producción (NO)?",
                           "C:¿Desea importar los datos desde una Ruta ya existente?",
                           "C:¿Desea importar los datos desde una Ruta Auxiliar (SI) o desde una Ruta de Producción (NO)?"}));
    ASSERT_TRUE(panel->TieneRuta());
    EXPECT_EQ(panel->EditCodigoRuta->text(), "R7");
    ASSERT_EQ(panel->DBGridOperaciones->rowCount(), 1);
    EXPECT_EQ(Filas("SELECT NumeroOperacion, Precio FROM OPERAUX WHERE NumeroDocumento = '3/2'"), "10,40");

    // From line 1's routing into line 3, with the line's margins offered afterwards.
    Tabla("MARGEN");
    Tabla("LMARGEN");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('M1', 'Margen', 'Hoja Ruta Aux.')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 1, 'Todo', '10')");
    Ejecutar("UPDATE LOFERTA SET CodigoMargen = 'M1' WHERE Linea = 3");
    panel->SeguirLinea(3, 3, "A");
    eleccion = QVariantList{"3/1", "A", ""};
    sink.Script({"SI", "SI", "SI"});
    panel->pbNuevo_CrearRutaAuxiliar->click();
    EXPECT_EQ(busquedas.last(), "RUTAAUX/2/A");
    EXPECT_EQ(Mostrados().last(), "C:¿Desea actualizar los márgenes de la ruta auxiliar?");
    ASSERT_TRUE(panel->TieneRuta());
    // The component is copied although NUEVO is no article here: importing does not demand that it
    // exist.
    EXPECT_EQ(Filas("SELECT CodigoComponente, Importe FROM COMPOAUX WHERE NumeroDocumento = '3/3'"), "NUEVO,12");
    // The margin's formula is the constant 10, so its result does not depend on the routing's
    // costs.
    EXPECT_EQ(Filas("SELECT Linea, Resultado FROM MARGNAUX WHERE NumeroDocumento = '3/3'"), "1,10");
}

TEST_P(PanelCopiasRuta, CrearRutaAuxiliarVacia)
{
    panel->SeguirLinea(3, 2, "B");
    // One "NO" is enough: the question about the kind of source comes only after agreeing to
    // import.
    sink.Script({"NO"});
    panel->pbNuevo_CrearRutaAuxiliar->click();
    ASSERT_TRUE(panel->TieneRuta());
    // The trailing comma is the empty routing code; an imported routing would bring its own, as R7
    // does.
    EXPECT_EQ(Filas("SELECT NumeroDocumento, CodigoArticulo, CodigoRuta FROM RUTAAUX WHERE NumeroDocumento = '3/2'"),
              "3/2,B,");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX WHERE NumeroDocumento = '3/2'"), "0");
}

INSTANTIATE_FOR_ENGINES(PanelCopiasRuta);
