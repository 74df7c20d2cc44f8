/*
 * Prints the visits in a range of numbers, customers, agents and dates by copying them into a
 * temporary table that the print engine reads. Two databases take part: the visits are read from
 * the session's, and the temporary table is created in the general one. AbrirConPreset is the way
 * in for callers with given values: it leaves them in the static Preset, which the next window
 * built takes over and clears. The constructor also registers the window, and that is how
 * AbrirConPreset finds one already open instead of creating a second.
 */
#include "sales/quotes/windows/TfOCLILVIS.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/quotes/Visitas.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

// One value shared by the whole program, which is how values reach a constructor that takes only a
// parent.
TPresetListadoVisitas TfOCLILVIS::Preset;

namespace
{
// Key of this window in the class registry. The constructor and AbrirConPreset must use the same
// one.
const QString kClaseListadoVisitas = QStringLiteral("TfOCLILVIS");

// The engine's table of the list: the visit's columns that share a name, and the copies.
const TColumnaTablaListado kColumnasListadoVisitas[] = {
    {"NumeroVisita", "ftInteger", 0},   {"Fecha", "ftDateTime", 0},       {"CodigoCliente", "ftInteger", 0},
    {"CodigoAgente", "ftInteger", 0},   {"PersonaContacto", "ftMemo", 0}, {"Motivo", "ftMemo", 0},
    {"Resumen", "ftMemo", 0},           {"Observaciones", "ftMemo", 0},   {"GrupoAnalisis", "ftString", 10},
    {"NumeroCopias", "ftSmallInt", 0}};

QString TextoFechaVisitas(const QDate& Fecha) { return Fecha.toString(QStringLiteral("dd/MM/yyyy")); }

// Text that is not a number gives 0 without any error, so DatosCorrectos has to run first.
qint64 EnteroVisitas(const TEdit* Edit) { return Edit->Text().trimmed().toLongLong(); }
} // namespace

TfOCLILVIS::TfOCLILVIS(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fOCLILVIS"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeVisita, "DesdeVisita", QStringLiteral("Desde Visita"), QStringLiteral("0"), 9);
    edit(HastaVisita, "HastaVisita", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(NumeroCopias, "NumeroCopias", QStringLiteral("Nº Copias"), QStringLiteral("1"), 9);
    edit(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    edit(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    // Both dates start as today, so without a preset the list covers a single day.
    const QString hoy = TextoFechaVisitas(Reloj::Hoy());
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), hoy, 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), hoy, 10);
    edit(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    edit(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    TSesionDatos* sesion = SesionDatos();
    // A null connection is passed when there is no open session.
    CargarFormatos(sesion && sesion->Database ? &sesion->Database->Conexion() : nullptr, QStringLiteral("Visita"));
    Completar(true);
    // The preset covers only the visit and date ranges; customers, agents and copies keep their
    // defaults. It is applied once the boxes exist, and over those defaults.
    if (Preset.Activo()) {
        DesdeVisita->SetText(QString::number(Preset.DesdeVisita));
        HastaVisita->SetText(QString::number(Preset.HastaVisita));
        DesdeFecha->SetText(TextoFechaVisitas(Preset.DesdeFecha));
        HastaFecha->SetText(TextoFechaVisitas(Preset.HastaFecha));
        // Used once: the next window opened normally gets the defaults again.
        Preset = {};
    }
    TRegistroClases::Instance().Instancia(kClaseListadoVisitas) = this;
}

TfOCLILVIS::~TfOCLILVIS() = default;

// Returns the open or new window, or null when the user may not use the program, so the caller has
// to test the result.
TfOCLILVIS* TfOCLILVIS::AbrirConPreset(const TPresetListadoVisitas& Valores)
{
    // The preset stays for the next list created when one is already open.
    Preset = Valores;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo()))
        return nullptr;
    QPointer<QObject>& instancia = TRegistroClases::Instance().Instancia(kClaseListadoVisitas);
    // An open window is only brought to the front, and what the user has typed in its boxes is
    // kept.
    if (auto* abierta = qobject_cast<TfOCLILVIS*>(instancia.data())) {
        // As an MDI child the form sits inside a frame, and it is the frame that has to be raised.
        // Without a parent the form is its own frame.
        QWidget* marco = abierta->parentWidget() ? abierta->parentWidget() : abierta;
        marco->show();
        marco->raise();
        return abierta;
    }
    // The constructor takes the preset and registers the window, so neither is done here.
    auto* listado = new TfOCLILVIS;
    if (QMdiArea* area = EntornoVentanas().AreaMDI.data()) {
        listado->SetFormStyle(fsMDIChild);
        area->setActiveSubWindow(MostrarComoHijoMDI(area, listado));
    } else {
        listado->show();
    }
    return listado;
}

bool TfOCLILVIS::DatosCorrectos()
{
    // A missing format is said, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // Here && does stop early: the customer, agent and copies boxes are checked only if the visit
    // and date ranges are valid.
    const bool rangos = RangosValidos({{DesdeVisita, "Desde Visita"}, {HastaVisita, "Hasta Visita"}}, DesdeFecha,
                                      QStringLiteral("Desde Fecha"), HastaFecha, QStringLiteral("Hasta Fecha")) &&
                        EnterosValidos({{DesdeCliente, "Desde Cliente"},
                                        {HastaCliente, "Hasta Cliente"},
                                        {DesdeAgente, "Desde Agente"},
                                        {HastaAgente, "Hasta Agente"},
                                        {NumeroCopias, "Numero Copias"}});
    return formato && rangos;
}

// Reads the visits, writes them to the temporary table and prints from it. It returns without
// printing if a database is absent or the table cannot be created or filled.
void TfOCLILVIS::Listado()
{
    // Reset first, so a run that returns early counts 0 copied visits and not those of the run
    // before.
    m_copiadas = 0;
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    TSesionDatos* sesion = SesionDatos();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !sesion || !sesion->Database)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                           DeclaracionTablaListado("Tabla Temporal", kColumnasListadoVisitas, 1, "NumeroVisita"));
    if (m_tabla.isEmpty())
        return;
    TRangoVisitas rango;
    rango.DesdeVisita = EnteroVisitas(DesdeVisita);
    rango.HastaVisita = EnteroVisitas(HastaVisita);
    rango.DesdeCliente = EnteroVisitas(DesdeCliente);
    rango.HastaCliente = EnteroVisitas(HastaCliente);
    rango.DesdeAgente = EnteroVisitas(DesdeAgente);
    rango.HastaAgente = EnteroVisitas(HastaAgente);
    // Only the day is kept; a time typed in the box is dropped.
    rango.DesdeFecha = TextoAFechaHora(DesdeFecha->Text()).date();
    rango.HastaFecha = TextoAFechaHora(HastaFecha->Text()).date();
    const TSqlResult visitas = LeerVisitasListado(sesion->Database->Conexion(), rango);
    if (!visitas.ok)
        MensajeAviso(visitas.error);
    const int copias = int(EnteroVisitas(NumeroCopias));
    QList<QVariantMap> filas;
    // Cleared before the loop, or an Escape left over from earlier would end the copy at its first
    // row.
    EscapePulsado = false;
    for (const auto& fila : visitas.rows) {
        // Lets pending key presses be handled while the loop runs; without it Escape could not be
        // noticed.
        QApplication::processEvents(QEventLoop::AllEvents);
        // Escape ends the copy, not the listing: noticed at the fourth visit, it leaves three
        // rows, which are still written and printed.
        if (EscapePulsado)
            break;
        // The loop below takes names by position, so the statement may return at most nine
        // columns: the tenth name is NumeroCopias, which is filled separately.
        QVariantMap copia;
        // The statement's columns are the table's first ones, in its order.
        for (int i = 0; i < visitas.columns.size(); ++i)
            copia.insert(QLatin1String(kColumnasListadoVisitas[i].nombre), fila.value(i));
        // Copies are a value in the row, not repeated rows: two visits with 3 copies give two
        // rows, each with NumeroCopias = 3.
        copia.insert(QStringLiteral("NumeroCopias"), copias);
        filas << copia;
    }
    QString error;
    if (!GrabarTablaListado(general, m_tabla, ColumnasListaTabla(kColumnasListadoVisitas), filas, error)) {
        MensajeAviso(error);
        return;
    }
    // Set only once the table is written, so it never counts rows that failed to be stored.
    m_copiadas = int(filas.size());
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}
