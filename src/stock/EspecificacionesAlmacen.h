#pragma once
// What the price, tax, unit and code services of the stock module share: one row read with its
// column types, the request text of a specification look-up, the general parameters they
// consult and the analysis group of a customer or an article. Every value reaches SQL bound.

#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace especificaciones
{

// The position of each column of a result by its name as given and lower-cased, made once
// for all the rows of the result: the rules look up many columns of rows of some hundred.
using TPosicionesColumnas = std::shared_ptr<const QHash<QString, int>>;
TPosicionesColumnas PosicionesColumnas(const QVector<TSqlColumn>& Columnas);

// One row (or none) with its columns; a failed query reads as no row.
struct TFila
{
    QVector<TSqlColumn> Columnas;
    QVector<QVariant> Valores;
    bool Existe = false;
    // The result's positions (PosicionesColumnas); without them a name is searched for.
    TPosicionesColumnas Posiciones;

    int Indice(const QString& Columna) const;
    bool TieneColumna(const QString& Columna) const { return Indice(Columna) >= 0; }
    QVariant Valor(const QString& Columna) const;
    QString Texto(const QString& Columna) const;
    double Numero(const QString& Columna) const;
    // Text-like: anything but whole numbers, floats and dates.
    bool EsTexto(int Indice) const;
};

TFila LeerFila(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores);
QVariant LeerValor(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores);

// The names of a request ("A;B;C"), up to its first empty element.
QStringList Peticion(const QString& Campos);
// "Campo:Clave" is read as the column Campo and, from its Name=Value text, the value of Clave.
QString CampoDe(const QString& Elemento);
QString ClaveDe(const QString& Elemento);
// The value of an element taken from a text column (the key's value for "Campo:Clave").
QVariant ValorTexto(const TFila& Fila, const QString& Elemento);
// The value of an element as its column holds it: numbers and dates keep their type (callers
// read them as numbers, never as the Spanish text "2,5"), texts as ValorTexto gives them.
QVariant ValorElemento(const TFila& Fila, const QString& Elemento);

// A general parameter as text (empty without the central data module).
QString ParamGeneral(const QString& Nombre);
double ParamGeneralNumero(const QString& Nombre);

// The group code of a record without a group is the empty text, compared as such on both
// engines (a specification kept under the empty group applies to it); a null text would be
// bound as no value on PostgreSQL and find nothing there.
QString CodigoGrupoAnalisis(const QString& Grupo);
// The analysis group of a record in the default category of a profile ("Cliente",
// "Articulo"); empty when it has none.
QString GrupoAnalisis(TSqlConnection& Conexion, const QString& Tabla, const QString& Clave,
                      const QString& Perfil);
// Its statement and bound values, for a read that takes the group as a sub-query of its own.
QString ConsultaGrupoAnalisis();
QVariantList ValoresGrupoAnalisis(const QString& Tabla, const QString& Clave, const QString& Perfil);
// Two records' groups (each ValoresGrupoAnalisis) in one read of one row, named
// GrupoClienteLeido and GrupoArticuloLeido, and its bound values.
QString ConsultaGruposAnalisis();
QVariantList ValoresGruposAnalisis(const QVariantList& Primero, const QVariantList& Segundo);

// The same for many records of one table, by key, in one statement per bound list of keys; a
// key without a group is left out.
QHash<QString, QString> GruposAnalisis(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Claves,
                                       const QString& Perfil);
// The customers' groups ("Cliente") and the articles' ("Articulo") of a pass, in one statement
// when both lists fit one.
QPair<QHash<QString, QString>, QHash<QString, QString>> GruposClientesArticulos(TSqlConnection& Conexion,
                                                                              const QStringList& Clientes,
                                                                              const QStringList& Articulos);

// The value at position i of a result, growing it with nulls as far as i.
void PonerEnPosicion(QVariantList& Resultado, int i, const QVariant& Valor);
// The prefix of the line discount columns (DtoLinea1 to DtoLinea3).
inline const QString kDtoLinea = QStringLiteral("DtoLinea");

// A number read from a value that may be a text in the program's Spanish format.
double ANumero(const QVariant& Valor);

// The rate of the currency of a customer (CLIENTE) or supplier (PROVEEDR); 1 when it has none.
double CambioMonedaDe(TSqlConnection& Conexion, const QString& Tabla, int Codigo);

// The VAT and surcharge rates of a VAT type (the general parameters' rate tables). A type the
// tables do not have counts as 0, with a warning: it can only come from a damaged article.
double PorcentajeIVA(int Tipo, const QString& CodigoArticulo);
double PorcentajeRecargo(int Tipo, const QString& CodigoArticulo);

} // namespace especificaciones
