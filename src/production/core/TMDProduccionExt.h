#pragma once
// The production module's companion: the one seam where an installation could answer some of
// the production module's operations its own way. This system hands it nothing (the production
// module's list of redirected operations is empty), so each hook gives the neutral answer.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

class TMDProduccionExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDProduccionExt(QObject* Owner = nullptr);

    // One empty element.
    QVariantList SituacionOperacionVar(int NumeroOrden, int NumeroSecuencia, const QString& Campos,
                                       const QDateTime& Fecha) const;
    // 0.
    double TiempoMaximoOperacion(const QString& CodigoOperacion) const;
};

// The companion of the open company; null before a company is open.
TMDProduccionExt* MDProduccionExt();
