#pragma once
// "Maestro de Especificaciones Proveedor-Operación": one supplier's specification of an external
// routing operation (supplier, article, route and operation number as its key) with its ranges
// by date and quantity, the price copied into the routing operation bought from the supplier,
// and three price tools over the specifications the window holds.

#include "core/dialogs/masters/VentanaMaestro.h"

#include <memory>

class QTabWidget;
class TDBEdit;
class TDBMemo;
class TEspecificacionesOperacion;
class TXOQDBGrid;
struct TClaveEspecificacionOperacion;

class TfPRODEOPA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfPRODEOPA(QWidget* parent = nullptr);
    ~TfPRODEOPA() override;

    TDBEdit* EditCodigoProveedor = nullptr;
    TDBEdit* EditCodigoArticulo = nullptr;
    TDBEdit* EditCodigoRuta = nullptr;
    TDBEdit* EditNumeroOperacion = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TXOQTable* EspecificacionRango = nullptr;
    TXOQDataSource* DSEspecificacionRango = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;

    TEspecificacionesOperacion& Especificaciones() { return *m_especificaciones; }
    TClaveEspecificacionOperacion ClaveEspecificacion() const;
    // Leaving a key edit; true when the focus may move on.
    bool SalirClave(TDBEdit* Edit);

    // The supplier-quote window's way in: the proposed specification shown when it exists, else
    // a new one with the quote line's price, left to be saved, whose ranges are written with it.
    static void MostrarPropuesta(const struct TPropuestaEspecificacionOfP& Propuesta);

    Q_INVOKABLE void InicializarPrecioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarPrecioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IncrementoPorcentualPrecioClick(QObject* Sender = nullptr);

protected:
    bool EnRejilla() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool ComprobarFila() override;
    bool EliminarDependientes() override;
    bool EscrituraBloqueada() const override { return m_soloLectura; }
    // A new specification starts with the supplier of the last one saved, so that several
    // operations of one supplier are entered one after another.
    QVariantMap ValoresNuevaFila() const override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearMenuPrecios();
    void RegistroCambiado();
    bool PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo, bool Entero, double& Valor);
    void CambioPrecios(const std::function<int(const QString& Condicion, QString& Error)>& Cambio);
    QVariantMap ClaveFila() const;

    std::unique_ptr<TEspecificacionesOperacion> m_especificaciones;
    bool m_soloLectura = false;
    // The ranges a new specification from a quote writes when it is saved.
    QList<QVariantMap> m_rangosPendientes;
    QVariant m_ultimoProveedor;
};
