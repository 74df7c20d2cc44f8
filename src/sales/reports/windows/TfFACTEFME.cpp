/*
 * Builds the selection form for the monthly invoicing statistics and starts their report. The
 * constructor creates the controls, fills the list of analysis-group categories and connects the
 * slots that keep the category list and the date label in step with the chosen options.
 * DatosCorrectos() checks the fields one group after another, Seleccion() copies them into one
 * value, and Listar() passes that value to TfFAQREFME along with the connection and the members
 * for rows and pages. Seleccion() relies on those checks, as its number reading turns bad text
 * into 0.
 */
#include "sales/reports/windows/TfFACTEFME.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQREFME.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

namespace
{
// "dia/mes/" and the year before this one.
QString FechaAnteriorListado(int Dia, int Mes)
{
    // Day and month are written without leading zeros: on a day in 2025, (1, 1) gives "1/1/2024"
    // and (31, 12) gives "31/12/2024". The year comes from Reloj, so the comparison period starts
    // out as the whole previous calendar year.
    return QString::number(Dia) + QLatin1Char('/') + QString::number(Mes) + QLatin1Char('/') +
           QString::number(Reloj::Hoy().year() - 1);
}
} // namespace

TfFACTEFME::TfFACTEFME(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTEFME"),
                         QStringLiteral("Estadística de Facturación Mensual"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    const TCamposRango rango = Rango();
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    rango(HastaFactura, "HastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde F.Factura"),
          FechaInicialListadoVentas(1, 1, false), 20);
    // The label has no member of its own, so it is looked up through the layout. That works only
    // after the rango call above has added the row; the cast gives null if there is no such label,
    // and the naming is then skipped.
    if (auto* l = qobject_cast<QLabel*>(Campos()->labelForField(DesdeFecha)))
        l->setObjectName(QStringLiteral("lbDesdeFecha"));
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, false), 20);
    QGroupBox* periodo = PanelListadoVentas(this, Campos(), QString());
    ConsiderarFechaPeriodoFacturacion =
        CajaListadoVentas(periodo, "ConsiderarFechaPeriodoFacturacion",
                          QStringLiteral("Considerar Fecha de Período de Facturación"), false);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 4);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 4);
    rango(DesdeCentralCompra, "DesdeCentralCompra", QStringLiteral("Desde C.Compra"),
          QStringLiteral("0"), 10);
    rango(HastaCentralCompra, "HastaCentralCompra", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 10);
    QGroupBox* computables = PanelListadoVentas(this, Campos(), QString());
    ExcluirNoComputables =
        CajaListadoVentas(computables, "ExcluirNoComputables",
                          QStringLiteral("Excluir Facturas de Albaranes No Computables"), true);

    QGroupBox* clasificacion =
        PanelListadoVentas(this, Campos(), QStringLiteral("Tipo Clasificación"));
    PorCliente = BotonListadoVentas(clasificacion, "PorCliente", QStringLiteral("Por Cliente"), true);
    PorGrupoAnalisis = BotonListadoVentas(clasificacion, "PorGrupoAnalisis",
                                          QStringLiteral("Por Grupo Análisis"));
    // Added between two buttons, so that in the group's layout it comes right after
    // PorGrupoAnalisis, the only choice that uses it.
    CategoriaGrupo = new TComboBox(clasificacion);
    CategoriaGrupo->SetName(QStringLiteral("CategoriaGrupo"));
    clasificacion->layout()->addWidget(CategoriaGrupo);
    PorAgente = BotonListadoVentas(clasificacion, "PorAgente", QStringLiteral("Por Agente"));
    PorAgenteCliente = BotonListadoVentas(clasificacion, "PorAgenteCliente",
                                          QStringLiteral("Por Agente/Cliente"));
    PorCentral = BotonListadoVentas(clasificacion, "PorCentral", QStringLiteral("Por Central"));
    PorResponsableCuenta = BotonListadoVentas(clasificacion, "PorResponsableCuenta",
                                              QStringLiteral("Por Responsable"));
    // The categories come as one text with a category per line. Splitting on runs of CR and LF
    // copes with either line ending and with empty lines; without ModuloDatos the list stays
    // empty.
    QStringList categorias =
        ModuloDatos ? ModuloDatos->ListaCategoriasGAPerfil(QStringLiteral("Cliente"))
                          .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)
                    : QStringList();
    for (QString& c : categorias)
        c = c.trimmed();
    // Trimming comes first because it can turn a line of blanks into an empty entry and make two
    // entries equal. "Zona", "  ", "Canal " and "Zona" end up as "Canal" and "Zona".
    categorias.removeAll(QString());
    categorias.sort();
    categorias.removeDuplicates();
    CategoriaGrupo->SetItems(categorias);
    // Index 0 would point at nothing in an empty list, so -1, no selection, is used there.
    CategoriaGrupo->SetItemIndex(categorias.isEmpty() ? -1 : 0);
    // Moving from one button to another toggles two of them, so the slot runs twice for one
    // choice. It only reads the current state, and the second run leaves the same result.
    for (QRadioButton* b : {PorCliente, PorGrupoAnalisis, PorAgente, PorAgenteCliente, PorCentral,
                            PorResponsableCuenta})
        connect(b, &QRadioButton::toggled, this, [this] { PorOtrosClick(); });

    QGroupBox* moneda = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración Moneda"));
    EnMonedaBase = BotonListadoVentas(moneda, "EnMonedaBase", QStringLiteral("En Moneda Base"), true);
    EnMonedaOriginal =
        BotonListadoVentas(moneda, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    QGroupBox* importe = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración Importe"));
    EnImporteBruto =
        BotonListadoVentas(importe, "EnImporteBruto", QStringLiteral("En Importe Bruto"), true);
    EnBaseImponible =
        BotonListadoVentas(importe, "EnBaseImponible", QStringLiteral("En Base Imponible"));

    QGroupBox* tipo = PanelListadoVentas(this, Campos(), QStringLiteral("Tipo Estadística"));
    Comparativa =
        CajaListadoVentas(tipo, "Comparativa", QStringLiteral("Comparativa con período"), false);
    rango(DesdeFechaComparativa, "DesdeFechaComparativa", QString(), FechaAnteriorListado(1, 1),
          20);
    rango(HastaFechaComparativa, "HastaFechaComparativa", QStringLiteral("-"),
          FechaAnteriorListado(31, 12), 20);
    // The factor starts at 1, the lowest value DatosCorrectos() lets through.
    rango(EditFactor, "EditFactor", QStringLiteral("Factor"), QStringLiteral("1"), 20);
    QGroupBox* orden = PanelListadoVentas(this, Campos(), QStringLiteral("Tipo Ordenación"));
    OrdenacionDescendente = BotonListadoVentas(orden, "OrdenacionDescendente",
                                               QStringLiteral("Descendente por importe"), true);
    OrdenacionAscendente = BotonListadoVentas(orden, "OrdenacionAscendente",
                                              QStringLiteral("Ascendente por importe"));
    OrdenacionPorCodigo =
        BotonListadoVentas(orden, "OrdenacionPorCodigo", QStringLiteral("Por Código "));
    pbRangoGruposAnalisis =
        BotonGruposAnalisisVentas(this, Campos(), [this] { pbRangoGruposAnalisisClick(); });
    connect(ConsiderarFechaPeriodoFacturacion, &QCheckBox::toggled, this,
            [this] { ConsiderarFechaPeriodoFacturacionClick(); });
    // No button has been toggled since the connections were made, so the slot is called once by
    // hand to give CategoriaGrupo its first enabled state.
    PorOtrosClick();
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTEFME::~TfFACTEFME() = default;

void TfFACTEFME::pbRangoGruposAnalisisClick(QObject*)
{
    ElegirGruposAnalisisVentas(QStringLiteral("Cliente,Agente"), GruposAnalisisSeleccionados);
}

void TfFACTEFME::PorOtrosClick(QObject*)
{
    // Tied to a single button, whichever one sent the signal. A disabled list keeps its selected
    // category, which is back in use when PorGrupoAnalisis is ticked again.
    CategoriaGrupo->setEnabled(PorGrupoAnalisis->isChecked());
}

void TfFACTEFME::ConsiderarFechaPeriodoFacturacionClick(QObject*)
{
    // Only the caption changes: the dates typed stay as they are, and Seleccion() passes the box
    // on as a flag that tells which date they refer to.
    if (auto* l = qobject_cast<QLabel*>(Campos()->labelForField(DesdeFecha)))
        l->setText(ConsiderarFechaPeriodoFacturacion->Checked() ? QStringLiteral("Desde F.Periodo")
                                                                : QStringLiteral("Desde F.Factura"));
}

bool TfFACTEFME::DatosCorrectos()
{
    const auto fecha = [](TEdit* e, const char* nombre) {
        return EsFechaValida(e->Text(), QLatin1String(nombre));
    };
    // The || chain stops at the first failure, so later fields are not examined until the earlier
    // ones are right. The comparison dates are checked even when Comparativa is unticked, because
    // Seleccion() reads them in either case.
    if (!EnterosValidos({{DesdeCliente, "Desde Cliente"},
                         {HastaCliente, "Hasta Cliente"},
                         {DesdeFactura, "Desde Factura"},
                         {HastaFactura, "Hasta Factura"},
                         {DesdeAgente, "Desde Agente"},
                         {HastaAgente, "Hasta Agente"},
                         {DesdeResponsableCuenta, "Desde ResponsableCuenta"},
                         {HastaResponsableCuenta, "Hasta ResponsableCuenta"}}) ||
        !fecha(DesdeFecha, "Desde Fecha") || !fecha(HastaFecha, "Hasta Fecha") ||
        !fecha(DesdeFechaComparativa, "Desde Fecha Comparativa") ||
        !fecha(HastaFechaComparativa, "Hasta Fecha Comparativa") ||
        !EnterosValidos({{EditFactor, "Factor"},
                         {DesdeCentralCompra, "Desde Central Compra"},
                         {HastaCentralCompra, "Hasta Central Compra"}}))
        return false;
    // Reached only once the factor is known to be a whole number. Otherwise text such as "abc"
    // would read as 0 and get this message instead of the one for a bad number. "1" passes, while
    // "0" and "-3" are refused.
    if (EditFactor->Text().trimmed().toLongLong() <= 0) {
        MensajeInformacion(QStringLiteral("¡ El factor debe ser mayor o igual que 1 !"));
        return false;
    }
    return true;
}

TSeleccionFacturacionMensual TfFACTEFME::Seleccion() const
{
    TSeleccionFacturacionMensual s;
    // An empty or unreadable field gives 0 here, with no error reported.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFactura = entero(DesdeFactura);
    s.HastaFactura = entero(HastaFactura);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.ConsiderarFechaPeriodoFacturacion = ConsiderarFechaPeriodoFacturacion->Checked();
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeResponsableCuenta = entero(DesdeResponsableCuenta);
    s.HastaResponsableCuenta = entero(HastaResponsableCuenta);
    s.DesdeCentralCompra = entero(DesdeCentralCompra);
    s.HastaCentralCompra = entero(HastaCentralCompra);
    s.ExcluirNoComputables = ExcluirNoComputables->Checked();
    // Tested in this order: the first one ticked decides, "Cliente" otherwise.
    const std::pair<QRadioButton*, const char*> tipos[] = {
        {PorGrupoAnalisis, "GrupoAnalisis"},
        {PorAgente, "Agente"},
        {PorAgenteCliente, "Agente/Cliente"},
        {PorCentral, "Central"},
        {PorResponsableCuenta, "ResponsableCuenta"}};
    // PorCliente is not in the table. When it is ticked the loop assigns nothing and s keeps the
    // classification it was created with, so that default must stay in step with the button.
    for (const auto& [boton, tipo] : tipos)
        if (boton->isChecked()) {
            s.TipoClasificacion = QLatin1String(tipo);
            break;
        }
    // Copied for every classification, also while the list is disabled; TipoClasificacion tells
    // whether it counts.
    s.CategoriaGrupo = CategoriaGrupo->Text();
    // For currency and amount just the second button of each pair is read: false stands for the
    // base currency and for the gross amount.
    s.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    s.EnBaseImponible = EnBaseImponible->isChecked();
    s.Comparativa = Comparativa->Checked();
    s.DesdeFechaComparativa = Fecha(DesdeFechaComparativa);
    s.HastaFechaComparativa = Fecha(HastaFechaComparativa);
    // Limited as a 64-bit number before the conversion, since a long factor would not fit an int:
    // "5000000000" becomes 1000000000. The lower limit keeps the factor at 1 or more even if
    // Seleccion() is called on unchecked fields, where "0" gives 1.
    s.Factor = int(qBound<qint64>(1, entero(EditFactor), 1000000000LL));
    // Descending order is what remains when neither of the other two buttons is ticked.
    s.Ordenacion = OrdenacionAscendente->isChecked()  ? QStringLiteral("Ascendente")
                   : OrdenacionPorCodigo->isChecked() ? QStringLiteral("Codigo")
                                                      : QStringLiteral("Descendente");
    s.RangosGruposAnalisis = GruposAnalisisSeleccionados;
    return s;
}

void TfFACTEFME::Listar()
{
    // A null module means there is no connection to read from, so the report is not started.
    if (m_facturacion)
        EjecutarInformeVentas<TfFAQREFME>(*this, Seleccion(), true, m_facturacion->Conexion(),
                                       FilasListadas, PaginasPDF);
}
