/*
 * Gives the stock tests a ledger of movements to fill, post to and read back. SetUp creates the
 * tables and the parameter row before it builds the module, which works on the same database as
 * the direct SQL of Ejecutar and Leer. Movements go in through the module by Insertar, so its
 * rules apply to them. Switches are changed through Parametros, since the module has to be told to
 * read them again.
 */
#pragma once
// The stock module over real databases (SQLite and PostgreSQL): the company database with the
// stock tables of the definition file, the stock functions, and a TMDAlmacen on it.
#include "core/data/module/ModuloDatosAFixture.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>
#include <memory>

class AlmacenTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A static setting shared with other tests, so its value is kept for TearDown to restore.
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        TModuloDatos::DecimalesMonedaBase = 2;
        for (const char* t : {"ARTICULO", "ALMACEN", "MOVIMTO", "NALMACEN", "PARAALMA", "INVENT",
                              "LINVENT", "TARIFA", "UBICCION"})
            Tabla(QString::fromLatin1(t));
        // Parametros updates this row, and an UPDATE that finds no row would change nothing
        // without an error.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote,"
                 " ControlVersion, ControlUbicaciones, PrefijoNLote, ContadorNLote)"
                 " VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }

    void TearDown() override
    {
        // The module works on the session's database, so it goes before the base class takes its
        // own things down.
        almacen.reset();
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        ModuloDatosATest::TearDown();
    }

    // A failed assertion here ends this function only; the caller goes on unless it checks for a
    // fatal failure.
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    // The first column of the first row. No rows give an invalid QVariant, which reads as 0 or as
    // an empty text.
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // Sets switches and other PARAALMA columns and has the module read them.
    void Parametros(const QList<QPair<QString, QVariant>>& valores)
    {
        // A column name can't be a bound parameter, so it is joined to the text; the value is
        // bound.
        for (const auto& [columna, valor] : valores)
            Ejecutar("UPDATE PARAALMA SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        almacen->RefrescarParametros();
    }

    void Articulo(const QString& codigo, const QString& comportamiento = {})
    {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, Comportamiento) VALUES (?, ?, ?)",
                 {codigo, codigo, comportamiento});
    }

    static QDateTime Dia(int d, int mes = 3, int anio = 2026) { return QDateTime(QDate(anio, mes, d), QTime(0, 0)); }
    // A time of day on 30 December 1899, day zero of Delphi's TDateTime, since date and time are
    // separate columns.
    static QDateTime Hora(int h, int m = 0, int s = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m, s)); }

    // Tests fill it with designated initializers, which must follow the order of the fields, so
    // reordering these breaks them.
    struct TMov
    {
        QString articulo = QStringLiteral("A");
        QDateTime fecha = Dia(1);
        QDateTime hora = Hora(10);
        QString tipo = QStringLiteral("EC");
        double cantidad = 1;
        double precio = 0;
        // 0 means price by quantity: 5 units at 2 give 10.
        double importe = 0;
        QString almacen = {};
        QString lote = {};
        QString version = {};
        QString ubicacion = {};
        int documento = 0;
        int linea = 0;
        QString opciones = {};
    };

    // Inserts through the module; the movement's number (0 when none was written).
    int Insertar(const TMov& m, bool* ok = nullptr)
    {
        int numero = 0;
        QString error;
        const bool r = almacen->InsertarMovimiento(
            m.articulo, m.fecha, m.hora, m.tipo, 0, m.almacen, m.cantidad,
            TImporte::DeDouble(m.precio), TImporte::DeDouble(m.importe ? m.importe : m.precio * m.cantidad),
            m.documento, m.linea, m.lote, {}, m.version, {}, m.ubicacion, m.opciones, numero, error);
        // A caller that passes ok judges the refusal itself; otherwise a refusal fails the test
        // with the module's error.
        if (ok)
            *ok = r;
        else
            EXPECT_TRUE(r) << qPrintable(error);
        return numero;
    }

    using TFoto = QVector<QStringList>;

    // Every column of every movement, nulls told apart from empty texts.
    TFoto Foto()
    {
        const TSqlResult r =
            Empresa().Execute("SELECT Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, "
                              "CodigoCuenta, CodigoAlmacen, Cantidad,"
                              " Precio, Importe, NumeroDocumento, LineaDocumento, NumeroLote, "
                              "Version, FechaCaducidad, Observaciones,"
                              " StockArticulo, StockAlmacen, StockLote, StockVersion, "
                              "StockUbicacion, PrecioMedio, Ubicacion, Auto"
                              " FROM MOVIMTO ORDER BY Numero");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        TFoto foto;
        for (const auto& f : r.rows) {
            QStringList fila;
            for (const QVariant& v : f)
                fila << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            foto << fila;
        }
        return foto;
    }

    // An empty ledger under the given switches (the others off), then the given movements.
    void EmpezarLibro(const QList<QPair<QString, QVariant>>& parametros, const QList<TMov>& previos)
    {
        Ejecutar("DELETE FROM MOVIMTO");
        // The first call clears switches left on by an earlier ledger, the second sets those asked
        // for. Both come before the movements, which are posted under them.
        Parametros({{"ControlAlmacenes", "NO"}, {"ControlNumeroLote", "NO"}, {"ControlVersion", "NO"},
                    {"ControlUbicaciones", "NO"}});
        Parametros(parametros);
        for (const TMov& m : previos)
            Insertar(m);
    }

    double Columna(int numero, const QString& columna)
    {
        // A null column or a missing movement also reads as 0.
        return Leer("SELECT " + columna + " FROM MOVIMTO WHERE Numero = ?", {numero}).toDouble();
    }

    std::unique_ptr<TMDAlmacen> almacen;

private:
    int m_decimales = 0;
};
