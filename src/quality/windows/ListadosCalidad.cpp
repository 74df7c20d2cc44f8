/*
 * Takes a quality listing from empty tables to the printer. Listar creates the tables in the
 * general database, lets the caller's Llenar read the rows from the company's, writes them through
 * Grabar and prints. Cancelling travels through the shared flag ListadoCancelado, which Seguir
 * clears and the function it returns checks.
 */
#include "quality/windows/ListadosCalidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/DialogoMensajes.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace ListadosCalidad
{
std::function<bool()> Seguir()
{
    // A cancel left from an earlier listing would otherwise stop this one at its first record.
    ListadoCancelado = false;
    return [] {
        // The fill runs in the interface thread, so a key press can set the flag only if events
        // are handled here.
        QApplication::processEvents(QEventLoop::AllEvents);
        return !ListadoCancelado;
    };
}

bool Grabar(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
            const QList<QVariantMap>& Filas)
{
    QString error;
    if (GrabarTablaListado(General, Tabla, Columnas, Filas, error))
        return true;
    MensajeAviso(error);
    return false;
}

void Listar(const QString& Propietario, const TImpresion& Impresion, const TTabla& Cabecera, const TTabla& Lineas,
            const QString& IndiceLineas, const QString& Maestros, const TLlenado& Llenar, QString& NombreCabecera,
            QString& NombreLineas)
{
    ElegirImpresion(Impresion.Previsualizar, Impresion.Formato);
    TMDCalidad* calidad = MDCalidad();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !calidad)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(Impresion.Conservar);
    const bool conLineas = !Lineas.Declaracion.isEmpty();
    NombreCabecera = tablas.Crear(general, Propietario, QStringLiteral("Temporal"), Cabecera.Declaracion);
    NombreLineas = conLineas ? tablas.Crear(general, Propietario, QStringLiteral("LTemporal"), Lineas.Declaracion)
                             : QString();
    // An empty name means the table was not created; for the lines it is also the normal value
    // when the listing has none.
    if (NombreCabecera.isEmpty() || (conLineas && NombreLineas.isEmpty()))
        return;
    const TFilas filas = Llenar(calidad->Conexion(), Seguir());
    // The cancel is tested first, so the partial rows of a stopped fill are not written; the
    // headers go in before the lines.
    if (ListadoCancelado || !Grabar(general, NombreCabecera, Cabecera.Columnas, filas.Cabeceras) ||
        (conLineas && !Grabar(general, NombreLineas, Lineas.Columnas, filas.Lineas)))
        return;
    if (conLineas)
        ImprimirListado(Impresion.Impresora, {NombreCabecera, NombreLineas, IndiceLineas, Maestros});
    else
        ImprimirListado(Impresion.Impresora, NombreCabecera);
}
} // namespace ListadosCalidad
