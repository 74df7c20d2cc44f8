#pragma once
// What the two listings of stored customer messages share: the print formats of their document
// type, the range of message numbers ("Hasta" starting at twenty z's), the status bar, and a run
// that gathers the messages of the range asked for, writes them into the print engine's header
// and lines tables (the lines by "NumeroMensaje;Linea" under "NumeroMensaje") and prints them.
// Each listing says how it gathers and with which column types.

#include "core/dialogs/TfListadoSeleccion.h"

#include "platform/db/SqlListas.h"

#include <functional>

class TEdit;
class TMDOdette;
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
    // The messages of the range typed, gathered by Reunir; false when it failed (told).
    using TReunir = std::function<bool(const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes,
                                       QString& Error)>;
    void ListarMensajes(const TTablas& Tablas, const TReunir& Reunir);
    // The status bar's text, with the window's pending events processed.
    void Estado(const QString& Texto);

private:
    TMDOdette* m_propio = nullptr;
    QString m_cabecera, m_lineas;
};
