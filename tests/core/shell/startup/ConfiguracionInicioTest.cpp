/*
 * Checks how the startup configuration is put together from the INI file, the command-line
 * arguments, the program's name and the screen. The fixture describes a complete made-up machine
 * in TEntornoInicio, and Leer runs the reader on it with an empty result object, so calling it
 * twice imitates two starts that share nothing but the files on disk. Tests prepare the INI file,
 * call Leer, then examine the result, the file left behind and the messages shown. Later tests
 * cover interface scaling, the arguments given to sibling programs, and passwords and file modes
 * at rest.
 */
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "core/shell/startup/SecretosConfiguracion.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "support/ModoArchivo.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// The accented name matters: the section has to be found whether the file is UTF-8 or
// Windows-1252. A user's own section is this name, a space and the user name, as in "Configuración
// pepe".
const QString kGeneral = QStringLiteral("Configuración");

class ConfiguracionInicioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&sink);
        QDir().mkpath(carpetaPrograma());
        entorno.RutaEjecutable = carpetaPrograma() + "/tarvelo";
        entorno.NombreInvocacion = "tarvelo";
        // The data folder is named but not created, so a first start has to create it. Tests that
        // prepare a file beforehand call mkpath themselves.
        entorno.CarpetaDatosDefecto = temporal.File("datos");
        entorno.CarpetaTemporalSistema = temporal.File("tmp");
        entorno.NombreEquipo = "equipo1";
        entorno.NombreUsuario = "pepe";
        entorno.DescripcionSistema = "Debian GNU/Linux 12 (bookworm)";
        entorno.PPIPantalla = 96;
        entorno.AnchoPantalla = 1920;
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    QString carpetaPrograma() const { return temporal.File("prog"); }
    QString archivoDatos() const { return temporal.File("datos/XOQWIN.INI"); }
    // QFile::copy neither creates folders nor replaces a file, hence the mkpath; the destination
    // must not exist yet.
    void CopiarGolden(const QString& destino) const
    {
        QDir().mkpath(QFileInfo(destino).absolutePath());
        ASSERT_TRUE(
            QFile::copy(TARVELO_SOURCE_DIR "/tests/core/shell/startup/data/XOQWIN.INI", destino));
        // The copy inherits the source's permissions, and a read-only source would stop the reader
        // from updating the file.
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The result starts from a new object each time, so a value seen after a second call must come
    // from the file or the environment and not from the first call.
    TConfiguracionInicio Leer(const QString& opciones = "AnularModalidadCoat=NO")
    {
        TConfiguracionInicio cfg;
        LeerConfiguracionInicio(opciones, entorno, cfg);
        return cfg;
    }

    TTempFolder temporal;
    TEntornoInicio entorno;
    THeadlessMessageSink sink;
};

TEST_F(ConfiguracionInicioTest, FirstStartWithoutFileWritesTheNewLookAndRunsTheSideMenu)
{
    const auto cfg = Leer();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(cfg.CarpetaDatos, temporal.File("datos") + "/");
    EXPECT_EQ(cfg.CarpetaPrograma, carpetaPrograma() + "/");
    EXPECT_EQ(cfg.ArchivoConfiguracion, archivoDatos());
    EXPECT_EQ(cfg.CarpetaTemporal, temporal.File("tmp"));
    ASSERT_TRUE(QFile::exists(archivoDatos()));

    TIniFile ini(archivoDatos());
    EXPECT_EQ(ini.ReadString(kGeneral, "AnularModalidadCoat", "?"), "NO");
    EXPECT_EQ(ini.ReadString(kGeneral, "AspectoAplicacion", "?"), "Vizorera");
    EXPECT_EQ(ini.ReadString(kGeneral, "MagnificacionAplicacion", "?"), "Auto");
    EXPECT_EQ(ini.ReadString(kGeneral, "DimensionesVentanaPrincipal", "?"), "FullScreen");
    EXPECT_EQ(ini.ReadString(kGeneral, "ModalidadInterfazOperativa", "?"), "Lateral");
    // A new user had no other look: the notice of the new one is recorded as not due.
    QStringList secciones = ini.ReadSections();
    // Sorted because the order of the sections in the file is not what is being checked.
    secciones.sort();
    EXPECT_EQ(secciones, (QStringList{kGeneral, kGeneral + " pepe"}));
    EXPECT_EQ(ini.ReadString(kGeneral + " pepe", "Notificaciones_v26_DuZU", "?"), "Tema,");
    EXPECT_EQ(cfg.NotificacionesUsuario, "Tema,");

    EXPECT_EQ(cfg.AnularModalidadCoat, "NO");
    EXPECT_EQ(cfg.AspectoAplicacion, "Vizorera");
    // The side menu from the first start on.
    EXPECT_EQ(cfg.ModalidadInterfazOperativa, "Lateral");
    // Valor finds the key although it is asked for in lower case.
    EXPECT_EQ(cfg.Valor("modalidadinterfazoperativa"), "Lateral");

    // Defaults of every table.
    EXPECT_EQ(cfg.CodigoUsuarioSQL, "sa");
    EXPECT_EQ(cfg.AliasBaseDatosGeneral, "");
    EXPECT_EQ(cfg.ProviderMSSQL, "SQLOLEDB.1");
    EXPECT_EQ(cfg.NombreIntercalacionMSSQL, "SQL_Latin1_General_Cp1_CI_AI");
    EXPECT_EQ(cfg.NivelAislamientoTransaccionesMSSQL, "READ UNCOMMITTED");
    EXPECT_EQ(cfg.MotorBaseDatos, "SQLite");
    EXPECT_EQ(cfg.FormatoFechaSQL, "yyyy-mm-dd");
    EXPECT_EQ(cfg.LiteralFechaVacia, "1899-12-30 00:00:00");
    EXPECT_EQ(cfg.NivelCapturaIncidencias, "Minimo");
    EXPECT_EQ(cfg.VisualizacionPreviaActivada, "SI");
    EXPECT_EQ(cfg.BusquedaClasicaActivada, "NO");
    EXPECT_EQ(cfg.RegistroAccesoHorizonte, "0");
    EXPECT_EQ(cfg.RetardoGrabacionPDF, 5000);
    EXPECT_EQ(cfg.NivelAccesoIA, "Ninguno");
    EXPECT_EQ(cfg.TipoServidorBaseDatos, "Microsoft SQL Server");
    EXPECT_EQ(cfg.Valor("VisualizacionPreviaActivada"), "SI");
    EXPECT_EQ(cfg.DiagnosticoConfiguracion,
              "DiagnosticoConfiguracionRegistro=SI\r\nDiagnosticoComprobacionDLLs=SI\r\n"
              "DiagnosticoRealizacionBackupBD=SI\r\nDiagnosticoAgenteMSSQL=SI\r\n"
              "DiagnosticoPswMSSQL=SI");
    // 1920 pixels at 96 DPI, "Auto" and "FullScreen".
    EXPECT_EQ(cfg.PPIInterfaz, 120);
    EXPECT_EQ(cfg.PPIBase, 96);

    // The second start finds the keys and runs the side menu.
    const auto segunda = Leer();
    EXPECT_EQ(segunda.ModalidadInterfazOperativa, "Lateral");
}

// Reads one prepared file with many keys filled in, to check conversions, precedence and defaults
// together. No message may appear, accented section names included.
TEST_F(ConfiguracionInicioTest, GoldenFileWithAccentedSections)
{
    CopiarGolden(archivoDatos());
    const auto cfg = Leer();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(cfg.NombreServidorSQL, "servidor\\instancia");
    EXPECT_EQ(cfg.AliasBaseDatosGeneral, "XOQGENERAL");
    EXPECT_EQ(cfg.AliasBaseDatosModelo, "XOQ");
    EXPECT_EQ(cfg.CodigoUsuarioSQL, "sa");       // empty value gives the default
    EXPECT_EQ(cfg.ClaveUsuarioSQL, "Pw1");       // unscrambled
    EXPECT_EQ(cfg.Valor("ClaveUsuarioSQL"), ""); // the password is not kept among the keys
    EXPECT_EQ(cfg.NivelAislamientoTransaccionesMSSQL, "READ UNCOMMITTED");
    EXPECT_EQ(cfg.MotorBaseDatos, "PostgreSQL");
    // A key with no field of its own in TConfiguracionInicio is still available through Valor,
    // whatever its case.
    EXPECT_EQ(cfg.Valor("CLAVEDEOTRAAREA"), "valor libre");
    EXPECT_EQ(cfg.FormatoFechaSQL, "dd/mm/yyyy");
    // Derived from FormatoFechaSQL and not read by itself: "dd/mm/yyyy" puts day and month first
    // in the empty date.
    EXPECT_EQ(cfg.LiteralFechaVacia, "30/12/1899 00:00:00");
    EXPECT_EQ(cfg.BusquedaClasicaActivada, "SI");
    EXPECT_EQ(cfg.RetardoGrabacionPDF, 7000);
    EXPECT_EQ(cfg.NivelAccesoIA, "Total");
    EXPECT_EQ(cfg.ModoDemo, "TicketBAIDemo");
    EXPECT_TRUE(cfg.DiagnosticoConfiguracion.contains("DiagnosticoAgenteMSSQL=NO"));
    // Look: "evo+" runs as "Windows"; the user acknowledged ",Tema," so no "Vizorera".
    EXPECT_EQ(cfg.AspectoAplicacion, "Windows");
    EXPECT_EQ(cfg.NotificacionesUsuario, "Inicio,Tema");
    // The user's magnification wins over the general one.
    EXPECT_EQ(cfg.MagnificacionAplicacion, "125% (120dpi)");
    // Taken from the number in brackets of "125% (120dpi)", not worked out from the screen.
    EXPECT_EQ(cfg.PPIInterfaz, 120);
    EXPECT_EQ(cfg.DimensionesVentanaPrincipal, "FullScreen");
    // "Ejecutable" names a sibling program: classic interface.
    EXPECT_EQ(NombreEjecutable(cfg), "BRENOWIN.EXE");
    EXPECT_EQ(cfg.ModalidadInterfazOperativa, "Clasica");
}

TEST_F(ConfiguracionInicioTest, Windows1252FileIsReadToo)
{
    QFile golden(TARVELO_SOURCE_DIR "/tests/core/shell/startup/data/XOQWIN.INI");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(golden.readAll());
    QDir().mkpath(temporal.File("datos"));
    QFile ansi(archivoDatos());
    ASSERT_TRUE(ansi.open(QIODevice::WriteOnly));
    // In Latin-1 an accented letter is a single byte that does not form valid UTF-8, and for these
    // letters it is the same byte as in Windows-1252. A reader that knew just UTF-8 would miss the
    // accented sections and return defaults.
    ansi.write(texto.toLatin1());
    ansi.close();
    const auto cfg = Leer();
    EXPECT_EQ(cfg.FormatoFechaSQL, "dd/mm/yyyy");
    EXPECT_EQ(cfg.MagnificacionAplicacion, "125% (120dpi)");
}

TEST_F(ConfiguracionInicioTest, ConfigurationFileArgument)
{
    // A bare name is looked for in the data folder.
    CopiarGolden(temporal.File("datos/OTRO.INI"));
    // The prefix is accepted in lower case as well. P= carries the password scrambled, while the
    // field receives it in clear.
    entorno.Argumentos = {"i=OTRO.INI", "U=ADMIN", "P=038064018", "T=EUS"};
    auto cfg = Leer();
    EXPECT_EQ(cfg.ArchivoConfiguracion, temporal.File("datos/OTRO.INI"));
    // Kept exactly as typed, because this is the value later handed on to a sibling program.
    EXPECT_EQ(cfg.ArchivoConfiguracionParametro, "OTRO.INI");
    EXPECT_EQ(cfg.AliasBaseDatosModelo, "XOQ");
    EXPECT_EQ(cfg.CodigoUsuarioInicio, "ADMIN");
    EXPECT_EQ(cfg.ClaveUsuarioInicio, "Pw1");
    EXPECT_EQ(cfg.IdiomaInicio, "EUS");
    // Naming another file must not create the default one as a side effect.
    EXPECT_FALSE(QFile::exists(archivoDatos()));

    // A path is used as it is.
    CopiarGolden(temporal.File("otra/XOQWIN.INI"));
    entorno.Argumentos = {"I=" + temporal.File("otra/XOQWIN.INI")};
    cfg = Leer();
    EXPECT_EQ(cfg.ArchivoConfiguracion, temporal.File("otra/XOQWIN.INI"));
    EXPECT_EQ(cfg.AliasBaseDatosModelo, "XOQ");
    // A configuration file elsewhere does not move the data folder; that takes the CarpetaDatos
    // key.
    EXPECT_EQ(cfg.CarpetaDatos, temporal.File("datos") + "/");
}

// The key is read from the file in the default data folder and then changes the folder. The
// configuration file itself stays where it was found, or the next start would look for it
// somewhere else.
TEST_F(ConfiguracionInicioTest, DataFolderKeyMovesTheDataFolder)
{
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    ASSERT_TRUE(ini.WriteString(kGeneral, "CarpetaDatos", temporal.File("compartida")));
    ASSERT_TRUE(ini.WriteString(kGeneral, "DirectorioTemporalWindows", temporal.File("t2") + "/"));
    const auto cfg = Leer();
    // Folder endings are made uniform: the data folder gains a slash, while the temporary folder
    // given with one loses it.
    EXPECT_EQ(cfg.CarpetaDatos, temporal.File("compartida") + "/");
    EXPECT_EQ(cfg.CarpetaTemporal, temporal.File("t2"));
    EXPECT_EQ(cfg.ArchivoConfiguracion, archivoDatos());
}

// An empty value counts as a missing one. With both sections empty the start is still the first,
// so the interface key is written to the general section.
TEST_F(ConfiguracionInicioTest, EmptyAnularModalidadCoatInBothSectionsIsAFirstStart)
{
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    ASSERT_TRUE(ini.WriteString(kGeneral, "AnularModalidadCoat", ""));
    ASSERT_TRUE(ini.WriteString(kGeneral + " pepe", "AnularModalidadCoat", ""));
    const auto cfg = Leer();
    EXPECT_EQ(ini.ReadString(kGeneral, "ModalidadInterfazOperativa", ""), "Lateral");
    EXPECT_EQ(cfg.ModalidadInterfazOperativa, "Lateral");
}

// The first start of a configuration file keeps an interface that the user's own section or
// the program's name chose.
TEST_F(ConfiguracionInicioTest, FirstStartKeepsAnInterfaceChosenBeforeIt)
{
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    // The file exists, but AnularModalidadCoat is missing, so this is still a first start. The
    // user's own choice must win over the side menu that such a start would set.
    ASSERT_TRUE(ini.WriteString(kGeneral + " pepe", "ModalidadInterfazOperativa", "Tabulada"));
    EXPECT_EQ(Leer().ModalidadInterfazOperativa, "Tabulada");
    // Removing the file also removes the user's section, so the program's name is the one thing
    // left that can choose the interface.
    QFile::remove(archivoDatos());
    entorno.NombreInvocacion = "xoqwin";
    EXPECT_EQ(Leer().ModalidadInterfazOperativa, "Clasica");
}

// The notice of the new look is due only to a user who had another look.
TEST_F(ConfiguracionInicioTest, TheNewLookIsNewsOnlyToWhoHadAnother)
{
    // avisoDebido says whether the user still has to be told of the new look, and aspecto is the
    // look the start must run with.
    struct Caso {
        const char* nombre;
        QList<std::pair<QString, QString>> claves; // section|key -> value
        const char* usuario;
        bool avisoDebido;
        const char* aspecto;
    };
    // Prefix for keys of the general section: general + "AspectoAplicacion" becomes
    // "Configuración|AspectoAplicacion", which the loop splits at the bar.
    const QString general = kGeneral + "|";
    // The cases differ in who had which look before. A user whose look was "Windows" or "evo+" and
    // who has no recorded notice is moved to "Vizorera" and told about it; once the notice is
    // recorded, a chosen "Windows" is respected.
    const Caso casos[] = {
        {"nueva instalación", {}, "pepe", false, "Vizorera"},
        {"otro usuario tras la primera puesta en marcha",
         {{general + "AnularModalidadCoat", "NO"}, {general + "AspectoAplicacion", "Vizorera"}},
         "ana", false, "Vizorera"},
        {"usuario con el aspecto anterior",
         {{general + "AnularModalidadCoat", "NO"}, {general + "AspectoAplicacion", "Windows"}},
         "pepe", true, "Vizorera"},
        {"actualización con su aspecto propio",
         {{kGeneral + " pepe|AspectoAplicacion", "evo+"}}, "pepe", true, "Vizorera"},
        {"aspecto elegido después del aviso",
         {{general + "AnularModalidadCoat", "NO"},
          {kGeneral + " pepe|AspectoAplicacion", "Windows"},
          {kGeneral + " pepe|Notificaciones_v26_DuZU", "Tema,"}},
         "pepe", false, "Windows"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case begins without a file, so keys from the previous one cannot influence it.
        QFile::remove(archivoDatos());
        QDir().mkpath(temporal.File("datos"));
        TIniFile ini(archivoDatos());
        // section('|', 0, 0) gives the part before the bar and section('|', 1) the rest:
        // "Configuración pepe|AspectoAplicacion" writes AspectoAplicacion into the section
        // "Configuración pepe".
        for (const auto& [clave, valor] : caso.claves)
            ASSERT_TRUE(ini.WriteString(clave.section('|', 0, 0), clave.section('|', 1), valor));
        entorno.NombreUsuario = caso.usuario;
        const auto cfg = Leer();
        // The leading comma lets a first entry match as a whole item: "Tema," becomes ",Tema,".
        // Without it, the most common value here would not be found.
        const bool anotado = ("," + cfg.NotificacionesUsuario).contains(",Tema,");
        // A recorded notice means there is nothing left to announce, hence the negation.
        EXPECT_EQ(anotado, !caso.avisoDebido);
        EXPECT_EQ(cfg.AspectoAplicacion, caso.aspecto);
        // What was decided holds at the next start.
        EXPECT_EQ(("," + Leer().NotificacionesUsuario).contains(",Tema,"), !caso.avisoDebido);
    }
}

TEST_F(ConfiguracionInicioTest, PerUserAnularModalidadCoatAndTheOption)
{
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    // Leer passes AnularModalidadCoat=NO by default, so the expected "SI" shows that the user's
    // section wins over the option.
    ASSERT_TRUE(ini.WriteString(kGeneral + " pepe", "AnularModalidadCoat", "SI"));
    ASSERT_TRUE(ini.WriteString(kGeneral + " pepe", "AspectoAplicacion", "Basic"));
    auto cfg = Leer();
    EXPECT_EQ(cfg.AnularModalidadCoat, "SI");
    EXPECT_FALSE(ini.ValueExists(kGeneral, "AspectoAplicacion")); // no first-start keys
    // Without "Coat" the list of looks is shorter, and the scaling below falls back to the
    // screen's own 96 dpi, although "Auto" on this screen would otherwise give 120.
    EXPECT_FALSE(cfg.ModalidadesAspecto.contains("Coat"));
    EXPECT_EQ(cfg.PPIInterfaz, 96); // no scaling without "Coat"
    // "Vizorera" (no ",Tema,") turns into "Windows" without the styled look.
    EXPECT_EQ(cfg.AspectoAplicacion, "Windows");

    // The option forces it and writes nothing on a fresh file.
    QFile::remove(archivoDatos());
    // The opposite direction: the option says SI and no file contradicts it. Since this is not
    // treated as a first start, no file may be created.
    cfg = Leer("AnularModalidadCoat=SI");
    EXPECT_EQ(cfg.AnularModalidadCoat, "SI");
    EXPECT_FALSE(QFile::exists(archivoDatos()));
}

TEST_F(ConfiguracionInicioTest, StyleFileIsUsedOnlyWhenItExists)
{
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    ASSERT_TRUE(ini.WriteString(kGeneral, "AnularModalidadCoat", "NO"));
    ASSERT_TRUE(ini.WriteString(kGeneral, "AspectoAplicacion", "Oscuro"));
    // Marks the new look as already announced; otherwise "Oscuro" would be replaced by "Vizorera".
    // The entry has no trailing comma, so the last item of the list has to be recognised without
    // one.
    ASSERT_TRUE(ini.WriteString(kGeneral + " pepe", "Notificaciones_v26_DuZU", "Tema"));
    auto cfg = Leer();
    EXPECT_EQ(cfg.AspectoAplicacion, "Oscuro"); // kept without its file
    EXPECT_EQ(cfg.ArchivoEstilo, "");
    QDir().mkpath(carpetaPrograma() + "/Styles");
    QFile estilo(carpetaPrograma() + "/Styles/Oscuro.vsf");
    // An empty file is enough, because the reader has to find it and does not need its contents to
    // set the path.
    ASSERT_TRUE(estilo.open(QIODevice::WriteOnly));
    estilo.close();
    cfg = Leer();
    EXPECT_EQ(cfg.ArchivoEstilo, carpetaPrograma() + "/Styles/Oscuro.vsf");
}

TEST_F(ConfiguracionInicioTest, UnwritableFileWarnsAndGoesOnWithDefaults)
{
    // The configuration file's folder is a plain file: nothing can be written there.
    QFile bloqueo(temporal.File("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    entorno.Argumentos = {"I=" + temporal.File("bloqueo/XOQWIN.INI")};
    const auto cfg = Leer();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, "No ha sido posible leer los parámetros del archivo " +
                                        temporal.File("bloqueo/XOQWIN.INI") +
                                        ". Se utilizarán los parámetros por defecto.");
    EXPECT_EQ(cfg.NivelAccesoIA, "Ninguno");
    // The side menu belongs to a first start that was written down. As nothing could be saved
    // here, the interface stays at its default, "Tabulada".
    EXPECT_EQ(cfg.ModalidadInterfazOperativa, "Tabulada");
    // Scaling needs no file: the 1920 pixel screen at 96 dpi still gives 120.
    EXPECT_EQ(cfg.PPIInterfaz, 120);
}

// A file that does not look like text may be something of the user's put there by mistake. It must
// stay byte for byte as it was, and the program goes on with defaults after one warning.
TEST_F(ConfiguracionInicioTest, FileThatIsNoTextIsKeptAndDefaultsAreUsed)
{
    QDir().mkpath(QFileInfo(archivoDatos()).absolutePath());
    QByteArray bytes(1024, '\0');
    // Since 131 is odd, 256 consecutive steps produce every byte value once: 5, 136, 11 and so on.
    // The 1024 bytes hold four such rounds, so zeros and control bytes are certain to be present.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 5) % 256);
    {
        QFile f(archivoDatos());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto cfg = Leer();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, "El archivo de configuración " + archivoDatos() +
                                        " no es un archivo de texto: no se modificará y se "
                                        "utilizarán los parámetros por defecto.");
    EXPECT_EQ(cfg.MotorBaseDatos, "SQLite");
    EXPECT_EQ(cfg.ModalidadInterfazOperativa, "Tabulada");
    // Nothing to announce: the look is the default one.
    EXPECT_TRUE(cfg.NotificacionesUsuario.contains("Tema,"));
    QFile f(archivoDatos());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares raw bytes, so a rewrite that changed just line ends or encoding would also be
    // noticed.
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(ConfiguracionInicioTest, MagnificationListFollowsScreenDpi)
{
    auto cfg = Leer();
    // Steps are an eighth of the screen's dpi and the percentage is shown without decimals: 96 ×
    // 1.125 = 108 appears as 112%.
    EXPECT_EQ(cfg.ListaMagnificaciones,
              "Auto,100% (96dpi),112% (108dpi),125% (120dpi),137% (132dpi),150% (144dpi),"
              "162% (156dpi),175% (168dpi),187% (180dpi),200% (192dpi)");
    entorno.PPIPantalla = 192;
    cfg = Leer();
    // The same steps from another base: 192 × 1.125 = 216.
    EXPECT_TRUE(cfg.ListaMagnificaciones.startsWith("Auto,100% (192dpi),112% (216dpi),"));
}

TEST_F(ConfiguracionInicioTest, SiblingProgramNamesRunClassic)
{
    struct Caso {
        QString invocacion;
        bool clasica;
    };
    // Neither the case of the name nor the .EXE ending may matter.
    const Caso casos[] = {{"xoqwin", true},
                          {"FOLVAWIN.EXE", true},
                          {"telvanerp", true},
                          {"tarvelo", false},
                          {"mirlo", false}};
    QDir().mkpath(temporal.File("datos"));
    TIniFile ini(archivoDatos());
    // With this key present no case is a first start, so the result depends on the program's name
    // alone.
    ASSERT_TRUE(ini.WriteString(kGeneral, "AnularModalidadCoat", "NO"));
    for (const auto& caso : casos) {
        entorno.NombreInvocacion = caso.invocacion;
        const auto cfg = Leer();
        // For the other names the test asks just that the interface is not the classic one,
        // without fixing which it is.
        EXPECT_EQ(cfg.ModalidadInterfazOperativa == "Clasica", caso.clasica)
            << caso.invocacion.toStdString();
    }
}

// ppiPantalla and anchoPantalla describe the screen, the first two fields are the configured
// texts, and esperado is the resulting PPIInterfaz.
struct CasoEscala {
    const char* magnificacion;
    const char* dimensiones;
    int ppiPantalla;
    int anchoPantalla;
    int esperado;
};

TEST(AplicarEscalaInterfaz, Table)
{
    // At 96 dpi and full screen, "Auto" goes by width: 1279 adds nothing, 1280 adds 12, 1440 adds
    // 24 and 2160 adds 36. The rows 1279/1280 and 1439/1440 stand on both sides of a limit. For a
    // window size, the dpi is divided by the factor and lowered to a multiple of 12: 96 / 0.595 =
    // 161 becomes 156.
    const CasoEscala casos[] = {
        {"125% (120dpi)", "FullScreen", 96, 800, 120},
        {"125% (120dpi)", "FullScreen", 144, 3000, 120},
        {"150%", "FullScreen", 144, 1920, 144}, // no dpi number: the screen's
        {"Auto", "FullScreen", 96, 1920, 120},
        {"Auto", "FullScreen", 144, 1920, 168},
        {"Auto", "FullScreen", 96, 2160, 132},
        {"Auto", "FullScreen", 96, 1440, 120},
        {"Auto", "FullScreen", 96, 1439, 108},
        {"Auto", "FullScreen", 96, 1280, 108},
        {"Auto", "FullScreen", 96, 1279, 96},
        // W = 1280 - 16, H = 720 - 56: factor max(969/1264, 609/664) = 0.917 -> 104 -> 96.
        {"Auto", "Ventana 1280x720", 96, 1920, 96},
        // 1920x1080: factor max(0.510, 0.595) = 0.595 -> 161 -> 156.
        {"Auto", "Ventana 1920x1080", 96, 1920, 156},
        {"Auto", "Ventana", 96, 1920, 96}, // defaults 1280 x 720
    };
    for (const auto& caso : casos) {
        TConfiguracionInicio cfg;
        cfg.PPIPantalla = caso.ppiPantalla;
        AplicarEscalaInterfaz(cfg, caso.magnificacion, caso.dimensiones, caso.anchoPantalla);
        EXPECT_EQ(cfg.PPIInterfaz, caso.esperado)
            << caso.magnificacion << " " << caso.dimensiones << " " << caso.ppiPantalla << " "
            << caso.anchoPantalla;
        // Scaling changes PPIInterfaz alone; PPIBase has to remain the screen's value.
        EXPECT_EQ(cfg.PPIBase, caso.ppiPantalla);
    }
}

// One fixed moment, 30 December 1899 at midnight, written in the order of day, month and year that
// each format asks for.
TEST(LiteralFechaVacia, FollowsTheSqlDateFormat)
{
    EXPECT_EQ(LiteralFechaVaciaDeFormato("yyyy-mm-dd"), "1899-12-30 00:00:00");
    EXPECT_EQ(LiteralFechaVaciaDeFormato("dd/mm/yyyy"), "30/12/1899 00:00:00");
    EXPECT_EQ(LiteralFechaVaciaDeFormato("mm/dd/yyyy"), "12/30/1899 00:00:00");
}

// The arguments a sibling program is started with: the session's user, file and language,
// never the password (not even scrambled), which a command line would show to every local user.
TEST(GetParametrosEntrada, EveryItemPresentWithTheActiveUserAndNoPassword)
{
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    TConfiguracionInicio cfg;
    // Differs from the "ACTIVO" passed below, so the results show that the active user is sent and
    // not the one this program was started with.
    cfg.CodigoUsuarioInicio = "LINEA";
    cfg.ClaveUsuarioInicio = "Pw1";
    cfg.ArchivoConfiguracionParametro = "OTRO.INI";
    cfg.IdiomaInicio = "EUS";
    // The text form begins with a space so that it can be appended to a command, while the list
    // form keeps each argument separate.
    EXPECT_EQ(GetParametrosEntrada("ACTIVO", cfg), " U=ACTIVO I=OTRO.INI T=EUS");
    EXPECT_EQ(ArgumentosEntrada("ACTIVO", cfg), QStringList({"U=ACTIVO", "I=OTRO.INI", "T=EUS"}));
    // Empty values keep their prefix, so all three items are present.
    EXPECT_EQ(GetParametrosEntrada("", TConfiguracionInicio()), " U= I= T=");
    // Both passwords contain characters outside ASCII, and the euro sign is outside Latin-1 too.
    // No warning may appear either, as the sink check after the loop confirms.
    for (const QString& clave : {QStringLiteral("contraseña"), QStringLiteral("€uro")}) {
        cfg.ClaveUsuarioInicio = clave;
        for (const QString& a : ArgumentosEntrada("ACTIVO", cfg)) {
            EXPECT_FALSE(a.startsWith("P=", Qt::CaseInsensitive)) << qPrintable(a);
            EXPECT_FALSE(a.contains(clave)) << qPrintable(a);
        }
    }
    EXPECT_TRUE(sink.Shown().isEmpty());

    // The session's values read back by the command-line parser of the sibling program: the
    // user without a password, which the started program asks for or reads from its private
    // session file.
    TConfiguracionInicio hermano;
    TEntornoInicio entorno;
    TTempFolder temporal;
    entorno.CarpetaDatosDefecto = temporal.Path();
    entorno.Argumentos = ArgumentosEntrada("ACTIVO", cfg);
    // The option is SI so that reading in this empty folder creates no configuration file.
    LeerConfiguracionInicio("AnularModalidadCoat=SI", entorno, hermano);
    EXPECT_EQ(hermano.CodigoUsuarioInicio, "ACTIVO");
    EXPECT_EQ(hermano.ClaveUsuarioInicio, "");
    // The sink is a local object, so it is detached before it goes out of scope.
    TMensajeria::Instance().SetSink(nullptr);
}

// The configured Ejecutable comes first and the invocation name serves when it is empty. Once a
// name is configured, the invocation name no longer matches, as the last check shows.
TEST(NombreEjecutable, ConfiguredNameOrInvocationName)
{
    TConfiguracionInicio cfg;
    cfg.NombreInvocacion = "brenowin";
    EXPECT_EQ(NombreEjecutable(cfg), "brenowin");
    EXPECT_TRUE(EsNombreEjecutable("BRENOWIN.EXE", cfg));
    EXPECT_TRUE(EsNombreEjecutable("brenowin", cfg));
    EXPECT_FALSE(EsNombreEjecutable("XOQWIN.EXE", cfg));
    // An empty name must not match, even though a name without its ending is accepted.
    EXPECT_FALSE(EsNombreEjecutable("", cfg));
    cfg.Ejecutable = "KELDAWIN.EXE";
    EXPECT_EQ(NombreEjecutable(cfg), "KELDAWIN.EXE");
    EXPECT_TRUE(EsNombreEjecutable("keldawin.exe", cfg));
    EXPECT_FALSE(EsNombreEjecutable("BRENOWIN.EXE", cfg));
}

} // namespace

namespace
{
const QString kSQL = QStringLiteral("Microsoft SQL Server");

// Produces the old stored form of a password. Other tests compare the file with a second call, so
// the same text must give the same result each time.
QString Scrambled(const QString& claro)
{
    QString resultado;
    // EXPECT is used because ASSERT can appear just in functions that return void.
    EXPECT_TRUE(EncriptarTextoXOQ(claro, {}, resultado));
    return resultado;
}
} // namespace

TEST_F(ConfiguracionInicioTest, OldScrambledPasswordsAreReadThenRestEncrypted)
{
    CopiarGolden(archivoDatos());
    // Adds a second old password in another section, so the conversion is checked for more than
    // the SQL one.
    TIniFile(archivoDatos()).WriteString(kGeneral, "ClaveAlmacenCertificados", Scrambled("Alm-1"));
    const auto cfg = Leer();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(cfg.ClaveUsuarioSQL, "Pw1");
    EXPECT_EQ(cfg.ClaveAlmacenCertificados, "Alm-1");
    // The clear password lives in its field alone; the general key table, which any area can
    // query, gives an empty text.
    EXPECT_EQ(cfg.Valor("ClaveAlmacenCertificados"), "");

    // The file holds neither the scrambled form nor anything the old unscrambling turns back.
    const TIniFile ini(archivoDatos());
    const QString sql = ini.ReadString(kSQL, "ClaveUsuarioSQL", {});
    const QString almacen = ini.ReadString(kGeneral, "ClaveAlmacenCertificados", {});
    for (const auto& [almacenado, claro] : {std::pair{sql, QStringLiteral("Pw1")},
                                           std::pair{almacen, QStringLiteral("Alm-1")}}) {
        EXPECT_TRUE(almacenado.startsWith(kMarcaSecretoCifrado)) << almacenado.toStdString();
        EXPECT_NE(almacenado, Scrambled(claro));
        EXPECT_FALSE(TEncriptadorXOQ::Desencriptar(almacenado).contains(claro));
        // Also tried without the marker, since the prefix alone could upset the old unscrambling
        // and hide a value that was still readable behind it.
        EXPECT_FALSE(TEncriptadorXOQ::Desencriptar(almacenado.mid(kMarcaSecretoCifrado.size())).contains(claro));
    }
    // The next start reads them as they are, without writing them again.
    const auto segunda = Leer();
    EXPECT_EQ(segunda.ClaveUsuarioSQL, "Pw1");
    EXPECT_EQ(segunda.ClaveAlmacenCertificados, "Alm-1");
    // The stored text is the same as after the first start, so an already encrypted password was
    // read without being written again.
    EXPECT_EQ(TIniFile(archivoDatos()).ReadString(kSQL, "ClaveUsuarioSQL", {}), sql);
}

// Without a key to encrypt with, the file never gets a password in clear: an old scrambled one
// still reads and stays as it was, a new one is not written, and the warning says which folder
// and modes to mend.
TEST_F(ConfiguracionInicioTest, WithoutAKeyNoPasswordGoesIntoTheFileInClear)
{
    const QString archivo = temporal.File("XOQWIN.INI");
    TIniFile ini(archivo);
    ASSERT_TRUE(ini.WriteString(kSQL, "ClaveUsuarioSQL", Scrambled("Pw1")));
    // This plain file stands where a parent folder would be needed, so the key's folder cannot be
    // created below it.
    QFile estorbo(temporal.File("archivo"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    const QString sinClave = temporal.File("archivo/datos");
    AlmacenSecretos::EstablecerCarpeta(sinClave);
    // Reading still returns the old password. It also tries to store it encrypted, which fails and
    // gives the first of the two warnings.
    EXPECT_EQ(LeerSecretoConfiguracion(ini, kSQL, "ClaveUsuarioSQL"), "Pw1");
    // Returns false and leaves the stored value alone; the second warning comes from here.
    EXPECT_FALSE(GuardarSecretoConfiguracion(ini, kSQL, "ClaveUsuarioSQL", "Nueva-1"));
    // The folder is a global setting, so it is reset before the assertions that could end the test
    // early.
    AlmacenSecretos::EstablecerCarpeta(QString());
    EXPECT_EQ(TIniFile(archivo).ReadString(kSQL, "ClaveUsuarioSQL", {}), Scrambled("Pw1"));
    ASSERT_EQ(sink.Shown().size(), 2);
    for (const auto& aviso : sink.Shown()) {
        EXPECT_TRUE(aviso.text.contains("ClaveUsuarioSQL")) << aviso.text.toStdString();
        EXPECT_TRUE(aviso.text.contains(sinClave)) << aviso.text.toStdString();
        EXPECT_TRUE(aviso.text.contains("0700")) << aviso.text.toStdString();
        // A warning may name the key and the folder, but must reveal neither the old password nor
        // the rejected one.
        EXPECT_FALSE(aviso.text.contains("Pw1") || aviso.text.contains("Nueva-1"));
    }
    // Searches the whole file as bytes, so the new password would be found under any section or
    // key.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Nueva-1"));
}

TEST_F(ConfiguracionInicioTest, APasswordEncryptedElsewhereIsRefusedWithAWarning)
{
    // Encrypted under another installation's key, then brought to one that has its own.
    QString ajena, propia;
    // Encrypting once here gives the folder "datos" a key of its own. The store then moves to
    // "otra", whose key encrypts the value that is written into the file of "datos".
    AlmacenSecretos::EstablecerCarpeta(temporal.File("datos"));
    ASSERT_TRUE(AlmacenSecretos::Cifrar("Propia-1", propia));
    AlmacenSecretos::EstablecerCarpeta(temporal.File("otra"));
    ASSERT_TRUE(AlmacenSecretos::Cifrar("Ajena-9", ajena));
    TIniFile(archivoDatos()).WriteString(kSQL, "ClaveUsuarioSQL", ajena);
    // The store still points at "otra". The refusal expected below requires Leer to move it to its
    // own data folder before decrypting.
    const auto cfg = Leer();
    // The password is left empty and not filled with the undecipherable text, so that text cannot
    // be taken for a password.
    EXPECT_EQ(cfg.ClaveUsuarioSQL, "");
    ASSERT_EQ(sink.Shown().size(), 1);
    const QString aviso = sink.Shown().first().text;
    EXPECT_TRUE(aviso.contains("ClaveUsuarioSQL")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("otra instalación")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Ajena-9"));
    // The value is kept for the installation that can read it.
    EXPECT_EQ(TIniFile(archivoDatos()).ReadString(kSQL, "ClaveUsuarioSQL", {}), ajena);
}

TEST_F(ConfiguracionInicioTest, DataFolderAndItsFilesAreTheUsersAloneAfterStart)
{
    // A first start.
    Leer();
    // The modes are octal: 0700 lets the owner alone enter the folder, 0600 lets the owner alone
    // read and write the file.
    EXPECT_EQ(ModoArchivo(temporal.File("datos")), 0700);
    EXPECT_EQ(ModoArchivo(archivoDatos()), 0600);

    // An earlier installation with the system's default modes.
    const QString datos = temporal.File("datos");
    // Sets 0755 on the folder, and the files below get 0644, so that the next start has something
    // to tighten.
    QFile::setPermissions(datos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::ExeOther);
    const auto abierto = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(archivoDatos(), abierto);
    // A file the configuration reader has no reason to open, to show that the start also restricts
    // the other files in the folder.
    QFile base(temporal.File("datos/XOQGENERAL.db"));
    ASSERT_TRUE(base.open(QIODevice::WriteOnly));
    base.close();
    QFile::setPermissions(base.fileName(), abierto);
    // An old scrambled password makes the start encrypt it, which needs a key; SECRETOS.KEY then
    // exists for the check in the loop.
    TIniFile(archivoDatos()).WriteString(kSQL, "ClaveUsuarioSQL", Scrambled("Pw1"));
    Leer();
    EXPECT_EQ(ModoArchivo(datos), 0700);
    for (const QString& archivo : {archivoDatos(), base.fileName(), temporal.File("datos/SECRETOS.KEY")})
        EXPECT_EQ(ModoArchivo(archivo), 0600) << archivo.toStdString();
}
