#pragma once
// Goods receipts: storing a receipt line with what it moves (its stock movement, the state of
// the purchase-order line and order, the work part of an external operation, the material parts
// handed to production, the receipt's journal entry), deleting a line or a whole receipt, and
// storing the header (a change of date, time or supplier stores every line again; a change of
// rate rewrites the movements' prices). Each of these is one transaction that joins the
// caller's: a failure at any step leaves receipt, stock, orders and journal as they were.
//
// The movements a line writes are recorded per line (LENTRMOV), so that undoing a line removes
// exactly them and never another document's movements of the same number and line.

#include "platform/base/Importe.h"
#include "purchasing/receipts/EnlaceRecepcion.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TMDCompras;
class TMDAlmacen;

// A receipt header (ENTRADA) as the receipts services read and write it.
struct TCabeceraEntrada
{
    int NumeroRegistro = 0;
    QDateTime Fecha, Hora;
    QString NumeroAlbaran;
    int CodigoProveedor = 0, CodigoFPago = 0, CodigoMoneda = 0, CodigoTransporte = 0;
    double Cambio = 1;
    QString CodigoDireccionRecepcion, TipoPortes, DestinoContable, DestinoContable2;
    double DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0, RgoFinanciacion = 0, ImporteAnticipo = 0,
           PorcentajeIVAPortes = 0, PorcentajeRgoPortes = 0;
    int NumeroAsiento = 0;
    // The row's version when it was read: a save finding another one refuses (someone else
    // changed the receipt meanwhile).
    int VersionRegistro = 0;
};

// A receipt line (LENTRADA).
struct TLineaEntrada
{
    int NumeroRegistro = 0, Linea = 0;
    QString CodigoAlmacenEntrada, CodigoArticulo, Version, NumeroLote, Ubicacion, Descripcion,
        DescripcionAmpliada, Destino, DestinoContable, DestinoContable2, NumeroFactura;
    QDateTime FechaCaducidad;
    double Cantidad = 0, Cantidad2 = 0, PorcentajeIVA = 0, PorcentajeRgo = 0;
    TImporte Precio, Dto1, Dto2, Dto3, Importe;
    int NumeroPedido = 0, LineaPedido = 0, NumeroMovimiento = 0, CodigoProveedor = 0;
};

// What production does with a receipt line: posting and undoing the work part of an external
// operation, and the material parts of a manufacturing order ("OF:" destination) or a work
// order ("OT:"/"UC:" destination) with their consumption movements. The production area
// installs it; while none is installed, a line that needs it is refused.
class TProduccionRecepciones
{
public:
    virtual ~TProduccionRecepciones() = default;
    // The work part written for the line (operator 0, its Fecha, Hora and NumeroParte) posted
    // into production, or undone before the part is deleted.
    virtual bool ActualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora, QString& Error) = 0;
    virtual bool DesactualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora,
                                    QString& Error) = 0;
    // The material part of the line's destination with its movement, and its undo (Linea: the
    // line as it was stored; FechaIdentifica: the header's date of that storing).
    virtual bool GenerarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                        QString& Error) = 0;
    virtual bool EliminarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                         const QDate& FechaIdentifica, QString& Error) = 0;
};

// What quality does with a receipt line's inspection reports (known by receipt "/" line):
// the refusal of a line with a finished report, the reports deleted with the line, the question
// before a whole receipt with reports is deleted and the automatic reports of a stored line.
// Quality installs it; while none is installed a receipt has no reports and nothing is asked.
class TCalidadRecepciones
{
public:
    virtual ~TCalidadRecepciones() = default;
    // Before a line is deleted: false, with Error, when its reports forbid it.
    virtual bool PermiteEliminarLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea, QString& Error) = 0;
    // The line's reports, deleted in the line's deletion; false, with Error, when they could not be.
    virtual bool EliminarInformesLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea, QString& Error) = 0;
    // Before a user deletes a whole receipt placed on a line: false when the deletion is declined.
    virtual bool ConfirmarEliminarEntrada(TXOQDatabase* Database, int NumeroRegistro, int Linea) = 0;
    // Once a line is stored (Nueva: for the first time): its automatic reports. A failure here
    // leaves the stored line as it is.
    virtual void LineaGrabada(TXOQDatabase* Database, const TLineaEntrada& Linea, bool Nueva) = 0;
    // The inspection report of a line, generated when there is none: its number, or 0 (with
    // Error when the line cannot have one).
    virtual int InformeInspeccionLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea, QString& Error)
    {
        Q_UNUSED(Database);
        Q_UNUSED(NumeroRegistro);
        Q_UNUSED(Linea);
        Q_UNUSED(Error);
        return 0;
    }
};

class TServicioRecepciones
{
public:
    TServicioRecepciones(TXOQDatabase* Database, TMDCompras* Compras, TMDAlmacen* Almacen);

    // The production services every receipt uses (installed by the production area).
    static std::shared_ptr<TProduccionRecepciones>& Produccion();
    // The quality services of every receipt (installed by the quality area).
    static std::shared_ptr<TCalidadRecepciones>& Calidad();

    // A header from a row of its columns in their table order (NumeroRegistro ... VersionRegistro).
    static TCabeceraEntrada CabeceraDeFila(const QVector<QVariant>& Fila);
    // Reads a receipt; false when it does not exist or cannot be read.
    bool LeerCabecera(int NumeroRegistro, TCabeceraEntrada& Cabecera);
    bool LeerLinea(int NumeroRegistro, int Linea, TLineaEntrada& Linea_);
    QList<TLineaEntrada> LeerLineas(int NumeroRegistro, bool ConImpuestoEcologico = false);

    // Stores a new receipt (NumeroRegistro 0: the next number; a number another workstation
    // takes meanwhile gives the next) or an edited one; for an edited receipt whose date, time
    // or supplier changed every line is stored again, and for one whose rate changed the
    // movements' prices are rewritten; then the journal entry. False, with Error, when
    // anything failed (nothing is written).
    bool GrabarCabecera(TCabeceraEntrada& Cabecera, QString& Error);
    // What follows the save of an edited header (Anterior: as it was read) inside the save's
    // transaction: the lines stored again or their prices, and the journal entry.
    bool CabeceraGrabada(const TCabeceraEntrada& Anterior, QString& Error);

    // Stores a line (inserted or edited): its movement, the order line and order states, the
    // parts of its links and the receipt's journal entry. Options: "ImportacionPedidos" (the
    // import sets the order states itself), "SinAsiento" (the caller rebuilds the entry once at
    // its end), "Nueva" (a line typed as new: refused when its number exists). Linea 0 takes the next line number. False, with Error, when nothing was stored.
    bool GrabarLinea(TLineaEntrada& Linea, QString& Error, const QString& Opciones = {});
    // Whether new lines of the supplier's receipt can be stored together (GrabarLineasNuevas):
    // none needs production (an operation's part, a destination's materials) or a consignment
    // transfer. False, with Error, when the articles cannot be read.
    bool PuedenGrabarseJuntas(int CodigoProveedor, const QList<TLineaEntrada>& Lineas, bool& Juntas, QString& Error);
    // New lines of one receipt that PuedenGrabarseJuntas, numbered as given, stored as
    // GrabarLinea stores each with "ImportacionPedidos;SinAsiento" (the import of order lines):
    // the header read once, each line's movement through the stock module, the lines written and
    // their movements recorded a list at a time, the eco-tax lines once. UnidadAlternativa:
    // whether an article moves its alternative purchase unit, for the articles the caller read.
    // False, with Error, when nothing was stored.
    bool GrabarLineasNuevas(QList<TLineaEntrada>& Lineas, const QHash<QString, bool>& UnidadAlternativa,
                            QString& Error);
    // Deletes a line with what it moved and its inspection reports; its order line's state is
    // worked out again from what the other receipts still cover.
    bool EliminarLinea(int NumeroRegistro, int Linea, QString& Error);
    // Deletes a whole receipt, its lines (each as EliminarLinea deletes it) and its journal entry.
    bool EliminarEntrada(int NumeroRegistro, QString& Error);
    // Whether the user lets a receipt placed on a line go when its reports ask (true without
    // quality).
    bool ConfirmarEliminarEntrada(int NumeroRegistro, int Linea);

    // "Pendiente", "ParcialmenteFacturado" or "Facturado".
    QString Situacion(int NumeroRegistro);
    // The next entered line number (1 to 8999); -1 when the receipt is full.
    int SiguienteLinea(int NumeroRegistro);
    // The order line's state worked out from what the receipts cover of it: "Terminado" when
    // they reach the ordered quantity, else "Pendiente"; then the order's state.
    bool RecalcularEstadoLineaPedido(int NumeroPedido, int LineaPedido);
    // The article's reference price for its automatic price lists, by PARAALMA's
    // TipoPrecioRecalculoTarifa ("Precio Medio", "Precio Compra", "Precio Standard"); none while
    // price lists are not recalculated. Read before a line is stored.
    std::optional<double> PrecioReferenciaTarifa(const QString& CodigoArticulo);
    // Once the line is stored: its article's price lists follow when its price moved away from
    // the reference.
    void RecalcularTarifa(const TLineaEntrada& Linea, std::optional<double> PrecioBase);
    // The receipt's journal entry rebuilt.
    bool ModificarAsiento(int NumeroRegistro, QString& Error);

private:
    TSqlConnection& Conexion() const;
    bool EscribirLinea(const TLineaEntrada& Linea, bool Nueva, QString& Error);
    bool DeshacerLinea(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Anterior, const QDate& FechaIdentifica,
                       QString& Error);
    QString AlmacenEntradaQueFalta(const TLineaEntrada& Linea);
    bool InsertarMovimientoLinea(const TCabeceraEntrada& Cabecera, TLineaEntrada& Linea, QString& Error);
    // The components of a consignment article moved out of the supplier's consignment
    // warehouse into production ("ST", "ET") and, for a plain article, consumed there ("SOF").
    bool InsertarMovimientosConsignacion(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                         QString& Error);
    bool RegistrarMovimiento(const TLineaEntrada& Linea, int NumeroMovimiento, QString& Error);
    bool EliminarMovimientosLinea(int NumeroRegistro, int Linea, QString& Error);
    // The part of an external operation; finished ("3") when the line covers what was still
    // pending receipt for the operation before the line was written.
    bool GenerarParteOperacionExterna(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea, double Pendiente,
                                      QString& Error);
    bool DesactualizarParteOperacionExterna(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Anterior,
                                            const QDate& FechaIdentifica, QString& Error);
    bool NecesitaProduccion(const TLineaEntrada& Linea) const;
    // A line's inspection reports before it goes: refused for a finished one, else deleted.
    bool EliminarInformesLinea(int NumeroRegistro, int Linea, QString& Error);
    // After the line's storing: its automatic reports.
    void InformesLineaGrabada(const TLineaEntrada& Linea, bool Nueva);
    bool ActualizarPreciosMovimientos(const TCabeceraEntrada& Anterior, const TCabeceraEntrada& Actual,
                                      QString& Error);
    // The eco-tax lines of a national supplier's receipt rewritten from its lines' articles.
    bool GenerarLineasImpuestoEcologico(int NumeroRegistro, QString& Error);

    TXOQDatabase* m_db;
    TMDCompras* m_compras;
    TMDAlmacen* m_almacen;
    // The header's date of the lines' previous storing while they are stored again.
    QDate m_fechaAnterior;
};
