/*
 * Edits the FPAGO table one record at a time, with its controls bound to DataSource1. The
 * constructor stacks rows of label and control: first the plain edits, then a combo for each list
 * that ReglasFormaPago supplies, then the memo. It hooks the exit of the key field and calls
 * Iniciar last, once the controls exist. The overrides let the base class focus and lock the key
 * field.
 */
#include "sales/masters/TfFACTPAGO.h"

#include "core/data/components/TXOQDataSource.h"
#include "sales/masters/ReglasTablas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace
{
// The label of each column with a value list.
QString EtiquetaLista(const QString& Campo)
{
    // Built on the first call and kept. A column without an entry is labelled with its own field
    // name, so a list added to the rules still gets a readable row.
    static const QHash<QString, QString> etiquetas = {
        {QStringLiteral("DiasNaturales"), QStringLiteral("Días Naturales")},
        {QStringLiteral("AFavorLibrado"), QStringLiteral("A Favor Librado")},
        {QStringLiteral("EmitirRecibos"), QStringLiteral("Emitir Recibos")},
        {QStringLiteral("VencimientosFactura"), QStringLiteral("Vencimientos Factura")},
        {QStringLiteral("DomiciliacionFactura"), QStringLiteral("Domiciliación Factura")},
        {QStringLiteral("SituacionEfecto"), QStringLiteral("Situación Efecto Cobro")},
        {QStringLiteral("SituacionEfectoPago"), QStringLiteral("Situación Efecto Pago")},
        {QStringLiteral("CodigoPagoFacturae"), QStringLiteral("Cód.Pago Factura-e")},
        {QStringLiteral("TipoFechaBase"), QStringLiteral("Fecha Base de Cálculo")}};
    return etiquetas.value(Campo, Campo);
}
} // namespace

TfFACTPAGO::TfFACTPAGO(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTPAGO"), QStringLiteral("FPAGO"), QStringLiteral("Codigo"),
                TTipoClave::Entero16, parent)
{
    // Must exist before the first call to Edit, which appends its row to this grid.
    m_rejilla = new QGridLayout(Cuerpo());
    EditCodigo = Edit(QStringLiteral("Codigo"), QStringLiteral("Código"));
    EditDescripcion = Edit(QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    EditNumeroEfectos = Edit(QStringLiteral("NumeroEfectos"), QStringLiteral("Número Efectos"));
    EditDiasPrimero = Edit(QStringLiteral("DiasPrimero"), QStringLiteral("Días Primero"));
    EditDiasCadencia = Edit(QStringLiteral("DiasCadencia"), QStringLiteral("Días Cadencia"));
    for (const ReglasFormaPago::TListaColumna& lista : ReglasFormaPago::Listas()) {
        auto* combo = new TDBComboBox(Cuerpo());
        // Combo finds the control by this name, so DiasNaturales has to become EditDiasNaturales.
        combo->SetName(QStringLiteral("Edit") + lista.Campo);
        combo->SetItems(lista.Valores);
        // A closed list takes only its values; the others offer them and take any text.
        combo->SetStyle(lista.Forzada ? csDropDownList : csDropDown);
        combo->SetDataSource(DataSource1);
        combo->SetDataField(lista.Campo);
        if (lista.Forzada)
            ListasForzadas.insert(lista.Campo, lista.Valores);
        const int fila = m_rejilla->rowCount();
        m_rejilla->addWidget(new QLabel(EtiquetaLista(lista.Campo), Cuerpo()), fila, 0);
        m_rejilla->addWidget(combo, fila, 1);
    }
    EditDescripcionAmpliada = new TDBMemo(Cuerpo());
    EditDescripcionAmpliada->SetName(QStringLiteral("EditDescripcionAmpliada"));
    EditDescripcionAmpliada->SetDataSource(DataSource1);
    EditDescripcionAmpliada->SetDataField(QStringLiteral("DescripcionAmpliada"));
    const int fila = m_rejilla->rowCount();
    m_rejilla->addWidget(new QLabel(QStringLiteral("Descripción Ampliada"), Cuerpo()), fila, 0);
    m_rejilla->addWidget(EditDescripcionAmpliada, fila, 1);
    EditCodigo->OnExit = [this](QObject*) { SalirCodigo(); };
    Iniciar();
}

TDBEdit* TfFACTPAGO::Edit(const QString& Campo, const QString& Etiqueta)
{
    auto* edit = new TDBEdit(Cuerpo());
    edit->SetName(QStringLiteral("Edit") + Campo);
    edit->SetDataSource(DataSource1);
    edit->SetDataField(Campo);
    // Read once, before the label is added, so that label and edit share a row; asking again after
    // the label would already give the next one.
    const int fila = m_rejilla->rowCount();
    m_rejilla->addWidget(new QLabel(Etiqueta, Cuerpo()), fila, 0);
    m_rejilla->addWidget(edit, fila, 1);
    return edit;
}

TDBComboBox* TfFACTPAGO::Combo(const QString& Campo) const
{
    // Gives null when no component has the name or when it is of another type: Descripcion finds a
    // TDBEdit, so the cast fails.
    return qobject_cast<TDBComboBox*>(FindComponent(QStringLiteral("Edit") + Campo));
}

QVariantMap TfFACTPAGO::ValoresNuevaFila() const
{
    return ReglasFormaPago::ValoresNuevaFila();
}

void TfFACTPAGO::EnfocarClave()
{
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfFACTPAGO::AplicarEstadoClave(bool Editable)
{
    EditCodigo->setEnabled(Editable);
    // White while a new code may be typed, the button face otherwise.
    QPalette paleta = EditCodigo->palette();
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    EditCodigo->setPalette(paleta);
}

void TfFACTPAGO::SalirCodigo()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    // The state is read again after the call, so focus returns only if the record is still being
    // inserted. The focus change waits for the event loop because the exit is still in progress
    // here, and naming EditCodigo as context drops the call if the control is destroyed first.
    if (!SalirClave(EditCodigo->Text()) && Estado() == TEstadoMaestro::Insercion)
        QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
}
