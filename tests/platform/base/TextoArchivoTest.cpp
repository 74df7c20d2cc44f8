#include "platform/base/TextoArchivo.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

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
    for (const auto& c : casos)
        EXPECT_EQ(DividirLineas(c.texto), c.lineas) << c.texto.toStdString();
}

} // namespace
