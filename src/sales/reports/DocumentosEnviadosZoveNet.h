#pragma once
// The documents the company sent through the Zove Net platform, as its query window lists them:
// the fetches a choice of states asks of the platform, the lines it answers read into rows, the
// rows of the date window kept, each with the customer or supplier its tax id names (customers
// first, the id with or without a two-letter country prefix; one statement for the whole list),
// and, for EDI documents, the customer range.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSqlConnection;

struct TDocumentoEnviadoZNE
{
    qint64 IdDocumentoZNET = 0;
    QString CIFZNET, NombreZNET, TipoDocumentoZNET, SuperEstadoZNET, EstadoZNET;
    QDateTime FechaZNET;
    QString NumeroDocumento, FuncionZNET, FormatoZNET;
    QVariant CodigoCuentaERP; // null when no partner was found
    QString MensajeAUDIT;
    QString CIFPlataforma; // the tax id the platform gives, the partner's key
    QString EstadoGlobal() const { return SuperEstadoZNET + QLatin1Char('-') + EstadoZNET; }
};

struct TConsultaZNE
{
    QString TipoDocumento = QStringLiteral("SolcOferta");
    bool Nuevo = true, Aceptado = true, Rechazado = false, Descargado = false, Otros = false;
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
};

// The platform's document type and format of a type name ("Oferta", "SolcOferta", "Factura
// PDF", "EDI").
QString TipoDocumentoZoveNet(const QString& Tipo);
QString FormatoDocumentoZoveNet(const QString& Tipo);
// The (super-state, state) pairs fetched: one ("*", "*") with every box ticked, else one per
// ticked box ("Otros Estados" two: ERROR and DEPRECATED); none when nothing is ticked.
QList<QPair<QString, QString>> PlanConsultaZNE(const TConsultaZNE& Consulta);
// One "|" line of the platform's list; false with Error when its date does not read.
bool LeerDocumentoEnviadoZNE(const QString& Linea, TDocumentoEnviadoZNE& Documento, QString& Error);
// The whole query: every fetch of the plan through the platform's list (its errors gathered in
// Errores, the other fetches still listed), the date window from DesdeFecha 00:00 to the end of
// HastaFecha, the partners, and the customer range for "EDI". False with Error when a date does
// not read or the partner statement fails.
bool ConsultarDocumentosEnviadosZNE(TSqlConnection& Conexion, const TConsultaZNE& Consulta,
                                    QList<TDocumentoEnviadoZNE>& Documentos, QStringList& Errores, QString& Error);
// The invoice behind a sent invoice PDF (its ZOVEDOC row); 0 when none.
qint64 FacturaDocumentoZNE(TSqlConnection& Conexion, qint64 IdDocumentoZNET);
