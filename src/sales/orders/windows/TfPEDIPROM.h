#pragma once
// "Maestro de Promociones": the sales promotions that the order area applies, one record at a
// time: kind, validity, behaviour, benefit (discount, price, free quantity or gift article),
// the customers and articles targeted (filter memos kept through the key and value editor)
// and a picture. Promotions that arrive from the outside back-office system are shown
// read-only, but for the net-price mark, and may still be deleted.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "sales/orders/MaestroPromociones.h"

#include <functional>
#include <memory>

class QFormLayout;
class QLineEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TPanelFoto;

class TfPEDIPROM : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfPEDIPROM(QWidget* parent = nullptr);
    ~TfPEDIPROM() override;

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBMemo* EditDescripcionAmpliada = nullptr;
    TDBComboBox* EditTipo = nullptr;
    TDBComboBox* EditSituacion = nullptr;
    TDBComboBox* EditComportamiento = nullptr;
    TDBDateEdit* EditFechaInicio = nullptr;
    TDBDateEdit* EditFechaFinal = nullptr;
    TDBEdit* EditDescuento = nullptr;
    TDBEdit* EditPrecio = nullptr;
    TDBCheckBox* EditEsPrecioNeto = nullptr;
    TDBEdit* EditCantidadX = nullptr;
    TDBEdit* EditCantidadY = nullptr;
    TDBLookupComboBox* EditCodigoMoneda = nullptr;
    TDBEdit* EditCodigoArticuloRegalo = nullptr;
    QLineEdit* EditDescripcionArticuloRegalo = nullptr;
    TDBEdit* EditImporteInversion = nullptr;
    TDBEdit* EditCodigoResponsable = nullptr;
    QLineEdit* EditNombreResponsable = nullptr;
    TDBMemo* EditFiltroObjetivos = nullptr;
    TDBMemo* EditFiltroObjetos = nullptr;
    QPushButton* pbEditar_FiltroObjetivos = nullptr;
    QPushButton* pbEditar_FiltroObjetos = nullptr;
    TDBEdit* EditOrigen = nullptr;
    TPanelFoto* PanelFoto = nullptr;
    TXOQTable* Moneda = nullptr;
    TXOQDataSource* DSMoneda = nullptr;

    // The biggest picture a promotion keeps, and the formats taken (by content).
    static constexpr qint64 kTamanoMaximoFoto = 10 * 1024 * 1024;

    // The filter editors: the record goes into edit, the key and value editor runs, and its
    // lines, cleaned, replace the memo.
    Q_INVOKABLE void pbEditar_FiltroObjetivosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEditar_FiltroObjetosClick(QObject* Sender = nullptr);
    // Double click on the gift article, the employee in charge or a filter: the record goes
    // into edit, then the search of its table (or the filter editor).
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender);
    // The checks of the gift article and the employee in charge (Control: the one left; null:
    // both). True when they pass.
    bool ValidacionDatosOK(QObject* Control = nullptr);
    // The checks on leaving the key of a new record; true when the focus may move on.
    bool SalirCodigo();
    // Whether the record shown comes from the outside back-office system.
    bool EsBackOffice() const;

    // The key and value editor (key list, current lines, title) -> the edited lines; tests
    // replace it.
    static std::function<QString(const QString& Plantilla, const QString& Lineas, const QString& Titulo)>
        EditorFiltro;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    bool EnRejilla() const override { return false; }
    bool ComprobarFila() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EliminarDependientes() override;
    void AntesDeCancelar() override;
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;

private:
    void CrearCuerpo();
    void CrearDatos(QFormLayout* Pagina);
    void CrearReferencias(QFormLayout* Pagina);
    void CrearObjetivos(QFormLayout* Pagina);
    // A data control of the record under its label (named "Edit" + field).
    TDBEdit* Enlazar(QFormLayout* Pagina, TDBEdit* Edit, const QString& Campo, const QString& Etiqueta);
    TDBEdit* Texto(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta);
    TDBDateEdit* Fecha(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta);
    TDBComboBox* Lista(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta, const QStringList& Valores);
    TDBMemo* Memo(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta);
    // A read-only edit for the name of what a code refers to.
    QLineEdit* Nombre(QFormLayout* Pagina, const QString& Objeto);
    void RegistroCambiado();
    void AplicarOrigen();
    void MostrarNombres();
    bool PonerEnEdicion();
    void EditarFiltro(TFiltroMaestroPromocion Filtro);
    TMaestroPromociones& Reglas() const;

    mutable std::unique_ptr<TMaestroPromociones> m_reglas;
};
