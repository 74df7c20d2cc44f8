/*
 * Gathers characters into runs and draws them as positioned text on vector pages, handing each
 * page to the output when the next one starts or the stream closes. Escribir cuts the text at
 * control characters, and Volcar draws the pending run and moves the position on by its measured
 * width. Cerrar must be the last call, or the final page is not delivered.
 */
#include "print/FlujoASCII.h"

#include "platform/report/RenderizadorPagina.h"
#include "print/MotorImpreso.h"

#include <cmath>

TFlujoASCII::TFlujoASCII(TSalidaImpreso& salida, double anchoMM, double altoMM)
    : m_salida(salida), m_ancho(anchoMM), m_alto(altoMM)
{
}

void TFlujoASCII::NuevaPagina()
{
    if (m_pagina)
        m_salida.Pagina(std::move(*m_pagina), QString());
    m_pagina.emplace();
    m_pagina->AnchoMM = m_ancho;
    m_pagina->AltoMM = m_alto;
    m_pagina->CambiarFuente(Fuente, Tamano, clBlack, 0);
    ++m_paginas;
    m_y = MargenMM;
    m_x = 0;
}

void TFlujoASCII::Volcar()
{
    if (m_linea.isEmpty())
        return;
    if (!m_pagina)
        NuevaPagina();
    m_pagina->Texto(MargenMM + m_x, m_y, m_linea);
    m_x += TRenderizadorPagina::AnchoTextoMM(m_linea, Fuente, Tamano, 0);
    m_linea.clear();
}

void TFlujoASCII::NuevaLinea()
{
    Volcar();
    if (!m_pagina)
        NuevaPagina();
    // The point size in millimetres plus 20%: 10 points give 10 * 25.4 / 72 * 1.2, about 4.23 mm.
    const double alto = Tamano * 25.4 / 72 * 1.2;
    m_y += alto;
    m_x = 0;
    if (m_y + alto > m_alto - MargenMM)
        NuevaPagina();
}

void TFlujoASCII::Escribir(const QString& texto)
{
    for (const QChar c : texto) {
        if (c == QLatin1Char('\n')) {
            NuevaLinea();
        } else if (c == QLatin1Char('\f')) {
            Volcar();
            NuevaPagina();
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\t')) {
            Volcar();
            const double tab = 8 * TRenderizadorPagina::AnchoTextoMM(QStringLiteral("x"), Fuente, Tamano, 0);
            // A position already on a stop moves to the next one; the small addend keeps rounding
            // from leaving it where it was.
            m_x = (std::floor(m_x / tab + 1e-9) + 1) * tab;
        } else {
            m_linea += c;
        }
    }
    Volcar();
}

void TFlujoASCII::Cerrar()
{
    Volcar();
    if (m_pagina)
        m_salida.Pagina(std::move(*m_pagina), QString());
    m_pagina.reset();
}
