#pragma once
// The report of the customer order listing: the lines of the options of one run, classified in
// one of six ways, with the classification's group headers, a total per group and one for the
// whole listing, on the banded-listing frame. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/orders/ListadoPedidos.h"

#include <memory>

class TDatosConsulta;
class TMDAlmacen;
class TModuloDatos;
class TSqlConnection;

class TfPEQRLPED
{
public:
    TfPEQRLPED(const ParametrosListadoPedidos& Parametros, const TOpcionesListadoBandas& Salida);
    ~TfPEQRLPED();

    // The report's title for the options.
    static QString Titulo(const ParametrosListadoPedidos& Parametros);
    // Reads the lines and lays the bands out; with no line tells "No existen datos para listar"
    // and answers false (nothing is printed).
    bool Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, TMDAlmacen* Almacen);
    // Previews, prints or writes the PDF; the pages of a PDF.
    int Ejecutar();

    const QVector<TLineaListadoPedido>& Lineas() const { return FLineas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    ParametrosListadoPedidos FParametros;
    TListadoBandas FMarco;
    QVector<TLineaListadoPedido> FLineas;
    std::unique_ptr<TDatosConsulta> FDatos;
    void CargarDatos();
    void ConstruirBandas();
};
