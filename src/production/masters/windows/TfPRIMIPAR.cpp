/*
 * Collects operator and date limits plus a stop code from the form and hands them to a
 * TAccionesBonos object that does the work on the vouchers. The constructor builds the controls,
 * fills the stop list from INCIDENC and decides which of the two actions is on offer. A caller may
 * then narrow the limits with FijarRangos before the user confirms. pbConformeClick packs the
 * texts into a TRangoAcciones, has them validated and runs the action of the checked radio button,
 * while progress comes back through the MostrarEstado callback into StatusBar1.
 */
#include "production/masters/windows/TfPRIMIPAR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/AccionesBonos.h"
#include "production/masters/windows/EdicionFila.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The edit belongs to Padre, not to the layout. Largo cuts a longer text, so it has to fit the
// initial value: 4 for "9999", 10 for a dd/MM/yyyy date.
QLineEdit* EditAcciones(QWidget* Padre, QFormLayout* Capa, const char* Nombre, const QString& Etiqueta, int Largo,
                        const QString& Valor)
{
    auto* e = new QLineEdit(Valor, Padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    e->setMaxLength(Largo);
    Capa->addRow(Etiqueta, e);
    return e;
}

} // namespace

TfPRIMIPAR::TfPRIMIPAR(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRIMIPAR"));
    SetCaption(QStringLiteral("Acciones Especiales en Bonos de Primas"));
    // Closing deletes the window, so it must be created with new and no pointer to it used after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Whatever is left here is released when the constructor ends; nothing in the window may keep
    // a pointer to it.
    std::unique_ptr<TMDProduccion> sinUso;
    PrepararVentanaProduccion(this, {"OPERARIO", "MARCAJE", "INCIDENC", "PARTE", "BONO", "PARAPRES"}, sinUso);
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    m_acciones = std::make_unique<TAccionesBonos>(db);

    auto* capa = new QVBoxLayout(this);
    auto* datos = new QFormLayout;
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    DesdeOperario = EditAcciones(this, datos, "DesdeOperario", QStringLiteral("Desde Operario"), 4, "0");
    HastaOperario = EditAcciones(this, datos, "HastaOperario", QStringLiteral("Hasta"), 4, "9999");
    DesdeFecha = EditAcciones(this, datos, "DesdeFecha", QStringLiteral("Desde Fecha"), 10, hoy);
    HastaFecha = EditAcciones(this, datos, "HastaFecha", QStringLiteral("Hasta"), 10, hoy);
    CodigoParada = new QComboBox(this);
    CodigoParada->setObjectName(QStringLiteral("CodigoParada"));
    // With no session there is no connection to ask: the list stays empty and the stop code goes
    // out as 0.
    if (db) {
        const TSqlResult r = db->Conexion().Execute(QStringLiteral("SELECT Codigo, Descripcion FROM INCIDENC ORDER BY Codigo"));
        for (const auto& f : r.rows)
            CodigoParada->addItem(TextoValor(f[1]), VarianteAEntero(f[0]));
    }
    datos->addRow(QStringLiteral("Parada (Incidencia)"), CodigoParada);
    capa->addLayout(datos);
    auto* acciones = new QGroupBox(QStringLiteral("Acciones"), this);
    auto* capaAcciones = new QVBoxLayout(acciones);
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    InsercionAutomaticaParadas = new QRadioButton(QStringLiteral("Inserción Automática de Paradas"), acciones);
    InsercionAutomaticaParadas->setObjectName(QStringLiteral("InsercionAutomaticaParadas"));
    AgrupacionBonosOperacion = new QRadioButton(QStringLiteral("Agrupación de Bonos de la Misma Operación"), acciones);
    AgrupacionBonosOperacion->setObjectName(QStringLiteral("AgrupacionBonosOperacion"));
    capaAcciones->addWidget(InsercionAutomaticaParadas);
    capaAcciones->addWidget(AgrupacionBonosOperacion);
    capa->addWidget(acciones);
    auto* botones = new QHBoxLayout;
    pbConforme = new QPushButton(QStringLiteral("&Conforme"), this);
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    botones->addWidget(pbConforme);
    botones->addWidget(pbSalir);
    capa->addLayout(botones);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    capa->addWidget(StatusBar1);
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(InsercionAutomaticaParadas, &QRadioButton::toggled, this, [this] { ActivarOpciones(); });
    // The action runs inside the click handler, so the event loop does not turn by itself; without
    // the repaint and processEvents the texts would not be seen until the end.
    m_acciones->MostrarEstado = [this](const QString& Texto) {
        StatusBar1->setText(Texto);
        StatusBar1->repaint();
        QApplication::processEvents();
    };
    // The stops need the schedules of attendance and a user who may write.
    const bool soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                            QStringLiteral("Silenciosa")) ==
                                                QLatin1String("Solo Lectura");
    InsercionAutomaticaParadas->setEnabled(TAccionesBonos::HayPresencia() && !soloLectura);
    (InsercionAutomaticaParadas->isEnabled() ? InsercionAutomaticaParadas : AgrupacionBonosOperacion)->setChecked(true);
    // Needed apart from the toggled signal: when the grouping is the default, the stops button
    // never changes state, no signal comes and the stop list would stay enabled.
    ActivarOpciones();
}

// Defined here because the header only forward-declares TAccionesBonos, and the unique_ptr needs
// the full type to delete it.
TfPRIMIPAR::~TfPRIMIPAR() = default;

void TfPRIMIPAR::ActivarOpciones()
{
    CodigoParada->setEnabled(InsercionAutomaticaParadas->isChecked());
}

// Overwrites the four fields without starting anything. An invalid date would leave both date
// fields empty.
void TfPRIMIPAR::FijarRangos(int CodigoOperario, const QDate& Fecha)
{
    DesdeOperario->setText(QString::number(CodigoOperario));
    HastaOperario->setText(QString::number(CodigoOperario));
    DesdeFecha->setText(Fecha.toString(QStringLiteral("dd/MM/yyyy")));
    HastaFecha->setText(Fecha.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfPRIMIPAR::pbConformeClick()
{
    const TRangoAcciones r{DesdeOperario->text(), HastaOperario->text(), DesdeFecha->text(), HastaFecha->text(),
                           CodigoParada->currentIndex() >= 0 ? CodigoParada->currentData().toInt() : 0};
    // Checked before the cursor changes, so a refused range returns with nothing to undo.
    if (!TAccionesBonos::ValidacionDatos(r))
        return;
    // Override cursors stack up: each one set needs its restore, so a return added between the two
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (InsercionAutomaticaParadas->isChecked())
        m_acciones->InsertarParadasAutomaticas(r);
    else if (AgrupacionBonosOperacion->isChecked())
        m_acciones->AgruparBonosOperacion(r);
    QApplication::restoreOverrideCursor();
}
