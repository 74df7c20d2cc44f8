#pragma once
// The report of the visits to make: the customers due for a visit within the dates of one run,
// by code, with address, telephone and visit day, and the number of visits printed, on the
// banded-listing frame (portrait). Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/quotes/VisitasARealizar.h"

#include <memory>

class TDatosConsulta;
class TModuloDatos;
class TSqlConnection;

class TfOCQRLVRE
{
public:
    TfOCQRLVRE(const ParametrosVisitasARealizar& Parametros, const TOpcionesListadoBandas& Salida);
    ~TfOCQRLVRE();

    static QString Titulo(const ParametrosVisitasARealizar& Parametros);
    // Reads the customers due; with none tells "No existen datos para listar" and answers false
    // (nothing is printed).
    bool Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, const QDate& Hoy);
    // Previews, prints or writes the PDF; the pages of a PDF.
    int Ejecutar();

    const QVector<TVisitaARealizar>& Visitas() const { return FVisitas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    ParametrosVisitasARealizar FParametros;
    TListadoBandas FMarco;
    QVector<TVisitaARealizar> FVisitas;
    std::unique_ptr<TDatosConsulta> FDatos;
    void ConstruirBandas();
};
