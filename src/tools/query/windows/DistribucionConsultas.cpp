/*
 * Builds the option lists for choosing the users and host applications of a saved statement or
 * report, plus the restart reminder. Both lists put "*" before the entries found in Actuales, so
 * the caller passes the present choice and gets it back marked among the candidates. Users come
 * from the general database; applications come from the loaded map and, for certain executables,
 * from a text file too.
 */
#include "tools/query/windows/DistribucionConsultas.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QFile>
#include <QTextStream>

QString RecordatorioReinicio()
{
    return QStringLiteral("Recuerde que los cambios realizados no serán efectivos hasta que las "
                          "aplicaciones de los usuarios afectados sean cerradas y abiertas de nuevo");
}

QStringList CandidatosUsuarios(const QStringList& Actuales)
{
    QStringList opciones;
    TSesionDatos* s = SesionDatos();
    // Without a session or a general database the list is simply empty, with no message.
    if (!s || !s->DatabaseGeneral)
        return opciones;
    const TSqlResult r = s->DatabaseGeneral->Conexion().Execute(QStringLiteral("SELECT Codigo, Nombre FROM USUARIO ORDER BY Codigo"));
    for (const auto& fila : r.rows) {
        // The code is trimmed before the comparison, so Actuales must hold codes without padding.
        // A chosen code 01 named Ventas reads "*01 - Ventas".
        const QString codigo = ValorATexto(fila.value(0)).trimmed();
        opciones << (Actuales.contains(codigo) ? QStringLiteral("*") : QString()) + codigo + QStringLiteral(" - ") +
                        ValorATexto(fila.value(1)).trimmed();
    }
    return opciones;
}

QStringList CandidatosAplicaciones(const QStringList& Actuales)
{
    QStringList candidatos;
    if (fGENEINIC)
        for (int id = 100; id <= 9900; id += 100) {
            const QString nombre = GetEntradaXOQWINMAP(fGENEINIC->ListaAyuda, id);
            if (!nombre.isEmpty())
                candidatos << nombre;
        }
    bool edicion = false;
    for (const char* ejecutable : {"LORIMBA.EXE", "TARVELO.EXE", "DUNMARA.EXE", "VESTRANO.EXE", "GORMITA.EXE"})
        edicion = edicion || EsNombreEjecutable(QLatin1String(ejecutable));
    // The name is joined directly to CarpetaDatos, which therefore has to end in a separator. A
    // file that cannot be opened adds no candidates.
    QFile mapa(ConfiguracionInicio().CarpetaDatos + QStringLiteral("TelvanERP.MAP"));
    if (edicion && mapa.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream entrada(&mapa);
        while (!entrada.atEnd()) {
            const QString linea = entrada.readLine();
            // The value is all that follows the first "=": "Ventas=10,20" adds Ventas, while
            // "Ventas=10" and a line without "=" are passed over.
            if (linea.section(QLatin1Char('='), 1).contains(QLatin1Char(',')))
                candidatos << linea.section(QLatin1Char('='), 0, 0);
        }
    }
    QStringList opciones;
    for (const QString& c : std::as_const(candidatos))
        opciones << (Actuales.contains(c) ? QStringLiteral("*") : QString()) + c;
    return opciones;
}
