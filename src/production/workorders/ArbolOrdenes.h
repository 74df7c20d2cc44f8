#pragma once
// A plain tree of texts: the tree of work orders (or templates) and their units that the
// work-order data module builds and a window shows. Nodes are numbered by their position in
// depth-first order (the node, then each child with its own descendants), as a tree view
// numbers its items; a builder that adds many nodes works by node (a number that stays while
// the tree grows), and the positions are worked out again once, when next asked.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class TArbolOrdenes
{
public:
    void Limpiar();

    // ---- By position ----
    // How many nodes the tree holds.
    int Cuenta() const;
    const QString& Texto(int Indice) const { return TextoNodo(NodoDe(Indice)); }
    // The level of a node (0 for a top node), its parent (-1 for a top node) and its children.
    int Nivel(int Indice) const { return NivelNodo(NodoDe(Indice)); }
    int Padre(int Indice) const;
    QList<int> Hijos(int Indice) const;
    bool TieneHijos(int Indice) const { return TieneHijosNodo(NodoDe(Indice)); }
    // The first node whose text is Texto; -1 when none.
    int Buscar(const QString& Texto) const;
    // Adds a node as the last child of Padre (-1: a top node); answers its position.
    int Agregar(int Padre, const QString& Texto);
    // Inserts a node as the first child of Padre.
    int InsertarPrimero(int Padre, const QString& Texto);
    // Removes a node with its descendants.
    void Eliminar(int Indice) { EliminarNodo(NodoDe(Indice)); }
    // The texts in position order.
    QStringList Textos() const;

    // ---- By node ----
    // How many nodes were added since the tree was emptied (removed ones too): nodes are
    // numbered from 0 in the order they were added.
    int NumeroNodos() const { return int(m_nodos.size()); }
    int NodoDe(int Indice) const;
    int IndiceDe(int Nodo) const;
    const QString& TextoNodo(int Nodo) const { return m_nodos[Nodo].texto; }
    int NivelNodo(int Nodo) const { return m_nodos[Nodo].nivel; }
    bool TieneHijosNodo(int Nodo) const { return !m_nodos[Nodo].hijos.isEmpty(); }
    const QList<int>& HijosNodo(int Nodo) const { return m_nodos[Nodo].hijos; }
    // Adds a node as the last (first) child of Padre (-1: a top node); answers the new node.
    int AgregarNodo(int Padre, const QString& Texto, bool Primero = false);
    void EliminarNodo(int Nodo);

private:
    struct TNodo
    {
        QString texto;
        int padre = -1;
        int nivel = 0;
        QList<int> hijos;
    };
    void Ordenar() const;
    QVector<TNodo> m_nodos;
    QList<int> m_raices;
    mutable bool m_desordenado = false;
    mutable QVector<int> m_orden;  // position -> node
    mutable QVector<int> m_indice; // node -> position (-1: removed)
};
