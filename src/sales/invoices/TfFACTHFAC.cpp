/*
 * Shows the invoice history, or the provisional invoices, one record at a time, and lets the user
 * correct, save and delete them. The constructor fixes the table, the access level and the editing
 * cases, builds the pages and opens at the last record; from then on RegistroMostrado refreshes
 * what is not bound to the table. Changes pass through field handlers and then ComprobarFila,
 * which validates the row and keeps its values before and after; DespuesDeGrabarFactura uses that
 * pair to log state changes and offer to recalculate the due dates. The flag m_mostrando marks a
 * refresh in progress, so that filling controls is not taken for user input.
 */
#include "sales/invoices/TfFACTHFAC.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RejillasVista.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/ColumnasVista.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/TextoPantalla.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/BorradoFacturas.h"
#include "sales/masters/ServiciosCliente.h"
#include "stock/TMDAlmacen.h"
#include "tax/services/SituacionTBAI.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

// To be set before the window is created, since the constructor reads it and keeps the answer in
// m_provisional. Closing the window clears it.
QString ModoHistoricoFacturas;

namespace
{
Q_LOGGING_CATEGORY(lcFacturas, "tarvelo.facturas")


bool EsModoProvisional()
{
    // A substring test: the mode text may hold other words besides this one.
    return ModoHistoricoFacturas.contains(QLatin1String("Provisional"));
}

// Hand changes of these need full access to the window: they are the invoice's tax and
// accounting states, normally set by the processes that send or post it.
const QStringList& CamposDeEstado()
{
    static const QStringList c{QStringLiteral("SituacionTBAI"), QStringLiteral("SituacionSDH"),
                               QStringLiteral("Contabilizada"), QStringLiteral("EnviadaEMail")};
    return c;
}

// NO is the proposed answer, and whatever comes back other than "SI" counts as a refusal.
bool Preguntar(const QString& Pregunta)
{
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// The rows of a grid whose columns show these fields (the columns stay as they are), each value
// as the data grids show it.
void LlenarFilas(QTableWidget* Tabla, const QStringList& Columnas, const QList<QVariantMap>& Filas)
{
    // Drops the cells but keeps the header items, which carry the titles and the field names of
    // the due-date grid.
    Tabla->clearContents();
    Tabla->setRowCount(Filas.size());
    for (int f = 0; f < Filas.size(); ++f)
        for (int c = 0; c < Columnas.size(); ++c)
            Tabla->setItem(f, c, new QTableWidgetItem(TextoPantalla(Columnas[c], Filas[f].value(Columnas[c]))));
}

void LlenarTabla(QTableWidget* Tabla, const QStringList& Columnas, const QList<QVariantMap>& Filas)
{
    // Unlike LlenarFilas this also drops the headers, so the columns are set again on every fill.
    Tabla->clear();
    Tabla->setColumnCount(Columnas.size());
    Tabla->setHorizontalHeaderLabels(Columnas);
    LlenarFilas(Tabla, Columnas, Filas);
}

// The due-date grid's columns: field and title.
const std::pair<const char*, const char*> kColumnasEfectos[] = {{"NumeroOrden", "Nº Orden"},
                                                                {"FechaVencimiento", "Vencimiento"},
                                                                {"Importe", "Importe"},
                                                                {"Situacion", "Situación"},
                                                                {"FechaLiquidacionComision", "F.Liq.Com."}};

// The position in this list is the grid's logical column: filling the rows and reading back an
// edited cell both depend on it.
QStringList CamposEfectos()
{
    QStringList campos;
    for (const auto& [campo, titulo] : kColumnasEfectos)
        campos << QString::fromLatin1(campo);
    return campos;
}
} // namespace

// The base class needs the table name before m_provisional exists, so the mode is evaluated once
// for each of them. The table stays fixed for the life of the window.
TfFACTHFAC::TfFACTHFAC(QWidget* parent)
    : TfDocumento(QStringLiteral("TfFACTHFAC"), EsModoProvisional() ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA"),
                kNumeroFactura, TTipoClave::Entero32, parent)
    , m_provisional(EsModoProvisional())
{
    Textos.Titulo = m_provisional ? QStringLiteral("Facturas Provisionales") : QStringLiteral("Histórico de Facturas");
    Textos.FalloModificar =
        QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario.");
    SetCaption(Textos.Titulo);
    TXOQDatabase* db = BaseDatosPrograma();
    m_facturacion = ModuloDocumento(MDFacturacion(), m_facturacionPropia);
    TMDAlmacen* almacen = ModuloDocumento(MDAlmacen(), m_almacenPropio);
    // Created before the deletion service, which is given a plain pointer to it.
    m_vencimientos = std::make_unique<TVencimientosFactura>(db, m_facturacion);
    m_borrado = std::make_unique<TBorradoFacturas>(db, m_facturacion, almacen, ModuloDatos, m_vencimientos.get());
    // State changes go to the log category unless another receiver is put in this member.
    RegistrarCambioEstado = [](const QString& Linea) { qCInfo(lcFacturas).noquote() << Linea; };

    // Read once: a tax parameter changed later takes effect when the window is opened again.
    // Parametro goes through m_facturacion, so this must come after it is set.
    m_ajuste = {Parametro(QStringLiteral("TieneTicketBAI")), Parametro(QStringLiteral("OrganismoTributario")),
                Parametro(QStringLiteral("TieneBATUZ")), Parametro(QStringLiteral("TieneSDH"))};
    m_casos = CasosEdicionFactura(m_provisional, m_ajuste);
    const QString acceso = ModuloDatos ? ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo,
                                                                         QStringLiteral("Histórico de Facturas"),
                                                                         QStringLiteral("Silenciosa"))
                                       : QStringLiteral("Total");
    // Two separate flags, because a third kind of access is possible: neither read-only nor total.
    // Such a user may edit the invoice but not the fields of CamposDeEstado.
    m_soloLectura = acceso == QLatin1String("Solo Lectura");
    m_accesoTotal = acceso == QLatin1String("Total");

    CrearCuerpo();
    // The three "No sujeta" boxes are not bound to the field, so a cancelled edit has to put them
    // back by hand.
    Table1->DataSet()->AfterCancel = [this](TDataSet*) { MostrarBasesNoSujetas(); };
    // The column layout is saved while the grid still exists. Clearing the mode makes the next
    // window open on FACTURA unless its caller sets the mode again.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            ::GuardarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
        Action = TCloseAction::caFree;
        ModoHistoricoFacturas.clear();
    };
    Iniciar();
    if (m_soloLectura)
        Table1->SetReadOnly(true);
    AplicarCasos();
    if (Table1->Active() && !Table1->IsEmpty())
        Table1->Last();
    // Called explicitly so that the unbound controls are filled even when the table is empty and
    // there was no record to move to.
    RegistroMostrado();
    AplicarEstadoClave(false);
}

TfFACTHFAC::~TfFACTHFAC()
{
    // The handler uses this object's widgets. It is removed before the base class is torn down, so
    // that a cancel during the closing cannot reach them.
    Table1->DataSet()->AfterCancel = nullptr;
}

// The invoicing module's own reader has precedence when it is set; without it and without a data
// module the parameter is empty, which the "SI" tests read as no.
QString TfFACTHFAC::Parametro(const QString& Nombre) const
{
    if (m_facturacion->ParametroGeneralTexto)
        return m_facturacion->ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// ---------------------------------------------------------------------------------------------
// Building

void TfFACTHFAC::CrearCuerpo()
{
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* cabecera = new QWidget(Cuerpo());
    auto* filaCabecera = new QHBoxLayout(cabecera);
    for (const auto& [campo, etiqueta] : {std::pair<const char*, const char*>{"NumeroFactura", "Nº Factura"},
                                          {"Fecha", "Fecha"},
                                          {"Hora", "Hora"},
                                          {"CodigoCliente", "Cliente"}}) {
        TDBEdit* e = EditCabecera(cabecera, QString::fromLatin1(campo));
        filaCabecera->addWidget(new QLabel(QString::fromUtf8(etiqueta), cabecera));
        filaCabecera->addWidget(e);
        // m_controles maps object names to widgets. AplicarCasos finds controls by name there, so
        // one that is not registered is left out of the editing rules.
        m_controles.insert(e->objectName(), e);
        if (QLatin1String(campo) == QLatin1String("NumeroFactura"))
            EditNumeroFactura = e;
    }
    FijarNumero(EditNumeroFactura);
    layout->addWidget(cabecera);
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    CrearPaginaGeneral();
    CrearPaginaImportes();
    CrearPaginaVencimientos();
    CrearPaginaAlbaranes();
    CrearPaginasTributarias();
    // The buttons must exist before the three calls that follow, which take some of them over.
    CrearAcciones();
    CrearDocumentos();
    CrearImpresion();
    CrearAccionesTributarias();
    // These combos are not created by the page builder from a field, so they are registered by
    // hand, once the pages that create them are built.
    for (TComboBox* c : {EditCausaExencion, EditCausaBaseNoSujeta, EditClaveRegimenIVA, EditClaveRegimenIVA2})
        m_controles.insert(c->objectName(), c);
}

void TfFACTHFAC::CrearPaginaGeneral()
{
    TConstructorFicha f(PageControl1, DataSource1);
    TabGeneral = f.Pagina(
        QStringLiteral("TabGeneral"), QStringLiteral("General"),
        {{"Nombre", "Nombre"}, {"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"},
         {"CodigoPostal", "C.Postal"}, {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"},
         {"CodigoPais", "Código País"}, {"CIF", "CIF"},
         {"Origen", "Origen", TTipoCampoFicha::Lista,
          "Nacional|Intracomunitario|Intracomunitario SP|Extracomunitario|Extracomunitario SP|Inversion SP|"
          "Plaza-Exenta|REGE|Intracomunitario O"},
         {"CodigoAgrupacion", "Agrupación"}, {"CodigoAgente", "Agente"},
         {"CodigoResponsableCuenta", "Responsable de Cuenta"}, {"EmpresaContable", "Empresa Contable"},
         {"Contabilizada", "Contabilizada", TTipoCampoFicha::Lista, "SI|NO"},
         {"ContabilizadaComisiones", "Comisiones Contabilizadas", TTipoCampoFicha::Lista, "SI|NO"},
         {"EnviadaEMail", "Enviada por E-Mail", TTipoCampoFicha::Lista, "SI|NO"},
         {"Anticipo", "Anticipo", TTipoCampoFicha::Lista, "SI|NO"},
         {"EsFacturaTerceros", "Factura de Terceros", TTipoCampoFicha::Lista, "SI|NO"},
         {"VentanillaUnicaIVA", "Ventanilla Única IVA", TTipoCampoFicha::Lista, "SI|NO"},
         {"Situacion", "Factura Anulada", TTipoCampoFicha::Lista, "Normal|Anulada"},
         {"NumeroFacturaAuxiliar", "Nº Factura Auxiliar"},
         {"FechaInicioPeriodo", "Periodo Facturado desde", TTipoCampoFicha::Fecha},
         {"FechaFinalPeriodo", "hasta", TTipoCampoFicha::Fecha},
         {"NumeroFacturaRectificada", "Factura(s) Rectificada(s)"},
         {"TipoFacturaRectificativa", "Tipo Factura Rectificativa", TTipoCampoFicha::Lista, "|Sustitucion|Diferencias"},
         {"ClaveTipoFactura", "Clave Tipo Factura", TTipoCampoFicha::Lista, "|R1|R2|R3|R4|R5"}});
    // Computed for each record by RegistroMostrado and not stored in the invoice, hence a plain
    // read-only edit.
    EditFechaOperacion = new TEdit(TabGeneral);
    EditFechaOperacion->setObjectName(QStringLiteral("EditFechaOperacion"));
    EditFechaOperacion->setReadOnly(true);
    f.Agregar(TabGeneral, QStringLiteral("Fecha Operación"), EditFechaOperacion);
    if (auto* pais = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("CodigoPais")))) {
        pais->OnExit = [this](QObject*) { SalirCodigoPais(); };
        pais->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(QStringLiteral("CodigoPais")); };
    }
    if (auto* rectificada = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("NumeroFacturaRectificada"))))
        rectificada->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(QStringLiteral("NumeroFacturaRectificada")); };
    // A replaceable search; an empty filter means the whole table. It returns the chosen row's
    // key, as a single value or a list.
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro);
    };
    EditCausaExencion = new TComboBox(TabGeneral);
    EditCausaExencion->SetName(QStringLiteral("EditCausaExencion"));
    EditCausaExencion->SetItems(ElementosCausaExencion());
    f.Agregar(TabGeneral, QStringLiteral("Causa Exención"), EditCausaExencion);
    EditCausaBaseNoSujeta = new TComboBox(TabGeneral);
    EditCausaBaseNoSujeta->SetName(QStringLiteral("EditCausaBaseNoSujeta"));
    EditCausaBaseNoSujeta->SetItems(ElementosCausaBaseNoSujeta());
    f.Agregar(TabGeneral, QStringLiteral("Causa Base No Sujeta"), EditCausaBaseNoSujeta);
    pbIrA_FacturaRectificada = new TButton(TabGeneral, QStringLiteral("Ir a la Factura Rectificada"));
    pbIrA_FacturaRectificada->setObjectName(QStringLiteral("pbIrA_FacturaRectificada"));
    connect(pbIrA_FacturaRectificada, &QPushButton::clicked, this, [this] { pbIrA_FacturaRectificadaClick(); });
    f.Agregar(TabGeneral, QString(), pbIrA_FacturaRectificada);
    // The builder's map goes by field name and this one by object name.
    for (auto it = f.Controles().begin(); it != f.Controles().end(); ++it)
        m_controles.insert(it.value()->objectName(), it.value());
    // The engine's column names for the accounting flag differ from the control's.
    m_controles.insert(QStringLiteral("EditFacturaContabilizada"), f.Controles().value(QStringLiteral("Contabilizada")));
    m_controles.insert(QStringLiteral("EditFacturaContabilizadaComisiones"),
                       f.Controles().value(QStringLiteral("ContabilizadaComisiones")));
    // The same widget is registered under a second name, so that the rules reach it by either.
    m_controles.insert(QStringLiteral("cbEsFacturaTerceros"), f.Controles().value(QStringLiteral("EsFacturaTerceros")));
    m_controles.insert(QStringLiteral("EditFacturaAnulada"), f.Controles().value(QStringLiteral("Situacion")));
    if (auto* rectificada = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("NumeroFacturaRectificada"))))
        rectificada->OnExit = [this, rectificada](QObject*) {
            // The focus is still moving while the exit handler runs, so it is sent back on the
            // next turn of the event loop. With the edit as context, the call is dropped if the
            // edit is gone by then.
            if (!SalirNumeroFacturaRectificada())
                QTimer::singleShot(0, rectificada, [rectificada] { rectificada->setFocus(); });
        };
    // The combos show a text with its code, and ElegirCodigo writes just the code to the field.
    EditCausaExencion->OnChange = [this](QObject*) { ElegirCodigo(EditCausaExencion, QStringLiteral("CausaExencion")); };
    EditCausaBaseNoSujeta->OnChange = [this](QObject*) {
        ElegirCodigo(EditCausaBaseNoSujeta, QStringLiteral("CausaBaseNoSujeta"));
    };
    // The origin is locked until this item is ticked; AplicarCasos reads its state.
    auto* menuOrigen = new TPopupMenu(this);
    PermitirCambiarOrigenFactura = new TMenuItem(menuOrigen, QStringLiteral("Permitir cambiar el Origen de la factura"));
    PermitirCambiarOrigenFactura->setObjectName(QStringLiteral("PermitirCambiarOrigenFactura"));
    menuOrigen->Items()->Add(PermitirCambiarOrigenFactura);
    PermitirCambiarOrigenFactura->OnClick = [this](QObject*) { PermitirCambiarOrigenFacturaClick(); };
    menuOrigen->AsignarA(TabGeneral);
}

void TfFACTHFAC::CrearPaginaImportes()
{
    TConstructorFicha f(PageControl1, DataSource1);
    TTabSheet* pagina = f.Pagina(
        QStringLiteral("TabImportes"), QStringLiteral("Importes"),
        {{"ImporteBruto", "Importe Bruto"}, {"BaseImponible1", "Base Imponible 1"}, {"PorcentajeIVA1", "% IVA 1"},
         {"ImporteIVA1", "IVA 1"}, {"BaseImponible2", "Base Imponible 2"}, {"PorcentajeIVA2", "% IVA 2"},
         {"ImporteIVA2", "IVA 2"}, {"BaseImponible3", "Base Imponible 3"}, {"PorcentajeIVA3", "% IVA 3"},
         {"ImporteIVA3", "IVA 3"}, {"ImporteRetencionIRPF", "Retención IRPF"}, {"TotalFactura", "Total Factura"},
         {"CodigoMoneda", "Moneda"}, {"Cambio", "Cambio"}});
    // The boxes count from 0 and the bases from 1: box 0 stands for base 1, the number that is
    // stored in NBaseNoSujeta.
    for (int i = 0; i < 3; ++i) {
        EditNBaseNoSujeta[i] = new QCheckBox(QStringLiteral("No sujeta %1").arg(i + 1), pagina);
        EditNBaseNoSujeta[i]->setObjectName(QStringLiteral("EditNBaseNoSujeta%1").arg(i + 1));
        connect(EditNBaseNoSujeta[i], &QCheckBox::clicked, this, [this, i] { MarcarBaseNoSujeta(i + 1); });
        f.Agregar(pagina, QString(), EditNBaseNoSujeta[i]);
        m_controles.insert(EditNBaseNoSujeta[i]->objectName(), EditNBaseNoSujeta[i]);
    }
    EditImporteImpuestoEco = new TEdit(pagina);
    EditImporteImpuestoEco->setObjectName(QStringLiteral("EditImporteImpuestoEco"));
    // A sum over the note lines, not a column of the invoice, so there is nothing to edit.
    EditImporteImpuestoEco->setEnabled(false);
    f.Agregar(pagina, QStringLiteral("Impuesto Eco"), EditImporteImpuestoEco);
    for (auto it = f.Controles().begin(); it != f.Controles().end(); ++it)
        m_controles.insert(it.value()->objectName(), it.value());
}

void TfFACTHFAC::CrearPaginaVencimientos()
{
    TConstructorFicha f(PageControl1, DataSource1);
    TabVencimientos = f.Pagina(QStringLiteral("TabVencimientos"), QStringLiteral("Vencimientos"),
                               {{"CodigoFPago", "Forma de Pago"},
                                {"CodigoEntidad", "Entidad"},
                                {"CodigoSucursal", "Sucursal"},
                                {"DigitosControl", "D.C."},
                                {"NumeroCuenta", "Nº Cuenta"},
                                {"CodigoIBAN", "C.IBAN"},
                                {"CodigoSWIFT", "C.SWIFT"},
                                {"ImporteAnticipo", "Importe Anticipo", TTipoCampoFicha::SoloLectura}});
    const std::pair<const char*, TControlValidado> bancarios[] = {{"CodigoSucursal", TControlValidado::Sucursal},
                                                                  {"NumeroCuenta", TControlValidado::NumeroCuenta},
                                                                  {"CodigoIBAN", TControlValidado::IBAN}};
    // These three are checked on leaving them, and a refused value gets the focus back in the same
    // deferred way as the rectified invoice number. The control kind is copied into the handler,
    // which outlives this loop.
    for (const auto& [campo, control] : bancarios)
        if (auto* e = qobject_cast<TDBEdit*>(f.Controles().value(QString::fromLatin1(campo))))
            e->OnExit = [this, e, control = control](QObject*) {
                if (!SalirDatoBancario(control))
                    QTimer::singleShot(0, e, [e] { e->setFocus(); });
            };
    // Either edit opens the same bank search, which fills both fields.
    for (const char* campo : {"CodigoEntidad", "CodigoSucursal"})
        if (auto* e = qobject_cast<TDBEdit*>(f.Controles().value(QString::fromLatin1(campo))))
            e->OnDblClick = [this, campo](QObject*) { BuscarDatosDBEdit(QString::fromLatin1(campo)); };
    CrearRejillaVencimientos();
    f.Agregar(TabVencimientos, QString(), DBGrid1);
    // The signal also fires when the program fills the grid, which m_mostrando filters out. After
    // a refused change the stored values are shown again, but deferred: refilling here would
    // delete the item whose signal is still being handled.
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_mostrando && !CambiarEfecto(item->row(), item->column(), item->text()))
            QTimer::singleShot(0, this, [this] { MostrarVencimientos(); });
    });
    pbNuevo_Vencimiento = new TButton(TabVencimientos, QStringLiteral("Nuevo Vencimiento"));
    pbNuevo_Vencimiento->setObjectName(QStringLiteral("pbNuevo_Vencimiento"));
    connect(pbNuevo_Vencimiento, &QPushButton::clicked, this, [this] { pbNuevo_VencimientoClick(); });
    f.Agregar(TabVencimientos, QString(), pbNuevo_Vencimiento);
    pbEliminar_Vencimiento = new TButton(TabVencimientos, QStringLiteral("Eliminar Vencimiento"));
    pbEliminar_Vencimiento->setObjectName(QStringLiteral("pbEliminar_Vencimiento"));
    connect(pbEliminar_Vencimiento, &QPushButton::clicked, this, [this] { pbEliminar_VencimientoClick(); });
    f.Agregar(TabVencimientos, QString(), pbEliminar_Vencimiento);
    for (auto it = f.Controles().begin(); it != f.Controles().end(); ++it)
        m_controles.insert(it.value()->objectName(), it.value());
}

void TfFACTHFAC::CrearRejillaVencimientos()
{
    DBGrid1 = new QTableWidget(TabVencimientos);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumnCount(int(std::size(kColumnasEfectos)));
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        auto* titulo = new QTableWidgetItem(QString::fromUtf8(kColumnasEfectos[c].second));
        // The field name travels with the header item, so that a column can be recognised by it
        // whatever its title or position.
        titulo->setData(RolCampoColumna, QString::fromLatin1(kColumnasEfectos[c].first));
        DBGrid1->setHorizontalHeaderItem(c, titulo);
    }
    // Moving a section changes its visual place alone; the logical index reported by itemChanged
    // still matches kColumnasEfectos.
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* restaurar = new QAction(QStringLiteral("&Restaurar Configuración Original Rejilla"), DBGrid1);
    restaurar->setObjectName(QStringLiteral("RestaurarConfiguracinOriginalRejilla1"));
    connect(restaurar, &QAction::triggered, this, [this] { RestaurarConfiguracinOriginalRejilla1Click(); });
    DBGrid1->addAction(restaurar);
    // Comes last because the saved layout is applied to columns that must already exist.
    if (ModuloDatos)
        ::AplicarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
}

void TfFACTHFAC::RestaurarConfiguracinOriginalRejilla1Click(QObject*)
{
    if (!ModuloDatos)
        return;
    try {
        ::EliminarConfiguracionGrid(*ModuloDatos, Name(), DBGrid1);
    } catch (const EAbort&) {
        // FILTRO could not be opened: nothing to delete.
    }
}

void TfFACTHFAC::CrearPaginaAlbaranes()
{
    TConstructorFicha f(PageControl1, DataSource1);
    TabAlbaranes = f.Pagina(QStringLiteral("TabAlbaranes"), QStringLiteral("Albaranes"), {});
    LAlbaran = new QTableWidget(TabAlbaranes);
    LAlbaran->setObjectName(QStringLiteral("LAlbaran"));
    // The notes are shown for information; their lines are not edited from this window.
    LAlbaran->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.Agregar(TabAlbaranes, QString(), LAlbaran);
}

void TfFACTHFAC::MostrarAvisosTBAI(const QVariantMap& Fila)
{
    // "Enviado-Parcial", "Modificado-Parcial" and "Anulado-Parcial" bring the warnings of the last
    // answer. For the other states the label is emptied, so that it does not keep those of the
    // previous invoice.
    const bool parcial = Fila.value(QStringLiteral("SituacionTBAI")).toString().endsWith(QLatin1String("-Parcial"));
    LabelAvisosTBAI->setText(parcial && fGENEINIC && fGENEINIC->Database
                                 ? situaciontbai::AvisosUltimaRespuesta(fGENEINIC->Database->Conexion(),
                                                                        Fila.value(kNumeroFactura).toInt())
                                 : QString());
}

void TfFACTHFAC::CrearPaginasTributarias()
{
    TConstructorFicha f(PageControl1, DataSource1);
    TabTicketBAI = f.Pagina(
        QStringLiteral("TabTicketBAI"), QStringLiteral("Ticket BAI"),
        {{"NumeroFacturaAnterior", "Nº Factura Anterior", TTipoCampoFicha::SoloLectura},
         {"SituacionTBAI", "Situación TicketBAI", TTipoCampoFicha::Lista,
          "|Pendiente|Enviado-Correcto|Enviado-Incorrecto|Enviado-Parcial|Anulado-Correcto|Anulado-Incorrecto|"
          "Anulado-Parcial|Modificado-Correcto|Modificado-Incorrecto|Modificado-Parcial|"
          "Duplicado - pendiente de verificar"},
         {"FirmaFactura", "Firma", TTipoCampoFicha::SoloLectura}});
    EditClaveRegimenIVA = new TComboBox(TabTicketBAI);
    EditClaveRegimenIVA->SetName(QStringLiteral("EditClaveRegimenIVA"));
    EditClaveRegimenIVA->SetItems(ElementosClaveRegimenIVA(false));
    f.Agregar(TabTicketBAI, QStringLiteral("Clave Régimen IVA"), EditClaveRegimenIVA);
    LabelAvisosTBAI = new QLabel(TabTicketBAI);
    LabelAvisosTBAI->setObjectName(QStringLiteral("LabelAvisosTBAI"));
    LabelAvisosTBAI->setWordWrap(true);
    f.Agregar(TabTicketBAI, QStringLiteral("Avisos de la Hacienda"), LabelAvisosTBAI);
    for (auto it = f.Controles().begin(); it != f.Controles().end(); ++it)
        m_controles.insert(it.value()->objectName(), it.value());

    // The SDH page has its own builder, so that its controls are collected apart from those of the
    // TicketBAI page.
    TConstructorFicha s(PageControl1, DataSource1);
    TabSDH = s.Pagina(QStringLiteral("TabSDH"), QStringLiteral("SDH"),
                      {{"SituacionSDH", "Situación SDH", TTipoCampoFicha::Lista,
                        "|Enviado-Pendiente|Enviado-Correcto|Enviado-Incorrecto|Enviado-Parcial|Anulado-Pendiente|"
                        "Anulado-Correcto|Anulado-Incorrecto|Anulado-Parcial|Modificado-Pendiente|"
                        "Modificado-Correcto|Modificado-Incorrecto|Modificado-Parcial"}});
    EditClaveRegimenIVA2 = new TComboBox(TabSDH);
    EditClaveRegimenIVA2->SetName(QStringLiteral("EditClaveRegimenIVA2"));
    EditClaveRegimenIVA2->SetItems(ElementosClaveRegimenIVA(true));
    s.Agregar(TabSDH, QStringLiteral("Clave Régimen IVA"), EditClaveRegimenIVA2);
    for (auto it = s.Controles().begin(); it != s.Controles().end(); ++it)
        m_controles.insert(it.value()->objectName(), it.value());
    // Both combos write the same field, ClaveRegimenIVA. MostrarCombos sets them to the same
    // index, so the two lists have to keep the same order.
    EditClaveRegimenIVA->OnChange = [this](QObject*) {
        ElegirCodigo(EditClaveRegimenIVA, QStringLiteral("ClaveRegimenIVA"));
    };
    EditClaveRegimenIVA2->OnChange = [this](QObject*) {
        ElegirCodigo(EditClaveRegimenIVA2, QStringLiteral("ClaveRegimenIVA"));
    };
    // The pages are built even when hidden: other methods use their controls without testing for
    // them.
    TabTicketBAI->SetTabVisible(m_ajuste.TieneTicketBAI == QLatin1String("SI"));
    TabSDH->SetTabVisible(m_ajuste.TieneSDH == QLatin1String("SI"));
}

void TfFACTHFAC::CrearAcciones()
{
    // The navigator's command buttons, created disabled: the tax actions, rectification,
    // cancellation and the Word document take theirs over when they are built (see
    // AccionesTributariasFactura.cpp, TfFACTHFACDocumentos.cpp, TfFACTHFACImpresion.cpp).
    const std::pair<const char*, const char*> acciones[] = {
        {"pbGenerar_FacturaRectificativa", "Rectificar"}, {"pbAnular_Factura", "Anular la Factura Actual"},
        {"pbEnviar_Alta", "Enviar"},                      {"pbEnviar2_Zuzendu", "Zuzendu"},
        {"pbImprimir", "Imprimir"},                       {"pbMailing_EnviarEMail", "E-Mail"},
        {"pbFacturaE", "Factura-e"},                      {"pbWord_Documento", "Documento"},
        {"pbExportar_EDI", "EDI"},                        {"pbEnviar_ZOVENET", "Zove Net"},
        {"pb_FTP", "FTP"}};
    for (const auto& [nombre, texto] : acciones) {
        auto* b = new TButton(PanelNavegador, QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setEnabled(false);
        FijarAlign(b, alLeft);
        AccionesPendientes << b;
        // Kept in a member because RegistroMostrado decides for each record whether it is visible.
        if (QLatin1String(nombre) == QLatin1String("pbEnviar2_Zuzendu"))
            pbEnviar2_Zuzendu = b;
    }
    pbEnviar2_Zuzendu->setVisible(false);
    pb_VerPDF = new TButton(PanelNavegador, QStringLiteral("Ver PDF"));
    pb_VerPDF->setObjectName(QStringLiteral("pb_VerPDF"));
    FijarAlign(pb_VerPDF, alLeft);
    connect(pb_VerPDF, &QPushButton::clicked, this, [this] { pb_VerPDFClick(); });
    pb_VerFirma = new TButton(PanelNavegador, QStringLiteral("Ver Firma"));
    pb_VerFirma->setObjectName(QStringLiteral("pb_VerFirma"));
    FijarAlign(pb_VerFirma, alLeft);
    connect(pb_VerFirma, &QPushButton::clicked, this, [this] { pb_VerFirmaClick(); });
    // The invoice's documents window shows its stored PDFs in its own viewer.
    VisorPDF = [this](const QString& Archivo) {
        // The extracted copy is not needed, as the documents window works from the stored one; it
        // is removed so that no temporary file is left behind.
        QFile::remove(Archivo);
        if (ModuloDatos)
            ModuloDatos->DocumentacionElectronica(NombreTabla(), ClaveActual());
    };
    // Replaceable like VisorPDF; MostrarAdjunto calls it after the user has agreed.
    AbrirConAplicacion = [](const QString& Archivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(Archivo)); };
    pbBorrar_DocumentoWord = new TButton(PanelNavegador, QStringLiteral("Borrar Documento"));
    pbBorrar_DocumentoWord->setObjectName(QStringLiteral("pbBorrar_DocumentoWord"));
    FijarAlign(pbBorrar_DocumentoWord, alLeft);
    connect(pbBorrar_DocumentoWord, &QPushButton::clicked, this, [this] { pbBorrar_DocumentoWordClick(); });
    EliminacionMultiple = EliminacionMultiple1;
}

// ---------------------------------------------------------------------------------------------
// Editing cases and state

void TfFACTHFAC::AplicarCasos()
{
    // Goes through the rule table, not the widgets: a rule whose control this window does not have
    // is passed over.
    for (const TControlFactura& c : ControlesFactura()) {
        QWidget* w = m_controles.value(QString::fromLatin1(c.Nombre));
        if (!w)
            continue;
        // The restrictions add up: the label must allow editing in the current cases, the window
        // must not be read-only and, for state fields, the access must be total.
        bool editable = EditablePorEtiqueta(c.Etiqueta, m_casos) && !m_soloLectura;
        if (CamposDeEstado().contains(QString::fromLatin1(c.Campo)) && !m_accesoTotal)
            editable = false;
        // The due-date grid stays enabled so that it can be scrolled and selected in any case.
        // Whether its cells can be edited is settled by the edit triggers in MostrarVencimientos.
        if (auto* rejilla = qobject_cast<QTableWidget*>(w))
            rejilla->setEnabled(true);
        else
            w->setEnabled(editable);
    }
    // With TicketBAI, a provisional invoice keeps only its VAT regime editable on that tab.
    if (m_provisional && m_ajuste.TieneTicketBAI == QLatin1String("SI"))
        for (QWidget* w : TabTicketBAI->findChildren<QWidget*>())
            if (w != EditClaveRegimenIVA && (qobject_cast<TDBEdit*>(w) || qobject_cast<TDBComboBox*>(w)))
                w->setEnabled(false);
    // Runs after the rules, and can only narrow them: the combo stays enabled if they allowed it
    // and the menu item is ticked too.
    if (QWidget* origen = m_controles.value(QStringLiteral("EditOrigen")))
        if (auto* combo = qobject_cast<TDBComboBox*>(origen))
            combo->setEnabled(combo->isEnabled() && PermitirCambiarOrigenFactura->Checked());
}

void TfFACTHFAC::AplicarEstadoClave(bool Editable)
{
    // The number is the key of the record, so it can be typed only while inserting.
    if (EditNumeroFactura)
        EditNumeroFactura->setEnabled(Editable && Estado() == TEstadoMaestro::Insercion);
    // This window never adds an invoice.
    if (pbAgregar)
        pbAgregar->setEnabled(false);
    if (Agregar)
        Agregar->SetEnabled(false);
    // Applied on every change of state, since the base class may have enabled these again.
    if (m_soloLectura) {
        if (pbEliminar)
            pbEliminar->setEnabled(false);
        if (Eliminar1)
            Eliminar1->SetEnabled(false);
        if (EliminacionMultiple1)
            EliminacionMultiple1->SetEnabled(false);
        if (pbBorrar_DocumentoWord)
            pbBorrar_DocumentoWord->setEnabled(false);
    }
    // Has to follow the general settings above, because it narrows the deletion buttons further
    // for the current record.
    if (Estado() == TEstadoMaestro::Consulta)
        AplicarReglaEliminacion();
}

// With TicketBAI or SDH, whether an invoice may be deleted depends on the invoice itself. Multiple
// deletion is then switched off, and the single one follows FacturaEliminable. Without either of
// them the buttons keep the state they had.
void TfFACTHFAC::AplicarReglaEliminacion()
{
    if (m_soloLectura || !Table1->Active())
        return;
    const bool encadenadas = !m_provisional && (m_ajuste.TieneTicketBAI == QLatin1String("SI") ||
                                                m_ajuste.TieneSDH == QLatin1String("SI"));
    if (!encadenadas)
        return;
    if (EliminacionMultiple1)
        EliminacionMultiple1->SetEnabled(false);
    const QVariantMap f = ValoresFila();
    // FuncionSerie must belong to the current record; RegistroMostrado sets it before calling this
    // method. The first argument is false because provisional invoices have already returned
    // above.
    const bool eliminable = !Table1->IsEmpty() &&
                            FacturaEliminable(false, m_ajuste.TieneTicketBAI, m_ajuste.TieneSDH,
                                              f.value(QStringLiteral("EsFacturaTerceros")).toString(), FuncionSerie,
                                              f.value(QStringLiteral("NumeroFacturaAnterior")).toInt());
    if (pbEliminar)
        pbEliminar->setEnabled(eliminable);
    if (Eliminar1)
        Eliminar1->SetEnabled(eliminable);
}

QVariantMap TfFACTHFAC::ValoresFila() const
{
    // Empty when the table is closed: the callers then read zeros and empty texts instead of
    // failing.
    return Table1->Active() ? ValoresRegistro(Table1->DataSet()) : QVariantMap();
}

// ---------------------------------------------------------------------------------------------
// Record display

void TfFACTHFAC::RegistroMostrado()
{
    // The refresh touches controls and fields that can notify back; the flag stops it from
    // entering itself.
    if (m_mostrando || !Table1->Active())
        return;
    m_mostrando = true;
    const QVariantMap f = ValoresFila();
    // A due date still being filled in belongs to one invoice. With a draft for 1200, moving to
    // 1201 discards it, while refreshing 1200 keeps it.
    if (m_efectoNuevo.value(QStringLiteral("NumeroEfecto")) != f.value(kNumeroFactura))
        m_efectoNuevo.clear();
    // While the row is edited DatosAnteriores keeps the values it had when the edit began.
    if (Table1->State() == dsBrowse)
        DatosAnteriores = f;
    // The series and its function are derived from the number; deletion and validation use the
    // result.
    if (ModuloDatos && !Table1->IsEmpty()) {
        const int serie = ModuloDatos->GetSerie(f.value(kNumeroFactura).toString(), TFuncionSerie::NombreDe(TFuncionSerie::Facturas));
        FuncionSerie = ModuloDatos->GetFuncionSerie(serie);
    }
    const TReglaCIFFactura cif =
        ReglaCIFFactura(m_provisional, m_ajuste, f.value(QStringLiteral("SituacionTBAI")).toString());
    // When the rule does not apply, the CIF edit stays as AplicarCasos left it.
    if (cif.Aplica) {
        pbEnviar2_Zuzendu->setVisible(cif.ZuzenduVisible);
        if (QWidget* e = m_controles.value(QStringLiteral("EditCIF")))
            e->setEnabled(cif.CIFEditable && !m_soloLectura);
    }
    // The stored PDF is offered if the parameter says that e-mailed PDFs are kept and this invoice
    // was in fact e-mailed.
    const bool conPDF = m_facturacion->ParametroTexto(QStringLiteral("GuardarFraPDFEmailBD")) == QLatin1String("SI") &&
                        f.value(QStringLiteral("EnviadaEMail")).toString() == QLatin1String("SI");
    pb_VerPDF->setEnabled(conPDF);
    pb_VerFirma->setEnabled(conPDF);
    const QString rectificada = f.value(QStringLiteral("NumeroFacturaRectificada")).toString();
    pbIrA_FacturaRectificada->setEnabled(!rectificada.trimmed().isEmpty());
    MostrarAccionesTributarias();
    MostrarAvisosTBAI(f);
    MostrarVencimientos();
    MostrarLineas();
    MostrarDocumentos();
    MostrarImpresion();
    MostrarCombos();
    MostrarBasesNoSujetas();
    MostrarImporteImpuestoEco();
    // For a provisional invoice the operation date is asked for with an extra option, as its lines
    // are linked in another way. No date at all leaves the edit blank.
    const QDateTime operacion =
        Table1->IsEmpty() ? QDateTime()
                          : m_facturacion->FechaUltimaOperacion(f.value(kNumeroFactura).toInt(),
                                                                m_provisional ? QStringLiteral("TablaLAlbaran=Memo")
                                                                              : QString());
    EditFechaOperacion->setText(EsFechaVacia(operacion) ? QString() : operacion.date().toString(QStringLiteral("dd/MM/yyyy")));
    if (Estado() == TEstadoMaestro::Consulta)
        AplicarReglaEliminacion();
    m_mostrando = false;
}

void TfFACTHFAC::MostrarVencimientos()
{
    QString error;
    // Starts from a blank selection, so that with an empty table nothing of the previous invoice
    // stays behind; a blank Tabla also makes the grid read-only.
    m_efectos = TEfectosFactura();
    if (!Table1->IsEmpty() && !m_vencimientos->Elegir(ValoresFila(), m_provisional, m_efectos, error))
        MensajeAviso(error);
    // The previous value is restored at the end instead of false, because this also runs inside
    // RegistroMostrado, whose own refresh is not over yet.
    const bool mostrando = m_mostrando;
    m_mostrando = true;
    m_filasEfectos = m_vencimientos->Leer(m_efectos);
    QList<QVariantMap> filas = m_filasEfectos;
    // The draft is always the last row: with 3 stored due dates it is row 3, equal to
    // m_filasEfectos.size(). CambiarEfecto recognises it by that.
    if (!m_efectoNuevo.isEmpty())
        filas << m_efectoNuevo;
    LlenarFilas(DBGrid1, CamposEfectos(), filas);
    const bool editable = GrillaEfectosEditable();
    DBGrid1->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // The order number identifies the due date when it is deleted, so its column cannot be edited.
    for (int f = 0; f < DBGrid1->rowCount(); ++f)
        DBGrid1->item(f, 0)->setFlags(DBGrid1->item(f, 0)->flags() & ~Qt::ItemIsEditable);
    // One draft at a time: no new due date until the pending one is stored or discarded.
    pbNuevo_Vencimiento->setEnabled(editable && m_efectoNuevo.isEmpty());
    pbEliminar_Vencimiento->setEnabled(editable && !m_filasEfectos.isEmpty());
    m_mostrando = mostrando;
    QPalette paleta = DBGrid1->palette();
    // Red marks the due dates that are payments; the normal colour has to be put back for the next
    // invoice.
    paleta.setColor(QPalette::Text, m_efectos.Pago() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    DBGrid1->setPalette(paleta);
}

bool TfFACTHFAC::GrillaEfectosEditable() const
{
    // An empty Tabla means that no table of due dates was chosen for this invoice, so there is
    // nowhere to write a change.
    return !m_provisional && !m_soloLectura && !m_efectos.Tabla.isEmpty() &&
           EditablePorEtiqueta(13, m_casos);
}

void TfFACTHFAC::pbNuevo_VencimientoClick(QObject*)
{
    // Checked again although the button is disabled in these cases, since the method can also be
    // called directly.
    if (!GrillaEfectosEditable() || !m_efectoNuevo.isEmpty())
        return;
    QVariantMap nuevo;
    QString aviso;
    if (!m_vencimientos->ValoresNuevoEfecto(m_efectos, ValoresFila(), nuevo, aviso)) {
        // The service may decline without a message, in which case nothing is shown.
        if (!aviso.isEmpty())
            MensajeAviso(aviso);
        return;
    }
    // A copy of the last due date is complete; one from the invoice waits for its date and amount.
    QString error;
    if (TVencimientosFactura::ComprobarEfecto(nuevo, QString(), m_efectos.Situaciones).isEmpty()) {
        if (!m_vencimientos->GrabarEfecto(m_efectos, nuevo, true, error))
            MensajeAviso(error);
    } else {
        // Held in memory and not written. It appears as the last row, and CambiarEfecto stores it
        // once its columns are complete.
        m_efectoNuevo = nuevo;
    }
    MostrarVencimientos();
}

void TfFACTHFAC::pbEliminar_VencimientoClick(QObject*)
{
    const int fila = DBGrid1->currentRow();
    // The upper limit leaves out the draft row, which is not in m_filasEfectos and has nothing
    // stored to delete.
    if (!GrillaEfectosEditable() || fila < 0 || fila >= m_filasEfectos.size())
        return;
    const QVariantMap efecto = m_filasEfectos[fila];
    const QString grupo = m_vencimientos->AvisoAgrupacion(m_efectos, efecto);
    // Belonging to a group is announced, but does not prevent the deletion.
    if (!grupo.isEmpty())
        MensajeAviso(grupo);
    if (!Preguntar(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return;
    QString error;
    if (!m_vencimientos->EliminarEfecto(m_efectos, efecto.value(QStringLiteral("NumeroOrden")).toInt(), error))
        MensajeAviso(error);
    MostrarVencimientos();
}

// Takes the text typed in a cell, converts it by column, checks it and writes the due date. False
// makes the caller show the stored values again; true means the change was accepted, though a
// draft may still be waiting for other columns.
bool TfFACTHFAC::CambiarEfecto(int Fila, int Columna, const QString& Texto)
{
    static const QStringList columnas = CamposEfectos();
    // With 3 stored rows, row 3 is the draft if there is one; without a draft the same index is
    // out of range and refused below.
    const bool nuevo = Fila == m_filasEfectos.size() && !m_efectoNuevo.isEmpty();
    if (!GrillaEfectosEditable() || Columna <= 0 || Columna >= columnas.size() ||
        (!nuevo && (Fila < 0 || Fila >= m_filasEfectos.size())))
        return false;
    QVariantMap efecto = nuevo ? m_efectoNuevo : m_filasEfectos[Fila];
    const QString columna = columnas[Columna];
    if (columna.startsWith(QLatin1String("Fecha"))) {
        const QDate d = QDate::fromString(Texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // Text that is not a real date, such as 31/02/2025, becomes null, and the check below
        // decides whether the column may be null.
        efecto[columna] = d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    } else if (columna == QLatin1String("Importe")) {
        TImporte importe;
        // An unreadable amount becomes null too, instead of passing as zero.
        efecto[columna] = TImporte::Leer(Texto.trimmed(), importe) ? importe.AVariant() : QVariant();
    } else {
        efecto[columna] = Texto;
    }
    // The commission settlement date is not checked, so it can be emptied.
    const QString aviso = columna == QLatin1String("FechaLiquidacionComision")
                              ? QString()
                              : TVencimientosFactura::ComprobarEfecto(efecto, columna, m_efectos.Situaciones);
    if (!aviso.isEmpty()) {
        MensajeAviso(aviso);
        return false;
    }
    if (nuevo) {
        // The draft keeps this change before its completeness is tested; otherwise its date would
        // be lost by the time the amount is typed.
        m_efectoNuevo = efecto;
        if (!TVencimientosFactura::ComprobarEfecto(efecto, QString(), m_efectos.Situaciones).isEmpty())
            return true; // still waiting for its other columns
    } else {
        const QString grupo = m_vencimientos->AvisoAgrupacion(m_efectos, efecto);
        if (!grupo.isEmpty())
            MensajeAviso(grupo);
    }
    QString error;
    // A draft that could not be written stays in m_efectoNuevo, so the user can correct it and try
    // again.
    if (!m_vencimientos->GrabarEfecto(m_efectos, efecto, nuevo, error)) {
        MensajeAviso(error);
        return false;
    }
    if (nuevo)
        m_efectoNuevo.clear();
    // Deferred because the grid is still inside the change of this cell, and the refresh replaces
    // its items.
    QTimer::singleShot(0, this, [this] { MostrarVencimientos(); });
    return true;
}

void TfFACTHFAC::MostrarLineas()
{
    QList<QVariantMap> filas;
    // Zero stands for no record; the query is then skipped and the grid is filled with no rows.
    const int numero = Table1->IsEmpty() ? 0 : Table1->FieldByName(kNumeroFactura)->Value().toInt();
    if (numero != 0) {
        // One of two fixed column names goes into the statement; the invoice number itself is
        // bound.
        const QString columna = m_provisional ? QStringLiteral("NumeroFacturaProvisional") : kNumeroFactura;
        const TSqlResult r = Table1->DataSet() ? fGENEINIC->Database->Conexion().Execute(
                                                     QStringLiteral("SELECT NumeroAlbaran, Linea, CodigoArticulo, "
                                                                    "Descripcion, Cantidad, Precio, Importe FROM "
                                                                    "LALBARAN WHERE ") +
                                                         columna + QStringLiteral(" = ? ORDER BY NumeroAlbaran, Linea"),
                                                     {numero})
                                               : TSqlResult();
        for (const auto& fila : r.rows) {
            QVariantMap m;
            for (int i = 0; i < r.columns.size(); ++i)
                m.insert(r.columns[i].name, fila[i]);
            filas << m;
        }
    }
    // Runs without rows as well, to clear the lines of the record shown before.
    LlenarTabla(LAlbaran,
                {QStringLiteral("NumeroAlbaran"), QStringLiteral("Linea"), QStringLiteral("CodigoArticulo"),
                 QStringLiteral("Descripcion"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                 QStringLiteral("Importe")},
                filas);
}

void TfFACTHFAC::MostrarCombos()
{
    const QVariantMap f = ValoresFila();
    // Without the blockers, setting an index could look like a choice of the user and write to the
    // row.
    const QSignalBlocker b1(EditCausaExencion), b2(EditCausaBaseNoSujeta), b3(EditClaveRegimenIVA),
        b4(EditClaveRegimenIVA2);
    const int regimen = IndiceClaveRegimenIVA(f.value(QStringLiteral("ClaveRegimenIVA")).toString());
    EditClaveRegimenIVA->SetItemIndex(regimen);
    EditClaveRegimenIVA2->SetItemIndex(regimen);
    // The index shown now is passed too, as IndiceCausaExencion takes it into account; the other
    // combos depend on the field alone.
    EditCausaExencion->SetItemIndex(
        IndiceCausaExencion(f.value(QStringLiteral("CausaExencion")).toString(), EditCausaExencion->ItemIndex()));
    EditCausaBaseNoSujeta->SetItemIndex(IndiceCausaBaseNoSujeta(f.value(QStringLiteral("CausaBaseNoSujeta")).toString()));
}

void TfFACTHFAC::MostrarBasesNoSujetas()
{
    if (!Table1->Active())
        return;
    const int n = Table1->IsEmpty() ? 0 : Table1->FieldByName(QStringLiteral("NBaseNoSujeta"))->Value().toInt();
    // The field holds a single number, so at most one box is ticked: 2 ticks the second, and 0
    // clears all three.
    for (int i = 0; i < 3; ++i)
        EditNBaseNoSujeta[i]->setChecked(n == i + 1);
}

void TfFACTHFAC::MostrarImporteImpuestoEco()
{
    double eco = 0;
    if (!Table1->IsEmpty()) {
        // Adds up the lines numbered 9000 and above. Without such lines SUM gives null, which is
        // read as 0.
        const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
            QStringLiteral("SELECT SUM(Importe) FROM LALBARAN WHERE NumeroFactura = ? AND Linea >= 9000"),
            {Table1->FieldByName(kNumeroFactura)->Value()});
        if (r.ok && !r.rows.isEmpty())
            eco = r.rows[0][0].toDouble();
    }
    // Two decimals in Spanish format: 12.5 is shown as "12,50" with a trailing space.
    EditImporteImpuestoEco->setText(QLocale(QLocale::Spanish).toString(eco, 'f', 2) + QLatin1Char(' '));
}

void TfFACTHFAC::CampoCabeceraCambiado(TField* Campo)
{
    // No field means that the record as a whole changed, not one of its values.
    if (!Campo) {
        RegistroMostrado();
        return;
    }
    // An accounted invoice keeps its origin: the accounting entry was made from it.
    if (Campo->FieldName() == QLatin1String("Origen") && Table1->State() == dsEdit &&
        Table1->FieldByName(QStringLiteral("Contabilizada"))->AsString() == QLatin1String("SI")) {
        // The message and the cancel wait until the change notification is over, as cancelling
        // inside it would undo the row while the field is still being set. The state is tested
        // again because the edit may have ended in the meantime.
        QTimer::singleShot(0, this, [this] {
            MensajeInformacion(QStringLiteral("No es posible realizar esta acción si la factura ya está contabilizada"));
            if (Table1->State() == dsEdit)
                Table1->Cancel();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Field handlers

bool TfFACTHFAC::SalirNumeroFacturaRectificada()
{
    // Nothing can have changed outside an edit, so moving through the fields while browsing checks
    // nothing.
    if (Table1->State() != dsEdit && Table1->State() != dsInsert)
        return true;
    // Leaving the field to press Cancel must not bring up a warning about a value that is about to
    // be discarded.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    TField* campo = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"));
    const QString ordenada = OrdenarListaFacturasRectificadas(campo->AsString());
    // Written only when the order really changes, which spares a needless change of the field.
    if (ordenada != campo->AsString())
        campo->SetValue(ordenada);
    // Read after the ordered list is set, so that the validation works on that one. The validation
    // may change this copy, and the loop below carries the type and the key back to the row.
    QVariantMap fila = ValoresFila();
    const bool ok = ValidarDatosFactura(fila, TControlValidado::NumeroFacturaRectificada, EntornoValidacion());
    for (const char* c : {"TipoFacturaRectificativa", "ClaveTipoFactura"}) {
        TField* f = Table1->FieldByName(QString::fromLatin1(c));
        if (f->AsString() != fila.value(QString::fromLatin1(c)).toString())
            f->SetValue(fila.value(QString::fromLatin1(c)));
    }
    return ok;
}

// Only the verdict counts here: the row copy is not written back. False makes the edit recover the
// focus.
bool TfFACTHFAC::SalirDatoBancario(TControlValidado Control)
{
    if ((Table1->State() != dsEdit && Table1->State() != dsInsert) || QApplication::focusWidget() == pbCancelar)
        return true;
    QVariantMap fila = ValoresFila();
    return ValidarDatosFactura(fila, Control, EntornoValidacion());
}

void TfFACTHFAC::BuscarDatosDBEdit(const QString& Campo)
{
    if (!Table1->Active() || Table1->IsEmpty() || m_soloLectura || !EditarCabecera())
        return;
    // A search may return a whole key or a single value; for a list its first column is taken.
    const auto primero = [](const QVariant& v) {
        return v.typeId() == QMetaType::QVariantList ? v.toList().value(0).toString() : v.toString();
    };
    try {
        if (Campo == QLatin1String("CodigoEntidad") || Campo == QLatin1String("CodigoSucursal")) {
            // The key of ENTIDAD is bank and branch. Both are written together, so that the pair
            // stays consistent whichever edit was clicked.
            const QVariantList banco = Buscar(QStringLiteral("ENTIDAD"), QString()).toList();
            if (!banco.isEmpty()) {
                Table1->FieldByName(QStringLiteral("CodigoEntidad"))->SetValue(banco.value(0));
                Table1->FieldByName(QStringLiteral("CodigoSucursal"))->SetValue(banco.value(1));
            }
        } else if (Campo == QLatin1String("NumeroFacturaRectificada")) {
            // The customer code is a number read from the row: the condition holds no typed text.
            const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
            const QString factura =
                primero(Buscar(QStringLiteral("FACTURA"), QStringLiteral("CodigoCliente = %1").arg(cliente)));
            TField* lista = Table1->FieldByName(Campo);
            // The pick is appended to the list: "101,105" and a pick of 107 give "101,105,107",
            // while picking 105 again changes nothing.
            QStringList numeros = lista->AsString().split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (!factura.isEmpty() && !numeros.contains(factura)) {
                numeros << factura;
                lista->SetValue(numeros.join(QLatin1Char(',')));
            }
        } else if (Campo == QLatin1String("CodigoPais")) {
            const QString pais = primero(Buscar(QStringLiteral("PAIS"), QString()));
            if (!pais.isEmpty())
                Table1->FieldByName(Campo)->SetValue(pais);
        }
    } catch (const std::exception&) {
        // A value the row refuses leaves the field as it was.
    }
}

void TfFACTHFAC::SalirCodigoPais()
{
    if (Table1->State() != dsEdit && Table1->State() != dsInsert)
        return;
    TField* pais = Table1->FieldByName(QStringLiteral("Pais"));
    const QString codigo = Table1->FieldByName(QStringLiteral("CodigoPais"))->AsString();
    // While editing, a country name already there is respected; while inserting, the code's name
    // replaces it.
    if (codigo.isEmpty() || (Table1->State() == dsEdit && !pais->AsString().isEmpty()))
        return;
    pais->SetValue(NombrePais(fGENEINIC->Database->Conexion(), codigo));
}

void TfFACTHFAC::MarcarBaseNoSujeta(int Base)
{
    if (Table1->IsEmpty() || m_soloLectura)
        return;
    // The box is not bound, so a click while browsing has to open the edit itself.
    if (Table1->State() == dsBrowse)
        Table1->Edit();
    // Unticking stores 0; ticking stores the number of the base, which replaces any other that was
    // marked.
    const int n = EditNBaseNoSujeta[Base - 1]->isChecked() ? Base : 0;
    Table1->FieldByName(QStringLiteral("NBaseNoSujeta"))->SetValue(n);
    // A base that is not subject bears no VAT or surcharge: for base 2 it sets PorcentajeIVA2,
    // ImporteIVA2, PorcentajeRgo2 and ImporteRgo2 to zero. Unticking does not bring the old values
    // back.
    if (n != 0)
        for (const char* c : {"PorcentajeIVA%1", "ImporteIVA%1", "PorcentajeRgo%1", "ImporteRgo%1"})
            Table1->FieldByName(QString::fromLatin1(c).arg(n))->SetValue(0);
    // Redraws from the field, which unticks the box of the base marked before.
    MostrarBasesNoSujetas();
}

void TfFACTHFAC::ElegirCodigo(TComboBox* Combo, const QString& Campo)
{
    // While a record is being shown, a combo changes because of the program; writing then would
    // open an edit that nobody asked for.
    if (m_mostrando || Table1->IsEmpty() || m_soloLectura)
        return;
    try {
        if (Table1->State() == dsBrowse)
            Table1->Edit();
        Table1->FieldByName(Campo)->SetValue(CodigoElementoCombo(Combo->currentText()));
    } catch (const std::exception&) {
        // The field keeps its value, as after any refused change of a combo box.
    }
}

void TfFACTHFAC::PermitirCambiarOrigenFacturaClick(QObject*)
{
    PermitirCambiarOrigenFactura->SetChecked(!PermitirCambiarOrigenFactura->Checked());
    // The rules are applied again in full, so that unticking the item locks the origin at once.
    AplicarCasos();
}

void TfFACTHFAC::pbIrA_FacturaRectificadaClick(QObject*)
{
    const QString lista = Table1->FieldByName(QStringLiteral("NumeroFacturaRectificada"))->AsString().trimmed();
    if (lista.isEmpty())
        return;
    bool ok = false;
    // Of a list such as "101,105" the window goes to the first, 101.
    const int primera = lista.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    // The key search runs only for a valid number; on success it moves this same window to that
    // invoice.
    if (!ok || !Table1->FindKey({primera}))
        MensajeInformacion(QStringLiteral("El registro solicitado no existe"));
}

void TfFACTHFAC::pb_VerPDFClick(QObject*)
{
    // Extracts the stored file to disk and passes on its name; an empty name makes MostrarAdjunto
    // do nothing.
    if (ModuloDatos && !Table1->IsEmpty())
        MostrarAdjunto(ModuloDatos->GetArchivoEnBLOBTAB(NombreTabla(), ClaveActual(), QStringLiteral("PDFEMail")));
}

void TfFACTHFAC::pb_VerFirmaClick(QObject*)
{
    // The signature is kept beside the PDF under its own object name. Its type decides how
    // MostrarAdjunto opens it.
    if (ModuloDatos && !Table1->IsEmpty())
        MostrarAdjunto(ModuloDatos->GetArchivoEnBLOBTAB(NombreTabla(), ClaveActual(), QStringLiteral("PDFEMailFirma")));
}

void TfFACTHFAC::MostrarAdjunto(const QString& Archivo)
{
    if (Archivo.isEmpty())
        return;
    // Lower case, so that "PDF" and "pdf" are treated alike. The order of the tests matters: PDFs
    // go to the viewer, executable types and files without an extension are refused, and just the
    // rest get as far as the question.
    const QString extension = QFileInfo(Archivo).suffix().toLower();
    if (extension == QLatin1String("pdf")) {
        VisorPDF(Archivo);
        return;
    }
    if (extension.isEmpty() || EsTipoEjecutable(extension)) {
        MensajeAviso(QStringLiteral("¡El documento adjunto no es de un tipo que se pueda abrir!"));
        return;
    }
    if (Preguntar(QStringLiteral("El documento adjunto es de tipo \"") + extension +
                  QStringLiteral("\". ¿Desea abrirlo con la aplicación del sistema?")))
        AbrirConAplicacion(Archivo);
}

void TfFACTHFAC::pbBorrar_DocumentoWordClick(QObject*)
{
    if (Table1->IsEmpty() || m_soloLectura ||
        !Preguntar(QStringLiteral("¿Desea eliminar el documento adjunto definitivamente?")))
        return;
    // Removes the attached document alone. The key is passed as text, and the object name keeps
    // the other files of the invoice out of the deletion.
    const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
        QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?"),
        {NombreTabla(), Table1->FieldByName(kNumeroFactura)->AsString(), QStringLiteral("DocumentoWord")});
    if (!r.ok)
        MensajeAviso(r.error);
}

// ---------------------------------------------------------------------------------------------
// Saving

TEntornoValidacionFactura TfFACTHFAC::EntornoValidacion()
{
    // Gathers what ValidarDatosFactura needs from outside: parameters, the values before the edit,
    // database lookups and dialogs. It is built again for each check, so that it carries the
    // current record's series and previous values.
    TEntornoValidacionFactura e;
    e.ValidarEntidadSucursal = Parametro(QStringLiteral("ValidarEntidadSucursal"));
    e.TieneTicketBAI = m_ajuste.TieneTicketBAI;
    e.FuncionSerie = FuncionSerie;
    e.Anteriores = DatosAnteriores;
    TSqlConnection& c = fGENEINIC->Database->Conexion();
    // A failed query counts as a pair that does not exist.
    e.ExisteEntidadSucursal = [&c](const QString& Entidad, const QString& Sucursal) {
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT COUNT(*) FROM ENTIDAD WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
            {Entidad, Sucursal});
        return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
    };
    // Opens the insertion of the missing bank and branch with both codes already given, joined by
    // a semicolon as the key.
    e.CrearEntidadSucursal = [](const QString& Entidad, const QString& Sucursal) {
        return MantenerRegistroSinTabla(QStringLiteral("ENTIDAD"), Entidad + QLatin1Char(';') + Sucursal,
                                        QStringLiteral("NombreEntidad;NombreSucursal;Poblacion"), QString(),
                                        QStringLiteral("Insertar"));
    };
    e.ValidarNumeroFacturaRectificada = [&c, this](const QString& Lista, const QString&, double) {
        // Every rectified invoice must exist and belong to the invoice's customer.
        const QVariant cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->Value();
        // Stops at the first number that fails, naming it. An empty list has nothing to check and
        // is accepted.
        for (const QString& n : Lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool numero = false;
            const int factura = n.toInt(&numero);
            const TSqlResult r =
                numero ? c.Execute(QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = ? AND "
                                                  "CodigoCliente = ?"),
                                   {factura, cliente})
                       : TSqlResult();
            // Something that is not a number is refused without a query, and a failed query is
            // refused like a missing invoice.
            if (!numero || !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0) {
                MensajeAviso(QStringLiteral("¡La factura rectificada ") + n +
                             QStringLiteral(" no existe o no es del cliente de la factura!"));
                return false;
            }
        }
        return true;
    };
    e.Confirmar = [](const QString& Pregunta) { return Preguntar(Pregunta); };
    e.Aviso = [](const QString& Texto) { MensajeAviso(Texto); };
    return e;
}

// Last check of the row before it is saved; false stops it. The order goes from access to
// validation and then to the due dates, so nothing is written to them for a row that would be
// refused.
bool TfFACTHFAC::ComprobarFila()
{
    QVariantMap fila = ValoresFila();
    if (m_soloLectura)
        return false;
    // Compares with the values from before the edit, so it also catches a state changed by a way
    // other than its disabled control.
    for (const QString& c : CamposDeEstado())
        if (!m_accesoTotal && fila.value(c).toString() != DatosAnteriores.value(c).toString()) {
            MensajeAviso(QStringLiteral("¡No tiene acceso total a la ventana para cambiar ") + c + QStringLiteral("!"));
            return false;
        }
    if (!ValidarDatosFactura(fila, TControlValidado::Fila, EntornoValidacion()))
        return false;
    // The validation may have adjusted these three in its copy; they go back to the row so that
    // what is saved is what was checked.
    for (const char* c : {"NumeroFacturaRectificada", "TipoFacturaRectificativa", "ClaveTipoFactura"}) {
        TField* f = Table1->FieldByName(QString::fromLatin1(c));
        if (f->AsString() != fila.value(QString::fromLatin1(c)).toString())
            f->SetValue(fila.value(QString::fromLatin1(c)));
    }
    // The due dates take the new bank account in the invoice's own transaction: a post that
    // fails leaves them as they were.
    if (!m_provisional && TVencimientosFactura::CambioBancario(DatosAnteriores, fila)) {
        QString error;
        if (!m_vencimientos->CopiarDatosBancarios(m_efectos, fila, error)) {
            MensajeAviso(error);
            return false;
        }
    }
    // The pair is kept for DespuesDeGrabarFactura: once the row is saved, the old values can no
    // longer be read from the table.
    m_grabadoAntes = DatosAnteriores;
    m_grabadoDespues = fila;
    return true;
}

void TfFACTHFAC::pbConformeClick(QObject* Sender)
{
    // Cleared first, so that the mark of an earlier save is not taken for the outcome of this one.
    m_grabado = false;
    TfDocumento::pbConformeClick(Sender);
    DespuesDeGrabarFactura();
}

// Saving can start here or at the confirm button, and both lead to the same follow-up. That one
// clears m_grabado, so if one way passes through the other the work is done once.
bool TfFACTHFAC::GrabarDatos()
{
    m_grabado = false;
    const bool grabado = TfMaestro::GrabarDatos();
    DespuesDeGrabarFactura();
    return grabado;
}

void TfFACTHFAC::DespuesDeGrabarFactura()
{
    // A row that was refused or is still being edited gets no follow-up.
    if (!m_grabado || Estado() != TEstadoMaestro::Consulta)
        return;
    m_grabado = false;
    const QVariantMap antes = m_grabadoAntes, despues = m_grabadoDespues;
    // Leaves a trace of who changed which state field, with its old and new value; unchanged
    // fields log nothing.
    for (const QString& c : CamposDeEstado())
        if (antes.value(c).toString() != despues.value(c).toString())
            RegistrarCambioEstado(QStringLiteral("Factura %1: %2 cambiado por %3 de \"%4\" a \"%5\"")
                                      .arg(despues.value(kNumeroFactura).toString(), c, CodigoUsuarioActivo,
                                           antes.value(c).toString(), despues.value(c).toString()));
    // The recalculation is offered, not imposed, and does not concern provisional invoices. If it
    // fails the previous due dates stay.
    if (!m_provisional && TVencimientosFactura::CambianVencimientos(antes, despues) &&
        Preguntar(QStringLiteral("Ha cambiado datos que afectan a los vencimientos. ¿Desea recalcularlos?"))) {
        // Tells a readable previous company from a missing one. If there was none, the active
        // company is used.
        bool anterior = false;
        const int empresaAnterior = antes.value(QStringLiteral("EmpresaContable")).toInt(&anterior);
        if (!m_vencimientos->Recalcular(despues.value(kNumeroFactura).toInt(), m_efectos.Pago(),
                                        anterior ? empresaAnterior : CodigoEmpresaActiva))
            MensajeAviso(QStringLiteral("¡No se han podido recalcular los vencimientos! Se mantienen los anteriores."));
    }
    // The saved values become the base for the next edit; otherwise the same differences would be
    // found again.
    DatosAnteriores = ValoresFila();
    MostrarVencimientos();
}

// ---------------------------------------------------------------------------------------------
// Deleting

void TfFACTHFAC::Eliminar1Click(QObject*)
{
    if (m_soloLectura || Estado() != TEstadoMaestro::Consulta || !Table1->Active() || Table1->IsEmpty())
        return;
    // The button's state already contains the deletion rule for this invoice, so the menu entry
    // obeys it too.
    if (!pbEliminar->isEnabled())
        return;
    if (!Preguntar(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return;
    const QVariantMap f = ValoresFila();
    // A second question for an accounted invoice, because deleting it does not adjust its
    // accounting entry.
    if (f.value(QStringLiteral("Contabilizada")).toString() == QLatin1String("SI") &&
        !Preguntar(QStringLiteral("¡ ATENCION !. La Factura está contabilizada.  Si contesta \"SI\" deberá ajustar el "
                                  "asiento correspondiente. ¿Desea Continuar?.")))
        return;
    QString error;
    if (!EliminarFactura(f, error)) {
        MensajeAviso(error);
        MensajeAviso(QStringLiteral("¡ Este registro no puede eliminarse !"));
        return;
    }
    // Reloads the table after the deletion service has removed the row, and then shows the record
    // it is left on.
    Table1->Refresh();
    RegistroMostrado();
}

bool TfFACTHFAC::EliminarFactura(const QVariantMap& Factura, QString& Error)
{
    // A rectifying invoice is one that names the invoices it rectifies. The question about its
    // notes is asked for these alone; for the rest the notes are not deleted.
    const bool rectificativa = !Factura.value(QStringLiteral("NumeroFacturaRectificada")).toString().trimmed().isEmpty();
    const bool albaranes =
        rectificativa && Preguntar(QStringLiteral("Esta factura es una factura rectificativa. ¿Desea eliminar también "
                                                  "sus albaranes asociados?"));
    return m_borrado->Eliminar(Factura, m_provisional, albaranes, Error);
}

// Each invoice goes through the deletion service as Eliminar deletes it; the ones it refuses are
// listed at the end.
void TfFACTHFAC::EliminacionMultiple1Click(QObject* Sender)
{
    if (m_soloLectura || !EliminacionMultiple1->Enabled() || !Table1->Active() || Table1->IsEmpty())
        return;
    TfDocumento::EliminacionMultiple1Click(Sender);
    // Ends on the last invoice, as when the window opens, since the one shown before may have been
    // deleted.
    if (!Table1->IsEmpty())
        Table1->Last();
    RegistroMostrado();
}

QString TfFACTHFAC::PreguntaEliminacionMultiple() const
{
    // One warning for the whole batch; the question on accounted invoices in Eliminar1Click is not
    // asked one by one here.
    return QStringLiteral("Habrá que ajustar manualmente los asientos asociados a las facturas contabilizadas.\r\nNo "
                          "se podrán eliminar las facturas que tengan efectos ya gestionados. ¿Desea continuar en "
                          "cualquier caso?");
}

bool TfFACTHFAC::EliminarRegistroMultiple()
{
    // Deletes the current record of the batch. A refusal shows its reason and returns false, which
    // reports this invoice as not deleted.
    QString error;
    if (EliminarFactura(ValoresFila(), error))
        return true;
    MensajeAviso(error);
    return false;
}
