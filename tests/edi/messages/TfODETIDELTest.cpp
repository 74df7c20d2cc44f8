// The fixed-layout DELINS/DELFOR import window driven offscreen over both engines: an Odette
// week date, backlog from the cumulative quantities, the DTM+64 date after a delivery date, a
// DELFOR number answered "SI" twice, the last delivery of one customer only, a file with no
// quantity (nothing stored, its wrong counts no error).
#include "edi/messages/OdetteFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/messages/windows/RegistroMensajesEDI.h"
#include "edi/messages/windows/TfODETIDEL.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

// EDI text goes in at one end and LDELINS rows are read back at the other, with the real window in
// between. Importar writes the text to a file, hands its path over through a replaced file dialog
// and clicks the buttons; Lineas then reads what was stored and Aviso searches the notices kept in
// sink. The window's code reaches its modules through the global ModuloDatos and the registry
// entry TMDOdette, so SetUp fills both before a window exists and TearDown empties both before the
// base class cleans up. Tests that watch the window itself build it by hand instead of calling
// Importar.
class VentanaDELINSDELFOR : public OdetteTest
{
protected:
    void SetUp() override
    {
        OdetteTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it is checked
        // here before modulo and odette are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarMensajesEDI();
        // The registry slot receives a plain pointer; the fixture goes on owning the module.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = odette.get();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente EDI'), (8, 'Otro')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-2', 'Dos')");
        // The files name the article SU-REF-2, and this row maps it to ART-2 for customer 7. That
        // is why the expected lines end in ART-2.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(7, 'ART-2', 'SU-REF-2')");
    }
    void TearDown() override
    {
        // Both pointers are cleared before the base class tears down, so nothing can reach a
        // destroyed module through them in the next test.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDOdette")) = nullptr;
        ModuloDatos = nullptr;
        OdetteTest::TearDown();
    }
    // Chooses the file in the window as the user would, puts the customer in and imports it.
    void Importar(const QString& texto, const QString& cliente = "7", const QString& formato = "DELFOR")
    {
        const QString f = dir.filePath("mensaje.edi");
        QFile out(f);
        // A failed ASSERT returns from this helper only; the calling test still runs its own
        // checks.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(texto.toUtf8());
        out.close();
        TfODETIDEL w;
        w.show();
        // Returning true stands for an accepted dialog, and the path travels back through the
        // reference fichero.
        w.DialogoArchivo = [&](const QString& titulo, QString& fichero, const QString&) {
            EXPECT_EQ(titulo, "Importar desde un Archivo EDI");
            fichero = f;
            return true;
        };
        w.pbExaminar->click();
        EXPECT_EQ(w.EditFormatoMensaje->text(), formato);
        // The format is already shown once the file is chosen, before the customer is typed.
        // Passing an empty cliente is how a test gets a header that cannot be stored.
        w.EditCodigoCliente->setText(cliente);
        w.pbImportar->click();
    }
    // Gives one text per stored line as quantity|date|type|article, for example
    // 20|15/04/2024||ART-2. A null date prints as nothing, so backlog reads 30||3 -
    // Atrasado|ART-2, and an unknown message number gives an empty list.
    QStringList Lineas(const QString& numero)
    {
        const TSqlResult r = Empresa().Execute("SELECT Cantidad, FechaEntrega, TipoEntrega, CodigoArticulo FROM LDELINS "
                                               "WHERE NumeroMensaje = ? ORDER BY Linea",
                                               {numero});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList lineas;
        for (const auto& fila : r.rows)
            lineas << QString::number(fila[0].toDouble()) + "|" + fila[1].toDateTime().date().toString("dd/MM/yyyy") +
                          "|" + TextoValorRecortado(fila[2]) + "|" + TextoValorRecortado(fila[3]);
        return lineas;
    }
    // Compares whole texts against everything sink has kept, so a test that expects a notice to be
    // absent or new has to call sink.Clear() first.
    bool Aviso(const QString& texto)
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    QTemporaryDir dir;
};

namespace
{
// Builds an interchange with one message and one LIN for SU-REF-2, dated 1 February 2024. Only the
// message number and the segments after LIN vary, so a case shows nothing but the rule it tests.
QString Delfor(const QString& numero, const QString& cuerpo)
{
    return "UNB+UNOA:3+PROV+EMPRESA+240201:1200+1'UNH+1+DELFOR:D:96A:UN'BGM+241+" + numero +
           "+9'DTM+137:20240201:102'LIN+++SU-REF-2:IN'" + cuerpo + "UNT+9+1'UNZ+1+1'";
}
} // namespace

TEST_P(VentanaDELINSDELFOR, OpensWithTheReceivedFolderAndShowsTheHeader)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfODETIDEL"));
    Ejecutar("INSERT INTO PARAODET (IdRegistro, UbicacionDELINS) VALUES (1, '/datos/edi/recibidos')");
    // The row went in after odette was created, so the module reads its parameters again before
    // the window is built.
    odette->RefrescarParametros();
    TfODETIDEL w;
    EXPECT_EQ(w.Caption(), "Importación de Mensajes DELINS/DELFOR");
    EXPECT_EQ(w.Name(), "fODETIDEL");
    EXPECT_EQ(w.EditNombreFicheroTexto->text(), "/datos/edi/recibidos");
    w.EditNombreFicheroTexto->setText(QStringLiteral(TARVELO_SOURCE_DIR) +
                                      "/tests/edi/messages/reference/edinet_delfor_d96a_fragment_BAD_count.edi");
    w.MostrarCabecera();
    EXPECT_EQ(w.EditFormatoMensaje->text(), "DELFOR");
    EXPECT_EQ(w.EditNumeroMensaje->toPlainText(), "001");
    // No quantity in it: nothing is stored, and its wrong segment count is no error.
    w.EditCodigoCliente->setText("7");
    // The customer is filled in so that a missing one cannot be the reason for storing nothing.
    w.pbImportar->click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), 0);
    EXPECT_TRUE(Aviso("¡ No se ha generado ningún mensaje (Cantidades = 0)!"));
    EXPECT_FALSE(odette->UltimaImportacionIncompleta());
}

// The dialog offers the window's kinds of file, and the status bar tells each message's steps
// while the file is stored, then is cleared.
TEST_P(VentanaDELINSDELFOR, TheDialogOffersItsKindsAndTheStatusTellsEachStep)
{
    // The file is written here instead of through Importar because the test needs the window
    // afterwards, for its filter and its status bar.
    const QString f = dir.filePath("mensaje.edi");
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("UNB+UNOA:3+PROV+EMPRESA+240301:1200+1'UNH+1+DELINS:3'MID+D1+240301'CSG++MUELLE'"
              "ARD+SU-REF-2++PED1'PDN+NO RECEIVING'DEL+::::2415+20'UNT+7+1'");
    out.close();
    TfODETIDEL w;
    w.show();
    QString filtro;
    w.DialogoArchivo = [&](const QString&, QString& fichero, const QString& dado) {
        filtro = dado;
        fichero = f;
        return true;
    };
    w.pbExaminar->click();
    EXPECT_EQ(filtro, "Todos los Archivos (*.*);;Archivos EDI (*.R);;Archivos de Datos (*.TXT)");
    QStringList estados;
    // Connected after the file choice, so the list holds only the texts of the import itself.
    QObject::connect(w.StatusBar1, &QStatusBar::messageChanged, [&](const QString& t) { estados << t; });
    w.EditCodigoCliente->setText("7");
    w.pbImportar->click();
    ASSERT_EQ(Lineas("D1"), QStringList{"20|15/04/2024||ART-2"});
    // The deletion step is announced even when no earlier D1 exists. The last, empty text is the
    // signal the bar sends when it is cleared.
    const QStringList esperados{"Leyendo Fichero Mensaje DELINS/DELFOR...", "Borrando Mensaje D1 Anterior...",
                                "Grabando Mensaje D1", ""};
    EXPECT_EQ(estados, esperados);
}

TEST_P(VentanaDELINSDELFOR, OdetteWeekDateIsTheMondayOfTheNextWeek)
{
    // 2415 is week 15 of 2024, which starts on Monday 8 April; the stored date is the Monday after
    // it, 15 April. The second DEL has quantity 0 and must leave no line.
    const QString odetteDelins = "UNB+UNOA:3+PROV+EMPRESA+240301:1200+1'UNH+1+DELINS:3'MID+D1+240301'CSG++MUELLE'"
                                 "ARD+SU-REF-2++PED1'PDN+NO RECEIVING'DEL+::::2415+20'DEL+20240420+0'UNT+8+1'";
    Importar(odetteDelins, "7", "DELINS");
    EXPECT_EQ(Lineas("D1"), QStringList{"20|15/04/2024||ART-2"});
    // The same message again replaces the stored one without asking.
    Importar(odetteDelins, "7", "DELINS");
    EXPECT_EQ(Lineas("D1"), QStringList{"20|15/04/2024||ART-2"});
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DELINS").toInt(), 1);
    // Not one whose lines made orders: the new one takes the next free number.
    Ejecutar("UPDATE LDELINS SET NumeroRegistro = 41, LineaRegistro = 1 WHERE NumeroMensaje = 'D1'");
    Importar(odetteDelins, "7", "DELINS");
    // The order number 41 is still there, so the stored D1 was neither deleted nor rewritten; the
    // new copy went in as D1/01.
    EXPECT_EQ(Leer("SELECT NumeroRegistro FROM LDELINS WHERE NumeroMensaje = 'D1'").toInt(), 41);
    EXPECT_EQ(Lineas("D1/01"), QStringList{"20|15/04/2024||ART-2"});

    // A delivery note number that is no whole number: that message is left out.
    sink.Clear();
    // QString::replace changes the text in place, so the edits are made on a copy. The new number
    // D2 keeps the messages stored above out of the result.
    QString mal = odetteDelins;
    Importar(mal.replace("MID+D1+", "MID+D2+").replace("PDN+NO RECEIVING", "PDN+12X:240215"), "7", "DELINS");
    EXPECT_TRUE(Lineas("D2").isEmpty());
    EXPECT_TRUE(Aviso("El mensaje D2 no se ha importado: el albarán 12X no es un número"));
}

TEST_P(VentanaDELINSDELFOR, DelforRules)
{
    struct Caso {
        const char* numero;
        const char* cuerpo;
        QStringList lineas;
    };
    // B1 is backlog: 130 in QTY+78 less 100 in QTY+70 leaves 30, stored without a date. B2 gives
    // 100 - 130 = -30, which makes no line. B3 and B4 differ only in DTM+64, whose 5 March takes
    // the place of the 1 March in DTM+2.
    const QList<Caso> casos{
        {"B1", "QTY+70:100'QTY+78:130'", {"30||3 - Atrasado|ART-2"}},
        {"B2", "QTY+70:130'QTY+78:100'", {}},
        {"B3", "QTY+113:12'DTM+2:20240301:102'DTM+64:20240305:102'", {"12|05/03/2024||ART-2"}},
        {"B4", "QTY+113:12'DTM+2:20240301:102'", {"12|01/03/2024||ART-2"}},
    };
    for (const Caso& c : casos) {
        sink.Clear();
        Importar(Delfor(c.numero, c.cuerpo));
        EXPECT_EQ(Lineas(c.numero), c.lineas) << c.numero;
        // The notice must appear exactly when a case expects no lines, here B2, so sink is cleared
        // at the start of each round.
        EXPECT_EQ(Aviso("¡ No se ha generado ningún mensaje (Cantidades = 0)!"), c.lineas.isEmpty()) << c.numero;
    }
    // The 100 of QTY+70 is also kept in the header, as a key=value text.
    EXPECT_EQ(Leer("SELECT OtrosDatos FROM DELINS WHERE NumeroMensaje = 'B1'").toString(),
              "CantidadTotalSuministrada=100");
    // A delivery date in the file's last segment: there is nothing to look ahead at.
    Importar("UNH+1+DELFOR:D:96A:UN'BGM+241+B5+9'DTM+137:20240201:102'LIN+++SU-REF-2:IN'QTY+113:9'"
             "DTM+2:20240302:102'");
    EXPECT_EQ(Lineas("B5"), QStringList{"9|02/03/2024||ART-2"});
}

TEST_P(VentanaDELINSDELFOR, ANumberAnsweredSiTakesTheNextFreeCounter)
{
    const QString texto = Delfor("E1", "QTY+113:5'DTM+2:20240301:102'");
    Importar(texto);
    sink.Script({"SI"});
    Importar(texto);
    // Two answers are needed because both E1 and E1/01 are taken by now: each SI moves on to the
    // next number, and the third import ends as E1/02.
    sink.Script({"SI", "SI"});
    Importar(texto);
    for (const char* n : {"E1", "E1/01", "E1/02"})
        EXPECT_EQ(Lineas(n), QStringList{"5|01/03/2024||ART-2"}) << n;
    EXPECT_EQ(sink.Shown().size() > 0, true);
    bool pregunta = false;
    // This question can only come from the third import, since E1/01 did not exist when the second
    // one asked.
    for (const auto& e : sink.Shown())
        pregunta |= e.text == "Ya existe el mensaje E1/01 ¿desea importar el mensaje como uno nuevo?";
    EXPECT_TRUE(pregunta);
}

TEST_P(VentanaDELINSDELFOR, LastDeliveryOfOneCustomerAndAHeaderThatCannotBeStored)
{
    // A message of customer 8 with the same SU-REF-2 and delivery note 0: an update that matched
    // on the reference alone would change it too.
    Ejecutar("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES ('OTRO', 8, 'Pedido "
             "Abierto', ?)",
             {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
    Ejecutar("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoAlternativo, UltimoAlbaran) VALUES ('OTRO', 1, "
             "'SU-REF-2', 0)");
    Importar(Delfor("U1", "QTY+113:5'DTM+2:20240301:102'")); // customer 7's earlier line
    // U2 carries note 321 of 15 February 2024 in RFF+AAU and DTM+171. Importing it writes both
    // values back to the line of U1, which was stored without them.
    Importar(Delfor("U2", "DTM+171:20240215:102'RFF+AAU:321'QTY+113:5'DTM+2:20240301:102'"));
    EXPECT_EQ(Leer("SELECT UltimoAlbaran FROM LDELINS WHERE NumeroMensaje = 'U1'").toInt(), 321);
    EXPECT_EQ(Leer("SELECT FechaUltimoAlbaran FROM LDELINS WHERE NumeroMensaje = 'U1'").toDateTime().date(),
              QDate(2024, 2, 15));
    EXPECT_EQ(Leer("SELECT UltimoAlbaran FROM LDELINS WHERE NumeroMensaje = 'OTRO'").toInt(), 0);

    // No customer in the box: the message is refused whole and the file is kept.
    sink.Clear();
    Importar(Delfor("H1", "QTY+113:5'DTM+2:20240301:102'"), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = 'H1'").toInt(), 0);
    EXPECT_TRUE(Aviso("Error grabando cabecera de mensaje H1"));
    // Contrast with the file without quantities, which also stores nothing but does not count as
    // incomplete.
    EXPECT_TRUE(odette->UltimaImportacionIncompleta());
}

INSTANTIATE_FOR_ENGINES(VentanaDELINSDELFOR);
