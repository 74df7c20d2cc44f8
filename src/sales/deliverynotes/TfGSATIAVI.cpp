/*
 * Lets the user mark resolved notices of one customer and hands the marks back as a list of notice
 * numbers. ImportacionAvisos is the entry point: it prepares the state, runs the dialog modally
 * and reports whether there is something to import. SalirCliente validates the customer and loads
 * the notices into m_avisos, whose rows match the grid rows index by index. Marks live in
 * ListaAvisoSeleccionado as number texts, apart from the grid, so they can be redrawn after a
 * reload.
 */
#include "sales/deliverynotes/TfGSATIAVI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "sales/deliverynotes/MarcasSeleccion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Used by the load, by the search filter and by the final check on a chosen notice, so the three
// agree on one spelling.
const QString kResuelto = QStringLiteral("Resuelto");
}

TfGSATIAVI::TfGSATIAVI(TXOQDatabase* Database, QWidget* parent)
    : QDialog(parent)
    , m_db(Database)
{
    setObjectName(QStringLiteral("fGSATIAVI"));
    setWindowTitle(QStringLiteral("Seleccionar los Avisos a Incorporar"));
    resize(560, 387);
    Buscar = [](const QString& Tabla, const QString& Filtro) { return BuscarRegistroConFiltro(Tabla, 0, Filtro); };
    CrearControles();
}

TfGSATIAVI::~TfGSATIAVI() = default;

void TfGSATIAVI::CrearControles()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    pbSeleccionar_UnAviso = new QToolButton(this);
    pbSeleccionar_UnAviso->setObjectName(QStringLiteral("pbSeleccionar_UnAviso"));
    pbSeleccionar_UnAviso->setText(QStringLiteral("Seleccionar un Aviso concreto"));
    pbSeleccionar_UnAviso->setToolTip(pbSeleccionar_UnAviso->text());
    barra->addWidget(pbSeleccionar_UnAviso);
    barra->addStretch();
    raiz->addLayout(barra);
    // The untitled first column holds the mark, which shifts the data by one: field 0 of a notice
    // is shown in column 1.
    const TCabeceraSeleccion cabecera = CrearCabeceraSeleccion(
        this, raiz, {QString(), QStringLiteral("N.Aviso"), QStringLiteral("Descripción"), QStringLiteral("Fecha")});
    EditCodigoCliente = cabecera.EditCodigoCliente;
    LabelNombreCliente = cabecera.LabelNombreCliente;
    DBGrid1 = cabecera.DBGrid1;
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    const TBotonesSeleccion botones = CrearBotonesSeleccion(this, raiz, EditCodigoCliente, [this] { SalirCliente(); });
    pbConforme = botones.pbConforme;
    pbCancelar = botones.pbCancelar;

    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int f, int) { DBGrid1DblClick(f); });
    connect(pbSeleccionar_UnAviso, &QToolButton::clicked, this, [this] { pbSeleccionar_UnAvisoClick(); });
}

void TfGSATIAVI::Preparar()
{
    // State from an earlier run is cleared before SalirCliente loads and draws, so no old mark
    // reappears.
    ProcesandoDatos = false;
    ListaAvisoSeleccionado.clear();
    // Customer 0 means none chosen yet and starts with the lowest code; otherwise the last valid
    // customer is offered again.
    if (ClienteSeleccionAvisos == 0)
        ClienteSeleccionAvisos =
            m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE")).rows.value(0).value(0).toInt();
    EditCodigoCliente->setText(QString::number(ClienteSeleccionAvisos));
    SalirCliente();
    EditCodigoCliente->setFocus();
}

bool TfGSATIAVI::ImportacionAvisos()
{
    Preparar();
    exec();
    // The result of exec is not needed, since done has already recorded it in ProcesandoDatos.
    // Accepting with nothing marked returns false.
    return ProcesandoDatos && !ListaAvisoSeleccionado.isEmpty();
}

// Accepting, rejecting and closing the window all end here, which makes it the one place that
// settles the outcome. Any result other than Accepted drops the marks.
void TfGSATIAVI::done(int Resultado)
{
    if (Resultado == QDialog::Accepted)
        ProcesandoDatos = true;
    else
        ListaAvisoSeleccionado.clear();
    QDialog::done(Resultado);
}

bool TfGSATIAVI::SalirCliente()
{
    bool ok = false;
    const int cliente = EditCodigoCliente->text().trimmed().toInt(&ok);
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {cliente});
    // A text such as "abc" converts to 0, so ok is tested too; otherwise it would pass for
    // customer 0. On failure the loaded notices, the marks and the current customer stay as they
    // were.
    if (!ok || !r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    LabelNombreCliente->setText(r.rows[0][0].toString());
    // Must run before the next two statements overwrite what it compares. Going from customer 12
    // to 15 clears the marks; confirming 12 again with notices loaded keeps them.
    if (cliente != ClienteSeleccionAvisos || m_avisos.isEmpty())
        ListaAvisoSeleccionado.clear();
    ClienteSeleccionAvisos = cliente;
    CargarAvisos(cliente);
    return true;
}

// A negative Cliente drops the customer condition and loads the resolved notices of all customers.
// The marks are not touched here.
void TfGSATIAVI::CargarAvisos(int Cliente)
{
    m_avisos.clear();
    QString sql = QStringLiteral("SELECT NumeroAviso, Descripcion, Fecha FROM AVISO WHERE Situacion = ?");
    QVariantList valores{kResuelto};
    if (Cliente >= 0) {
        sql += QStringLiteral(" AND CodigoClienteFactura = ?");
        valores << Cliente;
    }
    const TSqlResult r = m_db->Conexion().Execute(sql + QStringLiteral(" ORDER BY CodigoClienteFactura, NumeroAviso"), valores);
    for (const QVector<QVariant>& f : r.rows)
        m_avisos << QVariantList{f[0], f[1], f[2]};
    MostrarAvisos();
    // Makes the first notice current, so AvisoActual has an answer straight after loading.
    if (!m_avisos.isEmpty())
        DBGrid1->setCurrentCell(0, 1);
}

void TfGSATIAVI::MostrarAvisos()
{
    DBGrid1->setRowCount(int(m_avisos.size()));
    for (int f = 0; f < m_avisos.size(); ++f) {
        const QString numero = m_avisos[f].value(0).toString();
        const QStringList valores = {numero, m_avisos[f].value(1).toString(), ValorATexto(m_avisos[f].value(2))};
        // The mark is looked up by the number's text, the same form in which DBGrid1DblClick
        // passes it to the list.
        DBGrid1->setItem(f, 0, CeldaMarca(ListaAvisoSeleccionado.contains(numero)));
        for (int c = 0; c < valores.size(); ++c)
            DBGrid1->setItem(f, c + 1, new QTableWidgetItem(valores[c]));
    }
}

void TfGSATIAVI::DBGrid1DblClick(int Fila)
{
    if (Fila < 0 || Fila >= m_avisos.size())
        return;
    // Only the mark cell is replaced; the rest of the grid need not be drawn again.
    DBGrid1->setItem(Fila, 0, CeldaMarca(AlternarMarca(ListaAvisoSeleccionado, m_avisos[Fila].value(0).toString())));
    DBGrid1->setCurrentCell(Fila, 1);
}

int TfGSATIAVI::AvisoActual() const
{
    const int fila = DBGrid1->currentRow();
    // Returns 0 when no row is current, as currentRow is then -1.
    return fila >= 0 && fila < m_avisos.size() ? m_avisos[fila].value(0).toInt() : 0;
}

// One notice of any customer: the grid then holds every resolved notice, positioned on it.
void TfGSATIAVI::pbSeleccionar_UnAvisoClick(QObject*)
{
    const QVariant elegido = Buscar(QStringLiteral("AVISO"), QStringLiteral("Situacion=") + EntreComillas(kResuelto));
    // A search that returns nothing leaves the grid as it is.
    if (elegido.isNull() || elegido.toString().isEmpty())
        return;
    CargarAvisos(-1);
    for (int f = 0; f < m_avisos.size(); ++f)
        if (m_avisos[f].value(0).toInt() == elegido.toInt())
            DBGrid1->setCurrentCell(f, 1);
    const QString situacion = m_db->Conexion()
                                  .Execute(QStringLiteral("SELECT Situacion FROM AVISO WHERE NumeroAviso = ?"), {elegido.toInt()})
                                  .rows.value(0)
                                  .value(0)
                                  .toString()
                                  .trimmed();
    // The state is read again by number, without relying on the filter given to Buscar, which can
    // be replaced. A notice no longer found gives an empty text and also brings up the message,
    // which undoes nothing.
    if (situacion != kResuelto)
        MensajeInformacion(QStringLiteral("Este aviso no está resuelto"));
}
