// The quote window driven as a real widget over both engines: a quote with two lines posted
// through the grid, its totals and its lines' colours; the denial of the open lines; the
// calculated columns read once for the quote shown; the stock figures; the Zove Net sending;
// the quote document listing opened on the quote shown; the Excel export through the file
// dialog and the desktop opener.
#include "sales/quotes/OfertasFixture.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace
{
// Fixture for the quote window. SetUp lays down the rows the tests share, customer 1, articles A
// and B and quote 3, then opens the window in w. The tests call the window's handlers or click its
// buttons, and check the result both in its controls and in the database, so a value held only in
// memory does not pass for a stored one.
class VentanaOfertas : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        // A skip or a fatal failure in the base leaves no usable fixture, so nothing is built on
        // it and w stays empty. GoogleTest still runs TearDown after this return, which is why
        // TearDown has to cope with a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These tables are prepared before the inserts below and before the window opens. Tests
        // that need further ones, such as MONEDA, CONTACTO or DOCUTRON, ask for them themselves.
        for (const char* t : {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC",
                              "PARAALMA", "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO", "BLOBTAB", "FPAGO",
                              "FILTRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        // The tests count on this row's figures: it is the only quote, so the next number is 4;
        // its rate is 1 and its postage 0, so totals are the plain sum of the lines; its date
        // comes back as 10/03/2026 in the listing's ranges.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, EstadoGlobal, NumeroOfertaOrigen) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Ofertada', 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // Which of the window's buttons are enabled depends on the window classes registered, so
        // they are registered before the window is built. A test that changes the registry later
        // has to call AplicarVentanasRegistradas or open the window again.
        RegistrarVentanasOfertas();
        Abrir();
    }
    void TearDown() override
    {
        // The window is destroyed before the base TearDown, while the module and session set up
        // for the test have not yet been taken down.
        w.reset();
        CodigoUsuarioActivo = usuarioGuardado;
        // modulo can still be null when SetUp returned early. The file dialog hook is cleared
        // because the functions the tests put there capture the fixture or their own local
        // variables, which do not outlive the test.
        if (modulo)
            modulo->DialogoArchivo = nullptr;
        // ZoveNet() is reached through the class and not through the fixture, so a sender left
        // there would be seen by the next test, with a reference to a list that no longer exists.
        TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = nullptr;
        OfertasTest::TearDown();
    }
    // Opens the window afresh. Tests call it again after changing parameters with SQL when the
    // window has to start with them, as with RutasAuxiliaresActivadas.
    void Abrir()
    {
        // The old window is released first. Assigning straight to w would build the new one before
        // destroying the old, and two quote windows would be alive over the same session for a
        // moment.
        w.reset();
        w = std::make_unique<TfOCLIOFER>();
        w->show();
        // Lets the pending show and paint events run, so the test starts from a window already
        // laid out.
        QApplication::processEvents();
    }
    // Users "TOTAL", who may open every program, and "SIN", refused the quote document listing;
    // the one named is the active user until the test ends.
    void UsuarioActivo(const QString& codigo)
    {
        // The user rows are created on the first call of a test. Later calls change only the
        // active code, so a test can go from "SIN" to "TOTAL" without inserting the same users
        // twice.
        if (!conUsuarios)
            Usuarios({TUsuario("TOTAL"), TUsuario("SIN", "Normal", {}, {}, "Listado de Documento de Oferta")});
        conUsuarios = true;
        CodigoUsuarioActivo = codigo;
    }
    bool Mostrado(const QString& texto) const
    {
        // Looks for the exact text among all the messages kept since the last sink.Clear(). Where
        // the same text could come from an earlier step, the test has to clear the sink before the
        // step it is checking.
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // A line typed in the grid and saved as the grid saves it.
    bool Linea(const QString& articulo, double cantidad, double precio)
    {
        // Append puts Table2 in insert state and the fields are written directly, without
        // keystrokes. GrabarLinea then runs the window's own saving and returns false when the
        // line is refused; callers print UltimoMensaje() to show why.
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue(articulo);
        w->Table2->FieldByName("Cantidad")->SetValue(cantidad);
        w->Table2->FieldByName("TipoPrecio")->SetValue("Tarifa");
        w->Table2->FieldByName("Precio")->SetValue(precio);
        return w->GrabarLinea();
    }
    QString EstadoLineaOferta(int numero, int linea)
    {
        // Reads the stored state and not the grid's copy. The text is trimmed so that any padding
        // of the column does not enter the comparison.
        return Leer("SELECT Estado FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?", {numero, linea}).toString().trimmed();
    }
    // Gives an empty text when nothing has been shown, so it can be used in a failure message
    // without checking first; last() on an empty list is not allowed.
    QString UltimoMensaje() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    bool MostradoQueEmpieza(const QString& texto) const
    {
        // Compares the beginning only, for messages whose closing part the test does not fix, such
        // as the reason given by a failed import.
        for (const auto& e : sink.Shown())
            if (e.text.startsWith(texto))
                return true;
        return false;
    }
    // The text file of the window's export and import.
    void UsarFichero()
    {
        Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@'");
        // The UPDATE above goes straight to the database and posts no dataset, so the step that
        // follows a post of the general parameters is called by hand.
        modulo->ParamGeneralesAfterPost();
        fichero = carpeta.File("OFERTAS.TXT");
        // The same path answers both the export's and the import's dialog. The export can thus be
        // read with Filas, and whatever Escribir leaves there is what the import reads next.
        modulo->DialogoArchivo = [this](const QString&, const QString&, const QString&, bool) { return fichero; };
    }
    QStringList Filas()
    {
        // Returns the file's rows without their line ends. Skipping empty parts drops the piece
        // after the final line end: "a\r\nb\r\n" gives two rows, not three.
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    void Escribir(const QStringList& filas)
    {
        // Replaces the whole file, so nothing of the previous case remains. ASSERT_TRUE returns
        // from the function it is in, which requires this one to be void; it does not end the
        // calling test.
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((filas.join("\r\n") + "\r\n").toUtf8());
    }
    // The rows as text, trimmed: columns joined by ",", rows by ";".
    QString Texto(const QString& sql)
    {
        // Two rows (1, 'A') and (2, 'B') give "1,A;2,B". A null column gives an empty piece
        // between its commas, so the columns keep their places. The order is the query's, so a
        // query that can return several rows needs its own ORDER BY.
        QStringList filas;
        const TSqlResult r = sesion->Database->Conexion().Execute(sql);
        // A failed statement marks the test as failed with the engine's error. The function then
        // goes on with what rows there are, so the comparison that follows may fail as well; this
        // message is the one to read first.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString().trimmed();
            filas << c.join(',');
        }
        return filas.join(';');
    }
    // Everything an import may write.
    QString Todo()
    {
        // Headers and lines as one text with "#" between them, for instance
        // "3,Ofertada#3,1,A,Ofertada". Both queries are ordered, so two equal texts mean that no
        // quote or line was added or removed and that none of these columns changed.
        return Texto("SELECT NumeroOferta, EstadoGlobal FROM OFERTA ORDER BY NumeroOferta") + "#" +
               Texto("SELECT NumeroOferta, Linea, CodigoArticulo, Estado FROM LOFERTA ORDER BY NumeroOferta, Linea");
    }
    TTempFolder carpeta;
    QString fichero;
    // The fixture owns the window. The test that closes it through Close gives up this ownership
    // first, as the window then deletes itself.
    std::unique_ptr<TfOCLIOFER> w;
    // Taken when the fixture object is constructed, which is before SetUp and so before
    // UsuarioActivo can change the global. TearDown puts it back.
    QString usuarioGuardado = CodigoUsuarioActivo;
    bool conUsuarios = false;
};
} // namespace

TEST_P(VentanaOfertas, QuoteWithTwoLinesShowsTotalsAndStateColours)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIOFER"));
    EXPECT_EQ(w->Caption(), "Introducción de Ofertas a Clientes");
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 3);
    // The amounts are 2 x 10 = 20 and 3 x 5 = 15, which give the 35,00 expected below. With no
    // discount and no postage on the quote, the subtotal and the total agree.
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(UltimoMensaje());
    ASSERT_TRUE(Linea("B", 3, 5)) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3").toInt(), 2);
    EXPECT_EQ(Leer("SELECT Linea FROM LOFERTA WHERE NumeroOferta = 3 AND CodigoArticulo = 'B'").toInt(), 2);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 2").toDouble(), 15);
    // Written behind the window's back, so pbRefrescarClick has to follow for the grid to read the
    // new state.
    Ejecutar("UPDATE LOFERTA SET Estado = 'Solicitada' WHERE NumeroOferta = 3 AND Linea = 2");
    w->pbRefrescarClick();
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
    EXPECT_EQ(w->LabelTotalOferta->text(), "35,00");
    ASSERT_EQ(w->Table2->RecordCount(), 2);
    EXPECT_EQ(w->ValorLinea(1, "Estado").toString().trimmed(), "Solicitada");

    // The text colour follows the line's state; generated lines sit on pale green.
    const QList<std::pair<QString, QColor>> colores = {{"Solicitada", QColor(0, 128, 0)},
                                                       {"Aceptada", QColor(255, 0, 0)},
                                                       {"Denegada", QColor(128, 128, 128)},
                                                       {"Sustituida", QColor(128, 0, 128)},
                                                       {"Ofertada", QColor()}};
    // ColorEstado is called on the class, without rows of the quote. For "Ofertada" it returns an
    // invalid QColor, which stands for no colour of its own and differs from black.
    for (const auto& [estado, color] : colores)
        EXPECT_EQ(TfOCLIOFER::ColorEstado(estado), color) << qPrintable(estado);
    // Leaves a picture of the window in the temporary folder to be looked at. No check depends on
    // it, and the next run overwrites it.
    QPixmap(w->grab()).save(QDir::temp().filePath("TfOCLIOFER.png"));
}

TEST_P(VentanaOfertas, ANewQuoteTakesItsNumberDatesAndTheCustomersDefaults)
{
    Ejecutar("UPDATE CLIENTE SET Nombre = 'Cliente Uno', TipoPortes = 'En Factura', ImportePortesPorDefecto = 15 "
             "WHERE Codigo = 1");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) VALUES "
             "(1, 'Envio', '2', 'Muelle', 'Puerto 2')");
    w->AgregarClick();
    // Quote 3 is the highest number there is, so the new one is proposed as 4 before anything is
    // saved.
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 4);
    EXPECT_EQ(w->Table1->FieldByName("EstadoGlobal")->AsString(), "Ofertada");
    // The validity follows the quote date by the days of its month.
    w->Table1->FieldByName("FechaOferta")->SetValue(QDateTime(QDate(2025, 2, 10), QTime(0, 0)));
    // Called directly, as setting the field by code does not leave the date box. February 2025 has
    // 28 days, so 10 February plus 28 days is 10 March.
    w->SalirFechaOferta();
    EXPECT_EQ(w->Table1->FieldByName("FechaValidez")->AsDateTime().date(), QDate(2025, 3, 10));
    // A customer that does not exist is refused; one that does gives its defaults, not its
    // address numbered 2.
    w->Table1->FieldByName("CodigoCliente")->SetValue(99);
    // False tells the caller that the box may not be left. The insert remains open, so the
    // customer can be corrected and the same quote carried on.
    EXPECT_FALSE(w->SalirCliente());
    EXPECT_TRUE(Mostrado("¡ No existe el cliente !"));
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    ASSERT_TRUE(w->SalirCliente());
    EXPECT_EQ(w->Table1->FieldByName("Nombre")->AsString().trimmed(), "Cliente Uno");
    // The postage amount comes from the customer's ImportePortesPorDefecto, set to 15 at the top
    // of this test.
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("ImportePortes")->AsFloat(), 15);
    EXPECT_TRUE(w->Table1->FieldByName("CodigoDireccionEnvio")->AsString().trimmed().isEmpty());
    ASSERT_TRUE(w->GrabarDatos()) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Leer("SELECT FKeyClaveRegistro FROM OFERTA WHERE NumeroOferta = 4").toString().trimmed(), "1");

    // A number typed inside the range kept for web quotes is refused.
    Ejecutar("UPDATE PARAGENE SET RangoOfertasWebDesde = 100, RangoOfertasWebHasta = 199");
    w->AgregarClick();
    // 150 lies between 100 and 199, the range just reserved. The check belongs to saving: the
    // field accepts the number and GrabarDatos refuses it.
    w->Table1->FieldByName("NumeroOferta")->SetValue(150);
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    sink.Clear();
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("No puede utilizar el número de oferta actual porque está reservado para Ofertas Web. "
                         "Cambie el dato por favor."));
    // After the refusal the quote is still being inserted. Cancelling drops it, and the count
    // confirms that no part of it was stored.
    w->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = 150").toInt(), 0);
}

TEST_P(VentanaOfertas, APostedLineIsOfferedAsTheCustomersSpecification)
{
    Ejecutar("UPDATE PARAOCLI SET AgregarPrecioAEspec = 'SI'");
    // Answers must be queued before the action, because the question is asked inside GrabarLinea
    // and is answered from this script at once.
    sink.Script({"NO"});
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(UltimoMensaje());
    EXPECT_TRUE(Mostrado("¿Desea generar una especificación para esta línea?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CLIEARTI WHERE CodigoCliente = 1 AND CodigoArticulo = 'A'").toInt(), 0);
    sink.Script({"SI"});
    // The price of 12 tells this line from the refused one at 10. Finding 12 in CLIEARTI shows
    // that the specification comes from the line just saved.
    ASSERT_TRUE(Linea("A", 3, 12)) << qPrintable(UltimoMensaje());
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioVenta FROM CLIEARTI WHERE CodigoCliente = 1 AND CodigoArticulo = 'A'").toDouble(),
                     12);
}

TEST_P(VentanaOfertas, DenialTurnsTheOpenLinesDeniedAndResolvesTheQuote)
{
    // Lines in the two open states and one already accepted, so that the denial has something to
    // change and something to leave alone.
    LineaOferta(3, 1, "Solicitada");
    LineaOferta(3, 2, "Ofertada");
    LineaOferta(3, 3, "Aceptada");
    w->pbRefrescarClick();
    EXPECT_EQ(w->EditEstadoGlobal->Text(), "Ofertada");
    sink.Script({"NO"});
    w->pbRechazar_DenegarLineasClick();
    EXPECT_TRUE(Mostrado("¿Está seguro de querer denegar las líneas solicitadas y ofertadas?"));
    // Answering "NO" leaves the lines as they were, though the command ran as far as its question.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3 AND Estado = 'Denegada'").toInt(), 0);
    sink.Script({"SI"});
    w->pbRechazar_DenegarLineasClick();
    EXPECT_EQ(EstadoLineaOferta(3, 1), "Denegada");
    EXPECT_EQ(EstadoLineaOferta(3, 2), "Denegada");
    EXPECT_EQ(EstadoLineaOferta(3, 3), "Aceptada");
    EXPECT_EQ(EstadoGlobal(3), "Resuelta");
    EXPECT_EQ(w->EditEstadoGlobal->Text(), "Resuelta");
    // The denial reason is typed only on a denied line.
    const auto motivoSoloLectura = [this] {
        // Searches by field name because the position of a column can change with the user's
        // layout. ReadOnly belongs to the whole column, not to a cell, so the window has to set it
        // again whenever the current line changes; hence the Locate before each check.
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == "CodigoMotivoDenegacion")
                return w->DBGrid1->Columns[i]->ReadOnly;
        return false;
    };
    ASSERT_TRUE(w->Table2->Locate("Linea", 3));
    EXPECT_TRUE(motivoSoloLectura());
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    EXPECT_FALSE(motivoSoloLectura());
}

TEST_P(VentanaOfertas, AHeaderSaveRewritesItsLinesCustomerAndDates)
{
    LineaOferta(3, 1);
    LineaOferta(3, 2);
    w->pbRefrescarClick();
    const QDateTime fecha(QDate(2026, 4, 2), QTime(0, 0));
    // Table1 must be in edit state before its field is written. The lines hold their own copy of
    // the quote date, so saving the header has to carry the change to both of them, which the
    // count of 2 proves.
    w->Table1->Edit();
    w->Table1->FieldByName("FechaOferta")->SetValue(fecha);
    ASSERT_TRUE(w->GrabarDatos()) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3 AND FechaOferta = ?", {fecha}).toInt(), 2);
}

TEST_P(VentanaOfertas, InsertionBeforeALineAndDeletionsThroughTheGrid)
{
    // The lines hold A, B and A. With B in the middle, its place shows how the lines were
    // renumbered.
    for (int l = 1; l <= 3; ++l)
        LineaOferta(3, l, "Ofertada", l == 2 ? "B" : "A", 1, 10);
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo) VALUES ('3/2', 'B')");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    // Line 2 and those after it move up; the new line takes number 2.
    ASSERT_TRUE(w->InsertarLineaAntes()) << qPrintable(UltimoMensaje());
    EXPECT_EQ(w->Table2->State(), dsInsert);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 3").toString().trimmed(), "B");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM RUTAAUX WHERE NumeroDocumento = '3/3'").toInt(), 1);
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(4);
    w->Table2->FieldByName("Precio")->SetValue(2);
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(UltimoMensaje());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 2").toDouble(), 4);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3").toInt(), 4);

    // Refused where a later line went into an order.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, NumeroOferta, LineaOferta) "
             "VALUES (1, 1, 'A', 1, 3, 4)");
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    sink.Clear();
    EXPECT_FALSE(w->InsertarLineaAntes());
    EXPECT_FALSE(UltimoMensaje().isEmpty());
    EXPECT_EQ(Leer("SELECT MAX(Linea) FROM LOFERTA WHERE NumeroOferta = 3").toInt(), 4);

    // A line's deletion takes its routing.
    ASSERT_TRUE(w->Table2->Locate("Linea", 3));
    sink.Script({"SI"});
    ASSERT_TRUE(w->EliminarLineaActual()) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 3").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM RUTAAUX WHERE NumeroDocumento = '3/3'").toInt(), 0);

    // The quote's deletion takes the rest, after asking.
    Ejecutar("DELETE FROM LPEDIDO");
    sink.Script({"NO"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = 3").toInt(), 1);
    // Answering "SI" to the same question removes the header and its remaining lines; the "NO"
    // before it left the quote in place.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = 3").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTA WHERE NumeroOferta = 3").toInt(), 0);
}

TEST_P(VentanaOfertas, TheCostCellTurnsRedWhenTheRoutingNowCostsOtherwise)
{
    // Set before Abrir below, so that the window starts with auxiliary routings in use.
    Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
    LineaOferta(3, 1);
    LineaOferta(3, 2);
    Ejecutar("UPDATE LOFERTA SET PrecioCosto = 5 WHERE NumeroOferta = 3");
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo) VALUES ('3/1', 'A'), ('3/2', 'A')");
    Ejecutar("UPDATE LOFERTA SET Estado = 'Aceptada' WHERE NumeroOferta = 3 AND Linea = 2");
    Abrir();
    // The routing costs nothing: the open line's cost differs, the accepted one is not looked at.
    EXPECT_TRUE(w->CosteDistintoRuta(0));
    EXPECT_FALSE(w->CosteDistintoRuta(1));
    // Painting again works nothing out again.
    const qint64 antes = sesion->Database->Conexion().StatementCount();
    // The answer has to come from memory, as the grid may ask for it at every painting. The
    // connection counts the statements it runs, so an unchanged count after three calls proves
    // that none of them reached the database.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w->CosteDistintoRuta(0));
    EXPECT_EQ(sesion->Database->Conexion().StatementCount(), antes);
}

TEST_P(VentanaOfertas, CalculatedColumnsAreReadOnceForTheQuoteShown)
{
    Ejecutar("INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (4, 'Precio alto')");
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('M1', 'Margen uno', 'Hoja Ruta Aux.')");
    LineaOferta(3, 1);
    LineaOferta(3, 2, "Denegada");
    Ejecutar("UPDATE LOFERTA SET CodigoMotivoDenegacion = 4 WHERE NumeroOferta = 3 AND Linea = 2");
    Ejecutar("UPDATE LOFERTA SET CodigoMargen = 'M1', TipoPrecio = 'Costo' WHERE NumeroOferta = 3 AND Linea = 1");
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo) VALUES ('3/1', 'A')");
    // A routing of another quote whose key reads alike belongs to no line here.
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo) VALUES ('32/2', 'A')");
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('LOFERTA', '3|2', 'Plano')");
    const auto columnaVisible = [this](const QString& campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Visible;
        return false;
    };
    // Without auxiliary routings the routing column and panel are hidden and say "NO".
    w->pbRefrescarClick();
    EXPECT_FALSE(columnaVisible("TieneRutaAuxiliar"));
    // isVisibleTo asks whether the panel itself has been hidden inside the window. isVisible would
    // also depend on the window and its other parents being on screen.
    EXPECT_FALSE(w->PanelRutaAuxiliar->isVisibleTo(w.get()));
    EXPECT_EQ(w->ValorLinea(0, "TieneRutaAuxiliar").toString(), "NO");

    Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
    Abrir();
    EXPECT_TRUE(columnaVisible("TieneRutaAuxiliar"));
    EXPECT_TRUE(w->PanelRutaAuxiliar->isVisibleTo(w.get()));
    // Read after Abrir, so the queries made while opening are already in the figure. The checks
    // below must not raise it, which shows that every looked-up value was in memory by then.
    const int antes = w->ConsultasCalculados();
    // The order is routing, margin, denial reason, documents. Row 0 has a routing and a margin;
    // its last column is two blanks, not an empty text. Row 1 has the reason and the document, and
    // "NO" for its routing because '32/2' is not '3/2'.
    const QStringList esperados = {"SI|Margen uno||  ", "NO||Precio alto|SI"};
    for (int fila = 0; fila < esperados.size(); ++fila)
        EXPECT_EQ(w->ValorLinea(fila, "TieneRutaAuxiliar").toString() + "|" +
                      w->ValorLinea(fila, "DescripcionMargen").toString() + "|" +
                      w->ValorLinea(fila, "LUCodigoMotivoDenegacion").toString() + "|" +
                      w->ValorLinea(fila, "DocumentacionElectronica").toString(),
                  esperados[fila])
            << fila;
    // Painting the grid again reads nothing more.
    w->DBGrid1->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(w->ConsultasCalculados(), antes);
    // Reading the lines again reads their values once, whatever their number.
    w->Table2->Refresh();
    EXPECT_EQ(w->ValorLinea(1, "LUCodigoMotivoDenegacion").toString(), "Precio alto");
    // One query more for two lines: the values are fetched together for the quote, not line by
    // line. A change that looks them up per row would show here as a larger figure.
    EXPECT_EQ(w->ConsultasCalculados(), antes + 1);
}

TEST_P(VentanaOfertas, StockFiguresOnlyOnTheStocksPage)
{
    LineaOferta(3, 1);
    w->pbRefrescarClick();
    // Changing the page is what fills or empties the stock boxes. They are filled on entering the
    // stocks page and emptied on leaving it, so no stock figure of another article can linger
    // there.
    w->PageControl1->SetActivePageIndex(0);
    EXPECT_TRUE(w->EditStock->text().isEmpty());
    w->PageControl1->SetActivePage(w->TabStocks);
    EXPECT_FALSE(w->EditStock->text().isEmpty());
    EXPECT_FALSE(w->EditDisponible->text().isEmpty());
    w->PageControl1->SetActivePageIndex(0);
    EXPECT_TRUE(w->EditStock->text().isEmpty());
}

TEST_P(VentanaOfertas, ZoveNetSendingNeedsTheSenderAndTheConfiguration)
{
    // Without a sender function there is nothing to call, so the button starts disabled.
    EXPECT_FALSE(w->pbEnviar_ZNE->isEnabled());
    QStringList enviados;
    // Records the document type and number instead of sending anything. The text returned is what
    // the window shows to the user, checked at the end of the test.
    TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = [&](const QString& tipo, int numero) {
        enviados << tipo + ":" + QString::number(numero);
        return QStringLiteral("Enviado con incidencias");
    };
    // Assigning the function does not tell the window. This call makes it work out again which of
    // its buttons can be used.
    w->AplicarVentanasRegistradas();
    EXPECT_TRUE(w->pbEnviar_ZNE->isEnabled());
    Tabla("PARAODET");
    Ejecutar("INSERT INTO PARAODET (IdRegistro, CodigoUsuarioZOVENET, ClaveAccesoZOVENET) VALUES (1, 'usuario', '')");
    // A user without its access code only gets the configuration message.
    w->pbEnviar_ZNEClick();
    EXPECT_TRUE(Mostrado("No tiene configurado el servicio de ZNE correctamente."));
    EXPECT_TRUE(enviados.isEmpty());
    Ejecutar("UPDATE PARAODET SET ClaveAccesoZOVENET = 'k'");
    // The configuration is now complete, so the window goes on to ask for confirmation. The
    // refusal stops the sending, but the access key has been read by then, and that reading is
    // what leaves it encrypted.
    sink.Script({"NO"});
    w->pbEnviar_ZNEClick();
    EXPECT_TRUE(enviados.isEmpty());
    // The access key left in clear is encrypted once it has been read.
    const QString clave = Leer("SELECT ClaveAccesoZOVENET FROM PARAODET").toString();
    EXPECT_TRUE(clave.startsWith(kMarcaSecretoCifrado)) << qPrintable(clave);
    sink.Script({"SI"});
    // This sending finds the key already stored in its encrypted form and still gets past the
    // configuration check.
    w->pbEnviar_ZNEClick();
    EXPECT_EQ(enviados, QStringList{"Oferta:3"});
    EXPECT_TRUE(Mostrado("Enviado con incidencias"));
}

TEST_P(VentanaOfertas, MarginsWindowOpensModallyAndTheTotalsFollowIt)
{
    QStringList abiertas;
    // With this hook set, the window reports which class it would open instead of opening it.
    // Setting it to null further down brings back the real opening.
    w->AbrirVentanaOferta = [&](const QString& clase, int) { abiertas << clase; };
    w->BotonesVentana.value("TfOCLIMAUX")->click(); // no margin code: nothing opens
    EXPECT_TRUE(abiertas.isEmpty());
    w->AbrirVentanaOferta = nullptr;
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Margen uno')");
    Ejecutar("UPDATE OFERTA SET CodigoMargen = 'M1' WHERE NumeroOferta = 3");
    // The auxiliary margins of a whole quote are keyed by its number alone, '3', where those of a
    // line use '3/1'. Resultado starts at 0 so that the recalculation has something to change.
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Expresion, Resultado) VALUES ('3', 1, '12,5', 0)");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->BotonesVentana.value("TfOCLIMAUX")->isEnabled());
    EXPECT_NE(w->EditTotalMargen->text(), "12,5");
    // The click further down does not return until the modal window closes, so the steps inside
    // that window are queued first with a zero timer, which fires in the modal window's own event
    // loop. The flag tells afterwards whether the window was found.
    bool abierta = false;
    // The margins are recalculated in the modal window, which is then closed.
    QTimer::singleShot(0, [&] {
        auto* margenes = qobject_cast<TfOCLIMAUX*>(QApplication::activeModalWidget());
        abierta = margenes != nullptr;
        if (!margenes)
            return;
        // The recalculation asks for confirmation, so its answer is queued here. pbSalirClick then
        // ends the modal loop and lets the outer click() return.
        sink.Script({"SI"});
        margenes->pbActualizarMargenesClick();
        margenes->pbSalirClick();
    });
    w->BotonesVentana.value("TfOCLIMAUX")->click();
    EXPECT_TRUE(abierta);
    // The expression '12,5' is written with a decimal comma and is stored as the number 12.5. The
    // total box changes without a refresh by the test, as the window rereads it when the modal one
    // closes.
    EXPECT_DOUBLE_EQ(Leer("SELECT Resultado FROM MARGNAUX WHERE NumeroDocumento = '3'").toDouble(), 12.5);
    EXPECT_EQ(w->EditTotalMargen->text(), "12,5");
}

TEST_P(VentanaOfertas, TheListingAndExcelCommandsAreInTheProgram)
{
    ASSERT_TRUE(w->BotonesVentana.contains("TfOCLILDOF"));
    EXPECT_TRUE(w->BotonesVentana.value("TfOCLILDOF")->isEnabled());
    EXPECT_TRUE(w->BotonesVentana.value("TfOCLIMAUX")->isEnabled());
    ASSERT_NE(w->pbExcel_Exportar, nullptr);
    EXPECT_TRUE(w->pbExcel_Exportar->isEnabled());
    EXPECT_EQ(w->pbExcel_Exportar->toolTip(), "Exportar a Excel");
    // Opening the listing depends on the active user's permissions, so one who may open it is set
    // before the click.
    UsuarioActivo("TOTAL");
    QStringList abiertas;
    w->AbrirVentanaOferta = [&](const QString& clase, int numero) { abiertas << clase + ":" + QString::number(numero); };
    w->BotonesVentana.value("TfOCLILDOF")->click();
    EXPECT_EQ(abiertas, QStringList{"TfOCLILDOF:3"});
}

TEST_P(VentanaOfertas, WithSeriesTheKeyAsksForASeriesThenNamesTheRecord)
{
    Ejecutar("UPDATE PARAOCLI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (12, 6)");
    // The Series parameter was changed with the window already open and Abrir is not called again,
    // so the window consults it when the new quote is started.
    w->AgregarClick();
    EXPECT_EQ(w->LabelNumeroOferta->text(), "Serie");
    w->EditNumeroOferta->SetText("99");
    EXPECT_FALSE(w->SalirNumero());
    EXPECT_TRUE(Mostrado("¡ No existe la Serie !"));
    EXPECT_EQ(w->LabelNumeroOferta->text(), "Serie");
    w->EditNumeroOferta->SetText("12");
    EXPECT_TRUE(w->SalirNumero());
    // Series 12 with 6 digits in all gives 12 followed by 0001, the first number of the series.
    // The label changes together with it, because the box now holds the quote's number and no
    // longer a series.
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 120001);
    EXPECT_EQ(w->LabelNumeroOferta->text(), "N.Registro");
    w->pbCancelarClick();
    EXPECT_EQ(w->LabelNumeroOferta->text(), "N.Oferta");
    // Without series the key is the quote's number from the start.
    Ejecutar("UPDATE PARAOCLI SET Series = 'NO'");
    w->AgregarClick();
    EXPECT_EQ(w->LabelNumeroOferta->text(), "N.Oferta");
    w->pbCancelarClick();
}

TEST_P(VentanaOfertas, ThePrintCommandGivesTheListingTheQuoteAsEachOfItsRanges)
{
    // Agent 4 and responsible 6 differ from the quote number 3 and from customer 1, so a value
    // copied into the wrong range would be noticed.
    Ejecutar("UPDATE OFERTA SET CodigoAgente = 4, CodigoResponsableCuenta = 6 WHERE NumeroOferta = 3");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 3));
    // The listing opens as a window of its own and w gives no pointer to it, so it is looked for
    // among the application's top-level widgets; null means that none is open.
    const auto listado = [] {
        TfOCLILDOF* abierto = nullptr;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<TfOCLILDOF*>(v))
                abierto = l;
        return abierto;
    };
    // A user refused the listing opens nothing.
    UsuarioActivo("SIN");
    w->BotonesVentana.value("TfOCLILDOF")->click();
    EXPECT_EQ(listado(), nullptr);
    UsuarioActivo("TOTAL");
    w->BotonesVentana.value("TfOCLILDOF")->click();
    TfOCLILDOF* abierto = listado();
    ASSERT_NE(abierto, nullptr);
    // From and to carry the same value in all five ranges, which narrows the listing to this
    // quote. The dates are compared as the boxes show them, day first.
    EXPECT_EQ(QStringList({abierto->DesdeOferta->Text(), abierto->HastaOferta->Text(), abierto->DesdeCliente->Text(),
                           abierto->HastaCliente->Text(), abierto->DesdeAgente->Text(), abierto->HastaAgente->Text(),
                           abierto->DesdeResponsable->Text(), abierto->HastaResponsable->Text(),
                           abierto->DesdeFecha->Text(), abierto->HastaFecha->Text()}),
              QStringList({"3", "3", "1", "1", "4", "4", "6", "6", "10/03/2026", "10/03/2026"}));
    // Nothing else here deletes this window. Left alive, a later search through the top-level
    // widgets would find it.
    delete abierto;
}

TEST_P(VentanaOfertas, PriceTitlesNameTheCurrencyAndTheZoomGivesTheLinesTheRoom)
{
    Tabla("MONEDA");
    Ejecutar("DELETE FROM MONEDA");
    // The three currencies cover the cases of the title: EUR and USD are put in brackets after the
    // name, while currency 3 is expected to leave the title bare.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
             "(1, 'Euro', 'EUR', 1, 2), (2, 'Dólar', 'USD', 1.1, 2), (3, 'Sin', '', 1, 2)");
    Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
    Abrir();
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(UltimoMensaje());
    w->pbRefrescarClick();
    const auto titulo = [&](const QString& campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Title.Caption;
        return QString();
    };
    EXPECT_EQ(titulo("Precio"), "Precio (EUR)");
    EXPECT_EQ(titulo("Importe"), "Importe (EUR)");
    const QList<std::pair<int, QString>> monedas = {{2, "Precio (USD)"}, {3, "Precio"}};
    for (const auto& [moneda, esperado] : monedas) {
        // The title changes as soon as the field does, before anything is saved. Cancelling puts
        // back currency 1 and ends the edit, so the next round starts from the same state.
        w->Table1->Edit();
        w->Table1->FieldByName("CodigoMoneda")->SetValue(moneda);
        EXPECT_EQ(titulo("Precio"), esperado) << moneda;
        w->pbCancelarClick();
    }

    // Down: footer and routing panel out of sight; released: both back with the totals.
    auto* pie = w->findChild<QWidget*>("PanelPie");
    ASSERT_NE(pie, nullptr);
    ASSERT_NE(w->pbGrid_Zoom, nullptr);
    EXPECT_TRUE(w->PanelRutaAuxiliar->isVisibleTo(w.get()));
    w->pbGrid_Zoom->click();
    EXPECT_FALSE(pie->isVisibleTo(w.get()));
    EXPECT_FALSE(w->PanelRutaAuxiliar->isVisibleTo(w.get()));
    ASSERT_TRUE(Linea("B", 3, 5));
    // The line just saved adds 15, yet the label still says 20,00: the totals are not worked out
    // while the footor is hidden. Releasing the zoom brings them up to date at 35,00.
    EXPECT_EQ(w->LabelSubtotal->text(), "20,00");
    w->pbGrid_Zoom->click();
    EXPECT_TRUE(pie->isVisibleTo(w.get()));
    EXPECT_TRUE(w->PanelRutaAuxiliar->isVisibleTo(w.get()));
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
}

TEST_P(VentanaOfertas, LeavingADiscountBoxSavesTheEditedHeader)
{
    // The box has no member of the window to reach it by, so it is found by its object name;
    // renaming it would break this search.
    auto* dto = w->PageControl1->findChild<TDBEdit*>("EditDtoComercial");
    ASSERT_NE(dto, nullptr);
    ASSERT_TRUE(dto->OnExit);
    w->Table1->Edit();
    w->Table1->FieldByName("DtoComercial")->SetValue(10);
    // Runs the handler that leaving the box would run, without depending on the keyboard focus,
    // which a test cannot count on. Coming back to browse state shows that the header was posted.
    dto->OnExit(dto);
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Leer("SELECT DtoComercial FROM OFERTA WHERE NumeroOferta = 3").toDouble(), 10);
    // A quote being typed is saved by its own confirmation, not by a discount box.
    w->AgregarClick();
    ASSERT_EQ(w->Table1->State(), dsInsert);
    dto->OnExit(dto);
    // Still inserting: the handler saves a header in edit state, but lets one in insert state be.
    EXPECT_EQ(w->Table1->State(), dsInsert);
    w->pbCancelarClick();
}

TEST_P(VentanaOfertas, TheAttachedWordDocumentIsDeletedOnlyWhenConfirmed)
{
    // Three rows that differ in one part of the key at a time: the one to delete, the same object
    // for quote 30, and another object of quote 3. A deletion that matched the key loosely would
    // take more than one.
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('OFERTA', '3', 'DocumentoWord'), "
             "('OFERTA', '30', 'DocumentoWord'), ('OFERTA', '3', 'Foto')");
    const auto quedan = [&] { return Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(); };
    sink.Script({"NO"});
    w->pbBorrar_DocumentoWord->click();
    EXPECT_TRUE(Mostrado("¿Desea eliminar el documento adjunto definitivamente?"));
    EXPECT_EQ(quedan(), 3);
    sink.Script({"SI"});
    w->pbBorrar_DocumentoWord->click();
    // Only the quote's own Word document goes: not quote 30's, not its other attachments.
    EXPECT_EQ(quedan(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = '3' AND IdObjeto = 'DocumentoWord'").toInt(), 0);
}

TEST_P(VentanaOfertas, TheEMailButtonMailsTheCurrentQuoteThroughTheQuoteListing)
{
    QStringList listadas;
    // Takes the place of the function that prints a quote to PDF. It notes quote and customer and
    // reports a failure, so the command ends with the error message and no mail is put together.
    TMDOfertas::ListadoOfertaPDF() = [&](qint32 oferta, qint32 cliente, qint32, qint32, const QString&,
                                         const QString&, const QString&, QString& error) {
        listadas << QString::number(oferta) + "/" + QString::number(cliente);
        error = "Selección incorrecta";
        return false;
    };
    ASSERT_TRUE(w->pbMailing_EnviarEMail->isEnabled());
    // A user without the quote listing gets nothing printed.
    UsuarioActivo("SIN");
    w->pbMailing_EnviarEMail->click();
    EXPECT_TRUE(listadas.isEmpty());
    UsuarioActivo("TOTAL");
    w->pbMailing_EnviarEMail->click();
    EXPECT_EQ(listadas, QStringList{"3/1"});
    EXPECT_TRUE(UltimoMensaje().contains("Selección incorrecta")) << qPrintable(UltimoMensaje());
    // While the quote is being edited nothing is mailed.
    w->Table1->Edit();
    w->pbMailing_EnviarEMail->click();
    // The count stays at the one listing made before. The edit is cancelled afterwards, so the
    // header is not left open when the window is destroyed.
    EXPECT_EQ(listadas.size(), 1);
    w->Table1->Cancel();
    // This hook is shared by the whole program, and the function above refers to a local list. The
    // real printing function is put back, not null, for the tests that follow.
    TMDOfertas::ListadoOfertaPDF() = &TfOCLILDOF::ImprimirOfertaPDF;
}

TEST_P(VentanaOfertas, ImportedQuotesPassTheLineChecksAndAFileWithABadRowLeavesNothing)
{
    UsarFichero();
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(UltimoMensaje());
    ASSERT_TRUE(Linea("B", 3, 5)) << qPrintable(UltimoMensaje());
    Ejecutar("UPDATE LOFERTA SET Estado = 'Aceptada' WHERE NumeroOferta = 3");
    w->pbRefrescarClick();
    sink.Script({"NO"}); // without the field-list lines
    w->pbExportar->click();
    // The quote under another number: its header, then its lines.
    QStringList filas;
    // Changes the quote number from 3 to 7 by replacing the first character, which works because
    // the number has a single digit.
    for (const QString& f : Filas())
        filas << "7" + f.mid(1);
    // One header and two lines. The second field is the line number, with 0 marking the header:
    // rows 0 and 2 begin "7@0@" and "7@2@".
    ASSERT_EQ(filas.size(), 3);
    ASSERT_TRUE(filas[0].startsWith("7@0@")) << qPrintable(filas[0]);
    ASSERT_TRUE(filas[2].startsWith("7@2@")) << qPrintable(filas[2]);

    // Rows that cannot be stored: nothing is written, and the message names the row.
    QString desconocido = filas[2];
    desconocido.replace("@B@", "@NOEXISTE@");
    struct TCaso {
        const char* nombre;
        QStringList filas;
        QString motivo;
    };
    // The first case fails on its last row, when a header and a valid line have already gone by,
    // and those must be undone as well. The second has lines with no header before them, and the
    // third uses a number already taken.
    const TCaso casos[] = {
        {"un artículo que no existe", {filas[0], filas[1], desconocido}, "Oferta 7, línea 2: ¡ No existe el artículo NOEXISTE !"},
        {"líneas sin su cabecera", {filas[1], filas[2]}, "Oferta 7, línea 1: la línea no sigue a la cabecera"},
        {"una oferta que ya existe", {"3" + filas[0].mid(1), "3" + filas[1].mid(1)}, "Oferta 3: no ha podido grabarse."},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribir(c.filas);
        // Taken before the import and compared after it. Equality shows that nothing of the rows
        // accepted before the bad one was left behind.
        const QString antes = Todo();
        sink.Clear();
        sink.Script({"SI"});
        w->pbImportar->click();
        EXPECT_TRUE(MostradoQueEmpieza("¡No se ha importado ninguna oferta! Motivo: " + c.motivo))
            << qPrintable(UltimoMensaje());
        EXPECT_EQ(Todo(), antes);
        // A failed import also leaves the window where it was, on quote 3; a good one moves it to
        // the imported quote, as checked further down.
        EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 3);
    }

    // The whole file: a new quote whose lines keep their prices and whose state follows them.
    Escribir(filas);
    sink.Clear();
    sink.Script({"SI"});
    w->pbImportar->click();
    EXPECT_FALSE(MostradoQueEmpieza("¡No se ha importado")) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe, Estado FROM LOFERTA WHERE NumeroOferta = 7 "
                    "ORDER BY Linea"),
              "1,A,2,20,Aceptada;2,B,3,15,Aceptada");
    // Both lines arrive accepted and none is open, so the new quote's state is "Resuelta". It is
    // worked out from the imported lines, as with the denial.
    EXPECT_EQ(EstadoGlobal(7).trimmed(), "Resuelta");
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 7);
    EXPECT_EQ(w->LabelTotalOferta->text(), "35,00");
}

TEST_P(VentanaOfertas, TheLinePopupRestoresTheLayoutTogglesTheSelectionAndTakesTheRoutingCost)
{
    Ejecutar("UPDATE PARAOCLI SET RutasAuxiliaresActivadas = 'SI'");
    LineaOferta(3, 1);
    // The figures agree with each other before the command: a cost of 5 plus a 30 % profit is 6.5.
    Ejecutar("UPDATE LOFERTA SET TipoPrecio = 'Costo', PorcentajeBeneficio = 30, PrecioCosto = 5, Precio = 6.5 "
             "WHERE NumeroOferta = 3 AND Linea = 1");
    Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo) VALUES ('3/1', 'A')");
    Abrir();
    ASSERT_NE(w->DBGrid1->PopupMenu(), nullptr);
    for (TMenuItem* item : {w->ActualizarPrecioCosto1, w->RestaurarConfiguracionRejilla1, w->SeleccionMultiple1,
                            w->LanzarPedidoOrdenes1})
        ASSERT_NE(item, nullptr);
    // The launch needs production's service, not in the program here.
    EXPECT_FALSE(w->LanzarPedidoOrdenes1->Enabled());

    // The routing now costs 10: the line takes it, and its price follows with its profit.
    Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Variable, Expresion, Resultado) "
             "VALUES ('3/1', 1, 'Margen', 0, '10', 10)");
    w->ActualizarPrecioCosto1->Click();
    // The command changes the line but does not save it: cost 10, and price 10 x 1.30 = 13. It is
    // stored when GrabarLinea runs, and the user can still cancel before that.
    ASSERT_EQ(w->Table2->State(), dsEdit);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("PrecioCosto")->AsFloat(), 10);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Precio")->AsFloat(), 13);
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(UltimoMensaje());
    EXPECT_EQ(Texto("SELECT PrecioCosto, Precio, Importe FROM LOFERTA WHERE NumeroOferta = 3 AND Linea = 1"), "10,13,13");
    // A line priced otherwise keeps its cost.
    Ejecutar("UPDATE LOFERTA SET TipoPrecio = 'Tarifa' WHERE NumeroOferta = 3");
    Ejecutar("UPDATE MARGNAUX SET Resultado = 20");
    w->ActualizarPrecioCosto1->Click();
    // The routing now costs 20, but the line is priced by "Tarifa" and not by "Costo". It is not
    // even put into edit state, and the stored cost remains 10.
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCosto FROM LOFERTA WHERE NumeroOferta = 3").toDouble(), 10);

    // Multiple selection on and off.
    w->SeleccionMultiple1->Click();
    EXPECT_TRUE(w->DBGrid1->Options() & dgMultiSelect);
    w->SeleccionMultiple1->Click();
    EXPECT_FALSE(w->DBGrid1->Options() & dgMultiSelect);

    // The layout the user changed is kept on closing and given up from the menu.
    w->DBGrid1->Columns.Move(2, 0);
    w->DBGrid1->LayoutChanged();
    // Notes the moved column as a change of layout, since Columns.Move was made by code and not
    // with the mouse. Closing then has something to ask about.
    modulo->GuardarRejillaCambiada(w->DBGrid1, 0, 0);
    sink.Script({"SI"}); // keep the changed layout
    // The window deletes itself after Close. w gives up its ownership first; otherwise Abrir or
    // TearDown would delete it a second time.
    TfOCLIOFER* cerrada = w.release();
    cerrada->Close();
    // A deferred deletion waits for the event loop, which a test does not return to. Sending it by
    // hand makes the window go now, before the saved layout is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);
    Abrir();
    w->RestaurarConfiguracionRejilla1->Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

TEST_P(VentanaOfertas, TheCurrencyListBringsItsRateAndTheVersionListTheArticlesVersions)
{
    Tabla("MONEDA");
    Ejecutar("DELETE FROM MONEDA");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
             "(1, 'Euro', 'EUR', 1, 2), (2, 'Dólar', 'USD', 1.25, 2)");
    Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI'");
    Ejecutar("UPDATE ARTICULO SET OtrasVersiones = ? WHERE Codigo = 'A'", {"V1\r\nV2\r\n"});
    LineaOferta(3, 1, "Ofertada", "A");
    LineaOferta(3, 2, "Ofertada", "B");
    Abrir();
    ASSERT_NE(w->EditCodigoMoneda, nullptr);
    ASSERT_EQ(w->EditCodigoMoneda->count(), 2);
    // Changing the index by code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is emitted by hand after it. The item is looked up by the name shown, as
    // the list's order is not assumed.
    const auto elegir = [&](int codigo) {
        const int i = w->EditCodigoMoneda->findText(codigo == 2 ? "Dólar" : "Euro");
        ASSERT_GE(i, 0);
        w->EditCodigoMoneda->setCurrentIndex(i);
        emit w->EditCodigoMoneda->activated(i);
    };
    // Chosen on a quote shown: the header takes the rate and is saved at once.
    elegir(2);
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    EXPECT_EQ(Texto("SELECT CodigoMoneda, Cambio FROM OFERTA WHERE NumeroOferta = 3"), "2,1.25");
    const auto columna = [&](const QString& campo) -> TColumn* {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i];
        return nullptr;
    };
    ASSERT_NE(columna("Precio"), nullptr);
    EXPECT_EQ(columna("Precio")->Title.Caption, "Precio (USD)");
    // A currency the list does not know leaves the rate at 1.
    Ejecutar("UPDATE OFERTA SET CodigoMoneda = 9, Cambio = 3 WHERE NumeroOferta = 3");
    // Brings the directly written currency and rate into the window. The rate of 3 is there to be
    // replaced, so that the 1 expected afterwards cannot be a value left untouched.
    w->Table1->Refresh();
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoMoneda")->SetValue(9);
    // Currency 9 is not in the list and cannot be chosen there, so the handler is called directly.
    // It also saves the header, as the query below reads the new rate from the database.
    w->EditCodigoMonedaClick();
    EXPECT_EQ(Texto("SELECT CodigoMoneda, Cambio FROM OFERTA WHERE NumeroOferta = 3"), "9,1");

    // The version of a line is picked among its article's other versions; an article without
    // them leaves the list as it was.
    ASSERT_NE(columna("Version"), nullptr);
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    // The versions are stored as one text with a version per line; the final line end adds no
    // empty choice.
    EXPECT_EQ(columna("Version")->PickList, QStringList({"V1", "V2"}));
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    EXPECT_EQ(columna("Version")->PickList, QStringList({"V1", "V2"}));
}

TEST_P(VentanaOfertas, ViewersOfPendingQuantitiesRevisionsAndRouteSheets)
{
    LineaOferta(3, 1, "Ofertada", "A");
    LineaOferta(3, 2, "Ofertada", "B");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    // The stock module's viewers, on the current line's article.
    QStringList titulos;
    // Keeps the first line of the parameters, where the viewer's title is, and opens nothing. The
    // empty answer means that no record was picked.
    modulo->MantenimientoLista = [&](const QString& parametros, const QString&) {
        titulos << parametros.section("\r\n", 0, 0);
        return QString();
    };
    for (const char* boton : {"pbVer_DesglosePendienteEnviar", "pbVer_DetallePendienteRecibir", "pbVer_PendienteFabricar"}) {
        auto* b = w->findChild<QPushButton*>(boton);
        ASSERT_NE(b, nullptr) << boton;
        EXPECT_TRUE(b->isEnabled()) << boton;
        b->click();
    }
    modulo->MantenimientoLista = nullptr;
    ASSERT_EQ(titulos.size(), 3) << qPrintable(titulos.join("|"));
    EXPECT_TRUE(titulos[0].endsWith("Pendiente de Enviar del Artículo: B")) << qPrintable(titulos[0]);
    EXPECT_TRUE(titulos[1].endsWith("Pendiente de Recibir del Artículo: B")) << qPrintable(titulos[1]);

    // The revision history and the route sheets are other windows, opened once registered (the
    // quote query may have been registered by an earlier test of this program).
    TRegistroClases::Instance().Eliminar(QStringLiteral("TfOCLICOFE"));
    TRegistroClases::Instance().Eliminar(QStringLiteral("TfPRODLDRA"));
    w->AplicarVentanasRegistradas();
    EXPECT_FALSE(w->pbVer_HistorialRevisionesOferta->isEnabled());
    EXPECT_FALSE(w->pbImprimir2_DocumentosRutasAuxiliares->isEnabled());
    // Any form will do, as the window looks at whether the name is registered. The second call to
    // AplicarVentanasRegistradas is needed because it does not notice the registration by itself.
    RegistrarClaseVentana<TForm>(QStringLiteral("TfOCLICOFE"));
    RegistrarClaseVentana<TForm>(QStringLiteral("TfPRODLDRA"));
    w->AplicarVentanasRegistradas();
    EXPECT_TRUE(w->pbVer_HistorialRevisionesOferta->isEnabled());
    EXPECT_TRUE(w->pbImprimir2_DocumentosRutasAuxiliares->isEnabled());
    QStringList abiertas;
    w->AbrirVentanaOferta = [&](const QString& clase, int numero) { abiertas << clase + ":" + QString::number(numero); };
    w->pbVer_HistorialRevisionesOferta->click();
    EXPECT_TRUE(Mostrado("La oferta N.3 no tiene revisiones"));
    EXPECT_TRUE(abiertas.isEmpty());
    // Quote 3 revised as 30: both show the history of the chain's first quote, 3.
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, EstadoGlobal, NumeroOfertaOrigen) "
             "VALUES (30, 1, 1, 1, 'Ofertada', 3)");
    // The new row is found without a refresh, so the revisions are looked up in the database at
    // the click. The refresh that follows is for the window to be able to move to quote 30.
    w->pbVer_HistorialRevisionesOferta->click();
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 30));
    w->pbVer_HistorialRevisionesOferta->click();
    // From quote 30 the command goes back through NumeroOfertaOrigen to 3, so both clicks ask for
    // the same history.
    EXPECT_EQ(abiertas, QStringList({"TfOCLICOFE:3", "TfOCLICOFE:3"}));

    // The route sheets of the current line, or of the whole quote, by quote and line number.
    w->AbrirVentanaOferta = nullptr;
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 3));
    ASSERT_TRUE(w->Table2->Locate("Linea", 2));
    // Answers the question, clicks, and identifies the window opened by the properties it was
    // given. That window is deleted so that the next call finds its own; topLevelWidgets returns a
    // list by value, so deleting during the loop does not alter it.
    const auto hojas = [&](const char* respuesta) {
        sink.Script({respuesta});
        w->pbImprimir2_DocumentosRutasAuxiliares->click();
        QString abierta;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (v->property("LineaOferta").isValid()) {
                abierta = v->property("NumeroOferta").toString() + "/" + v->property("LineaOferta").toString() + " " +
                          v->property("HastaRuta").toString();
                delete v;
            }
        return abierta;
    };
    EXPECT_EQ(hojas("NO"), "3/2 zzzzzzzzzz");
    EXPECT_EQ(hojas("SI"), "3/0 zzzzzzzzzz");
    TRegistroClases::Instance().Eliminar("TfOCLICOFE");
    TRegistroClases::Instance().Eliminar("TfPRODLDRA");
}

TEST_P(VentanaOfertas, TheProgrammableListingOffersTheLinesAndTheCopyTakesThem)
{
    TRegistroClases& registro = TRegistroClases::Instance();
    // The creator returns no form because the window is never opened here; its name in the
    // registry is enough for the command to be offered.
    registro.RegistrarVentana(QStringLiteral("TfGENECPRO"), [](QWidget*) -> TForm* { return nullptr; });
    Abrir();
    // Removed as soon as the window has been built with the command, so the name does not stay
    // registered for other tests even if this one fails later.
    registro.Eliminar(QStringLiteral("TfGENECPRO"));
    TDataSet* listado = nullptr;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) { listado = ds; };
    const struct {
        const char* respuesta;
        TDataSet* tabla;
    } casos[] = {{"SI", w->Table2->DataSet()}, {"NO", w->Table1->DataSet()}};
    for (const auto& c : casos) {
        listado = nullptr;
        sink.Clear();
        sink.Script({c.respuesta});
        w->ListadoProgramable1->Click();
        EXPECT_TRUE(Mostrado("¿Desea realizar el Listado Programable de las Líneas?"));
        EXPECT_EQ(listado, c.tabla) << c.respuesta;
    }
    modulo->ListadoProgramable = nullptr;
    // A quote goes to another company with its lines.
    EXPECT_EQ(w->TablasLineasCopia(), QList<TXOQTable*>{w->Table2});
}

TEST_P(VentanaOfertas, TheDocumentsButtonFollowsTheQuoteShown)
{
    Tabla("DOCUTRON");
    // A second quote without documents, to move to and back from. The button's ConDocumentos mark
    // must follow the record shown and not stay as the previous quote left it.
    Cabecera(4);
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) "
             "VALUES ('OFERTA', '3', 'Plano', '/tmp/plano.pdf')");
    w->pbRefrescarClick();
    ASSERT_NE(w->pbDocumentacionElectronica, nullptr);
    EXPECT_EQ(w->pbDocumentacionElectronica->toolTip(), "Acceso a la Documentación Electrónica");
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 3));
    EXPECT_TRUE(w->pbDocumentacionElectronica->isEnabled());
    EXPECT_TRUE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 4));
    EXPECT_FALSE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
}

TEST_P(VentanaOfertas, HeaderLookUpsListAgentsPaymentTermsCarriersAndQuoteMargins)
{
    for (const char* t : {"AGENTE", "TRANSPRT"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Ana'), (2, 'Bea')");
    Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado'), (2, 'A 30 días')");
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (1, 'Zeta'), (2, 'Alfa')");
    // One margin of each type. M1 belongs to routings and must stay out of the header's list,
    // which offers M2 alone.
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES "
             "('M1', 'De ruta', 'Hoja Ruta Aux.'), ('M2', 'De oferta', 'Oferta')");
    Abrir();
    const auto combo = [&](const QString& campo) { return w->findChild<TDBLookupComboBox*>("Edit" + campo); };
    // Gives the texts in the order shown. A missing combo gives an empty list, so the comparison
    // fails instead of the test crashing on a null pointer.
    const auto lista = [&](const QString& campo) {
        QStringList l;
        if (TDBLookupComboBox* c = combo(campo))
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
        return l;
    };
    // Carriers by their second index (name); payment terms, whose table has none, by code; the
    // margins of quotes only.
    EXPECT_EQ(lista("CodigoAgente"), QStringList({"Ana", "Bea"}));
    EXPECT_EQ(lista("CodigoFPago"), QStringList({"Contado", "A 30 días"}));
    // Code 1 is Zeta and code 2 is Alfa, so Alfa coming first shows that the order is by name and
    // not by code.
    EXPECT_EQ(lista("CodigoTransporte"), QStringList({"Alfa", "Zeta"}));
    EXPECT_EQ(lista("CodigoReexpedidor"), QStringList({"Alfa", "Zeta"}));
    EXPECT_EQ(lista("CodigoMargen"), QStringList({"De oferta"}));
    // A choice writes its code into the quote shown.
    const auto elegir = [&](const QString& campo, const QString& texto) {
        TDBLookupComboBox* c = combo(campo);
        ASSERT_NE(c, nullptr) << qPrintable(campo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << qPrintable(texto);
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    elegir("CodigoAgente", "Bea");
    elegir("CodigoFPago", "A 30 días");
    elegir("CodigoTransporte", "Alfa");
    elegir("CodigoReexpedidor", "Zeta");
    elegir("CodigoMargen", "De oferta");
    ASSERT_TRUE(w->GrabarDatos());
    // The codes are stored, not the names: agent Bea is 2, the carrier Alfa is 2 and the
    // forwarding carrier Zeta is 1. The last two share one table, and their different codes show
    // that they do not overwrite each other.
    EXPECT_EQ(Texto("SELECT CodigoAgente, CodigoFPago, CodigoTransporte, CodigoReexpedidor, CodigoMargen "
                    "FROM OFERTA WHERE NumeroOferta = 3"),
              "2,2,2,1,M2");
}

TEST_P(VentanaOfertas, DoubleClicksSearchTheCustomerItsShippingAddressAndContact)
{
    Tabla("CONTACTO");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
             "VALUES (2, 'Otro', 'Nacional', 1, 'Debidos', 0)");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) VALUES "
             "(2, 'Envio', '1', 'Muelle', 'Puerto 1'), (2, 'Envio', '2', 'Otro', 'Puerto 2')");
    Ejecutar("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre) VALUES "
             "('CLIENTE', '2', 'C1', 'Luisa Pérez'), ('CLIENTE', '2', 'C2', 'Otra')");
    QStringList busquedas;
    QVariant respuesta;
    // Puts the global search function back in its destructor. A failed ASSERT leaves the test
    // early, and even then the function set below, which refers to local variables, does not
    // survive it.
    struct TRestaurar {
        std::function<QVariant(const QString&, const QString&)> antes = InteraccionDatos().BuscarRegistro;
        ~TRestaurar() { InteraccionDatos().BuscarRegistro = antes; }
    } restaurar;
    // Stands in for the search dialog: it notes the table and filter asked for and returns the key
    // values prepared by dobleClic.
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString& filtro) -> QVariant {
        busquedas << tabla + ":" + filtro;
        return respuesta;
    };
    auto* contacto = w->findChild<TDBEdit*>("EditPersonaContacto");
    ASSERT_NE(contacto, nullptr);
    // The list is the key of the chosen record, in the order of its table: customer, type and
    // number for an address; table, customer and code for a contact. An empty list is a search
    // closed without choosing.
    const auto dobleClic = [&](QWidget* caja, const QVariantList& elegido) {
        respuesta = elegido;
        EventosDe(caja)->OnDblClick(caja);
    };
    // The customer, with its defaults (its first shipping address among them).
    dobleClic(w->EditCodigoCliente, {"2"});
    EXPECT_EQ(w->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 1");
    // Another of its shipping addresses, and one of its contacts.
    dobleClic(w->EditCodigoDireccion, {"2", "Envio", "2"});
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 2");
    dobleClic(contacto, {"CLIENTE", "2", "C1"});
    EXPECT_EQ(w->Table1->FieldByName("PersonaContacto")->AsString(), "Luisa Pérez");
    // The address and contact filters name customer 2, just chosen and not yet saved, so they are
    // built from the header being edited and not from the stored quote.
    EXPECT_EQ(busquedas, (QStringList{"CLIENTE:", "DIRCCION:CodigoCliente = 2 AND Tipo = 'Envio'",
                                      "CONTACTO:CodigoTabla = '2' AND NombreTabla = 'CLIENTE'"}));
    // A search left without a choice changes nothing.
    for (QWidget* caja : {static_cast<QWidget*>(w->EditCodigoCliente), static_cast<QWidget*>(contacto)})
        dobleClic(caja, {});
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Texto("SELECT CodigoCliente, CodigoDireccionEnvio, Direccion, PersonaContacto FROM OFERTA "
                    "WHERE NumeroOferta = 3"),
              "2,2,Puerto 2,Luisa Pérez");
}

TEST_P(VentanaOfertas, ExcelExportWritesTheWorkbookAndOffersToOpenIt)
{
    LineaOferta(3, 1, "Ofertada", "A", 2, 10);
    w->pbRefrescarClick();
    QStringList propuestos, abiertos;
    QString elegido = carpeta.File("Oferta3.XLSX");
    modulo->DialogoArchivo = [&](const QString& titulo, const QString& filtro, const QString& propuesto, bool) {
        propuestos << titulo << filtro << propuesto;
        return elegido;
    };
    modulo->AbrirArchivoEscritorio = [&](const QString& ruta) {
        abiertos << ruta;
        return true;
    };
    // A name in capitals gets ".xlsx" as well; the user opens the workbook.
    sink.Clear();
    sink.Script({"SI"});
    w->pbExcel_ExportarClick();
    EXPECT_EQ(propuestos, QStringList({"Introduzca el nombre del fichero Excel nuevo",
                                       "Archivos Excel (*.xlsx)|*.XLSX|Todos los Archivos (*.*)", "Oferta3.xlsx"}));
    // The extension is compared with its case: "Oferta3.XLSX" does not count as ending in ".xlsx",
    // so it is added and the file is "Oferta3.XLSX.xlsx".
    const QString escrito = carpeta.File("Oferta3.XLSX.xlsx");
    EXPECT_GT(QFileInfo(escrito).size(), 0);
    EXPECT_TRUE(Mostrado("¿Desea editar el documento en Excel en este momento?"));
    EXPECT_EQ(abiertos, QStringList{escrito});

    // An existing file in silent mode is kept, and nothing more is asked.
    QFile existente(carpeta.File("Existente.xlsx"));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("antes");
    existente.close();
    elegido = existente.fileName();
    sink.Clear();
    // In silent mode the user is not asked whether to overwrite. The content "antes" must survive,
    // and the desktop opener must not be called again, so abiertos keeps its single entry.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    w->pbExcel_ExportarClick();
    // TMensajeria is one object for the whole program, so the silent mode is withdrawn straight
    // after the export and before any check that could leave the test.
    TMensajeria::Instance().SetGradoSilencioProceso({});
    ASSERT_TRUE(existente.open(QIODevice::ReadOnly));
    EXPECT_EQ(existente.readAll(), "antes");
    EXPECT_EQ(abiertos.size(), 1);

    // A cancelled dialog or a name with nothing before its first dot ends it silently.
    for (const QString& nada : {QString(), carpeta.File(".xlsx")}) {
        elegido = nada;
        sink.Clear();
        w->pbExcel_ExportarClick();
        EXPECT_TRUE(sink.Shown().isEmpty());
    }
    // The opener refers to local lists, so it is removed here. The dialog hook, which does the
    // same, is cleared by TearDown.
    modulo->AbrirArchivoEscritorio = nullptr;
}

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed quote is dropped.
TEST_P(VentanaOfertas, TheHeaderIsSavedAsTheLinesAreEntered)
{
    // The walk through the header and lines is kept in a helper that takes the document's window,
    // grid and line table. Leer is passed inside a function because it belongs to the fixture,
    // which the helper does not know.
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    recorrido.Recorrer({{{"CodigoCliente", "1"}, {"SuReferencia", "SR-9"}},
                        "CodigoCliente",
                        "¡Debe asignar el Código del Cliente!",
                        {{"CodigoArticulo", "A"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LOFERTA"});
}

// Without this line GoogleTest would have no parameter values for the TEST_P cases above, and none
// of them would run. It goes after the tests and repeats each one for the engines.
INSTANTIATE_FOR_ENGINES(VentanaOfertas);
