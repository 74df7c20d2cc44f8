/*
 * Builds the article follow-up listing as a banded report fed from an in-memory dataset. Preparar
 * reads the order lines; CargarDatos then flattens them into text, date and number columns, and
 * ConstruirBandas binds the bands to those columns. The column table, the dataset and the bands
 * are tied together by field name alone, so a renamed field has to change in each of them. FDatos
 * is null until Preparar answers true, so Ejecutar comes after a successful Preparar.
 */
#include "sales/orders/windows/TfPEQRSPAR.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/base/Reloj.h"
#include "sales/orders/windows/LecturaListado.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kMascaraSeguimiento = QStringLiteral("#,###.##");

// An invalid date gives an empty text, which the title and the delivery note text can join without
// a check of their own.
QString TextoFechaSeguimiento(const QDateTime& Fecha) { return Fecha.isValid() ? rutinas::FechaHoraATexto(Fecha) : QString(); }

// One printed column; the same position and width serve its heading, its detail field and its
// total, which keeps the three aligned.
struct TColumnaSeguimiento
{
    const char* Campo;
    const char* Titulo;
    double X, Ancho;
    // Right-aligns the column and applies the amount mask in the detail.
    bool Numero;
    // The dataset field the footers add up, or null for a column without a total. The ordered,
    // shipped and pending quantities add a separate "...Sum" field instead of the one printed,
    // because some lines are shown without counting.
    const char* Suma;
};
const TColumnaSeguimiento kColumnasSeguimiento[] = {
    {"FechaEntrega", "F.Entrega", 0, 17, false, nullptr},
    {"QRCampo1", "Cliente", 18, 50, false, nullptr},
    {"QRCampo5", "C.Alterntvo", 69, 25, false, nullptr},
    {"QRCampo2", "N.Reg./Lin", 95, 20, false, nullptr},
    {"QRCampo3", "S.Pedido/Lin", 116, 28, false, nullptr},
    {"Fecha", "F.Pedido", 145, 17, false, nullptr},
    {"Cantidad", "Cantidad", 163, 16, true, "CantidadSum"},
    {"CantidadEnviada", "C. Enviada", 180, 16, true, "CantidadEnviadaSum"},
    {"CantidadPendiente", "C. Pend.", 197, 16, true, "CantidadPendienteSum"},
    {"QRCampo4", "Ultimo Albarán", 214, 34, false, nullptr},
    {"CantidadAtraso", "C. Atraso", 249, 14, true, "CantidadAtraso"},
    {"Estado", "Est", 264, 13, false, nullptr},
};

// Turns an invalid date into a null value, so the dataset holds no date at all for that cell.
QVariant FechaDatoSeguimiento(const QDateTime& Fecha) { return Fecha.isValid() ? QVariant(Fecha) : QVariant(); }
} // namespace

TfPEQRSPAR::TfPEQRSPAR(const ParametrosSeguimientoArticulo& Parametros, const TOpcionesListadoBandas& Salida)
    : FParametros(Parametros)
    , FMarco([&] {
        // The frame takes its options when it is constructed, so the title goes into a copy first
        // and the caller's Salida stays as it was.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo(Parametros);
        return o;
    }())
{
}

TfPEQRSPAR::~TfPEQRSPAR() = default;

// Both ends of the delivery date range go into the title. Without a start date the range opens
// with "(- ", and without an end date it closes with a fixed text: with neither, the title ends in
// " (- 30/12/1899)".
QString TfPEQRSPAR::Titulo(const ParametrosSeguimientoArticulo& P)
{
    const QString hasta = P.HastaFechaEntrega.isValid() ? TextoFechaSeguimiento(P.HastaFechaEntrega)
                                                        : QStringLiteral("30/12/1899");
    const QString rango = P.DesdeFechaEntrega.isValid()
                              ? QStringLiteral(" (") + TextoFechaSeguimiento(P.DesdeFechaEntrega) + QStringLiteral(" - ")
                              : QStringLiteral(" (- ");
    return QStringLiteral("Seguimiento de Pedidos de Cliente por Artículo") + rango + hasta + QLatin1Char(')');
}

bool TfPEQRSPAR::Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, TMDAlmacen* Almacen)
{
    // Has to be known before CargarDatos runs, since it decides whether the version is part of the
    // group key. Without a stock module the listing groups by article alone.
    FVersiones = Almacen && Almacen->Parametros().ControlVersion == QLatin1String("SI");
    if (!LeerFilasListado(Modulo, QStringLiteral("Seleccionando Pedidos"), QStringLiteral("Seleccionando..."),
                          [&](QString& Error) {
                              // The lambda answers the number of lines read; when LeerFilasListado
                              // answers false, neither the dataset nor the bands are built.
                              FLineas = LineasSeguimientoArticulo(Conexion, FParametros, Modulo, Almacen,
                                                                  Reloj::Hoy(), Error);
                              return FLineas.size();
                          }))
        return false;
    CargarDatos();
    ConstruirBandas();
    return true;
}

int TfPEQRSPAR::Ejecutar() { return FMarco.Ejecutar(FDatos.get()); }

void TfPEQRSPAR::CargarDatos()
{
    QVector<TFieldDef> columnas;
    // The columns are declared in the order in which the rows are filled below: eight texts, two
    // dates and seven numbers. The match is by position, so a column added here needs its value at
    // the same place in filas.append.
    for (const char* n : {"ClaveGrupo1", "DatosGrupo1", "QRCampo1", "QRCampo2", "QRCampo3", "QRCampo4", "QRCampo5",
                          "Estado"})
        columnas.append({QLatin1String(n), ftString, 400});
    for (const char* n : {"FechaEntrega", "Fecha"})
        columnas.append({QLatin1String(n), ftDateTime, 0});
    for (const char* n : {"Cantidad", "CantidadEnviada", "CantidadPendiente", "CantidadAtraso", "CantidadSum",
                          "CantidadEnviadaSum", "CantidadPendienteSum"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    filas.reserve(FLineas.size());
    for (const TLineaSeguimientoArticulo& l : FLineas) {
        QString clave = l.CodigoArticulo, datos = l.CodigoArticulo + QStringLiteral(" - ") + l.DescripcionArticulo;
        if (FVersiones) {
            // The separator keeps pairs apart that would read the same when joined: article "A1"
            // with version "2" and article "A" with version "12" would both give "A12" without it.
            clave += QLatin1Char('\x1f') + l.Version;
            datos += QStringLiteral("      Version : ") + l.Version;
        }
        // A note number of zero or less means no delivery, and the cell stays empty. Otherwise the
        // text is the number, " de ", the date, " Can: " and the quantity.
        const QString albaran = l.UltimoAlbaran > 0 ? QString::number(l.UltimoAlbaran) + QStringLiteral(" de ") +
                                                          TextoFechaSeguimiento(l.FechaUltimoAlbaran) +
                                                          QStringLiteral(" Can: ") +
                                                          FormatoNumerico(1, l.CantidadUltimoAlbaran)
                                                    : QString();
        // Weights the quantities that go to the totals. A line of 10 units with SumaEnTotales
        // false prints 10 in the detail but adds 0 to the footers; the late quantity is not
        // weighted and always adds in full.
        const double cuenta = l.SumaEnTotales ? 1 : 0;
        filas.append({clave, datos, QString::number(l.CodigoCliente) + QLatin1Char(' ') + l.NombreCliente,
                      QString::number(l.NumeroRegistro) + QLatin1Char('/') + QString::number(l.Linea),
                      l.SuPedido.isEmpty() ? QString() : l.SuPedido + QLatin1Char('/') + l.SuLineaPedido, albaran,
                      l.CodigoAlternativo, l.Estado, FechaDatoSeguimiento(l.FechaEntrega), FechaDatoSeguimiento(l.Fecha),
                      l.Cantidad, l.CantidadEnviada, l.CantidadPendiente, l.CantidadAtraso, cuenta * l.Cantidad,
                      cuenta * l.CantidadEnviada, cuenta * l.CantidadPendiente});
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

void TfPEQRSPAR::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaSeguimiento& k : kColumnasSeguimiento)
        FMarco.TituloColumna(k.X, k.Ancho, QString::fromUtf8(k.Titulo),
                             k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // Shared by the group footer and the listing summary, so both total the same columns at the
    // same positions.
    const auto totales = [this](TBandaInforme& banda, const QString& texto) {
        FMarco.Etiqueta(banda, 0, 60, texto);
        for (const TColumnaSeguimiento& k : kColumnasSeguimiento)
            if (k.Suma)
                FMarco.Suma(banda, k.X, k.Ancho, QLatin1String(k.Suma), kMascaraSeguimiento);
    };
    // The group breaks on the key, while its header prints the readable DatosGrupo1; both are
    // filled together in CargarDatos.
    TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("ClaveGrupo1"), 6, 8);
    grupo.Nombre = QStringLiteral("BandaGrupo1");
    FMarco.Etiqueta(grupo, 0, 15, QStringLiteral("Artículo:"));
    FMarco.Campo(grupo, 16, FMarco.Ancho() - 16, QStringLiteral("DatosGrupo1")).Fuente.Estilo = TFontStyle::fsBold;
    totales(*grupo.Pie, QStringLiteral("Total Artículo :"));
    grupo.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("Detalle");
    for (const TColumnaSeguimiento& k : kColumnasSeguimiento)
        FMarco.Campo(detalle, k.X, k.Ancho, QLatin1String(k.Campo), k.Numero ? kMascaraSeguimiento : QString(),
                     k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    TBandaInforme& resumen = r.AgregarBanda(TTipoBanda::Resumen, 8);
    resumen.Nombre = QStringLiteral("Resumen");
    totales(resumen, QStringLiteral("Total Listado :"));
}
