// The two quote masters driven as real widgets over both engines. Denial reasons: codes 1 to
// 9999 only, a code typed twice dropped, a stored code not editable. Margin templates: a new
// one of kind "Oferta", codes stored without trailing blanks and "ABC " the same template as
// "ABC", lines numbered after the highest, the builder offered the variables of the kind (an
// empty or cancelled formula leaves the line), and a template deleted with all its lines or not
// at all.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIMARG.h"
#include "sales/quotes/windows/TfOCLIMDEN.h"

#include <QApplication>
#include <QTest>

namespace
{
template <class TVentana>
class VentanaMaestroOferta : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegistrarVentanasOfertas();
        w = std::make_unique<TVentana>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        OfertasTest::TearDown();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    std::unique_ptr<TVentana> w;
};

using VentanaMotivosDenegacion = VentanaMaestroOferta<TfOCLIMDEN>;
using VentanaMargenes = VentanaMaestroOferta<TfOCLIMARG>;

TEST_P(VentanaMotivosDenegacion, CodesFrom1To9999OnceAndNeverChanged)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIMDEN"));
    EXPECT_EQ(w->Caption(), "Maestro de Motivos de Denegación de Ofertas");
    EXPECT_EQ(w->Name(), "fOCLIMDEN");
    struct Caso
    {
        int codigo;
        bool aceptado;
    };
    for (const Caso& c : {Caso{0, false}, Caso{10000, false}, Caso{1, true}, Caso{9999, true}}) {
        SCOPED_TRACE(c.codigo);
        if (w->Estado() == TEstadoMaestro::Consulta)
            w->AgregarClick();
        ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        w->Table1->FieldByName("Codigo")->SetValue(c.codigo);
        sink.Clear();
        EXPECT_EQ(w->SalirColumna(0), c.aceptado);
        EXPECT_EQ(Mostrado("¡ El valor debe estar entre 1 y 9999 !"), !c.aceptado);
        if (c.aceptado) {
            w->Table1->FieldByName("Descripcion")->SetValue(QString("Motivo %1").arg(c.codigo));
            w->pbConformeClick();
        }
    }
    EXPECT_EQ(Filas("SELECT Codigo, Descripcion FROM MOTDENOF ORDER BY Codigo"), "1,Motivo 1\n9999,Motivo 9999");
    // Saved through Conforme, a further new row is waiting; a stored code typed into it is
    // refused when its column is left, and the row dropped.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->Table1->FieldByName("Codigo")->SetValue(1);
    sink.Clear();
    EXPECT_FALSE(w->SalirColumna(0));
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOTDENOF").toInt(), 2);
    // The code of a stored reason takes no typing.
    ASSERT_TRUE(w->Table1->Locate("Codigo", 1));
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(w->DBGrid1->currentIndex().row(), 0));
    sink.Clear();
    QTest::keyClick(w->DBGrid1, Qt::Key_5);
    EXPECT_TRUE(Mostrado("¡ No se puede modificar la clave del registro !"));
    EXPECT_EQ(Filas("SELECT Codigo FROM MOTDENOF ORDER BY Codigo"), "1\n9999");
}

TEST_P(VentanaMargenes, NewTemplateIsOfferKindAndCodesCompareTrimmed)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIMARG"));
    EXPECT_EQ(w->Caption(), "Maestro de Márgenes de Ofertas");
    EXPECT_TRUE(w->EditCodigoMargen->ReadOnly());
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(w->EditCodigoMargen->ReadOnly());
    EXPECT_EQ(w->Table1->FieldByName("Tipo")->AsString(), "Oferta");
    w->Table1->FieldByName("CodigoMargen")->SetValue("ABC ");
    w->Table1->FieldByName("Descripcion")->SetValue("Margen normal   ");
    ASSERT_TRUE(w->SalirCodigo());
    w->pbConformeClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Filas("SELECT CodigoMargen || '|' || Descripcion || '|' || Tipo FROM MARGEN"), "ABC|Margen normal|Oferta");
    // "ABC" and "ABC " are one template.
    for (const char* codigo : {"ABC", "ABC  "}) {
        SCOPED_TRACE(codigo);
        w->AgregarClick();
        w->Table1->FieldByName("CodigoMargen")->SetValue(codigo);
        sink.Clear();
        EXPECT_FALSE(w->SalirCodigo());
        EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
        EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        w->pbCancelarClick();
    }
    // An emptied code gives up the new template.
    w->AgregarClick();
    w->Table1->FieldByName("CodigoMargen")->SetValue("");
    EXPECT_TRUE(w->SalirCodigo());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MARGEN").toInt(), 1);
}

TEST_P(VentanaMargenes, LinesAreNumberedAfterTheHighestAndStoredTrimmed)
{
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('M1', 'Uno', 'Oferta'), "
             "('M2', 'Dos', 'Oferta')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 4, 'a', '1'), "
             "('M1', 6, 'b', '2'), ('M2', 20, 'c', '3')");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("CodigoMargen", "M1"));
    EXPECT_EQ(w->Table2->RecordCount(), 2);
    ASSERT_TRUE(w->EntrarEnLineas());
    w->Table2->Append();
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 7);
    w->Table2->FieldByName("Descripcion")->SetValue("Comisión  ");
    w->Table2->FieldByName("Expresion")->SetValue("Subtotal*5/100   ");
    // The commands follow the line being entered.
    EXPECT_TRUE(w->pbConforme->isEnabled());
    EXPECT_FALSE(w->pbAgregar->isEnabled());
    EXPECT_FALSE(w->pbEliminar->isEnabled());
    w->pbConformeClick();
    // Saved, another new line follows with the next number.
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 8);
    w->pbCancelarClick();
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_TRUE(w->pbAgregar->isEnabled());
    EXPECT_EQ(Filas("SELECT CodigoMargen || '|' || Descripcion || '|' || Expresion FROM LMARGEN WHERE Linea = 7"),
              "M1|Comisión|Subtotal*5/100");
    // Inserted with duplication, a line copies the current one under the next number.
    ASSERT_TRUE(w->Table2->Locate("Linea", 6));
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->Table2->Insert();
    ASSERT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 8);
    EXPECT_EQ(w->Table2->FieldByName("Expresion")->AsString(), "2");
    w->pbCancelarClick();
    w->Agregar->SetCaption("&Agregar");
    // Ctrl+Delete asks and deletes the current line only.
    ASSERT_TRUE(w->Table2->Locate("Linea", 4));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarLineaMargen(Qt::ControlModifier));
    EXPECT_TRUE(Mostrado("¿ Está seguro de querer eliminar la linea ?"));
    EXPECT_EQ(Filas("SELECT CodigoMargen, Linea FROM LMARGEN ORDER BY CodigoMargen, Linea"), "M1,6\nM1,7\nM2,20");
}

TEST_P(VentanaMargenes, BuilderOffersTheVariablesOfTheKindAndAnEmptyAnswerChangesNothing)
{
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('H1', 'Hoja', 'Hoja Ruta Aux.'), "
             "('O1', 'Oferta', 'Oferta')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('H1', 1, 'a', 'VARIABLE'), "
             "('O1', 1, 'b', 'Subtotal')");
    w->pbRefrescarClick();
    QList<QStringList> ofrecidas;
    QString respuesta;
    w->GeneradorExpresiones = [&](const QStringList& variables, const QString&) {
        ofrecidas << variables;
        return respuesta;
    };
    for (const char* codigo : {"H1", "O1"}) {
        ASSERT_TRUE(w->Table1->Locate("CodigoMargen", codigo));
        w->ExpresionClick();
    }
    ASSERT_EQ(ofrecidas.size(), 2);
    EXPECT_EQ(ofrecidas[1].size() - ofrecidas[0].size(), 4);
    EXPECT_TRUE(ofrecidas[1].contains("TotalOferta"));
    EXPECT_FALSE(ofrecidas[0].contains("TotalOferta"));
    // Cancelled (or empty), the line stays as it is and is not put into edit.
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    respuesta = "TotalOferta*0,1";
    w->ExpresionClick();
    ASSERT_EQ(w->Table2->State(), dsEdit);
    w->pbConformeClick();
    EXPECT_EQ(Filas("SELECT CodigoMargen, Expresion FROM LMARGEN ORDER BY CodigoMargen"),
              "H1,VARIABLE\nO1,TotalOferta*0,1");
}

TEST_P(VentanaMargenes, TemplateIsDeletedWithAllItsLinesOrNotAtAll)
{
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('M1', 'Uno', 'Oferta'), "
             "('M2', 'Dos', 'Oferta'), ('M3', 'Sin lineas', 'Oferta')");
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 1, 'a', '1'), "
             "('M1', 2, 'b', '2'), ('M2', 1, 'c', '3')");
    w->pbRefrescarClick();
    // The template's own deletion fails after its lines went: both stay.
    Averia("MARGEN", "DELETE");
    ASSERT_TRUE(w->Table1->Locate("CodigoMargen", "M1"));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("¿Está seguro de querer eliminar el registro y todas sus líneas?"));
    EXPECT_TRUE(Mostrado("¡ Se ha producido un error eliminando el registro !"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MARGEN").toInt(), 3);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LMARGEN WHERE CodigoMargen = 'M1'").toInt(), 2);
    QuitarAveria("MARGEN", "DELETE");
    // Answered no, nothing goes; answered yes, the template goes with its lines only.
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("CodigoMargen", "M1"));
    sink.Script({"NO"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MARGEN").toInt(), 3);
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Filas("SELECT CodigoMargen FROM MARGEN ORDER BY CodigoMargen"), "M2\nM3");
    EXPECT_EQ(Filas("SELECT CodigoMargen, Linea FROM LMARGEN"), "M2,1");
    // A template without lines goes at once.
    ASSERT_TRUE(w->Table1->Locate("CodigoMargen", "M3"));
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Filas("SELECT CodigoMargen FROM MARGEN"), "M2");
}

INSTANTIATE_FOR_ENGINES(VentanaMotivosDenegacion);
INSTANTIATE_FOR_ENGINES(VentanaMargenes);
} // namespace
