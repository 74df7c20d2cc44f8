#pragma once
// The client of the Zove Net platform over HTTPS (docs/zove-net-protocol.md): JSON bodies, the
// user and key in the Authorization header only, the server verified, connect and whole-call
// time-outs and bounded sizes. It serves TbcZNE's remote operations once installed.

#include "platform/helperlib/PlataformaZoveNet.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class TClienteZoveNet : public IPlataformaZoveNet
{
public:
    static constexpr qint64 kTamanoMaximoRespuesta = 64 * 1024 * 1024;
    static constexpr qint64 kTamanoMaximoArchivo = 32 * 1024 * 1024;

    explicit TClienteZoveNet(TAccesoZoveNet Acceso);

    // PEM file of the authorities trusted for the platform; the system's when empty.
    QString CAFile;
    int ConnectionTimeout = 15000; // ms
    int ResponseTimeout = 120000;  // ms, the whole call

    bool EnviarDocumento(const QString& PathArchivo, const QString& HuellaDigital,
                         const QString& Manifest, int& IdDocumento, QString& Error) override;
    bool EnviarReplica(int IdDocumento, const QString& Estado, QString& Error) override;
    bool DescargarDocumento(int IdDocumento, const QString& Formato, const QString& PathArchivo,
                            QString& Error) override;
    bool ListaRecibidos(const TFiltroListaZoveNet& Filtro, QString& Lista,
                        QString& Error) override;
    bool ListaEnviados(const TFiltroListaZoveNet& Filtro, QString& Lista,
                       QString& Error) override;
    bool Estado(int IdDocumento, QString& Estado, QString& Error) override;
    bool Comprobar(const QString& PathDocumento, const QString& PathFirma,
                   QString& Error) override;

    // The readings of the platform's answers (no transfer): an answer's status and body to its
    // object, and the lists' objects to the program's "|" lines.
    static bool LeerRespuesta(int Status, const QByteArray& Cuerpo, QJsonObject& Objeto,
                              QString& Error);
    static bool LineasRecibidos(const QJsonObject& Respuesta, QString& Lista, QString& Error);
    static bool LineasEnviados(const QJsonObject& Respuesta, QString& Lista, QString& Error);

    // Makes this client the platform of TbcZNE.
    static void Instalar();

private:
    bool Llamar(const QString& Operacion, const QJsonObject& Peticion, QJsonObject& Respuesta,
                QString& Error) const;
    bool Lista(const QString& Operacion, const QString& CampoCIF, const TFiltroListaZoveNet& Filtro,
               QJsonObject& Respuesta, QString& Error) const;

    TAccesoZoveNet m_acceso;
};
