#pragma once
// The plain-text and HTML exports of a report: one line (one table row) per printed band, the
// cells as printed. Both files appear whole or not at all; failures raise std::runtime_error
// with the file system's message.

#include "platform/report/Informe.h"

#include <QSaveFile>

#include <memory>

// Plain text, UTF-8, CR LF: each cell starts at the character column of its place on the
// page (two millimetres a character), at least one blank after the previous cell.
class TDestinoTexto : public TDestinoInforme
{
public:
    explicit TDestinoTexto(const QString& fichero)
        : FFichero(fichero)
    {
    }
    void Comenzar(const TInforme& informe) override;
    void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) override;
    void Terminar() override;
    static QString Linea(const std::vector<TCeldaInforme>& celdas);

private:
    QString FFichero;
    std::unique_ptr<QSaveFile> FSalida;
};

// An HTML document: the title, then one table; header bands give header cells. Every text is
// escaped.
class TDestinoHtml : public TDestinoInforme
{
public:
    explicit TDestinoHtml(const QString& fichero)
        : FFichero(fichero)
    {
    }
    void Comenzar(const TInforme& informe) override;
    void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) override;
    void Terminar() override;

private:
    QString FFichero;
    std::unique_ptr<QSaveFile> FSalida;
    void Escribir(const QString& texto);
};
