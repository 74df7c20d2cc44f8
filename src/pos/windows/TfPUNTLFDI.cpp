/*
 * Collects the date, hour, ticket and agent limits of the end-of-day report and runs it. The
 * constructor fills the boxes with defaults spanning the whole of today, DatosValidos checks their
 * text, and Seleccion turns that text into a plain SeleccionFinDia value. Listar gives this value
 * to a TfPUQRLFDI made for the one run and copies what it produced into the public result fields.
 * Seleccion checks nothing itself, so DatosValidos has to pass before its values mean anything.
 */
#include "pos/windows/TfPUNTLFDI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "pos/windows/ControlesListadosTPV.h"
#include "pos/windows/TfPUQRLFDI.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>

// m_db may end up null, when no database is passed and fGENEINIC is missing or has none. The
// window is still built in that case and Listar returns without a report.
TfPUNTLFDI::TfPUNTLFDI(QWidget* parent, TXOQDatabase* Database)
    : TfListadoSeleccion(parent, QStringLiteral("fPUNTLFDI"), QStringLiteral("Fin de Día"))
    , m_db(Database ? Database : (fGENEINIC ? fGENEINIC->Database : nullptr))
{
    const TCamposRango rango = Rango();
    rango(EditFecha, "EditFecha", QStringLiteral("Fecha"), Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")), 10);
    rango(EditDesdeHora, "EditDesdeHora", QStringLiteral("Desde Hora"), QStringLiteral("00:00:00"), 8);
    rango(EditHastaHora, "EditHastaHora", QStringLiteral("Hasta"), QStringLiteral("23:59:59"), 8);
    rango(DesdeTicket, "DesdeTicket", QStringLiteral("Desde Ticket"), QStringLiteral("0"), 9);
    rango(HastaTicket, "HastaTicket", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    QGroupBox* desgloses = PanelListadoTPV(this, Campos(), QStringLiteral("Desgloses"));
    pbDesglosar = BotonListadoTPV(desgloses, "pbDesglosar", QStringLiteral("Desglosar"), true);
    pbSoloTotales = BotonListadoTPV(desgloses, "pbSoloTotales", QStringLiteral("Sólo Totales"), false);
    // Qt makes radio buttons exclusive per parent widget, so each pair gets a panel of its own and
    // a choice in one leaves the other alone.
    QGroupBox* opciones = PanelListadoTPV(this, Campos(), QStringLiteral("Opciones"));
    pbSepararAgentes = BotonListadoTPV(opciones, "pbSepararAgentes", QStringLiteral("Separar por Agente"), false);
    pbGlobal = BotonListadoTPV(opciones, "pbGlobal", QStringLiteral("Global"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfPUNTLFDI::~TfPUNTLFDI() = default;

bool TfPUNTLFDI::DatosValidos()
{
    return EsFechaValida(EditFecha->Text(), QStringLiteral("Fecha")) &&
           EsHoraValida(EditDesdeHora->Text(), QStringLiteral("Desde Hora")) &&
           EsHoraValida(EditHastaHora->Text(), QStringLiteral("Hasta Hora")) &&
           EnterosValidos({{DesdeTicket, "Desde Ticket"},
                           {HastaTicket, "Hasta Ticket"},
                           {DesdeAgente, "Desde Agente"},
                           {HastaAgente, "Hasta Agente"}});
}

SeleccionFinDia TfPUNTLFDI::Seleccion() const
{
    SeleccionFinDia s;
    s.Fecha = Fecha(EditFecha);
    rutinas::LeerHora(EditDesdeHora->Text(), s.DesdeHora);
    rutinas::LeerHora(EditHastaHora->Text(), s.HastaHora);
    // toInt yields 0 for text it can't read or that overflows an int: " 25 " gives 25, but "25a"
    // gives 0, which as an upper limit would shut out nearly everything.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toInt(); };
    s.DesdeTicket = entero(DesdeTicket);
    s.HastaTicket = entero(HastaTicket);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.Desglosar = pbDesglosar->isChecked();
    s.SoloTotales = pbSoloTotales->isChecked();
    s.SepararAgentes = pbSepararAgentes->isChecked();
    s.Global = pbGlobal->isChecked();
    return s;
}

void TfPUNTLFDI::Listar()
{
    // Cleared ahead of the early returns, so a run that stops halfway doesn't show the figures of
    // the one before.
    FilasListadas.clear();
    TotalesListados = {};
    SentenciasUltimaEjecucion = 0;
    PaginasPDF = 0;
    Impreso = false;
    if (!m_db)
        return;
    TfPUQRLFDI informe(Seleccion(), SalidaListadoTPV(*this, TfPUQRLFDI::Titulo(Fecha(EditFecha))));
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_db->Conexion(), imprimir);
    // Read before imprimir is tested, so the statement count is known even for a run that goes no
    // further; the rows and totals are copied only when it does.
    SentenciasUltimaEjecucion = informe.Sentencias();
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    TotalesListados = informe.Totales();
    PaginasPDF = informe.Ejecutar();
    Impreso = true;
}
