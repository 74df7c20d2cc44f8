// The cash movements window on both engines, driven offscreen: a new row's defaults, the kind
// typed by its letter and the document columns it opens, the customer a kind keeps or loses,
// advances on tickets, the agent check, and an advance posted into the company chosen for it
// that afterwards keeps its amount and is not deleted.
#include "CobrosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Informe.h"
#include "pos/windows/TfPUNTMOVI.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{

class VentanaMovimientos : public CobrosTest
{
protected:
    void SetUp() override
    {
        CobrosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("ALBARAN");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha) VALUES (900, 1, '2024-03-01')");
        modulo->ImprimirInformeEn = [this](TInforme&, const QString&) { return ++tarjetas, true; };
        modulo->DialogoImpresion = [this](TInforme&) { return ++tarjetas, true; };
        modulo->BusquedaTexto = [this](const QString& tabla) { return tabla == "EMPRESA" ? empresa : QString(); };
        tpv->CodigoAgenteTickets = 3;
        tpv->CuentaCajaTicket = "5700000";
        if (QDate::currentDate().year() != 2024)
            Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (?, 1, 1, 'Apertura')",
                     {QDate::currentDate().year()});
        TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = tpv.get();
        w = std::make_unique<TfPUNTMOVI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TRegistroModulos::Instance().Instancia("TMDPuntoVenta") = nullptr;
        CobrosTest::TearDown();
    }
    TField* Campo(const char* nombre) { return w->Table1->FieldByName(nombre); }
    bool Editable(const char* campo)
    {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return !w->DBGrid1->Columns[i]->ReadOnly;
        return false;
    }
    // A new row of that kind and amount, saved.
    bool Nuevo(const char* tipo, double importe, const QVariant& documento = {}, const QVariant& tercero = {})
    {
        w->AgregarClick();
        Campo("Tipo")->SetValue(tipo);
        Campo("Importe")->SetValue(importe);
        Campo("NumeroEfecto")->SetValue(documento);
        Campo("CodigoClienteProveedor")->SetValue(tercero);
        const bool grabado = w->GrabarDatos();
        QApplication::processEvents();
        w->pbCancelarClick();
        return grabado;
    }
    std::unique_ptr<TfPUNTMOVI> w;
    int tarjetas = 0;
    QString empresa;
};

TEST_P(VentanaMovimientos, ANewRowStartsAsAWithdrawalOfNowByTheTerminalsAgent)
{
    EXPECT_EQ(w->windowTitle(), "Introducción de Movimientos de Caja");
    EXPECT_EQ(w->DBGrid1->Columns[3]->PickList, TfPUNTMOVI::Tipos());
    w->AgregarClick();
    EXPECT_EQ(Campo("Contador")->AsInteger(), 1);
    EXPECT_EQ(Campo("Tipo")->AsString(), "Retirada");
    EXPECT_EQ(Campo("CodigoAgente")->AsInteger(), 3);
    EXPECT_EQ(Campo("Fecha")->AsDateTime().date(), QDate::currentDate());
    EXPECT_EQ(Campo("Cambio")->AsFloat(), 1);
    EXPECT_FALSE(Editable("NumeroEfecto"));
    // "p" is a payment, which opens both document columns.
    Campo("Tipo")->SetValue("p");
    EXPECT_TRUE(w->ValidarFila("Tipo"));
    EXPECT_EQ(Campo("Tipo")->AsString(), "Pago");
    EXPECT_TRUE(Editable("NumeroEfecto"));
    EXPECT_TRUE(Editable("NumeroOrden"));
    Campo("Tipo")->SetValue("a");
    EXPECT_TRUE(w->ValidarFila("Tipo"));
    EXPECT_TRUE(Editable("NumeroEfecto"));
    EXPECT_FALSE(Editable("NumeroOrden"));
    w->pbCancelarClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaMovimientos, EachKindKeepsOrLosesItsCustomerAndChecksItsCodes)
{
    tpv->CuentaCajaTicket.clear();
    ASSERT_TRUE(Nuevo("Retirada", 20, {}, 1));
    EXPECT_EQ(Filas("SELECT Tipo, COALESCE(CodigoClienteProveedor, 0) FROM EFECTIVO"), "Retirada,0");
    // An advance on a missing ticket is refused; on one that exists it takes its customer, and
    // without a cash account it is neither posted nor printed.
    EXPECT_FALSE(Nuevo("Anticipo", 30, 901));
    EXPECT_EQ(Mostrados(), QStringList {"¡No existe el Ticket (o Albarán)!"});
    sink.Clear();
    ASSERT_TRUE(Nuevo("Anticipo", 30, 900));
    EXPECT_EQ(Filas("SELECT CodigoClienteProveedor, Descripcion FROM EFECTIVO WHERE Tipo = 'Anticipo'"), "1,");
    EXPECT_EQ(tarjetas, 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    // The searches of a payment's supplier; an advance's customer comes from its ticket.
    w->AgregarClick();
    Campo("Tipo")->SetValue("Pago");
    modulo->BusquedaTexto = [](const QString& tabla) { return tabla == "PROVEEDR" ? QString("5") : QString(); };
    w->CeldaDobleClick(12);
    EXPECT_EQ(Campo("CodigoClienteProveedor")->AsInteger(), 5);
    Campo("Tipo")->SetValue("Anticipo");
    Campo("CodigoClienteProveedor")->Clear();
    w->CeldaDobleClick(12);
    EXPECT_TRUE(Campo("CodigoClienteProveedor")->IsNull());
    w->pbCancelarClick();
    w->AgregarClick();
    Campo("CodigoAgente")->SetValue(99);
    EXPECT_FALSE(w->ValidarFila("CodigoAgente"));
    EXPECT_EQ(Mostrados(), QStringList {"El código de agente introducido no es válido"});
    w->pbCancelarClick();
}

TEST_P(VentanaMovimientos, ANewAdvanceIsPostedInTheChosenCompanyAndThenKeepsItsAmount)
{
    Parametros("CodigoCuentaCaja = '5700000'");
    ASSERT_TRUE(tpv->RefrescarParametros());
    Ejecutar("UPDATE CLIENTE SET CuentaContable = '4300001' WHERE Codigo = 1");
    Tabla("EMPRESA");
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Execute("DELETE FROM EMPRESA").ok);
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (0, 'Esta')").ok);
    empresa = "0";
    ASSERT_TRUE(Nuevo("Anticipo", 30, 900));
    w->Table1->Refresh();
    EXPECT_EQ(Filas("SELECT Descripcion FROM EFECTIVO"), "(E:0)");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe, ImporteHaber, Descripcion FROM APUNTE ORDER BY NumeroApunte"),
              "4300001,0,30,N.Alb: 900|5700000,30,0,N.Alb: 900");
    EXPECT_EQ(tarjetas, 1);
    EXPECT_TRUE(Mostrados().contains("Pulse Aceptar para escoger la empresa contable"));
    // Another agent: saved, the card printed again, nothing posted again.
    sink.Clear();
    w->Table1->First();
    w->Table1->Edit();
    Campo("CodigoAgente")->SetValue(3);
    Campo("Descripcion")->SetValue("(E:0) Entrega");
    ASSERT_TRUE(w->GrabarDatos());
    QApplication::processEvents();
    EXPECT_EQ(tarjetas, 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "2");
    // Its amount and its deletion are refused.
    w->Table1->Edit();
    Campo("Importe")->SetValue(40);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrados().contains(TfPUNTMOVI::AvisoAnticipoContabilizado()));
    w->pbCancelarClick();
    sink.Clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM EFECTIVO"), "1");
    EXPECT_TRUE(Mostrados().contains(TfPUNTMOVI::AvisoAnticipoContabilizado()));
}

// A balance has no receipt layout and no card: "Imprimir" sends the receipt's starting byte alone.
TEST_P(VentanaMovimientos, PrintingABalanceSendsOnlyTheStartingByte)
{
    Tabla("CFGTICKE");
    Parametros("TieneImpresora = 'SI', PuertoImpresora = 'COM1', VelocidadImpresora = 9600, "
               "ParidadImpresora = 'Ninguna', BitsStopImpresora = 1, BitsDatosImpresora = 8");
    ASSERT_TRUE(tpv->RefrescarParametros());
    tpv->InicializaDatosUsuario("ANA");
    tpv->CodigoAgenteTickets = 3;
    ASSERT_TRUE(Nuevo("Saldo", 150)) << qPrintable(Mostrados().join('\n'));
    w->Table1->Refresh();
    w->Table1->First();
    w->Imprimir1Click();
    EXPECT_EQ(impresora.Leer(2, 300).toHex(' '), QByteArray(1, 17).toHex(' '));
    EXPECT_EQ(tarjetas, 0);
}

// A payment's card counts what was pending on its supplier's document before it: 30 paid of
// document 12's 100 leaves 70, so 100 before (by hand); another supplier's invoice of the same
// number counts nothing.
TEST_P(VentanaMovimientos, APaymentsCardCountsItsSuppliersDocument)
{
    Ejecutar("INSERT INTO EFECTIVO (Contador, Tipo, CodigoClienteProveedor, NumeroEfecto, NumeroOrden, Importe, "
             "Cambio, CodigoMoneda, Fecha, Hora, CodigoAgente) VALUES (1, 'Pago', 5, 77, 1, 30, 1, 1, '2024-03-10', "
             "'1899-12-30 10:00:00', 3)");
    double antes = -1;
    const auto tarjeta = [&](TInforme& informe) {
        TDataSet* d = informe.DataSet();
        for (d->First(); !d->Eof(); d->Next())
            if (!d->FieldByName("SaldoAnterior")->IsNull())
                antes = d->FieldByName("SaldoAnterior")->AsFloat();
        return true;
    };
    modulo->DialogoImpresion = tarjeta;
    modulo->ImprimirInformeEn = [&](TInforme& informe, const QString&) { return tarjeta(informe); };
    // The receipt's "Pendiente" counts the same document: 70 left.
    Tabla("CFGTICKE");
    Ejecutar("INSERT INTO CFGTICKE (Tipo, Linea, Formato, Color, Texto, Anchura) "
             "VALUES ('Pago', 10, 'Pendiente', 'Negro', '', 'Simple')");
    Parametros("TieneImpresora = 'SI', PuertoImpresora = 'COM1', VelocidadImpresora = 9600, "
               "ParidadImpresora = 'Ninguna', BitsStopImpresora = 1, BitsDatosImpresora = 8");
    ASSERT_TRUE(tpv->RefrescarParametros());
    tpv->InicializaDatosUsuario("ANA");
    w->pbRefrescarClick();
    w->Table1->First();
    w->Imprimir1Click();
    EXPECT_EQ(antes, 100);
    const QByteArray recibo = impresora.Leer(40, 300);
    EXPECT_TRUE(recibo.contains("Pendiente:")) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(" 70\r\n")) << recibo.toStdString();
}

// The currency column is chosen by its description: the row keeps the currency's code, and
// leaving the column takes the currency's rate.
TEST_P(VentanaMovimientos, TheCurrencyIsChosenByItsDescriptionAndBringsItsRate)
{
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (3, 'Dolar', 'USD', 1.1, 2)");
    w->Monedas->Refresh();
    ASSERT_TRUE(Editable("LUMoneda"));
    w->AgregarClick();
    Campo("Tipo")->SetValue("Retirada");
    Campo("Importe")->SetValue(22);
    int columna = -1;
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        if (w->DBGrid1->Columns[i]->FieldName == "LUMoneda")
            columna = i;
    ASSERT_GE(columna, 0);
    QAbstractItemModel* modelo = w->DBGrid1->model();
    const QModelIndex celda = modelo->index(w->DBGrid1->currentIndex().row() < 0 ? 0 : w->DBGrid1->currentIndex().row(),
                                            columna);
    EXPECT_TRUE(modelo->setData(celda, "Dolar", Qt::EditRole));
    EXPECT_EQ(Campo("CodigoMoneda")->AsInteger(), 3);
    EXPECT_TRUE(w->ValidarFila("LUMoneda"));
    EXPECT_DOUBLE_EQ(Campo("Cambio")->AsFloat(), 1.1);
    EXPECT_FALSE(modelo->setData(celda, "Yen", Qt::EditRole));
    EXPECT_EQ(Campo("CodigoMoneda")->AsInteger(), 3);
    ASSERT_TRUE(w->GrabarDatos()) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Filas("SELECT CodigoMoneda FROM EFECTIVO"), "3");
}

INSTANTIATE_FOR_ENGINES(VentanaMovimientos);

} // namespace
