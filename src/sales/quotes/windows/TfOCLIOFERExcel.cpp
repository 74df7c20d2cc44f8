// The quote shown exported to an Excel workbook: the file asked for (".xlsx" added when the
// name lacks it; an existing file replaced only when the user says so, never in silent mode),
// the sheet written by the quote's export, and the workbook offered to be opened.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/AplicacionPorDefecto.h"
#include "sales/quotes/ExportacionExcelOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QFileInfo>

namespace
{
// The user's answer to a question whose default is "NO" (the answer silent mode gives).
bool RespuestaSiExcelOferta(const QString& Texto)
{
    QString respuesta = QStringLiteral("NO");
    return MensajeConfirmacion(Texto, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}
} // namespace

void TfOCLIOFER::pbExcel_ExportarClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea() || !ModuloDatos)
        return;
    QString ruta = ModuloDatos->ElegirArchivo(QStringLiteral("Introduzca el nombre del fichero Excel nuevo"),
                                              QStringLiteral("Archivos Excel (*.xlsx)|*.XLSX|Todos los Archivos (*.*)"),
                                              QStringLiteral("Oferta") + QString::number(numero) + QStringLiteral(".xlsx"),
                                              true);
    if (ruta.isEmpty() || QFileInfo(ruta).fileName().section(QLatin1Char('.'), 0, 0).isEmpty())
        return;
    if (!ruta.contains(QLatin1String(".xlsx")))
        ruta += QStringLiteral(".xlsx");
    if (QFileInfo::exists(ruta) && !RespuestaSiExcelOferta(QStringLiteral("El archivo ya existe. ¿Desea remplazarlo?")))
        return;
    TDatosExcelOferta datos;
    QString error;
    if (TExportacionExcelOferta::Leer(m_ofertas->Database()->Conexion(), *m_almacen, numero, datos, error))
        error = TExportacionExcelOferta::Escribir(ruta, datos);
    if (!error.isEmpty())
        MensajeAviso(QStringLiteral("Se ha producido un error al crear el documento excel. Motivo: ") + error);
    if (!RespuestaSiExcelOferta(QStringLiteral("¿Desea editar el documento en Excel en este momento?")))
        return;
    if (!ruta.contains(QLatin1String("xls")) && !ruta.contains(QLatin1String("XLS")))
        ruta += QStringLiteral(".xls");
    const bool abierto = ModuloDatos->AbrirArchivoEscritorio ? ModuloDatos->AbrirArchivoEscritorio(ruta)
                                                             : AbrirConAplicacionPorDefecto(ruta);
    if (!abierto)
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la aplicación!"));
}
