#pragma once
// LibreOffice run headless as an outside program: Word (and other office) documents turned
// into PDF or plain text, printed, or opened for editing. It is an optional run-time
// dependency: when it is not installed every operation fails with a message that says so.
//
// It is always started with an argument list (never through a shell) and with a private
// profile folder of the program's own (-env:UserInstallation, a temporary folder removed at
// exit), so that it neither hands the work to a LibreOffice the user has open nor waits on
// that one's profile lock.
#include <QString>
#include <QStringList>

namespace office
{

class TLibreOffice
{
public:
    // The executable found in the program path ("soffice", else "libreoffice"); empty when
    // LibreOffice is not installed.
    static QString Ejecutable();
    static bool Instalado() { return !Ejecutable().isEmpty(); }
    // The text of the failure when it is not installed.
    static QString MensajeNoInstalado();

    // Converts Origen with the filter ("pdf", "docx", "txt:Text (encoded):UTF8"...) into
    // CarpetaDestino; Salida receives the produced file. False with Error when it fails.
    bool Convertir(const QString& Origen, const QString& Filtro, const QString& CarpetaDestino,
                   QString& Salida, QString& Error);
    // Prints a document on the named printer (the default printer when empty).
    bool Imprimir(const QString& Documento, const QString& Impresora, QString& Error);
    // Opens a document for editing and waits until the user closes LibreOffice.
    bool Editar(const QString& Documento, QString& Error);

    // Seconds a headless run may take before it is stopped (0: no limit).
    int SegundosLimite = 180;

    // The argument list of one run (the profile folder first), for the callers' logs.
    static QStringList Argumentos(const QString& CarpetaPerfil, const QStringList& Resto,
                                  bool Oculto = true);

private:
    // Runs LibreOffice with a fresh profile folder and waits, keeping the windows painted.
    bool Ejecutar(const QStringList& Resto, bool Oculto, int Segundos, QString& Error);
};

} // namespace office
