// Incident records in INCAPLIC, the support-service request and the access-history purge.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/shell/framework/GestionExcepciones.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"

#include <QWidget>

// Follows an incident from GeneracionIncidenciaAplicacion to its row in INCAPLIC and, depending on
// the configuration, to a request for the support service. The request goes to a hook that stores
// it and returns a prepared reply, so nothing leaves the machine. One test enters through
// GestionExcepciones instead, which reaches the module through a registered handler and the global
// ModuloDatos. The last one checks which rows of REGACCES the purge removes. Configuration, active
// user and company are globals, so the fixture sets them for each test and puts them back.
class ModuloDatosIncidencias : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        // Saved before anything can skip or fail. TearDown runs even then, and would otherwise
        // overwrite the global configuration with an empty copy.
        m_cfg = ConfiguracionInicio();
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CodigoUsuarioActivo = QStringLiteral("ANA");
        CodigoEmpresaActiva = 3;
        modulo->ObtenerRespuestaWebXOQ = [this](const QString& peticion) {
            m_peticiones << peticion;
            // The reply is empty unless a test sets m_respuesta first.
            return m_respuesta;
        };
    }
    void TearDown() override
    {
        // The handler and the global pointer lead to this test's module, so both are cleared
        // before the base class takes the fixture down.
        EstablecerRegistroIncidencia({});
        ModuloDatos = nullptr;
        ModuloDatosTest::TearDown();
        ConfiguracionInicio() = m_cfg;
        CodigoUsuarioActivo.clear();
        CodigoEmpresaActiva = 0;
    }

    // Hides the inherited Crear and takes the connection first, because INCAPLIC and REGACCES live
    // in different databases of the session.
    void Crear(TSqlConnection& conexion, const QString& nombre, const QStringList& columnas,
               const QStringList& clave)
    {
        ModuloDatosTest::Crear(nombre, columnas, clave, {}, &conexion);
    }

    // With false the table lacks SistemaOperativo, which makes the recording of an incident fail.
    void CrearINCAPLIC(bool completa = true)
    {
        QStringList columnas = {
            "NumeroIncidencia int",      "Fecha datetime",          "Hora datetime",
            "CodigoUsuario varchar(50)", "CodigoEmpresa int",       "Descripcion text",
            "Condiciones text",          "Aplicacion varchar(100)", "Programa varchar(100)"};
        if (completa)
            columnas << "SistemaOperativo varchar(100)";
        Crear(sesion->DatabaseGeneral->Conexion(), "INCAPLIC", columnas, {"NumeroIncidencia"});
    }

    TSqlResult Incidencias()
    {
        // Ordered by number so that tests can address rows by position. The columns are read by
        // index too, from 0 for the number to 6 for Hora, so a new column belongs at the end.
        return sesion->DatabaseGeneral->Conexion().Execute(
            "SELECT NumeroIncidencia, Descripcion, Condiciones, Programa, CodigoUsuario, "
            "CodigoEmpresa, Hora FROM INCAPLIC ORDER BY NumeroIncidencia");
    }

    TConfiguracionInicio m_cfg;
    QStringList m_peticiones;
    QString m_respuesta;
};

TEST_P(ModuloDatosIncidencias, ConNivelNingunoNoSeGrabaNiSePregunta)
{
    CrearINCAPLIC();
    ConfiguracionInicio().NivelCapturaIncidencias = "Ninguno";
    // Sending is switched on deliberately: the level "Ninguno" must win over it, leaving no row,
    // no question and no request.
    ConfiguracionInicio().EnviarIncidenciasAXOQ = "SI";
    modulo->GeneracionIncidenciaAplicacion("Fallo", "", nullptr);
    EXPECT_TRUE(Incidencias().rows.isEmpty());
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(m_peticiones.isEmpty());
}

TEST_P(ModuloDatosIncidencias, SeNumeranYDescribenElOrigenSinPreguntarConNO)
{
    CrearINCAPLIC();
    ConfiguracionInicio().EnviarIncidenciasAXOQ = "NO";
    QWidget propietario;
    propietario.setObjectName("fFACTALBA");
    // Declared after its parent and so destroyed first, which detaches it. In the opposite order
    // the parent would try to delete an object on the stack.
    QWidget ventana(&propietario);
    ventana.setObjectName("Rejilla1");
    QWidget suelta;
    suelta.setObjectName("fCLIENTES");
    suelta.setWindowTitle("Clientes");

    modulo->GeneracionIncidenciaAplicacion("Primera", "Cond", &ventana);
    modulo->GeneracionIncidenciaAplicacion("Segunda", "", &suelta);
    modulo->GeneracionIncidenciaAplicacion("Tercera", "", nullptr);

    const TSqlResult r = Incidencias();
    ASSERT_EQ(r.rows.size(), 3);
    // Numbering starts at 1 in an empty table and goes up by one, so the three incidents get 1, 2
    // and 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.rows[i][0].toInt(), i + 1);
    // The origin is appended to the description, one line each for sender, parent and owner. A
    // widget without a parent adds just the sender line, and a null origin adds nothing.
    EXPECT_EQ(r.rows[0][1].toString(), "Primera\r\nSender: Rejilla1 = QWidget\r\n"
                                       "Parent: fFACTALBA = QWidget\r\nOwner: fFACTALBA");
    EXPECT_EQ(r.rows[0][2].toString(), "Cond");
    // Programa comes from the window title. The first widget has none, so the field stays empty
    // although its object name is known.
    EXPECT_EQ(r.rows[0][3].toString(), "");
    EXPECT_EQ(r.rows[1][1].toString(), "Segunda\r\nSender: fCLIENTES = QWidget");
    EXPECT_EQ(r.rows[1][3].toString(), "Clientes");
    EXPECT_EQ(r.rows[2][1].toString(), "Tercera");
    EXPECT_EQ(r.rows[0][4].toString(), "ANA");
    EXPECT_EQ(r.rows[0][5].toInt(), 3);
    // Hora holds a time of day, stored on the fixed date 30 December 1899 and not on the day of
    // the incident.
    EXPECT_EQ(r.rows[0][6].toDateTime().date(), QDate(1899, 12, 30));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(m_peticiones.isEmpty());
}

TEST_P(ModuloDatosIncidencias, ConSIPreguntaYEnviaLaPeticionSiSeAcepta)
{
    CrearINCAPLIC();
    ConfiguracionInicio().EnviarIncidenciasAXOQ = "SI";
    m_respuesta = "Recibida";
    // Answers the question whether to send the incident.
    sink.Script({"SI"});
    modulo->GeneracionIncidenciaAplicacion("Caída & fin", "", nullptr);
    ASSERT_EQ(m_peticiones.size(), 1);
    const QString p = m_peticiones[0];
    // The slashes of the date are expected percent-encoded, so 02/01/2026 travels as
    // 02%2F01%2F2026. The time is left out of the comparison because it changes between runs.
    EXPECT_TRUE(p.startsWith("/RegistrarIncidenciaUsuario?Fecha=" +
                             Reloj::Hoy().toString("dd%2FMM%2Fyyyy") + "&Hora="))
        << qPrintable(p);
    EXPECT_TRUE(p.contains("&VersionAplicacion=26%20DuZU&TipoBaseDatos="));
    EXPECT_TRUE(p.contains("&CodigoUsuario=ANA&CodigoEmpresa=3&Aplicacion="));
    // Values cannot add keys to the query.
    EXPECT_TRUE(p.contains("&Descripcion=Ca%C3%ADda%20%26%20fin&Condiciones="));
    // One confirmation before sending and one information message after it, for the reply.
    EXPECT_EQ(Mensajes("C"), 1);
    EXPECT_EQ(Mensajes("I"), 1);

    sink.Clear();
    sink.Script({"NO"});
    modulo->GeneracionIncidenciaAplicacion("Otra", "", nullptr);
    // Still the request from the first incident. Declining stops the sending but not the
    // recording, so the table now has two rows.
    EXPECT_EQ(m_peticiones.size(), 1);
    EXPECT_EQ(Incidencias().rows.size(), 2);
}

TEST_P(ModuloDatosIncidencias, ConSilencioEnviaSinPreguntarNiMostrarLaRespuesta)
{
    CrearINCAPLIC();
    ConfiguracionInicio().EnviarIncidenciasAXOQ = "Silencio";
    // The reply has text, so that showing it by mistake would be noticed.
    m_respuesta = "Recibida";
    modulo->GeneracionIncidenciaAplicacion("Fallo", "", nullptr);
    EXPECT_EQ(m_peticiones.size(), 1);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosIncidencias, UnaIncidenciaQueNoSePuedeGrabarSoloAvisa)
{
    CrearINCAPLIC(false); // without SistemaOperativo
    // A failed insert must end in one warning and not in an exception, since incidents are
    // recorded while another error is being handled.
    EXPECT_NO_THROW(modulo->GeneracionIncidenciaAplicacion("Fallo", "", nullptr));
    ASSERT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(sink.Shown()[0].text, "¡Imposible grabar la incidencia de la aplicación!");
}

TEST_P(ModuloDatosIncidencias, ElGestorDeExcepcionesGrabaPorElModulo)
{
    CrearINCAPLIC();
    // The installed handler works through this global, so it has to point to the module before the
    // exception is raised.
    ModuloDatos = modulo.get();
    TModuloDatos::InstalarRegistroIncidencias();
    TOrigenExcepcion origen;
    // Only the name is filled in, so the sender line ends after it, without the " = class" part
    // seen for widgets.
    origen.Nombre = "Rejilla1";
    GestionExcepciones(origen, "Access violation at address 0");
    const TSqlResult r = Incidencias();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][1].toString(), "Access violation at address 0\r\nSender: Rejilla1");
    EXPECT_EQ(r.rows[0][2].toString(), "");
}

TEST_P(ModuloDatosIncidencias, LaPurgaDelHistorialBorraLoAnteriorAlHorizonte)
{
    Crear(sesion->Database->Conexion(), "REGACCES",
          {"NombreTabla varchar(30)", "ClaveTabla varchar(255)", "Fecha datetime",
           "CodigoUsuario varchar(100)", "Accion varchar(20)", "Datos text"},
          {"NombreTabla", "ClaveTabla", "Fecha", "CodigoUsuario", "Accion"});
    const QDate hoy = Reloj::Hoy();
    // ClaveTabla holds the age of each row in days, so the surviving keys tell directly what was
    // purged. Every row is dated at noon.
    for (int dias : {30, 15, 14, 3, 0})
        Exec("INSERT INTO REGACCES (NombreTabla, ClaveTabla, Fecha, CodigoUsuario, Accion) "
             "VALUES ('CLIENTE', ?, ?, 'ANA', 'Ver')",
             {QString::number(dias), QDateTime(hoy.addDays(-dias), QTime(12, 0))});
    const auto claves = [this] {
        QStringList r;
        for (const auto& f : Exec("SELECT ClaveTabla FROM REGACCES ORDER BY Fecha").rows)
            r << f[0].toString();
        return r;
    };

    // Zero, a negative number and text that is not a number each turn the purge off, so all five
    // rows stay.
    for (const char* sinPurga : {"0", "-1", "dos"}) {
        ConfiguracionInicio().RegistroAccesoHorizonte = sinPurga;
        modulo->LimpiarHistorialRegistroAccesos();
        EXPECT_EQ(claves().size(), 5) << sinPurga;
    }
    // The horizon counts weeks: 2 means 14 days. The row that is 14 days old is dated at noon,
    // twelve hours after the limit, and is kept.
    ConfiguracionInicio().RegistroAccesoHorizonte = "2";
    modulo->LimpiarHistorialRegistroAccesos();
    // Dated before today - 14 days (at midnight): the 15 and 30 days old rows.
    EXPECT_EQ(claves(), QStringList({"14", "3", "0"}));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosIncidencias);
