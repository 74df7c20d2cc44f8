/*
 * Loads documents from DUZU by transport date and sent state, adds columns worked out from their
 * LDECA lines, and shows them in a read-only grid. The constructor builds the controls and runs
 * the first query; later runs come from the Apply button, after ValidacionDatosOK.
 * EjecutarConsulta reads the rows, CalcularCampos widens them, and Qry receives the finished set.
 * Vista filters Qry in memory and feeds the grid, so a grid row has to be translated through Vista
 * before Qry is asked for a value.
 */
#include "sales/invoices/TfFACTCDCA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// DocumentoAux, Origen, Destino and CanalNotificacionVal are appended by CalcularCampos, so their
// names here must match the ones it adds. A width of 0 leaves the header's default section size.
const QVector<TColumnaConsulta> kColumnasDocumentosDuZU = {
    {"NumeroDocumento", "N. Doc. DuZU", 80},
    {"FechaTransporte", "F. Transporte", 72},
    {"Destino", {}, 124},
    {"NombreTransportista", "Transportista", 155},
    {"MatriculaVehiculo", "Matrícula", 87},
    {"DocumentoAux", "Documento Aux.", 193},
    {"CanalNotificacionVal", "Canal", 53},
    {"DireccionNotificacion", "Notificación", 140},
    {"NombreCargador", "Cargador", 180},
    {"Origen", {}, 0},
};

// The distinct values of a statement's first column, joined by ", ".
QStringList Valores(TSqlConnection& c, const QString& Sql, const QVariant& Documento)
{
    QStringList v;
    const TSqlResult r = c.Execute(Sql, {Documento});
    // A failed query yields an empty list, so the cell stays blank and no message appears. The
    // number of columns picks the format: two columns are read as type and number and go through
    // DocumentoAuxiliar, one column is taken as trimmed text.
    if (r.ok)
        for (const QVector<QVariant>& f : r.rows)
            v << (f.size() > 1 ? TfFACTCDCA::DocumentoAuxiliar(f[0].toString(), f[1].toString())
                               : f.value(0).toString().trimmed());
    return v;
}
} // namespace

TfFACTCDCA::TfFACTCDCA(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fFACTCDCA"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    layout->addLayout(panel);
    // Each label and field pair takes two grid columns: Columna 1 puts the label in column 2 and
    // the field in column 3. The limit of 10 characters fits a dd/mm/yyyy date.
    const auto edit = [&](QLineEdit*& e, const char* Nombre, const QString& Etiqueta, const QString& Inicial,
                          int Columna) {
        e = new QLineEdit(Inicial, this);
        e->setObjectName(QLatin1String(Nombre));
        e->setMaxLength(10);
        panel->addWidget(new QLabel(Etiqueta, this), 0, Columna * 2);
        panel->addWidget(e, 0, Columna * 2 + 1);
    };
    edit(EditDesdeFTransporte, "EditDesdeFTransporte", QStringLiteral("Desde Fecha Transporte"),
         QStringLiteral("01/01/1990"), 0);
    edit(EditHastaFTransporte, "EditHastaFTransporte", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 1);
    panel->addWidget(new QLabel(QStringLiteral("Situación"), this), 1, 0);
    Pendientes = new QCheckBox(QStringLiteral("Pendientes"), this);
    Pendientes->setObjectName(QStringLiteral("Pendientes"));
    // With only Pendientes checked, the query at the end of the constructor lists just the
    // documents that have no Id.
    Pendientes->setChecked(true);
    Enviados = new QCheckBox(QStringLiteral("Enviados"), this);
    Enviados->setObjectName(QStringLiteral("Enviados"));
    panel->addWidget(Pendientes, 1, 1);
    panel->addWidget(Enviados, 1, 2);
    const auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto, const QString& Pista,
                           int Columna) {
        b = new TButton(this, Texto);
        b->setObjectName(QLatin1String(Nombre));
        b->setToolTip(Pista);
        panel->addWidget(b, 2, Columna);
    };
    boton(pbAplicar, "pbAplicar", QStringLiteral("&Aplicar"), {}, 0);
    boton(pbAccederA_Documento, "pbAccederA_Documento", QStringLiteral("Documento DuZU"),
          QStringLiteral("Acceso al documento seleccionado"), 1);
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), {}, 2);
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbAccederA_Documento, &QPushButton::clicked, this, [this] { pbAccederA_DocumentoClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });

    // Qry owns the rows and Vista sits between it and the grid. Filters change which rows Vista
    // shows and leave those in Qry alone.
    Qry = new TModeloConsulta(kColumnasDocumentosDuZU, this);
    Vista = new TFiltroConsulta(Qry, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setModel(Vista);
    for (int c = 0; c < kColumnasDocumentosDuZU.size(); ++c)
        if (kColumnasDocumentosDuZU[c].Ancho > 0)
            DBGrid1->horizontalHeader()->resizeSection(c, kColumnasDocumentosDuZU[c].Ancho);
    layout->addWidget(DBGrid1, 1);
    // With this policy the grid's context menu is made of the actions added to DBGrid1, so adding
    // an action is enough to list it.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto menu = [this](const QString& Texto, const QKeySequence& Tecla, std::function<void()> Accion) {
        auto* a = new QAction(Texto, DBGrid1);
        a->setShortcut(Tecla);
        // Window scope lets Ctrl+I, Ctrl+D and Ctrl+H work while the focus is in another control
        // of the window, such as a date field.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [Accion] { Accion(); });
        DBGrid1->addAction(a);
    };
    menu(QStringLiteral("&Ver el documento DuZU"), {}, [this] { pbAccederA_DocumentoClick(); });
    menu(QStringLiteral("&Filtrar Registros..."), {}, [this] { FiltrarRegistros1Click(); });
    menu(QStringLiteral("Filtrar Registros por Valor &Igual a..."), QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { FiltrarRegistrosporValor(TFiltroValor::Igual); });
    menu(QStringLiteral("Filtrar Registros por Valor &Desde..."), QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { FiltrarRegistrosporValor(TFiltroValor::Desde); });
    menu(QStringLiteral("Filtrar Registros por Valor &Hasta..."), QKeySequence(Qt::CTRL | Qt::Key_H),
         [this] { FiltrarRegistrosporValor(TFiltroValor::Hasta); });
    menu(QStringLiteral("Cancelar Filtros"), {}, [this] { CancelarFiltros1Click(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    // This has to come last: it reads the date fields and check boxes and fills Qry, all created
    // above. It skips ValidacionDatosOK, relying on the initial values.
    EjecutarConsulta();
}

TfFACTCDCA::~TfFACTCDCA()
{
    DoDestroy();
    // The grid lets go of Vista while both still exist; the child objects are deleted later, by
    // the base class destructor.
    DBGrid1->setModel(nullptr);
}

bool TfFACTCDCA::ValidacionDatosOK()
{
    // Both results are stored before the test, so the second date is checked even when the first
    // one fails.
    const bool desde = EsFechaValida(EditDesdeFTransporte->text(), QStringLiteral("Desde Fecha Transporte"));
    const bool hasta = EsFechaValida(EditHastaFTransporte->text(), QStringLiteral("Hasta Fecha Transporte"));
    if (!desde || !hasta)
        return false;
    if (!Pendientes->isChecked() && !Enviados->isChecked()) {
        MensajeAviso(QStringLiteral("Debe indicar al menos una Situación"));
        return false;
    }
    return true;
}

void TfFACTCDCA::pbAplicarClick(QObject*)
{
    if (ValidacionDatosOK())
        EjecutarConsulta();
}

// The typed dates are bound as dates: the documents from the first day's start to the end of
// the last day, whatever time of day they carry.
void TfFACTCDCA::EjecutarConsulta()
{
    TSesionDatos* s = SesionDatos();
    // Without a session or database the method returns quietly and the grid keeps what it had.
    if (!s || !s->Database)
        return;
    TSqlConnection& c = s->Database->Conexion();
    TCursorEspera espera;
    QString sql = QStringLiteral("SELECT * FROM DUZU   WHERE FechaTransporte >= ? AND FechaTransporte < ?");
    const QDateTime desde(TextoAFechaHora(EditDesdeFTransporte->text()).date(), QTime(0, 0));
    // The upper limit is the start of the following day, compared with "<". For "Hasta" 31/12/2024
    // it is 01/01/2025 00:00, so a document of 31/12/2024 18:30 is included.
    const QDateTime hasta(TextoAFechaHora(EditHastaFTransporte->text()).date().addDays(1), QTime(0, 0));
    // A null or empty Id means pending. With both boxes checked no condition is added and both
    // kinds are listed; having neither checked is stopped earlier by ValidacionDatosOK.
    if (Pendientes->isChecked() && !Enviados->isChecked())
        sql += QStringLiteral(" AND (Id = '' OR Id IS NULL)");
    else if (Enviados->isChecked() && !Pendientes->isChecked())
        sql += QStringLiteral(" AND Id <> '' AND Id IS NOT NULL");
    TResultadoConsulta r = EjecutarConsultaVentas(c, sql, {desde, hasta});
    // On an error the method leaves before Cargar, so the rows of the previous query stay in the
    // grid.
    if (!r.Error.isEmpty()) {
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + r.Error);
        return;
    }
    // The extra columns must be in place before Cargar, which receives names and rows together.
    CalcularCampos(r, c);
    Qry->Cargar(r.Campos, r.Filas);
}

// Appends four values to each row, using three queries on LDECA per document: 200 documents cost
// 600 queries.
void TfFACTCDCA::CalcularCampos(TResultadoConsulta& r, TSqlConnection& Conexion)
{
    const int numero = int(r.Campos.indexOf(QStringLiteral("NumeroDocumento")));
    const int canal = int(r.Campos.indexOf(QStringLiteral("CanalNotificacion")));
    // The names must follow the order in which the values are appended to each row below; swapping
    // two on one side only would show origins under the destination heading, for instance.
    r.Campos << QStringLiteral("DocumentoAux") << QStringLiteral("Origen") << QStringLiteral("Destino")
             << QStringLiteral("CanalNotificacionVal");
    const QString lineas = QStringLiteral(" FROM LDECA WHERE NumeroDocumento = ? ORDER BY 1");
    for (QVector<QVariant>& f : r.Filas) {
        const QVariant documento = f.value(numero);
        // The joined texts are cut to 255, 40 and 40 characters, so a long list can end in the
        // middle of a value. The first query selects two columns on purpose, which makes Valores
        // shorten each pair.
        f << Valores(Conexion,
                     QStringLiteral("SELECT DISTINCT TipoDocumentoAux, NumeroDocumentoAux FROM LDECA "
                                    "WHERE NumeroDocumento = ? ORDER BY 1, 2"),
                     documento)
                 .join(QStringLiteral(", "))
                 .left(255)
          << Valores(Conexion, QStringLiteral("SELECT DISTINCT LugarOrigenEnvio") + lineas, documento)
                 .join(QStringLiteral(", "))
                 .left(40)
          << Valores(Conexion, QStringLiteral("SELECT DISTINCT LugarDestinoEnvio") + lineas, documento)
                 .join(QStringLiteral(", "))
                 .left(40)
          << NombreCanal(f.value(canal).toString().trimmed());
    }
}

QString TfFACTCDCA::DocumentoAuxiliar(const QString& Tipo, const QString& Numero)
{
    // The colon is added before replacing, so the prefixes match only when the type is directly
    // followed by it. "Compras" and "7" give "Compras:7" and then "Ped 7"; a type not listed here
    // keeps its full name and colon.
    QString t = Tipo.trimmed() + QLatin1Char(':') + Numero.trimmed();
    t.replace(QStringLiteral("Albaran:"), QStringLiteral("Alb "));
    t.replace(QStringLiteral("Consignacion:"), QStringLiteral("Csg "));
    t.replace(QStringLiteral("Compras:"), QStringLiteral("Ped "));
    return t;
}

QString TfFACTCDCA::NombreCanal(const QString& Canal)
{
    if (Canal == QLatin1String("0"))
        return QStringLiteral("Email");
    if (Canal == QLatin1String("1"))
        return QStringLiteral("SMS");
    if (Canal == QLatin1String("2"))
        return QStringLiteral("WhatsApp");
    // Another code, or a missing one, gives an empty text and so a blank cell.
    return {};
}

QVariant TfFACTCDCA::ValorActual(const QString& Campo) const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // The current index belongs to Vista. With filters active its row 0 may be row 12 of Qry,
    // hence FilaFuente. No current row gives a null QVariant, which callers test for.
    return i.isValid() ? Qry->Valor(Vista->FilaFuente(i.row()), Campo) : QVariant();
}

TForm* TfFACTCDCA::pbAccederA_DocumentoClick(QObject*)
{
    const QVariant numero = ValorActual(QStringLiteral("NumeroDocumento"));
    // Covers both no row selected and a row without a number.
    if (numero.isNull())
        return nullptr;
    return AbrirVentanaEnRegistro(QStringLiteral("TfFACTFDCA"), QStringLiteral("Introducción de documentos DuZU"),
                                  {numero}, parentWidget());
}

void TfFACTCDCA::FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo)
{
    const QModelIndex i = DBGrid1->currentIndex();
    // The filter takes its field from the current cell's column and its value from that cell. The
    // column index is used directly on Qry's columns, so Vista must keep them in the same order.
    if (i.isValid())
        Vista->AgregarFiltroValor({Qry->Columnas()[i.column()].Campo, Tipo, Vista->data(i, Qt::EditRole)});
}

void TfFACTCDCA::CancelarFiltros1Click(QObject*) { Vista->CancelarFiltros(); }

void TfFACTCDCA::FiltrarRegistros1Click(QObject*) { FiltrarRegistrosConsulta(Vista, Name()); }

void TfFACTCDCA::pbSalirClick(QObject*) { Close(); }
