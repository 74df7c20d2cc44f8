/*
 * Builds and drives the entry window for DuZU transport documents: a header bound to Table1 and a
 * grid of carried documents bound to Table2, tied to the header by NumeroDocumento. The
 * constructor creates the controls, wires the callbacks, opens the tables and moves to the last
 * document. The command buttons take the stored number from DocumentoActual, pass the work to
 * m_documentos, and call Refrescar when rows were written outside the two tables. Lines are
 * checked by ValidacionLinea, on leaving a column and again before the post. The header has to be
 * posted before its lines, which is the order GrabarDatos keeps.
 */
#include "sales/deliverynotes/TfFACTFDCA.h"

#include "sales/deliverynotes/TfFACTFDCADocumentos.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace
{
// These spellings are compared with the grid's FieldName and passed to FieldByName, so they must
// match the table columns exactly.
const QString kNumeroDocumento = QStringLiteral("NumeroDocumento");
const QString kTipo = QStringLiteral("TipoDocumentoAux");
const QString kNumeroAux = QStringLiteral("NumeroDocumentoAux");

// The notification channel is stored as "0", "1", "2" and shown by name.
class TComboCanal : public TDBComboBox
{
public:
    explicit TComboCanal(QWidget* Padre) : TDBComboBox(Padre)
    {
        // A pure drop-down keeps the user from typing a text that has no position in the list.
        SetStyle(csDropDownList);
        // The position in this list is the stored value: SMS is entry 1 and is saved as "1".
        // Reordering or inserting entries would change the meaning of the rows already saved.
        SetItems({QStringLiteral("Email"), QStringLiteral("SMS"), QStringLiteral("WhatsApp")});
    }

protected:
    // Shows the stored digit as a selection: "2" selects WhatsApp, while "", "x" or "3" selects
    // nothing. The ok flag matters because toInt gives 0 for text that is no number, and that
    // would show as Email.
    void MostrarCampo() override
    {
        bool ok = false;
        const int i = Field() ? Field()->AsString().toInt(&ok) : -1;
        setCurrentIndex(ok && i >= 0 && i < count() ? i : -1);
    }
    // No selection is written as an empty text, not as "-1", so that the validation report sees
    // the channel as missing.
    void LeerControl() override
    {
        if (TField* campo = Field())
            campo->SetAsString(currentIndex() < 0 ? QString() : QString::number(currentIndex()));
    }
};

// True while a table holds changes not yet posted, for a new row as well as for an existing one. A
// closed table counts as having none.
bool AbiertaEnEdicion(TXOQTable* Tabla)
{
    return Tabla->Active() && (Tabla->State() == dsEdit || Tabla->State() == dsInsert);
}
} // namespace

TfFACTFDCA::TfFACTFDCA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTFDCA"), QStringLiteral("DUZU"), kNumeroDocumento, TTipoClave::Entero32, parent)
{
    Textos = {Titulo(),
              QStringLiteral("El registro no ha sido grabado."),
              QStringLiteral("El registro no ha sido grabado."),
              QStringLiteral("El registro no ha sido grabado."),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("No se ha podido eliminar el registro.")};
    SetCaption(Titulo());
    IndiceMaestro = kNumeroDocumento;
    // Created before the tables open, because the overrides and handlers that run from then on use
    // m_documentos. Without a main window it gets a null database, and then no query may be run
    // through it.
    m_documentos = std::make_unique<TDocumentosDuZU>(fGENEINIC ? fGENEINIC->Database : nullptr);
    CarpetaLogo = ConfiguracionInicio().CarpetaDatos;
    // An empty default selects the plain search. The carrier search passes none, while
    // AgregarDocumentoAux passes "0" and so takes the variant with a proposed value.
    BuscarDocumento = [](const QString& Tabla, const QString& Defecto) {
        return Defecto.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConDefecto(Tabla, 0, {}, Defecto);
    };
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearLineas();
    CrearComandos();
    // Set after CrearComandos because MostrarDocumentacion writes on pbDocumentacionElectronica,
    // which is null until the buttons exist.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { MostrarDocumentacion(); };
    Iniciar();
    // Table2 and its source are created by hand in CrearLineas, so they are told here that their
    // setup is complete, before the form's tables are opened.
    Table2->Loaded();
    DataSource2->Loaded();
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    // With the table closed or empty there is no row to go to, and DocumentoActual then answers 0.
    if (Table1->Active() && !Table1->IsEmpty())
        Table1->Last();
    // Sets the button's text also when no scroll took place, as with an empty table.
    MostrarDocumentacion();
}

TfFACTFDCA::~TfFACTFDCA()
{
    // These callbacks capture this, and the tables live on until the base class takes them down.
    // Clearing them keeps a late scroll or post from reaching members, such as m_documentos, that
    // are already destroyed.
    Table1->DataSet()->AfterScroll = nullptr;
    Table2->OnNewRecord = nullptr;
    Table2->DataSet()->BeforePost = nullptr;
}

void TfFACTFDCA::EstablecerHub(std::shared_ptr<TServiciosTributariosVentas> Hub)
{
    // The whole rules object is replaced, so a reference obtained earlier from Documentos()
    // dangles after this call.
    m_documentos = std::make_unique<TDocumentosDuZU>(fGENEINIC ? fGENEINIC->Database : nullptr, std::move(Hub));
}

// ---------------------------------------------------------------------------------------------
// Building

void TfFACTFDCA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    // The field name also gives the control its name: CIFCargador is edited by EditCIFCargador.
    const auto edit = [this](QWidget* padre, const QString& campo) {
        auto* e = new TDBEdit(padre);
        e->SetName(QStringLiteral("Edit") + campo);
        e->SetDataSource(DataSource1);
        e->SetDataField(campo);
        return e;
    };
    const auto memo = [this](QWidget* padre, const QString& campo) {
        auto* m = new TDBMemo(padre);
        m->setObjectName(QStringLiteral("Edit") + campo);
        m->SetDataSource(DataSource1);
        m->SetDataField(campo);
        m->setMaximumHeight(60);
        return m;
    };
    // Stacks label and control pairs in a titled box and puts the box at the given cell of the
    // panel. Row 0 of the panel belongs to the document number, so boxes start at row 1. The
    // controls are created on the panel and move to the box here.
    const auto grupo = [&](const QString& titulo, int fila, int columna,
                           const QList<std::pair<QString, QWidget*>>& controles) {
        auto* caja = new QGroupBox(titulo, panel);
        auto* g = new QGridLayout(caja);
        int f = 0;
        for (const auto& [etiqueta, control] : controles) {
            control->setParent(caja);
            g->addWidget(new QLabel(etiqueta, caja), f, 0);
            g->addWidget(control, f++, 1);
        }
        rejilla->addWidget(caja, fila, columna);
    };
    EditNumeroDocumento = edit(panel, kNumeroDocumento);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("N. Documento DuZU"), panel));
    cabecera->addWidget(EditNumeroDocumento);
    cabecera->addWidget(new QLabel(QStringLiteral("Id"), panel));
    TDBEdit* id = edit(panel, QStringLiteral("Id"));
    // An Id that is not empty means that the hub holds the document. It decides between sending
    // and updating, and whether a deletion must first go to the hub, so it is not open to typing.
    id->SetReadOnly(true);
    cabecera->addWidget(id, 1);
    rejilla->addLayout(cabecera, 0, 0, 1, 3);

    auto* logo = new TDBCheckBox(panel, QStringLiteral("Incluir Logo"));
    logo->SetName(QStringLiteral("EditLogo"));
    // Validar compares the stored value with the exact text "SI" before it asks for the logo file,
    // so both places must use the same words.
    logo->ValueChecked = QStringLiteral("SI");
    logo->ValueUnchecked = QStringLiteral("NO");
    logo->SetDataSource(DataSource1);
    logo->SetDataField(QStringLiteral("Logo"));
    grupo(QStringLiteral("Cargador"), 1, 0,
          {{QStringLiteral("Nombre"), edit(panel, QStringLiteral("NombreCargador"))},
           {QStringLiteral("Dirección"), memo(panel, QStringLiteral("DireccionCargador"))},
           {QStringLiteral("CIF"), edit(panel, QStringLiteral("CIFCargador"))},
           {QString(), logo}});
    EditNombreTransportista = edit(panel, QStringLiteral("NombreTransportista"));
    EditNombreTransportista->setToolTip(QStringLiteral("Doble click para elegir el transportista"));
    EditNombreTransportista->OnDblClick = [this](QObject*) { BuscarTransportista(); };
    grupo(QStringLiteral("Transportista"), 1, 1,
          {{QStringLiteral("Nombre"), EditNombreTransportista},
           {QStringLiteral("CIF"), edit(panel, QStringLiteral("CIFTransportista"))}});
    grupo(QStringLiteral("Vehículo"), 1, 2,
          {{QStringLiteral("Matrícula Vehículo"), edit(panel, QStringLiteral("MatriculaVehiculo"))},
           {QStringLiteral("Matrícula Remolque"), edit(panel, QStringLiteral("MatriculaRemolque"))},
           {QStringLiteral("Matrícula Semiremolque"), edit(panel, QStringLiteral("MatriculaSemiRemolque"))},
           {QStringLiteral("Cambio Vehículo"), memo(panel, QStringLiteral("CambioVehiculo"))}});
    auto* canal = new TComboCanal(panel);
    canal->setObjectName(QStringLiteral("EditCanalNotificacion"));
    canal->SetDataSource(DataSource1);
    canal->SetDataField(QStringLiteral("CanalNotificacion"));
    grupo(QStringLiteral("Notificación"), 2, 0,
          {{QStringLiteral("Canal"), canal},
           {QStringLiteral("Dirección"), edit(panel, QStringLiteral("DireccionNotificacion"))},
           {QStringLiteral("Nombre"), edit(panel, QStringLiteral("NombreNotificacion"))}});
    grupo(QStringLiteral("Otros datos"), 2, 1,
          {{QStringLiteral("Fecha Transporte"), edit(panel, QStringLiteral("FechaTransporte"))},
           {QStringLiteral("Permiso"), edit(panel, QStringLiteral("PermisoCirculacionEspecial"))},
           {QStringLiteral("Observaciones"), memo(panel, QStringLiteral("Observaciones"))}});
    // The key is checked on leaving it only while a document is being inserted; an existing one
    // keeps its number.
    EditNumeroDocumento->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Insercion)
            return;
        // The state is read again because SalirClave can end the insertion. The focus returns
        // through a zero timer, once the focus change that raised this event has finished; asking
        // for it here would compete with that change. With the edit as context, the call is
        // dropped if the control is destroyed first.
        if (!SalirClave(Table1->FieldByName(kNumeroDocumento)->Value()) && Estado() == TEstadoMaestro::Insercion)
            QTimer::singleShot(0, EditNumeroDocumento, [this] { EditNumeroDocumento->setFocus(); });
    };
    // The cast relies on the QVBoxLayout that the constructor gives to Cuerpo(). The header goes
    // in first and the grid below it, so CrearCabecera must run before CrearLineas.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfFACTFDCA::CrearLineas()
{
    Table2 = new TXOQTable(this);
    Table2->SetName(QStringLiteral("Table2"));
    Table2->SetTableName(QStringLiteral("LDECA"));
    // The lines follow the header: Table2 shows the LDECA rows whose NumeroDocumento equals that
    // of the current row behind DataSource1.
    Table2->SetMasterFields(kNumeroDocumento);
    Table2->SetMasterSource(DataSource1);
    Table2->OnNewRecord = [this](TDataSet* ds) { NuevaLinea(ds); };
    // The last gate for a line: it runs for a post from any origin, not just for the one in
    // GrabarDatos.
    Table2->DataSet()->BeforePost = [this](TDataSet* ds) { AntesDeGrabarLinea(ds); };
    DataSource2 = new TXOQDataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->SetTabla(Table2);
    DataSource2->AutoEdit = true;
    DBGrid1 = new TXOQDBGrid(Cuerpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Pairs of field name and title, in the order in which the grid shows them.
    const std::pair<const char*, const char*> columnas[] = {
        {"TipoDocumentoAux", "Tipo Doc. Aux."},    {"NumeroDocumentoAux", "N. Documento Aux."},
        {"LugarOrigenEnvio", "Origen"},            {"LugarDestinoEnvio", "Destino"},
        {"NaturalezaMercancia", "Naturaleza Mercancía"}, {"NumeroBultos", "N. Bultos"},
        {"Peso", "Peso (kg)"},                     {"MagnitudAlternativa", "Magnitud Alternativa"}};
    for (const auto& [campo, titulo] : columnas) {
        TColumn* c = DBGrid1->Columns.Add();
        c->FieldName = QString::fromLatin1(campo);
        // Titles hold accented letters, so they are read as UTF-8; the field names are plain
        // ASCII.
        c->Title.Caption = QString::fromUtf8(titulo);
        // The list offered is the same one that ValidacionLinea checks against, so a picked type
        // passes the type check.
        if (c->FieldName == kTipo)
            c->PickList = TDocumentosDuZU::TiposDocumentoAux();
        // Only the two places get the button, since OnEditButtonClick answers for these columns
        // alone.
        if (c->FieldName == QLatin1String("LugarOrigenEnvio") || c->FieldName == QLatin1String("LugarDestinoEnvio"))
            c->ButtonStyle = cbsEllipsis;
    }
    DBGrid1->SetDataSource(DataSource2);
    // A Qt view gets a new selection model each time its model is set, so this connection has to
    // come after any step that sets the grid's model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfFACTFDCA::ColumnaCambiada);
    // Ctrl+Delete is marked as handled by setting Key to 0, whether or not the user confirmed the
    // deletion.
    DBGrid1->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Delete && (Shift & Qt::ControlModifier)) {
            EliminarLineaActual();
            Key = 0;
        }
    };
    // Entering the grid saves a header that is still being edited or inserted, so that new lines
    // hang from a stored document.
    DBGrid1->OnEnter = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta)
            GrabarDatos();
    };
    DBGrid1->OnEditButtonClick = [this](QObject*) {
        const QString campo = CampoColumna(DBGrid1->SelectedIndex());
        const bool origen = campo == QLatin1String("LugarOrigenEnvio");
        if (!origen && campo != QLatin1String("LugarDestinoEnvio"))
            return;
        const QString titulo = origen ? QStringLiteral("Titulo=Lugar Origen del Envío")
                                      : QStringLiteral("Titulo=Lugar Destino del Envío");
        // An empty answer, as from a cancelled editor, leaves the field as it was. The line is put
        // in edit only after this, so looking at a text and leaving changes no state.
        const QString texto = ::EditarTexto(titulo, Table2->FieldByName(campo)->AsString());
        if (texto.isEmpty())
            return;
        if (!AbiertaEnEdicion(Table2))
            Table2->Edit();
        Table2->FieldByName(campo)->SetValue(texto);
    };
    // Searches for the auxiliary document from its number column. The line's type chooses the
    // table, so "Compras" opens the purchase orders, and a line without a known type opens no
    // search.
    DBGrid1->OnDblClick = [this](QObject*) {
        if (CampoColumna(DBGrid1->SelectedIndex()) != kNumeroAux || Table1->IsEmpty())
            return;
        QString tabla, clave;
        if (!TDocumentosDuZU::TablaDocumentoAux(Table2->FieldByName(kTipo)->AsString(), tabla, clave))
            return;
        // The line is opened before the search, so a cancelled search leaves it in edit with its
        // number unchanged.
        if (!AbiertaEnEdicion(Table2))
            Table2->IsEmpty() ? Table2->Append() : Table2->Edit();
        const QVariant elegido = BuscarDocumento(tabla, {});
        bool ok = false;
        // The first key value is the number. With nothing chosen the variant is null, its list is
        // empty, the text is "" and ok stays false.
        const int numero = elegido.toList().value(0).toString().toInt(&ok);
        // Only the number is written here. The places, goods, packages and weight arrive when the
        // cursor leaves the column and ValidacionLinea runs for it.
        if (ok)
            Table2->FieldByName(kNumeroAux)->SetValue(numero);
    };
    // The stretch of 1 gives the spare height of the window to the grid.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(DBGrid1, 1);
}

void TfFACTFDCA::CrearComandos()
{
    // Describes one button: the member that receives it, its object name, its texts, and the name
    // of the invokable method that it runs.
    struct TBoton { QPushButton** boton; const char* nombre; const char* titulo; const char* ayuda; const char* op; };
    const TBoton botones[] = {
        {&pbDuplicar, "pbDuplicar", "Duplicar", "Duplicar el documento actual en otro nuevo", "pbDuplicarClick"},
        {&pbDocumentacionElectronica, "pbDocumentacionElectronica", "Doc. Electrónica",
         "Acceso a la Documentación Electrónica", "pbDocumentacionElectronicaClick"},
        {&pbImportar_DocumentoAux, "pbImportar_DocumentoAux", "Importar Documento Aux", "Importar Documento Aux",
         "pbImportar_DocumentoAuxClick"},
        {&pbImprimir, "pbImprimir", "Imprimir", "Imprimir", "pbImprimirClick"},
        {&pbEnviar_SDH, "pbEnviar_SDH", "Enviar al SDH", "Enviar al SDH", "pbEnviar_SDHClick"},
        {&pbValidacion_Previa, "pbValidacion_Previa", "Validación Previa", "Validación Previa",
         "pbValidacion_PreviaClick"},
        {&pbEnviar_Notificacion, "pbEnviar_Notificacion", "Enviar Notificación", "Enviar Notificación",
         "pbEnviar_NotificacionClick"}};
    for (const TBoton& b : botones) {
        auto* boton = new TButton(PanelNavegador, QString::fromUtf8(b.titulo));
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setToolTip(QString::fromUtf8(b.ayuda));
        FijarAlign(boton, alLeft);
        // The pointer is copied because b refers to the local array, which is gone when the click
        // arrives; the literal it points to lasts for the whole program.
        const char* op = b.op;
        // The method is found by name at run time, with one QObject* argument. It must stay
        // Q_INVOKABLE and keep the spelling used in the table above: a mismatch still compiles,
        // and the button then does nothing but log a Qt warning.
        connect(boton, &QPushButton::clicked, this, [this, op] { QMetaObject::invokeMethod(this, op, Q_ARG(QObject*, nullptr)); });
        *b.boton = boton;
    }
}

// ---------------------------------------------------------------------------------------------
// Header

int TfFACTFDCA::DocumentoActual() const
{
    // 0 stands for no document, and the commands treat it so. While the header is being edited the
    // number may not be stored yet, which is why commands also look at AbiertaEnEdicion.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroDocumento)->AsInteger() : 0;
}

QVariantMap TfFACTFDCA::ValoresNuevaFila() const
{
    // The defaults are the ones that importing and duplicating start from, so a typed document
    // begins like an imported one.
    QVariantMap valores = m_documentos->ValoresNuevoDocumento();
    valores.remove(kNumeroDocumento); // the key is proposed by the numbered insert
    return valores;
}

void TfFACTFDCA::EnfocarClave()
{
    EditNumeroDocumento->setFocus(Qt::OtherFocusReason);
}

void TfFACTFDCA::AplicarEstadoClave(bool Editable)
{
    EditNumeroDocumento->SetReadOnly(!Editable);
    QPalette paleta = EditNumeroDocumento->palette();
    // A locked key takes the button colour as its background. White is set explicitly because the
    // Base role was overwritten while the key was locked.
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    EditNumeroDocumento->setPalette(paleta);
}

void TfFACTFDCA::MostrarDocumentacion()
{
    // Runs on every scroll of the header. Without a number or without ModuloDatos the lookup is
    // skipped and the plain text shown; the asterisk says that the document has electronic
    // documentation.
    const int numero = DocumentoActual();
    const bool tiene = numero != 0 && ModuloDatos &&
                       ModuloDatos->TieneDocumentacionElectronica(QStringLiteral("DUZU"), QString::number(numero));
    pbDocumentacionElectronica->setText(tiene ? QStringLiteral("Doc. Electrónica *") : QStringLiteral("Doc. Electrónica"));
}

void TfFACTFDCA::Refrescar(int NumeroDocumento)
{
    // m_documentos writes by SQL, behind the tables' back, so the order counts. After duplicating
    // 12 into 13, the refresh brings row 13 in, Locate moves to it, and Table2 is then read again
    // for that document. With 0 no move is asked for.
    Table1->Refresh();
    if (NumeroDocumento != 0)
        Table1->Locate(kNumeroDocumento, NumeroDocumento);
    Table2->Refresh();
}

void TfFACTFDCA::BuscarTransportista()
{
    // A look-up that fails leaves the document as it was.
    try {
        // An empty table has nowhere to put the data, unless its first document is being inserted
        // at this moment.
        if (Table1->IsEmpty() && !AbiertaEnEdicion(Table1))
            return;
        // The header goes into edit before the search, so it stays in edit with its values
        // unchanged when nothing is chosen.
        if (!AbiertaEnEdicion(Table1))
            Table1->Edit();
        const QVariant elegido = BuscarDocumento(QStringLiteral("TRANSPRT"), {});
        bool ok = false;
        const int codigo = elegido.toList().value(0).toString().toInt(&ok);
        if (!ok)
            return;
        // The map's keys are already the header's field names, so they are copied without
        // translation. An unknown code gives an empty map and writes nothing; for a known one,
        // empty values also replace what was there.
        const QVariantMap datos = m_documentos->DatosTransportista(codigo);
        for (auto it = datos.cbegin(); it != datos.cend(); ++it)
            Table1->FieldByName(it.key())->SetValue(it.value());
    } catch (const std::exception&) {
    }
}

bool TfFACTFDCA::GrabarDatos()
{
    // The header goes first. Apart from giving the line its parent, this makes the line checks
    // work: LineaEnEdicion is false while the header is in edit, and ValidacionLinea would then
    // accept the line unseen. The base version is named explicitly because this method hides it.
    if (AbiertaEnEdicion(Table1) && !TfMaestro::GrabarDatos())
        return false;
    if (!AbiertaEnEdicion(Table2))
        return true;
    try {
        // Post runs AntesDeGrabarLinea, which refuses a line by raising EAbort.
        Table2->Post();
    } catch (const EAbort&) {
        // The check has already told the user what is wrong, so there is no second message, and
        // the line stays in edit to be corrected.
        return false;
    } catch (const std::exception&) {
        // Any other failure, such as one from the database, discards the changes of the line.
        Table2->Cancel();
        MensajeAviso(QStringLiteral("La linea no ha sido grabada."));
        return false;
    }
    return true;
}

void TfFACTFDCA::pbConformeClick(QObject*)
{
    GrabarDatos();
}

void TfFACTFDCA::pbCancelarClick(QObject*)
{
    // The pending line is dropped before the header, on which it depends.
    if (AbiertaEnEdicion(Table2))
        Table2->Cancel();
    TfMaestro::pbCancelarClick();
}

// A document that the hub holds is withdrawn there first; when the hub refuses, it stays here
// too, so that it can be withdrawn later.
QString TfFACTFDCA::MotivoNoEliminar()
{
    // An empty answer allows the deletion and a text refuses it. A line with changes pending
    // refuses it before anything is sent to the hub.
    if (AbiertaEnEdicion(Table2))
        return Textos.FalloEliminar;
    const int numero = DocumentoActual();
    // Without an Id the hub has nothing to withdraw, and the deletion goes ahead locally.
    if (m_documentos->Id(numero).isEmpty())
        return {};
    // The withdrawal needs a report without entries, so a logo warning alone also stops the
    // deletion.
    if (!ValidarDocumentoDuZU())
        return Textos.FalloEliminar;
    QString respuesta;
    {
        // The inner block ends the wait cursor before the hub's reply is shown.
        TCursorEspera espera;
        respuesta = m_documentos->Retirar(numero);
    }
    if (!respuesta.trimmed().isEmpty())
        m_documentos->MostrarRespuestaHub(respuesta);
    // An empty reply counts as accepted; one that contains "Error:" keeps the document.
    return TDocumentosDuZU::RespuestaAceptada(respuesta) ? QString() : Textos.FalloEliminar;
}

bool TfFACTFDCA::EliminarDependientes()
{
    QString error;
    // The error text is not passed on: the base class learns only whether the dependent rows were
    // deleted.
    return m_documentos->EliminarDependientes(DocumentoActual(), error);
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TfFACTFDCA::LineaEnEdicion() const
{
    // A line is checked only once its header is saved; while the header is being edited the answer
    // is false.
    return AbiertaEnEdicion(Table2) && !AbiertaEnEdicion(Table1);
}

QString TfFACTFDCA::CampoColumna(int Columna) const
{
    // An index outside the grid, such as -1 with nothing selected, gives an empty name.
    // ValidacionLinea reads an empty name as "check everything", so ColumnaCambiada makes sure
    // that its index is valid first.
    return Columna >= 0 && Columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[Columna]->FieldName : QString();
}

void TfFACTFDCA::NuevaLinea(TDataSet* DataSet)
{
    // The auxiliary number is left unset, so the line cannot be posted until one is given.
    // "Albaran" has to remain one of TiposDocumentoAux, or each new line would fail its type
    // check.
    DataSet->FieldByName(kNumeroDocumento)->SetValue(Table1->FieldByName(kNumeroDocumento)->Value());
    DataSet->FieldByName(kTipo)->SetValue(QStringLiteral("Albaran"));
    DataSet->FieldByName(QStringLiteral("Peso"))->SetValue(0.0);
    DataSet->FieldByName(QStringLiteral("NumeroBultos"))->SetValue(0);
}

void TfFACTFDCA::AntesDeGrabarLinea(TDataSet*)
{
    // With the focus on the cancel button the line is about to be dropped, so no check or message
    // gets in the way. Otherwise all checks run, and Abort stops the post through EAbort, which
    // GrabarDatos catches.
    if (QApplication::focusWidget() != pbCancelar && !ValidacionLinea({}))
        Abort();
}

bool TfFACTFDCA::ValidacionLinea(const QString& Columna)
{
    // True here means that there is nothing to check. The m_validandoLinea flag covers re-entry: a
    // message box or a field written below can move the grid's cursor and bring control back here.
    if (!LineaEnEdicion() || QApplication::focusWidget() == pbCancelar || m_validandoLinea)
        return true;
    // Restores the flag on each way out, exceptions included.
    QScopedValueRollback<bool> guarda(m_validandoLinea, true);
    const bool todas = Columna.isEmpty();
    const QString tipo = Table2->FieldByName(kTipo)->AsString();
    // An empty Columna runs the type check and the number check together; a column name runs just
    // its own. Columns such as Peso have none and pass.
    if ((todas || Columna == kTipo) && !TDocumentosDuZU::TiposDocumentoAux().contains(tipo)) {
        MensajeAviso(QStringLiteral("¡El valor \"") + tipo + QStringLiteral("\" no es válido para el campo Tipo Doc. Aux.!"));
        return false;
    }
    // Leaving the type column ends here, without looking for the number under the new type; that
    // happens on leaving the number column or on the post.
    if (!todas && Columna != kNumeroAux)
        return true;
    // An unset number reads as 0, so 0 counts as not given.
    const int numero = Table2->FieldByName(kNumeroAux)->AsInteger();
    if (numero == 0) {
        MensajeAviso(QStringLiteral("¡El Número de Documento Auxiliar es un dato obligatorio!"));
        return false;
    }
    // The number is looked up under the line's type: the same 15 is a delivery note with "Albaran"
    // and a purchase order with "Compras".
    const TDocumentoAuxDuZU doc = m_documentos->LeerDocumentoAux(tipo, numero);
    if (!doc.Existe) {
        MensajeAviso(QStringLiteral("¡El documento auxiliar N. ") + QString::number(numero) + QStringLiteral(" no existe!"));
        return false;
    }
    // Not done on the post, where Columna is empty, so that weights or places corrected by hand
    // are saved as typed. Leaving the number column of a line in edit copies them again, even if
    // the number did not change.
    if (Columna == kNumeroAux) {
        // Typing the number brings the document's places, goods, packages and weight.
        Table2->FieldByName(QStringLiteral("Peso"))->SetValue(doc.Peso);
        Table2->FieldByName(QStringLiteral("NumeroBultos"))->SetValue(doc.Bultos);
        Table2->FieldByName(QStringLiteral("LugarOrigenEnvio"))->SetValue(doc.Origen);
        Table2->FieldByName(QStringLiteral("LugarDestinoEnvio"))->SetValue(doc.Destino);
        Table2->FieldByName(QStringLiteral("NaturalezaMercancia"))->SetValue(doc.Naturaleza);
    }
    return true;
}

// Leaving a column of a line being edited runs its checks; a failure keeps the cursor there.
void TfFACTFDCA::ColumnaCambiada(const QModelIndex& Actual, const QModelIndex& Anterior)
{
    // Nothing is checked on the first selection, which has no previous cell, on a move within the
    // same column, or while a check is already running.
    if (!Anterior.isValid() || Actual.column() == Anterior.column() || m_validandoLinea)
        return;
    // After a move to another row the cursor is not brought back; the post of the line has its own
    // full check.
    if (ValidacionLinea(CampoColumna(Anterior.column())) || Actual.row() != Anterior.row())
        return;
    // Put off until the view has finished the move that it is announcing, since changing the
    // current cell inside this signal would be overridden or nested.
    QTimer::singleShot(0, DBGrid1, [this, Anterior] { DBGrid1->setCurrentIndex(Anterior); });
}

bool TfFACTFDCA::EliminarLineaActual()
{
    // A line with changes pending has to be saved or cancelled before it can be deleted.
    if (!Table2->Active() || Table2->IsEmpty() || AbiertaEnEdicion(Table2))
        return false;
    QString respuesta;
    // NO is the proposed answer, and anything but "SI" keeps the line.
    if (MensajeConfirmacion(QStringLiteral("Esta seguro de querer eliminar la linea?"), QStringLiteral("NO"), respuesta) !=
        QLatin1String("SI"))
        return false;
    try {
        Table2->Delete();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("No ha sido posible eliminar la linea."));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TfFACTFDCA::ValidarDocumentoDuZU()
{
    // The check reads the stored row and not the fields on screen, so unsaved changes would be
    // missed. That is why the commands refuse to run while the header is in edit.
    const QStringList informe = m_documentos->Validar(DocumentoActual(), CarpetaLogo);
    if (informe.isEmpty()) {
        MensajeInformacion(QStringLiteral("El documento es válido"));
        return true;
    }
    // A report that holds only the logo warning fails too: the hub would print no logo.
    VerDetalleListaErrores(informe.join(QStringLiteral("\r\n")),
                           QStringLiteral("Informe de validación previa del documento DuZU"));
    return false;
}

void TfFACTFDCA::pbValidacion_PreviaClick(QObject*)
{
    if (AbiertaEnEdicion(Table1)) {
        MensajeInformacion(QStringLiteral("Debe guardar los datos antes de validarlos"));
        return;
    }
    if (DocumentoActual() != 0)
        ValidarDocumentoDuZU();
}

void TfFACTFDCA::pbEnviar_SDHClick(QObject*)
{
    const int numero = DocumentoActual();
    // The validation stands last because it opens a dialog of its own: the silent conditions
    // decide first. Its report also has to be empty before the question is asked.
    if (numero == 0 || AbiertaEnEdicion(Table1) || AbiertaEnEdicion(Table2) || !ValidarDocumentoDuZU())
        return;
    // The same test on the Id is made in Enviar, so the question matches the operation that is
    // sent.
    const QString pregunta = m_documentos->Id(numero).isEmpty()
                                 ? QStringLiteral("¿Enviar el documento DuZU al servicio de SDH?")
                                 : QStringLiteral("El documento DuZU ya ha sido enviado al servicio de SDH, ¿Desea actualizarlo?");
    QString respuesta;
    if (MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        return;
    QString mensaje;
    {
        TCursorEspera espera;
        mensaje = m_documentos->Enviar(numero);
    }
    if (!mensaje.trimmed().isEmpty())
        m_documentos->MostrarRespuestaHub(mensaje);
    // Done whatever the reply says, so that the window shows the Id and the data now stored.
    Refrescar(numero);
}

void TfFACTFDCA::pbEnviar_NotificacionClick(QObject*)
{
    const int numero = DocumentoActual();
    // The same report as for sending must come out empty, but no confirmation is asked for.
    if (numero == 0 || AbiertaEnEdicion(Table1) || !ValidarDocumentoDuZU())
        return;
    QString mensaje;
    {
        TCursorEspera espera;
        mensaje = m_documentos->Reenviar(numero);
    }
    if (!mensaje.trimmed().isEmpty())
        m_documentos->MostrarRespuestaHub(mensaje);
}

void TfFACTFDCA::pbImprimirClick(QObject*)
{
    if (AbiertaEnEdicion(Table1)) {
        MensajeInformacion(QStringLiteral("Debe guardar los datos antes de imprimir el documento"));
        return;
    }
    const int numero = DocumentoActual();
    if (numero == 0)
        return;
    // Without an Id the document was never accepted by the hub, so there is no PDF to look for.
    if (m_documentos->Id(numero).isEmpty()) {
        MensajeAviso(QStringLiteral("El documento DuZU no se ha enviado al servicio de SDH. Aún no se dispone de PDF."));
        return;
    }
    // The UUID keeps two windows or two prints of one document from sharing a file; document 12
    // ends in "_DuZU12.pdf".
    const QString archivo = QDir(QDir::tempPath())
                                .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("_DuZU") +
                                          QString::number(numero) + QStringLiteral(".pdf"));
    QString error;
    bool descargado = false;
    {
        TCursorEspera espera;
        descargado = m_documentos->DescargarPDF(numero, archivo, error);
    }
    if (!descargado) {
        MensajeAviso(error);
        // Clears whatever a failed download may have left; removing a file that does not exist
        // does no harm.
        QFile::remove(archivo);
        return;
    }
    // The exception is held here so that the temporary file is still removed below.
    try {
        if (fGENEINIC)
            fGENEINIC->ImprimirPDF(archivo, QString());
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("No se ha podido imprimir el PDF del documento DuZU: ") + QString::fromUtf8(e.what()));
    }
    // The file goes as soon as ImprimirPDF returns, so ImprimirPDF must have finished with it by
    // then.
    QFile::remove(archivo);
}

void TfFACTFDCA::pbDuplicarClick(QObject*)
{
    const int numero = DocumentoActual();
    // The copy is made from the stored row, so pending changes would be left out of it; they must
    // be saved or cancelled first.
    if (numero == 0 || AbiertaEnEdicion(Table1) || AbiertaEnEdicion(Table2))
        return;
    QString error;
    // Gives the number of the copy, or 0 when none was made.
    const int copia = m_documentos->Duplicar(numero, error);
    if (copia == 0) {
        MensajeAviso(QStringLiteral("El registro no ha sido grabado.") + (error.isEmpty() ? QString() : QLatin1Char(' ') + error));
        return;
    }
    Refrescar(copia);
}

void TfFACTFDCA::pbDocumentacionElectronicaClick(QObject*)
{
    const int numero = DocumentoActual();
    if (numero != 0 && ModuloDatos)
        ModuloDatos->DocumentacionElectronica(QStringLiteral("DUZU"), QString::number(numero));
    // The dialog may have added or removed documentation, so the asterisk is worked out again.
    MostrarDocumentacion();
}

void TfFACTFDCA::pbImportar_DocumentoAuxClick(QObject*)
{
    // SeleccionOpciones is a callable that may not be set, so it is tested before use. Pending
    // changes stop the import because the tables are reloaded at its end.
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones || AbiertaEnEdicion(Table1) || AbiertaEnEdicion(Table2))
        return;
    // The options go out as lines joined by CRLF, and the answer can carry a line break at its
    // end, which would spoil the comparison below.
    const QString tipo = QuitarCRLFFinal(ModuloDatos->SeleccionOpciones(
                                             QStringLiteral("Titulo=Tipo de Documento Auxiliar\r\nFormato=0,0,300,0"),
                                             TDocumentosDuZU::TiposDocumentoAux().join(QStringLiteral("\r\n"))))
                             .trimmed();
    // A cancelled selection is not in the list either, and ends here without a message.
    if (!TDocumentosDuZU::TiposDocumentoAux().contains(tipo))
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Desea crear un nuevo documento DuZU? (Si responde NO, el documento auxiliar se "
                                       "agregará al documento DuZU actual)"),
                        QStringLiteral("NO"), respuesta);
    // Only "NO" adds to the current document. With "Compras" chosen the mode becomes
    // "AgregarDocumentoAux,Compras" or "NuevoDuZU,Compras"; the 0 passed with it makes
    // AgregarDocumentoAux ask for the number.
    const QString modo = respuesta == QLatin1String("NO") ? QStringLiteral("AgregarDocumentoAux") : QStringLiteral("NuevoDuZU");
    AgregarDocumentoAux(0, modo + QLatin1Char(',') + tipo);
}

void TfFACTFDCA::AgregarDocumentoAux(int NumeroDocumentoAux, const QString& Modo)
{
    const QString tipo = TDocumentosDuZU::TipoDeModo(Modo);
    QString tabla, clave;
    // A mode that names no known type gives an empty tipo, which has no table, and nothing is
    // done.
    if (!TDocumentosDuZU::TablaDocumentoAux(tipo, tabla, clave))
        return;
    int numero = NumeroDocumentoAux;
    if (numero == 0) {
        const QVariant elegido = BuscarDocumento(tabla, QStringLiteral("0"));
        bool ok = false;
        numero = elegido.toList().value(0).toString().toInt(&ok);
        // A cancelled search and a chosen 0 both end here in silence.
        if (!ok || numero == 0)
            return;
    }
    const bool nuevo = Modo.contains(QLatin1String("NuevoDuZU"));
    // Adding needs a current document; creating one does not.
    if (!nuevo && DocumentoActual() == 0)
        return;
    QString error;
    // A new document goes in with 0, because its number is not known until the insert.
    const int duzu = m_documentos->AgregarDocumentoAux(numero, Modo, nuevo ? 0 : DocumentoActual(), error);
    if (duzu == 0) {
        // 0 can come back without a text, in which case there is nothing to tell the user.
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    Refrescar(duzu);
}
