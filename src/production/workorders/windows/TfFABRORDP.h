#pragma once
// "Introducción de Plantillas de Ordenes de Trabajo": a work-order template's header (code,
// customer, article, quantity, main template, director...) above, its units below: one grid whose
// tabs show the commercial, the external or the internal units. The checks and fills, the
// rescale of the units, the deletions and the copy are TServicioPlantillasOT's (on the
// work-order rules); the window shows their notices and keeps the rows being typed.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "production/workorders/ServicioPlantillasOT.h"

#include <memory>

class QTabBar;
class TDBEdit;
class TPageControl;

class TfFABRORDP : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfFABRORDP(QWidget* parent = nullptr);
    ~TfFABRORDP() override;

    TDBEdit* EditCodigoPlantilla = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QTabBar* TabUnidades = nullptr; // "Comercial", "T.Externos", "T.Internos"
    TButton* pbDuplicar = nullptr;

    // Shows the units of one kind; a unit being typed is saved first (false when it cannot be).
    bool MostrarUnidades(TTipoUnidad Tipo);
    TTipoUnidad TipoUnidad() const { return m_tipoUnidad; }
    TServicioPlantillasOT& Servicio() { return *m_plantillas; }

    // The header's checks (Control: the edit left, empty for all) and, while a unit is typed,
    // those of its current column; false after the notices.
    bool ValidarDatos(const QString& Control = {});
    void ValidacionWinControl(QWidget* Control);
    // A key released in the code of a new template: its description follows the code.
    void EditCodigoPlantillaKeyUp();
    // The template shown copied under the code asked; the window on the copy.
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    bool DuplicarPlantilla(const QString& Codigo);
    // While a copy is written the checks stand aside.
    bool EstaDuplicando = false;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool EliminarDependientes() override;
    void AntesDeCancelar() override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool ComprobarCelda(const QString& Campo) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;

private:
    void CrearCabecera();
    static TXOQDatabase* BaseDatos();
    QVariantMap Cabecera() const;
    QString CodigoMostrado() const;
    QString ColumnaActual() const;
    void ColumnasUnidades();

    std::unique_ptr<TServicioOrdenesTrabajo> m_ordenes;
    std::unique_ptr<TServicioPlantillasOT> m_plantillas;
    QVariantMap m_anterior;       // the header as its edit began (empty for a new template)
    QVariantMap m_anteriorUnidad; // the unit as its edit began
    TTipoUnidad m_tipoUnidad = TTipoUnidad::COM;
};
