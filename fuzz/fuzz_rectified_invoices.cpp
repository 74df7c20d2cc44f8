// Rectified-invoice lists of any content (typed in a window or read from an imported file):
// the references read must be what the text says; a crash or a reference read wrong is a
// finding.
#include "FuzzSupport.h"
#include "accounting/module/FacturasRectificadas.h"

#include <cstdlib>

namespace
{
// A part accepted as an integer reads as one, and as the same number.
void ComprobarEntero(bool Valido, const QString& Parte, int Leido)
{
    if (!Valido)
        return;
    bool ok = false;
    const int n = Parte.trimmed().toInt(&ok);
    if (!ok || n != Leido)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString lista = TextoFuzz(data, size);
    (void)RectificaAlgo(lista);
    for (const TReferenciaRectificada& r : LeerListaRectificadas(lista, 2024)) {
        if (r.Clave.isEmpty() && !r.ConImporte)
            std::abort(); // empty elements are left out
        const int barra = r.Clave.indexOf(QLatin1Char('/'));
        if (r.ConEjercicio != (barra >= 0))
            std::abort();
        if (r.ConEjercicio) {
            ComprobarEntero(r.EjercicioValido, r.Clave.left(barra), r.Ejercicio);
            ComprobarEntero(r.NumeroValido, r.Clave.mid(barra + 1), r.Numero);
        } else {
            ComprobarEntero(r.NumeroValido, r.Clave, r.Numero);
            if (r.Ejercicio != 2024)
                std::abort();
        }
    }
    return 0;
}
