#include "sales/reports/windows/ControlesListadosVentas.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfListadoSeleccion.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox* PanelListadoVentas(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo)
{
    auto* g = new QGroupBox(Titulo, Ventana);
    new QHBoxLayout(g);
    Campos->addRow(g);
    return g;
}

QRadioButton* BotonListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                                 bool Marcado)
{
    auto* b = new QRadioButton(Texto, Panel);
    b->setObjectName(QLatin1String(Nombre));
    b->setChecked(Marcado);
    Panel->layout()->addWidget(b);
    return b;
}

TCheckBox* CajaListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                             bool Marcada)
{
    auto* c = new TCheckBox(Panel, Texto);
    c->SetName(QLatin1String(Nombre));
    c->SetChecked(Marcada);
    Panel->layout()->addWidget(c);
    return c;
}

QString FechaInicialListadoVentas(int Dia, int Mes, bool DosCifras)
{
    const QDate hoy = Reloj::Hoy();
    const QString anio =
        DosCifras ? QString::number(AnioDosCifras(hoy).toInt()) : QString::number(hoy.year());
    return QString::number(Dia) + QLatin1Char('/') + QString::number(Mes) + QLatin1Char('/') + anio;
}

TOpcionesListadoBandas SalidaListadoVentas(const TfListadoSeleccion& Ventana, bool Apaisado)
{
    TOpcionesListadoBandas o;
    o.Apaisado = Apaisado;
    o.VentanaSeleccion = &Ventana;
    o.Previsualizar = Ventana.VisualizacionPrevia->Checked();
    o.ImpresoraIncondicional = Ventana.ImpresoraIncondicional;
    return o;
}

bool LeerFilasListadoVentas(const QString& Titulo,
                            const std::function<qsizetype(QString& Error)>& Leer)
{
    QString error;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    const qsizetype filas = Leer(error);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    if (!error.isEmpty()) {
        MensajeError(error);
        return false;
    }
    if (filas == 0) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    return true;
}

TBandaInforme& GrupoClienteListadoVentas(TListadoBandas& Marco, bool SaltoPagina)
{
    TBandaInforme& grupo = Marco.Informe().AgregarGrupo(QStringLiteral("CodigoCliente"), 6, 2);
    grupo.Nombre = QStringLiteral("BandaCabecera");
    grupo.ForzarNuevaPagina = SaltoPagina;
    Marco.Etiqueta(grupo, 0, 16, QStringLiteral("Cliente:"));
    Marco.Campo(grupo, 17, 20, QStringLiteral("CodigoCliente")).Fuente.Estilo = TFontStyle::fsBold;
    Marco.Campo(grupo, 38, 100, QStringLiteral("Nombre")).Fuente.Estilo = TFontStyle::fsBold;
    return grupo;
}
