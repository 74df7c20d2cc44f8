/*
 * Runs a window that edits one table record by record: it builds the table, the data source, the
 * button panel and the menu, then ties them together with events. A click calls an operation by
 * its name; the operation moves or changes the table, and the resulting state change comes back
 * through the data source to set which commands and key edits are enabled. Saving passes through
 * the table's own post events, so a row saved by a grid meets the same checks as one saved by a
 * command. Derived windows steer the steps by overriding hooks for defaults, checks, dependents
 * and texts. Iniciar has to follow construction, because it opens the tables and applies the first
 * state.
 */
#include "core/dialogs/masters/VentanaMaestro.h"

#include "core/dialogs/masters/MenuFicha.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/ReferenciasMaestros.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

TfMaestro::TfMaestro(const QString& Clase, const QString& NombreTabla,
                     const QString& CampoClaveTabla, TTipoClave TipoClave, QWidget* parent)
    : TForm(parent)
    , CampoClave(CampoClaveTabla)
    , Textos(TextosMaestro(Clase))
    , m_clase(Clase)
    , m_tabla(NombreTabla)
    , m_tipoClave(TipoClave)
{
    // Drops the first two characters of the class name and puts "f" in front: "TfGENEFILT" would
    // become "fGENEFILT".
    SetName(QStringLiteral("f") + Clase.mid(2));
    SetCaption(Textos.Titulo);
    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(NombreTablaReal(NombreTabla));
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Table1);
    DataSource1->AutoEdit = true;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CrearMenu();
    // The bar is taken from MainMenu1, so CrearMenu has to come first; in the same way
    // CrearPaneles must create PanelControl before the layout can take it.
    layout->setMenuBar(MainMenu1->Barra(this));
    CrearPaneles();
    layout->addWidget(PanelControl);
    m_cuerpo = new QWidget(this);
    layout->addWidget(m_cuerpo, 1);

    // These handlers are the only link from the table to the window: a new row is filled by
    // NuevaFila, each post is checked by AntesDeGrabar and followed up by DespuesDeGrabar. The
    // destructor clears them one by one, so a handler added here needs its line there.
    Table1->OnNewRecord = [this](TDataSet* ds) { NuevaFila(ds); };
    Table1->DataSet()->BeforePost = [this](TDataSet* ds) { AntesDeGrabar(ds); };
    Table1->DataSet()->AfterPost = [this](TDataSet* ds) { DespuesDeGrabar(ds); };
    DataSource1->FOldStateChangeEvent = [this](TDataSource*) { AplicarEstado(); };
    // Closing frees the window, so no pointer to it may be used after Close.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

TfMaestro::~TfMaestro()
{
    // Runs first, while the table, the data source and their handlers are still connected.
    DoDestroy();
    // The components outlive this part of the window while it is destroyed: none of their
    // events may reach it any more.
    DataSource1->FOldStateChangeEvent = nullptr;
    // Detached after its state handler is cleared, so that letting go of the table cannot call
    // AplicarEstado on a window half destroyed.
    DataSource1->SetDataSet(nullptr);
    Table1->OnNewRecord = nullptr;
    Table1->DataSet()->BeforePost = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
}

void TfMaestro::CrearPaneles()
{
    // The panels lay their children out by alignment, left to right.
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->setMinimumHeight(36);
    // F3 brings the focus here; from the panel the keyboard moves on through its buttons.
    PanelControl->setFocusPolicy(Qt::ClickFocus);
    PanelNavegador = new TPanel(PanelControl);
    PanelNavegador->SetName(QStringLiteral("PanelNavegador"));
    FijarAlign(PanelNavegador, alLeft);
    // One row per button: the member that receives it, its component name, its text and the
    // operation it calls. The row order is the order on screen. AplicarComandos finds buttons by
    // component name, so a name changed here must also change in the command lists.
    const struct {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        const char* operacion;
    } definiciones[] = {
        {&pbPrimero, "pbPrimero", "|<", "pbPrimeroClick"},
        {&pbAnterior, "pbAnterior", "<", "pbAnteriorClick"},
        {&pbSiguiente, "pbSiguiente", ">", "pbSiguienteClick"},
        {&pbUltimo, "pbUltimo", ">|", "pbUltimoClick"},
        {&pbAgregar, "pbAgregar", "Agregar", "AgregarClick"},
        {&pbEliminar, "pbEliminar", "Eliminar", "Eliminar1Click"},
        {&pbConforme, "pbConforme", "Conforme", "pbConformeClick"},
        {&pbCancelar, "pbCancelar", "Cancelar", "pbCancelarClick"},
        {&pbRefrescar, "pbRefrescar", "Refrescar", "pbRefrescarClick"},
        {&pbSalir, "pbSalir", "Salir", "pbSalirClick"},
    };
    for (const auto& d : definiciones) {
        auto* boton = new TButton(PanelNavegador, QString::fromUtf8(d.texto));
        boton->SetName(QString::fromLatin1(d.nombre));
        // The lambda keeps a copy of the pointer, not a reference to the row, because the array is
        // gone when this method returns; the string literal it points to lasts as long as the
        // program.
        const char* operacion = d.operacion;
        connect(boton, &QPushButton::clicked, this,
                [this, operacion] { InvocarOperacionUnaVez(this, operacion); });
        FijarAlign(boton, alLeft);
        // Cancelling throws the edit away: the value being typed is not checked first.
        boton->DescartaEdicion = d.boton == &pbCancelar;
        *d.boton = boton;
    }
}

void TfMaestro::CrearMenu()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The window itself derives from TMenuFicha, so this assignment fills only that base part, and
    // entries such as Agregar or Buscar can then be used as plain members.
    static_cast<TMenuFicha&>(*this) = CrearMenuFicha(this, MainMenu1);
}

void TfMaestro::Iniciar()
{
    // The window's own table and state handlers run after the components' own.
    Table1->Loaded();
    // Both components are completed before the tables are opened, so the opening already finds the
    // handlers in place.
    DataSource1->Loaded();
    if (fGENEINIC) {
        fGENEINIC->AbrirTablasForm(this);
        if (fGENEINIC->TeclasEstandar)
            fGENEINIC->TeclasEstandar->Instalar(this);
    }
    // Applied explicitly, so the commands are right even when there is no fGENEINIC and no table
    // was opened. It calls virtual methods, which in the constructor would not yet reach the
    // derived window's overrides.
    AplicarEstado();
    pbSalir->setFocus(Qt::OtherFocusReason);
    DoCreate();
}

TEstadoMaestro TfMaestro::Estado() const
{
    // A closed table counts as Consulta, so callers may ask for the state at any time.
    return Table1->Active() ? EstadoMaestro(Table1->State()) : TEstadoMaestro::Consulta;
}

bool TfMaestro::AgregarConDuplicacionActivo() const
{
    // The mode has no flag of its own: the caption of the Agregar entry holds it. The comparison
    // is exact, with the ampersand and the accent, so changing that text turns duplication off.
    return Agregar->Caption() == QStringLiteral("&Agregar con Duplicación");
}

QString TfMaestro::ClaveActual() const
{
    // A composite key is joined with "|" in the order of CamposClaveCompuesta: the values 12 and
    // A5 give "12|A5". A field that is not found leaves its place empty, so the number of parts
    // stays the same; with the table closed, two fields give "|".
    if (!CamposClaveCompuesta.isEmpty()) {
        QStringList valores;
        for (const QString& nombre : CamposClaveCompuesta) {
            TField* parte = Table1->Active() ? Table1->FindField(nombre) : nullptr;
            valores << (parte ? parte->AsString() : QString());
        }
        return valores.join(QLatin1Char('|'));
    }
    TField* campo = Table1->Active() ? Table1->FindField(CampoClave) : nullptr;
    return campo ? campo->AsString() : QString();
}

void TfMaestro::AplicarEstado()
{
    const TEstadoMaestro estado = Estado();
    AplicarComandos(estado);
    AplicarEstadoClave(ClaveEditable(estado));
}

void TfMaestro::AplicarComandos(TEstadoMaestro Estado)
{
    // Accepts a button or a menu entry under the same name; a name that matches neither is passed
    // over, so the lists may hold commands a window lacks.
    const auto habilitar = [this](const QString& Nombre, bool Habilitado) {
        QObject* c = FindComponent(Nombre);
        if (auto* w = qobject_cast<QWidget*>(c))
            w->setEnabled(Habilitado);
        else if (auto* m = qobject_cast<TMenuItem*>(c))
            m->SetEnabled(Habilitado);
    };
    // The order of the passes matters, as a later one overrides an earlier one. The ban on writing
    // comes last, so that nothing enables a writing command again.
    for (const QStringList* lista : {&ComandosConsulta(), &ComandosEdicion()})
        for (const QString& nombre : *lista)
            habilitar(nombre, ComandoHabilitado(nombre, Estado));
    // Commands served by windows of other parts stay off while those are not in the program.
    AplicarEstadoMenuFicha(*this, Estado, ModuloDatos != nullptr);
    // A user who may only read gets none of the commands that write, buttons or menu entries.
    if (EscrituraBloqueada())
        for (const QString& nombre : ComandosEscritura())
            habilitar(nombre, false);
}

// ---- navigation ----

void TfMaestro::pbPrimeroClick(QObject*)
{
    Table1->First();
}

void TfMaestro::pbUltimoClick(QObject*)
{
    Table1->Last();
}

void TfMaestro::pbAnteriorClick(QObject*)
{
    // The end is tested after the move, so the message answers an attempt to move on, not the mere
    // opening of the window.
    Table1->Prior();
    if (Table1->Bof())
        MensajeInformacion(MensajeExtremo(true));
}

void TfMaestro::pbSiguienteClick(QObject*)
{
    Table1->Next();
    if (Table1->Eof())
        MensajeInformacion(MensajeExtremo(false));
}

void TfMaestro::IrPanelControl1Click(QObject*)
{
    PanelControl->setFocus(Qt::OtherFocusReason);
}

void TfMaestro::pbSalirClick(QObject*)
{
    Close();
}

void TfMaestro::pbRefrescarClick(QObject*)
{
    if (fGENEINIC)
        fGENEINIC->RefrescarTablasForm(this, QStringLiteral("Apertura/Cierre"));
}

// ---- adding ----

void TfMaestro::AgregarClick(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta)
        return;
    // Noted before the insertion, while the record to copy is still the current one; NuevaFila
    // reads it later. An empty text means there is nothing to duplicate.
    PosicionRegistroDuplicacion =
        ModuloDatos && !Table1->IsEmpty() ? ModuloDatos->PosicionActual(Table1->DataSet())
                                          : QString();
    EnfocarClave();
    if (EnRejilla())
        Table1->Append();
    else
        Table1->Insert();
    // Asked for again because the insertion changes the state, and with it AplicarEstado decides
    // anew whether the key can be edited.
    EnfocarClave();
}

// Each step may overwrite the one before: defaults, then the duplicated record, then the cleaning
// of its secrets, then the window's own hook. A numbered key goes in last, so it replaces a copied
// one. If the counter offers 8 but 8 was the last code deleted, the larger of 8 and 8 + 1 is
// taken, and 9 is proposed.
void TfMaestro::NuevaFila(TDataSet* DataSet)
{
    const QVariantMap defecto = ValoresNuevaFila();
    for (auto it = defecto.cbegin(); it != defecto.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
    if (AgregarConDuplicacionActivo() && ModuloDatos && !PosicionRegistroDuplicacion.isEmpty()) {
        ModuloDatos->AgregarConDuplicacion(DataSet, m_tabla, PosicionRegistroDuplicacion);
        const TSecretosDuplicacion secretos = Secretos();
        if (!secretos.Vacio()) {
            // The cleaning sees the whole row as a map and answers only the fields to change, so
            // the others are not written again.
            QVariantMap fila;
            for (int i = 0; i < DataSet->FieldCount(); ++i)
                fila.insert(DataSet->Fields(i)->FieldName(), DataSet->Fields(i)->Value());
            const QVariantMap cambios = LimpiezaSecretos(fila, secretos);
            for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
                DataSet->FieldByName(it.key())->SetValue(it.value());
        }
        FilaDuplicada(DataSet);
    }
    // A deleted record's code is not proposed again: the user may still type it.
    if (ClaveNumerada() && ModuloDatos)
        DataSet->FieldByName(CampoClave)->SetValue(
            std::max<qint64>(ModuloDatos->ContadorLinea(m_tabla, 1),
                             UltimoCodigoEliminado(m_tabla) + 1));
}

// Unlike AgregarClick it leaves PosicionRegistroDuplicacion alone: with duplication on, continuous
// entry keeps copying the record from which the adding began.
void TfMaestro::IniciarSiguiente()
{
    EnfocarClave();
    if (EnRejilla())
        Table1->Append();
    else
        Table1->Insert();
    EnfocarClave();
}

// ---- key ----

bool TfMaestro::ExisteClave(const QVariant& Valor)
{
    // Looks at one key field only; a window with more key fields has to override it. It also
    // answers false without a connection or when the query fails, so false does not prove that the
    // key is free.
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion)
        return false;
    const TSqlResult r = conexion->Execute(QStringLiteral("SELECT COUNT(*) FROM ") +
                                               Table1->TableName() + QStringLiteral(" WHERE ") +
                                               CampoClave + QStringLiteral(" = ?"),
                                           {Valor});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

bool TfMaestro::SalirClave(const QVariant& Valor)
{
    // Called when the key edit loses the focus; true lets the focus move on. Heading for Cancelar
    // or leaving the key empty ends the edit without a message.
    if (QApplication::focusWidget() == pbCancelar || ClaveVacia(Valor)) {
        Table1->Cancel();
        return false;
    }
    const QString limite = ComprobarLimiteClave(m_tipoClave, Valor);
    if (!limite.isEmpty()) {
        MensajeAviso(limite);
        return false;
    }
    // Only a new row is looked up, since an existing record would find itself.
    if (Estado() == TEstadoMaestro::Insercion && ExisteClave(Valor)) {
        const TClaveRepetida accion = ClaveRepetida();
        // The new row is cancelled before the message and the search, because FindKey moves to
        // another record. Valor still holds the typed key by then. With Mantener the row stays
        // open for another key to be typed.
        if (accion != TClaveRepetida::Mantener)
            Table1->Cancel();
        MensajeAviso(TextosComunes::YaExisteRegistro);
        if (accion == TClaveRepetida::IrAExistente)
            Table1->FindKey({Valor});
        return false;
    }
    return true;
}

// A field without a forced list, or one the table lacks, is accepted; otherwise the refusal is
// reported here, so callers need no message of their own.
bool TfMaestro::ValorAceptado(const QString& Campo) const
{
    const auto it = ListasForzadas.constFind(Campo);
    if (it == ListasForzadas.cend())
        return true;
    TField* campo = Table1->FindField(Campo);
    if (!campo || ValorEnLista(campo->AsString(), it.value()))
        return true;
    ValorNoAceptado(Campo, campo->AsString());
    return false;
}

bool TfMaestro::ListasCorrectas() const
{
    // Stops at the first refused value, so the user gets one message at a time.
    for (auto it = ListasForzadas.cbegin(); it != ListasForzadas.cend(); ++it)
        if (!ValorAceptado(it.key()))
            return false;
    return true;
}

// ---- saving ----

void TfMaestro::AntesDeGrabar(TDataSet* DataSet)
{
    // Kept because after the post the table no longer says whether the row was new;
    // DespuesDeGrabar needs to know.
    EstadoAnterior = DataSet->State();
    const QVariant clave = DataSet->FieldByName(CampoClave)->Value();
    const QString limite = ComprobarLimiteClave(m_tipoClave, clave);
    // An empty key stops the post silently, while a key beyond its limits is explained first.
    // Abort leaves by an exception, so nothing below it runs, and Grabar recognises it as a
    // refusal already dealt with.
    if (ClaveVacia(clave) || !limite.isEmpty()) {
        if (!limite.isEmpty())
            MensajeAviso(limite);
        Abort();
    }
    // With the focus on Cancelar the lists and the row check are skipped, but the key check above
    // still holds. ComprobarFila runs only once the lists are accepted.
    if (QApplication::focusWidget() != pbCancelar && (!ListasCorrectas() || !ComprobarFila()))
        Abort();
    if (fGENEINIC)
        fGENEINIC->DataSetBeforePostStandard(DataSet);
}

void TfMaestro::DespuesDeGrabar(TDataSet* DataSet)
{
    if (fGENEINIC)
        fGENEINIC->DataSetAfterPostStandard(DataSet);
    // Continuous entry when the grid saved the row itself; a save through the commands starts
    // the next row on its own.
    if (!m_grabando && EstadoAnterior == dsInsert && SiguienteTrasGrabar())
        QTimer::singleShot(0, this, [this] {
            // Checked again because this runs from the event loop, after the post has finished; by
            // then the table may have been closed or another edit begun. The timer is bound to the
            // window and dies with it.
            if (Table1->Active() && Estado() == TEstadoMaestro::Consulta)
                IniciarSiguiente();
        });
}

bool TfMaestro::Grabar(bool PorConforme)
{
    // Read before the post, which changes it; the choice of message and the continuous entry below
    // depend on the state at the start.
    const TEstadoMaestro estado = Estado();
    // m_grabando stops a second save from starting inside the first, and tells DespuesDeGrabar
    // that this method will start the next row itself. Every way out below has to clear it.
    if (estado == TEstadoMaestro::Consulta || m_grabando)
        return false;
    m_grabando = true;
    bool grabado = false;
    bool tratado = false;
    try {
        // Whatever the post events write shares the transaction with the record. Without fGENEINIC
        // the database is passed as null.
        grabado = EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [this] {
            Table1->Post();
            return true;
        });
    } catch (const EAbort&) {
        // A check refused the record and said why; it stays as it is, to be corrected.
        m_grabando = false;
        return false;
    } catch (const std::exception& e) {
        grabado = false;
        tratado = TratarFalloGrabacion(estado, &e);
    }
    m_grabando = false;
    if (!grabado) {
        // Reached with a null exception both when the transaction answered false and when the
        // exception above was not dealt with, so an override of TratarFalloGrabacion must cope
        // with null.
        if (tratado || TratarFalloGrabacion(estado, nullptr))
            return false;
        // A failed change is thrown away and the stored record shows again; a failed insertion
        // stays open, so what was typed is not lost.
        if (estado == TEstadoMaestro::Edicion) {
            Table1->Cancel();
            MensajeAviso(Textos.FalloModificar);
        } else {
            MensajeAviso(PorConforme ? Textos.FalloConforme : Textos.FalloInsertar);
        }
        return false;
    }
    if (estado == TEstadoMaestro::Insercion && ContinuarTrasGrabar())
        IniciarSiguiente();
    return true;
}

bool TfMaestro::GrabarDatos()
{
    return Grabar(false);
}

void TfMaestro::pbConformeClick(QObject*)
{
    Grabar(true);
}

void TfMaestro::pbCancelarClick(QObject*)
{
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    // The hook runs while the edited values can still be read.
    AntesDeCancelar();
    Table1->Cancel();
}

// ---- deleting ----

bool TfMaestro::Eliminar(const QString& Pregunta, const QString& Fallo)
{
    QString respuesta;
    // Only the exact answer "SI" deletes; the default passed is "NO".
    if (MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return false;
    return EliminarActual(Fallo);
}

// Deletes the current record without asking, so the question belongs to the caller. A reason
// against it is shown before anything is touched.
bool TfMaestro::EliminarActual(const QString& Fallo)
{
    const QString motivo = MotivoNoEliminar();
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        return false;
    }
    // Remembered before the deletion: a deletion undone later only leaves a code unused.
    RecordarCodigoEliminado(m_tabla, Table1->FieldByName(CampoClave)->Value());
    bool eliminado = false;
    try {
        eliminado = EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [this] {
            // Dependents go before the record they belong to, in the same transaction; if they
            // refuse, the record is not deleted.
            if (!EliminarDependientes())
                return false;
            Table1->Delete();
            return true;
        });
    } catch (const std::exception&) {
        // An exception ends like a refusal: the user reads Fallo, not the text of the exception.
        eliminado = false;
    }
    if (!eliminado)
        MensajeAviso(Fallo);
    return eliminado;
}

void TfMaestro::Eliminar1Click(QObject*)
{
    if (!Table1->Active() || !EliminacionPermitida(Estado(), Table1->IsEmpty()))
        return;
    Eliminar(PreguntaEliminar(), FalloEliminar());
}

QString TfMaestro::FalloEliminar() const
{
    return Textos.FalloEliminar.isEmpty() ? TextosComunes::NoEliminable : Textos.FalloEliminar;
}

QString TfMaestro::MotivoNoEliminar()
{
    // An empty answer means the deletion may go ahead, and that is also the answer with the table
    // closed or without its key field.
    TField* clave = Table1->Active() ? Table1->FindField(CampoClave) : nullptr;
    return clave ? MotivoNoEliminarMaestro(m_tabla, clave->Value()) : QString();
}

QString TfMaestro::PreguntaEliminar() const
{
    return Textos.PreguntaEliminar.isEmpty() ? TextosComunes::PreguntaEliminarRegistro
                                             : Textos.PreguntaEliminar;
}

bool TfMaestro::EliminarLinea(Qt::KeyboardModifiers Modificadores)
{
    if (!Table1->Active() || Table1->IsEmpty() ||
        !EliminacionLineaPermitida(Estado(), Modificadores))
        return false;
    return Eliminar(TextosComunes::PreguntaEliminarLinea, TextosComunes::LineaNoEliminable);
}

bool TfMaestro::EliminarRegistroMultiple()
{
    // Asks nothing for each record: EliminacionMultiple1Click hands over its question for the
    // whole set.
    return EliminarActual(FalloEliminar());
}

// Every record goes through the window's own deletion, as the Eliminar command deletes it: a
// record deleted row by row would leave behind what its deletion takes with it (a note's lines
// and stock movements) and skip its refusals (an invoiced note).
void TfMaestro::EliminacionMultiple1Click(QObject*)
{
    if (!ModuloDatos || Estado() != TEstadoMaestro::Consulta || !Table1->Active())
        return;
    // Records are found again by their primary key: the one the table browses by may repeat.
    QStringList campos = ModuloDatos->NombreCamposIndice(Table1, QString())
                             .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Without primary key fields the browsing index has to serve; with neither, records could not
    // be found again and nothing is deleted.
    if (campos.isEmpty())
        campos = Table1->NombresCamposIndice;
    if (campos.isEmpty())
        return;
    // The keys are collected by a callback, and each deletion finds its record by value, because
    // deleting moves the table's position.
    ModuloDatos->EliminacionMultipleRegistros(
        PreguntaEliminacionMultiple(), [this, campos] { return ClavesActivas(campos); },
        [this, campos](const QVariant& Clave) {
            // A record that went with an earlier one is no longer there to delete.
            if (!Table1->Locate(campos.join(QLatin1Char(';')), Clave))
                return true;
            // The answer tells whether this record went; one already gone counts as deleted above.
            return EliminarRegistroMultiple();
        });
    // Reloads the window's tables, since the collecting and the deletions have left the position
    // elsewhere.
    pbRefrescarClick();
}

QVariantList TfMaestro::ClavesActivas(const QStringList& Campos)
{
    QVariantList claves;
    // Walks the table as it is now ranged and filtered, and leaves it at the end: the caller has
    // to restore the position if it matters.
    for (Table1->First(); !Table1->Eof() && !Table1->IsEmpty(); Table1->Next()) {
        QVariantList valores;
        for (const QString& campo : Campos)
            valores << Table1->FieldByName(campo)->Value();
        // One field gives the bare value, such as 7; several give a list, such as 12 and A5, in
        // the order of Campos, the order in which Locate is given the fields.
        claves << (valores.size() == 1 ? valores.first() : QVariant(valores));
    }
    return claves;
}

// ---- commands served by other windows ----

void TfMaestro::Buscar1Click(QObject*)
{
    // The command is reached by name as well as from the menu, so its enabled state is tested here
    // again.
    if (Buscar->Enabled())
        BuscarEnTabla(Table1, IndiceBusqueda);
}

void TfMaestro::FiltrarRegistros1Click(QObject*)
{
    if (!FiltrarRegistros1->Enabled())
        return;
    // The window is created without a parent, so the pointer owns it and destroys it on return. If
    // the class cannot be created, the cast gives null and nothing happens.
    std::unique_ptr<TForm> ventana(
        TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENEFILT"), nullptr));
    if (auto* filtro = qobject_cast<TfGENEFILT*>(ventana.get()))
        filtro->FiltrarRegistros(Table1);
}

void TfMaestro::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    if (!CopiarRegistrosaOtrasEmpresas1->Enabled())
        return;
    // What must never leave this company is taken out of the copied records in the same
    // transaction as the copy.
    CopiarTablaAOtrasEmpresas(Table1, TablasLineasCopia(),
                              [this](const QString& BaseDatos) { return QuitarSecretosCopiados(BaseDatos); });
}

// Works on the copies in the other company's database and leaves the source records alone; false
// means that the cleaning could not be completed.
bool TfMaestro::QuitarSecretosCopiados(const QString& BaseDatos)
{
    const TSecretosDuplicacion secretos = Secretos();
    if (secretos.Vacio())
        return true;
    QStringList claves;
    // Takes the table's first fields as its key, as many as the index has, so the key columns must
    // come first in the table. Without any, a copied record could not be addressed and the method
    // answers false.
    for (int i = 0; i < Table1->IndexFieldCount() && i < Table1->FieldCount(); ++i)
        claves << Table1->Fields(i)->FieldName();
    // Holds the fields that are secret as a whole and the memo fields in which only certain keys
    // are; LimpiezaSecretos needs the current text of the latter.
    QStringList columnas = secretos.Campos;
    for (auto it = secretos.ClavesMemo.cbegin(); it != secretos.ClavesMemo.cend(); ++it)
        columnas << it.key();
    if (claves.isEmpty())
        return false;
    // Keeps what follows the last dot, so "dbo.ARTICULO" gives "ARTICULO", to which the other
    // database's name is then put in front.
    const QString tabla = Table1->TableName().section(QLatin1Char('.'), -1);
    const QString destino = BaseDatos + QStringLiteral(".dbo.") + tabla;
    // Limits the work to the records the window holds; an empty range means the whole table.
    const QString rango = Table1->CalculaRangoFiltro();
    const QString tupla =
        claves.size() == 1 ? claves.front() : "(" + claves.join(QStringLiteral(", ")) + ")";
    TSqlConnection& c = Table1->Database()->Conexion();
    const TSqlResult filas = c.Execute(
        "SELECT " + claves.join(", ") + ", " + columnas.join(", ") + " FROM " + destino +
        " WHERE " + tupla + " IN (SELECT " + claves.join(", ") + " FROM " + tabla +
        (rango.isEmpty() ? QString() : " WHERE (" + rango + ")") + ")");
    if (!filas.ok)
        return false;
    for (const auto& fila : filas.rows) {
        QVariantMap valores;
        // The query returns the key columns first, so the secret ones start after them: with two
        // key fields, the first secret column is at position 2.
        for (int i = 0; i < columnas.size(); ++i)
            valores.insert(columnas[i], fila.value(claves.size() + i));
        const QVariantMap cambios = LimpiezaSecretos(valores, secretos);
        // Nothing to clean in this record, so no update is sent; one without assignments would not
        // be valid SQL.
        if (cambios.isEmpty())
            continue;
        QStringList asignaciones, condiciones;
        QVariantList parametros;
        // The parameters must follow the order of the question marks: first the new values of SET,
        // then the key values of WHERE. One change and two key fields make three parameters.
        for (auto it = cambios.cbegin(); it != cambios.cend(); ++it) {
            asignaciones << it.key() + " = ?";
            parametros << it.value();
        }
        for (int i = 0; i < claves.size(); ++i) {
            condiciones << claves[i] + " = ?";
            parametros << fila.value(i);
        }
        if (!c.Execute("UPDATE " + destino + " SET " + asignaciones.join(", ") + " WHERE " +
                           condiciones.join(" AND "),
                       parametros)
                 .ok)
            return false;
    }
    return true;
}

void TfMaestro::ListadoProgramable1Click(QObject*)
{
    if (ModuloDatos && ListadoProgramable1->Enabled())
        ModuloDatos->ListadoProgramableTabla(Table1->DataSet());
}

void TfMaestro::DocumentacionElectronica1Click(QObject*)
{
    // Needs a current record, as its key is passed on; a composite key arrives joined with "|", as
    // ClaveActual builds it.
    if (ModuloDatos && DocumentacionElectronica1->Enabled() && !Table1->IsEmpty())
        ModuloDatos->DocumentacionElectronica(Table1->TableName(), ClaveActual());
}
