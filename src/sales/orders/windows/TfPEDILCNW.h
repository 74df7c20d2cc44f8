#pragma once
// "Listado de Confirmación de Pedidos Web": prints the confirmation of web baskets through the
// print engine, chosen by basket, customer and date ranges, valued or not, with a printed form of
// type "Cesta". The basket management window presets it to one basket; printed directly it
// lists at once and closes.

#include "sales/orders/windows/TfListadoDocumento.h"

#include <QDate>
#include <QList>

class TCheckBox;
class TEdit;
class TMDAlmacen;

// What a caller presets before it creates the window.
struct TOpcionesConfirmacionPedidosWeb {
    // The basket range to preselect with the customer and date ranges; both 0: no preset.
    int DesdeRegistro = 0, HastaRegistro = 0;
    int DesdeCliente = 0, HastaCliente = 0;
    QDate DesdeFecha, HastaFecha;
    // Prints at once without preview and closes.
    bool ImpresionDirecta = false;
};

class TfPEDILCNW : public TfListadoDocumento
{
    Q_OBJECT
public:
    explicit TfPEDILCNW(QWidget* parent = nullptr,
                        const TOpcionesConfirmacionPedidosWeb& Opciones = {},
                        TMDAlmacen* Almacen = nullptr);
    ~TfPEDILCNW() override;

    static QString Titulo() { return QStringLiteral("Listado de Confirmación de Pedidos Web"); }

    TEdit *DesdeRegistro = nullptr, *HastaRegistro = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TCheckBox* ListarConfirmacionesValoradas = nullptr;

    // The baskets written to the engine's header table by the last run.
    const QList<int>& PedidosListados() const { return Listados(); }

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
