/*
 * Lets the user look up one record of a table and hands back its primary key as text. NombreTabla,
 * and optionally Filtro and CamposVisibles, must be set before the form is shown: showEvent resets
 * the dialog for that table, and LlenarListaBusqueda fills the search items and restores the
 * user's last choice. pbBuscarClick turns the value, mode and limit into a parameterised statement
 * through ConstruirBusquedaClasica, opens it in Query1 and shows the rows in DBGrid1.
 * pbConformeClick reads the key of the current row into Resultado and sets ModalResult, and
 * hideEvent closes the query and drops Filtro. While m_inicializando is set, the controls'
 * handlers ignore changes made by the code itself.
 */
#include "core/dialogs/TfGENEBUSQ.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/SentenciaBusqueda.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QMetaObject>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{
// A value typed in approximate mode: a date of the user's format is bound as a date, a time
// for a "Hora" column as that time on the empty date; anything else as typed.
QVariant ValorClasico(const QString& columna, const QString& valor)
{
    // The whole text must match one of the formats, so "5/3/2024" becomes 5 March 2024 at
    // midnight, while "5/3" falls through and is bound as text. The column's type is not
    // consulted: a text column searched with something that reads as a date also gets a date.
    for (const char* f : {"d/M/yyyy", "d/M/yyyy H:mm:ss"}) {
        const QDateTime fecha = QDateTime::fromString(valor, QLatin1String(f));
        if (fecha.isValid())
            return fecha;
    }
    // The column is recognised by its name alone. "8:05:00" is bound as 8:05 on the day of
    // FechaVacia(), so it compares with values stored on that same day.
    if (columna.contains(QLatin1String("Hora"), Qt::CaseInsensitive)) {
        const QTime hora = QTime::fromString(valor, QStringLiteral("H:mm:ss"));
        if (hora.isValid())
            return QDateTime(FechaVacia().date(), hora);
    }
    return valor;
}

// Memo cells are drawn as one line of text 2 pixels in from the cell's left and top, over the
// cell's normal background; every other cell as the grid draws it.
class TDelegadoMemos : public QStyledItemDelegate
{
public:
    // The grid is the parent and so owns the delegate; the form pointer is only borrowed. DBGrid1
    // must therefore exist before the delegate is created.
    explicit TDelegadoMemos(TfGENEBUSQ* form) : QStyledItemDelegate(form->DBGrid1), m_form(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_form->EsColumnaMemo(index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString texto = m_form->TextoCelda(index.row(), index.column());
        // With the text emptied, the style still paints background, selection and focus but no
        // words; the memo's text is then drawn on top by hand.
        o.text.clear();
        const QWidget* vista = o.widget;
        QStyle* estilo = vista ? vista->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, vista);
        painter->save();
        painter->setFont(o.font);
        // A selected row needs the highlighted text colour, since the style has already painted
        // its selection background.
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                           : QPalette::Text));
        // Two pixels are taken from the left, top and right. The same narrowed width is used for
        // the ellipsis, so a long memo ends in "..." inside the cell.
        const QRect caja = o.rect.adjusted(2, 2, -2, 0);
        painter->drawText(caja, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          o.fontMetrics.elidedText(texto, Qt::ElideRight, caja.width()));
        painter->restore();
    }

private:
    TfGENEBUSQ* m_form;
};
} // namespace

// Builds the statement without running it. Item holds column names separated by ";", and Datos the
// values for them in the same order, separated by "," or ";". Modo is "A" for approximate, "F" for
// phonetic, and anything else for partial. The typed values travel as parameters C1, C2... in
// s.Parametros, whereas Tabla, Columnas, Item and Filtro are inserted as SQL text and must already
// be valid SQL.
TSentenciaClasica ConstruirBusquedaClasica(const QString& Tabla, const QString& Columnas,
                                           const QString& Item, const QString& Datos,
                                           const QString& Modo, const QString& Filtro,
                                           bool Ordenados, const QString& Limite)
{
    TSentenciaClasica s;
    const QStringList columnas = Item.split(QLatin1Char(';'));
    const QStringList valores = QString(Datos).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';'));
    QList<QPair<QString, QString>> pares;
    // Pairs are taken from the left and stop at the first blank column or value, because the later
    // columns of an index mean little without the earlier ones. With Item "Serie;Numero;Linea" and
    // Datos "A;;5" only Serie = "A" is used. Surplus values or columns are ignored, and an empty
    // Datos gives no pairs at all.
    for (int i = 0; i < columnas.size() && i < valores.size(); ++i) {
        if (columnas[i].trimmed().isEmpty() || valores[i].isEmpty())
            break;
        pares.append({columnas[i].trimmed(), valores[i]});
    }
    QStringList condiciones;
    for (int i = 0; i < pares.size(); ++i) {
        // Markers count from 1, and pbBuscarClick binds the parameters by the same names, so both
        // places must keep the same numbering.
        const QString marca = QStringLiteral(":C") + QString::number(i + 1);
        const QString& columna = pares[i].first;
        const QString& valor = pares[i].second;
        if (Modo == QLatin1String("A")) {
            // All columns but the last must be equal and the last one is a starting point. "A;10"
            // on "Serie;Numero" gives (Serie = :C1) AND (Numero >= :C2): with sorted results, the
            // list begins at number 10 of series A or at the next one present.
            const bool ultimo = i == pares.size() - 1;
            condiciones << QStringLiteral("(") + columna + (ultimo ? QStringLiteral(" >= ") : QStringLiteral(" = ")) +
                               marca + QLatin1Char(')');
            s.Parametros << ValorClasico(columna, valor);
        } else {
            // Prefix (partial) or anywhere (phonetic); the typed wildcards match themselves.
            QString escapado;
            for (const QChar c : valor) {
                // The backslash is escaped too, because it is the escape character named in the
                // ESCAPE clause. A typed "50%" becomes "50\%".
                if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') ||
                    c == QLatin1Char('['))
                    escapado += QLatin1Char('\\');
                escapado += c;
            }
            // Compared folded, as every text search: case and accents do not count.
            condiciones << QStringLiteral("(tv_fold(CAST(") + columna +
                               QStringLiteral(" AS VARCHAR(MAX))) LIKE ") + marca +
                               QStringLiteral(" ESCAPE '\\')");
            // The value is folded like the column, or the two sides would not match. With "50%"
            // the partial mode binds "50\%%", which means starts with "50%", and the phonetic mode
            // binds "%50\%%", which finds it anywhere in the column.
            s.Parametros << (Modo == QLatin1String("F") ? QStringLiteral("%") : QString()) +
                                FoldSearchText(escapado) + QStringLiteral("%");
        }
    }
    QStringList donde;
    if (!condiciones.isEmpty())
        donde << condiciones.join(QStringLiteral(" AND "));
    // The brackets keep an OR inside the caller's filter from escaping the AND: "X = 1 OR X = 2"
    // must restrict the search as a whole.
    if (!Filtro.trimmed().isEmpty())
        donde << QLatin1Char('(') + Filtro + QLatin1Char(')');
    QString limite;
    // "Ilimitado" leaves out TOP altogether. Any other text that is not a positive whole number
    // falls back to a single row: "100" gives "TOP 100 ", while "0" or "abc" gives "TOP 1 ".
    if (Limite != QLatin1String("Ilimitado")) {
        bool ok = false;
        const int n = Limite.toInt(&ok);
        limite = QStringLiteral("TOP ") + QString::number(ok && n > 0 ? n : 1) + QLatin1Char(' ');
    }
    s.Sql = QStringLiteral("SELECT ") + limite + Columnas + QStringLiteral(" FROM ") + Tabla;
    if (!donde.isEmpty())
        s.Sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    // Item's separators turn into commas, so "Serie;Numero" orders by Serie,Numero. Without this
    // clause the database is free to choose which rows TOP keeps.
    if (Ordenados && !Item.isEmpty())
        s.Sql += QStringLiteral(" ORDER BY ") + QString(Item).replace(QLatin1Char(';'), QLatin1Char(','));
    return s;
}

// Creates the controls first and arranges them afterwards. CrearPanelPersonalizar needs the lists,
// option buttons and check boxes to exist already, and the main layout needs the panel it creates.
TfGENEBUSQ::TfGENEBUSQ(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEBUSQ"));
    SetCaption(QStringLiteral("Buscar"));
    setWindowFlag(Qt::Dialog);
    DatoABuscar = new TEdit(this);
    DatoABuscar->SetName(QStringLiteral("DatoABuscar"));
    DatoABuscar->setToolTip(QStringLiteral("Introduzca aquí el dato a buscar"));
    ListaCamposBusqueda = new TComboBox(this);
    ListaCamposBusqueda->setObjectName(QStringLiteral("ListaCamposBusqueda"));
    NumeroMaximoRegistros = new TComboBox(this);
    NumeroMaximoRegistros->setObjectName(QStringLiteral("NumeroMaximoRegistros"));
    NumeroMaximoRegistros->addItems({"1", "10", "100", "1000", "Ilimitado"});
    ResultadosOrdenados = new TCheckBox(this);
    ResultadosOrdenados->SetCaption(QStringLiteral("Mostrar Resultados Ordenados"));
    ResultadosOrdenados->setChecked(true);
    MostrarCamposMemo = new TCheckBox(this);
    MostrarCamposMemo->SetCaption(QStringLiteral("Mostrar Campos Memo"));
    BusquedaAproximada = new QRadioButton(QStringLiteral("Búsqueda Aproximada"), this);
    BusquedaFonetica = new QRadioButton(QStringLiteral("Búsqueda Fonética"), this);
    BusquedaParcial = new QRadioButton(QStringLiteral("Búsqueda Parcial"), this);
    BusquedaAproximada->setChecked(true);
    // A phonetic search starts out unsorted. The toggled signal also fires when SetModo checks the
    // button, so F2 and F3 untick the sorting too; while a saved preference is being restored the
    // guard leaves the box alone.
    connect(BusquedaFonetica, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_inicializando)
            ResultadosOrdenados->setChecked(false);
    });
    Query1 = new TXOQQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Query1);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->OnDblClick = [this](QObject*) { pbConformeClick(); };
    DBGrid1->setItemDelegate(new TDelegadoMemos(this));
    pbConforme = new TBitBtn(this, QStringLiteral("&Conforme"));
    pbConforme->SetName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Aceptar el dato indicado"));
    // This button has no ModalResult of its own: pbConformeClick decides between acceptance and
    // cancellation according to whether a key could be read.
    pbConforme->OnClick = [this](QObject*) { pbConformeClick(); };
    pbCancelar = new TBitBtn(this, QStringLiteral("C&ancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin escoger ningún dato"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    connect(DatoABuscar, &QLineEdit::returnPressed, this, [this] { pbBuscarClick(); });
    DatoABuscar->OnDblClick = [this](QObject*) { pbBuscarClick(); };

    pbConfigurar_PersonalizarBusqueda = new TSpeedButton(this, QStringLiteral("..."));
    pbConfigurar_PersonalizarBusqueda->setObjectName(QStringLiteral("pbConfigurar_PersonalizarBusqueda"));
    pbConfigurar_PersonalizarBusqueda->setToolTip(QStringLiteral("Personalizar la búsqueda (F4)"));
    pbConfigurar_PersonalizarBusqueda->SetDown(false);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    CrearPanelPersonalizar();
    CrearMenuRejilla();

    auto* arriba = new QHBoxLayout;
    auto* etiqueta = new TLabel(this);
    etiqueta->SetCaption(QStringLiteral("Dato a Buscar"));
    arriba->addWidget(etiqueta);
    arriba->addWidget(DatoABuscar, 1);
    arriba->addWidget(pbConfigurar_PersonalizarBusqueda);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addWidget(PanelPersonalizarBusqueda);
    principal->addWidget(DBGrid1, 1);
    principal->addLayout(botones);
    principal->addWidget(StatusBar1);
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    OnKeyPress = [this](QObject*, QChar& key) { FormKeyPress(key); };
    resize(ScaleValue(700), ScaleValue(420));
    DoCreate();
}

// Lays out the options hidden behind the "..." button and connects them to the status line. It
// creates only the panel and its labels; the option controls come from the constructor.
void TfGENEBUSQ::CrearPanelPersonalizar()
{
    PanelPersonalizarBusqueda = new QWidget(this);
    PanelPersonalizarBusqueda->setObjectName(QStringLiteral("PanelPersonalizarBusqueda"));
    auto* listas = new QHBoxLayout;
    auto* por = new TLabel(PanelPersonalizarBusqueda);
    por->SetCaption(QStringLiteral("Búsqueda por"));
    auto* maximo = new TLabel(PanelPersonalizarBusqueda);
    maximo->SetCaption(QStringLiteral("Número Máx.de Registros a Mostrar"));
    listas->addWidget(por);
    listas->addWidget(ListaCamposBusqueda, 1);
    listas->addWidget(maximo);
    listas->addWidget(NumeroMaximoRegistros);
    auto* opciones = new QHBoxLayout;
    // The casts give the braced list a single element type, which the loop needs because the
    // controls are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(BusquedaAproximada), static_cast<QWidget*>(BusquedaFonetica),
                       static_cast<QWidget*>(BusquedaParcial), static_cast<QWidget*>(ResultadosOrdenados),
                       static_cast<QWidget*>(MostrarCamposMemo)})
        opciones->addWidget(w);
    auto* panel = new QVBoxLayout(PanelPersonalizarBusqueda);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(listas);
    panel->addLayout(opciones);
    PanelPersonalizarBusqueda->setVisible(false);
    // The panel's visibility follows the button's state, so F4 only has to flip the button.
    connect(pbConfigurar_PersonalizarBusqueda, &QToolButton::toggled, PanelPersonalizarBusqueda,
            &QWidget::setVisible);
    // A change of mode, search item or limit shows in the status line; the mode buttons and
    // the lists give the focus back to the value.
    for (QRadioButton* r : {BusquedaAproximada, BusquedaFonetica, BusquedaParcial})
        connect(r, &QRadioButton::clicked, this, [this] {
            if (m_inicializando)
                return;
            MostrarModoBusqueda();
            DatoABuscar->setFocus();
        });
    for (TComboBox* c : {ListaCamposBusqueda, NumeroMaximoRegistros}) {
        connect(c, &QComboBox::currentTextChanged, this, [this] {
            // Clearing and filling the list changes its current text as well; without the guard
            // the status line would be rewritten in the middle of LlenarListaBusqueda.
            if (!m_inicializando)
                MostrarModoBusqueda();
        });
        // activated is emitted only for a choice made by the user, so a change made by code, such
        // as Ctrl+digit, does not move the focus.
        connect(c, &QComboBox::activated, DatoABuscar, [this] { DatoABuscar->setFocus(); });
    }
    connect(ResultadosOrdenados, &QCheckBox::clicked, this, [this] { MostrarModoBusqueda(); });
    connect(MostrarCamposMemo, &QCheckBox::clicked, this, [this] {
        if (m_inicializando)
            return;
        // The box is read when pbBuscarClick chooses the columns, so the rows already shown keep
        // theirs until the next search. It has no effect when CamposVisibles is set.
        MostrarModoBusqueda();
        MensajeInformacion(QStringLiteral("Para hacer efectiva esta opción debe escoger algún "
                                          "registro y volver a realizar la búsqueda"));
    });
}

void TfGENEBUSQ::CrearMenuRejilla()
{
    MenuRejilla = new TPopupMenu(this);
    // Creates one entry, stores it in the member passed by reference and appends it, so the order
    // of the calls is the order in the menu.
    auto entrada = [this](TMenuItem*& item, const char* nombre, const QString& texto,
                          TNotifyEvent accion) {
        item = new TMenuItem(MenuRejilla, texto);
        item->SetName(QLatin1String(nombre));
        item->OnClick = std::move(accion);
        MenuRejilla->Items()->Add(item);
    };
    entrada(LetraPequena, "LetraPequena", QStringLiteral("&Letra Pequeña"),
            [this](QObject*) { LetraPequenaClick(); });
    LetraPequena->SetChecked(false);
    // The entries for equal, from and to share this handler, which passes on the clicked item so
    // that the filter routine can tell them apart.
    const auto porValor = [this](QObject* s) {
        FiltrarRegistrosporValorClick(qobject_cast<TMenuItem*>(s));
    };
    entrada(FiltrarRegistrosporValorIgualA, "FiltrarRegistrosporValorIgualA",
            QStringLiteral("Filtrar Registros por Valor &Igual a..."), porValor);
    entrada(FiltrarRegistrosporValorDesde, "FiltrarRegistrosporValorDesde",
            QStringLiteral("Filtrar Registros por Valor &Desde..."), porValor);
    entrada(FiltrarRegistrosporValorHasta, "FiltrarRegistrosporValorHasta",
            QStringLiteral("Filtrar Registros por Valor &Hasta..."), porValor);
    entrada(FiltrarRegistrosporValoresDesdeHasta1, "FiltrarRegistrosporValoresDesdeHasta1",
            QStringLiteral("&Filtrar Registros por Valores Desde-Hasta..."),
            [this](QObject*) { FiltrarRegistrosporValoresDesdeHasta1Click(); });
    entrada(CancelarFiltros1, "CancelarFiltros1", QStringLiteral("Cancelar Filtros"),
            [this](QObject*) { CancelarFiltros1Click(); });
    entrada(ListadoProgramable1, "ListadoProgramable1", QStringLiteral("Listado &Programable..."),
            [this](QObject*) { ListadoProgramable1Click(); });
    DBGrid1->SetPopupMenu(MenuRejilla);
}

// Handles the dialog's shortcuts. A key that is used is set to 0 at the end; any other leaves
// through the early return with its value untouched.
void TfGENEBUSQ::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Recorded on every key press, before any branch, because FormKeyPress receives only the
    // character and cannot tell the keypad's point from the main keyboard's.
    m_teclaDecimal = Key == Qt::Key_Period && Shift.testFlag(Qt::KeypadModifier);
    const bool control = Shift == Qt::ControlModifier;
    // Ctrl+1 picks the first search item, Ctrl+3 the one at index 2. The modifiers must be exactly
    // Ctrl, and a digit beyond the end of the list changes nothing but is still consumed.
    if (control && Key >= Qt::Key_1 && Key <= Qt::Key_9) {
        const int i = Key - Qt::Key_1;
        if (i < ListaCamposBusqueda->count())
            ListaCamposBusqueda->setCurrentIndex(i);
    } else if (Key == Qt::Key_F2 && !Shift) {
        // Index 1 is the second item of the list, normally the table's second index; with a single
        // item the current one stays and only the mode changes.
        if (ListaCamposBusqueda->count() > 1)
            ListaCamposBusqueda->setCurrentIndex(1);
        SetModo(QStringLiteral("F"));
        MostrarModoBusqueda();
    } else if (Key == Qt::Key_F3 && !Shift) {
        const QString m = Modo();
        // F3 goes round the modes: approximate, phonetic, partial and approximate again.
        SetModo(m == QLatin1String("A")   ? QStringLiteral("F")
                : m == QLatin1String("F") ? QStringLiteral("P")
                                          : QStringLiteral("A"));
        MostrarModoBusqueda();
    } else if (Key == Qt::Key_F4 && !Shift) {
        pbConfigurar_PersonalizarBusqueda->SetDown(!pbConfigurar_PersonalizarBusqueda->Down());
    } else if (control && Key == Qt::Key_L) {
        // Return accepts the row only when the focus is in a grid that has rows; in the value box
        // it starts the search through returnPressed instead.
        ElegirFuenteRejilla();
    } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && DBGrid1->hasFocus() &&
               Query1->Active() && !Query1->IsEmpty()) {
        pbConformeClick();
    } else if (Key == Qt::Key_Tab && !Shift && DBGrid1->hasFocus()) {
        pbConforme->setFocus();
    } else {
        return;
    }
    Key = 0;
}

// Columna is the grid's column position. A position out of range or a column without a field
// counts as not a memo. The name list is refreshed by each successful search.
bool TfGENEBUSQ::EsColumnaMemo(int Columna) const
{
    const TColumn* columna = Columna >= 0 && Columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[Columna] : nullptr;
    const TField* f = columna ? columna->Field() : nullptr;
    return f && (f->IsMemo() || m_columnasMemo.contains(f->FieldName(), Qt::CaseInsensitive));
}

// A query's text columns all arrive as strings (neither engine tells a memo from a short text
// in a result), so the table's column list says which ones are memos.
QStringList TfGENEBUSQ::ColumnasMemoTabla() const
{
    QStringList memos;
    if (!ModuloDatos)
        return memos;
    // The list is asked for by table, not by result, so it may name columns that the current query
    // does not show.
    const QStringList lineas = ModuloDatos->NombreCamposTabla(NombreTabla, QStringLiteral("CfgExtendida"))
                                   .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const TCampoBusqueda& c : TCampoBusqueda::DeLineas(lineas))
        if (c.Tipo == QLatin1String("ftMemo"))
            memos << c.Nombre;
    return memos;
}

QString TfGENEBUSQ::TextoCelda(int FilaVista, int Columna) const
{
    const TColumn* columna = Columna >= 0 && Columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[Columna] : nullptr;
    if (!columna)
        return {};
    QString texto = DBGrid1->TextoCelda(FilaVista, columna);
    if (!EsColumnaMemo(Columna) || texto == QLatin1String("(MEMO)"))
        return texto;
    // The pair is replaced before the single characters, so that one line break gives one space:
    // "a\r\nb" becomes "a b" and not "a  b".
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// A "." typed in the search value with the numeric pad's decimal key is the decimal comma,
// unless the user turned that off ("DesactivarPuntoPorComaDecimal").
void TfGENEBUSQ::FormKeyPress(QChar& Key)
{
    if (!m_teclaDecimal || focusWidget() != DatoABuscar)
        return;
    const bool desactivada = fGENEINIC && fGENEINIC->TeclasEstandar &&
                             fGENEINIC->TeclasEstandar->DesactivarPuntoPorComaDecimal == QLatin1String("SI");
    Key = CaracterDecimal(Key, vkDecimal, desactivada, false);
}

// Writes the current mode and search item in the status line. The text keeps the "$Campos" marker
// and the value goes separately as "Campos=...", so the translation is looked up for the sentence
// and not for each combination of columns.
void TfGENEBUSQ::MostrarModoBusqueda()
{
    const QString m = Modo();
    const QString modo = m == QLatin1String("P")   ? QStringLiteral("Parcial")
                         : m == QLatin1String("F") ? QStringLiteral("Fonética")
                                                   : QStringLiteral("Aproximada");
    const QString campos = ListaCamposBusqueda->currentText();
    MensajeStatusBar(StatusBar1, QStringLiteral("Búsqueda ") + modo + QStringLiteral(" por $Campos"),
                     {QStringLiteral("Campos=") + (ModuloDatos ? ModuloDatos->GetCamposIdioma(campos) : campos)},
                     {}, [](const QString& texto, const QStringList& valores) {
                         return ModuloDatos ? ModuloDatos->GetMsgIdioma(texto, valores.join(QStringLiteral("\r\n")))
                                            : texto;
                     });
}

// The dialog belongs to ModuloDatos and is shared, so it is first loaded with the grid's present
// font. Cancelling leaves the grid as it was.
void TfGENEBUSQ::ElegirFuenteRejilla()
{
    if (!ModuloDatos || !ModuloDatos->FontDialog1)
        return;
    ModuloDatos->FontDialog1->Font = DBGrid1->font();
    if (!ModuloDatos->FontDialog1->Execute())
        return;
    DBGrid1->setFont(ModuloDatos->FontDialog1->Font);
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    titulos->setFont(ModuloDatos->FontDialog1->Font);
    QPalette paleta = titulos->palette();
    paleta.setColor(QPalette::ButtonText,
                    QColorDeTColor(TemaAplicacion().GetBetterColor(0x800000), TemaAplicacion().Paleta));
    titulos->setPalette(paleta);
}

// Switches between the small and the standard font. The size is always worked out from the
// application's font and not from the grid's, so repeated clicks do not shrink it further; a font
// picked with Ctrl+L is replaced.
void TfGENEBUSQ::LetraPequenaClick()
{
    const bool pequena = !LetraPequena->Checked();
    LetraPequena->SetChecked(pequena);
    const QFont estandar = QApplication::font();
    QFont fuente(TemaAplicacion().NombreFuenteInterfaz.isEmpty() ? estandar.family()
                                                                 : TemaAplicacion().NombreFuenteInterfaz);
    // pointSize() is -1 for a font defined in pixels, hence the fallback of 9. Before scaling, a 9
    // point font becomes 7 in the small setting.
    const int puntos = estandar.pointSize() > 0 ? estandar.pointSize() : 9;
    fuente.setPointSize(qMax(1, ScaleValue(pequena ? puntos - 2 : puntos)));
    DBGrid1->setFont(fuente);
    DBGrid1->horizontalHeader()->setFont(fuente);
    if (Query1->Active()) {
        for (int i = 0; i < Query1->FieldCount(); ++i) {
            TField* f = Query1->Fields(i);
            // Widths are halved or doubled along with the font: 10 becomes 5 and then 10 again.
            // The minimum of 1 prevents a one-character column from ending up with width 0.
            f->SetDisplayWidth(pequena ? qMax(1, f->DisplayWidth() / 2) : f->DisplayWidth() * 2);
        }
        DBGrid1->Columns.RebuildColumns();
        // The captions are set per column, so they are applied again once the columns have been
        // rebuilt.
        TitulosColumnas();
    }
}

void TfGENEBUSQ::FiltrarRegistrosporValorClick(TMenuItem* Entrada)
{
    // The value typed enters the rows' own filter as a quoted literal: it narrows the rows
    // already fetched and never reaches the database.
    if (Entrada && Query1->Active())
        ::FiltrarRegistrosporValorClick(Entrada, DBGrid1);
}

void TfGENEBUSQ::FiltrarRegistrosporValoresDesdeHasta1Click()
{
    FiltrarRegistrosporValorClick(FiltrarRegistrosporValorDesde);
    FiltrarRegistrosporValorClick(FiltrarRegistrosporValorHasta);
}

QString TfGENEBUSQ::FiltroManual() const
{
    return Query1->Filter();
}

// Removes both the filter text and its activation. showEvent and hideEvent call it too, so a
// filter set from the menu does not carry over to the next table.
void TfGENEBUSQ::CancelarFiltros1Click()
{
    Query1->SetFilter(QString());
    Query1->SetFiltered(false);
}

void TfGENEBUSQ::ListadoProgramable1Click()
{
    if (ModuloDatos && Query1->Active())
        ModuloDatos->ListadoProgramableDataSet(Query1, QStringLiteral("L.Tabla"),
                                               QStringLiteral("Listado de la tabla ") + NombreTabla);
}

// Captions come from the field name, so they must be set after the columns exist; every successful
// search calls this.
void TfGENEBUSQ::TitulosColumnas()
{
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        DBGrid1->Columns[i]->Title.Caption = AbreviarTexto(DBGrid1->Columns[i]->FieldName, 1);
    DBGrid1->LayoutChanged();
}

// May be called before the form is shown: showEvent keeps the text and selects it, so typing
// replaces it.
void TfGENEBUSQ::SetDatoABuscar(const QString& texto)
{
    DatoABuscar->SetText(texto);
}

// The answer depends on NombreTabla, which showEvent first strips of its prefix. It selects the
// database, makes the search start on opening and prevents the preference from being saved.
bool TfGENEBUSQ::EsGeneral() const
{
    return EsTablaBaseDatosGeneral(NombreTabla);
}

QString TfGENEBUSQ::Modo() const
{
    return BusquedaFonetica->isChecked() ? QStringLiteral("F")
           : BusquedaParcial->isChecked() ? QStringLiteral("P")
                                          : QStringLiteral("A");
}

// Any value other than "F" or "P" means approximate. The three buttons sit in the same panel and
// exclude each other, so checking one clears the rest.
void TfGENEBUSQ::SetModo(const QString& modo)
{
    (modo == QLatin1String("F") ? BusquedaFonetica
     : modo == QLatin1String("P") ? BusquedaParcial
                                  : BusquedaAproximada)->setChecked(true);
}

void TfGENEBUSQ::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    ModalResult = mrNone;
    Resultado.clear();
    // Keeps only what follows the last dot: "dbo.Clientes" becomes "Clientes", the form used in
    // the caption, the statement and the saved preferences.
    NombreTabla = NombreTabla.section(QLatin1Char('.'), -1).trimmed();
    // The previous query is closed and its filter dropped before Query1 is pointed at another
    // database.
    Query1->Close();
    CancelarFiltros1Click();
    Query1->SetDatabaseName(EsGeneral() ? QStringLiteral("DatabaseGeneral") : QString());
    SetCaption(QStringLiteral("Buscar en la tabla ") + NombreTabla);
    {
        // Writing the status line processes window messages: it waits for the window to be
        // on screen with its controls filled.
        const QSignalBlocker bloqueo(NumeroMaximoRegistros);
        NumeroMaximoRegistros->SetText(QStringLiteral("100"));
    }
    LlenarListaBusqueda();
    DatoABuscar->setFocus();
    DatoABuscar->selectAll();
    // General tables and calls with a restricting filter show rows at once; other tables wait for
    // the user. If no value was preset, this lists the first 100 rows that satisfy Filtro.
    if (EsGeneral() || !Filtro.isEmpty())
        pbBuscarClick();
    QMetaObject::invokeMethod(this, [this] { MostrarModoBusqueda(); }, Qt::QueuedConnection);
}

// Fills the search items in the order the shortcuts rely on: primary index, further indexes, then
// the single columns. Afterwards it restores the user's saved choice for this table.
void TfGENEBUSQ::LlenarListaBusqueda()
{
    m_inicializando = true;
    ListaCamposBusqueda->clear();
    QStringList items;
    if (ModuloDatos) {
        items << ModuloDatos->NombreCamposIndice(NombreTabla, QString());
        // Further indexes are named Clave2, Clave3 and so on. The loop ends at the first one
        // without columns, with Clave20 as the last that can be added.
        for (int n = 2;; ++n) {
            const QString campos =
                ModuloDatos->NombreCamposIndice(NombreTabla, QStringLiteral("Clave") + QString::number(n));
            if (campos.isEmpty() || n > 20)
                break;
            items << campos;
        }
        for (const QString& c : ModuloDatos->NombreCamposTabla(NombreTabla).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!items.contains(c))
                items << c;
    }
    // A table without a primary index yields an empty first entry, which is removed here; the
    // following items then move up one place.
    items.removeAll(QString());
    ListaCamposBusqueda->addItems(items);
    QString entrada;
    if (ModuloDatos) {
        QString datos = ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"));
        // The setting holds one entry per table, separated by commas, such as
        // "Clientes:Nombre(P)(O)". The table name is compared without regard to case, and the last
        // matching entry wins.
        for (const QString& e : datos.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (e.section(QLatin1Char(':'), 0, 0).compare(NombreTabla, Qt::CaseInsensitive) == 0)
                entrada = e.section(QLatin1Char(':'), 1);
    }
    SetModo(entrada.contains(QLatin1String("(F)")) ? QStringLiteral("F")
            : entrada.contains(QLatin1String("(P)")) ? QStringLiteral("P")
                                                     : QStringLiteral("A"));
    // Without a saved entry the two boxes keep their present state, whereas the mode has already
    // gone back to approximate.
    if (!entrada.isEmpty()) {
        ResultadosOrdenados->setChecked(entrada.contains(QLatin1String("(O)")));
        MostrarCamposMemo->setChecked(entrada.contains(QLatin1String("(M)")));
    }
    // Once the marks are removed only the search item remains. "Nombre(P)(O)" gives partial mode,
    // sorted, without memos, and the item "Nombre".
    QString item = entrada;
    for (const char* m : {"(F)", "(P)", "(A)", "(O)", "(M)"})
        item.remove(QLatin1String(m));
    const int i = item.isEmpty() ? 0 : ListaCamposBusqueda->findText(item);
    // findText returns -1 for an item that the table no longer has; the first one is chosen
    // instead.
    ListaCamposBusqueda->setCurrentIndex(qMax(0, i));
    m_inicializando = false;
}

// Runs the search with what the controls say now. It is reached from Return or a double click in
// the value box, and from showEvent.
void TfGENEBUSQ::pbBuscarClick()
{
    const QString item = ListaCamposBusqueda->currentText();
    if (item.isEmpty())
        return;
    // An empty value gives no column conditions in any mode, so the mode returns to approximate
    // and the rows are limited only by Filtro and the maximum.
    if (DatoABuscar->Text().isEmpty())
        SetModo(QStringLiteral("A"));
    DatoABuscar->SetText(QString(DatoABuscar->Text()).replace(QLatin1Char(','), QLatin1Char(';')));
    QString columnas = CamposVisibles;
    // CamposVisibles takes precedence over the memo box. Otherwise the columns are all of them, or
    // the table's list without memos, with "Codigo;Nombre;" ending up as "Codigo,Nombre" once the
    // separators are changed and the trailing comma is cut. If nothing remains, "*" is used.
    if (columnas.isEmpty() && ModuloDatos)
        columnas = MostrarCamposMemo->isChecked()
                       ? QStringLiteral("*")
                       : ModuloDatos->NombreCamposTabla(NombreTabla, QStringLiteral("SinMemos"))
                             .replace(QLatin1Char(';'), QLatin1Char(','));
    while (columnas.endsWith(QLatin1Char(',')))
        columnas.chop(1);
    if (columnas.isEmpty())
        columnas = QStringLiteral("*");
    const TSentenciaClasica s =
        ConstruirBusquedaClasica(NombreTabla, columnas, item, DatoABuscar->Text(), Modo(), Filtro,
                                 ResultadosOrdenados->isChecked(), NumeroMaximoRegistros->Text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Query1->SQL().SetText(s.Sql);
    for (int i = 0; i < s.Parametros.size(); ++i)
        Query1->Parameters().ParamByName(QStringLiteral("C") + QString::number(i + 1)).Value = s.Parametros[i];
    const bool ok = ModuloDatos && ModuloDatos->EjecutarQuery(Query1, QStringLiteral("Open,Silencio"));
    // Override cursors are stacked, so this must run before the early return, or the wait cursor
    // would stay after a failed query.
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    // Taken again after each opening, because the same form serves different tables and
    // EsColumnaMemo relies on this list.
    m_columnasMemo = ColumnasMemoTabla();
    Query1->First();
    TitulosColumnas();
    if (!Query1->IsEmpty()) {
        // With the focus in the grid, Return accepts the current row.
        DBGrid1->setFocus();
    } else {
        // The message needs either a signal behind the call or a visible form; a direct call on a
        // hidden form stays silent.
        if (sender() || isVisible())
            MensajeInformacion(QStringLiteral("No hay datos que coincidan con el criterio de búsqueda"));
        DatoABuscar->setFocus();
    }
}

// Resultado gets one line per primary key field, in index order and separated by CR LF: key
// "Serie;Numero" on the row A, 10 gives "A" and "10". A key field that the query does not return
// adds no line, so CamposVisibles must include the whole key for a complete result.
void TfGENEBUSQ::pbConformeClick()
{
    Resultado.clear();
    if (Query1->Active() && !Query1->IsEmpty() && ModuloDatos) {
        const QStringList clave = ModuloDatos->NombreCamposIndice(NombreTabla, QString())
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList lineas;
        for (int i = 0; i < clave.size(); ++i) {
            const TField* f = Query1->FindField(clave[i]);
            if (!f)
                continue;
            const QString v = f->IsNull() ? QString() : f->AsString();
            // An empty last field is written as "NULL". A key of one empty column therefore still
            // gives a non-empty Resultado and is accepted; earlier empty fields stay as blank
            // lines.
            lineas << (v.isEmpty() && i == clave.size() - 1 ? QStringLiteral("NULL") : v);
        }
        Resultado = lineas.join(QStringLiteral("\r\n"));
    }
    if (!Resultado.isEmpty())
        GuardarPreferenciaBusqueda();
    // With no open query, no rows or no key there is nothing to return, and accepting ends as a
    // cancellation.
    ModalResult = Resultado.isEmpty() ? mrCancel : mrYes;
}

// Remembers item, mode and boxes for this table, in the format LlenarListaBusqueda reads, for
// example "Clientes:Nombre(A)(O)". It runs only after a row has been accepted.
void TfGENEBUSQ::GuardarPreferenciaBusqueda()
{
    if (!ModuloDatos || EsGeneral() ||
        ConfiguracionInicio().DesactivarIndicesPorUsuarioEnBusquedas == QLatin1String("SI"))
        return;
    const QString entrada = NombreTabla + QLatin1Char(':') + ListaCamposBusqueda->currentText() +
                            QLatin1Char('(') + Modo() + QLatin1Char(')') +
                            (ResultadosOrdenados->isChecked() ? QStringLiteral("(O)") : QString()) +
                            (MostrarCamposMemo->isChecked() ? QStringLiteral("(M)") : QString());
    const QString datos =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"));
    // All tables share one setting, so the whole list is read, this table's entry is replaced in
    // place or appended, and the others are written back.
    QStringList entradas = datos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool hallada = false;
    for (QString& e : entradas)
        if (e.section(QLatin1Char(':'), 0, 0).compare(NombreTabla, Qt::CaseInsensitive) == 0) {
            e = entrada;
            hallada = true;
        }
    if (!hallada)
        entradas << entrada;
    const QString nuevos = entradas.join(QLatin1Char(','));
    // Nothing is written when the choice is the same as last time.
    if (nuevos != datos)
        ModuloDatos->GrabarConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("DatosBusqueda"), nuevos);
}

// Filtro is cleared so that it applies to a single showing: a caller that needs it must set it
// again each time. Resultado is left in place so that it can be read after the form closes; the
// next showEvent empties it.
void TfGENEBUSQ::hideEvent(QHideEvent* event)
{
    Query1->Close();
    CancelarFiltros1Click();
    Filtro.clear();
    TForm::hideEvent(event);
}
