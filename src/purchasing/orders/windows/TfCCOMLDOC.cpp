/*
 * Prepares and prints purchase orders as documents from the ranges, copies and lines typed by the
 * user. The constructor builds the boxes with their default limits, loads the print formats and
 * takes over the values an opener left in the static Preset. DatosCorrectos must accept the boxes
 * before Listar turns them into a TSeleccionDocumentoPedidoC and hands it to ListarDocumentos.
 * ImprimirPedidoPDF takes the same path for a single order without showing the window: it fills
 * Preset, constructs the window and prints to a file. Preset is shared by all the windows of the
 * class, so it has to be written just before the construction that is to read it.
 */
#include "purchasing/orders/windows/TfCCOMLDOC.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/DocumentoPedidoC.h"

#include <QFormLayout>

#include <memory>

QVariantMap TfCCOMLDOC::Preset;

TfCCOMLDOC::TfCCOMLDOC(QWidget* parent)
    : TfListadoDocumentoCompra(parent, QStringLiteral("fCCOMLDOC"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeNumeroPedido, "DesdeNumeroPedido", QStringLiteral("Desde Nº Pedido"), QStringLiteral("0"), 9);
    edit(HastaNumeroPedido, "HastaNumeroPedido", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(DesdeProveedor, "DesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 9);
    edit(HastaProveedor, "HastaProveedor", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), InicioAnio(), 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), FinAnio(), 10);
    edit(LineasAImprimir, "LineasAImprimir", QStringLiteral("Líneas a Imprimir"), QStringLiteral("Todas"), 255);
    NumeroCopias = new TComboBox(this);
    NumeroCopias->SetName(QStringLiteral("NumeroCopias"));
    NumeroCopias->SetStyle(csDropDown);
    // The only entry is a text, not a number; the drop-down style also lets a number be typed, and
    // DatosCorrectos accepts either.
    NumeroCopias->SetItems({TDocumentoPedidoC::kPorProveedor});
    NumeroCopias->SetItemIndex(0);
    Campos()->addRow(QStringLiteral("Número Copias"), NumeroCopias);
    Opcion(ListarPedidosValorados, "ListarPedidosValorados", QStringLiteral("Listar Pedidos Valorados"), true);
    Opcion(ListarPedidosValoradosDependiendoProveedor, "ListarPedidosValoradosDependiendoProveedor",
           QStringLiteral("Listar Pedidos Valorados dependiendo del Proveedor"), true);
    // The supplier's instruction only narrows valued orders.
    connect(ListarPedidosValorados, &QCheckBox::toggled, this, [this](bool Marcada) {
        // Unticking the valued option also clears the dependent one, so Listar cannot read it as
        // ticked while it is disabled. Ticking it again only enables the dependent option and does
        // not restore its former tick.
        ListarPedidosValoradosDependiendoProveedor->setEnabled(Marcada);
        if (!Marcada)
            ListarPedidosValoradosDependiendoProveedor->SetChecked(false);
    });
    CargarFormatos(Conexion(), TDocumentoPedidoC::kTipoDocumento);
    // Suppliers and dates alone do not trigger the preset. The keys tested here are among those
    // removed after use, so the next window opened does not start on the same order.
    if (Preset.value(QStringLiteral("DesdePedido")).toLongLong() != 0 ||
        Preset.value(QStringLiteral("HastaPedido")).toLongLong() != 0) {
        AplicarPreset(Preset);
        for (const char* consumido : {"DesdePedido", "HastaPedido", "LineasImprimir"})
            Preset.remove(QLatin1String(consumido));
    }
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

void TfCCOMLDOC::AplicarPreset(const QVariantMap& Valores)
{
    // The order limits are accepted under two pairs of keys; the pair named like the boxes is
    // applied second.
    PresetNumero(Valores, "DesdePedido", DesdeNumeroPedido);
    PresetNumero(Valores, "HastaPedido", HastaNumeroPedido);
    PresetNumero(Valores, "DesdeNumeroPedido", DesdeNumeroPedido);
    PresetNumero(Valores, "HastaNumeroPedido", HastaNumeroPedido);
    PresetNumero(Valores, "DesdeProveedor", DesdeProveedor);
    PresetNumero(Valores, "HastaProveedor", HastaProveedor);
    PresetFecha(Valores, "DesdeFecha", DesdeFecha);
    PresetFecha(Valores, "HastaFecha", HastaFecha);
    // LineasImprimir takes precedence over LineasAImprimir. With neither key the box keeps its
    // text, while a key with an empty value puts "Todas" in it.
    auto lineas = Valores.constFind(QStringLiteral("LineasImprimir"));
    if (lineas == Valores.constEnd())
        lineas = Valores.constFind(QStringLiteral("LineasAImprimir"));
    if (lineas != Valores.constEnd())
        LineasAImprimir->SetText(lineas->toString().isEmpty() ? QStringLiteral("Todas") : lineas->toString());
}

// The format is always checked; the ranges stop at their first fault; the copies and the lines
// only after them.
bool TfCCOMLDOC::DatosCorrectos()
{
    if (!RangosCorrectos({{DesdeNumeroPedido, "Desde Nº Pedido"},
                          {HastaNumeroPedido, "Hasta Nº Pedido"},
                          {DesdeProveedor, "Desde Proveedor"},
                          {HastaProveedor, "Hasta Proveedor"}},
                         DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha, QStringLiteral("Hasta Fecha")))
        return false;
    if (NumeroCopias->Text() != TDocumentoPedidoC::kPorProveedor &&
        !EsEnteroValido(NumeroCopias->Text(), QStringLiteral("Número Copias")))
        return false;
    // The list read here is thrown away: this pass only finds out whether the text can be read,
    // and Listar reads it again.
    QList<int> lineas;
    QString error;
    if (!TDocumentoPedidoC::LeerLineasAImprimir(LineasAImprimir->Text(), lineas, error)) {
        MensajeAviso(error);
        return false;
    }
    return true;
}

void TfCCOMLDOC::Listar()
{
    TSeleccionDocumentoPedidoC s;
    s.DesdePedido = Entero(DesdeNumeroPedido);
    s.HastaPedido = Entero(HastaNumeroPedido);
    s.DesdeProveedor = Entero(DesdeProveedor);
    s.HastaProveedor = Entero(HastaProveedor);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    QString error;
    // The error is not looked at, because DatosCorrectos has already refused a text that cannot be
    // read.
    TDocumentoPedidoC::LeerLineasAImprimir(LineasAImprimir->Text(), s.Lineas, error);
    s.Copias = NumeroCopias->Text();
    s.Valorados = ListarPedidosValorados->Checked();
    s.ValoradosSegunProveedor = ListarPedidosValoradosDependiendoProveedor->Checked();
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));
    ListarDocumentos<TDocumentoPedidoC>(s);
}

bool TfCCOMLDOC::ImprimirPedidoPDF(qint32 Pedido, qint32 Proveedor, const QString& CodigoImpreso, const QString&,
                                   const QString&, const QString& RutaPDF, QString& Error)
{
    // Both ends of each number range carry the same value, and the dates span 1980 to 3000 so that
    // the default date limits cannot leave the order out. Pedido must not be 0, or the constructor
    // would ignore the preset.
    Preset = {{QStringLiteral("DesdePedido"), Pedido},          {QStringLiteral("HastaPedido"), Pedido},
              {QStringLiteral("DesdeProveedor"), Proveedor},    {QStringLiteral("HastaProveedor"), Proveedor},
              {QStringLiteral("DesdeFecha"), QDate(1980, 1, 1)}, {QStringLiteral("HastaFecha"), QDate(3000, 1, 1)},
              {QStringLiteral("LineasImprimir"), QStringLiteral("Todas")}};
    auto w = std::make_unique<TfCCOMLDOC>();
    // The constructor removes only the order numbers and the lines; clearing the rest keeps this
    // supplier and these dates from reaching a later window.
    Preset.clear();
    return w->ImprimirDocumentoPDF(Pedido, CodigoImpreso, RutaPDF, Error);
}
