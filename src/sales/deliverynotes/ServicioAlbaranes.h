#pragma once
// The writes of the delivery-note window as services, each in one explicit transaction so that
// a note and everything it writes is saved whole or not at all: posting a line (old stock
// movements deleted, the row, the order state, the eco-tax lines, freight and weights, the new
// movements, the work-order link and the optional customer-article specification), deleting a
// line, posting a header (collision-safe numbering; a change of date, time, customer, rate or
// consignment warehouse re-posts the user lines) and deleting a whole note. Also the header's
// checks and customer defaults, and the dedicated changes of invoiced notes.
//
// Rows travel as maps of column name to value; only columns of the table are written, and
// every value reaches SQL as a bound parameter.

#include "core/data/module/Numeracion.h"
#include "platform/db/SqlErrorCategory.h"
#include "sales/deliverynotes/EnlacesAlbaran.h"

#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <optional>

class TMDAlmacen;
enum class TStatementFailure;

// How a header change treats the lines it re-posts: "SI" recalculates them, "NO" keeps
// prices, discounts and amounts.
struct TResultadoLinea
{
    QString Error;                  // why nothing was saved (shown by the caller)
    QStringList Avisos;             // notices of a saved line
    bool EspecificacionGrabada = false;
};

// What the checks of a line found: failures keep the line from being saved, notices are shown
// and let it through. TextoAviso: the article's notice text, shown under "Aviso de Albarán:".
struct TComprobacionLinea
{
    QStringList Errores;
    QStringList Avisos;
    QString TextoAviso;
    bool Valida() const { return Errores.isEmpty(); }
};

// The numbers a new note tries, from the one it was given, while other workstations hold them:
// the next ones in turn, within the range of the series that holds the first when notes are
// numbered by series, so that a note never lands in the next series.
struct TNumerosAlbaran {
    qint64 Inicial = 0;
    std::optional<TSerie> Serie;
    // The number of a try (0: Inicial); -1 past the end of the series' range.
    qint64 operator()(int Intento) const;
    // What the user is told when the series has no number left.
    QString SerieCompleta() const;
};

class TServicioAlbaranes
{
public:
    static constexpr int kUltimaLineaUsuario = 8999;
    static constexpr int kPrimeraLineaEco = 9000;
    // Collisions of a new header's number are retried this many times at most.
    static constexpr int kMaxReintentosNumero = 100;
    // A work-order link that keeps failing is tried this many times at most.
    static constexpr int kMaxReintentosEnlace = 3;
    // The commission kinds of a line, in the order its pick list offers them.
    static const QStringList TiposComision;

    TServicioAlbaranes(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen);
    TEnlacesAlbaran Enlaces;

    // ---- Switches of the imports (set by the import for its run, never window state) ----
    // While one is on, the import owns the open transaction: posts join it instead of ending
    // it as left over, and a failure marks it failed. The lines are written as the import
    // computed them. EsImportacionPedidos: the import also sets the order states itself, the
    // credit warning of a line is not given, and a note it creates takes freight, weights and
    // packages from its orders (EsNuevoAlbaran). EsImportacionOT: the lines of a work order.
    // EsImportacionDatos: the text import of the window's commands (no credit warning either).
    // EsGeneracionRecibos: the
    // notes of recurring receipts.
    bool EsImportacionPedidos = false;
    bool EsImportacionOT = false;
    bool EsImportacionDatos = false;
    bool EsGeneracionRecibos = false;
    bool EsNuevoAlbaran = false;
    // Under EsImportacionOT: the work order to which every line with an amount and no
    // work-order reference of its own is linked (0: none).
    int NumeroOrdenSinValorar = 0;
    bool ImportacionEnCurso() const
    {
        return EsImportacionPedidos || EsImportacionOT || EsImportacionDatos || EsGeneracionRecibos;
    }

    // ---- Lines ----
    // The next user line of the note; -1 when 8999 is taken (no user line may enter the
    // eco-tax range).
    int SiguienteLinea(int NumeroAlbaran);
    // The header and the next user line (as SiguienteLinea) in one read. Columna, when given, is
    // one more column of the caller's (a scalar subquery with its Valores bound), read with them
    // into Leido; the header holds only its own columns.
    QVariantMap LeerCabeceraYSiguienteLinea(int NumeroAlbaran, int& Siguiente, const QString& Columna = {},
                                            const QVariantList& Valores = {}, QVariant* Leido = nullptr);
    // Posts a line. Anterior: the row as it was (empty for a new line). Forzar: re-post by a
    // header change or a copy (old movements always rewritten). Cabecera: the note's header as
    // the caller has just read it and checked and priced the line with (null: read here). A
    // transaction left open by an earlier process is ended first, with a notice.
    bool GrabarLinea(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior,
                     TResultadoLinea& Resultado, bool Forzar = false, const QVariantMap* Cabecera = nullptr);
    bool EliminarLinea(int NumeroAlbaran, int Linea, QString& Error);
    // A line being entered split over several lots (lot, quantity): one new line per lot,
    // each with the lot's quantity and its own movements, all or none. Answers the lines.
    // LineaOriginal: a saved line being split, deleted with its movements in the same
    // transaction (its goods now leave through the new lines); 0 for a line not yet saved.
    QList<int> DividirEnLotes(int NumeroAlbaran, const QVariantMap& Linea,
                              const QList<QPair<QString, double>>& Lotes, QString& Error, int LineaOriginal = 0);
    // Rewrites the eco-tax lines (9000 up) of a domestic customer's note.
    bool GenerarLineasImpuestoEcologico(int NumeroAlbaran);
    // Adds ("Insertar") or removes ("Eliminar") "note/line" in the list of the work order named
    // by the last "OT:" line of Texto; no work order: nothing to do.
    bool ActualizarEnlaceOrdenTrabajo(const QString& Texto, int NumeroAlbaran, const QString& Accion,
                                      int Linea);
    // The work order named by the last "OT:" line of a text (0 when none).
    static int OrdenTrabajo(const QString& Texto);
    // The Name=Value text of a line handed to the stock-movement routine of the sales module.
    QString TextoMovimientoLinea(const QVariantMap& Cabecera, const QVariantMap& Linea) const;

    // The checks of a line (column: the grid column being left; empty: the post runs them all).
    // Anterior: the line as it was (empty for a new one). Resolves the customer's own article
    // code into CodigoArticulo.
    TComprobacionLinea ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea, const QVariantMap& Anterior,
                                      const QString& Columna);
    // The article's version first, then the other versions it lists, without repetition.
    QStringList VersionesArticulo(const QString& CodigoArticulo);
    // The lots a line may take its quantity from, as (lot, quantity, expiry) rows of the
    // stock module's lot proposal; a quantity no lot covers comes with an empty lot.
    QList<QVariantList> LotesDisponibles(const QVariantMap& Linea);
    // The lots the user picks for a line among LotesDisponibles (the stock module's list
    // editor, one or several rows): (lot, quantity) rows.
    QList<QPair<QString, double>> ElegirLotes(const QVariantMap& Linea);
    // The quantity of a line as shown: with the article's sales unit (its measure unit when it
    // has none), read once per article.
    QString TextoCantidadVenta(const QString& CodigoArticulo, double Cantidad);
    // Where an article's lot came from, for its quality certificates: manufacturing orders
    // with the goods receipts of the lots they consumed, goods receipts by line and document;
    // sorted, one per line. Empty without article or lot, and when the customer's article
    // terms (CLIEARTI) say it is sent without a quality certificate.
    QString ReferenciasTrazabilidad(int CodigoCliente, const QString& CodigoArticulo, const QString& NumeroLote);
    // The rate of a currency as MONEDA holds it; 1 for a currency that is not there.
    double CambioMoneda(int CodigoMoneda);

    // ---- Header ----
    // The number of a new note. Without series (sales parameter Series not "SI") the highest
    // plus 1; with series the typed text must be a code of SERIE with room in its range
    // ("¡ No existe la Serie !" otherwise, and a full series is refused with
    // TNumerosAlbaran::SerieCompleta), whose payment term and VAT mode are answered.
    bool NumeroNuevo(const QString& TextoSerie, int& Numero, int& FormaPagoSerie, QString& ModalidadIVASerie,
                     QString& Error);
    // The numbers a new note given Inicial may take (see TNumerosAlbaran).
    TNumerosAlbaran NumerosDesde(int Inicial);
    // The first of those numbers that Existe does not hold, tried kMaxReintentosNumero times at
    // most; 0 (Error: the series' message) when none is left.
    qint64 PrimerNumeroLibre(int Inicial, const std::function<bool(qint64 Numero)>& Existe, QString& Error);
    // The customer's defaults written into the header; false when the customer does not exist.
    bool DatosCliente(int CodigoCliente, int FormaPagoSerie, const QString& ModalidadIVASerie,
                      QVariantMap& Cabecera);
    // The customer's shipping addresses (code, address text), lowest code first.
    QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente);
    // Copies a shipping address of the customer into the header; false when it has none of
    // that code.
    bool CopiarDireccionEnvio(int CodigoCliente, const QVariant& CodigoDireccion, QVariantMap& Cabecera);
    // The header's full checks (messages in order; empty: valid). Normalises the rectified
    // invoices and clears type and key when there are none.
    QStringList ValidarCabecera(QVariantMap& Cabecera, bool Nueva);
    // Posts a header. Anterior empty: a new note, whose number moves on past numbers taken
    // meanwhile (Cabecera then holds the number written; Reasignado tells). Recalculo: "SI" or
    // "NO" for the lines re-posted after a change that affects them.
    bool GrabarCabecera(QVariantMap& Cabecera, const QVariantMap& Anterior, const QString& Recalculo,
                        QString& Error, bool* Reasignado = nullptr);
    // Whether a change of the header affects its lines.
    static bool CambioAfectaLineas(const QVariantMap& Cabecera, const QVariantMap& Anterior);
    // Deletes a note that is not invoiced with its lines (each as a line deletion), its
    // installation links and its road-transport document links.
    bool EliminarAlbaran(int NumeroAlbaran, QString& Error);
    // What goes with a note before its header row, inside the caller's transaction.
    bool EliminarDependientes(int NumeroAlbaran, QString& Error);
    // Re-posts every user line of the note, inside the caller's transaction.
    bool RepostarLineas(int NumeroAlbaran, const QString& Recalculo, QString& Error);
    // "1,,2, " -> "1,2" (doubled and final commas); Compactar also drops the blanks.
    static QString NormalizarFacturaRectificada(const QString& Texto, bool Compactar);

    // ---- Invoiced notes: remarks, transport data, extended description ----
    bool ModificarObservaciones(int NumeroAlbaran, const QString& Observaciones, QString& Error);
    // The transport data as Name=Value lines ("Transportista=name|code", ...).
    QString DatosTransporte(int NumeroAlbaran);
    bool ModificarDatosTransporte(int NumeroAlbaran, const QString& Datos, QString& Error);
    bool ModificarDescripcionAmpliada(int NumeroAlbaran, int Linea, const QString& Texto, QString& Error);

    QVariantMap LeerCabecera(int NumeroAlbaran);
    // The first row of a statement as column name to value (empty when none).
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores);
    // A general parameter (PARAGENE) as text.
    QString ParametroGeneral(const QString& Campo);
    QVariantMap LeerLinea(int NumeroAlbaran, int Linea);

private:
    bool TerminarTransaccionPendiente();
    bool GrabarLineaEnTransaccion(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior,
                                  TResultadoLinea& Resultado, bool Forzar, const QVariantMap* Cabecera = nullptr);
    // What a failed statement of the line's own writes takes with it: with the line posted in a
    // transaction of its own, the whole transaction (it is undone whole on any failure anyway).
    TStatementFailure FalloEscrituraLinea() const;
    void NumerosMovimientoEscritos(const QVariantMap& Cabecera, const QString& Respuesta, int NumeroAlbaran,
                                   QVariantMap& Linea);
    // The program's own movements of a line about to be written: their numbers into Linea, for
    // its write. False (Error says why) when they fail.
    bool MovimientosAntesDeLaLinea(const TMovimientosAlbaranFacturacion& Propio, const QVariantMap& Cabecera,
                                   QVariantMap& Linea, QString& Error);
    bool m_lineaEnTransaccionPropia = false;
    bool EliminarLineaEnTransaccion(int NumeroAlbaran, int Linea, QString& Error, bool Regenerar);
    bool EliminarMovimientos(const QVariantMap& Linea, QString& Error);
    bool EscribirFila(const QString& Tabla, const QStringList& Clave, const QVariantMap& Fila, bool Nueva,
                      QString& Error);
    // How a row of a table is written from a map with the given keys (the map's, in its order):
    // for each bound column, the position of its key (-1: the column's empty value); no text
    // when an update has nothing to write.
    struct TPlanEscritura
    {
        QString Tabla;
        QStringList Clave;
        QStringList Claves;
        bool Nueva = false;
        QList<int> Origen;
        QString Sql;
    };
    const TPlanEscritura& PlanEscritura(const QString& Tabla, const QStringList& Clave, const QStringList& Claves,
                                        bool Nueva);
    bool GrabarEspecificacion(int CodigoCliente, const QVariantMap& Linea, TResultadoLinea& Resultado);
    bool InsertarCabecera(QVariantMap& Cabecera, QString& Error, bool* Reasignado);
    bool Modificar(const QString& Sql, const QVariantList& Valores, QString& Error);
    // The kind of failure of the last statement Modificar ran (None when it ran).
    TSqlErrorCategory m_categoriaUltimoError = TSqlErrorCategory::None;
    QString Parametro(const QString& Campo) const;
    void ComprobarRiesgo(const QVariantMap& Cabecera, const QVariantMap& Linea, const QVariantMap& Anterior,
                         TComprobacionLinea& Resultado);
    QStringList ReferenciasOrdenFabricacion(int NumeroOrden);
    QStringList ValoresColumna(const QString& Sql, const QVariantList& Valores);
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {});
    QStringList Columnas(const QString& Tabla);

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
    QHash<QString, QStringList> m_columnas;
    // One plan per table, key and kind of write: the last keys it was made for. A deque because
    // PlanEscritura hands out references to its plans, which an append must not move.
    std::deque<TPlanEscritura> m_planes;
    QHash<QString, QString> m_unidadesVenta;
};
