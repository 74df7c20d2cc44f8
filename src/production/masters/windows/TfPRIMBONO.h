#pragma once
// "Introducción de Bonos": the bonus vouchers in a grid, typed and corrected by hand, with the
// columns of each voucher's work part and the names below the grid. A column is checked and
// fills what follows from it as it is left (the time from the start and end, the activity of
// the kind of work); "&Conforme" saves the row; after a new voucher the next one starts.
// The work-part window opens it on a part's voucher (LocalizarParte); it opens the work part
// of a voucher and the special actions on the voucher's operator and day.

#include "platform/ui/Form.h"
#include "production/masters/BonosPrimas.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

class TfPRIMBONO : public TForm
{
    Q_OBJECT
public:
    explicit TfPRIMBONO(QWidget* parent = nullptr);
    ~TfPRIMBONO() override;

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* pbPrimero = nullptr;
    QPushButton* pbAnterior = nullptr;
    QPushButton* pbSiguiente = nullptr;
    QPushButton* pbUltimo = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    QPushButton* pbAccederA_ParteTrabajo = nullptr;
    QPushButton* pbNuevo_InsertarParadas = nullptr;
    QLabel* NombreOperario = nullptr;
    QLabel* DescripcionOrden = nullptr;
    QLabel* DescripcionIncidencia = nullptr;
    QLabel* DescripcionProceso = nullptr;

    // The vouchers shown (the filter on the part's columns among them).
    TFiltroBonos Filtro;
    const QList<QVariantMap>& Filas() const { return m_filas; }
    // The grid's column of a field; -1 when it shows none.
    static int Columna(const QString& Campo);

    Q_INVOKABLE bool LocalizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora);
    Q_INVOKABLE void pbRefrescarClick();
    Q_INVOKABLE void pbAgregarClick();
    Q_INVOKABLE void pbConformeClick();
    Q_INVOKABLE void pbCancelarClick();
    Q_INVOKABLE void pbEliminarClick();
    Q_INVOKABLE void pbAccederA_ParteTrabajoClick();
    Q_INVOKABLE void pbNuevo_InsertarParadasClick();

private:
    void Mostrar();
    void MostrarFila(int Fila);
    void CeldaCambiada(int Fila, int Columna);
    void CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    void ActivarBotones();
    void IrA(int Fila);
    QVariantMap FilaActual() const;

    std::unique_ptr<TBonosPrimas> m_bonos;
    QList<QVariantMap> m_filas;
    int m_editada = -1;   // the row being edited or inserted
    bool m_nueva = false; // it is a new voucher
    bool m_llenando = false;
};
