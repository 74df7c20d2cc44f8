#pragma once
// The transport of the Batuz LROE submissions to the Bizkaia tax authority: the request is
// given the "L" prefix the authority expects, checked against its book's schema, compressed
// with gzip and posted with the client certificate and the "eus-bizkaia-n3-" headers; the
// verdict comes in the answer's headers and the answer's body is a gzip-compressed XML file.
//
// Every sending works in its own private folder; the answer file it returns lies there until
// the caller removes it with `EliminarRespuesta`.

#include "tax/services/ReintentosEnvio.h"

#include <QObject>
#include <QString>

#include <functional>

class TMDEnvioBatuz : public QObject
{
    Q_OBJECT
public:
    explicit TMDEnvioBatuz(QObject* Owner = nullptr);

    // The request text ready to send: the LROE namespace through the prefix "L" on the
    // document element, and the XML declaration first.
    static QString FormatearXML(const QString& XML);

    // Sends a request; answers the full path of the answer's XML file, or a text beginning
    // "Error" (the authority's verdict "Error: type|code-message", or a transport failure
    // "Error| ...").
    // `Consulta`: a query, asked once per run (TReintentosEnvio::EjecutarConsulta) and stopped
    // in course by the run's cancel.
    QString EnviarXML(const QString& XML, const QString& Formato, const QString& TipoLibro,
                      const QString& Capitulo, const QString& Ejercicio, const QString& URL,
                      bool Consulta = false);
    // Removes an answer file returned by EnviarXML, and its sending's folder.
    static void EliminarRespuesta(const QString& Path);

    // The value of the header "eus-bizkaia-n3-data": compact ASCII JSON.
    static QByteArray DatosCabecera(const QString& Capitulo, const QString& Ejercicio,
                                    const QString& Formato, const QString& Nif,
                                    const QString& RazonSocial);
    // An answer file's text without the prefix of its first namespace declaration.
    static QString RetirarPrefijo(const QString& Texto);

    // The company's tax id and name (general parameters "CIF", "RazonSocial").
    std::function<QString(const QString& Nombre)> ParametroGeneral;
    // The thumbprint of the tax-authority client certificate.
    std::function<QString()> HuellaCertificadoOrganismo;
    QString CAServidor; // the system's authorities when empty
    int TiempoEsperaConexionMs = 60000;
    int TiempoEsperaRespuestaMs = 60000;
    TReintentosEnvio Reintentos;
    // Runs the request with its repetitions (the caller's thread when not set): the sending
    // window hands it its own, as for the other tax requests.
    std::function<THTTPResponse(const std::function<THTTPResponse()>& Peticion)> Transporte;

private:
    QString EsquemaLibro(const QString& Formato, const QString& TipoLibro, QString& error) const;
    QString Publicar(const QString& carpeta, const QByteArray& cuerpo, const QString& URL,
                     const QByteArray& datos, bool consulta);
};
