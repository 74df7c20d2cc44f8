#pragma once
// A call of every operation of an interface against the loopback fake, from a table. A case
// names the operation, the request's fields as they must travel ("name=text", in order), the
// text of the answer's result element and what the call must return from it; the client's
// hook, when given, must show the same fields with the secret ones hidden. The arguments are
// not spelled: each parameter gets a value chosen from its position k (from 0) and its type:
//   text "v<k>", number k, untyped value the text "v<k>", XML fragment <d>v<k></d> (its text
//   "v<k>"), array of texts one item "v<k>", enumeration its first value, array of records
//   one record (TValor<record>, given by the test).
// So a field's text shows both the parameter's place and its type.

#include "SoapPrueba.h"

#include <QStringList>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cada_operacion
{
template <class T, class = void> struct TValor;

template <> struct TValor<QString> {
    static QString De(int k) { return QStringLiteral("v%1").arg(k); }
};
template <class T> struct TValor<T, std::enable_if_t<std::is_integral_v<T>>> {
    static T De(int k) { return T(k); }
};
template <class T> struct TValor<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T De(int) { return T{}; }
};
template <> struct TValor<soap::TVariante> {
    static soap::TVariante De(int k) { return soap::TVariante::DeTexto(TValor<QString>::De(k)); }
};
template <> struct TValor<soap::TFragmentoXml> {
    static soap::TFragmentoXml De(int k) { return soap::TFragmentoXml::DeTexto("<d>v" + QByteArray::number(k) + "</d>"); }
};
template <class T> struct TValor<std::vector<T>> {
    static std::vector<T> De(int k) { return {TValor<T>::De(k)}; }
};

// What a call returned, as the table writes it.
inline QString Texto(const QString& s) { return s; }
inline QString Texto(const soap::TVariante& v) { return v.Texto; }
inline QString Texto(const soap::TFragmentoXml& f) { return QString::fromUtf8(f.Xml()); }
inline QString Texto(const std::vector<QString>& v) { return QStringList(v.begin(), v.end()).join(QLatin1Char('|')); }
inline QString Texto(const std::vector<QByteArray>& v)
{
    QStringList r;
    for (const QByteArray& b : v)
        r << QString::fromLatin1(b);
    return r.join(QLatin1Char('|'));
}

template <class I> using TLlamada = std::function<QString(I&)>;

template <class I, class R, class... A, std::size_t... k>
R Llamar(I& ifc, R (I::*op)(A...), std::index_sequence<k...>)
{
    return (ifc.*op)(TValor<std::decay_t<A>>::De(int(k))...);
}

// The operation called with the values of its parameters; its result as Texto writes it, or
// as `texto` does (a record).
template <class I, class R, class... A> TLlamada<I> Llamada(R (I::*op)(A...))
{
    return [op](I& ifc) { return Texto(Llamar(ifc, op, std::index_sequence_for<A...>{})); };
}
template <class I, class R, class... A, class F> TLlamada<I> Llamada(R (I::*op)(A...), F texto)
{
    return [op, texto](I& ifc) { return texto(Llamar(ifc, op, std::index_sequence_for<A...>{})); };
}

template <class I> struct TCaso {
    const char* operacion;
    TLlamada<I> llamada;
    QString enviado;       // "name=text name=text ...": the operation element's children
    std::string respuesta; // the inside of the answer's result element
    QString leido;         // what the call returns from it
};

// What every operation of one interface shares.
struct TInterfazPrueba {
    const char* interfaz;   // its registered name
    QString espacio;        // of the operation's element
    QString espacioCampos;  // of its children (empty: none)
    std::function<std::string(const std::string& operacion)> accion; // the SOAPAction header
    // The answer envelope around the result's inside.
    std::function<std::string(const std::string& operacion, const std::string& resultado)> respuesta;
    // Where the client's AlEnviar hook keeps the last request, and which fields it must show
    // as "********" (none when not given); every other field it shows as sent.
    const QByteArray* visto = nullptr;
    std::function<bool(const std::string& operacion, const QString& campo)> secreto;
};

// The operation element's children, "local-name=text" in order; a child outside the fields'
// namespace shows "{its namespace}".
inline QString Campos(const QByteArray& cuerpo, const QString& espacioCampos)
{
    QStringList r;
    const int n = Cuenta(cuerpo, "/env:Envelope/env:Body/*/*").toInt();
    for (int i = 1; i <= n; ++i) {
        const std::string x = "/env:Envelope/env:Body/*/*[" + std::to_string(i) + "]";
        const QString ns = XPath(cuerpo, ("namespace-uri(" + x + ")").c_str()).value(0);
        r << (ns == espacioCampos ? QString() : QLatin1Char('{') + ns + QLatin1Char('}')) +
                 XPath(cuerpo, ("local-name(" + x + ")").c_str()).value(0) + QLatin1Char('=') +
                 XPath(cuerpo, ("string(" + x + ")").c_str()).value(0);
    }
    return r.join(QLatin1Char(' '));
}

// The fields with the secret ones' texts as the hooks show them.
inline QString Ocultos(const QString& campos, const std::string& operacion,
                       const std::function<bool(const std::string&, const QString&)>& secreto)
{
    QStringList r;
    for (const QString& campo : campos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nombre = campo.section(QLatin1Char('='), 0, 0);
        r << (secreto && secreto(operacion, nombre) ? nombre + QStringLiteral("=********") : campo);
    }
    return r.join(QLatin1Char(' '));
}

// Each case called once against the fake; together they are every operation of the interface.
template <class I>
void LlamarCadaOperacion(TServidorSoap& servidor, I& ifc, const TInterfazPrueba& d, const std::vector<TCaso<I>>& casos)
{
    QStringList llamadas;
    for (const TCaso<I>& c : casos) {
        SCOPED_TRACE(c.operacion);
        servidor.Respuesta = d.respuesta(c.operacion, c.respuesta);
        EXPECT_EQ(c.llamada(ifc), c.leido);
        const TServidorSoap::TPeticion p = servidor.Ultima();
        const QByteArray cuerpo = QByteArray::fromStdString(p.Cuerpo);
        EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/*"), QStringLiteral("1"));
        EXPECT_EQ(XPath(cuerpo, "local-name(/env:Envelope/env:Body/*)").value(0), QLatin1String(c.operacion));
        EXPECT_EQ(XPath(cuerpo, "namespace-uri(/env:Envelope/env:Body/*)").value(0), d.espacio);
        EXPECT_EQ(Campos(cuerpo, d.espacioCampos), c.enviado);
        EXPECT_EQ(p.Cabecera("SOAPAction"), d.accion(c.operacion));
        if (d.visto)
            EXPECT_EQ(Campos(*d.visto, d.espacioCampos), Ocultos(c.enviado, c.operacion, d.secreto)) << "AlEnviar";
        llamadas << QLatin1String(c.operacion);
    }
    QStringList operaciones = soap::TRegistroSoap::Instancia().Interfaz(QLatin1String(d.interfaz)).Operaciones;
    operaciones.sort();
    llamadas.sort();
    EXPECT_EQ(llamadas, operaciones) << d.interfaz;
}

// The SOAPAction of a service without one, and of one whose action is namespace + operation.
inline std::function<std::string(const std::string&)> SinAccion()
{
    return [](const std::string&) { return std::string("\"\""); };
}
inline std::function<std::string(const std::string&)> AccionEspacio(const QString& espacio)
{
    return [e = espacio.toStdString()](const std::string& op) { return "\"" + e + op + "\""; };
}
} // namespace cada_operacion
