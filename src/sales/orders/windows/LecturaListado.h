#pragma once
// The read of a listing's rows before it is printed, under the progress window (Titulo,
// Texto). Leer reads the rows, answering how many, and sets Error when the read failed. False
// after that error, or after "No existen datos para listar" when there is no row: nothing to
// print.

#include <QString>

#include <functional>

class TModuloDatos;

bool LeerFilasListado(TModuloDatos* Modulo, const QString& Titulo, const QString& Texto,
                      const std::function<qsizetype(QString& Error)>& Leer);
