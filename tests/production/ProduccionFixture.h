#pragma once
// The production data module over real databases (SQLite and PostgreSQL): the stock fixture of
// other areas' documents with the production tables of the production area's tables file, the
// routing and calendar tables it reads, and a TMDProduccion on the company database asking the
// fixture's stock module.
#include "stock/DocumentosFixture.h"

#include "production/core/TMDProduccion.h"

#include <memory>

class ProduccionTest : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPROD", "ORDEN", "OORDEN", "CORDEN", "PARTE", "SERIE", "CODIGOOP", "PROCESO",
                              "CALENPRO", "CALENDAR", "RUTA", "COMPONEN"})
            Tabla(QString::fromLatin1(t));
        produccion = std::make_unique<TMDProduccion>(sesion->Database);
        produccion->Almacen = almacen.get();
    }
    void TearDown() override
    {
        produccion.reset();
        DocumentosTest::TearDown();
    }
    // A column of the production parameters (row 1 written first when missing).
    void ParametroProduccion(const QString& columna, const QVariant& valor)
    {
        produccion->Parametro(QStringLiteral("IdRegistro"));
        Ejecutar("UPDATE PARAPROD SET " + columna + " = ?", {valor});
    }
    void Orden(int numero, const QString& articulo = QStringLiteral("P"), double cantidad = 10,
               const QString& lote = {})
    {
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, NumeroLote) VALUES (?, ?, ?, ?)",
                 {numero, articulo, cantidad, lote});
    }
    void Operacion(int orden, int secuencia, const QString& componente, int operacion, double cantidad = 10)
    {
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Cantidad) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {orden, secuencia, componente, operacion, cantidad});
    }
    // A work part of an operation (numbered in the order written).
    struct TParte
    {
        int orden = 1, secuencia = 10;
        QString componente = QStringLiteral("P");
        int operacion = 10;
        QDateTime fecha = Dia(1);
        int hora = 8;
        double terminada = 0, defectuosas = 0, recuperable = 0;
        double preparacion = 0, ejecucion = 0, operario = 0;
        double tarifa = 0, tarifaOperario = 0, importe = 0;
        QString grado = QStringLiteral("2"), contables = QStringLiteral("SI");
        int informe = 0;
    };
    void Parte(const TParte& p)
    {
        Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CodigoComponente, NumeroOperacion, CantidadTerminada, CantidadDefectuosas, CantidadRecuperable, "
                 "TiempoPreparacion, TiempoEjecucion, TiempoOperario, Tarifa, TarifaOperario, Importe, "
                 "GradoAvance, PiezasContables, NumeroInformeInspeccion) "
                 "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {p.fecha, Hora(p.hora), ++m_partes, p.orden, p.secuencia, p.componente, p.operacion, p.terminada,
                  p.defectuosas, p.recuperable, p.preparacion, p.ejecucion, p.operario, p.tarifa,
                  p.tarifaOperario, p.importe, p.grado, p.contables, p.informe});
    }
    void Ruta(const QString& articulo, const QString& ruta, const QString& situacion = QStringLiteral("En Vigor"))
    {
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Situacion) VALUES (?, ?, ?)",
                 {articulo, ruta, situacion});
    }
    // A status answer as text: "-" for an empty place, numbers as numbers, texts in quotes,
    // dates as their day; places joined by "|".
    static QString Texto(const QVariantList& valores)
    {
        QStringList t;
        for (const QVariant& v : valores) {
            if (v.isNull())
                t << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QString)
                t << "'" + v.toString() + "'";
            else if (v.typeId() == QMetaType::QDateTime)
                t << v.toDateTime().date().toString(Qt::ISODate);
            else
                t << QString::number(v.toDouble());
        }
        return t.join('|');
    }
    static QString Texto(const std::optional<QVariantList>& valores)
    {
        return valores ? Texto(*valores) : QStringLiteral("none");
    }
    std::unique_ptr<TMDProduccion> produccion;

private:
    int m_partes = 0;
};
