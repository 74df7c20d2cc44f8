#pragma once
// The receipt cards printed at the counter on the report engine, A4 portrait with margins of
// 10 mm top and bottom and 5 mm left and right: the collection card "Histórico de Cobros"
// (TfPUQRLCOB) for collections and payments of a bill, and the advance card (TfPUQRLANT). Each
// lives for one print: the caller gives the movement, the card prepares its rows
// (TTarjetaCobros) and prints through the data module's report printing.

#include "pos/TarjetaCobros.h"

#include <memory>

class TDatosConsulta;
class TInforme;
class TSqlConnection;

class TTarjetaCobrosBase
{
public:
    virtual ~TTarjetaCobrosBase();
    TTarjetaCobrosBase(const TTarjetaCobrosBase&) = delete;
    TTarjetaCobrosBase& operator=(const TTarjetaCobrosBase&) = delete;

    // Prepares the rows and prints them as the data module prints reports; with EFECTIVO empty
    // says "No existen datos para listar" and prints nothing. False when nothing was handed over.
    bool Imprimir();
    // The rows only (for Imprimir and for a caller that exports the card itself).
    bool Preparar();

    TInforme& Informe() { return *m_informe; }
    const TDatosTarjeta& Datos() const { return m_datos; }

protected:
    TTarjetaCobrosBase(TTipoTarjeta Tipo, TSqlConnection& Conexion, const TEntradaTarjeta& Entrada);
    void Construir();
    virtual void ConstruirBandas() = 0;
    // The page header (printed while EsPrimeraLinea) and the spacer printed in its place after.
    void CabeceraYEspaciador(double AltoCabecera, double AltoEspaciador);

    TSqlConnection& m_conexion;
    TTipoTarjeta m_tipo;
    TEntradaTarjeta m_entrada;
    TDatosTarjeta m_datos;
    std::unique_ptr<TInforme> m_informe;
    std::unique_ptr<TDatosConsulta> m_filas;
};
