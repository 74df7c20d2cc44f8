#include "purchasing/receipts/windows/TfCCOMHFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"
#include "sales/masters/ServiciosCliente.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace
{
const QString kListadoFacturas = QStringLiteral("TfCCOMLFAC");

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
    CrearEntidadSucursal = [](const QString& Entidad, const QString& Sucursal) {
        return MantenerRegistroSinTabla(QStringLiteral("ENTIDAD"), Entidad + QLatin1Char(';') + Sucursal,
                                        QStringLiteral("NombreEntidad;NombreSucursal;Poblacion"), QString(),
                                        QStringLiteral("Insertar"));
    };
    CrearPaginas();
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroMostrado(); };
    RegistroMostrado();
}

const QStringList& TfCCOMHFAC::ColumnasEntradas()
{
    static const QStringList columnas{
        QStringLiteral("NumeroRegistro"), QStringLiteral("Linea"),         QStringLiteral("CodigoAlmacenEntrada"),
        QStringLiteral("CodigoArticulo"), QStringLiteral("Descripcion"),   QStringLiteral("Cantidad"),
        QStringLiteral("Precio"),         QStringLiteral("Dto1"),          QStringLiteral("Dto2"),
        QStringLiteral("Dto3"),     QStringLiteral("Importe"),       QStringLiteral("PorcentajeIVA"),
        QStringLiteral("PorcentajeRgo"),  QStringLiteral("NumeroLote"),    QStringLiteral("NumeroMovimiento"),
        QStringLiteral("NumeroPedido"),   QStringLiteral("LineaPedido")};
    return columnas;
}

// The header's print and attachment buttons, then the pages of the current invoice: its amounts
// with the eco-tax panel, and the receipt lines it invoices (read-only).
void TfCCOMHFAC::CrearPaginas()
{
    auto* imprimir = new TButton(PanelControl, QStringLiteral("&Imprimir"));
    imprimir->SetName(QStringLiteral("pbImprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir la factura actual"));
    FijarAlign(imprimir, alLeft);
    pbImprimir = imprimir;
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    auto* documentos = new TButton(PanelControl, QString());
    documentos->SetName(QStringLiteral("pbDocumentacionElectronica"));
    documentos->setToolTip(QStringLiteral("Acceso a la Documentación Electrónica"));
    FijarAlign(documentos, alLeft);
    pbDocumentacionElectronica = documentos;
    connect(pbDocumentacionElectronica, &QPushButton::clicked, this, [this] { pbDocumentacionElectronicaClick(); });
    // The "Ficha" menu's entry reaches the same documents.
    DocumentacionElectronica1->OnClick = [this](QObject*) { pbDocumentacionElectronicaClick(); };
    EditNombreProveedor = new QLabel(PanelControl);
    EditNombreProveedor->setObjectName(QStringLiteral("EditNombreProveedor"));
    FijarAlign(EditNombreProveedor, alLeft);

    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Cuerpo()->layout()->addWidget(PageControl1);
    auto* general = new QWidget(PageControl1);
    general->setObjectName(QStringLiteral("TabGeneral"));
    auto* formGeneral = new QFormLayout(general);
    const auto etiqueta = [general, formGeneral](const char* Nombre, const QString& Titulo) {
        auto* l = new QLabel(general);
        l->setObjectName(QString::fromLatin1(Nombre));
        formGeneral->addRow(Titulo, l);
        return l;
    };
    EditNombreEmpresaContable = etiqueta("EditNombreEmpresaContable", QStringLiteral("Empresa Contable"));
    EditNombreEntidad = etiqueta("EditNombreEntidad", QStringLiteral("Entidad"));
    EditNombreSucursal = etiqueta("EditNombreSucursal", QStringLiteral("Sucursal"));
    PageControl1->addTab(general, QStringLiteral("General"));

    auto* importes = new QWidget(PageControl1);
    importes->setObjectName(QStringLiteral("TabImportes"));
    auto* eco = new QGroupBox(QStringLiteral("Impuesto Ecológico"), importes);
    eco->setObjectName(QStringLiteral("PanelImpuestoEco"));
    EditImporteImpuestoEco = new TEdit(eco);
    EditImporteImpuestoEco->setObjectName(QStringLiteral("EditImporteImpuestoEco"));
    EditImporteImpuestoEco->setReadOnly(true);
    EditImporteImpuestoEco->setAlignment(Qt::AlignRight);
    (new QHBoxLayout(eco))->addWidget(EditImporteImpuestoEco);
    auto* layoutImportes = new QHBoxLayout(importes);
    layoutImportes->addWidget(eco);
    layoutImportes->addStretch();
    PageControl1->addTab(importes, QStringLiteral("Importes"));

    auto* entradas = new QWidget(PageControl1);
    entradas->setObjectName(QStringLiteral("TabEntradas"));
    LEntrada = new QTableWidget(entradas);
    LEntrada->setObjectName(QStringLiteral("LEntrada"));
    LEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LEntrada->setColumnCount(ColumnasEntradas().size());
    LEntrada->setHorizontalHeaderLabels({QStringLiteral("Nº Registro"), QStringLiteral("Línea"),
                                         QStringLiteral("Almacén"), QStringLiteral("Artículo"),
                                         QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                                         QStringLiteral("Precio"), QStringLiteral("Dto.1"), QStringLiteral("Dto.2"),
                                         QStringLiteral("Dto.3"), QStringLiteral("Importe"), QStringLiteral("% IVA"),
                                         QStringLiteral("% Rgo."), QStringLiteral("Lote"),
                                         QStringLiteral("Movimiento"), QStringLiteral("Pedido"),
                                         QStringLiteral("Línea Pedido")});
    (new QHBoxLayout(entradas))->addWidget(LEntrada);
    PageControl1->addTab(entradas, QStringLiteral("Entradas"));
}

QString TfCCOMHFAC::ClaveDocumentos() const
{
    if (!Table1->Active() || Table1->IsEmpty())
        return {};
    return Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsString() + QLatin1Char('|') +
           Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString();
}

void TfCCOMHFAC::RegistroMostrado()
{
    const bool hay = Table1->Active() && !Table1->IsEmpty();
    // A posted invoice keeps the imputation it was posted with.
    const bool contabilizada =
        hay && Table1->FieldByName(QStringLiteral("Contabilizada"))->AsString() == QLatin1String("SI");
    if (TField* imputacion = Table1->Active() ? Table1->FindField(QStringLiteral("OrigenImputacion")) : nullptr)
        imputacion->ReadOnly = contabilizada;
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("OrigenImputacion"))
            DBGrid1->Columns[i]->ReadOnly = contabilizada;
    QString nombre;
    if (hay) {
        const TSqlResult r = m_compras->Conexion().Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"),
                                                           {Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value()});
        nombre = r.rows.value(0).value(0).toString();
    }
    EditNombreProveedor->setText(nombre);
    pbImprimir->setEnabled(hay && TRegistroClases::Instance().TieneVentana(kListadoFacturas));
    pbImprimir->setToolTip(TRegistroClases::Instance().TieneVentana(kListadoFacturas)
                               ? QStringLiteral("Imprimir la factura actual")
                               : QStringLiteral("El listado de facturas de compras no está disponible"));
    const bool documentos =
        hay && ModuloDatos && ModuloDatos->TieneDocumentacionElectronica(QStringLiteral("FACTURAC"), ClaveDocumentos());
    pbDocumentacionElectronica->setIcon(
        QIcon(documentos ? TemaAplicacion().BMPDocElectronicaON : TemaAplicacion().BMPDocElectronicaOFF));
    pbDocumentacionElectronica->setProperty("ConDocumentos", documentos);
    pbDocumentacionElectronica->setEnabled(hay && ModuloDatos);
    MostrarGeneral();
    MostrarImporteImpuestoEco();
    MostrarEntradas();
}

void TfCCOMHFAC::MostrarGeneral()
{
    QString empresa, entidad, sucursal;
    if (Table1->Active() && !Table1->IsEmpty()) {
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
    EditImporteImpuestoEco->setText(QLocale(QLocale::Spanish).toString(eco.ADouble(), 'f', 2) + QLatin1Char(' '));
}

void TfCCOMHFAC::MostrarEntradas()
{
    LEntrada->setRowCount(0);
    const QString numero = Table1->Active() && !Table1->IsEmpty()
                               ? Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString()
                               : QString();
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

void TfCCOMHFAC::pbDocumentacionElectronicaClick(QObject*)
{
    if (ModuloDatos && Table1->Active() && !Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)
        ModuloDatos->DocumentacionElectronica(QStringLiteral("FACTURAC"), ClaveDocumentos());
}

void TfCCOMHFAC::pbImprimirClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The listing opens on this invoice: its number, its supplier and its date.
    const QString fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date().toString(
        QStringLiteral("dd/MM/yyyy"));
    AbrirListadoFactura(Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsString(),
                        Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsString(), fecha, fecha);
}

void TfCCOMHFAC::AbrirListadoFactura(const QString& NumeroFactura, const QString& Proveedor, const QString& DesdeFecha,
                                     const QString& HastaFecha)
{
    if (!TRegistroClases::Instance().TieneVentana(kListadoFacturas)) {
        MensajeAviso(QStringLiteral("¡ El listado de facturas de compras no está disponible !"));
        return;
    }
    if (ModuloDatos &&
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Facturas de Compras")))
        return;
    TForm* listado = TRegistroClases::Instance().CrearVentana(kListadoFacturas);
    if (!listado)
        return;
    // The listing is reached by its class name only: its range boxes are set by their names.
    const QList<QPair<const char*, QString>> rango{{"DesdeFactura", NumeroFactura}, {"HastaFactura", NumeroFactura},
                                                   {"DesdeProveedor", Proveedor},   {"HastaProveedor", Proveedor},
                                                   {"DesdeFecha", DesdeFecha},      {"HastaFecha", HastaFecha}};
    for (const auto& [nombre, valor] : rango)
        if (auto* edit = listado->findChild<QLineEdit*>(QString::fromLatin1(nombre)))
            edit->setText(valor);
    listado->show();
}

bool TfCCOMHFAC::ComprobarEntidadSucursal()
{
    if (ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("ValidarEntidadSucursal")) == QLatin1String("NO"))
        return true;
    const QString entidad = Table1->FieldByName(QStringLiteral("CodigoEntidad"))->AsString().trimmed();
    const QString sucursal = Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString().trimmed();
    QString nombreEntidad, nombreSucursal;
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
    return CrearEntidadSucursal && CrearEntidadSucursal(entidad, sucursal);
}

TfCCOMHFAC::~TfCCOMHFAC()
{
    Table1->DataSet()->BeforeInsert = nullptr;
    Table1->DataSet()->BeforeEdit = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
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
    if (Campo == QLatin1String("CodigoSucursal") && !ComprobarEntidadSucursal())
        return false;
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
    if (!ComprobarEntidadSucursal())
        return false;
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
