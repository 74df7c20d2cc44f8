#pragma once
// The bills data module: the receivable bills of COBRO and the payable bills of PAGO, which the
// invoicing of sales and purchases writes (one row per due date). It reads the bills parameters
// (PARAEFEC, one row; a database without it reads as empty values at every call, so a change is
// seen at once) and gives the services over bills: their amount in the base currency and
// currency, their holder, the grouping bills (recognised by the number ranges of PARAEFEC,
// numbered, made and undone in one transaction, their state carried to the bills they group)
// and the average supplier payment period of an exercise. Runs without windows.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;
class TSqlConnection;
class TXOQDatabase;
struct TSqlResult;

class TMDEfectos : public QObject
{
    Q_OBJECT
public:
    // The module over the company's own bills, or those of accounting company EmpresaContable
    // (its tables named through the accounting-company prefix on the same connection).
    TMDEfectos(TXOQDatabase* Database, int EmpresaContable = 0, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // The key of a bill.
    struct TClaveEfecto
    {
        int Ejercicio = 0;
        int NumeroEfecto = 0;
        int NumeroOrden = 0;
        QString Referencia() const;
        bool operator==(const TClaveEfecto&) const = default;
    };
    // A bill key written "exercise/number/order" or "exercise;number;order" (a trailing
    // separator allowed); false when a part is not an integer.
    static bool LeerReferencia(const QString& Referencia, TClaveEfecto& Clave);
    // ";" turned into "/" and a trailing "/" dropped.
    static QString ClaveConSeparador(const QString& Clave);

    // ---- Parameters (PARAEFEC) ----
    // A column of the parameters row, trimmed; empty without the table or its row.
    QString Parametro(const QString& Campo) const;

    // ---- Amount, currency and holder ----
    // The bill's Importe at its Cambio (0 counts as 1), rounded to the base currency.
    double ImporteEfectoAlCambio(TDataSet* Tabla) const;
    static double ImporteEfectoAlCambio(double Importe, double Cambio);
    // The abbreviation of the bill's currency; empty when the currency does not exist.
    QString AbreviaturaMonedaEfecto(TDataSet* Tabla) const;
    QString AbreviaturaMonedaEfecto(int CodigoMoneda) const;
    // The holder of a bill ("exercise/number/order" of COBRO, or of PAGO with Tipo "Pago"):
    // name, company name, address, postcode, town and province (six texts, empty when unknown).
    // A customer's payment address wins over the invoice's; a supplier's holder comes from the
    // supplier invoice of the bill's exercise and number, else from the account.
    QStringList DireccionPagoDocumento(const QString& NumeroDocumento,
                                       const QString& Tipo = QStringLiteral("Cobro")) const;

    // ---- Due dates ----
    // The earliest and the latest due date of an exercise's receivable bills (bills without a
    // due date left out); false when it has none.
    bool VencimientosEjercicio(int Ejercicio, QDate& Primero, QDate& Ultimo) const;

    // ---- States ----
    // Whether a payable bill comes from a negative issued invoice (orders from 100, amount not
    // negative) while GestionEfectosNegativos is not "SI".
    bool EsPagoDeFacturaEmitida(int Ejercicio, int NumeroEfecto, int NumeroOrden) const;
    // True unless the state is one of a bill not yet posted.
    static bool EsEfectoCobroContabilizado(const QString& Situacion);

    // ---- Grouping bills ----
    // Whether Referencia is the reference of a grouping bill of kind Tipo ("Cobro" or "Pago",
    // any case): its number lies within the kind's range of PARAEFEC, bounds included.
    bool EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia) const;
    // The next grouping-bill number of a kind: the highest in the range (within ElEjercicio when
    // the counter restarts per exercise) plus 1, the lower bound when the range has none yet;
    // 0 without a range.
    int SiguienteEfectoAgrupacion(int ElEjercicio, const QString& Tipo) const;
    // Copies the current bill's state to the bills it groups when it is a grouping bill (in the
    // caller's transaction). The dataset is a table or query of COBRO or PAGO.
    bool CambiarSituacionEfectosAgrupados(TDataSet* Tabla);
    // Sets a bill's state and, when it is a grouping bill, that of the bills it groups, all or
    // nothing. False (MsgError says why) when nothing was changed.
    bool CambiarSituacionEfecto(const QString& Tipo, const TClaveEfecto& Efecto, const QString& Situacion,
                                QString& MsgError);
    // Groups bills of one account of a kind under a new grouping bill of exercise Ejercicio
    // (the next number of the range, order 1, the sum of their amounts, the latest due date,
    // the first bill's account, currency, state and invoice date) and writes its reference into
    // theirs: all or nothing. The grouping bill's key, or an empty key (Ejercicio 0) with
    // MsgError.
    TClaveEfecto AgruparEfectos(const QString& Tipo, int Ejercicio, const QList<TClaveEfecto>& Efectos,
                                QString& MsgError);
    // Frees the bills of a grouping bill and deletes it: all or nothing.
    bool DesagruparEfectos(const QString& Tipo, const TClaveEfecto& Agrupacion, QString& MsgError);

    // ---- Average supplier payment period ----
    // The figures of an exercise: paid operations (payment lines dated in the exercise) and
    // pending ones (no payment line, or one after the exercise), each with its amount-weighted
    // days beyond the legal term; the period weighs both by their amounts. Invoices before
    // 29 January 2016 never count. A zero amount gives 0, never an undefined ratio.
    struct TPeriodoMedioPago
    {
        double RatioOperacionesPagadas = 0;
        double ImporteTotalPagosRealizados = 0;
        double RatioOperacionesPendientesPago = 0;
        double ImporteTotalPagosPendientes = 0;
        double PeriodoMedioPagoProveedores = 0;
        QString Nota; // why a figure is 0 or could not be read
        bool Ok = true;
    };
    TPeriodoMedioPago PeriodoMedioPagoProveedores(int Ejercicio, int PlazoLegalPago, const QDate& FechaInicio);
    // The same as five "Name=Value" lines, each ending in CR LF, numbers as "#,##0.00".
    QString InfoPeriodoMedioPagoProveedores(int Ejercicio, int PlazoLegalPago, const QDate& FechaInicio);
    // The first invoice date the period ever counts.
    static QDate FechaMinimaPeriodoMedioPago() { return QDate(2016, 1, 29); }

private:
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {}) const;
    // "COBRO" or "PAGO" for a kind ("" for any other).
    static QString TablaTipo(const QString& Tipo);
    // A bills table of this module's company as SQL names it.
    QString Tabla(const QString& Nombre) const { return m_prefijo + Nombre; }
    // The bounds of a kind's grouping range; false when it has none or it is malformed.
    bool RangoAgrupacion(const QString& Tabla, int& Desde, int& Hasta) const;
    // The payment concepts of the period: those of PARACONT and those whose function is paying
    // invoices.
    QList<int> ConceptosPago(bool& Ok) const;
    // Parses the document lists of the payment lines once into a session table of
    // (reference, account, date).
    bool CrearEnlacesPago(const QList<int>& Conceptos, QString& Error);

    TXOQDatabase* m_db;
    QString m_prefijo;
};

// The bills module of the open company; null before a company is open.
TMDEfectos* MDEfectos();
