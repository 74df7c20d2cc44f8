/*
 * Edits one PROCESO record at a time on the frame TfMaestroFicha gives, with a page of general
 * data and a page holding the centre's analysis groups. The constructor makes m_centros first,
 * then both pages and the insert defaults, and calls Iniciar last. Table1 holds the centre and
 * GATablas its group rows; RegistroCambiado keeps the second on the key of the first. m_centros
 * supplies the location descriptions and judges the generic centre, both on leaving its box and in
 * ComprobarFila. The calendar button passes the centre and the current month through static
 * members of TfPRODCAPR before it opens that window.
 */
#include "production/masters/windows/TfPRODPROC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/SeleccionMultipleGA.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DataSet.h"
#include "production/masters/windows/EdicionFila.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/masters/CentrosProceso.h"
#include "production/masters/windows/TfPRODCAPR.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

// Also the NombreTabla value that ties a GRANTAB row to this master: new group rows are written
// with it and the range in RegistroCambiado looks for it.
const QString kTablaCentros = QStringLiteral("PROCESO");

// A read-only edit takes the button face's colour.
void PintarSoloLectura(TDBEdit* Edit, bool SoloLectura)
{
    Edit->SetReadOnly(SoloLectura);
    QPalette paleta = Edit->palette();
    // The colour is read from the application's palette, not from the edit's own, which may still
    // hold the button colour of an earlier call.
    paleta.setColor(QPalette::Base, QApplication::palette().color(SoloLectura ? QPalette::Button : QPalette::Base));
    Edit->setPalette(paleta);
}

// A search gives a list for a key of several fields, or else a plain value. A list holding "CORTE"
// and 3 gives "CORTE", and the plain text "CORTE" gives itself. An empty list or an invalid value
// gives an empty text, which callers take as nothing chosen.
QString PrimerValorBusqueda(const QVariant& v)
{
    return v.canConvert<QVariantList>() && v.typeId() != QMetaType::QString ? v.toList().value(0).toString()
                                                                             : v.toString();
}

} // namespace

TfPRODPROC::TfPRODPROC(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfPRODPROC"), kTablaCentros, TTipoClave::Texto, parent)
{
    Textos = {QStringLiteral("Maestro de Centros de Proceso"),
              QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                             "usuario. !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // Made before the pages because the handlers set in CrearGeneral use it without testing for
    // null. With no data session it gets a null database.
    m_centros = std::make_unique<TCentrosProceso>(SesionDatos() ? SesionDatos()->Database : nullptr);
    // The description stands where the form's name does.
    EditNombre->SetDataField(QStringLiteral("Descripcion"));
    // The label is reached through whichever form layout holds EditNombre; the other layouts
    // return no label for it and are passed over.
    for (QFormLayout* f : Cuerpo()->findChildren<QFormLayout*>())
        if (auto* etiqueta = qobject_cast<QLabel*>(f->labelForField(EditNombre)))
            etiqueta->setText(QStringLiteral("Descripción"));
    CrearGeneral();
    CrearGruposAnalisis(NuevaPagina(QStringLiteral("pagGruposAnalisis"), QStringLiteral("Grupos de Análisis")));
    // The four defaults win over what an add with duplication copied.
    const auto despuesInsertar = Table1->DataSet()->AfterInsert;
    // The handler found here is kept by value and runs first; it may be empty, hence the test.
    // Assigning without calling it would drop what the base form does on an insert.
    Table1->DataSet()->AfterInsert = [despuesInsertar](TDataSet* ds) {
        if (despuesInsertar)
            despuesInsertar(ds);
        const QVariantMap defecto = TCentrosProceso::ValoresNuevoCentro();
        for (auto it = defecto.cbegin(); it != defecto.cend(); ++it)
            ds->FieldByName(it.key())->SetValue(it.value());
    };
    // Stays last, so that the calculated fields, the handlers and the controls of both pages exist
    // when the form starts work.
    Iniciar();
}

TfPRODPROC::~TfPRODPROC()
{
    // The handlers capture this form, and the datasets outlive m_centros: members are destroyed as
    // soon as this body ends, child objects only later in the base destructors. A recalculation in
    // between would use an object already gone, so the handlers are removed here.
    Table1->DataSet()->AfterInsert = nullptr;
    Table1->DataSet()->OnCalcFields = nullptr;
    GATablas->DataSet()->OnCalcFields = nullptr;
}

void TfPRODPROC::CrearGeneral()
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    // The location edits made here are looked up again further down by the name "Edit" plus the
    // field, so renaming a field here means changing it there too.
    NuevosEdits(general, {{"TarifaCVS", "Tarifa C.V.S."},
                          {"TarifaCTS", "Tarifa C.T.S."},
                          {"CoeficienteSaturacion", "Coeficiente Saturación"},
                          {"CodigoCalendario", "Código Calendario"},
                          {"Abreviatura", "Abreviatura"},
                          {"Actividad", "Actividad"},
                          {"UbicacionSalida", "Ubicación Salida"},
                          {"UbicacionEntrada", "Ubicación Entrada"}});
    // The locations' descriptions beside them, read-only.
    for (const char* campo : {"DescripcionUbicacionSalida", "DescripcionUbicacionEntrada"})
        Table1->DataSet()->AddField(QString::fromLatin1(campo), ftString, 40, fkCalculated);
    // The target field's name is built from the source's: "UbicacionSalida" fills
    // "DescripcionUbicacionSalida". The names must match the calculated fields added just above.
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        for (const char* ubicacion : {"UbicacionSalida", "UbicacionEntrada"})
            ds->FieldByName(QStringLiteral("Descripcion") + QLatin1String(ubicacion))
                ->SetValue(m_centros->DescripcionUbicacion(ds->FieldByName(QLatin1String(ubicacion))->AsString()));
    };
    for (const auto& [campo, etiqueta] : {std::pair{"DescripcionUbicacionSalida", "Descripción Ubicación Salida"},
                                          std::pair{"DescripcionUbicacionEntrada", "Descripción Ubicación Entrada"}}) {
        TDBEdit* descripcion = NuevoEdit(general, QString::fromLatin1(campo), QString::fromUtf8(etiqueta));
        PintarSoloLectura(descripcion, true);
        // Without focus the Tab key passes over these boxes, which show derived text only.
        descripcion->setFocusPolicy(Qt::NoFocus);
    }
    EditCodigoProcesoGenerico =
        NuevoEdit(general, QStringLiteral("CodigoProcesoGenerico"), QStringLiteral("Código Proceso Genérico"));
    // Locations are typed only under location control; their search fills them either way, and
    // a cancelled search empties them.
    TMDAlmacen* almacen = MDAlmacen();
    // When there is no stock module the centre counts as having no location control, and both
    // location boxes are read-only.
    const bool ubicaciones = almacen && almacen->Parametros().ControlUbicaciones == QLatin1String("SI");
    // Each field is paired with the table its search opens. The generic centre is picked from
    // PROCESO itself, as it is another process centre.
    for (const auto& [campo, tabla] : {std::pair{"UbicacionSalida", "UBICCION"}, std::pair{"UbicacionEntrada", "UBICCION"},
                                       std::pair{"CodigoProcesoGenerico", "PROCESO"}}) {
        auto* edit = Cuerpo()->findChild<TDBEdit*>(QStringLiteral("Edit") + QLatin1String(campo));
        if (!edit)
            continue;
        // The generic centre's box is left out of this and can be typed in whatever the location
        // setting.
        if (QLatin1String(tabla) == QLatin1String("UBICCION"))
            PintarSoloLectura(edit, !ubicaciones);
        // Field and table are copied into the handler as strings of its own, since it runs long
        // after the loop has ended. The row is put in edit before the search opens, so nobody
        // chooses a value that could not then be written.
        edit->OnDblClick = [this, campo = QString::fromLatin1(campo), tabla = QString::fromLatin1(tabla)](QObject*) {
            if (!PonerFilaEnEdicion(Table1))
                return;
            Table1->FieldByName(campo)->SetValue(PrimerValorBusqueda(BuscarRegistro(tabla, 0)));
        };
    }
    // Checked only while the record is being added or edited; in plain consultation the user can
    // pass through the box freely. When the check gives a warning the focus goes back to the box.
    EditCodigoProcesoGenerico->OnExit = [this](QObject*) {
        if (Estado() == TEstadoMaestro::Consulta)
            return;
        const QString aviso = m_centros->ComprobarGenerico(FilaActual());
        if (!aviso.isEmpty()) {
            MensajeAviso(aviso);
            EditCodigoProcesoGenerico->setFocus(Qt::OtherFocusReason);
        }
    };
    const QStringList siNo = {QStringLiteral("SI"), QStringLiteral("NO")};
    const struct
    {
        const char* campo;
        const char* etiqueta;
        QStringList valores;
    } combos[] = {
        {"ModoTrabajo", "Modo Trabajo", {QStringLiteral("Normal"), QStringLiteral("VO-VOF"), QStringLiteral("VO-VOF-Prv")}},
        {"ModalidadPlanificacion",
         "Modalidad Planificación",
         {QStringLiteral("C.Finita"), QStringLiteral("C.Infinita"), QStringLiteral("Nula")}},
        {"VerEnCaptura", "Ver en Captura D.P.", siNo},
        {"Activo", "Activo", siNo},
    };
    // The drop-down list style lets a value be picked but not typed, so these fields take only the
    // texts listed. Captions are read as UTF-8 because they carry accents; the field names are
    // plain ASCII.
    for (const auto& c : combos) {
        auto* combo = new TDBComboBox(Cuerpo());
        combo->SetName(QStringLiteral("Edit") + QLatin1String(c.campo));
        combo->SetItems(c.valores);
        combo->SetStyle(csDropDownList);
        combo->SetDataSource(DataSource1);
        combo->SetDataField(QLatin1String(c.campo));
        general->addRow(QString::fromUtf8(c.etiqueta), combo);
    }
    pbCalendario_Proceso = new QPushButton(QStringLiteral("Calendario"), Cuerpo());
    pbCalendario_Proceso->setObjectName(QStringLiteral("pbCalendario_Proceso"));
    pbCalendario_Proceso->setToolTip(QStringLiteral("Acceso al Calendario del Centro de Proceso"));
    connect(pbCalendario_Proceso, &QPushButton::clicked, this, [this] { pbCalendario_ProcesoClick(); });
    general->addRow(pbCalendario_Proceso);
}

void TfPRODPROC::CrearGruposAnalisis(QFormLayout* Pagina)
{
    GATablas = new TXOQTable(this);
    GATablas->SetName(QStringLiteral("GATablas"));
    GATablas->SetTableName(NombreTablaReal(QStringLiteral("GRANTAB")));
    GATablas->DataSet()->AddField(QStringLiteral("Categoria"), ftString, 40, fkCalculated);
    GATablas->DataSet()->AddField(QStringLiteral("DescripcionGrupo"), ftString, 40, fkCalculated);
    GATablas->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularGrupo(ds); };
    // The new row gets the same two values that RegistroCambiado uses as its range, so it stays
    // visible under the current centre. The cursor goes to the first column, the only one that can
    // be typed in.
    GATablas->OnNewRecord = [this](TDataSet* ds) {
        DBGridGA->SetSelectedIndex(0);
        ds->FieldByName(QStringLiteral("NombreTabla"))->SetValue(kTablaCentros);
        ds->FieldByName(QStringLiteral("ClaveTabla"))->SetValue(ClaveActual());
    };
    DSGATablas = new TXOQDataSource(this);
    DSGATablas->setObjectName(QStringLiteral("DSGATablas"));
    DSGATablas->SetTabla(GATablas);
    DSGATablas->AutoEdit = true;
    DBGridGA = new TXOQDBGrid(Cuerpo());
    DBGridGA->setObjectName(QStringLiteral("DBGridGA"));
    DBGridGA->setToolTip(QStringLiteral("Pulsar FLECHA ABAJO para agregar registros aquí"));
    const struct
    {
        const char* campo;
        const char* titulo;
        bool soloLectura;
    } columnas[] = {{"GrupoAnalisis", "G.A.", false}, {"Categoria", "Categoría", true}, {"DescripcionGrupo", "Descripción", true}};
    for (const auto& c : columnas) {
        TColumn* columna = DBGridGA->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->ReadOnly = c.soloLectura;
    }
    DBGridGA->SetDataSource(DSGATablas);
    // Column 0 is "G.A." because it comes first in the list above; reordering that list would
    // break this test. A cancelled search leaves the group as it was, unlike the searches of the
    // general page, which empty their field.
    connect(DBGridGA, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0 || !ModuloDatos || !GATablas->Active())
            return;
        const QString grupo = PrimerValorBusqueda(
            BuscarRegistroConFiltro(QStringLiteral("GRANALIS"), 0, ModuloDatos->FiltroGrupoAnalisis(QStringLiteral("Proceso"))));
        if (grupo.isEmpty())
            return;
        // Only a row at rest has to be put in edit. One already being inserted or edited goes on
        // in its state and keeps what was typed.
        if (GATablas->State() == dsBrowse)
            GATablas->Edit();
        GATablas->FieldByName(QStringLiteral("GrupoAnalisis"))->SetValue(grupo);
    });
    SeleccionGA = new TSeleccionMultipleGA(Table1, DBGridGA, QStringLiteral("Procesos"));
    Pagina->addRow(DBGridGA);
}

// Looks up the group's category and description in one call; their order in the list follows the
// order of the field names asked for. With no group, or none found, the list is empty and both
// fields become blank.
void TfPRODPROC::CalcularGrupo(TDataSet* DataSet)
{
    const QString grupo = DataSet->FieldByName(QStringLiteral("GrupoAnalisis"))->AsString();
    QVariant datos;
    if (!grupo.isEmpty() && ModuloDatos)
        datos = ModuloDatos->MirarRegistroSinTabla(QStringLiteral("GRANALIS"), grupo,
                                                   QStringLiteral("CategoriaGrupo;Descripcion"));
    const QVariantList lista = datos.toList();
    DataSet->FieldByName(QStringLiteral("Categoria"))->SetValue(lista.value(0).toString());
    DataSet->FieldByName(QStringLiteral("DescripcionGrupo"))->SetValue(lista.value(1).toString());
}

void TfPRODPROC::RegistroCambiado()
{
    TfMaestroFicha::RegistroCambiado();
    // Lower and upper bound are equal, so just one centre's rows remain: for "CORTE", from PROCESO
    // and CORTE to PROCESO and CORTE. The tests cover a record change that comes before the groups
    // page is built or its table is open.
    if (Table1->Active() && GATablas && GATablas->Active())
        GATablas->SetRange({kTablaCentros, ClaveActual()}, {kTablaCentros, ClaveActual()});
}

// Carries just the centre's own code and its generic code to ComprobarGenerico. A check that needs
// another field must have it added here.
QVariantMap TfPRODPROC::FilaActual() const
{
    QVariantMap fila;
    for (const char* c : {"Codigo", "CodigoProcesoGenerico"})
        fila.insert(QLatin1String(c), Table1->FieldByName(QLatin1String(c))->Value());
    return fila;
}

// An empty text from ComprobarGenerico means the row passes. It repeats the check made on leaving
// the box, because that one warns but does not stop the record itself.
bool TfPRODPROC::ComprobarFila()
{
    const QString aviso = m_centros->ComprobarGenerico(FilaActual());
    if (aviso.isEmpty())
        return true;
    MensajeAviso(aviso);
    return false;
}

bool TfPRODPROC::EliminarAsociados(const QString& Clave)
{
    // A new centre typed with a stored centre's code wrote nothing of its own under it: what is
    // there belongs to that centre.
    if (Estado() == TEstadoMaestro::Insercion && m_centros->ExisteCentro(Clave))
        return true;
    return TfMaestroFicha::EliminarAsociados(Clave);
}

void TfPRODPROC::pbCalendario_ProcesoClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    const int calendario = Table1->FieldByName(QStringLiteral("CodigoCalendario"))->AsInteger();
    if (calendario == 0) {
        MensajeAviso(QStringLiteral("¡El Operario no tiene Calendario asignado!"));
        return;
    }
    // The date is read once, so year and month belong to the same day even if the call runs across
    // midnight at a month's end.
    const QDate hoy = Reloj::Hoy();
    // The parameters are static members, so they are set before the window is created and hold for
    // the next TfPRODCAPR opened, whoever opens it.
    TfPRODCAPR::ParamCodigoProceso = Table1->FieldByName(QStringLiteral("Codigo"))->AsString();
    TfPRODCAPR::ParamAnoCalendario = hoy.year();
    TfPRODCAPR::ParamMesCalendario = hoy.month();
    TfPRODCAPR::ParamCodigoCalendario = calendario;
    if (TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODCAPR"), nullptr))
        ventana->show();
}
