/*
 * Builds a query window over delivery-note lines and keeps its result in memory, so that sorting
 * and filtering need no new query. CargarConsulta checks the range edits, runs the statement,
 * copies the rows into m_filas and hands over to OrdenacionClick. From there Ordenar fills m_orden
 * with row indexes, Mostrar loads the rows into ClientDataSet1 in that order, and MostrarTotales
 * sums what the dataset still shows. One field table drives the column positions, the dataset
 * definition and the grid titles, so all of them depend on its order. m_abierto tells whether a
 * result is loaded, and the sort and situation handlers run the query themselves when it is not.
 */
#include "sales/deliverynotes/TfFACTDALB.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controles.h"
#include "core/dialogs/DatosConsulta.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// One entry describes one result field, for the dataset as well as for the grid.
struct TCampoDetalle
{
    // The name in the dataset, which need not be the name in the database: AbreviaturaMoneda is
    // filled from M.Abreviatura and NombreAlmacenSalida from N.Nombre. The match with the
    // statement is by position alone.
    const char* campo;
    const char* titulo; // nullptr: not a grid column
    TFieldType tipo;
};

// The result's fields in the order of the statement; the first ones, with a title, are the
// grid's designed columns.
const QVector<TCampoDetalle>& Campos()
{
    // Built on the first call, which comes from the initialiser of kColumnas. A new field has to
    // be inserted here and in the SELECT of CargarConsulta at the same place; otherwise every
    // later value lands under the wrong name.
    static const QVector<TCampoDetalle> c{
        {"NumeroAlbaran", "Nº Albarán", ftInteger},
        {"Fecha", "Fecha", ftDateTime},
        {"CodigoArticulo", "Artículo", ftString},
        {"Version", "Versión", ftString},
        {"NumeroLote", "N.Lote/Serie", ftString},
        {"Descripcion", "Descripción", ftString},
        {"DescripcionAmpliada", "...", ftMemo},
        {"Cantidad", "Cantidad", ftFloat},
        {"Cantidad2", "Cantidad (2)", ftFloat},
        {"Precio", "Precio", ftFloat},
        {"Dto1", "%Dto1", ftFloat},
        {"Dto2", "%Dto2", ftFloat},
        {"Dto3", "%Dto3", ftFloat},
        {"Importe", "Importe", ftFloat},
        {"PorcentajeIVA", "%IVA", ftFloat},
        {"PorcentajeRgo", "%Rgo", ftFloat},
        {"NumeroBultos", "N.Bultos", ftFloat},
        {"TipoComision", "Tipo Comisión", ftString},
        {"Comision", "Comisión", ftFloat},
        {"NumeroRegistro", "Nº Registro", ftInteger},
        {"LineaRegistro", "Lin.Reg", ftInteger},
        {"NumeroMovimiento", "N.Mov.Salida", ftInteger},
        {"NumeroMovimientoEntrada", "N.Mov.Entrada", ftInteger},
        {"NumeroFactura", "Nº Factura", ftInteger},
        {"CodigoAlmacenSalida", "AS", ftString},
        {"Linea", "Línea", ftInteger},
        {"CodigoCliente", "Cliente", ftInteger},
        {"Nombre", "Nombre", ftString},
        {"AbreviaturaMoneda", "Mon", ftString},
        {"SuPedido", nullptr, ftString},
        {"NombreAlmacenSalida", nullptr, ftString},
        {"CodigoMoneda", nullptr, ftInteger},
        {"Cambio", nullptr, ftFloat},
    };
    return c;
}

// Keeps the table's order, so an index in kColumnas is also the index of the value in a loaded
// row.
QStringList NombresCampos()
{
    QStringList n;
    for (const TCampoDetalle& c : Campos())
        n << QLatin1String(c.campo);
    return n;
}
} // namespace

const QStringList TfFACTDALB::kColumnas = NombresCampos();

namespace
{
// Position of a field in a row, for example 9 for "Precio". An unknown name gives -1, and the
// callers use the result as an index without testing it, so the names passed must be spelled as in
// the table.
int Col(const char* nombre) { return TfFACTDALB::kColumnas.indexOf(QLatin1String(nombre)); }
// Indexed by the position of the choice in Ordenacion, so both lists must keep the same order.
// Each key ends in NumeroAlbaran and Linea, which keeps the lines of a note together and in
// sequence among rows that are otherwise equal.
const QStringList kOrdenes[] = {{"Fecha", "NumeroAlbaran", "Linea"},
                                {"CodigoCliente", "Fecha", "NumeroAlbaran", "Linea"},
                                {"NumeroAlbaran", "Linea"},
                                {"CodigoArticulo", "NumeroAlbaran", "Linea"}};

// Strict "less than" for two values of the same column, as std::stable_sort requires: equal values
// give false in both directions. Text goes first, then dates, and the rest is compared as numbers,
// so 9 comes before 10 in a numeric column, while as text "10" comes before "9".
bool Menor(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() < b.toString();
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        return a.toDateTime() < b.toDateTime();
    return a.toDouble() < b.toDouble();
}

} // namespace

// Follows the order of the table, because Mostrar passes whole rows whose values are matched to
// these definitions by position. Texts get size 100, memos 10 and the other types 0.
QVector<TFieldDef> TfFACTDALB::DefinicionCampos()
{
    QVector<TFieldDef> d;
    for (const TCampoDetalle& c : Campos())
        d.append({QLatin1String(c.campo), c.tipo, c.tipo == ftString ? 100 : c.tipo == ftMemo ? 10 : 0});
    return d;
}

// Gives a null string both for a field without a title and for an unknown one. The titles hold
// accented letters in UTF-8, hence fromUtf8, whereas the plain ASCII field names can go through
// QLatin1String.
QString TfFACTDALB::TituloColumna(const QString& Campo)
{
    for (const TCampoDetalle& c : Campos())
        if (Campo == QLatin1String(c.campo))
            return c.titulo ? QString::fromUtf8(c.titulo) : QString();
    return {};
}

// Sets up the controls with their initial values first and connects the signals afterwards.
// Connected earlier, the initial SetItemIndex and SetChecked calls could start a query while later
// controls are still null.
TfFACTDALB::TfFACTDALB(QWidget* parent, TMDAlmacen* Almacen)
    : TForm(parent), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fFACTDALB"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    // Creates the lower and upper edit of a range on one form row. The pointers come in by
    // reference, so the call fills the form's own members.
    auto par = [&](TEdit*& d, TEdit*& h, const char* nd, const char* nh, const char* etiqueta, const QString& vd,
                   const QString& vh) {
        auto* fila = new QHBoxLayout;
        d = new TEdit(this);
        d->SetName(QLatin1String(nd));
        d->SetText(vd);
        h = new TEdit(this);
        h->SetName(QLatin1String(nh));
        h->SetText(vh);
        fila->addWidget(d);
        fila->addWidget(new TLabel(this, QStringLiteral("Hasta")));
        fila->addWidget(h);
        campos->addRow(QString::fromUtf8(etiqueta), fila);
    };
    // The date range starts as the whole current year: in 2025 it runs from 01/01/2025 to
    // 31/12/2025.
    const QString anio = QString::number(Reloj::Hoy().year());
    par(EditDesdeFAlbaran, EditHastaFAlbaran, "EditDesdeFAlbaran", "EditHastaFAlbaran", "Desde Fecha Albarán",
        QStringLiteral("01/01/") + anio, QStringLiteral("31/12/") + anio);
    par(EditDesdeCliente, EditHastaCliente, "EditDesdeCliente", "EditHastaCliente", "Desde Cliente", QStringLiteral("0"),
        QStringLiteral("999999999"));
    par(EditDesdeAlbaran, EditHastaAlbaran, "EditDesdeAlbaran", "EditHastaAlbaran", "Desde Nº Albarán",
        QStringLiteral("0"), QStringLiteral("999999999"));
    par(EditDesdeArticulo, EditHastaArticulo, "EditDesdeArticulo", "EditHastaArticulo", "Desde Artículo", {},
        QStringLiteral("zzzzzzzzzz"));
    // CargarConsulta reads the kind by index, 0 for normal and 1 for consignment, and any other
    // choice adds no condition. The order of these items is therefore fixed.
    TipoAlbaranes = new TComboBox(this);
    TipoAlbaranes->SetName(QStringLiteral("TipoAlbaranes"));
    TipoAlbaranes->SetStyle(csDropDownList);
    TipoAlbaranes->SetItems({QStringLiteral("Normales"), QStringLiteral("Consignacion"), QStringLiteral("Todos")});
    TipoAlbaranes->SetItemIndex(0);
    campos->addRow(QStringLiteral("Tipo"), TipoAlbaranes);
    layout->addLayout(campos);
    auto* opciones = new QHBoxLayout;
    Ordenacion = new TRadioGroup(this, QStringLiteral("Opciones"));
    Ordenacion->SetItems({QStringLiteral("Por Fecha Albarán"), QStringLiteral("Por Cliente"),
                          QStringLiteral("Por Nº Albarán"), QStringLiteral("Por Artículo")});
    Ordenacion->SetItemIndex(1);
    opciones->addWidget(Ordenacion);
    Pendientes = new TCheckBox(this, QStringLiteral("Pendientes"));
    Pendientes->SetChecked(true);
    Facturados = new TCheckBox(this, QStringLiteral("Facturados"));
    ValoracionEnMonedaBase = new TCheckBox(this, QStringLiteral("Valoración en Moneda Base"));
    ValoracionEnMonedaBase->SetChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Pendientes), static_cast<QWidget*>(Facturados),
                       static_cast<QWidget*>(ValoracionEnMonedaBase)})
        opciones->addWidget(w);
    // Takes the button pointer by reference, like the helper for the edits, and places the buttons
    // in the order of the calls.
    const auto boton = [&](TButton*& b, const char* nombre, const char* texto, const char* pista) {
        b = new TButton(this, QString::fromUtf8(texto));
        b->SetName(QLatin1String(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        opciones->addWidget(b);
    };
    boton(pbRangoGruposAnalisis, "pbRangoGruposAnalisis", "Grupos", "Desde-Hasta Grupo de Análisis");
    boton(pbTotales, "pbTotales", "Totales", "Activar/Desactivar Totales");
    pbTotales->setCheckable(true);
    boton(pbAplicar, "pbAplicar", "&Aplicar", "Aplicar el rango seleccionado");
    boton(pbAccederA_IntroduccionAlbaranes, "pbAccederA_IntroduccionAlbaranes", "Albarán",
          "Acceso a la Introducción de Albaranes");
    boton(pbImprimir, "pbImprimir", "Listado", "Listado Programable de la consulta actual");
    boton(pbSalir, "pbSalir", "&Salir", "");
    layout->addLayout(opciones);
    // DBGrid1 is null until this call and nothing else in the constructor sets it, so the hiding
    // of columns below has to come later.
    CrearRejilla(layout);
    auto* actual = new QHBoxLayout;
    LabelNombre = new TLabel(this);
    LabelSuPedido = new TLabel(this);
    LabelAlmacen = new TLabel(this);
    for (TLabel* l : {LabelNombre, LabelSuPedido, LabelAlmacen})
        actual->addWidget(l);
    layout->addLayout(actual);
    auto* totales = new QHBoxLayout;
    EditTotalCantidad = new TLabel(this);
    EditTotalPrecio = new TLabel(this);
    EditTotalImporte = new TLabel(this);
    for (TLabel* l : {EditTotalCantidad, EditTotalPrecio, EditTotalImporte}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totales->addWidget(l);
    }
    layout->addLayout(totales);

    // Columns the installation does not use stay hidden, found by name wherever a saved layout
    // put them.
    const TParametrosAlmacen p = m_almacen ? m_almacen->Parametros() : TParametrosAlmacen{};
    // The number of line discounts in use decides which discount columns stay: with 1, Dto2 and
    // Dto3 are hidden and Dto1 is shown; with 0, all three are hidden. Without ModuloDatos the
    // value is 3 and none is hidden.
    const int dtos = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("NumeroDtosLineaVenta")).toInt() : 3;
    const bool cantidad2 = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("CantidadUdAltVenta")) == QLatin1String("SI");
    const struct
    {
        const char* campo;
        bool oculto;
    } ocultos[] = {{"CodigoAlmacenSalida", p.ControlAlmacenes != QLatin1String("SI")},
                   {"Version", p.ControlVersion != QLatin1String("SI")},
                   {"NumeroLote", p.ControlNumeroLote != QLatin1String("SI")},
                   {"Dto3", dtos < 3},
                   {"Dto2", dtos < 2},
                   {"Dto1", dtos <= 0},
                   {"Cantidad2", !cantidad2}};
    for (const auto& o : ocultos)
        if (o.oculto)
            OcultarColumnaGrid(QLatin1String(o.campo), DBGrid1);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    // The button is checkable, so its toggled signal is used, and MostrarTotales then reads the
    // new state from isChecked.
    connect(pbTotales, &QPushButton::toggled, this, [this] { pbTotalesClick(); });
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    connect(pbAccederA_IntroduccionAlbaranes, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionAlbaranesClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(Ordenacion, &TRadioGroup::ItemIndexCambiado, this, [this] { OrdenacionClick(); });
    connect(Pendientes, &QCheckBox::toggled, this, [this] { SituacionClick(); });
    connect(Facturados, &QCheckBox::toggled, this, [this] { SituacionClick(); });
    connect(TipoAlbaranes, &QComboBox::currentIndexChanged, this, [this] { CargarConsulta(); });
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, [this] { EditDesdeClienteExit(); });
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, [this] { EditDesdeArticuloExit(); });
    // The edit is captured by value because the loop variable is gone by the time of the double
    // click.
    for (TEdit* e : {EditDesdeCliente, EditHastaCliente})
        e->OnDblClick = [this, e](QObject*) { BuscarEnEdit(e, QStringLiteral("CLIENTE")); };
    EditDesdeArticulo->OnDblClick = [this](QObject*) { BuscarEnEdit(EditDesdeArticulo, QStringLiteral("ARTICULO")); };
    // The layout is stored under the form's name, so changing the SetName text at the top would
    // separate users from their saved layouts. It is saved before caFree lets the form be
    // destroyed, while the grid still exists.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
    EditDesdeCliente->setFocus();
}

// Cuts the links from grid to source and from source to dataset while all three still exist, so
// their later destruction, in whatever order, finds no connection between them. Both pointers are
// used without a test and must have been set.
TfFACTDALB::~TfFACTDALB()
{
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TfFACTDALB::pbSalirClick(QObject*) { Close(); }

// F9 does the same as the Aplicar button and goes no further; other keys keep the base form's
// handling.
void TfFACTDALB::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        pbAplicarClick();
        return;
    }
    TForm::keyPressEvent(event);
}

// Leaving the lower limit copies it to the upper one, so typing 125 asks for that customer alone.
// A "0" leaves the upper limit as it is. For a real range the upper limit has to be entered after
// the lower one, or it is overwritten.
void TfFACTDALB::EditDesdeClienteExit(QObject*)
{
    if (EditDesdeCliente->Text() != QLatin1String("0"))
        EditHastaCliente->SetText(EditDesdeCliente->Text());
}

// Same idea as for the customer, but here the empty text stands for "from the beginning" and
// leaves the upper limit alone.
void TfFACTDALB::EditDesdeArticuloExit(QObject*)
{
    if (!EditDesdeArticulo->Text().isEmpty())
        EditHastaArticulo->SetText(EditDesdeArticulo->Text());
}

// The checks are chained with &&, so the first bad entry ends the chain and the later edits are
// not examined. The situation is tested in any case, since with both boxes off no row could be
// shown. The article limits are free text and have no check.
bool TfFACTDALB::DatosConsultaCorrectos()
{
    bool ok = EsFechaValida(EditDesdeFAlbaran->Text(), QStringLiteral("Desde Fecha Albarán")) &&
              EsFechaValida(EditHastaFAlbaran->Text(), QStringLiteral("Hasta Fecha Albarán")) &&
              EsEnteroValido(EditDesdeCliente->Text(), QStringLiteral("Desde Cliente")) &&
              EsEnteroValido(EditHastaCliente->Text(), QStringLiteral("Hasta Cliente")) &&
              EsEnteroValido(EditDesdeAlbaran->Text(), QStringLiteral("Desde Nº Albarán")) &&
              EsEnteroValido(EditHastaAlbaran->Text(), QStringLiteral("Hasta Nº Albarán"));
    if (!Pendientes->Checked() && !Facturados->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    return ok;
}

void TfFACTDALB::pbAplicarClick(QObject*) { CargarConsulta(); }

// Loads the result anew. Invalid entries return before anything is cleared, so the earlier result
// stays on screen. After that point a failed or declined query leaves m_orden empty and m_abierto
// false, and Mostrar then empties the grid.
void TfFACTDALB::CargarConsulta()
{
    if (!DatosConsultaCorrectos())
        return;
    TCursorEspera espera;
    m_filas.clear();
    m_orden.clear();
    m_abierto = false;
    m_hayIndice = false;
    int desdeCliente = 0, hastaCliente = 0, desdeAlbaran = 0, hastaAlbaran = 0;
    QDate desde, hasta;
    // The texts have passed DatosConsultaCorrectos, so the outcome of these conversions is not
    // tested again.
    rutinas::LeerEntero(EditDesdeCliente->Text(), desdeCliente);
    rutinas::LeerEntero(EditHastaCliente->Text(), hastaCliente);
    rutinas::LeerEntero(EditDesdeAlbaran->Text(), desdeAlbaran);
    rutinas::LeerEntero(EditHastaAlbaran->Text(), hastaAlbaran);
    rutinas::LeerFecha(EditDesdeFAlbaran->Text(), desde);
    rutinas::LeerFecha(EditHastaFAlbaran->Text(), hasta);
    QString join, where;
    // Maps the group categories to columns of this statement through the aliases L and A, so
    // renaming an alias in the FROM clause means changing this text too. The call supplies a join
    // and a condition, which are added to the statement below.
    if (ModuloDatos && !GruposAnalisisSeleccionados.isEmpty())
        ModuloDatos->AsignaCondicionesSQLGA(GruposAnalisisSeleccionados,
                                           QStringLiteral("ARTICULO=L.CodigoArticulo,CLIENTE=A.CodigoCliente"), join, where);
    // Eight placeholders, bound by position: note, customer, article and date, each as lower and
    // upper limit. The value list of Execute must keep this order, and text added through join or
    // where must bring no placeholders of its own.
    QString condicion = QStringLiteral("A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ? AND A.CodigoCliente >= ? AND "
                                       "A.CodigoCliente <= ? AND L.CodigoArticulo >= ? AND L.CodigoArticulo <= ? AND "
                                       "A.Fecha >= ? AND A.Fecha <= ?");
    // A consignment note is one with an entry warehouse.
    if (m_almacen && m_almacen->Parametros().ControlAlmacenes == QLatin1String("SI")) {
        // Both an empty text and NULL count as having no entry warehouse, so each branch has to
        // deal with the two forms.
        if (TipoAlbaranes->ItemIndex() == 0)
            condicion += QStringLiteral(" AND (A.CodigoAlmacenEntrada = '' OR A.CodigoAlmacenEntrada IS NULL)");
        else if (TipoAlbaranes->ItemIndex() == 1)
            condicion += QStringLiteral(" AND A.CodigoAlmacenEntrada <> '' AND A.CodigoAlmacenEntrada IS NOT NULL");
    }
    if (!where.isEmpty())
        condicion += QStringLiteral(" AND ") + where;
    // The select list follows the field table one for one; L.Precio is the tenth column and so
    // index 9. The inner join leaves out lines without a header, while the left joins keep lines
    // whose currency or exit warehouse has no match, with NULL in those names.
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT A.NumeroAlbaran, A.Fecha, L.CodigoArticulo, L.Version, L.NumeroLote, L.Descripcion, "
                       "L.DescripcionAmpliada, L.Cantidad, L.Cantidad2, L.Precio, L.Dto1, L.Dto2, L.Dto3, L.Importe, "
                       "L.PorcentajeIVA, L.PorcentajeRgo, L.NumeroBultos, L.TipoComision, L.Comision, L.NumeroRegistro, "
                       "L.LineaRegistro, L.NumeroMovimiento, L.NumeroMovimientoEntrada, L.NumeroFactura, "
                       "L.CodigoAlmacenSalida, L.Linea, A.CodigoCliente, A.Nombre, M.Abreviatura, A.SuPedido, "
                       "N.Nombre, A.CodigoMoneda, A.Cambio "
                       "FROM LALBARAN L INNER JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran "
                       "LEFT JOIN MONEDA M ON M.Codigo = A.CodigoMoneda "
                       "LEFT JOIN NALMACEN N ON N.Codigo = L.CodigoAlmacenSalida ") +
            join + QStringLiteral(" WHERE ") + condicion,
        {desdeAlbaran, hastaAlbaran, desdeCliente, hastaCliente, EditDesdeArticulo->Text(), EditHastaArticulo->Text(),
         QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))});
    if (!r.ok) {
        MensajeAviso(r.error);
        Mostrar();
        return;
    }
    // Exactly 1000 rows load without a question and 1001 ask for confirmation. Any answer other
    // than "SI" shows an empty grid. The rows have already been fetched here; what is avoided is
    // converting, sorting and displaying them.
    if (r.rows.size() > kMaximoSinConfirmar) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("¡El número de registros es demasiado grande!. Debería ajustar la "
                                               "selección a un rango menor. ¿Desea continuar en cualquier caso?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI")) {
            Mostrar();
            return;
        }
    }
    const bool base = ValoracionEnMonedaBase->Checked();
    // Each row is taken by value because the result is const and the amounts are overwritten. Only
    // the converted figures are kept, so going back to the note's own currency takes a new query.
    for (QVector<QVariant> f : r.rows) {
        // In the base currency through the one conversion of the program.
        if (base && ModuloDatos) {
            const double cambio = f[Col("Cambio")].toDouble();
            // The unit price is converted without rounding, the line amount with the function's
            // default treatment. The currency abbreviation is replaced as well, so a row does not
            // show a base amount beside a foreign currency; Cambio keeps its original value.
            f[Col("Precio")] = ModuloDatos->ValorAlCambio(f[Col("Precio")].toDouble(), cambio, QStringLiteral("SinRedondeo"));
            f[Col("Importe")] = ModuloDatos->ValorAlCambio(f[Col("Importe")].toDouble(), cambio);
            f[Col("AbreviaturaMoneda")] = TModuloDatos::AbreviaturaMonedaBase;
        }
        m_filas << f;
    }
    // Must be set before OrdenacionClick, which calls back into CargarConsulta while no result is
    // open; in the other order the two would call each other without end.
    m_abierto = true;
    OrdenacionClick();
}

// A row counts as invoiced when its invoice number is above 0; NULL converts to 0 and so counts as
// pending. With both boxes ticked every row passes, with neither none does.
bool TfFACTDALB::Visible(const QVector<QVariant>& Fila) const
{
    const bool facturada = Fila[Col("NumeroFactura")].toInt() > 0;
    return (Facturados->Checked() && facturada) || (Pendientes->Checked() && !facturada);
}

// Reads from the dataset and not from m_filas, so the rows come in the order shown. The field
// number doubles as column number because the dataset was defined from the same table.
QList<QVector<QVariant>> TfFACTDALB::FilasVisibles() const
{
    QList<QVector<QVariant>> v;
    for (int i = 0; i < ClientDataSet1->RecordCount(); ++i) {
        QVector<QVariant> fila(kColumnas.size());
        for (int c = 0; c < kColumnas.size(); ++c)
            fila[c] = ClientDataSet1->RowValue(i, c);
        v << fila;
    }
    return v;
}

// Sorts row indexes and leaves m_filas untouched, so rows are not moved and any other order can be
// built from the same data. The names given must exist in kColumnas, since the positions found are
// used without a test.
void TfFACTDALB::Ordenar(const QStringList& Campos, bool Descendente)
{
    m_orden.clear();
    for (int i = 0; i < m_filas.size(); ++i)
        m_orden << i;
    QList<int> columnas;
    for (const QString& c : Campos)
        columnas << kColumnas.indexOf(c);
    std::stable_sort(m_orden.begin(), m_orden.end(), [&](int a, int b) {
        for (int c : columnas) {
            const QVariant &x = m_filas[a][c], &y = m_filas[b][c];
            if (Menor(x, y))
                return !Descendente;
            if (Menor(y, x))
                return Descendente;
        }
        return false;
    });
    m_hayIndice = true;
    Mostrar();
}

void TfFACTDALB::OrdenacionClick(QObject*)
{
    if (!m_abierto) {
        CargarConsulta();
        return;
    }
    // The bounds guard the array: with nothing selected, index -1 becomes 0 and the order is by
    // date.
    Ordenar(kOrdenes[qBound(0, Ordenacion->ItemIndex(), 3)], false);
    // This order is ascending, so the first click on a column title afterwards sorts descending,
    // and further clicks alternate.
    ProximaOrdenacion = QStringLiteral("Descendente");
}

// Columns are found by their field: a saved layout may have moved them.
void TfFACTDALB::DBGrid1TitleClick(int Columna)
{
    // Until a sort has been made there is nothing to reorder, and a column number outside the grid
    // is ignored.
    if (!m_hayIndice || Columna < 0 || Columna >= DBGrid1->Columns.Count())
        return;
    const bool descendente = ProximaOrdenacion == QLatin1String("Descendente");
    // Note and line are added as tie-breakers. When the clicked column is itself the note number,
    // the repeated key is harmless because it can only compare equal again.
    Ordenar({DBGrid1->Columns[Columna]->FieldName, QStringLiteral("NumeroAlbaran"), QStringLiteral("Linea")},
            descendente);
    // The direction is shared by all columns: a descending sort by price makes the next click
    // ascending, even on another column.
    ProximaOrdenacion = descendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente");
}

// Changing the situation needs no query, because the loaded result holds pending and invoiced
// lines alike. With a result open, the rows are refiltered even if the check gave a warning, so
// the grid keeps following the two boxes.
void TfFACTDALB::SituacionClick(QObject*)
{
    const bool correctos = DatosConsultaCorrectos();
    if (correctos && !m_abierto) {
        CargarConsulta();
        return;
    }
    ClientDataSet1->Refilter();
    MostrarTotales();
}

void TfFACTDALB::pbTotalesClick(QObject*) { MostrarTotales(); }

// The result goes to the grid's dataset in the order of the index in force; the situation and
// value filters of the dataset then hide what they exclude.
void TfFACTDALB::Mostrar()
{
    QVector<TRecordValues> filas;
    filas.reserve(m_orden.size());
    for (int i : m_orden)
        filas.append(m_filas[i]);
    // The totals read the dataset back, so it has to be loaded before MostrarTotales runs.
    ClientDataSet1->Cargar(DefinicionCampos(), filas);
    MostrarTotales();
}

// Sums only the rows that pass the filters: with visible amounts of 100 and 50 and a hidden one of
// 30, the total is 150. The sums restart at zero, so with the button up or no result open the
// labels show zero and not old figures.
void TfFACTDALB::MostrarTotales()
{
    TotalCantidad = TotalPrecio = TotalImporte = 0;
    if (m_abierto && pbTotales->isChecked())
        for (const auto& f : FilasVisibles()) {
            TotalCantidad += f[Col("Cantidad")].toDouble();
            TotalPrecio += f[Col("Precio")].toDouble();
            TotalImporte += f[Col("Importe")].toDouble();
        }
    EditTotalCantidad->SetCaption(FormatoNumerico(0, TotalCantidad) + QLatin1Char(' '));
    EditTotalPrecio->SetCaption(FormatoNumerico(0, TotalPrecio) + QLatin1Char(' '));
    EditTotalImporte->SetCaption(FormatoNumerico(0, TotalImporte) + QLatin1Char(' '));
    // Goes back to the first row before the labels of the current row are refreshed, so they
    // describe the row the cursor ends on.
    if (ClientDataSet1->Active())
        ClientDataSet1->First();
    MostrarFilaActual();
}
