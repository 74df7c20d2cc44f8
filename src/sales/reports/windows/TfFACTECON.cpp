/*
 * Builds the selection form for the consumption statistics of delivery notes and starts their
 * report. The constructor creates the controls and only then connects the check boxes, whose slots
 * keep the detail options consistent while the user ticks them. Seleccion() copies the state of
 * the controls into one value, and Listar() hands that value to TfFAQRECON together with the
 * connection and the members for rows and pages. The fields are read without checks, so
 * DatosCorrectos() has to come first.
 */
#include "sales/reports/windows/TfFACTECON.h"

#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRECON.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>

TfFACTECON::TfFACTECON(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTECON"),
                         QStringLiteral("Estadística de Consumo de Albaranes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    // rango adds its fields to the form's own layout and stores each new control in the member
    // passed to it. The slots and Seleccion() use those members without a null test, so a field
    // dropped here must be dropped there too.
    const TCamposRango rango = Rango();
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    // Thirty letters z, as many as the last argument, form an upper bound that follows digits and
    // unaccented letters in character order. With the empty lower bound, the starting range is
    // open at both ends for such codes.
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')),
          30);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"),
          FechaInicialListadoVentas(1, 1, true), 20);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), FechaInicialListadoVentas(31, 12, true),
          20);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 20);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 20);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 20);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 20);
    rango(DesdeCentral, "DesdeCentral", QStringLiteral("Desde Central"), QStringLiteral("0"), 20);
    rango(HastaCentral, "HastaCentral", QStringLiteral("Hasta"), QStringLiteral("9999"), 20);
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"), 9);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAgrupacion, "DesdeAgrupacion", QStringLiteral("Desde Agrupación"), QString(), 2);
    rango(HastaAgrupacion, "HastaAgrupacion", QStringLiteral("Hasta"), QStringLiteral("zz"), 2);
    QGroupBox* clasificacion =
        PanelListadoVentas(this, Campos(), QStringLiteral("Tipo Clasificación"));
    PorCliente = BotonListadoVentas(clasificacion, "PorCliente", QStringLiteral("Por Cliente"), true);
    PorArticulo = BotonListadoVentas(clasificacion, "PorArticulo", QStringLiteral("Por Artículo"));
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    ListarFacturado =
        CajaListadoVentas(opciones, "ListarFacturado", QStringLiteral("Listar Facturado"), true);
    ListarNoFacturado = CajaListadoVentas(opciones, "ListarNoFacturado",
                                          QStringLiteral("Listar No Facturado"), true);
    ExcluirNoComputables = CajaListadoVentas(opciones, "ExcluirNoComputables",
                                             QStringLiteral("Excluir No Computables"), true);
    QGroupBox* niveles = PanelListadoVentas(this, Campos(), QStringLiteral("Niveles de Detalle"));
    MaximoNivelDetalle = CajaListadoVentas(niveles, "MaximoNivelDetalle",
                                           QStringLiteral("Máximo Nivel de Detalle"), false);
    ImprimirSoloTotales = CajaListadoVentas(niveles, "ImprimirSoloTotales",
                                            QStringLiteral("Imprimir Sólo Totales"), false);
    DetallarMinoristas = CajaListadoVentas(niveles, "DetallarMinoristas",
                                           QStringLiteral("Detallar Minoristas"), false);
    MostrarPrecios = CajaListadoVentas(niveles, "MostrarPrecios",
                                       QStringLiteral("Mostrar precio de venta"), false);
    // The two name fields get a group box with a form layout of their own, so that they can be
    // switched on and off together through their parent.
    PanelMinoristas = new QGroupBox(this);
    PanelMinoristas->setObjectName(QStringLiteral("PanelMinoristas"));
    auto* minoristas = new QFormLayout(PanelMinoristas);
    Campos()->addRow(PanelMinoristas);
    // A second field builder, bound to the inner panel. Using rango here would put the names in
    // the main layout, where the panel's enabled state would not reach them.
    const TCamposRango nombres(PanelMinoristas, minoristas);
    nombres(DesdeNombre, "DesdeNombre", QStringLiteral("Desde Nombre"), QString(), 40);
    nombres(HastaNombre, "HastaNombre", QStringLiteral("Hasta Nombre"),
            QString(40, QLatin1Char('z')), 40);
    // Set by hand to match DetallarMinoristas, which starts unticked: its signal is not connected
    // yet and would not fire for a state that hasn't changed.
    PanelMinoristas->setEnabled(false);
    pbRangoGruposAnalisis =
        BotonGruposAnalisisVentas(this, Campos(), [this] { pbRangoGruposAnalisisClick(); });
    // Connected once all the boxes exist, since the slots reach for other controls than the one
    // that sent the signal.
    connect(DetallarMinoristas, &QCheckBox::toggled, this, [this] { DetallarMinoristasClick(); });
    connect(MostrarPrecios, &QCheckBox::toggled, this, [this] { DetallarMinoristasClick(); });
    connect(MaximoNivelDetalle, &QCheckBox::toggled, this, [this] { MaximoNivelDetalleClick(); });
    connect(ImprimirSoloTotales, &QCheckBox::toggled, this, [this] { ImprimirSoloTotalesClick(); });
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTECON::~TfFACTECON() = default;

void TfFACTECON::pbRangoGruposAnalisisClick(QObject*)
{
    ElegirGruposAnalisisVentas(QStringLiteral("Articulo,Cliente,Agente"),
                               GruposAnalisisSeleccionados);
}

void TfFACTECON::DetallarMinoristasClick(QObject*)
{
    // Qt passes the enabled state of a parent on to its children, so this one call covers both
    // name fields. Their text is kept while they are disabled.
    PanelMinoristas->setEnabled(DetallarMinoristas->Checked());
}

void TfFACTECON::MaximoNivelDetalleClick(QObject*)
{
    // This slot and ImprimirSoloTotalesClick() make the two boxes exclude each other, while both
    // may be off. Ticking this one unticks the other, whose own slot then runs, finds its box
    // unticked and does nothing, so the signals can't go round in a loop. Without the test,
    // unticking one box would also clear the other.
    if (MaximoNivelDetalle->Checked())
        ImprimirSoloTotales->SetChecked(false);
}

void TfFACTECON::ImprimirSoloTotalesClick(QObject*)
{
    if (ImprimirSoloTotales->Checked())
        MaximoNivelDetalle->SetChecked(false);
}

// The && stops at the first group that fails, so the central and delivery-note fields are looked
// at only once the customers, agents, account managers and dates are right. Article, grouping and
// name bounds are free text and are not checked.
bool TfFACTECON::DatosCorrectos()
{
    // The central and delivery-note ranges are read as whole numbers: checked as well, so that
    // a text there is told instead of listing from a wrong bound.
    return RangosValidos({{DesdeCliente, "Desde Cliente"},
                          {HastaCliente, "Hasta Cliente"},
                          {DesdeAgente, "Desde Agente"},
                          {HastaAgente, "Hasta Agente"},
                          {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
                          {HastaResponsableCuenta, "Hasta Responsable de Cuenta"}},
                         DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                         QStringLiteral("Hasta Fecha")) &&
           EnterosValidos({{DesdeCentral, "Desde Central Compra"},
                           {HastaCentral, "Hasta Central Compra"},
                           {DesdeAlbaran, "Desde Albaran"},
                           {HastaAlbaran, "Hasta Albaran"}});
}

TSeleccionConsumoAlbaranes TfFACTECON::Seleccion() const
{
    TSeleccionConsumoAlbaranes s;
    // Blanks around the number are dropped. Text that is no whole number, or an empty field,
    // becomes 0 without any sign of failure, which is why the checks must cover the fields read
    // with it.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    // The text bounds are taken as typed, with no trimming, unlike the numbers.
    s.DesdeArticulo = DesdeArticulo->Text();
    s.HastaArticulo = HastaArticulo->Text();
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeResponsableCuenta = entero(DesdeResponsableCuenta);
    s.HastaResponsableCuenta = entero(HastaResponsableCuenta);
    s.DesdeCentral = entero(DesdeCentral);
    s.HastaCentral = entero(HastaCentral);
    s.DesdeAlbaran = entero(DesdeAlbaran);
    s.HastaAlbaran = entero(HastaAlbaran);
    s.DesdeAgrupacion = DesdeAgrupacion->Text();
    s.HastaAgrupacion = HastaAgrupacion->Text();
    // The two buttons are alternatives, so testing one is enough: PorCliente is also the result if
    // neither is ticked.
    s.TipoClasificacion =
        PorArticulo->isChecked() ? QStringLiteral("PorArticulo") : QStringLiteral("PorCliente");
    s.ListarFacturado = ListarFacturado->Checked();
    s.ListarNoFacturado = ListarNoFacturado->Checked();
    s.ExcluirNoComputables = ExcluirNoComputables->Checked();
    s.MaximoNivelDetalle = MaximoNivelDetalle->Checked();
    s.ImprimirSoloTotales = ImprimirSoloTotales->Checked();
    s.DetallarMinoristas = DetallarMinoristas->Checked();
    s.MostrarPrecios = MostrarPrecios->Checked();
    // The names are copied even while their panel is disabled. DetallarMinoristas goes along in
    // the same value and tells whether they were open to the user.
    s.DesdeNombre = DesdeNombre->Text();
    s.HastaNombre = HastaNombre->Text();
    s.RangosGruposAnalisis = GruposAnalisisSeleccionados;
    return s;
}

void TfFACTECON::Listar()
{
    // The module is tested because both the constructor argument and MDFacturacion() may have
    // given null; nothing is run in that case.
    if (m_facturacion)
        EjecutarInformeVentas<TfFAQRECON>(*this, Seleccion(), false, m_facturacion->Conexion(),
                                       FilasListadas, PaginasPDF);
}
