#pragma once
// The fiscal-invoice data module: builds the fiscal invoice model of a sales invoice (FACTURA
// joined with its customer) and the TicketBAI detail lines of its delivery-note lines and
// document charges. Reads only: nothing is written to the database.

#include "tax/services/FacturaFiscal.h"
#include "core/data/module/Numeracion.h"

#include <QHash>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TModuloDatos;
struct TSqlResult;

// The series function under which an invoice number's series is looked up.
inline const QString kFuncionSerieFacturas = TFuncionSerie::NombreDe(TFuncionSerie::Facturas);

// One row of a query, read by column name.
class TFilaDatos
{
public:
    TFilaDatos() = default;
    TFilaDatos(const TSqlResult& resultado, int fila = 0);
    // Every row of a result, sharing one index of its columns.
    static QList<TFilaDatos> Filas(const TSqlResult& resultado);
    bool Vacia() const { return m_valores.isEmpty(); }
    bool Tiene(const QString& columna) const;
    QVariant Valor(const QString& columna) const; // raises std::runtime_error when absent
    QString Texto(const QString& columna) const;
    TImporte Importe(const QString& columna) const;
    qint64 Entero(const QString& columna) const;
    QDateTime Fecha(const QString& columna) const;

private:
    // The columns by their lower-case names and as spelled, shared by the rows of one result
    // (and by the next result of the same columns).
    std::shared_ptr<const QHash<QString, qsizetype>> m_columnas;
    QVector<QVariant> m_valores;
};

class TMDCFactura : public QObject
{
    Q_OBJECT
public:
    explicit TMDCFactura(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr,
                         TModuloDatos* Modulo = nullptr);

    // The operation date of a sales invoice (the last delivery date of its lines), given by the
    // sales module; not set or invalid: the invoice states no operation date.
    std::function<QDateTime(int NumeroFactura)> FechaUltimaOperacion;
    // The company's VAT regime ("Recargo de Equivalencia", "Simplificado", "IVA de Caja"...),
    // given by the accounting link; not set: the general regime.
    std::function<QString()> RegimenIva;

    // The invoice's columns its fiscal record is made of (not the whole row) with
    // CLIENTE.ClaveIdPaisResidencia and its series (SerieDocumento,
    // FuncionSerieDocumento, ModalidadIVASerieDocumento); an empty row when none.
    // `ColumnaAdicional`, select expressions of the program's own (never outside text) whose
    // "?" take `ValoresAdicionales`, is read with them, from the tables `UnionAdicional` joins
    // (the program's own text too): a caller that checks more of the invoice reads it in the
    // same statement. The row also brings the ISO code of the invoice's country
    // (CodigoPaisISODocumento) and what EsFacturaServicios reads of the lines' articles.
    // `Serie`: the invoice's series when the caller has chosen it (SeriesOfNumber over the
    // series it read in its transaction), joined by its code instead of looked up in the
    // statement.
    TFilaDatos LeerFactura(int NumeroFactura, const QString& ColumnaAdicional = {},
                           const QVariantList& ValoresAdicionales = {},
                           const QString& UnionAdicional = {},
                           std::optional<qint64> Serie = std::nullopt) const;

    // The model of the sales invoice in `Fila`, or with EsFacturaContable of the entry of the
    // accounting's issued-invoice book (an EMITIDA row with its account's data, as
    // SentenciaContable12 reads it); nothing for an empty row. Raises std::runtime_error when
    // the row or a rectified invoice cannot be read.
    // `FilaDeFactura`: the row is of that very invoice as LeerFactura reads it, so
    // its detail lines take their charges from it instead of reading the invoice again.
    std::optional<TFacturaFiscal> GetFacturaFiscal(const TFilaDatos& Fila, bool EsFacturaServicios,
                                                   int NumeroDocumento, bool EsFacturaContable = false,
                                                   bool FilaDeFactura = false) const;

    // ---- What the tax records read of the accounting's books (the accounting company's
    // database, see PrefijoContable) ----
    // A part of a rectified-document reference "year/number" or "number": Campo "Ejercicio"
    // gives the year (Ejercicio when the reference holds none), "NumeroFacturaRectificada" the
    // number, any other name "year/number". Empty for an empty reference; a part that is no
    // integer raises std::runtime_error.
    static QString GetValorCampoFraRectificada(const QString& Campo, const QString& Numero, int Ejercicio);
    // The titles of the accounts of the entry's lines whose concept has the function Tipo, each
    // once, in alphabetical order, joined by ", " and cut to Caracteres; empty when none.
    QString GetDescripcionOperacion(int Ejercicio, int NumeroAsiento, const QString& Tipo, int Caracteres) const;
    // The total of a book entry: its bases, plus VAT and surcharge unless the operation
    // declares only bases (intra-community, reverse charge, self-billing, exempt place);
    // amounts as stored.
    TImporte CalculaTotalFacturaEmitida(int Ejercicio, int NumeroDocumento) const;
    // Whether an operation of that origin totals its bases alone: the VAT is the customer's
    // (intra-community, reverse charge) or there is none to charge (self-billing, exempt place).
    static bool TotalSoloBases(const QString& Origen);
    // The book entry with its account, as the chapter 1.2 requests read it; an empty row when
    // there is none.
    TFilaDatos LeerDocumentoContable(int Ejercicio, int NumeroDocumento) const;

    // Whether the lines of that article count their quantity in the alternative sales unit
    // while its prices are in the main one (their quantity is then Cantidad2), given by the
    // stock module; not set: every line counts in the main unit.
    std::function<bool(const QString& CodigoArticulo)> CantidadEnUnidadAlternativa;

    // The detail lines of an invoice. Opciones: "Provisional" reads a provisional invoice
    // (FACTURA2 and the lines that carry its provisional number); with it "TablaTemporal=T,"
    // reads the header from table T and "TablaLTemporal=L," the lines from table L (by their
    // NumeroFactura). The works edition reads the lines of the works invoices (LFACTROB)
    // that became the invoice. A table name that is not a plain name raises
    // std::runtime_error.
    TListaLineasDetalleTicketBAI GetLineasDetalleParaTicketBAI(int NumeroFactura,
                                                               const QString& Opciones = {}) const;
    // The same for an invoice of FACTURA whose row (FACTURA.*) is already read.
    TListaLineasDetalleTicketBAI GetLineasDetalleParaTicketBAI(int NumeroFactura,
                                                               const TFilaDatos& Cabecera) const;

    // The invoice's articles are all services (their one accounting function is "Servicios").
    bool EsFacturaServicios(int NumeroFactura) const;
    // The same from the invoice's row as LeerFactura reads it (asking the database only for
    // a row read otherwise).
    bool EsFacturaServicios(int NumeroFactura, const TFilaDatos& Fila) const;

    // ---- LROE requests of chapter 1.1: each invoice travels as its stored TicketBAI file ----
    // ListaFacturas: one invoice number a line. Each answers the XML text of the request's root
    // element and fills ListaFacturasProcesadas ("number=number" lines, CR LF) and
    // ListaDocumentos ("number," for each) with the invoices put in it; an invoice that does
    // not exist is left out. Raise std::runtime_error when an invoice cannot be read or has no
    // stored file. With EsFacturaContable each line is an entry "year|number" of the VAT book
    // EMITIDA (in the accounting company's database), named by its number in the processed
    // list and sent with the record stored for table "EMITIDA".
    QString GetXML_CSG_240(const QString& EjFactura, const QString& ListaFacturas,
                           bool EsFacturaContable, QString& ListaFacturasProcesadas,
                           QString& ListaDocumentos);
    QString GetXML_CSG_240_Anulada(const QString& ListaFacturas, const QString& EjFactura,
                                   bool EsFacturaContable, QString& ListaFacturasProcesadas,
                                   QString& ListaDocumentos);
    QString GetXML_CSG_140(const QString& EjFactura, const QString& ListaFacturas,
                           bool EsFacturaContable, QString& ListaFacturasProcesadas,
                           QString& ListaDocumentos);
    QString GetXML_CSG_140_Anulada(const QString& ListaFacturas, const QString& EjFactura,
                                   bool EsFacturaContable, QString& ListaFacturasProcesadas,
                                   QString& ListaDocumentos);
    // ---- LROE requests of chapter 1.2: each invoice declared field by field ----
    // Accion "Modificacion" makes a modification request, any other text a registration. The
    // lists as above, except that an invoice issued by a third party is named by the third
    // party's number. Raise std::runtime_error when an invoice or its model cannot be read.
    QString GetXML_SSG_240(const QString& EjFactura, const QString& ListaFacturas,
                           const QString& Accion, bool EsFacturaContable,
                           QString& ListaFacturasProcesadas, QString& ListaDocumentos);
    QString GetXML_SSG_140(const QString& EjFactura, const QString& ListaFacturas,
                           const QString& Accion, bool EsFacturaContable,
                           QString& ListaFacturasProcesadas, QString& ListaDocumentos);
    // "" or "<database>.dbo.": where the VAT book EMITIDA and the ledger accounts are (the
    // accounting company of the sales parameters); false for an unusable database name.
    bool PrefijoContable(QString& Prefijo) const;
    // General parameters of the company ("CIF", "RazonSocial", "CodigoEpigrafe").
    std::function<QString(const QString& Nombre)> ParametroGeneral;

private:
    // Where the detail lines of an invoice come from.
    struct TFuenteLineas {
        QString Cabecera, Lineas, Columnas, Clave, Orden;
    };
    TFuenteLineas FuenteLineas(const QString& Opciones) const;
    TListaLineasDetalleTicketBAI LineasDetalle(int NumeroFactura, const TFuenteLineas& fuente,
                                               const TFilaDatos& cab) const;
    struct TGrupoIVA {
        TImporte TipoIVA, TipoRgo;
        TImporte Base, Cuota, Recargo;
    };
    QList<TGrupoIVA> GruposIVA(const TFilaDatos& f) const;
    TImporte AlCambio(const TImporte& valor, double cambio, const QString& opciones = {}) const;
    TSqlResult Consultar(const QString& sql, const QVariantList& valores) const;
    bool EsFuncionSimplificada(const QString& funcion) const;
    void Rectificacion(TFacturaFiscal& ff, const TFilaDatos& f, bool contable) const;
    void Desglose(TFacturaFiscal& ff, const TFilaDatos& f, const QList<TGrupoIVA>& grupos,
                  bool servicios, bool porOperacion, const QDateTime& referencia) const;
    QString Clave(const TFilaDatos& f, const QString& funcionSerie, bool contable) const;
    // The book's prefix, raising std::runtime_error when the accounting database is unusable.
    QString Contable() const;
    // A parameter of the accounting (PARACONT of the accounting company), by column name.
    QString ParametroContable(const QString& columna) const;
    // Whether the book entry's journal entry has a line on an account beginning with `cuenta`
    // (an exact account when `exacta`).
    bool AsientoConCuenta(int ejercicio, int asiento, const QString& cuenta, bool exacta) const;
    TImporte RetencionAsiento(int ejercicio, int asiento) const;
    bool EsDocumentoContableServicios(int ejercicio, int asiento) const;
    struct TDocumentoLROE;
    using TCuerpoLROE = std::function<void(const TDocumentoLROE&)>;
    void RecorrerDocumentosLROE(const QString& lista, bool esFacturaContable, bool leeFila,
                                QString& procesadas, QString& documentos,
                                const TCuerpoLROE& cuerpo) const;
    struct TDocumentoLROE12 {
        int Numero = 0;
        TFacturaFiscal Modelo;
        bool Servicios = false;
        // The rental data: of the invoice's customer, or of the book entry's account.
        QString TipoFuncion, SituacionInmueble, ReferenciaCatastral;
        int Ejercicio = 0;     // book entries only
        TImporte Retencion;    // the withholding declared with the invoice
    };
    using TCuerpoLROE12 = std::function<void(const TDocumentoLROE12&)>;
    void RecorrerFacturasLROE12(const QString& lista, bool esFacturaContable, QString& procesadas,
                                QString& documentos, const TCuerpoLROE12& cuerpo) const;
    QByteArray ArchivoTicketBAI(const TDocumentoLROE& documento, const QString& idObjeto) const;
    // The activity epigraphs of a document's lines (of the revenue lines of a book entry's
    // journal entry), one row each, or one per epigraph when `agrupados`.
    TSqlResult Epigrafes(bool contable, int ejercicio, int numero, bool agrupados) const;
    QString Parametro(const QString& nombre) const;

    TXOQDatabase* m_db;
    TModuloDatos* m_modulo;
};
