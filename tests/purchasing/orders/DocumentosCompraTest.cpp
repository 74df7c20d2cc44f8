// Purchase orders, material requests and supplier quotes printed as documents, on both engines:
// the lines chosen for printing, valued orders as a table of the two options and the supplier's
// instruction, the supplier's formats (PDF, quote suffixes), copies, letterheads, the packages
// and units of operations bought outside and of work-order units, the layouts of the
// description, the road-transport link, totals without cancelled lines, and a run stopped.
#include "platform/base/Reloj.h"
#include "purchasing/PedidosCFixture.h"

#include "purchasing/orders/DocumentoOfertaP.h"
#include "purchasing/orders/DocumentoPedidoC.h"
#include "purchasing/orders/DocumentoSolicitudMaterial.h"

namespace
{
// Every database test starts from the same order 7 of supplier 30, with three lines of which the
// second is cancelled. A test that needs other supplier settings overwrites the whole
// Instrucciones text, so keys set in SetUp don't survive such an update.
class DocumentosCompra : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // asked about here before touching a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The test bodies insert into all of these tables, so they are prepared before any body
        // runs.
        for (const char* t : {"RESPDOC", "OPERARIO", "LDECA", "DOCUTRON", "PARAOPRO", "OFERTAP", "LOFERTAP"})
            Tabla(QString::fromLatin1(t));
        // Supplier settings are Key=Value entries separated by CRLF. F1 is the format that the
        // header must later carry in CodigoImpreso.
        Ejecutar("UPDATE PROVEEDR SET Nombre = 'Aceros Norte', Instrucciones = ? WHERE Codigo = 30",
                 {QStringLiteral("ImpresoPedidoProveedor=F1\r\nPedidosValorados=SI")});
        // The four discount and surcharge fields are zero, so the expected totals are just the
        // line amounts plus VAT.
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado, Nombre, "
                 "RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais, DtoComercial, DtoEspecial, "
                 "DtoPPago, RgoFinanciacion) VALUES (7, ?, 30, 1, 1, 'Pendiente', 'Aceros Norte', '', 'Calle 1', "
                 "'28001', 'Madrid', 'Madrid', 'España', 0, 0, 0, 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // The amounts are 20, 100 and 30: a subtotal of 150 instead of 50 would show that the
        // cancelled line had been added.
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, PorcentajeIVA, Estado) VALUES "
                 "(7, 1, 30, 'A', 'Art A', 2, 10, 20, 21, 'Pendiente'), "
                 "(7, 2, 30, 'A', 'Art A', 10, 10, 100, 21, 'Anulado'), "
                 "(7, 3, 30, 'A', 'Art A', 3, 10, 30, 21, 'Pendiente')");
    }
    TSeleccionDocumentoPedidoC Pedido(int numero)
    {
        TSeleccionDocumentoPedidoC s;
        s.DesdePedido = s.HastaPedido = numero;
        return s;
    }
    // A failed read is reported with its message but doesn't end the test, because ASSERT macros
    // can't be used in a function that returns a value. The caller still gets whatever rows came
    // back.
    TFilasDocumentoCompra LeerPedidos(const TSeleccionDocumentoPedidoC& s)
    {
        TFilasDocumentoCompra f;
        QString error;
        EXPECT_TRUE(TDocumentoPedidoC(Empresa()).Leer(s, f, error)) << qPrintable(error);
        return f;
    }
};
} // namespace

// The parser is called without an object, so these cases need no fixture or engine.
TEST(DocumentoPedidoCLineas, LineasAImprimir)
{
    struct TCaso { const char* texto; bool valido; QList<int> lineas; };
    for (const TCaso& c : {TCaso{"Todas", true, {}}, {"", true, {}}, {"1,3,", true, {1, 3}}, {"2,,5,", true, {2}},
                           {" 4 ,", true, {4}}, {"1,a,", false, {}}, {"1;3", false, {}}}) {
        QList<int> lineas;
        QString error;
        EXPECT_EQ(TDocumentoPedidoC::LeerLineasAImprimir(c.texto, lineas, error), c.valido) << c.texto;
        // This also runs for refused texts: "1,a," must leave the list empty and not keep the 1
        // already read.
        EXPECT_EQ(lineas, c.lineas) << c.texto;
        if (!c.valido) {
            EXPECT_EQ(error, "¡El valor de Líneas a Imprimir es incorrecto! Repita por favor.");
        }
    }
}

TEST(DocumentoCompraDescripcion, Composiciones)
{
    struct TCaso { const char* composicion; const char* ampliada; const char* gama; const char* texto; };
    // With no layout the line break stays even when the extended text is empty, giving
    // "Chapa\r\n". DescripcionAmpliada falls back to the short text. The control range is added
    // with its label only if it isn't blank, so " " adds nothing. An unknown layout gives an empty
    // text.
    for (const TCaso& c : {TCaso{"", "Acero", "", "Chapa\r\nAcero"}, {"", "", "", "Chapa\r\n"},
                           {"DescripcionAmpliada", "", "", "Chapa"}, {"DescripcionAmpliada", "Acero", "", "Acero"},
                           {"Descripcion+GamaControl", "", "G-7", "Chapa\r\nDocumentación Aplicable: G-7"},
                           {"Descripcion+GamaControl", "", " ", "Chapa"}, {"Otra", "Acero", "G", ""}})
        EXPECT_EQ(DescripcionDocumentoCompra(c.composicion, "Chapa", c.ampliada, c.gama,
                                             QStringLiteral("Documentación Aplicable: ")),
                  QString::fromUtf8(c.texto))
            << c.composicion << "/" << c.ampliada;
}

TEST(DocumentoCompraImpreso, FormatoDelProveedor)
{
    const QString instrucciones = "ImpresoOfertaProveedor=P\r\nImpresoOfertaProveedorAceptada=PA\r\n"
                                  "ImpresoOfertaProveedorEMailDenegada=MD";
    struct TCaso { const char* sufijo; bool pdf; const char* codigo; };
    // The key looked up is the base name, then EMail for PDF, then the suffix: "Denegada" with PDF
    // reads ImpresoOfertaProveedorEMailDenegada and gives MD. A missing key gives an empty code
    // and never falls back to a shorter key, so "Denegada" on paper doesn't take P.
    for (const TCaso& c : {TCaso{"", false, "P"}, {"Aceptada", false, "PA"}, {"Denegada", false, ""},
                           {"", true, ""}, {"Denegada", true, "MD"}, {"Aceptada", true, ""}})
        EXPECT_EQ(ImpresoProveedorDocumento(instrucciones, "ImpresoOfertaProveedor", c.sufijo, c.pdf),
                  QString(c.codigo))
            << c.sufijo << c.pdf;
}

TEST_P(DocumentosCompra, LineasElegidasLetreroYTotalesSinAnuladas)
{
    TSeleccionDocumentoPedidoC s = Pedido(7);
    // Lines are chosen by their stored number, not by their position on the paper.
    s.Lineas = {1, 3};
    const TFilasDocumentoCompra f = LeerPedidos(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    ASSERT_EQ(f.Lineas.size(), 2);
    EXPECT_EQ(f.Lineas[0]["Linea"].toInt(), 1);
    EXPECT_EQ(f.Lineas[0]["LineaPedido"].toInt(), 1);
    EXPECT_EQ(f.Lineas[1]["Linea"].toInt(), 2);
    EXPECT_EQ(f.Lineas[1]["LineaPedido"].toInt(), 3);
    const QVariantMap& c = f.Cabeceras[0];
    // No reason of its own: the name goes straight to the address.
    EXPECT_EQ(c["Membrete"].toString(), "Aceros Norte\r\nCalle 1\r\n28001 Madrid\r\nMadrid España");
    EXPECT_EQ(c["CodigoImpreso"].toString(), "F1");
    // The text "null" means that the order has no transport document at all. An empty text means
    // something else: the document exists but has no file yet.
    EXPECT_EQ(c["UrlDuZU"].toString(), "null");
    EXPECT_EQ(c["EjercicioPedido"].toInt(), 2026);
    // The cancelled line prints with its state but stays out of the totals: 20 + 30 and 21 %.
    EXPECT_DOUBLE_EQ(c["Subtotal"].toDouble(), 50);
    // 50 plus 21 % is 60.5, compared with a tolerance because the percentage has no exact binary
    // form.
    EXPECT_NEAR(c["TotalPedido"].toDouble(), 60.5, 1e-9);
    // Only without a line selection does the cancelled line enter the document, so this second
    // read is the one that proves it is left out of the subtotal.
    const TFilasDocumentoCompra todas = LeerPedidos(Pedido(7));
    ASSERT_EQ(todas.Lineas.size(), 3);
    EXPECT_EQ(todas.Lineas[1]["Estado"].toString(), "Anulado");
    EXPECT_DOUBLE_EQ(todas.Cabeceras[0]["Subtotal"].toDouble(), 50);
    EXPECT_DOUBLE_EQ(todas.Lineas[0]["PrecioNeto"].toDouble(), 10);
    // The line has no extended text and the default layout keeps its line break.
    EXPECT_EQ(todas.Lineas[0]["Descripcion"].toString(), "Art A\r\n");
}

TEST_P(DocumentosCompra, ValoradosSegunOpcionesEInstruccion)
{
    struct TCaso { bool valorados, segunProveedor; const char* instruccion; bool valorado; };
    // The first option rules: when it is off, nothing is valued whatever the supplier says. When
    // both are on, only "NO" removes the prices, and an empty instruction counts as yes. With the
    // second option off, the supplier's "NO" is ignored.
    for (const TCaso& c : {TCaso{true, true, "SI", true}, {true, true, "NO", false}, {true, false, "NO", true},
                           {false, true, "SI", false}, {false, false, "", false}, {true, true, "", true}}) {
        Ejecutar("UPDATE PROVEEDR SET Instrucciones = ? WHERE Codigo = 30",
                 {QStringLiteral("PedidosValorados=") + QLatin1String(c.instruccion)});
        TSeleccionDocumentoPedidoC s = Pedido(7);
        s.Valorados = c.valorados;
        s.ValoradosSegunProveedor = c.segunProveedor;
        const TFilasDocumentoCompra f = LeerPedidos(s);
        ASSERT_EQ(f.Lineas.size(), 3);
        // A total that is missing and one that is null both count as not valued.
        EXPECT_EQ(!f.Cabeceras[0].value("TotalPedido").isNull() && f.Cabeceras[0].contains("TotalPedido"),
                  c.valorado)
            << c.valorados << c.segunProveedor << c.instruccion;
        // The price columns must be absent from the row, not merely zero or empty.
        for (const char* col : {"Precio", "Importe", "PrecioNeto", "PorcentajeIVA"})
            EXPECT_EQ(f.Lineas[0].contains(col), c.valorado) << col << c.instruccion;
    }
}

TEST_P(DocumentosCompra, FormatoPDFCopiasYEnlaceDuZU)
{
    // This text has only the paper format, so the PDF read below has no key of its own to find.
    Ejecutar("UPDATE PROVEEDR SET Instrucciones = 'ImpresoPedidoProveedor=F1' WHERE Codigo = 30");
    TSeleccionDocumentoPedidoC s = Pedido(7);
    s.SalidaPDF = true;
    // A supplier without an e-mail format leaves the window's.
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["CodigoImpreso"].toString(), "");
    Ejecutar("UPDATE PROVEEDR SET Instrucciones = ? WHERE Codigo = 30",
             {QStringLiteral("ImpresoPedidoProveedor=F1\r\nImpresoPedidoProveedorEMail=FM")});
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["CodigoImpreso"].toString(), "FM");
    // Copies: the supplier's (none or 0: 1), or typed.
    s.SalidaPDF = false;
    // The supplier has no number of copies set yet, and the document still asks for one.
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["NumeroCopias"].toInt(), 1);
    Ejecutar("UPDATE PROVEEDR SET NumeroCopias = 2 WHERE Codigo = 30");
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["NumeroCopias"].toInt(), 2);
    // Copias is text as typed, and it wins over the supplier's 2.
    s.Copias = "3";
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["NumeroCopias"].toInt(), 3);
    // The road-transport document of the order and its file.
    Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux) VALUES (55, 'Compras', 7)");
    // Order 7 now has document 55 but no file for it, so the link changes from "null" to empty.
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["UrlDuZU"].toString(), "");
    // The file is keyed by the transport document's number, 55, not by the order's.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES "
             "('DUZU', '55', 'pdfURL', 'https://duzu.example/55.pdf')");
    EXPECT_EQ(LeerPedidos(s).Cabeceras[0]["UrlDuZU"].toString(), "https://duzu.example/55.pdf");
    // The responsibility of the order with its people's names.
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (4, 'Ana')");
    // The key in ClaveTabla ends with a bar, "7|". Both roles name operator 4, so each name has to
    // be resolved from its own column.
    Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, RegistradoPor) VALUES ('PEDIDOC', '7|', 4, 4)");
    // The header is copied, since the rows it comes from are a temporary that ends with this
    // statement.
    const QVariantMap c = LeerPedidos(s).Cabeceras[0];
    EXPECT_EQ(c["NombreRealizadoPor"].toString(), "Ana");
    EXPECT_EQ(c["NombreRegistradoPor"].toString(), "Ana");
}

TEST_P(DocumentosCompra, OperacionesExternasYUnidadesDeObra)
{
    // C holds 25 per container and has a range of its own, G-C, so the test can tell the article's
    // range from the operation's.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CantidadPorEnvaseInterno, UnidadMedida, CodigoEnvaseInterno, "
             "CodigoGama) VALUES ('C', 'Componente', 25, 'Ud', 'CAJA', 'G-C'), ('G', 'Con gama', 0, 'Kg', '', 'G-7')");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoRuta) VALUES (120, 'R1')");
    // Sequence 30 of order 120 makes component C. Its range G-OF is the one the line must print.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, CodigoGama) "
             "VALUES (120, 30, 'C', 10, 'G-OF')");
    Ejecutar("UPDATE PARACCOM SET CfgDescripcionPedidoC = 'Descripcion+GamaControl'");
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio) VALUES (8, ?, 30, 1, 1)",
             {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
             "Destino, Estado) VALUES (8, 1, 30, 'OF:120/30', 'Op', 60, '', 'Pendiente'), "
             "(8, 2, 30, 'OF:120/30', 'Op', 50, '', 'Pendiente'), (8, 3, 30, 'G', 'Con gama', 1, 'UC:450/2', 'Pendiente'), "
             "(8, 4, 30, 'G', 'Con gama', 1, '', 'Pendiente'), (8, 5, 30, 'OF:12', 'Mal', 1, '', 'Pendiente')");
    const TFilasDocumentoCompra f = LeerPedidos(Pedido(8));
    ASSERT_EQ(f.Lineas.size(), 5);
    EXPECT_EQ(f.Cabeceras[0]["PrimerNumeroOrden"].toInt(), 120);
    // 60 and 50 units of 25 per container: 3 and 2 packages.
    EXPECT_DOUBLE_EQ(f.Lineas[0]["NumeroBultos"].toDouble(), 3);
    // 50 / 25 is exactly 2 and adds no package, whereas 60 / 25 = 2.4 is rounded up to 3.
    EXPECT_DOUBLE_EQ(f.Lineas[1]["NumeroBultos"].toDouble(), 2);
    EXPECT_EQ(f.Lineas[0]["NumeroOrden"].toInt(), 120);
    EXPECT_EQ(f.Lineas[0]["NumeroSecuencia"].toInt(), 30);
    // The article code of such a line is only a reference, so the component, its unit of measure
    // and its container come through the operation.
    EXPECT_EQ(f.Lineas[0]["CodigoArticuloSub"].toString(), "C");
    EXPECT_EQ(f.Lineas[0]["CodigoRuta"].toString(), "R1");
    EXPECT_EQ(f.Lineas[0]["UnidadMedida"].toString(), "Ud");
    EXPECT_EQ(f.Lineas[0]["CodigoEnvaseInterno"].toString(), "CAJA");
    EXPECT_EQ(f.Lineas[0]["Descripcion"].toString(), "Op\r\nDocumentación Aplicable: G-OF");
    // A work-order unit: its order and unit, and no control range.
    EXPECT_EQ(f.Lineas[2]["NumeroOrden"].toInt(), 450);
    EXPECT_EQ(f.Lineas[2]["Unidad"].toString(), "2");
    EXPECT_EQ(f.Lineas[2]["Descripcion"].toString(), "Con gama");
    EXPECT_EQ(f.Lineas[2]["UnidadMedida"].toString(), "Kg");
    EXPECT_EQ(f.Lineas[3]["Descripcion"].toString(), "Con gama\r\nDocumentación Aplicable: G-7");
    EXPECT_EQ(f.Lineas[3]["CodigoAlternativo2"].toString(), "G");
    // A code without its sequence leaves the operation's columns empty.
    EXPECT_FALSE(f.Lineas[4].contains("NumeroSecuencia"));
    EXPECT_FALSE(f.Lineas[4].contains("CodigoArticuloSub"));
    // The order number is still read from the incomplete code.
    EXPECT_EQ(f.Lineas[4]["NumeroOrden"].toInt(), 12);
}

TEST_P(DocumentosCompra, RangosYParada)
{
    // Order 9 is dated in the afternoon and order 10 at midnight of the same day.
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio) VALUES "
             "(9, ?, 30, 1, 1), (10, ?, 31, 1, 1)",
             {QDateTime(QDate(2026, 3, 11), QTime(17, 30)), QDateTime(QDate(2026, 3, 11), QTime(0, 0))});
    TSeleccionDocumentoPedidoC s;
    // The last date covers its whole day. If it were compared as midnight, order 9 at 17:30 would
    // be left out. Order 7, of the day before, stays outside.
    s.DesdeFecha = s.HastaFecha = QDate(2026, 3, 11);
    EXPECT_EQ(LeerPedidos(s).Cabeceras.size(), 2);
    // The ranges add up: the dates still apply, and the supplier then leaves only order 10.
    s.DesdeProveedor = s.HastaProveedor = 31;
    const TFilasDocumentoCompra f = LeerPedidos(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    EXPECT_EQ(f.Cabeceras[0]["NumeroPedido"].toInt(), 10);
    // Stopped before the second order: no rows at all.
    int preguntas = 0;
    TFilasDocumentoCompra parada;
    QString error;
    // The callback answers no the first time and yes the second, so the run is cut after it has
    // begun. A stop returns false like a fault does, but with an empty error, and that is how a
    // caller tells them apart.
    EXPECT_FALSE(TDocumentoPedidoC(Empresa()).Leer(TSeleccionDocumentoPedidoC(), parada, error,
                                                   [&] { return ++preguntas > 1; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(parada.Cabeceras.isEmpty() && parada.Lineas.isEmpty());
}

TEST_P(DocumentosCompra, SolicitudesDeMaterial)
{
    // The rows and the selection are both built from the clock's year, so they stay in step
    // whenever the test runs.
    const int anio = Reloj::Hoy().year();
    Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (4, 'Ana')");
    // The delivery term is 40 characters long to check that it reaches the header uncut.
    Ejecutar("INSERT INTO SOLIMAT (NumeroSolicitud, Fecha, CodigoOperario, Nombre, PlazoEntrega, EstadoGlobal) VALUES "
             "(1, ?, 4, 'Taller', ?, 'Pendiente'), (2, ?, 4, 'Taller', '', 'Pendiente'), "
             "(3, ?, 12, 'Taller', '', 'Pendiente')",
             {QDateTime(QDate(anio, 2, 1), QTime(0, 0)), QString(40, QLatin1Char('p')),
              QDateTime(QDate(anio - 1, 2, 1), QTime(0, 0)), QDateTime(QDate(anio, 2, 1), QTime(0, 0))});
    // The stored numbers 4 and 9 leave gaps, so the printed 1 and 2 can't be mistaken for them.
    Ejecutar("INSERT INTO LSOLIMAT (NumeroSolicitud, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
             "Cantidad, Estado) VALUES (1, 4, 'A', 'Art A', '', 2, 'Pendiente'), "
             "(1, 9, 'A', 'Art A', 'Largo', 3, 'Pendiente')");
    Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor) VALUES ('SOLIMAT', '1|', 4)");
    TSeleccionSolicitudMaterial s;
    s.DesdeFecha = QDate(anio, 1, 1);
    s.HastaFecha = QDate(anio, 12, 31);
    // Only the upper limit is set; operator 4 falls within it and 12 does not.
    s.HastaOperario = 10;
    TFilasDocumentoCompra f;
    QString error;
    ASSERT_TRUE(TDocumentoSolicitudMaterial(Empresa()).Leer(s, f, error)) << qPrintable(error);
    // Request 2 is of last year, request 3 of an operator outside the range.
    ASSERT_EQ(f.Cabeceras.size(), 1);
    EXPECT_EQ(f.Cabeceras[0]["NumeroSolicitud"].toInt(), 1);
    EXPECT_EQ(f.Cabeceras[0]["NombreRealizadoPor"].toString(), "Ana");
    EXPECT_EQ(f.Cabeceras[0]["PlazoEntrega"].toString().size(), 40);
    ASSERT_EQ(f.Lineas.size(), 2);
    EXPECT_EQ(f.Lineas[0]["Linea"].toInt(), 1);
    // LineaRegistro keeps the stored number after the renumbering, as LineaPedido does for orders.
    EXPECT_EQ(f.Lineas[1]["LineaRegistro"].toInt(), 9);
    EXPECT_EQ(f.Lineas[0]["Descripcion"].toString(), "Art A\r\n");
    EXPECT_EQ(f.Lineas[1]["Descripcion"].toString(), "Art A\r\nLargo");
}

TEST_P(DocumentosCompra, OfertasDeProveedor)
{
    // One object serves the whole test, before and after the quote exists, so HayOfertas must look
    // at the table on each call and not remember its first answer.
    TDocumentoOfertaP documento(Empresa(), *almacen);
    EXPECT_FALSE(documento.HayOfertas());
    // There is a paper format and an e-mail format for accepted quotes, but none for denied ones.
    // The phone is set only here, so the header has to take it from the supplier.
    Ejecutar("UPDATE PROVEEDR SET Instrucciones = ?, Telefono = '91 000' WHERE Codigo = 30",
             {QStringLiteral("ImpresoOfertaProveedor=P\r\nImpresoOfertaProveedorEMailAceptada=MA")});
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Nombre, RazonSocial, "
             "Direccion, DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion) VALUES (5, ?, 30, 1, 1, 'Aceros', '', ?, "
             "0, 0, 0, 0)",
             {QDateTime(QDate(2026, 4, 2), QTime(0, 0)), QString(100, QLatin1Char('d'))});
    Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Descripcion, "
             "DescripcionAmpliada, Cantidad, Precio, Importe, PorcentajeIVA, Estado) VALUES "
             "(5, 3, 30, 'A', 'Art A', '', 4, 10, 40, 21, 'Ofertada'), (5, 8, 30, '', 'Texto', 'Ampliado', 0, 0, 0, 0, "
             "'Ofertada')");
    Ejecutar("UPDATE PARAOPRO SET CfgDescripcionOferta = 'DescripcionAmpliada'");
    // The update above does nothing on an empty table. This insert then supplies the row, so the
    // layout is set in either case.
    Ejecutar("INSERT INTO PARAOPRO (IdRegistro, CfgDescripcionOferta) SELECT 1, 'DescripcionAmpliada' WHERE NOT EXISTS "
             "(SELECT 1 FROM PARAOPRO)");
    EXPECT_TRUE(documento.HayOfertas());
    TSeleccionOfertaP s;
    TFilasDocumentoCompra f;
    QString error;
    ASSERT_TRUE(documento.Leer(s, f, error)) << qPrintable(error);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    // This reference points into f, so it must not be used once f is read into again.
    const QVariantMap& c = f.Cabeceras[0];
    EXPECT_EQ(c["Direccion"].toString().size(), 100);
    EXPECT_EQ(c["CodigoImpreso"].toString(), "P");
    EXPECT_EQ(c["Telefono"].toString(), "91 000");
    // 40 plus 21 % is 48.4.
    EXPECT_NEAR(c["TotalOferta"].toDouble(), 48.4, 1e-9);
    ASSERT_EQ(f.Lineas.size(), 2);
    // An empty extended text prints the short description instead.
    EXPECT_EQ(f.Lineas[0]["Descripcion"].toString(), "Art A");
    EXPECT_EQ(f.Lineas[1]["Descripcion"].toString(), "Ampliado");
    EXPECT_EQ(f.Lineas[1]["Linea"].toInt(), 2);
    EXPECT_EQ(f.Lineas[1]["LineaRegistro"].toInt(), 8);
    // With no alternative code to show, the article's own code is printed.
    EXPECT_EQ(f.Lineas[0]["CodigoAlternativo2"].toString(), "A");
    // The suffix of a resolved quote: with a key of its own, its format; without, none.
    s.SalidaPDF = true;
    // With PDF on, the key becomes ImpresoOfertaProveedorEMailAceptada.
    s.SufijoImpreso = "Aceptada";
    ASSERT_TRUE(documento.Leer(s, f, error));
    EXPECT_EQ(f.Cabeceras[0]["CodigoImpreso"].toString(), "MA");
    s.SufijoImpreso = "Denegada";
    ASSERT_TRUE(documento.Leer(s, f, error));
    EXPECT_EQ(f.Cabeceras[0]["CodigoImpreso"].toString(), "");
    // A selection that matches no quote gives no rows.
    s.DesdeOferta = 6;
    // Finding nothing is a success, not an error, and f loses the rows of the previous read.
    ASSERT_TRUE(documento.Leer(s, f, error));
    EXPECT_TRUE(f.Cabeceras.isEmpty() && f.Lineas.isEmpty());
}

// The TEST_P cases run only through this instantiation, once per engine; the plain TEST cases
// don't depend on it.
INSTANTIATE_FOR_ENGINES(DocumentosCompra);
