// The keyboard ticket window on real databases, driven offscreen: a new ticket's defaults, quick
// entry of a box code (saved at once with the customer's price and its movement, the next line
// waiting), the quantity asked when the terminal says so, an invoiced line that refuses changes,
// and the export's date check.
#include "sales/deliverynotes/AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "pos/windows/RegistroPuntoVenta.h"
#include "pos/windows/ServicioTickets.h"
#include "pos/windows/TfPUNTTICK.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

namespace
{

class VentanaTickets : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPUNT", "CAJAARTI", "EFECTIVO", "FPAGO", "ENTIDAD"})
            Tabla(QString::fromLatin1(t));
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
        Ejecutar("INSERT INTO PARAPUNT (IdRegistro, CodigoClienteHabitual1, TipoAgrupacionTickets, "
                 "SolicitarCantidadTicket, AgenteHabitual) VALUES (1, 1, 'TK', 'NO', 3)");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (3, 'Agente Tres')");
        Ejecutar("INSERT INTO CAJAARTI (Codigo, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad) VALUES "
                 "('CAJA6', 'A', 'Caja de seis', 'Seis unidades', 6)");
        const QVariant desde = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), hasta = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (1, 'A', 9)");
        Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
                 "HastaCantidad, PrecioVenta, DtoLinea1) VALUES (1, 'A', 1, ?, ?, 1, 100, 4, 10)",
                 {desde, hasta});
        Albaran(10);
        Crear();
    }
    void TearDown() override
    {
        w.reset();
        CodigoUsuarioActivo.clear();
        AlbaranesTest::TearDown();
    }
    void Crear()
    {
        w.reset();
        w = std::make_unique<TfPUNTTICK>();
        w->Albaranes().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }
    // A new ticket saved with its defaults.
    int NuevoTicket()
    {
        w->AgregarClick();
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        const int numero = w->Table1->FieldByName("NumeroAlbaran")->AsInteger();
        w->pbConformeClick();
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta) << qPrintable(Mostrados().join('\n'));
        return numero;
    }
    std::unique_ptr<TfPUNTTICK> w;
};

TEST_P(VentanaTickets, ANewTicketTakesTheTerminalsDefaults)
{
    RegistrarPuntoVenta();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPUNTTICK"));
    EXPECT_EQ(w->Caption(), "Introducción de Tickets");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    const auto valor = [this](const char* campo) { return w->Table1->FieldByName(campo)->Value(); };
    EXPECT_EQ(valor("NumeroAlbaran").toInt(), 11);
    EXPECT_EQ(valor("CodigoCliente").toInt(), 1);
    EXPECT_EQ(valor("CodigoAgente").toInt(), 3);
    EXPECT_EQ(valor("CodigoAgrupacion").toString(), "TK");
    EXPECT_EQ(valor("CodigoFPago").toInt(), 3);
    EXPECT_EQ(valor("TipoPortes").toString(), "Pagados");
    EXPECT_EQ(valor("Fecha").toDateTime().date(), Reloj::Hoy());
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Leer("SELECT CodigoAgente FROM ALBARAN WHERE NumeroAlbaran = 11").toInt(), 3);
    // An agent the terminal asks for and AGENTE lacks abandons the new ticket.
    Ejecutar("UPDATE PARAPUNT SET SolicitarAgente = 'SI'");
    Crear();
    sink.Clear();
    sink.Script({"9"});
    w->AgregarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(Mostrados().contains("¡El Agente no está definido!")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaTickets, ABoxCodeTypedIsSavedAtOnceWithTheCustomersPrice)
{
    const int numero = NuevoTicket();
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("CAJA6");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo")) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Texto(QString("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Importe FROM LALBARAN "
                            "WHERE NumeroAlbaran = %1")
                        .arg(numero)),
              "1,A,Caja de seis,6,4,10,21.6");
    EXPECT_EQ(Leer(QString("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = %1").arg(numero)).toInt(), 1);
    // The next line waits, and the totals follow the ticket.
    EXPECT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 2);
    std::array<double, 24> t{};
    ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(numero, "Todo", t, false));
    EXPECT_EQ(w->LabelTotal->text(), QLocale(QLocale::Spanish).toString(t[7], 'f', 2));

    // With the quantity asked, the code alone saves nothing: the quantity is typed next.
    w->pbCancelarClick();
    Ejecutar("UPDATE PARAPUNT SET SolicitarCantidadTicket = 'SI'");
    Crear();
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("CAJA6");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 6.0);
    EXPECT_EQ(Leer(QString("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = %1").arg(numero)).toInt(), 1);
    // An unknown code keeps the cursor in the column.
    w->Table2->FieldByName("CodigoArticulo")->SetValue("NADA");
    w->CamposModificados = QStringList{"CodigoArticulo"};
    EXPECT_FALSE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(Mostrados().last(), "No existe el Artículo");
}

TEST_P(VentanaTickets, AnInvoicedLineRefusesChanges)
{
    LineaAlbaran(10, 1, 5, 21, "A", 900);
    Crear();
    ASSERT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
    ASSERT_EQ(w->Table2->RecordCount(), 1);
    try {
        w->Table2->Edit();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_TRUE(Mostrados().contains("¡Esta línea está asociada a la Factura Número 900!. Debe eliminar la factura "
                                     "para poder modificar la línea del albarán."))
        << qPrintable(Mostrados().join('\n'));
    // Nor is the ticket's header changed or the ticket deleted.
    sink.Clear();
    try {
        w->Table1->Edit();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_TRUE(Mostrados().contains("¡El ticket ya ha sido facturado!")) << qPrintable(Mostrados().join('\n'));
}

TEST_P(VentanaTickets, AnImpossibleExportDateExportsNothing)
{
    QTemporaryDir dir;
    w->FicheroTickets = dir.filePath("TICKET.TXT");
    sink.Script({"31/02/2026"});
    w->ExportarTickets1Click();
    EXPECT_TRUE(Mostrados().contains("¡La fecha de Desde Fecha es incorrecta! Repita por favor."))
        << qPrintable(Mostrados().join('\n'));
    EXPECT_FALSE(QFile::exists(w->FicheroTickets));
    sink.Clear();
    sink.Script({"01/03/2026", "32/01/2026"});
    w->ExportarTickets1Click();
    EXPECT_TRUE(Mostrados().contains("¡La fecha de Hasta Fecha es incorrecta! Repita por favor."))
        << qPrintable(Mostrados().join('\n'));
    EXPECT_FALSE(QFile::exists(w->FicheroTickets));
    EXPECT_FALSE(w->Table1->DataSet()->Filtered());
}

INSTANTIATE_FOR_ENGINES(VentanaTickets);

} // namespace
