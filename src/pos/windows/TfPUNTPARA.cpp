/*
 * Edits the till's parameter record in dbo.PARAPUNT on pages built from a table of controls. A
 * second table, kCodigos, links the code fields to the tables they refer to, and drives the name
 * labels, the double-click search and the refresh of names on each data change. A search writes
 * the chosen code into the record being edited, and before saving the codes are checked against
 * their tables with one warning per failure. After that the running till module can be told to
 * read its parameters again.
 */
#include "pos/windows/TfPUNTPARA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFormLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <iterator>

namespace
{
using enum TTipoControlParametro;

// Choices are separated by a bar and stored as the text shown, so other code compares against
// these very words.
const char* const kSINOPunto = "SI|NO";
// Drawer, ticket printer and display share this list of ports.
const char* const kPuertos = "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|COM9|Impresora Paralelo";
// A page title also works as the page's key: it groups the controls below, is handed to
// ConstruirPaginas and is compared in PaginaConstruida. Titles with accents must be decoded as
// UTF-8, not Latin-1, or they would show wrongly.
const char* const kGeneral = "General";
const char* const kCajon = "Cajón";
const char* const kTicket = "Ticket";
const char* const kDisplay = "Display";
const char* const kTextos = "Configuración Ticket";
const char* const kPLU = "PLU";

// Each entry gives the page, the column, the label and, where the default control is not enough,
// the kind of control and its choices. The columns named in kCodigos have to appear here too,
// since Control() looks them up by the same name.
const TControlParametro kControlesPunto[] = {
    {kGeneral, "SerieHabitual", "Serie Habitual"},
    {kGeneral, "TipoAgrupacionTickets", "Tipo Agrupación Tickets"},
    {kGeneral, "CodigoClienteHabitual1", "Cód.Cliente Habitual 1"},
    {kGeneral, "CodigoClienteHabitual2", "Cód.Cliente Habitual 2"},
    {kGeneral, "CodigoClienteHabitual3", "Cód.Cliente Habitual 3"},
    {kGeneral, "AgenteHabitual", "Agente Habitual"},
    {kGeneral, "SolicitarAgente", "Solicitar Agente", ListaEditable, kSINOPunto},
    {kGeneral, "SolicitarCantidadTicket", "Solicitar Cantidad Ticket", ListaEditable, kSINOPunto},
    {kGeneral, "CodigoCuentaCaja", "Cód.Cuenta de Caja"},
    {kCajon, "SecuenciaActivacionCajon", "Secuencia Activación"},
    {kCajon, "TieneCajon", "Tiene Cajón", ListaEditable, kSINOPunto},
    {kCajon, "PuertoCajon", "Puerto de Cajón", ListaEditable, kPuertos},
    {kTicket, "ListarTicketAutomatico", "Listar Ticket Automático", ListaEditable, kSINOPunto},
    {kTicket, "PuertoImpresora", "Puerto de Impresora", ListaEditable, kPuertos},
    {kTicket, "VelocidadImpresora", "Velocidad", ListaEditable,
     "300|600|1200|2400|4800|9600|14400|19200|38400|57600|115200"},
    {kTicket, "ParidadImpresora", "Paridad", ListaEditable, "Ninguna|Par|Impar"},
    {kTicket, "BitsStopImpresora", "Bits Stop", ListaEditable, "1|2"},
    {kTicket, "BitsDatosImpresora", "Bits Datos", ListaEditable, "7|8"},
    {kTicket, "TieneImpresora", "Tiene Impresora", ListaEditable, kSINOPunto},
    {kTicket, "ListarCobroAutomatico", "Listar Cobro Automático", ListaEditable, kSINOPunto},
    {kTicket, "ListarPagoAutomatico", "Listar Pago Automático", ListaEditable, kSINOPunto},
    {kTicket, "AgruparLineas", "Agrupar Líneas con Mismo Artículo", ListaEditable, kSINOPunto},
    {kDisplay, "TieneDisplay", "Tiene Display", ListaEditable, kSINOPunto},
    {kDisplay, "PuertoDisplay", "Puerto de Display", ListaEditable, kPuertos},
    {kDisplay, "SecuenciaActDisplay", "Secuencia Activación"},
    {kDisplay, "SecuenciaDesDisplay", "Secuencia Desactivación"},
    {kTextos, "CabeceraTicket", "Cabecera", Memo},
    {kTextos, "PieTicket", "Pie", Memo},
    {kPLU, "ArticulosPLU", "Productos PLU (Separados por coma)", Memo},
    {kPLU, "GAnalisisPLU", "G.Análisis PLU (Separados por coma. Máximo 3)"},
    {kPLU, "PantallaModoPLU", "Pantalla en Modo PLU", Casilla},
    {kPLU, "MaximoResultadosPLU", "Máximo Resultados PLU"},
    {kPLU, "MostrarResultadosMaxPLU", "Mostrar Resultados si Supera el Máximo", Casilla},
};

// Each code of the first page, the table it names, the column shown and the name's field.
struct TCodigoConNombre {
    const char* columna;
    const char* tabla;
    const char* campo;
    // Object name given to the label that shows the name, not a column of the database.
    const char* nombre;
};
// Four loops run over this table: wiring the double click, placing the labels, refreshing the
// names and searching. ValidarAntesDeGrabar does not use it, so a code added here needs its own
// check there.
const TCodigoConNombre kCodigos[] = {
    {"SerieHabitual", "SERIE", "Descripcion", "DescripcionSerie"},
    {"AgenteHabitual", "AGENTE", "Nombre", "NombreAgenteHabitual"},
    {"TipoAgrupacionTickets", "AGRPCION", "Descripcion", "DescripcionAgrupacion"},
    {"CodigoClienteHabitual1", "CLIENTE", "Nombre", "NombreCliente1"},
    {"CodigoClienteHabitual2", "CLIENTE", "Nombre", "NombreCliente2"},
    {"CodigoClienteHabitual3", "CLIENTE", "Nombre", "NombreCliente3"},
    {"CodigoCuentaCaja", "CUENTA", "Titulo", "TituloCuentaCaja"},
};
} // namespace

TfPUNTPARA::TfPUNTPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fPUNTPARA"), QStringLiteral("Parámetros de Terminal Punto Venta"),
                         QStringLiteral("dbo.PARAPUNT"))
{
    // The search is held in a replaceable function, and BuscarDatosDBEdit tolerates an empty one.
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    // The pages come first, because Control() can find a control just after it has been built.
    ConstruirPaginas(kControlesPunto, int(std::size(kControlesPunto)),
                     {QString::fromUtf8(kGeneral), QString::fromUtf8(kCajon), QString::fromUtf8(kTicket),
                      QString::fromUtf8(kDisplay), QString::fromUtf8(kTextos), QString::fromUtf8(kPLU)});
    pbGrabar->setToolTip(QStringLiteral("Grabar los datos en el registro"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos en el registro"));
    // The double-click of the PLU groups has no table to search: it opens nothing.
    for (const auto& c : kCodigos)
        if (auto* eventos = dynamic_cast<TControlEvents*>(Control(QString::fromLatin1(c.columna))))
            eventos->OnDblClick = [this](QObject* Sender) { BuscarDatosDBEdit(Sender); };
    AbrirRegistro();
    // Without series the tickets take none: the usual series is neither typed nor checked.
    if (!ConSeries()) {
        QWidget* serie = Control(QStringLiteral("SerieHabitual"));
        // Disabling and refusing the focus stop the user; setting the control read-only also
        // closes the data side. The stored series stays in the record.
        serie->setEnabled(false);
        serie->setFocusPolicy(Qt::NoFocus);
        if (auto* datos = dynamic_cast<TDataControl*>(serie))
            datos->SetReadOnly(true);
    }
    // The handler is set after the record is opened, so the names for the data already loaded need
    // the explicit call that follows.
    DataSource1->OnDataChange = [this](TDataSource*, TField*) { Table1CalcFields(); };
    Table1CalcFields();
    TerminarCreacion();
}

TfPUNTPARA::~TfPUNTPARA()
{
    // The handler captures this and the data source belongs to the base class, so it is detached
    // before m_nombres is destroyed.
    DataSource1->OnDataChange = nullptr;
}

bool TfPUNTPARA::ConSeries() const
{
    // Without the invoicing module the answer is no, and the series is treated as switched off.
    TMDFacturacion* facturacion = MDFacturacion();
    return facturacion && facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI");
}

void TfPUNTPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    // The defaults come from the till module itself, so the first record and the till start from
    // the same values.
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAPUNT"), TMDPuntoVenta::ValoresParametrosPorDefecto());
}

void TfPUNTPARA::PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas)
{
    if (Titulo == QString::fromUtf8(kGeneral))
        PonerNombres(Contenido, Filas);
    else if (Titulo == QString::fromUtf8(kTextos))
        PonerTextos(Contenido, Filas);
}

// The ticket's texts on their own sub-page: the header above the footer, a splitter between.
void TfPUNTPARA::PonerTextos(QWidget* Contenido, QFormLayout* Filas)
{
    // The two memos already sit as ordinary rows in the form; they are lifted out of it and placed
    // in a page control that takes their room.
    auto* paginas = new TPageControl(Contenido);
    paginas->setObjectName(QStringLiteral("PageControl2"));
    auto* hoja = new TTabSheet(paginas, QStringLiteral("Textos"));
    hoja->setObjectName(QStringLiteral("TabSheetTextos"));
    auto* divisor = new QSplitter(Qt::Vertical, hoja);
    divisor->setObjectName(QStringLiteral("SplitterTextos"));
    for (const char* columna : {"CabeceraTicket", "PieTicket"}) {
        QWidget* memo = Control(QString::fromLatin1(columna));
        // takeRow removes the row without deleting anything, so from here the label and both
        // layout items belong to this code.
        const QFormLayout::TakeRowResult fila = Filas->takeRow(memo);
        QString titulo;
        if (fila.labelItem) {
            if (auto* etiqueta = qobject_cast<QLabel*>(fila.labelItem->widget()))
                titulo = etiqueta->text();
            // The old label goes once its text has been copied for the new one; the widget has to
            // be deleted before the item that points to it.
            delete fila.labelItem->widget();
            delete fila.labelItem;
        }
        // This frees the layout item alone; the memo it held lives on and moves into the new
        // block.
        delete fila.fieldItem;
        auto* bloque = new QWidget(divisor);
        auto* pila = new QVBoxLayout(bloque);
        pila->setContentsMargins(0, 0, 0, 0);
        pila->addWidget(new QLabel(titulo, bloque));
        memo->setParent(bloque);
        // The stretch of 1 gives the memo the height left over by its label.
        pila->addWidget(memo, 1);
        divisor->addWidget(bloque);
    }
    auto* marco = new QVBoxLayout(hoja);
    marco->addWidget(divisor);
    // A row added without a label spans both columns of the form, so the texts get the full width.
    Filas->addRow(paginas);
}

// Each code of the first page gets its name on the row below it.
void TfPUNTPARA::PonerNombres(QWidget* Contenido, QFormLayout* Filas)
{
    for (const auto& c : kCodigos) {
        QWidget* codigo = Control(QString::fromLatin1(c.columna));
        int fila = -1;
        QFormLayout::ItemRole rol;
        // The position is asked for again on each pass, because an inserted label pushes the later
        // rows down: with a code on row 0 its name goes to row 1, and what was on row 1 is now on
        // row 2.
        Filas->getWidgetPosition(codigo, &fila, &rol);
        // A row of -1 means the control is not in this form, and its code then gets no label.
        if (fila < 0)
            continue;
        auto* nombre = new QLabel(Contenido);
        nombre->setObjectName(QString::fromLatin1(c.nombre));
        nombre->setFrameShape(QFrame::Panel);
        Filas->insertRow(fila + 1, QString(), nombre);
        // Labels are kept by the code's column, which is how the refresh and NombreMostrado find
        // them.
        m_nombres.insert(QString::fromLatin1(c.columna), nombre);
    }
}

QString TfPUNTPARA::TextoCampo(const QString& Columna) const
{
    // A closed table and an unknown column both read as empty text, the same as a blank value;
    // callers cannot tell them apart.
    if (!Table1->Active())
        return {};
    TField* campo = Table1->FindField(Columna);
    return campo ? campo->AsString().trimmed() : QString();
}

QString TfPUNTPARA::NombreMostrado(const QString& Columna) const
{
    // A column without a label gives a null pointer from the map, and so an empty name.
    const QLabel* nombre = m_nombres.value(Columna);
    return nombre ? nombre->text() : QString();
}

void TfPUNTPARA::Table1CalcFields()
{
    for (const auto& c : kCodigos) {
        QLabel* nombre = m_nombres.value(QString::fromLatin1(c.columna));
        const QString codigo = TextoCampo(QString::fromLatin1(c.columna));
        // An empty code is not looked up at all. An unknown one gives a null result, so in both
        // cases the label is cleared and no longer shows the name of the previous code.
        const QVariant fila = ModuloDatos && !codigo.isEmpty()
                                  ? ModuloDatos->MirarRegistroSinTabla(QString::fromLatin1(c.tabla), codigo,
                                                                       QString::fromLatin1(c.campo))
                                  : QVariant();
        if (nombre)
            nombre->setText(fila.isNull() ? QString() : ValorATexto(fila.toList().value(0)));
    }
}

void TfPUNTPARA::BuscarDatosDBEdit(QObject* Sender)
{
    const QString columna = DataFieldDe(Sender);
    // The record must be in edit before a search starts, since the chosen code is written straight
    // into its field.
    if (columna.isEmpty() || !PonerEnEdicion())
        return;
    for (const auto& c : kCodigos) {
        if (columna != QLatin1String(c.columna))
            continue;
        // The double click is refused here as well as by the disabled control, so the series
        // cannot be set this way while series are off.
        if (columna == QLatin1String("SerieHabitual") && !ConSeries())
            return;
        const QVariant elegida = Buscar ? Buscar(QString::fromLatin1(c.tabla)) : QVariant();
        // Nothing chosen: the field keeps its value, though the record stays in edit.
        if (elegida.isNull())
            return;
        // The search may answer with a list or with a single value; in a list the code is the
        // first element.
        const QVariant codigo = elegida.typeId() == QMetaType::QVariantList ? elegida.toList().value(0) : elegida;
        Table1->FieldByName(columna)->SetAsString(codigo.toString());
        return;
    }
}

// Every check runs and tells its own warning; an empty agent, grouping or customer code is
// checked like any other (no such row), the series only with series and the cash account only
// when given.
bool TfPUNTPARA::ValidarAntesDeGrabar()
{
    // With no edit under way there is nothing to save, and without the data module no code can be
    // looked up, so the answer is yes.
    if (!EnEdicion() || !ModuloDatos)
        return true;
    bool valido = true;
    // A failed check lowers the flag and lets the rest go on, so a record with a wrong agent and a
    // wrong grouping shows two warnings in one attempt.
    const auto comprobar = [&](const char* tabla, const char* columna, const QString& aviso) {
        if (!ModuloDatos->ExisteRegistroSinTabla(QString::fromLatin1(tabla), TextoCampo(QString::fromLatin1(columna)))) {
            MensajeAviso(aviso);
            valido = false;
        }
    };
    comprobar("AGENTE", "AgenteHabitual", QStringLiteral("El Código de Agente introducido no es válido"));
    if (ConSeries() && !TextoCampo(QStringLiteral("SerieHabitual")).isEmpty())
        comprobar("SERIE", "SerieHabitual", QStringLiteral("El Código de Serie introducido no es válido"));
    comprobar("AGRPCION", "TipoAgrupacionTickets",
              QStringLiteral("El Código de Tipo de Agrupación introducido no es válido"));
    for (int i = 1; i <= 3; ++i) {
        // Builds CodigoClienteHabitual1 to CodigoClienteHabitual3. The byte array is a named
        // variable because constData() points into it and must stay valid during the call.
        const QByteArray columna = "CodigoClienteHabitual" + QByteArray::number(i);
        comprobar("CLIENTE", columna.constData(),
                  QStringLiteral("El Código de Cliente %1 introducido no es válido").arg(i));
    }
    if (!TextoCampo(QStringLiteral("CodigoCuentaCaja")).isEmpty())
        comprobar("CUENTA", "CodigoCuentaCaja", QStringLiteral("El Código de Cuenta de Caja introducido no es válido"));
    return valido;
}

// The till's module reads the row again; its worked-out settings wait for the next start.
void TfPUNTPARA::ReleerParametros()
{
    // When no till module is registered there is nothing to refresh; the saved record is then read
    // when one is created.
    if (auto* tpv = qobject_cast<TMDPuntoVenta*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta"))))
        tpv->RefrescarParametros();
}
