/*
 * Shows one supplier invoice at a time from FACTURAC and keeps its names, receipt lines, eco-tax
 * sum and dues in step with the current row. Every scroll goes through RegistroMostrado, which
 * refills the pages by queries on the purchasing connection, the company name excepted. An edit
 * takes a snapshot of the bank account and payment form before it starts, and the post compares
 * the row with it to carry changes over to the dues. Validation runs field by field when a control
 * is left and again for the whole row in ComprobarFila. Deletion first asks for a reason against
 * it and then undoes what depends on the invoice. Invoice reads, dues and undoing are delegated to
 * m_facturas, which works on the same purchasing module as the window.
 */
#include "purchasing/receipts/windows/TfCCOMHFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TextoPantalla.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"
#include "sales/masters/ServiciosCliente.h"

#include <QApplication>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The steps depend on their order: the purchasing module and m_facturas come first, then the
// controls, then the data-set handlers. RegistroMostrado touches controls on several pages, so it
// must not run until all of them have been created.
TfCCOMHFAC::TfCCOMHFAC(QWidget* parent)
    : TfMaestro(QStringLiteral("TfCCOMHFAC"), QStringLiteral("FACTURAC"), QStringLiteral("NumeroFactura"),
                TTipoClave::Texto, parent)
{
    Textos = {QStringLiteral("Histórico de Facturas de Compras"),
              QStringLiteral("¡No es posible grabar el registro!."), QStringLiteral("¡ Ya existe el registro !"),
              QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // The session's database is consulted only when there is no fGENEINIC; with neither, db is
    // null.
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : SesionDatos() ? SesionDatos()->Database : nullptr;
    m_compras = MDCompras();
    // A purchasing module that already exists is shared and not owned here. Otherwise
    // m_comprasPropio owns a new one and m_compras merely points to it. It is declared before
    // m_facturas, so on destruction m_facturas goes first, while the module it was given still
    // exists.
    if (!m_compras) {
        m_comprasPropio = std::make_unique<TMDCompras>(db);
        m_compras = m_comprasPropio.get();
    }
    m_facturas = std::make_unique<TFacturasCompra>(db, m_compras);
    // The dialog receives both codes as one key joined by ";": entity 0001 with branch 0002
    // travels as "0001;0002". ComprobarEntidadSucursal therefore refuses codes that contain a
    // semicolon before it gets here.
    CrearEntidadSucursal = [](const QString& Entidad, const QString& Sucursal) {
        return MantenerRegistroSinTabla(QStringLiteral("ENTIDAD"), Entidad + QLatin1Char(';') + Sucursal,
                                        QStringLiteral("NombreEntidad;NombreSucursal;Poblacion"), QString(),
                                        QStringLiteral("Insertar"));
    };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };

    auto* layout = new QVBoxLayout(Cuerpo());
    auto* cabecera = new QFormLayout;
    layout->addLayout(cabecera);
    CrearCabecera(cabecera);
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    CrearPaginaGeneral();
    CrearPaginaImportes();
    CrearPaginaEntradas();
    CrearPaginaVencimientos();
    PageControl1->SetActivePage(TabGeneral);

    Iniciar();
    // Invoices come only from the invoicing run.
    pbAgregar->setVisible(false);
    // Hiding the button does not cover other ways of starting an insert on the data set, so the
    // insert itself is stopped here too.
    Table1->DataSet()->BeforeInsert = [](TDataSet*) {
        MensajeAviso(QStringLiteral("¡ Las facturas de proveedor se crean al facturar las entradas !"));
        Abort();
    };
    // The values are taken before the user can change them, and a new edit overwrites what a
    // cancelled one left behind. DespuesDeGrabar needs both to tell what the post changed.
    Table1->DataSet()->BeforeEdit = [this](TDataSet*) {
        m_bancoAnterior = Banco();
        m_formaPagoAnterior = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value();
    };
    // The handler already on the data set is kept and called first; assigning the new one alone
    // would drop its work.
    const auto despuesMaestro = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesMaestro](TDataSet* ds) {
        if (despuesMaestro)
            despuesMaestro(ds);
        DespuesDeGrabar();
    };
    // The handler is assigned only now, so the direct call that follows fills the pages for the
    // row the window opens on.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroMostrado(); };
    RegistroMostrado();
}

const QStringList& TfCCOMHFAC::ColumnasEntradas()
{
    // This order serves twice: it is the SELECT list of MostrarEntradas and the order of the
    // grid's cells, since result column c goes to grid column c. Moving or adding a name here
    // changes both at once.
    static const QStringList columnas{
        QStringLiteral("NumeroRegistro"), QStringLiteral("Linea"),         QStringLiteral("CodigoAlmacenEntrada"),
        QStringLiteral("CodigoArticulo"), QStringLiteral("Descripcion"),   QStringLiteral("Cantidad"),
        QStringLiteral("Precio"),         QStringLiteral("Dto1"),          QStringLiteral("Dto2"),
        QStringLiteral("Dto3"),     QStringLiteral("Importe"),       QStringLiteral("PorcentajeIVA"),
        QStringLiteral("PorcentajeRgo"),  QStringLiteral("NumeroLote"),    QStringLiteral("NumeroMovimiento"),
        QStringLiteral("NumeroPedido"),   QStringLiteral("LineaPedido")};
    return columnas;
}

QString TfCCOMHFAC::ClaveDocumentos() const
{
    // Without a current row the key is empty. Supplier 12 with invoice A-7 gives "12|A-7"; the
    // supplier is part of it because two suppliers may use the same number. Documents are looked
    // up by this exact text, so another format would no longer find those already stored.
    if (!Table1->Active() || Table1->IsEmpty())
        return {};
    return Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsString() + QLatin1Char('|') +
           Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString();
}

void TfCCOMHFAC::RegistroMostrado()
{
    // Everything below depends on this flag: with no current row the names are cleared, the
    // buttons are disabled and the pages are emptied, so nothing of the previous invoice stays on
    // screen.
    const bool hay = Table1->Active() && !Table1->IsEmpty();
    // A posted invoice keeps the imputation it was posted with.
    const bool contabilizada =
        hay && Table1->FieldByName(QStringLiteral("Contabilizada"))->AsString() == QLatin1String("SI");
    // The state is assigned on each call and not only when locking, so moving from a posted
    // invoice to one not yet posted opens the field again. The field and its control are both set.
    if (TField* imputacion = Table1->Active() ? Table1->FindField(QStringLiteral("OrigenImputacion")) : nullptr)
        imputacion->ReadOnly = contabilizada;
    EditOrigenImputacion->SetReadOnly(contabilizada);
    QString nombre;
    if (hay) {
        // A supplier code without a record gives no rows, and value(0) then yields an empty name
        // instead of reading past the end.
        const TSqlResult r = m_compras->Conexion().Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"),
                                                           {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value()});
        nombre = r.rows.value(0).value(0).toString();
    }
    EditNombreProveedor->setText(nombre);
    pbImprimir->setEnabled(hay);
    // The order of the conditions matters: the module is used only once it is known to exist, and
    // it is asked only when there is a row to build the key from.
    const bool documentos =
        hay && ModuloDatos && ModuloDatos->TieneDocumentacionElectronica(QStringLiteral("FACTURAC"), ClaveDocumentos());
    pbDocumentacionElectronica->setIcon(
        QIcon(documentos ? TemaAplicacion().BMPDocElectronicaON : TemaAplicacion().BMPDocElectronicaOFF));
    // The property holds the same answer as the picture, in a form that code can read.
    pbDocumentacionElectronica->setProperty("ConDocumentos", documentos);
    pbDocumentacionElectronica->setEnabled(hay && ModuloDatos);
    MostrarGeneral();
    MostrarImporteImpuestoEco();
    MostrarEntradas();
    MostrarEfectos();
}

void TfCCOMHFAC::MostrarGeneral()
{
    // The three names start empty and are written to the labels in any case, so a missing row or
    // record clears the label.
    QString empresa, entidad, sucursal;
    if (Table1->Active() && !Table1->IsEmpty()) {
        // EMPRESA is read from the general database, not through the purchasing connection.
        // Without a session, that database or the table, the name simply stays blank.
        TXOQDatabase* general = SesionDatos() ? SesionDatos()->DatabaseGeneral : nullptr;
        if (general && general->Conexion().Catalogue().TableExists(QStringLiteral("EMPRESA")))
            empresa = general->Conexion()
                          .Execute(QStringLiteral("SELECT Nombre FROM EMPRESA WHERE Codigo = ?"),
                                   {Table1->FieldByName(QStringLiteral("EmpresaContable"))->Value()})
                          .rows.value(0)
                          .value(0)
                          .toString();
        LeerEntidadSucursal(m_compras->Conexion(), Table1->FieldByName(QStringLiteral("CodigoEntidad"))->AsString(),
                            Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString(), entidad, sucursal);
    }
    EditNombreEmpresaContable->setText(empresa);
    EditNombreEntidad->setText(entidad);
    EditNombreSucursal->setText(sucursal);
}

// The eco-tax lines (9000 and up) of the invoice's receipt lines: those of its supplier, since
// two suppliers may use the same invoice number.
void TfCCOMHFAC::MostrarImporteImpuestoEco()
{
    TImporte eco;
    if (Table1->Active() && !Table1->IsEmpty()) {
        const TSqlResult r = m_compras->Conexion().Execute(
            QStringLiteral("SELECT SUM(Importe) FROM LENTRADA WHERE CodigoProveedor = ? AND NumeroFactura = ? AND "
                           "Linea >= 9000"),
            {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value(),
             Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString()});
        eco = TImporte::DeVariant(r.rows.value(0).value(0));
    }
    // Spanish format with two decimals and a trailing space: 12345.6 is shown as "12.345,60 ".
    EditImporteImpuestoEco->setText(QLocale(QLocale::Spanish).toString(eco.ADouble(), 'f', 2) + QLatin1Char(' '));
}

void TfCCOMHFAC::MostrarEntradas()
{
    // The grid is emptied before the early return, so an invoice without a number does not show
    // the lines of the one before.
    LEntrada->setRowCount(0);
    const QString numero = Table1->Active() && !Table1->IsEmpty()
                               ? Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString()
                               : QString();
    // An empty number must not reach the query, where it would match the supplier's receipt lines
    // whose NumeroFactura is an empty string.
    if (numero.isEmpty())
        return;
    const TSqlResult r = m_compras->Conexion().Execute(
        QStringLiteral("SELECT ") + ColumnasEntradas().join(QStringLiteral(", ")) +
            QStringLiteral(" FROM LENTRADA WHERE CodigoProveedor = ? AND NumeroFactura = ? ORDER BY NumeroRegistro, "
                           "Linea"),
        {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value(), numero});
    LEntrada->setRowCount(r.rows.size());
    for (int f = 0; f < r.rows.size(); ++f)
        for (int c = 0; c < r.rows[f].size(); ++c)
            LEntrada->setItem(f, c, new QTableWidgetItem(TextoValorRecortado(r.rows[f][c])));
}

// The dues of the invoice where it keeps them: PAGO, or COBRO (in red) for a credit invoice whose
// negative dues are not payables.
void TfCCOMHFAC::MostrarEfectos()
{
    // Emptied first for the same reason as the receipt lines: both returns below must leave an
    // empty grid.
    Efectos->setRowCount(0);
    TFacturasCompra::TFactura f;
    if (!FacturaActual(f))
        return;
    // An empty table name means that there are no dues to show for this invoice.
    const QString tabla = m_facturas->TablaEfectos(f);
    if (tabla.isEmpty())
        return;
    // The style is set for both cases, because a red left by a credit invoice would otherwise
    // remain on the next ordinary one.
    Efectos->setStyleSheet(tabla == QLatin1String("COBRO") ? QStringLiteral("QTableView { color: red; }") : QString());
    // The table and its condition are built by m_facturas' class from the same table name and go
    // into the SQL text. The year and document number are bound, and their order must match the
    // placeholders in CondicionEfectos.
    const TSqlResult r = m_compras->Conexion().Execute(
        QStringLiteral("SELECT NumeroOrden, FechaVencimiento, Importe, Situacion FROM ") +
            TFacturasCompra::TablaEfectosEmpresa(f, tabla) + QStringLiteral(" WHERE ") +
            TFacturasCompra::CondicionEfectos(tabla) + QStringLiteral(" ORDER BY NumeroOrden"),
        {f.Ejercicio, f.NumeroDocumento});
    Efectos->setRowCount(int(r.rows.size()));
    for (int i = 0; i < r.rows.size(); ++i)
        for (int c = 0; c < r.columns.size(); ++c)
            Efectos->setItem(i, c, new QTableWidgetItem(TextoPantalla(r.columns[c].name, r.rows[i][c]).trimmed()));
}

void TfCCOMHFAC::pbDocumentacionElectronicaClick(QObject*)
{
    // Documents open only while the row is being consulted; during an edit the click does nothing.
    if (ModuloDatos && Table1->Active() && !Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)
        ModuloDatos->DocumentacionElectronica(QStringLiteral("FACTURAC"), ClaveDocumentos());
}

void TfCCOMHFAC::pbImprimirClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The listing opens on this invoice: its number, its supplier and its date.
    const QDate fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    TfCCOMLFAC::AbrirParaFactura(Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString(),
                                 Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(), fecha, fecha);
}

void TfCCOMHFAC::EditNumeroFacturaRectificadaDblClick(QObject*)
{
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    if (!Table1->Active() || Table1->IsEmpty() || !conta)
        return;
    TField* rectificadas = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"));
    try {
        // The edit starts before the selection is offered, so an invoice that cannot be edited
        // fails before the user has chosen anything. A row already being edited goes on with its
        // edit, and with the snapshot taken at its start.
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
        const QString elegidas = conta->SeleccionarNumeroFacturaRectificada(
            Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(), rectificadas->AsString(),
            Table1->FieldByName(QStringLiteral("Origen"))->AsString());
        // An unchanged choice writes nothing to the field.
        if (elegidas != rectificadas->AsString())
            rectificadas->SetValue(elegidas);
    } catch (const std::exception& e) {
        // An invoice another user holds, or a list longer than the column: the row stays as it was.
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

void TfCCOMHFAC::EditCodigoEntidadDblClick(QObject*)
{
    // Buscar can be replaced from outside, and calling an empty std::function would throw, so it
    // is tested with the row.
    if (!Table1->Active() || Table1->IsEmpty() || !Buscar)
        return;
    try {
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
        const QVariantList banco = Buscar(QStringLiteral("ENTIDAD")).toList();
        // The search answers with the entity first and the branch second. Fewer than two values
        // means nothing was chosen, and the codes in the row are kept.
        if (banco.size() < 2)
            return;
        Table1->FieldByName(QStringLiteral("CodigoEntidad"))->SetValue(banco.value(0));
        Table1->FieldByName(QStringLiteral("CodigoSucursal"))->SetValue(banco.value(1));
    } catch (const std::exception& e) {
        // An invoice another user holds, or a code longer than the column: the row stays as it was.
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    // The entity and branch names are plain labels not bound to the row, so they are read again
    // once both codes are in place.
    MostrarGeneral();
}

bool TfCCOMHFAC::ComprobarEntidadSucursal()
{
    if (ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("ValidarEntidadSucursal")) == QLatin1String("NO"))
        return true;
    const QString entidad = Table1->FieldByName(QStringLiteral("CodigoEntidad"))->AsString().trimmed();
    const QString sucursal = Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString().trimmed();
    QString nombreEntidad, nombreSucursal;
    // Two blank codes pass without a query, since an invoice need not have a bank. With only one
    // filled, for example entity 0001 and no branch, the pair is still looked up and has to exist.
    if ((entidad.isEmpty() && sucursal.isEmpty()) ||
        LeerEntidadSucursal(m_compras->Conexion(), entidad, sucursal, nombreEntidad, nombreSucursal))
        return true;
    if (!Confirmado(QStringLiteral("No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?")))
        return false;
    // The record dialog takes the key as its values joined by ";": a code holding one would
    // name another pair.
    if (entidad.contains(QLatin1Char(';')) || sucursal.contains(QLatin1Char(';'))) {
        MensajeAviso(QStringLiteral("¡ Los códigos de Entidad y Sucursal no pueden contener \";\" !"));
        return false;
    }
    // The answer is true only when the record was really created; giving up the dialog counts as a
    // refusal.
    return CrearEntidadSucursal && CrearEntidadSucursal(entidad, sucursal);
}

TfCCOMHFAC::~TfCCOMHFAC()
{
    // The handlers capture this window and use members that are destroyed right after this body,
    // while the inherited table lives on until the base class goes. An event raised in between
    // would run on destroyed members.
    Table1->DataSet()->BeforeInsert = nullptr;
    Table1->DataSet()->BeforeEdit = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
}

QStringList TfCCOMHFAC::Banco() const
{
    QStringList b;
    // The list has four entries even when the account is blank, so it is never empty.
    // DespuesDeGrabar relies on that to read an empty list as "no snapshot". The order also
    // matters, because ActualizarBancoEfectos receives the list as it is.
    for (const char* campo : {"CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta"})
        b << Table1->FieldByName(QString::fromLatin1(campo))->AsString();
    return b;
}

void TfCCOMHFAC::DespuesDeGrabar()
{
    // The snapshot is copied and then cleared before any return, so it serves one post only. A
    // post not preceded by BeforeEdit finds it empty and leaves the dues alone.
    const QStringList banco = Banco(), bancoAnterior = m_bancoAnterior;
    const QVariant formaPago = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value();
    const QVariant formaPagoAnterior = m_formaPagoAnterior;
    m_bancoAnterior.clear();
    m_formaPagoAnterior.clear();
    TFacturasCompra::TFactura f;
    if (bancoAnterior.isEmpty() || !FacturaActual(f))
        return;
    QString error;
    // The comparison is by text and by position, so a change in any one of the four parts updates
    // the dues.
    if (banco != bancoAnterior) {
        const QString tabla = m_facturas->TablaEfectos(f);
        // Having no table of dues for the invoice is reported with the same warning as a failed
        // update.
        if (tabla.isEmpty() || !m_facturas->ActualizarBancoEfectos(f, tabla, banco, error))
            MensajeAviso(QStringLiteral("¡Imposible modificar el efecto!"));
    }
    // The conditions run in order: the user is asked only if the payment form changed, the dues
    // are computed only after a yes, and the warning appears only if that fails. Compared as
    // integers, an empty form equals 0: going from 3 to 5 asks, from empty to 0 does not.
    if (formaPago.toInt() != formaPagoAnterior.toInt() &&
        Confirmado(QStringLiteral("¿ Desea recalcular los vencimientos con la nueva forma de pago ?")) &&
        !m_facturas->RecalcularVencimientos(f, error))
        MensajeAviso(QStringLiteral("¡ No ha sido posible cambiar la forma de pago !"));
    // Either step may have altered the dues, so the grid is read again.
    MostrarEfectos();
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
    // The window is created by its class name; the cast gives null when none was created or it is
    // of another class, and nothing opens.
    auto* ventana = qobject_cast<TfCCOMVENC*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMVENC")));
    if (!ventana)
        return;
    // Closing destroys the window, which is what makes the destroyed signal below serve as notice
    // that the user has finished. That connection has this form as its context, so it disappears
    // if the form goes first.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    // Dues added from the invoice start as a copy of its last one; a due of a grouping bill is
    // warned about when it is edited.
    ventana->CopiarUltimoVencimiento = true;
    ventana->AvisarEfectosAgrupados = true;
    // The number, supplier and accounting company identify whose dues are listed. They must be set
    // before FiltrarPagos, which takes no arguments.
    ventana->NumeroFactura = f.NumeroFactura;
    ventana->CodigoProveedor = QString::number(f.CodigoProveedor);
    ventana->EmpresaContable = f.EmpresaContable;
    ventana->FiltrarPagos();
    // The page shows the dues as the user left them.
    connect(ventana, &QObject::destroyed, this, [this] { MostrarEfectos(); });
    ventana->show();
}

bool TfCCOMHFAC::IrAFactura(int CodigoProveedor, const QString& NumeroFactura)
{
    // Both columns are needed to find one invoice, and the values must follow the order of the
    // names in the first argument.
    return Table1->Active() && Table1->Locate(QStringLiteral("CodigoProveedor;NumeroFactura"),
                                              QVariant(QVariantList{CodigoProveedor, NumeroFactura}));
}

bool TfCCOMHFAC::FacturaActual(TFacturasCompra::TFactura& Factura)
{
    // Only the supplier and number come from the row; LeerFactura fills in the rest. On false,
    // callers must not use the invoice and return at once.
    return Table1->Active() && !Table1->IsEmpty() &&
           m_facturas->LeerFactura(Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(),
                                   Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString(), Factura);
}

bool TfCCOMHFAC::SalirCampo(const QString& Campo)
{
    // Nothing is checked in consultation, nor when the focus has gone to pbCancelar: a refusal
    // there would hold the user in the field being abandoned. Of the checks below, only the branch
    // can return false.
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    if (Campo == QLatin1String("Fecha")) {
        // A valid date can still be the one that stands for blank, so both tests are needed.
        const QDateTime fecha = Table1->FieldByName(Campo)->AsDateTime();
        // The date is only warned about: the checks go on.
        if (!fecha.isValid() || EsFechaVacia(fecha))
            MensajeAviso(QStringLiteral("¡ Debe introducir una fecha valida!"));
    } else if (Campo == QLatin1String("NumeroFacturaRectificada")) {
        TField* rectificadas = Table1->FieldByName(Campo);
        const QString limpio = TFacturasCompra::LimpiarFacturasRectificadas(rectificadas->AsString());
        // The cleaned list is written back only if cleaning changed it.
        if (limpio != rectificadas->AsString())
            rectificadas->SetValue(limpio);
    } else if (Campo == QLatin1String("CodigoEntidad")) {
        // Leaving the entity only refreshes the names. The pair is checked on leaving the branch,
        // since until then the user may not have typed it.
        MostrarGeneral();
    } else if (Campo == QLatin1String("CodigoSucursal")) {
        // The check comes before the names are shown because it may create the record they are
        // read from.
        const bool existe = ComprobarEntidadSucursal();
        MostrarGeneral();
        return existe;
    } else if (Campo == QLatin1String("NumeroCuenta")) {
        // The account code is the four parts joined in this order: 1234, 5678, 90 and 1234567890
        // give the 20 digits 12345678901234567890.
        const QString ccc = Table1->FieldByName(QStringLiteral("CodigoEntidad"))->AsString() +
                            Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString() +
                            Table1->FieldByName(QStringLiteral("DigitosControl"))->AsString() +
                            Table1->FieldByName(Campo)->AsString();
        // A wrong account is only warned about: the invoice is still saved.
        if (!CCCValido(ccc))
            MensajeAviso(QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    }
    return true;
}

bool TfCCOMHFAC::ComprobarFila()
{
    // The result is not used because this check, like those of the account and the rectified
    // invoices below, only warns or tidies and cannot refuse.
    SalirCampo(QStringLiteral("Fecha"));
    // Called directly and not through SalirCampo, so the check that can refuse the row does not
    // depend on the state or on where the focus is.
    if (!ComprobarEntidadSucursal())
        return false;
    SalirCampo(QStringLiteral("NumeroCuenta"));
    SalirCampo(QStringLiteral("NumeroFacturaRectificada"));
    // Read after SalirCampo has cleaned the list, so that what is tested and validated is the text
    // that will be saved.
    const QString rectificadas = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"))->AsString();
    // An invoice that rectifies none keeps neither type nor key; clearing them removes what was
    // chosen before the list was emptied.
    if (rectificadas.isEmpty()) {
        Table1->FieldByName(QStringLiteral("TipoFacturaRectificativa"))->SetValue(QString());
        Table1->FieldByName(QStringLiteral("ClaveTipoFactura"))->SetValue(QString());
        return true;
    }
    TMDCompras::TContabilidadRecepciones* conta = m_compras->ContabilidadRecepciones.get();
    // Without the accounting service this validation is skipped, but the type and the key are
    // still required.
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
    // An empty text means there is no reason against deleting. An invoice that cannot be read
    // gives none here, and EliminarDependientes then refuses it.
    if (!FacturaActual(f))
        return {};
    // A posted invoice leaves its journal entry to be adjusted by hand: the user says so.
    if (f.Contabilizada == QLatin1String("SI") &&
        !Confirmado(QStringLiteral("¡ ATENCION !. La Factura está contabilizada.  Si contesta \"SI\" deberá ajustar "
                                   "el asiento correspondiente. ¿Desea Continuar?.")))
        return QStringLiteral("¡ Este registro no puede eliminarse !");
    // The user's agreement settles only the journal entry; m_facturas can still give a reason of
    // its own.
    return m_facturas->MotivoNoEliminar(f);
}

// Everything the run wrote goes in the deletion's transaction, before the invoice row.
bool TfCCOMHFAC::EliminarDependientes()
{
    TFacturasCompra::TFactura f;
    if (!FacturaActual(f))
        return false;
    QString error;
    // On failure the text left in error is shown and false is returned, so the caller knows the
    // dependent data was not undone.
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
    // The supplier is part of the test: A-7 of supplier 12 does not clash with A-7 of supplier 15.
    const TSqlResult r = c->Execute(
        QStringLiteral("SELECT COUNT(*) FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
        {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value(), Valor});
    return r.ok && r.rows.value(0).value(0).toInt() > 0;
}

void TfCCOMHFAC::EnfocarClave()
{
    EditNumeroFactura->setFocus(Qt::OtherFocusReason);
}

// The key is typed only while a new invoice is entered, which the window never does: the
// supplier's number stays as the run wrote it.
void TfCCOMHFAC::AplicarEstadoClave(bool Editable)
{
    EditNumeroFactura->SetReadOnly(!Editable);
}
