/*
 * Builds the parts shared by the import selection dialogs: the mark cells of the grid, the
 * customer row with the grid below it, and the button row. A dialog calls CrearCabeceraSeleccion
 * first, because CrearBotonesSeleccion needs the code box it returns. The widgets are created with
 * the dialog as parent, so Qt deletes them with it, and the returned structs are only sets of
 * pointers. CeldaMarca and CeldaMarcada must agree on how a mark is shown, since the cell itself
 * is what gets tested.
 */
#include "sales/deliverynotes/MarcasSeleccion.h"

#include "core/shell/framework/Temas.h"
#include "platform/ui/DialogoMensajes.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace
{
// Both written and compared, so a mark shown as text is recognised by exactly this character.
const QString kMarca = QStringLiteral("✔");
}

QTableWidgetItem* CeldaMarca(bool Marcada)
{
    auto* celda = new QTableWidgetItem;
    celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
    if (!Marcada)
        return celda;
    // A theme without the bitmap gives a null pixmap, which would leave a marked cell looking
    // blank; the character takes its place.
    const QPixmap& bitmap = TemaAplicacion().BMPSeleccionado;
    if (bitmap.isNull())
        celda->setText(kMarca);
    else
        celda->setData(Qt::DecorationRole, bitmap);
    return celda;
}

bool CeldaMarcada(const QTableWidgetItem* Celda)
{
    // Accepts either form of the mark. QTableWidget returns a null pointer for a cell never set,
    // and that counts as unmarked.
    return Celda && (Celda->text() == kMarca || !Celda->data(Qt::DecorationRole).isNull());
}

TCabeceraSeleccion CrearCabeceraSeleccion(QDialog* Dialogo, QBoxLayout* Raiz, const QStringList& Titulos)
{
    TCabeceraSeleccion c;
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Cliente"), Dialogo));
    c.EditCodigoCliente = new QLineEdit(Dialogo);
    c.EditCodigoCliente->setObjectName(QStringLiteral("EditCodigoCliente"));
    fila->addWidget(c.EditCodigoCliente);
    c.LabelNombreCliente = new QLabel(Dialogo);
    c.LabelNombreCliente->setObjectName(QStringLiteral("LabelNombreCliente"));
    fila->addWidget(c.LabelNombreCliente, 1);
    Raiz->addLayout(fila);
    c.DBGrid1 = new QTableWidget(0, int(Titulos.size()), Dialogo);
    c.DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    c.DBGrid1->setHorizontalHeaderLabels(Titulos);
    c.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Raiz->addWidget(c.DBGrid1, 1);
    return c;
}

TBotonesSeleccion CrearBotonesSeleccion(QDialog* Dialogo, QBoxLayout* Raiz, QLineEdit* EditCodigoCliente,
                                        const std::function<void()>& SalirCliente)
{
    TBotonesSeleccion b;
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    b.pbConforme = new QPushButton(QStringLiteral("&Conforme"), Dialogo);
    b.pbConforme->setObjectName(QStringLiteral("pbConforme"));
    b.pbCancelar = new QPushButton(QStringLiteral("&Cancelar"), Dialogo);
    b.pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    fila->addWidget(b.pbConforme);
    fila->addWidget(b.pbCancelar);
    Raiz->addLayout(fila);
    // Copied by value into the handler, because the struct b is gone by the time the signal
    // arrives.
    QPushButton* cancelar = b.pbCancelar;
    // The check opens a progress window, which takes the focus from the box: that is not the
    // user leaving it, and a second check from inside the first would delete windows Qt's
    // activation handling still holds.
    QObject::connect(EditCodigoCliente, &QLineEdit::editingFinished, Dialogo, [cancelar, SalirCliente] {
        // A click on Cancelar gives it the focus before the box reports editingFinished, so the
        // customer check is skipped and the user can leave with an unfinished code.
        if (!cancelar->hasFocus() && !TProgreso::Instance().Ventana())
            SalirCliente();
    });
    QObject::connect(b.pbConforme, &QPushButton::clicked, Dialogo, &QDialog::accept);
    QObject::connect(b.pbCancelar, &QPushButton::clicked, Dialogo, &QDialog::reject);
    return b;
}
