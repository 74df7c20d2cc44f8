#pragma once
// Delivery notes from the recurring receipt lines of customers (RECIBO): for every customer in
// a code range, of one grouping and inside the chosen analysis-group ranges, one note dated on
// the chosen date with one line per receipt line of the ticked periodicities, copied as it
// stands (amounts are not recalculated), with its stock movements (a negative quantity is a
// sales return). Each note with its lines and movements is written whole or not at all.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;
class TMDFacturacion;
class TMDAlmacen;
class TServicioAlbaranes;

struct TParametrosGeneracionRecibos
{
    qint64 DesdeCliente = 0;
    qint64 HastaCliente = 999999999;
    int Serie = 0;
    QDate Fecha;
    QString Agrupacion;       // AGRPCION.Codigo, a text: "" takes the customers without grouping
    QSet<QString> Periodicidades = {QStringLiteral("Mensual")};
    QString GruposAnalisis;   // the chosen analysis-group ranges (empty: no limit)
};

struct TResultadoGeneracionRecibos
{
    QList<int> Albaranes;     // the notes written, in customer order
    QStringList Errores;      // one per customer whose note could not be written
};

class TGeneracionRecibos
{
public:
    static const QStringList kPeriodicidades;

    TGeneracionRecibos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                       TServicioAlbaranes& Servicio);

    // Whether a receipt line of this periodicity is taken: never when empty; one of the four
    // known ones when ticked; any other always.
    static bool PeriodicidadElegida(const QString& Periodicidad, const QSet<QString>& Elegidas);
    TResultadoGeneracionRecibos Generar(const TParametrosGeneracionRecibos& Parametros);
    // The status line of each note (unset: nothing shown).
    std::function<void(const QString& Texto)> Estado;

private:
    bool GenerarCliente(const QVariantMap& Cliente, const TParametrosGeneracionRecibos& Parametros,
                        const QList<QVariantMap>& Recibos, int& Numero, QString& Error);
    bool CumpleGrupos(const QString& Tabla, const QString& Clave, const QString& Rangos);
    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
    TServicioAlbaranes& m_servicio;
};
