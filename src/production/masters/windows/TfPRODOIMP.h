#pragma once
// "Arbol del Componentes por Implosión": where an article is used, one level up: under the
// article every article and route whose bill of materials names it, with the quantity per unit
// of that assembly, its unit and description; a route typed keeps the rows naming that
// component route. The article master opens it with EditCodigoArticulo and pbAplicarClick.
// The article edit searches the articles on F2 or a double click, and an article typed is
// checked as the edit is left ("¡El Artículo no existe!"), as in the other production enquiries.
#include "platform/ui/Form.h"

#include <QVariant>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeView;
class TArbolEstructura;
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

    QLineEdit* EditCodigoArticulo = nullptr;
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
    Q_INVOKABLE void EditCodigoArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    void ConstruirArbolImplosion();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    TModeloArbolEstructura* m_modelo = nullptr;
};
