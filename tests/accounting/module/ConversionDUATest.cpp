// The conversion of customs documents paid through an agent's invoice on both engines: one and
// three documents, incoherent amounts, the closing limit, a fault at each write leaving
// everything as it was, and a second run writing nothing.
#include "accounting/ContabilidadFixture.h"

// Posts an agent's invoice whose memo lists customs documents, runs ConvertirDocumentosDUA and
// compares the rows left behind. SetUp prepares accounts, concepts and the number series; each
// test then calls FacturaAgente once, since the entry number is fixed at 10. Estado turns
// invoices, entry lines and balances into one text, so a test can demand either an exact result or
// no change at all. The members info and error are passed to every run, and later checks rely on
// each run replacing what the previous one left there.
class ConversionDUA : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        Cuentas({"472000", "410001", "47", "472"});
        Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (40, 'IVA', 'IVA Compras 1'), "
                 "(41, 'Proveedor', 'Proveedor')");
        // The invoices created by the conversion take their numbers from this range, hence 900000,
        // 900001 and 900002 in the expected rows.
        Ejecutar("UPDATE PARACONT SET SerieDUARDesde = 900000, SerieDUARHasta = 999999");
        Crear();
    }
    // The agent's invoice 2024/n posted in entry 10 (VAT line 1 of `iva`, supplier line 2),
    // carrying `memo`.
    void FacturaAgente(int n, double iva, const QString& memo, double base = 0)
    {
        // With a valid date and a null time, QDateTime takes midnight.
        const QDateTime fecha(QDate(2024, 3, 5), QTime());
        Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, 10, ?, 1, 'Normal')",
                 {fecha});
        TMDContabilidad::TApunte a;
        a.Ejercicio = 2024;
        a.NumeroAsiento = 10;
        a.NumeroApunte = 1;
        a.Fecha = fecha;
        a.NumeroDiario = 1;
        a.CodigoCuenta = "472000";
        a.CodigoConcepto = 40;
        a.ImporteDebe = TImporte::DeDouble(iva);
        // ASSERT_EQ returns from the enclosing function on failure, which is why this helper must
        // return void.
        ASSERT_EQ(conta->AgregarApunte(a), 1);
        a.NumeroApunte = 2;
        a.CodigoCuenta = "410001";
        a.CodigoConcepto = 41;
        // The same struct serves both lines, so the debit is cleared to leave the supplier line
        // with a credit alone.
        a.ImporteDebe = TImporte();
        a.ImporteHaber = TImporte::DeDouble(iva);
        ASSERT_EQ(conta->AgregarApunte(a), 2);
        Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, Fecha, Origen, CodigoCuenta, Nombre, CIF, "
                 "CodigoMoneda, Cambio, BaseImponible1, ImporteIVA1, BaseImponible2, ImporteIVA2, BaseImponible3, "
                 "ImporteIVA3, NumeroAsiento, NumeroApunte, DatosAgenciaAduanas) VALUES (2024, ?, ?, 'Nacional', "
                 "'410001', 'Aduanas SL', 'B123', 1, 1, ?, ?, ?, 0, ?, 0, 10, 2, ?)",
                 {n, fecha, base, iva, base, base, memo});
    }
    // Everything the conversion may write.
    QString Estado()
    {
        // Both queries are ordered because the texts are compared whole. Saldo gives the month's
        // debit and credit, then the year's.
        return Filas("SELECT NumeroDocumento, NumeroFactura, Origen, NumeroAsiento, NumeroApunte, BaseImponible1, "
                     "PorcentajeIVA1, ImporteIVA1, BaseCompras1, BaseInversiones1, SituacionSII, DatosAgenciaAduanas "
                     "FROM RECIBIDA ORDER BY NumeroDocumento") +
               "\n--\n" +
               Filas("SELECT NumeroApunte, CodigoCuenta, ImporteDebe, ImporteHaber, NumeroDocumento, Descripcion, "
                     "CodigoContrapartida FROM APUNTE ORDER BY NumeroApunte") +
               "\n--\n" + Saldo("472000", 2024, 3) + " " + Saldo("47", 2024, 3);
    }
    QString info, error;
};

// Fields are separated by bars and documents by line ends. The blank line and the mixed "100" and
// "100,00" are deliberate: they must still give three documents of 21 VAT, 63 in total, matching
// the invoice.
const char* kTresDocumentos = "24ES00281110000123|05/03/2024|100|21|21|R1|Compra\r\n"
                              "24ES00281110000124|06/03/2024|100,00|21|21|R2|Inversion\r\n"
                              "\r\n"
                              "24ES00281110000125|07/03/2024|100|21|21,00|R3|Compra\r\n";

TEST_P(ConversionDUA, TresDocumentosYUnaSegundaPasada)
{
    FacturaAgente(5, 63, kTresDocumentos);
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(info, "Modificación del apunte 2024/10/1\r\nAlta de la factura recibida 2024/900000\r\n"
                    "Alta del apunte 2024/10/3\r\nAlta de la factura recibida 2024/900001\r\n"
                    "Alta del apunte 2024/10/4\r\nAlta de la factura recibida 2024/900002\r\n");
    // The original 63 debit is split into 21 + 21 + 21, so the entry still balances and the
    // account totals stay at 63. "Inversion" puts its base of 100 in BaseInversiones1 instead of
    // BaseCompras1, and the agent's invoice ends with an empty memo.
    const QString esperado =
        "5,,Nacional,10,2,0,0,63,0,0,,\n"
        "900000,24ES00281110000123,DUA,10,1,100,21,21,100,0,Pendiente,\n"
        "900001,24ES00281110000124,DUA,10,3,100,21,21,0,100,Pendiente,\n"
        "900002,24ES00281110000125,DUA,10,4,100,21,21,100,0,Pendiente,\n"
        "--\n"
        "1,472000,21,0,900000,Fra.24ES00281110000123,\n"
        "2,410001,0,63,,,\n"
        "3,472000,21,0,900001,Fra.24ES00281110000124,410001\n"
        "4,472000,21,0,900002,Fra.24ES00281110000125,410001\n"
        "--\n"
        "63,0,63,0 63,0,63,0";
    EXPECT_EQ(Estado(), esperado);
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_EQ(info, "");
    EXPECT_EQ(error, "");
    EXPECT_EQ(Estado(), esperado);
}

TEST_P(ConversionDUA, UnDocumentoRenumeraLaLineaDeIVA)
{
    // 21% of 300 is 63, the whole VAT line: it keeps its amount, gains the document number and
    // description, and no line is added.
    FacturaAgente(5, 63, "24ES00281110000123|05/03/2024|300|21|63|R1|Compra");
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Estado(), "5,,Nacional,10,2,0,0,63,0,0,,\n"
                        "900000,24ES00281110000123,DUA,10,1,300,21,63,300,0,Pendiente,\n"
                        "--\n"
                        "1,472000,63,0,900000,Fra.24ES00281110000123,\n"
                        "2,410001,0,63,,,\n"
                        "--\n"
                        "63,0,63,0 63,0,63,0");
}

TEST_P(ConversionDUA, ImportesIncoherentesYFacturasCerradas)
{
    // The memo is the one that converts when the bases are 0; here only the bases of 100 differ,
    // and they are enough for a refusal.
    FacturaAgente(6, 63, kTresDocumentos, 100);
    const QString antes = Estado();
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_EQ(error, "El documento 2024/6 tiene datos de documentos DUA incoherentes con los importes de IVA\r\n");
    EXPECT_EQ(Estado(), antes);
    // A memo line that is not a customs document is refused, not half read.
    Ejecutar("UPDATE RECIBIDA SET BaseImponible1 = 0, DatosAgenciaAduanas = 'X|no es fecha|1|21|21|R|Compra'");
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_TRUE(error.startsWith("El documento 2024/6 tiene un documento DUA mal escrito")) << qPrintable(error);
    // Registered before the last closing: left alone.
    Ejecutar("UPDATE RECIBIDA SET DatosAgenciaAduanas = ?", {kTresDocumentos});
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, 90, ?, 1, 'Cierre')",
             {QDateTime(QDate(2024, 12, 31), QTime())});
    // Taken afresh because the updates above changed the memo and the first base since `antes`.
    const QString cerrado = Estado();
    conta->ConvertirDocumentosDUA(info, error);
    // Joining the two texts checks that a closed invoice is skipped silently, without even an
    // error.
    EXPECT_EQ(info + error, "");
    EXPECT_EQ(Estado(), cerrado);
}

TEST_P(ConversionDUA, UnaAveriaEnCualquierEscrituraNoDejaNada)
{
    FacturaAgente(5, 63, kTresDocumentos);
    const QString antes = Estado();
    const struct {
        const char* tabla;
        const char* evento;
        const char* mensaje;
    } averias[] = {{"APUNTE", "UPDATE", "El apunte 2024/10/1 no ha podido ser modificado"},
                   {"APUNTE", "INSERT", "El apunte 2024/10/3 no ha sido grabado"},
                   {"RECIBIDA", "INSERT", "La factura recibida 2024/900000 no ha podido ser creada"},
                   {"RECIBIDA", "UPDATE", "El documento 2024/5 no ha podido marcarse como convertido"},
                   {"SALDO", "UPDATE", "El apunte 2024/10/1 no ha podido ser modificado"}};
    for (const auto& a : averias) {
        Averia(a.tabla, a.evento);
        conta->ConvertirDocumentosDUA(info, error);
        EXPECT_TRUE(error.startsWith(a.mensaje)) << a.tabla << " " << a.evento << ": " << qPrintable(error);
        // Steps done before the fault must not be reported, since they were undone.
        EXPECT_EQ(info, "") << a.tabla << " " << a.evento;
        EXPECT_EQ(Estado(), antes) << a.tabla << " " << a.evento;
        // Left in place, an earlier fault could stop the next run before it reached its own.
        QuitarAveria(a.tabla, a.evento);
    }
    // With every fault removed, the same invoice must still convert, which shows the failed runs
    // left nothing that blocks a retry.
    conta->ConvertirDocumentosDUA(info, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM RECIBIDA WHERE Origen = 'DUA'"), "3");
}

// TEST_P only defines the tests; they run once instantiated with the engines as parameter.
INSTANTIATE_FOR_ENGINES(ConversionDUA);
