// The alternative articles and boxes window on a real company database, driven offscreen: an
// article given by any of its codes is stored by its own, empty descriptions take the article's,
// a new code that exists is refused on leaving it, and a new box holds one unit.
#include "PuntoVentaFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "pos/windows/TfPUNTCAJA.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace
{

// Types into the window's edits as a user would and checks both the current record and what
// reaches CAJAARTI. The article look-up and the check of a new code happen when the focus leaves
// an edit, so the window has to be active and the events processed for anything to happen. SetUp
// stores one article and one box before the window is made, and the window opens on that box. The
// order in which a test fills the edits matters, because an article only completes descriptions
// that are still empty.
class VentanaCajas : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        PuntoVentaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, CodigoEAN) VALUES "
                 "('A1', 'Tornillo', 'Tornillo largo', '8412345678905')");
        Ejecutar("INSERT INTO CAJAARTI (Codigo, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad) VALUES "
                 "('CAJA12', 'A1', 'Caja de 12', 'Doce tornillos', 12)");
        w = std::make_unique<TfPUNTCAJA>(nullptr, almacen.get());
        w->show();
        w->activateWindow();
        // Qt gives keyboard focus only inside the active window; without this, moving between
        // edits would not trigger their checks.
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        // The search function belongs to an object shared beyond this window, so the one set by
        // the F2 test is taken away before the next test.
        InteraccionDatos().BuscarRegistro = nullptr;
        ModuloDatos = nullptr;
        PuntoVentaTest::TearDown();
    }
    // Types into an edit and leaves it for Siguiente.
    void Teclear(QWidget* edit, const QString& texto, QWidget* siguiente)
    {
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(edit, texto);
        // Moving the focus away is the step that starts the edit's check, which is why the next
        // edit has to be named.
        siguiente->setFocus();
        QApplication::processEvents();
    }
    QString Valor(const char* campo) { return w->Table1->FieldByName(campo)->AsString().trimmed(); }
    std::unique_ptr<TfPUNTCAJA> w;
};

TEST_P(VentanaCajas, AnArticlesEanIsStoredAsItsOwnCodeWithItsDescriptions)
{
    EXPECT_EQ(w->windowTitle(), "Maestro de Artículos Alternativos y Cajas");
    // As tall as its boxes need.
    EXPECT_EQ(w->height(), w->sizeHint().height());
    // This is the article's description; the box's own is "Caja de 12".
    EXPECT_EQ(Valor("DescripcionArticulo"), "Tornillo");
    // The key can be typed only while a record is being inserted, as the check after AgregarClick
    // shows.
    EXPECT_TRUE(w->EditCodigo->isReadOnly());
    w->AgregarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_FALSE(w->EditCodigo->isReadOnly());
    EXPECT_EQ(w->Table1->FieldByName("Cantidad")->AsFloat(), 1.0);
    Teclear(w->EditCodigo, "UNO", w->EditCodigoArticulo);
    // The EAN typed here is replaced in the record by the article's own code, A1.
    Teclear(w->EditCodigoArticulo, "8412345678905", w->EditDescripcion);
    EXPECT_EQ(Valor("CodigoArticulo"), "A1");
    EXPECT_EQ(Valor("Descripcion"), "Tornillo");
    EXPECT_EQ(Valor("DescripcionAmpliada"), "Tornillo largo");
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM CAJAARTI WHERE Codigo = 'UNO'").toString().trimmed(), "A1");
    EXPECT_EQ(Leer("SELECT Cantidad FROM CAJAARTI WHERE Codigo = 'UNO'").toDouble(), 1.0);
    // Saving a new record starts the next one.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
}

TEST_P(VentanaCajas, ADescriptionTypedFirstStays)
{
    w->AgregarClick();
    Teclear(w->EditCodigo, "DOS", w->EditDescripcion);
    Teclear(w->EditDescripcion, "Suelto", w->EditCodigoArticulo);
    // The article comes last on purpose: "Suelto" is already there and stays, while the extended
    // description is still empty and is filled.
    Teclear(w->EditCodigoArticulo, "A1", w->EditCantidad);
    EXPECT_EQ(Valor("Descripcion"), "Suelto");
    EXPECT_EQ(Valor("DescripcionAmpliada"), "Tornillo largo");
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT Descripcion FROM CAJAARTI WHERE Codigo = 'DOS'").toString().trimmed(), "Suelto");
}

TEST_P(VentanaCajas, AnExistingCodeAndAnUnknownArticleAreRefused)
{
    w->AgregarClick();
    Teclear(w->EditCodigo, "CAJA12", w->EditCodigoArticulo);
    EXPECT_EQ(Mostrados().value(0), "¡ Ya existe el registro !");
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // The focus goes back to the refused edit; events are run once more so that a change still
    // queued is counted.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->EditCodigo);
    sink.Clear();
    // The refused text is still in the edit, and typing without clearing would add to it.
    w->EditCodigo->clear();
    Teclear(w->EditCodigo, "TRES", w->EditCodigoArticulo);
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
    Teclear(w->EditCodigoArticulo, "NOEXISTE", w->EditDescripcion);
    EXPECT_EQ(Mostrados().value(0), "El código de artículo introducido no es válido");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->EditCodigoArticulo);
    // Emptied so that the message checked next can come only from the attempt to save.
    sink.Clear();
    // The post is stopped with the same message and the record stays being entered.
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_EQ(Mostrados().value(0), "El código de artículo introducido no es válido");
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // Only the box inserted by SetUp is there: neither refused entry left a row.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CAJAARTI").toInt(), 1);
}

TEST_P(VentanaCajas, F2OnTheArticlePutsTheChosenCodeAndEditsTheRecord)
{
    // Answers the search at once, with a list holding the key for ARTICULO and an invalid
    // QVariant, meaning nothing chosen, for other tables.
    InteraccionDatos().BuscarRegistro = [](const QString& Tabla, const QString&) {
        return Tabla == "ARTICULO" ? QVariant(QVariantList {QStringLiteral("A1")}) : QVariant();
    };
    w->BuscarDatosDBEdit(w->EditCodigoArticulo);
    // Putting the chosen code moves the window from browsing to editing by itself.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(Valor("CodigoArticulo"), "A1");
    // The description has no search of its own, and asking for one must pass without a message.
    w->BuscarDatosDBEdit(w->EditDescripcion);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(VentanaCajas);

} // namespace
