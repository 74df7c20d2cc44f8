#pragma once
// The road-transport documents (DuZU) without their window: a new document's defaults, the
// validation report, adding a carried document (delivery note, consignment note or purchase
// order) as a line, duplicating, the hub operations through the tax services and the download
// of the PDF the hub produced. Every write that touches more than one row runs in one
// transaction; every outside value reaches SQL as a bound parameter.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TSqlConnection;
class TXOQDatabase;
class TServiciosTributariosVentas;

// What a carried document gives to a line.
struct TDocumentoAuxDuZU
{
    bool Existe = false;
    int CodigoTransporte = 0;
    QString Origen, Destino, Naturaleza;
    double Peso = 0;
    int Bultos = 0;
};

class TDocumentosDuZU
{
public:
    // Limits of the PDF download.
    static constexpr int kTiempoConexionMs = 15000;
    static constexpr int kTiempoRespuestaMs = 30000;
    static constexpr qint64 kTamanoMaximoPDF = 20 * 1024 * 1024;

    // Hub: the tax services that reach the invoicing hub; the program's when null.
    explicit TDocumentosDuZU(TXOQDatabase* Database, std::shared_ptr<TServiciosTributariosVentas> Hub = {});

    // The kinds of carried documents and their tables: "Albaran" ALBARAN, "Consignacion"
    // ALBACOP (both by NumeroAlbaran), "Compras" PEDIDOC (by NumeroPedido).
    static const QStringList& TiposDocumentoAux();
    static bool TablaDocumentoAux(const QString& Tipo, QString& Tabla, QString& ColumnaClave);
    // The kind named in a mode text ("NuevoDuZU,Albaran"...), tested in list order; empty
    // when none.
    static QString TipoDeModo(const QString& Modo);

    // The next free document number and the values of a new document: the company as
    // shipper, today, channel "0", logo "NO".
    int SiguienteNumero();
    QVariantMap ValoresNuevoDocumento();
    // The carrier's data as DUZU columns (empty when the carrier does not exist).
    QVariantMap DatosTransportista(int CodigoTransporte);
    TDocumentoAuxDuZU LeerDocumentoAux(const QString& Tipo, int Numero);

    // The report lines ("$Error$ - ", "$Warning$ - ") of a stored document; empty: valid.
    // CarpetaDatos: the folder that holds the company logo "LOGO.BMP".
    QStringList Validar(int NumeroDocumento, const QString& CarpetaDatos);

    // Adds a carried document as a line of DuZU (a new DuZU with the document's carrier when
    // the mode says "NuevoDuZU"). Answers the DuZU, 0 with Error when nothing was written.
    int AgregarDocumentoAux(int NumeroDocumentoAux, const QString& Modo, int NumeroDuZU, QString& Error);
    // A new document with the shipper, carrier, vehicle, remarks and notification of another
    // (not its Id, date, logo or lines). Answers its number, 0 with Error.
    int Duplicar(int NumeroDocumento, QString& Error);

    // "Enviar" or, for a document with an Id, "Actualizar" at the hub; its answer.
    QString Enviar(int NumeroDocumento);
    QString Reenviar(int NumeroDocumento);
    // Deletes a document and its lines; one that was sent is first withdrawn at the hub and is
    // kept when the hub refuses (Respuesta: the hub's answer). False with Error otherwise.
    bool Eliminar(int NumeroDocumento, QString& Respuesta, QString& Error);
    QString Id(int NumeroDocumento);
    // Withdraws a sent document at the hub ("Eliminar"); the hub's answer.
    QString Retirar(int NumeroDocumento);
    // Whether a hub answer means the hub accepted (no "Error:" in it).
    static bool RespuestaAceptada(const QString& Respuesta);
    // Shows a hub answer as the hub's response report.
    void MostrarRespuestaHub(const QString& Respuesta);
    // The lines and the PDF link of a document, inside the caller's transaction.
    bool EliminarDependientes(int NumeroDocumento, QString& Error);

    // The address of the document's PDF at the hub (trimmed; empty when none).
    QString EnlacePDF(int NumeroDocumento);
    // The configured hub address ("URL" of the section "[DuZU]" of the sales parameters'
    // transport configuration).
    QString UrlHub();
    // Downloads the document's PDF into Archivo: only https, from the configured hub's host,
    // no redirect, at most kTamanoMaximoPDF, a body that starts "%PDF-". False with the
    // message for the user.
    bool DescargarPDF(int NumeroDocumento, const QString& Archivo, QString& Error);
    // Authorities trusted for the hub (a PEM file; the system's when empty).
    QString CAFile;

private:
    TSqlConnection& Conexion();
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {});
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores = {});
    int NuevoDocumento(const QVariantMap& Valores, QString& Error);
    TServiciosTributariosVentas& Hub();

    TXOQDatabase* m_db;
    std::shared_ptr<TServiciosTributariosVentas> m_hub;
};
