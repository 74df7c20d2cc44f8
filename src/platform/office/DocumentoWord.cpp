/*
 * Fills and reads .docx archives by editing their XML parts with libxml2. Both filling functions
 * go through CambiarPartesTexto, which parses the body, headers, footers and notes one by one,
 * hands each tree to a callback and gives the results to the archive in a single call once the
 * loop has ended without an error. RellenarDocumentoWord's callback first multiplies the table
 * rows that carry line fields and then fills what remains with the header values. The helpers
 * collect node pointers into lists before they change the tree, so the order of collecting,
 * inserting and freeing matters throughout. Reading takes the body alone.
 */
#include "platform/office/DocumentoWord.h"

#include "platform/office/ArchivoZip.h"

#include <QRegularExpression>

#include <functional>
#include <map>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace office
{

namespace
{

// Elements and attributes are matched by this namespace name and not by their prefix, so a part
// that binds it to something other than "w" is handled alike.
const char* const kNsWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
using TValores = std::map<QString, QString>; // lower-cased name -> value

// Accepts null. The node type is tested first because child lists also hold text and comment
// nodes.
bool EsW(const xmlNode* n, const char* nombre)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns &&
           xmlStrEqual(n->ns->href, BAD_CAST kNsWord) && xmlStrEqual(n->name, BAD_CAST nombre);
}

// An absent attribute gives a null string. libxml2 returns an allocated copy, which has to be
// released here.
QString AtributoW(const xmlNode* n, const char* nombre)
{
    xmlChar* v = xmlGetNsProp(n, BAD_CAST nombre, BAD_CAST kNsWord);
    QString texto = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return texto;
}

// Joins the text of all descendants, so called on a row or paragraph it gives one string however
// the runs split it.
QString TextoNodo(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    QString texto = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return texto;
}

// Collects matches at any depth in document order, without raiz itself. Matches inside other
// matches are listed too. A null raiz adds nothing.
void Elementos(xmlNode* raiz, const char* nombre, std::vector<xmlNode*>& lista)
{
    for (xmlNode* n = raiz ? raiz->children : nullptr; n; n = n->next) {
        if (EsW(n, nombre))
            lista.push_back(n);
        Elementos(n, nombre, lista);
    }
}

// A deep copy of n to be placed under Padre, reusing the namespaces in scope there (a plain
// copy would declare the Word namespace again on every copied element).
xmlNode* Copia(xmlDoc* doc, xmlNode* n, xmlNode* Padre)
{
    // The copy comes back unlinked, and the caller inserts it. Padre only serves to look up
    // namespaces. If the wrapped clone fails, a plain deep copy is used, with its repeated
    // declarations.
    xmlNode* copia = nullptr;
    if (xmlDOMWrapCloneNode(nullptr, doc, n, &copia, doc, Padre, 1, 0) != 0 || !copia)
        copia = xmlDocCopyNode(n, doc, 1);
    return copia;
}

// Looks at direct children only, unlike Elementos, so a run's own properties are not confused with
// those of something nested in it.
xmlNode* PrimerHijoW(xmlNode* n, const char* nombre)
{
    for (xmlNode* h = n ? n->children : nullptr; h; h = h->next)
        if (EsW(h, nombre))
            return h;
    return nullptr;
}

// "MERGEFIELD Name \* MERGEFORMAT" -> "Name" (quotes removed); empty for other fields.
QString NombreCampoCombinado(const QString& instruccion)
{
    // Group 2 is a quoted name, which may hold spaces; group 3 is a bare one, ending at the first
    // space. MERGEFIELD "Nombre Cliente" gives Nombre Cliente.
    static const QRegularExpression re(QStringLiteral(R"re(^\s*MERGEFIELD\s+("([^"]*)"|(\S+)))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruccion);
    if (!m.hasMatch())
        return {};
    return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

// Null means that the name was not given, which differs from a name given with an empty value: the
// latter still replaces its field, with nothing. The pointer refers into the map and lasts as long
// as that entry.
const QString* Buscar(const TValores& valores, const QString& nombre)
{
    const auto it = valores.find(nombre.toLower());
    return it == valores.end() ? nullptr : &it->second;
}

void SetTexto(xmlNode* t, const QString& texto)
{
    // The node is emptied and the text added separately because xmlNodeSetContent reads its
    // argument as markup with entity references, while xmlNodeAddContent takes it literally. A
    // value such as "A & B" needs the second.
    xmlNodeSetContent(t, nullptr);
    xmlNodeAddContent(t, BAD_CAST texto.toUtf8().constData());
    // Without this attribute Word drops spaces at the start and end of the text, which would join
    // words when a placeholder is cut out of the middle of a run.
    xmlSetProp(t, BAD_CAST "xml:space", BAD_CAST "preserve");
}

// Text that may hold line breaks: the first line in t, each further one after a break.
void SetTextoConSaltos(xmlNode* t, const QString& texto)
{
    // "A\r\nB" becomes a text A, a break and a text B. An empty string still splits into one empty
    // line, so front() always exists.
    const QStringList lineas =
        QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    SetTexto(t, lineas.front());
    xmlNode* ultimo = t;
    for (int i = 1; i < lineas.size(); ++i) {
        xmlNode* br = xmlNewDocNode(t->doc, t->ns, BAD_CAST "br", nullptr);
        ultimo = xmlAddNextSibling(ultimo, br);
        xmlNode* nuevo = xmlNewDocNode(t->doc, t->ns, BAD_CAST "t", nullptr);
        // ultimo moves along with each insertion, keeping breaks and lines in order directly after
        // t.
        ultimo = xmlAddNextSibling(ultimo, nuevo);
        SetTexto(nuevo, lineas[i]);
    }
}

// A run placed before Antes holding Valor (its lines separated by breaks) in the formatting
// of plantilla's run properties (plantilla may be null).
xmlNode* NuevaEjecucion(xmlNode* plantilla, xmlNode* Antes, xmlDoc* doc, const QString& Valor)
{
    xmlNs* ns = Antes->ns;
    xmlNode* r = xmlNewDocNode(doc, ns, BAD_CAST "r", nullptr);
    // The run enters the tree before its properties are copied, because Copia searches for
    // namespaces from r upwards.
    xmlAddPrevSibling(Antes, r);
    // The properties are added before the text since the format requires them to come first in a
    // run.
    if (xmlNode* rPr = plantilla ? PrimerHijoW(plantilla, "rPr") : nullptr)
        xmlAddChild(r, Copia(doc, rPr, r));
    SetTextoConSaltos(xmlNewChild(r, ns, BAD_CAST "t", nullptr), Valor);
    return r;
}

// Null when there is no run at any depth; the new run then carries no properties of its own.
xmlNode* PrimeraEjecucion(xmlNode* n)
{
    std::vector<xmlNode*> r;
    Elementos(n, "r", r);
    return r.empty() ? nullptr : r.front();
}

void RellenarCamposSimples(xmlDoc* doc, xmlNode* raiz, const TValores& valores)
{
    std::vector<xmlNode*> campos;
    Elementos(raiz, "fldSimple", campos);
    for (xmlNode* campo : campos) {
        const QString* valor = Buscar(valores, NombreCampoCombinado(AtributoW(campo, "instr")));
        if (!valor)
            continue;
        // The value is built while the field still exists, as both its position and its formatting
        // come from it.
        NuevaEjecucion(PrimeraEjecucion(campo), campo, doc, *valor);
        // xmlFreeNode does not detach a node from its siblings, so unlinking must come first.
        xmlUnlinkNode(campo);
        xmlFreeNode(campo);
    }
}

// Complex fields: begin, instruction runs, separate, result runs, end, all runs of one
// paragraph. Nested fields are left alone.
void RellenarCamposComplejos(xmlDoc* doc, xmlNode* parrafo, const TValores& valores)
{
    // Only runs that are direct children of the paragraph are gathered, and the list is fixed
    // before any replacement, so inserted runs are not scanned again.
    std::vector<xmlNode*> ejecuciones;
    for (xmlNode* n = parrafo->children; n; n = n->next)
        if (EsW(n, "r"))
            ejecuciones.push_back(n);
    // Tracks a small state machine over the runs. For begin, "MERGEFIELD Nombre", separate,
    // "Juan", end, the depth goes to 1, the instruction is collected, the run with "Juan" becomes
    // formato, and at end the depth returns to 0 and runs 0 to 4 give way to one new run.
    int profundidad = 0;
    bool anidado = false, enResultado = false;
    size_t inicio = 0;
    QString instruccion;
    xmlNode* formato = nullptr;
    for (size_t i = 0; i < ejecuciones.size(); ++i) {
        xmlNode* r = ejecuciones[i];
        const xmlNode* fld = PrimerHijoW(r, "fldChar");
        const QString tipo = fld ? AtributoW(fld, "fldCharType") : QString();
        if (tipo == QLatin1String("begin")) {
            // Only an outermost begin starts a new field; a deeper one just marks the outer field
            // as nested, which later keeps it from being replaced.
            if (++profundidad == 1) {
                inicio = i;
                instruccion.clear();
                formato = r;
                anidado = enResultado = false;
            } else {
                anidado = true;
            }
        } else if (profundidad == 1 && tipo == QLatin1String("separate")) {
            enResultado = true;
        } else if (tipo == QLatin1String("end") && profundidad > 0) {
            // The end of an inner field only lowers the depth. An end at depth 0, left by a field
            // begun in another paragraph, does not reach this branch.
            if (--profundidad > 0)
                continue;
            const QString* valor = Buscar(valores, NombreCampoCombinado(instruccion));
            if (!valor || anidado)
                continue;
            // Must precede the loop below: formato and the insertion point are both among the runs
            // about to be freed.
            NuevaEjecucion(formato, ejecuciones[inicio], doc, *valor);
            // Removes the runs from begin to end. Siblings of other kinds between them, such as
            // bookmarks, stay in the paragraph.
            for (size_t j = inicio; j <= i; ++j) {
                xmlUnlinkNode(ejecuciones[j]);
                xmlFreeNode(ejecuciones[j]);
            }
        } else if (profundidad == 1 && !enResultado) {
            // Word may spread one instruction over several runs, so the pieces are joined and only
            // interpreted at the field's end.
            if (xmlNode* t = PrimerHijoW(r, "instrText"))
                instruccion += TextoNodo(t);
        } else if (profundidad == 1 && enResultado && formato == ejecuciones[inicio]) {
            formato = r; // the result's own formatting
        }
    }
}

// Placeholders «Name» inside the texts of one paragraph, even when split over several runs.
void RellenarMarcadores(xmlNode* parrafo, const TValores& valores,
                        const QRegularExpression& re = QRegularExpression(QStringLiteral("«([^«»]+)»")))
{
    // Each pass replaces one placeholder and then reads the texts again, since the offsets have
    // moved. The limit ends the loop for a value that contains its own placeholder, which would
    // otherwise be found again forever.
    for (int vueltas = 0; vueltas < 1000; ++vueltas) {
        std::vector<xmlNode*> textos;
        Elementos(parrafo, "t", textos);
        QString total;
        // The offset in total at which each text begins, used to map a match back to the texts it
        // covers.
        std::vector<int> inicios;
        for (xmlNode* t : textos) {
            inicios.push_back(int(total.size()));
            total += TextoNodo(t);
        }
        const QString* valor = nullptr;
        QRegularExpressionMatch m;
        // Stops at the first placeholder with a known name; unknown ones are passed over and
        // remain.
        for (auto it = re.globalMatch(total); it.hasNext() && !valor;) {
            m = it.next();
            valor = Buscar(valores, m.captured(1).trimmed());
        }
        if (!valor)
            return;
        // Take the texts "Sr. «Nom" and "bre», hola" with the value Ana: desde is 4 and hasta is
        // 12. The first text, covering 0 to 8, becomes "Sr. Ana"; the second, starting at 8, loses
        // its first 4 characters and becomes ", hola".
        const int desde = int(m.capturedStart()), hasta = int(m.capturedEnd());
        bool puesto = false;
        for (size_t i = 0; i < textos.size(); ++i) {
            const QString texto = TextoNodo(textos[i]);
            const int a = inicios[i], b = a + int(texto.size());
            // Texts entirely before or after the placeholder are not rewritten.
            if (b <= desde || a >= hasta)
                continue;
            QString nuevo = texto.left(qMax(0, desde - a));
            // The value goes into the first text touched, and so takes that run's formatting; the
            // others only lose their share of the placeholder.
            if (!puesto)
                nuevo += *valor;
            puesto = true;
            nuevo += texto.mid(qMin(int(texto.size()), hasta - a));
            SetTextoConSaltos(textos[i], nuevo);
        }
    }
}

void Rellenar(xmlDoc* doc, xmlNode* raiz, const TValores& valores)
{
    RellenarCamposSimples(doc, raiz, valores);
    // Collected after the simple fields are replaced, because that step frees subtrees and could
    // leave dangling pointers in the list.
    std::vector<xmlNode*> parrafos;
    Elementos(raiz, "p", parrafos);
    // Elementos leaves its root out, so a root that is itself a paragraph is added separately.
    if (EsW(raiz, "p"))
        parrafos.push_back(raiz);
    for (xmlNode* p : parrafos) {
        RellenarCamposComplejos(doc, p, valores);
        RellenarMarcadores(p, valores);
    }
}

// The field names of a subtree (simple and complex merge fields, placeholders).
QStringList NombresCampos(xmlNode* raiz)
{
    QStringList nombres;
    std::vector<xmlNode*> nodos;
    Elementos(raiz, "fldSimple", nodos);
    for (xmlNode* n : nodos)
        nombres << NombreCampoCombinado(AtributoW(n, "instr"));
    nodos.clear();
    Elementos(raiz, "instrText", nodos);
    for (xmlNode* n : nodos)
        nombres << NombreCampoCombinado(TextoNodo(n));
    static const QRegularExpression re(QStringLiteral("«([^«»]+)»"));
    for (auto it = re.globalMatch(TextoNodo(raiz)); it.hasNext();)
        nombres << it.next().captured(1).trimmed();
    // Fields of other kinds, such as page numbers, yield an empty name. Dropping those keeps them
    // from deciding whether a row is repeated.
    nombres.removeAll(QString());
    return nombres;
}

// Table rows whose fields are line fields are repeated once per line row.
void RepetirFilasLineas(xmlDoc* doc, xmlNode* raiz, const TValores& cabecera,
                        const std::vector<TValores>& lineas)
{
    // Without lines the template row stays in place.
    if (lineas.empty())
        return;
    std::vector<xmlNode*> filas;
    Elementos(raiz, "tr", filas);
    for (xmlNode* fila : filas) {
        const QStringList nombres = NombresCampos(fila);
        // A row qualifies when it has at least one field, the first line knows all the names, and
        // the header knows none. A row with «Articulo» and «Cliente», where Cliente is a header
        // value, is therefore not repeated.
        bool deLinea = !nombres.isEmpty();
        for (const QString& n : nombres)
            deLinea = deLinea && Buscar(lineas.front(), n) && !Buscar(cabecera, n);
        if (!deLinea)
            continue;
        // Copies are placed before the template one after another, so they follow the order of the
        // lines. The template stays unfilled until the last copy is made and is then removed.
        for (const TValores& linea : lineas) {
            xmlNode* copia = Copia(doc, fila, fila->parent);
            xmlAddPrevSibling(fila, copia);
            Rellenar(doc, copia, linea);
        }
        xmlUnlinkNode(fila);
        xmlFreeNode(fila);
    }
}

// "Nombre=Ana" sets nombre in cabecera; "Linea=Articulo=Pan|Precio=2" adds one row with articulo
// and precio. Names are trimmed and lower-cased to suit Buscar, while values keep their spaces and
// any further "=".
void LeerValores(const QString& Valores, TValores& cabecera, std::vector<TValores>& lineas)
{
    for (const QString& linea : QString(Valores)
                                    .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                    .split(QLatin1Char('\n'))) {
        const int igual = int(linea.indexOf(QLatin1Char('=')));
        // Lines without "=" or beginning with it are skipped.
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual).trimmed();
        const QString valor = linea.mid(igual + 1);
        if (nombre.compare(QLatin1String("Linea"), Qt::CaseInsensitive) != 0) {
            // A repeated name keeps its last value.
            cabecera[nombre.toLower()] = valor;
            continue;
        }
        TValores fila;
        // The bar always separates fields, so a line value cannot contain one. The middle dot
        // becomes CR LF, which SetTextoConSaltos later turns into breaks.
        for (const QString& par : valor.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const int i = int(par.indexOf(QLatin1Char('=')));
            if (i > 0)
                fila[par.left(i).trimmed().toLower()] =
                    QString(par.mid(i + 1)).replace(QChar(0x00B7), QLatin1String("\r\n"));
        }
        lineas.push_back(std::move(fila));
    }
}

// Accepts names such as word/header1.xml; styles, settings and other parts are never parsed or
// rewritten.
bool EsParteDeTexto(const QString& nombre)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^word/(document|header\d*|footer\d*|footnotes|endnotes)\.xml$)"));
    return re.match(nombre).hasMatch();
}

// Null for malformed XML; otherwise the caller must release the tree with xmlFreeDoc. Network
// access is off, and the parser's built-in size limits are lifted for large parts.
xmlDoc* LeerXml(const QByteArray& datos)
{
    return xmlReadMemory(datos.constData(), int(datos.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                             XML_PARSE_HUGE);
}

// Text is taken only from text elements; containers such as runs and tables are just walked
// through. A paragraph with A, a tab and B gives "A\tB\r\n".
void TextoElemento(const xmlNode* n, QString& salida)
{
    for (const xmlNode* h = n->children; h; h = h->next) {
        if (EsW(h, "t"))
            salida += TextoNodo(h);
        else if (EsW(h, "tab"))
            salida += QLatin1Char('\t');
        else if (EsW(h, "br") || EsW(h, "cr"))
            salida += QLatin1String("\r\n");
        else if (EsW(h, "p")) {
            TextoElemento(h, salida);
            salida += QLatin1String("\r\n");
        } else if (h->type == XML_ELEMENT_NODE && !EsW(h, "instrText") && !EsW(h, "delText"))
            TextoElemento(h, salida);
    }
}

} // namespace

namespace
{

// Rewrites every text part of the document (body, headers, footers, notes) with `cambio` and
// writes the archive back; nothing changes when any part fails.
bool CambiarPartesTexto(const QString& PathDocumento, const std::function<void(xmlDoc*, xmlNode*)>& cambio,
                        QString* Error)
{
    // Kept apart from Error, which may be null, and read after the loop: only an empty error
    // allows the write.
    QString error;
    QList<QPair<QString, QByteArray>> partes;
    for (const QString& nombre : EntradasZip(PathDocumento, &error)) {
        if (!EsParteDeTexto(nombre))
            continue;
        QByteArray datos;
        if (!LeerEntradaZip(PathDocumento, nombre, datos, &error))
            break;
        xmlDoc* doc = LeerXml(datos);
        if (!doc) {
            error = QStringLiteral("%1: la parte %2 no es XML válido").arg(PathDocumento, nombre);
            break;
        }
        cambio(doc, xmlDocGetRootElement(doc));
        xmlChar* salida = nullptr;
        int tamano = 0;
        xmlDocDumpMemoryEnc(doc, &salida, &tamano, "UTF-8");
        // QByteArray copies the buffer, so it can be freed right after. The parts wait in memory,
        // with the archive untouched, until the loop is over.
        partes.append({nombre, QByteArray(reinterpret_cast<const char*>(salida), tamano)});
        xmlFree(salida);
        xmlFreeDoc(doc);
    }
    // An archive that opens but has no text part is refused as well.
    if (error.isEmpty() && partes.isEmpty())
        error = QStringLiteral("%1 no es un documento de Word (.docx)").arg(PathDocumento);
    if (error.isEmpty() && ReemplazarEntradasZip(PathDocumento, partes, &error))
        return true;
    if (Error)
        *Error = error;
    return false;
}

} // namespace

bool RellenarDocumentoWord(const QString& PathDocumento, const QString& Valores, QString* Error)
{
    TValores cabecera;
    std::vector<TValores> lineas;
    LeerValores(Valores, cabecera, lineas);
    return CambiarPartesTexto(
        PathDocumento,
        [&](xmlDoc* doc, xmlNode* raiz) {
            // Rows come first. Were the header values filled before, a row mixing «Articulo» and
            // «Cliente» would have lost «Cliente» and would then pass for a pure line row.
            RepetirFilasLineas(doc, raiz, cabecera, lineas);
            Rellenar(doc, raiz, cabecera);
        },
        Error);
}

bool RellenarMarcadoresDolar(const QString& PathDocumento,
                             const QList<QPair<QString, QString>>& Valores, QString* Error)
{
    // Field names are identifiers, so "$Name$" never spans two placeholders.
    static const QRegularExpression re(QStringLiteral("\\$([A-Za-z0-9_ñÑ]+)\\$"));
    TValores valores;
    for (const auto& [nombre, valor] : Valores) {
        QString v = valor;
        // emplace keeps the first value of a repeated name, unlike LeerValores, where the last one
        // wins.
        valores.emplace(nombre.toLower(), v.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    return CambiarPartesTexto(
        PathDocumento,
        [&](xmlDoc*, xmlNode* raiz) {
            std::vector<xmlNode*> parrafos;
            Elementos(raiz, "p", parrafos);
            for (xmlNode* p : parrafos)
                RellenarMarcadores(p, valores, re);
        },
        Error);
}

QString TextoDocumentoWord(const QString& PathDocumento, QString* Error)
{
    QByteArray datos;
    // Headers, footers and notes are separate parts and do not appear in the text.
    if (!LeerEntradaZip(PathDocumento, QStringLiteral("word/document.xml"), datos, Error))
        return {};
    xmlDoc* doc = LeerXml(datos);
    if (!doc) {
        if (Error)
            *Error = QStringLiteral("%1: el documento no es XML válido").arg(PathDocumento);
        return {};
    }
    QString texto;
    // A document without a body gives an empty text and leaves Error as it was.
    if (xmlNode* cuerpo = PrimerHijoW(xmlDocGetRootElement(doc), "body"))
        TextoElemento(cuerpo, texto);
    xmlFreeDoc(doc);
    return texto;
}

} // namespace office
