/*
 * Edits the rows of SERIE in a grid and stands between the user and a save or deletion that would
 * break the numbering. The constructor describes the columns, adds two lookup fields that turn
 * stored codes into names, and starts the base window. The overrides then supply the rules:
 * ComprobarColumna for one column, ComprobarFila for the whole row and MotivoNoEliminar for a
 * deletion. They read the current row of Table1, so the cursor has to be on the row in question.
 */
#include "sales/masters/TfFACTSERI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "sales/masters/ReglasTablas.h"

namespace
{
// The payment term and the accounting company are chosen by name from their tables; their
// codes are what the row stores.
const QString kNombreFormaPago = QStringLiteral("DescripcionFormaPago");
const QString kNombreEmpresa = QStringLiteral("NombreEmpresaContable");

// Gives the first column of the first row, with valor bound to the only placeholder of sql. No
// connection, a failed query and an empty result give the same invalid QVariant, which toLongLong
// turns into 0, so ComprobarCuenta takes the three cases as a missing account.
QVariant PrimerValor(TSqlConnection* conexion, const QString& sql, const QVariant& valor)
{
    if (!conexion)
        return {};
    const TSqlResult r = conexion->Execute(sql, {valor});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}
} // namespace

TfFACTSERI::TfFACTSERI(QWidget* parent)
    : TfMaestroRejilla(
          QStringLiteral("TfFACTSERI"), QStringLiteral("SERIE"), QStringLiteral("Codigo"),
          TTipoClave::Serie,
          {{QStringLiteral("Codigo"), QStringLiteral("Código")},
           {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
           {kNombreFormaPago, QStringLiteral("Forma Pago")},
           {QStringLiteral("ModalidadIVA"), QStringLiteral("IVA"),
            ReglasSerie::ListaModalidadesIVA(), true},
           {QStringLiteral("NumeroDigitos"), QStringLiteral("Nº Dig"),
            ReglasSerie::ListaNumeroDigitos()},
           {QStringLiteral("Funcion"), QStringLiteral("Función"), ReglasSerie::ListaFunciones()},
           {QStringLiteral("CodigoCuentaContable"), QStringLiteral("Cuenta Contable")},
           {kNombreEmpresa, QStringLiteral("Empresa Contable")}},
          parent)
{
    FPago = NuevaTablaLookup(QStringLiteral("FPago"), NombreTablaReal(QStringLiteral("FPAGO")));
    Empresa = NuevaTablaLookup(QStringLiteral("Empresa"), QStringLiteral("EMPRESA"));
    // The two field names are also column names in the list passed to the base class, which is why
    // both places use the same constants.
    CampoLookup(kNombreFormaPago, 30, FPago, QStringLiteral("FormaPago"),
                QStringLiteral("Descripcion"));
    CampoLookup(kNombreEmpresa, 40, Empresa, QStringLiteral("EmpresaContable"),
                QStringLiteral("Nombre"));
    // The production edition keeps no payment terms, VAT modes or accounting companies here.
    if (EsNombreEjecutable(QStringLiteral("SARNOWIN.EXE")))
        for (const QString& campo : {kNombreFormaPago, QStringLiteral("ModalidadIVA"), kNombreEmpresa})
            OcultarColumnaGrid(campo, DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { CeldaDobleClick(i.column()); });
    // F2 reaches the grid's edit button through the form's standard keys.
    DBGrid1->OnEditButtonClick = [this](QObject*) { CeldaDobleClick(DBGrid1->SelectedIndex()); };
    Iniciar();
}

TXOQTable* TfFACTSERI::NuevaTablaLookup(const QString& Nombre, const QString& Tabla)
{
    auto* t = new TXOQTable(this);
    t->SetName(Nombre);
    t->SetTableName(Tabla);
    return t;
}

// Adds to Table1 a text field that is looked up, not stored: the row's CampoClave is matched with
// Codigo in Origen and Resultado is shown. A series with FormaPago 3 thus shows the Descripcion of
// the FPAGO row whose Codigo is 3.
void TfFACTSERI::CampoLookup(const QString& Campo, int Longitud, TXOQTable* Origen,
                             const QString& CampoClave, const QString& Resultado)
{
    TField* f = Table1->DataSet()->AddField(Campo, ftString, Longitud, fkLookup);
    f->LookupDataSet = Origen->DataSet();
    f->KeyFields = CampoClave;
    f->LookupKeyFields = QStringLiteral("Codigo");
    f->LookupResultField = Resultado;
}

void TfFACTSERI::CeldaDobleClick(int Columna)
{
    if (!Table1->Active())
        return;
    // In browse state the row goes into edit whichever column was clicked, unless the table is
    // empty and has no row to edit. In other states Edit is not called again.
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    if (CampoColumna(Columna) != QLatin1String("CodigoCuentaContable"))
        return;
    // The search may answer with the code itself or with a list whose first value is the code. An
    // empty answer leaves the account as it was.
    const QVariant elegida = BuscarRegistro(QStringLiteral("CUENTA"), 0);
    const QString cuenta = elegida.typeId() == QMetaType::QString
                               ? elegida.toString()
                               : elegida.toList().value(0).toString();
    if (!cuenta.isEmpty())
        Table1->FieldByName(QStringLiteral("CodigoCuentaContable"))->SetValue(cuenta);
}

QVariantMap TfFACTSERI::ValoresNuevaFila() const
{
    return ReglasSerie::ValoresNuevaFila();
}

bool TfFACTSERI::ComprobarCuenta()
{
    const QString cuenta = Table1->FieldByName(QStringLiteral("CodigoCuentaContable"))->AsString();
    // The account is optional: blank or only spaces passes without a query.
    if (cuenta.trimmed().isEmpty())
        return true;
    if (PrimerValor(Table1->Conexion(),
                    QStringLiteral("SELECT COUNT(*) FROM CUENTA WHERE Codigo = ?"), cuenta)
            .toLongLong() > 0)
        return true;
    MensajeAviso(QStringLiteral("¡No existe la cuenta!"));
    return false;
}

// Numbering reads 4 to 9 digits only: another value would number differently from what the
// overlap check weighs.
bool TfFACTSERI::ComprobarDigitos()
{
    if (TModuloDatos::NumeroDigitosSerieValido(
            Table1->FieldByName(QStringLiteral("NumeroDigitos"))->AsInteger()))
        return true;
    MensajeAviso(ReglasSerie::MensajeNumeroDigitos());
    return false;
}

bool TfFACTSERI::ComprobarColumna(const QString& Campo)
{
    if (Campo == QLatin1String("CodigoCuentaContable"))
        return ComprobarCuenta();
    if (Campo == QLatin1String("NumeroDigitos"))
        return ComprobarDigitos();
    return true;
}

bool TfFACTSERI::ComprobarFila()
{
    // ComprobarDigitos stands before && so that it runs, and shows its message, even when the
    // account has failed. The overlap check waits for both, because the range it weighs depends on
    // a valid number of digits.
    bool correcta = ComprobarCuenta();
    correcta = ComprobarDigitos() && correcta;
    if (ModuloDatos && correcta) {
        const QString solapadas = ModuloDatos->GetSerieSolapada(
            Table1->FieldByName(QStringLiteral("Codigo"))->AsInteger(),
            Table1->FieldByName(QStringLiteral("NumeroDigitos"))->AsInteger());
        if (!solapadas.isEmpty()) {
            MensajeAviso(ReglasSerie::MensajeSolapadas(solapadas));
            correcta = false;
        }
    }
    return correcta;
}

QString TfFACTSERI::MotivoNoEliminar()
{
    qint64 desde = 0, hasta = 0;
    TModuloDatos::RangoSerie(Table1->FieldByName(QStringLiteral("Codigo"))->AsLargeInt(),
                             Table1->FieldByName(QStringLiteral("NumeroDigitos"))->AsInteger(),
                             desde, hasta);
    TSqlConnection* conexion = Table1->Conexion();
    // Without a connection the invoices in the range cannot be looked for, so the text returned
    // refuses the deletion instead of letting it through.
    if (!conexion)
        return QStringLiteral("No es posible eliminar la serie porque no se han podido "
                              "comprobar sus facturas");
    return ReglasSerie::MotivoNoEliminar(*conexion, desde, hasta);
}
