#pragma once
// "Introducción de Tickets" for the counter's touch screen: the same tickets, line rules and
// closing as the keyboard window, laid out for fingers. Big captioned buttons, an on-screen
// keypad and letter keyboard that type into the focused box, up to eight parked tickets (only a
// shortcut: a ticket is saved line by line anyway), vouchers, and the articles as buttons picked
// by section, family and subfamily, from the favourites or by a search of their description.

#include "pos/SeleccionPLU.h"
#include "pos/windows/TfPUNTTICK.h"

#include <array>
#include <functional>
#include <memory>

class QScrollArea;
class QSplitter;
class TSpeedButton;

class TfPUNTTIC2 : public TfPUNTTICK
{
    Q_OBJECT
public:
    explicit TfPUNTTIC2(QWidget* parent = nullptr);
    ~TfPUNTTIC2() override;

    // ---- the bar: the keyboard window's buttons under their touch names, and the vouchers ----
    TButton *pbUsuario4_Cliente2 = nullptr, *pbDinero4_Pagos = nullptr, *pbImprimir4_Albaran = nullptr;
    TButton* pbAccederA_Vales = nullptr;
    TButton* pbBuscar_Albaran = nullptr;
    TEdit *EditTotal2 = nullptr, *EditEfectivo2 = nullptr, *EditVueltas2 = nullptr;
    // The change is worked out only once the cash box has had the focus.
    bool EstaIntroduciendoEfectivo2 = false;

    // ---- utility buttons, parked tickets, keys ----
    QWidget *panelUtiles = nullptr, *PanelBotonesUtiles = nullptr, *panelEspera = nullptr;
    TButton *pbHorario_MarcarEspera = nullptr, *pbNuevo4_CrearVale = nullptr, *pbNuevo_CrearLinea = nullptr,
            *pbEliminar_Linea = nullptr;
    std::array<TButton*, 8> pb_Espera{};
    QWidget *panelTecladoNumerico = nullptr, *panelTeclado = nullptr, *panelTecladoLetras = nullptr;
    TButton* pbVer_Teclado = nullptr;

    // ---- the article buttons ----
    QWidget *panelDerecha = nullptr, *PanelPLU = nullptr, *panelBuscar = nullptr, *panelTotalesPLU = nullptr;
    TButton *PLUGA1 = nullptr, *PLUGA2 = nullptr, *PLUGA3 = nullptr, *pb_PLUProducto = nullptr, *pbBuscar_PLU = nullptr;
    TEdit* editBuscar = nullptr;
    QScrollArea *panelElementosPLU = nullptr, *panelProductosPLU = nullptr;
    QSplitter* Splitter1 = nullptr;
    QList<TSpeedButton*> listaBotonesElementosPLU;
    QList<QPair<QString, TSpeedButton*>> listaBotonesProductosPLU;
    QList<TSpeedButton*> listaBotonesOcultosPLU;
    TSeleccionPLU& PLU() { return *m_plu; }

    // The help of a window by its caption (tests record it instead).
    std::function<void(const QString& Titulo)> AbrirAyuda;
    // The record dialog a new voucher is confirmed in (table, key, fields, default values, mode);
    // true when the row was written.
    std::function<bool(const QString& Tabla, const QString& Clave, const QString& Campos, const QStringList& Valores,
                       const QString& Modo)>
        MantenerRegistro;

    // "Espera": the ticket shown gets a parked button; more than eight are refused.
    Q_INVOKABLE void pbHorario_MarcarEsperaClick(QObject* Sender = nullptr);
    // A parked button: back on its ticket, unless something is being edited.
    Q_INVOKABLE void pb_Espera1Click(QObject* Sender);
    // The rows of parked buttons shown (0 to 2).
    int FilasEspera() const;
    // Four parked buttons to a row, the panel one row high or two.
    void AjustarBotonesEspera();
    // An on-screen key: its caption typed into the focused box ("F1" the help).
    Q_INVOKABLE void BotonTecladoclick(QObject* Sender);
    // Key strokes for each character, to the focused widget of the program.
    void EnviarTeclas(const QString& Texto);
    Q_INVOKABLE void pbVer_TecladoClick(QObject* Sender = nullptr);
    void MostrarTeclado(bool Mostrar);
    // "Crear Línea" and "Borrar Línea" (no question: the line rules still apply).
    Q_INVOKABLE void pbNuevo_CrearLineaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminar_LineaClick(QObject* Sender = nullptr);
    // "Crear Vale": a voucher for the current line, confirmed (and changed if need be) in the
    // record dialog, then printed when the till prints through the
    // system; "Vales" opens the vouchers.
    Q_INVOKABLE void pbNuevo4_CrearValeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_ValesClick(QObject* Sender = nullptr);
    // The ticket search over the delivery notes.
    Q_INVOKABLE void pbBuscar_AlbaranClick(QObject* Sender = nullptr);
    // Ctrl+F11: the ticket saved, the cash typed next when it is in euros.
    Q_INVOKABLE void pbFinTicketClick(QObject* Sender = nullptr);

    // A tab of the article panel, "Productos" or "Buscar".
    Q_INVOKABLE void PLUSeccionesClick(QObject* Sender);
    Q_INVOKABLE void ElementoPLUClick(QObject* Sender);
    // An article button: its line added (and saved unless the quantity is asked).
    Q_INVOKABLE void ProductoPLUClick(QObject* Sender);
    void AjustarPanelesPLU();
    void AjustarSeccionesPLU();

    bool TeclaTPV(int& Key, Qt::KeyboardModifiers Shift) override;
    void EstadoBotonesTPV() override;
    void EditEfectivoChange() override;
    void DBGrid1DblClick() override;
    // The current row in blue; an invoiced line stays red.
    QColor ColorLinea(int Fila) const override;
    bool ComprobarCelda(const QString& Campo) override;
    bool EliminarLineaActual() override;

protected:
    // Every lot in stock is offered, whatever the line's quantity.
    bool LotesPorCantidad() const override { return false; }
    void AntesDeImprimir() override;
    bool EfectivoTomaTotal() const override { return false; }
    bool AlbaranDirecto() const override { return false; }
    void AntesDeInsertarLinea(TDataSet* DataSet) override;
    bool ComprobarFila() override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void CrearCuerpoTactil();
    void AdaptarBarra();
    void CrearUtiles(QWidget* Padre);
    void CrearTeclados();
    void CrearPanelPLU();
    TButton* BotonUtil(QWidget* Padre, const char* Nombre, const char* Titulo, const char* Ayuda,
                       void (TfPUNTTIC2::*Accion)(QObject*));
    void SeleccionarColumna(const QString& Campo);
    bool BorrarLinea();
    bool LineaVacia();
    bool AplicarRespuesta(const TSeleccionPLU::TRespuesta& Respuesta);
    void CrearBotonesElementos(const QStringList& Grupos);
    void CrearBotonesProductos(const QList<TArticuloPLU>& Articulos);
    void ColocarBotonesPLU();
    void EliminarBotonesPLU(const QString& Cuales = {});
    void LiberarBotonesOcultosPLU();
    void ResaltarSeccionPLU();
    void ImprimirVale(int NumeroAlbaran);

    std::unique_ptr<TSeleccionPLU> m_plu;
};
