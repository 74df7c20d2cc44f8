// The accounting parameters window driven as real widgets on both engines: the default row, the
// checks before saving, the analytic and destination rules, titles, colours, the services memo
// and the registration behind the menu; and a memory document printed for real through
// LibreOffice into a PDF read back with pdftotext.
#include "accounting/ContabilidadFixture.h"

#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfCONTPARA.h"
#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/DialogosEstandar.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

namespace
{

// Edits the single row of PARACONT through the parameters window and compares three views of it:
// the pending field values, the row stored in the database and the warnings caught by sink. Abrir
// shows the window, Poner changes fields of the pending edit without saving, and Avisos runs the
// checks on that edit. The dialogs the window would open are replaced by function members or by a
// scoped answer, so no test waits for a user. ModuloDatos, the module registry and the RTF
// printing hook are shared by the whole process, so TearDown resets them before the base fixture
// goes.
class VentanaParametrosContabilidad : public ContabilidadTest
{
protected:
    void SetUp() override
    {
        ContabilidadTest::SetUp();
        // Leaving the base SetUp early does not leave this one, so without the check the lines
        // below would run on a fixture that was not built.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window is built without arguments, so what it needs is published through globals
        // before it opens. These are bare pointers; modulo and conta stay the owners.
        ModuloDatos = modulo.get();
        for (const char* t : {"DIARIO", "MASCARA", "PARAEFEC", "PARAGENE"})
            Tabla(QString::fromLatin1(t));
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDContabilidad")) = conta.get();
        // Any day from 1 to 31 passes the check; 20 gives the tests a row that is valid to begin
        // with.
        Ejecutar("UPDATE PARACONT SET DiaCortePeriodoImpositivo = 20");
    }
    void TearDown() override
    {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDContabilidad")) = nullptr;
        // ImpresionDocumentosRTF hands out a reference to a shared hook; emptying it keeps one
        // test's printing from reaching the next.
        TMDContabilidad::ImpresionDocumentosRTF() = nullptr;
        ModuloDatos = nullptr;
        ContabilidadTest::TearDown();
    }
    std::unique_ptr<TfCONTPARA> Abrir()
    {
        auto w = std::make_unique<TfCONTPARA>();
        w->show();
        // Lets the events queued by showing the window run before a test looks at it.
        QApplication::processEvents();
        return w;
    }
    // Sets a column of the row being edited.
    static void Poner(TfCONTPARA& w, const char* columna, const QVariant& valor)
    {
        // Only a row at rest is put into edit. A row already being edited is left alone, so
        // several calls add up to one pending edit.
        if (w.Table1->DataSet()->State() == dsBrowse)
            w.Table1->Edit();
        w.Table1->FieldByName(columna)->SetValue(valor);
    }
    // The warnings ValidarParametros shows for the row as it stands.
    QStringList Avisos(TfCONTPARA& w)
    {
        sink.Clear();
        const bool correcto = w.ValidarParametros();
        QStringList avisos;
        for (const auto& e : sink.Shown())
            avisos << e.text;
        // The result and the warnings must agree: true with none shown, false with at least one.
        EXPECT_EQ(correcto, avisos.isEmpty());
        return avisos;
    }
};

TEST_P(VentanaParametrosContabilidad, UnaTablaVaciaRecibeLaFilaPorDefecto)
{
    // With no row at all, opening the window has to insert one, and the counts and values below
    // are those it stored.
    Ejecutar("DELETE FROM PARACONT");
    auto w = Abrir();
    EXPECT_EQ(w->Caption(), "Parámetros de Contabilidad");
    EXPECT_EQ(w->PageControl1->PageCount(), 8);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARACONT").toInt(), 1);
    EXPECT_EQ(Filas("SELECT IdRegistro, DigitosCuentas, ContabilidadAnalitica, ContadorAnalitica, "
                    "SolicitarDestinoApunte, SolicitarDestino2Apunte, TipoDestinoAnalitica, "
                    "ContabDirectaRemesas, PorcentajeIVADeducible, CuentasBalance, NombreTablaDestino, "
                    "ContabilAutoRecepciones, MostrarExtPLAgTributaria FROM PARACONT"),
              "1,7,NO,90000000,NO,NO,Por Defecto,SI,100,1-5zzzzzzzzz,ORDEN,NO,NO");
    EXPECT_EQ(Filas("SELECT ColorMarca1, ColorMarca2, ColorMarca3, ColorMarca4, ColorMarca5, "
                    "SerieAutofacturaEDesde, SerieAutofacturaEHasta, SerieAutofacturaRDesde, "
                    "SerieAutofacturaRHasta FROM PARACONT"),
              "15649015,15708274,9961367,10832639,12058623,900000000,999999999,900000000,999999999");
    EXPECT_FALSE(w->Campo("SerieAbonosEDesde")->isEnabled());
    EXPECT_FALSE(w->Campo("SerieAbonosEHasta")->isEnabled());
    EXPECT_EQ(w->PanelMaximoAnalitica->text(), "99999999 ");
    // Typed into the control and not into the field, since the panel follows the text. The zeros
    // at the end become nines, so 4300 gives 4399 and 90000000 gives 99999999; text that is not a
    // number gives 9, as a counter of 0 would.
    static_cast<QLineEdit*>(w->Campo("ContadorAnalitica"))->setText("4300");
    EXPECT_EQ(w->PanelMaximoAnalitica->text(), "4399 ");
    static_cast<QLineEdit*>(w->Campo("ContadorAnalitica"))->setText("abc");
    EXPECT_EQ(w->PanelMaximoAnalitica->text(), "9 ");
    // Each mark colour is shown a little darker than stored.
    EXPECT_EQ(w->Campo("ColorMarca1")->palette().color(QPalette::Base),
              QColorDeTColor(OscurecerColor(15649015, 15)));
    w->pbCancelarClick();
}

// A plain test without an engine, because the function is static and works on text alone.
TEST(RangosSolapadosContabilidad, ParesQueSeSolapan)
{
    // The input has one range per line, as from-to|name, and the answer is empty when nothing
    // overlaps. Both ends belong to a range, so 1-10 meets 10-12 but not 11-20. Ranges are
    // compared in pairs: 1-10, 5-15 and 12-20 give two overlaps, not three. A range of 0-0, one
    // that is not numeric and one left blank are passed over, and a range without a name is shown
    // without brackets.
    const struct {
        const char* rangos;
        const char* respuesta;
    } casos[] = {
        {"900000000-999999999|Autofacturas\r\n900000100-900000200|Abonos",
         "Los siguientes rangos de valores se solapan: 900000000-999999999 (Autofacturas) con "
         "900000100-900000200 (Abonos)"},
        {"1-10|A\r\n11-20|B\r\n21-30|C", ""},
        {"1-10|A\r\n5-15|B\r\n12-20|C",
         "Los siguientes rangos de valores se solapan: 1-10 (A) con 5-15 (B) y 5-15 (B) con 12-20 (C)"},
        {"0-0|A\r\n0-10|B", ""},
        {"x-y|A\r\n0-10|B", ""},
        {"-|A\r\n1-5|B\r\n|C", ""},
        {"1-10|\r\n10-12|B", "Los siguientes rangos de valores se solapan: 1-10 con 10-12 (B)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TfCONTPARA::RangosSolapados(c.rangos), c.respuesta) << c.rangos;
}

TEST_P(VentanaParametrosContabilidad, ComprobacionesAntesDeGrabar)
{
    // Gives the account checks one defined account, so 769000 passes and 769001 is reported as
    // undefined.
    Cuentas({"769000"});
    auto w = Abrir();
    EXPECT_TRUE(Avisos(*w).isEmpty());
    // A null warning means the value must be accepted. The order of the account checks shows in
    // the texts: a short code such as 4751 is called a group, and only a full-length one is looked
    // up. A quote inside a code has to end in one of these warnings and not in a broken query.
    const struct {
        const char* columna;
        QVariant valor;
        const char* aviso;
    } casos[] = {
        {"DiaCortePeriodoImpositivo", 0, "El Día de Corte del Periodo Impositivo es incorrecto"},
        {"DiaCortePeriodoImpositivo", 32, "El Día de Corte del Periodo Impositivo es incorrecto"},
        {"DiaCortePeriodoImpositivo", 1, nullptr},
        {"DiaCortePeriodoImpositivo", 31, nullptr},
        {"CodigoCuentaHPAcreedIRPF", "4751", "La cuenta de Hacienda Acreedora por IRPF no puede ser un grupo"},
        {"CodigoCuentaHPAcreedIRPF", "475199", nullptr}, // withholding accounts need not exist
        {"CodigoCuentaHPDeudorIRPF", "47", "La cuenta de Hacienda Deudora por IRPF no puede ser un grupo"},
        {"CodigoCuentaInteresesVent", "769001", "La cuenta de Intereses de Ventas no está definida"},
        {"CodigoCuentaInteresesVent", "769000", nullptr},
        {"CodigoCuentaInteresesComp", "'66", "La cuenta de Intereses de Compras no puede ser un grupo"},
        {"CodigoCuentaInteresesComp", "669'00", "La cuenta de Intereses de Compras no está definida"},
        {"CodigoCuentaRefleja", "900000", "La cuenta Refleja de Analítica no está definida"},
        {"CodigoCuentaAutofactura", "4", "La cuenta de Autofactura no puede ser un grupo"},
        {"SerieAbonosEDesde", 900000100,
         "Los siguientes rangos de valores se solapan: 900000000-999999999 (Autofacturas) con "
         "900000100-900000200 (Abonos)"},
        {"SerieDUARDesde", 1, nullptr},
        {"SerieDUARHasta", 950000000,
         "Los siguientes rangos de valores se solapan: 900000000-999999999 (Autofacturas) con "
         "1-950000000 (DUA)"},
    };
    for (const auto& c : casos) {
        sink.Clear();
        // Each case starts again from a valid row, so a warning can only come from its own column.
        // SerieAutofacturaE and SerieAutofacturaR hold the same range here and the row still
        // passes, so those two are not compared with each other.
        Ejecutar("UPDATE PARACONT SET CodigoCuentaHPAcreedIRPF = '', CodigoCuentaHPDeudorIRPF = '', "
                 "CodigoCuentaInteresesVent = '', CodigoCuentaInteresesComp = '', "
                 "CodigoCuentaRefleja = '', CodigoCuentaAutofactura = '', DiaCortePeriodoImpositivo = 20, "
                 "SerieAbonosEDesde = NULL, SerieAbonosEHasta = NULL, SerieDUARDesde = NULL, SerieDUARHasta = NULL, "
                 "SerieAutofacturaEDesde = 900000000, SerieAutofacturaEHasta = 999999999, "
                 "SerieAutofacturaRDesde = 900000000, SerieAutofacturaRHasta = 999999999");
        // The row was changed by SQL behind the window's back; closing and opening makes the data
        // set read it again.
        w->Table1->Close();
        w->Table1->Open();
        // A range counts only with both ends, so the case's column needs its partner: 900000100
        // with 900000200 falls inside the self-invoice range.
        if (QString(c.columna).startsWith("SerieAbonosEDesde"))
            Poner(*w, "SerieAbonosEHasta", 900000200);
        // Likewise 1 to 950000000 overlaps, while the case before it sets only the start and gives
        // no warning.
        if (QString(c.columna).startsWith("SerieDUARHasta"))
            Poner(*w, "SerieDUARDesde", 1);
        Poner(*w, c.columna, c.valor);
        const QStringList avisos = Avisos(*w);
        if (c.aviso)
            EXPECT_EQ(avisos, QStringList{c.aviso}) << c.columna;
        else
            EXPECT_TRUE(avisos.isEmpty()) << c.columna << ": " << qPrintable(avisos.join(" / "));
        // Drops the edit unsaved, so the next case can rewrite and reopen the row.
        w->Table1->Cancel();
    }
    // Every failing check is said, not only the first; the grouping ranges of the bills count.
    Ejecutar("INSERT INTO PARAEFEC (IdRegistro, RangoAgrupacionCobros, RangoAgrupacionPagos) "
             "VALUES (1, '950000000-960000000', '1-100')");
    // The row was left clean by the last cancel, so the three warnings come from these two values
    // and the new PARAEFEC row. The day is set first but reported last: the order is that of the
    // checks. The range 1-100 meets no other and is not mentioned.
    Poner(*w, "DiaCortePeriodoImpositivo", 40);
    Poner(*w, "CodigoCuentaAutofactura", "43");
    EXPECT_EQ(Avisos(*w),
              QStringList({"La cuenta de Autofactura no puede ser un grupo",
                           "Los siguientes rangos de valores se solapan: 950000000-960000000 "
                           "(Agrupación de Cobros) con 900000000-999999999 (Autofacturas)",
                           "El Día de Corte del Periodo Impositivo es incorrecto"}));
    w->pbCancelarClick();
}

// A failed check keeps the window open with the edit pending; a good row is saved, the
// restart declined, and the accounting module reads the new values when the window closes.
TEST_P(VentanaParametrosContabilidad, GrabarComprobadoYReleido)
{
    auto w = Abrir();
    // Turns null by itself when the window is destroyed, which is how the test sees the window
    // delete itself.
    QPointer<TfCONTPARA> ventana = w.get();
    Poner(*w, "DiaCortePeriodoImpositivo", 0);
    // This value is valid but belongs to the same edit, so the refused save must not write it, and
    // the later save stores it together with the day 15.
    Poner(*w, "TituloCampoDestino", "Obra");
    w->pbGrabarClick();
    EXPECT_TRUE(MensajeMostrado("El Día de Corte del Periodo Impositivo es incorrecto"));
    EXPECT_EQ(w->Table1->DataSet()->State(), dsEdit);
    EXPECT_EQ(Leer("SELECT DiaCortePeriodoImpositivo FROM PARACONT").toInt(), 20);
    EXPECT_TRUE(w->isVisible());
    Poner(*w, "DiaCortePeriodoImpositivo", 15);
    // The answer to the restart question has to be waiting before the save asks it.
    sink.Script({"NO"});
    // The window deletes itself after closing, so the smart pointer gives it up first; otherwise
    // it would be deleted twice.
    w.release()->pbGrabarClick();
    QApplication::processEvents();
    // Processing events does not by itself carry out a deferred deletion requested here, so it is
    // sent explicitly before looking at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(Filas("SELECT DiaCortePeriodoImpositivo, TituloCampoDestino FROM PARACONT"), "15,Obra");
    // Read from the module and not from the table: it must have loaded the saved row again.
    EXPECT_EQ(conta->ParametroTexto("TituloCampoDestino"), "Obra");
}

TEST_P(VentanaParametrosContabilidad, AnaliticaYDestinos)
{
    // Starts with the first destination switched off but filled in, to show below that cost
    // centres overwrite ORDEN.
    Ejecutar("UPDATE PARACONT SET SolicitarDestinoApunte = 'NO', NombreTablaDestino = 'ORDEN', "
             "TituloCampoDestino = 'Orden'");
    auto w = Abrir();
    auto* tabla = static_cast<TDBEdit*>(w->Campo("NombreTablaDestino"));
    EXPECT_TRUE(tabla->ReadOnly());
    EXPECT_TRUE(static_cast<TDBEdit*>(w->Campo("TituloCampoDestino2"))->ReadOnly());
    for (const char* c : {"ContadorAnalitica", "NumeroDiarioAnalitica", "CodigoCuentaRefleja",
                          "TipoDestinoAnalitica"})
        EXPECT_FALSE(w->Campo(c)->isEnabled()) << c;
    // Standard analytic accounting enables what it governs.
    QTest::mouseClick(w->EditContabilidadAnalitica->Boton(0), Qt::LeftButton);
    EXPECT_EQ(w->Table1->FieldByName("ContabilidadAnalitica")->AsString(), "SI");
    for (const char* c : {"ContadorAnalitica", "NumeroDiarioAnalitica", "CodigoCuentaRefleja",
                          "TipoDestinoAnalitica"})
        EXPECT_TRUE(w->Campo(c)->isEnabled()) << c;
    // Cost centres take over the first destination, whatever it held.
    QTest::mouseClick(w->EditContabilidadAnalitica->Boton(1), Qt::LeftButton);
    EXPECT_EQ(w->Table1->FieldByName("ContabilidadAnalitica")->AsString(), "CC");
    EXPECT_EQ(w->Table1->FieldByName("SolicitarDestinoApunte")->AsString(), "SI");
    EXPECT_EQ(w->Table1->FieldByName("NombreTablaDestino")->AsString(), "CCOSTE");
    EXPECT_EQ(w->Table1->FieldByName("TituloCampoDestino")->AsString(), "C.Coste");
    // The counter and its companions belong to standard analytic accounting only, so moving on to
    // cost centres disables them again.
    EXPECT_FALSE(w->Campo("ContadorAnalitica")->isEnabled());
    // The table name can be edited now because choosing cost centres also switched the destination
    // on.
    EXPECT_FALSE(tabla->ReadOnly());
    // Unchecking the destination makes its table read-only again.
    QTest::mouseClick(static_cast<QCheckBox*>(w->Campo("SolicitarDestinoApunte")), Qt::LeftButton);
    EXPECT_EQ(w->Table1->FieldByName("SolicitarDestinoApunte")->AsString(), "NO");
    EXPECT_TRUE(tabla->ReadOnly());
    // The bank grouping stores "?" for "Preguntar".
    EXPECT_EQ(w->EditAgruparApuntesBanco->Items(), QStringList({"SI", "NO", "Preguntar"}));
    QTest::mouseClick(w->EditAgruparApuntesBanco->Boton(2), Qt::LeftButton);
    // Moves the chosen button into the field, which then holds "?" while the button reads
    // "Preguntar".
    w->EditAgruparApuntesBanco->EscribirCampo();
    EXPECT_EQ(w->Table1->FieldByName("AgruparApuntesBanco")->AsString(), "?");
    w->pbCancelarClick();
}

TEST_P(VentanaParametrosContabilidad, TitulosBusquedasYColores)
{
    Cuentas({"769000"});
    Ejecutar("UPDATE CUENTA SET Titulo = 'Otros ingresos financieros' WHERE Codigo = '769000'");
    Ejecutar("UPDATE PARACONT SET CodigoCuentaInteresesVent = '769000', "
             "SolicitarDestino2Apunte = 'SI'");
    auto w = Abrir();
    EXPECT_EQ(w->TituloMostrado("CodigoCuentaInteresesVent"), "Otros ingresos financieros");
    EXPECT_EQ(w->TituloMostrado("CodigoCuentaAutofactura"), "");
    // Double-click on an account code: the chosen row's first value; a cancelled search
    // changes nothing.
    w->BuscarCuenta = [] { return QVariant(QVariantList{"769000", "Otros ingresos financieros"}); };
    w->BuscarDatosDBEdit(w->Campo("CodigoCuentaAutofactura"));
    EXPECT_EQ(w->Table1->FieldByName("CodigoCuentaAutofactura")->AsString(), "769000");
    EXPECT_EQ(w->TituloMostrado("CodigoCuentaAutofactura"), "Otros ingresos financieros");
    w->BuscarCuenta = [] { return QVariant(); };
    w->BuscarDatosDBEdit(w->Campo("CodigoCuentaRefleja"));
    EXPECT_EQ(w->Table1->FieldByName("CodigoCuentaRefleja")->AsString(), "");
    // Destination tables are offered only while that destination is asked for.
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    QString ofrecidas;
    // The answer ends in a line break, which must not reach the field: it is stored as plain
    // CCOSTE.
    w->ElegirOpcion = [&](const QString& p, const QString& l) {
        EXPECT_TRUE(p.startsWith("Titulo=Selección de Tabla"));
        ofrecidas = l;
        return QString("CCOSTE\r\n");
    };
    w->BuscarDatosDBEdit(w->Campo("NombreTablaDestino"));
    // The first destination is not asked for, so the chooser was given nothing; the second one was
    // switched on above.
    EXPECT_TRUE(ofrecidas.isEmpty());
    w->BuscarDatosDBEdit(w->Campo("NombreTablaDestino2"));
    EXPECT_TRUE(ofrecidas.contains("PARACONT"));
    EXPECT_EQ(w->Table1->FieldByName("NombreTablaDestino2")->AsString(), "CCOSTE");
    // A colour chosen in the data module's dialog is stored as the program stores colours.
    {
        // Answers the standard dialogs only while it is in scope, so each block has its own reply:
        // accepted with a colour here, cancelled in the next.
        TRespuestaDialogos respuesta([](TCommonDialog& d) {
            static_cast<TColorDialog&>(d).Color = QColor(10, 20, 30);
            return true;
        });
        w->EditColorMarcaDblClick(w->Campo("ColorMarca3"));
    }
    // Red goes in the lowest byte: 30 * 65536 + 20 * 256 + 10 = 1971210.
    EXPECT_EQ(w->Table1->FieldByName("ColorMarca3")->AsInteger(), 30 << 16 | 20 << 8 | 10);
    {
        TRespuestaDialogos respuesta([](TCommonDialog&) { return false; });
        w->EditColorMarcaDblClick(w->Campo("ColorMarca3"));
    }
    EXPECT_EQ(w->Table1->FieldByName("ColorMarca3")->AsInteger(), 30 << 16 | 20 << 8 | 10);
    w->pbCancelarClick();
}

// The services memo: unsectioned text becomes the SII section; the editor works on the chosen
// section's lines, keeps what it does not know and puts them back in place; cancelling leaves
// the memo as it was.
TEST_P(VentanaParametrosContabilidad, SeccionesDelMemoDeServicios)
{
    Ejecutar("UPDATE PARACONT SET ConfiguracionSII = ?", {"Modo=Pruebas\r\nClaveAntigua=7"});
    auto w = Abrir();
    QString plantilla, vistas, titulo;
    // The replaced editor receives the template with the default lines, the present lines, the
    // title, the column headings and the allowed values, and returns the edited lines.
    w->EditorINI = [&](const QString& d, const QString& l, const QString& t, const QString& c,
                       const QString& o, const QString&) {
        plantilla = d;
        vistas = l;
        titulo = t;
        EXPECT_EQ(c, "Campo;Valor");
        EXPECT_TRUE(o.contains("Modo=Real,Pruebas"));
        // ClaveAntigua is not in the template but is returned as it came, to check that unknown
        // keys survive.
        return QString("Modo=Real\r\nVersion=1.1\r\nClaveAntigua=7");
    };
    int elecciones = 0;
    w->ElegirOpcion = [&](const QString&, const QString&) {
        ++elecciones;
        return QString("SII");
    };
    w->BuscarDatosDBEdit(w->EditConfiguracionSII);
    EXPECT_EQ(elecciones, 0); // without Batuz there is nothing to choose
    EXPECT_EQ(titulo, "Configuración SII");
    EXPECT_TRUE(plantilla.startsWith("Modo=Real\r\nVersion=\r\nNamespaceSII="));
    EXPECT_EQ(vistas, "Modo=Pruebas\r\nClaveAntigua=7");
    // The lines come back under a [SII] heading that the stored text did not have.
    const QString memo = w->Table1->FieldByName("ConfiguracionSII")->AsString();
    EXPECT_TRUE(memo.startsWith("[SII]\r\nModo=Real\r\nVersion=1.1\r\nClaveAntigua=7")) << qPrintable(memo);

    // A memo with sections offers them; the other section is left as it stands.
    w->Table1->FieldByName("ConfiguracionSII")
        ->SetAsString("[SII]\r\nModo=Real\r\n[OTRO]\r\nA=1\r\n");
    QString secciones;
    // Replaces only the chooser; the first editor is still in place, which is why ClaveAntigua=7
    // appears again in the section.
    w->ElegirOpcion = [&](const QString& p, const QString& l) {
        EXPECT_TRUE(p.startsWith("Titulo=Seleccion de la sección del Servicio"));
        secciones = l;
        return QString("SII");
    };
    w->BuscarDatosDBEdit(w->EditConfiguracionSII);
    EXPECT_EQ(secciones, "SII\r\nOTRO");
    EXPECT_TRUE(w->Table1->FieldByName("ConfiguracionSII")->AsString().contains("[OTRO]\r\nA=1"));
    EXPECT_TRUE(w->Table1->FieldByName("ConfiguracionSII")->AsString().contains("ClaveAntigua=7"));
    const QString antes = w->Table1->FieldByName("ConfiguracionSII")->AsString();
    // The editor reports a cancel with this word, which must be taken as a signal and not written
    // as text. The chooser still answers "SII" here, so the editor is really reached.
    w->EditorINI = [](auto&&...) { return QString("Cancelada"); };
    w->BuscarDatosDBEdit(w->EditConfiguracionSII);
    // Now the chooser itself is cancelled, with an empty answer. The memo is compared once, after
    // both ways of cancelling.
    w->ElegirOpcion = [](const QString&, const QString&) { return QString(); };
    w->BuscarDatosDBEdit(w->EditConfiguracionSII);
    EXPECT_EQ(w->Table1->FieldByName("ConfiguracionSII")->AsString(), antes);
    w->pbCancelarClick();
}

TEST_P(VentanaParametrosContabilidad, RegistradaParaElMenu)
{
    RegistrarVentanasContabilidad();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCONTPARA"));
}

// The whole way of a memory document: placeholders and note markers in the RTF source, laid out
// by LibreOffice and written as the PDF file chosen in the print dialog.
TEST_P(VentanaParametrosContabilidad, DocumentoDeMemoriaImpresoEnPDF)
{
    // Both programs are needed: soffice to lay out the document and pdftotext to read the result
    // back.
    TV_REQUIERE(ProgramasQueFaltan({"soffice", "pdftotext"}).isEmpty(),
                "Faltan programas: " + ProgramasQueFaltan({"soffice", "pdftotext"}));
    RegistrarVentanasContabilidad();
    TTempFolder carpeta;
    const QString documento = carpeta.File("aviso.rtf");
    QFile f(documento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A note marker is a pair of tags around ordinary text: the tags and the name "interna" must
    // vanish, while the sentence between them is printed.
    f.write("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Estimado $Nombre$,\\par "
            "<Nota:interna>le comunicamos un importe de $Importe$ euros.</Nota:fin>\\par}");
    // Closing writes out the buffered text, so the printing finds the whole document on disk.
    f.close();
    const QString pdf = carpeta.File("aviso.pdf");
    {
        // Stands in for the user who chooses to print to a file. It must be alive during the call
        // below, which is where the dialog opens.
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            auto& imprimir = static_cast<TPrintDialog&>(d);
            imprimir.PrintToFile = true;
            imprimir.FileName = pdf;
            return true;
        });
        // One replacement per line, as marker=value. The name carries accented letters to check
        // that they survive the code page of the document.
        EXPECT_TRUE(conta->ImprimirDocumentoMemoria(documento,
                                                    "$Nombre$=José Peña\r\n$Importe$=1.234,56"));
    }
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {pdf, "-"}).Salida);
    for (const char* esperado : {"Estimado José Peña,", "le comunicamos un importe de 1.234,56 euros."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(texto);
    for (const char* ausente : {"<Nota:", "Nota:", "$Nombre$", "rtf1", "interna"})
        EXPECT_FALSE(texto.contains(ausente)) << ausente;
    // A good print is silent; a warning here would be a failure even with the right text in the
    // PDF.
    EXPECT_EQ(sink.Shown().size(), 0);
}

// Only the parameterised tests take an engine from this; the range test above runs once without
// it.
INSTANTIATE_FOR_ENGINES(VentanaParametrosContabilidad);

} // namespace
