// E-mail of invoices and delivery notes: the document is printed to a PDF in the user's private
// temporary folder through its listing (installed by the area that owns it), signed when the
// company signs invoices, optionally kept with the invoice, and handed to the e-mail service or
// the Zove Net platform. The result says whether anything really left; the temporary files are
// deleted on every way out.

#include "sales/engine/TMDFacturacion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcFacturaE.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace
{

// The value of "Clave=" in the options, up to the next ",".
QString Opcion(const QString& Opciones, const QString& Clave)
{
    // Finds the first "Clave=" by a case-sensitive text search. In
    // "CodigoImpreso=12,TipoDocumento=A" the key "CodigoImpreso" is found at 0, its value starts
    // at 14, the comma is at 16, and the two characters between give "12".
    const int i = Opciones.indexOf(Clave + QLatin1Char('='));
    if (i < 0)
        return {};
    const int inicio = i + Clave.size() + 1;
    const int fin = Opciones.indexOf(QLatin1Char(','), inicio);
    // The last option has no comma after it, so a length of -1 takes the rest of the text. A
    // missing key and a key with a blank value both come back as an empty text.
    return Opciones.mid(inicio, fin < 0 ? -1 : fin - inicio).trimmed();
}

// Deletes the run's temporary files whatever way the run leaves.
struct TArchivosTemporales
{
    // Paths are added before anything writes to them, so a half-written file is deleted too.
    // Deleting a path that was never created just fails quietly.
    QStringList rutas;
    ~TArchivosTemporales()
    {
        for (const QString& r : rutas)
            if (!r.isEmpty())
                QFile::remove(r);
    }
};

// The PDF of a document: "<GUID>_<number>.pdf" in the private folder; empty when that folder
// cannot be had.
QString RutaPDF(int Numero)
{
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return {};
    // The GUID keeps two runs for the same number apart, so neither overwrites nor deletes the
    // other's file.
    return carpeta + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('_') +
           QString::number(Numero) + QStringLiteral(".pdf");
}

// Only when the installation asks for a pause after printing (a PDF writer outside the
// program): the listing's file is complete when it returns.
void PausaConfigurada()
{
    const QString segundos = ConfiguracionInicio().Valor(QStringLiteral("RetardoGrabacionPDF"));
    if (segundos.trimmed().isEmpty())
        return;
    // The setting is in seconds: 2 becomes a wait of 2000 ms.
    QDeadlineTimer fin(qRound(TextoANumero(segundos) * 1000));
    // Events are served in slices of up to 50 ms so that the program stays responsive. Other
    // handlers can therefore run in the middle of a send, before the PDF is checked.
    while (!fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// An empty file counts as not written, so a listing that reports success but leaves nothing behind
// is still caught.
bool PDFEscrito(const QString& Ruta) { return QFileInfo(Ruta).isFile() && QFileInfo(Ruta).size() > 0; }

TMDFacturacion::TResultadoEMail NoEnviado(const QString& Motivo) { return {false, Motivo}; }

QString Modo(const QString& Opciones)
{
    return Opciones.contains(QLatin1String("Masivo")) ? QStringLiteral("Masivo") : QStringLiteral("Normal");
}

bool Autorizado(const std::function<bool(const QString&)>& Acceso, const QString& Titulo)
{
    // An installed check replaces the data module's own one completely. With neither a check nor a
    // data module the answer is yes.
    if (Acceso)
        return Acceso(Titulo);
    return !ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo);
}

// Prints one document to "<GUID>_<number>.pdf" of the private folder through its listing; the
// reason when no PDF was written.
QString ImprimirPDF(const TMDFacturacion::TListadoPDF& Listado, int Numero, int Cliente, const QString& Opciones,
                    const QString& OpcionesListado, TArchivosTemporales& Temporales, QString& Pdf)
{
    // The listing is a function installed at run time. Until its owner assigns it, it is empty,
    // and calling it would throw.
    if (!Listado)
        return QStringLiteral("El listado en PDF del documento no está disponible");
    Pdf = RutaPDF(Numero);
    if (Pdf.isEmpty())
        return QStringLiteral("No se puede crear la carpeta temporal privada");
    // Registered before the listing runs, so the caller's cleanup also covers a listing that fails
    // halfway.
    Temporales.rutas << Pdf;
    QString error;
    // The order of evaluation matters here: the pause runs only after the listing has returned
    // true, and the file is tested only after the pause. A listing that fails returns at once,
    // without waiting.
    if (!Listado(Numero, Cliente, Opcion(Opciones, QStringLiteral("CodigoImpreso")),
                 Opcion(Opciones, QStringLiteral("TipoDocumento")), OpcionesListado, Pdf, error) ||
        (PausaConfigurada(), !PDFEscrito(Pdf)))
        return QStringLiteral("No se ha generado el PDF del documento N.") + QString::number(Numero) +
               (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    // An empty text means the PDF is there and Pdf holds its path.
    return {};
}

// The e-mail service's request, its lines in the order the service reads them.
QString Peticion(const QString& Opciones, int Cliente, const QString& Documento, const QString& Tipo, int Numero,
                 const QString& Archivo, const QDateTime& Fecha, const QString& Destinatario = QStringLiteral("Cliente"))
{
    // One "name=value" per line, joined by CRLF with none after the last line. The mode is the
    // only thing taken from Opciones. Archivo may hold two paths separated by "|" when an
    // e-invoice travels with the PDF.
    return QStringList{QStringLiteral("Modo=") + Modo(Opciones),
                       QStringLiteral("Destinatario=") + Destinatario,
                       QStringLiteral("CodigoDestinatario=") + QString::number(Cliente),
                       QStringLiteral("Documento=") + Documento,
                       QStringLiteral("TipoDocumento=") + Tipo,
                       QStringLiteral("NumeroDocumento=") + QString::number(Numero),
                       QStringLiteral("ArchivoTemporal=") + Archivo,
                       QStringLiteral("FechaDocumento=") + Fecha.date().toString(QStringLiteral("dd/MM/yyyy"))}
        .join(kCRLF);
}
} // namespace

// Gives access by reference to a single function shared by the whole process, so the area that
// owns the listing can assign it. ImprimirPDF reports the listing as unavailable while it is
// empty.
TMDFacturacion::TListadoPDF& TMDFacturacion::ListadoFacturaPDF()
{
    static TListadoPDF listado;
    return listado;
}

TMDFacturacion::TListadoPDF& TMDFacturacion::ListadoAlbaranPDF()
{
    static TListadoPDF listado;
    return listado;
}

// One shared set of functions, filled in from outside. FacturaeMasiva and EnviarPorZoveNet test
// the ones they need before calling them, because they may be unassigned.
TMDFacturacion::TZoveNet& TMDFacturacion::ZoveNet()
{
    static TZoveNet servicios;
    return servicios;
}

bool TMDFacturacion::EnviarEMailDocumento(const QString& Datos, const QString& Opciones, QString& Error)
{
    // An installed sender takes over the whole delivery, and its result and error text are
    // returned as they are. The data module is used only when there is no such sender.
    if (EnviarEMail)
        return EnviarEMail(Datos, Opciones, Error);
    if (!ModuloDatos) {
        Error = QStringLiteral("El servicio de correo electrónico no está disponible");
        return false;
    }
    return ModuloDatos->EnviarEMailDocumento(Datos, Error, {}, Opciones);
}

// Runs in a fixed order: header, access, printing, signing, storing, and then the route named by
// the customer's TipoEmisionFactura. A failure in an earlier step returns before anything is sent.
TMDFacturacion::TResultadoEMail TMDFacturacion::EnviarFacturaPorEMail(int NumeroFactura, const QString& Opciones)
{
    const TSqlResult f = Ejecutar(
        QStringLiteral("SELECT CodigoCliente, Fecha, EnviadaEMail FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!f.ok || f.rows.isEmpty())
        return NoEnviado(QStringLiteral("No existe la Factura N.") + QString::number(NumeroFactura));
    const int cliente = f.rows[0][0].toInt();
    const QDateTime fecha = f.rows[0][1].toDateTime();
    // An invoice already marked as e-mailed is printed again with the DUPLICADO watermark. The
    // mark is only read in this method.
    const bool duplicado = f.rows[0][2].toString() == QLatin1String("SI");
    const QString emision = GetValorInstruccionCliente(cliente, QStringLiteral("TipoEmisionFactura"));
    const QString titulo = QStringLiteral("Listado de Facturas");
    if (!Autorizado(AccesoPrograma, titulo))
        return NoEnviado(QStringLiteral("No tiene acceso al programa ") + titulo);
    TArchivosTemporales temporales;
    QString pdf;
    const QString motivo = ImprimirPDF(ListadoFacturaPDF(), NumeroFactura, cliente, Opciones,
                                       duplicado ? QStringLiteral("MarcaAgua=DUPLICADO") : QString(), temporales, pdf);
    if (!motivo.isEmpty())
        return NoEnviado(motivo);
    // Removes the four characters of ".pdf" before adding the suffix, so "X_12.pdf" gives
    // "X_12_Firmada.pdf". It is registered for deletion at once, whether or not signing takes
    // place.
    const QString firmada = pdf.left(pdf.size() - 4) + QStringLiteral("_Firmada.pdf");
    temporales.rutas << firmada;
    QString archivo = pdf;
    const QString modoHuella = ParametroGeneralValidacion(QStringLiteral("ModoAplicHuellaDigital"));
    // Signing needs a certificate and a mode that covers invoices. An empty mode covers them.
    // Otherwise the list is wrapped in commas so that whole entries are compared:
    // "Albaran,Factura" becomes ",Albaran,Factura," and matches, while "FacturaX" does not.
    if (!Certificado(QStringLiteral("FirmaElectronica")).isEmpty() &&
        (modoHuella.isEmpty() || (QLatin1Char(',') + modoHuella + QLatin1Char(',')).contains(QLatin1String(",Factura,")))) {
        // The signer installed in this object goes first and the shared one is the fallback. With
        // neither, the result is false and the send stops below.
        const bool firmado = FirmarPDF ? FirmarPDF(pdf, firmada) : (InteraccionDatos().FirmarPDF && InteraccionDatos().FirmarPDF(pdf, firmada));
        // An invoice the company signs never leaves unsigned.
        if (!firmado || !PDFEscrito(firmada))
            return NoEnviado(QStringLiteral("No se ha podido firmar la Factura N.") + QString::number(NumeroFactura));
        archivo = firmada;
    }
    // Storing happens before sending, so a failure here means the customer receives nothing. The
    // copy kept is the signed one when there is one, because archivo was switched above.
    if (ParametroTexto(QStringLiteral("GuardarFraPDFEmailBD")) == QLatin1String("SI") && ModuloDatos &&
        !ModuloDatos->SetArchivoEnBLOBTAB(QStringLiteral("FACTURA"), QString::number(NumeroFactura),
                                          QStringLiteral("PDFEMail"), QStringLiteral("PDF"), archivo))
        return NoEnviado(QStringLiteral("No se ha podido guardar el PDF de la Factura N.") + QString::number(NumeroFactura));

    // Tested first, so a customer whose setting names both routes goes through the platform and
    // gets no e-invoice.
    if (emision.contains(QLatin1String("E-Mail ZNE")))
        return EnviarPorZoveNet(NumeroFactura, cliente, archivo);
    if (emision.contains(QLatin1String("E-Mail Factura-e")) && Opciones.contains(QLatin1String("Masivo"))) {
        const TResultadoEMail facturae = FacturaeMasiva(NumeroFactura, cliente, archivo);
        // Here an empty Motivo means "carry on", not "sent". By then archivo has become "pdf|xml",
        // and the normal e-mail below sends both.
        if (!facturae.Motivo.isEmpty())
            return facturae;
    }
    QString error;
    const QString datos = Peticion(Opciones, cliente, QStringLiteral("Factura"), QStringLiteral("Factura"), NumeroFactura,
                                   archivo, fecha);
    // The temporary files are deleted when this method returns, so the sender must have finished
    // with them by the time its call ends.
    if (!EnviarEMailDocumento(datos, Opciones, error))
        return NoEnviado(error.isEmpty() ? QStringLiteral("No se ha enviado el correo electrónico") : error);
    return {true, {}};
}

QString TMDFacturacion::TDatosFacturae::Version() const
{
    // Esquemav32 wins if both flags are set. With neither set the version is 3.2.2, which is what
    // the default data in FacturaeMasiva relies on.
    return Esquemav32 ? QStringLiteral("3.2") : Esquemav321 ? QStringLiteral("3.2.1") : QStringLiteral("3.2.2");
}

QString TMDFacturacion::TDatosFacturae::AvisoVersion() const
{
    return QStringLiteral("¡Ud. está generando el formato Factura-e v") + Version() + QStringLiteral(".!");
}

QString TMDFacturacion::ArchivoPropuestoFacturae(int NumeroFactura)
{
    // The number is padded with zeros to eight digits: 1234 gives "FacE00001234.xml". Longer
    // numbers are not cut. No separator is added, so CarpetaTemporal has to end in one.
    return ConfiguracionInicio().CarpetaTemporal + QStringLiteral("FacE") +
           QStringLiteral("%1").arg(NumeroFactura, 8, 10, QLatin1Char('0')) + QStringLiteral(".xml");
}

TMDFacturacion::TDialogoFacturae& TMDFacturacion::DialogoFacturae()
{
    static TDialogoFacturae dialogo;
    return dialogo;
}

// A customer with administrative centres gets the e-invoice with the units the user chooses
// in the invoices area's dialog; one without centres gets it generated in schema 3.2.2 with no
// units and no e-mail. The signed copy, when the signer wrote one, travels instead.
TMDFacturacion::TResultadoEMail TMDFacturacion::FacturaeMasiva(int NumeroFactura, int Cliente, QString& Archivo)
{
    const QString noGenerada = QStringLiteral("No se ha generado la Factura-e de la Factura N.") + QString::number(NumeroFactura);
    if (!ZoveNet().GenerarFacturae)
        return NoEnviado(QStringLiteral("La generación de la Factura-e no está disponible"));
    const TSqlResult centros =
        Ejecutar(QStringLiteral("SELECT COUNT(*) FROM CENTRO WHERE CodigoCliente = ?"), {Cliente});
    if (!centros.ok)
        return NoEnviado(centros.error);
    TDatosFacturae datos;
    // The file is generated for a customer without centres, yet the result is still "not sent"
    // with a reason. The caller stops on that reason, so the PDF is not e-mailed either.
    if (!centros.rows.isEmpty() && centros.rows[0][0].toInt() == 0) {
        if (ZoveNet().GenerarFacturae(NumeroFactura, datos).isEmpty())
            return NoEnviado(noGenerada);
        return NoEnviado(QStringLiteral("Se ha generado la Factura-e de la Factura N.") + QString::number(NumeroFactura) +
                         QStringLiteral(": el cliente no tiene centros administrativos y no se envía por correo"));
    }
    if (!DialogoFacturae())
        return NoEnviado(QStringLiteral("La elección de los centros de la Factura-e no está disponible"));
    // The dialog fills datos with the chosen units, and the generator then works from them. If it
    // returns false nothing is generated.
    if (!DialogoFacturae()(Cliente, NumeroFactura, datos))
        return NoEnviado(noGenerada);
    QString facturae = ZoveNet().GenerarFacturae(NumeroFactura, datos);
    if (facturae.isEmpty())
        return NoEnviado(noGenerada);
    if (QFileInfo::exists(TbcFacturaE::RutaFirmado(facturae)))
        facturae = TbcFacturaE::RutaFirmado(facturae);
    // Archivo is both input and output: the e-invoice is added after the PDF, separated by "|". It
    // is changed only on the path that goes on to the e-mail.
    Archivo += QLatin1Char('|') + facturae;
    return {};
}

TMDFacturacion::TResultadoEMail TMDFacturacion::EnviarPorZoveNet(int NumeroFactura, int Cliente, const QString& Archivo)
{
    // The LEFT JOIN still returns the invoice when its customer row is missing. The customer's CIF
    // and language are then null, and the invoice's own CIF can be enough.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT C.CIF, C.Idioma, F.CIF, F.Fecha FROM FACTURA F "
                                                 "LEFT JOIN CLIENTE C ON C.Codigo = F.CodigoCliente WHERE F.NumeroFactura = ?"),
                                  {NumeroFactura});
    if (!r.ok || r.rows.isEmpty())
        return NoEnviado(QStringLiteral("No existe la Factura N.") + QString::number(NumeroFactura));
    // The CIF written on the invoice is preferred, and the customer's current one is used only
    // when that is not valid. The chosen value is checked again below, since the fallback may be
    // wrong as well.
    const QString cif = EsCIFValido(r.rows[0][2].toString()) ? r.rows[0][2].toString() : r.rows[0][0].toString();
    if (!EsCIFValido(cif)) {
        const QString aviso = QStringLiteral("Error: El CIF ") + cif + QStringLiteral(" del cliente ") +
                              QString::number(Cliente) + QStringLiteral(" no es correcto");
        MensajeAviso(aviso);
        return NoEnviado(aviso);
    }
    const TZoveNet& zn = ZoveNet();
    if (!zn.GetManifestZoveNet || !zn.EnviarArchivoZoveNet)
        return NoEnviado(QStringLiteral("La plataforma Zove Net no está disponible"));
    const QString idiomaCliente = r.rows[0][1].toString();
    // A language outside these three, or a blank one, is sent as "none".
    const QString idioma = idiomaCliente == QLatin1String("Ingles")     ? QStringLiteral("EN")
                           : idiomaCliente == QLatin1String("Frances")  ? QStringLiteral("FR")
                           : idiomaCliente == QLatin1String("Castellano") ? QStringLiteral("ES")
                                                                        : QStringLiteral("none");
    const QString manifiesto = zn.GetManifestZoveNet(QStringLiteral("PDF_EMAIL"), Archivo, cif, QStringLiteral("Factura"),
                                                     QString::number(NumeroFactura), r.rows[0][3].toDateTime(), idioma);
    QString error;
    // The id is the proof of acceptance: an empty one means the document was refused, and no
    // tracking row is written.
    const QString id = zn.EnviarArchivoZoveNet(Archivo, manifiesto, error);
    if (id.isEmpty())
        return NoEnviado(error.isEmpty() ? QStringLiteral("La plataforma Zove Net no ha aceptado el documento") : error);
    // The platform has the document: its tracking row records the id it gave.
    const TSqlResult i = Ejecutar(QStringLiteral("INSERT INTO ZOVEDOC (IdDocumentoZNET, TipoDocumento, NumeroDocumento, "
                                                 "SuperEstadoZNET, EstadoZNET) VALUES (?, ?, ?, ?, ?)"),
                                  {id.toLongLong(), QStringLiteral("FacturaPDF"), NumeroFactura, QStringLiteral("OPEN"),
                                   QStringLiteral("NEW")});
    if (!i.ok)
        MensajeAviso(QStringLiteral("Error: Se ha producido un error al insertar el documento de Factura PDF  N.") +
                     QString::number(NumeroFactura));
    // Once accepted, the document has left, so a failed tracking insert still returns true. Motivo
    // then carries the database error, which means a filled Motivo does not by itself mean "not
    // sent".
    return {true, i.ok ? QString() : i.error};
}

TMDFacturacion::TResultadoEMail TMDFacturacion::EnviarAlbaranPorEMail(int NumeroAlbaran, const QString& Opciones)
{
    const TSqlResult a =
        Ejecutar(QStringLiteral("SELECT CodigoCliente, Fecha FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
    if (!a.ok || a.rows.isEmpty())
        return NoEnviado(QStringLiteral("No existe el Albarán N.") + QString::number(NumeroAlbaran));
    // Delivery notes share the general print-and-send path, without the signing, storing and route
    // choice of invoices. The unaccented name goes to the "Documento" line of the request and the
    // accented one to "TipoDocumento".
    return EnviarDocumentoPorEMail(ListadoAlbaranPDF(), QStringLiteral("Listado de Albaranes"),
                                   {QStringLiteral("Albaran"), QStringLiteral("Albarán"), NumeroAlbaran,
                                    a.rows[0][0].toInt(), a.rows[0][1].toDateTime()},
                                   Opciones);
}

TMDFacturacion::TResultadoEMail TMDFacturacion::EnviarDocumentoPorEMail(const TListadoPDF& Listado,
                                                                        const QString& Titulo,
                                                                        const TDocumentoEMail& Documento,
                                                                        const QString& Opciones)
{
    // The lambda holds references to the arguments. That works because the other overload calls it
    // before returning; a sender that kept it for later would be left with dangling references.
    return EnviarDocumentoPorEMail(Listado, Titulo, Documento, Opciones, [&](const QString& Pdf, QString& Error) {
        const QString datos = Peticion(Opciones, Documento.Cliente, Documento.Documento, Documento.TipoDocumento,
                                       Documento.Numero, Pdf, Documento.Fecha, Documento.Destinatario);
        // The options passed to the sender are empty here, unlike for invoices. What Opciones says
        // reaches the service only through the mode line of the request.
        return EnviarEMailDocumento(datos, {}, Error);
    });
}

TMDFacturacion::TResultadoEMail TMDFacturacion::EnviarDocumentoPorEMail(const TListadoPDF& Listado,
                                                                        const QString& Titulo,
                                                                        const TDocumentoEMail& Documento,
                                                                        const QString& Opciones,
                                                                        const TEnvioPDF& Enviar)
{
    TProgresoDatos progreso(Documento.TituloProgreso.isEmpty() ? Titulo : Documento.TituloProgreso,
                            QStringLiteral("Listando..."));
    progreso.Texto(QStringLiteral("Imprimiendo ") + Documento.TipoDocumento + QStringLiteral(" en formato PDF..."));
    // Checked before printing, so a user without access leaves no PDF behind, not even for a
    // moment.
    if (!Autorizado(AccesoPrograma, Titulo))
        return NoEnviado(QStringLiteral("No tiene acceso al programa ") + Titulo);
    TArchivosTemporales temporales;
    QString pdf;
    const QString motivo = ImprimirPDF(Listado, Documento.Numero, Documento.Cliente, Opciones, {}, temporales, pdf);
    if (!motivo.isEmpty())
        return NoEnviado(motivo);
    progreso.Texto(QStringLiteral("Enviando correo electrónico..."));
    QString error;
    bool enviado = false;
    // If the sender throws, enviado stays false and the exception's text becomes the reason, so
    // callers handle one kind of failure. Exceptions not derived from std::exception still pass
    // through.
    try {
        enviado = Enviar(pdf, error);
    } catch (const std::exception& e) {
        // A failed SMTP exchange is thrown: it is a message that did not leave.
        error = QString::fromUtf8(e.what());
    }
    if (!enviado)
        return NoEnviado(error.isEmpty() ? QStringLiteral("No se ha enviado el correo electrónico") : error);
    return {true, {}};
}
