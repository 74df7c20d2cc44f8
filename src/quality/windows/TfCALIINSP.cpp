#include "quality/windows/TfCALIINSP.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "production/core/TMDProduccion.h"
#include "quality/InspeccionesCalidad.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kNumeroInforme = QStringLiteral("NumeroInforme");
} // namespace

TfCALIINSP::TfCALIINSP(QWidget* parent)
    : TfDocumento(QStringLiteral("TfCALIINSP"), QStringLiteral("INSPECC"), kNumeroInforme, TTipoClave::Entero32, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Inspecciones"), QStringLiteral("fCALIINSP"));
    TMDProduccion* produccion = MDProduccion();
    if (!produccion) {
        m_produccionPropia = std::make_unique<TMDProduccion>(BaseDatosPrograma());
        produccion = m_produccionPropia.get();
    }
    m_servicio = std::make_unique<TServicioInspecciones>(BaseDatosPrograma(), *produccion);
    m_servicio->Autorizado = [](const QString& Titulo) {
        return ModuloDatos && ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo);
    };
    PrepararCuerpo();
    pbGenerar_InformeInspeccionAuto = BotonNavegador(QStringLiteral("pbGenerar_InformeInspeccionAuto"),
                                                     QStringLiteral("Cumplimentar automáticamente el informe"));
    connect(pbGenerar_InformeInspeccionAuto, &QPushButton::clicked, this,
            [this] { pbGenerar_InformeInspeccionAutoClick(pbGenerar_InformeInspeccionAuto); });
    pbAccederA2_AccesoGama =
        BotonNavegador(QStringLiteral("pbAccederA2_AccesoGama"), QStringLiteral("Acceso a la Gama de Control"));
    pbAccederA2_AccesoGama->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCALIGAMA")));
    connect(pbAccederA2_AccesoGama, &QPushButton::clicked, this,
            [this] { pbAccederA2_AccesoGamaClick(pbAccederA2_AccesoGama); });
    CrearCabecera();
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LINSPECC"),
                       {{"Linea", "Línea"},
                        {"LineaGamaControl", "Línea GC"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "..."},
                        {"ValorMinimo", "Valor Mínimo"},
                        {"ValorMaximo", "Valor Máximo"},
                        {"ValorMedio", "Valor Medio"},
                        {"NumeroLote", "N.Lote/Serie"},
                        {"Estado", "Estado"}});
    Table2 = TablaLineas();
    DBGrid1 = RejillaLineas();
    AbrirDocumento([] {});
}

TfCALIINSP::~TfCALIINSP() = default;

void TfCALIINSP::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna).second;
    };
    EditNumeroInforme = edit(kNumeroInforme, QStringLiteral("Nº Informe"), 0, 0);
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 0, 1);
    EditNumeroDocumento = edit(QStringLiteral("NumeroDocumento"), QStringLiteral("Documento"), 0, 2);
    EditCodigoGama = edit(QStringLiteral("CodigoGama"), QStringLiteral("Gama"), 0, 3);
    edit(QStringLiteral("CodigoArticulo"), QStringLiteral("Artículo"), 1, 0);
    edit(QStringLiteral("CodigoCuenta"), QStringLiteral("Cuenta"), 1, 1);
    edit(QStringLiteral("CodigoOperario"), QStringLiteral("Operario"), 1, 2);
    edit(QStringLiteral("GradoAvance"), QStringLiteral("Grado Avance"), 1, 3);
    edit(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 2, 0);
    edit(QStringLiteral("CantidadDefectuosas"), QStringLiteral("Defectuosas"), 2, 1);
    edit(QStringLiteral("CantidadRetenida"), QStringLiteral("Retenida"), 2, 2);
    edit(QStringLiteral("CantidadRecuperable"), QStringLiteral("Recuperable"), 2, 3);
    EditEstado = edit(QStringLiteral("Estado"), QStringLiteral("Estado"), 3, 0);
    EditEstado->SetReadOnly(true);
    FijarNumero(EditNumeroInforme);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

int TfCALIINSP::InformeActual() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroInforme)->AsInteger() : 0;
}

QString TfCALIINSP::ComprobarNumeroDocumento(qint64 Numero) const
{
    return Numero >= 1 && Numero <= 999999999 ? QString() : QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
}

QVariantMap TfCALIINSP::ValoresNuevaFila() const
{
    return {{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"PiezasContables", QStringLiteral("SI")},
            {"GradoAvance", QStringLiteral("3")},
            {"Estado", QStringLiteral("Pendiente")}};
}

bool TfCALIINSP::ComprobarFila()
{
    // Once written the header browses again: whether it was new is noted before.
    m_cabeceraNueva = Table1->State() == dsInsert;
    return true;
}

void TfCALIINSP::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_datosAnteriores = TServicioInspecciones::DatosAnteriores(DataSet->FieldByName(QStringLiteral("CodigoOperario"))->Value(),
                                                               DataSet->FieldByName(QStringLiteral("Fecha"))->Value());
}

void TfCALIINSP::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const bool nuevo = m_cabeceraNueva;
    m_cabeceraNueva = false;
    QString error;
    // Inside the save's transaction: a refusal undoes the header too.
    if (!m_servicio->CabeceraGrabada(DataSet->FieldByName(kNumeroInforme)->AsInteger(), nuevo, m_datosAnteriores, error)) {
        MensajeAviso(error);
        throw EDatabaseError(error);
    }
    m_datosAnteriores.clear();
}

void TfCALIINSP::NuevaLinea(TDataSet* DataSet)
{
    // A line typed by hand starts without state: it counts as decided and not rejected.
    int siguiente = 1;
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT MAX(Linea) FROM LINSPECC WHERE NumeroInforme = ?"), {InformeActual()});
    if (r.ok && !r.rows.isEmpty())
        siguiente = r.rows[0][0].toInt() + 1;
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(siguiente);
}

bool TfCALIINSP::GrabarLinea()
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    const bool nueva = Table2->State() == dsInsert;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    linea.remove(kNumeroInforme);
    QString error;
    const int informe = InformeActual();
    const int numero = linea.value(QStringLiteral("Linea")).toInt();
    if (!m_servicio->GrabarLinea(informe, linea, nueva, error)) {
        MensajeAviso(QStringLiteral("¡No es posible grabar el registro!. Motivo: ") + error);
        return false;
    }
    ReabrirLineas(numero);
    Table1->Refresh();
    return true;
}

bool TfCALIINSP::EliminarLineaActual()
{
    if (!Table2->Active() || Table2->IsEmpty() || Table2->State() != dsBrowse)
        return false;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
        return false;
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    QString error;
    if (!m_servicio->EliminarLinea(InformeActual(), linea, error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
        return false;
    }
    Table1->Refresh();
    ReabrirLineas(linea);
    return true;
}

bool TfCALIINSP::EliminarDependientes()
{
    const int informe = InformeActual();
    if (!m_servicio->ConfirmarEliminacion(informe, m_eliminacionMultiple))
        return false;
    QString error;
    if (!m_servicio->EliminarDependientes(informe, error)) {
        TServicioInspecciones::AvisarFalloEliminacion(informe, error);
        return false;
    }
    return true;
}

bool TfCALIINSP::EliminarRegistroMultiple()
{
    m_eliminacionMultiple = true;
    const bool eliminado = TfDocumento::EliminarRegistroMultiple();
    m_eliminacionMultiple = false;
    return eliminado;
}

QString TfCALIINSP::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Los informes podrían afectar a registros de entrada. Es posible que tenga que revisarlos "
                          "posteriormente. ¿Desea continuar en cualquier caso?");
}

bool TfCALIINSP::SituarEnInforme(int NumeroInforme)
{
    return Table1->Active() && Table1->Locate(kNumeroInforme, NumeroInforme);
}

bool TfCALIINSP::SituarEnDocumento(const QString& NumeroDocumento)
{
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT MIN(NumeroInforme) FROM INSPECC WHERE NumeroDocumento = ?"), {NumeroDocumento});
    return r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull() && SituarEnInforme(r.rows[0][0].toInt());
}

void TfCALIINSP::pbGenerar_InformeInspeccionAutoClick(QObject*)
{
    const int informe = InformeActual();
    if (informe == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    if (!Confirmado(QStringLiteral("¿Realmente desea cumplimentar automáticamente el informe?")))
        return;
    m_servicio->Cumplimentar(informe);
    Table1->Refresh();
    ReabrirLineas(1);
}

TForm* TfCALIINSP::pbAccederA2_AccesoGamaClick(QObject*)
{
    if (InformeActual() == 0)
        return nullptr;
    const QString gama = Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString();
    TForm* ventana = gama.trimmed().isEmpty() ? nullptr
                                              : AbrirVentanaEnRegistro(QStringLiteral("TfCALIGAMA"),
                                                                       QStringLiteral("Maestro de Gamas de Control"),
                                                                       {gama}, this);
    if (!ventana)
        MensajeInformacion(QStringLiteral("¡No existe la Gama de Control!"));
    return ventana;
}
