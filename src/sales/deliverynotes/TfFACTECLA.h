#pragma once
// "Maestro de Especificaciones Cliente-Artículo": what has been agreed with one customer for
// one article (own code and description, price, discounts, commission, sales account,
// versions, packing, EDI settings) with its ranges by date and quantity, and five bulk changes
// of prices and discounts over the specifications the window holds (all, or those passing the
// user's filter). The customer and the article are the key: typed only while a new
// specification is entered.

#include "core/dialogs/masters/VentanaMaestro.h"

#include <functional>

class QLabel;
class TDBEdit;
class TDBMemo;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TXOQDBGrid;

class TfFACTECLA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTECLA(QWidget* parent = nullptr);
    ~TfFACTECLA() override;

    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    TDBEdit* EditNombreCliente = nullptr;
    TDBEdit* EditDescripcionArticulo = nullptr;
    TDBEdit* EditCuentaVentas = nullptr;
    TDBMemo* EditConfiguracionEDI = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* General = nullptr;
    TTabSheet* Rango = nullptr;
    TTabSheet* Empaque = nullptr;
    TXOQTable* EspecificacionRango = nullptr;
    TXOQDataSource* DSEspecificacionRango = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    // Asks a value of a bulk change (prompt, default); null when the user cancels. Unset: the
    // message routines.
    std::function<QVariant(const QString& Texto, const QString& Defecto)> PedirValor;

    // The checks of a specification: customer, article (the typed code, alternative code, EAN
    // code or drawing number becomes the article's own code), sales account; each only when
    // the ones before passed; false after its message.
    bool ComprobarCliente();
    bool ComprobarArticulo();
    bool ComprobarCuentaVentas();
    bool SalirCliente();
    bool SalirArticulo();
    bool SalirRango();

    // ---- bulk changes ----
    Q_INVOKABLE void InicializarPrecioVentaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarPrecioVentaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IncrementoPorcentualPrecioVentaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void InicializarDescuentosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarDescuentosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltrosClick(QObject* Sender = nullptr);
    // Changes every specification the window holds now (skipping those that fail); the
    // current one stays current. Answers how many were changed.
    int CambioMasivo(const QString& Titulo, const std::function<void(class TDataSet*)>& Cambio);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool EnRejilla() const override { return false; }
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool ExisteClave(const QVariant& Valor) override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearRangos();
    void CrearMenu();
    void CalcularNombres(class TDataSet* DataSet);
    bool Confirmar(const QString& Pregunta);
    // A number asked of the user; false when cancelled or not a number (after its message).
    bool PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo, bool Entero,
                     double& Valor);
    QVariant Primero(const QString& Sql, const QVariantList& Valores);
    int m_ultimoCliente = 0;
};
