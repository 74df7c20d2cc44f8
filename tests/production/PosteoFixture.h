#pragma once
// Costing and the posting of work parts over real databases: the production fixture with the
// voucher, material-part and link tables, writers of fuller operations, components and parts
// than the status tests need, and a picture of everything a posting writes.
#include "ProduccionFixture.h"

#include "core/data/components/Transaccion.h"

#include <functional>

class PosteoTest : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"BONO", "PARAPRIM", "INCIDENC", "PARTMAT", "PARTESIG", "PARTMATE"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAPRIM (IdRegistro, ActANoControl, ActParadaImputable, ActParadaNoImputable) "
                 "VALUES (1, 80, 70, 60)");
        Articulo("P");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, ModoTrabajo) VALUES ('C1', 'C1', ''), "
                 "('VO', 'VO', 'VO-VOF-Prv')");
    }

    struct TOp
    {
        int orden = 1, secuencia = 10;
        QString componente = QStringLiteral("P");
        int operacion = 10;
        QString tipo = QStringLiteral("Interna"), unidad = QStringLiteral("Horas");
        double cantidad = 10, preparacion = 0, ejecucion = 0, tarifa = 0, factor = 0, lote = 0;
        QString pert = {}, cronometrada = QStringLiteral("NO"), proceso = QStringLiteral("C1");
    };
    void Op(const TOp& o)
    {
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, TipoOperacion, "
                 "UnidadTiempo, Cantidad, TiempoPreparacionPrev, TiempoEjecucionPrev, Tarifa, FactorConversionCompra, "
                 "CantidadLote, OperacionPERT, OperacionCronometrada, CodigoProceso) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {o.orden, o.secuencia, o.componente, o.operacion, o.tipo, o.unidad, o.cantidad, o.preparacion,
                  o.ejecucion, o.tarifa, o.factor, o.lote, o.pert, o.cronometrada, o.proceso});
    }
    // A component line: what `articulo` consumes at operation `operacion`.
    void Comp(int orden, const QString& articulo, int linea, const QString& componente, double cantidad,
              int operacion = 10, const QString& tipo = QStringLiteral("Pieza"), const QString& manual = "NO",
              double precio = 0)
    {
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Descripcion, "
                 "Cantidad, Tipo, NumeroOperacion, DescuentoManual, Precio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {orden, articulo, linea, componente, componente, cantidad, tipo, operacion, manual, precio});
    }
    struct TP
    {
        int operario = 1;
        QDateTime fecha = Dia(2);
        QDateTime hora = Hora(8);
        int numero = 0;
        int orden = 1, secuencia = 10;
        QString proceso = QStringLiteral("C1");
        double terminada = 0, defectuosas = 0, recuperable = 0, preparacion = 0, ejecucion = 0;
        double operarioTiempo = 0, tarifa = 0, tarifaOperario = 0, importe = 0;
        QString grado = QStringLiteral("2"), contables = QStringLiteral("SI");
        int incidencia = 0, informe = 0;
        TClaveParte Clave() const { return {operario, fecha, hora, numero}; }
    };
    TClaveParte P(const TP& p)
    {
        Ejecutar("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CodigoProceso, CantidadTerminada, CantidadDefectuosas, CantidadRecuperable, TiempoPreparacion, "
                 "TiempoEjecucion, TiempoOperario, Tarifa, TarifaOperario, Importe, GradoAvance, PiezasContables, "
                 "CodigoIncidencia, NumeroInformeInspeccion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?)",
                 {p.operario, p.fecha, p.hora, p.numero, p.orden, p.secuencia, p.proceso, p.terminada, p.defectuosas,
                  p.recuperable, p.preparacion, p.ejecucion, p.operarioTiempo, p.tarifa, p.tarifaOperario, p.importe,
                  p.grado, p.contables, p.incidencia, p.informe});
        return p.Clave();
    }
    // A movement written straight into the ledger (no balances): number, article, kind, quantity
    // and amount, document and line.
    void Mov(int numero, const QString& articulo, const QString& tipo, double cantidad, double importe,
             int documento = 0, int linea = 0, const QDateTime& fecha = Dia(1))
    {
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio, "
                 "Importe, NumeroDocumento, LineaDocumento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {numero, articulo, fecha, Hora(9), tipo, cantidad, cantidad ? importe / cantidad : 0, importe,
                  documento, linea});
    }
    // Another writer takes the key a row is about to be written under: before each insert into
    // `tabla` whose row meets `condicion` (over NEW), a row of `columnas` with `valores` (over NEW)
    // is written first.
    void TomaAntes(const QString& tabla, const QString& columnas, const QString& valores, const QString& condicion)
    {
        const QString nombre = "toma_" + tabla.toLower();
        const QString toma = "INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + valores + ");";
        if (Empresa().Engine() == TSqlEngine::PostgreSQL) {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE OR REPLACE FUNCTION " + nombre + "() RETURNS trigger AS $$ BEGIN IF " +
                                           condicion + " THEN " + toma + " END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                            .ok);
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER " + nombre + " BEFORE INSERT ON " + tabla.toLower() +
                                           " FOR EACH ROW EXECUTE FUNCTION " + nombre + "()")
                            .ok);
        } else {
            ASSERT_TRUE(Empresa()
                            .ExecuteNative("CREATE TRIGGER " + nombre + " BEFORE INSERT ON " + tabla + " WHEN " +
                                           condicion + " BEGIN " + toma + " END")
                            .ok);
        }
    }
    void QuitarToma(const QString& tabla)
    {
        const bool pg = Empresa().Engine() == TSqlEngine::PostgreSQL;
        ASSERT_TRUE(
            Empresa().ExecuteNative("DROP TRIGGER toma_" + tabla.toLower() + (pg ? " ON " + tabla.toLower() : QString()))
                .ok);
    }
    // Posts the part `Preparar` writes with the key of each row it inserts into `tabla` taken first
    // by another writer (TomaAntes: a row of `columnas` from `valores`, 'Otro' in `marca`): once,
    // when the posting goes on under the next key and `consulta` reads `una`; at every try, when
    // it ends in `mensaje` and the words for keys other workstations took after 20 tries, and
    // `consulta` reads `ninguna`.
    void PostearConClaveTomada(const QString& tabla, const QString& columnas, const QString& valores,
                               const QString& marca, const std::function<TClaveParte()>& Preparar,
                               const QString& consulta, const QString& mensaje, const QString& una,
                               const QString& ninguna)
    {
        const QString otra = "COALESCE(NEW." + marca + ", '') <> 'Otro' AND ";
        const struct {
            QString condicion, motivo, filas;
        } casos[] = {
            {"NOT EXISTS (SELECT 1 FROM " + tabla + " WHERE " + marca + " = 'Otro')", "", una},
            {"1 = 1",
             mensaje + ". Motivo: ¡ No se ha podido asignar un número libre tras 20 intentos: otros puestos los han "
                       "tomado !",
             ninguna},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(qPrintable(c.condicion));
            const TClaveParte k = Preparar();
            TomaAntes(tabla, columnas, valores, otra + c.condicion);
            EXPECT_EQ(Postear(k), c.motivo);
            EXPECT_EQ(Filas(consulta), c.filas);
            QuitarToma(tabla);
        }
    }
    // Posts the part in a transaction of the test's; the abort's reason, empty when it posted.
    // A failed posting is rolled back, as the callers do.
    QString Postear(const TClaveParte& c)
    {
        QString motivo;
        try {
            TTransaccion t(sesion->Database);
            produccion->ActualizarParte(c.CodigoOperario, c.Fecha, c.Hora, c.NumeroParte);
            t.Confirmar();
        } catch (const EAbortParte& e) {
            motivo = e.Motivo();
        }
        return motivo;
    }
    // The rows of a statement as text: columns joined by ",", rows by ";" (numbers as numbers).
    QString Filas(const QString& sql, const QVariantList& p = {}, int cifras = 6)
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << (v.isNull() ? QStringLiteral("-")
                                 : v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble(), 'g', cifras));
            filas << c.join(',');
        }
        return filas.join(';');
    }
    // Everything a posting may write.
    QString Foto()
    {
        return Filas("SELECT CodigoOperario, NumeroParte, NumeroSecuencia, CantidadTerminada, TiempoEjecucion, "
                     "NumeroMovimientoEntrada, NumeroMovimientoDefect, NumeroMovimientoSalida, PiezasContables FROM "
                     "PARTE ORDER BY Fecha, Hora, CodigoOperario, NumeroParte") +
               "|" +
               Filas("SELECT Numero, CodigoArticulo, TipoMovimiento, Cantidad, Precio, Importe, NumeroLote, "
                     "StockArticulo FROM MOVIMTO ORDER BY Numero") +
               "|" + Filas("SELECT NumeroBono, TipoTrabajo FROM BONO ORDER BY NumeroBono") + "|" +
               Filas("SELECT CodigoComponente, Linea, CodigoMaterial, Cantidad, NumeroMovimiento FROM PARTMAT ORDER "
                     "BY CodigoComponente, Linea") +
               "|" + Filas("SELECT NumeroParte, NumeroParteOrigen FROM PARTESIG ORDER BY Fecha, Hora, NumeroParte");
    }
};
