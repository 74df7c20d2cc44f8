#pragma once
// "Introducción de Movimientos de Caja": the till's cash book (EFECTIVO) in a grid — every
// amount that enters or leaves the till outside a ticket's own payment. Each row is checked by
// its kind as it is typed; a new customer advance is posted to the accounts of a company the
// user chooses, and its card printed; "Imprimir" prints the receipt of the current movement
// and its card. A posted advance keeps its amount, date, kind, ticket and customer, and is not
// deleted: its journal entry would no longer agree.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include <memory>

class TMDPuntoVenta;
class TPopupMenu;
class TXOQTable;
class TMenuItem;

class TfPUNTMOVI : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfPUNTMOVI(QWidget* parent = nullptr);
    ~TfPUNTMOVI() override;

    static QStringList Tipos();
    static const QString& AvisoAnticipoContabilizado();

    // The currencies the currency column offers by their description.
    TXOQTable* Monedas = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Imprimir1 = nullptr;

    // The row checks of the column left (empty: the whole row), in their order; false when one
    // failed (each failure told).
    bool ValidarFila(const QString& Columna);
    // Prints the current movement: its receipt, then its collection or advance card.
    Q_INVOKABLE void Imprimir1Click(QObject* Sender = nullptr);
    // A double click edits the row; on the agent, or the customer of a collection or the
    // supplier of a payment, it opens the search and writes the code chosen.
    void CeldaDobleClick(int Columna);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    bool ComprobarColumna(const QString& Campo) override { return ValidarFila(Campo); }
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;

private:
    void AplicarEditabilidad();
    void CalcularCampos(TDataSet* DataSet);
    void DespuesDeGrabarMovimiento(TDataSet* DataSet);
    void TratarAnticipo(int Contador, bool Nuevo);
    void ImprimirTarjetaAnticipo(int Contador);
    bool AnticipoContabilizadoModificado();
    QString Nombre(const QString& Tabla, const QVariant& Codigo, const QString& Campo = QStringLiteral("Nombre")) const;

    TMDPuntoVenta* m_tpv = nullptr;
    std::unique_ptr<TMDPuntoVenta> m_tpvPropio;
};
