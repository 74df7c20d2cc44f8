// The accounting look-ups on both engines: short account codes, auxiliary documents, the
// account of a concept function in an entry, account and destination titles, the checks
// between report groups and the chart of accounts, and the filling of memory documents.
#include "accounting/ContabilidadFixture.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

class ConsultasContabilidad : public ContabilidadTest
{
protected:
    void TearDown() override
    {
        TMDContabilidad::ImpresionDocumentosRTF() = nullptr;
        ContabilidadTest::TearDown();
    }
};

TEST_P(ConsultasContabilidad, NormalizaLasCuentasEscritasAbreviadas)
{
    // Six-digit accounts (the fixture's parameters).
    const struct {
        const char* codigo;
        const char* cuenta;
    } casos[] = {{"43*1", "430001"},     {"4300", "430000"},     {"430001", "430001"},
                 {"4300012", "4300012"}, {"43*", "430000"},      {"12345*", "123450"},
                 {"123456*", "123456*"}, {"4*3*", "40003*"}};
    for (const auto& c : casos)
        EXPECT_EQ(conta->NormalizarCuentaContable(c.codigo), c.cuenta) << c.codigo;
    EXPECT_TRUE(TMDContabilidad::EsDocumentoAuxCobroPago("2024/15/1/1"));
    EXPECT_FALSE(TMDContabilidad::EsDocumentoAuxCobroPago("2024/15/1"));
    EXPECT_FALSE(TMDContabilidad::EsDocumentoAuxCobroPago(""));
}

TEST_P(ConsultasContabilidad, CuentaDeUnaFuncionEnUnAsientoYTitulos)
{
    Cuentas({"477000", "477001", "430001"});
    Ejecutar("UPDATE CUENTA SET Titulo = 'H.P. IVA Repercutido' WHERE Codigo = '477000'");
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (5, 'IVA', 'IVA'), "
             "(6, 'Cliente', 'Cliente'), (7, 'Raro', 'O''Brien')");
    const char* lineas[][3] = {{"1", "477001", "5"}, {"2", "477000", "5"}, {"3", "430001", "6"}};
    for (const auto& l : lineas)
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, "
                 "CodigoConcepto) VALUES (2024, 10, ?, ?, ?)",
                 {QString(l[0]).toInt(), l[1], QString(l[2]).toInt()});
    EXPECT_EQ(conta->GetCuentaEnAsiento(2024, 10, "Funcion=IVA"), "477000");
    EXPECT_EQ(conta->GetCuentaEnAsiento(2024, 10, "Funcion=Cliente=Otro"), "430001");
    EXPECT_EQ(conta->GetCuentaEnAsiento(2024, 11, "Funcion=IVA"), "");
    // A function text is a value, never SQL.
    EXPECT_EQ(conta->GetCuentaEnAsiento(2024, 10, "Funcion=O'Brien"), "");
    EXPECT_EQ(conta->GetTituloCuenta("477000"), "H.P. IVA Repercutido");
    EXPECT_EQ(conta->GetTituloCuenta("999999"), "");
    EXPECT_EQ(conta->GetTituloCuenta("' OR 1=1 --"), "");
    EXPECT_EQ(conta->GetTituloCuenta(""), "");
    // Without "Funcion=" the journal is not read at all; a failed read answers the failure.
    Ejecutar("DROP TABLE CONCEPTO");
    EXPECT_EQ(conta->GetCuentaEnAsiento(2024, 10, "Cliente"), "");
    EXPECT_TRUE(conta->GetCuentaEnAsiento(2024, 10, "Funcion=IVA").startsWith("Error. "));
}

TEST_P(ConsultasContabilidad, TitulosDeLosCamposDeDestino)
{
    const struct {
        const char* tipo;
        const char* vacio;
        const char* conTitulos;
    } casos[] = {{"Destino2", "Destino 2", "Proyecto"},
                 {"DestinoContable2", "Destino Contable 2", "Proyecto"},
                 {"DestinoContable", "Destino Contable", "C.Coste"},
                 {"Destino", "Destino", "C.Coste"},
                 {"Otro", "Destino", "C.Coste"}};
    for (const auto& c : casos)
        EXPECT_EQ(conta->GetTituloCampoDestino(c.tipo), c.vacio) << c.tipo;
    Ejecutar("UPDATE PARACONT SET TituloCampoDestino = 'C.Coste', TituloCampoDestino2 = 'Proyecto'");
    Crear();
    for (const auto& c : casos)
        EXPECT_EQ(conta->GetTituloCampoDestino(c.tipo), c.conTitulos) << c.tipo;
}

// Report 1 adds up groups 43 and 570 on line A1 ("[43],-[570]"), 60 on line B (its "62" comes
// after an empty element), 570 on its own group line 57, and 57 on line X (its own group, so no
// chart group is looked for). Report 2 lies outside the range checked.
TEST_P(ConsultasContabilidad, GruposDeLosInformesFrenteAlPlanDeCuentas)
{
    Tabla("LINFORC");
    Cuentas({"43", "430001", "570001", "60", "62", "7", "700001"});
    const char* lineas[][3] = {{"1", "A1", "[43],-[570]"}, {"1", "B", "60,,62"},
                               {"1", "57", "570"},         {"1", "X", "57,8"},
                               {"2", "C", "7,91"}};
    for (const auto& l : lineas)
        Ejecutar("INSERT INTO LINFORC (NumeroInforme, CodigoAgrupacion, DatosAgrupacion) "
                 "VALUES (?, ?, ?)",
                 {QString(l[0]).toInt(), l[1], l[2]});
    // 570 is missing from the chart and has detail accounts: listed once per use. 8 has no
    // account under it, 43 and 60 are in the chart, 57 is report 1's own group.
    EXPECT_EQ(conta->GetListaGruposInformesNoDefinidosEnPC(1, 1), "570\r\n570\r\n");
    EXPECT_EQ(conta->GetListaGruposPCNoUtilizadosEnInformes(1, 1), "62\r\n7\r\n");
    EXPECT_EQ(conta->GetListaGruposPCNoUtilizadosEnInformes(1, 2), "62\r\n");
    EXPECT_EQ(conta->GetListaGruposInformesNoDefinidosEnPC(3, 9), "");
    // A failed read answers the failure text, never a list.
    Ejecutar("DROP TABLE LINFORC");
    EXPECT_TRUE(conta->GetListaGruposInformesNoDefinidosEnPC(1, 1).startsWith("Error. "));
}

// The source gets the values (escaped as RTF) in place of the names and loses its note
// markers, keeping the text between them; the filled copy is gone after printing.
TEST_P(ConsultasContabilidad, DocumentoDeMemoriaRellenadoEImpreso)
{
    TTempFolder carpeta;
    const QString documento = carpeta.File("carta*.rtf");
    QFile f(documento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Estimado $Nombre$,\\par "
            "<Nota:uso interno>Importe $Importe$</Nota:fin> euros. <Nota:sin cierre\\par}");
    f.close();
    QString impreso, ruta;
    int llamadas = 0;
    TMDContabilidad::ImpresionDocumentosRTF() = [&](const QString& Documento) {
        ++llamadas;
        ruta = Documento;
        QFile copia(Documento);
        EXPECT_TRUE(copia.open(QIODevice::ReadOnly));
        impreso = QString::fromLatin1(copia.readAll());
        return true;
    };
    EXPECT_TRUE(conta->ImprimirDocumentoMemoria(
        documento, "$Nombre$=José {Ruiz}\r\n$Importe$=1.234,56 \\ 7\nSinValor"));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(impreso, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Estimado Jos\\u233? \\{Ruiz\\},"
                       "\\par Importe 1.234,56 \\\\ 7 euros. <Nota:sin cierre\\par}");
    EXPECT_EQ(QFileInfo(ruta).fileName(), "carta*.rtf");
    EXPECT_NE(QFileInfo(ruta).absolutePath(), QFileInfo(documento).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_TRUE(QFileInfo::exists(documento));
    EXPECT_EQ(sink.Shown().size(), 0);

    // A printer that fails is the answer; a document that cannot be read is said.
    TMDContabilidad::ImpresionDocumentosRTF() = [](const QString&) { return false; };
    EXPECT_FALSE(conta->ImprimirDocumentoMemoria(documento, "$Nombre$=Ana"));
    EXPECT_FALSE(conta->ImprimirDocumentoMemoria(carpeta.File("no-existe.rtf"), ""));
    EXPECT_TRUE(MensajeMostrado("¡No es posible imprimir el documento! Motivo: "));
}

INSTANTIATE_FOR_ENGINES(ConsultasContabilidad);

TEST_P(ConsultasContabilidad, TipoDeAsientoPorContraasientoYFuncionDelConcepto)
{
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (1, 'P', 'Proveedores Varios'), "
             "(2, 'C', 'Compras Nacionales'), (3, 'V', 'Clientes Varios'), (4, 'I', 'IVA Ventas 1'), "
             "(5, 'B', 'Banco')");
    const struct {
        int asiento;
        const char* tipo;
        QList<QVariantList> lineas; // line, concept, description
        const char* esperado;
    } casos[] = {
        {1, "Normal", {{1, 3, "Cobro"}, {2, 5, "$Contraasiento: 2024/7"}}, "Contraasiento"},
        {2, "Normal", {{1, 1, ""}}, "Normal,Compras"},
        {3, "Normal", {{1, 2, ""}, {2, 3, ""}}, "Normal,Compras"},
        {4, "Factura", {{1, 3, ""}}, "Factura,Ventas"},
        {5, "Normal", {{1, 4, ""}}, "Normal,Ventas"},
        // The first line decides, whatever order the lines were written in.
        {6, "Normal", {{2, 1, ""}, {1, 5, ""}}, "Normal"},
        {7, "Apertura", {}, "Apertura"},
    };
    for (const auto& c : casos) {
        Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, ?, ?, 1, ?)",
                 {c.asiento, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), c.tipo});
        for (const QVariantList& l : c.lineas)
            Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, CodigoConcepto, Descripcion) "
                     "VALUES (2024, ?, ?, ?, ?)",
                     {c.asiento, l[0], l[1], l[2]});
    }
    for (const auto& c : casos)
        EXPECT_EQ(conta->GetTipoAsiento(2024, c.asiento), c.esperado) << c.asiento;
    EXPECT_EQ(conta->GetTipoAsiento(2024, 99), "");
    Ejecutar("DROP TABLE CONCEPTO");
    EXPECT_EQ(conta->GetTipoAsiento(2024, 2), "");
}

TEST_P(ConsultasContabilidad, DescripcionDeUnaOperacionConLosTitulosDeSusCuentas)
{
    Cuentas({"700001", "700002", "700003", "572000"});
    const char* titulos[][2] = {
        {"700001", "Ventas mercaderías"}, {"700002", "Arrendamientos"}, {"700003", ""}, {"572000", "Bancos"}};
    for (const auto& t : titulos)
        Ejecutar("UPDATE CUENTA SET Titulo = ? WHERE Codigo = ?", {t[1], t[0]});
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (1, 'V', 'Ventas'), (2, 'B', 'Banco')");
    const char* lineas[][3] = {
        {"1", "700001", "1"}, {"2", "700002", "1"}, {"3", "700001", "1"}, {"4", "700003", "1"}, {"5", "572000", "2"}};
    for (const auto& l : lineas)
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, CodigoCuenta, CodigoConcepto) "
                 "VALUES (2024, 10, ?, ?, ?)",
                 {QString(l[0]).toInt(), l[1], QString(l[2]).toInt()});
    const struct {
        int asiento;
        const char* tipo;
        int caracteres;
        const char* esperado;
    } casos[] = {{10, "Ventas", 100, "Arrendamientos, Ventas mercaderías"},
                 {10, "Ventas", 16, "Arrendamientos, "},
                 {10, "Ventas", 0, ""},
                 {10, "Banco", 100, "Bancos"},
                 {10, "Ventas' OR '1'='1", 100, ""},
                 {11, "Ventas", 100, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(conta->GetDescripcionOperacion(2024, c.asiento, c.tipo, c.caracteres), QString(c.esperado))
            << c.tipo << " " << c.caracteres;
    Ejecutar("DROP TABLE CONCEPTO");
    EXPECT_EQ(conta->GetDescripcionOperacion(2024, 10, "Ventas", 100), "");
}

TEST_P(ConsultasContabilidad, DestinoDelApunteQueRegistroLaFacturaDeUnEfecto)
{
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Destino, Destino2) VALUES "
             "(2024, 10, 1, 'CC1', 'P1'), (2024, 20, 2, 'CC2', 'P2'), (2024, 20, 1, 'X', 'Y')");
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, NumeroApunte) VALUES (2024, 5, 10, 1)");
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, NumeroAsiento, NumeroApunte) VALUES (2024, 5, 20, 2)");
    const char* casos[][4] = {{"Cobro", "2024/5", "Destino", "CC1"},
                              {"Cobro", "2024/5", "Destino2", "P1"},
                              {"Pago", "2024/5", "Destino", "CC2"},
                              {"Pago", "2024/5", "Destino2", "P2"},
                              {"Cobro", "2024/6", "Destino", ""},
                              {"Cobro", "2023/5", "Destino", ""},
                              {"Cobro", "5", "Destino", ""},
                              {"Factura", "2024/5", "Destino", ""},
                              // The column is one of the two destinations, never a caller's text.
                              {"Cobro", "2024/5", "NumeroAsiento", ""},
                              {"Cobro", "2024/5", "Destino FROM APUNTE --", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(conta->DestinoDeDocumento(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}
