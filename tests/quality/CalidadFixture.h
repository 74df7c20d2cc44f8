#pragma once
// The quality data module over real databases (SQLite and PostgreSQL): the company database
// with the quality tables of the quality area's tables file and the receipt, stock and order
// tables the module reads, and a TMDCalidad on it.
#include "core/data/module/ModuloDatosAFixture.h"

#include "quality/TMDCalidad.h"

#include <memory>

class CalidadTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARACALI", "INSPECC", "NIVINSP", "LNIVINSP", "EQUIPO", "CALIBRAC", "GCNTROL", "ENTRADA",
                              "LENTRADA", "MOVIMTO", "OORDEN"})
            Tabla(QString::fromLatin1(t));
        calidad = std::make_unique<TMDCalidad>(sesion->Database);
    }
    void TearDown() override
    {
        calidad.reset();
        ModuloDatosATest::TearDown();
    }
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // An inspection report; the number is the next one.
    void Informe(const QString& documento, int puntos = 0, const QString& estado = QStringLiteral("Terminado"),
                 double defectuosas = 0, int cuenta = 0, const QString& articulo = {}, const QString& gama = {},
                 const QDate& fecha = QDate(2027, 1, 1), const QString& piezas = QStringLiteral("NO"))
    {
        ++ultimoInforme;
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, Fecha, NumeroDocumento, PuntosDemerito, Estado, "
                 "CantidadDefectuosas, CodigoCuenta, CodigoArticulo, CodigoGama, PiezasContables) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {ultimoInforme, QDateTime(fecha, QTime(0, 0)), documento, puntos, estado, defectuosas, cuenta, articulo,
                  gama, piezas});
    }
    // A receipt of the supplier with lines of these quantities (numbered from 1).
    void Entrada(int numero, const QList<double>& cantidades, int proveedor = 30,
                 const QDate& fecha = QDate(2027, 3, 10))
    {
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES (?, ?, ?)",
                 {numero, proveedor, QDateTime(fecha, QTime(0, 0))});
        for (int i = 0; i < cantidades.size(); ++i)
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, Cantidad) VALUES (?, ?, ?, ?)",
                     {numero, i + 1, proveedor, cantidades[i]});
    }
    void Niveles(double a, double b, double c, double d)
    {
        calidad->Parametros();
        Ejecutar("UPDATE PARACALI SET NivelCategoriaProveedorA = ?, NivelCategoriaProveedorB = ?, "
                 "NivelCategoriaProveedorC = ?, NivelCategoriaProveedorD = ?",
                 {a, b, c, d});
    }
    std::unique_ptr<TMDCalidad> calidad;
    int ultimoInforme = 0;
};
