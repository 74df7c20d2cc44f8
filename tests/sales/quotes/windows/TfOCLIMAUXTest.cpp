// The quote margins window driven as a real widget over both engines: the lines made from the
// quote's margin code when it has none, one quote's lines only, the recalculation with the
// quote's totals, a new line numbered after the last with the warning about a word that names
// no variable, and the window opened by class name from the quote's number.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace
{
// Prepares quote 3 with the two-line margin template M1 and no margin lines of its own; each test
// then chooses how the window is opened.
class VentanaMargenesOferta : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // checked before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Margen uno')");
        Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES "
                 "('M1', 1, 'Redondeo', '(Subtotal - VARIABLE) x 0,05 # 7'), "
                 "('M1', 2, 'Comision', 'Subtotal*5/100+VARIABLE')");
        Cabecera(3);
        Ejecutar("UPDATE OFERTA SET CodigoMargen = 'M1' WHERE NumeroOferta = 3");
        // Both document keys begin with 3, so a filter that matched the start of the key instead
        // of all of it would bring these lines in.
        Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Expresion, Resultado) VALUES ('30', 1, '1', 5), "
                 "('3/1', 1, '1', 7)");
        RegistrarVentanasOfertas();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture is torn down, so it does not outlive the
        // setup it works on.
        w.reset();
        OfertasTest::TearDown();
    }
    void Abrir(const TParametrosMargenesOferta& p)
    {
        // The constructor takes no parameters: it finds them in this static member, which must
        // therefore be set first.
        TfOCLIMAUX::ParametrosMargenesOferta = p;
        w = std::make_unique<TfOCLIMAUX>();
        w->show();
        QApplication::processEvents();
    }
    bool Mostrado(const QString& parte) const
    {
        // Searches everything shown since the last Clear, by part of the text.
        for (const auto& e : sink.Shown())
            if (e.text.contains(parte))
                return true;
        return false;
    }
    std::unique_ptr<TfOCLIMAUX> w;
};
} // namespace

TEST_P(VentanaMargenesOferta, LineasDeLaPlantillaRecalculoYLineaNueva)
{
    // The answer is queued before opening because the question appears while the window opens.
    sink.Script({"SI"});
    Abrir({3, "M1", "Margen uno", 1234, 1000, 210, 1210});
    EXPECT_TRUE(Mostrado("¿Desea actualizar los márgenes de la ruta auxiliar?"));
    EXPECT_EQ(w->Caption(), "Márgenes de Oferta");
    EXPECT_EQ(w->EditNumeroOferta->text(), "3");
    EXPECT_EQ(w->EditCodigoMargen->text(), "M1");
    ASSERT_EQ(w->Table1->RecordCount(), 2); // neither quote 30's nor the routing 3/1's
    EXPECT_EQ(w->EditTotalMargen->text(), ""); // a zero total is shown blank

    // The user types the variable of both lines, then recalculates.
    for (int linea : {1, 2}) {
        ASSERT_TRUE(w->Table1->FindKey({"3", linea}));
        // The row must be in edit state before a field is set, and each line is saved before
        // moving to the next.
        w->Table1->Edit();
        w->Table1->FieldByName("Variable")->SetValue(34.0);
        ASSERT_TRUE(w->GrabarDatos());
    }
    sink.Script({"SI"});
    w->pbActualizarMargenesClick();
    EXPECT_TRUE(Mostrado("¿ Desea actualizar los márgenes ?"));
    EXPECT_EQ(Filas("SELECT Linea, Resultado FROM MARGNAUX WHERE NumeroDocumento = '3' ORDER BY Linea"),
              "1,63\n2,95.7");
    // 63 + 95.7, shown with a decimal comma and two decimals.
    EXPECT_EQ(w->EditTotalMargen->text(), "158,70");

    // A new line takes the next number; a word that is no variable is warned about once.
    sink.Clear();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("NumeroDocumento")->AsString().trimmed(), "3");
    EXPECT_EQ(w->Table1->FieldByName("Linea")->AsInteger(), 3);
    w->Table1->FieldByName("Descripcion")->SetValue("Extra");
    // Descuento is not among the names an expression can use, yet the line is still saved with its
    // text unchanged: the warning does not block.
    w->Table1->FieldByName("Expresion")->SetValue("Descuento*2");
    ASSERT_TRUE(w->GrabarDatos());
    int avisos = 0;
    // Notices are counted, not just looked for, so a repeated warning fails.
    for (const auto& e : sink.Shown())
        avisos += e.text.contains("Descuento") ? 1 : 0;
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(Leer("SELECT Expresion FROM MARGNAUX WHERE NumeroDocumento = '3' AND Linea = 3").toString().trimmed(),
              "Descuento*2");
    QPixmap(w->grab()).save(QDir::temp().filePath("TfOCLIMAUX.png"));
}

TEST_P(VentanaMargenesOferta, SinCrearLasLineasLaRejillaQuedaVacia)
{
    sink.Script({"NO"});
    Abrir({3, "M1", "Margen uno", 1234, 1000, 210, 1210});
    EXPECT_EQ(w->Table1->RecordCount(), 0);
    // The table is checked too, since an empty grid alone would not prove that nothing was
    // written.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MARGNAUX WHERE NumeroDocumento = '3'").toInt(), 0);
    EXPECT_EQ(w->EditTotalMargen->text(), ""); // a zero total is shown blank
}

TEST_P(VentanaMargenesOferta, AbiertaPorNombreDeClaseConElNumeroDeLaOferta)
{
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIMAUX"));
    // With a line already present there is nothing to create from the template, so no answer is
    // queued.
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Expresion, Resultado) VALUES ('3', 1, 'TotalOferta', 4)");
    std::unique_ptr<TForm> ventana(TRegistroClases::Instance().CrearVentana("TfOCLIMAUX", nullptr));
    ASSERT_TRUE(ventana);
    // Only the number is given, after construction; the window has to find the margin code and its
    // description from the quote.
    ventana->setProperty("NumeroOferta", 3);
    auto* margenes = qobject_cast<TfOCLIMAUX*>(ventana.get());
    ASSERT_TRUE(margenes);
    EXPECT_EQ(margenes->Parametros().CodigoMargen, "M1");
    EXPECT_EQ(margenes->EditDescripcionMargen->text(), "Margen uno");
    EXPECT_EQ(margenes->Table1->RecordCount(), 1);
    // The stored Resultado of 4 is what the total adds up.
    EXPECT_EQ(margenes->EditTotalMargen->text(), "4,00");
}

TEST_P(VentanaMargenesOferta, GeneradorDeExpresionesSoloRegistrado)
{
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Expresion, Resultado) VALUES ('3', 1, '1', 0)");
    Abrir({3, "M1", "Margen uno", 1234, 1000, 210, 1210});
    EXPECT_NE(w->DBGrid1->Columns[3]->ButtonStyle, cbsEllipsis); // the program has no builder yet
    QStringList ofrecidas;
    // The hook receives the usable names and the current expression, and the text it returns
    // replaces it: "1" becomes "1*2".
    w->GeneradorExpresiones = [&](const QStringList& variables, const QString& actual) {
        ofrecidas = variables;
        return actual + "*2";
    };
    w->ExpresionClick();
    EXPECT_EQ(ofrecidas, (QStringList{"VARIABLE", "Subtotal", "BaseImponible", "Impuestos", "TotalOferta"}));
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT Expresion FROM MARGNAUX WHERE NumeroDocumento = '3' AND Linea = 1").toString().trimmed(),
              "1*2");
    w->GeneradorExpresiones = [](const QStringList&, const QString&) { return QString(); }; // cancelled
    w->ExpresionClick();
    // An empty return leaves the line alone, so the window does not even enter editing.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);

    // A plain form under this name is enough, as only its registration counts. The window is
    // opened again because the column's button is settled on opening.
    RegistrarClaseVentana<TForm>(QStringLiteral("TfGENEEXPR"));
    Abrir({3, "M1", "Margen uno", 1234, 1000, 210, 1210});
    EXPECT_EQ(w->DBGrid1->Columns[3]->ButtonStyle, cbsEllipsis);
    // The registry is shared by the whole process; left registered, the name would break the first
    // button check when this test runs on the next engine.
    TRegistroClases::Instance().Eliminar("TfGENEEXPR");
}

INSTANTIATE_FOR_ENGINES(VentanaMargenesOferta);
