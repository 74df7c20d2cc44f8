/*
 * Keeps the nodes by number in m_nodos and derives their depth-first positions on demand. Adding
 * and removing only change the sibling lists and set m_desordenado; lookups by position go through
 * Ordenar, which rebuilds m_orden and m_indice together when they are stale. A position taken
 * before a change may name another node after it, while a node number holds until Limpiar.
 */
#include "production/workorders/ArbolOrdenes.h"

void TArbolOrdenes::Limpiar()
{
    m_nodos.clear();
    m_raices.clear();
    m_orden.clear();
    m_indice.clear();
    m_desordenado = false;
}

int TArbolOrdenes::Cuenta() const
{
    Ordenar();
    return int(m_orden.size());
}

int TArbolOrdenes::NodoDe(int Indice) const
{
    Ordenar();
    return m_orden[Indice];
}

int TArbolOrdenes::IndiceDe(int Nodo) const
{
    Ordenar();
    return m_indice[Nodo];
}

int TArbolOrdenes::Padre(int Indice) const
{
    const int p = m_nodos[NodoDe(Indice)].padre;
    return p < 0 ? -1 : IndiceDe(p);
}

QList<int> TArbolOrdenes::Hijos(int Indice) const
{
    QList<int> hijos;
    for (int h : m_nodos[NodoDe(Indice)].hijos)
        hijos << IndiceDe(h);
    return hijos;
}

int TArbolOrdenes::Buscar(const QString& Texto) const
{
    Ordenar();
    for (int i = 0; i < m_orden.size(); ++i)
        if (m_nodos[m_orden[i]].texto == Texto)
            return i;
    return -1;
}

int TArbolOrdenes::Agregar(int Padre, const QString& Texto)
{
    return IndiceDe(AgregarNodo(Padre < 0 ? -1 : NodoDe(Padre), Texto));
}

int TArbolOrdenes::InsertarPrimero(int Padre, const QString& Texto)
{
    return IndiceDe(AgregarNodo(Padre < 0 ? -1 : NodoDe(Padre), Texto, true));
}

QStringList TArbolOrdenes::Textos() const
{
    Ordenar();
    QStringList t;
    for (int n : m_orden)
        t << m_nodos[n].texto;
    return t;
}

int TArbolOrdenes::AgregarNodo(int Padre, const QString& Texto, bool Primero)
{
    const int nodo = int(m_nodos.size());
    m_nodos.append(TNodo{Texto, Padre, Padre < 0 ? 0 : m_nodos[Padre].nivel + 1, {}});
    // Taken after the append, since growing m_nodos can move the nodes and leave an earlier
    // reference dangling.
    QList<int>& hermanos = Padre < 0 ? m_raices : m_nodos[Padre].hijos;
    if (Primero)
        hermanos.prepend(nodo);
    else
        hermanos.append(nodo);
    m_desordenado = true;
    return nodo;
}

void TArbolOrdenes::EliminarNodo(int Nodo)
{
    // Only the link from the parent is cut: the node and its descendants stay in m_nodos, so no
    // other node number shifts, and Ordenar no longer reaches them.
    const int padre = m_nodos[Nodo].padre;
    (padre < 0 ? m_raices : m_nodos[padre].hijos).removeOne(Nodo);
    m_desordenado = true;
}

void TArbolOrdenes::Ordenar() const
{
    if (!m_desordenado && m_indice.size() == m_nodos.size())
        return;
    m_orden.clear();
    m_indice.fill(-1, m_nodos.size());
    // Iterative, so a deep tree (an order that names itself) cannot exhaust the stack.
    QList<int> pila;
    // Pushed in reverse because the stack returns the last one first: roots A, B go in as B, A,
    // then A comes out and its children land above B.
    for (auto it = m_raices.crbegin(); it != m_raices.crend(); ++it)
        pila.append(*it);
    while (!pila.isEmpty()) {
        const int n = pila.takeLast();
        m_indice[n] = int(m_orden.size());
        m_orden.append(n);
        const QList<int>& hijos = m_nodos[n].hijos;
        for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
            pila.append(*it);
    }
    m_desordenado = false;
}
