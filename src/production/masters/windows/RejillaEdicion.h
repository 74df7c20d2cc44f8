#pragma once
// The edit cycle of a part-entry grid whose rows are field maps: a stored row put in edit by the
// first cell typed into it (when the window allows the change), each column checked as it is
// left (the cursor stays when it fails), the row saved when the cursor leaves it, a new row
// appended in edit and dropped when cancelled, and the rows painted from their values. The
// window keeps its layout, its reading and its rules; it hands them in as hooks.

#include "production/masters/windows/CeldasRejilla.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class QTableWidget;
class QTableWidgetItem;

// How leaving a column ended: accepted, refused (the cursor stays) or the new row dropped.
enum class TSalidaCelda { Aceptada, Rechazada, CancelarFila };

class TRejillaEdicion : public QObject
{
public:
    struct TEdicion
    {
        int Fila = -1;
        QVariantMap Valores;
        // The row as stored when the edit began (empty for a new one).
        QVariantMap Antes;
        bool Nueva = false;
        // The value of the current column when the cursor came to it.
        QVariant AlEntrar;
    };

    TRejillaEdicion(QTableWidget* Rejilla, const QList<TColumnaParte>& Columnas, QObject* parent);

    // ---- the window's rules ----
    // Whether a cell of a stored row may change (it tells why not); none: every cell.
    std::function<bool(const QVariantMap& Guardada, int Columna)> PermiteCambio;
    // Whether a refused change of a stored row in edit is judged again cell by cell.
    bool ComprobarEnEdicion = false;
    // Leaving a column of the row in edit.
    std::function<TSalidaCelda(QVariantMap& Valores, const QString& Campo, const TEdicion& Edicion)> SalirColumna;
    // The save of the row in edit (its checks first); false keeps it in edit.
    std::function<bool(QVariantMap& Valores, const TEdicion& Edicion)> Grabar;
    // What a window paints beyond the text of a cell (colours).
    std::function<void(QTableWidgetItem* Celda, const QString& Campo, const QVariantMap& Fila)> Decorar;
    // The edit began or ended (the window's buttons).
    std::function<void()> EstadoCambiado;
    // The current row or its values changed (the names under the grid).
    std::function<void()> FilaCambiada;
    // No cell can be typed into.
    bool SoloLectura = false;

    // ---- what the grid holds ----
    QTableWidget* Rejilla() const { return m_rejilla; }
    const QList<TColumnaParte>& Columnas() const { return m_columnas; }
    const QList<QVariantMap>& Filas() const { return m_filas; }
    const std::optional<TEdicion>& Edicion() const { return m_edicion; }
    bool Editando() const { return m_edicion.has_value(); }
    int ColumnaDe(const QString& Campo) const;
    QString CampoColumna(int Columna) const;
    // The row under the cursor as it stands (the typed values while it is edited).
    QVariantMap FilaActual() const;

    // ---- the cycle ----
    // Drops the rows (an edit is cancelled first).
    void Vaciar();
    // Appends rows read and paints them.
    void AnadirFilas(const QList<QVariantMap>& Filas);
    // Puts a stored row in edit (false when the window refuses the column's change).
    bool EditarFila(int Fila, int Columna);
    // The values of the row in edit (a look-up writes into them); null when none.
    QVariantMap* ValoresEdicion() { return m_edicion ? &m_edicion->Valores : nullptr; }
    // Appends a new row in edit and puts the cursor on its first column.
    void AnadirNueva(const QVariantMap& Nueva);
    bool SalirColumnaActual(int Columna);
    bool GrabarEdicion();
    void CancelarEdicion();
    // Leaves the current column and saves the row in edit ("Conforme"): whether it was saved
    // and whether it was a new row.
    bool Conforme(bool* EraNueva);
    void PintarFila(int Fila);
    // Puts the cursor on a cell without the checks of leaving one.
    void VolverA(int Fila, int Columna);

private:
    void CeldaCambiada(int Fila, int Columna);
    void CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior);
    void Avisar(const std::function<void()>& Aviso) const
    {
        if (Aviso)
            Aviso();
    }

    QTableWidget* m_rejilla;
    QList<TColumnaParte> m_columnas;
    QList<QVariantMap> m_filas;
    std::optional<TEdicion> m_edicion;
    bool m_pintando = false;
};

// The typed value of a "por Valor" filter as its column's kind; invalid when it is not one
// (Motivo, when given, then says why in the framework's words).
QVariant ValorFiltroColumna(const TColumnaParte& c, const QString& Texto, QString* Motivo = nullptr);

// The key a record search answered, as a list of values (a key of several fields comes as a
// list); empty when cancelled or blank.
QVariantList ClaveBuscada(const QVariant& Respuesta);
