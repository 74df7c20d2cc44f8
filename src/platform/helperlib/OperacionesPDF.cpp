// qpdf 11: use its standard smart pointers, without the transition warnings.
#define POINTERHOLDER_TRANSITION 4

#include "platform/helperlib/OperacionesPDF.h"

#include "platform/base/MessageSink.h"
#include "platform/base/Proceso.h"
#include "platform/base/Registro.h"
#include "platform/helperlib/FirmaPDF.h"
#include "platform/helperlib/FirmaXAdES.h"
#include "platform/helperlib/TbcXOQPDFCreator.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

// ---------------------------------------------------------------------------------------------
// Signing

TOperacionesPDF::TPosicion TOperacionesPDF::LeerPosicionFirma(const QString& texto)
{
    // Missing or blank parts take their default, so an empty text gives 20, 0, 100, 100 and
    // "10,,50" gives 10, 0, 50, 100. Parts after the fourth are ignored.
    const QStringList partes = texto.split(QLatin1Char(','));
    const auto valor = [&partes](int i, int porDefecto) {
        const QString p = partes.value(i).trimmed();
        return p.isEmpty() ? porDefecto : p.toInt(); // not a number: 0
    };
    return {valor(0, 20), valor(1, 0), valor(2, 100), valor(3, 100)};
}

bool TOperacionesPDF::FirmarPDF(const QString& PathPDFOrigen, const QString& PathPDFDestino,
                                const QString& huellaDigital,
                                const QString& posicionCertificadoFirma)
{
    const TPosicion p = LeerPosicionFirma(posicionCertificadoFirma);
    QString msgError;
    bool firmado = false;
    // The library can fail by answering false, by filling in msgError or by throwing. All three
    // end in the same message to the user and a false result, so no std::exception from the
    // signing reaches the caller.
    try {
        TbcXOQPDFCreator pdf;
        firmado = pdf.FirmarPDF(PathPDFOrigen, PathPDFDestino, huellaDigital, true, p.x1, p.y1,
                                p.x2, p.y2, msgError);
    } catch (const std::exception& e) {
        msgError = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        firmado = false;
    }
    // A reason means the file was not signed, whatever the library answered.
    if (!msgError.isEmpty() || !firmado) {
        // Guarantees that the message shown never ends at "Motivo: " without a reason.
        if (msgError.isEmpty())
            msgError = QStringLiteral("Error: no se ha podido firmar el archivo.");
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"),
            QStringLiteral("Se ha producido un error al firmar el archivo PDF. Motivo: ") +
                msgError,
            QStringLiteral("NO"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Verification

namespace
{

QString SiNo(bool v)
{
    return v ? QStringLiteral("SI") : QStringLiteral("NO");
}

QString Fecha(const QDateTime& momento)
{
    // An invalid date gives an empty text, so its line is still written, with nothing after the
    // equals sign.
    return momento.isValid() ? momento.toLocalTime().toString("dd/MM/yyyy HH:mm:ss") : QString();
}

QStringList LineasPDF(const QList<TFirmaPDF::TFirma>& firmas)
{
    QStringList lineas{QStringLiteral("TipoDocumento=PDF"),
                       QStringLiteral("NumeroFirmas=%1").arg(firmas.size())};
    for (int i = 0; i < firmas.size(); ++i) {
        const auto& f = firmas.at(i);
        // Signatures are numbered from 1 in the report, so the first one's lines start with
        // "Firma1.".
        const QString n = QStringLiteral("Firma%1.").arg(i + 1);
        lineas << n + "Campo=" + f.campo << n + "Firmante=" + f.firmante
               << n + "FechaFirma=" + Fecha(f.momento) << n + "FirmaValida=" + SiNo(f.integra)
               << n + "CubreDocumentoCompleto=" + SiNo(f.cubreDocumento)
               << n + "CertificadoDeConfianza=" + SiNo(f.certificadoDeConfianza);
        if (!f.error.isEmpty())
            lineas << n + "Motivo=" + f.error;
    }
    return lineas;
}

QStringList LineasXML(const TFirmaXAdES::TVerificacion& v)
{
    // The count is fixed at 1 because the XML verifier checks just the first signature of the
    // document. A document without a signature does not get here: the caller writes its own two
    // lines for it.
    QStringList lineas{QStringLiteral("TipoDocumento=XML"),
                       QStringLiteral("NumeroFirmas=1"),
                       "Firma1.Firmante=" + v.firmante,
                       "Firma1.Emisor=" + v.emisor,
                       "Firma1.NumeroSerie=" + v.numeroSerie,
                       "Firma1.FechaFirma=" + Fecha(v.momentoFirma),
                       "Firma1.CertificadoValidoHasta=" + Fecha(v.validoHasta),
                       "Firma1.Politica=" + v.politica,
                       "Firma1.FirmaValida=" + SiNo(v.correcta),
                       "Firma1.CertificadoCoincide=" + SiNo(v.certificadoCoincide),
                       "Firma1.CertificadoDeConfianza=" + SiNo(v.certificadoDeConfianza)};
    if (!v.error.isEmpty())
        lineas << "Firma1.Motivo=" + v.error;
    return lineas;
}

} // namespace

bool TOperacionesPDF::VerificarFirmaElectronica(const QString& PathDocumento, QString& resultado)
{
    // True means that the document could be read and reported on, not that its signatures hold;
    // that is told by the FirmaValida lines. On each false return the result stays empty, because
    // it is filled only at the end.
    resultado.clear();
    QFile archivo(PathDocumento);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenido = archivo.readAll();
    QStringList lineas{QStringLiteral("[VerificarFirmaElectronica]"), QStringLiteral("Verificado"),
                       "Documento=" + PathDocumento};
    // The type is told by the first bytes, not by the file's extension. Anything else is tried as
    // XML, and is refused when it is not well-formed.
    if (contenido.startsWith("%PDF-")) {
        QString error;
        const auto firmas = TFirmaPDF::Verificar(PathDocumento, &error);
        if (!error.isEmpty())
            return false;
        lineas << LineasPDF(firmas);
    } else {
        const auto v = TFirmaXAdES::Verificar(contenido);
        if (!v.legible)
            return false;
        if (!v.firmado)
            lineas << QStringLiteral("TipoDocumento=XML") << QStringLiteral("NumeroFirmas=0");
        else
            lineas << LineasXML(v);
    }
    resultado = lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Printing

namespace
{

// Programs set by the application; while one is empty, it is looked up in the PATH at each print.
QString g_lp, g_lpstat;

QString Programa(const QString& elegido, const char* nombre)
{
    return !elegido.isEmpty() ? elegido
                              : QStandardPaths::findExecutable(QString::fromLatin1(nombre));
}

QString SalidaDe(const QString& programa, const QStringList& argumentos)
{
    QByteArray salida;
    // The exit code is not looked at: a program that prints nothing reads as no printers, or as no
    // default one.
    TProceso::EjecutarYEsperar(programa, argumentos, 15000, &salida);
    return QString::fromLocal8Bit(salida);
}

// Installed destinations ("lpstat -e") and the default one ("lpstat -d").
QStringList Impresoras(const QString& lpstat)
{
    return SalidaDe(lpstat, {QStringLiteral("-e")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Predeterminada(const QString& lpstat)
{
    const QString texto = SalidaDe(lpstat, {QStringLiteral("-d")}).trimmed();
    // The name follows the last colon, as in "system default destination: Oficina". Looking for
    // the colon rather than the words works in other languages too, and an answer without one
    // means there is no default.
    const qsizetype dos = texto.lastIndexOf(QLatin1Char(':'));
    return dos < 0 ? QString() : texto.mid(dos + 1).trimmed();
}

// Whether each page is wider than high, as it shows (its rotation applied).
QList<bool> PaginasApaisadas(const QString& archivo)
{
    QPDF pdf;
    // Keeps qpdf from writing warnings to the error output; a file it cannot load still throws,
    // which the printing method catches.
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(archivo).constData());
    QList<bool> apaisadas;
    for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle r = p.getMediaBox().getArrayAsRectangle();
        QPDFObjectHandle giro = p.getAttribute("/Rotate", false);
        // An odd number of quarter turns swaps width and height. A 595 x 842 page with /Rotate 90
        // shows as landscape, and an 842 x 595 one with 270 as portrait. Comparing with 0 also
        // covers negative turns, as -90 leaves a remainder of -1. A page without /Rotate counts as
        // not turned.
        const bool girada = giro.isInteger() && (giro.getIntValue() / 90) % 2 != 0;
        const bool ancha = (r.urx - r.llx) > (r.ury - r.lly);
        apaisadas << (ancha != girada);
    }
    return apaisadas;
}

} // namespace

void TOperacionesPDF::EstablecerProgramasImpresion(const QString& lp, const QString& lpstat)
{
    g_lp = lp;
    g_lpstat = lpstat;
}

bool TOperacionesPDF::ImprimirPDF(const QString& NombreArchivo, const QString& NombreImpresora,
                                  const std::function<QString()>& elegirImpresora, QString* error)
{
    QString motivo;
    const auto falla = [&](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    // The programs and the PDF are checked before a printer is asked for, so the user does not
    // choose one for a job that cannot start.
    const QString lp = Programa(g_lp, "lp"), lpstat = Programa(g_lpstat, "lpstat");
    if (lp.isEmpty() || lpstat.isEmpty())
        return falla(QStringLiteral("No es posible imprimir: el sistema de impresión (CUPS, "
                                    "programas lp y lpstat) no está instalado."));
    QList<bool> apaisadas;
    try {
        apaisadas = PaginasApaisadas(NombreArchivo);
    } catch (const std::exception& e) {
        return falla(QStringLiteral("No se puede cargar el PDF ") + NombreArchivo + ": " +
                     QString::fromUtf8(e.what()));
    }
    QString impresora = NombreImpresora;
    if (impresora.isEmpty()) {
        impresora = elegirImpresora ? elegirImpresora() : QString();
        // The empty reason lets the caller tell a cancelled choice from a failure. Having no
        // function to choose with counts as cancelled too.
        if (impresora.isEmpty())
            return falla(QString()); // cancelled
    }
    // A name that is not installed, whether passed in or just chosen, gives way to the default
    // printer. The comparison is exact, including upper and lower case.
    if (!Impresoras(lpstat).contains(impresora))
        impresora = Predeterminada(lpstat);
    if (impresora.isEmpty())
        return falla(QStringLiteral("No hay ninguna impresora predeterminada."));
    const QString ruta = QFileInfo(NombreArchivo).absoluteFilePath(); // never read as an option
    // Each page is sent as a job of its own, because the orientation applies to a whole job. With
    // three pages of which the second is wide, three jobs go out and only the second carries
    // "landscape". A refused page stops the loop, but the pages before it have already been handed
    // over.
    for (int i = 0; i < apaisadas.size(); ++i) {
        QStringList argumentos = {QStringLiteral("-d"), impresora,
                                  QStringLiteral("-t"), QFileInfo(NombreArchivo).fileName(),
                                  QStringLiteral("-o"), QStringLiteral("page-ranges=%1").arg(i + 1),
                                  QStringLiteral("-o"), QStringLiteral("fit-to-page")};
        if (apaisadas.at(i))
            argumentos << QStringLiteral("-o") << QStringLiteral("landscape");
        argumentos << ruta;
        if (TProceso::EjecutarYEsperar(lp, argumentos, 60000) != 0)
            return falla(QStringLiteral("La impresora %1 no ha aceptado la página %2.")
                             .arg(impresora)
                             .arg(i + 1));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// PDF printer settings

namespace
{

QString Clave(const QString& clave, const QString& configurada)
{
    // The key given in the call wins over the configured one, and the fixed key serves when both
    // are empty.
    if (!clave.isEmpty())
        return clave;
    if (!configurada.isEmpty())
        return configurada;
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\PDFCreator\\Program");
}

} // namespace

bool TOperacionesPDF::SetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro,
                                          const QString& claveConfigurada)
{
    const QString clave = Clave(ClaveRegistro, claveConfigurada);
    for (const QString& linea : Opciones.split(QRegularExpression("\r?\n"))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign, without a name or without a value, so "Nombre="
        // leaves the stored value as it is. Only the first equals sign separates: "Nombre=a=b"
        // stores "a=b".
        if (igual <= 0 || igual == linea.size() - 1)
            continue;
        TRegistro::EscribirValor(clave, linea.left(igual), linea.mid(igual + 1));
    }
    return true;
}

QString TOperacionesPDF::GetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro,
                                             const QString& claveConfigurada)
{
    const QString clave = Clave(ClaveRegistro, claveConfigurada);
    QString texto;
    // Names come separated by commas and are not trimmed, so a blank after a comma becomes part of
    // the name. The answer has one "name=value" line for each, the form that SetConfigPDFCreator
    // takes; a value read as empty gives "name=", which that method skips.
    for (const QString& nombre : Opciones.split(QLatin1Char(','), Qt::SkipEmptyParts))
        texto +=
            nombre + '=' + TRegistro::LeerValor(clave, nombre, QString()) + QStringLiteral("\r\n");
    return texto;
}
