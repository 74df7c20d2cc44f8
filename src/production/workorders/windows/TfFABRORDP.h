#pragma once
// "Introducción de Plantillas de Ordenes de Trabajo": a work-order template's header (code,
// customer, article, quantity, main template, director...) above, its units below
// (TVentanaUnidadesOT, the work-order window's grid). The checks and fills, the
// rescale of the units, the deletions and the copy are TServicioPlantillasOT's (on the
// work-order rules); the window shows their notices and keeps the rows being typed.

#include "production/workorders/ServicioPlantillasOT.h"
#include "production/workorders/windows/VentanaUnidadesOT.h"

#include <memory>

class QPushButton;
class TDBEdit;
class TPageControl;

class TfFABRORDP : public TVentanaUnidadesOT
{
    Q_OBJECT
public:
    explicit TfFABRORDP(QWidget* parent = nullptr);
    ~TfFABRORDP() override;

    TDBEdit* EditCodigoPlantilla = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TPageControl* PageControl1 = nullptr;
    // TabUnidades: "Comercial", "T.Externos", "T.Internos"
    TButton* pbDuplicar = nullptr;
    // Opens the template's attached documents; its picture says whether it has any.
    QPushButton* pbDocumentacionElectronica = nullptr;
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

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool EliminarDependientes() override;
    void AntesDeCancelar() override;
    void CabeceraMostrada() override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;
    QString TablaUnidad(TTipoUnidad Tipo) const override;
    const std::vector<unidadesot::TColumnaUnidad>& ColumnasUnidad(TTipoUnidad Tipo) const override;
    bool ValidarUnidad(QVariantMap& Linea, const QString& Columna) override;
    QVariantMap NuevaUnidad() override;
    bool EscribirUnidad(const QVariantMap& Linea, bool Nueva) override;
    bool BorrarUnidad(const QString& Unidad) override;
    QString TablaBusquedaCabecera(const QString& Campo) const override;

private:
    void CrearCabecera();
    QString CodigoMostrado() const;
    // A new template copied from the current one under add with duplication takes a new
    // template's quantity and price per kilometre over the copied ones.
    void NuevaPlantillaDuplicada(TDataSet* DataSet);

    std::unique_ptr<TServicioPlantillasOT> m_plantillas;
    QVariantMap m_anterior;       // the header as its edit began (empty for a new template)
    QVariantMap m_unidadDuplicada; // under add with duplication: the unit current before the new row
};
