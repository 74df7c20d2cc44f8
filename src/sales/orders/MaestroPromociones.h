#pragma once
// The rules of the promotions master (PROMCION) that need no window: what a new promotion
// starts with, the checks of its gift article and its employee in charge, the names shown
// beside them, the key list and the cleaning of its two filter memos, and which promotions
// are kept read-only because they arrive from an outside back-office system.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TSqlConnection;

// Which filter memo: the customers targeted or the articles targeted.
enum class TFiltroMaestroPromocion { Objetivos, Objetos };

class TMaestroPromociones
{
public:
    explicit TMaestroPromociones(TSqlConnection& Conexion);

    // The values of a new promotion: "Lineal", "Activa", "NoAcumulable", the base currency of
    // the general parameters, Hoy as its first day, "ERP" as its origin.
    QVariantMap ValoresNuevaFila(const QDate& Hoy);

    // Why a gift article or an employee in charge is refused ("" when accepted): an empty
    // article and employee 0 are no reference.
    QString ComprobarArticuloRegalo(const QString& Codigo);
    QString ComprobarResponsable(qint64 Codigo);
    // The names shown beside them ("" when none or unknown).
    QString DescripcionArticuloRegalo(const QString& Codigo);
    QString NombreResponsable(qint64 Codigo);

    // The key list the filter editor offers: "Codigo=" and one "(GA)CLIENTE.<category>=" (or
    // "(GA)ARTICULO.") line per analysis-group category given (CR LF separated).
    static QString PlantillaFiltro(TFiltroMaestroPromocion Filtro, const QString& Categorias);
    // The memo as it is stored from the editor's lines: lines with an empty value dropped, no
    // trailing CR LF; keys outside the editor's list stay as typed.
    static QString LimpiarFiltro(const QString& Lineas);

    // Promotions from the outside back-office system are read-only here (but for the net
    // price mark) and are never applied to orders.
    static bool EsBackOffice(const QString& Origen);
    // The columns a back-office promotion does not let change.
    static const QStringList& CamposBloqueadosBackOffice();

private:
    TSqlConnection& m_conexion;
};
