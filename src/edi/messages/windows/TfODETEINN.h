#pragma once
// "Exportación de Mensajes NexMart de Facturas": one NexMart invoice file per invoice of the
// customers whose invoice template is NexMart, kept in the outgoing invoice folder until it is
// sent; the list shows the files waiting there, "&Enviar" uploads the chosen ones to the NexMart
// mailbox (each sent one moves to the sent folder and leaves the list) and "&Abrir" shows one.

#include "platform/ui/Form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMDOdette;
class TStatusBar;

class TfODETEINN : public TForm
{
    Q_OBJECT
public:
    explicit TfODETEINN(QWidget* parent = nullptr);
    ~TfODETEINN() override;

    QLineEdit* DesdeCliente = nullptr;
    QLineEdit* HastaCliente = nullptr;
    QLineEdit* DesdeFactura = nullptr;
    QLineEdit* HastaFactura = nullptr;
    QLineEdit* DesdeFechaFactura = nullptr;
    QLineEdit* HastaFechaFactura = nullptr;
    QComboBox* EditCodigoConfiguracionMensaje = nullptr;
    QCheckBox* RegenerarFicheros = nullptr;
    QPushButton* pbExportar = nullptr;
    QPushButton* pbEnviar_NexMart = nullptr;
    QPushButton* pbEjecutar_Abrir = nullptr;
    QPushButton* pbSalir = nullptr;
    QListWidget* ListBox1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // How a file is shown (the program's read-only text viewer; tests look instead).
    std::function<void(const QString& Titulo, const QString& Texto)> MostrarTexto;
    QString TextoEstado() const;

public slots:
    void DesdeFacturaExit();
    void pbGenerarClick();
    void pbEnviar_NexMartClick();
    void pbEjecutar_AbrirClick();

private:
    void CrearControles();
    TMDOdette& Odette();
    void MostrarEstado(const QString& Texto);
    bool ValidarFechasFactura();
    void ListarFicherosPendientes();
    QString CarpetaSalida();
    TMDOdette* m_propio = nullptr;
};
