/*
 * Shows and edits the dues of one invoice in a grid whose table can change from one invoice to the
 * next. The caller fills the public fields and then calls FiltrarPagos, which reads the invoice
 * into m_factura, chooses the dues table into m_tabla and limits the grid to that invoice. New
 * rows, row checks, the search for a repeated key and the notice before an edit work from those
 * two members, so they need a FiltrarPagos that has found its invoice. The rules on dues
 * themselves are asked of TFacturasCompra; this window passes it the values and shows the reasons
 * it returns.
 */
#include "purchasing/receipts/windows/TfCCOMVENC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"

namespace
{
const QString kPago = QStringLiteral("PAGO");

QList<TColumnaMaestro> ColumnasVencimientos()
{
    // The states listed here are those of PAGO, the table the window starts with; FiltrarPagos
    // replaces them once it knows the invoice's table.
    return {{QStringLiteral("NumeroOrden"), QStringLiteral("Nº Orden")},
            {QStringLiteral("FechaVencimiento"), QStringLiteral("Vencimiento")},
            {QStringLiteral("Importe"), QStringLiteral("Importe")},
            {QStringLiteral("Situacion"), QStringLiteral("Situación"), TFacturasCompra::SituacionesAbiertas(kPago), true},
            {QStringLiteral("CodigoEntidad"), QStringLiteral("Entidad")},
            {QStringLiteral("CodigoSucursal"), QStringLiteral("Sucursal")},
            {QStringLiteral("DigitosControl"), QStringLiteral("DC")},
            {QStringLiteral("NumeroCuenta"), QStringLiteral("N.Cuenta")},
            {QStringLiteral("CodigoSWIFT"), QStringLiteral("SWIFT")},
            {QStringLiteral("CodigoIBAN"), QStringLiteral("IBAN")}};
}
} // namespace

TfCCOMVENC::TfCCOMVENC(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfCCOMVENC"), kPago, QStringLiteral("NumeroOrden"), TTipoClave::Entero16,
                       ColumnasVencimientos(), parent)
{
    Textos = {QStringLiteral("Vencimientos Calculados"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el dato "
                             "introducido no es válido !"),
              QStringLiteral("¡ Ya existe el registro !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // The main window's database comes first, then the session's; with neither, the pointer is
    // null.
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : SesionDatos() ? SesionDatos()->Database : nullptr;
    TMDCompras* compras = MDCompras();
    // The shared purchasing module is used when there is one. Otherwise the window creates and
    // owns its own, in a member declared before m_facturas so that it is destroyed after the
    // object that was given its pointer.
    if (!compras) {
        m_comprasPropio = std::make_unique<TMDCompras>(db);
        compras = m_comprasPropio.get();
    }
    m_facturas = std::make_unique<TFacturasCompra>(db, compras);
    Iniciar();
    Table1->DataSet()->BeforeEdit = [this](TDataSet*) { AntesDeEditar(); };
}

TfCCOMVENC::~TfCCOMVENC()
{
    // The handler holds this window's pointer, and the base class is destroyed after this part.
    // Left in place, an edit begun during that time would call AntesDeEditar on members already
    // gone.
    Table1->DataSet()->BeforeEdit = nullptr;
}

void TfCCOMVENC::AntesDeEditar()
{
    if (!AvisarEfectosAgrupados)
        return;
    const QString aviso = m_facturas->AvisoEfectoAgrupado(
        m_factura, m_tabla, Table1->FieldByName(QStringLiteral("Ejercicio"))->Value(),
        Table1->FieldByName(QStringLiteral("NumeroEfecto"))->Value(),
        Table1->FieldByName(QStringLiteral("Referencia"))->AsString());
    // Only a notice: whatever the answer, the due is edited.
    if (!aviso.isEmpty())
        Confirmado(aviso);
}

void TfCCOMVENC::FiltrarPagos()
{
    // A supplier code that is not a number is looked up as 0. When the invoice is not found the
    // grid is left with no rows, rather than with those of the invoice shown before.
    if (!m_facturas->LeerFactura(CodigoProveedor.toInt(), NumeroFactura, m_factura)) {
        Table1->SetRangeSinFilas();
        return;
    }
    // Set after the read, which fills m_factura, and before TablaEfectos, which is given it to
    // choose the table.
    m_factura.EmpresaContable = EmpresaContable;
    const QString tabla = m_facturas->TablaEfectos(m_factura);
    if (tabla.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer la gestión de efectos negativos!"));
        Table1->SetRangeSinFilas();
        return;
    }
    // Another accounting company keeps the dues in its own database.
    const QString base = EmpresaContable == 0 || EmpresaContable == CodigoEmpresaActiva
                             ? QString()
                             : TSesionDatos::DatabaseNameEmpresa(EmpresaContable);
    // The table is closed and reopened only when its name or database changes. Going from one PAGO
    // invoice to another of the same company just moves the range; going from PAGO to COBRO
    // reopens it.
    if (Table1->DatabaseName() != base || tabla != m_tabla) {
        Table1->SetActive(false);
        Table1->SetTableName(tabla);
        Table1->SetDatabaseName(base);
        Table1->SetActive(true);
    }
    m_tabla = tabla;
    // The states offered and accepted are the open states of that table.
    const QStringList situaciones = TFacturasCompra::SituacionesAbiertas(m_tabla);
    // The list goes to two places: ListasForzadas and the pick list of the grid's column, which
    // already exists by now.
    ListasForzadas.insert(QStringLiteral("Situacion"), situaciones);
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("Situacion"))
            DBGrid1->Columns[i]->PickList = situaciones;
    // The invoice's dues in PAGO are ordered 1 to 99, in COBRO from 100 on; receivables that
    // stand for a credit invoice's dues are told apart in red.
    const bool cobro = m_tabla != kPago;
    DBGrid1->setStyleSheet(cobro ? QStringLiteral("QTableView { color: red; }") : QString());
    // The range fixes year and document and leaves the order number open between two bounds. For
    // document 15 of 2024 it runs from {2024, 15, 0} to {2024, 15, 99} in PAGO, and from {2024,
    // 15, 100} to {2024, 15, 32767} in COBRO; 32767 is the highest value of the 16-bit key.
    Table1->SetRange({m_factura.Ejercicio, m_factura.NumeroDocumento, cobro ? 100 : 0},
                     {m_factura.Ejercicio, m_factura.NumeroDocumento, cobro ? 32767 : 99});
}

QVariantMap TfCCOMVENC::ValoresNuevaFila() const
{
    QString error;
    const QVariantMap v = CopiarUltimoVencimiento ? m_facturas->NuevoVencimientoCopiado(m_factura, m_tabla, error)
                                                  : m_facturas->NuevoVencimiento(m_factura, m_tabla, error);
    // An empty map means that no new due could be prepared: the reason is shown here and the empty
    // map is still returned to the base class.
    if (v.isEmpty())
        MensajeAviso(error);
    return v;
}

bool TfCCOMVENC::ComprobarFila()
{
    // Date, amount and state are judged together and for the table shown. An empty reason is the
    // sign that the row is valid.
    const QString motivo = TFacturasCompra::ValidarVencimiento(
        m_tabla, Table1->FieldByName(QStringLiteral("FechaVencimiento"))->AsDateTime(),
        TImporte::DeVariant(Table1->FieldByName(QStringLiteral("Importe"))->Value()),
        Table1->FieldByName(QStringLiteral("Situacion"))->AsString());
    if (!motivo.isEmpty())
        MensajeAviso(motivo);
    return motivo.isEmpty();
}

// Each column left is checked alone: the due date, the amount, the state.
bool TfCCOMVENC::ComprobarColumna(const QString& Campo)
{
    // Only the date and the amount are looked at here. Any other column, the state included,
    // leaves the reason empty and passes; the state is handed over with the whole row in
    // ComprobarFila.
    QString motivo;
    if (Campo == QLatin1String("FechaVencimiento")) {
        const QDateTime f = Table1->FieldByName(Campo)->AsDateTime();
        // A missing date can come as an invalid one or as the program's own empty date, so both
        // are tested.
        if (!f.isValid() || EsFechaVacia(f))
            motivo = QStringLiteral("¡ Debe introducir la fecha vencimiento !");
    } else if (Campo == QLatin1String("Importe")) {
        // Only zero is refused at this point: -50 passes.
        if (TImporte::DeVariant(Table1->FieldByName(Campo)->Value()).EsCero())
            motivo = QStringLiteral("¡ El importe no puede ser cero !");
    }
    if (!motivo.isEmpty())
        MensajeAviso(motivo);
    return motivo.isEmpty();
}

bool TfCCOMVENC::ExisteClave(const QVariant& Valor)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return false;
    // The grid's key is the order number alone, but a due is identified by year, document and
    // order, so the first two are taken from the invoice shown. Order 2 of another invoice is
    // therefore no duplicate. The answer is true only when the count was read and is above zero.
    const TSqlResult r = c->Execute(QStringLiteral("SELECT COUNT(*) FROM ") +
                                        TFacturasCompra::TablaEfectosEmpresa(m_factura, m_tabla) +
                                        QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?"),
                                    {m_factura.Ejercicio, m_factura.NumeroDocumento, Valor});
    return r.ok && r.rows.value(0).value(0).toInt() > 0;
}
