#pragma once
// The single-record layout of the general masters (contacts, standard texts, web users): data
// edits in labelled rows, the key edit white and editable only while a new record is entered,
// the key checks when it is left, and no closing while a record is edited or inserted.

#include "core/dialogs/masters/VentanaMaestro.h"

class QGridLayout;
class TDBComboBox;
class TDBEdit;
class TDBMemo;

class TfMaestroGeneral : public TfMaestro
{
    Q_OBJECT
public:
    TDBEdit* EditClave = nullptr;

    // Runs the checks of leaving the key edit (what its exit does).
    Q_INVOKABLE bool SalirCodigo();

    static const QString kDebeGrabarOCancelar;

protected:
    TfMaestroGeneral(const QString& Clase, const QString& Titulo, const QString& NombreTabla,
                   const QString& CampoClave, QWidget* parent);

    // Rows of the form, in `Contenedor` (the body unless another is given).
    TDBEdit* Edit(const QString& Nombre, const QString& Campo, const QString& Etiqueta,
                  QWidget* Contenedor = nullptr);
    TDBComboBox* Combo(const QString& Nombre, const QString& Campo, const QString& Etiqueta,
                       const QStringList& Lista, bool SoloLista, QWidget* Contenedor = nullptr);
    TDBMemo* Memo(const QString& Nombre, const QString& Campo, const QString& Etiqueta,
                  QWidget* Contenedor = nullptr);
    // The key edit is the first edit made with this field.
    void FijarEditClave(TDBEdit* Edit);

    bool EnRejilla() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    // The key checks; the base checks the one key field against the table.
    virtual bool ComprobarClave() { return SalirClave(QVariant(EditClaveTexto())); }
    QString EditClaveTexto() const;

private:
    template <class T>
    T* Control(const QString& Nombre, const QString& Campo, const QString& Etiqueta,
               QWidget* Contenedor);
    QGridLayout* Rejilla(QWidget* Contenedor);
    void Fila(QWidget* Contenedor, const QString& Etiqueta, QWidget* Control);
};
