#pragma once
// A plain tree of texts: the tree of work orders (or templates) and their units that the
// work-order data module builds and a window shows. Nodes are numbered by their position in
// depth-first order (the node, then each child with its own descendants), as a tree view
// numbers its items.

#include <QList>
#include <QStringList>
#include <QString>
#include <QVector>

class TArbolOrdenes
{
public:
    void Limpiar();
    // How many nodes the tree holds.
    int Cuenta() const { return m_orden.size(); }
    const QString& Texto(int Indice) const { return m_nodos[m_orden[Indice]].texto; }
    // The level of a node (0 for a top node), its parent (-1 for a top node) and its children.
    int Nivel(int Indice) const;
    int Padre(int Indice) const;
    QList<int> Hijos(int Indice) const;
    bool TieneHijos(int Indice) const { return !m_nodos[m_orden[Indice]].hijos.isEmpty(); }
    // The first node whose text is Texto; -1 when none.
    int Buscar(const QString& Texto) const;

    // Adds a node as the last child of Padre (-1: a top node); answers its index.
    int Agregar(int Padre, const QString& Texto);
    // Inserts a node as the first child of Padre.
    int InsertarPrimero(int Padre, const QString& Texto);
    // Removes a node with its descendants.
    void Eliminar(int Indice);
    // The texts in index order.
    QStringList Textos() const;
    // A mark a builder keeps on a node (0 when new).
    int Marca(int Indice) const { return m_nodos[m_orden[Indice]].marca; }
    void Marcar(int Indice, int Marca) { m_nodos[m_orden[Indice]].marca = Marca; }

private:
    struct TNodo
    {
        QString texto;
        int padre = -1;
        QList<int> hijos;
        bool vivo = true;
        int marca = 0;
    };
    void Renumerar();
    void Recorrer(int Nodo);
    QVector<TNodo> m_nodos;
    QList<int> m_raices;
    QVector<int> m_orden;   // index -> node
    QVector<int> m_indice;  // node -> index
};
