#pragma once
// "Maestro de Especificaciones Proveedor-Operación": one supplier's specification of an external
// routing operation (supplier, article, route and operation number as its key) with its ranges
// by date and quantity, the price copied into the routing operation bought from the supplier,
// and three price tools over the specifications the window holds. It is the third-party
// specification master with the route and the operation number as further keys.

#include "core/dialogs/masters/VentanaEspecificacionTercero.h"

#include <memory>

class TEspecificacionesOperacion;
struct TClaveEspecificacionOperacion;

class TfPRODEOPA : public TfEspecificacionTercero
{
    Q_OBJECT
public:
    explicit TfPRODEOPA(QWidget* parent = nullptr);
    ~TfPRODEOPA() override;

    TDBEdit* EditCodigoProveedor = nullptr;
    TDBEdit* EditCodigoRuta = nullptr;
    TDBEdit* EditNumeroOperacion = nullptr;

    TEspecificacionesOperacion& Especificaciones() { return *m_especificaciones; }
    TClaveEspecificacionOperacion ClaveEspecificacion() const;
    // Leaving a key edit; true when the focus may move on.
    bool SalirClave(TDBEdit* Edit);

    // The supplier-quote window's way in: the proposed specification shown when it exists, else
    // a new one with the quote line's price, left to be saved, whose ranges are written with it.
    static void MostrarPropuesta(const struct TPropuestaEspecificacionOfP& Propuesta);

protected:
    void CrearPaginas(TPageControl* Paginas) override;
    QString ComprobarClaveExtra(const QString& Campo) override;
    bool ExisteArticulo(const QString& Tecleado, QString& Codigo) override;
    void PrepararCambioMasivo(TCambiosMasivosEspecificacion& Cambios) override;
    bool EscrituraBloqueada() const override { return m_soloLectura; }
    // A new specification starts with the supplier of the last one saved (the base's rule) and
    // the standard routing.
    QVariantMap ValoresNuevaFila() const override;
    // Cancelling the specification drops the range being typed with it.
    void AntesDeCancelar() override;

private:
    QVariantMap ClaveFila() const;
    void DespuesDeGrabarEspecificacion();

    std::unique_ptr<TEspecificacionesOperacion> m_especificaciones;
    bool m_soloLectura = false;
    // The ranges a new specification from a quote writes when it is saved.
    QList<QVariantMap> m_rangosPendientes;
};
