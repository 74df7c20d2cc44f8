/*
 * Collects the criteria of a customer quote listing and runs the report with them. The constructor
 * builds the boxes, the option rows and the list of denial reasons, which it reads from the
 * database. DatosCorrectos checks the texts, and Parametros then turns the state of the controls
 * into one record without checking it again. Listar gives that record to a TfOCQRLOFE, prepares
 * it, keeps a copy of what it found and finally runs it. The public result members describe the
 * last run only, and stay empty if that run could not be prepared.
 */
#include "sales/quotes/windows/TfOCLILOFE.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/RangosListado.h"
#include "sales/quotes/windows/TfOCQRLOFE.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>

namespace
{
// Writes the default dates, whose ten characters match the width given to the date boxes.
const QString kFechaListadoOfertas = QStringLiteral("dd/MM/yyyy");

// A titled row of the form whose buttons and boxes line up side by side.
class TFilaOpcionesOfertas
{
public:
    // The group box and what is put in it belong to Qt's parent chain. The row object is only a
    // handle, so it can go out of scope at the end of the window's constructor while the controls
    // live on.
    TFilaOpcionesOfertas(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo)
        : m_grupo(new QGroupBox(Titulo, Ventana))
    {
        // A layout created with a widget as parent installs itself there. Boton and Caja depend on
        // it, since they add to m_grupo->layout() without a null test.
        new QHBoxLayout(m_grupo);
        Campos->addRow(m_grupo);
    }
    // Radio buttons with the same parent exclude each other, so making m_grupo the parent keeps
    // each row's choice apart from the other rows. Marcado should be true for one button of a row.
    QRadioButton* Boton(const char* Nombre, const QString& Texto, bool Marcado = false) const
    {
        auto* b = new QRadioButton(Texto, m_grupo);
        b->setObjectName(QLatin1String(Nombre));
        b->setChecked(Marcado);
        m_grupo->layout()->addWidget(b);
        return b;
    }
    // Unlike the buttons of Boton, the boxes of a row can be ticked independently.
    TCheckBox* Caja(const char* Nombre, const QString& Texto, bool Marcada) const
    {
        auto* c = new TCheckBox(m_grupo, Texto);
        c->SetName(QLatin1String(Nombre));
        c->SetChecked(Marcada);
        m_grupo->layout()->addWidget(c);
        return c;
    }

private:
    QGroupBox* m_grupo;
};

// An empty date box sets no bound.
} // namespace

TfOCLILOFE::TfOCLILOFE(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fOCLILOFE"), QStringLiteral("Listado de Ofertas a Cliente"))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    // One year bounds most of the dates: in 2024 they start as 01/01/2024 and 31/12/2024.
    const int anio = Reloj::Hoy().year();
    const QString inicioAnio = QDate(anio, 1, 1).toString(kFechaListadoOfertas);
    const QString finAnio = QDate(anio, 12, 31).toString(kFechaListadoOfertas);
    const TCamposRango rango = Rango();
    rango(DesdeOferta, "DesdeOferta", QStringLiteral("Desde Nº Oferta"), QStringLiteral("0"), 9);
    rango(HastaOferta, "HastaOferta", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    // Article codes are text, so the widest range runs from an empty code to a run of z that fills
    // the thirty characters of the box.
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 30);
    rango(DesdeFechaOferta, "DesdeFechaOferta", QStringLiteral("Desde Fecha Oferta"), inicioAnio, 10);
    rango(HastaFechaOferta, "HastaFechaOferta", QStringLiteral("Hasta"), finAnio, 10);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    // The only date that starts empty, so by default the delivery date has an upper end but no
    // lower one.
    rango(DesdeFechaEntrega, "DesdeFechaEntrega", QStringLiteral("Desde Fecha Entrega"), {}, 10);
    rango(HastaFechaEntrega, "HastaFechaEntrega", QStringLiteral("Hasta"), finAnio, 10);
    rango(DesdeFechaSolicitud, "DesdeFechaSolicitud", QStringLiteral("Desde Fecha Solicitud"), inicioAnio, 10);
    rango(HastaFechaSolicitud, "HastaFechaSolicitud", QStringLiteral("Hasta"), finAnio, 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"), QStringLiteral("0"), 4);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    pbRangoGruposAnalisis = new TButton(this, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    // The lambda drops the bool that clicked sends, which does not fit the slot's QObject*
    // parameter.
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    Campos()->addRow(pbRangoGruposAnalisis);

    // PorOferta starts checked, so Parametros gives "PorOferta" when the user changes nothing.
    const TFilaOpcionesOfertas clasificacion(this, Campos(), QStringLiteral("Tipo Clasificación"));
    PorArticulo = clasificacion.Boton("PorArticulo", QStringLiteral("Por Artículo "));
    PorFechaOferta = clasificacion.Boton("PorFechaOferta", QStringLiteral("Por Fecha Oferta"));
    PorCliente = clasificacion.Boton("PorCliente", QStringLiteral("Por Cliente"));
    PorOferta = clasificacion.Boton("PorOferta", QStringLiteral("Por Oferta"), true);
    PorAgente = clasificacion.Boton("PorAgente", QStringLiteral("Por Agente"));
    const TFilaOpcionesOfertas situacion(this, Campos(), QStringLiteral("Situación"));
    Ofertadas = situacion.Caja("Ofertadas", QStringLiteral("Ofertadas"), true);
    Aceptadas = situacion.Caja("Aceptadas", QStringLiteral("Aceptadas"), false);
    Solicitadas = situacion.Caja("Solicitadas", QStringLiteral("Solicitadas"), true);
    Denegadas = situacion.Caja("Denegadas", QStringLiteral("Denegadas"), false);
    Sustituidas = situacion.Caja("Sustituidas", QStringLiteral("Sustituidas"), false);
    // Shares the row of the line states but is not one of them: it asks for the breakdown.
    ListarDesglose = situacion.Caja("ListarDesglose", QStringLiteral("Listar Desglose"), true);
    const TFilaOpcionesOfertas valoracion(this, Campos(), QStringLiteral("Valoración"));
    SinValorar = valoracion.Boton("SinValorar", QStringLiteral("Sin valorar"), true);
    EnMonedaOriginal = valoracion.Boton("EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    EnMonedaBase = valoracion.Boton("EnMonedaBase", QStringLiteral("En Moneda Base"));

    ListaMotivos = new QListWidget(this);
    ListaMotivos->setObjectName(QStringLiteral("ListaMotivos"));
    // In this mode a click adds or removes one row and leaves the others as they were.
    // CargarMotivos also needs a mode that allows several rows, or selectAll would have no effect.
    ListaMotivos->setSelectionMode(QAbstractItemView::MultiSelection);
    Campos()->addRow(QStringLiteral("Motivos Denegación"), ListaMotivos);
    // Has to come after Denegadas and ListaMotivos are created, because it uses both.
    CargarMotivos();
    // The signal comes only when the tick changes, so the starting state of the list is set by
    // CargarMotivos.
    connect(Denegadas, &QCheckBox::toggled, ListaMotivos, &QWidget::setEnabled);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfOCLILOFE::~TfOCLILOFE() = default;

// Refills the list from MOTDENOF in code order and leaves every reason selected. Without a stock
// module the list stays empty.
void TfOCLILOFE::CargarMotivos()
{
    ListaMotivos->clear();
    if (m_almacen) {
        const TSqlResult r =
            m_almacen->Conexion().Execute(QStringLiteral("SELECT Codigo, Descripcion FROM MOTDENOF ORDER BY Codigo"));
        for (const auto& f : r.rows) {
            // Giving the list as parent appends the item to it and makes the list its owner.
            auto* item = new QListWidgetItem(TextoValor(f.value(0)) + QStringLiteral(" - ") + TextoValor(f.value(1)),
                                             ListaMotivos);
            // Code and description are kept apart from the visible text, so Parametros does not
            // have to split a row such as "3 - Text", which would be ambiguous if a description
            // contained the separator.
            item->setData(Qt::UserRole, f.value(0).toInt());
            item->setData(Qt::UserRole + 1, TextoValor(f.value(1)));
        }
    }
    ListaMotivos->selectAll();
    // Disabling the list keeps its selection, so the choice is still there when Denegadas is
    // ticked again.
    ListaMotivos->setEnabled(Denegadas->Checked());
}

// The stored ranges go in as the current choice and are replaced by whatever comes back. Without a
// data module they stay unchanged.
void TfOCLILOFE::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente,Agente"), GruposAnalisisSeleccionados);
}

// Stops at the first box that fails, in the order numbers, quote dates, optional dates. The
// article codes are free text and are not checked.
bool TfOCLILOFE::DatosCorrectos()
{
    const std::pair<TEdit*, const char*> enteros[] = {
        {DesdeOferta, "Desde Oferta"},
        {HastaOferta, "Hasta Oferta"},
        {DesdeCliente, "Desde Cliente"},
        {HastaCliente, "Hasta Cliente"},
        {DesdeAgente, "Desde Agente"},
        {HastaAgente, "Hasta Agente"},
        {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
        {HastaResponsableCuenta, "Hasta Responsable de Cuenta"}};
    for (const auto& [edit, titulo] : enteros)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    // The quote dates are required: unlike the dates below, they have no exception for an empty
    // box.
    if (!EsFechaValida(DesdeFechaOferta->Text(), QStringLiteral("Desde Fecha Oferta")) ||
        !EsFechaValida(HastaFechaOferta->Text(), QStringLiteral("Hasta Fecha Oferta")))
        return false;
    const std::pair<TEdit*, const char*> opcionales[] = {{DesdeFechaSolicitud, "Desde Fecha Solicitud"},
                                                         {HastaFechaSolicitud, "Hasta Fecha Solicitud"},
                                                         {DesdeFechaEntrega, "Desde Fecha Entrega"},
                                                         {HastaFechaEntrega, "Hasta Fecha Entrega"}};
    // A box with only spaces counts as empty and passes. Any other text must be a valid date.
    for (const auto& [edit, titulo] : opcionales)
        if (!edit->Text().trimmed().isEmpty() && !EsFechaValida(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

// Reads the controls as they are now and changes nothing. The texts are converted without a
// message to the user, so DatosCorrectos has to have accepted them first.
ParametrosListadoOfertas TfOCLILOFE::Parametros() const
{
    ParametrosListadoOfertas p;
    p.DesdeOferta = EnteroRangoListado(DesdeOferta);
    p.HastaOferta = EnteroRangoListado(HastaOferta);
    p.DesdeFechaOferta = TextoAFechaHora(DesdeFechaOferta->Text());
    p.HastaFechaOferta = TextoAFechaHora(HastaFechaOferta->Text());
    // The request and delivery dates go through the optional conversion because their boxes may be
    // empty; the quote dates above may not.
    p.DesdeFechaSolicitud = FechaOpcionalRangoListado(DesdeFechaSolicitud);
    p.HastaFechaSolicitud = FechaOpcionalRangoListado(HastaFechaSolicitud);
    p.DesdeFechaEntrega = FechaOpcionalRangoListado(DesdeFechaEntrega);
    p.HastaFechaEntrega = FechaOpcionalRangoListado(HastaFechaEntrega);
    p.DesdeCliente = EnteroRangoListado(DesdeCliente);
    p.HastaCliente = EnteroRangoListado(HastaCliente);
    // The codes are passed exactly as typed, with no trimming.
    p.DesdeArticulo = DesdeArticulo->Text();
    p.HastaArticulo = HastaArticulo->Text();
    p.DesdeAgente = EnteroRangoListado(DesdeAgente);
    p.HastaAgente = EnteroRangoListado(HastaAgente);
    p.DesdeResponsable = EnteroRangoListado(DesdeResponsableCuenta);
    p.HastaResponsable = EnteroRangoListado(HastaResponsableCuenta);
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    p.Solicitadas = Solicitadas->Checked();
    p.Ofertadas = Ofertadas->Checked();
    p.Aceptadas = Aceptadas->Checked();
    p.Denegadas = Denegadas->Checked();
    p.Sustituidas = Sustituidas->Checked();
    p.ListarDesglose = ListarDesglose->Checked();
    // The first button checked in this order, else by customer.
    const std::pair<QRadioButton*, const char*> clasificaciones[] = {
        {PorOferta, "PorOferta"}, {PorArticulo, "PorArticulo"}, {PorFechaOferta, "PorFechaOferta"}, {PorAgente, "PorAgente"}};
    // PorCliente is missing from the table above because it is this starting value, which stays if
    // none of the four buttons is checked. A new classification needs an entry in the table, or it
    // would be listed by customer.
    p.Clasificacion = QStringLiteral("PorCliente");
    for (const auto& [boton, nombre] : clasificaciones)
        if (boton->isChecked()) {
            p.Clasificacion = QLatin1String(nombre);
            break;
        }
    // EnMonedaOriginal is not tested: it is what remains when neither of the other two is checked.
    p.Valoracion = SinValorar->isChecked()     ? QStringLiteral("SinValorar")
                   : EnMonedaBase->isChecked() ? QStringLiteral("EnMonedaBase")
                                               : QStringLiteral("EnMonedaOriginal");
    // The reasons chosen, in list order, whether or not the list can be changed now.
    for (int i = 0; i < ListaMotivos->count(); ++i) {
        const QListWidgetItem* item = ListaMotivos->item(i);
        // With the first and third of three rows selected, Motivos gets two pairs of code and
        // description, the first row's and then the third's.
        if (item->isSelected())
            p.Motivos.append({item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toString()});
    }
    return p;
}

// Results are cleared before anything can return early, so a run that stops does not leave the
// previous run's lines behind.
void TfOCLILOFE::Listar()
{
    LineasListadas.clear();
    DesgloseListado = {};
    TituloListado.clear();
    PaginasPDF = 0;
    if (!m_almacen)
        return;
    TOpcionesListadoBandas salida;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->Checked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    // The report gets its own record of the options, taken here once.
    TfOCQRLOFE informe(Parametros(), salida);
    // If the report cannot be prepared, nothing is run, and the results stay empty with 0 pages.
    if (!informe.Preparar(m_almacen->Conexion(), ModuloDatos))
        return;
    // The report is a local object, so its lines, breakdown and title are copied into the window
    // to outlast it. They are taken after Preparar and before Ejecutar, and only the page count
    // depends on the run itself.
    LineasListadas = informe.Lineas();
    DesgloseListado = informe.Desglose();
    TituloListado = informe.Marco().Informe().Titulo;
    PaginasPDF = informe.Ejecutar();
}
