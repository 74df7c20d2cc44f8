#pragma once
// The code exchange of customers and payment terms, and the reassignment of payment terms, as
// runs over the company database without a window: which columns hold the code (from the
// table definition text, kept only where the live catalogue has them), the row check, and one
// origin/destination pair rewritten in one transaction. Each rewrite is one UPDATE with the
// origin and destination bound; a table that cannot take the destination (a repeated key)
// rolls the whole pair back, so no master row disappears while references still name it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TSqlConnection;
class TXOQDatabase;

enum class TTipoIntercambio { Clientes, FormasPago, Reasignacion };

// One column to rewrite: table, column and an optional fixed condition (no outside values).
struct TColumnaIntercambio {
    QString Tabla;
    QString Columna;
    QString Condicion;
    bool operator==(const TColumnaIntercambio& o) const
    {
        return Tabla.compare(o.Tabla, Qt::CaseInsensitive) == 0 &&
               Columna.compare(o.Columna, Qt::CaseInsensitive) == 0 && Condicion == o.Condicion;
    }
};

// The outcome of the row check.
struct TComprobacionIntercambio {
    QString Error;                 // a refusal ("" when none)
    bool PreguntarDestino = false; // the destination exists: the user must confirm the merge
};

class TIntercambioCodigos
{
public:
    // Estructura: the assembled definition text (DATABASE.TXT with its .ESP and .VRT).
    TIntercambioCodigos(TTipoIntercambio Tipo, TXOQDatabase* Database,
                        const QString& Estructura);

    TTipoIntercambio Tipo() const { return m_tipo; }
    // CLIENTE or FPAGO.
    QString TablaMaestra() const;
    // The name fragments searched in the definition text's column names.
    QStringList Fragmentos() const;

    // The definition lines "T/C/n/Column/..." whose column contains a fragment (case counts)
    // and whose table is not ORIGEN, each table and column once.
    static QList<TColumnaIntercambio> ColumnasEstructura(const QString& Estructura,
                                                         const QStringList& Fragmentos);
    // Every column a pair rewrites, in order: the structure's, then the further fixed ones.
    QList<TColumnaIntercambio> ColumnasAReescribir() const;

    bool ExisteEnMaestra(const QString& Codigo) const;
    // Origin and destination that name the same value ("010" and "10" in a numeric key).
    static bool MismoValor(const QString& Origen, const QString& Destino);
    TComprobacionIntercambio Comprobar(const QString& Origen, const QString& Destino) const;

    // Rewrites one pair in one transaction (the reassignment too); false with the reasons
    // appended to Incidencias when anything failed, and then nothing of the pair is kept.
    bool Ejecutar(const QString& Origen, const QString& Destino, QStringList& Incidencias);

    // Called before each rewrite with the status text ("Procesando C O tabla T").
    std::function<void(const QString&)> Progreso;

private:
    TSqlConnection* Conexion() const;
    // The catalogue's spelling of the column, "" when the table or the column is missing.
    QString ColumnaViva(const QString& Tabla, const QString& Columna, QString& Tipo) const;
    // Rewrites one column; false with an incident when the statement failed.
    bool Reescribir(const TColumnaIntercambio& c, const QString& O, const QString& D,
                    QStringList& Incidencias);
    bool BloquearTabla(const QString& Tabla, QStringList& Incidencias);
    bool PasoMaestra(const QString& O, const QString& D, QStringList& Incidencias);

    TTipoIntercambio m_tipo;
    TXOQDatabase* m_database;
    QString m_estructura;
    QStringList m_bloqueadas;
};

// The text file lines of an equivalence table (origin, separator, destination) and back; an
// empty separator joins with nothing and splits at "|".
QString LineaEquivalencia(const QString& Origen, const QString& Destino, const QString& Separador);
void LeerLineaEquivalencia(const QString& Linea, const QString& Separador, QString& Origen,
                           QString& Destino);
