#pragma once
// "Listado de Tickets (por Impresora Paralelo)": prints tickets, and vouchers, through the print
// engine with a print format of the kind "Ticket" (or "Vale"), on a printer the system reaches
// rather than on the till's receipt printer. A caller fills PeticionListadoTickets before it
// opens the window: the window takes the request over when it is made (its ranges, the document
// kind and the cash data) and clears it. A request to print at once is printed without any
// window (ImprimirPeticion), so that a listing the user has open keeps its own selection.

#include "core/dialogs/TfListadoSeleccion.h"
#include "pos/ListadoTickets.h"

#include <memory>

class TCheckBox;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;

class TfPUNTLTIC : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPUNTLTIC(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr,
                        TMDAlmacen* Almacen = nullptr);
    ~TfPUNTLTIC() override;

    static QString Titulo() { return QStringLiteral("Listado de Tickets (por Impresora Paralelo)"); }

    // Prints the pending request at once, without preview and without a window, with the first
    // format of its kind, and clears it. False when nothing was printed (no format of the kind:
    // told; no ticket in the ranges).
    static bool ImprimirPeticion(TMDFacturacion* Facturacion = nullptr, TMDAlmacen* Almacen = nullptr);
    // What a caller does after filling the request: prints it at once without a window when it
    // asks for it, else opens the listing on it; a listing already open is only brought forward
    // (it keeps its own selection, and that request is dropped).
    static void AtenderPeticion();
    // Forced output of every run ("PDF:" and a file; empty: the print engine's own choice).
    static QString SalidaForzada;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TCheckBox* AgruparLineasMismoArticulo = nullptr;

    // The document kind and cash data this window took over.
    const QString& TipoDocumentoImpreso() const { return m_tipo; }
    const QString& DatosCobro() const { return m_datosCobro; }
    // The engine's tables kept after a run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    // Tickets written and what the engine answered in the last run (-1: no run).
    int TicketsListados = -1;
    int ResultadoImpresion = -1;
    qint64 SentenciasUltimaEjecucion = 0;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TSeleccionTickets Seleccion() const;
    // One run over the selection with the format given; the engine's answer.
    static int Imprimir(TListadoTickets& Listado, const TSeleccionTickets& Seleccion, const QString& Formato,
                        bool Previsualizar, bool SinDialogo, bool Conservar, const QString& Propietario,
                        QString* Cabecera, QString* Lineas, int* Tickets);

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    QString m_tipo, m_datosCobro;
    QString m_cabecera, m_lineas;
};
