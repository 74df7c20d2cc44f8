/*
 * Exercises the standard text and drawing handlers directly, with no window and no database. An
 * in-memory dataset supplies the fields, and a painter over a QImage receives what is drawn. Text
 * is compared as strings, while drawings are judged by pixel counts, so no expectation hangs on
 * the exact shape of a glyph. The handlers also read program-wide state, the standard numeric
 * template and the application theme, which the tests set before calling them.
 */
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/dataset/DataSet.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>

namespace
{

class TDataSetDibujo : public TDataSet
{
protected:
    void InternalOpen() override
    {
        DefineColumns({{"Real", ftFloat, 0}, {"Nota", ftMemo, 0}, {"Texto", ftString, 10}});
    }
};

// Pixels of a picture by kind: of a colour given, and of any colour but the background.
struct TRecuento {
    int deColor = 0;
    int distintos = 0;
};

TRecuento Contar(const QImage& imagen, const QColor& color, const QColor& fondo)
{
    TRecuento r;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // Each comparison adds 0 or 1. The match is exact, so a blended edge pixel of a red
            // glyph counts in distintos but not in deColor.
            r.deColor += c == color;
            r.distintos += c != fondo;
        }
    }
    return r;
}

} // namespace

TEST(ManejadoresDibujo, FloatFieldsShowThroughTheirFormatOrTheStandardTemplate)
{
    const QString plantilla = TModuloDatos::PlantillaNumericaStd;
    const double infinito = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        double valor;
        bool nulo;
        const char* formato;
        const char* plantillaStd;
        const char* esperado;
    };
    // A field's own format wins over the template: "0.00" turns 1234.5 into "1234,50", without
    // grouping. With no format, "#,###.##" groups the thousands and drops the idle decimal, giving
    // "1.234,5". Infinity and NaN are written as a zero would be, and a null gives empty text.
    const Caso casos[] = {
        {1234.5, false, "0.00", "#,###.##", "1234,50"},
        {1234.5, false, "", "#,###.##", "1.234,5"},
        {1234.5, false, "", "", "1234,5"}, // "Ninguna": the general number format
        {infinito, false, "0.00", "#,###.##", "0,00"},
        {nan, false, "", "", "0"},
        {0, true, "0.00", "#,###.##", ""},
    };
    TDataSetDibujo ds;
    ds.Open();
    ds.Append();
    TField* campo = ds.FieldByName("Real");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        TModuloDatos::PlantillaNumericaStd = c.plantillaStd;
        campo->DisplayFormat = c.formato;
        if (c.nulo)
            campo->Clear();
        else
            campo->SetAsFloat(c.valor);
        for (bool mostrado : {true, false}) {
            // Starting from other text shows that the handler overwrites it even for the null
            // case, where the result is empty.
            QString texto = "previo";
            OnGetTextFloat(campo, texto, mostrado);
            EXPECT_EQ(texto, c.esperado);
        }
    }
    TModuloDatos::PlantillaNumericaStd = plantilla;
}

TEST(ManejadoresDibujo, MemoCellsShowAnArrowInRedOrDotsWhenEmpty)
{
    TemaAplicacion() = TTemaAplicacion(); // plain look: red stays red
    struct Caso {
        const char* campo;
        const char* valor;
        bool rojo;
        bool dibuja;
    };
    // A filled memo draws in red, an empty one draws in another colour, and a plain string field
    // draws nothing, so its canvas must stay white.
    const Caso casos[] = {
        {"Nota", "Observaciones", true, true},
        {"Nota", "", false, true},
        {"Texto", "abc", false, false},
    };
    TDataSetDibujo ds;
    ds.Open();
    ds.Append();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
        ds.FieldByName(c.campo)->SetAsString(c.valor);
        QImage lienzo(60, 24, QImage::Format_RGB32);
        lienzo.fill(Qt::white);
        QPainter pintor(&lienzo);
        pintor.setPen(Qt::black);
        DBGridDrawColumnCellStandard(pintor, QRect(0, 0, 60, 24), ds.FieldByName(c.campo));
        EXPECT_EQ(pintor.pen().color(), QColor(Qt::black)); // the font colour comes back
        // Ending the painter completes the drawing before the image is read.
        pintor.end();
        const TRecuento r = Contar(lienzo, Qt::red, Qt::white);
        EXPECT_EQ(r.deColor > 0, c.rojo);
        EXPECT_EQ(r.distintos > 0, c.dibuja);
        // Nothing above the two-pixel gap at the top.
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(lienzo.pixelColor(x, 0), QColor(Qt::white));
    }
}

TEST(ManejadoresDibujo, ListItemsAreFilledAndShowTheirText)
{
    QComboBox combo;
    combo.addItems({"Primero", ""});
    for (int indice : {0, 1}) {
        SCOPED_TRACE(indice);
        QImage lienzo(80, 15, QImage::Format_RGB32);
        lienzo.fill(Qt::white);
        QPainter pintor(&lienzo);
        pintor.setBrush(Qt::yellow);
        pintor.setPen(Qt::black);
        OnDrawItemStandard(&combo, indice, pintor, QRect(0, 0, 80, 15));
        pintor.end();
        // Yellow is passed as the background too, so distintos counts whatever is not yellow. For
        // the empty item it must be 0, which also proves that no white pixel of the canvas was
        // left unfilled.
        const TRecuento r = Contar(lienzo, Qt::yellow, Qt::yellow);
        EXPECT_EQ(lienzo.pixelColor(79, 14), QColor(Qt::yellow));
        EXPECT_EQ(r.distintos > 0, indice == 0); // the text, when there is one
    }
}
