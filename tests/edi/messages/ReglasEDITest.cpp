// The date and number rules of the EDI readers, as tables of cases.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/ReglasEDI.h"

#include <gtest/gtest.h>

namespace
{
// One text and the date it must give. aviso says whether the reader must also leave a message,
// which is a separate matter from the date being empty.
struct CasoFecha {
    const char* texto;
    QDate esperada; // invalid: the empty date
    bool aviso;
};

// Six digits take years 50 to 99 as 19yy and 00 to 49 as 20yy: "500101" is 1950, "491231" is 2049.
// Five digits read as if a zero led them, and ten use the first eight. Only the four-character
// text warns; an impossible date such as "20230229" is empty in silence.
const CasoFecha kCasosFecha[] = {
    {"20240229", QDate(2024, 2, 29), false}, {"240229", QDate(2024, 2, 29), false},
    {"2024022912", QDate(2024, 2, 29), false}, {"990101", QDate(1999, 1, 1), false},
    {"40101", QDate(2004, 1, 1), false},       {"XX0101", QDate(2000, 1, 1), false},
    {"500101", QDate(1950, 1, 1), false},      {"491231", QDate(2049, 12, 31), false},
    {"2024", QDate(), true},                   {"20241301", QDate(), false},
    {"20230229", QDate(), false},              {"XXXX0101", QDate(), false},
    {"2024AA01", QDate(), false},
};
} // namespace

class ReglasEDI : public ModuloDatosTest
{
};

TEST_P(ReglasEDI, DatesFollowTheLengthRule)
{
    for (const CasoFecha& c : kCasosFecha) {
        // Emptied for each case, since the count below must be of this text's messages alone.
        sink.Clear();
        const QDateTime f = TextoAFechaEDI(QString::fromLatin1(c.texto));
        if (c.esperada.isValid()) {
            EXPECT_EQ(f.date(), c.esperada) << c.texto;
        } else {
            EXPECT_TRUE(EsFechaVacia(f)) << c.texto;
        }
        // An assertion, so that the first message is not read from an empty list.
        ASSERT_EQ(sink.Shown().size(), c.aviso ? 1 : 0) << c.texto;
        if (c.aviso) {
            EXPECT_EQ(sink.Shown()[0].text, "El formato de la fecha 2024 es incorrecto");
        }
    }
}

TEST_P(ReglasEDI, NumbersTakePointOrCommaAndNoThousands)
{
    struct Caso {
        const char* texto;
        double valor;
        bool numero;
    };
    // The flag tells a real zero from a refusal: "" is 0 and a number, "uno" is 0 and none.
    const Caso casos[] = {{"12.5", 12.5, true}, {"12,5", 12.5, true}, {" 12,5 ", 12.5, true},
                          {"uno", 0, false},    {"1.234,5", 0, false}, {"", 0, true},
                          {"-3", -3, true},    {"inf", 0, false},    {"1e3", 0, false},
                          {",5", 0.5, true},    {"1,2,3", 0, false}};
    for (const Caso& c : casos) {
        bool numero = false;
        EXPECT_DOUBLE_EQ(NumeroEDI(QString::fromLatin1(c.texto), &numero), c.valor) << c.texto;
        EXPECT_EQ(numero, c.numero) << c.texto;
    }
}

INSTANTIATE_FOR_ENGINES(ReglasEDI);
