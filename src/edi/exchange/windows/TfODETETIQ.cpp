/*
 * Builds the data-aware form of the label master from one table of columns, kCampos, and adds to
 * TfMaestro the defaults of a new row, the handling of the key and a print button. CrearCampos
 * binds a control per entry to DataSource1, with the lists of Opciones for the drop-downs;
 * ValoresNuevaFila takes its defaults from the same lists, so form and new rows agree. While a
 * label is being inserted, leaving the key edit runs CampoClaveExit, which may send the focus
 * back. Printing hands the code and date to TfODETLETI through its static texts, which have to be
 * filled before that window is created.
 */
#include "edi/exchange/windows/TfODETETIQ.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "edi/exchange/FilasEtiquetasOdette.h"
#include "edi/exchange/windows/TfODETLETI.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace
{
// The key column, named once for the base class, the key edit, the serial number copy and
// printing.
const QString kClave = QStringLiteral("CodigoEtiqueta");

// The label's values in the order of the form: column, caption, kind ("E" edit, "M" memo,
// "L" option list).
const struct {
    // Also the key of Controles and, for kind "L", the name searched in Opciones, so the spelling
    // has to match there exactly.
    const char* campo;
    const char* titulo;
    char tipo;
} kCampos[] = {{"CodigoEtiqueta", "Código Etiqueta", 'E'},
               {"Receptor", "Receptor", 'M'},
               {"MuellePuerta", "Muelle/Puerta", 'M'},
               {"OpcMuellePuerta", "Opción Muelle/Puerta", 'L'},
               {"NumeroDocumento", "Número Documento", 'E'},
               {"OpcNumeroDocumento", "Tipo Documento", 'L'},
               {"DireccionProveedor", "Dirección Proveedor", 'M'},
               {"PesoNeto", "Peso Neto", 'E'},
               {"PesoBruto", "Peso Bruto", 'E'},
               {"OpcPeso", "Unidad Peso", 'L'},
               {"Referencia", "Referencia", 'E'},
               {"OpcReferencia", "Opción Referencia", 'L'},
               {"Cantidad", "Cantidad", 'E'},
               {"OpcCantidad", "Unidad Cantidad", 'E'},
               {"Descripcion", "Descripción", 'M'},
               {"ReferenciaProveedor", "Referencia Proveedor", 'E'},
               {"OpcReferenciaProveedor", "Opción Ref. Proveedor", 'L'},
               {"IdtReferenciaProveedor", "Identificador Ref. Proveedor", 'L'},
               {"CodigoProveedor", "Código Proveedor", 'E'},
               {"Fecha", "Fecha", 'E'},
               {"OpcFecha", "Tipo Fecha", 'L'},
               {"ModalidadIngenieria", "Modalidad Ingeniería", 'E'},
               {"NumeroSerie", "Número Serie", 'E'},
               {"OpcNumeroSerie", "Tipo Etiqueta", 'L'},
               {"NumeroLote", "Número Lote", 'E'},
               {"OpcNumeroLote", "Opción Número Lote", 'L'},
               {"NumeroBultos", "Número Bultos", 'E'}};
} // namespace

const QList<QPair<QString, QStringList>>& TfODETETIQ::Opciones()
{
    // The order inside a list matters: ValoresNuevaFila takes the first value, so moving "Lb"
    // before "Kg" would change the weight unit of new labels. "Fecha Envio" is also compared
    // literally in ImprimirEtiqueta; renaming it only here would stop labels from printing with
    // their own date.
    static const QList<QPair<QString, QStringList>> opciones = {
        {QStringLiteral("OpcMuellePuerta"),
         {QStringLiteral("Codigo Barras"), QStringLiteral("Caracteres Legibles"), QStringLiteral("Cod.Barras Lateral")}},
        {QStringLiteral("OpcNumeroDocumento"),
         {QStringLiteral("Numero AVIEXP"), QStringLiteral("Numero Pedido"), QStringLiteral("Numero DELINS")}},
        {QStringLiteral("OpcPeso"), {QStringLiteral("Kg"), QStringLiteral("Lb")}},
        {QStringLiteral("OpcReferencia"), {QStringLiteral("Con Simbolo VSP"), QStringLiteral("Normal")}},
        {QStringLiteral("OpcReferenciaProveedor"), {QStringLiteral("Codigo Barras"), QStringLiteral("Caracteres Legibles")}},
        {QStringLiteral("IdtReferenciaProveedor"),
         {QStringLiteral("30S"), QStringLiteral("15K"), QStringLiteral("5K"), QStringLiteral("2W"), QStringLiteral("B"),
          QStringLiteral("2l"), QStringLiteral("20S"), QStringLiteral("Fecha Hora")}},
        {QStringLiteral("OpcFecha"),
         {QStringLiteral("Fecha Envio"), QStringLiteral("Fecha Produccion"), QStringLiteral("F.Ult.Uso Producto")}},
        {QStringLiteral("OpcNumeroSerie"),
         {QStringLiteral("Etiq.Identificacion"), QStringLiteral("Etiq.Maestra Multiple"),
          QStringLiteral("Etiq.Maestra Carga Mixta"), QStringLiteral("No Definida")}},
        {QStringLiteral("OpcNumeroLote"),
         {QStringLiteral("Con Simbolo VSP"), QStringLiteral("Con Simbolo AQP"), QStringLiteral("Con Simbolos VSP/AQP"),
          QStringLiteral("Sin Simbolo")}}};
    return opciones;
}

TfODETETIQ::TfODETETIQ(QWidget* parent)
    : TfMaestro(QStringLiteral("TfODETETIQ"), QStringLiteral("ODETTE"), kClave, TTipoClave::Texto, parent)
{
    Textos = {Titulo(),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ Este registro ya existe !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // Creates EditCodigoEtiqueta, which EnfocarClave and AplicarEstadoClave use without a null
    // check, so it has to come before Iniciar and whatever else may lead to them.
    CrearCampos();
    pbImprimir_Etiqueta = new TButton(PanelControl, QStringLiteral("Imprimir"));
    pbImprimir_Etiqueta->setObjectName(QStringLiteral("pbImprimir_Etiqueta"));
    pbImprimir_Etiqueta->setToolTip(QStringLiteral("Listar Etiqueta Actual"));
    FijarAlign(pbImprimir_Etiqueta, alLeft);
    connect(pbImprimir_Etiqueta, &QPushButton::clicked, this, [this] { pbImprimir_EtiquetaClick(); });
    Iniciar();
}

TMDOdette& TfODETETIQ::Odette() const
{
    // The const_cast and the mutable m_odette let ValoresNuevaFila, which is const, reach the
    // module through the window.
    return ModuloOdetteVentana(const_cast<TfODETETIQ*>(this), m_odette);
}

void TfODETETIQ::CrearCampos()
{
    auto* layout = new QVBoxLayout(Cuerpo());
    auto* columnas = new QHBoxLayout;
    layout->addLayout(columnas);
    QFormLayout* formulario = nullptr;
    int n = 0;
    // Half the entries rounded up: 27 give (27 + 1) / 2 = 14, so the first column holds 14 rows
    // and the second 13, starting at "Descripcion". Rounding down to 13 would open a third column
    // for the last entry alone.
    const int porColumna = int(std::size(kCampos) + 1) / 2;
    for (const auto& c : kCampos) {
        if (n++ % porColumna == 0) {
            formulario = new QFormLayout;
            columnas->addLayout(formulario);
        }
        const QString campo = QString::fromLatin1(c.campo);
        TDataControl* control = nullptr;
        QWidget* widget = nullptr;
        if (c.tipo == 'M') {
            auto* m = new TDBMemo(Cuerpo());
            m->setMaximumHeight(60);
            control = m;
            widget = m;
        } else if (c.tipo == 'L') {
            // A column of kind "L" without an entry in Opciones would get an empty list, with
            // nothing to choose.
            auto* l = new TDBComboBox(Cuerpo());
            for (const auto& [columna, valores] : Opciones())
                if (columna == campo)
                    l->SetItems(valores);
            l->SetStyle(csDropDownList);
            control = l;
            widget = l;
        } else {
            // The fallback: a kind other than "M" or "L" ends up as a plain edit.
            auto* e = new TDBEdit(Cuerpo());
            control = e;
            widget = e;
        }
        widget->setObjectName(QStringLiteral("Edit") + campo);
        control->SetDataSource(DataSource1);
        control->SetDataField(campo);
        // The captions carry accents and are read as UTF-8; the column names are plain ASCII, for
        // which fromLatin1 is enough.
        formulario->addRow(QString::fromUtf8(c.titulo), widget);
        Controles.insert(campo, widget);
    }
    // The static cast holds only while "CodigoEtiqueta" is of kind "E" in kCampos, since that is
    // what makes its control a TDBEdit.
    EditCodigoEtiqueta = static_cast<TDBEdit*>(Controles.value(kClave));
    // The focus goes back through a zero timer, once the focus change in progress has finished, as
    // setting it inside the exit handler would interfere with that change. The edit is the timer's
    // context, so the call is dropped if the edit is destroyed first.
    EditCodigoEtiqueta->OnExit = [this](QObject*) {
        if (!CampoClaveExit())
            QTimer::singleShot(0, EditCodigoEtiqueta, [this] { EditCodigoEtiqueta->setFocus(Qt::OtherFocusReason); });
    };
}

QVariantMap TfODETETIQ::ValoresNuevaFila() const
{
    // A new label starts, for instance, with "Kg" in OpcPeso and "Fecha Envio" in OpcFecha.
    // first() needs a non-empty list, so an option column must not be added to Opciones without
    // values.
    QVariantMap valores;
    for (const auto& [columna, lista] : Opciones())
        valores.insert(columna, lista.first());
    valores.insert(QStringLiteral("DireccionProveedor"), Odette().Parametro(QStringLiteral("DireccionProveedor")));
    return valores;
}

void TfODETETIQ::ValidarEtiqueta()
{
    // Does nothing while the label is only being consulted, when its fields must not be written.
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta)
        return;
    if (Odette().Parametro(QStringLiteral("TipoContadorEtiquetas")) != TFilasEtiquetasOdette::kCodigoEtiqueta)
        return;
    // Replaces whatever serial number was typed, as text: code "A015" gives serial number "A015".
    Table1->FieldByName(QStringLiteral("NumeroSerie"))->SetValue(Table1->FieldByName(kClave)->AsString());
}

bool TfODETETIQ::CampoClaveExit()
{
    // Only a label being inserted has its key checked; in other states the focus moves on freely.
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // The typed text has to reach the field first, because the key is read from the field and not
    // from the edit.
    EditCodigoEtiqueta->EscribirCampo();
    const QVariant valor = Table1->FieldByName(kClave)->Value();
    // No serial number is copied from an empty key, nor when the focus is going to the cancel
    // button, where the label is about to be given up. The state is read again after SalirClave
    // because that call may end the insertion.
    if (QApplication::focusWidget() != pbCancelar && !ClaveVacia(valor))
        ValidarEtiqueta();
    // An abandoned label lets the focus go.
    return SalirClave(valor) || Estado() != TEstadoMaestro::Insercion;
}

bool TfODETETIQ::ComprobarFila()
{
    // Copies the code again before the row is accepted, so a serial number edited after leaving
    // the key does not survive in the counting mode that ties both.
    ValidarEtiqueta();
    return true;
}

void TfODETETIQ::EnfocarClave()
{
    EditCodigoEtiqueta->setFocus(Qt::OtherFocusReason);
}

void TfODETETIQ::AplicarEstadoClave(bool Editable)
{
    // The read-only key takes the button colour as background. Both colours come from the
    // application's palette, not the edit's, which this method has already altered; that way the
    // normal background can be restored.
    EditCodigoEtiqueta->SetReadOnly(!Editable);
    QPalette paleta = EditCodigoEtiqueta->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    EditCodigoEtiqueta->setPalette(paleta);
}

// The label shown, with its own date when that is a shipping date (the other kinds are
// printed on the printing window's date, today unless changed).
void TfODETETIQ::pbImprimir_EtiquetaClick(QObject*)
{
    ImprimirEtiqueta();
}

TForm* TfODETETIQ::ImprimirEtiqueta()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return nullptr;
    // Set before CrearVentana because the window's constructor reads them. With OpcFecha "Fecha
    // Envio" the date box gets "Fecha Etiqueta"; with "Fecha Produccion" the text stays empty and
    // the box keeps today's date.
    TfODETLETI::CodigoListado() = Table1->FieldByName(kClave)->AsString();
    TfODETLETI::FechaListado() =
        Table1->FieldByName(QStringLiteral("OpcFecha"))->AsString() == QLatin1String("Fecha Envio") ? TfODETLETI::kFechaEtiqueta
                                                                                                   : QString();
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETLETI"), nullptr);
    if (ventana)
        ventana->show();
    // Emptied here too, since the constructor may not have run or, with an empty code, leaves the
    // date untouched; a later window would otherwise inherit them.
    TfODETLETI::CodigoListado().clear();
    TfODETLETI::FechaListado().clear();
    return ventana;
}
