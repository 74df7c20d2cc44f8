/*
 * Collects the three ways of choosing control plans (plan range, article range or a list of
 * operations) and prints them through a header table and a line table joined by Prefijo. The
 * constructor builds the controls, showEvent() overwrites the plan range once with what an opener
 * preset, and Seleccion() copies the controls into a plain value. Listar() gives that value to
 * ListadoGamas::Filas inside the callback that ListadosCalidad::Listar receives. The memo of
 * operations can be edited while its tick is set.
 */
#include "quality/windows/TfCALILGAM.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/ListadosCalidad.h"
#include "stock/TablasListado.h"

#include <QFormLayout>

namespace
{
// Prefijo comes first because it is the index of this table and the field by which the lines in
// kLineasGamas find their header. Its width of 50 is the same in both arrays and has to stay so,
// or a longer prefix would no longer match.
const TColumnaTablaListado kCabeceraGamas[] = {
    {"Prefijo", "ftString", 50},           {"CodigoArticulo", "ftString", 30},
    {"CodigoGama", "ftString", 20},        {"Descripcion", "ftString", 40},
    {"RealizadoPor", "ftInteger", 0},      {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftString", 10},  {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40}, {"FechaAprobacion", "ftString", 10},
    {"Observaciones", "ftMemo", 10},       {"NivelModificacion", "ftString", 6},
    {"PiezasContables", "ftString", 2},    {"DatosHistorico", "ftMemo", 10},
    {"NombreAprobadoHistorico", "ftMemo", 10}, {"NombreRealizadoHistorico", "ftMemo", 10},
    {"FechaAprobacionHistorico", "ftMemo", 10}, {"FechaRealizacionHistorico", "ftMemo", 10}};
const TColumnaTablaListado kLineasGamas[] = {
    {"Prefijo", "ftString", 50},          {"Linea", "ftSmallint", 0},          {"LineaMemo", "ftSmallint", 0},
    {"CodigoGama", "ftString", 20},       {"LineaGama", "ftSmallint", 0},      {"Descripcion", "ftMemo", 10},
    {"DescripcionAmpliada", "ftMemo", 10}, {"Especificacion", "ftString", 25}, {"NCA", "ftString", 25},
    {"Frecuencia", "ftString", 25},       {"Instrumento", "ftString", 25},     {"MetodoAnalisis", "ftString", 25},
    {"Condiciones", "ftString", 25},      {"Observaciones", "ftString", 40},   {"Modalidad", "ftString", 10},
    {"TipoCaracteristica", "ftString", 15}, {"Muestra", "ftString", 12},       {"PlanReaccion", "ftString", 100}};
// Lines are kept together by document, then by line, then by LineaMemo within the line. Listar()
// uses this text twice, for the table's index and for the order of the lines, and the 3 it passes
// matches the three names here.
const char* const kIndiceLineasGamas = "Prefijo;Linea;LineaMemo";
} // namespace

TfCALILGAM::TfCALILGAM(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fCALILGAM"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeGama, "DesdeGama", QStringLiteral("Desde Gama"), QString(), 20);
    // Twenty letters z fill the whole width of the field and sort after ordinary codes of digits
    // and unaccented letters, so with the empty lower bound the untouched range takes in the usual
    // plan codes.
    edit(HastaGama, "HastaGama", QStringLiteral("Hasta Gama"), QString(20, QLatin1Char('z')), 20);
    edit(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    edit(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta Artículo"), QString(), 30);
    Opcion(IncorporarDescripcionAmpliada, "IncorporarDescripcionAmpliada",
           QStringLiteral("Incorporar Descripción Ampliada en Descripción"), true);
    Opcion(pbAgruparPorArticulo, "pbAgruparPorArticulo",
           QStringLiteral("Agrupar las Gamas de Control de cada Artículo en un Documento"), true);
    Opcion(pbImprimirGamasDocumentos, "pbImprimirGamasDocumentos",
           QStringLiteral("Imprimir las Gamas de Control de los Documentos seleccionados:"), false);
    NumerosDocumento = new TMemo(this);
    NumerosDocumento->setObjectName(QStringLiteral("NumerosDocumento"));
    NumerosDocumento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Disabled by hand to agree with the tick, which starts unset: clicked is emitted when the
    // user presses the box, not when code sets it, so nothing else would put the memo in its first
    // state.
    NumerosDocumento->setEnabled(false);
    NumerosDocumento->OnDblClick = [this](QObject* s) { NumerosDocumentoDblClick(s); };
    Campos()->addRow(QString(), NumerosDocumento);
    connect(pbImprimirGamasDocumentos, &QCheckBox::clicked, this, [this] { pbImprimirGamasDocumentosClick(); });
    const TMDCalidad* calidad = MDCalidad();
    // Without a quality module a null connection is passed and the window is still built.
    CargarFormatos(calidad ? &calidad->Conexion() : nullptr, QStringLiteral("Gama Control"));
    Completar(true);
}

void TfCALILGAM::pbImprimirGamasDocumentosClick(QObject*)
{
    // Disabling the memo does not empty it. Seleccion() copies its lines in either case, and
    // PorOperaciones tells whether they were asked for.
    NumerosDocumento->setEnabled(pbImprimirGamasDocumentos->isChecked());
}

void TfCALILGAM::NumerosDocumentoDblClick(QObject*)
{
    // A disabled memo gets no mouse events, but this method can also be invoked by name, so the
    // tick is tested here too.
    if (!pbImprimirGamasDocumentos->isChecked())
        return;
    // The search offers open orders alone. Its result goes on unexamined, as AgregarOperacion()
    // drops anything with fewer than two keys.
    AgregarOperacion(BuscarRegistroConFiltro(QStringLiteral("OORDEN"), 0, QStringLiteral("SituacionOrden = 'Abierta'")));
}

void TfCALILGAM::AgregarOperacion(const QVariant& Elegida)
{
    // A null or single value becomes an empty list and adds nothing. Keys 125 and 10 added to a
    // memo holding "124/20" give the lines "124/20" and "125/10"; further keys are ignored, and an
    // operation chosen twice is listed twice.
    const QVariantList claves = Elegida.toList();
    if (claves.size() < 2)
        return;
    const QString operacion = claves[0].toString() + QLatin1Char('/') + claves[1].toString();
    const QString texto = NumerosDocumento->Text();
    NumerosDocumento->SetText(texto.isEmpty() ? operacion : texto + QLatin1Char('\n') + operacion);
}

void TfCALILGAM::showEvent(QShowEvent* event)
{
    // A window gets a show event again each time it is hidden and reopened. The flag keeps a later
    // one from writing over what the user has typed since.
    if (!m_presetsLeidos) {
        m_presetsLeidos = true;
        auto valor = [this](const char* Inicial, const char* Corto) {
            // The name with "Inicial" wins and the short one is read when the first was not set.
            // Both are then cleared, since an invalid QVariant removes a dynamic property.
            QVariant v = property(Inicial);
            if (!v.isValid())
                v = property(Corto);
            setProperty(Inicial, QVariant());
            setProperty(Corto, QVariant());
            return v.toString();
        };
        const QString desde = valor("DesdeGamaInicial", "DesdeGama");
        const QString hasta = valor("HastaGamaInicial", "HastaGama");
        // The two bounds are written as a pair as soon as one of them was given, so an opener sets
        // both. With neither, the defaults of the constructor stay.
        if (!desde.isEmpty() || !hasta.isEmpty()) {
            DesdeGama->SetText(desde);
            HastaGama->SetText(hasta);
        }
    }
    TfListadoSeleccion::showEvent(event);
}

TSeleccionGamas TfCALILGAM::Seleccion() const
{
    TSeleccionGamas s;
    s.DesdeGama = DesdeGama->Text();
    s.HastaGama = HastaGama->Text();
    s.DesdeArticulo = DesdeArticulo->Text();
    s.HastaArticulo = HastaArticulo->Text();
    s.DescripcionAmpliada = IncorporarDescripcionAmpliada->isChecked();
    s.AgruparPorArticulo = pbAgruparPorArticulo->isChecked();
    s.PorOperaciones = pbImprimirGamasDocumentos->isChecked();
    s.Operaciones = NumerosDocumento->Lines();
    return s;
}

void TfCALILGAM::Listar()
{
    // The controls are read once, before the run; the callback works on this copy, so the rows do
    // not depend on later changes in the window.
    const TSeleccionGamas seleccion = Seleccion();
    ListadosCalidad::Listar(
        Name(), {VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresoraIncondicional, ConservarTemporales},
        {DeclaracionTablaListado("Tabla Temporal", kCabeceraGamas, 1, "Prefijo"), ColumnasListaTabla(kCabeceraGamas)},
        {DeclaracionTablaListado("Tabla Temporal 1", kLineasGamas, 3, kIndiceLineasGamas),
         ColumnasListaTabla(kLineasGamas)},
        QString::fromLatin1(kIndiceLineasGamas), QStringLiteral("Prefijo"),
        [&](TSqlConnection& Empresa, const std::function<bool()>& Seguir) {
            const TFilasListadoGamas f = ListadoGamas::Filas(Empresa, seleccion, Seguir);
            return ListadosCalidad::TFilas{f.Cabeceras, f.Lineas};
        },
        m_cabecera, m_lineas);
}
