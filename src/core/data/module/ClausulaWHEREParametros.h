#pragma once
// The field-range clause of TModuloDatos::GetClausulaWHERETabla with its bounds as bound
// values instead of literals: "?" in the clause, the values in Parametros in clause order.
// Date fields are read as dates (the short date of the workstation or the ISO form) and
// compared as dates: From from the start of its day, To up to the end of its day.

#include <QString>
#include <QVariantList>

class TModuloDatos;

QString GetClausulaWHERETablaParametros(TModuloDatos& Modulo, const QString& NombreTabla,
                                        QString& ValoresDesdeHasta,
                                        const QString& InstruccionesCampos,
                                        const QString& Opciones, QVariantList& Parametros);
