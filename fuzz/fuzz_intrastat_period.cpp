// Answers of any content to the Intrastat import's "Ejercicio:" and "Mes:" questions: a year
// taken is the answer's own four digits read back, a month taken is 1 to 12 and the digits
// typed, and anything else is 0 (asked again). A crash is a finding.
#include "FuzzSupport.h"
#include "accounting/intrastat/TImportacionIntrastat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString respuesta = TextoFuzz(data, size);
    const int ejercicio = TImportacionIntrastat::EjercicioRespondido(respuesta);
    if (ejercicio != 0) {
        const QString cifras = QString::number(ejercicio);
        if (cifras.size() != 4 || cifras != respuesta.trimmed())
            std::abort();
    }
    const int mes = TImportacionIntrastat::MesRespondido(respuesta);
    if (mes != 0) {
        if (mes < 1 || mes > 12)
            std::abort();
        // The digits typed, leading zeros aside: no sign, nothing after them.
        QString cifras = respuesta.trimmed();
        while (cifras.size() > 1 && cifras.startsWith(QLatin1Char('0')))
            cifras.remove(0, 1);
        if (cifras != QString::number(mes))
            std::abort();
    }
    return 0;
}
