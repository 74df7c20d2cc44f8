#pragma once
// The program's one amount type: an exact decimal with six decimals (enough for unit prices),
// so that sums and differences add up to the cent. Products, quotients and percentages are
// worked out on 128-bit integers and rounded back to six decimals; rounding to a currency's
// decimals takes halves away from zero (1,005 -> 1,01; -2,5 -> -3).
//
// Texts follow the program's fixed Spanish convention ("1.234,56": decimal comma, dots only as
// thousands groups), whatever the machine's locale. Values that a column keeps as a binary
// float are taken through their shortest round-trip text, so the 1,005 a user typed and the
// database stored as 1.00499999... reads back as 1,005.

#include <QList>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class TImporte
{
public:
    static constexpr int kDecimales = 6;
    static constexpr std::int64_t kEscala = 1000000;

    constexpr TImporte() = default;
    // A whole number of units (3 is 3,000000).
    constexpr TImporte(int unidades)
        : m_valor(std::int64_t(unidades) * kEscala)
    {
    }
    // A float converts only through DeDouble, never silently to whole units.
    TImporte(double) = delete;
    // The amount whose millionths are `millonesimas` (TImporte::DeMillonesimas(1) is 0,000001).
    static TImporte DeMillonesimas(std::int64_t millonesimas);
    // A text in the Spanish convention ("-1.234,5", "0,10", "12"), rounded to six decimals;
    // false when the text is not an amount.
    static bool Leer(const QString& texto, TImporte& importe);
    // The same, raising std::invalid_argument with "'<texto>' no es un importe válido".
    static TImporte DeTexto(const QString& texto);
    // A number written by SQL or a file: "." as decimal point, optional exponent ("1e-05").
    static bool LeerTextoSQL(const QString& texto, TImporte& importe);
    // A binary float through its shortest round-trip text, rounded to six decimals.
    static TImporte DeDouble(double valor);
    // A database value: integers, floats (shortest round-trip text), decimal texts; null is 0.
    static TImporte DeVariant(const QVariant& valor);

    std::int64_t Millonesimas() const { return m_valor; }
    double ADouble() const;
    // The value to bind or store in a column (a float: columns of the program keep floats).
    QVariant AVariant() const { return ADouble(); }

    // Rounded to `decimales` (0..6), halves away from zero.
    TImporte Redondeado(int decimales) const;
    // `partes` amounts rounded to `decimales` that add up to this one rounded the same way;
    // the remainder goes to the last (100 in three: 33,33 33,33 33,34).
    QList<TImporte> Repartir(int partes, int decimales) const;
    // The shares of this amount that fall to `pesos`, parts of a whole `base`, each rounded to
    // `decimales` so that together they make the share of their sum rounded once, never a cent
    // off: each is the rounded share of the weights so far less that of the ones before it
    // (1,00 over three equal thirds: 0,33 0,34 0,33). A zero base gives zeros.
    QList<TImporte> RepartirProporcional(const QList<TImporte>& pesos, const TImporte& base,
                                         int decimales) const;
    // `porcentaje` per cent of this amount, to six decimals.
    TImporte Porcentaje(const TImporte& porcentaje) const;

    // "-1234,50" with `decimales` decimals (after rounding), or with as many as the value needs
    // when `decimales` is negative; dots between thousands when `miles`.
    QString Texto(int decimales = -1, bool miles = false) const;

    bool EsCero() const { return m_valor == 0; }
    TImporte Abs() const { return DeMillonesimas(m_valor < 0 ? -m_valor : m_valor); }

    TImporte operator-() const { return DeMillonesimas(-m_valor); }
    TImporte& operator+=(const TImporte& o);
    TImporte& operator-=(const TImporte& o);
    // Products and quotients are rounded to six decimals, halves away from zero. Dividing by
    // zero raises std::domain_error; a result out of range raises std::overflow_error.
    TImporte& operator*=(const TImporte& o);
    TImporte& operator/=(const TImporte& o);
    friend TImporte operator+(TImporte a, const TImporte& b) { return a += b; }
    friend TImporte operator-(TImporte a, const TImporte& b) { return a -= b; }
    friend TImporte operator*(TImporte a, const TImporte& b) { return a *= b; }
    friend TImporte operator/(TImporte a, const TImporte& b) { return a /= b; }
    friend bool operator==(const TImporte&, const TImporte&) = default;
    friend auto operator<=>(const TImporte&, const TImporte&) = default;

private:
    std::int64_t m_valor = 0;
};
