#pragma once
// What the purchasing queries of document lines share on the shared query frame: the current
// row's line description and supplier name under the grid, "Totales" running the query again
// (the totals follow the rows as they load), the analysis groups of articles and suppliers and,
// unless a query filters its rows in memory, every row shown.

#include "core/dialogs/ConsultaVentanaVentas.h"

#include <QLineEdit>

class TVentanaConsultaCompras : public TVentanaConsultaVentas
{
    Q_OBJECT
public:
    QLineEdit* EditDescripcionLinea = nullptr;
    QLineEdit* EditNombreProveedor = nullptr;

    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);

protected:
    using TVentanaConsultaVentas::TVentanaConsultaVentas;

    // Ends the constructor: the row under the grid and the "Totales" button.
    void TerminarConsultaCompras();

    bool FilaVisible(int Fila) const override
    {
        Q_UNUSED(Fila);
        return true;
    }
    QString PerfilGruposAnalisis() const override { return QStringLiteral("Articulo,Proveedor"); }
};
