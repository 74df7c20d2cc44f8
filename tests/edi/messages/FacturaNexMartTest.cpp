// The NexMart invoice files over both engines: the lines repeated for the receipts, allowances and
// charges, line discounts and VAT rates (a line with no copy still counted), the parties read for
// each invoice, the credit note's signs and "." in every amount, and the run that writes one file
// per invoice of the NexMart customers, leaving out those already generated. The figures were
// recomputed with Python's decimal module (half-up to the pattern's two decimals).
#include "edi/messages/OdetteFixture.h"

#include "edi/messages/PlantillaSalidaEDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class FacturaNexMart : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAGENE", "PEDIDO", "LPEDIDO", "MONEDA", "FACTURA", "ALBARAN", "LALBARAN", "COBRO"})
            Tabla(QString::fromLatin1(t));
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(Salida());
        QDir().mkpath(Enviados());
        odette->RelojEDI = [] { return QDateTime(QDate(2025, 1, 31), QTime(9, 14, 5)); };
        Ejecutar("DELETE FROM PARAGENE");
        // Today's rates differ from those the invoices were made with.
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, RazonSocial, CIF, Iva1, Iva2) VALUES (1, 'Tarvelo', 'B01', 21, 10)");
        Ejecutar("DELETE FROM PARAODET");
        Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionINVOIC, UbicacionINVOICEnviados) VALUES (1, ?, ?)",
                 {Salida(), Enviados()});
        odette->RefrescarParametros();
        Ejecutar("INSERT INTO CFGEDI (Codigo, Descripcion, TipoMensaje, FormatoMensaje, Instrucciones) VALUES "
                 "('NX', 'NexMart', 'INVOIC', 'NexMart', ?), ('FA', 'Edifact', 'INVOIC', 'EDIFACT', '')",
                 {kPlantilla});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, CadenaConexionEDI) VALUES "
                 "(430, 'Cañas Norte', '', ?), (431, 'Otro', '', 'CodigoConfigEDIFacturas=FA'), "
                 "(432, 'Este', 'Ferreterías Este SA', ?)",
                 {"NumeroBuzonPVA=BUZ430\r\nCodigoConfigEDIFacturas=NX", "NumeroBuzonPVA=BUZ432\r\nCodigoConfigEDIFacturas=NX"});
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, RazonSocial, PuntoOperacional, "
                 "PuntoOperacionalPedido, PuntoOperacionalFactura) VALUES (430, 'Factura', '1', '', '', '', 'PF430'), "
                 "(430, 'Envio', '2', 'Almacén Sur', 'PO-ENV2', '', '')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Tubo'), ('B', 'Codo')");
        // 900: an ordinary invoice, its rates 18 and 10 (the second without tax), three receipts,
        // only a prompt-payment discount; 901: a credit note of another customer with transport.
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, DtoPPago, ImporteDtoPPago, BaseImponible1, "
                 "BaseImponible2, PorcentajeIVA1, PorcentajeIVA2, ImporteIVA1, ImporteIVA2, TotalFactura, "
                 "NumeroFacturaRectificada) VALUES (900, ?, 430, 2, 6, 100, 50, 18, 10, 18, 0, 168, ''), "
                 "(901, ?, 432, 0, 5, -100, 0, 21, 0, -21, 0, -121, '')",
                 {Dia(2025, 2, 10), Dia(2025, 2, 11)});
        Ejecutar("UPDATE FACTURA SET ImportePortes = 7.5 WHERE NumeroFactura = 901");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoDireccionEnvio) VALUES "
                 "(50, ?, 430, '2'), (52, ?, 432, '')",
                 {Dia(2025, 2, 1), Dia(2025, 2, 2)});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, Dto1, Dto2, Dto3, "
                 "Importe, NumeroFactura) VALUES (50, 1, 'A', 2, 19.99, 15, 15, 15, 24.54, 900), "
                 "(50, 2, 'B', 1, 100, 0, 5, 2, 200, 900), (50, 3, '', 0, 0, 0, 0, 0, 0, 900), "
                 "(52, 1, 'A', -8, 12.5, 0, 0, 0, -100, 901), (52, 2, 'B', 1, 50, 0, 0, 0, 50, 901)");
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe) VALUES "
                 "(2025, 900, 1, ?, 56), (2025, 900, 2, ?, 56), (2025, 900, 3, ?, 56), (2025, 901, 1, ?, -121)",
                 {Dia(2025, 3, 10), Dia(2025, 4, 10), Dia(2025, 5, 10), Dia(2025, 3, 15)});
    }
    static QDateTime Dia(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }
    QString Salida() const { return dir.filePath("INVOIC"); }
    QString Enviados() const { return dir.filePath("enviados"); }
    QString Fichero(int numero) const { return Salida() + QStringLiteral("/INVOIC_%1_202501310914.EDI").arg(numero); }
    static QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList Lineas(const QString& ruta)
    {
        QString t = QString::fromLatin1(Bytes(ruta));
        t.chop(2);
        return t.split("\r\n");
    }
    TSeleccionFacturasNexMart Todas(bool regenerar = false) const
    {
        TSeleccionFacturasNexMart s;
        s.DesdeFecha = QDate(2025, 1, 1);
        s.HastaFecha = QDate(2025, 12, 31);
        s.CodigoCfgEDI = "NX";
        s.Regenerar = regenerar;
        return s;
    }

    static inline const QString kPlantilla =
        "[SISTEMA]\r\nUNB sistema\r\n[CABECERA]\r\nUNH+1+INVOIC'\r\n"
        "BGM+{TipoFactura}+{NumeroFactura}+{IdentificadorFTX}'\r\n"
        "RFF+{NumeroFacturaRectificada}+{FechaFacturaRectificada;yyyymmdd}'\r\n"
        "NAD+{BuzonReceptor}+{BuzonReceptorFactura}+{BuzonReceptorPedido}+{RazonSocialPedido}+{BuzonReceptorEnvio}+"
        "{RazonSocialEnvio}+{PorcentajeIVA1}'\r\n"
        "PAT+{NumeroVencimientos}+{FechaVencimiento;yyyymmdd}+{ImporteVencimiento;0.00}'\r\n"
        "ALC+Contador+ID+Tipo+<C>Importe;0.00</C>+<C>Dto</C>'\r\nDTM+{FechaVencimiento}+{CodigoProveedor}'\r\n"
        "[LINEA]\r\n"
        "LIN+{NumeroLinea}+{CodigoArticulo}+{CantidadLinea;0.00}+{PrecioLinea;0.00}+{PrecioNetoLinea;0.00}+"
        "{ImporteLinea;0.00}'\r\nPALC+Contador+<C>Dto</C>+<C>Importe;0.00</C>'\r\n"
        "[PIE]\r\nFTAX+<C>PorcentajeIVA</C>+<C>BaseImponible;0.00</C>+<C>ImporteIVA;0.00</C>'\r\n"
        "MOA+{TotalFactura;0.00}+{BaseImponible;0.00}'\r\nUNT+{NumeroSegmentos}+1'";

    QTemporaryDir dir;
};

// The repeated lines of an ordinary invoice, each counted once: 1 system line, 7 header lines,
// 2 per article line and 2 footer lines before UNT.
TEST_P(FacturaNexMart, OrdinaryInvoiceRepeatsItsReceiptsChargesDiscountsAndRates)
{
    ASSERT_EQ(odette->GenerarFacturaNexMart(900, Fichero(900), "NX"), "");
    EXPECT_EQ(Lineas(Fichero(900)),
              QStringList({"UNH+1+INVOIC'", "BGM+INVOIC+900+AAI'", "RFF++FechaFacturaRectificada'",
                           "NAD+BUZ430+PF430+PO-ENV2+Cañas Norte+PO-ENV2+Almacén Sur+18'",
                           "PAT+21+20250310+56.00'", "PAT+21+20250410+56.00'", "PAT+21+20250510+56.00'",
                           "ALC+1+A+EAB+6.00+2'", "DTM+FechaVencimiento+CodigoProveedor'",
                           // 19,99 less 15 % three times, rounded at each step: 12,27 (12,28 at the end).
                           "LIN+1+A+2.00+19.99+12.27+24.54'", "PALC+1+15+3.68'", "PALC+2+15+3.13'", "PALC+3+15+2.66'",
                           "LIN+2+B+1.00+100.00+93.10+200.00'", "PALC+1+5+10.00'", "PALC+2+2+3.80'",
                           "FTAX+18+100.00+18.00'", "MOA+168.00+150.00'", "UNT+14+1'"}));
    // Windows-1252 with CR LF.
    EXPECT_TRUE(Bytes(Fichero(900)).contains("NAD+BUZ430+PF430+PO-ENV2+Ca\xF1""as Norte+PO-ENV2+Almac\xE9n Sur+18'\r\n"));
}

// A credit note: the totals and prices as their absolute values without the pattern's
// decimals, the returned line positive and the line that adds to it negative; one receipt;
// a line without discounts has no PALC copy but counts as a segment.
TEST_P(FacturaNexMart, CreditNoteSignsAndTheOtherCustomersParties)
{
    ASSERT_EQ(odette->GenerarFacturaNexMart(901, Fichero(901), "NX"), "");
    EXPECT_EQ(Lineas(Fichero(901)),
              QStringList({"UNH+1+INVOIC'", "BGM+CNOTE+901+ZZZ'", "RFF++FechaFacturaRectificada'",
                           "NAD+BUZ432+BUZ432+BUZ432+Ferreterías Este SA+BUZ432+Ferreterías Este SA+21'",
                           "PAT+35+20250315+121'", "ALC+1+A+EAB+5+0'", "ALC+2+Z+FC+7.5+0'",
                           "DTM+FechaVencimiento+CodigoProveedor'", "LIN+1+A+8+12.5+12.5+100'", "LIN+2+B+-1+50+50+-50'",
                           "FTAX+21+100+21'", "MOA+121+100'", "UNT+14+1'"}));
}

// A credit note's prices and amounts with decimals, one of four integer digits and one below 1,
// and a base written with thousands separators: each read back as the number it was, made
// positive (or negative for the line that adds to it) and written with "." as the decimal point.
TEST_P(FacturaNexMart, CreditNoteAmountsWithDecimalsKeepTheirValue)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, BaseImponible1, ImporteIVA1, TotalFactura, "
             "NumeroFacturaRectificada) VALUES (906, ?, 432, -1041.58, -218.73, -1260.31, '')",
             {Dia(2025, 2, 15)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Precio, Importe, NumeroFactura) "
             "VALUES (52, 3, 'A', -2, 12.50, -25.00, 906), (52, 4, 'B', -3, 0.75, -2.25, 906), "
             "(52, 5, 'A', -1, 1234.56, -1234.56, 906), (52, 6, 'B', 2, 0.75, 1.50, 906)");
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES ('ND', 'INVOIC', 'NexMart', ?)",
             {"[LINEA]\r\nLIN+{CantidadLinea;0.00}+{PrecioLinea;0.00}+{PrecioNetoLinea;0.00}+{ImporteLinea;0.00}'\r\n"
              "[PIE]\r\nMOA+{TotalFactura;0.00}+{BaseImponible;#,##0.00}+{ImporteIVA;0.00}'"});
    ASSERT_EQ(odette->GenerarFacturaNexMart(906, Fichero(906), "ND"), "");
    EXPECT_EQ(Lineas(Fichero(906)),
              QStringList({"LIN+2+12.5+12.5+25'", "LIN+3+0.75+0.75+2.25'", "LIN+1+1234.56+1234.56+1234.56'",
                           "LIN+-2+0.75+0.75+-1.5'", "MOA+1260.31+1041.58+218.73'"}));
}

TEST_P(FacturaNexMart, RectifyingInvoiceAndAnInvoiceWithoutItsDeliveryNote)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, TotalFactura, NumeroFacturaRectificada) VALUES "
             "(123, ?, 431, 10, ''), (902, ?, 430, 10, '123,124'), (903, ?, 430, 10, ''), (905, ?, 430, 10, 'x')",
             {Dia(2024, 11, 5), Dia(2025, 2, 12), Dia(2025, 2, 13), Dia(2025, 2, 14)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura) VALUES "
             "(50, 9, 'A', 1, 10, 902), (99, 1, 'A', 1, 10, 903), (50, 10, 'A', 1, 10, 905)");
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES ('NR', 'INVOIC', 'NexMart', ?)",
             {"[CABECERA]\r\nBGM+{TipoFactura}+{IdentificadorFTX}+{FechaFacturaRectificada;yyyymmdd}'\r\n"
              "RFF+{NumeroConformidad}+{NumeroAlbaran}'"});
    ASSERT_EQ(odette->GenerarFacturaNexMart(902, Fichero(902), "NR"), "");
    EXPECT_EQ(Lineas(Fichero(902)), QStringList({"BGM+CINVOICE+ZZZ+20241105'", "RFF++50'"}));
    // A rectified number that is no number: invoice 0, which does not exist.
    ASSERT_EQ(odette->GenerarFacturaNexMart(905, Fichero(905), "NR"), "");
    EXPECT_EQ(Lineas(Fichero(905)).value(0), "BGM+CINVOICE+ZZZ+18991230'");
    // Without its first delivery note the invoice has no parties: not written.
    EXPECT_EQ(odette->GenerarFacturaNexMart(903, Fichero(903), "NR"), "Error: no existe el albarán 99 de la factura 903");
    EXPECT_FALSE(QFile::exists(Fichero(903)));
}

// The names of the current line: the customer's article code and line reference of the order,
// the description's parts, the order's number and line, the sale unit, the later discounts and
// their amounts; a name of the invoice message this file does not know writes itself.
TEST_P(FacturaNexMart, TheLineNamesOfTheDeliveryNoteLine)
{
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (430, 'A', 'SU-A')");
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'kg' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido) VALUES (1234, ?, 430, 'PO-77')",
             {Dia(2025, 1, 20)});
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, SuLineaPedido) VALUES (1234, 1, 'A', ''), "
             "(1234, 2, 'B', 'L-2')");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = 1234, LineaRegistro = Linea, Descripcion = ? WHERE NumeroFactura = 900",
             {"Tubo de cobre de 22 mm en barra de 5 m"});
    Ejecutar("INSERT INTO CFGEDI (Codigo, TipoMensaje, FormatoMensaje, Instrucciones) VALUES ('NL', 'INVOIC', 'NexMart', ?)",
             {"[CABECERA]\r\nHDR+{CodigoAlternativo}+{Dto2}'\r\n[LINEA]\r\n"
              "LIN+{CodigoAlternativo}+{SuLineaPedido}+{DescripcionAmpliada1}+{DescripcionAmpliada2}+{NumeroRegistro}+"
              "{LineaRegistro}+{UnidadVenta}+{Dto2;0.0}+{Dto3;0.0}+{ImporteDto1;0.00}+{NombreCliente}+{DtoLinea}'"});
    ASSERT_EQ(odette->GenerarFacturaNexMart(900, Fichero(900), "NL"), "");
    EXPECT_EQ(Lineas(Fichero(900)),
              QStringList({"HDR+CodigoAlternativo+Dto2'",
                           "LIN+SU-A+PO-77+Tubo de cobre de 22 mm en barra de 5 m++1234+1+kg+15.0+15.0+3.68+NombreCliente+"
                           "DtoLinea'",
                           "LIN++L-2+Tubo de cobre de 22 mm en barra de 5 m++1234+2++5.0+2.0+0.00+NombreCliente+DtoLinea'"}));
}

// One file per invoice of the NexMart customers; an invoice whose file lies in the outgoing
// folder, its "Sent" subfolder or the sent folder is written again only when asked.
TEST_P(FacturaNexMart, RunWritesOneFilePerNexMartInvoiceAndSkipsTheGenerated)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, TotalFactura) VALUES (904, ?, 431, 5)",
             {Dia(2025, 2, 12)});
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (53, ?, 431)", {Dia(2025, 2, 2)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura) VALUES "
             "(53, 1, 'A', 1, 5, 904)");
    const auto numeros = [](const QList<TDocumentoExportadoEDI>& hechos) {
        QList<int> r;
        for (const auto& h : hechos) {
            EXPECT_EQ(h.Resultado, "") << h.Numero;
            r << h.Numero;
        }
        return r;
    };
    int seleccionadas = 0;
    EXPECT_EQ(numeros(odette->ExportarFacturasNexMart(Todas(), &seleccionadas)), QList<int>({900, 901}));
    EXPECT_EQ(seleccionadas, 3);
    EXPECT_TRUE(QFile::exists(Fichero(900)) && QFile::exists(Fichero(901)));
    EXPECT_FALSE(QFile::exists(Fichero(904)));
    EXPECT_TRUE(numeros(odette->ExportarFacturasNexMart(Todas())).isEmpty());

    QDir().mkpath(Salida() + "/Sent");
    ASSERT_TRUE(QFile::rename(Fichero(900), Salida() + "/Sent/INVOIC_900_202501010000.EDI"));
    ASSERT_TRUE(QFile::rename(Fichero(901), Enviados() + "/invoic_901_202501010000.EDI"));
    EXPECT_TRUE(numeros(odette->ExportarFacturasNexMart(Todas())).isEmpty());
    EXPECT_EQ(numeros(odette->ExportarFacturasNexMart(Todas(true))), QList<int>({900, 901}));
    EXPECT_TRUE(QFile::exists(Fichero(900)) && QFile::exists(Fichero(901)));
    EXPECT_FALSE(QFile::exists(Fichero(904)));

    TSeleccionFacturasNexMart ninguna = Todas();
    ninguna.DesdeCliente = 500;
    EXPECT_TRUE(odette->ExportarFacturasNexMart(ninguna, &seleccionadas).isEmpty());
    EXPECT_EQ(seleccionadas, 0);

    // Without an outgoing folder nothing is written anywhere.
    Ejecutar("UPDATE PARAODET SET UbicacionINVOIC = ''");
    odette->RefrescarParametros();
    const auto sinCarpeta = odette->ExportarFacturasNexMart(Todas(true), &seleccionadas);
    ASSERT_EQ(sinCarpeta.size(), 1);
    EXPECT_EQ(sinCarpeta[0].Resultado,
              "Error: no se ha indicado la carpeta de los ficheros INVOIC en los parámetros de EDI");
}

INSTANTIATE_FOR_ENGINES(FacturaNexMart);
