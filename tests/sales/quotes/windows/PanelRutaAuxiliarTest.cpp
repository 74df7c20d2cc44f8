// The routing panel and the quote commands around it, driven in the real quote window over
// both engines: the routing repaired and shown for the current line, times typed by the mode
// asked once, Ctrl+Del, paste into the source routing, the margins access and the duplication
// of the quote shown.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{
class PanelRutaAuxiliar : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC", "PARAALMA",
                              "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO", "BLOBTAB", "FPAGO", "CODIGOOP",
                              "PROCESO", "PROVEEDR", "GCNTROL", "UTILLAJE", "OPERARIO", "OPERALT", "PARAPROD"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
        Ejecutar("INSERT INTO PARAPROD (IdRegistro, UnidadTiempo, IntervaloSecuencia) VALUES (1, 'Horas', 10)");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('TORNO', 'Torno', 40)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, EstadoGlobal, NumeroOfertaOrigen) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Ofertada', 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        LineaOferta(3, 1, "Ofertada", "A");
        LineaOferta(3, 2, "Ofertada", "B");
        // Line 1's operations lost their header; an orphan of a line that is gone.
        for (int n : {10, 20})
            Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                     "CodigoProceso, UnidadTiempo) VALUES ('3/1', 'A', '', ?, 'Interna', 'TORNO', 'Horas')",
                     {n});
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES ('3/9', 'A', '')");
        RegistrarVentanasOfertas();
        w = std::make_unique<TfOCLIOFER>();
        w->show();
        QApplication::processEvents();
        panel = w->PanelRuta;
    }
    void TearDown() override
    {
        w.reset();
        OfertasTest::TearDown();
    }
    void Teclear(QTableWidget* grid, int fila, int columna, const QString& texto)
    {
        grid->setCurrentCell(fila, columna);
        grid->item(fila, columna)->setText(texto);
    }
    std::unique_ptr<TfOCLIOFER> w;
    TPanelRutaAuxiliar* panel = nullptr;
};
} // namespace

TEST_P(PanelRutaAuxiliar, SigueLaLineaYConvierteLosTiempos)
{
    ASSERT_NE(panel, nullptr);
    // Shown: the header came back and the orphan went.
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM RUTAAUX ORDER BY 1"), "3/1");
    EXPECT_EQ(panel->EditNumeroDocumento->text(), "3/1");
    ASSERT_EQ(panel->DBGridOperaciones->rowCount(), 2);
    int preguntas = 0;
    panel->Ruta().SeleccionOpciones = [&](const QString&, const QString&) {
        ++preguntas;
        return QStringLiteral("Sexagesimal");
    };
    // T.Prep is the seventh column: 1.30 typed is 1 h 30 min.
    Teclear(panel->DBGridOperaciones, 0, 6, "1.30");
    EXPECT_EQ(panel->DBGridOperaciones->item(0, 6)->text(), "1.5");
    Teclear(panel->DBGridOperaciones, 0, 7, "0.15");
    // A double click on the process searches the process centres.
    QString buscada;
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        buscada = tabla;
        return QVariant(QVariantList{"TORNO"});
    };
    panel->BuscarCodigo(TTablaRuta::Operaciones, 0, 3);
    InteraccionDatos().BuscarRegistro = nullptr;
    EXPECT_EQ(buscada, "PROCESO");
    EXPECT_EQ(panel->DBGridOperaciones->item(0, 3)->text(), "TORNO");
    // Ctrl+Del on the row being edited does nothing.
    QTest::keyClick(panel->DBGridOperaciones, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX"), "2");
    // Moving to the next row posts it.
    panel->DBGridOperaciones->setCurrentCell(1, 0);
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev, TiempoEjecucionPrev FROM OPERAUX WHERE NumeroOperacion = 10"),
              "1.5,0.25");
    EXPECT_EQ(preguntas, 1);
    // Ctrl+Del on a row at rest deletes it after asking.
    sink.Script({"SI"});
    QTest::keyClick(panel->DBGridOperaciones, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Filas("SELECT NumeroOperacion FROM OPERAUX"), "10");
    // Line 2 has no routing: the panel follows the line (posting the row being typed) and
    // offers to create one.
    Teclear(panel->DBGridOperaciones, 0, 9, "12");
    w->Table2->Last();
    EXPECT_EQ(Filas("SELECT Precio FROM OPERAUX"), "12");
    EXPECT_EQ(panel->EditNumeroDocumento->text(), "3/2");
    EXPECT_FALSE(panel->TieneRuta());
    panel->pbNuevo_CrearRutaAuxiliar->click();
    EXPECT_TRUE(panel->TieneRuta());
    EXPECT_EQ(Filas("SELECT NumeroDocumento, CodigoArticulo FROM RUTAAUX ORDER BY 1"), "3/1,A\n3/2,B");
}

TEST_P(PanelRutaAuxiliar, LineaACostoSigueASuRuta)
{
    ASSERT_NE(panel, nullptr);
    Ejecutar("UPDATE LOFERTA SET TipoPrecio = 'Costo', PrecioCosto = 0 WHERE NumeroOferta = 3 AND Linea = 1");
    w->pbRefrescarClick();
    w->Table2->First();
    panel->Ruta().FijarModoTiempos(kTiempoCentesimal);
    Teclear(panel->DBGridOperaciones, 0, 6, "2");
    Teclear(panel->DBGridOperaciones, 0, 9, "40");
    panel->DBGridOperaciones->setCurrentCell(1, 0);
    TMDAlmacen almacen(nullptr, sesion->Database);
    double m = 0, i = 0, e = 0;
    const double coste = almacen.PrecioCostoUnitario("3/1", 1, m, i, e).ADouble();
    EXPECT_DOUBLE_EQ(coste, 80); // 2 h of set-up at 40 an hour
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCosto FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 1").toDouble(), coste);
    // Without its routing the line's cost is 0.
    sink.Script({"SI"});
    panel->pbEliminar2_RutaAuxiliar->click();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX"), "0");
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCosto FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 1").toDouble(), 0);
}

TEST_P(PanelRutaAuxiliar, PegarEnLaRutaOrigenFallaPorFila)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->PegarOperaciones1->isEnabled());
    panel->Copiar1->trigger();
    EXPECT_TRUE(panel->PegarOperaciones1->isEnabled());
    sink.Clear();
    panel->PegarOperacionesyComponentes1->trigger();
    QStringList avisos;
    for (const auto& e : sink.Shown())
        avisos << e.text;
    EXPECT_EQ(avisos.join('|'),
              "¡Se ha producido un error al grabar la operación 10!|¡Se ha producido un error al grabar la operación 20!");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX"), "2");
}

TEST_P(PanelRutaAuxiliar, AccesoAMargenesYDuplicacion)
{
    ASSERT_NE(panel, nullptr);
    QStringList abiertas;
    w->AbrirVentanaOferta = [&](const QString& clase, int numero) { abiertas << clase + ":" + QString::number(numero); };
    // Without a margin code nothing opens.
    w->AccesoMargenesOferta();
    EXPECT_TRUE(abiertas.isEmpty());
    Ejecutar("UPDATE OFERTA SET CodigoMargen = 'M1' WHERE NumeroOferta = 3");
    w->Table1->Refresh();
    w->AccesoMargenesOferta();
    EXPECT_EQ(abiertas.join('|'), "TfOCLIMAUX:3");

    // Duplicating as a revision shows the copy with its line routings.
    ASSERT_TRUE(w->pbDuplicar->isEnabled());
    sink.Script({"SI", "15/04/2026"});
    w->pbDuplicar->click();
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 4);
    EXPECT_EQ(Filas("SELECT NumeroOfertaOrigen, EstadoGlobal FROM OFERTA WHERE NumeroOferta = 4"), "3,Ofertada");
    EXPECT_EQ(Filas("SELECT EstadoGlobal FROM OFERTA WHERE NumeroOferta = 3"), "Sustituida");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM OPERAUX WHERE NumeroDocumento = '4/1'"), "2");
}

TEST_P(PanelRutaAuxiliar, MargenesYSimuladorDeLaRuta)
{
    ASSERT_NE(panel, nullptr);
    // One internal operation: (1 h × 40 / lot 10) + 0.5 h × 40 = 24 a unit.
    Ejecutar("UPDATE RUTAAUX SET CantidadLote = 10 WHERE NumeroDocumento = '3/1'");
    Ejecutar("DELETE FROM OPERAUX WHERE NumeroOperacion = 20");
    Ejecutar("UPDATE OPERAUX SET TiempoPreparacionPrev = 1, TiempoEjecucionPrev = 0.5, Precio = 40, "
             "PorcentajeMargen = 0");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Diez por ciento')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES "
             "('M1', 1, 'Mano de obra', 'PrecioOperacionesInternas*10/100'), ('M1', 2, 'Fijo', 'VARIABLE+1')");
    panel->Recargar();
    EXPECT_EQ(panel->EditPrecioCosto->text(), "24");
    // Without a margin code on the line there is nothing to bring.
    EXPECT_FALSE(panel->pbRefrescar_Margenes->isEnabled());
    Ejecutar("UPDATE LOFERTA SET CodigoMargen = 'M1' WHERE NumeroOferta = 3 AND Linea = 1");
    panel->Recargar();
    EXPECT_EQ(panel->EditCodigoMargen->text(), "M1");
    EXPECT_EQ(panel->EditDescripcionMargen->text(), "Diez por ciento");
    ASSERT_TRUE(panel->pbRefrescar_Margenes->isEnabled());
    sink.Script({"NO"});
    panel->pbRefrescar_Margenes->click();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM MARGNAUX"), "0");
    sink.Script({"SI"});
    panel->pbRefrescar_Margenes->click();
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE Linea = 1").toDouble(), 2.4);
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE Linea = 2").toDouble(), 1);
    ASSERT_EQ(panel->DBGridMargenes->rowCount(), 2);
    EXPECT_EQ(panel->DBGridMargenes->item(0, 1)->text(), "Mano de obra");
    EXPECT_EQ(panel->DBGridMargenes->item(0, 4)->text(), "2,4");
    EXPECT_EQ(panel->EditTotalMargenes->text(), "3,4");
    EXPECT_EQ(panel->EditPrecioCosto->text(), "27,4");

    // The simulator: unit figures and their totals for the quantity; 0 keeps the unit figures.
    const auto textos = [](const QList<QLineEdit*>& Casillas) {
        QStringList t;
        for (const QLineEdit* e : Casillas)
            t << e->text();
        return t.join('|');
    };
    struct Caso
    {
        const char* cantidad;
        const char* unitarios;
        const char* totales;
    };
    for (const Caso& c : {Caso{"2", "24|0|0|24|3,4|27,4", "48|0|0|48|6,8|54,8"},
                          Caso{"0", "24|0|0|24|3,4|27,4", "0|0|0|0|0|0"}}) {
        panel->EditCantidadSimular->setText(c.cantidad);
        panel->pbAplicar_Simular->click();
        EXPECT_EQ(textos(panel->EditsUnitarios), QString::fromUtf8(c.unitarios)) << c.cantidad;
        EXPECT_EQ(textos(panel->EditsTotales), QString::fromUtf8(c.totales)) << c.cantidad;
    }
    // A quantity that is no number empties the figures and warns once.
    sink.Clear();
    panel->EditCantidadSimular->setText("dos");
    panel->pbAplicar_Simular->click();
    ASSERT_TRUE(sink.Shown().size() == 1);
    EXPECT_EQ(sink.Shown()[0].text, "¡El valor de Cantidad es incorrecto! Repita por favor.");
    EXPECT_EQ(textos(panel->EditsUnitarios) + textos(panel->EditsTotales), "|||||" "|||||");
}

TEST_P(PanelRutaAuxiliar, MargenesSimplesDeLaRuta)
{
    ASSERT_NE(panel, nullptr);
    Ejecutar("UPDATE RUTAAUX SET CantidadLote = 10 WHERE NumeroDocumento = '3/1'");
    Ejecutar("DELETE FROM OPERAUX WHERE NumeroOperacion = 20");
    Ejecutar("UPDATE OPERAUX SET TiempoPreparacionPrev = 1, TiempoEjecucionPrev = 0.5, Precio = 40, "
             "PorcentajeMargen = 0");
    Ejecutar("UPDATE PARAGENE SET ModoMargenBeneficio = 'Simple', MargenBeneficioManoObra = 10, "
             "MargenBeneficioExternos = 0, MargenBeneficioMaterial = 0");
    struct Restaurar
    {
        ~Restaurar() { ModuloDatos = nullptr; }
    } restaurar;
    ModuloDatos = modulo.get();
    modulo->ParamGeneralesAfterPost();
    panel->Recargar();
    // In this mode the lines are the three fixed ones, without a margin code on the line.
    EXPECT_EQ(panel->pbRefrescar_Margenes->text(), "  Refrescar");
    EXPECT_TRUE(panel->EditCodigoMargen->isHidden());
    EXPECT_TRUE(panel->DBGridMargenes->isColumnHidden(3));
    ASSERT_TRUE(panel->pbRefrescar_Margenes->isEnabled());
    sink.Script({"SI"});
    panel->pbRefrescar_Margenes->click();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM MARGNAUX WHERE NumeroDocumento = '3/1'"), "3");
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE Linea = 1").toDouble(), 2.4);
    ASSERT_EQ(panel->DBGridMargenes->rowCount(), 3);
    EXPECT_EQ(panel->DBGridMargenes->item(0, 4)->text(), "2,4");
}

TEST_P(PanelRutaAuxiliar, CambiosDeUnaLineaLanzadaLleganALaOrden)
{
    ASSERT_NE(panel, nullptr);
    for (const char* t : {"ORDEN", "OORDEN", "CORDEN", "OPERCION", "COMPONEN", "PARTE"})
        Tabla(QString::fromLatin1(t));
    // Line 3/1 became order line 8/1, made by order 1 with a work part on operation 10.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, NumeroOferta, LineaOferta) "
             "VALUES (8, 1, 'A', 3, 1)");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, NumeroPedido, Situacion) VALUES (1, 'A', '8/1', 'Abierta')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
             "TiempoPreparacionPrev) VALUES (1, 10, 'A', 10, 0)");
    Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia) "
             "VALUES (2, '2026-03-10', '1899-12-30 08:30:00', 0, 1, 10)");
    int reposts = 0;
    ServicioProduccion().ActualizarParte = [&](int, int, const QDateTime&, const QDate&) {
        ++reposts;
        return true;
    };
    struct Restaurar
    {
        ~Restaurar() { ServicioProduccion().ActualizarParte = nullptr; }
    } restaurar;
    panel->Ruta().FijarModoTiempos(kTiempoCentesimal);
    // An operation's set-up time reaches the order without a question.
    Teclear(panel->DBGridOperaciones, 0, 6, "2");
    panel->DBGridOperaciones->setCurrentCell(1, 0);
    EXPECT_EQ(Filas("SELECT TiempoPreparacionPrev FROM OORDEN"), "2");
    EXPECT_TRUE(panel->Propagacion().Respuesta().isEmpty());
    // A new component: asked once, added to the order, its work part re-posted.
    panel->PageControl3->setCurrentWidget(panel->DBGridComponentes);
    panel->NuevaFila(TTablaRuta::Componentes);
    Teclear(panel->DBGridComponentes, 0, 1, "B");
    Teclear(panel->DBGridComponentes, 0, 4, "3");
    sink.Script({"SI"});
    ASSERT_TRUE(panel->GrabarEdicion(TTablaRuta::Componentes));
    EXPECT_EQ(panel->Propagacion().Respuesta(), "SI");
    EXPECT_EQ(Filas("SELECT NumeroSecuencia, CodigoComponente, Cantidad FROM CORDEN"), "10,B,3");
    EXPECT_EQ(reposts, 1);
    // Ctrl+Del asks only whether to delete: the answer stands for the panel's life.
    sink.Script({"SI"});
    QTest::keyClick(panel->DBGridComponentes, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM COMPOAUX"), "0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM CORDEN"), "0");
    EXPECT_EQ(reposts, 2);
}

TEST_P(PanelRutaAuxiliar, LineasDeMargenTecleadas)
{
    ASSERT_NE(panel, nullptr);
    // One internal operation of 24 a unit; the line's margin code brings two lines.
    Ejecutar("UPDATE RUTAAUX SET CantidadLote = 10 WHERE NumeroDocumento = '3/1'");
    Ejecutar("DELETE FROM OPERAUX WHERE NumeroOperacion = 20");
    Ejecutar("UPDATE OPERAUX SET TiempoPreparacionPrev = 1, TiempoEjecucionPrev = 0.5, Precio = 40, "
             "PorcentajeMargen = 0");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Diez por ciento')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES "
             "('M1', 1, 'Mano de obra', 'PrecioOperacionesInternas*10/100'), ('M1', 2, 'Fijo', 'VARIABLE+1')");
    // The quote's own margins page is open only while the line's routing has a margin code.
    EXPECT_FALSE(w->TabMargenes->isEnabled());
    Ejecutar("UPDATE LOFERTA SET CodigoMargen = 'M1' WHERE NumeroOferta = 3 AND Linea = 1");
    panel->Recargar();
    EXPECT_TRUE(w->TabMargenes->isEnabled());
    sink.Script({"SI"});
    panel->pbRefrescar_Margenes->click();
    ASSERT_EQ(panel->DBGridMargenes->rowCount(), 2);
    QTableWidget* g = panel->DBGridMargenes;
    EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g->item(0, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(g->item(0, 4)->flags() & Qt::ItemIsEditable);
    // A formula typed: its result is worked out as the line is posted (leaving the row).
    Teclear(g, 1, 2, "4");
    Teclear(g, 1, 3, "VARIABLE*PrecioOperacionesInternas");
    g->setCurrentCell(0, 1);
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE Linea = 2").toDouble(), 96);
    EXPECT_EQ(g->item(1, 4)->text(), "96");
    EXPECT_EQ(panel->EditTotalMargenes->text(), "98,4");
    // A word that is no variable counts 1 and is warned about once.
    sink.Clear();
    Teclear(g, 0, 3, "Descuento*5");
    ASSERT_TRUE(panel->GrabarMargen());
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE Linea = 1").toDouble(), 5);
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_TRUE(sink.Shown()[0].text.contains("Descuento"));
    // The expression builder offers the routing's variables; its formula goes into the line.
    QStringList ofrecidas;
    panel->GeneradorExpresiones = [&](const QStringList& Variables, const QString& Expresion) {
        ofrecidas = Variables;
        EXPECT_EQ(Expresion, "Descuento*5");
        return QStringLiteral("PrecioComponentes+3");
    };
    g->setCurrentCell(0, 3);
    panel->DBGrid5EditButtonClick();
    EXPECT_EQ(ofrecidas.join(','), "VARIABLE,PrecioOperacionesInternas,PrecioOperacionesExternas,PrecioComponentes");
    ASSERT_TRUE(panel->GrabarMargen());
    EXPECT_EQ(Filas("SELECT Expresion, Resultado FROM MARGNAUX WHERE Linea = 1"), "PrecioComponentes+3,3");
    // Insert adds a line after the last; Ctrl+Del deletes the current one after asking.
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(2, 0)->text(), "3");
    Teclear(g, 2, 1, "Transporte");
    Teclear(g, 2, 3, "7");
    ASSERT_TRUE(panel->GrabarMargen());
    EXPECT_EQ(Filas("SELECT Linea, Descripcion, Resultado FROM MARGNAUX WHERE Linea = 3"), "3,Transporte,7");
    g->setCurrentCell(0, 1);
    sink.Script({"SI"});
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Filas("SELECT Linea FROM MARGNAUX ORDER BY Linea"), "2\n3");
}

TEST_P(PanelRutaAuxiliar, MemosDeLasOperaciones)
{
    ASSERT_NE(panel, nullptr);
    Ejecutar("INSERT INTO GCNTROL (Codigo) VALUES ('G1'), ('G2')");
    Ejecutar("INSERT INTO UTILLAJE (Codigo) VALUES ('U1')");
    Ejecutar("UPDATE OPERAUX SET CodigoGama = ?, CodigoUtillaje = 'U1', DescripcionAmpliada = 'Pulir' "
             "WHERE NumeroOperacion = 10",
             {QStringLiteral("G1\r\n\r\nG2")});
    panel->Recargar();
    QTableWidget* g = panel->DBGridOperaciones;
    // Memos of codes show their first line, "..." when more follow; an empty one stays empty.
    EXPECT_EQ(g->item(0, 15)->text(), "G1...");
    EXPECT_EQ(g->item(0, 14)->text(), "U1");
    EXPECT_EQ(g->item(1, 15)->text(), "");
    // The program's text viewer shows the memo whole and hands back what it holds.
    {
        QString texto = QStringLiteral("A\r\nB");
        QTimer::singleShot(0, [] {
            if (QWidget* visor = QApplication::activeModalWidget())
                visor->close();
        });
        ASSERT_TRUE(panel->EditorMemo("Operación 10 - Utillajes", "UTILLAJE;0", texto));
        EXPECT_EQ(texto, "A\r\nB");
    }
    QStringList llamadas;
    panel->EditorMemo = [&](const QString& Titulo, const QString& Busqueda, QString& Texto) {
        llamadas << Titulo + "|" + Busqueda + "|" + QString(Texto).replace("\r\n", "/");
        Texto = Titulo.endsWith("Control") ? QStringLiteral("G2\r\nG1") : QStringLiteral("Pulir\r\ny abrillantar");
        return true;
    };
    // The cell's "..." button opens the viewer on the memo.
    g->setCurrentCell(0, 15);
    g->editItem(g->item(0, 15));
    auto* boton = g->findChild<QToolButton*>("pbPuntos");
    ASSERT_NE(boton, nullptr);
    boton->click();
    EXPECT_EQ(llamadas.join('#'), "Operación 10 - Gamas de Control|GCNTROL;0|G1//G2");
    EXPECT_EQ(g->item(0, 15)->text(), "G2...");
    panel->EditarMemo(TTablaRuta::Operaciones, 0, 5);
    EXPECT_EQ(llamadas.value(1), "Operación 10 - Descripción Ampliada||Pulir");
    // Leaving the row posts the texts whole.
    g->setCurrentCell(1, 0);
    EXPECT_EQ(Leer("SELECT CodigoGama FROM OPERAUX WHERE NumeroOperacion = 10").toString(), "G2\r\nG1");
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM OPERAUX WHERE NumeroOperacion = 10").toString(),
              "Pulir\r\ny abrillantar");
}

TEST_P(PanelRutaAuxiliar, CancelarNoCompruebaYDescartaLaFila)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(w->pbCancelar->isEnabled());
    // A process centre that does not exist, left with the focus on Cancelar: no check, no post.
    Teclear(panel->DBGridOperaciones, 0, 3, "NOEXISTE");
    EXPECT_TRUE(panel->Editando());
    ASSERT_TRUE(w->pbCancelar->isEnabled());
    w->pbCancelar->setFocus();
    QApplication::processEvents();
    sink.Clear();
    panel->DBGridOperaciones->setCurrentCell(0, 4);
    panel->DBGridOperaciones->setCurrentCell(1, 4);
    EXPECT_TRUE(sink.Shown().empty());
    EXPECT_EQ(Filas("SELECT CodigoProceso FROM OPERAUX WHERE NumeroOperacion = 10"), "TORNO");
    // Cancelar drops the row.
    w->pbCancelar->click();
    EXPECT_FALSE(panel->Editando());
    EXPECT_FALSE(w->pbCancelar->isEnabled());
    EXPECT_EQ(panel->DBGridOperaciones->item(0, 3)->text(), "TORNO");
    EXPECT_EQ(Filas("SELECT CodigoProceso FROM OPERAUX WHERE NumeroOperacion = 10"), "TORNO");
    // Elsewhere the cell is checked as it is left.
    panel->DBGridOperaciones->setFocus();
    Teclear(panel->DBGridOperaciones, 0, 3, "NOEXISTE");
    panel->DBGridOperaciones->setCurrentCell(0, 4);
    ASSERT_FALSE(sink.Shown().empty());
    EXPECT_EQ(sink.Shown().back().text, "¡ No existe el Centro de Proceso !");
    EXPECT_EQ(panel->DBGridOperaciones->currentColumn(), 3);
}

TEST_P(PanelRutaAuxiliar, UnaFilaDeRutaEnCursoPoneLosBotonesDeEdicionYConformeLaGraba)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(w->pbConforme->isEnabled());
    EXPECT_TRUE(w->pbAgregar->isEnabled());
    Teclear(panel->DBGridOperaciones, 0, 9, "12");
    ASSERT_TRUE(panel->Editando());
    EXPECT_TRUE(w->pbConforme->isEnabled());
    EXPECT_TRUE(w->pbCancelar->isEnabled());
    for (QPushButton* b : {w->pbAgregar, w->pbEliminar, w->pbRefrescar})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    w->pbConforme->click();
    EXPECT_FALSE(panel->Editando());
    EXPECT_EQ(Filas("SELECT Precio FROM OPERAUX WHERE NumeroOperacion = 10"), "12");
    EXPECT_FALSE(w->pbConforme->isEnabled());
    EXPECT_TRUE(w->pbAgregar->isEnabled());
    // A row the checks refuse stays, with its message, and the buttons stay those of an edit.
    Teclear(panel->DBGridOperaciones, 0, 3, "NOEXISTE");
    sink.Clear();
    w->pbConforme->click();
    EXPECT_TRUE(panel->Editando());
    EXPECT_FALSE(sink.Shown().empty());
    EXPECT_TRUE(w->pbConforme->isEnabled());
    EXPECT_EQ(Filas("SELECT CodigoProceso FROM OPERAUX WHERE NumeroOperacion = 10"), "TORNO");
}

TEST_P(PanelRutaAuxiliar, LoteDeLaRutaRecalculaElCosteDeLaLinea)
{
    ASSERT_NE(panel, nullptr);
    // 2 h of set-up at 40 an hour: 80 a unit with no lot.
    Ejecutar("UPDATE LOFERTA SET TipoPrecio = 'Costo', PrecioCosto = 80 WHERE NumeroOferta = 3 AND Linea = 1");
    Ejecutar("UPDATE OPERAUX SET TiempoPreparacionPrev = 2, Precio = 40 WHERE NumeroOperacion = 10");
    w->pbRefrescarClick();
    w->Table2->First();
    // A lot of 10 spreads the set-up: the line's cost follows as the header is posted.
    panel->EditCantidadLote->setText("10");
    emit panel->EditCantidadLote->editingFinished();
    EXPECT_EQ(Filas("SELECT CantidadLote FROM RUTAAUX WHERE NumeroDocumento = '3/1'"), "10");
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCosto FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 1").toDouble(), 8);
    EXPECT_EQ(panel->EditPrecioCosto->text(), "8");
    EXPECT_EQ(w->DBGrid1->SelectedField()->FieldName(), "PrecioCosto");
    // Without set-up times the lot changes no cost: the grid stays where it was.
    Ejecutar("UPDATE OPERAUX SET TiempoPreparacionPrev = 0");
    panel->Recargar();
    w->DBGrid1->SetSelectedIndex(0);
    const QString primera = w->DBGrid1->SelectedField()->FieldName();
    panel->EditCantidadLote->setText("5");
    emit panel->EditCantidadLote->editingFinished();
    EXPECT_EQ(Filas("SELECT CantidadLote FROM RUTAAUX WHERE NumeroDocumento = '3/1'"), "5");
    EXPECT_EQ(w->DBGrid1->SelectedField()->FieldName(), primera);
}

INSTANTIATE_FOR_ENGINES(PanelRutaAuxiliar);
