#include "core/dialogs/ListadoBandas.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/ConfiguracionInformes.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/report/DestinosInforme.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QPrinter>
#include <QWidget>

namespace
{
constexpr TColor kTealListadoBandas = 0x808000;
constexpr TColor kNavyListadoBandas = 0x800000;
constexpr TColor kMaroonListadoBandas = 0x000080;
constexpr double kAltoLogoListadoBandas = 18;
constexpr double kAltoCabeceraListadoBandas = 28;

const TTandaImpresionListados* TandaEnCursoListadoBandas = nullptr;

QString NombreEmpresaListadoBandas()
{
    return ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva ? ModuloDatos->ProveedorNombreEmpresaActiva()
                                                                    : QString();
}
} // namespace

TListadoBandas::TListadoBandas(const TOpcionesListadoBandas& Opciones)
    : FInforme(std::make_unique<TInforme>())
    , FRestricciones(std::make_unique<TRestriccionesCabecera>())
    , FOpciones(Opciones)
{
    TInforme& r = *FInforme;
    r.Titulo = Opciones.Titulo;
    if (Opciones.Apaisado) {
        r.AnchoPagina = 297;
        r.AltoPagina = 210;
    }
    r.MargenIzquierdo = r.MargenDerecho = Opciones.MargenLateral;
    FAncho = r.AnchoPagina - r.MargenIzquierdo - r.MargenDerecho;
    // Each listing starts with no cancellation pending.
    ListadoCancelado = false;
    ConstruirCabecera();
    ConstruirRestricciones();
    ConstruirPie();
}

TListadoBandas::~TListadoBandas() = default;

void TListadoBandas::ConstruirCabecera()
{
    FCabecera = &FInforme->AgregarBanda(TTipoBanda::CabeceraPagina, kAltoCabeceraListadoBandas);
    FCabecera->Nombre = QStringLiteral("PageHeader");
    auto& logo = FCabecera->Agregar<TImagenInforme>(0, 0, 40, kAltoLogoListadoBandas, QImage());
    logo.Nombre = QStringLiteral("TituloLogotipoEmpresa");
    // A logo that cannot be loaded leaves the image empty.
    AsignarLogoEmpresa(&logo, LogotipoEmpresaActiva);
    auto& titulo = FCabecera->Agregar<TEtiquetaInforme>(0, 2, FAncho, 7, FOpciones.Titulo);
    titulo.Nombre = QStringLiteral("QRTitulo");
    titulo.Alineacion = TAlineacion::Centro;
    titulo.Fuente = {QStringLiteral("Arial"), 12, TFontStyle::fsBold, kTealListadoBandas};
    auto& empresa = FCabecera->Agregar<TEtiquetaInforme>(0, 10, FAncho, 6, NombreEmpresaListadoBandas());
    empresa.Nombre = QStringLiteral("TituloNombreEmpresa");
    empresa.Alineacion = TAlineacion::Centro;
    empresa.Fuente = {QStringLiteral("Arial"), 10, TFontStyle::fsBold, clBlack};
    auto& linea = FCabecera->Agregar<TFiguraInforme>(0, kTopTitulos + 5.5, FAncho, 0.5,
                                                     TFiguraInforme::TForma::LineaHorizontal);
    linea.Nombre = QStringLiteral("LineaTitulos");
    FRestricciones->TopsEtiquetas << qMakePair(linea.Nombre, linea.Y);
}

TEtiquetaInforme& TListadoBandas::TituloColumna(double X, double AnchoColumna, const QString& Texto,
                                                TAlineacion Alineacion)
{
    auto& e = FCabecera->Agregar<TEtiquetaInforme>(X, kTopTitulos, AnchoColumna, 5, Texto);
    e.Nombre = QStringLiteral("LBTitulo%1").arg(++FTitulos);
    e.Alineacion = Alineacion;
    e.Fuente = {QStringLiteral("Arial"), 8, TFontStyle::fsBold, kNavyListadoBandas};
    FRestricciones->TopsEtiquetas << qMakePair(e.Nombre, e.Y);
    return e;
}

void TListadoBandas::ConstruirRestricciones()
{
    const QWidget* ventana = FOpciones.VentanaSeleccion;
    // The programmable listing describes its own selection.
    if (!ModuloDatos || ModuloDatos->ParamGeneralTexto(QStringLiteral("ListarRestricciones")) != QLatin1String("SI") ||
        !ventana || ventana->objectName() == QLatin1String("fGENECPRO"))
        return;
    QString texto = TfGENELPRO::RestriccionesDeVentana(ventana);
    texto.remove(QStringLiteral("\r\n")).remove(QStringLiteral("Edit"));
    auto& memo = FCabecera->Agregar<TEtiquetaInforme>(0, kAltoLogoListadoBandas + 2, FAncho, 4, texto);
    memo.Nombre = FRestricciones->NombreMemo;
    // Maroon, as readable as the theme allows.
    memo.Fuente = {QStringLiteral("Arial"), 8, 0, TemaAplicacion().GetBetterColor(kMaroonListadoBandas)};
    memo.AjusteLinea = true;
    memo.Visible = false;
    FRestricciones->Texto = texto;
    FRestricciones->Apaisado = FOpciones.Apaisado;
    FRestricciones->PrimeraPagina = true;
    FRestricciones->AltoDisenado = FCabecera->Alto;
    TRestriccionesCabecera* datos = FRestricciones.get();
    const int dpi = FInforme->DPI;
    // The height the framework gives the memo follows the length of its text; the lines it
    // really takes at this width may need more, and then the header grows by the difference,
    // so that no restriction is cut off.
    const double alto = TTextoInforme::PartirLineas(texto, memo.Fuente, FAncho).size() *
                        TTextoInforme::AltoLinea(memo.Fuente);
    TEtiquetaInforme* elemento = &memo;
    FCabecera->AntesDeImprimir = [datos, dpi, alto, elemento](TBandaInforme& Banda, bool& Imprimir) {
        PageHeaderBeforePrint(Banda, Imprimir, *datos, dpi);
        const double falta = alto - elemento->Alto;
        if (!elemento->Visible || falta <= 0)
            return;
        elemento->Alto = alto;
        Banda.Alto += falta;
        for (const auto& e : Banda.Elementos())
            for (const auto& [nombre, top] : datos->TopsEtiquetas)
                if (e->Nombre == nombre)
                    e->Y += falta;
    };
}

TCampoInforme& TListadoBandas::Campo(TBandaInforme& Banda, double X, double AnchoColumna, const QString& NombreCampo,
                                     const QString& Formato, TAlineacion Alineacion)
{
    auto& c = Banda.Agregar<TCampoInforme>(X, 0.5, AnchoColumna, 4, NombreCampo);
    c.Nombre = NombreCampo;
    c.Formato = Formato;
    c.Alineacion = Alineacion;
    c.Fuente = {QStringLiteral("Arial"), 7, 0, clBlack};
    return c;
}

TTotalInforme& TListadoBandas::Suma(TBandaInforme& Banda, double X, double AnchoColumna, const QString& NombreCampo,
                                    const QString& Formato)
{
    auto& t = Banda.Agregar<TTotalInforme>(X, 1, AnchoColumna, 4, TFuncionTotal::Suma, NombreCampo);
    t.Formato = Formato;
    t.Alineacion = TAlineacion::Derecha;
    t.Fuente = {QStringLiteral("Arial"), 7, TFontStyle::fsBold, clBlack};
    return t;
}

TEtiquetaInforme& TListadoBandas::Etiqueta(TBandaInforme& Banda, double X, double AnchoColumna, const QString& Texto)
{
    auto& e = Banda.Agregar<TEtiquetaInforme>(X, 1, AnchoColumna, 4, Texto);
    e.Fuente = {QStringLiteral("Arial"), 7, TFontStyle::fsBold, kNavyListadoBandas};
    return e;
}

QString TListadoBandas::Restricciones() const { return FRestricciones->Texto; }

void TListadoBandas::ConstruirPie()
{
    TBandaInforme& pie = FInforme->AgregarBanda(TTipoBanda::PiePagina, 8);
    pie.Nombre = QStringLiteral("PageFooter");
    const TFuenteInforme fuente{QStringLiteral("Arial"), 8, 0, clBlack};
    auto& pagina = pie.Agregar<TExpresionInforme>(0, 2, FAncho, 5, QStringLiteral("'Página ' + STR(PAGINA)"));
    pagina.Nombre = QStringLiteral("QRNumeroPagina");
    pagina.Alineacion = TAlineacion::Centro;
    pagina.Fuente = fuente;
    auto& empresa = pie.Agregar<TEtiquetaInforme>(0, 2, FAncho / 3, 5, NombreEmpresaListadoBandas());
    empresa.Nombre = QStringLiteral("PieNombreEmpresa");
    empresa.Fuente = fuente;
    if (ConfiguracionInicio().DesactivarFechaHoraEnListados == QLatin1String("SI"))
        return;
    auto& fecha = pie.Agregar<TExpresionInforme>(FAncho * 2 / 3, 2, FAncho / 3, 5,
                                                 QStringLiteral("'Impreso el ' + FECHA + ' ' + HORA"));
    fecha.Nombre = QStringLiteral("QRFechaImpreso");
    fecha.Alineacion = TAlineacion::Derecha;
    fecha.Fuente = fuente;
}

int TListadoBandas::Ejecutar(TDataSet* Datos)
{
    TInforme& r = *FInforme;
    r.SetDataSet(Datos);
    AplicarParametrosQuickReport(r);
    if (FOpciones.ImpresoraIncondicional.startsWith(QLatin1String("PDF:")))
        return EjecutarInforme::Pdf(r, FOpciones.ImpresoraIncondicional.mid(4));
    if (!FOpciones.Previsualizar) {
        if (const TTandaImpresionListados* tanda = TTandaImpresionListados::Actual()) {
            if (tanda->Aceptada() && ModuloDatos && ModuloDatos->PrintDialog1) {
                QPrinter& impresora = ModuloDatos->PrintDialog1->Impresora();
                impresora.setDocName(r.Titulo);
                EjecutarInforme::Imprimir(r, impresora);
            }
        } else if (ModuloDatos) {
            ModuloDatos->ImprimirQR(&r);
        }
        return 0;
    }
    // The report lives in this frame: the preview is waited for before the frame goes.
    TfGENEPREV::MostrarYEsperar(r);
    return 0;
}

TTandaImpresionListados::TTandaImpresionListados(const QString& Documento)
{
    if (TandaEnCursoListadoBandas) {
        FAceptada = TandaEnCursoListadoBandas->Aceptada();
        return;
    }
    FPropia = true;
    TandaEnCursoListadoBandas = this;
    FAceptada = ModuloDatos && ModuloDatos->PrintDialog1 &&
                ModuloDatos->EjecutarDialogoImpresion(Documento);
}

TTandaImpresionListados::~TTandaImpresionListados()
{
    if (FPropia)
        TandaEnCursoListadoBandas = nullptr;
}

const TTandaImpresionListados* TTandaImpresionListados::Actual()
{
    return TandaEnCursoListadoBandas;
}
