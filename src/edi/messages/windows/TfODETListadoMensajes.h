#pragma once
// What the two listings of stored customer messages share: the print formats of their document
// type, the range of message numbers ("Hasta" starting at twenty z's), the status bar, and a run
// that gathers the messages of the range asked for, writes them into the print engine's header
// and lines tables (the lines by "NumeroMensaje;Linea" under "NumeroMensaje") and prints them.
// Each listing says how it gathers and with which column types.

#include "core/dialogs/TfListadoSeleccion.h"

#include "platform/db/SqlListas.h"

#include <functional>

#include <initializer_list>

class TEdit;
class TListadosMensajesEDI;
class TMDOdette;
struct TColumnaTablaListado;
struct TMensajeListadoEDI;

class TfODETListadoMensajes : public TfListadoSeleccion
{
    Q_OBJECT
public:
    TEdit* DesdeNumeroMensaje = nullptr;
    TEdit* HastaNumeroMensaje = nullptr;
    // The engine's tables kept after the run (for checks), and their physical names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

protected:
    // The print engine's two tables of a listing: their declarations and columns.
    struct TTablas {
        QString Cabecera, Lineas;
        QList<TColumnaLista> ColumnasCabecera, ColumnasLineas;
    };
    TfODETListadoMensajes(QWidget* parent, const QString& Nombre, const QString& Titulo, const QString& TipoImpreso);

    TMDOdette& Odette();
    // The tables of a message listing: NumeroCopias and Linea of the integer type Entero
    // ("ftSmallint" or "ftInteger"), the lines' columns ending with Finales.
    static TTablas TablasMensajes(const char* Entero, std::initializer_list<TColumnaTablaListado> Finales);
    // Gathers, with the service given, the messages of the range typed; false when it failed.
    using TReunir = std::function<bool(TListadosMensajesEDI& Listados, const QString& Desde, const QString& Hasta,
                                       QList<TMensajeListadoEDI>& Mensajes)>;
    // The run: the messages gathered (a failure told), the tables written and printed.
    void ListarMensajes(const TTablas& Tablas, const TReunir& Reunir);

private:
    // The status bar's text, with the window's pending events processed.
    void Estado(const QString& Texto);
    TMDOdette* m_propio = nullptr;
    QString m_cabecera, m_lineas;
};
