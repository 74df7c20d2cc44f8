#include "sales/reports/windows/TfFACTCZNE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
enum { cId, cCIF, cNombre, cFecha, cNumero, cEstado, cFuncion, cFormato, cMensaje, cColumnas };

// The colour of a row by its states; the audit cell shows the first line of its message.
class TDelegadoEstados : public QStyledItemDelegate
{
public:
    TDelegadoEstados(const QList<TDocumentoEnviadoZNE>& Documentos, QObject* Padre)
        : QStyledItemDelegate(Padre), m_documentos(Documentos)
    {
    }

    static QColor Color(const QString& SuperEstado, const QString& Estado, const QPalette& Paleta)
    {
        const auto es = [&](const char* s, const char* e) {
            return SuperEstado == QLatin1String(s) && Estado == QLatin1String(e);
        };
        if (es("OPEN", "NEW"))
            return Paleta.color(QPalette::WindowText);
        if (es("OPEN", "DOWNLOADED"))
            return Qt::blue;
        if (es("CLOSED", "ACCEPTED"))
            return Qt::darkGreen;
        if (es("CLOSED", "REJECTED") || es("CLOSED", "DECLINED"))
            return Qt::red;
        return Qt::gray;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.row() < m_documentos.size()) {
            const TDocumentoEnviadoZNE& d = m_documentos[i.row()];
            o->palette.setColor(QPalette::Text, Color(d.SuperEstadoZNET, d.EstadoZNET, o->palette));
        }
        if (i.column() == cMensaje) {
            const QString m = i.data().toString();
            o->text = m.isEmpty() ? QString() : m.split(QStringLiteral("\r\n")).first() + QStringLiteral("...");
            o->palette.setColor(QPalette::Text, Qt::gray);
        }
    }

private:
    const QList<TDocumentoEnviadoZNE>& m_documentos;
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
    m_db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);

    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    TipoDocumento = new TComboBox(this);
    TipoDocumento->setObjectName(QStringLiteral("TipoDocumento"));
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
    DesdeCliente = Campo(this, "DesdeCliente", QStringLiteral("0"), 9);
    HastaCliente = Campo(this, "HastaCliente", QStringLiteral("999999999"), 9);
    DesdeFecha = Campo(this, "DesdeFecha", hoy.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")), 10);
    HastaFecha = Campo(this, "HastaFecha", hoy.toString(QStringLiteral("dd/MM/yyyy")), 10);
    rejilla->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 0);
    rejilla->addWidget(TipoDocumento, 0, 1);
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

    m_modelo = new QStandardItemModel(0, cColumnas, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("NIF"), QStringLiteral("Nombre"),
                                         QStringLiteral("Fecha"), QStringLiteral("N.Documento"), QStringLiteral("Estado"),
                                         QStringLiteral("Función"), QStringLiteral("Formato"),
                                         QStringLiteral("Descripción Error")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setItemDelegate(new TDelegadoEstados(m_documentos, DBGrid1));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == cMensaje)
            DBGrid1EditButtonClick();
    });
    auto* acceso = new QAction(QStringLiteral("Acceso al Documento Indicado (en Telvan)"), DBGrid1);
    acceso->setObjectName(QStringLiteral("AccesoalPedidodeComprasindicado1"));
    connect(acceso, &QAction::triggered, this, [this] { AccesoDocumentoIndicadoClick(); });
    DBGrid1->addAction(acceso);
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
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

TfFACTCZNE::~TfFACTCZNE() = default;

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
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_documentos.clear();
    Estado(QStringLiteral("Conectando con Zove Net..."));
    QList<TDocumentoEnviadoZNE> documentos;
    QStringList errores;
    QString error;
    const bool ok = ConsultarDocumentosEnviadosZNE(m_db->Conexion(), Consulta(), documentos, errores, error);
    for (const QString& e : errores)
        MensajeAviso(e);
    if (!ok) {
        MensajeAviso(error);
        Estado({});
        return;
    }
    Estado(QStringLiteral("Filtrando la lista de documentos..."));
    m_documentos = documentos;
    for (const TDocumentoEnviadoZNE& d : m_documentos) {
        QList<QStandardItem*> fila;
        for (const QVariant& v :
             {QVariant(d.IdDocumentoZNET), QVariant(d.CIFZNET), QVariant(d.NombreZNET),
              QVariant(d.FechaZNET.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))), QVariant(d.NumeroDocumento),
              QVariant(d.EstadoGlobal()), QVariant(d.FuncionZNET), QVariant(d.FormatoZNET), QVariant(d.MensajeAUDIT)}) {
            auto* i = new QStandardItem(v.toString());
            i->setEditable(false);
            fila << i;
        }
        m_modelo->appendRow(fila);
    }
    if (!m_documentos.isEmpty())
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Estado({});
}

void TfFACTCZNE::DBGrid1EditButtonClick()
{
    const int fila = DBGrid1->currentIndex().row();
    if (fila < 0 || fila >= m_documentos.size())
        return;
    const TDocumentoEnviadoZNE& d = m_documentos[fila];
    // Read only: the list is never changed from here.
    auto* visor = new QDialog(this);
    visor->setObjectName(QStringLiteral("VisorMensajeAUDIT"));
    visor->setAttribute(Qt::WA_DeleteOnClose);
    visor->setWindowTitle(QStringLiteral("Mensaje del ") + d.FechaZNET.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral(" - Descripción Error"));
    auto* texto = new QPlainTextEdit(visor);
    texto->setReadOnly(true);
    texto->setPlainText(QString(d.MensajeAUDIT).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    (new QVBoxLayout(visor))->addWidget(texto);
    visor->show();
}

void TfFACTCZNE::AccesoDocumentoIndicadoClick()
{
    const int fila = DBGrid1->currentIndex().row();
    if (TipoDocumento->currentText().trimmed() != QLatin1String("Factura PDF") || fila < 0 ||
        fila >= m_documentos.size() || !m_db) {
        Estado({});
        return;
    }
    TCursorEspera espera;
    const qint64 factura = FacturaDocumentoZNE(m_db->Conexion(), m_documentos[fila].IdDocumentoZNET);
    const QString programa = QStringLiteral("Histórico de Facturas");
    if (factura != 0 && (!ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, programa)) &&
        !AbrirVentanaEnRegistro(QStringLiteral("TfFACTHFAC"), programa, {factura}, nullptr))
        MensajeAviso(QStringLiteral("No se encuentra la Factura N. ") + QString::number(factura));
    Estado({});
}

void TfFACTCZNE::pbSalirClick(QObject*)
{
    Close();
}
