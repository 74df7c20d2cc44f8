#pragma once
// The work in progress of an article: every open manufacturing order whose operations make it,
// as a block of rows per order (a separator, the order's heading and six measures) with one
// column per operation of the order, at most kMaxOperacionesCurso. What the enquiry window
// shows, built without it so that it can be asked on a data session.
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TMDProduccion;

constexpr int kMaxOperacionesCurso = 25;

// One row of the enquiry. Valor[n] and GradoAvance[n] are the n-th operation of the order's
// column (0 and "" for a column the order does not reach).
struct TFilaOperacionesCurso
{
    QString Clave;       // the order in 8 digits and the measure code ("00000010" "03-Cantidad Real")
    QString Descripcion; // the heading of "01-Descripcion", five blanks and the code otherwise
    QVector<double> Valor = QVector<double>(kMaxOperacionesCurso, 0);
    QStringList GradoAvance = QStringList(QList<QString>(kMaxOperacionesCurso));
    int NumeroOrden = 0;
};

struct TOperacionesCursoArticulo
{
    bool Ok = true;
    QString Error;
    QVector<TFilaOperacionesCurso> Filas; // in key order: orders ascending, measures by code
    // The title of each operation column: sequence " - " description, of the last order that
    // reaches that column.
    QStringList Titulos;
    int NumOperacionesTotales = 0;
};

// The measure codes, in the order their rows show.
namespace MedidasOperacionesCurso
{
inline const QString Separador = QStringLiteral("00-");
inline const QString Descripcion = QStringLiteral("01-Descripcion");
inline const QString Prevista = QStringLiteral("02-Cantidad Prevista");
inline const QString Real = QStringLiteral("03-Cantidad Real");
inline const QString Defectuosas = QStringLiteral("04-Defectuosas");
inline const QString Recuperables = QStringLiteral("05-Recuperables");
inline const QString Proveedor = QStringLiteral("06-Cantidad en Proveedor");
inline const QString Inventario = QStringLiteral("07-Inventario");
} // namespace MedidasOperacionesCurso

// The blocks of the article's open orders: one statement over the operations with their counted
// sums and those of the next operation of the same order and component, and one (a slice of
// codes at a time) for what suppliers still have to deliver of every operation.
TOperacionesCursoArticulo OperacionesCursoArticulo(TMDProduccion& Produccion, const QString& CodigoArticulo);

// The work in progress before an operation set from Actual to Nueva: a counted work part of the
// difference (operator 9999, today and now, the cell's grade, not posted) under the next part
// number. False, with Error, when it could not be written; true with nothing written when the
// amount is the same.
constexpr int kOperarioAjusteCurso = 9999;
bool AjustarOperacionCurso(TMDProduccion& Produccion, int NumeroOrden, int NumeroSecuencia, const QString& Grado,
                           double Actual, double Nueva, QString& Error);

// The article above the blocks: its description and its available, pending-to-ship and
// pending-to-make figures; none when the code is not an article.
struct TArticuloOperacionesCurso
{
    QString Descripcion;
    double Disponible = 0, PendienteEnviar = 0, PendienteFabricar = 0;
};
std::optional<TArticuloOperacionesCurso> ArticuloOperacionesCurso(TMDProduccion& Produccion,
                                                                  const QString& CodigoArticulo);
