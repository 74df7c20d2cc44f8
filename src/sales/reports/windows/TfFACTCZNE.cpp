/*
 * Queries the platform for sent documents and lists them in a grid fed from memory.
 * pbEjecutar_ConsultaClick checks the ranges, collects the filters through Consulta, stores the
 * result in m_documentos and has Mostrar copy it into Temporal, the dataset behind the grid. Both
 * hold the same rows in the same order, and ColorCelda depends on that to find a row's states. The
 * constructor builds the filters, then the grid with its menu, and only then switches on multiple
 * selection, which touches both. The message viewer and the invoice access work on Temporal's
 * current row.
 */
#include "sales/reports/windows/TfFACTCZNE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DelegadoColores.h"
#include "core/data/module/ventanas/CamposRejillaMemoria.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// The work dataset's fields, in this order, and the grid's columns (those with a title).
const TCampoRejillaMemoria kCamposDocumentoZNE[] = {
    {"IdDocumentoZNET", "Id", ftInteger, 0},
    {"CIFZNET", "NIF", ftString, 30},
    {"NombreZNET", "Nombre", ftString, 40},
    {"FechaZNET", "Fecha", ftDateTime, 0},
    {"NumeroDocumento", "N.Documento", ftString, 30},
    {"EstadoGlobalZNET", "Estado", ftString, 30},
    {"FuncionZNET", "Función", ftString, 20},
    {"FormatoZNET", "Formato", ftString, 15},
    {"MensajeAUDIT", "Descripción Error", ftMemo, 10},
    {"TipoDocumentoZNET", nullptr, ftString, 10},
    {"SuperEstadoZNET", nullptr, ftString, 10},
    {"EstadoZNET", nullptr, ftString, 10},
    {"CodigoCuentaERP", nullptr, ftInteger, 0},
};
// Names the one column with special treatment: the delegate, the ellipsis button, the double click
// and the viewer all find it by this text, so it must match its entry in kCamposDocumentoZNE.
const QString kCampoMensaje = QStringLiteral("MensajeAUDIT");

// Values are matched to kCamposDocumentoZNE by position alone, so a field added or moved there
// must be added or moved here too; for instance the sixth value, EstadoGlobal(), lands in
// EstadoGlobalZNET.
TRecordValues FilaDocumentoZNE(const TDocumentoEnviadoZNE& d)
{
    return {d.IdDocumentoZNET, d.CIFZNET,     d.NombreZNET,        d.FechaZNET,        d.NumeroDocumento,
            d.EstadoGlobal(),  d.FuncionZNET, d.FormatoZNET,       d.MensajeAUDIT,     d.TipoDocumentoZNET,
            d.SuperEstadoZNET, d.EstadoZNET,  d.CodigoCuentaERP};
}

// The audit cell shows the first line of its message, followed by "...", in grey.
class TDelegadoDocumentosZNE : public TDelegadoColores
{
public:
    using TDelegadoColores::TDelegadoColores;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base class fills in the text and colours first; the audit cell then overrides them,
        // so its grey wins over the state colour.
        TDelegadoColores::initStyleOption(o, i);
        const TDBGrid* grid = Rejilla();
        if (i.column() >= grid->Columns.Count() || grid->Columns[i.column()]->FieldName != kCampoMensaje)
            return;
        // A text "(Memo)Error A\r\nDetail" loses its six-character prefix, is cut at the first CR
        // LF and shows as "Error A...". The dots are added to a one-line message as well, while an
        // empty message stays blank.
        QString m = o->text;
        if (m.startsWith(QLatin1String("(Memo)")))
            m = m.mid(6);
        o->text = m.isEmpty() ? QString() : m.split(QStringLiteral("\r\n")).first() + QStringLiteral("...");
        o->palette.setColor(QPalette::Text, QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(0x808080))));
    }
};

TCheckBox* Caja(QWidget* Padre, const char* Nombre, const QString& Texto, bool Marcada)
{
    auto* c = new TCheckBox(Padre);
    c->setObjectName(QLatin1String(Nombre));
    c->setText(Texto);
    c->SetChecked(Marcada);
    return c;
}

TEdit* Campo(QWidget* Padre, const char* Nombre, const QString& Valor, int Largo)
{
    auto* e = new TEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    e->SetText(Valor);
    e->SetMaxLength(Largo);
    return e;
}
} // namespace

TfFACTCZNE::TfFACTCZNE(QWidget* parent, TXOQDatabase* Database)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fFACTCZNE"));
    SetCaption(Titulo());
    // Without a given database or a session this stays null; the window still opens, but the query
    // and the invoice access then return without doing anything.
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);

    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    TipoDocumento = new TComboBox(this);
    TipoDocumento->setObjectName(QStringLiteral("TipoDocumento"));
    // Being editable, the box also takes types outside the two listed, such as the "Factura PDF"
    // that AccesoDocumentoIndicadoClick compares with.
    TipoDocumento->setEditable(true);
    TipoDocumento->addItems({QStringLiteral("SolcOferta"), QStringLiteral("Oferta")});
    TipoDocumento->setCurrentText(QStringLiteral("SolcOferta"));
    cbNuevo = Caja(this, "cbNuevo", QStringLiteral("Nuevo"), true);
    cbAceptado = Caja(this, "cbAceptado", QStringLiteral("Aceptado"), true);
    cbRechazado = Caja(this, "cbRechazado", QStringLiteral("Rechazado"), false);
    cbDescargado = Caja(this, "cbDescargado", QStringLiteral("Descargado"), false);
    cbOtros = Caja(this, "cbOtros", QStringLiteral("Otros Estados"), false);
    pbEjecutar_Consulta = new TButton(this);
    pbEjecutar_Consulta->setObjectName(QStringLiteral("pbEjecutar_Consulta"));
    pbEjecutar_Consulta->setText(QStringLiteral("Consultar"));
    const QDate hoy = Reloj::Hoy();
    // Nine digits at most keep a customer code within the int that Consulta reads it into:
    // 999999999 is below 2147483647.
    DesdeCliente = Campo(this, "DesdeCliente", QStringLiteral("0"), 9);
    HastaCliente = Campo(this, "HastaCliente", QStringLiteral("999999999"), 9);
    // The default period is the last 30 days up to today: opened on 31/03, it starts on 01/03.
    DesdeFecha = Campo(this, "DesdeFecha", hoy.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")), 10);
    HastaFecha = Campo(this, "HastaFecha", hoy.toString(QStringLiteral("dd/MM/yyyy")), 10);
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 0);
    rejilla->addWidget(TipoDocumento, 0, 1);
    // The five boxes take columns 2 to 6 of the first row, which leaves columna at 7 for the query
    // button.
    int columna = 2;
    for (TCheckBox* c : {cbNuevo, cbAceptado, cbRechazado, cbDescargado, cbOtros})
        rejilla->addWidget(c, 0, columna++);
    rejilla->addWidget(pbEjecutar_Consulta, 0, columna);
    rejilla->addWidget(new QLabel(QStringLiteral("Desde Cliente"), this), 1, 0);
    rejilla->addWidget(DesdeCliente, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Hasta"), this), 1, 2);
    rejilla->addWidget(HastaCliente, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Desde Fecha"), this), 1, 4);
    rejilla->addWidget(DesdeFecha, 1, 5);
    rejilla->addWidget(new QLabel(QStringLiteral("Hasta"), this), 1, 6);
    rejilla->addWidget(HastaFecha, 1, 7);
    layout->addLayout(rejilla);

    CrearRejilla();
    layout->addWidget(DBGrid1);

    auto* pie = new QHBoxLayout;
    pbSalir = new TButton(this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setText(QStringLiteral("&Salir"));
    pbSalir->setToolTip(QStringLiteral("Salir"));
    pie->addStretch();
    pie->addWidget(pbSalir);
    layout->addLayout(pie);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);
    connect(pbEjecutar_Consulta, &QPushButton::clicked, this, [this] { pbEjecutar_ConsultaClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    // Closing frees the window, so a pointer to it must not be used after pbSalirClick or any
    // other close.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    // The window opens in multiple selection.
    SeleccionMultipleRegistrosClick();
    DoCreate();
}

TfFACTCZNE::~TfFACTCZNE() = default;

void TfFACTCZNE::CrearRejilla()
{
    Temporal = new TDatosConsulta(this);
    Temporal->setObjectName(QStringLiteral("Temporal"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Temporal);
    // Loaded with no rows so that the fields already exist when the grid is created on this
    // dataset.
    Temporal->Cargar(DefinicionCamposMemoria(kCamposDocumentoZNE), {});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, ColumnasCamposMemoria(kCamposDocumentoZNE));
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == kCampoMensaje)
            DBGrid1->Columns[i]->ButtonStyle = cbsEllipsis;
    // The delegate asks ColorCelda for each cell's colour through this callback, which uses
    // m_documentos and the grid, so both must be there while the grid paints.
    DBGrid1->setItemDelegate(
        new TDelegadoDocumentosZNE(DBGrid1, [this](const QModelIndex& Celda) { return ColorCelda(Celda); }));
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The view reports double clicks on every cell, so the column is checked here; only the
        // message column opens the viewer, just as its ellipsis button does.
        if (i.column() < DBGrid1->Columns.Count() && DBGrid1->Columns[i.column()]->FieldName == kCampoMensaje)
            DBGrid1EditButtonClick();
    });
    // Attached to the grid after the first query.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates an entry and adds it to the menu at once, so the order of the calls below is the
    // order shown; a "-" text makes a separator.
    const auto entrada = [this](const char* Nombre, const QString& Texto) {
        auto* item = new TMenuItem(PopupMenu1, Texto);
        item->SetName(QLatin1String(Nombre));
        PopupMenu1->Items()->Add(item);
        return item;
    };
    // The caption says "Desactivada" and the entry starts unchecked, which is why the
    // constructor's single call to the toggle leaves the mode on.
    SeleccionMultipleRegistros =
        entrada("SeleccionMultipleRegistros", QStringLiteral("Selección Múltiple de Registros (Desactivada)"));
    SeleccionMultipleRegistros->OnClick = [this](QObject*) { SeleccionMultipleRegistrosClick(); };
    entrada("N1", QStringLiteral("-"));
    AccesoalPedidodeComprasindicado1 =
        entrada("AccesoalPedidodeComprasindicado1", QStringLiteral("Acceso al Documento Indicado (en Telvan)"));
    AccesoalPedidodeComprasindicado1->OnClick = [this](QObject*) { AccesoDocumentoIndicadoClick(); };
    entrada("N2", QStringLiteral("-"));
}

QColor TfFACTCZNE::ColorCelda(const QModelIndex& Celda) const
{
    // The view row is translated to a dataset row before indexing m_documentos. An invalid cell
    // gives -1, and a row outside the list gets an invalid colour instead of an out-of-range
    // access.
    const int fila = Celda.isValid() ? DBGrid1->FilaDataSet(Celda.row()) : -1;
    if (fila < 0 || fila >= m_documentos.size())
        return {};
    const TDocumentoEnviadoZNE& d = m_documentos[fila];
    // Both states must match: "CLOSED" with "ACCEPTED" is green, but "CLOSED" with "NEW" fits no
    // case below and stays grey.
    const auto es = [&d](const char* SuperEstado, const char* Estado) {
        return d.SuperEstadoZNET == QLatin1String(SuperEstado) && d.EstadoZNET == QLatin1String(Estado);
    };
    const TTemaAplicacion& tema = TemaAplicacion();
    TColor color = tema.GetBetterColor(TColor(0x808080)); // any other: grey
    // TColor values are ordered blue, green, red from the high byte down, so 0xFF0000 is blue and
    // 0x0000FF red, the reverse of the usual RGB notation.
    if (es("OPEN", "NEW"))
        color = tema.GetStyleSystemColor(clWindowText);
    else if (es("OPEN", "DOWNLOADED"))
        color = tema.GetBetterColor(TColor(0xFF0000)); // blue
    else if (es("CLOSED", "ACCEPTED"))
        color = tema.GetBetterColor(TColor(0x008000)); // green
    else if (es("CLOSED", "REJECTED") || es("CLOSED", "DECLINED"))
        color = tema.GetBetterColor(TColor(0x0000FF)); // red
    return QColorDeTColor(color, DBGrid1->palette());
}

// On: the grid read-only and in multiple selection; off: single selection, editable.
void TfFACTCZNE::SeleccionMultipleRegistrosClick(QObject*)
{
    // Each call inverts the entry's check mark, which is the only record of the mode; the caption
    // and the grid's settings are then derived from it.
    const bool activa = !SeleccionMultipleRegistros->Checked();
    SeleccionMultipleRegistros->SetChecked(activa);
    SeleccionMultipleRegistros->SetCaption(activa ? QStringLiteral("Selección Múltiple de Registros (Activada)")
                                                  : QStringLiteral("Selección Múltiple de Registros (Desactivada)"));
    DBGrid1->SetReadOnly(activa);
    // Only dgMultiSelect changes between the two modes; dgEditing is set in both, so it is
    // SetReadOnly that keeps the cells from being changed.
    DBGrid1->SetOptions(activa ? (DBGrid1->Options() | dgMultiSelect) | dgEditing
                               : (DBGrid1->Options() & ~dgMultiSelect) | dgEditing);
}

// Reads the controls without checking them, so it relies on pbEjecutar_ConsultaClick having
// validated the four range fields first.
TConsultaZNE TfFACTCZNE::Consulta() const
{
    TConsultaZNE c;
    c.TipoDocumento = TipoDocumento->currentText().trimmed();
    c.Nuevo = cbNuevo->Checked();
    c.Aceptado = cbAceptado->Checked();
    c.Rechazado = cbRechazado->Checked();
    c.Descargado = cbDescargado->Checked();
    c.Otros = cbOtros->Checked();
    int n = 0;
    rutinas::LeerEntero(DesdeCliente->Text(), n);
    c.DesdeCliente = n;
    rutinas::LeerEntero(HastaCliente->Text(), n);
    c.HastaCliente = n;
    rutinas::LeerFecha(DesdeFecha->Text(), c.DesdeFecha);
    rutinas::LeerFecha(HastaFecha->Text(), c.HastaFecha);
    return c;
}

void TfFACTCZNE::Estado(const QString& Texto)
{
    StatusBar1->SetSimpleText(Texto);
    // Painted at once because the query that follows holds the event loop; a normal deferred
    // update would show the text only after the work had ended.
    StatusBar1->repaint();
}

void TfFACTCZNE::pbEjecutar_ConsultaClick(QObject*)
{
    // The ranges are checked before anything is asked of the platform.
    if (!EsEnteroValido(DesdeCliente->Text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(HastaCliente->Text(), QStringLiteral("Hasta Cliente")) ||
        !EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) ||
        !EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")) || !m_db)
        return;
    TCursorEspera espera;
    Estado(QStringLiteral("Inicializando..."));
    // The old list is emptied in memory and on screen before asking, so a failed query leaves an
    // empty grid rather than the previous results.
    m_documentos.clear();
    Mostrar();
    Estado(QStringLiteral("Conectando con Zove Net..."));
    QList<TDocumentoEnviadoZNE> documentos;
    QStringList errores;
    QString error;
    const bool ok = ConsultarDocumentosEnviadosZNE(m_db->Conexion(), Consulta(), documentos, errores, error);
    // These notices are shown whether or not the query succeeded; only a false result, with its
    // own message, ends the method here.
    for (const QString& e : errores)
        MensajeAviso(e);
    if (!ok) {
        MensajeAviso(error);
        Estado({});
        return;
    }
    Estado(QStringLiteral("Filtrando la lista de documentos..."));
    m_documentos = documentos;
    Mostrar();
    // Reached only after a successful query, so a failure on the first attempt leaves the grid
    // without its menu. Setting it again on later queries changes nothing.
    DBGrid1->SetPopupMenu(PopupMenu1);
    Estado({});
}

void TfFACTCZNE::Mostrar()
{
    QVector<TRecordValues> filas;
    filas.reserve(m_documentos.size());
    for (const TDocumentoEnviadoZNE& d : m_documentos)
        filas.append(FilaDocumentoZNE(d));
    // The whole content is replaced from m_documentos in its order. Anything that changes that
    // list must call this method again, or colours and rows would no longer correspond.
    Temporal->Cargar(DefinicionCamposMemoria(kCamposDocumentoZNE), filas);
    Temporal->First();
}

void TfFACTCZNE::DBGrid1EditButtonClick()
{
    // With no current row there is no date for the title and no message to show.
    if (!Temporal->Active() || Temporal->IsEmpty())
        return;
    // Read only: the list is the platform's and is never changed from here.
    TfGENEVMEM::Instancia()->VisualizarCampoTexto(
        Temporal,
        QStringLiteral("Mensaje del ") + Temporal->FieldByName(QStringLiteral("FechaZNET"))->AsString() +
            QStringLiteral(" - Descripción Error"),
        kCampoMensaje);
}

void TfFACTCZNE::AccesoDocumentoIndicadoClick(QObject*)
{
    // The type is read from the box as it stands at this moment, ignoring surrounding spaces; with
    // any other type, or no row, only the status line is cleared.
    if (TipoDocumento->currentText().trimmed() != QLatin1String("Factura PDF") || !Temporal->Active() ||
        Temporal->IsEmpty() || !m_db) {
        Estado({});
        return;
    }
    TCursorEspera espera;
    const qint64 factura =
        FacturaDocumentoZNE(m_db->Conexion(), Temporal->FieldByName(QStringLiteral("IdDocumentoZNET"))->AsLargeInt());
    const QString programa = QStringLiteral("Histórico de Facturas");
    // The conditions run left to right: the window is tried only for a non-zero invoice that the
    // user may access, and the warning appears only when that attempt fails. A zero result or a
    // refused access skips it.
    if (factura != 0 && (!ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, programa)) &&
        !AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), programa, {factura}, nullptr))
        MensajeAviso(QStringLiteral("No se encuentra la Factura N. ") + QString::number(factura));
    Estado({});
}

void TfFACTCZNE::pbSalirClick(QObject*)
{
    Close();
}
