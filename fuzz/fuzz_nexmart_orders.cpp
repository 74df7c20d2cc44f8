// NexMart order files and templates of any content: the records of every line keep no
// apostrophe and begin with a letter or digit, and the walk of the template over them never
// crashes and gives positions only to messages with a number.
#include "edi/exchange/LecturaNexMart.h"

#include "platform/base/TextoArchivo.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the template (its "|" for line ends), the rest the file.
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'));
    QString plantilla = fin < 0 ? texto : texto.left(fin);
    plantilla.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    const QStringList lineas = DividirLineas(fin < 0 ? QString() : texto.mid(fin + 1));
    for (const QString& linea : lineas)
        for (const QString& registro : RegistrosNexMart(linea))
            if (registro.isEmpty() || registro.contains(QLatin1Char('\'')) || !registro[0].isLetterOrNumber())
                std::abort();
    const TLecturaNexMart l = RecorrerNexMart(lineas, LeerPlantillaNexMart(plantilla));
    if (l.Mensajes.size() != l.NumerosMensaje.size())
        std::abort();
    for (const TMensajeNexMart& m : l.Mensajes)
        if (m.Numero.isEmpty())
            std::abort();
    return 0;
}
