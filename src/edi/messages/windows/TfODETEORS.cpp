/*
 * Fills the shared export window in for ORDRSP messages, the responses to customers' orders. The
 * base builds the controls and drives the flow, calling back here for the extra row, the template
 * of a customer just found, the proposed file name and the run itself. The selection travels from
 * the base's boxes through Ejecutar to the data module.
 */
#include "edi/messages/windows/TfODETEORS.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace
{
TDisenoExportacionEDI DisenoRespuestas()
{
    // Positional like the struct's fields. The number boxes are called DesdeNumeroRegistro and
    // HastaNumeroRegistro, but a caller presets them through the properties DesdeRegistro and
    // HastaRegistro; the two pairs are not interchangeable.
    return {"fODETEORS",
            QStringLiteral("Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente"),
            "DesdeNumeroRegistro",
            "HastaNumeroRegistro",
            "DesdeRegistro",
            "HastaRegistro",
            QStringLiteral("Pedido"),
            "DesdeFechaPedido",
            "HastaFechaPedido",
            QStringLiteral("Fecha Pedido"),
            QStringLiteral("Desde Fecha Pedido"),
            QStringLiteral("Hasta Fecha Pedido"),
            "pbExportar",
            QStringLiteral("Nombre del Fichero de Mensaje EDI de Respuesta de Pedidos a Generar"),
            QStringLiteral("Archivos EDI (*.SND);;Archivos de Datos (*.TXT);;Todos los Archivos (*.*)"),
            QStringLiteral("Pedido"),
            QStringLiteral("No existen pedidos para exportar")};
}
} // namespace

TfODETEORS::TfODETEORS(QWidget* parent) : TfODETExportacionEDI(DisenoRespuestas(), parent)
{
    // Creates the boxes the next four lines alias and the template list the last one fills, so
    // nothing here can move above it.
    Iniciar();
    DesdeNumeroRegistro = Desde;
    HastaNumeroRegistro = Hasta;
    DesdeFechaPedido = DesdeFecha;
    HastaFechaPedido = HastaFecha;
    LimitarConfiguraciones(QStringLiteral("ORDRSP"));
}

void TfODETEORS::CrearControlesPropios()
{
    rbEDIFACT = new QRadioButton(QStringLiteral("ORDRSP (EDIFACT)"), this);
    rbEDIFACT->setObjectName(QStringLiteral("rbEDIFACT"));
    rbEDIFACT->setChecked(true);
    Filas()->addRow(QString(), rbEDIFACT);
}

void TfODETEORS::ClienteEncontrado(int Codigo)
{
    const QString norma = Odette().GetNormaEDIConfigClienteRespuestaPedidos(Codigo);
    // EDIFACT is the one layout offered, so the button is set whatever standard the customer has;
    // the standard only takes part in the template search below.
    rbEDIFACT->setChecked(true);
    SeleccionarConfiguracion(Odette().GetCodigoConfiguracionEDI({}, QStringLiteral("RespuestaPedidos"), norma,
                                                                QString::number(Codigo), {}));
}

QString TfODETEORS::NombrePropuesto(bool ConCIF)
{
    TMDOdette& o = Odette();
    return TMDOdette::NombreFicheroEDIPropuesto(o.Parametro(QStringLiteral("UbicacionORDRSP")), QStringLiteral("ORDRSP"),
                                                Desde->text().trimmed(), ConCIF ? EditCIFCliente->text() : QString(),
                                                o.RelojEDI());
}

QList<TDocumentoExportadoEDI> TfODETEORS::Ejecutar(const QString& Fichero)
{
    // The bounds are read as the boxes stand when the run starts: 250 in both selects with
    // DesdeRegistro and HastaRegistro equal to 250.
    TSeleccionRespuestasEDI s;
    s.CodigoCliente = EditCodigoCliente->text().trimmed().toInt();
    s.DesdeRegistro = Numero(Desde);
    s.HastaRegistro = Numero(Hasta);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.CodigoCfgEDI = CodigoConfiguracion();
    s.NombreFichero = Fichero;
    return Odette().ExportarRespuestasPedidoEDI(s);
}
