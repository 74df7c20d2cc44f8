/*
 * Passes what a sales list shows on to two other viewers. VerDetalleDocumento runs a statement for
 * one document number in the detail window, and ListadoProgramableConsulta copies the visible rows
 * into a temporary dataset for the listing designer.
 */
#include "core/dialogs/DetalleConsultaVentas.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/dialogs/ConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"

#include <QPointer>

bool VerDetalleDocumento(TSqlConnection* Conexion, const QString& Titulo, const QString& Columnas,
                         const QString& Sql, const QVariant& Numero,
                         const std::function<void(TfGENEVDET*)>& Mostrar)
{
    if (Numero.isNull())
        return false;
    QString error;
    if (TfGENEVDET::VerConsulta(Conexion, Titulo, Columnas, QString(), Sql, {{QStringLiteral("Numero"), Numero}},
                                Mostrar, &error))
        return true;
    // A false answer with an empty error text means there was nothing to show, so no warning is
    // given.
    if (!error.isEmpty())
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + error);
    return false;
}

// Each field takes the type of its first non-empty value.
void ListadoProgramableConsulta(TFiltroConsulta* Vista, const QString& Nombre, const QString& Titulo,
                                QObject* Propietario)
{
    TModeloConsulta* modelo = Vista ? Vista->Modelo() : nullptr;
    if (!ModuloDatos || !modelo || !modelo->Abierto())
        return;
    auto* datos = new TDatosConsulta(Propietario);
    QVector<TRecordValues> filas;
    // The rows are walked in the view's order and each is mapped back to its source row, which is
    // how the filters and the sorting reach the listing.
    for (int f = 0; f < Vista->rowCount(); ++f)
        filas.append(modelo->Fila(Vista->FilaFuente(f)));
    datos->Cargar(modelo->DefinicionCampos(), filas);
    ModuloDatos->ListadoProgramableDataSet(datos, Nombre, Titulo);
    // Deleted from the event loop rather than at once; until then Propietario owns it.
    datos->deleteLater();
}
