#include "tax/windows/TfTBAISRVE.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/windows/InformeEnvioTBAI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

const QStringList kTitulos = {" ", "N.Factura", "Fecha", "Cliente", "Nombre", "NIF", "Origen",
                              "Total", "Situación", "Situación TBAI", "F.Operación",
                              "Descripción Operación"};

QString TextoCelda(const QVariant& v, int columna)
{
    if (columna == 2 || columna == 10)
        return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (columna == 7)
        return QLocale(QLocale::Spanish).toString(v.toDouble(), 'f', 2);
    return v.toString();
}

} // namespace

TfTBAISRVE::TfTBAISRVE(QWidget* parent, TMDTicketBAI* MDTicketBAI)
    : TForm(parent)
    , m_md(MDTicketBAI)
{
    SetName(QStringLiteral("fTBAISRVE"));
    setWindowTitle(QStringLiteral("Envío de Facturas a TicketBAI/BATUZ"));
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (!m_md) {
        m_propio = std::make_unique<TMDTicketBAI>();
        m_md = m_propio.get();
    }
    Hoy = [] { return QDate::currentDate(); };
    Confirmar = [](const QString& pregunta) {
        QString respuesta;
        return MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    };
    FiltroSituacionF = QStringLiteral(
        "Pendiente,Anulada-Pendiente,Enviado-Incorrecto,Anulado-Incorrecto,Enviado-Parcial");
    OrdenacionF = QStringLiteral("Fecha ASC");
    Construir();
    MostrarVersion();
    CargarFacturas();
    DoCreate();
}

TfTBAISRVE::~TfTBAISRVE() = default;

void TfTBAISRVE::Construir()
{
    auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        return b;
    };
    pbSeleccionarTodo = boton("pbSeleccionarTodo", QStringLiteral("Todos"),
                              QStringLiteral("Seleccionar todos los registros de la consulta actual"));
    pbDeseleccionarTodo = boton("pbDeseleccionarTodo", QStringLiteral("Ninguno"),
                                QStringLiteral("Deseleccionar todos los registros de la consulta actual"));
    pbIntercambiarSeleccion = boton("pbIntercambiarSeleccion", QStringLiteral("Invertir"),
                                    QStringLiteral("Invertir la selección de registros de la consulta actual"));
    pbFechaLimite = boton("pbFechaLimite", QStringLiteral("Fecha Límite"),
                          QStringLiteral("Activar Restricciones de Fecha Límite"));
    pbEnviar_Datos = boton("pbEnviar_Datos", QStringLiteral("Enviar"),
                           QStringLiteral("Enviar la selección actual como Alta de Registros"));
    pbSalir = boton("pbSalir", QStringLiteral("Salir"), QStringLiteral("Salir"));
    connect(pbSeleccionarTodo, &QPushButton::clicked, this, [this] { SeleccionarTodoClick(); });
    connect(pbDeseleccionarTodo, &QPushButton::clicked, this, [this] { DeseleccionarTodoClick(); });
    connect(pbIntercambiarSeleccion, &QPushButton::clicked, this, [this] { IntercambiarSeleccionClick(); });
    connect(pbFechaLimite, &QPushButton::clicked, this, [this] { ActivarRestriccionesFechaLimiteClick(); });
    connect(pbEnviar_Datos, &QPushButton::clicked, this, [this] { pbEnviar_DatosClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });

    DBGridF = new QTableWidget(this);
    DBGridF->setObjectName(QStringLiteral("DBGridF"));
    DBGridF->setColumnCount(int(kTitulos.size()));
    DBGridF->setHorizontalHeaderLabels(kTitulos);
    DBGridF->setColumnWidth(0, 16);
    DBGridF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridF->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridF->verticalHeader()->hide();
    DBGridF->horizontalHeader()->setStretchLastSection(true);
    connect(DBGridF, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { DBGridDblClick(fila); });

    PanelVersion = new QLabel(this);
    PanelVersion->setObjectName(QStringLiteral("PanelVersion"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Seleccionar"), this));
    for (QPushButton* b : {pbSeleccionarTodo, pbDeseleccionarTodo, pbIntercambiarSeleccion,
                           pbFechaLimite, pbEnviar_Datos})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(pbSalir);
    auto* estado = new QHBoxLayout;
    estado->addStretch();
    estado->addWidget(PanelVersion);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addWidget(DBGridF, 1);
    principal->addLayout(estado);
}

void TfTBAISRVE::MostrarVersion()
{
    const TConfiguracionTBAI cfg = m_md->Configuracion();
    const bool pruebas = cfg.GetParametroTBAI(QStringLiteral("Modo"), true) == QLatin1String("Pruebas");
    PanelVersion->setText((pruebas ? QStringLiteral("Modo Pruebas ") : QString()) + cfg.Version() +
                          QStringLiteral("    "));
    PanelVersion->setStyleSheet(pruebas ? QStringLiteral("font-weight: bold; color: red")
                                        : QStringLiteral("font-weight: bold; color: green"));
}

void TfTBAISRVE::CargarFacturas()
{
    DBGridF->setRowCount(0);
    TXOQDatabase* db = m_md->Database();
    if (!db)
        return;
    QVariantList parametros;
    const QString sql = enviolotetbai::SentenciaLista(FiltroSituacionF, OrdenacionF, FechaHasta, parametros);
    const TSqlResult r = db->Conexion().Execute(sql, parametros);
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    DBGridF->setRowCount(int(r.rows.size()));
    for (int f = 0; f < r.rows.size(); ++f) {
        const QVariantList& fila = r.rows[f];
        const QString clave = enviolotetbai::Clave(fila[0].toInt(), fila[7].toString(), fila[8].toString());
        auto* marca = new QTableWidgetItem;
        marca->setData(Qt::UserRole, clave);
        DBGridF->setItem(f, 0, marca);
        for (int c = 0; c < fila.size() && c + 1 < kTitulos.size(); ++c)
            DBGridF->setItem(f, c + 1, new QTableWidgetItem(TextoCelda(fila[c], c + 1)));
    }
    RefrescarSeleccion();
}

QStringList TfTBAISRVE::ClavesListadas() const
{
    QStringList claves;
    for (int f = 0; f < DBGridF->rowCount(); ++f)
        claves << DBGridF->item(f, 0)->data(Qt::UserRole).toString();
    return claves;
}

void TfTBAISRVE::RefrescarSeleccion()
{
    for (int f = 0; f < DBGridF->rowCount(); ++f) {
        const bool si = m_seleccion.Seleccionada(DBGridF->item(f, 0)->data(Qt::UserRole).toString());
        DBGridF->item(f, 0)->setText(si ? QStringLiteral("✔") : QString());
        for (int c = 0; c < DBGridF->columnCount(); ++c)
            if (QTableWidgetItem* i = DBGridF->item(f, c))
                i->setForeground(si ? QBrush(Qt::red) : QBrush());
    }
}

void TfTBAISRVE::SeleccionarTodoClick()
{
    for (const QString& c : ClavesListadas())
        m_seleccion.Marcar(c, true);
    RefrescarSeleccion();
}

void TfTBAISRVE::DeseleccionarTodoClick()
{
    m_seleccion.Vaciar();
    RefrescarSeleccion();
}

void TfTBAISRVE::IntercambiarSeleccionClick()
{
    m_seleccion.Invertir(ClavesListadas());
    RefrescarSeleccion();
}

void TfTBAISRVE::DBGridDblClick(int Fila)
{
    if (Fila < 0 || Fila >= DBGridF->rowCount())
        return;
    m_seleccion.Alternar(DBGridF->item(Fila, 0)->data(Qt::UserRole).toString());
    RefrescarSeleccion();
}

void TfTBAISRVE::ActivarRestriccionesFechaLimiteClick()
{
    FechaHasta = enviolotetbai::FechaLimiteEnvio(Hoy(), Plazo, enviolotetbai::EsDiaLaborable);
    CargarFacturas();
}

void TfTBAISRVE::pbEnviar_DatosClick()
{
    if (!Confirmar(QStringLiteral("El envío de datos de facturas al servicio comenzará ahora. "
                                  "¿Está seguro de continuar?")))
        return;
    const QStringList claves = m_seleccion.Seleccionadas();
    if (claves.isEmpty()) {
        MensajeInformacion(QStringLiteral("No hay facturas seleccionados para enviar"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString informe = enviolotetbai::EnviarSeleccion(*m_md, claves);
    QApplication::restoreOverrideCursor();
    MostrarMsgEnviarTicketBAI(informe);
    CargarFacturas();
    m_seleccion.ActualizarTrasEnvio(ClavesListadas());
    RefrescarSeleccion();
}
