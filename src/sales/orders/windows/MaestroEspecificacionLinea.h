#pragma once
// What the order and quote windows do after a saved line was offered as the customer's
// specification of its article: a failure is one warning; a specification written (or kept
// because the user declined to update it) is shown in the customer-article specification
// master, when the program has that window.

#include <QString>
#include <QVariant>

void MostrarEspecificacionLinea(bool Mostrar, const QString& Error, const QVariant& CodigoCliente,
                                const QString& CodigoArticulo);
