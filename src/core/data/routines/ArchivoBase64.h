#pragma once
// A file's bytes as Base64 text (logos and images written into documents and messages).

#include <QString>
#include <stdexcept>

// A file asked for by name does not exist.
class EArchivoNoEncontrado : public std::runtime_error
{
public:
    explicit EArchivoNoEncontrado(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString& Mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// The file's bytes in Base64, broken by CR LF after every 76 characters. Throws
// EArchivoNoEncontrado ("No se encuentra el archivo: ...") when the file does not exist.
QString ImagenAStringBase64(const QString& NombreArchivo);
