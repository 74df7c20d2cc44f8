/*
 * Shows the platform's inbox for one kind of document at a time and acts on its rows. Choosing a
 * kind sets TipoDocumento and empties the table; connecting lists the documents through m_bandeja,
 * and Cargar keeps them sorted in m_documentos and copies them into Temporal, the in-memory table
 * behind the grid. The menu actions read the current row back with FilaActual to download, import,
 * open or notify it. A new state is written to m_documentos and the table loaded again. Without an
 * EDI module m_bandeja stays null and these actions return at once.
 */
#include "edi/exchange/windows/TfODETATRE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/ventanas/CamposRejillaMemoria.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "edi/exchange/AccesoRecibidoZoveNet.h"
#include "edi/exchange/ImportacionRecibidoZoveNet.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/windows/RejillaZoveNet.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/windows/TfODETIMPE.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DelegadoColores.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The temporary table's fields, in this order, and the grid's columns (those with a title).
const TCampoRejillaMemoria kCamposRecepcion[] = {
    {"IdDocumentoZNET", "Id", ftInteger, 0},
    {"CIFZNET", "NIF", ftString, 30},
    {"NombreZNET", "Nombre", ftString, 40},
    {"FechaZNET", "Fecha", ftDateTime, 0},
    {"TipoDocumentoZNET", "Tipo Documento", ftString, 10},
    {"EstadoGlobalZNET", "Estado", ftString, 30},
    {"FormatoZNET", "Formato", ftString, 15},
    {"CodigoCuentaERP", "Código ERP", ftInteger, 0},
    {"SuperEstadoZNET", nullptr, ftString, 10},
    {"EstadoZNET", nullptr, ftString, 10},
};
// Where the two platform states stand among the fields.
constexpr int kSuperEstadoRecepcion = 8;
// Positions count from 0 in kCamposRecepcion. ColorCelda reads both states by position, so a field
// added or moved before them must change these numbers too.
constexpr int kEstadoRecepcion = 9;

// Used both to write the default dates and to read back what the user typed, so the two stay in
// step.
const QString kFormatoFechaRecepcion = QStringLiteral("dd/MM/yyyy");
// The program name under which the user's right to open the EDI import is checked.
const QString kProgramaImportacionEDI = QStringLiteral("Importación de Mensajes EDI de Pedidos de Cliente");

// The values must follow the order of kCamposRecepcion, since nothing but the position ties a
// value to its field. An account code of 0 becomes null, which FilaVisible treats as no customer
// at all; FilaActual turns the null back into 0.
TRecordValues FilaRecepcion(const TDocumentoBandejaZoveNet& d)
{
    return {d.Id,
            d.CIF,
            d.Nombre,
            d.Fecha,
            d.Tipo,
            TBandejaEntradaZoveNet::EstadoGlobalZoveNet(d.SuperEstado, d.Estado),
            d.Formato,
            d.CodigoCuentaERP != 0 ? QVariant(d.CodigoCuentaERP) : QVariant(),
            d.SuperEstado,
            d.Estado};
}

TCheckBox* CajaRecepcion(QWidget* Padre, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new TCheckBox(Padre);
    c->setObjectName(QLatin1String(Nombre));
    c->setText(Texto);
    c->SetChecked(Marcada);
    return c;
}

QLineEdit* CampoRecepcion(QWidget* Padre, const char* Nombre, const QString& Valor, int Largo)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    e->setText(Valor);
    e->setMaxLength(Largo);
    return e;
}

// A radio button of the kind choice and the program's word of its kind.
struct TOpcionTipo {
    // A pointer to the window's member, so that one loop can create and store the buttons and
    // another can ask which is checked.
    QRadioButton* TfODETATRE::*Boton;
    const char* Nombre;
    const char* Grupo;
    const char* Texto;
    const char* Tipo;
};
// Texto is not unique: "Pedido de Cliente" stands for both EDI and Pedido, and "Factura de
// Proveedor" for both Factura and Factura PDF. The rest of the window therefore works with Tipo.
const TOpcionTipo kOpciones[] = {
    {&TfODETATRE::rbPedidoClienteEDI, "rbPedidoClienteEDI", "EDI", "Pedido de Cliente", "EDI"},
    {&TfODETATRE::rbExtractoBanco, "rbExtractoBanco", "Q43", "Extracto Bancario", "Q43"},
    {&TfODETATRE::rbSolicitudOfertaClienteZNE, "rbSolicitudOfertaClienteZNE", "ZNE", "Solicitud Oferta de Cliente",
     "SolcOferta"},
    {&TfODETATRE::rbOfertaProveedorZNE, "rbOfertaProveedorZNE", "ZNE", "Oferta de Proveedor", "Oferta"},
    {&TfODETATRE::rbPedidoClienteZNE, "rbPedidoClienteZNE", "ZNE", "Pedido de Cliente", "Pedido"},
    {&TfODETATRE::rbAlbaranProveedorZNE, "rbAlbaranProveedorZNE", "ZNE", "Albarán de Proveedor", "Albaran"},
    {&TfODETATRE::rbFacturaProveedorZNE, "rbFacturaProveedorZNE", "ZNE", "Factura de Proveedor", "Factura"},
    {&TfODETATRE::rbFacturaProveedorPDF, "rbFacturaProveedorPDF", "PDF", "Factura de Proveedor", "Factura PDF"},
};
} // namespace

// The module is the one given, else the shared one, else a new one on the session's database owned
// by this window. The controls, grid and menu must exist before ElegirTipo runs, because it
// empties the table and enables or disables the menu's items.
TfODETATRE::TfODETATRE(QWidget* parent, TMDOdette* Odette)
    : TForm(parent), m_odette(Odette ? Odette : MDOdette())
{
    setObjectName(QStringLiteral("fODETATRE"));
    SetCaption(Titulo());
    if (!m_odette && SesionDatos()) {
        m_odette = new TMDOdette(SesionDatos()->Database, this);
        m_odette->ModuloDatosCreate();
    }
    // m_intercambio and m_bandeja are made together, so a non-null m_bandeja also means that
    // m_intercambio and m_odette can be dereferenced; the actions rely on that one check.
    if (m_odette) {
        m_intercambio = std::make_unique<TIntercambioOdette>(m_odette);
        m_bandeja = std::make_unique<TBandejaEntradaZoveNet>(*m_intercambio, *m_odette);
    }
    // Becomes the window's layout, to which the three steps below add through layout().
    new QVBoxLayout(this);
    CrearControles();
    CrearRejilla();
    CrearMenu();
    // Closing the window also destroys it.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    rbPedidoClienteEDI->setChecked(true);
    // setChecked does not emit clicked, the signal the buttons are connected to, so the first
    // choice has to be applied by hand.
    ElegirTipo();
    DoCreate();
}

TfODETATRE::~TfODETATRE()
{
    // The grid, the source and the table are children of this window and are deleted later, by the
    // base destructor. Cutting the links here, while all three exist, keeps one from reaching
    // another that is already gone.
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TfODETATRE::CrearControles()
{
    auto* tipos = new QHBoxLayout;
    QHash<QString, QVBoxLayout*> grupos;
    // The Grupo of each entry in kOpciones must be one of these names; for another, the lookup
    // below would give a null layout.
    for (const char* g : {"EDI", "Q43", "ZNE", "PDF"}) {
        auto* caja = new QGroupBox(QLatin1String(g), this);
        grupos.insert(QLatin1String(g), new QVBoxLayout(caja));
        tipos->addWidget(caja);
    }
    for (const TOpcionTipo& o : kOpciones) {
        auto* b = new QRadioButton(QString::fromUtf8(o.Texto), this);
        b->setObjectName(QLatin1String(o.Nombre));
        // ElegirTipo reads the kind from this property, not from the visible text.
        b->setProperty("TipoDocumento", QString::fromUtf8(o.Tipo));
        grupos.value(QLatin1String(o.Grupo))->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this] { ElegirTipo(); });
        this->*o.Boton = b;
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(tipos);

    auto* filtros = new QGridLayout;
    VerNuevo = CajaRecepcion(this, "VerNuevo", QStringLiteral("Nuevo"), true);
    VerDescargado = CajaRecepcion(this, "VerDescargado", QStringLiteral("Descargado"), true);
    VerAceptado = CajaRecepcion(this, "VerAceptado", QStringLiteral("Aceptado"), false);
    VerRechazado = CajaRecepcion(this, "VerRechazado", QStringLiteral("Rechazado"), false);
    VerOtrosEstados = CajaRecepcion(this, "VerOtrosEstados", QStringLiteral("Otros Estados"), false);
    // The five boxes take columns 0 to 4, which leaves columna at 5 for the connect button.
    int columna = 0;
    for (TCheckBox* c : {VerNuevo, VerDescargado, VerAceptado, VerRechazado, VerOtrosEstados})
        filtros->addWidget(c, 0, columna++);
    pbConectar = new TButton(this, QStringLiteral("Conectar"));
    pbConectar->setObjectName(QStringLiteral("pbConectar"));
    pbConectar->setToolTip(QStringLiteral("Consultar su bandeja de entrada en la plataforma ZIDOVARO"));
    filtros->addWidget(pbConectar, 0, columna);
    const QDate hoy = Reloj::Hoy();
    // The period offered runs from 30 days ago up to today.
    DesdeFecha = CampoRecepcion(this, "DesdeFecha", hoy.addDays(-30).toString(kFormatoFechaRecepcion), 10);
    HastaFecha = CampoRecepcion(this, "HastaFecha", hoy.toString(kFormatoFechaRecepcion), 10);
    DesdeCliente = CampoRecepcion(this, "DesdeCliente", QStringLiteral("0"), 9);
    HastaCliente = CampoRecepcion(this, "HastaCliente", QStringLiteral("999999999"), 9);
    filtros->addWidget(new QLabel(QStringLiteral("Desde Fecha"), this), 1, 0);
    filtros->addWidget(DesdeFecha, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Hasta"), this), 1, 2);
    filtros->addWidget(HastaFecha, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Desde Cliente"), this), 2, 0);
    filtros->addWidget(DesdeCliente, 2, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Hasta"), this), 2, 2);
    filtros->addWidget(HastaCliente, 2, 3);
    static_cast<QVBoxLayout*>(layout())->addLayout(filtros);
    connect(pbConectar, &QPushButton::clicked, this, [this] { ConectarZoveNet(); });
}

void TfODETATRE::CrearRejilla()
{
    Temporal = new TDatosConsulta(this);
    Temporal->setObjectName(QStringLiteral("Temporal"));
    // The filter is only installed here; Cargar switches it on after each load.
    Temporal->OnFilterRecord = [this](TDataSet* Datos, bool& Acepta) { Acepta = FilaVisible(Datos); };
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Temporal);
    // An empty load gives the table its fields before the grid is built on it.
    Temporal->Cargar(DefinicionCamposMemoria(kCamposRecepcion), {});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, ColumnasCamposMemoria(kCamposRecepcion));
    // The delegate asks for the colour of each cell, so a row changes colour as soon as its state
    // in the table does.
    DBGrid1->setItemDelegate(new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorCelda(Celda); }));
    layout()->addWidget(DBGrid1);
    auto* pie = new QHBoxLayout;
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pie->addStretch();
    pie->addWidget(pbSalir);
    static_cast<QVBoxLayout*>(layout())->addLayout(pie);
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout()->addWidget(StatusBar1);
}

void TfODETATRE::CrearMenu()
{
    // Attached to the grid after the first connection.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Accion may be null: the separators have no action, and two items get their handler
    // afterwards because it returns a TForm* and does not fit this pointer type.
    const auto entrada = [this](const char* Nombre, const QString& Texto, void (TfODETATRE::*Accion)(QObject*)) {
        auto* item = new TMenuItem(PopupMenu1, Texto);
        item->SetName(QLatin1String(Nombre));
        if (Accion)
            item->OnClick = [this, Accion](QObject*) { (this->*Accion)(nullptr); };
        PopupMenu1->Items()->Add(item);
        return item;
    };
    DescargarelArchivoEDI1 = entrada("DescargarelArchivoEDI1", QStringLiteral("Descargar el Archivo EDI e Importarlo en Telvan"),
                                     &TfODETATRE::DescargarArchivoEDI);
    DescargarelArchivoeImportarloenTelvan1 = entrada(
        "DescargarelArchivoeImportarloenTelvan1", QStringLiteral("Descargar el Archivo e Importarlo en Telvan"), nullptr);
    DescargarelArchivoeImportarloenTelvan1->OnClick = [this](QObject*) { DescargarelArchivoeImportarloenTelvan1Click(); };
    entrada("N1", QStringLiteral("-"), nullptr);
    AccesoalDocumentoIndicado1 = entrada("AccesoalDocumentoIndicado1", QStringLiteral("Acceso al Documento indicado (en Telvan)"),
                                         nullptr);
    AccesoalDocumentoIndicado1->OnClick = [this](QObject*) { AccesoDocumentoIndicadoClick(); };
    entrada("N3", QStringLiteral("-"), nullptr);
    DescargarelArchivo1 = entrada("DescargarelArchivo1", QStringLiteral("Descargar el Archivo"), &TfODETATRE::DescargarArchivo);
    SeleccionMultipleRegistros = entrada("SeleccionMultipleRegistros",
                                         QStringLiteral("Selección Múltiple de Registros (Desactivada)"),
                                         &TfODETATRE::SeleccionMultipleRegistrosClick);
    DescargarlosArchivosyUnirlos = entrada("DescargarlosArchivosyUnirlos",
                                           QStringLiteral("Descargar los Archivos Seleccionados y Unirlos"),
                                           &TfODETATRE::DescargarlosArchivosyUnirlosClick);
    entrada("N2", QStringLiteral("-"), nullptr);
    EnviarnotificacindeAceptacindeldocumento1 =
        entrada("EnviarnotificacindeAceptacindeldocumento1", QStringLiteral("Notificar la ACEPTACION del documento"),
                &TfODETATRE::NotificarAceptacion);
    EnviarnotificacindeRechazodeldocumento1 =
        entrada("EnviarnotificacindeRechazodeldocumento1", QStringLiteral("Notificar el RECHAZO del documento"),
                &TfODETATRE::NotificarRechazo);
}

// Runs on each click of a kind and again at each connection. Rows of the former kind are dropped
// first, since the menu's actions take the row from the table but the kind from TipoDocumento, and
// the two must belong together.
void TfODETATRE::ElegirTipo()
{
    for (const TOpcionTipo& o : kOpciones)
        if ((this->*o.Boton)->isChecked())
            TipoDocumento = (this->*o.Boton)->property("TipoDocumento").toString();
    Temporal->Cargar(DefinicionCamposMemoria(kCamposRecepcion), {});
    m_documentos.clear();
    // All five start disabled, and the cases below enable what the kind allows.
    for (TMenuItem* m : {DescargarelArchivoEDI1, AccesoalDocumentoIndicado1, DescargarelArchivo1,
                         SeleccionMultipleRegistros, DescargarlosArchivosyUnirlos})
        m->SetEnabled(false);
    // Kinds with a document of their own in the program, which can be imported and opened there;
    // EDI, Q43 and Factura PDF are not among them.
    const bool documento =
        QStringList{"SolcOferta", "Oferta", "Pedido", "Albaran", "Factura"}.contains(TipoDocumento);
    AccesoalDocumentoIndicado1->SetEnabled(documento);
    DescargarelArchivoeImportarloenTelvan1->SetEnabled(documento);
    const bool edi = TipoDocumento == QLatin1String("EDI");
    DescargarelArchivoEDI1->SetEnabled(edi);
    // The customer range can be typed only for EDI, the one kind it filters.
    DesdeCliente->setReadOnly(!edi);
    HastaCliente->setReadOnly(!edi);
    if (TipoDocumento == QLatin1String("Q43")) {
        for (TMenuItem* m : {SeleccionMultipleRegistros, DescargarelArchivo1, DescargarlosArchivosyUnirlos})
            m->SetEnabled(true);
        // Statements are merged several at a time: multiple selection goes on.
        SeleccionMultipleRegistros->SetChecked(false);
        // The handler flips the mark, so clearing it first makes the result certain: selection is
        // on even if it was already on before.
        SeleccionMultipleRegistrosClick();
    }
}

// Both limits are included: with 100 to 200, codes 100 and 200 are shown and 201 is hidden. While
// the filter is in force a row without a code is hidden whatever the range, even one that starts
// at 0.
bool TfODETATRE::FilaVisible(TDataSet* Datos) const
{
    if (!m_filtrarClientes)
        return true;
    const QVariant codigo = Datos->FieldByName(QStringLiteral("CodigoCuentaERP"))->Value();
    return !codigo.isNull() && codigo.toLongLong() >= m_desdeCliente && codigo.toLongLong() <= m_hastaCliente;
}

void TfODETATRE::Cargar(const QList<TDocumentoBandejaZoveNet>& Documentos)
{
    // The list is kept apart from the table because CambiarEstadoFila edits it and loads it again.
    m_documentos = Documentos;
    // In the order of the table's key, the identifier and the date.
    std::stable_sort(m_documentos.begin(), m_documentos.end(), [](const auto& a, const auto& b) {
        return a.Id != b.Id ? a.Id < b.Id : a.Fecha < b.Fecha;
    });
    QVector<TRecordValues> filas;
    for (const auto& d : m_documentos)
        filas.append(FilaRecepcion(d));
    // The grid is held off while the rows are replaced and filtered, so it does not follow the
    // steps in between.
    Temporal->DisableControls();
    Temporal->Cargar(DefinicionCamposMemoria(kCamposRecepcion), filas);
    Temporal->SetFiltered(true);
    Temporal->EnableControls();
    Temporal->First();
}

void TfODETATRE::MostrarEstado(const QString& Texto)
{
    StatusBar1->setText(Texto);
    // Painted at once: the calls that follow keep the event loop busy, and an ordinary update
    // would wait until they ended.
    StatusBar1->repaint();
}

void TfODETATRE::ConectarZoveNet(QObject*)
{
    // Empties the table first, so that a connection stopped by a wrong date leaves no old rows on
    // view.
    ElegirTipo();
    if (!m_bandeja)
        return;
    const QDate desde = QDate::fromString(DesdeFecha->text().trimmed(), kFormatoFechaRecepcion);
    const QDate hasta = QDate::fromString(HastaFecha->text().trimmed(), kFormatoFechaRecepcion);
    // An unreadable text gives an invalid date. The first one found is reported with what was
    // typed, and the platform is not called.
    for (const auto& [fecha, texto] : {std::pair{desde, DesdeFecha->text()}, std::pair{hasta, HastaFecha->text()}})
        if (!fecha.isValid()) {
            MensajeAviso(QStringLiteral("'") + texto + QStringLiteral("' no es una fecha válida"));
            return;
        }
    MostrarEstado(QStringLiteral("Inicializando..."));
    // The customer range counts only for EDI orders, and takes effect at each connection.
    m_filtrarClientes = TipoDocumento == QLatin1String("EDI");
    // Text that is not a number counts as 0. The limits are copied into members so that
    // FilaVisible does not depend on later typing in the boxes.
    m_desdeCliente = DesdeCliente->text().trimmed().toLongLong();
    m_hastaCliente = HastaCliente->text().trimmed().toLongLong();
    MostrarEstado(QStringLiteral("Conectando con Zove Net..."));
    const auto pares = TBandejaEntradaZoveNet::ParesEstados(VerNuevo->isChecked(), VerDescargado->isChecked(),
                                                            VerAceptado->isChecked(), VerRechazado->isChecked(),
                                                            VerOtrosEstados->isChecked());
    QList<TDocumentoBandejaZoveNet> documentos;
    {
        TCursorEspera espera;
        // With no state to ask for, the platform is not called and an empty list is loaded.
        if (!pares.isEmpty()) {
            MostrarEstado(QStringLiteral("Filtrando la lista de documentos..."));
            documentos = m_bandeja->Listar(TipoDocumento, pares, desde, hasta);
        }
    }
    Cargar(documentos);
    PopupMenu1->AsignarA(DBGrid1);
    MostrarEstado(QString());
}

// Rebuilds the document from the table's current row, including the two state fields that have no
// column in the grid. False, with d untouched, when there is no row; each action on a single row
// checks this first.
bool TfODETATRE::FilaActual(TDocumentoBandejaZoveNet& d) const
{
    if (!Temporal->Active() || Temporal->IsEmpty())
        return false;
    const auto valor = [this](const char* campo) { return Temporal->FieldByName(QLatin1String(campo))->Value(); };
    d.Id = valor("IdDocumentoZNET").toInt();
    d.Fecha = valor("FechaZNET").toDateTime();
    d.CIF = valor("CIFZNET").toString();
    d.Nombre = valor("NombreZNET").toString();
    d.CodigoCuentaERP = valor("CodigoCuentaERP").toInt();
    d.Tipo = valor("TipoDocumentoZNET").toString();
    d.SuperEstado = valor("SuperEstadoZNET").toString();
    d.Estado = valor("EstadoZNET").toString();
    d.Formato = valor("FormatoZNET").toString();
    return true;
}

// The row's platform state as it is now in the table only; the next connection reads it again.
void TfODETATRE::CambiarEstadoFila(const QString& Estado)
{
    // Copied before the reload, because Cargar goes to the first row and the current one would be
    // lost.
    TDocumentoBandejaZoveNet d;
    if (!FilaActual(d))
        return;
    // Identifier and date together are the key, the same pair used for sorting and for Locate.
    // Only Estado changes; SuperEstado stays as it was listed.
    for (auto& e : m_documentos)
        if (e.Id == d.Id && e.Fecha == d.Fecha)
            e.Estado = Estado;
    // Cargar assigns its argument to m_documentos and sorts it, so it is given a separate list.
    Cargar(QList<TDocumentoBandejaZoveNet>(m_documentos));
    // Puts the user back on the row that was changed.
    Temporal->Locate(QStringLiteral("IdDocumentoZNET;FechaZNET"), QVariantList{d.Id, d.Fecha});
}

void TfODETATRE::DescargarArchivo(QObject*)
{
    TDocumentoBandejaZoveNet d;
    if (!m_bandeja || !FilaActual(d))
        return;
    QString ruta;
    {
        // The block limits the wait cursor to the download.
        TCursorEspera espera;
        MostrarEstado(QStringLiteral("Descargando archivo..."));
        m_bandeja->Descargar(d, TipoDocumento, m_bandeja->CarpetaDocumentos(),
                             TBandejaEntradaZoveNet::Extension(TipoDocumento, d.Formato), false, ruta);
    }
    MostrarEstado(QString());
}

void TfODETATRE::DescargarArchivoEDI(QObject*)
{
    TDocumentoBandejaZoveNet d;
    if (!m_bandeja || !FilaActual(d))
        return;
    QString ruta;
    bool descargado = false;
    {
        TCursorEspera espera;
        MostrarEstado(QStringLiteral("Descargando archivo..."));
        descargado = m_bandeja->Descargar(d, TipoDocumento, m_bandeja->CarpetaMensajesEDI(),
                                          TBandejaEntradaZoveNet::Extension(TipoDocumento, d.Formato), true, ruta);
    }
    MostrarEstado(QString());
    // Only a file that was downloaded is marked and handed to the import.
    if (!descargado)
        return;
    // Done before the permission check, so the row shows the download even when the user may not
    // open the import.
    CambiarEstadoFila(QStringLiteral("DOWNLOADED"));
    // Without a data module there is no check, and the import opens.
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, kProgramaImportacionEDI))
        return;
    // The path reaches the import window through this shared variable. It is set before the window
    // is created and cleared after it is shown, so that an import opened later does not pick up
    // the same file.
    TfODETIMPE::FicheroMensajeRecibido() = ruta;
    if (TForm* importacion = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETIMPE"), nullptr))
        importacion->show();
    TfODETIMPE::FicheroMensajeRecibido().clear();
}

void TfODETATRE::DescargarlosArchivosyUnirlosClick(QObject*)
{
    if (!m_bandeja)
        return;
    QList<TDocumentoBandejaZoveNet> documentos;
    // All selected rows are read before any download starts, because the callback below moves the
    // table's current row. GotoBookmark makes each one current, as FilaActual expects.
    for (const TBookmark& marca : DBGrid1->SelectedRows()) {
        Temporal->GotoBookmark(marca);
        TDocumentoBandejaZoveNet d;
        if (FilaActual(d))
            documentos << d;
    }
    {
        TCursorEspera espera;
        // Each statement becomes the current row while it is downloaded, its identifier shown.
        m_bandeja->UnirExtractos(documentos, TipoDocumento, [this](const TDocumentoBandejaZoveNet& d) {
            Temporal->Locate(QStringLiteral("IdDocumentoZNET;FechaZNET"), QVariantList{d.Id, d.Fecha});
            MostrarEstado(QString::number(d.Id));
        });
    }
    MostrarEstado(QString());
}

void TfODETATRE::SeleccionMultipleRegistrosClick(QObject*)
{
    AlternarSeleccionMultipleZoveNet(SeleccionMultipleRegistros, DBGrid1);
}

// Shared by acceptance and rejection; Estado is the platform's own word, ACCEPTED or REJECTED, and
// is also what the row then keeps.
void TfODETATRE::Notificar(const QString& Estado)
{
    TDocumentoBandejaZoveNet d;
    if (!m_bandeja || !FilaActual(d))
        return;
    MostrarEstado(QStringLiteral("Enviando notificación..."));
    // The row changes only when the platform took the notification.
    if (m_bandeja->Notificar(d.Id, Estado))
        CambiarEstadoFila(Estado);
    MostrarEstado(QString());
}

// Imports the current row's document and returns the window opened on the result, or null when
// nothing is opened.
TForm* TfODETATRE::DescargarelArchivoeImportarloenTelvan1Click(QObject*)
{
    TDocumentoBandejaZoveNet d;
    if (!m_bandeja || !FilaActual(d))
        return nullptr;
    TDestinoRecibidoZoveNet destino;
    int numero = 0;
    {
        // The cursor goes back to normal at the end of this block, before the user is asked
        // anything.
        TCursorEspera espera;
        TImportacionRecibidoZoveNet importacion(*m_bandeja, *m_intercambio, *m_odette);
        // The import reports its steps here, and they are shown in the status line while it runs.
        importacion.AlEstado = [this](const QString& Texto) { MostrarEstado(Texto); };
        numero = importacion.Importar(d, TipoDocumento, destino);
    }
    MostrarEstado(QString());
    // The order matters: a number of 0 means nothing was imported, so no question is asked, and
    // the permission is checked only after a yes. Declining leaves the import done and just opens
    // no window.
    if (numero == 0 || !Confirmado(QStringLiteral("¿Desea acceder al documento importado en este momento?")) ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, destino.Programa)))
        return nullptr;
    return AbrirVentanaEnRegistro(destino.Clase, destino.Programa, destino.Clave, parentWidget());
}

// Looks for the document that corresponds to the current row and opens its window on it. Buscar
// fills destino with the window's class, the program name for the permission check and the key of
// the record.
TForm* TfODETATRE::AccesoDocumentoIndicadoClick(QObject*)
{
    TDocumentoBandejaZoveNet d;
    if (!m_bandeja || !FilaActual(d))
        return nullptr;
    TDestinoRecibidoZoveNet destino;
    bool hay = false;
    {
        TCursorEspera espera;
        MostrarEstado(QStringLiteral("Comprobando la firma..."));
        hay = TAccesoRecibidoZoveNet(*m_bandeja, *m_intercambio, *m_odette).Buscar(d, TipoDocumento, destino);
    }
    MostrarEstado(QString());
    if (!hay || (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, destino.Programa)))
        return nullptr;
    TForm* ventana = AbrirVentanaEnRegistro(destino.Clase, destino.Programa, destino.Clave, parentWidget());
    // The message is given only when the class is registered, that is, when the window could have
    // been made but none came back; an unregistered class gives no message.
    if (!ventana && !destino.SiNoSeEncuentra.isEmpty() && TRegistroClases::Instance().TieneVentana(destino.Clase))
        MensajeAviso(destino.SiNoSeEncuentra);
    return ventana;
}

void TfODETATRE::NotificarAceptacion(QObject*) { Notificar(QStringLiteral("ACCEPTED")); }

void TfODETATRE::NotificarRechazo(QObject*) { Notificar(QStringLiteral("REJECTED")); }

// Works on the row being painted, not on the current one: the grid's row is turned into the
// table's row and its values are read by position, without moving the cursor.
QColor TfODETATRE::ColorCelda(const QModelIndex& Celda) const
{
    const int fila = Celda.isValid() ? DBGrid1->FilaDataSet(Celda.row()) : -1;
    if (fila < 0 || !Temporal->Active())
        return {};
    // The same function fills the visible state column, so colour and text agree.
    const QString global = TBandejaEntradaZoveNet::EstadoGlobalZoveNet(Temporal->RowValue(fila, kSuperEstadoRecepcion).toString(),
                                                                      Temporal->RowValue(fila, kEstadoRecepcion).toString());
    // The comparisons depend on the exact words EstadoGlobalZoveNet returns; a word not listed
    // here falls to Otro and is painted grey.
    TColorEstadoZoveNet estado = TColorEstadoZoveNet::Otro;
    if (global == QLatin1String("Nuevo"))
        estado = TColorEstadoZoveNet::Nuevo;
    else if (global == QLatin1String("Descargado"))
        estado = TColorEstadoZoveNet::Descargado;
    else if (global == QLatin1String("Aceptado"))
        estado = TColorEstadoZoveNet::Aceptado;
    else if (global == QLatin1String("Rechazado"))
        estado = TColorEstadoZoveNet::Rechazado;
    return ColorEstadoZoveNet(estado, DBGrid1->palette());
}
