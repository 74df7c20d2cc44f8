// Log-in, company access, program rights and hidden fields of the users of USUARIO.
#include "core/data/module/ClaveAcceso.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{

const QString kNinguno = QStringLiteral("Ninguno");
const QString kTotal = QStringLiteral("Total");
const QString kSoloLectura = QStringLiteral("Solo Lectura");
constexpr int kMaximoIntentosFallidos = 3;

QStringList LineasRecortadas(const QString& Texto)
{
    QStringList lineas;
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    return lineas;
}

bool EstaEnLista(const QStringList& Lista, const QString& Titulo)
{
    return Lista.contains(Titulo.trimmed(), Qt::CaseInsensitive);
}

// The password typed at the prompt, hidden while typed. A silent process has nobody to ask.
QString PedirClaveAcceso()
{
    auto& mensajeria = TMensajeria::Instance();
    if (mensajeria.EsSilencioso())
        return {};
    return mensajeria.Mostrar(QStringLiteral("P"), QStringLiteral("Introduzca la Clave de Acceso:"),
                              QString(), true);
}

} // namespace

bool TModuloDatos::AccesoAutorizado(QString& CodUsuario)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    const bool windows = cfg.AutenticacionWindows == QLatin1String("SI");
    const QString usuarioSistema = NombreUsuarioWindows();
    const bool enLinea = !cfg.CodigoUsuarioInicio.isEmpty() && !cfg.ClaveUsuarioInicio.isEmpty();
    QString codigo =
        windows || cfg.CodigoUsuarioInicio.isEmpty() ? usuarioSistema : cfg.CodigoUsuarioInicio;
    if (!windows) {
        if (enLinea) {
            codigo = cfg.CodigoUsuarioInicio;
        } else {
            MensajePeticion(QStringLiteral("Introduzca el Código de Usuario:"), codigo);
            if (codigo.isEmpty())
                return false;
        }
    }
    TSqlConnection* general = ConexionGeneralA();
    std::map<QString, QVariant> fila;
    if (windows && general != nullptr && !LeerFilaUsuario(codigo, fila)) {
        const TSqlResult r = general->Execute(
            QStringLiteral("INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, "
                           "CodigoUsuarioPerfil, Empresas, ProgramasNoAccesibles, "
                           "ProgramasSoloLectura, ProgramasActivos, Favoritos, Configuracion) "
                           "VALUES (?, ?, 'Normal', '', '', '', '', '', '', '', '')"),
            {codigo, codigo.left(40)});
        if (!r.ok)
            MensajeAviso(QStringLiteral("¡Imposible dar de alta el usuario!"));
    }
    if (!LeerFilaUsuario(codigo, fila)) {
        MensajeAviso(QStringLiteral("¡El usuario no está definido!"));
        return false;
    }
    CodUsuario = fila[QStringLiteral("codigo")].toString();
    CamposNoVisiblesUsuarioActivo = ReemplazarTodo(
        QStringLiteral(",,"), QStringLiteral(","),
        QStringLiteral("ClaveAcceso,") +
            LeerConfiguracionUsuario(CodUsuario, QStringLiteral("CamposNoVisibles")));
    const int contador =
        LeerConfiguracionUsuario(CodUsuario, QStringLiteral("ContadorAccesos"), QStringLiteral("0"))
            .toInt();
    if (contador >= kMaximoIntentosFallidos) {
        MensajeAviso(QStringLiteral("¡Su derecho de acceso ha sido revocado!. Contacte con el "
                                    "administrador del sistema."));
        return false;
    }
    ClaveAccesoUsuarioActivo.clear();
    const auto clave = fila.find(QStringLiteral("claveacceso"));
    if (clave != fila.end() && !clave->second.toString().isEmpty() &&
        !ComprobarClaveAcceso(CodUsuario, clave->second.toString(), windows, enLinea, contador))
        return false;
    CodigoUsuarioActivo = CodUsuario;
    return true;
}

bool TModuloDatos::ComprobarClaveAcceso(const QString& CodUsuario, const QString& Almacenada,
                                        bool Windows, bool ClaveEnLinea, int Contador)
{
    // The operating system has checked the user already.
    if (Windows)
        return true;
    const QString clave =
        ClaveEnLinea ? ConfiguracionInicio().ClaveUsuarioInicio : PedirClaveAcceso();
    bool correcta = VerificarClaveAcceso(clave, Almacenada);
    if (!correcta && !EsHashClaveAcceso(Almacenada) && !clave.isEmpty() && clave == Almacenada) {
        // A password still stored as typed (written before hashing): accepted once and
        // replaced by its hash, so it is no longer readable from USUARIO.
        correcta = AsignarClaveAccesoUsuario(CodUsuario, clave);
    }
    if (!correcta) {
        MensajeAviso(QStringLiteral("¡La Clave de Acceso es incorrecta!"));
        GrabarConfiguracionUsuario(CodUsuario, QStringLiteral("ContadorAccesos"),
                                   QString::number(Contador + 1));
        return false;
    }
    if (Contador != 0)
        GrabarConfiguracionUsuario(CodUsuario, QStringLiteral("ContadorAccesos"),
                                   QStringLiteral("0"));
    return true;
}

bool TModuloDatos::AsignarClaveAccesoUsuario(const QString& CodUsuario, const QString& Clave)
{
    TSqlConnection* general = ConexionGeneralA();
    if (general == nullptr)
        return false;
    const TSqlResult r =
        general->Execute(QStringLiteral("UPDATE USUARIO SET ClaveAcceso = ? WHERE Codigo = ?"),
                         {CalcularHashClaveAcceso(Clave), CodUsuario});
    return r.ok && r.rowsAffected > 0;
}

bool TModuloDatos::AccesoEmpresaAutorizado(const QString& CodUsuario, int CodigoEmpresa)
{
    std::map<QString, QVariant> fila;
    if (!LeerFilaUsuario(GetCodigoUsuarioPerfil(CodUsuario), fila))
        return false;
    const QString codigo = QString::number(CodigoEmpresa);
    QString empresas = fila[QStringLiteral("empresas")].toString();
    empresas.replace(QStringLiteral("·"), QStringLiteral("\r\n"));
    return LineasRecortadas(empresas).contains(codigo);
}

QString TModuloDatos::TipoAccesoPrograma(const QString& CodUsuario, const QString& TituloPrograma,
                                         const QString& Opciones)
{
    QString titulo = TituloPrograma;
    titulo.remove(QLatin1Char('&'));
    const bool silenciosa = Opciones.contains(QLatin1String("Silenciosa"));
    QString noAccesibles, soloLectura;
    // Rights that cannot be read refuse access: a missing or unreadable user row never
    // grants everything.
    if (!LeerValorUsuario(CodUsuario, QStringLiteral("ProgramasNoAccesibles"), noAccesibles) ||
        !LeerValorUsuario(CodUsuario, QStringLiteral("ProgramasSoloLectura"), soloLectura)) {
        if (!silenciosa)
            MensajeAviso(QStringLiteral("¡No ha sido posible leer los derechos de acceso del "
                                        "usuario!. Vd. no tiene acceso al programa ") +
                         titulo);
        return kNinguno;
    }
    const QStringList listaNo = LineasRecortadas(noAccesibles);
    const QStringList listaSolo = LineasRecortadas(soloLectura);
    QString tipo = kNinguno;
    const auto& grupos = InteraccionDatos().ListaGruposPrograma;
    const QString grupo =
        grupos ? ValorClave(titulo, grupos().join(QStringLiteral("\r\n"))) : QString();
    if (grupo.contains(QLatin1Char(','))) {
        bool todosNo = true;
        for (const QString& miembro : grupo.split(QLatin1Char(',')))
            todosNo = todosNo && EstaEnLista(listaNo, miembro);
        tipo = todosNo ? kNinguno : kTotal;
    } else if (EstaEnLista(listaNo, titulo)) {
        tipo = kNinguno;
    } else {
        tipo = EstaEnLista(listaSolo, titulo) ? kSoloLectura : kTotal;
    }
    if (tipo == kNinguno && !silenciosa)
        MensajeInformacion(QStringLiteral("Vd. no tiene acceso al programa ") + titulo);
    return tipo;
}

bool TModuloDatos::AccesoProgramaAutorizado(const QString& CodUsuario,
                                            const QString& TituloPrograma, const QString& Opciones)
{
    const QString tipo = TipoAccesoPrograma(CodUsuario, TituloPrograma, Opciones);
    return tipo == kTotal || tipo == kSoloLectura;
}

bool TModuloDatos::EsProgramaDeActivacionInicial(const QString& CodUsuario,
                                                 const QString& TituloPrograma)
{
    QString titulo = TituloPrograma;
    titulo.remove(QLatin1Char('&'));
    QString activos;
    return LeerValorUsuario(CodUsuario, QStringLiteral("ProgramasActivos"), activos) &&
           EstaEnLista(LineasRecortadas(activos), titulo);
}

bool TModuloDatos::EsUsuarioAdministrador(const QString& CodUsuario, const QString& Opciones)
{
    std::map<QString, QVariant> fila;
    const bool resultado =
        LeerFilaUsuario(GetCodigoUsuarioPerfil(CodUsuario), fila) &&
        fila[QStringLiteral("categoria")].toString() == QLatin1String("Administrador");
    if (!resultado && !Opciones.contains(QLatin1String("Silencio")))
        MensajeAviso(QStringLiteral("¡Es necesario ser un usuario con categoría de Administrador "
                                    "para realizar este proceso!"));
    return resultado;
}

bool TModuloDatos::EsUsuarioConfigurador(const QString& CodUsuario, const QString& Opciones)
{
    bool resultado = EsUsuarioAdministrador(CodUsuario, QStringLiteral("Silenciosa"));
    if (!resultado) {
        std::map<QString, QVariant> fila;
        resultado = LeerFilaUsuario(GetCodigoUsuarioPerfil(CodUsuario), fila) &&
                    fila[QStringLiteral("categoria")].toString() == QLatin1String("Configurador");
    }
    if (!resultado && !Opciones.contains(QLatin1String("Silencio")))
        MensajeAviso(QStringLiteral("¡Es necesario ser un usuario con categoría de Configurador "
                                    "para realizar este proceso!"));
    return resultado;
}

bool TModuloDatos::EsCampoNoVisibleUsuarioActual(const QString& NombreCampo)
{
    const QString lista = CamposNoVisiblesUsuarioActivo;
    if (lista.isEmpty())
        return false;
    QStringList entradas;
    for (const QString& e : lista.split(QLatin1Char(','))) {
        if (e.isEmpty())
            break;
        entradas << e;
    }
    const QString campo = NombreCampo.toUpper();
    if (lista.contains(QLatin1Char('-'))) {
        for (const QString& e : entradas)
            if (e.contains(QLatin1Char('-')) && e.mid(1).toUpper() == campo)
                return false;
    }
    for (const QString& e : entradas)
        if (campo.contains(e.toUpper()))
            return true;
    return false;
}
