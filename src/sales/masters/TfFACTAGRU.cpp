/*
 * Sets up the grid window of the grouping types: the code, the description and five yes/no columns
 * go to TfMaestroRejilla with the table AGRPCION and its text key, and new rows start from the
 * values in ReglasAgrupacion.
 */
#include "sales/masters/TfFACTAGRU.h"

#include "sales/masters/ReglasTablas.h"

namespace
{
QList<TColumnaMaestro> Columnas()
{
    QList<TColumnaMaestro> columnas = {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("Descripcion"), QStringLiteral("Descripción")}};
    const QStringList titulos = {QStringLiteral("Agr.Albarán"), QStringLiteral("Agr.Dirección"),
                                 QStringLiteral("Agr.Agentes"), QStringLiteral("Agr.Forma Pago"),
                                 QStringLiteral("Agr.Su Pedido")};
    const QStringList siNo = {QStringLiteral("SI"), QStringLiteral("NO")};
    // Titles and column names are paired by position, so a change in the order of ColumnasSiNo
    // must be repeated in titulos.
    for (int i = 0; i < titulos.size(); ++i)
        columnas.append({ReglasAgrupacion::ColumnasSiNo()[i], titulos[i], siNo, true});
    return columnas;
}
} // namespace

TfFACTAGRU::TfFACTAGRU(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfFACTAGRU"), QStringLiteral("AGRPCION"),
                       QStringLiteral("Codigo"), TTipoClave::Texto, Columnas(), parent)
{
    Iniciar();
}

QVariantMap TfFACTAGRU::ValoresNuevaFila() const
{
    return ReglasAgrupacion::ValoresNuevaFila();
}
