/*
 * Builds the database that the routing tests run on and keeps the one service object they share.
 * Rows are inserted with plain SQL, past the checks of the service, so a test can set up states
 * that the service would refuse; the reading helpers then turn table contents into short texts to
 * compare. The service is made at the first R() and kept until Nuevo() or the teardown drops it,
 * so a change of stock parameters after that point needs Nuevo() before the next R().
 */
#pragma once
// The routing service over real databases (SQLite and PostgreSQL): the production fixture with
// the routing tables and the masters the routing checks read, rows written by hand, and the
// service made afresh after a parameter changes.
#include "production/ProduccionFixture.h"

#include "production/masters/RutaProduccion.h"

#include <memory>

class RutaProduccionTest : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // A skip or a fatal failure in the base only ends the base's own SetUp, so it has to be
        // asked for here before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERCION", "OPERALT", "PROVEEDR", "OPERARIO", "GCNTROL", "UTILLAJE", "PROVOPE",
                              "PROVOPER"})
            Tabla(QString::fromLatin1(t));
        ParametroProduccion("IntervaloSecuencia", 10);
    }
    void TearDown() override
    {
        // The service was made with the session's database, so it goes before the base takes the
        // session down.
        rutas.reset();
        ProduccionTest::TearDown();
    }
    // The service, made again after the stock parameters changed.
    TRutaProduccion& R()
    {
        if (!rutas) {
            almacen->RefrescarParametros();
            rutas = std::make_unique<TRutaProduccion>(sesion->Database);
        }
        return *rutas;
    }
    void Nuevo() { rutas.reset(); }
    void Operacion(const QString& articulo, const QString& ruta, int numero, const QString& codigo = {})
    {
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, TipoOperacion, "
                 "Descripcion) VALUES (?, ?, ?, ?, 'Interna', ?)",
                 {articulo, ruta, numero, codigo, "Op " + QString::number(numero)});
    }
    void Alternativa(const QString& articulo, const QString& ruta, int numero, int linea, const QString& texto = {})
    {
        Ejecutar("INSERT INTO OPERALT (CodigoArticulo, CodigoRuta, NumeroOperacion, Linea, TipoOperacion, TextoAviso) "
                 "VALUES (?, ?, ?, ?, 'Interna', ?)",
                 {articulo, ruta, numero, linea, texto});
    }
    // By default the component is a piece that belongs to no operation (0) and names no route. The
    // quantity is fixed at 1.
    void Componente(const QString& articulo, const QString& ruta, int secuencia, const QString& componente,
                    int operacion = 0, const QString& tipo = QStringLiteral("Pieza"), const QString& rutaComponente = {})
    {
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo, "
                 "CodigoRutaComponente, NumeroOperacion) VALUES (?, ?, ?, ?, 1, ?, ?, ?)",
                 {articulo, ruta, secuencia, componente, tipo, rutaComponente, operacion});
    }
    int Cuenta(const QString& tabla, const QString& condicion = {}, const QVariantList& p = {})
    {
        // The condition becomes part of the statement as it is; values with quotes belong in the
        // parameter list.
        return Leer("SELECT COUNT(*) FROM " + tabla + (condicion.isEmpty() ? QString() : " WHERE " + condicion), p)
            .toInt();
    }
    // The numbers of a routing's rows of a table, in key order, as "1,2,3".
    QString Numeros(const QString& tabla, const QString& columnas, const QString& articulo, const QString& ruta)
    {
        // Several columns are joined with a slash: "NumeroSecuencia, NumeroOperacion" gives
        // "10/2,20/0". Values pass through toInt, so a text column would read as 0.
        const TSqlResult r = Empresa().Execute("SELECT " + columnas + " FROM " + tabla +
                                                   " WHERE CodigoArticulo = ? AND CodigoRuta = ? ORDER BY " + columnas,
                                               {articulo, ruta});
        QStringList t;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << QString::number(v.toInt());
            t << c.join('/');
        }
        return t.join(',');
    }
    // What every routing table holds, to compare before and after a failed write.
    QString Todo()
    {
        QStringList t;
        for (const char* tabla : {"RUTA", "OPERCION", "COMPONEN", "OPERALT"}) {
            const TSqlResult r = Empresa().Execute(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla)));
            QStringList filas;
            for (const auto& f : r.rows) {
                QStringList c;
                for (const QVariant& v : f)
                    c << v.toString();
                filas << c.join('|');
            }
            // The query sets no order and an engine may return the rows differently after a
            // rollback, so they are sorted before comparing.
            filas.sort();
            t << QString::fromLatin1(tabla) + ":" + filas.join(';');
        }
        return t.join('\n');
    }
    std::unique_ptr<TRutaProduccion> rutas;
};
