#pragma once
// A purchasing document listing (orders, material requests, supplier quotes, goods receipts,
// supplier invoices): a selection window whose run reads the chosen documents through a
// document service into the print engine's header and line tables and prints them with the
// lines under their document. The service reads in one pass and is asked between two documents
// whether Escape was pressed: the order-side services then print nothing, the receipt-side ones
// print what they gathered. Nothing prints when the reading or the writing of the tables fails,
// and the failure is shown. A caller may force the output ("PDF:" and a file): the file is
// complete when the run returns.

#include "core/dialogs/TfListadoSeleccion.h"
#include "purchasing/orders/DocumentoCompra.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <functional>

class TEdit;
class TMDAlmacen;
class TSqlConnection;

class TfListadoDocumentoCompra : public TfListadoSeleccion
{
    Q_OBJECT
public:
    // The documents written to the engine's header table by the last run (a key of one column).
    const QList<int>& Listados() const { return m_listados; }
    // The engine's tables kept after the run (for checks) and the names the last run gave them.
    bool ConservarTemporal = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: no run).
    int ResultadoImpresion = -1;
    // True when the last run printed Documento to its file.
    bool DocumentoImpreso(int Documento) const;
    // One run without preview to the PDF file Ruta, with the format Codigo when the window offers
    // it; true when Documento was printed, else Error.
    bool ImprimirDocumentoPDF(int Documento, const QString& Codigo, const QString& Ruta, QString& Error);

protected:
    TfListadoDocumentoCompra(QWidget* parent, const QString& Nombre, const QString& Titulo);

    static qint64 Entero(const TEdit* Caja);
    // A date range typed as whole days: from the start of the first to the end of the last.
    static void LeerFechas(const TEdit* Desde, const TEdit* Hasta, QDateTime& Inicio, QDateTime& Fin);
    // "1/1/" and "31/12/" of this year, the year's last two digits without a leading zero.
    static QString InicioAnio();
    static QString FinAnio();
    // Whether the selection holds a document; "No existen datos para listar" when it holds none.
    static bool HayDatos(bool Hay);

    // The selection an opener gives by name (also as properties set on the window before it is
    // shown): each known name fills its box.
    virtual void AplicarPreset(const QVariantMap& Valores) { Q_UNUSED(Valores); }
    // A number and a date of a preset as the boxes show them.
    static void PresetNumero(const QVariantMap& Valores, const char* Clave, TEdit* Edit);
    static void PresetFecha(const QVariantMap& Valores, const char* Clave, TEdit* Edit);
    bool event(QEvent* e) override;

    TSqlConnection* Conexion() const;
    // The stock module the order-side services read with, found when first asked for.
    TMDAlmacen* ModuloAlmacen();
    // Whether the run prints without the print dialog (a caller's direct print).
    virtual bool ImpresionSinDialogo() const { return false; }

    // The run: Leer reads the selection into the rows (asked to stop between documents), they
    // are written into the document's two Tablas (all at once, or row by row, a row a table
    // refuses left out and the rest printed), and the engine prints them grouped by the
    // document's key. SinDatos, when given, is asked once the rows are read: true ends the run
    // without printing.
    using TLectura = std::function<bool(const std::function<bool()>& Cancelado, TFilasDocumentoCompra& Filas,
                                        QString& Error)>;
    void Ejecutar(const TTablasDocumentoCompra& Tablas, const TLectura& Leer, bool FilaAFila,
                  const std::function<bool(const TFilasDocumentoCompra&)>& SinDatos = {});

    // The run of a service built on the company connection and the stock module: its Leer and
    // its Tablas.
    template <class TServicio, class TSeleccion>
    void ListarDocumentos(const TSeleccion& Seleccion,
                          const std::function<bool(const TFilasDocumentoCompra&)>& SinDatos = {})
    {
        if (!Conexion() || !ModuloAlmacen())
            return;
        TServicio servicio(*Conexion(), *ModuloAlmacen());
        Ejecutar(
            TServicio::Tablas(),
            [&](const std::function<bool()>& Cancelado, TFilasDocumentoCompra& Filas, QString& Error) {
                return servicio.Leer(Seleccion, Filas, Error, Cancelado);
            },
            false, SinDatos);
    }

    // The run of a receipt-side service over its ranges (HayDatos, Filas, Cancelado and its
    // Tablas): told when the ranges hold nothing; Escape keeps what was gathered, which prints;
    // the rows are written one by one.
    template <class TServicio, class TRango> void ListarRecorrido(TServicio& Servicio, const TRango& Rango)
    {
        if (!HayDatos(Servicio.HayDatos(Rango)))
            return;
        Ejecutar(
            TServicio::Tablas(),
            [&](const std::function<bool()>& Cancelado, TFilasDocumentoCompra& Filas, QString&) {
                Servicio.Cancelado = Cancelado;
                Servicio.Filas(Rango, Filas.Cabeceras, Filas.Lineas);
                return true;
            },
            true);
    }

private:
    // Escape while listing asks the walk to stop, also where the standard keys are not installed.
    void keyPressEvent(QKeyEvent* e) override;
    // Writes the rows into this run's tables one by one: a row a table refuses is left out.
    void GrabarFilaAFila(TSqlConnection& General, const TFilasDocumentoCompra& Filas) const;

    TMDAlmacen* m_almacen = nullptr;
    QString m_cabecera, m_lineas;
    QList<int> m_listados;
};
