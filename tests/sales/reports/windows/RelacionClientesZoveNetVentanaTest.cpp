// The Zove Net customer register window on both engines: empty until F9 loads the range (with
// the kinds, e-mails and mailboxes of the customers' texts), a column title sorting up then
// down with ties by code, the total shown only with the totals button down, and a send after a
// confirmation that counts the customers sent, whose "BulkParties.xml" xmllint accepts and
// Python's minidom reads back (valid tax ids only, the e-mail only for "E-Mail ZNE", "]]>", "&"
// and accents intact), the progress window closed at the end.
#include "sales/reports/ListadosVentasFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/net/ServidoresPrueba.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/ui/Controles.h"
#include "sales/reports/windows/RegistroListadosVentas.h"
#include "sales/reports/windows/TfFACTBULK.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

// Four customers are listed but three are sent: customer 2's tax id, 'B1-2', is the one the
// register leaves out. The tests tell the two counts apart by this.
class RelacionClientesZoveNet : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        // A return inside the base SetUp leaves only that function, so a skip or a fatal failure
        // has to be looked for again before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARAODET");
        // The grid's saved layouts, as a company has them.
        Tabla("FILTRO");
        // The send writes its file in the folder named here, which is where the last test opens
        // "BulkParties.xml".
        Ejecutar("INSERT INTO PARAODET (IdRegistro, CarpetaDocumentosZOVENET) VALUES (1, ?)", {carpeta.Path()});
        // Inserted as 3, 1, 2, 4, so a listing by code can't come from the insertion order.
        // Customer 1 has no business name and a kind of "E-Mail", so its short name must be sent
        // and its address must not. The kinds and addresses are key=value lines inside
        // Instrucciones.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Poblacion, CIF, Instrucciones, CadenaConexionEDI) "
                 "VALUES (3, 'Zeta', 'Zeta ]]> & Ñu, S.A.', 'Irún', 'ESB12345678', ?, 'NumeroBuzonPVA=8412345000016'), "
                 "(1, 'Alfa', '', 'Bilbao', 'B87654321', ?, ''), "
                 "(2, 'Beta', '', 'Bilbao', 'B1-2', '', ''), "
                 "(4, 'Gamma', '', 'Irún', 'A11111111', '', '')",
                 {QString("TipoEmisionFactura=E-Mail ZNE\r\nEmailEnvioFactura=zeta@cliente.test"),
                  QString("TipoEmisionFactura=E-Mail\r\nEmailEnvioFactura=alfa@cliente.test")});
        // Notes the protocol of each manifest asked for, which is how a test knows whether a send
        // began.
        TMDFacturacion::ZoveNet().GetManifestZoveNet = [this](const QString& protocolo, const QString&, const QString&,
                                                              const QString&, const QString&, const QDateTime&,
                                                              const QString&) {
            envios << protocolo;
            return QString("<zneManifest/>");
        };
        // Answers at once with a fixed text, so a send runs to its end without a network; the last
        // argument stays as the caller left it.
        TMDFacturacion::ZoveNet().EnviarArchivoZoveNet = [](const QString&, const QString&, QString&) {
            return QString("1");
        };
    }
    void TearDown() override
    {
        // The hooks are reached through a static call and one of them captures this fixture, so
        // they are emptied before the fixture is destroyed.
        TMDFacturacion::ZoveNet() = {};
        ListadosVentasTest::TearDown();
    }
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }
    // Reads through the grid's model, so the row is a position in the list as shown, counted from
    // 0, and not a customer code.
    static QString Celda(const TfFACTBULK& w, int fila, int columna)
    {
        return w.DBGrid1->model()->index(fila, columna).data().toString();
    }
    TTempFolder carpeta;
    QStringList envios;
};

TEST_P(RelacionClientesZoveNet, LoadsWithF9AndSortsByTitles)
{
    RegistrarListadosVentas();
    sink.Clear();
    // Created by class name through the registry, which needs the registration above; the pointer
    // is owned here.
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfFACTBULK"));
    ASSERT_NE(f, nullptr);
    f->show();
    // Lets the events of the opening run, so that a message they raise is in the sink before it is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(f->objectName(), "fFACTBULK");
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    f.reset();

    // Built directly this time, because the checks below need the members of the concrete class.
    TfFACTBULK w(nullptr, sesion->Database, facturacion.get());
    w.show();
    EXPECT_TRUE(w.CodigosListados().isEmpty());
    // The key goes to the window itself, so the shortcut is tested along with the load.
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({1, 2, 3, 4}));
    // Row 2 is customer 3. Its kind and e-mail come from Instrucciones, its mailbox from the
    // NumeroBuzonPVA entry of CadenaConexionEDI.
    EXPECT_EQ(Celda(w, 2, 4), "E-Mail ZNE");
    EXPECT_EQ(Celda(w, 2, 5), "zeta@cliente.test");
    EXPECT_EQ(Celda(w, 2, 6), "8412345000016");
    // Totals off: nothing shown.
    EXPECT_EQ(w.EditTotalRelaciones->text(), "");
    w.pbTotales->click();
    EXPECT_EQ(w.EditTotalRelaciones->text(), "4");
    // By town: up, then down; the ties stay by code.
    w.DBGrid1TitleClick(2);
    // Bilbao has 1 and 2, Irún 3 and 4, so the upward order equals the order by code and only
    // ProximaOrdenacion shows that the click worked. It names the direction of the next click, not
    // the current one.
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(w.ProximaOrdenacion, "Descendente");
    w.DBGrid1TitleClick(2);
    // A plain reversal would give 4, 3, 2, 1; the ties staying by code give 3, 4, 1, 2.
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({3, 4, 1, 2}));
    EXPECT_EQ(w.ProximaOrdenacion, "Ascendente");
    // The upper limit is inclusive, and the empty lower one leaves the range open.
    w.EditHastaCliente->SetText("2");
    w.pbAplicarClick();
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({1, 2}));
    EXPECT_EQ(w.EditTotalRelaciones->text(), "2");
    sink.Clear();
    w.EditDesdeCliente->SetText("x");
    w.pbAplicarClick();
    EXPECT_EQ(Avisos(), QStringList({"¡El valor de Desde Cliente es incorrecto! Repita por favor."}));
}

// The grid's menu filters what is shown by a column's value (the range loads again and keeps
// the filter), the programmable listing gets the rows shown, and the send still covers the
// whole range.
TEST_P(RelacionClientesZoveNet, FiltersByValueListsWhatIsShownAndSendsTheRange)
{
    TfFACTBULK w(nullptr, sesion->Database, facturacion.get());
    w.show();
    w.pbAplicarClick();
    auto* menu = w.DBGrid1->PopupMenu()->Items();
    QStringList textos, teclas;
    TMenuItem* igual = nullptr;
    // The item is found by its name, so a wrong caption or position fails the lists below and not
    // the search.
    for (int i = 0; i < menu->Count(); ++i) {
        textos << menu->Items(i)->Caption();
        teclas << menu->Items(i)->ShortCut().toString();
        if (menu->Items(i)->Name() == "FiltrarRegistrosporValorIgualA")
            igual = menu->Items(i);
    }
    EXPECT_EQ(textos, QStringList({"&Filtrar Registros...", "Filtrar Registros por Valor &Igual a...",
                                   "Filtrar Registros por Valor &Desde...", "Filtrar Registros por Valor &Hasta...",
                                   "Cancelar Filtros"}));
    EXPECT_EQ(teclas, QStringList({"", "Ctrl+I", "Ctrl+D", "Ctrl+H", ""}));
    ASSERT_NE(igual, nullptr);
    // The current cell chooses the column to filter, the town. Its own value is Bilbao, so the
    // Irún rows can only come from the scripted answer.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 2));
    sink.Script({"Irún"});
    igual->Click();
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({3, 4}));
    w.pbTotales->click();
    EXPECT_EQ(w.EditTotalRelaciones->text(), "2");
    // A sort keeps the filter.
    w.DBGrid1TitleClick(0);
    // The first click sorts up (3, 4) and the second down (4, 3), both within the two filtered
    // rows.
    w.DBGrid1TitleClick(0);
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({4, 3}));

    TDataSet* datos = nullptr;
    QString nombre, titulo;
    // The hook writes to locals by reference, so it is removed right after the call that uses it.
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString& n, const QString&, const QString& t) {
        datos = ds;
        nombre = n;
        titulo = t;
    };
    w.pbImprimirClick();
    modulo->ListadoProgramable = nullptr;
    ASSERT_EQ(datos, w.ClientDataSet1);
    EXPECT_EQ(datos->RecordCount(), 2);
    EXPECT_EQ(nombre, "E.ZNE");
    EXPECT_EQ(titulo, "Envio de Datos de Relaciones ZNE");

    sink.Clear();
    sink.Script({"NO"});
    w.pbEnviarClick();
    ASSERT_FALSE(sink.Shown().isEmpty());
    // Three are customers 1, 3 and 4: neither the two rows shown nor the four in the range.
    EXPECT_TRUE(sink.Shown().last().text.contains("Se enviarán los datos de 3 clientes."))
        << qPrintable(sink.Shown().last().text);
    // The rows stood as 4, 3 before the send: the filter outlives it, the downward sort does not.
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({3, 4}));

    w.CancelarFiltros1Click();
    EXPECT_EQ(w.CodigosListados(), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(w.EditTotalRelaciones->text(), "4");
}

TEST_P(RelacionClientesZoveNet, SendsTheRegisterOfTheRange)
{
    TV_REQUIERE(ProgramasQueFaltan({"xmllint"}).isEmpty(), "xmllint is not installed");
    QStringList progreso;
    // The progress hook is shared and the new one refers to a local list, so the old one is kept
    // and put back after the last send.
    const auto anterior = InteraccionDatos().MensajeProgreso;
    InteraccionDatos().MensajeProgreso = [&progreso](const QString& Funcion, const QString&, const QString& Texto) {
        progreso << Funcion + "|" + Texto;
    };
    // Neither shown nor loaded: the send reads the range by itself, here with both limits empty.
    TfFACTBULK w(nullptr, sesion->Database, facturacion.get());
    // Declined: nothing goes.
    sink.Script({"NO"});
    w.pbEnviarClick();
    EXPECT_TRUE(envios.isEmpty());
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().last().text.contains("Se enviarán los datos de 3 clientes."))
        << qPrintable(sink.Shown().last().text);
    sink.Script({"SI"});
    w.pbEnviarClick();
    InteraccionDatos().MensajeProgreso = anterior;
    // Two clicks, one manifest: the declined send asked for none.
    EXPECT_EQ(envios, QStringList({"BULK_PARTIES"}));
    EXPECT_EQ(progreso.last(), "OFF|");
    const QString archivo = carpeta.File("BulkParties.xml");
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", archivo}).Codigo, 0);
    // Prints one line per party: id, name, e-mail and mailbox. Joining all the child nodes matters
    // because "]]>" can't stand inside one CDATA section, so a name may come back in several
    // pieces.
    const QString script = "import sys,xml.dom.minidom as m\n"
                           "d=m.parse(sys.argv[1])\n"
                           "for p in d.getElementsByTagName('party'):\n"
                           " t=lambda n:''.join(c.data for e in p.getElementsByTagName(n) for c in e.childNodes)\n"
                           " print(p.getAttribute('id')+'|'+t('name')+'|'+t('emailAddress')+'|'+t('ean13'))\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, archivo}).Salida).trimmed();
    // By code and without customer 2; an element that is absent or empty leaves its field blank.
    EXPECT_EQ(salida, "B87654321|Alfa||\nESB12345678|Zeta ]]> & Ñu, S.A.|zeta@cliente.test|8412345000016\n"
                      "A11111111|Gamma||");
}

INSTANTIATE_FOR_ENGINES(RelacionClientesZoveNet);
