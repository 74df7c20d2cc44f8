// A received Zove Net delivery note as a goods receipt, on both engines: the file our own
// delivery-note writer makes read back by the buyer (the supplier by its tax identifier, the
// price from the line total, three discounts, the purchase-order lines from the lines' links when
// the header names no order, their state from what the receipts cover), the warehouses asked
// only with warehouse control on, each import a receipt of its own, and a failing movement that
// leaves nothing behind; then the receipt window's import through the hook the area installs.
#include "RecepcionZoveNetFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "edi/exchange/windows/RegistroIntercambioEDI.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"

#include <QDir>
#include <QScopeGuard>

class RecepcionZoveNet : public RecepcionZoveNetTest
{
};

TEST_P(RecepcionZoveNet, OwnDeliveryNoteBecomesReceipt)
{
    int preguntas = 0;
    InteraccionDatos().BuscarRegistro = [&](const QString&, const QString&) {
        ++preguntas;
        return QVariant();
    };
    const int numero = Importar(Archivo());
    ASSERT_NE(numero, 0) << mensajes.toStdString();
    EXPECT_EQ(mensajes, "");
    EXPECT_EQ(preguntas, 0) << "no warehouse is asked with warehouse control off";
    EXPECT_EQ(
        Leer("SELECT CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?", {numero}).toInt(), 30);
    EXPECT_EQ(
        Leer("SELECT NumeroAlbaran FROM ENTRADA WHERE NumeroRegistro = ?", {numero}).toString(),
        "7");
    EXPECT_EQ(Leer("SELECT Fecha FROM ENTRADA WHERE NumeroRegistro = ?", {numero}).toDate(),
              QDate(2026, 3, 10));
    // The time of day of the import, not the document's date again.
    EXPECT_EQ(
        Leer("SELECT Hora FROM ENTRADA WHERE NumeroRegistro = ?", {numero}).toDateTime().date(),
        QDate(1899, 12, 30));

    const TSqlResult l = Empresa().Execute("SELECT Linea, CodigoArticulo, Cantidad, Precio, Dto1, "
                                           "Dto2, Dto3, Importe, NumeroPedido, LineaPedido, "
                                           "CodigoAlmacenEntrada, NumeroMovimiento FROM LENTRADA "
                                           "WHERE NumeroRegistro = ? ORDER BY Linea",
                                           {numero});
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.rows.size(), 2);
    // Our code as the seller knows it; the seller's code through our supplier specifications.
    EXPECT_EQ(l.rows[0][1].toString(), "A");
    EXPECT_EQ(l.rows[1][1].toString(), "B");
    // A total of 75 for 2 units.
    EXPECT_EQ(l.rows[0][3].toDouble(), 37.5);
    EXPECT_EQ(l.rows[0][4].toDouble(), 10);
    EXPECT_EQ(l.rows[0][5].toDouble(), 5);
    EXPECT_EQ(l.rows[0][6].toDouble(), 2);
    // The program's line amount, rounded at each discount: 67.5, 64.13, 62.85.
    EXPECT_NEAR(l.rows[0][7].toDouble(), 62.85, 0.001);
    // "Ninguno" in the header: each line's link names our order 70.
    EXPECT_EQ(l.rows[0][8].toInt(), 70);
    EXPECT_EQ(l.rows[0][9].toInt(), 2);
    EXPECT_EQ(l.rows[1][9].toInt(), 1);
    EXPECT_TRUE(l.rows[0][10].toString().isEmpty());
    // Each line's movement, recorded with it.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRMOV WHERE NumeroRegistro = ?", {numero}).toInt(), 2);
    EXPECT_EQ(Leer("SELECT Cantidad FROM MOVIMTO WHERE Numero = ?", {l.rows[1][11]}).toDouble(),
              10);
    // 10 received of 8 ordered finishes the order line; 2 of 8 does not.
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(EstadoLineaPedido(70, 2), "Pendiente");

    // Importing the same file again is another receipt.
    const int otra = Importar(QDir(carpeta.Path()).filePath("Alb00000007.xml"));
    EXPECT_NE(otra, 0) << mensajes.toStdString();
    EXPECT_NE(otra, numero);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ENTRADA").toInt(), 2);
}

// The seller's code gives the lowest of this supplier's articles carrying that code, whatever its
// case (as the database compares codes), never another supplier's; a code no specification
// carries leaves the line without an article; a code asked again gives the same.
TEST_P(RecepcionZoveNet, SellerCodesAmongTheSuppliersSpecifications)
{
    for (const char* a : {"A0", "C", "VC", "VD"})
        Articulo(a);
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES "
             "(30, 'A0', 'VB'), (31, '0', 'VB'), (31, '1', 'VD'), (30, 'C', 'vc'), "
             "(30, 'A', NULL)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, "
             "Precio, Importe, Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo) "
             "VALUES (7, 3, 'VC', 'Tres', 1, 1, 1, 0, 0, 0, 41, 21, 0), "
             "(7, 4, 'VD', 'Cuatro', 1, 1, 1, 0, 0, 0, 41, 21, 0), "
             "(7, 5, 'VB', 'Cinco', 1, 1, 1, 0, 0, 0, 41, 21, 0)");
    const int numero = Importar(Archivo());
    ASSERT_NE(numero, 0) << mensajes.toStdString();
    const TSqlResult l = Empresa().Execute(
        "SELECT CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea", {numero});
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    QStringList articulos;
    for (const auto& fila : l.rows)
        articulos << fila[0].toString();
    EXPECT_EQ(articulos, (QStringList{"A", "A0", "C", "", "A0"}));
}

TEST_P(RecepcionZoveNet, PartialDeliveryAndWarehouses)
{
    Ejecutar("UPDATE LALBARAN SET Cantidad = 6, Importe = 30 WHERE Linea = 2");
    ParametroAlmacen("ControlAlmacenes", "SI");
    // The first line's choice, then a cancelled one that keeps it.
    QVariantList respuestas{QVariant(QVariantList{"AL2"}), QVariant()};
    QStringList tablas;
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString&) {
        tablas << tabla;
        return respuestas.isEmpty() ? QVariant() : respuestas.takeFirst();
    };
    const int numero = Importar(Archivo());
    ASSERT_NE(numero, 0) << mensajes.toStdString();
    EXPECT_EQ(tablas, (QStringList{"NALMACEN", "NALMACEN"}));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ? AND "
                   "CodigoAlmacenEntrada = 'AL2'",
                   {numero})
                  .toInt(),
              2);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Pendiente");
}

// A note's plain lines are stored together: a longer note costs no more than a couple of
// statements a line (each line's article and order line found; the movements, lines, movement
// records and order states written as lists), and it is stored as the short one is.
TEST_P(RecepcionZoveNet, LongNoteInFewStatementsALine)
{
    const QString primera = Archivo();
    const qint64 antes = Empresa().StatementCount();
    ASSERT_NE(Importar(primera), 0) << mensajes.toStdString();
    const qint64 corta = Empresa().StatementCount() - antes;

    constexpr int kMas = 40;
    for (int n = 3; n < 3 + kMas; ++n)
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo) "
                 "VALUES (7, ?, 'VB', 'Más', 1, 5, 5, 0, 0, 0, 41, 21, 0)",
                 {n});
    const QString ruta = Archivo();
    const qint64 desde = Empresa().StatementCount();
    const int numero = Importar(ruta);
    ASSERT_NE(numero, 0) << mensajes.toStdString();
    const qint64 larga = Empresa().StatementCount() - desde;
    EXPECT_LE(larga - corta, 2 * kMas) << corta << " / " << larga;

    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ?", {numero}).toInt(), 2 + kMas);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRMOV WHERE NumeroRegistro = ?", {numero}).toInt(), 2 + kMas);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LENTRADA E JOIN MOVIMTO M ON M.Numero = E.NumeroMovimiento AND "
                   "M.CodigoArticulo = E.CodigoArticulo AND M.Cantidad = E.Cantidad AND M.TipoMovimiento = 'EC' "
                   "WHERE E.NumeroRegistro = ?",
                   {numero})
                  .toInt(),
              2 + kMas);
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(EstadoLineaPedido(70, 2), "Pendiente");
}

TEST_P(RecepcionZoveNet, FailuresLeaveNothing)
{
    const QString ruta = Archivo();
    const QString antes = Estado();
    // A movement the database refuses at the second line undoes the first one too.
    Averia("MOVIMTO", "INSERT", "NEW.CodigoArticulo = 'B'");
    EXPECT_EQ(Importar(ruta), 0);
    QuitarAveria("MOVIMTO", "INSERT");
    EXPECT_TRUE(mensajes.contains("Línea 1 / 2")) << mensajes.toStdString();
    EXPECT_EQ(Estado(), antes);

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    const QPair<const char*, const char*> casos[] = {
        {"X0000000X", "No existe un proveedor con el CIF/NIF X0000000X\r\n"},
        {"", "El archivo XML no tiene el CIF/NIF definido.\r\n"}};
    for (const auto& caso : casos) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(original).replace("B20999888", caso.first));
        f.close();
        EXPECT_EQ(Importar(ruta), 0);
        EXPECT_EQ(mensajes, QString::fromUtf8(caso.second));
        EXPECT_EQ(Estado(), antes);
    }

    // The receipt window's import shows what the import says and answers the receipt made.
    RegistrarIntercambioEDI();
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
    const auto olvidar = qScopeGuard([] {
        TfCCOMRECE::ImportarAlbaranZoveNet() = nullptr;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
    });
    EXPECT_EQ(TfCCOMRECE::ImportarAlbaranZoveNet()(ruta), 0);
    EXPECT_TRUE(MensajeMostrado("El archivo XML no tiene el CIF/NIF definido."));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(original);
    f.close();
    EXPECT_NE(TfCCOMRECE::ImportarAlbaranZoveNet()(ruta), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ENTRADA").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(RecepcionZoveNet);
