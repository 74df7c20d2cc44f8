#pragma once
// The work-order module's companion: the one seam where an installation could answer some of
// the work-order module's operations its own way. This system hands it nothing (the work-order
// module's list of redirected operations is empty), so each hook gives the neutral answer.

#include <QObject>
#include <QString>

class TMDFabricacionExt : public QObject
{
    Q_OBJECT
public:
    explicit TMDFabricacionExt(QObject* Owner = nullptr);

    // "0".
    QString GradoAvanceUnidadCOM(int NumeroOrden, const QString& Unidad) const;
    // Empty.
    QString CrearPlantillaDesdeOT(int NumeroOrden) const;
};

// The companion of the open company; null before a company is open.
TMDFabricacionExt* MDFabricacionExt();
