/*
 * Receives finished pages one at a time and sends them to one of three places: memory for the
 * preview, a PDF file, or a printer. Callers hand over pages through Pagina and close the PDF and
 * printer outputs with Terminar. The printer output also has a raw path, where bytes are buffered
 * and passed to a TDestinoCrudo that writes to a file or a CUPS queue. Files, jobs and the
 * paginator are started only when the first data arrives, so an empty run creates none of them.
 * Failures come back as false, mostly with a text in Error.
 */
#include "print/SalidasImpreso.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/report/RenderizadorPagina.h"

#include <QFile>
#include <QPrinter>

#include <cups/cups.h>

#include <stdexcept>

bool TSalidaVistaPrevia::Pagina(TPaginaVectorial&& pagina, const QString& clave)
{
    // Once the limit is reached the page is dropped and false is returned; the pages collected so
    // far remain.
    if (int(Paginas.size()) >= kMaxPaginas) {
        MensajeAviso(
            QStringLiteral("¡Se ha alcanzado el máximo de %1 páginas en la previsualización! "
                           "El resto del informe no se muestra.")
                .arg(kMaxPaginas));
        return false;
    }
    // Page and key are added together so that the same index finds both.
    Paginas.push_back(std::move(pagina));
    Claves << clave;
    return true;
}

TSalidaPDF::TSalidaPDF(const QString& archivo, int dpi) : m_archivo(archivo), m_dpi(dpi) {}

TSalidaPDF::~TSalidaPDF()
{
    // Still streaming here means that Terminar was not reached. The file is ended before it is
    // removed, and an exception from EndFile is swallowed because it must not leave a destructor.
    if (m_writer.Streaming()) {
        try {
            m_writer.EndFile();
        } catch (const std::exception&) {
        }
        QFile::remove(m_archivo); // never finished: no half file stays behind
    }
}

bool TSalidaPDF::Pagina(TPaginaVectorial&& pagina, const QString&)
{
    try {
        // Opening on the first page means that a run without pages leaves no file; Terminar
        // recognises that case by the writer not streaming.
        if (!m_writer.Streaming())
            m_writer.BeginFile(m_archivo);
        TDocumentoVectorial::EscribirPaginaEnPdf(pagina, m_writer, m_dpi);
        ++m_paginas;
        return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

bool TSalidaPDF::Terminar()
{
    if (!m_writer.Streaming()) {
        // An error from a failed start is kept, since it says more than the message about missing
        // pages.
        if (Error.isEmpty())
            Error = QStringLiteral("¡No hay páginas que grabar!");
        return false;
    }
    try {
        m_writer.EndFile();
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        QFile::remove(m_archivo);
        return false;
    }
    // An error left by an earlier page still makes the result false, even if the file could be
    // closed.
    return Error.isEmpty();
}

namespace
{

class TDestinoArchivo : public TDestinoCrudo
{
public:
    explicit TDestinoArchivo(const QString& ruta) : m_archivo(ruta) {}
    bool Enviar(const QByteArray& bytes) override
    {
        // Opens at the first bytes and appends, so existing content of the file is kept and the
        // new job follows it.
        if (!m_archivo.isOpen() && !m_archivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
            Error = m_archivo.errorString();
            return false;
        }
        if (m_archivo.write(bytes) != bytes.size()) {
            Error = m_archivo.errorString();
            return false;
        }
        return true;
    }
    bool Terminar() override
    {
        if (m_archivo.isOpen())
            m_archivo.close();
        return Error.isEmpty();
    }

private:
    QFile m_archivo;
};

// A raw job of a CUPS queue: the bytes reach the printer as they are.
class TDestinoCups : public TDestinoCrudo
{
public:
    TDestinoCups(const QString& cola, const QString& titulo) : m_cola(cola.toUtf8()), m_titulo(titulo.toUtf8()) {}
    ~TDestinoCups() override
    {
        // A job that was started but never finished is cancelled, so the queue does not keep an
        // incomplete document.
        if (m_trabajo > 0 && !m_terminado)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, m_cola.constData(), m_trabajo, 0);
    }
    bool Enviar(const QByteArray& bytes) override
    {
        if (m_trabajo == 0 && !Iniciar())
            return false;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
            Error = QString::fromUtf8(cupsLastErrorString());
            return false;
        }
        return true;
    }
    bool Terminar() override
    {
        if (m_trabajo <= 0)
            return Error.isEmpty();
        // Set before the call, so the destructor doesn't cancel the job even if closing the
        // document fails.
        m_terminado = true;
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, m_cola.constData()) != IPP_STATUS_OK) {
            Error = QString::fromUtf8(cupsLastErrorString());
            return false;
        }
        return true;
    }

private:
    bool Iniciar()
    {
        // cupsCreateJob returns 0 on failure. The 1 passed to cupsStartDocument marks this as the
        // job's last document.
        m_trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, m_cola.constData(), m_titulo.constData(), 0, nullptr);
        if (m_trabajo <= 0 ||
            cupsStartDocument(CUPS_HTTP_DEFAULT, m_cola.constData(), m_trabajo, m_titulo.constData(),
                              CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
            Error = QString::fromUtf8(cupsLastErrorString());
            m_trabajo = -1;
            return false;
        }
        return true;
    }
    QByteArray m_cola, m_titulo;
    // 0 until the first bytes start a job, then its CUPS id, or -1 when the start failed; in that
    // last case Terminar closes nothing and answers from Error.
    int m_trabajo = 0;
    bool m_terminado = false;
};

} // namespace

std::unique_ptr<TDestinoCrudo> TDestinoCrudo::Crear(const QString& destino, const QString& titulo)
{
    // The prefix is 8 characters long and is cut off: "archivo:salida.prn" writes to "salida.prn".
    // Any other text is taken as the name of a CUPS queue.
    if (destino.startsWith(QLatin1String("archivo:")))
        return std::make_unique<TDestinoArchivo>(destino.mid(8));
    return std::make_unique<TDestinoCups>(destino, titulo);
}

TSalidaImpresora::TSalidaImpresora(QPrinter* impresora, std::unique_ptr<TDestinoCrudo> crudo)
    : m_impresora(impresora), m_crudo(std::move(crudo))
{
}

TSalidaImpresora::~TSalidaImpresora() = default;

bool TSalidaImpresora::Pagina(TPaginaVectorial&& pagina, const QString&)
{
    if (!m_impresora)
        return true; // a character printer: its texts went raw
    // A page that only opened (character formats draw nothing on it) is no sheet.
    if (!m_paginador)
        m_paginador = std::make_unique<TImpresionPaginas>(*m_impresora);
    // Counts only pages that go to the QPrinter; in raw-only printing the count does not move.
    ++m_paginas;
    return m_paginador->Pagina(pagina);
}

void TSalidaImpresora::Crudo(const QByteArray& bytes)
{
    if (!m_crudo)
        return;
    // Collects small pieces and sends them in blocks of exactly kMaxEnvio bytes. The rest, always
    // shorter than a block, waits for Terminar.
    m_pendiente += bytes;
    while (m_pendiente.size() >= kMaxEnvio) {
        m_crudo->Enviar(m_pendiente.left(kMaxEnvio));
        m_pendiente.remove(0, kMaxEnvio);
    }
}

bool TSalidaImpresora::Terminar()
{
    bool ok = true;
    if (m_crudo) {
        if (!m_pendiente.isEmpty())
            ok = m_crudo->Enviar(m_pendiente);
        m_pendiente.clear();
        // The call stands before "&& ok" so that it runs even after a failed send; the other way
        // round, short-circuiting would leave the job open. The paginator below follows the same
        // pattern.
        ok = m_crudo->Terminar() && ok;
        if (!m_crudo->Error.isEmpty())
            MensajeAviso(QStringLiteral("¡Error Imprimiendo!. Motivo: ") + m_crudo->Error);
    }
    if (m_paginador)
        ok = m_paginador->Terminar() && ok;
    return ok;
}
