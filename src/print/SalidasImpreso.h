#pragma once
// The outputs of a print run: the preview keeps its pages, the PDF file and the printer take
// each page as it is finished, character printers take raw bytes through one raw sink.

#include "platform/report/PdfVectorialWriter.h"
#include "print/MotorImpreso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPrinter;
class TImpresionPaginas;

// Pages kept for the preview window, with the key of the document of each.
class TSalidaVistaPrevia : public TSalidaImpreso
{
public:
    static constexpr int kMaxPaginas = 10000;
    bool Pagina(TPaginaVectorial&& pagina, const QString& clave) override;
    std::vector<TPaginaVectorial> Paginas;
    QStringList Claves;
};

// Pages written to a PDF file as they are finished, so a long run takes the memory of one
// page. No page, no file.
class TSalidaPDF : public TSalidaImpreso
{
public:
    explicit TSalidaPDF(const QString& archivo, int dpi = 150);
    ~TSalidaPDF() override;
    bool Pagina(TPaginaVectorial&& pagina, const QString& clave) override;
    // Closes the file; false (with Error) when it could not be written or held no page.
    bool Terminar();
    int Paginas() const { return m_paginas; }
    QString Error;

private:
    QString m_archivo;
    int m_dpi;
    int m_paginas = 0;
    TPdfVectorialWriter m_writer;
};

// Where raw bytes go: a file or device path, or a raw job of a CUPS queue.
class TDestinoCrudo
{
public:
    virtual ~TDestinoCrudo() = default;
    virtual bool Enviar(const QByteArray& bytes) = 0;
    virtual bool Terminar() = 0;
    QString Error;

    // "archivo:" + a path (a file or a device such as /dev/usb/lp0), else a CUPS queue name.
    static std::unique_ptr<TDestinoCrudo> Crear(const QString& destino, const QString& titulo);
};

// Printer pages through the page renderer, raw bytes through the raw sink of the printer.
class TSalidaImpresora : public TSalidaImpreso
{
public:
    TSalidaImpresora(QPrinter* impresora, std::unique_ptr<TDestinoCrudo> crudo);
    ~TSalidaImpresora() override;
    bool Pagina(TPaginaVectorial&& pagina, const QString& clave) override;
    void Crudo(const QByteArray& bytes) override;
    bool EsImpresora() const override { return true; }
    bool Terminar();
    int Paginas() const { return m_paginas; }
    // One sending of the pass-through channel holds at most this many bytes.
    static constexpr int kMaxEnvio = 65532;

private:
    QPrinter* m_impresora;
    std::unique_ptr<TImpresionPaginas> m_paginador;
    std::unique_ptr<TDestinoCrudo> m_crudo;
    QByteArray m_pendiente;
    int m_paginas = 0;
};
