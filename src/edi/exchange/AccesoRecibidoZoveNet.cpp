#include "edi/exchange/AccesoRecibidoZoveNet.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/ImportacionRecibidoZoveNet.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"

TAccesoRecibidoZoveNet::TAccesoRecibidoZoveNet(TBandejaEntradaZoveNet& Bandeja, TIntercambioOdette& Intercambio,
                                               TMDOdette& Odette)
    : m_bandeja(Bandeja), m_intercambio(Intercambio), m_odette(Odette)
{
}

int TAccesoRecibidoZoveNet::Numero(const QString& Sql, const QVariantList& Valores)
{
    try {
        return PrimerValorZoveNet(m_odette.Conexion(), Sql, Valores).toInt();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromStdString(e.what()));
        return 0;
    }
}

bool TAccesoRecibidoZoveNet::Buscar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                                    TDestinoRecibidoZoveNet& Destino)
{
    if (TBandejaEntradaZoveNet::EstadoGlobalZoveNet(Documento.SuperEstado, Documento.Estado) == QLatin1String("Nuevo")) {
        MensajeAviso(QStringLiteral("El documento indicado aún no ha sido descargado e integrado en Telvan"));
        return false;
    }
    QString ruta;
    if (!m_bandeja.Traer(Documento, TipoDocumento, m_bandeja.CarpetaDocumentos(),
                         TBandejaEntradaZoveNet::Extension(TipoDocumento, Documento.Formato), ruta))
        return false;
    if (!FirmaRecibidoZoveNet(m_intercambio, Documento.Id, TipoDocumento, Documento.Formato, ruta))
        return false;
    const bool pedido = TipoDocumento == QLatin1String("Pedido");
    const bool albaran = TipoDocumento == QLatin1String("Albaran");
    if (!pedido && !albaran && TipoDocumento != QLatin1String("Factura"))
        return false;
    // A receipt made from a UBL delivery note is found through the transformed file's paths.
    TArchivoTemporalZoveNet transformado;
    TRecibidoZoveNet leido;
    if (!LeerRecibidoZoveNet(m_intercambio, Documento.Id, TipoDocumento, Documento.Formato, ruta, transformado, leido))
        return false;
    const QString& cif = leido.CIF;
    const QString& referencia = leido.Referencia;
    const int socio =
        RemitenteRecibidoZoveNet(m_odette.Conexion(), pedido ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDR"), cif, false);
    if (socio == 0)
        return false;
    if (pedido || albaran) {
        const int numero = Numero(pedido ? QStringLiteral("SELECT MAX(NumeroRegistro) FROM PEDIDO WHERE CodigoCliente = ? "
                                                          "AND SuPedido = ?")
                                         : QStringLiteral("SELECT MAX(NumeroRegistro) FROM ENTRADA WHERE "
                                                          "CodigoProveedor = ? AND NumeroAlbaran = ?"),
                                  {socio, referencia});
        if (numero == 0)
            return false;
        Destino = pedido ? TDestinoRecibidoZoveNet{QStringLiteral("TfPEDIPEDI"),
                                                   QStringLiteral("Introducción de Pedidos de Cliente"), {numero}, {}}
                         : TDestinoRecibidoZoveNet{QStringLiteral("TfCCOMRECE"),
                                                   QStringLiteral("Introducción de Registros de Entrada (Recepciones)"),
                                                   {numero}, {}};
        return true;
    }
    // Supplier invoices are never imported: the one entered in purchasing, if any.
    if (referencia.trimmed().toInt() == 0)
        return false;
    Destino = {QStringLiteral("TfCCOMHFAC"), QStringLiteral("Histórico de Facturas de Compras"),
               {socio, referencia.trimmed()},
               QStringLiteral("No se encuentra la Factura N. ") + referencia +
                   QStringLiteral(". Recuerde que la descarga de facturas no realiza la importación del documento en el "
                                  "ERP, este paso deberá realizarlo desde la Facturación de Compras para obtener la "
                                  "factura en el ERP y poder cotejarla con la descargada.")};
    return true;
}
