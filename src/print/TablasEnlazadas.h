#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class TDataSet;
class TXOQTable;

// The tables a print run reads linked references from: one keyed table per physical table
// name, opened on the company database the first time a reference names it and kept open
// until the engine is freed. Each reference positions its table on the row that the format's
// "Conexion" keys link to the current row of the document.
class TTablasEnlazadas
{
public:
    TTablasEnlazadas();
    ~TTablasEnlazadas();
    TTablasEnlazadas(const TTablasEnlazadas&) = delete;
    TTablasEnlazadas& operator=(const TTablasEnlazadas&) = delete;

    // The loaded format's links ("physical table[.link]>key;key;key;key"); read at every
    // positioning, so a format loaded later in the run brings its own.
    const QStringList* Conexiones = nullptr;
    // How a table name becomes its physical name (the data module's rule by default).
    std::function<QString(const QString&)> NombreTablaReal;
    // The value of a key that names an analysis group of the format ("GrupoAnalisisNN").
    std::function<QString(const QString& nombre, const TDataSet* actual)> ValorGrupoAnalisis;

    // The pooled table of a physical name, opened on first use; nullptr when it cannot be
    // opened (a later call tries again).
    TXOQTable* Tabla(const QString& nombreReal);
    // The table of `tabla` positioned on the row linked through `enlace` (may be empty) to the
    // current row of `actual`; nullptr when there is no such row or anything fails.
    TXOQTable* Posicionar(const QString& tabla, const QString& enlace, const TDataSet* actual);

    // The key values one "Conexion" entry gives for the current row (exposed for the tests).
    QStringList ValoresClave(const QString& entrada, const QString& nombreReal,
                             const TDataSet* actual, int camposIndice) const;

private:
    QString ValorDeClave(const QString& clave, int posicion, const QString& nombreReal,
                         const TDataSet* actual) const;

    std::map<QString, std::unique_ptr<TXOQTable>> m_tablas;
};
