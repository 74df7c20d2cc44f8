/*
 * Drives the windows that edit a document: a header row in Table1 and its lines in a detail table
 * that follows it by the key field. A derived window creates the lines grid with
 * CrearRejillaLineas and then calls AbrirDocumento, which opens the tables and shows the last
 * document. Entering the grid saves the header first; a line is saved on leaving the grid, on
 * accepting, or when the dataset tries to post by itself. Three flags (m_grabandoLinea,
 * m_cursorPropio, m_escribiendoLinea) mark the window's own work so that its event handlers let it
 * pass. Totals are taken from the document shown and repeated after each move or save.
 */
#include "core/dialogs/masters/VentanaDocumento.h"
#include "core/dialogs/masters/ConfiguracionRejillaVentana.h"
#include "core/dialogs/TfGENEVMEM.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>

#include <limits>
#include <stdexcept>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

const QString kTextoSerie = QStringLiteral("Serie");
const QString kSinSerie = QStringLiteral("¡ No existe la Serie !");

// Spanish notation with two decimals: 12.5 is shown as "12,50" and zero as "0,00".
QString ImportePie(double Valor)
{
    return QLocale(QLocale::Spanish).toString(Valor, 'f', 2);
}

} // namespace

TfDocumento::TfDocumento(const QString& Clase, const QString& NombreTabla,
                         const QString& CampoClaveTabla, TTipoClave TipoClave, QWidget* parent)
    : TfMaestro(Clase, NombreTabla, CampoClaveTabla, TipoClave, parent)
{
    IndiceMaestro = CampoClaveTabla;
    // The handlers are set on the dataset inside the table. Those that TfMaestro had already set
    // for AfterPost and AfterInsert are kept in a copy and called from the new ones; assigning
    // without that copy would silence the master window.
    Table1->DataSet()->BeforeEdit = [this](TDataSet* ds) { AntesDeEditarCabecera(ds); };
    // The document's own work runs inside the save's transaction, before the master window's;
    // once the save is over the lines it may have rewritten are read again, with the totals.
    const auto despuesMaestro = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesMaestro](TDataSet* ds) {
        DespuesDeGrabarCabecera(ds);
        // A line started meanwhile (the first one, on entering the grid) keeps its edit: a
        // refresh would post or drop it.
        QTimer::singleShot(0, this, [this] {
            if (m_tablaLineas && m_tablaLineas->Active() && !EditandoLinea())
                m_tablaLineas->Refresh();
            MostrarTotales();
        });
        if (despuesMaestro)
            despuesMaestro(ds);
    };
    // What a new header holds before the user types: its defaults, the duplicated values.
    const auto despuesInsertar = Table1->DataSet()->AfterInsert;
    Table1->DataSet()->AfterInsert = [this, despuesInsertar](TDataSet* ds) {
        // The snapshot that CabeceraNuevaConDatos compares with later, to know whether the user
        // has typed anything.
        m_cabeceraInicial = ValoresRegistro(ds);
        if (despuesInsertar)
            despuesInsertar(ds);
    };
    Table1->DataSet()->AfterScroll = [this](TDataSet*) {
        MostrarTotales();
        CabeceraMostrada();
    };
    DataSource1->FOldDataChangeEvent = [this](TDataSource*, TField* campo) {
        CampoCabeceraCambiado(campo);
    };
}

void TfDocumento::TextosDocumento(const QString& Titulo, const QString& Nombre)
{
    // Filled by position: the order must follow the members of Textos. Only the title changes from
    // one document to another.
    Textos = {Titulo,
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Se ha producido un error eliminando el registro !")};
    SetName(Nombre);
    SetCaption(Textos.Titulo);
}

QVBoxLayout* TfDocumento::PrepararCuerpo()
{
    // A widget takes a single layout, so this is called once per window, before anything else
    // gives Cuerpo() a layout.
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void TfDocumento::AbrirDocumento(const std::function<void()>& Columnas)
{
    // Needs CrearRejillaLineas to have run, since the lines table and its source are used without
    // a test. Columnas is called once the tables and the consultation lists have been opened, so
    // it can rely on their data when it arranges the grid.
    Iniciar();
    m_tablaLineas->Loaded();
    m_fuenteLineas->Loaded();
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    AbrirListasConsulta();
    Columnas();
    // The window opens on the last document.
    if (Table1->Active() && !Table1->IsEmpty())
        Table1->Last();
    // Called by hand as well as from AfterScroll: with an empty or closed table there is no move
    // to the last row, and the footer and header would stay unset.
    MostrarTotales();
    CabeceraMostrada();
}

TfDocumento::~TfDocumento()
{
    // The components outlive this part of the window while it is destroyed: none of their
    // events may reach it any more.
    DataSource1->FOldDataChangeEvent = nullptr;
    Table1->DataSet()->BeforeEdit = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterInsert = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
    // The source is created together with the table, so this one test covers both. A window that
    // never made a lines grid has nothing to detach.
    if (m_tablaLineas) {
        m_fuenteLineas->FOldStateChangeEvent = nullptr;
        m_fuenteLineas->FOldDataChangeEvent = nullptr;
        m_tablaLineas->OnNewRecord = nullptr;
        m_tablaLineas->DataSet()->BeforeEdit = nullptr;
        m_tablaLineas->DataSet()->BeforeInsert = nullptr;
        m_tablaLineas->DataSet()->BeforePost = nullptr;
        m_tablaLineas->DataSet()->AfterScroll = nullptr;
    }
}

QList<TXOQTable*> TfDocumento::TablasLineasCopia() const
{
    if (!m_tablaLineas)
        return {};
    return {m_tablaLineas};
}

void TfDocumento::ListadoProgramable1Click(QObject* Sender)
{
    // A window without lines keeps the master's listing. Otherwise the user chooses, and any
    // answer but "SI" lists the header table.
    if (!m_tablaLineas) {
        TfMaestro::ListadoProgramable1Click(Sender);
        return;
    }
    if (!ModuloDatos || !ListadoProgramable1->Enabled())
        return;
    QString respuesta;
    const bool lineas = MensajeConfirmacion(QStringLiteral("¿Desea realizar el Listado Programable de las Líneas?"),
                                            QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    ModuloDatos->ListadoProgramableTabla(lineas ? m_tablaLineas->DataSet() : Table1->DataSet());
}

TXOQDatabase* TfDocumento::BaseDatosPrograma()
{
    return fGENEINIC ? fGENEINIC->Database : nullptr;
}

QVariantMap TfDocumento::ValoresRegistro(TDataSet* DataSet)
{
    QVariantMap m;
    // Only stored fields are taken; calculated and lookup ones would show differences that nobody
    // typed.
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields(i);
        if (f->FieldKind() == fkData)
            m.insert(f->FieldName(), f->Value());
    }
    return m;
}

bool TfDocumento::EditarCabecera()
{
    // An edit or insertion already under way is kept and counts as success. False means that the
    // row could not be put into edition, for instance because another user holds it; callers must
    // then leave the fields alone.
    try {
        if (Table1->State() == dsBrowse)
            Table1->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Header and number

TDBEdit* TfDocumento::EditCabecera(QWidget* Padre, const QString& Campo)
{
    auto* e = new TDBEdit(Padre);
    // The name "Edit" plus the field is relied on elsewhere: GrabarCabeceraAlSalir finds the boxes
    // by it.
    e->SetName(QStringLiteral("Edit") + Campo);
    e->SetDataSource(DataSource1);
    e->SetDataField(Campo);
    return e;
}

void TfDocumento::FijarNumero(TDBEdit* Edit, QLabel* Etiqueta, const QString& TextoNumero,
                              const QString& TextoNumeroSerie)
{
    m_editNumero = Edit;
    m_etiquetaNumero = Etiqueta;
    m_textoNumero = TextoNumero;
    // Without a text of its own for series, the number's text serves both. Without a label no exit
    // check is installed, so the number box then behaves as a plain one.
    m_textoNumeroSerie = TextoNumeroSerie.isEmpty() ? TextoNumero : TextoNumeroSerie;
    if (!Etiqueta)
        return;
    // The check matters only for a new document. The focus is given back from the event loop
    // because at this moment it is still on its way to another control.
    Edit->OnExit = [this](QObject*) {
        if (Estado() == TEstadoMaestro::Insercion && !SalirNumero())
            QTimer::singleShot(0, m_editNumero, [this] { m_editNumero->setFocus(); });
    };
}

bool TfDocumento::NumeroDeSerie(const QString& Serie, int& Numero, QString& Error)
{
    // The next number of the header's table within the series' range, by the numbering service;
    // a series that does not exist or is full has no number to give.
    Error = kSinSerie;
    TXOQDatabase* base = Table1 ? Table1->Database() : nullptr;
    bool esCodigo = false;
    const qint64 codigo = Serie.trimmed().toLongLong(&esCodigo);
    if (!base || !esCodigo)
        return false;
    TNumeracion numeracion(base->Conexion());
    const std::optional<TSerie> serie = numeracion.Serie(codigo);
    if (!serie)
        return false;
    // Zero or less means that there is no number to give, and one beyond the range of int is
    // refused because the key is handed on as an int.
    const qint64 siguiente = numeracion.Siguiente(Table1->TableName(), CampoClave, serie->Rango());
    if (siguiente <= 0 || siguiente > std::numeric_limits<int>::max())
        return false;
    Numero = int(siguiente);
    return true;
}

void TfDocumento::AgregarClick(QObject* Sender)
{
    // The label is more than a caption: SalirNumero reads "Serie" in it as the sign that the box
    // holds a series and not a number. It is therefore set before the insertion starts and the
    // focus reaches the box.
    if (m_etiquetaNumero)
        m_etiquetaNumero->setText(SeriesActivas() ? kTextoSerie : m_textoNumero);
    TfMaestro::AgregarClick(Sender);
}

bool TfDocumento::SalirNumero()
{
    // True lets the focus go, false brings it back to the box. On the way to the cancel button
    // nothing is checked, since otherwise a wrong number would keep the user from cancelling.
    if (QApplication::focusWidget() == pbCancelar) {
        if (m_etiquetaNumero)
            m_etiquetaNumero->setText(m_textoNumero);
        Table1->Cancel();
        return true;
    }
    const QString texto = m_editNumero->Text().trimmed();
    // An empty box drops the new document when numbers are typed by hand. With series active it is
    // an error, and the insertion goes on.
    if (texto.isEmpty()) {
        if (!SeriesActivas()) {
            Table1->Cancel();
            return true;
        }
        MensajeAviso(kSinSerie);
        return false;
    }
    bool deSerie = false;
    if (SeriesActivas() && m_etiquetaNumero && m_etiquetaNumero->text() == kTextoSerie) {
        deSerie = true;
        int numero = 0;
        QString error;
        if (!NumeroDeSerie(texto, numero, error)) {
            MensajeAviso(error);
            return false;
        }
        // From here on the box holds a number: changing the label keeps a second exit from taking
        // that number for a series and asking for another one.
        m_etiquetaNumero->setText(m_textoNumeroSerie);
        Table1->FieldByName(CampoClave)->SetValue(numero);
    }
    // The number as typed (the box may not have written it into the field yet), or as the series
    // gave it.
    bool tecleado = false;
    // A typed "45" is checked as 45 even if the field still holds its old value. After a series,
    // or when the text is not a number, tecleado stays false and the field's own value is checked.
    const qint64 numero = deSerie ? 0 : m_editNumero->Text().trimmed().toLongLong(&tecleado);
    const QString fueraDeRango =
        ComprobarNumeroDocumento(tecleado ? numero : Table1->FieldByName(CampoClave)->Value().toLongLong());
    if (!fueraDeRango.isEmpty()) {
        MensajeAviso(fueraDeRango);
        return false;
    }
    return SalirClave(Table1->FieldByName(CampoClave)->Value());
}

void TfDocumento::EditFechaEnter()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    TField* fecha = Table1->FieldByName(QStringLiteral("Fecha"));
    // Proposes today at midnight only where there is no date, so a date already typed is never
    // replaced. In consultation nothing is written, as that would need an edit.
    if (fecha->IsNull() || EsFechaVacia(fecha->AsDateTime())) {
        fecha->SetValue(QDateTime(Reloj::Hoy(), QTime(0, 0)));
        // The date proposed is no data of the user's.
        if (Estado() == TEstadoMaestro::Insercion)
            m_cabeceraInicial.insert(fecha->FieldName(), fecha->Value());
    }
}

void TfDocumento::FijarFechaDocumento(TDBEdit* Edit)
{
    // The proposal runs on leaving as well, for a box the user has emptied. It goes before the
    // handler found there, which so meets a filled date; that handler has to be installed before
    // this call.
    Edit->OnEnter = [this](QObject*) { EditFechaEnter(); };
    const auto salir = Edit->OnExit;
    Edit->OnExit = [this, salir](QObject* Sender) {
        EditFechaEnter();
        if (salir)
            salir(Sender);
    };
}

bool TfDocumento::PuedeIntercambiarTexto()
{
    if (!ModuloDatos)
        return false;
    // Texts may be exchanged only with neither header nor line in edition; the warning tells the
    // user why it is refused.
    if (Estado() == TEstadoMaestro::Consulta && !EditandoLinea())
        return true;
    MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
    return false;
}

void TfDocumento::MostrarTrasImportacion(bool Guardado, const QList<int>& Documentos, int Anterior,
                                         const QString& Error, const QString& Ninguno)
{
    Table1->Refresh();
    // After a saved import of 101 and 102 the window goes to 102, the last one; if nothing was
    // saved it returns to the document shown before. Zero stands for "none was shown", as
    // NumeroMostrado gives it, and leaves the position alone.
    const int mostrar = Guardado && !Documentos.isEmpty() ? Documentos.last() : Anterior;
    if (mostrar != 0)
        Table1->Locate(CampoClave, mostrar);
    ReabrirLineas(0);
    if (!Guardado && !Error.isEmpty())
        MensajeAviso(Ninguno + Error);
}

int TfDocumento::NumeroMostrado() const
{
    // Zero means no document: closed or empty table, or a header being inserted or edited.
    // MostrarTotales relies on it to ask for no totals in those states.
    return Table1->Active() && !Table1->IsEmpty() && Table1->State() == dsBrowse
               ? Table1->FieldByName(CampoClave)->AsInteger()
               : 0;
}

void TfDocumento::EnfocarClave()
{
    if (m_editNumero)
        m_editNumero->setFocus(Qt::OtherFocusReason);
}

void TfDocumento::AplicarEstadoClave(bool Editable)
{
    // May be called before FijarNumero, when there is no box yet. A locked number takes the button
    // colour as its background, so that it looks like what it is.
    if (!m_editNumero)
        return;
    m_editNumero->SetReadOnly(!Editable);
    QPalette paleta = m_editNumero->palette();
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    m_editNumero->setPalette(paleta);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfDocumento::InsertarObservacion(const QString& Encabezado)
{
    if (!EditarCabecera())
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("Observaciones"));
    QString texto = campo->AsString();
    // The heading starts on a line of its own: "Uno" becomes "Uno", a line break and the heading.
    // A text that already ends in a break gets no second one, and an empty text none at all.
    if (!texto.isEmpty() && !texto.endsWith(QLatin1Char('\n')))
        texto += QStringLiteral("\r\n");
    // The header stays in edition: the new text is saved or cancelled with the rest of it.
    campo->SetValue(texto + Encabezado);
}

void TfDocumento::AplicarColumnasLineas(bool ControlVersion, const QList<QPair<QString, bool>>& Otras)
{
    bool conDescuentos = false;
    const int descuentos =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaVenta")).trimmed().toInt(&conDescuentos)
                    : 0;
    // With the parameter at 2, Dto1 and Dto2 are shown and Dto3 is hidden. A parameter that is
    // missing or is no number hides none of the three.
    QList<QPair<QString, bool>> columnas = {{QStringLiteral("Version"), ControlVersion},
                                            {QStringLiteral("Dto1"), !conDescuentos || descuentos >= 1},
                                            {QStringLiteral("Dto2"), !conDescuentos || descuentos >= 2},
                                            {QStringLiteral("Dto3"), !conDescuentos || descuentos >= 3}};
    // Added at the end because the loop below applies the entries in order: for a column named
    // twice the last one wins, so a window can overrule the entries above. Columns named nowhere
    // keep their visibility.
    columnas += Otras;
    for (int i = 0; i < m_rejillaLineas->Columns.Count(); ++i)
        for (const auto& [campo, visible] : columnas)
            if (m_rejillaLineas->Columns[i]->FieldName == campo)
                m_rejillaLineas->Columns[i]->Visible = visible;
    m_rejillaLineas->LayoutChanged();
}

void TfDocumento::ConservarConfiguracionRejillaLineas()
{
    ConservarConfiguracionRejilla(*this, m_rejillaLineas);
}

void TfDocumento::RestaurarConfiguracionRejillaLineas()
{
    RestaurarConfiguracionRejilla(*this, m_rejillaLineas);
}

void TfDocumento::GrabarCabeceraAlSalir(QWidget* Padre, std::initializer_list<const char*> Campos)
{
    // Replaces the exit handler of each box. FijarFechaDocumento chains the handler it finds, so
    // for a date box it has to come after this call. Fields without a box in Padre are skipped.
    for (const char* campo : Campos)
        if (auto* caja = Padre->findChild<TDBEdit*>(QStringLiteral("Edit") + QLatin1String(campo)))
            caja->OnExit = [this](QObject*) { GrabarCabeceraEditada(); };
}

void TfDocumento::GrabarCabeceraEditada()
{
    // Only a change to an existing header is saved. A new one is in insertion while the user goes
    // from box to box and must not be saved halfway.
    if (Table1->State() == dsEdit && !EditandoLinea())
        GrabarDatos();
}

void TfDocumento::RevisarDocumentoWord()
{
    if (ModuloDatos && Table1->Active() && !Table1->IsEmpty())
        ModuloDatos->CreacionRevisionDocumentoWord(Table1, m_tablaLineas);
}

bool TfDocumento::EliminarDocumentoWord(const std::function<bool(QString& Error)>& Eliminar)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return false;
    QString respuesta;
    // "NO" is the answer offered, and only "SI" goes on. True tells the caller that the document
    // was deleted; both a refusal and a failure give false, but only the failure shows a message.
    if (MensajeConfirmacion(QStringLiteral("¿Desea eliminar el documento adjunto definitivamente?"), QStringLiteral("NO"),
                            respuesta) != QLatin1String("SI"))
        return false;
    QString error;
    if (Eliminar(error))
        return true;
    MensajeAviso(error);
    return false;
}

void TfDocumento::pbConformeClick(QObject* Sender)
{
    // The innermost edit is attended to first: a line, then a detail, and only then the header.
    // One press saves one of them and leaves the others as they are.
    if (EditandoLinea()) {
        GrabarLinea();
        return;
    }
    if (Estado() == TEstadoMaestro::Consulta && EditandoDetalle()) {
        GrabarDetalle();
        EstadoLineas();
        return;
    }
    // Remembered before the save, which changes the state. Being back in consultation afterwards
    // is the sign that the new document was saved.
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    TfMaestro::pbConformeClick(Sender);
    if (nueva && Estado() == TEstadoMaestro::Consulta)
        MostrarTotales();
}

void TfDocumento::pbCancelarClick(QObject* Sender)
{
    // Cancelling a line leaves the header untouched. Only when no line is being edited does the
    // command reach the header, whose label may still say "Serie" and is put back first.
    if (EditandoLinea()) {
        CancelarLinea();
        EstadoLineas();
        return;
    }
    if (m_etiquetaNumero)
        m_etiquetaNumero->setText(m_textoNumero);
    TfMaestro::pbCancelarClick(Sender);
}

// Escape is pressed by mistake far more often than Cancelar: a typed new document is not lost
// to it without a question.
void TfDocumento::TeclaEscape(QObject* Sender)
{
    // A line under edition is dropped without a question, as it takes little to type again; the
    // question is kept for a new header that holds data.
    if (!EditandoLinea() && CabeceraNuevaConDatos()) {
        QString respuesta;
        if (MensajeConfirmacion(kDescartarCabecera, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return;
    }
    InvocarOperacionUnaVez(this, "pbCancelarClick", Sender);
}

bool TfDocumento::CabeceraNuevaConDatos() const
{
    if (Estado() != TEstadoMaestro::Insercion)
        return false;
    // A box left empty writes its field's empty value: no text, or a zero code or amount.
    const auto vacio = [](const QVariant& v) {
        return v.isNull() || v.toString().trimmed().isEmpty() ||
               (v.typeId() != QMetaType::QString && v.toDouble() == 0);
    };
    // The key is left out because the number alone is not considered work to lose, and so are
    // fields that are not stored.
    for (int i = 0; i < Table1->FieldCount(); ++i) {
        TField* f = Table1->Fields(i);
        if (f->FieldKind() != fkData || f->FieldName() == CampoClave)
            continue;
        const QVariant antes = m_cabeceraInicial.value(f->FieldName());
        const QVariant ahora = f->Value();
        // A field that goes from null to 0 on leaving its box does not count, while one that goes
        // from 0 to 5 does.
        if (ahora != antes && !(vacio(ahora) && vacio(antes)))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lines

void TfDocumento::CrearRejillaLineas(
    QWidget* Padre, const QString& Tabla,
    std::initializer_list<std::pair<const char*, const char*>> Columnas)
{
    m_tablaLineas = new TXOQTable(this);
    m_tablaLineas->SetName(QStringLiteral("Table2"));
    m_tablaLineas->SetTableName(Tabla);
    // The lines follow the header by the key field, which therefore has the same name in both
    // tables; moving Table1 changes the lines on its own.
    m_tablaLineas->SetMasterFields(CampoClave);
    m_tablaLineas->SetMasterSource(DataSource1);
    m_tablaLineas->OnNewRecord = [this](TDataSet* ds) { NuevaLinea(ds); };
    m_tablaLineas->DataSet()->BeforeEdit = [this](TDataSet* ds) { AntesDeEditarLinea(ds); };
    m_tablaLineas->DataSet()->BeforeInsert = [this](TDataSet* ds) { AntesDeInsertarLinea(ds); };
    // Keeps the dataset from writing a line by itself; see AntesDeGrabarLinea.
    m_tablaLineas->DataSet()->BeforePost = [this](TDataSet*) { AntesDeGrabarLinea(); };
    m_fuenteLineas = new TXOQDataSource(this);
    m_fuenteLineas->setObjectName(QStringLiteral("DataSource2"));
    m_fuenteLineas->SetTabla(m_tablaLineas);
    m_fuenteLineas->AutoEdit = true;
    m_fuenteLineas->FOldStateChangeEvent = [this](TDataSource*) { EstadoLineas(); };
    m_rejillaLineas = new TXOQDBGrid(Padre);
    m_rejillaLineas->setObjectName(QStringLiteral("DBGrid1"));
    for (const auto& [campo, titulo] : Columnas) {
        TColumn* c = m_rejillaLineas->Columns.Add();
        c->FieldName = QString::fromLatin1(campo);
        c->Title.Caption = QString::fromUtf8(titulo);
    }
    m_rejillaLineas->SetDataSource(m_fuenteLineas);
    // Ctrl+Delete goes through the window's own deletion. The key is set to 0 so that the grid
    // does not act on it as well.
    m_rejillaLineas->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Delete && (Shift & Qt::ControlModifier)) {
            EliminarLineaActual();
            Key = 0;
        }
    };
    // Leaving the grid saves the line being edited, unless the user is going to cancel it.
    m_rejillaLineas->OnExit = [this](QObject*) {
        if (QApplication::focusWidget() != pbCancelar && EditandoLinea())
            GrabarLinea();
    };
    m_rejillaLineas->OnEnter = [this](QObject*) { DBGrid1Enter(); };
    // Remembers the last header control that had the focus before the grid, for VolverACabecera.
    // Moves within the grid and arrivals from other windows are ignored. The signal belongs to the
    // whole application, hence the test on the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Anterior, QWidget* Actual) {
        const auto enRejilla = [this](QWidget* w) {
            return w && (w == m_rejillaLineas || m_rejillaLineas->isAncestorOf(w));
        };
        if (enRejilla(Actual) && Anterior && !enRejilla(Anterior) && isAncestorOf(Anterior))
            m_focoCabecera = Anterior;
    });
    // The grid places itself only in a box layout; under any other layout the caller has to add
    // it.
    if (auto* caja = qobject_cast<QBoxLayout*>(Padre->layout()))
        caja->addWidget(m_rejillaLineas, 1);
}

void TfDocumento::SeguirCeldasLineas(std::initializer_list<const char*> Campos)
{
    // Needs the grid and its source, so it goes after CrearRejillaLineas.
    for (const char* campo : Campos)
        m_camposSeguidos << QLatin1String(campo);
    connect(m_rejillaLineas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Actual, const QModelIndex& Anterior) {
                // A cell is checked when the user leaves its column with a line in edition. Moves
                // made by the window itself are let through, or putting the cursor back below
                // would start the check again.
                if (m_cursorPropio || !Anterior.isValid() || Actual.column() == Anterior.column() ||
                    !EditandoLinea())
                    return;
                const int columna = Anterior.column();
                const QString campo = columna >= 0 && columna < m_rejillaLineas->Columns.Count()
                                          ? m_rejillaLineas->Columns[columna]->FieldName
                                          : QString();
                // The check runs first, whatever the row. A rejected value brings the cursor back
                // only within the same row; once the user has moved to another row the cursor is
                // left there.
                if (ComprobarCelda(campo) || Actual.row() != Anterior.row())
                    return;
                SituarCursorLineas(Anterior);
            });
    m_fuenteLineas->FOldDataChangeEvent = [this](TDataSource*, TField* Campo) {
        // Without a field the event concerns the whole row and not one value. Values written by
        // EscribirLinea are not the user's and must not enter the list of modified fields.
        if (!Campo || m_escribiendoLinea || !EditandoLinea())
            return;
        if (m_camposSeguidos.contains(Campo->FieldName()) && !CamposModificados.contains(Campo->FieldName()))
            CamposModificados << Campo->FieldName();
    };
}

void TfDocumento::EscribirLinea(const QVariantMap& Linea)
{
    // Writes only stored fields that exist in the lines table and whose value differs, so
    // unchanged fields raise no change events. The lines table must already be in edition or
    // insertion.
    m_escribiendoLinea = true;
    for (auto it = Linea.cbegin(); it != Linea.cend(); ++it)
        if (TField* f = m_tablaLineas->FindField(it.key()); f && f->FieldKind() == fkData && f->Value() != it.value())
            f->SetValue(it.value());
    m_escribiendoLinea = false;
}

bool TfDocumento::ConfirmarEliminarLinea()
{
    // A line in edition cannot be deleted from here; it has to be saved or cancelled first.
    if (!m_tablaLineas || !m_tablaLineas->Active() || m_tablaLineas->IsEmpty() || m_tablaLineas->State() != dsBrowse)
        return false;
    QString respuesta;
    return MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"), QStringLiteral("NO"),
                               respuesta) == QLatin1String("SI");
}

QString TfDocumento::ArticuloLineaActual() const
{
    // During the insertion of the first line the table can still count as empty although it has a
    // current row, hence the second test on the state.
    if (!m_tablaLineas || !m_tablaLineas->Active() ||
        (m_tablaLineas->IsEmpty() && m_tablaLineas->State() != dsInsert))
        return {};
    return m_tablaLineas->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
}

bool TfDocumento::EditandoLinea() const
{
    return m_tablaLineas &&
           (m_tablaLineas->State() == dsEdit || m_tablaLineas->State() == dsInsert);
}

void TfDocumento::DBGrid1Enter()
{
    // If the header could not be saved the lines stay closed to the user and the focus goes back
    // to where it came from.
    if (!EntrarRejillaLineas()) {
        VolverACabecera();
        return;
    }
    m_cursorPropio = true;
    m_rejillaLineas->IrAPrimeraColumnaEditable();
    m_cursorPropio = false;
}

void TfDocumento::VolverACabecera()
{
    // After the checks' own moves, which run as their messages close.
    QTimer::singleShot(0, this, [this] {
        // The focus is looked at again when the call runs: if something else has moved it out of
        // the grid meanwhile, it is not touched. Without a usable control to return to, the number
        // box takes it.
        QWidget* foco = QApplication::focusWidget();
        const bool enRejilla = foco && (foco == m_rejillaLineas || m_rejillaLineas->isAncestorOf(foco));
        if (!enRejilla)
            return;
        if (m_focoCabecera && m_focoCabecera->isVisible() && m_focoCabecera->isEnabled())
            m_focoCabecera->setFocus(Qt::OtherFocusReason);
        else
            EnfocarClave();
    });
}

void TfDocumento::SituarCursorLineas(const QModelIndex& Celda)
{
    m_cursorPropio = true;
    m_rejillaLineas->setCurrentIndex(Celda);
    m_cursorPropio = false;
}

bool TfDocumento::EntrarRejillaLineas()
{
    // The lines hang from the header's key, so the header must be stored before any of them. False
    // means that its save did not succeed and the grid must not be entered.
    if (Estado() != TEstadoMaestro::Consulta && !GrabarDatos())
        return false;
    if (!EditandoLinea() && m_tablaLineas && m_tablaLineas->Active() && m_tablaLineas->IsEmpty() && Table1 &&
        !Table1->IsEmpty()) {
        try {
            // A document without lines starts its first one at once, which saves the user a key
            // press. Failing to do so is no reason to refuse the entry.
            m_tablaLineas->Append();
        } catch (const std::exception&) {
            // The user adds the line by hand.
        }
    }
    return true;
}

void TfDocumento::CancelarLinea()
{
    // While the flag is up AntesDeGrabarLinea does not step in, so cancelling cannot turn into a
    // save. LineaTerminada is told once the flag is down again.
    m_grabandoLinea = true;
    m_tablaLineas->Cancel();
    m_grabandoLinea = false;
    LineaTerminada();
}

void TfDocumento::ReabrirLineas(int Linea)
{
    // Any edit is dropped before reading again, so that the refresh finds no pending line to post.
    // The cursor then goes to the given line number, and the totals follow the lines just read.
    CancelarLinea();
    m_tablaLineas->Refresh();
    m_tablaLineas->Locate(QStringLiteral("Linea"), Linea);
    MostrarTotales();
}

// While a line is edited only its save or cancel apply; the header's state rules otherwise.
void TfDocumento::EstadoLineas()
{
    // Accept and cancel are enabled exactly when a line or detail is in edition, and adding,
    // deleting and refreshing exactly when none is. With the header itself in edition nothing is
    // changed here.
    const bool editando = EditandoLinea() || EditandoDetalle();
    if (Estado() != TEstadoMaestro::Consulta)
        return;
    for (QPushButton* b : {pbConforme, pbCancelar})
        b->setEnabled(editando);
    for (QPushButton* b : {pbAgregar, pbEliminar, pbRefrescar})
        b->setEnabled(!editando);
    CancelarEdicion1->SetEnabled(editando);
}

// A post started by the grid itself (moving to another row) goes through the window's save
// too; the dataset's own write is stopped and the window reads the lines again.
void TfDocumento::AntesDeGrabarLinea()
{
    // Writes made by the window under this flag pass straight through; without the test its own
    // save would call itself again.
    if (m_grabandoLinea)
        return;
    const bool grabada = GrabarLinea();
    Q_UNUSED(grabada);
    // Whatever the result, the dataset's write is stopped with the silent exception: a saved line
    // would otherwise be written twice, and a rejected one written all the same. That is why the
    // result is not looked at.
    Abort();
}

QVariant TfDocumento::ValorLinea(int FilaVista, const QString& Campo) const
{
    TDataSet* lineas = m_tablaLineas->DataSet();
    TField* f = lineas->FindField(Campo);
    if (!f)
        return {};
    // A negative row means that the visible row has no stored counterpart, as with one being
    // inserted, and the value comes from the current record. An unknown field gives an invalid
    // value and not an error.
    const int fila = m_rejillaLineas->FilaDataSet(FilaVista);
    return fila < 0 ? f->Value() : lineas->RowValue(fila, f->Index());
}

// ---------------------------------------------------------------------------------------------
// Footer

QWidget* TfDocumento::CrearPieTotales(QWidget* Izquierda, const QString& NombreTotal,
                                      const QString& TituloTotal)
{
    auto* pie = new QWidget(Cuerpo());
    // pbGrid_ZoomClick looks the footer up by this name to hide it.
    pie->setObjectName(QStringLiteral("PanelPie"));
    auto* fila = new QHBoxLayout(pie);
    if (Izquierda)
        fila->addWidget(Izquierda, 1);
    auto* totales = new QGridLayout;
    const auto total = [&](const QString& nombre, const QString& titulo, int f) {
        auto* l = new QLabel(pie);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales->addWidget(new QLabel(titulo, pie), f, 0);
        totales->addWidget(l, f, 1);
        return l;
    };
    m_subtotal = total(QStringLiteral("LabelSubtotal"), QStringLiteral("Subtotal"), 0);
    m_baseImponible =
        total(QStringLiteral("LabelBaseImponible"), QStringLiteral("B.Imponible "), 1);
    m_impuestos = total(QStringLiteral("LabelImpuestos"), QStringLiteral("Impuestos"), 2);
    // Created last: MostrarTotales takes this label as the sign that the four of them exist.
    m_total = total(NombreTotal, TituloTotal, 3);
    fila->addLayout(totales);
    return pie;
}

void TfDocumento::MostrarTotales()
{
    // The totals are requested from many events, some of them before there is a footer or while it
    // is hidden; the query is then spared.
    if (!m_total || PieOculto())
        return;
    const int numero = NumeroMostrado();
    const TTotalesDocumento t = numero != 0 ? TotalesDocumento(numero) : TTotalesDocumento{};
    m_subtotal->setText(ImportePie(t.Subtotal));
    m_baseImponible->setText(ImportePie(t.BaseImponible));
    m_impuestos->setText(ImportePie(t.Impuestos));
    m_total->setText(ImportePie(t.Total));
}

TPaginaStocks* TfDocumento::CrearPaginaStocks(TPageControl* Paginas,
                                              std::initializer_list<TPaginaStocks::TCaja> Cajas)
{
    // Entering the page saves the line in edition first, so that its figures take that line into
    // account. With no edit under way the lines are read again; in any other state nothing is
    // done.
    const auto alEntrar = [this] {
        if (EditandoLinea())
            GrabarLinea();
        else if (m_tablaLineas && m_tablaLineas->Active() && m_tablaLineas->State() == dsBrowse)
            m_tablaLineas->Refresh();
    };
    m_paginaStocks = new TPaginaStocks(Paginas, Cajas, [this] { return CifrasStocksLinea(); }, alEntrar);
    return m_paginaStocks;
}

bool TfDocumento::EditarLineaActual()
{
    try {
        // True only if a line really is in edition at the end, whether it was already or has just
        // been put there; a line that cannot be edited gives false and no message.
        if (!EditandoLinea())
            m_tablaLineas->Edit();
    } catch (const std::exception&) {
        return false;
    }
    return EditandoLinea();
}

void TfDocumento::EditarDescripcionAmpliada()
{
    TXOQTable* lineas = m_tablaLineas;
    if (!lineas || !lineas->Active() || (lineas->IsEmpty() && !EditandoLinea()) || !EditarLineaActual())
        return;
    TField* ampliada = lineas->FieldByName(QStringLiteral("DescripcionAmpliada"));
    const QString titulo = QStringLiteral("Artículo ") + lineas->FieldByName(QStringLiteral("CodigoArticulo"))->AsString() +
                           QStringLiteral(" - Descripción Ampliada");
    // EditarTexto, when set, stands in for the memo window. A null result means that the text was
    // left as it was; an empty one that is not null clears the description. The line stays in
    // edition and is saved later with its other fields.
    const QVariant texto =
        EditarTexto ? EditarTexto(titulo, ampliada->AsString())
                    : QVariant(TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(lineas->DataSet(), titulo,
                                                                                   QStringLiteral("DescripcionAmpliada")));
    if (!texto.isNull())
        ampliada->SetValue(texto.toString());
}

void TfDocumento::MostrarStocksLinea()
{
    if (m_paginaStocks)
        m_paginaStocks->Mostrar();
}

// ---------------------------------------------------------------------------------------------
// Header of a document to a customer

std::pair<QLabel*, TDBEdit*> TfDocumento::EditEtiquetado(QGridLayout* Rejilla, const QString& Campo,
                                                         const QString& Etiqueta, int Fila, int Columna)
{
    // The grid must already be installed in its panel, which becomes the parent of both controls.
    // Each column asked for takes two of the grid, label and box: Columna 1 fills columns 2 and 3.
    QWidget* panel = Rejilla->parentWidget();
    TDBEdit* e = EditCabecera(panel, Campo);
    auto* l = new QLabel(Etiqueta, panel);
    Rejilla->addWidget(l, Fila, Columna * 2);
    Rejilla->addWidget(e, Fila, Columna * 2 + 1);
    return {l, e};
}

void TfDocumento::CrearDireccionEnvio(QGridLayout* Rejilla, int Fila, int Columna)
{
    QWidget* panel = Rejilla->parentWidget();
    EditCodigoDireccion = new TComboBox(panel);
    EditCodigoDireccion->SetName(QStringLiteral("EditCodigoDireccion"));
    Rejilla->addWidget(new QLabel(QStringLiteral("Dirección Envío"), panel), Fila, Columna * 2);
    Rejilla->addWidget(EditCodigoDireccion, Fila, Columna * 2 + 1);
    // The signal activated comes only from a choice by the user. CargarDirecciones can therefore
    // fill the list and select the current entry without writing into the header.
    connect(EditCodigoDireccion, QOverload<int>::of(&QComboBox::activated), this,
            [this](int Indice) { AsignarDireccionEnvio(EditCodigoDireccion->itemData(Indice).toString()); });
}

void TfDocumento::CargarDirecciones()
{
    if (!EditCodigoDireccion)
        return;
    EditCodigoDireccion->clear();
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    const QString actual = Table1->FieldByName(QStringLiteral("CodigoDireccionEnvio"))->AsString().trimmed();
    // The empty entry comes first and stays selected when the header's code matches none of the
    // customer's addresses. The code travels as the entry's data, so the visible text can change
    // freely.
    EditCodigoDireccion->addItem(QString(), QString());
    for (const auto& [codigo, direccion] :
         DireccionesEnvio(Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger())) {
        EditCodigoDireccion->addItem(codigo + QStringLiteral(" - ") + direccion, codigo);
        if (codigo == actual)
            EditCodigoDireccion->setCurrentIndex(EditCodigoDireccion->count() - 1);
    }
}

bool TfDocumento::AsignarDireccionEnvio(const QString& CodigoDireccion)
{
    // The empty entry of the list changes nothing: it does not erase the address already in the
    // header.
    if (CodigoDireccion.isEmpty() || !Table1->Active() || Table1->IsEmpty())
        return false;
    // Looked up before the header is put into edition, so an unknown address does not leave it in
    // edition for nothing.
    const QVariantMap direccion =
        DatosDireccionEnvio(Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(), CodigoDireccion);
    if (direccion.isEmpty())
        return false;
    if (!EditarCabecera()) {
        MensajeAviso(QStringLiteral("¡El registro esta siendo utilizado por otro usuario!"));
        return false;
    }
    // Not every document's header holds every field of an address.
    for (auto it = direccion.cbegin(); it != direccion.cend(); ++it)
        if (TField* campo = Table1->FindField(it.key()))
            campo->SetValue(it.value());
    return true;
}

QVariant TfDocumento::BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro)
{
    // The search is a function that the program installs. Without it the result is an invalid
    // value, which the callers turn into an empty list and treat as a search that was left.
    const auto& buscar = InteraccionDatos().BuscarRegistro;
    return buscar ? buscar(Tabla, Filtro) : QVariant();
}

void TfDocumento::BuscarClienteCabecera(TDBEdit* Edit)
{
    // The header is put into edition before the search opens, so a row held by another user does
    // not make the user choose in vain. If the search is left, that edition remains open.
    if (!Table1->Active() || !EditarCabecera())
        return;
    // The first key value of the chosen row; nothing when the search was left.
    const QString codigo = BuscarRegistroCabecera(QStringLiteral("CLIENTE"), QString()).toList().value(0).toString();
    if (codigo.isEmpty())
        return;
    Table1->FieldByName(QStringLiteral("CodigoCliente"))->SetValue(codigo.toInt());
    if (Edit)
        Edit->setText(codigo);
    // Called once the header holds the new code, so that whatever hangs from the customer can read
    // it there.
    ClienteBuscado();
}

void TfDocumento::BuscarDireccionCabecera()
{
    if (!Table1->Active() || !EditarCabecera())
        return;
    // The customer code is a number read from the header: the condition holds no typed text.
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    const QVariantList direccion =
        BuscarRegistroCabecera(QStringLiteral("DIRCCION"), QStringLiteral("CodigoCliente = %1 AND Tipo = 'Envio'").arg(cliente))
            .toList();
    // The address code is the third key value of the row. A shorter list gives an empty text
    // there, which AsignarDireccionEnvio refuses; the list of addresses is reloaded only after a
    // real change.
    if (!direccion.isEmpty() && AsignarDireccionEnvio(direccion.value(2).toString()))
        CargarDirecciones();
}

void TfDocumento::BuscarContactoCabecera()
{
    if (!Table1->Active() || !EditarCabecera())
        return;
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    const QVariantList clave =
        BuscarRegistroCabecera(QStringLiteral("CONTACTO"),
                               QStringLiteral("CodigoTabla = '%1' AND NombreTabla = 'CLIENTE'").arg(cliente))
            .toList();
    // All three key values are needed to find one contact; fewer mean that nothing was chosen.
    if (clave.size() < 3)
        return;
    // The contact by its three key values, as chosen.
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("SELECT Nombre FROM CONTACTO WHERE NombreTabla = ? AND CodigoTabla = ? AND CodigoContacto = ?"),
        {clave.value(0).toString(), clave.value(1).toString(), clave.value(2).toString()});
    if (r.ok && !r.rows.isEmpty())
        Table1->FieldByName(QStringLiteral("PersonaContacto"))->SetValue(r.rows[0][0].toString().trimmed());
}

TDataSource* TfDocumento::ListaConsulta(const QString& Tabla, const QString& Indice, const QString& Filtro)
{
    // One list per table, shared by the controls that ask for it. A second request returns the
    // first list, and the index and filter it brings are ignored.
    if (TXOQDataSource* lista = m_listasConsulta.value(Tabla).Fuente)
        return lista;
    // Named when it opens (AbrirListasConsulta): the window's opening leaves unnamed tables alone.
    auto* tabla = new TXOQTable(this);
    tabla->SetName(QStringLiteral("Consulta") + Tabla);
    auto* lista = new TXOQDataSource(this);
    lista->setObjectName(QStringLiteral("DSConsulta") + Tabla);
    lista->SetTabla(tabla);
    m_listasConsulta.insert(Tabla, {lista, Indice, Filtro});
    return lista;
}

TXOQTable* TfDocumento::TablaConsulta(const QString& Tabla) const
{
    const TXOQDataSource* lista = m_listasConsulta.value(Tabla).Fuente;
    return lista ? lista->Tabla() : nullptr;
}

void TfDocumento::AbrirListasConsulta()
{
    for (auto it = m_listasConsulta.cbegin(); it != m_listasConsulta.cend(); ++it) {
        TXOQTable* tabla = it->Fuente->Tabla();
        // Lists already open are skipped, so calling this again opens only those still closed.
        if (!tabla || tabla->Active())
            continue;
        try {
            tabla->SetTableName(it.key());
            tabla->SetDatabaseName(Table1->DatabaseName());
            // The filter is set before opening, so the list never shows rows outside it; the index
            // is changed afterwards, on the open table.
            if (!it->Filtro.isEmpty()) {
                tabla->SetFilter(it->Filtro);
                tabla->SetFiltered(true);
            }
            tabla->Open();
        } catch (const std::exception&) {
            // A list that cannot be opened stays empty, and the window goes on with the others.
            continue;
        }
        if (!it->Indice.isEmpty())
            CambiarIndiceTabla(tabla, it->Indice);
    }
}

TPopupMenu* TfDocumento::CrearMenuObservaciones(std::initializer_list<std::pair<const char*, const char*>> Encabezados)
{
    auto* menu = new TPopupMenu(this);
    menu->setObjectName(QStringLiteral("MenuObservaciones"));
    for (const auto& [titulo, linea] : Encabezados) {
        auto* item = new TMenuItem(this, QString::fromUtf8(titulo));
        // Each entry keeps its own copy of the text, since it is used long after the list passed
        // in has gone.
        const QString texto = QString::fromUtf8(linea);
        item->OnClick = [this, texto](QObject*) { InsertarObservacion(texto); };
        menu->Items()->Add(item);
    }
    return menu;
}

void TfDocumento::TitulosMoneda()
{
    if (!m_rejillaLineas)
        return;
    // The value(0) calls give an empty text when the query fails or the currency is unknown, and
    // the titles then stay without a currency.
    const QString abreviatura =
        Table1->Active() && !Table1->IsEmpty()
            ? Table1->Conexion()
                  ->Execute(QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"),
                            {Table1->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger()})
                  .rows.value(0)
                  .value(0)
                  .toString()
                  .trimmed()
            : QString();
    for (int i = 0; i < m_rejillaLineas->Columns.Count(); ++i) {
        TColumn* c = m_rejillaLineas->Columns[i];
        if (c->FieldName != QLatin1String("Precio") && c->FieldName != QLatin1String("Importe"))
            continue;
        // With the abbreviation "EUR" the column Precio is titled "Precio (EUR)"; with none, just
        // "Precio". The titles start from the field name each time, so a change of currency does
        // not pile up on the previous title.
        const QString clave = abreviatura.isEmpty() ? c->FieldName : c->FieldName + QStringLiteral(" ($Moneda)");
        // Without the translation table the text comes back as given: the value is put in here.
        const QString titulo =
            ModuloDatos ? ModuloDatos->GetMsgIdioma(clave, QStringLiteral("Moneda=") + abreviatura) : clave;
        c->Title.Caption = QString(titulo).replace(QStringLiteral("$Moneda"), abreviatura);
    }
    m_rejillaLineas->LayoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Grid zoom

TButton* TfDocumento::BotonNavegador(const QString& Nombre, const QString& Texto)
{
    auto* b = new TButton(PanelNavegador, Texto);
    b->setObjectName(Nombre);
    b->setToolTip(Texto);
    FijarAlign(b, alLeft);
    return b;
}

QPushButton* TfDocumento::CrearBotonZoom()
{
    pbGrid_Zoom = new TButton(PanelNavegador, QStringLiteral("Zoom"));
    pbGrid_Zoom->setObjectName(QStringLiteral("pbGrid_Zoom"));
    pbGrid_Zoom->setToolTip(QStringLiteral("Activar/Desactivar el zoom de rejilla"));
    pbGrid_Zoom->setCheckable(true);
    FijarAlign(pbGrid_Zoom, alLeft);
    connect(pbGrid_Zoom, &QPushButton::clicked, this, [this] { pbGrid_ZoomClick(); });
    return pbGrid_Zoom;
}

bool TfDocumento::ZoomRejilla() const
{
    // A window without the zoom button counts as not zoomed.
    return pbGrid_Zoom && pbGrid_Zoom->isChecked();
}

void TfDocumento::pbGrid_ZoomClick(QObject*)
{
    // The footer gives its room to the grid while the zoom is on. Only switching it off goes
    // further and brings rows and totals up to date.
    if (auto* pie = Cuerpo()->findChild<QWidget*>(QStringLiteral("PanelPie")))
        pie->setVisible(!ZoomRejilla());
    if (ZoomRejilla())
        return;
    // A header or line being edited keeps its edit.
    if (Table1->State() == dsBrowse)
        Table1->Refresh();
    if (m_tablaLineas && m_tablaLineas->State() == dsBrowse)
        m_tablaLineas->Refresh();
    MostrarTotales();
}

std::shared_ptr<void> TfDocumento::ZoomDuranteImportacion()
{
    const bool antes = ZoomRejilla();
    if (pbGrid_Zoom && !antes) {
        pbGrid_Zoom->setChecked(true);
        // setChecked does not raise the clicked signal, so the handler has to be called by hand
        // here and in the restoration below.
        pbGrid_ZoomClick();
    }
    // A shared pointer to nothing, used for its deleter: when its last copy goes, the zoom returns
    // to its earlier state. The caller must keep it in a variable for the whole import, since a
    // discarded result restores at once, and must let it go before the window is destroyed.
    return std::shared_ptr<void>(nullptr, [this, antes](void*) {
        // The state is compared again at the end: if the user has already changed the zoom back
        // meanwhile, nothing is toggled or refreshed.
        if (pbGrid_Zoom && ZoomRejilla() != antes) {
            pbGrid_Zoom->setChecked(antes);
            pbGrid_ZoomClick();
        }
    });
}
