// The movement document listing: the engine's table filled with its 26 columns, the article
// range as values (an empty start takes the movements without article), the checks, and the
// document printed to a PDF that qpdf accepts and pdftotext reads back.
#include "stock/AlmacenFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "stock/windows/TfALMALDMO.h"
#include "stock/windows/TfALMALFAR.h"
#include "stock/windows/TfALMAMOVI.h"
#include "support/HerramientasExternas.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

// Drives two listing windows unattended, through their own controls, on each database engine the
// suite is instantiated for. The fixture seeds three movements and sets the print flags. A test
// then adds a print format, opens a window, sets its range and a PDF destination, and starts the
// listing. The results are read from the window's counters, from the temporary tables it was told
// to keep and from the PDF. The flags, the Esc mark and the static range fields outlive a window,
// so whoever sets them has to put them back.
class ListadoMovimientos : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        // A skip or fatal failure inside the base SetUp ends only that function, so it must be
        // checked here before touching a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // These flags belong to the process, not to one window, which is why TearDown sets them to
        // false again.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Articulo("A");
        Articulo("B'Q");
        Insertar({.articulo = "A", .tipo = "EC", .cantidad = 12, .precio = 2.5});
        Insertar({.articulo = "B'Q", .tipo = "EC", .cantidad = 3, .precio = 1});
        // Written with plain SQL because this movement needs NULL as its article. It is what
        // separates the two listings of the first test: three movements with an empty start, one
        // with a start given.
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Auto)"
                 " VALUES (900, NULL, ?, ?, 'R', 1, 'SI')", {Dia(5), Hora(9)});
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early, and resetting the flags is harmless
        // then.
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        AlmacenTest::TearDown();
    }
    // Called by each test rather than by SetUp, because the first test needs a listing attempt
    // while no format exists.
    void Formato()
    {
        // The layout goes in as a bound value, line breaks included. The fixed text and the
        // DescripcionMovimiento field are what the PDF test later looks for in the extracted text.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion,"
                 " Instrucciones) VALUES ('MOV', 'Movimiento', 'Movimiento Almacen', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Movimiento\nCamp=50;10;0;NumeroMovimiento\n"
                                 "Camp=10;20;0;CodigoArticulo\nCamp=60;20;0;DescripcionMovimiento\n"
                                 "Camp=10;30;0;Cantidad\n")});
    }
};

TEST_P(ListadoMovimientos, TablaDelMotorYRangoDeArticulos)
{
    TfALMALDMO w(nullptr, almacen.get());
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe definir el Formato del Impreso"));
    Formato();
    // A second window is opened once the format row exists; the first one was built without it.
    TfALMALDMO v(nullptr, almacen.get());
    ASSERT_EQ(v.CodigosFormato(), QStringList({"MOV"}));
    // Text that is not a number stops the listing with a message, so the good value has to be set
    // before going on.
    v.NumeroCopias->SetText("x");
    v.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Numero Copias es incorrecto! Repita por favor."));
    v.NumeroCopias->SetText("2");
    v.VisualizacionPrevia->setChecked(false);
    QTemporaryDir carpeta;
    v.ImpresoraIncondicional = "PDF:" + carpeta.filePath("m.pdf");
    // Keeps the engine's table after the listing so that its columns and rows can be counted. In
    // exchange the test has to drop it after each run.
    v.ConservarTemporal = true;
    v.pbListarClick();
    EXPECT_EQ(v.MovimientosListados(), 3); // the empty start takes the movement without article
    const TSqlResult t = General().Execute("SELECT * FROM " + v.TablaTemporal() + " ORDER BY NumeroMovimiento");
    ASSERT_TRUE(t.ok) << qPrintable(t.error);
    EXPECT_EQ(t.columns.size(), 26);
    ASSERT_EQ(t.rows.size(), 3);
    General().Execute("DROP TABLE " + v.TablaTemporal());
    // A quoted code is a value like any other.
    v.DesdeArticulo->SetText("B'Q");
    // With both ends equal the range holds a single article. The start is no longer empty, so the
    // movement with NULL drops out too and one of the three remains.
    v.HastaArticulo->SetText("B'Q");
    v.pbListarClick();
    EXPECT_EQ(v.MovimientosListados(), 1);
    General().Execute("DROP TABLE " + v.TablaTemporal());
}

TEST_P(ListadoMovimientos, DocumentoEnPDFDesdeLaVentanaDeMovimientos)
{
    Formato();
    TfALMAMOVI movimientos(nullptr, almacen.get());
    // The movement number is read back from the table, as the seeding call does not state it.
    ASSERT_TRUE(movimientos.IrAMovimiento(Leer("SELECT Numero FROM MOVIMTO WHERE CodigoArticulo = 'A'").toInt()));
    auto* listado = qobject_cast<TfALMALDMO*>(movimientos.pbImprimirClick());
    ASSERT_NE(listado, nullptr);
    // The window comes with both ends set to the movement on screen, which is why exactly one of
    // the three is listed below.
    EXPECT_EQ(listado->DesdeMovimiento->Text(), listado->HastaMovimiento->Text());
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("movimiento.pdf");
    listado->VisualizacionPrevia->setChecked(false);
    listado->ImpresoraIncondicional = "PDF:" + pdf;
    listado->pbListarClick();
    EXPECT_EQ(listado->MovimientosListados(), 1);
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf ends with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" makes pdftotext write to standard output, where the helper picks the text up.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Movimiento")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Entrada por Compra")) << qPrintable(texto);
    // The other article's code must be absent, which shows that the range reached the printed
    // document and not only the counter.
    EXPECT_FALSE(texto.contains("B'Q")) << qPrintable(texto);
    delete listado;
}

TEST_P(ListadoMovimientos, EscCortaElListadoSinImprimir)
{
    Formato();
    TfALMALDMO v(nullptr, almacen.get());
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("cortado.pdf");
    v.VisualizacionPrevia->setChecked(false);
    v.ImpresoraIncondicional = "PDF:" + pdf;
    // Esc arrives while the first movement is being written.
    QTimer::singleShot(0, [] { EscapePulsado = true; });
    // The zero timer cannot fire until this call lets the event loop run, so the flag is raised
    // with the listing already under way.
    v.pbListarClick();
    EXPECT_TRUE(v.Cancelado());
    EXPECT_EQ(v.MovimientosListados(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // A cancelled listing must also leave its running state, not just skip the PDF.
    EXPECT_FALSE(v.Listando);
    // The flag is global; left raised, it would still be set for the next listing.
    EscapePulsado = false;
}

// TEST_P bodies run only for instantiated suites. The derived fixture below does not inherit these
// tests and needs its own instantiation.
INSTANTIATE_FOR_ENGINES(ListadoMovimientos);

class ListadoFichas : public ListadoMovimientos
{
protected:
    // A card format, and the program's definition file for the card's header columns.
    void FormatoFicha()
    {
        Tabla("SPECTECD");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion,"
                 " Instrucciones) VALUES ('FICHA', 'Ficha', 'Ficha Articulo', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Ficha\nCamp=40;10;0;Codigo\n")});
        // An absolute path into the source tree, so the definition file is found whatever folder
        // the test is started from.
        ConfiguracionInicio().PathBaseDatosGeneral = TARVELO_SOURCE_DIR "/data/";
    }
};

TEST_P(ListadoFichas, CabeceraDelArticuloYEspecificacionesConLineaEnBlanco)
{
    FormatoFicha();
    for (int i = 1; i <= 3; ++i)
        Ejecutar("INSERT INTO SPECTECD (NombreTabla, ClaveTabla, Linea, CodigoEspecificacion, Descripcion, Valor)"
                 " VALUES ('ARTICULO', 'A', ?, ?, ?, ?)",
                 {i, QStringLiteral("E%1").arg(i), QStringLiteral("Medida %1").arg(i), QStringLiteral("%1 mm").arg(i * 10)});
    // The constructor takes its range from these static fields. They are set just before it and
    // cleared just after, so that a later window does not open on this article.
    TfALMALFAR::DesdeArticuloFicha = "A";
    TfALMALFAR::HastaArticuloFicha = "A";
    TfALMALFAR v(nullptr, almacen.get());
    TfALMALFAR::DesdeArticuloFicha.clear();
    TfALMALFAR::HastaArticuloFicha.clear();
    EXPECT_EQ(v.EditDesdeArticulo->Text(), "A");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("ficha.pdf");
    v.VisualizacionPrevia->setChecked(false);
    v.ImpresoraIncondicional = "PDF:" + pdf;
    v.ConservarTemporales = true;
    v.pbListarClick();
    EXPECT_EQ(v.ArticulosListados(), 1);
    const TSqlResult lineas =
        General().Execute("SELECT Linea, CodigoEspecificacion FROM " + v.TablaLineas() + " ORDER BY Linea");
    ASSERT_TRUE(lineas.ok) << qPrintable(lineas.error);
    // Three specifications give six lines, each followed by a blank one. For i = 2 the line is 3
    // and the code E2; for i = 3 the line is 4 and the code is empty.
    ASSERT_EQ(lineas.rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lineas.rows[i][0].toInt(), i + 1);
        EXPECT_EQ(lineas.rows[i][1].toString(), i % 2 == 0 ? QStringLiteral("E%1").arg(i / 2 + 1) : QString());
    }
    const TSqlResult cabecera = General().Execute("SELECT * FROM " + v.TablaCabecera());
    ASSERT_TRUE(cabecera.ok);
    ASSERT_EQ(cabecera.rows.size(), 1);
    EXPECT_GT(cabecera.columns.size(), 40); // the article's own columns
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    General().Execute("DROP TABLE " + v.TablaLineas());
    General().Execute("DROP TABLE " + v.TablaCabecera());
}

// Printing at once: no preview, no dialog, the card printed and the window gone.
TEST_P(ListadoFichas, ImpresionDirectaSinVentana)
{
    FormatoFicha();
    TfALMALFAR::DesdeArticuloFicha = "A";
    TfALMALFAR::HastaArticuloFicha = "A";
    TfALMALFAR::ImpresionDirecta = true;
    // The window destroys itself when it has finished. QPointer turns null at that moment, which
    // is how the loop below knows, and it is why the window is made with new.
    QPointer<TfALMALFAR> v = new TfALMALFAR(nullptr, almacen.get());
    TfALMALFAR::DesdeArticuloFicha.clear();
    TfALMALFAR::HastaArticuloFicha.clear();
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("directa.pdf");
    // Setting the destination after the constructor is early enough because the printing starts
    // later, from the event loop.
    v->ImpresoraIncondicional = "PDF:" + pdf;
    EXPECT_FALSE(v->VisualizacionPrevia->isChecked());
    // Ten seconds bound the wait, so a window that never closes fails the test instead of hanging
    // it.
    QDeadlineTimer plazo(10000);
    while (v && !plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents does not by itself deliver deletions deferred at this loop level, so they
        // are sent explicitly; otherwise the pointer might never turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(v.isNull()) << "the window stayed open";
    EXPECT_TRUE(QFile::exists(pdf));
    // The window lowers the flag itself, so the next one opened does not print at once.
    EXPECT_FALSE(TfALMALFAR::ImpresionDirecta);
}

INSTANTIATE_FOR_ENGINES(ListadoFichas);
