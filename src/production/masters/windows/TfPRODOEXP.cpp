/*
 * Shows the structure of an article and route as a tree and lets the user copy, paste and delete
 * components in it. Each choice of article, route or option leads to ConstruirArbolExplosion,
 * which has TSimulacionCostos explode the structure, labels the nodes and hands the tree to the
 * view. Node numbers start at 1 and match positions in the item list of the same build, which is
 * how a selected row is traced back to its article and route. Clicking a node also moves other
 * open routing and article windows to its record. Edits change the COMPONEN table in a transaction
 * and then rebuild the whole tree, so item pointers must not be held across them.
 */
#include "production/masters/windows/TfPRODOEXP.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/ArbolesComponentes.h"
#include "production/masters/windows/RejillaEdicion.h"
#include "production/masters/windows/RejillasConsulta.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

const QString TfPRODOEXP::kPreguntaEliminar =
    QStringLiteral("El nodo actual será eliminado. ¿Está seguro de que desea continuar?");
const QString TfPRODOEXP::kAvisoMismoArticulo =
    QStringLiteral("¡No puede introducir como componente el mismo artículo padre!");
const QString TfPRODOEXP::kAvisoSinDerecho =
    QStringLiteral("¡No tiene acceso de modificación al Maestro de Rutas!");

namespace
{

// Largest tree whose components get their own labels: 1000 nodes are still labelled, 1001 are not.
constexpr int kItemsEtiquetados = 1000;
const QString kPrefijoPortapapeles = QStringLiteral("DatosRuta=");

// Names of who performs the operations: the centres' descriptions, the suppliers' names (by
// the integer the code holds; a code that is no number names nobody).
QHash<QString, QString> NombresOperaciones(const QVector<TItemEstructura>& Items)
{
    // The codes are gathered first, without repeats, so that names are read in a few grouped
    // queries and not one per operation.
    QStringList procesos;
    QList<int> proveedores;
    for (const TItemEstructura& i : Items) {
        if (!i.Operacion)
            continue;
        bool numero = false;
        // Supplier codes are compared as integers: " 0012" and "12" both become 12 and share one
        // entry.
        const int p = i.CodigoProceso.trimmed().toInt(&numero);
        // Whatever is not "Interna" counts as done by a supplier.
        if (i.TipoOperacion != QLatin1String("Interna")) {
            if (numero && !proveedores.contains(p))
                proveedores << p;
        } else if (!procesos.contains(i.CodigoProceso)) {
            procesos << i.CodigoProceso;
        }
    }
    QHash<QString, QString> nombres;
    // The prefixes "I|" and "E|" keep centres and suppliers apart in the one map, since centre
    // "12" and supplier 12 may both exist. NombreOperacion has to build its keys in the same way.
    for (const QVariantList& trozo : TrozosLista(procesos))
        for (const QVariantList& f : FilasProduccionOError(QStringLiteral("SELECT Codigo, Descripcion FROM PROCESO WHERE Codigo IN (") +
                                               MarcadoresLista(int(trozo.size())) + ")",
                                           trozo))
            nombres.insert(QStringLiteral("I|") + f.value(0).toString(), f.value(1).toString());
    for (const QVariantList& trozo : TrozosLista(proveedores))
        for (const QVariantList& f : FilasProduccionOError(QStringLiteral("SELECT Codigo, Nombre FROM PROVEEDR WHERE Codigo IN (") +
                                               MarcadoresLista(int(trozo.size())) + ")",
                                           trozo))
            nombres.insert(QStringLiteral("E|") + QString::number(f.value(0).toInt()), f.value(1).toString());
    return nombres;
}

QString NombreOperacion(const QHash<QString, QString>& Nombres, const TItemEstructura& i)
{
    // A code that was not found gives an empty name, which leaves empty parentheses in the label.
    if (i.TipoOperacion == QLatin1String("Interna"))
        return Nombres.value(QStringLiteral("I|") + i.CodigoProceso);
    bool numero = false;
    const int p = i.CodigoProceso.trimmed().toInt(&numero);
    return numero ? Nombres.value(QStringLiteral("E|") + QString::number(p)) : QString();
}

// "DatosRuta=" and exactly four fields, none with a quote and each within its column.
bool LeerPortapapeles(const QString& Texto, QStringList& Campos)
{
    QString t = Texto;
    // Line ends picked up on the way through the clipboard would otherwise count as part of the
    // last field.
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    if (!t.startsWith(kPrefijoPortapapeles))
        return false;
    // The fields are parent article, parent route, component article and component route:
    // "DatosRuta=P1|R1|C1|R2" gives P1, R1, C1 and R2. Only the component article must be filled;
    // both parent fields are empty when the top node was copied.
    Campos = t.mid(kPrefijoPortapapeles.size()).split(QLatin1Char('|'));
    if (Campos.size() != 4 || Campos[2].isEmpty())
        return false;
    // Even positions hold articles, up to 30 characters, and odd ones routes, up to 10. The
    // clipboard can hold text from elsewhere, so its shape is checked before the database is
    // asked.
    for (int i = 0; i < 4; ++i)
        if (Campos[i].contains(QLatin1Char('\'')) || Campos[i].contains(QLatin1Char('"')) ||
            Campos[i].size() > (i % 2 == 0 ? 30 : 10))
            return false;
    return true;
}

bool ExisteRutaArbol(const QString& Articulo, const QString& Ruta)
{
    return !FilasProduccionOError(QStringLiteral("SELECT CodigoArticulo FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                  {Articulo, Ruta})
                .isEmpty();
}

} // namespace

TfPRODOEXP::TfPRODOEXP(QWidget* Padre) : TForm(Padre)
{
    SetName(QStringLiteral("fPRODOEXP"));
    SetCaption(Titulo());
    CrearControles();
    // Closing the window also destroys it, so a caller must not keep using its pointer after that.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    // Enter moves on as Tab, and the framework's standard keys (F2 the record search).
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    try {
        // A new window shows the first article with the first of its routes.
        AbrirLista(DSArticulo);
        // The order matters: the article's key must be set before DSArticuloDataChange, which
        // opens the route list for that key, and only then is there a first route to take. With no
        // articles the window stays empty.
        EditCodigoArticulo->SetKeyValue(ArticuloActualLista(EditCodigoArticulo));
        if (EditCodigoArticulo->Clave().isEmpty())
            return;
        DSArticuloDataChange();
        TDataSet* rutas = DSRuta->DataSet();
        if (rutas->Active() && !rutas->IsEmpty())
            EditCodigoRuta->SetKeyValue(rutas->FieldByName(QStringLiteral("CodigoRuta"))->Value());
        ConstruirArbolExplosion();
    } catch (const std::exception&) {
        // Presetting the window is best effort: it opens empty.
    }
}

TfPRODOEXP::~TfPRODOEXP()
{
    // Destroying the window takes the focus from its edits and closes an open list: their end
    // of editing or closing must not run on a window whose members are already gone.
    for (QObject* e : std::initializer_list<QObject*>{EditCodigoArticulo, EditCodigoRuta})
        disconnect(e, nullptr, this, nullptr);
    EditCodigoArticulo->AlCerrar = nullptr;
    EditCodigoRuta->AlCerrar = nullptr;
    DoDestroy();
}

void TfPRODOEXP::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    layout->addLayout(cabecera);
    cabecera->addWidget(new QLabel(QStringLiteral("Artículo o Componente"), this), 0, 0);
    DSArticulo = CrearLista(this, QStringLiteral("Articulo"),
                            QStringLiteral("SELECT Codigo, Descripcion FROM ARTICULO ORDER BY Codigo"));
    // The parameter takes its value each time DSArticuloDataChange opens the list, so the routes
    // offered are those of the article chosen.
    DSRuta = CrearLista(this, QStringLiteral("Ruta"),
                        QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = :CodigoArticulo "
                                       "ORDER BY CodigoRuta"));
    EditCodigoArticulo = new TComboArbol(this, QStringLiteral("EditCodigoArticulo"), DSArticulo, QStringLiteral("Codigo"));
    EditCodigoArticulo->installEventFilter(this);
    cabecera->addWidget(EditCodigoArticulo, 0, 1);
    EditDescripcion = new QLineEdit(this);
    EditDescripcion->setObjectName(QStringLiteral("EditDescripcion"));
    EditDescripcion->setReadOnly(true);
    cabecera->addWidget(EditDescripcion, 0, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Ruta"), this), 0, 3);
    EditCodigoRuta = new TComboArbol(this, QStringLiteral("EditCodigoRuta"), DSRuta, QStringLiteral("CodigoRuta"));
    cabecera->addWidget(EditCodigoRuta, 0, 4);
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    cabecera->addWidget(pbSalir, 0, 5);
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    // The activated signal comes from the user's choice and not from a key set by program, so the
    // code that sets a key has to refresh the route list and build the tree itself.
    connect(EditCodigoArticulo, qOverload<int>(&QComboBox::activated), this, [this] { EditCodigoArticuloClick(); });
    EditCodigoArticulo->AlCerrar = [this] { EditCodigoArticuloCloseUp(); };
    connect(EditCodigoRuta, qOverload<int>(&QComboBox::activated), this, [this] { EditCodigoRutaClick(); });
    EditCodigoRuta->AlCerrar = [this] { EditCodigoRutaCloseUp(); };

    PanelOpciones = new QGroupBox(this);
    PanelOpciones->setObjectName(QStringLiteral("PanelOpciones"));
    auto* opciones = new QHBoxLayout(PanelOpciones);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Explosión"), PanelOpciones);
    auto* tipoLayout = new QVBoxLayout(tipo);
    ExplosionTodaEstructura = new QRadioButton(QStringLiteral("Por Explosión de Toda la Estructura"), tipo);
    ExplosionTodaEstructura->setObjectName(QStringLiteral("ExplosionTodaEstructura"));
    ExplosionTodaEstructura->setChecked(true);
    PiezaConjunto = new QRadioButton(QStringLiteral("Por Tipo Componente (Pieza o Conjunto)"), tipo);
    PiezaConjunto->setObjectName(QStringLiteral("PiezaConjunto"));
    tipoLayout->addWidget(ExplosionTodaEstructura);
    tipoLayout->addWidget(PiezaConjunto);
    opciones->addWidget(tipo);
    auto* ver = new QGroupBox(QStringLiteral("Opciones"), PanelOpciones);
    auto* verLayout = new QVBoxLayout(ver);
    auto marca = [&](const char* nombre, const QString& texto, bool marcado) {
        auto* c = new QCheckBox(texto, ver);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(marcado);
        verLayout->addWidget(c);
        // The clicked signal, unlike toggled, is not sent by setChecked, so setting a box by
        // program builds nothing.
        connect(c, &QCheckBox::clicked, this, [this] { ConstruirArbolExplosion(); });
        return c;
    };
    VerCantidad = marca("VerCantidad", QStringLiteral("Ver Cantidad"), true);
    VerDescripcion = marca("VerDescripcion", QStringLiteral("Ver Descripción"), false);
    VerOperaciones = marca("VerOperaciones", QStringLiteral("Ver Operaciones"), false);
    VerVersionDeRuta = marca("VerVersionDeRuta", QStringLiteral("Ver Versión de Ruta"), false);
    opciones->addWidget(ver);
    // Both buttons share one parent and therefore exclude each other. Clicking the one already
    // chosen builds again.
    for (QRadioButton* r : {ExplosionTodaEstructura, PiezaConjunto})
        connect(r, &QRadioButton::clicked, this, [this] { ConstruirArbolExplosion(); });
    layout->addWidget(PanelOpciones);

    Outline1 = CrearVistaArbol(this);
    m_modelo = new TModeloArbolEstructura(this);
    Outline1->setModel(m_modelo);
    layout->addWidget(Outline1, 1);
    // Mouse events of a scrolling view are delivered to its viewport, so a filter on the view
    // itself would not see the release.
    Outline1->viewport()->installEventFilter(this);

    PopupMenu1 = new TPopupMenu(this);
    auto item = [&](const char* nombre, const QString& texto) {
        auto* i = new TMenuItem(PopupMenu1, texto);
        i->SetName(QLatin1String(nombre));
        PopupMenu1->Items()->Add(i);
        return i;
    };
    auto separador = [&] { PopupMenu1->Items()->Add(new TMenuItem(PopupMenu1, QStringLiteral("-"))); };
    MostrarPanelOpciones = item("MostrarPanelOpciones", QStringLiteral("&Mostrar Panel de Opciones"));
    MostrarPanelOpciones->SetChecked(true);
    LetraPequena = item("LetraPequena", QStringLiteral("&Letra Pequeña"));
    separador();
    Imprimir1 = item("Imprimir1", QStringLiteral("&Imprimir"));
    separador();
    Copiar = item("Copiar", QStringLiteral("&Copiar"));
    Pegar = item("Pegar", QStringLiteral("&Pegar"));
    separador();
    Eliminar = item("Eliminar", QStringLiteral("&Eliminar"));
    // The mark is turned by hand and the panel follows it. Hiding the panel leaves its options in
    // force for the next build.
    MostrarPanelOpciones->OnClick = [this](QObject*) {
        MostrarPanelOpciones->SetChecked(!MostrarPanelOpciones->Checked());
        PanelOpciones->setVisible(MostrarPanelOpciones->Checked());
    };
    LetraPequena->OnClick = [this](QObject*) {
        LetraPequena->SetChecked(!LetraPequena->Checked());
        LetraArbol(Outline1, LetraPequena->Checked());
    };
    Imprimir1->OnClick = [this](QObject*) { ImprimirArbol(Arbol(), Caption()); };
    Copiar->OnClick = [this](QObject*) { CopiarClick(); };
    Pegar->OnClick = [this](QObject*) { PegarClick(); };
    Eliminar->OnClick = [this](QObject*) { EliminarClick(); };
    // Runs as the menu opens, so the edit commands reflect the node selected at that moment.
    PopupMenu1->OnPopup = [this](QObject*) { PopupMenu1Popup(); };
    PopupMenu1->AsignarA(Outline1);
}

bool TfPRODOEXP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditCodigoArticulo && Evento->type() == QEvent::MouseButtonDblClick)
        BuscarDatosDBEdit(EditCodigoArticulo);
    // The press has already moved the current row by the time the button is released, so the
    // selection read here is the node just clicked.
    if (Objeto == Outline1->viewport() && Evento->type() == QEvent::MouseButtonRelease)
        SincronizarVentanas();
    // Both events are passed on after the extra work, so the combo and the tree keep their usual
    // behaviour.
    return TForm::eventFilter(Objeto, Evento);
}

const TArbolEstructura& TfPRODOEXP::Arbol() const { return m_modelo->Arbol(); }

const TItemEstructura* TfPRODOEXP::Item(int Numero) const
{
    // Number 1 is the first item. Zero, the parent of the top node, and numbers beyond the list
    // give null, so a result of Padre can be passed in unchecked. The pointer looks into
    // m_estructura and is good only until the next build.
    return Numero >= 1 && Numero <= m_estructura.Items.size() ? &m_estructura.Items[Numero - 1] : nullptr;
}

int TfPRODOEXP::ItemSeleccionado() const
{
    // With no current row the answer is 0, which Item turns into null.
    const int item = m_modelo->Item(Outline1->currentIndex());
    return item > 0 ? item : 0;
}

void TfPRODOEXP::SeleccionarItem(int Numero)
{
    // The view's index of an item: the path of child rows from the top.
    QVector<int> camino;
    // Climbs from the item to the top, putting each row in front of the ones found before. If item
    // 5 is the third child of 2, and 2 the first child of 1, the path grows as 2, then 0 2, then 0
    // 0 2. The top has no siblings, so its list is just item 1.
    for (int i = Numero; i > 0; i = Arbol().Padre(i)) {
        const int padre = Arbol().Padre(i);
        const QVector<int> hermanos = padre ? Arbol().Hijos(padre) : QVector<int>{1};
        camino.prepend(int(hermanos.indexOf(i)));
    }
    QModelIndex indice;
    // Walks the path downwards, each index serving as parent of the next.
    for (int fila : camino)
        indice = m_modelo->index(fila, 0, indice);
    Outline1->setCurrentIndex(indice);
}

int TfPRODOEXP::BuscarNodo(const QString& Articulo, const QString& Ruta) const
{
    // A component can appear in several branches with the same article and route; the first in
    // item order is returned. Operations are passed over because they carry the keys of the node
    // they belong to. Zero means not found.
    for (int i = 0; i < m_estructura.Items.size(); ++i) {
        const TItemEstructura& x = m_estructura.Items[i];
        if (!x.Operacion && x.Articulo == Articulo && x.Ruta == Ruta)
            return i + 1;
    }
    return 0;
}

void TfPRODOEXP::DSArticuloDataChange()
{
    SeguirListaArticulos(EditCodigoArticulo, EditDescripcion);
    // The list is opened again with the present key; without this the combo would still offer the
    // previous article's routes.
    AbrirLista(DSRuta, {EditCodigoArticulo->Clave()});
}

void TfPRODOEXP::AsignarRutaPorDefecto()
{
    // Without the production module the route key is left as it was.
    TMDProduccion* produccion = MDProduccion();
    if (produccion)
        EditCodigoRuta->SetKeyValue(produccion->CodigoRutaPorDefecto(EditCodigoArticulo->Clave()));
}

void TfPRODOEXP::pbAplicarClick(QObject*) { EditCodigoArticuloClick(); }

void TfPRODOEXP::EditCodigoArticuloClick(QObject*)
{
    // The route list must be refreshed before the default route is set, so that the key is looked
    // for among the new article's routes.
    DSArticuloDataChange();
    AsignarRutaPorDefecto();
    HaHechoClic = true;
    ConstruirArbolExplosion();
    SincronizarVentanas();
}

void TfPRODOEXP::EditCodigoArticuloCloseUp(QObject*)
{
    // When the choice has already built the tree, the close only clears the flag. A close without
    // a choice takes the article the list stands on, or keeps the present key if there is none,
    // and does the whole work itself.
    if (!HaHechoClic) {
        const QString actual = ArticuloActualLista(EditCodigoArticulo);
        if (!actual.isEmpty())
            EditCodigoArticulo->SetKeyValue(actual);
        DSArticuloDataChange();
        AsignarRutaPorDefecto();
        ConstruirArbolExplosion();
        SincronizarVentanas();
    }
    HaHechoClic = false;
}

// A route chosen in the list builds once: the close of the list that follows builds nothing.
void TfPRODOEXP::EditCodigoRutaClick(QObject*)
{
    m_rutaElegida = true;
    ConstruirArbolExplosion();
    SincronizarVentanas();
}

void TfPRODOEXP::EditCodigoRutaCloseUp(QObject*)
{
    if (!m_rutaElegida) {
        ConstruirArbolExplosion();
        SincronizarVentanas();
    }
    m_rutaElegida = false;
}

void TfPRODOEXP::pbSalirClick(QObject*) { close(); }

void TfPRODOEXP::BuscarDatosDBEdit(QObject* Sender)
{
    // Only the article searches (F2 loses its sender: the focus tells).
    if (Sender != EditCodigoArticulo && QApplication::focusWidget() != EditCodigoArticulo)
        return;
    // An empty code means that nothing was picked, and the article and its tree stay as they are.
    const QString codigo = ClaveBuscada(Buscar(QStringLiteral("ARTICULO"))).value(0).toString().trimmed();
    if (codigo.isEmpty())
        return;
    EditCodigoArticulo->SetKeyValue(codigo);
    // A key set by program sends no activated signal, so the steps of a choice are repeated here.
    DSArticuloDataChange();
    AsignarRutaPorDefecto();
    ConstruirArbolExplosion();
}

void TfPRODOEXP::ConstruirArbolExplosion()
{
    // The engine needs the module's database and active warehouse; without a module the tree on
    // screen stays.
    TMDProduccion* produccion = MDProduccion();
    if (!produccion)
        return;
    TCursorEspera espera;
    TSimulacionCostos motor(produccion->Database(), produccion->AlmacenActivo(), produccion);
    // The engine puts its questions to the user through this function. The dialog offers "NO" by
    // default, and only an answer of "SI" counts as consent.
    motor.Confirmar = [](const QString& Pregunta) {
        QString respuesta;
        return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    };
    motor.Avisar = [](const QString& Aviso) { MensajeAviso(Aviso); };
    TOpcionesSimulacion o;
    o.CodigoArticulo = EditCodigoArticulo->Clave();
    o.CodigoRuta = EditCodigoRuta->Clave();
    o.PiezaConjunto = PiezaConjunto->isChecked();
    o.IncluirDefectuosas = false;
    o.Operaciones = VerOperaciones->isChecked();
    // Replaces the items and tree of the last build together, which ends the life of pointers
    // obtained from Item.
    m_estructura = motor.Estructura(o);
    ++m_construcciones;
    // An error is told but does not end the method: whatever structure came back with it is still
    // labelled and shown.
    if (!m_estructura.Error.isEmpty())
        MensajeError(m_estructura.Error);
    // Labels are an extra. If one of their queries fails, nodes not yet labelled keep the text
    // given by the build and the tree is shown all the same.
    try {
        Etiquetar();
    } catch (const std::exception& e) {
        MensajeError(QString::fromUtf8(e.what()));
    }
    // Handed over after labelling, so the view receives the finished texts. Selections are read
    // from the model's tree and looked up in m_estructura, so both must come from the same build.
    m_modelo->SetArbol(m_estructura.Arbol);
    // A new tree comes up collapsed, so it is opened again after each build.
    Outline1->expandAll();
}

// Items and tree nodes run in parallel: the item at position i owns node i + 1. Operations are
// named first, whatever the size of the tree, and components afterwards within the limit.
void TfPRODOEXP::Etiquetar()
{
    TArbolEstructura& arbol = m_estructura.Arbol;
    const QVector<TItemEstructura>& items = m_estructura.Items;
    if (VerOperaciones->isChecked()) {
        // The number is padded on the left to three places so that the texts line up: operation 10
        // reads "op:  10  (description)  (name)".
        const QHash<QString, QString> nombres = NombresOperaciones(items);
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Operacion)
                arbol.SetTexto(i + 1, QStringLiteral("op: ") +
                                          QStringLiteral("%1").arg(QString::number(items[i].NumeroOperacion), 3) +
                                          QStringLiteral("  (") + items[i].Descripcion + QStringLiteral(")  (") +
                                          NombreOperacion(nombres, items[i]) + QLatin1Char(')'));
    }
    // A large tree keeps its build texts and shows no quantities.
    if (arbol.Count() > kItemsEtiquetados)
        return;
    // Article data is read only if an option needs it; otherwise a label is just article and
    // route, and no query is made.
    const bool datos = VerCantidad->isChecked() || VerVersionDeRuta->isChecked() || VerDescripcion->isChecked();
    QStringList codigos;
    for (const TItemEstructura& x : items)
        if (!x.Operacion)
            codigos << x.Articulo;
    QHash<QString, TDatosEtiqueta> articulos;
    QHash<QString, QString> versiones;
    if (datos && ConexionProduccion()) {
        articulos = DatosEtiquetas(*ConexionProduccion(), codigos);
        if (VerVersionDeRuta->isChecked()) {
            QStringList unicos = QStringList(codigos);
            // An article used in many branches is asked for once.
            unicos.removeDuplicates();
            for (const QVariantList& trozo : TrozosLista(unicos))
                for (const QVariantList& f :
                     FilasProduccionOError(QStringLiteral("SELECT CodigoArticulo, CodigoRuta, Version FROM RUTA WHERE CodigoArticulo IN (") +
                               MarcadoresLista(int(trozo.size())) + ")",
                           trozo))
                    versiones.insert(f.value(0).toString() + QChar(0x1F) + f.value(1).toString(), f.value(2).toString());
        }
    }
    for (int i = 0; i < items.size(); ++i) {
        const TItemEstructura& x = items[i];
        if (x.Operacion)
            continue;
        // An article that was not read gives an empty record, so its unit, version and description
        // come out blank.
        const TDatosEtiqueta a = articulos.value(x.Articulo);
        QString texto = x.Articulo + QLatin1Char(' ') + x.Ruta;
        if (VerCantidad->isChecked())
            texto += ColumnasCantidad(TextoCantidad(x.Cantidad), a.UnidadMedida);
        if (VerVersionDeRuta->isChecked()) {
            // The route's own version comes first and the article's stands in when that is empty.
            // C1 with route R2 at version 3 gets "  Ver:3" added; with neither version known
            // nothing is added.
            QString version = versiones.value(x.Articulo + QChar(0x1F) + x.Ruta);
            if (version.isEmpty())
                version = a.Version;
            if (!version.isEmpty())
                texto += QStringLiteral("  Ver:") + version;
        }
        if (VerDescripcion->isChecked())
            texto += QStringLiteral("  (") + a.Descripcion + QLatin1Char(')');
        arbol.SetTexto(i + 1, texto);
    }
}

void TfPRODOEXP::SincronizarVentanas()
{
    const int item = ItemSeleccionado();
    // Nothing selected leaves the other windows where they are.
    const TItemEstructura* x = Item(item);
    if (!x)
        return;
    const TItemEstructura* padre = Item(Arbol().Padre(item));
    const QWidgetList ventanas = QApplication::allWidgets();
    for (int i = int(ventanas.size()) - 1; i >= 0; --i) {
        QWidget* v = ventanas[i];
        // The windows are recognised by object name, so renaming either one would quietly end the
        // synchronisation. fPRODRUTA is placed by article and route, fALMAARTI by article alone.
        const bool rutas = v->objectName() == QLatin1String("fPRODRUTA");
        if (!rutas && v->objectName() != QLatin1String("fALMAARTI"))
            continue;
        auto* tabla = v->findChild<TDataSet*>(QStringLiteral("Table1"));
        if (!tabla)
            return;
        // An operation item has its owner's keys already.
        for (const TItemEstructura* k : {x, padre}) {
            // The node's own keys are tried first and its parent's only if no record is found; the
            // top node has no parent to try.
            if (!k)
                continue;
            const bool hallado = rutas ? tabla->Locate(QStringLiteral("CodigoArticulo;CodigoRuta"),
                                                       QVariantList{k->Articulo, k->Ruta})
                                       : tabla->Locate(QStringLiteral("Codigo"), k->Articulo);
            if (hallado)
                break;
        }
    }
}

void TfPRODOEXP::PopupMenu1Popup(QObject*)
{
    const TItemEstructura* x = Item(ItemSeleccionado());
    // The three commands act on components, so they are disabled for an operation or with nothing
    // selected. The top node leaves Eliminar enabled; EliminarClick turns it away for want of a
    // parent.
    const bool nodo = x && !x->Operacion;
    for (TMenuItem* i : {Copiar, Pegar, Eliminar})
        i->SetEnabled(nodo);
}

bool TfPRODOEXP::EdicionAutorizada() const
{
    // Editing the tree edits routings: it takes the routing master's write access.
    if (ModuloDatos &&
        ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, QStringLiteral("Maestro de Rutas")) != QLatin1String("Total")) {
        MensajeAviso(kAvisoSinDerecho);
        return false;
    }
    return true;
}

void TfPRODOEXP::CopiarClick(QObject*)
{
    const int item = ItemSeleccionado();
    const TItemEstructura* x = Item(item);
    // Access is asked for last, so its notice appears only when there is something to copy.
    if (!x || x->Operacion || !EdicionAutorizada())
        return;
    const TItemEstructura* padre = Item(Arbol().Padre(item));
    // The parent's keys travel along so that a paste can find the source line and take over its
    // quantity and type. Copying the top node C1 with route R2 gives "DatosRuta=||C1|R2".
    QApplication::clipboard()->setText(kPrefijoPortapapeles + (padre ? padre->Articulo : QString()) + "|" +
                                       (padre ? padre->Ruta : QString()) + "|" + x->Articulo + "|" + x->Ruta);
}

QSet<QString> TfPRODOEXP::ArticulosQueContienen(const QString& Articulo)
{
    // The article counts as containing itself, which also bars pasting it directly under itself.
    QSet<QString> vistos = {Articulo};
    QStringList nivel = {Articulo};
    // Climbs one level of parents per round. If P contains S and S contains C, starting at C the
    // levels are C, S and P, then none, and the result is all three, so P cannot be pasted under
    // C. Articles already seen are not taken up again, so the search ends even if the stored data
    // holds a loop. Routes play no part in it.
    while (!nivel.isEmpty()) {
        QStringList siguiente;
        for (const QVariantList& trozo : TrozosLista(nivel))
            for (const QVariantList& f :
                 FilasProduccionOError(QStringLiteral("SELECT DISTINCT CodigoArticulo FROM COMPONEN WHERE CodigoComponente IN (") +
                           MarcadoresLista(int(trozo.size())) + ")",
                       trozo)) {
                const QString a = f.value(0).toString();
                if (!vistos.contains(a)) {
                    vistos.insert(a);
                    siguiente << a;
                }
            }
        nivel = siguiente;
    }
    return vistos;
}

void TfPRODOEXP::PegarClick(QObject*)
{
    const TItemEstructura* destino = Item(ItemSeleccionado());
    QStringList c;
    if (!destino || destino->Operacion || !LeerPortapapeles(QApplication::clipboard()->text(), c) ||
        !EdicionAutorizada())
        return;
    // Copied out because destino points into the structure that Reconstruir replaces at the end.
    const QString articulo = destino->Articulo, ruta = destino->Ruta;
    TMDProduccion* produccion = MDProduccion();
    try {
        // The structure may have changed since the tree was built or the text copied, so the
        // target routing, the source routing if there is one, and the component's article are
        // looked up again. If one is missing, nothing is pasted and no message appears.
        if (!ExisteRutaArbol(articulo, ruta) || (!c[0].isEmpty() && !ExisteRutaArbol(c[0], c[1])) ||
            FilasProduccionOError(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {c[2]}).isEmpty())
            return;
        // A component that is the target or contains it would make the structure endless.
        if (ArticulosQueContienen(articulo).contains(c[2])) {
            MensajeAviso(kAvisoMismoArticulo);
            return;
        }
        // Values for a copied top node, which has no source line. They must stay in the order of
        // the last five columns of the INSERT: quantity, type, variable component, operation
        // number and manual discount.
        QVariantList valores = {1.0, QStringLiteral("Conjunto"), QStringLiteral("NO"), 0, QStringLiteral("NO")};
        if (!c[0].isEmpty()) {
            // The query returns those five columns in the same order. If the parent holds the
            // component more than once, the line with the lowest sequence number is taken.
            const auto origen = FilasProduccionOError(
                QStringLiteral("SELECT Cantidad, Tipo, ComponenteVariable, NumeroOperacion, DescuentoManual FROM COMPONEN "
                               "WHERE CodigoArticulo = ? AND CodigoRuta = ? AND CodigoComponente = ? AND "
                               "CodigoRutaComponente = ? ORDER BY NumeroSecuencia"),
                {c[0], c[1], c[2], c[3]});
            // The source line has gone since it was copied, so there is nothing to take values
            // from.
            if (origen.isEmpty())
                return;
            valores = origen[0];
        }
        // Opened before the highest sequence is read, so that the reading and the insert that
        // depends on it belong to the same transaction.
        TTransaccion t(produccion->Database());
        const auto maximo = FilasProduccionOError(QStringLiteral("SELECT MAX(NumeroSecuencia) FROM COMPONEN WHERE CodigoArticulo = ? "
                                                 "AND CodigoRuta = ?"),
                                  {articulo, ruta});
        const int intervalo = int(NumeroValor(produccion->Parametro(QStringLiteral("IntervaloSecuencia"))));
        // The new line goes after the last one. With 20 as the highest number and an interval of
        // 10 it gets 30; with the interval at 0 the step is 5 and it gets 25.
        const int secuencia =
            (maximo.isEmpty() ? 0 : int(NumeroValor(maximo[0].value(0)))) + (intervalo == 0 ? 5 : intervalo);
        // Five keys followed by the five values fill the ten placeholders by position.
        FilasProduccionOError(QStringLiteral("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                             "CodigoRutaComponente, Cantidad, Tipo, ComponenteVariable, NumeroOperacion, "
                             "DescuentoManual) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              QVariantList{articulo, ruta, secuencia, c[2], c[3]} + valores);
        if (!t.Confirmar()) {
            MensajeError(QStringLiteral("¡No se ha podido modificar la estructura!"));
            return;
        }
    } catch (const std::exception& e) {
        MensajeError(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after a confirmed change; the failures above leave the present tree on screen.
    Reconstruir(articulo, ruta);
}

void TfPRODOEXP::EliminarClick(QObject*)
{
    const int item = ItemSeleccionado();
    const TItemEstructura* x = Item(item);
    const TItemEstructura* padre = Item(Arbol().Padre(item));
    // A component is a line of its parent, so the top node cannot be deleted here. The access
    // check comes last, and its notice is not shown for a node that could not be deleted anyway.
    if (!x || x->Operacion || !padre || !EdicionAutorizada())
        return;
    QString respuesta;
    if (MensajeConfirmacion(kPreguntaEliminar, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    // The parent's keys outlive the build that padre points into, and they are used again to find
    // the node afterwards.
    const QString articulo = padre->Articulo, ruta = padre->Ruta;
    try {
        TTransaccion t(MDProduccion()->Database());
        // The sequence number is not part of the condition: if the parent holds the same component
        // and route on several lines, all of them are deleted.
        FilasProduccionOError(QStringLiteral("DELETE FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ? AND CodigoComponente = ? "
                             "AND CodigoRutaComponente = ?"),
              {articulo, ruta, x->Articulo, x->Ruta});
        if (!t.Confirmar()) {
            MensajeError(QStringLiteral("¡No se ha podido modificar la estructura!"));
            return;
        }
    } catch (const std::exception& e) {
        MensajeError(QString::fromUtf8(e.what()));
        return;
    }
    Reconstruir(articulo, ruta);
}

void TfPRODOEXP::Reconstruir(const QString& Articulo, const QString& Ruta)
{
    // Builds as if the article had just been chosen, so the tree comes back on the article's
    // default route, whichever route was shown before.
    EditCodigoArticuloClick();
    // The edited parent is looked up by its keys because node numbers change from one build to the
    // next. If it is not in the new tree, the top node is selected.
    const int nodo = BuscarNodo(Articulo, Ruta);
    SeleccionarItem(nodo ? nodo : 1);
}
