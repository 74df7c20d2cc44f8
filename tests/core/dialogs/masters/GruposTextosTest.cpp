// Analysis groups and standard texts: category filter, key protection, continuous entry,
// templates.
#include "MaestrosGeneralesTest.h"

#include "core/dialogs/masters/TfGENEGANA.h"
#include "core/dialogs/masters/TfGENEMTEX.h"
#include "platform/ui/Controles.h"

#include <QPushButton>
#include <QTest>

namespace
{
using Grupos = MaestrosGenerales;

// Applies the filter by an explicit call after setting the text, so the row counts that follow do
// not rest on any signal of the combo.
void ElegirCategoria(TfGENEGANA* w, const QString& categoria)
{
    w->EditCategoriaGrupo->SetText(categoria);
    w->AplicarFiltroCategoria();
}

} // namespace

TEST_P(Grupos, CategoryFilterTakesQuotesAndNewGroupsTakeTheCategory)
{
    // The doubled quote is SQL's way to write one quote inside a literal: the stored category is
    // Zona d'Ebre, which the filter below gets as typed, with a single quote.
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('A1', 'Uno', "
        "'Zona d''Ebre')");
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('A2', 'Dos', "
        "'Zona d''Ebre')");
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('B1', 'Tres', "
        "'Familia')");
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('S1', 'Sin', '')");
    auto w = Abrir<TfGENEGANA>();
    EXPECT_EQ(w->Caption(), "Maestro de Grupos de Análisis");
    // An empty combo shows the groups without category.
    EXPECT_EQ(Filas(w.get()), 1);
    ElegirCategoria(w.get(), "Zona d'Ebre");
    EXPECT_EQ(Filas(w.get()), 2);
    ElegirCategoria(w.get(), "Familia");
    EXPECT_EQ(Filas(w.get()), 1);
    // Pasted into the SQL text, this category would close the literal and its OR would match all
    // four groups. Zero rows shows that the whole string is compared as a plain value.
    ElegirCategoria(w.get(), "x' OR '1'='1");
    EXPECT_EQ(Filas(w.get()), 0);

    // Reloading the list gives each category once, in order, and leaves out the blank one of S1.
    // The text in the combo must survive the reload even though it is not among the items, or the
    // active filter would no longer match what the user sees.
    w->CargarCategorias();
    EXPECT_EQ(w->EditCategoriaGrupo->Items(), QStringList({"Familia", "Zona d'Ebre"}));
    EXPECT_EQ(w->EditCategoriaGrupo->Text(), "x' OR '1'='1");

    ElegirCategoria(w.get(), "Zona d'Ebre");
    // The row is added under an active filter and must take that category itself. Without it the
    // new group would fall outside the filter that the window is showing.
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor(w.get(), "CategoriaGrupo").toString(), "Zona d'Ebre");
    // Codes are unique over all categories: B1 of another category is refused.
    Poner(w.get(), "Codigo", "B1");
    // B1 belongs to Familia, so it is not among the rows shown under Zona d'Ebre. The duplicate
    // check therefore cannot rely on the filtered rows alone.
    EXPECT_FALSE(w->SalirColumna(0));
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    Poner(w.get(), "Codigo", "A3");
    EXPECT_TRUE(w->SalirColumna(0));
    Poner(w.get(), "Descripcion", "Nueva");
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANALIS WHERE Codigo = 'A3' AND "
                     "CategoriaGrupo = 'Zona d''Ebre'"),
              1);
    // Groups are entered one after the other.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // An empty code discards the new row.
    Poner(w.get(), "Codigo", "");
    EXPECT_FALSE(w->SalirColumna(1));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // The four groups inserted at the start plus A3: the row with the blank code was never stored.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANALIS"), 5);
}

TEST_P(Grupos, KeyIsProtectedAndCtrlDeleteAsksOnlyWhileBrowsing)
{
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('A1', 'Uno', 'Z')");
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('A2', 'Dos', 'Z')");
    // This record points to A1, so the last check of the test can tell whether deleting a group
    // also removes the records that use it.
    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', '1', "
        "'A1')");
    auto w = Abrir<TfGENEGANA>();
    ElegirCategoria(w.get(), "Z");
    w->Table1->First();
    w->DBGrid1->setFocus();
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    // The key press lands on the first cell of a stored row while the table is browsing. It must
    // bring up the message and leave the code as it was, because other tables such as GRANTAB
    // refer to groups by it.
    QTest::keyClicks(w->DBGrid1, "X");
    EXPECT_TRUE(Mostrado("¡ No se puede modificar la clave del registro !"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANALIS WHERE Codigo = 'A1'"), 1);
    // The description may change.
    w->Table1->Edit();
    Poner(w.get(), "Descripcion", "Uno bis");
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    // Ctrl+Del while editing does nothing.
    sink.Clear();
    // The sink was emptied just before, because the key message from above would otherwise still
    // be listed and hide whether this call asked anything.
    EXPECT_FALSE(w->EliminarLinea(Qt::ControlModifier));
    EXPECT_TRUE(sink.Shown().isEmpty());
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANALIS WHERE Descripcion = 'Uno bis'"), 1);

    w->Table1->First();
    // The scripted answer replaces the user's reply to the confirmation. NO has to keep the row
    // and return false, and only the later SI lets the deletion through.
    sink.Script({"NO"});
    EXPECT_FALSE(w->EliminarLinea(Qt::ControlModifier));
    EXPECT_TRUE(Mostrado("¿ Está seguro de querer eliminar la linea ?"));
    EXPECT_FALSE(w->EliminarLinea(Qt::ControlModifier | Qt::ShiftModifier));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarLinea(Qt::ControlModifier));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANALIS"), 1);
    // Only the group goes: the records that point to it keep their rows.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GRANTAB"), 1);
}

using Textos = MaestrosGenerales;

TEST_P(Textos, ContinuousEntryRefusedCloseAndTemplates)
{
    auto w = Abrir<TfGENEMTEX>();
    EXPECT_EQ(w->Caption(), "Maestro de Textos");
    EXPECT_TRUE(w->EditTipo->Items().contains("Plantilla"));
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(w->EditCodigo->isReadOnly());
    EXPECT_TRUE(w->pbRefrescar->isEnabled());
    // A code that exists is refused on leaving the key.
    Sql("INSERT INTO TEXTO (Codigo, Descripcion, Texto, Tipo) VALUES ('SALUDO', 'Saludo', "
        "'Hola:', '')");
    // SALUDO was inserted by SQL after the window had already begun its new text, so the check on
    // leaving the key has to find a row that the window did not load when it opened.
    w->EditCodigo->setText("SALUDO");
    EXPECT_FALSE(w->SalirCodigo());
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    Poner(w.get(), "Codigo", "VISITA");
    EXPECT_TRUE(w->SalirCodigo());
    Poner(w.get(), "Descripcion", "Informe de visita");
    Poner(w.get(), "Texto", "Cliente: \r\nMotivo: ");
    Poner(w.get(), "Tipo", "Plantilla");
    // Closing while a new text is being entered is refused.
    EXPECT_FALSE(w->CloseQuery());
    EXPECT_TRUE(Mostrado("¡ Debe grabar o cancelar la edición antes de cerrar la ventana !"));
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TEXTO WHERE Codigo = 'VISITA'"), 1);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // Saving leads straight into another new text, so the insertion has to be cancelled before the
    // code becomes read-only again. It also lets the window close at the end of the test.
    w->pbCancelarClick();
    EXPECT_TRUE(w->EditCodigo->isReadOnly());

    // A template asks one value per line and answers label ": " value lines.
    QString pedido;
    // Takes the place of the entry dialog: it keeps the parameters it was asked with and answers
    // in name=value lines. The stored text has two labels, Cliente and Motivo, so two fields are
    // requested. The answer Cliente=Acme fills the first line, while the blank Motivo keeps its
    // label with nothing after it.
    modulo->MantenimientoRegistro = [&](const QString& parametros) {
        pedido = parametros;
        return QStringLiteral("Cliente=Acme\r\nMotivo=\r\n");
    };
    EXPECT_EQ(modulo->GetTextoFromTEXTO("VISITA"), "Cliente: Acme\r\nMotivo: ");
    EXPECT_TRUE(pedido.contains("Titulo=Informe de visita"));
    EXPECT_TRUE(pedido.contains("Cliente,ftString,100;Motivo,ftString,100;"));
    // Any other type comes back as stored, template-looking lines included.
    EXPECT_EQ(modulo->GetTextoFromTEXTO("SALUDO"), "Hola:");
    sink.Clear();
    EXPECT_TRUE(w->CloseQuery());
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// Both names are aliases of one fixture class, but GoogleTest groups parameterized tests by the
// name written in TEST_P, so each name needs its own instantiation.
INSTANTIATE_FOR_ENGINES(Grupos);
INSTANTIATE_FOR_ENGINES(Textos);
