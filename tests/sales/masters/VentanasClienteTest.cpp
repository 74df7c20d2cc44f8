// The customer, prospect and invoicing-parameter windows driven as real widgets over both
// engines, with fakes for the editors, the invoicing area, the CRM window and the dashboard.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/ReferenciasMaestros.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/masters/TfGENECONT.h"
#include "core/dialogs/masters/TfGENEWUSR.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/masters/GruposContactosCliente.h"
#include "sales/masters/RegistroMaestrosVentas.h"
#include "sales/masters/ReglasCliente.h"
#include "sales/masters/ServiciosCliente.h"
#include "core/dialogs/masters/SeleccionMultipleGA.h"
#include "core/grid/TXOQDBGrid.h"
#include "sales/masters/TfFACTCLIE.h"
#include "sales/masters/TfFACTCLIP.h"
#include "sales/masters/TfFACTPARA.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QStyledItemDelegate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{

// Plays the invoicing area for the customer windows. The risk is fixed, and the other calls are
// written to vistos in order, as "what:customer", so a test can compare the whole sequence at
// once.
class RiesgoFalso : public IServiciosFacturacionCliente
{
public:
    bool RiesgoEnCurso(qint64, TImporte& Riesgo) override
    {
        // The same 120.50 for whichever customer is asked: a limit of 500 leaves 379.50 and a
        // limit of 0 leaves -120.50.
        Riesgo = TImporte::DeTexto("120,50");
        return true;
    }
    void VerDetalleRiesgoEnCurso(qint64 c) override { vistos << "Riesgo:" + QString::number(c); }
    void VerDetallePendientes(const QString& t, qint64 c) override
    {
        vistos << t + ":" + QString::number(c);
    }
    void RefrescarParametrosFacturacion() override
    {
        // The call is noted before the callback runs, and the callback runs inside the call, so it
        // sees the database exactly as it stands when the window asks for the refresh.
        vistos << "Parametros";
        if (alRefrescar)
            alRefrescar();
    }
    QStringList vistos;
    // Optional: an empty std::function throws when called, hence the test before its use.
    std::function<void()> alRefrescar;
};

// Shared ground of the sales master tests. SetUp makes the tables these windows open and one row
// of general parameters; the tests then type through the table's fields, answer questions through
// sink and read the result back with SQL. The windows are locals of the tests, so they close
// before TearDown clears the module pointer.
class VentanasCliente : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarMaestrosVentas();
        // Document tables such as ALBARAN, FACTURA and PEDIDO are left out here. The tests that
        // need them make them, and one test relies on some of them being absent.
        for (const char* t : {"CLIENTE", "DIRCCION", "VENCIMTO", "CENTRO", "RECIBO", "OBJTVPOT",
                              "GRANTAB", "CONTACTO", "RESPDOC", "DOCUTRON", "BLOBTAB", "RELACION",
                              "EXTRADATA", "PARAFACT", "AGRPCION", "PAIS", "SERIE", "PARAGENE"})
            Tabla(QString::fromLatin1(t));
        // These values show up in later expectations: codes 5000 to 5999 are reserved for web
        // customers, and 1 is the currency a new customer receives.
        Parametros("RangoClientesWebDesde, RangoClientesWebHasta, CodigoMonedaBase", "5000, 5999, 1");
    }
    void TearDown() override
    {
        // Tests store the address of a local fake in this global pointer; clearing it keeps that
        // address from reaching the next test.
        ServiciosFacturacionCliente() = nullptr;
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    // Replaces the whole parameter row, so columns not named in the call lose what an earlier call
    // gave them. The values are joined into the SQL as they come: a text needs its own quotes, as
    // in "'SI'".
    void Parametros(const QString& campos, const QString& valores)
    {
        Empresa().Execute("DELETE FROM PARAGENE");
        const TSqlResult r = Empresa().Execute("INSERT INTO PARAGENE (IdRegistro, " + campos +
                                               ") VALUES (1, " + valores + ")");
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        // The row was written behind the module's back; this runs what follows a normal post so
        // that the module takes up the new values.
        modulo->ParamGeneralesAfterPost();
    }
    void Sql(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Empresa().Execute(sql, valores);
        // A fatal assertion in a helper ends the helper, not the test that called it.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = Empresa().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        // No row gives an invalid QVariant, which toInt reads as 0 and toString as an empty text.
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    // The rows as text: columns joined by ",", rows by ";".
    QString Texto(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    }
    // Opens a window as the program would and lets its pending events run before the test touches
    // it. The caller owns the window, and resetting the pointer closes it.
    template <class T> std::unique_ptr<T> Abrir()
    {
        auto w = std::make_unique<T>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Writes to the field, not to the widget, so no focus is left and no exit check runs by
    // itself. Tests call SalirCIF, ValidarDatosCliente and the like when they want one.
    static void Poner(TfMaestro* w, const QString& campo, const QVariant& valor)
    {
        w->Table1->FieldByName(campo)->SetValue(valor);
    }
    // Compares the whole text. Where a test knows only a fragment of the message it uses
    // MensajeMostrado instead.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
};

// The next code is one above the highest, moved past the web range when it falls inside: 4999
// gives 5000, which is reserved, so 6000 is proposed. With 6500 stored the result is 6501 and
// nothing has to be skipped.
TEST_P(VentanasCliente, NewCustomersAreNumberedAroundTheWebRange)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (4999, 'Ultimo')");
    // Z is inserted first, so the A expected below shows that the default grouping follows the
    // code and not the order of insertion.
    Sql("INSERT INTO AGRPCION (Codigo, Descripcion) VALUES ('Z', 'z'), ('A', 'a')");
    auto w = Abrir<TfFACTCLIE>();
    EXPECT_EQ(w->Caption(), "Maestro de Clientes");
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 6000);
    EXPECT_EQ(w->Table1->FieldByName("ModalidadIVA")->AsString(), "Normal");
    EXPECT_EQ(w->Table1->FieldByName("CodigoAgrupacion")->AsString(), "A");
    EXPECT_EQ(w->Table1->FieldByName("CodigoMoneda")->AsInteger(), 1);
    // A code typed into the web range is refused when the key is left and at the post.
    Poner(w.get(), "Codigo", 5500);
    EXPECT_FALSE(w->ValidarDatosCliente("EditCodigo"));
    EXPECT_TRUE(Mostrado("No puede utilizar el número de cliente actual porque está reservado "
                         "para Clientes Web. Cambie el dato por favor."));
    // The post makes the same check by itself, so a code that never went through the exit check is
    // still kept out of the table.
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 5500").toInt(), 0);
    w->pbCancelarClick();
    // This row is added by SQL while the window is open, hence the refresh before the next code is
    // asked for.
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (6500, 'Otro')");
    w->pbRefrescarClick();
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 6501);
    w->pbCancelarClick();
}

TEST_P(VentanasCliente, DuplicateTaxNumberIsAskedNotRefused)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (1, 'Uno', 'B12345674')");
    auto w = Abrir<TfFACTCLIE>();
    w->AgregarClick();
    Poner(w.get(), "Codigo", 2);
    // Leaving the field removes the spaces first and compares afterwards: "B 1234 5674" becomes
    // B12345674, which customer 1 already has.
    Poner(w.get(), "CIF", "B 1234 5674");
    w->SalirCIF();
    EXPECT_EQ(w->Table1->FieldByName("CIF")->AsString(), "B12345674");
    EXPECT_TRUE(Mostrado("¡ Ya existe un Cliente con este CIF !. ¿ Quieres continuar de todas "
                         "maneras ?"));
    // The question does not block the record: it is stored, and two customers then share the tax
    // number.
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE CIF = 'B12345674'").toInt(), 2);
}

// Follows the ledger account of a new customer when the accounts are kept in another company. Two
// hooks take the place of the outside world: ConexionEmpresa hands over the connection and
// MantenerRegistro stands for the dialog that creates the account.
TEST_P(VentanasCliente, LedgerAccountInASecondCompany)
{
    Tabla("EMPRESA");
    ASSERT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (2, 'Conta')").ok);
    Tabla("PARACONT");
    Sql("INSERT INTO PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 6)");
    // The accounting company's database (the general one stands for it here). Its parameters
    // are made by hand: their digits must be able to hold a text that is not a number, which
    // the program's own column cannot.
    Crear("PARACONT", {"IdRegistro int", "DigitosCuentas varchar(10)"}, {"IdRegistro"}, {},
          &General());
    Tabla("CUENTA", General());
    ASSERT_TRUE(General().Execute("INSERT INTO PARACONT VALUES (1, '6')").ok);
    auto w = Abrir<TfFACTCLIE>();
    QList<int> empresas;
    QStringList dialogos;
    // Notes which company was asked for and fills in the database name as well, since the caller
    // receives both the name and the connection.
    w->ConexionEmpresa = [&](int empresa, QString& nombre) {
        empresas << empresa;
        nombre = General().DatabaseName();
        return &General();
    };
    w->MantenerRegistro = [&](const QString&, const QString& clave, const QString& campos, const QString& valores,
                            const QString& modo, const QString&) {
        // Keeps the key, the mode and the first two fields with their values; section(';', 0, 1)
        // takes pieces 0 and 1 of each list. Returning true reports the account as created.
        dialogos << clave + "|" + modo + "|" + campos.section(';', 0, 1) + "|" +
                        valores.section(';', 0, 1);
        return true;
    };
    w->AgregarClick();
    Poner(w.get(), "Codigo", 1234);
    Poner(w.get(), "Nombre", "Cliente Conta");
    sink.Script({"2"}); // the company prompt
    EXPECT_TRUE(w->GrabarDatos());
    // The account is 43 followed by the customer's code: 1234 gives 431234, exactly the six digits
    // of DigitosCuentas.
    EXPECT_EQ(Valor("SELECT CuentaContable FROM CLIENTE WHERE Codigo = 1234").toString(), "431234");
    EXPECT_EQ(empresas, QList<int>({2}));
    EXPECT_EQ(dialogos, QStringList({"431234|Insertar|Titulo;Tipo|Cliente Conta;Debe"}));
    w->pbCancelarClick();

    // A code one digit short of the account is refused, never cut.
    w->AgregarClick();
    // Five digits after 43 would make seven where six fit, so the save fails and no row is left.
    Poner(w.get(), "Codigo", 12345);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 12345").toInt(), 0);
    w->pbCancelarClick();

    // An accounting company without valid parameters fails the check.
    ASSERT_TRUE(General().Execute("UPDATE PARACONT SET DigitosCuentas = 'x'").ok);
    w->AgregarClick();
    Poner(w.get(), "Codigo", 77);
    // The account is typed by hand with the six digits the customer's own company asks for, so
    // what fails is the reading of the second company's digits, now 'x'.
    Poner(w.get(), "CuentaContable", "430077");
    sink.Script({"2"});
    EXPECT_FALSE(w->GrabarDatos());
    w->pbCancelarClick();
}

// The ledger-account edit takes as many characters as the company's accounts have digits;
// parameters that give no number of digits cut nothing short of the column.
TEST_P(VentanasCliente, LedgerAccountEditTakesTheDigitsOfTheAccounts)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (9, 'Nueve')");
    // Made by hand: the digits must be able to hold a text that is not a number ("x"), which
    // the program's own column cannot.
    Crear("PARACONT", {"IdRegistro int", "DigitosCuentas varchar(10)"}, {"IdRegistro"});
    // A longitud of 0 marks the case whose digits are not a number; there the edit must keep room
    // for at least ten characters.
    const struct {
        const char* digitos;
        int longitud;
    } casos[] = {{"6", 6}, {"8", 8}, {"x", 0}};
    for (const auto& c : casos) {
        Sql("DELETE FROM PARACONT");
        Sql("INSERT INTO PARACONT VALUES (1, ?)", {QString::fromLatin1(c.digitos)});
        // The window is opened anew in each case, after the row has been replaced, so that the
        // edit is set up from the digits of that case.
        auto w = Abrir<TfFACTCLIE>();
        auto* cuenta = qobject_cast<TDBEdit*>(w->Control("CuentaContable"));
        ASSERT_NE(cuenta, nullptr);
        if (c.longitud == 0) {
            EXPECT_GE(cuenta->maxLength(), 10);
            continue;
        }
        EXPECT_EQ(cuenta->maxLength(), c.longitud) << c.digitos;
        ASSERT_TRUE(w->Table1->FindKey({9}));
        cuenta->setFocus();
        // With the old text selected, the first key replaces it. The edit then stops at its limit:
        // of the eleven keys typed, six digits keep 430000 and eight keep 43000000.
        cuenta->selectAll();
        QTest::keyClicks(cuenta, "43000000099");
        EXPECT_EQ(cuenta->text(), QString("43000000099").left(c.longitud)) << c.digitos;
        // Typing has put the record in edition; it is dropped so that customer 9 stays unchanged
        // for the next case.
        w->pbCancelarClick();
    }
}

// Deletes one customer with its lines and then makes a second deletion fail half way, to show that
// the customer and its lines go or stay as one.
TEST_P(VentanasCliente, DeletingACustomerTakesItsRowsInOneTransaction)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Siete'), (8, 'Ocho')");
    Sql("INSERT INTO CENTRO (CodigoCliente, CodigoCentro, TipoRol) VALUES (7, 'L1', 'x')");
    Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (7, 'Pago', 'P'), "
        "(8, 'Pago', 'P')");
    auto w = Abrir<TfFACTCLIE>();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("¿Está seguro de querer eliminar el registro y todas sus líneas?"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 7").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CENTRO").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM DIRCCION WHERE CodigoCliente = 7").toInt(), 0);

    // When a step fails the customer stays with all its rows.
    ASSERT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 8);
    // Without CENTRO the deletion of the lines cannot finish. Whatever was deleted before that
    // step must come back, so customer 8 and its address are counted again.
    Sql("DROP TABLE CENTRO");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM DIRCCION").toInt(), 1);
    EXPECT_TRUE(Mostrado("¡ Este registro no puede eliminarse !"));
    w.reset();
    Tabla("CENTRO");
}

// Covers the settings kept as key=value lines in a memo: what the editor receives, what returns to
// the field, and how the FTP password is handled on the way.
TEST_P(VentanasCliente, SettingsMemosKeepUnknownKeysAndCancelChangesNothing)
{
    // One key the defaults do not know and one known key with a value other than its default, so
    // that both kinds can be followed through the merge.
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, Instrucciones) VALUES (3, 'Tres', ?)",
        {QString("ClaveRara=1\r\nAlbaranesValorados=NO")});
    auto w = Abrir<TfFACTCLIE>();
    QString visto;
    // Stands for an editor accepted without changes: it merges the defaults with the customer's
    // lines and returns the result, which the window puts in the memo.
    w->EditorINI = [&](const QString& d, const QString& l, const QString&, const QString&,
                       const QString&, const QString&) {
        visto = l;
        return FusionarRegistroINI(d, l).join("\r\n");
    };
    w->EditarInstrucciones();
    ASSERT_TRUE(w->GrabarDatos());
    const QString memo = Valor("SELECT Instrucciones FROM CLIENTE WHERE Codigo = 3").toString();
    // Known keys come first, in the order of the defaults. AlbaranesValorados keeps the customer's
    // NO, OfertasValoradas is filled in with SI, and the unknown ClaveRara is kept as well.
    EXPECT_TRUE(memo.startsWith("AlbaranesValorados=NO\r\nOfertasValoradas=SI"));
    EXPECT_TRUE(memo.contains("ClaveRara=1"));
    // Leaving the editor without accepting leaves the memo as it is.
    w->EditorINI = [](auto&&...) { return QString("Cancelada"); };
    w->EditarInstrucciones();
    w->GrabarDatos();
    EXPECT_EQ(Valor("SELECT Instrucciones FROM CLIENTE WHERE Codigo = 3").toString(), memo);

    // The FTP password: shown to the masked editor in clear, scrambled at rest, and never
    // copied by an add with duplication.
    w->EditorINI = [&](const QString&, const QString& l, const QString&, const QString&,
                       const QString&, const QString&) {
        visto = l;
        return QString("DireccionFTP=ftp.example.com\r\nClaveAccesoFTP=pw-secreta");
    };
    w->EditarConexionEDI();
    ASSERT_TRUE(w->GrabarDatos());
    const QString edi = Valor("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = 3").toString();
    // The stored text must not show the password, yet ClaveAccesoFTPCliente has to recover it from
    // that same text.
    EXPECT_FALSE(edi.contains("pw-secreta"));
    EXPECT_EQ(ClaveAccesoFTPCliente(edi), "pw-secreta");
    // Opened a second time, the editor must receive the recovered password and not the scrambled
    // one.
    w->EditarConexionEDI();
    EXPECT_TRUE(visto.contains("ClaveAccesoFTP=pw-secreta"));
    w->pbCancelarClick();
    // The button's caption decides what AgregarClick does: with this one the new customer starts
    // as a copy of customer 3.
    w->Agregar->SetCaption("&Agregar con Duplicación");
    w->AgregarClick();
    Poner(w.get(), "Codigo", 4);
    ASSERT_TRUE(w->GrabarDatos());
    w->pbCancelarClick();
    const QString copia = Valor("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = 4").toString();
    EXPECT_TRUE(copia.contains("DireccionFTP=ftp.example.com"));
    // The whole line is gone from the copy, not just its value, while the server's address is
    // kept.
    EXPECT_FALSE(copia.contains("ClaveAccesoFTP"));
}

TEST_P(VentanasCliente, IndicatorsShowRiskAgainstTheLimit)
{
    // With a limit of 0 the difference is the risk with its sign changed: 0 - 120.50 = -120.50.
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, LimiteRiesgo) VALUES (5, 'Cinco', 0)");
    Tabla("FACTURA");
    for (const char* t : {"OFERTA", "PEDIDO", "ALBARAN", "LOFERTA", "LPEDIDO", "LALBARAN"})
        Tabla(QString::fromLatin1(t));
    RiesgoFalso riesgo;
    // The services are set before the window opens, since the breakdown buttons and the risk
    // figures both depend on them.
    ServiciosFacturacionCliente() = &riesgo;
    auto w = Abrir<TfFACTCLIE>();
    w->CalcularIndicadores("Todos");
    // The indicators end their text with a space, so the expected values carry one too.
    EXPECT_EQ(w->Indicadores["EditRiesgoCurso"]->text(), FormatoNumerico(3, 120.5) + " ");
    EXPECT_EQ(w->Indicadores["EditRiesgoDiferencia"]->text(), FormatoNumerico(3, -120.5) + " ");
    EXPECT_EQ(w->Indicadores["EditFacturasRealizadas"]->text(), "0 ");
    for (QPushButton* b : w->BotonesDesglose)
        EXPECT_FALSE(b->isHidden());
    // The second button asks for the pending orders and the other one for the risk; both must pass
    // the code of the customer on screen, 5.
    w->BotonesDesglose[1]->click();
    w->findChild<QPushButton*>("pbVer_DesgloseRiesgoEnCurso")->click();
    EXPECT_EQ(riesgo.vistos, QStringList({"Pedidos:5", "Riesgo:5"}));
    // No scope: the panels are emptied and nothing is computed.
    w->CalcularIndicadores();
    EXPECT_TRUE(w->Indicadores["EditRiesgoCurso"]->text().isEmpty());
}

// Goes through the entries that leave the program: the CRM pages, caught by a hook, and the
// dashboard, replaced by a shell script whose output the test reads.
TEST_P(VentanasCliente, CrmPagesAndDashboard)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable) VALUES (42, 'Cuarenta', '4300042')");
    TTempFolder carpeta;
    ConfiguracionInicio().Claves["direccionwebcrm"] = "https://crm.example.com";
    QStringList abiertas;
    // Page and record filter are joined by a space, so one comparison covers both.
    modulo->VentanaWebCRM = [&](const QString& url, const QString& filtro) {
        abiertas << url + " " + filtro;
    };
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    // The dashboard program is a script that records its arguments and its session file.
    const QString registro = carpeta.Path() + "/registro.txt";
    const QString programa = carpeta.Path() + "/dashboard.sh";
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes one "ARG:" line per argument and, for the one starting with C=, also
        // the content of the file it names. That is how the session file can be checked after the
        // run.
        f.write(("#!/bin/sh\nfor a in \"$@\"; do echo \"ARG:$a\"; case \"$a\" in C=*) cat "
                 "\"${a#C=}\";; esac; done > '" +
                 registro + "'\n")
                    .toUtf8());
        // The file needs the execute permission to be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ConfiguracionInicio().Claves["programadashboardqn"] = programa;
    ConfiguracionInicio().Claves["dashboardclienteqn"] = "QN/Cliente.qvw";
    // The dashboard's path is relative and is completed with this folder, which gives the D=
    // argument /opt/tarvelo/QN/Cliente.qvw checked below.
    ConfiguracionInicio().CarpetaPrograma = "/opt/tarvelo/";
    ConfiguracionInicio().CarpetaTemporal = carpeta.Path();
    // A marker text: if it appears in what the script recorded, the active user's password has
    // left the program.
    modulo->ClaveAccesoUsuarioActivo = "no-debe-salir";
    auto w = Abrir<TfFACTCLIE>();
    for (const QString& e : ElementosCRMCliente()) {
        w->cbAccesoConsultas->setCurrentText(e);
        w->IrAConsulta();
    }
    // One page is opened for each CRM entry; the dashboard entry is chosen apart and does not
    // count here.
    ASSERT_EQ(abiertas.size(), 7);
    EXPECT_EQ(abiertas[0], "https://crm.example.com/es-ES/Users/Clientes/Index#Dashboard?codigo="
                           "CM_Cliente&pagina=SeguimientoClienteCRM CLIENTE.Codigo=42");
    w->cbAccesoConsultas->setCurrentText("Centro de Control");
    w->IrAConsulta();
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString salida = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(salida.contains("ARG:D=/opt/tarvelo/QN/Cliente.qvw\n"));
    EXPECT_TRUE(salida.contains("ARG:R=1024x768\n"));
    // The session file carries the customer's code and ledger account, separated by CR LF.
    EXPECT_TRUE(salida.contains("Var?CodigoCliente=42\r\nVar?CodigoCuenta=4300042"));
    EXPECT_TRUE(salida.contains("__CodigoUsuario=U1"));
    EXPECT_FALSE(salida.contains("no-debe-salir"));
    // The name of the password's key must be missing as well, so an empty entry would also fail.
    EXPECT_FALSE(salida.contains("ClaveAcceso"));
    modulo->ClaveAccesoUsuarioActivo.clear();
    CodigoUsuarioActivo.clear();
}

// Converts a prospect into a customer with its groups and contacts, and then checks the numbering
// of new prospects, which have a web range of their own.
TEST_P(VentanasCliente, ProspectBecomesACustomer)
{
    // Customers skip 9000 to 9999 and prospects 100 to 199.
    Parametros("RangoClientesWebDesde, RangoClientesWebHasta, RangoClientesPWebDesde, "
               "RangoClientesPWebHasta",
               "9000, 9999, 100, 199");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (8999, 'Anterior')");
    // Situacion already says 'Cliente', which is what brings up the extra question before the
    // conversion.
    Sql("INSERT INTO OBJTVPOT (Codigo, Nombre, CodigoResponsable, Situacion) VALUES (99, "
        "'Prospecto', 3, 'Cliente')");
    Sql("INSERT INTO GRANTAB VALUES ('OBJTVPOT', '99', 'G1'), ('OBJTVPOT', '99', 'G2'), "
        "('OBJTVPOT', '99', 'G3')");
    Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre) VALUES "
        "('OBJTVPOT', '99', '1', 'Ana'), ('OBJTVPOT', '99', '2', 'Luis')");
    auto w = Abrir<TfFACTCLIP>();
    EXPECT_EQ(w->Caption(), "Maestro de Clientes Potenciales");
    // Already converted: the extra question comes first; then keep the prospect, do not open.
    sink.Script({"SI", "SI", "NO", "NO"});
    // The call returns the new customer's code: 8999 + 1 falls at the start of the web range, so
    // it jumps to 10000.
    EXPECT_EQ(w->pbExportar_ClientePotencialAClienteClick(), 10000);
    EXPECT_TRUE(Mostrado("El Cliente Potencial actual ya ha sido convertido en Cliente "
                         "anteriormente. ¿Desea continuar en cualquier caso?"));
    EXPECT_EQ(Valor("SELECT ModalidadIVA FROM CLIENTE WHERE Codigo = 10000").toString(), "Normal");
    // The prospect's CodigoResponsable, 3, is not carried over to the customer's
    // CodigoResponsableCuenta.
    EXPECT_EQ(Valor("SELECT CodigoResponsableCuenta FROM CLIENTE WHERE Codigo = 10000").toInt(), 0);
    // The two contacts and three groups are copied under the new owner's table name.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CONTACTO WHERE NombreTabla = 'CLIENTE'").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'CLIENTE'").toInt(), 3);
    EXPECT_EQ(Valor("SELECT Situacion FROM OBJTVPOT WHERE Codigo = 99").toString(), "Cliente");
    // In silent answers ("NO") nothing more is created.
    EXPECT_EQ(w->pbExportar_ClientePotencialAClienteClick(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE").toInt(), 2);

    // A new prospect skips the web prospects' range and starts pending.
    Sql("INSERT INTO OBJTVPOT (Codigo, Nombre) VALUES (150, 'Web')");
    w->pbRefrescarClick();
    w->AgregarClick();
    // The highest prospect is 150, inside the range 100 to 199, so 200 is proposed in place of
    // 151.
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 200);
    EXPECT_EQ(w->Table1->FieldByName("Situacion")->AsString(), "Pendiente");
    // As with customers, a reserved code typed by hand is refused at the post.
    Poner(w.get(), "Codigo", 120);
    EXPECT_FALSE(w->GrabarDatos());
    w->pbCancelarClick();
}

// Opens the parameters with an empty table and then edits one section of a memo in INI form,
// leaving the other section alone.
TEST_P(VentanasCliente, InvoicingParametersDefaultRowAndSectionEditor)
{
    auto w = Abrir<TfFACTPARA>();
    EXPECT_EQ(w->Caption(), "Parámetros de Facturación");
    // Opening the window is enough to store the one row, with its defaults in place.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARAFACT").toInt(), 1);
    EXPECT_EQ(Valor("SELECT LineasAlternativas FROM PARAFACT").toString(), "SuPedido+FechaPedido");
    w->Table1->Edit();
    w->Table1->FieldByName("CfgOrganismoTributario")
        ->SetAsString("[TBAI]\r\nModo=Real\r\n[SDH]\r\nModo=Real\r\nURL=x\r\n");
    QStringList ofrecidas;
    // Takes the place of the list of sections; it keeps the names offered, which come in the
    // memo's order, and chooses TBAI.
    w->ElegirSeccion = [&](const QStringList& s) {
        ofrecidas = s;
        return QString("TBAI");
    };
    QString lineasVistas;
    // The editor receives only the lines of the chosen section, without the [TBAI] heading, and
    // what it returns has no heading either; the window puts it back.
    w->EditorINI = [&](const QString&, const QString& l, const QString& t, const QString&,
                       const QString&, const QString&) {
        lineasVistas = l;
        EXPECT_EQ(t, "Configuración TBAI");
        return QString("Modo=Pruebas\r\nVersion=1.2");
    };
    w->EditarSeccionMemo(w->EditCfgOrganismoTributario);
    EXPECT_EQ(ofrecidas, QStringList({"TBAI", "SDH"}));
    EXPECT_EQ(lineasVistas, "Modo=Real");
    // The new lines take the old section's place, followed by an empty line, and [SDH] keeps its
    // position and content.
    EXPECT_EQ(w->Table1->FieldByName("CfgOrganismoTributario")->AsString(),
              "[TBAI]\r\nModo=Pruebas\r\nVersion=1.2\r\n\r\n[SDH]\r\nModo=Real\r\nURL=x\r\n");
    // Cancelling the editor leaves the memo.
    w->EditorINI = [](auto&&...) { return QString("Cancelada"); };
    w->EditarSeccionMemo(w->EditCfgOrganismoTributario);
    EXPECT_TRUE(w->Table1->FieldByName("CfgOrganismoTributario")->AsString().contains("Pruebas"));
    w->pbCancelarClick();
}

TEST_P(VentanasCliente, InvoicingParametersReachTheRunningSalesModuleOnClose)
{
    RiesgoFalso ventas;
    ServiciosFacturacionCliente() = &ventas;
    QString leido;
    // Reads the row in the middle of the refresh call. Were the refresh sent before the save,
    // leido would hold the old value.
    ventas.alRefrescar = [&] { leido = Valor("SELECT LineasAlternativas FROM PARAFACT").toString().trimmed(); };
    {
        // The inner block ends this window's life before the list is cleared, so its calls cannot
        // mix with those of the second window.
        auto w = Abrir<TfFACTPARA>();
        w->Table1->Edit();
        w->Table1->FieldByName("LineasAlternativas")->SetAsString("SuPedido");
        sink.Script({"NO"}); // no restart
        w->pbGrabarClick();
        // The sales module reads the row again once it is saved, with no restart.
        EXPECT_EQ(ventas.vistos, QStringList({"Parametros"}));
        EXPECT_EQ(leido, "SuPedido");
    }
    // Cancelling closes the window as well: the module reads what stands.
    ventas.vistos.clear();
    auto w = Abrir<TfFACTPARA>();
    w->pbCancelarClick();
    EXPECT_EQ(ventas.vistos, QStringList({"Parametros"}));
}

// Plays the articles area with one existing code, A1, a fixed tax rate of 21 and a line amount of
// quantity times price that leaves the other arguments aside.
class ArticulosFijos : public IServiciosArticuloCliente
{
public:
    bool ExisteCodigoArticulo(const QString& c) override { return c == "A1"; }
    QStringList EspecificacionCliente(qint64, const QString&) override
    {
        // Two descriptions are returned so that the test can show that the line takes the first.
        return {"Cuota mensual", "Cuota ampliada"};
    }
    double PorcentajeIVAVenta(qint64, const QString&) override { return 21; }
    double PorcentajeRgoVenta(qint64, const QString&) override { return 0; }
    TImporte CalculaImporteLinea(int, double c, double p, double, double, double) override
    {
        return TImporte::DeDouble(c * p);
    }
};

// Enters a receipt line and an alternative address below customer 9, checking what each takes from
// the customer or the article and when the filled values are dropped again.
TEST_P(VentanasCliente, ReceiptLinesAndAddressesFollowTheCustomer)
{
    // This parameter makes the receipts page visible, so the row must exist before the window
    // opens.
    Sql("INSERT INTO PARAFACT (IdRegistro, FacturacionPorRecibos) VALUES (1, 'SI')");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CIF, DiasTransito) VALUES "
        "(9, 'Nueve', 'Calle 1', 'B99', 3)");
    ArticulosFijos articulos;
    ServiciosArticuloCliente() = &articulos;
    auto w = Abrir<TfFACTCLIE>();
    EXPECT_TRUE(w->PaginaRecibos->TabVisible());
    w->Recibo->Append();
    EXPECT_EQ(w->Recibo->FieldByName("Periodicidad")->AsString(), "Mensual");
    EXPECT_EQ(w->Recibo->FieldByName("CodigoCliente")->AsInteger(), 9);
    w->Recibo->FieldByName("CodigoArticulo")->SetAsString("A1");
    w->Recibo->FieldByName("Cantidad")->SetValue(2);
    w->Recibo->FieldByName("Precio")->SetValue(15.5);
    // Setting a field notes its name in CamposModificados, and Cancel empties the list further
    // down.
    EXPECT_TRUE(w->CamposModificados.contains("CodigoArticulo"));
    // The check also completes the line from the article: the description, the 21 of tax and the
    // amount, 2 x 15.5 = 31.
    EXPECT_TRUE(w->ComprobarLineaRecibo("CodigoArticulo"));
    EXPECT_EQ(w->Recibo->FieldByName("Descripcion")->AsString(), "Cuota mensual");
    EXPECT_EQ(w->Recibo->FieldByName("PorcentajeIVA")->AsFloat(), 21);
    EXPECT_EQ(w->Recibo->FieldByName("Importe")->AsFloat(), 31);
    w->Recibo->FieldByName("Periodicidad")->SetAsString("");
    EXPECT_FALSE(w->ComprobarLineaRecibo("Periodicidad"));
    EXPECT_TRUE(Mostrado("¡ El valor \"\" de la columna \"Periodicidad\" no es correcto !"));
    w->Recibo->FieldByName("CodigoArticulo")->SetAsString("ZZ");
    EXPECT_FALSE(w->ComprobarLineaRecibo("CodigoArticulo"));
    EXPECT_TRUE(Mostrado("No existe el Artículo"));
    w->Recibo->Cancel();
    EXPECT_TRUE(w->CamposModificados.isEmpty());
    // TearDown clears only the invoicing pointer, so this one is cleared here, before the local
    // fake goes out of scope.
    ServiciosArticuloCliente() = nullptr;

    // A new shipping address takes the customer's data; as a payment address it keeps no tax
    // number and no transit days.
    w->DirAlternativa->Append();
    EXPECT_EQ(w->DirAlternativa->FieldByName("Tipo")->AsString(), "Envio");
    EXPECT_EQ(w->DirAlternativa->FieldByName("Direccion")->AsString(), "Calle 1");
    EXPECT_EQ(w->DirAlternativa->FieldByName("DiasTransito")->AsInteger(), 3);
    w->DirAlternativa->FieldByName("CodigoDireccion")->SetAsString("P1");
    // The address began as 'Envio' and has taken the CIF B99 and 3 transit days; with the type
    // changed to 'Pago', the stored row must have an empty CIF and 0 days.
    w->DirAlternativa->FieldByName("Tipo")->SetAsString("Pago");
    w->DirAlternativa->Post();
    EXPECT_EQ(Valor("SELECT CIF FROM DIRCCION WHERE CodigoCliente = 9").toString(), "");
    EXPECT_EQ(Valor("SELECT DiasTransito FROM DIRCCION WHERE CodigoCliente = 9").toInt(), 0);
}

// Stands in for a general master: records what it was handed and closes itself at once.
class MaestroGeneralFalso : public TForm
{
public:
    // The statics are read while the window is being built, so the caller must have set them
    // before creating it.
    explicit MaestroGeneralFalso(QWidget* owner) : TForm(owner)
    {
        vistos << TfGENECONT::NombreTablaContactos + "/" + TfGENECONT::CodigoTablaContactos + "/" +
                      TfGENEWUSR::CodigoUsuarioWebSeleccionado;
        // The zero timer fires once the event loop runs, that is, after the window has been shown;
        // a caller that waits for the window to close is then released.
        QTimer::singleShot(0, this, [this] { close(); });
    }
    // Shared by all instances and kept between tests, so a test clears it before it starts
    // counting.
    static inline QStringList vistos;
};

TEST_P(VentanasCliente, ContactAndWebUserButtonsOpenTheGeneralMastersForTheCustomer)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (42, 'Cuarenta')");
    MaestroGeneralFalso::vistos.clear();
    TfGENECONT::NombreTablaContactos.clear();
    TfGENECONT::CodigoTablaContactos.clear();
    TfGENEWUSR::CodigoUsuarioWebSeleccionado.clear();
    // The same fake takes both names, and its records tell from the statics which button led to
    // it.
    for (const char* clase : {"TfGENECONT", "TfGENEWUSR"})
        RegistrarClaseVentana<MaestroGeneralFalso>(QString::fromLatin1(clase));
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({42}));
    w->findChild<QPushButton*>("pbUsuarios_OtrasPersonasContacto")->click();
    w->findChild<QPushButton*>("pbUsuario_AccesoDatosUsuarioWeb")->click();
    // The first button sets the table and the code and leaves the web user empty. The second adds
    // the web user, made of CL and the customer's code: CL42.
    EXPECT_EQ(MaestroGeneralFalso::vistos, QStringList({"CLIENTE/42/", "CLIENTE/42/CL42"}));
    // The window is still on its customer afterwards (its tables were read again).
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 42);
    // The registry is a single shared object, so the fakes are taken out again; otherwise later
    // tests would open them under these names.
    for (const char* clase : {"TfGENECONT", "TfGENEWUSR"})
        TRegistroClases::Instance().Eliminar(QString::fromLatin1(clase));
    CodigoUsuarioActivo.clear();
}

// Checks a bank and branch pair against ENTIDAD. Whether it is accepted depends on the parameter,
// on the control being left, on the user's answer and on whether the new record was really
// created.
TEST_P(VentanasCliente, BankEntityIsCheckedNamedAndOfferedForCreation)
{
    Tabla("ENTIDAD");
    Sql("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal) "
        "VALUES ('2100', '0418', 'Caja', 'Oficina 418')");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, CodigoEntidad, CodigoSucursal) "
        "VALUES (8, 'Ocho', '2100', '0418')");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({8}));
    EXPECT_EQ(w->EditNombreEntidad->text(), "Caja");
    EXPECT_EQ(w->EditNombreSucursal->text(), "Oficina 418");
    QStringList dialogos;
    // The hook reads this variable by reference, so a case can choose the dialog's result without
    // installing another hook.
    bool crear = true;
    w->MantenerRegistro = [&](const QString& tabla, const QString& clave, const QString& campos,
                              const QString&, const QString& modo, const QString&) {
        dialogos << tabla + "|" + clave + "|" + campos + "|" + modo;
        return crear;
    };
    w->Table1->Edit();
    // Bank 2100 exists, but not with branch 9999, so the pair as a whole is unknown.
    Poner(w.get(), "CodigoSucursal", "9999");
    struct Caso {
        const char* control;
        const char* validar; // ValidarEntidadSucursal
        const char* respuesta;
        bool creada;
        bool correcto;
        int dialogos;
    };
    // Answering NO refuses without opening the dialog; SI accepts only if the record gets created.
    // With the parameter at NO, or when leaving a control that has nothing to do with the bank,
    // the unknown pair passes and nothing is offered.
    const Caso casos[] = {
        {"EditCodigoSucursal", "SI", "NO", true, false, 0},
        {"EditCodigoEntidad", "SI", "SI", true, true, 1},
        {"EditCodigoEntidad", "SI", "SI", false, false, 1},
        {"EditCodigoSucursal", "NO", "SI", true, true, 0},
        {"EditCodigoPais", "SI", "SI", true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.control) + " " + c.validar + " " + c.respuesta);
        Parametros("ValidarEntidadSucursal", QString("'") + c.validar + "'");
        dialogos.clear();
        crear = c.creada;
        sink.Script({c.respuesta});
        EXPECT_EQ(w->ComprobarEntidadSucursal(c.control), c.correcto);
        EXPECT_EQ(dialogos.size(), c.dialogos);
    }
    w->ComprobarEntidadSucursal("EditCodigoSucursal");
    Parametros("ValidarEntidadSucursal", "'SI'");
    sink.Script({"SI"});
    crear = true;
    dialogos.clear();
    ASSERT_TRUE(w->ComprobarEntidadSucursal("EditCodigoEntidad"));
    // The dialog receives both halves of the key joined by a semicolon, and the names of the
    // fields to fill in.
    EXPECT_EQ(dialogos, QStringList({"ENTIDAD|2100;9999|NombreEntidad;NombreSucursal;Poblacion|Insertar"}));
    // Both codes empty: nothing to check.
    Poner(w.get(), "CodigoEntidad", "");
    Poner(w.get(), "CodigoSucursal", "");
    EXPECT_TRUE(w->ComprobarEntidadSucursal("EditCodigoEntidad"));
    w->pbCancelarClick();
}

// Double-clicks on three code fields, with the search replaced by a hook, and checks which fields
// receive the result.
TEST_P(VentanasCliente, DoubleClickSearchesStoreTheChosenCodes)
{
    Tabla("ENTIDAD");
    Sql("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal) "
        "VALUES ('0049', '1500', 'Banco', 'Central')");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (9, 'Nueve')");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({9}));
    QStringList buscadas;
    // The answer is the chosen record's key as a list, one value for each key field; an invalid
    // QVariant means that the user chose nothing.
    w->Buscar = [&](const QString& tabla) -> QVariant {
        buscadas << tabla;
        if (tabla == "ENTIDAD")
            return QVariantList{"0049", "1500"};
        if (tabla == "CUENTA")
            return QVariantList{"4300009"};
        if (tabla == "PAIS")
            return QVariant(); // nothing chosen
        return QVariant();
    };
    for (const char* campo : {"CodigoSucursal", "CuentaContable", "CodigoPais"})
        dynamic_cast<TControlEvents*>(w->Control(campo))->OnDblClick(nullptr);
    EXPECT_EQ(buscadas, QStringList({"ENTIDAD", "CUENTA", "PAIS"}));
    // The window was only consulting; storing a chosen code takes it into edition by itself.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    // A search begun from the branch field fills in the bank as well, since ENTIDAD's key has both
    // codes.
    EXPECT_EQ(w->Table1->FieldByName("CodigoEntidad")->AsString(), "0049");
    EXPECT_EQ(w->Table1->FieldByName("CodigoSucursal")->AsString(), "1500");
    EXPECT_EQ(w->Table1->FieldByName("CuentaContable")->AsString(), "4300009");
    EXPECT_EQ(w->Table1->FieldByName("CodigoPais")->AsString(), "");
    EXPECT_EQ(w->EditNombreEntidad->text(), "Banco");
    w->pbCancelarClick();
}

// Turning to another page while a new customer is entered asks before storing it: by default
// (and in silent mode) the entry goes on unsaved on the new page.
TEST_P(VentanasCliente, ChangingPageAsksBeforeStoringANewCustomer)
{
    const QString pregunta = "¿Desea grabar ahora el nuevo cliente? Si no lo graba, puede seguir "
                             "introduciendo sus datos en esta página.";
    auto w = Abrir<TfFACTCLIE>();
    w->AgregarClick();
    Poner(w.get(), "Codigo", 70);
    Poner(w.get(), "Nombre", "Setenta");
    // No answer is scripted for this first change of page, so the question takes its default and
    // the record stays unsaved.
    w->PageControl1->setCurrentWidget(w->findChild<QWidget*>("PaginaComercial"));
    EXPECT_TRUE(Mostrado(pregunta));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 70").toInt(), 0);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->PageControl1->currentWidget()->objectName(), "PaginaComercial");
    // Typed on the second page, to show that the later save includes the fields of both.
    Poner(w.get(), "Tarifa", 3);
    // Saying yes stores it, with what was typed on both pages, and stays on the page.
    sink.Script({"SI"});
    w->PageControl1->setCurrentWidget(w->findChild<QWidget*>("PaginaDomiciliacion"));
    EXPECT_EQ(Texto("SELECT Nombre, Tarifa FROM CLIENTE WHERE Codigo = 70"), "Setenta,3");
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(w->PageControl1->currentWidget()->objectName(), "PaginaDomiciliacion");
    // A new customer that cannot be stored stays being entered.
    w->AgregarClick();
    // 5500 lies in the web range 5000 to 5999, so the save fails although the answer is SI.
    Poner(w.get(), "Codigo", 5500);
    sink.Script({"SI"});
    w->PageControl1->setCurrentWidget(w->findChild<QWidget*>("PaginaGeneral"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 5500").toInt(), 0);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->pbCancelarClick();
}

// The tax id of a Spanish customer is checked by its check character, as the invoices'
// validation checks it, and the payment term must exist; both are refused at the post with
// their message, the customer staying as typed.
TEST_P(VentanasCliente, WrongTaxIdAndUnknownPaymentTermAreRefused)
{
    Tabla("FPAGO");
    Sql("INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado')");
    Sql("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('DE', 'Alemania', 'DE'), "
        "('ES', 'España', 'ES')");
    const QString cifMal = " no es válido: no es un NIF, NIE o CIF español con su letra o dígito "
                           "de control correcto !";
    // One row for each customer typed. An empty aviso means that it must be stored; otherwise
    // aviso is the start of the message expected.
    const struct {
        const char* cif;
        const char* clave;  // ClaveIdPaisResidencia
        const char* pais;
        const char* origen;
        int formaPago;
        const char* aviso; // "" : accepted
    } casos[] = {
        {"B12345674", "", "", "Nacional", 0, ""},
        {"12345678Z", "1", "ES", "Nacional", 1, ""},
        {"X1234567L", "", "", "Nacional", 0, ""},
        {"", "", "", "Nacional", 0, ""},
        {"AB123456", "3", "", "Nacional", 0, ""}, // a passport is no NIF
        {"DE123456789", "2", "DE", "Intracomunitario", 0, ""},
        {"B12345678", "", "", "Nacional", 0, "¡ El C.I.F. B12345678"},
        {"12345678A", "1", "", "Nacional", 0, "¡ El C.I.F. 12345678A"},
        {"B20123456B", "", "ES", "Nacional", 0, "¡ El C.I.F. B20123456B"},
        {"B12345674", "", "", "Nacional", 99, "¡ No existe la Forma de Pago 99 !"},
    };
    auto w = Abrir<TfFACTCLIE>();
    // The codes run from 101 upwards and none is used twice, so a refusal can only come from the
    // tax number or the payment term.
    int codigo = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cif);
        sink.Clear();
        w->AgregarClick();
        // The check letter of 12345678 is its remainder by 23, which is 14 and stands for Z, so Z
        // passes and A does not. In the same way B1234567 ends in 4, not 8, and B20123456B is one
        // character too long.
        Poner(w.get(), "Codigo", ++codigo);
        Poner(w.get(), "CIF", c.cif);
        Poner(w.get(), "ClaveIdPaisResidencia", c.clave);
        Poner(w.get(), "CodigoPais", c.pais);
        Poner(w.get(), "Origen", c.origen);
        Poner(w.get(), "CodigoFPago", c.formaPago);
        const bool grabado = w->GrabarDatos();
        const QString aviso = QString::fromUtf8(c.aviso);
        // Message, return value and stored row have to agree: saved with no message expected, or
        // refused with nothing in the table.
        EXPECT_EQ(grabado, aviso.isEmpty());
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?", {codigo}).toInt(),
                  aviso.isEmpty() ? 1 : 0);
        if (!aviso.isEmpty()) {
            EXPECT_TRUE(MensajeMostrado(aviso));
            // A wrong tax number is checked in two parts, the start of the message and the number
            // followed by the explanation, while the payment term has its whole text in the table.
            if (aviso.startsWith("¡ El C.I.F.")) {
                EXPECT_TRUE(MensajeMostrado(QString::fromUtf8(c.cif) + cifMal));
            }
            EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion) << "kept to be corrected";
        }
        // Leaves insertion after a refused case and after a saved one alike, so that the next
        // AgregarClick starts from consultation.
        w->pbCancelarClick();
    }
    // Leaving the payment term checks it at once.
    w->AgregarClick();
    Poner(w.get(), "Codigo", 200);
    Poner(w.get(), "CodigoFPago", 98);
    EXPECT_FALSE(w->ValidarDatosCliente("EditCodigoFPago"));
    EXPECT_TRUE(Mostrado("¡ No existe la Forma de Pago 98 !"));
    w->pbCancelarClick();
}

// A customer that a delivery note names is not deleted, on every deletion road, and the
// message says which documents name it; one with no documents is deleted.
TEST_P(VentanasCliente, CustomerNamedByDocumentsIsNotDeleted)
{
    Tabla("ALBARAN");
    Tabla("FACTURA");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Siete'), (8, 'Ocho')");
    Sql("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion) VALUES (7, 'Pago', 'P')");
    Sql("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (1, 7), (2, 7)");
    Sql("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (1, 7)");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({7}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    // The message counts by kind of document and uses singular or plural accordingly: two delivery
    // notes and one invoice.
    EXPECT_TRUE(Mostrado("¡ No se puede eliminar el registro 7 de CLIENTE: lo nombran documentos "
                         "(2 albaranes, 1 factura) !"));
    // The general refusal must not be added to the one that gives the reason.
    EXPECT_FALSE(MensajeMostrado("no puede eliminarse"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 7").toInt(), 1);
    // The address is still there too: the refusal comes before the customer's lines are touched.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM DIRCCION WHERE CodigoCliente = 7").toInt(), 1);
    // The multiple deletion meets the same refusal and deletes only the free customer.
    sink.Clear();
    sink.Script({"SI", "SI", "NO"});
    w->EliminacionMultiple1Click();
    // Customer 8 is gone, though the same run also met the refusal of 7: one refused record does
    // not stop the others.
    EXPECT_EQ(Texto("SELECT Codigo FROM CLIENTE ORDER BY Codigo"), "7");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM DIRCCION WHERE CodigoCliente = 7").toInt(), 1);
    EXPECT_TRUE(MensajeMostrado("Han ocurrido incidencias en el proceso de eliminación"));
}

// The other masters that documents name; a document table not created yet names nothing.
TEST_P(VentanasCliente, DocumentsNameArticlesAgentsAndPaymentTerms)
{
    Tabla("LALBARAN");
    Tabla("ALBARAN");
    Sql("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo) VALUES (1, 1, 'A1'), "
        "(1, 2, 'A1'), (2, 1, 'A2')");
    Sql("INSERT INTO ALBARAN (NumeroAlbaran, CodigoAgente, CodigoFPago) VALUES (1, 5, 2)");
    // An empty documentos means that nothing names the master. Only LALBARAN and ALBARAN exist
    // here, so the counts can come from no other table.
    const struct {
        const char* tabla;
        QVariant clave;
        const char* documentos;
    } casos[] = {
        {"ARTICULO", QString("A1"), "2 líneas de albarán"},
        {"ARTICULO", QString("a2"), "1 línea de albarán"}, // texts compare as the engines do
        {"ARTICULO", QString("A3"), ""},
        {"AGENTE", 5, "1 albarán"},
        {"FPAGO", 2, "1 albarán"},
        {"FPAGO", 3, ""},
        {"CLIENTE", 1, ""},       // no FACTURA, PEDIDO, ORDENF table yet
        {"dbo.AGENTE", 5, "1 albarán"},
        {"SERIE", 1, ""},         // documents follow their series: not a master here
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        // The text returned is what goes between the brackets of the refusal message; "dbo.AGENTE"
        // gives the same as AGENTE, so a schema prefix does not matter.
        EXPECT_EQ(DocumentosQueNombranMaestro(Empresa(), c.tabla, c.clave), c.documentos);
    }
}

// After customer N is deleted the next new customer is not given N: only typing it uses it.
TEST_P(VentanasCliente, DeletedCustomerCodeIsNotProposedAgain)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')");
    auto w = Abrir<TfFACTCLIE>();
    // 3 is deleted first and then 2, which leaves 1 as the highest code in the table. A count made
    // from the table alone would propose 2, yet 4 is expected, because 3 has been used.
    ASSERT_TRUE(w->Table1->FindKey({3}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 3").toInt(), 0);
    ASSERT_TRUE(w->Table1->FindKey({2}));
    sink.Script({"SI"});
    w->Eliminar1Click();
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 4);
    // The user may still choose a deleted code.
    Poner(w.get(), "Codigo", 3);
    Poner(w.get(), "Nombre", "Tres otra vez");
    // Leaving the key with a deleted code is accepted: the code is free, it is just not proposed.
    EXPECT_TRUE(w->SalirClave(3));
    EXPECT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Valor("SELECT Nombre FROM CLIENTE WHERE Codigo = 3").toString(), "Tres otra vez");
    w->pbCancelarClick();
    // A new window, as on another workstation, knows it too; and so does the conversion of a
    // prospect.
    w.reset();
    auto otra = Abrir<TfFACTCLIE>();
    otra->AgregarClick();
    EXPECT_EQ(otra->Table1->FieldByName("Codigo")->AsInteger(), 4);
    otra->pbCancelarClick();
    // Asks the numbering routine directly, without a window, and must get the same code.
    EXPECT_EQ(SiguienteCodigo(Empresa(), "CLIENTE", 0, 0), 4);
}

TEST_P(VentanasCliente, WarningHeadingsComeFromThePopUpMenu)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, TextoAviso) VALUES (11, 'Once', 'Texto previo')");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({11}));
    QStringList opciones;
    for (QAction* a : w->MenuAvisos->actions())
        opciones << a->text();
    EXPECT_EQ(opciones, QStringList({"Insertar Aviso de &Pedido", "Insertar Aviso de &Albarán",
                                     "Insertar Aviso de &Oferta", "Insertar Aviso de &SAT",
                                     "Insertar Aviso de &Lanzamiento de Ordenes"}));
    // The last entry, for manufacturing orders. Its heading goes after the existing text with an
    // empty line between them, and the window moves into edition.
    w->MenuAvisos->actions()[4]->trigger();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(w->Table1->FieldByName("TextoAviso")->AsString(),
              "Texto previo\r\n\r\nAviso de Lanzamiento de OF:\r\n");
    // With this policy the edit asks for the window's own menu instead of showing Qt's standard
    // one for text.
    EXPECT_EQ(w->Control("TextoAviso")->contextMenuPolicy(), Qt::CustomContextMenu);
    w->pbCancelarClick();
}

// A query window of another area as its area will register it: it records what the customer
// window set before and after applying.
class ConsultaAlbaranesFalsa : public TForm
{
    Q_OBJECT
public:
    // The customer window reaches these controls by object name, so the names are the contract
    // between both windows; a changed name here would no longer be found.
    explicit ConsultaAlbaranesFalsa(QWidget* owner) : TForm(owner)
    {
        for (const char* e : {"EditDesdeCliente", "EditHastaCliente", "EditDesdeFAlbaran",
                              "EditHastaFAlbaran"})
            (new QLineEdit(this))->setObjectName(e);
        for (const char* c : {"Pendientes", "Facturados"})
            (new QCheckBox(this))->setObjectName(c);
        (new QRadioButton(this))->setObjectName("PorFechaAlbaran");
        // Lets the test reach the window, which it does not create itself.
        ultima = this;
    }
    // Being invokable, it can be called by name through the meta-object, without the caller
    // knowing this class. That needs Q_OBJECT, and the moc file included at the end.
    Q_INVOKABLE void pbAplicarClick(QObject* = nullptr)
    {
        // The values are taken at the moment of applying, so whatever the customer window sets
        // afterwards does not appear in aplicado.
        QStringList v;
        for (const char* e : {"EditDesdeCliente", "EditHastaCliente", "EditDesdeFAlbaran",
                              "EditHastaFAlbaran"})
            v << findChild<QLineEdit*>(e)->text();
        v << (findChild<QCheckBox*>("Pendientes")->isChecked() ? "marcada" : "sin marcar");
        aplicado = v;
    }
    static inline QStringList aplicado;
    // A QPointer turns null when the window is destroyed, which lets the test ask whether it is
    // still open.
    static inline QPointer<ConsultaAlbaranesFalsa> ultima;
};

TEST_P(VentanasCliente, QueryWindowsOpenByNameOnceTheirAreaRegistersThem)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (12, 'Doce')");
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    {
        // The combo is filled when the window opens, so without the registration the entry is
        // absent; a second window is opened after registering.
        auto sin = Abrir<TfFACTCLIE>();
        EXPECT_EQ(sin->cbAccesoConsultas->findText("Consulta de Albaranes"), -1);
    }
    RegistrarClaseVentana<ConsultaAlbaranesFalsa>("TfFACTCALB");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    const int indice = w->cbAccesoConsultas->findText("Consulta de Albaranes");
    ASSERT_GE(indice, 0);
    EXPECT_EQ(w->cbAccesoConsultas->itemText(0), "Consulta de Albaranes");
    w->cbAccesoConsultas->setCurrentIndex(indice);
    w->pbIrAConsulta->click();
    const QDate hoy = Reloj::Hoy();
    // Adding the days left gives the last day of the month: on the 10th of a 31-day month, 31 - 10
    // = 21 days more.
    const QDate finMes = hoy.addDays(hoy.daysInMonth() - hoy.day());
    EXPECT_EQ(ConsultaAlbaranesFalsa::aplicado,
              QStringList({"12", "12", finMes.addDays(-365).toString("dd/MM/yyyy"),
                           finMes.toString("dd/MM/yyyy"), "sin marcar"}));
    ASSERT_TRUE(ConsultaAlbaranesFalsa::ultima);
    EXPECT_TRUE(ConsultaAlbaranesFalsa::ultima->findChild<QRadioButton*>("PorFechaAlbaran")->isChecked());
    EXPECT_TRUE(ConsultaAlbaranesFalsa::ultima->findChild<QCheckBox*>("Facturados")->isChecked());
    // The query window stays open after the click, so the test deletes it before taking its class
    // out of the registry.
    delete ConsultaAlbaranesFalsa::ultima.data();
    TRegistroClases::Instance().Eliminar("TfFACTCALB");
    CodigoUsuarioActivo.clear();
}

// Runs the programmable listing with a hook in place of the designer and compares each customer's
// computed fields, among them the connection text without its password.
TEST_P(VentanasCliente, ListingHasComputedFieldsAndNoFtpPassword)
{
    Tabla("VISITA");
    // Two visits, so that the later one, 2026-05-20, has to be picked.
    Sql("INSERT INTO VISITA (NumeroVisita, Fecha, CodigoCliente)"
        " VALUES (1, '2026-03-01 00:00:00', 13), (2, '2026-05-20 00:00:00', 13)");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, LimiteRiesgo) VALUES (13, 'Trece', 500), "
        "(14, 'Catorce', 0)");
    // ZONA is inserted before AREA, yet GrupoAnalisis1 must be AREA: the groups are numbered by
    // code.
    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES "
        "('CLIENTE', '13', 'ZONA'), ('CLIENTE', '13', 'AREA')");
    QString edi;
    // Stores the connection protected, as the window would, so the listing starts from a scrambled
    // password.
    ASSERT_TRUE(ProtegerConexionEDI("DireccionFTP=ftp.example.com\r\nClaveAccesoFTP=pw-secreta", edi));
    Sql("UPDATE CLIENTE SET CadenaConexionEDI = ? WHERE Codigo = 13", {edi});
    RiesgoFalso riesgo;
    ServiciosFacturacionCliente() = &riesgo;
    // The listing command is offered while the program holds the listing designer.
    RegistrarClaseVentana<MaestroGeneralFalso>("TfGENECPRO");
    auto w = Abrir<TfFACTCLIE>();
    QStringList filas;
    bool listando = false;
    w->Listar = [&](TDataSet* d) {
        // The flag is read during the listing because it is on only meanwhile; afterwards it must
        // be off again.
        listando = w->EsListadoProgramable;
        for (d->First(); !d->Eof(); d->Next()) {
            const QDateTime visita = d->FieldByName("FechaUltimaVisita")->Value().toDateTime();
            filas << d->FieldByName("Codigo")->AsString() + "|" +
                         d->FieldByName("CadenaConexionEDI")->AsString() + "|" +
                         visita.toString("yyyy-MM-dd") + "|" +
                         d->FieldByName("GrupoAnalisis1")->AsString() + "|" +
                         QString::number(d->FieldByName("RiesgoCurso")->AsFloat()) + "|" +
                         QString::number(d->FieldByName("RiesgoDiferencia")->AsFloat());
        }
    };
    w->ListadoProgramable1Click();
    TRegistroClases::Instance().Eliminar("TfGENECPRO");
    // The listing should run without a single message; if one appears, its text is reported as the
    // failure.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.text);
    EXPECT_TRUE(listando);
    EXPECT_FALSE(w->EsListadoProgramable);
    // Customer 13 has 500 - 120.5 = 379.5 left. The key ClaveAccesoFTP remains with no value.
    // Customer 14 has no connection, visit or groups, and those columns are empty.
    EXPECT_EQ(filas, QStringList({"13|DireccionFTP=ftp.example.com\r\nClaveAccesoFTP=|2026-05-20|AREA|120.5|379.5",
                                  "14||||120.5|-120.5"}));
}

// Moves between two prospects to see their groups and contacts follow, then adds a group through
// the search and stores a new prospect by turning the page.
TEST_P(VentanasCliente, ProspectShowsItsOwnGroupsAndContacts)
{
    Sql("INSERT INTO OBJTVPOT (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
    // Customer 1 shares its code with prospect 1. Its group C must not be counted, so the detail
    // has to filter by table name as well as by code.
    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES "
        "('OBJTVPOT', '1', 'A'), ('OBJTVPOT', '1', 'B'), ('CLIENTE', '1', 'C')");
    Sql("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto, Nombre) VALUES "
        "('OBJTVPOT', '2', '1', 'Ana')");
    Tabla("GRANALIS");
    Parametros("PerfilesCategoriasGA", "'ClienteP=ZONAS'");
    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    MaestroGeneralFalso::vistos.clear();
    TfGENEWUSR::CodigoUsuarioWebSeleccionado.clear();
    RegistrarClaseVentana<MaestroGeneralFalso>("TfGENECONT");
    auto w = Abrir<TfFACTCLIP>();
    ASSERT_TRUE(w->Table1->FindKey({1}));
    EXPECT_EQ(w->Grupos->GATablas->RecordCount(), 2);
    EXPECT_EQ(w->Grupos->Contacto->RecordCount(), 0);
    ASSERT_TRUE(w->Table1->FindKey({2}));
    EXPECT_EQ(w->Grupos->GATablas->RecordCount(), 0);
    EXPECT_EQ(w->Grupos->Contacto->RecordCount(), 1);
    // A group chosen in the search with the prospects' profile is stored for the prospect.
    QString filtro;
    // Keeps the filter it was given, which must be the one the module builds for the ClienteP
    // profile, and returns the chosen group's key.
    w->Grupos->BuscarGrupo = [&](const QString& f) -> QVariant {
        filtro = f;
        return QVariantList{"ZONA"};
    };
    w->Grupos->BuscarGrupoAnalisis();
    // The search only puts the group in the grid's record; this post is what stores it, for the
    // prospect then on screen, number 2.
    w->Grupos->GATablas->Post();
    EXPECT_EQ(filtro, modulo->FiltroGrupoAnalisis("ClienteP"));
    EXPECT_EQ(Valor("SELECT GrupoAnalisis FROM GRANTAB WHERE NombreTabla = 'OBJTVPOT' AND "
                    "ClaveTabla = '2'").toString(),
              "ZONA");
    w->Grupos->pbUsuarios_OtrasPersonasContacto->click();
    EXPECT_EQ(MaestroGeneralFalso::vistos, QStringList({"OBJTVPOT/2/"}));
    // A new prospect is stored when the user turns to another page.
    w->AgregarClick();
    const qint64 nuevo = w->Table1->FieldByName("Codigo")->Value().toLongLong();
    Poner(w.get(), "Nombre", "Nuevo");
    w->PageControl1->setCurrentWidget(w->findChild<QWidget*>("PaginaComercial"));
    // No answer is scripted here and the prospect is stored all the same, whereas a new customer
    // would stay unsaved.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Valor("SELECT Nombre FROM OBJTVPOT WHERE Codigo = ?", {nuevo}).toString(), "Nuevo");
    TRegistroClases::Instance().Eliminar("TfGENECONT");
    CodigoUsuarioActivo.clear();
}

// With the groups grid in multiple selection the chosen groups are copied into every other
// customer the filter leaves; the grid cannot be edited meanwhile.
TEST_P(VentanasCliente, SelectedGroupsAreCopiedToTheOtherCustomers)
{
    Tabla("GRANALIS");
    Sql("INSERT INTO GRANALIS (Codigo, CategoriaGrupo, Descripcion) VALUES ('NORTE', 'ZONA', 'Norte')");
    Sql("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')");
    Sql("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('CLIENTE', '1', 'NORTE')");
    auto w = Abrir<TfFACTCLIE>();
    ASSERT_TRUE(w->Table1->FindKey({1}));
    TSeleccionMultipleGA* s = w->SeleccionGA;
    EXPECT_EQ(s->SeleccionMultiple->Caption(), "&Selección Múltiple de GA (Desactivada)");
    EXPECT_FALSE(s->CopiarGAs->Enabled());
    EXPECT_EQ(s->CopiarGAs->Caption(), "Copiar GAs a otros Clientes");
    EXPECT_EQ(s->EliminarGAs->Caption(), "Eliminar GAs en Clientes");
    // The same menu entry turns the mode on and off: it changes its own caption, locks the grid
    // and enables the copy and deletion entries.
    s->SeleccionMultiple->Click();
    EXPECT_EQ(s->SeleccionMultiple->Caption(), "Selección Múltiple de GA (Activada)");
    EXPECT_TRUE(w->Grupos->DBGridGA->ReadOnly());
    EXPECT_TRUE(s->CopiarGAs->Enabled());
    // With all rows selected, NORTE, the only group of customer 1, is the one copied.
    w->Grupos->DBGridGA->SelectAll();
    sink.Script({"SI", "NO"});
    s->CopiarGAs->Click();
    // Three rows: the original of customer 1 and the copies for customers 2 and 3.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM GRANTAB WHERE NombreTabla = 'CLIENTE' AND "
                    "GrupoAnalisis = 'NORTE'").toInt(),
              3);
    s->SeleccionMultiple->Click();
    EXPECT_FALSE(w->Grupos->DBGridGA->ReadOnly());
    EXPECT_FALSE(s->EliminarGAs->Enabled());
}

// Checks which company's masks fill the list: the current one's when no accounting company is set,
// otherwise those of the company in EmpresaContable.
TEST_P(VentanasCliente, InvoicingParametersListTheAccountingCompanysMasks)
{
    Tabla("MASCARA");
    Sql("INSERT INTO MASCARA (Numero, Descripcion) VALUES (7, 'Comisiones'), (1, 'Ventas')");
    // The accounting company 2's database, named as the program names it.
    ConfiguracionInicio().AliasBaseDatosModelo = DatabaseName("XOQM");
    const QString contable = TSesionDatos::DatabaseNameEmpresa(2);
    if (Pg())
        m_schemas << contable;
    TSqlConnection otra;
    OpenOrCreate(otra, contable);
    Tabla("MASCARA", otra);
    ASSERT_TRUE(otra.Execute("INSERT INTO MASCARA (Numero, Descripcion) VALUES (3, 'Otra empresa')").ok);
    // The test's own connection is closed here; the window has to open the second company's
    // database by itself.
    otra.Close();
    // Collects the texts of the combo in order and leaves out the blank entry, so a list with no
    // masks comes back empty.
    const auto lista = [](TfFACTPARA* w) {
        auto* c = qobject_cast<QComboBox*>(w->Control("NumeroMascaraComisiones"));
        QStringList textos;
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemText(i).isEmpty())
                textos << c->itemText(i);
        return textos;
    };
    {
        auto w = Abrir<TfFACTPARA>();
        // Mask 7 is inserted before mask 1, but the list goes by number: Ventas, then Comisiones.
        EXPECT_EQ(lista(w.get()), QStringList({"Ventas", "Comisiones"}));
        // The lists show their values by name.
        auto* scrap = qobject_cast<QComboBox*>(w->Control("ModalidadSCRAP"));
        auto* validacion = qobject_cast<QComboBox*>(w->Control("ModoValidacionFacturas"));
        const auto* delegado = qobject_cast<QStyledItemDelegate*>(scrap->itemDelegate());
        ASSERT_NE(delegado, nullptr);
        // The delegate changes only what is displayed: the item keeps its stored value, Articulo,
        // and the user reads "Por Artículo".
        EXPECT_EQ(delegado->displayText(QString("Articulo"), QLocale()), "Por Artículo");
        EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(validacion->itemDelegate())
                      ->displayText(QString("DesbloquearValidacion(CIF)"), QLocale()),
                  "Desbloquear Validacion (CIF)");
        w->pbCancelarClick();
    }
    // Changed by SQL between windows, and read when the next one opens.
    Sql("UPDATE PARAFACT SET EmpresaContable = 2");
    auto w = Abrir<TfFACTPARA>();
    EXPECT_EQ(lista(w.get()), QStringList({"Otra empresa"}));
    // A company whose accounting keeps no masks offers none, without a message.
    w->pbCancelarClick();
    Sql("UPDATE PARAFACT SET EmpresaContable = 5");
    auto sinMascaras = Abrir<TfFACTPARA>();
    EXPECT_TRUE(lista(sinMascaras.get()).isEmpty());
    EXPECT_FALSE(MensajeMostrado("MASCARA"));
}

TEST_P(VentanasCliente, WindowsAreRegistered)
{
    for (const char* clase : {"TfFACTCLIE", "TfFACTCLIP", "TfFACTPARA"})
        EXPECT_TRUE(TRegistroClases::Instance().TieneVentana(clase)) << clase;
}

// Runs each test of the fixture once per database engine; without it the TEST_P bodies would have
// no parameter to run with.
INSTANTIATE_FOR_ENGINES(VentanasCliente);

// A company as a new user finds it: no table but the ones the program creates itself.
class VentanaClienteEmpresaNueva : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarMaestrosVentas();
        // Where the program's start finds the table definitions.
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    // Gathers the messages with their kind in front, as "I: text", for failure output and for
    // comparing everything shown at once.
    QString Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.kind + ": " + e.text;
        return textos.join("\n");
    }
};

// Opening the customers and adding one shows no message, and saving it no error: no detail is
// read with a key its master does not have, and the tables the window opens are created as the
// program creates them.
TEST_P(VentanaClienteEmpresaNueva, OpeningAddingAndSavingShowNoDialog)
{
    auto w = std::make_unique<TfFACTCLIE>();
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados());
    w->AgregarClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados());
    // With no customers, no earlier codes and no parameters stored, numbering starts at 1.
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsInteger(), 1);
    w->Table1->FieldByName("Nombre")->SetAsString("Primer cliente");
    w->Table1->FieldByName("CIF")->SetAsString("B12345674");
    EXPECT_TRUE(w->GrabarDatos());
    // A company without accounting parameters only says that the ledger account is not made.
    EXPECT_EQ(Mostrados(), "I: Debe introducir los parámetros de contabilidad para crear la "
                           "cuenta automáticamente");
    // The accounting notice has been checked; clearing it lets the last expectation speak only for
    // reading the customer again.
    sink.Clear();
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table1->FindKey({1}));
    EXPECT_EQ(w->Table1->FieldByName("CIF")->AsString(), "B12345674");
    // Saving the customer must not have left an empty address row below it.
    EXPECT_TRUE(w->DirAlternativa->IsEmpty());
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados());
}

INSTANTIATE_FOR_ENGINES(VentanaClienteEmpresaNueva);

} // namespace

#include "VentanasClienteTest.moc"
