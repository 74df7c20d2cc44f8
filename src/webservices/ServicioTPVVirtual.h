#pragma once
// The bank gateway's SOAP clients of the virtual point of sale, installed as the order area's
// payment hooks (TEnlacesPagoPedido::Servicio): the entry service's request and the query
// service's operations, each on a worker thread within the SOAP client's time-outs.
class TMDServiciosWeb;

// The hooks call through the module's SOAP clients (NuevoClienteSoap) and read the service
// namespaces of the active company's gateway settings. An empty address is the gateway's
// default endpoint; a transport error or a SOAP fault answers false with its text. The
// documents travel unchanged and are never logged.
void InstalarServicioTPVVirtual(TMDServiciosWeb& Modulo);
