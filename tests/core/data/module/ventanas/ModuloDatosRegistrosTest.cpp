// The command queue QMANAGER, the SQL error log and the per-user activity log.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QWidget>

namespace
{

// Checks three kinds of record the module leaves behind: commands queued in the table QMANAGER,
// the SQL error log and the user activity log. Queue tests call InsertarComando and read the
// stored row back through Campo. Log tests write through the module and read the file with
// LineasArchivo, which drops the empty piece after the final line break and gives an empty list
// for a file it cannot open. The fixture points the data folder to a temporary one and sets a
// known user and computer name, which the records are expected to carry.
QStringList LineasArchivo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

} // namespace

class ModuloDatosRegistros : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        // Copied first, because TearDown writes this copy back even when SetUp stops early.
        m_cfg = ConfiguracionInicio();
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        ConfiguracionInicio().NombreEquipo = QStringLiteral("PUESTO7");
        CodigoUsuarioActivo = QStringLiteral("ANA");
    }
    void TearDown() override
    {
        ModuloDatosTest::TearDown();
        ConfiguracionInicio() = m_cfg;
        CodigoUsuarioActivo.clear();
    }

    // With false the table is created without IdInstanciaQM, so that an insert naming that column
    // fails.
    void CrearQMANAGER(bool completa = true)
    {
        TSqlTableDefinition t;
        t.name = QStringLiteral("QMANAGER");
        for (const char* c :
             {"Id int", "Comando varchar(50)", "Funcion varchar(100)", "Fecha datetime",
              "Hora datetime", "Parametros text", "CodigoUsuario varchar(50)", "CodigoOperario int",
              "Estado varchar(20)", "IdFromDevice varchar(100)", "Origen varchar(50)",
              "IdInstanciaQM varchar(50)"}) {
            const QString texto = QLatin1String(c);
            if (!completa && texto.startsWith(QLatin1String("IdInstanciaQM")))
                continue;
            // Splits at the first space: "Comando varchar(50)" gives the name Comando and the type
            // varchar(50).
            t.columns << TSqlColumnInfo::FromText(texto.section(' ', 0, 0), texto.section(' ', 1));
        }
        t.primaryKey = {QStringLiteral("Id")};
        QString error;
        // A failed ASSERT here returns from this helper only. The calling test goes on without the
        // table and fails further down.
        ASSERT_TRUE(sesion->Database->Conexion().Catalogue().CreateTable(t, &error))
            << qPrintable(error);
    }

    QVariant Campo(int id, const QString& campo)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text and must be
        // a literal from the test. The id is bound.
        return Value("SELECT " + campo + " FROM QMANAGER WHERE Id = ?", {id});
    }

    TConfiguracionInicio m_cfg;
    TTempFolder m_carpeta;
};

TEST_P(ModuloDatosRegistros, ElPrimerComandoTomaElUnoYLosSiguientesElMaximoMasUno)
{
    CrearQMANAGER();
    EXPECT_EQ(modulo->InsertarComando("Enviar", "TicketBAI.Enviar", "Serie=A"), "1");
    // The optional arguments are, in order, origin, date, time and queue instance. The first call
    // omits them to show the defaults.
    EXPECT_EQ(modulo->InsertarComando("Enviar", "TicketBAI.Enviar", "Serie=B", "Caja", "2026-01-02",
                                      "10:11:12", "QM1"),
              "2");
    // A command with no special parameters starts as "Encolado", with the active user, the
    // configured computer name and operator 0.
    EXPECT_EQ(Campo(1, "Estado").toString(), "Encolado");
    EXPECT_EQ(Campo(1, "CodigoUsuario").toString(), "ANA");
    EXPECT_EQ(Campo(1, "IdFromDevice").toString(), "PUESTO7");
    EXPECT_EQ(Campo(1, "CodigoOperario").toInt(), 0);
    EXPECT_EQ(Campo(1, "Fecha").toDateTime().date(), Reloj::Hoy());
    EXPECT_EQ(Campo(1, "Hora").toDateTime().date(), QDate(1899, 12, 30));
    // A given time is stored on 30 December 1899, as the default one is, so the date part of Hora
    // means nothing.
    EXPECT_EQ(Campo(2, "Hora").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12)));
    EXPECT_EQ(Campo(2, "Fecha").toDateTime().date(), QDate(2026, 1, 2));
    EXPECT_EQ(Campo(2, "Origen").toString(), "Caja");
    EXPECT_EQ(Campo(2, "IdInstanciaQM").toString(), "QM1");
}

TEST_P(ModuloDatosRegistros, ParametrosDeVariasLineasYEstadoFinalizado)
{
    CrearQMANAGER();
    const QString id = modulo->InsertarComando("Enviar", "F", "A=1\r\nB=x;y\r\nEstadoFinalizado");
    ASSERT_EQ(id, "1");
    // A semicolon inside a value is replaced by a middle dot, so B=x;y is stored as B=x·y, while
    // the line breaks between parameters are kept.
    EXPECT_EQ(Campo(1, "Parametros").toString(), "A=1\r\nB=x·y\r\nEstadoFinalizado");
    // The line EstadoFinalizado changes the initial state and also stays in the stored parameters.
    EXPECT_EQ(Campo(1, "Estado").toString(), "Finalizado");
}

TEST_P(ModuloDatosRegistros, SoloLaSentenciaEncoladaConservaSusComillas)
{
    CrearQMANAGER();
    const QString sentencia = "UPDATE T SET A = 'x' WHERE B = 'y'";
    // This function name is what exempts the parameters from losing their single quotes: the
    // statement needs them to remain valid SQL. Under the other name below, 'hola' is stored as
    // hola.
    ASSERT_EQ(modulo->InsertarComando("SQL", "ModuloDatos.EjecutarSentenciaSQL",
                                      "Sentencia=" + sentencia),
              "1");
    ASSERT_EQ(modulo->InsertarComando("Otro", "Otra.Funcion", "Texto='hola'"), "2");
    EXPECT_EQ(Campo(1, "Parametros").toString(), "Sentencia=" + sentencia);
    EXPECT_EQ(Campo(2, "Parametros").toString(), "Texto=hola");
}

TEST_P(ModuloDatosRegistros, UnFalloQueNoEsDeClaveTerminaEnError)
{
    CrearQMANAGER(false); // without the column IdInstanciaQM
    // The instance is passed, but its column does not exist. The caller gets the text "Error" in
    // place of an id, and no row is left behind.
    EXPECT_EQ(modulo->InsertarComando("Enviar", "F", "A=1", {}, {}, {}, "QM1"), "Error");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QMANAGER").toInt(), 0);
}

TEST_P(ModuloDatosRegistros, ElRegistroDeErroresSQLSoloEscribeConArchivo)
{
    // No file has been set yet, so this message is dropped. The count of two lines below shows
    // that it is not kept and written later.
    modulo->RegistrarLog("nada");
    const QString archivo = m_carpeta.File("sql.log");
    modulo->ArchivoLogSQL = archivo;
    // The line break inside the message must become one space, since the log holds one entry per
    // line.
    modulo->RegistrarLog("primera\r\nlinea");
    modulo->RegistrarLog("segunda");
    const QStringList lineas = LineasArchivo(archivo);
    ASSERT_EQ(lineas.size(), 2);
    const QStringList partes = lineas[0].split('|');
    // User, date, time and message, separated by bars. The fields are indexed below, hence the
    // ASSERT.
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes[0], "ANA");
    EXPECT_EQ(partes[1], Reloj::Hoy().toString("yyyy/MM/dd"));
    // The time is checked for its format alone, milliseconds included, as its value differs in
    // each run.
    EXPECT_TRUE(QTime::fromString(partes[2], "hh:mm:ss:zzz").isValid()) << qPrintable(partes[2]);
    EXPECT_EQ(partes[3], "primera linea");
    EXPECT_TRUE(lineas[1].endsWith("|segunda"));
}

TEST_P(ModuloDatosRegistros, ElRegistroDeActividadGuardaComoMucho101Lineas)
{
    ConfiguracionInicio().MonitorizarActividadUsuario = "SI";
    QWidget ventana;
    ventana.setObjectName("fFACTALBA");
    ventana.setWindowTitle("Albaranes");
    const QString archivo = TModuloDatos::ArchivoActividadUsuario();

    // "Start" is an instruction to begin a new log and is not written itself; the action recorded
    // is "Show".
    modulo->RegistrarAccesoAPrograma(&ventana, "Start,Show");
    QStringList lineas = LineasArchivo(archivo);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].contains(", Show, fFACTALBA, Albaranes, ")) << qPrintable(lineas[0]);
    EXPECT_TRUE(lineas[0].endsWith(", "));

    // One line from the start plus 100 more reaches the limit of 101 exactly, so the first entry
    // must still be there.
    for (int i = 0; i < 100; ++i)
        modulo->RegistrarAccesoAPrograma(&ventana, "Create" + QString::number(i));
    lineas = LineasArchivo(archivo);
    ASSERT_EQ(lineas.size(), 101);
    EXPECT_TRUE(lineas[0].contains(", Show, "));

    // The 102nd entry pushes out the oldest one. Show disappears, Create0 moves to the front and
    // Close is last.
    modulo->RegistrarAccesoAPrograma(&ventana, "Close");
    lineas = LineasArchivo(archivo);
    ASSERT_EQ(lineas.size(), 101);
    EXPECT_TRUE(lineas[0].contains(", Create0, "));
    EXPECT_TRUE(lineas[100].contains(", Close, "));

    // A new start begins a new log.
    modulo->RegistrarAccesoAPrograma(&ventana, "Start,Show");
    EXPECT_EQ(LineasArchivo(archivo).size(), 1);
}

TEST_P(ModuloDatosRegistros, SinMonitorizacionNoSeCreaElRegistroDeActividad)
{
    QWidget ventana;
    ConfiguracionInicio().MonitorizarActividadUsuario = "NO";
    modulo->RegistrarAccesoAPrograma(&ventana, "Create");
    EXPECT_FALSE(QFile::exists(TModuloDatos::ArchivoActividadUsuario()));
    ConfiguracionInicio().MonitorizarActividadUsuario = "SI";
    // With monitoring on, a null window must still record nothing. The check works because the
    // call above, with monitoring off, created no file either.
    modulo->RegistrarAccesoAPrograma(nullptr, "Create");
    EXPECT_FALSE(QFile::exists(TModuloDatos::ArchivoActividadUsuario()));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosRegistros);
