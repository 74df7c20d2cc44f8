#pragma once
// The search for what broken or interrupted saves leave in the sales documents and the stock
// ledger (lines without header, headers without lines, movements of missing lines, invoices
// without delivery-note lines, lines without or with duplicated movements), its HTML report,
// and the repairs: each repaired document or line in a transaction of its own, so that one
// failure leaves the others done; the stock ledger recomputed once per check.

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>

class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;
class TXOQDatabase;

// The checks in the order of the run.
enum TComprobacionIrregularidad {
    OfertasSinCabecera,
    OfertasSinLineas,
    PedidosSinCabecera,
    PedidosSinLineas,
    AlbaranesSinCabecera,
    AlbaranesSinLineas,
    MovimientosInconexos,
    FacturasSinAlbaranes,
    LineasAlbaranSinMovimiento,
    MovimientosDuplicados,
    NumeroComprobaciones
};

struct TOpcionesIrregularidades {
    QDate Desde;
    bool Corregir = false;
    std::array<bool, NumeroComprobaciones> Buscar{true, true, true, true, true, true, true, true, true, true};
};

class TBusquedaIrregularidades
{
public:
    TBusquedaIrregularidades(TXOQDatabase* Database, TMDFacturacion* Facturacion, TMDAlmacen* Almacen);

    // The progress texts (an empty text clears it).
    std::function<void(const QString&)> Progreso;

    // Runs the ticked checks and, when asked, their repairs; the report's lines, the heading
    // first.
    QStringList Ejecutar(const TOpcionesIrregularidades& Opciones);

    // "<font color="red">" + text + "</font>" with "Color=Rojo", blue with "Color=Azul".
    static QString TextoColor(const QString& Opciones, const QString& Texto);

private:
    using TFilas = QVector<QVector<QVariant>>;
    bool Buscar(int Comprobacion, TFilas& Filas, QString& Error);
    QString Elemento(int Comprobacion, const QVector<QVariant>& Fila) const;
    // The reason the repair failed (empty: all repaired).
    QString Corregir(int Comprobacion, const TFilas& Filas);
    QString RecrearCabeceras(int Comprobacion, const TFilas& Filas);
    QString EliminarCabeceras(int Comprobacion, const TFilas& Filas);
    QString InsertarMovimientos(const TFilas& Filas);
    QString EliminarDuplicados(const TFilas& Filas);
    QString Regenerar(const QMap<QString, QDate>& Desde);
    void MostrarProgreso(const QString& Texto);
    TSqlConnection& Conexion() const;

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
    TMDAlmacen* m_almacen;
    QDateTime m_desde;
};
