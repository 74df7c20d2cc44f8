// The rows of the work-order listing over real databases: the header with its names and the
// customers' references, the lines of each kind under their headings numbered as printed, the
// bar-code text of internal units, Escape stopping the fill, and statements that do not grow
// with the orders.
#include "FabricacionFixture.h"

#include "production/workorders/ListadoOrdenesTrabajo.h"

namespace
{

// Runs the listing against orders written by the base fixture and checks the rows it fills,
// headers and lines, without printing. Lineas turns the lines of one order into short texts, so a
// whole layout can be compared at once.
class ListadoOrdenesTrabajoTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "OPERARIO", "PEDIDO"})
            Tabla(QString::fromLatin1(t));
    }
    // Hides the inherited Leer that takes SQL; inside this class that one needs the
    // FabricacionTest:: qualifier. A new listing object is made for each call, so no state passes
    // from one selection to the next.
    TFilasDocumentoOF Leer(const TSeleccionListadoOT& s)
    {
        TFilasDocumentoOF filas;
        QString error;
        TListadoOrdenesTrabajo listado(Empresa());
        EXPECT_TRUE(listado.Leer(s, filas, error)) << qPrintable(error);
        return filas;
    }
    // A unit line reads "3:Com C1/C1", number, description and unit. Headings and blank lines have
    // no unit and lose the slash, so a blank line reads "2:".
    static QStringList Lineas(const TFilasDocumentoOF& f, qint64 Orden)
    {
        QStringList l;
        for (const QVariantMap& m : f.Lineas)
            if (m.value("NumeroOrden").toLongLong() == Orden)
                l << QStringLiteral("%1:%2%3").arg(m.value("Linea").toInt()).arg(m.value("Descripcion").toString(),
                                                                                   m.value("Unidad").toString().isEmpty()
                                                                                       ? QString()
                                                                                       : "/" + m.value("Unidad").toString());
        return l;
    }
};

TEST_P(ListadoOrdenesTrabajoTest, HeaderNamesAndCustomersReferences)
{
    Orden(77);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Bomba')");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (44, 'Cliente Uno')");
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana')");
    // REF-C belongs to order 3403, which no work order mentions, so it must not appear among the
    // references.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (3401, 'REF-A'), (3402, 'REF-B'), (3403, 'REF-C')");
    Ejecutar("UPDATE ORDENF SET CodigoArticulo = 'P', CodigoCliente = 44, OperarioDirectorProyecto = 3, "
             "NumeroPedido = '3401/1,3402/2' WHERE NumeroOrden = 77");
    Orden(78);
    // A link whose order part is not a number gives first register 0 and no reference. Order 78
    // also has no article, customer or project manager, and it must still be listed.
    Ejecutar("UPDATE ORDENF SET NumeroPedido = 'x/1' WHERE NumeroOrden = 78");
    const TFilasDocumentoOF f = Leer({});
    ASSERT_EQ(f.Cabeceras.size(), 2);
    const QVariantMap& c = f.Cabeceras[0];
    EXPECT_EQ(c.value("NumeroOrden").toInt(), 77);
    EXPECT_EQ(c.value("DescripcionArticulo").toString(), "Bomba");
    EXPECT_EQ(c.value("NombreCliente").toString(), "Cliente Uno");
    EXPECT_EQ(c.value("NombreDirectorProyecto").toString(), "Ana");
    EXPECT_EQ(c.value("NumeroPrimerRegistro").toLongLong(), 3401);
    // The references follow the links 3401/1 and 3402/2, with a comma after each one, the last
    // included.
    EXPECT_EQ(c.value("SuPedido").toString(), "REF-A,REF-B,");
    EXPECT_EQ(f.Cabeceras[1].value("NumeroPrimerRegistro").toLongLong(), 0);
    EXPECT_EQ(f.Cabeceras[1].value("SuPedido").toString(), "");
}

TEST_P(ListadoOrdenesTrabajoTest, LinesOfEachKindNumberedAsPrinted)
{
    Orden(77);
    UdCom(77, "C1", 1);
    UdExt(77, "E1", 1, 5, 2);
    UdInt(77, "010", "Interna", 2, 3);
    UdInt(77, "020");
    // A second order with the same unit code, 010, to show that lines stay with their own order.
    Orden(1207);
    UdInt(1207, "010");
    TSeleccionListadoOT s;
    const TFilasDocumentoOF todas = Leer(s);
    // The numbers run on through headings and blanks: each block is a heading, a blank and its
    // units, and a further blank separates it from the next block.
    EXPECT_EQ(Lineas(todas, 77), QStringList({"1:UNIDADES COMERCIALES:", "2:", "3:Com C1/C1", "4:", "5:UNIDADES EXTERNAS:",
                                              "6:", "7:Ext E1/E1", "8:", "9:UNIDADES INTERNAS:", "10:", "11:Int 010/010",
                                              "12:Int 020/020"}));
    for (const QVariantMap& m : todas.Lineas)
        if (m.value("Unidad").toString() == "E1") {
            // For an external unit the operation code takes the article's place, and the price is
            // that of the work, 5, apart from the materials, 2.
            EXPECT_EQ(m.value("CodigoArticulo").toString(), "EXT");
            EXPECT_EQ(m.value("Precio").toDouble(), 5);
            EXPECT_EQ(m.value("PrecioMateriales").toDouble(), 2);
        } else if (m.value("Unidad").toString() == "010" && m.value("NumeroOrden").toInt() == 77) {
            // Order and unit joined by a slash between asterisks. The zeros of 010 are kept
            // because the unit is text.
            EXPECT_EQ(m.value("NumeroOrdenUnidadBar").toString(), "*77/010*");
            EXPECT_EQ(m.value("Precio").toDouble(), 3);
            EXPECT_EQ(m.value("Tiempo").toDouble(), 2);
        }
    s.Comerciales = s.Externas = false;
    // With the first two kinds off, the separating blank before the internal block is still there
    // and takes number 0, so the heading gets 1.
    EXPECT_EQ(Lineas(Leer(s), 77), QStringList({"0:", "1:UNIDADES INTERNAS:", "2:", "3:Int 010/010", "4:Int 020/020"}));
    // Equal ends select a single order.
    s.DesdeOrden = s.HastaOrden = 1207;
    const TFilasDocumentoOF una = Leer(s);
    ASSERT_EQ(una.Cabeceras.size(), 1);
    EXPECT_EQ(una.Cabeceras[0].value("NumeroOrden").toInt(), 1207);
}

TEST_P(ListadoOrdenesTrabajoTest, EscapeStopsTheFillAndStatementsDoNotGrow)
{
    // Each order of a batch points to a different customer order, 1/1, 2/1 and so on, so a lookup
    // made order by order would show in the statement count.
    const auto ordenes = [this](int desde, int n) {
        for (int i = 0; i < n; ++i) {
            Orden(desde + i);
            Ejecutar("UPDATE ORDENF SET NumeroPedido = ? WHERE NumeroOrden = ?", {QString("%1/1").arg(i + 1), desde + i});
            UdCom(desde + i, "C", 1);
            UdInt(desde + i, "I");
        }
    };
    ordenes(100, 2);
    ordenes(200, 15);
    TSeleccionListadoOT pocas, muchas;
    pocas.DesdeOrden = 100;
    pocas.HastaOrden = 199;
    muchas.DesdeOrden = 200;
    muchas.HastaOrden = 299;
    // Two orders against fifteen, in ranges that do not overlap; equal counts mean that the work
    // is done in sets and not once per order.
    EXPECT_EQ(Sentencias([&] { Leer(pocas); }), Sentencias([&] { Leer(muchas); }));
    TFilasDocumentoOF f;
    QString error;
    int preguntas = 0;
    TListadoOrdenesTrabajo listado(Empresa());
    // The callback asks for the stop on its third call, when two headers are already in. The
    // result is false with an empty error, which tells a stop by the user from a failed read, and
    // the rows filled so far remain.
    EXPECT_FALSE(listado.Leer(muchas, f, error, [&] { return ++preguntas == 3; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(f.Cabeceras.size(), 2);
}

INSTANTIATE_FOR_ENGINES(ListadoOrdenesTrabajoTest);

} // namespace
