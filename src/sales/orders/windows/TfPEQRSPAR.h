#pragma once
// The report of the follow-up of customer orders by article: the order lines of one run
// grouped by article (and version, when versions are kept), with what was shipped, what is
// pending and late, the customer's order reference and article code and the last delivery note
// of the article to the customer, on the banded-listing frame. Created for one run and freed
// after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/orders/ListadoPedidos.h"

#include <memory>

class TDatosConsulta;
class TMDAlmacen;
class TModuloDatos;
class TSqlConnection;

class TfPEQRSPAR
{
public:
    TfPEQRSPAR(const ParametrosSeguimientoArticulo& Parametros, const TOpcionesListadoBandas& Salida);
    ~TfPEQRSPAR();

    static QString Titulo(const ParametrosSeguimientoArticulo& Parametros);
    // Reads the lines and lays the bands out; with no line tells "No existen datos para listar"
    // and answers false.
    bool Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, TMDAlmacen* Almacen);
    int Ejecutar();

    const QVector<TLineaSeguimientoArticulo>& Lineas() const { return FLineas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    ParametrosSeguimientoArticulo FParametros;
    TListadoBandas FMarco;
    QVector<TLineaSeguimientoArticulo> FLineas;
    std::unique_ptr<TDatosConsulta> FDatos;
    bool FVersiones = false;
    void CargarDatos();
    void ConstruirBandas();
};
