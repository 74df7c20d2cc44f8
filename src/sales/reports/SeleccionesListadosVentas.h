#pragma once
// The selections of the sales listings as typed values: what a selection window hands its
// report for one run, written just before the run and only read by it.

#include <QDate>
#include <QString>

// The classified delivery-note listing.
struct TSeleccionAlbaranesClasificados {
    qint64 DesdeNumeroAlbaran = 0, HastaNumeroAlbaran = 999999999;
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeCodigoCliente = 0, HastaCodigoCliente = 999999999;
    // At most 20 characters each (the window cuts what is typed).
    QString DesdeCodigoArticulo, HastaCodigoArticulo = QString(20, QLatin1Char('z'));
    qint64 DesdeCodigoFPago = 0, HastaCodigoFPago = 9999;
    QString DesdeCodigoAgrupacion, HastaCodigoAgrupacion = QStringLiteral("zz");
    qint64 DesdeCodigoAgente = 0, HastaCodigoAgente = 9999;
    qint64 DesdeCodigoResponsableCuenta = 0, HastaCodigoResponsableCuenta = 9999;
    bool ListarPendientes = true, ListarFacturados = false;
    bool SoloTotales = false, ExcluirNoComputables = true;
    // "Sin Valorar", "En Moneda Base" or "En Moneda Original".
    QString TipoValoracion = QStringLiteral("Sin Valorar");
    // "Albaran", "Cliente", "Articulo", "ResponsableCuenta" or "Agente".
    QString TipoClasificacion = QStringLiteral("Albaran");
};

// The sales journal and its summary of bases (both reports read the same selection).
struct TSeleccionDiarioVentas {
    qint64 DesdeNumeroFactura = 0, HastaNumeroFactura = 999999999;
    qint64 DesdeCodigoCliente = 0, HastaCodigoCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    QDate DesdeFechaUltimaOperacion, HastaFechaUltimaOperacion;
    qint64 DesdeCodigoAgente = 0, HastaCodigoAgente = 9999;
    qint64 DesdeCodigoResponsableCuenta = 0, HastaCodigoResponsableCuenta = 9999;
    // Analysis-group ranges, one line per category: "category|from|to".
    QString RangosGruposAnalisis;
    bool ListarNacionales = true, ListarIntracomunitarias = true, ListarIntracomunitariasSP = true,
         ListarExtracomunitarias = true, ListarExtracomunitariasSP = true, ListarInversionSP = true,
         ListarPlazaExenta = true, ListarREGE = true;
    bool EnMonedaOriginal = false, ListarAnticipos = true, ListarAnuladas = false,
         ExcluirNoComputables = true;
};

// The customer risk listing.
struct TSeleccionRiesgosClientes {
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    double DesdeLimiteRiesgo = 0, HastaLimiteRiesgo = 999999999999.0;
    double DesdeRiesgoCurso = 0, HastaRiesgoCurso = 999999999999.0;
    bool ListarSoloClientesConRiesgoAsignado = true;
};

// The shipments by carrier listing.
struct TSeleccionEnviosTransportista {
    qint64 DesdeAlbaran = 0, HastaAlbaran = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeTransportista = 0, HastaTransportista = 9999;
    // "Todos" lists every kind; any other text must equal the note's exactly.
    QString TipoPortes = QStringLiteral("Todos");
    bool SaltoPagina = true, DetallarMembrete = false, ValoracionPortes = false;
};

// The container statistics.
struct TSeleccionEstadisticaEnvases {
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAlbaran = 0, HastaAlbaran = 999999999;
    bool SaltoPagina = true;
};

// The special prices listing.
struct TSeleccionPreciosEspeciales {
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QString DesdeArticulo, HastaArticulo = QString(30, QLatin1Char('z'));
    // The day the ranges must be in force on.
    QDate FechaReferencia;
    double DesdeCantidad = 0, HastaCantidad = 999999999;
    // Every price raised by this percentage and rounded to NumeroDecimales (0 leaves it as is).
    double PorcentajeIncremento = 0;
    int NumeroDecimales = 0;
    // Analysis-group ranges of the customer and article categories: "category|from|to" lines.
    QString RangosGruposAnalisis;
    bool SaltoPagina = false;
};

// The container labels.
struct TSeleccionEtiquetasEnvase {
    QString DesdeEnvase, HastaEnvase = QString(30, QLatin1Char('z'));
    // Labels per unit of each container's own count.
    int CantidadEtiquetas = 1;
};

// The customer labels.
struct TSeleccionEtiquetasClientes {
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    int NumeroCopias = 1;
    // Analysis-group ranges of the customer and agent categories: "category|from|to" lines.
    QString RangosGruposAnalisis;
};

// The agent labels.
struct TSeleccionEtiquetasAgentes {
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    int NumeroCopias = 1;
};

// The transport notes.
struct TSeleccionTalonTransporte {
    qint64 DesdeAlbaran = 0, HastaAlbaran = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeTransportista = 0, HastaTransportista = 9999;
    QDate DesdeFecha, HastaFecha;
    int NumeroCopias = 2;
};

// The monthly invoicing statistics, with its optional comparison period.
struct TSeleccionFacturacionMensual {
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeFactura = 0, HastaFactura = 999999999;
    QDate DesdeFecha, HastaFecha;
    // The months and the period taken from the end of the invoiced period instead of the date.
    bool ConsiderarFechaPeriodoFacturacion = false;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    // The customer's purchasing central (0 for none).
    qint64 DesdeCentralCompra = 0, HastaCentralCompra = 9999;
    bool ExcluirNoComputables = true;
    // "Cliente", "GrupoAnalisis", "Agente", "Agente/Cliente", "Central" or "ResponsableCuenta".
    QString TipoClasificacion = QStringLiteral("Cliente");
    // The customers' analysis-group category of "GrupoAnalisis".
    QString CategoriaGrupo;
    bool EnMonedaOriginal = false, EnBaseImponible = false;
    bool Comparativa = false;
    QDate DesdeFechaComparativa, HastaFechaComparativa;
    // Every amount divided by it (at least 1).
    int Factor = 1;
    // "Descendente", "Ascendente" or "Codigo".
    QString Ordenacion = QStringLiteral("Descendente");
    // Analysis-group ranges of the customer and agent categories: "category|from|to" lines.
    QString RangosGruposAnalisis;
};

// The delivery-note consumption statistics.
struct TSeleccionConsumoAlbaranes {
    QString DesdeArticulo, HastaArticulo = QString(30, QLatin1Char('z'));
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    // The customer's purchasing central (0 for none).
    qint64 DesdeCentral = 0, HastaCentral = 9999;
    qint64 DesdeAlbaran = 0, HastaAlbaran = 999999999;
    QString DesdeAgrupacion, HastaAgrupacion = QStringLiteral("zz");
    // "PorCliente" or "PorArticulo".
    QString TipoClasificacion = QStringLiteral("PorCliente");
    bool ListarFacturado = true, ListarNoFacturado = true, ExcluirNoComputables = true;
    // One row per delivery note; only the totals printed; rows per price; the name written on
    // the note instead of the customer's, within the name range.
    bool MaximoNivelDetalle = false, ImprimirSoloTotales = false, MostrarPrecios = false,
         DetallarMinoristas = false;
    QString DesdeNombre, HastaNombre = QString(40, QLatin1Char('z'));
    // Analysis-group ranges of articles, customers and agents: "category|from|to" lines.
    QString RangosGruposAnalisis;
};
