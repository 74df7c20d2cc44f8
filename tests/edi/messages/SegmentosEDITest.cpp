// The EDIFACT and X12 segment readers against files nobody here wrote (reference/SOURCES.md):
// segment counts, released characters, byte-order marks, wrapped lines and ISA separators.
#include "edi/messages/SegmentosEDI.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
QString Referencia(const char* nombre)
{
    return QStringLiteral(TARVELO_SOURCE_DIR "/tests/edi/messages/reference/") + QString::fromLatin1(nombre);
}

QList<TSegmentoEDI> LeerEDIFACT(const char* nombre)
{
    QString texto, error;
    EXPECT_TRUE(LeerArchivoEDI(Referencia(nombre), texto, error)) << qPrintable(error);
    return SegmentosEDIFACT(texto);
}

const TSegmentoEDI* Primero(const QList<TSegmentoEDI>& s, const char* etiqueta)
{
    for (const TSegmentoEDI& x : s)
        if (x.Etiqueta == QLatin1String(etiqueta))
            return &x;
    return nullptr;
}
} // namespace

TEST(SegmentosEDI, EdifactReferenceFilesGiveTheirSegmentCounts)
{
    EXPECT_EQ(LeerEDIFACT("underware_orders_d93a_wrapped998.edi").size(), 121);
    EXPECT_EQ(LeerEDIFACT("underware_invoic_d96a_oneline.edi").size(), 157);
    // Broken lines are joined: the wrapped IMD keeps its text whole.
    bool bateria = false;
    for (const TSegmentoEDI& s : LeerEDIFACT("underware_orders_d93a_wrapped998.edi"))
        bateria |= s.Etiqueta == "IMD" && s.Elemento(3).contains("BATERIE");
    EXPECT_TRUE(bateria);
}

TEST(SegmentosEDI, ReleasedCharactersAreData)
{
    const QList<TSegmentoEDI> propia = LeerEDIFACT("edifactrails_orders_d03b_custom_una.edi");
    const TSegmentoEDI* ftx = Primero(propia, "FTX");
    ASSERT_NE(ftx, nullptr);
    EXPECT_EQ(ftx->Valor(4), "Here's a string with some escaped special characters: !^\\~");
    EXPECT_EQ(ftx->Valor(1), "AFM");

    const QList<TSegmentoEDI> bang = LeerEDIFACT("vscodeedi_orders_d97a_release_bang.edi");
    ASSERT_EQ(bang.size(), 7);
    EXPECT_EQ(bang[3].Valor(4, 0), "I've a");
    EXPECT_EQ(bang[3].Valor(4, 1), "dream that I'll share with you");
    EXPECT_EQ(bang[4].Valor(4, 0), "I've a:dream that I'll share with you");
    EXPECT_EQ(bang[1].Valor(2, 0), "ORDERS");

    // A release before a character that is no separator stays in the data.
    const QList<TSegmentoEDI> suelta = SegmentosEDIFACT("FTX+A?B+C??D'");
    ASSERT_EQ(suelta.size(), 1);
    EXPECT_EQ(suelta[0].Valor(1), "A?B");
    EXPECT_EQ(suelta[0].Valor(2), "C?D");
}

TEST(SegmentosEDI, ByteOrderMarkAndSeveralInterchanges)
{
    const QList<TSegmentoEDI> bom = LeerEDIFACT("edinet_ordrsp_d10a_BAD_counts.edi");
    ASSERT_FALSE(bom.isEmpty());
    EXPECT_EQ(bom[0].Etiqueta, "UNB");
    const QList<TSegmentoEDI> dos = SegmentosEDIFACT("UNB+UNOA:3+A+B'UNZ+1+1'\r\nUNB+UNOA:3+C+D'UNZ+1+2'");
    ASSERT_EQ(dos.size(), 4);
    EXPECT_EQ(dos[2].Valor(2), "C");
}

TEST(SegmentosEDI, X12SeparatorsComeFromTheIsa)
{
    struct Caso {
        const char* fichero;
        const char* transaccion;
    };
    for (const Caso& c : {Caso{"nodex12_850_4010vics.edi", "850"}, Caso{"staedi_810x2_4010.edi", "810"},
                          Caso{"stupidedi_830_4010.edi", "830"}, Caso{"nodex12_856_4060.edi", "856"},
                          Caso{"edifactrails_862_4010.edi", "862"}}) {
        QString texto, error;
        ASSERT_TRUE(LeerArchivoEDI(Referencia(c.fichero), texto, error));
        const QList<TSegmentoEDI> s = SegmentosX12(texto);
        const TSegmentoEDI* st = Primero(s, "ST");
        ASSERT_NE(st, nullptr) << c.fichero;
        EXPECT_EQ(st->Valor(1), c.transaccion) << c.fichero;
        EXPECT_EQ(s[0].Etiqueta, "ISA");
    }
    QString texto, error;
    ASSERT_TRUE(LeerArchivoEDI(Referencia("nodex12_850_4010vics.edi"), texto, error));
    EXPECT_EQ(SegmentosX12(texto).size(), 37); // envelopes included, as its row counts
}

TEST(SegmentosEDI, X12RepetitionSeparatorFromVersion00402)
{
    struct Caso {
        const char* fichero;
        QChar repeticion;
    };
    for (const Caso& c : {Caso{"nodex12_850_4010vics.edi", QChar()}, Caso{"nodex12_856_4060.edi", QLatin1Char('-')}}) {
        QString texto, error;
        ASSERT_TRUE(LeerArchivoEDI(Referencia(c.fichero), texto, error));
        TSeparadoresX12 sep;
        ASSERT_TRUE(SeparadoresX12(texto, sep));
        EXPECT_EQ(sep.Repeticion, c.repeticion) << c.fichero;
        EXPECT_EQ(sep.Componente, QLatin1Char('>'));
        EXPECT_EQ(sep.Terminador, QLatin1Char('~'));
    }
    // A repetition separator that is also the component separator's neighbour stays whole in
    // ISA11, and a repeated element is read whole.
    const QString isa = "ISA*00*          *00*          *ZZ*A              *ZZ*B              *240101*1200*^*00501*"
                        "000000001*0*P*:~ST*850*0001~REF*ZZ*A^B~";
    TSeparadoresX12 sep;
    ASSERT_TRUE(SeparadoresX12(isa, sep));
    EXPECT_EQ(sep.Repeticion, QLatin1Char('^'));
    const QList<TSegmentoEDI> s = SegmentosX12(isa);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].Elemento(11), "^");
    EXPECT_EQ(s[0].Elemento(16), ":");
    EXPECT_EQ(s[2].Elemento(2), "A^B");
    EXPECT_FALSE(SeparadoresX12("ISA*00*", sep));
}

TEST(SegmentosEDI, FilesOverTheLimitAreRefused)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("grande.edi");
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(2048, 'A'));
    out.close();
    const qint64 antes = TamanoMaximoArchivoEDI();
    TamanoMaximoArchivoEDI() = 1024;
    QString texto, error;
    EXPECT_FALSE(LeerArchivoEDI(f, texto, error));
    EXPECT_TRUE(error.contains("demasiado grande"));
    TamanoMaximoArchivoEDI() = antes;
    EXPECT_TRUE(LeerArchivoEDI(f, texto, error));
}
