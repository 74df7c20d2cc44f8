#pragma once
// The common body of the small template-driven import windows (EDIFACT or XML DELINS/DELFOR,
// VDA 4905): a configuration of the kinds the window reads, a file previewed as soon as it is
// chosen, and "&Importar", which stores the file's messages through the module's reader of that
// configuration. These windows make no orders and list nothing; the file stays where it is.

#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TMDOdette;

class TfODETImportacionPlantilla : public TForm
{
    Q_OBJECT
public:
    // What tells one window of the family from another.
    struct TVariante {
        QString Nombre, Titulo, NombreFichero, EtiquetaFichero, Filtro, Formato;
        QStringList Tipos;
    };
    TfODETImportacionPlantilla(const TVariante& Variante, QWidget* parent);
    ~TfODETImportacionPlantilla() override;

    QComboBox* EditConfiguracionMensaje = nullptr;
    QLineEdit* EditNombreFichero = nullptr;
    QPushButton* pbExaminar = nullptr;
    QLineEdit* EditFormatoMensaje = nullptr;
    QLineEdit* EditSuProveedorMensaje = nullptr;
    QPlainTextEdit* EditFechaMensaje = nullptr;
    QPlainTextEdit* EditNumeroMensaje = nullptr;
    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QPushButton* pbImportar = nullptr;
    QPushButton* pbSalir = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The file dialog (title, path in and out, filter); the framework's unless replaced (tests).
    std::function<bool(const QString&, QString&, const QString&)> DialogoArchivo;
    // The code of the configuration chosen ("" when none is offered).
    QString CodigoConfiguracion() const;

public slots:
    void pbExaminarClick();
    void pbImportarClick();
    // Shows the name of the customer whose code the box holds.
    void EditCodigoClienteExit();

private:
    TMDOdette& Odette();
    void CrearControles();
    void CargarConfiguraciones();
    void MostrarMensaje();
    TVariante m_variante;
    TMDOdette* m_propio = nullptr;
};
