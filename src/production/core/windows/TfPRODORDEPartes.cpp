// The order window's read-only tabs of what the shop floor reported against the order (its work
// and material parts) and of what it costs (theoretical, real and deviation by kind), and the
// way into the entry windows of those parts.
#include "production/core/windows/TfPRODORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "production/masters/PartesOrden.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Ties a key of the part's row map to its heading. Campo is read as Latin-1 and Titulo as UTF-8,
// so accents belong only in the titles.
struct TColumnaParte
{
    const char* Campo;
    const char* Titulo;
};

// The order of the entries is the order of the columns. Campo must match a key of the maps that
// TPartesOrden returns; a key that is absent gives a blank cell, not an error.
const TColumnaParte kColumnasTrabajo[] = {
    {"CodigoOperario", "Operario"},          {"Fecha", "Fecha"},
    {"Hora", "Hora"},                        {"FechaFinal", "F.Final"},
    {"HoraFinal", "H.Final"},                {"NumeroSecuencia", "SECU"},
    {"CodigoProceso", "Proceso"},            {"CantidadTerminada", "Cantidad"},
    {"CantidadDefectuosas", "Defectsas"},    {"CodigoTipoDefectuosas", "T.Def"},
    {"CantidadRecuperable", "Recuprble"},    {"TiempoPreparacion", "T.Prep"},
    {"TiempoEjecucion", "T.Ejecuc"},         {"GradoAvance", "GA"},
    {"Tarifa", "Tarifa"},                    {"TiempoOperario", "T.Operario"},
    {"TarifaOperario", "Tarifa Operario"},   {"CodigoIncidencia", "Incidencia"},
    {"Observaciones", "Observaciones"},      {"PiezasContables", "Contables"},
    {"NumeroInformeInspeccion", "Inf.Inspección"}};

const TColumnaParte kColumnasMateriales[] = {
    {"Fecha", "Fecha"},           {"CodigoComponente", "Componente"}, {"CodigoMaterial", "Material"},
    {"Descripcion", "Descripción"}, {"Version", "Version"},           {"NumeroLote", "Lote"},
    {"Cantidad", "Cantidad"},     {"Precio", "Precio"},               {"Importe", "Importe"},
    {"NumeroMovimiento", "N.Movimiento"}, {"NumeroOperacion", "Operación"}};

// Below the work-part grid: the current part's names and rates.
const TColumnaParte kInfoTrabajo[] = {
    {"DescripcionProceso", "Centro Proceso"}, {"DescripcionOperacion", "Operación"},
    {"PHoraPrevista", "P/Hora Prevista"},     {"PHoraReal", "P/Hora Real"},
    {"NombreOperario", "Operario"},           {"Rendimiento", "Rendimiento"},
    {"DescripcionIncidencia", "Incidencia"},  {"DescripcionTipoDefectuosas", "T.Defectuosas"},
    {"CodigoArticulo", "Artículo"},           {"DescripcionArticulo", ""}};

// Indexed by the same cost type number as TResumenCostesOF::Nombre, Teorico and Real. A new type
// needs its title at the same position, or the labels drift away from their figures.
const char* const kTitulosResumen[TResumenCostesOF::NumeroTipos] = {
    "Preparación", "Ejecución", "Exterior", "Materiales", "Defectuosas", "Desperdicio", "Directos", "Total"};

// Three sections, for positive, negative and zero amounts. The last one has only an optional
// digit, so a cost of zero does not stand out among the real figures.
const QString kFormatoResumen = QStringLiteral("#,##0.00;-#,##0.00;#");
const QString kFormatoTasa = QStringLiteral("#,###.##");

// A cell as the grids show it: dates by day, times of day to the second.
QString TextoCelda(const QString& Campo, const QVariant& Valor)
{
    if (Valor.isNull() || !Valor.isValid())
        return {};
    // The field name decides, because the variant may carry both a date and a time. The prefix
    // covers Hora and HoraFinal alike: 14:05:09 is shown without its day. PHoraPrevista does not
    // begin with it and is not affected.
    if (Campo.startsWith(QLatin1String("Hora")))
        return Valor.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    if (Campo.startsWith(QLatin1String("Fecha")))
        return Valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    // Tested after the name checks, so that only true numbers get here; other types fall through
    // to the general text conversion.
    if (Valor.typeId() == QMetaType::Double)
        return FieldText::FloatToStr(Valor.toDouble());
    return TextoValor(Valor).trimmed();
}

// N is deduced from the column array, so the grid has as many columns as the array has entries.
// LlenarRejillaPartes must be given the same array, since it places the cells by index.
template <size_t N>
QTableWidget* CrearRejillaPartes(QWidget* Pagina, const char* Nombre, const TColumnaParte (&Columnas)[N])
{
    auto* rejilla = new QTableWidget(0, int(N), Pagina);
    rejilla->setObjectName(QString::fromLatin1(Nombre));
    QStringList titulos;
    for (const TColumnaParte& c : Columnas)
        titulos << QString::fromUtf8(c.Titulo);
    rejilla->setHorizontalHeaderLabels(titulos);
    rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla->verticalHeader()->setVisible(false);
    // Read-only: drawn on the information colour of the style.
    QPalette paleta = rejilla->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
    rejilla->setPalette(paleta);
    return rejilla;
}

template <size_t N>
void LlenarRejillaPartes(QTableWidget* Rejilla, const TColumnaParte (&Columnas)[N], const QList<QVariantMap>& Filas)
{
    // Going through zero rows deletes the old items and drops the current cell, so nothing from
    // the previous order survives a reload with the same number of rows.
    Rejilla->setRowCount(0);
    Rejilla->setRowCount(int(Filas.size()));
    for (int f = 0; f < Filas.size(); ++f)
        for (int c = 0; c < int(N); ++c) {
            const QString campo = QString::fromLatin1(Columnas[c].Campo);
            // The table takes ownership of the item, which is why it is not kept or deleted here.
            Rejilla->setItem(f, c, new QTableWidgetItem(TextoCelda(campo, Filas[f].value(campo))));
        }
    // Makes the first row current. In the work grid this emits currentCellChanged, which fills the
    // fields below, so the list behind the grid must already hold the new parts.
    if (!Filas.isEmpty())
        Rejilla->setCurrentCell(0, 0);
}

// Besides being read-only, the edit takes no focus, so the keyboard does not stop on fields that
// only show data. The parent widget owns it.
QLineEdit* EditSoloLectura(QWidget* Padre, const QString& Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// Builds the three tabs and the button that opens the entry windows. RefrescarPartes,
// MostrarParteTrabajo and RefrescarResumen rely on the grids and edit maps filled here.
void TfPRODORDE::CrearPaginasPartes()
{
    auto* trabajo = new QWidget(PageControl1);
    trabajo->setObjectName(QStringLiteral("TabPartesTrabajo"));
    auto* capaTrabajo = new QVBoxLayout(trabajo);
    DBGridPartesTrabajo = CrearRejillaPartes(trabajo, "DBGridPartesTrabajo", kColumnasTrabajo);
    capaTrabajo->addWidget(DBGridPartesTrabajo);
    auto* info = new QFormLayout;
    for (const TColumnaParte& c : kInfoTrabajo) {
        QLineEdit* e = EditSoloLectura(trabajo, QStringLiteral("Edit") + QString::fromLatin1(c.Campo));
        // Kept by field name, so MostrarParteTrabajo can fill the fields without knowing their
        // order. A new line in kInfoTrabajo needs no other change if the part's map has that key.
        EditsParteTrabajo.insert(QString::fromLatin1(c.Campo), e);
        // DescripcionArticulo has an empty title, so its field sits under the article code as a
        // second line without a label.
        info->addRow(QString::fromUtf8(c.Titulo), e);
    }
    capaTrabajo->addLayout(info);
    // The signal's four arguments are dropped; MostrarParteTrabajo asks the grid for its current
    // row itself.
    connect(DBGridPartesTrabajo, &QTableWidget::currentCellChanged, this, [this] { MostrarParteTrabajo(); });
    PageControl1->addTab(trabajo, QStringLiteral("Partes Trabajo"));

    auto* materiales = new QWidget(PageControl1);
    materiales->setObjectName(QStringLiteral("TabPartesMateriales"));
    DBGridPartesMateriales = CrearRejillaPartes(materiales, "DBGridPartesMateriales", kColumnasMateriales);
    (new QVBoxLayout(materiales))->addWidget(DBGridPartesMateriales);
    PageControl1->addTab(materiales, QStringLiteral("Partes Materiales"));

    m_paginaResumen = new QWidget(PageControl1);
    m_paginaResumen->setObjectName(QStringLiteral("TabResumen"));
    auto* rejilla = new QGridLayout(m_paginaResumen);
    const char* const columnas[] = {"Coste Teórico", "Coste Real", "Desviación"};
    const char* const sufijos[] = {"T", "R", "D"};
    for (int c = 0; c < 3; ++c)
        rejilla->addWidget(new QLabel(QString::fromUtf8(columnas[c]), m_paginaResumen), 0, c + 1);
    for (int t = 0; t < TResumenCostesOF::NumeroTipos; ++t) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(kTitulosResumen[t]), m_paginaResumen), t + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // The key is the type's name plus T, R or D. RefrescarResumen composes the same key to
            // find the edit, so names and suffixes must change in both places together.
            const QString campo = TResumenCostesOF::Nombre(t) + QLatin1String(sufijos[c]);
            QLineEdit* e = EditSoloLectura(m_paginaResumen, QStringLiteral("Edit") + campo);
            e->setAlignment(Qt::AlignRight);
            EditsResumen.insert(campo, e);
            // Row 0 holds the headings and column 0 the type names, hence the offsets. The real
            // cost (c = 1) of Exterior (t = 2) goes to row 3, column 2.
            rejilla->addWidget(e, t + 1, c + 1);
        }
    }
    // The empty row after the last type takes the spare height, which keeps the figures together
    // at the top.
    rejilla->setRowStretch(TResumenCostesOF::NumeroTipos + 1, 1);
    PageControl1->addTab(m_paginaResumen, QStringLiteral("Resumen"));

    pbAccederA_IntroduccionPartes = new TButton(PanelControl, QStringLiteral("Partes"));
    pbAccederA_IntroduccionPartes->setObjectName(QStringLiteral("pbAccederA_IntroduccionPartes"));
    pbAccederA_IntroduccionPartes->setToolTip(QStringLiteral("Acceso a la Introducción de Partes"));
    FijarAlign(pbAccederA_IntroduccionPartes, alLeft);
    // Starts disabled, since neither parts page has been entered yet; the page change handler
    // below switches it from then on.
    pbAccederA_IntroduccionPartes->setEnabled(false);
    connect(pbAccederA_IntroduccionPartes, &QPushButton::clicked, this, [this] { pbAccederA_IntroduccionPartesClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        QWidget* p = PageControl1->currentWidget();
        pbAccederA_IntroduccionPartes->setEnabled(p == PaginaPartesTrabajo() || p == PaginaPartesMateriales());
        // Entering the summary computes it afresh.
        if (p == m_paginaResumen)
            RefrescarResumen();
    });
}

// The page is known through its grid's parent, so the grid must stay a direct child of the page.
// Before the tabs exist the answer is null; the materials page works the same way.
QWidget* TfPRODORDE::PaginaPartesTrabajo() const
{
    return DBGridPartesTrabajo ? DBGridPartesTrabajo->parentWidget() : nullptr;
}

QWidget* TfPRODORDE::PaginaPartesMateriales() const
{
    return DBGridPartesMateriales ? DBGridPartesMateriales->parentWidget() : nullptr;
}

QWidget* TfPRODORDE::PaginaResumen() const
{
    return m_paginaResumen;
}

// Loads both part lists of the current order and repaints their grids. It may be called before the
// tabs are built, when it does nothing.
void TfPRODORDE::RefrescarPartes()
{
    if (!DBGridPartesTrabajo)
        return;
    // While a record is being inserted there is no stored order to read, so 0 is used and both
    // grids end up empty, even if a number is already typed.
    const int numero = Estado() != TEstadoMaestro::Insercion ? NumeroActual() : 0;
    PartesTrabajoOrden.clear();
    PartesMaterialesOrden.clear();
    if (numero > 0 && Table1->Database()) {
        TPartesOrden partes(Table1->Database(), *m_produccion);
        // The lists are filled before the grids because filling the work grid can trigger
        // MostrarParteTrabajo, which reads PartesTrabajoOrden by row.
        PartesTrabajoOrden = partes.PartesTrabajo(numero);
        PartesMaterialesOrden = partes.PartesMateriales(numero);
    }
    LlenarRejillaPartes(DBGridPartesTrabajo, kColumnasTrabajo, PartesTrabajoOrden);
    LlenarRejillaPartes(DBGridPartesMateriales, kColumnasMateriales, PartesMaterialesOrden);
    // Called explicitly because an empty list selects no cell; without it the fields could keep
    // the last part of the previous order.
    MostrarParteTrabajo();
}

void TfPRODORDE::MostrarParteTrabajo()
{
    const int fila = DBGridPartesTrabajo->currentRow();
    // currentRow() is -1 when no cell is current. The bounds check turns that, or a row beyond the
    // list, into an empty map, so no field keeps an earlier part's value.
    const QVariantMap parte = fila >= 0 && fila < PartesTrabajoOrden.size() ? PartesTrabajoOrden[fila] : QVariantMap();
    for (auto i = EditsParteTrabajo.cbegin(); i != EditsParteTrabajo.cend(); ++i) {
        const QVariant v = parte.value(i.key());
        // Only doubles, such as rates, get the numeric format; names and codes go through as
        // trimmed text.
        i.value()->setText(v.typeId() == QMetaType::Double ? FieldText::FormatFloat(kFormatoTasa, v.toDouble())
                                                           : TextoValor(v).trimmed());
    }
}

// Works only while the summary is the page in front. The costs are not computed for a hidden tab,
// and nothing is lost, because entering the tab calls this method again.
void TfPRODORDE::RefrescarResumen()
{
    if (!m_paginaResumen || PageControl1->currentWidget() != m_paginaResumen)
        return;
    const int numero = Estado() != TEstadoMaestro::Insercion ? NumeroActual() : 0;
    // With no stored order the default summary is shown, which replaces the figures of the order
    // seen before.
    TResumenCostesOF resumen;
    if (numero > 0 && Table1->Database())
        resumen = TPartesOrden(Table1->Database(), *m_produccion).ResumenOrden(numero);
    for (int t = 0; t < TResumenCostesOF::NumeroTipos; ++t) {
        // The order theoretical, real, deviation must match the suffixes T, R, D on the next line,
        // or figures would land in the wrong column.
        const TImporte valores[] = {resumen.Teorico[t], resumen.Real[t], resumen.Desviacion(t)};
        const char* const sufijos[] = {"T", "R", "D"};
        for (int c = 0; c < 3; ++c) {
            // A key not found gives a null pointer, which the next line would dereference. Each
            // type and suffix must therefore have been inserted by CrearPaginasPartes.
            QLineEdit* e = EditsResumen.value(TResumenCostesOF::Nombre(t) + QLatin1String(sufijos[c]));
            e->setText(FieldText::FormatFloat(kFormatoResumen, valores[c].ADouble()));
            // Negatives in red, the rest in the style's text colour.
            QPalette paleta = e->palette();
            // The sign is tested on the amount itself, not on the formatted text. The normal
            // colour is set explicitly because the edit keeps its palette: a cell that was red for
            // one order would stay red for the next.
            paleta.setColor(QPalette::Text, valores[c] < TImporte() ? QColor(Qt::red)
                                                                     : QApplication::palette().color(QPalette::Text));
            e->setPalette(paleta);
        }
    }
}

// Opens the entry window that matches the page in front, for the current order. Each branch asks
// for permission on its own program before the window is created.
void TfPRODORDE::pbAccederA_IntroduccionPartesClick(QObject*)
{
    const int n = NumeroActual();
    QWidget* pagina = PageControl1->currentWidget();
    if (n <= 0 || (pagina != PaginaPartesTrabajo() && pagina != PaginaPartesMateriales()))
        return;
    if (pagina == PaginaPartesTrabajo()) {
        if (!ProgramaPermitido(QStringLiteral("TfPRODTRAB"), QStringLiteral("Introducción de Partes de Trabajo")))
            return;
        TForm* partes = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODTRAB"), nullptr);
        if (!partes)
            return;
        // The order number is set before AplicarRango is invoked, so that the operation finds it
        // in place.
        partes->setProperty("NumeroOrden", n);
        partes->show();
        InvocarOperacion(partes, "AplicarRango");
        return;
    }
    if (!ProgramaPermitido(QStringLiteral("TfPRODPMAT"), QStringLiteral("Introducción de Partes de Materiales")))
        return;
    TForm* materiales = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODPMAT"), nullptr);
    if (!materiales)
        return;
    // Its orders restricted to this one, the order box on it and its components read.
    QMetaObject::invokeMethod(materiales, "RestringirOrdenes", Q_ARG(int, n), Q_ARG(int, n));
    // The box is looked up by object name, so renaming it in the other window would silently leave
    // the order unset. The text has to be in place before EditNumeroOrdenClick is invoked.
    if (auto* orden = materiales->findChild<QComboBox*>(QStringLiteral("EditNumeroOrden")))
        orden->setEditText(QString::number(n));
    materiales->show();
    InvocarOperacion(materiales, "EditNumeroOrdenClick");
}
