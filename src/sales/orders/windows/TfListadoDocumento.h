#pragma once
// A document listing: a selection window whose run reads the chosen documents through a
// document service into the print engine's header and line tables and prints them (order
// confirmations, web baskets, quote documents). The service reads in one pass and can be
// stopped with Escape between two documents; nothing prints when the reading or the writing
// of the tables fails, and the failure is shown. A caller may force the output ("PDF:" and a
// file): the file is complete when the run returns.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TEdit;
class TMDAlmacen;
class TSqlConnection;

class TfListadoDocumento : public TfListadoSeleccion
{
    Q_OBJECT
public:
    ~TfListadoDocumento() override;

    // The documents written to the engine's header table by the last run.
    const QList<int>& Listados() const { return m_listados; }
    // The engine's tables kept after the run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: no run).
    int ResultadoImpresion = -1;

protected:
    TfListadoDocumento(QWidget* parent, const QString& Nombre, const QString& Titulo,
                       TMDAlmacen* Almacen);

    // Ends the constructor: completes the window with its tool tips, takes the forced output
    // and lists at once when the caller asked to print directly.
    void AbrirListado(const QString& Impresora, bool Directa);
    // The value of a range box that passed the check (0 when it does not read).
    static int Entero(const TEdit* Caja);
    // True when the last run printed Documento; otherwise Error is Mensaje.
    bool DocumentoImpreso(int Documento, const QString& Mensaje, QString& Error) const;

    // The run: a service built on the company connection and the stock module reads the
    // selection into its rows (its Leer), writes them into the two tables (its Grabar), and
    // the engine prints them grouped by Clave, each header's Clave listed.
    template <class TServicio, class TFilas, class TSeleccion>
    void ListarDocumentos(const TSeleccion& Seleccion, const QString& Clave);

    TMDAlmacen* ModuloAlmacen() const { return m_almacen; }

private:
    using TLectura = std::function<bool(const std::function<bool()>& Cancelado, QString& Error)>;
    using TGrabacion = std::function<bool(TSqlConnection& General, const QString& Cabecera,
                                          const QString& Lineas, QString& Error)>;
    void Ejecutar(const QString& DeclaracionCabecera, const QString& DeclaracionLineas,
                  const QString& Clave, const TLectura& Leer, const TGrabacion& Grabar,
                  const QList<QVariantMap>& Cabeceras);
    TSqlConnection& Conexion() const;

    TMDAlmacen* m_almacen = nullptr;
    bool m_directa = false;
    QString m_cabecera, m_lineas;
    QList<int> m_listados;
};

template <class TServicio, class TFilas, class TSeleccion>
void TfListadoDocumento::ListarDocumentos(const TSeleccion& Seleccion, const QString& Clave)
{
    m_listados.clear();
    ResultadoImpresion = -1;
    if (!m_almacen)
        return;
    TServicio servicio(Conexion(), *m_almacen);
    TFilas filas;
    Ejecutar(
        TServicio::DeclaracionCabecera(), TServicio::DeclaracionLineas(), Clave,
        [&](const std::function<bool()>& Cancelado, QString& Error) {
            return servicio.Leer(Seleccion, filas, Error, Cancelado);
        },
        [&](TSqlConnection& General, const QString& Cabecera, const QString& Lineas,
            QString& Error) { return TServicio::Grabar(General, Cabecera, Lineas, filas, Error); },
        filas.Cabeceras);
}
