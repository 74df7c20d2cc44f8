#pragma once
// What the query windows (of sales and purchasing) share: the rows of
// the last query kept in memory (a table model), a sort and filter proxy over them (situation
// filters, sort indexes, filters by value), and the bound range conditions of their statements.

#include "core/data/routines/CondicionesConsulta.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TDatosConsulta;
struct TFieldDef;
class TSqlConnection;

// A grid column: the field it shows, its title and width (0: the grid's default), and whether
// it shows an amount ("#,###.##").
struct TColumnaConsulta {
    QString Campo;
    QString Titulo;
    int Ancho = 0;
    bool Importe = false;
};

class TModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT
public:
    TModeloConsulta(const QVector<TColumnaConsulta>& Columnas, QObject* parent = nullptr);

    // Replaces the rows; Campos names the values of each row (more fields than columns).
    void Cargar(const QStringList& Campos, const QVector<QVector<QVariant>>& Filas);
    void Vaciar();
    bool Abierto() const { return m_abierto; }

    int Filas() const { return int(m_filas.size()); }
    int IndiceCampo(const QString& Campo) const;
    QVariant Valor(int Fila, const QString& Campo) const;
    const QVector<TColumnaConsulta>& Columnas() const { return m_columnas; }
    const QStringList& Campos() const { return m_campos; }
    const QVector<QVariant>& Fila(int Fila) const { return m_filas[Fila]; }
    // The dataset fields of the rows: one per value, its type read from the values (the
    // columns' fields, as texts, before any query ran).
    QVector<TFieldDef> DefinicionCampos() const;
    // The rows as a read-only dataset named Nombre, in the rows' order: the filter dialog and
    // its filter texts work on datasets.
    std::unique_ptr<TDatosConsulta> CopiaDatos(const QString& Nombre) const;

    // The text colour of a row (invalid: the grid's own), and of a cell over it.
    std::function<QColor(int Fila)> Color;
    std::function<QColor(int Fila, const QString& Campo)> ColorCelda;
    // The text a cell shows in place of its value (a null text: the value's).
    std::function<QString(int Fila, const QString& Campo)> Texto;
    // Whether the grid may edit the rows: edits change the in-memory copy only.
    void SetEditable(bool Editable) { m_editable = Editable; }
    bool Editable() const { return m_editable; }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant headerData(int Seccion, Qt::Orientation o, int Rol) const override;
    QVariant data(const QModelIndex& i, int Rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& Valor, int Rol) override;

private:
    bool m_editable = false;
    QVector<TColumnaConsulta> m_columnas;
    QVector<int> m_indiceColumna;
    QStringList m_campos;
    QVector<QVector<QVariant>> m_filas;
    bool m_abierto = false;
};

// A condition on the value of a field, as the grid's value filters set it.
struct TFiltroValor {
    enum TTipo { Igual, Desde, Hasta };
    QString Campo;
    TTipo Tipo = Igual;
    QVariant Valor;
};

class TFiltroConsulta : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TFiltroConsulta(TModeloConsulta* Modelo, QObject* parent = nullptr);

    // The situation filter of the window, applied while Filtrado is on.
    std::function<bool(int Fila)> Filtro;
    void SetFiltrado(bool Activo);
    bool Filtrado() const { return m_filtrado; }
    // Re-applies the filters (after a situation box changed).
    void Refiltrar();

    // The in-memory index: the rows ordered by the fields, descending on all of them when asked.
    void Ordenar(const QStringList& Campos, bool Descendente = false);
    void QuitarOrden();
    const QStringList& CamposOrden() const { return m_orden; }

    void AgregarFiltroValor(const TFiltroValor& Filtro);
    // The filter dialog's text (the datasets' filter syntax, judged in memory), kept for the
    // rows of later queries. A text that does not compile raises EDatabaseError and the filter
    // stays as it was.
    void SetFiltroTexto(const QString& Texto);
    const QString& FiltroTexto() const { return m_texto; }
    // Value filters and the dialog's text.
    void CancelarFiltros();
    const QVector<TFiltroValor>& FiltrosValor() const { return m_valores; }

    // The source row of a visible row.
    int FilaFuente(int Fila) const;
    TModeloConsulta* Modelo() const { return m_modelo; }

protected:
    bool filterAcceptsRow(int Fila, const QModelIndex& Padre) const override;
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
    TModeloConsulta* m_modelo;
    void Reordenar();

    QStringList m_orden;
    Qt::SortOrder m_sentido = Qt::AscendingOrder;
    // Which source rows the dialog's text lets through (empty: all).
    QVector<bool> PasanTexto(const QString& Texto) const;
    void EvaluarTexto();

    QVector<TFiltroValor> m_valores;
    QString m_texto;
    QVector<bool> m_pasanTexto;
    bool m_filtrado = false;
};

// "&Filtrar Registros...": the filter dialog over a copy of the view's rows named Nombre (the
// dialog keeps its saved filters under that name); the text it applies filters the view, a
// refused text leaves the view unfiltered by text.
void FiltrarRegistrosConsulta(TFiltroConsulta* Vista, const QString& Nombre);

// Orders two values as the grid sorts them: NULL first, numbers as numbers, dates as dates,
// texts without regard to case.
int CompararValores(const QVariant& a, const QVariant& b);


// The query's answer: "Filas" rows of "Campos". Error is set when the statement failed.
struct TResultadoConsulta {
    QStringList Campos;
    QVector<QVector<QVariant>> Filas;
    QString Error;
};
TResultadoConsulta EjecutarConsultaVentas(TSqlConnection& Conexion, const QString& Sql,
                                          const QVariantList& Valores);

// More than this many rows need the user's confirmation before they are shown.
constexpr int kMaximoFilasSinConfirmar = 1000;
// Asks whether a result of Filas rows is shown; true without asking up to the limit.
bool ConfirmarFilasConsulta(int Filas);
