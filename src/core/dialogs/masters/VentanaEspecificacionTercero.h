#pragma once
// The master of what has been agreed with one customer or supplier (the "party") for one
// article: the party and the article are the key, typed only while a new specification is
// entered (the article by any of its codes, stored as its own), the party's name and the
// article's description beside them, the account checked against the accounting digits, the
// ranges by date and quantity on a page of their own and going with their specification, and
// five bulk changes of price and discounts over the specifications the window holds (all, or
// those passing the user's filter). Each window names its tables, fields and texts and builds
// its own pages.
//
// A bulk change is one transaction over the specifications held: a record that cannot be
// changed undoes the whole change, which is then reported with its reason; the price is
// computed in the money type.

#include "core/dialogs/masters/VentanaMaestro.h"

#include <functional>

class QLabel;
class TDBEdit;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TXOQDBGrid;
class TCambiosMasivosEspecificacion;

struct TDefinicionEspecificacionTercero
{
    QString Clase, Tabla, TablaRangos;
    QString TablaTercero, CampoTercero, EtiquetaTercero;
    // The largest party code and the warning of a code outside 1..it.
    qint64 MaximoTercero = 999999999;
    QString FueraDeRangoTercero;
    QString NoExisteTercero, NoExisteArticulo;
    // The price field and its name in the bulk changes' texts ("venta", "compra").
    QString CampoPrecio, NombrePrecio;
    // The account field and the warning of its wrong length.
    QString CampoCuenta, CuentaIncorrecta;
    TTextosMaestro Textos;
    // The stock module's look-up of a typed article (its own code, EAN or alternative code),
    // giving the article's own code. Unset: the code as typed must exist in ARTICULO.
    std::function<bool(const QString& Tecleado, QString& Codigo)> ExisteArticulo;
};

class TfEspecificacionTercero : public TfMaestro
{
    Q_OBJECT
public:
    ~TfEspecificacionTercero() override;

    TDBEdit* EditCodigoTercero = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    TDBEdit* EditNombreTercero = nullptr;
    TDBEdit* EditDescripcionArticulo = nullptr;
    TDBEdit* EditCuenta = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* General = nullptr;
    TTabSheet* Rango = nullptr;
    TXOQTable* EspecificacionRango = nullptr;
    TXOQDataSource* DSEspecificacionRango = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    // Asks a value of a bulk change (prompt, default); null when the user cancels. Unset: the
    // message routines.
    std::function<QVariant(const QString& Texto, const QString& Defecto)> PedirValor;

    // The checks of a specification: party, article (the typed code, alternative code, EAN
    // code or drawing number becomes the article's own code), account; each only when the
    // ones before passed; false after its message.
    bool ComprobarTercero();
    bool ComprobarArticulo();
    bool ComprobarCuenta();
    bool SalirTercero();
    bool SalirArticulo();
    bool SalirRango();

    // ---- bulk changes ----
    Q_INVOKABLE void InicializarPrecioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarPrecioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IncrementoPorcentualPrecioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void InicializarDescuentosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarDescuentosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CancelarFiltrosClick(QObject* Sender = nullptr);
    // Changes every specification the window holds now (its range and filters) by the
    // set-based service, in one transaction; the current one stays current. Answers how many
    // were changed, -1 (after the message with the reason) when one failed and nothing was
    // changed.
    int CambioMasivo(const QString& Titulo,
                     const std::function<int(TCambiosMasivosEspecificacion&, const QString& Condicion)>& Cambio);
    // Called once the specifications are written, before the commit, with their number; a test
    // throws from it to prove that a fault midway leaves every specification as it was.
    std::function<void(int Escritas)> PuntoControlMasivo;

protected:
    TfEspecificacionTercero(const TDefinicionEspecificacionTercero& Definicion, QWidget* parent);
    // Builds the window: the keys, the pages (CrearPaginas, which sets General and may set
    // EditCuenta), the range page and the pop-up menu.
    void Construir();
    virtual void CrearPaginas(TPageControl* Paginas) = 0;
    // The range page, appended to the pages.
    void CrearRangos(bool ConObservaciones);
    const TDefinicionEspecificacionTercero& Definicion() const { return m_def; }

    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool EnRejilla() const override { return false; }
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool ExisteClave(const QVariant& Valor) override;

private:
    void CrearCabecera();
    void CrearMenu();
    void CalcularNombres(class TDataSet* DataSet);
    bool Confirmar(const QString& Pregunta);
    // A number asked of the user; false when cancelled or not a number (after its message).
    bool PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo, bool Entero,
                     double& Valor);
    QVariant Primero(const QString& Sql, const QVariantList& Valores);
    QString Mayuscula(const QString& Texto) const;
    TDefinicionEspecificacionTercero m_def;
    int m_ultimoTercero = 0;
};
