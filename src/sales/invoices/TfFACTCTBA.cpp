/*
 * Lists issued invoices between two dates and two numbers next to their tax reporting state, and
 * can compare them with what the tax service holds. The mode, fixed at construction in m_sdh,
 * decides the visible columns, the stored file type and which service is asked. EjecutarConsulta
 * is the centre: it validates the ranges, runs Sentencia, passes the rows through CompletarFila
 * and loads them into Factura, which feeds the grid, the export, the listing and the detail
 * windows. TBAIKontsultaClick must prepare the comparison before that query runs, because
 * CompletarFila reads RKontsulta or the stored hub answers while it builds the rows. Messages
 * gathered in InformeSDH during the load are shown once it has ended.
 */
#include "sales/invoices/TfFACTCTBA.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/engine/FacturacionComun.h"
#include "core/dialogs/ConsultaVentanaVentas.h"
#include "core/dialogs/ConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/invoices/DetalleAlbaranesFactura.h"
#include "platform/ui/grid/DelegadoColores.h"
#include "tax/services/RegistroTicketBAI.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
// One entry describes both a grid column and a dataset field: Definicion takes Campo and Tipo,
// CrearRejilla takes Campo, Titulo and Ancho. A column added here therefore also becomes a field,
// and it stays null unless the query returns that name or CompletarFila fills it.
struct TColumnaVerificacion {
    const char* Campo;
    const char* Titulo; // empty: the field name
    int Ancho;
    TFieldType Tipo;
};

// The grid's design; the user's saved layout is applied over it.
const QVector<TColumnaVerificacion>& ColumnasVerificacion()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // life of the program.
    static const QVector<TColumnaVerificacion> c{
        {"NumeroFactura", "Nº Factura", 60, ftInteger},
        {"NumeroFacturaAnterior", "Fra.Anterior", 60, ftInteger},
        {"Fecha", "", 63, ftDateTime},
        {"Hora", "", 52, ftDateTime},
        {"CodigoCliente", "Cliente", 56, ftInteger},
        {"Nombre", "", 203, ftString},
        {"CIF", "", 83, ftString},
        {"SituacionTBAI", " Situación TBAI", 99, ftString},
        {"SituacionSDH", "Situación SDH (Veri*factu)", 135, ftString},
        {"TotalFactura", "Total Factura", 77, ftFloat},
        {"AbreviaturaMoneda", "Mon", 30, ftString},
        {"TBAIKEstado", "Estado TBAI-Kontsulta", 140, ftString},
        {"TBAIKError", "Error TBAI-Kontsulta", 405, ftString},
        {"SDHEstado", "Estado SDH", 140, ftString},
        {"SDHError", "Error SDH", 405, ftString},
        {"Origen", "", 79, ftString},
        {"FirmaFactura", "Firma Fact.", 377, ftString},
        {"NombreSoftware", "Nombre Software", 173, ftString},
        {"VersionSoftware", "Versión", 71, ftString},
        {"NIFEntidadDesarrolladora", "NIF Entidad Desarrolladora", 144, ftString},
    };
    return c;
}

// Fields the rows carry beyond the grid's columns.
const QVector<TFieldDef>& CamposOcultos()
{
    // CompletarFila needs these to match an invoice with the authority's records and to read the
    // software data out of the stored XML; Exportar needs Situacion to recognise a cancelled
    // invoice.
    static const QVector<TFieldDef> c{{QStringLiteral("CodigoMoneda"), ftInteger, 0},
                                      {QStringLiteral("Situacion"), ftString, 50},
                                      {QStringLiteral("EsFacturaTerceros"), ftString, 2},
                                      {QStringLiteral("NumeroFacturaAuxiliar"), ftString, 40},
                                      {QStringLiteral("DescripcionXML"), ftMemo, 0}};
    return c;
}

// The single source of field order: visible columns first, hidden fields after them. Cargar gets
// this list together with rows that CompletarFila writes by walking the same list, so both must
// keep using it or values would land under the wrong field.
QVector<TFieldDef> Definicion()
{
    QVector<TFieldDef> d;
    for (const TColumnaVerificacion& c : ColumnasVerificacion())
        d.append({QLatin1String(c.Campo), c.Tipo, c.Tipo == ftString ? 8000 : 0});
    d += CamposOcultos();
    return d;
}

const QString kAvisoFactura = QStringLiteral("Debe seleccionar una factura de la consulta");

QString Escapado(const QString& Texto) { return Texto.toHtmlEscaped(); }

// Accepts the value either as text or as a date type and gives a null variant for null or
// unreadable input, so the row never carries an invalid date.
QVariant FechaHoraONula(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDateTime d = v.typeId() == QMetaType::QString ? TextoAFechaHora(v.toString()) : v.toDateTime();
    return d.isValid() ? QVariant(d) : QVariant();
}
} // namespace

// The order of the calls matters: the grid must exist before the menu is attached to it and before
// columns are shown or hidden, and m_sdh must be known before MostrarColumnasModo reads it.
TfFACTCTBA::TfFACTCTBA(QWidget* parent)
    : TForm(parent), Servicios(ServiciosTributariosVentasPrograma())
{
    // Set before the grid is created, because Name() is the key handed to CrearRejillaConsulta and
    // used again to save or delete the grid's layout.
    SetName(QStringLiteral("fFACTCTBA"));
    SetCaption(Titulo());
    m_sdh = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    CrearControles();
    CrearRejilla();
    CrearMenuRejilla();
    MostrarColumnasModo();
    const QString organismo = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("OrganismoTributario")) : QString();
    // The comparison is offered in hub mode, or when the configured authority's text contains one
    // of these two names; otherwise both boxes stay disabled and TBAIKontsultaClick cannot be
    // reached by a click.
    const bool comparable = m_sdh || organismo.contains(QLatin1String("Gipuzkoa")) || organismo.contains(QLatin1String("Araba"));
    TBAIKontsulta->setEnabled(comparable);
    MostrarMsgSDH->setEnabled(comparable);
    // The layout is saved here, while the grid is still alive. caFree asks for the window to be
    // destroyed on closing, so callers must not keep a pointer to it after that.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
}

// The grid, the data source and the dataset are children of this window and are deleted after this
// body ends. Unlinking them first means that none of them still points at another while they go,
// whatever the order of deletion.
TfFACTCTBA::~TfFACTCTBA()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

// Creates the widgets with their initial values first and connects them last. The object names
// repeat the member names, so a control can be found by name.
void TfFACTCTBA::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    layout->addLayout(panel);
    // The default range runs from the first to the last day of the current year, which already
    // meets the single-year rule of ValidacionDatosOK.
    const QString anio = QString::number(Reloj::Hoy().year());
    // Each logical column takes two grid columns, label then field: columna 1 puts the label in
    // grid column 2 and the edit in column 3. That is why the sorting group starts at grid column
    // 4.
    auto edit = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, const QString& inicial, int fila,
                    int columna) {
        e = new QLineEdit(inicial, this);
        e->setObjectName(QLatin1String(nombre));
        // Ten characters hold a full date such as 31/12/2024 and also the nine digits of the
        // default upper invoice number.
        e->setMaxLength(10);
        panel->addWidget(new QLabel(etiqueta, this), fila, columna * 2);
        panel->addWidget(e, fila, columna * 2 + 1);
    };
    edit(EditDesdeFFactura, "EditDesdeFFactura", QStringLiteral("Desde Fecha Factura"), "01/01/" + anio, 0, 0);
    edit(EditHastaFFactura, "EditHastaFFactura", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    edit(EditDesdeFactura, "EditDesdeFactura", QStringLiteral("Desde Nº Factura"), QStringLiteral("0"), 1, 0);
    edit(EditHastaFactura, "EditHastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 1, 1);

    auto* orden = new QGroupBox(QStringLiteral("Ordenación"), this);
    auto* ordenLayout = new QVBoxLayout(orden);
    PorFechaFactura = new QRadioButton(QStringLiteral("Por Fecha Factura"), orden);
    PorFechaFactura->setObjectName(QStringLiteral("PorFechaFactura"));
    PorNumeroFactura = new QRadioButton(QStringLiteral("Por Nº Factura"), orden);
    PorNumeroFactura->setObjectName(QStringLiteral("PorNumeroFactura"));
    // The two buttons share a parent and so exclude each other. Any change of order toggles this
    // one, so listening to it alone gives one query per change, where listening to both would give
    // two.
    PorFechaFactura->setChecked(true);
    ordenLayout->addWidget(PorFechaFactura);
    ordenLayout->addWidget(PorNumeroFactura);
    panel->addWidget(orden, 0, 4, 2, 1);
    TBAIKontsulta = new QCheckBox(QStringLiteral("Conexión a TBAI - Kontsulta / Veri*factu"), this);
    TBAIKontsulta->setObjectName(QStringLiteral("TBAIKontsulta"));
    MostrarMsgSDH = new QCheckBox(QStringLiteral("Mostrar mensajes de SDH (Veri*factu)"), this);
    MostrarMsgSDH->setObjectName(QStringLiteral("MostrarMsgSDH"));
    panel->addWidget(TBAIKontsulta, 0, 5);
    panel->addWidget(MostrarMsgSDH, 1, 5);

    auto* botones = new QHBoxLayout;
    layout->addLayout(botones);
    auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, const QString& pista) {
        b = new TButton(this, texto);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(pista);
        botones->addWidget(b);
    };
    boton(pbAplicar, "pbAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    boton(pbConsultar_XML, "pbConsultar_XML", QStringLiteral("Fichero XML"),
          QStringLiteral("Consultar Fichero XML TicketBAI / Veri*factu"));
    boton(pbExportar, "pbExportar", QStringLiteral("Exportar"),
          QStringLiteral("Exportar el fichero TBAI / Veri*factu de los registros consultados"));
    boton(pbAccederA_HistoricoFactura, "pbAccederA_HistoricoFactura", QStringLiteral("Histórico de Facturas"),
          QStringLiteral("Acceso al registro de la factura (o factura anterior) seleccionada"));
    boton(pbImprimir, "pbImprimir", QStringLiteral("Listado"), QStringLiteral("Listado Programable de la consulta actual"));
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), {});
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbConsultar_XML, &QPushButton::clicked, this, [this] { pbConsultar_XMLClick(); });
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbExportarClick(); });
    connect(pbAccederA_HistoricoFactura, &QPushButton::clicked, this, [this] { pbAccederA_HistoricoFacturaClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] { pbAplicarClick(); });
    // Connected once the initial state is set: creating the window runs no query.
    connect(PorFechaFactura, &QRadioButton::toggled, this, [this] { OrdenadoPorClick(); });
    // Uses clicked and not toggled: TBAIKontsultaClick unticks these boxes itself with setChecked,
    // which emits toggled but not clicked, so the handler does not call itself again.
    for (QCheckBox* c : {TBAIKontsulta, MostrarMsgSDH})
        connect(c, &QCheckBox::clicked, this, [this] { TBAIKontsultaClick(); });
}

// Builds the chain from dataset to data source to grid, with the columns taken from
// ColumnasVerificacion.
void TfFACTCTBA::CrearRejilla()
{
    Factura = new TDatosConsulta(this);
    Factura->setObjectName(QStringLiteral("Factura"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Factura);
    // Loading the definition without rows creates the fields, so the FieldByName on the next line
    // finds TotalFactura before any query has run.
    Factura->Cargar(Definicion(), {});
    Factura->FieldByName(QStringLiteral("TotalFactura"))->DisplayFormat = QStringLiteral("#,###.##");
    QVector<TColumnaRejilla> columnas;
    for (const TColumnaVerificacion& c : ColumnasVerificacion())
        columnas.append({QLatin1String(c.Campo), QString::fromUtf8(c.Titulo), c.Ancho});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, columnas);
    // The delegate asks ColorTexto for each cell it paints, so the colours follow the dataset's
    // current contents and need no refresh of their own.
    DBGrid1->setItemDelegate(
        new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorTexto(Celda); }));
    layout()->addWidget(DBGrid1);
}

void TfFACTCTBA::CrearMenuRejilla()
{
    QVector<TEntradaMenuRejilla> entradas{{"VerDetalledeAlbaran", "&Ver Detalle de Albarán", {},
                                           [this](TMenuItem*) { VerDetalledeAlbaranClick(); }}};
    // These options go to the shared filter entries, which are added after the window's own entry
    // for the delivery note detail.
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    opciones.TextoRestaurar = "&Restaurar Configuración Original Rejilla";
    opciones.NombreRestaurar = "RestaurarConfiguracinOriginalRejilla1";
    entradas += EntradasFiltroRejilla(this, opciones);
    ::CrearMenuRejilla(this, DBGrid1, entradas);
}

// Hub mode shows the hub's state; the authority's mode its state, signature and software.
void TfFACTCTBA::MostrarColumnasModo()
{
    // The window opens without a comparison, so its four columns start hidden whatever a saved
    // layout says; this is why the method has to run after the grid is created.
    MostrarColumnasComparacion(false);
    const QStringList tbai{"SituacionTBAI", "FirmaFactura", "NombreSoftware", "VersionSoftware",
                           "NIFEntidadDesarrolladora"};
    if (m_sdh)
        MostrarColumnaGrid(QStringLiteral("SituacionSDH"), DBGrid1);
    else
        OcultarColumnaGrid(QStringLiteral("SituacionSDH"), DBGrid1);
    for (const QString& campo : tbai) {
        if (m_sdh)
            OcultarColumnaGrid(campo, DBGrid1);
        else
            MostrarColumnaGrid(campo, DBGrid1);
    }
}

// Hides the four comparison columns first and then shows the two that belong to the current mode,
// so a call gives the same result whatever was visible before.
void TfFACTCTBA::MostrarColumnasComparacion(bool Mostrar)
{
    for (const char* campo : {"TBAIKEstado", "TBAIKError", "SDHEstado", "SDHError"})
        OcultarColumnaGrid(QLatin1String(campo), DBGrid1);
    if (!Mostrar)
        return;
    const QStringList propias = m_sdh ? QStringList{"SDHEstado", "SDHError"} : QStringList{"TBAIKEstado", "TBAIKError"};
    for (const QString& campo : propias)
        MostrarColumnaGrid(campo, DBGrid1);
}

// Returns the position in DBGrid1->Columns, or -1 when no column has that field, which callers
// must check before indexing.
int TfFACTCTBA::ColumnaCampo(const QString& Campo) const
{
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == Campo)
            return i;
    return -1;
}

// A field without a column counts as not visible.
bool TfFACTCTBA::ColumnaVisible(const QString& Campo) const
{
    const int c = ColumnaCampo(Campo);
    return c >= 0 && DBGrid1->Columns[c]->Visible;
}

// This text is the stored file's type in BLOBTAB, used by the list's join, the XML viewer and the
// export, and also the prefix of the exported file names. Changing it would stop those lookups
// from finding the files already stored.
QString TfFACTCTBA::IdObjeto() const { return m_sdh ? QStringLiteral("SDH") : QStringLiteral("TBAI"); }

// Checks the four texts before anything parses them; EjecutarConsulta and TBAIKontsultaClick both
// go through here before using the ranges.
bool TfFACTCTBA::ValidacionDatosOK()
{
    // Evaluation stops at the first text that fails. The year comparison below relies on both
    // dates having passed.
    if (!EsFechaValida(EditDesdeFFactura->text(), QStringLiteral("Desde Fecha Factura")) ||
        !EsFechaValida(EditHastaFFactura->text(), QStringLiteral("Hasta Fecha Factura")) ||
        !EsEnteroValido(EditDesdeFactura->text(), QStringLiteral("Desde Nº Factura")) ||
        !EsEnteroValido(EditHastaFactura->text(), QStringLiteral("Hasta Nº Factura")))
        return false;
    // The authority answers one fiscal year at a time; every query keeps to one.
    if (TextoAFechaHora(EditDesdeFFactura->text()).date().year() !=
        TextoAFechaHora(EditHastaFFactura->text()).date().year()) {
        // For example, 01/12/2023 to 31/01/2024 is refused although it covers only two months,
        // while 01/01/2024 to 31/12/2024 passes.
        MensajeAviso(QStringLiteral("¡Para conectar con Kontsulta TicketBAI / Veri*factu (SDH), el rango de fechas "
                                    "debe pertenecer al mismo ejercicio!"));
        return false;
    }
    return true;
}

// The ranges are validated numbers and dates before they are written into the statement.
QString TfFACTCTBA::Sentencia() const
{
    // The single placeholder takes IdObjeto, supplied by EjecutarConsulta. Both joins are LEFT so
    // that an invoice without a known currency or without a stored file is still listed, with
    // nulls in those fields. The number is cast to text because ClaveTabla is compared as text.
    QString sql = QStringLiteral(
        "SELECT F.NumeroFactura, F.Fecha, F.Hora, F.CodigoCliente, F.Nombre, F.CodigoMoneda, F.CIF, F.Origen, "
        "F.Situacion, F.TotalFactura, M.Abreviatura AS AbreviaturaMoneda, F.SituacionTBAI, F.SituacionSDH, "
        "F.NumeroFacturaAnterior, F.FirmaFactura, F.EsFacturaTerceros, F.NumeroFacturaAuxiliar, "
        "B.Descripcion AS DescripcionXML"
        "  FROM FACTURA F"
        "  LEFT JOIN MONEDA M ON F.CodigoMoneda = M.Codigo"
        "  LEFT JOIN BLOBTAB B ON B.NombreTabla = 'FACTURA' AND B.IdObjeto = ? "
        "AND B.ClaveTabla = CAST(F.NumeroFactura AS VARCHAR)"
        " WHERE ");
    sql += CondicionRangoSQL(QStringLiteral("F.NumeroFactura"), EditDesdeFactura->text().trimmed(),
                             EditHastaFactura->text().trimmed(), QStringLiteral("ftInteger"));
    sql += QStringLiteral("    AND ") +
           CondicionRangoSQL(QStringLiteral("F.Fecha"), EditDesdeFFactura->text().trimmed(),
                             EditHastaFFactura->text().trimmed(), QStringLiteral("ftDateTime"));
    // In hub mode an invoice without any hub state is left out of the list, and so out of the
    // export too; the other mode lists invoices whatever their SituacionTBAI.
    if (m_sdh)
        sql += QStringLiteral("    AND F.SituacionSDH <> '' AND F.SituacionSDH IS NOT NULL");
    sql += PorFechaFactura->isChecked() ? QStringLiteral("  ORDER BY Fecha, Hora ")
                                        : QStringLiteral("  ORDER BY NumeroFactura ");
    return sql;
}

void TfFACTCTBA::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TfFACTCTBA::OrdenadoPorClick(QObject*) { EjecutarConsulta(); }

// Reloads the list from the database. An invalid selection returns before anything is touched, so
// the previous rows stay on screen.
void TfFACTCTBA::EjecutarConsulta()
{
    if (!ValidacionDatosOK())
        return;
    {
        // The inner block limits the wait cursor to the load, so it is gone before
        // MostrarInformeSDH opens its window.
        TCursorEspera espera;
        Factura->DisableControls();
        // The old rows are dropped before the query, so an SQL error, a missing connection or a
        // refusal at ConfirmarFilasConsulta leaves an empty list and not rows from an earlier
        // selection.
        Factura->Cargar(Definicion(), {});
        TSesionDatos* sesion = SesionDatos();
        if (sesion && sesion->Database) {
            const TResultadoConsulta r =
                EjecutarConsultaVentas(sesion->Database->Conexion(), Sentencia(), {IdObjeto()});
            if (!r.Error.isEmpty())
                MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + r.Error);
            else if (ConfirmarFilasConsulta(int(r.Filas.size()))) {
                QVector<TRecordValues> filas;
                filas.reserve(r.Filas.size());
                for (const QVector<QVariant>& f : r.Filas) {
                    // The result is const, so each row is copied and CompletarFila rewrites the
                    // copy in place.
                    QVector<QVariant> fila = f;
                    CompletarFila(fila, r.Campos);
                    filas.append(fila);
                }
                Factura->Cargar(Definicion(), filas);
            }
        }
        // Set again after the load, on both the empty and the filled path, so the totals keep the
        // format given in CrearRejilla.
        Factura->FieldByName(QStringLiteral("TotalFactura"))->DisplayFormat = QStringLiteral("#,###.##");
        Factura->EnableControls();
    }
    MostrarInformeSDH();
}

// The row in the dataset's field order, with the calculated fields filled.
void TfFACTCTBA::CompletarFila(QVector<QVariant>& Fila, const QStringList& Campos)
{
    // Looks a value up by column name, so the SELECT may be reordered freely. A name the query
    // does not return, such as TBAIKEstado or NombreSoftware, gives a null that the steps below
    // may replace.
    const auto valor = [&](const QString& campo) {
        const int i = int(Campos.indexOf(campo));
        return i < 0 ? QVariant() : Fila.value(i);
    };
    QHash<QString, QVariant> v;
    for (const TFieldDef& d : Definicion())
        v.insert(d.name, valor(d.name));
    v["Fecha"] = FechaHoraONula(v["Fecha"]);
    v["Hora"] = FechaHoraONula(v["Hora"]);
    // Narrowed to the Software block first, because tags such as Nombre or NIF could also occur
    // elsewhere in the document. From a block with <Nombre>Gestor</Nombre><Version>2.1</Version>
    // the row gets Gestor and 2.1.
    const QString software = ExtraerEntre(v["DescripcionXML"].toString(), QStringLiteral("<Software>"),
                                          QStringLiteral("</Software>"));
    v["NombreSoftware"] = ExtraerEntre(software, QStringLiteral("<Nombre>"), QStringLiteral("</Nombre>"));
    v["VersionSoftware"] = ExtraerEntre(software, QStringLiteral("<Version>"), QStringLiteral("</Version>"));
    v["NIFEntidadDesarrolladora"] = ExtraerEntre(software, QStringLiteral("<NIF>"), QStringLiteral("</NIF>"));
    const int numero = v["NumeroFactura"].toInt();
    // The two comparisons exclude each other by mode: the authority's records were received
    // beforehand and are only searched here, whereas the hub is asked invoice by invoice. With the
    // box unticked the four comparison fields stay null.
    if (TBAIKontsulta->isChecked() && !m_sdh) {
        if (const TRegistroKontsulta* k = BuscarResultadoKontsulta(numero, v["EsFacturaTerceros"].toString(),
                                                                   v["NumeroFacturaAuxiliar"].toString())) {
            v["TBAIKEstado"] = k->Estado;
            // Only the first error code is shown; value(0) gives an empty text when the list has
            // none.
            v["TBAIKError"] = k->CodigosError.value(0);
        } else {
            v["TBAIKEstado"] = QStringLiteral("Desconocido");
            v["TBAIKError"] = QStringLiteral("No existe la factura en el servicio Kontsulta");
        }
    } else if (TBAIKontsulta->isChecked() && m_sdh) {
        // May call the service, so with the comparison on the load time grows with the number of
        // invoices not yet answered.
        const QString respuesta = RespuestaSDH(numero);
        QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorASCII")) : QString();
        if (separador.isEmpty())
            separador = QStringLiteral("|");
        // The first element of the answer is the state and the second the error. With the default
        // separator, an answer of Correcto| gives the state Correcto and no error, so nothing is
        // added to the report.
        const QString estado = ExtraerElemento(0, respuesta, separador);
        const QString error = ExtraerElemento(1, respuesta, separador);
        v["SDHEstado"] = estado;
        v["SDHError"] = error;
        if (MostrarMsgSDH->isChecked() && !error.isEmpty()) {
            // The heading goes in with the first error only. An empty InformeSDH therefore means
            // that there is nothing to report, which MostrarInformeSDH relies on.
            if (InformeSDH.isEmpty())
                InformeSDH << QStringLiteral(
                    "<center><b><font color=\"blue\">INFORME DE RESPUESTA DE SDH</font></b></center>");
            InformeSDH << QStringLiteral("<hr><font>- Factura N.") + QString::number(numero) +
                              QStringLiteral(", Estado en SDH: ") + Escapado(estado) + QStringLiteral(" </font>");
            InformeSDH << QStringLiteral("<font color=\"red\"> ") + Escapado(error) + QStringLiteral(" </font>");
        }
    }
    // Rewritten by walking Definicion, the same list that Cargar receives, so position and field
    // agree.
    Fila.clear();
    for (const TFieldDef& d : Definicion())
        Fila.append(v.value(d.name));
}

// One question to the hub per invoice while the comparison lasts: requeries, filters and
// repaints take the answer already received.
QString TfFACTCTBA::RespuestaSDH(int NumeroFactura)
{
    // An empty answer is stored like any other, so an invoice whose question failed is not asked
    // again until TBAIKontsultaClick clears the map.
    const auto guardada = m_respuestasSDH.constFind(NumeroFactura);
    if (guardada != m_respuestasSDH.constEnd())
        return *guardada;
    // Counts the invoices that were not found in the map, not the calls to this method.
    ++m_consultasSDH;
    const QString respuesta =
        Servicios ? Servicios->EnviarSDH(NumeroFactura, QStringLiteral("ConsultarSinMsg"), QString()) : QString();
    m_respuestasSDH.insert(NumeroFactura, respuesta);
    return respuesta;
}

// Called after each load. It does nothing unless hub mode is on, the messages box is ticked and at
// least one invoice brought an error.
void TfFACTCTBA::MostrarInformeSDH()
{
    if (!m_sdh || !MostrarMsgSDH->isChecked() || InformeSDH.isEmpty())
        return;
    const QString texto = QStringLiteral("<font face=\"Segoe UI\" size=\" ") + QString::number(ScaleValue(2)) +
                          QStringLiteral("\">") + InformeSDH.join(QStringLiteral("\r\n")) + QStringLiteral("</font>");
    // Emptied once the text is built, so the next query starts a new report with its own heading
    // and does not repeat these invoices.
    InformeSDH.clear();
    VisualizarDetalle(texto, QStringLiteral("Informe de Respuesta de SDH"),
                      QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}

// Returns a pointer into RKontsulta, or nullptr when no record matches. It must not be kept, since
// TBAIKontsultaClick clears and replaces that list.
const TfFACTCTBA::TRegistroKontsulta* TfFACTCTBA::BuscarResultadoKontsulta(int NumeroFactura,
                                                                          const QString& EsFacturaTerceros,
                                                                          const QString& NumeroFacturaAuxiliar) const
{
    // The series and number as the invoice's own record writes them: a third party's invoice
    // by its own number without series, any other by its series code and the number without it.
    QString serie, numero;
    if (EsFacturaTerceros == QLatin1String("SI")) {
        numero = NumeroFacturaAuxiliar.trimmed();
    } else {
        const int codigo = ModuloDatos ? ModuloDatos->GetSerie(QString::number(NumeroFactura), TFuncionSerie::NombreDe(TFuncionSerie::Facturas)) : 0;
        // Without a series code the series is an empty text, which matches only records whose own
        // series is blank; a third party's invoice leaves it empty in the same way.
        serie = codigo > 0 ? QString::number(codigo) : QString();
        numero = registrotbai::NumeroSinSerie(NumeroFactura, codigo);
    }
    // Both parts must be equal, because the same number can occur in several series. The
    // comparison is between texts, so only surrounding blanks are ignored.
    for (const TRegistroKontsulta& r : RKontsulta)
        if (r.SerieFactura.trimmed() == serie && r.NumFactura.trimmed() == numero)
            return &r;
    return nullptr;
}

// Serves both check boxes, so ticking or unticking the messages box also starts the comparison
// afresh. It validates, asks for confirmation, fetches the authority's records when that mode
// applies, and ends in EjecutarConsulta, which does the matching.
void TfFACTCTBA::TBAIKontsultaClick(QObject*)
{
    // Earlier answers are discarded before anything else, so neither a cancelled nor a new
    // comparison can mix in results from a previous one.
    m_respuestasSDH.clear();
    RKontsulta.clear();
    // The authority is asked by the typed dates: a selection the query would refuse is not sent.
    if (TBAIKontsulta->isChecked() && !ValidacionDatosOK()) {
        // Both boxes are unticked so that they do not announce a comparison that is not running.
        // The return skips the query, which would only refuse the same ranges again.
        TBAIKontsulta->setChecked(false);
        MostrarMsgSDH->setChecked(false);
        return;
    }
    if (TBAIKontsulta->isChecked()) {
        const QString servicio = m_sdh ? QStringLiteral("Veri*factu (SDH)") : QStringLiteral("TicketBAI - Kontsulta");
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("Va a conectar con el servicio ") + servicio +
                                QStringLiteral(" (el proceso puede ser lento). ¿Desea continuar?"),
                            QStringLiteral("NO"), respuesta);
        // Declining only unticks the boxes; the block below then sees the box unticked and returns
        // to the plain list, the same path as unticking it by hand.
        if (respuesta == QLatin1String("NO")) {
            TBAIKontsulta->setChecked(false);
            MostrarMsgSDH->setChecked(false);
        }
    }
    if (!TBAIKontsulta->isChecked()) {
        // Undoes the locking of the number fields done further down for the authority's
        // comparison; in hub mode they were never disabled.
        EditDesdeFactura->setEnabled(true);
        EditHastaFactura->setEnabled(true);
        MostrarColumnasComparacion(false);
        EjecutarConsulta();
        return;
    }
    if (!m_sdh) {
        TCursorEspera espera;
        QString error; // the records received are used; the service reports its own failures
        // The start date alone gives the fiscal year, since ValidacionDatosOK has just made sure
        // that both dates fall in the same one.
        const QDate desde = TextoAFechaHora(EditDesdeFFactura->text()).date();
        if (Servicios)
            RKontsulta = Servicios->ConsultarTicketBAI(desde.year(), 0, EditDesdeFFactura->text().trimmed(),
                                                       EditHastaFFactura->text().trimmed(), error);
        // The authority is asked by dates only.
        EditDesdeFactura->setText(QStringLiteral("0"));
        EditHastaFactura->setText(QStringLiteral("999999999"));
        // Locked while the comparison lasts so that the list and the authority's answer keep
        // covering the same invoices. Hub mode skips this, because there each listed invoice is
        // asked by its own number.
        EditDesdeFactura->setEnabled(false);
        EditHastaFactura->setEnabled(false);
    }
    // Shown before the query, which runs last because it needs RKontsulta already filled.
    MostrarColumnasComparacion(true);
    EjecutarConsulta();
}

// Colours the text by the invoice's hub state. The whole row gets one colour, as only the row of
// the cell is used; in the other mode an invalid colour is returned.
QColor TfFACTCTBA::ColorTexto(const QModelIndex& Celda) const
{
    if (!m_sdh || !Celda.isValid())
        return {};
    // The grid's row is translated to the dataset's, as the two need not coincide; a negative
    // result means that the cell has no row behind it.
    const int fila = DBGrid1->FilaDataSet(Celda.row());
    const TField* campo = Factura->FindField(QStringLiteral("SituacionSDH"));
    if (fila < 0 || !campo)
        return {};
    const QString situacion = Factura->RowValue(fila, campo->Index()).toString();
    // The action must stand directly before the suffix: Anulado-Correcto matches Correcto, while
    // Correcto alone or Enviado-Parcial does not.
    const auto contiene = [&situacion](const char* sufijo) {
        for (const char* accion : {"Enviado-", "Anulado-", "Modificado-"})
            if (situacion.contains(QLatin1String(accion) + QLatin1String(sufijo)))
                return true;
        return false;
    };
    unsigned color = 0x0000FF; // red, as the program writes colours (blue in the high byte)
    // The first match decides: green for Correcto, blue (0xFF0000 in this byte order) for
    // Pendiente, olive for Parcial. Any other text, an empty one included, keeps the red set
    // above.
    if (contiene("Correcto"))
        color = 0x008000;
    else if (contiene("Pendiente"))
        color = 0xFF0000;
    else if (contiene("Parcial"))
        color = 0x008080;
    return ColorLegible(TColor(color));
}

void TfFACTCTBA::pbConsultar_XMLClick(QObject*)
{
    // Zero stands for no current invoice, whether the dataset is closed, empty or on a row without
    // a number.
    const int numero = Factura->Active() && !Factura->IsEmpty()
                           ? Factura->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger()
                           : 0;
    if (numero == 0) {
        MensajeAviso(kAvisoFactura);
        return;
    }
    TSesionDatos* sesion = SesionDatos();
    if (!sesion || !sesion->Database)
        return;
    // Read again from the database by number, so the window shows the file as stored now and not
    // as it was when the list was loaded. The number is passed as text to suit ClaveTabla.
    const TSqlResult r = sesion->Database->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND IdObjeto = ? "
                       "AND ClaveTabla = ?"),
        {IdObjeto(), QString::number(numero)});
    // A failed query, a missing record and a blank file all end in an empty text and so in the
    // same message.
    const QString texto = r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
    if (texto.trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("No hay fichero ") + IdObjeto() + QStringLiteral(" asociado a la factura actual"));
        return;
    }
    // Shown as text: the stored record is never handed to another program.
    VisualizarDetalle(texto, QStringLiteral("Fichero ") + IdObjeto());
}

void TfFACTCTBA::pbExportarClick(QObject*)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro que desea exportar todos los ficheros TBAI / Veri*factu de la "
                                       "consulta?"),
                        QStringLiteral("NO"), respuesta);
    // The question's default answer is NO, and that answer leaves before any folder is asked for.
    if (respuesta == QLatin1String("NO"))
        return;
    // Passed to the dialog as the starting folder and used afterwards as the one chosen.
    QString carpeta = ConfiguracionInicio().CarpetaDatos;
    if (!DlgAbrirArchivo(QStringLiteral("Seleccione la carpeta para exportar los ficheros TBAI / Veri*factu"), carpeta,
                         QStringLiteral("Carpetas")))
        return;
    Exportar(carpeta);
    MensajeConfirmacion(QStringLiteral("Exportación finalizada correctamente. ¿Desea abrir la carpeta para ver los "
                                       "ficheros TBAI / Veri*factu?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return;
    // Only the folder goes to the desktop's file browser; no exported file is opened.
    const QFileInfo info(carpeta);
    // When the path is not a folder or the desktop does not open it, the user is told where it is
    // instead.
    if (!info.isDir() || !AbrirDireccionEscritorio(QUrl::fromLocalFile(info.absoluteFilePath()).toString()))
        MensajeAviso(QStringLiteral("Los ficheros están en la carpeta ") + QDir::toNativeSeparators(carpeta));
}

// The files of the listed rows (as filtered) into the folder, named by the invoice number alone.
void TfFACTCTBA::Exportar(const QString& Carpeta)
{
    if (!ModuloDatos || !Factura->Active())
        return;
    TCursorEspera espera;
    Factura->DisableControls();
    const QDir dir(Carpeta);
    // Invoice 1234 gives TBAI_1234.xml, or SDH_1234.xml in hub mode, and a cancelled one also
    // TBAI_1234_Anulada.xml. The name depends only on mode and number, so exporting again to the
    // same folder uses the same names.
    const QString prefijo = IdObjeto() + QLatin1Char('_');
    for (Factura->First(); !Factura->Eof(); Factura->Next()) {
        const QString n = QString::number(Factura->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger());
        const bool anulada = Factura->FieldByName(QStringLiteral("Situacion"))->AsString() == QLatin1String("Anulada");
        // Outside hub mode an invoice without a signature is skipped entirely, its cancellation
        // file included. Hub mode makes no such check, since the query has already limited the
        // list to invoices with a hub state.
        if (!m_sdh && Factura->FieldByName(QStringLiteral("FirmaFactura"))->AsString().isEmpty())
            continue;
        ModuloDatos->GetArchivoEnBLOBTAB(QStringLiteral("FACTURA"), n, IdObjeto(), dir.filePath(prefijo + n + ".xml"));
        if (anulada)
            ModuloDatos->GetArchivoEnBLOBTAB(QStringLiteral("FACTURA"), n, IdObjeto() + QStringLiteral("Anulada"),
                                             dir.filePath(prefijo + n + "_Anulada.xml"));
    }
    // The loop ends past the last row, so the cursor is put back on the first one before the grid
    // is enabled; the row selected before the export is not restored.
    Factura->First();
    Factura->EnableControls();
}

// The focused column chooses the invoice: on NumeroFacturaAnterior the previous invoice is opened,
// on any other column, or with no focused cell, the row's own.
TForm* TfFACTCTBA::pbAccederA_HistoricoFacturaClick(QObject*)
{
    if (!Factura->Active() || Factura->IsEmpty())
        return nullptr;
    const QModelIndex i = DBGrid1->currentIndex();
    const bool anterior =
        i.isValid() && i.column() < DBGrid1->Columns.Count() &&
        DBGrid1->Columns[i.column()]->FieldName == QLatin1String("NumeroFacturaAnterior");
    const QVariant numero =
        Factura->FieldByName(anterior ? QStringLiteral("NumeroFacturaAnterior") : QStringLiteral("NumeroFactura"))->Value();
    // Usually the case of an invoice without a previous one; no window is opened and the caller
    // gets nullptr.
    if (numero.isNull())
        return nullptr;
    return AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), QStringLiteral("Histórico de Facturas"), {numero},
                                  parentWidget());
}

void TfFACTCTBA::pbImprimirClick(QObject*)
{
    // Hands over the loaded dataset itself, so the listing works on the rows already consulted and
    // runs no query of its own here.
    if (ModuloDatos && Factura->Active())
        ModuloDatos->ListadoProgramableDataSet(Factura, QStringLiteral("C.Facturas"),
                                               QStringLiteral("Consulta de Facturas"));
}

void TfFACTCTBA::FiltrarRegistros1Click(QObject*) { FiltrarRegistros(static_cast<TDataSet*>(Factura)); }

void TfFACTCTBA::FiltrarRegistrosporValorClick(QObject* Sender)
{
    // The :: is needed because this method hides the shared function of the same name; without it
    // the call would look for a member. The list is reloaded only when that function returns true.
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        EjecutarConsulta();
}

// The filter text is cleared and filtering switched off before the reload. With the hub comparison
// active, answers already received are reused, so removing a filter does not ask for them again.
void TfFACTCTBA::CancelarFiltros1Click(QObject*)
{
    Factura->SetFilter(QString());
    Factura->SetFiltered(false);
    EjecutarConsulta();
}

void TfFACTCTBA::VerDetalledeAlbaranClick(QObject*)
{
    if (!Factura->Active() || Factura->IsEmpty())
        return;
    // Both values come from the current row; an invoice without a date passes an invalid QDate.
    VerDetalleAlbaranesFactura(Factura->FieldByName(QStringLiteral("NumeroFactura"))->Value(),
                               Factura->FieldByName(QStringLiteral("Fecha"))->Value().toDate());
}

void TfFACTCTBA::RestaurarConfiguracinOriginalRejilla1Click(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}

// Goes through Close so that the OnClose handler set in the constructor saves the grid's layout
// before the window is released.
void TfFACTCTBA::pbSalirClick(QObject*) { Close(); }
