/*
 * Edits payment-method groupings in a grid and lets their lists of codes be picked instead of
 * typed. The constructor gives the table, key and columns to the base grid window and ties the
 * grid's double click to CeldaDobleClick. That method puts the row in edit, shows the lines from
 * LineasFormasPago in a picker and passes the chosen code to AgregarFormaPago, whose result goes
 * into the field. The new list stays in the row being edited; nothing here posts it.
 */
#include "pos/windows/TfPUNTAGFP.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

#include <algorithm>

namespace
{

QList<TColumnaMaestro> ColumnasAgrupaciones()
{
    return {{QStringLiteral("Codigo"), QStringLiteral("Código")},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
            {QStringLiteral("FormasDePago"), QStringLiteral("Formas De Pago")}};
}

// The payment methods as the picker lists them: "code|description", sorted as text.
QString LineasFormasPago(TSqlConnection* Conexion)
{
    QStringList lineas;
    // With no connection, or when the query fails, there are no lines and the picker opens empty.
    const TSqlResult r =
        Conexion ? Conexion->Execute(QStringLiteral("SELECT Codigo, Descripcion FROM FPAGO")) : TSqlResult {};
    if (r.ok)
        for (const auto& f : r.rows)
            lineas << TextoValorRecortado(f[0]) + QLatin1Char('|') + TextoValor(f[1]);
    // This is text order, not numeric: "10|" comes before "2|".
    std::sort(lineas.begin(), lineas.end());
    return lineas.isEmpty() ? QString() : lineas.join(QStringLiteral("\r\n"));
}

} // namespace

TfPUNTAGFP::TfPUNTAGFP(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfPUNTAGFP"), QStringLiteral("AFPAGO"), QStringLiteral("Codigo"),
                       TTipoClave::Entero16, ColumnasAgrupaciones(), parent)
{
    Textos.Titulo = QStringLiteral("Maestro de Agrupaciones de Formas de Pago");
    Textos.FalloModificar = QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario "
                                           "o porque el dato introducido no es válido !");
    Textos.FalloInsertar = QStringLiteral("¡ Este registro ya existe !");
    Textos.FalloConforme = QStringLiteral("¡ El registro no ha sido grabado !");
    SetCaption(Textos.Titulo);
    SetName(QStringLiteral("fPUNTAGFP"));
    DBGrid1->setToolTip(QStringLiteral("Introduzca las Formas de Pago separadas por Comas (,)"));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { CeldaDobleClick(i.column()); });
    Iniciar();
}

// The length is tested on the finished list, comma included: 48 characters plus "7" make 50 and
// pass, while 48 plus "12" make 51 and are refused.
QString TfPUNTAGFP::AgregarFormaPago(const QString& Lista, const QString& Codigo)
{
    const QString lista = Lista + Codigo.trimmed() + QLatin1Char(',');
    // A cut code would name another payment method.
    if (lista.size() > kLongitudFormasDePago) {
        MensajeAviso(QStringLiteral("¡La lista de formas de pago no admite más códigos!"));
        return {};
    }
    return lista;
}

void TfPUNTAGFP::CeldaDobleClick(int Columna)
{
    if (!Table1->Active())
        return;
    // The key of a saved row takes no input, and its cell offers no picker.
    if (EsColumnaDeClave(Columna) && Estado() != TEstadoMaestro::Insercion) {
        MensajeAviso(TextosComunes::ClaveNoModificable);
        return;
    }
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        // The field can be set only on a row in edit; a row already being edited or inserted keeps
        // its state.
        Table1->Edit();
    }
    // Tested after the edit starts, so a double click on another column still opens the row for
    // editing.
    if (CampoColumna(Columna) != QLatin1String("FormasDePago"))
        return;
    const QString parametros =
        QStringLiteral("Titulo=Selección de Formas de Pago\r\nNumeroCampos=2\r\n"
                       "DefinicionCampos=Codigo,ftInteger,0;Descripcion,ftString,40\r\nModo=Consulta");
    const QString lineas = LineasFormasPago(Table1->Conexion());
    const QString elegida = ModuloDatos && ModuloDatos->MantenimientoLista
                                ? ModuloDatos->MantenimientoLista(parametros, lineas)
                                : MantenimientoLista(parametros, lineas);
    // A chosen line "3|Tarjeta" gives "3"; an empty answer gives no code and leaves the list
    // untouched.
    const QString codigo = ExtraerElemento(0, elegida, QStringLiteral("|")).trimmed();
    if (codigo.isEmpty())
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("FormasDePago"));
    const QString lista = AgregarFormaPago(campo->AsString().trimmed(), codigo);
    // An empty result means the code was refused; writing it would wipe the codes already in the
    // list.
    if (!lista.isEmpty())
        campo->SetValue(lista);
}
