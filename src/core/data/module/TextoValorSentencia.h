#pragma once
// The text of one value of a statement's result as the program shows it (its number and date
// notation): what EjecutarSentenciaSQL writes for each column, for readers of results that
// reach the same rows another way.
#include <QString>
#include <QVariant>

QString TextoValorSentencia(const QVariant& Valor);
