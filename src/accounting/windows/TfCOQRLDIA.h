#pragma once
// The journal listing of a range of entries of an accounting company: per entry a heading with
// its number, date and journal, then its lines (account and title, concept, description,
// counterpart, debit and credit), on the banded-listing frame (A4 portrait). Every page after
// the first starts with the debit and credit carried from the pages before ("Arrastrados :");
// the summary gives the totals. The posting runs print what they have just written with it: the
// rows are read on the module's connection, so a dry run's uncommitted entries are listed too.
// Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

class TDatosConsulta;
class TMDContabilidad;

struct TParametrosDiario
{
    int Ejercicio = 0;
    int DesdeAsiento = 0, HastaAsiento = 0;
    QDate DesdeFecha, HastaFecha;
    int DesdeDiario = 0, HastaDiario = 9999;
    // What the running totals start from, and the number printed on the first page.
    double ArrastradoDebe = 0, ArrastradoHaber = 0;
    int PrimeraPagina = 1;
    // "Listado de " and the caller's caption; the accounting company's name when it is not the
    // open company ("" keeps the open company's).
    QString Titulo;
    QString NombreEmpresa;
};

class TfCOQRLDIA
{
public:
    TfCOQRLDIA(const TParametrosDiario& Parametros, const TOpcionesListadoBandas& Salida);
    ~TfCOQRLDIA();

    // Reads the lines through the module of the accounting company and lays the bands out;
    // with no line tells "No existen datos para listar" and answers false (nothing printed).
    bool Preparar(TMDContabilidad& Contabilidad);
    // Previews, prints or writes the PDF; the pages of a PDF.
    int Ejecutar();

    TListadoBandas& Marco() { return FMarco; }
    int Lineas() const { return int(FFilas.size()); }
    // The amounts as the listing prints them, whatever the machine's locale.
    static QString Importe(double Valor);
    // The description column: concept description, document number and the line's own
    // description, each followed by one blank and each only when not empty.
    static QString Descripcion1(const QString& Concepto, const QString& Documento, const QString& Descripcion);

private:
    TParametrosDiario FParametros;
    TListadoBandas FMarco;
    QVector<TRecordValues> FFilas;
    std::unique_ptr<TDatosConsulta> FDatos;
    // The running totals: what the pages so far hold, and the line being placed (it counts once
    // the next band is printed, so that a page that begins with it carries what came before).
    double FDebe = 0, FHaber = 0, FPendienteDebe = 0, FPendienteHaber = 0;
    bool Leer(TMDContabilidad& Contabilidad);
    void ConstruirBandas();
    void Consolidar();
    // The band of the running totals: at a page's start (carried) or at the end (AlFinal).
    void Sumas(TBandaInforme& Banda, const QString& Nombre, const QString& Texto, bool AlFinal);
};
