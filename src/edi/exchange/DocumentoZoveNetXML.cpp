#include "edi/exchange/DocumentoZoveNetXML.h"

#include "edi/messages/SegmentosEDI.h"

#include <QAnyStringView>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

namespace
{
// No network, no entity substituted, libxml2's own limits on depth and sizes kept. Short texts
// are kept within their nodes (fewer allocations; the tree is only read, never changed).
constexpr int kOpcionesLecturaZoveNet =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// Conditions name=value, the names as the parser keeps them (UTF-8).
using TCondicionesXML = QVector<QPair<QByteArray, QString>>;

// The element children named Nombre (UTF-8), in document order.
void HijosLlamados(const xmlNode* Padre, const QByteArray& Nombre, QVector<xmlNode*>& Hijos)
{
    for (xmlNode* h = Padre->children; h; h = h->next)
        if (h->type == XML_ELEMENT_NODE && xmlStrEqual(h->name, reinterpret_cast<const xmlChar*>(Nombre.constData())))
            Hijos << h;
}

TCondicionesXML LeerCondiciones(const QString& MatchAtributo)
{
    TCondicionesXML c;
    // Views of the text: a path read of every line passes its conditions, and copies of each
    // part cost more than the search they serve.
    for (const QStringView parte : QStringView(MatchAtributo).split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(u'=');
        c << (igual < 0 ? qMakePair(parte.toUtf8(), QString())
                        : qMakePair(parte.left(igual).toUtf8(), parte.mid(igual + 1).toString()));
    }
    return c;
}

QString ValorAtributo(const xmlNode* n, const QByteArray& Nombre)
{
    xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(Nombre.constData()));
    if (!v)
        return {};
    const QString valor = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return valor;
}

// Whether the attribute's value (none counts as empty) is Valor: compared with the value as the
// parser keeps it, without a text made of it for every element a condition is tried on.
bool AtributoVale(const xmlNode* n, const QByteArray& Nombre, const QString& Valor)
{
    xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(Nombre.constData()));
    if (!v)
        return Valor.isEmpty();
    const bool igual = QAnyStringView::equal(QUtf8StringView(reinterpret_cast<const char*>(v)), Valor);
    xmlFree(v);
    return igual;
}

bool TieneAtributo(const xmlNode* n, const QByteArray& Nombre)
{
    return xmlHasProp(n, reinterpret_cast<const xmlChar*>(Nombre.constData())) != nullptr;
}

// Each condition is carried by the element or by one of its ancestors.
bool CumpleCondiciones(const xmlNode* n, const TCondicionesXML& Condiciones)
{
    for (const auto& c : Condiciones) {
        bool cumplida = false;
        for (const xmlNode* a = n; a && a->type == XML_ELEMENT_NODE && !cumplida; a = a->parent)
            cumplida = TieneAtributo(a, c.first) && AtributoVale(a, c.first, c.second);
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
    return Atributo == QLatin1String("Texto") ? TextoPropio(n) : ValorAtributo(n, Atributo.toUtf8());
}

// "Etiqueta.Campo", made in one allocation.
QString RutaCompleta(const QString& Etiqueta, const QString& Campo)
{
    QString ruta;
    ruta.reserve(Etiqueta.size() + 1 + Campo.size());
    ruta.append(Etiqueta).append(QLatin1Char('.')).append(Campo);
    return ruta;
}

// The first of the elements of Lista (numbers in document order) from Desde to Hasta that meets
// the conditions.
const xmlNode* PrimeroQueCumple(const QVector<xmlNode*>& Elementos, const QVector<int>& Lista, int Desde,
                                int Hasta, const TCondicionesXML& Condiciones)
{
    for (auto i = std::lower_bound(Lista.begin(), Lista.end(), Desde); i != Lista.end() && *i <= Hasta; ++i)
        if (CumpleCondiciones(Elementos[*i], Condiciones))
            return Elementos[*i];
    return nullptr;
}
} // namespace

// Every element numbered in document order with the last element within it, and for each path
// from the root (names joined by ".") the elements at it and their element children, in document
// order. An element whose name holds a "." is on no path (a path's names never hold one), nor is
// anything within it; it still counts among its parent's children.
struct TDocumentoZoveNetXML::TIndiceRutas {
    struct TRuta {
        QVector<int> Elementos;
        QVector<int> Hijos;
    };
    static constexpr int kSinRuta = -1;
    static constexpr int kSobreLaRaiz = -2;

    QVector<xmlNode*> Elementos;
    QVector<int> Fin; // the number of the last element within each
    QVector<TRuta> Rutas;
    QVector<QString> Textos;
    QHash<QString, int> PorTexto;
    // (path of the parent, name as the parser keeps it) -> path; the parser keeps each name once,
    // so the path's text is made once a path, not once an element.
    QHash<QPair<int, const void*>, int> Pasos;
    // The conditions of the reads as their texts give them, split once a text: an importer asks
    // the same few for every line (a document is read by one caller at a time).
    QHash<QString, TCondicionesXML> Condiciones;

    const TCondicionesXML& CondicionesDe(const QString& Texto)
    {
        auto i = Condiciones.constFind(Texto);
        if (i == Condiciones.constEnd())
            i = Condiciones.insert(Texto, LeerCondiciones(Texto));
        return *i;
    }

    explicit TIndiceRutas(xmlNode* Raiz) { Anadir(Raiz, kSobreLaRaiz); }

    int RutaDe(int Padre, const xmlNode* n)
    {
        if (Padre == kSinRuta)
            return kSinRuta;
        const QPair<int, const void*> paso(Padre, n->name);
        if (const auto i = Pasos.constFind(paso); i != Pasos.constEnd())
            return *i;
        const char* nombre = reinterpret_cast<const char*>(n->name);
        int ruta = kSinRuta;
        if (!std::strchr(nombre, '.')) {
            const QString texto =
                (Padre == kSobreLaRaiz ? QString() : Textos[Padre] + QLatin1Char('.')) + QString::fromUtf8(nombre);
            ruta = PorTexto.value(texto, kSinRuta);
            if (ruta == kSinRuta) {
                ruta = int(Rutas.size());
                Rutas.append(TRuta());
                Textos.append(texto);
                PorTexto.insert(texto, ruta);
            }
        }
        Pasos.insert(paso, ruta);
        return ruta;
    }

    // Numbers the element and all within it (the parser bounds the depth); answers its number.
    int Anadir(xmlNode* n, int RutaPadre)
    {
        const int numero = int(Elementos.size());
        Elementos.append(n);
        Fin.append(numero);
        const int ruta = RutaDe(RutaPadre, n);
        if (ruta != kSinRuta)
            Rutas[ruta].Elementos.append(numero);
        for (xmlNode* h = n->children; h; h = h->next)
            if (h->type == XML_ELEMENT_NODE) {
                const int hijo = Anadir(h, ruta);
                if (ruta != kSinRuta)
                    Rutas[ruta].Hijos.append(hijo);
            }
        Fin[numero] = int(Elementos.size()) - 1;
        return numero;
    }

    const TRuta* Ruta(const QString& Texto) const
    {
        const auto i = PorTexto.constFind(Texto);
        return i == PorTexto.constEnd() ? nullptr : &Rutas[*i];
    }

    // The number of the n-th child (from 1) of the elements at Etiqueta, counted across them;
    // -1 when there is none.
    int Hijo(const QString& Etiqueta, int n) const
    {
        const TRuta* r = Ruta(Etiqueta);
        return r && n > 0 && n <= r->Hijos.size() ? r->Hijos[n - 1] : -1;
    }
};

void TDocumentoZoveNetXML::TLiberar::operator()(_xmlDoc* d) const
{
    xmlFreeDoc(d);
}

TDocumentoZoveNetXML::TDocumentoZoveNetXML() = default;
TDocumentoZoveNetXML::~TDocumentoZoveNetXML() = default;

bool TDocumentoZoveNetXML::CargarTexto(const QByteArray& Bytes, QString& Error)
{
    m_indice.reset();
    m_doc.reset(xmlReadMemory(Bytes.constData(), int(Bytes.size()), nullptr, nullptr,
                              kOpcionesLecturaZoveNet));
    if (!m_doc || !xmlDocGetRootElement(m_doc.get())) {
        m_doc.reset();
        Error = QStringLiteral("El archivo XML no es un documento válido.");
        return false;
    }
    m_indice = std::make_unique<TIndiceRutas>(xmlDocGetRootElement(m_doc.get()));
    return true;
}

bool TDocumentoZoveNetXML::CargarArchivo(const QString& Fichero, QString& Error)
{
    m_indice.reset();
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
    if (!m_indice || Etiqueta.isEmpty())
        return {};
    // Without a numbered child the element at the whole path: the first child that holds one is
    // the child of the first that does.
    const TIndiceRutas::TRuta* ruta = m_indice->Ruta(MatchCampo.isEmpty() ? Etiqueta : RutaCompleta(Etiqueta, MatchCampo));
    if (!ruta)
        return {};
    int desde = 0;
    int hasta = int(m_indice->Elementos.size()) - 1;
    if (!MatchCampo.isEmpty() && MatchRegistro != 0) {
        desde = m_indice->Hijo(Etiqueta, MatchRegistro);
        if (desde < 0)
            return {};
        hasta = m_indice->Fin[desde];
    }
    const xmlNode* n =
        PrimeroQueCumple(m_indice->Elementos, ruta->Elementos, desde, hasta, m_indice->CondicionesDe(MatchAtributo));
    return n ? Respuesta(n, Atributo) : QString();
}

QVector<QStringList> TDocumentoZoveNetXML::LeerRegistrosXML(const QString& Etiqueta,
                                                           const QString& RutaRegistro,
                                                           const QStringList& Campos,
                                                           int MatchRegistro) const
{
    QVector<QStringList> registros;
    if (!m_indice || Etiqueta.isEmpty() || RutaRegistro.isEmpty())
        return registros;
    const TIndiceRutas::TRuta* ruta = m_indice->Ruta(RutaCompleta(Etiqueta, RutaRegistro));
    if (!ruta)
        return registros;
    int desde = 0;
    int hasta = int(m_indice->Elementos.size()) - 1;
    if (MatchRegistro != 0) {
        desde = m_indice->Hijo(Etiqueta, MatchRegistro);
        if (desde < 0)
            return registros;
        hasta = m_indice->Fin[desde];
    }
    QVector<QByteArray> nombres;
    for (const QString& campo : Campos)
        nombres << campo.toUtf8();
    for (auto i = std::lower_bound(ruta->Elementos.begin(), ruta->Elementos.end(), desde);
         i != ruta->Elementos.end() && *i <= hasta; ++i) {
        QStringList valores;
        for (const QByteArray& nombre : std::as_const(nombres)) {
            QVector<xmlNode*> hijos;
            HijosLlamados(m_indice->Elementos[*i], nombre, hijos);
            valores << (hijos.isEmpty() ? QString() : TextoPropio(hijos.first()));
        }
        registros << valores;
    }
    return registros;
}
