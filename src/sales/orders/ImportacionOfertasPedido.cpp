/*
 * Turns chosen quote lines into lines of a customer order, new or existing, inside one
 * transaction. PreguntarSerie settles the numbering before the import and leaves it in the data
 * that Importar takes. Importar then makes or finds the header, reads it back, writes the lines
 * one by one, passes the chosen states to the quotes and finally brings the order's own figures up
 * to date. A line that cannot be imported is noted and passed over, while a false answer from any
 * other step, or an exception, ends the whole import. The result is filled along the way and wiped
 * on failure, so it never names rows that were not kept.
 */
#include "sales/orders/ImportacionOfertasPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/CabeceraPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/LineasPedido.h"
#include "sales/orders/SeleccionOfertas.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

namespace
{
// The header fields a new order copies from its quote, by the same names in both tables.
const char* const kCamposCabeceraOferta[] = {
    "CodigoCliente", "CodigoAgente",   "CodigoResponsableCuenta", "CodigoFPago",     "CodigoMoneda",
    "Cambio",        "CodigoTransporte", "CodigoReexpedidor",     "CodigoDireccionEnvio", "Nombre",
    "RazonSocial",   "Direccion",      "CodigoPostal",            "Poblacion",       "Provincia",
    "Pais",          "DtoPPago",       "RgoFinanciacion",         "DtoComercial",    "DtoEspecial",
    "PlazoEntrega",  "TipoPortes",     "TipoEmbalaje",            "MarcasEmbalaje",  "Incoterms",
    "Reexpedidor",   "ImportePortes",  "ImporteEmbalaje",         "Seguros",         "Fletes",
    "PesoNeto",      "PesoBruto",      "Volumen",                 "NumeroBultos",    "Observaciones",
    "PorcentajeIVAPortes", "PorcentajeRgoPortes"};

// The line fields an order line copies from its quote line as they stand.
const char* const kCamposLineaOferta[] = {"CodigoArticulo", "Descripcion", "DescripcionAmpliada", "Version"};

// A line chosen with this state makes no order line, but its quote line still takes the state.
const QString kDenegada = QStringLiteral("Denegada");
const QString kSinCuenta = QStringLiteral("S/Cuenta");

// A series VAT mode that recomputes the rates: set and other than "S/Cuenta".
bool RecalculaTasas(const QString& ModalidadIVASerie)
{
    return !ModalidadIVASerie.isEmpty() && ModalidadIVASerie != kSinCuenta;
}

QDateTime FechaDocumento(const QVariantMap& Fila)
{
    // A missing or unreadable date comes back as an invalid QDateTime.
    return CampoDocumentoVenta(Fila, QStringLiteral("Fecha")).toDateTime();
}
} // namespace

// Ofertas may be null, which AsignarEstadosOfertas allows for; Facturacion is only handed on to
// the line writer.
TImportacionOfertasPedido::TImportacionOfertasPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion,
                                                     TMDPedidos& Pedidos, TEstadosOfertaPedido* Ofertas)
    : m_db(Database)
    , m_pedidos(Pedidos)
    , m_ofertas(Ofertas)
    , m_lineas(std::make_unique<TLineasPedido>(Database, Facturacion, Pedidos))
{
}

// Defined here because the header only forward-declares TLineasPedido, and unique_ptr needs the
// complete type to destroy it.
TImportacionOfertasPedido::~TImportacionOfertasPedido() = default;

void TImportacionOfertasPedido::Paso(const char* Nombre)
{
    // Callers announce a step just before doing it, so an exception thrown by the hook stops that
    // step and travels up to the transaction wrapper.
    if (PuntoControl)
        PuntoControl(Nombre);
}

bool TImportacionOfertasPedido::PreguntarSerie(TDatosImportacionOfertas& Datos)
{
    // Cleared first so that an answer from an earlier question cannot linger. Without series
    // numbering the -1 stays, and CrearCabecera reads it as the plain numbering.
    Datos.CodigoSerie = -1;
    Datos.FormaPagoSerie = 0;
    Datos.ModalidadIVASerie.clear();
    bool fallo = false;
    // The flag keeps a failed read of the parameters apart from a plain "no series", which would
    // otherwise let the import go on under the wrong numbering.
    const bool porSeries = m_pedidos.NumeracionPorSeries(&fallo);
    if (fallo) {
        MensajeAviso(QStringLiteral("¡No se han podido leer los parámetros de pedidos!"));
        return false;
    }
    if (!porSeries)
        return true;
    QString respuesta = TextoValorRecortado(ValorDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT MIN(Codigo) FROM SERIE")));
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), respuesta);
    const qint64 serie = respuesta.trimmed().toLongLong(); // 0 when it is no number
    qint64 numero = 0;
    QString error;
    // This call checks the series and fetches its payment method and VAT mode. The number it finds
    // is not kept, because the order gets its number when the header is inserted.
    if (!TCabeceraPedido(m_db, m_pedidos)
             .NumeroNuevo(QString::number(serie), numero, Datos.FormaPagoSerie, Datos.ModalidadIVASerie, error)) {
        MensajeAviso(error);
        return false;
    }
    // Set only once the series has been accepted, so after a refusal it is still -1.
    Datos.CodigoSerie = serie;
    return true;
}

bool TImportacionOfertasPedido::Importar(const TDatosImportacionOfertas& Datos, TResultadoImportacionOfertas& Resultado)
{
    Resultado = TResultadoImportacionOfertas();
    // Nothing chosen counts as success: no transaction is opened and NumeroRegistro stays 0.
    if (Datos.Lineas.isEmpty())
        return true;
    TProgresoDatos progreso(QStringLiteral("Importación de Ofertas"), QStringLiteral("Importando..."));
    m_progreso = &progreso;
    // The member points at a local object, so it is reset on every way out, before that object is
    // destroyed.
    const auto fin = qScopeGuard([this] { m_progreso = nullptr; });
    const bool ok = EnTransaccionDocumentoVenta(m_db, Resultado.Error,
                                                [&] { return EnTransaccionImportacion(Datos, Resultado); });
    if (!ok) {
        const QString error = Resultado.Error;
        // By now the result may hold an order number, lines and warnings from work that was
        // undone, so only the error text is carried over.
        Resultado = TResultadoImportacionOfertas();
        Resultado.Error = error;
        return false;
    }
    // Several lines can raise the same warning; the user sees it once.
    Resultado.Avisos.removeDuplicates();
    return true;
}

bool TImportacionOfertasPedido::EnTransaccionImportacion(const TDatosImportacionOfertas& Datos,
                                                         TResultadoImportacionOfertas& Resultado)
{
    const bool nuevo = Datos.NumeroRegistro == 0;
    if (nuevo) {
        if (!CrearCabecera(Datos, Resultado))
            return false;
    } else {
        Resultado.NumeroRegistro = Datos.NumeroRegistro;
    }
    // Read back from the database for a new order too, so the lines work from the header as stored
    // and both cases follow one path. For the order shown, this is also the check that it still
    // exists.
    const QVariantMap cabecera = m_lineas->LeerCabecera(Resultado.NumeroRegistro);
    if (cabecera.isEmpty()) {
        Resultado.Error = QStringLiteral("¡ No existe el pedido %1 !").arg(Resultado.NumeroRegistro);
        return false;
    }
    QVector<TLineaImportacionOferta> hechas;
    // A false answer leaves the line out of hechas, so its quote line keeps its state, and the
    // loop goes on with the next. Denied lines do enter hechas.
    for (const TLineaImportacionOferta& elegida : Datos.Lineas)
        if (ImportarLinea(cabecera, elegida, Datos, Resultado))
            hechas << elegida;
    // Carriage and weight are left as copied only for a new order from one whole quote: nuevo true
    // and EsOfertaParcial false give false. Adding to an existing order always recomputes them.
    return AsignarEstadosOfertas(hechas, Resultado) &&
           FigurasPedido(Resultado.NumeroRegistro, !nuevo || Datos.EsOfertaParcial, Resultado);
}

// The header of a new order from the first chosen line's quote, written under the next free
// number of its series (or the next free number at all).
bool TImportacionOfertasPedido::CrearCabecera(const TDatosImportacionOfertas& Datos,
                                              TResultadoImportacionOfertas& Resultado)
{
    TSqlConnection& c = m_db->Conexion();
    // Only the first chosen line decides the header, even when the lines come from several quotes.
    const int numeroOferta = Datos.Lineas.first().NumeroOferta;
    const QVariantMap oferta =
        FilaDocumentoVenta(c, QStringLiteral("SELECT * FROM OFERTA WHERE NumeroOferta = ?"), {numeroOferta});
    if (oferta.isEmpty()) {
        Resultado.Error = QStringLiteral("¡ No existe la oferta %1 !").arg(numeroOferta);
        return false;
    }
    if (m_progreso)
        m_progreso->Texto(QStringLiteral("Importando Oferta %1").arg(numeroOferta));
    QVariantMap fila = CabeceraDesdeOferta(oferta, Datos, Resultado);
    const TCabeceraPedido::TComprobacion comprobacion = TCabeceraPedido(m_db, m_pedidos).ComprobarCabecera(fila, true);
    // Errors end the import before any number is asked for; warnings only travel on to the result.
    if (!comprobacion.Errores.isEmpty()) {
        Resultado.Error = comprobacion.Errores.join(QLatin1Char('\n'));
        return false;
    }
    Resultado.Avisos << comprobacion.Avisos;
    // The number is put into the map at each call, replacing the one before, so the numbering can
    // call this again with another number. It gets the engine's full answer, which lets it tell a
    // taken number from other failures.
    const auto insertar = [&](qint64 numero) {
        Paso("cabecera");
        fila.insert(QStringLiteral("NumeroRegistro"), numero);
        return InsertarFilaDocumentoVenta(c, QStringLiteral("PEDIDO"), fila.keys(), fila);
    };
    const TNumeracion::TResultado numerado =
        Datos.CodigoSerie >= 0 ? m_pedidos.InsertarPedidoNumerado(Datos.CodigoSerie, insertar)
                               : TMDPedidos::InsertarPedidoDesde(m_pedidos.NuevoNumeroRegistro(0), insertar);
    if (!numerado.Ok()) {
        // A series with no number left has its own message; other failures give the reason found
        // by the numbering.
        Resultado.Error = numerado.SinNumero ? m_pedidos.MotivoSinNumero(Datos.CodigoSerie) : numerado.Motivo();
        return false;
    }
    Resultado.NumeroRegistro = static_cast<int>(numerado.Numero);
    return true;
}

QVariantMap TImportacionOfertasPedido::CabeceraDesdeOferta(const QVariantMap& Oferta, const TDatosImportacionOfertas& Datos,
                                                           TResultadoImportacionOfertas& Resultado)
{
    // The new-record defaults of an order, then what the quote gives it.
    QVariantMap fila{{QStringLiteral("Fecha"), InicioDia(Datos.Hoy)},
                     {QStringLiteral("Estado"), kEstadoPendiente},
                     {QStringLiteral("ImporteAnticipo"), 0.0}};
    // A null field of the quote is not copied, so a default set above stays and other columns are
    // left out of the insert.
    for (const char* campo : kCamposCabeceraOferta) {
        const QVariant v = CampoDocumentoVenta(Oferta, QLatin1String(campo));
        if (!v.isNull())
            fila.insert(QLatin1String(campo), v);
    }
    // The customer's reference on the quote becomes the customer's order number on the order,
    // which is why it is not in the list of equal names.
    fila.insert(QStringLiteral("SuPedido"), CampoDocumentoVenta(Oferta, QStringLiteral("SuReferencia")));
    const int cliente = static_cast<int>(NumeroDocumentoVenta(Oferta, QStringLiteral("CodigoCliente")));
    // The tax number and the warning text come from the customer's record as it is now, not from
    // the quote.
    const QVariantMap datosCliente = FilaDocumentoVenta(
        m_db->Conexion(), QStringLiteral("SELECT CIF, TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente});
    fila.insert(QStringLiteral("CIF"), TextoDocumentoVenta(datosCliente, QStringLiteral("CIF")));
    Resultado.TextoAviso = TextoDocumentoVenta(datosCliente, QStringLiteral("TextoAviso")).trimmed();
    // This and the rates below must come after the copy loop, which has already put the quote's
    // CodigoFPago and carriage rates in the map; the series takes precedence over them.
    if (Datos.FormaPagoSerie != 0)
        fila.insert(QStringLiteral("CodigoFPago"), Datos.FormaPagoSerie);
    if (RecalculaTasas(Datos.ModalidadIVASerie)) {
        fila.insert(QStringLiteral("PorcentajeIVAPortes"), m_pedidos.Almacen().PorcentajeIVAPortes(cliente, Datos.ModalidadIVASerie));
        fila.insert(QStringLiteral("PorcentajeRgoPortes"), m_pedidos.Almacen().PorcentajeRgoPortes(cliente, Datos.ModalidadIVASerie));
    }
    return fila;
}

bool TImportacionOfertasPedido::ImportarLinea(const QVariantMap& Cabecera, const TLineaImportacionOferta& Elegida,
                                              const TDatosImportacionOfertas& Datos,
                                              TResultadoImportacionOfertas& Resultado)
{
    const QString nombre = QStringLiteral("Oferta %1, línea %2: ").arg(Elegida.NumeroOferta).arg(Elegida.Linea);
    // Checked before any read, so a state the quotes cannot take never reaches
    // AsignarEstadosOfertas.
    if (!TSeleccionOfertas::EstadoValido(Elegida.Estado)) {
        Resultado.Omitidas << nombre + QStringLiteral("el estado \"%1\" no es válido.").arg(Elegida.Estado);
        return false;
    }
    const QVariantMap lineaOferta =
        FilaDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT * FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?"),
                           {Elegida.NumeroOferta, Elegida.Linea});
    // The line may have been deleted since it was chosen. This is tested before the denied state,
    // so a missing line is reported whatever state was chosen for it.
    if (lineaOferta.isEmpty()) {
        Resultado.Omitidas << nombre + QStringLiteral("la línea de la oferta ya no existe.");
        return false;
    }
    if (m_progreso)
        m_progreso->Texto(QStringLiteral("Importando Oferta %1 Linea %2").arg(Elegida.NumeroOferta).arg(Elegida.Linea));
    // True without an order line: the caller still counts the line as done, and its quote line
    // gets the denied state.
    if (Elegida.Estado == kDenegada)
        return true;
    QVariantMap linea = LineaDesdeOferta(Cabecera, lineaOferta, Elegida, Datos.ModalidadIVASerie);
    TResultadoLineaPedido escrita;
    Paso("linea");
    const bool ok = m_lineas->GrabarLineaImportada(Cabecera, linea, escrita);
    // Warnings are kept even when the line is refused, since they may help to explain why.
    Resultado.Avisos << escrita.Avisos;
    if (!ok) {
        Resultado.Omitidas << nombre + escrita.Error;
        return false;
    }
    // Writing one quote line can yield more than one order line number, so the whole list is
    // added.
    Resultado.Lineas << escrita.Lineas;
    return true;
}

QVariantMap TImportacionOfertasPedido::LineaDesdeOferta(const QVariantMap& Cabecera, const QVariantMap& LineaOferta,
                                                        const TLineaImportacionOferta& Elegida,
                                                        const QString& ModalidadIVASerie)
{
    const int numero = static_cast<int>(NumeroDocumentoVenta(Cabecera, QStringLiteral("NumeroRegistro")));
    QVariantMap linea = m_lineas->LineaNueva(numero);
    // With no line number to give, the import is stopped by an exception instead of skipping the
    // line, so everything written so far is undone.
    if (linea.isEmpty())
        throw std::runtime_error(
            QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada).toStdString());
    // A state already given by the new line is respected; pending is only the fallback.
    if (TextoDocumentoVenta(linea, QStringLiteral("Estado")).isEmpty())
        linea.insert(QStringLiteral("Estado"), kEstadoPendiente);
    for (const char* campo : kCamposLineaOferta)
        linea.insert(QLatin1String(campo), TextoDocumentoVenta(LineaOferta, QLatin1String(campo)));
    const double precio = NumeroDocumentoVenta(LineaOferta, QStringLiteral("Precio"));
    const double dto1 = NumeroDocumentoVenta(LineaOferta, QStringLiteral("Dto1"));
    const double dto2 = NumeroDocumentoVenta(LineaOferta, QStringLiteral("Dto2"));
    const double dto3 = NumeroDocumentoVenta(LineaOferta, QStringLiteral("Dto3"));
    // The quantity is the one chosen by the user, not the quoted one, so a line can be taken in
    // part. The amount is therefore computed again below instead of copied.
    linea.insert(QStringLiteral("Cantidad"), Elegida.Cantidad);
    linea.insert(QStringLiteral("Precio"), precio);
    linea.insert(QStringLiteral("Dto1"), dto1);
    linea.insert(QStringLiteral("Dto2"), dto2);
    linea.insert(QStringLiteral("Dto3"), dto3);
    linea.insert(QStringLiteral("NumeroOrden"), 0);
    // These two fields tie the order line to the quote line it came from.
    linea.insert(QStringLiteral("NumeroOferta"), Elegida.NumeroOferta);
    linea.insert(QStringLiteral("LineaOferta"), Elegida.Linea);
    // A delivery date before the order's is no date the order can keep.
    const QDateTime entrega = CampoDocumentoVenta(LineaOferta, QStringLiteral("FechaEntrega")).toDateTime();
    // Only the days are compared: with an order of 10 May, a delivery on 10 May at any hour is
    // kept and one on 9 May is not. When it is not kept, the field stays as LineaNueva left it.
    if (entrega.isValid() && FechaDocumento(Cabecera).date() <= entrega.date())
        linea.insert(QStringLiteral("FechaEntrega"), entrega);
    // The customer is the order's, which matters when lines are added to an order already made:
    // the recomputed rates follow the order and not the quote.
    const int cliente = static_cast<int>(NumeroDocumentoVenta(Cabecera, QStringLiteral("CodigoCliente")));
    const QString articulo = TextoDocumentoVenta(LineaOferta, QStringLiteral("CodigoArticulo"));
    if (RecalculaTasas(ModalidadIVASerie)) {
        linea.insert(QStringLiteral("PorcentajeIVA"), m_pedidos.Almacen().PorcentajeIVAVenta(cliente, articulo, ModalidadIVASerie));
        linea.insert(QStringLiteral("PorcentajeRgo"), m_pedidos.Almacen().PorcentajeRgoVenta(cliente, articulo, ModalidadIVASerie));
    } else {
        linea.insert(QStringLiteral("PorcentajeIVA"), NumeroDocumentoVenta(LineaOferta, QStringLiteral("PorcentajeIVA")));
        linea.insert(QStringLiteral("PorcentajeRgo"), NumeroDocumentoVenta(LineaOferta, QStringLiteral("PorcentajeRgo")));
    }
    const int moneda = static_cast<int>(NumeroDocumentoVenta(Cabecera, QStringLiteral("CodigoMoneda")));
    // Worked out in the order's currency from the same price and discounts that were stored above,
    // so the line's figures agree with each other.
    linea.insert(QStringLiteral("Importe"),
                 m_pedidos.Almacen().CalculaImporteLinea(Elegida.Cantidad, precio, dto1, dto2, dto3, moneda).ADouble());
    return linea;
}

// Every imported quote line takes its chosen state (one call per state), then each quote of the
// import, in ascending order, has its state recomputed.
bool TImportacionOfertasPedido::AsignarEstadosOfertas(const QVector<TLineaImportacionOferta>& Hechas,
                                                      TResultadoImportacionOfertas& Resultado)
{
    // Without a quotes module, or with every line skipped, there is nothing to tell and the import
    // goes on.
    if (!m_ofertas || Hechas.isEmpty())
        return true;
    QStringList estados;
    QList<int> ofertas;
    for (const TLineaImportacionOferta& l : Hechas) {
        if (!estados.contains(l.Estado))
            estados << l.Estado;
        if (!ofertas.contains(l.NumeroOferta))
            ofertas << l.NumeroOferta;
    }
    for (const QString& estado : estados) {
        QList<QPair<int, int>> lineas;
        for (const TLineaImportacionOferta& l : Hechas)
            if (l.Estado == estado)
                lineas << qMakePair(l.NumeroOferta, l.Linea);
        Paso("ofertas");
        if (!m_ofertas->AsignaEstadoLineas(lineas, estado)) {
            Resultado.Error = QStringLiteral("¡ El estado de la oferta no ha sido actualizado !");
            return false;
        }
    }
    std::sort(ofertas.begin(), ofertas.end());
    Paso("estados");
    // This has to follow the loop, so that each quote is judged with all its lines already in
    // their new states.
    if (!m_ofertas->AsignaEstadoOfertas(ofertas)) {
        Resultado.Error = QStringLiteral("¡ El estado global de la oferta no ha sido asignado !");
        return false;
    }
    return true;
}

// What the import causes on the order once, after all its lines: the eco-tax lines, the carriage
// and net weight (unless a new order took them whole from one quote) and the order's state.
bool TImportacionOfertasPedido::FigurasPedido(int NumeroRegistro, bool Recalcular, TResultadoImportacionOfertas& Resultado)
{
    Paso("ecotasa");
    // The step writes its reason straight into the result; here and below, the first step that
    // fails ends the rest and undoes the import.
    if (!m_lineas->GenerarLineasImpuestoEcologicoPedido(NumeroRegistro, Resultado.Error))
        return false;
    // Skipped when a new order holds one whole quote, because the header already carries that
    // quote's carriage and weight and a new calculation could replace the agreed figures.
    if (Recalcular) {
        Paso("portes");
        if (!m_lineas->CalculoPortes(NumeroRegistro, Resultado.Error))
            return false;
        Paso("peso");
        if (!m_lineas->CalculoPesoNeto(NumeroRegistro, Resultado.Error))
            return false;
    }
    Paso("estado");
    if (!m_pedidos.AsignaEstadoPedido(NumeroRegistro)) {
        // This call takes no error argument, so the reason is read from the shared module. If that
        // text is empty, the transaction wrapper supplies its general one.
        Resultado.Error = m_pedidos.Comun().MsgCallBack;
        return false;
    }
    return true;
}
