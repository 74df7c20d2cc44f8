#pragma once
// "Arbol del Componentes por Implosión": where an article is used, one level up: under the
// article every article and route whose bill of materials names it, with the quantity per unit
// of that assembly, its unit and description; a route typed keeps the rows naming that
// component route. The article is chosen in a look-up combo among all articles, its
// description shown beside it. The article master sets the article's key, empties the route
// and calls EditCodigoArticuloClick. F2 or a double click on the article searches the articles.
#include "platform/ui/Form.h"

#include <QVariant>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeView;
class TArbolEstructura;
class TComboArbol;
class TDataSource;
class TMenuItem;
class TModeloArbolEstructura;
class TPopupMenu;

class TfPRODOIMP : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODOIMP(QWidget* Padre = nullptr);
    ~TfPRODOIMP() override;

    static QString Titulo() { return QStringLiteral("Arbol de Componentes por Implosión"); }

    // The article list: Codigo, Descripcion of every article.
    TDataSource* DSArticulo = nullptr;
    TComboArbol* EditCodigoArticulo = nullptr;
    QLineEdit* EditDescripcion = nullptr;
    QLineEdit* EditCodigoRuta = nullptr;
    QTreeView* Outline1 = nullptr;
    QPushButton* pbSalir = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* LetraPequena = nullptr;
    TMenuItem* Imprimir1 = nullptr;

    const TArbolEstructura& Arbol() const;
    // The record search by table (the program's search dialog; tests replace it).
    std::function<QVariant(const QString& Tabla)> Buscar;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    // The article chosen (also the article master's way in): the tree built.
    Q_INVOKABLE void EditCodigoArticuloClick(QObject* Sender = nullptr);
    // The article list closed: unless a choice just built the tree, the article is the list's
    // current one and the tree is built.
    Q_INVOKABLE void EditCodigoArticuloCloseUp(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    void ConstruirArbolImplosion();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    TModeloArbolEstructura* m_modelo = nullptr;
    // A choice has just built the tree: the close of the list that follows builds nothing.
    bool HaHechoClic = false;
};
