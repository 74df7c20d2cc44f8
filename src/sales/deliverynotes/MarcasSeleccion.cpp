#include "sales/deliverynotes/MarcasSeleccion.h"

#include "core/shell/framework/Temas.h"

#include <QTableWidgetItem>

namespace
{
const QString kMarca = QStringLiteral("✔");
}

QTableWidgetItem* CeldaMarca(bool Marcada)
{
    auto* celda = new QTableWidgetItem;
    celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
    if (!Marcada)
        return celda;
    const QPixmap& bitmap = TemaAplicacion().BMPSeleccionado;
    if (bitmap.isNull())
        celda->setText(kMarca);
    else
        celda->setData(Qt::DecorationRole, bitmap);
    return celda;
}

bool CeldaMarcada(const QTableWidgetItem* Celda)
{
    return Celda && (Celda->text() == kMarca || !Celda->data(Qt::DecorationRole).isNull());
}
