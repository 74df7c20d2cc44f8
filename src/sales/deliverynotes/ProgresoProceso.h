#pragma once
// The progress window of a long step of the delivery-note imports: shown while the object
// lives (closed on every way out, errors included), its text changed as the step goes on.
// Nothing is shown without the central data module.

#include <QString>

class TProgresoProceso
{
public:
    TProgresoProceso(const QString& Titulo, const QString& Texto);
    ~TProgresoProceso();
    TProgresoProceso(const TProgresoProceso&) = delete;
    TProgresoProceso& operator=(const TProgresoProceso&) = delete;
    void Texto(const QString& Texto);

private:
    QString m_titulo;
};
