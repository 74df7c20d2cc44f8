// The VAT books on both engines: totals by origin, rectified references, self-invoice origins,
// the invoices not to be counted, the next book numbers, the choice and check of rectified
// lists, customs document numbers, fixed assets and Intrastat items.
#include "accounting/ContabilidadFixture.h"

// Every test here writes rows straight into the book tables, calls one or a few methods of `conta`
// or static ones of TMDContabilidad, and compares the returned value, the rows left in the tables
// or the messages caught by `sink`. The fixture adds the tables for the asset and Intrastat checks
// and offers a helper that writes one book row with fixed date and account. The selection test
// replaces two static hooks, which outlive the test object, so teardown clears them. Later
// expectations in a test often build on rows inserted earlier in it, so the order of statements
// matters.
class LibrosIVA : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be looked at again here. Without the test, the tables would be created on a
        // connection that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"BIEN", "HISTBIEN", "INTRSTAT"})
            Tabla(QString::fromLatin1(t));
    }
    void TearDown() override
    {
        // The hooks are static and hold lambdas that capture locals of a test by reference. They
        // are emptied here so that a later test cannot call into variables that no longer exist.
        TMDContabilidad::SeleccionRegistros() = nullptr;
        TMDContabilidad::EditorRegistroINI() = nullptr;
        ContabilidadTest::TearDown();
    }
    // A book row with one or two slots.
    void Libro(const QString& libro, int ejercicio, int numero, const QString& origen, double base1 = 0,
               double iva1 = 0, double base2 = 0, double iva2 = 0, double rgo1 = 0)
    {
        // The book name is an identifier and cannot be a bound value, so it is joined into the
        // text while the rest is bound. Unused slots are written as 0 rather than left NULL. Each
        // row is dated 1 March of its own year and carries account 430001; the date-range and
        // same-account checks below depend on both.
        Ejecutar("INSERT INTO " + libro + " (Ejercicio, NumeroDocumento, Fecha, Origen, BaseImponible1, ImporteIVA1, "
                 "BaseImponible2, ImporteIVA2, ImporteRgo1, BaseImponible3, ImporteIVA3, ImporteRgo2, ImporteRgo3, "
                 "CodigoCuenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '430001')",
                 {ejercicio, numero, QDateTime(QDate(ejercicio, 3, 1), QTime()), origen, base1, iva1, base2, iva2, rgo1});
    }
};

TEST_P(LibrosIVA, TotalesPorOrigen)
{
    // Each row has bases 100 and 50, VAT 21 and 0, and a surcharge of 5.2. Origins whose tax
    // counts give 100 + 50 + 21 + 5.2 = 176.2; the others must give the bases alone, 150, although
    // the row does hold tax amounts.
    const struct {
        const char* libro;
        const char* origen;
        double total;
    } casos[] = {{"EMITIDA", "Plaza-Exenta", 150},      {"EMITIDA", "Nacional", 171 + 5.2},
                 {"EMITIDA", "Intracomunitario", 150},  {"EMITIDA", "Inversion SP", 150},
                 {"EMITIDA", "Autofactura", 150},       {"EMITIDA", "Intracomunitario SP", 150},
                 {"EMITIDA", "Extracomunitario", 176.2}, {"RECIBIDA", "Nacional", 176.2},
                 {"RECIBIDA", "Plaza-Exenta", 150},     {"RECIBIDA", "Intracomunitario", 150},
                 {"RECIBIDA", "Inversion SP", 150},     {"RECIBIDA", "Intracomunitario SP", 150},
                 {"RECIBIDA", "Autofactura", 150},      {"RECIBIDA", "DUA", 176.2}};
    // The counter runs on across both books, so each case has its own document number and no total
    // can come from the row of another case.
    int n = 0;
    for (const auto& c : casos) {
        Libro(c.libro, 2024, ++n, c.origen, 100, 21, 50, 0, 5.2);
        const double total = QString(c.libro) == "EMITIDA" ? conta->CalculaTotalFacturaEmitida(2024, n)
                                                           : conta->CalculaTotalFacturaRecibida(2024, n);
        EXPECT_DOUBLE_EQ(total, c.total) << c.libro << " " << c.origen;
    }
    // A missing document gives 0, whether the number or the year is the one that does not match.
    EXPECT_EQ(conta->CalculaTotalFacturaEmitida(2024, 999), 0);
    EXPECT_EQ(conta->CalculaTotalFacturaRecibida(2023, 1), 0);
}

TEST_P(LibrosIVA, PartesDeUnaReferenciaRectificada)
{
    // A reference is either year/number or a bare number, which takes the year passed as last
    // argument: 45 with 2024 gives year 2024 and number 45. A field name other than the two known
    // ones gets the whole reference with its year, 2024/45. A part that is not a number becomes 0,
    // while an empty reference gives an empty text, so the two cases stay distinct.
    const struct {
        const char* campo;
        const char* referencia;
        const char* valor;
    } casos[] = {{"Ejercicio", "2023/45", "2023"},
                 {"NumeroFacturaRectificada", "2023/45", "45"},
                 {"NumeroFacturaRectificada", "45", "45"},
                 {"Ejercicio", "45", "2024"},
                 {"Otro", "45", "2024/45"},
                 {"Otro", "2023/45", "2023/45"},
                 {"Ejercicio", "x/45", "0"},
                 {"NumeroFacturaRectificada", "2023/4x", "0"},
                 {"Ejercicio", "", ""},
                 {"NumeroFacturaRectificada", "", ""},
                 {"Otro", "", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(TMDContabilidad::GetValorCampoFraRectificada(c.campo, c.referencia, 2024), c.valor)
            << c.campo << " " << c.referencia;
}

TEST_P(LibrosIVA, OrigenDeUnaAutofactura)
{
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, Origen, NumeroAsiento, NumeroApunte) VALUES "
             "(2024, 1, 'Autofactura', 10, 3), (2024, 2, 'Inversion SP', 10, 3), (2024, 3, 'Nacional', 11, 3), "
             "(2024, 4, 'Autofactura', 11, 3)");
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, Origen, NumeroAsiento, NumeroApunte) VALUES "
             "(2024, 7, 'Autofactura', 10, 3), (2024, 8, 'Nacional', 10, 3)");
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 1, "RECIBIDA"), "Inversion SP");
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 7, "EMITIDA"), "Inversion SP");
    // No received invoice of the four origins on its line; not a self-invoice; no row.
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 4, "RECIBIDA"), "");
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 8, "EMITIDA"), "");
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 99, "EMITIDA"), "");
    // A table that is neither of the two books gives an empty origin.
    EXPECT_EQ(conta->GetOrigenAutofactura(2024, 1, "APUNTE"), "");
}

TEST_P(LibrosIVA, NoComputablesDeUnaSustitucion)
{
    // Issued 2024/15 and 2023/16 replaced by 2024/20; 2024/30 rectifies by differences.
    for (const auto& e : {std::pair{2024, 15}, {2023, 16}, {2024, 17}, {2024, 20}, {2024, 30}})
        Libro("EMITIDA", e.first, e.second, "Nacional", 100, 21);
    // One list with every awkward form. The bare 15 takes the year of the rectifying invoice,
    // 2024; the space after the comma is ignored; the comma in (10,5) belongs to the amount and
    // must not split the list; x/1 and 2024/ lack a usable year or number and must be passed over
    // without making the view fail.
    Ejecutar("UPDATE EMITIDA SET TipoFacturaRectificativa = 'Sustitucion', NumeroFacturaRectificada = "
             "'15, 2023/16(10,5),x/1,2024/' WHERE NumeroDocumento = 20");
    // Rectifying by differences leaves the original standing, so 2024/17 must not appear among the
    // invoices below.
    Ejecutar("UPDATE EMITIDA SET TipoFacturaRectificativa = 'Diferencias', NumeroFacturaRectificada = '2024/17' "
             "WHERE NumeroDocumento = 30");
    EXPECT_EQ(Filas("SELECT Ejercicio, NumeroDocumento FROM vwTelvan_EmitidasNoComputables "
                    "ORDER BY Ejercicio, NumeroDocumento"),
              "2023,16\n2024,15");
    const QDateTime desde(QDate(2024, 1, 1), QTime()), hasta(QDate(2024, 12, 31), QTime());
    // The range applies to the date of the replaced invoice, not of the one replacing it: 2023/16
    // is dated 1 March 2023 and drops out, though its substitute is from 2024.
    EXPECT_EQ(conta->GetClausulaINEmitidasNoComputables(desde, hasta), "'2024/15'");
    // This variant gives bare numbers without the year. With the range opened to 2023 both
    // replaced invoices appear, the one of 2023 first.
    EXPECT_EQ(conta->GetClausulaINFacturasNoComputables(QDateTime(QDate(2023, 1, 1), QTime()), hasta), "'16','15'");
    // With nothing to exclude the result is a quoted empty text, not an empty string, so that a
    // condition of the form IN (...) built from it remains valid SQL.
    EXPECT_EQ(conta->GetClausulaINRecibidasNoComputables(desde, hasta), "''");
    // Received: the supplier's invoice numbers of the same account.
    Libro("RECIBIDA", 2024, 1, "Nacional", 100, 21);
    Libro("RECIBIDA", 2024, 2, "Nacional", 100, 21);
    Libro("RECIBIDA", 2024, 3, "Nacional", 100, 21);
    // Invoices 1 and 3 get the same supplier number A-1 but different accounts. Invoice 2 replaces
    // A-1 and keeps account 430001, as invoice 1 does, so only invoice 1 may be found.
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'A-1' WHERE NumeroDocumento = 1");
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'A-1', CodigoCuenta = '400009' WHERE NumeroDocumento = 3");
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'A-2', TipoFacturaRectificativa = 'Sustitucion', "
             "NumeroFacturaRectificada = 'A-1' WHERE NumeroDocumento = 2");
    EXPECT_EQ(Filas("SELECT Ejercicio, NumeroDocumento FROM vwTelvan_RecibidasNoComputables"), "2024,1");
    // The match is made by supplier number, yet the clause names the invoice by the year and
    // number it has in the book.
    EXPECT_EQ(conta->GetClausulaINRecibidasNoComputables(desde, hasta), "'2024/1'");
    // The answer depends on whether FACTURA has an invoice dated in the range. The row added next
    // is of 4 January 2024, so it changes the answer for 2024 but not for the range moved one year
    // on.
    EXPECT_EQ(conta->GetProcedenciaFactura(desde, hasta), "Contabilidad");
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente) VALUES (1, ?, 1)", {desde.addDays(3)});
    EXPECT_EQ(conta->GetProcedenciaFactura(desde, hasta), "Facturación");
    EXPECT_EQ(conta->GetProcedenciaFactura(desde.addYears(1), hasta.addYears(1)), "Contabilidad");
}

TEST_P(LibrosIVA, NumerosDelLibroDeEmitidas)
{
    // Credit notes number from 900000 to 999999. The self-billing range has a start of 800000 and
    // an end of 0, and the expectations show that such a range still works from its start.
    Ejecutar("UPDATE PARACONT SET SerieAbonosEDesde = 900000, SerieAbonosEHasta = 999999, "
             "SerieAutofacturaEDesde = 800000, SerieAutofacturaEHasta = 0");
    Crear();
    // With an empty book, ordinary numbers begin at 1 and each special kind at the start of its
    // range.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, ""), 1);
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Abono"), 900000);
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Autofactura"), 800000);
    // One number for each of the three numberings. Each must look only at its own: 5 leads to 6
    // and not to 900001. The next number follows the highest used, so 800003 gives 800004 and the
    // free 800000 to 800002 are not filled.
    for (const int n : {5, 900000, 800003})
        Libro("EMITIDA", 2024, n, "Nacional");
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, ""), 6);
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Abono"), 900001);
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Autofactura"), 800004);
    // Numbers are counted by year, so 2025 begins its range afresh.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2025, 0, "Abono"), 900000);
    // The ordinary numbers are full below the self-billing range: no number.
    Libro("EMITIDA", 2024, 799999, "Nacional");
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, ""), 0);

    // Numbering by sales series.
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (12, 'Doce', 6), (3, 'Tres', 2)");
    // A series is ignored, with 0 as the answer, until the parameter set on the next line allows
    // numbering by series.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:12"), 0);
    ParametroConta("SeriesFacturasEmitidas", "SI");
    // Code 12 with six digits leaves four for the counter: 12 followed by 0001 is 120001.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:12"), 120001);
    Libro("EMITIDA", 2024, 120001, "Nacional");
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:12"), 120002);
    // Series 3 has NumeroDigitos 2, but the number is not cut to two digits: it has nine, the code
    // 3 followed by 00000001.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:3"), 300000001);
    // An unknown series and a code that is not a number both give 0, the answer for no number
    // available.
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:77"), 0);
    EXPECT_EQ(conta->SiguienteDocumentoVentas(2024, 0, "Serie:x"), 0);
}

TEST_P(LibrosIVA, NumerosDelLibroDeRecibidas)
{
    // DUA documents have no default range: until both limits are set the answer is 0, while
    // ordinary documents can already be numbered.
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, "DUA"), 0);
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, ""), 1);
    ParametroConta("SerieDUARDesde", 500000);
    ParametroConta("SerieDUARHasta", 599999);
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, "DUA"), 500000);
    Libro("RECIBIDA", 2024, 500000, "DUA");
    Libro("RECIBIDA", 2024, 7, "Nacional");
    // Each kind skips the other's rows: 500000 is in the DUA range, so the ordinary numbering sees
    // only 7 and goes on with 8.
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, "DUA"), 500001);
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, ""), 8);
    // The next ordinary number would fall in the customs range: it goes past it.
    Libro("RECIBIDA", 2024, 499999, "Nacional");
    // 499999 + 1 would be 500000, so the result is the end of the range plus one, 599999 + 1. The
    // issued book behaves differently in the like case above and gives 0.
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, ""), 600000);
    EXPECT_EQ(conta->SiguienteDocumentoCompras(2024, 0, "Autofactura"), 0);
}

TEST_P(LibrosIVA, EleccionDeFacturasRectificadas)
{
    Libro("EMITIDA", 2024, 15, "Nacional");
    Libro("EMITIDA", 2024, 16, "Nacional");
    QList<QList<QStringList>> elecciones;
    // Takes the place of the record picker. Each call uses up one queued answer, and an empty
    // queue gives an empty selection. The check of the filter shows that the caller's condition
    // reaches the picker unchanged.
    TMDContabilidad::SeleccionRegistros() = [&](const QString&, const QString& filtro) {
        EXPECT_EQ(filtro, "Origen='Nacional'");
        return elecciones.isEmpty() ? QList<QStringList>() : elecciones.takeFirst();
    };
    // Queues exactly one selection and makes the call that consumes it, so no answer is left over
    // for the next expectation.
    auto elegir = [&](QList<QStringList> filas, const QString& actual, const QString& origen = "Nacional") {
        elecciones << filas;
        return conta->SeleccionarNumeroFacturaRectificada("EMITIDA", "Origen='Nacional'", actual, origen);
    };
    // The current list is kept and only added to. Choosing nothing leaves it as it was, an invoice
    // already listed is not repeated, and a new one goes to the end, whatever its number. An empty
    // list must not leave a leading comma.
    EXPECT_EQ(elegir({}, "2024/16"), "2024/16");
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/15"), "2024/15");
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/16,2024/15"), "2024/16,2024/15");
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/16"), "2024/16,2024/15");
    EXPECT_EQ(elegir({{"2024", "15"}}, ""), "2024/15");
    EXPECT_EQ(elegir({{"2024", "15"}, {"2024", "16"}}, "2024/15"), "2024/15,2024/16");
    // Intra-community: the amount is asked; an answer that is no number changes nothing.
    sink.Script({"100,5"});
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/16(50)", "Intracomunitario"), "2024/16(50),2024/15(100,5)");
    sink.Script({"cien"});
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/16(50)", "Intracomunitario"), "2024/16(50)");
    EXPECT_TRUE(MensajeMostrado("¡El valor de Importe es incorrecto! Repita por favor."));
    sink.Script({});
    // The invoice is already listed with its amount, so the list stays as it is with no answer
    // scripted.
    EXPECT_EQ(elegir({{"2024", "15"}}, "2024/15(10)", "Intracomunitario"), "2024/15(10)");
    // Several intra-community invoices: edited until every amount is a number, or cancelled.
    QStringList respuestas{"2024/16=50\r\n2024/15=x", "2024/16=50\r\n2024/15=100"};
    // Records the text offered at each opening of the editor, to check both what it was filled
    // with and how often it was opened.
    QStringList vistos;
    // The editor gets one line per invoice, reference=amount, joined by CR LF, and returns the
    // edited text or the word Cancelada. Once the two prepared answers are used up it behaves as
    // if cancelled.
    TMDContabilidad::EditorRegistroINI() = [&](const QString& lineas, const QString& titulo, const QString& columnas,
                                               const QString& parametros) {
        EXPECT_EQ(titulo, "Importes a rectificar");
        EXPECT_EQ(columnas, "N.Factura;Importe");
        EXPECT_EQ(parametros, "Accion=CancelacionEfectiva");
        vistos << lineas;
        return respuestas.isEmpty() ? QStringLiteral("Cancelada") : respuestas.takeFirst();
    };
    // The first answer has x as an amount, so the editor opens again; the second is all numbers
    // and is accepted.
    EXPECT_EQ(elegir({{"2024", "16"}, {"2024", "15"}}, "2024/16(50)", "Intracomunitario"),
              "2024/16(50),2024/15(100)");
    // The amount already in the list, 50, is offered again, while the newly chosen invoice starts
    // with none. The lines follow the order of the selection.
    EXPECT_EQ(vistos.value(0), "2024/16=50\r\n2024/15=");
    // Checked before the next call, which opens the editor a third time.
    EXPECT_EQ(vistos.size(), 2);
    // No answers remain, so the editor reports a cancellation and the current list must come back
    // untouched.
    EXPECT_EQ(elegir({{"2024", "16"}, {"2024", "15"}}, "2024/16(50)", "Intracomunitario"), "2024/16(50)");
    // The received book keys its rows by the supplier's invoice number.
    Libro("RECIBIDA", 2024, 3, "Nacional");
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'A-77' WHERE NumeroDocumento = 3");
    // The type is spelled out because a bare braced list cannot stand to the right of the <<
    // operator.
    elecciones << QList<QStringList>{{"2024", "3"}};
    // The picker returns year and book number, 2024 and 3; the method must look up that row and
    // add its supplier number A-77, with no year before it.
    EXPECT_EQ(conta->SeleccionarNumeroFacturaRectificada("RECIBIDA", "Origen='Nacional'", "A-1", "Nacional"), "A-1,A-77");
}

TEST_P(LibrosIVA, ComprobacionDeFacturasRectificadas)
{
    Libro("EMITIDA", 2024, 15, "Nacional");
    Libro("EMITIDA", 2024, 16, "Nacional");
    // 2023/15 divided as numbers would be 134, which exists: the reference must not find it.
    Libro("EMITIDA", 2025, 134, "Nacional");
    Libro("RECIBIDA", 2024, 3, "Nacional");
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'A-77', CodigoCuenta = '400001' WHERE NumeroDocumento = 3");
    // Sales invoices are checked against the customer: number 7 belongs to customer 3.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (7, 3)");
    // References must consist of digits around the optional slash, so 15 OR 1=1 is refused as
    // incorrect rather than looked up. A bare 15 is sought in the year passed to the call, 2024,
    // and an empty list is valid. In a longer list one bad item is enough to refuse it, and the
    // warning names that item alone, without its amount.
    const struct {
        const char* tabla;
        const char* lista;
        const char* origen;
        // Compared with the sum of the amounts in brackets for the intra-community cases, without
        // regard to sign: 100 + 50 matches -150, and 100,5 + 49,5 matches 150. A difference of one
        // cent, -149.99, is refused.
        double total;
        // The other party that must own the rectified invoice: an account for RECIBIDA, a customer
        // code for FACTURA. The issued-book cases leave it empty.
        const char* destinatario;
        const char* aviso; // "" when valid
    } casos[] = {
        {"EMITIDA", "2024/15", "Nacional", 0, "", ""},
        {"EMITIDA", "2024/15,2024/16", "Nacional", 0, "", ""},
        {"EMITIDA", "15", "Nacional", 0, "", ""},
        {"EMITIDA", "", "Nacional", 0, "", ""},
        {"EMITIDA", "2023/15", "Nacional", 0, "", "¡El Número de Factura Rectificada 2023/15 no existe!"},
        {"EMITIDA", "2024/15,2024/99", "Nacional", 0, "", "¡El Número de Factura Rectificada 2024/99 no existe!"},
        {"EMITIDA", "abc", "Nacional", 0, "", "¡El Número de Factura Rectificada abc es incorrecto!"},
        {"EMITIDA", "15 OR 1=1", "Nacional", 0, "", "¡El Número de Factura Rectificada 15 OR 1=1 es incorrecto!"},
        {"EMITIDA", "20x4/15", "Nacional", 0, "", "¡El Ejercicio en 20x4/15 es incorrecto!"},
        {"EMITIDA", "2024/1x", "Nacional", 0, "", "¡El Número de Factura Rectificada en 2024/1x es incorrecto!"},
        {"EMITIDA", "2024/15(100),2024/16(50)", "Intracomunitario", -150, "", ""},
        {"EMITIDA", "2024/15(100,5),2024/16(49,5)", "Intracomunitario", 150, "", ""},
        {"EMITIDA", "2024/15(100),2024/16(50)", "Intracomunitario", -149.99, "",
         "¡La suma de los Importes a Rectificar no coincide con el Total del documento!"},
        {"EMITIDA", "20x4/1x(100)", "Intracomunitario", -100, "",
         "¡El Número de Factura Rectificada en 20x4/1x es incorrecto!"},
        {"RECIBIDA", "A-77", "Nacional", 0, "400001", ""},
        {"RECIBIDA", "A-77", "Nacional", 0, "400002", "¡El Número de Factura Rectificada A-77 no existe!"},
        {"FACTURA", "7", "Nacional", 0, "3", ""},
        {"FACTURA", "7", "Nacional", 0, "4", "¡El Número de Factura Rectificada 7 no existe para ese cliente!"},
        {"FACTURA", "x7", "Nacional", 0, "3", "¡El Número de Factura Rectificada x7 es incorrecto!"},
    };
    for (const auto& c : casos) {
        // Messages are dropped before each case; otherwise a warning from an earlier one could
        // satisfy this check or spoil the check for silence.
        sink.Clear();
        const bool valida =
            conta->ValidarNumeroFacturaRectificada(c.tabla, c.lista, c.origen, c.total, 2024, c.destinatario);
        EXPECT_EQ(valida, QString(c.aviso).isEmpty()) << c.tabla << " " << c.lista;
        if (QString(c.aviso).isEmpty())
            EXPECT_EQ(sink.Shown().size(), 0) << c.lista;
        else
            EXPECT_TRUE(MensajeMostrado(c.aviso)) << c.lista;
    }
}

TEST_P(LibrosIVA, NumerosRectificadosDeRecibidas)
{
    for (const int n : {1, 2, 3, 4})
        Libro("RECIBIDA", 2024, n, "Nacional");
    // Gives each invoice a supplier number built from its own book number, P-1 to P-4, so that the
    // replaced value can be told from the original.
    Ejecutar("UPDATE RECIBIDA SET NumeroFactura = 'P-' + CAST(NumeroDocumento AS VARCHAR(5))");
    // Three outcomes are prepared. Invoice 2 refers to book number 1 and must get P-1. Invoice 3
    // refers to 99, which does not exist, and must keep it. Invoice 4 also refers to 1, but its
    // date of 5 January is before the starting date given below, so it must stay unchanged.
    Ejecutar("UPDATE RECIBIDA SET NumeroFacturaRectificada = '1' WHERE NumeroDocumento = 2");
    Ejecutar("UPDATE RECIBIDA SET NumeroFacturaRectificada = '99' WHERE NumeroDocumento = 3");
    Ejecutar("UPDATE RECIBIDA SET NumeroFacturaRectificada = '1', Fecha = ? WHERE NumeroDocumento = 4",
             {QDateTime(QDate(2024, 1, 5), QTime())});
    QString error;
    conta->AsignarNumeroFacturaRectificada(QDate(2024, 2, 1), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Filas("SELECT NumeroDocumento, NumeroFacturaRectificada FROM RECIBIDA WHERE NumeroFacturaRectificada <> '' "
                    "ORDER BY NumeroDocumento"),
              "2,P-1\n3,99\n4,1");
    // A null date is refused through the error text, not by treating it as no limit.
    conta->AsignarNumeroFacturaRectificada(QDate(), error);
    EXPECT_TRUE(error.startsWith("Error: "));
}

TEST_P(LibrosIVA, DocumentosDUABienesEIntrastat)
{
    // The accepted numbers have eighteen characters: two digits, two capital letters, then digits
    // with a last character that may also be a letter, even a small one. The refused ones each
    // break one point, such as a length of 17 or 19, small country letters, digits in place of the
    // letters or a final dash.
    const struct {
        const char* numero;
        bool valido;
    } duas[] = {{"24ES00281110000123", true}, {"24es00281110000123", false}, {"24ES0028111000012a", true},
                {"24ES0028111000012", false},  {"2412002811100001234", false}, {"2412002811100001", false},
                {"241200281110000123", false}, {"x4ES00281110000123", false},  {"24ES0028111000012-", false}};
    for (const auto& d : duas)
        EXPECT_EQ(TMDContabilidad::ValidarNumeroDUA(d.numero), d.valido) << d.numero;

    // The group of an asset is the longest other code that begins its own and is marked as a
    // group. 213001 finds 2130; 2130 must skip itself and 213, which is no group, and reach 21; 21
    // has nothing above it.
    Ejecutar("INSERT INTO BIEN (Codigo, EsBienGrupo) VALUES ('21', 'SI'), ('2130', 'SI'), ('213', 'NO'), "
             "('213001', 'NO')");
    EXPECT_EQ(conta->GetCodigoBienGrupo("213001"), "2130");
    EXPECT_EQ(conta->GetCodigoBienGrupo("2130"), "21");
    EXPECT_EQ(conta->GetCodigoBienGrupo("21"), "");
    EXPECT_EQ(conta->GetCodigoBienGrupo("9"), "");
    auto dia = [](int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime()); };
    // The entry of June 2023 has no depreciation and a lower value, so it would show up in a wrong
    // choice of row or a wrong sum.
    const struct {
        QDateTime fecha;
        double porcentaje, importe, valor;
    } historia[] = {{dia(2022, 1, 1), 10, 100, 1000},
                    {dia(2022, 12, 31), 10, 100, 1000},
                    {dia(2023, 6, 1), 0, 0, 500},
                    {dia(2023, 12, 31), 10, 150, 1500}};
    for (const auto& h : historia)
        Ejecutar("INSERT INTO HISTBIEN (CodigoBien, Fecha, Porcentaje, Importe, ValorInversion) VALUES ('213001', ?, ?, ?, ?)",
                 {h.fecha, h.porcentaje, h.importe, h.valor});
    // The value is read from one entry, not added up: 1500 at the end of 2023, and 1000 in June
    // 2022, when only the first entry exists. Before the first entry it is 0.
    EXPECT_DOUBLE_EQ(conta->ValorAdquisicionBien("213001", dia(2023, 12, 31)), 1500);
    EXPECT_DOUBLE_EQ(conta->ValorAdquisicionBien("213001", dia(2022, 6, 1)), 1000);
    EXPECT_DOUBLE_EQ(conta->ValorAdquisicionBien("213001", dia(2021, 6, 1)), 0);
    // Depreciation is added up to and including the given day: 100 + 100 + 0 + 150 = 350, and 200
    // at the end of 2022.
    EXPECT_DOUBLE_EQ(conta->AmortizacionAcumuladaBien("213001", dia(2023, 12, 31)), 350);
    EXPECT_DOUBLE_EQ(conta->AmortizacionAcumuladaBien("213001", dia(2022, 12, 31)), 200);
    EXPECT_DOUBLE_EQ(conta->AmortizacionAcumuladaBien("999", dia(2022, 12, 31)), 0);

    // F-1 exists both as Expedicion and as Importacion, which shows that deletion needs type and
    // document to match.
    for (const auto& p : {std::pair{"Expedicion", "F-1"}, {"Expedicion", "F-2"}, {"Importacion", "F-1"}})
        Ejecutar("INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, "
                 "DocumentoOrigen) VALUES (?, 2024, 1, '1', 'Normal', ?, ?)",
                 {p.first, QString(p.second).endsWith('1') ? 1 : 2, p.second});
    EXPECT_TRUE(conta->EliminarPartidasIntrastat("Expedicion", "F-1"));
    // An empty document succeeds without deleting anything; F-2, of the same type, must still be
    // there.
    EXPECT_TRUE(conta->EliminarPartidasIntrastat("Expedicion", ""));
    EXPECT_EQ(Filas("SELECT TipoTransaccion, DocumentoOrigen FROM INTRSTAT ORDER BY TipoTransaccion, DocumentoOrigen"),
              "Expedicion,F-2\nImportacion,F-1");
    // Removing the table makes the delete statement fail, which must come back as false. It has to
    // be the last step, since nothing after it could use the table.
    Ejecutar("DROP TABLE INTRSTAT");
    EXPECT_FALSE(conta->EliminarPartidasIntrastat("Expedicion", "F-2"));
}

INSTANTIATE_FOR_ENGINES(LibrosIVA);
