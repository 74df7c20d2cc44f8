#pragma once
// The blocks that recur in the Zove Net documents: parties, discount and charge entries, tax
// entries, article identifiers and the payment form.

#include "edi/exchange/ReglasZoveNetXML.h"
#include "sales/engine/FacturacionComun.h"

#include <QDateTime>
#include <QVariantMap>
#include <optional>

// A party's address data, in the order the block writes them.
struct TDatosEntidad {
    QString Cif, Nombre, Direccion, CodigoPostal, Pais, Region, Ciudad;
    bool ConPais = true;
};

// The own company from its general parameters (no country).
TDatosEntidad EntidadPropia(const QVariantMap& Paragene);
// A party from a row whose address columns carry Prefijo (Nombre, Direccion, CodigoPostal, Pais,
// Provincia as the region, Poblacion as the city) and whose tax identifier is ColumnaCif.
TDatosEntidad EntidadDeFila(const QVariantMap& Fila, const QString& Prefijo,
                            const QString& ColumnaCif);

// The identifiers list (one NIF) and the address, inside the element already opened.
void EscribirEntidad(TEscritorZoveNetXML& W, const TDatosEntidad& E);
// Only the address (the carrier's block).
void EscribirDireccion(TEscritorZoveNetXML& W, const TDatosEntidad& E);
// Whether an address or a carrier is named (its block is written only then).
bool TieneNombreODireccion(const TDatosEntidad& E);
// A party block inside the element Nombre, written only when the party is named.
void EscribirEntidadNombrada(TEscritorZoveNetXML& W, const QString& Nombre, const TDatosEntidad& E);
// The carrier ("Transporte"/"Agencia" with its address, then the carriage amount when there is
// one), written only when the carrier is named.
void EscribirTransporte(TEscritorZoveNetXML& W, const TDatosEntidad& Agencia,
                        std::optional<double> Portes = {});
// The header's "Entidades": the sender, the buyer and the seller, each a party block.
void EscribirEntidades(TEscritorZoveNetXML& W, const TDatosEntidad& Tramitador,
                       const TDatosEntidad& Comprador, const TDatosEntidad& Vendedor);

// One header discount or charge entry: written only when its amount is not zero. Base and
// percentage are left out when HayBase is false (the invoice's carriage).
struct TDescuentoCargoXML {
    bool Descuento;
    const char* Tipo;
    const char* Secuencia;
    double Base, Porcentaje, Importe;
    bool HayBase = true;
};
// The header list when at least one entry is present.
void EscribirDescuentosCabecera(TEscritorZoveNetXML& W,
                                const QVector<TDescuentoCargoXML>& Entradas);
// The line list of up to three discounts, when one is not zero.
void EscribirDescuentosLinea(TEscritorZoveNetXML& W, double Dto1, double Dto2, double Dto3);
// A header tax entry ("VAT" or "RE").
void EscribirImpuestoCabecera(TEscritorZoveNetXML& W, const char* Tipo, double Base,
                              double Porcentaje, double Importe);
// The line list of the line's VAT and surcharge percentages, when one is not zero.
void EscribirImpuestosLinea(TEscritorZoveNetXML& W, double PorcentajeIVA, double PorcentajeRgo);

// A line's article identifiers: the writer's own code, the bar code when there is one and the
// partner's code when there is one, each of its kind ("CODIGO_VENDEDOR", "EAN",
// "CODIGO_COMPRADOR").
void EscribirArticulos(TEscritorZoveNetXML& W, const QString& Propio, const char* TipoPropio,
                       const QString& Ean, const QString& Partner, const char* TipoPartner);

// The places in the sales engine's 24 delivery-note totals (CalculaTotalesAlbaran) that the
// documents use.
enum TTotalAlbaranZoveNet {
    kDtoComercial = 0,
    kDtoEspecial = 1,
    kDtoPPago = 2,
    kRgoFinanciacion = 3,
    kSubtotal = 4,
    kBase = 5,
    kImpuestos = 6,
    kTotal = 7,
    kBase1 = 9,
    kIVA1 = 12,
    kImporteIVA1 = 15,
    kRgo1 = 18,
    kImporteRgo1 = 21
};

// The payment form of a payment-terms state: "CHEQUE", "PAYMENT_TO_BANK_ACCOUNT" or "" (no
// form). Compras tells which column's words apply (the purchase order's SituacionEfecto).
QString FormaPagoZoveNet(const QString& Situacion, bool Compras);

// An amount element marked "EUR" (the currency is never converted).
void EscribirImporte(TEscritorZoveNetXML& W, const QString& Nombre, double Valor);

// A date as the documents write it: yyyy-mm-dd ("" for none).
QString FechaZoveNet(const QVariant& Fecha);
// A required delivery date in the program's fixed form, the same on every workstation:
// dd/mm/yyyy, with " hh:nn:ss" when it is not midnight ("" for none).
QString FechaRequeridaZoveNet(const QVariant& Fecha);
// A date read from a document: that fixed form, yyyy-mm-dd or yyyymmdd; invalid otherwise.
QDateTime LeerFechaZoveNet(const QString& Texto);
// A decimal value read from a document ("." or "," as the decimal point); false when the
// text is no number (an empty text is none either).
bool LeerNumeroZoveNet(const QString& Texto, double& Valor);
