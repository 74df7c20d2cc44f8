#pragma once
// The customer-article specifications edited in bulk: a working table in the general database
// with one row per article of a customer (or per customer of an article) holding the values
// the price lookup starts from, filled by one INSERT ... SELECT across the two databases; a
// row written back to CLIEARTI keeps only what deviates from the article (the price: from the
// customer's price list); range lines; a value given to a whole column.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>

class TSqlConnection;

// A field name shortened for a prompt: words split at capitals and digit runs; with more than
// one word (and no leading digit) every word but the last is cut to its capital and "." (a
// word without one is dropped) and the last is kept: PrecioVenta -> P.Venta.
QString AbreviarNombreCampo(const QString& Campo);

// The working table's columns (name, SQL type), in order; the first is the key.
const QList<QPair<QString, QString>>& ColumnasTrabajoClienteArticulo();
// The columns the user edits, which a row writes to CLIEARTI.
const QStringList& CamposEditablesClienteArticulo();
// The numeric values of a specification (a pair's or a group pair's); 0 counts as not given.
inline const QStringList kCamposNumericosEspecificacion{
    QStringLiteral("PrecioVenta"), QStringLiteral("DtoLinea1"), QStringLiteral("DtoLinea2"),
    QStringLiteral("DtoLinea3"), QStringLiteral("Comision")};

// The working table of a bulk specification grid: in the general database, one row per code,
// read and updated by code.
class TRejillaEspecificaciones
{
public:
    // Empresa: the company database; General: the general database, where the working table
    // lives (named Tabla). Both connections share one data folder or server.
    TRejillaEspecificaciones(TSqlConnection& Empresa, TSqlConnection& General, const QString& Tabla,
                             const QList<QPair<QString, QString>>& Columnas);
    virtual ~TRejillaEspecificaciones() = default;

    // Creates the working table (dropping an old one of the same name); false with Error.
    bool CrearTabla();
    void EliminarTabla();
    // One working row (column -> value), and the codes in order.
    QVariantMap Fila(const QString& CodigoFila) const;
    QStringList Codigos() const;
    // A working row: its code and its values (column -> value).
    struct TFilaTrabajo {
        QString Codigo;
        QVariantMap Valores;
    };
    // Every working row in code order, read in one statement: its code and the columns given
    // (all without any).
    QVector<TFilaTrabajo> FilasTrabajo(const QStringList& Columnas = {}) const;
    // Writes a working row back to the specifications; false with Error.
    bool GrabarFila(const QString& CodigoFila, const QVariantMap& Valores);
    // Writes working rows back, all or none, in a few statements per window of rows whatever
    // their number; false with Error.
    virtual bool GrabarFilas(const QVector<TFilaTrabajo>& Filas) = 0;
    virtual const QStringList& CamposEditables() const = 0;
    // Gives every row's column the value and writes it; a row that fails is left as it was
    // and the rest go on. Answers the codes of the rows that failed. The rows are written
    // together in one transaction per database, a few statements whatever their number; only
    // when that fails are they written again one by one, to find the rows that cannot take
    // the value.
    QStringList AsignarValorColumna(const QString& Campo, const QVariant& Valor);

    QString Error;
    // Whether GrabarFila also updates the working row (off while a grid posts the row itself).
    bool EscribirFilaTrabajo = true;
    // The values the last GrabarFila wrote into the working row (its filled cells and flags).
    QVariantMap UltimaFila;

protected:
    // How a whole column went: all rows written, none (some row cannot take the value), or
    // written and then not kept (the commit failed).
    enum class TColumna { Grabada, Rechazada, NoConfirmada };
    // Writes the whole column: by default every working row read in one statement and written
    // back by GrabarFilas, in one transaction per database.
    virtual TColumna GrabarColumna(const QString& Campo, const QVariant& Valor);
    // Runs Grabar in one transaction per database, both kept or both undone; Grabar's
    // statements need no savepoint of their own, since any failure undoes the whole of it.
    TColumna EnTransaccionColumna(const std::function<bool()>& Grabar);
    // The bound-list type of a working column.
    QString TipoLista(const QString& Columna) const;
    // A company table's name as the general database sees it: the working table is filled by
    // one statement of the general database that reads the company's tables.
    QString TablaEmpresa(const QString& Tabla) const;
    // Empties the working table; false with Error.
    bool Vaciar();
    int Filas() const;
    // Updates the listed columns of a working row.
    bool ActualizarFila(const QString& CodigoFila, const QVariantMap& Valores);
    // Updates the working rows, each its listed columns, by bound lists (one statement per
    // set of columns); the last row's values become UltimaFila.
    bool ActualizarFilas(const QVector<TFilaTrabajo>& Filas);
    // The codes of the rows, in slices of a bound IN list.
    static QVector<QStringList> Tramos(const QVector<TFilaTrabajo>& Filas);
    TSqlConnection& m_empresa;
    TSqlConnection& m_general;
    QString m_tabla;

private:
    // The row-by-row writing of a whole column, each row under its own savepoint.
    QStringList AsignarFilaAFila(const QString& Campo, const QVariant& Valor);
    QList<QPair<QString, QString>> m_columnas;
};

class TEspecificacionesClienteArticulo : public TRejillaEspecificaciones
{
public:
    TEspecificacionesClienteArticulo(TSqlConnection& Empresa, TSqlConnection& General,
                                     const QString& Tabla);

    // Empties the working table and fills it for a master customer (ModoArticulo false) or
    // article in one statement. An empty master leaves it empty. Answers the rows loaded, -1
    // on failure.
    int Cargar(bool ModoArticulo, const QString& Maestro);

    // The pair of a working row.
    struct TPar {
        int Cliente = 0;
        QString Articulo;
    };
    TPar Par(const QString& CodigoFila) const;

    // Writes working rows (column -> value) back: empty cells take the article's value (the
    // price-list price for the price), CLIEARTI keeps only the deviations, and each working row
    // is updated with the filled values and its HayEspecificacion. All or nothing. False with
    // Error; a pair whose article or customer does not exist updates the working row only.
    bool GrabarFilas(const QVector<TFilaTrabajo>& Filas) override;
    const QStringList& CamposEditables() const override;

protected:
    // Every row's cell read with its pair's article, price and whether its CLIEARTI row has
    // other deviations in one statement, the column's deviation worked out here, and only that
    // column written: the pairs by two bound lists (the new ones inserted, the others updated),
    // the working rows' cell and HayEspecificacion by one per set of changed columns.
    TColumna GrabarColumna(const QString& Campo, const QVariant& Valor) override;

public:

    // A new range line of the pair (creating the pair's empty CLIEARTI row first); its number.
    int NuevaLineaRango(const QString& CodigoFila);
    // HayEspecificacionRango of the row from the pair's range lines.
    bool RefrescarRango(const QString& CodigoFila);

    bool ModoArticulo = false;
    QString Maestro;

    // What a pair's values are measured against: the article's own values, its price the
    // customer's price-list price; in the order of the editable columns.
    struct TReferenciaPar {
        QVariantList Articulo;
        bool HayTarifa = false;
    };

private:
    QString SentenciaCarga() const;
    // The read of a whole-column change: each working row with what the column's checks need.
    QString SentenciaColumna(const QString& Campo) const;
    // The references of the rows' pairs, by row code (a pair without article or customer has
    // none), read by window of rows; false with Error.
    bool LeerReferencias(const QVector<TFilaTrabajo>& Filas, QHash<QString, TReferenciaPar>& Referencias);
    // HayEspecificacion of each written row's pair, read back by window of rows.
    bool LeerHayEspecificacion(QVector<TFilaTrabajo>& Filas);
};
