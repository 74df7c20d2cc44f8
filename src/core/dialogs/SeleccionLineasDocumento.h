#pragma once
// The modal pick form every "Seleccionar ... a Incorporar" window stands on: the boxes of its
// own above, the documents in the upper grid and the lines of the current one in the lower
// grid, each with its mark, and "&Conforme" / "&Cancelar" below. A double click on a document
// marks or unmarks it; on a line, outside the columns that take a value, the line. The lines
// take a quantity and, where the window has the column, the state their source line is to
// get; a value typed is given to the window at once. One it refuses (a quantity that is no
// number, a state not in its list, with a warning) keeps the line in edit, the cursor in the
// cell, and the window cannot be accepted until the line is finished.
//
// A pick window adds its own rows to Disposicion() in its constructor, then calls Completar()
// with its grids' columns; it answers what the grids show and what a mark or a typed value
// does through the virtual functions below.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QVBoxLayout;

class TfSeleccionLineasDocumento : public TForm
{
    Q_OBJECT
public:
    ~TfSeleccionLineasDocumento() override;

    // The columns of one grid after the mark's, and the hint it shows.
    struct TRejillaSeleccion
    {
        QStringList Titulos;
        QString Ayuda;
    };
    // One row of a grid: the document (or the index of the line) it shows, its mark and the
    // texts of its cells after the mark.
    struct TFilaSeleccion
    {
        int Clave = 0;
        bool Marcada = false;
        QStringList Textos;
    };

    QTableWidget* DBGrid1 = nullptr; // documents
    QTableWidget* DBGrid2 = nullptr; // lines of the current document
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // The column of the marks in both grids.
    static constexpr int colMarca = 0;

    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DBGrid2DblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // A value typed into a line cell; false (the line stays in edit) when the window refuses it.
    bool EditarCelda(int Fila, int Columna, const QString& Texto);
    // The document of the upper grid's current row (0 without one).
    int DocumentoActual() const;

protected:
    TfSeleccionLineasDocumento(QWidget* Owner, const QString& Nombre, const QString& Titulo);

    // The window's rows, top to bottom: its own boxes first.
    QVBoxLayout* Disposicion() const { return m_disposicion; }
    // Ends the window: the two grids (one above the other, or split by a movable divider),
    // the buttons, the close guard. The line columns of the quantity and of the state (-1:
    // none) take a value.
    void Completar(const QString& TituloMarca, const TRejillaSeleccion& Documentos, const TRejillaSeleccion& Lineas,
                   int ColumnaCantidad, int ColumnaEstado, bool Division);

    // The documents again (the current row kept where it still exists), then the lines.
    void MostrarDocumentos();
    // The lines of the current document again.
    void MostrarLineas();
    // The index of the line of a row of the lower grid (-1 without one).
    int IndiceLinea(int Fila) const { return Fila >= 0 && Fila < m_lineas.size() ? m_lineas[Fila] : -1; }
    // Whether closing must wait for a line in edit; warns and returns to the lines when so.
    bool PuedeCerrar();

    // What the grids show: the documents listed, and the lines of one of them (their Clave
    // the index of the line, as the functions below take it).
    virtual QList<TFilaSeleccion> FilasDocumentos() const = 0;
    virtual QList<TFilaSeleccion> FilasLineas(int Documento) const = 0;
    // What a double click and a typed value do. CambiarEstado answers false for a state not
    // in the window's list; LeerCantidad false for a text that is no quantity.
    virtual void MarcarDocumento(int Documento) = 0;
    virtual void MarcarLinea(int Indice) = 0;
    virtual void CambiarCantidad(int Indice, double Cantidad) = 0;
    virtual bool CambiarEstado(int Indice, const QString& Estado);
    virtual bool LeerCantidad(const QString& Texto, double& Cantidad) const;
    // Whether a line is being edited; by default, one whose typed value was refused.
    virtual bool EdicionPendiente() const { return m_edicionPendiente; }
    // What accepting or cancelling does when the window is not shown modally.
    virtual void TerminarSinModal(bool Aceptado);

    // Whether "&Cancelar" drops a line in edit (else it waits for the line like "&Conforme").
    bool CancelarDescartaEdicion = false;
    bool m_edicionPendiente = false;

private:
    void CrearRejillas(const QString& TituloMarca, const TRejillaSeleccion& Documentos,
                       const TRejillaSeleccion& Lineas, bool Division);
    void CrearBotones();
    void CeldaCambiada(int Fila, int Columna);

    QVBoxLayout* m_disposicion = nullptr;
    int m_colCantidad = -1;
    int m_colEstado = -1;
    QList<int> m_documentos; // the document of each row of DBGrid1
    QList<int> m_lineas;     // the line index of each row of DBGrid2
    bool m_rellenando = false;
};
