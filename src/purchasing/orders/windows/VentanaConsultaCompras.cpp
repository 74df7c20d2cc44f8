#include "purchasing/orders/windows/VentanaConsultaCompras.h"

#include <QPushButton>

void TVentanaConsultaCompras::TerminarConsultaCompras()
{
    FilaActualBajoRejilla("EditDescripcionLinea", "EditNombreProveedor", QStringLiteral("Proveedor"),
                          QStringLiteral("NombreProveedor"), EditDescripcionLinea, EditNombreProveedor);
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

void TVentanaConsultaCompras::pbTotalesClick(QObject*)
{
    EjecutarConsulta();
}
