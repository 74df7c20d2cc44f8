// The operators' observations of work orders over real databases: the order's rows with the
// names of their codes (never a row without unit, which is a manufacturing order's), the unit's
// process centre taken when the unit is left, the checks, numbering over the whole table shared
// with manufacturing orders, and the cell text of a long memo.
#include "FabricacionFixture.h"

#include "platform/base/Reloj.h"
#include "production/workorders/ObservacionesOT.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

namespace
{

// Drives TObservacionesOT against a database holding one order with one internal unit, plus a row
// of the same table that belongs to a manufacturing order. Rows travel as QVariantMap: Nueva
// starts one, SalirColumna fills in what follows from a typed column, Grabar checks, numbers and
// writes it, and Leer returns the order's rows with their descriptions. The foreign row shares the
// order number 7 and takes code 5, so it shows up in both the numbering and the row counts. The
// last test needs no database, as it covers a plain text conversion.
class ObservacionesOTTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A return or skip inside the base SetUp does not stop this one, so it has to be asked
        // before the tables and session are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OBSORDEN", "OPERARIO", "PROCESO", "CODIGOOP"})
            Tabla(QString::fromLatin1(t));
        // Nueva takes its date from this clock; fixing it makes the expected date constant.
        // TearDown releases it so that later tests see the real day.
        Reloj::FijarHoy(QDate(2026, 3, 10));
        Orden(7);
        UdInt(7, "I1");
        Ejecutar("UPDATE UDADINT SET CodigoProceso = 'P' WHERE Unidad = 'I1'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('P', 'Pintura'), ('Q', 'Corte')");
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Montar')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Luis')");
        // A manufacturing order 7's observation in the same table.
        Ejecutar("INSERT INTO OBSORDEN (Codigo, NumeroOrden, NumeroSecuencia, UnidadInterna, Observaciones) "
                 "VALUES (5, 7, 10, '', 'de fabricación')");
        servicio = std::make_unique<TServicioOrdenesTrabajo>(sesion->Database);
        observaciones = std::make_unique<TObservacionesOT>(*servicio);
    }
    void TearDown() override
    {
        // The observations object was built on a reference to the service, so it goes first, and
        // both go before the base class tears down. With a skipped SetUp the pointers are null and
        // reset does nothing.
        observaciones.reset();
        servicio.reset();
        Reloj::FijarHoy({});
        FabricacionTest::TearDown();
    }
    std::unique_ptr<TServicioOrdenesTrabajo> servicio;
    std::unique_ptr<TObservacionesOT> observaciones;
};

TEST_P(ObservacionesOTTest, AUnitsProcessIsTakenAndRowsAreNumberedOverTheWholeTable)
{
    QVariantMap fila = TObservacionesOT::Nueva(7);
    EXPECT_EQ(fila.value("Fecha").toDateTime().date(), QDate(2026, 3, 10));
    fila.insert("UnidadInterna", "I1");
    // Leaving the unit's column writes into the map itself: process "P" comes from the row of I1
    // in UDADINT.
    ASSERT_TRUE(observaciones->SalirColumna(fila, "UnidadInterna"));
    EXPECT_EQ(fila.value("CodigoProceso").toString(), "P");
    // A process typed first is kept.
    QVariantMap otra = TObservacionesOT::Nueva(7);
    otra.insert("UnidadInterna", "I1");
    otra.insert("CodigoProceso", "Q");
    ASSERT_TRUE(observaciones->SalirColumna(otra, "UnidadInterna"));
    EXPECT_EQ(otra.value("CodigoProceso").toString(), "Q");

    fila.insert("CodigoOperario", 3);
    fila.insert("Observaciones", "Falta pieza");
    otra.insert("CodigoOperario", 3);
    // The second argument tells a new row, which gets its code here, from an edit of an existing
    // one.
    ASSERT_TRUE(observaciones->Grabar(fila, true));
    // A second workstation's service numbers after it.
    TServicioOrdenesTrabajo servicio2(sesion->Database);
    TObservacionesOT observaciones2(servicio2);
    ASSERT_TRUE(observaciones2.Grabar(otra, true));
    // Code 5 belongs to the manufacturing order's row, so numbering goes on at 6, and the number
    // is written back into the caller's map.
    EXPECT_EQ(fila.value("Codigo").toInt(), 6);
    EXPECT_EQ(otra.value("Codigo").toInt(), 7);

    const QList<QVariantMap> filas = observaciones->Leer(7);
    // The table has three rows with order number 7; the one with an empty unit is left out.
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(QStringList({filas[0].value("UnidadInterna").toString(), filas[0].value("DescripcionOperacion").toString(),
                           filas[0].value("DescripcionProceso").toString(), filas[0].value("NombreOperario").toString(),
                           filas[0].value("Observaciones").toString()}),
              QStringList({"I1", "Montar", "Pintura", "Luis", "Falta pieza"}));
    EXPECT_EQ(filas[1].value("DescripcionProceso").toString(), "Corte");

    // An edit and a deletion.
    QVariantMap cambiada = filas[0];
    // The map read by Leer goes back to Grabar with its joined descriptions still in it, so saving
    // has to cope with those extra keys.
    cambiada.insert("Observaciones", "Resuelto");
    ASSERT_TRUE(observaciones->Grabar(cambiada, false));
    EXPECT_EQ(Leer("SELECT Observaciones FROM OBSORDEN WHERE Codigo = 6").toString(), "Resuelto");
    // This 7 is the observation's code, while the 7 given to Leer is the order number.
    ASSERT_TRUE(observaciones->Eliminar(7));
    EXPECT_EQ(observaciones->Leer(7).size(), 1);
    // Rows 5 and 6 remain, so the deletion did not touch the manufacturing order's row.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OBSORDEN").toInt(), 2);
}

TEST_P(ObservacionesOTTest, RefusedRowsAreToldAndNotWritten)
{
    struct TCaso
    {
        QString unidad;
        int operario;
        QString proceso, aviso;
    };
    // Each case has a single wrong code and valid values elsewhere, so the notice can be traced to
    // one check.
    for (const TCaso& c : {TCaso{"NO", 3, "P", "¡La Unidad no existe!"}, TCaso{"I1", 9, "P", "¡El operario no existe!"},
                           TCaso{"I1", 3, "ZZ", "¡El proceso no existe!"}}) {
        // Without this, a notice left by the previous case could satisfy the next one.
        sink.Clear();
        QVariantMap fila = TObservacionesOT::Nueva(7);
        fila.insert("UnidadInterna", c.unidad);
        fila.insert("CodigoOperario", c.operario);
        fila.insert("CodigoProceso", c.proceso);
        EXPECT_FALSE(observaciones->Grabar(fila, true)) << qPrintable(c.aviso);
        EXPECT_TRUE(MensajeMostrado(c.aviso)) << qPrintable(c.aviso);
    }
    // The one row is the one SetUp inserted.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OBSORDEN").toInt(), 1);
}

TEST(ObservacionesOT, ALongMemoIsCutAtAHundredCharacters)
{
    // 49 + 2 + 49 = 100 characters, exactly at the limit, so nothing is cut.
    const QString cien = QString(49, 'a') + "\r\n" + QString(49, 'b');
    EXPECT_EQ(TObservacionesOT::TextoCelda(cien), QString(49, 'a') + " " + QString(49, 'b'));
    // The limit applies to the memo before its line break becomes one space. This one has 101
    // characters and loses the "c"; measured after the change it would have 100 and stay whole.
    EXPECT_EQ(TObservacionesOT::TextoCelda(cien + "c"), QString(49, 'a') + " " + QString(49, 'b') + " ...");
    EXPECT_EQ(TObservacionesOT::TextoCelda(QString(101, 'x')), QString(100, 'x') + " ...");
}

} // namespace

INSTANTIATE_FOR_ENGINES(ObservacionesOTTest);
