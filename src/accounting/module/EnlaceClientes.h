#pragma once
// The ledger accounts of a range of customers created, or updated with the customers' data, in
// the chart of accounts (CUENTA) of the accounting company. An account takes every column that
// CUENTA shares with CLIENTE (by name, as the databases' catalogues answer), then its code,
// title, side, country and residence key. An account marked Actualizable "NO" is never touched.
// One transaction for the run, a savepoint per customer: a customer that fails is told and
// left out, the others stand.

#include <QString>
#include <QStringList>

class TMDContabilidad;
class TXOQDatabase;

struct TOpcionesEnlaceClientes
{
    int EmpresaContable = 0; // 0: the active company
    int DesdeCliente = 0, HastaCliente = 999999999;
    // Existing accounts are updated; SustituirValoresBlanco: a blank customer value blanks
    // the account's (otherwise the account keeps what it had).
    bool ActualizarDatos = false, SustituirValoresBlanco = false;
};

class TEnlaceClientes
{
public:
    TEnlaceClientes(TXOQDatabase* Database, TMDContabilidad& Conta);

    struct TResultado
    {
        int Creadas = 0, Actualizadas = 0, Fallidas = 0;
        bool Ejecutado = false;
    };
    TResultado Ejecutar(const TOpcionesEnlaceClientes& Opciones);

    // The columns the accounting company's CUENTA and the company's CLIENTE both have (as their
    // databases' catalogues answer), other than those the link sets itself.
    QStringList ColumnasComunes();

private:
    // Writes one customer's account; false when it failed (told to the user).
    bool Enlazar(const QVariantMap& Cliente, const QStringList& Comunes, const TOpcionesEnlaceClientes& Opciones,
                 TResultado& Resultado);

    TXOQDatabase* m_db;
    TMDContabilidad& m_conta;
};
