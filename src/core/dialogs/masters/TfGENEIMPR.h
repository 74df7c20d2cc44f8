#pragma once
// "Configuración de Impresos": the print formats of the company (table IMPRESO) with their
// document type, mode, paper, layout instructions, default printer and print control, and the
// print history of the current format (table CTRLIMPR). A format is tried on an empty document
// through the print engine in its format-test mode; its instructions are loaded from or saved
// to a text file as they stand.

#include "core/dialogs/masters/MaestroGeneral.h"

class QTabWidget;
class QTableWidget;
class TSpeedButton;

class TfGENEIMPR : public TfMaestroGeneral
{
    Q_OBJECT
public:
    explicit TfGENEIMPR(QWidget* parent = nullptr);
    ~TfGENEIMPR() override;

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBComboBox* EditTipoDocumento = nullptr;
    TDBComboBox* EditModo = nullptr;
    TDBComboBox* EditFormato = nullptr;
    TDBMemo* EditInstrucciones = nullptr;
    TDBComboBox* EditImpresoraPorDefecto = nullptr;
    TDBComboBox* EditControlImpresion = nullptr;
    TDBComboBox* EditTablaControlImpresion = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTableWidget* DBGridHistorial = nullptr;
    TSpeedButton* pbImportar = nullptr;
    TSpeedButton* pbExportar = nullptr;
    TSpeedButton* pbFont = nullptr;
    TSpeedButton* pbPrevisualizar_Simular = nullptr;

    // The document types offered (an empty entry first).
    static const QStringList& TiposDocumento();
    // The output of the test print: empty for the preview; a printer name, or "PDF:" and a file.
    QString ImpresoraPrueba;

    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbFontClick(QObject* Sender = nullptr);
    // Saves what is being edited, then prints the current format once on an empty document.
    Q_INVOKABLE bool pbPrevisualizar_SimularClick(QObject* Sender = nullptr);
    // Positions the window on a format (by code, or else by description).
    bool Posicionar(const QString& Codigo);
    // Ctrl+P on a print-format field: the window, modal above all, on the field's format.
    Q_INVOKABLE void EditarDesde(QObject* Campo);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LlenarHistorial();
    void LlenarTiposGuardados();
};
