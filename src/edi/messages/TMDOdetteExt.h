#pragma once
// The EDI module's companion: the one seam where an installation could read, preview, store or
// write some EDI messages its own way. This system hands it nothing (the EDI module's list of
// redirected methods is empty), so each hook gives the neutral answer.

#include <QObject>
#include <QString>

class TMDOdetteExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDOdetteExt(QObject* Owner = nullptr) : QObject(Owner) { setObjectName(QStringLiteral("MDOdetteExt")); }

    // Every reader and writer hook answers the empty text; order generation answers false.
    QString Operacion(const QString&) const { return {}; }
    bool GenerarPedidosDeCliente(const QString&) const { return false; }
};
