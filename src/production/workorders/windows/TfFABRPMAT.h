#pragma once
// "Introducción de Partes de Materiales (Fabricación)": the materials consumed by work orders,
// typed in a grid, one row per part. Each saved part with an article issues its stock ("SOF")
// in the same transaction as the part; an edit replaces the movement, a deletion removes it.
// The work-order window opens it by class name, sets NumeroOrden and calls AplicarRango.

#include "production/workorders/PartesMaterialesOT.h"
#include "production/workorders/windows/VentanaPartesOT.h"

#include <memory>

class QLineEdit;
class TMDAlmacen;

class TfFABRPMAT : public TVentanaPartesOT
{
    Q_OBJECT
    Q_PROPERTY(int NumeroOrden READ NumeroOrden WRITE SetNumeroOrden)
public:
    explicit TfFABRPMAT(QWidget* parent = nullptr);
    ~TfFABRPMAT() override;

    // The exit warehouse (with ControlAlmacenes "SI"; empty: the manufacturing warehouse).
    QLineEdit* EditAlmacenSalida = nullptr;

    int NumeroOrden() const { return m_orden; }
    void SetNumeroOrden(int Numero) { m_orden = Numero > 0 ? Numero : 0; }
    TPartesMaterialesOT& Partes() { return *m_partes; }

protected:
    QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) override;
    QVariantMap NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada) override;
    QPair<QString, QString> BusquedaColumna(const QString& Campo) const override;
    bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                      bool* Descartar) override;
    bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) override;
    bool EliminarFila(const QVariantMap& Fila) override;
    QList<QPair<QString, QVariant>> RangoFilas() const override;
    // Parts go without their stock issue, which stays in this company (TPartesMaterialesOT).
    std::function<bool(const QString& Destino, const QString& Condicion, const QString& Metodo)> CopiaPropia() override;

private:
    int m_orden = 0;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TPartesMaterialesOT> m_partes;
};
