/*
 * Lets a user compose a custom report from seven lists and keeps the SQL statement generated from
 * them in step. m_def holds the lists being edited: a change goes into it first, then
 * MostrarListas redraws the widgets and ActualizarSentenciaSQL renews the statement and the layout
 * grid. m_formato holds the layout of the columns in the order of m_def.Columnas, while the page
 * options live in their controls until Definicion gathers everything for saving. CargarInforme
 * fills this state from the store and GrabarInforme writes it back. Finding, creating and leaving
 * through the exit button first offer to save a changed report.
 */
#include "tools/query/windows/TfGENECINF.h"

#include "tools/query/TMDInformes.h"
#include "tools/query/windows/DistribucionConsultas.h"
#include "tools/query/windows/RejillaResultado.h"
#include "tools/query/windows/TfGENEUINF.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/TextoArchivo.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace IP = InformePersonalizado;

namespace
{
const QString kSaltoLinea = QStringLiteral("\r\n");
const QString kNoGrabado = QStringLiteral("¡No ha sido posible grabar el registro!. Motivo: ");
const QString kNuevoNombre = QStringLiteral("Introduzca el Nombre del Nuevo Informe: ");

// The millimetre ruler under the column grid: the page's part white, the rest grey, a tick
// every millimetre, longer every 5 and 10, the centimetres numbered.
class TRegla : public QWidget
{
public:
    // The scale is held by address and the orientation is asked through a function, so each
    // repaint uses the present values and a change needs no more than an update. The number
    // pointed to must outlive the ruler.
    TRegla(QWidget* padre, const int* PixelesPorMilimetro, const std::function<bool()>& Apaisada)
        : QWidget(padre), m_ppm(PixelesPorMilimetro), m_apaisada(Apaisada)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setFixedHeight(ScaleValue(16));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont f(QStringLiteral("Small Fonts"));
        f.setPixelSize(qMax(6, ScaleValue(7)));
        p.setFont(f);
        // The page's right edge in pixels: a page of 200 mm at 3 pixels per millimetre ends at
        // 600.
        const int pagina = IP::AnchoPagina(m_apaisada()) * *m_ppm;
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.fillRect(QRect(pagina, 0, width() - pagina, height()), palette().color(QPalette::Button));
        // The ruler covers 400 mm at most; the test at the end of the loop leaves it earlier, once
        // a tick lies beyond the widget's width.
        for (int i = 0; i <= 400; ++i) {
            const int x = i * *m_ppm;
            // Multiples of 10 are tested first because they are multiples of 5 too: 20 gets the
            // scaled 13 pixels, 15 gets 5 and 17 gets 2.
            const int alto = i % 10 == 0 ? ScaleValue(13) : (i % 5 == 0 ? 5 : 2);
            // Beyond the page the ticks take the colour of the grey background and cannot be seen
            // there; the centimetre numbers go on.
            p.fillRect(QRect(x, 0, 1, alto), x >= pagina ? palette().color(QPalette::Button) : palette().color(QPalette::Text));
            if (i % 10 == 0) {
                p.setPen(palette().color(QPalette::Text));
                // The loop counts millimetres, so the tick at 30 is labelled "3". The baseline is
                // the top of the label plus the font's ascent, since drawText places text by its
                // baseline.
                p.drawText(x + 2, alto - ScaleValue(9) + QFontMetrics(f).ascent(), QString::number(i / 10));
                if (i == 0)
                    p.drawText(x + 1 + ScaleValue(7), alto - ScaleValue(9) + QFontMetrics(f).ascent(), QStringLiteral("cm"));
            }
            if (x > width())
                break;
        }
    }

private:
    const int* m_ppm;
    std::function<bool()> m_apaisada;
};

// A cell of the column grid: the window colour, a rectangle 2 pixels in, and the title one more
// pixel inside it, in bold, in the window-text colour.
class TCeldaFormatoColumnas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        const QPalette& paleta = opcion.palette;
        // The view lends the same painter to its cells, so pen and font are put back at the end.
        p->save();
        p->fillRect(opcion.rect, paleta.color(QPalette::Base));
        // drawRect paints one pixel more than the rectangle's width, hence 3 on the right and 2 on
        // the left. In a cell of pixels 0 to 99 the frame runs from 2 to 97, with two free pixels
        // on both sides.
        const QRect marco = opcion.rect.adjusted(2, 2, -3, -3);
        p->setPen(paleta.color(QPalette::Text));
        p->drawRect(marco);
        QFont negrita = opcion.font;
        negrita.setBold(true);
        p->setFont(negrita);
        p->drawText(marco.adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, indice.data().toString());
        p->restore();
    }
};

TButton* BotonLista(QWidget* padre, QLayout* fila, const QString& nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new TButton(padre, texto);
    b->SetName(nombre);
    b->setToolTip(ayuda);
    b->setFixedWidth(ScaleValue(22));
    fila->addWidget(b);
    return b;
}

// Removes the asterisks wherever they stand: "_Una variable*" becomes "_Una variable". Seleccionar
// applies it to the chosen lines, so code that compares an answer must expect the text without the
// mark.
QString SinMarca(QString Linea)
{
    return Linea.remove(QLatin1Char('*'));
}
} // namespace

// Builds the window in code. The lists, option controls, layout grid and statement views must all
// exist before the last two calls, because LimpiarListas and CargarInforme write to them.
TfGENECINF::TfGENECINF(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENECINF"));
    SetCaption(QStringLiteral("Configuración de Informes Personalizados"));
    // Set before the ruler and the first load, since both turn millimetres into pixels with it.
    PixelesPorMilimetro = ScaleValue(3);
    TSesionDatos* s = SesionDatos();
    // The store is created even without a session, with null databases; the first load at the end
    // then skips the query for a report.
    m_informes = std::make_unique<TMDInformes>(ModuloDatos, s ? s->Database : nullptr, s ? s->DatabaseGeneral : nullptr);

    auto* layout = new QVBoxLayout(this);
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->setFixedHeight(32);
    layout->addWidget(barra);
    pbNuevo = BotonBarra(barra, "pbNuevo", QStringLiteral("Nuevo"), QStringLiteral("Crear un Nuevo Informe en Blanco"));
    pbGuardar = BotonBarra(barra, "pbGuardar", QStringLiteral("Guardar"), QStringLiteral("Guardar el Informe actual"));
    pbGuardar2_Como = BotonBarra(barra, "pbGuardar2_Como", QStringLiteral("Guardar como..."),
                                 QStringLiteral("Guardar el Informe actual como..."));
    pbEliminar = BotonBarra(barra, "pbEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar el Informe actual"));
    pbValidar_Informe = BotonBarra(barra, "pbValidar_Informe", QStringLiteral("Validar Informe"),
                                   QStringLiteral("Validar el Informe actual"));
    pbUsuarios_RestringirAUsuarios = BotonBarra(barra, "pbUsuarios_RestringirAUsuarios", QStringLiteral("Usuarios"),
                                                QStringLiteral("Restringir el Acceso al Informe a determinados Usuarios"));
    pbConfigurar_PersonalizarMenu = BotonBarra(barra, "pbConfigurar_PersonalizarMenu", QStringLiteral("Menús"),
                                               QStringLiteral("Personalizar el Informe en un Menú de Aplicación"));
    pbCopiar_Configuracion = BotonBarra(
        barra, "pbCopiar_Configuracion", QStringLiteral("Copiar configuración"),
        QStringLiteral("Copiar la configuración de Usuarios y Aplicaciones de este informe a otros informes"));
    pbCopiar2_AOtrasEmpresas = BotonBarra(barra, "pbCopiar2_AOtrasEmpresas", QStringLiteral("Copiar a empresas"),
                                          QStringLiteral("Copiar el Informe actual a otras empresas"));
    pbMaximizar = BotonBarra(barra, "pbMaximizar", QStringLiteral("Maximizar"), QStringLiteral("Ajustar el área visible a la pantalla"));
    pbImportar = BotonBarra(barra, "pbImportar", QStringLiteral("Importar"),
                            QStringLiteral("Importar los datos desde un fichero de texto (ASCII)"));
    pbExportar = BotonBarra(barra, "pbExportar", QStringLiteral("Exportar"),
                            QStringLiteral("Exportar los datos a un fichero de texto (ASCII)"));
    pbImprimir = BotonBarra(barra, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el Informe Actual"));
    pbSalir = BotonBarra(barra, "pbSalir", QStringLiteral("&Salir"), QString());
    // Who may see a report and in which menu it appears is for configuring users. Without a data
    // module, a session or a database nobody counts as one, and the two buttons stay disabled.
    const bool configurador = ModuloDatos && s && s->Database &&
                              ModuloDatos->EsUsuarioConfigurador(CodigoUsuarioActivo, QStringLiteral("Silencio"));
    pbUsuarios_RestringirAUsuarios->setEnabled(configurador);
    pbConfigurar_PersonalizarMenu->setEnabled(configurador);

    auto* nombre = new QHBoxLayout;
    nombre->addWidget(new TLabel(this, QStringLiteral("Nombre Informe")));
    pbBuscar = new TButton(this, QStringLiteral("..."));
    pbBuscar->SetName(QStringLiteral("pbBuscar"));
    pbBuscar->setToolTip(QStringLiteral("Buscar un Informe Existente"));
    nombre->addWidget(pbBuscar);
    edNombreInforme = new TEdit(this);
    edNombreInforme->SetName(QStringLiteral("edNombreInforme"));
    // The name is not typed here, as it identifies the stored report: it changes through
    // CargarInforme. A double click, caught by eventFilter, opens the search.
    edNombreInforme->setReadOnly(true);
    edNombreInforme->installEventFilter(this);
    nombre->addWidget(edNombreInforme, 1);
    layout->addLayout(nombre);

    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PagConfiguracion = new TTabSheet(PageControl1, QStringLiteral("Configuración"));
    PagConfiguracion->setObjectName(QStringLiteral("PagConfiguracion"));
    PagFormato = new TTabSheet(PageControl1, QStringLiteral("Formato"));
    PagFormato->setObjectName(QStringLiteral("PagFormato"));
    layout->addWidget(PageControl1, 2);

    // The seven lists, each with its caption, its SQL role and its four buttons.
    auto* rejilla = new QGridLayout(PagConfiguracion);
    // Lista is the address of the window's own list pointer, so the loop below can fill the seven
    // members from one table.
    struct TDefLista {
        QListWidget** Lista;
        const char* Nombre;
        const char* Titulo;
        const char* Papel;
        const char* Ayuda;
    };
    const char* ayudaComun = "Haga click con el botón derecho para otras opciones";
    const TDefLista listas[] = {
        {&LBTablas, "LBTablas", "Tablas", "(FROM)", ayudaComun},
        {&LBColumnas, "LBColumnas", "Columnas", "(SELECT)",
         "Haga doble clic para modificar los títulos de las columnas. Haga click con el botón derecho para otras opciones."},
        {&LBRestricciones, "LBRestricciones", "Restricciones", "(WHERE)", ayudaComun},
        {&LBOrdenacion, "LBOrdenacion", "Ordenación", "(ORDER BY)",
         "Haga doble clic para cambiar el orden de ascendencia. Haga click con el botón derecho para otras opciones."},
        {&LBVinculos, "LBVinculos", "Vínculos", "(JOIN..ON)", ayudaComun},
        {&LBGrupos, "LBGrupos", "Grupos", "(Datos Cabecera)", ayudaComun},
        {&LBSumatorios, "LBSumatorios", "Sumatorios", "", ayudaComun}};
    int n = 0;
    for (const TDefLista& d : listas) {
        auto* caja = new QWidget(PagConfiguracion);
        auto* columna = new QVBoxLayout(caja);
        auto* cabecera = new QHBoxLayout;
        cabecera->addWidget(new TLabel(caja, QString::fromUtf8(d.Titulo)));
        auto* papel = new TLabel(caja, QString::fromUtf8(d.Papel));
        papel->setStyleSheet(QStringLiteral("color: gray"));
        cabecera->addWidget(papel, 1);
        const QString nombreLista = QLatin1String(d.Nombre);
        auto* lista = new QListWidget(caja);
        lista->setObjectName(nombreLista);
        lista->setToolTip(QString::fromUtf8(d.Ayuda));
        QFont letra = lista->font(); // the elements one point smaller than the list's font
        // Qt reports a point size of -1 for a font sized in pixels; such a font is left as it is.
        if (letra.pointSize() > 1)
            letra.setPointSize(letra.pointSize() - 1);
        lista->setFont(letra);
        *d.Lista = lista;
        TButton* subir = BotonLista(caja, cabecera, QStringLiteral("pbSubir_") + nombreLista, QStringLiteral("▲"),
                                    QStringLiteral("Subir el elemento de la lista seleccionado"));
        TButton* bajar = BotonLista(caja, cabecera, QStringLiteral("pbBajar_") + nombreLista, QStringLiteral("▼"),
                                    QStringLiteral("Bajar el elemento de la lista seleccionado"));
        TButton* quitar = BotonLista(caja, cabecera, QStringLiteral("pbEliminar_") + nombreLista, QStringLiteral("-"),
                                     QStringLiteral("Eliminar elementos de la lista"));
        TButton* agregar = BotonLista(caja, cabecera, QStringLiteral("pbAgregar_") + nombreLista, QStringLiteral("+"),
                                      QStringLiteral("Agregar elementos a la lista"));
        // The list is captured by value, so these buttons work on the list they belong to,
        // whichever control has the focus.
        connect(subir, &QPushButton::clicked, this, [this, lista] { MoverEn(lista, -1); });
        connect(bajar, &QPushButton::clicked, this, [this, lista] { MoverEn(lista, 1); });
        connect(quitar, &QPushButton::clicked, this, [this, lista] { EliminarDe(lista); });
        connect(agregar, &QPushButton::clicked, this, [this, lista] { AgregarEn(lista); });
        // PopMenuLB: the same four on the list the menu opened on.
        lista->setContextMenuPolicy(Qt::ActionsContextMenu);
        const std::pair<const char*, std::function<void()>> entradas[] = {
            {"Subir el elemento seleccionado de la lista", [this, lista] { MoverEn(lista, -1); }},
            {"Bajar el elemento seleccionado de la lista", [this, lista] { MoverEn(lista, 1); }},
            {"-", {}},
            {"Agregar un elemento a la lista", [this, lista] { AgregarEn(lista); }},
            {"Eliminar el elemento seleccionado de la lista", [this, lista] { EliminarDe(lista); }}};
        for (const auto& [texto, accion] : entradas) {
            auto* a = new QAction(QString::fromUtf8(texto), lista);
            // An entry without a function is the separator and gets no connection.
            a->setSeparator(!accion);
            if (accion)
                connect(a, &QAction::triggered, this, accion);
            lista->addAction(a);
        }
        columna->addLayout(cabecera);
        columna->addWidget(lista);
        // Four lists to a row: the sixth, with n = 5, goes to row 1, column 1.
        rejilla->addWidget(caja, n / 4, n % 4);
        ++n;
    }
    connect(LBColumnas, &QListWidget::itemDoubleClicked, this, [this] { CambiarTituloColumna(); });
    connect(LBOrdenacion, &QListWidget::itemDoubleClicked, this, [this] { CambiarDireccionOrdenacion(); });

    // The layout page.
    auto* formato = new QVBoxLayout(PagFormato);
    formato->addWidget(new TLabel(PagFormato, QStringLiteral("Ajuste del Aspecto")));
    FormatoColumnar = new QRadioButton(QStringLiteral("Formato Columnar"), PagFormato);
    FormatoColumnar->setObjectName(QStringLiteral("FormatoColumnar"));
    FormatoFicha = new QRadioButton(QStringLiteral("Formato Ficha"), PagFormato);
    FormatoFicha->setObjectName(QStringLiteral("FormatoFicha"));
    // With Qt's own exclusion off, a click on the ticked button unticks it, and the handlers below
    // then tick the other one.
    FormatoColumnar->setAutoExclusive(false);
    FormatoFicha->setAutoExclusive(false);
    auto* fila = new QHBoxLayout;
    fila->addWidget(FormatoColumnar);
    fila->addWidget(FormatoFicha);
    fila->addWidget(new TLabel(PagFormato, QStringLiteral("Número de Columnas")));
    NumeroColumnasFicha = new QSpinBox(PagFormato);
    NumeroColumnasFicha->setObjectName(QStringLiteral("NumeroColumnasFicha"));
    // The control keeps values within its range, also those set by the program: a stored 15 would
    // show as 10 and a 0 as 1.
    NumeroColumnasFicha->setRange(1, 10);
    fila->addWidget(NumeroColumnasFicha);
    fila->addWidget(new TLabel(PagFormato, QStringLiteral("Número de Líneas en Campos Memo")));
    NumeroLineasMemoFicha = new QSpinBox(PagFormato);
    NumeroLineasMemoFicha->setObjectName(QStringLiteral("NumeroLineasMemoFicha"));
    NumeroLineasMemoFicha->setRange(1, 50);
    fila->addWidget(NumeroLineasMemoFicha);
    OrientacionApaisada = new TCheckBox(PagFormato);
    OrientacionApaisada->setText(QStringLiteral("Orientación Apaisada"));
    OrientacionApaisada->setObjectName(QStringLiteral("OrientacionApaisada"));
    OrientacionApaisada->setToolTip(QStringLiteral("Utilizar el formato apaisado"));
    SepararPorPaginas = new TCheckBox(PagFormato);
    SepararPorPaginas->setText(QStringLiteral("Separar por Páginas"));
    SepararPorPaginas->setObjectName(QStringLiteral("SepararPorPaginas"));
    SepararPorPaginas->setToolTip(QStringLiteral("Clasificar el listado por los campos seleccionados"));
    fila->addWidget(OrientacionApaisada);
    fila->addWidget(SepararPorPaginas);
    formato->addLayout(fila);
    PanelFormatoColumnas = new TPanel(PagFormato);
    PanelFormatoColumnas->SetName(QStringLiteral("PanelFormatoColumnas"));
    auto* contenido = new QWidget(PanelFormatoColumnas);
    FijarAlign(contenido, alClient);
    auto* panel = new QVBoxLayout(contenido);
    auto* cabeceraPanel = new QHBoxLayout;
    cabeceraPanel->addWidget(new TLabel(contenido, QStringLiteral("Ajuste de Columnas")), 1);
    pbAjustar_Auto = new TButton(contenido, QStringLiteral("Autoajuste"));
    pbAjustar_Auto->SetName(QStringLiteral("pbAjustar_Auto"));
    cabeceraPanel->addWidget(pbAjustar_Auto);
    panel->addLayout(cabeceraPanel);
    SGFormatoColumnas = new QTableWidget(1, 0, contenido);
    SGFormatoColumnas->setObjectName(QStringLiteral("SGFormatoColumnas"));
    SGFormatoColumnas->setToolTip(QStringLiteral("Mueva o cambie el tamaño de las columnas utilizando el ratón"));
    SGFormatoColumnas->verticalHeader()->hide();
    SGFormatoColumnas->horizontalHeader()->setSectionsMovable(true);
    // Lets the user make a column as narrow as one pixel instead of stopping at the style's
    // minimum.
    SGFormatoColumnas->horizontalHeader()->setMinimumSectionSize(1);
    SGFormatoColumnas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGFormatoColumnas->setFixedHeight(ScaleValue(48));
    SGFormatoColumnas->setItemDelegate(new TCeldaFormatoColumnas(SGFormatoColumnas));
    panel->addWidget(SGFormatoColumnas);
    PaintBox1 = new TRegla(contenido, &PixelesPorMilimetro, [this] { return OrientacionApaisada->isChecked(); });
    panel->addWidget(PaintBox1);
    formato->addWidget(PanelFormatoColumnas);
    formato->addStretch(1);
    connect(FormatoColumnar, &QRadioButton::clicked, this, [this] {
        // The other button takes the opposite state, so exactly one is ticked after a click.
        // Setting it from code does not raise its clicked signal, and the two handlers do not call
        // each other.
        FormatoFicha->setChecked(!FormatoColumnar->isChecked());
        FormatoClick();
    });
    connect(FormatoFicha, &QRadioButton::clicked, this, [this] {
        FormatoColumnar->setChecked(!FormatoFicha->isChecked());
        FormatoClick();
    });
    connect(OrientacionApaisada, &QCheckBox::clicked, PaintBox1, qOverload<>(&QWidget::update));
    connect(pbAjustar_Auto, &QPushButton::clicked, this, [this] { Autoajuste(); });
    // The handler ignores the section's logical index and takes the old and new visual positions.
    // They serve as indices into m_def.Columnas because the grid is rebuilt in plain order after a
    // move.
    connect(SGFormatoColumnas->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int desde, int hasta) { MoverColumnaFormato(desde, hasta); });
    connect(SGFormatoColumnas->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
        // Resizes made by MostrarFormato itself are not the user's and must not be written back.
        // The second test guards m_formato against a section it does not have.
        if (m_mostrando || columna >= m_formato.size())
            return;
        m_formato[columna].Ancho = ancho;
        // Resizing one column sets the mark on the whole layout, not just on the column dragged.
        for (IP::TColumnaFormato& c : m_formato)
            c.Formato = true;
    });

    layout->addWidget(new TLabel(this, QStringLiteral("Sentencia SQL")));
    WebBrowser1 = new TNavegadorHTML(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(WebBrowser1, 1);
    MemoSentenciaSQL = new TMemo(this);
    MemoSentenciaSQL->SetName(QStringLiteral("MemoSentenciaSQL"));
    MemoSentenciaSQL->setReadOnly(true);
    // Hidden: it holds the plain text of the statement, while WebBrowser1 shows the same statement
    // formatted.
    MemoSentenciaSQL->setVisible(false);

    connect(pbNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(pbGuardar, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(pbGuardar2_Como, &QPushButton::clicked, this, [this] { GuardarComo(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(pbValidar_Informe, &QPushButton::clicked, this, [this] { ValidarInforme(); });
    connect(pbUsuarios_RestringirAUsuarios, &QPushButton::clicked, this, [this] { RestringirAUsuarios(); });
    connect(pbConfigurar_PersonalizarMenu, &QPushButton::clicked, this, [this] { PersonalizarMenu(); });
    connect(pbCopiar_Configuracion, &QPushButton::clicked, this, [this] { CopiarConfiguracion(); });
    connect(pbCopiar2_AOtrasEmpresas, &QPushButton::clicked, this, [this] { CopiarAOtrasEmpresas(); });
    connect(pbMaximizar, &QPushButton::clicked, this, [this] { SetFormDimensionStd(this, QStringLiteral("Fit")); });
    connect(pbImportar, &QPushButton::clicked, this, [this] { Importar(); });
    connect(pbExportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Salir(); });
    connect(pbBuscar, &QPushButton::clicked, this, [this] { Buscar(); });

    SetFormDimensionStd(this, {});
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    LimpiarListas();
    // Opens with the first stored report. Without a database, or with no report stored, the name
    // is empty and the window shows a blank columnar definition.
    CargarInforme(s && s->Database ? m_informes->PrimerInforme() : QString());
}

// Defined here, where TMDInformes is a complete type, which the unique_ptr m_informes needs in
// order to delete it.
TfGENECINF::~TfGENECINF() = default;

void TfGENECINF::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // Runs at each showing, when the controls built by the constructor already exist.
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
}

bool TfGENECINF::eventFilter(QObject* o, QEvent* e)
{
    if (o == edNombreInforme && e->type() == QEvent::MouseButtonDblClick)
        Buscar();
    // The double click is passed on as well, so the edit control still receives it after the
    // search.
    return TForm::eventFilter(o, e);
}

QString TfGENECINF::NombreInforme() const
{
    // This text is the window's record of which report is current; the commands read an empty one
    // as "no report".
    return edNombreInforme->text();
}

// ---- The definition shown ----

QStringList* TfGENECINF::ListaDe(QListWidget* Lista)
{
    // Pairs the widgets with their lists in m_def. The pointer returned leads into m_def itself,
    // so a change through it edits the definition and must be followed by a redraw. An unknown or
    // null widget gives null.
    const std::pair<QListWidget*, QStringList*> pares[] = {
        {LBTablas, &m_def.Tablas},     {LBColumnas, &m_def.Columnas}, {LBRestricciones, &m_def.Restricciones},
        {LBOrdenacion, &m_def.Ordenacion}, {LBVinculos, &m_def.Vinculos}, {LBGrupos, &m_def.Grupos},
        {LBSumatorios, &m_def.Sumatorios}};
    for (const auto& [l, d] : pares)
        if (l == Lista)
            return d;
    return nullptr;
}

QListWidget* TfGENECINF::GetListaActiva() const
{
    // Gives null while the focus is on a button or another control.
    for (QListWidget* l : {LBTablas, LBColumnas, LBRestricciones, LBOrdenacion, LBVinculos, LBGrupos, LBSumatorios})
        if (l->hasFocus())
            return l;
    return nullptr;
}

void TfGENECINF::MostrarListas()
{
    // Rebuilds the seven widgets together, because one change can affect several: a new group
    // greys a column, and removing a table can touch other lists. The widgets are never a source
    // of data, only a picture of m_def.
    for (QListWidget* l : {LBTablas, LBColumnas, LBRestricciones, LBOrdenacion, LBVinculos, LBGrupos, LBSumatorios}) {
        // Read before clear(), which drops the selection.
        const int actual = l->currentRow();
        const QStringList& elementos = *ListaDe(l);
        l->clear();
        for (const QString& e : elementos) {
            auto* item = new QListWidgetItem(e, l);
            // A group column is printed in the group header: greyed; a descending key blue.
            if (l == LBColumnas && IP::EsColumnaGrupo(e, m_def.Grupos))
                item->setForeground(palette().color(QPalette::Disabled, QPalette::WindowText));
            else if (l == LBOrdenacion && e.contains(QLatin1String(" DESC")))
                item->setForeground(QColor(Qt::blue));
        }
        // The selection keeps its row number where it can: row 4 of a list that now has three
        // elements becomes row 2, and an empty list gets -1, no selection.
        l->setCurrentRow(qMin(actual, l->count() - 1));
    }
}

void TfGENECINF::LimpiarListas()
{
    // Empties lists, layout, statement and the two distribution lists. The report's name and the
    // option controls are left alone; CargarInforme sets those.
    m_def = {};
    m_formato.clear();
    MostrarListas();
    MostrarFormato();
    MemoSentenciaSQL->clear();
    m_sentencia.clear();
    UsuariosAutorizados.clear();
    AplicacionesContenedoras.clear();
}

void TfGENECINF::AplicarOpciones(const IP::TOpciones& o)
{
    FormatoColumnar->setChecked(o.Columnar);
    FormatoFicha->setChecked(o.Ficha);
    NumeroColumnasFicha->setValue(o.ColumnasFicha);
    NumeroLineasMemoFicha->setValue(o.LineasMemoFicha);
    OrientacionApaisada->setChecked(o.Apaisada);
    SepararPorPaginas->setChecked(o.SepararPorPaginas);
    // Called by hand because setChecked does not raise the clicked signal that normally leads to
    // it.
    FormatoClick();
}

void TfGENECINF::FormatoClick()
{
    // Column widths mean nothing for record cards, so their panel is shown in the columnar format
    // only.
    PanelFormatoColumnas->setVisible(FormatoColumnar->isChecked());
}

void TfGENECINF::CargarInforme(const QString& Nombre)
{
    // First everything goes back to a blank columnar report, then the stored one is laid over it.
    // A name that is not in the store therefore gives an empty definition under that name, which
    // is how Nuevo starts a report.
    edNombreInforme->setText(Nombre);
    IP::TOpciones inicial;
    inicial.Columnar = true;
    m_def = {};
    AplicarOpciones(inicial);
    UsuariosAutorizados.clear();
    AplicacionesContenedoras.clear();
    QString sentencia, instrucciones;
    // An empty name is not looked up, and a failed reading leaves the blank defaults set above.
    if (!Nombre.isEmpty() && m_informes->LeerInforme(Nombre, sentencia, instrucciones)) {
        m_def = IP::LeerInstrucciones(instrucciones);
        AplicarOpciones(IP::LeerOpciones(m_def.Opciones));
        // Users and applications are edited in fields of their own; Definicion puts them back over
        // those in m_def.
        UsuariosAutorizados = m_def.UsuariosAutorizados;
        AplicacionesContenedoras = m_def.AplicacionesContenedoras;
    }
    // Must precede ActualizarSentenciaSQL, which rebuilds the layout starting from the m_formato
    // it finds; otherwise it would start from that of the report shown before.
    m_formato = IP::CargarFormatoColumnas(m_def.Columnas, m_def.FormatoColumnas, m_def.Opciones, PixelesPorMilimetro,
                                          [this](const QString& t) { return AnchoTitulo(t); });
    MostrarListas();
    // Forced, because two reports can have the same statement and different layouts, and the
    // comparison of statements alone would leave the old grid on screen.
    ActualizarSentenciaSQL(QStringLiteral("Forzado"));
    FormatoClick();
}

IP::TDefinicion TfGENECINF::Definicion() const
{
    // A copy of m_def with the layout, options, users and applications replaced by their live
    // values. The ones in m_def date from the last load, so whoever saves or compares must go
    // through here.
    IP::TDefinicion d = m_def;
    d.FormatoColumnas = GetFormatoColumnas();
    d.Opciones = GetOpciones();
    d.UsuariosAutorizados = UsuariosAutorizados;
    d.AplicacionesContenedoras = AplicacionesContenedoras;
    return d;
}

QString TfGENECINF::GetInstrucciones() const
{
    return IP::GetInstrucciones(Definicion());
}

QString TfGENECINF::GetOpciones() const
{
    IP::TOpciones o;
    o.Columnar = FormatoColumnar->isChecked();
    // Derived from the other button instead of read, so the saved options always name exactly one
    // of the two formats.
    o.Ficha = !o.Columnar;
    o.ColumnasFicha = NumeroColumnasFicha->value();
    o.LineasMemoFicha = NumeroLineasMemoFicha->value();
    o.Apaisada = OrientacionApaisada->isChecked();
    o.SepararPorPaginas = SepararPorPaginas->isChecked();
    return IP::GetOpciones(o);
}

QString TfGENECINF::GetFormatoColumnas() const
{
    return IP::GetFormatoColumnas(m_formato, OrientacionApaisada->isChecked(), PixelesPorMilimetro);
}

void TfGENECINF::ActualizarSentenciaSQL(const QString& Opciones)
{
    // The statement depends on m_def alone, so the lists must be changed before this is called.
    const QString sentencia = IP::GenerarSentenciaSQL(m_def);
    // An unchanged statement ends the work here. "Forzado" goes on regardless, for changes that
    // leave the SQL equal but may need the layout grid drawn again.
    if (sentencia == m_sentencia && !Opciones.contains(QLatin1String("Forzado")))
        return;
    m_sentencia = sentencia;
    MemoSentenciaSQL->setPlainText(sentencia);
    WebBrowser1->setHtml(IP::FormatearSentenciaHTML(sentencia, QStringLiteral("#C0C0C0"), QStringLiteral("#000000")));
    // The old layout goes in with the present columns and groups, and the result replaces it; this
    // is where m_formato catches up with added, removed or renamed columns.
    m_formato = IP::ReconstruirFormatoColumnas(m_formato, m_def.Columnas, m_def.Grupos,
                                               [this](const QString& t) { return AnchoTitulo(t); });
    MostrarFormato();
}

// ---- The layout page's grid ----

int TfGENECINF::AnchoTitulo(const QString& Titulo) const
{
    // The layout functions of IP receive this as a function, so they can measure a title in the
    // grid's font without knowing the widget.
    return QFontMetrics(SGFormatoColumnas->font()).horizontalAdvance(Titulo);
}

void TfGENECINF::MostrarFormato()
{
    // Setting widths raises sectionResized, whose handler would take them for the user's own and
    // mark the columns. The flag must be lowered again at the end, or real resizes and moves would
    // be ignored.
    m_mostrando = true;
    SGFormatoColumnas->setColumnCount(0); // back to the columns' own order
    SGFormatoColumnas->setRowCount(1);
    SGFormatoColumnas->setColumnCount(m_formato.size());
    for (int i = 0; i < m_formato.size(); ++i) {
        const IP::TColumnaFormato& c = m_formato[i];
        auto* cabecera = new QTableWidgetItem(c.Titulo);
        cabecera->setData(Qt::UserRole, c.Elemento);
        SGFormatoColumnas->setHorizontalHeaderItem(i, cabecera);
        auto* celda = new QTableWidgetItem(c.Titulo);
        QFont negrita = SGFormatoColumnas->font();
        negrita.setBold(true);
        celda->setFont(negrita);
        SGFormatoColumnas->setItem(0, i, celda);
        // A width of -1 hides the column but leaves it in the grid, so grid column i and
        // m_formato[i] remain the same column.
        SGFormatoColumnas->setColumnHidden(i, c.Ancho == -1);
        if (c.Ancho != -1)
            SGFormatoColumnas->setColumnWidth(i, c.Ancho);
    }
    m_mostrando = false;
}

void TfGENECINF::MoverColumnaFormato(int Desde, int Hasta)
{
    // Ignores moves made while the grid is being rebuilt, and positions outside the column list.
    if (m_mostrando || Desde == Hasta || Desde < 0 || Hasta < 0 || Desde >= m_def.Columnas.size() ||
        Hasta >= m_def.Columnas.size())
        return;
    // Both lists make the same move so that their indices still agree: taking A, B, C from 0 to 2
    // gives B, C, A in each.
    m_def.Columnas.move(Desde, Hasta);
    m_formato.move(Desde, Hasta);
    // The grid is rebuilt in the new order whether or not the statement changes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, so it runs once the header has finished with the drag. Rebuilding straight
            // from the header's signal would remove the sections it is still working on.
            MostrarListas();
            ActualizarSentenciaSQL(QStringLiteral("Forzado"));
        },
        Qt::QueuedConnection);
}

void TfGENECINF::AjustarColumnas(double Milimetros)
{
    // The grid is redrawn only when the adjustment reports that it did something.
    if (IP::AjustarColumnas(m_formato, Milimetros, PixelesPorMilimetro))
        MostrarFormato();
}

void TfGENECINF::Autoajuste()
{
    // The width proposed is in millimetres and follows the orientation, 277 landscape and 190
    // upright; the user may type another. The answer is turned into a number before it reaches
    // AjustarColumnas.
    QString respuesta = OrientacionApaisada->isChecked() ? QStringLiteral("277") : QStringLiteral("190");
    MensajePeticion(QStringLiteral("Introduzca la anchura máxima para el ajuste: "), respuesta);
    AjustarColumnas(TextoANumero(respuesta));
}

// ---- Lists ----

void TfGENECINF::MoverEn(QListWidget* Lista, int Paso)
{
    // Paso is -1 for up and 1 for down. The element moves inside m_def, and MoverElemento returns
    // the row to select afterwards.
    QStringList* elementos = ListaDe(Lista);
    if (!elementos)
        return;
    const int nueva = IP::MoverElemento(*elementos, Lista->currentRow(), Paso);
    MostrarListas();
    // MostrarListas has put the selection back on the old row number, so the element's new row is
    // set after it.
    Lista->setCurrentRow(nueva);
    ActualizarSentenciaSQL(QStringLiteral("Forzado"));
}

void TfGENECINF::EliminarDe(QListWidget* Lista)
{
    QStringList* elementos = ListaDe(Lista);
    const int fila = Lista ? Lista->currentRow() : -1;
    // Nothing happens for an unknown list or without a selected element.
    if (!elementos || fila < 0 || fila >= elementos->size())
        return;
    const QString elemento = elementos->at(fila);
    int nueva = fila;
    // Other parts of the report can refer to a table or a column, so its removal gets the whole
    // definition and is confirmed first. An element of another list simply goes, without a
    // question.
    if (Lista == LBTablas || Lista == LBColumnas) {
        // For a column the question shows just the text before the first blank; a table is shown
        // whole.
        const QString referencia = Lista == LBTablas ? elemento : elemento.section(QLatin1Char(' '), 0, 0);
        if (!Confirmado(QStringLiteral("Esta acción eliminará todas las referencias del informe a la ") +
                        (Lista == LBTablas ? QStringLiteral("tabla ") : QStringLiteral("columna ")) + referencia +
                        QStringLiteral(". ¿Está seguro de continuar?")))
            return;
        if (Lista == LBTablas)
            IP::EliminarTabla(m_def, fila);
        else
            IP::EliminarColumna(m_def, fila);
        // Selects the element above the one removed: after row 3 it is row 2, after row 0 it is
        // row 0 again, and -1 when the list is empty.
        nueva = elementos->isEmpty() ? -1 : qMax(0, fila - 1);
    } else {
        nueva = IP::EliminarElemento(*elementos, fila);
    }
    MostrarListas();
    Lista->setCurrentRow(nueva);
    ActualizarSentenciaSQL(QStringLiteral("Forzado"));
}

void TfGENECINF::AgregarEn(QListWidget* Lista)
{
    // The methods called here put their additions into m_def; the redraw and the new statement
    // follow below for all of them, also when the user chose nothing.
    if (Lista == LBTablas)
        AgregarTablas();
    else if (Lista == LBColumnas)
        AgregarColumnas();
    else if (Lista == LBRestricciones)
        AgregarRestriccion();
    else if (Lista == LBOrdenacion)
        AgregarOrdenacion();
    else if (Lista == LBVinculos)
        AgregarVinculo();
    else if (Lista == LBSumatorios)
        AgregarSumatorios();
    else if (Lista == LBGrupos)
        AgregarGrupos();
    else
        return;
    MostrarListas();
    ActualizarSentenciaSQL(QStringLiteral("Forzado"));
}

QStringList TfGENECINF::Seleccionar(const QString& Titulo, const QStringList& Candidatos, bool Multiple, bool Ordenada)
{
    // Without a selection window to call, the result is the same empty list as for no choice, and
    // callers need a single test.
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones)
        return {};
    QString parametros = QStringLiteral("Titulo=") + Titulo + QStringLiteral("\r\nFormato=0,0,300,0");
    if (Multiple)
        parametros += QStringLiteral("\r\nModo=Multiple");
    if (Ordenada)
        parametros += QStringLiteral("\r\nOpciones=Ordenada");
    QStringList elegidas;
    // The answer is one text, split at runs of carriage returns and line feeds with empty pieces
    // dropped: "A*\r\nB\r\n" gives A and B.
    for (const QString& l : ModuloDatos->SeleccionOpciones(parametros, Candidatos.join(kSaltoLinea))
                                .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        elegidas << SinMarca(l);
    return elegidas;
}

QStringList TfGENECINF::CamposTablas(bool ConTipo) const
{
    QStringList campos;
    // Fields come from the tables' configuration files, in the order of the report's tables. They
    // read as "Table.Field", with a slash and the type added when ConTipo is set.
    const QString carpeta = ConfiguracionInicio().PathBaseDatosGeneral;
    for (const QString& tabla : m_def.Tablas)
        for (const QString& campo :
             GetCamposTablaFromArchivoCfg(carpeta, tabla, ConTipo ? QStringLiteral("IncluirTipo") : QString()))
            campos << tabla + QLatin1Char('.') + campo;
    return campos;
}

QString TfGENECINF::TipoCampo(const QString& Referencia) const
{
    // Compares the part before the first slash and returns what follows it: for "T.CAMPO/Tipo" the
    // reference T.CAMPO gives "Tipo". An unknown field, or an expression, gives an empty type.
    for (const QString& c : CamposTablas(true))
        if (c.section(QLatin1Char('/'), 0, 0) == Referencia)
            return c.section(QLatin1Char('/'), 1);
    return {};
}

void TfGENECINF::AgregarTablas()
{
    IP::AgregarSinRepetir(m_def.Tablas,
                          Seleccionar(QStringLiteral("Seleccion de Tablas"),
                                      GetTablasFromArchivoCfg(ConfiguracionInicio().PathBaseDatosGeneral,
                                                              QStringLiteral("ExcluirTablasBDGeneral")),
                                      true));
}

void TfGENECINF::AgregarColumnas()
{
    // Two entries that are not fields head the candidates. Both must be taken out of the selection
    // before the last line adds the rest as columns.
    const QString expresion = QStringLiteral("_Expresion"), grupo = QStringLiteral("_Expresion_GrupoAnalisis");
    QStringList elegidas = Seleccionar(QStringLiteral("Seleccion de Campos"), QStringList{expresion, grupo} + CamposTablas(false), true);
    // removeAll both tells whether the entry was chosen and removes it.
    if (elegidas.removeAll(expresion) > 0) {
        QString texto;
        MensajePeticion(QStringLiteral("Introduzca la expresión: "), texto);
        // The expression is stored in brackets, so PRECIO*2 becomes (PRECIO*2), and the search for
        // a repeated one uses that form. An empty answer adds nothing.
        const QString columna = QLatin1Char('(') + texto + QLatin1Char(')');
        if (!texto.isEmpty() && !m_def.Columnas.contains(columna)) {
            m_def.Columnas << columna;
            // CambiarTituloColumna works on the current row of LBColumnas, so the new column has
            // to be in the widget and selected before the title is asked for.
            MostrarListas();
            LBColumnas->setCurrentRow(m_def.Columnas.size() - 1);
            CambiarTituloColumna();
        }
    }
    if (elegidas.removeAll(grupo) > 0) {
        const QStringList tabla = Seleccionar(QStringLiteral("Seleccion de Tabla con G.Análisis"), m_def.Tablas, false);
        if (!tabla.isEmpty() && ModuloDatos) {
            // The index fields arrive separated by semicolons, and no more than NumeroCamposIndice
            // of them are kept: with "A;B;C" and 2, A and B remain.
            QStringList claves = ModuloDatos->NombreCamposIndice(tabla.first(), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            claves = claves.mid(0, ModuloDatos->NumeroCamposIndice(tabla.first()));
            QString categoria;
            MensajePeticion(QStringLiteral("Introduzca la Categoría del Grupo de Análisis: "), categoria);
            // Without a category the analysis group is not added.
            if (!categoria.isEmpty()) {
                IP::AgregarSinRepetir(m_def.Columnas, {IP::ColumnaGrupoAnalisis(tabla.first(), claves, categoria)});
                MostrarListas();
                LBColumnas->setCurrentRow(m_def.Columnas.size() - 1);
            }
        }
    }
    IP::AgregarSinRepetir(m_def.Columnas, elegidas);
}

void TfGENECINF::AgregarSumatorios()
{
    // Candidates come from the report's columns, not from its tables, so a column must be added
    // before it can be totalled. TipoCampo goes along to tell the type behind a reference.
    IP::AgregarSinRepetir(m_def.Sumatorios,
                          Seleccionar(QStringLiteral("Seleccion de Sumatorios"),
                                      IP::CandidatosSumatorios(m_def.Columnas, [this](const QString& r) { return TipoCampo(r); }),
                                      true));
}

void TfGENECINF::AgregarGrupos()
{
    // Works like the totals, with the candidates that may serve as group; elements already in the
    // list are not added twice.
    IP::AgregarSinRepetir(m_def.Grupos,
                          Seleccionar(QStringLiteral("Seleccion de Grupos"),
                                      IP::CandidatosGrupos(m_def.Columnas, [this](const QString& r) { return TipoCampo(r); }),
                                      true));
}

void TfGENECINF::AgregarOrdenacion()
{
    IP::AgregarSinRepetir(m_def.Ordenacion,
                          Seleccionar(QStringLiteral("Seleccion de Ordenación"), IP::CandidatosOrdenacion(m_def.Columnas), true));
}

void TfGENECINF::AgregarRestriccion()
{
    // Asks for a field, a relation and the other side, in that order; leaving one of these
    // selections empty ends the method with nothing added.
    QStringList campos = CamposTablas(false);
    const QStringList campo = Seleccionar(QStringLiteral("Seleccion de Campo (Parte A)"), campos, false);
    if (campo.isEmpty())
        return;
    const QStringList relacion = Seleccionar(QStringLiteral("Seleccion de Relación"),
                                             {QStringLiteral("Igual a"), QStringLiteral("Mayor que"), QStringLiteral("Menor que"),
                                              QStringLiteral("Mayor o igual que"), QStringLiteral("Menor o igual que"),
                                              QStringLiteral("Distinto de"), QStringLiteral("Incluido en"),
                                              QStringLiteral("No incluido en")},
                                             false, false);
    if (relacion.isEmpty())
        return;
    // The missing first letter is on purpose: the text matches "Incluido en" as well as "No
    // incluido en", whose letters differ in case.
    const bool lista = relacion.first().contains(QLatin1String("ncluido en"));
    QStringList operandos = lista ? QStringList{QStringLiteral("_Una constante multiple"), QStringLiteral("_Una variable multiple*")}
                                  : QStringList{QStringLiteral("_Una constante"), QStringLiteral("_Una variable*")};
    // Another field can stand on the right of a simple comparison but not of a list relation. The
    // fields are sorted here, after the first selection showed them in table order.
    if (!lista) {
        campos.sort();
        operandos += campos;
    }
    const QStringList operando = Seleccionar(QStringLiteral("Seleccion de Campo (Parte B)"), operandos, false, false);
    if (operando.isEmpty())
        return;
    const QString o = operando.first();
    QString valor;
    IP::TOperando tipo = IP::TOperando::Campo;
    // Tests the beginning, so the single and the multiple entry both match; the asterisk of the
    // variable entries has been removed by Seleccionar by then. A text with neither beginning is a
    // field and is itself the value.
    if (o.startsWith(QLatin1String("_Una constante"))) {
        tipo = lista ? IP::TOperando::ListaConstantes : IP::TOperando::Constante;
        MensajePeticion(lista ? QStringLiteral("Introduzca el valor de las constantes separadas por una coma: ")
                              : QStringLiteral("Introduzca el valor de la constante: "),
                        valor);
    } else if (o.startsWith(QLatin1String("_Una variable"))) {
        tipo = lista ? IP::TOperando::ListaVariable : IP::TOperando::Variable;
        MensajePeticion(QStringLiteral("Introduzca el nombre de la variable: "), valor);
    } else {
        valor = o;
    }
    IP::AgregarSinRepetir(m_def.Restricciones, {IP::Restriccion(campo.first(), relacion.first(), tipo, valor,
                                                                IP::TipoCampoDeNombre(TipoCampo(campo.first())))});
}

void TfGENECINF::AgregarVinculo()
{
    // Links a field with another field or with a constant; nothing is added unless both sides are
    // chosen.
    QStringList campos = CamposTablas(false);
    const QStringList campo = Seleccionar(QStringLiteral("Seleccion de Campo (Parte A)"), campos, false);
    if (campo.isEmpty())
        return;
    campos.sort();
    // The constant's entry is put before the sorted fields, and no reordering is requested, so
    // that it heads the list.
    const QStringList otro = Seleccionar(QStringLiteral("Seleccion de Campo (Parte B)"),
                                         QStringList{QStringLiteral("Una constante")} + campos, false, false);
    if (otro.isEmpty())
        return;
    QString lado = otro.first();
    if (lado == QLatin1String("Una constante")) {
        QString valor;
        MensajePeticion(QStringLiteral("Introduzca el valor de la constante: "), valor);
        lado = IP::Titulo(valor); // a literal, its quotes doubled
    }
    // The answer decides whether rows without a partner stay in the result: yes makes it a LEFT
    // JOIN.
    const bool exterior = Confirmado(QStringLiteral("¿Es un vínculo no restrictivo (LEFT JOIN)?"));
    IP::AgregarSinRepetir(m_def.Vinculos, {IP::Vinculo(campo.first(), lado, exterior)});
}

void TfGENECINF::CambiarTituloColumna()
{
    const int fila = LBColumnas->currentRow();
    // Acts on the selected row and does nothing without one. AgregarColumnas relies on this when
    // it selects a new expression first.
    if (fila < 0 || fila >= m_def.Columnas.size())
        return;
    const QString elemento = m_def.Columnas[fila];
    // The present title is offered for editing, so an unchanged answer keeps it.
    QString titulo = IP::TituloActualColumna(elemento);
    MensajePeticion(QStringLiteral("Introduzca el Título para la columna ") + IP::NombreCampoColumna(elemento), titulo);
    IP::CambiarTituloColumna(m_def, fila, titulo);
    MostrarListas();
    ActualizarSentenciaSQL(QStringLiteral("Forzado"));
}

void TfGENECINF::CambiarDireccionOrdenacion()
{
    const int fila = LBOrdenacion->currentRow();
    if (fila < 0 || fila >= m_def.Ordenacion.size())
        return;
    m_def.Ordenacion[fila] = IP::CambiarDireccion(m_def.Ordenacion[fila]);
    MostrarListas();
    // Not forced, unlike the other edits: the direction changes the statement itself, and the
    // columns and their layout stay the same.
    ActualizarSentenciaSQL();
}

// ---- Life cycle ----

bool TfGENECINF::InformeModificado()
{
    QString sentencia, instrucciones;
    // A report that cannot be read from the store counts as modified, so the user is offered to
    // save it.
    if (!m_informes->LeerInforme(NombreInforme(), sentencia, instrucciones))
        return true;
    // The instructions are generated anew from the window, so a changed width, option or user list
    // counts as a change even when the SQL is the same.
    return sentencia != m_sentencia || instrucciones != GetInstrucciones();
}

QString TfGENECINF::ValidarInforme(const QString& Opciones)
{
    // The check works on copies of the definition and the statement, so whatever it does to them
    // stays out of the window, except the sort taken over below. The function passed shows a
    // result page in a modal viewer.
    IP::TDefinicion d = m_def;
    QString sentencia = m_sentencia;
    const QString resultado = m_informes->ValidarInforme(
        d, sentencia, Opciones, [](const QString& Pagina, const QString& Titulo, const QString& Formato) {
            TVisorHTML visor(Titulo, Pagina, Formato);
            visor.exec();
        });
    if (d.Ordenacion != m_def.Ordenacion) { // the sort corrected
        m_def.Ordenacion = d.Ordenacion;
        MostrarListas();
        // The statement is generated again from the corrected m_def, not taken from the local
        // copy.
        ActualizarSentenciaSQL(QStringLiteral("Forzado"));
    }
    return resultado;
}

bool TfGENECINF::GrabarInforme(const QString& Nombre, const QString& Opciones)
{
    // A new blank report is stored without a check. Otherwise the user is asked only when the
    // result begins with "Error". The check comes before the writing because it can correct the
    // sort, and the corrected statement is the one stored.
    if (!Opciones.contains(QLatin1String("Nuevo")) &&
        ValidarInforme(QStringLiteral("Silenciosa")).startsWith(QLatin1String("Error")) &&
        !Confirmado(QStringLiteral("El informe contiene errores. ¿Desea continuar con la grabación?")))
        return false;
    TEsperaDatos cursor;
    const QString error = m_informes->GrabarInforme(Nombre, m_sentencia, GetInstrucciones());
    // The store answers with the reason for a failure; an empty text means that the report was
    // written.
    if (!error.isEmpty()) {
        MensajeAviso(kNoGrabado + error);
        return false;
    }
    return true;
}

bool TfGENECINF::GuardarAntes(const QString& Pregunta)
{
    // True means that the caller may go on: nothing to save, the changes given up, or the save
    // done. False comes only from a save that failed or that the user stopped at the warning about
    // errors.
    if (NombreInforme().isEmpty() || !InformeModificado())
        return true;
    QString respuesta;
    if (MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return true;
    return GrabarInforme(NombreInforme());
}

void TfGENECINF::Buscar()
{
    if (!GuardarAntes(QStringLiteral("¿Desea guardar los cambios del informe actual?")))
        return;
    // The filter limits the search to rows of the custom reports' type, and just the description
    // is shown as a column.
    const QVariant elegido = BuscarRegistroConFiltro(QStringLiteral("FILTRO"), 2,
                                                     QStringLiteral("(NombreTabla = ") + EntreComillas(IP::Tipo()) +
                                                         QStringLiteral(")"),
                                                     QStringLiteral("CamposVisibles=Descripcion"));
    QString nombre;
    // The search can return several key values or a single one. In a list the report's name is the
    // value that differs from the type: type and "Ventas" give "Ventas".
    if (elegido.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : elegido.toList())
            if (v.toString() != IP::Tipo())
                nombre = v.toString();
    } else {
        nombre = elegido.toString();
    }
    // Without a choice the current report stays on screen.
    if (!nombre.isEmpty())
        CargarInforme(nombre);
}

void TfGENECINF::Nuevo()
{
    if (!GuardarAntes(QStringLiteral("¿Desea guardar las modificaciones al informe anterior?")))
        return;
    QString nombre;
    MensajePeticion(kNuevoNombre, nombre);
    nombre = nombre.trimmed();
    if (!nombre.isEmpty()) {
        // An existing name is refused before anything is loaded, so the stored report of that name
        // is not overwritten by a blank one.
        if (m_informes->ExisteInforme(nombre)) {
            MensajeAviso(QStringLiteral("¡El nombre del informe indicado ya existe!"));
        } else {
            // The order matters: loading a name not yet stored blanks the window, and the blank
            // definition is what the next line then writes.
            CargarInforme(nombre);
            GrabarInforme(nombre, QStringLiteral("Nuevo"));
        }
    }
    PageControl1->SetActivePage(PagConfiguracion);
}

void TfGENECINF::Guardar()
{
    if (!NombreInforme().isEmpty())
        GrabarInforme(NombreInforme());
}

void TfGENECINF::GuardarComo()
{
    // The current name is proposed. Accepting it unchanged saves over the current report without
    // the question about replacing.
    QString nombre = NombreInforme();
    MensajePeticion(kNuevoNombre, nombre);
    nombre = nombre.trimmed();
    if (nombre.isEmpty())
        return;
    // Another report of that name is replaced only when the user says so.
    if (nombre != NombreInforme() && m_informes->ExisteInforme(nombre) &&
        !Confirmado(QStringLiteral("¡El nombre del informe indicado ya existe!. ¿Desea reemplazarlo?")))
        return;
    // Loading afterwards makes the new name the current one. If the save fails, the window keeps
    // its former name and its changes.
    if (GrabarInforme(nombre))
        CargarInforme(nombre);
}

void TfGENECINF::Eliminar()
{
    const QString nombre = NombreInforme();
    if (nombre.isEmpty() || !Confirmado(QStringLiteral("¿Está seguro de que quiere eliminar el Informe actual?")))
        return;
    if (!m_informes->EliminarInforme(nombre)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar el registro!"));
        return;
    }
    // The name of the removed report still marks the place to search from. Next comes the report
    // before it, then the first one, and with none left an empty name, which gives a blank window.
    QString siguiente = m_informes->InformeAnterior(nombre);
    if (siguiente.isEmpty())
        siguiente = m_informes->PrimerInforme();
    CargarInforme(siguiente);
}

void TfGENECINF::Imprimir()
{
    const QString nombre = NombreInforme();
    if (nombre.isEmpty())
        return;
    // The runner is given just the name, so changes that are only in this window have to be stored
    // first. Declining, or a failed save, ends the print.
    if (InformeModificado()) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("El informe debe ser guardado antes de imprimir. ¿Desea continuar?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO") ||
            !GrabarInforme(nombre))
            return;
    }
    // A runner left from an earlier print is closed before a new one is made, so this window keeps
    // one at a time. WA_DeleteOnClose makes Qt delete it on closing.
    if (Ejecutor)
        Ejecutor->close();
    Ejecutor = new TfGENEUINF(parentWidget());
    Ejecutor->setAttribute(Qt::WA_DeleteOnClose);
    Ejecutor->show();
    Ejecutor->SetNombreInforme(nombre);
}

void TfGENECINF::Salir()
{
    QString respuesta;
    // The question appears only for a report with a name whose window contents differ from the
    // stored ones; "SI" is the answer that saves.
    if (!NombreInforme().isEmpty() && InformeModificado() &&
        MensajeConfirmacion(QStringLiteral("El informe ha sido modificado. ¿Desea guardarlo antes de salir?"),
                            QStringLiteral("NO"), respuesta) == QLatin1String("SI"))
        GrabarInforme(NombreInforme());
    close();
}

// ---- Distribution ----

void TfGENECINF::RestringirAUsuarios()
{
    // The users already allowed are passed on to build the candidates. The first word of each
    // chosen line is kept, followed by a comma: the lines "U1 Uno" and "U2 Dos" give "U1,U2,".
    QString lista;
    for (const QString& linea : Seleccionar(QStringLiteral("Seleccion de Usuarios"),
                                            CandidatosUsuarios(UsuariosAutorizados.split(QLatin1Char(','), Qt::SkipEmptyParts)), true))
        lista += linea.section(QLatin1Char(' '), 0, 0) + QLatin1Char(',');
    // Replaces the former list, so choosing nobody empties it. It is held in the window until the
    // report is saved.
    UsuariosAutorizados = lista;
    Esperar(PausaAviso);
    MensajeInformacion(RecordatorioReinicio());
}

void TfGENECINF::PersonalizarMenu()
{
    // Works like the users' list, but keeps the chosen line whole, not just its first word. This
    // too reaches the store with the next save.
    QString lista;
    for (const QString& linea :
         Seleccionar(QStringLiteral("Seleccion de Aplicaciones Contenedoras"),
                     CandidatosAplicaciones(AplicacionesContenedoras.split(QLatin1Char(','), Qt::SkipEmptyParts)), true))
        lista += linea + QLatin1Char(',');
    AplicacionesContenedoras = lista;
    Esperar(PausaAviso);
    MensajeInformacion(RecordatorioReinicio());
}

void TfGENECINF::CopiarConfiguracion()
{
    if (!ModuloDatos)
        return;
    // The type limits the list offered to custom reports. The text returned has one name per line.
    const QStringList todos = ModuloDatos->GetFormatosPersonalizados(QString(), QString(), IP::Tipo())
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    const QStringList elegidos = Seleccionar(QStringLiteral("Seleccion de Informes"), todos, true);
    Esperar(PausaAviso);
    if (!Confirmado(QStringLiteral("¿Está seguro de querer copiar la configuración de usuarios y aplicaciones a los "
                                   "informes indicados?")))
        return;
    {
        // The braces end the wait object before the final message is shown. The values copied are
        // those in the window, saved or not, and they are written to the chosen reports at once.
        TEsperaDatos cursor;
        const QString error = m_informes->CopiarConfiguracion(elegidos, UsuariosAutorizados, AplicacionesContenedoras);
        if (!error.isEmpty()) {
            MensajeAviso(kNoGrabado + error);
            return;
        }
    }
    MensajeInformacion(RecordatorioReinicio());
}

void TfGENECINF::CopiarAOtrasEmpresas()
{
    if (!Confirmado(QStringLiteral("Esta opción copiará el registro actual en la empresa destino. ¿Desea continuar?")))
        return;
    // What is copied is the stored row, not the contents of the window, so a report never saved
    // has nothing to copy.
    if (!m_informes->ExisteInforme(NombreInforme()))
        return;
    TXOQTable tabla;
    tabla.SetDatabaseName(QStringLiteral("Database"));
    tabla.SetTableName(QStringLiteral("FILTRO"));
    // The stored row of this report only. The copy reads its rows through the table's filter
    // texts, so the name goes in as a literal (its quotes doubled).
    tabla.SetFiltroUsuario(QStringLiteral("NombreTabla = ") + EntreComillas(IP::Tipo()) + QStringLiteral(" AND Descripcion = ") +
                           EntreComillas(NombreInforme()));
    // Switched on before opening, so the table opens with just this report's row.
    tabla.SetFiltered(true);
    try {
        tabla.Open();
        TfGENECOPI copia;
        copia.CopiarRegistrosAOtrasEmpresas(&tabla, QStringLiteral("SinPreguntar"));
    } catch (const std::exception& e) {
        // A failure to open the table or to copy ends in a notice, and the window stays usable.
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

void TfGENECINF::Exportar()
{
    if (!ModuloDatos ||
        !Confirmado(QStringLiteral("Se guadarán los datos del registro actual previamente. ¿Desea continuar en cualquier caso?")))
        return;
    // Exporting stores the report first, because the file is made from the stored row and not from
    // the window. Without a name or after a failed save no file is asked for.
    if (NombreInforme().isEmpty() || !GrabarInforme(NombreInforme()))
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(QStringLiteral("Exportar a un Archivo de Texto"), QString(),
                                                       IP::NombreArchivoIntercambio(), true);
    if (archivo.isEmpty())
        return;
    IP::TIntercambio i;
    i.Descripcion = NombreInforme();
    // Read back from the store, so the file holds exactly the statement and instructions that were
    // saved.
    if (!m_informes->LeerInforme(i.Descripcion, i.Filtro, i.Instrucciones))
        return;
    QFile f(archivo);
    // A file of the same name is emptied on opening. A failed opening or a negative count from the
    // write brings the notice.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(IP::EscribirIntercambio(i)) < 0)
        MensajeAviso(QStringLiteral("¡No ha sido posible escribir el archivo ") + archivo + QStringLiteral("!"));
}

void TfGENECINF::Importar()
{
    if (!ModuloDatos)
        return;
    QString respuesta;
    // Only "SI" saves the current report; another answer goes on with the import, which replaces
    // what the window shows.
    if (MensajeConfirmacion(QStringLiteral("¿Desea guadar los datos del registro actual previamente?"), QStringLiteral("NO"),
                            respuesta) == QLatin1String("SI") &&
        !NombreInforme().isEmpty())
        GrabarInforme(NombreInforme());
    const QString archivo =
        ModuloDatos->ElegirArchivo(QStringLiteral("Importar desde un Archivo de Texto"), QString(), QString(), false);
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible leer el archivo ") + archivo + QStringLiteral("!"));
        return;
    }
    const IP::TIntercambio i = IP::LeerIntercambio(f.readAll());
    // The name in the file is just a proposal. An empty answer cancels the import before anything
    // is written.
    QString nombre = i.Descripcion;
    MensajePeticion(QStringLiteral("Introduzca un nuevo nombre para el Informe:"), nombre);
    nombre = nombre.trimmed();
    if (nombre.isEmpty())
        return;
    // The statement comes from the imported definition, never from the file: a file must not
    // bring SQL of its own for every allowed user to run.
    TEsperaDatos cursor;
    // The instructions are read into a definition, the statement is generated from it, and both
    // are stored under the chosen name. As in GrabarInforme, an empty result means success.
    const QString error =
        m_informes->InsertarInforme(nombre, IP::GenerarSentenciaSQL(IP::LeerInstrucciones(i.Instrucciones)), i.Instrucciones);
    if (!error.isEmpty()) {
        MensajeAviso(kNoGrabado + error);
        return;
    }
    // Reads the report back from the store, so the window shows what was imported under its final
    // name.
    CargarInforme(nombre);
}
