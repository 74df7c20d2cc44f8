#pragma once
// A plain-text stream printed line by line in the printer canvas's font: a line feed starts a
// new line, a form feed a new page, a tab moves to the next multiple of eight average character
// widths. Nothing is added between two writes, so a text that does not end in a line break
// goes on on the same line.

#include "platform/report/PaginaVectorial.h"

#include <QString>

#include <optional>

class TSalidaImpreso;

class TFlujoASCII
{
public:
    explicit TFlujoASCII(TSalidaImpreso& salida, double anchoMM = 210, double altoMM = 297);
    void Escribir(const QString& texto);
    // Hands the last page over.
    void Cerrar();
    int Paginas() const { return m_paginas; }

    QString Fuente = QStringLiteral("Courier New");
    int Tamano = 10;
    double MargenMM = 10;

private:
    void NuevaLinea();
    void NuevaPagina();
    void Volcar();

    TSalidaImpreso& m_salida;
    double m_ancho, m_alto;
    std::optional<TPaginaVectorial> m_pagina;
    QString m_linea;
    double m_x = 0; // millimetres of the line written so far
    double m_y = 0;
    int m_paginas = 0;
};
