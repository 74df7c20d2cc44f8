/*
 * Turns a click on a grid's filter menu into one more condition on the grid's dataset.
 * FiltrarRegistrosporValorClick drives the work: the name of the clicked entry gives the operator,
 * NombreCampoFiltro the field, the user the value; CondicionFiltroPorValor then writes the SQL
 * text and AgregarCondicion joins it to the filter in force. Nothing is kept here between clicks,
 * because the accumulated filter lives in the dataset. A failed check, an empty field name or an
 * empty value ends the click with false before the filter is touched.
 */
#include "core/shell/framework/FiltroPorValor.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/grid/DBGrid.h"

namespace
{

const QString kLike = QStringLiteral("LIKE");

// The field types that accept the "LIKE" entry; for a selected column of another type the click
// ends before the user is asked for anything.
bool EsCampoTexto(const TField* campo)
{
    switch (campo->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

// The parentheses keep each comparison a unit when AgregarCondicion later joins it to others with
// AND.
QString Comparacion(const QString& campo, const QString& operador, const QString& valor)
{
    return QLatin1Char('(') + campo + QLatin1Char(' ') + operador + QLatin1Char(' ') + valor +
           QLatin1Char(')');
}

} // namespace

QString TextoPeticionFiltroPorValor(const QString& operador)
{
    if (operador == QLatin1String("="))
        return QStringLiteral("Introduzca el valor del campo ");
    if (operador == kLike)
        return QStringLiteral("Introduzca un valor contenido en el campo ");
    if (operador == QLatin1String(">="))
        return QStringLiteral("Introduzca el valor Desde ");
    // Catches whatever is left, in step with the final "<=" of OperadorFiltroPorValor.
    return QStringLiteral("Introduzca el valor Hasta ");
}

namespace {

// The field the filter applies to: the "Campo=" option, a choice among the grid's columns in a
// grid that selects whole rows, else the selected column's. Empty when the user chose nothing.
QString NombreCampoFiltro(TDBGrid* grid, const TField* seleccionado, const QString& opciones)
{
    // The option wins over both the selection and the column choice, so the user is not asked for
    // a field.
    if (opciones.contains(QLatin1String("Campo=")))
        return ExtraerEntre(opciones, QStringLiteral("Campo="), QStringLiteral(","));
    if (!(grid->Options() & dgRowSelect))
        return seleccionado->FieldName();
    QStringList campos;
    for (int i = 0; i < grid->Columns.Count(); ++i) {
        const QString nombre = grid->Columns[i]->FieldName;
        // Hidden columns are not offered, nor is the column "GENEMLISLinea".
        if (grid->Columns[i]->Visible && nombre != QLatin1String("GENEMLISLinea"))
            campos << nombre;
    }
    // Without a way to ask, the empty name makes the click end with no filter.
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones)
        return {};
    return QuitarCRLFFinal(ModuloDatos->SeleccionOpciones(
        QStringLiteral("Titulo=Seleccione el campo\r\nFormato=0,0,400,0"),
        campos.join(QStringLiteral("\r\n"))));
}

// Adds the condition to the user filter of a keyed table, or to the filter of another dataset,
// and switches filtering on.
void AgregarCondicion(TDataSet* ds, const QString& condicion)
{
    if (TXOQTable* tabla = TablaDeDataSet(ds)) {
        const QString base = tabla->FiltroUsuario();
        // A second use narrows the first: "(A = 'x')" and then "(B = 'y')" give "(A = 'x') AND (B
        // = 'y')".
        tabla->SetFiltroUsuario(base.isEmpty() ? condicion
                                               : base + QStringLiteral(" AND ") + condicion);
        if (!tabla->Filtered())
            tabla->SetFiltered(true);
        return;
    }
    const QString base = ds->Filter();
    ds->SetFilter(base.isEmpty() ? condicion : base + QStringLiteral(" AND ") + condicion);
    if (!ds->Filtered())
        ds->SetFiltered(true);
}

} // namespace

QString OperadorFiltroPorValor(const QString& NombreEntrada)
{
    if (NombreEntrada == QLatin1String("FiltrarRegistrosporValorIgualA"))
        return QStringLiteral("=");
    if (NombreEntrada == QLatin1String("FiltrarRegistrosporContieneA"))
        return kLike;
    if (NombreEntrada == QLatin1String("FiltrarRegistrosporValorDesde"))
        return QStringLiteral(">=");
    return QStringLiteral("<=");
}

QString CondicionFiltroPorValor(const TField* Campo, const QString& Operador, const QString& Valor)
{
    const QString nombre = Campo->FieldName();
    if (!Campo->IsDecimal()) {
        // For "LIKE", the typed text ana becomes %ana% before it is quoted, so it matches anywhere
        // in the field.
        const QString valor = Operador == kLike ? QLatin1Char('%') + Valor + QLatin1Char('%')
                                                : Valor;
        return Comparacion(nombre, Operador, EntreComillas(valor));
    }
    QString texto = Valor;
    // With both signs present the point is taken as a thousands separator: "1.234,5" becomes
    // "1234,5". A text with only one of them is left as typed.
    if (texto.contains(QLatin1Char('.')) && texto.contains(QLatin1Char(',')))
        texto.remove(QLatin1Char('.'));
    double numero = 0;
    if (!FieldText::TryStrToFloat(texto, numero))
        throw EDatabaseError(QLatin1Char('\'') + Valor +
                             QStringLiteral("' is not a valid floating point value"));
    // The margin of 0.1 widens the range on both sides. For 12.5, "=" asks for values from 12.4 to
    // 12.6, ">=" starts at 12.4 and "<=" ends at 12.6.
    const QString bajo = ValorASQL(numero - 0.1, QStringLiteral("Desentrecomillar"));
    const QString alto = ValorASQL(numero + 0.1, QStringLiteral("Desentrecomillar"));
    if (Operador == QLatin1String("="))
        return Comparacion(nombre, QStringLiteral(">="), bajo) + QStringLiteral(" AND ") +
               Comparacion(nombre, QStringLiteral("<="), alto);
    if (Operador == QLatin1String(">="))
        return Comparacion(nombre, Operador, bajo);
    return Comparacion(nombre, Operador, alto);
}

bool FiltrarRegistrosporValorClick(QObject* Sender, TDBGrid* DBGrid, const QString& Opciones)
{
    if (!Sender || !DBGrid || !DBGrid->DataSet())
        return false;
    TDataSet* ds = DBGrid->DataSet();
    const TField* seleccionado = DBGrid->SelectedField();
    if (!seleccionado)
        return false;
    const QString operador = OperadorFiltroPorValor(Sender->objectName());
    if (operador == kLike && !EsCampoTexto(seleccionado))
        return false;
    // A dataset that is editing, inserting or setting a key is left alone, and so is a calculated
    // column.
    const TDataSetState estado = ds->State();
    if (estado == dsEdit || estado == dsInsert || estado == dsSetKey || seleccionado->Calculated())
        return false;
    // The field choice, the prompt and the building of the condition all lie inside the try, so a
    // number that cannot be read ends as a warning and false.
    try {
        const QString nombre = NombreCampoFiltro(DBGrid, seleccionado, Opciones);
        if (nombre.isEmpty())
            return false;
        const TField* campo = ds->FieldByName(nombre);
        // The prompt starts with the value of the current row, which the user can accept or
        // change.
        QString valor = campo->AsString();
        MensajePeticion(TextoPeticionFiltroPorValor(operador) + AbreviarTexto(nombre, 1), valor);
        if (valor.isEmpty())
            return false;
        AgregarCondicion(ds, CondicionFiltroPorValor(campo, operador, valor));
        return true;
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar registros! Motivo: ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
}
