/*
 * Turns chosen lines of a quote into a new sales order and then asks production for a
 * manufacturing order for each line written. Lanzar drives it: checks and questions come first,
 * then EscribirPedido writes header, documents, lines and states in one transaction, and
 * LanzarOrdenes runs after that commit. The list of TLineaLanzada links the two halves, pairing
 * each quote line with its new order line. A failure that must undo the order is thrown inside the
 * transaction. A failure that concerns one line, or the quote's state, becomes a text in
 * Resultado.Avisos and the rest goes on.
 */
#include "sales/quotes/LanzamientoOferta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/CabeceraPedido.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/OrdenFabricacionLinea.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/quotes/CopiasRuta.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <stdexcept>

namespace
{
// The order header's fields that come from the quote header's of the same names.
const QStringList kCamposCabeceraLanzamiento =
    QStringLiteral("CodigoCliente CodigoAgente CodigoResponsableCuenta CodigoMoneda Cambio "
                   "CodigoTransporte CodigoReexpedidor CodigoDireccionEnvio Nombre RazonSocial "
                   "Direccion CodigoPostal Poblacion Provincia Pais DtoPPago RgoFinanciacion "
                   "DtoComercial DtoEspecial PlazoEntrega TipoPortes TipoEmbalaje MarcasEmbalaje "
                   "Incoterms Reexpedidor ImportePortes ImporteEmbalaje Seguros Fletes PesoNeto "
                   "PesoBruto Volumen NumeroBultos Observaciones")
        .split(QLatin1Char(' '));
// The columns handed to the PEDIDO insert: those copied from the quote plus eight that
// CrearCabecera fills itself, so a new column needs both a name here and a value there. It must
// stay below kCamposCabeceraLanzamiento, since constants of one source file are initialised in the
// order written. Adjacent literals are joined before the split, so the blank at the end of each
// piece keeps two names from running together.
const QStringList kCamposPedidoLanzamiento =
    kCamposCabeceraLanzamiento +
    QStringLiteral("NumeroRegistro Fecha SuPedido CIF CodigoFPago PorcentajeIVAPortes "
                   "PorcentajeRgoPortes Estado")
        .split(QLatin1Char(' '));
// The order line's fields that come from the quote line's of the same names.
const QStringList kCamposLineaLanzamiento =
    QStringLiteral("CodigoCliente CodigoArticulo Descripcion DescripcionAmpliada Cantidad Version "
                   "FechaEntrega Precio Dto1 Dto2 Dto3 PorcentajeIVA PorcentajeRgo")
        .split(QLatin1Char(' '));
// The same scheme for LPEDIDO: the copied fields plus seven that LineaPedido sets by hand.
const QStringList kCamposLineaPedidoLanzamiento =
    kCamposLineaLanzamiento +
    QStringLiteral("NumeroRegistro Linea Fecha Importe NumeroOferta LineaOferta Estado")
        .split(QLatin1Char(' '));

// Answers are compared with this exact text. Any other non-empty value counts as a no, yet still
// keeps PreguntarUnaVez from asking.
const QString kRespuestaSiLanzamiento = QStringLiteral("SI");

// Leaves the transaction's lambda from any depth, so the steps under EscribirPedido need no error
// result of their own. The text goes into the exception as UTF-8, which keeps the accents of the
// Spanish messages.
[[noreturn]] void FalloLanzamiento(const QString& Texto)
{
    throw std::runtime_error(Texto.toStdString());
}

// One of the answers the window keeps: asked once, then kept.
void PreguntarUnaVez(QString& Respuesta, const QString& Pregunta)
{
    // Empty means not asked yet. A refusal is stored as "NO" rather than left empty; otherwise the
    // next launch with the same Respuestas would ask again.
    if (Respuesta.isEmpty())
        Respuesta = Confirmado(Pregunta) ? kRespuestaSiLanzamiento : QStringLiteral("NO");
}
} // namespace

// A quote line made into an order line.
struct TLanzamientoOferta::TLineaLanzada {
    int LineaOferta = 0;
    int LineaPedido = 0;
    // The LOFERTA row as read before the line was accepted, so its Estado is the old one.
    // LanzarOrdenes takes article, quantity, delivery date and version from it without reading the
    // line again.
    QVariantMap Oferta;
};

// The working state behind the class. It is filled by position in the constructor, so the order of
// the members must match the values there; progreso comes last and keeps its default. The database
// and the two modules are held by pointer and reference and must outlive this object.
struct TLanzamientoOferta::TDatos {
    TXOQDatabase* db;
    TMDOfertas& ofertas;
    TMDPedidos& pedidos;
    TMDAlmacen almacen;
    TCabeceraPedido cabecera;
    TCopiasRuta copias;
    // Points at a local variable of Lanzar and is null outside a launch, so nothing may keep a
    // copy of it.
    TProgresoDatos* progreso = nullptr;
    TSqlConnection& Conexion() { return db->Conexion(); }
    // For statements the order cannot do without: a failure throws and so undoes the transaction.
    // Where a failure should only leave a notice, the code calls Conexion().Execute and looks at
    // ok itself.
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            FalloLanzamiento(r.error);
        return r;
    }
    void Progreso(const QString& Texto)
    {
        if (progreso)
            progreso->Texto(Texto);
    }
};

TLanzamientoOferta::TLanzamientoOferta(TXOQDatabase* Database, TMDOfertas& Ofertas,
                                       TMDPedidos& Pedidos)
    : d(new TDatos{Database, Ofertas, Pedidos, TMDAlmacen(nullptr, Database),
                   TCabeceraPedido(Database, Pedidos), TCopiasRuta(Database)})
{
}

// Defined here, below TDatos, because the destruction of d needs the complete type.
TLanzamientoOferta::~TLanzamientoOferta() = default;

void TLanzamientoOferta::Paso(const char* Nombre)
{
    // An optional hook told the name of each step just before its statements run. The steps named
    // in this code all lie inside EscribirPedido's transaction, so whatever the hook does happens
    // while that transaction is open.
    if (PuntoControl)
        PuntoControl(Nombre);
}

int TLanzamientoOferta::LineaConPedido(int NumeroOferta, const QList<int>& Lineas)
{
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT LineaOferta FROM LPEDIDO WHERE NumeroOferta = ?"),
        {NumeroOferta});
    if (!r.ok) {
        MensajeAviso(r.error);
        return -1;
    }
    QSet<int> conPedido;
    for (const auto& f : r.rows)
        conPedido.insert(int(NumeroValor(f.value(0))));
    for (int linea : Lineas)
        if (conPedido.contains(linea))
            return linea;
    return 0;
}

bool TLanzamientoOferta::FaltanComponentesSinPermiso(int NumeroOferta, const QList<int>& Lineas)
{
    for (int linea : Lineas) {
        // The line's routing as the rebuild takes it: under the line's article, the lowest route.
        const QString documento = TLineasOferta::ClaveDocumento(NumeroOferta, linea);
        // The join on the line's present article leaves out routing rows stored under the same
        // document for another article.
        const TSqlResult r = d->Conexion().Execute(
            QStringLiteral(
                "SELECT TOP 1 r.CodigoArticulo, r.CodigoRuta FROM RUTAAUX r JOIN LOFERTA l "
                "ON l.NumeroOferta = ? AND l.Linea = ? AND l.CodigoArticulo = r.CodigoArticulo "
                "WHERE r.NumeroDocumento = ? ORDER BY r.CodigoRuta"),
            {NumeroOferta, linea, documento});
        // A line without a routing of its own has no components to check here.
        if (r.ok && r.rows.isEmpty())
            continue;
        // The empty texts only let the key be built after a failed read; the test below stops at
        // !r.ok and does not use the key then.
        const TClaveRuta ruta{documento, r.ok ? TextoValor(r.rows[0].value(0)) : QString(),
                              r.ok ? TextoValor(r.rows[0].value(1)) : QString()};
        // Unreadable, the components are not known to exist.
        if (!r.ok || d->copias.FaltanComponentesSinPermiso(ruta))
            return true;
    }
    return false;
}

// True means that the order was committed, not that every line or manufacturing order came
// through: the caller must still show Avisos and TextosAviso. The checks stand before the first
// write, so a refusal at any of them leaves the database as it was and Resultado empty.
bool TLanzamientoOferta::Lanzar(int NumeroOferta, const QList<int>& Lineas,
                                TRespuestasLanzamiento& Respuestas,
                                TResultadoLanzamientoOferta& Resultado)
{
    // Cleared before the first exit, so that a refused launch does not show the results of an
    // earlier one.
    Resultado = {};
    if (NumeroOferta == 0 || Lineas.isEmpty())
        return false;
    if (!Confirmado(QStringLiteral("¿Está seguro de querer lanzar el pedido y las órdenes de "
                                   "fabricación de las líneas seleccionadas?")))
        return false;
    if (FaltanComponentesSinPermiso(NumeroOferta, Lineas)) {
        MensajeAviso(QStringLiteral("Algunos componentes no existen en el sistema y usted no tiene "
                                    "permisos para crear artículos."));
        return false;
    }
    // Any non-zero answer stops the launch, -1 included. Only a positive one is reported here,
    // because LineaConPedido has already shown the read error.
    if (const int linea = LineaConPedido(NumeroOferta, Lineas)) {
        if (linea > 0)
            MensajeAviso(QStringLiteral("La línea ") + QString::number(linea) +
                         QStringLiteral(" ya tiene pedido asociado."));
        return false;
    }
    TProgresoDatos progreso(QStringLiteral("Creando Pedido"), QString());
    d->progreso = &progreso;
    PreguntarUnaVez(
        Respuestas.CopiarDescAmpliadaArticulo,
        QStringLiteral(
            "¿Desea copiar la descripción ampliada de las líneas de la oferta al artículo "
            "correspondiente?"));
    PreguntarUnaVez(
        Respuestas.CopiarDocumentacionElectronicaAlPedido,
        QStringLiteral("¿Desea copiar la documentación electrónica de la oferta al pedido?"));
    qint64 serie = 0;
    int formaPago = 0;
    QString modalidadIVA;
    QList<TLineaLanzada> lanzadas;
    // The && matters: when no valid series is given, EscribirPedido is not called and no
    // transaction is opened.
    const bool escrito = PedirSerie(serie, formaPago, modalidadIVA) &&
                         EscribirPedido(NumeroOferta, Lineas, serie, formaPago, modalidadIVA,
                                        Respuestas, Resultado, lanzadas);
    // Only after the commit, so production is asked for orders that refer to order lines already
    // stored.
    if (escrito)
        LanzarOrdenes(NumeroOferta, lanzadas, Resultado);
    // Must be reset before progreso goes out of scope, or later calls to Progreso would use a
    // destroyed object.
    d->progreso = nullptr;
    return escrito;
}

// Without numbering by series it succeeds at once with Serie 0 and leaves the other two as the
// caller set them, 0 and empty. CrearCabecera reads those values as "take the quote's own".
bool TLanzamientoOferta::PedirSerie(qint64& Serie, int& FormaPagoSerie, QString& ModalidadIVASerie)
{
    Serie = 0;
    if (!d->pedidos.NumeracionPorSeries())
        return true;
    // The lowest series code is offered as the answer; the user can type another over it.
    QString respuesta = TextoValor(
        ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT MIN(Codigo) FROM SERIE")));
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), respuesta);
    qint64 numero = 0;
    QString error;
    // Used to check the series and to obtain its payment method and VAT mode. The number it
    // returns is dropped: the order's real number is assigned by InsertarPedidoNumerado when the
    // header is written.
    if (!d->cabecera.NumeroNuevo(respuesta, numero, FormaPagoSerie, ModalidadIVASerie, error)) {
        MensajeAviso(error);
        return false;
    }
    Serie = respuesta.trimmed().toLongLong();
    return true;
}

bool TLanzamientoOferta::EscribirPedido(int NumeroOferta, const QList<int>& Lineas, qint64 Serie,
                                        int FormaPagoSerie, const QString& ModalidadIVASerie,
                                        const TRespuestasLanzamiento& Respuestas,
                                        TResultadoLanzamientoOferta& Resultado,
                                        QList<TLineaLanzada>& Lanzadas)
{
    QString error;
    // The header must come first because documents and lines are stored under the number it leaves
    // in Resultado. The lambda itself returns only true, so a step that has to undo everything
    // must throw.
    const bool ok = EnTransaccionDocumentoVenta(d->db, error, [&] {
        CrearCabecera(NumeroOferta, Serie, FormaPagoSerie, ModalidadIVASerie, Resultado);
        if (Respuestas.CopiarDocumentacionElectronicaAlPedido == kRespuestaSiLanzamiento) {
            Paso("documentacion");
            // Copies the rows, not the files: Ubicacion is taken unchanged, so the order's entry
            // names the same place as the quote's.
            d->Ejecutar(
                QStringLiteral("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, "
                               "Descripcion) "
                               "SELECT 'PEDIDO', ?, Nombre, Ubicacion, Descripcion FROM DOCUTRON "
                               "WHERE NombreTabla = 'OFERTA' AND ClaveTabla = ?"),
                {QString::number(Resultado.NumeroPedido), QString::number(NumeroOferta)});
        }
        CrearLineas(NumeroOferta, Lineas, Respuestas, Resultado, Lanzadas);
        Paso("estado");
        // Runs after all the lines, once their own states are written. With no line launched the
        // quote keeps its state, and a failure here is a notice that does not undo the order.
        if (!Lanzadas.isEmpty() && !d->ofertas.AsignaEstadoOferta(NumeroOferta))
            Resultado.Avisos << QStringLiteral("¡ El estado de la oferta no ha sido actualizado !");
        return true;
    });
    if (ok)
        return true;
    MensajeAviso(error);
    // Resultado and Lanzadas were filled while the transaction was open. They would otherwise name
    // an order number and lines that were not kept.
    Resultado = {};
    Lanzadas.clear();
    return false;
}

void TLanzamientoOferta::CrearCabecera(int NumeroOferta, qint64 Serie, int FormaPagoSerie,
                                       const QString& ModalidadIVASerie,
                                       TResultadoLanzamientoOferta& Resultado)
{
    Paso("cabecera");
    TSqlConnection& c = d->Conexion();
    const QVariantMap oferta = FilaDocumentoVenta(
        c, QStringLiteral("SELECT * FROM OFERTA WHERE NumeroOferta = ?"), {NumeroOferta});
    if (oferta.isEmpty())
        FalloLanzamiento(QStringLiteral("¡ No existe la oferta %1 !").arg(NumeroOferta));
    QVariantMap pedido;
    for (const QString& campo : kCamposCabeceraLanzamiento)
        pedido.insert(campo, CampoDocumentoVenta(oferta, campo));
    const int cliente = int(NumeroDocumentoVenta(oferta, "CodigoCliente"));
    pedido.insert("Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0)));
    // The customer's reference has a different name in each table, so it cannot be in the list of
    // copied fields.
    pedido.insert("SuPedido", CampoDocumentoVenta(oferta, "SuReferencia"));
    // The tax number is read from the customer's record as it stands today, not from the quote.
    pedido.insert("CIF",
                  ValorDocumentoVenta(c, QStringLiteral("SELECT CIF FROM CLIENTE WHERE Codigo = ?"),
                                      {cliente}));
    // A payment method set on the series wins over the quote's: with 5 on the series and 2 on the
    // quote the order gets 5, and with 0 on the series it gets 2.
    pedido.insert("CodigoFPago", FormaPagoSerie != 0 ? QVariant(FormaPagoSerie)
                                                     : CampoDocumentoVenta(oferta, "CodigoFPago"));
    // A series with a VAT mode of its own sets the carriage taxes; "S/Cuenta" keeps the quote's.
    const bool tasasSerie =
        !ModalidadIVASerie.isEmpty() && ModalidadIVASerie != QLatin1String("S/Cuenta");
    pedido.insert("PorcentajeIVAPortes",
                  tasasSerie ? QVariant(d->almacen.PorcentajeIVAPortes(cliente, ModalidadIVASerie))
                             : CampoDocumentoVenta(oferta, "PorcentajeIVAPortes"));
    pedido.insert("PorcentajeRgoPortes",
                  tasasSerie ? QVariant(d->almacen.PorcentajeRgoPortes(cliente, ModalidadIVASerie))
                             : CampoDocumentoVenta(oferta, "PorcentajeRgoPortes"));
    pedido.insert("Estado", kEstadoPendiente);
    // The number is known only inside the callback, so NumeroRegistro is set there and the row
    // inserted at once. Inserting into the map replaces an earlier value, so the row carries the
    // number of the current call.
    const TNumeracion::TResultado numerado =
        d->pedidos.InsertarPedidoNumerado(Serie, [&](qint64 Numero) {
            pedido.insert("NumeroRegistro", Numero);
            return InsertarFilaDocumentoVenta(c, QStringLiteral("PEDIDO"), kCamposPedidoLanzamiento,
                                              pedido);
        });
    // Two kinds of failure: no number could be had for the series, which the orders module
    // explains, or the insert itself failed. Both throw, since nothing else can be written without
    // a header.
    if (!numerado.Ok())
        FalloLanzamiento(numerado.SinNumero ? d->pedidos.MotivoSinNumero(Serie)
                                            : numerado.Motivo());
    Resultado.NumeroPedido = int(numerado.Numero);
    d->Progreso(QStringLiteral("Creando Pedido ") + QString::number(Resultado.NumeroPedido));
    const QString aviso = TextoValor(ValorDocumentoVenta(
        c, QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente}));
    if (!aviso.trimmed().isEmpty())
        Resultado.TextosAviso << qMakePair(QStringLiteral("Aviso de Pedido:"), aviso);
}

void TLanzamientoOferta::CrearLineas(int NumeroOferta, const QList<int>& Lineas,
                                     const TRespuestasLanzamiento& Respuestas,
                                     TResultadoLanzamientoOferta& Resultado,
                                     QList<TLineaLanzada>& Lanzadas)
{
    TSqlConnection& c = d->Conexion();
    const int pedido = Resultado.NumeroPedido;
    const QList<QVariantMap> filas = TodasFilasDocumentoVenta(
        c, QStringLiteral("SELECT * FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea"),
        {NumeroOferta});
    // All the quote's lines are read once and looked up by number, instead of one query for each
    // selected line.
    QHash<int, QVariantMap> porLinea;
    for (const QVariantMap& f : filas)
        porLinea.insert(int(NumeroDocumentoVenta(f, "Linea")), f);
    const int moneda =
        TextoValor(ValorDocumentoVenta(
                       c, QStringLiteral("SELECT CodigoMoneda FROM OFERTA WHERE NumeroOferta = ?"),
                       {NumeroOferta}))
            .toInt();
    const QVariant estado =
        ValorDocumentoVenta(c, QStringLiteral("SELECT SituacionPedido FROM PARAPEDI"));
    int siguiente = int(NumeroValor(ValorDocumentoVenta(
        c, QStringLiteral("SELECT MAX(Linea) + 1 FROM LPEDIDO WHERE NumeroRegistro = ?"),
        {pedido})));
    if (siguiente <= 0)
        siguiente = 1;
    for (int lineaOferta : Lineas) {
        const QVariantMap oferta = porLinea.value(lineaOferta);
        if (oferta.isEmpty()) {
            // Deleted meanwhile by another workstation.
            Resultado.Avisos << QStringLiteral("¡ No existe la línea de oferta ") +
                                    QString::number(lineaOferta) + QStringLiteral(" !");
            continue;
        }
        const QVariantMap linea = LineaPedido(oferta, pedido, siguiente, moneda, estado);
        d->Progreso(QStringLiteral("Creando Línea de Pedido ") + QString::number(pedido) +
                    QStringLiteral(" Linea ") + QString::number(siguiente));
        Paso("linea");
        // A line that cannot be written is left out alone; the next one takes its number.
        TPuntoGuardado punto(d->db);
        if (!InsertarFilaDocumentoVenta(c, QStringLiteral("LPEDIDO"), kCamposLineaPedidoLanzamiento,
                                        linea)
                 .ok) {
            punto.Fallar();
            Resultado.Avisos << QStringLiteral("¡ La Línea de Pedido ") +
                                    QString::number(siguiente) + QStringLiteral(" ya existe !");
            continue;
        }
        // The savepoint ends here on purpose: what AceptarLinea does belongs to the whole
        // transaction, so an exception from it undoes the entire order and not just this line.
        punto.Confirmar();
        AceptarLinea(NumeroOferta, oferta, Respuestas, Resultado);
        Resultado.LineasPedido << siguiente;
        Lanzadas << TLineaLanzada{lineaOferta, siguiente, oferta};
        ++siguiente;
    }
}

// Builds the row without writing it. The state comes from the caller, which reads it once from
// PARAPEDI for all the lines.
QVariantMap TLanzamientoOferta::LineaPedido(const QVariantMap& Oferta, int NumeroRegistro,
                                            int Linea, int CodigoMoneda, const QVariant& Estado)
{
    QVariantMap linea;
    for (const QString& campo : kCamposLineaLanzamiento)
        linea.insert(campo, CampoDocumentoVenta(Oferta, campo));
    const auto numero = [&](const char* Campo) { return NumeroDocumentoVenta(Oferta, Campo); };
    linea.insert("NumeroRegistro", NumeroRegistro);
    linea.insert("Linea", Linea);
    linea.insert("Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0)));
    // Computed from the quote line's quantity, price and three discounts in the quote's currency,
    // not copied.
    linea.insert("Importe",
                 d->almacen
                     .CalculaImporteLinea(numero("Cantidad"), numero("Precio"), numero("Dto1"),
                                          numero("Dto2"), numero("Dto3"), CodigoMoneda)
                     .ADouble());
    // These two fields tie the order line to its quote line. LineaConPedido searches by them, so
    // without them the same line could be launched again.
    linea.insert("NumeroOferta", CampoDocumentoVenta(Oferta, "NumeroOferta"));
    linea.insert("LineaOferta", CampoDocumentoVenta(Oferta, "Linea"));
    linea.insert("Estado", Estado);
    return linea;
}

void TLanzamientoOferta::AceptarLinea(int NumeroOferta, const QVariantMap& Oferta,
                                      const TRespuestasLanzamiento& Respuestas,
                                      TResultadoLanzamientoOferta& Resultado)
{
    TSqlConnection& c = d->Conexion();
    Paso("aceptada");
    // A failed update leaves only a notice, and the order line stands.
    if (!c.Execute(
              QStringLiteral("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Linea = ?"),
              {kOfertaAceptada, NumeroOferta, CampoDocumentoVenta(Oferta, "Linea")})
             .ok)
        Resultado.Avisos << QStringLiteral("¡ El estado de la oferta no ha sido actualizado !");
    const QString articulo = TextoDocumentoVenta(Oferta, "CodigoArticulo");
    const QString ampliada = TextoDocumentoVenta(Oferta, "DescripcionAmpliada");
    // An empty extended description is not copied, so it cannot wipe the article's. If two
    // launched lines share an article, the later one's text remains.
    if (Respuestas.CopiarDescAmpliadaArticulo == kRespuestaSiLanzamiento &&
        !articulo.trimmed().isEmpty() && !ampliada.isEmpty()) {
        Paso("descripcion");
        d->Ejecutar(QStringLiteral("UPDATE ARTICULO SET DescripcionAmpliada = ? WHERE Codigo = ?"),
                    {ampliada, articulo});
    }
    // Asked for every line, so an article on two lines gives its notice twice.
    const QString aviso = TextoValor(ValorDocumentoVenta(
        c, QStringLiteral("SELECT TextoAviso FROM ARTICULO WHERE Codigo = ?"), {articulo}));
    if (!aviso.trimmed().isEmpty())
        Resultado.TextosAviso << qMakePair(QStringLiteral("Aviso de Pedido de Cliente:"), aviso);
}

// The answer holds one result for each launched line, keyed by the quote's line number.
QHash<int, TResultadoCopiaRuta> TLanzamientoOferta::ReconstruirRutas(
    int NumeroOferta, const QList<TLineaLanzada>& Lanzadas)
{
    // One transaction for the batch, each rebuild a savepoint of its own: a rebuild that fails
    // keeps that line's old routing whole and the others stand, and the batch commits once
    // rather than once a line.
    QHash<int, TResultadoCopiaRuta> rutas;
    QString error;
    const bool ok = EnTransaccionDocumentoVenta(d->db, error, [&] {
        for (const TLineaLanzada& l : Lanzadas) {
            d->Progreso(QStringLiteral("Actualizando Ruta de Producción de la línea de oferta ") +
                        QString::number(l.LineaOferta));
            TPuntoGuardado punto(d->db);
            TResultadoCopiaRuta ruta =
                d->copias.CrearRutaDesdeRutaAuxiliar(NumeroOferta, l.LineaOferta, true);
            // A rebuild counts as done only if its savepoint is confirmed too; otherwise
            // LanzarOrdenes must not use its route.
            if (ruta.Ok)
                ruta.Ok = punto.Confirmar();
            else
                punto.Fallar();
            rutas.insert(l.LineaOferta, ruta);
        }
        return true;
    });
    // Replaces results already marked Ok inside the lambda. Left as they were, they would send
    // production to routes that were rolled back.
    if (!ok) {
        // Nothing of the batch was kept: every line keeps its old routing.
        for (const TLineaLanzada& l : Lanzadas)
            rutas.insert(l.LineaOferta, CopiaRutaAuxiliarFallida(error));
    }
    return rutas;
}

// The order is already committed, so nothing here can undo it: each problem ends as a notice and
// the loop moves on to the next line.
void TLanzamientoOferta::LanzarOrdenes(int NumeroOferta, const QList<TLineaLanzada>& Lanzadas,
                                       TResultadoLanzamientoOferta& Resultado)
{
    const TServicioProduccion& produccion = ServicioProduccion();
    const int pedido = Resultado.NumeroPedido;
    d->almacen.RefrescarParametros();
    const int cliente =
        TextoValor(ValorDocumentoVenta(
                       d->Conexion(),
                       QStringLiteral("SELECT CodigoCliente FROM OFERTA WHERE NumeroOferta = ?"),
                       {NumeroOferta}))
            .toInt();
    // All routings are rebuilt before the first call to production, because each request needs the
    // route code that its rebuild returned.
    const QHash<int, TResultadoCopiaRuta> rutas = ReconstruirRutas(NumeroOferta, Lanzadas);
    for (const TLineaLanzada& l : Lanzadas) {
        const QString lineaOferta = QString::number(l.LineaOferta);
        const QString numeroPedido = NumeroPedidoOrdenFabricacion(pedido, l.LineaPedido);
        const TResultadoCopiaRuta ruta = rutas.value(l.LineaOferta);
        if (!ruta.Ok) {
            // A launch on the standard route would not be what the line was quoted on.
            Resultado.Avisos
                << QStringLiteral(
                       "No se ha podido lanzar la Orden de Fabricación de la línea de pedido ") +
                       numeroPedido + kCRLF + ruta.Mensaje;
            continue;
        }
        d->Progreso(QStringLiteral("Lanzando OF de línea de pedido ") + numeroPedido);
        const QString articulo = TextoDocumentoVenta(l.Oferta, "CodigoArticulo");
        // A line without a usable article stays in the order but gets no manufacturing order.
        if (!EsDestinoLibre(articulo.trimmed())) {
            Resultado.Avisos << QStringLiteral("¡La línea del pedido debe contener un artículo!");
            continue;
        }
        TPeticionOrdenFabricacion p;
        p.NumeroPedido = numeroPedido;
        p.CodigoArticulo = articulo;
        p.CodigoCliente = cliente;
        p.Cantidad = NumeroDocumentoVenta(l.Oferta, "Cantidad");
        // A value that holds no date becomes an invalid QDate and is passed on like that.
        p.FechaEntrega = CampoDocumentoVenta(l.Oferta, "FechaEntrega").toDateTime().date();
        p.Version = TextoDocumentoVenta(l.Oferta, "Version");
        p.CodigoAlmacen = d->almacen.Parametros().AlmacenProduccion;
        p.CodigoRuta = ruta.CodigoRuta;
        TRespuestaOrdenFabricacion respuesta;
        try {
            // LanzarOrden may be unset; respuesta then keeps its default values and goes through
            // the same tests below.
            if (produccion.LanzarOrden)
                respuesta = produccion.LanzarOrden(p);
        } catch (const std::exception& e) {
            // The order and the other lines stand: production's failure is this line's.
            respuesta = {0, QString::fromUtf8(e.what())};
        }
        // A non-zero number means launched, whatever Motivo says. Otherwise the reason is shown
        // with the order line's number, or, with no reason given, a general notice that names the
        // quote's line instead.
        if (respuesta.NumeroOrden != 0) {
            Resultado.OrdenesLanzadas << respuesta.NumeroOrden;
        } else if (!respuesta.Motivo.isEmpty()) {
            Resultado.Avisos
                << QStringLiteral(
                       "No se ha podido lanzar la Orden de Fabricación de la línea de pedido ") +
                       numeroPedido + kCRLF + respuesta.Motivo;
        } else {
            Resultado.Avisos
                << QStringLiteral(
                       "No ha sido posible lanzar la Orden de Fabricación de la Línea ") +
                       lineaOferta;
        }
    }
}
