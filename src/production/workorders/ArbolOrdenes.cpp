#include "production/workorders/ArbolOrdenes.h"

#include <QStringList>

void TArbolOrdenes::Limpiar()
{
    m_nodos.clear();
    m_raices.clear();
    m_orden.clear();
    m_indice.clear();
}

int TArbolOrdenes::Nivel(int Indice) const
{
    int nivel = 0;
    for (int n = m_nodos[m_orden[Indice]].padre; n >= 0; n = m_nodos[n].padre)
        ++nivel;
    return nivel;
}

int TArbolOrdenes::Padre(int Indice) const
{
    const int p = m_nodos[m_orden[Indice]].padre;
    return p < 0 ? -1 : m_indice[p];
}

QList<int> TArbolOrdenes::Hijos(int Indice) const
{
    QList<int> hijos;
    for (int h : m_nodos[m_orden[Indice]].hijos)
        hijos << m_indice[h];
    return hijos;
}

int TArbolOrdenes::Buscar(const QString& Texto) const
{
    for (int i = 0; i < m_orden.size(); ++i)
        if (m_nodos[m_orden[i]].texto == Texto)
            return i;
    return -1;
}

int TArbolOrdenes::Agregar(int Padre, const QString& Texto)
{
    const int nodo = m_nodos.size();
    m_nodos.append(TNodo{Texto, Padre < 0 ? -1 : m_orden[Padre], {}, true, 0});
    if (Padre < 0)
        m_raices.append(nodo);
    else
        m_nodos[m_orden[Padre]].hijos.append(nodo);
    Renumerar();
    return m_indice[nodo];
}

int TArbolOrdenes::InsertarPrimero(int Padre, const QString& Texto)
{
    const int nodo = m_nodos.size();
    m_nodos.append(TNodo{Texto, Padre < 0 ? -1 : m_orden[Padre], {}, true, 0});
    if (Padre < 0)
        m_raices.prepend(nodo);
    else
        m_nodos[m_orden[Padre]].hijos.prepend(nodo);
    Renumerar();
    return m_indice[nodo];
}

void TArbolOrdenes::Eliminar(int Indice)
{
    const int nodo = m_orden[Indice];
    const int padre = m_nodos[nodo].padre;
    (padre < 0 ? m_raices : m_nodos[padre].hijos).removeOne(nodo);
    QList<int> pendientes{nodo};
    while (!pendientes.isEmpty()) {
        const int n = pendientes.takeLast();
        m_nodos[n].vivo = false;
        pendientes << m_nodos[n].hijos;
    }
    Renumerar();
}

QStringList TArbolOrdenes::Textos() const
{
    QStringList t;
    for (int n : m_orden)
        t << m_nodos[n].texto;
    return t;
}

void TArbolOrdenes::Renumerar()
{
    m_orden.clear();
    m_indice.fill(-1, m_nodos.size());
    for (int r : m_raices)
        Recorrer(r);
}

void TArbolOrdenes::Recorrer(int Nodo)
{
    // Iterative, so a deep tree (an order that names itself) cannot exhaust the stack.
    QList<int> pila{Nodo};
    while (!pila.isEmpty()) {
        const int n = pila.takeLast();
        m_indice[n] = m_orden.size();
        m_orden.append(n);
        const QList<int>& hijos = m_nodos[n].hijos;
        for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
            pila.append(*it);
    }
}
