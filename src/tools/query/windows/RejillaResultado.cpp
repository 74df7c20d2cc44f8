/*
 * Joins a result data set to a read-only grid and supplies the actions that the windows offer on
 * its rows. CrearRejillaResultado links data set, source and grid once, while
 * ConfigurarRejillaResultado sets font and column widths for the columns present at that moment,
 * so it has to follow each run. The buttons of CrearBotonesResultado call the print and export
 * functions with the pointers captured at creation, so the grid and the data set must live as long
 * as the bar. The functions that walk the rows hold the linked controls still until they return.
 */
#include "tools/query/windows/RejillaResultado.h"

#include "tools/query/ResultadoSQL.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"
#include "platform/ui/Controles.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace
{
const QString kTituloMemo = QStringLiteral("Consultas SQL; Campo ");

// The linked grids stay where they are while a reader goes through every row.
class TControlesQuietos
{
public:
    // The destructor makes the matching EnableControls call, so the pair holds on an early return
    // or an exception too. Datos must not be null: the functions here test it before they create
    // the guard.
    explicit TControlesQuietos(TDataSet* Datos) : m_datos(Datos) { m_datos->DisableControls(); }
    ~TControlesQuietos() { m_datos->EnableControls(); }
    // A copy would call EnableControls a second time for a single DisableControls.
    TControlesQuietos(const TControlesQuietos&) = delete;
    TControlesQuietos& operator=(const TControlesQuietos&) = delete;

private:
    // Not owned; it has to outlive the guard.
    TDataSet* m_datos;
};

// The columns as wide as their fields' display length in letters "A" (memos 200).
void AjustarColumnas(TXOQDBGrid* Rejilla)
{
    // One "A" in the grid's present font is the unit of the widths below, so the font must be set
    // before this runs.
    const int letra = QFontMetrics(Rejilla->font()).horizontalAdvance(QLatin1Char('A'));
    for (int c = 0; c < Rejilla->Columns.Count(); ++c) {
        TColumn* columna = Rejilla->Columns[c];
        TField* campo = columna->Field();
        // A column without a field has no name, type or length to work from and stays as it is.
        if (!campo)
            continue;
        columna->Title.Caption = AbreviarNombre(campo->FieldName(), 1);
        if (campo->IsMemo()) {
            columna->ButtonStyle = cbsEllipsis;
            columna->Width = 200;
            continue;
        }
        columna->ButtonStyle = cbsAuto;
        // Width in letters by type. The small integer is tested before the general numeric case,
        // so it gets 5 and not 13; 0 means that the type did not decide.
        int largo = campo->DataType() == ftSmallint ? 5 : campo->IsNumeric() ? 13 : campo->IsDateTime() ? 10 : 0;
        if (campo->IsDecimal())
            campo->DisplayFormat = ReasignaPlantilla(campo->FieldName());
        // The remaining types follow their display length between 4 and 40 letters: a length of 2
        // gives 4 and one of 100 gives 40.
        if (largo == 0)
            largo = qBound(4, AnchoVisualCampo(campo), 40);
        // With a letter 7 pixels wide, a date column takes 10 * 7 + 2 = 72 pixels.
        columna->Width = largo * letra + 2;
    }
}
} // namespace

TButton* BotonBarra(QWidget* Barra, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new TButton(Barra, Texto);
    b->SetName(QLatin1String(Nombre));
    b->setToolTip(Ayuda);
    FijarAlign(b, alLeft);
    return b;
}

// Unlike BotonBarra's button, this one is checkable: it stays down after a click, and its state
// can be read from it.
TSpeedButton* ConmutadorBarra(QWidget* Barra, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new TSpeedButton(Barra, Texto);
    b->SetName(QLatin1String(Nombre));
    b->setCheckable(true);
    b->setToolTip(Ayuda);
    FijarAlign(b, alLeft);
    return b;
}

// The data set is only linked here and stays the caller's. Nothing is measured yet, because the
// columns depend on the statement that is run later.
TXOQDBGrid* CrearRejillaResultado(QWidget* Padre, TResultadoSQL* Datos)
{
    auto* rejilla = new TXOQDBGrid(Padre);
    rejilla->setObjectName(QStringLiteral("Rejilla"));
    rejilla->SetReadOnly(true);
    auto* fuente = new TDataSource(Padre);
    fuente->SetDataSet(Datos);
    rejilla->SetDataSource(fuente);
    rejilla->Loaded();
    return rejilla;
}

void ConfigurarRejillaResultado(TXOQDBGrid* Rejilla, const QStringList& Instrucciones)
{
    // ValorClave gets the settings as one text with a line for each. An empty value means no saved
    // font, and the grid keeps the one it has.
    const QString fuente = ValorClave(QStringLiteral("Font"), Instrucciones.join(QStringLiteral("\r\n")));
    if (!fuente.isEmpty())
        AplicarFuenteGuardada(Rejilla, fuente);
    // Comes after the font, since AjustarColumnas measures its letters.
    AjustarColumnas(Rejilla);
    Rejilla->LayoutChanged();
}

// Both refusals come before the first change, so a result of false leaves the grid untouched.
// Parts after the fourth are ignored.
bool AplicarFuenteGuardada(TXOQDBGrid* Rejilla, const QString& Valor)
{
    const QStringList partes = Valor.split(QLatin1Char(','));
    if (partes.size() < 4)
        return false;
    bool ok = false;
    const int tamanio = partes[3].trimmed().toInt(&ok);
    // A size that is not a whole number, or is zero or negative, makes the whole setting
    // unreadable.
    if (!ok || tamanio <= 0)
        return false;
    QFont f = Rejilla->font();
    const QString nombre = partes[0].trimmed();
    // With this family name, or an empty one, the grid keeps its present family; style, size and
    // colour are still applied.
    if (nombre != QLatin1String("MS Sans Serif") && !nombre.isEmpty())
        f.setFamily(nombre);
    const int estilo = TextoAEstiloFuente(partes[1].trimmed());
    // The style is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. A 5 therefore means
    // bold and underlined.
    f.setBold(estilo & 1);
    f.setItalic(estilo & 2);
    f.setUnderline(estilo & 4);
    f.setStrikeOut(estilo & 8);
    f.setPointSize(tamanio);
    Rejilla->setFont(f);
    Rejilla->horizontalHeader()->setFont(f);
    const int color = TextoAColor(partes[2].trimmed());
    QPalette p = Rejilla->palette();
    // The colour number holds red in its lowest byte, then green, then blue: 255 is pure red and
    // 65280 pure green.
    p.setColor(QPalette::Text, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    Rejilla->setPalette(p);
    return true;
}

// Writes what AplicarFuenteGuardada reads, so the order of the four parts and the style bits must
// stay equal in both.
QString TextoFuenteGuardada(const QFont& Fuente, int Color)
{
    const int estilo = (Fuente.bold() ? 1 : 0) | (Fuente.italic() ? 2 : 0) | (Fuente.underline() ? 4 : 0) |
                       (Fuente.strikeOut() ? 8 : 0);
    return Fuente.family() + QLatin1Char(',') + NombreEstiloFuente(estilo) + QLatin1Char(',') + NombreColor(Color) +
           QLatin1Char(',') + QString::number(Fuente.pointSize());
}

// Cells and header change together. The column widths and the text colour stay as they were, and
// nothing is saved here.
bool ElegirFuenteRejilla(TXOQDBGrid* Rejilla)
{
    TFontDialog dialogo;
    dialogo.Font = Rejilla->font();
    if (!dialogo.Execute())
        return false;
    Rejilla->setFont(dialogo.Font);
    Rejilla->horizontalHeader()->setFont(dialogo.Font);
    return true;
}

void VerCampoMemo(TXOQDBGrid* Rejilla, bool Editable)
{
    TField* campo = Rejilla->SelectedField();
    TDataSet* datos = Rejilla->DataSet();
    // Without a field, a data set, a memo column or a row there is nothing to show, and the call
    // ends in silence.
    if (!campo || !datos || !campo->IsMemo() || datos->IsEmpty())
        return;
    try {
        TfGENEVMEM* visor = TfGENEVMEM::Instancia();
        if (!Editable) {
            visor->VisualizarCampoTexto(datos, kTituloMemo + campo->FieldName(), campo->FieldName());
            return;
        }
        const QString texto = visor->VisualizarAsignarCampoTexto(datos, kTituloMemo + campo->FieldName(), campo->FieldName());
        // The editor writes into the field as the user types: the row is then being edited
        // already, and is stored here as any other edit of the grid.
        if (texto != campo->AsString()) {
            if (datos->State() != dsEdit)
                datos->Edit();
            campo->SetAsString(texto);
        }
        // Tested apart from the comparison above: the editor may have opened the edit even when
        // both texts are equal, and it must be closed then too.
        if (datos->State() == dsEdit)
            datos->Post();
    } catch (const std::exception&) {
        // The viewer's failures leave the row as it was.
        if (datos->State() == dsEdit)
            datos->Cancel();
    }
}

// The three filter entries share one handler, which receives the clicked item and can tell them
// apart by it.
QVector<TMenuItem*> CrearMenuResultado(QObject* Ventana, TXOQDBGrid* Rejilla, const QVector<TEntradaMenuRejilla>& Otras)
{
    auto filtrar = [Rejilla](TMenuItem* e) { FiltrarRegistrosporValorClick(e, Rejilla); };
    QVector<TEntradaMenuRejilla> entradas = {
        {"FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", {}, filtrar},
        {"FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", {}, filtrar},
        {"FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", {}, filtrar},
        {"N1", "-", {}, [](TMenuItem*) {}},
        {"CancelarFiltros1", "&Cancelar Filtros", {},
         [Rejilla](TMenuItem*) {
             if (TDataSet* d = Rejilla->DataSet()) {
                 // The text is emptied as well as the filter switched off, so switching it on
                 // again later does not bring the old condition back.
                 d->SetFilter(QString());
                 d->SetFiltered(false);
             }
         }},
    };
    entradas += Otras;
    return CrearMenuRejilla(Ventana, Rejilla, entradas);
}

void ImprimirResultado(TDataSet* Datos, const QString& Titulo, bool Apaisado, const QFont& Fuente)
{
    if (!Datos || !Datos->Active())
        return;
    TfGENELPRO listado;
    listado.DataSet = Datos;
    listado.ReportTitle = Titulo;
    listado.TieneWordWrap = true;
    listado.ColumnasConTotales = QStringLiteral("Todas");
    listado.Apaisado = Apaisado;
    // The listing keeps the address of the caller's font, which must stay valid until the preview
    // or the print below returns.
    listado.LBFont = &Fuente;
    // Created before the question, so the grid is also still while the user answers.
    TControlesQuietos quietos(Datos);
    QString respuesta;
    // The answer only chooses between preview and direct printing: anything other than "SI" still
    // prints.
    if (MensajeConfirmacion(QStringLiteral("¿Desea realizar una visualización previa?"), QStringLiteral("NO"),
                            respuesta) == QLatin1String("SI"))
        listado.Previsualizar();
    else
        listado.Imprimir();
}

void ExportarResultadoTexto(TDataSet* Datos, const QString& Fichero, const QString& Opciones)
{
    if (!ModuloDatos || !Datos)
        return;
    TControlesQuietos quietos(Datos);
    ModuloDatos->ExportarRegistros(Datos, nullptr, Fichero, Opciones);
}

// The empty string also comes back when there is no data module or no data set, so a caller sees
// that the same way as a cancelled choice.
QString ImportarResultadoTexto(TDataSet* Datos)
{
    if (!ModuloDatos || !Datos)
        return {};
    TControlesQuietos quietos(Datos);
    return ModuloDatos->ImportarRegistros(Datos, nullptr, QStringLiteral("SQL.TXT"));
}

void ExportarResultadoExcel(TXOQDBGrid* Rejilla, TDataSet* Datos, const QString& Fichero, const QString& Opciones)
{
    if (!ModuloDatos || !Datos)
        return;
    // The export goes through the rows, so a row being edited or inserted has to be stored or
    // cancelled by the user first.
    if (Datos->State() == dsEdit || Datos->State() == dsInsert) {
        MensajeInformacion(QStringLiteral("Debe finalizar la edición o grabación del registro antes de exportar"));
        return;
    }
    TControlesQuietos quietos(Datos);
    Rejilla->setUpdatesEnabled(false);
    ModuloDatos->ExportarRegistrosAExcel(Datos, nullptr, Fichero, Opciones);
    Rejilla->setUpdatesEnabled(true);
}

// The four pointers are used without a test, so this needs a structure filled by
// CrearBotonesResultado.
void TBotonesResultado::Habilitar(bool Activos) const
{
    for (TButton* b : {Exportar, Excel, Imprimir, Apaisado})
        b->setEnabled(Activos);
}

// The handlers hold copies of the pointers and of Titulo. Barra is their context object, so they
// are disconnected when the bar is destroyed.
TBotonesResultado CrearBotonesResultado(QWidget* Barra, const char* NombreExcel, TXOQDBGrid* Rejilla,
                                        TDataSet* Datos, std::function<QString()> Titulo)
{
    TBotonesResultado b;
    b.Exportar = BotonBarra(Barra, "pbExportar", QStringLiteral("Texto"),
                            QStringLiteral("Exportar los datos a un fichero de texto (ASCII)"));
    b.Excel = BotonBarra(Barra, NombreExcel, QStringLiteral("Excel"), QStringLiteral("Exportar los datos a una Hoja Excel"));
    b.Imprimir = BotonBarra(Barra, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir los datos (en impresora)"));
    b.Apaisado = BotonBarra(Barra, "pbImprimir2_Apaisado", QStringLiteral("Apaisado"),
                            QStringLiteral("Imprimir los datos (en impresora en formato apaisado)"));
    QObject::connect(b.Exportar, &QPushButton::clicked, Barra, [Datos] { ExportarResultadoTexto(Datos); });
    QObject::connect(b.Excel, &QPushButton::clicked, Barra, [Rejilla, Datos] { ExportarResultadoExcel(Rejilla, Datos); });
    for (TButton* boton : {b.Imprimir, b.Apaisado}) {
        // Worked out while connecting and captured by value, so both print buttons share one
        // handler that differs in this flag.
        const bool apaisado = boton == b.Apaisado;
        QObject::connect(boton, &QPushButton::clicked, Barra, [Rejilla, Datos, Titulo, apaisado] {
            ImprimirResultado(Datos, Titulo(), apaisado, Rejilla->font());
        });
    }
    // Before the first run there are no rows to print or export; the window enables the buttons
    // afterwards.
    b.Habilitar(false);
    return b;
}
