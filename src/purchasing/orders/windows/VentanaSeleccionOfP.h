#pragma once
// The modal pick form shared by the request pick ("Seleccionar las Solicitudes a Incorporar")
// and the quote pick ("Seleccionar las Ofertas a Incorporar"): the documents of a supplier and
// reference in the upper grid, the open lines of the current one in the lower grid, each with
// its mark, the quantity to take and the state its source line is to take. The lines are read
// when the user leaves or searches a reference box. After "&Conforme" LTemporal holds the
// marked lines of every document by document and line; after "&Cancelar" it is empty. The
// window writes nothing.

#include "platform/ui/Form.h"
#include "purchasing/orders/SeleccionLineasOfP.h"

#include <QVariant>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TXOQDatabase;

class TfSeleccionLineasOfP : public TForm
{
    Q_OBJECT
public:
    ~TfSeleccionLineasOfP() override;

    enum TColumnaLinea { colMarca, colArticulo, colDescripcion, colCantidad, colEstado, colEntrega };

    QLineEdit* EditCodigoProveedor = nullptr;
    QLineEdit* EditNombreProveedor = nullptr;
    QLineEdit* EditNuestraReferencia = nullptr;
    QLineEdit* EditDescripcionNuestraReferencia = nullptr;
    QTableWidget* DBGrid1 = nullptr; // documents
    QTableWidget* DBGrid2 = nullptr; // lines of the current document
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // The record search (table, filter) answering the chosen row's key; null when cancelled.
    // Unset: the program's record search.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    // Before showing: nothing listed, the supplier preset (0 for none) shown with its name.
    void Preparar(int Proveedor);
    // After closing: LTemporal keeps the marked lines (accepted) or nothing.
    void Terminar(bool Aceptado);
    // Preparar, the modal showing, Terminar; answers LTemporal.
    QList<TLineaSeleccionOfP> Importacion(int Proveedor);
    const QList<TLineaSeleccionOfP>& LTemporal() const { return m_elegidas; }
    TSeleccionLineasOfP& Seleccion() { return m_seleccion; }

    // Leaving the supplier box: a typed code must exist (its name shown), else the warning.
    bool EditCodigoProveedorExit();
    // Leaving either reference box: the documents and lines again.
    void EditNuestraReferenciaExit();
    // Double click or F2 on a search box: the record search, then the documents again.
    void BuscarDatosDBEdit(QLineEdit* Edit);
    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid2DblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // A value typed into a line cell (quantity or state); false after the warning when the
    // state is not one of the list (the line stays in edit).
    bool EditarCelda(int Fila, int Columna, const QString& Texto);
    int DocumentoActual() const;
    void Cargar();

protected:
    TfSeleccionLineasOfP(TTipoSeleccionOfP Tipo, const QString& Nombre, const QString& Titulo,
                         TXOQDatabase* Database, QWidget* Owner);
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearControles(const QString& TituloNumero);
    void MostrarDocumentos();
    void MostrarLineas();
    void CeldaCambiada(int Fila, int Columna);
    bool PuedeCerrar();
    QString TablaDocumentos() const;
    TXOQDatabase* m_db;
    TSeleccionLineasOfP m_seleccion;
    QList<TLineaSeleccionOfP> m_elegidas;
    bool m_rellenando = false;
    bool m_edicionPendiente = false;
};
