#pragma once
// "Listado de Documento Confidencial de Usuario Web": prints, through a print format of the
// document type "Doc.Usuario Web", the document that hands each web user of a code range its
// code and access key.

#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TStatusBar;

class TfGENELDWE : public TForm
{
    Q_OBJECT
public:
    explicit TfGENELDWE(QWidget* parent = nullptr);

    static const QString kTipoDocumento;

    TComboBox* EditFormatoImpreso = nullptr;
    TEdit* DesdeUsuarioWeb = nullptr;
    TEdit* HastaUsuarioWeb = nullptr;
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton* pbListar = nullptr;
    TButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    bool Listando = false;
    // The print engine's output for this run ("PDF:" and a path prints to that file; empty:
    // the engine's own choice).
    QString ImpresoraIncondicional;

    // The format codes offered, in the combo's order.
    QStringList CodigosFormato() const { return m_codigos; }
    // The web users listed by the last run.
    int UsuariosListados() const { return m_listados; }

    Q_INVOKABLE void pbListarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);

private:
    void CargarFormatos();
    void Listar();
    QStringList m_codigos;
    int m_listados = 0;
};
