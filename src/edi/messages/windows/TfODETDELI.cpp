/*
 * Edits DELINS messages as documents: a header in Table1 and its lines in Table2, both managed
 * through TfDocumento, with buttons to generate customer orders and to print. Header editors are
 * checked as the focus leaves them, line cells through ComprobarCelda, and a whole line in
 * GrabarLinea, which hands it to the TMaestroMensajesEDI service for writing and then reads the
 * lines again. Customer names and article descriptions are calculated fields fed from caches that
 * are invalidated when their table is opened or refreshed. Order generation is refused while the
 * header or a line is being edited, and rereads both tables when it ends.
 */
#include "edi/messages/windows/TfODETDELI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "edi/messages/MaestroMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/TfODETLDCP.h"
#include "edi/messages/windows/TfODETLDEL.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kNumeroMensaje = QStringLiteral("NumeroMensaje");
const QString kNombreCliente = QStringLiteral("NombreCliente");
const QString kDescripcionArticulo = QStringLiteral("DescripcionArticulo");
const QString kCodigoAlternativo = QStringLiteral("CodigoAlternativo");
const QString kCodigoArticulo = QStringLiteral("CodigoArticulo");
const QString kNoExisteArticulo = QStringLiteral("¡No existe el Artículo!");
const QString kFormatoCantidad = QStringLiteral("#,###.###");

// Accepts a null or closed table and answers false for it, so callers can ask before they touch
// the fields.
bool Editando(const TXOQTable* Tabla)
{
    return Tabla && Tabla->Active() && (Tabla->State() == dsEdit || Tabla->State() == dsInsert);
}
} // namespace

QStringList TfODETDELI::TiposMensaje()
{
    // Fills the drop-down of the header's Tipo field. "Pedido Abierto" is also the default in
    // ValoresNuevaFila, so the two have to stay in step.
    return {QStringLiteral("Pedido Abierto"), QStringLiteral("Pedido Cerrado")};
}

QStringList TfODETDELI::TiposEntrega()
{
    // The leading blank entry lets a line go without a delivery type; SituacionesPrograma has one
    // for the same purpose.
    return {QString(), QStringLiteral("3 - Atrasado"), QStringLiteral("4 - Entrega Urgente"),
            QStringLiteral("5 - Cancelar Pedido Previo")};
}

QStringList TfODETDELI::SituacionesPrograma()
{
    return {QString(), QStringLiteral("1 - En Firme"), QStringLiteral("2 - Convenido en Stock"),
            QStringLiteral("3 - Convenido en Material"), QStringLiteral("4 - Prevision")};
}

TfODETDELI::TfODETDELI(QWidget* parent)
    : TfDocumento(QStringLiteral("TfODETDELI"), QStringLiteral("DELINS"), kNumeroMensaje, TTipoClave::Texto, parent)
{
    TextosDocumento(Titulo(), QStringLiteral("fODETDELI"));
    Textos.FalloModificar =
        QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro usuario. !");
    // The primary index: the messages in key order.
    IndiceMaestro.clear();
    IndiceBusqueda = 0;
    // The calculated field has to exist before CrearCabecera binds EditNombreCliente to it and
    // before AbrirDocumento runs. It is read-only because its value is derived from CodigoCliente.
    Table1->DataSet()->AddField(kNombreCliente, ftString, 40, fkCalculated)->ReadOnly = true;
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularNombreCliente(ds); };
    // An unset cache means "not read yet": the next calculation fetches all the names again, so
    // customers renamed meanwhile show their new name after a reopening or a refresh.
    Table1->DataSet()->BeforeOpen = [this](TDataSet*) { m_nombresClientes.reset(); };
    Table1->DataSet()->BeforeRefresh = [this](TDataSet*) { m_nombresClientes.reset(); };
    PrepararCuerpo();
    CrearBotones();
    CrearCabecera();
    CrearLineas();
    OnCloseQuery = [this](QObject*, bool& CanClose) {
        // Both levels must be at rest: a header in Consulta is not enough while a line is still
        // being typed, since closing then would lose it.
        CanClose = Estado() == TEstadoMaestro::Consulta && !EditandoLinea();
        if (!CanClose)
            MensajeAviso(QStringLiteral("¡ Debe grabar o cancelar la edición antes de cerrar la ventana !"));
    };
    // The formats belong to the fields, not to the columns, so they are set in this callback and
    // not while the grid is built. A column that has no field is passed over.
    AbrirDocumento([this] {
        for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
            if (TField* f = DBGrid1->Columns[i]->Field()) {
                const QString campo = f->FieldName();
                if (campo == QLatin1String("Cantidad") || campo == QLatin1String("CantidadUltimoAlbaran"))
                    f->DisplayFormat = kFormatoCantidad;
                else if (campo == QLatin1String("NumeroRegistro") || campo == QLatin1String("LineaRegistro"))
                    f->DisplayFormat = QStringLiteral("#");
            }
    });
}

TfODETDELI::~TfODETDELI()
{
    // These handlers capture this and use the caches and the service, which are destroyed before
    // the base class part. Clearing them first keeps an event raised during the teardown from
    // reaching members that are gone.
    Table1->DataSet()->OnCalcFields = nullptr;
    Table1->DataSet()->BeforeOpen = nullptr;
    Table1->DataSet()->BeforeRefresh = nullptr;
    if (Table2) {
        Table2->DataSet()->OnCalcFields = nullptr;
        Table2->DataSet()->BeforeOpen = nullptr;
        Table2->DataSet()->BeforeRefresh = nullptr;
    }
}

// Made once the tables know their database.
TMaestroMensajesEDI& TfODETDELI::Servicio()
{
    // The first call fixes the database for the life of the window, with the program's own as the
    // fallback when Table1 has none.
    if (!m_servicio)
        m_servicio = std::make_unique<TMaestroMensajesEDI>(Table1->Database() ? Table1->Database() : BaseDatosPrograma());
    return *m_servicio;
}

TMDOdette& TfODETDELI::Odette()
{
    return ModuloOdetteVentana(this, m_odettePropio);
}

QString TfODETDELI::MensajeActual() const
{
    // An empty string stands for "no current message", whether the table is closed, has no rows or
    // holds a blank key. Callers test for that value instead of looking at the table again.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroMensaje)->AsString().trimmed()
                                                  : QString();
}

// ---------------------------------------------------------------------------------------------
// Building

void TfODETDELI::CrearBotones()
{
    pbGenerar_Pedidos = BotonNavegador(QStringLiteral("pbGenerar_Pedidos"), QStringLiteral("&Generar Pedidos"));
    pbGenerar_Pedidos->setToolTip(QStringLiteral("Generar Registros de Pedido de Cliente"));
    connect(pbGenerar_Pedidos, &QPushButton::clicked, this, [this] { pbGenerar_PedidosClick(pbGenerar_Pedidos); });
    pbImprimir = BotonNavegador(QStringLiteral("pbImprimir"), QStringLiteral("Imprimir"));
    pbImprimir->setToolTip(QStringLiteral("Imprimir documento de mensaje EDI"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(pbImprimir); });
    pbImprimir2_Comparativo = BotonNavegador(QStringLiteral("pbImprimir2_Comparativo"), QStringLiteral("Comparativo"));
    pbImprimir2_Comparativo->setToolTip(QStringLiteral("Imprimir mensaje EDI comparativo con pedidos"));
    connect(pbImprimir2_Comparativo, &QPushButton::clicked, this,
            [this] { pbImprimir2_ComparativoClick(pbImprimir2_Comparativo); });
}

void TfODETDELI::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    EditNumeroMensaje = EditEtiquetado(rejilla, kNumeroMensaje, QStringLiteral("Nº Mensaje"), 0, 0).second;
    EditFechaMensaje = EditEtiquetado(rejilla, QStringLiteral("FechaMensaje"), QStringLiteral("Fecha Mensaje"), 0, 1).second;
    EditEstado = new TDBComboBox(panel);
    EditEstado->SetName(QStringLiteral("EditEstado"));
    EditEstado->SetItems(TiposMensaje());
    EditEstado->SetStyle(csDropDownList);
    EditEstado->SetDataSource(DataSource1);
    EditEstado->SetDataField(QStringLiteral("Tipo"));
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo"), panel), 0, 4);
    rejilla->addWidget(EditEstado, 0, 5);
    EditCodigoCliente = EditEtiquetado(rejilla, QStringLiteral("CodigoCliente"), QStringLiteral("Cliente"), 1, 0).second;
    EditNombreCliente = EditCabecera(panel, kNombreCliente);
    // The name follows from the customer code, so its editor takes neither typing nor the focus.
    EditNombreCliente->SetReadOnly(true);
    EditNombreCliente->setFocusPolicy(Qt::NoFocus);
    rejilla->addWidget(EditNombreCliente, 1, 2, 1, 4);
    // The cast is unchecked: Cuerpo() must already have a vertical box layout, which is why
    // PrepararCuerpo runs before this method and CrearLineas.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    FijarNumero(EditNumeroMensaje);
    // Only while the header is edited does a typed key count as changed.
    connect(EditNumeroMensaje, &QLineEdit::textEdited, this, [this] {
        if (Estado() == TEstadoMaestro::Edicion)
            m_claveCambiada = true;
    });
    EditNumeroMensaje->OnExit = [this](QObject*) {
        // The focus change is still under way inside OnExit, so the return is queued with a zero
        // timer and happens once the event loop runs again. Passing the editor as context drops
        // the call if the editor is destroyed first. The customer editor below does the same.
        if (!SalirNumeroMensaje())
            QTimer::singleShot(0, EditNumeroMensaje, [this] { EditNumeroMensaje->setFocus(Qt::OtherFocusReason); });
    };
    EditCodigoCliente->OnExit = [this](QObject*) {
        if (!SalirCodigoCliente())
            QTimer::singleShot(0, EditCodigoCliente, [this] { EditCodigoCliente->setFocus(Qt::OtherFocusReason); });
    };
    EditCodigoCliente->OnDblClick = [this](QObject*) {
        BuscarClienteCabecera(EditCodigoCliente);
    };
}

void TfODETDELI::CrearLineas()
{
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LDELINS"),
                       {{"CodigoDireccionEnvio", "P.Descarga"},
                        {"SuPedido", "Su Pedido"},
                        {"CodigoAlternativo", "C.Alternativo"},
                        {"CodigoArticulo", "C.Artículo"},
                        {"Cantidad", "C.Pedida"},
                        {"Precio", "Precio"},
                        {"Dto1", "Dto1"},
                        {"Dto2", "Dto2"},
                        {"Dto3", "Dto3"},
                        {"FechaEntrega", "F.Entrega"},
                        {"UltimoAlbaran", "U.Albarán"},
                        {"NumeroRegistro", "Nº Registro"},
                        {"TipoEntrega", "Tipo Entrega"},
                        {"SituacionPrograma", "Situación Programa"},
                        {"DescripcionArticulo", "Descripción Artículo"},
                        {"FechaUltimoAlbaran", "F.U.Albarán"},
                        {"CantidadUltimoAlbaran", "C.U.Albarán"},
                        {"LineaRegistro", "Lin.Registro"},
                        {"Observaciones", "Observaciones"}});
    Table2 = TablaLineas();
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    Table2->DataSet()->AddField(kDescripcionArticulo, ftString, 40, fkCalculated)->ReadOnly = true;
    Table2->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularDescripcion(ds); };
    // The lines read again read their descriptions again, once for all of them.
    Table2->DataSet()->BeforeOpen = [this](TDataSet*) { m_descripcionesLeidas = false; };
    Table2->DataSet()->BeforeRefresh = [this](TDataSet*) { m_descripcionesLeidas = false; };
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns[i];
        // ComprobarLinea later checks the line's values against these lists, so they limit what
        // can be saved as well as what is offered.
        if (c->FieldName == QLatin1String("TipoEntrega"))
            c->PickList = TiposEntrega();
        else if (c->FieldName == QLatin1String("SituacionPrograma"))
            c->PickList = SituacionesPrograma();
        else if (c->FieldName == kDescripcionArticulo)
            c->ReadOnly = true;
        else if (c->FieldName == QLatin1String("FechaEntrega") || c->FieldName == QLatin1String("FechaUltimoAlbaran"))
            c->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // These are exactly the four columns for which ComprobarLinea has a check of its own; a check
    // added there for another column needs that column here too.
    SeguirCeldasLineas({"CodigoAlternativo", "CodigoArticulo", "TipoEntrega", "SituacionPrograma"});
    DBGrid1->OnDblClick = [this](QObject*) { DBGrid1DblClick(); };
    MemoOtrosDatos = new TDBMemo(Cuerpo());
    MemoOtrosDatos->SetName(QStringLiteral("MemoOtrosDatos"));
    // The memo is bound to the header's source although it is built with the lines: OtrosDatos
    // belongs to the message, not to a line.
    MemoOtrosDatos->SetDataSource(DataSource1);
    MemoOtrosDatos->SetDataField(QStringLiteral("OtrosDatos"));
    MemoOtrosDatos->setMaximumHeight(80);
    auto* cuerpo = static_cast<QVBoxLayout*>(Cuerpo()->layout());
    cuerpo->addWidget(new QLabel(QStringLiteral("Otros Datos:"), Cuerpo()));
    cuerpo->addWidget(MemoOtrosDatos);
}

// ---------------------------------------------------------------------------------------------
// Names shown

void TfODETDELI::CalcularNombreCliente(TDataSet* DataSet)
{
    const int cliente = DataSet->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    // The names are fetched together on the first calculated row, so a list of 50 messages costs
    // one query and not 50. A code missing from the map is looked up singly and kept even if its
    // name is empty, so it is not asked for again until the cache is reset. Code 0 gives a blank
    // without a lookup.
    if (!m_nombresClientes)
        m_nombresClientes = Servicio().NombresClientes();
    auto it = m_nombresClientes->find(cliente);
    // A customer typed in a header not stored yet.
    if (it == m_nombresClientes->end())
        it = m_nombresClientes->insert(cliente, cliente == 0 ? QString() : Servicio().NombreCliente(cliente));
    DataSet->FieldByName(kNombreCliente)->SetValue(it.value());
}

void TfODETDELI::CalcularDescripcion(TDataSet* DataSet)
{
    const QString mensaje = DataSet->FieldByName(kNumeroMensaje)->AsString().trimmed();
    // The cache holds the descriptions for one message. With 30 lines in a message, the first line
    // loads them and the other 29 find theirs in the map; the first line of a different message
    // loads again. The message number is trimmed before the comparison, so padding does not cause
    // a reload.
    if (!m_descripcionesLeidas || mensaje != m_mensajeDescripciones) {
        m_descripciones = Servicio().DescripcionesArticulos(mensaje);
        m_mensajeDescripciones = mensaje;
        m_descripcionesLeidas = true;
    }
    const QString articulo = DataSet->FieldByName(kCodigoArticulo)->AsString().trimmed();
    auto it = m_descripciones.find(articulo);
    // An article typed in a line not stored yet is missing from the message's set, so it is looked
    // up alone and remembered. A blank code gets a blank description without a query.
    if (it == m_descripciones.end())
        it = m_descripciones.insert(articulo, articulo.isEmpty() ? QString() : Servicio().DescripcionArticulo(articulo));
    DataSet->FieldByName(kDescripcionArticulo)->SetValue(it.value());
}

// ---------------------------------------------------------------------------------------------
// Header

QVariantMap TfODETDELI::ValoresNuevaFila() const
{
    // The date is stored at midnight, so it carries no time of day.
    return {{QStringLiteral("FechaMensaje"), QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {QStringLiteral("Tipo"), QStringLiteral("Pedido Abierto")}};
}

bool TfODETDELI::ComprobarFila()
{
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    // Code 0 counts as "no customer" and passes without a lookup; another code must exist. False
    // tells the caller not to go on with the row.
    if (cliente != 0 && !Servicio().ExisteCliente(cliente)) {
        MensajeAviso(QStringLiteral("¡ El cliente no existe !"));
        return false;
    }
    m_claveCambiada = false;
    return true;
}

bool TfODETDELI::SalirNumeroMensaje()
{
    // Returning false makes the OnExit handler bring the focus back, so each way out that should
    // free the user returns true. Nothing is checked in Consulta; insertion goes first through the
    // base's SalirNumero, which may end the insertion, and that is why the state is read again
    // after it.
    const TEstadoMaestro estado = Estado();
    if (estado == TEstadoMaestro::Consulta)
        return true;
    if (estado == TEstadoMaestro::Insercion) {
        if (!SalirNumero())
            return false;
        // Given up (Cancelar, or the key emptied): nothing more to check.
        if (Estado() != TEstadoMaestro::Insercion)
            return true;
        return ComprobarFila();
    }
    // By the time an exit is handled, focusWidget() is already the control receiving the focus. If
    // that is Cancelar, checking the key would trap the user in the editor, so the edit is
    // cancelled at once; an emptied key is treated the same way.
    if (QApplication::focusWidget() == pbCancelar || EditNumeroMensaje->Text().trimmed().isEmpty()) {
        Table1->Cancel();
        return true;
    }
    if (!ComprobarFila())
        return false;
    if (m_claveCambiada && ExisteClave(Table1->FieldByName(kNumeroMensaje)->Value())) {
        MensajeAviso(TextosComunes::YaExisteRegistro);
        return false;
    }
    return true;
}

bool TfODETDELI::SalirCodigoCliente()
{
    if (Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    bool numero = false;
    // The typed text is read from the editor. Text that is not a whole number, such as "12a",
    // fails the conversion and is looked up as customer 0.
    const int cliente = EditCodigoCliente->Text().trimmed().toInt(&numero);
    if (Servicio().ExisteCliente(numero ? cliente : 0))
        return true;
    MensajeAviso(QStringLiteral("¡ No existe el cliente !"));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfODETDELI::AntesDeInsertarLinea(TDataSet* DataSet)
{
    // The line to copy from is the one current before the insert.
    m_lineaDuplicada.clear();
    // With duplication on, the current line's values are kept for NuevaLinea, except the message
    // number and the line number, which identify the old line. Clearing the copy beforehand
    // matters: a leftover one would fill the next line, and would also keep GrabarLinea from
    // dropping it when untouched.
    if (AgregarConDuplicacionActivo() && !DataSet->IsEmpty()) {
        m_lineaDuplicada = ValoresRegistro(DataSet);
        m_lineaDuplicada.remove(kNumeroMensaje);
        m_lineaDuplicada.remove(QStringLiteral("Linea"));
    }
    // Typing starts in the first column of the new line, wherever the selection was.
    if (DBGrid1)
        DBGrid1->SetSelectedIndex(0);
}

void TfODETDELI::NuevaLinea(TDataSet* DataSet)
{
    // The order counts: copied values first, then the line number, then the snapshot. GrabarLinea
    // compares the record with m_lineaNueva to tell whether the user typed something, so a default
    // written after the snapshot would make an untouched line look changed.
    for (auto it = m_lineaDuplicada.cbegin(); it != m_lineaDuplicada.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
    // What the window shows; the write numbers it again should another line have taken it.
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(Servicio().SiguienteLinea(MensajeActual()));
    m_lineaNueva = ValoresRegistro(DataSet);
}

bool TfODETDELI::ComprobarCelda(const QString& Campo)
{
    // Campo names the column being left; ComprobarLinea takes an empty name to mean the whole
    // line.
    return ComprobarLinea(Campo);
}

bool TfODETDELI::ComprobarLinea(const QString& Campo)
{
    // A line that is not being edited has nothing to check, and a user on the way to Cancelar must
    // not be held back by a wrong value.
    if (!Editando(Table2) || QApplication::focusWidget() == pbCancelar)
        return true;
    const bool fila = Campo.isEmpty();
    // The customer's own code is resolved first because it writes CodigoArticulo, which the next
    // block then verifies. On a save it wins over a typed article: if the customer's code A-1
    // stands for article X and the line says Y, the line is saved with X.
    if (fila || Campo == kCodigoAlternativo) {
        QString articulo;
        if (Servicio().ArticuloDeCodigoCliente(Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(),
                                                Table2->FieldByName(kCodigoAlternativo)->AsString(), articulo))
            EscribirLinea({{kCodigoArticulo, articulo}});
    }
    if (fila || Campo == kCodigoArticulo) {
        const QString codigo = Table2->FieldByName(kCodigoArticulo)->AsString().trimmed();
        // A line without an article passes this check. For a known one, the code returned by the
        // service replaces the typed one, so the line holds the form the service gives.
        if (!codigo.isEmpty()) {
            QString articulo;
            if (!Servicio().ArticuloConocido(codigo, articulo)) {
                MensajeAviso(kNoExisteArticulo);
                return false;
            }
            EscribirLinea({{kCodigoArticulo, articulo}});
        }
    }
    // The column being left is checked against its list; before a save, the selected one.
    for (const char* lista : {"TipoEntrega", "SituacionPrograma"}) {
        // Leaving TipoEntrega checks that column and lets SituacionPrograma through; leaving
        // CodigoArticulo checks neither. An empty Campo checks both and stops at the first that
        // fails.
        TField* campo = Table2->FieldByName(QLatin1String(lista));
        const bool correcto = fila ? TModuloDatos::ValidacionPickList(DBGrid1, campo)
                                   : Campo != QLatin1String(lista) ||
                                         TModuloDatos::ValidacionPickListColumna(DBGrid1, campo);
        if (!correcto)
            return false;
    }
    return true;
}

bool TfODETDELI::GrabarLinea()
{
    if (!EditandoLinea())
        return false;
    if (!ComprobarLinea(QString()))
        return false;
    // Taken now because the cancelling and reopening further down change the table's state, while
    // the notice and the continuous entry still need to know whether the line was new.
    const bool nueva = Table2->State() == dsInsert;
    // A line started (continuous entry, entering the grid) and left untouched is no line: it
    // is dropped, never stored empty.
    if (nueva && m_lineaDuplicada.isEmpty() && ValoresRegistro(Table2->DataSet()) == m_lineaNueva) {
        // A duplicated line also equals its snapshot, yet it holds real data. That is why an
        // untouched line is dropped just when m_lineaDuplicada is empty.
        CancelarLinea();
        EstadoLineas();
        return false;
    }
    // Continuous entry: a line typed in the grid or saved by Conforme starts the next one.
    QWidget* foco = QApplication::focusWidget();
    // The focus is judged before the write, since reopening the lines could move it. isAncestorOf
    // covers the cell editor living inside the grid. A line saved because the user went on to
    // another control does not start a new one.
    const bool seguir = nueva && (foco == pbConforme || foco == DBGrid1 || (foco && DBGrid1->isAncestorOf(foco)));
    const QString mensaje = MensajeActual();
    int linea = 0;
    QString error;
    // The service receives the values of the pending record and gives back in linea the number to
    // return to, which for a new line can differ from the number shown while typing.
    const bool grabada = Servicio().GrabarLinea(mensaje, ValoresRegistro(Table2->DataSet()), nueva, linea, error);
    if (!grabada) {
        // The typed values are given up before the notice appears, so the grid is not left editing
        // a line that was refused.
        CancelarLinea();
        MensajeAviso(nueva ? QStringLiteral("¡ La línea no ha sido grabada !")
                           : QStringLiteral("¡ No se puede grabar la línea porque está bloqueada por otro usuario o "
                                            "porque el dato introducido no es válido !"));
    }
    // The service wrote without going through the pending record of Table2, so the lines are read
    // again, after a failure as well as after a success.
    ReabrirLineas(linea);
    // As the line went in through the service, the standard after-post step is called explicitly
    // here, provided the main window exists.
    if (fGENEINIC)
        fGENEINIC->DataSetAfterPostStandard(Table2->DataSet());
    if (seguir) {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        try {
            // A failure to start the next line is swallowed because the previous one is already
            // dealt with; the result still reports that write and not this append.
            Table2->Append();
        } catch (const std::exception&) {
            // The user adds the line by hand.
        }
    }
    EstadoLineas();
    return grabada;
}

bool TfODETDELI::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    // The number is read before the deletion, while the row is still current; ReabrirLineas needs
    // it afterwards.
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    QString error;
    const bool eliminada = Servicio().EliminarLinea(MensajeActual(), linea, error);
    if (!eliminada)
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
    ReabrirLineas(linea);
    return eliminada;
}

bool TfODETDELI::EliminarDependientes()
{
    // Inside the deletion's transaction: a line that cannot go keeps the message and all of them.
    QString error;
    return Servicio().EliminarLineas(MensajeActual(), error);
}

void TfODETDELI::DBGrid1DblClick(QObject*)
{
    TField* campo = DBGrid1->SelectedField();
    // The search needs a header, because the address lookup filters by its customer, and an open
    // lines table to receive the choice. Double clicks on columns other than the article and the
    // delivery address do nothing.
    if (!campo || !Table1->Active() || Table1->IsEmpty() || !Table2->Active())
        return;
    const bool articulo = campo->FieldName() == kCodigoArticulo;
    const bool direccion = campo->FieldName() == QLatin1String("CodigoDireccionEnvio");
    if (!articulo && !direccion)
        return;
    try {
        // Edit is called just from browse; a line already being edited or inserted keeps its state
        // and the values typed so far.
        if (Table2->State() == dsBrowse)
            Table2->Edit();
        // The customer code is a number read from the header: the condition holds no typed text.
        const QVariantList elegido =
            articulo ? BuscarRegistroCabecera(QStringLiteral("ARTICULO"), QString()).toList()
                     : BuscarRegistroCabecera(QStringLiteral("DIRCCION"),
                                              QStringLiteral("CodigoCliente=%1")
                                                  .arg(Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger()))
                           .toList();
        // The value wanted is the first of an article row and the third of an address row. The
        // size test covers a search that returns nothing: a null result converts to an empty list,
        // 0 > 0 fails and the field keeps its value. An address row with three values passes as 3
        // > 2 and gives its element 2.
        const int posicion = articulo ? 0 : 2;
        if (elegido.size() > posicion)
            campo->SetValue(elegido.value(posicion).toString().trimmed());
    } catch (const std::exception&) {
        // A value that cannot be written is left as it was.
    }
}

// ---------------------------------------------------------------------------------------------
// Orders and printing

void TfODETDELI::RefrescarTablas()
{
    // The key is remembered because refreshing can leave another message current. After Locate has
    // gone back to it, the lines are refreshed once more so that they match the message shown,
    // with their descriptions read anew.
    const QString mensaje = MensajeActual();
    if (fGENEINIC) {
        fGENEINIC->RefrescarTablasForm(this, QStringLiteral("Apertura/Cierre"));
    } else {
        Table1->Refresh();
        Table2->Refresh();
    }
    if (!mensaje.isEmpty())
        Table1->Locate(kNumeroMensaje, mensaje);
    m_descripcionesLeidas = false;
    Table2->Refresh();
}

bool TfODETDELI::pbGenerar_PedidosClick(QObject*)
{
    const QString mensaje = MensajeActual();
    if (mensaje.isEmpty())
        return false;
    // The run is given just the message number, so it cannot know of values still being typed
    // here; they must be saved or cancelled first.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return false;
    }
    QString respuesta;
    // An answer other than "SI" counts as a refusal, so closing the question without choosing
    // starts nothing.
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de actualizar los pedidos con este mensaje EDI ?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return false;
    bool generado = false;
    {
        // The block ends the life of the wait cursor before a failure notice can appear. The
        // tables are refreshed inside it whether or not the orders were generated.
        TCursorEspera espera;
        generado = Odette().GenerarPedidosDeCliente(mensaje);
        RefrescarTablas();
    }
    // The run undid everything it wrote: it must not look done.
    if (!generado)
        MensajeAviso(Odette().MotivoGeneracion());
    return generado;
}

TForm* TfODETDELI::pbImprimirClick(QObject*)
{
    // The listing takes its range from these class-level values, so they are set before the window
    // is opened. The same number at both ends limits it to the current message; with none, both
    // ends are empty.
    TfODETLDEL::MensajeDesdeListado() = MensajeActual();
    TfODETLDEL::MensajeHastaListado() = MensajeActual();
    return AbrirListadoMensajes(QStringLiteral("TfODETLDEL"), TfODETLDEL::Titulo());
}

TForm* TfODETDELI::pbImprimir2_ComparativoClick(QObject*)
{
    TfODETLDCP::MensajeDesdeComparativo() = MensajeActual();
    TfODETLDCP::MensajeHastaComparativo() = MensajeActual();
    // Without a current message there is no row to take the date from, so a null date is passed
    // and the field is not read.
    TfODETLDCP::FechaMensajeComparativo() =
        MensajeActual().isEmpty() ? QDateTime() : Table1->FieldByName(QStringLiteral("FechaMensaje"))->AsDateTime();
    return AbrirListadoMensajes(QStringLiteral("TfODETLDCP"),
                                QStringLiteral("Listado Comparativo de Mensajes EDI con Pedidos"));
}
