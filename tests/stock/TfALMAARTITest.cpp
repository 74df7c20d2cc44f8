// The article master window driven as a real widget over real databases: defaults, the
// deletion cascade, the copy under a new code, price-list numbering, warning headers, the
// stock panels, the movement buttons, the picture, the search by any code and the enquiries
// opened on registered (fake) windows.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/TfALMAARTI.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

// A query window of another area, as far as the article window fills and runs it.
class TfFalsaConsulta : public TForm
{
    Q_OBJECT
public:
    // The object names are the contract here: pbAplicarClick below and the article window can only
    // reach these edits by name, so a renamed edit would be found as null.
    explicit TfFalsaConsulta(QWidget* parent = nullptr) : TForm(parent)
    {
        auto* l = new QVBoxLayout(this);
        for (const char* n : {"EditCodigoArticulo", "EditDesdeFecha", "EditHastaFecha"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            l->addWidget(e);
        }
    }
    // Q_INVOKABLE lets the article window run this by name, without knowing the class. The three
    // texts are joined with bars, so one comparison checks the code and both dates, as in
    // "A1|28/02/2025|28/02/2026".
    Q_INVOKABLE void pbAplicarClick(QObject* = nullptr)
    {
        Recibido = findChild<QLineEdit*>("EditCodigoArticulo")->text() + "|" +
                   findChild<QLineEdit*>("EditDesdeFecha")->text() + "|" +
                   findChild<QLineEdit*>("EditHastaFecha")->text();
    }
    // Static because the window is created through the class registry and the test holds no
    // pointer to it. The value outlives the window, so it has to be cleared before each use.
    static inline QString Recibido;
};

class VentanaArticulos : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        ModuloDatosATest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it is checked
        // again here before modulo is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The global only borrows the module; modulo keeps the ownership.
        ModuloDatos = modulo.get();
        for (const char* t : {"ARTICULO", "ALMACEN", "MOVIMTO", "NALMACEN", "PARAALMA", "TARIFA",
                              "CLIENTE", "GRANTAB", "DESARTIC", "ECOARTIC", "EQVARTIC",
                              "SPECTECD", "BLOBTAB", "CONTACTO", "DOCUTRON", "INVENT", "LINVENT"})
            Tabla(QString::fromLatin1(t));
        // One parameter row with every control off, so stock is kept without warehouses, lots,
        // versions or locations and a movement needs none of them.
        Sql("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion,"
            " ControlUbicaciones) VALUES (1, 'NO', 'NO', 'NO', 'NO')");
        // These three tables are made by hand with just a code and a name.
        Sql("CREATE TABLE PROVEEDR (Codigo INTEGER PRIMARY KEY, Nombre VARCHAR(40))");
        Sql("CREATE TABLE CUENTA (Codigo VARCHAR(10) PRIMARY KEY, Titulo VARCHAR(40))");
        Sql("CREATE TABLE GCNTROL (Codigo VARCHAR(20) PRIMARY KEY, Descripcion VARCHAR(40))");
        // Drops whatever the setup left in the sink, so a test that looks for a message finds only
        // its own.
        sink.Clear();
    }
    void TearDown() override
    {
        // Cleared before the base class takes the module down, so the global is never left
        // pointing at a destroyed one. The windows are already gone by then, being locals of the
        // test bodies.
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    TSqlResult Sql(const QString& sql, const QVariantList& v = {})
    {
        // A failed statement marks the test as failed but does not stop it, so callers may receive
        // a result without rows.
        TSqlResult r = Empresa().Execute(sql, v);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    int Contar(const QString& sql, const QVariantList& v = {})
    {
        const TSqlResult r = Sql(sql, v);
        // -1 tells a query that returned nothing from a real count of 0; otherwise a failed
        // statement would satisfy the checks that expect no rows.
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    std::unique_ptr<TfALMAARTI> Abrir()
    {
        auto w = std::make_unique<TfALMAARTI>();
        w->show();
        // Runs the events queued by show() before the test touches the window.
        QApplication::processEvents();
        return w;
    }
    // A new article saved through the window; left browsing it.
    static void Alta(TfALMAARTI* w, const QString& codigo)
    {
        // The ASSERT lines need a function returning void, and a failure in them leaves only this
        // helper, not the test that called it. The final FindKey puts the table on the new
        // article, whatever record the cancel left current.
        w->AgregarClick();
        w->Table1->FieldByName("Codigo")->SetValue(codigo);
        w->Table1->FieldByName("Descripcion")->SetValue("Artículo " + codigo);
        ASSERT_TRUE(w->GrabarDatos());
        w->pbCancelarClick();
        ASSERT_TRUE(w->Table1->FindKey({codigo}));
    }
};

TEST_P(VentanaArticulos, AltaConValoresPorDefectoYEliminacionEnCascada)
{
    auto w = Abrir();
    EXPECT_EQ(w->Caption(), "Maestro de Artículos");
    Alta(w.get(), "A1");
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
    // Lists 2 and 5 are written behind the window's back, so the Refresh is needed before the next
    // number is worked out. It is 6, the highest plus one: neither the first gap (3) nor the
    // number of rows plus one (4).
    Sql("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A1', 2, 1), ('A1', 5, 1)");
    w->Tarifa->Refresh();
    w->Tarifa->Append();
    EXPECT_EQ(w->Tarifa->FieldByName("NumeroTarifa")->AsInteger(), 6);
    w->Tarifa->Cancel();
    // Tarifa1 is computed while its page is shown.
    w->Table1->Refresh();
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Tarifa1")->AsFloat(), 12.5);
    w->MostrarPagina("PaginaGeneral");
    // Read again so the computed field is worked out with the other page showing; the 12.5 must
    // give way to null.
    w->Table1->Refresh();
    EXPECT_TRUE(w->Table1->FieldByName("Tarifa1")->IsNull());

    // An equivalent or eco-tax article must exist.
    w->EqArticulo->Append();
    EXPECT_EQ(w->EqArticulo->FieldByName("OrdenPreferencia")->AsInteger(), 1);
    w->EqArticulo->FieldByName("CodigoArticuloEq")->SetValue("NOEXISTE");
    EXPECT_ANY_THROW(w->EqArticulo->Post());
    EXPECT_TRUE(MensajeMostrado("¡No existe el artículo equivalente!"));
    // Drops the refused row, so that no half-entered equivalent is pending when the article is
    // deleted.
    w->EqArticulo->Cancel();

    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A1', 'G')");
    Sql("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES ('A1', 'EN', 'x')");
    Sql("INSERT INTO EQVARTIC (CodigoArticulo, OrdenPreferencia, CodigoArticuloEq) VALUES ('A1', 1, 'Q')");
    // The answer to the confirmation has to be in place before the click that asks for it.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ARTICULO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TARIFA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GRANTAB"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM DESARTIC"), 0);
    // The cascade stops short of the equivalents: price lists, analysis groups and descriptions go
    // with the article, while this row stays.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EQVARTIC"), 1);
}

TEST_P(VentanaArticulos, DuplicarRechazaElCodigoActualYCopiaConElNuevo)
{
    auto w = Abrir();
    Alta(w.get(), "A1");
    Sql("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A1', 1, 3)");
    Sql("INSERT INTO SPECTECD (NombreTabla, ClaveTabla, Linea, Valor) VALUES ('ARTICULO', 'A1', 1, 'v')");
    // The scripted text is the new code typed at the prompt. Giving the article's own code must be
    // refused before anything is written, hence the count still at 1.
    sink.Script({"A1"});
    w->pbDuplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El Artículo A1 ya existe!"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ARTICULO"), 1);
    sink.Script({"A2"});
    w->pbDuplicarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "A2");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM TARIFA WHERE CodigoArticulo = 'A2'"), 1);
    // The copy takes the price lists but not the technical specifications, although both were
    // there under A1.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SPECTECD WHERE ClaveTabla = 'A2'"), 0);
    EXPECT_FALSE(w->EstaDuplicando);
}

TEST_P(VentanaArticulos, CabecerasDeAvisoYBusquedaPorCualquierCodigo)
{
    auto w = Abrir();
    Alta(w.get(), "A1");
    // A second article, so that landing on A1 later takes a real search and not just a table with
    // one row.
    Alta(w.get(), "B1");
    Sql("UPDATE ARTICULO SET CodigoEAN = '4006381333931' WHERE Codigo = 'A1'");
    w->InsertarAviso("Aviso de Albarán:");
    w->InsertarAviso("Aviso de Oferta:");
    // Each header is followed by an empty line and goes after the text already there, in the order
    // of the calls.
    EXPECT_EQ(w->Table1->FieldByName("TextoAviso")->AsString(),
              "Aviso de Albarán:\r\n\r\nAviso de Oferta:\r\n\r\n");
    w->pbCancelarClick();
    sink.Script({"4006381333931"});
    w->pbBuscar_BusquedaEspecialClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "A1");
    // Answers the record picker with an invalid QVariant, meaning nothing was chosen, so the
    // unknown code ends in the message.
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
    // The hook is static, shared by every window, and its replacement captures a local by
    // reference, so it must be put back before the test ends. Only EXPECT checks stand in between,
    // since a failed ASSERT would return before the restoration.
    const auto original = TfALMAARTI::PedirMovimiento;
    TfALMAARTI::PedirMovimiento = [&](const QString& p, const QString&) {
        definiciones = p;
        // The quantity is in Spanish notation, point for thousands and comma for decimals: 1.250,5
        // is 1250.5, which comes back below as "1.250,50 " in the panel and 1250.5 in the field.
        return QStringLiteral("Cantidad=1.250,5\r\nPrecio=2\r\nCodigoProveedor=0");
    };
    CodigoUsuarioActivo = "LECTOR";
    w->pbGenerar_MovimientoECClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
    // The refusal comes before the question: the user with read access is not even asked for the
    // movement's data.
    EXPECT_TRUE(definiciones.isEmpty());
    CodigoUsuarioActivo = "TOTAL";
    w->pbGenerar_MovimientoECClick();
    EXPECT_TRUE(definiciones.contains("Titulo=Cumplimentar Entrada de Compras"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EC'"), 1);
    TfALMAARTI::PedirMovimiento = original;

    w->MostrarPagina("PaginaStocks");
    w->CalcularPanelesStock();
    EXPECT_EQ(w->PanelesStock.value("EditDisponible")->text(), "1.250,50 ");
    // The article has no alternative sale unit, so this panel stays blank instead of showing a
    // zero.
    EXPECT_TRUE(w->PanelesStock.value("EditDisponibleAltVenta")->text().isEmpty());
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
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(png));
    ASSERT_TRUE(w->PanelFoto);
    ASSERT_TRUE(w->PanelFoto->GuardarFoto(png));
    // Counted without posting the article: the panel writes the picture itself, keyed by table
    // name and article code.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'ARTICULO' AND ClaveTabla = 'A1'"), 1);
    ASSERT_TRUE(w->PanelFoto->BorrarFoto());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = 'A1'"), 0);

    // Without the movement history window the entry is not offered.
    EXPECT_TRUE(w->ConsultasDisponibles().contains("Centro de Control"));
    // The registry belongs to the whole process and the class stays registered, so when the test
    // runs again for another engine the absence can no longer be checked.
    if (!TRegistroClases::Instance().TieneVentana("TfALMASART")) {
        EXPECT_FALSE(w->ConsultasDisponibles().contains("Seguimiento de Artículos"));
        RegistrarClaseVentana<TfFalsaConsulta>(QStringLiteral("TfALMASART"));
    }
    Usuarios({TUsuario("TOTAL")});
    CodigoUsuarioActivo = "TOTAL";
    // A new window, opened once the class is registered and the user set, so its list of enquiries
    // is made with both in place.
    auto w2 = Abrir();
    ASSERT_TRUE(w2->ConsultasDisponibles().contains("Seguimiento de Artículos"));
    ASSERT_TRUE(w2->Table1->FindKey({"A1"}));
    w2->cbAccesoConsultas->setCurrentText("Seguimiento de Artículos");
    // Clears what a run for another engine may have left, so the text compared comes from this
    // click.
    TfFalsaConsulta::Recibido.clear();
    w2->pbIrAConsultaClick();
    const auto rango = TfALMAARTI::RangoUltimoAnio(QDate::currentDate());
    EXPECT_EQ(TfFalsaConsulta::Recibido, "A1|" + rango.first.toString("dd/MM/yyyy") + "|" +
                                             rango.second.toString("dd/MM/yyyy"));
    // The click opened a window the test has no pointer to, so it is looked for among the
    // top-level ones and released.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (qobject_cast<TfFalsaConsulta*>(v))
            v->deleteLater();
    // The check above uses this same function for its expected value, so a fixed date pins the
    // rule: from 10/02/2026 the range ends on the last day of that month and starts a year
    // earlier.
    EXPECT_EQ(TfALMAARTI::RangoUltimoAnio(QDate(2026, 2, 10)),
              qMakePair(QDate(2025, 2, 28), QDate(2026, 2, 28)));
}

TEST_P(VentanaArticulos, ClientesHabitualesSoloDeVentas)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')");
    auto w = Abrir();
    Alta(w.get(), "A1");
    // Only movements 1 and 3 count, and they give customer 2 once. Movement 2 is a purchase, whose
    // account 1 also happens to be a customer's code, and movement 4 belongs to another article.
    Sql("INSERT INTO MOVIMTO (Numero, CodigoArticulo, TipoMovimiento, CodigoCuenta) VALUES "
        "(1, 'A1', 'SV', 2), (2, 'A1', 'EC', 1), (3, 'A1', 'SV', 2), (4, 'B', 'SV', 3)");
    const auto clientes = w->ClientesHabituales();
    ASSERT_EQ(clientes.size(), 1);
    EXPECT_EQ(clientes[0].first, 2);
    EXPECT_EQ(clientes[0].second, "Dos");
}

INSTANTIATE_FOR_ENGINES(VentanaArticulos);

} // namespace

#include "TfALMAARTITest.moc"
