// LeerConfiguracionInicio: folders, command line, XOQWIN.INI and the look of the interface.

#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/NotificacionesUsuario.h"
#include "core/shell/startup/LineaComando.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "core/shell/startup/SecretosConfiguracion.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "platform/base/SistemaOperativo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

namespace
{

const QString kSeccionSQL = QStringLiteral("Microsoft SQL Server");
const QString kSeccionConfiguracion = QStringLiteral("Configuración");
// The release whose notifications a user has acknowledged ("Notificaciones_v" + label with
// "." and blanks turned into "_").
const QString kEtiquetaVersion = QStringLiteral("26 DuZU");
const QStringList kProgramasHermanos = {
    QStringLiteral("BRENOWIN.EXE"), QStringLiteral("FOLVAWIN.EXE"), QStringLiteral("MIRLOWIN.EXE"),
    QStringLiteral("XOQWIN.EXE"), QStringLiteral("TelvanERP.EXE")};
const QStringList kClavesDiagnostico = {
    QStringLiteral("DiagnosticoConfiguracionRegistro"),
    QStringLiteral("DiagnosticoComprobacionDLLs"), QStringLiteral("DiagnosticoRealizacionBackupBD"),
    QStringLiteral("DiagnosticoAgenteMSSQL"), QStringLiteral("DiagnosticoPswMSSQL")};

// A failure while the configuration file is open; start-up goes on with defaults.
struct TFalloArchivoConfiguracion {
};
// A configuration file that is no text file: start-up goes on with defaults, leaving it alone.
struct TArchivoNoTexto {
};

QString ConBarraFinal(const QString& carpeta)
{
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/')))
        return carpeta;
    return carpeta + QLatin1Char('/');
}

QString SinBarraFinal(QString carpeta)
{
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    return carpeta;
}

QString QuitarElemento(const QString& lista, const QString& elemento)
{
    QStringList partes = lista.split(QLatin1Char(','));
    partes.removeAll(elemento);
    return partes.join(QLatin1Char(','));
}

class TLectorConfiguracionInicio
{
public:
    TLectorConfiguracionInicio(const QString& opciones, const TEntornoInicio& entorno,
                               TConfiguracionInicio& cfg)
        : m_opciones(opciones)
        , m_entorno(entorno)
        , m_cfg(cfg)
    {
    }

    void Leer()
    {
        LeerEntorno();
        LeerLineaComando();
        SituarArchivoConfiguracion();
        try {
            TIniFile ini(m_cfg.ArchivoConfiguracion);
            if (!ini.EsTexto()) {
                // Rewriting it would lose whatever it holds: it is kept as it is.
                TMensajeria::Instance().Mostrar(
                    QStringLiteral("A"),
                    QStringLiteral("El archivo de configuración ") + m_cfg.ArchivoConfiguracion +
                        QStringLiteral(" no es un archivo de texto: no se modificará y se "
                                       "utilizarán los parámetros por defecto."));
                throw TArchivoNoTexto{};
            }
            LeerClavesSQL(ini);
            LeerClavesConfiguracion(ini);
            LeerAspecto(ini);
            LeerDiagnosticos(ini);
        } catch (const TArchivoNoTexto&) {
            // The look stays the default one, so there is no new look to announce.
            m_cfg.NotificacionesUsuario = QStringLiteral("Tema,");
        } catch (const TFalloArchivoConfiguracion&) {
            TMensajeria::Instance().Mostrar(
                QStringLiteral("A"),
                QStringLiteral("No ha sido posible leer los parámetros del "
                               "archivo ") +
                    m_cfg.ArchivoConfiguracion + QStringLiteral(". ") +
                    QStringLiteral("Se utilizarán los parámetros por defecto."));
        }
        m_cfg.ArchivoAyuda = RutaArchivoAyuda(m_cfg);
        // The file was created or rewritten with the system's default mode; a data folder moved
        // by the file holds the databases: both are this user's alone.
        HacerArchivoPrivado(m_cfg.ArchivoConfiguracion);
        HacerCarpetaPrivada(m_cfg.CarpetaDatos);
        AplicarEstiloYEscala();
    }

private:
    // Steps 1 to 3: folders, host, operating system, screen.
    void LeerEntorno()
    {
        m_cfg.NombreEquipo = m_entorno.NombreEquipo.left(260);
        m_cfg.NombreInvocacion = m_entorno.NombreInvocacion;
        m_cfg.CarpetaPrograma = ConBarraFinal(QFileInfo(m_entorno.RutaEjecutable).absolutePath());
        m_cfg.CarpetaDatos = ConBarraFinal(m_entorno.CarpetaDatosDefecto);
        m_cfg.CarpetaTemporal = SinBarraFinal(m_entorno.CarpetaTemporalSistema);
        // The data folder is where the configuration is written on the first start; it holds
        // the databases, the configuration and the secrets' key, for this user's eyes only.
        HacerCarpetaPrivada(m_cfg.CarpetaDatos);
        AlmacenSecretos::EstablecerCarpeta(m_cfg.CarpetaDatos);
        m_cfg.PlataformaWindows = m_entorno.DescripcionSistema;
        if (m_cfg.PlataformaWindows == QLatin1String("Windows XP"))
            m_cfg.ModalidadesAspecto = QuitarElemento(m_cfg.ModalidadesAspecto, "Coat");
        m_cfg.PPIPantalla = m_entorno.PPIPantalla > 0 ? m_entorno.PPIPantalla : 96;
        ReconstruirMagnificaciones();
    }

    void ReconstruirMagnificaciones()
    {
        QStringList entradas = m_cfg.ListaMagnificaciones.split(QLatin1Char(','));
        const int paso = (m_cfg.PPIPantalla / m_cfg.PPIBase) * 12;
        for (int i = 0; i < entradas.size(); ++i) {
            QString& entrada = entradas[i];
            if (!entrada.contains(QLatin1Char('%')))
                continue;
            entrada = entrada.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" (") +
                      QString::number((i - 1) * paso + m_cfg.PPIPantalla) + QStringLiteral("dpi)");
        }
        m_cfg.ListaMagnificaciones = entradas.join(QLatin1Char(','));
    }

    void LeerLineaComando()
    {
        const auto p = TParametrosLineaComando::Parsear(m_entorno.Argumentos);
        m_cfg.CodigoUsuarioInicio = p.CodigoUsuarioInicio;
        m_cfg.ClaveUsuarioInicio = p.ClaveUsuarioInicio;
        m_cfg.ArchivoConfiguracionParametro = p.ArchivoConfiguracionParametro;
        m_cfg.IdiomaInicio = p.IdiomaInicio;
    }

    // A configuration-file argument that holds a folder separator is a path (relative to the
    // current folder); a bare name is taken inside the data folder.
    void SituarArchivoConfiguracion()
    {
        QString nombre = m_cfg.ArchivoConfiguracionParametro;
        if (nombre.isEmpty()) {
            m_cfg.ArchivoConfiguracion = m_cfg.CarpetaDatos + QStringLiteral("XOQWIN.INI");
            return;
        }
        if (nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char('/'))) {
            nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
            m_cfg.ArchivoConfiguracion = QFileInfo(nombre).absoluteFilePath();
            return;
        }
        m_cfg.ArchivoConfiguracion = m_cfg.CarpetaDatos + nombre;
    }

    // Reads a key and keeps it under its name for Valor().
    QString Leer(const TIniFile& ini, const QString& seccion, const QString& clave,
                 const QString& defecto, bool vacioEsDefecto = false)
    {
        QString valor = ini.ReadString(seccion, clave, defecto);
        if (vacioEsDefecto && valor.isEmpty())
            valor = defecto;
        m_cfg.Claves.insert(clave.toLower(), valor);
        return valor;
    }

    void GuardarClave(const QString& clave, const QString& valor)
    {
        m_cfg.Claves.insert(clave.toLower(), valor);
    }

    // Every key of a section as written, so that keys of other areas reach Valor() too.
    void LeerSeccionCompleta(const TIniFile& ini, const QString& seccion)
    {
        for (const QString& clave : ini.ReadSection(seccion))
            m_cfg.Claves.insert(clave.toLower(), ini.ReadString(seccion, clave, QString()));
    }

    void LeerClavesSQL(TIniFile& ini)
    {
        LeerSeccionCompleta(ini, kSeccionSQL);
        auto& c = m_cfg;
        c.NombreServidorSQL = Leer(ini, kSeccionSQL, "NombreServidorSQL", {});
        c.AliasBaseDatosGeneral = Leer(ini, kSeccionSQL, "AliasBaseDatosGeneral", {});
        c.AliasBaseDatosModelo = Leer(ini, kSeccionSQL, "AliasBaseDatosModelo", {});
        c.CodigoUsuarioSQL = Leer(ini, kSeccionSQL, "CodigoUsuarioSQL", "sa", true);
        // The password is kept encrypted in the file and in clear in memory only.
        const QString nombre = ini.ReadString(kSeccionSQL, "ClaveUsuarioSQL", {}).isEmpty()
                                   ? QStringLiteral("PasswordInicioSesion")
                                   : QStringLiteral("ClaveUsuarioSQL");
        c.ClaveUsuarioSQL = LeerSecretoConfiguracion(ini, kSeccionSQL, nombre);
        m_cfg.Claves.remove(QStringLiteral("claveusuariosql"));
        m_cfg.Claves.remove(QStringLiteral("passwordiniciosesion"));
        c.ProviderMSSQL = Leer(ini, kSeccionSQL, "ProviderMSSQL", "SQLOLEDB.1");
        c.PathBaseDatosGeneral = Leer(ini, kSeccionSQL, "PathBaseDatosGeneral", {});
        c.NombreIntercalacionMSSQL = Leer(ini, kSeccionSQL, "NombreIntercalacionMSSQL",
                                          "SQL_Latin1_General_Cp1_CI_AI", true);
        c.NivelAislamientoTransaccionesMSSQL =
            Leer(ini, kSeccionSQL, "NivelAislamientoTransaccionesMSSQL", "READ UNCOMMITTED", true);
        // "MotorBaseDatos": "SQLite" (default; embedded, one file per database in the data
        // folder) or "PostgreSQL" (the server "NombreServidorSQL", one schema per database).
        c.MotorBaseDatos = Leer(ini, kSeccionSQL, "MotorBaseDatos", "SQLite", true);
    }

    void LeerClavesConfiguracion(TIniFile& ini)
    {
        LeerSeccionCompleta(ini, kSeccionConfiguracion);
        const QString& s = kSeccionConfiguracion;
        auto& c = m_cfg;
        // The certificate store's password, in this section or (as some files have it) in the
        // server's.
        const QString almacen = QStringLiteral("ClaveAlmacenCertificados");
        c.ClaveAlmacenCertificados = LeerSecretoConfiguracion(
            ini, !ini.ValueExists(s, almacen) && ini.ValueExists(kSeccionSQL, almacen) ? kSeccionSQL : s,
            almacen);
        m_cfg.Claves.remove(QStringLiteral("clavealmacencertificados"));
        c.AutenticacionWindows = Leer(ini, s, "AutenticacionWindows", "NO");
        c.DirectorioTemporalWindows =
            Leer(ini, s, "DirectorioTemporalWindows", c.CarpetaTemporal, true);
        c.CarpetaTemporal = SinBarraFinal(c.DirectorioTemporalWindows);
        // "CarpetaDatos": moves the data folder (activity logs, help-identifier files and the
        // like) away from the per-user default; the configuration file stays where it was found.
        const QString carpetaDatos = Leer(ini, s, "CarpetaDatos", c.CarpetaDatos, true);
        c.CarpetaDatos = ConBarraFinal(carpetaDatos);
        c.FormatoFechaSQL = Leer(ini, s, "FormatoFechaSQL", "yyyy-mm-dd", true);
        c.LiteralFechaVacia = LiteralFechaVaciaDeFormato(c.FormatoFechaSQL);
        c.VisualizarLogoEmpresaEnMenu = Leer(ini, s, "VisualizarLogoEmpresaEnMenu", "NO");
        c.DesactivarFechaHoraEnListados = Leer(ini, s, "DesactivarFechaHoraEnListados", "NO");
        c.NivelCapturaIncidencias = Leer(ini, s, "NivelCapturaIncidencias", "Minimo");
        c.TiempoForzarTerminacionAplicacion = Leer(ini, s, "TiempoForzarTerminacionAplicacion", {});
        c.ModoAdministradorActivado = Leer(ini, s, "ModoAdministradorActivado", "NO");
        c.ModoControlesNoVisiblesActivado = Leer(ini, s, "ModoControlesNoVisiblesActivado", "NO");
        c.RegistroAccesosActivado = Leer(ini, s, "RegistroAccesosActivado", "NO");
        c.RegistroAccesoHorizonte = Leer(ini, s, "RegistroAccesoHorizonte", "0");
        c.ResponsabilidadDocumentalActivada =
            Leer(ini, s, "ResponsabilidadDocumentalActivada", "NO");
        c.DesactivarIndicesPorUsuarioEnBusquedas =
            Leer(ini, s, "DesactivarIndicesPorUsuarioEnBusquedas", "NO");
        c.MensajeriaInternaActivada = Leer(ini, s, "MensajeriaInternaActivada", "NO");
        c.VisualizacionPreviaActivada = Leer(ini, s, "VisualizacionPreviaActivada", "SI");
        c.BusquedaClasicaActivada = Leer(ini, s, "BusquedaClasicaActivada", "NO");
        c.EnviarIncidenciasAXOQ = Leer(ini, s, "EnviarIncidenciasAXOQ", "NO");
        c.DesactivarDiagnostico = Leer(ini, s, "DesactivarDiagnostico", "NO");
        c.MonitorizarActividadUsuario = Leer(ini, s, "MonitorizarActividadUsuario", "NO");
        c.URLAccesoMenuWebDistribuidor = Leer(ini, s, "URLAccesoMenuWebDistribuidor", {});
        bool ok = false;
        const int segundos = Leer(ini, s, "RetardoGrabacionPDF", "5").trimmed().toInt(&ok);
        c.RetardoGrabacionPDF = (ok ? segundos : 5) * 1000;
        // "Ejecutable": the executable name that edition rules test (empty: the name the
        // program was started under).
        c.Ejecutable = Leer(ini, s, "Ejecutable", {});
    }

    QString SeccionUsuario() const { return SeccionConfiguracionUsuario(m_entorno.NombreUsuario); }

    // A look key: the user's section first, then the general one, then the default.
    QString LeerAspectoClave(const TIniFile& ini, const QString& clave, const QString& defecto)
    {
        QString valor = ini.ReadString(SeccionUsuario(), clave, {});
        if (valor.isEmpty())
            valor = ini.ReadString(kSeccionConfiguracion, clave, defecto);
        if (valor.isEmpty())
            valor = defecto;
        GuardarClave(clave, valor);
        return valor;
    }

    // Steps 8 to 11.
    void LeerAspecto(TIniFile& ini)
    {
        auto& c = m_cfg;
        // The look this user had before this start, as the file holds it (no default).
        QString aspectoAnterior = ini.ReadString(SeccionUsuario(), "AspectoAplicacion", {});
        if (aspectoAnterior.isEmpty())
            aspectoAnterior = ini.ReadString(kSeccionConfiguracion, "AspectoAplicacion", {});
        c.AspectoAplicacion = LeerAspectoClave(ini, "AspectoAplicacion", "Windows");
        c.MagnificacionAplicacion = LeerAspectoClave(ini, "MagnificacionAplicacion", "Auto");
        c.DimensionesVentanaPrincipal =
            LeerAspectoClave(ini, "DimensionesVentanaPrincipal", "FullScreen");
        c.ModalidadInterfazOperativa =
            LeerAspectoClave(ini, "ModalidadInterfazOperativa", "Tabulada");
        static const QStringList comoWindows = {"Clasico", "Windows", "evo", "evo+", ""};
        if (comoWindows.contains(c.AspectoAplicacion))
            c.AspectoAplicacion = QStringLiteral("Windows");
        c.NotificacionesUsuario = ini.ReadString(SeccionUsuario(), ClaveNotificacionesVersion(), {});
        const QString notificaciones = QLatin1Char(',') + c.NotificacionesUsuario + ',';
        bool avisoNoDebido = false;
        if (!notificaciones.contains(QLatin1String(",Tema,"))) {
            // The new look is news only to a user who had another one; whoever starts with no
            // look at all (a new installation, a new user) begins with it and is told nothing.
            avisoNoDebido = aspectoAnterior.isEmpty() || aspectoAnterior == QLatin1String("Vizorera");
            if (avisoNoDebido)
                c.NotificacionesUsuario += QStringLiteral("Tema,");
            else
                c.AspectoAplicacion = QStringLiteral("Vizorera");
        }
        for (const QString& programa : kProgramasHermanos) {
            if (EsNombreEjecutable(programa, c))
                c.ModalidadInterfazOperativa = QStringLiteral("Clasica");
        }
        LeerAnularModalidadCoat(ini);
        if (avisoNoDebido)
            AnotarAvisoAspectoNoDebido(ini);
        if (c.AnularModalidadCoat == QLatin1String("SI") &&
            c.AspectoAplicacion != QLatin1String("Basic"))
            c.AspectoAplicacion = QStringLiteral("Windows");
        GuardarClave("AspectoAplicacion", c.AspectoAplicacion);
        GuardarClave("ModalidadInterfazOperativa", c.ModalidadInterfazOperativa);
    }

    // Recorded as the shown notice is, so that a look the user picks later is kept; only into
    // a file there is (a start that writes no configuration file leaves none behind). A file
    // that cannot be written keeps the record for this run only.
    void AnotarAvisoAspectoNoDebido(TIniFile& ini)
    {
        if (QFileInfo::exists(m_cfg.ArchivoConfiguracion))
            ini.WriteString(SeccionUsuario(), ClaveNotificacionesVersion(),
                            m_cfg.NotificacionesUsuario);
    }

    void LeerAnularModalidadCoat(TIniFile& ini)
    {
        auto& c = m_cfg;
        if (m_opciones.contains(QLatin1String("AnularModalidadCoat=SI"))) {
            c.AnularModalidadCoat = QStringLiteral("SI");
        } else {
            c.AnularModalidadCoat = ini.ReadString(SeccionUsuario(), "AnularModalidadCoat", {});
            if (c.AnularModalidadCoat.isEmpty())
                c.AnularModalidadCoat =
                    ini.ReadString(kSeccionConfiguracion, "AnularModalidadCoat", {});
            if (c.AnularModalidadCoat.isEmpty())
                EscribirPrimerInicio(ini);
        }
        GuardarClave("AnularModalidadCoat", c.AnularModalidadCoat);
    }

    // The first start with this configuration file: the new look is written for the next
    // starts and used in this one already (side menu included), unless the user's own section
    // or the program's name chose the interface.
    void EscribirPrimerInicio(TIniFile& ini)
    {
        const QList<QPair<QString, QString>> claves = {
            {"AnularModalidadCoat", "NO"},
            {"AspectoAplicacion", "Vizorera"},
            {"MagnificacionAplicacion", "Auto"},
            {"DimensionesVentanaPrincipal", "FullScreen"},
            {"ModalidadInterfazOperativa", "Lateral"}};
        for (const auto& [clave, valor] : claves) {
            if (!ini.WriteString(kSeccionConfiguracion, clave, valor))
                throw TFalloArchivoConfiguracion{};
        }
        auto& c = m_cfg;
        c.AnularModalidadCoat = QStringLiteral("NO");
        c.AspectoAplicacion = QStringLiteral("Vizorera");
        c.MagnificacionAplicacion = QStringLiteral("Auto");
        c.DimensionesVentanaPrincipal = QStringLiteral("FullScreen");
        const QString propia = ini.ReadString(SeccionUsuario(), "ModalidadInterfazOperativa", {});
        if (c.ModalidadInterfazOperativa != QLatin1String("Clasica"))
            c.ModalidadInterfazOperativa = propia.isEmpty() ? QStringLiteral("Lateral") : propia;
        GuardarClave("MagnificacionAplicacion", c.MagnificacionAplicacion);
        GuardarClave("DimensionesVentanaPrincipal", c.DimensionesVentanaPrincipal);
    }

    // Step 12.
    void LeerDiagnosticos(const TIniFile& ini)
    {
        QStringList lineas;
        for (const QString& clave : kClavesDiagnostico)
            lineas << clave + QLatin1Char('=') + ini.ReadString(SeccionUsuario(), clave, "SI");
        m_cfg.DiagnosticoConfiguracion = lineas.join(QStringLiteral("\r\n"));
        m_cfg.ModoDemo = Leer(ini, kSeccionConfiguracion, "ModoDemo", {});
        // "RemoteDesktop_0xc0000006_Error" (working-set trimming) has no meaning here; the
        // words are kept for the parts that test them.
        m_cfg.PolicyRules = Leer(ini, kSeccionConfiguracion, "PolicyRules", {});
        m_cfg.NivelAccesoIA = Leer(ini, kSeccionConfiguracion, "NivelAccesoIA", "Ninguno");
    }

    // Steps 14 to 16.
    void AplicarEstiloYEscala()
    {
        auto& c = m_cfg;
        if (c.AnularModalidadCoat == QLatin1String("SI"))
            c.ModalidadesAspecto = QuitarElemento(c.ModalidadesAspecto, "Coat");
        if (!c.ModalidadesAspecto.contains(QLatin1String("Coat")))
            return;
        c.ArchivoEstilo.clear();
        if (c.AspectoAplicacion != QLatin1String("Windows") &&
            c.AspectoAplicacion != QLatin1String("Basic")) {
            const QString archivo = c.CarpetaPrograma + QStringLiteral("Styles/") +
                                    c.AspectoAplicacion + QStringLiteral(".vsf");
            if (QFileInfo::exists(archivo))
                c.ArchivoEstilo = archivo;
        }
        AplicarEscalaInterfaz(c, c.MagnificacionAplicacion, c.DimensionesVentanaPrincipal,
                              m_entorno.AnchoPantalla);
    }

    QString m_opciones;
    const TEntornoInicio& m_entorno;
    TConfiguracionInicio& m_cfg;
};

} // namespace

QString SeccionConfiguracionUsuario(const QString& nombreUsuario)
{
    return kSeccionConfiguracion + QLatin1Char(' ') + NombreUsuarioNormalizado(nombreUsuario);
}

QString ClaveNotificacionesVersion()
{
    QString etiqueta = kEtiquetaVersion;
    etiqueta.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char(' '), '_');
    return QStringLiteral("Notificaciones_v") + etiqueta;
}

TEntornoInicio TEntornoInicio::DelProceso()
{
    TEntornoInicio e;
    const QStringList argumentos = QCoreApplication::arguments();
    e.Argumentos = argumentos.mid(1);
    e.RutaEjecutable = QCoreApplication::applicationFilePath();
    e.NombreInvocacion = QFileInfo(argumentos.value(0)).fileName();
    e.CarpetaDatosDefecto = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    e.CarpetaTemporalSistema = ::CarpetaTemporalSistema();
    const TSistemaOperativo& so = TSistemaOperativo::Actual();
    e.NombreEquipo = so.NombreEquipo();
    e.NombreUsuario = so.NombreUsuario();
    e.PPIPantalla = so.PPIPantalla();
    e.DescripcionSistema = QSysInfo::prettyProductName();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        e.AnchoPantalla = pantalla->size().width();
    return e;
}

void LeerConfiguracionInicio(const QString& opciones, const TEntornoInicio& entorno,
                             TConfiguracionInicio& destino)
{
    TLectorConfiguracionInicio(opciones, entorno, destino).Leer();
}

void LeerConfiguracionInicio(const QString& opciones)
{
    LeerConfiguracionInicio(opciones, TEntornoInicio::DelProceso(), ConfiguracionInicio());
}
