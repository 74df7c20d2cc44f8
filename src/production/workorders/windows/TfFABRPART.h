#pragma once
// "Introducción de Partes de Trabajo (Fabricación)": operators' hours on work orders typed in a
// grid, one row per part; each column fills what follows from it as it is left (hours by the
// operator's calendar, the unit's operation and rate, the centre's and the operator's rates) and
// refuses references that do not exist; a new part starts where the last one ended. The
// work-order window and the sales follow-up open it by class name, set NumeroOrden (and Unidad)
// and call AplicarRango; the pop-up menu restricts it to an operator or a day of an operator.

#include "production/workorders/PartesTrabajoOT.h"
#include "production/workorders/windows/VentanaPartesOT.h"

class TfFABRPART : public TVentanaPartesOT
{
    Q_OBJECT
    Q_PROPERTY(int NumeroOrden READ NumeroOrden WRITE SetNumeroOrden)
    Q_PROPERTY(QString Unidad READ Unidad WRITE SetUnidad)
public:
    explicit TfFABRPART(QWidget* parent = nullptr);
    ~TfFABRPART() override;

    QAction* RestringirAUnOperario1 = nullptr;
    QAction* RestringirAUnaFecha1 = nullptr;
    QAction* DesactivarRestricciones1 = nullptr;
    TRangoPartesOT Rango;

    int NumeroOrden() const { return Rango.NumeroOrden.value_or(0); }
    void SetNumeroOrden(int Numero);
    QString Unidad() const { return Rango.Unidad.value_or(QString()); }
    void SetUnidad(const QString& Unidad);
    TPartesTrabajoOT& Partes() { return m_partes; }

    Q_INVOKABLE void RestringirAUnOperarioClick(QObject* Sender = nullptr);
    Q_INVOKABLE void RestringirAUnaFechaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DesactivarRestriccionesClick(QObject* Sender = nullptr);

protected:
    QList<QVariantMap> LeerFilas(int Desde, int Cuantas, bool* Ok) override;
    QVariantMap NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada) override;
    QPair<QString, QString> BusquedaColumna(const QString& Campo) const override;
    bool SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva,
                      bool* Descartar) override;
    bool GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva) override;
    bool EliminarFila(const QVariantMap& Fila) override;
    QList<QPair<QString, QVariant>> RangoFilas() const override;

private:
    TPartesTrabajoOT m_partes;
};
