// The message files of the EDI module: received files moved once processed, generated files
// looked for before a document is written again, and the header data of a DELINS or DELFOR
// file.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/SegmentosEDI.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
// Compares two files byte for byte; a file that cannot be opened counts as different, so the move
// below never takes a doubtful copy for a good one.
bool MismoContenido(const QString& A, const QString& B)
{
    QFile a(A), b(B);
    // The sizes are compared before any content, which lets the loop rely on both files ending
    // together.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    // Reads in blocks of 64 KiB: a file of 150000 bytes takes reads of 65536, 65536 and 18928. Two
    // empty files skip the loop and count as equal.
    while (!a.atEnd())
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    return true;
}
} // namespace

// Moves a received file to the processed folder by copy, comparison and removal. True means that
// the file is in the new folder and gone from the old one.
bool TMDOdette::AsignarEstadoMensajeDELINSDELFOR(const QString& NombreFicheroTexto)
{
    // canonicalFilePath resolves links and ".." and gives an empty string for a path that does not
    // exist, so both paths can be compared as plain text.
    const QString recibidos = QFileInfo(CarpetaEDI(Parametro(QStringLiteral("UbicacionDELINS")))).canonicalFilePath();
    const QString fichero = QFileInfo(NombreFicheroTexto).canonicalFilePath();
    // The slash keeps sibling folders apart: "/edi/in2/a.txt" begins with "/edi/in" but not with
    // "/edi/in/". A file outside the received folder is refused without a message.
    if (recibidos.isEmpty() || fichero.isEmpty() || !fichero.startsWith(recibidos + QLatin1Char('/')))
        return false;
    const QString procesados = CarpetaEDI(Parametro(QStringLiteral("UbicacionDELINSProcesado")));
    const QString destino = procesados + QLatin1Char('/') + QFileInfo(fichero).fileName();
    // The order of these tests matters. The destination must be known not to be the source itself
    // before an existing destination is removed, or the removal would delete the sole copy.
    // QFile::copy does not overwrite, hence the removal before it.
    const bool copiado = !procesados.isEmpty() && QFileInfo(procesados).isDir() &&
                         QFileInfo(destino).canonicalFilePath() != fichero &&
                         (!QFile::exists(destino) || QFile::remove(destino)) && QFile::copy(fichero, destino) &&
                         MismoContenido(fichero, destino);
    // The source is removed only after the copy has been compared. If that removal fails, the file
    // stays in both folders and the caller gets false.
    if (!copiado || !QFile::remove(fichero)) {
        MensajeAviso(QStringLiteral("No se ha podido mover el fichero ") + NombreFicheroTexto +
                     QStringLiteral(" a la carpeta de mensajes procesados ") + procesados);
        return false;
    }
    return true;
}

// Answers true, after telling the user, when the folder for this kind of message already holds a
// file name with the document's number. An unknown kind or a folder that is not configured answers
// false, which lets generation go on.
bool TMDOdette::FicheroEDIPreviamenteGenerado(const QString& NormaMensaje, int NumeroDocumento)
{
    QString columna;
    // AVIEXP, DESADV and VDA 4913 share one folder, so the folder alone does not tell the kinds
    // apart; the prefix built further down does.
    if (NormaMensaje == QLatin1String("ORDRSP"))
        columna = QStringLiteral("UbicacionORDRSP");
    else if (NormaMensaje == QLatin1String("AVIEXP") || NormaMensaje == QLatin1String("DESADV") ||
             NormaMensaje == QLatin1String("VDA 4913"))
        columna = QStringLiteral("UbicacionAVIEXP");
    else if (NormaMensaje == QLatin1String("INVOIC"))
        columna = QStringLiteral("UbicacionINVOIC");
    else
        return false;
    const QString carpeta = CarpetaEDI(Parametro(columna));
    if (carpeta.isEmpty())
        return false;
    // The folder's names are listed at the first question and reused afterwards; this method does
    // not refresh them.
    auto encontrados = m_ficherosGenerados.find(carpeta);
    if (encontrados == m_ficherosGenerados.end())
        encontrados = m_ficherosGenerados.insert(carpeta, NombresFicherosEDI(carpeta));
    // The name, not the path: a folder's own name never counts. The numbers that follow
    // "<kind>_" and precede "_" anywhere in a name are gathered once per kind, so that a run
    // over many documents costs one pass over the folder's names.
    const QString prefijo = (NormaMensaje + QLatin1Char('_')).toUpper();
    // The key joins folder and prefix with a control character, so that kinds sharing a folder
    // keep separate sets of numbers.
    auto numeros = m_documentosGenerados.find(carpeta + QLatin1Char('\x1f') + prefijo);
    if (numeros == m_documentosGenerados.end())
        numeros = m_documentosGenerados.insert(carpeta + QLatin1Char('\x1f') + prefijo,
                                               NumerosEnNombresEDI(*encontrados, prefijo));
    // The number is sought as plain decimal text, 123 as "123", without padding.
    if (!numeros->contains(QString::number(NumeroDocumento)))
        return false;
    MensajeAviso(QStringLiteral("¡No se genera mensaje EDI ya que ha sido generado anteriormente!"));
    return true;
}

// Returns how many customers carry this supplier code and fills the header with one of them. The
// caller needs the count because only exactly one match identifies the customer beyond doubt.
int TMDOdette::ClienteDeProveedor(const QString& SuProveedor, TCabeceraMensajeEDI& Cabecera) const
{
    // An aggregate without GROUP BY gives one row even when nothing matches, so the count decides
    // and not the presence of a row. With customers 12 and 40 the header gets 40 and the result is
    // 2.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT MAX(Codigo), COUNT(*) FROM CLIENTE WHERE CodigoProveedor = ?"), {SuProveedor});
    // A failed query counts as zero customers and ends in the same message as an unknown code.
    const int cuantos = r.ok && !r.rows.isEmpty() ? r.rows[0][1].toInt() : 0;
    Cabecera.CodigoCliente = cuantos > 0 ? TextoValorRecortado(r.rows[0][0]) : QString();
    Cabecera.NombreCliente =
        cuantos > 0 ? ValorSql(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {r.rows[0][0]})
                    : QString();
    if (cuantos == 0)
        MensajeAviso(QStringLiteral("No existe el Cliente ") + SuProveedor);
    else if (cuantos > 1)
        MensajeAviso(QStringLiteral("Existe mas de un Cliente ") + SuProveedor);
    return cuantos;
}

// Walks the segments once; the format named by the latest UNH decides how the segments after it
// are read. The outputs are cleared first, so an unreadable file leaves them empty.
void TMDOdette::DatosCabeceraDELINSDELFOR(const QString& NombreFicheroTexto, TCabeceraMensajeEDI& Cabecera,
                                          QString& ClienteMensaje, QString& NumeroBuzonOrigen)
{
    Cabecera = TCabeceraMensajeEDI();
    ClienteMensaje.clear();
    NumeroBuzonOrigen.clear();
    QString texto, error;
    if (!LeerArchivoEDI(NombreFicheroTexto, texto, error)) {
        MensajeAviso(QStringLiteral("No se ha podido abrir el fichero ") + NombreFicheroTexto);
        return;
    }
    // Several messages in one file give one line each: numbers 100 and 101 become "100", a line
    // break and "101".
    const auto agregar = [](QString& Lista, const QString& Valor) {
        Lista = Lista.isEmpty() ? Valor : Lista + QStringLiteral("\r\n") + Valor;
    };
    // A text that gives no valid date yields an empty string, since QDate prints an invalid date
    // as empty.
    const auto fecha = [](const QString& t) { return TextoAFechaEDI(t).date().toString(QStringLiteral("dd/MM/yyyy")); };
    // Becomes true when an order reference leads to exactly one customer; from then on the seller
    // parties no longer replace that customer.
    bool identificado = false;
    for (const TSegmentoEDI& s : SegmentosEDIFACT(texto)) {
        const QString& tag = s.Etiqueta;
        // UNB and UNH are read outside the format branches, because the interchange header comes
        // before the format is known.
        if (tag == QLatin1String("UNH"))
            Cabecera.FormatoMensaje = s.Valor(2, 0);
        else if (tag == QLatin1String("UNB"))
            NumeroBuzonOrigen = s.Elemento(2);
        if (Cabecera.FormatoMensaje == QLatin1String("DELINS")) {
            if (tag == QLatin1String("MID")) {
                agregar(Cabecera.NumerosMensaje, s.Elemento(1));
                agregar(Cabecera.FechasMensaje, fecha(s.Valor(2, 0)));
            } else if (tag == QLatin1String("SDT")) {
                // Component 6 of the supplier element is preferred, and component 0 stands in when
                // it is empty.
                Cabecera.SuProveedorMensaje = !s.Valor(1, 6).isEmpty() ? s.Valor(1, 6) : s.Valor(1, 0);
                ClienteDeProveedor(Cabecera.SuProveedorMensaje, Cabecera);
            } else if (tag == QLatin1String("BDT")) {
                ClienteMensaje = s.Valor(1, 0);
            }
        } else if (Cabecera.FormatoMensaje == QLatin1String("DELFOR")) {
            const QString calificador = s.Valor(1, 0);
            if (tag == QLatin1String("BGM")) {
                agregar(Cabecera.NumerosMensaje, s.Elemento(2));
            } else if (tag == QLatin1String("DTM") && calificador == QLatin1String("137")) {
                agregar(Cabecera.FechasMensaje, fecha(s.Valor(1, 1)));
            } else if (tag == QLatin1String("RFF") && calificador == QLatin1String("ADE")) {
                Cabecera.SuProveedorMensaje = s.Valor(1, 1);
                // No match or several matches leave this false, so a later NAD segment can still
                // supply the supplier code and the customer.
                identificado = ClienteDeProveedor(Cabecera.SuProveedorMensaje, Cabecera) == 1;
            } else if (tag == QLatin1String("NAD") && !identificado &&
                       (calificador == QLatin1String("SE") || calificador == QLatin1String("SU") ||
                        calificador == QLatin1String("SF"))) {
                Cabecera.SuProveedorMensaje = s.Valor(2, 0);
                ClienteDeProveedor(Cabecera.SuProveedorMensaje, Cabecera);
            } else if (tag == QLatin1String("NAD") && identificado && calificador == QLatin1String("CN") &&
                       s.Elemento(2) == QLatin1String("157")) {
                // Once the reference has identified the customer, the message's own customer code
                // comes from the CN party; before that it comes from the BY party below.
                ClienteMensaje = s.Elemento(4);
            }
            // Stands apart from the chain above because a NAD segment with BY fits none of its NAD
            // cases.
            if (!identificado && s.Elemento(1) == QLatin1String("BY"))
                ClienteMensaje = s.Valor(2, 0);
        }
    }
}
