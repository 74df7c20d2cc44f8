#pragma once
// What the importers of received Zove Net documents (orders, delivery notes) share: the failure
// that ends an import with its text for the user, the reading of numbers from the file, the
// header's discount percentages, and the look-ups of carrier, payment terms and articles. Every
// value that comes from the file is bound, never written into a statement.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <optional>
#include <stdexcept>

class TDocumentoZoveNetXML;
struct TCabeceraEntrada;
struct TLineaEntrada;
class TSqlConnection;

// The end of one line of an import's message text.
extern const QString kFinLineaZoveNet;
// A line's discounts by their sequence, 1 to 3 ("tipo=TD|secuencia=n"), and the columns they
// fill ("Dto1" to "Dto3"): every line of a received order or delivery note reads them.
extern const QString kCondicionDtoZoveNet[3];
extern const QString kColumnaDtoZoveNet[3];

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

// One value of each code among one owner's rows (the lowest Valor of the rows whose Codigo it
// is, as "SELECT MIN(Valor) FROM Tabla WHERE Dueno = ? AND Codigo = ?" answers) for a document
// of many lines: the owner's rows are read once, grouped by code, with one statement, the first
// time a code is asked. Each grouped row stands for every code the database takes as equal to
// its own (whatever the case), so a code spelt as the row's gets that row's value; one spelt
// otherwise is asked alone. "" for none.
class TValoresPorCodigoZoveNet
{
public:
    TValoresPorCodigoZoveNet(TSqlConnection& c, const char* Tabla, const char* Dueno, const char* Codigo,
                             const char* Valor, const QVariant& ValorDueno);
    QString Valor(const QString& Codigo);

private:
    TSqlConnection& m_conexion;
    QString m_unoSolo;
    QString m_sql;
    QVariant m_dueno;
    std::optional<QHash<QString, QString>> m_valores;
};

// The articles of one partner's alternative codes for a document of many lines, as above. The
// specifications table has no key on the alternative code, so asking per line would read all
// of the partner's specifications for every line.
class TArticulosDelPartnerZoveNet : public TValoresPorCodigoZoveNet
{
public:
    TArticulosDelPartnerZoveNet(TSqlConnection& c, const char* Tabla, const char* Columna, int Partner);
    QString Articulo(const QString& Alternativo) { return Valor(Alternativo); }
};

// The purchase orders a received note's lines name (as PedidoComprasExistenteZoveNet answers)
// and each receipt line's purchase-order line: the first line of the order (0 for none) with the
// line's article, the line keeping the order only together with such a line (both or none).
// Each order and its lines are read once for the note.
class TPedidosDelAlbaranZoveNet
{
public:
    explicit TPedidosDelAlbaranZoveNet(TSqlConnection& c) : m_conexion(c) {}
    int Pedido(const QString& Referencia);
    void Vincular(int Pedido, TLineaEntrada& l);

private:
    TSqlConnection& m_conexion;
    QHash<int, int> m_pedidos;
    std::map<int, TValoresPorCodigoZoveNet> m_lineas;
};

// As above, the partner's code through the articles read once for the document.
QString ArticuloImportadoZoveNet(TSqlConnection& c, const QString& Propio, const QString& Ean,
                                 const QString& DelPartner, TArticulosDelPartnerZoveNet& Partner);

// The purchase order a reference names, when it is a whole number of an order that exists (0
// otherwise).
int PedidoComprasExistenteZoveNet(TSqlConnection& c, const QString& Referencia);
// Each receipt line's amount from its quantity, price and discounts, rounded to the currency's
// decimals (read once for all the lines), as the stock module's CalculaImporteLinea works it out.
void ImportesLineasZoveNet(QList<TLineaEntrada>& Lineas, int CodigoMoneda);
// A received delivery note's receipt header from its supplier, the lowest code of that tax
// identifier: number, supplier, its currency (rate 1), carriage and payment terms. No such
// supplier ends the import.
void CabeceraEntradaDelProveedorZoveNet(TSqlConnection& c, const QString& Cif, int NumeroRegistro,
                                        TCabeceraEntrada& e);
