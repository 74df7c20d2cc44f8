#pragma once
// The bulk changes of price and discounts over the specifications a master shows (what has been
// agreed with a customer or supplier for an article): the rows are checked as a post of each
// would check them (the party and the article exist, the account has the accounting digits),
// then changed, all in one transaction. A new value is worked out in the engine by one UPDATE
// over the rows the window shows: a fixed value bound, a price increase in the money type
// through tv_incrementoporcentual, the money type's own rule registered as an SQLite function.
// PostgreSQL has no such function: there the rows whose price is increased are read (locked),
// worked out in the money type and written back as bound lists. A few statements whatever the
// number of rows; a failure at any step leaves every specification as it was and gives its
// reason.

#include "platform/base/Importe.h"
#include "platform/db/SqlListas.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TXOQDatabase;

// The table of one kind of specification and the texts of its checks.
struct TTablaEspecificacion
{
    QString Tabla, CampoTercero, TablaTercero;
    QString CampoPrecio, CampoCuenta;
    QString NoExisteTercero, NoExisteArticulo, CuentaIncorrecta;
    // The key fields after the party and the article (with their PostgreSQL types), for a
    // specification keyed by more than the two.
    QList<TColumnaLista> ClavesExtra;
};

class TCambiosMasivosEspecificacion
{
public:
    TCambiosMasivosEspecificacion(TXOQDatabase* Database, TTablaEspecificacion Tabla);

    // Each change acts on the specifications that pass Condicion (the SQL condition of the
    // window's table, its range and filters; empty: all) and answers how many it changed, or -1
    // with Error when nothing was changed.
    int AsignarPrecio(const QString& Condicion, double Precio);
    // The price plus Porcentaje per cent, rounded half away from zero to Decimales (0..6).
    int IncrementarPrecio(const QString& Condicion, const TImporte& Porcentaje, int Decimales);
    int AsignarDescuentos(const QString& Condicion, const std::array<double, 3>& Descuentos);

    // The rule of IncrementarPrecio for one price: Porcentaje per cent added, rounded once at the
    // end to Decimales (0..6), halves away from zero.
    static TImporte PrecioIncrementado(const TImporte& Precio, const TImporte& Porcentaje, int Decimales);

    // The columns a post fills when they hold NULL, with their value: the changed rows get them.
    QList<TColumnaSiNula> SiNulas;
    // Run once the rows are written, in the change's transaction, with the change's condition:
    // what the new prices carry with them elsewhere (an exception undoes the whole change).
    std::function<void(const QString& Condicion)> DespuesDeEscribir;
    // Called once the rows are written, before the commit, with their number; an exception from
    // it undoes the whole change (a test proves it so).
    std::function<void(int Escritas)> PuntoControl;
    QString Error;

private:
    // A changed column: its name, its new value as an SQL expression of the row (program dialect)
    // with its bound values, and, where the engine cannot work it out (PostgreSQL: the price
    // increase), the value of each row from its current price instead.
    struct TCambioColumna
    {
        QString Nombre;
        QString Expresion;
        QVariantList Parametros;
        std::function<QVariant(const QVariant& Precio)> PorFila;
    };
    int Cambiar(const QString& Condicion, const QList<TCambioColumna>& Cambios);
    // The SQL expression (program dialect) that gives, for a row of the table, 0 when a post
    // would take it or the number of the first check it fails (1 party, 2 article, 3 account),
    // with its bound values; the account is only checked when Digitos is not null.
    QString ExpresionRechazo(const QVariant& Digitos, QVariantList& Parametros) const;
    // The reason of a refused row: the check's text and the row's codes.
    QString Motivo(const QVector<QVariant>& Fila) const;
    // The reason the first row (in the keys' order) that passes Condicion and that a post would
    // refuse is refused: empty when none is; false with Error when the check cannot run.
    bool PrimerRechazo(const QString& Condicion, const QVariant& Digitos, QString& Rechazo);
    // SET ... WHERE Condicion over the rows; the rows changed, or -1 with Error.
    int ActualizarEnMotor(const QString& Condicion, const QList<TCambioColumna>& Cambios,
                          const QList<TColumnaSiNula>& SiNulas);
    // PostgreSQL: the rows read and locked with their checks, the refused one named, each new
    // value worked out and written back by key; the rows changed, or -1 with Error.
    int ActualizarPorFilas(const QString& Condicion, const QVariant& Digitos, const QList<TCambioColumna>& Cambios,
                           const QList<TColumnaSiNula>& SiNulas);
    // The columns a post fills that this change neither sets nor keys by.
    QList<TColumnaSiNula> SiNulasPropias(const QList<TCambioColumna>& Cambios) const;
    // The key fields in order (party, article, then the extra ones), and as an ORDER BY list of
    // the table's columns.
    QList<TColumnaLista> Claves() const;
    QString OrdenClaves() const;

    TXOQDatabase* m_db;
    TTablaEspecificacion m_tabla;
};
