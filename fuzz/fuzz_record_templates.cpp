// Field templates of any content, as the DACHSER and ARGITRANS/RDA record lines use them: each
// template's source is formatted by its type, width and pattern, and appended to the line. A
// bad width or a value of the wrong kind is refused with an error, never a crash; a cut or
// padded field has its width; the line never holds the separator inside a field. A crash (or a
// sanitizer report) is a finding.
#include "FuzzSupport.h"
#include "webservices/TMDServiciosWeb.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QChar separador = data[0] & 1 ? QLatin1Char('|') : QLatin1Char(';');
    const QString memo = TextoFuzz(data + 1, size - 1);
    QString linea;
    int campos = 0;
    for (const TMDServiciosWeb_PlantillaRegistro& p : TMDServiciosWeb::PlantillasRegistro(memo)) {
        QString campo = p.Fuente;
        if (p.Clase != QLatin1String("D")) {
            try {
                campo = TMDServiciosWeb::FormatearCampoDACHSER(p.Fuente, p.Tipo, p.Formato, p.Ancho);
            } catch (const std::runtime_error&) {
                continue;
            }
            const int ancho = p.Ancho.trimmed().toInt();
            if (p.Tipo == QLatin1String("ftString") && campo.size() > ancho)
                std::abort();
            if (p.Tipo == QLatin1String("ftInteger") && campo.size() != ancho)
                std::abort();
        }
        if (!campo.isEmpty())
            ++campos;
        TMDServiciosWeb::AnadirCampoRegistro(linea, campo, separador);
    }
    if (linea.count(separador) != campos || (campos > 0 && !linea.endsWith(separador)))
        std::abort();
    return 0;
}
