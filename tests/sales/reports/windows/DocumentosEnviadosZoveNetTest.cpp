// The Zove Net sent-documents query on both engines: the fetch plan of the state boxes, the
// platform's lines read (audit message line breaks, tax-id qualifier), the date window (10:00 on
// the last day kept, the day before the first not), partners found by the id without prefix
// and among customers before suppliers in one statement, the customer range only for "EDI",
// the hook unset told without listing, the ranges checked, and the jump to the invoice only for
// "Factura PDF".
#include "sales/reports/ListadosVentasFixture.h"

#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/base/Reloj.h"
#include "platform/helperlib/TbcZNE.h"
#include "platform/ui/Controles.h"
#include "sales/reports/DocumentosEnviadosZoveNet.h"
#include "sales/reports/windows/RegistroListadosVentas.h"
#include "sales/reports/windows/TfFACTCZNE.h"

#include <QApplication>
#include <QTableView>

TEST(DocumentosEnviadosZoveNet, FetchPlanOfTheBoxes)
{
    TConsultaZNE c;
    using P = QList<QPair<QString, QString>>;
    EXPECT_EQ(PlanConsultaZNE(c), P({{"OPEN", "NEW"}, {"CLOSED", "ACCEPTED"}}));
    c.Rechazado = c.Descargado = c.Otros = true;
    EXPECT_EQ(PlanConsultaZNE(c), P({{"*", "*"}}));
    c = {};
    c.Nuevo = c.Aceptado = false;
    c.Otros = true;
    EXPECT_EQ(PlanConsultaZNE(c), P({{"CLOSED", "ERROR"}, {"CLOSED", "DEPRECATED"}}));
    c.Otros = false;
    EXPECT_TRUE(PlanConsultaZNE(c).isEmpty());
    EXPECT_EQ(TipoDocumentoZoveNet("Oferta"), "QUOTATION");
    EXPECT_EQ(TipoDocumentoZoveNet("SolcOferta"), "REQUESTFORQUOTATION");
    EXPECT_EQ(TipoDocumentoZoveNet("Factura PDF"), "*");
    EXPECT_EQ(FormatoDocumentoZoveNet("Factura PDF"), "PDF_EMAIL");
    EXPECT_EQ(FormatoDocumentoZoveNet("EDI"), "EDI_EDIVERSA");
    EXPECT_EQ(FormatoDocumentoZoveNet("Oferta"), "UBL20");
    TDocumentoEnviadoZNE d;
    QString error;
    ASSERT_TRUE(LeerDocumentoEnviadoZNE("7|INVOICE|CLOSED|ACCEPTED|PDF_EMAIL|05/03/2026 10:00:00|F-12|ORIGINAL|"
                                        "Plataforma|ESB11111111|VAT|Línea uno·Línea dos",
                                        d, error));
    EXPECT_EQ(d.IdDocumentoZNET, 7);
    EXPECT_EQ(d.CIFZNET, "VAT:ESB11111111");
    EXPECT_EQ(d.EstadoGlobal(), "CLOSED-ACCEPTED");
    EXPECT_EQ(d.FechaZNET, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    EXPECT_EQ(d.MensajeAUDIT, "Línea uno\r\nLínea dos");
    EXPECT_FALSE(LeerDocumentoEnviadoZNE("8|X|OPEN|NEW|F|mañana|1|||B1||", d, error));
}

class DocumentosEnviadosZoveNetTest : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PROVEEDR", "ZOVEDOC", "FILTRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (5, 'Cliente Cinco', 'B11111111'), "
                 "(6, 'Cliente Seis', 'B33333333')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CIF) VALUES (9, 'Proveedor Nueve', 'B11111111'), "
                 "(8, 'Proveedor Ocho', 'ESB22222222')");
        TMDFacturacion::ZoveNet().GetListaDocumentosEnviadosZoveNet =
            [this](const QString& formato, const QString& tipo, const QString& estado, const QString& superEstado,
                   QString& error) {
                pedidos << formato + "/" + tipo + "/" + superEstado + "/" + estado;
                if (estado == "ERROR") {
                    error = "Plataforma caída";
                    return QStringList();
                }
                return QStringList({
                    // The tax id with a prefix: customer 5 (never supplier 9).
                    "1|INVOICE|" + superEstado + "|" + estado + "|PDF_EMAIL|10/03/2026 10:00:00|F1|ORIGINAL|P1|"
                                                                "ESB11111111||",
                    // Only a supplier has it.
                    "2|INVOICE|OPEN|NEW|PDF_EMAIL|01/03/2026 00:00:00|F2|ORIGINAL|P2|ESB22222222||",
                    // The day before the window.
                    "3|INVOICE|OPEN|NEW|PDF_EMAIL|28/02/2026 23:59:59|F3|ORIGINAL|P3|B33333333||",
                    // Nobody's.
                    "4|INVOICE|OPEN|NEW|PDF_EMAIL|05/03/2026 08:00:00|F4|ORIGINAL|Desconocido|B99999999||",
                    "5|INVOICE|OPEN|NEW|PDF_EMAIL|06/03/2026 08:00:00|F5|ORIGINAL|P5|B33333333||",
                });
            };
    }
    void TearDown() override
    {
        TMDFacturacion::ZoveNet() = {};
        CodigoUsuarioActivo.clear();
        ListadosVentasTest::TearDown();
    }
    TConsultaZNE Consulta(const QString& tipo)
    {
        TConsultaZNE c;
        c.TipoDocumento = tipo;
        c.Aceptado = false;
        c.DesdeFecha = QDate(2026, 3, 1);
        c.HastaFecha = QDate(2026, 3, 10);
        return c;
    }
    QStringList Filas(const QList<TDocumentoEnviadoZNE>& ds)
    {
        QStringList r;
        for (const auto& d : ds)
            r << QString("%1 %2 %3").arg(d.IdDocumentoZNET).arg(d.CodigoCuentaERP.isNull() ? "-" : d.CodigoCuentaERP.toString(), d.NombreZNET);
        return r;
    }
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    QStringList pedidos;
};

TEST_P(DocumentosEnviadosZoveNetTest, DatesPartnersAndTheEDIRange)
{
    QList<TDocumentoEnviadoZNE> ds;
    QStringList errores;
    QString error;
    ASSERT_TRUE(ConsultarDocumentosEnviadosZNE(Empresa(), Consulta("Factura PDF"), ds, errores, error)) << qPrintable(error);
    EXPECT_EQ(pedidos, QStringList({"PDF_EMAIL/*/OPEN/NEW"}));
    EXPECT_EQ(Filas(ds), QStringList({"1 5 Cliente Cinco", "2 8 Proveedor Ocho", "4 - Desconocido", "5 6 Cliente Seis"}));
    // "EDI" keeps the customer range (and drops documents without a partner).
    TConsultaZNE edi = Consulta("EDI");
    edi.DesdeCliente = 6;
    edi.HastaCliente = 8;
    ASSERT_TRUE(ConsultarDocumentosEnviadosZNE(Empresa(), edi, ds, errores, error));
    EXPECT_EQ(Filas(ds), QStringList({"2 8 Proveedor Ocho", "5 6 Cliente Seis"}));
    // "Otros Estados": two fetches; the failing one told, the other listed.
    pedidos.clear();
    TConsultaZNE otros = Consulta("Oferta");
    otros.Nuevo = false;
    otros.Otros = true;
    ASSERT_TRUE(ConsultarDocumentosEnviadosZNE(Empresa(), otros, ds, errores, error));
    EXPECT_EQ(pedidos, QStringList({"UBL20/QUOTATION/CLOSED/ERROR", "UBL20/QUOTATION/CLOSED/DEPRECATED"}));
    EXPECT_EQ(errores, QStringList({"Plataforma caída"}));
    EXPECT_EQ(ds.size(), 4);
    // Without the platform: told, nothing listed.
    TMDFacturacion::ZoveNet().GetListaDocumentosEnviadosZoveNet = nullptr;
    ASSERT_TRUE(ConsultarDocumentosEnviadosZNE(Empresa(), Consulta("EDI"), ds, errores, error));
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(errores, QStringList({"Error: " + TbcZNE::MotivoNoDisponible()}));
}

TEST_P(DocumentosEnviadosZoveNetTest, WindowChecksListsAndJumpsOnlyForInvoices)
{
    RegistrarListadosVentas();
    sink.Clear();
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFACTCZNE"));
    ASSERT_NE(f, nullptr);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->objectName(), "fFACTCZNE");
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    auto* w = static_cast<TfFACTCZNE*>(f.get());
    EXPECT_EQ(w->TipoDocumento->currentText(), "SolcOferta");
    EXPECT_EQ(w->DesdeFecha->Text(), Reloj::Hoy().addDays(-30).toString("dd/MM/yyyy"));
    // The ranges are checked first.
    for (const auto& [caja, valor, aviso] :
         {std::tuple<TEdit*, QString, QString>{w->HastaCliente, "x", "¡El valor de Hasta Cliente es incorrecto! Repita por favor."},
          {w->DesdeFecha, "32/13/2026", "¡La fecha de Desde Fecha es incorrecta! Repita por favor."}}) {
        const QString antes = caja->Text();
        caja->SetText(valor);
        sink.Clear();
        pedidos.clear();
        w->pbEjecutar_ConsultaClick();
        EXPECT_EQ(Avisos(), QStringList({aviso}));
        EXPECT_TRUE(pedidos.isEmpty());
        caja->SetText(antes);
    }
    w->DesdeFecha->SetText("01/03/2026");
    w->HastaFecha->SetText("10/03/2026");
    w->TipoDocumento->setCurrentText("Factura PDF");
    w->pbEjecutar_ConsultaClick();
    // Two fetches of the same documents list each once.
    EXPECT_EQ(pedidos.size(), 2);
    ASSERT_EQ(w->Documentos().size(), 4);
    EXPECT_EQ(w->DBGrid1->model()->index(0, 5).data().toString(), "OPEN-NEW");
    Ejecutar("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento) VALUES (1, 'Factura', 4711)");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    // The invoice history is not in this program: the invoice is not found.
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    sink.Clear();
    w->AccesoDocumentoIndicadoClick();
    EXPECT_EQ(Avisos(), QStringList({"No se encuentra la Factura N. 4711"}));
    // Other types never jump.
    w->TipoDocumento->setCurrentText("EDI");
    sink.Clear();
    w->AccesoDocumentoIndicadoClick();
    EXPECT_TRUE(Avisos().isEmpty());
}

// The grid opens in multiple selection with no menu; the menu comes with the first query and
// switches the selection; rows are coloured by state, and the audit message opens in the text
// viewer without changing the list.
TEST_P(DocumentosEnviadosZoveNetTest, SelectionColoursAndTheAuditViewer)
{
    TMDFacturacion::ZoveNet().GetListaDocumentosEnviadosZoveNet = [this](const QString&, const QString&,
                                                                          const QString& estado,
                                                                          const QString& superEstado, QString&) {
        pedidos << superEstado + "/" + estado;
        return QStringList({"11|INVOICE|OPEN|NEW|PDF_EMAIL|02/03/2026 10:00:00|F1|ORIGINAL|P1|B1||",
                            "12|INVOICE|OPEN|DOWNLOADED|PDF_EMAIL|03/03/2026 10:00:00|F2|ORIGINAL|P2|B2||",
                            "13|INVOICE|CLOSED|ACCEPTED|PDF_EMAIL|04/03/2026 10:00:00|F3|ORIGINAL|P3|B3||",
                            "14|INVOICE|CLOSED|DECLINED|PDF_EMAIL|05/03/2026 10:30:00|F4|ORIGINAL|P4|B4||"
                            "Rechazada·Segunda línea",
                            "15|INVOICE|CLOSED|ERROR|PDF_EMAIL|06/03/2026 10:00:00|F5|ORIGINAL|P5|B5||"});
    };
    TfFACTCZNE w(nullptr, sesion->Database);
    w.show();
    EXPECT_TRUE(w.SeleccionMultipleRegistros->Checked());
    EXPECT_EQ(w.SeleccionMultipleRegistros->Caption(), "Selección Múltiple de Registros (Activada)");
    EXPECT_TRUE(w.DBGrid1->ReadOnly());
    EXPECT_TRUE(w.DBGrid1->Options() & dgMultiSelect);
    EXPECT_EQ(w.DBGrid1->PopupMenu(), nullptr);

    w.DesdeFecha->SetText("01/03/2026");
    w.HastaFecha->SetText("10/03/2026");
    for (TCheckBox* c : {w.cbRechazado, w.cbDescargado, w.cbOtros})
        c->SetChecked(true);
    w.pbEjecutar_ConsultaClick();
    EXPECT_EQ(pedidos, QStringList({"*/*"}));
    ASSERT_EQ(w.Temporal->RecordCount(), 5);
    EXPECT_EQ(w.DBGrid1->PopupMenu(), w.PopupMenu1);

    const TTemaAplicacion& tema = TemaAplicacion();
    const auto color = [&](int fila) { return w.ColorCelda(w.DBGrid1->model()->index(fila, 1)); };
    EXPECT_EQ(color(0), QColorDeTColor(tema.GetStyleSystemColor(clWindowText), w.DBGrid1->palette()));
    EXPECT_EQ(color(1), QColorDeTColor(tema.GetBetterColor(TColor(0xFF0000))));
    EXPECT_EQ(color(2), QColorDeTColor(tema.GetBetterColor(TColor(0x008000))));
    EXPECT_EQ(color(3), QColorDeTColor(tema.GetBetterColor(TColor(0x0000FF))));
    EXPECT_EQ(color(4), QColorDeTColor(tema.GetBetterColor(TColor(0x808080))));

    w.SeleccionMultipleRegistros->Click();
    EXPECT_FALSE(w.SeleccionMultipleRegistros->Checked());
    EXPECT_EQ(w.SeleccionMultipleRegistros->Caption(), "Selección Múltiple de Registros (Desactivada)");
    EXPECT_FALSE(w.DBGrid1->ReadOnly());
    EXPECT_FALSE(w.DBGrid1->Options() & dgMultiSelect);

    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(3, 8));
    ASSERT_EQ(w.Temporal->FieldByName("IdDocumentoZNET")->AsInteger(), 14);
    QString titulo, texto;
    AlMostrar<TfGENEVMEM>([&](TfGENEVMEM* v) {
        titulo = v->Caption();
        texto = v->DBMemo->toPlainText();
        QTest::keyClick(v, Qt::Key_Escape);
    });
    w.DBGrid1EditButtonClick();
    EXPECT_EQ(titulo, "Mensaje del " + w.Temporal->FieldByName("FechaZNET")->AsString() + " - Descripción Error");
    EXPECT_TRUE(titulo.contains("05/03/2026")) << qPrintable(titulo);
    EXPECT_EQ(texto, "Rechazada\nSegunda línea");
    EXPECT_EQ(w.Temporal->FieldByName("MensajeAUDIT")->AsString(), "Rechazada\r\nSegunda línea");
}

INSTANTIATE_FOR_ENGINES(DocumentosEnviadosZoveNetTest);
