// Odette labels of a packing list on both engines: one label per copy asked by each package,
// numbered by the EDI counter, stamped back into the packing list and the counter advanced;
// the quality-mark rules of the reference and lot options; a failed label keeps nothing; typed
// line bounds that are not integers do nothing; and two PostgreSQL connections get disjoint
// numbers because the counter row is locked for the whole run.
#include "AlbaranesFixture.h"

#include "sales/deliverynotes/TfFACTLETQOdette.h"
#include "support/EsperaBloqueo.h"

#include <future>
#include <thread>

// Fixture with one note of two lines and four packing rows, which ask for 3 x 2 + 1 = 7 package
// labels in all. The counter starts at 100, so each test can work out the exact numbers handed
// out, stamped on the packing rows and left in the counter.
class EtiquetasOdette : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ODETTE", "PARAODET"})
            Tabla(QString::fromLatin1(t));
        // The counter holds the next free number, not the last one used: the first label is 100,
        // written as the eight-digit code 00000100.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, ContadorEtiquetas, DireccionProveedor) VALUES (1, 100, 'Tarvelo')");
        // With these options the label's serial number comes out as its own code, and the VSP
        // options depend on the quality mark given to article A below.
        Ejecutar("UPDATE CLIENTE SET TipoEtiquetaEnvase = 'Odette', OpcNumeroDocumento = 'Numero AVIEXP', "
                 "OpcReferencia = 'Con Simbolo VSP', OpcNumeroLote = 'Con Simbolo VSP', OpcNumeroSerie = "
                 "'Etiq.Identificacion', CodigoProveedor = 'P77' WHERE Codigo = 1");
        // The net mass agrees with the packing rows: 10 units x 0.5 = 5 per package.
        Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.5, CalidadConcertada = 'VSP+AQP', UnidadMedida = 'UD' "
                 "WHERE Codigo = 'A'");
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno', Direccion = 'Plaza 2' WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, NumeroLote) "
                 "VALUES (10, 1, 'A', 'Artículo A', 30, 'L-7'), (10, 2, 'B', 'Artículo B', 4, '')");
        // Three packages of line 1 with two labels each; one package of line 2 with one.
        for (int p = 1; p <= 3; ++p)
            Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                     "Cantidad, PesoNeto, PesoBrutoConEnvase, CantidadEtiqEnvase) VALUES (10, ?, 1, 0, ?, 10, 5, 6, 2)",
                     {p, p});
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, "
                 "Cantidad, PesoNeto, PesoBrutoConEnvase, CantidadEtiqEnvase) VALUES (10, 4, 2, 0, 4, 4, 1, 2, 1)");
        odette = std::make_unique<TEtiquetasOdette>(marco->Database, *almacen);
    }

    std::unique_ptr<TEtiquetasOdette> odette;
};

TEST_P(EtiquetasOdette, TresEnvasesConDosEtiquetasCadaUno)
{
    EXPECT_EQ(odette->TipoEtiqueta(10, TNivelEtiqueta::Envase), "Odette");
    TResultadoOdette r;
    ASSERT_TRUE(odette->Generar(10, TNivelEtiqueta::Envase, "1", "1", r)) << qPrintable(r.Error);
    EXPECT_EQ(r.Escritas, 6);
    EXPECT_EQ(r.Primera, 100);
    EXPECT_EQ(r.Ultima, 105);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 106);
    // Each packing row keeps the last number of its package: package 1 got 100 and 101, so 101
    // stays. Row 4 is outside the bounds and remains blank.
    EXPECT_EQ(Texto("SELECT Linea, NumeroEtiquetaEnvase FROM LPACKING ORDER BY Linea"), "1,101;2,103;3,105;4,");
    EXPECT_EQ(Texto("SELECT CodigoEtiqueta, NumeroDocumento, NumeroBultos, Cantidad, PesoNeto, PesoBruto, "
                    "OpcReferencia, OpcNumeroLote, NumeroLote, NumeroSerie, CodigoProveedor, OpcCantidad "
                    "FROM ODETTE WHERE CodigoEtiqueta = '00000100'"),
              "00000100,10/1,1/3,10,5,6,Con Simbolo VSP,Con Simbolo VSP,L-7,00000100,P77,UD");
    // Read from the last label, so the block is known to be filled on later packages too; the
    // missing address parts leave a third line of blanks.
    EXPECT_EQ(Leer("SELECT Receptor FROM ODETTE WHERE CodigoEtiqueta = '00000105'").toString(),
              "Cliente Uno\r\nPlaza 2\r\n   ");
}

TEST_P(EtiquetasOdette, ReglasDeLasMarcasDeCalidad)
{
    struct TCaso { QString cliente, calidad, lote; };
    // An option naming a single mark passes unchanged whatever the article has, and an empty one
    // stays empty. The singular "Con Simbolo VSP y AQP" is narrowed to one mark: VSP when the
    // article has both, AQP when it has just that one. The plural "Con Simbolos" keeps both for an
    // article with both.
    for (const TCaso& c : QList<TCaso>{{"Con Simbolo VSP y AQP", "VSP+AQP", "Con Simbolo VSP"},
                                       {"Con Simbolos VSP y AQP", "VSP+AQP", "Con Simbolos VSP y AQP"},
                                       {"Con Simbolo VSP y AQP", "AQP", "Con Simbolo AQP"},
                                       {"Con Simbolo AQP", "VSP", "Con Simbolo AQP"},
                                       {"Con Simbolo VSP", "", "Con Simbolo VSP"},
                                       {"", "VSP", ""}})
        EXPECT_EQ(TEtiquetasOdette::OpcionLote(c.cliente, c.calidad), c.lote) << qPrintable(c.cliente + "/" + c.calidad);
    // A reference option with an article without the VSP mark prints "Normal"; the
    // customer-article lot option wins over the customer's own.
    Ejecutar("UPDATE ARTICULO SET CalidadConcertada = 'AQP' WHERE Codigo = 'A'");
    // The alternative code becomes the printed reference, and the lot option is read from a
    // key=value text.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo, ConfiguracionEDI) "
             "VALUES (1, 'A', 'REF-A', 'NumeroLote=Sin Simbolo')");
    TResultadoOdette r;
    ASSERT_TRUE(odette->Generar(10, TNivelEtiqueta::Envase, "1", "1", r)) << qPrintable(r.Error);
    // DISTINCT folds the six labels into one row, so a single label with other values would show
    // up here.
    EXPECT_EQ(Texto("SELECT DISTINCT OpcReferencia, Referencia, OpcNumeroLote FROM ODETTE"), "Normal,REF-A,Sin Simbolo");
}

TEST_P(EtiquetasOdette, UnaEtiquetaQueFallaNoDejaNada)
{
    // Takes the third number in advance: labels 100 and 101 are written before 102 collides, so
    // there is real work to undo.
    Ejecutar("INSERT INTO ODETTE (CodigoEtiqueta) VALUES ('00000102')");
    TResultadoOdette r;
    EXPECT_FALSE(odette->Generar(10, TNivelEtiqueta::Envase, "0", "9999", r));
    // Compares the opening sentence alone, because the text after it may differ between engines.
    EXPECT_TRUE(r.Error.startsWith("¡No ha sido posible grabar la etiqueta Odette Nº 00000102!")) << qPrintable(r.Error);
    // The one row left is the label planted above.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ODETTE").toInt(), 1);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 100);
    EXPECT_EQ(Texto("SELECT NumeroEtiquetaEnvase FROM LPACKING WHERE NumeroEtiquetaEnvase <> ''"), "");
    // "1 OR 1=1" begins with a digit, so reading just the leading number would let it through; the
    // whole text has to be an integer. The second pair puts the bad value in the upper bound.
    for (const auto& [desde, hasta] : QList<QPair<QString, QString>>{{"1 OR 1=1", "2"}, {"0", "x"}}) {
        EXPECT_FALSE(odette->Generar(10, TNivelEtiqueta::Envase, desde, hasta, r));
        EXPECT_EQ(r.Error, "¡Las líneas de albarán deben ser números enteros!");
    }
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 100);
}

TEST_P(EtiquetasOdette, NivelesDeContenedorYArticulo)
{
    // Puts all four packing rows, from both note lines, into one container of gross weight 40 with
    // a single container label.
    Ejecutar("UPDATE LPACKING SET NumeroEnvaseContenedor = 1, PesoBrutoConContenedor = 40, CantidadEtiqContenedor = 1");
    Ejecutar("UPDATE LPACKING SET CantidadEtiqArticulo = 2 WHERE Linea = 4");
    TResultadoOdette r;
    ASSERT_TRUE(odette->Generar(10, TNivelEtiqueta::Contenedor, "0", "9999", r)) << qPrintable(r.Error);
    // One container label, then one summary label per article and container: the listing
    // opens on the summaries only.
    EXPECT_EQ(r.Escritas, 3);
    // The container label took 100 and counts in Escritas but not in this range, so Ultima -
    // Primera + 1 gives 2, not 3.
    EXPECT_EQ(r.Primera, 101);
    EXPECT_EQ(r.Ultima, 102);
    // The container label has no quantity or net weight. The summary of A adds its three packages
    // (30 units, 15 net), B has one (4 units, 1 net), and both repeat the container's gross weight
    // of 40.
    EXPECT_EQ(Texto("SELECT CodigoEtiqueta, NumeroBultos, Cantidad, PesoNeto, PesoBruto FROM ODETTE ORDER BY 1"),
              "00000100,1/1,0,0,40;00000101,3,30,15,40;00000102,1,4,1,40");
    EXPECT_EQ(Texto("SELECT DISTINCT NumeroEtiquetaContenedor FROM LPACKING WHERE LineaAlbaran = 2"), "100");
    // Continues from 103: row 4 asks for two article labels, 103 and 104, and keeps the last.
    ASSERT_TRUE(odette->Generar(10, TNivelEtiqueta::Articulo, "2", "2", r)) << qPrintable(r.Error);
    EXPECT_EQ(r.Escritas, 2);
    EXPECT_EQ(Texto("SELECT NumeroEtiquetaArticulo FROM LPACKING WHERE Linea = 4"), "104");
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 105);
}

TEST_P(EtiquetasOdette, DosConexionesObtienenNumerosDistintos)
{
    if (GetParam() != TSqlEngine::PostgreSQL)
        GTEST_SKIP() << "the row lock between two server sessions is a PostgreSQL matter";
    const TSqlConnectionParams params = Empresa().Params();
    // Read before the thread starts, because this session will be blocked inside Generar when the
    // other one needs its process number.
    const QVariant pid = Empresa().Execute("SELECT pg_backend_pid()").rows.value(0).value(0);
    // The three promises mark the steps in order: counter locked, this session seen waiting, new
    // counter committed.
    std::promise<bool> bloqueado;
    std::promise<bool> esperado;
    std::promise<bool> terminado;
    // Another workstation holds the counter while it hands out three labels, until this one
    // waits for it.
    std::thread otra([&] {
        TSqlConnection c;
        bool ok = c.Open(params) && c.BeginTransaction();
        // Writing the counter onto itself changes no value but takes the row lock, which
        // PostgreSQL holds until the transaction ends.
        const TSqlResult r = c.Execute("UPDATE PARAODET SET ContadorEtiquetas = ContadorEtiquetas WHERE IdRegistro = 1");
        ok = ok && r.ok;
        const int contador = ok ? c.Execute("SELECT ContadorEtiquetas FROM PARAODET").rows.value(0).value(0).toInt() : 0;
        // Set on failure too; otherwise the main thread would wait for ever.
        bloqueado.set_value(ok);
        esperado.set_value(ok && EsperaUnBloqueo(c, pid));
        // Moves the counter from 100 to 103; the commit releases the lock and lets Generar go on.
        ok = ok && c.Execute("UPDATE PARAODET SET ContadorEtiquetas = ? WHERE IdRegistro = 1", {contador + 3}).ok &&
             c.Commit();
        terminado.set_value(ok);
    });
    // Generar may start only once the lock is held, or it could take number 100 first and the test
    // would prove nothing.
    ASSERT_TRUE(bloqueado.get_future().get());
    TResultadoOdette r;
    const bool ok = odette->Generar(10, TNivelEtiqueta::Envase, "0", "9999", r);
    // The thread uses locals of this test by reference, so it ends before the remaining checks.
    otra.join();
    EXPECT_TRUE(esperado.get_future().get()) << "this workstation never waited for the counter";
    ASSERT_TRUE(terminado.get_future().get());
    ASSERT_TRUE(ok) << qPrintable(r.Error);
    // Seven labels follow the three handed out by the other session: 103 to 109, next free 110. A
    // counter read before the wait would have given 100 again.
    EXPECT_EQ(r.Primera, 103);
    EXPECT_EQ(r.Ultima, 109);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 110);
}

INSTANTIATE_FOR_ENGINES(EtiquetasOdette);
