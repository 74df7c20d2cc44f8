// The record form of the supplier-invoice window: its header and its four pages, every field in
// a data-aware control on Table1 (read-only where the invoicing run owns the value).
#include "purchasing/receipts/windows/TfCCOMHFAC.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TablasTemporales.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// The amounts of page "Importes", in three columns; only the rate is typed.
const char* const kImportes[3][12][2] = {
    {{"ImporteBruto", "Importe Bruto"},
     {"DtoComercial", "% Dto. Comercial"},
     {"ImporteDtoComercial", "Importe Dto. Comercial"},
     {"DtoEspecial", "% Dto. Especial"},
     {"ImporteDtoEspecial", "Importe Dto. Especial"},
     {"DtoPPago", "% Dto. P.Pago"},
     {"ImporteDtoPPago", "Importe Dto. P.Pago"},
     {"RgoFinanciacion", "% Rgo. Financiación"},
     {"ImporteRgoFinanciacion", "Importe Rgo. Financiación"},
     {"ImporteEmbalaje", "Embalaje"},
     {"TipoPortes", "Tipo Portes"},
     {"ImportePortes", "Portes"}},
    {{"PorcentajeIVAPortes", "% IVA Portes"},
     {"PorcentajeRgoPortes", "% Rgo. Portes"},
     {"BaseImponible1", "Base Imponible 1"},
     {"PorcentajeIVA1", "% IVA 1"},
     {"ImporteIVA1", "Importe IVA 1"},
     {"PorcentajeRgo1", "% Rgo. 1"},
     {"ImporteRgo1", "Importe Rgo. 1"},
     {"BaseImponible2", "Base Imponible 2"},
     {"PorcentajeIVA2", "% IVA 2"},
     {"ImporteIVA2", "Importe IVA 2"},
     {"PorcentajeRgo2", "% Rgo. 2"},
     {"ImporteRgo2", "Importe Rgo. 2"}},
    {{"BaseImponible3", "Base Imponible 3"},
     {"PorcentajeIVA3", "% IVA 3"},
     {"ImporteIVA3", "Importe IVA 3"},
     {"PorcentajeRgo3", "% Rgo. 3"},
     {"ImporteRgo3", "Importe Rgo. 3"},
     {"ImporteAnticipo", "Anticipo"},
     {"PorcentajeRetencionIRPF", "% Retención IRPF"},
     {"ImporteRetencionIRPF", "Retención IRPF"},
     {"TotalFactura", "Total Factura"},
     {"CodigoMoneda", "Moneda"},
     {"Cambio", "Cambio"},
     {nullptr, nullptr}}};

// The rectification keys and what each stands for.
const char* const kClavesRectificacion[][2] = {{"R1", "Error fundado en derecho y Art. 80 Uno Dos y Seis LIVA"},
                                               {"R2", "Art. 80.3"},
                                               {"R3", "Art. 80.4"},
                                               {"R4", "Resto"},
                                               {"R5", "Facturas simplificadas"},
                                               {"LC", "Liquidación complementaria"}};
} // namespace

// Makes a page titled Titulo on PageControl1 and names it. Nombre is read as Latin-1 and so has to
// be a plain identifier, while Titulo is already a QString and may carry accents.
TTabSheet* TfCCOMHFAC::NuevaPagina(const char* Nombre, const QString& Titulo)
{
    auto* pagina = new TTabSheet(PageControl1, Titulo);
    pagina->SetName(QString::fromLatin1(Nombre));
    return pagina;
}

// Campo is used twice, as the field the control is bound to and, after "Edit", as the control's
// name, so "CIF" gives "EditCIF". Callers that drop the returned pointer can still find the
// control by that name. Cuerpo() is only the first parent: Qt moves the control to the widget that
// owns the layout once the row, or the layout itself, is added there.
TDBEdit* TfCCOMHFAC::NuevoEdit(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta,
                               bool SoloLectura)
{
    // Only the exact field name "Fecha" gets the date editor; a date field with another name would
    // get a plain edit. Both branches end up as TDBEdit*, which needs TDBDateEdit to derive from
    // it.
    auto* edit = Campo == QLatin1String("Fecha") ? new TDBDateEdit(Cuerpo()) : new TDBEdit(Cuerpo());
    edit->SetName(QStringLiteral("Edit") + Campo);
    edit->SetDataSource(DataSource1);
    edit->SetDataField(Campo);
    edit->SetReadOnly(SoloLectura);
    Formulario->addRow(Etiqueta, edit);
    return edit;
}

// Works like NuevoEdit but offers a fixed list, which is filled before the field is bound so that
// the values are there when the first record shows. Valores also goes into ListasForzadas under
// the field's name, so a caller that wants a list for display alone has to take it out again, as
// CrearPaginaGeneral does for "Origen".
TDBComboBox* TfCCOMHFAC::NuevaLista(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta,
                                    const QStringList& Valores)
{
    auto* lista = new TDBComboBox(Cuerpo());
    lista->SetName(QStringLiteral("Edit") + Campo);
    lista->SetItems(Valores);
    lista->SetStyle(csDropDownList);
    lista->SetDataSource(DataSource1);
    lista->SetDataField(Campo);
    // Only the values offered are accepted, whichever way the field is changed.
    ListasForzadas.insert(Campo, Valores);
    Formulario->addRow(Etiqueta, lista);
    return lista;
}

// For fields that store the words "SI" and "NO" rather than a boolean: a ticked box stands for
// "SI", an unticked one for "NO". Both words are set before the field is bound, since they are
// what translates its value.
TDBCheckBox* TfCCOMHFAC::NuevoSiNo(QFormLayout* Formulario, const QString& Campo, const QString& Etiqueta)
{
    auto* casilla = new TDBCheckBox(Cuerpo(), Etiqueta);
    casilla->SetName(QStringLiteral("Edit") + Campo);
    casilla->ValueChecked = QStringLiteral("SI");
    casilla->ValueUnchecked = QStringLiteral("NO");
    casilla->SetDataSource(DataSource1);
    casilla->SetDataField(Campo);
    // The caption belongs to the box itself, so the row's label stays empty and the box lines up
    // with the other controls.
    Formulario->addRow(QString(), casilla);
    return casilla;
}

// Runs SalirCampo for Campo when the focus leaves Control, and brings the focus back if it answers
// false. Control has to be of a class that also derives from TControlEvents, because the result of
// the cast is used directly. OnExit is assigned, not added to, so a second call for the same
// control replaces the first check.
void TfCCOMHFAC::ComprobarAlSalir(QWidget* Control, const QString& Campo)
{
    dynamic_cast<TControlEvents*>(Control)->OnExit = [this, Control, Campo](QObject*) {
        // The focus is still on its way to the next control while OnExit runs, so taking it back
        // at once could be undone by that move. The zero timer waits until the event loop is
        // reached again. Passing Control as the context drops the call if the control is destroyed
        // meanwhile.
        if (!SalirCampo(Campo))
            QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
    };
}

// "Nº Factura" (the key), "Fecha", the supplier's name, print and attached documents.
void TfCCOMHFAC::CrearCabecera(QFormLayout* Cabecera)
{
    EditNumeroFactura = NuevoEdit(Cabecera, QStringLiteral("NumeroFactura"), QStringLiteral("Nº Factura"));
    EditFecha = NuevoEdit(Cabecera, QStringLiteral("Fecha"), QStringLiteral("Fecha"));
    // Of the two edits in the header, the date is the one checked on leaving; "NumeroFactura" gets
    // no exit check here.
    ComprobarAlSalir(EditFecha, QStringLiteral("Fecha"));
    // A form row takes one field widget, so the supplier's name and both buttons share a
    // container. Its margins are zero to keep it level with the other rows.
    auto* proveedor = new QWidget(Cuerpo());
    auto* fila = new QHBoxLayout(proveedor);
    fila->setContentsMargins(0, 0, 0, 0);
    // A plain label, not bound to DataSource1: moving to another record doesn't change it, so code
    // has to set its text.
    EditNombreProveedor = new QLabel(proveedor);
    EditNombreProveedor->setObjectName(QStringLiteral("EditNombreProveedor"));
    // The stretch of 1 gives the label all the spare width and keeps the buttons at the right
    // edge.
    fila->addWidget(EditNombreProveedor, 1);
    auto* imprimir = new TButton(proveedor, QStringLiteral("&Imprimir"));
    imprimir->SetName(QStringLiteral("pbImprimir"));
    imprimir->setToolTip(QStringLiteral("Imprimir la factura actual"));
    fila->addWidget(imprimir);
    pbImprimir = imprimir;
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    auto* documentos = new TButton(proveedor, QString());
    documentos->SetName(QStringLiteral("pbDocumentacionElectronica"));
    documentos->setToolTip(QStringLiteral("Acceso a la Documentación Electrónica"));
    fila->addWidget(documentos);
    pbDocumentacionElectronica = documentos;
    // The menu entry gets the same handler just below, so DocumentacionElectronica1 has to exist
    // before the header is built.
    connect(pbDocumentacionElectronica, &QPushButton::clicked, this, [this] { pbDocumentacionElectronicaClick(); });
    // The "Ficha" menu's entry reaches the same documents.
    DocumentacionElectronica1->OnClick = [this](QObject*) { pbDocumentacionElectronicaClick(); };
    Cabecera->addRow(QStringLiteral("Proveedor"), proveedor);
}

// Builds the first page from top to bottom; the order of the calls is the order of the rows. The
// accounting company's name is an unbound label that code has to fill, while the edits, lists and
// boxes follow the record through DataSource1.
void TfCCOMHFAC::CrearPaginaGeneral()
{
    TabGeneral = NuevaPagina("TabGeneral", QStringLiteral("General"));
    auto* f = new QFormLayout(TabGeneral);
    EditNombreEmpresaContable = new QLabel(TabGeneral);
    EditNombreEmpresaContable->setObjectName(QStringLiteral("EditNombreEmpresaContable"));
    f->addRow(QStringLiteral("Empresa Contable"), EditNombreEmpresaContable);
    NuevoEdit(f, QStringLiteral("Ejercicio"), QStringLiteral("Ejercicio"), true);
    NuevoEdit(f, QStringLiteral("NumeroDocumento"), QStringLiteral("Número Documento Contable"), true);
    // Field and label pairs in display order. The labels carry accents and are decoded as UTF-8;
    // the field names are plain ASCII.
    const std::pair<const char*, const char*> datos[] = {
        {"Nombre", "Nombre"},         {"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"},
        {"CodigoPostal", "C.Postal"}, {"Poblacion", "Población"},     {"Provincia", "Provincia"},
        {"Pais", "País"},             {"CIF", "C.I.F."}};
    for (const auto& [campo, etiqueta] : datos)
        NuevoEdit(f, QString::fromLatin1(campo), QString::fromUtf8(etiqueta));
    EditOrigen = NuevaLista(f, QStringLiteral("Origen"), QStringLiteral("Origen"),
                            {QStringLiteral("Nacional"), QStringLiteral("Intracomunitario"),
                             QStringLiteral("Intracomunitario SP"), QStringLiteral("Extracomunitario"),
                             QStringLiteral("Extracomunitario PL"), QStringLiteral("Extracomunitario SP"),
                             QStringLiteral("Inversion SP"), QStringLiteral("Plaza-Exenta"), QStringLiteral("REGE"),
                             QStringLiteral("Intracomunitario O")});
    // The origin is the supplier's at invoicing: shown, never changed here.
    EditOrigen->SetReadOnly(true);
    // NuevaLista has just registered the ten values as the only ones accepted. The entry is
    // removed because the origin isn't chosen here, and a record with an origin outside the list
    // must not be held to it.
    ListasForzadas.remove(QStringLiteral("Origen"));
    EditOrigenImputacion =
        NuevaLista(f, QStringLiteral("OrigenImputacion"), QStringLiteral("Origen Imputación"),
                   {QStringLiteral("Compra"), QStringLiteral("Inversion"), QStringLiteral("Gasto"),
                    QStringLiteral("Gasto No Deducible")});
    EditContabilizada = NuevoSiNo(f, QStringLiteral("Contabilizada"), QStringLiteral("Factura Contabilizada"));
    EditAnticipo = NuevoSiNo(f, QStringLiteral("Anticipo"), QStringLiteral("Anticipo"));

    // The group has its own form layout, so the controls added to "r" become children of the box
    // and not of the page.
    auto* grupo = new QGroupBox(QStringLiteral("Factura Rectificativa"), TabGeneral);
    grupo->setObjectName(QStringLiteral("GroupBoxRectificativa"));
    auto* r = new QFormLayout(grupo);
    EditNumeroFacturaRectificada =
        NuevoEdit(r, QStringLiteral("NumeroFacturaRectificada"), QStringLiteral("N.Factura Rectificada"));
    // The number of the rectified invoice is checked on leaving, like the date, and a double click
    // on it is handed to EditNumeroFacturaRectificadaDblClick.
    ComprobarAlSalir(EditNumeroFacturaRectificada, QStringLiteral("NumeroFacturaRectificada"));
    EditNumeroFacturaRectificada->OnDblClick = [this](QObject* s) { EditNumeroFacturaRectificadaDblClick(s); };
    // The empty first value has to be in the list: the list is enforced, and an invoice that
    // rectifies nothing leaves this field blank.
    EditTipoFacturaRectificativa =
        NuevaLista(r, QStringLiteral("TipoFacturaRectificativa"), QStringLiteral("Tipo Factura Rectificativa"),
                   {QString(), QStringLiteral("Sustitucion"), QStringLiteral("Diferencias")});
    // Starts with a blank for the same reason, followed by the keys in the order of
    // kClavesRectificacion.
    QStringList claves{QString()};
    for (const auto& c : kClavesRectificacion)
        claves << QString::fromLatin1(c[0]);
    EditClaveTipoFactura =
        NuevaLista(r, QStringLiteral("ClaveTipoFactura"), QStringLiteral("Clave de Tipo de Factura"), claves);
    // Item 0 is the blank, so key i sits at item i + 1: "R1" (i = 0) is item 1 and "LC" (i = 5) is
    // item 6. The list shows just the key, with its meaning as a tooltip, so the stored value
    // stays the short code. A value put in front of the keys would shift every tooltip.
    for (int i = 0; i < int(std::size(kClavesRectificacion)); ++i)
        EditClaveTipoFactura->setItemData(i + 1, QString::fromUtf8(kClavesRectificacion[i][1]), Qt::ToolTipRole);
    f->addRow(grupo);
}

// Builds one form per column of kImportes, so adding or moving an amount is a change to that table
// alone. The 3 in the loop has to match the table's first dimension.
void TfCCOMHFAC::CrearPaginaImportes()
{
    TabImportes = NuevaPagina("TabImportes", QStringLiteral("Importes"));
    auto* columnas = new QHBoxLayout(TabImportes);
    for (int c = 0; c < 3; ++c) {
        auto* f = new QFormLayout;
        for (const auto& importe : kImportes[c]) {
            // The third column has 11 amounts and a null pair in its twelfth place. Stopping at
            // the null keeps an empty row, bound to no field, from being added.
            if (!importe[0])
                break;
            const QString campo = QString::fromLatin1(importe[0]);
            // The comparison is the read-only flag: "BaseImponible1" gives true and is locked,
            // "Cambio" gives false and can be typed.
            TDBEdit* edit = NuevoEdit(f, campo, QString::fromUtf8(importe[1]), campo != QLatin1String("Cambio"));
            edit->setAlignment(Qt::AlignRight);
        }
        // Until this call the form has no parent widget; adding it to the row of columns hands its
        // edits over to TabImportes.
        columnas->addLayout(f);
    }
    auto* eco = new QGroupBox(QStringLiteral("Impuesto Ecológico"), TabImportes);
    eco->setObjectName(QStringLiteral("PanelImpuestoEco"));
    // A plain TEdit without data source or field, unlike the amounts beside it: code has to write
    // its text for each invoice.
    EditImporteImpuestoEco = new TEdit(eco);
    EditImporteImpuestoEco->setObjectName(QStringLiteral("EditImporteImpuestoEco"));
    EditImporteImpuestoEco->setReadOnly(true);
    EditImporteImpuestoEco->setAlignment(Qt::AlignRight);
    (new QHBoxLayout(eco))->addWidget(EditImporteImpuestoEco);
    // Aligned to the top so that the box keeps its own height instead of stretching to that of the
    // columns.
    columnas->addWidget(eco, 0, Qt::AlignTop);
}

// The grid isn't data-aware: this method gives it columns and headings but no rows, and with no
// edit triggers the user can't open an editor in a cell.
void TfCCOMHFAC::CrearPaginaEntradas()
{
    TabEntradas = NuevaPagina("TabEntradas", QStringLiteral("Entradas"));
    LEntrada = new QTableWidget(TabEntradas);
    LEntrada->setObjectName(QStringLiteral("LEntrada"));
    LEntrada->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns must exist before they are given headings. The 17 headings below are matched by
    // position, so ColumnasEntradas() has to keep the same order and length; Qt drops headings
    // beyond the last column and numbers the columns left without one.
    LEntrada->setColumnCount(int(ColumnasEntradas().size()));
    LEntrada->setHorizontalHeaderLabels({QStringLiteral("Nº Registro"), QStringLiteral("Línea"),
                                         QStringLiteral("Almacén"), QStringLiteral("Artículo"),
                                         QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                                         QStringLiteral("Precio"), QStringLiteral("Dto.1"), QStringLiteral("Dto.2"),
                                         QStringLiteral("Dto.3"), QStringLiteral("Importe"), QStringLiteral("% IVA"),
                                         QStringLiteral("% Rgo."), QStringLiteral("Lote"),
                                         QStringLiteral("Movimiento"), QStringLiteral("Pedido"),
                                         QStringLiteral("Línea Pedido")});
    (new QVBoxLayout(TabEntradas))->addWidget(LEntrada);
}

// The payment form by its description, the bank account (a double click on entity or branch
// searches the bank entities) and the dues.
void TfCCOMHFAC::CrearPaginaVencimientos()
{
    TabVencimientos = NuevaPagina("TabVencimientos", QStringLiteral("Vencimientos"));
    auto* f = new QFormLayout(TabVencimientos);
    // The lookup table and its data source belong to the window, not to the page. The table is
    // read-only because it just supplies the choices.
    FPago = new TXOQTable(this);
    FPago->SetName(QStringLiteral("FPago"));
    FPago->SetTableName(NombreTablaReal(QStringLiteral("FPAGO")));
    FPago->SetReadOnly(true);
    auto* dsFPago = new TXOQDataSource(this);
    dsFPago->setObjectName(QStringLiteral("DSFPago"));
    dsFPago->SetTabla(FPago);
    // Two sources meet here: dsFPago supplies the list and DataSource1 holds the invoice. The user
    // picks a "Descripcion", and the matching "Codigo" is what goes into the invoice's
    // "CodigoFPago".
    EditCodigoFPago = new TDBLookupComboBox(TabVencimientos);
    EditCodigoFPago->SetName(QStringLiteral("EditCodigoFPago"));
    EditCodigoFPago->KeyField = QStringLiteral("Codigo");
    EditCodigoFPago->ListField = QStringLiteral("Descripcion");
    EditCodigoFPago->SetListSource(dsFPago);
    EditCodigoFPago->SetDataSource(DataSource1);
    EditCodigoFPago->SetDataField(QStringLiteral("CodigoFPago"));
    f->addRow(QStringLiteral("Forma de Pago"), EditCodigoFPago);

    EditCodigoEntidad = NuevoEdit(f, QStringLiteral("CodigoEntidad"), QStringLiteral("Entidad"));
    // This label and the one for the branch sit in rows of their own under the code they explain.
    // Neither is bound, so their text has to be refreshed by code when the code or the record
    // changes.
    EditNombreEntidad = new QLabel(TabVencimientos);
    EditNombreEntidad->setObjectName(QStringLiteral("EditNombreEntidad"));
    f->addRow(QString(), EditNombreEntidad);
    EditCodigoSucursal = NuevoEdit(f, QStringLiteral("CodigoSucursal"), QStringLiteral("Sucursal"));
    EditNombreSucursal = new QLabel(TabVencimientos);
    EditNombreSucursal->setObjectName(QStringLiteral("EditNombreSucursal"));
    f->addRow(QString(), EditNombreSucursal);
    NuevoEdit(f, QStringLiteral("DigitosControl"), QStringLiteral("DC"));
    EditNumeroCuenta = NuevoEdit(f, QStringLiteral("NumeroCuenta"), QStringLiteral("N.Cuenta"));
    NuevoEdit(f, QStringLiteral("CodigoIBAN"), QStringLiteral("IBAN"));
    NuevoEdit(f, QStringLiteral("CodigoSWIFT"), QStringLiteral("SWIFT"));
    // Entity, branch and account number are checked on leaving; "DigitosControl", "CodigoIBAN" and
    // "CodigoSWIFT" get no exit check here.
    ComprobarAlSalir(EditCodigoEntidad, QStringLiteral("CodigoEntidad"));
    ComprobarAlSalir(EditCodigoSucursal, QStringLiteral("CodigoSucursal"));
    ComprobarAlSalir(EditNumeroCuenta, QStringLiteral("NumeroCuenta"));
    // Both edits share one handler, which receives the control that was double-clicked as its
    // argument.
    for (TDBEdit* banco : {EditCodigoEntidad, EditCodigoSucursal})
        banco->OnDblClick = [this](QObject* s) { EditCodigoEntidadDblClick(s); };

    // Like the grid of entries, this one is filled by code and can't be edited in place; changes
    // to the dues go through the button below it.
    Efectos = new QTableWidget(TabVencimientos);
    Efectos->setObjectName(QStringLiteral("Efectos"));
    Efectos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Efectos->setColumnCount(4);
    Efectos->setHorizontalHeaderLabels({QStringLiteral("Nº Orden"), QStringLiteral("Vencimiento"),
                                        QStringLiteral("Importe"), QStringLiteral("Situación")});
    f->addRow(Efectos);
    auto* vencimientos = new TButton(TabVencimientos, QStringLiteral("&Vencimientos"));
    vencimientos->SetName(QStringLiteral("pbVencimientos"));
    vencimientos->setToolTip(QStringLiteral("Modificar los vencimientos de la factura"));
    pbVencimientos = vencimientos;
    connect(pbVencimientos, &QPushButton::clicked, this, [this] { pbVencimientosClick(); });
    f->addRow(QString(), pbVencimientos);
}
