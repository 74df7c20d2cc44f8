// The fiscal invoice model and the detail lines of sales invoices, on both engines.
#include "TicketBAIFixture.h"

// Builds invoices as database rows, then checks the fiscal model and the detail lines that the
// invoice module derives from them. A test first inserts rows with Factura and Linea and adjusts
// settings or callbacks. It then calls Modelo, which reads the row and builds the model from it,
// or GetLineasDetalleParaTicketBAI for the lines alone. Modelo reads the row again at each call,
// so a test can change a date or a callback between two calls and compare the results for the same
// invoice. What a model depends on must therefore be set before the call that builds it.
class FacturaFiscal : public TicketBAITest
{
protected:
    // A missing model is recorded as a failure and replaced by a default one, so value_or never
    // touches an empty optional. EXPECT is needed here because ASSERT can't be used in a function
    // that returns a value. The test carries on after such a failure, so check optional parts
    // before dereferencing them.
    TFacturaFiscal Modelo(int numero, bool servicios = false)
    {
        TMDCFactura& cf = tbai->CFactura();
        const auto m = cf.GetFacturaFiscal(cf.LeerFactura(numero), servicios, numero);
        EXPECT_TRUE(m.has_value());
        return m.value_or(TFacturaFiscal{});
    }
};

TEST_P(FacturaFiscal, EmptyRowGivesNothing)
{
    // No invoice 7999 is inserted, so the row read is empty; the builder answers with an empty
    // optional rather than throwing.
    EXPECT_FALSE(tbai->CFactura().GetFacturaFiscal(tbai->CFactura().LeerFactura(7999), false, 7999));
}

TEST_P(FacturaFiscal, VatGroupsZeroRateFirstAndExemptionFromOctober2024)
{
    // Slots 1 and 3 share 21/0; slot 2 is 0/0 with a base: the zero group comes first.
    Factura(7001, 0, {{"BaseImponible1", 60.0}, {"ImporteIVA1", 12.6},
                      {"BaseImponible2", 50.0}, {"PorcentajeIVA2", 0.0}, {"ImporteIVA2", 0.0},
                      {"BaseImponible3", 40.0}, {"PorcentajeIVA3", 21.0}, {"ImporteIVA3", 8.4},
                      {"CausaExencion", "E1"}});
    // The two dates sit on either side of the change. On 30 September the base of 50 stays in the
    // non-exempt part as a 0% group; on 1 October the same row moves it to the exempt part under
    // cause E1.
    const struct {
        QDate operacion;
        bool exenta;
    } casos[] = {{QDate(2024, 9, 30), false}, {QDate(2024, 10, 1), true}};
    for (const auto& c : casos) {
        fechaOperacion = QDateTime(c.operacion, QTime(0, 0));
        const TFacturaFiscal m = Modelo(7001);
        // The chain of optionals is checked before it is dereferenced below; an ASSERT ends the
        // test instead of reading an empty one.
        ASSERT_TRUE(m.Datos.DesgloseFactura && m.Datos.DesgloseFactura->Sujeta);
        const TSujeta& s = *m.Datos.DesgloseFactura->Sujeta;
        ASSERT_TRUE(s.NoExenta);
        EXPECT_EQ(s.Exenta.has_value(), c.exenta);
        if (c.exenta) {
            EXPECT_EQ(s.Exenta->Causa, "E1");
            EXPECT_EQ(s.Exenta->BaseImponible, TImporte(50));
            ASSERT_EQ(s.NoExenta->Detalle.size(), 1);
        } else {
            ASSERT_EQ(s.NoExenta->Detalle.size(), 2);
            EXPECT_EQ(s.NoExenta->Detalle[0].TipoImpositivo, TImporte(0));
        }
        // The 21% group is last on both dates: alone when the zero group is exempt, second
        // otherwise. Slots 1 and 3 are added together: 60 + 40 = 100 of base and 12.6 + 8.4 = 21
        // of tax.
        EXPECT_EQ(s.NoExenta->Detalle.last().BaseImponible, TImporte(100));
        EXPECT_EQ(s.NoExenta->Detalle.last().CuotaImpuesto, TImporte(21));
        EXPECT_EQ(s.NoExenta->Tipo, "S1");
    }
}

TEST_P(FacturaFiscal, RectifyingR2AndReverseChargeNeverExempt)
{
    // Both rows have a zero rate and the cause E1, which alone would suggest an exemption. The R2
    // key in one and the reverse charge origin in the other must keep the exempt part empty.
    Factura(7001, 0, {{"PorcentajeIVA1", 0.0}, {"ImporteIVA1", 0.0}, {"TotalFactura", 100.0},
                      {"CausaExencion", "E1"}, {"ClaveTipoFactura", "R2"}});
    Factura(7002, 0, {{"PorcentajeIVA1", 0.0}, {"ImporteIVA1", 0.0}, {"TotalFactura", 100.0},
                      {"CausaExencion", "E1"}, {"Origen", "Inversion SP"}});
    const TFacturaFiscal r2 = Modelo(7001);
    EXPECT_FALSE(r2.Datos.DesgloseFactura->Sujeta->Exenta);
    const TFacturaFiscal sp = Modelo(7002);
    // The breakdown may come by invoice or by operation, and this test accepts either; only its
    // content matters here.
    const TDesglose& d = sp.Datos.DesgloseFactura ? *sp.Datos.DesgloseFactura
                                                  : *sp.Datos.DesgloseOperacion->Entrega;
    EXPECT_FALSE(d.Sujeta->Exenta);
    EXPECT_EQ(d.Sujeta->NoExenta->Tipo, "S2");
}

TEST_P(FacturaFiscal, RecipientsSeriesAndNumbers)
{
    Factura(7012, 0, {{"CausaExencion", "E5"}, {"CodigoPais", "FRA"}});
    // The client's residence key '4' is what comes out as IdType "04" for invoice 7013, which
    // points at client 2.
    Ejecutar("INSERT INTO CLIENTE (Codigo, ClaveIdPaisResidencia) VALUES (2, '4')");
    Factura(7013, 0, {{"CodigoCliente", 2}, {"CIF", "X1234567890123456789012"}});
    Factura(5001);
    // The auxiliary number is padded with spaces and a tab to show that it is trimmed. It is also
    // used whole, as "T-15" with an empty series, instead of being split like the invoice's own
    // number.
    Factura(7014, 0, {{"EsFacturaTerceros", "SI"}, {"NumeroFacturaAuxiliar", "  T-15 \t"}});

    const TFacturaFiscal e5 = Modelo(7012);
    EXPECT_EQ(e5.Emisor.NIF, "B00000034");
    EXPECT_EQ(e5.Emisor.Nombre, "Empresa & Cía");
    EXPECT_TRUE(e5.Destinatario.NIF.isEmpty());
    ASSERT_TRUE(e5.Destinatario.IdOtro);
    EXPECT_EQ(e5.Destinatario.IdOtro->CodPais, "FR");
    EXPECT_EQ(e5.Destinatario.IdOtro->IdType, "02");
    EXPECT_EQ(e5.Destinatario.IdOtro->Id, "12345678Z");
    EXPECT_EQ(e5.Destinatario.Nombre, "Cliente & Hijos <SL>");
    // The invoice number 7012 is split into series "7" and number "012"; the number is text, so
    // its leading zero is kept.
    EXPECT_EQ(e5.Cabecera.NumSerie, "7");
    EXPECT_EQ(e5.Cabecera.NumFactura, "012");

    const TFacturaFiscal otro = Modelo(7013);
    ASSERT_TRUE(otro.Destinatario.IdOtro);
    EXPECT_EQ(otro.Destinatario.IdOtro->IdType, "04");
    EXPECT_EQ(otro.Destinatario.IdOtro->CodPais, "ES");
    // The identifier is cut to its first 20 characters: the row holds 23, and the last three,
    // "012", are dropped.
    EXPECT_EQ(otro.Destinatario.IdOtro->Id, "X1234567890123456789");
    EXPECT_TRUE(otro.Datos.DesgloseOperacion.has_value()); // other identifier: by operation

    const TFacturaFiscal simplificada = Modelo(5001);
    EXPECT_TRUE(simplificada.Cabecera.EsFacturaSimplificada);
    EXPECT_TRUE(simplificada.Destinatario.Nombre.isEmpty());
    EXPECT_FALSE(simplificada.Destinatario.IdOtro);

    const TFacturaFiscal terceros = Modelo(7014);
    EXPECT_TRUE(terceros.EsEmitidaPorTerceros);
    EXPECT_EQ(terceros.Cabecera.NumFactura, "T-15");
    EXPECT_TRUE(terceros.Cabecera.NumSerie.isEmpty());
}

TEST_P(FacturaFiscal, RectifiedInvoicesSortedWithTotalsBySubstitution)
{
    // 7012 is inserted before 7008 and also comes first in the list below, so the ascending order
    // expected later can come neither from insertion nor from the text.
    Factura(7012, 0, {{"BaseImponible1", 200.0}, {"ImporteIVA1", 42.0}, {"TotalFactura", 242.0}});
    Factura(7008);
    Factura(5003);
    // Both invoices carry the same list, with a remark in brackets, uneven spacing and 7012 twice.
    // They differ only in the type, so any difference between their models comes from it.
    for (const auto& [numero, tipo] : {std::pair{9001, "Sustitutiva"}, std::pair{9002, "Diferencias"}})
        Factura(numero, 0, {{"NumeroFacturaRectificada", "7012 (abono), 7008,7012"},
                            {"ClaveTipoFactura", "R1"},
                            {"TipoFacturaRectificativa", tipo}});
    Factura(9003, 0, {{"NumeroFacturaRectificada", "5003"}, {"ClaveTipoFactura", "R5"}});
    Factura(9004, 0, {{"NumeroFacturaRectificada", "7008, abc"}});

    const TFacturaFiscal s = Modelo(9001);
    ASSERT_TRUE(s.Rectificada);
    EXPECT_EQ(s.Rectificada->Tipo, "S");
    EXPECT_EQ(s.Rectificada->Codigo, "R1");
    ASSERT_EQ(s.Rectificada->Detalle.size(), 2);
    EXPECT_EQ(s.Rectificada->Detalle[0].Cabecera.NumFactura, "008");
    EXPECT_EQ(s.Rectificada->Detalle[1].Cabecera.NumFactura, "012");
    EXPECT_EQ(s.Rectificada->Detalle[1].Cabecera.NumSerie, "7");
    // The totals add each rectified invoice once: 200 + 100 = 300 of base and 42 + 21 = 63 of tax.
    // Counting the repeated 7012 twice would give 500 and 105.
    EXPECT_EQ(s.Rectificada->BaseRectificada, TImporte(300));
    EXPECT_EQ(s.Rectificada->CuotaRectificada, TImporte(63));

    const TFacturaFiscal i = Modelo(9002);
    EXPECT_EQ(i.Rectificada->Tipo, "I");
    // By differences, the rectified totals stay at zero; only a substitution carries them.
    EXPECT_TRUE(i.Rectificada->BaseRectificada.EsCero());

    EXPECT_TRUE(Modelo(9003).Cabecera.EsFacturaSimplificada); // rectifies a simplified invoice
    TMDCFactura& cf = tbai->CFactura();
    // A piece of the list that is not a number makes the whole model fail, even though 7008 beside
    // it is valid; it is not skipped.
    EXPECT_THROW(cf.GetFacturaFiscal(cf.LeerFactura(9004), false, 9004), std::runtime_error);
}

TEST_P(FacturaFiscal, RegimeKeysBaseAtCostAndNotSubjectPart)
{
    Factura(7001, 0, {{"Origen", "REGE"}, {"BaseImponible1", 200.0}, {"ImporteIVA1", 42.0},
                      {"BaseImponible2", 50.0}, {"PorcentajeIVA2", 0.0}});
    // NBaseNoSujeta names the slot that holds the part not subject to tax, here slot 2 with its
    // base of 30. With that part present the key is "01", while 7003, with the same origin and no
    // such slot set, gets "02".
    Factura(7002, 0, {{"Origen", "Extracomunitario"}, {"NBaseNoSujeta", 2},
                      {"BaseImponible2", 30.0}});
    Factura(7003, 0, {{"Origen", "Extracomunitario"}});
    Factura(7004, 0, {{"ClaveRegimenIVA", "19"}, {"VentanillaUnicaIVA", "SI"}});
    Factura(7005, 0, {{"NBaseNoSujeta", 2}, {"CausaBaseNoSujeta", "OT"}});
    Factura(7006, 0, {{"CIF", "N1234567A"}});

    const TFacturaFiscal rege = Modelo(7001);
    // The base at cost is the 200 of the first slot; the 50 at a zero rate is left out.
    EXPECT_EQ(rege.Datos.BaseImponibleACoste, TImporte(200));
    EXPECT_EQ(rege.Datos.Clave, "06");
    const TFacturaFiscal ext = Modelo(7002);
    EXPECT_EQ(ext.Datos.Clave, "01");
    ASSERT_TRUE(ext.Datos.DesgloseOperacion && ext.Datos.DesgloseOperacion->Entrega);
    EXPECT_EQ(ext.Datos.DesgloseOperacion->Entrega->NoSujeta->Causa, "RL");
    EXPECT_EQ(ext.Datos.DesgloseOperacion->Entrega->NoSujeta->Importe, TImporte(30));
    EXPECT_EQ(Modelo(7003).Datos.Clave, "02");
    EXPECT_EQ(Modelo(7004).Datos.Clave, "19"); // the row's own key overrides
    // The callback is replaced only after the keys above are checked, and it stays in force for
    // the calls that follow. Invoice 7006 then gives "51" and later "07" with its row unchanged,
    // so the regime is asked for at each build.
    tbai->CFactura().RegimenIva = [] { return QStringLiteral("Recargo de Equivalencia"); };
    EXPECT_EQ(Modelo(7006).Datos.Clave, "51");
    EXPECT_TRUE(Modelo(7006).Datos.DesgloseOperacion.has_value()); // NIF beginning with N
    tbai->CFactura().RegimenIva = [] { return QStringLiteral("IVA de Caja"); };
    EXPECT_EQ(Modelo(7006).Datos.Clave, "07");
    const TFacturaFiscal ns = Modelo(7005, true);
    ASSERT_TRUE(ns.Datos.DesgloseFactura);
    EXPECT_EQ(ns.Datos.DesgloseFactura->NoSujeta->Causa, "OT");
}

TEST_P(FacturaFiscal, DetailLinesAndDescription)
{
    // The total equals the sum of the line amounts, 242 + 27 + 0 = 269.
    Factura(7001, 0, {{"TotalFactura", 269.0}});
    Linea(7001, 1, "A", 2, 121, 242);
    Linea(7001, 2, "B", 3, 10, 27);
    Linea(7001, 3, "C", 0, 0, 0);
    Ejecutar("UPDATE SERIE SET ModalidadIVA = 'IVA Incluido' WHERE Codigo = 7");
    Ejecutar("UPDATE LALBARAN SET PorcentajeIVA = 10 WHERE Linea = 2");
    const TFacturaFiscal m = Modelo(7001);
    // Each description is followed by a comma, the last one too, and line C counts although its
    // quantity and amount are zero.
    EXPECT_EQ(m.Datos.Descripcion, "A,B,C,");
    ASSERT_GE(m.Datos.Detalle.size(), 3);
    EXPECT_EQ(m.Datos.Detalle[0].PrecioSinIVA, TImporte(100));
    EXPECT_EQ(m.Datos.Detalle[0].ImporteTotalConIVA, TImporte(242));
    EXPECT_TRUE(m.Datos.Detalle[0].ImporteDtosSinIVA.EsCero());
}

TEST_P(FacturaFiscal, DocumentChargesSpreadAndRounding)
{
    // From the second case on, the lines are 200 at 21% and 100 at 10%, or 242 + 110 = 352 with
    // VAT. A prompt payment discount of 30 is spread by base: 10 x 1.10 = 11 and 20 x 1.21 = 24.2.
    // Carriage adds both rates: 10 x 1.262 = 12.62. A total of 352.02 brings a rounding line of
    // 0.02, but one below 352 brings none, so the cases with a zero total get no rounding line
    // either.
    const struct {
        const char* nombre;
        std::map<QString, QVariant> cabecera;
        std::vector<std::pair<QString, double>> esperadas; // text, total with VAT
    } casos[] = {
        {"descuento por línea", {{"TotalFactura", 29.7}}, {}},
        {"pronto pago",
         {{"ImporteDtoPPago", 30.0}, {"TotalFactura", 0.0}},
         {{"Descuento por Pronto Pago al 10% de IVA", -11.0},
          {"Descuento por Pronto Pago al 21% de IVA", -24.2}}},
        {"portes con recargo",
         {{"ImportePortes", 10.0}, {"PorcentajeIVAPortes", 21.0}, {"PorcentajeRgoPortes", 5.2},
          {"TotalFactura", 0.0}},
         {{"Portes al (21+5,2)% de IVA", 12.62}}},
        {"redondeo",
         {{"TotalFactura", 242.0 + 110.0 + 0.02}},
         {{"Ajuste por redondeo", 0.02}}},
        {"total por debajo", {{"TotalFactura", 242.0 + 110.0 - 0.02}}, {}},
    };
    int numero = 7001;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Factura(numero, 0, c.cabecera);
        // The number doubles as the case selector: 7001 is the first case, with a single line
        // whose amount of 27 against 3 x 10 = 30 leaves a discount of 3. Reordering the cases
        // would break this.
        if (numero == 7001) {
            Linea(numero, 1, "X", 3, 10, 27);
        } else {
            Linea(numero, 1, "X", 1, 200, 200, 21);
            Linea(numero, 2, "Y", 1, 100, 100, 10);
        }
        const TListaLineasDetalleTicketBAI l = tbai->CFactura().GetLineasDetalleParaTicketBAI(numero);
        if (numero == 7001) {
            ASSERT_EQ(l.size(), 1);
            EXPECT_EQ(l[0].ImporteDescuentoSinIVA, TImporte(3));
        } else {
            // The size must match exactly, so an unexpected extra line fails the case. The
            // document's own two lines come first, hence the offset of 2 below.
            ASSERT_EQ(l.size(), 2 + int(c.esperadas.size()));
            for (size_t i = 0; i < c.esperadas.size(); ++i) {
                EXPECT_EQ(l[2 + int(i)].Descripcion, c.esperadas[i].first);
                EXPECT_EQ(l[2 + int(i)].ImporteTotalConIVA, TImporte::DeDouble(c.esperadas[i].second));
                EXPECT_EQ(l[2 + int(i)].Cantidad, 1);
            }
        }
        ++numero;
    }
}

// Where the lines come from: the invoice's delivery-note lines, a provisional invoice's tables
// named in the options, or the works invoices of the works edition; and the quantity of an
// article counted in its alternative sales unit.
TEST_P(FacturaFiscal, DetailLinesSourcesAndAlternativeUnit)
{
    Factura(7001);
    Linea(7001, 1, "A", 2, 50, 100);
    Linea(7001, 2, "B", 3, 10, 30, 21, 0, "B");
    Ejecutar("UPDATE LALBARAN SET Cantidad2 = 7 WHERE Linea = 2");
    // The copies are taken first and only the copied lines are renamed. "Temporal" in a result
    // therefore shows that it was read from the temporary tables and not from LALBARAN.
    Ejecutar("CREATE TABLE TMPCAB AS SELECT * FROM FACTURA");
    Ejecutar("CREATE TABLE TMPLIN AS SELECT * FROM LALBARAN");
    Ejecutar("UPDATE TMPLIN SET Descripcion = 'Temporal'");
    Tabla("FACTROB");
    Tabla("LFACTROB");
    // The works invoice has its own number, 31, and is tied to 7001 by NumeroFacturaReal; its
    // lines are stored under 31, so finding them takes both tables.
    Ejecutar("INSERT INTO FACTROB (NumeroFactura, NumeroFacturaReal) VALUES (31, 7001)");
    Ejecutar("INSERT INTO LFACTROB (NumeroFactura, Linea, Descripcion, Cantidad, Precio, Importe, "
             "PorcentajeIVA, PorcentajeRgo) VALUES (31, 1, 'Certificación 1', 1, 130, 130, 21, 0)");
    TMDCFactura& cf = tbai->CFactura();
    const auto descripciones = [&](const QString& opciones) {
        QStringList d;
        for (const TLineaDetalleTicketBAI& l : cf.GetLineasDetalleParaTicketBAI(7001, opciones))
            d << l.Descripcion + "x" + QString::number(l.Cantidad);
        return d;
    };
    EXPECT_EQ(descripciones({}), (QStringList{"Ax2", "Bx3"}));
    EXPECT_EQ(descripciones("Provisional,TablaTemporal=TMPCAB,TablaLTemporal=TMPLIN,"),
              (QStringList{"Temporalx2", "Temporalx3"}));
    // A table name with more text after it must be refused with an exception, and the count that
    // follows confirms that the invoice row is still there.
    EXPECT_THROW(cf.GetLineasDetalleParaTicketBAI(7001, "Provisional,TablaTemporal=TMPCAB;DELETE FROM FACTURA,"),
                 std::runtime_error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FACTURA").toInt(), 1);

    // Only article B is counted in the alternative unit, so its quantity comes from Cantidad2, 7
    // instead of 3, while A keeps its 2.
    cf.CantidadEnUnidadAlternativa = [](const QString& articulo) { return articulo == "B"; };
    EXPECT_EQ(descripciones({}), (QStringList{"Ax2", "Bx7"}));

    // The executable's name selects the works edition. The setting outlives the call, so it is put
    // back before the result is checked.
    const QString ejecutable = ConfiguracionInicio().Ejecutable;
    ConfiguracionInicio().Ejecutable = "KeldaWin.exe";
    const QStringList obra = descripciones({});
    ConfiguracionInicio().Ejecutable = ejecutable;
    EXPECT_EQ(obra, (QStringList{"Certificación 1x1"}));
}

TEST_P(FacturaFiscal, InvoiceReadGivesWhatAPlainReadGives)
{
    // The read of an invoice for its record (straight from the engine on SQLite) holds each
    // column as the connection's own read holds it: value and type, nulls, dates, times,
    // accents and a computed column.
    Factura(7001, 0, {{"Nombre", QVariant()}, {"RazonSocial", "Peña & Hijos <SL> €"},
                      {"CausaExencion", QVariant()}, {"Cambio", 1.5}, {"CodigoPais", "FRA"}});
    Linea(7001, 1, "Uno", 2, 5, 10);
    const TFilaDatos fila = tbai->CFactura().LeerFactura(7001);
    ASSERT_FALSE(fila.Vacia());
    // Columns are matched by name with the row read above, so the computed one needs the same
    // alias, CodigoPaisISODocumento.
    const TSqlResult r = Empresa().Execute(
        "SELECT NumeroFactura, Fecha, Hora, Cambio, Nombre, RazonSocial, CodigoPais, CausaExencion, "
        "TotalFactura, NumeroFacturaAnterior, FirmaFactura, "
        "(SELECT CodigoPaisISO FROM PAIS WHERE Codigo = FACTURA.CodigoPais) AS CodigoPaisISODocumento "
        "FROM FACTURA WHERE NumeroFactura = ?",
        {7001});
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    for (int c = 0; c < r.columns.size(); ++c) {
        const QString nombre = r.columns[c].name;
        const QVariant esperado = r.rows[0][c];
        const QVariant leido = fila.Valor(nombre);
        // Null state and type are compared apart from the value because QVariant equality is
        // looser: numbers of different types can compare equal, and so can a null and an empty
        // string.
        EXPECT_EQ(leido.isNull(), esperado.isNull()) << qPrintable(nombre);
        EXPECT_EQ(leido.typeId(), esperado.typeId()) << qPrintable(nombre);
        EXPECT_EQ(leido, esperado) << qPrintable(nombre);
    }
    EXPECT_EQ(fila.Texto("RazonSocial"), QStringLiteral("Peña & Hijos <SL> €"));
    EXPECT_EQ(fila.Fecha("Fecha"), QDateTime(QDate(2024, 10, 3), QTime(0, 0)));
    EXPECT_EQ(fila.Texto("CodigoPaisISODocumento"), "FR");
    // A number that names no invoice reads as no row.
    EXPECT_TRUE(tbai->CFactura().LeerFactura(7999).Vacia());
}

// TEST_P bodies run only through an instantiation of their class, so a new test in this class
// needs no registration of its own.
INSTANTIATE_FOR_ENGINES(FacturaFiscal);
