/*
 * Compares the Spanish id checks with a reference and then pins down the rules that are their own.
 * Seeded random ids are built with helpers that work out the control character without calling the
 * code under test. Each case stores our answer when it is collected, and CompararConReferencia
 * puts the whole batch to the reference in one call and compares the answers by position.
 * Deliberate disagreements sit in a table with both expected answers. The tests that ask the
 * reference begin with TV_REQUIERE_STDNUM; the last three work from fixed values and do without
 * it.
 */
#include "core/data/routines/ComprobacionNIF.h"

#include "core/data/module/ReferenciaStdnum.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// The letter's position is the number modulo 23, so the order here is part of the rule: 12345678 %
// 23 = 14 gives Z.
const QString kLetrasNIF = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

// Leading zeros can come out and are kept, so the text has exactly cuantos digits.
QString Digitos(QRandomGenerator& azar, int cuantos)
{
    QString texto;
    for (int i = 0; i < cuantos; ++i)
        texto += QChar('0' + azar.bounded(10));
    return texto;
}

// Expects digits only: a text that toLongLong cannot read counts as 0 and would give T.
QChar LetraDe(const QString& numero)
{
    return kLetrasNIF[static_cast<int>(numero.toLongLong() % 23)];
}

QChar OtraLetra(QChar letra, QRandomGenerator& azar)
{
    // The shift runs from 1 to 22, never a full turn of 23, so the result always differs from
    // letra. From Z, at 14, a shift of 22 lands on 13, which is J.
    return kLetrasNIF[(kLetrasNIF.indexOf(letra) + 1 + azar.bounded(22)) % 23];
}

// Luhn-style control value of the seven digits of an entity id.
int ControlEntidad(const QString& siete)
{
    // For 1234567 the digits at even indexes are doubled and the digits of each product added, 2 +
    // 6 + 1 + 5 = 14; the others add 2 + 4 + 6 = 12. The sum 26 gives 10 - 6 = 4.
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = siete[i].unicode() - '0';
        suma += i % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
    }
    // The outer % 10 turns the 10 left by a sum ending in 0 into 0.
    return (10 - suma % 10) % 10;
}

struct TCaso {
    QString tipo; // the reference's question
    QString id;
    // Our answer, worked out when the case is collected and not when it is compared.
    bool nuestro;
};

// Asks the reference about every case and expects the same answer as ours.
void CompararConReferencia(const std::vector<TCaso>& casos)
{
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    for (const TCaso& caso : casos)
        preguntas.push_back({caso.tipo, caso.id});
    const auto respuestas = TReferenciaStdnum::Preguntar(preguntas);
    // A fatal failure leaves only this function, not the test that called it, so the callers make
    // this their last step.
    ASSERT_TRUE(respuestas);
    // Answers are matched to cases by index, so the questions must keep the order of casos. Only
    // "1" counts as accepted.
    for (size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(casos[i].nuestro, respuestas->at(i) == "1")
            << casos[i].tipo.toStdString() << " " << casos[i].id.toStdString();
}

} // namespace

TEST(ComprobacionNIF, DNICoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    // A fixed seed repeats the same ids on each run, so a failure can be reproduced.
    QRandomGenerator azar(8);
    std::vector<TCaso> casos;
    for (int i = 0; i < 100; ++i) {
        const QString numero = Digitos(azar, 8);
        const QChar letra = LetraDe(numero);
        // In order: right letter, the same in lower case, wrong letter, a digit missing, a letter
        // in the eighth digit's place, and a digit where the letter belongs.
        for (const QString& id :
             {numero + letra, numero + letra.toLower(), numero + OtraLetra(letra, azar),
              numero.left(7) + letra, numero.left(7) + "A" + letra, numero + "0"})
            casos.push_back({"dni", id, EsDNIValido(id)});
    }
    CompararConReferencia(casos);
}

// The NIF check agrees with the reference's personal numbers when written in capitals.
TEST(ComprobacionNIF, NIFCoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(9);
    std::vector<TCaso> casos;
    for (int i = 0; i < 100; ++i) {
        const QString numero = Digitos(azar, 8);
        const QChar letra = LetraDe(numero);
        // No lower-case letter here, unlike the DNI test: on that form the two sides disagree.
        for (const QString& id : {numero + letra, numero + OtraLetra(letra, azar),
                                  numero.left(7) + "-" + letra, numero + "9"})
            casos.push_back({"dni", id, EsNIFValido(id)});
        // Here the reference judges the letter CalcularNIF adds, so the expected answer is simply
        // true.
        casos.push_back({"dni", CalcularNIF(numero), true});
    }
    CompararConReferencia(casos);
}

TEST(ComprobacionNIF, CIFCoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(10);
    std::vector<TCaso> casos;
    const QString conDigito = QStringLiteral("ABCDEFGHJUV");
    const QString conLetra = QStringLiteral("NPQRSW");
    for (int i = 0; i < 200; ++i) {
        const QString siete = Digitos(azar, 7);
        const int control = ControlEntidad(siete);
        // The shift of 1 to 9 modulo 10 never comes back to control. From 4 it gives 5 to 9 or 0
        // to 3.
        const int otro = (control + 1 + azar.bounded(9)) % 10;
        // Each entity letter with the kind of control character it calls for, right and wrong.
        const QChar digito = conDigito[azar.bounded(conDigito.size())];
        const QChar letra = conLetra[azar.bounded(conLetra.size())];
        // The control value indexes the letters from J for 0, so 4 gives D. The last form puts the
        // whole id in lower case.
        for (const QString& id :
             {digito + siete + QChar('0' + control), digito + siete + QChar('0' + otro),
              letra + siete + QString("JABCDEFGHI")[control],
              letra + siete + QString("JABCDEFGHI")[otro],
              (letra + siete + QString("JABCDEFGHI")[control]).toLower()})
            casos.push_back({"cif", id, EsCIFValido(id)});
        // Shapes both reject: first letters never given, a letter among the digits, too short.
        for (const QString& id :
             {QString("IOT"[i % 3]) + siete + QChar('0' + control),
              digito + siete.left(3) + "A" + siete.mid(4) + QChar('0' + control), digito + siete})
            casos.push_back({"cif", id, EsCIFValido(id)});
    }
    CompararConReferencia(casos);
}

TEST(ComprobacionNIF, NIECoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(11);
    std::vector<TCaso> casos;
    for (int i = 0; i < 150; ++i) {
        const int prefijo = i % 3;
        const QString siete = Digitos(azar, 7);
        // X, Y and Z count as a leading 0, 1 or 2, and the letter is that of the eight digits so
        // formed. Y1234567 is read as 11234567, whose remainder 10 gives X.
        const QChar letra = LetraDe(QString::number(prefijo) + siete);
        const QString inicial = QString("XYZ"[prefijo]);
        for (const QString& id :
             {inicial + siete + letra, inicial + siete + OtraLetra(letra, azar),
              inicial + siete + letra.toLower(), inicial + siete.left(6) + letra})
            casos.push_back({"nie", id, EsCIFValido(id)});
    }
    CompararConReferencia(casos);
}

// Where our checks differ from the reference by design.
TEST(ComprobacionNIF, DiferenciasDeliberadasConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    const QString siete = QStringLiteral("1234567");
    const int c = ControlEntidad(siete); // 0 -> "J"
    // The value for 1234567 is 4, so the letter is D and the rows below hold ids such as A1234567D
    // and B12345674.
    const QString letraCIF = QString("JABCDEFGHI")[c];
    using TComprobacion = bool (*)(const QString&);
    // One row holds an id and both answers, which are opposite in each row. If either side changes
    // its mind, the row fails and shows which one moved.
    struct Caso {
        TComprobacion comprobacion;
        QString tipo;
        QString id;
        bool nuestro;
        bool referencia;
        const char* porque;
    } casos[] = {
        {EsCIFValido, "cif", "A" + siete + letraCIF, false, true, "letter A takes only a digit"},
        {EsCIFValido, "cif", "Q" + siete + QString::number(c), false, true,
         "letter Q takes only a letter"},
        {EsCIFValido, "cif", "B" + siete + QString::number(c) + "XYZ", true, false,
         "only 9 characters examined"},
        {EsCIFValido, "nif", "K" + siete + letraCIF, true, false,
         "K checked as an entity, not as a personal number"},
        {EsCIFValido, "cif", "B-" + siete + QString::number(c), false, true,
         "no separators removed"},
        {EsDNIValido, "dni", "12345678-Z", false, true, "no separators removed"},
        {EsNIFValido, "nif", "1234567L", true, false, "a NIF of more than 6 digits, not only 8"},
        {EsNIFValido, "dni", "12345678z", false, true, "the NIF letter must be a capital"},
    };
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    for (const Caso& caso : casos)
        preguntas.push_back({caso.tipo, caso.id});
    const auto respuestas = TReferenciaStdnum::Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& caso = casos[i];
        EXPECT_EQ(caso.comprobacion(caso.id), caso.nuestro)
            << caso.id.toStdString() << ": " << caso.porque;
        EXPECT_EQ(respuestas->at(i) == "1", caso.referencia) << caso.id.toStdString();
    }
}

// Fixed values only, so these rules are tested even where the reference cannot be asked.
TEST(ComprobacionNIF, ReglasPropias)
{
    // The DNI check accepts a lower-case letter; the NIF check does not.
    EXPECT_TRUE(EsDNIValido("12345678z"));
    EXPECT_TRUE(EsDNIValido("12345678Z"));
    EXPECT_FALSE(EsNIFValido("12345678z"));
    EXPECT_TRUE(EsNIFValido("12345678Z"));
    EXPECT_FALSE(EsDNIValido("1234567Z"));
    EXPECT_FALSE(EsDNIValido("1234567AZ"));
    EXPECT_FALSE(EsDNIValido("+1234567Z"));
    EXPECT_FALSE(EsNIFValido("123456Z"));
    EXPECT_FALSE(EsNIFValido(""));
    EXPECT_FALSE(EsCIFValido(""));
    EXPECT_FALSE(EsDNIValido(""));
    // Y stands for 1: the personal number 11234567.
    EXPECT_TRUE(EsCIFValido(QStringLiteral("Y1234567") + kLetrasNIF[11234567 % 23]));
    EXPECT_TRUE(EsCIFValido(QStringLiteral("X1234567") + kLetrasNIF[1234567 % 23]));
    // Unicode upper-casing must not turn other characters into accepted letters.
    // The long s upper-cases to "S", the letter of 12345679: it must not pass for it.
    ASSERT_EQ(kLetrasNIF[12345679 % 23], 'S');
    EXPECT_FALSE(EsDNIValido(QString::fromUtf8("12345679ſ")));
    EXPECT_FALSE(EsNIFValido(QString::fromUtf8("12345679ſ")));
    // Upper-casing turns ß into SS, which would both put an S first and make the id one character
    // longer.
    EXPECT_FALSE(EsCIFValido(QString::fromUtf8("ß1234567J")));
}

TEST(ComprobacionNIF, CalcularNIF)
{
    // Only the digits are kept, leading zeros included, and the letter is added to them. A text
    // with no digits gives an empty result, not the T that 0 would give.
    EXPECT_EQ(CalcularNIF("12.345.678"), "12345678Z");
    EXPECT_EQ(CalcularNIF("DNI 0012345678-"), "0012345678Z");
    EXPECT_EQ(CalcularNIF("0"), "0T");
    EXPECT_EQ(CalcularNIF("sin numero"), "");
    EXPECT_EQ(CalcularNIF(""), "");
    EXPECT_EQ(CalcularNIF("2147483647"), QString("2147483647") + kLetrasNIF[2147483647 % 23]);
    try {
        // One past the largest 32-bit signed integer, which the line above still accepts, so the
        // conversion must fail with exactly this message.
        CalcularNIF("2147483648");
        FAIL() << "no conversion error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "'2147483648' is not a valid integer value");
    }
}

TEST(ComprobacionNIF, LasComprobacionesNuncaLanzan)
{
    // Numbers beyond the 32-bit range, with and without a sign or a first letter. CalcularNIF
    // throws on such a number, but a check must give an answer.
    for (const char* id : {"99999999999Z", "2147483648T", "-2147483648T", "X99999999999999"}) {
        EXPECT_NO_THROW(EsNIFValido(id)) << id;
        EXPECT_NO_THROW(EsDNIValido(id)) << id;
        EXPECT_NO_THROW(EsCIFValido(id)) << id;
        EXPECT_FALSE(EsNIFValido(id)) << id;
    }
}
