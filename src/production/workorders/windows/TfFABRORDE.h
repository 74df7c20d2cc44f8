#pragma once
// "Introducción de Ordenes de Trabajo": the work order's header (number or series, customer,
// article, quantity, dates, situation, customer-order lines...) above, its units below: one grid
// whose tabs show the commercial, the external or the internal units, each kind with its own
// columns, defaults and checks. The checks and fills, the save's dependent writes (customer-order links, the
// rescale of the units) and the deletions are TServicioOrdenesTrabajo's; the window shows their
// notices and keeps the rows being typed.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

#include <memory>

class QLabel;
class QTabBar;
class TDBEdit;
class TPageControl;

class TfFABRORDE : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfFABRORDE(QWidget* parent = nullptr);
    ~TfFABRORDE() override;

    static inline const QString kReabrir = QStringLiteral("Reabrir OF Cerradas");

    // ---- components ----
    QLabel* LabelNumeroOrden = nullptr;
    TDBEdit* EditNumeroOrden = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBEdit* EditFechaInicio = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QTabBar* TabUnidades = nullptr; // "Comerciales", "Externas", "Internas"

    // Shows the units of one kind in the grid; a unit being typed is saved first (false, the
    // kind unchanged, when it cannot be).
    bool MostrarUnidades(TTipoUnidad Tipo);
    TTipoUnidad TipoUnidad() const { return m_tipoUnidad; }

    TServicioOrdenesTrabajo& Servicio() { return *m_servicio; }

    // The checks of the header (Control: the edit left, empty for all) or, while a unit is
    // typed, of its selected column; false after the notices.
    bool ValidarDatos(const QString& Control = {});
    // The header edit left: its checks, the focus back on it when they fail.
    void ValidacionWinControl(QWidget* Control);
    // Deletes the work order shown with its units after the question.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool SeriesActivas() const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool ComprobarCelda(const QString& Campo) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;

private:
    void CrearCabecera();
    static TXOQDatabase* BaseDatos();
    QVariantMap Cabecera() const;
    bool PuedeReabrir() const;
    QString ColumnaActual() const;
    void ColumnasUnidades();
    // The service's checks of the unit being typed for its kind, at Columna.
    bool ValidarUnidad(QVariantMap& Linea, const QString& Columna);

    std::unique_ptr<TServicioOrdenesTrabajo> m_servicio;
    QVariantMap m_anterior;        // the header as its edit began (empty for a new order)
    QVariantMap m_anteriorUnidad;  // the unit as its edit began
    TTipoUnidad m_tipoUnidad = TTipoUnidad::COM;
};
