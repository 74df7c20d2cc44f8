// The quote window's text import: the record exchange reads the file ("OFERTAS.TXT") and
// stores its rows while the window checks each line by the quote line rules; the quotes' own
// figures follow, and everything goes in one transaction, so that a file with a row refused
// leaves no quote, line or figure behind.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/EcotasasPedido.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"

void TfOCLIOFER::pbImportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int actual = OfertaActual();
    TImportacionTextoDocumentos importacion(Table1->DataSet(), Table2->DataSet(), QStringLiteral("Oferta"),
                                            QStringLiteral("NumeroOferta"),
                                            QStringLiteral("la línea no sigue a la cabecera de una oferta grabada del fichero."));
    importacion.ComprobarLinea = [this, &importacion](TDataSet* ds) { ComprobarLineaImportada(importacion, ds); };
    bool guardado = false;
    QString error;
    {
        // The totals are not worked out for every row stored.
        const auto zoom = ZoomDuranteImportacion();
        // Each stored quote's state, eco-tax lines, carriage and weight follow its lines.
        guardado = importacion.ImportarEnTransaccion(
            BaseDatosPrograma(), *ModuloDatos, QStringLiteral("OFERTAS.TXT"),
            [this](int Numero, QString& Error) { return m_lineas->FigurasCabecera(Numero, true, Error); }, error);
    }
    Table1->Refresh();
    // On the last quote imported, or back where the window was.
    const int mostrar = guardado && !importacion.Documentos().isEmpty() ? importacion.Documentos().last() : actual;
    if (mostrar != 0)
        Table1->Locate(QStringLiteral("NumeroOferta"), mostrar);
    ReabrirLineas(LineaActual());
    if (!guardado && !error.isEmpty())
        MensajeAviso(QStringLiteral("¡No se ha importado ninguna oferta! Motivo: ") + error);
}

void TfOCLIOFER::ComprobarLineaImportada(TImportacionTextoDocumentos& Importacion, TDataSet* DataSet)
{
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    if (linea < 1)
        Importacion.Rechazar(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada));
    // The eco-tax lines are the quote's own and are made again with its figures.
    if (linea > kUltimaLineaEntrada)
        return;
    QVariantMap valores = ValoresRegistro(DataSet);
    const QVariantMap leidos = valores;
    TEstadoLineaOferta estado;
    estado.EsImportacion = true;
    const int numero = DataSet->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger();
    const TComprobacionLineaOferta c = m_lineas->ComprobarLinea(m_lineas->LeerCabecera(numero), valores, estado);
    if (!c.Valida())
        Importacion.Rechazar(c.Errores.join(QLatin1Char(' ')));
    // The checks resolve the customer's own article code and complete what the line rules set.
    TImportacionTextoDocumentos::EscribirCambios(DataSet, leidos, valores);
}
