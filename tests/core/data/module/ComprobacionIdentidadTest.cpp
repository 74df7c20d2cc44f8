/*
 * Tests the routines for personal and company numbers, IBANs, SEPA creditor identifiers, EU VAT
 * numbers, bank ids and country codes, partly with fixed cases and partly against an outside
 * reference. The reference tests queue questions as pairs of kind and text, send them in one batch
 * and match the answers by position, where "1" means accepted. Lists kept beside the questions
 * must therefore grow in step with them. Random data comes from generators with fixed seeds, so a
 * failing number turns up again on the next run. The bank tests also replace the global message
 * sink while they run.
 */
#include "core/data/routines/ComprobacionIdentidad.h"

#include "core/data/module/ReferenciaStdnum.h"
#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// The position of a letter is the remainder of the number divided by 23, so the order of this
// string must not change.
const QString kLetrasNIF = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
// Capitals only, because a lower-case letter yields no check digits and would spoil the
// comparisons with the reference.
const QString kAlfanumericos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The result is text so that leading zeros survive and the length is exactly cuantos. The
// generator is taken by reference and moves on with each draw, so adding or reordering calls
// changes all later test data.
QString Digitos(QRandomGenerator& azar, int cuantos)
{
    QString texto;
    for (int i = 0; i < cuantos; ++i)
        texto += QChar('0' + azar.bounded(10));
    return texto;
}

QString Alfanumericos(QRandomGenerator& azar, int cuantos)
{
    QString texto;
    for (int i = 0; i < cuantos; ++i)
        texto += kAlfanumericos[azar.bounded(kAlfanumericos.size())];
    return texto;
}

// One control digit of a Spanish account code (CCC) over ten digits.
QChar DigitoControlCCC(const QString& diez)
{
    // One weight for each of the ten positions. For 2611234567 the products add up to 197, 197 %
    // 11 is 10, and 11 - 10 gives the control digit 1.
    static const int pesos[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += (diez[i].unicode() - '0') * pesos[i];
    // The result runs from 1 to 11, and two of those values are not single digits: remainder 0
    // gives 11, written as 0, and remainder 1 gives 10, written as 1.
    const int control = 11 - suma % 11;
    return QChar('0' + (control == 11 ? 0 : control == 10 ? 1 : control));
}

// A 20-digit account code whose control digits are right.
QString CCCCorrecto(QRandomGenerator& azar)
{
    // Bank and office have only eight digits, so "00" is put in front to fill the ten weights.
    // With 00490001 the sum is 4*5 + 9*10 + 1*6 = 116, the remainder is 6 and the first control
    // digit is 5.
    const QString entidadOficina = Digitos(azar, 8);
    const QString cuenta = Digitos(azar, 10);
    return entidadOficina + DigitoControlCCC(QStringLiteral("00") + entidadOficina) +
           DigitoControlCCC(cuenta) + cuenta;
}

// The same account with its first control digit changed.
QString CCCErroneo(const QString& correcto)
{
    QString ccc = correcto;
    // Index 8 is the first digit after bank and office. Adding 1 modulo 10 always gives a
    // different digit, for example 5 to 6 or 9 to 0, so the code is sure to be wrong while still
    // having 20 digits.
    ccc[8] = QChar('0' + (ccc[8].unicode() - '0' + 1) % 10);
    return ccc;
}

// An empty optional means that there are no answers to compare, so callers assert on it before
// they index into the list.
std::optional<QStringList> Preguntar(const std::vector<TReferenciaStdnum::TPregunta>& preguntas)
{
    return TReferenciaStdnum::Preguntar(preguntas);
}

} // namespace

// --- Check letter of personal numbers --------------------------------------------------------

TEST(ComprobacionIdentidad, LetraNIFEsLaQueAceptaLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(1321);
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    std::vector<bool> nuestras;
    for (int i = 0; i < 200; ++i) {
        const QString numero = Digitos(azar, 8);
        const QString letra = CalcularLetraNIF(numero.toLongLong());
        // The step lies between 1 and 22 in a ring of 23 letters, so it never lands on the right
        // letter again. From T at index 0, a step of 22 gives E.
        const QString otra = kLetrasNIF[(kLetrasNIF.indexOf(letra) + 1 + azar.bounded(22)) % 23];
        for (const QString& candidata : {letra, otra}) {
            preguntas.push_back({QStringLiteral("dni"), numero + candidata});
            // One entry for each question, in the same order; the final loop relies on equal
            // positions in both vectors.
            nuestras.push_back(candidata == letra);
        }
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    for (size_t i = 0; i < preguntas.size(); ++i)
        EXPECT_EQ(nuestras[i], respuestas->at(i) == "1") << preguntas[i].second.toStdString();
}

TEST(ComprobacionIdentidad, LetraNIFDeCasosConocidos)
{
    // 12345678 % 23 is 14, and Z stands at index 14. The next three cases cover both ends of the
    // table and the wrap: 0 gives T, 22 gives the last letter E, and 23 starts again at T.
    EXPECT_EQ(CalcularLetraNIF(12345678), "Z");
    EXPECT_EQ(CalcularLetraNIF(0), "T");
    EXPECT_EQ(CalcularLetraNIF(22), "E");
    EXPECT_EQ(CalcularLetraNIF(23), "T");
    // A negative number has no letter (the table would be read outside its bounds).
    EXPECT_EQ(CalcularLetraNIF(-1), "");
}

// --- Shapes of identity numbers --------------------------------------------------------------

TEST(ComprobacionIdentidad, FormaDeDocumentoNacional)
{
    // Only the shape counts here: 12345678A passes although the check letter of that number is Z.
    // Both letter cases are accepted, but separators, outer spaces, Ñ and a full-width digit are
    // refused, which is why the text is decoded as UTF-8.
    struct Caso {
        const char* id;
        bool valido;
    } casos[] = {
        {"12345678Z", true},  {"12345678z", true},   {"X1234567L", true},   {"b1234567c", true},
        {"B12345678", true},  {"12345678A", true},   {"1234567Z", false},   {"123456789", false},
        {"ABCDEFGHI", false}, {"12345678ZZ", false}, {" 12345678Z", false}, {"12345678-Z", false},
        {"", false},          {"Ñ1234567A", false},  {"X12345678L", false}, {"１2345678Z", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(EsDocumentoNacionalValido(QString::fromUtf8(caso.id)), caso.valido) << caso.id;
}

TEST(ComprobacionIdentidad, NumerosQueLaReferenciaAceptaTienenFormaDeDocumentoNacional)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(77);
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    for (int i = 0; i < 100; ++i) {
        const QString numero = Digitos(azar, 8);
        preguntas.push_back({"dni", numero + CalcularLetraNIF(numero.toLongLong())});
        const QString siete = Digitos(azar, 7);
        // The check letter of a foreigner's number is worked out with X, Y or Z replaced by 0, 1
        // or 2. X1234567 counts as 01234567, whose remainder by 23 is 19, so its letter is L.
        const int prefijo = azar.bounded(3);
        preguntas.push_back(
            {"nie", QString("XYZ"[prefijo]) + siete +
                        CalcularLetraNIF((QString::number(prefijo) + siete).toLongLong())});
        // Entity ids with every possible control character: the reference keeps the right ones.
        const QString cif = QString("ABCDEFGHJNPQRSUVW"[azar.bounded(17)]) + Digitos(azar, 7);
        // Twenty controls are tried on each root, so no control rule has to be repeated in the
        // test. Refused candidates are passed over below, since a wrong control says nothing about
        // the shape.
        for (QChar control : QStringLiteral("0123456789ABCDEFGHIJ"))
            preguntas.push_back({"cif", cif + control});
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    int aceptados = 0;
    for (size_t i = 0; i < preguntas.size(); ++i) {
        if (respuestas->at(i) != "1")
            continue;
        ++aceptados;
        EXPECT_TRUE(EsDocumentoNacionalValido(preguntas[i].second))
            << preguntas[i].second.toStdString();
    }
    // Keeps the loop from passing with nothing checked. The floor matches 100 dni, 100 nie and one
    // accepted control for each of the 100 cif roots.
    EXPECT_GE(aceptados, 300);
}

TEST(ComprobacionIdentidad, CIFCorrectoYDNINormalizado)
{
    // The last 4 is the control digit of 1234567. The same number with a hyphen fails, so callers
    // have to pass it without separators.
    EXPECT_TRUE(EsCIFCorrecto("B12345674"));
    EXPECT_FALSE(EsCIFCorrecto("B-12345674"));
    EXPECT_FALSE(EsCIFCorrecto(""));
    // Dots and spaces are removed, wherever they stand, but a hyphen is kept.
    EXPECT_EQ(NormalizarDNI(" 12.345.678 Z"), "12345678Z");
    EXPECT_EQ(NormalizarDNI("12345678-Z"), "12345678-Z");
}

// --- IBAN -------------------------------------------------------------------------------------

TEST(ComprobacionIdentidad, IBANDeCuentaEspanolaCoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(13616);
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    QStringList digitos;
    for (int i = 0; i < 100; ++i) {
        const QString correcto = CCCCorrecto(azar);
        // Both the right and the wrong account go through the same checks, because the plain IBAN
        // rule covers only the two digits after the country.
        for (const QString& ccc : {correcto, CCCErroneo(correcto)}) {
            const QString iban = CalculaIBAN(ccc, "ES");
            ASSERT_EQ(iban, "ES" + DigitosControlSEPA(ccc, "ES") + ccc);
            preguntas.push_back({"iban", iban});
            // The 00 stands in the place of the check digits; the reference answers with the
            // digits that belong there, so a mismatch shows the value and not just a refusal.
            preguntas.push_back({"iban_digits", "ES00" + ccc});
            digitos << DigitosControlSEPA(ccc, "ES");
        }
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    // Questions come in pairs, validity at i and digits at i + 1, while digitos has one entry per
    // pair. Questions 6 and 7 belong to digitos[3].
    for (size_t i = 0; i < preguntas.size(); i += 2) {
        EXPECT_EQ(respuestas->at(i), "1") << preguntas[i].second.toStdString();
        EXPECT_EQ(respuestas->at(i + 1), digitos[i / 2]) << preguntas[i + 1].second.toStdString();
    }
}

TEST(ComprobacionIdentidad, DigitosDeControlDeCuentasExtranjerasCoincidenConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(9710);
    const QStringList paises = {"DE", "FR", "GB", "NL", "IT", "PT", "BE"};
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    QStringList nuestras;
    for (int i = 0; i < 140; ++i) {
        const QString pais = paises[i % paises.size()];
        // Lengths run from 10 to 29 and ignore what each country really uses. That is why only the
        // digits are asked for here and not whether the IBAN is valid. Letters in the text also
        // test their conversion to numbers.
        const QString bban = Alfanumericos(azar, 10 + azar.bounded(20));
        preguntas.push_back({"iban_digits", pais + "00" + bban});
        nuestras << DigitosControlSEPA(bban, pais);
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    for (size_t i = 0; i < preguntas.size(); ++i)
        EXPECT_EQ(nuestras[i], respuestas->at(i)) << preguntas[i].second.toStdString();
}

// The IBAN is built for any 20 digits: the account's own control digits are not checked here,
// while the reference's Spanish IBAN check also checks them.
TEST(ComprobacionIdentidad, IBANSeCalculaAunqueElCCCTengaControlErroneo)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(2020);
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    for (int i = 0; i < 20; ++i) {
        const QString erroneo = CCCErroneo(CCCCorrecto(azar));
        const QString iban = CalculaIBAN(erroneo, "ES");
        // An empty result would make the reference refuse the number for another reason, so the
        // test stops here first.
        ASSERT_FALSE(iban.isEmpty());
        preguntas.push_back({"ccc", erroneo});
        preguntas.push_back({"iban", iban});
        preguntas.push_back({"iban_es", iban});
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    // Three questions per account: the account code is refused, the general IBAN check accepts,
    // and the Spanish one refuses because it looks at the account digits too.
    for (size_t i = 0; i < preguntas.size(); i += 3) {
        EXPECT_EQ(respuestas->at(i), "0") << preguntas[i].second.toStdString();
        EXPECT_EQ(respuestas->at(i + 1), "1") << preguntas[i + 1].second.toStdString();
        EXPECT_EQ(respuestas->at(i + 2), "0") << preguntas[i + 2].second.toStdString();
    }
}

TEST(ComprobacionIdentidad, IBANVacioParaCuentasMalFormadas)
{
    // Nineteen digits, twenty-one digits, hyphens, a letter and spaces. The last two texts are
    // exactly 20 characters long, so a test of length alone would let them through; every
    // character has to be a digit.
    const char* cuentas[] = {"",
                             "0049000151261123456",
                             "004900015126112345678",
                             "0049-0001-51-2611234567",
                             "004900015A2611234567",
                             "0049 0001 5126112345"};
    for (const char* ccc : cuentas)
        EXPECT_EQ(CalculaIBAN(ccc, "ES"), "") << ccc;
    // Check digits that cannot be computed give no IBAN rather than a broken one.
    EXPECT_EQ(CalculaIBAN("00490001512611234567", "es"), "");
}

TEST(ComprobacionIdentidad, IBANCumpleLaComprobacionISO13616)
{
    // The IBAN with its first four characters moved to the end, letters turned into numbers,
    // leaves 1 when divided by 97.
    const QString iban = CalculaIBAN("00490001512611234567", "ES");
    // Two letters of country, two check digits and the 20 digits of the account. For this account
    // the remainder with 00 as check digits is 3, so 98 - 3 = 95 goes in, and the remainder
    // becomes 1.
    ASSERT_EQ(iban.size(), 24);
    QString reordenado = iban.mid(4) + iban.left(4);
    QString numero;
    for (QChar c : reordenado)
        numero += c.isLetter() ? QString::number(c.unicode() - 'A' + 10) : QString(c);
    // With E as 14 and S as 28 the number has 26 digits, too many for a 64-bit integer. Taking the
    // remainder after each digit gives the same result, and the value before the division never
    // exceeds 96 * 10 + 9 = 969.
    int resto = 0;
    for (QChar c : numero)
        resto = (resto * 10 + (c.unicode() - '0')) % 97;
    EXPECT_EQ(resto, 1);
}

TEST(ComprobacionIdentidad, MinusculasNoSeConviertenEnNumeros)
{
    // The capital form of the same number does get two digits, which shows that the empty results
    // below come from the letter case.
    EXPECT_EQ(DigitosControlSEPA("B12345674", "ES").size(), 2);
    // A lower-case letter cannot be read as part of the number: no check digits.
    EXPECT_EQ(DigitosControlSEPA("b12345674", "ES"), "");
    EXPECT_EQ(CalculaIdentificadorAcreedorSEPA("ES", "000", "b12345674"), "");
}

// --- SEPA creditor identifier -----------------------------------------------------------------

TEST(ComprobacionIdentidad, IdentificadorAcreedorCoincideConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(262);
    // Four suffixes and five country entries share no common factor, so 20 rounds go through every
    // pairing. ES is listed twice to give it a double share.
    const QStringList sufijos = {"000", "001", "ZZZ", "A7B"};
    const QStringList paises = {"ES", "ES", "DE", "FR", "IT"};
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    QStringList digitos;
    for (int i = 0; i < 100; ++i) {
        const QString pais = paises[i % paises.size()];
        const QString nacional = Alfanumericos(azar, 1) + Digitos(azar, 7) + Alfanumericos(azar, 1);
        const QString id =
            CalculaIdentificadorAcreedorSEPA(pais, sufijos[i % sufijos.size()], nacional);
        // Country, check digits, suffix and national number, in that order. The fixed layout is
        // what lets mid(2, 2) pick out the check digits below.
        ASSERT_EQ(id.size(), 2 + 2 + 3 + 9);
        preguntas.push_back({"at02", id});
        preguntas.push_back({"at02_digits", id});
        digitos << id.mid(2, 2);
    }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    for (size_t i = 0; i < preguntas.size(); i += 2) {
        EXPECT_EQ(respuestas->at(i), "1") << preguntas[i].second.toStdString();
        EXPECT_EQ(respuestas->at(i + 1), digitos[i / 2]) << preguntas[i].second.toStdString();
    }
}

TEST(ComprobacionIdentidad, SufijoNoEntraEnLosDigitosDeControl)
{
    const QString a = CalculaIdentificadorAcreedorSEPA("ES", "000", "B12345674");
    const QString b = CalculaIdentificadorAcreedorSEPA("ES", "ZZZ", "B12345674");
    EXPECT_EQ(a.mid(2, 2), b.mid(2, 2));
    // The digits are computed from the national number and the country alone, and the suffix is
    // put in afterwards. Computing them over the whole identifier would give a creditor different
    // digits for each suffix.
    EXPECT_EQ(a, "ES" + DigitosControlSEPA("B12345674", "ES") + "000B12345674");
}

// --- EU VAT identifiers -----------------------------------------------------------------------

namespace
{

// Shapes of valid VAT numbers: "#" a random digit, "?" every digit, "@" every capital letter;
// other characters stand as they are. The reference picks the candidates that are valid.
const char* const kPlantillasIVA[] = {
    "ATU#######?",    "BE0#######??", "BE#######??",   "BG########?",   "BG#########?",
    "CY0#######@",    "CZ1######?",   "CZ855101###?",  "DE1#######?",   "DK1######?",
    "EE10######?",    "EL########?",  "FI#######?",    "FR??########?", "GB#######??",
    "GB#######??001", "GBGD4##",      "GBHA5##",       "XI#######??",   "HR##########?",
    "HU#######?",     "IE#######@",   "IE#######@A",   "IT#######001?", "LT#######1?",
    "LT##########1?", "LU######??",   "LV4#########?", "MT1#####??",    "NL########?B01",
    "PL#########?",   "PT1#######?",  "RO#?",          "RO#####?",      "RO#########?",
    "SE#########?01", "SI1######?",   "SK1#2######?",
};

// Replaces the first wildcard at or after desde with each of its options and calls itself for the
// rest, so salida receives every combination. Two "?" give 100 texts and one "@" gives 26. A
// template without wildcards is added once as it stands.
void Expandir(const QString& plantilla, int desde, QStringList& salida)
{
    const int pos = plantilla.indexOf(QRegularExpression("[?@]"), desde);
    if (pos < 0) {
        salida << plantilla;
        return;
    }
    const QString opciones = plantilla[pos] == '?' ? QStringLiteral("0123456789")
                                                   : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (QChar c : opciones) {
        QString variante = plantilla;
        variante[pos] = c;
        Expandir(variante, pos + 1, salida);
    }
}

QStringList Candidatos(const QString& plantilla, QRandomGenerator& azar)
{
    // The "#" digits are drawn once, before expansion, so all candidates of one call share them
    // and differ only at the wildcards. Drawing them per candidate would no longer guarantee that
    // every control is tried on the same number.
    QString base = plantilla;
    for (QChar& c : base)
        if (c == '#')
            c = QChar('0' + azar.bounded(10));
    QStringList candidatos;
    Expandir(base, 0, candidatos);
    return candidatos;
}

} // namespace

TEST(ComprobacionIdentidad, IVAQueLaReferenciaAceptaTieneLongitudAdmitida)
{
    TV_REQUIERE_STDNUM();
    QRandomGenerator azar(2023);
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    // Holds the template index of each question, in step with preguntas, so that an accepted
    // number can be credited to its template.
    std::vector<int> plantillaDe;
    const int nPlantillas = static_cast<int>(std::size(kPlantillasIVA));
    // Three rounds with fresh digits, since a single draw may happen to have no valid control at
    // all.
    for (int p = 0; p < nPlantillas; ++p)
        for (int intento = 0; intento < 3; ++intento)
            for (const QString& candidato : Candidatos(kPlantillasIVA[p], azar)) {
                preguntas.push_back({"vat", candidato});
                plantillaDe.push_back(p);
            }
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    std::vector<int> validos(nPlantillas, 0);
    QStringList aceptados;
    for (size_t i = 0; i < preguntas.size(); ++i) {
        if (respuestas->at(i) != "1")
            continue;
        ++validos[plantillaDe[i]];
        aceptados << preguntas[i].second;
        EXPECT_TRUE(ValidaNIFComunitarioPorLongitud(preguntas[i].second))
            << preguntas[i].second.toStdString();
    }
    // A template without an accepted number would leave its length untested without any sign of
    // it, so each one needs at least one.
    for (int p = 0; p < nPlantillas; ++p)
        EXPECT_GT(validos[p], 0) << "no valid number made from " << kPlantillasIVA[p];

    // Numbers one character too long or too short: whenever we reject one, so does the
    // reference (every length we refuse is one no country's rule admits).
    std::vector<TReferenciaStdnum::TPregunta> cambiados;
    for (const QString& valido : aceptados) {
        // Changed numbers that the rule still accepts are left out: a Romanian number one digit
        // shorter can keep an allowed length, and a refusal by the reference could then be due to
        // its check digit.
        for (const QString& cambiado : {valido + "7", valido.chopped(1), valido + "B"}) {
            if (!ValidaNIFComunitarioPorLongitud(cambiado))
                cambiados.push_back({"vat", cambiado});
        }
    }
    const auto rechazos = Preguntar(cambiados);
    ASSERT_TRUE(rechazos);
    for (size_t i = 0; i < cambiados.size(); ++i)
        EXPECT_EQ(rechazos->at(i), "0") << cambiados[i].second.toStdString();
}

TEST(ComprobacionIdentidad, IVAPorLongitudSegunLasReglasPropias)
{
    // Case, spaces, dots and hyphens do not matter. Romanian numbers may have 2 to 10 digits, so
    // one digit and eleven are refused. Length is not enough by itself: PL12345678AB has the ten
    // characters of a Polish number but fails for its letters. Greece goes by EL in the templates,
    // and GR is refused.
    struct Caso {
        const char* vat;
        bool valido;
    } casos[] = {
        {"DE123456789", true},
        {"de 123.456.789", true},
        {" DE-123-456-789 ", true},
        {"NL123456789B01", true},
        {"RO1", false},
        {"RO12", true},
        {"RO12345678901", false},
        {"ESB12345674", false},
        {"DE", false},
        {"D", false},
        {"", false},
        {"DE12345678", false},
        {"DE12345678A", false},
        {"ATU12345678", true},
        {"ATu12345678", true},
        {"BE123456789", true},
        {"BE0123456789", true},
        {"FRXX123456789", true},
        {"GBGD123", true},
        {"XI123456789012", true},
        {"IE1234567WA", true},
        {"US123456789", false},
        {"GR123456789", false},
        {"IT1234567890_", false},
        {"CZ12345678", true},
        {"CZ12345678901", false},
        {"LT123456789012", true},
        {"LT1234567890", false},
        {"SE123456789012", true},
        {"PL12345678AB", false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(ValidaNIFComunitarioPorLongitud(caso.vat), caso.valido) << caso.vat;
}

// Where the reference and the length rule differ by design: the rule checks shapes only, never
// check digits; Spanish numbers are left to the Spanish checks; the reference also knows
// the 11-character British government numbers, which the rule does not list.
TEST(ComprobacionIdentidad, IVADiferenciasDeliberadasConLaReferencia)
{
    TV_REQUIERE_STDNUM();
    // The field nuestro is the expected result of the length rule and referencia that of the
    // reference, so each row records both sides of a difference.
    struct Caso {
        const char* vat;
        bool nuestro;
        bool referencia;
    } casos[] = {
        {"DE000000001", true, false}, // right shape, wrong check digit
        {"NL000000001B01", true, false},
        {"ATU00000001", true, false},
        {"ESB00000000", false, true}, // Spanish: not checked by length
        {"ES00000000T", false, true},
        {"GBGD8888123", false, false}, // placeholder, replaced below
    };
    // A British government number "GD8888" + three digits below 500 + their remainder by 97.
    const QString gobierno =
        QStringLiteral("GBGD8888123") + QStringLiteral("%1").arg(123 % 97, 2, 10, QLatin1Char('0'));
    std::vector<TReferenciaStdnum::TPregunta> preguntas;
    for (const Caso& caso : casos)
        preguntas.push_back({"vat", caso.vat});
    // The remainder 123 % 97 is 26, so the question becomes GBGD888812326. It must stay the last
    // entry, because the loop and the checks after it find it by that position.
    preguntas.back().second = gobierno;
    const auto respuestas = Preguntar(preguntas);
    ASSERT_TRUE(respuestas);
    // Stops before the last entry, whose row in casos still describes the placeholder and not the
    // number that was sent.
    for (size_t i = 0; i + 1 < preguntas.size(); ++i) {
        EXPECT_EQ(ValidaNIFComunitarioPorLongitud(preguntas[i].second), casos[i].nuestro)
            << preguntas[i].second.toStdString();
        EXPECT_EQ(respuestas->at(i) == "1", casos[i].referencia)
            << preguntas[i].second.toStdString();
    }
    EXPECT_FALSE(ValidaNIFComunitarioPorLongitud(gobierno));
    EXPECT_EQ(respuestas->back(), "1") << gobierno.toStdString();
}

// --- Bank id with BIC ---------------------------------------------------------------------

class BancoConBIC : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The earlier sink has to be read before the new one is set, or there would be nothing to
        // restore. Messages now collect in m_sink, where the tests can count them.
        m_anterior = TMensajeria::Instance().Sink();
        TMensajeria::Instance().SetSink(&m_sink);
    }
    // m_sink is destroyed with the fixture after this call, so the global messenger must not go on
    // pointing to it.
    void TearDown() override { TMensajeria::Instance().SetSink(m_anterior); }

    void EscribirFichero(const QByteArray& contenido)
    {
        // The file is closed when fichero goes out of scope, so the content is complete before the
        // routine opens it. Without text mode the line ends are written exactly as given, which
        // the CRLF case needs.
        QFile fichero(m_carpeta.File("CodigosBIC.TXT"));
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write(contenido);
    }

    TTempFolder m_carpeta;
    THeadlessMessageSink m_sink;
    TMessageSink* m_anterior = nullptr;
};

TEST_F(BancoConBIC, IBANYBICDeLaPrimeraLineaDelBanco)
{
    EscribirFichero("9990;BANCO DE PRUEBA UNO;PRUEESMMXXX\r\n"
                    "9991;BANCO DE PRUEBA DOS;SEGUESBBXXX\r\n"
                    "9991;REPETIDO;OTROESBBXXX\r\n");
    // Bank 9991 has two lines and the first one wins. The expected text ends right after the BIC,
    // so the carriage return must not be carried into the result. The control digits 51 do not fit
    // this bank, whose first one would be 7, and they go into the IBAN unchecked.
    const QString iban = CalculaIBAN("99910001512611234567", "ES");
    EXPECT_EQ(GetInternationalBankId("9991", "0001", "51", "2611234567", m_carpeta.Path()),
              iban + "|SEGUESBBXXX");
    EXPECT_TRUE(m_sink.Shown().isEmpty());
}

TEST_F(BancoConBIC, BancoQueNoEstaDaSoloElIBAN)
{
    EscribirFichero("9990;BANCO DE PRUEBA UNO;PRUEESMMXXX\n");
    // A bank missing from the list gives the IBAN without the "|" separator, so a caller can tell
    // from that character whether a BIC follows.
    const QString resultado =
        GetInternationalBankId("1234", "0001", "51", "2611234567", m_carpeta.Path());
    EXPECT_EQ(resultado, CalculaIBAN("12340001512611234567", "ES"));
    EXPECT_FALSE(resultado.contains('|'));
}

TEST_F(BancoConBIC, SinFicheroAvisaYDaElIBAN)
{
    // The folder given was never created, so the list cannot be opened. That costs one message and
    // the BIC, but the IBAN is still returned.
    const QString resultado =
        GetInternationalBankId("9990", "0001", "51", "2611234567", m_carpeta.File("no-existe"));
    EXPECT_EQ(resultado, CalculaIBAN("99900001512611234567", "ES"));
    ASSERT_EQ(m_sink.Shown().size(), 1);
    EXPECT_EQ(m_sink.Shown()[0].kind, "A");
    EXPECT_EQ(m_sink.Shown()[0].text,
              QString::fromUtf8("¡No se puede abrir el fichero de Códigos BIC!"));
}

// --- ISO code of a country ------------------------------------------------------------------

TEST(ComprobacionIdentidad, CodigoPaisISO)
{
    QString sentencia;
    auto responder = [&sentencia](const QString& respuesta) {
        return [&sentencia, respuesta](const QString& sql) {
            sentencia = sql;
            return respuesta;
        };
    };
    EXPECT_EQ(GetCodigoPaisISO("011", responder("ES")), "ES");
    // The whole statement is compared as text, so even the three spaces before WHERE are part of
    // the expectation.
    EXPECT_EQ(sentencia, "SELECT CodigoPaisISO FROM PAIS   WHERE Codigo = '011'");
    // An empty answer means no ISO code was found, and the code that was passed in comes back
    // unchanged.
    EXPECT_EQ(GetCodigoPaisISO("XX", responder("")), "XX");
    // A quote in the code stays inside the literal.
    EXPECT_EQ(GetCodigoPaisISO("O'1", responder("")), "O'1");
    // The quote is doubled in the SQL text only; the value returned above still has a single one.
    EXPECT_EQ(sentencia, "SELECT CodigoPaisISO FROM PAIS   WHERE Codigo = 'O''1'");
    // A failed query is no country code.
    EXPECT_EQ(GetCodigoPaisISO(
                  "011", responder("Error. No es posible ejecutar la sentencia SQL. Motivo: x")),
              "011");
}
