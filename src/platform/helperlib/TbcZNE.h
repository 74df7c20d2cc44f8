#pragma once
// Exchange with the Varo Zud Ididuzuv e-invoicing platform. The remote operations (send, reply,
// download, lists, state, check) go through the platform client the program installed
// (PlataformaZoveNet.h) at the address UrlZOVENET; without a client or an address they answer
// false with MotivoNoDisponible(). The local operations: GetUUID, GetMD5, the XSLT
// transformation to UBL and the UBL quotations and requests for quotation written from and read
// into the program's Name=Value texts (DocumentoUBLOferta.h; "" on success, else "Error: " and
// the reason).

#include "platform/helperlib/PlataformaZoveNet.h"
#include "platform/helperlib/TbcComponente.h"

#include <memory>

#include <QString>

class TbcZNE : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    // The platform's address (PARAODET.UrlZOVENET), set by whoever creates the object.
    QString UrlZOVENET;

    bool EnviarDocumentoZNE(const QString& pathArchivo, const QString& HuellaDigital,
                            const QString& usuario, const QString& Clave, const QString& Manifest,
                            QString& msgError, int& NumeroDocumento);
    bool EnviarReplicaDocumentoZNE(const QString& usuario, const QString& Clave,
                                   int NumeroDocumento, const QString& Estado, QString& msgError);
    bool DescargarDocumentoZNE(const QString& pathArchivo, const QString& usuario,
                               const QString& Clave, int NumeroDocumento,
                               const QString& FormatoDocumento, QString& msgError);
    // Applies the stylesheet `PathXslt` to the document; the stylesheet may read documents but
    // never write files or reach the network.
    bool TransformarDocumentoAUbl(const QString& PathDocumentoOriginal,
                                  const QString& PathDocumentoUBL, const QString& PathXslt,
                                  QString& msgError);
    bool GetListaDocumentosZNE(const QString& usuario, const QString& Clave,
                               const QString& CIFDestinatario, const QString& FormatoDocumento,
                               const QString& TipoDocumento, const QString& SuperEstado,
                               const QString& Estado, QString& ListaResultado, QString& msgError);
    bool GetListaDocumentosEnviadosZNE(const QString& usuario, const QString& Clave,
                                       const QString& CIFOrigen, const QString& FormatoDocumento,
                                       const QString& TipoDocumento, const QString& SuperEstado,
                                       const QString& Estado, QString& ListaResultado,
                                       QString& msgError);
    bool GetEstadoDocumentoZNE(const QString& usuario, const QString& Clave, int NumeroDocumento,
                               QString& Estado, QString& msgError);
    bool ComprobarDocumentoZNE(const QString& usuario, const QString& Clave,
                               const QString& pathDocumento, const QString& PathFirmaDocumento,
                               QString& msgError);
    // A new UUID, lower case, without braces.
    QString GetUUID();
    // The MD5 of the file's bytes as 32 lower-case hex digits; "Error: ..." when unreadable.
    QString GetMD5(const QString& pathArchivo);
    QString GenerarDocumentoOfertaUBL(const QString& Path, const QString& DatosCabecera,
                                      const QString& DatosLineas, const QString& DtosCascadaVenta,
                                      const QString& DocumentosAdjuntos);
    QString ImportarDocumentoOfertaUBL(const QString& Path, QString& DatosCabecera,
                                       QString& DatosLineas, QString& DocumentosAdjuntos);
    QString GenerarDocumentoSolicitudOfertaUBL(const QString& Path, const QString& DatosCabecera,
                                               const QString& DatosLineas,
                                               const QString& DocumentosAdjuntos);
    QString ImportarDocumentoSolicitudOfertaUBL(const QString& Path, QString& DatosCabacera,
                                                QString& DatosLineas, QString& DocumentosAdjuntos);

    static QString MotivoNoDisponible();

private:
    std::unique_ptr<IPlataformaZoveNet> Plataforma(const QString& usuario,
                                                         const QString& Clave,
                                                         QString& msgError) const;
};
