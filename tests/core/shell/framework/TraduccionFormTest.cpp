/*
 * Checks how SetInternacionalizacion replaces the texts of a window, using six Spanish and English
 * pairs inserted into TXIDIOMA. The fixture builds the window on top of the inherited one and adds
 * a label and a radio group. Each test then sets the start language, translates the window once
 * and reads its texts back. The translation cache is reached through a static call and not through
 * the fixture, so it is emptied both before the pairs go in and after the test.
 */
#include "core/shell/framework/TraduccionForm.h"

#include "VentanaTestSupport.h"

namespace
{

class TraduccionForm : public TVentanaPrueba
{
protected:
    void SetUp() override
    {
        TVentanaPrueba::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // tested for here before the tables and the window are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TModuloDatos::CacheTraducciones().clear();
        Tabla("TXIDIOMA");
        for (const auto& [es, en] : QList<QPair<QString, QString>>{
                 {"Documentos", "Documents"}, {"Agregar", "Add"}, {"Eliminar", "Delete"},
                 {"Pulse para eliminar", "Click to delete"}, {"Nombre", "Name"},
                 {"Activo", "Active"}})
            ASSERT_TRUE(General()
                            .Execute("INSERT INTO TXIDIOMA (Idioma, ClaveTexto, Texto) "
                                     "VALUES ('EN', ?, ?)",
                                     {es, en})
                            .ok);
        CrearVentana();
        tabla->Open();
        eliminar->setToolTip("Pulse para eliminar");
        etiqueta = new TLabel(ventana, "Sin traducción");
        etiqueta->setObjectName("Label1");
        radio = new TDBRadioGroup(ventana, "Estado");
        radio->setObjectName("DBRadioGroup1");
        radio->SetItems({"Activo", "Baja"});
        // Gives each column its field name as title, so "Nombre" has a source text that matches an
        // inserted pair.
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            rejilla->Columns[i]->Title.Caption = rejilla->Columns[i]->FieldName;
    }

    void TearDown() override
    {
        TModuloDatos::CacheTraducciones().clear();
        TVentanaPrueba::TearDown();
    }

    QString TituloColumna(const QString& campo)
    {
        // Searches by field name because the title is the part that the translation changes.
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == campo)
                return rejilla->Columns[i]->Title.Caption;
        return {};
    }

    TLabel* etiqueta = nullptr;
    TDBRadioGroup* radio = nullptr;
};

TEST_P(TraduccionForm, InterfaceLanguageTranslatesTheWindowTexts)
{
    ConfiguracionInicio().IdiomaInicio = "EN";
    SetInternacionalizacion(ventana);
    EXPECT_EQ(ventana->Caption(), "Documents");
    EXPECT_EQ(agregar->text(), "Add");
    EXPECT_EQ(eliminar->toolTip(), "Click to delete");
    EXPECT_EQ(TituloColumna("Nombre"), "Name");
    EXPECT_EQ(radio->Items(), QStringList({"Active", "Baja"}));
    // A text without translation keeps what the translation answers for it.
    EXPECT_EQ(etiqueta->text(), modulo->GetMsgIdioma("Sin traducción"));
    // The data edit shows data, never a caption.
    EXPECT_EQ(edicion->text(), QString());
}

TEST_P(TraduccionForm, WithoutAnyLanguageNothingChanges)
{
    ConfiguracionInicio().IdiomaInicio.clear();
    SetInternacionalizacion(ventana);
    EXPECT_EQ(ventana->Caption(), "Documentos");
    EXPECT_EQ(agregar->text(), "Agregar");
    EXPECT_EQ(TituloColumna("Nombre"), "Nombre");
}

TEST_P(TraduccionForm, AGivenLanguageTranslatesOnlyTheCaption)
{
    ConfiguracionInicio().IdiomaInicio.clear();
    // The start language is empty, so the English caption can only come from the argument. The
    // button keeps "Agregar" although a pair for it exists.
    SetInternacionalizacion(ventana, "EN");
    EXPECT_EQ(ventana->Caption(), "Documents");
    EXPECT_EQ(agregar->text(), "Agregar");
}

INSTANTIATE_FOR_ENGINES(TraduccionForm);

} // namespace
