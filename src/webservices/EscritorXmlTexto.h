#pragma once
// A document some carriers take inside a text argument, written as one line: every value
// escaped as XML text or attribute, the fixed texts as given. What a value holds can never
// reshape the document.
#include <QString>

#include <initializer_list>
#include <utility>

class TEscritorXmlTexto
{
public:
    using TAtributos = std::initializer_list<std::pair<const char*, QString>>;

    // A fixed text, written as it stands.
    TEscritorXmlTexto& Fijo(const QString& Texto);
    TEscritorXmlTexto& Abrir(const char* Nombre, TAtributos Atributos = {});
    TEscritorXmlTexto& Cerrar(const char* Nombre);
    // <Nombre>Valor</Nombre>.
    TEscritorXmlTexto& Elemento(const char* Nombre, const QString& Valor);
    // <Nombre a="v" .../> (Vacio: " />" with the blank before the slash).
    TEscritorXmlTexto& Vacio(const char* Nombre, TAtributos Atributos);
    const QString& Texto() const { return m_texto; }

    static QString EscaparTexto(const QString& Valor);
    static QString EscaparAtributo(const QString& Valor);
    // The text inside "<![CDATA[" ... "]]>"; a "]]>" inside is split across two sections.
    static QString EnCDATA(const QString& Texto);

private:
    void Etiqueta(const char* Nombre, TAtributos Atributos);
    QString m_texto;
};
