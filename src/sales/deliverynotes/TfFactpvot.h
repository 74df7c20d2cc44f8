#pragma once
// "Propuesta de valoración": the modal dialog that proposes the delivery-note lines charging a
// work order to the note's customer. The caller sets the order number and the note's customer,
// date, currency and rate, calls CalcularPropuesta and shows it; on "Aceptar" it reads
// Temporal, in row order. Margins, sale prices and discounts may be changed in the grid; any
// option change computes the proposal again, dropping those changes.

#include "sales/deliverynotes/PropuestaValoracion.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfFactpvot : public QDialog
{
    Q_OBJECT
public:
    TfFactpvot(TXOQDatabase* Database, TMDAlmacen& Almacen, QWidget* parent = nullptr);
    ~TfFactpvot() override;

    // ---- inputs (set by the caller before CalcularPropuesta) ----
    QLineEdit* EditNumeroOrden = nullptr;
    int CodigoCliente = 0;
    QDateTime Fecha;
    int CodigoMoneda = 0;
    double CambioMoneda = 1;

    // ---- components ----
    QCheckBox* IncluirMateriales = nullptr;
    QCheckBox* IncluirManoObra = nullptr;
    QCheckBox* IncluirTrabajosExternos = nullptr;
    QCheckBox* UtilizarPrecioVenta = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLabel* panSubtotal = nullptr;
    QPushButton* pbAceptar = nullptr;
    QPushButton* pbCancelar = nullptr;

    // The proposed lines, as the grid shows them.
    QList<TFilaPropuesta> Temporal;
    // Shows a text read-only (the detail viewer unless a test sets it).
    std::function<void(const QString& Titulo, const QString& Texto)> MostrarTexto;

    // Computes the proposal from the database (the options as ticked).
    Q_INVOKABLE void CalcularPropuesta();
    // A value typed into a cell of the grid (margin, sale price or a discount).
    void EditarCelda(int Fila, const QString& Columna, const QString& Texto);
    // The "..." button of a row: its extended description, read-only.
    void DBGrid1EditButtonClick(int Fila);
    // The column of the grid that shows a field (-1 when none).
    static int Columna(const QString& Campo);

private:
    void CrearControles();
    void MostrarFila(int Fila);
    void MostrarSubtotal();
    TPropuestaValoracion m_propuesta;
    bool m_llenando = false;
};
