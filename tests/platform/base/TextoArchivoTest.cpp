#include "platform/base/TextoArchivo.h"
#include "support/HerramientasExternas.h"

#include <QBuffer>
#include <QStringList>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace
{

// The lines a file holds as the line reader gives them, each checked to carry its number.
QStringList LineasLeidas(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TLectorLineas lector(buffer);
    QStringList lineas;
    QByteArray linea;
    while (lector.Siguiente(linea)) {
        lineas << QString::fromUtf8(linea);
        EXPECT_EQ(lector.Numero(), lineas.size());
    }
    return lineas;
}

// A text's lines: split at CR LF, a lone CR or a lone LF, a last empty line (the text's final
// line end) dropped, empty lines inside kept.
TEST(TextoArchivoTest, DividirLineasPorCadaFinDeLinea)
{
    const struct {
        QString texto;
        QStringList lineas;
    } casos[] = {
        {QString(), {}},
        {QStringLiteral(""), {}},
        {QStringLiteral("CIF=B1"), {QStringLiteral("CIF=B1")}},
        {QStringLiteral("CIF=B1\r\n"), {QStringLiteral("CIF=B1")}},
        {QStringLiteral("CIF=B1\r\nRazonSocial=Ñandú"), {QStringLiteral("CIF=B1"), QStringLiteral("RazonSocial=Ñandú")}},
        {QStringLiteral("a\nb\rc\r\nd"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("\r\na"), {QString(), QStringLiteral("a")}},
        {QStringLiteral("a\r"), {QStringLiteral("a")}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DividirLineas(c.texto), c.lineas) << c.texto.toStdString();
        EXPECT_EQ(LineasLeidas(c.texto.toUtf8()), c.lineas) << c.texto.toStdString();
    }
}

// A file read line by line gives the lines its whole text splits into, a line end or a line
// across the reader's 64 KB pieces included, and the number of each; a byte-order mark opening
// the file is left out.
TEST(TextoArchivoTest, LectorLineasComoElTextoEntero)
{
    const QByteArray largo(70000, 'x');
    const QByteArray hasta(65535, 'y');
    const struct {
        const char* nombre;
        QByteArray bytes;
        QStringList lineas;
    } casos[] = {
        {"a mark", "\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
        {"only a mark", "\xEF\xBB\xBF", {}},
        {"a line longer than a piece", largo + "\r\nz", {QString::fromLatin1(largo), "z"}},
        {"CR LF across two pieces", hasta + "\r\nz\r", {QString::fromLatin1(hasta), "z"}},
        {"CR then an empty line across two pieces", hasta + "\r\rz", {QString::fromLatin1(hasta), QString(), "z"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(LineasLeidas(c.bytes), c.lineas);
    }
}

// The first byte that does not start a well-formed UTF-8 sequence: a stray Windows-1252 letter,
// a cut sequence, an overlong form, a surrogate, a code point beyond U+10FFFF.
TEST(TextoArchivoTest, PrimerByteNoUtf8)
{
    const struct {
        QByteArray bytes;
        qsizetype posicion;
    } casos[] = {
        {"", -1}, {"Ñandú €", -1}, {"\xF0\x9F\x98\x80", -1}, {"Ca\xF1o", 2}, {"Ñ\xD1", 2},
        {"ab\xC3", 2}, {"\xC3(", 0}, {"\xC0\x80", 0}, {"\xE0\x80\x80", 0}, {"\xED\xA0\x80", 0},
        {"\xF4\x90\x80\x80", 0}, {"\x80", 0}, {"x\xE2\x82", 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrimerByteNoUtf8(c.bytes), c.posicion) << c.bytes.toHex().toStdString();
}

// Where a text stops being UTF-8 as the user is told: its line, whatever ends the lines before,
// and the byte within it.
TEST(TextoArchivoTest, LugarNoUtf8)
{
    const struct {
        QByteArray bytes;
        int linea;
        qsizetype byte;
        unsigned char valor;
    } casos[] = {
        {"Ñandú\r\n", 0, 0, 0}, {"Ca\xF1o", 1, 3, 0xF1}, {"a\r\nb\xF1", 2, 2, 0xF1},
        {"a\rb\nc\r\n\r\xC3(", 5, 1, 0xC3},
    };
    for (const auto& c : casos) {
        const TLugarNoUtf8 lugar = LugarNoUtf8(c.bytes);
        EXPECT_EQ(lugar.Linea, c.linea) << c.bytes.toHex().toStdString();
        EXPECT_EQ(lugar.Byte, c.byte) << c.bytes.toHex().toStdString();
        EXPECT_EQ(lugar.Valor, c.valor) << c.bytes.toHex().toStdString();
    }
}

// Bytes as iconv -f UTF-8 -t WINDOWS-1252 gives them; what the code page lacks is "?".
TEST(TextoArchivo, EncodesWindows1252AndReadsItBack)
{
    EXPECT_EQ(CodificarWindows1252(QStringLiteral("Año €")).toHex(), "41f16f2080");
    EXPECT_EQ(CodificarWindows1252(QStringLiteral("“Ñ”…")).toHex(), "93d19485");
    EXPECT_EQ(CodificarWindows1252(QString::fromUtf8("a\u0101b\U0001F600c")), "a?b?c");
    // A surrogate without its other half is no character: one "?" each, a pair still one.
    const QChar sueltos[] = {QChar(0xD800), QLatin1Char('a'), QChar(0xDC00),
                             QChar(0xD83D), QChar(0xDE00),  QChar(0xD800)};
    EXPECT_EQ(CodificarWindows1252(QString(sueltos, 6)), "?a???");
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    EXPECT_EQ(CodificarWindows1252(DecodificarWindows1252(todos)), todos);
}

// Every code point of the basic plane and the first supplementary one, each on its own line,
// against iconv (which drops what the code page lacks, where the encoder writes "?"). The only
// differences allowed are the five bytes the code page leaves unassigned: the encoder keeps them,
// as the operating system's conversion does, and iconv has no mapping for them.
TEST(TextoArchivo, EncodesEveryCodePointAsIconvDoes)
{
    // (QString::fromUcs4 would take U+FEFF for a byte-order mark and drop it.)
    const auto punto = [](char32_t cp) {
        const QChar par[] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
        return QChar::requiresSurrogates(cp) ? QString(par, 2) : QString(QChar(char16_t(cp)));
    };
    QString texto;
    QList<char32_t> puntos;
    for (char32_t cp = 1; cp < 0x20000; ++cp) {
        if (cp == U'\n' || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        puntos << cp;
        texto += punto(cp) + QLatin1Char('\n');
    }
    QTemporaryFile archivo;
    ASSERT_TRUE(archivo.open());
    archivo.write(texto.toUtf8());
    archivo.close();
    const TResultadoHerramienta r =
        EjecutarHerramienta("iconv", {"-c", "-f", "UTF-8", "-t", "WINDOWS-1252", archivo.fileName()});
    ASSERT_NE(r.Codigo, -1) << "iconv did not run";
    QList<QByteArray> suyas = r.Salida.split('\n');
    ASSERT_EQ(suyas.size(), puntos.size() + 1);
    QList<char32_t> distintos;
    for (int i = 0; i < puntos.size(); ++i) {
        const QByteArray nuestra = CodificarWindows1252(punto(puntos[i]));
        const QByteArray esperada = suyas[i].isEmpty() ? QByteArray("?") : suyas[i];
        if (nuestra != esperada)
            distintos << puntos[i];
    }
    EXPECT_EQ(distintos, QList<char32_t>({0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    for (char32_t cp : distintos)
        EXPECT_EQ(CodificarWindows1252(punto(cp)), QByteArray(1, char(cp)));
}

} // namespace
