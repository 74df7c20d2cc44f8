#pragma once
// The accepted valuation of a work order appended to a delivery note as lines, and the work
// order closed when the user asks, all in one transaction: every line with its movements and
// work-order links, then the closing. A failure anywhere leaves no line written and the work
// order as it was.
//
// When the first row carries no amount and names the work order ("OT:" and its number), the
// later lines with an amount are linked to that work order as well.

#include "sales/deliverynotes/PropuestaValoracion.h"

#include <QDateTime>

class TMDAlmacen;
class TServicioAlbaranes;

struct TDatosImportacionOrdenTrabajo
{
    int NumeroAlbaran = 0;
    int NumeroOrden = 0;
    QString ModalidadIVASerie;      // the VAT mode of the note's series (may be empty)
    bool Terminar = false;          // close the work order on this date
    QDateTime FechaFinal;
    QList<TFilaPropuesta> Filas;    // the accepted proposal, in row order
};

class TImportacionOrdenTrabajo
{
public:
    TImportacionOrdenTrabajo(TXOQDatabase* Database, TMDAlmacen& Almacen, TServicioAlbaranes& Servicio);

    // Writes the lines (and the closing), all or none. Answers the lines written; Error: why
    // nothing was written.
    bool Importar(const TDatosImportacionOrdenTrabajo& Datos, QList<int>& Lineas, QString& Error);
    // Whether the work order is closed.
    bool Cerrada(int NumeroOrden);
    // The work order a reference line names ("OT:" and a number); 0 when it names none.
    static int OrdenReferencia(const QString& Texto);

private:
    bool EscribirLinea(const TDatosImportacionOrdenTrabajo& Datos, const QVariantMap& Cabecera,
                       const TFilaPropuesta& Fila, QList<int>& Lineas, QString& Error);
    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    TServicioAlbaranes& m_servicio;
};
