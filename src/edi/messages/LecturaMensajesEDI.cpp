/*
 * Reads incoming EDI messages of several layouts into one common result: a list of messages, each
 * with its ordered actions (lines, further data, last deliveries). For EDIFACT, X12, XML and VDA,
 * a template parsed by LeerPlantillaEDI says where each field lies; DELINS and DELFOR have their
 * positions in the code. A walk keeps the current article in m_linea and stores a copy of it
 * whenever a line is complete, so values carry over until something clears them, and the order of
 * data and template entries decides the result. Problems end up in Error or Avisos.
 */
#include "edi/messages/LecturaMensajesEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/SemanasISO.h"
#include "edi/messages/ReglasEDI.h"
#include "platform/base/TextoArchivo.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace
{
const QString kSistema = QStringLiteral("[SISTEMA]");
const QString kCabecera = QStringLiteral("[CABECERA]");
const QString kLineasCabecera = QStringLiteral("[LINEAS_CABECERA]");
const QString kLineasLineas = QStringLiteral("[LINEAS_LINEAS]");
const QString kLineasPie = QStringLiteral("[LINEAS_PIE]");
const QString kLineas = QStringLiteral("[LINEAS]");
} // namespace

// Gives one entry per section heading, with an empty field, and one per "field=position" line,
// each carrying the section it stands in. Headings must match exactly, without blanks around them.
// Fields before the first heading get an empty section, which the walks act on in no way.
QList<TLineaPlantillaEDI> LeerPlantillaEDI(const QString& Instrucciones)
{
    static const QStringList kSecciones{kSistema, kCabecera, kLineasCabecera, kLineasLineas, kLineasPie, kLineas};
    QList<TLineaPlantillaEDI> lineas;
    QString seccion;
    for (const QString& linea : DividirLineas(Instrucciones)) {
        if (linea.isEmpty())
            continue;
        if (kSecciones.contains(linea)) {
            seccion = linea;
            lineas << TLineaPlantillaEDI{seccion, {}, {}};
            continue;
        }
        // The first "=" divides the line, so later ones stay in the position:
        // "Cantidad=QTY+113.2.2" gives the field "Cantidad" and the position "QTY+113.2.2". Other
        // bracketed lines and lines with nothing before the "=" are dropped, and the current
        // section goes on.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (linea.startsWith(QLatin1Char('[')) || igual <= 0)
            continue;
        lineas << TLineaPlantillaEDI{seccion, linea.left(igual), linea.mid(igual + 1)};
    }
    return lineas;
}

// The walks store a line without setting Tipo, so its default has to remain Linea for lines to be
// found here.
bool TMensajeLeidoEDI::TieneLineas() const
{
    for (const TAccionMensajeEDI& a : Acciones)
        if (a.Tipo == TAccionMensajeEDI::Linea)
            return true;
    return false;
}

QString TextoSegmentoEDIFACT(const TSegmentoEDI& Segmento)
{
    // Puts the release character "?" before the characters that have a meaning in EDIFACT: an
    // element "A+B" of FTX gives "FTX+A?+B". The text serves to match template prefixes, so a
    // prefix containing such a character as data must be written in this form too.
    const auto liberado = [](const QString& t) {
        QString r;
        for (const QChar c : t) {
            if (c == QLatin1Char('+') || c == QLatin1Char(':') || c == QLatin1Char('?') || c == QLatin1Char('\''))
                r += QLatin1Char('?');
            r += c;
        }
        return r;
    };
    QString texto = liberado(Segmento.Etiqueta);
    for (const QStringList& elemento : Segmento.Elementos) {
        texto += QLatin1Char('+');
        for (qsizetype c = 0; c < elemento.size(); ++c)
            texto += (c ? QStringLiteral(":") : QString()) + liberado(elemento[c]);
    }
    return texto;
}

namespace
{
// Where a template field lies in a segment. Element 1 is the tag itself, so the first element
// after the tag is number 2; components count from 1.
struct TPosicionSegmento {
    QString Prefijo;
    int Elemento = 0, Componente = 0;
};

// "prefix.element.component": the prefix up to the first ".", both numbers whole and from 1.
bool LeerPosicion(const QString& Posicion, TPosicionSegmento& p)
{
    const qsizetype punto = Posicion.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return false;
    // "QTY+113.2.2" gives the prefix "QTY+113", element 2 and component 2, which in "QTY+113:500"
    // is 500. Exactly two numbers must follow the prefix, so "QTY.2" is refused, and so is a
    // prefix that contains a dot itself.
    p.Prefijo = Posicion.left(punto);
    const QStringList numeros = Posicion.mid(punto + 1).split(QLatin1Char('.'));
    bool okE = false, okC = false;
    p.Elemento = numeros.value(0).trimmed().toInt(&okE);
    p.Componente = numeros.value(1).trimmed().toInt(&okC);
    return numeros.size() == 2 && okE && okC && p.Elemento >= 1 && p.Componente >= 1;
}

QDateTime FechaDeTexto(QString Texto)
{
    // Both "2024-03-15" and "2024/03/15" become "20240315" before they are converted.
    Texto.remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    return TextoAFechaEDI(Texto);
}

// A date can be valid for Qt and still be the value EsFechaVacia takes as empty, so both are
// tested wherever a date decides something.
bool HayFecha(const QDateTime& Fecha)
{
    return Fecha.isValid() && !EsFechaVacia(Fecha);
}

QString FechaMensajeTexto(const QDateTime& Fecha)
{
    return HayFecha(Fecha) ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// What every walk keeps: the reading, the message being read, its number warnings.
class TRecorridoBase
{
protected:
    // Gives the message that new data belongs to. Data that arrives before any number gets a
    // message of its own, without a number and with Error set, so the callers need no check for an
    // empty list. That message does not enter NumerosMensaje, so the two lists can differ in
    // length.
    TMensajeLeidoEDI& Mensaje()
    {
        if (m_lectura.Mensajes.isEmpty()) {
            m_lectura.Mensajes << TMensajeLeidoEDI();
            m_lectura.Mensajes.last().Error = QStringLiteral("Hay datos de líneas antes del número de mensaje: no se importan");
        }
        return m_lectura.Mensajes.last();
    }
    // Starts a message without touching m_linea, so header fields read before the number, such as
    // the order, still reach the message's lines.
    void NuevoMensaje(const QString& Numero)
    {
        TMensajeLeidoEDI m;
        m.Numero = Numero;
        m_lectura.Mensajes << m;
        m_lectura.NumerosMensaje << Numero;
    }
    // Warns in the current message when the text is no number, which through Mensaje() may create
    // the message without a number.
    double Numero(const QString& Texto)
    {
        bool ok = true;
        const double n = NumeroEDI(Texto, &ok);
        if (!ok)
            Mensaje().Avisos << QStringLiteral("La cantidad ") + Texto + QStringLiteral(" del mensaje ") +
                                    Mensaje().Numero + QStringLiteral(" no es un número: se toma 0");
        return n;
    }
    // Unlike Numero, this gives 0 without a warning for a text that is no whole number or does not
    // fit an int.
    static int Entero(const QString& Texto)
    {
        bool ok = false;
        const int n = Texto.trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    static QDateTime FechaOCero(const QString& Texto)
    {
        const QDateTime f = FechaDeTexto(Texto);
        return HayFecha(f) ? f : QDateTime();
    }
    // The last delivery received (its note's number, quantity and date); false for another field.
    bool UltimaEntrega(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("UltimoAlbaran"))
            m_linea.UltimoAlbaran = Entero(Valor);
        else if (Campo == QLatin1String("CantidadUltimoAlbaran"))
            m_linea.CantidadUltimoAlbaran = Numero(Valor);
        else if (Campo == QLatin1String("FechaUltimoAlbaran"))
            m_linea.FechaUltimoAlbaran = FechaOCero(Valor);
        else
            return false;
        return true;
    }
    // The cumulative quantity received, kept as text ("." as ",") and added to the further data.
    void TotalSuministrado(const QString& Valor, const QString& Nombre)
    {
        QString t = Valor;
        // Works on text, so a value like "12 500.5" becomes "12500,5" without being checked as a
        // number.
        m_linea.CantidadTotalSuministrada = t.remove(QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(','));
        OtrosDatos(Nombre, m_linea.CantidadTotalSuministrada);
    }
    // The article's order reference, unloading point, cumulative quantity or last delivery.
    void DatoArticulo(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("SuPedido")) {
            m_linea.SuPedido = Valor;
        } else if (Campo == QLatin1String("PuntoDescarga")) {
            m_linea.PuntoDescarga = Valor;
            // The reading keeps the last unloading point seen, while each stored line keeps the
            // one that was current at its time.
            m_lectura.PuntoDescarga = Valor;
        } else if (Campo == QLatin1String("CantidadTotalSuministrada")) {
            TotalSuministrado(Valor, QStringLiteral("CantidadTotalSuministrada ") + m_linea.CodigoAlternativo);
        } else {
            UltimaEntrega(Campo, Valor);
        }
    }
    // A field begins a new article. When a line was stored since the last one began, the other
    // code is cleared too: it belongs to the previous article.
    void NuevoArticuloLinea()
    {
        // An article may have two codes in a row. After a stored line the first code field clears
        // both and resets the flag, so the second code field finds it false and leaves the first
        // code in place.
        if (m_lineaDesdeArticulo) {
            m_linea.CodigoAlternativo.clear();
            m_linea.CodigoEAN.clear();
        }
        m_lineaDesdeArticulo = false;
        // Status, delivery type and last delivery belong to the previous article and would
        // otherwise be copied into the lines of the new one.
        m_linea.SituacionPrograma.clear();
        m_linea.TipoEntrega.clear();
        m_linea.UltimoAlbaran = 0;
        m_linea.CantidadUltimoAlbaran = 0;
        m_linea.FechaUltimoAlbaran = QDateTime();
    }
    void OtrosDatos(const QString& Nombre, const QString& Valor)
    {
        TAccionMensajeEDI a;
        a.Tipo = TAccionMensajeEDI::OtrosDatos;
        a.Nombre = Nombre;
        a.Valor = Valor;
        Mensaje().Acciones << a;
    }
    // The last delivery, for the customer's earlier lines of the current article code.
    void AccionUltimoAlbaran()
    {
        TAccionMensajeEDI a;
        a.Tipo = TAccionMensajeEDI::UltimoAlbaran;
        a.Datos = m_linea;
        Mensaje().Acciones << a;
    }
    TLecturaEDI m_lectura;
    // The line being put together; storing one copies it, so later changes do not reach the
    // actions already recorded.
    TLineaLeidaEDI m_linea;
    // True from the moment a line is stored until the next article begins.
    bool m_lineaDesdeArticulo = false;
};

// The walk shared by the EDIFACT and X12 readers: what a field does, by section, and when a
// line is complete.
class TRecorridoSegmentos : public TRecorridoBase
{
public:
    TRecorridoSegmentos(bool X12, QChar Componentes) : m_x12(X12), m_componentes(Componentes) {}

    TLecturaEDI Recorrer(const QList<TSegmentoEDI>& Segmentos, const QList<TLineaPlantillaEDI>& Plantilla)
    {
        QList<TPosicionSegmento> posiciones;
        for (const TLineaPlantillaEDI& l : Plantilla) {
            // Section headings get a blank position too, which keeps posiciones at the same
            // indexes as Plantilla. One invalid position ends the reading here, before a segment
            // has been looked at.
            TPosicionSegmento p;
            if (!l.Campo.isEmpty() && !LeerPosicion(l.Posicion, p)) {
                m_lectura.Error = QStringLiteral("La posición ") + l.Posicion + QStringLiteral(" del campo ") +
                                  l.Campo + QStringLiteral(" de la plantilla no es válida");
                return m_lectura;
            }
            posiciones << p;
        }
        for (const TSegmentoEDI& s : Segmentos) {
            if (s.Etiqueta.isEmpty() && s.Elementos.isEmpty())
                continue; // an empty segment (a doubled terminator)
            const QString texto = m_x12 ? TextoX12(s) : TextoSegmentoEDIFACT(s);
            // Every template entry is tried on the segment, in template order, and all that match
            // act. Entries for the same segment therefore have to stand in the order their fields
            // are needed, for example an article code ahead of its quantity.
            for (qsizetype i = 0; i < Plantilla.size(); ++i) {
                const TLineaPlantillaEDI& l = Plantilla[i];
                // The prefix is compared as plain text: "QTY+1" also matches "QTY+113:500",
                // whereas "QTY+1:" matches that qualifier alone.
                if (l.Campo.isEmpty() || !texto.startsWith(posiciones[i].Prefijo))
                    continue;
                const QString valor = Valor(s, posiciones[i]);
                // An empty value is skipped, so an absent element leaves what was read before
                // unchanged.
                if (!valor.isEmpty())
                    Campo(l.Seccion, l.Campo, valor, posiciones[i].Prefijo);
            }
        }
        return m_lectura;
    }

    // Finds the alternative code for an article code in X12 messages. It may be left empty, and it
    // has to be set before Recorrer.
    std::function<QString(const QString&)> CodigoAlternativoDeArticulo;

private:
    QString TextoX12(const TSegmentoEDI& s) const
    {
        // The elements are joined with "*" whatever separator the message itself used, so X12
        // prefixes in a template are written with "*", as in "PO1*1".
        QString texto = s.Etiqueta;
        for (int e = 1; e <= s.Elementos.size(); ++e)
            texto += QLatin1Char('*') + s.Elemento(e, m_componentes);
        return texto;
    }
    QString Valor(const TSegmentoEDI& s, const TPosicionSegmento& p) const
    {
        // The template counts the tag as element 1, hence the subtraction below. In X12 "BEG.4.1"
        // takes the third element after the tag, "4711" in "BEG*00*SA*4711"; component numbers
        // other than 1 give nothing there.
        if (p.Elemento == 1)
            return p.Componente == 1 ? s.Etiqueta : QString();
        if (m_x12)
            return p.Componente == 1 ? s.Elemento(p.Elemento - 1, m_componentes) : QString();
        return s.Valor(p.Elemento - 1, p.Componente - 1);
    }

    QString Formato(const QString& Valor) const
    {
        return m_x12 && Valor == QLatin1String("PO") ? QStringLiteral("X12 850 PEDIDOS") : Valor;
    }

    void Campo(const QString& Seccion, const QString& Campo, const QString& Valor, const QString& Prefijo)
    {
        // A field of the lines section can store a line at once, so the data the line needs must
        // have been read before the field that completes it.
        if (Seccion == kCabecera)
            CampoCabecera(Campo, Valor, Prefijo);
        else if (Seccion == kLineasCabecera)
            CampoArticulo(Campo, Valor);
        else if (Seccion == kLineasLineas && CampoLinea(Campo, Valor, Prefijo))
            CompletarLinea();
        else if (Seccion == kLineasPie)
            CampoPie(Campo, Valor);
    }

    void CampoCabecera(const QString& Campo, const QString& Valor, const QString& Prefijo)
    {
        if (Campo == QLatin1String("NumeroMensaje")) {
            NuevoMensaje(Valor);
            // X12 keeps the date already read, so a date that comes before the number still counts
            // for the new message. In EDIFACT a new number starts without a date.
            if (!m_x12)
                m_fechaMensaje.clear();
            m_fechaCabecera = QDateTime();
        } else if (Campo == QLatin1String("FechaMensaje")) {
            m_fechaMensaje = FechaMensajeTexto(FechaDeTexto(Valor));
            m_lectura.FechasMensaje << m_fechaMensaje;
        } else if (Campo == QLatin1String("FechaEntrega")) {
            // Kept apart from m_linea, because each new article starts with this date again.
            m_fechaCabecera = FechaDeTexto(Valor);
        } else if (Campo == QLatin1String("FormatoMensaje")) {
            m_formato = Formato(Valor);
            m_lectura.FormatoMensaje = m_formato;
        } else if (Campo == QLatin1String("SuProveedor")) {
            m_lectura.SuProveedor = Valor;
        } else if (Campo == QLatin1String("SuPedido")) {
            m_linea.SuPedido = Valor;
        } else if (Campo == QLatin1String("FinLineaArticulo")) {
            // The prefix is what counts here, not the value: it names the segment that closes an
            // ORDERS line. It is known once that segment has been met, so this entry must stand
            // before the line fields of the same segment.
            m_finLinea = Prefijo;
        }
    }

    void NuevoArticulo()
    {
        if (m_lineaDesdeArticulo)
            m_codigoArticulo.clear();
        NuevoArticuloLinea();
        // The quantity starts at 0 and the date at the header's, so an order with one delivery
        // date in its header needs none in its lines. Since storing a line clears the date, the
        // header's date serves the first line of each article.
        m_linea.Cantidad = 0;
        m_linea.FechaEntrega = m_fechaCabecera;
    }


    void CampoArticulo(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("CodigoAlternativo")) {
            NuevoArticulo();
            m_linea.CodigoAlternativo = Valor;
        } else if (Campo == QLatin1String("CodigoEAN")) {
            NuevoArticulo();
            m_linea.CodigoEAN = Valor;
        } else if (Campo == QLatin1String("CodigoArticulo") && m_x12) {
            NuevoArticulo();
            m_codigoArticulo = Valor;
            // A code given by the message itself wins; the look-up fills in only when there is
            // none.
            if (m_linea.CodigoAlternativo.isEmpty() && CodigoAlternativoDeArticulo)
                m_linea.CodigoAlternativo = CodigoAlternativoDeArticulo(Valor);
        } else {
            DatoArticulo(Campo, Valor);
        }
    }

    // True when the field acted (a line may then be complete).
    bool CampoLinea(const QString& Campo, const QString& Valor, const QString& Prefijo)
    {
        // Compares the prefix of the acting field with the closing one, and also turns the flag
        // off when they differ, so the last field to call this decides. The two prefixes must be
        // written identically in the template.
        const auto finLinea = [&] { m_finDeLinea = !m_finLinea.isNull() && Prefijo == m_finLinea; };
        if (Campo == QLatin1String("Cantidad")) {
            m_linea.Cantidad = Numero(Valor);
            m_linea.TipoEntrega.clear();
            finLinea();
        } else if (Campo == QLatin1String("CantidadAtraso") && !m_x12) {
            m_linea.Cantidad = Numero(Valor);
            // "3" is backlog and "4" is urgent, the same types that the VDA marks 333333 and
            // 444444 give.
            m_linea.TipoEntrega = QStringLiteral("3");
        } else if (Campo == QLatin1String("CantidadUrgente") && !m_x12) {
            m_linea.Cantidad = Numero(Valor);
            m_linea.TipoEntrega = QStringLiteral("4");
        } else if (Campo == QLatin1String("FechaEntrega")) {
            QString t = Valor;
            t.remove(QLatin1Char('-')).remove(QLatin1Char('/'));
            // Outside X12, six digits are taken as year and month and get the first day: "2024-05"
            // becomes "202405" and then "20240501".
            if (!m_x12 && t.size() == 6)
                t += QStringLiteral("01");
            m_linea.FechaEntrega = TextoAFechaEDI(t);
            finLinea();
        } else if (Campo == QLatin1String("SituacionPrograma")) {
            m_linea.SituacionPrograma = Valor;
        } else if (Campo == QLatin1String("Precio") && m_x12) {
            // An X12 line is stored as soon as it has a code and a quantity, so the price must be
            // read before the quantity to be part of it.
            m_linea.Precio = Numero(Valor);
        } else if (!m_x12 && (Campo == QLatin1String("PrecioBruto") || Campo == QLatin1String("PrecioNeto") ||
                              Campo == QLatin1String("Dto1"))) {
            // Price and discount values of EDIFACT are not kept; these fields matter because one
            // of them may lie in the closing segment.
            finLinea();
        } else {
            return false;
        }
        return true;
    }

    void CompletarLinea()
    {
        // Three rules. X12 needs a quantity and a code. EDIFACT ORDERS needs a quantity, a date
        // and the closing segment. Other EDIFACT formats need just a date, so a quantity of 0 is
        // stored as well, and the quantity has to come before the date.
        bool completa = false;
        if (m_x12)
            completa = m_linea.Cantidad != 0 && !m_linea.CodigoAlternativo.isEmpty();
        else if (m_formato == QLatin1String("ORDERS"))
            completa = m_linea.Cantidad != 0 && HayFecha(m_linea.FechaEntrega) && m_finDeLinea;
        else
            completa = HayFecha(m_linea.FechaEntrega);
        if (!completa)
            return;
        TAccionMensajeEDI a;
        a.Datos = m_linea;
        a.Datos.FechaMensaje = m_fechaMensaje;
        a.Datos.FormatoMensaje = m_formato;
        if (!m_x12)
            a.Datos.Precio = 0; // prices of EDIFACT orders only complete a line
        Mensaje().Acciones << a;
        // What belongs to one line is cleared, and the article stays for the next. In a schedule,
        // one code followed by 100 with a date and 200 with a date gives two lines of the same
        // article. In X12 the code goes too, so each line must bring its own.
        m_lineaDesdeArticulo = true;
        m_linea.Cantidad = 0;
        m_linea.FechaEntrega = QDateTime();
        m_linea.SituacionPrograma.clear();
        m_linea.TipoEntrega.clear();
        m_finDeLinea = false;
        if (m_x12) {
            m_linea.CodigoAlternativo.clear();
            m_codigoArticulo.clear();
        }
    }

    void CampoPie(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("CantidadTotalSuministrada")) {
            TotalSuministrado(Valor, QStringLiteral("CantidadTotalSuministrada ") + m_linea.CodigoAlternativo);
            return;
        }
        if (!UltimaEntrega(Campo, Valor))
            return;
        // Each field read adds an action once any of the three values is known, so one delivery
        // can give several: number 815, then quantity 40, then the date make three actions, each
        // fuller than the one before. Values that are all 0 or empty add none.
        if (m_linea.UltimoAlbaran > 0 || HayFecha(m_linea.FechaUltimoAlbaran) || m_linea.CantidadUltimoAlbaran > 0) {
            AccionUltimoAlbaran();
        }
    }

    bool m_x12;
    QChar m_componentes;
    // m_finLinea holds the prefix of the closing segment, whereas m_finDeLinea below tells whether
    // the last field that counts came from it.
    QString m_fechaMensaje, m_formato, m_finLinea, m_codigoArticulo;
    QDateTime m_fechaCabecera;
    bool m_finDeLinea = false;
};
// Lets unique_ptr free the whole libxml2 tree on every way out of LeerDocumentoXMLEDI.
struct TLiberarDocXMLEDI {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

QString TextoXmlEDI(const xmlChar* t)
{
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

QString NombreElementoXML(const xmlNode* n)
{
    // The prefix is kept as the document writes it, so an element "ns:Item" is found under
    // "ns:Item" and not under "Item".
    const QString nombre = TextoXmlEDI(n->name);
    return n->ns && n->ns->prefix ? TextoXmlEDI(n->ns->prefix) + QLatin1Char(':') + nombre : nombre;
}

// Flattens the tree into lists by element name, in document order with a parent ahead of its
// children. Nesting is lost: elements of one name share one list wherever they stand. For example,
// an Item with Qty "5" and the text Bolt adds a record with "Qty" as 5 and "Texto" as Bolt.
void RecogerElementos(const xmlNode* Primero, TDocumentoXMLEDI& Documento)
{
    for (const xmlNode* n = Primero; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        QHash<QString, QString> datos;
        for (const xmlAttr* a = n->properties; a; a = a->next) {
            // libxml2 returns a newly allocated string, with entities replaced, that has to be
            // freed here. It is null for an empty attribute, which TextoXmlEDI turns into an empty
            // text.
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            datos.insert(TextoXmlEDI(a->name), TextoXmlEDI(v));
            xmlFree(v);
        }
        QString texto;
        for (const xmlNode* c = n->children; c; c = c->next)
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
                texto += TextoXmlEDI(c->content);
        // Inserted after the attributes, so the element's own text replaces an attribute named
        // "Texto". Text inside child elements is not included.
        datos.insert(QStringLiteral("Texto"), texto.trimmed());
        Documento.Elementos[NombreElementoXML(n)] << datos;
        RecogerElementos(n->children, Documento);
    }
}


// This walk follows the template rather than the document: each entry acts once, in template
// order, and fetches its values by element name. The system section must therefore come first,
// since it sets the attribute and the repetitions, and the footer must follow the quantities and
// dates. The document is held by reference and has to outlive the walk.
class TRecorridoXML : public TRecorridoBase
{
public:
    TRecorridoXML(const TDocumentoXMLEDI& Documento, bool Vista) : m_doc(Documento), m_vista(Vista) {}

    TLecturaEDI Recorrer(const QList<TLineaPlantillaEDI>& Plantilla)
    {
        for (const TLineaPlantillaEDI& l : Plantilla)
            if (!l.Campo.isEmpty() && !l.Posicion.isEmpty())
                Campo(l.Seccion, l.Campo, l.Posicion);
        return m_lectura;
    }

private:
    QString Atributo() const
    {
        return m_tipoAtributo.isEmpty() ? QStringLiteral("Texto") : m_tipoAtributo;
    }
    // The value of the k-th element of that name (from 1).
    QString Valor(const QString& Elemento, const QString& Nombre, int k = 1) const
    {
        const QList<QHash<QString, QString>> lista = m_doc.Elementos.value(Elemento);
        return k >= 1 && k <= lista.size() ? lista[k - 1].value(Nombre) : QString();
    }
    // The value of schedule line k: the k-th repetition of a repeated element, else the
    // element whose name ends in k (a document that numbers its elements itself).
    QString ValorLinea(const QString& Elemento, int k) const
    {
        // For the element "Qty" and k = 2 this is the second "Qty" when it is declared as
        // repeated, and otherwise the first "Qty2".
        if (m_repetidos.contains(Elemento))
            return Valor(Elemento, Atributo(), k);
        return Valor(Elemento + QString::number(k), Atributo());
    }
    void Campo(const QString& Seccion, const QString& Campo, const QString& Elemento)
    {
        if (Seccion == kSistema) {
            if (Campo == QLatin1String("TipoAtributo")) {
                m_tipoAtributo = Elemento == QLatin1String("Texto") ? QString() : Elemento;
            } else if (Campo == QLatin1String("Repeticion")) {
                m_repetidos << Elemento;
                // With several repeated elements, the count of the last one declared sets the
                // number of lines; one with fewer repetitions gives empty texts for the rest.
                m_repeticiones = int(m_doc.Elementos.value(Elemento).size());
            }
        } else if (Seccion == kCabecera) {
            // The preview reads the header from the attribute "value" when an attribute is named.
            CampoCabecera(Campo, Valor(Elemento, m_vista && !m_tipoAtributo.isEmpty() ? QStringLiteral("value")
                                                                                       : Atributo()));
        } else if (Seccion == kLineasCabecera) {
            CampoArticulo(Campo, Valor(Elemento, Atributo()));
        } else if (Seccion == kLineasLineas) {
            // Empty values are added too, so position i of m_cantidades and m_fechas is the same
            // schedule line. If the second of three dates is absent, the third still meets its own
            // quantity.
            for (int k = 1; k <= m_repeticiones; ++k) {
                QString v = ValorLinea(Elemento, k);
                if (Campo == QLatin1String("Cantidad"))
                    m_cantidades << v.remove(QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(','));
                else if (Campo == QLatin1String("FechaEntrega"))
                    m_fechas << v.remove(QLatin1Char('-')).remove(QLatin1Char('/'));
            }
        } else if (Seccion == kLineasPie) {
            // An entry of this section stores the lines, whatever field it names.
            GrabarLineas();
        }
    }

    void CampoCabecera(const QString& Campo, const QString& Valor)
    {
        // An element the document lacks must not start a message or wipe a value.
        if (Valor.isEmpty())
            return;
        if (Campo == QLatin1String("NumeroMensaje")) {
            NuevoMensaje(Valor);
        } else if (Campo == QLatin1String("FechaMensaje")) {
            m_linea.FechaMensaje = FechaMensajeTexto(FechaDeTexto(Valor));
            m_lectura.FechasMensaje << m_linea.FechaMensaje;
        } else if (Campo == QLatin1String("FormatoMensaje")) {
            m_linea.FormatoMensaje = Valor;
            m_lectura.FormatoMensaje = Valor;
        } else if (Campo == QLatin1String("SuProveedor")) {
            m_lectura.SuProveedor = Valor;
        }
    }

    // There is one article for the lines collected: these values go into m_linea, and GrabarLineas
    // copies them into each line it stores.
    void CampoArticulo(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("CodigoAlternativo")) {
            m_linea.CodigoAlternativo = Valor;
        } else if (Campo == QLatin1String("CodigoEAN")) {
            m_linea.CodigoEAN = Valor;
        } else if (Campo == QLatin1String("SuPedido")) {
            m_linea.SuPedido = Valor;
        } else if (Campo == QLatin1String("PuntoDescarga")) {
            m_linea.PuntoDescarga = Valor;
            m_lectura.PuntoDescarga = Valor;
        } else {
            UltimaEntrega(Campo, Valor);
        }
    }

    // Every line collected so far whose quantity and date are both given.
    void GrabarLineas()
    {
        // Without a date for each quantity the pairs cannot be matched, so none is stored. The
        // check also keeps m_fechas[i] below within range; dates in excess are ignored.
        if (m_fechas.size() < m_cantidades.size()) {
            Mensaje().Error = QStringLiteral("hay menos fechas de entrega que cantidades");
            return;
        }
        for (qsizetype i = 0; i < m_cantidades.size(); ++i) {
            TLineaLeidaEDI l = m_linea;
            l.Cantidad = Numero(m_cantidades[i]);
            l.FechaEntrega = TextoAFechaEDI(m_fechas[i]);
            if (l.Cantidad == 0 || !HayFecha(l.FechaEntrega))
                continue;
            TAccionMensajeEDI a;
            a.Datos = l;
            Mensaje().Acciones << a;
        }
    }

    const TDocumentoXMLEDI& m_doc;
    bool m_vista;
    QString m_tipoAtributo;
    QStringList m_repetidos, m_cantidades, m_fechas;
    int m_repeticiones = 0;
};

// The VDA 4905 walk: each record against every template line whose record type begins it.
class TRecorridoVDA : public TRecorridoBase
{
public:
    // The date and quantity pairs one record can hold, and the size of the three slot arrays.
    static constexpr int kPlazos = 8;

    TLecturaEDI Recorrer(const QStringList& Registros, const QList<TLineaPlantillaEDI>& Plantilla)
    {
        // Slot fields are left out of this check because their positions hold several pairs and
        // are read pair by pair. The others need a record type, a start from 1 and a length, as in
        // "511.6.9": nine characters from column 6 of the 511 records.
        for (const TLineaPlantillaEDI& l : Plantilla)
            if (!l.Campo.isEmpty() && !EsPlazo(l) && !PosicionFija(l.Posicion)) {
                m_lectura.Error = QStringLiteral("La posición ") + l.Posicion + QStringLiteral(" del campo ") +
                                  l.Campo + QStringLiteral(" de la plantilla no es válida");
                return m_lectura;
            }
        for (const QString& registro : Registros)
            for (const TLineaPlantillaEDI& l : Plantilla) {
                // The record type is the text before the first dot. An empty one is passed over,
                // as it would match every record.
                const QString tipo = l.Posicion.section(QLatin1Char('.'), 0, 0);
                if (l.Campo.isEmpty() || tipo.isEmpty() || !registro.startsWith(tipo))
                    continue;
                if (EsPlazo(l))
                    CampoPlazos(l, registro);
                else if (const QString v = Texto(registro, l.Posicion, 1); !v.isEmpty())
                    Campo(l.Seccion, l.Campo, v);
            }
        return m_lectura;
    }

private:
    static bool EsPlazo(const TLineaPlantillaEDI& l)
    {
        return l.Seccion == kLineasLineas &&
               (l.Campo == QLatin1String("Cantidad") || l.Campo == QLatin1String("FechaEntrega"));
    }
    static bool PosicionFija(const QString& Posicion)
    {
        const QStringList partes = Posicion.split(QLatin1Char('.'));
        bool okI = false, okL = false;
        return partes.size() >= 3 && partes[1].toInt(&okI) >= 1 && okI && partes[2].toInt(&okL) >= 0 && okL;
    }
    // The text of pair k (from 1) of the position, blanks trimmed; "" when the pair is missing,
    // is no whole number, or lies beyond the record.
    static QString Texto(const QString& Registro, const QString& Posicion, int k)
    {
        const QStringList partes = Posicion.split(QLatin1Char('.'));
        bool okI = false, okL = false;
        // Pair k sits at parts 2k-1 and 2k. In "513.6.6.12.9" the first pair is six characters
        // from column 6 and the second nine from column 12. Columns count from 1, hence the inicio
        // - 1 below.
        const int inicio = partes.value(2 * k - 1).toInt(&okI), largo = partes.value(2 * k).toInt(&okL);
        if (!okI || !okL || inicio < 1 || largo < 0)
            return {};
        return Registro.mid(inicio - 1, largo).trimmed();
    }
    static bool FueraDelRegistro(const QString& Registro, const QString& Posicion, int k)
    {
        const QStringList partes = Posicion.split(QLatin1Char('.'));
        bool okI = false, okL = false;
        const int inicio = partes.value(2 * k - 1).toInt(&okI), largo = partes.value(2 * k).toInt(&okL);
        // Tells a record that was cut short from a slot that is merely blank. Nine characters from
        // column 120 end at column 128, so a record of 126 characters is too short.
        return okI && okL && inicio >= 1 && inicio + largo - 1 > Registro.size();
    }

    void Campo(const QString& Seccion, const QString& Campo, const QString& Valor)
    {
        if (Seccion == kCabecera) {
            if (Campo == QLatin1String("NumeroMensaje")) {
                NuevoMensaje(Valor);
            } else if (Campo == QLatin1String("FechaMensaje")) {
                // Kept as a date as well as text, because GrabarPlazos dates the backlog and
                // urgent slots with it.
                m_fechaMensaje = FechaDeTexto(Valor);
                m_linea.FechaMensaje = FechaMensajeTexto(m_fechaMensaje);
                m_lectura.FechasMensaje << m_linea.FechaMensaje;
            } else if (Campo == QLatin1String("FormatoMensaje")) {
                m_linea.FormatoMensaje = Valor;
                m_lectura.FormatoMensaje = Valor;
            } else if (Campo == QLatin1String("SuProveedor")) {
                m_lectura.SuProveedor = Valor;
            }
        } else if (Seccion == kLineasCabecera) {
            CampoArticulo(Campo, Valor);
        } else if (Seccion == kLineasPie) {
            if (Campo == QLatin1String("CantidadTotalSuministrada")) {
                TotalSuministrado(Valor, QStringLiteral("CantidadTotalSuministrada"));
            } else if (UltimaEntrega(Campo, Valor) &&
                       (m_linea.UltimoAlbaran > 0 || HayFecha(m_linea.FechaUltimoAlbaran) ||
                        m_linea.CantidadUltimoAlbaran > 0)) {
                AccionUltimoAlbaran();
            }
        }
    }


    void LimpiarPlazos()
    {
        for (int k = 0; k < kPlazos; ++k) {
            m_cantidades[k] = 0;
            m_fechas[k] = QDateTime();
            m_marcas[k].clear();
        }
        m_linea.SituacionPrograma.clear();
        m_linea.TipoEntrega.clear();
    }

    void CampoArticulo(const QString& Campo, const QString& Valor)
    {
        if (Campo == QLatin1String("CodigoAlternativo") || Campo == QLatin1String("CodigoEAN")) {
            NuevoArticuloLinea();
            // Quantities still waiting for dates belong to the previous article and must not be
            // joined with dates of the new one.
            LimpiarPlazos();
            (Campo == QLatin1String("CodigoEAN") ? m_linea.CodigoEAN : m_linea.CodigoAlternativo) = Valor;
        } else {
            DatoArticulo(Campo, Valor);
        }
    }

    // A slot date in the VDA codes; false (with the message's error set) when it cannot be
    // read at all. An empty date means the slot is not stored.
    bool FechaPlazo(const QString& Texto, int k)
    {
        QString d = Texto;
        d.remove(QLatin1Char('-')).remove(QLatin1Char('/'));
        m_marcas[k].clear();
        m_fechas[k] = QDateTime();
        if (d == QLatin1String("333333") || d == QLatin1String("444444")) {
            // The mark becomes the delivery type "3" or "4". The slot gets no date here;
            // GrabarPlazos gives it the message's date.
            m_marcas[k] = d.left(1);
            return true;
        }
        // Another length is no error: the slot stays without a date and is passed over when
        // storing.
        if (d.size() != 6)
            return true;
        const QString mes = d.mid(2, 2), dia = d.mid(4, 2);
        // Month 00 means a week: "240012" is week 12 of year 24 and is dated on its fifth day, the
        // Friday. A week that does not exist costs its own slot and a warning, while letters, as
        // in "2400AB", set the message's error and stop the record.
        if (mes == QLatin1String("00")) {
            bool okA = false, okS = false;
            const int anio = d.left(2).toInt(&okA), semana = d.mid(4, 2).toInt(&okS);
            if (!okA || !okS) {
                Mensaje().Error = QStringLiteral("la fecha de semana ") + d + QStringLiteral(" no es válida");
                return false;
            }
            const QDate viernes = FechaSemana(AnioCuatroCifras(anio), semana, 5);
            if (!viernes.isValid())
                Mensaje().Avisos << QStringLiteral("La semana ") + d + QStringLiteral(" del mensaje ") +
                                        Mensaje().Numero + QStringLiteral(" no existe: no se graba su cantidad");
            else
                m_fechas[k] = InicioDia(viernes);
            return true;
        }
        // Day 00 means the whole month: "240200" is first read as "240201" and then moved to the
        // last day of February.
        if (dia == QLatin1String("00")) {
            const QDateTime primero = TextoAFechaEDI(d.left(4) + QStringLiteral("01"));
            if (HayFecha(primero))
                m_fechas[k] = InicioDia(UltimoDiaMes(primero.date()));
            return true;
        }
        const QDateTime f = TextoAFechaEDI(d);
        if (HayFecha(f))
            m_fechas[k] = f;
        return true;
    }

    void CampoPlazos(const TLineaPlantillaEDI& l, const QString& Registro)
    {
        // A blank first pair makes the entry do nothing for this record, and the slots keep what
        // they hold.
        if (Texto(Registro, l.Posicion, 1).isEmpty())
            return;
        const bool cantidad = l.Campo == QLatin1String("Cantidad");
        // Quantities and dates come from separate template entries, so each pass fills one half of
        // the slots. A date is read only where the slot already has a quantity, which means the
        // quantity entry must act before the date entry.
        for (int k = 0; k < kPlazos; ++k) {
            const QString v = Texto(Registro, l.Posicion, k + 1);
            if (cantidad) {
                m_cantidades[k] = v.isEmpty() ? 0 : Numero(v);
                if (v.isEmpty() && FueraDelRegistro(Registro, l.Posicion, k + 1))
                    Mensaje().Avisos << QStringLiteral("El registro ") + Registro.left(3) +
                                            QStringLiteral(" del mensaje ") + Mensaje().Numero +
                                            QStringLiteral(" es demasiado corto para el plazo ") +
                                            QString::number(k + 1) + QStringLiteral(": no se graba");
            } else if (m_cantidades[k] != 0 && !FechaPlazo(v, k)) {
                // Leaves without storing any slot, including those whose dates were read just
                // before.
                return;
            }
        }
        GrabarPlazos();
    }

    // Called after each half, and stores the slots that have a quantity and either a date or a
    // mark. With 100 marked "3" and 50 dated 22 March, it stores 100 as backlog on the message's
    // date and 50 on 22 March.
    void GrabarPlazos()
    {
        bool grabado = false;
        for (int k = 0; k < kPlazos; ++k) {
            const bool marca = !m_marcas[k].isEmpty();
            if (m_cantidades[k] == 0 || (!marca && !HayFecha(m_fechas[k])))
                continue;
            TLineaLeidaEDI l = m_linea;
            l.Cantidad = m_cantidades[k];
            l.TipoEntrega = m_marcas[k];
            l.SituacionPrograma.clear();
            l.FechaEntrega = marca ? m_fechaMensaje : m_fechas[k];
            if (marca && !HayFecha(m_fechaMensaje)) {
                Mensaje().Error = QStringLiteral("un plazo atrasado o urgente necesita la fecha del mensaje");
                return;
            }
            TAccionMensajeEDI a;
            a.Datos = l;
            Mensaje().Acciones << a;
            grabado = true;
        }
        // The slots are cleared once something has been stored. Otherwise they stay, as after the
        // quantities, waiting for their dates.
        if (grabado) {
            LimpiarPlazos();
            m_lineaDesdeArticulo = true;
        }
    }

    QDateTime m_fechaMensaje;
    // The three arrays run in parallel: index k is the same slot in each, and a quantity of 0
    // means the slot is unused.
    double m_cantidades[kPlazos] = {};
    QDateTime m_fechas[kPlazos];
    QString m_marcas[kPlazos];
};

// The fixed Odette DELINS and EDIFACT DELFOR layouts.
class TRecorridoFijo : public TRecorridoBase
{
public:
    TLecturaEDI Recorrer(const QList<TSegmentoEDI>& Segmentos, const QString& Formato)
    {
        m_lectura.Numeracion =
            Formato == QLatin1String("DELINS") ? TLecturaEDI::Reemplazar : TLecturaEDI::PreguntarComoNuevo;
        m_linea.FormatoMensaje = Formato;
        // The index is handed to Delfor because a delivery date there also depends on the segment
        // after it. Formats other than these two give a reading without messages.
        for (qsizetype i = 0; i < Segmentos.size(); ++i) {
            if (Formato == QLatin1String("DELINS"))
                Odette(Segmentos[i]);
            else if (Formato == QLatin1String("DELFOR"))
                Delfor(Segmentos, i);
        }
        return m_lectura;
    }

private:
    void Linea()
    {
        TAccionMensajeEDI a;
        a.Datos = m_linea;
        // The last RAN number read travels as the line's remarks.
        a.Datos.Observaciones = m_ran;
        Mensaje().Acciones << a;
    }
    static QDateTime Fecha(const QString& Texto)
    {
        return Texto.isEmpty() ? QDateTime() : FechaOCero(Texto);
    }

    void Odette(const TSegmentoEDI& s)
    {
        const QString& t = s.Etiqueta;
        if (t == QLatin1String("MID")) {
            NuevoMensaje(s.Elemento(1));
            m_linea.FechaMensaje = FechaMensajeTexto(FechaDeTexto(s.Valor(2, 0)));
        } else if (t == QLatin1String("CSG")) {
            m_linea.PuntoDescarga = s.Elemento(2);
        } else if (t == QLatin1String("ARD")) {
            m_linea.CodigoAlternativo = s.Valor(1, 0);
            m_linea.SuPedido = s.Valor(3, 0);
        } else if (t == QLatin1String("PDN")) {
            // Cleared before the "NO RECEIVING" exit, so an article without receipts does not show
            // the delivery of the one before.
            m_linea.UltimoAlbaran = 0;
            m_linea.FechaUltimoAlbaran = QDateTime();
            m_linea.CantidadUltimoAlbaran = 0;
            if (s.Elemento(1) == QLatin1String("NO RECEIVING"))
                return;
            const QString albaran = s.Valor(1, 0).trimmed();
            // Starts true for an empty number: a segment without one is accepted as 0, while one
            // that is no whole number sets the message's error.
            bool ok = albaran.isEmpty();
            if (!albaran.isEmpty())
                m_linea.UltimoAlbaran = albaran.toInt(&ok);
            if (!ok)
                Mensaje().Error = QStringLiteral("el albarán ") + albaran + QStringLiteral(" no es un número");
            m_linea.FechaUltimoAlbaran = Fecha(s.Valor(1, 1));
            m_linea.CantidadUltimoAlbaran = s.Valor(2, 1).isEmpty() ? 0 : Numero(s.Valor(2, 1));
        } else if (t == QLatin1String("DEL")) {
            m_linea.Cantidad = Numero(s.Valor(2, 0));
            m_linea.TipoEntrega = s.Valor(2, 2);
            m_linea.SituacionPrograma = s.Valor(2, 3);
            // A zero quantity stores nothing. From here on the line is stored even when neither a
            // date nor a week can be read, with an empty delivery date.
            if (m_linea.Cantidad == 0)
                return;
            m_linea.FechaEntrega = QDateTime();
            if (!s.Valor(1, 0).isEmpty()) {
                m_linea.FechaEntrega = Fecha(s.Valor(1, 0));
            } else if (const QString semana = s.Valor(1, 4); !semana.isEmpty()) {
                // YYWW: the Monday of the week after it.
                bool okA = false, okS = false;
                const int anio = semana.left(2).toInt(&okA), numero = semana.mid(2, 2).toInt(&okS);
                const QDate lunes = okA && okS ? FechaSemana(2000 + anio, numero, 1) : QDate();
                // "2412" is week 12 of 2024, whose Monday is 18 March by ISO weeks, so the line is
                // dated 25 March.
                if (lunes.isValid())
                    m_linea.FechaEntrega = InicioDia(lunes.addDays(7));
            }
            Linea();
        }
    }

    static QString Calificador(const TSegmentoEDI& s) { return s.Valor(1, 0); }

    // Each segment updates m_linea, and the order of arrival does the rest: LIN opens an article,
    // QTY sets the quantity and a delivery date then stores the line. Most codes and values are
    // the first two components of the first element, read into q and v.
    void Delfor(const QList<TSegmentoEDI>& Segmentos, qsizetype i)
    {
        const TSegmentoEDI& s = Segmentos[i];
        const QString& t = s.Etiqueta;
        const QString q = Calificador(s), v = s.Valor(1, 1);
        if (t == QLatin1String("BGM")) {
            NuevoMensaje(s.Elemento(2));
            m_recibido = 0;
            m_programado = 0;
        } else if (t == QLatin1String("DTM")) {
            if (q == QLatin1String("137"))
                m_linea.FechaMensaje = FechaMensajeTexto(FechaDeTexto(v));
            FechaEntrega(Segmentos, i);
        } else if (t == QLatin1String("LIN")) {
            // In "LIN+1++ABC123:IN" this takes ABC123. The quantity goes back to 0 so that a date
            // arriving before the article's first QTY stores no line.
            m_linea.CodigoAlternativo = s.Valor(3, 0);
            m_linea.SuPedido.clear();
            m_linea.UltimoAlbaran = 0;
            m_linea.Cantidad = 0;
        } else if (t == QLatin1String("LOC")) {
            if (s.Elemento(1) == QLatin1String("11"))
                m_linea.PuntoDescarga = s.Elemento(2);
        } else if (t == QLatin1String("RFF")) {
            if (q == QLatin1String("ON")) {
                m_linea.SuPedido = v;
            } else if (q == QLatin1String("AAK") || q == QLatin1String("AAU")) {
                m_linea.UltimoAlbaran = Entero(v);
                if (m_linea.UltimoAlbaran > 0)
                    AccionUltimoAlbaran();
            } else if (q == QLatin1String("CW")) {
                m_ran = v;
            }
        } else if (t == QLatin1String("QTY")) {
            Cantidad(q, v);
        } else if (t == QLatin1String("SCC")) {
            m_linea.SituacionPrograma = s.Elemento(1);
        }
    }

    void Cantidad(const QString& q, const QString& v)
    {
        // Ordinary, backlog and urgent quantities just wait in m_linea until FechaEntrega stores
        // them.
        if (q == QLatin1String("113") || q == QLatin1String("1")) {
            m_linea.Cantidad = Numero(v);
            m_linea.TipoEntrega.clear();
        } else if (q == QLatin1String("48") || q == QLatin1String("12")) {
            m_linea.CantidadUltimoAlbaran = Numero(v);
        } else if (q == QLatin1String("83") || q == QLatin1String("84")) {
            m_linea.Cantidad = Numero(v);
            m_linea.TipoEntrega = q == QLatin1String("83") ? QStringLiteral("3") : QStringLiteral("4");
        } else if (q == QLatin1String("70")) {
            m_recibido = Numero(v);
            OtrosDatos(QStringLiteral("CantidadTotalSuministrada"), v);
        } else if (q == QLatin1String("78")) {
            // What was scheduled so far and is not received yet is backlog.
            m_programado = Numero(v);
            // With 900 received (QTY+70) and 1000 scheduled (QTY+78), 100 is stored at once as
            // backlog, under the delivery date m_linea has at that moment. The received quantity
            // must come first; when it covers the schedule, no line is added.
            if (m_programado - m_recibido > 0) {
                m_linea.Cantidad = m_programado - m_recibido;
                m_linea.TipoEntrega = QStringLiteral("3");
                Linea();
                m_recibido = 0;
            }
        }
    }

    // A delivery date (DTM+2 or +63) with what the segment after it adds: the RAN number, or
    // the date a DTM+64 gives instead; then the last delivery's date (DTM+171 or +50).
    void FechaEntrega(const QList<TSegmentoEDI>& Segmentos, qsizetype i)
    {
        const TSegmentoEDI* actual = &Segmentos[i];
        const QString q = Calificador(*actual);
        if (q == QLatin1String("2") || q == QLatin1String("63")) {
            m_linea.FechaEntrega = Fecha(actual->Valor(1, 1));
            if (i + 1 < Segmentos.size()) {
                // From here actual is the next segment, so the test for the last delivery's date
                // further down looks at that one instead of the delivery date.
                actual = &Segmentos[i + 1];
                const QString siguiente = Calificador(*actual);
                if (siguiente == QLatin1String("CW"))
                    m_ran = actual->Valor(1, 1);
                else if (siguiente == QLatin1String("64") && actual->Etiqueta == QLatin1String("DTM"))
                    m_linea.FechaEntrega = Fecha(actual->Valor(1, 1));
            }
            // The quantity is kept after storing, so one quantity followed by two delivery dates
            // gives two lines of that quantity.
            if (m_linea.Cantidad != 0)
                Linea();
        }
        const QString ultimo = Calificador(*actual);
        if (actual->Etiqueta == QLatin1String("DTM") && (ultimo == QLatin1String("171") || ultimo == QLatin1String("50"))) {
            m_linea.FechaUltimoAlbaran = Fecha(actual->Valor(1, 1));
            // The number comes from an earlier RFF, so a date without a known delivery number
            // records nothing.
            if (m_linea.UltimoAlbaran != 0 && HayFecha(m_linea.FechaUltimoAlbaran))
                AccionUltimoAlbaran();
        }
    }

    QString m_ran;
    double m_recibido = 0, m_programado = 0;
};
} // namespace

TLecturaEDI RecorrerEDIFACT(const QList<TSegmentoEDI>& Segmentos, const QList<TLineaPlantillaEDI>& Plantilla)
{
    // A new walk object for each call, so nothing carries over from one document to the next. The
    // separator given here is not consulted, because EDIFACT components arrive already split.
    return TRecorridoSegmentos(false, QLatin1Char(':')).Recorrer(Segmentos, Plantilla);
}

TLecturaEDI RecorrerX12(const QList<TSegmentoEDI>& Segmentos, const QList<TLineaPlantillaEDI>& Plantilla,
                        QChar SeparadorComponentes, const std::function<QString(const QString&)>& CodigoAlternativoDeArticulo)
{
    TRecorridoSegmentos recorrido(true, SeparadorComponentes);
    recorrido.CodigoAlternativoDeArticulo = CodigoAlternativoDeArticulo;
    return recorrido.Recorrer(Segmentos, Plantilla);
}

bool LeerDocumentoXMLEDI(const QString& Texto, TDocumentoXMLEDI& Documento, QString& Error)
{
    // Emptied first, so a failed reading leaves no elements of an earlier document.
    Documento = TDocumentoXMLEDI();
    const QByteArray bytes = Texto.toUtf8();
    std::unique_ptr<xmlDoc, TLiberarDocXMLEDI> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC));
    // A document with a DOCTYPE is refused along with one that does not parse, so entities it
    // defines itself are not expanded into the data.
    if (!doc || doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get())) {
        Error = QStringLiteral("El mensaje no es un documento XML válido");
        return false;
    }
    RecogerElementos(xmlDocGetRootElement(doc.get()), Documento);
    return true;
}

TLecturaEDI RecorrerXML(const TDocumentoXMLEDI& Documento, const QList<TLineaPlantillaEDI>& Plantilla, bool Vista)
{
    return TRecorridoXML(Documento, Vista).Recorrer(Plantilla);
}

QStringList RegistrosVDA(const QString& Texto)
{
    const QStringList lineas = DividirLineas(Texto);
    // Text with line breaks already has one record per line. A single line is cut into records of
    // 128 characters: 300 characters give 128, 128 and 44.
    if (lineas.size() != 1)
        return lineas;
    QStringList registros;
    const QString& t = lineas[0];
    // For an exact multiple of 128 the last piece is empty, which has no effect because no record
    // type matches it.
    for (qsizetype i = 0; i <= t.size(); i += 128)
        registros << t.mid(i, 128);
    return registros;
}

TLecturaEDI RecorrerVDA(const QStringList& Registros, const QList<TLineaPlantillaEDI>& Plantilla)
{
    return TRecorridoVDA().Recorrer(Registros, Plantilla);
}

TLecturaEDI RecorrerDELINSDELFOR(const QList<TSegmentoEDI>& Segmentos, const QString& Formato)
{
    return TRecorridoFijo().Recorrer(Segmentos, Formato);
}
