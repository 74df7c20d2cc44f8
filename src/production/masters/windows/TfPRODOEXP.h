#pragma once
// "Arbol de Componentes por Explosión": an article's bill of materials for a route as a tree,
// every component with components of its own exploded in turn, each node labelled with its
// quantity per unit of the top article, unit, route version and description, the exploded
// articles' operations first when asked. The tree edits the structure too: a node copied and
// pasted as a new component of another node, a node's component rows deleted; both need write
// access to the routing master. Choosing a node moves open article and routing windows to it.
// The article master opens it with EditCodigoArticulo and pbAplicarClick. The article edit
// searches the articles on F2 or a double click, and an article typed is checked as the edit
// is left ("¡El Artículo no existe!"), as in the other production enquiries.
#include "platform/ui/Form.h"
#include "production/masters/SimulacionCostos.h"

#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class TMenuItem;
class TModeloArbolEstructura;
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

    QLineEdit* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QComboBox* EditCodigoRuta = nullptr;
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
    Q_INVOKABLE void EditCodigoArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    Q_INVOKABLE void PopupMenu1Popup(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void PegarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminarClick(QObject* Sender = nullptr);
    void ConstruirArbolExplosion();
    void AsignarRutaPorDefecto();
    void SincronizarVentanas();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void CrearControles();
    void CargarRutas();
    void Etiquetar();
    bool EdicionAutorizada() const;
    // The structure's articles above Articulo (itself included), read upwards.
    QSet<QString> ArticulosQueContienen(const QString& Articulo);
    void Reconstruir(const QString& Articulo, const QString& Ruta);

    TEstructuraExplosionada m_estructura;
    TModeloArbolEstructura* m_modelo = nullptr;
    int m_construcciones = 0;
};
