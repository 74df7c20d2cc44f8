#pragma once
// The sales data module: one instance per active company (MDFacturacion, re-created at every
// company change). It holds the sales parameters (PARAFACT) that every sales window and service
// reads, numbers delivery notes and invoices by series, tells whether a delivery note is
// invoiced, totals it, and answers the small look-ups other areas ask of the sales area.
//
// Every value from outside (codes, numbers, dates) reaches SQL as a bound parameter; a query
// that fails is a failure (numbering answers -1), never a silent 0.

#include "platform/base/Importe.h"
#include "platform/db/SqlListas.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <memory>

class TXOQDatabase;
class TSqlConnection;
struct TSqlResult;
class TServiciosTributariosVentas;
class TCamposFactura;

// The 27 works-invoice totals (see CalculaTotalesFacturaObra).
using TTotalesObra = std::array<TImporte, 27>;

// One group of a document's commission: its lines of one commission value and kind. Amounts in
// the currency asked; a group the commission is not computed for (no kind, or a zero value
// left out) keeps zeros but its quantity.
struct TGrupoComisionDocumento
{
    QString TipoComision;
    TImporte Comision, Base, ImporteComision, ImporteRetencion, ImporteIVA, ImporteLiquido, Cantidad;
};
// The groups of each document, by its number.
using TComisionesDocumentos = QHash<int, QVector<TGrupoComisionDocumento>>;

// An invoice's header as its commission needs it, for a caller that read its invoices itself.
struct TFacturaComision
{
    int Numero = 0, Agente = 0, Moneda = 0, EmpresaContable = 0, Ejercicio = 0;
    double Cambio = 1;
    TImporte DtoComercial, DtoEspecial, Total;
};

class TMDFacturacion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ModalidadFacturacion READ ModalidadFacturacion)
public:
    // On the session's company database unless another is given; reads the parameters.
    explicit TMDFacturacion(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr);
    ~TMDFacturacion() override;

    // ---- Module frame ----
    // Makes sure the module's tables exist, reads the parameters and seeds the empty currency
    // and grouping masters.
    void ModuloDatosCreate();
    // Reads PARAFACT again (a change made at another workstation is then seen).
    void RefrescarParametros();
    // A sales parameter by column name (null when PARAFACT has no row or no such column).
    QVariant Parametro(const QString& Campo) const;
    QString ParametroTexto(const QString& Campo) const;
    QString ModalidadFacturacion() const { return ParametroTexto(QStringLiteral("ModalidadFacturacion")); }
    // Seed an empty MONEDA ("Peseta") and an empty AGRPCION ("Albaran-Factura", "Mensual").
    void MonedaAfterOpen();
    void AgrpcionAfterOpen();

    // ---- Numbering ----
    // The next delivery-note number of the series; -1 when series are in use and the series
    // does not exist or its range is full, or when the number cannot be read.
    int NuevoNumeroAlbaran(int CodigoSerie);

    // ---- Stock movements of delivery-note lines ----
    // Writes the movements of one line given as Name=Value lines (CodigoArticulo, Cantidad,
    // Cantidad2, Importe, Fecha, Hora, CodigoCliente, CodigoAlmacenSalida, CodigoAlmacenEntrada,
    // NumeroAlbaran, Linea, NumeroLote, Version, Ubicacion; numbers and dates in the program's
    // Spanish format): a sale ("SV") or return ("EDV"), or with an entry warehouse a transfer
    // ("ST" then "ET"), and records their numbers on the line. Inside the caller's transaction
    // (its own when none is open): the movements and the line's numbers stand or fall together.
    // Answers the last movement's number ("0" when the article moves no stock) or a text that
    // begins "Error: "; the caller then rolls back. Options: "SinRegeneracion" (running
    // balances left for the caller), "ExcluirMovimientosMontaje" (no assembly movements).
    QString InsertarMovimientoAlbaran(const QString& Datos, const QString& Opciones = {});
    // The same for a line given as its note's header and its own fields (the names above): each
    // field is read as its text would read back, without building and parsing the text. With
    // Numeros the line's row is not touched (it may not be written yet): the numbers are put in
    // Numeros as NumeroMovimiento and NumeroMovimientoEntrada, for the line's own write.
    QString InsertarMovimientoLineaAlbaran(const QVariantMap& Cabecera, const QVariantMap& Linea,
                                           const QString& Opciones = {}, QVariantMap* Numeros = nullptr);
    // The Name=Value text of such a line, as the routine above reads it.
    static QString TextoMovimientoLinea(const QVariantMap& Cabecera, const QVariantMap& Linea);
    // Re-prices the assembly entries of the note's kits at their assembly cost and recomputes
    // the running balances from each. Empty on success, else "Error: " and the reason.
    QString RegenerarMovimientosMontaje(int NumeroAlbaran);

    // ---- Delivery notes from record texts ----
    // Writes a delivery note from a header text (CR LF separated Name=Value lines, one per
    // ALBARAN column) and a lines text (one line per delivery-note line, "|"-separated
    // Name=Value pairs of LALBARAN columns); with an empty header the lines are added to the
    // note their first line names. A name that is no column of the table is refused; values are
    // bound, numbers and dates read in the program's Spanish format. The note number starts at
    // the header's NumeroAlbaran (else the next number of series 0) and moves up while taken; a
    // line moves up likewise, and a line without Linea takes the next free user number. Each
    // line writes its stock movement; the follow-up steps of PostprocesarAlbaran named in the
    // options run as well, all in one transaction. Answers the note's number, or 0 when nothing
    // was written (the reason shown unless the options hold "Silenciosa").
    int GenerarAlbaran(const QString& DatosCabecera, const QString& DatosLineas, const QString& Opciones = {});
    // The same for a customer, a series, the customer's order reference and an article list
    // (lines "article|description|quantity" separated by "·" or CR LF): the header from the
    // customer's data and the series' payment and VAT mode, each line priced from the
    // customer's conditions. 0 when the series does not exist or its range is full.
    int GenerarAlbaran(int CodigoCliente, int CodigoSerie, const QString& SuPedido, const QString& DatosArticulo);
    // One "Name=Value" pair of those texts: numbers in the Spanish format without exponent, a
    // line break as "·" and "|" as "¦", so that a value never ends its pair or its line.
    static QString ParRegistro(const QString& Nombre, const QVariant& Valor);
    // Freight type and amount of the note by its orders, its customer and the paid-freight
    // threshold, with its net weight and (without packing list) its package count. Empty on
    // success, else the reason ("Portes incompatibles" when orders charged on the invoice are
    // mixed with others; silent with "Silenciosa"). "PortesSegunPedido": the orders' type stays.
    QString AsignarEmbalajeYTransporte(int NumeroAlbaran, const QString& Opciones = {});
    // Runs the follow-up steps named in the options ("CalcularComisiones",
    // "AsignarEmbalajeYTransporte", "RegenerarMovimientosMontaje"), all or nothing. Empty on
    // success, else "Error: " and the steps' messages.
    QString PostprocesarAlbaran(int NumeroAlbaran, const QString& Opciones);

    // ---- Packing lists of delivery notes ----
    // Proposes the packing list of a note without one (LPACKING): each line, or with the
    // user's consent each article and lot, in packages of its package capacity and packages in
    // containers, numbered on across the note; then CalcularPesosPackingList. All or nothing:
    // false (with the reason shown) when any row cannot be written.
    bool GenerarPackingList(int NumeroAlbaran);
    // The gross weights and label counts of every package and container, and the note's net and
    // gross weight, volume (m³), package count and packaging text. All or nothing.
    bool CalcularPesosPackingList(int NumeroAlbaran);
    // The next free invoice number of the series in FACTURA (FACTURA2 when TipoFactura contains
    // "Provisional"); -1 when the series' range is full or the number cannot be read.
    int SiguienteFacturaDisponible(int CodigoSerie, const QString& TipoFactura = {});

    // ---- Delivery-note state and totals ----
    // Whether one line (Linea other than 0) or the whole note (Linea 0) carries a definitive
    // or provisional invoice number; a note without lines is not invoiced.
    bool EsAlbaranFacturado(int NumeroAlbaran, int Linea);
    // The notes of the list that are invoiced whole, by the same rule, read a list at a time.
    QSet<int> AlbaranesFacturados(const QList<int>& NumerosAlbaran);
    // "Pendiente", "ParcialmenteFacturado" or "Facturado" from the definitive invoice numbers;
    // empty when the lines cannot be read.
    QString SituacionAlbaran(int NumeroAlbaran);
    // The 24 totals of the note (ImporteDtoComercial ... ImporteRGO3); a name missing from the
    // answer gives 0. Note 0 leaves Totales untouched. False when the totals cannot be read.
    bool CalculaTotalesAlbaran(int NumeroAlbaran, const QString& Tipo, std::array<double, 24>& Totales,
                               bool EnMonedaBase);
    // The totals of a Name=Value answer ("." decimal point whatever the locale; a name that is
    // missing or not a number gives 0).
    static void LeerTotalesAlbaran(const QString& Texto, std::array<double, 24>& Totales);
    // The series of a document number (0 when none) and that series' VAT mode (empty).
    int SerieAlbaran(int NumeroAlbaran);
    QString CalculaModalidadIVASerie(int NumeroDocumento);

    // ---- Last accepted shipment, advances, purchasing central ----
    // Moves the customer's last-accepted mark of an article to the note's first line of that
    // article, all or nothing; a note without such a line clears the mark and sets none.
    bool MarcarUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                          int NumeroAlbaran);
    int UltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente);
    TImporte ImporteMovimientosAnticipoTPV(int NumeroAlbaran);
    // The same for a list of notes, a list at a time; a note without advances is left out.
    std::map<int, TImporte> ImportesMovimientosAnticipoTPV(const QList<int>& NumerosAlbaran);
    int CentralCompra(int CodigoCliente);

    // ---- Instructions and look-ups ----
    QString GetValorInstruccionAgente(int Codigo, const QString& NombreCampo);
    QString GetValorInstruccionCliente(int Codigo, const QString& NombreCampo);
    QString GetValorInstruccionResponsableCuenta(int Codigo, const QString& NombreCampo);
    QString GetValorInstruccionTransportista(int Codigo, const QString& NombreCampo);
    // Falls back, for "DirecCorreoElectronico" and "Nombre" of a web user coded "AG<n>" or
    // "CL<n>", to that column of agent or customer n.
    QString GetValorInstruccionUsuarioWeb(const QString& CodigoUsuarioWeb, const QString& NombreCampo);
    // The date of an invoice's last operation; the empty date when there is none.
    QDateTime FechaUltimaOperacion(int NumeroFactura, const QString& Opciones);
    int GetEmpresaContable();

    // ---- Due dates and bills of invoices ----
    // A customer's fixed payment days of the month (below 1: not set).
    struct TDiasPago
    {
        int Dia1 = 0, Dia2 = 0, Dia3 = 0;
    };
    // Builds the bills of an existing invoice from its payment terms and the customer's payment
    // habits and writes them to COBRO (a negative invoice's to PAGO, orders from 101, unless
    // GestionEfectosNegativos is "SI"), in the accounting company's database when the invoice's
    // EmpresaContable is another company. Earlier bills are not deleted (see
    // EliminarVencimientosFactura). Runs in the caller's transaction (or its own): a bill that
    // cannot be written fails the whole invoice with a message and nothing is left written.
    bool CalcularVencimientosFactura(int NumeroFactura);
    // The same for an invoice just written, from the values of its header in hand (by upper-case
    // column name, as written) instead of reading it back.
    bool CalcularVencimientosFactura(int NumeroFactura, const TCamposFactura& Cabecera);
    // While one lives, the bills of a batch read each payment term, customer, exercise and
    // customer's forced due dates once for the whole batch instead of once per invoice.
    class TLoteVencimientos
    {
    public:
        explicit TLoteVencimientos(TMDFacturacion* Facturacion);
        ~TLoteVencimientos();
        // Reads the bills' data of these customers (their row and forced due dates) a bound list
        // at a time, as each customer's bills would read them alone: a batch of many customers
        // asks per list, not per customer. Those already read are left as they are.
        void LeerClientes(const QList<int>& Clientes);
        TLoteVencimientos(const TLoteVencimientos&) = delete;
        TLoteVencimientos& operator=(const TLoteVencimientos&) = delete;

private:
        TMDFacturacion* m_facturacion;
        bool m_propio = false;
    };
    // While one lives, the bills calculated for invoices of the active company are kept instead
    // of written, and Escribir writes them as one statement per table and columns: a group of
    // invoices written together has its bills written together.
    class TEfectosEnLista
    {
    public:
        explicit TEfectosEnLista(TMDFacturacion* Facturacion);
        ~TEfectosEnLista();
        TEfectosEnLista(const TEfectosEnLista&) = delete;
        TEfectosEnLista& operator=(const TEfectosEnLista&) = delete;
        // Keeps the bill; false when it must be written now (another company's).
        bool Guardar(const QString& Prefijo, const QString& Tabla, const QString& Columnas, const QVariantList& Valores);
        // Whether a kept receivable bill of another invoice carries that mandate and account.
        bool OtroConMandato(const QString& Referencia, const QString& Cuenta, int NumeroEfecto) const;
        // Writes the kept bills; false when a statement is refused (nothing is reported: the
        // caller undoes the group and writes each invoice alone, which reports it).
        bool Escribir(TSqlConnection& Conexion);

    private:
        struct TEfecto
        {
            QString Tabla, Columnas;
            QVariantList Valores;
        };
        TMDFacturacion* m_facturacion;
        TEfectosEnLista* m_anterior;
        QList<TEfecto> m_efectos;
    };
    // Deletes an invoice's bills from "COBRO" (all) or "PAGO" (orders 100 and up) of the given
    // accounting company's database (0: the active company's). False when the invoice does not
    // exist, the table name is another, or a deletion fails.
    bool EliminarVencimientosFactura(int NumeroFactura, const QString& NombreTabla, int EmpresaContable);
    // The due date after `Dias` from `Desde`: calendar days, or whole months (days / 30 rounded
    // half up) keeping the day, cut to the target month's end.
    static QDate SiguienteVencimiento(const QDate& Desde, int Dias, bool DiasNaturales);
    // The due date moved to a payment day: the next one (Posponer) or the nearest one.
    static QDate CalcularDiasFijosPago(const QDate& Vencimiento, const TDiasPago& Dias, bool Posponer);
    // The customer's forced due date for a due date within one of its VENCIMTO ranges; the due
    // date itself otherwise. Ok false when the ranges cannot be read.
    QDate CalcularVtosForzados(const QDate& Vencimiento, int CodigoCliente, bool& Ok);
    // A due date in the holiday month moves one month on (to DiaPago1 when set).
    static QDate CalcularMesVacaciones(const QDate& Vencimiento, int MesVacaciones, int DiaPago1);
    // A due date more than MaximoDias after the base date brought back within them (payment
    // days kept where possible); MaximoDias 0 or less leaves it.
    static QDate CalcularLeyMorosidad(const QDate& Vencimiento, const QDate& FechaBase, int MaximoDias,
                                      const TDiasPago& Dias);
    // The accounting exercise of a date (fnTelvan_GetEjercicio); 0 when it cannot be read.
    int GetEjercicio(const QDateTime& Fecha);
    // The bills parameter GestionEfectosNegativos (PARAEFEC; empty without a row). Ok false when
    // the parameter cannot be read.
    QString GestionEfectosNegativos(bool& Ok);
    // "" for the active company (or company 0), else "<database>.dbo.": the prefix that names
    // a table of the accounting company's database on the company connection.
    static QString PrefijoEmpresaContable(int EmpresaContable);
    // Writes the bill row Ejercicio/NumeroEfecto/NumeroOrden into the table of the database
    // Prefijo names; false, with the reason shown, when it cannot.
    static bool InsertarEfecto(TSqlConnection& Conexion, const QString& Prefijo, const QString& Tabla,
                               const QString& Columnas, const QVariantList& Valores, int Ejercicio,
                               int NumeroEfecto, int NumeroOrden);

    // ---- Customer credit risk ----
    // ControlRiesgosCliente "SI" (orders, delivery notes and bills count) or "P1" (orders not).
    bool ControlDeRiesgosActivado() const;
    // The customer's current risk in the base currency: its pending orders' pending lines, its
    // delivery notes' lines not invoiced (each document's total spread over its lines by their
    // gross amounts) and its open bills; 0 when control is off. False (the reason shown) when a
    // query fails or an amount cannot be read: the risk is then unknown, never taken as 0.
    // ListaDocumentos: one "kind;document;amount;date;due date;state" line per counted item.
    bool RiesgoEnCursoSQL(int CodigoCliente, TImporte& Riesgo, QString& ListaDocumentos);
    // The same; Ok (when given) false when the risk could not be computed.
    TImporte RiesgoEnCurso(int CodigoCliente, bool* Ok = nullptr);
    TImporte RiesgoEnCurso(int CodigoCliente, QString& ListaDocumentos, bool* Ok = nullptr);
    // The figure RiesgoEnCurso gives, for every customer of a code range at once: one grouped
    // statement per source (orders, delivery-note lines, bills). Customers with no risk are
    // left out of Riesgos. False, with Error, when a statement fails or a total cannot be read.
    bool RiesgosEnCurso(int DesdeCliente, int HastaCliente, QHash<int, TImporte>& Riesgos, QString& Error);
    // Whether the risk exceeds the customer's limit (0: the default limit; below 0: never). A
    // risk or limit that cannot be read counts as in risk.
    bool EstaEnRiesgo(int CodigoCliente);
    // Whether the customer has bills "Impagado" (true, reported, when they cannot be counted).
    bool TieneEfectosImpagados(int CodigoCliente);
    // The risk detail in the framework's read-only list; nothing for customer 0.
    void VerDetalleRiesgoEnCurso(int CodigoCliente);
    // The credit warnings of a document line whose amount changes (Anterior: the line as it
    // was, empty for a new one): the risk in course plus the increase of the line's total with
    // taxes against the customer's limit (the sales default when the customer has none; a
    // negative limit turns this warning off), then the unpaid bills. The old and the new total
    // are both converted at the document's rate: the risk they join is in the base currency.
    QStringList AvisosRiesgoLinea(int CodigoCliente, double Cambio, const QVariantMap& Linea,
                                  const QVariantMap& Anterior);
    // An amount in the base currency: converted with the document's exchange rate
    // (TModuloDatos::ValorAlCambio) and rounded to the base currency's decimals.
    static TImporte AlCambio(const TImporte& Importe, double Cambio);

    // ---- Sales agents' commissions ----
    // The commission of an invoice for its agent, by groups of lines with the same commission
    // and kind (30 at most; a line of a 31st is left out): the total, "|", then for each of the
    // 30 groups "kind;commission;base;amount;withholding;VAT;net;quantity|" (numbers in the
    // program's format, a free group as an empty kind and zeros). Options:
    // "IncluirLineasSinComision", "IncluirEfectosNoContabilizados". Amounts in the invoice's
    // currency (EnMonedaOriginal) or the base currency; ControlEfectosCobrados: on the part of
    // the invoice collected in its bills. Base, collected amount and invoice total are taken in
    // the same currency. False, with an empty result, when the invoice, its agent or its lines
    // or bills cannot be read.
    bool TotalesComisionFactura(int NumeroFactura, bool AplicarDtos, QString& Resultado, const QString& Opciones,
                                bool EnMonedaOriginal, bool ControlEfectosCobrados);
    // The same for a delivery note (lines with a commission only, no collected part).
    bool TotalesComisionAlbaran(int NumeroAlbaran, bool AplicarDtos, QString& Resultado, bool EnMonedaOriginal);
    // The commissions of many invoices or delivery notes at once, every group of each (no cap),
    // in the order the lines first give them: documents are read in windows of
    // kValoresPorLista (their headers, agents, lines with their series' VAT mode, and bills,
    // each one statement per window). A document that does not exist or whose agent is missing
    // gets no entry. False, with Error and nothing in Grupos, when a read fails.
    bool TotalesComisionFacturaGrupos(const QList<int>& Facturas, bool AplicarDtos, const QString& Opciones,
                                      bool EnMonedaOriginal, bool ControlEfectosCobrados,
                                      TComisionesDocumentos& Grupos, QString& Error);
    bool TotalesComisionAlbaranGrupos(const QList<int>& Albaranes, bool AplicarDtos, bool EnMonedaOriginal,
                                      TComisionesDocumentos& Grupos, QString& Error);
    // The same for one window of invoices (kValoresPorLista at most) whose headers the caller
    // read: its lines, agents and series' VAT modes are read here. Cobros, when given, is the
    // collected amount of each invoice (CobroComisionable bills, in the invoice's currency):
    // the commission is then on the collected part. UltimasNotas, when given, gets the latest
    // date of each invoice's delivery notes (none without lines), read with the lines.
    bool TotalesComisionFacturasLeidas(const QVector<TFacturaComision>& Facturas, bool AplicarDtos,
                                       const QString& Opciones, bool EnMonedaOriginal,
                                       const QHash<int, TImporte>* Cobros, TComisionesDocumentos& Grupos,
                                       QString& Error, QHash<int, QDateTime>* UltimasNotas = nullptr);
    // A bill counts as collected for the commissions: in "Contabilizado" (or, with
    // IncluirNoContabilizados, still waiting for its posting) and its settlement date still empty.
    static bool CobroComisionable(const QVariant& Situacion, const QVariant& FechaLiquidacion,
                                  bool IncluirNoContabilizados);
    // The month the accounting exercise begins in (PARACONT.MesInicioEjercicio; 1 when it is
    // no month or cannot be read): with EjercicioDeFecha, the exercises of many dates at once.
    int MesInicioEjercicio();
    // Whether a posting mask names an account of the function "Comisionistas Varios" (index 0)
    // and one of "Comisiones" (index 1), each warning shown when missing; every account of the
    // mask must exist.
    bool TestMascaraComisionesOK(int NumeroMascara, QString (&CuentasMascara)[2], int (&ConceptosMascara)[2]);
    // The series a delivery note is invoiced in automatically; -1 when the note does not exist.
    int SerieFacturacionAutomatica(int NumeroAlbaran);
    // Delivery-note numbers, one per line: of a provisional invoice, or (number 0) of the
    // "note/line" lines given, sorted as text, each once.
    QString GetNumerosAlbaran(int NumeroFacturaProvisional, const QString& StrListaAlbaranLinea);
    // "'12/1','12/2'": the "note/line" lines of the text for an IN condition; a line that is not
    // two whole numbers is left out.
    static QString GetClausulaINLineasAlbaran(const QString& LineasAlbaran);
    // The rectified invoices and the note lines that do not count for the sales books, as
    // quoted lists for an IN condition, for notes dated within the range.
    QString GetClausulaINFacturasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    QString GetClausulaINAlbaranesNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    // The eco-contribution of a domestic invoice ("Articulo", "Envase", "ListaEmpaque").
    TImporte CalculaImporteAportacionSCRAP(int NumeroFactura, const QString& ModalidadSCRAP);
    // The road-transport document of a source document; -1 when none.
    int GetDuZU(const QString& TipoDocumentoAux, int NumeroDocumentoAux);

    // ---- Invoices for a tax authority ----
    // Writes an invoice from Name=Value lines (columns of FACTURA): numbered in the series when
    // it is chained (else the text's NumeroFactura), stamped with the server's date and time,
    // linked to the previous invoice of its chain; all or nothing (joining the caller's
    // transaction). The number as text, or "Error: ...".
    QString GenerarFacturaTicketBAI(int CodigoSerie, const QString& Datos);
    // The same for the invoicing hub, which validates the invoice first (its refusal is answered).
    QString GenerarFacturaSDH(int CodigoSerie, const QString& Datos, const QString& Modalidad);
    // Both, from the columns by name; Servicio "TicketBAI" or "SDH". The number, 0 with Error.
    int GenerarFacturaEncadenada(int CodigoSerie, const QVariantMap& Campos, const QString& Servicio, QString& Error,
                                 const std::function<void(const char*)>& PuntoControl = {},
                                 const QString& Modalidad = {});

    // The general parameters (PARAGENE) by name; the data module's unless replaced.
    std::function<QString(const QString& Nombre)> ParametroGeneralTexto;

    // ---- Validation before invoicing ----
    // Each answers report lines ("$Error$ - ..." stops the process, "$Warning$ - ..." lets the
    // user decide; CR LF ended), empty when nothing was found; VerDetalleListaErrores shows
    // them. Only with TicketBAI or the hub in use do the company and line checks run.
    // A selection row of an invoicing run (see TfFACTFAC3::TFilaTemporal).
    struct TFilaSeleccion
    {
        int NumeroFactura = 0, CodigoCliente = 0, NumeroAlbaran = 0, Linea = 0;
    };
    // An invoice the engine has prepared but not written: its FACTURA columns and its notes.
    struct TFacturaAValidar
    {
        QVariantMap Campos;
        QList<int> Albaranes;
    };
    // The company's data and certificate settings ("DesactivarValidacionCertificados").
    QString ValidacionPreviaFacturacionGeneral(const QString& Opciones = {});
    // A run being prepared: the certificates (unless "DesactivarValidacionCertificados"), the
    // lines per invoice, goods and services abroad, and each delivery note.
    QString ValidacionPreviaFacturacionProvisional(const QList<TFilaSeleccion>& Seleccion, const QString& Opciones = {});
    // Invoices about to become final: the company first (alone when it fails), the
    // certificates, the hub's own validation, then each provisional invoice (FACTURA2) and each
    // prepared invoice given.
    QString ValidacionPreviaFacturacionReal(const QList<int>& FacturasProvisionales,
                                            const QList<TFacturaAValidar>& Preparadas = {});
    // One delivery note to be invoiced in the series.
    QString ValidacionPreviaAlbaran(int NumeroAlbaran, int CodigoSerie);
    // One provisional invoice (FACTURA2), or the prepared invoice given.
    QString ValidacionPreviaFactura(int NumeroFactura, const TFacturaAValidar* Preparada = nullptr);
    // The certificate settings by kind ("FirmaElectronica", "OrganismoTributario",
    // "TipoUbicacion"): the data module's unless replaced.
    std::function<QString(const QString& Cual)> DatoCertificado;
    // The tax-authority services (certificates, hub, signing, sending): the program's unless set.
    std::shared_ptr<TServiciosTributariosVentas> ServiciosTributarios;

    // ---- Provisional invoices made final, rectification ----
    // Makes the provisional invoice final under the invoicing lock in one transaction: its
    // number (through the chained writer when TicketBAI or the hub chains its series), its
    // lines, bills, Intrastat items and TicketBAI signature; the sending follows the commit.
    // The number written, or 0 with Msg "Error: ..." and nothing written. A service's answer
    // comes back in Msg marked "$MSGSERVICIO$N.Factura <n> ".
    int ActualizarFactura(int NumeroFacturaProvisional, QString& Msg);
    // From a final invoice, new delivery notes and a provisional invoice that repeat it
    // ("Modalidad=" without "Negativa": substitution) or cancel it (with "Negativa": every
    // amount and quantity negated, the goods re-entered). Datos: "Fecha", "Hora", "Serie".
    // All or nothing: the provisional number, or the error lines.
    QString GenerarFacturaProvisionalRectificativa(int NumeroFactura, const QString& Datos, const QString& Opciones);
    // Why the invoice may not be rectified, empty when it may: it is itself rectifying, or a
    // rectifying invoice already names it, final (FACTURA) or still provisional (FACTURA2,
    // shown with " (provisional)"). Rectified twice, the customer would be credited and the
    // goods counted back twice. A failed query is its own reason.
    QString MotivoNoRectificable(int NumeroFactura) const;
    // The cross-workstation lock (the data module's unless replaced), as the engine takes it.
    std::function<bool(const QString& Funcion)> TomarBloqueo;
    std::function<void()> LiberarBloqueo;
    int EsperaBloqueoMs = 30000;
    // Test seam: called at each step of ActualizarFactura; it may raise.
    std::function<void(const char* Paso)> PuntoControl;

    // ---- Intrastat and invoice removal ----
    // Writes the Intrastat dispatch items of an invoice's lines (a line already declared is
    // skipped), all or nothing; the error text, empty when written.
    QString ActualizaDatosIntrastat(int NumeroFactura);
    // Removes an invoice: its lines' number, its works invoices' state, its bills, its Intrastat
    // items, its attachments and the row, all or nothing (joining the caller's transaction). The
    // collected errors, empty when removed.
    QString EliminarFactura(int NumeroFactura, const QString& Opciones = {});
    // The accounting link's removal of Intrastat items (flow, source documents "note/line");
    // the items of INTRSTAT unless replaced. False when they cannot be removed.
    std::function<bool(const QString& TipoTransaccion, const QStringList& Documentos)> EliminarPartidasIntrastat;
    bool EliminarPartidasIntrastatFactura(const QString& TipoTransaccion, const QStringList& Documentos);
    // The accounting link's counter-entry of a journal entry (exercise, entry number) dated
    // Fecha, joining the caller's transaction: its text, or "Error: ..." when nothing was
    // posted. Unset while no accounting link is installed.
    std::function<QString(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha)> ContabilizarContraasiento;
    // The hook's answer; "Error: ..." without an accounting link.
    QString Contraasiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha);

    // ---- E-mail of invoices and delivery notes ----
    // What an e-mail run did: Enviado only when the message (or the platform file) really left;
    // Motivo says why not. The caller marks the document e-mailed only when Enviado.
    struct TResultadoEMail
    {
        bool Enviado = false;
        QString Motivo;
    };
    // A listing that prints one document to a PDF file without showing anything: the document,
    // its customer, the print format and format type asked for, print options
    // ("MarcaAgua=DUPLICADO"), the file to write; false with Error when no PDF was written.
    using TListadoPDF = std::function<bool(qint32 Documento, qint32 Cliente, const QString& CodigoImpreso,
                                           const QString& TipoDocumento, const QString& Opciones,
                                           const QString& RutaPDF, QString& Error)>;
    // Installed by the invoices area (its invoice listing) and by the delivery-note area; unset,
    // nothing is printed and the e-mail reports why.
    static TListadoPDF& ListadoFacturaPDF();
    static TListadoPDF& ListadoAlbaranPDF();
    // A Facturae e-invoice's administrative units (empty when not used) and schema version.
    struct TDatosFacturae
    {
        QString OficinaContable, OrganoGestor, UnidadTramitadora, OrganoProponente;
        bool Esquemav32 = false, Esquemav321 = false, Esquemav322 = true;
        // The file to write; empty: the proposed one (ArchivoPropuestoFacturae), as a batch
        // without a screen writes it.
        QString Archivo;
        // The version written: 3.2 wins over 3.2.1, which wins over everything else (3.2.2).
        QString Version() const;
        // "¡Ud. está generando el formato Factura-e v...!" for that version, shown after the
        // file is chosen, whether it was saved or the choice cancelled.
        QString AvisoVersion() const;
    };
    // The proposed file of an invoice's e-invoice: the temporary folder + "FacE" + the number
    // with 8 digits + ".xml".
    static QString ArchivoPropuestoFacturae(int NumeroFactura);
    // The Zove Net transfer of the EDI exchange area: the manifest of a file (protocol, file,
    // recipient tax id, document word, number, date, language), the send of a file with its
    // manifest (the platform's document id, empty with Error), and the Facturae e-invoice of an
    // invoice (the file, empty when none). Unset: nothing goes to the platform.
    struct TZoveNet
    {
        std::function<QString(const QString& Protocolo, const QString& Archivo, const QString& CIF,
                              const QString& TipoDocumento, const QString& NumeroDocumento, const QDateTime& Fecha,
                              const QString& Idioma)>
            GetManifestZoveNet;
        std::function<QString(const QString& Archivo, const QString& Manifiesto, QString& Error)> EnviarArchivoZoveNet;
        std::function<QString(int NumeroFactura, const TDatosFacturae& Datos)> GenerarFacturae;
        // Sends a document ("Albaran"...) to the platform: empty when sent, else the text to show.
        std::function<QString(const QString& TipoDocumento, int NumeroDocumento)> EnviarDocumentoZoveNet;
        // The documents sent through the platform of a format, type, state and super-state ("*":
        // any), one "|" line each: id, type, super-state, state, format, date and time, number,
        // function, partner name, partner tax id, its qualifier, audit message ("·" for line
        // breaks). Error set (and no line) when the platform refused.
        std::function<QStringList(const QString& Formato, const QString& Tipo, const QString& Estado,
                                  const QString& SuperEstado, QString& Error)>
            GetListaDocumentosEnviadosZoveNet;
    };
    static TZoveNet& ZoveNet();
    // The Facturae dialog of the invoices area: the administrative units and schema of the
    // invoice of a customer with administrative centres; false when the user cancelled.
    // Unset: no e-invoice is sent for such customers.
    using TDialogoFacturae = std::function<bool(int CodigoCliente, int NumeroFactura, TDatosFacturae& Datos)>;
    static TDialogoFacturae& DialogoFacturae();
    // Prints the invoice to a PDF in the private temporary folder, signs it when a signing
    // certificate is configured for invoices, keeps it in BLOBTAB when asked, and sends it: to
    // the Zove Net platform for customers that receive invoices there, else by e-mail. Options:
    // "CodigoImpreso=", "TipoDocumento=", "Masivo". The temporary files are always deleted.
    TResultadoEMail EnviarFacturaPorEMail(int NumeroFactura, const QString& Opciones);
    TResultadoEMail EnviarAlbaranPorEMail(int NumeroAlbaran, const QString& Opciones);
    // A document of a customer (or a supplier) to mail as a PDF: what the e-mail service is told
    // it is.
    struct TDocumentoEMail
    {
        QString Documento;      // "Albaran", "Pedido"
        QString TipoDocumento;  // as the e-mail formats name it
        int Numero = 0;
        int Cliente = 0;
        QDateTime Fecha;
        QString TituloProgreso; // the progress window's title; empty: the listing's
        QString Destinatario = QStringLiteral("Cliente"); // whose document it is ("Proveedor")
    };
    // The road of a document e-mail: the user's right to the listing Titulo, the document
    // printed to a PDF of the private temporary folder by Listado (complete when it returns),
    // the e-mail service; the files are deleted on every way out. Options: "CodigoImpreso=",
    // "TipoDocumento=", "Masivo". The progress window shows "Listando...", "Imprimiendo <type>
    // en formato PDF..." and "Enviando correo electrónico..." as the steps come, and closes on
    // every way out.
    TResultadoEMail EnviarDocumentoPorEMail(const TListadoPDF& Listado, const QString& Titulo,
                                            const TDocumentoEMail& Documento, const QString& Opciones);
    // The same road with its last step given: Enviar sends the written PDF (false, with Error,
    // when the message did not leave), for documents whose message is composed by their caller.
    using TEnvioPDF = std::function<bool(const QString& Pdf, QString& Error)>;
    TResultadoEMail EnviarDocumentoPorEMail(const TListadoPDF& Listado, const QString& Titulo,
                                            const TDocumentoEMail& Documento, const QString& Opciones,
                                            const TEnvioPDF& Enviar);
    // The PDF signer (the framework's unless replaced): false when the signed file was not written.
    std::function<bool(const QString& Origen, const QString& Destino)> FirmarPDF;
    // The e-mail service (the data module's unless replaced): false, with Error, when not sent.
    std::function<bool(const QString& Datos, const QString& Opciones, QString& Error)> EnviarEMail;
    // The program right of the current user (the data module's unless replaced).
    std::function<bool(const QString& TituloPrograma)> AccesoPrograma;

    // ---- Zove Net party and preference documents ----
    // Plausible tax id for the platform: longer than 8 characters, without ".", "-", "/" or
    // blank (no check digit; the tax-id check of the framework is ::EsCIFValido).
    static bool EsCIFValido(const QString& CIF);
    // The party register of the customers in the code range (bound as integers); empty when
    // no customer has a plausible tax id, a bound is not a number or the query fails.
    QString GetDatosClienteZNE(const QString& DesdeCliente, const QString& HastaCliente);
    static QString GetDatosConfiguracionZNE(
        const QString& CorreoRemitenteDefecto, const QString& TituloMensajeDefecto, const QString& CuerpoMensajeDefecto,
        const QString& CorreoRemitenteES, const QString& TituloMensajeES, const QString& CuerpoMensajeES,
        const QString& CorreoRemitenteEN, const QString& TituloMensajeEN, const QString& CuerpoMensajeEN,
        const QString& CorreoRemitenteFR, const QString& TituloMensajeFR, const QString& CuerpoMensajeFR,
        const QString& ClavePublica, const QString& CodigoEAN, const QString& InformacionWebRelaciones);
    // Write the documents (UTF-8 with BOM) into the platform's folder and send them; empty
    // when done, else the reason.
    QString EnviarDatosClienteZNE(const QString& Datos);
    QString EnviarDatosConfiguracionZNE(const QString& Datos, const QDateTime& Ahora = QDateTime::currentDateTime());
    // The file name of the preferences' time-stamped copy.
    static QString NombreCopiaPreferencias(const QDateTime& Ahora);

    // ---- Companion module ----
    // Whether an operation is handed to the companion module (its name in the redirect list,
    // which is empty in this system).
    bool MetodoExtImplementado(const QString& Metodo) const;

    // ---- Works invoices (works edition only) ----
    // The guarantee retention of a sales invoice's works invoice; 0 outside the works edition
    // or without works invoice.
    TImporte CalculaImporteRetencionObra(int NumeroFactura);
    // The totals of a works invoice by position (all 0 when it does not exist); amounts
    // rounded to the invoice currency's decimals (the base currency's with DecimalesPrograma).
    TTotalesObra CalculaTotalesFacturaObra(int NumeroFactura, bool DecimalesPrograma = false);
    // Whether the program runs as the works edition.
    static bool EsEdicionObras();

    TSqlConnection& Conexion() const;
    // The company database the module works on (for a caller's transaction).
    TXOQDatabase* Database() const { return m_db; }
    // The folder of the Zove Net documents (the EDI parameters'), as stored.
    QString CarpetaZoveNet() const;

private:
    // The bills from the header's values, in the order of the columns the bills read.
    bool VencimientosDeCabecera(int NumeroFactura, const QVector<QVariant>& Cabecera);
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {}) const;
    // A read of the bills' master data: answered from the batch's memory while a
    // TLoteVencimientos lives (a failed read is not kept).
    TSqlResult LeerEnLote(const QString& Sql, const QVariantList& Valores = {}) const;
    // False when the query failed; Resultado: the first value of the answer, null when none.
    bool Consultar(const QString& Sql, const QVariantList& Valores, QVariant& Resultado) const;
    // The first value of the answer; null when none or when the query failed.
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {}) const;
    void AsegurarTabla(const QString& Tabla) const;
    // Empty when every line of the note got its commission, else the reason.
    QString CalcularComisionesAlbaran(int NumeroAlbaran);
    QString ValorInstruccion(const QString& Tabla, int Codigo, const QString& NombreCampo);
    int PrimeraSerieFuncion(const QString& Funcion);
    int DecimalesMoneda(int CodigoMoneda) const;
    QString Encadenar(int NumeroFactura, bool TicketBAI);
    QString ListaNoComputables(const QString& Columnas, const QDateTime& Desde, const QDateTime& Hasta,
                               bool LineasAlbaran);

    struct TDocumentoValidacion;
    QString ParametroGeneralValidacion(const QString& Nombre) const;
    QString Certificado(const QString& Cual) const;
    std::shared_ptr<TServiciosTributariosVentas> Tributarios() const;
    // The movements of one line whose fields Datos reads (its text or its header and row); their
    // numbers written on the line's row, or put in Numeros when given.
    template <typename Campos>
    QString InsertarMovimientoLeido(const Campos& Datos, const QString& Opciones, QVariantMap* Numeros);
    int ContarValidacion(const QString& Sql, const QVariantList& Valores, QString& Lineas) const;
    QString FuncionSerieDocumento(const QVariant& Numero) const;
    QString ValidarCertificados();
    QString ValidarBienesYServicios(int NumeroFactura, int CodigoCliente, const QStringList& Lineas);
    QString ValidarLineasAlbaran(int NumeroAlbaran, const QString& EtiquetaAlbaran, bool Provisional);
    QString ValidarImpuestosFactura(const TDocumentoValidacion& d, const QVariantMap& f,
                                    const std::function<TImporte(const QString&)>& Importe,
                                    const TFacturaAValidar* Preparada);
    QDateTime FechaOperacionValidacion(int NumeroFactura, const QVariantMap& f, const TFacturaAValidar* Preparada);
    QString IsoPais(const QVariant& CodigoPais, QString& Lineas) const;
    void LeerDatosComunes(TDocumentoValidacion& d, QString& Lineas);
    QString ValidarSeriesYClave(const TDocumentoValidacion& d);
    QString ValidarIdentificador(const TDocumentoValidacion& d);
    QString ValidarPrefijoIntracomunitario(const TDocumentoValidacion& d);
    QString ValidarDireccion(const TDocumentoValidacion& d, bool TicketBAI);
    QString ValidarNombres(const TDocumentoValidacion& d, const QString& CampoNombres);
    QString ValidarSimplificada(const TDocumentoValidacion& d);
    int EscribirFacturaDefinitiva(int CodigoSerie, const QString& Funcion, const QVariantMap& Provisional, QString& Msg);
    int CopiarAlbaranRectificativo(int NumeroAlbaran, int NumeroFactura, bool Diferencias, const QDateTime& Fecha,
                                   const QDateTime& Hora, const QString& ClaveTipo);
    void CopiarLineaRectificativa(int NumeroAlbaran, int Linea, int Nuevo, bool Diferencias, const QDateTime& Fecha,
                                  const QDateTime& Hora);
    void ReingresarMovimiento(int Movimiento, int Nuevo, int Linea, const QDateTime& Fecha, const QDateTime& Hora);
    void AnadirLineaOrdenFabricacion(const QString& DescripcionAmpliada, int Albaran, int Linea);
    QString EncadenarEntreEmpresas(int NumeroFactura, bool TicketBAI, const QString& Comportamiento);
    QString ComportamientoEmpresa() const;
    QString EnlazarAnterior(int NumeroFactura, const QVariant& Anterior);
    TResultadoEMail EnviarPorZoveNet(int NumeroFactura, int Cliente, const QString& Archivo);
    // The Facturae e-invoice of a bulk e-mail: appended ("|" and the file) to Archivo when it
    // travels; otherwise why nothing is sent.
    TResultadoEMail FacturaeMasiva(int NumeroFactura, int Cliente, QString& Archivo);
    bool EnviarEMailDocumento(const QString& Datos, const QString& Opciones, QString& Error);

    TXOQDatabase* m_db = nullptr;
    QVariantMap m_parametros; // keys upper-cased
    // The batch's reads of master data (see TLoteVencimientos).
    struct TLecturasLote;
    std::shared_ptr<TLecturasLote> m_lote;
    TEfectosEnLista* m_efectosEnLista = nullptr;
    // The columns of a bill table ("COBRO", "PAGO") as a bound list takes them.
    QList<TColumnaLista> ColumnasEfectos(TSqlConnection& Conexion, const QString& Tabla, const QString& Columnas);
};

// The running program's sales module (nullptr while none lives).
TMDFacturacion* MDFacturacion();
