#pragma once
// "Maestro de Centrales de Compra": a purchasing central with its principal customer (who
// receives the invoices of the members) and, in the grid below, its member customers. A
// central and its lines are deleted together in one transaction.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

class QLabel;
class TRejillaLineasCentral;

class TfFACTCENT : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfFACTCENT(QWidget* parent = nullptr);

    TDBEdit* EditCodigoClientePrincipal = nullptr;
    QLabel* EditNombreClientePrincipal = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TRejillaLineasCentral* DBGrid1 = nullptr;
    int ContadorLineas = 0;

    // The lines first, then the header.
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EditCodigoClientePrincipalDblClick(QObject* Sender = nullptr);
    // Leaving the member column: the customer must exist (its name is shown).
    bool SalirColumnaCliente();
    // Entering the grid saves a header being edited or entered first.
    bool EntrarEnLineas();

    // The central a customer buys through: the lowest-numbered central that lists it, 0 when
    // none.
    static int CentralDeCliente(class TSqlConnection& Conexion, int CodigoCliente);

    QList<TXOQTable*> TablasLineasCopia() const override { return {Table2}; }

protected:
    void RegistroCambiado() override;
    bool EliminarAsociados(const QString& Clave) override;
    bool ContinuarTrasGrabar() const override { return false; }

private:
    QString NombreCliente(const QVariant& Codigo) const;
    void NuevaLinea(TDataSet* DataSet);
    bool GrabarLinea();
};
