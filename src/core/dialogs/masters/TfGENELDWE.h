#pragma once
// "Listado de Documento Confidencial de Usuario Web": prints, through a print format of the
// document type "Doc.Usuario Web", the document that hands each web user of a code range its
// code and access key.

#include "core/dialogs/TfListadoSeleccion.h"

class TEdit;

class TfGENELDWE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfGENELDWE(QWidget* parent = nullptr);

    static const QString kTipoDocumento;

    TEdit* DesdeUsuarioWeb = nullptr;
    TEdit* HastaUsuarioWeb = nullptr;

    // The web users listed by the last run.
    int UsuariosListados() const { return m_listados; }

protected:
    void Listar() override;

private:
    int m_listados = 0;
};
