#pragma once
// The bulk changes of price and discounts over the specifications a master shows (what has been
// agreed with a customer or supplier for an article): the rows are read once, checked as a post
// of each would check them (the party and the article exist, the account has the accounting
// digits), their new values worked out in the money type and written back as bound lists, all
// in one transaction. A few statements whatever the number of rows; a failure at any step leaves
// every specification as it was and gives its reason.

#include "platform/base/Importe.h"
#include "platform/db/SqlListas.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TXOQDatabase;
struct TFilasLeidas;

// The table of one kind of specification and the texts of its checks.
struct TTablaEspecificacion
{
    QString Tabla, CampoTercero, TablaTercero;
    QString CampoPrecio, CampoCuenta;
    QString NoExisteTercero, NoExisteArticulo, CuentaIncorrecta;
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

    // The columns a post fills when they hold NULL, with their value: the changed rows get them.
    QList<TColumnaSiNula> SiNulas;
    // Called once the rows are written, before the commit, with their number; an exception from
    // it undoes the whole change (a test proves it so).
    std::function<void(int Escritas)> PuntoControl;
    QString Error;

private:
    // New values of the changed columns of one row from its current price.
    using TNuevosValores = std::function<QVariantList(const QVariant& Precio)>;
    int Cambiar(const QString& Condicion, const QList<TColumnaLista>& Columnas, bool LeePrecio,
                const TNuevosValores& Nuevos);
    // The rows that pass Condicion with their checks (locked on PostgreSQL when their price is
    // read to be changed); false with Error.
    bool Leer(const QString& Condicion, bool BloquearFilas, TFilasLeidas& Filas);
    // The reason the first row that a post would refuse is refused; empty when none is.
    QString MotivoRechazo(const TFilasLeidas& Filas);
    // SQLite: whether the library takes UPDATE ... FROM, and the rows (rowid first) written so.
    bool ActualizaConFrom();
    bool EscribirPorRowid(const QList<TColumnaLista>& Columnas, const TFilasLista& Filas,
                          const QList<TColumnaSiNula>& SiNulas);
    // The party's and article's codes of a row read.
    QStringList Clave(const TFilasLeidas& Filas, const QVector<QVariant>& Fila);

    TXOQDatabase* m_db;
    TTablaEspecificacion m_tabla;
};
