#pragma once
// "Listado de Confirmación de Pedidos": prints the confirmation of customer orders through the
// print engine, chosen by order, customer and date ranges, valued or not, with or without the
// cancelled lines, or only what is still pending. The order window and the order e-mail preset
// it through its options; printed directly it lists at once and closes; with "PDF:" and a path
// as forced output the run writes that PDF and nothing else.

#include "sales/orders/windows/TfListadoDocumento.h"

#include <QDate>
#include <QList>

class TCheckBox;
class TEdit;
class TMDAlmacen;

// What a caller presets before it creates the window.
struct TOpcionesConfirmacionPedidos {
    // The order range to preselect with the customer and date ranges; both 0: no preset.
    int DesdeRegistro = 0, HastaRegistro = 0;
    int DesdeCliente = 0, HastaCliente = 0;
    QDate DesdeFecha, HastaFecha;
    // The format chosen (empty: the first one offered) and the format type offered (empty:
    // "Pedido Cliente" and "Pedido E-Mail").
    QString CodigoImpreso, TipoDocumento;
    // Prints at once without preview or print dialog and closes.
    bool ImpresionDirecta = false;
    // Forced output ("PDF:" and a file).
    QString ImpresoraIncondicional;
};

class TfPEDILCNF : public TfListadoDocumento
{
    Q_OBJECT
public:
    explicit TfPEDILCNF(QWidget* parent = nullptr,
                        const TOpcionesConfirmacionPedidos& Opciones = {},
                        TMDAlmacen* Almacen = nullptr);
    ~TfPEDILCNF() override;

    static QString Titulo();
    // One order printed to a PDF file without showing the window (the order e-mail's listing).
    static bool ImprimirPedidoPDF(qint32 Pedido, qint32 Cliente, const QString& CodigoImpreso,
                                  const QString& TipoDocumento, const QString& Opciones,
                                  const QString& RutaPDF, QString& Error);

    TEdit *DesdeRegistro = nullptr, *HastaRegistro = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TCheckBox* ExcluirLineasAnuladas = nullptr;
    TCheckBox* ListarConfirmacionesValoradas = nullptr;
    TCheckBox* ListarSoloArticulosPdtes = nullptr;

    // The orders written to the engine's header table by the last run.
    const QList<int>& PedidosListados() const { return Listados(); }

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    void Preseleccionar(const TOpcionesConfirmacionPedidos& Opciones);
};
