#pragma once
// What the importers of received Zove Net documents (orders, delivery notes) share: the failure
// that ends an import with its text for the user, the reading of numbers from the file, the
// header's discount percentages, and the look-ups of carrier, payment terms and articles. Every
// value that comes from the file is bound, never written into a statement.

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

class TDocumentoZoveNetXML;
struct TCabeceraEntrada;
struct TLineaEntrada;
class TSqlConnection;

// The end of one line of an import's message text.
extern const QString kFinLineaZoveNet;

// A failure that ends the import (its transaction rolled back) with its text.
struct EImportacionZoveNet : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void FallarImportacionZoveNet(const QString& Texto);

// A decimal value of the file: none for an empty text; a text that is no number ends the
// import, naming the value (Campo) and where it stood (Donde).
std::optional<double> NumeroImportadoZoveNet(const QString& Texto, const QString& Campo,
                                             const QString& Donde);

// A received document opened from its file and its sender's tax number read under Raiz
// ("Pedido.InfoGeneral."): false, with the reason added to Mensajes, when the file cannot be
// read or names no sender's NIF.
bool AbrirDocumentoRecibidoZoveNet(TDocumentoZoveNetXML& d, const QString& Fichero,
                                   const QString& Raiz, QString& Cif, QString& Mensajes);
// The first value a statement answers, as text ("" for none or null); a failing statement
// raises.
QString PrimerValorZoveNet(TSqlConnection& c, const QString& Sql, const QVariantList& Valores);

// The header's percentages under Raiz ("Pedido.InfoGeneral"): DtoComercial (the first "TD"
// entry, so a special discount after it is not read), DtoPPago ("EAB") and RgoFinanciacion
// ("FI"), each present only when the file gives it.
QVariantMap PorcentajesCabeceraZoveNet(const TDocumentoZoveNetXML& d, const QString& Raiz);

// The carrier of that name (lowest code), 0 for none or no name.
int TransportePorNombreZoveNet(TSqlConnection& c, const QString& Nombre);
// The payment terms of that description (lowest code), else PorDefecto (the partner's).
int FormaPagoPorDescripcionZoveNet(TSqlConnection& c, const QString& Descripcion, int PorDefecto);

// A line's article: our own code as sent; else the lowest article of the bar code; else the
// article whose partner's alternative code it is, in the partner's specifications (Tabla
// "CLIEARTI" with Columna "CodigoCliente", or "PROVARTI" with "CodigoProveedor"). "" for none.
QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, const char* Tabla, const char* Columna,
                                 int Partner);

// The articles of one partner's alternative codes for a document of many lines: the partner's
// specifications are read once, with one statement, the first time a code is asked, and each
// code gives the lowest article carrying it, as the look-up of that one code would (a code spelt
// otherwise than the specifications' own, which the database matches whatever the case, is
// looked up alone). The
// specifications table has no key on the alternative code, so asking per line would read all
// of the partner's specifications for every line.
class TArticulosDelPartnerZoveNet
{
public:
    TArticulosDelPartnerZoveNet(TSqlConnection& c, const char* Tabla, const char* Columna,
                                int Partner);
    QString Articulo(const QString& Alternativo);

private:
    TSqlConnection& m_conexion;
    QString m_unoSolo;
    QString m_sql;
    int m_partner;
    std::optional<QHash<QString, QString>> m_articulos;
};

// As above, the partner's code through the articles read once for the document.
QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, TArticulosDelPartnerZoveNet& Partner);

// The purchase order a reference names, when it is a whole number of an order that exists (0
// otherwise).
int PedidoComprasExistenteZoveNet(TSqlConnection& c, const QString& Referencia);
// A receipt line's purchase-order line: the first line of the order (0 for none) with the line's
// article; the line keeps the order only together with such a line (both or none).
void VincularLineaPedidoZoveNet(TSqlConnection& c, int Pedido, TLineaEntrada& l);
// A received delivery note's receipt header from its supplier, the lowest code of that tax
// identifier: number, supplier, its currency (rate 1), carriage and payment terms. No such
// supplier ends the import.
void CabeceraEntradaDelProveedorZoveNet(TSqlConnection& c, const QString& Cif, int NumeroRegistro,
                                        TCabeceraEntrada& e);
