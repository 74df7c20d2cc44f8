/*
 * Lists the customers of a code range in a grid held in memory and, once confirmed, sends their
 * data to ZNE. pbAplicarClick does the reading: it fills m_filas, counts the customers to be sent
 * and lets Ordenar load the sorted rows into ClientDataSet1, which the grid shows through
 * DataSource1. A click on a title sorts m_filas again without going to the database, while the
 * filters, the totals button and F9 read anew. Sending also reads first, then passes on the typed
 * range and not the rows of the grid.
 */
#include "sales/reports/windows/TfFACTBULK.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/ConsultaVentas.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/PreferenciasZoveNet.h"
#include "core/data/module/ventanas/CamposRejillaMemoria.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The fields of the grid's dataset, in this order (the code first: ties sort by it).
const TCampoRejillaMemoria kCamposRelacion[] = {
    {"Codigo", "Código", ftInteger, 0},
    {"Nombre", "Nombre", ftString, 40},
    {"Poblacion", "Población", ftString, 40},
    {"CIF", "CIF", ftString, 30},
    {"TipoEmisionFactura", "Tipo Emisión Facturas", ftString, 30},
    {"EmailEnvioFactura", "Email Envío Facturas", ftString, 50},
    {"NumeroBuzonPVA", "Nº Buzón EDI", ftString, 15},
};

TButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new TButton(Padre);
    b->setObjectName(QLatin1String(Nombre));
    b->setText(Texto);
    b->setToolTip(Ayuda);
    return b;
}
} // namespace

TfFACTBULK::TfFACTBULK(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fFACTBULK"));
    SetCaption(Titulo());
    // A database passed in wins over the session's. It may end up null, so the methods that read
    // or send test it first.
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    // Made only when no module was given or shared. It has this window as parent and is destroyed
    // with it, unlike one that came from outside.
    if (!m_facturacion && m_db)
        m_facturacion = new TMDFacturacion(this, m_db);

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    EditDesdeCliente = new TEdit(this);
    EditDesdeCliente->setObjectName(QStringLiteral("EditDesdeCliente"));
    // Together with 999999999 in the other box this covers the whole range, so Aplicar works
    // without typing anything.
    EditDesdeCliente->SetText(QStringLiteral("0"));
    EditHastaCliente = new TEdit(this);
    EditHastaCliente->setObjectName(QStringLiteral("EditHastaCliente"));
    EditHastaCliente->SetText(QStringLiteral("999999999"));
    barra->addWidget(new QLabel(QStringLiteral("Desde Cliente"), this));
    barra->addWidget(EditDesdeCliente);
    barra->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    barra->addWidget(EditHastaCliente);
    pbTotales = Boton(this, "pbTotales", QStringLiteral("Totales"), QStringLiteral("Activar/Desactivar Totales"));
    // The pressed state of the button is itself the setting for the totals; MostrarTotal reads it
    // from here and no field repeats it.
    pbTotales->setCheckable(true);
    pbAplicar = Boton(this, "pbAplicar", QStringLiteral("Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    pbAccederA_Ficha =
        Boton(this, "pbAccederA_Ficha", QStringLiteral("Ficha"), QStringLiteral("Acceso a la Ficha del Cliente o Proveedor"));
    pbImprimir =
        Boton(this, "pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Listado Programable de la consulta actual"));
    pbEnviar = Boton(this, "pbEnviar", QStringLiteral("Enviar"), QStringLiteral("Enviar los datos a Varo Zud Ididuzuv"));
    pbSalir = Boton(this, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir"));
    for (TButton* b : {pbTotales, pbAplicar, pbAccederA_Ficha, pbImprimir, pbEnviar, pbSalir})
        barra->addWidget(b);
    barra->addWidget(new QLabel(QStringLiteral("Total Clientes"), this));
    EditTotalRelaciones = new TLabel(this);
    EditTotalRelaciones->setObjectName(QStringLiteral("EditTotalRelaciones"));
    EditTotalRelaciones->setMinimumWidth(60);
    barra->addWidget(EditTotalRelaciones);
    layout->addLayout(barra);
    // Sets DBGrid1, so it has to come before the grid is added to the layout.
    CrearRejilla();
    layout->addWidget(DBGrid1);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
    connect(pbAccederA_Ficha, &QPushButton::clicked, this, [this] { pbAccederA_FichaClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbEnviar, &QPushButton::clicked, this, [this] { pbEnviarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    // Closing destroys the window, so a pointer to it must not be used after Close().
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    EditDesdeCliente->setFocus();
    DoCreate();
}

void TfFACTBULK::CrearRejilla()
{
    ClientDataSet1 = new TDatosConsulta(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->SetFiltered(true);
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(ClientDataSet1);
    // Loading no rows gives the dataset its fields, so the grid is built over a dataset that
    // already knows them.
    ClientDataSet1->Cargar(DefinicionCamposMemoria(kCamposRelacion), {});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, ColumnasCamposMemoria(kCamposRelacion));
    DBGrid1->OnTitleClick = [this](TColumn* Columna) { DBGrid1TitleClick(Columna->Index()); };
    // The filter entries of the area's query grids; this window's menu offers no layout restore.
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    auto entradas = EntradasFiltroRejilla(this, opciones);
    // Relies on the layout restore being the last entry that EntradasFiltroRejilla returns; if the
    // order changed there, another entry would be lost here.
    entradas.removeLast();
    CrearMenuRejilla(this, DBGrid1, entradas);
}

TfFACTBULK::~TfFACTBULK() = default;

void TfFACTBULK::keyPressEvent(QKeyEvent* e)
{
    // Only a bare F9 is taken; with Ctrl, Shift or Alt the key goes on to TForm like the rest.
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        pbAplicarClick();
        return;
    }
    TForm::keyPressEvent(e);
}

QList<qint64> TfFACTBULK::CodigosListados() const
{
    QList<qint64> r;
    if (ClientDataSet1->Active())
        for (int f = 0; f < ClientDataSet1->RecordCount(); ++f)
            r << ClientDataSet1->RowValue(f, 0).toLongLong();
    return r;
}

void TfFACTBULK::pbAplicarClick(QObject*)
{
    // The database is tested last, so a wrong bound is told even when there is no connection.
    if (!EsEnteroValido(EditDesdeCliente->Text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(EditHastaCliente->Text(), QStringLiteral("Hasta Cliente")) || !m_db)
        return;
    TCursorEspera espera;
    int desde = 0, hasta = 0;
    rutinas::LeerEntero(EditDesdeCliente->Text(), desde);
    rutinas::LeerEntero(EditHastaCliente->Text(), hasta);
    QList<TClienteRelacionZNE> clientes;
    QString error;
    // Cleared before the read: if it fails, the grid is emptied, title clicks do nothing because
    // m_hayIndice is false, and no customer counts as sendable.
    m_filas.clear();
    m_hayIndice = false;
    m_enviables = 0;
    if (!ClientesRelacionZNE(m_db->Conexion(), desde, hasta, clientes, error)) {
        ClientDataSet1->Cargar(DefinicionCamposMemoria(kCamposRelacion), {});
        MensajeAviso(QStringLiteral("¡Error! Motivo: ") + error);
        MostrarTotal();
        return;
    }
    for (const TClienteRelacionZNE& c : clientes) {
        // The values follow the order of kCamposRelacion. Ordenar and CodigosListados find them by
        // position, so a field added or moved there has to be added or moved here too.
        m_filas.append({c.Codigo, c.Nombre, c.Poblacion, c.CIF, c.TipoEmisionFactura, c.EmailEnvioFactura,
                        c.NumeroBuzonPVA});
        // Customers without SeEnvia are listed but not counted: with 10 rows of which 7 have it,
        // the question before sending says 7 and the total shows 10 when no filter is set.
        m_enviables += c.SeEnvia ? 1 : 0;
    }
    // After each load: by code, ascending.
    m_hayIndice = true;
    Ordenar(QStringLiteral("Codigo"), false);
    // Holds the direction of the next title click, not of the present sort, so the first click
    // after a load sorts ascending.
    ProximaOrdenacion = QStringLiteral("Ascendente");
    MostrarTotal();
}

void TfFACTBULK::Ordenar(const QString& Campo, bool Descendente)
{
    // An unknown field leaves both the rows and the grid as they were.
    const int columna = IndiceCampoMemoria(kCamposRelacion, Campo);
    if (columna < 0)
        return;
    // Stable on rows already by code: ties stay by code, ascending, whichever way the field goes.
    std::stable_sort(m_filas.begin(), m_filas.end(), [](const TRecordValues& a, const TRecordValues& b) {
        return CompararValores(a[0], b[0]) < 0;
    });
    // With Lugo for codes 3 and 2 and Vigo for 1, ascending by Poblacion gives 2, 3, 1 and
    // descending 1, 2, 3. Turning the comparison round, instead of reversing the sorted rows, is
    // what keeps 2 before 3 both times.
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const TRecordValues& a, const TRecordValues& b) {
        const int c = CompararValores(a[columna], b[columna]);
        return Descendente ? c > 0 : c < 0;
    });
    // The dataset holds what it was last given, so sorting m_filas shows nothing until it is
    // loaded again. The cursor then goes to the first row of the new order.
    ClientDataSet1->Cargar(DefinicionCamposMemoria(kCamposRelacion), m_filas);
    ClientDataSet1->First();
}

void TfFACTBULK::MostrarTotal()
{
    // "#,###": nothing for 0, and nothing while the totals are off.
    const int n = pbTotales->isChecked() && ClientDataSet1->Active() ? ClientDataSet1->RecordCount() : 0;
    // Spanish grouping is asked for explicitly, so 12345 shows as 12.345 whatever the system's
    // locale is.
    EditTotalRelaciones->setText(n == 0 ? QString() : QLocale(QLocale::Spanish, QLocale::Spain).toString(n));
}

void TfFACTBULK::pbTotalesClick(QObject*)
{
    // The button has already changed state when its click arrives, so the MostrarTotal at the end
    // of the load shows or blanks the count accordingly.
    pbAplicarClick();
}

// Columns are found by their field: a saved layout may have moved them.
void TfFACTBULK::DBGrid1TitleClick(int Columna)
{
    // Before a first successful load there is nothing to sort, and an index outside the grid's
    // columns has no field to look up.
    if (!m_hayIndice || Columna < 0 || Columna >= DBGrid1->Columns.Count())
        return;
    const bool descendente = ProximaOrdenacion == QLatin1String("Descendente");
    Ordenar(DBGrid1->Columns[Columna]->FieldName, descendente);
    // One direction serves all the columns: after a load, a click on Nombre sorts ascending, a
    // following click on CIF descending, and the next click on either ascending again.
    ProximaOrdenacion = descendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente");
}

void TfFACTBULK::pbImprimirClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(ClientDataSet1, QStringLiteral("E.ZNE"),
                                               QStringLiteral("Envio de Datos de Relaciones ZNE"));
}

void TfFACTBULK::FiltrarRegistros1Click(QObject*)
{
    FiltrarRegistros(static_cast<TDataSet*>(ClientDataSet1));
    pbAplicarClick();
}

void TfFACTBULK::FiltrarRegistrosporValorClick(QObject* Sender)
{
    // The leading :: calls the free function; without it the name would mean this method. The rows
    // are read again only when that function answers true.
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        pbAplicarClick();
}

void TfFACTBULK::CancelarFiltros1Click(QObject*)
{
    // Both the text and the switch of the filter are cleared before the reload, which then fills
    // the dataset unfiltered.
    ClientDataSet1->SetFilter(QString());
    ClientDataSet1->SetFiltered(false);
    pbAplicarClick();
}

void TfFACTBULK::pbAccederA_FichaClick(QObject*)
{
    // Without a current row there is no code to open the customer's window on.
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    const qint64 codigo = ClientDataSet1->FieldByName(QStringLiteral("Codigo"))->AsLargeInt();
    AbrirVentanaEnRegistro(QStringLiteral("TfFACTCLIE"), QStringLiteral("Maestro de Clientes"), {codigo}, nullptr);
}

void TfFACTBULK::pbEnviarClick(QObject*)
{
    // Reads again so that m_enviables matches the range now in the boxes, as the question below
    // quotes it.
    pbAplicarClick();
    if (!m_facturacion || !m_db)
        return;
    // Holds the complaint about the folder, not its path: empty means that the check found nothing
    // wrong.
    const QString carpeta = ComprobarCarpetaZNE(LeerParametrosZNE(m_db->Conexion()).Carpeta);
    if (!carpeta.isEmpty()) {
        MensajeAviso(carpeta);
        return;
    }
    QString respuesta;
    // Only the exact answer "SI" goes on; any other leaves without sending.
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de enviar los datos a Varo Zud Ididuzuv ?\r\nSe enviarán "
                                           "los datos de %1 clientes.")
                                .arg(m_enviables),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const QString titulo = QStringLiteral("Envio Datos Cliente a ZNE");
    const auto progreso = [&titulo](const QString& Funcion, const QString& Texto) {
        // The progress callback may not be set, so it is tested at each call and the sending works
        // without it.
        if (InteraccionDatos().MensajeProgreso)
            InteraccionDatos().MensajeProgreso(Funcion, titulo, Texto);
    };
    progreso(QStringLiteral("ON"), QStringLiteral("Inicio Proceso..."));
    QString error;
    try {
        // The module gets the two bounds as text and picks the customers itself. When it returns
        // nothing, the send is skipped and error stays empty, so no message follows.
        const QString datos = m_facturacion->GetDatosClienteZNE(EditDesdeCliente->Text(), EditHastaCliente->Text());
        if (!datos.isEmpty()) {
            progreso({}, QStringLiteral("Enviando Datos "));
            error = m_facturacion->EnviarDatosClienteZNE(datos);
        }
    } catch (const std::exception& e) {
        // Turned into text rather than let through, so that control still reaches the OFF below
        // and the message is shown after it.
        error = QString::fromUtf8(e.what());
    }
    // The progress window closes on every way out.
    progreso(QStringLiteral("OFF"), {});
    if (!error.isEmpty())
        MensajeAviso(error);
}

void TfFACTBULK::pbSalirClick(QObject*)
{
    // Goes through OnClose, whose caFree then disposes of the window.
    Close();
}
