#pragma once
// The rules of the operation-code master (CODIGOOP): the checks of a code's values and the two
// tools that push a code's data into the routing operations (OPERCION) that use it, the update
// of chosen columns over a set of codes and the substitution of one code by another. Rows travel
// as maps of column name to value; every value reaches SQL bound. Each tool is one transaction:
// a failure leaves every routing as it was.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TXOQDatabase;

class TCodigosOperacion
{
public:
    explicit TCodigosOperacion(TXOQDatabase* Database);

    // Whether a purchase account exists in the accounting company's chart (the window installs
    // the accounting link's check; without it no account is accepted).
    std::function<bool(const QString& Cuenta)> ExisteCuentaCompras;
    // Called after each write of a tool with its table (tests make it fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // The warnings of a code's values, in the order they are checked: of one column (Campo) or,
    // with Campo empty, of every column. Empty when the values are accepted.
    QStringList Comprobar(const QVariantMap& Fila, const QString& Campo = {});

    // The columns a tool may write, as offered to choose: the code's columns after Codigo that
    // the routing operations also have, spelled with blanks between their words, in CODIGOOP's
    // order, then "Tipo".
    QStringList CamposOfrecidos();

    // Writes the Elegidos columns (as offered) of each code's row into the routing operations
    // of that code. Nothing chosen writes nothing. False with Error, nothing written.
    bool ActualizarRutas(const QList<QVariantMap>& Codigos, const QStringList& Elegidos, QString& Error);
    // Puts code Nuevo (its row) in place of Anterior in every routing operation, with the
    // Elegidos columns of Nuevo's row. False with Error, nothing written.
    bool SustituirOperacion(const QString& Anterior, const QVariantMap& Nuevo, const QStringList& Elegidos,
                            int& Cambiadas, QString& Error);

private:
    struct TAsignacion
    {
        QString Columna;  // OPERCION's column
        QString Origen;   // CODIGOOP's column its value comes from
        QString TipoLista; // element type of a bound list
    };
    QList<TAsignacion> Asignaciones(const QStringList& Elegidos);
    void Paso(const char* Nombre);

    TXOQDatabase* m_db;
};
