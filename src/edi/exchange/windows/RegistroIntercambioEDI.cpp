#include "edi/exchange/windows/RegistroIntercambioEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/GeneradorFacturae.h"
#include "edi/exchange/LectorNexMart.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/windows/TfODETATEA.h"
#include "edi/exchange/windows/TfODETATEF.h"
#include "edi/exchange/windows/TfODETATEP.h"
#include "edi/exchange/windows/TfODETATRE.h"
#include "edi/exchange/windows/TfODETCFTP.h"
#include "edi/exchange/windows/TfODETCZNE.h"
#include "edi/exchange/windows/TfODETEDGN.h"
#include "edi/messages/TMDOdette.h"
#include "platform/helperlib/TbcZNE.h"
#include "platform/net/TClienteZoveNet.h"
#include "sales/engine/TMDFacturacion.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "sales/orders/windows/TfPEDIPEDI.h"

namespace
{
// A received file through one of the exchange's imports, as a new document of the next free
// number; what the import has to say is shown once it ends.
int ImportarZoveNet(const QString& Fichero, int (TIntercambioOdette::*Importar)(const QString&, int, QString&))
{
    TMDOdette* odette = MDOdette();
    if (!odette)
        return 0;
    TIntercambioOdette intercambio(odette);
    QString mensajes;
    const int numero = (intercambio.*Importar)(Fichero, 0, mensajes);
    if (!mensajes.isEmpty())
        MensajeAviso(mensajes.trimmed());
    return numero;
}

// The Zove Net calls other areas make, through the exchange of the company's EDI module.
void RegistrarZoveNet()
{
    TClienteZoveNet::Instalar();
    ClienteEstadoDocumentoZNE() = [](const QString& Usuario, const QString& Clave, int Id, QString& Estado,
                                     QString& Error) {
        TMDOdette* odette = MDOdette();
        TbcZNE zne;
        zne.UrlZOVENET = odette ? odette->Parametro(QStringLiteral("UrlZOVENET")) : QString();
        return zne.GetEstadoDocumentoZNE(Usuario, Clave, Id, Estado, Error);
    };
    auto& zn = TMDFacturacion::ZoveNet();
    zn.GetManifestZoveNet = [](const QString& Protocolo, const QString& Archivo, const QString& CIF,
                               const QString& TipoDocumento, const QString& NumeroDocumento, const QDateTime& Fecha,
                               const QString& Idioma) {
        TMDOdette* odette = MDOdette();
        if (!odette)
            return QStringLiteral("Error: El módulo EDI no está disponible.");
        return TIntercambioOdette(odette).GetManifestZoveNet(Protocolo, Archivo, CIF, TipoDocumento, NumeroDocumento,
                                                             Fecha.toString(QStringLiteral("dd/MM/yyyy")), Idioma);
    };
    zn.EnviarArchivoZoveNet = [](const QString& Archivo, const QString& Manifiesto, QString& Error) {
        TMDOdette* odette = MDOdette();
        // A manifest that could not be made is never sent.
        if (!odette || Manifiesto.startsWith(QLatin1String("Error:"))) {
            Error = odette ? Manifiesto : QStringLiteral("Error: El módulo EDI no está disponible.");
            return QString();
        }
        const int id = TIntercambioOdette(odette).EnviarArchivo(Archivo, Manifiesto, Error);
        return id != 0 ? QString::number(id) : QString();
    };
    zn.EnviarDocumentoZoveNet = [](const QString& TipoDocumento, int NumeroDocumento) {
        TMDOdette* odette = MDOdette();
        return odette ? TIntercambioOdette(odette).EnviarDocumentoZoveNet(TipoDocumento, NumeroDocumento)
                      : QStringLiteral("Error: El módulo EDI no está disponible.");
    };
    zn.GetListaDocumentosEnviadosZoveNet = [](const QString& Formato, const QString& Tipo, const QString& Estado,
                                              const QString& SuperEstado, QString& Error) {
        TMDOdette* odette = MDOdette();
        if (!odette) {
            Error = QStringLiteral("Error: El módulo EDI no está disponible.");
            return QStringList();
        }
        const QString lista = TIntercambioOdette(odette).Lista(true, Formato, Tipo, SuperEstado, Estado, Error);
        return Error.isEmpty() ? lista.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) : QStringList();
    };
}
} // namespace

void RegistrarIntercambioEDI()
{
    // NexMart order files, read by the EDI module's import and preview.
    TLectorNexMart::Instalar(LectoresMensajesEDI()[QStringLiteral("NexMart")]);
    // "Consulta de Posibles Relaciones con Clientes y Proveedores en Varo Zud Ididuzuv", from the
    // additional menu.
    RegistrarClaseVentana<TfODETCZNE>(QStringLiteral("TfODETCZNE"));
    // "Envío de Facturas", "de Albaranes" and "de Pedidos de Compras a Varo Zud Ididuzuv", from
    // the EDI menu.
    RegistrarClaseVentana<TfODETATEF>(QStringLiteral("TfODETATEF"));
    RegistrarClaseVentana<TfODETATEA>(QStringLiteral("TfODETATEA"));
    RegistrarClaseVentana<TfODETATEP>(QStringLiteral("TfODETATEP"));
    // "Envío de Documentos EDI a Varo Zud Ididuzuv", from the EDI menu.
    RegistrarClaseVentana<TfODETEDGN>(QStringLiteral("TfODETEDGN"));
    // "Consulta del Buzón FTP", from the EDI menu and the order, packing-list and invoice windows.
    RegistrarClaseVentana<TfODETCFTP>(QStringLiteral("TfODETCFTP"));
    // "Recepción de Documentos desde Varo Zud Ididuzuv", from the EDI menu.
    RegistrarClaseVentana<TfODETATRE>(QStringLiteral("TfODETATRE"));
    // The receipt or order made, 0 when none; what the import has to say is shown once it ends.
    TfCCOMRECE::ImportarAlbaranZoveNet() = [](const QString& Fichero) {
        return ImportarZoveNet(Fichero, &TIntercambioOdette::ImportarAlbaranZoveNet);
    };
    TfPEDIPEDI::ImportarPedidoZoveNet() = [](const QString& Fichero) {
        return ImportarZoveNet(Fichero, &TIntercambioOdette::ImportarPedidoZoveNet);
    };
    // The e-invoice where the caller says (the invoice window asks for the file first), or
    // under the proposed name when no file is given (the e-mailing has no screen).
    TMDFacturacion::ZoveNet().GenerarFacturae = [](int NumeroFactura, const TMDFacturacion::TDatosFacturae& Datos) {
        TMDOdette* odette = MDOdette();
        if (!odette)
            return QString();
        TGeneradorFacturae generador(odette);
        return generador.GenerarFacturae(NumeroFactura, Datos);
    };
    RegistrarZoveNet();
}
