/*
 * Edits the receipt layout lines of the printout whose radio button is checked. The button is the
 * single source of the type: TipoElegido reads it, and the table filter, the format list, the
 * values of a new row and the key check all ask TipoElegido. OpcionClick brings the grid into line
 * after a change of button, and the constructor calls it once at the end for the initial choice.
 * Line numbers count separately for each type, so the key is the pair of type and line.
 */
#include "pos/windows/TfPUNTCOTI.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// ValoresNuevaFila starts a row with "Negro" and "Simple"; both must remain in these lists.
const QStringList kColores = {QStringLiteral("Negro"), QStringLiteral("Rojo")};
const QStringList kAnchuras = {QStringLiteral("Simple"), QStringLiteral("Doble")};

QList<TColumnaMaestro> Columnas()
{
    // OpcionClick reaches the format column by its position, 1, so the order here matters. Its
    // sales formats are a starting value, replaced whenever a button is clicked.
    return {{QStringLiteral("Linea"), QStringLiteral("Línea")},
            {QStringLiteral("Formato"), QStringLiteral("Formato"), TfPUNTCOTI::Formatos(QStringLiteral("Venta")), true},
            {QStringLiteral("Color"), QStringLiteral("Color"), kColores, true},
            {QStringLiteral("Texto"), QStringLiteral("Texto")},
            {QStringLiteral("Anchura"), QStringLiteral("Anchura"), kAnchuras, true}};
}

} // namespace

TfPUNTCOTI::TfPUNTCOTI(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfPUNTCOTI"), QStringLiteral("CFGTICKE"), QStringLiteral("Linea"),
                       TTipoClave::Entero16, Columnas(), parent)
{
    Textos.Titulo = QStringLiteral("Configuración de Tickets");
    Textos.FalloModificar = QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario "
                                           "o porque el dato introducido no es válido !");
    Textos.FalloInsertar = QStringLiteral("¡ Este registro ya existe !");
    Textos.FalloConforme = QStringLiteral("¡ El registro no ha sido grabado !");
    SetCaption(Textos.Titulo);
    CamposClaveCompuesta = {QStringLiteral("Tipo"), QStringLiteral("Linea")};
    AvisarListasForzadas = true;
    // The printout's buttons above the grid.
    auto* opciones = new QWidget(Cuerpo());
    opciones->setObjectName(QStringLiteral("Opcion"));
    auto* fila = new QHBoxLayout(opciones);
    const auto boton = [&](const QString& Nombre) {
        auto* b = new QRadioButton(Nombre, opciones);
        // The object name doubles as the value stored in Tipo. Renaming a button would hide its
        // existing rows and give new ones another type.
        b->setObjectName(Nombre);
        fila->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TfPUNTCOTI::OpcionClick);
        return b;
    };
    Venta = boton(QStringLiteral("Venta"));
    Pago = boton(QStringLiteral("Pago"));
    Cobro = boton(QStringLiteral("Cobro"));
    fila->addStretch();
    // Checked before the filter is set, so the filter has a type to compare with. setChecked does
    // not emit clicked, which is why OpcionClick is called by hand below.
    Venta->setChecked(true);
    if (auto* pila = qobject_cast<QVBoxLayout*>(Cuerpo()->layout()))
        pila->insertWidget(0, opciones);
    // The type is asked at each row and not captured, so a refresh is enough after another button
    // is clicked. Rows with a blank Tipo are left out even when no button is checked.
    Table1->SetOnFilterRecord([this](TDataSet* DataSet, bool& Accept) {
        const QString tipo = DataSet->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed();
        Accept = !tipo.isEmpty() && tipo == TipoElegido();
    });
    Table1->SetFiltered(true);
    Iniciar();
    OpcionClick();
}

// The buttons are null until the constructor has made them, hence the test of each pointer.
QString TfPUNTCOTI::TipoElegido() const
{
    for (QRadioButton* b : {Venta, Pago, Cobro})
        if (b && b->isChecked())
            return b->objectName();
    return {};
}

QStringList TfPUNTCOTI::Formatos(const QString& Tipo)
{
    if (Tipo == QLatin1String("Venta"))
        return {QStringLiteral("Cabecera"),
                QStringLiteral("Datos Cliente"),
                QStringLiteral("Fecha/Hora"),
                QStringLiteral("Identificacion"),
                QStringLiteral("Desglose Productos"),
                QStringLiteral("Desglose Productos 2"),
                QStringLiteral("Desglose Productos 3"),
                QStringLiteral("Desglose Productos 4"),
                QStringLiteral("Desglose Bases"),
                QStringLiteral("Total"),
                QStringLiteral("Anticipo"),
                QStringLiteral("Efectivo"),
                QStringLiteral("Cambio"),
                QStringLiteral("Aplazado"),
                QStringLiteral("Total Euro"),
                QStringLiteral("Atendido por"),
                QStringLiteral("Pie"),
                QStringLiteral("Texto")};
    // Any type other than "Venta" and "Cobro", the empty one included, gets the payment list.
    const bool cobro = Tipo == QLatin1String("Cobro");
    // The payment list keeps its own order of the two pending amounts.
    return {QStringLiteral("Cabecera"),
            QStringLiteral("Fecha/Hora"),
            QStringLiteral("Identificacion"),
            cobro ? QStringLiteral("Descripcion Cobro") : QStringLiteral("Descripcion Pago"),
            QStringLiteral("Importe"),
            QStringLiteral("Importe Euro"),
            cobro ? QStringLiteral("Pendiente") : QStringLiteral("Pendiente Euro"),
            cobro ? QStringLiteral("Pendiente Euro") : QStringLiteral("Pendiente"),
            QStringLiteral("Pie"),
            QStringLiteral("Texto")};
}

void TfPUNTCOTI::OpcionClick()
{
    const QStringList formatos = Formatos(TipoElegido());
    // The drop-down and the forced list take the same formats; if they differed, the grid could
    // offer a format that the other list does not hold.
    DBGrid1->Columns[1]->PickList = formatos;
    ListasForzadas.insert(QStringLiteral("Formato"), formatos);
    if (Table1->Active())
        Table1->Refresh();
}

QVariantMap TfPUNTCOTI::ValoresNuevaFila() const
{
    const QString tipo = TipoElegido();
    QVariantMap fila {{QStringLiteral("Tipo"), tipo},
                      {QStringLiteral("Color"), QStringLiteral("Negro")},
                      {QStringLiteral("Anchura"), QStringLiteral("Simple")}};
    // The next line of this printout.
    if (TSqlConnection* c = Table1->Conexion()) {
        const TSqlResult r =
            c->Execute(QStringLiteral("SELECT MAX(Linea) FROM CFGTICKE WHERE Tipo = ?"), {tipo});
        fila.insert(QStringLiteral("Linea"), (r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0) + 1);
    }
    return fila;
}

bool TfPUNTCOTI::ExisteClave(const QVariant& Valor)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return false;
    const TSqlResult r = c->Execute(QStringLiteral("SELECT COUNT(*) FROM CFGTICKE WHERE Tipo = ? AND Linea = ?"),
                                    {TipoElegido(), Valor});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}
