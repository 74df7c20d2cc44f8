#pragma once
// The master of what has been agreed with one customer or supplier (the "party") for one
// article, or for something of the article a further key names (a routing operation): the
// party, the article and those keys are the key, typed only while a new specification is
// entered (the article by any of its codes, stored as its own), each beside a read-only edit
// with its name (the party's name, the article's description ...), searched by a double click, the account checked against the accounting digits, the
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

// A key field after the party and the article.
struct TClaveEspecificacionTercero
{
    QString Campo, Etiqueta;
    TTipoClave Tipo = TTipoClave::Texto;
    // Whether an empty value is a value (not the end of the new specification).
    bool PuedeVacio = false;
    // The read-only name beside the edit: a calculated field, the first column of Sql over the
    // values of CamposSql.
    QString CampoNombre, Sql;
    QStringList CamposSql;
    // The double click's search: the table and the key fields its chosen row's key values fill.
    QString TablaBusqueda;
    QStringList CamposBusqueda;
};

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
    QList<TClaveEspecificacionTercero> ClavesExtra;
    // The range grid's columns (field, title); empty: the sales columns.
    QList<std::pair<QString, QString>> ColumnasRango;
    // Whether the pop-up menu offers the two bulk changes of the discounts.
    bool Descuentos = true;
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
    // Every key edit in key order (party, article, the extra keys) and the name edit beside each.
    QList<TDBEdit*> EditsClave;
    QList<TDBEdit*> EditsNombre;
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
    // Leaving key edit Indice (of EditsClave): an empty value ends the new specification, a
    // number must lie in its range, then the field's check; on the last key, a new
    // specification whose key exists is refused. True when the focus may move on.
    bool SalirCampoClave(int Indice);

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
    // The check of an extra key field: its warning, "" when accepted (the window may change the
    // field's value).
    virtual QString ComprobarClaveExtra(const QString& Campo)
    {
        Q_UNUSED(Campo);
        return {};
    }
    // The article typed: whether it exists, with its own code. By default the definition's
    // look-up, or the code as typed in ARTICULO.
    virtual bool ExisteArticulo(const QString& Tecleado, QString& Codigo);
    // What a bulk change carries with it besides the specifications (set on the service before
    // it runs).
    virtual void PrepararCambioMasivo(TCambiosMasivosEspecificacion& Cambios) { Q_UNUSED(Cambios); }
    // The key fields in order.
    QStringList CamposClave() const;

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
