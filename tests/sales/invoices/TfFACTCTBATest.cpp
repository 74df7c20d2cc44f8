// The verification window of the invoices' tax files driven as a real widget over both engines,
// with scripted tax services: the one-year rule, the comparison with the authority's records
// (matched by series and number, the number range locked meanwhile), the hub's answers asked
// once per invoice, the hub colours, the stored file shown as text, and the export.
#include "TfFACTCFACFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/AyudaSistema.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTCTBA.h"
#include "core/dialogs/DatosConsulta.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// The tax services as the window sees them: the authority's records and the hub's answers are
// set by the test, every question is counted.
class ServiciosVerificacionGuion : public TServiciosTributariosAusentes
{
public:
    // Notes the question as text joined by bars, then hands back the records and the error
    // together. A test can thus imitate a service that delivers part of its records and still
    // reports a failure.
    QList<TRegistroKontsulta> ConsultarTicketBAI(int Ejercicio, int NumeroFactura, const QString& DesdeFecha,
                                                 const QString& HastaFecha, QString& MsgError) override
    {
        consultas << QString("%1|%2|%3|%4").arg(Ejercicio).arg(NumeroFactura).arg(DesdeFecha, HastaFecha);
        MsgError = error;
        return registros;
    }
    // An invoice with no prepared answer gets an empty string, which stands for a hub that says
    // nothing about it.
    QString EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad) override
    {
        llamadasSDH << QString("%1|%2|%3").arg(NumeroFactura).arg(Accion, Modalidad);
        return respuestasSDH.value(NumeroFactura);
    }

    QList<TRegistroKontsulta> registros;
    QString error;
    QStringList consultas;
    // Answers by invoice number, in the form state, bar, error text; the error part may be empty.
    QHash<int, QString> respuestasSDH;
    QStringList llamadasSDH;
};
} // namespace

// Fixture for the verification window. Unlike the invoice query's fixture, it creates neither
// invoices nor window in SetUp: a test first chooses the authority with Organismo, inserts its
// rows and then calls Crear, because the window decides which options and columns it offers from
// the authority in force. Results are read from the window's dataset instead of the grid.
class VerificacionFacturasTBAI : public ConsultaVentasTest
{
protected:
    void SetUp() override
    {
        ConsultaVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Holds the attached tax files, which the window reads for its software columns, for
        // display and for export.
        Tabla(QStringLiteral("BLOBTAB"));
        // Series 20 numbers 2000..2099.
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (20, 4, 'Facturas')");
        // Shared with the window, so the test can change the answers and count the questions while
        // the window is using it.
        servicios = std::make_shared<ServiciosVerificacionGuion>();
    }
    void TearDown() override
    {
        // The window goes first, while the database fixture it works on still stands.
        w.reset();
        ConsultaVentasTest::TearDown();
    }

    // The tax authority (or the hub, "SDH") of the company, as the general parameters read it.
    void Organismo(const QString& organismo)
    {
        // Selects demo mode and its authority, then calls the step that normally follows posting
        // the general parameters, since no record is posted here.
        ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
        modulo->OrganismoTributarioDemo = organismo;
        modulo->ParamGeneralesAfterPost();
    }

    // Customer, total and currency are fixed; only what the window filters, colours or exports on
    // can vary. An empty firma makes an unsigned invoice.
    void Factura(int n, const QString& fecha, const QString& situacion, const QString& tbai, const QString& sdh,
                 const QString& firma)
    {
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Nombre, Fecha, Situacion, SituacionTBAI, "
                 "SituacionSDH, FirmaFactura, TotalFactura, CodigoMoneda) VALUES (?, 1, 'Uno', ?, ?, ?, ?, ?, 121, 1)",
                 {n, fecha, situacion, tbai, sdh, firma});
    }

    // Stores the same content twice, as text in Descripcion and as bytes in Objeto. The key is the
    // invoice number as text, and id tells the file of the invoice from that of its cancellation.
    void Adjunto(int n, const QString& id, const QByteArray& contenido)
    {
        Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre, Descripcion, Objeto) "
                 "VALUES ('FACTURA', ?, ?, 'xml', 'f.xml', ?, ?)",
                 {QString::number(n), id, QString::fromUtf8(contenido), contenido});
    }

    // The scripted services are put in place before anything is asked. Calling this again replaces
    // the previous window, which is destroyed.
    void Crear()
    {
        w = std::make_unique<TfFACTCTBA>();
        w->Servicios = servicios;
        w->EditDesdeFFactura->setText("01/01/2026");
        w->EditHastaFFactura->setText("31/12/2026");
        w->show();
        QApplication::processEvents();
    }

    // Walks the whole dataset in its current order and goes back to the first row, so a position
    // set by IrA is lost. A dataset that isn't open gives an empty list, the same as a query
    // without rows.
    QStringList Valores(const QString& campo)
    {
        QStringList v;
        if (!w->Factura->Active())
            return v;
        for (w->Factura->First(); !w->Factura->Eof(); w->Factura->Next())
            v << w->Factura->FieldByName(campo)->AsString();
        w->Factura->First();
        return v;
    }

    // Makes the invoice current for the buttons that act on one row; false means that it isn't in
    // the list.
    bool IrA(int n) { return w->Factura->Locate("NumeroFactura", n); }

    std::shared_ptr<ServiciosVerificacionGuion> servicios;
    std::unique_ptr<TfFACTCTBA> w;
};

TEST_P(VerificacionFacturasTBAI, RegisteredAndEveryQueryKeepsToOneYear)
{
    Organismo("Gipuzkoa");
    Factura(1, "2025-12-20", "", "Enviado-Correcto", "", "F1");
    Factura(2, "2026-01-10", "", "Enviado-Correcto", "", "F2");
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTCTBA"));
    Crear();
    EXPECT_EQ(w->Caption(), "Verificación de Facturas TBAI / Veri*factu");
    EXPECT_TRUE(Valores("NumeroFactura").isEmpty());
    // The upper date stays at 31/12/2026, so the range now spans two years and the query is
    // refused before loading anything.
    w->EditDesdeFFactura->setText("01/12/2025");
    w->pbAplicar->click();
    EXPECT_TRUE(MensajeMostrado("el rango de fechas debe pertenecer al mismo ejercicio"));
    EXPECT_TRUE(Valores("NumeroFactura").isEmpty());
    w->EditDesdeFFactura->setText("01/01/2026");
    w->pbAplicar->click();
    EXPECT_EQ(Valores("NumeroFactura"), QStringList({"2"}));
    // The authority's mode: its state, signature and software; the hub's state hidden.
    EXPECT_TRUE(w->ColumnaVisible("SituacionTBAI"));
    EXPECT_FALSE(w->ColumnaVisible("SituacionSDH"));
    EXPECT_FALSE(w->ColumnaVisible("TBAIKEstado"));
}

// The grid's menu: the note detail, the filters (by value with Ctrl+I, D and H), the cancel and
// the restore entry, which deletes the saved layout of the grid.
TEST_P(VerificacionFacturasTBAI, GridMenuEntriesInTheirOrder)
{
    Tabla(QStringLiteral("FILTRO"));
    Organismo("Gipuzkoa");
    Crear();
    const struct {
        const char* nombre;
        const char* texto;
        QKeySequence tecla;
    } esperadas[] = {
        {"VerDetalledeAlbaran", "&Ver Detalle de Albarán", {}},
        {"FiltrarRegistros1", "&Filtrar Registros...", {}},
        {"FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"CancelarFiltros1", "Cancelar Filtros", {}},
        {"RestaurarConfiguracinOriginalRejilla1", "&Restaurar Configuración Original Rejilla", {}},
    };
    TMenuItem* menu = w->DBGrid1->PopupMenu()->Items();
    // A fatal check, because the loop below uses the same index on the expected table.
    ASSERT_EQ(menu->Count(), int(std::size(esperadas)));
    for (int i = 0; i < menu->Count(); ++i) {
        // Name, caption and shortcut are compared by position, so inserting or moving an entry
        // fails here.
        EXPECT_EQ(menu->Items(i)->Name(), esperadas[i].nombre);
        EXPECT_EQ(menu->Items(i)->Caption(), QString::fromUtf8(esperadas[i].texto));
        EXPECT_EQ(menu->Items(i)->ShortCut(), esperadas[i].tecla) << esperadas[i].nombre;
    }
    // The last entry is the one that restores the grid's layout; clicking it checks that it is
    // wired to its handler.
    menu->Items(menu->Count() - 1)->Click();
    EXPECT_TRUE(MensajeMostrado("La Configuración de la Rejilla estará disponible la próxima vez que ejecute la consulta"));
}

TEST_P(VerificacionFacturasTBAI, OptionsOnlyWhereTheAuthorityAnswersQueries)
{
    const struct {
        QString organismo;
        bool habilitadas;
    } casos[] = {{"Gipuzkoa", true}, {"Araba", true}, {"Bizkaia", false}, {"SDH", true}};
    // The window is created anew for each authority, after the change, so that the options are
    // worked out for it.
    for (const auto& c : casos) {
        Organismo(c.organismo);
        Crear();
        EXPECT_EQ(w->TBAIKontsulta->isEnabled(), c.habilitadas) << qPrintable(c.organismo);
        EXPECT_EQ(w->MostrarMsgSDH->isEnabled(), c.habilitadas) << qPrintable(c.organismo);
    }
}

TEST_P(VerificacionFacturasTBAI, ComparisonMatchesSeriesAndNumberAndLocksTheRange)
{
    Organismo("Gipuzkoa");
    // Invoice 3 has no record at the authority, while 2007 is number 7 of series 20, whose numbers
    // start at 2000.
    Factura(3, "2026-02-01", "", "Enviado-Correcto", "", "F3");
    Factura(2007, "2026-03-01", "", "Enviado-Correcto", "", "F2007");
    // Both records join into "2007"; only the second carries invoice 2007's series and number.
    servicios->registros = {{"200", "7", "Anulado", {"999"}}, {"20", "07", "Recibido", {"005", "006"}}};
    // Set together with the records, to check that what did arrive is still used.
    servicios->error = "Error: la segunda página no llegó";
    Crear();
    // Neither invoice fits in 5 to 9. They can be listed later only because the comparison widens
    // the range itself.
    w->EditDesdeFactura->setText("5");
    w->EditHastaFactura->setText("9");
    // Dates of two years: refused before the authority is asked.
    w->EditDesdeFFactura->setText("01/12/2025");
    w->TBAIKontsulta->click();
    EXPECT_TRUE(MensajeMostrado("el rango de fechas debe pertenecer al mismo ejercicio"));
    // A refused comparison unticks its own box, so the window doesn't look as if it held the
    // authority's records.
    EXPECT_FALSE(w->TBAIKontsulta->isChecked());
    EXPECT_TRUE(servicios->consultas.isEmpty());
    w->EditDesdeFFactura->setText("01/01/2026");
    // Answering no must have the same effect as the refused dates: box unticked and nothing asked.
    sink.Script({"NO"});
    w->TBAIKontsulta->click();
    EXPECT_TRUE(MensajeMostrado("Va a conectar con el servicio TicketBAI - Kontsulta"));
    EXPECT_FALSE(w->TBAIKontsulta->isChecked());
    EXPECT_TRUE(servicios->consultas.isEmpty());

    sink.Script({"SI"});
    w->TBAIKontsulta->click();
    ASSERT_TRUE(w->TBAIKontsulta->isChecked());
    // One question covers the whole range of dates: the year, 0 instead of an invoice number, and
    // both dates as typed.
    EXPECT_EQ(servicios->consultas, QStringList({"2026|0|01/01/2026|31/12/2026"}));
    // The range is opened to its full width and locked, so that the list covers the same invoices
    // as the authority's records.
    EXPECT_EQ(w->EditDesdeFactura->text(), "0");
    EXPECT_EQ(w->EditHastaFactura->text(), "999999999");
    EXPECT_FALSE(w->EditDesdeFactura->isEnabled());
    EXPECT_FALSE(w->EditHastaFactura->isEnabled());
    EXPECT_TRUE(w->ColumnaVisible("TBAIKEstado"));
    EXPECT_FALSE(w->ColumnaVisible("SDHEstado"));
    w->PorNumeroFactura->setChecked(true);
    EXPECT_EQ(Valores("NumeroFactura"), QStringList({"3", "2007"}));
    // Invoice 3 finds no match. Invoice 2007 takes Recibido from the second record; comparing the
    // joined text would have given Anulado from the first.
    EXPECT_EQ(Valores("TBAIKEstado"), QStringList({"Desconocido", "Recibido"}));
    // The matching record brings 005 and 006, and only the first is shown.
    EXPECT_EQ(Valores("TBAIKError"), QStringList({"No existe la factura en el servicio Kontsulta", "005"}));
    // The service's failure is not shown here.
    EXPECT_FALSE(MensajeMostrado("la segunda página"));

    // The second click leaves the comparison: the range is unlocked, the column hidden, the
    // records forgotten and the compared values emptied.
    w->TBAIKontsulta->click();
    EXPECT_TRUE(w->EditDesdeFactura->isEnabled());
    EXPECT_TRUE(w->EditHastaFactura->isEnabled());
    EXPECT_FALSE(w->ColumnaVisible("TBAIKEstado"));
    EXPECT_TRUE(w->RKontsulta.isEmpty());
    EXPECT_EQ(Valores("TBAIKEstado"), QStringList({"", ""}));
}

TEST_P(VerificacionFacturasTBAI, HubAskedOncePerInvoiceWithColoursAndAnEscapedReport)
{
    Organismo("SDH");
    Factura(1, "2026-02-01", "", "", "Enviado-Correcto", "");
    Factura(2, "2026-02-02", "", "", "Anulado-Pendiente", "");
    Factura(3, "2026-02-03", "", "", "Modificado-Parcial", "");
    Factura(4, "2026-02-04", "", "", "Enviado-Incorrecto", "");
    Factura(5, "2026-02-05", "", "", "", ""); // never reported to the hub: not listed
    // Invoices 2 and 3 are left without an answer on purpose, to see empty columns instead of a
    // made-up state.
    servicios->respuestasSDH = {{1, "Correcto|"}, {4, "Incorrecto|<b>NIF</b> erróneo"}};
    Crear();
    EXPECT_TRUE(w->ColumnaVisible("SituacionSDH"));
    EXPECT_FALSE(w->ColumnaVisible("FirmaFactura"));
    w->pbAplicar->click();
    EXPECT_EQ(Valores("NumeroFactura"), QStringList({"1", "2", "3", "4"}));
    const int columna = w->ColumnaCampo("Nombre");
    const auto color = [&](int fila) { return w->ColorTexto(w->DBGrid1->model()->index(fila, columna)); };
    // The colour follows the stored state: green for correct, blue for pending, olive for partial
    // and red for incorrect.
    EXPECT_EQ(color(0), QColor(0, 128, 0));
    EXPECT_EQ(color(1), QColor(0, 0, 255));
    EXPECT_EQ(color(2), QColor(128, 128, 0));
    EXPECT_EQ(color(3), QColor(255, 0, 0));
    // Listing and colouring used only stored data; the hub hasn't been asked yet.
    EXPECT_TRUE(servicios->llamadasSDH.isEmpty());

    sink.Script({"SI"});
    QString informe;
    // Captures the report as it is displayed and closes its window, so the click below can go on.
    AlMostrar<TfGENEDETA>([&informe](TfGENEDETA* v) {
        informe = v->WebBrowserDetalle->toPlainText();
        v->Close();
    });
    // Ticked before the comparison, so that the answers are gathered into a report while they
    // arrive.
    w->MostrarMsgSDH->click();
    w->TBAIKontsulta->click();
    EXPECT_TRUE(MensajeMostrado("Va a conectar con el servicio Veri*factu (SDH)"));
    // Four rows, four questions, in list order. The last part is the modality, which is empty
    // here.
    EXPECT_EQ(servicios->llamadasSDH, QStringList({"1|ConsultarSinMsg|", "2|ConsultarSinMsg|", "3|ConsultarSinMsg|",
                                                   "4|ConsultarSinMsg|"}));
    // The answer is cut at the bar: what precedes it is the state, the rest the error.
    EXPECT_EQ(Valores("SDHEstado"), QStringList({"Correcto", "", "", "Incorrecto"}));
    EXPECT_EQ(Valores("SDHError"), QStringList({"", "", "", "<b>NIF</b> erróneo"}));
    EXPECT_TRUE(informe.contains("INFORME DE RESPUESTA DE SDH")) << qPrintable(informe);
    EXPECT_TRUE(informe.contains("Factura N.4, Estado en SDH: Incorrecto")) << qPrintable(informe);
    // The tags appear in the plain text of the report, which means they were escaped and not taken
    // as formatting. The grid keeps the text as received.
    EXPECT_TRUE(informe.contains("<b>NIF</b> erróneo")) << qPrintable(informe);
    // Emptied once shown, so a later report doesn't repeat these answers.
    EXPECT_TRUE(w->InformeSDH.isEmpty());

    // Repaints, new queries and another ordering take the answers already received.
    w->MostrarMsgSDH->setChecked(false);
    // Forces a paint, since values worked out per row could otherwise send their questions again
    // at this point.
    w->DBGrid1->viewport()->repaint();
    w->pbAplicar->click();
    w->PorNumeroFactura->setChecked(true);
    EXPECT_EQ(servicios->llamadasSDH.size(), 4);
    // The window's own counter must agree with the calls that reached the scripted service.
    EXPECT_EQ(w->ConsultasSDH(), 4);
}

TEST_P(VerificacionFacturasTBAI, StoredFileShownAsTextAndExportedByName)
{
    Organismo("Gipuzkoa");
    Factura(123, "2026-02-01", "Anulada", "Anulado-Correcto", "", "F123");
    Factura(124, "2026-02-02", "Anulada", "", "", ""); // unsigned: nothing exported
    Factura(125, "2026-02-03", "", "Enviado-Correcto", "", "F125");
    const QByteArray xml = "<T:TicketBai><Software><Nombre>Tarvelo</Nombre><Version>26</Version>"
                           "<NIF>B00000000</NIF></Software></T:TicketBai>";
    Adjunto(123, "TBAI", xml);
    Adjunto(123, "TBAIAnulada", "<T:AnulaTicketBai/>");
    Adjunto(124, "TBAI", "<sin firma/>");
    Crear();
    // No query has been applied, so there is no current invoice and the button only warns.
    w->pbConsultar_XML->click();
    EXPECT_TRUE(MensajeMostrado("Debe seleccionar una factura de la consulta"));
    w->pbAplicar->click();
    // The software data are read from the attached file. Invoice 124 has a file without those
    // elements and 125 has no file; both give empty values.
    EXPECT_EQ(Valores("NombreSoftware"), QStringList({"Tarvelo", "", ""}));
    EXPECT_EQ(Valores("VersionSoftware"), QStringList({"26", "", ""}));
    EXPECT_EQ(Valores("NIFEntidadDesarrolladora"), QStringList({"B00000000", "", ""}));

    QString mostrado;
    AlMostrar<TfGENEDETA>([&mostrado](TfGENEDETA* v) {
        EXPECT_EQ(v->Caption(), "Fichero TBAI");
        EXPECT_TRUE(v->MemoDetalle->isVisible());
        mostrado = v->MemoDetalle->toPlainText();
        v->Close();
    });
    ASSERT_TRUE(IrA(123));
    w->pbConsultar_XML->click();
    // The file is shown exactly as stored, without reformatting.
    EXPECT_EQ(mostrado, QString::fromUtf8(xml));
    ASSERT_TRUE(IrA(125));
    w->pbConsultar_XML->click();
    EXPECT_TRUE(MensajeMostrado("No hay fichero TBAI asociado a la factura actual"));

    TTempFolder carpeta;
    // Answers the folder dialog with the test's folder. accept is protected in QFileDialog, so it
    // is invoked by name.
    AlMostrar<QFileDialog>([&carpeta](QFileDialog* d) {
        d->setDirectory(carpeta.Path());
        QMetaObject::invokeMethod(d, "accept");
    });
    QStringList abiertas;
    // The action that opens addresses is global: it is kept aside, replaced by one that only takes
    // notes, and put back right after the export, because the replacement refers to a local list.
    const auto accion = AccionAbrirDireccion();
    AccionAbrirDireccion() = [&abiertas](const QString& d) {
        abiertas << d;
        return true;
    };
    // Two answers, as the export asks twice.
    sink.Script({"SI", "SI"});
    w->pbExportar->click();
    AccionAbrirDireccion() = accion;
    QStringList archivos = QDir(carpeta.Path()).entryList(QDir::Files);
    archivos.sort();
    // Invoice 123 yields two files, the cancellation with its own suffix. Invoice 124 is unsigned
    // and 125 has nothing attached, so neither adds a file.
    EXPECT_EQ(archivos, QStringList({"TBAI_123.xml", "TBAI_123_Anulada.xml"}));
    QFile f(QDir(carpeta.Path()).filePath("TBAI_123_Anulada.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checks that each name got its own content, and that the cancellation wasn't written with the
    // invoice's file.
    EXPECT_EQ(f.readAll(), QByteArray("<T:AnulaTicketBai/>"));
    // Only the folder goes to the desktop.
    EXPECT_EQ(abiertas, QStringList({QUrl::fromLocalFile(QFileInfo(carpeta.Path()).absoluteFilePath()).toString()}));
}

INSTANTIATE_FOR_ENGINES(VerificacionFacturasTBAI);
