/*
 * Shows the analysis groups and contact persons that belong to the record open on a form.
 * ConstruirGrupos and ConstruirContactos create the tables and grids; Restringir then limits both
 * tables to the current code. The code comes from the m_codigo callback at the moment of each
 * call, so Restringir has to run again when the form moves to another record. Groups are edited in
 * their grid with a search filling the field, while contacts are read-only here and are changed in
 * a modal window. Two free functions open such a window and post rows still in edit.
 */
#include "sales/masters/GruposContactosCliente.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/dialogs/masters/TfGENECONT.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

#include <QPushButton>

// Titulo is also the key of the access check, so rewording a caller's title changes which
// permission is asked for. A refused access or a class that cannot be created ends the call
// without a message from here.
void AbrirMaestroGeneralModal(TForm* Ventana, const QString& Clase, const QString& Titulo)
{
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo))
        return;
    TForm* maestro = TRegistroClases::Instance().CrearVentana(Clase, Ventana);
    if (!maestro)
        return;
    maestro->ShowModal();
    maestro->deleteLater();
    // ShowModal returns once the master has closed, so this refresh picks up what was changed in
    // it.
    if (fGENEINIC)
        fGENEINIC->RefrescarTablasForm(Ventana);
}

// Stops at the first failure: with A, B and C in edit and B refused, A stays posted and C is not
// tried. Null, closed or merely browsed tables are skipped, so a call with nothing pending answers
// true.
bool GrabarTablasPendientes(std::initializer_list<TXOQTable*> Tablas)
{
    for (TXOQTable* t : Tablas) {
        if (!t || !t->Active() ||
            (t->DataSet()->State() != dsEdit && t->DataSet()->State() != dsInsert))
            continue;
        try {
            EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [t] {
                t->Post();
                return true;
            });
        } catch (const EAbort&) {
            return false; // the line's check said why; it stays to be corrected
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡ El registro no ha sido grabado !"));
            return false;
        }
    }
    return true;
}

TGruposContactosCliente::TGruposContactosCliente(TForm* Ventana, const QString& NombreTabla,
                                                 const QString& PerfilGA,
                                                 std::function<qint64()> Codigo)
    : QObject(Ventana)
    , m_ventana(Ventana)
    , m_nombreTabla(NombreTabla)
    , m_perfil(PerfilGA)
    , m_codigo(std::move(Codigo))
{
    BuscarGrupo = [](const QString& Filtro) {
        return BuscarRegistroConFiltro(QStringLiteral("GRANALIS"), 0, Filtro);
    };
}

// Pairs a table with its data source, which is named DS plus the table's name, as in DSGATablas.
// Nothing here opens the table.
TXOQTable* TGruposContactosCliente::Tabla(const QString& Nombre, const QString& Tabla)
{
    // Children of the window, so that the window opens, refreshes and closes them with its own.
    auto* t = new TXOQTable(m_ventana);
    t->SetName(Nombre);
    t->SetTableName(NombreTablaReal(Tabla));
    auto* ds = new TXOQDataSource(m_ventana);
    ds->setObjectName(QStringLiteral("DS") + Nombre);
    ds->SetTabla(t);
    ds->AutoEdit = true;
    t->MyDataSource = ds;
    return t;
}

void TGruposContactosCliente::ConstruirGrupos(TConstructorFicha& Ficha, TTabSheet* Pagina)
{
    GATablas = Tabla(QStringLiteral("GATablas"), QStringLiteral("GRANTAB"));
    DBGridGA = Ficha.Rejilla(Pagina, QStringLiteral("DBGridGA"), GATablas->MyDataSource,
                             {{QStringLiteral("GrupoAnalisis"), QStringLiteral("G.A.")}});
    // A new row receives the same two key values that Restringir ranges on; without them it would
    // fall outside the record's rows.
    GATablas->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("NombreTabla"))->SetAsString(m_nombreTabla);
        ds->FieldByName(QStringLiteral("ClaveTabla"))->SetAsString(QString::number(m_codigo()));
    };
    connect(DBGridGA, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == 0)
            BuscarGrupoAnalisis();
    });
}

void TGruposContactosCliente::ConstruirContactos(TConstructorFicha& Ficha, TTabSheet* Pagina)
{
    Contacto = Tabla(QStringLiteral("Contacto"), QStringLiteral("CONTACTO"));
    Contacto->SetReadOnly(true);
    DBGridContacto = Ficha.Rejilla(
        Pagina, QStringLiteral("DBGridContacto"), Contacto->MyDataSource,
        {{QStringLiteral("Nombre"), QStringLiteral("Nombre")},
         {QStringLiteral("Telefono"), QStringLiteral("Teléfono")},
         {QStringLiteral("Cargo"), QStringLiteral("Cargo/Ocupación")},
         {QStringLiteral("DirecCorreoElectronico"), QStringLiteral("Direc. Correo Electrónico")}});
    DBGridContacto->SetReadOnly(true);
    pbUsuarios_OtrasPersonasContacto =
        new TButton(Pagina, QStringLiteral("Agregar o Modificar Datos de Personas de Contacto"));
    pbUsuarios_OtrasPersonasContacto->setObjectName(QStringLiteral("pbUsuarios_OtrasPersonasContacto"));
    connect(pbUsuarios_OtrasPersonasContacto, &QPushButton::clicked, this, [this] { AbrirContactos(); });
    Ficha.Agregar(Pagina, {}, pbUsuarios_OtrasPersonasContacto);
}

// For customer 125 both ends of the range are (CLIENTE, 125). Code 0 becomes "-", which no code
// written as digits can equal. Tables not yet built or not open are passed over, so the range has
// to be set after opening.
void TGruposContactosCliente::Restringir()
{
    // The rows hang on the logical table name and the code as text; no record, no rows.
    const qint64 codigo = m_codigo();
    const QString clave = codigo ? QString::number(codigo) : QStringLiteral("-");
    for (TXOQTable* t : {GATablas, Contacto})
        if (t && t->Active())
            t->SetRange({m_nombreTabla, clave}, {m_nombreTabla, clave});
}

void TGruposContactosCliente::BuscarGrupoAnalisis()
{
    if (!GATablas || !GATablas->Active() || !m_codigo())
        return;
    const TDataSetState estado = GATablas->DataSet()->State();
    // A row already being edited or inserted is kept as it is. Otherwise an empty grid gets a new
    // row, whose key OnNewRecord fills in, since there is no current row to edit.
    if (estado != dsEdit && estado != dsInsert) {
        if (GATablas->IsEmpty())
            GATablas->Append();
        else
            GATablas->Edit();
    }
    const QString filtro = ModuloDatos ? ModuloDatos->FiltroGrupoAnalisis(m_perfil) : QString();
    const QVariant elegido = BuscarGrupo(filtro);
    // The search answers a list of key values, of which the first goes into the field; a null
    // answer leaves the field unchanged.
    if (!elegido.isNull())
        GATablas->FieldByName(QStringLiteral("GrupoAnalisis"))->SetValue(elegido.toList().value(0));
}

void TGruposContactosCliente::AbrirContactos()
{
    const qint64 codigo = m_codigo();
    if (!codigo)
        return;
    // The call below passes nothing about the record, so these static members carry it and must be
    // set before the window is created.
    TfGENECONT::NombreTablaContactos = m_nombreTabla;
    TfGENECONT::CodigoTablaContactos = QString::number(codigo);
    AbrirMaestroGeneralModal(m_ventana, QStringLiteral("TfGENECONT"),
                             QStringLiteral("Personas de Contacto"));
}
