#pragma once
// "Listado de Confirmación de Pedidos Web": prints the confirmation of web baskets through the
// print engine, chosen by basket, customer and date ranges, valued or not, with a printed form of
// type "Cesta". The basket management window presets it to one basket; printed directly it
// lists at once and closes.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDate>
#include <QList>

class TCheckBox;
class TEdit;
class TMDAlmacen;

// What a caller presets before it creates the window.
struct TOpcionesConfirmacionPedidosWeb
{
    // The basket range to preselect with the customer and date ranges; both 0: no preset.
    int DesdeRegistro = 0, HastaRegistro = 0;
    int DesdeCliente = 0, HastaCliente = 0;
    QDate DesdeFecha, HastaFecha;
    // Prints at once without preview and closes.
    bool ImpresionDirecta = false;
};

class TfPEDILCNW : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPEDILCNW(QWidget* parent = nullptr, const TOpcionesConfirmacionPedidosWeb& Opciones = {},
                        TMDAlmacen* Almacen = nullptr);
    ~TfPEDILCNW() override;

    static QString Titulo() { return QStringLiteral("Listado de Confirmación de Pedidos Web"); }

    TEdit *DesdeRegistro = nullptr, *HastaRegistro = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TCheckBox* ListarConfirmacionesValoradas = nullptr;

    // The baskets written to the engine's header table by the last run.
    const QList<int>& PedidosListados() const { return m_listados; }
    // The engine's tables kept after the run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: no run).
    int ResultadoImpresion = -1;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDAlmacen* m_almacen = nullptr;
    bool m_directa = false;
    QString m_cabecera, m_lineas;
    QList<int> m_listados;
};
