#pragma once
// Purchase-order lines chosen in the picker made the lines of a goods receipt (a new one, its
// header from the first chosen order, or the one shown), with the order lines taking the
// states chosen and their orders' states following: one transaction for the whole round, so
// that one line that cannot be stored leaves nothing, the new header included.

#include "platform/db/SqlListas.h"
#include "purchasing/receipts/SeleccionPedidosC.h"
#include "purchasing/receipts/ServicioRecepciones.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class TMDCompras;
class TMDAlmacen;
class TXOQDatabase;

struct TPeticionImportacionPedidos
{
    int NumeroRegistro = 0; // 0: a new receipt
    QDateTime Fecha, Hora;
    QString NumeroAlbaran;
    QString CodigoAlmacen;  // the warehouse of every line (empty without warehouse control)
    QList<TLineaPedidoCRecepcion> Lineas; // the ticked lines, in the picker's order
};

class TImportacionPedidosEntrada
{
public:
    TImportacionPedidosEntrada(TXOQDatabase* Database, TServicioRecepciones& Servicio, TMDCompras* Compras,
                               TMDAlmacen* Almacen);
    // Writes the round; NumeroRegistro answers the receipt. False, with Error, when nothing
    // was written (nothing chosen, none of the chosen order lines still there, another
    // supplier's receipt, a line or state that failed): no header is left and no number taken.
    bool Importar(const TPeticionImportacionPedidos& Peticion, int& NumeroRegistro, QString& Error);

private:
    // Estados: per line, its order, order line and chosen state.
    bool GrabarJuntas(QList<TLineaEntrada>& Lineas, const QHash<QString, bool>& Alternativas,
                      const TFilasLista& Estados, QString& Error);
    bool GrabarUnaAUna(QList<TLineaEntrada>& Lineas, const TFilasLista& Estados, QString& Error);

    TXOQDatabase* m_db;
    TServicioRecepciones& m_servicio;
    TMDCompras* m_compras;
    TMDAlmacen* m_almacen;
};
