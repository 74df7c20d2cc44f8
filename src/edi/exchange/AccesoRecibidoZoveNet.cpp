#include "edi/exchange/AccesoRecibidoZoveNet.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BandejaEntradaZoveNet.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"

#include <QFile>

namespace
{
const QString kSinCIF = QStringLiteral("El archivo XML no tiene el CIF/NIF definido.");

// Removes the transformed file on every way out.
struct TArchivoTemporalZoveNet {
    QString Ruta;
    ~TArchivoTemporalZoveNet()
    {
        if (!Ruta.isEmpty())
            QFile::remove(Ruta);
    }
};
} // namespace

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

int TAccesoRecibidoZoveNet::Remitente(const QString& Tabla, const QString& CIF)
{
    const int codigo = Numero(QStringLiteral("SELECT MIN(Codigo) FROM ") + Tabla + QStringLiteral(" WHERE CIF = ?"), {CIF});
    if (codigo == 0)
        MensajeAviso((Tabla == QLatin1String("CLIENTE") ? QStringLiteral("No existe un cliente con el CIF/NIF ")
                                                         : QStringLiteral("No existe un proveedor con el CIF/NIF ")) +
                     CIF);
    return codigo;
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
    const QString firma = m_intercambio.ComprobarDocumentoZoveNet(TIntercambioOdette::GetTipoDocumentoZoveNet(TipoDocumento),
                                                                  Documento.Formato, ruta);
    if (firma.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(QStringLiteral("Se ha producido un error comprobando la firma del documento ") +
                     QString::number(Documento.Id) + QStringLiteral(". ") + firma);
        return false;
    }
    const bool pedido = TipoDocumento == QLatin1String("Pedido");
    const bool albaran = TipoDocumento == QLatin1String("Albaran");
    if (!pedido && !albaran && TipoDocumento != QLatin1String("Factura"))
        return false;

    TDocumentoZoveNetXML d;
    QString cif, referencia, mensajes;
    TArchivoTemporalZoveNet transformado;
    if (albaran && Documento.Formato == QLatin1String("UBL20")) {
        // The receipt text the import made of the UBL delivery note, read by its own paths.
        transformado.Ruta = ruta + QStringLiteral("Temp");
        const QString r = m_intercambio.TransformarDocumentoUBLAXmlPropietario(
            ruta, TIntercambioOdette::ArchivoInstalacion(QStringLiteral("UBLInvoiceToXmlEntrada.xslt")),
            transformado.Ruta);
        QString error;
        if (r.startsWith(QLatin1String("Error:")) || !d.CargarArchivo(transformado.Ruta, error)) {
            MensajeAviso(QStringLiteral("Se ha producido un error transformando el documento ") +
                         QString::number(Documento.Id) + QStringLiteral(". ") + (r.isEmpty() ? error : r));
            return false;
        }
        cif = d.LeerValorXML(QStringLiteral("Entrada.Emisor.CIF"), QStringLiteral("Texto"));
        referencia = d.LeerValorXML(QStringLiteral("Entrada.NumeroAlbaran"), QStringLiteral("Texto"));
        if (cif.isEmpty()) {
            MensajeAviso(kSinCIF);
            return false;
        }
    } else {
        const QString raiz = TipoDocumento + QStringLiteral(".InfoGeneral.");
        if (!AbrirDocumentoRecibidoZoveNet(d, ruta, raiz, cif, mensajes)) {
            MensajeAviso(mensajes.trimmed());
            return false;
        }
        referencia = d.LeerValorXML(raiz + (pedido ? QStringLiteral("Numeros.NumeroTramitador")
                                                   : TipoDocumento == QLatin1String("Factura")
                                                         ? QStringLiteral("NumeroFactura")
                                                         : QStringLiteral("NumeroAlbaran")),
                                    QStringLiteral("Texto"));
    }
    const int socio = Remitente(pedido ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDR"), cif);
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
