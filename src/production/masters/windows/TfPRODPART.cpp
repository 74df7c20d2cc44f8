/*
 * Asks for a range of dates and processes and resolves the overlapping work parts inside it.
 * EditorRango supplies the answer as "name=value" lines, and ResolverSolapamientosPartesTrabajo
 * turns them into a TRangoSolapamientos that it hands to TResolucionSolapamientos. Cancelling, or
 * a date that fails its check, ends the run before the production tables are prepared.
 */
#include "production/masters/windows/TfPRODPART.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/DialogosRegistro.h"
#include "platform/base/Reloj.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/ResolucionSolapamientos.h"
#include "production/masters/windows/EdicionFila.h"

#include <QLocale>

#include <memory>

TfPRODPART::TfPRODPART(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRODPART"));
    SetCaption(QStringLiteral("fPRODPART"));
    setWindowState(Qt::WindowMinimized);
}

TfPRODPART::~TfPRODPART() = default;

TfPRODPART::TEditorRango& TfPRODPART::EditorRango()
{
    // Built on the first call and returned by reference, so an assignment through EditorRango()
    // replaces the editor for every later call.
    static TEditorRango editor = [](const QString& Lineas, const QString& Titulo, const QString& Columnas,
                                    const QString& Opciones) {
        return EditarRegistroINI(Lineas, Lineas, Titulo, Columnas, {}, Opciones);
    };
    return editor;
}

void TfPRODPART::ResolverSolapamientosPartesTrabajo()
{
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    const QString lineas = QStringList{"Desde Fecha=" + hoy, "Hasta Fecha=" + hoy, QStringLiteral("Desde Proceso="),
                                       QStringLiteral("Hasta Proceso=zzz"),
                                       QStringLiteral("Centros de Proceso Excluidos=")}
                               .join(QLatin1Char('\n'));
    const QString r = EditorRango()(lineas, QStringLiteral("Filtrar Partes de Trabajo"), QStringLiteral("Campo;Valor"),
                                    QStringLiteral("Accion=CancelacionEfectiva"));
    if (r.startsWith(QLatin1String("Cancelada")))
        return;
    // The values by position.
    QStringList valores;
    // Position counts here, not the names, so the lines must come back in the order they were
    // sent. "Hasta Proceso=zzz" in fourth place gives valores[3] = "zzz"; a line without "=" is
    // skipped.
    for (const QString& l : r.split(QLatin1Char('\n'))) {
        const int igual = l.indexOf(QLatin1Char('='));
        if (igual >= 0)
            valores << l.mid(igual + 1).trimmed();
    }
    // Guarantees that indexes 0 to 4 exist when the answer has fewer lines; a missing date then
    // reaches the check below as empty text.
    while (valores.size() < 5)
        valores << QString();
    if (!EsFechaValida(valores[0], QStringLiteral("Desde Fecha")) || !EsFechaValida(valores[1], QStringLiteral("Hasta Fecha")))
        return;
    TRangoSolapamientos rango;
    rutinas::LeerFecha(valores[0], rango.DesdeFecha);
    rutinas::LeerFecha(valores[1], rango.HastaFecha);
    rango.DesdeProceso = valores[2];
    rango.HastaProceso = valores[3];
    rango.Excluidos = valores[4];
    std::unique_ptr<TMDProduccion> propio;
    TMDProduccion* produccion =
        PrepararVentanaProduccion(this, {"PARTE", "PARTMAT", "PARTESIG", "OORDEN", "ORDEN", "CORDEN", "BONO", "PARAPRIM",
                                         "PARAPROD", "PROCESO"},
                                  propio);
    TResolucionSolapamientos(SesionDatos() ? SesionDatos()->Database : nullptr, *produccion).Resolver(rango);
}
