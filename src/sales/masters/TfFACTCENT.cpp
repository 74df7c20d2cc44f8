/*
 * Edits a purchasing central as a header record in Table1 and its member lines in Table2, shown in
 * a grid below the header fields. RegistroCambiado narrows the lines to the current header by a
 * range on its code. A line depends on a stored header, so entering the grid and confirming both
 * save the header before the line. A member code is checked when its cell is left and again before
 * the line is posted, both times by SalirColumnaCliente. Cancelling and deleting take the lines
 * first and the header after.
 */
#include "sales/masters/TfFACTCENT.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/GrabacionLineaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/ControlesDatos.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>

namespace
{
const QString kNombreCliente = QStringLiteral("NombreCliente");
const QString kNoExisteCliente = QStringLiteral("¡ No existe el cliente !");
} // namespace

// The member grid: a member code that is no customer keeps the cell, and entering the grid
// saves the header first.
class TRejillaLineasCentral : public TXOQDBGrid
{
public:
    TRejillaLineasCentral(TfFACTCENT* Ventana, QWidget* parent)
        : TXOQDBGrid(parent)
        , m_ventana(Ventana)
    {
    }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // setCurrentIndex below calls this method again, and m_volviendo keeps that second call
        // from checking and refusing once more. The check runs when the cursor leaves column 0, to
        // another column or another row.
        if (!m_volviendo && previous.isValid() && previous != current && previous.column() == 0 &&
            !m_ventana->SalirColumnaCliente()) {
            m_volviendo = true;
            // The row left may have gone with the move: with 5 rows remaining, row 5 is brought
            // back to row 4, the last one.
            setCurrentIndex(model()->index(qMin(previous.row(), model()->rowCount() - 1), 0));
            m_volviendo = false;
            return;
        }
        TXOQDBGrid::currentChanged(current, previous);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        if (m_ventana->EntrarEnLineas())
            SetSelectedIndex(0);
        TXOQDBGrid::focusInEvent(event);
    }

private:
    TfFACTCENT* m_ventana;
    bool m_volviendo = false;
};

TfFACTCENT::TfFACTCENT(QWidget* parent)
    : TfMaestroFicha(QStringLiteral("TfFACTCENT"), QStringLiteral("CENTRAL"), TTipoClave::Entero16,
                     parent)
{
    QFormLayout* general = NuevaPagina(QStringLiteral("pagGeneral"), QStringLiteral("General"));
    EditCodigoClientePrincipal = NuevoEdit(general, QStringLiteral("CodigoClientePrincipal"),
                                           QStringLiteral("Clte.Principal"));
    EditCodigoClientePrincipal->OnDblClick = [this](QObject* s) {
        EditCodigoClientePrincipalDblClick(s);
    };
    EditNombreClientePrincipal = new QLabel(Cuerpo());
    EditNombreClientePrincipal->setObjectName(QStringLiteral("EditNombreClientePrincipal"));
    general->addRow(QString(), EditNombreClientePrincipal);
    // The name is not a column of the table, so it is looked up again at each data change; a
    // closed table gives an empty label.
    DataSource1->OnDataChange = [this](TDataSource*, TField*) {
        EditNombreClientePrincipal->setText(NombreCliente(
            Table1->Active() ? Table1->FieldByName(QStringLiteral("CodigoClientePrincipal"))->Value()
                             : QVariant()));
    };

    Table2 = new TXOQTable(this);
    Table2->SetName(QStringLiteral("Table2"));
    Table2->SetTableName(NombreTablaReal(QStringLiteral("LCENTRAL")));
    // The lines follow the header by hand (RegistroCambiado); the link is named for the copy
    // to other companies, which copies the lines of every central it copies.
    Table2->SetMasterFields(QStringLiteral("Codigo"));
    Table2->DataSet()->AddField(kNombreCliente, ftString, 40, fkCalculated);
    Table2->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        ds->FieldByName(kNombreCliente)
            ->SetValue(NombreCliente(ds->FieldByName(QStringLiteral("CodigoCliente"))->Value()));
    };
    // Fixes the number that NuevaLinea then writes to the line: a highest Linea of 4 gives 5.
    // Without lines MAX returns NULL, which reads as 0, so the first line is 1.
    Table2->DataSet()->BeforeInsert = [this](TDataSet*) {
        TSqlConnection* conexion = Table1->Conexion();
        const TSqlResult r =
            conexion ? conexion->Execute(
                           QStringLiteral("SELECT MAX(Linea) FROM LCENTRAL WHERE Codigo = ?"),
                           {Table1->FieldByName(CampoClave)->AsInteger()})
                     : TSqlResult{};
        ContadorLineas = (r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0) + 1;
    };
    Table2->OnNewRecord = [this](TDataSet* ds) { NuevaLinea(ds); };
    // Covers a line posted without leaving the member cell, which the grid's own check would not
    // see.
    Table2->DataSet()->BeforePost = [this](TDataSet*) {
        if (!SalirColumnaCliente())
            Abort();
    };
    DataSource2 = new TXOQDataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->SetTabla(Table2);
    DataSource2->AutoEdit = true;
    // Nothing happens when the lines are in browse state: the buttons then stay as they are set
    // elsewhere.
    DataSource2->FOldStateChangeEvent = [this](TDataSource*) {
        // The lines' state drives the commands too.
        const bool lineaEditada = Table2->Active() && Table2->State() != dsBrowse;
        if (lineaEditada) {
            pbConforme->setEnabled(true);
            pbCancelar->setEnabled(true);
            pbAgregar->setEnabled(false);
            pbEliminar->setEnabled(false);
        }
    };
    DBGrid1 = new TRejillaLineasCentral(this, Cuerpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    TColumn* cliente = DBGrid1->Columns.Add();
    cliente->FieldName = QStringLiteral("CodigoCliente");
    cliente->Title.Caption = QStringLiteral("Cliente");
    TColumn* nombre = DBGrid1->Columns.Add();
    nombre->FieldName = kNombreCliente;
    nombre->Title.Caption = QStringLiteral("Nombre");
    nombre->ReadOnly = true;
    DBGrid1->SetDataSource(DataSource2);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0 || !Table2->Active())
            return;
        const QVariant v = BuscarRegistro(QStringLiteral("CLIENTE"), 0);
        // The search may hand back the code itself or a list whose first value is the code; an
        // empty text counts as no choice.
        const QString codigo =
            v.typeId() == QMetaType::QString ? v.toString() : v.toList().value(0).toString();
        if (codigo.isEmpty())
            return;
        // A line already being edited or inserted keeps its state, so the chosen code lands in it.
        if (Table2->State() == dsBrowse)
            Table2->Edit();
        Table2->FieldByName(QStringLiteral("CodigoCliente"))->SetValue(codigo.toInt());
    });
    general->addRow(DBGrid1);
    Iniciar();
}

QString TfFACTCENT::NombreCliente(const QVariant& Codigo) const
{
    // An empty result covers a code that is no positive number, a missing connection, a failed
    // query and an unknown customer alike. Callers can't tell these apart, which is why
    // SalirColumnaCliente asks a second time.
    bool ok = false;
    const qlonglong codigo = Codigo.toLongLong(&ok);
    TSqlConnection* conexion = const_cast<TXOQTable*>(Table1)->Conexion();
    if (!ok || codigo <= 0 || !conexion)
        return {};
    const TSqlResult r =
        conexion->Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {codigo});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

int TfFACTCENT::CentralDeCliente(TSqlConnection& Conexion, int CodigoCliente)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT MIN(Codigo) FROM LCENTRAL WHERE CodigoCliente = ?"), {CodigoCliente});
    // MIN over no rows still returns one row, holding NULL, and toInt makes it 0. A customer
    // listed in centrals 3 and 7 gets 3.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
}

void TfFACTCENT::RegistroCambiado()
{
    if (!Table1->Active() || !Table2->Active())
        return;
    const QVariant codigo = Table1->FieldByName(CampoClave)->AsInteger();
    // Equal lower and upper bounds leave just the lines of this central.
    Table2->SetRange({codigo}, {codigo});
}

void TfFACTCENT::NuevaLinea(TDataSet* DataSet)
{
    DBGrid1->SetSelectedIndex(0);
    DataSet->FieldByName(QStringLiteral("Codigo"))->SetValue(Table1->FieldByName(CampoClave)->AsInteger());
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(ContadorLineas);
}

bool TfFACTCENT::SalirColumnaCliente()
{
    if (!Table2->Active() || Table2->State() == dsBrowse)
        return true;
    const QVariant codigo = Table2->FieldByName(QStringLiteral("CodigoCliente"))->Value();
    // An empty code passes, so a line just begun can be left again.
    if (ClaveVacia(codigo))
        return true;
    // A customer stored with a blank name would look unknown by name alone, so the record itself
    // is looked for before refusing.
    if (!NombreCliente(codigo).isEmpty() ||
        (ModuloDatos && ModuloDatos->ExisteRegistroSinTabla(QStringLiteral("CLIENTE"),
                                                            codigo.toString())))
        return true;
    MensajeAviso(kNoExisteCliente);
    return false;
}

bool TfFACTCENT::EntrarEnLineas()
{
    // In browse state the header is already stored, so the answer is just whether there is one to
    // hang lines on.
    if (Estado() == TEstadoMaestro::Consulta)
        return !Table1->IsEmpty();
    return GrabarDatos();
}

bool TfFACTCENT::GrabarLinea()
{
    return GrabarLineaMaestro(Table2, DBGrid1);
}

void TfFACTCENT::pbConformeClick(QObject*)
{
    // A header that is refused stops here, leaving the line unsaved.
    if (Estado() != TEstadoMaestro::Consulta && !GrabarDatos())
        return;
    GrabarLinea();
}

void TfFACTCENT::pbCancelarClick(QObject*)
{
    // The line is dropped before the base class cancels the header.
    if (Table2->Active() && Table2->State() != dsBrowse)
        Table2->Cancel();
    TfMaestro::pbCancelarClick();
}

void TfFACTCENT::ListadoProgramable1Click(QObject*)
{
    if (!ModuloDatos || !ListadoProgramable1->Enabled())
        return;
    QString respuesta;
    const bool detalle = MensajeConfirmacion(QStringLiteral("¿Desea listar datos de la tabla de "
                                                            "Detalle?"),
                                             QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    ModuloDatos->ListadoProgramableTabla(detalle ? Table2->DataSet() : Table1->DataSet());
}

void TfFACTCENT::EditCodigoClientePrincipalDblClick(QObject*)
{
    if (Estado() == TEstadoMaestro::Consulta && !Table1->IsEmpty())
        Table1->Edit();
    // Still in browse state means there is no record to write to, as with an empty table.
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    const QVariant v = BuscarRegistro(QStringLiteral("CLIENTE"), 0);
    const QString codigo = v.typeId() == QMetaType::QString ? v.toString() : v.toList().value(0).toString();
    if (!codigo.isEmpty())
        Table1->FieldByName(QStringLiteral("CodigoClientePrincipal"))->SetValue(codigo.toInt());
}

bool TfFACTCENT::EliminarAsociados(const QString& Clave)
{
    TSqlConnection* conexion = Table1->Conexion();
    bool ok = false;
    const int codigo = Clave.toInt(&ok);
    if (!conexion || !ok)
        return false;
    // The lines go in the deletion's transaction: a central never loses only some of them.
    if (!conexion->Execute(QStringLiteral("DELETE FROM LCENTRAL WHERE Codigo = ?"), {codigo}).ok)
        return false;
    return TfMaestroFicha::EliminarAsociados(Clave);
}
