#include "purchasing/receipts/windows/TfCCOMHFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"

#include <QPushButton>

namespace
{
QList<TColumnaMaestro> ColumnasFacturas()
{
    const QStringList siNo{QStringLiteral("SI"), QStringLiteral("NO")};
    const auto soloLectura = [](const char* Campo, const char* Titulo) {
        return TColumnaMaestro{QString::fromUtf8(Campo), QString::fromUtf8(Titulo), {}, false, true};
    };
    return {{QStringLiteral("NumeroFactura"), QStringLiteral("Nº Factura")},
            soloLectura("CodigoProveedor", "Proveedor"),
            {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
            soloLectura("Nombre", "Nombre"),
            {QStringLiteral("CodigoFPago"), QStringLiteral("Forma de Pago")},
            soloLectura("Origen", "Origen"),
            {QStringLiteral("OrigenImputacion"), QStringLiteral("Origen Imputación"),
             {QStringLiteral("Compra"), QStringLiteral("Inversion"), QStringLiteral("Gasto"),
              QStringLiteral("Gasto No Deducible")},
             true},
            {QStringLiteral("Contabilizada"), QStringLiteral("Factura Contabilizada"), siNo, true},
            {QStringLiteral("Anticipo"), QStringLiteral("Anticipo"), siNo, true},
            {QStringLiteral("CodigoEntidad"), QStringLiteral("Entidad")},
            {QStringLiteral("CodigoSucursal"), QStringLiteral("Sucursal")},
            {QStringLiteral("DigitosControl"), QStringLiteral("DC")},
            {QStringLiteral("NumeroCuenta"), QStringLiteral("N.Cuenta")},
            {QStringLiteral("CodigoIBAN"), QStringLiteral("IBAN")},
            {QStringLiteral("CodigoSWIFT"), QStringLiteral("SWIFT")},
            {QStringLiteral("NumeroFacturaRectificada"), QStringLiteral("N.Factura Rectificada")},
            {QStringLiteral("TipoFacturaRectificativa"), QStringLiteral("Tipo Factura Rectificativa"),
             {QString(), QStringLiteral("Sustitucion"), QStringLiteral("Diferencias")},
             true},
            {QStringLiteral("ClaveTipoFactura"), QStringLiteral("Clave de Tipo de Factura"),
             {QString(), QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"),
              QStringLiteral("R5"), QStringLiteral("LC")},
             true},
            {QStringLiteral("Cambio"), QStringLiteral("Cambio")},
            soloLectura("ImporteBruto", "Importe Bruto"),
            soloLectura("BaseImponible1", "Base Imponible 1"),
            soloLectura("ImporteIVA1", "Importe IVA 1"),
            soloLectura("TotalFactura", "Total Factura"),
            soloLectura("ImporteRetencionIRPF", "Retención IRPF"),
            soloLectura("Ejercicio", "Ejercicio"),
            soloLectura("NumeroDocumento", "Número Documento Contable")};
}
} // namespace

TfCCOMHFAC::TfCCOMHFAC(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfCCOMHFAC"), QStringLiteral("FACTURAC"), QStringLiteral("NumeroFactura"),
                       TTipoClave::Texto, ColumnasFacturas(), parent)
{
    Textos = {QStringLiteral("Histórico de Facturas de Compras"),
              QStringLiteral("¡No es posible grabar el registro!."), QStringLiteral("¡ Ya existe el registro !"),
              QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : SesionDatos() ? SesionDatos()->Database : nullptr;
    m_compras = MDCompras();
    if (!m_compras) {
        m_comprasPropio = std::make_unique<TMDCompras>(db);
        m_compras = m_comprasPropio.get();
    }
    m_facturas = std::make_unique<TFacturasCompra>(db, m_compras);
    Iniciar();
    // Invoices come only from the invoicing run.
    pbAgregar->setVisible(false);
    Table1->DataSet()->BeforeInsert = [](TDataSet*) {
        MensajeAviso(QStringLiteral("¡ Las facturas de proveedor se crean al facturar las entradas !"));
        Abort();
    };
    Table1->DataSet()->BeforeEdit = [this](TDataSet*) {
        m_bancoAnterior = Banco();
        m_formaPagoAnterior = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value();
    };
    const auto despuesMaestro = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesMaestro](TDataSet* ds) {
        if (despuesMaestro)
            despuesMaestro(ds);
        DespuesDeGrabar();
    };
    auto* vencimientos = new TButton(PanelControl, QStringLiteral("&Vencimientos"));
    vencimientos->SetName(QStringLiteral("pbVencimientos"));
    FijarAlign(vencimientos, alLeft);
    pbVencimientos = vencimientos;
    connect(pbVencimientos, &QPushButton::clicked, this, [this] { pbVencimientosClick(); });
}

TfCCOMHFAC::~TfCCOMHFAC()
{
    Table1->DataSet()->BeforeInsert = nullptr;
    Table1->DataSet()->BeforeEdit = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
}

QStringList TfCCOMHFAC::Banco() const
{
    QStringList b;
    for (const char* campo : {"CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta"})
        b << Table1->FieldByName(QString::fromLatin1(campo))->AsString();
    return b;
}

void TfCCOMHFAC::DespuesDeGrabar()
{
    const QStringList banco = Banco(), bancoAnterior = m_bancoAnterior;
    const QVariant formaPago = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value();
    const QVariant formaPagoAnterior = m_formaPagoAnterior;
    m_bancoAnterior.clear();
    m_formaPagoAnterior.clear();
    TFacturasCompra::TFactura f;
    if (bancoAnterior.isEmpty() || !FacturaActual(f))
        return;
    QString error;
    if (banco != bancoAnterior) {
        const QString tabla = m_facturas->TablaEfectos(f);
        if (tabla.isEmpty() || !m_facturas->ActualizarBancoEfectos(f, tabla, banco, error))
            MensajeAviso(QStringLiteral("¡Imposible modificar el efecto!"));
    }
    if (formaPago.toInt() != formaPagoAnterior.toInt() &&
        Confirmado(QStringLiteral("¿ Desea recalcular los vencimientos con la nueva forma de pago ?")) &&
        !m_facturas->RecalcularVencimientos(f, error))
        MensajeAviso(QStringLiteral("¡ No ha sido posible cambiar la forma de pago !"));
}

QString TfCCOMHFAC::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Habrá que ajustar manualmente los asientos asociados a las facturas contabilizadas.\r\n"
                          "No se podrán eliminar las facturas que tengan efectos ya gestionados. ¿Desea continuar en "
                          "cualquier caso?");
}

void TfCCOMHFAC::pbVencimientosClick(QObject*)
{
    TFacturasCompra::TFactura f;
    if (!FacturaActual(f))
        return;
    auto* ventana = qobject_cast<TfCCOMVENC*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMVENC")));
    if (!ventana)
        return;
    ventana->NumeroFactura = f.NumeroFactura;
    ventana->CodigoProveedor = QString::number(f.CodigoProveedor);
    ventana->EmpresaContable = f.EmpresaContable;
    ventana->FiltrarPagos();
    ventana->show();
}

bool TfCCOMHFAC::IrAFactura(int CodigoProveedor, const QString& NumeroFactura)
{
    return Table1->Active() && Table1->Locate(QStringLiteral("CodigoProveedor;NumeroFactura"),
                                              QVariant(QVariantList{CodigoProveedor, NumeroFactura}));
}

bool TfCCOMHFAC::FacturaActual(TFacturasCompra::TFactura& Factura)
{
    return Table1->Active() && !Table1->IsEmpty() &&
           m_facturas->LeerFactura(Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(),
                                   Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString(), Factura);
}

bool TfCCOMHFAC::ComprobarColumna(const QString& Campo)
{
    TField* rectificadas = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"));
    if (Campo == QLatin1String("NumeroFacturaRectificada")) {
        const QString limpio = TFacturasCompra::LimpiarFacturasRectificadas(rectificadas->AsString());
        if (limpio != rectificadas->AsString())
            rectificadas->SetValue(limpio);
    }
    if (Campo == QLatin1String("NumeroCuenta")) {
        const QString ccc = Table1->FieldByName(QStringLiteral("CodigoEntidad"))->AsString() +
                            Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString() +
                            Table1->FieldByName(QStringLiteral("DigitosControl"))->AsString() +
                            Table1->FieldByName(QStringLiteral("NumeroCuenta"))->AsString();
        // A wrong account is only warned about: the invoice is still saved.
        if (!CCCValido(ccc))
            MensajeAviso(QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    }
    return true;
}

bool TfCCOMHFAC::ComprobarFila()
{
    const QDateTime fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
    if (!fecha.isValid() || EsFechaVacia(fecha))
        MensajeAviso(QStringLiteral("¡ Debe introducir una fecha valida!"));
    ComprobarColumna(QStringLiteral("NumeroCuenta"));
    ComprobarColumna(QStringLiteral("NumeroFacturaRectificada"));
    const QString rectificadas = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"))->AsString();
    if (rectificadas.isEmpty()) {
        Table1->FieldByName(QStringLiteral("TipoFacturaRectificativa"))->SetValue(QString());
        Table1->FieldByName(QStringLiteral("ClaveTipoFactura"))->SetValue(QString());
        return true;
    }
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    if (conta && !conta->ValidarNumeroFacturaRectificada(
                     rectificadas, Table1->FieldByName(QStringLiteral("Origen"))->AsString(),
                     Table1->FieldByName(QStringLiteral("TotalFactura"))->AsFloat(),
                     Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsString()))
        return false;
    if (Table1->FieldByName(QStringLiteral("TipoFacturaRectificativa"))->AsString().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar el Tipo de Factura Rectificativa!"));
        return false;
    }
    if (Table1->FieldByName(QStringLiteral("ClaveTipoFactura"))->AsString().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar la Clave del Tipo de Factura!"));
        return false;
    }
    return true;
}

QString TfCCOMHFAC::MotivoNoEliminar()
{
    TFacturasCompra::TFactura f;
    if (!FacturaActual(f))
        return {};
    // A posted invoice leaves its journal entry to be adjusted by hand: the user says so.
    if (f.Contabilizada == QLatin1String("SI") &&
        !Confirmado(QStringLiteral("¡ ATENCION !. La Factura está contabilizada.  Si contesta \"SI\" deberá ajustar "
                                   "el asiento correspondiente. ¿Desea Continuar?.")))
        return QStringLiteral("¡ Este registro no puede eliminarse !");
    return m_facturas->MotivoNoEliminar(f);
}

// Everything the run wrote goes in the deletion's transaction, before the invoice row.
bool TfCCOMHFAC::EliminarDependientes()
{
    TFacturasCompra::TFactura f;
    if (!FacturaActual(f))
        return false;
    QString error;
    if (m_facturas->DeshacerFactura(f, error))
        return true;
    MensajeAviso(error);
    return false;
}

// The key is the supplier's invoice number with the row's supplier.
bool TfCCOMHFAC::ExisteClave(const QVariant& Valor)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return false;
    const TSqlResult r = c->Execute(
        QStringLiteral("SELECT COUNT(*) FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
        {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value(), Valor});
    return r.ok && r.rows.value(0).value(0).toInt() > 0;
}
