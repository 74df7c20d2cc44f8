/*
 * Edits and searches a tree stored as a flat list, and offers it to Qt views through a model.
 * Structure comes only from order and levels: the first item is at level 1 and no item is more
 * than one level deeper than the one before it, which every insertion and removal preserves. Item
 * numbers are positions, so adding or removing an item renumbers those after it. The model uses
 * these numbers as its index ids.
 */
#include "stock/ArbolEstructura.h"

#include <algorithm>

QString TArbolEstructura::Texto(int Item) const
{
    return Item >= 1 && Item <= Count() ? m_nodos[Item - 1].texto : QString();
}

int TArbolEstructura::Nivel(int Item) const
{
    return Item >= 1 && Item <= Count() ? m_nodos[Item - 1].nivel : 0;
}

void TArbolEstructura::SetTexto(int Item, const QString& Texto)
{
    if (Item >= 1 && Item <= Count())
        m_nodos[Item - 1].texto = Texto;
}

int TArbolEstructura::Add(const QString& Texto)
{
    m_nodos.append({Texto, 1});
    return Count();
}

int TArbolEstructura::AddEnNivel(const QString& Texto, int Nivel)
{
    // A level too deep is brought back: after an item at level 2, asking for 5 gives 3.
    const int tope = m_nodos.isEmpty() ? 1 : m_nodos.last().nivel + 1;
    m_nodos.append({Texto, std::clamp(Nivel, 1, tope)});
    return Count();
}

// Item must be in range; the callers check it first. As numbers start at 1, m_nodos[fin] is the
// item after fin. With levels 1, 2, 3, 2, item 2 ends at 3.
int TArbolEstructura::FinSubarbol(int Item) const
{
    int fin = Item;
    while (fin < Count() && m_nodos[fin].nivel > m_nodos[Item - 1].nivel)
        ++fin;
    return fin;
}

int TArbolEstructura::AddChild(int Padre, const QString& Texto)
{
    if (Padre < 1 || Padre > Count())
        return 0;
    const int posicion = FinSubarbol(Padre); // inserted after it (0-based index)
    m_nodos.insert(posicion, {Texto, m_nodos[Padre - 1].nivel + 1});
    return posicion + 1;
}

int TArbolEstructura::AddChildFirst(int Padre, const QString& Texto)
{
    if (Padre < 1 || Padre > Count())
        return 0;
    // Index Padre is the place right after the parent, so children added this way one by one end
    // up in reverse order.
    m_nodos.insert(Padre, {Texto, m_nodos[Padre - 1].nivel + 1});
    return Padre + 1;
}

bool TArbolEstructura::TieneHijos(int Item) const
{
    return Item >= 1 && Item < Count() && m_nodos[Item].nivel > m_nodos[Item - 1].nivel;
}

int TArbolEstructura::Padre(int Item) const
{
    const int nivel = Nivel(Item);
    // The nearest earlier item with a lower level is the parent. Top items and numbers out of
    // range have level 1 or 0 and skip the loop.
    for (int i = Item - 1; i >= 1 && nivel > 1; --i)
        if (m_nodos[i - 1].nivel < nivel)
            return i;
    return 0;
}

QVector<int> TArbolEstructura::Hijos(int Item) const
{
    QVector<int> hijos;
    const int nivel = Nivel(Item);
    for (int i = Item + 1; i <= Count() && m_nodos[i - 1].nivel > nivel; ++i)
        if (m_nodos[i - 1].nivel == nivel + 1)
            hijos << i;
    return hijos;
}

void TArbolEstructura::Delete(int Item)
{
    if (Item < 1 || Item > Count())
        return;
    m_nodos.remove(Item - 1, FinSubarbol(Item) - Item + 1);
}

void TArbolEstructura::Podar(int Item)
{
    if (Item < 1 || Item > Count())
        return;
    // On an item without children the count is 0 and nothing goes.
    m_nodos.remove(Item, FinSubarbol(Item) - Item);
}

int TArbolEstructura::Buscar(const QString& Texto) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_nodos[i].texto == Texto)
            return i + 1;
    return 0;
}

int TArbolEstructura::NivelMaximo() const
{
    int n = 0;
    for (const TNodo& nodo : m_nodos)
        n = std::max(n, nodo.nivel);
    return n;
}

// ---- The model ----

void TModeloArbolEstructura::SetArbol(const TArbolEstructura& Arbol)
{
    // The reset makes views drop their indexes, whose ids are item numbers of the old tree.
    beginResetModel();
    m_arbol = Arbol;
    endResetModel();
}

QVector<int> TModeloArbolEstructura::HijosDe(int Item) const
{
    if (Item > 0)
        return m_arbol.Hijos(Item);
    QVector<int> raiz;
    for (int i = 1; i <= m_arbol.Count(); ++i)
        if (m_arbol.Nivel(i) == 1)
            raiz << i;
    return raiz;
}

int TModeloArbolEstructura::Item(const QModelIndex& Indice) const
{
    return Indice.isValid() ? int(Indice.internalId()) : 0;
}

QModelIndex TModeloArbolEstructura::index(int row, int column, const QModelIndex& parent) const
{
    const QVector<int> hijos = HijosDe(Item(parent));
    if (column != 0 || row < 0 || row >= hijos.size())
        return {};
    return createIndex(row, 0, quintptr(hijos[row]));
}

QModelIndex TModeloArbolEstructura::parent(const QModelIndex& child) const
{
    const int padre = m_arbol.Padre(Item(child));
    if (padre == 0)
        return {};
    // Qt needs the parent's own row, so it is looked up among its siblings; a grandparent of 0
    // gives the top items.
    const QVector<int> hermanos = HijosDe(m_arbol.Padre(padre));
    return createIndex(int(hermanos.indexOf(padre)), 0, quintptr(padre));
}

int TModeloArbolEstructura::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(HijosDe(Item(parent)).size());
}

int TModeloArbolEstructura::columnCount(const QModelIndex&) const { return 1; }

QVariant TModeloArbolEstructura::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_arbol.Texto(Item(index));
}
