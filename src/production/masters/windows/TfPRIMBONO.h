#pragma once
// "Introducción de Bonos": the bonus vouchers in a grid, typed and corrected by hand, with the
// columns of each voucher's work part and the names below the grid. A column is checked and
// fills what follows from it as it is left (the time from the start and end, the activity of
// the kind of work); "&Conforme" saves the row; after a new voucher the next one starts.
// The work-part window opens it on a part's voucher (LocalizarParte); it opens the work part
// of a voucher and the special actions on the voucher's operator and day.

#include "core/dialogs/ConsultaVentas.h"
#include "platform/ui/Form.h"
#include "production/masters/BonosPrimas.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TDataSet;
class TDatosConsulta;
class TXOQDatabase;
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

    // "Ficha" and the grid's pop-up menu.
    QAction* Agregar1 = nullptr;
    QAction* Eliminar1 = nullptr;
    QAction* EliminacionMultiple1 = nullptr;
    QAction* BuscarRegistro1 = nullptr;
    QAction* FiltrarRegistros1 = nullptr;
    QAction* CopiarRegistrosaOtrasEmpresas1 = nullptr;
    QAction* CancelarEdicion1 = nullptr;
    QAction* ListadoProgramable1 = nullptr;
    QAction* DocumentacionElectronica1 = nullptr;
    QAction* Cerrar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* FiltrarRegistrosporValorIgualA = nullptr;
    QAction* FiltrarRegistrosporValorDesde = nullptr;
    QAction* FiltrarRegistrosporValorHasta = nullptr;
    QAction* CancelarFiltros1 = nullptr;
    QAction* RestaurarConfiguracionRejilla1 = nullptr;

    // The vouchers read (the filter on the part's columns among them).
    TFiltroBonos Filtro;
    // The filter dialog's text and the filters by value, judged on the rows read with their
    // part's columns; a text the rows' fields do not compile lets every row pass.
    QString FiltroTexto;
    QVector<TFiltroValor> FiltrosValor;
    // The record search of a table and the shared filter dialog over the rows (the program's by
    // default; tests replace them).
    std::function<QVariant(const QString& Tabla)> Buscar;
    std::function<void(TDataSet* Datos)> Filtrar;
    // The database of another company the copy writes to (the framework's second company
    // connection by default; tests replace it).
    std::function<TXOQDatabase*(int Empresa)> BaseDatosEmpresa;
    // The rows shown as a read-only dataset named "BONO" (filter dialog and listing).
    std::unique_ptr<TDatosConsulta> CopiaDatos() const;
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
    Q_INVOKABLE void EliminacionMultiple1Click();
    // The record search on BONO: goes to the chosen voucher.
    Q_INVOKABLE void BuscarRegistro1Click();
    Q_INVOKABLE void FiltrarRegistros1Click();
    // The three "por Valor" entries: the current cell's value, equal, from or up to.
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QAction* Entrada);
    Q_INVOKABLE void CancelarFiltros1Click();
    // The vouchers shown, copied to the companies the user chooses (TBonosPrimas::CopiarAEmpresa).
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click();
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click();
    Q_INVOKABLE void ListadoProgramable1Click();
    Q_INVOKABLE void DocumentacionElectronica1Click();
    // A double click: the row put in edit; on the operator's column its record search.
    void DobleClickCelda(int Fila, int Columna);

private:
    void CrearMenus();
    // Deletes the current voucher while browsing, after the question; Fallo when refused.
    void EliminarActual(const QString& Pregunta, const QString& Fallo);
    // Drops the rows the filter text and the filters by value refuse.
    void AplicarFiltros();
    void Mostrar();
    void MostrarFila(int Fila);
    void CeldaCambiada(int Fila, int Columna);
    void CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    void ActivarBotones();
    void IrA(int Fila);
    QVariantMap FilaActual() const;

    QMenuBar* m_barra = nullptr;
    std::unique_ptr<TBonosPrimas> m_bonos;
    QList<QVariantMap> m_filas;
    int m_editada = -1;   // the row being edited or inserted
    bool m_nueva = false; // it is a new voucher
    bool m_llenando = false;
};
