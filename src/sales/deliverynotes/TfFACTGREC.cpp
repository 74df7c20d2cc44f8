/*
 * Builds the dialog that collects the limits of a recurring-receipt run, checks them and hands
 * them to the generator it owns. The accept button runs the whole generation synchronously and
 * then closes the dialog, even when some customers failed. The outcome stays in public fields, so
 * the caller can read it after the dialog has closed. Progress messages let pending events through
 * during the run, so a shared flag turns away a second run and close events until it ends.
 */
#include "sales/deliverynotes/TfFACTGREC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The text is set before the limit, so an initial value longer than longitud would be cut to it. A
// longitud of 0 leaves Qt's default limit in place.
QLineEdit* Campo(QWidget* padre, const char* nombre, int longitud, const QString& texto = {})
{
    auto* e = new QLineEdit(texto, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (longitud > 0)
        e->setMaxLength(longitud);
    return e;
}

// A look-up of a code table: its rows in code order, the description shown and the code kept;
// the first row is the one proposed.
QComboBox* BusquedaRecibos(QWidget* padre, const char* nombre, TSqlConnection& Conexion, const QString& Tabla)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    // The table name is one of the window's two constants, never outside input.
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT Codigo, Descripcion FROM %1 ORDER BY Codigo").arg(Tabla));
    for (int i = 0; r.ok && i < r.rows.size(); ++i)
        c->addItem(TextoValorRecortado(r.rows[i].value(1)), r.rows[i].value(0));
    // An empty table or a failed query leaves no item and index -1. currentData() is then an
    // invalid QVariant, which the accept step reads as series 0 or as an empty grouping.
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    return c;
}
} // namespace

TfFACTGREC::TfFACTGREC(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                       TServicioAlbaranes& Servicio, QWidget* parent)
    : QDialog(parent)
    , m_db(Database)
    , m_facturacion(Facturacion)
    , m_generacion(Database, Facturacion, Almacen, Servicio)
{
    setObjectName(QStringLiteral("fFACTGREC"));
    setWindowTitle(QStringLiteral("Generación de Albaranes de Recibos"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Nine digits keep a customer code inside a 32-bit int, which matters because the generator
    // later reads the code with toInt(). The two defaults span 0 to 999999999.
    DesdeCliente = Campo(this, "DesdeCliente", 9, QStringLiteral("0"));
    HastaCliente = Campo(this, "HastaCliente", 9, QStringLiteral("999999999"));
    EditSerie = BusquedaRecibos(this, "EditSerie", m_db->Conexion(), QStringLiteral("SERIE"));
    FechaAlbaran = Campo(this, "FechaAlbaran", 10, Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")));
    EditTipoAgrupacion = BusquedaRecibos(this, "EditTipoAgrupacion", m_db->Conexion(), QStringLiteral("AGRPCION"));
    form->addRow(QStringLiteral("Desde Cliente"), DesdeCliente);
    form->addRow(QStringLiteral("Hasta Cliente"), HastaCliente);
    form->addRow(QStringLiteral("Serie Albaranes"), EditSerie);
    form->addRow(QStringLiteral("Fecha Albarán"), FechaAlbaran);
    form->addRow(QStringLiteral("Agrupación"), EditTipoAgrupacion);
    raiz->addLayout(form);
    // Disabling the box does not clear it: without "SI" the first series in code order stays
    // selected and is the one used.
    EditSerie->setEnabled(m_facturacion.ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI"));
    pbRangoGruposAnalisis = new QPushButton(QStringLiteral("Desde-Hasta Grupo de Análisis"), this);
    pbRangoGruposAnalisis->setObjectName(QStringLiteral("pbRangoGruposAnalisis"));
    raiz->addWidget(pbRangoGruposAnalisis);
    raiz->addWidget(new QLabel(QStringLiteral("Periodicidad"), this));
    auto* periodos = new QHBoxLayout;
    GenerarMensual = new QCheckBox(QStringLiteral("Mensual"), this);
    GenerarTrimestral = new QCheckBox(QStringLiteral("Trimestral"), this);
    GenerarSemestral = new QCheckBox(QStringLiteral("Semestral"), this);
    GenerarAnual = new QCheckBox(QStringLiteral("Anual"), this);
    // The label is also data: it completes the object name ("Generar" + "Mensual") and is later
    // compared with the receipt's Periodicidad. Translating or rewording a label would break that
    // match.
    for (QCheckBox* c : {GenerarMensual, GenerarTrimestral, GenerarSemestral, GenerarAnual}) {
        c->setObjectName(QStringLiteral("Generar") + c->text());
        periodos->addWidget(c);
    }
    GenerarMensual->setChecked(true);
    raiz->addLayout(periodos);
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    raiz->addWidget(StatusBar);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    pbConforme = new QPushButton(QStringLiteral("&Conforme"), this);
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Aceptar los datos seleccionados"));
    pbCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar la selección"));
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
    raiz->addLayout(botones);
    connect(pbConforme, &QPushButton::clicked, this, [this] {
        if (pbConformeClick())
            accept();
    });
    connect(pbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    // The run blocks the event loop, so the label repaints only because events are processed here.
    // Capturing this is sound because the generator is a member and dies with the window.
    m_generacion.Estado = [this](const QString& Texto) {
        StatusBar->setText(Texto);
        QApplication::processEvents();
    };
}

void TfFACTGREC::pbRangoGruposAnalisisClick(QObject*)
{
    // The current selection goes in as the starting point and the answer replaces it. Without the
    // data module the selection stays as it was.
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente"), GruposAnalisisSeleccionados);
}

bool TfFACTGREC::pbConformeClick(QObject*)
{
    if (Procesando)
        return false;
    // The checks stop at the first wrong entry, so one message appears at a time and the dialog
    // stays open for a correction.
    if (!EsEnteroValido(DesdeCliente->text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(HastaCliente->text(), QStringLiteral("Hasta Cliente")) ||
        !EsFechaValida(FechaAlbaran->text(), QStringLiteral("Fecha Albarán")))
        return false;
    TParametrosGeneracionRecibos p;
    p.DesdeCliente = DesdeCliente->text().trimmed().toLongLong();
    p.HastaCliente = HastaCliente->text().trimmed().toLongLong();
    p.Serie = EditSerie->currentData().toInt();
    p.Fecha = TextoAFechaHora(FechaAlbaran->text()).date();
    p.Agrupacion = TextoValorRecortado(EditTipoAgrupacion->currentData());
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    p.Periodicidades.clear();
    // With no box ticked the set is empty, yet receipts whose periodicity is outside the four
    // known ones still qualify.
    for (QCheckBox* c : {GenerarMensual, GenerarTrimestral, GenerarSemestral, GenerarAnual})
        if (c->isChecked())
            p.Periodicidades.insert(c->text());
    // The flag must be up before Generar, whose progress callback can deliver another click on the
    // accept button while the run is under way.
    Procesando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Resultado = m_generacion.Generar(p);
    QApplication::restoreOverrideCursor();
    Procesando = false;
    // The last number in the list belongs to the last customer written, in customer code order.
    // When no note was written the field keeps its earlier value.
    if (!Resultado.Albaranes.isEmpty())
        UltimoAlbaranGenerado = Resultado.Albaranes.last();
    // Failures are shown together, one customer per row, and do not change the result: notes
    // already written for other customers stand.
    if (!Resultado.Errores.isEmpty())
        MensajeAviso(Resultado.Errores.join(QLatin1Char('\n')));
    return true;
}

void TfFACTGREC::closeEvent(QCloseEvent* Evento)
{
    // Closing in mid-run would hide the window whose label and fields the generator's callback and
    // result still use.
    if (Procesando)
        Evento->ignore();
    else
        QDialog::closeEvent(Evento);
}
