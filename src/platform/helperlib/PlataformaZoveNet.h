#pragma once
// The Zove Net platform as the helper library reaches it: TbcZNE's remote operations are served
// by the client the program installs here (the network layer's TClienteZoveNet, which speaks
// docs/zove-net-protocol.md). Without a client installed, or with an empty address, the
// platform is not available.

#include <QString>

#include <functional>
#include <memory>

// Where the platform is and who the company is on it. The key is kept in memory only.
struct TAccesoZoveNet {
    QString Url;
    QString Usuario;
    QString Clave;
};

// The filters of a document list; "*" or empty matches any value.
struct TFiltroListaZoveNet {
    QString CIF; // the receiver (received documents) or the sender (sent documents)
    QString Formato;
    QString Tipo;
    QString SuperEstado;
    QString Estado;
};

// Every operation answers true, or false with the platform's (or the transfer's) text in Error.
class IPlataformaZoveNet
{
public:
    virtual ~IPlataformaZoveNet() = default;
    virtual bool EnviarDocumento(const QString& PathArchivo, const QString& HuellaDigital,
                                 const QString& Manifest, int& IdDocumento, QString& Error) = 0;
    virtual bool EnviarReplica(int IdDocumento, const QString& Estado, QString& Error) = 0;
    // Writes exactly PathArchivo, and PathArchivo + ".firma" when the platform has a signature.
    virtual bool DescargarDocumento(int IdDocumento, const QString& Formato,
                                    const QString& PathArchivo, QString& Error) = 0;
    // One line per document, fields separated by "|" (the protocol page gives them).
    virtual bool ListaRecibidos(const TFiltroListaZoveNet& Filtro, QString& Lista,
                                QString& Error) = 0;
    virtual bool ListaEnviados(const TFiltroListaZoveNet& Filtro, QString& Lista,
                               QString& Error) = 0;
    // "SUPERESTADO-ESTADO", for example "OPEN-NEW".
    virtual bool Estado(int IdDocumento, QString& Estado, QString& Error) = 0;
    virtual bool Comprobar(const QString& PathDocumento, const QString& PathFirma,
                           QString& Error) = 0;
};

using TFabricaPlataformaZoveNet =
    std::function<std::unique_ptr<IPlataformaZoveNet>(const TAccesoZoveNet& Acceso)>;

// Installs (or, with an empty function, removes) the client of the platform.
void InstalarPlataformaZoveNet(TFabricaPlataformaZoveNet Fabrica);
// The client for this access; null when none is installed or the address is empty.
std::unique_ptr<IPlataformaZoveNet> CrearPlataformaZoveNet(const TAccesoZoveNet& Acceso);
