// The quote window's services on both engines: eco-tax lines, the denial of open lines, the
// calculated fields and stock figures of a shown page, the customer's defaults of a header and
// the deletion of a whole quote.
#include "LineasOfertaFixture.h"

#include "sales/quotes/CabeceraOferta.h"
#include "stock/TMDAlmacen.h"

// Checks how the eco-tax lines of a quote are built from its article lines: grouped per eco
// article, priced, numbered from 9000, and left as they are for a customer who is not national.
TEST_P(LineasOfertaTest, LineasDeEcotasaComoEnPedidos)
{
    Parametro("TieneImpuestoEcologico", "SI");
    // The line break inside E1's long description is there to be flattened: the generated line is
    // expected to carry "uno dos" on one line.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada) VALUES ('E1', 'Ecotasa 1', 'uno\r\ndos'), "
             "('E2', 'Ecotasa 2', '')");
    Ejecutar("INSERT INTO ARTICULO (Codigo) VALUES ('B')");
    // E2 is linked before E1 and E1 is shared by A and B. The result must therefore be ordered by
    // eco article code, not by insertion, and E1 must appear once with both quantities added.
    Ejecutar("INSERT INTO ECOARTIC (CodigoArticulo, CodigoArticuloEco) VALUES ('A', 'E2'), ('A', 'E1'), ('B', 'E1')");
    // Two tariffs with different prices show which one is applied: the expected 0.25 is tariff
    // 2's. E2 has no tariff row, so its line is expected with price 0 and amount 0 instead of
    // being left out.
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('E1', 1, 0.5), ('E1', 2, 0.25)");
    // Every line counts, whatever its state, as the quote's total does.
    LineaOferta(1, 1, "Ofertada", "A", 3);
    LineaOferta(1, 2, "Denegada", "B", 4);
    // A leftover line in the 9000 range. Generating has to remove it first, since the listing
    // below reads from 9000 upwards and would show VIEJA.
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad) VALUES (1, 9005, 'VIEJA', 1)");
    QString error;
    ASSERT_TRUE(lineas->GenerarLineasImpuestoEcologicoOferta(1, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad, Precio, Importe, "
                    "CodigoCliente, FechaOferta FROM LOFERTA WHERE Linea >= 9000 ORDER BY Linea"),
              "9000,E1,Ecotasa 1,uno dos,7,0.25,1.75,1,2025-02-10\n9001,E2,Ecotasa 2,,3,0,0,1,2025-02-10");
    // A customer who is not national keeps what the quote has.
    Ejecutar("UPDATE CLIENTE SET Origen = 'Extranjero'");
    Ejecutar("DELETE FROM LOFERTA WHERE Linea = 2");
    ASSERT_TRUE(lineas->GenerarLineasImpuestoEcologicoOferta(1, error));
    EXPECT_EQ(Leer("SELECT SUM(Cantidad) FROM LOFERTA WHERE Linea >= 9000").toDouble(), 10);
}

// Denying closes the requested and offered lines of a quote and leaves an accepted one alone. The
// call is tried with a refused confirmation, with a fault and then for real, on the same three
// lines.
TEST_P(LineasOfertaTest, DenegarLasLineasAbiertas)
{
    LineaOferta(1, 1, "Solicitada");
    LineaOferta(1, 2, "Ofertada");
    LineaOferta(1, 3, "Aceptada");
    Ejecutar("UPDATE LOFERTA SET CodigoMotivoDenegacion = 4 WHERE Linea = 2");
    QString error;
    // The scripted answer to the confirmation is no: the call returns false and must not touch a
    // line.
    respuesta = false;
    EXPECT_FALSE(lineas->DenegarLineas(1, error));
    EXPECT_EQ(Filas("SELECT Estado FROM LOFERTA ORDER BY Linea"), "Solicitada\nOfertada\nAceptada");
    // A fault at the state leaves the lines.
    respuesta = true;
    lineas->PuntoControl = [](const char*) { throw std::runtime_error("fallo"); };
    EXPECT_FALSE(lineas->DenegarLineas(1, error));
    EXPECT_EQ(Filas("SELECT Estado FROM LOFERTA ORDER BY Linea"), "Solicitada\nOfertada\nAceptada");
    // The hook has to be cleared, or the next call would throw at the same point again.
    lineas->PuntoControl = nullptr;
    ASSERT_TRUE(lineas->DenegarLineas(1, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Estado, CodigoMotivoDenegacion FROM LOFERTA ORDER BY Linea"),
              "Denegada,0\nDenegada,4\nAceptada,0");
    EXPECT_EQ(EstadoGlobal(1), "Resuelta");
}

// The calculated fields are read for a range of lines and returned by line number. The data is
// laid out so that a loose key match, a duplicate from a join or a line outside the range would
// show.
TEST_P(LineasOfertaTest, CamposYCifrasDeUnaPagina)
{
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Margen uno')");
    Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (3, 'Precio alto')");
    for (int l = 1; l <= 4; ++l)
        LineaOferta(1, l);
    Ejecutar("UPDATE LOFERTA SET CodigoMargen = 'M1' WHERE Linea = 1");
    Ejecutar("UPDATE LOFERTA SET CodigoMotivoDenegacion = 3 WHERE Linea = 2");
    Ruta("1/2");
    Cabecera(11);
    Ruta("11/3");
    // Two documents attached to line 3, one to line 2 of quote 11 (not this quote's) and one to
    // another table's row of the same key.
    Tabla("BLOBTAB");
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('LOFERTA', '1|3', 'Plano'), "
             "('LOFERTA', '1|3', 'Foto'), ('LOFERTA', '11|2', 'Plano'), ('LPEDIDO', '1|2', 'Plano')");
    QHash<int, TCamposLineaOferta> c = lineas->CamposCalculados(1, 1, 3);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[2].TieneRutaAuxiliar, "NO"); // routings are off
    // The same service object is used again, so the setting has to be seen by the next call and
    // not only when the object is built.
    Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
    c = lineas->CamposCalculados(1, 1, 3);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[1].DescripcionMargen, "Margen uno");
    EXPECT_EQ(c[2].DescripcionMotivoDenegacion, "Precio alto");
    EXPECT_EQ(c[2].TieneRutaAuxiliar, "SI");
    EXPECT_EQ(c[3].TieneRutaAuxiliar, "NO"); // 11/3 is another quote's
    EXPECT_EQ(c[1].TieneRutaAuxiliar, "NO");
    EXPECT_TRUE(c[3].DocumentacionElectronica);
    EXPECT_FALSE(c[2].DocumentacionElectronica);
}

// The header takes its defaults from the customer's own record, here with a shipping address also
// present in DIRCCION.
TEST_P(LineasOfertaTest, DatosDelClienteEnLaCabecera)
{
    Tabla("DIRCCION");
    Ejecutar("UPDATE CLIENTE SET TipoPortes = 'En Factura', ImportePortesPorDefecto = 15, PersonaContacto = 'Ana', "
             "Direccion = 'Calle 1' WHERE Codigo = 1");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, CodigoDireccion, Tipo, Direccion) VALUES (1, '2', 'Envio', 'Otra')");
    TCabeceraOferta cabecera(sesion->Database, *facturacion);
    QVariantMap datos;
    ASSERT_TRUE(cabecera.DatosCliente(1, 0, {}, datos));
    EXPECT_EQ(datos["TipoPortes"].toString(), "En Factura");
    EXPECT_DOUBLE_EQ(datos["ImportePortes"].toDouble(), 15);
    EXPECT_EQ(datos["PersonaContacto"].toString(), "Ana");
    EXPECT_EQ(datos["Direccion"].toString(), "Calle 1"); // address 2 is not copied
    // Reading a missing key of a QVariantMap also gives a null variant, so this accepts the field
    // as absent or null. For CIF the absence of the key itself matters, hence contains().
    EXPECT_TRUE(datos["CodigoDireccionEnvio"].isNull());
    EXPECT_FALSE(datos.contains("CIF"));
    EXPECT_FALSE(cabecera.DatosCliente(99, 0, {}, datos));
}

// Deletes quote 1 with its lines and routings while quote 10, whose keys start with the same
// digit, must survive untouched.
TEST_P(LineasOfertaTest, EliminarUnaOfertaEntera)
{
    Tabla("BLOBTAB");
    for (int l = 1; l <= 2; ++l) {
        LineaOferta(1, l);
        Ruta("1/" + QString::number(l));
    }
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea) VALUES ('1', 1)");
    Cabecera(10);
    Ruta("10/1");
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('OFERTA', '1', 'DocumentoWord'), "
             "('OFERTA', '10', 'DocumentoWord')");
    TCabeceraOferta cabecera(sesion->Database, *facturacion);
    QString error;
    // EliminarOferta refuses to run inside a transaction that is already open; the same call
    // succeeds below once this one is rolled back.
    sesion->Database->StartTransaction();
    EXPECT_FALSE(cabecera.EliminarOferta(1, error));
    sesion->Database->Rollback();
    EXPECT_EQ(Claves("OPERAUX"), "1/1,1/2,10/1");
    ASSERT_TRUE(cabecera.EliminarOferta(1, error)) << qPrintable(error);
    EsperarClaves("10/1");
    EXPECT_EQ(Filas("SELECT NumeroOferta FROM OFERTA ORDER BY NumeroOferta"), "10");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 1").toInt(), 0);
    // The Word document has a delete of its own, and its key must match whole: '1' goes and '10'
    // stays.
    ASSERT_TRUE(cabecera.EliminarDocumentoWord(1, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT ClaveTabla FROM BLOBTAB"), "10");
}

// The deletion as a step of a transaction the caller holds: it commits nothing of its own, so
// the caller's rollback brings the quote back whole, and a fault inside leaves that transaction
// able only to roll back.
TEST_P(LineasOfertaTest, EliminarUnaOfertaDentroDeLaTransaccionDeOtro)
{
    for (int l = 1; l <= 2; ++l) {
        LineaOferta(1, l);
        Ruta("1/" + QString::number(l));
    }
    Cabecera(10);
    Ruta("10/1");
    // A snapshot as one text of the auxiliary tables' keys, the quotes and their lines, so
    // "nothing changed" becomes a single comparison.
    auto todo = [&] {
        QStringList t;
        for (const char* tabla : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"})
            t << Claves(tabla);
        return t.join('|') + "|" + Filas("SELECT NumeroOferta FROM OFERTA ORDER BY NumeroOferta") + "|" +
               Filas("SELECT NumeroOferta, Linea FROM LOFERTA ORDER BY NumeroOferta, Linea");
    };
    const QString antes = todo();
    TCabeceraOferta cabecera(sesion->Database, *facturacion);
    QString error;
    // With no transaction open the step refuses, says why and deletes nothing.
    EXPECT_FALSE(cabecera.EliminarOfertaEnCurso(1, error));
    EXPECT_EQ(error, "¡Se ha producido un error eliminando la oferta Nº: 1! Motivo: no hay una transacción en curso.");
    EXPECT_EQ(todo(), antes);

    sesion->Database->StartTransaction();
    ASSERT_TRUE(cabecera.EliminarOfertaEnCurso(1, error)) << qPrintable(error);
    // Still open and not marked as failed: ending the transaction is left to the caller. The reads
    // below run inside it and already see the quote gone.
    EXPECT_TRUE(sesion->Database->InTransaction());
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = 1").toInt(), 0);
    EXPECT_EQ(Claves("OPERAUX"), "10/1");
    sesion->Database->Rollback();
    EXPECT_EQ(todo(), antes);

    // The hook throws at control points 1 and 2 in turn. The exception's text ends up as the
    // reason in the message, and the transaction is marked as failed.
    for (int paso = 1; paso <= 2; ++paso) {
        SCOPED_TRACE(paso);
        cabecera.PuntoControl = [paso](int p) {
            if (p == paso)
                throw std::runtime_error("fallo planeado");
        };
        // A fresh transaction per round, since a failed one can only be rolled back.
        sesion->Database->StartTransaction();
        EXPECT_FALSE(cabecera.EliminarOfertaEnCurso(1, error));
        EXPECT_EQ(error, "¡Se ha producido un error eliminando la oferta Nº: 1! Motivo: fallo planeado");
        EXPECT_TRUE(sesion->Database->TransaccionFallida());
        sesion->Database->Rollback();
        EXPECT_EQ(todo(), antes);
    }
    cabecera.PuntoControl = nullptr;

    // Kept by the caller, the deletion stands with the caller's commit.
    sesion->Database->StartTransaction();
    ASSERT_TRUE(cabecera.EliminarOfertaEnCurso(1, error)) << qPrintable(error);
    sesion->Database->Commit();
    EsperarClaves("10/1");
    EXPECT_EQ(Filas("SELECT NumeroOferta FROM OFERTA ORDER BY NumeroOferta"), "10");
}

TEST_P(LineasOfertaTest, CifrasDeStockDeUnaPagina)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo) VALUES ('B'), ('C')");
    // The day is stored at midnight and the time separately on 1899-12-30. B gets no movement at
    // all.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, StockArticulo) "
             "VALUES (1, 'A', ?, ?, 'EC', 12), (2, 'C', ?, ?, 'EC', 5)",
             {QDateTime(QDate(2025, 1, 5), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0)),
              QDateTime(QDate(2025, 1, 5), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(9, 0))});
    LineaOferta(1, 1, "Ofertada", "A");
    LineaOferta(1, 2, "Ofertada", "B");
    LineaOferta(1, 3, "Ofertada", "A");
    LineaOferta(1, 4, "Ofertada", "C"); // not on the page
    const QHash<QString, TCifrasArticulo> cifras = lineas->CifrasStock(1, 1, 3);
    // value() gives a default entry for a missing article, so it is this size, A and B, that
    // proves B is present with stock 0.
    EXPECT_EQ(cifras.size(), 2);
    EXPECT_DOUBLE_EQ(cifras.value("A").Stock, 12);
    EXPECT_DOUBLE_EQ(cifras.value("B").Stock, 0);
    EXPECT_FALSE(cifras.contains("C"));
}
