/*
 * Prints supplier quotes chosen by ranges of quote, supplier and date. The boxes get wide defaults
 * and may then be overwritten by a preset, which arrives in the static Preset or as named values.
 * Listar turns the boxes into a selection and hands it to the base run, which reads and prints.
 * ImprimirOfertaPDF takes the same path without a user, through a window it never shows. Preset
 * and ListadoDirecto are shared by the class and read in the constructor, so they must be set
 * before the window is created.
 */
#include "purchasing/orders/windows/TfOPROLDOF.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/DocumentoOfertaP.h"
#include "stock/TMDAlmacen.h"

#include <memory>

QVariantMap TfOPROLDOF::Preset;
bool TfOPROLDOF::ListadoDirecto = false;

TfOPROLDOF::TfOPROLDOF(QWidget* parent) : TfListadoDocumentoCompra(parent, QStringLiteral("fOPROLDOF"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeOferta, "DesdeOferta", QStringLiteral("Desde Oferta"), QStringLiteral("0"), 9);
    edit(HastaOferta, "HastaOferta", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(DesdeProveedor, "DesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 9);
    edit(HastaProveedor, "HastaProveedor", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), InicioAnio(), 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), FinAnio(), 10);
    CargarFormatos(Conexion(), TDocumentoOfertaP::kTipoDocumento);
    // A missing key counts as 0, so a preset with only a supplier is ignored here.
    if (Preset.value(QStringLiteral("DesdeOferta")).toLongLong() != 0 ||
        Preset.value(QStringLiteral("HastaOferta")).toLongLong() != 0) {
        AplicarPreset(Preset);
        // Without the quote numbers, what remains in Preset fails the test above, so the next
        // window opens with its defaults.
        Preset.remove(QStringLiteral("DesdeOferta"));
        Preset.remove(QStringLiteral("HastaOferta"));
    }
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    if (ListadoDirecto)
        ListarAlAbrir();
}

void TfOPROLDOF::AplicarPreset(const QVariantMap& Valores)
{
    PresetNumero(Valores, "DesdeOferta", DesdeOferta);
    PresetNumero(Valores, "HastaOferta", HastaOferta);
    PresetNumero(Valores, "DesdeProveedor", DesdeProveedor);
    PresetNumero(Valores, "HastaProveedor", HastaProveedor);
    PresetFecha(Valores, "DesdeFecha", DesdeFecha);
    PresetFecha(Valores, "HastaFecha", HastaFecha);
    // These names fill the same boxes as the shorter ones; applied later, they win when both are
    // given.
    PresetNumero(Valores, "DesdeProveedorOferta", DesdeProveedor);
    PresetNumero(Valores, "HastaProveedorOferta", HastaProveedor);
    PresetFecha(Valores, "DesdeFechaOferta", DesdeFecha);
    PresetFecha(Valores, "HastaFechaOferta", HastaFecha);
    // An opener by name asks for the direct print the same way.
    if (VisualizacionPrevia && Valores.value(QStringLiteral("ListadoDirecto")).toBool())
        ListarAlAbrir();
}

bool TfOPROLDOF::DatosCorrectos()
{
    return RangosCorrectos({{DesdeOferta, "Desde Oferta"},
                            {HastaOferta, "Hasta Oferta"},
                            {DesdeProveedor, "Desde Proveedor"},
                            {HastaProveedor, "Hasta Proveedor"}},
                           DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha, QStringLiteral("Hasta Fecha"));
}

void TfOPROLDOF::Listar()
{
    if (!Conexion() || !ModuloAlmacen())
        return;
    // The question takes no ranges: it stops the run when there are no quotes, not when the typed
    // ranges match none.
    if (!HayDatos(TDocumentoOfertaP(*Conexion(), *ModuloAlmacen()).HayOfertas()))
        return;
    TSeleccionOfertaP s;
    s.DesdeOferta = Entero(DesdeOferta);
    s.HastaOferta = Entero(HastaOferta);
    s.DesdeProveedor = Entero(DesdeProveedor);
    s.HastaProveedor = Entero(HastaProveedor);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));
    s.SufijoImpreso = SufijoImpresoOferta;
    ListarDocumentos<TDocumentoOfertaP>(s);
}

bool TfOPROLDOF::ImprimirOfertaPDF(qint32 Oferta, qint32 Proveedor, const QString& CodigoImpreso, const QString&,
                                   const QString& Opciones, const QString& RutaPDF, QString& Error)
{
    // Equal limits select a single quote: 1234 gives 1234 to 1234. The dates are wide enough to
    // leave the choice to quote and supplier.
    Preset = {{QStringLiteral("DesdeOferta"), Oferta},           {QStringLiteral("HastaOferta"), Oferta},
              {QStringLiteral("DesdeProveedor"), Proveedor},     {QStringLiteral("HastaProveedor"), Proveedor},
              {QStringLiteral("DesdeFecha"), QDate(1980, 1, 1)}, {QStringLiteral("HastaFecha"), QDate(3000, 1, 1)}};
    // Must be cleared before the window is built, because the constructor would otherwise start
    // its own listing.
    ListadoDirecto = false;
    auto w = std::make_unique<TfOPROLDOF>();
    // The constructor removes only the quote numbers; this drops the supplier and the wide dates
    // as well.
    Preset.clear();
    // Set before printing because Listar copies the suffix into the selection.
    // "SufijoImpresoOferta=A=B" yields "A=B"; a comma ends the value, and other options are
    // skipped.
    for (const QString& opcion : Opciones.split(QLatin1Char(',')))
        if (opcion.startsWith(QLatin1String("SufijoImpresoOferta=")))
            w->SufijoImpresoOferta = opcion.section(QLatin1Char('='), 1);
    return w->ImprimirDocumentoPDF(Oferta, CodigoImpreso, RutaPDF, Error);
}
