#pragma once
// A read-only grid of the parts of one work order: its rows read a window at a time as the
// grid scrolls down (each window with its names in one statement), drawn in the read-only colour.

#include "production/masters/windows/CeldasRejilla.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>
#include <QVariantMap>

#include <functional>

class TModeloPartesOrden : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Rows Desde .. Desde + Cuantas - 1 of the order's parts; empty past the last one.
    using TLector = std::function<QList<QVariantMap>(int Desde, int Cuantas)>;
    static constexpr int kVentanaFilas = 200;

    TModeloPartesOrden(QList<TColumnaParte> Columnas, QObject* Owner);
    // The rows of another order (a null reader: none) read from the first window.
    void Leer(TLector Lector);
    const QList<QVariantMap>& Filas() const { return m_filas; }
    int Lecturas() const { return m_lecturas; }

    int rowCount(const QModelIndex& Padre = {}) const override;
    int columnCount(const QModelIndex& Padre = {}) const override;
    QVariant data(const QModelIndex& Indice, int Rol) const override;
    QVariant headerData(int Seccion, Qt::Orientation Orientacion, int Rol) const override;
    bool canFetchMore(const QModelIndex& Padre) const override;
    void fetchMore(const QModelIndex& Padre) override;

private:
    QList<TColumnaParte> m_columnas;
    QList<QVariantMap> m_filas;
    TLector m_lector;
    bool m_hayMas = false;
    int m_lecturas = 0;
};

class TRejillaPartesOrden : public QTableView
{
    Q_OBJECT
public:
    TRejillaPartesOrden(const QString& Nombre, QList<TColumnaParte> Columnas, QWidget* Padre);
    TModeloPartesOrden* Modelo() const { return m_modelo; }

private:
    TModeloPartesOrden* m_modelo;
};
