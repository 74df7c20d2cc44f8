/*
 * Shows progress through the central data module: "ON" when the object is created, an empty
 * command for each new text and "OFF" when it is destroyed.
 */
#include "sales/deliverynotes/ProgresoProceso.h"

#include "core/data/module/TModuloDatos.h"

TProgresoProceso::TProgresoProceso(const QString& Titulo, const QString& Texto)
    : m_titulo(Titulo)
{
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), m_titulo, Texto);
}

TProgresoProceso::~TProgresoProceso()
{
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), m_titulo, {});
}

void TProgresoProceso::Texto(const QString& Texto)
{
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QString(), m_titulo, Texto);
}
