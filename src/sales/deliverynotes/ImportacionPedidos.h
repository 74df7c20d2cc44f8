#pragma once
// Pending order lines into a delivery note: a new note whose header comes from the first order
// and its customer, or the note on screen. One transaction holds the header, every line (one
// per lot under lot control) with its movements, the order-line and order states and the
// work-order links: a failure anywhere leaves nothing written.
//
// Each order line is locked (an update of its own row: a row lock on PostgreSQL, the write
// lock on SQLite) before its pending quantity is read again, so that two workstations
// importing the same line cannot both deliver it: the second finds it served and writes
// nothing.

#include "sales/deliverynotes/TfFACTIPEDSeleccion.h"

#include <QStringList>
#include <functional>

class TXOQDatabase;
class TMDFacturacion;
class TMDAlmacen;
class TServicioAlbaranes;

// One delivery-note line taken from a lot list: lot, quantity and issuing warehouse.
struct TPorcionLote
{
    QString NumeroLote;
    double Cantidad = 0;
    QString CodigoAlmacen;
};

struct TDatosImportacionPedidos
{
    int NumeroAlbaran = 0;          // the note on screen, or the number proposed for a new one
    bool EsNuevoAlbaran = false;
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    QString AlmacenSalida;          // the issuing warehouse of the selection (may be empty)
    QString DatosLotes = TSeleccionPedidos::kLotesAutomaticos; // or one list shared by all lines
    QList<TLineaSeleccionPedido> Lineas;
};

class TImportacionPedidos
{
public:
    TImportacionPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                        TServicioAlbaranes& Servicio);

    // Writes the chosen lines, all or none. Datos.NumeroAlbaran receives the note written (a
    // new note moves past numbers taken meanwhile); Datos.DatosLotes what is left of a shared
    // lot list. Error: why nothing was written (empty when the user declined a question).
    bool Importar(TDatosImportacionPedidos& Datos, QString& Error);

    // The lines one order line gives under lot control: entries of Lista are taken from the
    // first until Cantidad is covered; an entry used in part stays with its rest, no expiry
    // date and the issuing warehouse. A quantity of 0 or less, or no lot control, gives one
    // line. Convertir: the lot quantity in sales units.
    static QList<TPorcionLote> RepartirLotes(QStringList& Lista, double Cantidad, bool ControlLotes,
                                             const QString& AlmacenSalida,
                                             const std::function<double(double)>& Convertir);

private:
    bool ComprobarAlbaranExistente(const TDatosImportacionPedidos& Datos, QString& Error);
    bool EscribirCabecera(TDatosImportacionPedidos& Datos, QString& Error);
    bool EscribirLinea(TDatosImportacionPedidos& Datos, const TLineaSeleccionPedido& Elegida, QStringList& Compartida,
                       QString& Error);
    bool BloquearLineaPedido(const TLineaSeleccionPedido& Elegida, QString& Error);
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores);
    QString ParametroGeneral(const QString& Campo);
    double ConvertirLote(const QString& CodigoArticulo, double Cantidad);
    // The progress text while the import runs.
    void Progreso(int NumeroRegistro, int Linea = 0);

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
    TServicioAlbaranes& m_servicio;
    QVariantMap m_cabecera;
    class TProgresoProceso* m_progreso = nullptr;
};
