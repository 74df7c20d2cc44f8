// The central data module's shared standard dialogs.
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/ventanas/VentanasModuloDatos.h"
#include "platform/ui/DialogosEstandar.h"

#include <QGuiApplication>
#include <QWidget>
#include <QPrinter>

namespace
{
template <class T> T* Componente(QObject* owner, const char* nombre)
{
    auto* componente = new T(owner);
    componente->setObjectName(QString::fromLatin1(nombre));
    return componente;
}
} // namespace

void TModuloDatos::CrearDialogosCompartidos()
{
    PrintDialog1 = Componente<TPrintDialog>(this, "PrintDialog1");
    PrintDialog1->Options = TPrintDialogOptions(poPrintToFile) | poPageNums;
    PrinterSetupDialog1 = Componente<TPrinterSetupDialog>(this, "PrinterSetupDialog1");
    OpenDialog1 = Componente<TOpenDialog>(this, "OpenDialog1");
    OpenDialog1->Title = QStringLiteral("Abrir Archivo");
    SaveDialog1 = Componente<TSaveDialog>(this, "SaveDialog1");
    FontDialog1 = Componente<TFontDialog>(this, "FontDialog1");
    ColorDialog1 = Componente<TColorDialog>(this, "ColorDialog1");
    IniciarFontDialog();
}

void TModuloDatos::IniciarFontDialog()
{
    const auto& escalar = InteraccionDatos().EscalarTamano;
    const auto escala = [&escalar](int valor) { return escalar ? escalar(valor) : valor; };
    const QFont aplicacion = QGuiApplication::font();
    QFont fuente(aplicacion.family());
    if (aplicacion.pointSize() > 0)
        fuente.setPointSize(escala(aplicacion.pointSize()));
    else if (aplicacion.pixelSize() > 0)
        fuente.setPixelSize(escala(aplicacion.pixelSize()));
    FontDialog1->Font = fuente;
}

// The file chosen in the module's shared open or save dialog (see TModuloDatos::ElegirArchivo).
static QString ElegirArchivoEnDialogos(TModuloDatos& Modulo, const QString& Titulo, const QString& Filtro,
                                       const QString& Propuesto, bool Guardar, int IndiceFiltro)
{
    TOpenDialog* dialogo = Guardar ? Modulo.SaveDialog1 : Modulo.OpenDialog1;
    if (dialogo == nullptr)
        return {};
    // Every service shares the dialog: what this one changes is put back for the next.
    const QString titulo = dialogo->Title;
    const QString filtro = dialogo->Filter;
    const int indice = dialogo->FilterIndex;
    if (!Titulo.isEmpty())
        dialogo->Title = Titulo;
    dialogo->Filter = Filtro;
    dialogo->FilterIndex = IndiceFiltro;
    dialogo->FileName = Propuesto;
    const bool aceptado = dialogo->Execute();
    dialogo->Title = titulo;
    dialogo->Filter = filtro;
    dialogo->FilterIndex = indice;
    return aceptado ? dialogo->FileName : QString();
}

bool TModuloDatos::EjecutarDialogoImpresion(const QString& Documento)
{
    PrintDialog1->Impresora().setDocName(Documento);
    return PrintDialog1->Execute();
}

void InstalarVentanasModuloDatos()
{
    TInteraccionDatos& i = InteraccionDatos();
    i.CrearDialogosModulo = [](TModuloDatos& Modulo) { Modulo.CrearDialogosCompartidos(); };
    i.IniciarDialogosModulo = [](TModuloDatos& Modulo) { Modulo.IniciarFontDialog(); };
    i.ElegirArchivo = ElegirArchivoEnDialogos;
    i.TituloVentana = [](const QObject* Objeto) {
        const auto* ventana = qobject_cast<const QWidget*>(Objeto);
        return ventana != nullptr && ventana->isWindow() ? ventana->windowTitle() : QString();
    };
    i.MensajeProgreso = [](const QString& Funcion, const QString& Titulo, const QString& Texto) {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(Funcion, Titulo, Texto);
    };
}
