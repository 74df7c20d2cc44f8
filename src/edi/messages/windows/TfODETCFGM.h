#pragma once
// "Maestro de Configuración de Mensajes EDI": the CFGEDI templates EDI messages are read and
// written with, one at a time, the template text in a memo that can be loaded from and saved to
// a text file. Read-only for a user without the right "Modificar Impresos".

#include "core/dialogs/masters/MaestroGeneral.h"

class QTabWidget;
class TSpeedButton;

class TfODETCFGM : public TfMaestroGeneral
{
    Q_OBJECT
public:
    explicit TfODETCFGM(QWidget* parent = nullptr);

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBComboBox* EditTipoMensaje = nullptr;
    TDBComboBox* EditFormatoMensaje = nullptr;
    TDBMemo* EditInstrucciones = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TSpeedButton* pbFont = nullptr;
    TSpeedButton* pbImportar = nullptr;
    TSpeedButton* pbExportar = nullptr;

    // Only while a template is edited or entered: the chosen file, UTF-8 or (as the user
    // confirms) Windows-1252, replaces the template text.
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    // In any state: the text shown is written to the chosen file in Windows-1252.
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    // The memo's font while the window is open (never stored).
    Q_INVOKABLE void pbFontClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
};
