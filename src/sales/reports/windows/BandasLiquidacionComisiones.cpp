/*
 * Holds what the commission settlement listings share: gathering their lines under a progress
 * notice that can be cancelled, laying out the bands by agent, and marking the listed effects as
 * settled. For a listing by documents, QuickReportBeforePrint gathers the lines, turns them into a
 * data set and bands, and keeps the data set for Ejecutar, which must come after it.
 * ListadoCancelado is shared state: the gathering resets it and polls it, and the marking reads it
 * afterwards.
 */
#include "sales/reports/windows/BandasLiquidacionComisiones.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/base/Reloj.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

#include <QCoreApplication>

// Runs the caller's gathering function between the ON and OFF progress messages and returns its
// result. The notice is taken down before an error is shown.
bool ReunirLiquidacionComisiones(
    const QString& Titulo,
    const std::function<bool(QString& Error, const std::function<bool()>& Cancelado)>& Reunir)
{
    // Reset first, or a cancellation left from an earlier listing would stop this one at its first
    // check.
    ListadoCancelado = false;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    QString error;
    const bool ok = Reunir(error, [] {
        // Pending events are handled here so that a cancel request can reach the flag while the
        // gathering keeps the thread busy. Cancelling therefore works only as often as Reunir
        // calls this function, and other window events can run in the middle of the gathering too.
        QCoreApplication::processEvents();
        return ListadoCancelado;
    });
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    // A false result without a text, as a cancellation may give, ends quietly.
    if (!ok && !error.isEmpty())
        MensajeError(error);
    return ok;
}

// Lays out the whole report from one list of columns. Titles, detail fields and totals take their
// position and width from the same entry, so moving a column there moves it in all of them.
void BandasLiquidacionComisiones(TListadoBandas& Marco,
                                 const QVector<TColumnaLiquidacionComisiones>& Columnas,
                                 bool SaltoPagina)
{
    TInforme& r = Marco.Informe();
    for (const TColumnaLiquidacionComisiones& c : Columnas)
        Marco.TituloColumna(c.X, c.Ancho, QString::fromUtf8(c.Titulo),
                            c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // The group hangs on CodigoAgente, and its header also shows NombreAgente, so the data set
    // needs both fields even though neither has to be among Columnas.
    TBandaInforme& grupo = r.AgregarGrupo(QStringLiteral("CodigoAgente"), 6, 7);
    grupo.Nombre = QStringLiteral("BandaCabecera");
    grupo.ForzarNuevaPagina = SaltoPagina;
    Marco.Etiqueta(grupo, 0, 16, QStringLiteral("Agente:"));
    Marco.Campo(grupo, 17, 15, QStringLiteral("CodigoAgente")).Fuente.Estilo = TFontStyle::fsBold;
    Marco.Campo(grupo, 33, 100, QStringLiteral("NombreAgente")).Fuente.Estilo = TFontStyle::fsBold;

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("BandaDetalle");
    for (const TColumnaLiquidacionComisiones& c : Columnas)
        Marco.Campo(detalle, c.X, c.Ancho, QLatin1String(c.Campo),
                    c.Importe ? kMascaraListadoVentas : QString(),
                    c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);

    // Fills a totals band, for the agent's footer and the final summary alike. CampoSuma, when
    // given, is added up instead of the field shown in the detail.
    const auto sumas = [&](TBandaInforme& banda, const QString& texto, const QString& nombre) {
        Marco.Etiqueta(banda, 0, 60, texto).Nombre = nombre;
        for (const TColumnaLiquidacionComisiones& c : Columnas)
            if (c.Suma)
                Marco.Suma(banda, c.X - 4, c.Ancho + 4,
                           QLatin1String(c.CampoSuma ? c.CampoSuma : c.Campo),
                           kMascaraListadoVentas);
    };
    grupo.Pie->Nombre = QStringLiteral("BandaPie");
    grupo.Pie->Agregar<TFiguraInforme>(0, 0, Marco.Ancho(), 0.5,
                                       TFiguraInforme::TForma::LineaHorizontal);
    sumas(*grupo.Pie, QStringLiteral("Total Agente : "), QStringLiteral("QRLTotalAgente"));
    TBandaInforme& sumario = r.AgregarBanda(TTipoBanda::Resumen, 8);
    sumario.Nombre = QStringLiteral("BandaSumario");
    sumario.ForzarNuevaPagina = SaltoPagina;
    sumas(sumario, QStringLiteral("Total Listado : "), QStringLiteral("QRLTotalListado"));
}

// The caller owns the data set and has to keep it alive for as long as the report reads from it.
std::unique_ptr<TDatosConsulta> DatosLiquidacionComisiones(const QVector<TFieldDef>& Columnas,
                                                           const QVector<TRecordValues>& Filas)
{
    auto datos = std::make_unique<TDatosConsulta>();
    datos->Cargar(Columnas, Filas);
    return datos;
}

// Returns how many effects were marked. Zero covers both nothing to do and a failure, and only the
// failure shows a message. The cancel flag is that of the latest gathering, so call this before
// another listing is gathered.
int LiquidarEfectosListados(TMDFacturacion& Facturacion, bool Marcar,
                            const QVector<TEfectoLiquidable>& Efectos)
{
    // A settlement is recorded for a listing someone got, once.
    if (!Marcar || ListadoCancelado || Efectos.isEmpty())
        return 0;
    QString error;
    int marcados = 0;
    if (!MarcarEfectosLiquidados(Facturacion, Efectos, Reloj::Hoy(), error, &marcados)) {
        MensajeError(
            QStringLiteral(
                "¡No se han podido marcar los efectos liquidados: no se ha marcado ninguno!\n") +
            error);
        return 0;
    }
    return marcados;
}

TfListadoComisionesFacturas::TfListadoComisionesFacturas(QWidget* parent, const QString& Nombre,
                                                         const QString& Titulo,
                                                         TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, Nombre, Titulo)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
}

void TfListadoComisionesFacturas::CrearRangos(const TRangosListadoVentas& Propios)
{
    // Assigned, not appended, so the list starts afresh on each call. The entries hold addresses
    // of this window's own members, and DatosCorrectos checks this same list, so a range left out
    // here is not validated either.
    m_rangos = {
        {&DesdeFactura, &HastaFactura, "Factura", "Desde Factura", "Factura",
         TTipoRangoVentas::Numero},
        {&DesdeCliente, &HastaCliente, "Cliente", "Desde Cliente", "Cliente",
         TTipoRangoVentas::Numero},
        {&DesdeFechaFactura, &HastaFechaFactura, "FechaFactura", "Desde Fecha Factura",
         "Fecha Factura", TTipoRangoVentas::Fecha},
        {&DesdeAgente, &HastaAgente, "Agente", "Desde Agente", "Agente", TTipoRangoVentas::Codigo}};
    // The listing's own ranges go between the common ones and the operation date, which stays
    // last.
    m_rangos += Propios;
    m_rangos.append({&DesdeFechaOperacion, &HastaFechaOperacion, "FechaOperacion",
                     "Desde F.Operación", "Fecha Operación", TTipoRangoVentas::Fecha});
    CrearRangosListadoVentas(Rango(), m_rangos);
}

bool TfListadoComisionesFacturas::DatosCorrectos()
{
    return RangosValidosListadoVentas(m_rangos);
}

// An empty QVariant leaves the cell blank, where a zero or an empty text would still be a value.
QVariant PrimeraFilaDocumento(bool Primera, const QVariant& Valor)
{
    return Primera ? Valor : QVariant();
}

// Fills the data set and lays out the bands in one go, since both depend on the field names in D.
// The bands refer to fields by name, so each Campo and CampoSuma below must exist among the
// columns.
std::unique_ptr<TDatosConsulta> InformeComisionesDocumentos(TListadoBandas& Marco,
                                                            const TDocumentoComisiones& D,
                                                            const QVector<TLineaComision>& Lineas,
                                                            bool SaltoPagina)
{
    // The sixteen columns are matched by position with the values appended for each line further
    // down, so both lists must change together.
    QVector<TFieldDef> columnas{{QStringLiteral("CodigoAgente"), ftSmallint, 0},
                                {QLatin1String(D.CampoNumero), ftInteger, 0},
                                {QStringLiteral("TipoComision"), ftString, 20},
                                {QStringLiteral("Comision"), ftString, 40},
                                {QStringLiteral("CodigoCliente"), ftInteger, 0},
                                {QStringLiteral("NombreCliente"), ftString, 40},
                                {QLatin1String(D.CampoFecha), ftDateTime, 0}};
    for (const char* n :
         {"Importe", "ImporteComision", "ImporteRetencion", "ImporteIVA", "ImporteLiquido"})
        columnas.append({QLatin1String(n), ftFloat, 0});
    columnas.append({QStringLiteral("TextoTipoComision"), ftString, 3});
    columnas.append({QStringLiteral("NombreAgente"), ftString, 40});
    columnas.append({QStringLiteral("FechaOperacion"), ftDateTime, 0});
    columnas.append({QStringLiteral("ImporteTotal"), ftFloat, 0});
    QVector<TRecordValues> filas;
    // No document is expected to be numbered -1, so the first line counts as the start of a
    // document.
    qint64 anterior = -1;
    for (const TLineaComision& l : Lineas) {
        // The customer and the document show on the document's first row only.
        const bool primera = l.Numero != anterior;
        // Only the line just before is compared, so the lines of a document must be adjacent: 15,
        // 15, 16 shows 15, a blank and 16, while 15, 16, 15 would show 15 twice.
        anterior = l.Numero;
        // The amounts leave their exact type for double here, as the ftFloat columns take them.
        // The commission itself goes as text, and an operation date that is not valid becomes an
        // empty value.
        filas.append(
            {l.CodigoAgente, PrimeraFilaDocumento(primera, l.Numero), l.TipoComision,
             l.Comision.Texto(), PrimeraFilaDocumento(primera, l.CodigoCliente),
             PrimeraFilaDocumento(primera, l.NombreCliente), PrimeraFilaDocumento(primera, l.Fecha),
             l.Importe.ADouble(), l.ImporteComision.ADouble(), l.ImporteRetencion.ADouble(),
             l.ImporteIVA.ADouble(), l.ImporteLiquido.ADouble(), l.TextoTipoComision,
             l.NombreAgente, l.FechaOperacion.isValid() ? QVariant(l.FechaOperacion) : QVariant(),
             l.ImporteTotal.ADouble()});
    }
    // Each column starts one unit after the previous one ends, 0 + 12 then 13, and the last ends
    // at 175 + 15 = 190. Widening one means shifting those to its right. Entries without a seventh
    // value have a null CampoSuma and add up their own field.
    BandasLiquidacionComisiones(Marco,
                                {{"CodigoCliente", "Cliente", 0, 12, false, false},
                                 {"NombreCliente", "Nombre", 13, 38, false, false},
                                 {D.CampoNumero, D.TituloNumero, 52, 16, false, false},
                                 {D.CampoFecha, "Fecha", 69, 16, false, false},
                                 // An "IxC" row shows its quantity; the totals add amounts only.
                                 {"Importe", D.TituloImporte, 86, 20, true, true, "ImporteTotal"},
                                 {"Comision", "Com", 107, 10, false, false},
                                 {"TextoTipoComision", "T.C.", 118, 7, false, false},
                                 {"ImporteComision", "I.Comisión", 126, 16, true, true},
                                 {"ImporteRetencion", "I.Retencion", 143, 16, true, true},
                                 {"ImporteIVA", "Imp. IVA", 160, 14, true, true},
                                 {"ImporteLiquido", "I.Líquido", 175, 15, true, true}},
                                SaltoPagina);
    return DatosLiquidacionComisiones(columnas, filas);
}

TInformeComisionesDocumentos::TInformeComisionesDocumentos(const TSeleccionComisiones& Seleccion,
                                                           const TOpcionesListadoBandas& Salida,
                                                           const QString& Titulo,
                                                           const QString& Progreso, TReunir Reunir,
                                                           const TDocumentoComisiones& Documento)
    : FSeleccion(Seleccion)
    , FMarco([&] {
        // The frame takes its options when it is constructed, so they are adjusted in a copy:
        // title and portrait page are set here, and the rest stays as the caller chose.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo;
        o.Apaisado = false;
        return o;
    }())
    , FProgreso(Progreso)
    , FReunir(Reunir)
    , FDocumento(Documento)
{
}

// Defaulted in this file, where TDatosConsulta is a complete type, as deleting the data set held
// by Temporal requires.
TInformeComisionesDocumentos::~TInformeComisionesDocumentos() = default;

// Gathers the lines and prepares the report. PrintReport ends up false when the gathering fails,
// is cancelled or finds no lines, and then no bands or data set are made. Each successful call
// adds its bands to the same FMarco, so call it once per object.
void TInformeComisionesDocumentos::QuickReportBeforePrint(TMDFacturacion& Facturacion,
                                                          bool& PrintReport)
{
    PrintReport = ReunirLiquidacionComisiones(
                      FProgreso,
                      [&](QString& Error, const std::function<bool()>& Cancelado) {
                          return FReunir(Facturacion, FSeleccion, FLiquidacion, Error, Cancelado);
                      }) &&
                  !FLiquidacion.Lineas.isEmpty();
    if (PrintReport)
        Temporal = InformeComisionesDocumentos(FMarco, FDocumento, FLiquidacion.Lineas,
                                               FSeleccion.SaltoPagina);
}

// Call it only after QuickReportBeforePrint has set PrintReport to true; until then Temporal holds
// no data set. The frame gets a plain pointer, and this object remains the owner throughout the
// run.
int TInformeComisionesDocumentos::Ejecutar()
{
    return FMarco.Ejecutar(Temporal.get());
}
