/*
 * Prepares and prints material requests as documents, chosen by request number, operator and date.
 * The constructor builds the boxes, loads the print formats and applies the static Preset when it
 * names a request; DatosCorrectos checks the ranges and Listar passes them on to ListarDocumentos.
 * ImprimirSolicitudPDF reuses the window unseen, by filling Preset just before it constructs one.
 */
#include "purchasing/orders/windows/TfCCOMLDSO.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/DocumentoSolicitudMaterial.h"

#include <memory>

QVariantMap TfCCOMLDSO::Preset;

TfCCOMLDSO::TfCCOMLDSO(QWidget* parent)
    : TfListadoDocumentoCompra(parent, QStringLiteral("fCCOMLDSO"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeSolicitud, "DesdeSolicitud", QStringLiteral("Desde Solicitud"), QStringLiteral("0"), 9);
    edit(HastaSolicitud, "HastaSolicitud", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    edit(DesdeOperario, "DesdeOperario", QStringLiteral("Desde Operario"), QStringLiteral("0"), 4);
    edit(HastaOperario, "HastaOperario", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    edit(DesdeFechaSolicitud, "DesdeFechaSolicitud", QStringLiteral("Desde Fecha"), InicioAnio(), 10);
    edit(HastaFechaSolicitud, "HastaFechaSolicitud", QStringLiteral("Hasta"), FinAnio(), 10);
    CargarFormatos(Conexion(), TDocumentoSolicitudMaterial::kTipoDocumento);
    // Operators and dates alone do not trigger the preset. Removing both request numbers
    // afterwards makes this test fail for the next window, which then opens with its default
    // limits.
    if (Preset.value(QStringLiteral("DesdeSolicitud")).toLongLong() != 0 ||
        Preset.value(QStringLiteral("HastaSolicitud")).toLongLong() != 0) {
        AplicarPreset(Preset);
        Preset.remove(QStringLiteral("DesdeSolicitud"));
        Preset.remove(QStringLiteral("HastaSolicitud"));
    }
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

void TfCCOMLDSO::AplicarPreset(const QVariantMap& Valores)
{
    PresetNumero(Valores, "DesdeSolicitud", DesdeSolicitud);
    PresetNumero(Valores, "HastaSolicitud", HastaSolicitud);
    PresetNumero(Valores, "DesdeOperario", DesdeOperario);
    PresetNumero(Valores, "HastaOperario", HastaOperario);
    // The date keys are shorter than the names of the boxes they fill: DesdeFecha goes to
    // DesdeFechaSolicitud and HastaFecha to HastaFechaSolicitud.
    PresetFecha(Valores, "DesdeFecha", DesdeFechaSolicitud);
    PresetFecha(Valores, "HastaFecha", HastaFechaSolicitud);
}

bool TfCCOMLDSO::DatosCorrectos()
{
    return RangosCorrectos({{DesdeSolicitud, "Desde Solicitud"},
                            {HastaSolicitud, "Hasta Solicitud"},
                            {DesdeOperario, "Desde Operario"},
                            {HastaOperario, "Hasta Operario"}},
                           DesdeFechaSolicitud, QStringLiteral("Desde Fecha Solicitud"), HastaFechaSolicitud,
                           QStringLiteral("Hasta Fecha Solicitud"));
}

void TfCCOMLDSO::Listar()
{
    // The function given to ListarDocumentos receives the rows read for this selection and returns
    // the opposite of HayDatos, so it is true when HayDatos answers false for an empty list of
    // headers.
    TSeleccionSolicitudMaterial s;
    s.DesdeSolicitud = Entero(DesdeSolicitud);
    s.HastaSolicitud = Entero(HastaSolicitud);
    s.DesdeOperario = Entero(DesdeOperario);
    s.HastaOperario = Entero(HastaOperario);
    s.DesdeFecha = Fecha(DesdeFechaSolicitud);
    s.HastaFecha = Fecha(HastaFechaSolicitud);
    // Whether there is anything to print is told of the selection just typed.
    ListarDocumentos<TDocumentoSolicitudMaterial>(
        s, [](const TFilasDocumentoCompra& Filas) { return !HayDatos(!Filas.Cabeceras.isEmpty()); });
}

bool TfCCOMLDSO::ImprimirSolicitudPDF(qint32 Solicitud, qint32, const QString& CodigoImpreso, const QString&,
                                      const QString&, const QString& RutaPDF, QString& Error)
{
    // The request number alone is meant to select: operators run over the full 0 to 9999 of the
    // boxes and dates from 1980 to 3000, since the default dates could exclude the request.
    // Solicitud must not be 0, or the constructor would skip the preset.
    Preset = {{QStringLiteral("DesdeSolicitud"), Solicitud},     {QStringLiteral("HastaSolicitud"), Solicitud},
              {QStringLiteral("DesdeFecha"), QDate(1980, 1, 1)}, {QStringLiteral("HastaFecha"), QDate(3000, 1, 1)},
              {QStringLiteral("DesdeOperario"), 0},              {QStringLiteral("HastaOperario"), 9999}};
    auto w = std::make_unique<TfCCOMLDSO>();
    // The constructor leaves the operators and dates in the map, so they are cleared here before
    // another window can find them.
    Preset.clear();
    return w->ImprimirDocumentoPDF(Solicitud, CodigoImpreso, RutaPDF, Error);
}
