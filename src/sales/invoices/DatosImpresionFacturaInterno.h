#pragma once
// What the two halves of the invoice print data (headers and lines) share.

#include "sales/engine/FacturacionComun.h"
#include "sales/invoices/DatosImpresionFactura.h"

#include <QDateTime>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TSqlConnection;
struct TSqlResult;

namespace datosfactura
{
constexpr int kVencimientos = 16;
// Eco-tax lines are numbered from here, so that they print after the ordinary lines.
constexpr int kPrimeraLineaEcotasa = 9000;

// Invoices read, and their rows written, a window at a time.
constexpr int kFacturasVentana = 100;

// What a line asks of its customer's specification of the article.
inline const QString kCamposEspecificacion = QStringLiteral("NumeroPlano;CodigoAlternativo;CodigoEAN;VersionAlternativa");

QString Texto(const QVariantMap& f, const char* c);
double Numero(const QVariantMap& f, const char* c);
int Entero(const QVariantMap& f, const char* c);
// One row of a result as a map of its columns' names (TFilasResultado for many rows).
QVariantMap FilaResultado(const TSqlResult& r, int i);
QDateTime FechaHora(const QVariant& v);
// A date as the printed documents show it (dd/MM/yyyy); empty for no date.
QString FechaCorta(const QVariant& v);
// A quantity as text, without trailing zeros.
QString CantidadTexto(double x);

// The address block: the seven address fields on their lines, the separator character read as a
// line break, and no empty line left.
QString Membrete(const QVariantMap& Factura, const QString& SeparadorCRLF);
// "TBAI-nif-date-code-crc" in its five parts (empty parts when the identifier has fewer).
QStringList PartesIdentificadorTicketBAI(const QString& Id);
// The packaging-contribution sentence.
QString TextoSCRAP(const QString& Empresa, double Importe);
// An amount in the invoice's currency, or converted to the base currency, scaled by the
// percentage (Escala 1 for "100"). The scaling is applied before the conversion, so that an
// inverted exchange rate is not scaled the wrong way.
double ImporteReglaA(bool EnMonedaOriginal, double Escala, double Cambio, double Importe,
                     const std::function<double(double Cambio, double Importe)>& AlCambio);

// The columns of a printable line, by their place in the lines table's declaration.
namespace lin
{
enum : int {
    NumeroFactura, Linea, LineaMemo, CodigoArticulo, DescripcionOriginal, Descripcion, DescripcionAmpliada,
    NumeroPlano, Version, NumeroLote, Cantidad, Cantidad2, Precio, Dto1, Dto2, Dto3, Importe, Comision,
    ImporteComision, PrecioNeto, NumeroAlbaran, LineaAlbaran, FechaAlbaran, SuPedido, CodigoAlternativo,
    CodigoAlternativo2, VersionAlternativa, CodigoEAN, NumeroRegistro, LineaRegistro, NumeroMovimiento,
    NumeroBultos, CodigoCliente, CodigoObra, CodigoCapitulo, CodigoPartida, LineaPartida, Unidad,
    NumeroRegistroWeb, PrecioConIVA, ImporteConIVA,
    Columnas
};
} // namespace lin
} // namespace datosfactura

// A delivery-note line as the print data use it, its columns found once for all the rows read
// (a column the table lacks reads as no value): what is copied to a printable line as read,
// what is reckoned with as a number or a text.
struct TDatosImpresionFactura::TLineaNota {
    QVariant NumeroAlbaran, Linea, NumeroRegistro, LineaRegistro, NumeroMovimiento, NumeroBultos, Version, NumeroLote,
        DescripcionAmpliada;
    QString CodigoArticulo, Descripcion;
    double Cantidad = 0, Cantidad2 = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0, Precio = 0, Importe = 0, PorcentajeIVA = 0;
    QDateTime FechaNota; // the date of its note
    int Albaran() const { return NumeroAlbaran.toInt(); }
    int NumeroLinea() const { return Linea.toInt(); }
};
// One printable line, its values by column (an invalid one is not written), and what merging
// needs to know about it.
struct TDatosImpresionFactura::TFilaLinea {
    TFilaLinea(int Factura, int Linea)
    {
        Fila[datosfactura::lin::NumeroFactura] = Factura;
        Fila[datosfactura::lin::Linea] = Linea;
        Fila[datosfactura::lin::LineaMemo] = 0;
    }
    std::array<QVariant, datosfactura::lin::Columnas> Fila;
    QString ClaveLote;   // note, order, article, description and version of a merge-able line
    double PrecioOrigen = 0;
};

// An invoice's header row, its values held at the places of the header table's declaration
// (an invalid one is not written); a column is found by its declared name.
struct TDatosImpresionFactura::TCabecera {
    TCabecera();
    QVariant& operator[](const QString& Columna);
    QVariant value(const QString& Columna) const;
    void clear();
    std::vector<QVariant> Valores;
};

struct TDatosImpresionFactura::TContexto {
    explicit TContexto(const TAjustesImpresionFactura& a) : Ajustes(a) {}
    const TAjustesImpresionFactura& Ajustes;
    QString TablaFactura, TablaLineas;
    bool Memo = false;
    TSqlConnection* ConexionFactura = nullptr;
    TSqlConnection* ConexionLineas = nullptr;
    bool FacturaEnGeneral = false;
    int Porcentaje = 100;
    bool Cien = true;
    bool Ecotasa = false;
    QVariantMap Factura;
    TCabecera Cabecera;
    std::vector<TLineaNota> Lineas; // the invoice's delivery-note lines, in print order
    QList<QVariantMap> Obras;
    std::vector<TFilaLinea> Salida;
    QString Cfg;
    bool DetallarRuta = false;
    QStringList Mercancias;
    int Numero = 0;
    int Cliente = 0;
    double Cambio = 0;
    int SiguienteLinea = 1;
};
