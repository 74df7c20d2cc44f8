#pragma once
// "Introducción de Partes de Materiales": the materials an order's component consumed, typed
// line by line in a grid under a header of order and component. Each saved line with a
// material writes its stock movement ("SOF", or "EDE" for waste) in the same transaction as the
// line; an edit replaces the movement, a deletion removes it. The order window opens it on one
// order: it sets the order box and calls EditNumeroOrdenClick.

#include "platform/ui/Form.h"
#include "production/masters/PartesMateriales.h"
#include "production/masters/windows/FiltroRegistros.h"

#include <QList>
#include <QVariant>

#include <functional>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMDProduccion;

class TfPRODPMAT : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODPMAT(QWidget* parent = nullptr);
    ~TfPRODPMAT() override;

    QComboBox* EditNumeroOrden = nullptr;
    QLineEdit* EditDescripcionOrden = nullptr;
    QComboBox* EditCodigoComponente = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    // First, prior, next and last line (at either end they only tell so).
    QPushButton* pbPrimero = nullptr;
    QPushButton* pbAnterior = nullptr;
    QPushButton* pbSiguiente = nullptr;
    QPushButton* pbUltimo = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    // "&Ficha": Agregar (F5; Ctrl+F5 switches it to "&Agregar con Duplicación" and back),
    // Eliminar, Refrescar.
    QMenu* Ficha = nullptr;
    QAction* Agregar = nullptr;
    QAction* Eliminar1 = nullptr;
    QAction* Refrescar1 = nullptr;
    QAction* IralPaneldeControl1 = nullptr; // F3: the order box
    QAction* CancelarEdicion1 = nullptr;    // Esc
    QAction* Cerrar1 = nullptr;
    QAction* EliminacionMultiple1 = nullptr;
    QAction* Buscar1 = nullptr;            // F11
    QAction* FiltrarRegistros1 = nullptr;  // F12
    QAction* CopiarRegistrosaOtrasEmpresas1 = nullptr;
    QAction* ListadoProgramable1 = nullptr;
    QAction* DocumentacionElectronica1 = nullptr;

    // The filter dialog's text, judged on the lines read (never put into a statement).
    TFiltroRegistros FiltroDialogo{QStringLiteral("PARTMAT"), TPartesMateriales::Campos()};

    // The record searches (the program's by default; tests replace them): the key chosen, a
    // list of values for a key of several fields; empty when cancelled.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;
    // Double click or F2 on a cell: the material's search, the row put in edit first.
    void DobleClickCelda(int Fila, int Columna);
    // F2 in the order box: an order chosen from ORDEN opens its components.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // The pick list of a grid column for the current line (Version, NumeroLote; empty: free).
    QStringList ListaColumna(int Columna) const;
    bool AgregandoConDuplicacion() const;

    // The column of a PARTMAT field in the grid (-1 when not shown).
    static int ColumnaDe(const QString& Campo);
    const QList<TLineaParteMaterial>& Lineas() const { return m_lineas; }
    bool Editando() const { return m_edicion.has_value(); }
    int NumeroOrden() const;
    QString CodigoComponente() const;

    Q_INVOKABLE void EditNumeroOrdenClick(QObject* Sender = nullptr);
    // The order box offers only the orders Desde .. Hasta (the order window opens it on one).
    Q_INVOKABLE void RestringirOrdenes(int Desde, int Hasta);
    Q_INVOKABLE void CargarComponentesOrden();
    Q_INVOKABLE void AplicarRangoComponente();
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    // Every line shown, each deleted with its movement as a single deletion deletes it.
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    // A material part chosen from PARTMAT: its order and component shown, the cursor on its
    // line (or the nearest after it, else the last).
    Q_INVOKABLE void Buscar1Click(QObject* Sender = nullptr);
    // The program's filter dialog over the lines' fields.
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The lines shown copied to other companies, without their stock movements.
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    // The programmable listing of the lines shown.
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    // The documents attached to the current line (key: order, component and line).
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);

private:
    struct TEdicion
    {
        int Fila = -1;
        bool Nueva = false;
        TLineaParteMaterial Linea;
    };
    void CrearControles();
    void CargarOrdenes();
    void ActivarBotones();
    void PintarFila(int Fila, const TLineaParteMaterial& Linea);
    void CeldaCambiada(int Fila, int Columna);
    void LeerCelda(TLineaParteMaterial& Linea, int Columna, const QString& Texto);
    void CrearMenu();
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    // The cursor moved: the column left is checked and the cursor stays when it fails.
    void CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    bool SalirColumna(int Columna);
    void VolverA(int Fila, int Columna);
    void CargarListasVersionLote();

    std::unique_ptr<TMDProduccion> m_produccion;
    std::unique_ptr<TPartesMateriales> m_partes;
    QList<TLineaParteMaterial> m_lineas;
    std::optional<TEdicion> m_edicion;
    bool m_pintando = false;
    std::optional<QPair<int, int>> m_rangoOrdenes;
    QStringList m_versiones, m_lotes;
    // The rows the last listing reads.
    std::unique_ptr<TDataSet> m_listado;
};
