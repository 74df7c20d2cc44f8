#pragma once
// "Introducción de Informes de No Conformidad": one non-conformity report (NOCONFM) at a time,
// with its pages "No Conformidad", "Resolución" and "Observaciones". Leaving the document fills
// the quantity, article and account its link names; the analysis groups fill their texts; the
// two resolve buttons resolve the report and enter its follow-up. A resolved report is edited
// or deleted only by who holds "Revocar Informes de No Conformidad Resueltos". The rules are
// the quality service's (TServicioNoConformidades). Not on the menu: it opens by class name
// from the inspection window and the non-conformity query.
#include "core/dialogs/masters/VentanaMaestro.h"

#include <memory>

class QLineEdit;
class QTabWidget;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;
class TMDProduccion;
class TServicioNoConformidades;
enum class TControlNoConformidad;

class TfCALINCON : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfCALINCON(QWidget* parent = nullptr);
    ~TfCALINCON() override;

    static QString Titulo() { return QStringLiteral("Introducción de Informes de No Conformidad"); }

    TDBEdit* EditNumeroInforme = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBComboBox* EditOrigen = nullptr;
    TDBEdit* EditNumeroDocumento = nullptr;
    QLineEdit* EditDocumentoRelacionado = nullptr;
    TDBComboBox* EditSituacion = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TDBEdit* EditDeclarante = nullptr;
    TDBEdit* EditCodigoCuenta = nullptr;
    QLineEdit* EditNombreCuenta = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcionArticulo = nullptr;
    TDBComboBox* EditTipoNC = nullptr;
    TDBEdit* EditCantidad = nullptr;
    TDBMemo* EditDescripcionNC = nullptr;
    TDBEdit* EditGrAnalisisDescripcionNC = nullptr;
    TDBMemo* EditAccionInmediataNC = nullptr;
    TDBEdit* EditGrAnalisisAccInmediataNC = nullptr;
    TDBMemo* EditRepercusionNC = nullptr;
    TDBEdit* EditGrAnalisisRepercusionNC = nullptr;
    TDBMemo* EditMotivoNC = nullptr;
    TDBEdit* EditGrAnalisisMotivoNC = nullptr;
    TDBMemo* EditAccionCorrectoraNC = nullptr;
    TDBEdit* EditGrAnalisisAccCorrectoraNC = nullptr;
    TDBLookupComboBox* EditOpAccCorrectora = nullptr;
    TDBLookupComboBox* EditOpCompAccCorrectora = nullptr;
    TDBEdit* EditCoste = nullptr;
    TDBRadioGroup* EditDestinoPiezas = nullptr;
    TDBMemo* EditObservaciones = nullptr;
    TXOQTable* TablaOperarios = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbGenerar_Inutilidad = nullptr;
    QPushButton* pbGenerar2_Recuperable = nullptr;
    QPushButton* pbImprimir = nullptr;

    TServicioNoConformidades& Servicio() { return *m_servicio; }
    // The listing the print button opens, ranged to the current report.
    static QString ClaseListado() { return QStringLiteral("TfCALILDNC"); }

    // Places the window on a report; false when there is none of that number.
    bool SituarEnInforme(int NumeroInforme);
    // Places the window on the first report (by number) of a document link, such as "II:12".
    bool SituarEnDocumento(const QString& NumeroDocumento);

    // The checks of the control being left (ValidacionWinControl): true when the focus may go
    // on; a passed analysis group fills its text.
    bool SalirControl(QWidget* Control);
    // The look-ups of a double click (and of the standard keys), by the control.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // The two resolve buttons: the report resolved and its follow-up of that type entered.
    Q_INVOKABLE void pbGenerar_InutilidadClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar2_RecuperableClick(QObject* Sender = nullptr);
    // The non-conformity listing of the current report; the listing, nullptr when none.
    QWidget* pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    // The origins the origin list offers now.
    void ActualizarOrigenes();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;

private:
    void CrearCabecera();
    void CrearPaginaNoConformidad(QWidget* Pagina);
    void CrearPaginaResolucion(QWidget* Pagina);
    TDBEdit* Edit(QWidget* Padre, const QString& Campo);
    void ValidarAlSalir(TDBEdit* Control);
    TControlNoConformidad ControlDe(QWidget* Control) const;
    // The report's values into the service's checks and their results back into the fields.
    QStringList Validar(TControlNoConformidad Control);
    void MostrarNombres();
    void GenerarInforme(const QString& Tipo);
    int InformeActual() const;

    std::unique_ptr<TMDProduccion> m_produccionPropia;
    std::unique_ptr<TServicioNoConformidades> m_servicio;
};
