/*
 * Edits a customer record over a set of pages, with due dates, addresses, receipt lines,
 * administrative centres and analysis groups in linked tables. The constructor builds the bar and
 * the pages, then hooks the record events, and then calls Iniciar. Field exits, row checks and
 * address posts meet in ValidarDatosCliente, which gathers plain data for the rules and, for a
 * whole record, goes on to the ledger account. m_datosAnteriores and m_codigoNuevo tell what has
 * changed in the customer, CamposModificados what has changed in a receipt line. Other companies'
 * databases and several dialogs are reached through callable members.
 */
#include "sales/masters/TfFACTCLIE.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/module/ReferenciasMaestros.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/data/components/TXOQQuery.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/SeleccionMultipleGA.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/dialogs/masters/TfGENEWUSR.h"
#include "sales/masters/GruposContactosCliente.h"
#include "sales/masters/ReglasCliente.h"
#include "sales/masters/ServiciosCliente.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QMenu>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace
{
using T = TTipoCampoFicha;

const char* const kOrigenes =
    "Nacional|Intracomunitario|Intracomunitario SP|Extracomunitario|Extracomunitario SP|"
    "Inversion SP|Plaza-Exenta|REGE|Intracomunitario O";

// Each heading shares its index with an entry of kOpcionesAvisos, and ConstruirPaginas reads both
// with one counter: the two lists must keep the same length and order.
const QStringList kAvisos = {QStringLiteral("Aviso de Pedido:"), QStringLiteral("Aviso de Albarán:"),
                             QStringLiteral("Aviso de Oferta:"), QStringLiteral("Aviso de SAT:"),
                             QStringLiteral("Aviso de Lanzamiento de OF:")};

// The pop-up items of the warnings memo, one per heading above.
const QStringList kOpcionesAvisos = {
    QStringLiteral("Insertar Aviso de &Pedido"), QStringLiteral("Insertar Aviso de &Albarán"),
    QStringLiteral("Insertar Aviso de &Oferta"), QStringLiteral("Insertar Aviso de &SAT"),
    QStringLiteral("Insertar Aviso de &Lanzamiento de Ordenes")};

// The position is the stored value: "3" selects entry 3, and entry 0 stands for an empty field. A
// new entry can only go at the end, or the stored codes would shift.
const QStringList kIdResidencia = {
    QString(), QStringLiteral("1 - NIF"), QStringLiteral("2 - NIF Intracomunitario"),
    QStringLiteral("3 - Pasaporte"), QStringLiteral("4 - Doc. Oficial de Identificación"),
    QStringLiteral("5 - Certificado de Residencia Fiscal"), QStringLiteral("6 - Otro Documento")};

// The bank columns whose change makes the ledger account follow the customer's bank.
const QStringList kCamposBanco = {QStringLiteral("CodigoEntidad"), QStringLiteral("CodigoSucursal"),
                                  QStringLiteral("DigitosControl"), QStringLiteral("NumeroCuenta"),
                                  QStringLiteral("CodigoIBAN"), QStringLiteral("CodigoSWIFT")};

// The query windows of other areas, opened by class name (offered once their area registers
// them) and filled on the customer and the last year.
struct TConsulta {
    // Shown in the combo and compared again in Consultas to find the row, so it must differ from
    // row to row.
    const char* elemento;
    const char* clase;
    const char* titulo;
    const char* fechas;  // suffix of the date controls: EditDesde<x>, EditHasta<x>
    const char* marcas;  // boxes ticked before applying ("," between names)
    const char* orden;   // the order selected after applying
    const char* despues; // boxes ticked after applying
};
// An empty text in the columns of box names ticks nothing. The row index is what Consultas passes
// to AbrirConsulta.
const TConsulta kConsultas[] = {
    {"Consulta de Ofertas", "TfOCLICOFE", "Consulta de Ofertas a Cliente", "FOferta",
     "Solicitadas,Ofertadas,Resueltas,Sustituidas", "PorFechaOferta", ""},
    {"Consulta de Visitas", "TfOCLICVIS", "Consulta de Visitas", "Fecha", "", "PorFechaVisita", ""},
    {"Consulta de Pedidos", "TfPEDICPED", "Consulta de Pedidos de Cliente", "FPedido", "",
     "PorFechaPedido", ""},
    {"Consulta de Albaranes", "TfFACTCALB", "Consulta de Albaranes", "FAlbaran", "",
     "PorFechaAlbaran", "Pendientes,Facturados"},
    {"Consulta de Facturas", "TfFACTCFAC", "Consulta de Facturas", "FFactura", "",
     "PorFechaFactura", "Contabilizadas,SinContabilizar"},
};

// Ticks the named buttons of a window (radio buttons and check boxes alike).
void Marcar(QWidget* Ventana, const char* Nombres)
{
    // Names that the window does not have are passed over, and SkipEmptyParts makes an empty list
    // tick nothing. "Pendientes,Facturados" ticks two buttons, in that order.
    for (const QString& nombre : QString::fromLatin1(Nombres).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (auto* b = Ventana->findChild<QAbstractButton*>(nombre))
            b->setChecked(true);
}

// A date control of a query window: a date editor takes the date, a text box its text.
void PonerFecha(QWidget* Ventana, const QString& Nombre, const QDate& Fecha)
{
    if (auto* d = Ventana->findChild<QDateTimeEdit*>(Nombre))
        d->setDate(Fecha);
    else if (auto* e = Ventana->findChild<QLineEdit*>(Nombre))
        e->setText(Fecha.toString(QStringLiteral("dd/MM/yyyy")));
}

// The computed fields of a listing of customers.
const char* const kRiesgoCurso = "RiesgoCurso";
const char* const kRiesgoDiferencia = "RiesgoDiferencia";
const char* const kFechaUltimaVisita = "FechaUltimaVisita";
const char* const kGrupoAnalisis1 = "GrupoAnalisis1";
const char* const kCadenaConexionEDI = "CadenaConexionEDI";
const QString kCentroControl = QStringLiteral("Centro de Control");

// One name serves three uses: object name of the box, key in Indicadores and, without its first
// four letters, row label. CalcularIndicadores looks the boxes up by these texts, so a renamed
// entry has to be renamed there too.
const char* const kPaneles[] = {
    "EditRiesgoCurso",         "EditRiesgoDiferencia",
    "EditOfertasPendientesAceptar", "EditTotalOfertasPendientesAceptar",
    "EditPedidosPendientesEnviar",  "EditTotalPedidosPendientesEnviar",
    "EditAlbaranesPendientesFacturar", "EditTotalAlbaranesPendientesFacturar",
    "EditFacturasRealizadas",  "EditTotalFacturasRealizadas"};

TSqlConnection* ConexionActiva()
{
    // Null when there is no shell object; the callers test for it and skip their database work.
    return fGENEINIC ? &fGENEINIC->Database->Conexion() : nullptr;
}

// The digits of the company's ledger accounts; -1 without accounting parameters.
int DigitosCuentasClientes()
{
    TSqlConnection* c = ConexionActiva();
    return c ? DigitosCuentasEmpresa(*c) : -1;
}

QString Importe(const TImporte& Valor)
{
    return FormatoNumerico(3, Valor.ADouble()) + QLatin1Char(' ');
}

bool EnEdicion(TXOQTable* Tabla)
{
    // Editing an existing row and adding a new one both count. A null or closed table answers
    // false, so callers need no test of their own.
    return Tabla && Tabla->Active() &&
           (Tabla->DataSet()->State() == dsEdit || Tabla->DataSet()->State() == dsInsert);
}
} // namespace

TfFACTCLIE::TfFACTCLIE(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTCLIE"), QStringLiteral("CLIENTE"), QStringLiteral("Codigo"),
                TTipoClave::Entero32, parent)
{
    Textos = {QStringLiteral("Maestro de Clientes"),
              QStringLiteral("¡El registro no ha sido modificado!"),
              QStringLiteral("¡ Este registro ya existe !"),
              QStringLiteral("¡ Este registro ya existe !")};
    SetCaption(Textos.Titulo);
    // These callables stand between the window and the record editor, other companies' databases,
    // record maintenance, the search and the listing. The other methods call the member and not
    // the function behind it, so replacing one changes all its uses.
    EditorINI = [](const QString& d, const QString& l, const QString& t, const QString& c,
                   const QString& o, const QString& p) {
        return EditarRegistroINI(d, l, t, c, o, p);
    };
    // Switches the one alternative database to the company asked for and returns its connection.
    // The pointer is borrowed from DatabaseAlt, and NombreBaseDatos tells MantenerRegistro later
    // where to write.
    ConexionEmpresa = [](int Empresa, QString& NombreBaseDatos) -> TSqlConnection* {
        if (!fGENEINIC)
            return nullptr;
        fGENEINIC->ActivarBaseDatosAltEmpresa(Empresa);
        NombreBaseDatos = fGENEINIC->DatabaseAlt->DatabaseName();
        return &fGENEINIC->DatabaseAlt->Conexion();
    };
    MantenerRegistro = [](const QString& Tabla, const QString& Clave, const QString& Campos,
                          const QString& Valores, const QString& Modo,
                          const QString& NombreBaseDatos) {
        return MantenerRegistroSinTabla(Tabla, Clave, Campos, Valores, Modo, NombreBaseDatos);
    };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    Listar = [](TDataSet* Clientes) {
        if (ModuloDatos)
            ModuloDatos->ListadoProgramableDataSet(Clientes, QStringLiteral("CLIENTE"),
                                                   QStringLiteral("Listado programable de la tabla CLIENTE"));
    };
    ConstruirBarra();
    ConstruirPaginas();
    // The defaults of a new customer follow a duplication, which would otherwise overwrite
    // them.
    const auto nuevaFilaMaestro = Table1->OnNewRecord;
    Table1->OnNewRecord = [this, nuevaFilaMaestro](TDataSet* ds) {
        if (nuevaFilaMaestro)
            nuevaFilaMaestro(ds);
        NuevoCliente(ds);
    };
    // Keeps the values from before the edit. CuentaContable compares against them to see whether
    // the ledger account or the bank data changed.
    Table1->DataSet()->BeforeEdit = [this](TDataSet* ds) {
        m_datosAnteriores = TModuloDatos::GuardaValoresAnterioresRegistro(ds);
    };
    Table1->DataSet()->BeforeDelete = [this](TDataSet* ds) { AntesDeEliminar(ds); };
    Table1->DataSet()->BeforeCancel = [this](TDataSet* ds) { AntesDeCancelar(ds); };
    // A null field stands for a change of the whole record. Edits of single fields other than the
    // key are ignored here, which spares them the lookups of ClienteCambiado.
    DataSource1->FOldDataChangeEvent = [this](TDataSource*, TField* campo) {
        if (!campo || campo->FieldName() == CampoClave)
            ClienteCambiado();
    };
    Iniciar();
    // The ledger account takes as many characters as the company's accounts have digits.
    if (auto* cuenta = qobject_cast<TDBEdit*>(Control(QStringLiteral("CuentaContable")))) {
        if (const int digitos = DigitosCuentasClientes(); digitos > 0)
            cuenta->SetMaxLength(digitos);
    }
    PageControl1->SetActivePage(PaginaGeneral);
    ClienteCambiado();
}

TfFACTCLIE::~TfFACTCLIE()
{
    // The handlers capture this window, while the linked tables are its children and are destroyed
    // after this body has run. Clearing them keeps a table that closes late from calling into a
    // window already half taken down.
    DataSource1->FOldDataChangeEvent = nullptr;
    Table1->OnNewRecord = nullptr;
    Table1->DataSet()->BeforeEdit = nullptr;
    Table1->DataSet()->BeforeDelete = nullptr;
    Table1->DataSet()->BeforeCancel = nullptr;
    Recibo->MyDataSource->FOldDataChangeEvent = nullptr;
    GATablas->OnNewRecord = nullptr;
    for (TXOQTable* t : {Vencimiento, DirAlternativa, CentroAdministrativo, Recibo}) {
        t->OnNewRecord = nullptr;
        t->DataSet()->BeforePost = nullptr;
        t->DataSet()->AfterPost = nullptr;
        t->DataSet()->AfterCancel = nullptr;
    }
}

QWidget* TfFACTCLIE::Control(const QString& Campo) const
{
    return m_controles.value(Campo);
}

qint64 TfFACTCLIE::Codigo() const
{
    // 0 stands for no customer, be the table closed or the key empty. The value comes from the
    // field, so during an insert it is the code entered, stored or not.
    return Table1->Active() ? Table1->FieldByName(CampoClave)->Value().toLongLong() : 0;
}

QString TfFACTCLIE::Texto(const QString& Campo) const
{
    return Table1->FieldByName(Campo)->AsString();
}

// ---- building ----

void TfFACTCLIE::ConstruirBarra()
{
    cbAccesoConsultas = new QComboBox(PanelControl);
    cbAccesoConsultas->setObjectName(QStringLiteral("cbAccesoConsultas"));
    // Only the query windows the program holds are offered.
    for (const TConsulta& c : kConsultas)
        if (TRegistroClases::Instance().TieneVentana(QString::fromLatin1(c.clase)))
            cbAccesoConsultas->addItem(QString::fromUtf8(c.elemento));
    // These entries follow the query windows in the combo and are not in kConsultas; Consultas
    // recognises them once no row of that table matches.
    cbAccesoConsultas->addItem(kCentroControl);
    cbAccesoConsultas->addItems(ElementosCRMCliente());
    cbAccesoConsultas->setCurrentIndex(0);
    // The signal activated comes from a choice by the user and not from setCurrentIndex, so
    // filling the combo opens nothing. Choosing the entry already shown fires it too, and the
    // button offers the same by a click.
    connect(cbAccesoConsultas, &QComboBox::activated, this, [this] { IrAConsulta(); });
    FijarAlign(cbAccesoConsultas, alLeft);
    pbIrAConsulta = new TButton(PanelControl, QStringLiteral("Ir"));
    pbIrAConsulta->setObjectName(QStringLiteral("pbIrAConsulta"));
    pbIrAConsulta->setToolTip(QStringLiteral("Ir a la consulta seleccionada"));
    connect(pbIrAConsulta, &QPushButton::clicked, this, [this] { IrAConsulta(); });
    FijarAlign(pbIrAConsulta, alLeft);
}

TXOQTable* TfFACTCLIE::Satelite(const QString& Nombre, const QString& Tabla)
{
    // The table follows the customer through its master source: DataSource1 supplies the record
    // and Codigo is the linking column. The window owns both new objects as their parent, and
    // MyDataSource is what the grids and the change events attach to.
    auto* t = new TXOQTable(this);
    t->SetName(Nombre);
    t->SetTableName(NombreTablaReal(Tabla));
    t->SetMasterSource(DataSource1);
    t->SetMasterFields(QStringLiteral("Codigo"));
    auto* ds = new TXOQDataSource(this);
    ds->setObjectName(QStringLiteral("DS") + Nombre);
    ds->SetTabla(t);
    ds->AutoEdit = true;
    t->MyDataSource = ds;
    return t;
}

void TfFACTCLIE::ConstruirPaginas()
{
    TDBEdit* nombre = nullptr;
    // Fills EditCodigo and nombre by reference; f does not build these two, so they are added to
    // m_controles by hand further down.
    PageControl1 = CabeceraConPaginas(Cuerpo(), DataSource1, EditCodigo, nombre);

    TConstructorFicha f(PageControl1, DataSource1);
    PaginaGeneral = f.Pagina(
        QStringLiteral("PaginaGeneral"), QStringLiteral("General"),
        {{"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"},
         {"CodigoPostal", "Código Postal"}, {"Poblacion", "Población"},
         {"Provincia", "Provincia"}, {"CodigoPais", "Código País"}, {"Pais", "País"},
         {"CIF", "C.I.F."}, {"Telefono", "Teléfono"}, {"FAX", "FAX"},
         {"Origen", "Origen", T::Lista, kOrigenes}, {"PersonaContacto", "Persona de Contacto"},
         {"Idioma", "Idioma", T::ListaAbierta, ""},
         {"DirecCorreoElectronico", "Correo Electrónico"}, {"DirecPaginaWeb", "Página Web"},
         {"CuentaContable", "Cuenta Contable"}});
    EditClaveIdPaisResidencia = new QComboBox(PaginaGeneral);
    EditClaveIdPaisResidencia->setObjectName(QStringLiteral("EditClaveIdPaisResidencia"));
    EditClaveIdPaisResidencia->addItems(kIdResidencia);
    // The combo is not bound to the field, so its choice is written by hand. Choosing entry 3
    // stores "3" and the blank first entry stores an empty text; ClienteCambiado does the way
    // back.
    connect(EditClaveIdPaisResidencia, &QComboBox::activated, this, [this](int indice) {
        if (!Table1->Active() || Table1->IsEmpty())
            return;
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
        Table1->FieldByName(QStringLiteral("ClaveIdPaisResidencia"))
            ->SetAsString(indice > 0 ? QString::number(indice) : QString());
    });
    f.Agregar(PaginaGeneral, QStringLiteral("Id. en el País de Residencia"),
              EditClaveIdPaisResidencia);
    auto* correo = new TButton(PaginaGeneral, QStringLiteral("Abrir Correo Electrónico"));
    correo->setObjectName(QStringLiteral("pbIrA_AbrirCorreoElectronico"));
    connect(correo, &QPushButton::clicked, this, [this] {
        if (ModuloDatos && Table1->Active() && !Table1->IsEmpty())
            ModuloDatos->AbrirCorreoElectronico(Texto(QStringLiteral("DirecCorreoElectronico")));
    });
    auto* web = new TButton(PaginaGeneral, QStringLiteral("Abrir Página Web"));
    web->setObjectName(QStringLiteral("pbIrA_AbrirPaginaWeb"));
    connect(web, &QPushButton::clicked, this, [this] {
        if (ModuloDatos && Table1->Active() && !Table1->IsEmpty())
            ModuloDatos->AbrirPaginaWeb(Texto(QStringLiteral("DirecPaginaWeb")));
    });
    f.Agregar(PaginaGeneral, {}, correo);
    f.Agregar(PaginaGeneral, {}, web);
    auto* usuarioWeb = new TButton(PaginaGeneral, QStringLiteral("Agregar o Modificar Datos de Usuario Web"));
    usuarioWeb->setObjectName(QStringLiteral("pbUsuario_AccesoDatosUsuarioWeb"));
    connect(usuarioWeb, &QPushButton::clicked, this, [this] { pbUsuario_AccesoDatosUsuarioWebClick(); });
    f.Agregar(PaginaGeneral, {}, usuarioWeb);
    // The callable reads the code at each use, so the groups and contacts work on whichever
    // customer is current then, not on the one at building time.
    Grupos = new TGruposContactosCliente(this, QStringLiteral("CLIENTE"), QStringLiteral("Cliente"),
                                         [this] { return Codigo(); });
    Grupos->ConstruirGrupos(f, PaginaGeneral);
    SeleccionGA = new TSeleccionMultipleGA(Table1, Grupos->DBGridGA, QStringLiteral("Clientes"));
    GATablas = Grupos->GATablas;
    TTabSheet* comercial = f.Pagina(QStringLiteral("PaginaComercial"), QStringLiteral("Comercial"),
             {{"CodigoMoneda", "Moneda"}, {"CodigoAgrupacion", "Agrupación"},
              {"DtoLinea1", "% Dto. Línea 1"}, {"DtoLinea2", "% Dto. Línea 2"},
              {"DtoLinea3", "% Dto. Línea 3"}, {"DtoPPago", "% Dto. P.Pago"},
              {"DtoComercial", "% Dto. Comercial"}, {"RgoFinanciacion", "% Rgo. Financiación"},
              {"CodigoProveedor", "Código Proveedor"}, {"Tarifa", "Tarifa"},
              {"ModalidadIVA", "Modalidad IVA", T::Lista,
               "Normal|Normal+Rgo|Sin IVA|Alternativo|Alternativo+Rgo"},
              {"CodigoAgente", "Agente"}, {"CopiasAlbaran", "Copias Albarán"},
              {"CopiasFactura", "Copias Factura"}, {"CopiasOferta", "Copias Oferta"},
              {"CopiasPedido", "Copias Pedido"}, {"FrecuenciaVisita", "Frecuencia Visita"},
              {"DiasVisita", "Días Visita", T::ListaAbierta, "L,M,X,J,V|L|M|X|J|V|S|D"},
              {"FechaProximaVisita", "Fecha Próxima Visita", T::Fecha},
              {"PorcentajeRetencionIRPF", "% Retención IRPF"},
              {"CodigoResponsableCuenta", "Responsable de Cuenta"}});
    Grupos->ConstruirContactos(f, comercial);
    Contacto = Grupos->Contacto;
    EditFechaUltimaVisita = new QLineEdit(comercial);
    EditFechaUltimaVisita->setObjectName(QStringLiteral("EditFechaUltimaVisita"));
    EditFechaUltimaVisita->setReadOnly(true);
    f.Agregar(comercial, QStringLiteral("Fecha Última Visita"), EditFechaUltimaVisita);
    TTabSheet* domiciliacion = f.Pagina(
        QStringLiteral("PaginaDomiciliacion"), QStringLiteral("Domiciliación"),
        {{"CodigoEntidad", "Entidad"}, {"CodigoSucursal", "Sucursal"},
         {"DigitosControl", "D.C."}, {"NumeroCuenta", "Número de Cuenta"},
         {"CodigoIBAN", "IBAN"}, {"CodigoSWIFT", "SWIFT"}, {"CodigoFPago", "Forma de Pago"},
         {"DiaPago1", "Día de Pago 1"}, {"DiaPago2", "Día de Pago 2"},
         {"DiaPago3", "Día de Pago 3"}, {"CodigoBancoCobro", "Banco de Cobro"},
         {"MesVacaciones", "Mes de Vacaciones"}});
    EditNombreEntidad = new QLineEdit(domiciliacion);
    EditNombreEntidad->setObjectName(QStringLiteral("EditNombreEntidad"));
    EditNombreSucursal = new QLineEdit(domiciliacion);
    EditNombreSucursal->setObjectName(QStringLiteral("EditNombreSucursal"));
    for (QLineEdit* nombreBanco : {EditNombreEntidad, EditNombreSucursal})
        nombreBanco->setReadOnly(true);
    f.Agregar(domiciliacion, QStringLiteral("Nombre Entidad"), EditNombreEntidad);
    f.Agregar(domiciliacion, QStringLiteral("Nombre Sucursal"), EditNombreSucursal);
    pbCalcular_IBAN = new TButton(domiciliacion, QStringLiteral("IBAN"));
    pbCalcular_IBAN->setObjectName(QStringLiteral("pbCalcular_IBAN"));
    pbCalcular_IBAN->setToolTip(QStringLiteral("Calcula el IBAN a partir del CCC de 20 dígitos"));
    connect(pbCalcular_IBAN, &QPushButton::clicked, this, [this] { pbCalcular_IBANClick(); });
    f.Agregar(domiciliacion, {}, pbCalcular_IBAN);
    Vencimiento = Satelite(QStringLiteral("Vencimiento"), QStringLiteral("VENCIMTO"));
    f.Rejilla(domiciliacion, QStringLiteral("DBGridVencimiento"), Vencimiento->MyDataSource,
              {{QStringLiteral("DesdeVencimiento"), QStringLiteral("Desde Vto.")},
               {QStringLiteral("HastaVencimiento"), QStringLiteral("Hasta Vto.")},
               {QStringLiteral("NuevoVencimiento"), QStringLiteral("Nuevo Vto.")}});

    TTabSheet* direcciones = f.Pagina(QStringLiteral("PaginaDirecciones"),
                                      QStringLiteral("Direcciones"), {});
    DirAlternativa = Satelite(QStringLiteral("DirAlternativa"), QStringLiteral("DIRCCION"));
    TXOQDBGrid* gridDirecciones = f.Rejilla(
        direcciones, QStringLiteral("DBGridDirAlternativa"), DirAlternativa->MyDataSource,
        {{"Tipo", "Tipo"}, {"CodigoDireccion", "Código"}, {"Nombre", "Nombre"},
         {"RazonSocial", "Razón Social"}, {"Direccion", "Dirección"},
         {"CodigoPostal", "C.Postal"}, {"Poblacion", "Población"}, {"Provincia", "Provincia"},
         {"CodigoPais", "C.País"}, {"Pais", "País"}, {"CIF", "CIF"},
         {"PersonaContacto", "Contacto"}, {"Telefono", "Teléfono"},
         {"DiasTransito", "Días Tránsito"}, {"PuntoOperacional", "PO Envío"},
         {"PuntoOperacionalPedido", "PO Pedido"}, {"PuntoOperacionalFactura", "PO Factura"}});
    // Position 0 is the Tipo column of the list above, so moving it there means changing the index
    // here. The handler before posting compares with Envio and Factura spelled as here.
    gridDirecciones->Columns[0]->PickList = {QStringLiteral("Envio"), QStringLiteral("Pago"),
                                             QStringLiteral("Factura")};
    // A new address starts as a copy of the customer's own, as a delivery address. The CIF is
    // copied as well, although posting keeps it for type Factura alone: a user who switches the
    // type finds it filled in.
    DirAlternativa->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("Envio"));
        for (const char* c : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                              "Provincia", "Pais", "CIF", "DiasTransito", "CodigoPais"})
            ds->FieldByName(QString::fromLatin1(c))
                ->SetValue(Table1->FieldByName(QString::fromLatin1(c))->Value());
    };
    // Runs for each address row. Envio loses its CIF and keeps its transit days, Factura keeps its
    // CIF and gets 0 days, Pago loses both. The standard step comes last, so it sees the row with
    // these corrections made.
    DirAlternativa->DataSet()->BeforePost = [this](TDataSet* ds) {
        if (!ValidarDatosCliente())
            Abort();
        const QString tipo = ds->FieldByName(QStringLiteral("Tipo"))->AsString();
        if (tipo != QLatin1String("Factura"))
            ds->FieldByName(QStringLiteral("CIF"))->SetAsString(QString());
        if (tipo != QLatin1String("Envio"))
            ds->FieldByName(QStringLiteral("DiasTransito"))->SetValue(0);
        if (fGENEINIC)
            fGENEINIC->DataSetBeforePostStandard(ds);
    };

    f.Pagina(QStringLiteral("PaginaExpedicion"), QStringLiteral("Expedición"),
             {{"TipoEtiquetaContenedor", "Tipo Etiqueta Contenedor"},
              {"TipoEtiquetaEnvase", "Tipo Etiqueta Envase"},
              {"TipoEtiquetaArticulo", "Tipo Etiqueta Artículo"},
              {"CodigoTransporte", "Transportista"}, {"Reexpedidor", "Reexpedidor"},
              {"CodigoReexpedidor", "Código Reexpedidor"},
              {"TipoPortes", "Tipo Portes", T::Lista, "Debidos|Pagados|En Factura"},
              {"PortesPagadosDesde", "Portes Pagados Desde"},
              {"Incoterms", "Incoterms", T::ListaAbierta, kIncoterms},
              {"CodigoAlmacenConsignacion", "Almacén Consignación"},
              {"DiasTransito", "Días Tránsito"},
              {"ImportePortesPorDefecto", "Importe Portes por Defecto"}});
    PaginaIntrastat = f.Pagina(
        QStringLiteral("PaginaIntrastat"), QStringLiteral("Intrastat"),
        {{"CodigoEstadoIS", "Estado"}, {"CondicionesEntregaIS", "Condiciones de Entrega"},
         {"NaturalezaTransaccionIS", "Naturaleza Transacción"},
         {"ModalidadTransporteIS", "Modalidad Transporte"},
         {"PuertoAeropuertoIS", "Puerto/Aeropuerto"},
         {"RegimenEstadisticoIS", "Régimen Estadístico"}});
    TTabSheet* avisos = f.Pagina(QStringLiteral("PaginaAvisos"), QStringLiteral("Avisos"),
                                 {{"TextoAviso", "", T::Memo}});
    Q_UNUSED(avisos);
    MenuAvisos = new QMenu(this);
    MenuAvisos->setObjectName(QStringLiteral("MenuAvisos"));
    for (int i = 0; i < kAvisos.size(); ++i) {
        // The heading is copied for each action, because the loop counter is gone by the time the
        // user picks one.
        const QString aviso = kAvisos[i];
        MenuAvisos->addAction(kOpcionesAvisos[i], this, [this, aviso] { InsertarAviso(aviso); });
    }
    f.Pagina(QStringLiteral("PaginaInstrucciones"), QStringLiteral("Instrucciones"),
             {{"Instrucciones", "", T::Memo}});
    PaginaRecibos = f.Pagina(QStringLiteral("PaginaRecibos"), QStringLiteral("Recibos"), {});
    Recibo = Satelite(QStringLiteral("Recibo"), QStringLiteral("RECIBO"));
    DBGridRecibos = f.Rejilla(
        PaginaRecibos, QStringLiteral("DBGridRecibos"), Recibo->MyDataSource,
        {{"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
         {"Cantidad", "Cantidad"}, {"Precio", "Precio"}, {"Dto1", "%Dto1"},
         {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"},
         {"Periodicidad", "Periodicidad"}, {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"}});
    // Position 8 is Periodicidad. ComprobarLineaRecibo tests against this same list, so the texts
    // offered are also the ones accepted, and a column inserted before it needs the index changed
    // in both places.
    DBGridRecibos->Columns[8]->PickList = {QStringLiteral("Mensual"), QStringLiteral("Trimestral"),
                                           QStringLiteral("Semestral"), QStringLiteral("Anual")};
    Recibo->OnNewRecord = [this](TDataSet* ds) {
        ds->FieldByName(QStringLiteral("Linea"))->SetValue(ModuloDatos ? ModuloDatos->ContadorLinea(Recibo, 1) : 1);
        ds->FieldByName(QStringLiteral("Periodicidad"))->SetAsString(QStringLiteral("Mensual"));
    };
    Recibo->DataSet()->BeforePost = [this](TDataSet* ds) {
        // The empty name asks for a check of the whole line, since a post can come without any
        // cell having been left. Abort stops the post before the standard step.
        if (!ComprobarLineaRecibo({}))
            Abort();
        if (fGENEINIC)
            fGENEINIC->DataSetBeforePostStandard(ds);
    };
    Recibo->DataSet()->AfterPost = [this](TDataSet* ds) {
        // The list of changed columns belongs to the edit of one line and must be empty for the
        // next, so it is cleared after a post here and after a cancel below.
        CamposModificados.clear();
        if (fGENEINIC)
            fGENEINIC->DataSetAfterPostStandard(ds);
    };
    Recibo->DataSet()->AfterCancel = [this](TDataSet*) { CamposModificados.clear(); };
    // Notes which of the six columns listed here were changed, each name once, while the line is
    // being edited. ComprobarLineaRecibo passes the list on to the calculation. Scrolling through
    // the lines adds nothing, because they are not in edit state then.
    Recibo->MyDataSource->FOldDataChangeEvent = [this](TDataSource*, TField* campo) {
        static const QStringList seguidos = {
            QStringLiteral("CodigoArticulo"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
            QStringLiteral("Dto1"), QStringLiteral("Dto2"), QStringLiteral("Dto3")};
        if (campo && EnEdicion(Recibo) && seguidos.contains(campo->FieldName()) &&
            !CamposModificados.contains(campo->FieldName()))
            CamposModificados << campo->FieldName();
    };
    // Leaving a receipt column checks the line and recomputes it; a refusal keeps the cell.
    connect(DBGridRecibos->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // Moving within the same column, or on a line that is not being edited, needs no
                // check here; changing row with the column kept is left to the check before
                // posting.
                if (m_volviendoRecibo || !anterior.isValid() ||
                    anterior.column() == actual.column() || !EnEdicion(Recibo))
                    return;
                const int columna = anterior.column();
                if (columna < 0 || columna >= DBGridRecibos->Columns.Count() ||
                    ComprobarLineaRecibo(DBGridRecibos->Columns[columna]->FieldName))
                    return;
                // The cursor is put back after the running change has ended, since moving it
                // inside the handler would start a second change within the first.
                // m_volviendoRecibo makes the handler ignore the move back, and the grid as
                // context drops the call if the grid is gone by then.
                QTimer::singleShot(0, DBGridRecibos, [this, anterior] {
                    m_volviendoRecibo = true;
                    DBGridRecibos->setCurrentIndex(anterior);
                    m_volviendoRecibo = false;
                });
            });
    TTabSheet* edi = f.Pagina(
        QStringLiteral("PaginaEDI"), QStringLiteral("EDI"),
        {{"OpcMuellePuerta", "Muelle/Puerta", T::Lista,
          "|Codigo Barras|Caracteres Legibles|Cod.Barras Lateral"},
         {"OpcNumeroDocumento", "Número Documento", T::Lista,
          "|Numero AVIEXP|Numero Pedido|Numero DELINS"},
         {"OpcPeso", "Peso", T::Lista, "|Kg|Lb"},
         {"OpcReferencia", "Referencia", T::Lista, "|Con Simbolo VSP|Normal"},
         {"OpcReferenciaProveedor", "Referencia Proveedor", T::Lista,
          "|Codigo Barras|Caracteres Legibles"},
         {"OpcFecha", "Fecha", T::Lista,
          "|Fecha Envio|Fecha Produccion|F.Ult.Uso Producto"},
         {"OpcNumeroSerie", "Número Serie", T::Lista,
          "|Etiq.Identificacion|Etiq.Maestra Multiple|Etiq.Maestra Carga Mixta|No Definida"},
         {"OpcNumeroLote", "Número Lote", T::Lista,
          "|Con Simbolo VSP|Con Simbolo AQP|Con Simbolos VSP y AQP|Sin Simbolo"},
         {"IdtReferenciaProveedor", "Id. Referencia Proveedor", T::Lista,
          "|30S|15K|5K|2W|B|2l|20S"},
         {"CadenaConexionEDI", "", T::Memo}});
    Q_UNUSED(edi);
    PaginaIndicadores =
        f.Pagina(QStringLiteral("PaginaIndicadores"), QStringLiteral("Indicadores"), {});
    ConstruirIndicadores(PaginaIndicadores);
    TTabSheet* centros = f.Pagina(QStringLiteral("PaginaCentrosAdministrativos"),
                                  QStringLiteral("Centros Administrativos"), {});
    CentroAdministrativo = Satelite(QStringLiteral("CentroAdministrativo"), QStringLiteral("CENTRO"));
    TXOQDBGrid* gridCentros = f.Rejilla(
        centros, QStringLiteral("DBGridCentroAdministrativo"), CentroAdministrativo->MyDataSource,
        {{"CodigoCentro", "Código Centro"}, {"Nombre", "Nombre"}, {"TipoRol", "Tipo Rol"},
         {"Direccion", "Dirección"}, {"CodigoPostal", "Código Postal"},
         {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"}});
    gridCentros->Columns[2]->PickList = {
        QStringLiteral("01-Oficina Contable"), QStringLiteral("02-Organo Gestor"),
        QStringLiteral("03-Unidad Tramitadora"), QStringLiteral("04-Organo proponente")};
    CentroAdministrativo->OnNewRecord = [this](TDataSet* ds) {
        for (const char* c : {"Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais"})
            ds->FieldByName(QString::fromLatin1(c))
                ->SetValue(Table1->FieldByName(QString::fromLatin1(c))->Value());
    };
    f.Pagina(QStringLiteral("PaginaOtrosDatos"), QStringLiteral("Otros Datos"),
             {{"OtrosDatos", "", T::Memo}});

    // From here on Control finds the fields of the pages, so the hooks on single controls all come
    // after this line. The key and the name are added because they belong to the header.
    m_controles = f.Controles();
    m_controles.insert(QStringLiteral("Codigo"), EditCodigo);
    m_controles.insert(QStringLiteral("Nombre"), nombre);
    if (auto* idioma = qobject_cast<TDBComboBox*>(Control(QStringLiteral("Idioma"))))
        idioma->SetItems(ModuloDatos ? LineasTexto(ModuloDatos->ParamGeneralTexto(
                                           QStringLiteral("Idiomas")))
                                     : QStringList());
    PaginaIntrastat->SetTabVisible(ModuloDatos && ModuloDatos->ParamGeneralTexto(
                                                      QStringLiteral("IntrastatActivado")) ==
                                                      QLatin1String("SI"));
    TSqlConnection* c = ConexionActiva();
    const TSqlResult recibos =
        c ? c->Execute(QStringLiteral("SELECT FacturacionPorRecibos FROM PARAFACT "
                                      "ORDER BY IdRegistro DESC"))
          : TSqlResult{};
    // The newest parameter row decides, by its IdRegistro. value(0) on an empty result yields an
    // empty value, so without a connection, on a failed query or without parameters the receipts
    // page stays hidden.
    PaginaRecibos->SetTabVisible(recibos.ok &&
                                 recibos.rows.value(0).value(0).toString() == QLatin1String("SI"));
    const int descuentos =
        ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("NumeroDtosLineaVenta")).toInt() : 3;
    // With 2 discounts in use the loop hides Dto3 and keeps Dto2 and Dto1; with 0 it hides all
    // three. The fallback of 3 hides none.
    for (int n = 3; n >= 1; --n)
        if (descuentos < n)
            OcultarColumnaGrid(QStringLiteral("Dto") + QString::number(n), DBGridRecibos);

    // Controls that offer no events are skipped by the cast. The rest share one exit handler,
    // which tells them apart by object name.
    for (const char* nombreControl : {"CodigoPais", "DiaPago1", "DiaPago2", "DiaPago3",
                                      "NumeroCuenta", "CodigoFPago", "CIF", "FechaProximaVisita", "MesVacaciones",
                                      "FrecuenciaVisita"})
        if (auto* ev = dynamic_cast<TControlEvents*>(Control(QString::fromLatin1(nombreControl)))) {
            QWidget* w = Control(QString::fromLatin1(nombreControl));
            ev->OnExit = [this, w](QObject*) { SalirControl(w); };
        }
    EditCodigo->OnExit = [this](QObject*) { SalirControl(EditCodigo); };
    for (const char* banco : {"CodigoEntidad", "CodigoSucursal"})
        if (auto* ev = dynamic_cast<TControlEvents*>(Control(QString::fromLatin1(banco)))) {
            QWidget* w = Control(QString::fromLatin1(banco));
            // A refused bank code gets the focus back, but only once the exit has finished: set
            // inside the exit event, it could be undone by the focus change still under way.
            ev->OnExit = [this, w](QObject*) {
                if (!ComprobarEntidadSucursal(w->objectName()))
                    QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
            };
        }
    for (const char* buscado : {"CodigoEntidad", "CodigoSucursal", "CuentaContable", "CodigoPais"})
        if (auto* ev = dynamic_cast<TControlEvents*>(Control(QString::fromLatin1(buscado)))) {
            const QString campo = QString::fromLatin1(buscado);
            ev->OnDblClick = [this, campo](QObject*) { BuscarCodigo(campo); };
        }
    if (QWidget* memoAvisos = Control(QStringLiteral("TextoAviso"))) {
        memoAvisos->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(memoAvisos, &QWidget::customContextMenuRequested, this,
                [this, memoAvisos](const QPoint& p) { MenuAvisos->popup(memoAvisos->mapToGlobal(p)); });
    }
    if (auto* memo = dynamic_cast<TControlEvents*>(Control(QStringLiteral("Instrucciones"))))
        memo->OnDblClick = [this](QObject*) { EditarInstrucciones(); };
    if (auto* memo = dynamic_cast<TControlEvents*>(Control(QStringLiteral("CadenaConexionEDI"))))
        memo->OnDblClick = [this](QObject*) { EditarConexionEDI(); };
    if (auto* portes = qobject_cast<QComboBox*>(Control(QStringLiteral("TipoPortes"))))
        connect(portes, &QComboBox::activated, this, [this, portes] {
            // The default freight amount goes with "En Factura" alone, so another choice locks the
            // box and, while the record is being edited, sets the amount to 0. ClienteCambiado
            // sets the lock for a record just shown.
            const bool enFactura = portes->currentText() == QLatin1String("En Factura");
            Control(QStringLiteral("ImportePortesPorDefecto"))->setEnabled(enFactura);
            if (!enFactura && EnEdicion(Table1))
                Table1->FieldByName(QStringLiteral("ImportePortesPorDefecto"))->SetValue(0);
        });
    // Recorded and connected last, so adding and hiding pages above does not run CambioPagina.
    m_paginaAnterior = PageControl1->currentWidget();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { CambioPagina(); });
}

void TfFACTCLIE::ConstruirIndicadores(TTabSheet* Pagina)
{
    auto* filas = static_cast<QFormLayout*>(Pagina->layout());
    pbCalcular_Indicadores = new TButton(Pagina, QStringLiteral("Calcular Todos los Indicadores"));
    pbCalcular_Indicadores->setObjectName(QStringLiteral("pbCalcular_Indicadores"));
    connect(pbCalcular_Indicadores, &QPushButton::clicked, this,
            [this] { CalcularIndicadores(QStringLiteral("Todos")); });
    filas->addRow(pbCalcular_Indicadores);
    // The second text is both row label and scope handed to CalcularIndicadores, which compares it
    // letter by letter. A change of wording has to be made in both places.
    const char* const ambitos[][2] = {{"pbCalcular2_IndicadorRiesgos", "Riesgos"},
                                      {"pbCalcular2_IndicadoresDocumentosPendientes",
                                       "Documentos Pendientes"}};
    for (const auto& a : ambitos) {
        auto* calcular = new TButton(Pagina, QStringLiteral("Calcular"));
        calcular->setObjectName(QString::fromLatin1(a[0]));
        const QString ambito = QString::fromLatin1(a[1]);
        connect(calcular, &QPushButton::clicked, this, [this, ambito] { CalcularIndicadores(ambito); });
        filas->addRow(ambito, calcular);
    }
    auto* riesgo = new TButton(Pagina, QStringLiteral("Ver Riesgo en Curso"));
    riesgo->setObjectName(QStringLiteral("pbVer_DesgloseRiesgoEnCurso"));
    // The service is asked for at the click and may be null, in which case the button does
    // nothing.
    connect(riesgo, &QPushButton::clicked, this, [this] {
        if (IServiciosFacturacionCliente* s = ServiciosFacturacionCliente();
            s && Table1->Active() && !Table1->IsEmpty())
            s->VerDetalleRiesgoEnCurso(Codigo());
    });
    filas->addRow(riesgo);
    for (const char* nombre : kPaneles) {
        auto* panel = new QLineEdit(Pagina);
        panel->setObjectName(QString::fromLatin1(nombre));
        panel->setReadOnly(true);
        panel->setAlignment(Qt::AlignRight);
        Indicadores.insert(panel->objectName(), panel);
        filas->addRow(QString::fromLatin1(nombre).mid(4), panel);
    }
    const char* const desgloses[][2] = {
        {"pbVer_DesgloseOfertasPendientesAceptar", "Ofertas"},
        {"pbVer_DesglosePedidosPendientesEnviar", "Pedidos"},
        {"pbVer_DesgloseAlbaranesPendientesFacturar", "Albaranes"},
        {"pbVer_DesgloseFacturasRealizadas", "Facturas"}};
    for (const auto& d : desgloses) {
        auto* boton = new TButton(Pagina, QStringLiteral("Ver ") + QString::fromLatin1(d[1]));
        boton->setObjectName(QString::fromLatin1(d[0]));
        // Hidden until pending documents have been calculated and the invoicing service is there
        // to show them.
        boton->setVisible(false);
        const QString tipo = QString::fromLatin1(d[1]);
        connect(boton, &QPushButton::clicked, this, [this, tipo] {
            if (IServiciosFacturacionCliente* s = ServiciosFacturacionCliente())
                s->VerDetallePendientes(tipo, Codigo());
        });
        BotonesDesglose << boton;
        filas->addRow(boton);
    }
}

// ---- state ----

void TfFACTCLIE::EnfocarClave()
{
    PageControl1->SetActivePage(PaginaGeneral);
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfFACTCLIE::AplicarEstadoClave(bool Editable)
{
    // Outside an insert the key is read-only and grey, not disabled.
    EditCodigo->setReadOnly(!Editable);
    QPalette paleta = EditCodigo->palette();
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    EditCodigo->setPalette(paleta);
}

void TfFACTCLIE::ClienteCambiado()
{
    // Refreshes what no field binding keeps up to date: the groups, the residence combo, the
    // freight box, the bank names and the last visit. It runs on a change of record or key, and
    // once from the constructor.
    if (!Table1->Active())
        return;
    Grupos->Restringir();
    // An empty or unreadable text gives 0, the blank entry, and a stored 9 is cut to 6, the last
    // one, so the index is within the list whatever the record holds.
    EditClaveIdPaisResidencia->setCurrentIndex(
        qBound(0, Texto(QStringLiteral("ClaveIdPaisResidencia")).toInt(),
               int(kIdResidencia.size()) - 1));
    Control(QStringLiteral("ImportePortesPorDefecto"))
        ->setEnabled(Texto(QStringLiteral("TipoPortes")) == QLatin1String("En Factura"));
    MostrarEntidad();
    TSqlConnection* c = ConexionActiva();
    const QDateTime visita =
        c && !Table1->IsEmpty() ? FechaUltimaVisitaCliente(*c, Codigo()) : QDateTime();
    EditFechaUltimaVisita->setText(visita.isValid() ? visita.toString(QStringLiteral("dd/MM/yyyy"))
                                                    : QString());
    // The figures on show belong to the customer just left, so they are dealt with at once when
    // their page is open.
    if (PageControl1->currentWidget() == PaginaIndicadores)
        CalcularIndicadores();
}

TSecretosDuplicacion TfFACTCLIE::Secretos() const
{
    TSecretosDuplicacion s;
    // Names the entry of the EDI memo that holds the FTP password, so the duplication can treat it
    // as a secret and not just as part of the text.
    s.ClavesMemo.insert(QStringLiteral("CadenaConexionEDI"), {kClaveAccesoFTP});
    return s;
}

void TfFACTCLIE::NuevoCliente(TDataSet* ds)
{
    TSqlConnection* c = ConexionActiva();
    if (!c)
        return;
    const qint64 desde = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("RangoClientesWebDesde")).toLongLong() : 0;
    const qint64 hasta = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("RangoClientesWebHasta")).toLongLong() : 0;
    ds->FieldByName(QStringLiteral("Codigo"))
        ->SetValue(SiguienteCodigo(*c, QStringLiteral("CLIENTE"), desde, hasta));
    const QVariantMap defectos = ValoresNuevoCliente(*c);
    for (auto it = defectos.cbegin(); it != defectos.cend(); ++it)
        ds->FieldByName(it.key())->SetValue(it.value());
    // The account of the duplicated customer is never another customer's account.
    ds->FieldByName(QStringLiteral("CuentaContable"))->SetAsString(QString());
    // Remembers the code proposed. SalirControl compares with it to notice that the user typed
    // another one and that an account derived from the first no longer fits.
    m_codigoNuevo = ds->FieldByName(QStringLiteral("Codigo"))->Value().toLongLong();
    // A null snapshot marks the customer as new for CuentaContable; one left over from an earlier
    // edit would be compared with the wrong customer.
    m_datosAnteriores = QVariant();
}

// ---- checks ----

bool TfFACTCLIE::ComprobarFila()
{
    return ValidarDatosCliente();
}

bool TfFACTCLIE::ValidarDatosCliente(const QString& Control)
{
    // With the focus on the cancel button the user is giving the entry up, so no check may hold
    // them back with a message.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    TSqlConnection* c = ConexionActiva();
    if (Estado() == TEstadoMaestro::Consulta) {
        // Only an address is being edited: its country must exist.
        if (!EnEdicion(DirAlternativa) || !c)
            return true;
        const QString pais = DirAlternativa->FieldByName(QStringLiteral("CodigoPais"))->AsString();
        if (!pais.trimmed().isEmpty() && !ExistePais(*c, pais)) {
            MensajeAviso(QStringLiteral("No existe el Código de País"));
            return false;
        }
        return true;
    }
    // Control names the box being left. No name asks for a check of the whole record, a name from
    // this table for the rules of that field, and a name missing here counts as Otro.
    static const QHash<QString, TControlCliente> controles = {
        {QStringLiteral("EditCodigo"), TControlCliente::Codigo},
        {QStringLiteral("EditCodigoPais"), TControlCliente::CodigoPais},
        {QStringLiteral("EditClaveIdPaisResidencia"), TControlCliente::ClaveIdPaisResidencia},
        {QStringLiteral("EditDiaPago1"), TControlCliente::DiaPago},
        {QStringLiteral("EditDiaPago2"), TControlCliente::DiaPago2},
        {QStringLiteral("EditDiaPago3"), TControlCliente::DiaPago3},
        {QStringLiteral("EditNumeroCuenta"), TControlCliente::NumeroCuenta},
        {QStringLiteral("EditCodigoFPago"), TControlCliente::CodigoFPago}};
    const TControlCliente control =
        Control.isEmpty() ? TControlCliente::Ninguno : controles.value(Control, TControlCliente::Otro);
    // The rules are a free function over plain data. What needs the database or a parameter is
    // looked up here first and handed over as values, so the rules receive no connection.
    TDatosValidacionCliente d;
    d.Nuevo = Estado() == TEstadoMaestro::Insercion;
    d.Codigo = Codigo();
    if (ModuloDatos) {
        d.RangoWebDesde = ModuloDatos->ParamGeneral(QStringLiteral("RangoClientesWebDesde")).toLongLong();
        d.RangoWebHasta = ModuloDatos->ParamGeneral(QStringLiteral("RangoClientesWebHasta")).toLongLong();
    }
    d.CodigoPais = Texto(QStringLiteral("CodigoPais")).trimmed();
    // The country is looked up just when a code is present; with an empty one PaisExiste and
    // CodigoPaisISO keep their initial values.
    if (c && !d.CodigoPais.isEmpty()) {
        d.PaisExiste = ExistePais(*c, d.CodigoPais);
        d.CodigoPaisISO = CodigoPaisISO(*c, d.CodigoPais);
    }
    d.ClaveIdPaisResidencia = Texto(QStringLiteral("ClaveIdPaisResidencia"));
    d.Origen = Texto(QStringLiteral("Origen"));
    d.DiaPago1 = Table1->FieldByName(QStringLiteral("DiaPago1"))->Value().toInt();
    d.DiaPago2 = Table1->FieldByName(QStringLiteral("DiaPago2"))->Value().toInt();
    d.DiaPago3 = Table1->FieldByName(QStringLiteral("DiaPago3"))->Value().toInt();
    // Entity, branch, check digits and account are joined without outer spaces: 4 + 4 + 2 + 10
    // digits make the 20 of a full Spanish bank account code. A part left empty shortens the text.
    for (const char* campo : {"CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta"})
        d.CCC += Texto(QString::fromLatin1(campo)).trimmed();
    d.CIF = Texto(QStringLiteral("CIF"));
    d.CodigoFPago = Table1->FieldByName(QStringLiteral("CodigoFPago"))->Value().toLongLong();
    if (c && d.CodigoFPago != 0)
        d.FPagoExiste = ExisteFormaPago(*c, d.CodigoFPago);
    const TResultadoValidacion r = ::ValidarDatosCliente(d, control);
    for (const QString& aviso : r.Avisos)
        MensajeAviso(aviso);
    bool correcto = r.Correcto;
    // The ledger account comes last and only for a customer the other checks accept: its step
    // may write the account's record, which a refused customer must not leave behind.
    if (control == TControlCliente::Ninguno)
        correcto = correcto && CuentaContable();
    // Focus moves just for a refusal by the rules, after the current event has finished. A refusal
    // by the ledger account step has shown its own message and leaves the focus alone.
    if (!r.Correcto && !r.Foco.isEmpty())
        if (QWidget* w = findChild<QWidget*>(r.Foco))
            QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
    return correcto;
}

bool TfFACTCLIE::AsignarCuentaContableCliente()
{
    const int digitos = DigitosCuentasClientes();
    // Missing accounting parameters are no reason to refuse the customer: the user is told, the
    // account stays empty and the caller goes on.
    if (digitos < 0) {
        MensajeInformacion(QStringLiteral(
            "Debe introducir los parámetros de contabilidad para crear la cuenta automáticamente"));
        return true;
    }
    // The account is built from the code in the key box and the number of digits. A non-empty
    // Aviso means none could be built, and the customer is refused.
    const TCuentaAutomatica cuenta = CuentaContableAutomatica(EditCodigo->Text(), digitos);
    if (!cuenta.Aviso.isEmpty()) {
        MensajeAviso(cuenta.Aviso);
        return false;
    }
    Table1->FieldByName(QStringLiteral("CuentaContable"))->SetAsString(cuenta.Cuenta);
    return true;
}

bool TfFACTCLIE::CuentaContable()
{
    TDataSet* ds = Table1->DataSet();
    // A new customer, or one without a snapshot, counts as changed in all its fields, because
    // there is nothing to compare with.
    const bool nuevo = Estado() == TEstadoMaestro::Insercion || m_datosAnteriores.isNull();
    auto cambiado = [&](const QString& campos) {
        return nuevo || TModuloDatos::HaCambiadoValorCampo(ds, campos, m_datosAnteriores);
    };
    const bool general = cambiado(QStringLiteral("CuentaContable"));
    // The bank data are looked at only when the account itself is unchanged. A changed account
    // takes the path that asks for its company instead, where the account may be created.
    const bool banco = !general && cambiado(kCamposBanco.join(QLatin1Char(';')));
    if (!general && !banco)
        return true;
    // An empty account is derived first. It can still be empty afterwards, without accounting
    // parameters, and then there is nothing more to do.
    if (Texto(QStringLiteral("CuentaContable")).trimmed().isEmpty() && !AsignarCuentaContableCliente())
        return false;
    const QString cuenta = Texto(QStringLiteral("CuentaContable")).trimmed();
    if (cuenta.isEmpty())
        return true;
    if (general)
        return CuentaEnOtraEmpresa(cuenta);
    ActualizarBancoCuenta(cuenta);
    return true;
}

bool TfFACTCLIE::CuentaEnOtraEmpresa(const QString& Cuenta)
{
    // The active company is the proposed answer. True from this method lets the customer be saved
    // and false refuses it, so creating no account is not by itself a refusal.
    QString respuesta = QString::number(CodigoEmpresaActiva);
    MensajePeticion(
        QStringLiteral("Introduzca el Código de Empresa a la que pertenece la Cuenta Contable: "),
        respuesta);
    bool numero = false;
    const int empresa = respuesta.trimmed().toInt(&numero);
    // Only a company of the general database is reached, by its code, never by typed text.
    if (!numero || empresa == 0 || !fGENEINIC ||
        !ExisteEmpresa(fGENEINIC->DatabaseGeneral->Conexion(), empresa))
        return true;
    // Up to here an unusable answer has let the customer through with the account as typed; from
    // here on the company exists and its own number of digits counts.
    QString baseDatos;
    TSqlConnection* otra = nullptr;
    // A company database that can't be opened ends in the same message as one without parameters:
    // both give -1 digits.
    try {
        otra = ConexionEmpresa(empresa, baseDatos);
    } catch (const std::exception&) {
        otra = nullptr;
    }
    const int digitos = otra ? DigitosCuentasEmpresa(*otra) : -1;
    if (digitos < 0) {
        MensajeAviso(QStringLiteral("¡La empresa ") + QString::number(empresa) +
                     QStringLiteral(" no tiene un número de dígitos de cuenta contable válido en "
                                    "sus parámetros de contabilidad!"));
        return false;
    }
    // The length is checked against the chosen company and not the active one: with 9 digits
    // there, an account of 8 characters is refused.
    if (Cuenta.size() != digitos) {
        MensajeAviso(QStringLiteral("¡El número de dígitos de la cuenta contable debe ser ") +
                     QString::number(digitos) + QStringLiteral("!"));
        return false;
    }
    // An existing account is reported and kept, so a customer can be given an account opened
    // earlier.
    if (ExisteCuenta(*otra, Cuenta)) {
        MensajeAviso(QStringLiteral("La cuenta ") + Cuenta + QStringLiteral(" ya existe."));
        return true;
    }
    // The values are matched to the field list by position, 12 on each side: title, type, the nine
    // fields of the loop and Actualizable. Adding a field means adding it at the same place in
    // both.
    QStringList valores = {Texto(QStringLiteral("Nombre")), QStringLiteral("Debe")};
    for (const char* campo : {"RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia",
                              "CodigoPais", "Pais", "Telefono", "CIF"})
        valores << Texto(QString::fromLatin1(campo));
    valores << QStringLiteral("SI");
    // If the account was not created, the customer must not name it, so the field is emptied and
    // the save goes on without an account.
    if (!MantenerRegistro(QStringLiteral("CUENTA"), Cuenta,
                        QStringLiteral("Titulo;Tipo;RazonSocial;Direccion;CodigoPostal;Poblacion;"
                                       "Provincia;CodigoPais;Pais;Telefono;CIF;Actualizable"),
                        valores.join(QLatin1Char(';')), QStringLiteral("Insertar"), baseDatos))
        Table1->FieldByName(QStringLiteral("CuentaContable"))->SetAsString(QString());
    return true;
}

void TfFACTCLIE::ActualizarBancoCuenta(const QString& Cuenta)
{
    TSqlConnection* c = ConexionActiva();
    // Just an account that already exists in the active company is updated; its absence there is
    // not treated as an error.
    if (!c || !ExisteCuenta(*c, Cuenta))
        return;
    QStringList valores;
    for (const QString& campo : kCamposBanco)
        valores << Texto(campo);
    // Seven values for seven fields: the six of kCamposBanco in their own order, then
    // Actualizable. The empty last argument names no other database, unlike the call that creates
    // an account in a chosen company.
    valores << QStringLiteral("SI");
    MantenerRegistro(QStringLiteral("CUENTA"), Cuenta, kCamposBanco.join(QLatin1Char(';')) + QStringLiteral(";Actualizable"),
                   valores.join(QLatin1Char(';')), QStringLiteral("Editar"), QString());
}

void TfFACTCLIE::SalirControl(QWidget* Control)
{
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    const QString nombre = Control->objectName();
    if (Control == EditCodigo) {
        if (Estado() != TEstadoMaestro::Insercion)
            return;
        // An account derived from another code is no longer this customer's.
        if (Codigo() != m_codigoNuevo) {
            Table1->FieldByName(QStringLiteral("CuentaContable"))->SetAsString(QString());
            // With 120 proposed and 135 typed, the account is emptied and 135 remembered, so
            // leaving the box again with 135 does not wipe an account entered in the meantime.
            m_codigoNuevo = Codigo();
        }
        // SalirClave comes first and, if it refuses, the field rules are not run. The state is
        // asked again afterwards because the focus is to return only while the customer is still
        // being entered.
        const bool aceptado = SalirClave(EditCodigo->Text()) && ValidarDatosCliente(nombre);
        if (!aceptado && Estado() == TEstadoMaestro::Insercion)
            QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
        return;
    }
    if (nombre == QLatin1String("EditCIF")) {
        SalirCIF();
        return;
    }
    if (nombre == QLatin1String("EditCodigoPais")) {
        SalirCodigoPais();
        return;
    }
    if (!ValidarDatosCliente(nombre))
        QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
}

void TfFACTCLIE::SalirCIF()
{
    TField* campo = Table1->FieldByName(QStringLiteral("CIF"));
    if (Estado() != TEstadoMaestro::Consulta) {
        // Spaces are taken out and the field is written only if that changed it: "B 123" becomes
        // "B123".
        QString cif = campo->AsString();
        cif.remove(QLatin1Char(' '));
        if (cif != campo->AsString())
            campo->SetAsString(cif);
    }
    const QString cif = campo->AsString();
    TSqlConnection* c = ConexionActiva();
    // The customer's own code is passed so that its stored record is not reported as the
    // duplicate.
    if (cif.isEmpty() || !c || !ExisteOtroClienteConCIF(*c, cif, Codigo()))
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¡ Ya existe un Cliente con este CIF !. ¿ Quieres continuar "
                                       "de todas maneras ?"),
                        QStringLiteral("NO"), respuesta);
    // A repeated CIF is a warning and not a refusal: SI moves on to the contact person, and
    // another answer returns to the CIF.
    QWidget* destino = respuesta == QLatin1String("SI") ? Control(QStringLiteral("PersonaContacto"))
                                                       : Control(QStringLiteral("CIF"));
    QTimer::singleShot(0, destino, [destino] { destino->setFocus(Qt::OtherFocusReason); });
}

void TfFACTCLIE::SalirCodigoPais()
{
    if (Estado() == TEstadoMaestro::Consulta ||
        !ValidarDatosCliente(QStringLiteral("EditCodigoPais")))
        return;
    TSqlConnection* c = ConexionActiva();
    TField* pais = Table1->FieldByName(QStringLiteral("Pais"));
    // A new customer gets the name of the country at each accepted exit; an existing one gets it
    // only when the name is empty, so a name typed by hand stays.
    if (c && (Estado() == TEstadoMaestro::Insercion || pais->AsString().isEmpty()))
        pais->SetAsString(NombrePais(*c, Texto(QStringLiteral("CodigoPais"))));
}

void TfFACTCLIE::pbCalcular_IBANClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    // The four parts are read from the boxes and not from the fields, so text just typed counts
    // even if it has not reached the record yet.
    auto texto = [this](const char* campo) {
        auto* e = qobject_cast<QLineEdit*>(Control(QString::fromLatin1(campo)));
        return e ? e->text() : QString();
    };
    const QString resultado =
        GetInternationalBankId(texto("CodigoEntidad"), texto("CodigoSucursal"),
                               texto("DigitosControl"), texto("NumeroCuenta"),
                               ConfiguracionInicio().CarpetaPrograma);
    // The result holds the IBAN before the "|" and the SWIFT code after it. A missing part gives
    // an empty text, which replaces what the field held.
    Table1->FieldByName(QStringLiteral("CodigoIBAN"))->SetAsString(resultado.section(QLatin1Char('|'), 0, 0));
    Table1->FieldByName(QStringLiteral("CodigoSWIFT"))->SetAsString(resultado.section(QLatin1Char('|'), 1, 1));
}

// ---- deleting and abandoning ----

void TfFACTCLIE::AntesDeEliminar(TDataSet* ds)
{
    // A customer that documents name stays, whatever road deletes it; nothing of it goes.
    const QString motivo = MotivoNoEliminarMaestro(QStringLiteral("CLIENTE"), Codigo());
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        // Nothing below may run once a reason was found, since the next step already removes rows
        // that belong to the customer.
        Abort();
    }
    // The base window deletes inside its transaction: the rows that hang on the customer go in
    // it too, and a failure takes the deletion back whole.
    if (!EliminarDatosAsociadosCliente(fGENEINIC ? fGENEINIC->Database : nullptr, ModuloDatos,
                                       Codigo()))
        throw std::runtime_error("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    if (fGENEINIC)
        fGENEINIC->DataSetBeforeDeleteStandard(ds);
}

void TfFACTCLIE::AntesDeCancelar(TDataSet*)
{
    for (TXOQTable* t : {Vencimiento, DirAlternativa, CentroAdministrativo, Recibo, GATablas})
        if (EnEdicion(t))
            t->Cancel();
    // A new customer abandoned after its lines were stored leaves nothing behind.
    if (Estado() == TEstadoMaestro::Insercion && QApplication::focusWidget() != EditCodigo &&
        Codigo() > 0 && fGENEINIC) {
        // The code typed may be that of a customer who does exist, and whose rows must not be
        // touched. Only a count of 0 shows that the lines under this code belong to the abandoned
        // entry. A failed query deletes nothing.
        const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
            QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {Codigo()});
        if (r.ok && r.rows.value(0).value(0).toLongLong() == 0 &&
            !EliminarDatosAsociadosCliente(fGENEINIC->Database, ModuloDatos, Codigo()))
            MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
    }
}

// ---- receipt lines ----

bool TfFACTCLIE::ComprobarLineaRecibo(const QString& Campo)
{
    // Campo is the column just left, or empty for the whole line before posting. Without the
    // article service neither the existence of the article nor the amounts can be worked out, and
    // the line is accepted as typed apart from its periodicity.
    IServiciosArticuloCliente* servicios = ServiciosArticuloCliente();
    const QString articulo = Recibo->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
    if ((Campo.isEmpty() || Campo == QLatin1String("CodigoArticulo")) && !articulo.isEmpty() &&
        servicios && !servicios->ExisteCodigoArticulo(articulo)) {
        MensajeAviso(QStringLiteral("No existe el Artículo"));
        return false;
    }
    const QString periodicidad = Recibo->FieldByName(QStringLiteral("Periodicidad"))->AsString();
    // The pick list of the column is the list of valid values, so an empty periodicity is refused
    // too when the whole line is checked.
    if ((Campo.isEmpty() || Campo == QLatin1String("Periodicidad")) &&
        !DBGridRecibos->Columns[8]->PickList.contains(periodicidad)) {
        MensajeAviso(QStringLiteral("¡ El valor \"") + periodicidad +
                     QStringLiteral("\" de la columna \"Periodicidad\" no es correcto !"));
        return false;
    }
    if (!servicios || !EnEdicion(Recibo))
        return true;
    TLineaRecibo linea;
    linea.Cliente = Codigo();
    linea.Moneda = Table1->FieldByName(QStringLiteral("CodigoMoneda"))->Value().toInt();
    TDataSet* ds = Recibo->DataSet();
    // The calculation works on a copy of all the fields, by name, plus the customer and currency,
    // and not on the dataset itself.
    for (int i = 0; i < ds->FieldCount(); ++i)
        linea.Valores.insert(ds->Fields(i)->FieldName(), ds->Fields(i)->Value());
    const bool ampliada = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral(
                                             "IncorporarDAmpliadaVenta")) == QLatin1String("SI");
    ::CalculoLineaRecibo(*servicios, Campo, CamposModificados, ampliada, linea);
    // Just the values that differ are written back. Each write is a field change of its own, and
    // writing equal values could put columns into CamposModificados that nobody touched.
    for (auto it = linea.Valores.cbegin(); it != linea.Valores.cend(); ++it)
        if (ds->FieldByName(it.key())->Value() != it.value())
            ds->FieldByName(it.key())->SetValue(it.value());
    return true;
}

// ---- indicators ----

void TfFACTCLIE::CalcularIndicadores(const QString& Ambito)
{
    // All boxes are emptied before anything else, so no figure of the previous customer or scope
    // can remain beside the new ones.
    for (QLineEdit* panel : std::as_const(Indicadores))
        panel->clear();
    TSqlConnection* c = ConexionActiva();
    if (Ambito.isEmpty() || !c || !Table1->Active() || Table1->IsEmpty())
        return;
    const qint64 codigo = Codigo();
    auto poner = [this](const char* nombre, const QString& texto) {
        Indicadores.value(QString::fromLatin1(nombre))->setText(texto);
    };
    if (Ambito == QLatin1String("Todos") || Ambito == QLatin1String("Documentos Pendientes")) {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Calculo Datos Cliente"),
                                         QStringLiteral("Calculando..."));
        TDocumentosPendientes p;
        QString error;
        const bool correcto = CalcularDocumentosPendientes(*c, codigo, p, error);
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
        if (!correcto)
            MensajeAviso(error);
        poner("EditOfertasPendientesAceptar", QString::number(p.Ofertas) + QLatin1Char(' '));
        poner("EditTotalOfertasPendientesAceptar", Importe(p.TotalOfertas));
        poner("EditPedidosPendientesEnviar", QString::number(p.Pedidos) + QLatin1Char(' '));
        poner("EditTotalPedidosPendientesEnviar", Importe(p.TotalPedidos));
        poner("EditAlbaranesPendientesFacturar", QString::number(p.Albaranes) + QLatin1Char(' '));
        poner("EditTotalAlbaranesPendientesFacturar", Importe(p.TotalAlbaranes));
        poner("EditFacturasRealizadas", QString::number(p.Facturas) + QLatin1Char(' '));
        poner("EditTotalFacturasRealizadas", Importe(p.TotalFacturas));
        for (QPushButton* b : std::as_const(BotonesDesglose))
            b->setVisible(ServiciosFacturacionCliente() != nullptr);
    }
    IServiciosFacturacionCliente* facturacion = ServiciosFacturacionCliente();
    if ((Ambito == QLatin1String("Todos") || Ambito == QLatin1String("Riesgos")) && facturacion) {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Calculo Riesgos"),
                                         QStringLiteral("Calculando..."));
        TImporte riesgo;
        const bool calculado = facturacion->RiesgoEnCurso(codigo, riesgo);
        const TImporte limite = LimiteRiesgoCliente(*c, codigo);
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
        // A risk that could not be worked out is left blank, never shown as 0.
        if (calculado) {
            poner("EditRiesgoCurso", Importe(riesgo));
            // Limit minus risk: 5000 and 3200 give 1800 still free, while 5000 and 6000 give
            // -1000, the excess.
            poner("EditRiesgoDiferencia", Importe(limite - riesgo));
        }
    }
}

// ---- enquiries ----

void TfFACTCLIE::IrAConsulta()
{
    if (Table1->Active() && !Table1->IsEmpty())
        Consultas(cbAccesoConsultas->currentText());
}

void TfFACTCLIE::Consultas(const QString& Elemento)
{
    // The entry's text is matched in order: the query windows, then the control centre, then the
    // CRM entries. The text is used and not the combo index, because windows that are not
    // registered are absent from the combo and shift the positions.
    for (int i = 0; i < int(std::size(kConsultas)); ++i)
        if (Elemento == QString::fromUtf8(kConsultas[i].elemento)) {
            AbrirConsulta(i);
            return;
        }
    if (!ModuloDatos)
        return;
    if (Elemento == kCentroControl) {
        if (!ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                   QStringLiteral("Centro de Control del Cliente")))
            return;
        // Folder and setting are joined without a separator in between, so one of the two has to
        // bring it.
        const TConfiguracionInicio& cfg = ConfiguracionInicio();
        ModuloDatos->MostrarDashboardQN(
            {QStringLiteral("D=") + cfg.CarpetaPrograma + cfg.Valor(QStringLiteral("DashboardClienteQN")),
             QStringLiteral("R=1024x768")},
            ConfiguracionDashboardCliente(Codigo(), Texto(QStringLiteral("CuentaContable"))));
        return;
    }
    const QString direccion = DireccionCRMCliente(
        ConfiguracionInicio().Valor(QStringLiteral("DireccionWebCRM")), Elemento);
    if (!direccion.isEmpty())
        ModuloDatos->AbrirURLWebCRM(direccion,
                                    QStringLiteral("CLIENTE.Codigo=") + QString::number(Codigo()));
}

// The contact persons and the web user are general masters: their windows are handed the
// customer they are about, opened modally, and the customer's tables read again afterwards.
void TfFACTCLIE::pbUsuarios_OtrasPersonasContactoClick(QObject*)
{
    if (Table1->Active() && !Table1->IsEmpty())
        Grupos->AbrirContactos();
}

void TfFACTCLIE::pbUsuario_AccesoDatosUsuarioWebClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The window receives its customer through this static member, so it must be set before the
    // window is opened. Customer 57 becomes CL57.
    TfGENEWUSR::CodigoUsuarioWebSeleccionado = QStringLiteral("CL") + QString::number(Codigo());
    AbrirMaestroGeneralModal(this, QStringLiteral("TfGENEWUSR"),
                             QStringLiteral("Maestro de Usuarios Web"));
}

void TfFACTCLIE::AbrirConsulta(int Indice)
{
    const TConsulta& c = kConsultas[Indice];
    // The combo offers the window whatever the user's rights; they are checked here, at opening.
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                               QString::fromUtf8(c.titulo)))
        return;
    TForm* consulta =
        TRegistroClases::Instance().CrearVentana(QString::fromLatin1(c.clase), nullptr);
    if (!consulta)
        return;
    const QDate hoy = Reloj::Hoy();
    // A window that takes the customer itself (the visit query: its last year up to today).
    if (consulta->metaObject()->indexOfMethod("AbrirParaCliente(int,QDate)") >= 0) {
        // The method is called by name through Qt's meta-object, so this code needs no header of
        // the window's class. That works while AbrirParaCliente stays a slot or Q_INVOKABLE with
        // exactly these argument types.
        consulta->show();
        QMetaObject::invokeMethod(consulta, "AbrirParaCliente", Q_ARG(int, int(Codigo())), Q_ARG(QDate, hoy));
        return;
    }
    // Moves to the last day of the current month: on day 10 of a month of 31, 31 - 10 = 21 days
    // are added. The period then runs from 365 days before that day up to it.
    const QDate finMes = hoy.addDays(hoy.daysInMonth() - hoy.day());
    const QString codigo = QString::number(Codigo());
    // The same code goes into both limits, which narrows the query to one customer.
    for (const char* nombre : {"EditDesdeCliente", "EditHastaCliente"})
        if (auto* e = consulta->findChild<QLineEdit*>(QString::fromLatin1(nombre)))
            e->setText(codigo);
    const QString fechas = QString::fromLatin1(c.fechas);
    PonerFecha(consulta, QStringLiteral("EditDesde") + fechas, finMes.addDays(-365));
    PonerFecha(consulta, QStringLiteral("EditHasta") + fechas, finMes);
    // The sequence matters: these boxes are ticked before pbAplicarClick runs, while the order and
    // the second set of boxes are set after it.
    Marcar(consulta, c.marcas);
    consulta->show();
    InvocarOperacion(consulta, "pbAplicarClick", this);
    Marcar(consulta, c.orden);
    Marcar(consulta, c.despues);
}

// ---- memos ----

void TfFACTCLIE::EditarInstrucciones()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // Editing starts before the dialog opens, so a cancelled dialog leaves the record in edit
    // state with its text unchanged.
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    TField* campo = Table1->FieldByName(QStringLiteral("Instrucciones"));
    const QString r = EditorINI(LineasInstruccionesPorDefecto(), campo->AsString(),
                                QStringLiteral("Instrucciones"), QStringLiteral("Campo;Valor"),
                                OpcionesInstrucciones(),
                                QStringLiteral("Accion=CancelacionEfectiva"));
    // Leaving the editor without accepting leaves the memo as it was.
    if (r != QLatin1String("Cancelada") && r != campo->AsString())
        campo->SetAsString(r);
}

void TfFACTCLIE::EditarConexionEDI()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    TField* campo = Table1->FieldByName(QStringLiteral("CadenaConexionEDI"));
    // The editor masks the password; it is stored scrambled again afterwards.
    const QString r = EditorINI(LineasConexionEDIPorDefecto(), ConexionEDIEnClaro(campo->AsString()),
                                QStringLiteral("Instrucciones EDI"), QStringLiteral("Campo;Valor"),
                                OpcionesConexionEDI(), QStringLiteral("Accion=CancelacionEfectiva"));
    if (r == QLatin1String("Cancelada"))
        return;
    QString protegido;
    // If the password can't be scrambled, the memo keeps its old content; the readable text from
    // the editor is not written to the field.
    if (!ProtegerConexionEDI(r, protegido))
        return;
    if (protegido != campo->AsString())
        campo->SetAsString(protegido);
}

void TfFACTCLIE::InsertarAviso(const QString& Encabezado)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    if (Estado() == TEstadoMaestro::Consulta)
        Table1->Edit();
    TField* campo = Table1->FieldByName(QStringLiteral("TextoAviso"));
    campo->SetAsString(InsertarEncabezadoAviso(campo->AsString(), Encabezado));
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control(QStringLiteral("TextoAviso"))))
        memo->moveCursor(QTextCursor::End);
}

// ---- bank entity ----

void TfFACTCLIE::MostrarEntidad()
{
    QString entidad, sucursal;
    TSqlConnection* c = ConexionActiva();
    if (!c || !Table1->Active() ||
        !LeerEntidadSucursal(*c, Texto(QStringLiteral("CodigoEntidad")),
                             Texto(QStringLiteral("CodigoSucursal")), entidad, sucursal)) {
        // A failed lookup may have filled one of the two names, so both are emptied and the boxes
        // do not show half an answer.
        entidad.clear();
        sucursal.clear();
    }
    EditNombreEntidad->setText(entidad);
    EditNombreSucursal->setText(sucursal);
}

bool TfFACTCLIE::ComprobarEntidadSucursal(const QString& Control)
{
    // True means nothing to object. Other controls, browse state and the parameter set to NO skip
    // the check; without the data module it is carried out.
    if ((Control != QLatin1String("EditCodigoEntidad") &&
         Control != QLatin1String("EditCodigoSucursal")) ||
        Estado() == TEstadoMaestro::Consulta ||
        (ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("ValidarEntidadSucursal")) ==
                            QLatin1String("NO")))
        return true;
    const QString entidad = Texto(QStringLiteral("CodigoEntidad"));
    const QString sucursal = Texto(QStringLiteral("CodigoSucursal"));
    TSqlConnection* c = ConexionActiva();
    QString nombreEntidad, nombreSucursal;
    // Both codes empty is a valid state. With just one filled the pair is looked up like any other
    // and, if not found, offered for creation.
    if ((entidad.isEmpty() && sucursal.isEmpty()) || !c ||
        LeerEntidadSucursal(*c, entidad, sucursal, nombreEntidad, nombreSucursal)) {
        MostrarEntidad();
        return true;
    }
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return false;
    // The record dialog takes the key as its values joined by ";": a code holding one would
    // name another pair.
    if (entidad.contains(QLatin1Char(';')) || sucursal.contains(QLatin1Char(';'))) {
        MensajeAviso(QStringLiteral("¡ Los códigos de Entidad y Sucursal no pueden contener \";\" !"));
        return false;
    }
    // The dialog opens for a new pair with no values proposed, and its outcome decides whether the
    // code typed is accepted. The names are read again in either case.
    const bool creada = MantenerRegistro(QStringLiteral("ENTIDAD"), entidad + QLatin1Char(';') + sucursal,
                                         QStringLiteral("NombreEntidad;NombreSucursal;Poblacion"),
                                         QString(), QStringLiteral("Insertar"), QString());
    MostrarEntidad();
    return creada;
}

void TfFACTCLIE::BuscarCodigo(const QString& Campo)
{
    if (!Table1->Active())
        return;
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    const bool banco = Campo == QLatin1String("CodigoEntidad") || Campo == QLatin1String("CodigoSucursal");
    const QString tabla = banco ? QStringLiteral("ENTIDAD")
                          : Campo == QLatin1String("CuentaContable") ? QStringLiteral("CUENTA")
                                                                     : QStringLiteral("PAIS");
    const QVariant elegido = Buscar(tabla);
    if (elegido.isNull())
        return;
    const QVariantList clave = elegido.toList();
    // A bank branch has a key of two parts, and both are written together, so that entity and
    // branch come from the same record. The other tables give a single value for the field that
    // was double-clicked.
    if (banco) {
        Table1->FieldByName(QStringLiteral("CodigoEntidad"))->SetValue(clave.value(0));
        Table1->FieldByName(QStringLiteral("CodigoSucursal"))->SetValue(clave.value(1));
        MostrarEntidad();
    } else {
        Table1->FieldByName(Campo)->SetValue(clave.value(0));
    }
}

// ---- pages ----

void TfFACTCLIE::CambioPagina()
{
    QWidget* pagina = PageControl1->currentWidget();
    // m_cambiandoPagina is set while a new customer is being stored, when the save may itself
    // switch pages; such a nested call must not ask or store again.
    if (m_cambiandoPagina || pagina == m_paginaAnterior)
        return;
    // Recorded before the save and the linked tables, either of which can end the method early, so
    // the next change is compared with the page on show.
    m_paginaAnterior = pagina;
    // The satellites hang on the customer's code, so a new customer may be stored before its
    // other pages are worked on; but only when the user says so: a page of the record itself
    // is often where the rest of the new customer is typed. Otherwise the entry goes on, and
    // "Conforme" (or "Cancelar") ends it as usual.
    if (Estado() == TEstadoMaestro::Insercion) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¿Desea grabar ahora el nuevo cliente? Si no lo graba, "
                                           "puede seguir introduciendo sus datos en esta página."),
                            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI")) {
            // The rollback resets the flag on each way out of the block, a failed save or an
            // exception included.
            const QScopedValueRollback<bool> cambiando(m_cambiandoPagina, true);
            if (!GrabarDatos())
                return;
        }
    }
    // Edits pending in the linked tables are stored before the new page is worked on. If that
    // fails, the refresh and the calculation below are left out.
    if (!GrabarTablasPendientes({Vencimiento, DirAlternativa, CentroAdministrativo, Recibo, GATablas}))
        return;
    // The record is read again for these two pages, but not during an edit, where that could throw
    // away what was typed.
    if (Estado() == TEstadoMaestro::Consulta && !Table1->IsEmpty() &&
        (pagina == PaginaIndicadores || pagina->objectName() == QLatin1String("PaginaComercial")))
        Table1->Refresh();
    if (pagina == PaginaIndicadores)
        CalcularIndicadores();
}

// ---- programmable listing ----

void TfFACTCLIE::ListadoProgramable1Click(QObject*)
{
    if (!ListadoProgramable1->Enabled() || !fGENEINIC)
        return;
    // The flag tells CalcularCamposListado that the costly risk is wanted. It has to cover the
    // listing as well as the opening of the query, because the fields are computed as the rows are
    // read.
    const QScopedValueRollback<bool> listando(EsListadoProgramable, true);
    std::unique_ptr<TDataSet> clientes;
    try {
        clientes.reset(DatosListado());
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    // The dataset still belongs to clientes and is destroyed when this method returns, so the
    // listing gets it on loan.
    Listar(clientes.get());
}

TDataSet* TfFACTCLIE::DatosListado()
{
    // Every stored column but the EDI settings, which come back computed without the FTP
    // password: a listing never shows it, not even scrambled.
    QStringList columnas;
    TDataSet* tabla = Table1->DataSet();
    // Calculated and lookup fields are no columns of CLIENTE and would break the SELECT.
    for (int i = 0; i < tabla->FieldCount(); ++i) {
        const TField* f = tabla->Fields(i);
        if (!f->Calculated() && !f->Lookup() && f->FieldName() != QLatin1String(kCadenaConexionEDI))
            columnas << f->FieldName();
    }
    // The pointer frees the query if Open throws; with release at the end the caller becomes its
    // owner.
    auto query = std::make_unique<TXOQQuery>();
    query->setObjectName(QStringLiteral("ListadoClientes"));
    query->SetDatabaseName(QString()); // the company's connection
    query->SQL().SetText(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM CLIENTE ORDER BY Codigo"));
    // The stored column was left out above, so its name is free for a calculated field here.
    // Fields and handler are set before Open, so that the first row is already computed with them.
    query->AddField(QString::fromLatin1(kCadenaConexionEDI), ftMemo, 0, fkCalculated);
    query->AddField(QString::fromLatin1(kRiesgoCurso), ftFloat, 0, fkCalculated);
    query->AddField(QString::fromLatin1(kRiesgoDiferencia), ftFloat, 0, fkCalculated);
    query->AddField(QString::fromLatin1(kFechaUltimaVisita), ftDateTime, 0, fkCalculated);
    query->AddField(QString::fromLatin1(kGrupoAnalisis1), ftString, 10, fkCalculated);
    query->OnCalcFields = [this](TDataSet* ds) { CalcularCamposListado(ds); };
    query->Open();
    return query.release();
}

void TfFACTCLIE::CalcularCamposListado(TDataSet* ds)
{
    TSqlConnection* c = ConexionActiva();
    if (!c)
        return;
    // Runs for the rows of the listing, so the customer is the row's own and not the one on the
    // form.
    const qint64 codigo = ds->FieldByName(QStringLiteral("Codigo"))->Value().toLongLong();
    const auto poner = [ds](const char* campo, const QVariant& valor) {
        ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    };
    // The memo is read apart because the query does not carry it, and goes through
    // ConexionEDIParaListado before it reaches the row. A failed read gives an empty text.
    const TSqlResult edi = c->Execute(
        QStringLiteral("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = ?"), {codigo});
    poner(kCadenaConexionEDI, ConexionEDIParaListado(edi.rows.value(0).value(0).toString()));
    const QDateTime visita = FechaUltimaVisitaCliente(*c, codigo);
    // Without a visit the field is left unset instead of holding an invalid date.
    if (visita.isValid())
        poner(kFechaUltimaVisita, visita);
    poner(kGrupoAnalisis1, PrimerGrupoAnalisisCliente(*c, codigo));
    // The risk is the invoicing area's, and costly: only the listings work it out.
    IServiciosFacturacionCliente* facturacion = ServiciosFacturacionCliente();
    // The tests run from cheap to costly: the flag first, then the service, and the calculation
    // last. When one fails the two risk fields stay without a value, which differs from a risk of
    // 0.
    TImporte riesgo;
    if (!EsListadoProgramable || !facturacion || !facturacion->RiesgoEnCurso(codigo, riesgo))
        return;
    poner(kRiesgoCurso, riesgo.ADouble());
    poner(kRiesgoDiferencia, (LimiteRiesgoCliente(*c, codigo) - riesgo).ADouble());
}
