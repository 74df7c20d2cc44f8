/*
 * Lays out a master window that shows one record and watches over its key. Edit, Combo and Memo
 * all go through Control, which binds the new control to DataSource1 and adds it as a labelled
 * row. The derived window then hands its key edit to FijarEditClave, and from there on leaving
 * that edit runs SalirCodigo, which asks ComprobarClave while a record is being inserted. Before
 * that, focusing or restyling the key has no effect.
 */
#include "core/dialogs/masters/MaestroGeneral.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/ControlesDatos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>

const QString TfMaestroGeneral::kDebeGrabarOCancelar =
    QStringLiteral("¡ Debe grabar o cancelar la edición antes de cerrar la ventana !");

TfMaestroGeneral::TfMaestroGeneral(const QString& Clase, const QString& Titulo,
                               const QString& NombreTabla, const QString& CampoClave,
                               QWidget* parent)
    : TfMaestro(Clase, NombreTabla, CampoClave, TTipoClave::Texto, parent)
{
    Textos.Titulo = Titulo;
    Textos.FalloModificar = QStringLiteral("¡ El registro no ha sido grabado !");
    Textos.FalloInsertar = Textos.FalloModificar;
    Textos.FalloConforme = Textos.FalloModificar;
    SetCaption(Titulo);
    // A derived window that assigns its own OnCloseQuery replaces this guard and has to repeat the
    // state check.
    OnCloseQuery = [this](QObject*, bool& CanClose) {
        CanClose = Estado() == TEstadoMaestro::Consulta;
        if (!CanClose)
            MensajeAviso(kDebeGrabarOCancelar);
    };
}

QGridLayout* TfMaestroGeneral::Rejilla(QWidget* Contenedor)
{
    // The grid is made on first use and found again for later rows. The container must not carry a
    // layout of another kind, since Qt does not install a second one on a widget.
    if (auto* rejilla = qobject_cast<QGridLayout*>(Contenedor->layout()))
        return rejilla;
    return new QGridLayout(Contenedor);
}

void TfMaestroGeneral::Fila(QWidget* Contenedor, const QString& Etiqueta, QWidget* Control)
{
    QGridLayout* rejilla = Rejilla(Contenedor);
    // An empty QGridLayout already reports one row, so the first control goes to row 1 and the
    // next to row 2; row 0 stays empty and takes no space.
    const int fila = rejilla->rowCount();
    rejilla->addWidget(new QLabel(Etiqueta, Contenedor), fila, 0, Qt::AlignTop);
    rejilla->addWidget(Control, fila, 1);
}

// The definition can stay here because the template is private and used only by the methods below.
// T needs a QWidget parent constructor, SetName, SetDataSource and SetDataField.
template <class T>
T* TfMaestroGeneral::Control(const QString& Nombre, const QString& Campo, const QString& Etiqueta,
                           QWidget* Contenedor)
{
    QWidget* destino = Contenedor ? Contenedor : Cuerpo();
    auto* control = new T(destino);
    control->SetName(Nombre);
    control->SetDataSource(DataSource1);
    control->SetDataField(Campo);
    Fila(destino, Etiqueta, control);
    return control;
}

TDBEdit* TfMaestroGeneral::Edit(const QString& Nombre, const QString& Campo,
                              const QString& Etiqueta, QWidget* Contenedor)
{
    return Control<TDBEdit>(Nombre, Campo, Etiqueta, Contenedor);
}

TDBComboBox* TfMaestroGeneral::Combo(const QString& Nombre, const QString& Campo,
                                   const QString& Etiqueta, const QStringList& Lista,
                                   bool SoloLista, QWidget* Contenedor)
{
    auto* combo = Control<TDBComboBox>(Nombre, Campo, Etiqueta, Contenedor);
    combo->SetItems(Lista);
    combo->SetStyle(SoloLista ? csDropDownList : csDropDown);
    return combo;
}

TDBMemo* TfMaestroGeneral::Memo(const QString& Nombre, const QString& Campo,
                              const QString& Etiqueta, QWidget* Contenedor)
{
    return Control<TDBMemo>(Nombre, Campo, Etiqueta, Contenedor);
}

void TfMaestroGeneral::FijarEditClave(TDBEdit* Edit)
{
    EditClave = Edit;
    // The result is not needed here, as SalirCodigo itself brings the focus back after a refused
    // key.
    EditClave->OnExit = [this](QObject*) { SalirCodigo(); };
}

QString TfMaestroGeneral::EditClaveTexto() const
{
    return EditClave ? EditClave->Text() : QString();
}

void TfMaestroGeneral::EnfocarClave()
{
    if (EditClave)
        EditClave->setFocus(Qt::OtherFocusReason);
}

void TfMaestroGeneral::AplicarEstadoClave(bool Editable)
{
    if (!EditClave)
        return;
    EditClave->setReadOnly(!Editable);
    // White while a new key may be typed, the button face otherwise.
    QPalette paleta = EditClave->palette();
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    EditClave->setPalette(paleta);
}

bool TfMaestroGeneral::SalirCodigo()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return true;
    if (ComprobarClave())
        return true;
    // The state is asked again because the check could have ended the insertion, and then the
    // focus must not return. It is set from the event loop, once the exit under way has finished;
    // with EditClave as the timer's context, the call is dropped if the edit is destroyed first.
    if (Estado() == TEstadoMaestro::Insercion)
        QTimer::singleShot(0, EditClave, [this] { EditClave->setFocus(Qt::OtherFocusReason); });
    return false;
}
