#pragma once
// The accounting services a goods receipt's journal entry is written through, given by the
// accounting module of the receipts' accounting company: its entries, lines and balances land
// on the company connection, inside the receipt's transaction.

#include "purchasing/orders/TMDCompras.h"

#include <functional>
#include <memory>

class TMDContabilidad;
class TXOQDatabase;

class TContabilidadRecepcionesModulo : public TMDCompras::TContabilidadRecepciones
{
public:
    // EmpresaContable: the receipts' accounting company at the time of each call (0 or the
    // active company: the company's own books). A module is made for each company it names.
    TContabilidadRecepcionesModulo(TXOQDatabase* Database, std::function<int()> EmpresaContable);
    ~TContabilidadRecepcionesModulo() override;

    QVariant Parametro(const QString& Campo) override;
    // An entry already gone counts as deleted.
    bool EliminarAsiento(int Ejercicio, int NumeroAsiento) override;
    int GetEjercicio(const QDateTime& Fecha) override;
    int SiguienteAsientoDisponible(int Ejercicio, int NumeroDiario) override;
    int AgregarAsiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha, int NumeroDiario,
                       const QString& Tipo) override;
    int AgregarApunte(const TApunte& Apunte) override;
    bool CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe, bool& Ok) override;
    int SiguienteDocumentoCompras(int Ejercicio, int EmpresaContable) override;
    bool ValidarNumeroFacturaRectificada(const QString& Valor, const QString& Origen, double Total,
                                         const QString& CodigoProveedor) override;
    QString SeleccionarNumeroFacturaRectificada(int CodigoProveedor, const QString& ValorActual,
                                                const QString& Origen) override;
    bool EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia, int EmpresaContable) override;

private:
    TMDContabilidad& Modulo();

    TXOQDatabase* m_db;
    std::function<int()> m_empresaContable;
    int m_empresa = -1;
    std::unique_ptr<TMDContabilidad> m_modulo;
};
