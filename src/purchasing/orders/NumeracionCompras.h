#pragma once
// The parameters and numbers the purchasing documents share: a parameters table of one row
// (written with its defaults, ParametrosCompras.h, the first time it is read) and the next
// number of a kind of document, by series when its parameter says "SI" (series of NumeroDigitos
// outside 4..9 number with 9 digits), else the highest plus one; -1 for a missing or full
// series, and with Error when the numbers cannot be read. Nothing is reserved: the writer
// retries.
#include "platform/db/SqlConnection.h"

#include <QString>
#include <QVariant>

#include <functional>

struct TDocumentoNumeradoCompras
{
    const char* tablaParametros;
    const char* tabla;
    const char* columna;
    const char* parametroSeries;
};

// A column of the parameters table; null, with Ok false, when it cannot be read.
QVariant ParametroCompras(TSqlConnection& Conexion, const char* TablaParametros, const QString& Campo,
                          bool* Ok = nullptr);
qint64 SiguienteNumeroCompras(TSqlConnection& Conexion, const TDocumentoNumeradoCompras& Documento,
                              qint64 CodigoSerie, bool* Error = nullptr);

// The number of a new document as its window asks it: without series the next by Siguiente
// (series 0); with series that of the series code typed, with the series' payment terms (0:
// none) and VAT mode. False with "¡ No existe la Serie !" for an empty or unknown series or a
// full one.
bool NumeroNuevoCompras(TSqlConnection& Conexion, bool Series, const QString& TextoSerie,
                        const std::function<qint64(qint64 Serie, bool* Error)>& Siguiente, qint64& Numero,
                        int& FormaPagoSerie, QString& ModalidadIVASerie, QString& Error);
