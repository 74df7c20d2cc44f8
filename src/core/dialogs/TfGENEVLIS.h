#pragma once
// The field viewer "Visor de Campos": a two-column grid of field names and values (row 0 the
// titles). Its mode, chosen at creation, makes it a read-only view of a record
// ("VisorCampos"), the entry of a record's user-defined fields ("VisorCamposUsuario") or a
// generic one-record editor ("VisorAgregarDatos"). Memo fields (ListaCamposMemo) are edited
// in the text editor by a double click on their value.

#include "platform/ui/Form.h"

class TBitBtn;
class TPanel;
class TStringGrid;

class TfGENEVLIS : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEVLIS(const QString& ModoVisorCampos, QWidget* parent = nullptr);

    QString Modo() const { return m_modo; }
    TStringGrid* StringGrid = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    QString Opciones;
    QStringList ListaTablasConexion;
    // Lines of field name + "ÿ" + value with its line breaks as "·", each followed by CR LF.
    QString ListaCamposMemo;

    // The memo text of a field (line breaks restored); null when the field is no memo field.
    QString TextoMemo(const QString& Campo) const;
    // Edits a memo row's value in the text editor (row from 1).
    void EditarMemo(int Fila);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AsignarTextoMemo(const QString& Campo, const QString& Texto);
    QString m_modo;
};
