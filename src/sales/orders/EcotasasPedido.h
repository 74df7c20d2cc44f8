#pragma once
// The generated eco-tax lines of a sales document (a customer order, a customer quote): after
// the entered lines (1..8999) one line per eco-tax article, numbered from 9000 in ascending
// order of the eco-tax article code, whose quantity is the sum of the quantities of the
// document's lines whose articles carry that tax. They are a pure function of the entered
// lines: every regeneration deletes them and writes them again. The sums are taken from the
// entered lines as the caller gives them (a re-post of all lines holds them already) or, when
// it gives none, as the routine reads them: one rule either way.
//
// Only the documents of a national customer (CLIENTE.Origen exactly "Nacional") are
// regenerated; for any other customer the lines already there stay as they are. The routine
// writes inside the caller's transaction (it joins it) and binds every value.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TXOQDatabase;
class TMDAlmacen;

// The document whose eco-tax lines are rewritten, and the table its lines live in.
struct TDocumentoEcotasa
{
    QString TablaLineas;          // "LPEDIDO", "LOFERTA"
    QString ColumnaNumero;        // the document's key column in that table
    int Numero = 0;
    int CodigoCliente = 0;
    QDateTime Fecha;              // written on the generated lines with the customer
    QString ColumnaFecha = QStringLiteral("Fecha"); // the lines' date column ("FechaOferta")
    int CodigoMoneda = 0;         // the amounts are rounded to its decimals
    QString ModalidadIVASerie;    // the VAT mode of the document's series ("" without series)
    // Lines in this state ship nothing and are left out of the summed quantity (orders:
    // "Anulado"; empty: every line counts).
    QString EstadoExcluido;
};

inline constexpr int kPrimeraLineaEcotasa = 9000;
inline constexpr int kUltimaLineaEntrada = 8999;

// An entered line (below 9000) as the sums take it: its article, quantity (null adds nothing)
// and state.
struct TLineaEcotasa
{
    QString CodigoArticulo;
    QVariant Cantidad;
    QString Estado;
};

// Deletes and writes again the document's eco-tax lines, summing the entered lines it reads.
// False (Error says why) when a statement failed: the caller rolls its transaction back. A
// customer that is not national answers true with nothing written.
bool GenerarLineasImpuestoEcologico(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
                                    QString& Error);
// The same, summing the entered lines given: every line of the document below 9000, as stored.
bool GenerarLineasImpuestoEcologico(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
                                    const QList<TLineaEcotasa>& Lineas, QString& Error);
