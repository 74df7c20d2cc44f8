#pragma once
// "Importación de Mensajes DELINS/DELFOR": delivery schedules of the two fixed layouts (Odette
// DELINS, EDIFACT DELFOR) read without a template into the message store. Choosing a file
// shows its header data (layout, supplier code, message numbers and dates, the customer it
// names and the customer proposed); importing stores its messages for the customer in the box,
// updates the last delivery of that customer's earlier lines and moves the file to the
// processed folder. The window makes no orders.

#include "platform/ui/Form.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TMDOdette;

class TfODETIDEL : public TForm
{
    Q_OBJECT
public:
    explicit TfODETIDEL(QWidget* parent = nullptr);
    ~TfODETIDEL() override;

    QLineEdit* EditNombreFicheroTexto = nullptr;
    QPushButton* pbExaminar = nullptr;
    QLineEdit* EditFormatoMensaje = nullptr;
    QLineEdit* EditSuProveedorMensaje = nullptr;
    QLineEdit* EditClienteMensaje = nullptr;
    QPlainTextEdit* EditFechaMensaje = nullptr;
    QPlainTextEdit* EditNumeroMensaje = nullptr;
    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QPushButton* pbImportar = nullptr;
    QPushButton* pbSalir = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The file dialog (title, path in and out, options); the framework's unless replaced (tests).
    std::function<bool(const QString&, QString&, const QString&)> DialogoArchivo;

public slots:
    void pbExaminarClick();
    // Shows the header data of the file in the file box.
    void MostrarCabecera();
    void pbImportarClick();

private:
    TMDOdette& Odette();
    void CrearControles();
    TMDOdette* m_propio = nullptr;
};
