#pragma once
// "Arbol de Componentes por Explosión": an article's bill of materials for a route as a tree,
// every component with components of its own exploded in turn, each node labelled with its
// quantity per unit of the top article, unit, route version and description, the exploded
// articles' operations first when asked. The tree edits the structure too: a node copied and
// pasted as a new component of another node, a node's component rows deleted; both need write
// access to the routing master. Choosing a node moves open article and routing windows to it.
// The article and the route are chosen in look-up combos: the article among all articles (its
// description shown beside it), the route among the article's routes, reloaded as the article
// changes. The article master sets the article's key, empties the route's and calls
// EditCodigoArticuloClick. F2 or a double click on the article searches the articles.
#include "platform/ui/Form.h"
#include "production/masters/SimulacionCostos.h"

#include <QVariant>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class TMenuItem;
class TModeloArbolEstructura;
class TComboArbol;
class TDataSource;
class TPopupMenu;

class TfPRODOEXP : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODOEXP(QWidget* Padre = nullptr);
    ~TfPRODOEXP() override;

    static QString Titulo() { return QStringLiteral("Arbol de Componentes por Explosión"); }
    static const QString kPreguntaEliminar;
    static const QString kAvisoMismoArticulo;
    static const QString kAvisoSinDerecho;

    // The lists of the combos: Articulo (Codigo, Descripcion of every article), Ruta (the
    // article's CodigoRuta values).
    TDataSource* DSArticulo = nullptr;
    TDataSource* DSRuta = nullptr;
    TComboArbol* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    TComboArbol* EditCodigoRuta = nullptr;
    QGroupBox* PanelOpciones = nullptr;
    QRadioButton* ExplosionTodaEstructura = nullptr;
    QRadioButton* PiezaConjunto = nullptr;
    QCheckBox* VerCantidad = nullptr;
    QCheckBox* VerDescripcion = nullptr;
    QCheckBox* VerOperaciones = nullptr;
    QCheckBox* VerVersionDeRuta = nullptr;
    QTreeView* Outline1 = nullptr;
    QPushButton* pbSalir = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* MostrarPanelOpciones = nullptr;
    TMenuItem* LetraPequena = nullptr;
    TMenuItem* Imprimir1 = nullptr;
    TMenuItem* Copiar = nullptr;
    TMenuItem* Pegar = nullptr;
    TMenuItem* Eliminar = nullptr;

    const TArbolEstructura& Arbol() const;
    // The keys of an item (from 1), never read from its label.
    const TItemEstructura* Item(int Numero) const;
    int ItemSeleccionado() const;
    void SeleccionarItem(int Numero);
    // The first component item (or the root) of that article and route; 0 when none.
    int BuscarNodo(const QString& Articulo, const QString& Ruta) const;
    // How many trees were built.
    int Construcciones() const { return m_construcciones; }
    // The record search by table (the program's search dialog; tests replace it).
    std::function<QVariant(const QString& Tabla)> Buscar;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    // The article chosen (also the article master's way in): its routes and default route,
    // the tree built and the open windows moved.
    Q_INVOKABLE void EditCodigoArticuloClick(QObject* Sender = nullptr);
    // The article list closed: unless a choice just built the tree, the article is the list's
    // current one and the tree is built.
    Q_INVOKABLE void EditCodigoArticuloCloseUp(QObject* Sender = nullptr);
    // A route chosen, or the route list closed without a choice.
    Q_INVOKABLE void EditCodigoRutaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EditCodigoRutaCloseUp(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    Q_INVOKABLE void PopupMenu1Popup(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminarClick(QObject* Sender = nullptr);
    void ConstruirArbolExplosion();
    // The article list follows the article's key: description shown, Ruta reloaded.
    void DSArticuloDataChange();
    void AsignarRutaPorDefecto();
    void SincronizarVentanas();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearControles();
    void Etiquetar();
    bool EdicionAutorizada() const;
    // The structure's articles above Articulo (itself included), read upwards.
    QSet<QString> ArticulosQueContienen(const QString& Articulo);
    void Reconstruir(const QString& Articulo, const QString& Ruta);

    TEstructuraExplosionada m_estructura;
    TModeloArbolEstructura* m_modelo = nullptr;
    int m_construcciones = 0;
    // A choice has just built the tree: the close of the list that follows builds nothing.
    bool HaHechoClic = false;
    bool m_rutaElegida = false;
};
