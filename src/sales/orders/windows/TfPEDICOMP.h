#pragma once
// "Introducción de Estructuras Variables": the components of one order line's article for a
// route, as the user replaces, reroutes, requantifies or drops them. The grid edits a working
// copy (TEstructuraVariablePedido); "Grabar" stores the whole copy, "Eliminar" deletes the stored
// rows, "Cancelar" leaves them as they were. The order window opens it modally for its current
// line, passing the line in the options.

#include "platform/ui/Form.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEstructuraVariablePedido;
class TMDAlmacen;
class TXOQDatabase;

// The order line whose structure is edited.
struct TOpcionesEstructuraVariable
{
    int NumeroRegistroEstructura = 0;
    int LineaRegistroEstructura = 0;
    QString CodigoArticuloEstructura;
};

class TfPEDICOMP : public TForm
{
    Q_OBJECT
public:
    explicit TfPEDICOMP(QWidget* Owner = nullptr, const TOpcionesEstructuraVariable& Opciones = {},
                        TMDAlmacen* Almacen = nullptr, TXOQDatabase* Database = nullptr);
    ~TfPEDICOMP() override;

    static QString Titulo() { return QStringLiteral("Introducción de Estructuras Variables"); }

    // The grid's columns, in order.
    enum TColumna {
        colArticulo, colComponente, colRuta, colNuevoComponente, colNuevaRuta, colCantidad, colTipo,
        colOperacion, colStock, colReservado, colPteRecibir, colDtoManual, colNumeroColumnas
    };

    QComboBox* EditCodigoRuta = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditVersion = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    QLineEdit* EditDescripcionComponente = nullptr;
    QLineEdit* EditDescripcionNuevoComponente = nullptr;
    QCheckBox* VerComponentesVariables = nullptr;
    QCheckBox* VerComponentesFijos = nullptr;
    QPushButton* pbGrabar = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbRestablecer = nullptr;
    QPushButton* pbEliminar = nullptr;

    TEstructuraVariablePedido& Estructura() { return *m_estructura; }
    // The working row a grid row shows.
    int FilaEstructura(int FilaRejilla) const;

    // Stores every working row (hidden ones too) and closes; a failure keeps the window open
    // and the stored rows as they were.
    Q_INVOKABLE void pbGrabarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // The routing of the route shown again, in the working copy only.
    Q_INVOKABLE void pbRestablecerClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminarClick(QObject* Sender = nullptr);
    // A route chosen in the list: its routing in the working copy.
    void EditCodigoRutaChange();
    // Deleting a grid row is refused: a component is dropped by a quantity of 0.
    void EliminarFilaRejilla();
    // On "Artículo", "Componente" or "Nuevo Componente": the article search puts the chosen
    // code into the cell, which is then checked as a typed one (the first two are not typed).
    void DBGrid1DblClick(int Fila, int Columna);
    // The window's search key (F2, through the standard keys): the article's routes; a route
    // chosen is shown with its routing, in the working copy only.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // A row the user adds at the end.
    void AnadirFila();
    // The copy again in the grid, with the view filter.
    void RefrescarRejilla();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearControles();
    void CargarRutas();
    void MostrarRuta();
    void MostrarDescripciones();
    void CeldaCambiada(int Fila, int Columna);
    // Whether the cell's text may go into the working row; Texto becomes the value to keep (an
    // article's main code for "Artículo").
    bool ValidarCelda(int Columna, QString& Texto);

    TOpcionesEstructuraVariable m_opciones;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TEstructuraVariablePedido> m_estructura;
    bool m_rellenando = false;
};
