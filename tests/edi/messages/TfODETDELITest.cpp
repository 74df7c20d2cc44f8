// The master window of stored customer messages driven offscreen on both engines: a new header's
// defaults and its key checks, the article codes of a line, the pick lists, the names read once
// for all the rows, deleting a message with its lines all or nothing, Ctrl+Delete, the orders
// made from the message shown, the two print buttons, closing while editing, and the window on a
// fresh company.
#include "sales/orders/PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETDELI.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace
{

class VentanaMensajesEDIEmpresaNueva : public ModuloDatosATest
{
};

// On a fresh company the window opens by its class without a notice, its tables made.
TEST_P(VentanaMensajesEDIEmpresaNueva, OpensWithItsTablesMade)
{
    ModuloDatos = modulo.get();
    struct TSinModulo {
        ~TSinModulo() { ModuloDatos = nullptr; }
    } sinModulo;
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMensajesEDI();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfODETDELI", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Maestro de Mensajes EDI de Pedidos de Cliente");
    EXPECT_EQ(w->objectName(), "fODETDELI");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    for (const char* t : {"DELINS", "LDELINS"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(t)) << t;
}

INSTANTIATE_FOR_ENGINES(VentanaMensajesEDIEmpresaNueva);

class VentanaMensajesEDI : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        for (const char* t : {"PARAODET", "DELINS", "LDELINS", "CFGEDI", "CLIEARTI", "IMPRESO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (7, 'Cliente EDI', 1), (8, 'Otro', 1)");
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre) VALUES (7, 'Envio', 'D1', 'Muelle')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo'), ('B''1', 'Codo')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (7, 'A', 'SU-A')");
        Ejecutar("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES "
                 "('M1', 7, 'Pedido Abierto', ?), ('M2', 8, 'Pedido Cerrado', ?)",
                 {QDateTime(QDate(2024, 5, 2), QTime(0, 0)), QDateTime(QDate(2024, 6, 3), QTime(0, 0))});
        for (const auto& [mensaje, linea, articulo] :
             {std::tuple{"M1", 1, "A"}, std::tuple{"M1", 2, "B'1"}, std::tuple{"M2", 1, "A"}})
            Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoArticulo, "
                     "FechaEntrega, Cantidad, Precio, Dto1, Dto2, Dto3, TipoEntrega, SituacionPrograma, NumeroRegistro, "
                     "LineaRegistro) VALUES (?, ?, 'D1', 'R1', ?, ?, 10, 2, 0, 0, 0, '', '', 0, 0)",
                     {mensaje, linea, articulo, QDateTime(QDate(2024, 5, 10 + linea), QTime(0, 0))});
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
        odette->AsignarModuloPedidos(pedidos.get());
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        ModuloDatos = modulo.get();
        RegistrarMensajesEDI();
        ventana = std::make_unique<TfODETDELI>();
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        odette.reset();
        PedidosTest::TearDown();
    }
    QString Campo(TXOQTable* Tabla, const char* Nombre) { return Tabla->FieldByName(Nombre)->AsString().trimmed(); }
    void Columna(const char* Nombre)
    {
        for (int i = 0; i < ventana->DBGrid1->Columns.Count(); ++i)
            if (ventana->DBGrid1->Columns[i]->FieldName == QLatin1String(Nombre))
                ventana->DBGrid1->SetSelectedIndex(i);
    }
    void IrA(const char* Mensaje) { ASSERT_TRUE(ventana->Table1->Locate("NumeroMensaje", QString(Mensaje))); }
    std::unique_ptr<TMDOdette> odette;
    std::unique_ptr<TfODETDELI> ventana;
};

// The window opens on the last message; the names come with the rows, read once for all of them.
TEST_P(VentanaMensajesEDI, OpensOnTheLastMessageWithTheNamesOfItsRows)
{
    EXPECT_EQ(Campo(ventana->Table1, "NumeroMensaje"), "M2");
    EXPECT_EQ(Campo(ventana->Table1, "NombreCliente"), "Otro");
    const qint64 antes = Empresa().StatementCount();
    IrA("M1");
    EXPECT_EQ(Campo(ventana->Table1, "NombreCliente"), "Cliente EDI");
    ASSERT_EQ(ventana->Table2->RecordCount(), 2);
    QStringList descripciones;
    for (ventana->Table2->First(); !ventana->Table2->Eof(); ventana->Table2->Next())
        descripciones << Campo(ventana->Table2, "DescripcionArticulo");
    EXPECT_EQ(descripciones, (QStringList{"Tubo", "Codo"}));
    // The lines read and one statement for all their descriptions, whatever their number.
    EXPECT_LE(Empresa().StatementCount() - antes, 3);
    EXPECT_EQ(ventana->DBGrid1->Columns[12]->PickList, TfODETDELI::TiposEntrega());
    EXPECT_EQ(ventana->DBGrid1->Columns[4]->Title.Caption, "C.Pedida");
    EXPECT_EQ(ventana->Table2->FieldByName("Cantidad")->DisplayFormat, "#,###.###");
    EXPECT_EQ(ventana->Table2->FieldByName("NumeroRegistro")->DisplayFormat, "#");
}

// A new header takes today and "Pedido Abierto"; its key takes input only while it is new, an
// existing number keeps the focus with the warning, an emptied key gives the header up.
TEST_P(VentanaMensajesEDI, NewHeaderDefaultsAndKeyChecks)
{
    EXPECT_TRUE(ventana->EditNumeroMensaje->isReadOnly());
    ventana->AgregarClick();
    ASSERT_EQ(ventana->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(ventana->EditNumeroMensaje->isReadOnly());
    EXPECT_EQ(ventana->Table1->FieldByName("FechaMensaje")->AsDateTime().date(), Reloj::Hoy());
    EXPECT_EQ(Campo(ventana->Table1, "Tipo"), "Pedido Abierto");

    ventana->Table1->FieldByName("NumeroMensaje")->SetValue("M1");
    sink.Clear();
    EXPECT_FALSE(ventana->SalirNumeroMensaje());
    EXPECT_TRUE(MensajeMostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Insercion);

    ventana->EditNumeroMensaje->setText("");
    ventana->Table1->FieldByName("NumeroMensaje")->SetValue("");
    ventana->SalirNumeroMensaje();
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), 2);

    // An unknown customer is refused when left and when saved; a known one saves the header.
    ventana->AgregarClick();
    ventana->Table1->FieldByName("NumeroMensaje")->SetValue("N'1");
    ventana->EditCodigoCliente->setText("99");
    sink.Clear();
    EXPECT_FALSE(ventana->SalirCodigoCliente());
    EXPECT_TRUE(MensajeMostrado("¡ No existe el cliente !"));
    ventana->Table1->FieldByName("CodigoCliente")->SetValue(99);
    ventana->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡ El cliente no existe !"));
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Insercion);
    ventana->Table1->FieldByName("CodigoCliente")->SetValue(7);
    ventana->pbConformeClick();
    EXPECT_EQ(ventana->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT Tipo FROM DELINS WHERE NumeroMensaje = 'N''1'").toString().trimmed(), "Pedido Abierto");
    EXPECT_EQ(Campo(ventana->Table1, "NombreCliente"), "Cliente EDI");
}

// A line's customer code names its article when its column is left; an unknown article keeps
// the line from being saved; a new line takes the message's next free number.
TEST_P(VentanaMensajesEDI, LineArticleCodesAndNextFreeLine)
{
    IrA("M1");
    // A line started and left untouched is dropped, never stored empty.
    ventana->Table2->Append();
    EXPECT_FALSE(ventana->GrabarLinea());
    EXPECT_FALSE(ventana->EditandoLinea());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 2);
    ventana->Table2->Append();
    EXPECT_EQ(ventana->Table2->FieldByName("Linea")->AsInteger(), 3);
    ventana->Table2->FieldByName("CodigoAlternativo")->SetValue("SU-A");
    EXPECT_TRUE(ventana->ComprobarCelda("CodigoAlternativo"));
    EXPECT_EQ(Campo(ventana->Table2, "CodigoArticulo"), "A");

    ventana->Table2->FieldByName("CodigoAlternativo")->SetValue("");
    ventana->Table2->FieldByName("CodigoArticulo")->SetValue("ZZ");
    sink.Clear();
    EXPECT_FALSE(ventana->GrabarLinea());
    EXPECT_TRUE(MensajeMostrado("¡No existe el Artículo!"));
    EXPECT_TRUE(ventana->EditandoLinea());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 2);

    ventana->Table2->FieldByName("CodigoArticulo")->SetValue("B'1");
    ventana->Table2->FieldByName("Cantidad")->SetValue(4);
    EXPECT_TRUE(ventana->GrabarLinea());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LDELINS WHERE NumeroMensaje = 'M1' AND Linea = 3").toDouble(), 4);
    EXPECT_EQ(Campo(ventana->Table2, "DescripcionArticulo"), "Codo");

    // An edited line keeps its number.
    ventana->Table2->Edit();
    ventana->Table2->FieldByName("Observaciones")->SetValue("Muelle 2");
    EXPECT_TRUE(ventana->GrabarLinea());
    EXPECT_EQ(Leer("SELECT Observaciones FROM LDELINS WHERE NumeroMensaje = 'M1' AND Linea = 3").toString().trimmed(),
              "Muelle 2");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 3);
}

// A double click on the article or unloading-point column searches it (the customer's
// addresses only) and writes the chosen key into the line.
TEST_P(VentanaMensajesEDI, LineSearchesWriteTheChosenKey)
{
    IrA("M1");
    QStringList pedidas;
    const auto buscarAntes = InteraccionDatos().BuscarRegistro;
    InteraccionDatos().BuscarRegistro = [&](const QString& Tabla, const QString& Filtro) -> QVariant {
        pedidas << Tabla + ":" + Filtro;
        return Tabla == "ARTICULO" ? QVariantList{"B'1"} : QVariantList{7, "Envio", "D2"};
    };
    Columna("CodigoArticulo");
    ventana->DBGrid1DblClick();
    EXPECT_EQ(Campo(ventana->Table2, "CodigoArticulo"), "B'1");
    Columna("CodigoDireccionEnvio");
    ventana->DBGrid1DblClick();
    EXPECT_EQ(Campo(ventana->Table2, "CodigoDireccionEnvio"), "D2");
    InteraccionDatos().BuscarRegistro = buscarAntes;
    EXPECT_EQ(pedidas, (QStringList{"ARTICULO:", "DIRCCION:CodigoCliente=7"}));
    EXPECT_TRUE(ventana->EditandoLinea());
    ventana->pbCancelarClick();
}

// A pick-list column accepts only its values: leaving it, or saving while it is selected.
TEST_P(VentanaMensajesEDI, PickListColumnsAcceptOnlyTheirValues)
{
    IrA("M1");
    ventana->Table2->Edit();
    ventana->Table2->FieldByName("TipoEntrega")->SetValue("9 - Otro");
    sink.Clear();
    EXPECT_FALSE(ventana->ComprobarCelda("TipoEntrega"));
    EXPECT_TRUE(MensajeMostrado("¡ El valor \"9 - Otro\" de la columna \"Tipo Entrega\" no es correcto !"));
    Columna("TipoEntrega");
    EXPECT_FALSE(ventana->GrabarLinea());
    EXPECT_EQ(Leer("SELECT TipoEntrega FROM LDELINS WHERE NumeroMensaje = 'M1' AND Linea = 1").toString().trimmed(), "");
    ventana->Table2->FieldByName("TipoEntrega")->SetValue("3 - Atrasado");
    EXPECT_TRUE(ventana->ComprobarCelda("TipoEntrega"));
    EXPECT_TRUE(ventana->GrabarLinea());
    EXPECT_EQ(Leer("SELECT TipoEntrega FROM LDELINS WHERE NumeroMensaje = 'M1' AND Linea = 1").toString().trimmed(),
              "3 - Atrasado");
}

// A message goes with its lines or not at all: a failure deleting its lines or itself keeps it
// whole. Ctrl+Delete deletes a line only while the lines are browsed.
TEST_P(VentanaMensajesEDI, DeletingAMessageIsAllOrNothing)
{
    const struct {
        const char* Tabla;
    } casos[] = {{"LDELINS"}, {"DELINS"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Tabla);
        IrA("M1");
        Ejecutar(QString("ALTER TABLE %1 RENAME COLUMN NumeroMensaje TO Renombrada").arg(c.Tabla));
        sink.Clear();
        sink.Script({"SI"});
        ventana->Eliminar1Click();
        Ejecutar(QString("ALTER TABLE %1 RENAME COLUMN Renombrada TO NumeroMensaje").arg(c.Tabla));
        EXPECT_TRUE(MensajeMostrado("¡ Se ha producido un error eliminando el registro !"));
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'M1'").toInt(), 1);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 2);
        ventana->pbRefrescarClick();
    }

    IrA("M1");
    ventana->DBGrid1->setFocus();
    QApplication::processEvents();
    ventana->Table2->Edit();
    ventana->Table2->FieldByName("Observaciones")->SetValue("x");
    sink.Clear();
    QTest::keyClick(ventana->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(ventana->EditandoLinea());
    ventana->pbCancelarClick();
    ASSERT_FALSE(ventana->EditandoLinea());
    sink.Script({"SI"});
    QTest::keyClick(ventana->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 1);

    IrA("M1");
    sink.Script({"SI"});
    ventana->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = 'M1'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS").toInt(), 1);
}

// "&Generar Pedidos": "NO" makes nothing; "SI" makes the orders and the lines show them; a run
// that fails says why and leaves nothing.
TEST_P(VentanaMensajesEDI, OrderGenerationAsksAndShowsItsResult)
{
    IrA("M1");
    sink.Script({"NO"});
    EXPECT_FALSE(ventana->pbGenerar_PedidosClick());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO").toInt(), 0);

    Ejecutar("ALTER TABLE LPEDIDO RENAME COLUMN Observaciones TO Renombrada");
    sink.Clear();
    sink.Script({"SI"});
    EXPECT_FALSE(ventana->pbGenerar_PedidosClick());
    Ejecutar("ALTER TABLE LPEDIDO RENAME COLUMN Renombrada TO Observaciones");
    EXPECT_TRUE(MensajeMostrado("M1"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO").toInt(), 0);

    sink.Script({"SI"});
    ASSERT_TRUE(ventana->pbGenerar_PedidosClick()) << qPrintable(odette->MotivoGeneracion());
    EXPECT_EQ(Campo(ventana->Table1, "NumeroMensaje"), "M1");
    ventana->Table2->First();
    EXPECT_GT(ventana->Table2->FieldByName("NumeroRegistro")->AsInteger(), 0);
    EXPECT_EQ(ventana->Table2->FieldByName("LineaRegistro")->AsInteger(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'M1' AND NumeroRegistro > 0").toInt(), 2);
}

// Each print button opens a new listing on the message shown; the comparison takes its date.
TEST_P(VentanaMensajesEDI, PrintButtonsOpenANewListingOnTheMessage)
{
    IrA("M1");
    ModuloDatos = nullptr; // no user rights to check here
    std::unique_ptr<TForm> documento(ventana->pbImprimirClick()), otro(ventana->pbImprimirClick());
    auto* ldel = dynamic_cast<TfODETLDEL*>(documento.get());
    ASSERT_NE(ldel, nullptr);
    EXPECT_NE(otro.get(), documento.get());
    EXPECT_EQ(ldel->DesdeNumeroMensaje->Text(), "M1");
    EXPECT_EQ(ldel->HastaNumeroMensaje->Text(), "M1");
    std::unique_ptr<TForm> comparativo(ventana->pbImprimir2_ComparativoClick());
    auto* ldcp = dynamic_cast<TfODETLDCP*>(comparativo.get());
    ASSERT_NE(ldcp, nullptr);
    EXPECT_EQ(ldcp->DesdeNumeroMensaje->Text(), "M1");
    EXPECT_EQ(ldcp->DesdeFechaEntrega->Text(), "25/04/2024");
    EXPECT_EQ(ldcp->HastaFechaEntrega->Text(), "31/08/2024");
    TfODETLDCP::FechaMensajeComparativo() = QDateTime();
}

// Closing is refused while a header or a line is being written.
TEST_P(VentanaMensajesEDI, ClosingWhileEditingWarns)
{
    IrA("M1");
    ventana->Table2->Edit();
    ventana->Table2->FieldByName("Observaciones")->SetValue("x");
    sink.Clear();
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(MensajeMostrado("¡ Debe grabar o cancelar la edición antes de cerrar la ventana !"));
    ventana->pbCancelarClick();
    ventana->AgregarClick();
    sink.Clear();
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(MensajeMostrado("¡ Debe grabar o cancelar la edición antes de cerrar la ventana !"));
    ventana->pbCancelarClick();
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaMensajesEDI);
