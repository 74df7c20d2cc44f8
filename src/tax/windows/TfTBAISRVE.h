#pragma once
// "Envío de Facturas a TicketBAI/BATUZ": the company's signed invoices with their submission
// state, narrowed by state and by the working-day deadline, selected row by row (the selection
// kept by invoice and both states), and the selected ones sent to the tax authority one after
// the other, ending with the response report.

#include "platform/ui/Form.h"
#include "tax/services/EnvioLoteTBAI.h"

#include <QDate>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TMDTicketBAI;

class TfTBAISRVE : public TForm
{
    Q_OBJECT
public:
    // Without a module of its own the window makes one on the session's company connection.
    explicit TfTBAISRVE(QWidget* parent = nullptr, TMDTicketBAI* MDTicketBAI = nullptr);
    ~TfTBAISRVE() override;

    QTableWidget* DBGridF = nullptr;
    QPushButton* pbSeleccionarTodo = nullptr;
    QPushButton* pbDeseleccionarTodo = nullptr;
    QPushButton* pbIntercambiarSeleccion = nullptr;
    QPushButton* pbFechaLimite = nullptr;
    QPushButton* pbEnviar_Datos = nullptr;
    QPushButton* pbSalir = nullptr;
    QPushButton* pbFiltrar_Campos = nullptr;
    QPushButton* pbFiltrar2_Situaciones = nullptr;
    QPushButton* pbSeleccionar2_Situacion = nullptr;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbIrADocumentoSeleccionado = nullptr;
    QLabel* PanelVersion = nullptr;
    // The state filter ("Situaciones"), the selection by state, the grid's context menu and
    // its "Ordenar Por" submenu (entries named "<field>_ASC" / "<field>_DESC").
    QMenu* PopupMenuFiltrarSituacion = nullptr;
    QMenu* PopupMenuSeleccionarSituacion = nullptr;
    QMenu* PopupMenuGrid = nullptr;
    QMenu* OrdenarPor = nullptr;

    // The field ranges the user gave ("Field=From|To" lines); by default the signed invoices.
    QString ValoresPreseleccionF;
    QString FiltroSituacionF;
    QString OrdenacionF;
    int Plazo = 4;
    QDate FechaHasta; // the deadline when activated

    // Today's date and the confirmation question; replaceable (tests).
    std::function<QDate()> Hoy;
    std::function<bool(const QString& Pregunta)> Confirmar;

    void CargarFacturas();
    void SeleccionarTodoClick();
    void DeseleccionarTodoClick();
    void IntercambiarSeleccionClick();
    void ActivarRestriccionesFechaLimiteClick();
    void DBGridDblClick(int Fila);
    void pbEnviar_DatosClick();
    // Flips the clicked state entry (none for a preset), rebuilds FiltroSituacionF from the
    // checked entries in menu order and reloads.
    void FiltrarSituacion(QAction* Entrada);
    // "Ver Solo ...": checks exactly the entries of the preset.
    void VerSoloClick(const QString& Preset);
    // Selects every listed row in that state (an empty one counts as "Pendiente").
    void SeleccionarSituacion(const QString& Situacion);
    // Adds or removes the entry's term (the other direction of its field is unchecked) and
    // reloads; the terms follow the column order.
    void Ordenar(QAction* Entrada);
    void CancelarOrdenacionClick();
    // "Campos": the range dialog over FACTURA with the current ranges, then the list by them;
    // without any range the user confirms listing everything. Clears the deadline.
    void pbFiltrar_CamposClick();
    // The programmable listing of the list.
    void pbImprimirClick();
    // "Acceso al Documento Indicado": the current row's invoice in a new invoice window.
    TForm* IrADocumentoSeleccionadoClick();
    QAction* EntradaFiltro(const QString& Situacion) const;
    QAction* EntradaOrden(const QString& Nombre) const;

    // The keys of the listed rows, in list order, and the selection.
    QStringList ClavesListadas() const;
    const enviolotetbai::TSeleccion& Seleccion() const { return m_seleccion; }

private:
    void Construir();
    void ConstruirMenus();
    void MarcarFiltrosSituacion();
    void ConstruirMenuOrdenacion();
    void RefrescarSeleccion();
    void MostrarVersion();

    QString m_restriccion; // the clause of ValoresPreseleccionF
    TMDTicketBAI* m_md;
    std::unique_ptr<TMDTicketBAI> m_propio;
    enviolotetbai::TSeleccion m_seleccion;
};
