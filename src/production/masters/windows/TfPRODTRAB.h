#pragma once
// "Introducción de Partes de Trabajo": the shop floor types work parts in a grid, one row per
// part; each column is checked and fills what follows from it as it is left, and each saved
// part is posted at once (unposted first when it is changed or deleted), the part and its
// posting in one transaction. The grid shows only the parts a selection picks (preselection,
// restriction to an operator, a day of an operator or an order; entry by operator or by order),
// read a window of rows at a time with their names. Other windows open it by class name, set
// NumeroOrden and call AplicarRango. A part's date and time change through "Modificar Fecha".

#include "platform/ui/Form.h"
#include "production/masters/PartesTrabajo.h"
#include "production/masters/windows/FiltroRegistros.h"
#include "production/masters/windows/RejillaEdicion.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TMDProduccion;

class TfPRODTRAB : public TForm
{
    Q_OBJECT
    // The order whose parts other windows open (0: none).
    Q_PROPERTY(int NumeroOrden READ NumeroOrden WRITE SetNumeroOrden)
public:
    explicit TfPRODTRAB(QWidget* parent = nullptr);
    ~TfPRODTRAB() override;

    // ---- components ----
    QPushButton* pbAccederA_BonoPrimas = nullptr;
    QPushButton* pbAnclar_ArrastrarUltimaFecha = nullptr;
    QPushButton* pbCalcular_RepartirTiempos = nullptr;
    QPushButton* pbConmutar_Clave = nullptr;
    QPushButton* pbAplicar_ResolverSolapamientos = nullptr;
    QPushButton* pbPreseleccionDatos = nullptr;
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
    QMenu* PopupMenu1 = nullptr;
    QAction* RestringirAUnOperario1 = nullptr;
    QAction* RestringirAUnaFecha1 = nullptr;
    QAction* RestringirAUnaOrden1 = nullptr;
    QAction* EliminarRestricciones1 = nullptr;
    QAction* ModificarFecha1 = nullptr;
    QAction* EliminacionMultiple1 = nullptr;
    QAction* PreseleccionarDatos1 = nullptr;
    // "&Filtrar Registros..." (F12), in the grid's pop-up menu and the record menu.
    QAction* FiltrarRegistros1 = nullptr;
    QAction* FiltrarRegistrosporValorIgualA = nullptr;
    QAction* FiltrarRegistrosporValorDesde = nullptr;
    QAction* FiltrarRegistrosporValorHasta = nullptr;
    // "&Agregar" (F5); Ctrl+F5 switches it to "&Agregar con Duplicación" and back.
    QAction* Agregar = nullptr;
    QAction* Buscar1 = nullptr;
    QAction* CopiarRegistrosaOtrasEmpresas1 = nullptr;
    QAction* ListadoProgramable1 = nullptr;
    QAction* DocumentacionElectronica1 = nullptr;

    // ---- the selection ----
    TFiltroPartes Filtro;
    // The filter dialog's text, judged on the rows read (never put into the statement).
    TFiltroRegistros FiltroDialogo{QStringLiteral("PARTE"), TPartesTrabajo::Campos() + TPartesTrabajo::CamposMostrados()};
    // The values last given in the preselection dialog.
    QString ValoresPreseleccion;
    // The date of the last part saved (the anchored date of a new row).
    QDate UltimaFecha;
    // Rows read at a time.
    static constexpr int kVentanaFilas = 200;

    int NumeroOrden() const { return Filtro.Orden.value_or(0); }
    void SetNumeroOrden(int Numero);
    Q_INVOKABLE void AplicarRango();
    // Shows the operator's parts of the day and goes to the part at that instant (the voucher
    // window's way in); false when there is none.
    Q_INVOKABLE bool LocalizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora);

    // ---- what the grid holds ----
    int ColumnaDe(const QString& Campo) const;
    QString CampoColumna(int Columna) const;
    const QList<QVariantMap>& Filas() const { return m_rejilla->Filas(); }
    bool Editando() const { return m_rejilla->Editando(); }
    bool SoloLectura() const { return m_soloLectura; }
    TPartesTrabajo& Partes() { return *m_partes; }
    // The panel's text of a shown field of the current row.
    QString TextoMostrado(const QString& Campo) const;

    // The record search of a table (the program's by default; tests replace it): the key
    // chosen, a list of values for a key of several fields; empty when cancelled.
    std::function<QVariant(const QString& Tabla)> Buscar;
    // A double click on a cell: the search of its column's code, the row put in edit first.
    void DobleClickCelda(int Fila, int Columna);

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbPreseleccionDatosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void RestringirAUnOperarioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void RestringirAUnaFechaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void RestringirAUnaOrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminarRestricciones1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConmutar_ClaveClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarFecha1Click(QObject* Sender = nullptr);
    // The three "por Valor" items: a condition on the current column's typed value.
    Q_INVOKABLE void FiltrarRegistrosporValorClick(QObject* Sender);
    // "&Filtrar Registros...": the program's filter dialog over the parts' fields.
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    // The record search: an operator, a date and a time; the first part shown at or after it.
    Q_INVOKABLE void BuscarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ConmutarAgregarConDuplicacion(QObject* Sender = nullptr);
    bool AgregandoConDuplicacion() const;
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    // The programmable listing of the parts shown, as the listing "P.TRABAJO".
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    // The documents attached to the current part (key: operator, date and time as shown).
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_BonoPrimasClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCalcular_RepartirTiemposClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAplicar_ResolverSolapamientosClick(QObject* Sender = nullptr);

private:
    void CrearControles();
    void CrearMenu();
    void ActivarBotones();
    void LeerSiguientes();
    void MostrarPanel();
    // The rules the grid's edit cycle follows for a part.
    void ReglasRejilla();
    void IrA(int Fila);
    QVariantMap FilaActual() const;
    int FilaActualIndice() const;

    std::unique_ptr<TMDProduccion> m_produccion;
    std::unique_ptr<TPartesTrabajo> m_partes;
    TRejillaEdicion* m_rejilla = nullptr;
    bool m_todasLeidas = true;
    // The selection's rows read so far, passing the dialog's filter or not.
    int m_leidas = 0;
    bool m_soloLectura = false;
    QHash<QString, QLabel*> m_panel;
    // The rows the last listing reads.
    std::unique_ptr<TDataSet> m_listado;
};
