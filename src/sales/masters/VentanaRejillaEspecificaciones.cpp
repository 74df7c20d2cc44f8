/*
 * Shows one master code at the top and a grid of working rows for it, with a second grid holding
 * the range lines of the current row. Accepting a code, stepping with the arrows, searching or
 * switching mode leads to CargarDatos, which creates the working table on first use, checks the
 * code, fills the table through Cargar and refreshes the grid. Editing a row goes the other way:
 * the post of the working row is intercepted and first saved through m_esp. Moving between rows
 * re-ranges the second grid. Temporal and m_esp stay null until the first load, so handlers depend
 * on that order.
 */
#include "sales/masters/VentanaRejillaEspecificaciones.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "sales/masters/EspecificacionesClienteArticulo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{
// The main grid's cells in the window's colours and texts.
class TDelegadoEspecificaciones : public TDelegadoRejilla
{
public:
    TDelegadoEspecificaciones(TDBGrid* Grid, const TfRejillaEspecificaciones* Ventana)
        : TDelegadoRejilla(Grid), m_grid(Grid), m_ventana(Ventana)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // QStyledItemDelegate's version is called directly, so nothing TDelegadoRejilla might do
        // in this step runs here; colour and text come from the window.
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's row number is translated to a dataset row. A negative result, or a column
        // beyond the grid's list, has no cell behind it and keeps the default drawing.
        const int fila = m_grid->FilaDataSet(index.row());
        if (fila < 0 || index.column() >= m_grid->Columns.Count())
            return;
        const QString campo = m_grid->Columns.Items(index.column())->FieldName;
        // An invalid QColor is the window's way of saying "no special colour", and leaves the
        // palette untouched.
        const QColor color = m_ventana->ColorCelda(fila, campo);
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
        option->text = m_ventana->TextoCelda(fila, campo, option->text);
    }

private:
    TDBGrid* m_grid;
    const TfRejillaEspecificaciones* m_ventana;
};

// The record search of a table, restricted by a condition when one is given; tests answer
// through the data module's search.
QString BuscarCodigo(const QString& Tabla, const QString& Filtro)
{
    // When the data module's BusquedaTexto is set, the plain search is used even if a condition
    // was given, so the condition does not reach that search.
    if (Filtro.isEmpty() || (ModuloDatos && ModuloDatos->BusquedaTexto))
        return BuscarRegistroTabla(Tabla);
    // value(0) on an empty list gives an invalid variant and so an empty string, which both
    // callers treat as nothing chosen.
    return BuscarRegistroConFiltro(Tabla, 0, Filtro).toList().value(0).toString();
}
} // namespace


// Builds the widgets, the range table and the menu, but neither the working table nor any data:
// those wait for the first CargarDatos.
TfRejillaEspecificaciones::TfRejillaEspecificaciones(const QString& Nombre, const QString& TablaRangos,
                                                     const QList<TColumnaRejilla>& Columnas,
                                                     QWidget* parent)
    : TForm(parent)
{
    setObjectName(Nombre);
    auto* layout = new QVBoxLayout(this);
    auto* maestro = new QHBoxLayout;
    LBMaestro = new TLabel(this, QStringLiteral("Cliente"));
    LBMaestro->setObjectName(QStringLiteral("LBMaestro"));
    EditCodigoMaestro = new QLineEdit(this);
    EditCodigoMaestro->setObjectName(QStringLiteral("EditCodigoMaestro"));
    EditDescripcionMaestro = new QLineEdit(this);
    EditDescripcionMaestro->setObjectName(QStringLiteral("EditDescripcionMaestro"));
    EditDescripcionMaestro->setReadOnly(true);
    maestro->addWidget(LBMaestro);
    maestro->addWidget(EditCodigoMaestro);
    auto* spin = new QWidget(this);
    spin->setObjectName(QStringLiteral("SpinButton1"));
    auto* flechas = new QVBoxLayout(spin);
    flechas->setContentsMargins(0, 0, 0, 0);
    flechas->setSpacing(0);
    SpinButtonArriba = new TButton(spin, QStringLiteral("\u25B2"));
    SpinButtonAbajo = new TButton(spin, QStringLiteral("\u25BC"));
    for (QPushButton* b : {SpinButtonArriba, SpinButtonAbajo}) {
        // Without focus of their own, the arrows leave the cursor in the code box, so a click on
        // them does not trigger its editingFinished.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumHeight(12);
        flechas->addWidget(b);
    }
    // Up goes to the previous code and down to the next one.
    connect(SpinButtonArriba, &QPushButton::clicked, this, [this] { MoverMaestro(false); });
    connect(SpinButtonAbajo, &QPushButton::clicked, this, [this] { MoverMaestro(true); });
    maestro->addWidget(spin);
    maestro->addWidget(EditDescripcionMaestro, 1);
    // The button pointer is taken by reference because the lambda fills in the member itself.
    const auto boton = [this, maestro](QPushButton*& b, const char* nombre, const char* texto, const char* pista) {
        b = new TButton(this, QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        maestro->addWidget(b);
    };
    boton(pbGrid_Zoom, "pbGrid_Zoom", "Zoom", "Activar/Desactivar el zoom de rejilla");
    boton(pbConmutar_ModoArticuloCliente, "pbConmutar_ModoArticuloCliente", "Modo",
          "Activar/Desactivar el Modo Artículo/Cliente");
    boton(pbFiltrar_SoloEspecificaciones, "pbFiltrar_SoloEspecificaciones", "Solo Esp.",
          "Ver/No Ver Solo Especificaciones");
    boton(pbSalir, "pbSalir", "&Salir", "");
    for (QPushButton* b : {pbGrid_Zoom, pbConmutar_ModoArticuloCliente, pbFiltrar_SoloEspecificaciones})
        b->setCheckable(true);
    // Zoom starts pressed, and pressed means the range panel is hidden; P3's visibility is set
    // from this same state further down.
    pbGrid_Zoom->setChecked(true);
    layout->addLayout(maestro);

    m_columnas = Columnas;
    DBGrid1 = new TXOQDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    for (const TColumnaRejilla& c : Columnas) {
        TColumn* col = DBGrid1->Columns.Add();
        col->FieldName = QString::fromLatin1(c.Campo);
        col->Title.Caption = QString::fromUtf8(c.Titulo);
        // The code identifies the row when saving and when the cursor is put back after a refresh,
        // so it cannot be edited.
        col->ReadOnly = QLatin1String(c.Campo) == QLatin1String("Codigo");
    }
    layout->addWidget(DBGrid1, 3);

    P3 = new QWidget(this);
    P3->setObjectName(QStringLiteral("P3"));
    auto* rangos = new QVBoxLayout(P3);
    EspecificacionRango = new TXOQTable(this);
    EspecificacionRango->SetName(QStringLiteral("EspecificacionRango"));
    // The range table is only named here; FilaCambiada opens it when the first row needs it.
    EspecificacionRango->SetTableName(NombreTablaReal(TablaRangos));
    DSEspecificacionRango = new TXOQDataSource(this);
    DSEspecificacionRango->setObjectName(QStringLiteral("DSEspecificacionRango"));
    DSEspecificacionRango->SetTabla(EspecificacionRango);
    DBGrid2 = new TXOQDBGrid(P3);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    for (const auto& [campo, titulo] :
         {std::pair{"DesdeFecha", "Desde Fecha"}, std::pair{"HastaFecha", "Hasta Fecha"},
          std::pair{"DesdeCantidad", "Desde Cantidad"}, std::pair{"HastaCantidad", "Hasta Cantidad"},
          std::pair{"PrecioVenta", "Precio Venta"}, std::pair{"DtoLinea1", "%-Dto 1"},
          std::pair{"DtoLinea2", "%-Dto 2"}, std::pair{"DtoLinea3", "%-Dto 3"},
          std::pair{"Comision", "Comisión"}}) {
        TColumn* col = DBGrid2->Columns.Add();
        col->FieldName = QString::fromLatin1(campo);
        col->Title.Caption = QString::fromUtf8(titulo);
    }
    DBGrid2->SetDataSource(DSEspecificacionRango);
    rangos->addWidget(DBGrid2);
    layout->addWidget(P3, 1);
    P3->setVisible(!pbGrid_Zoom->isChecked());

    PopupMenu1 = new TPopupMenu(this);
    const auto item = [this](const char* nombre, const char* texto, std::function<void()> accion) {
        auto* i = new TMenuItem(PopupMenu1, QString::fromUtf8(texto));
        i->SetName(QString::fromLatin1(nombre));
        i->OnClick = [accion](QObject*) { accion(); };
        PopupMenu1->Items()->Add(i);
        return i;
    };
    // The commands with a key work anywhere in the window.
    const auto atajo = [this](TMenuItem* i, const char* tecla) {
        i->SetShortCut(QKeySequence(QString::fromLatin1(tecla)));
        // This context covers the widget that owns the action and its children. The action must
        // therefore also be added to the window, not just to the popup menu.
        i->Action()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(i->Action());
    };
    const auto filtrar = [this, atajo](const char* nombre, const char* texto, const char* tecla) {
        auto* i = new TMenuItem(PopupMenu1, QString::fromUtf8(texto));
        i->SetName(QString::fromLatin1(nombre));
        // Sender is passed on, unlike in the other entries, because the three value filters share
        // this one handler and call.
        i->OnClick = [this](QObject* Sender) {
            if (fGENEINIC && Temporal)
                fGENEINIC->FiltrarRegistrosporValorClick(Sender, DBGrid1);
        };
        PopupMenu1->Items()->Add(i);
        atajo(i, tecla);
    };
    item("FiltrarRegistros1", "&Filtrar Registros...", [this] {
        if (Temporal)
            FiltrarRegistros(Temporal);
    });
    filtrar("FiltrarRegistrosporValorIgualA", "Filtrar Registros por Valor &Igual a...", "Ctrl+I");
    filtrar("FiltrarRegistrosporValorDesde", "Filtrar Registros por Valor &Desde...", "Ctrl+D");
    filtrar("FiltrarRegistrosporValorHasta", "Filtrar Registros por Valor &Hasta...", "Ctrl+H");
    atajo(item("IrARegistro1", "Ir a un Registro (&Buscar)...", [this] { IrARegistroClick(); }), "Ctrl+B");
    item("InicializarValor1", "I&nicializar el Valor de Toda la Columna", [this] { InicializarValorColumnaClick(); });
    item("AsignarValor1", "Asignar &Valor a Toda la Columna...", [this] { AsignarValorColumnaClick(); });
    PopupMenu1->AsignarA(DBGrid1);
    DBGrid1->setItemDelegate(new TDelegadoEspecificaciones(DBGrid1, this));
    if (auto* e = EventosDe(EditCodigoMaestro))
        e->OnDblClick = [this](QObject*) { BuscarMaestroClick(); };

    // editingFinished comes on Enter and on loss of focus. When the focus has gone to the exit
    // button the load is skipped, so leaving does not first check a half-typed code.
    connect(EditCodigoMaestro, &QLineEdit::editingFinished, this, [this] {
        if (!pbSalir->hasFocus())
            CargarDatos();
    });
    connect(pbConmutar_ModoArticuloCliente, &QPushButton::clicked, this,
            [this] { pbConmutar_ModoArticuloClienteClick(); });
    // The button has already toggled when clicked arrives. Ranges are set again so that the panel,
    // when it appears, matches the current row.
    connect(pbGrid_Zoom, &QPushButton::clicked, this, [this] {
        P3->setVisible(!pbGrid_Zoom->isChecked());
        FilaCambiada();
    });
    connect(pbFiltrar_SoloEspecificaciones, &QPushButton::clicked, this, [this] {
        // A row passes with either mark: one with HayEspecificacion 'NO' and
        // HayEspecificacionRango 'SI' stays visible. The button state then decides whether the
        // condition is applied.
        Temporal->SetFilter(QStringLiteral("HayEspecificacion = 'SI' OR HayEspecificacionRango = 'SI'"));
        Temporal->SetFiltered(pbFiltrar_SoloEspecificaciones->isChecked());
        Temporal->Refresh();
    });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
}

// The dataset is closed before the table under it is dropped.
TfRejillaEspecificaciones::~TfRejillaEspecificaciones()
{
    if (Temporal)
        Temporal->Close();
    if (m_esp)
        m_esp->EliminarTabla();
}

// Creates the physical working table through m_esp, then opens a dataset on it. With either
// database unavailable it leaves m_esp null, so the next CargarDatos tries again.
void TfRejillaEspecificaciones::CrearTablaTrabajo()
{
    if (!fGENEINIC || !fGENEINIC->Database || !fGENEINIC->DatabaseGeneral)
        return;
    QString nombre = NombreTablaTemporal(this, 1);
    // The fallback name replaces the first letter of the object name: fEjemplo would give
    // TEMPEjemplo.
    if (nombre.isEmpty())
        nombre = QStringLiteral("TEMP") + objectName().mid(1);
    m_esp = CrearEspecificaciones(nombre);
    if (!m_esp->CrearTabla()) {
        MensajeAviso(m_esp->Error);
        return;
    }
    Temporal = new TXOQTable(this);
    Temporal->SetName(QStringLiteral("Temporal"));
    Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
    Temporal->SetTableName(nombre);
    // Posting a working row is the moment its specification is saved; see AntesDeGrabarFila.
    Temporal->DataSet()->BeforePost = [this](TDataSet* ds) { AntesDeGrabarFila(ds); };
    // Rows come from Cargar, one set per master, so inserting or deleting in the grid is stopped
    // by throwing before it happens.
    Temporal->DataSet()->BeforeInsert = [](TDataSet*) { throw EAbort(); };
    Temporal->DataSet()->BeforeDelete = [](TDataSet*) { throw EAbort(); };
    Temporal->DataSet()->AfterScroll = [this](TDataSet*) { FilaCambiada(); };
    DSDetalle = new TXOQDataSource(this);
    DSDetalle->setObjectName(QStringLiteral("DSDetalle"));
    DSDetalle->SetTabla(Temporal);
    DSDetalle->AutoEdit = true;
    DBGrid1->SetDataSource(DSDetalle);
    // Opened last, with the events and the grid already connected, so that they follow the dataset
    // from its first row.
    Temporal->Open();
}

bool TfRejillaEspecificaciones::ModoArticulo() const
{
    return pbConmutar_ModoArticuloCliente->isChecked();
}

// The typed code belongs to the other kind of master and is dropped. The load has to be forced:
// box and remembered code are now both empty, and the equality test in CargarDatos would otherwise
// return at once.
void TfRejillaEspecificaciones::pbConmutar_ModoArticuloClienteClick(QObject*)
{
    EditCodigoMaestro->clear();
    CodigoMaestroAnt.clear();
    CargarDatos(true);
}

// Reloads the grid for the code in the box. Forzar skips the comparison with the last code, for
// when the mode has changed rather than the text.
void TfRejillaEspecificaciones::CargarDatos(bool Forzar)
{
    if (!m_esp && Temporal == nullptr)
        CrearTablaTrabajo();
    const QString codigo = EditCodigoMaestro->text().trimmed();
    // editingFinished can arrive twice for one entry, on Enter and then on loss of focus; a text
    // equal to the remembered one ends here.
    if (!m_esp || (!Forzar && codigo == CodigoMaestroAnt))
        return;
    const bool articulo = ModoArticulo();
    AplicarModo(articulo);
    // Remembered before the check, so a refused code is not checked again by a later event until
    // the text changes.
    CodigoMaestroAnt = codigo;
    EditDescripcionMaestro->clear();
    QString maestro = codigo;
    // An empty code is valid: it skips the check and goes to Cargar as it is.
    if (!maestro.isEmpty()) {
        QString descripcion;
        // The code is passed as a variable and written back to the box afterwards, so the check
        // may adjust it. On refusal the description stays blank and Cargar is not called.
        if (!ComprobarMaestro(maestro, descripcion)) {
            EditCodigoMaestro->setFocus(Qt::OtherFocusReason);
            return;
        }
        EditCodigoMaestro->setText(maestro);
        EditDescripcionMaestro->setText(descripcion);
    }
    // A negative result means failure. The refresh still follows, so the grid shows what the
    // working table really holds.
    if (Cargar(articulo, maestro) < 0)
        MensajeAviso(m_esp->Error);
    Temporal->Refresh();
    Temporal->First();
    // Called directly too, so the ranges follow the new master without relying on a scroll event.
    FilaCambiada();
}

// Runs before each post of a working row and saves its editable values through m_esp; the post
// goes on only if that succeeds.
void TfRejillaEspecificaciones::AntesDeGrabarFila(TDataSet* ds)
{
    if (m_escribiendo || !m_esp)
        return;
    const QString codigo = ds->FieldByName(QStringLiteral("Codigo"))->AsString();
    QVariantMap valores;
    for (const QString& c : m_esp->CamposEditables())
        valores.insert(c, ds->FieldByName(c)->Value());
    // The grid posts the working row itself, with what was written.
    m_esp->EscribirFilaTrabajo = false;
    // The flag is off just for this call: m_esp would otherwise write the same working row that
    // the dataset is about to post.
    const bool grabada = m_esp->GrabarFila(codigo, valores);
    m_esp->EscribirFilaTrabajo = true;
    if (!grabada) {
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar los datos de la especificación!"));
        // Throwing cancels the post, so the working row never shows as stored a value that was not
        // saved.
        throw EAbort();
    }
    // The article's values come back into the emptied cells.
    const QVariantMap& fila = m_esp->UltimaFila;
    // The dataset is still before its post, so values set here go out with it. Names in UltimaFila
    // that the dataset lacks are skipped.
    for (auto it = fila.constBegin(); it != fila.constEnd(); ++it)
        if (TField* f = ds->FindField(it.key()))
            f->SetValue(it.value());
}

// Limits the range grid to the current row's lines. It runs on each scroll and after loads, and
// does nothing until the working table is open.
void TfRejillaEspecificaciones::FilaCambiada()
{
    if (!m_esp || !Temporal || !Temporal->Active())
        return;
    // With no rows the key is built from an empty code instead of reading a field of a row that is
    // not there.
    const QVariantList clave = ClaveRango(
        Temporal->IsEmpty() ? QString() : Temporal->FieldByName(QStringLiteral("Codigo"))->AsString());
    try {
        if (!EspecificacionRango->Active())
            EspecificacionRango->Open();
        // The same key as start and end keeps just the lines that match it exactly.
        EspecificacionRango->SetRange(clave, clave);
    } catch (const std::exception&) {
    }
}

// Adds a range line to the current row. The refresh brings in changes to the row's marks and may
// move the cursor, so the code is kept beforehand and located again.
void TfRejillaEspecificaciones::NuevaLineaRango()
{
    if (!m_esp || Temporal->IsEmpty())
        return;
    const QString codigo = Temporal->FieldByName(QStringLiteral("Codigo"))->AsString();
    if (!AgregarLineaRango(codigo)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar los datos de rango de la especificación!"));
        return;
    }
    Temporal->Refresh();
    Temporal->Locate(QStringLiteral("Codigo"), codigo);
    FilaCambiada();
}

// Writes one value to the selected column through m_esp, if that column is editable. Codes that
// could not be saved come back in a list and are named in a single message.
void TfRejillaEspecificaciones::AplicarColumna(const QVariant& Valor)
{
    TField* campo = DBGrid1->SelectedField();
    if (!m_esp || !campo || !m_esp->CamposEditables().contains(campo->FieldName()))
        return;
    TCursorEspera espera;
    // Kept before the refresh, so the user returns to the same row.
    const QString actual = Temporal->IsEmpty() ? QString() : Temporal->FieldByName(QStringLiteral("Codigo"))->AsString();
    const QStringList fallidas = m_esp->AsignarValorColumna(campo->FieldName(), Valor);
    Temporal->Refresh();
    Temporal->Locate(QStringLiteral("Codigo"), actual);
    if (!fallidas.isEmpty())
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar los datos de la especificación en: ") +
                     fallidas.join(QStringLiteral(", ")) + QStringLiteral("!"));
}

void TfRejillaEspecificaciones::AsignarValorColumnaClick(QObject*)
{
    TField* campo = DBGrid1->SelectedField();
    if (!campo)
        return;
    // The current cell's value is the starting text, and the dialog changes it in place.
    QString valor = campo->AsString();
    MensajePeticion(QStringLiteral("Introduzca el valor del campo ") + AbreviarNombreCampo(campo->FieldName()),
                    valor);
    // Blanking a whole column needs an explicit "SI"; the answer offered is "NO", and anything
    // else leaves the column as it was.
    if (valor.isEmpty()) {
        QString r;
        if (MensajeConfirmacion(QStringLiteral("¿Esta seguro que desea dejar el valor del campo en blanco?"),
                                QStringLiteral("NO"), r) != QLatin1String("SI"))
            return;
        AplicarColumna(QVariant());
        return;
    }
    // Floating-point columns get a parsed number; other types receive the text as typed.
    AplicarColumna(campo->DataType() == ftFloat ? QVariant(TextoANumero(valor)) : QVariant(valor));
}

void TfRejillaEspecificaciones::InicializarValorColumnaClick(QObject*)
{
    // An invalid variant stands for blank, the same value the assign command sends once blanking
    // is confirmed.
    AplicarColumna(QVariant());
}

void TfRejillaEspecificaciones::pbSalirClick(QObject*)
{
    close();
}

void TfRejillaEspecificaciones::IrARegistroClick(QObject*)
{
    if (!Temporal || !Temporal->Active())
        return;
    QString filtro;
    // false asks for the table behind the rows, true for the master's; the condition comes back in
    // filtro.
    const QString tabla = TablaBusqueda(false, filtro);
    const QString codigo = BuscarCodigo(tabla, filtro);
    // An empty code means nothing was chosen and gives no message; a chosen code absent from the
    // grid does.
    if (!codigo.isEmpty() && !Temporal->Locate(QStringLiteral("Codigo"), codigo))
        MensajeInformacion(QStringLiteral("No existe el registro"));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TfRejillaEspecificaciones::BuscarMaestroClick(QObject*)
{
    QString filtro;
    const QString tabla = TablaBusqueda(true, filtro);
    const QString codigo = BuscarCodigo(tabla, filtro);
    if (codigo.isEmpty())
        return;
    EditCodigoMaestro->setText(codigo);
    // setText does not emit editingFinished, so the load must be called explicitly.
    CargarDatos();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Reads a cell of any row without moving the dataset's cursor. Painting relies on this: moving it
// would fire AfterScroll and re-range the second grid. A missing field or a row out of bounds
// gives an invalid variant.
QVariant TfRejillaEspecificaciones::ValorFila(int Fila, const QString& Campo) const
{
    TDataSet* ds = Temporal ? Temporal->DataSet() : nullptr;
    const TField* f = ds ? ds->FindField(Campo) : nullptr;
    return f && Fila >= 0 && Fila < ds->RecordCount() ? ds->RowValue(Fila, f->Index()) : QVariant();
}

QColor TfRejillaEspecificaciones::ColorDesviacion()
{
    // TColor keeps red in the low byte, so 0x0000FF is red, before the theme adapts it.
    return QColorDeTColor(TemaAplicacion().GetBetterColor(0x0000FF), TemaAplicacion().Paleta);
}

QColor TfRejillaEspecificaciones::ColorRangos()
{
    // In the same byte order 0xFF0000 is blue.
    return QColorDeTColor(TemaAplicacion().GetBetterColor(0xFF0000), TemaAplicacion().Paleta);
}

// A pair with ranges marks its code and description; a specified pair, its values.
QColor TfRejillaEspecificaciones::ColorCelda(int Fila, const QString& Campo) const
{
    // The two marks are independent. With HayEspecificacion 'SI' and HayEspecificacionRango 'NO',
    // the code and description keep the normal colour and the remaining columns take the deviation
    // colour.
    const bool titulo = Campo == QLatin1String("Codigo") || Campo == QLatin1String("Descripcion");
    if (titulo)
        return ValorFila(Fila, QStringLiteral("HayEspecificacionRango")).toString() == QLatin1String("SI")
                   ? ColorRangos()
                   : QColor();
    return ValorFila(Fila, QStringLiteral("HayEspecificacion")).toString() == QLatin1String("SI")
               ? ColorDesviacion()
               : QColor();
}

// The delegate passes each cell's text through here; this version leaves it unchanged.
QString TfRejillaEspecificaciones::TextoCelda(int, const QString&, const QString& Texto) const
{
    return Texto;
}

// Steps to the neighbouring master with one query. From 120, next becomes SELECT MIN(Codigo) ...
// WHERE Codigo > 120 and previous MAX with Codigo < 120. From an empty box, next gives the lowest
// code and previous the highest.
void TfRejillaEspecificaciones::MoverMaestro(bool Siguiente)
{
    if (!fGENEINIC || !fGENEINIC->Database)
        return;
    QString filtro;
    const QString tabla = TablaBusqueda(true, filtro);
    const QString actual = EditCodigoMaestro->text().trimmed();
    // Customer codes are numbers: they follow each other as numbers.
    const bool numerico = tabla == QLatin1String("CLIENTE");
    QString sql = QStringLiteral("SELECT %1(Codigo) FROM %2 WHERE ").arg(Siguiente ? QStringLiteral("MIN") : QStringLiteral("MAX"), tabla);
    QVariantList valores;
    if (!actual.isEmpty()) {
        sql += Siguiente ? QStringLiteral("Codigo > ?") : QStringLiteral("Codigo < ?");
        // Bound as a number for customers so that 9 comes before 10; as text, "10" would sort
        // before "9".
        valores << (numerico ? QVariant(actual.toInt()) : QVariant(actual));
    } else {
        // An always-true condition keeps the WHERE valid, so the filter can be added with AND in
        // both cases.
        sql += QStringLiteral("1 = 1");
    }
    // The parentheses keep an OR inside the filter from escaping the code comparison.
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND (") + filtro + QLatin1Char(')');
    const TSqlResult r = fGENEINIC->Database->Conexion().Execute(sql, valores);
    // MIN and MAX over no rows still return one row, holding NULL. That is how the first or last
    // master is recognised, and the window stays where it is.
    if (!r.ok || r.rows.isEmpty() || r.rows[0][0].isNull())
        return;
    const QString codigo = r.rows[0][0].toString();
    if (codigo == actual)
        return;
    EditCodigoMaestro->setText(codigo);
    CargarDatos();
}
