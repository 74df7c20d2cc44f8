/*
 * Builds the record window of the sales agents on TfMaestroFicha: the constructor creates the
 * pages, the linked tables and their handlers, and then calls Iniciar. When the agent shown
 * changes, RegistroCambiado narrows the commission and analysis group tables to its key, and their
 * new-record handlers write that same key into added rows, which keeps them inside the range. The
 * ledger account goes through ComprobarCuenta on leaving its field and again from ComprobarFila,
 * against the database of the accounting company. Deleting an agent removes its commissions before
 * the base class takes its turn.
 */
#include "sales/masters/TfFACTAGEN.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/masters/ServiciosCliente.h"

#include <QApplication>
#include <QFormLayout>
#include <QPushButton>

namespace
{
const QString kTabla = QStringLiteral("AGENTE");
const QString kNoExisteCuenta =
    QStringLiteral("No existe la Cuenta Contable. ¿Desea crearla ahora?");

// The first value of a look-up answer (a list of column texts, or one value).
QString PrimerValor(const QVariant& v)
{
    // The type test keeps a plain string out of the list branch, whatever canConvert answers for
    // it. An empty list gives "" because value(0) falls back to an empty variant instead of
    // reading past the end.
    return v.canConvert<QVariantList>() && v.typeId() != QMetaType::QString
               ? v.toList().value(0).toString()
               : v.toString();
}

// A proposed value of the record dialog may not carry its separator.
QString ValorPropuesto(const QString& Texto)
{
    // ComprobarCuenta joins the values with ";", so a name such as "Ruiz; Hijos" would count as
    // two and shift every later value to the wrong field. It is proposed as "Ruiz, Hijos".
    return QString(Texto).replace(QLatin1Char(';'), QLatin1Char(','));
}
} // namespace

// One function shared by every window of the class. Its answer becomes the result of
// ComprobarCuenta, so a replacement must return false when the account was not saved.
std::function<bool(const QString&, const QString&, const QString&, const QString&)>
    TfFACTAGEN::CrearCuenta = [](const QString& Cuenta, const QString& Campos,
                                 const QString& Valores, const QString& BaseDatos) {
        return MantenerRegistroSinTabla(QStringLiteral("CUENTA"), Cuenta, Campos, Valores,
                                        QStringLiteral("Insertar"), BaseDatos);
    };

TfFACTAGEN::TfFACTAGEN(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfFACTAGEN"), kTabla, TTipoClave::Entero16, parent)
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    CrearDatosGenerales(general,
                        QStringLiteral("¡ Ya existe un Agente con este CIF !. ¿ Quieres "
                                       "continuar de todas maneras ?"),
                        true);
    NuevoEdit(general, QStringLiteral("Retencion"), QStringLiteral("% Retención"));
    EditTipoIVA = new TDBComboBox(Cuerpo());
    EditTipoIVA->SetName(QStringLiteral("EditTipoIVA"));
    EditTipoIVA->SetItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3")});
    // The list style admits no typed text, so this box can only give TipoIVA one of the four
    // values above, among them the 1 that ValoresNuevaFila proposes.
    EditTipoIVA->SetStyle(csDropDownList);
    EditTipoIVA->SetDataSource(DataSource1);
    EditTipoIVA->SetDataField(QStringLiteral("TipoIVA"));
    general->addRow(QStringLiteral("Tipo I.V.A."), EditTipoIVA);

    // MONEDA only feeds the drop-down list: the user sees Descripcion, while the agent's
    // CodigoMoneda stores the Codigo of the chosen row.
    Moneda = new TXOQTable(this);
    Moneda->SetName(QStringLiteral("Moneda"));
    Moneda->SetTableName(NombreTablaReal(QStringLiteral("MONEDA")));
    DSMoneda = new TXOQDataSource(this);
    DSMoneda->setObjectName(QStringLiteral("DSMoneda"));
    DSMoneda->SetTabla(Moneda);
    EditCodigoMoneda = new TDBLookupComboBox(Cuerpo());
    EditCodigoMoneda->SetName(QStringLiteral("EditCodigoMoneda"));
    EditCodigoMoneda->KeyField = QStringLiteral("Codigo");
    EditCodigoMoneda->ListField = QStringLiteral("Descripcion");
    EditCodigoMoneda->SetListSource(DSMoneda);
    EditCodigoMoneda->SetDataSource(DataSource1);
    EditCodigoMoneda->SetDataField(QStringLiteral("CodigoMoneda"));
    general->addRow(QStringLiteral("Moneda"), EditCodigoMoneda);

    EditCuentaContable =
        NuevoEdit(general, QStringLiteral("CuentaContable"), QStringLiteral("Cuenta Contable"));
    // A refused account brings the focus back to its field. The user can still get out with the
    // cancel button, because ComprobarCuenta passes at once when that button has the focus.
    EditCuentaContable->OnExit = [this](QObject*) {
        if (!ComprobarCuenta())
            EditCuentaContable->setFocus(Qt::OtherFocusReason);
    };
    EditCuentaContable->OnDblClick = [this](QObject* s) { EditCuentaContableDblClick(s); };

    CrearComisiones(NuevaPagina(QStringLiteral("pagComisiones"), QStringLiteral("Comisiones")));
    CrearGruposAnalisis(
        NuevaPagina(QStringLiteral("pagGruposAnalisis"), QStringLiteral("Grupos de Análisis")));
    QFormLayout* otros = NuevaPagina(QStringLiteral("TabSheet1"), QStringLiteral("Instrucciones"));
    CrearInstrucciones(otros);
    EditOtrosDatos = NuevoMemo(otros, QStringLiteral("OtrosDatos"), QStringLiteral("Otros Datos"));
    EditOtrosDatos->OnDblClick = [this](QObject*) {
        if (Estado() == TEstadoMaestro::Consulta && !Table1->IsEmpty())
            Table1->Edit();
    };
    CrearPaginaContactos(QStringLiteral("AG"));
    Iniciar();
    // The ledger accounts have the length the accounting company's parameters give them.
    if (TSqlConnection* conexion = Table1->Conexion()) {
        // DigitosCuentasEmpresa answers -1 when the company gives no usable length. The field then
        // keeps the limit it had, and only a positive number, such as 9 for nine-digit accounts,
        // is applied.
        const int n = DigitosCuentasEmpresa(*conexion, EmpresaContableParametros(*conexion));
        if (n > 0)
            EditCuentaContable->SetMaxLength(n);
    }
}

void TfFACTAGEN::CrearComisiones(QFormLayout* Pagina)
{
    Comision = new TXOQTable(this);
    Comision->SetName(QStringLiteral("Comision"));
    Comision->SetTableName(NombreTablaReal(QStringLiteral("COMISION")));
    Comision->OnNewRecord = [this](TDataSet* ds) { NuevaComision(ds); };
    // The number has to be worked out before the new row is filled, since NuevaComision only
    // copies ContadorComision. An agent with commissions 1, 2 and 5 gets 6; one without
    // commissions has a null maximum, read as 0, and starts at 1.
    Comision->DataSet()->BeforeInsert = [this](TDataSet*) {
        // The next number follows the agent's highest, also when lower ones were deleted.
        TSqlConnection* conexion = Table1->Conexion();
        const TSqlResult r =
            conexion ? conexion->Execute(QStringLiteral("SELECT MAX(NumeroComision) FROM "
                                                        "COMISION WHERE CodigoAgente = ?"),
                                         {Table1->FieldByName(CampoClave)->AsInteger()})
                     : TSqlResult{};
        ContadorComision = (r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0) + 1;
    };
    DSComision = new TXOQDataSource(this);
    DSComision->setObjectName(QStringLiteral("DSComision"));
    DSComision->SetTabla(Comision);
    DSComision->AutoEdit = true;
    DBGridComision = new TXOQDBGrid(Cuerpo());
    DBGridComision->setObjectName(QStringLiteral("DBGridComision"));
    DBGridComision->setToolTip(QStringLiteral("Pulsar FLECHA ABAJO para agregar registros aquí"));
    TColumn* numero = DBGridComision->Columns.Add();
    numero->FieldName = QStringLiteral("NumeroComision");
    numero->Title.Caption = QStringLiteral("Nº Comisión");
    // The user can't type the number: NuevaComision assigns it.
    numero->ReadOnly = true;
    TColumn* comision = DBGridComision->Columns.Add();
    comision->FieldName = QStringLiteral("Comision");
    comision->Title.Caption = QStringLiteral("Comisión");
    DBGridComision->SetDataSource(DSComision);
    Pagina->addRow(DBGridComision);
}

// Completes a commission row just added: it takes the agent's code from the main table, the same
// value RegistroCambiado uses as range, and the number prepared before the insert.
void TfFACTAGEN::NuevaComision(TDataSet* DataSet)
{
    DBGridComision->SetSelectedIndex(0);
    DataSet->FieldByName(QStringLiteral("CodigoAgente"))
        ->SetValue(Table1->FieldByName(CampoClave)->AsInteger());
    DataSet->FieldByName(QStringLiteral("NumeroComision"))->SetValue(ContadorComision);
}

void TfFACTAGEN::CrearGruposAnalisis(QFormLayout* Pagina)
{
    GATablas = new TXOQTable(this);
    GATablas->SetName(QStringLiteral("GATablas"));
    GATablas->SetTableName(NombreTablaReal(QStringLiteral("GRANTAB")));
    // Calculated fields are not columns of GRANTAB: CalcularGrupo fills them for display from the
    // group's code, so they are never saved with the row.
    GATablas->DataSet()->AddField(QStringLiteral("Categoria"), ftString, 40, fkCalculated);
    GATablas->DataSet()->AddField(QStringLiteral("DescripcionGrupo"), ftString, 40, fkCalculated);
    GATablas->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularGrupo(ds); };
    // GRANTAB rows are told apart by table name and key. Both must equal the pair that
    // RegistroCambiado sets as range, or the new row would drop out of the agent's grid.
    GATablas->OnNewRecord = [this](TDataSet* ds) {
        DBGridGA->SetSelectedIndex(0);
        ds->FieldByName(QStringLiteral("NombreTabla"))->SetValue(kTabla);
        ds->FieldByName(QStringLiteral("ClaveTabla"))->SetValue(ClaveActual());
    };
    DSGATablas = new TXOQDataSource(this);
    DSGATablas->setObjectName(QStringLiteral("DSGATablas"));
    DSGATablas->SetTabla(GATablas);
    DSGATablas->AutoEdit = true;
    DBGridGA = new TXOQDBGrid(Cuerpo());
    DBGridGA->setObjectName(QStringLiteral("DBGridGA"));
    DBGridGA->setToolTip(QStringLiteral("Pulsar FLECHA ABAJO para agregar registros aquí"));
    const struct {
        const char* campo;
        const char* titulo;
        bool soloLectura;
    } columnas[] = {{"GrupoAnalisis", "G.A.", false},
                    {"Categoria", "Categoría", true},
                    {"DescripcionGrupo", "Descripción", true}};
    for (const auto& c : columnas) {
        TColumn* columna = DBGridGA->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->ReadOnly = c.soloLectura;
    }
    DBGridGA->SetDataSource(DSGATablas);
    // Only the group code column opens the search; the other two are calculated from it. A row
    // being browsed must enter edit mode before its field is set, while one already in edit or
    // insert goes on as it is. Leaving the search without a choice changes nothing.
    connect(DBGridGA, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0 || !ModuloDatos || !GATablas->Active())
            return;
        const QString grupo = PrimerValor(BuscarRegistroConFiltro(
            QStringLiteral("GRANALIS"), 0,
            ModuloDatos->FiltroGrupoAnalisis(QStringLiteral("Agente"))));
        if (grupo.isEmpty())
            return;
        if (GATablas->State() == dsBrowse)
            GATablas->Edit();
        GATablas->FieldByName(QStringLiteral("GrupoAnalisis"))->SetValue(grupo);
    });
    Pagina->addRow(DBGridGA);
}

// The two values come back in the order in which the fields are asked for. Without a group, or
// when the look-up gives no list, the list is empty and both columns are blanked, so no text of
// another group remains.
void TfFACTAGEN::CalcularGrupo(TDataSet* DataSet)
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

// Ranges with equal start and end leave only the rows of one key: for agent 7, commissions from 7
// to 7. The pointers are tested because they are null until the constructor has built their pages,
// and a closed table is skipped.
void TfFACTAGEN::RegistroCambiado()
{
    TfMaestroFicha::RegistroCambiado();
    if (!Table1->Active())
        return;
    const QVariant codigo = Table1->FieldByName(CampoClave)->AsInteger();
    if (Comision && Comision->Active())
        Comision->SetRange({codigo}, {codigo});
    if (GATablas && GATablas->Active())
        GATablas->SetRange({kTabla, ClaveActual()}, {kTabla, ClaveActual()});
}

QVariantMap TfFACTAGEN::ValoresNuevaFila() const
{
    return {{QStringLiteral("TipoIVA"), 1}};
}

// True lets the user leave the field or post the row; false holds both back. An account passes
// when it is blank, when it exists in the accounting company, or when it has just been created
// with the user's consent.
bool TfFACTAGEN::ComprobarCuenta()
{
    TSqlConnection* conexion = Table1->Conexion();
    if (QApplication::focusWidget() == pbCancelar || Estado() == TEstadoMaestro::Consulta ||
        !conexion)
        return true;
    // The account is read from the table's field below, so the text still in the edit has to be
    // written there first; otherwise the previous account would be checked.
    EditCuentaContable->EscribirCampo();
    const QString cuenta = Table1->FieldByName(QStringLiteral("CuentaContable"))->AsString().trimmed();
    // The account belongs to the accounting company, which may keep another database.
    const int empresa = EmpresaContableParametros(*conexion);
    if (cuenta.isEmpty() || ExisteCuenta(*conexion, cuenta, empresa))
        return true;
    QString respuesta;
    if (MensajeConfirmacion(kNoExisteCuenta, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return false;
    // The order must match the field names passed to CrearCuenta: the agent's Nombre goes to
    // Titulo, "Haber" to Tipo, and the seven columns of the loop follow under their own names.
    QStringList valores{ValorPropuesto(Table1->FieldByName(QStringLiteral("Nombre"))->AsString()),
                        QStringLiteral("Haber")};
    for (const char* campo :
         {"Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "Telefono", "CIF"})
        valores << ValorPropuesto(Table1->FieldByName(QString::fromLatin1(campo))->AsString());
    // The account is created in the same company where ExisteCuenta looked for it; an empty
    // database name stands for the active one.
    return CrearCuenta(cuenta,
                       QStringLiteral("Titulo;Tipo;Direccion;CodigoPostal;Poblacion;Provincia;"
                                      "Pais;Telefono;CIF"),
                       valores.join(QLatin1Char(';')), BaseDatosEmpresaContable(empresa));
}

bool TfFACTAGEN::ComprobarFila()
{
    return ComprobarCuenta();
}

// A double click while consulting first puts the agent in edit mode. The state is tested again
// because an empty table, or an edit that did not start, leaves the window consulting, and the
// field must not be set then.
void TfFACTAGEN::EditCuentaContableDblClick(QObject*)
{
    if (Estado() == TEstadoMaestro::Consulta && !Table1->IsEmpty())
        Table1->Edit();
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    const QString cuenta = PrimerValor(BuscarRegistro(QStringLiteral("CUENTA"), 0));
    if (!cuenta.isEmpty())
        Table1->FieldByName(QStringLiteral("CuentaContable"))->SetValue(cuenta);
}

void TfFACTAGEN::EditInstruccionesDblClick(QObject*)
{
    EditarInstruccionesSINO({QStringLiteral("CestaWebAgenteCopiaACliente"), QStringLiteral("CestaWebClienteCopiaAAgente"), QStringLiteral("CestaWebClienteCopiaAContactosAgente"), QStringLiteral("CestaWebResponsableCopiaAAgente")});
}

// The key arrives as text, and commissions are deleted only when it reads as a whole number. If
// that statement fails, false is returned before the base class removes anything of its own.
bool TfFACTAGEN::EliminarAsociados(const QString& Clave)
{
    TSqlConnection* conexion = Table1->Conexion();
    bool ok = false;
    const int codigo = Clave.toInt(&ok);
    if (conexion && ok) {
        const TSqlResult r = conexion->Execute(
            QStringLiteral("DELETE FROM COMISION WHERE CodigoAgente = ?"), {codigo});
        if (!r.ok)
            return false;
    }
    return TfMaestroFicha::EliminarAsociados(Clave);
}
