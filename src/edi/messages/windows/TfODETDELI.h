#pragma once
// "Maestro de Mensajes EDI de Pedidos de Cliente": the stored customer messages (DELINS) with
// their lines (LDELINS) below, to review and correct imported messages or type new ones, make
// the customer orders of the message shown and print it alone or beside the pending orders.
// The key is the message number typed by the user (no numbering). The lines are written and
// deleted through the master's data service, a message goes with its lines in one transaction,
// and the names the rows show (customer, article description) are read for all the rows at
// once. The EDI mailbox window opens it by class name and places it with FindKey.
#include "core/dialogs/masters/VentanaDocumento.h"

#include <QHash>

#include <memory>
#include <optional>

class QPushButton;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TMDOdette;
class TMaestroMensajesEDI;

class TfODETDELI : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfODETDELI(QWidget* parent = nullptr);
    ~TfODETDELI() override;

    static QString Titulo() { return QStringLiteral("Maestro de Mensajes EDI de Pedidos de Cliente"); }
    // The texts of the two kinds a message may be.
    static QStringList TiposMensaje();
    static QStringList TiposEntrega();
    static QStringList SituacionesPrograma();

    TDBEdit* EditNumeroMensaje = nullptr;
    TDBEdit* EditFechaMensaje = nullptr;
    TDBComboBox* EditEstado = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditNombreCliente = nullptr;
    TDBMemo* MemoOtrosDatos = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QPushButton* pbGenerar_Pedidos = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbImprimir2_Comparativo = nullptr;

    // "&Generar Pedidos": asks, makes the customer orders of the message shown and reads the
    // lines again, so that their order and order line show. False when nothing was made (not
    // asked for, or failed: the reason is shown).
    bool pbGenerar_PedidosClick(QObject* Sender = nullptr);
    // The message document and its comparison with the orders, opened anew on the message
    // shown; nullptr when the user may not open them.
    TForm* pbImprimirClick(QObject* Sender = nullptr);
    TForm* pbImprimir2_ComparativoClick(QObject* Sender = nullptr);
    // Leaving the customer code while the header is written: an unknown customer keeps the focus.
    bool SalirCodigoCliente();
    // Leaving the message number: the checks of the key (true when the focus may move on).
    bool SalirNumeroMensaje();
    // Double click on the lines: the search of the article or of the customer's unloading point.
    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    // The checks of the line's cell being left (false keeps the cursor there), the save of the
    // line being typed and the deletion of the current one (after the question).
    bool ComprobarCelda(const QString& Campo) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    using TfDocumento::EditandoLinea;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool EliminarDependientes() override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;

private:
    void CrearBotones();
    void CrearCabecera();
    void CrearLineas();
    QString MensajeActual() const;
    TMDOdette& Odette();
    TMaestroMensajesEDI& Servicio();
    // The checks of a line: Campo the column being left, empty for the whole row before a save.
    bool ComprobarLinea(const QString& Campo);
    void CalcularNombreCliente(TDataSet* DataSet);
    void CalcularDescripcion(TDataSet* DataSet);
    // The tables read again on the message shown (after the orders were made).
    void RefrescarTablas();

    TMDOdette* m_odettePropio = nullptr;
    std::unique_ptr<TMaestroMensajesEDI> m_servicio;
    QVariantMap m_lineaDuplicada; // the line current before a line insert, for add with duplication
    QVariantMap m_lineaNueva;     // a new line as it started, before the user typed
    bool m_claveCambiada = false; // the key typed while the header was edited
    // The names shown, read once for all the rows (the descriptions for one message's lines).
    std::optional<QHash<int, QString>> m_nombresClientes;
    QHash<QString, QString> m_descripciones;
    QString m_mensajeDescripciones;
    bool m_descripcionesLeidas = false;
};
