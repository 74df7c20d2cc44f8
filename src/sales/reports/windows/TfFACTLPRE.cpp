/*
 * Collects the ranges, reference day, price increase and options of the special prices listing and
 * prints it through TfFAQRLPRE. The analysis groups are no field of the window: the button's
 * dialog leaves them in GruposAnalisisSeleccionados, and Seleccion adds them to the values read
 * from the edits. Listar leaves the whole run to EjecutarInformeVentas, which gets FilasListadas
 * and PaginasPDF to fill.
 */
#include "sales/reports/windows/TfFACTLPRE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLPRE.h"

#include <QFormLayout>
#include <QGroupBox>

TfFACTLPRE::TfFACTLPRE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLPRE"),
                         QStringLiteral("Listado de Precios Especiales"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    const TCamposRango rango = Rango();
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    // Thirty z's fill the field's width of 30, so with the empty lower bound the default range is
    // meant to take in the article codes.
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')),
          30);
    // The reference day starts as today by the program's own clock, Reloj, as dd/MM/yyyy text that
    // DatosCorrectos checks and Seleccion turns back into a date.
    rango(FechaReferencia, "FechaReferencia", QStringLiteral("Fecha Referencia"),
          Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")), 10);
    rango(DesdeCantidad, "DesdeCantidad", QStringLiteral("Desde Cantidad"), QStringLiteral("0"), 9);
    rango(HastaCantidad, "HastaCantidad", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(PorcentajeIncremento, "PorcentajeIncremento", QStringLiteral("% Incremento "),
          QStringLiteral("0"), 9);
    rango(NumeroDecimales, "NumeroDecimales", QStringLiteral("Nº Decimales"), QStringLiteral("0"),
          4);
    pbRangoGruposAnalisis =
        BotonGruposAnalisisVentas(this, Campos(), [this] { pbRangoGruposAnalisisClick(); });
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), false);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLPRE::~TfFACTLPRE() = default;

void TfFACTLPRE::pbRangoGruposAnalisisClick(QObject*)
{
    // The member is handed over as the place for the choice, so it lasts between openings of the
    // dialog and reaches the report only through Seleccion. "Articulo,Cliente" names the two kinds
    // of group offered.
    ElegirGruposAnalisisVentas(QStringLiteral("Articulo,Cliente"), GruposAnalisisSeleccionados);
}

bool TfFACTLPRE::DatosCorrectos()
{
    // The article range and the percentage are not checked: a percentage that is no number
    // counts as 0.
    return EnterosValidos({{DesdeCliente, "Desde Cliente"},
                           {HastaCliente, "Hasta Cliente"},
                           {DesdeCantidad, "Desde Cantidad"},
                           {HastaCantidad, "Hasta Cantidad"},
                           {NumeroDecimales, "Numero Decimales"}}) &&
           EsFechaValida(FechaReferencia->Text(), QStringLiteral("Fecha Referencia"));
}

// Conversions here report no error: text that is no whole number becomes 0 in the customer and
// decimals fields, so the result is meaningful only after DatosCorrectos has accepted them.
TSeleccionPreciosEspeciales TfFACTLPRE::Seleccion() const
{
    TSeleccionPreciosEspeciales s;
    s.DesdeCliente = DesdeCliente->Text().trimmed().toLongLong();
    s.HastaCliente = HastaCliente->Text().trimmed().toLongLong();
    s.DesdeArticulo = DesdeArticulo->Text();
    s.HastaArticulo = HastaArticulo->Text();
    s.FechaReferencia = Fecha(FechaReferencia);
    // Quantities are checked as whole numbers in DatosCorrectos but converted with TextoANumero,
    // like the percentage.
    s.DesdeCantidad = TextoANumero(DesdeCantidad->Text());
    s.HastaCantidad = TextoANumero(HastaCantidad->Text());
    s.PorcentajeIncremento = TextoANumero(PorcentajeIncremento->Text());
    // toShort gives 0 for a value outside -32768 to 32767, so a longer number of decimals would be
    // lost rather than cut.
    s.NumeroDecimales = NumeroDecimales->Text().trimmed().toShort();
    s.RangosGruposAnalisis = GruposAnalisisSeleccionados;
    s.SaltoPagina = SaltoPagina->Checked();
    return s;
}

void TfFACTLPRE::Listar()
{
    // m_facturacion is set only in the constructor, so without it no run ever happens and the
    // results keep their initial values, no rows and 0 pages.
    if (m_facturacion)
        EjecutarInformeVentas<TfFAQRLPRE>(*this, Seleccion(), false, m_facturacion->Conexion(),
                                       FilasListadas, PaginasPDF);
}
