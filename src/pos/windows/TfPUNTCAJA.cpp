/*
 * Edits one alternative article code at a time and ties it to an article in the warehouse module.
 * Leaving the code edit checks the key of a new record, and leaving the article edit runs
 * ValidacionDatosOK, which also completes the record from ARTICULO; the same method runs without a
 * control before a post. The article's description is a calculated field, read by query and not
 * stored in the record. Refused edits get the focus back through a zero timer, with
 * m_volviendoACodigo silencing the article check meanwhile.
 */
#include "pos/windows/TfPUNTCAJA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace
{
// The field's creation, its calculation and the edit bound to it must use the same name.
const QString kDescripcionArticulo = QStringLiteral("DescripcionArticulo");
}

TfPUNTCAJA::TfPUNTCAJA(QWidget* parent, TMDAlmacen* Almacen)
    : TfMaestro(QStringLiteral("TfPUNTCAJA"), QStringLiteral("CAJAARTI"), QStringLiteral("Codigo"),
                TTipoClave::Texto, parent),
      m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    Textos.Titulo = QStringLiteral("Maestro de Artículos Alternativos y Cajas");
    Textos.FalloModificar = QStringLiteral(
        "¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario.");
    Textos.FalloInsertar = QStringLiteral("¡ Este registro ya existe !");
    Textos.FalloConforme = Textos.FalloInsertar;
    SetCaption(Textos.Titulo);
    IndiceBusqueda = 0;
    // The article's own description beside its code, read for the record shown.
    Table1->DataSet()->AddField(kDescripcionArticulo, ftString, 40, fkCalculated)->ReadOnly = true;
    // The handler captures this window and runs a query at each calculation, so the description
    // follows the code in the record.
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        ds->FieldByName(kDescripcionArticulo)
            ->SetValue(DescripcionArticulo(ds->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed()));
    };
    m_rejilla = new QGridLayout(Cuerpo());
    EditCodigo = Edit(QStringLiteral("Codigo"), QStringLiteral("Codigo"));
    EditCodigoArticulo = Edit(QStringLiteral("CodigoArticulo"), QStringLiteral("Artículo"));
    EditDescripcionArticulo = new TDBEdit(Cuerpo());
    EditDescripcionArticulo->SetName(QStringLiteral("EditDescripcionArticulo"));
    EditDescripcionArticulo->SetDataSource(DataSource1);
    EditDescripcionArticulo->SetDataField(kDescripcionArticulo);
    EditDescripcionArticulo->SetReadOnly(true);
    EditDescripcionArticulo->setFocusPolicy(Qt::NoFocus);
    // Edit has just added the row of CodigoArticulo, so rowCount() - 1 is that row and the
    // description lands beside the code. Another Edit call before this line would move it to the
    // wrong row.
    m_rejilla->addWidget(EditDescripcionArticulo, m_rejilla->rowCount() - 1, 2);
    EditDescripcion = Edit(QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    MemoDescripcionAmpliada = new TDBMemo(Cuerpo());
    MemoDescripcionAmpliada->SetName(QStringLiteral("MemoDescripcionAmpliada"));
    MemoDescripcionAmpliada->SetDataSource(DataSource1);
    MemoDescripcionAmpliada->SetDataField(QStringLiteral("DescripcionAmpliada"));
    const int fila = m_rejilla->rowCount();
    m_rejilla->addWidget(new QLabel(QStringLiteral("Descripción Ampliada"), Cuerpo()), fila, 0);
    m_rejilla->addWidget(MemoDescripcionAmpliada, fila, 1, 1, 2);
    EditCantidad = Edit(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"));
    EditCodigo->OnExit = [this](QObject*) { SalirCodigo(); };
    EditCodigoArticulo->OnExit = [this](QObject*) { SalirArticulo(); };
    Iniciar();
    // One record's boxes: the window is as tall as its controls need, no taller.
    resize(width(), sizeHint().height());
}

// Table1 belongs to the base class and outlives this part of the object. Clearing the handler
// keeps a late recalculation from calling into a window already half destroyed.
TfPUNTCAJA::~TfPUNTCAJA()
{
    Table1->DataSet()->OnCalcFields = nullptr;
}

TDBEdit* TfPUNTCAJA::Edit(const QString& Campo, const QString& Etiqueta)
{
    auto* edit = new TDBEdit(Cuerpo());
    edit->SetName(QStringLiteral("Edit") + Campo);
    edit->SetDataSource(DataSource1);
    edit->SetDataField(Campo);
    const int fila = m_rejilla->rowCount();
    m_rejilla->addWidget(new QLabel(Etiqueta, Cuerpo()), fila, 0);
    m_rejilla->addWidget(edit, fila, 1);
    return edit;
}

// A new code stands for one unit of its article until another quantity is typed.
QVariantMap TfPUNTCAJA::ValoresNuevaFila() const
{
    return {{QStringLiteral("Cantidad"), 1.0}};
}

void TfPUNTCAJA::EnfocarClave()
{
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfPUNTCAJA::AplicarEstadoClave(bool Editable)
{
    TModuloDatos::CambiarEstadoDBEdit(EditCodigo, Editable ? QStringLiteral("Activado")
                                                           : QStringLiteral("Desactivado"));
}

// An empty code runs no query; an unknown article or a failed query gives an empty text, so the
// box just stays blank.
QString TfPUNTCAJA::DescripcionArticulo(const QString& Codigo) const
{
    if (Codigo.isEmpty())
        return {};
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Codigo});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

void TfPUNTCAJA::SalirCodigo()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    // The typed text must reach the field first, because SalirClave is given the field's value and
    // not the edit's.
    EditCodigo->EscribirCampo();
    if (!SalirClave(Table1->FieldByName(CampoClave)->AsString().trimmed()) &&
        Estado() == TEstadoMaestro::Insercion) {
        // The focus only passes through the next edit on its way back: that edit's exit
        // checks nothing.
        m_volviendoACodigo = true;
        // Waits for the event loop, since the focus change that caused this exit is still under
        // way. The flag drops after setFocus, because the exit of the article edit fires during
        // that call.
        QTimer::singleShot(0, EditCodigo, [this] {
            EditCodigo->setFocus(Qt::OtherFocusReason);
            m_volviendoACodigo = false;
        });
    }
}

void TfPUNTCAJA::SalirArticulo()
{
    if (Estado() == TEstadoMaestro::Consulta || m_volviendoACodigo)
        return;
    EditCodigoArticulo->EscribirCampo();
    if (!ValidacionDatosOK(EditCodigoArticulo))
        QTimer::singleShot(0, EditCodigoArticulo,
                           [this] { EditCodigoArticulo->setFocus(Qt::OtherFocusReason); });
}

bool TfPUNTCAJA::ValidacionDatosOK(QObject* Control)
{
    // Nothing is checked outside an edit, on the way to Cancel or for a control other than the
    // article edit, so a wrong article cannot keep the user from cancelling.
    if (Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar ||
        (Control && Control != EditCodigoArticulo))
        return true;
    TField* campo = Table1->FieldByName(QStringLiteral("CodigoArticulo"));
    // Receives the article's own code when the typed one is known, whichever of its codes was
    // typed.
    QString codigo;
    if (!m_almacen->ExisteCodigoArticulo(campo->AsString().trimmed(), codigo)) {
        MensajeAviso(QStringLiteral("El código de artículo introducido no es válido"));
        return false;
    }
    // Before a post the article's existence is enough; the steps below change the record and
    // belong to leaving the edit.
    if (Control != EditCodigoArticulo)
        return true;
    // Compared untrimmed, so "A1 " is rewritten as "A1", while a code already right does not touch
    // the field.
    if (campo->AsString() != codigo)
        campo->SetAsString(codigo);
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"), {codigo});
    // The article is known by now, so failing to read its descriptions is no reason to refuse it.
    if (!r.ok || r.rows.isEmpty())
        return true;
    const struct
    {
        const char* campo;
        int columna;
    } descripciones[] = {{"Descripcion", 0}, {"DescripcionAmpliada", 1}};
    for (const auto& d : descripciones) {
        TField* f = Table1->FieldByName(QString::fromLatin1(d.campo));
        // A description already typed for this code is kept; blanks alone count as empty.
        if (f->AsString().trimmed().isEmpty())
            f->SetAsString(r.rows[0][d.columna].toString());
    }
    return true;
}

void TfPUNTCAJA::BuscarDatosDBEdit(QObject* Sender)
{
    if (Sender != EditCodigoArticulo || !InteraccionDatos().BuscarRegistro)
        return;
    const QVariant elegido = InteraccionDatos().BuscarRegistro(QStringLiteral("ARTICULO"), QString());
    if (elegido.isNull())
        return;
    // The search may answer with a list of keys, whose first is the code, or with a plain value,
    // which gives an empty list here and is used as it is.
    const QVariantList claves = elegido.toList();
    if (Table1->State() == dsBrowse)
        Table1->Edit();
    Table1->FieldByName(QStringLiteral("CodigoArticulo"))
        ->SetAsString((claves.isEmpty() ? elegido : claves.first()).toString());
}
