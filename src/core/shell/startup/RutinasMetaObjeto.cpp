#include "core/shell/startup/RutinasMetaObjeto.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace
{
int IndiceMetodo(const QObject* objeto, const QString& firma)
{
    const QByteArray normalizada = QMetaObject::normalizedSignature(firma.toLatin1().constData());
    return objeto->metaObject()->indexOfMethod(normalizada.constData());
}

QMetaProperty Propiedad(const QObject* componente, const QString& nombre)
{
    if (!componente)
        return {};
    const QMetaObject* meta = componente->metaObject();
    const int indice = meta->indexOfProperty(nombre.toLatin1().constData());
    return indice < 0 ? QMetaProperty() : meta->property(indice);
}
} // namespace

bool EjecutarMetodo(QObject* objeto, const QString& nombre, QObject* parametro)
{
    if (!objeto || nombre.isEmpty())
        return false;
    const int indice = IndiceMetodo(objeto, nombre + QStringLiteral("(QObject*)"));
    if (indice < 0)
        return false;
    const QMetaMethod metodo = objeto->metaObject()->method(indice);
    return metodo.invoke(objeto, Qt::DirectConnection, Q_ARG(QObject*, parametro));
}

void EjecutarMetodoSinParametros(QObject* objeto, const QString& nombre)
{
    if (!objeto || nombre.isEmpty())
        return;
    const int indice = IndiceMetodo(objeto, nombre + QStringLiteral("()"));
    if (indice >= 0)
        objeto->metaObject()->method(indice).invoke(objeto, Qt::DirectConnection);
}

bool ExisteMetodo(const QObject* componente, const QString& nombre)
{
    if (!componente)
        return false;
    const QMetaObject* meta = componente->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod metodo = meta->method(i);
        if (metodo.methodType() != QMetaMethod::Signal &&
            QString::fromLatin1(metodo.name()) == nombre)
            return true;
    }
    return false;
}

bool ExistePropiedad(const QObject* componente, const QString& nombre)
{
    return Propiedad(componente, nombre).isValid();
}

QVariant LeerPropiedad(const QObject* componente, const QString& nombre)
{
    const QMetaProperty propiedad = Propiedad(componente, nombre);
    if (!propiedad.isValid() || !propiedad.isReadable())
        return {};
    const QVariant valor = propiedad.read(componente);
    if (!propiedad.isEnumType())
        return valor;
    const QMetaEnum enumeracion = propiedad.enumerator();
    const int numero = valor.toInt();
    return QString::fromLatin1(enumeracion.isFlag() ? enumeracion.valueToKeys(numero)
                                                    : QByteArray(enumeracion.valueToKey(numero)));
}

void AsignarPropiedad(QObject* componente, const QString& nombre, const QVariant& valor)
{
    const QMetaProperty propiedad = Propiedad(componente, nombre);
    if (propiedad.isValid() && propiedad.isWritable())
        propiedad.write(componente, valor);
}
