/*
 * Edits the accounting parameters held in dbo.PARACONT, on pages built from tables that pair each
 * column with a caption and a kind of control. The constructor opens the lookup lists, has the
 * pages built, connects the handlers and only then opens the record; while each page is built,
 * PaginaConstruida adds the controls those tables cannot express. Every later change arrives at
 * DataSource1DataChange, which refreshes account titles, colours and enabled states behind a
 * re-entry flag. Handlers read stored values through TextoCampo, so a control's pending value has
 * to be written to its field before dependent states are worked out. ValidarAntesDeGrabar does
 * that for the added controls and then runs the checks.
 */
#include "accounting/windows/TfCONTPARA.h"

#include "accounting/module/ParametrosContabilidad.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/DialogosEstandar.h"
#include "sales/masters/ReglasParametrosFacturacion.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>

#include <iterator>

namespace
{
using enum TTipoControlParametro;

// Page titles double as keys: the rows of kControles and kPropios name their page with them, and
// PaginaConstruida gets the same text back. Some carry accents, so they are compared through
// fromUtf8; fromLatin1 would garble "Analítica" and the page would lose its extra controls.
const char* const kGeneral = "General";
const char* const kConceptos = "Conceptos";
const char* const kCuentas = "Cuentas";
const char* const kAnalitica = "Analítica";
const char* const kMarcas = "Marcas";
const char* const kConfiguracion = "Configuración";
const char* const kRecepciones = "Recepciones (Compras)";
const char* const kServiciosWeb = "Servicios Web";

// One list, its options separated by bars; the two literals join into a single string, so the
// first has to end in a bar.
const char* const kRegimenesIVA = "General|Recargo de Equivalencia|Simplificado|"
                                  "IVA Normal Trimestral|IVA Normal Mensual|IVA de Caja";

// Each row gives the page, the column, the caption, the kind of control and, for a list, its
// options. The column name is also the key by which Control() finds the widget later, and several
// callers then cast it without a check: the colour and destination columns to TDBEdit, the two
// SolicitarDestino columns to TDBCheckBox, the counters to QLineEdit, ConfiguracionSII to TDBMemo.
// Changing the kind of one of these rows means changing those casts as well.
const TControlParametro kControles[] = {
    {kGeneral, "DigitosCuentas", "Dígitos Cuentas", Lista, "1|2|3|4|5|6|7|8|9|10"},
    {kGeneral, "NumeroMascaraVentas", "Máscara Ventas", Busqueda},
    {kGeneral, "NumeroMascaraCompras", "Máscara Compras", Busqueda},
    {kGeneral, "NumeroDiarioGeneral", "Diario General", Busqueda},
    {kGeneral, "PorcentajeIVADeducible", "% IVA Deducible"},
    {kGeneral, "SerieAutofacturaEDesde", "Serie Autofacturas Emitidas"},
    {kGeneral, "SerieAutofacturaEHasta", "hasta"},
    {kGeneral, "SerieAutofacturaRDesde", "Serie Autofacturas Recibidas"},
    {kGeneral, "SerieAutofacturaRHasta", "hasta"},
    {kGeneral, "RegimenIVA", "Régimen I.V.A.", Lista, kRegimenesIVA},
    {kGeneral, "SerieDUARDesde", "Serie Fras. Recibidas DUA"},
    {kGeneral, "SerieDUARHasta", "hasta"},
    {kGeneral, "MesInicioEjercicio", "Mes Inicio Ejercicio", Lista, "1|2|3|4|5|6|7|8|9|10|11|12"},
    {kGeneral, "SerieAbonosEDesde", "Serie Facturas Emitidas Abono"},
    {kGeneral, "SerieAbonosEHasta", "hasta"},
    {kGeneral, "SeriesFacturasEmitidas", "Control de Series en Facturas Emitidas", Casilla},
    {kGeneral, "DiaCortePeriodoImpositivo", "Día de Corte Periodo Impositivo"},
    {kConceptos, "CodigoConceptoRemesa", "Concepto Remesa", Busqueda},
    {kConceptos, "CodigoConceptoCobro", "Concepto Cobro", Busqueda},
    {kConceptos, "CodigoConceptoPago", "Concepto Pago", Busqueda},
    {kConceptos, "CodigoConceptoImpagado", "Concepto Impagado", Busqueda},
    {kConceptos, "CodigoConceptoTransf", "Concepto O.Transf.", Busqueda},
    {kConceptos, "CodigoConceptoSubvencion", "Concepto Subvenciones", Busqueda},
    {kConceptos, "CodigoConceptoIntereses", "Concepto Intereses", Busqueda},
    {kConceptos, "CodigoConceptoMetalico", "Concepto Cobro Metálico", Busqueda},
    {kConceptos, "CodigoConceptoDifCambio", "Concepto Diferencias Cambio", Busqueda},
    {kCuentas, "CuentasBalance", "Cuentas de Balance"},
    {kCuentas, "CodigoCuentaHPAcreedIRPF", "Cuenta HP Acreedora IRPF"},
    {kCuentas, "CodigoCuentaInteresesVent", "Cuenta Intereses Ventas"},
    {kCuentas, "CodigoCuentaInteresesComp", "Cuenta Intereses Compras"},
    {kCuentas, "CodigoCuentaAutofactura", "Cuenta Autofactura"},
    {kCuentas, "CodigoCuentaDifPCambio", "Cuenta Dif.Positivas Cambio"},
    {kCuentas, "CodigoCuentaDifNCambio", "Cuenta Dif.Negativas Cambio"},
    {kCuentas, "CodigoCuentaHPDeudorIRPF", "Cuenta HP Deudora IRPF"},
    {kCuentas, "GrupoResultados", "Grupo Resultados", Busqueda},
    {kCuentas, "GrupoPrestacionServicios", "Grupo Prestación Servicios", Busqueda},
    {kAnalitica, "NumeroDiarioAnalitica", "Diario Analítica", Busqueda},
    {kAnalitica, "ContadorAnalitica", "Primer Asiento de Analítica"},
    {kAnalitica, "CodigoCuentaRefleja", "Cuenta Refleja (Defecto)"},
    {kAnalitica, "TipoDestinoAnalitica", "Tipo de Destino", Lista, "Por Defecto|Procedencia"},
    {kMarcas, "ColorMarca1", "Color de la Marca 1 (Conciliación por Documento)"},
    {kMarcas, "ColorMarca2", "Color de la Marca 2 (Conciliación Manual)"},
    {kMarcas, "ColorMarca3", "Color de la Marca 3 (Conciliación Manual)"},
    {kMarcas, "ColorMarca4", "Color de la Marca 4 (Conciliación Manual)"},
    {kMarcas, "ColorMarca5", "Color de la Marca 5 (Conciliación Manual)"},
    {kConfiguracion, "ContabDirectaRemesas", "Contabilización Directa de Remesas", Casilla},
    {kConfiguracion, "SolicitarDestinoApunte", "Solicitar Destino en Apunte", Casilla},
    {kConfiguracion, "NombreTablaDestino", "Tabla Búsqueda Destino"},
    {kConfiguracion, "TituloCampoDestino", "Título Campo Destino"},
    {kConfiguracion, "SolicitarDestino2Apunte", "Solicitar Destino 2 en Apunte", Casilla},
    {kConfiguracion, "NombreTablaDestino2", "Tabla Búsqueda Destino 2"},
    {kConfiguracion, "TituloCampoDestino2", "Título Campo Destino 2"},
    {kConfiguracion, "RegistrarImporteOrigen", "Registrar Importe Origen en Apuntes (Multidivisa)",
     Casilla},
    {kRecepciones, "ContabilAutoRecepciones", "Contabilización Automática de Recepciones (Compras)",
     Casilla},
    {kRecepciones, "NumeroDiarioRecepciones", "Número de Diario de Recepciones", Busqueda},
    {kRecepciones, "ContadorRecepciones", "Primer Asiento de Recepciones"},
    {kRecepciones, "NumeroMascaraRecepciones", "Máscara Contable para Recepciones", Busqueda},
    {kServiciosWeb, "ConfiguracionSII", "", Memo},
};

// The controls the table above cannot describe: dates and radio groups, each placed after a
// column of its page (at the top without one).
enum class TTipoPropio { Fecha, Radio };
struct TControlPropio {
    const char* pagina;
    const char* despues;
    const char* columna;
    const char* titulo;
    TTipoPropio tipo;
    // Used by Radio entries only. Captions and stored codes are split on the bars and matched by
    // position, so both need the same number of parts: "Por Centros de Coste" is second in items
    // and stores "CC", second in valores.
    const char* items = nullptr;
    const char* valores = nullptr;
};
const TControlPropio kPropios[] = {
    {kGeneral, "NumeroMascaraCompras", "FechaUltimoCierre", "Fecha Ultimo Cierre", TTipoPropio::Fecha},
    {kGeneral, "PorcentajeIVADeducible", "FechaUltimoCierreFacturas", "F.Ult.Cierre Facturas",
     TTipoPropio::Fecha},
    {kGeneral, "RegimenIVA", "FechaInicioSII", "Fecha de Inicio del SII", TTipoPropio::Fecha},
    {kGeneral, "SeriesFacturasEmitidas", "FechaInicioBATUZ", "Fecha de Inicio de BATUZ",
     TTipoPropio::Fecha},
    {kAnalitica, nullptr, "ContabilidadAnalitica", "Tipo de Contabilidad Analítica",
     TTipoPropio::Radio, "Estándar|Por Centros de Coste|Desactivada", "SI|CC|NO"},
    {kConfiguracion, "RegistrarImporteOrigen", "AgruparApuntesBanco",
     "Agrupar Apuntes del Banco (Remesas, Transferencias...)", TTipoPropio::Radio,
     "SI|NO|Preguntar", "SI|NO|?"},
};

// The account codes shown with their titles, and the names of those titles.
const char* const kCuentasConTitulo[][2] = {
    {"CodigoCuentaHPAcreedIRPF", "TituloCuentaHPAcreedIRPF"},
    {"CodigoCuentaHPDeudorIRPF", "TituloCuentaHPDeudorIRPF"},
    {"CodigoCuentaInteresesVent", "TituloCuentaInteresesVentas"},
    {"CodigoCuentaInteresesComp", "TituloCuentaInteresesCompras"},
    {"CodigoCuentaRefleja", "TituloCuentaRefleja"},
    {"CodigoCuentaAutofactura", "TituloCuentaAutofactura"},
    {"CodigoCuentaDifPCambio", "TituloCuentaDifPCambio"},
    {"CodigoCuentaDifNCambio", "TituloCuentaDifNCambio"},
};

// The accounts checked before saving, with the words of their warnings; the withholding
// accounts need not exist in the chart.
struct TCuentaValidada {
    const char* columna;
    // The middle of a sentence built in ValidarParametros: "de Autofactura" ends up as "La cuenta
    // de Autofactura no está definida".
    const char* nombre;
    bool debeExistir;
};
const TCuentaValidada kCuentasValidadas[] = {
    {"CodigoCuentaHPAcreedIRPF", "de Hacienda Acreedora por IRPF", false},
    {"CodigoCuentaHPDeudorIRPF", "de Hacienda Deudora por IRPF", false},
    {"CodigoCuentaInteresesVent", "de Intereses de Ventas", true},
    {"CodigoCuentaInteresesComp", "de Intereses de Compras", true},
    {"CodigoCuentaRefleja", "Refleja de Analítica", true},
    {"CodigoCuentaAutofactura", "de Autofactura", true},
};

// What the standard analytic accounting governs.
const char* const kControlesAnalitica[] = {"ContadorAnalitica", "NumeroDiarioAnalitica",
                                           "CodigoCuentaRefleja", "TipoDestinoAnalitica"};

const char* const kColores[] = {"ColorMarca1", "ColorMarca2", "ColorMarca3", "ColorMarca4",
                                "ColorMarca5"};

// The sections of the services memo: keys in order with their defaults, and value lists.
const char* const kPlantillaSII =
    "Modo=Real\r\nVersion=\r\nNamespaceSII=\r\nURLFacturasRecibidas=\r\nURLFacturasEmitidas=\r\n"
    "URLOtrasOperacionesIntracomunitarias=\r\nURLCobrosEmitidas=\r\nURLPagosRecibidas=\r\n"
    "URLCobrosMetalico=\r\nURLBienesInversion=\r\nURLVentaBienesEnConsigna=\r\n"
    "URLPruebasFacturasRecibidas=\r\nURLPruebasFacturasEmitidas=\r\n"
    "URLPruebasOtrasOperacionesIntracomunitarias=\r\nURLPruebasCobrosEmitidas=\r\n"
    "URLPruebasPagosRecibidas=\r\nURLPruebasCobrosMetalico=\r\nURLPruebasBienesInversion=\r\n"
    "URLPruebasVentaBienesEnConsigna=";
const char* const kOpcionesSII = "Modo=Real,Pruebas\r\nVersion=1.1";
const char* const kPlantillaBATUZ =
    "Modo=Real\r\nVersion=1.0\r\nURL=\r\nURLPruebas=\r\nSoftwareGarante=Telvan";
const char* const kOpcionesBATUZ = "Modo=Real,Pruebas\r\nSoftwareGarante=Telvan,Otro,Ninguno\r\n"
                                   "Version=1.0";

// Empty when there is no data module. The two uses read that differently: TieneBATUZ wants exactly
// "SI", while the constructor disables the start date only on exactly "NO". An empty value
// therefore leaves the date enabled but does not add the BATUZ section to the choices.
QString ParametroBATUZ()
{
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneBATUZ")) : QString();
}

bool TieneBATUZ()
{
    return ParametroBATUZ() == QLatin1String("SI");
}

// The company's rows, read on the window's connection (bound values only).
TSqlResult LeerEmpresa(const QString& Sql, const QVariantList& Valores = {})
{
    // Without the main window there is no connection, and the empty result looks like a query that
    // found nothing: ExisteCuenta then answers false and RangosParametrosEfectos an empty range.
    if (!fGENEINIC)
        return {};
    return fGENEINIC->Database->Conexion().Execute(Sql, Valores);
}

// Text that is not wholly an integer, or does not fit in an int, counts as 0: " 7 " gives 7, while
// "12A" and "" give 0. Callers rely on 0 meaning "no value".
int EnteroOCero(const QString& Texto)
{
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// Takes one range per line, as "from-to|label", and answers a sentence naming the pairs that
// overlap, or an empty string when none do. For "1-5|Abonos" and "4-9|Autofacturas" it answers
// "Los siguientes rangos de valores se solapan: 1-5 (Abonos) con 4-9 (Autofacturas)".
QString TfCONTPARA::RangosSolapados(const QString& Rangos)
{
    struct TRango {
        QString texto;
        int desde = 0, hasta = 0;
        // A range with both ends at 0 is one that was not filled in. Two empty fields arrive as
        // "-", which reads as 0 and 0; without this test, blank ranges would be reported as
        // overlapping each other.
        bool participa() const { return desde != 0 || hasta != 0; }
        QString conEtiqueta;
    };
    QList<TRango> rangos;
    for (const QString& linea : Rangos.split(kCRLF)) {
        TRango r;
        r.texto = ExtraerElemento(0, linea);
        const QString etiqueta = ExtraerElemento(1, linea);
        // The first dash separates the ends. Text without a dash becomes the lower end and leaves
        // the upper one at 0.
        const qsizetype guion = r.texto.indexOf(QLatin1Char('-'));
        r.desde = EnteroOCero(guion < 0 ? r.texto : r.texto.left(guion));
        r.hasta = guion < 0 ? 0 : EnteroOCero(r.texto.mid(guion + 1));
        // The message shows the range as it was written, not as the numbers read from it, so
        // leading zeros survive; the brackets are left out when there is no label.
        r.conEtiqueta = etiqueta.isEmpty() ? r.texto
                                           : r.texto + QStringLiteral(" (") + etiqueta +
                                                 QLatin1Char(')');
        rangos << r;
    }
    QString solapados;
    for (qsizetype j = 0; j < rangos.size(); ++j) {
        const TRango& a = rangos.at(j);
        if (!a.participa())
            continue;
        // Starting after j compares each pair once and no range with itself, so three ranges give
        // at most three entries in the message.
        for (qsizetype k = j + 1; k < rangos.size(); ++k) {
            const TRango& b = rangos.at(k);
            if (!b.participa())
                continue;
            // The ends are inclusive. For 1-5 and 4-9, 5 reaches 4 and 9 reaches 1, so they
            // overlap; 1-4 and 4-9 do too, as they share 4. For 1-3 and 4-9 neither 1 nor 3
            // reaches 4, so the first half fails.
            if ((a.desde >= b.desde || a.hasta >= b.desde) &&
                (b.hasta >= a.desde || b.hasta >= a.hasta))
                solapados += a.conEtiqueta + QStringLiteral(" con ") + b.conEtiqueta +
                             QStringLiteral(" y ");
        }
    }
    // Each pair was appended with a trailing " y ", so the last one is left over and comes off
    // here. With no pairs the text is still empty, which callers take as "no overlap".
    solapados = QuitarSufijo(solapados, QStringLiteral(" y "));
    return solapados.isEmpty()
               ? QString()
               : QStringLiteral("Los siguientes rangos de valores se solapan: ") + solapados;
}

TfCONTPARA::TfCONTPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fCONTPARA"),
                         QStringLiteral("Parámetros de Contabilidad"), QStringLiteral("dbo.PARACONT"))
{
    // The handlers reach these dialogs through function members, so replacing a member changes the
    // dialog that is shown. ElegirOpcion and EditorINI are called without a test and must always
    // hold a function; BuscarCuenta may be empty, which counts as choosing nothing.
    ElegirOpcion = [](const QString& Parametros, const QString& Lineas) {
        return SeleccionOpciones(Parametros, Lineas);
    };
    EditorINI = [](const QString& d, const QString& l, const QString& t, const QString& c,
                   const QString& o, const QString& p) {
        return EditarRegistroINI(d, l, t, c, o, p);
    };
    BuscarCuenta = [] { return BuscarRegistro(QStringLiteral("CUENTA"), 0); };
    // The lookup sources have to exist before ConstruirPaginas, because ConfigurarBusqueda
    // attaches them to the combo boxes of the pages.
    DataSourceDiarios =
        CrearTablaBusqueda(QStringLiteral("Diarios"), QStringLiteral("dbo.DIARIO"), Diarios);
    DataSourceMascaras =
        CrearTablaBusqueda(QStringLiteral("Mascaras"), QStringLiteral("dbo.MASCARA"), Mascaras);
    DataSourceConceptos =
        CrearTablaBusqueda(QStringLiteral("Conceptos"), QStringLiteral("dbo.CONCEPTO"), Conceptos);
    for (TXOQTable* t : {Diarios, Mascaras, Conceptos})
        t->SetReadOnly(true);
    Grupos = new TXOQQuery(this);
    Grupos->setObjectName(QStringLiteral("Grupos"));
    DataSourceGrupos = new TXOQDataSource(this);
    DataSourceGrupos->setObjectName(QStringLiteral("DataSourceGrupos"));
    DataSourceGrupos->SetDataSet(Grupos);
    LeerGrupos();
    QStringList paginas;
    for (const char* p : {kGeneral, kConceptos, kCuentas, kAnalitica, kMarcas, kConfiguracion,
                          kRecepciones, kServiciosWeb})
        paginas << QString::fromUtf8(p);
    // Called from this constructor's body rather than from the base class's, so the overrides of
    // this class, such as PaginaConstruida, are already in force. The member pointers set there,
    // EditContabilidadAnalitica among them, are needed by ConectarDobleClic just below.
    ConstruirPaginas(kControles, int(std::size(kControles)), paginas);
    EditConfiguracionSII = static_cast<TDBMemo*>(Control(QStringLiteral("ConfiguracionSII")));
    // Connected before the record is opened, so that any text the opening puts into the counters
    // already updates their maximum labels.
    ConectarDobleClic();
    DataSource1->OnDataChange = [this](TDataSource*, TField* Field) {
        DataSource1DataChange(DataSource1, Field);
    };
    AbrirRegistro();
    // The credit-note range is shown for the overlap check but kept by the VAT books.
    for (const char* c : {"SerieAbonosEDesde", "SerieAbonosEHasta"})
        Control(QString::fromLatin1(c))->setEnabled(false);
    Campo(QStringLiteral("FechaInicioBATUZ"))->setEnabled(ParametroBATUZ() != QLatin1String("NO"));
    // Called without a field, which means "refresh everything": titles, colours, destinations and
    // the analytic controls all start out matching the record, whatever notifications the opening
    // sent.
    DataSource1DataChange();
    TerminarCreacion();
}

TfCONTPARA::~TfCONTPARA()
{
    // The maps and other members of this class disappear when this body ends, while child widgets
    // and the base class's data source live on until the base destructors run. Links and callbacks
    // that could still reach this object are therefore cut here, first the controls and lookups,
    // then the handler that captured this.
    for (TDataControl* c : std::as_const(m_propios))
        c->SetDataSource(nullptr);
    DataSourceDiarios->SetDataSet(nullptr);
    DataSourceMascaras->SetDataSet(nullptr);
    DataSourceConceptos->SetDataSet(nullptr);
    DataSourceGrupos->SetDataSet(nullptr);
    DataSource1->OnDataChange = nullptr;
}

// Finds a control of either origin: those built from kControles through Control(), the dates and
// radio groups through m_propios. TDataControl is not itself a widget, so the dynamic_cast crosses
// to the QWidget side of the same object. An unknown column gives null.
QWidget* TfCONTPARA::Campo(const QString& Columna) const
{
    if (QWidget* c = Control(Columna))
        return c;
    TDataControl* propio = m_propios.value(Columna);
    return propio ? dynamic_cast<QWidget*>(propio) : nullptr;
}

// The text of the label beside an account code; an empty string for a column that has no such
// label.
QString TfCONTPARA::TituloMostrado(const QString& Columna) const
{
    const QLabel* titulo = m_titulos.value(Columna);
    return titulo ? titulo->text() : QString();
}

// The group list follows the account length in force, as the accounting module reads it.
void TfCONTPARA::LeerGrupos()
{
    // Accounts shorter than the full length are the groups: with 8 digits the list takes codes of
    // 1 to 7 characters. Without the accounting module the length passed is 0, no code is shorter
    // than that, and the list stays empty. The query is closed before its text and parameter
    // change.
    Grupos->Close();
    Grupos->SQL().SetText(QStringLiteral("SELECT Codigo, Codigo+'-'+Titulo AS Titulo FROM CUENTA "
                                         "WHERE LEN(Codigo) < :Digitos ORDER BY 1"));
    TMDContabilidad* contabilidad = MDContabilidad();
    Grupos->Parameters().SetParamValues(QStringLiteral("Digitos"),
                                        contabilidad ? contabilidad->DigitosCuentas() : 0);
    if (ModuloDatos)
        ModuloDatos->EjecutarQuery(Grupos);
}

// The lookup list is chosen by the start of the column name: NumeroDiario, NumeroMascara or Grupo,
// with concepts for anything else. A new Busqueda column with another prefix would silently offer
// concepts, so it needs a branch here. Journals and masks are keyed by Numero, groups and concepts
// by Codigo; KeyField is what links the list to the stored value.
void TfCONTPARA::ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control)
{
    TXOQDataSource* origen = DataSourceConceptos;
    QString clave = QStringLiteral("Codigo"), lista = QStringLiteral("Descripcion");
    if (Columna.startsWith(QLatin1String("NumeroDiario"))) {
        origen = DataSourceDiarios;
        clave = QStringLiteral("Numero");
    } else if (Columna.startsWith(QLatin1String("NumeroMascara"))) {
        origen = DataSourceMascaras;
        clave = QStringLiteral("Numero");
    } else if (Columna.startsWith(QLatin1String("Grupo"))) {
        origen = DataSourceGrupos;
        lista = QStringLiteral("Titulo");
    }
    Control->SetListSource(origen);
    Control->KeyField = clave;
    Control->ListField = lista;
}

void TfCONTPARA::PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas)
{
    // The added controls go in before the account titles because each is placed by looking up its
    // anchor's row in the form. AgregarTituloCuenta moves an account code into a nested widget,
    // after which the layout no longer finds it, so an account code could not serve as an anchor
    // in the reverse order.
    AgregarControlesPropios(Titulo, Contenido, Filas);
    for (const auto& par : kCuentasConTitulo)
        AgregarTituloCuenta(QString::fromLatin1(par[0]), Filas);
    if (Titulo == QString::fromUtf8(kCuentas))
        Control(QStringLiteral("CuentasBalance"))
            ->setToolTip(QStringLiteral("Introduzca los grupos o cuentas separadas por comas. "
                                        "Utilice guiones para especificar rangos."));
    // Runs for every page, but acts only on the one whose content widget is the direct parent of
    // the counter. Elsewhere the panel pointer stays as it was, and MostrarMaximo skips a null
    // one.
    const auto maximo = [&](const char* columna, QLabel*& panel) {
        QWidget* contador = Control(QString::fromLatin1(columna));
        if (!contador || contador->parentWidget() != Contenido)
            return;
        panel = new QLabel(Contenido);
        panel->setObjectName(QStringLiteral("PanelMaximo") + QString::fromLatin1(columna));
        panel->setFrameShape(QFrame::Panel);
        int fila = -1;
        QFormLayout::ItemRole rol;
        // The label goes in the row right below its counter, so the position is asked of the
        // layout; it depends on the rows already inserted on this page.
        Filas->getWidgetPosition(contador, &fila, &rol);
        Filas->insertRow(fila + 1, QStringLiteral("Valor Máximo"), panel);
    };
    maximo("ContadorAnalitica", PanelMaximoAnalitica);
    maximo("ContadorRecepciones", PanelMaximoRecepciones);
}

void TfCONTPARA::AgregarControlesPropios(const QString& Pagina, QWidget* Contenido,
                                          QFormLayout* Filas)
{
    for (const TControlPropio& p : kPropios) {
        if (Pagina != QString::fromUtf8(p.pagina))
            continue;
        const QString columna = QString::fromLatin1(p.columna);
        const QString titulo = QString::fromUtf8(p.titulo);
        QWidget* control = nullptr;
        TDataControl* datos = nullptr;
        if (p.tipo == TTipoPropio::Fecha) {
            auto* fecha = new TDBDateEdit(Contenido);
            control = fecha;
            datos = fecha;
        } else {
            // The group box carries the caption itself, which is why it is inserted further down
            // as a full-width row without a label.
            auto* grupo = new TDBRadioGroup(Contenido, titulo);
            grupo->SetItems(QString::fromUtf8(p.items).split(QLatin1Char('|')));
            grupo->Values = QString::fromLatin1(p.valores).split(QLatin1Char('|'));
            // As many columns as options, so that the buttons stand in a single line.
            grupo->SetColumns(grupo->Items().size());
            control = grupo;
            datos = grupo;
        }
        control->setObjectName(QStringLiteral("Edit") + columna);
        datos->SetDataSource(DataSource1);
        datos->SetDataField(columna);
        // This map is how Campo, the destructor and ValidarAntesDeGrabar reach these controls,
        // which Control() does not return; a control left out of it would not have its pending
        // value written before the checks.
        m_propios.insert(columna, datos);
        int fila = 0;
        // Without an anchor the row stays 0, the top of the page. Otherwise the control goes one
        // below its anchor: an anchor in row 2 gives row 3. The anchor has to be a kControles
        // column of the same page.
        if (p.despues) {
            QFormLayout::ItemRole rol;
            Filas->getWidgetPosition(Control(QString::fromLatin1(p.despues)), &fila, &rol);
            ++fila;
        }
        if (p.tipo == TTipoPropio::Radio)
            Filas->insertRow(fila, control);
        else
            Filas->insertRow(fila, titulo, control);
    }
    // Set again after each page. Until the page holding the group is built, the map answers null
    // and both casts pass the null on; afterwards the same pointer is found every time.
    EditContabilidadAnalitica =
        static_cast<TDBRadioGroup*>(dynamic_cast<QWidget*>(m_propios.value(QStringLiteral("ContabilidadAnalitica"))));
    EditAgruparApuntesBanco =
        static_cast<TDBRadioGroup*>(dynamic_cast<QWidget*>(m_propios.value(QStringLiteral("AgruparApuntesBanco"))));
}

// The code's row gets its title beside the code.
void TfCONTPARA::AgregarTituloCuenta(const QString& Columna, QFormLayout* Filas)
{
    QWidget* codigo = Control(Columna);
    int fila = -1;
    QFormLayout::ItemRole rol;
    // Every account code is tried on every page. The layout answers row -1 for a widget it does
    // not hold directly, so a code of another page, or one already moved into its nested line, is
    // skipped below.
    if (codigo)
        Filas->getWidgetPosition(codigo, &fila, &rol);
    if (fila < 0)
        return;
    // takeRow removes the row without deleting its widgets, which leaves the label and both layout
    // items to be deleted here. The caption is copied before its label goes, and the code control
    // is kept, since it moves into the new line. Deleting a layout item does not delete the widget
    // it refers to.
    const QFormLayout::TakeRowResult tomada = Filas->takeRow(fila);
    QString texto;
    if (tomada.labelItem) {
        if (auto* etiqueta = qobject_cast<QLabel*>(tomada.labelItem->widget()))
            texto = etiqueta->text();
        delete tomada.labelItem->widget();
        delete tomada.labelItem;
    }
    delete tomada.fieldItem;
    auto* linea = new QWidget;
    auto* caja = new QHBoxLayout(linea);
    caja->setContentsMargins(0, 0, 0, 0);
    codigo->setParent(linea);
    codigo->setMaximumWidth(120);
    caja->addWidget(codigo);
    auto* titulo = new QLabel(linea);
    for (const auto& par : kCuentasConTitulo)
        if (Columna == QLatin1String(par[0]))
            titulo->setObjectName(QString::fromLatin1(par[1]));
    caja->addWidget(titulo, 1);
    // m_titulos does more than hold the labels: DataSource1DataChange uses its keys to tell which
    // fields are account codes, and Table1CalcFields goes through it to fill in the titles.
    m_titulos.insert(Columna, titulo);
    Filas->insertRow(fila, texto, linea);
}

void TfCONTPARA::ConectarDobleClic()
{
    QStringList columnas{QStringLiteral("NombreTablaDestino"), QStringLiteral("NombreTablaDestino2"),
                         QStringLiteral("ConfiguracionSII")};
    for (const auto& par : kCuentasConTitulo)
        columnas << QString::fromLatin1(par[0]);
    // One handler serves table names, services memo and account codes alike; BuscarDatosDBEdit
    // tells them apart by the sender's column.
    for (const QString& c : columnas)
        if (auto* eventos = dynamic_cast<TControlEvents*>(Control(c)))
            eventos->OnDblClick = [this](QObject* Sender) { BuscarDatosDBEdit(Sender); };
    for (const char* c : kColores) {
        auto* edit = static_cast<TDBEdit*>(Control(QString::fromLatin1(c)));
        // The number cannot be typed; it changes only through the colour dialog opened by a double
        // click, which a read-only edit still receives.
        edit->SetReadOnly(true);
        edit->OnDblClick = [this](QObject* Sender) { EditColorMarcaDblClick(Sender); };
    }
    EditContabilidadAnalitica->OnClick = [this](QObject* s) { EditContabilidadAnaliticaClick(s); };
    // clicked is emitted when the user acts and not when a program sets the box, so showing a
    // record in the check boxes does not write back to it.
    for (const char* c : {"SolicitarDestinoApunte", "SolicitarDestino2Apunte"})
        connect(static_cast<TDBCheckBox*>(Control(QString::fromLatin1(c))), &QCheckBox::clicked,
                this, [this] { EditSolicitarDestinoApunteClick(); });
    connect(static_cast<QLineEdit*>(Control(QStringLiteral("ContadorAnalitica"))),
            &QLineEdit::textChanged, this, [this] { EditContadorAnaliticaChange(); });
    connect(static_cast<QLineEdit*>(Control(QStringLiteral("ContadorRecepciones"))),
            &QLineEdit::textChanged, this, [this] { EditContadorRecepcionesChange(); });
}

void TfCONTPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARACONT"), ValoresParametrosContabilidadPorDefecto());
}

// The pages' own controls write their pending value too before the checks.
bool TfCONTPARA::ValidarAntesDeGrabar()
{
    for (TDataControl* c : std::as_const(m_propios))
        c->EscribirCampo();
    return ValidarParametros();
}

bool TfCONTPARA::ValidarParametros()
{
    // The checks do not stop at the first failure: each one shows its own warning and clears this
    // flag, so the user sees everything there is to correct in a single attempt.
    bool correcto = true;
    const auto aviso = [&correcto](const QString& Texto) {
        MensajeAviso(Texto);
        correcto = false;
    };
    for (const TCuentaValidada& c : kCuentasValidadas) {
        const QString codigo = TextoCampo(QString::fromLatin1(c.columna));
        // An account left blank is accepted; only codes that were filled in are checked.
        if (codigo.isEmpty())
            continue;
        const QString cuenta = QStringLiteral("La cuenta ") + QString::fromUtf8(c.nombre);
        // A group is refused for every listed account, even those that need not exist. As the
        // tests are chained, one account gives at most one warning.
        if (CuentaEsGrupo(codigo))
            aviso(cuenta + QStringLiteral(" no puede ser un grupo"));
        else if (c.debeExistir && !ExisteCuenta(codigo))
            aviso(cuenta + QStringLiteral(" no está definida"));
    }
    // Builds a line as RangosSolapados expects it: 100 and 199 labelled "Abonos" give
    // "100-199|Abonos". Two blank fields give "-|Abonos", which takes no part in the comparison.
    const auto rango = [this](const char* desde, const char* hasta, const char* etiqueta) {
        return TextoCampo(QString::fromLatin1(desde)) + QLatin1Char('-') +
               TextoCampo(QString::fromLatin1(hasta)) + QLatin1Char('|') +
               QString::fromLatin1(etiqueta);
    };
    // Collections and payments are compared apart, so a series used on the issued side may repeat
    // on the received side without a warning. The grouping range comes from the bills parameters
    // in the database, the others from the record being edited.
    const QString cobros = RangosSolapados(
        RangosParametrosEfectos("RangoAgrupacionCobros") + QStringLiteral("|Agrupación de Cobros") +
        kCRLF + rango("SerieAutofacturaEDesde", "SerieAutofacturaEHasta", "Autofacturas") + kCRLF +
        rango("SerieAbonosEDesde", "SerieAbonosEHasta", "Abonos"));
    if (!cobros.isEmpty())
        aviso(cobros);
    const QString pagos = RangosSolapados(
        RangosParametrosEfectos("RangoAgrupacionPagos") + QStringLiteral("|Agrupación de Pagos") +
        kCRLF + rango("SerieAutofacturaRDesde", "SerieAutofacturaRHasta", "Autofacturas") + kCRLF +
        rango("SerieDUARDesde", "SerieDUARHasta", "DUA"));
    if (!pagos.isEmpty())
        aviso(pagos);
    // A blank or non-numeric day reads as 0 and is refused like 32; the field is therefore
    // compulsory.
    const int dia = EnteroOCero(TextoCampo(QStringLiteral("DiaCortePeriodoImpositivo")));
    if (dia < 1 || dia > 31)
        aviso(QStringLiteral("El Día de Corte del Periodo Impositivo es incorrecto"));
    return correcto;
}

// The trimmed value held by the record, not what is being typed in a control. A closed table or an
// unknown column gives an empty string, which the callers treat as "not set".
QString TfCONTPARA::TextoCampo(const QString& Columna) const
{
    if (!Table1->Active())
        return {};
    TField* campo = Table1->FindField(Columna);
    return campo ? campo->AsString().trimmed() : QString();
}

void TfCONTPARA::BuscarDatosDBEdit(QObject* Sender)
{
    // The record must be in edit mode before any dialog opens, because each branch ends by setting
    // a field. When that is refused, nothing is shown.
    const QString columna = DataFieldDe(Sender);
    if (columna.isEmpty() || !PonerEnEdicion())
        return;
    if (columna == QLatin1String("ConfiguracionSII")) {
        EditarConfiguracionServicios();
        return;
    }
    if (columna.startsWith(QLatin1String("NombreTablaDestino"))) {
        ElegirTablaDestino(columna);
        return;
    }
    const QVariant elegida = BuscarCuenta ? BuscarCuenta() : QVariant();
    if (elegida.isNull())
        return;
    // The search may answer a single value or a list of them. In a list the code comes first, so
    // {"430", "Clientes"} stores "430". A null answer was already taken as nothing chosen.
    const QVariant codigo =
        elegida.typeId() == QMetaType::QVariantList ? elegida.toList().value(0) : elegida;
    Table1->FieldByName(columna)->SetAsString(codigo.toString());
}

// A table of the company database keeps the keys of a destination; only while that
// destination is asked for on the journal lines.
void TfCONTPARA::ElegirTablaDestino(const QString& Columna)
{
    // The trailing 2 selects the check box that governs this table: NombreTablaDestino2 depends on
    // SolicitarDestino2Apunte, NombreTablaDestino on the one without a number. The test is
    // repeated here because a read-only edit still reacts to a double click.
    const QString solicitar = Columna.endsWith(QLatin1Char('2'))
                                  ? QStringLiteral("SolicitarDestino2Apunte")
                                  : QStringLiteral("SolicitarDestinoApunte");
    if (TextoCampo(solicitar) != QLatin1String("SI"))
        return;
    const QStringList tablas = GetTablasFromArchivoCfg(ConfiguracionInicio().PathBaseDatosGeneral,
                                                       QStringLiteral("ExcluirTablasBDGeneral"));
    const QString tabla = QuitarCRLFFinal(ElegirOpcion(
        QStringLiteral("Titulo=Selección de Tabla\r\nFormato=0,0,300,0\r\nOpciones=Ordenada"),
        tablas.join(kCRLF)));
    // An empty choice keeps the table name already stored.
    if (!tabla.isEmpty())
        Table1->FieldByName(Columna)->SetAsString(tabla);
}

// The memo holds the sections SII and BATUZ; the chosen one is edited on its template, the
// keys it does not know kept, and put back in its place.
void TfCONTPARA::EditarConfiguracionServicios()
{
    TField* campo = Table1->FieldByName(QStringLiteral("ConfiguracionSII"));
    QString memo = campo->AsString();
    const QString titulo =
        QStringLiteral("Titulo=Seleccion de la sección del Servicio\r\nFormato=0,0,300,0");
    QStringList secciones = SeccionesMemo(memo);
    QString seccion;
    if (!secciones.isEmpty()) {
        // BATUZ is offered even when the memo has no such section yet, provided the company uses
        // it, so that it can be created from its template.
        if (TieneBATUZ() && !secciones.contains(QStringLiteral("BATUZ"), Qt::CaseInsensitive))
            secciones << QStringLiteral("BATUZ");
        seccion = ElegirOpcion(titulo, secciones.join(kCRLF));
    } else {
        // A memo without any section is put under an SII heading first, so that the extraction and
        // replacement by section name further down can work on it. Only the local copy changes;
        // the field is untouched until the end.
        memo = ConEncabezado(memo, QStringLiteral("SII"));
        seccion = TieneBATUZ() ? ElegirOpcion(titulo, QStringLiteral("SII\r\nBATUZ"))
                               : QStringLiteral("SII");
    }
    seccion = QuitarCRLFFinal(seccion).trimmed();
    if (seccion.isEmpty())
        return;
    const bool batuz = seccion.compare(QLatin1String("BATUZ"), Qt::CaseInsensitive) == 0;
    if (!batuz && seccion.compare(QLatin1String("SII"), Qt::CaseInsensitive) != 0)
        return; // a section of another use: nothing to edit here
    const QString editadas =
        EditorINI(QString::fromLatin1(batuz ? kPlantillaBATUZ : kPlantillaSII),
                  ExtraerSeccionINI(seccion, memo).trimmed(),
                  batuz ? QStringLiteral("Configuración BATUZ") : QStringLiteral("Configuración SII"),
                  QStringLiteral("Campo;Valor"),
                  QString::fromLatin1(batuz ? kOpcionesBATUZ : kOpcionesSII),
                  QStringLiteral("Formato=0,0,450,0\r\nAccion=CancelacionEfectiva"));
    // Only this exact word means that the user cancelled. An empty result is a real answer and
    // goes on to replace the section.
    if (editadas == QLatin1String("Cancelada"))
        return;
    const QString nuevo = ReemplazarSeccion(memo, seccion, editadas);
    // Compared with the field rather than with memo, which may have gained a heading above; the
    // field is set only when the text to store really differs.
    if (nuevo != campo->AsString())
        campo->SetAsString(nuevo);
}

void TfCONTPARA::EditColorMarcaDblClick(QObject* Sender)
{
    const QString columna = DataFieldDe(Sender);
    if (!ModuloDatos || !ModuloDatos->ColorDialog1 || columna.isEmpty() || !PonerEnEdicion())
        return;
    TField* campo = Table1->FieldByName(columna);
    // The dialog belongs to the data module and is shared, so it is loaded with this field's
    // colour each time instead of showing the last one picked. The field keeps a TColor number and
    // the dialog works with a Qt colour, hence a conversion in each direction.
    ModuloDatos->ColorDialog1->Color = QColorDeTColor(TColor(campo->AsInteger()));
    if (!ModuloDatos->ColorDialog1->Execute())
        return;
    campo->SetAsInteger(TColorDeQColor(ModuloDatos->ColorDialog1->Color));
}

void TfCONTPARA::EditContabilidadAnaliticaClick(QObject*)
{
    // The choice goes into the field first, so that the record agrees with the radio group before
    // anything that depends on it is set.
    if (!EditContabilidadAnalitica->EscribirCampo() || !Table1->Active())
        return;
    // Fills in the first destination only; the second is left as it was. Going back to "SI" or
    // "NO" does not undo these three values.
    if (EditContabilidadAnalitica->Value() == QLatin1String("CC") && PonerEnEdicion()) {
        // Cost centres are the destination of every journal line.
        Table1->FieldByName(QStringLiteral("SolicitarDestinoApunte"))->SetAsString(QStringLiteral("SI"));
        Table1->FieldByName(QStringLiteral("NombreTablaDestino"))->SetAsString(QStringLiteral("CCOSTE"));
        Table1->FieldByName(QStringLiteral("TituloCampoDestino"))->SetAsString(QStringLiteral("C.Coste"));
    }
    EditContabilidadAnaliticaChange();
}

void TfCONTPARA::EditContabilidadAnaliticaChange(QObject*)
{
    // Only "SI" enables the standard analytic controls; "CC", "NO" and an empty value all disable
    // them.
    const bool estandar = EditContabilidadAnalitica->Value() == QLatin1String("SI");
    for (const char* c : kControlesAnalitica)
        Control(QString::fromLatin1(c))->setEnabled(estandar);
}

void TfCONTPARA::EditContadorAnaliticaChange(QObject*)
{
    MostrarMaximo(QStringLiteral("ContadorAnalitica"), PanelMaximoAnalitica);
}

void TfCONTPARA::EditContadorRecepcionesChange(QObject*)
{
    MostrarMaximo(QStringLiteral("ContadorRecepciones"), PanelMaximoRecepciones);
}

void TfCONTPARA::MostrarMaximo(const QString& Columna, QLabel* Panel)
{
    // Reads the text of the control, not the field, so the maximum follows each keystroke before
    // the value is written. Text that is not a number counts as 0.
    const auto* contador = static_cast<QLineEdit*>(Control(Columna));
    if (Panel && contador)
        Panel->setText(QString::number(TMDContabilidad::CompletarConNueves(EnteroOCero(contador->text()))) +
                       QLatin1Char(' '));
}

void TfCONTPARA::EditSolicitarDestinoApunteClick(QObject*)
{
    // Both boxes are written before AplicarDestinos, which decides from the record; otherwise the
    // edits would follow the state from before the click.
    for (const char* c : {"SolicitarDestinoApunte", "SolicitarDestino2Apunte"})
        static_cast<TDBCheckBox*>(Control(QString::fromLatin1(c)))->EscribirCampo();
    AplicarDestinos();
}

// The destination tables and captions are edited only while their destination is asked for.
void TfCONTPARA::AplicarDestinos()
{
    const struct {
        const char* solicitar;
        const char* tabla;
        const char* titulo;
    } destinos[] = {{"SolicitarDestinoApunte", "NombreTablaDestino", "TituloCampoDestino"},
                    {"SolicitarDestino2Apunte", "NombreTablaDestino2", "TituloCampoDestino2"}};
    for (const auto& d : destinos) {
        const bool activo = TextoCampo(QString::fromLatin1(d.solicitar)) == QLatin1String("SI");
        for (const char* c : {d.tabla, d.titulo}) {
            auto* edit = static_cast<TDBEdit*>(Control(QString::fromLatin1(c)));
            // Read-only together with the button colour marks the edit as inactive while its text
            // stays visible. The background must be filled explicitly for the chosen role to show.
            edit->SetReadOnly(!activo);
            edit->setBackgroundRole(activo ? QPalette::Base : QPalette::Button);
            edit->setAutoFillBackground(true);
        }
    }
}

// Each colour field shows its colour, a little darker so that its number stays legible.
void TfCONTPARA::AplicarColores()
{
    for (const char* c : kColores) {
        QWidget* edit = Control(QString::fromLatin1(c));
        const QString texto = TextoCampo(QString::fromLatin1(c));
        QPalette paleta = edit->palette();
        // Starting from the edit's own palette, an empty field needs the plain background of a new
        // widget put back; otherwise it would keep the colour shown earlier.
        if (!texto.isEmpty())
            paleta.setColor(QPalette::Base,
                            QColorDeTColor(OscurecerColor(TColor(texto.toInt()), 15)));
        else
            paleta.setColor(QPalette::Base, QWidget().palette().color(QPalette::Base));
        edit->setPalette(paleta);
    }
}

void TfCONTPARA::DataSource1DataChange(QObject*, TField* Field)
{
    // Refreshing the controls can itself lead to another change notification. The flag ignores it
    // while a refresh is under way, and the guard clears the flag on every way out, exceptions
    // included; left set, it would stop all later refreshes.
    if (m_actualizando)
        return;
    m_actualizando = true;
    const auto fin = qScopeGuard([this] { m_actualizando = false; });
    // Titles are looked up only when an account code changed or when no field is given. Changing
    // ColorMarca1, for instance, leaves the titles alone but still runs the other refreshes.
    if (!Field || m_titulos.contains(Field->FieldName()))
        Table1CalcFields(Table1);
    AplicarColores();
    AplicarDestinos();
    EditContabilidadAnaliticaChange();
}

void TfCONTPARA::Table1CalcFields(QObject*)
{
    // Every title is looked up again, whichever code changed; without the accounting module the
    // labels are emptied.
    for (auto it = m_titulos.cbegin(); it != m_titulos.cend(); ++it)
        it.value()->setText(MDContabilidad() ? MDContabilidad()->GetTituloCuenta(TextoCampo(it.key()))
                                             : QString());
}

// The rest of the program reads the accounting parameters from the module.
void TfCONTPARA::ReleerParametros()
{
    // Runs the creation routine again on the existing module instead of making a new one, so
    // pointers to it remain valid.
    if (TMDContabilidad* contabilidad = MDContabilidad())
        contabilidad->ModuloDatosCreate();
}

bool TfCONTPARA::CuentaEsGrupo(const QString& Codigo) const
{
    const TMDContabilidad* contabilidad = MDContabilidad();
    // Without the accounting module the answer is false, so no account is refused as a group.
    return contabilidad && contabilidad->EsGrupo(Codigo);
}

bool TfCONTPARA::ExisteCuenta(const QString& Codigo) const
{
    return !LeerEmpresa(QStringLiteral("SELECT Codigo FROM CUENTA WHERE Codigo = ?"), {Codigo})
                .rows.isEmpty();
}

// A grouping range of the bills parameters ("" without them).
QString TfCONTPARA::RangosParametrosEfectos(const char* Columna) const
{
    // A column name cannot be a bound value, so it is joined into the statement; pass only fixed
    // names, as both calls do. With several rows, the lowest IdRegistro decides.
    const TSqlResult r = LeerEmpresa(QStringLiteral("SELECT TOP 1 ") + QString::fromLatin1(Columna) +
                                     QStringLiteral(" FROM PARAEFEC ORDER BY IdRegistro"));
    // No row gives an empty string, which RangosSolapados reads as a range that takes no part.
    return r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString().trimmed();
}
