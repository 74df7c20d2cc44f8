#pragma once
// "Parámetros de Almacén": the company's stock parameters row (PARAALMA) on the pages
// "General" and "Tarifas"; warehouses are picked from NALMACEN, the entry and exit locations
// from UBICCION. An empty table gets the default row when the window opens; closing
// has the stock module read the row again, so the new values take effect at once.

#include "core/shell/framework/VentanaParametros.h"

class TDBComboBox;

class TfALMAPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfALMAPARA(QWidget* parent = nullptr);
    ~TfALMAPARA() override;

    TXOQTable* Almacenes = nullptr;
    TXOQDataSource* DataSourceAlmacenes = nullptr;
    TXOQTable* Ubicaciones = nullptr;
    TXOQDataSource* DataSourceUbicaciones = nullptr;
    TDBComboBox* EditControlAlmacenes = nullptr;

    // The values a new company's row starts with.
    static void CrearRegistroSiVacio(TSqlConnection& Conexion);

public slots:
    void EditControlAlmacenesChange(QObject* Sender = nullptr);

protected:
    void ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control) override;
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    void ReleerParametros() override;

private:
    bool m_abriendo = true;
};
