#include "sales/orders/LineasPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/orders/EspecificacionLinea.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/EspecificacionesAlmacen.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace
{

// The columns of an order line this service writes.
const QStringList kColumnasLineaPedido = {
    "NumeroRegistro", "Linea",         "Fecha",          "CodigoCliente", "CodigoArticulo", "Version",
    "Descripcion",    "DescripcionAmpliada", "Cantidad", "FechaEntrega",  "Precio",         "Dto1",
    "Dto2",           "Dto3",          "Importe",        "SuLineaPedido", "PorcentajeIVA",  "PorcentajeRgo",
    "Estado",         "NumeroOrden",   "NumeroOferta",   "LineaOferta",   "FechaEntregaJIT", "Observaciones",
    "CodigoPromocion", "TipoComision", "Comision"};

// The columns the checks and calculation of an existing line may change: what a re-post writes.
const QList<TColumnaLista>& ColumnasRepost()
{
    static const QList<TColumnaLista> columnas = {
        {"Fecha", "timestamp"},        {"CodigoCliente", "integer"}, {"CodigoArticulo", "text"},
        {"Version", "text"},           {"Descripcion", "text"},      {"DescripcionAmpliada", "text"},
        {"Precio", "float8"},          {"Dto1", "float8"},           {"Dto2", "float8"},
        {"Dto3", "float8"},            {"Importe", "float8"},        {"PorcentajeIVA", "float8"},
        {"PorcentajeRgo", "float8"},   {"Estado", "text"},           {"TipoComision", "text"},
        {"Comision", "float8"}};
    return columnas;
}

// The same without the date, customer and article, for the lines that keep all three (the
// usual case): their entries in the index of customer and article are left as they are, and no
// date is converted for each line.
const QList<TColumnaLista>& ColumnasRepostMismasClaves()
{
    static const QList<TColumnaLista> columnas = [] {
        QList<TColumnaLista> c;
        for (const TColumnaLista& columna : ColumnasRepost())
            if (columna.Nombre != QLatin1String("Fecha") && columna.Nombre != QLatin1String("CodigoCliente") &&
                columna.Nombre != QLatin1String("CodigoArticulo"))
                c << columna;
        return c;
    }();
    return columnas;
}

// How many taken line numbers an imported line passes over before the import gives up.
constexpr int kIntentosLineaImportada = 100;

// A date that is set: neither null nor the program's empty date.
bool FechaPuesta(const QVariant& Valor)
{
    const QDateTime f = Valor.toDateTime();
    return f.isValid() && !EsFechaVacia(f);
}

// How a column keeps a value, for telling whether a write would change what it holds.
enum class TGuardadoColumna { Numero, Entero, Texto, Otro };

TGuardadoColumna GuardadoColumna(const QString& TipoPostgres)
{
    if (TipoPostgres == QLatin1String("float8"))
        return TGuardadoColumna::Numero;
    if (TipoPostgres == QLatin1String("integer"))
        return TGuardadoColumna::Entero;
    return TipoPostgres == QLatin1String("text") ? TGuardadoColumna::Texto : TGuardadoColumna::Otro;
}

// Whether a column of a row that holds Leido keeps it when Nuevo is written to it: both NULL
// (a null text binds as NULL), or the same value as the column stores it (a number as the double
// it becomes, an integer exactly, a text exactly). Dates and values of other types are never
// taken as kept.
bool ColumnaConservaValor(const QVariant& Nuevo, const QVariant& Leido, TGuardadoColumna Guardado)
{
    if (Guardado == TGuardadoColumna::Otro)
        return false;
    const int tipoNuevo = Nuevo.typeId(), tipoLeido = Leido.typeId();
    const auto texto = [](const QVariant& v) { return static_cast<const QString*>(v.constData()); };
    const bool nuevoNulo = Nuevo.isNull() || (tipoNuevo == QMetaType::QString && texto(Nuevo)->isNull());
    const bool leidoNulo = Leido.isNull() || (tipoLeido == QMetaType::QString && texto(Leido)->isNull());
    if (nuevoNulo || leidoNulo)
        return nuevoNulo && leidoNulo;
    const auto numero = [](const QVariant& v, int tipo, double& x) {
        switch (tipo) {
        case QMetaType::Double: x = *static_cast<const double*>(v.constData()); return true;
        case QMetaType::Int: x = *static_cast<const int*>(v.constData()); return true;
        case QMetaType::LongLong: x = double(*static_cast<const qlonglong*>(v.constData())); return true;
        default: return false;
        }
    };
    switch (Guardado) {
    case TGuardadoColumna::Numero: {
        double a = 0, b = 0;
        return numero(Nuevo, tipoNuevo, a) && numero(Leido, tipoLeido, b) && a == b;
    }
    case TGuardadoColumna::Entero: {
        const auto entero = [](const QVariant& v, int tipo, qlonglong& x) {
            if (tipo == QMetaType::Int)
                x = *static_cast<const int*>(v.constData());
            else if (tipo == QMetaType::LongLong)
                x = *static_cast<const qlonglong*>(v.constData());
            else
                return false;
            return true;
        };
        qlonglong a = 0, b = 0;
        return entero(Nuevo, tipoNuevo, a) && entero(Leido, tipoLeido, b) && a == b;
    }
    case TGuardadoColumna::Texto:
        return tipoNuevo == QMetaType::QString && tipoLeido == QMetaType::QString && *texto(Nuevo) == *texto(Leido);
    default:
        return false;
    }
}

// A line of an order: the key under which a re-post keeps what it read of every line at once.
using TClaveLinea = QPair<int, int>;

QVariantList ListaEspecificacion(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
}

} // namespace

// What a remembered figure of a re-post depends on: its kind, then the customer (or order,
// currency), the article, the VAT mode and agent, and the quantity, each as the rule takes it.
// Kept typed: no key text is built per line, and two quantities are never one key.
struct TLineasPedido::TClaveRecordada
{
    TClaveRecordada(char Tipo_, int Numero_ = 0, QString Articulo_ = {}, QString Modalidad_ = {}, int Agente_ = 0,
                    double Cantidad_ = 0)
        : Tipo(Tipo_), Numero(Numero_), Articulo(std::move(Articulo_)), Modalidad(std::move(Modalidad_)),
          Agente(Agente_), Cantidad(Cantidad_)
    {
    }
    char Tipo;
    int Numero;
    QString Articulo;
    QString Modalidad;
    int Agente;
    double Cantidad;
    bool operator==(const TClaveRecordada& o) const
    {
        return Tipo == o.Tipo && Numero == o.Numero && Agente == o.Agente && Cantidad == o.Cantidad &&
               Articulo == o.Articulo && Modalidad == o.Modalidad;
    }
    // A short hash made in line (FNV-1a over the fields and the codes' characters): a re-post
    // looks a dozen keys up for each line, and the general hash of each text cost more than the
    // rest of the look-up.
    friend size_t qHash(const TClaveRecordada& c, size_t semilla = 0)
    {
        quint64 h = 14695981039346656037ull ^ semilla;
        const auto mezclar = [&h](quint64 v) { h = (h ^ v) * 1099511628211ull; };
        mezclar(quint64(uchar(c.Tipo)));
        mezclar(quint64(quint32(c.Numero)));
        for (const QChar ch : c.Articulo)
            mezclar(ch.unicode());
        mezclar(0x10000u); // between the two codes: "AB" + "" and "A" + "B" differ
        for (const QChar ch : c.Modalidad)
            mezclar(ch.unicode());
        mezclar(quint64(quint32(c.Agente)));
        // 0 and -0 are one quantity (operator== compares the numbers): one hash.
        const double cantidad = c.Cantidad == 0 ? 0.0 : c.Cantidad;
        quint64 bits = 0;
        std::memcpy(&bits, &cantidad, sizeof bits);
        mezclar(bits);
        return size_t(h);
    }
};

// An order line as the checks, calculation and re-post hold it: its fields by position, so
// that no rule searches a name for each line. A re-post fills it from its result through the
// result's column positions, found once; a single line's rules fill it from the window's map
// and give back to the map the fields they set.
struct TLineasPedido::TLinea
{
    enum Campo : int {
        NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Version, Descripcion, DescripcionAmpliada,
        Cantidad, FechaEntrega, Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, PorcentajeRgo, Estado,
        NumeroOrden, NumeroOferta, FechaEntregaJIT, CodigoPromocion, TipoComision, Comision, NumeroCampos
    };
    static const std::array<QString, NumeroCampos>& Nombres()
    {
        static const std::array<QString, NumeroCampos> nombres = {
            QStringLiteral("NumeroRegistro"), QStringLiteral("Linea"),         QStringLiteral("Fecha"),
            QStringLiteral("CodigoCliente"),  QStringLiteral("CodigoArticulo"), QStringLiteral("Version"),
            QStringLiteral("Descripcion"),    QStringLiteral("DescripcionAmpliada"), QStringLiteral("Cantidad"),
            QStringLiteral("FechaEntrega"),   QStringLiteral("Precio"),        QStringLiteral("Dto1"),
            QStringLiteral("Dto2"),           QStringLiteral("Dto3"),          QStringLiteral("Importe"),
            QStringLiteral("PorcentajeIVA"),  QStringLiteral("PorcentajeRgo"), QStringLiteral("Estado"),
            QStringLiteral("NumeroOrden"),    QStringLiteral("NumeroOferta"),  QStringLiteral("FechaEntregaJIT"),
            QStringLiteral("CodigoPromocion"), QStringLiteral("TipoComision"), QStringLiteral("Comision")};
        return nombres;
    }
    // The field of a column name in any case (the engines answer names their way); -1: none.
    static int CampoDe(const QString& Nombre)
    {
        const auto& nombres = Nombres();
        for (int i = 0; i < NumeroCampos; ++i)
            if (nombres[i].compare(Nombre, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    std::array<QVariant, NumeroCampos> Valores;
    // The fields a rule set (bit per field): what goes back to the window's map.
    quint32 Puestos = 0;

    const QVariant& operator[](Campo c) const { return Valores[c]; }
    double Numero(Campo c) const { return NumeroValor(Valores[c]); }
    QString Texto(Campo c) const { return TextoValor(Valores[c]); }
    void Poner(Campo c, const QVariant& v)
    {
        Valores[c] = v;
        Puestos |= 1u << c;
    }

    static TLinea DeMapa(const QVariantMap& Fila)
    {
        TLinea l;
        for (int i = 0; i < NumeroCampos; ++i)
            l.Valores[i] = CampoDocumentoVenta(Fila, Nombres()[i]);
        return l;
    }
    void AMapa(QVariantMap& Fila) const
    {
        for (int i = 0; i < NumeroCampos; ++i)
            if (Puestos & (1u << i))
                Fila.insert(Nombres()[i], Valores[i]);
    }
};

// The order's header fields the line rules read, taken once (a re-post reads them for every
// line).
struct TLineasPedido::TCabecera
{
    int Numero = 0;
    QVariant Cliente;  // as the header holds it: what the lines take
    int CodigoCliente = 0;
    QVariant Fecha;
    QDateTime FechaHora;
    int Moneda = 0;
    double Cambio = 0;
    int Agente = 0;
    QString DireccionEnvio;

    static TCabecera DeMapa(const QVariantMap& Fila)
    {
        TCabecera c;
        c.Numero = static_cast<int>(NumeroDocumentoVenta(Fila, QStringLiteral("NumeroRegistro")));
        c.Cliente = CampoDocumentoVenta(Fila, QStringLiteral("CodigoCliente"));
        c.CodigoCliente = static_cast<int>(NumeroValor(c.Cliente));
        c.Fecha = CampoDocumentoVenta(Fila, QStringLiteral("Fecha"));
        c.FechaHora = c.Fecha.toDateTime();
        c.Moneda = static_cast<int>(NumeroDocumentoVenta(Fila, QStringLiteral("CodigoMoneda")));
        c.Cambio = NumeroDocumentoVenta(Fila, QStringLiteral("Cambio"));
        c.Agente = static_cast<int>(NumeroDocumentoVenta(Fila, QStringLiteral("CodigoAgente")));
        c.DireccionEnvio = TextoDocumentoVenta(Fila, QStringLiteral("CodigoDireccionEnvio"));
        return c;
    }
};

struct TLineasPedido::TDatos
{
    TXOQDatabase* db;
    TMDFacturacion& facturacion;
    TMDPedidos& pedidos;
    // The order module's stock service: the specifications a pass remembers serve the module's
    // own questions and these rules alike.
    TMDAlmacen& almacen;
    TSqlConnection& Conexion() { return db->Conexion(); }
    bool recordar = false;
    QHash<TClaveRecordada, QVariant> recordados;
    // The shipped and pending quantities of each line a re-post read with the lines.
    QHash<TClaveLinea, double> enviadas, pendientes;
    // A re-post checks the customer's risk once, after all its lines are written.
    bool repostando = false;
    // The totals (cancelled lines out) of the header figures being computed: carriage and net
    // weight answer from one computation (set only inside FigurasCabecera).
    std::optional<TTotalesPedido> totalesFiguras;
    bool enFiguras = false;
    // The header a re-post or the header figures read once for all their steps (none of them
    // writes the header before its last reader, the carriage).
    std::optional<QVariantMap> cabeceraLeida;
};

TLineasPedido::TLineasPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos)
    : Confirmar([](const QString& Pregunta) { return Confirmado(Pregunta); })
    , AsignaEstadoOfertadaLOferta([](int NumeroOferta, int LineaOferta) {
        TEstadosOfertaPedido* ofertas = EstadosOfertaPedidoPrograma();
        return !ofertas || ofertas->AsignaEstadoOfertadaLineas({{NumeroOferta, LineaOferta}});
    })
    , AsignaEstadoOferta([](int NumeroOferta) {
        TEstadosOfertaPedido* ofertas = EstadosOfertaPedidoPrograma();
        return !ofertas || ofertas->AsignaEstadoOfertas({NumeroOferta});
    })
    , d(new TDatos{Database, Facturacion, Pedidos, Pedidos.Almacen(), false, {}, {}, {}, false, {}, false})
{
}

TLineasPedido::~TLineasPedido() = default;

template <typename F> QVariant TLineasPedido::Recordado(const TClaveRecordada& Clave, F&& Leer)
{
    if (!d->recordar)
        return Leer();
    const auto it = d->recordados.constFind(Clave);
    if (it != d->recordados.constEnd())
        return *it;
    const QVariant v = Leer();
    d->recordados.insert(Clave, v);
    return v;
}

void TLineasPedido::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

QString TLineasPedido::ParametroPedidos(const QString& Campo)
{
    return TextoValor(ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT %1 FROM PARAPEDI").arg(Campo)));
}

QString TLineasPedido::ModalidadIVASerie(int NumeroRegistro)
{
    return ParametroPedidos(QStringLiteral("Series")) == QLatin1String("SI")
               ? d->facturacion.CalculaModalidadIVASerie(NumeroRegistro)
               : QString();
}

QVariantMap TLineasPedido::LeerCabecera(int NumeroRegistro)
{
    if (d->cabeceraLeida &&
        NumeroDocumentoVenta(*d->cabeceraLeida, QStringLiteral("NumeroRegistro")) == NumeroRegistro)
        return *d->cabeceraLeida;
    return FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
}

QVariantMap TLineasPedido::LeerLinea(int NumeroRegistro, int Linea)
{
    return FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                            {NumeroRegistro, Linea});
}

// ---------------------------------------------------------------------------------------------
// Pure rules

double TLineasPedido::CantidadPrecio(double Cantidad, double LoteOptimo, bool RangosPorLoteOptimo)
{
    if (!RangosPorLoteOptimo || LoteOptimo < 1)
        return Cantidad;
    const qint64 lote = static_cast<qint64>(std::trunc(LoteOptimo));
    const qint64 entera = static_cast<qint64>(std::trunc(Cantidad));
    return entera % lote == 0 ? LoteOptimo : Cantidad;
}

QList<double> TLineasPedido::RepartoLoteOptimo(double Total, double LoteOptimo)
{
    if (LoteOptimo < 1)
        return {Total};
    const double lotes = std::trunc(Total / LoteOptimo);
    if (lotes <= 0)
        return {Total};
    const double primera = lotes * LoteOptimo;
    const double resto = Total - primera;
    return resto > 0 ? QList<double>{primera, resto} : QList<double>{primera};
}

QDateTime TLineasPedido::FechaEntregaDesdeJIT(const QDateTime& FechaEntregaJIT, int DiasTransito)
{
    return FechaEntregaJIT.addDays(-DiasTransito);
}

bool TLineasPedido::EsFinDeSemana(const QDateTime& Fecha)
{
    return Fecha.date().dayOfWeek() >= 6;
}

// ---------------------------------------------------------------------------------------------
// Numbering and questions

int TLineasPedido::SiguienteLinea(int NumeroRegistro)
{
    const int ultima = ValorDocumentoVenta(d->Conexion(),
                                         QStringLiteral("SELECT MAX(Linea) FROM LPEDIDO WHERE NumeroRegistro = ? "
                                                        "AND Linea BETWEEN 1 AND ?"),
                                         {NumeroRegistro, kUltimaLineaEntrada})
                           .toInt();
    return ultima >= kUltimaLineaEntrada ? -1 : ultima + 1;
}

QVariantMap TLineasPedido::LineaNueva(int NumeroRegistro)
{
    const int linea = SiguienteLinea(NumeroRegistro);
    if (linea < 0)
        return {};
    const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
    return {{"NumeroRegistro", NumeroRegistro},
            {"Linea", linea},
            {"Estado", ParametroPedidos(QStringLiteral("SituacionPedido"))},
            {"CodigoCliente", CampoDocumentoVenta(cabecera, QStringLiteral("CodigoCliente"))},
            {"Fecha", CampoDocumentoVenta(cabecera, QStringLiteral("Fecha"))}};
}

QStringList TLineasPedido::PreguntasEdicion(int NumeroRegistro, const QVariantMap& Linea)
{
    return PreguntasEdicionLinea(NumeroRegistro, TLinea::DeMapa(Linea));
}

QStringList TLineasPedido::PreguntasEdicionLinea(int NumeroRegistro, const TLinea& Linea)
{
    using L = TLinea;
    QStringList preguntas;
    if (Linea.Texto(L::Estado) == kEstadoTerminado)
        preguntas << QStringLiteral("La línea de pedido está completamente servida. ¿Desea continuar en cualquier caso?");
    if (Linea.Numero(L::NumeroOrden) != 0)
        preguntas << QStringLiteral("¡La línea tiene una OF asociada!. ¿Desea continuar con la edición?");
    if (!Linea.Texto(L::CodigoPromocion).isEmpty())
        preguntas << QStringLiteral("La línea de pedido tiene una promoción aplicada. ¿Desea continuar en cualquier caso?");
    const int linea = static_cast<int>(Linea.Numero(L::Linea));
    const auto recordada = d->pendientes.constFind({NumeroRegistro, linea});
    const double pendiente = recordada != d->pendientes.constEnd()
                                 ? *recordada
                                 : d->almacen.CantidadPteEnviarPedido(NumeroRegistro, linea);
    if (Linea.Numero(L::Cantidad) > pendiente)
        preguntas << QStringLiteral("La línea se ha servido parcialmente. ¿Desea continuar en cualquier caso?");
    return preguntas;
}

// ---------------------------------------------------------------------------------------------
// Checks

TComprobacionLineaPedido TLineasPedido::ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                                       const QVariantMap& Anterior, TEstadoLineaPedido& Estado)
{
    TLinea linea = TLinea::DeMapa(Linea);
    TComprobacionLineaPedido r =
        ComprobarCampos(TCabecera::DeMapa(Cabecera), linea, Anterior.isEmpty(),
                        TextoDocumentoVenta(Anterior, QStringLiteral("CodigoArticulo")), Estado);
    linea.AMapa(Linea);
    // The risk of each line is left to the end of a re-post (the running risk holds them all).
    if (!r.PedirLoteOptimo &&
        (Estado.CampoSeleccionado == QLatin1String("Importe") || Estado.CampoSeleccionado.isEmpty()) &&
        linea.Numero(TLinea::Importe) != 0 && !d->repostando)
        ComprobarRiesgo(Cabecera, Linea, Anterior, r);
    return r;
}

TComprobacionLineaPedido TLineasPedido::ComprobarCampos(const TCabecera& Cabecera, TLinea& Linea, bool Nueva,
                                                        const QString& ArticuloAnterior, TEstadoLineaPedido& Estado)
{
    using L = TLinea;
    TComprobacionLineaPedido r;
    const QString& s = Estado.CampoSeleccionado;
    const bool grabando = s.isEmpty();
    const int numero = Cabecera.Numero;
    const int linea = static_cast<int>(Linea.Numero(L::Linea));
    const bool cambioArticulo = Linea.Texto(L::CodigoArticulo) != ArticuloAnterior;
    double enviada = 0;
    if (s == QLatin1String("Estado") || grabando || (!Nueva && s == QLatin1String("CodigoArticulo") && cambioArticulo)) {
        const auto recordada = d->enviadas.constFind({numero, linea});
        enviada = recordada != d->enviadas.constEnd()
                      ? *recordada
                      : d->pedidos.Comun().CantidadEnviadaPedido(numero, linea);
    }
    if (s == QLatin1String("CodigoArticulo") || grabando)
        ComprobarArticulo(Cabecera, Linea, Nueva, ArticuloAnterior, Estado, enviada, r);
    if (r.PedirLoteOptimo)
        return r;
    if (Nueva && grabando && Linea.Texto(L::CodigoArticulo).isEmpty() && Linea.Numero(L::Cantidad) == 0)
        Linea.Poner(L::Estado, kEstadoTerminado);
    ComprobarFechas(Cabecera, Linea, Estado, r);
    if ((s == QLatin1String("Cantidad") || grabando) && Linea.Numero(L::Cantidad) != 0) {
        const QString articulo = Linea.Texto(L::CodigoArticulo);
        const double minima = NumeroValor(Recordado({'N', 0, articulo}, [&] {
            return ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT CantidadMinimaEnvio FROM ARTICULO WHERE Codigo = ?"),
                                     {articulo});
        }));
        if (minima != 0 && minima > Linea.Numero(L::Cantidad))
            r.Avisos << QStringLiteral("La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo ") +
                            articulo;
    }
    if (r.Valida() && (s == QLatin1String("Estado") || grabando) && Linea.Texto(L::Estado) == kEstadoAnulado && enviada > 0)
        r.Errores << QStringLiteral("¡No se puede anular un pedido parcial o totalmente servido, introduzca una nueva "
                                    "linea con la cantidad anulada!");
    if (r.Valida())
        CalcularCampos(Cabecera, Linea, Estado);
    return r;
}

void TLineasPedido::ComprobarArticulo(const TCabecera& Cabecera, TLinea& Linea, bool Nueva,
                                      const QString& ArticuloAnterior, TEstadoLineaPedido& Estado, double Enviada,
                                      TComprobacionLineaPedido& R)
{
    using L = TLinea;
    const QString tecleado = Linea.Texto(L::CodigoArticulo);
    if (!Nueva && tecleado != ArticuloAnterior && Enviada > 0)
        R.Avisos << QStringLiteral("¡La línea está parcial o totalmente servida!");
    if (tecleado.isEmpty())
        return;
    const int cliente = Cabecera.CodigoCliente;
    const QString codigo = Recordado({'X', cliente, tecleado}, [&] {
                               QString c;
                               return d->almacen.ExisteCodigoClienteArticulo(cliente, tecleado, c) ? QVariant(c) : QVariant();
                           }).toString();
    if (codigo.isEmpty()) {
        if (!d->almacen.AltaArticulo(tecleado)) {
            R.Errores << QStringLiteral("¡ No existe el artículo ") + tecleado + QStringLiteral(" !");
            return;
        }
        Linea.Poner(L::CodigoArticulo, tecleado);
        Linea.Poner(L::Descripcion, ValorDocumentoVenta(d->Conexion(), "SELECT Descripcion FROM ARTICULO WHERE Codigo = ?",
                                                     {tecleado}));
        Linea.Poner(L::PorcentajeIVA, d->almacen.PorcentajeIVAVenta(cliente, tecleado, {}));
        return;
    }
    Linea.Poner(L::CodigoArticulo, codigo);
    const QVariantMap articulo = Recordado({'A', 0, codigo}, [&] {
                                     return QVariant(FilaDocumentoVenta(
                                         d->Conexion(), QStringLiteral("SELECT Version, TextoAviso FROM ARTICULO WHERE Codigo = ?"),
                                         {codigo}));
                                 }).toMap();
    if (!Estado.CampoSeleccionado.isEmpty() && Estado.CamposModificados.contains("CodigoArticulo") &&
        d->almacen.Parametros().ControlVersion == QLatin1String("SI"))
        Linea.Poner(L::Version, CampoDocumentoVenta(articulo, QStringLiteral("Version")));
    R.TextoAviso = TextoDocumentoVenta(articulo, QStringLiteral("TextoAviso"));
    if (Nueva && Estado.CampoSeleccionado == QLatin1String("CodigoArticulo") && codigo != Estado.CodigoArticuloAnterior &&
        d->pedidos.TieneRangosPorLoteOptimoEnEspecificacionesArticulo(codigo, cliente)) {
        if (Confirmar(QStringLiteral("El artículo ") + codigo +
                      QStringLiteral(" tiene rangos por lote optimo para este cliente. ¿Desea introducir la cantidad "
                                     "completa a continuación? En caso contrario deberá introducir las líneas manualmente.")))
            R.PedirLoteOptimo = true;
        else
            Estado.CodigoArticuloAnterior = codigo;
    }
}

void TLineasPedido::ComprobarFechas(const TCabecera& Cabecera, TLinea& Linea, const TEstadoLineaPedido& Estado,
                                    TComprobacionLineaPedido& R)
{
    using L = TLinea;
    const QString& s = Estado.CampoSeleccionado;
    const QDate pedido = Cabecera.FechaHora.date();
    const auto comprobar = [&](L::Campo campo, const QString& menor, const QString& finDeSemana) {
        const QVariant& v = Linea[campo];
        if (!R.Valida() || !(s.isEmpty() || s == TLinea::Nombres()[campo]) || !FechaPuesta(v))
            return;
        const QDateTime fecha = v.toDateTime();
        if (fecha.date() < pedido)
            R.Errores << menor;
        else if (EsFinDeSemana(fecha))
            R.Informaciones << finDeSemana;
    };
    comprobar(L::FechaEntrega, QStringLiteral("¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!"),
              QStringLiteral("La Fecha de Entrega es Sábado o Domingo"));
    comprobar(L::FechaEntregaJIT, QStringLiteral("¡La Fecha de Entrega JIT no puede ser menor que la Fecha del Pedido!"),
              QStringLiteral("La Fecha de Entrega JIT es Sábado o Domingo"));
    const QVariant& jit = Linea[L::FechaEntregaJIT];
    if (s == QLatin1String("FechaEntregaJIT") && FechaPuesta(jit)) {
        const int dias = d->pedidos.CalculaDiasTransito(Cabecera.CodigoCliente, Cabecera.DireccionEnvio);
        Linea.Poner(L::FechaEntrega, FechaEntregaDesdeJIT(jit.toDateTime(), dias));
    }
}

void TLineasPedido::ComprobarRiesgo(const QVariantMap& Cabecera, const QVariantMap& Linea, const QVariantMap& Anterior,
                                    TComprobacionLineaPedido& R)
{
    R.Avisos << d->facturacion.AvisosRiesgoLinea(static_cast<int>(NumeroDocumentoVenta(Cabecera, QStringLiteral("CodigoCliente"))),
                                                 NumeroDocumentoVenta(Cabecera, QStringLiteral("Cambio")), Linea, Anterior);
}

void TLineasPedido::ComprobarRiesgoPedido(const TCabecera& Cabecera, QStringList& Avisos)
{
    Avisos << d->facturacion.AvisosRiesgoLinea(Cabecera.CodigoCliente, Cabecera.Cambio, {}, {});
}

// ---------------------------------------------------------------------------------------------
// Calculation

void TLineasPedido::CalculoLineaPedido(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedido& Estado)
{
    TLinea linea = TLinea::DeMapa(Linea);
    CalcularCampos(TCabecera::DeMapa(Cabecera), linea, Estado);
    linea.AMapa(Linea);
}

void TLineasPedido::CalcularCampos(const TCabecera& Cabecera, TLinea& Linea, TEstadoLineaPedido& Estado)
{
    using L = TLinea;
    if (Estado.EsImportacion)
        return;
    if (Linea.Texto(L::Estado).isEmpty())
        Linea.Poner(L::Estado, kEstadoPendiente);
    Linea.Poner(L::CodigoCliente, Cabecera.Cliente);
    Linea.Poner(L::Fecha, Cabecera.Fecha);
    const QString& forzado = Estado.ForzadoRecalculoLineasPedido;
    if (forzado == QLatin1String("NO"))
        return;
    const bool todo = forzado == QLatin1String("SI");
    const QString& s = Estado.CampoSeleccionado;
    const auto cambiado = [&](const char* campo) { return Estado.CamposModificados.contains(QLatin1String(campo)); };
    const int cliente = Cabecera.CodigoCliente;
    const QString articulo = Linea.Texto(L::CodigoArticulo);
    if (todo || (s == QLatin1String("CodigoArticulo") && cambiado("CodigoArticulo"))) {
        const QVariant e = Recordado({'E', cliente, articulo}, [&] {
            return d->almacen.MirarEspecificacionCliente(cliente, articulo, "Descripcion;DescripcionAmpliada;Version");
        });
        if (!e.isNull()) {
            const QVariantList l = ListaEspecificacion(e);
            Linea.Poner(L::Descripcion, TextoValor(l.value(0)));
            if (EsSI(TextoValor(Recordado({'V'}, [&] {
                    return ValorDocumentoVenta(d->Conexion(), "SELECT IncorporarDAmpliadaVenta FROM PARAGENE");
                }))))
                Linea.Poner(L::DescripcionAmpliada, TextoValor(l.value(1)));
            if (d->almacen.Parametros().ControlVersion == QLatin1String("SI"))
                Linea.Poner(L::Version, TextoValor(l.value(2)));
        }
        Linea.Poner(L::Precio, 0.0);
        if (!Estado.CamposModificados.contains("Precio"))
            Estado.CamposModificados << QStringLiteral("Precio");
    }
    // A line copied from a quote keeps the quote's price and taxes unless forced.
    const bool deOferta = Linea.Numero(L::NumeroOferta) != 0;
    if (todo || (!deOferta && ((s == QLatin1String("Cantidad") && cambiado("Cantidad")) ||
                               (s == QLatin1String("CodigoArticulo") && cambiado("CodigoArticulo"))))) {
        const int numero = Cabecera.Numero;
        const QString modalidad = Recordado({'M', numero}, [&] { return ModalidadIVASerie(numero); }).toString();
        const double cantidad = Linea.Numero(L::Cantidad);
        Linea.Poner(L::PorcentajeIVA, Recordado({'I', cliente, articulo, modalidad}, [&] { return d->almacen.PorcentajeIVAVenta(cliente, articulo, modalidad); }));
        Linea.Poner(L::PorcentajeRgo, Recordado({'R', cliente, articulo, modalidad}, [&] { return d->almacen.PorcentajeRgoVenta(cliente, articulo, modalidad); }));
        Linea.Poner(L::TipoComision, Recordado({'T', 0, articulo}, [&] { return d->almacen.TipoComisionVenta(articulo); }));
        const int agente = Cabecera.Agente;
        Linea.Poner(L::Comision, Recordado({'C', cliente, articulo, modalidad, agente, cantidad}, [&] {
                        return d->almacen.ComisionVenta(cliente, agente, articulo, cantidad, Cabecera.FechaHora);
                    }));
        const double lote = NumeroValor(Recordado({'L', 0, articulo}, [&] {
            return ValorDocumentoVenta(d->Conexion(), "SELECT LoteOptimo FROM ARTICULO WHERE Codigo = ?", {articulo});
        }));
        const bool rangos = Recordado({'G', cliente, articulo}, [&] {
                                return d->pedidos.TieneRangosPorLoteOptimoEnEspecificacionesArticulo(articulo, cliente);
                            }).toBool();
        PrecioLinea(Cabecera, Linea, CantidadPrecio(cantidad, lote, rangos));
    }
    if (todo || cambiado("Cantidad") || cambiado("Precio") || cambiado("Dto1") || cambiado("Dto2") || cambiado("Dto3"))
        Linea.Poner(L::Importe, ImporteLinea(Cabecera, Linea));
}

// The amount of the line in the order's currency (whose decimals a re-post reads once).
double TLineasPedido::ImporteLinea(const TCabecera& Cabecera, const TLinea& Linea)
{
    using L = TLinea;
    const int moneda = Cabecera.Moneda;
    const int decimales = Recordado({'D', moneda}, [&] {
                              return ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : 0;
                          }).toInt();
    return ImporteLineaDecimales(Linea.Numero(L::Cantidad), Linea.Numero(L::Precio), Linea.Numero(L::Dto1), Linea.Numero(L::Dto2),
                                 Linea.Numero(L::Dto3), decimales);
}

// Price and discounts of the customer's ranges for the price quantity, then the stock alert.
void TLineasPedido::PrecioLinea(const TCabecera& Cabecera, TLinea& Linea, double CantidadPrecio)
{
    using L = TLinea;
    const int cliente = Cabecera.CodigoCliente;
    const QString articulo = Linea.Texto(L::CodigoArticulo);
    const QVariant rango = Recordado({'P', cliente, articulo, {}, 0, CantidadPrecio}, [&] {
        return d->almacen.MirarEspecificacionRangoCliente(cliente, articulo, Cabecera.FechaHora, CantidadPrecio,
                                                          Cabecera.Cambio);
    });
    if (!rango.isNull()) {
        const QVariantList l = ListaEspecificacion(rango);
        Linea.Poner(L::Precio, NumeroValor(l.value(0)));
        Linea.Poner(L::Dto1, NumeroValor(l.value(1)));
        Linea.Poner(L::Dto2, NumeroValor(l.value(2)));
        Linea.Poner(L::Dto3, NumeroValor(l.value(3)));
    }
    d->almacen.ComprobacionAlertaStockArticulo(articulo, {}, Linea.Texto(L::Version), {}, {}, Linea.Numero(L::Cantidad));
}

// ---------------------------------------------------------------------------------------------
// Header figures

bool TLineasPedido::GenerarLineasImpuestoEcologicoPedido(int NumeroRegistro, QString& Error)
{
    return GenerarLineasImpuestoEcologicoPedido(NumeroRegistro, nullptr, Error);
}

bool TLineasPedido::GenerarLineasImpuestoEcologicoPedido(int NumeroRegistro, const QList<TLinea>* EnMano,
                                                         QString& Error)
{
    if (d->facturacion.ParametroTexto(QStringLiteral("TieneImpuestoEcologico")) != QLatin1String("SI"))
        return true;
    const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
    TDocumentoEcotasa documento;
    documento.TablaLineas = QStringLiteral("LPEDIDO");
    documento.ColumnaNumero = QStringLiteral("NumeroRegistro");
    documento.Numero = NumeroRegistro;
    documento.CodigoCliente = static_cast<int>(NumeroDocumentoVenta(cabecera, QStringLiteral("CodigoCliente")));
    documento.Fecha = CampoDocumentoVenta(cabecera, QStringLiteral("Fecha")).toDateTime();
    documento.CodigoMoneda = static_cast<int>(NumeroDocumentoVenta(cabecera, QStringLiteral("CodigoMoneda")));
    documento.ModalidadIVASerie = d->facturacion.CalculaModalidadIVASerie(NumeroRegistro);
    documento.EstadoExcluido = kEstadoAnulado;
    if (!EnMano)
        return GenerarLineasImpuestoEcologico(d->db, d->almacen, documento, Error);
    QList<TLineaEcotasa> lineas;
    lineas.reserve(EnMano->size());
    for (const TLinea& l : *EnMano)
        lineas << TLineaEcotasa{l.Texto(TLinea::CodigoArticulo), l[TLinea::Cantidad], l.Texto(TLinea::Estado)};
    return GenerarLineasImpuestoEcologico(d->db, d->almacen, documento, lineas, Error);
}

bool TLineasPedido::CalculoPortes(int NumeroRegistro, QString& Error)
{
    TSqlConnection& c = d->Conexion();
    const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
    const QVariantMap cliente = FilaDocumentoVenta(
        c, QStringLiteral("SELECT PortesPagadosDesde, TipoPortes FROM CLIENTE WHERE Codigo = ?"),
        {CampoDocumentoVenta(cabecera, QStringLiteral("CodigoCliente"))});
    double desde = NumeroDocumentoVenta(cliente, QStringLiteral("PortesPagadosDesde"));
    const QString tipoCliente = TextoDocumentoVenta(cliente, QStringLiteral("TipoPortes"));
    const QVariantMap general =
        FilaDocumentoVenta(c, QStringLiteral("SELECT TipoPortesVenta, PortesPagadosDesdeVenta FROM PARAGENE"), {});
    const QString tipoGeneral = TextoDocumentoVenta(general, QStringLiteral("TipoPortesVenta"));
    if (tipoCliente.isEmpty() && desde == 0)
        desde = NumeroDocumentoVenta(general, QStringLiteral("PortesPagadosDesdeVenta"));
    QString tipo = QStringLiteral("Pagados");
    double importe = NumeroDocumentoVenta(cabecera, QStringLiteral("ImportePortes"));
    if (tipoCliente != QLatin1String("Pagados")) {
        TTotalesPedido totales;
        if (!TotalesSinAnulados(NumeroRegistro, totales)) {
            Error = d->pedidos.Comun().MsgCallBack;
            return false;
        }
        if (desde > 0 && totales.BaseImponible >= TImporte::DeDouble(desde))
            importe = 0;
        else
            tipo = tipoCliente.isEmpty() ? tipoGeneral : tipoCliente;
    } else {
        importe = 0;
    }
    if (tipo == TextoDocumentoVenta(cabecera, QStringLiteral("TipoPortes")))
        return true;
    const TSqlResult r = c.Execute(
        QStringLiteral("UPDATE PEDIDO SET TipoPortes = ?, ImportePortes = ? WHERE NumeroRegistro = ?"),
        {tipo, importe, NumeroRegistro});
    if (!r.ok)
        Error = QStringLiteral("¡El tipo de portes no ha sido reasignado!");
    return r.ok;
}

bool TLineasPedido::CalculoPesoNeto(int NumeroRegistro, QString& Error)
{
    TTotalesPedido totales;
    if (!TotalesSinAnulados(NumeroRegistro, totales)) {
        Error = QStringLiteral("¡El peso neto no ha sido calculado!");
        return false;
    }
    const TSqlResult r = d->Conexion().Execute(QStringLiteral("UPDATE PEDIDO SET PesoNeto = ? WHERE NumeroRegistro = ?"),
                                               {totales.PesoNeto.ADouble(), NumeroRegistro});
    if (!r.ok)
        Error = QStringLiteral("¡El peso neto no ha sido calculado!");
    return r.ok;
}

// The order's totals with its cancelled lines out; inside FigurasCabecera computed once for
// the carriage and the net weight (the lines do not change between them).
bool TLineasPedido::TotalesSinAnulados(int NumeroRegistro, TTotalesPedido& Totales)
{
    if (d->enFiguras && d->totalesFiguras) {
        Totales = *d->totalesFiguras;
        return true;
    }
    if (!d->pedidos.CalculaTotalesPedido(NumeroRegistro, QStringLiteral("ExcluirAnulados"), Totales))
        return false;
    if (d->enFiguras)
        d->totalesFiguras = Totales;
    return true;
}

// The totals of the database's order totals function, computed by the same calculation from
// the lines held (cancelled ones out: the state compared exactly, as that function compares it)
// with their articles' net mass, and the generated lines, which the eco-tax step has just
// written, read.
bool TLineasPedido::TotalesDeLineas(int NumeroRegistro, const QList<TLinea>& Lineas, TTotalesPedido& Totales,
                                    QString& Error)
{
    TSqlConnection& c = d->Conexion();
    TContextoTotalesVenta contexto;
    Error = contexto.Leer(c);
    if (!Error.isEmpty())
        return false;
    const auto anulada = [](const TLinea& l) { return l.Texto(TLinea::Estado) == kEstadoAnulado; };
    // The net mass of each article: from the article's row the pass remembers, else read (by
    // code, case ignored, as the database's join compares codes).
    QHash<QString, QVariant> masaDe; // by the lines' own spelling
    QStringList porLeer;
    QSet<QString> vistos;
    for (const TLinea& l : Lineas) {
        const QString a = l.Texto(TLinea::CodigoArticulo);
        if (anulada(l) || vistos.contains(a))
            continue;
        vistos.insert(a);
        // No mass remembered (no row of that very code, or a null mass): read.
        QVariantMap recordado;
        const QVariant masa = d->almacen.ArticuloRecordado(a, {QStringLiteral("MasaNeta")}, recordado)
                                  ? recordado.value(QStringLiteral("MasaNeta"))
                                  : QVariant();
        if (!masa.isNull())
            masaDe.insert(a, masa);
        else
            porLeer << a;
    }
    QHash<QString, QVariant> masas;
    for (const QVariantList& trozo : TrozosLista(porLeer)) {
        const TSqlResult r = c.Execute(QStringLiteral("SELECT Codigo, MasaNeta FROM ARTICULO WHERE Codigo IN (%1)")
                                           .arg(MarcadoresLista(int(trozo.size()))),
                                       trozo);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const auto& f : r.rows)
            masas.insert(SqlEngineRules::Lower(TextoValor(f[0])), f[1]);
    }
    for (const QString& a : std::as_const(porLeer))
        masaDe.insert(a, masas.value(SqlEngineRules::Lower(a)));
    // An order's lines repeat their amounts, rates, quantities and masses: each float value is
    // made an exact amount once.
    QHash<double, TImporte> importes;
    const auto importe = [&importes](const QVariant& v) {
        if (v.typeId() != QMetaType::Double)
            return TImporte::DeVariant(v);
        const double x = v.toDouble();
        auto it = importes.constFind(x);
        if (it == importes.constEnd())
            it = importes.insert(x, TImporte::DeVariant(v));
        return *it;
    };
    QList<TLineaTotalesVenta> lineas;
    lineas.reserve(Lineas.size() + 4);
    for (const TLinea& l : Lineas)
        if (!anulada(l))
            lineas << TLineaTotalesVenta{l[TLinea::Linea].toInt(), importe(l[TLinea::Importe]),
                                         importe(l[TLinea::PorcentajeIVA]), importe(l[TLinea::PorcentajeRgo]),
                                         importe(l[TLinea::Cantidad]),
                                         importe(masaDe.value(l.Texto(TLinea::CodigoArticulo)))};
    const TSqlResult generadas = c.Execute(
        QStringLiteral("SELECT %1 FROM LPEDIDO L LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "WHERE L.NumeroRegistro = ? AND L.Linea >= ? AND COALESCE(L.Estado, '') <> ? ORDER BY L.Linea")
            .arg(TContextoTotalesVenta::ColumnasLinea().join(QStringLiteral(", "))),
        {NumeroRegistro, kPrimeraLineaEcotasa, kEstadoAnulado});
    if (!generadas.ok) {
        Error = generadas.error;
        return false;
    }
    for (const auto& f : generadas.rows)
        lineas << LineaTotalesVentaDe(f);
    const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
    QVector<QVariant> entradas;
    for (const QString& columna : TContextoTotalesVenta::ColumnasCabecera(QStringLiteral("P")))
        entradas << (columna.startsWith(QLatin1String("P.")) ? CampoDocumentoVenta(cabecera, columna.mid(2))
                                                             : QVariant(0));
    const TTotalesVenta t = contexto.Totales(NumeroRegistro, CampoDocumentoVenta(cabecera, QStringLiteral("CodigoMoneda")),
                                             entradas, lineas);
    // Through the function's text, as the totals read from the database arrive.
    LeerTotalesPedido(TextoTotalesPedido(t), Totales);
    return true;
}

// What every change of the lines causes on the header, in this order.
bool TLineasPedido::FigurasCabecera(int NumeroRegistro, bool Ecotasa, QString& Error)
{
    return FigurasCabecera(NumeroRegistro, Ecotasa, nullptr, Error);
}

bool TLineasPedido::FigurasCabecera(int NumeroRegistro, bool Ecotasa, const QList<TLinea>* EnMano, QString& Error)
{
    const bool cabeceraDelPaso = d->cabeceraLeida.has_value();
    if (!cabeceraDelPaso)
        d->cabeceraLeida = LeerCabecera(NumeroRegistro);
    const auto olvidarCabecera = qScopeGuard([this, cabeceraDelPaso] {
        if (!cabeceraDelPaso)
            d->cabeceraLeida.reset();
    });
    Paso("ecotasa");
    if (Ecotasa && !GenerarLineasImpuestoEcologicoPedido(NumeroRegistro, EnMano, Error))
        return false;
    d->enFiguras = true;
    d->totalesFiguras.reset();
    const auto fin = qScopeGuard([this] {
        d->enFiguras = false;
        d->totalesFiguras.reset();
    });
    Paso("portes");
    if (EnMano) {
        TTotalesPedido totales;
        if (!TotalesDeLineas(NumeroRegistro, *EnMano, totales, Error))
            return false;
        d->totalesFiguras = totales;
    }
    if (!CalculoPortes(NumeroRegistro, Error))
        return false;
    d->cabeceraLeida.reset(); // the carriage may have changed it
    Paso("peso");
    if (!CalculoPesoNeto(NumeroRegistro, Error))
        return false;
    Paso("estado");
    if (!d->pedidos.AsignaEstadoPedido(NumeroRegistro)) {
        Error = d->pedidos.Comun().MsgCallBack;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writes

namespace
{

bool EscribirLineaPedido(TSqlConnection& c, const QVariantMap& Linea, bool Nueva, QString& Error)
{
    return EscribirFilaDocumentoVenta(c, QStringLiteral("LPEDIDO"), kColumnasLineaPedido,
                                      {QStringLiteral("NumeroRegistro"), QStringLiteral("Linea")}, Linea, Nueva, Error);
}

} // namespace

bool TLineasPedido::GrabarLinea(int NumeroRegistro, QVariantMap& Linea, const QVariantMap& Anterior,
                                TEstadoLineaPedido& Estado, TResultadoLineaPedido& Resultado)
{
    const QVariantMap copia = Linea;
    TEstadoLineaPedido estado = Estado;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        return GrabarLineaEnTransaccion(NumeroRegistro, Linea, Anterior, estado, Resultado, true);
    });
    if (!ok) {
        Linea = copia;
        return false;
    }
    Estado = estado;
    Estado.CamposModificados.clear();
    return true;
}

bool TLineasPedido::GrabarLineaEnTransaccion(int NumeroRegistro, QVariantMap& Linea, const QVariantMap& Anterior,
                                             TEstadoLineaPedido& Estado, TResultadoLineaPedido& Resultado, bool Figuras)
{
    const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
    if (cabecera.isEmpty()) {
        Resultado.Error = QStringLiteral("¡ No existe el pedido %1 !").arg(NumeroRegistro);
        return false;
    }
    const bool nueva = Anterior.isEmpty();
    int linea = static_cast<int>(NumeroDocumentoVenta(Linea, QStringLiteral("Linea")));
    if (nueva && linea == 0) {
        linea = SiguienteLinea(NumeroRegistro);
        Linea.insert(QStringLiteral("Linea"), linea);
    }
    if (linea < 1 || (nueva && linea > kUltimaLineaEntrada)) {
        Resultado.Error = QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada);
        return false;
    }
    Linea.insert(QStringLiteral("NumeroRegistro"), NumeroRegistro);
    if (linea >= kPrimeraLineaEcotasa) {
        // A generated line is written as it stands: its post regenerates nothing.
        Paso("linea");
        return EscribirLineaPedido(d->Conexion(), Linea, nueva, Resultado.Error);
    }
    if (Estado.MotivoGrabacion != kMotivoLoteOptimo) {
        Estado.CampoSeleccionado.clear();
        const TComprobacionLineaPedido c = ComprobarLinea(cabecera, Linea, Anterior, Estado);
        Resultado.Avisos << c.Avisos << c.Informaciones;
        if (!c.Errores.isEmpty()) {
            Resultado.Error = c.Errores.join(QLatin1Char('\n'));
            return false;
        }
    }
    Paso("linea");
    if (!EscribirLineaPedido(d->Conexion(), Linea, nueva, Resultado.Error))
        return false;
    Resultado.Lineas << linea;
    return !Figuras || FigurasCabecera(NumeroRegistro, !Estado.EsImportacion, Resultado.Error);
}

bool TLineasPedido::GrabarLineaImportada(const QVariantMap& Cabecera, QVariantMap& Linea, TResultadoLineaPedido& Resultado)
{
    TEstadoLineaPedido estado;
    estado.EsImportacion = true;
    const TComprobacionLineaPedido c = ComprobarLinea(Cabecera, Linea, {}, estado);
    Resultado.Avisos << c.Avisos << c.Informaciones;
    if (!c.Errores.isEmpty()) {
        Resultado.Error = c.Errores.join(QLatin1Char('\n'));
        return false;
    }
    Linea.insert(QStringLiteral("NumeroRegistro"), CampoDocumentoVenta(Cabecera, QStringLiteral("NumeroRegistro")));
    const int primera = static_cast<int>(NumeroDocumentoVenta(Linea, QStringLiteral("Linea")));
    Paso("linea");
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [primera](int intento) { return primera + intento <= kUltimaLineaEntrada ? primera + intento : -1; },
        [&](qint64 numero) {
            Linea.insert(QStringLiteral("Linea"), static_cast<int>(numero));
            return InsertarFilaDocumentoVenta(d->Conexion(), QStringLiteral("LPEDIDO"), kColumnasLineaPedido, Linea);
        },
        kIntentosLineaImportada);
    if (r.SinNumero)
        throw std::runtime_error(
            QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada).toStdString());
    if (!r.Ok())
        throw std::runtime_error(r.Fallo.error.toStdString());
    Resultado.Lineas << static_cast<int>(r.Numero);
    return true;
}

bool TLineasPedido::GenerarLineaRangosLoteOptimo(int NumeroRegistro, const QString& CodigoArticulo, double Total,
                                                 TResultadoLineaPedido& Resultado)
{
    return EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        const QVariantMap cabecera = LeerCabecera(NumeroRegistro);
        const int cliente = static_cast<int>(NumeroDocumentoVenta(cabecera, QStringLiteral("CodigoCliente")));
        const double lote = NumeroValor(
            ValorDocumentoVenta(d->Conexion(), "SELECT LoteOptimo FROM ARTICULO WHERE Codigo = ?", {CodigoArticulo}));
        const QVariant e = d->almacen.MirarEspecificacionCliente(cliente, CodigoArticulo, "Descripcion;DescripcionAmpliada;Version");
        const QVariantList espec = e.isNull() ? QVariantList() : ListaEspecificacion(e);
        const QString modalidad = ModalidadIVASerie(NumeroRegistro);
        const QList<double> cantidades = RepartoLoteOptimo(Total, lote);
        for (int i = 0; i < cantidades.size(); ++i) {
            QVariantMap l = LineaNueva(NumeroRegistro);
            if (l.isEmpty()) {
                Resultado.Error = QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada);
                return false;
            }
            l.insert(QStringLiteral("CodigoArticulo"), CodigoArticulo);
            l.insert(QStringLiteral("Descripcion"), TextoValor(espec.value(0)));
            l.insert(QStringLiteral("DescripcionAmpliada"), TextoValor(espec.value(1)));
            l.insert(QStringLiteral("Version"), TextoValor(espec.value(2)));
            l.insert(QStringLiteral("Cantidad"), cantidades[i]);
            // The remainder is priced by itself; the whole lots by the lot when they are whole.
            const TCabecera campos = TCabecera::DeMapa(cabecera);
            TLinea calculada = TLinea::DeMapa(l);
            PrecioLinea(campos, calculada, i == 0 ? CantidadPrecio(cantidades[i], lote, true) : cantidades[i]);
            calculada.Poner(TLinea::Importe, ImporteLinea(campos, calculada));
            calculada.AMapa(l);
            l.insert(QStringLiteral("PorcentajeIVA"), d->almacen.PorcentajeIVAVenta(cliente, CodigoArticulo, modalidad));
            l.insert(QStringLiteral("PorcentajeRgo"), d->almacen.PorcentajeRgoVenta(cliente, CodigoArticulo, modalidad));
            TEstadoLineaPedido estado;
            estado.MotivoGrabacion = kMotivoLoteOptimo;
            if (!GrabarLineaEnTransaccion(NumeroRegistro, l, {}, estado, Resultado, true))
                return false;
        }
        return true;
    });
}

bool TLineasPedido::EliminarLinea(int NumeroRegistro, int Linea, const QString& MotivoGrabacion,
                                  TResultadoLineaPedido& Resultado)
{
    return EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        const QVariantMap linea = LeerLinea(NumeroRegistro, Linea);
        if (linea.isEmpty())
            return true;
        Paso("comprobacion");
        if (ValorDocumentoVenta(d->Conexion(),
                              "SELECT COUNT(*) FROM LALBARAN WHERE NumeroRegistro = ? AND LineaRegistro = ?",
                              {NumeroRegistro, Linea})
                .toInt() != 0) {
            Resultado.Error = QStringLiteral("¡No puede eliminar una línea parcial o totalmente servida!");
            return false;
        }
        const int oferta = static_cast<int>(NumeroDocumentoVenta(linea, QStringLiteral("NumeroOferta")));
        const QString clave = QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
        if (oferta != 0) {
            Paso("oferta");
            if (AsignaEstadoOfertadaLOferta &&
                !AsignaEstadoOfertadaLOferta(oferta, static_cast<int>(NumeroDocumentoVenta(linea, QStringLiteral("LineaOferta")))))
                Resultado.Avisos << QStringLiteral("El estado de la linea de la oferta asociada a la línea de pedido: ") +
                                        clave + QStringLiteral(" no ha sido actualizado a ofertada.");
            if (AsignaEstadoOferta && !AsignaEstadoOferta(oferta))
                Resultado.Avisos << QStringLiteral("El estado global de la oferta asociada a la línea de pedido: ") + clave +
                                        QStringLiteral(" no ha sido asignado.");
        }
        Paso("borrado");
        const TSqlResult r = d->Conexion().Execute(QStringLiteral("DELETE FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                                                   {NumeroRegistro, Linea});
        if (!r.ok) {
            Resultado.Error = r.error;
            return false;
        }
        if (MotivoGrabacion == kMotivoModificacionCabecera)
            return true;
        return FigurasCabecera(NumeroRegistro, Linea < kPrimeraLineaEcotasa, Resultado.Error);
    });
}

// The rewritten lines of one kind of a re-post, written in one statement with the columns some
// rule of the pass changed in any of them: a column no rule touched, or one a rule set to the
// value it holds, keeps that value, and a line left as it was needs no write (with "NO" the lines
// that keep their keys need no statement at all).
struct TLineasPedido::TEscrituraRepost
{
    explicit TEscrituraRepost(const QList<TColumnaLista>& Columnas_) : Columnas(Columnas_)
    {
        for (const TColumnaLista& columna : Columnas) {
            Campos << TLinea::CampoDe(columna.Nombre);
            Guardados << GuardadoColumna(columna.TipoPostgres);
        }
    }
    // Linea as the rules left it; Leida: as it was read.
    void Anadir(const TLinea& Linea, const TLinea& Leida)
    {
        quint32 cambiados = 0;
        for (int i = 0; i < Columnas.size(); ++i) {
            const quint32 bit = 1u << Campos[i];
            if ((Linea.Puestos & bit) &&
                !ColumnaConservaValor(Linea.Valores[Campos[i]], Leida.Valores[Campos[i]], Guardados[i]))
                cambiados |= bit;
        }
        if (!cambiados)
            return;
        Lineas << &Linea;
        Puestos |= cambiados;
    }
    bool Escribir(TSqlConnection& Conexion, int NumeroRegistro, QString& Error) const
    {
        QList<TColumnaLista> escritas;
        QList<int> campos;
        for (int i = 0; i < Columnas.size(); ++i)
            if (Puestos & (1u << Campos[i])) {
                escritas << Columnas[i];
                campos << Campos[i];
            }
        if (Lineas.isEmpty() || escritas.isEmpty())
            return true;
        TFilasLista filas;
        filas.reserve(Lineas.size());
        for (const TLinea* linea : Lineas) {
            QVariantList fila;
            fila.reserve(2 + campos.size());
            fila << NumeroRegistro << static_cast<int>(linea->Numero(TLinea::Linea));
            for (int campo : campos)
                fila << linea->Valores[campo];
            filas << fila;
        }
        const QList<TColumnaLista> claves{{QStringLiteral("NumeroRegistro"), QStringLiteral("integer")},
                                          {QStringLiteral("Linea"), QStringLiteral("integer")}};
        return ActualizarDesdeLista(Conexion, QStringLiteral("LPEDIDO"), claves, escritas, filas, &Error);
    }
    const QList<TColumnaLista>& Columnas;
    QList<int> Campos;
    QList<TGuardadoColumna> Guardados;
    QList<const TLinea*> Lineas;
    quint32 Puestos = 0;
};

bool TLineasPedido::RepostarLineas(int NumeroRegistro, const QString& Forzado, TResultadoLineaPedido& Resultado)
{
    d->recordar = true;
    d->repostando = true;
    d->recordados.clear();
    const auto olvidar = qScopeGuard([this] {
        d->recordar = false;
        d->repostando = false;
        d->recordados.clear();
        d->enviadas.clear();
        d->pendientes.clear();
        d->cabeceraLeida.reset();
        d->almacen.OlvidarEspecificaciones();
    });
    return EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        d->cabeceraLeida.reset(); // read in this transaction, not a try before it
        d->cabeceraLeida = LeerCabecera(NumeroRegistro);
        const TCabecera cabecera = TCabecera::DeMapa(*d->cabeceraLeida);
        QList<TLinea> lineas;
        if (!LeerLineasRepost(NumeroRegistro, lineas, Resultado.Error))
            return false;
        RecordarEspecificaciones(cabecera, lineas);
        // The lines that keep their date, customer and article, and those that change any.
        TEscrituraRepost mismas(ColumnasRepostMismasClaves()), cambiadas(ColumnasRepost());
        for (TLinea& linea : lineas) {
            const int numeroLinea = static_cast<int>(linea.Numero(TLinea::Linea));
            if (numeroLinea < 1)
                continue; // read for the header figures only: no entered line's number
            const auto nombre = [numeroLinea] { return QStringLiteral("Línea %1: ").arg(numeroLinea); };
            bool aceptada = true;
            for (const QString& pregunta : PreguntasEdicionLinea(NumeroRegistro, linea))
                if (aceptada && !Confirmar(pregunta))
                    aceptada = false;
            if (!aceptada) {
                Resultado.Avisos << nombre() + QStringLiteral("no se ha recalculado.");
                continue;
            }
            // The line is recalculated in place (a refused one is simply not written): the checks
            // of an existing line read the line as it was only for its article, and the risk of
            // each line is left to the end of the pass.
            const QString articuloAnterior = linea.Texto(TLinea::CodigoArticulo);
            const QVariant clienteAnterior = linea[TLinea::CodigoCliente];
            const QVariant fechaAnterior = linea[TLinea::Fecha];
            TEstadoLineaPedido estado;
            estado.ForzadoRecalculoLineasPedido = Forzado;
            // The header figures take the lines as stored: a line refused by its checks goes
            // back to what it holds.
            const TLinea leida = linea;
            const TComprobacionLineaPedido c = ComprobarCampos(cabecera, linea, false, articuloAnterior, estado);
            if (!c.Errores.isEmpty()) {
                linea = leida;
                Resultado.Avisos << nombre() + c.Errores.join(QLatin1Char(' '));
                continue;
            }
            Resultado.Avisos << c.Avisos;
            const QVariant& cliente = linea[TLinea::CodigoCliente];
            const QVariant& fecha = linea[TLinea::Fecha];
            const bool mismasClaves =
                cliente.isNull() == clienteAnterior.isNull() && cliente.toLongLong() == clienteAnterior.toLongLong() &&
                fecha.isNull() == fechaAnterior.isNull() && fecha.toDateTime() == fechaAnterior.toDateTime() &&
                linea.Texto(TLinea::CodigoArticulo) == articuloAnterior;
            (mismasClaves ? mismas : cambiadas).Anadir(linea, leida);
            Resultado.Lineas << numeroLinea;
        }
        Paso("linea");
        if (!mismas.Escribir(d->Conexion(), NumeroRegistro, Resultado.Error) ||
            !cambiadas.Escribir(d->Conexion(), NumeroRegistro, Resultado.Error))
            return false;
        // The risk with every rewritten line in it, once (no line's own increment is left
        // out: the running risk already holds them all).
        if (!Resultado.Lineas.isEmpty())
            ComprobarRiesgoPedido(cabecera, Resultado.Avisos);
        // The lines held are the order's lines below 9000 as now stored: the written ones as
        // written, the others as read.
        return FigurasCabecera(NumeroRegistro, true, &lineas, Resultado.Error);
    });
}

// The specifications of the customer's articles in the lines, read once for every price, tax
// and description rule of the pass (the lines' writes change none of their rows).
void TLineasPedido::RecordarEspecificaciones(const TCabecera& Cabecera, const QList<TLinea>& Lineas)
{
    // Each article once: an order repeats its articles.
    QStringList articulos;
    QSet<QString> vistos;
    for (const TLinea& l : Lineas) {
        const QString a = l.Texto(TLinea::CodigoArticulo);
        if (!vistos.contains(a)) {
            vistos.insert(a);
            articulos << a;
        }
    }
    d->almacen.RecordarEspecificaciones(Cabecera.CodigoCliente, articulos, Cabecera.FechaHora);
    // The article's own columns the checks read, from the same rows.
    for (const QString& a : articulos) {
        QVariantMap v;
        if (d->recordados.contains({'L', 0, a}) ||
            !d->almacen.ArticuloRecordado(a, {"Version", "TextoAviso", "CantidadMinimaEnvio", "LoteOptimo"}, v))
            continue;
        d->recordados.insert({'A', 0, a}, QVariantMap{{"Version", v.value("Version")}, {"TextoAviso", v.value("TextoAviso")}});
        d->recordados.insert({'N', 0, a}, v.value("CantidadMinimaEnvio"));
        d->recordados.insert({'L', 0, a}, v.value("LoteOptimo"));
    }
}

// The lines of an order below 9000 in line order (the entered ones, and any numbered below 1,
// which only the header figures take), read with their shipped quantities in one statement; those quantities, and the pending ones the rule takes from them, are kept for the
// questions and checks of the re-post.
bool TLineasPedido::LeerLineasRepost(int NumeroRegistro, QList<TLinea>& Lineas, QString& Error)
{
    // The fields the rules take besides the number, line and quantity the statement begins with
    // (then the shipped quantity), in line order (the key's order: no sort of the wide rows).
    // The column of each field follows from that list.
    struct TLectura {
        QString Columnas;
        std::array<int, TLinea::NumeroCampos> Posiciones;
    };
    static const TLectura lectura = [] {
        TLectura l;
        QStringList c;
        l.Posiciones[TLinea::NumeroRegistro] = 0;
        l.Posiciones[TLinea::Linea] = 1;
        l.Posiciones[TLinea::Cantidad] = 2;
        for (int i = 0; i < TLinea::NumeroCampos; ++i)
            if (i != TLinea::NumeroRegistro && i != TLinea::Linea && i != TLinea::Cantidad) {
                l.Posiciones[i] = 4 + int(c.size());
                c << QStringLiteral("L.") + TLinea::Nombres()[i];
            }
        l.Columnas = c.join(QStringLiteral(", "));
        return l;
    }();
    const QString sql =
        SqlSinOrden(SqlLineasPedidoConEnviado(TablaSinPrefijo, QStringLiteral("L.NumeroRegistro = ? AND L.Linea < ?"),
                                              lectura.Columnas)) +
        QStringLiteral(" ORDER BY L.NumeroRegistro, L.Linea");
    // The rows as the engine hands them over, each value typed as a plain read types it: the
    // lines' values go back to the same columns.
    return ForEachTranslatedRow(d->Conexion(), sql, {NumeroRegistro, kPrimeraLineaEcotasa}, [&](const TSqlTypedRow& f) {
        TLinea& linea = Lineas.emplaceBack(); // filled in place: no line moved into the list
        for (int c = 0; c < TLinea::NumeroCampos; ++c)
            linea.Valores[c] = f.Value(lectura.Posiciones[c]);
        const int numero = static_cast<int>(f.Int(1));
        const double enviada = f.Double(3);
        d->enviadas.insert({NumeroRegistro, numero}, enviada);
        // The state column ignores case, as the statement of a single line compares it; an
        // empty quantity has nothing pending.
        const QString situacion = TextoValor(linea.Valores[TLinea::Estado]);
        const bool pendiente = situacion.compare(kEstadoPendiente, Qt::CaseInsensitive) == 0;
        d->pendientes.insert({NumeroRegistro, numero},
                             f.IsNull(2) ? 0.0
                                         : CantidadPendienteLinea(pendiente ? kEstadoPendiente : situacion,
                                                                  linea.Numero(TLinea::Cantidad), enviada));
        return true;
    }, &Error);
}

bool TLineasPedido::OfrecerEspecificacion(int NumeroRegistro, int Linea, TResultadoLineaPedido& Resultado)
{
    if (ParametroPedidos(QStringLiteral("AgregarPrecioAEspec")) != QLatin1String("SI") ||
        !Confirmar(QStringLiteral("¿Desea generar una especificación para esta línea?")))
        return false;
    bool grabada = false;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        const QVariantMap linea = LeerLinea(NumeroRegistro, Linea);
        return GrabarEspecificacionLinea(d->Conexion(), static_cast<int>(NumeroDocumentoVenta(linea, QStringLiteral("CodigoCliente"))), linea,
                                         Confirmar, grabada, Resultado.Error);
    });
    return ok;
}
