/*
 * Covers the text helpers: cutting texts by separators and marks, replacing, counting, splitting
 * identifiers into words, and reading or writing Name=Value lines and INI sections. Most tests are
 * tables of input and expected output, including empty and out-of-range input. Some helpers change
 * the QString or list passed to them, so those tests also check the variable or call the helper
 * several times on the same one. The last group covers short names, quoted lists, and colours and
 * font styles in their stored form.
 */
#include "core/data/routines/RutinasComunes.h"

#include <gtest/gtest.h>

namespace
{

TEST(RutinasTextoTest, ExtraerElemento)
{
    struct Caso {
        int indice;
        const char* texto;
        const char* separador;
        const char* esperado;
    };
    // Indexes start at 0 and an empty separator means the bar. Neighbouring separators enclose an
    // empty element that still counts: in "a;b;;c" index 2 is empty and index 3 is c. An index
    // outside the list, negative ones included, gives an empty text.
    const Caso casos[] = {
        {1, "A|B", "", "B"},          {5, "A|B", "", ""},      {0, "A|B", "", "A"},
        {2, "a;b;;c", ";", ""},       {3, "a;b;;c", ";", "c"}, {-1, "A|B", "", ""},
        {1, "x<->y<->z", "<->", "y"}, {0, "", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtraerElemento(c.indice, c.texto, c.separador), c.esperado) << c.texto;
}

TEST(RutinasTextoTest, ExtraerEntre)
{
    EXPECT_EQ(ExtraerEntre("abc[valor]def", "[", "]"), "valor");
    // The closing mark has to be looked for after the opening one, because the first < of this
    // text belongs to the opening mark itself.
    EXPECT_EQ(ExtraerEntre("<a>uno<a>dos", "<a>", "<"), "uno");
    EXPECT_EQ(ExtraerEntre("sin marcas", "[", "]"), "");
}

TEST(RutinasTextoTest, ReemplazarTextoChangesTheVariableToo)
{
    QString texto = "a-b-c";
    EXPECT_EQ(ReemplazarTexto("-", "+", texto), "a+b+c");
    EXPECT_EQ(texto, "a+b+c");
    // A single pass: aaaa holds two pairs and becomes aa, and the pair this creates is left alone.
    // ReemplazarTodo is the one that goes on.
    QString unaPasada = "aaaa";
    EXPECT_EQ(ReemplazarTexto("aa", "a", unaPasada), "aa");
}

TEST(RutinasTextoTest, ReemplazarTodo)
{
    struct Caso {
        const char* viejo;
        const char* nuevo;
        const char* texto;
        const char* esperado;
    };
    // Replacement repeats until the old text is gone: seven letters a shrink to 4, then 2, then 1.
    // When the new text contains the old one, repeating would not end, so ba becomes baa and stops
    // there. An empty old text changes nothing.
    const Caso casos[] = {
        {"a", "aa", "ba", "baa"},      // the new text holds the old: marker
        {"  ", " ", "x     y", "x y"}, // runs of blanks collapse
        {"aa", "a", "aaaaaaa", "a"},   {"ab", "b", "aaab", "b"},
        {"x", "", "xaxbx", "ab"},      {"", "z", "abc", "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReemplazarTodo(c.viejo, c.nuevo, c.texto), c.esperado) << c.texto;
}

TEST(RutinasTextoTest, CountingAndUnusedCharacter)
{
    EXPECT_EQ(ContarOcurrencias("ab", "xabyab"), 2);
    EXPECT_EQ(ContarOcurrencias("ab", "aabb"), 2); // removing one occurrence uncovers another
    EXPECT_EQ(ContarOcurrencias("", "abc"), 0);
    EXPECT_EQ(ContarCaracter(QChar('/'), "a/b/c/"), 3);

    // The search runs down from character 255, so the highest free one is returned.
    EXPECT_EQ(CaracterNoUsado("abc"), QString(QChar(255)));
    EXPECT_EQ(CaracterNoUsado(QString(QChar(255)) + QChar(254)), QString(QChar(253)));
    QString todos;
    for (int i = 0; i < 256; ++i)
        todos += QChar(i);
    // With the 256 characters taken the answer is empty, and a caller that needs a free character
    // has to test for that.
    EXPECT_EQ(CaracterNoUsado(todos), "");
    // Dropping the first character frees code 0, the last candidate tried, so the search includes
    // it.
    EXPECT_EQ(CaracterNoUsado(todos.mid(1)), QString(QChar(0)));
}

TEST(RutinasTextoTest, SmallTextTools)
{
    EXPECT_EQ(EntreComillas("ABC"), "'ABC'");
    EXPECT_EQ(EntreComillas("O'Brien"), "'O''Brien'");
    EXPECT_EQ(Espacios(3), "   ");
    EXPECT_EQ(Espacios(0), "");
    EXPECT_EQ(Espacios(-2), "");
    EXPECT_EQ(QuitarCRLFFinal("linea\r\n"), "linea");
    // Just the CR LF pair is removed; a lone line feed stays.
    EXPECT_EQ(QuitarCRLFFinal("linea\n"), "linea\n");
    EXPECT_EQ(QuitarSufijo("a, b, ", ", "), "a, b");
    EXPECT_EQ(QuitarSufijo("a, b", ", "), "a, b");
    // An empty suffix still costs one character, so a caller that passes a variable suffix loses
    // the last letter when it is empty. On an empty text there is nothing to cut.
    EXPECT_EQ(QuitarSufijo("abc", ""), "ab");
    EXPECT_EQ(QuitarSufijo("", ""), "");
    EXPECT_TRUE(EsTextoVacio(" \t\r\n "));
    EXPECT_TRUE(EsTextoVacio(""));
    EXPECT_FALSE(EsTextoVacio(" x "));
}

TEST(RutinasTextoTest, LetterAndDigitTests)
{
    struct Caso {
        const char* texto;
        bool minuscula, mayuscula, digito;
    };
    // These are comparisons of whole texts, not of a single character. Num sorts after A and
    // before Z and so counts as a capital, whereas Zeta is longer than Z, sorts after it and
    // fails. Accented letters are accepted too.
    const Caso casos[] = {
        {"a", true, false, false},     {"z", true, false, false},  {"A", false, true, false},
        {"Z", false, true, false},     {"5", false, false, true},  {"ñ", true, false, false},
        {"Ñ", false, true, false},     {"ü", true, false, false},  {"Ç", false, true, false},
        {"É", false, true, false},     {"-", false, false, false}, {"", false, false, false},
        {"Num", false, true, false}, // by text order: between "A" and "Z"
        {"Zeta", false, false, false},
    };
    for (const auto& c : casos) {
        // The literals hold UTF-8, where ñ takes two bytes, so they are decoded before the test to
        // be seen as one character.
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(EsMinuscula(texto), c.minuscula) << c.texto;
        EXPECT_EQ(EsMayuscula(texto), c.mayuscula) << c.texto;
        EXPECT_EQ(EsDigito(texto), c.digito) << c.texto;
    }
}

TEST(RutinasTextoTest, SepararPalabrasAndAbreviarTexto)
{
    struct Caso {
        const char* identificador;
        const char* palabras;
    };
    // A blank goes where a capital or a digit follows a lower-case letter. Runs of capitals or
    // digits stay together, so ImporteIVA gives two words and Campo12 does not become three.
    const Caso casos[] = {
        {"NumeroAlbaran", "Numero Albaran"},
        {"ImporteIVA", "Importe IVA"},
        {"Campo12", "Campo 12"},
        {"Linea2", "Linea 2"},
        {"IVA", "IVA"},
        {"numero", "numero"},
        {"CodigoCliente", "Codigo Cliente"},
        {"FechaEntregaPrevista", "Fecha Entrega Prevista"},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SepararPalabras(c.identificador), c.palabras) << c.identificador;

    // Words before the last are cut to the given length and closed with a point; the last one
    // stays whole.
    EXPECT_EQ(AbreviarTexto("NumeroAlbaran", 3), "Num.Albaran");
    EXPECT_EQ(AbreviarTexto("FechaEntregaPrevista", 2), "Fe.En.Prevista");
    // A length of 0 still keeps one letter.
    EXPECT_EQ(AbreviarTexto("NumeroAlbaran", 0), "N.Albaran");
    EXPECT_EQ(AbreviarTexto("Numero", 3), "Numero");
    EXPECT_EQ(AbreviarTexto("1Campo", 3), "1Campo");
}

TEST(RutinasTextoTest, MemoAArrayVariant)
{
    // The final line break closes the last line and does not open an empty one, so both spellings
    // give two elements.
    EXPECT_EQ(MemoAArrayVariant("uno\r\ndos\r\n"), QVariantList({"uno", "dos"}));
    EXPECT_EQ(MemoAArrayVariant("uno\r\ndos"), QVariantList({"uno", "dos"}));
    EXPECT_EQ(MemoAArrayVariant("(Memo)uno"), QVariantList({"uno"}));
    // Bars split a line further, and the pieces join the same flat list.
    EXPECT_EQ(MemoAArrayVariant("a|b\r\nc"), QVariantList({"a", "b", "c"}));
    // An empty memo gives one empty element, not an empty list, so reading the first element
    // works.
    EXPECT_EQ(MemoAArrayVariant(""), QVariantList({""}));
}

TEST(RutinasTextoTest, NameValueTexts)
{
    const QString texto = "Nombre=Ana\r\nEDAD=30\r\nvacio=\r\nnombre=Otra\r\n";
    EXPECT_EQ(ValorClave("nombre", texto), "Ana"); // first line of the name, any case
    EXPECT_EQ(ValorClave("Edad", texto), "30");
    EXPECT_EQ(ValorClave("Falta", texto), "");
    // The split is at the first equals sign, so a value may contain others.
    EXPECT_EQ(ValorClave("X", "X=a=b"), "a=b");
    // A name that is present with an empty value gets the default, just like a missing one.
    EXPECT_EQ(ValorClaveDefecto("vacio", texto, "def"), "def");
    EXPECT_EQ(ValorClaveDefecto("Edad", texto, "def"), "30");
    // Read in one pass, every name answers what ValorClave answers for it.
    for (const QString& t : {texto, QString("X=a=b\nsin igual\rY=\r\nx=c")}) {
        // Keys are stored case-folded, so a lookup has to fold the name first, as the loop below
        // does.
        const QHash<QString, QString> valores = ValoresClave(t);
        for (const char* nombre : {"nombre", "NOMBRE", "Edad", "vacio", "Falta", "X", "x", "Y", "sin igual"})
            EXPECT_EQ(valores.value(QString(nombre).toCaseFolded()), ValorClave(nombre, t)) << nombre;
    }

    QString t = "A=1\r\nB=2";
    // The line keeps its place but takes the name as the caller spells it, so B becomes b. The
    // last line also gains the line break it lacked.
    AsignarValorClave("b", "3", t);
    EXPECT_EQ(t, "A=1\r\nb=3\r\n");
    AsignarValorClave("C", "4", t);
    EXPECT_EQ(t, "A=1\r\nb=3\r\nC=4\r\n");
    // Assigning an empty value deletes the line, so an empty value cannot be stored this way.
    AsignarValorClave("A", "", t);
    EXPECT_EQ(t, "b=3\r\nC=4\r\n");

    QStringList lineas{"X=1"};
    AsignarValorClave("Y", "2", lineas);
    // The list version follows the same rules: x finds X=1 and the empty value removes it.
    AsignarValorClave("x", "", lineas);
    EXPECT_EQ(lineas, QStringList({"Y=2"}));
}

TEST(RutinasTextoTest, ExtraerSeccionINI)
{
    const QString ini = "Global=1\r\n[Uno]\r\nA=1\r\nB=2\r\n[Dos]\r\nC=3\r\n";
    // A section ends at the next header, and the header itself is left out.
    EXPECT_EQ(ExtraerSeccionINI("Uno", ini), "A=1\r\nB=2\r\n");
    EXPECT_EQ(ExtraerSeccionINI("[Uno]", ini), "A=1\r\nB=2\r\n");
    EXPECT_EQ(ExtraerSeccionINI("Dos", ini), "C=3\r\n");
    EXPECT_EQ(ExtraerSeccionINI("Tres", ini), "");
    // An empty name means the whole text, including the lines before the first header.
    EXPECT_EQ(ExtraerSeccionINI("", ini), ini);
}

} // namespace

namespace
{

TEST(RutinasTextoTest, SepararPalabrasAndAbreviarNombreOfCompoundNames)
{
    struct Caso {
        const char* texto;
        const char* palabras;
        const char* abreviado;
    };
    // One letter is kept when no length is given. A leading word in lower case is lost when
    // abbreviating, so fechaDesde gives Desde, while a text without capitals stays whole. 2Campos
    // is split into words but is not abbreviated.
    const Caso casos[] = {
        {"FechaDesde", "Fecha Desde", "F.Desde"}, {"CodigoIVA", "Codigo IVA", "C.IVA"},
        {"Importe2", "Importe 2", "I.2"},         {"fechaDesde", "fecha Desde", "Desde"},
        {"ImporteA", "Importe A", "I.A"},         {"NombreCliente", "Nombre Cliente", "N.Cliente"},
        {"importe", "importe", "importe"},        {"2Campos", "2 Campos", "2Campos"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(SepararPalabras(c.texto), c.palabras) << c.texto;
        EXPECT_EQ(AbreviarNombre(c.texto), c.abreviado) << c.texto;
    }
    EXPECT_EQ(AbreviarNombre("FechaEntregaPrevista", 2), "Fe.En.Prevista");
}

TEST(RutinasTextoTest, ListaEntreComillasAndExtraerParentesis)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // Blanks around an element are trimmed and empty elements are dropped, so "A, B,,C" gives
    // three items. A wholly empty text still yields one pair of quotes, so the result is not
    // blank.
    const Caso casos[] = {
        {"A, B,,C", "'A','B','C'"}, {"A,B,", "'A','B'"}, {"", "''"},
        {"O'Neil", "'O'Neil'"},     {"A ,B", "'A','B'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ListaEntreComillas(c.texto), c.esperado) << c.texto;
    // The contents of closed pairs are joined by line breaks, with none at the end; the unclosed
    // "(tres" is ignored.
    EXPECT_EQ(ExtraerParentesis("a(uno) b(dos)c(tres"), "uno\r\ndos");
    EXPECT_EQ(ExtraerParentesis("nada"), "");
}

TEST(RutinasTextoTest, ColoursAndFontStylesAsTheyAreStored)
{
    const int grisOscuro = 0x808080;
    EXPECT_EQ(NombreColor(grisOscuro), "Gris Oscuro");
    EXPECT_EQ(TextoAColor("Gris Oscuro"), grisOscuro);
    EXPECT_EQ(TextoAColor("clGray"), grisOscuro);
    EXPECT_EQ(NombreColor(0xC0C0C0), "Gris Claro");
    // Plateado and Gris Claro mean the same colour, so a name read and written again may come back
    // changed.
    EXPECT_EQ(TextoAColor("Plateado"), 0xC0C0C0);
    EXPECT_EQ(NombreColor(0xF0CAA6), "Azul Celeste");
    // A colour outside the table is written as its number and reads back as black.
    EXPECT_EQ(NombreColor(0x123456), QString::number(0x123456));
    EXPECT_EQ(TextoAColor(QString::number(0x123456)), 0);
    // Colour names respect case, and an unknown one reads as 0, which is also black.
    EXPECT_EQ(TextoAColor("rojo"), 0);
    EXPECT_EQ(ColorAHex(0x0000FF), "FF0000");
    // The hexadecimal text puts red first, so the bytes F0 CA A6 are written in reverse as A6CAF0.
    EXPECT_EQ(ColorAHex(0xF0CAA6), "A6CAF0");

    EXPECT_EQ(NombreEstiloFuente(1), "fsBold");
    EXPECT_EQ(NombreEstiloFuente(1 | 2), ""); // two styles are stored as none
    // Combined styles therefore do not survive a round trip: 3 is written as an empty text and
    // read back as 0.
    EXPECT_EQ(TextoAEstiloFuente(NombreEstiloFuente(1 | 2)), 0);
    EXPECT_EQ(TextoAEstiloFuente("Negrita"), 1);
    EXPECT_EQ(TextoAEstiloFuente("Tachado"), 8);
    EXPECT_EQ(TextoAEstiloFuente("fsItalic"), 2);
    // The Spanish name or the fs form is needed; the bare English word gives no style.
    EXPECT_EQ(TextoAEstiloFuente("Bold"), 0);
}

} // namespace
