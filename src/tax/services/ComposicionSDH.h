#pragma once
// The JSON texts exchanged with the SDH invoicing hub: the sale record written from the fiscal
// invoice model, the invoice list of the queries, the cancellation object, the code tables of
// the record, the readers of the hub's answers and the recomputation of an invoice's hub state
// (FACTURA.SituacionSDH) from an answer. Pure functions: nothing here touches a database.
//
// Bodies are compact JSON with their keys in the hub's order. Answers are checked before they
// are believed: an answer that lacks a key the recomputation reads is an error answer, so no
// state ever becomes "...-Correcto" without the hub saying so.

#include "tax/services/FacturaFiscal.h"

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace composicionsdh
{

// What the record needs besides the model.
struct TDatosRegistro {
    QString Serie;                    // series code as text
    QString Numero;                   // the invoice number (working number) as text
    bool NumeroSinSerieEnRegistro = false; // provisional validation: the stripped number
    bool EsFacturaServicios = false;
    QString ClaveIdPaisResidencia;    // of the customer
    QString PaisISO;                  // the invoice's country, ISO code (or its own code)
};

// The number without its series prefix ("1200045" in series "12" -> "00045"); a series that is
// not a prefix is removed where it first occurs.
QString NumeroSinSerie(const QString& Numero, const QString& Serie);
// yyyy-MM-ddThh:mm:ss
QString FechaSDH(const QDateTime& Fecha);

// Code tables of the record.
QString ClaveRectificativa(const QString& Codigo, const QString& Tipo, bool Simplificada);
QString TipoRectificativa(const QString& Tipo);
QString ClaveIVA(const QString& ClaveRegimen);
QString CausaExencion(const QString& Causa);
QString CausaNoSujeta(const QString& Causa);
QString TipoNoExenta(const QString& Tipo);

// The sale record; raises std::runtime_error when the model lacks a part the record needs
// (a corrective invoice without corrected invoices, no breakdown for the invoice's kind).
// Log: called with the step number and text of each composition step.
QByteArray RegistroVenta(const TFacturaFiscal& Modelo, const TDatosRegistro& Datos,
                         const std::function<void(const QString& Paso, const QString& Texto)>& Log = {});
// [{"series":..,"number":..}] and {"series":..,"number":..}, the number stripped.
QByteArray ListaFacturas(const QString& Serie, const QString& Numero);
QByteArray ObjetoAnulacion(const QString& Serie, const QString& Numero);

// Readers of an answer text: the empty text when a level is missing or the text is not JSON.
QString LeerEstadoCabeceraSDH(const QByteArray& Respuesta);
QString LeerEstadoCabeceraConsultaSDH(const QByteArray& Respuesta);
QString LeerEstadoDetalleSDH(const QByteArray& Respuesta);
QString LeerCodigoErrorDetalleSDH(const QByteArray& Respuesta);
QString LeerDescripcionDetalleSDH(const QByteArray& Respuesta);

// The state after one detail verdict ("Correcto", "Incorrecto", "AceptadoConErrores" or any
// other word), from the transition table; an empty state reads as "Enviado-Pendiente".
QString SituacionTrasDetalle(const QString& Situacion, const QString& Detalle);

// Why an answer cannot be believed (empty when it can). Tipo: "Envio" (results with urlQR
// and deliverableContent), "Consulta" (results), "Anulacion" (only errorMessages).
QString DefectoRespuesta(const QByteArray& Respuesta, const QString& Tipo);

// The outcome of reading an answer: the new state, the result text and the report texts
// (each a problem the hub reported, for the report's red lines).
struct TRecalculo {
    QString Situacion;
    QString Resultado;
    QStringList Problemas;
    bool ProblemaIndeterminado = false; // a query answer without errorMessages
    bool Cambiado = false;              // whether the result was set (else it stays as it was)
    // The numbered lines of the call's log that the verdict wrote, in order: (step, text after
    // the action), each with the state as it stood at that step.
    QList<QPair<QString, QString>> Pasos;
};
// Recomputation after "Enviar" / "Subsanar" and after a query. The answer must have passed
// DefectoRespuesta. Separador: the general parameter CaracterSeparadorASCII.
TRecalculo RecalcularEnvio(const QByteArray& Respuesta, const QString& Situacion,
                           const QString& Separador);
TRecalculo RecalcularConsulta(const QByteArray& Respuesta, const QString& Situacion,
                              const QString& Separador);

// One element of the answer's "results" of a send.
struct TResultadoEnvio {
    QString UrlQR;
    QString Contenido; // deliverableContent: the XML of the registered record
    QString SerieAnterior, NumeroAnterior;
};
QList<TResultadoEnvio> ResultadosEnvio(const QByteArray& Respuesta);
// "text" + Separador + "code" of each errorMessages element (the answer passed the check).
QList<QPair<QString, QString>> MensajesError(const QByteArray& Respuesta);

} // namespace composicionsdh
