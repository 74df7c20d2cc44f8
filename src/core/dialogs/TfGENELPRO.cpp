/*
 * Builds a listing of a data set as a report, in columns or as cards, and previews or prints it.
 * Previsualizar and Imprimir both start with Construir, which sets the page and scale, lets
 * PrepararColumnas choose and order the fields, and then adds the header, body and footer bands to
 * FInforme. Positions are worked out in whole layout units across FAncho and turned into
 * millimetres by FMM, so those two must be set before any band is built. The Tag of each field
 * carries both its column order and whether it is hidden. Some bands carry hooks that run at print
 * time and read this object and its data set, so both must outlive the report's use.
 */
#include "core/dialogs/TfGENELPRO.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/report/FormatoInforme.h"
#include "platform/report/RenderizadorPagina.h"
#include "platform/ui/DialogoMensajes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <cmath>

namespace
{

// TColor keeps blue in its high byte and red in its low one, the reverse of HTML notation:
// 0x800000 is navy and 0x000080 is maroon.
constexpr TColor kTeal = 0x808000;
constexpr TColor kNavy = 0x800000;
constexpr TColor kMaroon = 0x000080;

// Decides right alignment, number format and totals. Integer types are not included, so integer
// columns print to the left and are not summed.
bool EsFlotante(const TField* campo)
{
    const TFieldType t = campo->DataType();
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

bool EsMemo(const TField* campo)
{
    return campo->DataType() == ftMemo || campo->DataType() == ftWideMemo;
}

// Any plain blob counts as a picture; one whose bytes do not decode as an image simply prints
// nothing.
bool EsImagen(const TField* campo)
{
    return campo->DataType() == ftGraphic || campo->DataType() == ftBlob;
}

// A value of the listing: dates whose name speaks of an hour print the time; the empty date
// prints nothing (the report's formatting leaves it blank).
class TValorListado : public TCampoInforme
{
public:
    using TCampoInforme::TCampoInforme;
    bool EsHora = false;
    QVariant Valor(const TContextoInforme& contexto) const override
    {
        if (!EsHora)
            return TCampoInforme::Valor(contexto);
        QVariant valor = TCampoInforme::Valor(contexto);
        // A null value, or one that is no date, falls through unchanged and is left to the
        // report's formatting.
        if (valor.canConvert<QDateTime>() && !valor.isNull())
            return valor.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        return valor;
    }
    const QVariant* ValorEnSitio(const TContextoInforme& contexto) const override
    {
        // The time text is made on each call and has no stored value to point at, so hour fields
        // give nullptr here and go through Valor.
        return EsHora ? nullptr : TCampoInforme::ValorEnSitio(contexto);
    }
};

// A picture read from a blob field of the current record.
class TImagenCampo : public TElementoInforme
{
public:
    TImagenCampo(double x, double y, double ancho, double alto, TDataSet* datos,
                 const QString& campo)
        : TElementoInforme(x, y, ancho, alto)
        , FDatos(datos)
        , FCampo(campo)
    {
    }
    void Dibujar(TPaginaVectorial& pagina, double x0, double y0, TContextoInforme&) override
    {
        // The field is looked up by name at drawing time, so the picture is that of the record
        // being printed. The data set is only borrowed and must outlive the report.
        const TField* campo = FDatos ? FDatos->FindField(FCampo) : nullptr;
        if (!campo || campo->IsNull())
            return;
        const QImage imagen = QImage::fromData(campo->Value().toByteArray());
        if (!imagen.isNull())
            pagina.Imagen(x0 + X, y0 + Y, x0 + X + Ancho, y0 + Y + Alto, imagen);
    }

private:
    TDataSet* FDatos;
    QString FCampo;
};

// The window the listing was asked from: the active window of the main window's MDI area.
QWidget* VentanaActivaMDI()
{
    QMdiArea* area = EntornoVentanas().AreaMDI;
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

// A text that the user typed or chose: the line editor inside a combo or spin box speaks for
// its owner, not on its own.
QString TextoControl(const QWidget* control, bool& cuenta)
{
    // Tells a control with an empty text, which is still listed, from a control that has no text
    // of this kind.
    cuenta = false;
    const QWidget* padre = control->parentWidget();
    if (qobject_cast<const QComboBox*>(padre) || qobject_cast<const QAbstractSpinBox*>(padre))
        return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        cuenta = true;
        return edit->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        cuenta = true;
        return combo->currentText();
    }
    return {};
}

// The provider is a callback that may not be set; without it, or without the data module, the name
// is empty and its labels print blank.
QString NombreEmpresa()
{
    return ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva
               ? ModuloDatos->ProveedorNombreEmpresaActiva()
               : QString();
}

} // namespace

// One printed column. Left edge and width are in layout units, not millimetres; the field belongs
// to the data set.
struct TfGENELPRO::TColumna {
    TField* Campo = nullptr;
    int Izquierda = 0;
    int Ancho = 0;
};

TfGENELPRO::TfGENELPRO(QObject* owner)
    : QObject(owner)
    , FInforme(std::make_unique<TInforme>())
{
    setObjectName(QStringLiteral("fGENELPRO"));
    ListarRestricciones =
        ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("ListarRestricciones")) ==
                           QLatin1String("SI");
    // Each listing starts with no cancellation pending.
    ListadoCancelado = false;
    // The criteria are read once, here, from the window that is active at construction; what the
    // user changes there later does not reach the listing.
    if (ListarRestricciones) {
        const QWidget* ventana = VentanaActivaMDI();
        if (ventana && ventana->objectName() != QLatin1String("fGENECPRO"))
            Restricciones = RestriccionesDeVentana(ventana);
    }
}

// Describes the state of a window's enabled controls as one line of text. Edits and combos give
// "name: value, " even when empty, while check boxes and radio buttons give their caption only
// when checked. The trailing ", " is kept.
QString TfGENELPRO::RestriccionesDeVentana(const QWidget* Ventana)
{
    if (!Ventana)
        return {};
    QString texto;
    // The focus chain is the tab order; it runs through every focusable control once.
    QWidget* primero = const_cast<QWidget*>(Ventana)->nextInFocusChain();
    // The chain covers the whole top-level window, so controls outside Ventana are filtered out by
    // ancestry. The walk stops at Ventana or, failing that, where it began.
    for (QWidget* w = primero; w && w != Ventana; w = w->nextInFocusChain()) {
        // The listing base's format look-up is not a criterion: it chooses the layout.
        if (!Ventana->isAncestorOf(w) || !w->isEnabled() ||
            w->objectName() == QLatin1String("VisualizacionPrevia") ||
            w->objectName() == QLatin1String("EditFormatoImpreso"))
            continue;
        bool cuenta = false;
        const QString valor = TextoControl(w, cuenta);
        if (cuenta) {
            texto += SepararPalabras(w->objectName()) + QStringLiteral(": ") + valor +
                     QStringLiteral(", ");
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            const auto* boton = static_cast<QAbstractButton*>(w);
            if (boton->isChecked())
                texto += QString(boton->text()).remove(QLatin1Char('&')) + QStringLiteral(", ");
        }
        if (w->nextInFocusChain() == primero)
            break;
    }
    if (Ventana->findChild<QObject*>(QStringLiteral("pbRangoGruposAnalisis"))) {
        // Each line holds a name and two limits split by "|": "Familia|A|F" adds "Desde Familia:
        // A, Hasta Familia: F, ". A missing part reads as empty.
        for (const QString& linea :
             TModuloDatos::UltimaSeleccionGruposAnalisis().split(QStringLiteral("\r\n"),
                                                                   Qt::SkipEmptyParts)) {
            const QStringList r = linea.split(QLatin1Char('|'));
            texto += QStringLiteral("Desde %1: %2, Hasta %1: %3, ")
                         .arg(r.value(0), r.value(1), r.value(2));
        }
    }
    return texto;
}

// Defined here, where TInforme is a complete type, as the unique_ptr needs in order to delete the
// report.
TfGENELPRO::~TfGENELPRO() = default;

// Width of the page in layout units. An empty size counts as A4. A4 landscape and the larger size
// in portrait share 1047, as both sheets are 297 mm wide.
int TfGENELPRO::AnchoUtil(bool apaisado, const QString& tamanio)
{
    const bool a4 = tamanio.isEmpty() || tamanio == QLatin1String("A4");
    if (apaisado)
        return a4 ? 1047 : 1511;
    return a4 ? 750 : 1047;
}

// Shares a width out in proportion to the weights, rounding down so that the columns do not run
// past the edge. Weights 10, 20 and 40 over 750 give 107, 214 and 428, leaving one unit unused. If
// the weights add up to zero, every width is 0.
std::vector<int> TfGENELPRO::AnchosColumnas(const std::vector<double>& pesos, int ancho)
{
    double suma = 0;
    for (double p : pesos)
        suma += p;
    std::vector<int> anchos;
    for (double p : pesos)
        anchos.push_back(suma > 0 ? int(std::floor(p * ancho / suma)) : 0);
    return anchos;
}

// Lays out the cards' fields downwards first and then across. Five fields in two columns make
// three rows: fields 0 to 2 go in the first column at 17, 34 and 51, and fields 3 and 4 in the
// second at 17 and 34. The result has one entry per field, in the same order.
std::vector<TfGENELPRO::TPosicionFicha> TfGENELPRO::PosicionesFicha(const std::vector<bool>& memo,
                                                                     int columnas, int lineasMemo,
                                                                     int ancho)
{
    const int c = qBound(1, columnas, 10);
    const int filas = qMax(1, int(std::ceil(double(memo.size()) / c)));
    std::vector<TPosicionFicha> posiciones;
    int arriba = 17;
    for (size_t i = 0; i < memo.size(); ++i) {
        TPosicionFicha p;
        p.Columna = int(i) / filas;
        p.Izquierda = int(std::floor(double(ancho) / c * p.Columna));
        // Each card column starts again at the top. Below a memo the step follows its height: with
        // 3 lines the memo is 3*15+2 = 47 high and the next field starts 17+45-13 = 49 lower,
        // leaving a gap of 2.
        if (int(i) % filas == 0)
            arriba = 17;
        else if (memo[i - 1])
            arriba += 17 + lineasMemo * 15 - 13;
        else
            arriba += 17;
        p.Arriba = arriba;
        p.Alto = memo[i] ? lineasMemo * 15 + 2 : 17;
        posiciones.push_back(p);
    }
    return posiciones;
}

// A name with a space is taken as a ready title and kept as it is; only single-word names are
// abbreviated.
QString TfGENELPRO::TituloColumna(const QString& nombreCampo)
{
    return nombreCampo.contains(QLatin1Char(' ')) ? nombreCampo : AbreviarTexto(nombreCampo, 1);
}

TFuenteInforme TfGENELPRO::FuenteTitulos() const
{
    TFuenteInforme f;
    f.Nombre = LBFont ? LBFont->family() : QStringLiteral("Arial");
    f.Tamano = 8;
    f.Estilo = TFontStyle::fsBold;
    // White, because the titles are printed on filled black boxes; the size stays 8 whatever
    // LBFont says.
    f.Color = clWhite;
    return f;
}

// The fields that are columns, ordered by their tags (the designer numbers them in its
// selection order), then renumbered 0, 1, 2 ...
std::vector<TfGENELPRO::TColumna> TfGENELPRO::PrepararColumnas()
{
    std::vector<TColumna> columnas;
    if (!DataSet)
        return columnas;
    // "InstruccionesListado" is treated as row instructions only when it is the last field of the
    // data set; in any other place it would be an ordinary column.
    int ultimo = DataSet->FieldCount() - 1;
    FTieneInstrucciones =
        ultimo >= 0 && DataSet->Fields(ultimo)->FieldName() == QLatin1String("InstruccionesListado");
    if (FTieneInstrucciones)
        --ultimo;
    std::vector<TField*> campos;
    for (int i = 0; i <= ultimo; ++i) {
        if (DataSet->Fields(i)->Tag != kCampoOculto)
            campos.push_back(DataSet->Fields(i));
    }
    // The sort is stable, so fields with equal tags, such as those nobody numbered, keep the order
    // of the data set.
    std::stable_sort(campos.begin(), campos.end(),
                     [](const TField* a, const TField* b) { return a->Tag < b->Tag; });
    // Every selected field is a column, however many: none is dropped without a word; past
    // the width of the page they only grow narrow.
    std::vector<double> pesos;
    const QStringList formato = FormatoColumnas.split(QLatin1Char('|'));
    for (size_t j = 0; j < campos.size(); ++j) {
        // This writes to the data set's own fields. Building again finds the tags already in
        // sequence and gives the same order, and hidden fields keep kCampoOculto, which
        // ConstruirGrupo looks for.
        campos[j]->Tag = int(j);
        // Weights in FormatoColumnas go by position after the sort, not by field name: in
        // "10|20|40" the 20 belongs to the second printed column. Without it the display width is
        // the weight, at least 1 so that no field loses its column.
        pesos.push_back(FormatoColumnas.isEmpty() ? double(qMax(1, campos[j]->DisplayWidth()))
                                                  : TextoANumero(formato.value(int(j))));
    }
    const std::vector<int> anchos = AnchosColumnas(pesos, FAncho);
    int izquierda = 0;
    FColumnas.clear();
    for (size_t j = 0; j < campos.size(); ++j) {
        columnas.push_back({campos[j], izquierda, anchos[j]});
        izquierda += anchos[j];
        FColumnas << campos[j]->FieldName();
    }
    return columnas;
}

// Starts from an empty report on every call, so references to the earlier report or its bands are
// no longer valid. The order matters: the scale comes before the columns, and the columns before
// the bands that use them.
TInforme& TfGENELPRO::Construir()
{
    FInforme = std::make_unique<TInforme>();
    TInforme& r = *FInforme;
    if (TamanioPagina.isEmpty())
        TamanioPagina = QStringLiteral("A4");
    const bool a3 = TamanioPagina == QLatin1String("A3");
    const double corto = a3 ? 297 : 210, largo = a3 ? 420 : 297;
    r.AnchoPagina = Apaisado ? largo : corto;
    r.AltoPagina = Apaisado ? corto : largo;
    const double margenParametro =
        ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("MargenIzquierdoImpresora")).toDouble()
                    : 0;
    const double margen = Apaisado ? 10 : 5;
    // A left margin of 0, or none configured, means the default of 5 mm in portrait or 10 mm in
    // landscape. The right margin always takes the default.
    r.MargenIzquierdo = margenParametro != 0 ? margenParametro : margen;
    r.MargenDerecho = margen;
    r.MargenSuperior = r.MargenInferior = 10;
    r.Titulo = ReportTitle;
    r.SetDataSet(DataSet);
    FAncho = AnchoUtil(Apaisado, TamanioPagina);
    // Millimetres per layout unit. A4 portrait with 5 mm margins gives (210-10)/750 = 0.267, so
    // the 79-unit page header is about 21 mm high. A wider left margin shrinks the scale, and the
    // columns still fit between the margins.
    FMM = (r.AnchoPagina - r.MargenIzquierdo - r.MargenDerecho) / FAncho;

    const std::vector<TColumna> columnas = PrepararColumnas();
    ConstruirCabecera();
    if (EsFormatoFicha)
        ConstruirFicha(columnas);
    else
        ConstruirColumnas(columnas);
    // With totals only, the detail band is still built and then hidden, so both kinds of listing
    // share the same column layout.
    if (TBandaInforme* detalle = r.Banda(TTipoBanda::Detalle))
        detalle->Visible = !ListarSoloTotales;
    ConstruirPie();
    return r;
}

void TfGENELPRO::ConstruirCabecera()
{
    TBandaInforme& cabecera = FInforme->AgregarBanda(TTipoBanda::CabeceraPagina, 79 * FMM);
    cabecera.Nombre = QStringLiteral("PageHeader");
    auto& titulo = cabecera.Agregar<TEtiquetaInforme>(0, 12 * FMM, FAncho * FMM, 20 * FMM,
                                                      ReportTitle);
    titulo.Nombre = QStringLiteral("QRTitulo");
    titulo.Alineacion = TAlineacion::Centro;
    titulo.Fuente = {QStringLiteral("Arial"), 12, TFontStyle::fsBold, kTeal};
    auto& empresa = cabecera.Agregar<TEtiquetaInforme>(0, 32 * FMM, FAncho * FMM, 17 * FMM,
                                                       NombreEmpresa());
    empresa.Nombre = QStringLiteral("TituloNombreEmpresa");
    empresa.Alineacion = TAlineacion::Centro;
    empresa.Fuente = {QStringLiteral("Arial"), 10, TFontStyle::fsBold, clBlack};
    // An empty path or a file that is no readable image gives a null image, and the header is
    // built without a logo.
    const QImage logo = LogotipoEmpresaActiva.isEmpty() ? QImage() : QImage(LogotipoEmpresaActiva);
    if (!logo.isNull())
        cabecera.Agregar<TImagenInforme>(0, 0, 100 * FMM, 75 * FMM, logo).Nombre =
            QStringLiteral("TituloLogotipoEmpresa");
    if (!ListarRestricciones)
        return;
    // The restrictions print once, under the logo, on the first page header after the flag
    // was raised; the header grows by their lines.
    MostrarRestriccionesListado = true;
    // A statement of the query tools is its own restriction.
    const auto* consulta = dynamic_cast<const TADOQuery*>(DataSet);
    // For this query the SQL text and its filter replace whatever was collected from the window at
    // construction.
    if (consulta && consulta->Name() == QLatin1String("QryConsultasSQL")) {
        Restricciones = QStringLiteral("Sentencia SQL: ") +
                        const_cast<TADOQuery*>(consulta)->SQL().Text();
        if (!consulta->Filter().isEmpty())
            Restricciones += QStringLiteral(". Filtro: ") + consulta->Filter();
    }
    QString texto = Restricciones;
    // Carriage returns go first, so a CR LF pair becomes one space rather than two.
    texto.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    texto.remove(QStringLiteral("Edit"));
    const TFuenteInforme fuente{QStringLiteral("Arial"), 8, 0, kMaroon};
    const double altoLinea = 4;
    const double ancho = FAncho * FMM;
    auto& memo = cabecera.Agregar<TEtiquetaInforme>(0, 77 * FMM, ancho, altoLinea, texto);
    memo.Nombre = QStringLiteral("MemoRestricciones");
    memo.Fuente = fuente;
    // Split with the same font and width as the printed labels, because the number of pieces
    // decides how far the header grows.
    const QStringList trozos = TTextoInforme::PartirLineas(texto, fuente, ancho);
    const int lineas = qMax(1, int(trozos.size()));
    // Taken before printing: the hook sets the height from this base on every page, so the growth
    // of the first page does not stay on the next ones.
    const double altoBase = cabecera.Alto;
    // Runs before each page header. With three lines the first header grows by 4*3+1 = 13 mm; the
    // flag is then lowered, so later headers hide the text and return to the base height. The memo
    // is captured by reference and belongs to this same band.
    cabecera.AntesDeImprimir = [&memo, altoBase, altoLinea, lineas](TBandaInforme& banda,
                                                                    bool&) {
        memo.Visible = MostrarRestriccionesListado && !memo.Caption.isEmpty();
        banda.Alto = altoBase + (memo.Visible ? altoLinea * lineas + 1 : 0);
        memo.Alto = altoLinea * lineas;
        MostrarRestriccionesListado = false;
    };
    // The memo lays its lines out itself: one element per line of the width.
    if (lineas > 1) {
        memo.Caption = trozos.value(0);
        for (int i = 1; i < trozos.size(); ++i) {
            auto& resto = cabecera.Agregar<TEtiquetaInforme>(0, 77 * FMM + altoLinea * i, ancho,
                                                             altoLinea, trozos[i]);
            resto.Fuente = fuente;
            resto.Nombre = QStringLiteral("MemoRestricciones%1").arg(i);
        }
        // The first hook is wrapped, not replaced. It must run first, since it decides whether the
        // memo is visible; the other lines then copy that state. The loop relies on the memo
        // having been added to the band before them.
        const auto anterior = cabecera.AntesDeImprimir;
        TBandaInforme* banda = &cabecera;
        cabecera.AntesDeImprimir = [anterior, banda](TBandaInforme& b, bool& imprimir) {
            anterior(b, imprimir);
            bool visible = false;
            for (const auto& e : banda->Elementos()) {
                if (e->Nombre == QLatin1String("MemoRestricciones"))
                    visible = e->Visible;
                else if (e->Nombre.startsWith(QLatin1String("MemoRestricciones")))
                    e->Visible = visible;
            }
        };
    }
}

// The footer's texts share one row: company name in the left third, page number centred over the
// full width, and print date and time in the right third unless the configuration turns them off.
void TfGENELPRO::ConstruirPie()
{
    TBandaInforme& pie = FInforme->AgregarBanda(TTipoBanda::PiePagina, 45 * FMM);
    pie.Nombre = QStringLiteral("PageFooter");
    const TFuenteInforme fuente{QStringLiteral("Arial"), 8, 0, clBlack};
    auto& pagina = pie.Agregar<TExpresionInforme>(0, 10 * FMM, FAncho * FMM, 15 * FMM,
                                                  QStringLiteral("'Página  ' + STR(PAGINA)"));
    pagina.Nombre = QStringLiteral("QRNumeroPagina");
    pagina.Alineacion = TAlineacion::Centro;
    pagina.Fuente = fuente;
    auto& empresa = pie.Agregar<TEtiquetaInforme>(0, 10 * FMM, FAncho * FMM / 3, 15 * FMM,
                                                  NombreEmpresa());
    empresa.Fuente = fuente;
    if (ConfiguracionInicio().DesactivarFechaHoraEnListados !=
        QLatin1String("SI")) {
        auto& fecha = pie.Agregar<TExpresionInforme>(
            FAncho * FMM * 2 / 3, 10 * FMM, FAncho * FMM / 3, 15 * FMM,
            QStringLiteral("'Impreso el ' + FECHA + ' ' + HORA"));
        fecha.Nombre = QStringLiteral("QRFechaImpreso");
        fecha.Alineacion = TAlineacion::Derecha;
        fecha.Fuente = fuente;
    }
}

void TfGENELPRO::LeerInstrucciones()
{
    // Emptied first, so that a listing without instructions does not keep lines from an earlier
    // record.
    FInstrucciones.clear();
    if (!FTieneInstrucciones || !DataSet)
        return;
    const TField* campo = DataSet->FindField(QStringLiteral("InstruccionesListado"));
    // Reads the current record, so it has to be called once for each printed row.
    if (campo)
        FInstrucciones = campo->AsString().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

// Builds one bordered card per record, with a title box and a value for each column. The column
// and line counts are brought into range here because the widths below use them as well as
// PosicionesFicha.
void TfGENELPRO::ConstruirFicha(const std::vector<TColumna>& columnas)
{
    TInforme& r = *FInforme;
    std::vector<bool> memo;
    for (const TColumna& c : columnas)
        memo.push_back(EsMemo(c.Campo));
    const int nColumnas = qBound(1, NumeroColumnasFicha, 10);
    const int lineas = qBound(1, NumeroLineasMemoFicha, 50);
    const std::vector<TPosicionFicha> posiciones =
        PosicionesFicha(memo, nColumnas, lineas, FAncho);
    int fondo = 17;
    for (const TPosicionFicha& p : posiciones)
        fondo = qMax(fondo, p.Arriba);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, (fondo + 32) * FMM);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    // With SepararPorPaginas each card asks for a page of its own.
    detalle.ForzarNuevaPagina = SepararPorPaginas;
    auto& borde = detalle.Agregar<TFiguraInforme>(2 * FMM, 2 * FMM, (FAncho - 2) * FMM,
                                                  (fondo + 30) * FMM,
                                                  TFiguraInforme::TForma::Rectangulo);
    borde.Nombre = QStringLiteral("BordeBandaDetalle");
    const int anchoColumna = FAncho / nColumnas;
    const TFuenteInforme titulos = FuenteTitulos();
    for (size_t i = 0; i < columnas.size(); ++i) {
        const TPosicionFicha& p = posiciones[i];
        TField* campo = columnas[i].Campo;
        const int izquierda = p.Izquierda + 4;
        // A third of the card column goes to the title and the rest to the value. Two columns on
        // A4 portrait are 375 wide each: the title runs from 4 for 121 units, and the value from
        // 129 for 242, ending at 371 inside its column.
        const int anchoTitulo = anchoColumna / 3 - 4;
        auto& fondoTitulo = detalle.Agregar<TFiguraInforme>(
            izquierda * FMM, p.Arriba * FMM, anchoTitulo * FMM, 15 * FMM,
            TFiguraInforme::TForma::Rectangulo);
        fondoTitulo.ColorRelleno = clBlack;
        fondoTitulo.EstiloRelleno = TBrushStyle::bsSolid;
        auto& titulo = detalle.Agregar<TEtiquetaInforme>(izquierda * FMM, p.Arriba * FMM,
                                                         anchoTitulo * FMM, 15 * FMM,
                                                         TituloColumna(campo->FieldName()));
        titulo.Fuente = titulos;
        const int izquierdaValor = izquierda + anchoTitulo + 4;
        const int anchoValor = anchoColumna * 2 / 3 - 8;
        if (EsImagen(campo)) {
            detalle.Agregar<TImagenCampo>(izquierdaValor * FMM, p.Arriba * FMM, anchoValor * FMM,
                                          p.Alto * FMM, DataSet, campo->FieldName());
            // Pictures take no font, format or time handling, so the rest of the loop is for text
            // values only.
            continue;
        }
        auto& valor = detalle.Agregar<TValorListado>(izquierdaValor * FMM, p.Arriba * FMM,
                                                     anchoValor * FMM, p.Alto * FMM,
                                                     campo->FieldName());
        valor.Nombre = QStringLiteral("LBDetalle%1").arg(i);
        valor.Fuente = {titulos.Nombre, LBFont ? LBFont->pointSize() : 8, 0, clBlack};
        // Cards keep their layout: a value wraps inside its box (a memo's lines) only.
        valor.AjusteLinea = TieneWordWrap;
        // The field must hold a date or time and have "HORA" in its name in any case: "HoraSalida"
        // prints as a time, while "Fecha" prints as a date.
        valor.EsHora = campo->IsDateTime() &&
                       campo->FieldName().toUpper().contains(QLatin1String("HORA"));
        if (EsFlotante(campo))
            valor.Formato = ReasignaPlantilla(campo->FieldName());
    }
}

// Builds the table layout: titles in a column header band, values in the detail band, then the
// optional group and sums. It relies on PrepararColumnas having set FTieneInstrucciones.
void TfGENELPRO::ConstruirColumnas(const std::vector<TColumna>& columnas)
{
    TInforme& r = *FInforme;
    TBandaInforme& cabecera = r.AgregarBanda(TTipoBanda::CabeceraColumnas, 20 * FMM);
    cabecera.Nombre = QStringLiteral("CabeceraColumnas");
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 15 * FMM);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    const TFuenteInforme titulos = FuenteTitulos();
    const TFuenteInforme valores{titulos.Nombre, LBFont ? LBFont->pointSize() : 8, 0, clBlack};
    std::vector<TValorListado*> etiquetas;
    for (size_t j = 0; j < columnas.size(); ++j) {
        const TColumna& c = columnas[j];
        // Two units are left free between neighbouring columns; the lower bound keeps a column of
        // width 0 or 1 from getting a negative width.
        const double x = c.Izquierda * FMM, ancho = qMax(0, c.Ancho - 2) * FMM;
        auto& fondo = cabecera.Agregar<TFiguraInforme>(x, 0, ancho, 15 * FMM,
                                                       TFiguraInforme::TForma::Rectangulo);
        fondo.ColorRelleno = clBlack;
        fondo.EstiloRelleno = TBrushStyle::bsSolid;
        auto& titulo = cabecera.Agregar<TEtiquetaInforme>(x, 0, ancho, 15 * FMM,
                                                          TituloColumna(c.Campo->FieldName()));
        titulo.Nombre = QStringLiteral("LBCabecera%1").arg(j);
        titulo.Fuente = titulos;
        if (EsImagen(c.Campo)) {
            detalle.Agregar<TImagenCampo>(x, 0, ancho, 15 * FMM, DataSet, c.Campo->FieldName());
            continue;
        }
        auto& valor = detalle.Agregar<TValorListado>(x, 0, ancho, 15 * FMM, c.Campo->FieldName());
        valor.Nombre = QStringLiteral("LBDetalle%1").arg(j);
        valor.Fuente = valores;
        // A long value goes on under itself and the row grows with it.
        valor.AjusteLinea = valor.Estirar = TieneWordWrap;
        valor.Alineacion = EsFlotante(c.Campo) ? TAlineacion::Derecha : TAlineacion::Izquierda;
        valor.EsHora = c.Campo->IsDateTime() &&
                       c.Campo->FieldName().toUpper().contains(QLatin1String("HORA"));
        if (EsFlotante(c.Campo))
            valor.Formato = ReasignaPlantilla(c.Campo->FieldName());
        // Only text values are collected, as the row instructions change font and alignment. The
        // band owns the elements; these are plain pointers to them.
        etiquetas.push_back(&valor);
    }
    if (FTieneInstrucciones) {
        // Row instructions: "Negrita" on the first line prints the row bold; "Campo=...JR"
        // right-justifies that field.
        detalle.AntesDeImprimir = [this, etiquetas, valores](TBandaInforme&, bool&) {
            LeerInstrucciones();
            const bool negrita = FInstrucciones.value(0).contains(QLatin1String("Negrita"));
            for (TValorListado* e : etiquetas) {
                // The same elements print every row, so font and alignment are set back before the
                // instructions apply; otherwise one bold row would leave all the following rows
                // bold.
                e->Fuente = valores;
                if (negrita)
                    e->Fuente.Estilo = TFontStyle::fsBold;
                const TField* campo = DataSet->FindField(e->Campo);
                e->Alineacion = campo && EsFlotante(campo) ? TAlineacion::Derecha
                                                           : TAlineacion::Izquierda;
                for (const QString& linea : FInstrucciones) {
                    // The part before the first "=" must match the field name exactly, and "JR"
                    // may stand anywhere after it: "Nombre=JR" moves Nombre to the right for this
                    // row.
                    if (linea.section(QLatin1Char('='), 0, 0) == e->Campo &&
                        linea.section(QLatin1Char('='), 1).contains(QLatin1String("JR")))
                        e->Alineacion = TAlineacion::Derecha;
                }
            }
        };
    }
    // The group has to exist before the sums below, which are added to its footer.
    if (!GroupExpression.isEmpty())
        ConstruirGrupo(columnas);
    if (!ColumnasConTotales.isEmpty()) {
        TBandaInforme& totales = r.AgregarBanda(TTipoBanda::Resumen, 17 * FMM);
        totales.Nombre = QStringLiteral("BandaTotales");
        totales.ForzarNuevaPagina = SepararPorPaginas;
        totales.Agregar<TFiguraInforme>(0, 5 * FMM, FAncho * FMM, 0,
                                        TFiguraInforme::TForma::LineaHorizontal);
    }
    // The sums: only numeric columns, and only those named unless "Todas".
    const QStringList nombrados = ColumnasConTotales.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const TFuenteInforme negrita{valores.Nombre, valores.Tamano, TFontStyle::fsBold, clBlack};
    for (size_t j = 0; j < columnas.size(); ++j) {
        const TColumna& c = columnas[j];
        const QString nombre = c.Campo->FieldName();
        if (!EsFlotante(c.Campo) ||
            (ColumnasConTotales != QLatin1String("Todas") && !nombrados.contains(nombre)))
            continue;
        const double x = c.Izquierda * FMM, ancho = qMax(0, c.Ancho - 2) * FMM;
        // Puts one sum in a band at the position and width of its column, so that it lines up with
        // the values above. It is used for the group footer and for the final totals, where 8
        // places it under the rule drawn at 5.
        const auto suma = [&](TBandaInforme* banda, double arriba, const QString& prefijo) {
            if (!banda)
                return;
            auto& total = banda->Agregar<TTotalInforme>(x, arriba * FMM, ancho, 15 * FMM,
                                                        TFuncionTotal::Suma, nombre);
            total.Nombre = prefijo + QString::number(j);
            total.Alineacion = TAlineacion::Derecha;
            total.Fuente = negrita;
            total.Formato = ReasignaPlantilla(nombre);
            total.AjusteLinea = total.Estirar = TieneWordWrap;
        };
        if (!GroupExpression.isEmpty())
            suma(r.Grupos().front()->Pie, 2, QStringLiteral("LBPieGrupo"));
        if (!ColumnasConTotales.isEmpty())
            suma(r.Banda(TTipoBanda::Resumen), 8, QStringLiteral("LBTotales"));
    }
}

// Adds the one group of the listing, which starts a new group wherever GroupExpression changes
// value. Its header and footer are 32 and 17 units high.
void TfGENELPRO::ConstruirGrupo(const std::vector<TColumna>& columnas)
{
    TBandaInforme& grupo = FInforme->AgregarGrupo(GroupExpression, 32 * FMM, 17 * FMM);
    grupo.Nombre = QStringLiteral("BandaCabeceraGrupo");
    grupo.ForzarNuevaPagina = SepararPorPaginas;
    grupo.Pie->Nombre = QStringLiteral("BandaPieGrupo");
    // Without totals the rule goes in the header, under the group's names; with totals it goes at
    // the top of the footer, above the sums.
    if (ColumnasConTotales.isEmpty())
        grupo.Agregar<TFiguraInforme>(0, 19 * FMM, FAncho * FMM, 0,
                                      TFiguraInforme::TForma::LineaHorizontal);
    else
        grupo.Pie->Agregar<TFiguraInforme>(0, 0, FAncho * FMM, 0,
                                           TFiguraInforme::TForma::LineaHorizontal);
    // The header names the group's fields that are not columns: "Title:" and the value.
    double x = 0;
    const TFuenteInforme titulo{QStringLiteral("Arial"), 8, TFontStyle::fsBold, kNavy};
    const TFuenteInforme valor{QStringLiteral("Arial"), 8, TFontStyle::fsBold, clBlack};
    // Takes the expression apart at "+" and strips blanks and quotes, so "Familia + Serie" gives
    // Familia and Serie. A part that is not a field of the data set is skipped.
    for (QString nombre : GroupExpression.split(QLatin1Char('+'))) {
        nombre = nombre.trimmed().remove(QLatin1Char('\''));
        const TField* campo = DataSet ? DataSet->FindField(nombre) : nullptr;
        if (!campo || campo->Tag != kCampoOculto)
            continue;
        const QString texto = TituloColumna(nombre) + QLatin1Char(':');
        const double ancho = TRenderizadorPagina::AnchoTextoMM(texto, titulo.Nombre, titulo.Tamano,
                                                               titulo.Estilo);
        grupo.Agregar<TEtiquetaInforme>(x, 4 * FMM, ancho + 1, 15 * FMM, texto).Fuente = titulo;
        // x runs in millimetres here, since the title is measured in them. At 0.267 mm per unit, a
        // 12 mm title puts its value at 13.07 and the next title at 13.07+40+2.13 = 55.2.
        x += ancho + 4 * FMM;
        const double anchoValor = 40;
        grupo.Agregar<TValorListado>(x, 4 * FMM, anchoValor, 15 * FMM, nombre).Fuente = valor;
        x += anchoValor + 8 * FMM;
    }
    Q_UNUSED(columnas);
}

void TfGENELPRO::Previsualizar()
{
    // Built again on each call, so changes to the properties take effect and the restrictions are
    // once more due on the first page.
    Construir();
    // The report lives in this form: the preview is waited for before the caller frees it.
    TfGENEPREV::MostrarYEsperar(*FInforme);
}

bool TfGENELPRO::Imprimir()
{
    Construir();
    // The report stays owned by FInforme; the module only gets a pointer to it. Without a data
    // module nothing is printed and the result is false.
    return ModuloDatos && ModuloDatos->ImprimirQR(FInforme.get());
}
