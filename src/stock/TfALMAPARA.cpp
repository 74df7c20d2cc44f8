/*
 * Edits the PARAALMA row through data controls built from a table of column descriptions and laid
 * out on two tab pages. The constructor builds the controls, opens the tables and then settles
 * which warehouse choices are enabled. The controls work on Table1 through DataSource1: saving
 * flushes them and posts the row, cancelling drops the edit. Closing the form runs Releer, which
 * cancels an edit still pending and has the stock module refresh its parameters. m_abriendo tells
 * the set-up from a change made by the user, because only the latter rewrites the warehouse
 * fields.
 */
#include "stock/TfALMAPARA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
// Lista accepts only its items and ListaEditable also free text; Almacen picks a row of NALMACEN
// and Casilla stores SI or NO.
enum TTipoControl { Texto, Lista, ListaEditable, Almacen, Casilla };

// One entry per edited column. pagina must equal a title passed to ConstruirPagina letter by
// letter, or the column gets no control and Control() returns nullptr for it.
struct TControlColumna
{
    const char* pagina;
    const char* columna;
    const char* titulo;
    TTipoControl tipo = Texto;
    const char* valores = nullptr; // "|" between the items of a list
};

const char* const kSINO = "SI|NO";

// The literals are joined into one text, so each line but the last must end in "|".
// CrearRegistroSiVacio stores one of these formulas word for word; a spelling changed here has to
// be changed there too.
const char* const kFormulas =
    "Stock + Pte.Fabricar|Stock + Pte.Fabricar + Pte.Recibir|Stock + Pte.Fabricar - Pte.Enviar|"
    "Stock + Pte.Fabricar - Res.Fabricar|Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar|"
    "Stock + Pte.Fabricar + Pte.Recibir - Res.Fabricar|Stock + Pte.Fabricar - Pte.Enviar - Res.Fabricar|"
    "Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar|Stock + Pte.Recibir|"
    "Stock + Pte.Recibir - Pte.Enviar|Stock + Pte.Recibir - Res.Fabricar|"
    "Stock + Pte.Recibir - Pte.Enviar - Res.Fabricar|Stock - Pte.Enviar|"
    "Stock - Pte.Enviar - Res.Fabricar|Stock - Res.Fabricar|Stock";

// The order here is the order of the rows on each page. The column names are also the keys of
// m_controles, so a renamed warehouse column must be renamed in kAlmacenesControlados as well.
const TControlColumna kControles[] = {
    {"General", "ControlAlmacenes", "Control Almacenes", Lista, kSINO},
    {"General", "ControlNumeroLote", "Control Número Lote", Lista, kSINO},
    {"General", "PrefijoNLote", "Contador N.Lote Movimientos Entrada", ListaEditable,
     "DOC|DOC:6|DOC:4|DOC:0|DOC/LIN|DOC:6/LIN|DOC:4/LIN|"},
    {"General", "ContadorNLote", "+"},
    {"General", "ControlVersion", "Control Versión", Lista, kSINO},
    {"General", "AlmacenProduccion", "Almacén C. de Producción", Almacen},
    {"General", "AlmacenFabricacion", "Almacén de Fabricación", Almacen},
    {"General", "MontajeAutomatico", "Montaje Automático", Lista, "SI|NO|AUTO"},
    {"General", "AlmacenSalida", "Almacén de Salida", Almacen},
    {"General", "CalcularCodigoEAN", "Calcular Código EAN", Lista, kSINO},
    {"General", "ComposicionDisponible", "Composición Cálculo del Disponible", Lista, kFormulas},
    {"General", "AlertaStockArticulo", "Alerta Stock Artículos", Lista,
     "Ninguna|Sin Stock|Bajo Minimo|Punto Pedido"},
    {"General", "ControlUbicaciones", "Control Ubicaciones", Lista, kSINO},
    {"General", "UbicacionEntrada", "Ubicación de Entrada"},
    {"General", "UbicacionSalida", "Ubicación de Salida"},
    {"General", "AlmacenCalidad", "Almacén de Calidad", Almacen},
    {"General", "AlmacenEntrada", "Almacén de Entrada", Almacen},
    {"Tarifas", "RecalculoTarifaAuto", "Recálculo de Tarifas Automático", Casilla},
    {"Tarifas", "TipoPrecioRecalculoTarifa", "Tipo Precio Recálculo Tarifas", Lista,
     "Precio Medio|Precio Compra|Precio Standard"},
    {"Tarifas", "PorcentajeMargenTarifa", "% Margen por Defecto"},
};

// The warehouses that only make sense when stock is kept per warehouse.
const char* const kAlmacenesControlados[] = {"AlmacenProduccion", "AlmacenFabricacion",
                                             "AlmacenCalidad", "AlmacenSalida"};
} // namespace

// Inserts only when the count is zero, so a repeated call leaves an existing row as it is. A
// failed statement is thrown with the database's message, which AbrirRegistro catches and shows.
void TfALMAPARA::CrearRegistroSiVacio(TSqlConnection& Conexion)
{
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT COUNT(*) FROM PARAALMA"));
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.value(0).value(0).toInt() > 0)
        return;
    // Columns and values pair up by position: the only placeholder is the twelfth value and fills
    // ComposicionDisponible. PorcentajeMargenTarifa is not set here and starts with whatever the
    // table gives it.
    const TSqlResult i = Conexion.Execute(
        QStringLiteral("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote,"
                       " PrefijoNLote, ContadorNLote, ControlVersion, AlmacenProduccion,"
                       " AlmacenFabricacion, MontajeAutomatico, AlmacenSalida, CalcularCodigoEAN,"
                       " ComposicionDisponible, AlertaStockArticulo, ControlUbicaciones,"
                       " UbicacionEntrada, UbicacionSalida, AlmacenCalidad, AlmacenEntrada,"
                       " RecalculoTarifaAuto, TipoPrecioRecalculoTarifa)"
                       " VALUES (1, 'NO', 'NO', 'DOC', 1, 'NO', '', '', 'NO', '', 'NO', ?, 'Ninguna',"
                       " 'NO', '', '', '', '', 'NO', 'Precio Medio')"),
        {QStringLiteral("Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar")});
    if (!i.ok)
        throw std::runtime_error(i.error.toStdString());
}

TfALMAPARA::TfALMAPARA(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fALMAPARA"));
    SetCaption(QStringLiteral("Parámetros de Almacén"));
    ConstruirControles();
    AbrirRegistro();
    // Runs however the window is closed, so the module's copy of the parameters is refreshed after
    // a cancel too.
    OnClose = [this](QObject*, TCloseAction& Action) {
        Releer();
        Action = TCloseAction::caFree;
    };
    // With the flag set the call only enables or disables controls. Without it, opening the window
    // would put the row in edit and overwrite the four stored warehouses with the first one.
    m_abriendo = true;
    EditControlAlmacenesChange();
    m_abriendo = false;
    PageControl1->SetActivePageIndex(0);
    pbGrabar->setFocus();
    DoCreate();
}

TfALMAPARA::~TfALMAPARA()
{
    // The combo is destroyed by the base class after this body has run; a text change in between
    // would call the handler on a form already half destroyed.
    if (EditControlAlmacenes)
        disconnect(EditControlAlmacenes, nullptr, this, nullptr);
    // The sources let go of their data sets while the tables still exist.
    DataSource1->SetDataSet(nullptr);
    DataSourceAlmacenes->SetDataSet(nullptr);
}

void TfALMAPARA::ConstruirControles()
{
    // Tables and sources come before the pages, because ConstruirPagina binds each control to
    // DataSource1 and the warehouse lookups to DataSourceAlmacenes.
    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(QStringLiteral("dbo.PARAALMA"));
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Table1);
    Almacenes = new TXOQTable(this);
    Almacenes->SetName(QStringLiteral("Almacenes"));
    Almacenes->SetTableName(QStringLiteral("dbo.NALMACEN"));
    DataSourceAlmacenes = new TXOQDataSource(this);
    DataSourceAlmacenes->setObjectName(QStringLiteral("DataSourceAlmacenes"));
    DataSourceAlmacenes->SetTabla(Almacenes);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    ConstruirPagina(QStringLiteral("General"));
    ConstruirPagina(QStringLiteral("Tarifas"));

    pbGrabar = new TBitBtn(this, QStringLiteral("&Grabar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->Cancel = true;
    connect(pbGrabar, &QPushButton::clicked, this, [this] { pbGrabarClick(pbGrabar); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(pbCancelar); });
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbGrabar);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl1, 1);
    principal->addLayout(botones);
    // The cast is unchecked: it holds only while the ControlAlmacenes entry of kControles is a
    // Lista or ListaEditable.
    EditControlAlmacenes = static_cast<TDBComboBox*>(Control(QStringLiteral("ControlAlmacenes")));
    connect(EditControlAlmacenes, &QComboBox::currentTextChanged, this,
            [this] { EditControlAlmacenesChange(); });
}

void TfALMAPARA::ConstruirPagina(const QString& Titulo)
{
    auto* hoja = new TTabSheet(PageControl1, Titulo);
    auto* filas = new QFormLayout(hoja);
    for (const TControlColumna& c : kControles) {
        if (Titulo != QString::fromUtf8(c.pagina))
            continue;
        const QString columna = QString::fromLatin1(c.columna);
        // The same object seen through two types: control goes to the layout and the hash, datos
        // to the data binding.
        QWidget* control = nullptr;
        TDataControl* datos = nullptr;
        if (c.tipo == Lista || c.tipo == ListaEditable) {
            auto* combo = new TDBComboBox(hoja);
            combo->SetStyle(c.tipo == Lista ? csDropDownList : csDropDown);
            // Empty parts are kept, so the closing "|" of the PrefijoNLote list gives an eighth,
            // blank item.
            combo->SetItems(QString::fromUtf8(c.valores).split(QLatin1Char('|')));
            datos = combo;
            control = combo;
        } else if (c.tipo == Almacen) {
            auto* almacen = new TDBLookupComboBox(hoja);
            almacen->SetListSource(DataSourceAlmacenes);
            // The field stores the warehouse code while the list shows its name.
            almacen->KeyField = QStringLiteral("Codigo");
            almacen->ListField = QStringLiteral("Nombre");
            datos = almacen;
            control = almacen;
        } else if (c.tipo == Casilla) {
            auto* casilla = new TDBCheckBox(hoja, QString::fromUtf8(c.titulo));
            casilla->ValueChecked = QStringLiteral("SI");
            casilla->ValueUnchecked = QStringLiteral("NO");
            datos = casilla;
            control = casilla;
        } else {
            auto* edit = new TDBEdit(hoja);
            datos = edit;
            control = edit;
        }
        control->setObjectName(QStringLiteral("Edit") + columna);
        datos->SetDataSource(DataSource1);
        datos->SetDataField(columna);
        m_controles.insert(columna, control);
        // A check box carries its own caption, so it takes the row without a label.
        if (c.tipo == Casilla)
            filas->addRow(control);
        else
            filas->addRow(QString::fromUtf8(c.titulo), control);
    }
}

void TfALMAPARA::AbrirRegistro()
{
    // Without fGENEINIC the tables are not opened here, and the Active test then leaves before its
    // Database is used.
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    if (!Table1->Active())
        return;
    if (TModuloDatos::EsTablaVacia(Table1->DataSet())) {
        try {
            EnTransaccion(fGENEINIC->Database, [] {
                CrearRegistroSiVacio(fGENEINIC->Database->Conexion());
                return true;
            });
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
        }
        // The row was inserted through the connection and not through Table1, so only reopening
        // brings it into the data set.
        Table1->Close();
        Table1->Open();
    }
}

// The production, manufacturing, quality and exit warehouses are chosen only while stock is
// kept per warehouse; switching the control while editing starts them again from the first
// warehouse (or empty).
void TfALMAPARA::EditControlAlmacenesChange(QObject*)
{
    // Anything but "SI", an empty text included, counts as stock not kept per warehouse.
    const bool porAlmacen = EditControlAlmacenes->currentText() == QLatin1String("SI");
    for (const char* columna : kAlmacenesControlados)
        Control(QString::fromLatin1(columna))->setEnabled(porAlmacen);
    if (m_abriendo || !Table1->Active() || Table1->DataSet()->IsEmpty())
        return;
    QString primero;
    // Stays empty when the control is switched to NO, which clears the four fields below.
    if (porAlmacen && Almacenes->Active() && !Almacenes->DataSet()->IsEmpty()) {
        Almacenes->First();
        primero = Almacenes->FieldByName(QStringLiteral("Codigo"))->AsString();
    }
    // Fields can be written only in edit or insert state; an edit already under way is kept.
    if (Table1->DataSet()->State() != dsEdit && Table1->DataSet()->State() != dsInsert)
        Table1->Edit();
    // AlmacenEntrada is not among these columns and keeps its value.
    for (const char* columna : kAlmacenesControlados)
        Table1->FieldByName(QString::fromLatin1(columna))->SetAsString(primero);
}

void TfALMAPARA::pbGrabarClick(QObject*)
{
    // Comes before the state is read, because writing a control's pending content may itself
    // change the row and its state.
    for (QWidget* control : std::as_const(m_controles))
        if (auto* datos = dynamic_cast<TDataControl*>(control))
            datos->EscribirCampo();
    const TDataSetState estado = Table1->DataSet()->State();
    if (estado == dsEdit || estado == dsInsert) {
        try {
            EnTransaccion(fGENEINIC->Database, [this] {
                Table1->Post();
                return true;
            });
        } catch (const std::exception& e) {
            // The window stays open with the edit pending, so the user can correct the values or
            // cancel.
            MensajeAviso(QString::fromUtf8(e.what()));
            return;
        }
    }
    ParametrosFormClose(this);
}

void TfALMAPARA::pbCancelarClick(QObject*)
{
    if (Table1->Active()) {
        const TDataSetState estado = Table1->DataSet()->State();
        if (estado == dsEdit || estado == dsInsert)
            Table1->Cancel();
    }
    Close();
}

void TfALMAPARA::Releer()
{
    // Covers a window closed by other means than its buttons; after a successful save there is no
    // edit left to cancel.
    if (Table1->Active()) {
        const TDataSetState estado = Table1->DataSet()->State();
        if (estado == dsEdit || estado == dsInsert)
            Table1->Cancel();
    }
    if (TMDAlmacen* almacen = MDAlmacen())
        almacen->RefrescarParametros();
}
