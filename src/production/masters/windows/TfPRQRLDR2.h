#pragma once
// "Listado de Hojas de Rutas Auxiliares de Documentos": the configurable report of the auxiliary
// route sheets of quote lines, on the banded-listing frame. Its columns are laid out at run time
// from the "Camp=" items of the chosen format's sections: [CABECERA] titles in the page header
// and its values once per route sheet, then the blocks [LINEAS] (internal operations), [LINEAS2]
// (external operations), [LINEAS3] (components) and [LINEAS4] (margin lines), each with its
// titles, and the footer [PIE] with the quote line's figures. Created for one run and freed after.

#include "core/dialogs/ListadoBandas.h"
#include "production/masters/InformeRutasAuxiliares.h"

#include <functional>
#include <memory>

class TDatosConsulta;
class TMDAlmacen;
class TSqlConnection;

class TfPRQRLDR2
{
public:
    static QString Titulo() { return QStringLiteral("Listado de Hojas de Rutas Auxiliares de Documentos"); }

    TfPRQRLDR2(const TSeleccionInformeRutas& Seleccion, const QString& CodigoImpreso,
               const TOpcionesListadoBandas& Salida);
    ~TfPRQRLDR2();

    // Reads the format and the route sheets and lays the report out. False when there is
    // nothing to print: no sheet ("No existen datos para listar") or a failing statement (told).
    bool QuickReportBeforePrint(TSqlConnection& Empresa, TMDAlmacen* Almacen);
    int Ejecutar();

    const TDatosInformeRutas& Datos() const { return FDatos; }
    const QList<TColumnaInforme>& Columnas(TSeccionInforme Seccion) const { return FColumnas[size_t(Seccion)]; }
    // What is printed, one row a band: the section, whether it is its titles, and its texts.
    struct TFilaImpresa
    {
        TSeccionInforme Seccion;
        bool Titulos;
        QStringList Textos;
    };
    const QList<TFilaImpresa>& Filas() const { return FFilas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionInformeRutas FSeleccion;
    QString FCodigoImpreso;
    TListadoBandas FMarco;
    TDatosInformeRutas FDatos;
    std::array<QList<TColumnaInforme>, kSeccionesInforme> FColumnas;
    QList<TFilaImpresa> FFilas;
    std::unique_ptr<TDatosConsulta> FTemporal;
    int FMaxColumnas = 1;

    bool Detallar(TSeccionInforme Seccion) const;
    void Bloque(TSeccionInforme Seccion, const std::function<bool(const TRecordValues&)>& DeLaHoja,
                std::array<QStringList, kSeccionesInforme>& Anteriores);
    void ConstruirFilas();
    void ConstruirBandas();
};
