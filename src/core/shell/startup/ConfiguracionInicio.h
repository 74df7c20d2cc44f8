#pragma once
// The program-wide start-up settings: one per key of XOQWIN.INI, named like the key, and the
// derived settings. Filled once by LeerConfiguracionInicio before any window exists and not
// written afterwards (tests may set them).
//
// Folders end in "/" (CarpetaPrograma, CarpetaDatos) so that a file name can be appended
// directly; CarpetaTemporal does not.

#include <QHash>
#include <QString>
#include <QStringList>

struct TConfiguracionInicio {
    // --- Derived settings -----------------------------------------------------------------
    QString CarpetaPrograma; // folder of the executable
    // Data folder: configuration file, help-identifier files, activity logs. The per-user
    // application data folder unless the configuration moves it (key "CarpetaDatos").
    QString CarpetaDatos;
    QString CarpetaTemporal;
    QString NombreEquipo;
    // Description of the operating system (e.g. "Debian GNU/Linux 12 (bookworm)").
    QString PlataformaWindows;
    // Look modes available; only "Coat" (styled and scaled interface) is ever tested.
    QString ModalidadesAspecto = QStringLiteral("ADO,evo,Coat");
    int PPIPantalla = 96;
    int PPIBase = 96;
    int PPIInterfaz = 96;
    QString ListaMagnificaciones =
        QStringLiteral("Auto,100%,112%,125%,137%,150%,162%,175%,187%,200%");
    QString ArchivoConfiguracion;
    QString ArchivoAyuda;
    QString CodigoUsuarioInicio;
    QString ClaveUsuarioInicio; // in clear; never logged or shown
    QString ArchivoConfiguracionParametro;
    QString IdiomaInicio;
    QString TipoServidorBaseDatos = QStringLiteral("Microsoft SQL Server");
    QString DiagnosticoConfiguracion;
    // The style file of the look, when one exists beside the program ("Styles/<look>.vsf").
    QString ArchivoEstilo;
    // The per-user list of acknowledged notifications of this release.
    QString NotificacionesUsuario;
    // The file name the program was started under (argv[0]).
    QString NombreInvocacion;

    // --- Section "Microsoft SQL Server" --------------------------------------------------
    QString NombreServidorSQL;
    // Alias of the general database (setting "AliasBaseDatosGeneral").
    QString AliasBaseDatosGeneral = QStringLiteral("XOQGENERAL");
    QString AliasBaseDatosModelo;
    QString CodigoUsuarioSQL = QStringLiteral("sa");
    QString ClaveUsuarioSQL; // in clear once read; never logged or shown
    // The certificate store's password (setting "ClaveAlmacenCertificados"), likewise.
    QString ClaveAlmacenCertificados;
    QString ProviderMSSQL = QStringLiteral("SQLOLEDB.1");
    QString PathBaseDatosGeneral;
    QString NombreIntercalacionMSSQL = QStringLiteral("SQL_Latin1_General_Cp1_CI_AI");
    QString NivelAislamientoTransaccionesMSSQL = QStringLiteral("READ UNCOMMITTED");
    // The database engine: "SQLite" (embedded, one file per database in the data folder) or
    // "PostgreSQL" (server "NombreServidorSQL", one schema per database).
    QString MotorBaseDatos = QStringLiteral("SQLite");

    // --- Section "Configuración" -----------------------------------------------------------
    QString AutenticacionWindows = QStringLiteral("NO");
    QString DirectorioTemporalWindows;
    // SQL date format. ISO by default: both database engines compare ISO texts correctly.
    QString FormatoFechaSQL = QStringLiteral("yyyy-mm-dd");
    // The empty-date literal that goes with the SQL date format.
    QString LiteralFechaVacia = QStringLiteral("1899-12-30 00:00:00");
    QString VisualizarLogoEmpresaEnMenu = QStringLiteral("NO");
    QString DesactivarFechaHoraEnListados = QStringLiteral("NO");
    QString NivelCapturaIncidencias = QStringLiteral("Minimo");
    QString TiempoForzarTerminacionAplicacion;
    QString ModoAdministradorActivado = QStringLiteral("NO");
    QString ModoControlesNoVisiblesActivado = QStringLiteral("NO");
    QString RegistroAccesosActivado = QStringLiteral("NO");
    QString RegistroAccesoHorizonte = QStringLiteral("0");
    QString ResponsabilidadDocumentalActivada = QStringLiteral("NO");
    QString DesactivarIndicesPorUsuarioEnBusquedas = QStringLiteral("NO");
    QString MensajeriaInternaActivada = QStringLiteral("NO");
    QString VisualizacionPreviaActivada = QStringLiteral("SI");
    QString BusquedaClasicaActivada = QStringLiteral("NO");
    QString EnviarIncidenciasAXOQ = QStringLiteral("NO");
    QString DesactivarDiagnostico = QStringLiteral("NO");
    QString MonitorizarActividadUsuario = QStringLiteral("NO");
    QString URLAccesoMenuWebDistribuidor;
    int RetardoGrabacionPDF = 5000; // milliseconds (the file holds seconds)
    QString ModoDemo;
    QString PolicyRules;
    QString NivelAccesoIA = QStringLiteral("Ninguno");
    // The executable name that edition rules test (see NombreEjecutable()).
    QString Ejecutable;

    // --- Look and feel (per-user section first, then "Configuración") ----------------------
    QString AspectoAplicacion = QStringLiteral("Windows");
    QString MagnificacionAplicacion = QStringLiteral("Auto");
    QString DimensionesVentanaPrincipal = QStringLiteral("FullScreen");
    QString ModalidadInterfazOperativa = QStringLiteral("Tabulada");
    QString AnularModalidadCoat;

    // Every key of the configuration file by lower-cased key name: the keys above with the
    // values in use, plus any other key of the sections "Microsoft SQL Server" and
    // "Configuración" as written. Read through Valor().
    QHash<QString, QString> Claves;
    QString Valor(const QString& clave, const QString& porDefecto = {}) const;
};

// The one instance of the running program.
TConfiguracionInicio& ConfiguracionInicio();

// What the reader needs to know of the running process; tests build their own.
struct TEntornoInicio {
    QStringList Argumentos;      // without the program's own name
    QString RutaEjecutable;      // full path of the executable
    QString NombreInvocacion;    // file name the program was started under (argv[0])
    QString CarpetaDatosDefecto; // the per-user application data folder
    QString CarpetaTemporalSistema;
    QString NombreEquipo;
    QString NombreUsuario;
    QString DescripcionSistema;
    int PPIPantalla = 96;
    int AnchoPantalla = 1920; // pixels of the primary screen

    // The running process (needs the application object).
    static TEntornoInicio DelProceso();
};

// Reads folders, command line, XOQWIN.INI and look and feel into the program-wide settings.
// Options: "AnularModalidadCoat=SI" forces the plain look for this run.
void LeerConfiguracionInicio(const QString& opciones);
// The same on a given environment and destination (tests).
void LeerConfiguracionInicio(const QString& opciones, const TEntornoInicio& entorno,
                             TConfiguracionInicio& destino);

// Settles PPIInterfaz from the magnification and main-window dimensions texts.
void AplicarEscalaInterfaz(TConfiguracionInicio& cfg, const QString& magnificacion,
                           const QString& dimensiones, int anchoPantalla);

// The SQL literal of the empty date for an SQL date format.
QString LiteralFechaVaciaDeFormato(const QString& formatoFechaSQL);

// The command-line values of the session, so that sibling programs start with the same user,
// configuration file and language: " U=user I=file T=language" (every item present, each after
// one blank). Never the password: a command line is readable by every local user. A program
// started for this session asks for it, or reads it from a private session file
// (AccesoUsuario.h).
QString GetParametrosEntrada(const QString& codigoUsuarioActivo,
                             const TConfiguracionInicio& cfg = ConfiguracionInicio());
// The same values as a list of program arguments, for starting a process without a shell.
QStringList ArgumentosEntrada(const QString& codigoUsuarioActivo,
                              const TConfiguracionInicio& cfg = ConfiguracionInicio());

// The executable name that the edition rules test: the key "Ejecutable" of XOQWIN.INI when
// set, otherwise the file name the program was started under (so a link named after an
// edition selects it). Callers pass ConfiguracionInicio().
QString NombreEjecutable(const TConfiguracionInicio& cfg);
// Whether `nombre` ("XOQWIN.EXE") names the running executable: upper-cased, it equals the
// executable name or occurs in it. A name without extension (a Linux program or link) is
// compared as if it ended in ".EXE".
bool EsNombreEjecutable(const QString& nombre,
                        const TConfiguracionInicio& cfg = ConfiguracionInicio());

// The device that the workstation names for its serial port "COM" + Puerto: the key
// "PuertoCOM" + Puerto of the configuration file (section "Configuración"); empty when none.
QString DispositivoPuertoSerie(int Puerto, const TConfiguracionInicio& cfg = ConfiguracionInicio());
