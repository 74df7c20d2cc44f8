#pragma once
// "Maestro de Entidades Bancarias y Sucursales": the bank entities and their branches (ENTIDAD,
// key entity code and branch code) in one grid. A pair that exists is refused when the branch
// column of a new row is left, before any save; the codes of a saved row are not edited (delete
// it and add it again); names and town stay editable.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfEFECENTI : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfEFECENTI(QWidget* parent = nullptr);

protected:
    // The key is the pair: the entity typed with the branch of the row.
    bool ExisteClave(const QVariant& Valor) override;
    bool ComprobarColumna(const QString& Campo) override;
};
