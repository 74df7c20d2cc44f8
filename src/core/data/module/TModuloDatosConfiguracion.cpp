// Per-user settings in USUARIO (own row or the profile user's row), currency look-ups of
// MONEDA, conversions by an exchange rate and amounts in words with their currency.
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>
#include <cmath>

namespace
{


// Settings every user keeps in the own row, never in the profile user's.
bool EsConfiguracionPropia(const QString& Nombre)
{
    // Built once on the first call. The comparison is exact and case-sensitive, so a name written
    // in another case is looked up in the profile user's row.
    static const QStringList propias = {
        QStringLiteral("IndicesBusqueda"), QStringLiteral("ContadorAccesos"),
        QStringLiteral("DatosBusqueda"), QStringLiteral("DatosBusquedaG")};
    return propias.contains(Nombre);
}

// The settings that are columns of USUARIO; any other name is a line of Configuracion.
bool EsColumnaUsuario(const QString& Nombre)
{
    // The list also guards the SQL: GrabarConfiguracionUsuario puts a name into its UPDATE as a
    // column only when it matches one of these entries exactly.
    static const QStringList columnas = {QStringLiteral("ProgramasNoAccesibles"),
                                         QStringLiteral("ProgramasSoloLectura"),
                                         QStringLiteral("ProgramasActivos"),
                                         QStringLiteral("Favoritos"), QStringLiteral("Empresas")};
    return columnas.contains(Nombre);
}

// Memo texts may hold "·" where a line ends. The text is taken by value, so the caller's string
// keeps its marks while the copy gets real line breaks that can be split or searched by key.
QString ConSaltos(QString Texto)
{
    return Texto.replace(QStringLiteral("·"), kCRLF);
}

// An amount written with a numeric template ("#,##0.00": "0" a digit always written, "#" a
// digit written when needed, "," thousands grouping), in the program's fixed Spanish form.
QString FormatearConPlantilla(double Valor, const QString& Plantilla)
{
    // Without a template there is no grouping or padding; only the decimal point becomes a comma.
    if (Plantilla.isEmpty())
        return QString::number(Valor, 'f', -1).replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype punto = Plantilla.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? Plantilla : Plantilla.left(punto);
    const QString decimal = punto < 0 ? QString() : Plantilla.mid(punto + 1);
    // Each "0" after the point is a decimal that stays and each "#" one that may go: ".0##" gives
    // a minimum of 1 and a maximum of 3.
    const int minDec = int(decimal.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decimal.count(QLatin1Char('#')));
    // The sign is left out here and put back at the end, so that padding and grouping below count
    // digits only. With "#,##0.00", 1234.5 becomes "1234.50", then "1.234", and finally
    // "1.234,50".
    QString texto = QString::number(std::abs(Redondear(maxDec, Valor)), 'f', maxDec);
    QString parteEntera = texto.section(QLatin1Char('.'), 0, 0);
    QString parteDecimal = texto.section(QLatin1Char('.'), 1);
    // Trailing zeros go only down to the minimum: with ".0##", "500" is cut to "5".
    while (parteDecimal.size() > minDec && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);
    const int minEnteros = int(entera.count(QLatin1Char('0')));
    // With no "0" in the whole part a zero there is not written, so 0 with "#,###.##" gives an
    // empty text.
    if (parteEntera == QLatin1String("0") && minEnteros == 0)
        parteEntera.clear();
    while (parteEntera.size() < minEnteros)
        parteEntera.prepend(QLatin1Char('0'));
    if (entera.contains(QLatin1Char(','))) {
        // Walks from the right in steps of three. An insertion at i leaves the positions before it
        // unchanged, so the next index is still right; stopping at i > 0 avoids a leading dot.
        for (qsizetype i = parteEntera.size() - 3; i > 0; i -= 3)
            parteEntera.insert(i, QLatin1Char('.'));
    }
    QString resultado = parteEntera;
    if (!parteDecimal.isEmpty())
        resultado += QLatin1Char(',') + parteDecimal;
    if (Valor < 0 && !resultado.isEmpty())
        resultado.prepend(QLatin1Char('-'));
    return resultado;
}

} // namespace

// Follows a single step: the profile user's own profile is not looked up in turn. Without a
// connection, a row or a profile code the user's own code comes back, so callers can use the
// result directly as a key.
QString TModuloDatos::GetCodigoUsuarioPerfil(const QString& CodUsuario)
{
    TSqlConnection* general = ConexionGeneralA();
    if (general == nullptr)
        return CodUsuario;
    const TSqlResult r = general->Execute(
        QStringLiteral("SELECT CodigoUsuarioPerfil FROM USUARIO WHERE Codigo = ?"), {CodUsuario});
    const QString perfil =
        r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
    return perfil.isEmpty() ? CodUsuario : perfil;
}

// Loads the whole row so that one query serves both the column settings and the memo. On false the
// map is empty, because it is cleared before anything can fail.
bool TModuloDatos::LeerFilaUsuario(const QString& Codigo, std::map<QString, QVariant>& Fila)
{
    Fila.clear();
    TSqlConnection* general = ConexionGeneralA();
    if (general == nullptr)
        return false;
    const TSqlResult r =
        general->Execute(QStringLiteral("SELECT * FROM USUARIO WHERE Codigo = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    // Keys are lower case, so look-ups do not depend on how the server spells a column; readers of
    // the map must lower the name too.
    for (int i = 0; i < r.columns.size(); ++i)
        Fila[r.columns[i].name.toLower()] = r.rows[0][i];
    return true;
}

// False means that the row could not be read. A setting that is missing from a row that exists
// gives true with an empty value, and LeerConfiguracionUsuario relies on that difference.
bool TModuloDatos::LeerValorUsuario(const QString& CodUsuario, const QString& NombreVariable,
                                    QString& Valor)
{
    const QString codigo =
        EsConfiguracionPropia(NombreVariable) ? CodUsuario : GetCodigoUsuarioPerfil(CodUsuario);
    std::map<QString, QVariant> fila;
    if (!LeerFilaUsuario(codigo, fila))
        return false;
    if (EsColumnaUsuario(NombreVariable)) {
        // operator[] adds an empty value for an absent column, so this yields an empty text
        // instead of failing.
        Valor = ConSaltos(fila[NombreVariable.toLower()].toString());
        return true;
    }
    Valor = ValorClave(NombreVariable, ConSaltos(fila[QStringLiteral("configuracion")].toString()));
    return true;
}

QString TModuloDatos::LeerConfiguracionUsuario(const QString& CodUsuario,
                                               const QString& NombreVariable,
                                               const QString& ValorPorDefecto)
{
    QString valor;
    if (!LeerValorUsuario(CodUsuario, NombreVariable, valor))
        return ValorPorDefecto;
    // An empty column is a valid answer and is returned as it is; the default replaces an empty
    // value only for the settings kept as lines of Configuracion. An empty "Favoritos" therefore
    // stays empty whatever default was passed.
    if (EsColumnaUsuario(NombreVariable))
        return valor;
    return valor.isEmpty() ? ValorPorDefecto : valor;
}

void TModuloDatos::GrabarConfiguracionUsuario(const QString& CodUsuario,
                                              const QString& NombreVariable, const QString& Valor)
{
    // Must pick the same row as LeerValorUsuario, or a saved value would not be read back. For a
    // shared setting that is the profile user's row, so the change reaches the other users of that
    // profile.
    const QString codigo =
        EsConfiguracionPropia(NombreVariable) ? CodUsuario : GetCodigoUsuarioPerfil(CodUsuario);
    std::map<QString, QVariant> fila;
    // The row is read first because a line setting is saved by rewriting the whole memo, and its
    // other lines have to be kept. Without a row nothing is written and no message is shown.
    if (!LeerFilaUsuario(codigo, fila))
        return;
    TSqlConnection* general = ConexionGeneralA();
    TSqlResult r;
    if (EsColumnaUsuario(NombreVariable)) {
        // The column name comes from the fixed list above, never from the caller as such.
        r = general->Execute(
            QStringLiteral("UPDATE USUARIO SET %1 = ? WHERE Codigo = ?").arg(NombreVariable),
            {Valor, codigo});
    } else {
        QStringList lineas =
            ConSaltos(fila[QStringLiteral("configuracion")].toString()).split(kCRLF);
        // A user's own mail password rests encrypted like the company's.
        const bool secreto =
            ClavesSecretasParametrosGenerales().contains(NombreVariable, Qt::CaseInsensitive);
        QString almacenado = Valor;
        // If the value cannot be protected the save is abandoned, so the plain text does not reach
        // the row.
        if (secreto && !ProtegerValorSecreto(Valor, almacenado))
            return;
        AsignarValorClave(NombreVariable, almacenado, lineas);
        QString memo = lineas.join(kCRLF);
        const QString doble = kCRLF + kCRLF;
        // One pass is not enough for longer runs: three breaks in a row become two, and the next
        // pass makes them one.
        while (memo.contains(doble))
            memo.replace(doble, kCRLF);
        r = general->Execute(
            QStringLiteral("UPDATE USUARIO SET Configuracion = ? WHERE Codigo = ?"),
            {memo, codigo});
    }
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡Imposible grabar la configuración del usuario!. Motivo: ") +
                     r.error);
}

// The column name is joined into the text because SQL cannot bind identifiers, so it must be a
// fixed name as in the methods below. A missing table, row or a failed query gives an invalid
// QVariant, which they turn into 0 or an empty text.
QVariant TModuloDatos::ColumnaMoneda(int CodigoMoneda, const QString& Columna)
{
    if (!AsegurarTabla(QStringLiteral("MONEDA")))
        return {};
    const TSqlResult r =
        ConexionTabla(QStringLiteral("MONEDA"))
            ->Execute(QStringLiteral("SELECT %1 FROM MONEDA WHERE Codigo = ?").arg(Columna),
                      {CodigoMoneda});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}

// An unknown currency gives 0, the same answer as a currency without decimals.
int TModuloDatos::DecimalesMoneda(int CodigoMoneda)
{
    return ColumnaMoneda(CodigoMoneda, QStringLiteral("Decimales")).toInt();
}

// An unknown currency gives 0, which ValorAlCambio takes as a rate of one.
double TModuloDatos::CambioMoneda(int CodigoMoneda)
{
    return ColumnaMoneda(CodigoMoneda, QStringLiteral("Cambio")).toDouble();
}

QString TModuloDatos::AbreviaturaMoneda(int CodigoMoneda)
{
    return ColumnaMoneda(CodigoMoneda, QStringLiteral("Abreviatura")).toString();
}

QString TModuloDatos::DescripcionMoneda(int CodigoMoneda)
{
    return ColumnaMoneda(CodigoMoneda, QStringLiteral("Descripcion")).toString();
}

// Counts the characters between the point and the first blank of the template's first section,
// with a minimum of two: "#,##0.000;-#,##0.000" gives 3, while "#,##0.0" and a missing line give
// 2.
int TModuloDatos::DecimalesPrecio()
{
    const QString clave = QStringLiteral("PlantillaNumerica2");
    QString linea;
    for (const QString& l : ConSaltos(ParamGeneralTexto(QStringLiteral("PlantillaNumericaExt")))
                                .split(QRegularExpression(QStringLiteral("\r?\n")))) {
        // The "=" is part of the test so that a longer key beginning with the same text does not
        // match.
        if (l.startsWith(clave + QLatin1Char('='))) {
            linea = l.mid(clave.size() + 1);
            break;
        }
    }
    linea = linea.section(QLatin1Char(';'), 0, 0);
    // A template without a decimal part has no decimals.
    const qsizetype punto = linea.indexOf(QLatin1Char('.'));
    linea = punto < 0 ? QString() : linea.mid(punto + 1);
    linea = linea.section(QLatin1Char(' '), 0, 0);
    return linea.size() >= 3 ? int(linea.size()) : 2;
}

// Takes 100 at a rate of 1.25 to 125, or to 80 when the inverted setting is "SI", then rounds it
// to the base currency's decimals unless Opciones says otherwise.
double TModuloDatos::ValorAlCambio(double Valor, double Cambio, const QString& Opciones)
{
    // A rate of zero means none was given. Taking it as one keeps the value and also avoids
    // dividing by zero in the inverted case.
    if (Cambio == 0)
        Cambio = 1;
    // At a rate of one the value is itself whichever way the rate reads (a document in the base
    // currency converts each line's amounts): the setting is not looked up.
    const bool invertido = Cambio != 1 &&
        ParamGeneralTexto(QStringLiteral("TipoCambioInvertido")) == QLatin1String("SI");
    const double valor = invertido ? Valor / Cambio : Valor * Cambio;
    if (Opciones.contains(QLatin1String("SinRedondeo")))
        return valor;
    int decimales = DecimalesMonedaBase;
    if (Opciones.contains(QLatin1String("DecimalesMoneda="))) {
        bool ok = false;
        const int n = ValorOpcion(Opciones, QStringLiteral("DecimalesMoneda")).trimmed().toInt(&ok);
        // Text that is not a number, or a negative one, leaves the base currency's decimals in
        // force; an explicit 0 is accepted.
        if (ok && n >= 0)
            decimales = n;
    }
    return Redondear(decimales, valor);
}

// Reads an amount written in the Spanish form and writes it again with the template at index 3,
// keeping a D or H mark.
QString TModuloDatos::ConversionAMonedaAlternativa(const QString& Valor, const QString& /*Modo*/)
{
    const bool debe = Valor.contains(QLatin1Char('D'));
    const bool haber = Valor.contains(QLatin1Char('H'));
    QString texto = Valor;
    texto.remove(QLatin1Char('D')).remove(QLatin1Char('H'));
    // The order matters: grouping dots are removed first and the comma becomes the point
    // afterwards, so "1.234,56" gives "1234.56". The other way round the new decimal point would
    // be lost too.
    texto = texto.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double numero = texto.toDouble(&ok);
    if (!ok)
        numero = 0;
    QString resultado = FormatearConPlantilla(numero, PlantillasNumericas[3]);
    if (debe)
        resultado += QLatin1Char('D');
    if (haber)
        resultado += QLatin1Char('H');
    return resultado;
}

QString TModuloDatos::ImporteEnLetrasConMoneda(double Importe, int /*CodigoMoneda*/)
{
    // The words are those of the amount in cents, so the tests below use it too.
    const double importe = Redondear(2, Importe);
    QString texto = ImporteEnLetras(QString(), importe).toUpper();
    const double entero = std::trunc(importe);
    // Taken as a positive number, so the tests for cents also work with negative amounts.
    const double fraccion = std::abs(importe - entero);
    const qsizetype con = texto.indexOf(QLatin1String(" CON "));
    // Both conditions are needed: the currency name goes in the middle only if there are cents and
    // the words contain the separator. The 5 is the length of " CON ", which is written back after
    // "EUROS".
    if (!EsCero(fraccion) && con >= 0)
        texto = texto.left(con) + QStringLiteral(" EUROS CON ") + texto.mid(con + 5) +
                QStringLiteral("CENTS");
    else
        texto += QStringLiteral("EUROS");
    if (entero == 1)
        texto.replace(QLatin1String("EUROS"), QLatin1String("EURO"));
    // One cent is singular. The limit lies halfway between 0.01 and 0.02 because the subtraction
    // above may leave a value slightly off 0.01. With no cents the text has no "CENTS" to replace.
    if (fraccion < 0.015)
        texto.replace(QLatin1String("CENTS"), QLatin1String("CENT"));
    return texto;
}
