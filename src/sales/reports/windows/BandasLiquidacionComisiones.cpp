#include "sales/reports/windows/BandasLiquidacionComisiones.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/base/Reloj.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QCoreApplication>

bool ReunirLiquidacionComisiones(const QString& Titulo,
                                 const std::function<bool(QString& Error, const std::function<bool()>& Cancelado)>& Reunir)
{
    ListadoCancelado = false;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    QString error;
    const bool ok = Reunir(error, [] {
        QCoreApplication::processEvents();
        return ListadoCancelado;
    });
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    if (!ok && !error.isEmpty())
        MensajeError(error);
    return ok;
}

void BandasLiquidacionComisiones(TListadoBandas& Marco, const QVector<TColumnaLiquidacionComisiones>& Columnas,
                                 bool SaltoPagina)
{
    TInforme& r = Marco.Informe();
    for (const TColumnaLiquidacionComisiones& c : Columnas)
        Marco.TituloColumna(c.X, c.Ancho, QString::fromUtf8(c.Titulo),
                            c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);
    TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("CodigoAgente"), 6, 7);
    grupo.Nombre = QStringLiteral("BandaCabecera");
    grupo.ForzarNuevaPagina = SaltoPagina;
    Marco.Etiqueta(grupo, 0, 16, QStringLiteral("Agente:"));
    Marco.Campo(grupo, 17, 15, QStringLiteral("CodigoAgente")).Fuente.Estilo = TFontStyle::fsBold;
    Marco.Campo(grupo, 33, 100, QStringLiteral("NombreAgente")).Fuente.Estilo = TFontStyle::fsBold;

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaLiquidacionComisiones& c : Columnas)
        Marco.Campo(detalle, c.X, c.Ancho, QLatin1String(c.Campo), c.Importe ? kMascaraListadoVentas : QString(),
                    c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);

    const auto sumas = [&](TBandaInforme& banda, const QString& texto, const QString& nombre) {
        Marco.Etiqueta(banda, 0, 60, texto).Nombre = nombre;
        for (const TColumnaLiquidacionComisiones& c : Columnas)
            if (c.Suma)
                Marco.Suma(banda, c.X - 4, c.Ancho + 4, QLatin1String(c.CampoSuma ? c.CampoSuma : c.Campo),
                           kMascaraListadoVentas);
    };
    grupo.Pie->Nombre = QStringLiteral("BandaPie");
    grupo.Pie->Agregar<TFiguraInforme>(0, 0, Marco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);
    sumas(*grupo.Pie, QStringLiteral("Total Agente : "), QStringLiteral("QRLTotalAgente"));
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    sumario.ForzarNuevaPagina = SaltoPagina;
    sumas(sumario, QStringLiteral("Total Listado : "), QStringLiteral("QRLTotalListado"));
}

std::unique_ptr<TDatosConsulta> DatosLiquidacionComisiones(const QVector<TFieldDef>& Columnas,
                                                           const QVector<TRecordValues>& Filas)
{
    auto datos = std::make_unique<TDatosConsulta>();
    datos->Cargar(Columnas, Filas);
    return datos;
}

int LiquidarEfectosListados(TMDFacturacion& Facturacion, bool Marcar, const QVector<TEfectoLiquidable>& Efectos)
{
    // A settlement is recorded for a listing someone got, once.
    if (!Marcar || ListadoCancelado || Efectos.isEmpty())
        return 0;
    QString error;
    int marcados = 0;
    if (!MarcarEfectosLiquidados(Facturacion, Efectos, Reloj::Hoy(), error, &marcados)) {
        MensajeError(QStringLiteral("¡No se han podido marcar los efectos liquidados: no se ha marcado ninguno!\n") +
                     error);
        return 0;
    }
    return marcados;
}

QVariant PrimeraFilaDocumento(bool Primera, const QVariant& Valor)
{
    return Primera ? Valor : QVariant();
}
