/*
 * Shows where an article is used: a two-level tree with the article at the root and, under it, the
 * COMPONEN rows that name it as a component. The controls hold the input, so choosing an article,
 * closing its list, searching for one or leaving the route edit all lead to
 * ConstruirArbolImplosion, which reads the article and route back from them, queries, and replaces
 * the model's tree. HaHechoClic links a choice in the list to the closing of that list, so that
 * one user action does not build the tree twice.
 */
#include "production/masters/windows/TfPRODOIMP.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/ArbolesComponentes.h"
#include "production/masters/windows/RejillaEdicion.h"
#include "production/masters/windows/RejillasConsulta.h"
#include "stock/ArbolEstructura.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

// The first build runs at the end of this constructor, so the edits, the model and the open
// article list must exist before it: ConstruirArbolImplosion uses them without checking for null.
TfPRODOIMP::TfPRODOIMP(QWidget* Padre) : TForm(Padre)
{
    SetName(QStringLiteral("fPRODOIMP"));
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    layout->addLayout(cabecera);
    // The label goes one column to the left of the edit, so a labelled edit needs columna to be at
    // least 1: "Ruta" with columna 4 has its label in column 3. A largo of 0 keeps Qt's own length
    // limit.
    auto edit = [&](const char* nombre, const char* etiqueta, int columna, int largo, bool soloLectura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(soloLectura);
        if (largo)
            e->setMaxLength(largo);
        if (etiqueta)
            cabecera->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), 0, columna - 1);
        cabecera->addWidget(e, 0, columna);
        return e;
    };
    cabecera->addWidget(new QLabel(QStringLiteral("Artículo o Componente"), this), 0, 0);
    DSArticulo = CrearLista(this, QStringLiteral("Articulo"),
                            QStringLiteral("SELECT Codigo, Descripcion FROM ARTICULO ORDER BY Codigo"));
    EditCodigoArticulo = new TComboArbol(this, QStringLiteral("EditCodigoArticulo"), DSArticulo, QStringLiteral("Codigo"));
    cabecera->addWidget(EditCodigoArticulo, 0, 1);
    EditDescripcion = edit("EditDescripcion", nullptr, 2, 0, true);
    EditCodigoRuta = edit("EditCodigoRuta", "Ruta", 4, 10, false);
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    cabecera->addWidget(pbSalir, 0, 5);
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    EditCodigoArticulo->installEventFilter(this);
    // Qt emits activated for a user's choice, not for an index set by code.
    connect(EditCodigoArticulo, qOverload<int>(&QComboBox::activated), this, [this] { EditCodigoArticuloClick(); });
    EditCodigoArticulo->AlCerrar = [this] { EditCodigoArticuloCloseUp(); };
    // editingFinished comes with Return and with loss of focus, so a typed route takes effect
    // without a button.
    connect(EditCodigoRuta, &QLineEdit::editingFinished, this, [this] { ConstruirArbolImplosion(); });
    Outline1 = CrearVistaArbol(this);
    m_modelo = new TModeloArbolEstructura(this);
    Outline1->setModel(m_modelo);
    layout->addWidget(Outline1, 1);
    PopupMenu1 = new TPopupMenu(this);
    LetraPequena = new TMenuItem(PopupMenu1, QStringLiteral("&Letra Pequeña"));
    LetraPequena->SetName(QStringLiteral("LetraPequena"));
    Imprimir1 = new TMenuItem(PopupMenu1, QStringLiteral("&Imprimir"));
    Imprimir1->SetName(QStringLiteral("Imprimir1"));
    PopupMenu1->Items()->Add(LetraPequena);
    PopupMenu1->Items()->Add(new TMenuItem(PopupMenu1, QStringLiteral("-")));
    PopupMenu1->Items()->Add(Imprimir1);
    LetraPequena->OnClick = [this](QObject*) {
        LetraPequena->SetChecked(!LetraPequena->Checked());
        LetraArbol(Outline1, LetraPequena->Checked());
    };
    Imprimir1->OnClick = [this](QObject*) { ImprimirArbol(Arbol(), Caption()); };
    PopupMenu1->AsignarA(Outline1);
    // Closing frees the window, so a pointer to it must not be used after close().
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    // Enter moves on as Tab, and the framework's standard keys (F2 the record search).
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    // A new window shows the first article.
    AbrirLista(DSArticulo);
    EditCodigoArticulo->SetKeyValue(ArticuloActualLista(EditCodigoArticulo));
    // With no articles the key stays empty, no query runs and the tree remains empty.
    if (!EditCodigoArticulo->Clave().isEmpty())
        ConstruirArbolImplosion();
}

TfPRODOIMP::~TfPRODOIMP()
{
    // Destroying the window takes the focus from its edits and closes an open list: their end
    // of editing or closing must not run on a window whose members are already gone.
    for (QObject* e : std::initializer_list<QObject*>{EditCodigoArticulo, EditCodigoRuta})
        disconnect(e, nullptr, this, nullptr);
    // AlCerrar is a stored callback, not a signal connection, so disconnect does not reach it and
    // it is cleared separately.
    EditCodigoArticulo->AlCerrar = nullptr;
    DoDestroy();
}

bool TfPRODOIMP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // The double click is not consumed: after the search it still goes on to the base class.
    if (Objeto == EditCodigoArticulo && Evento->type() == QEvent::MouseButtonDblClick)
        BuscarDatosDBEdit(EditCodigoArticulo);
    return TForm::eventFilter(Objeto, Evento);
}

const TArbolEstructura& TfPRODOIMP::Arbol() const { return m_modelo->Arbol(); }

void TfPRODOIMP::pbAplicarClick(QObject*) { EditCodigoArticuloClick(); }

void TfPRODOIMP::EditCodigoArticuloClick(QObject*)
{
    HaHechoClic = true;
    ConstruirArbolImplosion();
}

void TfPRODOIMP::EditCodigoArticuloCloseUp(QObject*)
{
    // After a choice the flag is true and this close builds nothing. After a close without a
    // choice it is false, so the list's current article becomes the key and the tree is built; if
    // there is no current article, the existing key is used.
    if (!HaHechoClic) {
        const QString actual = ArticuloActualLista(EditCodigoArticulo);
        if (!actual.isEmpty())
            EditCodigoArticulo->SetKeyValue(actual);
        ConstruirArbolImplosion();
    }
    // Cleared on both paths, so one choice suppresses one close only.
    HaHechoClic = false;
}

void TfPRODOIMP::pbSalirClick(QObject*) { close(); }

void TfPRODOIMP::BuscarDatosDBEdit(QObject* Sender)
{
    // Only the article searches (F2 loses its sender: the focus tells).
    if (Sender != EditCodigoArticulo && QApplication::focusWidget() != EditCodigoArticulo)
        return;
    const QString codigo = ClaveBuscada(Buscar(QStringLiteral("ARTICULO"))).value(0).toString().trimmed();
    // A search that yields no code leaves the article and the tree as they were.
    if (codigo.isEmpty())
        return;
    EditCodigoArticulo->SetKeyValue(codigo);
    ConstruirArbolImplosion();
}

// Callers set the article key first, as nothing is passed in. Only direct users are found; the
// articles that contain those users are not looked up.
void TfPRODOIMP::ConstruirArbolImplosion()
{
    TMDProduccion* produccion = MDProduccion();
    if (!produccion)
        return;
    TCursorEspera espera;
    TSqlConnection& c = produccion->Database()->Conexion();
    // The description is the article list's, moved to the article.
    SeguirListaArticulos(EditCodigoArticulo, EditDescripcion);
    const QString articulo = EditCodigoArticulo->Clave(), ruta = EditCodigoRuta->text();
    QString sql = QStringLiteral("SELECT CodigoArticulo, CodigoRuta, Cantidad FROM COMPONEN WHERE CodigoComponente = ?");
    QVariantList valores = {articulo};
    // An empty route drops the condition, so rows for any route of the component match. Each added
    // placeholder needs its value appended in the same order.
    if (!ruta.isEmpty()) {
        sql += QStringLiteral(" AND CodigoRutaComponente = ?");
        valores << ruta;
    }
    sql += QStringLiteral(" ORDER BY CodigoArticulo, CodigoRuta, NumeroSecuencia");
    const TSqlResult r = c.Execute(sql, valores);
    // A failed query is reported but does not stop the build, so the root is still shown.
    if (!r.ok)
        MensajeError(r.error);
    // Each item: article, route and quantity text.
    struct TFila
    {
        QString articulo, ruta, cantidad;
    };
    // Row 0 is the chosen article itself with quantity 1; it becomes the root. The query's rows
    // follow, one item per row, so an article that uses the component twice appears twice.
    QVector<TFila> filas = {{articulo, ruta, QStringLiteral("1")}};
    for (const QVariantList& f : r.rows)
        filas.append({f.value(0).toString(), f.value(1).toString(), TextoCantidad(NumeroValor(f.value(2)))});
    QStringList codigos;
    for (const TFila& f : filas)
        codigos << f.articulo;
    const QHash<QString, TDatosEtiqueta> datos = DatosEtiquetas(c, codigos);
    TArbolEstructura arbol;
    for (int i = 0; i < filas.size(); ++i) {
        // A code without label data gets a default entry, which leaves its unit and description
        // blank.
        const TDatosEtiqueta a = datos.value(filas[i].articulo);
        const QString texto = filas[i].articulo + QLatin1Char(' ') + filas[i].ruta +
                              ColumnasCantidad(filas[i].cantidad, a.UnidadMedida) + QStringLiteral("   (") +
                              a.Descripcion + QLatin1Char(')');
        // Items are numbered from 1, so AddChild(1, ...) hangs each user directly under the root.
        // With two rows found, filas has three entries: i = 0 adds the root, i = 1 and 2 add its
        // children.
        if (i == 0)
            arbol.Add(texto);
        else
            arbol.AddChild(1, texto);
    }
    m_modelo->SetArbol(arbol);
    // expandAll acts on the items already in the model, so it has to follow SetArbol.
    Outline1->expandAll();
}
