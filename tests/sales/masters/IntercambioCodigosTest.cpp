// The code exchange of customers and payment terms over real databases: which columns are
// rewritten, one transaction per pair, the row check, and the window's gates (rights, the lock
// across workstations) and its equivalence-table tools.
#include "MaestrosTestSupport.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "platform/ui/Controles.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "sales/masters/IntercambioCodigos.h"
#include "sales/masters/TfFACTFPCP.h"
#include "sales/masters/TfFACTICLI.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>

namespace
{

// Returns the real table definitions with two extra lines, so the engine is tried against a table
// the database lacks and against ORIGEN. The checks inside use EXPECT because GoogleTest's ASSERT
// macros need a function that returns void; if the file cannot be opened, the failure is recorded
// and only the two extra lines come back.
QString Estructura()
{
    QFile f(TARVELO_SOURCE_DIR "/data/DATABASE.TXT");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // A table the definitions name and this database lacks, and the table the scan skips.
    return QString::fromUtf8(f.readAll()) +
           "\nFANTASMA/C/1/CodigoCliente/ftInteger/0/*\nORIGEN/C/1/CodigoCliente/ftInteger/0/\n";
}

// Seeds customer 10 with a row in each kind of reference the exchange has to follow, next to rows
// that look alike and must stay. Customers 30 and 40 start with no references, so a test can use
// them as a merge target or as a second, independent pair.
class IntercambioCodigos : public MaestrosVentasTest
{
protected:
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIENTE", "FPAGO", "DIRCCION", "FACTURA", "CENTRAL", "LCENTRAL",
                              "MOVIMTO", "DOCUTRON", "GRANTAB", "CONTACTO", "SERIE"})
            Tabla(QString::fromLatin1(t));
        // A table of the definitions named ORIGEN exists here too: it is never rewritten.
        Sql("CREATE TABLE ORIGEN (CodigoCliente INTEGER)");
        Sql("INSERT INTO ORIGEN (CodigoCliente) VALUES (10)");
        for (int c : {10, 30, 40})
            Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", {c, QString("Cliente %1").arg(c)});
        Sql("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (1, 10)");
        Sql("INSERT INTO CENTRAL (Codigo, Nombre, CodigoClientePrincipal) VALUES (1, 'C', 10)");
        Sql("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (1, 1, 10)");
        Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (10, 'E', '1')");
        // Both movements carry account 10 and differ only in TipoMovimiento. The exchange of
        // customers must change the SV row and leave the EC row at 10.
        Sql("INSERT INTO MOVIMTO (Numero, TipoMovimiento, CodigoCuenta) VALUES (1, 'SV', 10)");
        Sql("INSERT INTO MOVIMTO (Numero, TipoMovimiento, CodigoCuenta) VALUES (2, 'EC', 10)");
        // The same key '10' is stored once for CLIENTE and once for AGENTE. These tables hold the
        // codes of several masters, so a rewrite that ignored NombreTabla would also change the
        // agent's rows.
        for (const char* tabla : {"CLIENTE", "AGENTE"}) {
            Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, '10', 'G1')",
                {tabla});
            Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto) VALUES (?, '10', "
                "'1')",
                {tabla});
            Sql("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) VALUES (?, '10', 'd')",
                {tabla});
        }
    }
    // Every customer reference, in a fixed order.
    QString Referencias()
    {
        // Tables with several rows are sorted, and those shared between masters by NombreTabla or
        // Numero instead of by the code under test, so a row keeps its place after its code
        // changes. Rows are joined with ";", columns with "," and queries with " | ".
        return QStringList{
            Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"),
            Texto("SELECT CodigoCliente FROM FACTURA"),
            Texto("SELECT CodigoClientePrincipal FROM CENTRAL"),
            Texto("SELECT CodigoCliente FROM LCENTRAL"),
            Texto("SELECT CodigoCliente FROM DIRCCION ORDER BY CodigoCliente"),
            Texto("SELECT CodigoCuenta FROM MOVIMTO ORDER BY Numero"),
            Texto("SELECT NombreTabla, ClaveTabla FROM GRANTAB ORDER BY NombreTabla"),
            Texto("SELECT NombreTabla, CodigoTabla FROM CONTACTO ORDER BY NombreTabla"),
            Texto("SELECT NombreTabla, ClaveTabla FROM DOCUTRON ORDER BY NombreTabla"),
            Texto("SELECT CodigoCliente FROM ORIGEN")}
            .join(" | ");
    }
    TIntercambioCodigos Clientes()
    {
        return TIntercambioCodigos(TTipoIntercambio::Clientes, sesion->Database, Estructura());
    }
};

TEST_P(IntercambioCodigos, RenameAndMergeRewriteEveryCustomerReference)
{
    QStringList incidencias;
    TIntercambioCodigos motor = Clientes();
    ASSERT_TRUE(motor.Ejecutar("10", "20", incidencias)) << qPrintable(incidencias.join('\n'));
    // 20 was not a customer, so the master row itself is renamed and 10;30;40 becomes 20;30;40. In
    // the movements "20;10" means SV changed and EC did not; the last value is ORIGEN, still 10.
    EXPECT_EQ(Referencias(), "20;30;40 | 20 | 20 | 20 | 20 | 20;10 | AGENTE,10;CLIENTE,20 | "
                             "AGENTE,10;CLIENTE,20 | AGENTE,10;CLIENTE,20 | 10");
    // Merging into an existing customer re-points everything and removes the origin's row.
    ASSERT_TRUE(motor.Ejecutar("20", "30", incidencias)) << qPrintable(incidencias.join('\n'));
    EXPECT_EQ(Referencias(), "30;40 | 30 | 30 | 30 | 30 | 30;10 | AGENTE,10;CLIENTE,30 | "
                             "AGENTE,10;CLIENTE,30 | AGENTE,10;CLIENTE,30 | 10");
    EXPECT_TRUE(incidencias.isEmpty());
}

TEST_P(IntercambioCodigos, ARepeatedKeyRollsBackThatPairOnly)
{
    // Customer 10 already has the address ('E', '1'). Giving 30 the same one makes the rewrite of
    // 10 to 30 collide on the key of DIRCCION.
    Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (30, 'E', '1')");
    // Taken after the extra address is inserted, because that row is part of the text compared
    // below.
    const QString antes = Referencias();
    QStringList incidencias;
    TIntercambioCodigos motor = Clientes();
    EXPECT_FALSE(motor.Ejecutar("10", "30", incidencias));
    EXPECT_EQ(Referencias(), antes); // the origin's master row and every reference stay
    EXPECT_TRUE(incidencias.join('\n').contains("¡Error grabando el dato 30 en la tabla DIRCCION!"))
        << qPrintable(incidencias.join('\n'));
    // The next pair runs on its own.
    incidencias.clear();
    // The same engine object is used again, so this also shows that the failed pair left no
    // transaction open that would stop the next one.
    EXPECT_TRUE(motor.Ejecutar("40", "41", incidencias));
    EXPECT_EQ(Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"), "10;30;41");
}

TEST_P(IntercambioCodigos, TheRowCheck)
{
    TIntercambioCodigos motor = Clientes();
    // PreguntarDestino is expected only for 10->30, where the destination is already a customer
    // and the exchange would be a merge. 10->010 is refused because the codes are compared as
    // numbers, not as text.
    const struct {
        const char* origen;
        const char* destino;
        const char* error;
        bool pregunta;
    } casos[] = {
        {"10", "20", "", false},
        {"10", "30", "", true},
        {"99", "20", "¡No existe el Origen 99!", false},
        {"", "20", "¡No existe el Origen !", false},
        {"10", "10", "¡El Destino 10 es el mismo que el Origen 10!", false},
        {"10", "010", "¡El Destino 010 es el mismo que el Origen 10!", false},
    };
    for (const auto& c : casos) {
        const TComprobacionIntercambio r = motor.Comprobar(c.origen, c.destino);
        EXPECT_EQ(r.Error, QString::fromUtf8(c.error)) << c.origen << "->" << c.destino;
        EXPECT_EQ(r.PreguntarDestino, c.pregunta) << c.origen << "->" << c.destino;
    }
    QStringList incidencias;
    // Ejecutar refuses the pair by itself, so a caller that skips Comprobar still cannot exchange
    // a code with itself.
    EXPECT_FALSE(motor.Ejecutar("10", "010", incidencias));
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado')");
    // In a reassignment the destination must already exist, whereas in the customer exchange a
    // missing destination means a rename. The definitions text is left empty, since these checks
    // need only the master table.
    TIntercambioCodigos reasignacion(TTipoIntercambio::Reasignacion, sesion->Database, {});
    EXPECT_EQ(reasignacion.Comprobar("1", "2").Error, "¡No existe el Destino 2!");
    // Both faults are reported together, the origin's first, one per line.
    EXPECT_EQ(reasignacion.Comprobar("3", "2").Error,
              "¡No existe el Origen 3!\n¡No existe el Destino 2!");
}

TEST_P(IntercambioCodigos, PaymentTermsFollowBothFragments)
{
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado')");
    // Sets the term on all three customers. The DISTINCT query below gives a single "5" only if
    // none of them kept the old code.
    Sql("UPDATE CLIENTE SET CodigoFPago = 1");
    Sql("INSERT INTO SERIE (Codigo, FormaPago) VALUES (1, 1)");
    Sql("UPDATE FACTURA SET CodigoFPago = 1");
    TIntercambioCodigos motor(TTipoIntercambio::FormasPago, sesion->Database, Estructura());
    QStringList incidencias;
    ASSERT_TRUE(motor.Ejecutar("1", "5", incidencias)) << qPrintable(incidencias.join('\n'));
    EXPECT_EQ(Texto("SELECT Codigo FROM FPAGO"), "5");
    EXPECT_EQ(Texto("SELECT DISTINCT CodigoFPago FROM CLIENTE"), "5");
    // FormaPago does not contain CodigoFPago, so this column is reached only through the second
    // fragment.
    EXPECT_EQ(Texto("SELECT FormaPago FROM SERIE"), "5");
    EXPECT_EQ(Texto("SELECT CodigoFPago FROM FACTURA"), "5");
}

TEST(IntercambioCodigosEstructura, ColumnsContainingTheFragment)
{
    // Seven lines that must give two columns. Codigo lacks the fragment, codigocliente differs in
    // case, ORIGEN is skipped, the "I" line of LCENTRAL names the column but is not a "C" line,
    // and the repeated LCENTRAL column counts once.
    const QString texto = "CLIENTE/C/1/Codigo/ftInteger/0/*\r\nCENTRAL/C/3/CodigoClientePrincipal/"
                          "ftInteger/0/\r\nX/C/1/codigocliente/ftInteger/0/\r\nORIGEN/C/1/"
                          "CodigoCliente/ftInteger/0/\r\nLCENTRAL/I/2/Clave2/CodigoCliente;Codigo\r\n"
                          "LCENTRAL/C/3/CodigoCliente/ftInteger/0/\r\nLCENTRAL/C/3/CodigoCliente/"
                          "ftInteger/0/";
    const auto columnas = TIntercambioCodigos::ColumnasEstructura(texto, {"CodigoCliente"});
    ASSERT_EQ(columnas.size(), 2);
    EXPECT_EQ(columnas[0].Tabla + "." + columnas[0].Columna, "CENTRAL.CodigoClientePrincipal");
    EXPECT_EQ(columnas[1].Tabla + "." + columnas[1].Columna, "LCENTRAL.CodigoCliente");
}

TEST(IntercambioCodigosEstructura, FileLines)
{
    QString o, d;
    // An empty separator stands for "|", both when the line is written and when it is read.
    for (const auto& [sep, linea] : {std::pair{"", "10|20"}, {";", "10;20"}}) {
        EXPECT_EQ(LineaEquivalencia("10", "20", sep), linea);
        LeerLineaEquivalencia(linea, sep, o, d);
        EXPECT_EQ(o + ">" + d, "10>20");
    }
    // The variable d still holds "20" from the loop, so the expected "15>" also proves that the
    // destination is emptied when the line has no separator.
    LeerLineaEquivalencia("15", "", o, d); // a line without the separator
    EXPECT_EQ(o + ">" + d, "15>");
}

// ---- the window ----

class VentanaIntercambio : public IntercambioCodigos
{
protected:
    void SetUp() override
    {
        IntercambioCodigos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("LOCKTAB");
        ConfiguracionInicio().PathBaseDatosGeneral = TARVELO_SOURCE_DIR "/data/";
        // LECTOR is given the caption of the customer window in its last argument, which is what
        // makes that user read-only there; TOTAL has no such entry.
        Usuarios({TUsuario("TOTAL"),
                  TUsuario("LECTOR", "Normal", {}, {}, {}, "Intercambio de Códigos de Clientes")});
        CodigoUsuarioActivo = "TOTAL";
        sink.Clear();
    }
    std::unique_ptr<TfFACTICLI> Ventana() { return Abrir<TfFACTICLI>(); }
};

TEST_P(VentanaIntercambio, ARunRenamesAndMarksTheRow)
{
    auto w = Ventana();
    EXPECT_EQ(w->Caption(), "Intercambio de Códigos de Clientes");
    // 20 is not a customer, so saving the row asks nothing and needs no scripted answer.
    ASSERT_TRUE(w->GuardarFila("10", "20"));
    // Answers are taken in the order the questions appear, so a change in the order of the
    // window's questions breaks this script.
    sink.Script({"NO", "SI"}); // no backup; start
    w->pbConformeClick();
    EXPECT_EQ(w->Equivalencias().value("10").Situacion, "Terminado");
    EXPECT_EQ(Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"), "20;30;40");
    EXPECT_TRUE(MensajeMostrado("Este proceso es irreversible."));
    EXPECT_FALSE(modulo->LockTableActivo()); // released after the run
}

// Importing the master: every customer, or only those the user's filter leaves.
TEST_P(VentanaIntercambio, ImportFromTheMasterFollowsTheFilterAnswer)
{
    Tabla("FILTRO");
    auto w = Ventana();
    sink.Script({"NO"});
    w->ImportarMaestra1Click();
    EXPECT_EQ(w->Equivalencias().keys(), (QStringList{"10", "30", "40"}));
    // Empties the table first; otherwise row 10 from the unfiltered import would still be there
    // and hide what the filter does.
    w->InicializarTabla1Click();
    sink.Script({"SI"});
    // Must be registered before the import is clicked, because the filter dialog opens and is
    // answered within that click.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(Codigo >= 30)");
        f->pbAplicar->click();
    });
    w->ImportarMaestra1Click();
    EXPECT_EQ(w->Equivalencias().keys(), (QStringList{"30", "40"}));
    // An imported row starts with its destination equal to its origin, ready to be edited.
    EXPECT_EQ(w->Equivalencias().value("30").Destino, "30");
}

TEST_P(VentanaIntercambio, AFailedPairStaysPendingAndIsReported)
{
    Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (30, 'E', '1')");
    auto w = Ventana();
    sink.Script({"SI"}); // merge into the existing 30
    ASSERT_TRUE(w->GuardarFila("10", "30"));
    EXPECT_TRUE(MensajeMostrado("El Origen desaparecerá y prevalecerá el Destino."));
    // The question about the existing destination was already answered when the row was saved, but
    // the run checks each row again and asks once more.
    sink.Script({"SI", "NO", "SI", "NO"}); // merge again, no backup, start, no details
    w->pbConformeClick();
    EXPECT_EQ(w->Equivalencias().value("10").Situacion, "Pendiente");
    EXPECT_TRUE(w->Incidencias.join('\n').contains("DIRCCION"));
    EXPECT_TRUE(MensajeMostrado("Se han producido incidencias en el proceso."));
    EXPECT_EQ(Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"), "10;30;40");
}

TEST_P(VentanaIntercambio, AReadOnlyUserAndASecondWorkstationAreRefused)
{
    auto w = Ventana();
    ASSERT_TRUE(w->GuardarFila("10", "20"));
    // The user changes after the window is open and the row saved, so the refusal shows that
    // rights are checked when the run starts.
    CodigoUsuarioActivo = "LECTOR";
    sink.Script({"NO", "SI"});
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso total al programa"));
    EXPECT_EQ(w->Equivalencias().value("10").Situacion, "Pendiente");

    CodigoUsuarioActivo = "TOTAL";
    // A second data module plays the other workstation. It takes the lock under the same function
    // name the window uses, so the window's own attempt has to fail.
    TModuloDatos otroPuesto;
    otroPuesto.LockTableON(TfIntercambioCodigos::kFuncionBloqueo);
    // Drops the messages of the first refusal, so the next check can only be met by this run.
    sink.Clear();
    sink.Script({"NO", "SI"});
    w->pbConformeClick();
    EXPECT_TRUE(MensajeMostrado("otro puesto de trabajo lo tiene bloqueado"));
    otroPuesto.LockTableOFF();
    EXPECT_EQ(Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"), "10;30;40");
}

TEST_P(VentanaIntercambio, TextFileRoundTripSwapAndAddAFigure)
{
    TTempFolder carpeta;
    const QString archivo = carpeta.File("INTCTAS.TXT");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10|20\n40\n");
    f.close();
    // Stands in for the file dialog of both the import and the export, so the export overwrites
    // the file just read.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& propuesto, bool) {
        EXPECT_EQ(propuesto, "INTCTAS.TXT");
        return archivo;
    };
    auto w = Ventana();
    w->ImportarArchivo1Click();
    ASSERT_EQ(w->Equivalencias().size(), 2);
    EXPECT_EQ(w->Equivalencias().value("10").Destino, "20");
    EXPECT_EQ(w->Equivalencias().value("40").Destino, ""); // a line without the separator
    w->ExportarArchivo1Click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line "40" comes back as "40|": the export writes the separator even when the destination
    // is empty.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "10|20\n40|\n");
    f.close();

    // Add a figure: integer destinations change through the row check, others stay.
    sink.Script({"5"});
    w->AgregarCifra1Click();
    // The figure is added as a number, 20 + 5 = 25, not appended as a digit. The empty destination
    // of 40 is no integer and stays empty.
    EXPECT_EQ(w->Equivalencias().value("10").Destino, "25");
    EXPECT_EQ(w->Equivalencias().value("40").Destino, "");
    sink.Script({"x"});
    w->EliminarCifra1Click();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Cifra es incorrecto! Repita por favor."));

    // Swap: a new origin that is no customer is reported and dropped.
    w->InicializarTabla1Click();
    sink.Script({"SI"});
    ASSERT_TRUE(w->GuardarFila("10", "30"));
    ASSERT_TRUE(w->GuardarFila("40", "77"));
    sink.Script({"SI"});
    w->Intercambiar1Click();
    // The swap turns 10->30 into 30->10 and 40->77 into 77->40. As 77 is not a customer, only the
    // row with origin 30 remains.
    EXPECT_EQ(w->Equivalencias().keys(), QStringList{"30"});
    EXPECT_EQ(w->Equivalencias().value("30").Destino, "10");
    EXPECT_TRUE(MensajeMostrado("¡No existe el Origen 77!"));
}

TEST_P(VentanaIntercambio, TheReassignmentChangesOnlyCustomersAndSuppliers)
{
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado')");
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (2, 'Giro')");
    Sql("UPDATE CLIENTE SET CodigoFPago = 1");
    Sql("UPDATE FACTURA SET CodigoFPago = 1");
    TfFACTFPCP w;
    ASSERT_TRUE(w.GuardarFila("1", "2"));
    // No merge question is scripted although term 2 exists: for a reassignment an existing
    // destination is the normal case.
    sink.Script({"NO", "SI"});
    w.pbConformeClick();
    EXPECT_EQ(w.Equivalencias().value("1").Situacion, "Terminado");
    EXPECT_EQ(Texto("SELECT DISTINCT CodigoFPago FROM CLIENTE"), "2");
    // The invoice keeps term 1, while the full exchange of payment terms rewrites this same
    // column.
    EXPECT_EQ(Texto("SELECT CodigoFPago FROM FACTURA"), "1");
    // Term 1 also stays in its master table; a reassignment moves references and does not remove
    // the origin.
    EXPECT_EQ(Texto("SELECT Codigo FROM FPAGO ORDER BY Codigo"), "1;2");
}

INSTANTIATE_FOR_ENGINES(IntercambioCodigos);
// The window fixture is a test suite of its own, so it needs its own instantiation even though it
// derives from the other one.
INSTANTIATE_FOR_ENGINES(VentanaIntercambio);

} // namespace
