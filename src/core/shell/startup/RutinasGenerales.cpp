#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/SaltoLinea.h"

#include "platform/base/SistemaOperativo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace
{

QStringList Lineas(const QString& texto)
{
    static const QRegularExpression salto(QStringLiteral("\r\n|\n|\r"));
    return texto.split(salto);
}

// Runs of three line breaks become two, and the text is trimmed.
QString NormalizarSaltos(QString texto)
{
    static const QString tres = kCRLF + kCRLF + kCRLF;
    while (texto.contains(tres))
        texto.replace(tres, kCRLF + kCRLF);
    return texto.trimmed();
}

int ParHexadecimal(const QString& texto, int posicion)
{
    const QString par = texto.mid(posicion, 2);
    bool ok = false;
    const int valor = par.toInt(&ok, 16);
    if (!ok || par.size() != 2 || par.startsWith(QLatin1Char('-')) ||
        par.startsWith(QLatin1Char('+')))
        throw std::invalid_argument(
            QStringLiteral("'$%1' is not a valid integer value").arg(par).toStdString());
    return valor;
}
} // namespace

QString ExtraerElementoDesdeFinal(int n, const QString& texto, const QString& separador)
{
    if (separador.isEmpty())
        return texto;
    const QStringList elementos = texto.split(separador);
    const qsizetype indice = elementos.size() - 1 - n;
    return elementos.value(std::max<qsizetype>(indice, 0));
}

QString EliminarDuplicados(const QString& texto, const QString& separador)
{
    if (separador.isEmpty())
        return texto;
    QString cuerpo = texto;
    const bool separadorFinal = cuerpo.endsWith(separador);
    if (separadorFinal)
        cuerpo.chop(separador.size());
    QStringList vistos;
    QStringList resultado;
    for (const QString& elemento : cuerpo.split(separador)) {
        if (vistos.contains(elemento.toLower()))
            continue;
        vistos << elemento.toLower();
        resultado << elemento;
    }
    return resultado.join(separador) + (separadorFinal ? separador : QString());
}

QString OrdenarLineas(const QString& texto)
{
    QStringList lineas = Lineas(texto);
    const bool saltoFinal = texto.endsWith(QLatin1Char('\n')) || texto.endsWith('\r');
    if (saltoFinal)
        lineas.removeLast();
    std::stable_sort(lineas.begin(), lineas.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lineas.join(kCRLF) + (saltoFinal ? kCRLF : QString());
}

QString CarpetaTemporalSistema()
{
    return QDir::tempPath().left(256);
}

TColorXOQ ColorDeNombre(const QString& nombre)
{
    struct TColorNombrado {
        const char* espanol;
        const char* constante;
        TColorXOQ valor;
    };
    static const TColorNombrado colores[] = {
        {"Aguamarina", "clAqua", 0xFFFF00},
        {"Negro", "clBlack", 0},
        {"Azul", "clBlue", 0xFF0000},
        {"Gris Oscuro", "clDkGray", 0x808080},
        {"Gris", "clGray", 0x808080},
        {"Fucsia", "clFuchsia", 0xFF00FF},
        {"Verde", "clGreen", 0x008000},
        {"Verde Claro", "clLime", 0x00FF00},
        {"Gris Claro", "clLtGray", 0xC0C0C0},
        {"Plateado", "clSilver", 0xC0C0C0},
        {"Rojo Oscuro", "clMaroon", 0x000080},
        {"Azul Marino", "clNavy", 0x800000},
        {"Oliva", "clOlive", 0x008080},
        {"Purpura", "clPurple", 0x800080},
        {"Rojo", "clRed", 0x0000FF},
        {"Esmeralda", "clTeal", 0x808000},
        {"Blanco", "clWhite", 0xFFFFFF},
        {"Amarillo", "clYellow", 0x00FFFF},
        {"Azul Celeste", "clSkyBlue", 0xF0CAA6},
        {"Verde Claro 2", "clMoneyGreen", 0xC0DCC0},
        {"Crema", "clCream", 0xF0FBFF},
        {"Gris Medio", "clMedGray", 0xA4A0A0},
    };
    for (const auto& color : colores) {
        if (nombre == QLatin1String(color.espanol) || nombre == QLatin1String(color.constante))
            return color.valor;
    }
    return 0;
}

namespace
{
// A whole number as the platform reads one: "$" and hexadecimal digits, or decimal digits
// with an optional sign; 0 when the text is none.
TColorXOQ NumeroDeColor(const QString& texto)
{
    const QString limpio = texto.trimmed();
    bool ok = false;
    if (limpio.startsWith(QLatin1Char('$'))) {
        const QString digitos = limpio.mid(1);
        const bool hexadecimal =
            !digitos.isEmpty() && digitos.size() <= 8 &&
            std::all_of(digitos.begin(), digitos.end(), [](QChar c) {
                return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c);
            });
        const TColorXOQ valor = hexadecimal ? digitos.toUInt(&ok, 16) : 0;
        return ok ? valor : 0;
    }
    const int valor = limpio.toInt(&ok);
    return ok ? TColorXOQ(valor) : 0;
}
} // namespace

TColorXOQ ColorDeTexto(const QString& texto, TLecturaColor lectura)
{
    if (lectura == TLecturaColor::Numero) {
        const TColorXOQ color = ColorDeNombre(texto);
        return color != 0 ? color : NumeroDeColor(texto);
    }
    if (!texto.startsWith(QLatin1Char('$')))
        return ColorDeNombre(texto);
    // $00BBGGRR: the pairs at characters 4-5, 6-7 and 8-9 are blue, green and red.
    const int azul = ParHexadecimal(texto, 3);
    const int verde = ParHexadecimal(texto, 5);
    const int rojo = ParHexadecimal(texto, 7);
    return TColorXOQ(azul) << 16 | TColorXOQ(verde) << 8 | TColorXOQ(rojo);
}

bool NombreIdentificadorValido(const QString& nombre, QString& limpio)
{
    limpio = nombre;
    if (limpio.isEmpty())
        return false;
    if (limpio.at(0).isDigit())
        limpio[0] = QLatin1Char('_');
    limpio.truncate(25);
    for (QChar& c : limpio) {
        const char16_t u = c.unicode();
        const bool valido =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!valido)
            c = QLatin1Char('_');
    }
    return limpio == nombre;
}

QString ValorDeLista(const QString& nombre, const QString& lista)
{
    const QString prefijo = nombre + QLatin1Char('=');
    for (const QString& linea : Lineas(lista)) {
        if (linea.startsWith(prefijo, Qt::CaseInsensitive))
            return linea.mid(prefijo.size());
    }
    return {};
}

QString AsignarSeccionINI(const QString& seccion, const QString& texto, const QString& contenido)
{
    QString nombre = seccion;
    nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (nombre.isEmpty())
        return NormalizarSaltos(texto);
    const QString cabecera = QLatin1Char('[') + nombre + QLatin1Char(']');
    QStringList conservadas;
    bool dentro = false;
    for (const QString& linea : Lineas(texto)) {
        const QString limpia = linea.trimmed();
        if (limpia.startsWith(QLatin1Char('[')))
            dentro = limpia.compare(cabecera, Qt::CaseInsensitive) == 0;
        if (!dentro)
            conservadas << linea;
    }
    return NormalizarSaltos(conservadas.join(kCRLF) + kCRLF + cabecera + kCRLF + contenido);
}

bool EsErrorTablaInexistente(const QString& mensaje)
{
    const QString m = mensaje.toUpper();
    return m.contains(QLatin1String("TABLE DOES NOT EXIST")) ||
           (m.contains(QStringLiteral("EL NOMBRE DE OBJETO")) &&
            m.contains(QStringLiteral("NO ES VÁLIDO"))) ||
           m.contains(QLatin1String("TABLE UNKNOWN"));
}

QString RutaArchivoDATABASETXT(const TConfiguracionInicio& cfg)
{
    // With no folder configured, the definition file installed beside the program.
    QString carpeta = cfg.PathBaseDatosGeneral;
    if (carpeta.isEmpty())
        carpeta = cfg.CarpetaPrograma + QStringLiteral("data/");
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("DATABASE.TXT");
}

QString RutaArchivoAyuda(const TConfiguracionInicio& cfg)
{
    const QString original = cfg.CarpetaPrograma + QStringLiteral("XOQWIN.CHM");
    if (cfg.CarpetaTemporal.isEmpty())
        return original;
    const QString copia = cfg.CarpetaTemporal + QStringLiteral("/XOQWIN.CHM");
    if (QFile::exists(copia))
        return copia;
    return QFile::copy(original, copia) ? copia : original;
}

QString ObtenerNombreEquipo()
{
    return TSistemaOperativo::Actual().NombreEquipo();
}

QString NombreUsuarioNormalizado(const QString& nombre)
{
    return nombre.isEmpty() ? QStringLiteral("Unknown") : nombre.left(254);
}

QString NombreUsuarioWindows()
{
    return NombreUsuarioNormalizado(TSistemaOperativo::Actual().NombreUsuario());
}
