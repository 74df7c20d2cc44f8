// The custom report's runner through its real widgets, on both engines: one prompt per
// variable (a repeat hidden and given the first one's value, "DiaActual" today), the checks of
// the values, a list variable's values each bound, the rows read without changing anything,
// and the listing set up from the definition (cards without totals or groups; a column of
// width -1 grouped by but not printed).
#include "ConsultasFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/report/DestinosInforme.h"
#include "platform/ui/Controles.h"
#include "tools/query/DefinicionInforme.h"
#include "tools/query/ResultadoSQL.h"
#include "tools/query/windows/ListadoInforme.h"
#include "tools/query/windows/RegistroConsultas.h"
#include "tools/query/windows/TfGENEUINF.h"

#include <QApplication>

namespace
{
namespace IP = InformePersonalizado;

// Five rows under 'Prueba' are the data the reports list. The reports themselves are stored in the
// same table under another NombreTabla, so they stay out of the results as long as a statement
// filters by 'Prueba'.
class VentanaInforme : public ConsultasVentanasTest
{
protected:
    void SetUp() override
    {
        ConsultasVentanasTest::SetUp();
        // A skip or fatal failure in the base ends only its own SetUp, so without this check the
        // inserts would still run against a database that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The last description contains a quote and a piece of SQL. As a bound value it matches
        // its own row; pasted into the statement's text it would change the condition.
        for (const char* d : {"A", "B", "C", "D", "x') OR 1=1 --"})
            Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES ('Prueba', ?, 'F')", {QString(d)});
    }
    // Saves a report where the runner looks for it; the name given here is what a test then sets
    // as NombreInforme.
    void Informe(const QString& nombre, const QString& sentencia, const QString& instrucciones = {})
    {
        Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES ('GeneradorInformes', ?, ?, ?)",
                 {nombre, sentencia, instrucciones});
    }
    static QStringList Filas(TResultadoSQL* datos)
    {
        QStringList filas;
        for (int i = 0; i < datos->RecordCount(); ++i)
            filas << datos->RowValue(i, 0).toString();
        return filas;
    }
};

TEST_P(VentanaInforme, SinVariablesListaAlMomento)
{
    Informe("Todas", "SELECT FILTRO.Descripcion FROM FILTRO WHERE FILTRO.NombreTabla = 'Prueba' ORDER BY FILTRO.Descripcion");
    TfGENEUINF v;
    // Setting the property is what loads the report: caption and prompts are checked right after
    // it, with the window never shown.
    v.setProperty("NombreInforme", QString("Todas"));
    EXPECT_EQ(v.Caption(), "Todas");
    ASSERT_TRUE(v.lbSinRestricciones);
    EXPECT_EQ(v.lbSinRestricciones->Caption(), "No hay restricciones definidas para este informe");
    EXPECT_TRUE(v.edParametros.isEmpty());
    int impresos = 0;
    // Either hook may be the way to the printer, so both count and both answer true. Neither
    // prints anything.
    modulo->DialogoImpresion = [&](TInforme&) { return ++impresos > 0; };
    modulo->ImprimirInformeEn = [&](TInforme&, const QString&) { return ++impresos > 0; };
    // With the preview off the listing goes to the print hooks above.
    v.VisualizacionPrevia->SetChecked(false);
    v.pbListar->click();
    // The hooks refer to the local counter, so they are removed before it goes out of scope.
    modulo->DialogoImpresion = nullptr;
    modulo->ImprimirInformeEn = nullptr;
    EXPECT_GE(impresos, 1);
    EXPECT_EQ(Filas(v.ClientDataSet1).size(), 5);
}

TEST_P(VentanaInforme, InformeQueNoEstaSeCierra)
{
    auto* v = new TfGENEUINF;
    // The window may delete itself when it closes. QPointer turns null in that case, which keeps
    // both the visibility check and the final delete valid.
    QPointer<TfGENEUINF> vigilada(v);
    v->show();
    v->setProperty("NombreInforme", QString("No existe"));
    EXPECT_TRUE(MensajeMostrado("¡El informe no está disponible!"));
    // The window need not close within setProperty; it gets two turns of the event loop to do so.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(vigilada && vigilada->isVisible());
    delete vigilada.data();
}

TEST_P(VentanaInforme, PeticionesComprobacionesYValoresEnlazados)
{
    // Four variables in order of appearance, which is also the order of edParametros: Desde, its
    // repeat, Series and Largo. The sign after the colon gives the kind: & a date, * a list, # a
    // number.
    Informe("Fechas", "SELECT FILTRO.Descripcion FROM FILTRO WHERE FILTRO.NombreTabla = 'Prueba' AND "
                      ":&Desde(DiaActual) <= :&Desde AND FILTRO.Descripcion IN ( :*Series ) AND "
                      "LEN(FILTRO.Descripcion) >= :#Largo ORDER BY FILTRO.Descripcion");
    TfGENEUINF v;
    v.setProperty("NombreInforme", QString("Fechas"));
    ASSERT_EQ(v.edParametros.size(), 4);
    // One prompt for Desde; its repeat hidden.
    EXPECT_EQ(v.edParametros[0]->objectName(), "edDesde");
    EXPECT_EQ(v.edParametros[0]->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    // The window is not shown, so isVisible() would be false for every box; isVisibleTo tells
    // whether this one would show along with the window.
    EXPECT_FALSE(v.edParametros[1]->isVisibleTo(&v));
    EXPECT_EQ(v.lbParametros[0]->Caption(), "Desde");
    EXPECT_EQ(v.lbParametros[0]->geometry(), QRect(47, 29, 120, 13));
    // Rows are 24 high. Desde's label is at 24 + 5 = 29, and this box is at 24 * 2 + 5 - 4 = 49,
    // the second row, so the hidden repeat takes up no row.
    EXPECT_EQ(v.edParametros[2]->geometry(), QRect(47 + 120 + 8, 24 * 2 + 5 - 4, 150, 21));
    // Three prompts shown plus two more rows' worth: 24 * 5 = 120.
    EXPECT_EQ(v.PanelParametrosInterno->height(), 24 * (3 + 2));

    // The blank before B and the empty piece between the commas must not count: the run further
    // down gives exactly A, B and C.
    v.edParametros[2]->setText("A, B,,C");
    v.edParametros[3]->setText("5,0");
    v.edParametros[0]->setText("1/1/1890");
    // Two values are wrong and both are reported in the same run, so checking does not stop at the
    // first. The result stays closed.
    EXPECT_EQ(v.EjecutarInforme(), "Error: Validación Incorrecta");
    EXPECT_TRUE(MensajeMostrado("¡El valor de Largo es incorrecto! Repita por favor."));
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Desde es incorrecta! Repita por favor."));
    EXPECT_FALSE(v.ClientDataSet1->Active());

    v.edParametros[3]->setText("1");
    // One day after the refused 1/1/1890 is accepted, which fixes the limit between the two dates.
    v.edParametros[0]->setText("2/1/1890");
    EXPECT_EQ(v.EjecutarInforme(), "");
    // Running copies the first box's value into its hidden repeat, which still held today's date
    // until then.
    EXPECT_EQ(v.edParametros[1]->text(), "2/1/1890");
    EXPECT_EQ(Filas(v.ClientDataSet1), QStringList({"A", "B", "C"}));

    v.edParametros[2]->setText("");
    // An empty list is not an error; it simply matches no row.
    EXPECT_EQ(v.EjecutarInforme(), "");
    EXPECT_TRUE(Filas(v.ClientDataSet1).isEmpty());
    v.edParametros[2]->setText("x') OR 1=1 --");
    EXPECT_EQ(v.EjecutarInforme(), "");
    // One row and not five: the text was compared whole with the descriptions.
    EXPECT_EQ(Filas(v.ClientDataSet1), QStringList({"x') OR 1=1 --"}));
}

// A statement imported or edited into a change does not change anything from the runner.
TEST_P(VentanaInforme, UnCambioNoSeEjecuta)
{
    Informe("Borrar", "DELETE FROM FILTRO WHERE NombreTabla = 'Prueba'");
    TfGENEUINF v;
    v.setProperty("NombreInforme", QString("Borrar"));
    const QString error = v.EjecutarInforme();
    EXPECT_TRUE(error.startsWith("Error: No ha sido posible realizar la consulta SQL. Motivo: ")) << qPrintable(error);
    // Clears the messages so far, so the one found below comes from the click.
    sink.Clear();
    v.pbListar->click();
    EXPECT_TRUE(MensajeMostrado(error));
    // The five rows from SetUp are still there after both ways of running the report.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'Prueba'").toInt(), 5);
}

TEST_P(VentanaInforme, ListadoSegunLaDefinicion)
{
    IP::TDefinicion d;
    d.Columnas = {"FILTRO.NombreTabla AS 'Tipo'", "FILTRO.Descripcion", "FILTRO.Filtro"};
    d.Grupos = {"FILTRO.NombreTabla AS 'Tipo'"};
    d.Sumatorios = {"FILTRO.Filtro AS 'Total'", "FILTRO.Descripcion"};
    // One width per column in order, so the -1 belongs to the first column, the same one the
    // report is grouped by.
    d.FormatoColumnas = "-1|50|50|";
    d.Opciones = "FormatoColumnar,OrientacionApaisada,SepararPorPaginas,";
    TResultadoSQL datos;
    TSqlResult filas = Empresa().Execute("SELECT NombreTabla, Descripcion, Filtro FROM FILTRO");
    ASSERT_TRUE(filas.ok);
    // The rows are moved into the dataset; filas is not to be used after this.
    datos.Cargar(std::move(filas));
    TfGENELPRO listado;
    PrepararListadoInforme(listado, IP::GetInstrucciones(d), &datos, true);
    EXPECT_FALSE(listado.EsFormatoFicha);
    EXPECT_TRUE(listado.Apaisado);
    EXPECT_TRUE(listado.SepararPorPaginas);
    EXPECT_TRUE(listado.ListarSoloTotales);
    EXPECT_FALSE(listado.TieneWordWrap);
    // A column goes by its alias when it has one and by its field name without the table when it
    // does not: Total, then Descripcion.
    EXPECT_EQ(listado.ColumnasConTotales, "Total,Descripcion");
    EXPECT_EQ(listado.GroupExpression, "Tipo");
    EXPECT_EQ(listado.FormatoColumnas, "-1|50|50|");
    // The width of -1 marks the field itself as hidden, so the group can still read it while it is
    // not printed.
    EXPECT_EQ(datos.Fields(0)->Tag, kCampoOculto);
    EXPECT_NE(datos.Fields(1)->Tag, kCampoOculto);

    d.Opciones = "FormatoFicha(2,x),";
    TfGENELPRO fichas;
    PrepararListadoInforme(fichas, IP::GetInstrucciones(d), &datos, false);
    EXPECT_TRUE(fichas.EsFormatoFicha);
    EXPECT_FALSE(fichas.Apaisado);
    EXPECT_EQ(fichas.NumeroColumnasFicha, 2);
    // The "2" is read as the number of columns; "x" is not a number, so the memo lines fall back
    // to 3.
    EXPECT_EQ(fichas.NumeroLineasMemoFicha, 3);
    // The definition still holds its totals and its group, so it is the card format that leaves
    // them out.
    EXPECT_EQ(fichas.ColumnasConTotales, "Ninguna");
    EXPECT_TRUE(fichas.GroupExpression.isEmpty());
    EXPECT_TRUE(fichas.FormatoColumnas.isEmpty());
}

TEST_P(VentanaInforme, RegistradaParaElMenu)
{
    RegistrarConsultas();
    // The window is made from its class name and given its report through a plain QWidget, so this
    // path needs no knowledge of the type.
    std::unique_ptr<QWidget> w(TRegistroClases::Instance().CrearVentana("TfGENEUINF", nullptr));
    ASSERT_TRUE(w);
    Informe("Todas", "SELECT 1");
    w->setProperty("NombreInforme", QString("Todas"));
    EXPECT_EQ(static_cast<TfGENEUINF*>(w.get())->SentenciaSQL, "SELECT 1");
}

} // namespace

// TEST_P only describes the cases; this gives them their engines, and without it they have no
// parameter to run with.
INSTANTIATE_FOR_ENGINES(VentanaInforme);
