#include "sales/deliverynotes/TfFACTGREC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/engine/TMDFacturacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QLineEdit* Campo(QWidget* padre, const char* nombre, int longitud, const QString& texto = {})
{
    auto* e = new QLineEdit(texto, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (longitud > 0)
        e->setMaxLength(longitud);
    return e;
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
    DesdeCliente = Campo(this, "DesdeCliente", 9, QStringLiteral("0"));
    HastaCliente = Campo(this, "HastaCliente", 9, QStringLiteral("999999999"));
    EditSerie = Campo(this, "EditSerie", 0);
    FechaAlbaran = Campo(this, "FechaAlbaran", 10, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EditTipoAgrupacion = Campo(this, "EditTipoAgrupacion", 0);
    form->addRow(QStringLiteral("Desde Cliente"), DesdeCliente);
    form->addRow(QStringLiteral("Hasta Cliente"), HastaCliente);
    form->addRow(QStringLiteral("Serie Albaranes"), EditSerie);
    form->addRow(QStringLiteral("Fecha Albarán"), FechaAlbaran);
    form->addRow(QStringLiteral("Agrupación"), EditTipoAgrupacion);
    raiz->addLayout(form);
    // The first series and grouping are proposed, as the look-ups show their current rows.
    const auto primero = [this](const QString& sql) {
        return m_db->Conexion().Execute(sql).rows.value(0).value(0).toString();
    };
    EditSerie->setText(primero(QStringLiteral("SELECT MIN(Codigo) FROM SERIE")));
    EditTipoAgrupacion->setText(primero(QStringLiteral("SELECT MIN(Codigo) FROM AGRPCION")));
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
    m_generacion.Estado = [this](const QString& Texto) {
        StatusBar->setText(Texto);
        QApplication::processEvents();
    };
}

void TfFACTGREC::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente"), GruposAnalisisSeleccionados);
}

bool TfFACTGREC::pbConformeClick(QObject*)
{
    if (Procesando)
        return false;
    if (!EsEnteroValido(DesdeCliente->text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(HastaCliente->text(), QStringLiteral("Hasta Cliente")) ||
        !EsFechaValida(FechaAlbaran->text(), QStringLiteral("Fecha Albarán")))
        return false;
    TParametrosGeneracionRecibos p;
    p.DesdeCliente = DesdeCliente->text().trimmed().toLongLong();
    p.HastaCliente = HastaCliente->text().trimmed().toLongLong();
    p.Serie = EditSerie->text().trimmed().toInt();
    p.Fecha = TextoAFechaHora(FechaAlbaran->text()).date();
    p.Agrupacion = EditTipoAgrupacion->text().trimmed().toInt();
    p.GruposAnalisis = GruposAnalisisSeleccionados;
    p.Periodicidades.clear();
    for (QCheckBox* c : {GenerarMensual, GenerarTrimestral, GenerarSemestral, GenerarAnual})
        if (c->isChecked())
            p.Periodicidades.insert(c->text());
    Procesando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Resultado = m_generacion.Generar(p);
    QApplication::restoreOverrideCursor();
    Procesando = false;
    if (!Resultado.Albaranes.isEmpty())
        UltimoAlbaranGenerado = Resultado.Albaranes.last();
    if (!Resultado.Errores.isEmpty())
        MensajeAviso(Resultado.Errores.join(QLatin1Char('\n')));
    return true;
}

void TfFACTGREC::closeEvent(QCloseEvent* Evento)
{
    if (Procesando)
        Evento->ignore();
    else
        QDialog::closeEvent(Evento);
}
