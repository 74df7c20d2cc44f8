/*
 * Lets the user build, apply and store row filters for a table. Either form of FiltrarRegistros
 * sets NombreTabla and calls Mostrar, which makes sure that FILTRO exists, fills the controls and
 * runs the window modally; the table is touched only if the window is accepted. MemoFiltros holds
 * the working text throughout: conditions are appended to it, a stored filter replaces it, and
 * saving or applying reads it. NombreTabla has to be set first, because the stored filters are
 * read and written under that name. ListaCampos and ListaTiposCampo are filled together, so one
 * index serves both.
 */
#include "core/dialogs/TfGENEFILT.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace
{
const QString kIncorrecta = QStringLiteral("¡La lista de filtros es incorrecta! Inténtelo de nuevo.");

// Null until the start window has its database, so callers must test the result.
TSqlConnection* ConexionInicio()
{
    return fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr;
}

// A missing connection comes back as a failed result with no rows, so callers treat it like any
// other failed statement.
TSqlResult Sql(const QString& sentencia, const QVariantList& valores = {})
{
    TSqlConnection* c = ConexionInicio();
    if (!c) {
        TSqlResult r;
        r.ok = false;
        r.error = QStringLiteral("Sin conexión con la base de datos.");
        return r;
    }
    return c->Execute(sentencia, valores);
}

// Writes one statement under the transaction guard; false when it failed.
bool Grabar(const QString& sentencia, const QVariantList& valores)
{
    try {
        // Uses the database without a test of its own. The window's actions can rely on that
        // because Mostrar does not open the window unless AbrirFILTRO has found a connection.
        TTransaccion t(fGENEINIC->Database);
        const TSqlResult r = Sql(sentencia, valores);
        // A statement that touches no row counts as failed too, for instance an update of a filter
        // that somebody else has deleted meanwhile.
        if (!r.ok || r.rowsAffected == 0)
            return t.Fallar();
        return t.Confirmar();
    } catch (const std::exception&) {
        // Exceptions are turned into false, so the callers have a single kind of failure to
        // handle.
        return false;
    }
}
} // namespace

TfGENEFILT::TfGENEFILT(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEFILT"));
    SetCaption(QStringLiteral("Filtrar Registros de la Tabla"));
    setWindowFlag(Qt::Dialog);
    auto* menu = new QMenuBar(this);
    QMenu* archivo = menu->addMenu(QStringLiteral("&Archivo"));
    Guardar = archivo->addAction(QStringLiteral("&Guardar"), this, [this] { GuardarClick(); });
    GuardarComo = archivo->addAction(QStringLiteral("Guardar &Como..."), this, [this] { GuardarComoClick(); });
    Eliminar = archivo->addAction(QStringLiteral("&Eliminar"), this, [this] { EliminarClick(); });
    Salir = archivo->addAction(QStringLiteral("&Salir"), this, [this] { ModalResult = mrCancel; });
    EditDescripcionFiltro = new TComboBox(this);
    EditDescripcionFiltro->setObjectName(QStringLiteral("EditDescripcionFiltro"));
    // activated fires only when the user picks an entry. Filling the combo or setting its index
    // from code therefore does not overwrite the memo.
    connect(EditDescripcionFiltro, qOverload<int>(&QComboBox::activated), this,
            [this](int) { EditDescripcionFiltroClick(); });
    ListaCampos = new TComboBox(this);
    ListaCampos->setObjectName(QStringLiteral("ListaCampos"));
    Operador = new TComboBox(this);
    Operador->setObjectName(QStringLiteral("Operador"));
    // These texts are copied unchanged into the condition, so each must be a valid SQL operator.
    Operador->addItems({"=", "<", ">", ">=", "<=", "<>"});
    Valor = new TEdit(this);
    Valor->SetName(QStringLiteral("Valor"));
    pb_Agregar = new TBitBtn(this, QStringLiteral("&Agregar"));
    pb_Agregar->SetName(QStringLiteral("pb_Agregar"));
    pb_Agregar->setToolTip(QStringLiteral("Agregar el filtro a la lista"));
    pb_Agregar->OnClick = [this](QObject*) { pb_AgregarClick(); };
    MemoFiltros = new TMemo(this);
    MemoFiltros->setObjectName(QStringLiteral("MemoFiltros"));
    pbAplicar = new TBitBtn(this, QStringLiteral("&Aplicar"));
    pbAplicar->SetName(QStringLiteral("pbAplicar"));
    pbAplicar->setToolTip(QStringLiteral("Aplicar el filtro indicado"));
    // The button only closes the window with mrOk. The filter is applied afterwards, by the
    // FiltrarRegistros that opened it.
    pbAplicar->ModalResult = mrOk;
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("No aplicar el filtro"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    pbRestablecer = new TBitBtn(this, QStringLiteral("&Restablecer"));
    pbRestablecer->SetName(QStringLiteral("pbRestablecer"));
    pbRestablecer->setToolTip(QStringLiteral("Eliminar el filtro actual y aplicar"));
    // Has a handler in place of a fixed ModalResult because the memo must be emptied before the
    // window closes.
    pbRestablecer->OnClick = [this](QObject*) { pbRestablecerClick(); };

    auto* rejilla = new QGridLayout;
    auto etiqueta = [this](const QString& t) {
        auto* l = new TLabel(this);
        l->SetCaption(t);
        return l;
    };
    rejilla->addWidget(etiqueta(QStringLiteral("Descripción del Filtro")), 0, 0);
    rejilla->addWidget(EditDescripcionFiltro, 0, 1, 1, 3);
    rejilla->addWidget(etiqueta(QStringLiteral("Campo")), 1, 0);
    rejilla->addWidget(etiqueta(QStringLiteral("Operador")), 1, 1);
    rejilla->addWidget(etiqueta(QStringLiteral("Valor")), 1, 2);
    rejilla->addWidget(ListaCampos, 2, 0);
    rejilla->addWidget(Operador, 2, 1);
    rejilla->addWidget(Valor, 2, 2);
    rejilla->addWidget(pb_Agregar, 2, 3);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QWidget* b : {pbAplicar, pbRestablecer, pbCancelar})
        botones->addWidget(b);
    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(menu);
    principal->addLayout(rejilla);
    principal->addWidget(etiqueta(QStringLiteral("Filtro")));
    principal->addWidget(MemoFiltros, 1);
    principal->addLayout(botones);
    resize(ScaleValue(560), ScaleValue(360));
    DoCreate();
}

// Makes sure the table of stored filters exists, creating it on first use through CreacionTabla.
// If that function is not set or fails, the result is false and the window does not open.
bool TfGENEFILT::AbrirFILTRO()
{
    TSqlConnection* c = ConexionInicio();
    if (!c)
        return false;
    if (c->Catalogue().TableExists(QStringLiteral("FILTRO")))
        return true;
    return ModuloDatos && ModuloDatos->CreacionTabla &&
           ModuloDatos->CreacionTabla(QStringLiteral("FILTRO"), QLatin1Char('?') + c->DatabaseName());
}

// Reads the filters of the current table ordered by description. The order matters, as Mostrar
// offers the first one by default. A failed query gives an empty list.
QList<QPair<QString, QString>> TfGENEFILT::FiltrosGuardados()
{
    QList<QPair<QString, QString>> filtros;
    const TSqlResult r = Sql(QStringLiteral("SELECT Descripcion, Filtro FROM FILTRO WHERE NombreTabla = ? "
                                            "ORDER BY NombreTabla, Descripcion"),
                             {NombreTabla});
    for (const auto& fila : r.rows)
        filtros.append({fila.value(0).toString(), fila.value(1).toString()});
    return filtros;
}

void TfGENEFILT::MostrarGuardados(const QString& Seleccion)
{
    EditDescripcionFiltro->clear();
    for (const auto& f : FiltrosGuardados())
        EditDescripcionFiltro->addItem(f.first);
    const int i = EditDescripcionFiltro->findText(Seleccion);
    // With no name given the first entry is selected. A name that is not in the list gives -1,
    // which leaves the combo without a selection.
    EditDescripcionFiltro->setCurrentIndex(Seleccion.isEmpty() ? 0 : i);
}

void TfGENEFILT::FiltrarRegistros(TXOQTable* Tabla)
{
    if (!Tabla)
        return;
    // Drops any qualifier before the last dot, so "dbo.CLIENTE" stores its filters under
    // "CLIENTE".
    NombreTabla = Tabla->TableName().section(QLatin1Char('.'), -1).trimmed();
    if (!Mostrar(Tabla->DataSet(), Tabla->FiltroUsuario()))
        return;
    const QString texto = MemoFiltros->Text().trimmed();
    try {
        // The text is set before filtering is switched on, and an empty text switches it off. An
        // error thrown by any of these three calls ends in the same warning.
        Tabla->SetFiltroUsuario(texto);
        Tabla->SetFiltered(!texto.isEmpty());
        Tabla->First();
    } catch (const std::exception&) {
        MensajeAviso(kIncorrecta);
        // Filtering off: the table reads its rows without the refused text.
        try {
            Tabla->SetFiltroUsuario(QString());
            Tabla->SetFiltered(false);
            Tabla->First();
        } catch (const std::exception&) {
        }
    }
}

void TfGENEFILT::FiltrarRegistros(TDataSet* Tabla)
{
    if (!Tabla)
        return;
    // A plain data set has no table name to use, so its own name in upper case is the key for the
    // stored filters.
    NombreTabla = Tabla->Name().toUpper();
    if (!Mostrar(Tabla, Tabla->Filter()))
        return;
    const QString texto = MemoFiltros->Text().trimmed();
    try {
        Tabla->SetFilter(texto);
        Tabla->SetFiltered(!texto.isEmpty());
    } catch (const std::exception&) {
        MensajeAviso(kIncorrecta);
        // The refused text must not stay in force, so filtering is switched off and the rows are
        // shown unfiltered.
        Tabla->SetFiltered(false);
    }
    // The move to the first row comes after both outcomes, but only on an open data set.
    if (Tabla->Active())
        Tabla->First();
}

// Prepares the window, runs it and tells whether it was accepted. It changes nothing in the table:
// the result is left in MemoFiltros for the caller.
bool TfGENEFILT::Mostrar(TDataSet* Campos, const QString& FiltroActual)
{
    if (!AbrirFILTRO())
        return false;
    MostrarGuardados(QString());
    const auto guardados = FiltrosGuardados();
    // The filter in force comes first, then the first stored one, which is also the one selected
    // in the combo, and otherwise the memo is empty.
    MemoFiltros->SetText(!FiltroActual.isEmpty() ? FiltroActual
                         : guardados.isEmpty()   ? QString()
                                                 : guardados.first().second);
    ListaCampos->clear();
    ListaTiposCampo.clear();
    // Without a data set the loop does not run, and the window opens with no fields to choose.
    for (int i = 0; Campos && i < Campos->FieldCount(); ++i) {
        const TField* f = Campos->Fields(i);
        // A field passed over here is missing from both lists, which keeps their indexes in step.
        if (f->DataType() == ftMemo || f->Calculated() ||
            TModuloDatos::EsCampoNoVisibleUsuarioActual(f->FieldName()))
            continue;
        ListaCampos->addItem(f->FieldName());
        // The decimal types are noted as "ftFloat", so pb_AgregarClick has a single case for the
        // decimal comma.
        ListaTiposCampo << (f->DataType() == ftBCD || f->DataType() == ftFMTBcd
                                ? QStringLiteral("ftFloat")
                                : NombreTipoCampo(f->DataType()));
    }
    SetCaption(QStringLiteral("Filtrar Registros de la Tabla ") + NombreTabla);
    ListaCampos->setCurrentIndex(0);
    Valor->clear();
    ListaCampos->setFocus();
    const int r = ShowModal();
    // The types serve only while the window is open, and the next call fills them again for its
    // own table.
    ListaTiposCampo.clear();
    return r == mrOk;
}

void TfGENEFILT::pb_AgregarClick()
{
    // A memo holding only blanks would count as text further down, and the first condition would
    // then be preceded by " AND".
    if (MemoFiltros->Text().trimmed().isEmpty())
        MemoFiltros->clear();
    QString valor = Valor->Text();
    if (valor.isEmpty())
        return;
    const QString campo = ListaCampos->currentText();
    // With no field selected the index is -1, and value() then returns an empty type instead of
    // failing.
    const QString tipo = ListaTiposCampo.value(ListaCampos->currentIndex());
    if (tipo == QLatin1String("ftFloat")) {
        // The user types a decimal comma and SQL expects a point: "12,5" becomes "12.5".
        const int coma = valor.indexOf(QLatin1Char(','));
        if (coma >= 0)
            valor[coma] = QLatin1Char('.');
    } else if (tipo == QLatin1String("ftDateTime") || tipo == QLatin1String("ftDate")) {
        // Takes the literal written by ValorASQL, removes the quotes and keeps what stands before
        // the first space, so dates have the same format here as there.
        auto parteFecha = [](const QDateTime& f) {
            return ValorASQL(QVariant(f)).remove(QLatin1Char('\'')).section(QLatin1Char(' '), 0, 0);
        };
        // For a field with "Hora" in its name the user types only the time, which is joined to the
        // date of FechaVacia to make a complete value.
        if (campo.contains(QLatin1String("Hora"), Qt::CaseInsensitive)) {
            valor = parteFecha(FechaVacia()) + QLatin1Char(' ') + valor;
        } else {
            // The day comes first, and one or two digits are accepted: 5/3/2024 is the fifth of
            // March. A date such as 31/2/2024 is invalid, so it is reported and the memo stays
            // unchanged.
            const QDateTime fecha = QDateTime::fromString(valor.trimmed(), QStringLiteral("d/M/yyyy"));
            if (!fecha.isValid()) {
                MensajeAviso(QStringLiteral("¡La fecha de ") + SepararPalabras(campo) +
                             QStringLiteral(" es incorrecta! Repita por favor."));
                return;
            }
            valor = parteFecha(fecha);
        }
    }
    QString texto = MemoFiltros->Text();
    // Trailing line breaks are removed so that " AND" follows the last condition on its own line.
    while (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    // Conditions are joined one per line: after (Codigo > '5') a second one gives (Codigo > '5')
    // AND, and below it (Nombre = 'Ana').
    if (!texto.isEmpty())
        texto += QStringLiteral(" AND\n");
    // The value as one SQL literal (inner quotes doubled), whatever the user typed.
    texto += QLatin1Char('(') + campo + QLatin1Char(' ') + Operador->currentText() + QLatin1Char(' ') +
             EntreComillas(valor) + QLatin1Char(')');
    MemoFiltros->SetText(texto);
}

void TfGENEFILT::pbRestablecerClick()
{
    // Closing with mrOk and an empty memo takes the normal path of an accepted window, and there
    // an empty text switches the filter off.
    MemoFiltros->clear();
    ModalResult = mrOk;
}

void TfGENEFILT::EditDescripcionFiltroClick()
{
    const QString descripcion = EditDescripcionFiltro->currentText();
    // The filters are read again from the table, so the memo receives the text as stored now. If
    // the description is no longer there, the memo stays as it is.
    for (const auto& f : FiltrosGuardados())
        if (f.first == descripcion)
            MemoFiltros->SetText(f.second);
}

void TfGENEFILT::GuardarComoClick()
{
    QString descripcion;
    MensajePeticion(QStringLiteral("Introduzca la Descripción del Filtro: "), descripcion);
    // The description is cut to 100 characters, and one made only of blanks is treated as a
    // cancelled request.
    descripcion = descripcion.trimmed().left(100);
    if (descripcion.isEmpty())
        return;
    if (!Grabar(QStringLiteral("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) "
                               "VALUES (?, ?, ?, '')"),
                {NombreTabla, descripcion, MemoFiltros->Text()})) {
        MensajeAviso(QStringLiteral("¡Imposible grabar el registro!"));
        return;
    }
    // Reloads the combo with the new name selected. The memo already holds the text just stored.
    MostrarGuardados(descripcion);
}

void TfGENEFILT::GuardarClick()
{
    const QString descripcion = EditDescripcionFiltro->currentText();
    // With no stored filter selected there is nothing to update, so the text is saved as a new
    // one.
    if (descripcion.isEmpty()) {
        GuardarComoClick();
        return;
    }
    // The update finds its row by table and description. The warning appears for a failed
    // statement and also when no such row was left.
    if (!Grabar(QStringLiteral("UPDATE FILTRO SET Filtro = ? WHERE NombreTabla = ? AND Descripcion = ?"),
                {MemoFiltros->Text(), NombreTabla, descripcion}))
        MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
}

void TfGENEFILT::EliminarClick()
{
    const QString descripcion = EditDescripcionFiltro->currentText();
    if (descripcion.isEmpty())
        return;
    Grabar(QStringLiteral("DELETE FROM FILTRO WHERE NombreTabla = ? AND Descripcion = ?"),
           {NombreTabla, descripcion});
    // The list is read again whether or not the deletion succeeded, so it shows what is really
    // stored.
    MostrarGuardados(QString());
    // The memo follows the combo to the first remaining filter. When none is left, nothing matches
    // and the memo keeps its text.
    EditDescripcionFiltroClick();
}
