#pragma once
// PDF signatures: signing as an incremental update that holds a detached CMS signature
// (adbe.pkcs7.detached, SHA-256) with an optional visible mark on the first page, and the
// in-process check of every signature of a PDF file.

#include "platform/helperlib/AlmacenCertificados.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TFirmaPDF
{
public:
    struct TRectangulo {
        int x1 = 20, y1 = 0, x2 = 100, y2 = 100; // points, from the page's lower-left corner
    };

    // Signs `origen` into `destino`; false with the reason in `error`. The original bytes stay
    // as they are, so earlier signatures keep verifying, unless the file uses cross-reference
    // streams: then it is first rewritten with a plain cross-reference table.
    static bool Firmar(const QString& origen, const QString& destino, const TCertificado& cert,
                       bool visible, const TRectangulo& rectangulo, QString* error);

    struct TFirma {
        QString campo;
        QString firmante;            // subject of the signing certificate
        QDateTime momento;           // signing time of the signature, when present
        bool integra = false;        // the signed bytes match the signature
        bool cubreDocumento = false; // the signed ranges reach the end of the file
        bool certificadoDeConfianza = false;
        QString error;
    };
    // Every signature of the file; `error` tells when the file cannot be read as a PDF.
    static QList<TFirma> Verificar(const QString& archivo, QString* error);
};
