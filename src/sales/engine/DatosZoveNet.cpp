// The Zove Net party register and preferences: two small XML documents written with libxml2's
// writer (names and texts in CDATA sections, split where a text holds "]]>", other values
// escaped), saved as UTF-8 with a byte-order mark and CR LF line ends into the platform's
// folder and handed to the platform transfer with their manifest.

#include "sales/engine/TMDFacturacion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <libxml/xmlwriter.h>

#include <memory>

namespace
{

// One document being written; the text comes out with CR LF line ends and no final break.
class TEscritorXML
{
public:
    TEscritorXML() : m_buffer(xmlBufferCreate()), m_w(xmlNewTextWriterMemory(m_buffer, 0))
    {
        // The prolog is written on construction, so whoever owns the object starts at once with
        // the root element.
        xmlTextWriterSetIndent(m_w, 1);
        xmlTextWriterSetIndentString(m_w, BAD_CAST "  ");
        xmlTextWriterStartDocument(m_w, "1.0", "UTF-8", nullptr);
    }
    ~TEscritorXML()
    {
        // Texto already frees the writer and sets it to null, so this covers an object destroyed
        // before its text was taken. The buffer goes last, because freeing the writer may still
        // flush into it.
        if (m_w)
            xmlFreeTextWriter(m_w);
        xmlBufferFree(m_buffer);
    }
    TEscritorXML(const TEscritorXML&) = delete;
    TEscritorXML& operator=(const TEscritorXML&) = delete;

    void Abrir(const char* elemento) { xmlTextWriterStartElement(m_w, BAD_CAST elemento); }
    void Cerrar() { xmlTextWriterEndElement(m_w); }
    void Atributo(const char* nombre, const QString& valor)
    {
        xmlTextWriterWriteAttribute(m_w, BAD_CAST nombre, BAD_CAST Normalizado(valor).constData());
    }
    void Elemento(const char* nombre, const QString& valor)
    {
        xmlTextWriterWriteElement(m_w, BAD_CAST nombre, BAD_CAST Normalizado(valor).constData());
    }
    // A text in CDATA sections: a "]]>" inside ends one section after "]]" and opens the next.
    void ElementoCDATA(const char* nombre, const QString& valor)
    {
        Abrir(nombre);
        CDATA(valor);
        Cerrar();
    }
    // A preference: its key as attribute, its value in CDATA.
    void VariableCDATA(const QString& clave, const QString& valor)
    {
        Abrir("variable");
        Atributo("key", clave);
        CDATA(valor);
        Cerrar();
    }
    void CDATA(const QString& valor)
    {
        // The sequence "]]>" would end a section early, so its three characters are shared between
        // two sections. "a]]>b" splits into "a" and "b" and is written as the sections "a]]" and
        // ">b"; a reader that joins them gets the original text back. A middle piece receives both
        // additions. An empty value still gives one piece, hence one call.
        const QStringList trozos = valor.split(QStringLiteral("]]>"));
        for (int i = 0; i < trozos.size(); ++i) {
            const QString t = (i > 0 ? QStringLiteral(">") : QString()) + trozos[i] +
                              (i + 1 < trozos.size() ? QStringLiteral("]]") : QString());
            xmlTextWriterWriteCDATA(m_w, BAD_CAST Normalizado(t).constData());
        }
    }
    // Can be called once, after the last element: it closes the document and frees the writer, so
    // nothing can be written afterwards. The buffer is read only after the free, when no output is
    // left in the writer.
    QString Texto()
    {
        xmlTextWriterEndDocument(m_w);
        xmlFreeTextWriter(m_w);
        m_w = nullptr;
        QString t = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)));
        // The final breaks are dropped here and GuardarUTF8 adds exactly one back, so a saved file
        // ends in a single CR LF.
        while (t.endsWith(QLatin1Char('\n')))
            t.chop(1);
        // Each "\n" becomes CR LF, those inside CDATA texts included. That relies on Normalizado
        // having reduced the values first: a CR LF left in a section would come out as CR CR LF.
        return t.replace(QLatin1Char('\n'), kCRLF);
    }

private:
    // Values keep their line breaks as single "\n": the document's line ends become CR LF once.
    static QByteArray Normalizado(const QString& v)
    {
        QString t = v;
        return t.replace(kCRLF, QStringLiteral("\n")).toUtf8();
    }
    // Must stay declared before m_w: members are initialised in declaration order, and the writer
    // is created over this buffer.
    xmlBufferPtr m_buffer;
    xmlTextWriterPtr m_w;
};

// UTF-8 with byte-order mark, the document's last line ended too.
bool GuardarUTF8(const QString& Ruta, const QString& Texto)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the previous file as it was. The results of the writes need no check of their
    // own, since commit returns false after a write error.
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("\xEF\xBB\xBF");
    f.write((Texto + kCRLF).toUtf8());
    return f.commit();
}
} // namespace

// Judges the form alone: at least nine characters and none of the four separators. "B12345678"
// passes, "B-12345678" does not, and an empty code fails on its length.
bool TMDFacturacion::EsCIFValido(const QString& CIF)
{
    if (CIF.size() <= 8)
        return false;
    for (QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char(' ')})
        if (CIF.contains(c))
            return false;
    return true;
}

QString TMDFacturacion::GetDatosClienteZNE(const QString& DesdeCliente, const QString& HastaCliente)
{
    int desde = 0, hasta = 0;
    // Both bounds must read as integers; otherwise the result is empty before any query runs. A
    // failed query gives the same empty result.
    if (!rutinas::LeerEntero(DesdeCliente.trimmed(), desde) || !rutinas::LeerEntero(HastaCliente.trimmed(), hasta))
        return {};
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT CIF, RazonSocial, CadenaConexionEDI, Nombre, Instrucciones "
                                                 "FROM CLIENTE WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
                                  {desde, hasta});
    if (!r.ok)
        return {};
    TEscritorXML x;
    x.Abrir("zneBulkPartiesRegister");
    bool alguno = false;
    for (const auto& fila : r.rows) {
        const QString cif = fila.value(0).toString();
        if (!EsCIFValido(cif))
            continue;
        alguno = true;
        // RazonSocial names the party, and Nombre stands in when it is empty.
        const QString nombre = fila.value(1).toString().isEmpty() ? fila.value(3).toString() : fila.value(1).toString();
        if (nombre.isEmpty())
            continue;
        const QString instrucciones = fila.value(4).toString();
        // The address is taken only when the customer's invoice issue kind contains "E-Mail ZNE".
        // With any other kind it stays empty and the emailAddress element is left out, even if the
        // instructions hold an address.
        const QString correo = ValorClave(QStringLiteral("TipoEmisionFactura"), instrucciones).contains(QLatin1String("E-Mail ZNE"))
                                   ? ValorClave(QStringLiteral("EMailEnvioFactura"), instrucciones)
                                   : QString();
        const QString buzon = ValorClave(QStringLiteral("NumeroBuzonPVA"), fila.value(2).toString());
        x.Abrir("party");
        x.Atributo("id", cif);
        x.ElementoCDATA("name", nombre);
        if (!correo.isEmpty())
            x.Elemento("emailAddress", correo);
        if (!buzon.isEmpty())
            x.Elemento("ean13", buzon);
        x.Cerrar();
    }
    x.Cerrar();
    const QString texto = x.Texto();
    // When no row in the range has an acceptable CIF, the caller gets an empty string instead of a
    // document with a bare root.
    return alguno ? texto : QString();
}

QString TMDFacturacion::GetDatosConfiguracionZNE(
    const QString& CorreoRemitenteDefecto, const QString& TituloMensajeDefecto, const QString& CuerpoMensajeDefecto,
    const QString& CorreoRemitenteES, const QString& TituloMensajeES, const QString& CuerpoMensajeES,
    const QString& CorreoRemitenteEN, const QString& TituloMensajeEN, const QString& CuerpoMensajeEN,
    const QString& CorreoRemitenteFR, const QString& TituloMensajeFR, const QString& CuerpoMensajeFR,
    const QString& ClavePublica, const QString& CodigoEAN, const QString& InformacionWebRelaciones)
{
    TEscritorXML x;
    x.Abrir("znePreferences");
    // The entries point at the parameters, so the table is valid only during this call.
    const struct
    {
        const char* sufijo;
        const QString *correo, *titulo, *cuerpo;
    } idiomas[] = {{"", &CorreoRemitenteDefecto, &TituloMensajeDefecto, &CuerpoMensajeDefecto},
                   {"@ES", &CorreoRemitenteES, &TituloMensajeES, &CuerpoMensajeES},
                   {"@EN", &CorreoRemitenteEN, &TituloMensajeEN, &CuerpoMensajeEN},
                   {"@FR", &CorreoRemitenteFR, &TituloMensajeFR, &CuerpoMensajeFR}};
    QList<QPair<QString, QString>> variables;
    for (const auto& i : idiomas) {
        const bool completo = !i.correo->isEmpty() && !i.titulo->isEmpty() && !i.cuerpo->isEmpty();
        // The default entry has an empty suffix, so its first character is the terminator and its
        // three variables are written even when empty. A language is written whole or not at all:
        // with sender and subject for "@ES" but no body, none of its three keys appears.
        if (*i.sufijo && !completo)
            continue;
        variables.append({QStringLiteral("pdf_mail.from") + QLatin1String(i.sufijo), *i.correo});
        variables.append({QStringLiteral("pdf_mail.subject") + QLatin1String(i.sufijo), *i.titulo});
        variables.append({QStringLiteral("pdf_mail.body") + QLatin1String(i.sufijo), *i.cuerpo});
    }
    // The key entry is written even when empty, unlike the two optional variables that follow.
    variables.append({QStringLiteral("certificate.public_key"), ClavePublica});
    if (!InformacionWebRelaciones.isEmpty())
        variables.append({QStringLiteral("trafficlight.body"), InformacionWebRelaciones});
    if (!CodigoEAN.isEmpty())
        variables.append({QStringLiteral("ean13"), CodigoEAN});
    for (const auto& [clave, valor] : variables)
        x.VariableCDATA(clave, valor);
    x.Cerrar();
    return x.Texto();
}

// A failed query, a table without rows and a blank folder all give an empty string, which both
// senders report as an undefined folder.
QString TMDFacturacion::CarpetaZoveNet() const
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT CarpetaDocumentosZOVENET FROM PARAODET"));
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
}

QString TMDFacturacion::NombreCopiaPreferencias(const QDateTime& Ahora)
{
    // The time carries no colons, which Windows file names do not allow: 14:07:09 gives "140709".
    // Copies made within the same second share one name.
    return QStringLiteral("Preferences-") + Ahora.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".xml");
}

namespace
{
// Returns an empty string on success and otherwise the reason to show. Both platform functions
// must be set before either is called. Acceptance is judged by a non-empty answer from the
// transfer, and a refusal without a text gets a general message so that it cannot pass for
// success.
QString EnviarArchivo(const QString& Protocolo, const QString& Archivo)
{
    const TMDFacturacion::TZoveNet& zn = TMDFacturacion::ZoveNet();
    if (!zn.GetManifestZoveNet || !zn.EnviarArchivoZoveNet)
        return QStringLiteral("La plataforma Zove Net no está disponible");
    QString error;
    const QString manifiesto = zn.GetManifestZoveNet(Protocolo, Archivo, {}, {}, {}, {}, {});
    if (zn.EnviarArchivoZoveNet(Archivo, manifiesto, error).isEmpty())
        return error.isEmpty() ? QStringLiteral("La plataforma Zove Net no ha aceptado el archivo") : error;
    return {};
}
} // namespace

QString TMDFacturacion::EnviarDatosClienteZNE(const QString& Datos)
{
    const QString carpeta = CarpetaZoveNet();
    if (carpeta.isEmpty())
        return QStringLiteral("No se ha definido la carpeta de documentos de Zove Net");
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("BulkParties.xml"));
    // The file has to be complete on disk before the transfer, which receives its path and not its
    // content. The name is fixed, so each sending replaces the previous register.
    if (!GuardarUTF8(archivo, Datos))
        return QStringLiteral("No se puede escribir ") + archivo;
    return EnviarArchivo(QStringLiteral("BULK_PARTIES"), archivo);
}

QString TMDFacturacion::EnviarDatosConfiguracionZNE(const QString& Datos, const QDateTime& Ahora)
{
    const QString carpeta = CarpetaZoveNet();
    if (carpeta.isEmpty())
        return QStringLiteral("No se ha definido la carpeta de documentos de Zove Net");
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("Preferences.xml"));
    // The result is ignored because removing a file that does not exist also returns false.
    QFile::remove(archivo);
    // Both the file to send and its dated copy must be written before anything goes to the
    // platform; if the first write fails, the copy is not attempted.
    if (!GuardarUTF8(archivo, Datos) || !GuardarUTF8(QDir(carpeta).filePath(NombreCopiaPreferencias(Ahora)), Datos))
        return QStringLiteral("No se puede escribir ") + archivo;
    return EnviarArchivo(QStringLiteral("PREFERENCES"), archivo);
}
