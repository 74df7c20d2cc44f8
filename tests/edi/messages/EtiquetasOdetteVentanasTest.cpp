// The Odette label windows and the dispatch documents driven as real widgets over both engines:
// a new label's defaults and supplier address, the serial number in "Codigo Etiqueta" mode, the
// key checks; the print button's presets; a printing run to PDF numbering its labels and drawing
// its symbols; the checks of the printing and listing windows; the dispatch document of a
// packing list's note printed to PDF with its label range.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/windows/RegistroEtiquetasOdette.h"
#include "edi/exchange/windows/TfODETETIQ.h"
#include "edi/exchange/windows/TfODETLALB.h"
#include "edi/exchange/windows/TfODETLAVI.h"
#include "edi/exchange/windows/TfODETLETI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "print/TfGENELIMP.h"
#include "support/HerramientasExternas.h"
#include "edi/messages/ListadoPDFPrueba.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// Drives the label and dispatch windows as a user would: each test fills the tables with SQL,
// opens a window by its registered class name, sets its fields, calls its click handlers and then
// checks the stored rows, the captured notices or the printed PDF. The windows find their data
// through process-wide state, namely the ModuloDatos pointer, the "TMDOdette" registry entry and
// the printing flags, so SetUp must set these before a window opens and TearDown detaches the
// modules before they are destroyed. The parameter row inserted in SetUp, with its label counter
// at 100, is the starting point for the serial numbers expected further down.
class VentanasEtiquetasOdette : public ModuloDatosATest
{
protected:
    // Returning from the base SetUp does not stop this one, so a skipped or failed base is checked
    // for explicitly; going on would use a session that may not exist.
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        for (const char* t : {"PARAODET", "ODETTE", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "CLIENTE", "ALBARAN", "LALBARAN",
                              "LPACKING", "ARTICULO", "PEDIDO", "ENVASE", "TRANSPRT"})
            Tabla(QString::fromLatin1(t));
        // Later tests count from this row: the first printed label takes 100, and "Contador
        // Etiquetas" is the mode in which a typed serial number is kept.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, ContadorEtiquetas, TipoContadorEtiquetas, DireccionProveedor, "
                 "DireccionRemitente) VALUES (1, 100, 'Contador Etiquetas', 'Talleres Tarvelo', 'Remite')");
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
        // The registry gets a raw pointer while the unique_ptr keeps ownership, so the entry must
        // be cleared before the module is destroyed.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        RegistrarEtiquetasOdette();
        PrevisualizarImpreso = false;
        // Lets a listing run without a print dialog, which would otherwise wait for a user;
        // TearDown puts it back to false.
        ImpresionSinDialogo = true;
    }
    // Runs in the reverse order of SetUp: the registry entry goes first, then the module, then
    // ModuloDatos, and the base closes down last because the module was built on its session's
    // database.
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        odette.reset();
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    // The values in p fill the "?" marks in order. ASSERT_TRUE leaves only this helper, so a
    // failing statement marks the test as failed but the calling test goes on.
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    // Answers the first column of the first row. With no rows it gives an invalid QVariant, which
    // reads as "" or 0, so a missing record shows up as a failed comparison. EXPECT is used
    // because ASSERT cannot return from a function that has a value to give.
    QVariant Leer(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // Compares the whole text, and the sink keeps gathering notices, so callers clear it before
    // the action they check.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    void Formato(const QString& codigo, const QString& tipo, const QString& instrucciones)
    {
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, Instrucciones) "
                 "VALUES (?, ?, ?, 'Grafico', 'A4', 'Ninguno', ?)",
                 {codigo, codigo, tipo, instrucciones});
    }
    // A class that is not registered as T gives a failed expectation and an empty pointer, so
    // callers must check the result before using it. The window belongs to the caller. Pending
    // events are processed so that whatever showing the window sets off has happened before the
    // test reads its fields.
    template <class T> std::unique_ptr<T> Abrir(const QString& clase)
    {
        TForm* w = TRegistroClases::Instance().CrearVentana(clase, nullptr);
        EXPECT_NE(qobject_cast<T*>(w), nullptr) << qPrintable(clase);
        std::unique_ptr<T> v(qobject_cast<T*>(w));
        if (v) {
            v->show();
            QApplication::processEvents();
        }
        return v;
    }
    // Lists to PDF and answers its text; no notice may be shown.
    QString ListarPDF(TfListadoSeleccion& w) { return ListarSeleccionPDF(w, sink); }
    std::unique_ptr<TMDOdette> odette;
};

TEST_P(VentanasEtiquetasOdette, ANewLabelTakesTheDefaultsAndTheKeyIsChecked)
{
    auto w = Abrir<TfODETETIQ>("TfODETETIQ");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Introducción de Etiquetas ODETTE");
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    const QStringList opciones{"OpcMuellePuerta", "OpcNumeroDocumento", "OpcPeso", "OpcReferencia",
                               "OpcReferenciaProveedor", "IdtReferenciaProveedor", "OpcFecha", "OpcNumeroSerie",
                               "OpcNumeroLote"};
    // Collected in the order of opciones, so one comparison covers all the defaults and a failure
    // prints both complete lists.
    QStringList valores;
    for (const QString& c : opciones)
        valores << w->Table1->FieldByName(c)->AsString();
    EXPECT_EQ(valores, (QStringList{"Codigo Barras", "Numero AVIEXP", "Kg", "Con Simbolo VSP", "Codigo Barras", "30S",
                                    "Fecha Envio", "Etiq.Identificacion", "Con Simbolo VSP"}));
    EXPECT_EQ(w->Table1->FieldByName("DireccionProveedor")->AsString(), "Talleres Tarvelo");
    EXPECT_FALSE(w->EditCodigoEtiqueta->ReadOnly());

    // "Contador Etiquetas": the serial number stays as typed.
    w->Table1->FieldByName("CodigoEtiqueta")->SetValue("1400");
    w->Table1->FieldByName("NumeroSerie")->SetValue("77");
    // Leaving the key field is what runs the key check; here the code 1400 is new and is accepted.
    ASSERT_TRUE(w->CampoClaveExit());
    sink.Clear();
    w->pbConformeClick();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.text);
    EXPECT_EQ(Leer("SELECT NumeroSerie FROM ODETTE WHERE CodigoEtiqueta = '1400'").toString(), "77");

    // "Codigo Etiqueta": the serial number is the code.
    Ejecutar("UPDATE PARAODET SET TipoContadorEtiquetas = 'Codigo Etiqueta'");
    // The UPDATE goes straight to the table, so the module has to refresh its parameters before
    // the next label is stored.
    odette->RefrescarParametros();
    // Accepting a label leaves the window on another new row, which is why the next code can be
    // typed without pressing Agregar again.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->Table1->FieldByName("CodigoEtiqueta")->SetValue("1500");
    ASSERT_TRUE(w->CampoClaveExit());
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT NumeroSerie FROM ODETTE WHERE CodigoEtiqueta = '1500'").toString(), "1500");

    // A stored code on a new row is refused at once and the row stays for another code.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->Table1->FieldByName("CodigoEtiqueta")->SetValue("1500");
    sink.Clear();
    EXPECT_FALSE(w->CampoClaveExit());
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // An empty key gives the new row up.
    w->Table1->FieldByName("CodigoEtiqueta")->SetValue("");
    EXPECT_TRUE(w->CampoClaveExit());
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // Only 1400 and 1500 are stored: neither the refused duplicate nor the abandoned row left a
    // record.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ODETTE").toInt(), 2);
    EXPECT_TRUE(w->EditCodigoEtiqueta->ReadOnly());
}

// E1 and E2 differ only in OpcFecha, so any difference in the date preset comes from that option.
TEST_P(VentanasEtiquetasOdette, ThePrintButtonPresetsTheLabelAndItsOwnDate)
{
    Ejecutar("INSERT INTO ODETTE (CodigoEtiqueta, OpcFecha) VALUES ('E1', 'Fecha Envio'), ('E2', 'Fecha Produccion')");
    auto w = Abrir<TfODETETIQ>("TfODETETIQ");
    ASSERT_TRUE(w);
    for (const char* codigo : {"E1", "E2"}) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(w->Table1->Locate("CodigoEtiqueta", codigo));
        auto* l = qobject_cast<TfODETLETI*>(w->ImprimirEtiqueta());
        ASSERT_NE(l, nullptr);
        // Takes ownership of the window the button opened, so it is destroyed at the end of each
        // pass, before the next label is tried.
        std::unique_ptr<TfODETLETI> listado(l);
        EXPECT_EQ(l->DesdeCodigo->Text(), codigo);
        EXPECT_EQ(l->HastaCodigo->Text(), codigo);
        // Both sides are booleans: for E1, with 'Fecha Envio', the field must read "Fecha
        // Etiqueta"; for E2 it must read anything else.
        EXPECT_EQ(l->FechaEnvio->Text() == "Fecha Etiqueta", QString(codigo) == "E1");
        // The code is static and so outlives a single window; it must be empty by now or it could
        // reach a listing opened later.
        EXPECT_TRUE(TfODETLETI::CodigoListado().isEmpty());
    }
}

TEST_P(VentanasEtiquetasOdette, LabelsArePrintedNumberedWithTheirSymbols)
{
    Formato("ODT", "Etiqueta ODETTE",
            "[CABECERA]\nFont=Arial;12\nCamp=10;10;0;CodigoEtiqueta\nCamp=60;10;0;NumeroSerie\nCamp=10;20;0;Fecha\n"
            "Graf=10;30;30;50;Camp:SimboloVSPReferencia\n");
    // E1 asks for a symbol on the reference and on the lot number, E2 for none, so one run covers
    // both cases.
    Ejecutar("INSERT INTO ODETTE (CodigoEtiqueta, OpcFecha, OpcReferencia, OpcNumeroLote, OpcNumeroDocumento, OpcPeso, "
             "OpcNumeroSerie) VALUES ('E1', 'Fecha Produccion', 'Con Simbolo VSP', 'Con Simbolos VSP/AQP', "
             "'Numero Pedido', 'Kg', 'Etiq.Identificacion'), ('E2', 'Fecha Envio', 'Normal', 'Sin Simbolo', "
             "'Numero Pedido', 'Kg', 'Etiq.Identificacion')");
    auto w = Abrir<TfODETLETI>("TfODETLETI");
    ASSERT_TRUE(w);
    // Twenty "z" form an upper limit that sorts after both codes, so the untouched range takes in
    // E1 and E2.
    EXPECT_EQ(w->HastaCodigo->Text(), QString(20, 'z'));
    EXPECT_EQ(w->NumeroEtiquetas->Text(), "1");
    EXPECT_EQ(w->NumeroCopias->Text(), "1");
    EXPECT_TRUE(w->VisualizacionPrevia->isChecked());
    EXPECT_EQ(w->CodigosFormato(), QStringList{"ODT"});
    w->FechaEnvio->SetText("05/03/2026");
    w->NumeroEtiquetas->SetText("3");
    // Keeps the temporary table after the run, since the query below reads it.
    w->ConservarTemporal = true;
    const QString texto = ListarPDF(*w);
    // The date 05/03/2026 appears as "P" followed by year, month and day in two digits each:
    // P260305.
    EXPECT_TRUE(texto.contains("P260305")) << qPrintable(texto);
    // Two labels printed three times each use six numbers, 100 to 105, and leave the counter at
    // the next free one, 106.
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 106);
    const TSqlResult r = General().Execute("SELECT CodigoEtiqueta, NumeroSerie, SimboloVSPReferencia, "
                                           "SimboloAQPNumeroLote FROM " + w->TablaTemporal() + " ORDER BY NumeroSerie");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.rows.size(), 6);
    EXPECT_EQ(r.rows[0][1].toInt(), 100);
    EXPECT_EQ(r.rows[5][1].toInt(), 105);
    // Sorted by serial number, the first row belongs to E1 and its symbols must decode as images;
    // the last belongs to E2, whose 'Normal' reference leaves the symbol null.
    EXPECT_FALSE(QImage::fromData(r.rows[0][2].toByteArray()).isNull());
    EXPECT_FALSE(QImage::fromData(r.rows[0][3].toByteArray()).isNull());
    EXPECT_TRUE(r.rows[5][2].isNull());
}

TEST_P(VentanasEtiquetasOdette, TheBarCodesOfALabelReadBackAsItsValues)
{
    TV_REQUIERE_PROGRAMAS("pdftoppm", "zbarimg");
    Formato("ODT", "Etiqueta ODETTE",
            "[CABECERA]\nFont=Arial;10\nCBar=10;10;150;30;Camp:Referencia;Code128\n"
            "CBar=10;50;110;70;Camp:NumeroSerie;Code128\nCBar=10;90;110;110;Camp:NumeroLote;Code128\n");
    Ejecutar("INSERT INTO ODETTE (CodigoEtiqueta, Referencia, NumeroLote, OpcFecha, OpcReferencia, OpcNumeroLote, "
             "OpcNumeroDocumento, OpcPeso, OpcNumeroSerie) VALUES ('E1', 'P4711-A', 'L99', 'Fecha Envio', 'Normal', "
             "'Sin Simbolo', 'Numero Pedido', 'Kg', 'Etiq.Identificacion')");
    auto w = Abrir<TfODETLETI>("TfODETLETI");
    ASSERT_TRUE(w);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("etiqueta.pdf");
    w->VisualizacionPrevia->setChecked(false);
    // The "PDF:" prefix sends the output to that file instead of a printer; the preview is
    // switched off above so that the run prints directly.
    w->ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w->pbListarClick();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.text);
    // With -singlefile the image is named pagina.png, without a page number, and that is the name
    // the reader is given next.
    ASSERT_EQ(EjecutarHerramienta("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, carpeta.filePath("pagina")}).Codigo, 0);
    // Disables every symbology and then enables Code 128 alone, so nothing else on the page can be
    // read as another kind of code.
    const TResultadoHerramienta leido = EjecutarHerramienta(
        "zbarimg", {"--quiet", "--raw", "-Sdisable", "-Scode128.enable", carpeta.filePath("pagina.png")});
    QStringList valores = QString::fromUtf8(leido.Salida).split('\n', Qt::SkipEmptyParts);
    for (QString& v : valores)
        v = v.trimmed();
    // Sorting makes the comparison independent of the order in which the reader finds the codes.
    // "100" is the serial number taken from the counter.
    valores.sort();
    EXPECT_EQ(valores, (QStringList{"100", "L99", "P4711-A"}));
}

TEST_P(VentanasEtiquetasOdette, ChecksOfThePrintingAndListingWindows)
{
    auto w = Abrir<TfODETLETI>("TfODETLETI");
    ASSERT_TRUE(w);
    // The 31st of February does not exist. No format is stored yet either, and a single click must
    // report both problems, so the checks may not stop at the first one.
    w->FechaEnvio->SetText("31/02/2026");
    sink.Clear();
    w->pbListarClick();
    EXPECT_TRUE(Mostrado("¡Debe definir el Formato del Impreso")) << sink.Shown().size();
    EXPECT_TRUE(Mostrado("¡La fecha de Fecha Envio es incorrecta! Repita por favor."));
    Formato("ODT", "Etiqueta ODETTE", "[CABECERA]\n");
    // The format was stored after the first window opened, so a new one is created; the old window
    // is destroyed only once its replacement exists.
    w = Abrir<TfODETLETI>("TfODETLETI");
    w->NumeroCopias->SetText("x");
    sink.Clear();
    w->pbListarClick();
    EXPECT_TRUE(Mostrado("¡El valor de Número Copias es incorrecto! Repita por favor."));

    Formato("AVI", "Aviso Transporte", "[CABECERA]\n");
    auto a = Abrir<TfODETLAVI>("TfODETLAVI");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->DesdeAlbaran->Text(), "0");
    EXPECT_EQ(a->HastaAlbaran->Text(), "999999999");
    EXPECT_TRUE(a->FechaRecogida->Text().isEmpty());
    // A pick-up date without hours is refused. Once the hours and the arrival date are given, the
    // same click passes the checks and finds no delivery notes to list.
    a->FechaRecogida->SetText("02/03/2026");
    sink.Clear();
    a->pbListarClick();
    EXPECT_TRUE(Mostrado("¡La hora de Desde Hora Recogida es incorrecta! Repita por favor."));
    a->DesdeHoraRecogida->SetText("08:00");
    a->HastaHoraRecogida->SetText("12:00");
    a->FechaLlegada->SetText("03/03/2026");
    sink.Clear();
    a->pbListarClick();
    EXPECT_TRUE(Mostrado("No existen datos para listar."));
}

TEST_P(VentanasEtiquetasOdette, TheDispatchDocumentOfAPackingListsNote)
{
    Formato("AEDI", "Albaran EDI",
            "[CABECERA]\nFont=Arial;12\nCamp=10;10;0;NumeroAlbaran\nCamp=60;10;0;NumeroBultos\n"
            "[LINEAS]\nFont=Arial;10\nCamp=10;0;0;CodigoArticulo\nCamp=60;0;0;NumeroEtiquetaMaestra\n");
    // Note 11 lies outside the requested range; it is there so that the single header row counted
    // at the end proves the range was applied.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (10, 7), (11, 7)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo) VALUES (10, 1, 'TUBO-9')");
    for (int p = 1; p <= 3; ++p)
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, Cantidad, NumeroEtiquetaContenedor) "
                 "VALUES (10, ?, 1, 2, ?)",
                 {p, QString::number(p == 3 ? 105 : 100 + p)});
    auto w = Abrir<TfODETLALB>("TfODETLALB");
    ASSERT_TRUE(w);
    // As the packing-list window hands its note over.
    w->setProperty("DesdeAlbaran", 10);
    w->setProperty("HastaAlbaran", 10);
    w->setProperty("ListadoDirecto", false);
    EXPECT_EQ(w->DesdeAlbaran->Text(), "10");
    EXPECT_EQ(w->HastaAlbaran->Text(), "10");
    EXPECT_FALSE(w->HoraLlegada->Text().isEmpty());
    // The arrival hour is already filled in when the window opens, so only the date has to be
    // typed.
    w->FechaLlegada->SetText("03/03/2026");
    w->ConservarTemporales = true;
    const QString texto = ListarPDF(*w);
    EXPECT_TRUE(texto.contains("TUBO-9")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("101..105")) << qPrintable(texto);
    // value(0) gives an empty default when there is no row, so a failed query counts as 0 and
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(General().Execute("SELECT COUNT(*) FROM " + w->TablaCabecera()).rows.value(0).value(0).toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(VentanasEtiquetasOdette);
