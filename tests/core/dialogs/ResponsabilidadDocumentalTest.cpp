// Document responsibility: the registration stamp of every post of a configured table, the
// window shown when more is requested, its operator defaults, lists and saving.
#include "DocumentosTestSupport.h"

#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENERESP.h"
#include "platform/base/Reloj.h"
#include "platform/ui/ControlesDatos.h"

namespace
{

// Checks who is recorded as responsible for a posted record, and when. CONFRESP says which fields
// a table asks for, and RESPDOC keeps the answers under the table name and the key text. Registrar
// positions a table on row (7, 2) and runs the registration as a post would, while a prepared
// action handles the window if it opens; Fila then reads the stored row. If just the registration
// fields are asked for, the stamp is written without a window. The search for an operator is a
// static hook, emptied around each test.
class ResponsabilidadDocumental : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().ResponsabilidadDocumentalActivada = QStringLiteral("SI");
        // The key has two columns so that the key text has to be joined: row (7, 2) gives "7|2".
        Crear("LINEA", {"Pedido int", "Linea int", "Texto varchar(20)"}, {"Pedido", "Linea"});
        Sql("INSERT INTO LINEA (Pedido, Linea, Texto) VALUES (7, 2, 'uno')");
        // The third value is the user code. The active user is PEPE, so the tests expect operator
        // 5 by default.
        Operario(5, "Ana Operaria", "PEPE");
        Operario(1, "Uno", "OTRO");
        Operario(9, "Nueve", "NUEVE");
        TfGENERESP::BuscarOperario = {};
    }

    void TearDown() override
    {
        // The hook is static and would otherwise carry one test's function into the next.
        TfGENERESP::BuscarOperario = {};
        DocumentosTest::TearDown();
    }

    void Configurar(const QString& tabla, const QString& campos)
    {
        Sql("INSERT INTO CONFRESP (NombreTabla, CamposSolicitados) VALUES (?, ?)", {tabla, campos});
    }

    // The posted record: row (7, 2) of LINEA through a keyed table, as the after-post handler
    // gives it.
    void Registrar(const std::function<void(TfGENERESP*)>& enVentana = {})
    {
        TXOQTable linea;
        linea.SetTableName("dbo.LINEA");
        ASSERT_TRUE(marco->AperturaTablaOK(&linea));
        // The key text is taken from the current record, so the table must stand on the row first.
        ASSERT_TRUE(linea.FindKey({7, 2}));
        bool mostrada = false;
        QPointer<QTimer> accion = AlMostrar<TfGENERESP>([&](TfGENERESP* w) {
            mostrada = true;
            if (enVentana)
                enVentana(w);
            // A callback may leave the window open, for instance after a refused save. Cancelling
            // it here lets the registration call return.
            if (w->isVisible())
                w->pbCancelar->click();
        });
        VisualizarResponsabilidadDocumental(&linea);
        // If no window appeared, the action is still waiting. It refers to local variables of this
        // method and must not run after it ends.
        Descartar(accion);
        // The window must appear exactly when the caller passed a callback, so a plain Registrar()
        // also checks that nothing was shown.
        EXPECT_EQ(mostrada, bool(enVentana));
    }

    // The RESPDOC row of a key: its columns by name, empty when there is none.
    QVariantMap Fila(const QString& clave)
    {
        // The table was opened as "dbo.LINEA" but is looked up as 'LINEA': the owner prefix isn't
        // part of the stored name.
        const TSqlResult r = Sql("SELECT RealizadoPor, FechaRealizacion, AprobadoPor, "
                                 "FechaAprobacion, RegistradoPor, FechaRegistro FROM RESPDOC "
                                 "WHERE NombreTabla = 'LINEA' AND ClaveTabla = ?",
                                 {clave});
        QVariantMap fila;
        if (r.rows.isEmpty())
            return fila;
        const char* nombres[] = {"RealizadoPor",    "FechaRealizacion", "AprobadoPor",
                                 "FechaAprobacion", "RegistradoPor",    "FechaRegistro"};
        // The names follow the order of the SELECT; changing one means changing the other.
        for (int i = 0; i < 6; ++i)
            fila[nombres[i]] = r.rows[0][i];
        return fila;
    }

    static QDate Dia(const QVariant& v) { return v.toDateTime().date(); }
};

TEST_P(ResponsabilidadDocumental, ElRegistroSeEstampaSinMostrarLaVentana)
{
    // The "(Memo)" prefix and the empty last line must not disturb the reading of the field list.
    Configurar("LINEA", "(Memo)RegistradoPor\r\nFechaRegistro\r\n");
    Registrar();
    // The key text is the key fields' texts joined by "|".
    const QVariantMap fila = Fila("7|2");
    ASSERT_FALSE(fila.isEmpty());
    EXPECT_EQ(fila["RegistradoPor"].toInt(), 5);
    EXPECT_EQ(Dia(fila["FechaRegistro"]), Reloj::Hoy());
    EXPECT_EQ(fila["RealizadoPor"].toInt(), 0);
}

TEST_P(ResponsabilidadDocumental, UnUsuarioSinOperarioRegistraCero)
{
    CodigoUsuarioActivo = "NADIE";
    Configurar("LINEA", "RegistradoPor\nFechaRegistro");
    Registrar();
    const QVariantMap fila = Fila("7|2");
    ASSERT_FALSE(fila.isEmpty());
    // A user without an operator doesn't prevent the stamp: the code is 0 and the date is still
    // filled in.
    EXPECT_EQ(fila["RegistradoPor"].toInt(), 0);
    EXPECT_EQ(Dia(fila["FechaRegistro"]), Reloj::Hoy());
}

TEST_P(ResponsabilidadDocumental, SoloConLaClaveActivadaYLaTablaConfigurada)
{
    struct Caso {
        const char* activada;
        const char* tablaConfigurada;
        bool estampa;
    };
    // The first two cases each lack one condition, and the third meets both.
    const Caso casos[] = {{"NO", "LINEA", false}, {"SI", "OTRA", false}, {"SI", "LINEA", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.activada) + " " + caso.tablaConfigurada);
        // Both tables are emptied in each pass, or an earlier configuration or stamp would decide
        // the next case.
        Sql("DELETE FROM CONFRESP");
        Sql("DELETE FROM RESPDOC");
        ConfiguracionInicio().ResponsabilidadDocumentalActivada = caso.activada;
        Configurar(caso.tablaConfigurada, "RegistradoPor");
        Registrar();
        EXPECT_EQ(!Fila("7|2").isEmpty(), caso.estampa);
    }
}

TEST_P(ResponsabilidadDocumental, LaVentanaPoneLosOperariosPorDefectoYGraba)
{
    // Anybody may make it; only operators 1 and 2 may approve (the list stops at ",,").
    Configurar("LINEA", "RealizadoPor\r\nFechaRealizacion\r\nAprobadoPor:1,,9\r\nFechaAprobacion");
    Registrar([](TfGENERESP* w) {
        EXPECT_TRUE(w->MostrarResponsabilidadDocumental);
        EXPECT_EQ(w->Caption(), "Responsabilidad Documental (LINEA: 7|2)");
        EXPECT_EQ(w->RealizadoPor->Text(), "Ana Operaria");
        // Operator 5 isn't proposed because "1,,9" stops at the empty item and leaves just
        // operator 1.
        EXPECT_TRUE(w->AprobadoPor->Text().isEmpty());
        // The panel is disabled because the configuration doesn't ask for RegistradoPor.
        EXPECT_FALSE(w->PanelRegistradoPor->isEnabled());
        EXPECT_TRUE(w->PanelRealizadoPor->isEnabled());
        EXPECT_FALSE(w->RealizadoPor->ReadOnly());
        EXPECT_TRUE(w->RegistradoPor->ReadOnly());
        w->pbGrabar->click();
    });
    const QVariantMap fila = Fila("7|2");
    ASSERT_FALSE(fila.isEmpty());
    EXPECT_EQ(fila["RealizadoPor"].toInt(), 5);
    EXPECT_EQ(Dia(fila["FechaRealizacion"]), Reloj::Hoy());
    // Nobody approved it: its date is emptied when saved.
    EXPECT_EQ(fila["AprobadoPor"].toInt(), 0);
    // 30 December 1899 is day zero of Delphi dates and stands for an empty date here, in place of
    // a null.
    EXPECT_EQ(Dia(fila["FechaAprobacion"]), QDate(1899, 12, 30));
}

TEST_P(ResponsabilidadDocumental, UnaFilaConBarraFinalSeGrabaSinElla)
{
    Configurar("LINEA", "RealizadoPor\nFechaRealizacion");
    Sql("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, "
        "AprobadoPor, FechaAprobacion, RegistradoPor, FechaRegistro) VALUES ('LINEA', "
        "'7|2|', 9, '2024-01-02 00:00:00', 0, '1899-12-30 00:00:00', 0, "
        "'1899-12-30 00:00:00')");
    Registrar([](TfGENERESP* w) {
        EXPECT_EQ(w->RealizadoPor->Text(), "Nueve");
        w->pbGrabar->click();
    });
    // The row stored as "7|2|" is found and saved again as "7|2", so the old key must be gone.
    EXPECT_TRUE(Fila("7|2|").isEmpty());
    const QVariantMap fila = Fila("7|2");
    ASSERT_FALSE(fila.isEmpty());
    // The operator and the date already stored win over the defaults, which would be 5 and today.
    EXPECT_EQ(fila["RealizadoPor"].toInt(), 9);
    EXPECT_EQ(Dia(fila["FechaRealizacion"]), QDate(2024, 1, 2));
}

TEST_P(ResponsabilidadDocumental, OperarioNoAutorizadoNoSeGraba)
{
    Configurar("LINEA", "RealizadoPor:1,5\nAprobadoPor:5\nFechaRealizacion");
    // Operator 9 isn't in the list "1,5", while 5 may approve, so exactly one of the two warnings
    // is expected.
    Sql("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, FechaRealizacion, "
        "AprobadoPor, FechaAprobacion, RegistradoPor, FechaRegistro) VALUES ('LINEA', "
        "'7|2', 9, '2024-01-02 00:00:00', 5, '1899-12-30 00:00:00', 0, "
        "'1899-12-30 00:00:00')");
    Registrar([this](TfGENERESP* w) {
        w->pbGrabar->click();
        EXPECT_TRUE(w->isVisible()); // saving refused: the window stays
        EXPECT_TRUE(Mostrado("A", "¡El Operario de Realizado Por no está autorizado!"));
        EXPECT_FALSE(Mostrado("A", "¡El Operario de Aprobado Por no está autorizado!"));
        // Assigning by search someone outside the list leaves the date alone.
        TfGENERESP::BuscarOperario = [](const QString& filtro) -> std::optional<int> {
            // The search is limited to the operators in the list, though the answer is checked
            // again: the 9 returned here is refused.
            EXPECT_EQ(filtro, "(Codigo=1) OR (Codigo=5)");
            return 9;
        };
        // The date starts empty, so a refused assignment that filled it in would be noticed.
        w->FechaRealizacion->Field()->SetValue(FechaVacia());
        // Removes the same warning left by the refused save, so that the next check sees just the
        // one from the assignment.
        sink.Clear();
        w->pbAsignar_RealizadoPor->click();
        EXPECT_TRUE(Mostrado("A", "¡El Operario de Realizado Por no está autorizado!"));
        EXPECT_TRUE(EsFechaVacia(w->FechaRealizacion->Field()->AsDateTime()));
    });
    EXPECT_EQ(Fila("7|2")["RealizadoPor"].toInt(), 9); // cancelled: unchanged
}

TEST_P(ResponsabilidadDocumental, AsignarYDesasignarSinLista)
{
    Configurar("LINEA", "RealizadoPor\nFechaRealizacion");
    Registrar([](TfGENERESP* w) {
        w->pbCancelar_RealizadoPor->click();
        EXPECT_TRUE(w->RealizadoPor->Text().isEmpty());
        EXPECT_TRUE(EsFechaVacia(w->FechaRealizacion->Field()->AsDateTime()));
        // Without a list there is no search: the active user's own operator is assigned directly.
        w->pbAsignar_RealizadoPor->click();
        EXPECT_EQ(w->RealizadoPor->Text(), "Ana Operaria");
        // Another operator's assignment is not the user's to change.
        w->Table1->FieldByName("RealizadoPor")->SetAsInteger(9);
        w->pbCancelar_RealizadoPor->click();
        EXPECT_EQ(w->RealizadoPor->Text(), "Nueve");
        w->pbGrabar->click();
    });
    // Operator 9 can be saved because this configuration has no list to check against.
    EXPECT_EQ(Fila("7|2")["RealizadoPor"].toInt(), 9);
}

TEST_P(ResponsabilidadDocumental, UnaClaveLargaSeGuardaYUnSelloFallidoSeAvisa)
{
    Configurar("LARGA", "RegistradoPor\nFechaRegistro");
    // 120 + 1 + 79 gives a key of 200 characters.
    const QString larga = QString(120, 'a') + "|" + QString(79, 'b');
    // The constructor reads these static values, so they must be set before the window is created.
    TfGENERESP::NombreTabla = "LARGA";
    TfGENERESP::ClaveTabla = larga;
    {
        // Creating the window is enough to write the stamp; it is never shown.
        TfGENERESP ventana;
        EXPECT_FALSE(ventana.MostrarResponsabilidadDocumental);
    }
    const TSqlResult fila = Sql("SELECT RegistradoPor FROM RESPDOC WHERE NombreTabla = 'LARGA' "
                                "AND ClaveTabla = ?",
                                {larga});
    ASSERT_EQ(fila.rows.size(), 1);
    EXPECT_EQ(fila.rows[0][0].toInt(), 5);
    EXPECT_EQ(Mensajes("A"), 0);
    // A stamp that cannot be written says so, and leaves nothing behind.
    Sql("DROP TABLE RESPDOC");
    // The CHECK refuses the key 'otra' and nothing else, so the table can be read and just the
    // insert fails.
    Sql("CREATE TABLE RESPDOC (NombreTabla VARCHAR(30) NOT NULL, ClaveTabla VARCHAR(255) NOT "
        "NULL, RealizadoPor SMALLINT, FechaRealizacion TIMESTAMP, AprobadoPor SMALLINT, "
        "FechaAprobacion TIMESTAMP, RegistradoPor SMALLINT, FechaRegistro TIMESTAMP, "
        "PRIMARY KEY (NombreTabla, ClaveTabla), CHECK (ClaveTabla <> 'otra'))");
    TfGENERESP::ClaveTabla = "otra";
    {
        TfGENERESP ventana;
    }
    EXPECT_TRUE(MensajeMostrado("No ha sido posible registrar la responsabilidad documental"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RESPDOC").rows.value(0).value(0).toInt(), 0);
}

TEST(ResponsabilidadDocumentalListas, OperarioAutorizadoYFiltro)
{
    struct Caso {
        const char* lista;
        int codigo;
        bool autorizado;
    };
    // Codes are compared as whole numbers, so "37" doesn't authorise 3. The list ends at the first
    // empty item, so "1,,2" admits 1 but not 2, and an empty list admits nobody.
    const Caso casos[] = {
        {"1,,2", 1, true}, {"1,,2", 2, false}, {"", 1, false}, {"3,7", 7, true}, {"37", 3, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(TfGENERESP::OperarioAutorizado(c.codigo, c.lista), c.autorizado)
            << c.lista << " " << c.codigo;
    EXPECT_EQ(TfGENERESP::FiltroOperarios("3,7"), "(Codigo=3) OR (Codigo=7)");
    // An empty list gives no condition at all, unlike a list without a valid number, which gives
    // "(1=0)" and finds no operator.
    EXPECT_EQ(TfGENERESP::FiltroOperarios(""), "");
    EXPECT_EQ(TfGENERESP::FiltroOperarios("1,,2"), "(Codigo=1)");
    // Only numbers reach the condition.
    EXPECT_EQ(TfGENERESP::FiltroOperarios("3) OR (1=1"), "(1=0)");
    // A wrong item is skipped and the valid ones are kept.
    EXPECT_EQ(TfGENERESP::FiltroOperarios("4,x'"), "(Codigo=4)");
}

INSTANTIATE_FOR_ENGINES(ResponsabilidadDocumental);

} // namespace
