#include "sales/reports/windows/TfFACTBULK.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/PreferenciasZoveNet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Sorts by the chosen column; rows that tie go by code (column 0), always ascending.
class TOrdenRelaciones : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        const QVariant va = a.data(Qt::UserRole), vb = b.data(Qt::UserRole);
        const int c = QVariant::compare(va, vb) == QPartialOrdering::Less      ? -1
                      : QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1
                                                                               : 0;
        if (c != 0)
            return c < 0;
        const qint64 ca = sourceModel()->index(a.row(), 0).data(Qt::UserRole).toLongLong();
        const qint64 cb = sourceModel()->index(b.row(), 0).data(Qt::UserRole).toLongLong();
        // Kept ascending by code whichever way the column goes.
        return sortOrder() == Qt::AscendingOrder ? ca < cb : ca > cb;
    }
};

QStandardItem* Celda(const QVariant& v)
{
    auto* i = new QStandardItem(v.toString());
    i->setData(v, Qt::UserRole);
    i->setEditable(false);
    return i;
}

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
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion && m_db)
        m_facturacion = new TMDFacturacion(this, m_db);

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    EditDesdeCliente = new TEdit(this);
    EditDesdeCliente->setObjectName(QStringLiteral("EditDesdeCliente"));
    EditDesdeCliente->SetText(QStringLiteral("0"));
    EditHastaCliente = new TEdit(this);
    EditHastaCliente->setObjectName(QStringLiteral("EditHastaCliente"));
    EditHastaCliente->SetText(QStringLiteral("999999999"));
    barra->addWidget(new QLabel(QStringLiteral("Desde Cliente"), this));
    barra->addWidget(EditDesdeCliente);
    barra->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    barra->addWidget(EditHastaCliente);
    pbTotales = Boton(this, "pbTotales", QStringLiteral("Totales"), QStringLiteral("Activar/Desactivar Totales"));
    pbTotales->setCheckable(true);
    pbAplicar = Boton(this, "pbAplicar", QStringLiteral("Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    pbAccederA_Ficha =
        Boton(this, "pbAccederA_Ficha", QStringLiteral("Ficha"), QStringLiteral("Acceso a la Ficha del Cliente o Proveedor"));
    pbEnviar = Boton(this, "pbEnviar", QStringLiteral("Enviar"), QStringLiteral("Enviar los datos a Varo Zud Ididuzuv"));
    pbSalir = Boton(this, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir"));
    for (TButton* b : {pbTotales, pbAplicar, pbAccederA_Ficha, pbEnviar, pbSalir})
        barra->addWidget(b);
    barra->addWidget(new QLabel(QStringLiteral("Total Clientes"), this));
    EditTotalRelaciones = new TLabel(this);
    EditTotalRelaciones->setObjectName(QStringLiteral("EditTotalRelaciones"));
    EditTotalRelaciones->setMinimumWidth(60);
    barra->addWidget(EditTotalRelaciones);
    layout->addLayout(barra);

    m_modelo = new QStandardItemModel(0, 7, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Población"),
                                         QStringLiteral("CIF"), QStringLiteral("Tipo Emisión Facturas"),
                                         QStringLiteral("Email Envío Facturas"), QStringLiteral("Nº Buzón EDI")});
    m_orden = new TOrdenRelaciones(this);
    m_orden->setSourceModel(m_modelo);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_orden);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    layout->addWidget(DBGrid1);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
    connect(pbAccederA_Ficha, &QPushButton::clicked, this, [this] { pbAccederA_FichaClick(); });
    connect(pbEnviar, &QPushButton::clicked, this, [this] { pbEnviarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    EditDesdeCliente->setFocus();
    DoCreate();
}

TfFACTBULK::~TfFACTBULK() = default;

void TfFACTBULK::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        pbAplicarClick();
        return;
    }
    TForm::keyPressEvent(e);
}

QList<qint64> TfFACTBULK::CodigosListados() const
{
    QList<qint64> r;
    for (int f = 0; f < m_orden->rowCount(); ++f)
        r << m_orden->index(f, 0).data(Qt::UserRole).toLongLong();
    return r;
}

void TfFACTBULK::pbAplicarClick(QObject*)
{
    if (!EsEnteroValido(EditDesdeCliente->Text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(EditHastaCliente->Text(), QStringLiteral("Hasta Cliente")) || !m_db)
        return;
    TCursorEspera espera;
    int desde = 0, hasta = 0;
    rutinas::LeerEntero(EditDesdeCliente->Text(), desde);
    rutinas::LeerEntero(EditHastaCliente->Text(), hasta);
    QList<TClienteRelacionZNE> clientes;
    QString error;
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_enviables = 0;
    if (!ClientesRelacionZNE(m_db->Conexion(), desde, hasta, clientes, error)) {
        MensajeAviso(QStringLiteral("¡Error! Motivo: ") + error);
        MostrarTotal();
        return;
    }
    for (const TClienteRelacionZNE& c : clientes) {
        m_modelo->appendRow({Celda(c.Codigo), Celda(c.Nombre), Celda(c.Poblacion), Celda(c.CIF),
                             Celda(c.TipoEmisionFactura), Celda(c.EmailEnvioFactura), Celda(c.NumeroBuzonPVA)});
        m_enviables += c.SeEnvia ? 1 : 0;
    }
    // After each load: by code, ascending.
    m_orden->sort(0, Qt::AscendingOrder);
    ProximaOrdenacion = QStringLiteral("Ascendente");
    if (m_orden->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_orden->index(0, 0));
    MostrarTotal();
}

void TfFACTBULK::MostrarTotal()
{
    // "#,###": nothing for 0, and nothing while the totals are off.
    const int n = pbTotales->isChecked() ? m_modelo->rowCount() : 0;
    EditTotalRelaciones->setText(n == 0 ? QString() : QLocale(QLocale::Spanish, QLocale::Spain).toString(n));
}

void TfFACTBULK::pbTotalesClick(QObject*)
{
    pbAplicarClick();
}

void TfFACTBULK::DBGrid1TitleClick(int Columna)
{
    const bool descendente = ProximaOrdenacion == QLatin1String("Descendente");
    m_orden->sort(Columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    ProximaOrdenacion = descendente ? QStringLiteral("Ascendente") : QStringLiteral("Descendente");
    if (m_orden->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_orden->index(0, 0));
}

void TfFACTBULK::pbAccederA_FichaClick(QObject*)
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    const qint64 codigo = m_orden->index(i.row(), 0).data(Qt::UserRole).toLongLong();
    AbrirVentanaEnRegistro(QStringLiteral("TfFACTCLIE"), QStringLiteral("Maestro de Clientes"), {codigo}, nullptr);
}

void TfFACTBULK::pbEnviarClick(QObject*)
{
    pbAplicarClick();
    if (!m_facturacion || !m_db)
        return;
    const QString carpeta = ComprobarCarpetaZNE(LeerParametrosZNE(m_db->Conexion()).Carpeta);
    if (!carpeta.isEmpty()) {
        MensajeAviso(carpeta);
        return;
    }
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de enviar los datos a Varo Zud Ididuzuv ?\r\nSe enviarán "
                                           "los datos de %1 clientes.")
                                .arg(m_enviables),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    const QString titulo = QStringLiteral("Envio Datos Cliente a ZNE");
    const auto progreso = [&titulo](const QString& Funcion, const QString& Texto) {
        if (InteraccionDatos().MensajeProgreso)
            InteraccionDatos().MensajeProgreso(Funcion, titulo, Texto);
    };
    progreso(QStringLiteral("ON"), QStringLiteral("Inicio Proceso..."));
    QString error;
    try {
        const QString datos = m_facturacion->GetDatosClienteZNE(EditDesdeCliente->Text(), EditHastaCliente->Text());
        if (!datos.isEmpty()) {
            progreso({}, QStringLiteral("Enviando Datos "));
            error = m_facturacion->EnviarDatosClienteZNE(datos);
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // The progress window closes on every way out.
    progreso(QStringLiteral("OFF"), {});
    if (!error.isEmpty())
        MensajeAviso(error);
}

void TfFACTBULK::pbSalirClick(QObject*)
{
    Close();
}
