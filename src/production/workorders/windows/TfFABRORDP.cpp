/*
 * Edits work-order templates: a header row in Table1 and, under it, the units of the kind
 * selected. The constructor builds the controls, the service and the new-row hook before it opens
 * the document, and from then on the base window drives the overrides here as rows are typed,
 * saved, cancelled or deleted. Rows travel to m_plantillas as QVariantMap copies, and what its
 * checks fill in has to be written back to the dataset. m_anterior keeps the header from before
 * the edit, so that a saved change of quantity can be carried to the units. EstaDuplicando
 * suspends the checks while a copy is being made.
 */
#include "production/workorders/windows/TfFABRORDP.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace
{
const QString kCodigoPlantilla = QStringLiteral("CodigoPlantilla");
const QString kCampoUnidad = QStringLiteral("Unidad");

using unidadesot::TColumnaUnidad;

// The grid's columns of each kind of unit, in the order of TTipoUnidad.
const std::vector<std::vector<TColumnaUnidad>>& ColumnasPlantilla()
{
    // ColumnasUnidad uses the numeric value of the kind as the outer index, so the first list
    // answers for value 0 and the lists must move together with the enumeration. Being static, the
    // table outlives the calls and the references handed out stay valid.
    static const std::vector<std::vector<TColumnaUnidad>> columnas = {
        {{"Unidad", "Unidad"}, {"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProveedor", "Proveedor"}, {"Cantidad", "Cantidad"},
         {"Precio", "Precio"}, {"Descuento", "Dto"}, {"Importe", "Importe"}, {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"}, {"CodigoOperacion", "Operación"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProveedor", "Proveedor"}, {"Cantidad", "Cantidad"},
         {"PrecioTrabajos", "P.Trabajos"}, {"PrecioMateriales", "P.Materiales"}, {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"}, {"CodigoOperacion", "Operación"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProceso", "Proceso"}, {"CodigoOperario", "Operario"},
         {"Cantidad", "Cantidad"}, {"Tiempo", "T.Previsto"}, {"Tarifa", "Tarifa"},
         {"TipoOperacion", "Tipo Operación"}, {"CodigoGama", "Gama Control"}},
    };
    return columnas;
}
} // namespace

TfFABRORDP::TfFABRORDP(QWidget* parent)
    : TVentanaUnidadesOT(QStringLiteral("TfFABRORDP"), QStringLiteral("ORDENFP"), kCodigoPlantilla, TTipoClave::Texto,
                         parent)
{
    TextosDocumento(QStringLiteral("Introducción de Plantillas de Ordenes de Trabajo"), QStringLiteral("fFABRORDP"));
    // The steps that follow add their widgets to one vertical layout, so their order in the code
    // is their order on screen: code and description, then the pages, then the unit tabs. The
    // layout is cast without a check and has to be a QVBoxLayout.
    PrepararCuerpo();
    CrearCabecera();
    TabUnidades = new QTabBar(Cuerpo());
    TabUnidades->setObjectName(QStringLiteral("TabUnidades"));
    for (const char* t : {"Comercial", "T.Externos", "T.Internos"})
        TabUnidades->addTab(QString::fromLatin1(t));
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(TabUnidades);
    CrearRejillaUnidades();
    CrearNombresUnidades();
    // It needs m_servicio from the base and must exist before the document opens, because the
    // overrides for new rows, checks and saving use the pointer without testing it.
    m_plantillas = std::make_unique<TServicioPlantillasOT>(BaseDatos(), *m_servicio);
    pbDuplicar = BotonNavegador(QStringLiteral("pbDuplicar"), QStringLiteral("Duplicar la plantilla actual en otra nueva"));
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(); });
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    // The handler already installed is captured before it is replaced and runs first. The values
    // NuevaPlantillaDuplicada writes therefore land on top of the copied ones; in the opposite
    // order the copy would win.
    Table1->OnNewRecord = [this, nueva = Table1->OnNewRecord](TDataSet* ds) {
        nueva(ds);
        NuevaPlantillaDuplicada(ds);
    };
    AbrirDocumento([] {});
    CargarTiposOrden();
    // The window opens on the first template.
    if (Table1->Active())
        Table1->First();
}

TfFABRORDP::~TfFABRORDP() = default;

// The code and the description are created one by one, as the window keeps pointers to them; the
// other fields come from TConstructorFicha, bound to DataSource1, and are reached through its map
// of controls.
void TfFABRORDP::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    auto codigo = EditEtiquetado(rejilla, kCodigoPlantilla, QStringLiteral("C.Plantilla"), 0, 0);
    EditCodigoPlantilla = codigo.second;
    EditDescripcion = EditEtiquetado(rejilla, QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 0, 1).second;
    CrearNombresCabecera(rejilla, 1);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    f.Pagina(QStringLiteral("TabGeneral"), QStringLiteral("General"),
             {{"CodigoCliente", "Cliente"},
              {"Cantidad", "Cantidad"},
              {"PlazoEntrega", "Plazo Entrega"},
              {"PrecioVenta", "Precio de Venta"},
              {"CodigoArticulo", "Artículo"},
              {"DescripcionAmpliada", "D.Ampliada", TTipoCampoFicha::Memo},
              {"TipoOrden", "Tipo", TTipoCampoFicha::ListaAbierta},
              {"PlantillaPrincipal", "Plantilla Principal"},
              {"PrecioKilometro", "Precio Kilómetro"},
              {"OperarioDirectorProyecto", "Director Proyecto"}});
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(PageControl1);
    for (auto it = f.Controles().cbegin(); it != f.Controles().cend(); ++it) {
        QWidget* control = it.value();
        // The object name is "Edit" plus the map's key. ValidacionWinControl passes that name on
        // to ValidarDatos to tell which edit was left, so changing the prefix changes what the
        // checks receive.
        control->setObjectName(QStringLiteral("Edit") + it.key());
        PrepararControlCabecera(control, [this](QWidget* Control) { ValidacionWinControl(Control); });
    }
    FijarNumero(EditCodigoPlantilla);
    EditCodigoPlantilla->OnKeyUp = [this](QObject*, int&, Qt::KeyboardModifiers) { EditCodigoPlantillaKeyUp(); };
    // Leaving the code: empty gives the new template up, a code in use keeps the focus.
    EditCodigoPlantilla->OnExit = [this](QObject*) {
        // Leaving the code of a stored template checks nothing here.
        if (Estado() != TEstadoMaestro::Insercion)
            return;
        const QString codigo = TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value());
        if (codigo.isEmpty()) {
            // Giving up goes through the Cancel button's own handler, so AntesDeCancelar and the
            // rest of the cancelling apply as if the user had pressed it.
            pbCancelarClick();
            return;
        }
        // ValidarDatos comes first, so Existe is not asked here about a code that has already
        // failed. It is asked again below to pick the notice: a code in use gets the message about
        // the existing record, while a failed check relies on the notices of ValidarDatos.
        if (!ValidarDatos(EditCodigoPlantilla->objectName()) || m_plantillas->Existe(codigo)) {
            if (m_plantillas->Existe(codigo))
                MensajeAviso(QStringLiteral("¡ Ya existe el registro !"));
            // The focus is already moving while OnExit runs, so it is claimed back from the event
            // loop once that move is over. The edit is the timer's context object, which drops the
            // call if the edit is destroyed first.
            QTimer::singleShot(0, EditCodigoPlantilla, [this] { EditCodigoPlantilla->setFocus(); });
        }
    };
}

QString TfFABRORDP::CodigoMostrado() const
{
    // A closed or empty table gives an empty code, which DuplicarPlantilla takes as nothing to
    // copy.
    return Table1->Active() && !Table1->IsEmpty() ? TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value())
                                                   : QString();
}

QVariantMap TfFABRORDP::ValoresNuevaFila() const
{
    return m_plantillas->NuevaPlantilla();
}

void TfFABRORDP::NuevaPlantillaDuplicada(TDataSet* DataSet)
{
    // A plain add keeps the row as the inherited handler left it.
    if (!AgregarConDuplicacionActivo())
        return;
    const QVariantMap defecto = ValoresNuevaFila();
    // Just the fields named in the defaults are overwritten; the other copied values remain in the
    // new row.
    for (auto it = defecto.cbegin(); it != defecto.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
}

void TfFABRORDP::CabeceraMostrada()
{
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    MostrarNombresCabecera();
    MostrarCajasNombres();
    MostrarNombresUnidad();
}

QString TfFABRORDP::TablaBusquedaCabecera(const QString& Campo) const
{
    // A main template is itself a template, so its lookup goes to the same table this window
    // edits.
    if (Campo == QLatin1String("PlantillaPrincipal"))
        return QStringLiteral("ORDENFP");
    return TVentanaUnidadesOT::TablaBusquedaCabecera(Campo);
}

void TfFABRORDP::EditCodigoPlantillaKeyUp()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    // The text comes from the edit itself, which already holds the key just released. The
    // description is rewritten at each release, so one typed by hand is replaced if the code is
    // changed afterwards.
    const QString codigo = EditCodigoPlantilla->Text();
    Table1->FieldByName(QStringLiteral("Descripcion"))->SetValue(TServicioPlantillasOT::DescripcionNueva(codigo));
}

// ---- checks ----

bool TfFABRORDP::ValidarDatos(const QString& Control)
{
    // Three cases pass unchecked: a copy in progress, a closed table, and the focus on Cancel,
    // where errors in a template being given up must not hold the user in it.
    if (EstaDuplicando || QApplication::focusWidget() == pbCancelar || !Table1->Active())
        return true;
    bool ok = true;
    if (Table1->State() == dsEdit || Table1->State() == dsInsert) {
        // The checks work on a copy of the header. Of what they change in it, the article and the
        // sale price are brought back to the row, and just when they differ from what the field
        // holds.
        QVariantMap fila = Cabecera();
        ok = m_plantillas->ValidarCabecera(fila, m_anterior, Control);
        for (const char* campo : {"CodigoArticulo", "PrecioVenta"})
            if (TField* f = Table1->FindField(QLatin1String(campo));
                f && f->Value() != fila.value(QLatin1String(campo)))
                f->SetValue(fila.value(QLatin1String(campo)));
        MostrarNombresCabecera();
    }
    if (EditandoLinea()) {
        QVariantMap linea = ValoresRegistro(Table2->DataSet());
        // The call stands to the left of the && so that the unit is checked even when the header
        // has failed; with ok first it would be skipped and its notices and fills lost.
        ok = ValidarUnidad(linea, ColumnaActual()) && ok;
        // The fills are written back whether or not the unit passed.
        EscribirLinea(linea);
    }
    return ok;
}

void TfFABRORDP::ValidacionWinControl(QWidget* Control)
{
    // The focus is returned through the event loop for the same reason as in the code's OnExit:
    // Control is still losing it at this point.
    if (!ValidarDatos(Control->objectName()))
        QTimer::singleShot(0, Control, [Control] { Control->setFocus(); });
}

bool TfFABRORDP::ComprobarFila()
{
    if (EstaDuplicando)
        return true;
    // A unit still being typed is saved before the header is. If that fails the header is not
    // saved either, and the typed unit stays for correction.
    if (EditandoLinea() && !GrabarLinea()) {
        MensajeAviso(kNoRegistrados);
        return false;
    }
    QVariantMap fila = Cabecera();
    // A new template has no earlier values, so it is checked against an empty row. The empty
    // control name asks for the whole set of checks, not those of one edit.
    if (!m_plantillas->ValidarCabecera(fila, Table1->State() == dsInsert ? QVariantMap() : m_anterior, {}))
        return false;
    // A sub-template without a director of its own takes its main template's.
    const QString principal = TextoValorRecortado(fila.value(QStringLiteral("PlantillaPrincipal")));
    // A director of 0 counts as none. One already entered is kept, whatever the main template has.
    if (!principal.isEmpty() && NumeroValor(fila.value(QStringLiteral("OperarioDirectorProyecto"))) == 0) {
        const TSqlResult r = BaseDatos()->Conexion().Execute(
            QStringLiteral("SELECT OperarioDirectorProyecto FROM ORDENFP WHERE CodigoPlantilla = ?"), {principal});
        // A failed query, an unknown main template or one without a director leaves the field as
        // it was and does not stop the saving.
        if (r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull())
            Table1->FieldByName(QStringLiteral("OperarioDirectorProyecto"))->SetValue(r.rows[0][0]);
    }
    return true;
}

void TfFABRORDP::AntesDeEditarCabecera(TDataSet* DataSet)
{
    // This copy has to be taken before the edit changes the row, since DespuesDeGrabarCabecera
    // reads the old quantity from it.
    m_anterior = ValoresRegistro(DataSet);
}

void TfFABRORDP::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap fila = ValoresRegistro(DataSet);
    // If Cantidad goes from 10 to 25, the service receives 10 and 25 to rescale the units. An
    // empty m_anterior means there is no earlier quantity to scale from.
    if (!m_anterior.isEmpty())
        m_servicio->ReescalarUnidades(QStringLiteral("P"), kCodigoPlantilla, fila.value(kCodigoPlantilla),
                                     NumeroValor(m_anterior.value(QStringLiteral("Cantidad"))),
                                     NumeroValor(fila.value(QStringLiteral("Cantidad"))));
    // The saved row becomes the base of the next change: going on from 25 to 30 passes 25 and 30,
    // not the first 10 again.
    m_anterior = fila;
}

// ---- deleting and cancelling ----

bool TfFABRORDP::EliminarDependientes()
{
    return m_plantillas->EliminarUnidades(CodigoMostrado()).Ok;
}

void TfFABRORDP::AntesDeCancelar()
{
    // A new template given up: the units it wrote meanwhile go with it.
    if (Estado() == TEstadoMaestro::Insercion && QApplication::focusWidget() != EditCodigoPlantilla) {
        const QString codigo = TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value());
        // The typed code may belong to a template already stored. Without the Existe test, giving
        // up the new one would delete the units of that other template.
        if (!codigo.isEmpty() && !m_plantillas->Existe(codigo))
            m_plantillas->EliminarUnidades(codigo);
    }
    // Emptied so that the values of the abandoned edit do not serve as the old quantity in a later
    // saving.
    m_anterior.clear();
}

// ---- units ----

QString TfFABRORDP::TablaUnidad(TTipoUnidad Tipo) const
{
    return TServicioPlantillasOT::TablaUnidad(Tipo);
}

const std::vector<TColumnaUnidad>& TfFABRORDP::ColumnasUnidad(TTipoUnidad Tipo) const
{
    // The index is not range-checked, so Tipo must be one of the three kinds the table has a list
    // for.
    return ColumnasPlantilla()[size_t(Tipo)];
}

bool TfFABRORDP::ValidarUnidad(QVariantMap& Linea, const QString& Columna)
{
    return m_plantillas->ValidarUnidad(m_tipoUnidad, Linea, m_anteriorUnidad, Columna);
}

// Under add with duplication the unit current before the new row is kept to be copied.
void TfFABRORDP::AntesDeInsertarLinea(TDataSet* DataSet)
{
    // Cleared before the conditions are tested, so an add without duplication cannot pick up a
    // unit kept by an earlier one.
    m_unidadDuplicada.clear();
    if (!AgregarConDuplicacionActivo() || DataSet->IsEmpty() || DataSet->State() != dsBrowse)
        return;
    m_unidadDuplicada = ValoresRegistro(DataSet);
    // The template code and the unit identify the source row, so they are left out of the copy and
    // the new row does not start with the identity of the old one.
    m_unidadDuplicada.remove(kCodigoPlantilla);
    m_unidadDuplicada.remove(kCampoUnidad);
}

// The copied unit's values, then a new unit's own (its template and, internal, the template's quantity).
QVariantMap TfFABRORDP::NuevaUnidad()
{
    QVariantMap fila = m_unidadDuplicada;
    // The kept unit serves for one new row. The defaults inserted next replace copied values with
    // the same key and leave the others.
    m_unidadDuplicada.clear();
    const QVariantMap defecto = TServicioPlantillasOT::NuevaUnidad(m_tipoUnidad, Cabecera());
    for (auto it = defecto.cbegin(); it != defecto.cend(); ++it)
        fila.insert(it.key(), it.value());
    return fila;
}

bool TfFABRORDP::EscribirUnidad(const QVariantMap& Linea, bool Nueva)
{
    return m_plantillas->GrabarUnidad(TUnidadPlantilla{m_tipoUnidad, Linea, Nueva}).Ok;
}

bool TfFABRORDP::BorrarUnidad(const QString& Unidad)
{
    const TResultadoOrdenTrabajo r = m_plantillas->EliminarUnidad(m_tipoUnidad, CodigoMostrado(), Unidad);
    // The notice is a general one; the caller gets just the outcome and so knows whether the row
    // may go.
    if (!r.Ok)
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
    return r.Ok;
}

// ---- duplication ----

void TfFABRORDP::pbDuplicarClick(QObject*)
{
    DuplicarPlantilla(CodigoMostrado());
}

bool TfFABRORDP::DuplicarPlantilla(const QString& Codigo)
{
    // Copying needs a template on screen and nothing half typed: in the middle of an insert, an
    // edit or a unit it would start from values not yet stored.
    if (Codigo.isEmpty() || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return false;
    // Set before the question is asked, because its dialog takes the focus away and the edits
    // being left would otherwise run their checks. It is lowered again before the result is looked
    // at, so a failure does not leave the checks off.
    EstaDuplicando = true;
    // The question starts from the current code, which the user alters to form the new one.
    QString nuevo = Codigo;
    MensajePeticion(QStringLiteral("Introduzca el nuevo Código de Plantilla: "), nuevo);
    const TResultadoOrdenTrabajo r = m_plantillas->Duplicar(Codigo, nuevo);
    EstaDuplicando = false;
    if (!r.Ok) {
        // An empty answer or the error text "Cancelada" ends quietly. The comparison is on the
        // exact text, so it must stay equal to the one the service returns.
        if (!nuevo.trimmed().isEmpty() && r.Error != QLatin1String("Cancelada"))
            MensajeAviso(QStringLiteral("Error: ") + r.Error);
        return false;
    }
    // The service writes the copy outside Table1, so the table is reread before the new code can
    // be located. The units are refreshed last, when the header already stands on the copy.
    Table1->Refresh();
    Table1->Locate(kCodigoPlantilla, nuevo.trimmed());
    Table2->Refresh();
    return true;
}
