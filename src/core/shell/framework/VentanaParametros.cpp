/*
 * Builds and runs a parameters window from an array of column descriptions. The base constructor
 * makes the table, its data source and the page control; the derived constructor then calls
 * ConstruirPaginas, AbrirRegistro and TerminarCreacion, because virtual calls made from the base
 * constructor would not reach the overrides. The described controls share DataSource1 over Table1,
 * and m_controles keeps them by column so that saving can collect their text. When the window
 * closes, OnClose calls Releer, which drops a pending edit and has the parameters read again.
 */
#include "core/shell/framework/VentanaParametros.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/PieParametros.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

TVentanaParametros::TVentanaParametros(QWidget* parent, const QString& Nombre,
                                       const QString& Titulo, const QString& Tabla)
    : TForm(parent)
{
    SetName(Nombre);
    SetCaption(Titulo);
    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(Tabla);
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Table1);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    // The lambdas capture this, so they read pbGrabar and pbCancelar at the click, not the null
    // values both members hold before this call.
    ColocarPaginasParametros(
        this, PageControl1, pbGrabar, pbCancelar, [this] { pbGrabarClick(pbGrabar); },
        [this] { pbCancelarClick(pbCancelar); });
}

// The body runs before QObject deletes the children, so DataSource1 is still alive here.
TVentanaParametros::~TVentanaParametros()
{
    // The controls let go of the row before the table (created first) is destroyed.
    DataSource1->SetDataSet(nullptr);
}

void TVentanaParametros::ConstruirPaginas(const TControlParametro* Controles, int Numero,
                                          const QStringList& Paginas)
{
    for (const QString& pagina : Paginas)
        ConstruirPagina(pagina, Controles, Numero);
}

// Puts on one page the descriptions whose pagina equals Titulo, in array order. An entry whose
// pagina matches none of the titles given to ConstruirPaginas gets no control.
void TVentanaParametros::ConstruirPagina(const QString& Titulo, const TControlParametro* Controles,
                                         int Numero)
{
    auto* hoja = new TTabSheet(PageControl1, Titulo);
    auto* desplazable = new QScrollArea(hoja);
    desplazable->setWidgetResizable(true);
    auto* contenido = new QWidget;
    auto* filas = new QFormLayout(contenido);
    for (int i = 0; i < Numero; ++i) {
        const TControlParametro& c = Controles[i];
        if (Titulo != QString::fromUtf8(c.pagina))
            continue;
        QWidget* control = CrearControl(c, contenido);
        // A check box carries its own caption, so it takes the whole row instead of a label and a
        // field.
        if (c.tipo == TTipoControlParametro::Casilla)
            filas->addRow(control);
        else
            filas->addRow(QString::fromUtf8(c.titulo), control);
    }
    PaginaConstruida(Titulo, contenido, filas);
    // The scroll area takes ownership of contenido, which was created without a parent. Its layout
    // must be set by now, or the page would stay blank.
    desplazable->setWidget(contenido);
    auto* marco = new QVBoxLayout(hoja);
    marco->setContentsMargins(0, 0, 0, 0);
    marco->addWidget(desplazable);
}

QWidget* TVentanaParametros::CrearControl(const TControlParametro& c, QWidget* Contenido)
{
    const QString columna = QString::fromLatin1(c.columna);
    // Both pointers end up on the same object, seen as a QWidget for the layout and as a
    // TDataControl for the binding. Every enumerator has its case; a new one without a case would
    // leave them null at the calls after the switch.
    QWidget* control = nullptr;
    TDataControl* datos = nullptr;
    switch (c.tipo) {
    case TTipoControlParametro::Texto: {
        auto* edit = new TDBEdit(Contenido);
        datos = edit;
        control = edit;
        break;
    }
    case TTipoControlParametro::Lista:
    case TTipoControlParametro::ListaEditable: {
        auto* combo = new TDBComboBox(Contenido);
        combo->SetStyle(c.tipo == TTipoControlParametro::Lista ? csDropDownList : csDropDown);
        combo->SetItems(ValoresLista(c.valores));
        datos = combo;
        control = combo;
        break;
    }
    case TTipoControlParametro::Memo: {
        auto* memo = new TDBMemo(Contenido);
        datos = memo;
        control = memo;
        break;
    }
    case TTipoControlParametro::Casilla: {
        auto* casilla = new TDBCheckBox(Contenido, QString::fromUtf8(c.titulo));
        casilla->ValueChecked = QStringLiteral("SI");
        casilla->ValueUnchecked = QStringLiteral("NO");
        datos = casilla;
        control = casilla;
        break;
    }
    case TTipoControlParametro::Busqueda: {
        auto* busqueda = new TDBLookupComboBox(Contenido);
        ConfigurarBusqueda(columna, busqueda);
        datos = busqueda;
        control = busqueda;
        break;
    }
    }
    control->setObjectName(QStringLiteral("Edit") + columna);
    datos->SetDataSource(DataSource1);
    datos->SetDataField(columna);
    // The column is the key, so of a column described twice only the last control would be kept,
    // and Control and TomarEdiciones would not reach the first.
    m_controles.insert(columna, control);
    return control;
}

TXOQDataSource* TVentanaParametros::CrearTablaBusqueda(const QString& Nombre, const QString& Tabla,
                                                      TXOQTable*& Destino)
{
    // Destino refers to the caller's own pointer. The table and its source are children of the
    // window and go with it; the table is not opened here.
    Destino = new TXOQTable(this);
    Destino->SetName(Nombre);
    Destino->SetTableName(Tabla);
    auto* origen = new TXOQDataSource(this);
    origen->setObjectName(QStringLiteral("DataSource") + Nombre);
    origen->SetTabla(Destino);
    return origen;
}

QStringList TVentanaParametros::ValoresLista(const char* Valores) const
{
    // Empty parts are kept: "A||B" gives three items with an empty one in the middle, and a null
    // Valores gives a single empty item.
    return QString::fromUtf8(Valores ? Valores : "").split(QLatin1Char('|'));
}

void TVentanaParametros::ConfigurarBusqueda(const QString&, TDBLookupComboBox*) {}

void TVentanaParametros::PaginaConstruida(const QString&, QWidget*, QFormLayout*) {}

// Opening the tables configures the window as every window is; a company without its row gets
// the default one, written in one transaction.
void TVentanaParametros::AbrirRegistro()
{
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    if (!Table1->Active() || !TModuloDatos::EsTablaVacia(Table1->DataSet()))
        return;
    try {
        EnTransaccion(fGENEINIC->Database, [this] {
            CrearRegistroPorDefecto(fGENEINIC->Database->Conexion());
            return true;
        });
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    // The default row went in through the connection, not through Table1, so the table is opened
    // again to see it. This also happens after a failed write, once its message has been shown.
    Table1->Close();
    Table1->Open();
}

void TVentanaParametros::TerminarCreacion()
{
    // Releer uses Table1, so it has to run before caFree lets the window and its children be
    // destroyed.
    OnClose = [this](QObject*, TCloseAction& Action) {
        Releer();
        Action = TCloseAction::caFree;
    };
    PageControl1->SetActivePageIndex(0);
    pbGrabar->setFocus();
    DoCreate();
}

void TVentanaParametros::TomarEdiciones()
{
    // pbGrabarClick does this before ValidarAntesDeGrabar, so the check sees text still waiting in
    // a control. The map stores QWidget pointers, hence the cast across to TDataControl.
    for (QWidget* control : std::as_const(m_controles))
        if (auto* datos = dynamic_cast<TDataControl*>(control))
            datos->EscribirCampo();
}

bool TVentanaParametros::EnEdicion() const
{
    if (!Table1->Active())
        return false;
    const TDataSetState estado = Table1->DataSet()->State();
    return estado == dsEdit || estado == dsInsert;
}

bool TVentanaParametros::PonerEnEdicion()
{
    // An edit already under way is left as it is. An exception from Edit() becomes false without a
    // message, so telling the user is up to the caller.
    if (!Table1->Active() || Table1->DataSet()->IsEmpty())
        return false;
    try {
        if (!EnEdicion())
            Table1->Edit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TVentanaParametros::pbGrabarClick(QObject*)
{
    TomarEdiciones();
    if (!ValidarAntesDeGrabar())
        return;
    // A failed Post shows its message and returns, leaving the window open. With nothing in edit
    // the Post is skipped, but DespuesDeGrabar and the closing still run.
    if (EnEdicion()) {
        try {
            EnTransaccion(fGENEINIC->Database, [this] {
                Table1->Post();
                return true;
            });
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            return;
        }
    }
    DespuesDeGrabar();
    ParametrosFormClose(this);
}

void TVentanaParametros::pbCancelarClick(QObject*)
{
    if (EnEdicion())
        Table1->Cancel();
    Close();
}

void TVentanaParametros::Releer()
{
    // After a successful save there is no edit left, so only ReleerParametros has work to do;
    // otherwise the unsaved values are dropped first.
    if (EnEdicion())
        Table1->Cancel();
    ReleerParametros();
}
