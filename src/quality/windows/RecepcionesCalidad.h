#pragma once
// Quality's answers to goods receipts, while the quality parameter GenerarInfInspRecepcion is
// "SI" (reports always) or "OP" (optional reports): a line with a finished report is not
// deleted, a stored line gets its reports with production's engine, a modified one gets them
// again when the user asks (never over a finished one). A deleted line's reports always go
// with it.

#include "purchasing/receipts/ServicioRecepciones.h"

class TRecepcionesCalidad : public TCalidadRecepciones
{
public:
    // Installs quality's answers for every receipt.
    static void Instalar();

    bool PermiteEliminarLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea,
                              QString& Error) override;
    bool EliminarInformesLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea,
                               QString& Error) override;
    bool ConfirmarEliminarEntrada(TXOQDatabase* Database, int NumeroRegistro, int Linea) override;
    void LineaGrabada(TXOQDatabase* Database, const TLineaEntrada& Linea, bool Nueva) override;
    // The report of the receipt, else of the line; none: one generated for the line when the
    // receipt's articles differ (or it has one line), for the receipt when they are all alike.
    // An external operation's line needs the operation's control plan.
    int InformeInspeccionLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea, QString& Error) override;

    // The generation options of a stored line under the parameter ("" when it generates none).
    static QString OpcionesGeneracion(const QString& GenerarInfInspRecepcion);
};
