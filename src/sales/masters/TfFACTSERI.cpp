#include "sales/masters/TfFACTSERI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "sales/masters/ReglasTablas.h"

namespace
{
// The payment term and the accounting company show by name beside their codes.
const QString kNombreFormaPago = QStringLiteral("DescripcionFormaPago");
const QString kNombreEmpresa = QStringLiteral("NombreEmpresaContable");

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
           {QStringLiteral("FormaPago"), QStringLiteral("F.Pago")},
           {kNombreFormaPago, QStringLiteral("Forma Pago"), {}, false, true},
           {QStringLiteral("ModalidadIVA"), QStringLiteral("IVA"),
            ReglasSerie::ListaModalidadesIVA(), true},
           {QStringLiteral("NumeroDigitos"), QStringLiteral("Nº Dig"),
            ReglasSerie::ListaNumeroDigitos()},
           {QStringLiteral("Funcion"), QStringLiteral("Función"), ReglasSerie::ListaFunciones()},
           {QStringLiteral("CodigoCuentaContable"), QStringLiteral("Cuenta Contable")},
           {QStringLiteral("EmpresaContable"), QStringLiteral("Emp.")},
           {kNombreEmpresa, QStringLiteral("Empresa Contable"), {}, false, true}},
          parent)
{
    Table1->DataSet()->AddField(kNombreFormaPago, ftString, 40, fkCalculated);
    Table1->DataSet()->AddField(kNombreEmpresa, ftString, 40, fkCalculated);
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularNombres(ds); };
    // The production edition keeps no payment terms, VAT modes or accounting companies here.
    if (EsNombreEjecutable(QStringLiteral("SARNOWIN.EXE")))
        for (const QString& campo : {kNombreFormaPago, QStringLiteral("ModalidadIVA"), kNombreEmpresa})
            OcultarColumnaGrid(campo, DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { CeldaDobleClick(i.column()); });
    Iniciar();
}

void TfFACTSERI::CeldaDobleClick(int Columna)
{
    if (!Table1->Active())
        return;
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    if (CampoColumna(Columna) != QLatin1String("CodigoCuentaContable"))
        return;
    const QVariant elegida = BuscarRegistro(QStringLiteral("CUENTA"), 0);
    const QString cuenta = elegida.typeId() == QMetaType::QString
                               ? elegida.toString()
                               : elegida.toList().value(0).toString();
    if (!cuenta.isEmpty())
        Table1->FieldByName(QStringLiteral("CodigoCuentaContable"))->SetValue(cuenta);
}

void TfFACTSERI::CalcularNombres(TDataSet* DataSet)
{
    DataSet->FieldByName(kNombreFormaPago)
        ->SetValue(PrimerValor(Table1->Conexion(),
                               QStringLiteral("SELECT Descripcion FROM FPAGO WHERE Codigo = ?"),
                               DataSet->FieldByName(QStringLiteral("FormaPago"))->AsInteger()));
    TSqlConnection* general =
        fGENEINIC && fGENEINIC->DatabaseGeneral ? &fGENEINIC->DatabaseGeneral->Conexion() : nullptr;
    DataSet->FieldByName(kNombreEmpresa)
        ->SetValue(PrimerValor(
            general, QStringLiteral("SELECT Nombre FROM EMPRESA WHERE Codigo = ?"),
            DataSet->FieldByName(QStringLiteral("EmpresaContable"))->AsInteger()));
}

QVariantMap TfFACTSERI::ValoresNuevaFila() const
{
    return ReglasSerie::ValoresNuevaFila();
}

bool TfFACTSERI::ComprobarCuenta()
{
    const QString cuenta = Table1->FieldByName(QStringLiteral("CodigoCuentaContable"))->AsString();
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
    if (!conexion)
        return QStringLiteral("No es posible eliminar la serie porque no se han podido "
                              "comprobar sus facturas");
    return ReglasSerie::MotivoNoEliminar(*conexion, desde, hasta);
}
