#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/FechaEnLetras.h"
#include "core/data/routines/RutinasInternas.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace rutinas
{

bool LeerNumero(const QString& texto, double& valor)
{
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    const QString limpio = texto.trimmed();
    if (!forma.match(limpio).hasMatch())
        return false;
    bool ok = false;
    const double leido = QString(limpio).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(leido))
        return false;
    valor = leido;
    return true;
}

bool LeerEntero(const QString& texto, int& valor)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d+$"));
    const QString limpio = texto.trimmed();
    if (!forma.match(limpio).hasMatch())
        return false;
    bool ok = false;
    const int leido = limpio.toInt(&ok);
    if (ok)
        valor = leido;
    return ok;
}

QString NumeroATexto(double valor)
{
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString LiteralSQL(const QString& texto)
{
    return EntreComillas(texto);
}

} // namespace rutinas

namespace
{

// Words of one group of three digits. `femenino` gives the forms of the thousands and units
// groups ("DOSCIENTAS", "VEINTIUNA", "UNA"); `millares` leaves out the lone "1" (1,000 is "MIL").
QString PalabrasGrupo(const QString& grupo, bool femenino, bool millares)
{
    static const char* const kCentenas[] = {
        "",         "CIENTO",    "DOSCIENT",  "TRESCIENT", "CUATROCIENT",
        "QUINIENT", "SEISCIENT", "SETECIENT", "OCHOCIENT", "NOVECIENT"};
    static const char* const kDiez[] = {"DIEZ",      "ONCE",      "DOCE",      "TRECE",
                                        "CATORCE",   "QUINCE",    "DIECISEIS", "DIECISIETE",
                                        "DIECIOCHO", "DIECINUEVE"};
    static const char* const kVeinte[] = {
        "VEINTE",      "VEINTIUN",   "VEINTIDOS",   "VEINTITRES", "VEINTICUATRO",
        "VEINTICINCO", "VEINTISEIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
    static const char* const kDecenas[] = {"",          "",        "",        "TREINTA", "CUARENTA",
                                           "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char* const kUnidades[] = {"",      "UN",   "DOS",   "TRES", "CUATRO",
                                            "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
    const int c = grupo.at(0).digitValue();
    const int d = grupo.at(1).digitValue();
    const int u = grupo.at(2).digitValue();
    QString texto;
    if (c == 1)
        texto +=
            grupo == QLatin1String("100") ? QStringLiteral("CIEN ") : QStringLiteral("CIENTO ");
    else if (c > 1)
        texto += QLatin1String(kCentenas[c]) + (femenino ? "AS " : "OS ");
    if (d == 1)
        texto += QLatin1String(kDiez[u]) + QLatin1Char(' ');
    else if (d == 2)
        texto += QLatin1String(kVeinte[u]) + (u == 1 && femenino ? "A " : " ");
    else if (d > 2)
        texto += QLatin1String(kDecenas[d]) + (u > 0 ? " Y " : " ");
    const bool unoSoloDeMil = millares && grupo == QLatin1String("001");
    if (d != 1 && d != 2 && u > 0 && !unoSoloDeMil)
        texto += QLatin1String(kUnidades[u]) + (u == 1 && femenino ? "A " : " ");
    return texto;
}

// A number below 1,000,000,000 in words: millions (masculine), thousands and units.
QString NumeroEnLetras(qint64 numero)
{
    const QString cifras = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
    const QString millones = cifras.left(3);
    const QString miles = cifras.mid(3, 3);
    const QString unidades = cifras.mid(6, 3);
    QString texto;
    if (millones != QLatin1String("000")) {
        texto += PalabrasGrupo(millones, false, false);
        texto += millones == QLatin1String("001") ? QStringLiteral("MILLON ")
                                                  : QStringLiteral("MILLONES ");
    }
    if (miles != QLatin1String("000"))
        texto += PalabrasGrupo(miles, true, true) + QStringLiteral("MIL ");
    if (unidades != QLatin1String("000"))
        texto += PalabrasGrupo(unidades, true, false);
    return texto;
}

} // namespace

double TextoANumero(const QString& Texto, const QString& Opciones)
{
    QString texto = Texto;
    if (Opciones.contains(QStringLiteral("PuntoDecimal"))) {
        texto.remove(QLatin1Char(','));
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    } else {
        texto.remove(QLatin1Char('.'));
    }
    double valor = 0;
    return rutinas::LeerNumero(texto, valor) ? valor : 0.0;
}

QString ValorATexto(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return {};
    switch (Valor.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList lista = Valor.toList();
        return lista.isEmpty() ? QString() : ValorATexto(lista.first());
    }
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
        return {};
    case QMetaType::Int:
        return QString::number(Valor.toInt());
    case QMetaType::Double:
    case QMetaType::Float:
        return rutinas::NumeroATexto(Valor.toDouble());
    case QMetaType::Bool:
        return Valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return rutinas::FechaHoraATexto(QDateTime(Valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return rutinas::FechaHoraATexto(Valor.toDateTime());
    case QMetaType::QTime:
        return rutinas::FechaHoraATexto(QDateTime(FechaVacia().date(), Valor.toTime()));
    default:
        return Valor.canConvert<QString>() ? Valor.toString() : QString();
    }
}

QString BooleanoASINO(bool Valor)
{
    return Valor ? QStringLiteral("SI") : QStringLiteral("NO");
}

bool EsSI(const QString& Valor)
{
    return Valor == QLatin1String("SI");
}

QString TextoValor(const QVariant& Valor)
{
    return Valor.isNull() ? QString() : Valor.toString();
}

QString TextoValorRecortado(const QVariant& Valor)
{
    return TextoValor(Valor).trimmed();
}

double NumeroValor(const QVariant& Valor)
{
    return Valor.isNull() ? 0.0 : Valor.toDouble();
}

double NumeroValidoODefecto(double Valor, double Defecto)
{
    return std::isfinite(Valor) ? Valor : Defecto;
}

// Half away from zero. The small excess over 0.5 absorbs binary representation errors
// (2.675 * 100 is 267.49999...).
double RedondearEntero(double x)
{
    const double a = std::fabs(x);
    double r;
    if (a < 9.0e18) {
        r = std::trunc(a + 0.5000001);
    } else {
        const double fraccion = a - std::trunc(a);
        r = std::trunc(a) + (fraccion > 0.5 ? 1.0 : 0.0);
    }
    return x < 0 ? -r : r;
}

double Redondear(int Decimales, double x)
{
    const double potencia = std::pow(10.0, Decimales);
    const double r = RedondearEntero(x * potencia) / potencia;
    return std::isfinite(r) ? r : x;
}

// Amount in Spanish words, each word followed by a blank. A masculine text (any Genero without
// "FEMENINO") comes in small letters, a feminine one in capitals.
QString ImporteEnLetras(const QString& Genero, double Importe)
{
    // The words are written for cents: an amount with more decimals is rounded to them first,
    // so 1.999 is "dos", not "uno con" and nothing.
    const double importe = Redondear(2, Importe);
    QString texto;
    if (importe < 0)
        texto = QStringLiteral("MENOS ");
    const double absoluto = std::fabs(importe);
    const qint64 entero = static_cast<qint64>(std::trunc(absoluto));
    const QString parteEntera = NumeroEnLetras(entero);
    texto += parteEntera.isEmpty() ? QStringLiteral("CERO ") : parteEntera;
    const qint64 centimos = static_cast<qint64>(RedondearEntero((absoluto - entero) * 100));
    if (centimos > 0)
        texto += QStringLiteral("CON ") + NumeroEnLetras(centimos);
    if (Genero.contains(QStringLiteral("FEMENINO"), Qt::CaseInsensitive))
        return texto;
    texto = texto.toLower();
    texto.replace(QStringLiteral("cientas"), QStringLiteral("cientos"));
    texto.replace(QStringLiteral("quinientas"), QStringLiteral("quinientos"));
    texto.replace(QStringLiteral("una"), QStringLiteral("uno"));
    return texto;
}

QString FechaEnLetras(const QDate& Fecha)
{
    return QString::number(Fecha.day()) + QStringLiteral(" de ") + NombreMes(Fecha.month()) + QStringLiteral(" de ") +
           QString::number(Fecha.year());
}

QString NombreMes(int Mes)
{
    static const char* const kMeses[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                         "Mayo",       "Junio",   "Julio",     "Agosto",
                                         "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return Mes >= 1 && Mes <= 12 ? QString::fromUtf8(kMeses[Mes - 1]) : QString();
}

QString NombreDiaSemana(int Dia)
{
    static const char* const kDias[] = {"Lunes",   "Martes", "Miércoles", "Jueves",
                                        "Viernes", "Sábado", "Domingo"};
    return Dia >= 1 && Dia <= 7 ? QString::fromUtf8(kDias[Dia - 1]) : QString();
}

QString NombreEstiloFuente(int Estilo)
{
    switch (Estilo) {
    case 1:
        return QStringLiteral("fsBold");
    case 2:
        return QStringLiteral("fsItalic");
    case 4:
        return QStringLiteral("fsUnderline");
    case 8:
        return QStringLiteral("fsStrikeout");
    default:
        return {};
    }
}

int TextoAEstiloFuente(const QString& Texto)
{
    struct TEstiloNombrado {
        int estilo;
        const char* nombre;
        const char* espanol;
    };
    static const TEstiloNombrado kEstilos[] = {{1, "fsBold", "Negrita"},
                                               {2, "fsItalic", "Italica"},
                                               {4, "fsUnderline", "Subrayado"},
                                               {8, "fsStrikeout", "Tachado"}};
    for (const auto& e : kEstilos) {
        if (Texto == QLatin1String(e.nombre) || Texto == QLatin1String(e.espanol))
            return e.estilo;
    }
    return 0;
}

namespace
{
struct TColorNombrado {
    int valor;
    const char* nombre;
    const char* nombreCl;
};
// The first name of a colour is the one written; the others are read too.
const TColorNombrado kColores[] = {
    {0x000000, "Negro", "clBlack"},         {0x000080, "Rojo Oscuro", "clMaroon"},
    {0x0000FF, "Rojo", "clRed"},            {0x008000, "Verde", "clGreen"},
    {0x00FF00, "Verde Claro", "clLime"},    {0x008080, "Oliva", "clOlive"},
    {0x00FFFF, "Amarillo", "clYellow"},     {0x800000, "Azul Marino", "clNavy"},
    {0xFF0000, "Azul", "clBlue"},           {0x800080, "Purpura", "clPurple"},
    {0xFF00FF, "Fucsia", "clFuchsia"},      {0x808000, "Esmeralda", "clTeal"},
    {0xFFFF00, "Aguamarina", "clAqua"},     {0x808080, "Gris Oscuro", "clDkGray"},
    {0x808080, "Gris", "clGray"},           {0xC0C0C0, "Gris Claro", "clLtGray"},
    {0xC0C0C0, "Plateado", "clSilver"},     {0xFFFFFF, "Blanco", "clWhite"},
    {0xF0CAA6, "Azul Celeste", "clSkyBlue"}, {0xC0DCC0, "Verde Claro 2", "clMoneyGreen"},
    {0xF0FBFF, "Crema", "clCream"},         {0xA4A0A0, "Gris Medio", nullptr},
};
} // namespace

QString NombreColor(int Color)
{
    for (const auto& color : kColores) {
        if (color.valor == Color)
            return QLatin1String(color.nombre);
    }
    return QString::number(Color);
}

int TextoAColor(const QString& Texto)
{
    for (const auto& color : kColores) {
        if (Texto == QLatin1String(color.nombre) ||
            (color.nombreCl && Texto == QLatin1String(color.nombreCl)))
            return color.valor;
    }
    return 0;
}

QString ColorAHex(int Color)
{
    const int rojo = Color & 0xFF;
    const int verde = (Color >> 8) & 0xFF;
    const int azul = (Color >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(rojo, 2, 16, QLatin1Char('0'))
        .arg(verde, 2, 16, QLatin1Char('0'))
        .arg(azul, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Texts and floats are rounded to the nearest integer (halves to even, as the variant
// conversion did); a value outside the integer range gives 0.
int VarianteAEntero(const QVariant& Valor)
{
    if (Valor.typeId() == QMetaType::Int)
        return Valor.toInt();
    const double valor = VarianteAFlotante(Valor);
    if (valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max())
        return static_cast<int>(std::nearbyint(valor));
    return 0;
}

double VarianteAFlotante(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return 0;
    switch (Valor.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QString: {
        double numero = 0;
        return rutinas::LeerNumero(ValorATexto(Valor), numero) ? numero : 0.0;
    }
    default: {
        bool ok = false;
        const double numero = Valor.toDouble(&ok);
        return ok && std::isfinite(numero) ? numero : 0.0;
    }
    }
}

bool EsCero(double x)
{
    return std::fabs(x) <= 0.00001;
}

// Spanish bank account (CCC): entity and office give the first control digit, the account
// number the second.
bool CCCValido(const QString& Cuenta)
{
    if (Cuenta.isEmpty())
        return true;
    static const QRegularExpression veinteDigitos(QStringLiteral("^\\d{20}$"));
    if (!veinteDigitos.match(Cuenta).hasMatch())
        return false;
    auto control = [&Cuenta](int desde, const QList<int>& pesos) {
        int suma = 0;
        for (int i = 0; i < pesos.size(); ++i)
            suma += Cuenta.at(desde + i).digitValue() * pesos.at(i);
        const int digito = 11 - suma % 11;
        return QChar(QLatin1Char(digito == 11 ? '0' : digito == 10 ? '1' : char('0' + digito)));
    };
    return Cuenta.at(8) == control(0, {4, 8, 5, 10, 9, 7, 3, 6}) &&
           Cuenta.at(9) == control(10, {1, 2, 4, 8, 5, 10, 9, 7, 3, 6});
}
