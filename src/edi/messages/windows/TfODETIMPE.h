#pragma once
// "Importación de Mensajes EDI de Pedidos de Cliente": a received order or schedule file of any
// supported standard is recognised, previewed ("&Traducir") with the configuration proposed for
// it, stored in the message store ("&Importar", its lines shown) and turned into customer orders
// ("&Generar Pedidos"). The exchange windows hand a received file over through
// FicheroMensajeRecibido() and may drive the preview and the import themselves.

#include "platform/ui/Form.h"

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TMDOdette;
struct TCabeceraMensajeEDI;

class TfODETIMPE : public TForm
{
    Q_OBJECT
public:
    explicit TfODETIMPE(QWidget* parent = nullptr);
    ~TfODETIMPE() override;

    // The path of a received file handed over by another window: read and emptied when a
    // window is created (an open one keeps its own file).
    static QString& FicheroMensajeRecibido();

    QLineEdit* EditNombreFicheroMensajeEDI = nullptr;
    QComboBox* EditConfiguracionMensaje = nullptr;
    QPlainTextEdit* EditNumeroMensaje = nullptr;
    QPlainTextEdit* EditFechaMensaje = nullptr;
    QLineEdit* EditFormatoMensaje = nullptr;
    QLineEdit* EditSuProveedorMensaje = nullptr;
    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* pbExaminar_CarpetaMensajesRecibidos = nullptr;
    QPushButton* pbAplicar3_Traducir = nullptr;
    QPushButton* pbImportar = nullptr;
    QPushButton* pbGenerar_Pedidos = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbImprimir2_Comparativo = nullptr;
    QPushButton* pbSalir = nullptr;

    // The file dialog (title, path in and out, filter); the framework's unless replaced (tests).
    std::function<bool(const QString&, QString&, const QString&)> DialogoArchivo;

    // The configuration chosen, and choosing one by its code (the exchange windows do).
    Q_INVOKABLE QString CodigoConfiguracion() const;
    Q_INVOKABLE bool SeleccionarConfiguracion(const QString& Codigo);
    // The standard recognised in the chosen file and the numbers of the last import.
    QString NormaMensaje() const { return m_normaMensaje; }
    QString MensajeImportado() const { return m_mensajeImportado; }

public slots:
    virtual void pbExaminar_CarpetaMensajesRecibidosClick();
    Q_INVOKABLE void pbAplicar3_TraducirClick();
    Q_INVOKABLE virtual void pbImportarClick();
    void pbGenerar_PedidosClick();
    // The message document and the comparison of the import, each a new listing window (null
    // when the user may not open it).
    TForm* pbImprimirClick();
    TForm* pbImprimir2_ComparativoClick();
    void EditCodigoClienteExit();

protected:
    // The grid's columns: the stored column and its title.
    using TColumnas = QList<QPair<QString, QString>>;
    static const TColumnas& ColumnasLineas();
    // A window of this kind with its own name, caption and grid columns.
    TfODETIMPE(QWidget* parent, const QString& Nombre, const QString& Titulo, const TColumnas& Columnas);
    TMDOdette& Odette();
    // Whether a previewed file may be imported.
    virtual bool ImportacionPosible(const TCabeceraMensajeEDI& Cabecera) const;
    // The file chosen and its standard recognised, its configuration proposed.
    void AbrirFichero(const QString& Fichero);
    void LimpiarImportacion();
    void CargarLineas();
    // The text a grid cell shows for a stored value of a column: dates as "dd/MM/yyyy", the
    // rest as stored, trimmed.
    virtual QString TextoCelda(const QString& Columna, const QVariant& Valor) const;
    void AsignarMensajeImportado(const QString& Numeros) { m_mensajeImportado = Numeros; }
    QHBoxLayout* BarraBotones = nullptr;

private:
    void CrearControles();
    // Every configuration, or (Norma not empty) those the fallback rule accepts for it.
    void CargarConfiguraciones(const QString& Norma);
    void RangoImportado(QString& Desde, QString& Hasta) const;
    TColumnas m_columnas;
    QString m_normaMensaje, m_mensajeImportado;
    TMDOdette* m_propio = nullptr;
};
