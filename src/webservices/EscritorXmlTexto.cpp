/*
 * Builds XML by appending to one string, m_texto; the public writers return the object so that
 * calls chain, and values pass through the escapers while names and fixed texts go in as given.
 * Open tags are not tracked: the caller pairs each Abrir with a Cerrar of the same name, innermost
 * first.
 */
#include "webservices/EscritorXmlTexto.h"

TEscritorXmlTexto& TEscritorXmlTexto::Fijo(const QString& Texto)
{
    m_texto += Texto;
    return *this;
}

void TEscritorXmlTexto::Etiqueta(const char* Nombre, TAtributos Atributos)
{
    m_texto += QLatin1Char('<') + QLatin1String(Nombre);
    for (const auto& [nombre, valor] : Atributos)
        m_texto += QLatin1Char(' ') + QLatin1String(nombre) + QStringLiteral("=\"") + EscaparAtributo(valor) +
                   QLatin1Char('"');
}

TEscritorXmlTexto& TEscritorXmlTexto::Abrir(const char* Nombre, TAtributos Atributos)
{
    Etiqueta(Nombre, Atributos);
    m_texto += QLatin1Char('>');
    return *this;
}

TEscritorXmlTexto& TEscritorXmlTexto::Cerrar(const char* Nombre)
{
    m_texto += QStringLiteral("</") + QLatin1String(Nombre) + QLatin1Char('>');
    return *this;
}

TEscritorXmlTexto& TEscritorXmlTexto::Elemento(const char* Nombre, const QString& Valor)
{
    Abrir(Nombre);
    m_texto += EscaparTexto(Valor);
    return Cerrar(Nombre);
}

TEscritorXmlTexto& TEscritorXmlTexto::Vacio(const char* Nombre, TAtributos Atributos)
{
    Etiqueta(Nombre, Atributos);
    m_texto += QStringLiteral(" />");
    return *this;
}

QString TEscritorXmlTexto::EscaparTexto(const QString& Valor)
{
    // "&" goes first: replaced last, it would catch the ampersands of the entities just written,
    // and "<" would end as "&amp;lt;".
    QString t = Valor;
    // ">" too: a "]]>" in a value must not end a CDATA wrapper around the document.
    return t.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

QString TEscritorXmlTexto::EscaparAtributo(const QString& Valor)
{
    return EscaparTexto(Valor).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

QString TEscritorXmlTexto::EnCDATA(const QString& Texto)
{
    // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>": the first section holds "a]]", the second
    // ">b", and a parser joins them again.
    return QStringLiteral("<![CDATA[") + QString(Texto).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) +
           QStringLiteral("]]>");
}
