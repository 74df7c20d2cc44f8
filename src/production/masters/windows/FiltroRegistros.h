#pragma once
// "&Filtrar Registros..." for windows whose rows are their own (a typed selection read into a
// list of rows), not a table: the program's filter dialog is shown over the fields of those rows
// and the text it applies is judged on each row in memory, so no text the user types ever
// becomes part of a statement. The "por Valor" items of such windows add their condition to the
// same text, as they do on a data set (so the dialog shows them and clears them). Kept per
// window; Nombre keys the dialog's saved filters.

#include "platform/db/dataset/DataSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <memory>

class TFiltroRegistros
{
public:
    enum TTipoValor { Igual, Desde, Hasta };

    // Campos: the fields the dialog offers, each row's values by these names (empty: the fields
    // of the rows themselves).
    TFiltroRegistros(const QString& Nombre, const QStringList& Campos);

    // The dialog over the fields (their types taken from Muestra, the rows at hand); true when
    // the user applied or cleared a text. A text that does not compile is refused by the dialog
    // ("¡La lista de filtros es incorrecta!...") and the rows are not filtered by text.
    bool Pedir(const QList<QVariantMap>& Muestra);
    const QString& Texto() const { return m_texto; }
    // Sets the text (empty: none); raises EDatabaseError for a text that does not compile,
    // the filter staying as it was.
    void SetTexto(const QString& Texto, const QList<QVariantMap>& Muestra = {});

    void Cancelar();
    bool Activo() const { return !m_texto.isEmpty(); }

    // Whether each row passes the text (all while there is none).
    QVector<bool> Pasan(const QList<QVariantMap>& Filas) const;
    // The rows that pass, in their order.
    QList<QVariantMap> Filtrar(const QList<QVariantMap>& Filas) const;

    // A "por Valor" item on a field: asks for the value (offering Actual) and adds the
    // framework's condition for it (a number within 0.1, a quoted text) to the text; a number
    // that cannot be read is refused with "¡No ha sido posible filtrar registros! Motivo: ...".
    // True when the condition was added.
    bool PedirValor(TTipoValor Tipo, const QString& Campo, const QString& Actual, const QList<QVariantMap>& Muestra);

    // The rows as an in-memory data set named as the filter, over its fields typed as the
    // dialog types them (what a programmable listing of such a window reads).
    std::unique_ptr<TDataSet> Datos(const QList<QVariantMap>& Filas) const;

private:
    QVector<TFieldDef> Definicion(const QList<QVariantMap>& Muestra) const;
    static TRecordValues Valores_(const QVector<TFieldDef>& Campos, const QVariantMap& Fila);

    QString m_nombre;
    QStringList m_campos;
    QString m_texto;
    // The field types the text was compiled with: the rows are judged on the same ones.
    QVector<TFieldDef> m_definicion;
};
