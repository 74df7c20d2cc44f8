/*
 * Gathers the ranges and tick boxes for printing customer quotes and turns them into one selection
 * record for the print engine. The constructor builds the boxes with wide defaults, lays the
 * caller's preset over them and only then opens the listing. DatosCorrectos checks the texts in
 * the boxes, and Listar converts them into a TSeleccionListadoOferta, so the boxes are the one
 * place where a run's criteria live. ImprimirOfertaPDF takes the same path without a user: it
 * narrows the ranges to one quote and presses the list button itself.
 */
#include "sales/quotes/windows/TfOCLILDOF.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/ImpresionOferta.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Defaults and presets are both written into the date boxes with this pattern, and its ten
// characters are the width given to those boxes.
const QString kFechaListadoOferta = QStringLiteral("dd/MM/yyyy");
} // namespace

QString TfOCLILDOF::Titulo()
{
    return QStringLiteral("Listado de Documento de Oferta");
}

TfOCLILDOF::TfOCLILDOF(QWidget* parent, const TOpcionesListadoOferta& Opciones, TMDAlmacen* Almacen)
    : TfListadoDocumento(parent, QStringLiteral("fOCLILDOF"), Titulo(), Almacen)
{
    CrearFormatoImpreso();
    // The year comes from the program's clock, Reloj, and sets the default dates: in 2024 the
    // boxes start at 01/01/2024 and 31/12/2024.
    const int anio = Reloj::Hoy().year();
    const TCamposRango rango = Rango();
    // Each call creates one box and stores it in the member passed first, so no box can be used
    // before its call. The last number is the width that the largest default needs: 9 for
    // 999999999, 4 for 9999.
    rango(DesdeOferta, "DesdeOferta", QStringLiteral("Desde Oferta"), QStringLiteral("0"), 9);
    rango(HastaOferta, "HastaOferta", QStringLiteral("Hasta Oferta"), QStringLiteral("999999999"),
          9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta Cliente"),
          QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"),
          QDate(anio, 1, 1).toString(kFechaListadoOferta), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"),
          QDate(anio, 12, 31).toString(kFechaListadoOferta), 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta Agente"), QStringLiteral("9999"), 4);
    rango(DesdeResponsable, "DesdeResponsable", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 4);
    rango(HastaResponsable, "HastaResponsable", QStringLiteral("Hasta Responsable"),
          QStringLiteral("9999"), 4);
    Opcion(ListarOfertasValoradas, "ListarOfertasValoradas",
           QStringLiteral("Listar Ofertas Valoradas"), true);
    Opcion(ListarOfertasValoradasCliente, "ListarOfertasValoradasCliente",
           QStringLiteral("Listar Ofertas Valoradas dependiendo del Cliente"), true);
    Opcion(DetallarComponentesEnOferta, "DetallarComponentesEnOferta",
           QStringLiteral("Detallar Componentes En Oferta"), false);
    Opcion(DetallarOperacionesEnOferta, "DetallarOperacionesEnOferta",
           QStringLiteral("Detallar Operaciones En Oferta"), false);
    // Without a stock module there is no connection to read formats from, so none are loaded.
    if (ModuloAlmacen())
        CargarFormatosPedidos(ModuloAlmacen()->Conexion(), Opciones.TipoDocumento,
                              QStringLiteral("Oferta Cliente"), QStringLiteral("Oferta E-Mail"),
                              Opciones.CodigoImpreso);
    // The preset has to be in the boxes before AbrirListado, which is told whether to print
    // directly, because Listar reads the boxes and not Opciones.
    Preseleccionar(Opciones);
    AbrirListado(Opciones.ImpresoraIncondicional, Opciones.ImpresionDirecta);
}

TfOCLILDOF::~TfOCLILDOF() = default;

// Overwrites every range box or none. A caller that gives a quote range must therefore fill the
// other ranges too: a customer range left at 0 and 0 replaces the default 0 to 999999999, and a
// null date leaves its box empty.
void TfOCLILDOF::Preseleccionar(const TOpcionesListadoOferta& o)
{
    // Only the quote range decides: with DesdeCliente = 5 but both quote numbers 0, the customer
    // is ignored and the defaults stay.
    if (o.DesdeOferta == 0 && o.HastaOferta == 0)
        return;
    const std::pair<TEdit*, int> valores[] = {{DesdeOferta, o.DesdeOferta},
                                              {HastaOferta, o.HastaOferta},
                                              {DesdeCliente, o.DesdeCliente},
                                              {HastaCliente, o.HastaCliente},
                                              {DesdeAgente, o.DesdeAgente},
                                              {HastaAgente, o.HastaAgente},
                                              {DesdeResponsable, o.DesdeResponsableCuenta},
                                              {HastaResponsable, o.HastaResponsableCuenta}};
    for (const auto& [edit, valor] : valores)
        edit->SetText(QString::number(valor));
    DesdeFecha->SetText(o.DesdeFecha.toString(kFechaListadoOferta));
    HastaFecha->SetText(o.HastaFecha.toString(kFechaListadoOferta));
}

// Oferta must not be 0, since a quote range of 0 to 0 means no preset and the default ranges would
// stay in the boxes.
bool TfOCLILDOF::ImprimirOfertaPDF(qint32 Oferta, qint32 Cliente, qint32 Agente,
                                   qint32 ResponsableCuenta, const QString& CodigoImpreso,
                                   const QString& TipoDocumento, const QString& RutaPDF,
                                   QString& Error)
{
    TOpcionesListadoOferta o;
    // Both ends get the same number, so quote 1234 becomes the range 1234 to 1234.
    o.DesdeOferta = o.HastaOferta = Oferta;
    o.DesdeCliente = o.HastaCliente = Cliente;
    o.DesdeAgente = o.HastaAgente = Agente;
    o.DesdeResponsableCuenta = o.HastaResponsableCuenta = ResponsableCuenta;
    // The caller passes no quote date, so the date range is made wide enough not to leave the
    // quote out.
    o.DesdeFecha = QDate(1980, 1, 1);
    o.HastaFecha = QDate(3000, 1, 1);
    o.CodigoImpreso = CodigoImpreso;
    o.TipoDocumento = TipoDocumento;
    // Listar recognises PDF output by the start of this text.
    o.ImpresoraIncondicional = QStringLiteral("PDF:") + RutaPDF;
    // The window is a local without parent: it is never shown here and is destroyed on return, so
    // its result has to be read before that.
    TfOCLILDOF w(nullptr, o);
    w.VisualizacionPrevia->SetChecked(false);
    w.pbListarClick();
    return w.DocumentoImpreso(Oferta, QStringLiteral("La oferta no se ha podido listar"), Error);
}

// Listar converts the boxes without checking them again, so a new numeric range has to be added to
// both methods.
bool TfOCLILDOF::DatosCorrectos()
{
    return RangosCorrectos({{DesdeOferta, "Desde Oferta"},
                            {HastaOferta, "Hasta Oferta"},
                            {DesdeCliente, "Desde Cliente"},
                            {HastaCliente, "Hasta Cliente"},
                            {DesdeAgente, "Desde Agente"},
                            {HastaAgente, "Hasta Agente"},
                            {DesdeResponsable, "Desde Responsable de Cuenta"},
                            {HastaResponsable, "Hasta Responsable de Cuenta"}},
                           DesdeFecha, QStringLiteral("Desde Fecha Oferta"), HastaFecha,
                           QStringLiteral("Hasta Fecha Oferta"));
}

void TfOCLILDOF::Listar()
{
    TSeleccionListadoOferta s;
    // Pairs each box with the address of its field in s, so that one loop fills the eight numbers
    // and a box cannot be read into the wrong end of a range unnoticed.
    const std::pair<TEdit*, qint64*> rangos[] = {{DesdeOferta, &s.DesdeOferta},
                                                 {HastaOferta, &s.HastaOferta},
                                                 {DesdeCliente, &s.DesdeCliente},
                                                 {HastaCliente, &s.HastaCliente},
                                                 {DesdeAgente, &s.DesdeAgente},
                                                 {HastaAgente, &s.HastaAgente},
                                                 {DesdeResponsable, &s.DesdeResponsableCuenta},
                                                 {HastaResponsable, &s.HastaResponsableCuenta}};
    for (const auto& [edit, destino] : rangos)
        *destino = Entero(edit);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    // Both valuation ticks are passed on as they stand, and how they combine is not decided here.
    s.Valoradas = ListarOfertasValoradas->Checked();
    s.ValoradasSegunCliente = ListarOfertasValoradasCliente->Checked();
    s.DetallarComponentes = DetallarComponentesEnOferta->Checked();
    s.DetallarOperaciones = DetallarOperacionesEnOferta->Checked();
    // True for a forced output such as "PDF:" followed by a path, false for an empty one.
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));
    s.Hoy = Hoy;

    ListarDocumentos<TImpresionOferta, TFilasListadoOferta>(s, QStringLiteral("NumeroOferta"));
}
