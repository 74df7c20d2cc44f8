#include "edi/exchange/DocumentoZoveNetXML.h"

#include "edi/messages/SegmentosEDI.h"

#include <QFile>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace
{
// No network, no entity substituted, libxml2's own limits on depth and sizes kept.
constexpr int kOpcionesLecturaZoveNet = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using TCondicionesXML = QVector<QPair<QString, QString>>;

QString NombreNodo(const xmlNode* n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(n->name));
}

// Whether an element's name is Nombre (UTF-8): compared as the parser keeps it, without making a
// text of every name passed (an import reads some fifteen paths a line).
bool SeLlama(const xmlNode* n, const QByteArray& Nombre)
{
    return xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(Nombre.constData()));
}

// The element children named Nombre, in document order.
void HijosLlamados(const xmlNode* Padre, const QByteArray& Nombre, QVector<xmlNode*>& Hijos)
{
    for (xmlNode* h = Padre->children; h; h = h->next)
        if (h->type == XML_ELEMENT_NODE && SeLlama(h, Nombre))
            Hijos << h;
}

// The elements reached by the names of the path, in document order; Desde is the first name.
QVector<xmlNode*> ElementosEnRuta(xmlNode* Desde, const QStringList& Nombres)
{
    QVector<xmlNode*> nivel;
    if (!Desde || Nombres.isEmpty() || !SeLlama(Desde, Nombres.first().toUtf8()))
        return nivel;
    nivel << Desde;
    for (qsizetype i = 1; i < Nombres.size() && !nivel.isEmpty(); ++i) {
        const QByteArray nombre = Nombres.at(i).toUtf8();
        QVector<xmlNode*> siguiente;
        for (const xmlNode* n : std::as_const(nivel))
            HijosLlamados(n, nombre, siguiente);
        nivel.swap(siguiente);
    }
    return nivel;
}

TCondicionesXML LeerCondiciones(const QString& MatchAtributo)
{
    TCondicionesXML c;
    for (const QString& parte : MatchAtributo.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        c << (igual < 0 ? qMakePair(parte, QString())
                        : qMakePair(parte.left(igual), parte.mid(igual + 1)));
    }
    return c;
}

QString ValorAtributo(const xmlNode* n, const QString& Nombre)
{
    xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(Nombre.toUtf8().constData()));
    if (!v)
        return {};
    const QString valor = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return valor;
}

bool TieneAtributo(const xmlNode* n, const QString& Nombre)
{
    return xmlHasProp(n, reinterpret_cast<const xmlChar*>(Nombre.toUtf8().constData())) != nullptr;
}

// Each condition is carried by the element or by one of its ancestors.
bool CumpleCondiciones(const xmlNode* n, const TCondicionesXML& Condiciones)
{
    for (const auto& c : Condiciones) {
        bool cumplida = false;
        for (const xmlNode* a = n; a && a->type == XML_ELEMENT_NODE && !cumplida; a = a->parent)
            cumplida = TieneAtributo(a, c.first) && ValorAtributo(a, c.first) == c.second;
        if (!cumplida)
            return false;
    }
    return true;
}

// The element's own text (its text and character-data children).
QString TextoPropio(const xmlNode* n)
{
    QString t;
    for (const xmlNode* h = n->children; h; h = h->next)
        if ((h->type == XML_TEXT_NODE || h->type == XML_CDATA_SECTION_NODE) && h->content)
            t += QString::fromUtf8(reinterpret_cast<const char*>(h->content));
    return t;
}

QString Respuesta(const xmlNode* n, const QString& Atributo)
{
    return Atributo == QLatin1String("Texto") ? TextoPropio(n) : ValorAtributo(n, Atributo);
}

const xmlNode* PrimeroQueCumple(const QVector<xmlNode*>& Elementos,
                                const TCondicionesXML& Condiciones)
{
    for (const xmlNode* n : Elementos)
        if (CumpleCondiciones(n, Condiciones))
            return n;
    return nullptr;
}
} // namespace

void TDocumentoZoveNetXML::TLiberar::operator()(_xmlDoc* d) const
{
    xmlFreeDoc(d);
}

TDocumentoZoveNetXML::TDocumentoZoveNetXML() = default;
TDocumentoZoveNetXML::~TDocumentoZoveNetXML() = default;

bool TDocumentoZoveNetXML::CargarTexto(const QByteArray& Bytes, QString& Error)
{
    m_posicion = {};
    m_doc.reset(xmlReadMemory(Bytes.constData(), int(Bytes.size()), nullptr, nullptr,
                              kOpcionesLecturaZoveNet));
    if (!m_doc || !xmlDocGetRootElement(m_doc.get())) {
        m_doc.reset();
        Error = QStringLiteral("El archivo XML no es un documento válido.");
        return false;
    }
    return true;
}

bool TDocumentoZoveNetXML::CargarArchivo(const QString& Fichero, QString& Error)
{
    m_doc.reset();
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("No se puede leer el archivo ") + Fichero;
        return false;
    }
    if (f.size() > TamanoMaximoArchivoEDI()) {
        Error = QStringLiteral("El archivo ") + Fichero + QStringLiteral(" es demasiado grande.");
        return false;
    }
    return CargarTexto(f.read(TamanoMaximoArchivoEDI() + 1), Error);
}

QString TDocumentoZoveNetXML::LeerValorXML(const QString& Etiqueta, const QString& Atributo,
                                           const QString& MatchCampo, const QString& MatchAtributo,
                                           int MatchRegistro) const
{
    if (!m_doc || Etiqueta.isEmpty())
        return {};
    const TCondicionesXML condiciones = LeerCondiciones(MatchAtributo);
    const QVector<xmlNode*> elementos =
        ElementosEnRuta(xmlDocGetRootElement(m_doc.get()), Etiqueta.split(QLatin1Char('.')));
    if (MatchCampo.isEmpty()) {
        const xmlNode* n = PrimeroQueCumple(elementos, condiciones);
        return n ? Respuesta(n, Atributo) : QString();
    }

    const QStringList relativa = MatchCampo.split(QLatin1Char('.'));
    int numero = 0;
    int primerPadre = 0;
    xmlNode* desde = nullptr;
    // A numbered child at or after the last one found starts from there.
    if (MatchRegistro > 0 && m_posicion.Hijo && m_posicion.Numero <= MatchRegistro &&
        m_posicion.Etiqueta == Etiqueta && m_posicion.Padre < elementos.size()) {
        primerPadre = m_posicion.Padre;
        desde = m_posicion.Hijo;
        numero = m_posicion.Numero - 1;
    }
    for (int p = primerPadre; p < elementos.size(); ++p) {
        const xmlNode* padre = elementos[p];
        for (xmlNode* hijo = desde ? desde : padre->children; hijo; hijo = hijo->next) {
            if (hijo->type != XML_ELEMENT_NODE)
                continue;
            ++numero;
            if (MatchRegistro != 0 && numero != MatchRegistro)
                continue;
            if (MatchRegistro != 0)
                m_posicion = {Etiqueta, p, hijo, numero};
            if (const xmlNode* n = PrimeroQueCumple(ElementosEnRuta(hijo, relativa), condiciones))
                return Respuesta(n, Atributo);
            if (MatchRegistro != 0)
                return {};
        }
        desde = nullptr;
    }
    return {};
}

QVector<QStringList> TDocumentoZoveNetXML::LeerRegistrosXML(const QString& Etiqueta,
                                                           const QString& RutaRegistro,
                                                           const QStringList& Campos,
                                                           int MatchRegistro) const
{
    QVector<QStringList> registros;
    if (!m_doc || Etiqueta.isEmpty() || RutaRegistro.isEmpty())
        return registros;
    const QVector<xmlNode*> elementos =
        ElementosEnRuta(xmlDocGetRootElement(m_doc.get()), Etiqueta.split(QLatin1Char('.')));
    const QStringList relativa = RutaRegistro.split(QLatin1Char('.'));
    QVector<xmlNode*> encontrados;
    if (MatchRegistro == 0) {
        for (xmlNode* n : elementos)
            encontrados += ElementosEnRuta(n, QStringList{NombreNodo(n)} + relativa);
    } else {
        int numero = 0;
        for (const xmlNode* padre : elementos)
            for (xmlNode* hijo = padre->children; hijo && numero < MatchRegistro; hijo = hijo->next)
                if (hijo->type == XML_ELEMENT_NODE && ++numero == MatchRegistro)
                    encontrados = ElementosEnRuta(hijo, relativa);
    }
    for (const xmlNode* r : encontrados) {
        QStringList valores;
        for (const QString& campo : Campos) {
            QVector<xmlNode*> hijos;
            HijosLlamados(r, campo.toUtf8(), hijos);
            valores << (hijos.isEmpty() ? QString() : TextoPropio(hijos.first()));
        }
        registros << valores;
    }
    return registros;
}
