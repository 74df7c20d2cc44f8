// The rows of the order confirmation on both engines: valued and unvalued, cancelled lines left
// out with the totals that exclude them, only pending orders and lines, the address block, the
// copies and format of each customer on paper and in a PDF, the printed line numbers in key
// order, the customer's codes of an article, the quantity still to ship, the responsibility
// record, and a run in a few statements whatever the number of orders.
#include "PedidosFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "stock/TMDAlmacen.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
const QString kCRLFPrueba = QStringLiteral("\r\n");

// Linea is the printed number, not the order's own line number, and 0 takes the first row of the
// order. Without a match the map is empty and its values read as invalid, so Vacio holds for them
// too.
QVariantMap FilaDe(const QList<QVariantMap>& Filas, qint64 Numero, int Linea = 0)
{
    for (const QVariantMap& f : Filas)
        if (f.value("NumeroRegistro").toLongLong() == Numero && (Linea == 0 || f.value("Linea").toInt() == Linea))
            return f;
    return {};
}

// Keeps the rows in the order they were listed, so comparing the result checks the sorting as well
// as the content. By default it returns the order's own line numbers; with "Linea", the printed
// ones.
QList<int> LineasDe(const QList<QVariantMap>& Filas, qint64 Numero, const char* Columna = "LineaRegistro")
{
    QList<int> r;
    for (const QVariantMap& f : Filas)
        if (f.value("NumeroRegistro").toLongLong() == Numero)
            r << f.value(Columna).toInt();
    return r;
}

// A column that is missing and one that is null count the same.
bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull(); }
} // namespace

// Two orders serve all the tests: 10, with a known customer and three different kinds of line, and
// 11, finished and with a customer that does not exist. A test takes the selection from Marzo,
// changes the option it is about and passes it to Leer, which runs the listing and returns header
// and line rows. The expected figures come from the rows SetUp writes, so a change there moves the
// numbers in several tests.
class ConfirmacionPedidosTest : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "TRANSPRT", "RESPCTA", "RESPDOC", "OPERARIO", "CLIEARTI", "GACLIART",
                              "DESARTIC", "GRANTAB"})
            Tabla(QString::fromLatin1(t));
        // Makes "Calle 1|Piso 2" in order 10 print as two lines of the address block.
        Ejecutar("UPDATE PARAGENE SET CaracterSeparadorCRLF = '|' WHERE IdRegistro = 1");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        // Instrucciones holds one key=value a line, here a format for paper (PC1) and another for
        // e-mail (PE1). The tax number B111 is printed for order 10, whose own is empty.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, CopiasPedido, CodigoBancoCobro, Instrucciones) "
                 "VALUES (1, 'Uno', 'B111', 3, 4, ?)",
                 {QStringLiteral("ImpresoPedidoCliente=PC1\r\nImpresoPedidoClienteEMail=PE1")});
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (2, 'Agente Dos')");
        // A has a version but no alternative code, B the reverse. X, used by a line of order 10,
        // is left out on purpose.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo, Version, CodigoEnvaseInterno) "
                 "VALUES ('A', 'Art A', '', 'V1', 'ENV-A'), ('B', 'Art B', 'ALT-B', '', '')");
        // Only customer 1 with article A has codes of its own, so the other lines show what is
        // used instead. The version has 16 characters and must come out whole.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo, VersionAlternativa) "
                 "VALUES (1, 'A', 'CA-1', 'VERSION-LARGA-16')");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (5, 'Pepe')");
        // The key is the order number followed by a bar. Only who made the order is recorded, so
        // the approver's name has to come out empty.
        Ejecutar("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion) "
                 "VALUES ('PEDIDO', '10|', 5, '2026-03-09 00:00:00')");
        // Order 10 of customer 1, its lines written out of their order; order 11 of a customer
        // that does not exist.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoAgente, CodigoMoneda, Cambio, "
                 "Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais, CIF, Estado, "
                 "Observaciones, DtoComercial) VALUES (10, '2026-03-10 00:00:00', 1, 2, 1, 1, 'Cliente Uno', '', "
                 "'Calle 1|Piso 2', '01001', 'Gasteiz', 'Araba', 'ES', '', 'Pendiente', ?, 0)",
                 {QStringLiteral("Observaciones de Pedido=Urgente\r\nOtra=1")});
        // The time of 16:45 matters: Marzo ends on this same day, and a limit taken as midnight
        // would lose the order.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Estado) "
                 "VALUES (11, '2026-03-10 16:45:00', 99, 1, 1, 'Sin Cliente', 'Terminado')");
        Linea(10, 3, "X", "Corta X", "", 0, 0, "Pendiente");
        Linea(10, 1, "A", "Corta A", "", 2, 20, "Pendiente");
        Linea(10, 2, "B", "Corta B", "Larga B", 1, 5, "Anulado");
        Linea(11, 1, "A", "Corta A", "", 1, 10, "Terminado");
        Envio(1, 1, 10, 1, 0.5);
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        almacen.reset();
        PedidosTest::TearDown();
    }
    void Linea(int numero, int linea, const char* articulo, const char* corta, const char* larga, double cantidad,
               double importe, const char* estado)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 21, 0, ?)",
                 {numero, linea, articulo, corta, larga, cantidad, cantidad == 0 ? 0.0 : importe / cantidad, importe,
                  estado});
    }
    // Builds a new TConfirmacionPedidos for each call, so a parameter changed by the test before
    // calling is read afresh. A failed read is reported with its error text, but the test goes on
    // with whatever rows there are.
    TFilasConfirmacion Leer(const TSeleccionConfirmacion& s)
    {
        TConfirmacionPedidos c(Empresa(), *almacen);
        TFilasConfirmacion f;
        QString error;
        EXPECT_TRUE(c.Leer(s, f, error)) << qPrintable(error);
        return f;
    }
    // The options left untouched give a valued listing without cancelled lines, of orders in any
    // state. The last date is included whole.
    static TSeleccionConfirmacion Marzo()
    {
        TSeleccionConfirmacion s;
        s.DesdeFecha = QDate(2026, 3, 1);
        s.HastaFecha = QDate(2026, 3, 10);
        return s;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ConfirmacionPedidosTest, ValoradaSinAnuladas)
{
    const TFilasConfirmacion f = Leer(Marzo());
    ASSERT_EQ(f.Cabeceras.size(), 2); // order 11 of the last day's afternoon is listed too
    EXPECT_EQ(f.Cabeceras[0].value("NumeroRegistro").toLongLong(), 10);
    // Printed lines numbered 1..n in the order's own line order; the cancelled line is not there.
    EXPECT_EQ(LineasDe(f.Lineas, 10), (QList<int>{1, 3}));
    EXPECT_EQ(LineasDe(f.Lineas, 10, "Linea"), (QList<int>{1, 2}));
    const QVariantMap c = FilaDe(f.Cabeceras, 10);
    // The totals exclude the cancelled line.
    EXPECT_DOUBLE_EQ(c.value("Subtotal").toDouble(), 20);
    // 20 plus 21 % of VAT, 4.2, makes 24.2. With the cancelled line it would be 25 + 5.25 = 30.25.
    EXPECT_DOUBLE_EQ(c.value("TotalPedido").toDouble(), 24.2);
    EXPECT_DOUBLE_EQ(c.value("BaseImponible1").toDouble(), 20);
    EXPECT_DOUBLE_EQ(c.value("PorcentajeIVA1").toDouble(), 21);
    EXPECT_DOUBLE_EQ(c.value("DtoComercial").toDouble(), 0);
    const QVariantMap l1 = FilaDe(f.Lineas, 10, 1);
    EXPECT_DOUBLE_EQ(l1.value("PrecioNeto").toDouble(), 10);
    EXPECT_DOUBLE_EQ(l1.value("Importe").toDouble(), 20);
    EXPECT_DOUBLE_EQ(l1.value("CantidadPendienteEnviar").toDouble(), 1.5);
    // Quantity 0: no net price.
    EXPECT_TRUE(Vacio(FilaDe(f.Lineas, 10, 2).value("PrecioNeto")));
}

TEST_P(ConfirmacionPedidosTest, ConAnuladas)
{
    TSeleccionConfirmacion s = Marzo();
    s.ExcluirLineasAnuladas = false;
    const TFilasConfirmacion f = Leer(s);
    EXPECT_EQ(LineasDe(f.Lineas, 10), (QList<int>{1, 2, 3}));
    // The cancelled line now counts in the totals as well as being printed: 20 + 5.
    EXPECT_DOUBLE_EQ(FilaDe(f.Cabeceras, 10).value("Subtotal").toDouble(), 25);
}

TEST_P(ConfirmacionPedidosTest, SinValorarNoLlevaImportes)
{
    TSeleccionConfirmacion s = Marzo();
    s.Valorada = false;
    const TFilasConfirmacion f = Leer(s);
    // Stops the test if an order is missing, since the checks for empty values below would also
    // hold on the empty map FilaDe returns.
    ASSERT_EQ(f.Cabeceras.size(), 2);
    for (const char* n : {"DtoPPago", "DtoComercial", "Subtotal", "TotalPedido", "BaseImponible1", "ImporteIVA1",
                          "Seguros", "Fletes", "ImporteAnticipo"})
        EXPECT_TRUE(Vacio(FilaDe(f.Cabeceras, 10).value(n))) << n;
    for (const char* n : {"Precio", "Dto1", "Importe", "PorcentajeIVA", "PrecioNeto"})
        EXPECT_TRUE(Vacio(FilaDe(f.Lineas, 10, 1).value(n))) << n;
    EXPECT_DOUBLE_EQ(FilaDe(f.Lineas, 10, 1).value("Cantidad").toDouble(), 2);
}

TEST_P(ConfirmacionPedidosTest, SoloPendientes)
{
    TSeleccionConfirmacion s = Marzo();
    s.SoloPendientes = true;
    s.ExcluirLineasAnuladas = false;
    const TFilasConfirmacion f = Leer(s);
    ASSERT_EQ(f.Cabeceras.size(), 1);
    EXPECT_EQ(LineasDe(f.Lineas, 10), (QList<int>{1, 3}));
    EXPECT_TRUE(LineasDe(f.Lineas, 11).isEmpty());
}

TEST_P(ConfirmacionPedidosTest, CabeceraDelCliente)
{
    const TFilasConfirmacion f = Leer(Marzo());
    const QVariantMap c = FilaDe(f.Cabeceras, 10);
    // The separator character is a line break, and the empty RazonSocial leaves no empty line.
    EXPECT_EQ(c.value("Membrete").toString(),
              QStringList({"Cliente Uno", "Calle 1", "Piso 2", "01001 Gasteiz", "Araba ES"}).join(kCRLFPrueba));
    // Order 10 has no tax number of its own, so the customer's is printed.
    EXPECT_EQ(c.value("CIF").toString(), "B111");
    EXPECT_EQ(c.value("NumeroCopias").toInt(), 3);
    EXPECT_EQ(c.value("CodigoImpreso").toString(), "PC1");
    EXPECT_EQ(c.value("CodigoBanco").toInt(), 4);
    EXPECT_EQ(c.value("NombreAgente").toString(), "Agente Dos");
    EXPECT_EQ(c.value("AbreviaturaMoneda").toString(), "EUR");
    // Only the text under the key "Observaciones de Pedido" is printed; the other entry of the
    // field stays out.
    EXPECT_EQ(c.value("ObservacionesPedido").toString(), "Urgente");
    EXPECT_EQ(c.value("RealizadoPor").toInt(), 5);
    EXPECT_EQ(c.value("NombreRealizadoPor").toString(), "Pepe");
    EXPECT_EQ(c.value("FechaRealizacion").toDateTime().date(), QDate(2026, 3, 9));
    EXPECT_TRUE(c.value("NombreAprobadoPor").toString().isEmpty());
    // A customer that does not exist: one copy, the window's format, no bank.
    const QVariantMap s = FilaDe(f.Cabeceras, 11);
    EXPECT_EQ(s.value("NumeroCopias").toInt(), 1);
    EXPECT_TRUE(s.value("CodigoImpreso").toString().isEmpty());
    EXPECT_TRUE(Vacio(s.value("CodigoBanco")));
    // Printed to a PDF: the customer's e-mail format.
    TSeleccionConfirmacion pdf = Marzo();
    // The same order and customer as above: only the kind of output changes the format from PC1 to
    // PE1.
    pdf.SalidaPDF = true;
    EXPECT_EQ(FilaDe(Leer(pdf).Cabeceras, 10).value("CodigoImpreso").toString(), "PE1");
}

TEST_P(ConfirmacionPedidosTest, CodigosDelClienteEnLasLineas)
{
    TSeleccionConfirmacion s = Marzo();
    // With the cancelled line kept, printed and stored line numbers match: 1 is A, 2 is B and 3 is
    // X.
    s.ExcluirLineasAnuladas = false;
    const TFilasConfirmacion f = Leer(s);
    const QVariantMap a = FilaDe(f.Lineas, 10, 1);
    EXPECT_EQ(a.value("CodigoAlternativo").toString(), "CA-1");
    EXPECT_EQ(a.value("CodigoAlternativo2").toString(), "CA-1");
    EXPECT_EQ(a.value("VersionAlternativa").toString(), "VERSION-LARGA-16");
    EXPECT_EQ(a.value("CodigoEnvaseInterno").toString(), "ENV-A");
    const QVariantMap b = FilaDe(f.Lineas, 10, 2);
    // Customer 1 has no code for B, so the article's own alternative code is used.
    EXPECT_EQ(b.value("CodigoAlternativo").toString(), "ALT-B");
    // An article that does not exist: no codes at all.
    const QVariantMap x = FilaDe(f.Lineas, 10, 3);
    for (const char* n : {"CodigoAlternativo", "CodigoAlternativo2", "VersionAlternativa", "CodigoEnvaseInterno"})
        EXPECT_TRUE(x.value(n).toString().isEmpty()) << n;
    // The customer of order 11 does not exist: the article's own version.
    EXPECT_EQ(FilaDe(f.Lineas, 11, 1).value("VersionAlternativa").toString(), "V1");
}

// A plain TEST: Descripcion is called as a static function on texts alone, so it needs neither
// engine nor fixture.
TEST(ConfirmacionPedidos, DescripcionDeLaLinea)
{
    // With no setting the short text is followed by a line break even when the long one is empty.
    // DescripcionAmpliada alone falls back to the short text, but joined with + it does not: its
    // empty text still gets its break, hence "\r\nCorta". An unknown name such as Otra adds
    // neither text nor break.
    const struct
    {
        const char *cfg, *corta, *larga, *esperada;
    } casos[] = {
        {"", "Corta", "", "Corta\r\n"},
        {"", "Corta", "Larga", "Corta\r\nLarga"},
        {"DescripcionAmpliada", "Corta", "", "Corta"},
        {"DescripcionAmpliada", "Corta", "Larga", "Larga"},
        {"Descripcion", "Corta", "Larga", "Corta"},
        {"DescripcionAmpliada+Descripcion", "Corta", "", "\r\nCorta"},
        {"Otra+Descripcion", "Corta", "", "Corta"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TConfirmacionPedidos::Descripcion(c.cfg, c.corta, c.larga), QString::fromUtf8(c.esperada))
            << c.cfg << " / " << c.larga;
}

TEST_P(ConfirmacionPedidosTest, DescripcionSegunParametro)
{
    Ejecutar("UPDATE PARAPEDI SET CfgDescripcionPedido = 'DescripcionAmpliada' WHERE IdRegistro = 1");
    const TFilasConfirmacion f = Leer(Marzo());
    // The long description of this line is empty, so the setting falls back to the short one.
    // Without the setting the result would be "Corta A" plus a line break, which tells the two
    // apart.
    EXPECT_EQ(FilaDe(f.Lineas, 10, 1).value("Descripcion").toString(), "Corta A");
}

TEST_P(ConfirmacionPedidosTest, CanceladaNoDejaFilas)
{
    TConfirmacionPedidos c(Empresa(), *almacen);
    TFilasConfirmacion f;
    QString error;
    int pedidos = 0;
    // The callback lets the first call pass and cancels at the second, when reading is already
    // under way. The result is false with an empty error, which is how a caller tells a
    // cancellation from a failure.
    EXPECT_FALSE(c.Leer(Marzo(), f, error, [&] { return ++pedidos > 1; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(f.Cabeceras.isEmpty());
    EXPECT_TRUE(f.Lineas.isEmpty());
}

TEST_P(ConfirmacionPedidosTest, PocasSentenciasPorMuchosPedidos)
{
    // 300 more orders, numbered from 100 to stay clear of 10 and 11. They share customer 1 and
    // articles A and B, so only the number of orders and lines grows.
    for (int n = 100; n < 400; ++n) {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoAgente, CodigoMoneda, Cambio, "
                 "Estado) VALUES (?, '2026-03-05 00:00:00', 1, 2, 1, 1, 'Pendiente')",
                 {n});
        Linea(n, 1, "A", "A", "", 1, 10, "Pendiente");
        Linea(n, 2, "B", "B", "", 2, 10, "Pendiente");
    }
    TSeleccionConfirmacion s = Marzo();
    s.Valorada = false;
    // Taken after the inserts, so that only the statements of the listing are counted.
    const qint64 antes = Empresa().StatementCount();
    const TFilasConfirmacion f = Leer(s);
    EXPECT_EQ(f.Cabeceras.size(), 302);
    EXPECT_EQ(f.Lineas.size(), 600 + 2 + 1);
    // Parameters, orders, lines and the specification of each customer and article: not a
    // statement per order or line.
    EXPECT_LE(Empresa().StatementCount() - antes, 40);
}

// The order e-mail around the listing: the right it needs, a listing that printed nothing, a
// send; the listing and the e-mail service scripted, the PDF folder checked empty afterwards.
class EMailPedidoTest : public ConfirmacionPedidosTest
{
protected:
    void SetUp() override
    {
        ConfirmacionPedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The start-up configuration is shared by the whole program, so the old folder is kept for
        // TearDown to put back.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.path();
        // Notes which right was asked for and answers with permitido, so a test can refuse it.
        facturacion->AccesoPrograma = [this](const QString& titulo) {
            derecho = titulo;
            return permitido;
        };
        // The size of the PDF is read here, during the send, because the file must be gone by the
        // time EnviarPedidoPorEMail returns.
        facturacion->EnviarEMail = [this](const QString& datos, const QString&, QString&) {
            progreso.llamadas << "[envío]";
            peticion = datos;
            adjuntoEscrito = QFileInfo(ValorClave("ArchivoTemporal", datos)).size() > 0;
            return true;
        };
        // Stands in for the real listing: it notes its arguments, then either fails with a message
        // or writes a few bytes to the path it is given, enough for the attachment to count as
        // written.
        TMDPedidos::ListadoConfirmacionPDF() = [this](qint32 pedido, qint32 cliente, const QString& impreso,
                                                      const QString& tipo, const QString&, const QString& ruta,
                                                      QString& error) {
            listado = {QString::number(pedido), QString::number(cliente), impreso, tipo};
            progreso.llamadas << "[listado]";
            if (!listar) {
                error = "Selección incorrecta";
                return false;
            }
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        };
    }
    void TearDown() override
    {
        // This hook is reached through a static function and outlives the test, while its lambda
        // captures this; left in place it would point to a destroyed fixture.
        TMDPedidos::ListadoConfirmacionPDF() = nullptr;
        // Still null when SetUp stopped early, and then the configuration was not changed and is
        // left alone.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ConfirmacionPedidosTest::TearDown();
    }
    // Looks in subfolders too, but counts only files: an empty folder left behind is not reported.
    QStringList Restos() const
    {
        QStringList r;
        QDirIterator it(temporal.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }
    QTemporaryDir temporal;
    QString carpetaAnterior, derecho, peticion;
    QStringList listado;
    bool permitido = true, listar = true, adjuntoEscrito = false;
    // The scripted listing and send add their marks to this same list, so their place among the
    // progress messages can be checked.
    TProgresoGrabado progreso;
};

TEST_P(EMailPedidoTest, EnviadoConSuPDF)
{
    const auto r = pedidos->EnviarPedidoPorEMail(10, "CodigoImpreso=PE1,TipoDocumento=Pedido E-Mail,Masivo");
    EXPECT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    EXPECT_EQ(derecho, "Listado de Confirmación de Pedidos");
    // The customer comes from the order's row; the format and document type come from the options
    // text.
    EXPECT_EQ(listado, (QStringList{"10", "1", "PE1", "Pedido E-Mail"}));
    EXPECT_TRUE(adjuntoEscrito);
    // Only the start and the end are compared, since the text between them includes the path of
    // the temporary file. The request says TipoDocumento=Pedido: the "Pedido E-Mail" of the
    // options went to the listing.
    EXPECT_TRUE(peticion.startsWith("Modo=Masivo\r\nDestinatario=Cliente\r\nCodigoDestinatario=1\r\n"
                                    "Documento=Pedido\r\nTipoDocumento=Pedido\r\nNumeroDocumento=10\r\n"))
        << qPrintable(peticion);
    EXPECT_TRUE(peticion.endsWith("FechaDocumento=10/03/2026")) << qPrintable(peticion);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EMailPedidoTest, SinDerechoNiListadoNoSeEnvia)
{
    permitido = false;
    auto r = pedidos->EnviarPedidoPorEMail(10, {});
    EXPECT_FALSE(r.Enviado);
    // Without the right the listing is not even started.
    EXPECT_TRUE(listado.isEmpty());
    EXPECT_TRUE(peticion.isEmpty());
    permitido = true;
    listar = false;
    r = pedidos->EnviarPedidoPorEMail(10, {});
    EXPECT_FALSE(r.Enviado);
    // The listing's own error text has to reach the caller inside the reason.
    EXPECT_TRUE(r.Motivo.contains("Selección incorrecta")) << qPrintable(r.Motivo);
    EXPECT_TRUE(peticion.isEmpty());
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // An order that does not exist is not mailed either.
    listar = true;
    EXPECT_FALSE(pedidos->EnviarPedidoPorEMail(404, {}).Enviado);
    EXPECT_TRUE(peticion.isEmpty());
}

TEST_P(EMailPedidoTest, ProgresoDeCadaPaso)
{
    const QString t = "|Listado de Pedidos|";
    struct Caso {
        const char* nombre;
        bool permitido, listar;
        QStringList llamadas;
    };
    // ON opens the progress, a message without a prefix changes the step, and OFF closes it, also
    // when nothing is sent. The PDF step is announced before the right is checked, so it appears
    // in the refused case too, but without [listado].
    const QList<Caso> casos = {
        {"enviado", true, true,
         {"ON" + t + "Listando...", t + "Imprimiendo Pedido en formato PDF...", "[listado]",
          t + "Enviando correo electrónico...", "[envío]", "OFF" + t}},
        {"sin derecho", false, true,
         {"ON" + t + "Listando...", t + "Imprimiendo Pedido en formato PDF...", "OFF" + t}},
        {"listado rechazado", true, false,
         {"ON" + t + "Listando...", t + "Imprimiendo Pedido en formato PDF...", "[listado]", "OFF" + t}},
    };
    for (const Caso& c : casos) {
        // The cases share one fixture, so the calls of the previous one must be dropped first.
        progreso.llamadas.clear();
        permitido = c.permitido;
        listar = c.listar;
        pedidos->EnviarPedidoPorEMail(10, {});
        EXPECT_EQ(progreso.llamadas, c.llamadas) << c.nombre;
    }
}

INSTANTIATE_FOR_ENGINES(ConfirmacionPedidosTest);
// Needed although the class derives from ConfirmacionPedidosTest: googletest instantiates each
// parameterized suite by its own name, and the tests of the base are not run again here.
INSTANTIATE_FOR_ENGINES(EMailPedidoTest);
