#pragma once
// The cells of the part-entry grids: a column's field, title and kind of value, the text a cell
// shows for a value (numbers with two decimals and a comma, dates dd/MM/yyyy, times HH:mm:ss)
// and the value a typed text stands for (a date at 00:00, a time of day on the empty date).

#include <QString>
#include <QVariant>

enum class TTipoColumna { Entero, Numero, Fecha, Hora, Texto };

struct TColumnaParte
{
    const char* Campo;
    const char* Titulo;
    TTipoColumna Tipo;
    bool SoloLectura = false;
};

QString TextoCelda(const TColumnaParte& c, const QVariant& v);
QVariant ValorCelda(const TColumnaParte& c, const QString& Texto);
