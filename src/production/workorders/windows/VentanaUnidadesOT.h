#pragma once
// What the work-order window and the work-order template window share: a header whose codes
// show their names, and below it one grid showing one kind of unit at a time (commercial,
// external, internal), chosen on a tab bar, with the names of the current unit's codes under
// it. The unit rows are typed in place: a new row takes its kind's defaults, each column left
// runs the kind's checks, the row is written through the window's service when it is left, and
// Ctrl+Delete deletes it. A double click on a header box or a grid column opens the search of
// its code, the long description's ellipsis opens the text viewer, and the "Tipo" list holds the
// kinds of order stored so far. Each window says which tables, columns, checks and writes are
// its own.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"
#include "production/workorders/windows/RejillaUnidades.h"

#include <memory>
#include <vector>

class QGridLayout;
class QLineEdit;
class QTabBar;
class TDBComboBox;

class TVentanaUnidadesOT : public TfDocumento
{
    Q_OBJECT
public:
    TVentanaUnidadesOT(const QString& Clase, const QString& Tabla, const QString& CampoClave, TTipoClave Tipo,
                       QWidget* parent);
    ~TVentanaUnidadesOT() override;

    TXOQTable* Table2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QTabBar* TabUnidades = nullptr;
    TDBComboBox* EditTipoOrden = nullptr; // any text; its list the kinds used so far
    // The names of the header's codes and of the current unit's, read-only.
    QLineEdit* EditNombreCliente = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    QLineEdit* EditNombreDirectorProyecto = nullptr;
    QLineEdit* EditNombreProveedor = nullptr;
    QLineEdit* EditDescripcionOperacion = nullptr;
    QLineEdit* EditDescripcionProceso = nullptr;
    QLineEdit* EditNombreOperario = nullptr;

    // Shows the units of one kind in the grid; a unit being typed is saved first (false, the
    // kind unchanged, when it cannot be).
    bool MostrarUnidades(TTipoUnidad Tipo);
    TTipoUnidad TipoUnidad() const { return m_tipoUnidad; }

    // Double click on the units grid: the selected column's search, its choice into the cell.
    Q_INVOKABLE void DBGrid1DblClick(QObject* Sender = nullptr);
    // Double click on a header box: the search of its field.
    void BuscarDatosDBEdit(QWidget* Control);
    // The ellipsis of the long-description column: the text viewer edits it.
    Q_INVOKABLE void DBGrid1EditButtonClick(QObject* Sender = nullptr);
    // The viewer's title for the current unit ("Unidad: " + its code + " - " + its description).
    QString TituloDescripcionAmpliada() const;
    // The "Tipo" list: the kinds of order stored so far in the header's table (read as the list
    // opens), the box's text kept.
    void CargarTiposOrden();

    // While a copy is written the checks stand aside.
    bool EstaDuplicando = false;

    // The window's copy to other companies takes every kind of unit of the headers copied, not
    // only the kind on screen.
    QList<TXOQTable*> TablasLineasCopia() const override;

protected:
    // What a unit window says when a write of its units failed.
    static inline const QString kNoRegistrados =
        QStringLiteral("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.");
    // ---- what each window says ----
    virtual QString TablaUnidad(TTipoUnidad Tipo) const = 0;
    virtual const std::vector<unidadesot::TColumnaUnidad>& ColumnasUnidad(TTipoUnidad Tipo) const = 0;
    // The service's checks of the unit being typed for the kind shown, at Columna.
    virtual bool ValidarUnidad(QVariantMap& Linea, const QString& Columna) = 0;
    // A new unit's values of the kind shown.
    virtual QVariantMap NuevaUnidad() = 0;
    // The unit row written (its header's key in it); false when it could not be.
    virtual bool EscribirUnidad(const QVariantMap& Linea, bool Nueva) = 0;
    virtual bool BorrarUnidad(const QString& Unidad) = 0;
    // After a unit was written and the grid placed on it.
    virtual void UnidadGrabada(const QVariantMap& Linea, const QString& Unidad)
    {
        Q_UNUSED(Linea);
        Q_UNUSED(Unidad);
    }
    // The grid's rows were read again (another kind, a write, a deletion).
    virtual void UnidadesLeidas()
    {
        MostrarCajasNombres();
        MostrarNombresUnidad();
    }
    // The names of the current unit's codes (read from the row by default).
    virtual TCifrasUnidad NombresUnidadActual() const;
    // The search of a header field (empty: none).
    virtual QString TablaBusquedaCabecera(const QString& Campo) const;

    // ---- what the windows are built from ----
    // The unit grid below the header (on Table2), after the window has put its tab bar.
    void CrearRejillaUnidades();
    // The header's names in a row of the header's grid.
    void CrearNombresCabecera(QGridLayout* Rejilla, int Fila);
    // The unit names' row under the grid.
    void CrearNombresUnidades();
    // Hooks a header box built from the field list: leaving it runs Validar; a double click
    // searches its code.
    void PrepararControlCabecera(QWidget* Control, const std::function<void(QWidget*)>& Validar);
    // The name boxes of the kind shown visible, the others hidden.
    void MostrarCajasNombres();
    void MostrarNombresUnidad();
    void MostrarNombresCabecera();
    QString ColumnaActual() const;
    QVariantMap Cabecera() const;
    static TXOQDatabase* BaseDatos();

    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool ComprobarCelda(const QString& Campo) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;

    std::unique_ptr<TServicioOrdenesTrabajo> m_servicio;
    QVariantMap m_anteriorUnidad; // the unit as its edit began
    TTipoUnidad m_tipoUnidad = TTipoUnidad::COM;

private:
    // Puts the current unit in edit for a command that changes it; false when it cannot be.
    bool EditarUnidad();
    QString m_campoClave;
    mutable std::vector<std::unique_ptr<TXOQTable>> m_tablasCopia;
};
