/*
 * Holds small text lookups used around the help system and the configuration, plus the call that
 * opens help for a window. Opening help turns a window caption into a numeric topic through the
 * Name=Value list kept by the framework form, and the reverse lookup finds the name for a number.
 */
#include "core/shell/framework/UtilidadesFramework.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/AyudaSistema.h"
#include "platform/ui/DialogoMensajes.h"

#include <QFile>
#include <QRegularExpression>

QString GetEntradaXOQWINMAP(const QStringList& ListaAyuda, int Id)
{
    for (const QString& linea : ListaAyuda) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        bool esNumero = false;
        // The number check keeps a line such as "Clientes=abc" from matching Id 0, since a failed
        // conversion also gives 0.
        const int valor = linea.mid(igual + 1).trimmed().toInt(&esNumero);
        if (esNumero && valor == Id)
            return linea.left(igual);
    }
    return {};
}

QString GetUNCName(const QString& LocalPath)
{
    return LocalPath;
}

QString GetSeccionesTexto(const QString& Texto)
{
    // The dot does not cross a line break, so a match stays within one line. "[A]", "x=1", "[B]"
    // on three lines give "A" and "B", each with its CR LF.
    static const QRegularExpression seccion(QStringLiteral("\\[.*\\]"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString secciones;
    auto coincidencias = seccion.globalMatch(Texto);
    while (coincidencias.hasNext())
        secciones += coincidencias.next().captured(0) + QStringLiteral("\r\n");
    return secciones.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

QString GetAcronimoParametroCfg(const QString& Parametro)
{
    return AbreviarTexto(QString(Parametro).remove(QLatin1Char(' ')), 1).remove(QLatin1Char('.'));
}

int IdAyudaDe(const QStringList& ListaAyuda, const QString& Nombre)
{
    // The first line with exactly this name decides, even when its value is not a number and gives
    // 0.
    for (const QString& linea : ListaAyuda)
        if (linea.section(QLatin1Char('='), 0, 0) == Nombre)
            return linea.section(QLatin1Char('='), 1).trimmed().toInt();
    return 0;
}

void AbrirAyudaVentana(const QString& Titulo)
{
    // Before the framework form exists the list is empty and the topic is 0.
    const int contexto = IdAyudaDe(fGENEINIC ? fGENEINIC->ListaAyuda : QStringList(), Titulo);
    QString motivo;
    if (!MostrarAyuda(RutaArchivoAyuda(), contexto, motivo))
        MensajeAviso(motivo);
}
