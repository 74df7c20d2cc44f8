#pragma once
// What the receipt-side prints share (receipt documents, supplier invoices): the run is stopped
// with Esc (what was gathered is printed), and the header and line rows a document gives are
// written into the print engine's "Temporal" and "LTemporal" and printed with the lines
// under their document.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <functional>

class TEdit;

// The rows of one run and how the engine links them.
struct TFilasListadoRecepcion
{
    QString DeclaracionCabecera, DeclaracionLineas;
    // The lines' order and the document key they name.
    QString IndiceLineas, CamposMaestros;
    QList<QVariantMap> Cabeceras, Lineas;
};

class TfListadoDocumentoRecepcion : public TfListadoSeleccion
{
    Q_OBJECT
public:
    // The engine's tables kept after the run (for checks).
    bool ConservarTemporal = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

protected:
    TfListadoDocumentoRecepcion(QWidget* parent, const QString& Nombre, const QString& Titulo)
        : TfListadoSeleccion(parent, Nombre, Titulo)
    {
    }
    // The walk's question before each document: true once Esc was pressed (events are let in).
    std::function<bool()> Cancelacion();
    // Prints the rows through the chosen format (preview as the box says; Directa: without the
    // print dialog).
    void Imprimir(const TFilasListadoRecepcion& Filas, bool Directa);
    // Clears the tables of the previous run and the Esc.
    void EmpezarListado();
    // A date range typed as whole days: from the start of the first to the end of the last.
    static void LeerFechas(const TEdit* Desde, const TEdit* Hasta, QDateTime& Inicio, QDateTime& Fin);
    // Whether the ranges hold a document; "No existen datos para listar" when they hold none.
    static bool HayDatos(bool Hay);

private:
    void keyPressEvent(QKeyEvent* e) override;

    QString m_cabecera, m_lineas;
    bool m_cancelar = false;
};
