// The operation-code master driven as a real widget on both engines: opened by class name on a
// company without its tables, the figures at the maximum activity beside each code, the checks
// on leaving a column, an empty code dropping the new row, and the two routing tools through
// their questions, the choice of columns and the window's filter.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODCOPE.h"
#include "production/masters/windows/TRejillaRuta.h"
#include "core/data/module/InteraccionDatos.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QPushButton>

namespace
{

// Compares whole texts exactly and ignores the kind of message. It looks through everything the
// sink still holds, so a test clears the sink just before the step it checks; otherwise an older
// message with the same text would satisfy it.
bool AvisoMostrado(const THeadlessMessageSink& sink, const QString& texto)
{
    for (const auto& e : sink.Shown())
        if (e.text == texto)
            return true;
    return false;
}

class VentanaCodigosEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaCodigosEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    // Cleared after the registration, so the loop below reports only what creating and showing the
    // window produced.
    sink.Clear();
    // The registry finds the window by its name, which is why the masters are registered first.
    // With a null parent, the unique_ptr is the owner.
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODCOPE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Maestro de Códigos de Operación");
    EXPECT_EQ(w->Name(), "fPRODCOPE");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("CODIGOOP"));
}

class VentanaCodigos : public RutaProduccionTest
{
protected:
    // Googletest does not stop a derived SetUp when the base one skips or fails, hence the early
    // return before anything uses the module or the database.
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window asks its choice of columns through the program's data module.
        ModuloDatos = modulo.get();
        ParametroProduccion("ActividadStandard", 100);
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('CNC', 'Torno CNC')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
        // CodigoProceso holds a process code for an Interna row and a supplier number as text for
        // an Externa one. A and B differ in time unit, and C has a planned run time of zero.
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Tipo, CodigoProceso, Descripcion, UnidadTiempo, TiempoBase, "
                 "ActividadMaxima, TiempoEjecucionPrev) VALUES "
                 "('A', 'Interna', 'CNC', 'Taladro', 'P/Hora', 60, 120, 36), "
                 "('B', 'Externa', '7', 'Cincado', 'Horas', 2, 125, 0.8), "
                 "('C', 'Interna', 'CNC', 'Pulido', 'Horas', 2, 125, 0)");
        // Route P uses A in operation 1 and C in operation 2. B stays out of it, so the
        // substitution test can bring it in.
        Ruta("P", "");
        Operacion("P", "", 1, "A");
        Operacion("P", "", 2, "C");
        RegistrarMaestrosProduccion();
    }
    // The order matters: the selection callback may hold references to locals of a test body that
    // has already ended, and the window goes while the module it asks is still in place. After a
    // skip, w is empty and the reset does nothing.
    void TearDown() override
    {
        // A skipped test has no data module.
        if (modulo)
            modulo->SeleccionOpciones = nullptr;
        w.reset();
        ModuloDatos = nullptr;
        RutaProduccionTest::TearDown();
    }
    // Tests that change CODIGOOP through SQL do so before calling this, so the window opens on the
    // changed rows.
    void Abrir()
    {
        w = std::make_unique<TfPRODCOPE>();
        w->show();
        QApplication::processEvents();
    }
    // Gives the grid position that SalirColumna expects, or -1 when no column shows the field.
    int Columna(const char* campo)
    {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->CampoColumna(i) == QLatin1String(campo))
                return i;
        return -1;
    }
    QString Descripciones()
    {
        return Texto("SELECT CodigoOperacion, Descripcion FROM OPERCION ORDER BY NumeroOperacion");
    }
    // Joins fields with commas and rows with " | ", so a whole result compares as one string: the
    // untouched route reads "A,Op 1 | C,Op 2", a lone count reads "3", and no rows give an empty
    // string.
    QString Texto(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        QStringList t;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            t << c.join(',');
        }
        return t.join(" | ");
    }
    std::unique_ptr<TfPRODCOPE> w;
};

TEST_P(VentanaCodigos, FiguresAtTheMaximumActivity)
{
    Abrir();
    const struct
    {
        const char* codigo;
        double tiempo, actividad;
    } casos[] = {
        {"A", 72, 200},  // P/Hora: 60 × 120 / 100; 72 × 100 / 36
        {"B", 1.6, 200}, // Horas: 2 × 100 / 125; 1.6 × 100 / 0.8
        {"C", 1.6, 0},   // no planned run time: no activity
    };
    for (const auto& c : casos) {
        // FindKey makes the row current, and the two figures are then read from it.
        // EXPECT_DOUBLE_EQ allows for rounding, as 1.6 has no exact binary form.
        ASSERT_TRUE(w->Table1->FindKey({QString::fromLatin1(c.codigo)})) << c.codigo;
        EXPECT_DOUBLE_EQ(w->Table1->FieldByName("TiempoMaximo")->AsFloat(), c.tiempo) << c.codigo;
        EXPECT_DOUBLE_EQ(w->Table1->FieldByName("ActividadMaximaCosto")->AsFloat(), c.actividad) << c.codigo;
    }
}

TEST_P(VentanaCodigos, AnExternalCodeRefusesACentreThatIsNoSupplier)
{
    Abrir();
    w->AgregarClick();
    w->Table1->FieldByName("Codigo")->SetValue("N");
    ASSERT_TRUE(w->SalirColumna(0));
    w->Table1->FieldByName("Tipo")->SetValue("Externa");
    // CNC exists as a process, so the refusal shows that the kind Externa sends the check to the
    // suppliers.
    w->Table1->FieldByName("CodigoProceso")->SetValue("CNC");
    sink.Clear();
    EXPECT_FALSE(w->SalirColumna(Columna("CodigoProceso")));
    EXPECT_TRUE(AvisoMostrado(sink, "¡No existe el Proveedor!"));
    // Supplier 7 is accepted with leading zeros too.
    w->Table1->FieldByName("CodigoProceso")->SetValue("007");
    EXPECT_TRUE(w->SalirColumna(Columna("CodigoProceso")));
    w->pbCancelarClick();
}

TEST_P(VentanaCodigos, DoubleClickSearchesByKindAndOpensTheMemos)
{
    Abrir();
    QStringList tablas;
    // Stands in for the search window: it records the table asked for and answers with a one-value
    // key.
    w->Buscar = [&](const QString& tabla, const QString&) {
        tablas << tabla;
        return QVariant(QVariantList{tabla == "PROCESO" ? "CNC" : "7"});
    };
    QString titulo, opciones, inicial;
    // Stands in for the memo editor. The text comes by reference, so the addition goes back to the
    // caller, and true accepts it.
    w->EditorMemo = [&](const QString& t, const QString&, const QString& o, QString& texto) {
        titulo = t;
        opciones = o;
        inicial = texto;
        texto += "Cuidado";
        return true;
    };
    ASSERT_TRUE(w->Table1->FindKey({"B"}));
    w->DobleClickColumna("CodigoProceso");
    EXPECT_EQ(w->Table1->FieldByName("CodigoProceso")->AsString(), "7");
    w->Table1->FieldByName("Tipo")->SetValue("Interna");
    w->DobleClickColumna("CodigoProceso");
    EXPECT_EQ(w->Table1->FieldByName("CodigoProceso")->AsString(), "CNC");
    // B already held 7 before the first search, so the value alone proves little; this list shows
    // that the supplier table was searched first and the process table after the change of kind.
    EXPECT_EQ(tablas, QStringList({"PROVEEDR", "PROCESO"}));
    w->DobleClickColumna("TextoAviso");
    EXPECT_EQ(titulo, "Código B - Texto de Aviso");
    EXPECT_EQ(opciones, "CursorAlFinal");
    // B has no warning text, so the editor starts from a heading, and the accepted text keeps that
    // heading in front.
    EXPECT_EQ(inicial, "Aviso por Defecto:\r\n\r\n");
    EXPECT_EQ(w->Table1->FieldByName("TextoAviso")->AsString(), "Aviso por Defecto:\r\n\r\nCuidado");
    w->pbCancelarClick();
}

TEST_P(VentanaCodigos, AnEmptyCodeDropsTheNewRow)
{
    Abrir();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->Table1->FieldByName("Descripcion")->SetValue("Sin código");
    // The missing code is noticed on leaving another column as well. The description already typed
    // does not save the row, and the three codes from SetUp remain.
    EXPECT_FALSE(w->SalirColumna(Columna("Descripcion")));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CODIGOOP"), "3");
}

TEST_P(VentanaCodigos, TheUpdateToolWritesTheFilteredCodesOnly)
{
    // The doubled quotes store Pulido 'fino', so the tool has to carry quotes through to the route
    // unharmed.
    Ejecutar("UPDATE CODIGOOP SET Descripcion = 'Pulido ''fino''' WHERE Codigo = 'C'");
    Abrir();
    w->Table1->SetFilter("Codigo = 'C'");
    w->Table1->SetFiltered(true);
    QString ofrecidos;
    modulo->SeleccionOpciones = [&](const QString& p, const QString& lineas) {
        EXPECT_TRUE(p.contains("Modo=Multiple"));
        ofrecidos = lineas;
        return QStringLiteral("Descripcion\r\n");
    };
    // "NO" (the default) ends the tool before anything is asked.
    w->pbAplicar_ActualizarRuta->click();
    // Still empty, so the choice of columns was never reached.
    EXPECT_TRUE(ofrecidos.isEmpty());
    sink.Script({"SI"});
    w->pbAplicar_ActualizarRuta->click();
    EXPECT_TRUE(ofrecidos.endsWith("Texto Aviso\r\nTipo"));
    // Operation 1 keeps "Op 1" because its code A is outside the filter; only operation 2, with
    // code C, takes the new description.
    EXPECT_EQ(Descripciones(), "A,Op 1 | C,Pulido 'fino'");
}

TEST_P(VentanaCodigos, TheSubstitutionToolPutsTheNewCodeInPlace)
{
    Abrir();
    modulo->SeleccionOpciones = [](const QString&, const QString&) { return QStringLiteral("Tipo\r\nDescripcion"); };
    // An unknown code ends the tool.
    sink.Script({"SI", "Z"});
    sink.Clear();
    w->pbAplicar2_SustituirOperacion->click();
    EXPECT_TRUE(AvisoMostrado(sink, "¡ No existe el Codigo de Operación !"));
    // The answers are taken in order: confirm, the code to replace, the code to put in its place.
    sink.Script({"SI", "A", "B"});
    w->pbAplicar2_SustituirOperacion->click();
    // Operation 1 takes the code, kind and description of B, while operation 2, which uses C,
    // keeps its own.
    EXPECT_EQ(Texto("SELECT CodigoOperacion, TipoOperacion, Descripcion FROM OPERCION ORDER BY NumeroOperacion"),
              "B,Externa,Cincado | C,Interna,Op 2");
}

TEST_P(VentanaCodigos, MemoCellsShowTheirFirstLineInGrey)
{
    // Passed as parameters so that the line break reaches the column as real characters. T1 with a
    // second line shows as "T1...", while the one-line Aviso shows without dots.
    Ejecutar("UPDATE CODIGOOP SET CodigoUtillaje = ?, TextoAviso = ? WHERE Codigo = 'A'",
             {QStringLiteral("T1\r\nT9"), QStringLiteral("Aviso")});
    Abrir();
    auto* delegado = dynamic_cast<TDelegadoMemosGris*>(w->DBGrid1->itemDelegate());
    ASSERT_TRUE(delegado);
    const auto columna = [this](const QString& campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    };
    QAbstractItemModel* modelo = w->DBGrid1->model();
    // Finds the row by the code displayed in the grid. If either lookup gives -1, the model index
    // is invalid and the assertion in the loop stops the test.
    const auto fila = [&](const QString& codigo) {
        for (int f = 0; f < modelo->rowCount(); ++f)
            if (modelo->index(f, columna("Codigo")).data().toString() == codigo)
                return f;
        return -1;
    };
    // The low byte of the colour is red and the third is blue, the reverse of the usual RRGGBB
    // order, so the bytes are unpacked one by one for QColor.
    const int gris = MejorarColorDatos(0x808080);
    const QColor colorGris(gris & 0xff, (gris >> 8) & 0xff, (gris >> 16) & 0xff);
    const struct
    {
        const char *codigo, *campo, *texto;
        bool enGris;
    } casos[] = {{"A", "CodigoUtillaje", "T1...", true},
                 {"A", "TextoAviso", "Aviso", true},
                 {"B", "CodigoUtillaje", "", true},
                 {"A", "Descripcion", "Taladro", false}};
    for (const auto& caso : casos) {
        const QModelIndex i = modelo->index(fila(caso.codigo), columna(caso.campo));
        ASSERT_TRUE(i.isValid()) << caso.campo;
        QStyleOptionViewItem o;
        o.palette = w->DBGrid1->palette();
        // Asks the delegate for the text and palette it would paint with, so no pixels need
        // comparing. Starting from the grid's own palette lets the Descripcion case show that
        // ordinary columns are not greyed.
        delegado->initStyleOption(&o, i);
        EXPECT_EQ(o.text, QString::fromUtf8(caso.texto)) << caso.codigo << caso.campo;
        EXPECT_EQ(o.palette.color(QPalette::Text) == colorGris, caso.enGris) << caso.codigo << caso.campo;
    }
}

// A TEST_P runs only once its fixture is instantiated, so each of the two fixtures needs its own
// line.
INSTANTIATE_FOR_ENGINES(VentanaCodigosEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaCodigos);

} // namespace
