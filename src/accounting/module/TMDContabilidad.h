#pragma once
// The accounting data module of one accounting company: its parameters (PARACONT), the calendar
// of the accounting exercise, tax periods, posting-mask checks, journal entries and lines, the
// balances of accounts and groups (SALDO) and budgets, counter-entries and the regeneration of
// balances. A module is made for one company and stays bound to it: its SQL names that company's
// tables through the accounting-company prefix (a PostgreSQL schema, an attached SQLite
// database) on the connection it was given, so a posting run for company B asks for B's module
// and every write lands in the run's one transaction. It never re-points a live module.
// What it asks of the user goes through the data layer's hooks, so it runs without windows.

#include "accounting/module/TRepartoAnalitica.h"
#include "platform/base/Importe.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TXOQDatabase;
class TSqlConnection;
struct TSqlResult;

class TMDContabilidad : public QObject
{
    Q_OBJECT
public:
    // The module of accounting company EmpresaContable (0 or the active company: the company's
    // own tables) on the connection of Database. Reads the parameters (ModuloDatosCreate).
    TMDContabilidad(TXOQDatabase* Database, int EmpresaContable = 0, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;
    int EmpresaContable() const { return m_empresa; }
    // The name of an accounting table of this module's company, as SQL on the module's
    // connection writes it ("APUNTE" or "<database>.dbo.APUNTE").
    QString Tabla(const QString& Nombre) const;

    // ---- Creation and parameters ----
    // Reads PARACONT again and sets the state fields below. False when the row cannot be read
    // (the defaults then stand).
    bool ModuloDatosCreate();
    // A column of the PARACONT row as read at creation (null when unknown).
    QVariant Parametro(const QString& Campo) const;
    QString ParametroTexto(const QString& Campo) const;
    int ParametroEntero(const QString& Campo) const;
    int DigitosCuentas() const;

    int MesInicioEjercicio = 1;
    QString TipoCampoDestino = QStringLiteral("ftString");
    QString TipoCampoDestino2 = QStringLiteral("ftString");

    // ---- Calendar of the exercise ----
    // The exercise of a date: the company's database function for the active company; for
    // another accounting company the same rule over that company's first month. 0 when unknown.
    int GetEjercicio(const QDateTime& Fecha);
    QDate GetFechaInicioEjercicio(int Ejercicio) const;
    QDate GetFechaInicioEjercicio(const QDate& Fecha) const;
    QDate GetFechaFinEjercicio(int Ejercicio) const;
    QDate GetFechaFinEjercicio(const QDate& Fecha) const;
    int GetMesReal(int MesRelativo) const;
    int GetMesRelativo(int MesReal) const;
    // First day ("Desde") or last day (anything else) of relative month MesRelativo.
    QDate GetFechaReal(int Ejercicio, int MesRelativo, const QString& Condicion) const;
    void GetDesdeHastaFechaReal(int Ejercicio, int DesdeMesRelativo, int HastaMesRelativo, QDate& DesdeFecha,
                                QDate& HastaFecha) const;
    // Whether entries may be written on Fecha in ElEjercicio. Options: "Texto:<t>," appended to
    // the warnings, "Silenciosa", "NoCheckFechaCierre", "EsFactura".
    bool TestFechaContableOk(int ElEjercicio, const QDate& Fecha, const QString& Opciones = {});
    bool TestDesdeHastaMesOk(int DesdeMes, int HastaMes);

    // ---- Tax periods ----
    // Today as the database server gives it; tests pin it.
    std::function<QDate()> Hoy;
    // The tax period "yyyy/mm" of an invoice dated FechaReferencia. Options: "FuncionSerie=<f>".
    QString CalcularPeriodoImpositivo(const QDate& FechaReferencia, const QString& Opciones = {});
    // Whether the period "yyyy/mm" may still receive invoices today.
    bool EsPeriodoImpositivoValido(const QString& Periodo);
    // Fills the empty tax periods of both VAT books from their journal lines. False with
    // MsgError "Error: ..." when a statement fails.
    bool AsignarPeriodoImpositivo(QString& MsgError);

    // ---- Posting masks ----
    // The account and concept each function slot of a mask gets. False, with the reason
    // shown, when the mask misses a slot the posting needs.
    bool TestMascaraVentasOK(int NumeroMascara, QStringList& CuentasMascara, QList<int>& ConceptosMascara);
    bool TestMascaraComprasOK(int NumeroMascara, QStringList& CuentasMascara, QList<int>& ConceptosMascara);
    bool TestMascaraInventarioOK(int NumeroMascara, QStringList& CuentasMascara, QList<int>& ConceptosMascara);
    static const QStringList& FuncionesMascaraVentas();
    static const QStringList& FuncionesMascaraCompras();
    static const QStringList& FuncionesMascaraInventario();

    // ---- Journal entries and lines ----
    int SiguienteAsientoDisponible(int Ejercicio, int NumeroDiario = 0);
    int SiguienteAsientoDisponibleAnalitica(int Ejercicio);
    // Inserts the header under NumeroAsiento, or, when another connection took that number,
    // under the next free one; the number used, 0 when nothing was written (the open
    // transaction marked failed).
    int AgregarAsiento(int Ejercicio, int NumeroAsiento, const QDateTime& FechaAsiento, int NumeroDiario,
                       const QString& Tipo);
    struct TApunte
    {
        int Ejercicio = 0, NumeroAsiento = 0, NumeroApunte = 0;
        QDateTime Fecha;
        int NumeroDiario = 0;
        QString Tipo = QStringLiteral("Normal"), CodigoCuenta;
        int CodigoConcepto = 0;
        QString Descripcion, NumeroDocumento, CodigoContrapartida;
        TImporte ImporteDebe, ImporteHaber;
        QString Destino; // "<first>,<second>"
        QString Observaciones;
        TImporte ImporteOrigen;
    };
    // Inserts one line (amounts rounded to the base currency) and updates the balances; the
    // line number, 0 for a line without amounts, -1 when it failed (the open transaction
    // marked failed).
    int AgregarApunte(const TApunte& Apunte);
    bool CuadreAsientoOK(int Ejercicio, int NumeroAsiento);
    // DescuadreDebe: debits less credits; Ok false when the sums cannot be read.
    bool CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe, bool* Ok = nullptr);
    static bool EsCeroContable(const TImporte& Valor);
    // Deletes an entry's lines (their balances taken back) and its header, in the caller's
    // transaction (its own when none is open).
    bool EliminarAsiento(int Ejercicio, int NumeroAsiento);
    // Whether the exercise has an entry of one of the kinds ("Apertura;Cierre").
    bool HayTipoAsiento(const QString& TipoAsiento, int Ejercicio);
    QString RazonSocialCuenta(const QString& CodigoCuenta);

    // ---- Balances, groups and budgets ----
    // Adds a movement to the balances of the account and of every existing group above it.
    bool ActualizaSaldoCuenta(const QString& CodigoCuenta, const QDateTime& Fecha, const TImporte& ImporteDebe,
                              const TImporte& ImporteHaber);
    // A posting run's balances: while one lives, the module reads the chart once (the groups of
    // each account and its analytic type come from it), and gathers the movements of the run's
    // lines per account or group and exercise instead of updating SALDO at every line; Grabar
    // adds them with relative updates of a slice of rows each, in the run's transaction (call
    // it before the commit). Balances read meanwhile do not hold the run's lines yet. A run
    // (or a run within another) that ends with movements not written marks the open
    // transaction failed and forgets them, so that no line stands without its balances and no
    // later Grabar writes them. The outermost run, as it ends without a failure, has the
    // engine gather the figures of the journal and balance tables it filled in bulk (a first
    // day's posting is otherwise planned as the empty tables it found).
    class TLotePosteo
    {
    public:
        explicit TLotePosteo(TMDContabilidad& Modulo);
        ~TLotePosteo();
        TLotePosteo(const TLotePosteo&) = delete;
        TLotePosteo& operator=(const TLotePosteo&) = delete;
        bool Grabar();

    private:
        TMDContabilidad& m_modulo;
        bool m_propio;
    };
    // How often a locked SALDO row is tried again before the update fails.
    int ReintentosBloqueo = 3;
    bool EsGrupo(const QString& CodigoCuenta) const;
    bool EsCuentaDeBalance(const QString& CodigoCuenta) const;
    static bool EsCuentaTipo(const QString& CodigoCuenta, const QString& AgrupacionesCuentasTipo);
    // Movements of relative months DesdeMes..HastaMes from SALDO, with the opening carried from
    // earlier exercises for balance-sheet accounts. Options: "DesdeHastaMesReal".
    void CalculaSaldosCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMes, int HastaMes,
                             bool CalcularDebe, bool CalcularHaber, TImporte& SaldoD, TImporte& SaldoH,
                             const QString& Opciones = {});
    void CalculaSaldosCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMes, int HastaMes, TImporte& SaldoD,
                             TImporte& SaldoH, const QString& Opciones = {});
    // Movements by days of the account and the accounts below it, with destination ranges
    // ("<first>,<second>") and a kind filter ("[A;B]" only those, "A;B" all but those).
    void CalculaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QString& DesdeDestino,
                                            const QString& HastaDestino, const QDate& DesdeFecha,
                                            const QDate& HastaFecha, TImporte& SaldoD, TImporte& SaldoH,
                                            const QString& Varios = {});
    // The same summed over EmpresasAConsolidar (the module's own company when empty).
    void ConsolidaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QDate& DesdeFecha,
                                              const QDate& HastaFecha, TImporte& SaldoD, TImporte& SaldoH,
                                              const QString& Varios = {});
    void ConsolidaSaldosCuentaSinVariosPorDia(const QString& CodigoCuenta, const QString& DesdeDestino,
                                              const QString& HastaDestino, const QDate& DesdeFecha,
                                              const QDate& HastaFecha, TImporte& SaldoD, TImporte& SaldoH,
                                              const QString& Varios = {});
    // The same for whole relative months of an exercise, without destination ranges.
    void CalculaSaldosCuentaSinVarios(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                                      int HastaMesRelativo, TImporte& SaldoD, TImporte& SaldoH,
                                      const QString& Varios = {});
    // The journal's sums of the account and of every account below it between two dates.
    void CalculaSaldosCuenta(const QString& CodigoCuenta, const QDate& DesdeFecha, const QDate& HastaFecha,
                             TImporte& SaldoD, TImporte& SaldoH);
    // The accounts of a code range over the consolidated companies: sorted, without repeats,
    // one a line (CR LF). Options: "SoloGrupos", "SoloGruposNivelDesde", "SinTitulo".
    QString CreaListaCuentasConsolidada(const QString& DesdeCuenta, const QString& HastaCuenta,
                                        const QString& Opciones = {});
    // Creates the missing groups of 1, 2 and 3 characters above an existing account, each with
    // the title the user gives (an empty answer skips the level).
    void AltaGruposPorDefecto(const QString& CodigoCuenta);
    QList<int> EmpresasAConsolidar;
    TImporte PresupuestoCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                               int HastaMesRelativo);
    TImporte PresupuestoCuenta(const QString& CodigoCuenta, const QString& DesdeDestino, const QString& HastaDestino,
                               int Ejercicio, int DesdeMesRelativo, int HastaMesRelativo);
    TImporte ConsolidaPresupuestoCuenta(const QString& CodigoCuenta, int Ejercicio, int DesdeMesRelativo,
                                        int HastaMesRelativo);
    TImporte ConsolidaPresupuestoCuenta(const QString& CodigoCuenta, const QString& DesdeDestino,
                                        const QString& HastaDestino, int Ejercicio, int DesdeMesRelativo,
                                        int HastaMesRelativo);
    // Rebuilds a group's budget from its detail accounts (Modo "CCoste": from the cost-centre
    // budgets).
    bool RegenerarPresupuestosGrupo(const QString& CodigoGrupo, int Ejercicio, const QString& Modo = {});

    // ---- Counter-entries, regeneration and currency look-ups ----
    // Posts the counter-entry of an entry dated Fecha: "<exercise>/<number>", or "Error: ..."
    // (the caller rolls back; nothing of it stands).
    QString ContabilizarContraasiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha);
    // Rebuilds SALDO of an exercise from the journal: Cuentas "Todo" or codes joined by ",".
    bool RegenerarSaldosCuentas(int Ejercicio, const QString& Cuentas);
    // On PostgreSQL, the journal lines per balance row (both as the engine last counted them)
    // from which the regeneration first sums the lines by account and month and then spreads the
    // months, rather than summing them by account alone: with few lines to each account and
    // month the first grouping folds little and the spread does the work again; with many, the
    // spread over twelve months at every line costs more than the grouping. Either gives the
    // same balances.
    static inline double ApuntesPorSaldoAgrupandoMeses = 20;
    // Inserts the SALDO and PRESPUES rows missing for the accounts of the chart.
    bool CrearSaldosInexistentes(int Ejercicio);
    QDate GetFechaUltimaApertura(int Ejercicio, const QDate& Fecha);
    bool HayRegistroImporteOrigen(int CodigoMoneda, double Cambio);
    // The latest exchange rate of a document on an account; never 0.
    double GetUltimoCambio(const QString& NombreTabla, const QString& NumeroDocumento, const QString& CodigoCuenta);

    // ---- Account look-ups, report groups and memory documents ----
    // A code typed short, completed with zeros to the account length; the zeros go where its
    // first "*" stands ("43*1" gives 430001 with six digits).
    QString NormalizarCuentaContable(const QString& CodigoCuenta) const;
    // A document number of one bill's collection or payment: more than two "/".
    static bool EsDocumentoAuxCobroPago(const QString& NumeroDocumento);
    // The lowest account of an entry's lines whose concept has the function Indicio names
    // ("Funcion=<function>"); "" without "Funcion=".
    QString GetCuentaEnAsiento(int Ejercicio, int NumeroAsiento, const QString& Indicio) const;
    QString GetTituloCuenta(const QString& CodigoCuenta) const;
    // "Contraasiento" for a counter-entry; otherwise the entry's kind followed by ",Compras" or
    // ",Ventas" when its first line's concept is a purchase or a sale. "" when a read fails.
    QString GetTipoAsiento(int Ejercicio, int NumeroAsiento) const;
    // The titles of the accounts of an entry's lines whose concept has the function Tipo, each
    // once, alphabetical, joined by ", " and cut to Caracteres. "" when the read fails.
    QString GetDescripcionOperacion(int Ejercicio, int NumeroAsiento, const QString& Tipo, int Caracteres) const;
    // The destination ("Destino" or "Destino2") of the journal line that registered the invoice
    // of a bill: TipoDocumento "Cobro" (issued) or "Pago" (received), NumeroDocumento
    // "exercise/number". "" for any other kind or destination, or when nothing matches.
    QString DestinoDeDocumento(const QString& TipoDocumento, const QString& NumeroDocumento,
                               const QString& TipoDestino) const;
    // The translated caption of a destination of the journal lines ("Destino", "Destino2",
    // "DestinoContable", "DestinoContable2").
    QString GetTituloCampoDestino(const QString& TipoDestino) const;
    // Over the report lines DesdeInforme..HastaInforme: the groups they add up that the chart
    // lacks while accounts exist under them; the chart's groups no line uses. Each followed by
    // CR LF; a failed read answers its failure text.
    QString GetListaGruposInformesNoDefinidosEnPC(int DesdeInforme, int HastaInforme) const;
    QString GetListaGruposPCNoUtilizadosEnInformes(int DesdeInforme, int HastaInforme) const;
    // Prints an RTF document with its placeholders replaced (Parametros: Name=Value lines) and
    // its note markers removed; false (the reason shown) when it could not be printed.
    bool ImprimirDocumentoMemoria(const QString& FullPathDocumento, const QString& Parametros) const;
    // How an RTF file is printed: the windows install the central data module's print.
    static std::function<bool(const QString& Documento)>& ImpresionDocumentosRTF();
    // The counter with its trailing zeros turned into nines (900000 gives 999999, 0 gives 9).
    static int CompletarConNueves(int Contador);

    // ---- Settlement of a line's document ----
    // Whether the document a journal line names is fully settled: the issued or received
    // invoice of an invoice line, or of a collection or payment line the invoice of the bill it
    // names (for a grouping bill, every invoice of the bills it groups) has its bills in a
    // settled state for at least its total. False for a missing line, an empty document or the
    // document of one bill's collection or payment.
    bool EsApunteConciliadoPorDocumento(int Ejercicio, int NumeroAsiento, int NumeroApunte) const;

private:
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {}) const;
    QVariant Escalar(const QString& Sql, const QVariantList& Valores = {}, bool* Ok = nullptr) const;
    // The TipoCampoDestino of a table: the type of its first column in the table definitions.
    static QString TipoPrimerCampo(const QString& NombreTabla);
    // A VAT book reference "exercise/number"; false when it is not one.
    static bool EjercicioYNumeroDocumento(const QString& NumeroDocumento, int& Ejercicio, int& Numero);
    int CorteDiaPeriodo() const;
    int LimiteAsientosGenerales() const;
    // Writes a header under Numero or the next numbers another connection did not take;
    // Numero becomes the one used. 0 when it failed (the open transaction marked failed).
    int InsertarCabeceraNumerada(int& Numero, const std::function<TSqlResult(int)>& Insertar);
    // The companies of EmpresasAConsolidar, each through a module of its own (this one when
    // the list is empty).
    void PorEmpresa(const std::function<void(TMDContabilidad&)>& Operacion);
    // Debit and credit movements per relative month (1..12) of one SALDO row.
    struct TMovimientoSaldo
    {
        QMap<int, QPair<TImporte, TImporte>> Meses;
    };
    bool SaldoDeGrupo(const QStringList& Codigos, int Ejercicio, const TMovimientoSaldo& Movimiento);
    // A posting run's gathered movements added to their SALDO rows, a slice of rows of one
    // exercise per statement; the rows missing are inserted (on SQLite with their movements).
    bool SumarSaldosLote(const QMap<QPair<QString, int>, TMovimientoSaldo>& Pendientes);
    // One slice; LeerPrimero: look for its rows before updating them, and on return whether the
    // next slice should (none of this one's rows was there).
    bool SumarSaldosTrozo(int Ejercicio, const QList<QPair<QString, const TMovimientoSaldo*>>& Filas,
                          bool& LeerPrimero);
    // The missing rows of a slice inserted: with their movements, PorSumar the rows still to
    // update; or at zero, every row in PorSumar.
    TSqlResult InsertarSaldos(int Ejercicio, const QList<QPair<QString, const TMovimientoSaldo*>>& Filas,
                              bool ConMovimientos, QList<QPair<QString, const TMovimientoSaldo*>>& PorSumar);
    // The codes of the chart that hold the balances of an account during a posting run: the
    // account and every group above it, from the chart read once per run. False when the chart
    // cannot be read.
    bool NivelesLote(const QString& Codigo, QStringList& Niveles);
    // Takes back the balances of an entry's lines into the posting run (FechaSaldos: the date
    // they go to, each line's own when invalid); the lines, empty when the read failed.
    bool DevolverSaldosLineas(int Ejercicio, int NumeroAsiento, const QDateTime& FechaSaldos, TSqlResult& Lineas);
    bool TestMascaraOK(int NumeroMascara, const QStringList& Funciones, QStringList& Cuentas, QList<int>& Conceptos);
    // The report lines of a range (report, elements), the reports' own groups ("report=group"),
    // and the chart's codes: every code, the detail accounts sorted, the groups in code order.
    struct TGruposInformes {
        QList<QPair<int, QStringList>> Lineas;
        QSet<QString> Propios;
        QSet<QString> Codigos;
        QStringList Cuentas;
        QStringList GruposPlan;
    };
    QString LeerGruposInformes(int DesdeInforme, int HastaInforme, TGruposInformes& Grupos) const;
    // Whether one invoice (exercise, number) of a line of kind Tipo ("Cobro", "Pago", "Factura")
    // is settled; NumeroAsiento is the line's entry, which an invoice line's invoice must carry.
    bool DocumentoConciliado(const QString& Tipo, int Ejercicio, int Numero, int NumeroAsiento) const;

    TXOQDatabase* m_db;
    int m_empresa;
    QString m_prefijo;
    QHash<QString, QVariant> m_parametros;
    QHash<QDate, int> m_ejercicios;
    bool m_lote = false;
    QHash<QString, QStringList> m_gruposCuenta;                  // during a TLotePosteo
    // During a TLotePosteo, once read: the chart by case-folded code, its code as the chart
    // spells it and its analytic type.
    bool m_planLeido = false;
    QHash<QString, QPair<QString, QString>> m_planLote;
    QMap<QPair<QString, int>, TMovimientoSaldo> m_saldosPendientes; // during a TLotePosteo
    // During a TLotePosteo: the rows its writes added, by table; when the outermost run ends,
    // the tables that grew in bulk have their figures gathered. Rows taken away or changed in
    // place are not counted: figures that take a table for larger than it is cost a plan no
    // more than its index reads, while those of the empty table it was turn a join over it into
    // a read of it for every row of the other side.
    QHash<QString, qint64> m_filasLote;
    qint64 m_filasAnalizadasLote = 0; // the rows of the run whose figures were gathered
    void AnotarFilasLote(const QString& Tabla, qint64 Filas);
    // Whether the run has added more rows since its figures were last gathered than before.
    bool LoteDuplicado() const;
    void EstadisticasLote();
    QStringList m_tablasDestino{QStringLiteral(""), QStringLiteral("")};

public:
    // ---- Analytic postings ----
    // AgregarApunte, then the analytic distribution of the line written (TipoRepartoAnalitica
    // "Auto": the account's rules only, nothing asked). The line number as AgregarApunte gives.
    int AgregarApunteYAnalitica(const TApunte& Apunte, const QString& TipoRepartoAnalitica);
    // Distributes one journal line by its account's analytic rules or by the user's answer: a
    // separate analytic entry with mirror lines (ContabilidadAnalitica "SI"), or the line split
    // by cost centres within its entry ("CC"). Runs in the caller's transaction. False when the
    // line cannot be read or a write failed (the open transaction then marked failed), or when
    // a cost-centre split does not add up to the line (the line then stays whole).
    bool ActualizarContabilidadAnalitica(int Ejercicio, int NumeroAsientoOrigen, int NumeroApunteOrigen,
                                         const QString& TipoRepartoAnalitica);
    bool ActualizarContabilidadAnaliticaCC(int Ejercicio, int NumeroAsientoOrigen, int NumeroApunteOrigen,
                                           const QString& TipoRepartoAnalitica);
    // Deletes the analytic entry a line links to ("Asiento:N", same exercise) with its balances
    // taken back. True when there is nothing to delete.
    bool EliminarAsientoAnaliticaAsociado(int Ejercicio, int NumeroAsiento, int NumeroApunte);
    // The analytic entry a destination links to: "Asiento:" and a number, nothing else; 0 when
    // it is no link (a cost centre "12" is not entry 12).
    static int AsientoEnlazado(const QString& Destino);
    // Asks the user, before the posting opens its transaction, how a line that will be posted
    // (account, document, amounts) is to be distributed when its account wants the user's
    // answer ("Manual", "Documento"); the answer waits for the line's distribution. No window
    // is ever shown while a transaction is open: a line whose answer was not asked beforehand
    // is distributed there by the account's rules. False when a transaction is open.
    bool SolicitarRepartoAnalitica(const TApunte& Apunte);
    // Drops the answers asked for lines a posting did not write after all.
    void OlvidarRepartosSolicitados();
    // How the user answers a distribution (the window TfCONTIANA; a script in tests and batch
    // runs): it may change, select or empty the rows. Not set, or in a silent run: the
    // proposal stands.
    static std::function<void(TRepartoAnalitica& Reparto)>& PeticionRepartoAnalitica();

    // ---- Due dates of accounting documents ----
    // The bills of an invoice of Importe dated Fecha: "bank;terms" then "dd/MM/yyyy;amount;state"
    // lines, each ending in CR LF; empty when the payment terms are unknown. TipoCuenta
    // "Cliente" or another (a supplier); CodigoCuenta the partner's code or account;
    // CodigoFPagoDef 0 for the partner's terms.
    QString CalcularVencimientos(const QString& TipoCuenta, const QString& CodigoCuenta, const QDateTime& Fecha,
                                 double Importe, int CMoneda, int CodigoFPagoDef);

    // ---- Interest on long-term bills ----
    // Whether an invoice ("Emitida" or received) has a bill due more than 365 days after it.
    bool HayContabilizacionIntereses(int Ejercicio, int NumeroFactura, const QString& TipoDocumento);
    // The legal interest percentage in force at a date (INTERES); 0 without a rate.
    double GetInteresTabla(const QDateTime& FechaReferencia);
    // The annual rate (0.05 for 5 %) that takes ImporteInicial to ImporteFinal between the two
    // dates, both counted; rounded to 4 decimals.
    static double GetTIR(double ImporteFinal, double ImporteInicial, const QDateTime& FechaReferencia,
                         const QDateTime& FechaVencimiento);
    // The interest of an invoice's long-term bills, split by exercise: the total, and one
    // "dd/MM/yyyy|interest|order" line (CR LF) per bill and exercise in ListaIntereses.
    TImporte CalculaInteresesFactura(int Ejercicio, int NumeroDocumento, const QString& TipoDocumento,
                                     QString& ListaIntereses);

private:
    struct TLineaAnalitica;
    bool CuentaSinReparto(const QString& CodigoCuenta) const;
    bool LeerLineaAnalitica(int Ejercicio, int NumeroAsiento, int NumeroApunte, TLineaAnalitica& Linea);
    // Builds the proposal of a line; false when nothing is to be distributed. Preguntar: the
    // user's answer is wanted.
    bool PrepararReparto(const TLineaAnalitica& Linea, const QString& TipoRepartoAnalitica,
                         TRepartoAnalitica& Reparto, bool& Preguntar);
    void ResponderReparto(const TLineaAnalitica& Linea, TRepartoAnalitica& Reparto);
    // Reads a line, builds its proposal and gets the answer: true when there are rows to post;
    // Ok false when the line could not be read.
    bool RepartoDeLinea(int Ejercicio, int NumeroAsiento, int NumeroApunte, const QString& TipoRepartoAnalitica,
                        TLineaAnalitica& Linea, TRepartoAnalitica& Reparto, bool& Ok);
    void PreguntarReparto(TRepartoAnalitica& Reparto);
    QHash<QString, QList<QList<TFilaReparto>>> m_repartosSolicitados;

public:
    // ---- VAT books: look-ups, numbers, rectified invoices, customs documents, assets ----
    // The total of a book row: the bases alone for the origins whose VAT the buyer accounts
    // for or that carry none; otherwise bases, VAT and surcharges. 0 for a missing row.
    double CalculaTotalFacturaEmitida(int Ejercicio, int NumeroDocumento);
    double CalculaTotalFacturaRecibida(int Ejercicio, int NumeroDocumento);
    // One part of a rectified-invoice reference: "Ejercicio", "NumeroFacturaRectificada" or
    // (any other name) both joined by "/".
    static QString GetValorCampoFraRectificada(const QString& NombreCampo, const QString& NumeroFacturaRectificada,
                                               int Ejercicio);
    // The origin of the received invoice a self-invoice of the book Tipo ("EMITIDA",
    // "RECIBIDA") shares its journal line with; "" when it is no self-invoice or none.
    QString GetOrigenAutofactura(int Ejercicio, int NumeroDocumento, const QString& Tipo);
    // "Facturación" when the company's invoicing holds invoices of those dates, else
    // "Contabilidad".
    QString GetProcedenciaFactura(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    // The invoices of a date range not to be counted, as the inside of an IN clause: numbers
    // (issued, invoicing), or "exercise/number" texts.
    QString GetClausulaINFacturasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    QString GetClausulaINEmitidasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    QString GetClausulaINRecibidasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha);
    void ExportarRequerimientoFacturasEmitidas(int Ejercicio);
    void ExportarRequerimientoFacturasRecibidas(int Ejercicio);

    // The next document number of the issued (received) book of an accounting company.
    // Opciones: "Autofactura", "Abono", "Serie:<code>" (issued), "DUA" (received), anything
    // else for an ordinary invoice. 0: no number (numbering by series off, an unknown series,
    // a full range); the caller stops.
    int SiguienteDocumentoVentas(int Ejercicio, int EmpresaContable, const QString& Opciones);
    int SiguienteDocumentoCompras(int Ejercicio, int EmpresaContable, const QString& Opciones);
    // Lets the user pick the invoices a rectifying document rectifies; the updated list, or
    // ValorActual unchanged when nothing is chosen or the user cancels.
    QString SeleccionarNumeroFacturaRectificada(const QString& NombreTabla, const QString& Filtro,
                                                const QString& ValorActual, const QString& OrigenDocumento);
    // Checks a rectified-invoice list; the first failure is shown and answers false.
    bool ValidarNumeroFacturaRectificada(const QString& NombreTabla, const QString& ValorActual,
                                         const QString& OrigenDocumento, double ImporteTotal, int Ejercicio,
                                         const QString& CodigoDestinatario);
    // From DesdeFecha on, the received rows whose rectified list is an internal document
    // number get the supplier's invoice number of that document. MsgError "Error: ..." when it
    // failed (nothing changed).
    void AsignarNumeroFacturaRectificada(const QDate& DesdeFecha, QString& MsgError);
    // The format of a customs document number: 18 characters, 2 digits, 2 letters, then 14
    // letters or digits.
    static bool ValidarNumeroDUA(const QString& Numero);
    double ValorAdquisicionBien(const QString& CodigoBien, const QDateTime& Fecha);
    double AmortizacionAcumuladaBien(const QString& CodigoBien, const QDateTime& Fecha);
    // The group of an asset: its longest proper prefix that is a group asset; "" when none.
    QString GetCodigoBienGrupo(const QString& CodigoBien);
    // Deletes a document's Intrastat items ("Expedicion", "Importacion") from the accounting
    // company's INTRSTAT, in the caller's transaction; false when the delete failed.
    bool EliminarPartidasIntrastat(const QString& TipoTransaccion, const QString& DocumentoOrigen,
                                   int EmpresaContable = 0);
    // How the user picks rows of a table (each row its key values) and edits Name=Value lines
    // ("Cancelada" when cancelled): the windows install the search and the record editor.
    static std::function<QList<QStringList>(const QString& Tabla, const QString& Filtro)>& SeleccionRegistros();
    static std::function<QString(const QString& Lineas, const QString& Titulo, const QString& Columnas,
                                 const QString& Parametros)>&
    EditorRegistroINI();

    // ---- Customs documents paid through an agent's invoice ----
    // Each pending agent invoice (a memo of customs documents, posted after the last closing)
    // becomes one received row of origin "DUA" per document with its own VAT line, in one
    // transaction per agent invoice; MsgInfo gathers what was done, MsgError what failed.
    void ConvertirDocumentosDUA(QString& MsgInfo, QString& MsgError);

    // ---- VAT summaries ----
    // Fill the caller's table Temporal (emptied first) from the books; Parametros are
    // Name=Value lines (see docs/accounting.md). False when a parameter is no value of its kind
    // or a statement failed (the table then stays as it was).
    bool CalculaResumenIVAVentas(const QString& Temporal, const QString& Parametros);
    bool CalculaResumenIVAVentas2(const QString& Temporal, bool RelacionFacturas, const QString& Parametros);
    bool CalculaResumenIVACompras(const QString& Temporal, const QString& Parametros);
    // The warnings of the last summary (a bill of an invoice that totals 0 is skipped).
    QStringList AvisosResumenIVA;

private:
    struct TResumenIVA;
    double TotalFilaLibro(const QString& Libro, int Ejercicio, int NumeroDocumento, const QStringList& SinCuota);
    QString TablaLibro(const QString& Libro, int EmpresaContable) const;
    int SiguienteEnLibro(const QString& Libro, int EmpresaContable, int Ejercicio, qint64 Desde, qint64 Hasta,
                         const QString& Condicion, const QVariantList& Valores, qint64 Vacio);
    QString ClaveFilaRectificada(const QString& NombreTabla, const QStringList& Clave);
    bool ValidarClaveRectificada(const QString& NombreTabla, const QString& Clave, bool Intracomunitario, int Ejercicio,
                                 const QString& CodigoDestinatario);
    QString ListaNoComputables(const QString& Vista, const QString& Columna, const QDateTime& DesdeFecha,
                               const QDateTime& HastaFecha);
    bool ConvertirFacturaAgente(const QVariantMap& Agente, QStringList& Info, QStringList& Errores);
    bool GrabarResumen(const QString& Temporal, const TResumenIVA& Resumen);
};

// The accounting module of the open company; null before a company is open.
TMDContabilidad* MDContabilidad();
