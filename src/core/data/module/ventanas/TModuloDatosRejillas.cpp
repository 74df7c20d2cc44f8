// Grid layouts: the columns a user arranged in a list window's grid, kept per window and grid
// in FILTRO, applied when the window opens, offered for saving when it closes.

#include "core/data/module/TModuloDatos.h"
#include "core/data/module/RejillasVista.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include "core/grid/ColumnasVista.h"

#include <QHeaderView>
#include <QTableView>

#include <memory>

namespace {

// Turns the columns of a grid into text and back, through two adapters that give the data grid and
// the plain item views one common shape. Applying a layout looks up the FILTRO row by a key of
// window and grid name and merges its text into the columns present at that moment. Moving a
// column puts the same key in ListaRejillasCambiadas, and saving takes it out again, so a save
// without a recorded move does nothing. GetConfiguracionGrid and SetConfiguracionGrid exchange a
// richer text, split by this separator, without touching FILTRO. The remaining methods size, add
// or measure data grid columns directly.
const QString kSeparador = QStringLiteral("$SEPARADOR$");

// Window "Ventas" with grid "Rejilla1" gives "Ventas.Rejilla1". The same text is the FILTRO key
// and the mark in ListaRejillasCambiadas, so a change of its form loses the saved layouts.
QString ClaveRejilla(const QString& NombreForm, const QObject* ElGrid)
{
    return NombreForm + QLatin1Char('.') + ElGrid->objectName();
}

// The grid's text colour as the program's colour numbers (blue in the high byte).
int ColorFuente(const QWidget* grid)
{
    // Each component takes eight bits: red 16, green 32 and blue 48 give 0x302010.
    const QColor c = grid->palette().color(QPalette::Text);
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

// Builds the font line of a layout, for instance "Font=Arial|10|", then the colour name, then
// "|fsBold" if it applies. With altoEnPixeles the size is written as a negative pixel height, so
// 13 pixels become -13 and cannot be mistaken for a point size.
QString LineaFuente(const QWidget* grid, bool altoEnPixeles)
{
    const QFont f = grid->font();
    const int tamano = altoEnPixeles ? -QFontInfo(f).pixelSize() : QFontInfo(f).pointSize();
    QString linea = "Font=" + f.family() + "|" + QString::number(tamano) + "|" +
                    NombreColor(ColorFuente(grid));
    if (f.bold())
        linea += "|fsBold";
    if (f.italic())
        linea += "|fsItalic";
    if (f.underline())
        linea += "|fsUnderline";
    if (f.strikeOut())
        linea += "|fsStrikeout";
    return linea;
}

// The value of the "Campos" line of a layout text (after its first "="), or nothing.
bool LineaCampos(const QString& texto, QString& valor)
{
    // Both line endings are accepted, so the text is read the same whether or not its carriage
    // returns were kept.
    const QStringList lineas = texto.split(QRegularExpression("\r\n|\n"));
    for (const QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // A line that starts with "=" has no name and is passed over. The name is compared without
        // regard to case or outer blanks.
        if (igual > 0 && linea.left(igual).trimmed().compare("Campos", Qt::CaseInsensitive) == 0) {
            // Only the first "=" splits the line, so a caption that contains one stays whole.
            valor = linea.mid(igual + 1);
            return true;
        }
    }
    return false;
}

// Reads a column width: " 120 " gives 120, while an empty or non-numeric text gives 50, so a
// damaged entry still yields a usable column.
int AnchoONumero(const QString& texto)
{
    bool ok = false;
    const int ancho = texto.trimmed().toInt(&ok);
    return ok ? ancho : 50;
}

// One column as plain data, independent of the widget. It is a copy, so it stays valid while
// Mostrar destroys and rebuilds the real columns.
struct TColumnaDisenada {
    QString Campo;
    QString Titulo;
    int Ancho = 64;
    bool Visible = true;
};

// A grid as the layout routines see it: its columns in display order, whether it can show a
// field, and how a list of columns is put on it. The data grid and the item views each have
// one, so that applying, saving and deleting a layout is the same rule for both.
class TColumnasRejilla
{
public:
    virtual ~TColumnasRejilla() = default;
    virtual QWidget* Rejilla() const = 0;
    // The order of the vector is the display order, and hidden columns are included. Saving relies
    // on both.
    virtual std::vector<TColumnaDisenada> Columnas() const = 0;
    virtual bool PuedeMostrar(const QString& campo) const = 0;
    // Takes the complete list in its final order. What happens to columns left out differs: the
    // data grid drops them, an item view keeps their sections.
    virtual void Mostrar(const std::vector<TColumnaDisenada>& columnas) = 0;
};

// The data grid: its column list is rebuilt; pick lists survive by field name, a caption
// with "..." gets the ellipsis button.
class TColumnasDBGrid : public TColumnasRejilla
{
public:
    // Keeps a plain pointer and does not own the grid. The adapters are made on the stack for one
    // operation, and the grid must outlive them.
    explicit TColumnasDBGrid(TXOQDBGrid* grid) : m_grid(grid) {}
    QWidget* Rejilla() const override { return m_grid; }
    std::vector<TColumnaDisenada> Columnas() const override
    {
        std::vector<TColumnaDisenada> columnas;
        for (int i = 0; i < m_grid->Columns.Count(); ++i) {
            TColumn* c = m_grid->Columns.Items(i);
            columnas.push_back({c->FieldName, c->Title.Caption, c->Width, c->Visible});
        }
        return columnas;
    }
    bool PuedeMostrar(const QString& campo) const override
    {
        TDataSet* ds = m_grid->DataSet();
        // Says no only when an open data set lacks the field. With no data set, or a closed one,
        // there is nothing to check against and the field is accepted.
        return !(ds && ds->Active() && !ds->FindField(campo));
    }
    void Mostrar(const std::vector<TColumnaDisenada>& columnas) override
    {
        // The pick lists must be collected before Clear, because they live in the columns it
        // removes. Keys are in upper case so that a layout with another spelling of the field name
        // still finds its list.
        std::map<QString, QStringList> listas;
        for (int i = 0; i < m_grid->Columns.Count(); ++i) {
            TColumn* c = m_grid->Columns.Items(i);
            if (!c->PickList.isEmpty())
                listas[c->FieldName.toUpper()] = c->PickList;
        }
        m_grid->Columns.Clear();
        for (const TColumnaDisenada& d : columnas) {
            TColumn* c = m_grid->Columns.Add();
            c->FieldName = d.Campo;
            c->Title.Caption = d.Titulo;
            c->Width = d.Ancho;
            c->Visible = d.Visible;
            if (d.Titulo.contains(QLatin1String("...")))
                c->ButtonStyle = cbsEllipsis;
            auto lista = listas.find(d.Campo.toUpper());
            if (lista != listas.end())
                c->PickList = lista->second;
        }
        m_grid->LayoutChanged();
    }

private:
    TXOQDBGrid* m_grid;
};

// An item view: its columns are the model's sections, named by the header's field role; a
// layout moves, sizes and hides sections (the captions stay the model's).
class TColumnasVista : public TColumnasRejilla
{
public:
    explicit TColumnasVista(QTableView* vista) : m_vista(vista) {}
    QWidget* Rejilla() const override { return m_vista; }
    std::vector<TColumnaDisenada> Columnas() const override
    {
        std::vector<TColumnaDisenada> columnas;
        const QHeaderView* cabecera = m_vista->horizontalHeader();
        // Goes by visual position and translates to the logical section, because the user may have
        // moved sections and the model's order would lose that.
        for (int v = 0; v < cabecera->count(); ++v) {
            const int l = cabecera->logicalIndex(v);
            const bool visible = !cabecera->isSectionHidden(l);
            // A hidden section reports a size of 0. The default size is taken instead, so that the
            // column does not come back with no width if it is shown later.
            columnas.push_back({Campo(l), Titulo(l),
                                visible ? cabecera->sectionSize(l) : cabecera->defaultSectionSize(), visible});
        }
        return columnas;
    }
    bool PuedeMostrar(const QString& campo) const override { return Seccion(campo) >= 0; }
    void Mostrar(const std::vector<TColumnaDisenada>& columnas) override
    {
        QHeaderView* cabecera = m_vista->horizontalHeader();
        // Advances only for sections that exist, so a skipped field leaves no gap.
        int posicion = 0;
        for (const TColumnaDisenada& d : columnas) {
            const int l = Seccion(d.Campo);
            if (l < 0)
                continue;
            // Filling positions from the left never disturbs those already placed. With sections
            // A, B, C and the layout C, A, first C goes to 0, giving C, A, B, then A stays at 1.
            // B, which is not named, ends up on the right.
            cabecera->moveSection(cabecera->visualIndex(l), posicion++);
            cabecera->resizeSection(l, d.Ancho);
            cabecera->setSectionHidden(l, !d.Visible);
        }
    }

private:
    QString Campo(int seccion) const
    {
        const QAbstractItemModel* m = m_vista->model();
        return m ? m->headerData(seccion, Qt::Horizontal, RolCampoColumna).toString() : QString();
    }
    QString Titulo(int seccion) const
    {
        const QAbstractItemModel* m = m_vista->model();
        return m ? m->headerData(seccion, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    }
    // Finds the logical section of a field, or -1. An empty name never matches; otherwise it would
    // hit the first section whose model gives no field name.
    int Seccion(const QString& campo) const
    {
        for (int l = 0; l < m_vista->horizontalHeader()->count(); ++l)
            if (!campo.isEmpty() && Campo(l).compare(campo, Qt::CaseInsensitive) == 0)
                return l;
        return -1;
    }

    QTableView* m_vista;
};

void AvisoCampoCambiado(const QString& campo)
{
    MensajeAviso("El nombre del campo " + campo +
                 " ha cambiado, se recomienda Restaurar la Configuración Original de la "
                 "Rejilla");
}

// The saved "Campos" value over the designed columns: the saved order, widths and captions,
// the designed visibility; a field the grid cannot show warns and is left out; designed columns
// the layout does not name follow, so that columns added after the layout was saved appear.
void AplicarCampos(TColumnasRejilla& rejilla, const QString& campos)
{
    // A working copy of the design: each column the layout names is erased from it, so what is
    // left at the end is exactly what the layout did not know.
    std::vector<TColumnaDisenada> disenadas = rejilla.Columnas();
    std::vector<TColumnaDisenada> columnas;
    // Both the saved and the remaining designed columns go through this check, so a field the grid
    // cannot show gives its warning from either list.
    auto agregar = [&](const TColumnaDisenada& c) {
        if (rejilla.PuedeMostrar(c.Campo))
            columnas.push_back(c);
        else
            AvisoCampoCambiado(c.Campo);
    };
    // Each element is "field,width,caption". With the design A, B, C, the value
    // "B,80,Beta|A,120,Alfa|" gives B at 80, A at 120 and then C with its designed width and
    // caption.
    for (const QString& elemento : campos.split(QLatin1Char('|'))) {
        // The value ends in "|", so the split leaves an empty last element, and reading stops at
        // the first empty one.
        if (elemento.isEmpty())
            break;
        const QStringList partes = elemento.split(QLatin1Char(','));
        TColumnaDisenada c{partes.value(0), partes.value(2), AnchoONumero(partes.value(1)), true};
        auto d = std::find_if(disenadas.begin(), disenadas.end(),
                              [&](auto& x) { return x.Campo.compare(c.Campo, Qt::CaseInsensitive) == 0; });
        if (d != disenadas.end()) {
            // The saved text has no visibility, so it comes from the design. A field that the
            // design lacks stays visible.
            c.Visible = d->Visible;
            disenadas.erase(d);
        }
        agregar(c);
    }
    for (const TColumnaDisenada& d : disenadas)
        agregar(d);
    rejilla.Mostrar(columnas);
}

// Opens FILTRO and hands its ownership to the caller, or returns null when it cannot be opened.
// Each operation opens its own table, which closes over no state from an earlier one.
std::unique_ptr<TXOQTable> AbrirFiltro()
{
    auto tabla = std::make_unique<TXOQTable>();
    tabla->SetTableName(NombreTablaReal("FILTRO"));
    if (!AbrirEIniciarTablaOK(tabla.get()))
        return nullptr;
    return tabla;
}

bool BuscarFilaRejilla(TXOQTable& filtro, const QString& clave)
{
    // The second key value must be the one GuardarConfiguracion writes to Descripcion, or saved
    // rows would not be found. On success the table stands on the row, and the callers then read,
    // edit or delete the current record.
    return filtro.FindKey({clave, QStringLiteral("")});
}

// The scaled width of the grid's row indicator.
int AnchoIndicador(const TXOQDBGrid* grid)
{
    // Without the indicator option the width counts as 0, whatever the vertical header measures.
    return (grid->Options() & dgIndicator) ? grid->verticalHeader()->width() : 0;
}

// The layout of a grid from FILTRO over its designed columns; a grid without a saved layout
// keeps its design.
void AplicarConfiguracion(const QString& NombreForm, TColumnasRejilla& Rejilla)
{
    // A layout is a convenience: a failure to read or apply it becomes a warning and does not
    // reach the code that is opening the window.
    try {
        std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
        if (!filtro) {
            MensajeAviso("¡Imposible restablecer la configuración de la rejilla!");
        } else {
            QString campos;
            // Either a missing row or a text without a "Campos" line leaves the columns untouched.
            // The font line is not read back here.
            if (BuscarFilaRejilla(*filtro, ClaveRejilla(NombreForm, Rejilla.Rejilla())) &&
                LineaCampos(filtro->FieldByName("Filtro")->AsString(), campos))
                AplicarCampos(Rejilla, campos);
        }
    } catch (const std::exception&) {
        MensajeAviso("¡Imposible restablecer la configuración de la rejilla!");
    }
    // Runs on success, on a missing layout and after a warning alike, as the window may need it in
    // each case. The hook is optional.
    if (const auto& reasignar = InteraccionDatos().ReasignarVentana)
        reasignar(Rejilla.Rejilla()->parent());
}

// Saves the grid as it is when its columns were moved and the user agrees.
void GuardarConfiguracion(QStringList& ListaRejillasCambiadas, const QString& NombreForm, TColumnasRejilla& Rejilla)
{
    const QString clave = ClaveRejilla(NombreForm, Rejilla.Rejilla());
    // Removing the mark is also the test for it. It goes before the question, so a user who
    // answers no is not asked again until a column is moved once more.
    if (!ListaRejillasCambiadas.removeAll(clave))
        return;
    QString respuesta;
    // Only the answer "NO" gives up; with any other answer the layout is saved.
    if (MensajeConfirmacion("La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?", "NO",
                            respuesta) == "NO")
        return;
    std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
    // The code below uses the table without another check, so it depends on Abort not returning.
    if (!filtro)
        Abort();
    try {
        // The text has two lines, the font and then, for instance,
        // "Campos=CODIGO,80,Código|NOMBRE,200,Nombre|". AplicarCampos reads the second by
        // position, so the order of field, width and caption must match there.
        QString texto = LineaFuente(Rejilla.Rejilla(), false) + "\r\nCampos=";
        for (const TColumnaDisenada& c : Rejilla.Columnas())
            texto += c.Campo + "," + QString::number(c.Ancho) + "," + c.Titulo + "|";
        // An existing row is edited and only a missing one inserted, which keeps one row per key.
        // The key fields are therefore set on insertion alone.
        if (BuscarFilaRejilla(*filtro, clave)) {
            filtro->Edit();
        } else {
            filtro->Insert();
            filtro->FieldByName("NombreTabla")->SetAsString(clave);
            // An empty text, not a null: the column is part of the key.
            filtro->FieldByName("Descripcion")->SetAsString(QStringLiteral(""));
        }
        filtro->FieldByName("Filtro")->SetAsString(texto);
        filtro->Post();
    } catch (const std::exception&) {
        // Drops the half-made edit or insertion, so that no pending record is left when the table
        // is destroyed.
        filtro->Cancel();
        MensajeAviso("No ha sido posible guardar la configuración de la Rejilla");
    }
}

} // namespace

void TModuloDatos::AplicarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid*& ElGrid)
{
    if (!ElGrid)
        return;
    // Assigned on every call, which replaces the handler instead of adding a second one. It
    // captures the module, which must still exist whenever the grid reports a move.
    ElGrid->OnColumnMoved = [this](QObject* s, int desde, int hasta) { GuardarRejillaCambiada(s, desde, hasta); };
    TColumnasDBGrid rejilla(ElGrid);
    AplicarConfiguracion(NombreForm, rejilla);
}

// Entry point for either kind of grid. The cast has to come first: a TXOQDBGrid is also a
// QTableView and would otherwise be handled as a plain view, by its header sections.
void AplicarConfiguracionGrid(TModuloDatos& Modulo, const QString& NombreForm, QTableView* ElGrid)
{
    if (auto* grid = qobject_cast<TXOQDBGrid*>(ElGrid)) {
        Modulo.AplicarConfiguracionGrid(NombreForm, grid);
        return;
    }
    if (!ElGrid)
        return;
    TColumnasVista rejilla(ElGrid);
    AplicarConfiguracion(NombreForm, rejilla);
    // From now on a section the user moves marks the grid, as the data grid's column-moved
    // event does (once per view, however often its layout is applied; the layout's own moves
    // do not count).
    if (!ElGrid->property("RejillaSeguida").toBool()) {
        ElGrid->setProperty("RejillaSeguida", true);
        const QString clave = ClaveRejilla(NombreForm, ElGrid);
        // The key is captured by value because NombreForm is only a reference valid during this
        // call. Using the module as context ends the connection when the module is destroyed.
        QObject::connect(ElGrid->horizontalHeader(), &QHeaderView::sectionMoved, &Modulo, [&Modulo, clave] {
            if (!Modulo.ListaRejillasCambiadas.contains(clave))
                Modulo.ListaRejillasCambiadas << clave;
        });
    }
}

void TModuloDatos::GuardarRejillaCambiada(QObject* Sender, int, int)
{
    auto* grid = qobject_cast<TXOQDBGrid*>(Sender);
    if (!grid)
        return;
    // The event brings no form name, so the top-level window's object name stands in for it.
    // GuardarConfiguracionGrid finds this mark only if its NombreForm is that same name.
    const QString dueno = grid->window() ? grid->window()->objectName() : QString();
    const QString clave = ClaveRejilla(dueno, grid);
    // Many moves of one grid leave a single mark.
    if (!ListaRejillasCambiadas.contains(clave))
        ListaRejillasCambiadas << clave;
}

void TModuloDatos::GuardarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid)
{
    if (!ElGrid)
        return;
    TColumnasDBGrid rejilla(ElGrid);
    GuardarConfiguracion(ListaRejillasCambiadas, NombreForm, rejilla);
}

void GuardarConfiguracionGrid(TModuloDatos& Modulo, const QString& NombreForm, QTableView* ElGrid)
{
    if (auto* grid = qobject_cast<TXOQDBGrid*>(ElGrid)) {
        Modulo.GuardarConfiguracionGrid(NombreForm, grid);
        return;
    }
    if (!ElGrid)
        return;
    TColumnasVista rejilla(ElGrid);
    GuardarConfiguracion(Modulo.ListaRejillasCambiadas, NombreForm, rejilla);
}

// Deletes the stored row and leaves the grid on screen as it is. The next AplicarConfiguracion
// then finds no row and keeps the design. If there was no saved layout, nothing is deleted.
void EliminarConfiguracionGrid(TModuloDatos&, const QString& NombreForm, QTableView* ElGrid)
{
    if (!ElGrid)
        return;
    MensajeInformacion(
        "La Configuración de la Rejilla estará disponible la próxima vez que ejecute la consulta");
    std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
    if (!filtro)
        Abort();
    try {
        if (BuscarFilaRejilla(*filtro, ClaveRejilla(NombreForm, ElGrid)))
            filtro->Delete();
    } catch (const std::exception&) {
        MensajeAviso("No ha sido posible restaurar la configuración de la Rejilla");
    }
}

// The leading "::" is needed: without it the name lookup would stop at this class and not reach
// the free function.
void TModuloDatos::EliminarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid)
{
    ::EliminarConfiguracionGrid(*this, NombreForm, ElGrid);
}

// Writes the whole visible state of the grid, including number formats and visibility, which the
// FILTRO text lacks. One column reads
// "CODIGO$SEPARADOR$80$SEPARADOR$Código$SEPARADOR$$SEPARADOR$Visible$SEPARADOR$|"; the two
// separators in a row are an empty format. The long separator allows commas in captions and
// formats.
QString TModuloDatos::GetConfiguracionGrid(TXOQDBGrid* ElGrid)
{
    if (!ElGrid)
        return QString();
    QString texto = LineaFuente(ElGrid, true) + "\r\nCampos=";
    for (int i = 0; i < ElGrid->Columns.Count(); ++i) {
        TColumn* c = ElGrid->Columns.Items(i);
        TField* f = c->Field();
        const QString formato =
            f && f->IsNumeric() ? f->DisplayFormat : QString();
        texto += c->FieldName + kSeparador + QString::number(c->Width) + kSeparador +
                 c->Title.Caption + kSeparador + formato + kSeparador +
                 (c->Visible ? "Visible" : "NoVisible") + kSeparador + "|";
    }
    return texto;
}

// Rebuilds the grid from the text of GetConfiguracionGrid. Unlike AplicarCampos it does not add
// the columns the text leaves out: the text is taken as the full list. Without a "Campos" line
// nothing changes.
void TModuloDatos::SetConfiguracionGrid(TXOQDBGrid* ElGrid, const QString& ConfiguracionGrid)
{
    QString campos;
    if (!ElGrid || !LineaCampos(ConfiguracionGrid, campos))
        return;
    TColumnasDBGrid rejilla(ElGrid);
    std::vector<TColumnaDisenada> columnas;
    QStringList formatos;
    for (const QString& elemento : campos.split(QLatin1Char('|'))) {
        if (elemento.isEmpty())
            break;
        const QStringList partes = elemento.split(kSeparador);
        // A rejected field is skipped before either list grows, so formatos[i] keeps belonging to
        // columnas[i].
        if (!rejilla.PuedeMostrar(partes.value(0))) {
            AvisoCampoCambiado(partes.value(0));
            continue;
        }
        columnas.push_back({partes.value(0), partes.value(2), AnchoONumero(partes.value(1)),
                            partes.value(4) == QLatin1String("Visible")});
        formatos << partes.value(3);
    }
    rejilla.Mostrar(columnas);
    // Formats belong to the fields, which are reached through the new columns, so this has to
    // follow Mostrar. An empty format leaves the field's own in place.
    for (int i = 0; i < ElGrid->Columns.Count() && i < formatos.size(); ++i)
        if (!formatos[i].isEmpty())
            if (TField* f = ElGrid->Columns.Items(i)->Field(); f && f->IsNumeric())
                f->DisplayFormat = formatos[i];
    ElGrid->LayoutChanged();
}

// Shares the grid's width among the visible columns in proportion to the measured width of their
// fields. The first pass only measures and may give up, the second writes widths, so giving up
// never leaves the grid half changed.
void TModuloDatos::RedimensionarDBGrid(TXOQDBGrid* DBGrid, const QString& Opciones)
{
    if (!DBGrid || DBGrid->Columns.Count() == 0)
        return;
    // With the indicator shown, only the viewport is available, since the indicator lies outside
    // it.
    const int disponible = (DBGrid->Options() & dgIndicator)
                               ? DBGrid->viewport()->width()
                               : DBGrid->width();
    int inicial = 0;
    if (Opciones.startsWith(QLatin1String("ColumnaInicial:"))) {
        bool ok = false;
        // 15 is the length of "ColumnaInicial:". "ColumnaInicial:2,..." gives 2, so columns 0 and
        // 1 keep their width; an unreadable or negative number gives 0.
        inicial = Opciones.mid(15).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        if (!ok || inicial < 0)
            inicial = 0;
    }
    const int n = DBGrid->Columns.Count();
    int total = 0, fijo = 0;
    std::vector<int> anchosVisuales(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        // Columns before the initial one count with their present width, both in the total and as
        // space already taken.
        if (i < inicial) {
            total += c->Width;
            fijo += c->Width;
            continue;
        }
        if (!c->Field())
            return; // a column that cannot be measured: the grid stays as it is
        anchosVisuales[size_t(i)] = AnchoVisualCampo(c->Field());
        total += anchosVisuales[size_t(i)];
    }
    if (total <= 0)
        return; // nothing measurable to share the width by
    int ocupado = fijo;
    int ultima = 0;
    for (int i = 0; i < n; ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        ultima = i;
        if (i < inicial)
            continue;
        // With 500 pixels and fields measuring 60 and 40, the widths are 300 and 200. With one
        // pixel per column for the line, ocupado is then 502.
        c->Width = int(std::lround(double(anchosVisuales[size_t(i)]) * disponible / total));
        ocupado += c->Width + 1;
    }
    TColumn* ultimaColumna = DBGrid->Columns.Items(ultima);
    // The last visible column absorbs the rounding and the lines. In that example it goes from 200
    // to 198, and the next line makes it 197.
    ultimaColumna->Width += disponible - ocupado;
    ultimaColumna->Width -= 1;
    DBGrid->LayoutChanged();
}

// Appends one column per line of "caption,field,width" to those already there. Blank lines are
// skipped, and a missing or unreadable width keeps the new column's default.
void TModuloDatos::AgregarColumnasDBGrid(const QString& ParametrosColumnas, TXOQDBGrid* DBGrid)
{
    if (!DBGrid)
        return;
    for (const QString& linea : ParametrosColumnas.split(QRegularExpression("\r\n|\n"))) {
        if (linea.trimmed().isEmpty())
            continue;
        const QStringList partes = linea.split(QLatin1Char(','));
        TColumn* c = DBGrid->Columns.Add();
        c->Title.Caption = GetMsgIdioma(partes.value(0).trimmed());
        c->FieldName = partes.value(1).trimmed();
        bool ok = false;
        const int ancho = partes.value(2).trimmed().toInt(&ok);
        if (ok)
            c->Width = ancho;
    }
    // Goes over the whole grid, including columns that existed before the call. It only hides: a
    // column already hidden is not shown again.
    for (int i = 0; i < DBGrid->Columns.Count(); ++i)
        if (EsCampoNoVisibleUsuarioActual(DBGrid->Columns.Items(i)->FieldName))
            DBGrid->Columns.Items(i)->Visible = false;
    DBGrid->LayoutChanged();
}

int TModuloDatos::GeTXOQDBGridColumnsSize(TXOQDBGrid* DBGrid)
{
    if (!DBGrid)
        return 0;
    int total = 0;
    for (int i = 0; i < DBGrid->Columns.Count(); ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        total += c->Width;
        // Each visible column adds a pixel for its line: widths of 100 and 50 make 152 before the
        // indicator.
        if (DBGrid->Options() & dgColLines)
            total += 1;
    }
    return total + AnchoIndicador(DBGrid);
}
