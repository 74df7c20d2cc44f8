#pragma once
// The invoicing engine: turns delivery notes into invoices. One engine lives for one invoicing
// task: the invoice-now command and the point of sale invoice one note through
// FacturacionAutomatica; the batch windows fill the selection (Temporal) themselves, then call
// PrepararFacturas and ActualizarFacturas.
//
// The work tables (selection, prepared headers, line copies) belong to the engine and live in
// its memory: they are private to the session by construction and die with the engine.
//
// Writing: every invoice is whole or absent (its row with number and chain link, the marks of
// its note lines, its bills, its Intrastat items and its TicketBAI signature under one
// savepoint), in groups of invoices committed together, taken under the cross-workstation
// lock "Facturación"; sending to the tax authority follows the commit of the group.

#include "platform/base/Importe.h"
#include "sales/engine/FacturacionComun.h"
#include "platform/db/SqlListas.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TXOQDatabase;
class TSqlConnection;
struct TSqlResult;
class TMDFacturacion;
class TServiciosTributariosVentas;

class TfFACTFAC3 : public QObject
{
    Q_OBJECT
public:
    // One row of the selection: an invoice row (NumeroAlbaran 0), a delivery-note row (Linea 0)
    // or a line row.
    struct TFilaTemporal
    {
        QString ControlDeshacer = QStringLiteral("*");
        int NumeroFactura = 0;
        int CodigoCliente = 0;
        QString SuPedido;
        int NumeroAlbaran = 0;
        int Linea = 0;
        QString Descripcion;
        double Cantidad = 0, Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
        TImporte Importe; // in the base currency
        QString Seleccionado;
        int CodigoClienteFactura = 0;
        // The work table's key order: ControlDeshacer, NumeroFactura, CodigoCliente, SuPedido,
        // NumeroAlbaran, Linea.
        static bool MenorClave(const TFilaTemporal& a, const TFilaTemporal& b);
    };

    // The copy of a note line an invoice takes: its LALBARAN row as read (or the columns of it
    // a caller read), held by column position (the names found once for the whole read), with
    // the values the engine uses.
    struct TLineaPreparada
    {
        std::shared_ptr<const QStringList> Columnas; // upper-case names of Valores
        QVector<QVariant> Valores;                   // the row as read, shared with the read
        int NumeroAlbaran = 0, Linea = 0;
        TImporte Importe, PorcentajeIVA, PorcentajeRgo;
        int NumeroFactura = 0;     // the prepared invoice it goes to
        bool Provisional = false;  // in NumeroFacturaProvisional rather than NumeroFactura
        // The row by upper-case column name, carrying its prepared invoice number.
        QVariantMap Fila() const;
    };

    // A prepared invoice: the FACTURA columns by name, its notes, and the copies of its lines.
    struct TFacturaPreparada
    {
        TCamposFactura Campos;
        int NumeroFacturaReal = 0; // written under this number; -1: not processed
        QList<int> Albaranes;      // in the order they were read
        QList<TLineaPreparada> Lineas;
        QString Error;             // why it was refused at preparation (empty: it can be written)
        bool FirmaRechazada = false; // written, then taken back: its record could not be signed
    };

    // A note's row as read, by column position: for each note column the preparation uses its
    // place among the read's columns (-1 when the table lacks it), found once for the read
    // instead of a map of named values made for every note.
    struct TNotaLeida
    {
        std::shared_ptr<const QVector<int>> Lugares;
        QVector<QVariant> Valores;
        QVariant Valor(int Campo) const;
    };

    explicit TfFACTFAC3(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTFAC3() override;

    // ---- Presets, set by the caller before the engine is used ----
    int CodigoSerieFacturacion = -1;    // -1: none chosen
    QString FuncionSerieFacturacion;    // SERIE.Funcion of that series
    QString ModalidadIVAFacturacion;    // "IVA Incluido": prices include VAT
    int FacturaAnticipo = 0;            // 1: advance invoices
    void InicializarParametrosFacturacion();

    int EmpresaContable = 0;
    // "Fecha Albaran", "Fecha Primer Albaran", "Fecha Ultimo Albaran" or a date text.
    QString FechaFacturacion;
    QString HoraFacturacion;
    QString FechaInicioPeriodo;
    QString FechaFinalPeriodo;

    // ---- Work tables ----
    QList<TFilaTemporal> Temporal;
    std::map<int, TFacturaPreparada> TMPFactura; // by prepared NumeroFactura

    // Builds the prepared invoices from the selection (rows with ControlDeshacer "*", in key
    // order). Opciones reach the tax keys ("FacturacionAutomatica").
    void PrepararFacturas(const QString& Opciones = {});
    // Note lines the caller has read already (a run's lines, read with its whole condition): rows
    // of LALBARAN columns named by Columnas (at least NumeroAlbaran, Linea, Importe,
    // PorcentajeIVA and PorcentajeRgo: a line copy's Fila() then holds only those read), typed
    // as a plain read types them. The preparation takes these notes' lines from them instead of
    // reading them again. OlvidarLineasLeidas drops them.
    void TomarLineasLeidas(const QStringList& Columnas, const QList<QVector<QVariant>>& Filas);
    void OlvidarLineasLeidas();
    // Totals and tax keys of one prepared invoice; false (with its Error set) when the invoice
    // cannot be totalled faithfully.
    bool CalcularTotalesFactura(TFacturaPreparada& Factura, const QString& Opciones);
    void AsignarClavesFiscalesFactura(TFacturaPreparada& Factura, const QString& Opciones);

    // ---- Writing ----
    // Invoices one delivery note: the number written, 0 when nothing was written, -1 when the
    // invoice could not be signed (nothing of it stays).
    int FacturacionAutomatica(int NumeroAlbaran, QString& Msg);
    // Writes every prepared invoice; Resultado: the report.
    void ActualizarFacturas(const QString& Modalidad, QString& Resultado);
    void RefrescaDescripcionTemporal();
    // Whether a negative invoice is about to be made in a series that is not rectifying.
    bool AvisarFacturasImporteNegativo();

    // ---- Services and seams ----
    // The tax-authority services (signing, sending, hub); the area's registration installs the
    // program's. Without them a TicketBAI signature answers "Error:" and nothing is written.
    void EstablecerServiciosTributarios(std::shared_ptr<TServiciosTributariosVentas> Servicios);
    static void EstablecerServiciosTributariosPrograma(std::shared_ptr<TServiciosTributariosVentas> Servicios);
    // The bills of a written invoice, inside its transaction (the sales module's unless
    // replaced), from the header's values when given (by upper-case column name, as written),
    // else (an empty header) read back; the error text when they fail.
    std::function<QString(int NumeroFactura, const TCamposFactura& Cabecera)> CalcularVencimientosFactura;
    // The Intrastat items of a written intra-community invoice (the sales module's unless
    // replaced); the error text when they fail.
    std::function<QString(int NumeroFactura)> ActualizaDatosIntrastat;
    // The general parameters (PARAGENE) by name; the data module's unless replaced.
    std::function<QString(const QString& Nombre)> ParametroGeneralTexto;
    // The cross-workstation lock (the data module's unless replaced): TomarBloqueo answers
    // whether it took the lock (false: this program already holds it, and its taker releases
    // it) and raises while another workstation holds it.
    std::function<bool(const QString& Funcion)> TomarBloqueo;
    std::function<void()> LiberarBloqueo;
    // How long a second workstation waits for the invoicing lock (milliseconds).
    int EsperaBloqueoMs = 30000;
    // Test seam: called at each step of writing an invoice ("numero", "cabecera", "marca",
    // "vencimientos", "intrastat", "encadenamiento", "firma", "confirmar"); it may raise.
    std::function<void(const char* Paso)> PuntoControl;
    // How many numbers a collision may skip before the invoice is given up.
    static constexpr int kMaxColisiones = 100;
    // How many invoices one commit of a batch covers: each commit is a durable write (a disk
    // flush, some 10 to 25 ms on SQLite) that costs as much as writing a few dozen plain invoices
    // together, so a group is large enough for its commit to be a small part of it; a failure or
    // a kill loses at most the uncommitted group, never part of an invoice.
    int FacturasPorGrupo = 500;

private:
    // What the preparation read once (notes, their lines, customers, invoicing addresses).
    struct TLecturas
    {
        std::map<int, std::optional<TNotaLeida>> albaranes;
        std::map<int, std::map<int, TLineaPreparada>> lineas; // by note, by line: those the caller did not hand over
        std::map<int, std::optional<QVariantMap>> clientes;
        std::map<int, std::optional<QVariantMap>> direcciones;
        std::map<int, TImporte> anticipos; // the point-of-sale advances of each note
        std::map<int, int> decimales;      // of each currency
    };
    // Preparation
    using TFilasSeleccion = std::vector<const TFilaTemporal*>; // the selection's rows of Temporal
    void LeerAlbaranes(const TFilasSeleccion& Filas);
    QString ColumnasLeidas(const QString& Tabla, const QStringList& Usadas, const QString& Clave);
    void LeerClientes(const TFilasSeleccion& Filas);
    // A note's lines: those the caller handed over, else those the preparation read.
    const std::map<int, TLineaPreparada>& LineasNota(int NumeroAlbaran);
    void PrepararFactura(const TFilaTemporal& Fila);
    void PrepararAlbaran(const TFilaTemporal& Fila, QDateTime& FechaMemoria, QString& PortesMemoria);
    void PrepararLinea(const TFilaTemporal& Fila, bool Provisional);
    void DatosCliente(TCamposFactura& f, const TNotaLeida& Albaran, int ClienteFactura);
    // Writing
    struct TEscritaEnGrupo
    {
        TFacturaPreparada* Factura = nullptr;
        int Preparado = 0, Numero = 0;
        bool TicketBAI = false, SDH = false;
    };
    // The invoices written in the open group, and whether its transaction is the engine's.
    struct TGrupoFacturas
    {
        explicit TGrupoFacturas(TXOQDatabase* Db) : Db(Db) {}
        // A group left open by an exception is rolled back: nothing of it stays.
        ~TGrupoFacturas();
        TXOQDatabase* Db;
        bool Propio = false;
        QList<TEscritaEnGrupo> Facturas;
    };
    // The stretch of consecutive prepared numbers being written and how many of its invoices
    // took no number: each later invoice of the stretch writes that many below its prepared
    // number, so the numbers written close up instead of leaving a hole.
    struct TTramoNumeros
    {
        int Desde = 0, Hasta = -1, SinNumero = 0;
    };
    int NumeroSinHueco(int Preparado);
    // "La factura del albarán 12 (cliente 5)": how reports name an invoice that was not
    // written, whose prepared number another invoice may have taken.
    static QString NombreFactura(const TFacturaPreparada& Factura);
    // An invoice that took no number: NumeroFacturaReal -1, counted for the stretch; with a
    // reason, its report line (named by its notes: the next invoice may be written under its
    // prepared number).
    void NoGrabada(TFacturaPreparada& Factura);
    void NoGrabada(TFacturaPreparada& Factura, QString& Informe, const QString& Motivo);
    bool AbrirGrupo(TGrupoFacturas& Grupo, TFacturaPreparada& Factura, QString& Informe);
    void ConfirmarGrupo(TGrupoFacturas& Grupo, QString& Informe);
    void EnviarTrasConfirmar(const TEscritaEnGrupo& Escrita, QString& Informe);
    static bool ConIntrastat(const TFacturaPreparada& Factura);
    void EscribirJuntas(QList<TFacturaPreparada*>& Juntas, const QString& Modo, QString& Informe, TGrupoFacturas& Grupo);
    bool GrabarJuntas(const QList<TEscritaEnGrupo>& Escritas);
    bool InsertarCabeceras(const QList<TEscritaEnGrupo>& Escritas);
    bool MarcarLineasJuntas(const QList<TEscritaEnGrupo>& Escritas);
    bool VencimientosJuntos(const QList<TEscritaEnGrupo>& Escritas);
    int EscribirFactura(TFacturaPreparada& Factura, const QString& Modo, QString& Informe, QString& ErrorFirma,
                        TGrupoFacturas& Grupo);
    int InsertarCabecera(TFacturaPreparada& Factura, const QString& Tabla, int Numero, bool Provisional);
    void MarcarLineas(const TFacturaPreparada& Factura, int Numero, bool Provisional);
    int LineaYaFacturada(int Albaran, const QList<int>& Lineas, int Numero, const QString& Columna);
    QString Enviar(int Numero);
    void Paso(const char* Paso) const;
    bool AceptarInforme(const QString& Lineas, const QString& Titulo, QString& Msg);
    bool Parametro(const QString& Nombre, const QString& Valor) const;
    QString ParametroGeneral(const QString& Nombre) const;
    int SerieDeNumero(int NumeroFactura) const;
    // SERIE.Funcion of a series (the preset one when it is the preset series).
    QString FuncionDeSerie(int Serie) const;
    TSqlConnection& Conexion() const;
    QStringList ColumnasTabla(const QString& Tabla);
    // The same columns as a bound list takes them.
    QList<TColumnaLista> ColumnasListaTabla(const QString& Tabla);

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    std::shared_ptr<TServiciosTributariosVentas> m_tributarios;
    std::unique_ptr<TLecturas> m_lecturas;
    // The names of the run's prepared headers, shared by all of them (TCamposFactura).
    std::shared_ptr<TCamposFactura::TNombres> m_nombresCabecera;
    std::map<int, std::map<int, TLineaPreparada>> m_lineasLeidas; // by note, by line
    std::map<QString, QStringList> m_columnas;
    std::map<QString, QList<TColumnaLista>> m_columnasLista;
    TTramoNumeros m_tramo;
};

// A run holds tens of thousands of these in lists: moved as bytes when a list grows, instead of
// each value copied and the old one destroyed.
Q_DECLARE_TYPEINFO(TfFACTFAC3::TFilaTemporal, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TfFACTFAC3::TLineaPreparada, Q_RELOCATABLE_TYPE);
