/*
 * Holds the standard reactions of windows and datasets to saving, deleting, closing, drawing and
 * double-clicking, for forms to attach to their events. Handlers that run before a deletion refuse
 * it by calling Abort(); those that run after a save only open further windows. Closing a form
 * settles its unsaved rows, by cancelling or by posting them. Much of the code works through the
 * global ModuloDatos and tests it for null first, and optional windows are reached through hooks
 * that may be unset. TablaDeDataSet decides in many places whether a dataset has a keyed table
 * behind it.
 */
#include "core/shell/framework/ManejadoresEstandar.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/ReferenciasMaestros.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/DefinicionTablas.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <cmath>

// Set by RegistrarActividad on each standard save and deletion; it holds no valid time before the
// first one.
QDateTime UltimaActividad;
// Search window for OnDblClick: takes the table's name and returns the code chosen, empty when
// none is. While it is unset, a double-click can still associate a table but searches nothing.
std::function<QString(const QString& NombreTabla)> BusquedaRegistroEdit;

namespace
{

// The print-control setting that checks nothing. It is a different word from kNinguna, which marks
// a control without a look-up table, and the two must not be exchanged.
const QString kNinguno = QStringLiteral("Ninguno");

// The answer of a one-column statement of the data module without its final line break ("" when
// it returned no row).
QString ValorSQL(const QString& sentencia)
{
    if (!ModuloDatos)
        return {};
    return QuitarCRLFFinal(
        ModuloDatos->EjecutarSentenciaSQL(sentencia, QStringLiteral("Database")));
}

// The window (or data module) a dataset belongs to: a keyed table's owner, else the dataset's.
QObject* PropietarioDataSet(TDataSet* DataSet)
{
    if (TXOQTable* tabla = TablaDeDataSet(DataSet))
        return tabla->parent();
    return DataSet ? DataSet->parent() : nullptr;
}

// A keyed table gives its own name; a query gives the table found in its statement, in capitals;
// another kind of dataset gives an empty name.
QString NombreTablaDataSet(TDataSet* DataSet)
{
    if (TXOQTable* tabla = TablaDeDataSet(DataSet))
        return tabla->TableName();
    if (auto* query = qobject_cast<TADOQuery*>(DataSet))
        return TablaSentenciaSQL(query->SQL().Text()).toUpper();
    return {};
}

bool VentanaAbierta(const QString& nombre)
{
    // Widgets can be listed only under a QApplication; under a plain core application the answer
    // is simply no.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == nombre && w->isVisible())
            return true;
    return false;
}

// The record key of the current row as CTRLIMPR and RESPDOC write it: the position text with
// its separators turned into "|".
QString ClaveRegistroActual(TDataSet* DataSet)
{
    return ModuloDatos
               ? ModuloDatos->PosicionActual(DataSet).replace(QLatin1Char(';'), QLatin1Char('|'))
               : QString();
}

// Applies the print control to a row about to be deleted. It returns normally when there is no
// control, no recorded print, or the user agrees; otherwise it calls Abort(). The key must already
// be in the "|" form of CTRLIMPR.
void ComprobarControlImpresion(const QString& tabla, const QString& clave)
{
    const QString control = GetControlImpresionEfectivo(tabla);
    if (control == kNinguno)
        return;
    // Only whether a row comes back matters here, not what it contains.
    const QString impreso = ValorSQL(
        QStringLiteral("SELECT TOP 1 * FROM CTRLIMPR   WHERE NombreTabla = ") +
        EntreComillas(tabla) + QStringLiteral("    AND ClaveRegistro = ") + EntreComillas(clave) +
        QStringLiteral("  ORDER BY Fecha DESC, Hora DESC, Id DESC"));
    if (impreso.isEmpty())
        return;
    // The setting is searched for words, not compared whole, and the block is tested before the
    // warning, so it wins if both words appear.
    if (control.contains(QLatin1String("Bloqueo"))) {
        MensajeAviso(QStringLiteral("¡El documento actual no puede ser eliminado porque ha sido "
                                    "impreso previamente!"));
        Abort();
    }
    if (control.contains(QLatin1String("Advertencia"))) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡El documento actual ha sido impreso previamente! "
                                           "¿Está seguro de que desea eliminarlo?"),
                            QStringLiteral("NO"), respuesta);
        if (!EsSI(respuesta))
            Abort();
    }
}

// One unsaved row of a form. `tabla` is null for a dataset without a keyed table; both pointers
// belong to the form's objects and are only borrowed.
struct TDataSetPendiente {
    TDataSet* dataSet;
    TXOQTable* tabla;
};

QList<TDataSetPendiente> DataSetsPendientes(QObject* form)
{
    QList<TDataSetPendiente> pendientes;
    // A dataset left in key-search state counts as pending too, along with edits and insertions.
    auto pendiente = [](TDataSet* ds) {
        return ds && (ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey);
    };
    for (QObject* hijo : form->findChildren<QObject*>()) {
        if (auto* tabla = qobject_cast<TXOQTable*>(hijo)) {
            if (pendiente(tabla->DataSet()))
                pendientes.append({tabla->DataSet(), tabla});
        } else if (auto* ds = qobject_cast<TDataSet*>(hijo)) {
            // The dataset of a keyed table can turn up among the children as well; it is left to
            // the table's own entry so that it is not listed, and saved, twice.
            if (!TablaDeDataSet(ds) && pendiente(ds))
                pendientes.append({ds, nullptr});
        }
    }
    return pendientes;
}

// What the user knows the pending rows by: the descriptions the definition files give their
// tables, each once ("Albaranes de venta, Líneas de albaranes de venta"). Empty when none has
// one (a query, a table of no definition file): the window's caption then says it alone.
QString DescripcionPendientes(const QList<TDataSetPendiente>& pendientes)
{
    const QFileInfo archivo(RutaArchivoDATABASETXT());
    if (!archivo.exists())
        return {};
    const QString definiciones = GetArchivoCfgEstandar(archivo.absolutePath());
    QStringList descripciones;
    for (const TDataSetPendiente& p : pendientes) {
        // A plain dataset has no table name to look up, so it adds no description.
        if (!p.tabla)
            continue;
        QString nombre = p.tabla->TableName();
        // Definition files are asked without the owner prefix: "dbo.VENTAS" is looked up as
        // "VENTAS".
        if (nombre.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
            nombre.remove(0, 4);
        const QString descripcion = DescripcionTablaArchivoCfg(nombre, definiciones);
        if (!descripcion.isEmpty() && !descripciones.contains(descripcion))
            descripciones << descripcion;
    }
    return descripciones.join(QStringLiteral(", "));
}

// Saves through the keyed table where there is one, so that its own Post runs rather than the bare
// dataset's.
void Grabar(const TDataSetPendiente& p)
{
    if (p.tabla)
        p.tabla->Post();
    else
        p.dataSet->Post();
}

// The window a control belongs to: its nearest form, or its top-level window.
QWidget* VentanaDe(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (qobject_cast<TForm*>(w))
            return w;
    }
    return control ? control->window() : nullptr;
}

// For a list or grid view the text is that of the first column in row Index; a row that does not
// exist gives an empty text.
QString TextoElemento(QWidget* Control, int Index)
{
    if (auto* combo = qobject_cast<QComboBox*>(Control))
        return combo->itemText(Index);
    if (auto* vista = qobject_cast<QAbstractItemView*>(Control); vista && vista->model())
        return vista->model()->index(Index, 0).data().toString();
    return {};
}

// Texts at a corner are laid out from the rectangle's top-left, as the canvas wrote them.
void EscribirEnEsquina(QPainter& Canvas, const QRect& Rect, const QString& Texto)
{
    Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Texto);
}

const QString kTEXTO = QStringLiteral("TEXTO");
const QString kNinguna = QStringLiteral("Ninguna");

// The key under which a control's look-up table is kept: operator controls per program.
QString ClaveBusqueda(const QString& nombre)
{
    // The name is compared in capitals but kept as written in the key: in a program file
    // "Ventas.exe", "edOperario" becomes "VENTAS.edOperario". Other controls use their plain name,
    // shared by the programs.
    if (!nombre.toUpper().contains(QLatin1String("OPERARIO")))
        return nombre;
    const QString programa =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    return programa + QLatin1Char('.') + nombre;
}

// Offers a list through the data module's hook and returns the chosen text, empty when the hook is
// unset. ModuloDatos is used without a test, so callers must have checked it, as OnDblClick does.
QString Seleccion(const QString& parametros, const QString& datos)
{
    if (!ModuloDatos->SeleccionOpciones)
        return {};
    return QuitarCRLFFinal(ModuloDatos->SeleccionOpciones(parametros, datos));
}

// "Localizar una tabla adecuada ahora": a table of the company database, kept for the control
// when the user agrees.
QString LocalizarTabla(const QString& clave, const QString& palabras)
{
    const QStringList tablas = GetTablasFromArchivoCfg(ConfiguracionInicio().PathBaseDatosGeneral,
                                                       QStringLiteral("ExcluirTablasBDGeneral"));
    const QString tabla = Seleccion(
        QStringLiteral("Titulo=Selección de Tabla\r\nFormato=0,0,300,0\r\nOpciones=Ordenada"),
        tablas.join(kCRLF));
    if (tabla.isEmpty())
        return {};
    QString respuesta;
    MensajeConfirmacion(
        QStringLiteral("El control ") + palabras + QStringLiteral(" se asociará con la tabla ") +
            tabla + QStringLiteral(" de forma permanente. ") + QStringLiteral("¿Está conforme?"),
        QStringLiteral("NO"), respuesta);
    // The answer decides only whether the table is remembered; it is returned either way, so the
    // present search goes ahead with it.
    if (EsSI(respuesta))
        ModuloDatos->SetTablaBusqueda(clave, tabla);
    return tabla;
}

// The first double-click of a control without a table: the user picks what to do.
QString ElegirTablaBusqueda(const QString& clave, const QString& nombre)
{
    // Returns the table to search now, or an empty text when there is nothing to search. What the
    // user picks is recognised by its text, so the labels in the list and in the comparisons below
    // must change together; the "*" before the first label is not part of the answer.
    const QString palabras = EntreComillas(SepararPalabras(nombre));
    const QString opcion = Seleccion(
        QStringLiteral(
            "Titulo=Seleccione una opción\r\nFormato=0,0,300,0\r\nDescripcion=Actualmente "
            "no existe una tabla de búsqueda asociada al control ") +
            palabras + QStringLiteral(". ") +
            QStringLiteral("Escoja la opción adecuada entre las siguientes:") + kCRLF +
            QStringLiteral("Opciones="),
        QStringLiteral("*Localizar una tabla adecuada ahora\r\nAsociar permanentemente la tabla "
                       "de Textos\r\nNo preguntar nunca más para este control"));
    if (opcion == QLatin1String("Localizar una tabla adecuada ahora"))
        return LocalizarTabla(clave, palabras);
    if (opcion == QLatin1String("Asociar permanentemente la tabla de Textos")) {
        ModuloDatos->SetTablaBusqueda(clave, kTEXTO);
        return kTEXTO;
    }
    // The mark is stored but an empty text returned: this double-click ends here, and later ones
    // find the mark and stop without asking.
    if (opcion == QStringLiteral("No preguntar nunca más para este control"))
        ModuloDatos->SetTablaBusqueda(clave, kNinguna);
    return {};
}

} // namespace

TXOQTable* TablaDeDataSet(TDataSet* DataSet)
{
    // The cast gives null for a null dataset and for one that is not the inner dataset of a
    // TXOQTable, so callers need no test of their own.
    auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet);
    return ds ? ds->Tabla() : nullptr;
}

void RegistrarActividad()
{
    UltimaActividad = QDateTime::currentDateTime();
}

// Replaces nulls in the row being saved with the neutral value of each type: empty text, zero or
// the empty date. Fields that already have a value are untouched, and types outside the list keep
// their null.
void DataSetBeforePostStandard(TDataSet* DataSet)
{
    if (!DataSet)
        return;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields(i);
        // Calculated and look-up fields are not stored in the row, so only data fields are filled.
        if (f->FieldKind() != fkData || !f->IsNull())
            continue;
        // The guard is inside the loop, so a field that rejects its value does not stop the
        // remaining ones.
        try {
            switch (f->DataType()) {
            case ftString:
            case ftFixedChar:
            case ftMemo:
                f->SetAsString(QStringLiteral(""));
                break;
            case ftSmallint:
            case ftInteger:
                f->SetAsInteger(0);
                break;
            case ftFloat:
                f->SetAsFloat(0);
                break;
            case ftDateTime:
                f->SetAsDateTime(FieldText::EmptyDate());
                break;
            default:
                break;
            }
        } catch (const std::exception&) {
            // the field keeps its null; the next one is handled
        }
    }
}

// Runs when the row is already stored. It may open the window of user fields and, for a keyed
// table, that of document responsibility; each depends on its setting and on a hook being set.
void DataSetAfterPostStandard(TfGENEINIC& marco, TDataSet* DataSet)
{
    RegistrarActividad();
    if (!DataSet)
        return;
    const QString tabla = NombreTablaDataSet(DataSet);
    QObject* propietario = PropietarioDataSet(DataSet);
    // Rows saved from the window fFACTFAC3 and tables of the general database are left out. A
    // dataset whose table name cannot be found counts as business data.
    const bool negocio =
        !(propietario && propietario->objectName() == QLatin1String("fFACTFAC3")) &&
        !(!tabla.isEmpty() && EsTablaBaseDatosGeneral(tabla));
    if (!negocio)
        return;
    if (ModuloDatos &&
        EsSI(ModuloDatos->ParamGeneralTexto(QStringLiteral("SolicitarCamposUsuario"))) &&
        marco.VisualizarCamposUsuarioRegistro)
        marco.VisualizarCamposUsuarioRegistro(DataSet);
    TXOQTable* xoq = TablaDeDataSet(DataSet);
    if (!xoq || !ModuloDatos || !EsSI(ConfiguracionInicio().ResponsabilidadDocumentalActivada))
        return;
    const QString clave = ClaveRegistroActual(DataSet);
    // The position text can end in a separator, so the key is looked up with and without its last
    // character: "A|12|" and "A|12". An empty key is not shortened, because chopped() needs at
    // least one character.
    const QString clave2 = clave.isEmpty() ? clave : clave.chopped(1);
    const QString existe = ValorSQL(
        QStringLiteral("SELECT NombreTabla FROM RESPDOC   WHERE NombreTabla= ") +
        EntreComillas(NombreTablaOriginal(xoq->TableName())) +
        QStringLiteral("    AND ((ClaveTabla = ") + EntreComillas(clave) + QStringLiteral(") ") +
        QStringLiteral("      OR (ClaveTabla = ") + EntreComillas(clave2) + QStringLiteral(")) "));
    // The window opens only while the row has no entry in RESPDOC, so saving a document again does
    // not ask again.
    if (existe.isEmpty() && marco.VisualizarResponsabilidadDocumental)
        marco.VisualizarResponsabilidadDocumental(xoq);
}

void ComprobarControlImpresionEliminar(const QString& NombreTabla, const QString& Clave)
{
    ComprobarControlImpresion(NombreTabla, Clave);
}

// Checks a deletion in a fixed order: print control, documents that name the master, associated
// records. Datasets without a keyed table and tables of the general database skip all three,
// though the activity is still recorded.
void DataSetBeforeDeleteStandard(TfGENEINIC& marco, TDataSet* DataSet)
{
    RegistrarActividad();
    TXOQTable* tabla = TablaDeDataSet(DataSet);
    if (!tabla || !ModuloDatos || (tabla->Database() && tabla->Database() == marco.DatabaseGeneral))
        return;
    QString nombre = tabla->TableName();
    nombre.remove(QStringLiteral("dbo."));
    QString clave = ModuloDatos->PosicionActual(DataSet);
    // Here the key loses its final separator before the change: "A;12;" becomes "A|12".
    if (clave.endsWith(QLatin1Char(';')))
        clave.chop(1);
    clave.replace(QLatin1Char(';'), QLatin1Char('|'));
    ComprobarControlImpresion(nombre, clave);
    // Every road that deletes a master (one record, multiple deletion) meets the documents
    // that name it here; the window's own commands refuse before they start.
    TField* campoClave = tabla->IndexFieldCount() == 1
                             ? DataSet->FindField(tabla->NombresCamposIndice.first())
                             : nullptr;
    if (campoClave && !DataSet->IsEmpty()) {
        const QVariant valor = campoClave->Value();
        const QString motivo = MotivoNoEliminarMaestro(nombre, valor);
        if (!motivo.isEmpty()) {
            MensajeAviso(motivo);
            Abort();
        }
        // Reached only when nothing prevents the deletion, so a refused code is not remembered.
        RecordarCodigoEliminado(nombre, valor);
    }
    // Comes last because it acts on other records; the checks that can refuse the deletion must be
    // over by then.
    if (!ModuloDatos->EliminarRegistrosAsociados(tabla))
        Abort();
}

// Resolves the print control in two steps, the general parameter and then the printed form. With
// "Por Impreso (Advertencia)" and a form set to "Por Defecto" the result is the text in brackets,
// "Advertencia"; a form with its own setting returns that one. No data module, no parameter or no
// recorded print means no control.
QString GetControlImpresionEfectivo(const QString& NombreTabla)
{
    const QString general =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("ControlImpresionGeneral"))
                    : QString();
    if (general.isEmpty())
        return kNinguno;
    if (!general.contains(QLatin1String("Por Impreso")))
        return general;
    // The form is that of the newest print recorded for the table, whichever document it was for.
    const QString formato = ValorSQL(
        QStringLiteral("SELECT TOP 1 IMPRESO.ControlImpresion   FROM CTRLIMPR   JOIN IMPRESO ON "
                       "CTRLIMPR.CodigoImpreso = IMPRESO.Codigo   WHERE "
                       "IMPRESO.TablaControlImpresion = ") +
        EntreComillas(NombreTabla) + QStringLiteral("  ORDER BY Fecha DESC, Hora DESC, Id DESC"));
    if (formato.isEmpty())
        return kNinguno;
    if (formato != QLatin1String("Por Defecto"))
        return formato;
    return ExtraerEntre(general, QStringLiteral("("), QStringLiteral(")"));
}

// Settles unsaved rows before a form closes. CanClose is only ever set to false here, so the
// caller must pass it in as true.
void FormCloseQueryStandard(QObject* Sender, bool& CanClose)
{
    if (!Sender)
        return;
    // Each lookup may find nothing, and deleting a null pointer does nothing.
    for (const char* nombre :
         {"pbContextMenuPanelControl", "PanelPopupMainMenu1", "PopupMainMenu1"})
        delete Sender->findChild<QObject*>(QLatin1String(nombre));
    QList<TDataSetPendiente> pendientes = DataSetsPendientes(Sender);
    // A new row the user has not touched (only its defaults, as continuous entry starts the
    // next one after a save) holds nothing to lose: it goes without a question.
    pendientes.removeIf([](const TDataSetPendiente& p) {
        // An insertion without changes is cancelled inside the filter itself, so the rows that
        // remain are exactly those the question is about.
        if (p.dataSet->State() != dsInsert || p.dataSet->Modified())
            return false;
        p.dataSet->Cancel();
        return true;
    });
    if (pendientes.isEmpty())
        return;
    // The datasets' component names ("Table1") mean nothing to the user.
    const QString descripciones = DescripcionPendientes(pendientes);
    const QString titulo = Sender->isWidgetType() ? static_cast<QWidget*>(Sender)->windowTitle()
                                                  : Sender->objectName();
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Hay registros de ") + titulo +
                            (descripciones.isEmpty() ? QString()
                                                     : QStringLiteral(" (") + descripciones +
                                                           QLatin1Char(')')) +
                            QStringLiteral(" cuya grabación no ha sido confirmada. ¿Desea "
                                           "cancelar la grabación?"),
                        QStringLiteral("NO"), respuesta);
    // The question is whether to cancel, so yes discards the rows and another answer saves them. A
    // row whose first field is empty is discarded even when the user wants to save.
    for (const TDataSetPendiente& p : pendientes) {
        const bool conValor =
            p.dataSet->FieldCount() > 0 && !p.dataSet->Fields(0)->AsString().isEmpty();
        if (EsSI(respuesta) || !conValor) {
            p.dataSet->Cancel();
            continue;
        }
        try {
            // A failure does not end the loop: the other rows are still saved or cancelled, and
            // the window stays open for the one that failed.
            Grabar(p);
        } catch (const std::exception& e) {
            // Closing now would lose the user's row: the window stays open with it.
            MensajeAviso(QString::fromUtf8(e.what()));
            CanClose = false;
        }
    }
}

// While the window fGENEDOCE is visible, moving to another row runs the form's document command
// again, as if its menu entry had been clicked. Otherwise scrolling costs only the search for that
// window.
void TablaAfterScroll(TDataSet* DataSet)
{
    QObject* form = PropietarioDataSet(DataSet);
    if (!form || !VentanaAbierta(QStringLiteral("fGENEDOCE")))
        return;
    InvocarOperacion(form, "DocumentacionElectronica1Click",
                     form->findChild<QObject*>(QStringLiteral("DocumentacionElectronica1")));
}

void OnFormResize(QObject* Sender)
{
    auto* form = qobject_cast<QWidget*>(Sender);
    if (!form)
        return;
    // The focused control is passed on as the sender, and the form itself when nothing has the
    // focus.
    QObject* activo = form->focusWidget();
    InvocarOperacion(form, "FormResize", activo ? activo : Sender);
    if (form->isMinimized())
        form->update();
}

// Paints one panel by hand only when no style is available; with a style, DefaultDraw hands the
// painting back. A panel number outside the bar is ignored.
void OnStatusBarDrawPanel(TStatusBar* StatusBar, int Panel, QPainter& Canvas, const QRect& Rect,
                          bool& DefaultDraw)
{
    if (!StatusBar || Panel < 0 || Panel >= StatusBar->Panels().Count())
        return;
    if (EstiloDisponible()) {
        DefaultDraw = true;
        return;
    }
    const TTemaAplicacion& tema = TemaAplicacion();
    // Child windows of the MDI area and other windows have separate background colours in the
    // theme, so the bar's own window is looked up first.
    const TColor color =
        EsVentanaHijaMDI(VentanaDe(StatusBar)) ? tema.ColorVentanaMDI : tema.ColorOtrasVentanas;
    Canvas.fillRect(Rect, QColorDeTColor(tema.GetStyleSystemColor(color), tema.Paleta));
    Canvas.setPen(StatusBar->palette().color(QPalette::WindowText));
    Canvas.setFont(StatusBar->font());
    EscribirEnEsquina(Canvas, Rect, StatusBar->Panels()[Panel]->Text());
}

// Gives the text of a decimal field: nothing for null, otherwise the value in the field's own
// format or, without one, in the general numeric template.
void OnGetTextFloat(TField* Sender, QString& Text, bool DisplayText)
{
    Q_UNUSED(DisplayText); // shown and edited alike
    if (!Sender)
        return;
    if (Sender->IsNull()) {
        Text.clear();
        return;
    }
    double valor = Sender->AsFloat();
    // Infinity and not-a-number have no digits to format, so they are shown as zero.
    if (!std::isfinite(valor))
        valor = 0;
    const QString formato = Sender->DisplayFormat.isEmpty() ? TModuloDatos::PlantillaNumericaStd
                                                            : Sender->DisplayFormat;
    Text = FieldText::FormatFloat(formato, valor);
}

// A memo's cell shows a mark instead of its text: " ->" in a colour suited to the theme when there
// is text, " ..." when it is empty. Cells of other types are not touched.
void DBGridDrawColumnCellStandard(QPainter& Canvas, const QRect& Rect, TField* Field)
{
    if (!Field || (Field->DataType() != ftMemo && Field->DataType() != ftWideMemo))
        return;
    const bool conTexto = !Field->AsString().isEmpty();
    // The grid goes on drawing with the same painter, so the pen is put back afterwards; otherwise
    // the colour would run into later cells.
    const QPen anterior = Canvas.pen();
    if (conTexto)
        Canvas.setPen(
            QColorDeTColor(TemaAplicacion().GetBetterColor(0x0000FF), TemaAplicacion().Paleta));
    EscribirEnEsquina(Canvas, Rect.adjusted(0, 2, 0, 0),
                      conTexto ? QStringLiteral(" ->") : QStringLiteral(" ..."));
    Canvas.setPen(anterior);
}

void OnDrawItemStandard(QWidget* Control, int Index, QPainter& Canvas, const QRect& Rect)
{
    // The background comes from the brush already set on the painter, so the caller must choose it
    // before the call, for example for a selected row.
    Canvas.fillRect(Rect, Canvas.brush());
    const QString texto = TextoElemento(Control, Index);
    // The item is translated only for display; the control keeps its own text. Without a data
    // module the text is drawn as it is.
    EscribirEnEsquina(Canvas, Rect,
                      ModuloDatos && !texto.isEmpty() ? ModuloDatos->GetCamposIdioma(texto)
                                                      : texto);
}

// Fills an edit from its look-up table: the stored table is used if there is one, otherwise the
// user is asked, and the chosen code goes into the edit. Senders that are not line edits are
// ignored.
void OnDblClick(QObject* Sender)
{
    auto* edit = qobject_cast<QLineEdit*>(Sender);
    if (!edit || !ModuloDatos)
        return;
    const QString nombre = edit->objectName();
    const QString clave = ClaveBusqueda(nombre);
    QString tabla = ModuloDatos->GetTablaBusqueda(clave);
    if (tabla.isEmpty())
        tabla = ElegirTablaBusqueda(clave, nombre);
    // Stops without a message when no table was picked, when the control is marked never to ask,
    // or when the search hook is unset.
    if (tabla.isEmpty() || tabla == kNinguna || !BusquedaRegistroEdit)
        return;
    const QString codigo = BusquedaRegistroEdit(tabla);
    if (codigo.isEmpty())
        return; // nothing chosen: the edit keeps its text
    // For the table of texts the edit receives the text behind the code, not the code itself.
    if (tabla == kTEXTO)
        edit->setText(ValorSQL(QStringLiteral("SELECT Texto FROM TEXTO WHERE Codigo = ") +
                               EntreComillas(codigo)));
    else
        edit->setText(codigo);
}
