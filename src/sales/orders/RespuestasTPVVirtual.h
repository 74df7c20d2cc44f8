#pragma once
// The answers of the bank's virtual point of sale, read from outside text: no network, no DTD,
// no entities, and a document carrying a DTD is not read at all. They depend on nothing but
// the text, so they are read here alone (the payment requests of TEnlacesPagoPedido use them).

#include <QString>

#include <functional>

namespace RespuestasTPVVirtual
{
// Whether the text is a well-formed answer with a root element and no DTD.
bool Legible(const QString& Texto);
// The CODIGO of the first RETORNOXML of a payment-request answer; "" when there is none or the
// answer is not legible.
QString CodigoSolicitud(const QString& Texto);
// The Ds_ErrorCode of a status answer refused by the gateway (Messages/Version/Message/ErrorMsg);
// "" when there is none or the answer is not legible.
QString CodigoErrorConsulta(const QString& Texto);
// The status text of a status answer: per Response element its known children as
// "Name=value" lines (CR LF), then "--------"; TextoCodigo gives an answer code's text. "" when
// the answer is not legible.
QString TextoConsulta(const QString& Texto, const std::function<QString(const QString& Codigo)>& TextoCodigo);
} // namespace RespuestasTPVVirtual
