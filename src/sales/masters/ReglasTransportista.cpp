/*
 * Builds, splits and reads the settings memo of a carrier, and finds the printer for its labels.
 * For editing, the memo is revealed, cut into section lines and completed with a template of keys;
 * ComponerMemo then joins both sections again and protects the secret values. Protecting,
 * revealing and removing secrets all work from the one list in ClavesSecretas, which keeps them in
 * step.
 */
#include "sales/masters/ReglasTransportista.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "core/shell/startup/RutinasGenerales.h"

#include <QRegularExpression>

namespace ReglasTransportista
{
namespace
{
const QString kConfiguracion = QStringLiteral("[Configuracion]");
const QString kPlantilla = QStringLiteral("[Plantilla]");

QString Clave(const QString& Linea)
{
    // Only the first "=" separates, so a value may hold more of them: "URL=a?b=c" gives "URL". A
    // line without "=" is taken whole as a key.
    const int igual = Linea.indexOf(QLatin1Char('='));
    return (igual < 0 ? Linea : Linea.left(igual)).trimmed();
}
} // namespace

const QStringList& ClavesSecretas()
{
    static const QStringList claves = {QStringLiteral("Usuario"), QStringLiteral("ClaveAcceso"),
                                       QStringLiteral("ClaveAnulacionRecogida"), QStringLiteral("ClientSecret")};
    return claves;
}

QStringList PlantillaConfiguracion()
{
    QStringList plantilla;
    // The order of these names is the order of the returned lines.
    for (const char* clave : {"ProveedorServicio", "URL", "Usuario", "ClaveAcceso", "Impresora",
                              "Copias", "HoraTransporte", "LogActivado", "ValidarTipoServicio"})
        plantilla << QString::fromLatin1(clave) + QLatin1Char('=');
    return plantilla;
}

QStringList OpcionesConfiguracion(const QStringList& Impresoras)
{
    return {QStringLiteral("ProveedorServicio=DHLExpress,NACEX,TOURLINE,ASM,LANGARRI,LOGISTICA,"
                           "XPO,SEUR,SENDING,DACHSER,ARGITRANSRDA,MRW,DHLParcel"),
            QStringLiteral("Usuario=SECRETO"), QStringLiteral("ClaveAcceso=SECRETO"),
            QStringLiteral("Impresora=") + Impresoras.join(QLatin1Char(',')),
            QStringLiteral("LogActivado=NO,SI"), QStringLiteral("ValidarTipoServicio=SI,NO")};
}

QStringList LineasSeccion(const QString& Memo, const QString& Seccion)
{
    // Seccion is passed with its brackets, as "[Plantilla]". A missing section and an empty one
    // both give an empty list.
    const int inicio = Memo.indexOf(Seccion);
    if (inicio < 0)
        return {};
    QString resto = Memo.mid(inicio + Seccion.size());
    const int siguiente = resto.indexOf(QLatin1Char('['));
    if (siguiente >= 0)
        resto = resto.left(siguiente);
    QStringList lineas;
    // "\r\n" comes first in the pattern so that the pair is matched as one break. Blank lines are
    // dropped, but the kept lines are not trimmed.
    for (const QString& l : resto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!l.trimmed().isEmpty())
            lineas << l;
    return lineas;
}

QStringList PlantillaConClavesActuales(const QStringList& Plantilla, const QStringList& Actuales)
{
    QStringList resultado = Plantilla;
    QStringList claves;
    for (const QString& l : Plantilla)
        claves << Clave(l);
    // Keys are compared without regard to case and only the key is appended, never its value. A
    // template "URL=" with current lines "url=x", "Token=a" and "token=b" becomes "URL=" and
    // "Token=".
    for (const QString& l : Actuales) {
        const QString clave = Clave(l);
        if (!clave.isEmpty() && !claves.contains(clave, Qt::CaseInsensitive)) {
            resultado << clave + QLatin1Char('=');
            // Remembering the key keeps a repeated line from adding it twice.
            claves << clave;
        }
    }
    return resultado;
}

bool ComponerMemo(const QString& Configuracion, const QStringList& Plantilla, QString& Memo)
{
    // The headers written here are what LineasSeccion searches for later. The clear text stays in
    // this local variable; Memo is only the output of the protecting call.
    const QString memo = kConfiguracion + kCRLF + Configuracion + kCRLF + kPlantilla + kCRLF +
                         Plantilla.join(kCRLF);
    return ProtegerSecretosMemo(memo, ClavesSecretas(), Memo);
}

QString MemoEnClaro(const QString& Memo)
{
    return RevelarSecretosMemo(Memo, ClavesSecretas());
}

QString MemoSinSecretos(const QString& Memo)
{
    return QuitarClavesMemo(Memo, ClavesSecretas());
}

QString SeccionImpresora(const QString& Usuario)
{
    QString limpio = Usuario;
    // These characters would break the "[section]" header line of an INI file. User "ana[1]" gives
    // the section "Configuración ana1".
    limpio.remove(QRegularExpression(QStringLiteral("[\\[\\]\r\n]")));
    return QStringLiteral("Configuración ") + limpio;
}

QString ClaveImpresora(int CodigoTransportista)
{
    return QStringLiteral("ImpresoraEtiquetasTransportista_") + QString::number(CodigoTransportista);
}

QString ValorServicioWeb(const QString& Memo, const QString& Clave)
{
    // The section name goes without brackets here, unlike in LineasSeccion.
    return LeerSecretoMemo(Memo, QStringLiteral("Configuracion"), Clave);
}

QString ImpresoraEtiquetas(int CodigoTransportista, const QString& Memo)
{
    // The default is empty, so an empty answer means that this user has no printer of their own
    // and the memo decides.
    const QString local = LeerValorArchivoINI(QString(), SeccionImpresora(NombreUsuarioWindows()),
                                              ClaveImpresora(CodigoTransportista), QString());
    return local.isEmpty() ? ValorServicioWeb(Memo, QStringLiteral("Impresora")) : local;
}
} // namespace ReglasTransportista
