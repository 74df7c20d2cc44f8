#include "platform/report/FormatoInforme.h"

#include "platform/db/dataset/Field.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace
{

struct TMascara {
    QString Prefijo, Sufijo;
    int MinEnteros = 0;
    int MinDecimales = 0;
    int MaxDecimales = 0;
    bool Miles = false;
    bool ConNumero = false; // a section of literal text alone ("cero") shows no digits
};

TMascara Analizar(const QString& seccion)
{
    TMascara m;
    int inicio = -1, fin = -1;
    for (int i = 0; i < seccion.size(); ++i) {
        const QChar c = seccion.at(i);
        if (c == u'0' || c == u'#' || c == u',' || c == u'.') {
            if (inicio < 0)
                inicio = i;
            fin = i + 1;
        } else if (inicio >= 0) {
            break;
        }
    }
    if (inicio < 0) {
        m.Prefijo = seccion;
        return m;
    }
    m.ConNumero = true;
    m.Prefijo = seccion.left(inicio);
    m.Sufijo = seccion.mid(fin);
    const QString numero = seccion.mid(inicio, fin - inicio);
    const int punto = numero.indexOf(u'.');
    const QString entera = punto < 0 ? numero : numero.left(punto);
    const QString decimal = punto < 0 ? QString() : numero.mid(punto + 1);
    m.Miles = entera.contains(u',');
    m.MinEnteros = int(entera.count(u'0'));
    m.MinDecimales = int(decimal.count(u'0'));
    m.MaxDecimales = int(decimal.count(u'0') + decimal.count(u'#'));
    return m;
}

QString ConMiles(const QString& digitos)
{
    QString out;
    for (int i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            out += u'.';
        out += digitos.at(i);
    }
    return out;
}

QString Aplicar(double valor, const TMascara& m)
{
    if (!m.ConNumero)
        return m.Prefijo;
    // QString::number ignores the locale: "." then replaced by the Spanish comma.
    QString texto = QString::number(std::fabs(valor), 'f', m.MaxDecimales);
    QString entera = texto.section(u'.', 0, 0);
    QString decimal = texto.section(u'.', 1);
    while (decimal.size() > m.MinDecimales && decimal.endsWith(u'0'))
        decimal.chop(1);
    if (entera == QLatin1String("0") && m.MinEnteros == 0)
        entera.clear();
    while (entera.size() < m.MinEnteros)
        entera.prepend(u'0');
    if (m.Miles)
        entera = ConMiles(entera);
    QString numero = entera;
    if (!decimal.isEmpty())
        numero += u',' + decimal;
    if (numero.isEmpty())
        numero = QStringLiteral("0");
    return m.Prefijo + numero + m.Sufijo;
}

} // namespace

namespace FormatoInforme
{

QString FormatearNumero(double valor, const QString& mascara)
{
    if (mascara.isEmpty())
        return FieldText::FloatToStr(valor);
    const QStringList secciones = mascara.split(u';');
    const double redondeado =
        std::round(valor * std::pow(10.0, Analizar(secciones.at(0)).MaxDecimales));
    if (redondeado == 0 && secciones.size() >= 3)
        return Aplicar(0, Analizar(secciones.at(2)));
    if (valor < 0 && secciones.size() >= 2 && !secciones.at(1).isEmpty())
        return Aplicar(valor, Analizar(secciones.at(1)));
    const QString texto = Aplicar(valor, Analizar(secciones.at(0)));
    return valor < 0 && redondeado != 0 ? u'-' + texto : texto;
}

bool EsNumero(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString FormatearValor(const QVariant& valor, const QString& mascara)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    if (EsNumero(valor)) {
        if (mascara.isEmpty() && valor.typeId() != QMetaType::Double &&
            valor.typeId() != QMetaType::Float)
            return QString::number(valor.toLongLong());
        return FormatearNumero(valor.toDouble(), mascara);
    }
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDateTime fecha = valor.toDateTime();
        if (fecha == FieldText::EmptyDate())
            return QString();
        if (!mascara.isEmpty())
            return QLocale(QLocale::Spanish, QLocale::Spain).toString(fecha, mascara);
        return FieldText::DateTimeToStr(fecha, fecha.time() == QTime(0, 0) ? ftDate : ftDateTime);
    }
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return valor.toString();
}

} // namespace FormatoInforme
