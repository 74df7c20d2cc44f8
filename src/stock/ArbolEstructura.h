#pragma once
// A tree kept as an outline: items in display order, numbered from 1, each with a text and a
// level (1 for the top items); an item's children are the items right after it with a deeper
// level. The stock module builds bills of materials, order trees and article trees into it;
// windows show it through a QTreeView with TModeloArbolEstructura.

#include <QAbstractItemModel>
#include <QString>
#include <QVector>

class TArbolEstructura
{
public:
    int Count() const { return int(m_nodos.size()); }
    // Items are numbered from 1; out of range gives an empty text and level 0.
    QString Texto(int Item) const;
    int Nivel(int Item) const;
    void SetTexto(int Item, const QString& Texto);
    void Clear() { m_nodos.clear(); }
    // A top item at the end; its number.
    int Add(const QString& Texto);
    // A child placed after the item's last descendant, or before its first child.
    int AddChild(int Padre, const QString& Texto);
    int AddChildFirst(int Padre, const QString& Texto);
    // An item at the end at that level, kept between 1 and one below the last item's; for
    // building an outline already in display order without searching for the parent.
    int AddEnNivel(const QString& Texto, int Nivel);
    bool TieneHijos(int Item) const;
    // 0 for a top item or an item out of range.
    int Padre(int Item) const;
    QVector<int> Hijos(int Item) const;
    int PrimerHijo(int Item) const { return TieneHijos(Item) ? Item + 1 : 0; }
    // The item and its descendants; or only its descendants.
    void Delete(int Item);
    void Podar(int Item);
    // The number of the first item with that text, 0 when none.
    int Buscar(const QString& Texto) const;
    int NivelMaximo() const;

private:
    int FinSubarbol(int Item) const; // the last item of its subtree
    struct TNodo
    {
        QString texto;
        int nivel = 1;
    };
    QVector<TNodo> m_nodos;
};

// Article trees: an article's children are its routes ("Ruta: ...") and versions
// ("Versión: ..."). Items out of range answer false.
bool EsNodoRuta(const TArbolEstructura& Arbol, int Nodo);
bool EsNodoVersion(const TArbolEstructura& Arbol, int Nodo);
bool EsNodoDeHijosDeArticulo(const TArbolEstructura& Arbol, int Nodo);
bool EsNodoArticulo(const TArbolEstructura& Arbol, int Nodo);
bool EsNodoArticuloConHijos(const TArbolEstructura& Arbol, int Nodo);

// The tree in a view: one column, the items' texts.
class TModeloArbolEstructura : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TModeloArbolEstructura(QObject* Owner = nullptr) : QAbstractItemModel(Owner) {}
    void SetArbol(const TArbolEstructura& Arbol);
    const TArbolEstructura& Arbol() const { return m_arbol; }
    // The item number of an index (0 for the root).
    int Item(const QModelIndex& Indice) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVector<int> HijosDe(int Item) const;
    TArbolEstructura m_arbol;
};
