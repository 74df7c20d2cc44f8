// The article master window driven as a real widget over real databases: defaults, the
// deletion cascade, the copy under a new code, price-list numbering, warning headers, the
// stock panels, the movement buttons, the picture, the search by any code and the enquiries
// opened on registered (fake) windows.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "core/dialogs/masters/SeleccionMultipleGA.h"
#include "stock/windows/TfALMAARTI.h"
#include "stock/windows/TfALMALFAR.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// A query window of another area, as far as the article window fills and runs it.
class TfFalsaConsulta : public TForm
{
    Q_OBJECT
public:
    explicit TfFalsaConsulta(QWidget* parent = nullptr) : TForm(parent)
    {
        // The object names are the whole contract: the article window knows no header of this
        // class and finds the controls by these names.
        auto* l = new QVBoxLayout(this);
        for (const char* n : {"EditCodigoArticulo", "EditDesdeFecha", "EditHastaFecha"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            l->addWidget(e);
        }
    }
    // Q_INVOKABLE lets the article window call this by name through the meta-object. The three
    // texts are joined with "|" so one comparison covers the code and both dates.
    Q_INVOKABLE void pbAplicarClick(QObject* = nullptr)
    {
        Recibido = findChild<QLineEdit*>("EditCodigoArticulo")->text() + "|" +
                   findChild<QLineEdit*>("EditDesdeFecha")->text() + "|" +
                   findChild<QLineEdit*>("EditHastaFecha")->text();
    }
    // Static because the window is created through the class registry and the test holds no
    // pointer to it.
    static inline QString Recibido;
};

// Opens the article window on the data module that the base fixture provides. The warehouse
// controls start switched off; a test that needs them turns them on before opening its window.
class VentanaArticulos : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        // Registered before the base SetUp, so the server objects are already known when the data
        // module comes up.
        RegistrarObjetosServidorAlmacen();
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The global only borrows the module; the fixture goes on owning it.
        ModuloDatos = modulo.get();
        for (const char* t : {"ARTICULO", "ALMACEN", "MOVIMTO", "NALMACEN", "PARAALMA", "TARIFA",
                              "CLIENTE", "GRANTAB", "DESARTIC", "ECOARTIC", "EQVARTIC",
                              "SPECTECD", "BLOBTAB", "CONTACTO", "DOCUTRON", "INVENT", "LINVENT",
                              "PROVEEDR", "CUENTA", "GCNTROL"})
            Tabla(QString::fromLatin1(t));
        Sql("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion,"
            " ControlUbicaciones) VALUES (1, 'NO', 'NO', 'NO', 'NO')");
        // Drops whatever the preparation left in the sink, so message checks see only what the
        // test itself causes.
        sink.Clear();
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, so the global never points to a module that is being
        // taken down.
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    TSqlResult Sql(const QString& sql, const QVariantList& v = {})
    {
        TSqlResult r = Empresa().Execute(sql, v);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
        // statement is reported with its text and error, and the test goes on.
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    int Contar(const QString& sql, const QVariantList& v = {})
    {
        const TSqlResult r = Sql(sql, v);
        // A query without rows gives -1, so it can never pass for an expected count of 0.
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    std::unique_ptr<TfALMAARTI> Abrir()
    {
        auto w = std::make_unique<TfALMAARTI>();
        w->show();
        // Lets the events posted by show() run, so the test meets the window as a user would.
        QApplication::processEvents();
        return w;
    }
    // A new article saved through the window; left browsing it.
    static void Alta(TfALMAARTI* w, const QString& codigo)
    {
        w->AgregarClick();
        w->Table1->FieldByName("Codigo")->SetValue(codigo);
        w->Table1->FieldByName("Descripcion")->SetValue("Artículo " + codigo);
        // ASSERT leaves only this function; the calling test carries on.
        ASSERT_TRUE(w->GrabarDatos());
        // Cancelling ends the editing that continues after the save. FindKey then places the
        // cursor on the new article, which the tests take as the current one.
        w->pbCancelarClick();
        ASSERT_TRUE(w->Table1->FindKey({codigo}));
    }
};

TEST_P(VentanaArticulos, AltaConValoresPorDefectoYEliminacionEnCascada)
{
    auto w = Abrir();
    EXPECT_EQ(w->Caption(), "Maestro de Artículos");
    Alta(w.get(), "A1");
    // Alta fills in only the code and the description, so these five values are defaults.
    const TSqlResult r = Sql("SELECT TipoIVA, TipoIVAAlternativo, ControlNumerosSerie, "
                             "EmitirCertificadoCalidad, MontajeAutomatico FROM ARTICULO");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[0][1].toInt(), 1);
    EXPECT_EQ(r.rows[0][2].toString(), "NO");
    EXPECT_EQ(r.rows[0][3].toString(), "SI");
    EXPECT_EQ(r.rows[0][4].toString(), "NO");

    // Price lists through the grid: 1, 2, 5 then 6, with their defaults.
    w->MostrarPagina("PaginaPrecios");
    w->Tarifa->Append();
    EXPECT_EQ(w->Tarifa->FieldByName("NumeroTarifa")->AsInteger(), 1);
    EXPECT_EQ(w->Tarifa->FieldByName("AplicarIVA")->AsString(), "NO");
    EXPECT_EQ(w->Tarifa->FieldByName("RecalculoTarifaAuto")->AsString(), "NO");
    EXPECT_EQ(w->Tarifa->FieldByName("RedondeoA")->AsInteger(), 0);
    w->Tarifa->FieldByName("Precio")->SetValue(12.5);
    w->Tarifa->Post();
    Sql("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A1', 2, 1), ('A1', 5, 1)");
    // The rows were added behind the dataset's back, so it has to reread them before it can number
    // the next one.
    w->Tarifa->Refresh();
    w->Tarifa->Append();
    // The next number is the highest plus one: after 1, 2 and 5 comes 6, and the gap at 3 and 4 is
    // not filled.
    EXPECT_EQ(w->Tarifa->FieldByName("NumeroTarifa")->AsInteger(), 6);
    w->Tarifa->Cancel();
    // Tarifa1 is computed while its page is shown.
    w->Table1->Refresh();
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Tarifa1")->AsFloat(), 12.5);
    w->MostrarPagina("PaginaGeneral");
    w->Table1->Refresh();
    EXPECT_TRUE(w->Table1->FieldByName("Tarifa1")->IsNull());

    // An equivalent or eco-tax article must exist.
    w->EqArticulo->Append();
    EXPECT_EQ(w->EqArticulo->FieldByName("OrdenPreferencia")->AsInteger(), 1);
    w->EqArticulo->FieldByName("CodigoArticuloEq")->SetValue("NOEXISTE");
    // The refusal both shows a message and throws, leaving the row in insert state; that is why
    // Cancel follows.
    EXPECT_ANY_THROW(w->EqArticulo->Post());
    EXPECT_TRUE(MensajeMostrado("¡No existe el artículo equivalente!"));
    w->EqArticulo->Cancel();

    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A1', 'G')");
    Sql("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES ('A1', 'EN', 'x')");
    Sql("INSERT INTO EQVARTIC (CodigoArticulo, OrdenPreferencia, CodigoArticuloEq) VALUES ('A1', 1, 'Q')");
    // The answer to the deletion question, queued before the click that asks it.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ARTICULO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TARIFA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GRANTAB"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM DESARTIC"), 0);
    // The equivalences are not part of the cascade, so their row outlives the article.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EQVARTIC"), 1);
}

TEST_P(VentanaArticulos, DuplicarRechazaElCodigoActualYCopiaConElNuevo)
{
    auto w = Abrir();
    Alta(w.get(), "A1");
    Sql("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A1', 1, 3)");
    Sql("INSERT INTO SPECTECD (NombreTabla, ClaveTabla, Linea, Valor) VALUES ('ARTICULO', 'A1', 1, 'v')");
    // The scripted text is the new code. Giving the code of the current article must be refused
    // without adding a row.
    sink.Script({"A1"});
    w->pbDuplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El Artículo A1 ya existe!"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ARTICULO"), 1);
    sink.Script({"A2"});
    w->pbDuplicarClick();
    // The window ends on the copy, not on the article it was made from.
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "A2");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TARIFA WHERE CodigoArticulo = 'A2'"), 1);
    // The copy takes the price list along but leaves the technical specifications behind.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SPECTECD WHERE ClaveTabla = 'A2'"), 0);
    // The mark must not outlast the copy, or later additions would be treated as duplicates.
    EXPECT_FALSE(w->EstaDuplicando);
}

TEST_P(VentanaArticulos, CabecerasDeAvisoYBusquedaPorCualquierCodigo)
{
    auto w = Abrir();
    Alta(w.get(), "A1");
    Alta(w.get(), "B1");
    Sql("UPDATE ARTICULO SET CodigoEAN = '4006381333931' WHERE Codigo = 'A1'");
    // Each call adds its heading after the existing text, followed by an empty line, so the second
    // heading does not overwrite the first.
    w->InsertarAviso("Aviso de Albarán:");
    w->InsertarAviso("Aviso de Oferta:");
    EXPECT_EQ(w->Table1->FieldByName("TextoAviso")->AsString(),
              "Aviso de Albarán:\r\n\r\nAviso de Oferta:\r\n\r\n");
    // The headings were inserted with the record in edit; cancelling discards them and frees the
    // cursor for the search.
    w->pbCancelarClick();
    // B1 was added last, so ending on A1 shows that the barcode moved the cursor.
    sink.Script({"4006381333931"});
    w->pbBuscar_BusquedaEspecialClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "A1");
    // An invalid value stands for a user who picks nothing in the search window, so the unknown
    // code ends in the warning.
    w->ModuloAlmacen().Preguntas.BuscarRegistro = [](const QString&, const QString&) { return QVariant(); };
    sink.Script({"ZZZ"});
    w->pbBuscar_BusquedaEspecialClick();
    EXPECT_TRUE(MensajeMostrado("¡No existe el artículo!"));
}

TEST_P(VentanaArticulos, MovimientoECSoloConAccesoTotalYPanelesDeStock)
{
    Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Introducción de Movimientos")});
    auto w = Abrir();
    Alta(w.get(), "A1");
    QString definiciones;
    // The hook is static and shared by all article windows, so the original is kept here and put
    // back after use.
    const auto original = TfALMAARTI::PedirMovimiento;
    TfALMAARTI::PedirMovimiento = [&](const QString& p, const QString&) {
        definiciones = p;
        // The answers come as Name=value lines, with numbers in Spanish form: 1.250,5 is 1250.5.
        return QStringLiteral("Cantidad=1.250,5\r\nPrecio=2\r\nCodigoProveedor=0");
    };
    CodigoUsuarioActivo = "LECTOR";
    w->pbGenerar_MovimientoECClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    // Empty definitions show that the refusal comes before the questions, not after the user has
    // answered them.
    EXPECT_TRUE(definiciones.isEmpty());
    CodigoUsuarioActivo = "TOTAL";
    w->pbGenerar_MovimientoECClick();
    EXPECT_TRUE(definiciones.contains("Titulo=Cumplimentar Entrada de Compras"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EC'"), 1);
    TfALMAARTI::PedirMovimiento = original;

    w->MostrarPagina("PaginaStocks");
    w->CalcularPanelesStock();
    // The panel text has two decimals and ends in a space, which is part of what is compared.
    EXPECT_EQ(w->PanelesStock.value("EditDisponible")->text(), "1.250,50 ");
    EXPECT_TRUE(w->PanelesStock.value("EditDisponibleAltVenta")->text().isEmpty());
    // The field is calculated when the record is read, so a refresh is needed for it to see the
    // new movement.
    w->Table1->Refresh();
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("StockExistencias")->AsFloat(), 1250.5);
}

TEST_P(VentanaArticulos, FotoYConsultasDeOtrasAreasPorNombre)
{
    TTempFolder carpeta;
    auto w = Abrir();
    Alta(w.get(), "A1");
    const QString png = carpeta.File("foto.png");
    QImage imagen(4, 3, QImage::Format_RGB32);
    // A tiny filled picture is enough, as only the stored row is checked and not its content.
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(png));
    ASSERT_TRUE(w->PanelFoto);
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(png));
    // The picture is stored under the table name and the article code; deleting it must remove the
    // row, not just empty it.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'ARTICULO' AND ClaveTabla = 'A1'"), 1);
    ASSERT_TRUE(w->PanelFoto->BorrarFoto());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = 'A1'"), 0);

    // Without the movement history window the entry is not offered.
    EXPECT_TRUE(w->ConsultasDisponibles().contains("Centro de Control"));
    // The registry lives as long as the process, so a run on an earlier engine may have registered
    // the class already. The absence can be checked only the first time.
    if (!TRegistroClases::Instance().TieneVentana("TfALMASART")) {
        EXPECT_FALSE(w->ConsultasDisponibles().contains("Seguimiento de Artículos"));
        RegistrarClaseVentana<TfFalsaConsulta>(QStringLiteral("TfALMASART"));
    }
    Usuarios({TUsuario("TOTAL")});
    CodigoUsuarioActivo = "TOTAL";
    // A new window is opened because the class and the user with full access were set after the
    // first one was built.
    auto w2 = Abrir();
    ASSERT_TRUE(w2->ConsultasDisponibles().contains("Seguimiento de Artículos"));
    ASSERT_TRUE(w2->Table1->FindKey({"A1"}));
    w2->cbAccesoConsultas->setCurrentText("Seguimiento de Artículos");
    // Static text from an earlier run could otherwise satisfy the comparison below.
    TfFalsaConsulta::Recibido.clear();
    w2->pbIrAConsultaClick();
    // The expected dates come from the same function the window uses, so this checks only the
    // handover. The fixed dates at the end check the function itself.
    const auto rango = TfALMAARTI::RangoUltimoAnio(Reloj::Hoy());
    EXPECT_EQ(TfFalsaConsulta::Recibido, "A1|" + rango.first.toString("dd/MM/yyyy") + "|" +
                                             rango.second.toString("dd/MM/yyyy"));
    // The test has no pointer to the query window, so it is looked for among the top-level windows
    // and deleted through the event loop.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (qobject_cast<TfFalsaConsulta*>(v))
            v->deleteLater();
    // The range runs from the last day of the same month a year earlier to the last day of the
    // current month, whatever the day given.
    EXPECT_EQ(TfALMAARTI::RangoUltimoAnio(QDate(2026, 2, 10)),
              qMakePair(QDate(2025, 2, 28), QDate(2026, 2, 28)));
}

// The rows a detail viewer shows, columns joined by "," and rows by ";".
QString FilasVisor(TfGENEVDET* v)
{
    QStringList filas;
    // Without a dataset the loop does not run and the result is an empty text.
    TDataSet* ds = v->Datos();
    for (int i = 0; ds && i < ds->RecordCount(); ++i) {
        QStringList c;
        for (int k = 0; k < v->DBGrid1->Columns.Count(); ++k)
            c << ds->RowValue(i, v->DBGrid1->Columns.Items(k)->Field()->Index()).toString();
        filas << c.join(',');
    }
    return filas.join(';');
}

TEST_P(VentanaArticulos, ClientesProveedoresYEspecificacionesEnElVisor)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')");
    Sql("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Siete'), (8, 'Ocho')");
    for (const char* t : {"LENTRADA", "PROVARTI", "CLIEARTI"})
        Tabla(QString::fromLatin1(t));
    auto w = Abrir();
    Alta(w.get(), "A1");
    // Customer 2 appears in two sales and must be listed once. Account 1 belongs to a purchase and
    // 3 to another article, so neither may appear.
    Sql("INSERT INTO MOVIMTO (Numero, CodigoArticulo, TipoMovimiento, CodigoCuenta) VALUES "
        "(1, 'A1', 'SV', 2), (2, 'A1', 'EC', 1), (3, 'A1', 'SV', 2), (4, 'B', 'SV', 3)");
    // Only the receipt for A1 counts, so supplier 8 is listed and 7, which belongs to article B,
    // is not.
    Sql("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, CodigoProveedor) VALUES "
        "(1, 1, 'A1', 8), (2, 1, 'B', 7)");
    // The net price is worked out in steps: 100 less 10% is 90, less 50% is 45, less 0% is still
    // 45. Adding the discounts together would give 40.
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta, DtoLinea1, DtoLinea2, "
        "DtoLinea3) VALUES (3, 'A1', 'Especial', 100, 10, 50, 0)");
    Sql("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, DtoLinea1, DtoLinea2, DtoLinea3) "
        "VALUES (7, 'A1', 20, 50, 0, 0)");
    QStringList vistos;
    const auto original = TfALMAARTI::MostrarVisor;
    // Instead of showing the viewer, the hook turns its title and rows into text while the window
    // still exists.
    TfALMAARTI::MostrarVisor = [&](TfGENEVDET* v) { vistos << v->Caption() + "=" + FilasVisor(v); };
    w->pbVer_ClienteHabitualClick();
    w->pbVer_ProveedorHabitualClick();
    w->pbVer_EspecificacionesPorClienteClick();
    w->pbVer_EspecificacionesPorProveedorClick();
    TfALMAARTI::MostrarVisor = original;
    // Must be fatal, since the lines below read four positions.
    ASSERT_EQ(vistos.size(), 4);
    // Customers only from sales movements; suppliers from goods receipts.
    EXPECT_EQ(vistos[0], "Clientes del Artículo: A1=2,Dos");
    EXPECT_EQ(vistos[1], "Proveedores del Artículo: A1=8,Ocho");
    // The net price applies the three discounts one after the other.
    EXPECT_EQ(vistos[2], "Especificaciones por Cliente del Artículo: A1=3,Tres,,Especial,100,10,50,0,45");
    EXPECT_EQ(vistos[3], "Especificaciones por Proveedor del Artículo: A1=7,Siete,,,20,50,0,0,10");
}

// A specification master of other areas, as far as the article window positions it.
class TfFalsoMaestroEspecificaciones : public TForm
{
    Q_OBJECT
public:
    explicit TfFalsoMaestroEspecificaciones(QWidget* parent = nullptr) : TForm(parent)
    {
        Table1 = new TXOQTable(this);
        // The article window looks for the table and the edit by these names, so they have to
        // match exactly.
        Table1->SetName("Table1");
        // The database name is taken from the startup window, so this table opens on the same
        // company data as the article window.
        Table1->SetDatabaseName(fGENEINIC->Database->DatabaseName());
        Table1->SetTableName("CLIEARTI");
        Table1->Open();
        auto* e = new QLineEdit(this);
        e->setObjectName("EditCodigoArticulo");
        // Notes itself here because the registry creates it and the test gets no pointer back.
        Abiertos << this;
    }
    TXOQTable* Table1;
    // QPointer turns null when a window is deleted, so entries from earlier runs may be null. The
    // test takes the last one and checks it.
    static inline QList<QPointer<TfFalsoMaestroEspecificaciones>> Abiertos;
};

TEST_P(VentanaArticulos, MaestroDeEspecificacionesFichaYBusquedas)
{
    Tabla("CLIEARTI");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (2, 'Dos')");
    Sql("INSERT INTO GCNTROL (Codigo) VALUES ('G1'), ('G2')");
    Usuarios({TUsuario("TOTAL")});
    CodigoUsuarioActivo = "TOTAL";
    auto w = Abrir();
    Alta(w.get(), "A1");
    // The article has no usual customer yet, so there is no pair to look for.
    w->pbIrA_EspecificacionesClienteArticuloClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe definir previamente un Cliente Habitual!"));

    // Double click on a look-up control: the chosen code; a control plan gets a new line.
    modulo->BusquedaTexto = [](const QString& tabla) {
        // The answer depends on the table searched; an empty text is returned for tables this test
        // does not use.
        return tabla == "CLIENTE" ? QStringLiteral("2") : tabla == "GCNTROL" ? QStringLiteral("G2") : QString();
    };
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoGama")->SetValue("G1");
    w->BuscarDatosDBEdit("EditCodigoCliente");
    w->BuscarDatosDBEdit("EditCodigoGama");
    // The customer code replaces the value of its field, whereas the control plan is added on a
    // new line below G1.
    EXPECT_EQ(w->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    EXPECT_EQ(w->Table1->FieldByName("CodigoGama")->AsString(), "G1\r\nG2");
    ASSERT_TRUE(w->GrabarDatos());
    modulo->BusquedaTexto = nullptr;

    // This program has no supplier master; the customer one gets a new row for the pair.
    Sql("UPDATE ARTICULO SET CodigoProveedor = 7");
    // The supplier was set by SQL, so the record on screen has to be reread before the button uses
    // it.
    w->Table1->Refresh();
    w->pbIrA_EspecificacionesProveedorArticuloClick();
    EXPECT_TRUE(MensajeMostrado("¡Imposible ejecutar el Maestro de Especificaciones Proveedor-Artículo!. "
                                "Inténtelo con la aplicación de Cartera de Compras."));
    // Registered once for the whole process, since a run on another engine may have done it
    // already.
    if (!TRegistroClases::Instance().TieneVentana("TfFACTECLA"))
        RegistrarClaseVentana<TfFalsoMaestroEspecificaciones>(QStringLiteral("TfFACTECLA"));
    w->pbIrA_EspecificacionesClienteArticuloClick();
    ASSERT_FALSE(TfFalsoMaestroEspecificaciones::Abiertos.isEmpty());
    TfFalsoMaestroEspecificaciones* maestro = TfFalsoMaestroEspecificaciones::Abiertos.last();
    ASSERT_TRUE(maestro);
    // CLIEARTI has no row for customer 2 and A1, so the master starts a new one with both keys
    // filled and leaves it unsaved for the user.
    EXPECT_TRUE(MensajeMostrado("No existe el registro en el Maestro de Especificaciones Cliente-Artículo."));
    EXPECT_EQ(maestro->Table1->State(), dsInsert);
    EXPECT_EQ(maestro->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    EXPECT_EQ(maestro->Table1->FieldByName("CodigoArticulo")->AsString(), "A1");
    // The pending insert is dropped before the window is destroyed, so no half-filled row is
    // saved.
    maestro->Table1->Cancel();
    delete maestro;

    // The article card listing opens on the current article, waiting for the user.
    QString rango;
    const auto original = TfALMAARTI::MostrarListadoFicha;
    // Takes the place of showing the listing, and so also takes over deleting it. The range is
    // copied first, as the text boxes go with the window.
    TfALMAARTI::MostrarListadoFicha = [&](QWidget* l) {
        auto* f = static_cast<TfALMALFAR*>(l);
        rango = f->EditDesdeArticulo->Text() + "-" + f->EditHastaArticulo->Text();
        delete l;
    };
    // Raised on purpose: opening the listing from the article window must lower it, or the card
    // would print without waiting.
    TfALMALFAR::ImpresionDirecta = true;
    w->pbImprimirClick();
    TfALMAARTI::MostrarListadoFicha = original;
    EXPECT_EQ(rango, "A1-A1");
    EXPECT_FALSE(TfALMALFAR::ImpresionDirecta);
}

// The stock pages by lot, version, location and warehouse with every control on.
// Groups chosen in the grid's multiple selection are removed from every article the filter
// leaves, only the chosen values or their whole category.
TEST_P(VentanaArticulos, GruposSeleccionadosSeEliminanEnLosDemasArticulos)
{
    Tabla("GRANTAB");
    Tabla("GRANALIS");
    // Both groups share one category, so removing the whole category would take SUR as well.
    Sql("INSERT INTO GRANALIS (Codigo, CategoriaGrupo, Descripcion) VALUES ('NORTE', 'ZONA', 'Norte'), "
        "('SUR', 'ZONA', 'Sur')");
    auto w = Abrir();
    Alta(w.get(), "A2");
    Alta(w.get(), "A1");
    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A1', 'NORTE'), "
        "('ARTICULO', 'A2', 'NORTE'), ('ARTICULO', 'A2', 'SUR')");
    // The groups were added by SQL, and the grid shows them only after a refresh.
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->FindKey({"A1"}));
    EXPECT_EQ(w->SeleccionGA->EliminarGAs->Caption(), "Eliminar GAs en Artículos");
    w->SeleccionGA->SeleccionMultiple->Click();
    // A1 has only NORTE, so selecting everything in its grid selects just that group.
    w->DBGridGA->SelectAll();
    sink.Script({"SI", "NO"}); // only the chosen value, not its whole category
    w->SeleccionGA->EliminarGAs->Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GRANTAB WHERE GrupoAnalisis = 'NORTE'"), 0);
    // A2 was not the current article. It loses NORTE but keeps SUR, since the category was
    // declined.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GRANTAB WHERE ClaveTabla = 'A2' AND GrupoAnalisis = 'SUR'"), 1);
}

TEST_P(VentanaArticulos, PaginasDeLotesVersionesUbicacionesYAlmacenLote)
{
    // Every control is on before the window is built, so all the stock pages are available.
    Sql("UPDATE PARAALMA SET ControlAlmacenes = 'SI', ControlNumeroLote = 'SI', ControlVersion = 'SI', "
        "ControlUbicaciones = 'SI'");
    Sql("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('W1', 'Central'), ('W2', 'Norte')");
    auto w = Abrir();
    Alta(w.get(), "A1");
    Sql("UPDATE ARTICULO SET OtrasVersiones = 'V1\r\n\r\nV2' WHERE Codigo = 'A1'");
    TMDAlmacen& a = w->ModuloAlmacen();
    const auto mov = [&](const char* tipo, const char* almacen, double cantidad, const char* lote,
                         const char* version, const char* ubicacion) {
        int numero = 0;
        QString error;
        // The time is stored with 30 December 1899, the zero day of TDateTime, so only 10:00
        // counts. The unit price is 1, which makes the amount equal to the quantity.
        ASSERT_TRUE(a.InsertarMovimiento("A1", QDateTime(Reloj::Hoy(), QTime(0, 0)),
                                         QDateTime(QDate(1899, 12, 30), QTime(10, 0)), tipo, 0, almacen,
                                         cantidad, TImporte::DeDouble(1), TImporte::DeDouble(cantidad), 0, 0,
                                         lote, {}, version, {}, ubicacion, {}, numero, error))
            << qPrintable(error);
    };
    // These five movements leave lot L1 at 10, L2 at 5 - 5 = 0, L3 at 3 and L9 at -1. By warehouse
    // that is W1 with 10 - 1 = 9 and W2 with 3.
    mov("EC", "W1", 10, "L1", "V1", "U1");
    mov("EC", "W2", 5, "L2", "V1", "U2");
    mov("SV", "W2", 5, "L2", "V1", "U2");
    mov("EC", "W2", 3, "L3", "V2", "U3");
    mov("SV", "W1", 1, "L9", "V1", "U1");
    // The warehouse W2 holds stock but has no limits row for the article.
    Sql("DELETE FROM ALMACEN WHERE CodigoAlmacen = 'W2'");
    // Adds the W1 row only if it is absent, so the test does not depend on whether the movements
    // created one.
    Sql("INSERT INTO ALMACEN (CodigoArticulo, CodigoAlmacen) SELECT 'A1', 'W1' WHERE NOT EXISTS "
        "(SELECT 1 FROM ALMACEN WHERE CodigoAlmacen = 'W1')");

    // The warehouse rows with their stock.
    w->MostrarPagina("PaginaAlmacenes");
    ASSERT_TRUE(w->Almacen->Locate("CodigoAlmacen", "W1"));
    // The 10 units of L1 less the one sold from L9.
    EXPECT_DOUBLE_EQ(w->Almacen->FieldByName("StockExistencias")->AsFloat(), 9);

    // Lots: only those with stock, then with the negative ones too (a lot exactly at zero is
    // closed for the stock module and not listed).
    w->MostrarPagina("PaginaLotes");
    ASSERT_TRUE(w->MovLoteQuery->Active());
    QStringList lotes;
    for (w->MovLoteQuery->First(); !w->MovLoteQuery->Eof(); w->MovLoteQuery->Next())
        lotes << w->MovLoteQuery->FieldByName("NumeroLote")->AsString() + ":" +
                     w->MovLoteQuery->FieldByName("UbicacionLote")->AsString();
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(lotes, (QStringList{"L1:U1", "L3:U3"}));
    w->VerLotesStockNegativo->Click();
    EXPECT_TRUE(w->VerLotesStockNegativo->Checked());
    ASSERT_TRUE(w->MovLoteQuery->Locate("NumeroLote", "L9"));
    // L1, L3 and L9; L2 stays out even with the negatives on.
    EXPECT_EQ(w->MovLoteQuery->RecordCount(), 3);
    // A lot without an entry movement cannot take a location.
    w->IntroducirUbicacionClick();
    EXPECT_TRUE(MensajeMostrado("¡El Número de Lote/Serie no tiene movimiento de entrada!"));
    ASSERT_TRUE(w->MovLoteQuery->Locate("NumeroLote", "L1"));
    sink.Script({"U7"});
    w->IntroducirUbicacionClick();
    // The location is written on the entry movement of L1, replacing U1. The locations page
    // further on depends on this change.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroLote = 'L1' AND Ubicacion = 'U7'"), 1);

    // Versions: one row per line, the blank line left blank.
    w->MostrarPagina("PaginaVersiones");
    ASSERT_EQ(w->StringGrid1->rowCount(), 3);
    EXPECT_EQ(w->StringGrid1->item(0, 0)->text(), "V1");
    // A version adds up all warehouses and lots: V1 is 10 + 5 - 5 - 1 = 9.
    EXPECT_EQ(w->StringGrid1->item(0, 1)->text(), "9,00");
    // The blank line has no cell item at all, so code reading this grid must check for null before
    // asking for its text.
    EXPECT_EQ(w->StringGrid1->item(1, 0), nullptr);
    EXPECT_EQ(w->StringGrid1->item(2, 1)->text(), "3,00");

    // Locations with stock only.
    w->MostrarPagina("PaginaUbicaciones");
    QStringList ubicaciones;
    for (int i = 0; i < w->DBGridUbicaciones->rowCount(); ++i) {
        QStringList c;
        for (int k = 0; k < w->DBGridUbicaciones->columnCount(); ++k)
            c << w->DBGridUbicaciones->item(i, k)->text();
        ubicaciones << c.join(',');
    }
    // Sorted because the order of the rows is not what is being checked.
    ubicaciones.sort();
    // A negative balance counts as stock here, so L9 is listed at -1. U2 came back to zero and is
    // missing, and L1 shows under its new location U7.
    EXPECT_EQ(ubicaciones, (QStringList{"W1,Central,V1,U1,L9,-1,00", "W1,Central,V1,U7,L1,10,00",
                                        "W2,Norte,V2,U3,L3,3,00"}));

    // Warehouse by lot: the lots with stock as columns, only warehouses with a limits row.
    w->MostrarPagina("PaginaAlmacenLote");
    // W2 holds 3 units but lost its limits row above, so W1 is the only line.
    ASSERT_EQ(w->DBGAlmacenLote->rowCount(), 1);
    // Three fixed columns come first, then one for each of the three lots that are not at zero.
    ASSERT_EQ(w->DBGAlmacenLote->columnCount(), 6);
    EXPECT_EQ(w->DBGAlmacenLote->horizontalHeaderItem(3)->text(), "L1");
    EXPECT_EQ(w->DBGAlmacenLote->horizontalHeaderItem(4)->text(), "L3");
    EXPECT_EQ(w->DBGAlmacenLote->horizontalHeaderItem(5)->text(), "L9");
    EXPECT_EQ(w->DBGAlmacenLote->item(0, 0)->text(), "W1");
    // The warehouse total, 9, is the sum of its lots: 10 for L1, 0 for L3 and -1 for L9.
    EXPECT_EQ(w->DBGAlmacenLote->item(0, 2)->text(), "9,00");
    EXPECT_EQ(w->DBGAlmacenLote->item(0, 3)->text(), "10,00");
    // L3 is stored only in W2, yet it keeps its column and reads zero for W1.
    EXPECT_EQ(w->DBGAlmacenLote->item(0, 4)->text(), "0,00");
}

// Runs the suite on each engine in one process, which is why the tests above reset static hooks
// and check the registry before registering.
INSTANTIATE_FOR_ENGINES(VentanaArticulos);

} // namespace

#include "TfALMAARTITest.moc"
