// Customer orders from a stored message: the closed rule (lines appended to the order of the
// same address and reference) and the open rule (earlier pending lines replaced, then reduced by
// what was delivered after the last delivery note the customer accepted). One run is one
// transaction: the open rule deletes pending lines before it writes the new ones, so a failure
// midway must not leave the customer's schedule half replaced.
#include "edi/messages/TMDOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <stdexcept>

namespace
{
const QString kAbierto = QStringLiteral("Pedido Abierto");
const QString kCerrado = QStringLiteral("Pedido Cerrado");
const QString kPendiente = QStringLiteral("Pendiente");
const QString kTerminado = QStringLiteral("Terminado");

QString Texto(const QVariantMap& Fila, const QString& Campo)
{
    return TextoDocumentoVenta(Fila, Campo).trimmed();
}

int Entero(const QVariantMap& Fila, const QString& Campo)
{
    return int(NumeroDocumentoVenta(Fila, Campo));
}

double Elemento(const QVariant& Lista, int i)
{
    const QVariantList l = Lista.toList();
    return i < l.size() ? NumeroValor(l[i]) : 0.0;
}

QString ElementoTexto(const QVariant& Lista, int i)
{
    const QVariantList l = Lista.toList();
    return i < l.size() ? TextoValorRecortado(l[i]) : QString();
}

// The columns of a generated order line, in the order its values are given (one left without a
// value keeps its default, as a message line without a delivery date does).
constexpr const char* kColumnasLineaGenerada[] = {
    "NumeroRegistro", "Linea",         "CodigoCliente", "CodigoArticulo", "Descripcion",    "DescripcionAmpliada",
    "Version",        "Cantidad",      "Fecha",         "Estado",         "PorcentajeIVA",  "PorcentajeRgo",
    "Precio",         "Dto1",          "Dto2",          "Dto3",           "Importe",        "SuLineaPedido",
    "Observaciones",  "FechaEntregaJIT", "FechaEntrega"};
// Both engines compare article codes without regard to ASCII case; a code with other letters
// is left to the engine's own comparison.
bool ClaveArticuloPlegable(const QString& Codigo)
{
    for (const QChar ch : Codigo)
        if (ch.unicode() > 0x7f)
            return false;
    return true;
}

bool ParametroSI(TSqlConnection& c, const QString& Sql)
{
    return TextoValorRecortado(ValorDocumentoVenta(c, Sql)).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
} // namespace

QString TMDOdette::NombreClienteDeCodigo(const QString& CodigoTecleado) const
{
    bool esNumero = false;
    const int codigo = CodigoTecleado.trimmed().toInt(&esNumero);
    if (!esNumero)
        return {};
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {codigo});
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0].value(0)) : QString();
}

bool TMDOdette::ConfiguracionPedidosAceptada(const QString& NormaMensaje, const QString& FormatoMensaje,
                                             const QString& TipoMensaje)
{
    static const QHash<QString, QStringList> kTipos{
        {QStringLiteral("EDIFACT"),
         {QStringLiteral("DELINS"), QStringLiteral("DELFOR"), QStringLiteral("ORDERS"), QStringLiteral("DELJIT")}},
        {QStringLiteral("VDA"), {QStringLiteral("VDA 4905")}},
        {QStringLiteral("XML"), {QStringLiteral("DELINS"), QStringLiteral("DELFOR")}},
        {QStringLiteral("X12"), {QStringLiteral("X12 850 PEDIDOS")}}};
    if (FormatoMensaje.trimmed() != NormaMensaje)
        return false;
    const auto tipos = kTipos.constFind(NormaMensaje);
    return tipos == kTipos.constEnd() || tipos->contains(TipoMensaje.trimmed());
}

TMDPedidos& TMDOdette::Pedidos()
{
    TMDPedidos* p = m_pedidos ? m_pedidos : MDPedidos();
    if (!p)
        throw std::runtime_error("El módulo de pedidos no está disponible.");
    return *p;
}

void TMDOdette::EscribirGeneracion(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// A company made before the definitions declared the indexes a generation finds its orders,
// order lines and accepted delivery notes by has the tables without them: they are added before
// the first run on the connection, outside its transaction (PostgreSQL would block the tables'
// writers building one inside it, SQLite would make it part of the run), as the tables'
// creation makes them.
void TMDOdette::PrepararIndicesGeneracion(TSqlConnection& c)
{
    if (c.InTransaction())
        return;
    if (m_indicesGeneracion && m_indicesGeneracion->Conexion == &c && m_indicesGeneracion->Base == c.DatabaseName() &&
        m_indicesGeneracion->Sesion == c.SessionId())
        return;
    CrearIndicesQueFaltan(c, {{QStringLiteral("PEDIDO"), {QStringLiteral("Clave3")}},
                              {QStringLiteral("LPEDIDO"), {QStringLiteral("Clave4")}},
                              {QStringLiteral("LALBARAN"), {QStringLiteral("Clave7")}}});
    m_indicesGeneracion = TIndicesGeneracion{&c, c.DatabaseName(), c.SessionId()};
}

bool TMDOdette::GenerarPedidosDeCliente(const QString& NumeroMensaje)
{
    m_motivoGeneracion.clear();
    m_pedidosTocados.clear();
    m_generacion = {};
    struct TFinGeneracion {
        TMDOdette& Odette;
        ~TFinGeneracion()
        {
            Odette.m_generacion = {};
            Odette.Almacen().OlvidarEspecificaciones();
        }
    } fin{*this};
    TSqlConnection& c = Conexion();
    try {
        QString tipo = TextoValorRecortado(
            ValorDocumentoVenta(c, QStringLiteral("SELECT Tipo FROM DELINS WHERE NumeroMensaje = ?"), {NumeroMensaje}));
        if (tipo.isEmpty())
            tipo = kAbierto;
        if (tipo != kAbierto && tipo != kCerrado)
            throw std::runtime_error(("El mensaje " + NumeroMensaje + " es de un tipo desconocido: " + tipo).toStdString());
        // Grouping by article and address relies on the lines in the order they were stored.
        const QList<QVariantMap> filas = TodasFilasDocumentoVenta(
            c,
            QStringLiteral("SELECT L.NumeroMensaje, L.Linea, D.CodigoCliente, L.CodigoArticulo, L.CodigoDireccionEnvio,"
                           " L.SuPedido, L.Cantidad, L.Precio, L.Dto1, L.Dto2, L.Dto3, L.FechaEntrega, D.FechaMensaje,"
                           " L.UltimoAlbaran, L.TipoEntrega, L.SituacionPrograma, L.Observaciones"
                           " FROM LDELINS L JOIN DELINS D ON L.NumeroMensaje = D.NumeroMensaje"
                           " WHERE L.NumeroMensaje = ? ORDER BY L.Linea"),
            {NumeroMensaje});
        TMDPedidos& pedidos = Pedidos();
        PrepararIndicesGeneracion(c);
        // Asked before the transaction: no question while it holds locks.
        m_serieGeneracion = 0;
        if (!filas.isEmpty() && pedidos.NumeracionPorSeries()) {
            QString serie = TextoValorRecortado(ValorDocumentoVenta(c, QStringLiteral("SELECT MIN(Codigo) FROM SERIE")));
            MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), serie);
            bool esNumero = false;
            m_serieGeneracion = serie.trimmed().toLongLong(&esNumero);
            if (!esNumero)
                m_serieGeneracion = 0;
        }
        // The customer's specifications of the message's articles (prices, discounts, rates,
        // descriptions) read once for all its lines; forgotten however the run ends.
        QStringList articulos;
        for (const QVariantMap& fila : filas) {
            const QString a = Texto(fila, "CodigoArticulo");
            if (!m_generacion.ArticulosMensaje.contains(a)) {
                m_generacion.ArticulosMensaje.insert(a);
                articulos << a;
            }
        }
        m_generacion.Articulos = articulos;
        if (!filas.isEmpty())
            Almacen().RecordarEspecificaciones(Entero(filas.constFirst(), "CodigoCliente"), articulos,
                                               CampoDocumentoVenta(filas.constFirst(), "FechaMensaje").toDateTime());
        const bool abierto = tipo == kAbierto;
        TProgresoDatos progreso(abierto ? QStringLiteral("Generando Pedidos Abiertos")
                                        : QStringLiteral("Generando Pedidos Cerrados"),
                                QStringLiteral("Generando..."));
        TTransaccion t(m_db);
        // Any statement that fails undoes the whole run, so none needs a savepoint of its own.
        TStatementFailureScope todo(c, TStatementFailure::WholeTransaction);
        QString articulo, direccion;
        int cliente = 0;
        bool anterior = false;
        for (const QVariantMap& fila : filas) {
            progreso.Texto(QStringLiteral("Grabando linea de pedido %1 - %2 - %3 - %4 - %5")
                               .arg(Texto(fila, "NumeroMensaje"), Texto(fila, "Linea"), Texto(fila, "CodigoArticulo"),
                                    Texto(fila, "Cantidad"), Texto(fila, "FechaEntrega")));
            if (!abierto) {
                TratarLineaPedidoCerrado(fila);
                continue;
            }
            if (!anterior || Texto(fila, "CodigoArticulo") != articulo || Texto(fila, "CodigoDireccionEnvio") != direccion) {
                if (anterior)
                    ReajustaPedido(articulo, cliente, direccion);
                EliminaPedidosPendientesAnteriores(Texto(fila, "CodigoArticulo"), Entero(fila, "CodigoCliente"),
                                                   Texto(fila, "CodigoDireccionEnvio"));
            }
            TratarLineaPedidoAbierto(fila);
            articulo = Texto(fila, "CodigoArticulo");
            direccion = Texto(fila, "CodigoDireccionEnvio");
            cliente = Entero(fila, "CodigoCliente");
            anterior = true;
        }
        if (anterior)
            ReajustaPedido(articulo, cliente, direccion);
        // The state depends only on the final lines: once per order the run touched.
        for (int numero : std::as_const(m_pedidosTocados))
            if (!pedidos.AsignaEstadoPedido(numero))
                throw std::runtime_error(("¡ El estado del pedido " + QString::number(numero) + " no ha sido asignado !")
                                             .toStdString());
        if (!t.Confirmar())
            throw std::runtime_error("No ha sido posible grabar los pedidos del mensaje.");
        return true;
    } catch (const std::exception& e) {
        m_motivoGeneracion = QStringLiteral("No se han generado los pedidos del mensaje %1: %2")
                                 .arg(NumeroMensaje, QString::fromStdString(e.what()));
        MensajeAviso(m_motivoGeneracion);
        return false;
    }
}

void TMDOdette::TratarLineaPedidoAbierto(const QVariantMap& Fila)
{
    MarcarUltimoAlbaranEnvioAceptado(Texto(Fila, "CodigoArticulo"), Entero(Fila, "CodigoCliente"),
                                     Texto(Fila, "CodigoDireccionEnvio"), Entero(Fila, "UltimoAlbaran"));
    TratarLineaPedido(kAbierto, Fila);
}

void TMDOdette::TratarLineaPedidoCerrado(const QVariantMap& Fila)
{
    TratarLineaPedido(kCerrado, Fila);
}

void TMDOdette::TratarLineaPedido(const QString& TipoPedido, const QVariantMap& Fila)
{
    int numero = 0, linea = 0;
    // The same search again in a run finds the order it found (or made) and the line it added
    // last: nothing but this run's lines changed them since.
    const QString busqueda = QStringList{TipoPedido, TipoPedido == kAbierto ? Texto(Fila, "CodigoArticulo") : QString(),
                                         Texto(Fila, "CodigoCliente"), Texto(Fila, "CodigoDireccionEnvio"),
                                         Texto(Fila, "SuPedido")}
                                 .join(QChar(0x1f));
    const auto encontrado = m_generacion.Busquedas.constFind(busqueda);
    if (encontrado != m_generacion.Busquedas.constEnd()) {
        numero = encontrado->first;
        linea = encontrado->second + 1;
    } else {
        BuscarRegistroYLinea(TipoPedido, Texto(Fila, "CodigoArticulo"), Entero(Fila, "CodigoCliente"),
                             Texto(Fila, "SuPedido"), Texto(Fila, "CodigoDireccionEnvio"), numero, linea);
    }
    if (numero == 0) {
        numero = AltaCabeceraRegistro(Fila);
        linea = 1;
    }
    AltaLineaRegistro(Fila, numero, linea);
    m_generacion.Busquedas.insert(busqueda, {numero, linea});
    EscribirGeneracion(QStringLiteral("UPDATE LDELINS SET NumeroRegistro = ?, LineaRegistro = ?"
                                      " WHERE NumeroMensaje = ? AND Linea = ?"),
                       {numero, linea, Texto(Fila, "NumeroMensaje"), Entero(Fila, "Linea")});
}

void TMDOdette::BuscarRegistroYLinea(const QString& TipoPedido, const QString& CodigoArticulo, int CodigoCliente,
                                     const QString& SuPedido, const QString& CodigoDireccionEnvio, int& NumeroRegistro,
                                     int& LineaRegistro)
{
    QVariantMap fila;
    if (TipoPedido == kAbierto) {
        // The reference's orders are known: the article's lines are looked up by the orders' key,
        // the newest orders first, whatever the number of orders the reference holds.
        QList<int> pedidos = PedidosReferenciaGeneracion(CodigoCliente, CodigoDireccionEnvio, SuPedido);
        const int creado = PedidoCreadoConArticulo(pedidos, CodigoArticulo);
        std::reverse(pedidos.begin(), pedidos.end());
        for (const QVariantList& trozo : TrozosLista(pedidos)) {
            const TTablaPorClaves lineas = TablaPorClaves(Conexion(), QStringLiteral("LPEDIDO"), QStringLiteral("L"),
                                                          QStringLiteral("NumeroRegistro"), trozo, QStringLiteral("int"));
            fila = FilaDocumentoVenta(Conexion(),
                                      QStringLiteral("SELECT L.NumeroRegistro, L.Linea FROM %1 WHERE L.CodigoArticulo = ?%2"
                                                     " ORDER BY L.NumeroRegistro DESC, L.Linea DESC LIMIT 1")
                                          .arg(lineas.Desde, lineas.Condicion),
                                      lineas.ValoresDesde + QVariantList{CodigoArticulo} + lineas.ValoresCondicion);
            if (!fila.isEmpty())
                break;
        }
        if (fila.isEmpty() && creado != 0) {
            NumeroRegistro = creado;
            LineaRegistro = m_generacion.LineasCreadas.value(creado).lastKey() + 1;
            return;
        }
    } else {
        fila = FilaDocumentoVenta(
            Conexion(),
            QStringLiteral("SELECT L.NumeroRegistro, L.Linea FROM LPEDIDO L JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro"
                           " WHERE P.CodigoCliente = ? AND P.CodigoDireccionEnvio = ? AND P.SuPedido = ?"
                           " ORDER BY L.NumeroRegistro DESC, L.Linea DESC LIMIT 1"),
            {CodigoCliente, CodigoDireccionEnvio, SuPedido});
    }
    NumeroRegistro = Entero(fila, "NumeroRegistro");
    LineaRegistro = Entero(fila, "Linea");
    if (NumeroRegistro == 0)
        return;
    // Lines of any state count: a finished order of the same reference still receives lines.
    const int maxima = int(NumeroValor(
        ValorDocumentoVenta(Conexion(), QStringLiteral("SELECT MAX(Linea) FROM LPEDIDO WHERE NumeroRegistro = ?"),
                            {NumeroRegistro})));
    LineaRegistro = std::max(LineaRegistro, maxima) + 1;
}

int TMDOdette::AltaCabeceraRegistro(const QVariantMap& Fila)
{
    TSqlConnection& c = Conexion();
    TMDPedidos& pedidos = Pedidos();
    const int cliente = Entero(Fila, "CodigoCliente");
    QVariantMap cabecera = CabeceraPorDefectoGeneracion(cliente);
    if (cabecera.isEmpty())
        throw std::runtime_error(
            ("No ha sido posible crear la cabecera del pedido: no existe el cliente " + QString::number(cliente)).toStdString());
    const QVariantMap direccion = DireccionGeneracion(cliente, Texto(Fila, "CodigoDireccionEnvio"));
    if (!direccion.isEmpty())
        for (const char* campo : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais"})
            cabecera.insert(QString::fromLatin1(campo), CampoDocumentoVenta(direccion, QString::fromLatin1(campo)));
    cabecera.insert(QStringLiteral("Fecha"), CampoDocumentoVenta(Fila, "FechaMensaje"));
    cabecera.insert(QStringLiteral("SuPedido"), Texto(Fila, "SuPedido"));
    cabecera.insert(QStringLiteral("CodigoDireccionEnvio"), Texto(Fila, "CodigoDireccionEnvio"));
    cabecera.insert(QStringLiteral("Estado"), kPendiente);
    const auto insertar = [&](qint64 numero) {
        cabecera.insert(QStringLiteral("NumeroRegistro"), numero);
        TGeneracionEnCurso::TDatosPedido datos;
        datos.Modalidad = Pedidos().Facturacion().CalculaModalidadIVASerie(int(numero));
        const QPair<double, double> portes = PortesGeneracion(cliente, datos.Modalidad);
        cabecera.insert(QStringLiteral("PorcentajeIVAPortes"), portes.first);
        cabecera.insert(QStringLiteral("PorcentajeRgoPortes"), portes.second);
        const TSqlResult r = InsertarFilaDocumentoVenta(c, QStringLiteral("PEDIDO"), cabecera.keys(), cabecera);
        // The header holds what was written: its lines take that currency without reading it.
        if (r.ok) {
            MonedaPedidoGeneracion(datos, cabecera.value(QStringLiteral("CodigoMoneda")),
                                   cabecera.value(QStringLiteral("Cambio")));
            m_generacion.Pedidos.insert(int(numero), datos);
        }
        return r;
    };
    const TNumeracion::TResultado numerado = pedidos.InsertarPedidoNumerado(m_serieGeneracion, insertar);
    if (!numerado.Ok())
        throw std::runtime_error((numerado.SinNumero ? pedidos.MotivoSinNumero(m_serieGeneracion)
                                                     : QStringLiteral("¡Imposible grabar el Número de Registro! ") +
                                                           numerado.Fallo.error)
                                     .toStdString());
    m_pedidosTocados.insert(int(numerado.Numero));
    m_generacion.LineasCreadas.insert(int(numerado.Numero), {});
    PedidoReferenciaCreado(int(numerado.Numero), cliente, Texto(Fila, "CodigoDireccionEnvio"), Texto(Fila, "SuPedido"));
    return int(numerado.Numero);
}

void TMDOdette::AltaLineaRegistro(const QVariantMap& Fila, int NumeroRegistro, int LineaRegistro)
{
    TSqlConnection& c = Conexion();
    const int cliente = Entero(Fila, "CodigoCliente");
    const QString articulo = Texto(Fila, "CodigoArticulo");
    const QString direccion = Texto(Fila, "CodigoDireccionEnvio");
    const bool controlVersion = ParametroGeneracion(
        m_generacion.ControlVersion, QStringLiteral("SELECT ControlVersion FROM PARAALMA ORDER BY IdRegistro"));
    const QVariantMap datos = DatosArticuloGeneracion(articulo);
    QString descripcion = TextoDocumentoVenta(datos, "Descripcion");
    QString ampliada = TextoDocumentoVenta(datos, "DescripcionAmpliada");
    QString version = controlVersion ? Texto(datos, "Version") : QString();

    const QDateTime pedida = CampoDocumentoVenta(Fila, "FechaEntrega").toDateTime();
    const QDateTime salida = pedida.isValid() ? pedida.addDays(-DiasTransitoGeneracion(cliente, direccion)) : pedida;
    const TGeneracionEnCurso::TDatosPedido pedido = DatosPedidoGeneracion(NumeroRegistro);
    const QString& modalidad = pedido.Modalidad;
    const double cambio = pedido.Cambio;

    const double cantidad = NumeroDocumentoVenta(Fila, "Cantidad");
    double precio = NumeroDocumentoVenta(Fila, "Precio"), dto1 = NumeroDocumentoVenta(Fila, "Dto1"),
           dto2 = NumeroDocumentoVenta(Fila, "Dto2"), dto3 = NumeroDocumentoVenta(Fila, "Dto3");
    if (precio <= 0) {
        const QVariant condiciones = Almacen().MirarEspecificacionRangoCliente(
            cliente, articulo, CampoDocumentoVenta(Fila, "FechaMensaje").toDateTime(), cantidad, cambio);
        precio = Elemento(condiciones, 0);
        dto1 = Elemento(condiciones, 1);
        dto2 = Elemento(condiciones, 2);
        dto3 = Elemento(condiciones, 3);
    }
    const QVariant especificacion = Almacen().MirarEspecificacionCliente(
        cliente, articulo, QStringLiteral("Descripcion;DescripcionAmpliada;Version"));
    if (!especificacion.toList().isEmpty()) {
        if (!ElementoTexto(especificacion, 0).isEmpty())
            descripcion = especificacion.toList()[0].toString();
        if (!ElementoTexto(especificacion, 1).isEmpty() &&
            ParametroGeneracion(m_generacion.IncorporarDAmpliada,
                                QStringLiteral("SELECT IncorporarDAmpliadaVenta FROM PARAGENE")))
            ampliada = especificacion.toList()[1].toString();
        if (controlVersion && !ElementoTexto(especificacion, 2).isEmpty())
            version = ElementoTexto(especificacion, 2);
    }
    const QString tipoEntrega = Texto(Fila, "TipoEntrega"), situacion = Texto(Fila, "SituacionPrograma");
    QString observaciones = TextoDocumentoVenta(Fila, "Observaciones");
    if (!tipoEntrega.isEmpty() || !situacion.isEmpty())
        observaciones = tipoEntrega + QLatin1Char(' ') + situacion + QLatin1Char(' ') + observaciones;

    // Descriptions go in verbatim through bound values: their quotes and line breaks stay.
    const QPair<double, double> tasas = TasasGeneracion(cliente, articulo, modalidad);
    const QVariant fecha = CampoDocumentoVenta(Fila, "FechaMensaje");
    // The line amount's rule (CalculaImporteLinea's) with the decimals of the order's currency
    // read once for the run.
    const double importe =
        TImporte::DeDouble(ImporteLineaDecimales(cantidad, precio, dto1, dto2, dto3, pedido.Decimales)).ADouble();
    const QVariantList valores{NumeroRegistro,
                               LineaRegistro,
                               cliente,
                               articulo,
                               descripcion,
                               ampliada,
                               version,
                               cantidad,
                               fecha,
                               kPendiente,
                               tasas.first,
                               tasas.second,
                               precio,
                               dto1,
                               dto2,
                               dto3,
                               importe,
                               Entero(Fila, "Linea"),
                               observaciones.left(40),
                               pedida.isValid() ? QVariant(pedida) : QVariant(),
                               salida.isValid() ? QVariant(salida) : QVariant()};
    QVariantList ligados;
    const QString& sql = SqlFilaPorColumnas(QStringLiteral("LPEDIDO"), kColumnasLineaGenerada, valores, ligados);
    const TSqlResult r = c.Execute(sql, ligados);
    if (!r.ok)
        throw std::runtime_error(("Error grabando la linea " + QString::number(LineaRegistro) + " del pedido " +
                                  QString::number(NumeroRegistro) + ": " + r.error)
                                     .toStdString());
    m_pedidosTocados.insert(NumeroRegistro);
    const auto creado = m_generacion.LineasCreadas.find(NumeroRegistro);
    if (creado != m_generacion.LineasCreadas.end())
        // A code beyond ASCII is kept so that no search of the memory matches it.
        creado->insert(LineaRegistro, ClaveArticuloPlegable(articulo) ? articulo.toLower() : QChar(0x1f) + articulo);
}

// The pending lines of the article's earlier orders for the customer and address, with what is
// still to ship of each, in one statement.
namespace
{
QString SqlLineasPendientes(bool DeUnArticulo)
{
    return QStringLiteral("SELECT L.NumeroRegistro, L.Linea, L.CodigoArticulo, L.Cantidad, %1 AS Pendiente FROM LPEDIDO L"
                          " JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro"
                          " LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo"
                          " WHERE %2P.CodigoCliente = ? AND P.CodigoDireccionEnvio = ?"
                          " AND L.Estado = ? ORDER BY L.NumeroRegistro, L.Linea")
        .arg(SqlColumnaPteEnviar(TablaSinPrefijo), DeUnArticulo ? QStringLiteral("L.CodigoArticulo = ? AND ") : QString());
}
} // namespace

QList<QVariantMap> TMDOdette::LineasPendientes(const QString& CodigoArticulo, int CodigoCliente,
                                               const QString& CodigoDireccionEnvio)
{
    return TodasFilasDocumentoVenta(Conexion(), SqlLineasPendientes(true),
                                    {CodigoArticulo, CodigoCliente, CodigoDireccionEnvio, kPendiente});
}

// The article's pending lines as the run found them: all the customer's at the address are read
// in one statement the first time, and an article's are used once, before its own lines are
// replaced (nothing but the article's own steps writes its lines in a run).
QList<QVariantMap> TMDOdette::LineasPendientesAlEmpezar(const QString& CodigoArticulo, int CodigoCliente,
                                                        const QString& CodigoDireccionEnvio)
{
    const QString clave = QString::number(CodigoCliente) + QChar(0x1f) + CodigoDireccionEnvio;
    const QString articulo = CodigoArticulo.toLower();
    const QString tomada = articulo + QChar(0x1f) + clave;
    if (!ClaveArticuloPlegable(CodigoArticulo) || m_generacion.PendientesTomadas.contains(tomada))
        return LineasPendientes(CodigoArticulo, CodigoCliente, CodigoDireccionEnvio);
    m_generacion.PendientesTomadas.insert(tomada);
    auto it = m_generacion.Pendientes.find(clave);
    if (it == m_generacion.Pendientes.end()) {
        QHash<QString, QList<QVariantMap>> porArticulo;
        for (const QVariantMap& l : TodasFilasDocumentoVenta(Conexion(), SqlLineasPendientes(false),
                                                             {CodigoCliente, CodigoDireccionEnvio, kPendiente}))
            porArticulo[TextoDocumentoVenta(l, "CodigoArticulo").toLower()] << l;
        it = m_generacion.Pendientes.insert(clave, porArticulo);
    }
    return it->take(articulo);
}

// The key a reference's orders are kept by in a run; empty for texts with letters beyond ASCII,
// which the engine compares by its own case folding: those are read each time.
namespace
{
QString ClaveReferencia(int CodigoCliente, const QString& CodigoDireccionEnvio, const QString& SuPedido)
{
    if (!ClaveArticuloPlegable(CodigoDireccionEnvio) || !ClaveArticuloPlegable(SuPedido))
        return {};
    return QString::number(CodigoCliente) + QChar(0x1f) + CodigoDireccionEnvio.toLower() + QChar(0x1f) +
           SuPedido.toLower();
}
} // namespace

QList<int> TMDOdette::PedidosReferenciaGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio,
                                                  const QString& SuPedido)
{
    const QString clave = ClaveReferencia(CodigoCliente, CodigoDireccionEnvio, SuPedido);
    if (!clave.isEmpty()) {
        const auto it = m_generacion.Referencias.constFind(clave);
        if (it != m_generacion.Referencias.constEnd())
            return *it;
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NumeroRegistro FROM PEDIDO WHERE CodigoCliente = ? AND CodigoDireccionEnvio = ?"
                       " AND SuPedido = ? ORDER BY NumeroRegistro"),
        {CodigoCliente, CodigoDireccionEnvio, SuPedido});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    QList<int> pedidos;
    for (const QVariantList& f : r.rows)
        pedidos << int(NumeroValor(f.value(0)));
    if (!clave.isEmpty())
        m_generacion.Referencias.insert(clave, pedidos);
    return pedidos;
}

// The open rule's search among the orders the run made, from what it wrote: the newest of
// them holding the article, 0 if none. The reference's list is left with what the database must
// still be asked about: the older orders above that one. An article code beyond ASCII, which the
// engine folds by its own rules, is left to the database with the whole list.
int TMDOdette::PedidoCreadoConArticulo(QList<int>& PedidosReferencia, const QString& CodigoArticulo) const
{
    if (m_generacion.LineasCreadas.isEmpty() || !ClaveArticuloPlegable(CodigoArticulo))
        return 0;
    const QString articulo = CodigoArticulo.toLower();
    int creado = 0;
    QList<int> anteriores;
    for (auto it = PedidosReferencia.crbegin(); it != PedidosReferencia.crend() && creado == 0; ++it) {
        const auto lineas = m_generacion.LineasCreadas.constFind(*it);
        if (lineas == m_generacion.LineasCreadas.constEnd())
            anteriores.prepend(*it);
        else if (std::find(lineas->cbegin(), lineas->cend(), articulo) != lineas->cend())
            creado = *it;
    }
    PedidosReferencia = anteriores;
    return creado;
}

// A new order joins its reference's list, in number order, where that list is kept.
void TMDOdette::PedidoReferenciaCreado(int NumeroRegistro, int CodigoCliente, const QString& CodigoDireccionEnvio,
                                       const QString& SuPedido)
{
    const auto it = m_generacion.Referencias.find(ClaveReferencia(CodigoCliente, CodigoDireccionEnvio, SuPedido));
    if (it == m_generacion.Referencias.end())
        return;
    const auto sitio = std::lower_bound(it->begin(), it->end(), NumeroRegistro);
    if (sitio == it->end() || *sitio != NumeroRegistro)
        it->insert(sitio, NumeroRegistro);
}

void TMDOdette::EliminaPedidosPendientesAnteriores(const QString& CodigoArticulo, int CodigoCliente,
                                                   const QString& CodigoDireccionEnvio)
{
    // Lines and orders go: what the run's searches found may be gone.
    m_generacion.Busquedas.clear();
    QList<int> pedidos;
    QList<QPair<int, int>> borradas;
    for (const QVariantMap& l : LineasPendientesAlEmpezar(CodigoArticulo, CodigoCliente, CodigoDireccionEnvio)) {
        const int numero = Entero(l, "NumeroRegistro"), linea = Entero(l, "Linea");
        const double cantidad = NumeroDocumentoVenta(l, "Cantidad"), pendiente = NumeroDocumentoVenta(l, "Pendiente");
        if (!pedidos.contains(numero))
            pedidos << numero;
        if (cantidad > pendiente)
            // Part of it was shipped: the line keeps what was shipped and is finished.
            EscribirGeneracion(
                QStringLiteral("UPDATE LPEDIDO SET Cantidad = ?, Estado = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                {cantidad - pendiente, kTerminado, numero, linea});
        else
            borradas << qMakePair(numero, linea);
    }
    for (const QPair<int, int>& borrada : std::as_const(borradas)) {
        const auto creado = m_generacion.LineasCreadas.find(borrada.first);
        if (creado != m_generacion.LineasCreadas.end())
            creado->remove(borrada.second);
    }
    // The lines nothing was shipped of, a slice of them a statement.
    constexpr int kParesPorSentencia = 200;
    for (qsizetype desde = 0; desde < borradas.size(); desde += kParesPorSentencia) {
        QStringList pares;
        QVariantList valores;
        for (qsizetype i = desde; i < borradas.size() && i < desde + kParesPorSentencia; ++i) {
            pares << QStringLiteral("(NumeroRegistro = ? AND Linea = ?)");
            valores << borradas[i].first << borradas[i].second;
        }
        EscribirGeneracion(QStringLiteral("DELETE FROM LPEDIDO WHERE ") + pares.join(QStringLiteral(" OR ")), valores);
    }
    if (pedidos.isEmpty())
        return;
    // The orders left without lines go; the others are settled at the run's end.
    QSet<int> conLineas;
    for (const QVariantList& trozo : TrozosLista(pedidos)) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT DISTINCT NumeroRegistro FROM LPEDIDO WHERE NumeroRegistro IN (%1)")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        for (const QVariantList& f : r.rows)
            conLineas.insert(int(NumeroValor(f.value(0))));
    }
    QVariantList vacios;
    for (int numero : std::as_const(pedidos)) {
        if (conLineas.contains(numero)) {
            m_pedidosTocados.insert(numero);
            continue;
        }
        vacios << numero;
        m_pedidosTocados.remove(numero);
        m_generacion.LineasCreadas.remove(numero);
    }
    for (QList<int>& referencia : m_generacion.Referencias)
        for (const QVariant& numero : std::as_const(vacios))
            referencia.removeOne(numero.toInt());
    for (const QVariantList& trozo : TrozosLista(vacios))
        EscribirGeneracion(
            QStringLiteral("DELETE FROM PEDIDO WHERE NumeroRegistro IN (%1)").arg(MarcadoresLista(int(trozo.size()))),
            trozo);
}

void TMDOdette::ReajustaPedido(const QString& CodigoArticulo, int CodigoCliente, const QString& CodigoDireccionEnvio)
{
    const int albaran = GetUltimoAlbaranEnvioAceptado(CodigoArticulo, CodigoCliente, CodigoDireccionEnvio);
    if (albaran == 0)
        return;
    // Delivered after the accepted note: the customer's schedule does not count it yet.
    double transito = NumeroValor(ValorDocumentoVenta(
        Conexion(),
        QStringLiteral("SELECT SUM(L.Cantidad) FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran"
                       " WHERE L.CodigoArticulo = ? AND A.CodigoCliente = ? AND A.CodigoDireccionEnvio = ?"
                       " AND L.NumeroAlbaran > ?"),
        {CodigoArticulo, CodigoCliente, CodigoDireccionEnvio, albaran}));
    if (transito <= 0)
        return;
    for (const QVariantMap& l : LineasPendientes(CodigoArticulo, CodigoCliente, CodigoDireccionEnvio)) {
        if (transito <= 0)
            break;
        const int numero = Entero(l, "NumeroRegistro"), linea = Entero(l, "Linea");
        const double cantidad = NumeroDocumentoVenta(l, "Cantidad"), pendiente = NumeroDocumentoVenta(l, "Pendiente");
        m_pedidosTocados.insert(numero);
        if (pendiente >= transito) {
            EscribirGeneracion(QStringLiteral("UPDATE LPEDIDO SET Cantidad = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                               {cantidad - transito, numero, linea});
            transito = 0;
        } else {
            EscribirGeneracion(QStringLiteral("UPDATE LPEDIDO SET Estado = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                               {kTerminado, numero, linea});
            transito -= pendiente;
        }
    }
}

int TMDOdette::GetUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                             const QString& CodigoDireccionEnvio)
{
    return int(NumeroValor(ValorDocumentoVenta(
        Conexion(),
        QStringLiteral("SELECT MAX(L.NumeroAlbaran) FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran"
                       " WHERE L.UltimoEnvioAceptado = ? AND L.CodigoArticulo = ? AND A.CodigoCliente = ?"
                       " AND A.CodigoDireccionEnvio = ?"),
        {QStringLiteral("SI"), CodigoArticulo, CodigoCliente, CodigoDireccionEnvio})));
}

void TMDOdette::MarcarUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                                 const QString& CodigoDireccionEnvio, int NumeroAlbaran)
{
    if (NumeroAlbaran == 0)
        return;
    // The lines of one article and address report the same note: marked once in a run.
    const QString marca = QStringList{CodigoArticulo, QString::number(CodigoCliente), CodigoDireccionEnvio}.join(QChar(0x1f));
    const auto marcada = m_generacion.Marcas.constFind(marca);
    if (marcada != m_generacion.Marcas.constEnd() && *marcada == NumeroAlbaran)
        return;
    // The same statement on both engines: the notes of the customer and address by a subquery.
    const QString sql = QStringLiteral(
        "UPDATE LALBARAN SET UltimoEnvioAceptado = ? WHERE CodigoArticulo = ?%1 AND NumeroAlbaran IN"
        " (SELECT A.NumeroAlbaran FROM ALBARAN A WHERE A.CodigoCliente = ? AND A.CodigoDireccionEnvio = ?)");
    EscribirGeneracion(sql.arg(QString()), {QString(), CodigoArticulo, CodigoCliente, CodigoDireccionEnvio});
    EscribirGeneracion(sql.arg(QStringLiteral(" AND NumeroAlbaran = ?")),
                       {QStringLiteral("SI"), CodigoArticulo, NumeroAlbaran, CodigoCliente, CodigoDireccionEnvio});
    m_generacion.Marcas.insert(marca, NumeroAlbaran);
}

bool TMDOdette::ParametroGeneracion(std::optional<bool>& Valor, const QString& Sql)
{
    if (!Valor)
        Valor = ParametroSI(Conexion(), Sql);
    return *Valor;
}

int TMDOdette::DiasTransitoGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio)
{
    const QString clave = QString::number(CodigoCliente) + QChar(0x1f) + CodigoDireccionEnvio;
    auto it = m_generacion.DiasTransito.find(clave);
    if (it == m_generacion.DiasTransito.end())
        it = m_generacion.DiasTransito.insert(clave, Pedidos().CalculaDiasTransito(CodigoCliente, CodigoDireccionEnvio));
    return *it;
}

// An order's tax mode (by its series) and currency; a header the run writes is read after its
// insert, so its currency is the one stored.
const TMDOdette::TGeneracionEnCurso::TDatosPedido& TMDOdette::DatosPedidoGeneracion(int NumeroRegistro)
{
    auto it = m_generacion.Pedidos.find(NumeroRegistro);
    if (it != m_generacion.Pedidos.end() && it->CodigoMoneda != 0)
        return *it;
    TGeneracionEnCurso::TDatosPedido datos;
    datos.Modalidad = it != m_generacion.Pedidos.end() ? it->Modalidad
                                                       : Pedidos().Facturacion().CalculaModalidadIVASerie(NumeroRegistro);
    const QVariantMap moneda = FilaDocumentoVenta(
        Conexion(), QStringLiteral("SELECT CodigoMoneda, Cambio FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (moneda.isEmpty()) {
        // Not written yet (its header is being numbered): the mode alone, the currency later.
        datos.CodigoMoneda = 0;
        return *m_generacion.Pedidos.insert(NumeroRegistro, datos);
    }
    MonedaPedidoGeneracion(datos, CampoDocumentoVenta(moneda, "CodigoMoneda"), CampoDocumentoVenta(moneda, "Cambio"));
    return *m_generacion.Pedidos.insert(NumeroRegistro, datos);
}

// An order without a currency of its own is in the base one.
void TMDOdette::MonedaPedidoGeneracion(TGeneracionEnCurso::TDatosPedido& Datos, const QVariant& CodigoMoneda,
                                       const QVariant& Cambio) const
{
    bool esNumero = false;
    Datos.CodigoMoneda = TextoValorRecortado(CodigoMoneda).toInt(&esNumero);
    if (!esNumero || Datos.CodigoMoneda == 0)
        Datos.CodigoMoneda = 1;
    Datos.Cambio = NumeroValor(Cambio);
    Datos.Decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(Datos.CodigoMoneda) : 0;
}

QVariantMap TMDOdette::CabeceraPorDefectoGeneracion(int CodigoCliente)
{
    auto it = m_generacion.Cabeceras.find(CodigoCliente);
    if (it == m_generacion.Cabeceras.end())
        it = m_generacion.Cabeceras.insert(CodigoCliente, Pedidos().DatosPedidoPorDefecto(CodigoCliente));
    return *it;
}

QVariantMap TMDOdette::DireccionGeneracion(int CodigoCliente, const QString& CodigoDireccionEnvio)
{
    const QString clave = QString::number(CodigoCliente) + QChar(0x1f) + CodigoDireccionEnvio;
    auto it = m_generacion.Direcciones.find(clave);
    if (it == m_generacion.Direcciones.end())
        it = m_generacion.Direcciones.insert(
            clave, FilaDocumentoVenta(Conexion(),
                                      QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion,"
                                                     " Provincia, Pais FROM DIRCCION"
                                                     " WHERE CodigoCliente = ? AND Tipo = ? AND CodigoDireccion = ?"),
                                      {CodigoCliente, QStringLiteral("Envio"), CodigoDireccionEnvio}));
    return *it;
}

QPair<double, double> TMDOdette::PortesGeneracion(int CodigoCliente, const QString& Modalidad)
{
    const QString clave = QString::number(CodigoCliente) + QChar(0x1f) + Modalidad;
    auto it = m_generacion.Portes.find(clave);
    if (it == m_generacion.Portes.end())
        it = m_generacion.Portes.insert(clave, {Almacen().PorcentajeIVAPortes(CodigoCliente, Modalidad),
                                                Almacen().PorcentajeRgoPortes(CodigoCliente, Modalidad)});
    return *it;
}

// The article's descriptions and version, from the specifications the run remembered.
QVariantMap TMDOdette::DatosArticuloGeneracion(const QString& CodigoArticulo)
{
    const QStringList columnas{QStringLiteral("Descripcion"), QStringLiteral("DescripcionAmpliada"), QStringLiteral("Version")};
    QVariantMap datos;
    if (Almacen().ArticuloRecordado(CodigoArticulo, columnas, datos))
        return datos;
    return FilaDocumentoVenta(
        Conexion(), QStringLiteral("SELECT Descripcion, DescripcionAmpliada, Version FROM ARTICULO WHERE Codigo = ?"),
        {CodigoArticulo});
}

// The sales rates of the article in the order's tax mode: for all the message's articles at once
// in a run, else of this one.
QPair<double, double> TMDOdette::TasasGeneracion(int CodigoCliente, const QString& CodigoArticulo,
                                                 const QString& Modalidad)
{
    if (m_generacion.ArticulosMensaje.contains(CodigoArticulo)) {
        auto porModalidad = m_generacion.Tasas.find(Modalidad);
        if (porModalidad == m_generacion.Tasas.end()) {
            QHash<QString, QPair<double, double>> tasas;
            const auto leidas = Almacen().PorcentajesVenta(CodigoCliente, m_generacion.Articulos, Modalidad);
            for (auto it = leidas.constBegin(); it != leidas.constEnd(); ++it)
                tasas.insert(it.key(), {it->IVA, it->Rgo});
            porModalidad = m_generacion.Tasas.insert(Modalidad, tasas);
        }
        const auto tasa = porModalidad->constFind(CodigoArticulo);
        if (tasa != porModalidad->constEnd())
            return *tasa;
    }
    return {Almacen().PorcentajeIVAVenta(CodigoCliente, CodigoArticulo, Modalidad),
            Almacen().PorcentajeRgoVenta(CodigoCliente, CodigoArticulo, Modalidad)};
}
