/*
 * Finds a help viewer on the PATH and starts it on a help file, and passes addresses to a
 * replaceable desktop action. MostrarAyuda checks the file, has VisorAyuda walk the names of
 * VisoresAyuda, then launches the result; the search is repeated at each call. The address
 * functions share one static function object.
 */
#include "platform/base/AyudaSistema.h"

#include "platform/base/Proceso.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace
{

// Both the list and the "-c" test use this constant, so the two spellings cannot drift apart.
const QString kXchm = QStringLiteral("xchm");

} // namespace

QStringList VisoresAyuda()
{
    return {kXchm, QStringLiteral("kchmviewer"), QStringLiteral("xdg-open")};
}

TVisorAyuda VisorAyuda(const QString& ArchivoAyuda, int IdContexto)
{
    TVisorAyuda visor;
    for (const QString& nombre : VisoresAyuda()) {
        const QString ruta = QStandardPaths::findExecutable(nombre);
        if (ruta.isEmpty())
            continue;
        visor.Programa = ruta;
        // xCHM opens a mapped topic by its context id; the others show the contents.
        if (nombre == kXchm && IdContexto > 0)
            visor.Argumentos << QStringLiteral("-c") << QString::number(IdContexto);
        // The file goes after any option: context 12 under xCHM gives "-c", "12", file; context 0
        // gives the file alone.
        visor.Argumentos << ArchivoAyuda;
        break;
    }
    return visor;
}

bool MostrarAyuda(const QString& ArchivoAyuda, int IdContexto, QString& Motivo)
{
    // Cleared first, so a reused Motivo is empty after success.
    Motivo.clear();
    if (ArchivoAyuda.isEmpty() || !QFileInfo(ArchivoAyuda).isFile()) {
        Motivo = QStringLiteral("No se encuentra el archivo de ayuda ") + ArchivoAyuda +
                 QLatin1Char('.');
        return false;
    }
    const TVisorAyuda visor = VisorAyuda(ArchivoAyuda, IdContexto);
    if (visor.Programa.isEmpty()) {
        Motivo = QStringLiteral("No hay ningún visor de ayuda instalado (") +
                 VisoresAyuda().join(QStringLiteral(", ")) +
                 QStringLiteral("). Instale uno para consultar la ayuda.");
        return false;
    }
    if (!TProceso::IniciarDesacoplado(visor.Programa, visor.Argumentos)) {
        Motivo = QStringLiteral("No ha sido posible iniciar el visor de ayuda ") + visor.Programa +
                 QLatin1Char('.');
        return false;
    }
    return true;
}

std::function<bool(const QString&)>& AccionAbrirDireccion()
{
    static std::function<bool(const QString&)> accion = [](const QString& direccion) {
        return QDesktopServices::openUrl(QUrl(direccion));
    };
    // Returned by reference: an assignment by the caller replaces the action for all later calls.
    return accion;
}

bool AbrirDireccionEscritorio(const QString& Direccion)
{
    // An empty std::function is refused here, since calling it would throw std::bad_function_call.
    if (Direccion.trimmed().isEmpty() || !AccionAbrirDireccion())
        return false;
    return AccionAbrirDireccion()(Direccion.trimmed());
}
