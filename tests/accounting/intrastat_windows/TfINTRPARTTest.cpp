// The Intrastat item record window driven as a real widget on both engines: a new item's key
// and its checks part by part (an empty part cancels, the month stays without a message, the
// number's range and an existing key), the next item after "Conforme" keeping the period of the
// one saved, the description of the goods code, the six-part key of the attached documents, and
// the window opened by name from the menu command.
#include "accounting/intrastat/IntrastatFixture.h"

#include "accounting/intrastat/windows/RegistroVentanasIntrastat.h"
#include "accounting/intrastat/windows/TfINTRPART.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QTest>

namespace
{
class VentanaPartidas : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Maquinas')");
        ventana = std::make_unique<TfINTRPART>();
        ventana->Hoy = [] { return QDate(2024, 3, 15); };
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        IntrastatTest::TearDown();
    }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    void Poner(const char* campo, const QVariant& valor) { ventana->Table1->FieldByName(campo)->SetValue(valor); }
    QString Valor(const char* campo) const { return ventana->Table1->FieldByName(campo)->AsString(); }

    std::unique_ptr<TfINTRPART> ventana;
};
} // namespace

TEST_P(VentanaPartidas, PartidaNuevaConSuClaveYComprobaciones)
{
    Item({1});
    TfINTRPART& w = *ventana;
    EXPECT_EQ(w.Caption(), "Intrastat: Maestro de Partidas");
    EXPECT_FALSE(w.CampoClaveP2->isEnabled());
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    for (QWidget* c : std::initializer_list<QWidget*>{w.CampoClaveP1, w.CampoClaveP2, w.CampoClaveP3, w.CampoClaveP4,
                                                      w.CampoClaveP5, w.EditNumeroPartida})
        EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(Valor("TipoTransaccion") + "|" + Valor("Ejercicio") + "|" + Valor("Mes") + "|" + Valor("NumeroPeriodo") +
                  "|" + Valor("Caracter") + "|" + Valor("NumeroPartida"),
              "Expedicion|2024|3|1|Normal|1");
    // The month keeps the focus without a word; a valid one passes.
    Poner("Mes", 13);
    EXPECT_FALSE(w.SalirCampo("Mes"));
    EXPECT_TRUE(sink.Shown().isEmpty());
    Poner("Mes", 3);
    Poner("Ejercicio", 10000);
    EXPECT_FALSE(w.SalirCampo("Ejercicio"));
    Poner("Ejercicio", 2024);
    EXPECT_TRUE(w.SalirCampo("Mes"));
    // The key of item 1 exists.
    EXPECT_FALSE(w.SalirCampo("NumeroPartida"));
    EXPECT_EQ(Ultimo(), "¡ Ya existe el registro !");
    for (int fuera : {0, 40000}) {
        sink.Clear();
        Poner("NumeroPartida", fuera);
        EXPECT_FALSE(w.SalirCampo("NumeroPartida"));
        EXPECT_EQ(Ultimo(), "¡ El valor debe estar entre 1 y 32767 !") << fuera;
    }
    // The same number under another character is another item.
    Poner("NumeroPartida", 1);
    Poner("Caracter", "Rectificativa");
    EXPECT_TRUE(w.SalirCampo("NumeroPartida"));
    // The description follows a known goods code; an unknown one leaves it.
    Poner("CodigoMercancia", "8471");
    EXPECT_TRUE(w.SalirCampo("CodigoMercancia"));
    EXPECT_EQ(Valor("Descripcion"), "Maquinas");
    Poner("CodigoMercancia", "0000");
    EXPECT_TRUE(w.SalirCampo("CodigoMercancia"));
    EXPECT_EQ(Valor("Descripcion"), "Maquinas");
    w.pbConformeClick();
    EXPECT_EQ(Filas("SELECT Caracter, NumeroPartida, CodigoMercancia, Descripcion FROM INTRSTAT WHERE Caracter = "
                    "'Rectificativa'"),
              "Rectificativa,1,0000,Maquinas");
}

TEST_P(VentanaPartidas, TrasConformeLaSiguienteHeredaElPeriodo)
{
    TfINTRPART& w = *ventana;
    w.AgregarClick();
    Poner("TipoTransaccion", "Importacion");
    Poner("Ejercicio", 2023);
    Poner("Mes", 11);
    Poner("NumeroPeriodo", "2");
    Poner("Caracter", "Complementaria");
    Poner("NumeroPartida", 4);
    Poner("CodigoMercancia", "8471");
    w.pbConformeClick();
    // Saved with the goods code's description, and the next item is already being typed.
    EXPECT_EQ(Filas("SELECT TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, Descripcion "
                    "FROM INTRSTAT"),
              "Importacion,2023,11,2,Complementaria,4,Maquinas");
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("TipoTransaccion") + "|" + Valor("Ejercicio") + "|" + Valor("Mes") + "|" + Valor("NumeroPeriodo") +
                  "|" + Valor("Caracter"),
              "Importacion|2023|11|2|Complementaria");
    // An empty part of the key drops the item being typed.
    Poner("Mes", QVariant());
    EXPECT_FALSE(w.SalirCampo("Mes"));
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Consulta);
    // A plain "Agregar" starts from today's period again; the attached documents name all six parts.
    EXPECT_EQ(w.ClaveActual(), "Importacion|2023|11|2|Complementaria|4");
    w.AgregarClick();
    EXPECT_EQ(Valor("TipoTransaccion") + "|" + Valor("Ejercicio"), "Expedicion|2024");
    w.pbCancelarClick();
}

// The mass and amounts read with thousands and two decimals; typed in, the plain figure, which is
// what is stored. A figure of 0 shows blank. The format outlives a reopening of the table.
TEST_P(VentanaPartidas, CifrasConFormatoDeMilesYDosDecimales)
{
    Item({1});
    Ejecutar("UPDATE INTRSTAT SET MasaNeta = 1234.5, ImporteFacturado = 1234567.891, ValorEstadistico = 0");
    TfINTRPART& w = *ventana;
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    const auto texto = [&w](const char* campo) {
        return w.findChild<TDBEdit*>(QStringLiteral("Edit") + campo)->text();
    };
    w.pbRefrescarClick();
    for (int vez = 0; vez < 2; ++vez) {
        w.pbSalir->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(texto("MasaNeta"), "1.234,5") << vez;
        EXPECT_EQ(texto("ImporteFacturado"), "1.234.567,89") << vez;
        EXPECT_EQ(texto("ValorEstadistico"), "") << vez;
        // A figure of another kind keeps its plain text.
        EXPECT_EQ(texto("NIFOperador"), "FR999") << vez;
        w.pbRefrescarClick();
    }
    // Typed in: the plain figure; left: formatted again, and the value typed is the one stored.
    auto* masa = w.findChild<TDBEdit*>("EditMasaNeta");
    masa->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(masa->hasFocus());
    EXPECT_EQ(masa->text(), w.Table1->FieldByName("MasaNeta")->AsString());
    EXPECT_FALSE(masa->text().contains('.'));
    w.Table1->Edit();
    masa->selectAll();
    QTest::keyClicks(masa, "2500,25");
    w.EditDocumentoOrigen->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(masa->text(), "2.500,25");
    w.pbConformeClick();
    EXPECT_EQ(Filas("SELECT MasaNeta FROM INTRSTAT"), "2500.25");
}

// "Agregar" takes the focus through the source-document control before the new item starts, so
// the control the user was in is left (and checked) on the item it belongs to; the key's first
// control then takes it.
TEST_P(VentanaPartidas, AntesDeAgregarElFocoPasaPorElDocumentoOrigen)
{
    TfINTRPART& w = *ventana;
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QWidget* antes = nullptr;
    TDataSetState estado = dsInsert;
    auto previo = w.Table1->DataSet()->BeforeInsert;
    w.Table1->DataSet()->BeforeInsert = [&](TDataSet* ds) {
        previo(ds);
        antes = w.focusWidget();
        estado = ds->State();
    };
    w.AgregarClick();
    EXPECT_EQ(antes, w.EditDocumentoOrigen);
    EXPECT_EQ(estado, dsBrowse);
    EXPECT_EQ(w.focusWidget(), w.CampoClaveP1);
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    w.pbCancelarClick();
}

TEST_P(VentanaPartidas, AbiertaPorSuNombre)
{
    RegistrarVentanasIntrastat();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRPART"));
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfINTRPART", nullptr));
    ASSERT_NE(qobject_cast<TfINTRPART*>(w.get()), nullptr);
    EXPECT_EQ(w->Name(), "fINTRPART");
}

INSTANTIATE_FOR_ENGINES(VentanaPartidas);
