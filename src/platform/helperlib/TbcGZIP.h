#pragma once
// gzip files (zlib).

#include "platform/helperlib/TbcComponente.h"

#include <QString>

class TbcGZIP : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;
    // Each returns an empty text on success and a text beginning "Error:" otherwise. The target
    // is written completely or not at all.
    QString ComprimirArchivo(const QString& pathArchivo, const QString& pathArchivoDestino);
    QString DescomprimirArchivo(const QString& pathArchivo, const QString& pathArchivoDestino);
};
