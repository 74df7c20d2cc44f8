// The central data module's shared standard dialogs and the tables a listing leaves for the
// report preview's Excel export.
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/ui/DialogosEstandar.h"

#include <QGuiApplication>
#include <QPrinter>

namespace
{
// Creates a component that belongs to the given owner and names it, so that it can also be found
// by its object name.
template <class T> T* Componente(QObject* owner, const char* nombre)
{
    auto* componente = new T(owner);
    componente->setObjectName(QString::fromLatin1(nombre));
    return componente;
}
} // namespace

// Has to run once, before the other methods here, since they use these pointers without checking
// them. A second call would replace the pointers while the first components still exist.
void TModuloDatos::CrearComponentesCompartidos()
{
    PrintDialog1 = Componente<TPrintDialog>(this, "PrintDialog1");
    PrintDialog1->Options = TPrintDialogOptions(poPrintToFile) | poPageNums;
    PrinterSetupDialog1 = Componente<TPrinterSetupDialog>(this, "PrinterSetupDialog1");
    OpenDialog1 = Componente<TOpenDialog>(this, "OpenDialog1");
    OpenDialog1->Title = QStringLiteral("Abrir Archivo");
    SaveDialog1 = Componente<TSaveDialog>(this, "SaveDialog1");
    FontDialog1 = Componente<TFontDialog>(this, "FontDialog1");
    ColorDialog1 = Componente<TColorDialog>(this, "ColorDialog1");
    // No table name: the tables stay closed (and are skipped when the module's tables are
    // opened) until a listing binds them.
    QR_Export_Table = Componente<TXOQTable>(this, "QR_Export_Table");
    QR_Export_LTable = Componente<TXOQTable>(this, "QR_Export_LTable");
    DSQR_Export_Table = Componente<TXOQDataSource>(this, "DSQR_Export_Table");
    // Only QR_Export_Table gets a data source; QR_Export_LTable is used without one.
    DSQR_Export_Table->SetTabla(QR_Export_Table);
}

void TModuloDatos::IniciarFontDialog()
{
    const auto& escalar = InteraccionDatos().EscalarTamano;
    // The scaling function is optional; without it sizes pass through unchanged.
    const auto escala = [&escalar](int valor) { return escalar ? escalar(valor) : valor; };
    const QFont aplicacion = QGuiApplication::font();
    // Built from the family name alone, so bold, italic and similar traits of the application font
    // do not carry over.
    QFont fuente(aplicacion.family());
    // A QFont is sized in points or in pixels and reports -1 for the unit not in use, so the size
    // is scaled in the unit the application font was set with.
    if (aplicacion.pointSize() > 0)
        fuente.setPointSize(escala(aplicacion.pointSize()));
    else if (aplicacion.pixelSize() > 0)
        fuente.setPixelSize(escala(aplicacion.pixelSize()));
    FontDialog1->Font = fuente;
}

// Returns the chosen file name, or an empty text if the user cancels.
QString TModuloDatos::ElegirArchivo(const QString& Titulo, const QString& Filtro,
                                    const QString& Propuesto, bool Guardar, int IndiceFiltro)
{
    // When this function is set it replaces the dialog completely, and its answer is returned
    // unchanged. IndiceFiltro is not passed to it.
    if (DialogoArchivo)
        return DialogoArchivo(Titulo, Filtro, Propuesto, Guardar);
    TOpenDialog* dialogo = Guardar ? SaveDialog1 : OpenDialog1;
    // Every service shares the dialog: what this one changes is put back for the next.
    const QString titulo = dialogo->Title;
    const QString filtro = dialogo->Filter;
    const int indice = dialogo->FilterIndex;
    // An empty title keeps the dialog's own one, such as "Abrir Archivo" for opening.
    if (!Titulo.isEmpty())
        dialogo->Title = Titulo;
    dialogo->Filter = Filtro;
    dialogo->FilterIndex = IndiceFiltro;
    // FileName is not put back afterwards, because it carries the result and the next call
    // overwrites it anyway.
    dialogo->FileName = Propuesto;
    const bool aceptado = dialogo->Execute();
    dialogo->Title = titulo;
    dialogo->Filter = filtro;
    dialogo->FilterIndex = indice;
    return aceptado ? dialogo->FileName : QString();
}

bool TModuloDatos::EjecutarDialogoImpresion(const QString& Documento)
{
    // Set before the dialog opens, so the name is already on the printer when the user accepts.
    PrintDialog1->Impresora().setDocName(Documento);
    return PrintDialog1->Execute();
}
