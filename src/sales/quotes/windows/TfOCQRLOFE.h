#pragma once
// The report of the customer quote listing: the quote lines of one run, classified in one of
// five ways with the classification's group headers, a total per group and "Total Oferta :"
// over the listing, then the breakdowns by state and by denial reason, on the banded-listing
// frame. The breakdown rows follow the lines in the report's records (a section of their own),
// so that any number of reasons runs on over as many pages as it takes. Created for one run and
// freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/quotes/ListadoOfertas.h"

#include <memory>

class TDatosConsulta;
class TModuloDatos;
class TSqlConnection;

class TfOCQRLOFE
{
public:
    TfOCQRLOFE(const ParametrosListadoOfertas& Parametros, const TOpcionesListadoBandas& Salida);
    ~TfOCQRLOFE();

    // The report's title for the options.
    static QString Titulo(const ParametrosListadoOfertas& Parametros);
    // Reads the lines and lays the bands out; with no line tells "No existen datos para listar"
    // and answers false (nothing is printed).
    bool Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo);
    // Previews, prints or writes the PDF; the pages of a PDF.
    int Ejecutar();

    const QVector<TLineaListadoOferta>& Lineas() const { return FLineas; }
    const TDesgloseOfertas& Desglose() const { return FDesglose; }
    TListadoBandas& Marco() { return FMarco; }

private:
    ParametrosListadoOfertas FParametros;
    TListadoBandas FMarco;
    QVector<TLineaListadoOferta> FLineas;
    TDesgloseOfertas FDesglose;
    std::unique_ptr<TDatosConsulta> FDatos;
    // The section of the record last printed in the detail band.
    QString FSeccionImpresa;
    void CargarDatos();
    void ConstruirBandas();
    bool SeccionActualEsLineas() const;
};
