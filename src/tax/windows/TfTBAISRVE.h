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
class TStatusBar;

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
    // The status bar: the progress texts, and at its right end the configured version.
    TStatusBar* StatusBar1 = nullptr;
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

    // Today's date and the confirmation question; replaceable (tests).
    std::function<QDate()> Hoy;
    std::function<bool(const QString& Pregunta)> Confirmar;

    // Reads the list again with the current restriction, state filter and ordering.
    void CargarFacturas();
    // The restriction of ValoresPreseleccionF, then the list; without any restriction the
    // user confirms listing everything, and a "no" keeps the list as it was.
    void AplicarFiltros();
    void SeleccionarTodoClick();
    void DeseleccionarTodoClick();
    void IntercambiarSeleccionClick();
    // The working-day deadline as the upper bound of the "Fecha" line of the ranges (its lower
    // bound kept), then the list.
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
    // without any range the user confirms listing everything.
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
    // A walk over the list: the hourglass and a frozen grid while it lasts; then the current
    // row again and an empty status bar.
    class TRecorridoLista
    {
    public:
        explicit TRecorridoLista(TfTBAISRVE* Ventana);
        ~TRecorridoLista();

    private:
        TfTBAISRVE* m_ventana;
        int m_fila;
    };

    void Construir();
    // A text in the status bar, painted at once (empty clears it).
    void MostrarEstado(const QString& Texto);
    void ConstruirMenus();
    void MarcarFiltrosSituacion();
    void ConstruirMenuOrdenacion();
    void RefrescarSeleccion();
    void MostrarVersion();
    // Builds the restriction clause and its values; false when the user, asked about an empty
    // one, refused.
    bool ClausulaRestriccion(bool Preguntar);
    // Sends the selection with the progress window (TProgresoEnvioTBAI); the report.
    QString EnviarConProgreso(const QStringList& Claves);
    bool m_enviando = false;

    QString m_restriccion; // the clause of ValoresPreseleccionF ("?" for its bounds)
    QVariantList m_parametros;
    TMDTicketBAI* m_md;
    std::unique_ptr<TMDTicketBAI> m_propio;
    enviolotetbai::TSeleccion m_seleccion;
};
