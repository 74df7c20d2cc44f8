#pragma once
// The field viewer "Visor de Campos": a two-column grid of field names and values (row 0 the
// titles). Its mode, chosen at creation, makes it a read-only view of a record
// ("VisorCampos"), the entry of a record's user-defined fields ("VisorCamposUsuario") or a
// generic one-record editor ("VisorAgregarDatos"). A double click (or F2) on a row opens its
// look-up (a record search of another table, or a choice from a fixed list) or, for a memo
// field, the text editor. "&Grabar" closes only when every looked-up value is valid.
//
// A name cell containing "(*)" marks a row that cannot be selected.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class TBitBtn;
class TPanel;
class TSpeedButton;
class TStringGrid;

class TfGENEVLIS : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEVLIS(const QString& ModoVisorCampos, QWidget* parent = nullptr);

    QString Modo() const { return m_modo; }
    TPanel* PanelGrid = nullptr;
    TStringGrid* StringGrid = nullptr;
    TSpeedButton* pbAjustar_Auto = nullptr;
    TPanel* PanelControl = nullptr;
    TBitBtn* pbGrabar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // "RespetarNombresCampos" shows the field names unchanged (otherwise as words).
    QString Opciones;
    // Look-up rules, one line per field, elements separated by ">": 0 a table for a record
    // search, or a text containing "?" for a choice among fixed values; 1 the field; 2 the
    // fixed values separated by "/"; 3 options ("Multiseleccion", "NoValidar").
    QStringList ListaTablasConexion;
    // Lines of field name + "ÿ" + value with its line breaks as "·", each followed by CR LF.
    QString ListaCamposMemo;

    int BordersHeight = 0;
    int OldWidth = 0;
    int MaxHeight = 0;
    int PosXInicio = 0;

    // Where the last viewer was closed (left, top, height; the width is the designed one).
    static TFormatoVentana Ubicacion;

    // The memo text of a field (line breaks restored); null when the field is no memo field.
    QString TextoMemo(const QString& Campo) const;
    // Edits a memo row's value in the text editor (row from 1).
    void EditarMemo(int Fila);
    // What a double click on a row does: its look-up, then its memo text.
    void DobleClickFila(int Fila);
    // The checks of "&Grabar": true when every row with a look-up holds valid values (each
    // failure is warned).
    bool ValidarDatos();
    // A row's name as the grid shows it.
    QString NombreMostrado(int Fila) const;
    // Widens the first column (and the window) to the widest shown name.
    void AjustarPrimeraColumna();
    bool FilaBloqueada(int Fila) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AsignarTextoMemo(const QString& Campo, const QString& Texto);
    void BusquedaCampoUsuario(int Fila);
    void BusquedaConexion(int Fila);
    // The look-up line of a field (empty when none).
    QString ConexionDe(const QString& Campo) const;
    void Tecla(int& Key, Qt::KeyboardModifiers Shift);
    void CalcularMaxHeight();
    QString m_modo;
};
