// The stock questions of the article window.
#include "stock/TMDAlmacen.h"

double TMDAlmacen::StockAlmacenLote(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                    const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    // "Todas": every location (an empty one would be the blank location).
    return StockCombinado(CodigoArticulo, CodigoAlmacen, QString(), NumeroLote, QStringLiteral("Todas"), {});
}
