#pragma once
// A listing's filled tables handed to the print engine: the documents (one row each) and, where
// the format has them, their lines. The tables live in the general database.

#include "print/TfGENELIMP.h"

#include <QString>

struct TTablasImpresion
{
    QString Cabecera;
    // Empty: a format without lines.
    QString Lineas;
    // The lines' order and the document key they name.
    QString IndiceLineas;
    QString CamposMaestros;
};

// What a listing hands the engine before it fills its tables: preview and format, and where the
// listing decides it, printing without the print dialog.
void ElegirImpresion(bool Previsualizar, const QString& CodigoImpreso);
void ElegirImpresion(bool Previsualizar, const QString& CodigoImpreso, bool SinDialogo);

// Prints the tables with the forced output Impresora ("PDF:" and a file, a printer, or empty
// for the engine's own choice); answers what the engine did (Fallido without a general
// database).
TResultadoImpresion ImprimirListado(const QString& Impresora, const TTablasImpresion& Tablas);
// A format without lines: the documents only.
TResultadoImpresion ImprimirListado(const QString& Impresora, const QString& Cabecera);
