#pragma once
// A multipart/form-data body (RFC 7578): text fields and file parts in the order added, with a
// boundary that cannot occur in what it separates.

#include <QByteArray>
#include <QList>
#include <QString>

class TFormularioMultiparte
{
public:
    TFormularioMultiparte();

    void AgregarCampo(const QByteArray& nombre, const QString& valor);
    // A file part: its name as the part's "filename" and its bytes as they are.
    void AgregarArchivo(const QByteArray& nombre, const QString& nombreArchivo,
                        const QByteArray& tipo, const QByteArray& datos);

    // The value of the request's Content-Type header and the body.
    QByteArray ContentType() const;
    QByteArray Cuerpo() const;

private:
    struct TParte {
        QByteArray Cabeceras;
        QByteArray Datos;
    };
    void ElegirLimite() const;

    mutable QByteArray m_limite;
    QList<TParte> m_partes;
};
