// The launch window driven as real widgets on both engines: a reserved order launched again
// under its number, the checks as fields are left (an open order's number, a reserved one, a
// serial-numbered article, dates), the fields a sales-order window fills, and a launch that
// fails saying so.
#include "production/ProduccionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "production/core/windows/RegistroProduccion.h"
#include "production/core/windows/TfPRODORDA.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

class VentanaLanzamiento : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERCION", "OPERALT", "OORDALT", "COMPOPED", "LPEDIDO", "DOCUTRON", "BLOBTAB", "RESPDOC",
                              "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        ParametroProduccion("IntervaloSecuencia", 10);
        ParametroProduccion("TipoLanzamiento", "Nivel Inmediato");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, ControlNumerosSerie) VALUES ('A', 'Armario', 'NO'), "
                 "('N', 'Numerado', 'SI')");
        Ruta("A", "R");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
                 "VALUES ('A', 'R', 10, 'P', 2, 'Pieza')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) "
                 "VALUES ('A', 'R', 10, 'Interna')");
        RegistrarProduccion();
        w.reset(qobject_cast<TfPRODORDA*>(TRegistroClases::Instance().CrearVentana("TfPRODORDA", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        sink.Clear();
    }
    void TearDown() override
    {
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ProduccionTest::TearDown();
    }
    void Articulo(const QString& codigo)
    {
        w->EditCodigoArticulo->setText(codigo);
        w->SalirDe(w->EditCodigoArticulo);
    }
    std::unique_ptr<TfPRODORDA> w;
};

TEST_P(VentanaLanzamiento, AReservedOrderIsLaunchedAgainUnderItsNumber)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Situacion, Fecha, FechaInicioPrevista) "
             "VALUES (9, 'A', 4, 'Reservada', ?, ?)", {Dia(3), Dia(3)});
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente) VALUES (9, 'A', 99, 'VIEJO')");
    w->EditNumeroOrden->setText("9");
    w->SalirDe(w->EditNumeroOrden);
    EXPECT_TRUE(MensajeMostrado("¡ Esta orden estaba reservada !"));
    EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(w->EditCantidad->text(), "4");
    w->EditCantidad->setText("5");
    w->EditCodRuta->setEditText("R");
    w->LanzamientoSilencioso = true;
    sink.Clear();
    w->pbConforme->click();
    EXPECT_EQ(w->NuevoNumeroOrdenLanzado, 9);
    EXPECT_EQ(Leer("SELECT Situacion FROM ORDEN WHERE Numero = 9").toString().trimmed(), "Abierta");
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 9").toDouble(), 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CORDEN WHERE CodigoComponente = 'VIEJO'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT Cantidad FROM CORDEN WHERE NumeroOrden = 9 AND CodigoComponente = 'P'").toDouble(), 2);
    EXPECT_EQ(Leer("SELECT Cantidad FROM OORDEN WHERE NumeroOrden = 9").toDouble(), 5);
    // The window is ready for the next order; the final check warned again without filling.
    EXPECT_EQ(w->EditNumeroOrden->text(), "10");
    EXPECT_TRUE(MensajeMostrado("¡ Esta orden estaba reservada !"));
}

TEST_P(VentanaLanzamiento, AnOpenOrdersNumberAsksForANewOne)
{
    Orden(5, "A");
    for (const char* respuesta : {"NO", "SI"}) {
        w->EditNumeroOrden->setText("5");
        sink.Script({respuesta});
        EXPECT_FALSE(w->ValidacionDatosOK(w->EditNumeroOrden));
        EXPECT_TRUE(MensajeMostrado("¡La orden 5 ya está lanzada! ¿Desea asignar un nuevo número?"));
        EXPECT_EQ(w->EditNumeroOrden->text(), QString(respuesta) == "SI" ? "6" : "5") << respuesta;
    }
}

TEST_P(VentanaLanzamiento, TheArticleCompletesTheDialog)
{
    Articulo("A");
    EXPECT_EQ(w->DescripcionArticulo->text(), "Armario");
    EXPECT_EQ(w->EditCodRuta->currentText(), "R");
    // A serial-numbered article gets its range for a whole quantity, "Auto" for an empty lot.
    w->EditCantidad->setText("3");
    Articulo("N");
    EXPECT_EQ(w->EditNumeroLote->text(), "00000001-00000003");
    w->EditNumeroLote->clear();
    w->SalirDe(w->EditNumeroLote);
    EXPECT_EQ(w->EditNumeroLote->text(), "Auto");
    sink.Clear();
    Articulo("NADA");
    EXPECT_TRUE(MensajeMostrado("¡ No Existe el Artículo !"));
}

TEST_P(VentanaLanzamiento, DatesMustBeAfter1890AndAnEmptyDeliveryDatePasses)
{
    Articulo("A");
    w->EditFechaEntrega->clear();
    EXPECT_TRUE(w->ValidacionDatosOK(nullptr));
    w->EditFecha->setText("01/01/1890");
    EXPECT_FALSE(w->ValidacionDatosOK(nullptr));
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Fecha Orden es incorrecta! Repita por favor."));
}

TEST_P(VentanaLanzamiento, ASalesOrderWindowFillsTheFieldsAndChecksThem)
{
    w->setProperty("EsImportacionPedido", true);
    w->setProperty("CodigoArticulo", "A");
    w->setProperty("Cantidad", 7.0);
    w->setProperty("NumeroPedido", "120/1");
    w->setProperty("FechaEntrega", QDate(2027, 2, 1));
    w->setProperty("Observaciones", "Su Pedido N. 7/1");
    bool valida = false;
    QMetaObject::invokeMethod(w.get(), "ValidacionDatosOK", Q_RETURN_ARG(bool, valida),
                              Q_ARG(QObject*, w->pbImportar_Pedido));
    EXPECT_TRUE(valida);
    EXPECT_EQ(w->EditCantidad->text(), "7");
    EXPECT_EQ(w->EditFechaEntrega->text(), "01/02/2027");
    EXPECT_EQ(w->EditCodRuta->currentText(), "R");
    EXPECT_EQ(w->EditObservaciones->toPlainText(), "Su Pedido N. 7/1");
}

TEST_P(VentanaLanzamiento, AFailedLaunchSaysSo)
{
    Ejecutar("DELETE FROM OPERCION");
    Articulo("A");
    w->pbConforme->click();
    EXPECT_TRUE(MensajeMostrado("¡ No se ha podido lanzar la orden !"));
    EXPECT_EQ(w->NuevoNumeroOrdenLanzado, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDEN").toInt(), 0);
}

TEST_P(VentanaLanzamiento, ImportingOrderLinesAddsOrReplacesAndAServedOneChangesNothing)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (120, 'X7')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, Descripcion, SuLineaPedido, "
             "Observaciones) VALUES (120, 1, 'A', 4, 'Pendiente', 'Uno', '1', 'Urgente'), "
             "(120, 2, 'A', 6, 'Pendiente', 'Dos', '2', ''), (120, 3, 'A', 9, 'Terminado', 'Tres', '3', '')");
    w->ImportarLineaPedido(120, 1);
    EXPECT_EQ(w->EditNumeroPedido->text(), "120/1");
    EXPECT_EQ(w->EditCantidad->text(), "4");
    EXPECT_EQ(w->EditObservaciones->toPlainText().remove(QLatin1Char('\r')), "Su Pedido N. X7/1\nUrgente");
    struct Caso
    {
        const char* respuesta;
        const char* pedido;
        const char* cantidad;
    };
    for (const Caso& c : {Caso{"SI", "120/1,120/2", "10"}, Caso{"NO", "120/2", "6"}}) {
        w->EditNumeroPedido->setText("120/1");
        w->EditCantidad->setText("4");
        sink.Script({c.respuesta});
        w->ImportarLineaPedido(120, 2);
        EXPECT_EQ(w->EditNumeroPedido->text(), c.pedido) << c.respuesta;
        EXPECT_EQ(w->EditCantidad->text(), c.cantidad) << c.respuesta;
    }
    sink.Clear();
    w->ImportarLineaPedido(120, 3);
    EXPECT_TRUE(MensajeMostrado("¡La línea del pedido ya está servida (Terminada)!"));
    EXPECT_EQ(w->EditNumeroPedido->text(), "120/2");
    // Typed lines: what is still to ship of both; a line that does not exist is reported.
    w->EditNumeroPedido->setText("120/1,120/2");
    EXPECT_TRUE(w->EditNumeroPedidoExit());
    EXPECT_EQ(w->EditCantidad->text(), "10");
    w->EditNumeroPedido->setText("120/1,999/1");
    EXPECT_FALSE(w->EditNumeroPedidoExit());
    EXPECT_TRUE(MensajeMostrado("¡No existe la línea de pedido 999/1!"));
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaLanzamiento);
