#pragma once
// The work of a batch-invoicing run without its window: which delivery-note lines a selection
// finds (the classification layer of the engine's work table: customer, note and line rows),
// the marks on them, and the invoices the marked lines make (the invoice layer: grouping key,
// numbers, minimum amount). The engine (TfFACTFAC3) then prepares and writes those invoices.
//
// Candidates are taken in delivery-note order, so that a partial run over the same data picks
// the same notes every time. Every value of the selection reaches SQL as a bound parameter.

#include "platform/base/Importe.h"
#include "sales/engine/TfFACTFAC3.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TMDFacturacion;
class TTablasListado;

class TCalculoFacturacionLotes
{
public:
    using TFila = TfFACTFAC3::TFilaTemporal;

    // One row of the grouping: the key (in numbering order), the line and its amount.
    struct TClasificacion {
        int CodigoCliente = 0;
        QString CodigoDireccionEnvio;
        int CodigoAgente = 0, CodigoFPago = 0;
        QString SuPedido;
        int CodigoMoneda = 0;
        double Cambio = 0, DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0, RgoFinanciacion = 0,
               PorcentajeRetencionIRPF = 0;
        int NumeroAlbaran = 0, Linea = 0;
        TImporte Importe;
        int NumeroFactura = 0;
    };

    // A note line as the run read it (kept by note, in line order).
    struct TLineaNota {
        int Linea = 0;
        QDateTime Fecha;
        int CodigoCliente = 0, CodigoClienteFactura = 0;
        QString NombreClienteFactura, CodigoArticulo, Descripcion, SuPedido;
        double Cambio = 0, Cantidad = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0, Precio = 0;
        TImporte Importe;  // in the note's currency
        int NumeroRegistro = 0; // the order record of the line (0: none)
        QString NombreCliente;  // of the note's own customer
    };

    TCalculoFacturacionLotes(const TSeleccionFacturacion& Seleccion, TXOQDatabase* Database,
                             TMDFacturacion* Facturacion);
    ~TCalculoFacturacionLotes();

    // The general parameters (PARAGENE) by name; the data module's unless replaced.
    std::function<QString(const QString& Nombre)> ParametroGeneralTexto;
    // Called on the engine right after it is created (tests give it their services and lock).
    std::function<void(TfFACTFAC3&)> AlCrearMotor;

    bool Provisional() const { return m_provisional; }
    const TSeleccionFacturacion& Seleccion() const { return m_sel; }
    // Whether any line matches the selection; when one does the engine is created (with the
    // selection's series, function, VAT mode and advance flag) and the candidates classified.
    bool Abrir();
    bool ExistenDatos() const { return m_motor != nullptr; }
    TfFACTFAC3* Motor() const { return m_motor.get(); }
    QList<TFila>& Temporal();

    // Lists the candidate notes' lines, all marked; a partial run stops at the first note that
    // would pass the target amount.
    void ClasificarAlbaranes();
    TImporte TotalAFacturar() const { return m_totalAFacturar; }
    TImporte TotalImporteFacturable() const { return m_totalFacturable; }

    // Toggles the mark of a classification row: a line alone, a note with its lines, or every
    // row of a customer.
    void Marcar(int Indice);
    void MarcarTodo();
    void DesmarcarTodo();
    // The marked amount: of the marked lines (LineasVisibles) or of the marked note rows.
    TImporte CalcularImporteFacturable(bool LineasVisibles);
    // The invoiced amount of the invoice layer, the same two ways.
    TImporte CalcularImporteFacturado(bool LineasVisibles) const;

    // Groups the marked lines into invoices and writes the invoice layer.
    void CalcularFacturas(const TImporte& ImporteMinimo);
    const QList<TClasificacion>& Clasificacion() const { return m_clasificacion; }
    // Has the engine prepare the invoices of the invoice layer with the selection's company,
    // invoicing date and period.
    void PrepararFacturas();
    // Drops the invoice layer; the classification layer keeps its marks.
    void Deshacer();
    // The invoice numbers of the invoice layer, in order.
    QList<int> NumerosFactura() const;

    // The prepared invoices and their line copies written to two work tables of the general
    // database, shaped like FACTURA and LALBARAN, which the invoice listing may read while they
    // exist: Opciones then name them for a preview. False, with the reason, when they could not
    // be written (nothing of them is left).
    bool EscribirPrevisualizacion(TOpcionesListadoFacturas& Opciones, QString& Error);
    // Drops those tables and withdraws the listing's leave to read them (also when the invoice
    // layer is undone and when the run ends).
    void BorrarPrevisualizacion();

private:
    struct TCondicion {
        QString Sql;
        QVariantList Valores;
    };
    // The invoice numbers read so far: every used number below Hasta is in Numeros.
    struct TNumerosUsados {
        QSet<int> Numeros;
        int Hasta = 0;
    };
    QString ParametroGeneral(const QString& Nombre) const;
    // The whole LALBARAN rows of the prepared invoices' notes, by note and line.
    std::map<std::pair<int, int>, QVariantMap> FilasLineasPreparadas(QString& Error) const;
    void Condiciones();
    void CondicionModalidadIVA(QString& Sql, QVariantList& Valores);
    TCondicion Tres() const;
    TSqlConnection& Conexion() const;
    std::optional<QVariantMap> Agrupacion() const;
    bool Flag(const QString& Nombre, const QString& Valor) const;
    void LeerFacturados(const QList<QVector<QVariant>>& Candidatos);
    bool AlbaranFacturable(int NumeroAlbaran, int CodigoCliente);
    QList<TLineaNota> LineasNota(int NumeroAlbaran, std::optional<int> NumeroRegistro);
    // Completas: also each note's grouping columns (into m_cabeceras) and the line columns the
    // engine totals with, handed to it so that preparing the invoices reads them no more.
    void LeerLineasNotas(QList<int> Notas, bool Completas = false);
    TImporte Convertido(const TImporte& Importe, double Cambio) const;
    double PrecioConvertido(double Precio, double Cambio) const;
    void CalcularTotalAFacturar(const QList<QVector<QVariant>>& Candidatos);
    void Insertar(const TFila& Fila);
    void InsertarTodas(QList<TFila> Filas);
    int Buscar(const TFila& Clave) const;
    void Numerar();
    bool MismaFactura(const TClasificacion& a, const TClasificacion& b) const;
    bool ExisteFactura(int Numero, TNumerosUsados& Usados) const;
    void CapaFacturas();

    TSeleccionFacturacion m_sel;
    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    std::unique_ptr<TfFACTFAC3> m_motor;
    bool m_provisional = false;
    TCondicion m_albaranes, m_facturas, m_suPedido; // of the notes (A), by kind, of the lines' order (L)
    QString m_lineasLibres; // of the lines (L): without an invoice number (no values bound)
    std::optional<QVariantMap> m_agrupacion;
    TImporte m_totalAFacturar, m_totalFacturable;
    QList<TClasificacion> m_clasificacion;
    QHash<int, QList<TLineaNota>> m_lineasNota;
    // The grouping columns of the notes the calculation read (CodigoCliente, CodigoDireccionEnvio,
    // CodigoAgente, CodigoFPago, CodigoMoneda, Cambio, DtoComercial, DtoEspecial, DtoPPago,
    // RgoFinanciacion, PorcentajeRetencionIRPF), by note.
    std::map<int, QVector<QVariant>> m_cabeceras;
    QSet<int> m_facturados;            // the run's candidate notes already invoiced
    QHash<int, bool> m_miembrosCentral; // by customer: whether it belongs to the central

    std::unique_ptr<TTablasListado> m_previsualizacion;
    QStringList m_tablasPrevisualizacion;
};

// Held by the tens of thousands in lists: moved as bytes when a list grows.
Q_DECLARE_TYPEINFO(TCalculoFacturacionLotes::TClasificacion, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(TCalculoFacturacionLotes::TLineaNota, Q_RELOCATABLE_TYPE);
