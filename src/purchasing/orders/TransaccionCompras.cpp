/*
 * Wraps one unit of work in a TTransaccion and reports each outcome, a thrown exception included,
 * as a bool with a text.
 */
#include "purchasing/orders/TransaccionCompras.h"

#include "core/data/components/Transaccion.h"

#include <stdexcept>

bool EscrituraCompras(TXOQDatabase* Database, const std::function<bool(QString& Error)>& Pasos, QString& Error,
                      const QString& FalloConfirmar)
{
    Error.clear();
    try {
        TTransaccion t(Database);
        if (!Pasos(Error))
            return t.Fallar();
        if (!t.Confirmar()) {
            Error = FalloConfirmar;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Unwinding has already destroyed t, so only the text is left to handle.
        Error = QString::fromStdString(e.what());
        return false;
    }
}
