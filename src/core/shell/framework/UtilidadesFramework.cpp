#include "core/shell/framework/UtilidadesFramework.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/AyudaSistema.h"
#include "platform/ui/DialogoMensajes.h"

#include <QFile>
#include <QRegularExpression>

int DiaSemana(const QDate& Fecha)
{
    return Fecha.isValid() ? Fecha.dayOfWeek() : 0;
}

int Semana(const QDate& Fecha)
{
    return Fecha.isValid() ? Fecha.weekNumber() : 0;
}

QDate FechaSemana(int Ejercicio, int Semana, int DiaDeSemana)
{
    if (Semana < 1 || Semana > UltimaSemanaEjercicio(Ejercicio) || DiaDeSemana < 1 ||
        DiaDeSemana > 7)
        return {};
    // 4 January is always in week 1.
    const QDate cuatroEnero(Ejercicio, 1, 4);
    const QDate lunesSemana1 = cuatroEnero.addDays(1 - cuatroEnero.dayOfWeek());
    return lunesSemana1.addDays(7 * (Semana - 1) + DiaDeSemana - 1);
}

int UltimaSemanaEjercicio(int ElEjercicio)
{
    const int dia = QDate(ElEjercicio, 1, 1).dayOfWeek();
    const bool bisiesto = QDate::isLeapYear(ElEjercicio);
    return (dia == Qt::Thursday || (dia == Qt::Wednesday && bisiesto)) ? 53 : 52;
}

void EjercicioYSemana(const QDate& Fecha, int& ElEjercicio, int& Semana)
{
    // The ISO year, not a guess from the neighbouring weeks: the days of week 2 whose previous
    // week began in December (5-7/1/2026) belong to the new year.
    int ejercicio = 0;
    Semana = Fecha.isValid() ? Fecha.weekNumber(&ejercicio) : 0;
    ElEjercicio = ejercicio;
}

QString GetEntradaXOQWINMAP(const QStringList& ListaAyuda, int Id)
{
    for (const QString& linea : ListaAyuda) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        bool esNumero = false;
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
    for (const QString& linea : ListaAyuda)
        if (linea.section(QLatin1Char('='), 0, 0) == Nombre)
            return linea.section(QLatin1Char('='), 1).trimmed().toInt();
    return 0;
}

void AbrirAyudaVentana(const QString& Titulo)
{
    const int contexto = IdAyudaDe(fGENEINIC ? fGENEINIC->ListaAyuda : QStringList(), Titulo);
    QString motivo;
    if (!MostrarAyuda(RutaArchivoAyuda(), contexto, motivo))
        MensajeAviso(motivo);
}
