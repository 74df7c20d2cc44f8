#include "stock/TMDAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "stock/TiposMovimiento.h"

#include <QSet>

#include <cmath>

namespace
{
// A new number cures only a number taken by another workstation; anything else fails at once.
constexpr int kMaxReintentosNumero = 100;


// A local date-time already at midnight is its own date: made again only when it is not.
QDateTime SoloFecha(const QDateTime& f)
{
    if (f.timeSpec() == Qt::LocalTime && f.time() == QTime(0, 0))
        return f;
    return QDateTime(f.date(), QTime(0, 0));
}

// The empty date a movement without expiry carries, made once: every movement of a list
// without a lot's expiry would otherwise make it again.
const QDateTime& SinCaducidad()
{
    static const QDateTime vacia = FechaVacia();
    return vacia;
}

// The balances a row written with its ledger values carries, in the order AnadirSaldosLibro
// gives their values.
const char* const kColumnasSaldos[] = {"StockArticulo", "StockAlmacen", "StockLote",
                                       "StockVersion",  "StockUbicacion", "PrecioMedio"};

void AnadirSaldosLibro(QVariantList& Fila, const TMovimientoLibro& f)
{
    Fila << f.stockArticulo << f.stock[DimAlmacen] << f.stock[DimLote] << f.stock[DimVersion]
         << f.stock[DimUbicacion] << f.precioMedio;
}

// The single movement's insert (InsertarFila), with its balances when ConLibro.
QString TextoInsertarFila(bool ConLibro)
{
    QString libro, valoresLibro;
    if (ConLibro)
        for (const char* columna : kColumnasSaldos) {
            libro += QStringLiteral(", ") + QLatin1String(columna);
            valoresLibro += QStringLiteral(", ?");
        }
    return QStringLiteral("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento,"
                          " CodigoCuenta, CodigoAlmacen, Cantidad, Precio, Importe, NumeroDocumento,"
                          " LineaDocumento, NumeroLote, Version, FechaCaducidad, Observaciones,"
                          " Ubicacion, Auto") +
           libro +
           QStringLiteral(") VALUES ((SELECT COALESCE(MAX(Numero), 0) + 1 FROM MOVIMTO),"
                          " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'SI'") +
           valoresLibro + QStringLiteral(") ON CONFLICT (Numero) DO NOTHING RETURNING Numero");
}

} // namespace

// The values of a movement being written.
struct TMDAlmacen::TMovimientoNuevo
{
    QString articulo;
    QDateTime fecha;
    THoraMovimiento hora;
    QString tipo;
    int cuenta = 0;
    QString almacen;
    double cantidad = 0;
    double precio = 0;
    double importe = 0;
    int documento = 0;
    int linea = 0;
    QString lote;
    QDateTime caducidad;
    QString version;
    QString observaciones;
    QString ubicacion;
    // Read from the article before the transaction, which on SQLite holds the database's write
    // lock from its start: each read inside it keeps the other workstations waiting.
    bool regenerar = true;     // the balances of the later movements are brought up to date
    bool numerosSerie = false; // one movement per serial number
    bool bloqueado = false;    // the numbering and the article already locked with the behaviour's read
};

TControlStock TParametrosAlmacen::Control() const
{
    return {EsSI(ControlAlmacenes), EsSI(ControlNumeroLote), EsSI(ControlVersion),
            EsSI(ControlUbicaciones)};
}

TMDAlmacen* MDAlmacen()
{
    return qobject_cast<TMDAlmacen*>(
        TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDAlmacen")));
}

TMDAlmacen::TMDAlmacen(QObject* Owner, TXOQDatabase* Database)
    : QObject(Owner), m_db(Database ? Database : SesionDatos()->Database)
{
    setObjectName(QStringLiteral("MDAlmacen"));
    RefrescarParametros();
    // The availability formula's pending terms are the module's own figures.
    Pendientes.PendienteFabricacion = [this](const QString& a) { return PendienteFabricacion(a); };
    Pendientes.CantidadPteRecibir = [this](const QString& a) { return CantidadPteRecibir(a); };
    Pendientes.CantidadPteEnviar = [this](const QString& a) { return CantidadPteEnviar(a); };
    Pendientes.ReservadoFabricacion = [this](const QString& a) { return ReservadoFabricacion(a); };
    Pendientes.StockConsignacion = [this](const QString& a, const QString& v) {
        return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockConsignacion(?, ?)"), {a, v}).toDouble();
    };
    // Units and assembly costs of the pending figures and the kits: the module's own services.
    Unidades.ConvertirCantidad = [this](const QString& a, double c, const QString& m) {
        return ConvertirCantidad(c, a, m);
    };
    Unidades.TieneUnidadAlternativa = [this](const QString& a, const QString& m) {
        return TieneUnidadAlternativa(a, m);
    };
    Unidades.PrecioCosteMontaje = [this](const QString& a, const QString& r) {
        return PrecioCosteMontaje(a, r);
    };
}

TMDAlmacen::~TMDAlmacen() = default;

TSqlConnection& TMDAlmacen::Conexion() const { return m_db->Conexion(); }

TSqlResult TMDAlmacen::Ejecutar(const QString& Sql, const QVariantList& Valores) const
{
    return Conexion().Execute(Sql, Valores);
}

QVariant TMDAlmacen::Valor(const QString& Sql, const QVariantList& Valores) const
{
    const TSqlResult r = Ejecutar(Sql, Valores);
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

void TMDAlmacen::RefrescarParametros()
{
    m_parametros = TParametrosAlmacen();
    const TSqlResult r = Ejecutar(QStringLiteral(
        "SELECT ControlAlmacenes, ControlNumeroLote, ControlVersion, ControlUbicaciones,"
        " PrefijoNLote, ContadorNLote, ComposicionDisponible, MontajeAutomatico,"
        " AlertaStockArticulo, UbicacionEntrada, UbicacionSalida, AlmacenProduccion,"
        " AlmacenFabricacion, RecalculoTarifaAuto, AlmacenEntrada"
        " FROM PARAALMA WHERE IdRegistro = 1"));
    if (!r.ok || r.rows.isEmpty())
        return;
    const QVector<QVariant>& v = r.rows[0];
    m_parametros.ControlAlmacenes = TextoValor(v[0]);
    m_parametros.ControlNumeroLote = TextoValor(v[1]);
    m_parametros.ControlVersion = TextoValor(v[2]);
    m_parametros.ControlUbicaciones = TextoValor(v[3]);
    m_parametros.PrefijoNLote = TextoValor(v[4]);
    m_parametros.ContadorNLote = v[5].toInt();
    m_parametros.ComposicionDisponible = TextoValor(v[6]);
    m_parametros.MontajeAutomatico = TextoValor(v[7]);
    m_parametros.AlertaStockArticulo = TextoValor(v[8]);
    m_parametros.UbicacionEntrada = TextoValor(v[9]);
    m_parametros.UbicacionSalida = TextoValor(v[10]);
    m_parametros.AlmacenProduccion = TextoValor(v[11]);
    m_parametros.AlmacenFabricacion = TextoValor(v[12]);
    m_parametros.RecalculoTarifaAuto = TextoValor(v[13]);
    m_parametros.AlmacenEntrada = TextoValor(v[14]);
}

// No method of this system is handed to the companion module.
bool TMDAlmacen::MetodoExtImplementado(const QString& Metodo) const
{
    static const QString kRedirigidos;
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}

// The production's components read (TMDProduccionMateriales) joins this same column to hand
// InsertarMovimientos the behaviours it would otherwise read here: the two change together.
QString TMDAlmacen::Comportamiento(const QString& CodigoArticulo)
{
    return TextoValor(Valor(QStringLiteral("SELECT TOP 1 Comportamiento FROM ARTICULO WHERE Codigo = ?"),
                       {CodigoArticulo}));
}

bool TMDAlmacen::SinMovimientos(const QString& CodigoArticulo)
{
    return Comportamiento(CodigoArticulo) == QLatin1String("Sin Movimientos");
}

bool TMDAlmacen::EsSinStock(const QString& CodigoArticulo)
{
    return Comportamiento(CodigoArticulo) == QLatin1String("Sin Stock");
}

// Two workstations posting movements of one article wait for each other from the numbering
// to the commit, so that neither regenerates over rows the other has not written yet.
void TMDAlmacen::BloquearArticulo(const QString& CodigoArticulo)
{
    if (Conexion().Engine() != TSqlEngine::PostgreSQL)
        return; // SQLite: the transaction already holds the database's write lock
    // The movements' numbering first, always before an article: posts of different articles then
    // take numbers in turn, and a document of several articles cannot hold one article while
    // waiting for the numbering that another post holds with the next article. One statement
    // takes both, in the order of its columns.
    const TSqlResult r = Conexion().ExecuteNative(
        QStringLiteral("SELECT ") + TNumeracion::ExpresionEspera() + QStringLiteral(", ")
            + ExpresionBloqueoArticulo(QStringLiteral("?")),
        {TNumeracion(Conexion()).ClaveNumeracion(QStringLiteral("MOVIMTO")), CodigoArticulo});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

QString TMDAlmacen::ExpresionBloqueoArticulo(const QString& Articulo)
{
    return QStringLiteral("pg_advisory_xact_lock(hashtext(current_schema()), hashtext(%1))").arg(Articulo);
}

// The article's stock behaviour. Inside a transaction already open on PostgreSQL it is read
// by the statement that takes BloquearArticulo's locks (Bloqueado then true), which an article
// that moves no stock does not take: one statement for both. Its answer is no older than a
// read of its own before the locks. On SQLite, or before a transaction of the movement's own,
// it is read alone and nothing is locked.
QString TMDAlmacen::ComportamientoBloqueando(const QString& CodigoArticulo, bool& Bloqueado)
{
    Bloqueado = Conexion().Engine() == TSqlEngine::PostgreSQL && Conexion().InTransaction();
    if (!Bloqueado)
        return Comportamiento(CodigoArticulo);
    // As BloquearArticulo: the numbering, then the article, in the order of the columns. The
    // article is read by a join because PostgreSQL would evaluate a scalar subquery once for
    // each column that names it.
    const TSqlResult r = Conexion().ExecuteNative(
        QStringLiteral("SELECT a.c, CASE WHEN k.m THEN ") + TNumeracion::ExpresionEspera()
            + QStringLiteral(" END, CASE WHEN k.m THEN ") + ExpresionBloqueoArticulo(QStringLiteral("?"))
            + QStringLiteral(" END"
                       " FROM (SELECT 1) o"
                       " LEFT JOIN LATERAL (SELECT Comportamiento AS c FROM ARTICULO WHERE Codigo = ? LIMIT 1) a ON true"
                       " CROSS JOIN LATERAL (SELECT a.c::text IS DISTINCT FROM 'Sin Movimientos' AS m) k"),
        {TNumeracion(Conexion()).ClaveNumeracion(QStringLiteral("MOVIMTO")), CodigoArticulo, CodigoArticulo});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r.rows.isEmpty() ? QString() : TextoValor(r.rows[0].value(0));
}

// ---- Insertion ----

TMDAlmacen::TMovimientoNuevo TMDAlmacen::MovimientoNuevo(const TMovimientoLista& d,
                                                         const QString& Comportamiento,
                                                         const QString& Opciones) const
{
    TMovimientoNuevo m;
    m.articulo = d.CodigoArticulo;
    m.fecha = SoloFecha(d.Fecha);
    m.hora = THoraMovimiento::DeHora(d.Hora.time());
    const TTipoMovimiento* tipo = BuscarTipoMovimiento(d.TipoMovimiento);
    m.tipo = tipo ? QString::fromLatin1(tipo->codigo) : d.TipoMovimiento;
    m.cuenta = d.CodigoCuenta;
    m.almacen = d.CodigoAlmacen;
    m.cantidad = RedondearLibro(d.Cantidad);
    m.precio = d.Precio.ADouble();
    m.importe = d.Importe.ADouble();
    m.documento = d.NumeroDocumento;
    m.linea = d.LineaDocumento;
    m.lote = d.NumeroLote;
    m.caducidad = d.FechaCaducidad.isValid() ? d.FechaCaducidad : SinCaducidad();
    m.version = d.Version;
    m.observaciones = d.Observaciones;
    m.ubicacion = d.Ubicacion;
    m.regenerar = !Opciones.contains(QLatin1String("SinRegeneracion")) &&
                  Comportamiento != QLatin1String("Sin Stock");
    return m;
}

bool TMDAlmacen::InsertarMovimiento(const QString& CodigoArticulo, const QDateTime& Fecha,
                                    const QDateTime& Hora, const QString& TipoMovimiento,
                                    int CodigoCuenta, const QString& CodigoAlmacen,
                                    double Cantidad, const TImporte& Precio,
                                    const TImporte& Importe, int NumeroDocumento,
                                    int LineaDocumento, const QString& NumeroLote,
                                    const QDateTime& FechaCaducidad, const QString& Version,
                                    const QString& Observaciones, const QString& Ubicacion,
                                    const QString& Opciones, int& NumeroMovimiento,
                                    QString& MensajeError, QString* LoteMovimiento)
{
    NumeroMovimiento = 0;
    if (LoteMovimiento)
        *LoteMovimiento = QString();
    if (CodigoArticulo.isEmpty() || EsDestinoOF(CodigoArticulo))
        return true;
    bool bloqueado = false;
    const QString comportamiento = ComportamientoBloqueando(CodigoArticulo, bloqueado);
    if (comportamiento == QLatin1String("Sin Movimientos"))
        return true;
    TMovimientoNuevo m =
        MovimientoNuevo({CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoCuenta, CodigoAlmacen,
                         Cantidad, Precio, Importe, NumeroDocumento, LineaDocumento, NumeroLote,
                         FechaCaducidad, Version, Observaciones, Ubicacion},
                        comportamiento, Opciones);
    m.bloqueado = bloqueado;
    const bool entradaOF = m.tipo == QLatin1String("EOF") || m.tipo == QLatin1String("EDF");
    m.numerosSerie = EsSI(m_parametros.ControlNumeroLote) && entradaOF && std::trunc(m.cantidad) != 0 &&
                     Valor(QStringLiteral("SELECT ControlNumerosSerie FROM ARTICULO WHERE Codigo = ?"),
                           {m.articulo}).toString() == QLatin1String("SI");
    QString error;
    if (!PedirAlmacen(m.articulo, m.almacen, error)) {
        MensajeError = error;
        return false;
    }
    const bool ok = EnTransaccion(m_db, [&] {
        return InsertarEnTransaccion(m, NumeroMovimiento, error);
    });
    if (!ok) {
        NumeroMovimiento = 0;
        MensajeError = error;
    } else if (LoteMovimiento)
        *LoteMovimiento = m.lote;
    return ok;
}

bool TMDAlmacen::InsertarEnTransaccion(TMovimientoNuevo& m, int& Numero, QString& Error)
{
    if (!m.bloqueado)
        BloquearArticulo(m.articulo);
    AsegurarAlmacen(m.articulo, m.almacen);
    bool serie = m.numerosSerie;
    QStringList serieLotes;
    if (serie) {
        if (!ListaNumerosSerie(m, serieLotes, Error))
            return false;
        serie = !serieLotes.isEmpty();
    }
    if (!serie && (m.lote == QLatin1String("AUTOMATICO") || m.lote == QLatin1String("MANUAL"))) {
        const bool manual = m.lote == QLatin1String("MANUAL");
        m.lote = AsignaNumeroLoteAutomatico(m.tipo, m.documento, m.linea);
        if (m.lote.startsWith(QLatin1String("Error")))
            return Error = m.lote, false;
        if (manual) {
            QString pregunta;
            if (m.tipo == QLatin1String("EOF"))
                pregunta = QStringLiteral("Introduzca el Número de Lote para la OF: %1 (Artículo: %2): ")
                               .arg(m.documento).arg(m.articulo);
            else if (m.tipo == QLatin1String("EDF"))
                pregunta = QStringLiteral("Introduzca el Número de Lote para las piezas defectuosas "
                                          "de la OF: %1 (Artículo: %2): ").arg(m.documento).arg(m.articulo);
            else
                pregunta = QStringLiteral("Introduzca el Número de Lote para el Artículo: %1: ").arg(m.articulo);
            QString respuesta = m.lote;
            MensajePeticion(pregunta, respuesta);
            m.lote = respuesta;
        }
    }
    const bool regenerar = m.regenerar;
    if (!serie && regenerar)
        return InsertarConLibro(m, Numero, Error);
    const QStringList lotes = serie ? serieLotes : QStringList{m.lote};
    const double cantidad = serie ? (m.cantidad < 0 ? -1.0 : 1.0) : m.cantidad;
    const double importe = serie ? RedondearLibro(m.precio * cantidad) : m.importe;
    for (int i = 0; i < lotes.size(); ++i) {
        int numero = 0;
        if (!InsertarFila(m, lotes[i], cantidad, importe, numero, Error))
            return false;
        if (i == 0) {
            Numero = numero;
            m.lote = lotes[0];
        }
        if (regenerar && !RegenerarEnTransaccion(PuntoMovimiento(m, lotes[i], numero), Error))
            return false;
    }
    return true;
}

// A movement of one lot: its article's ledger from the movement's date is read before it is
// written, as the regeneration after the insert would read it but for the movement itself,
// whose place among those rows the engine tells (its number is the highest). The
// regeneration's pass runs over them with the movement in its place, the movement is written
// with its values, and only the other rows whose values change are rewritten: none when it
// comes last in a ledger its regenerations left, so that nothing is read or rewritten after it.
// Where the engine's order does not tell its place, it is written and the ledger regenerated.
bool TMDAlmacen::InsertarConLibro(TMovimientoNuevo& m, int& Numero, QString& Error)
{
    // The movement's number before it has one: the point's current movement all the same.
    constexpr int kSinNumero = -1;
    const TPuntoRegeneracion punto = PuntoMovimiento(m, m.lote, kSinNumero);
    TInicioLibro inicio;
    QVector<TMovimientoLibro> filas;
    int lugar = -1;
    if (!LeerInicioYMovimientos(Conexion(), punto, inicio, filas, &Error, &lugar))
        return false;
    if (lugar < 0)
        return InsertarFila(m, m.lote, m.cantidad, m.importe, Numero, Error) &&
               RegenerarEnTransaccion(PuntoMovimiento(m, m.lote, Numero), Error);
    filas.insert(lugar, FilaLibro(m));
    filas[lugar].numero = kSinNumero;
    const QVector<int> cambiadas = RegenerarFilasLeidas(Conexion(), punto, inicio, filas, m_parametros.Control(),
                                                        TModuloDatos::DecimalesMonedaBase);
    const TMovimientoLibro& fila = filas[lugar];
    if (!InsertarFila(m, m.lote, fila.cantidad, fila.importe, Numero, Error, &fila))
        return false;
    QVector<TMovimientoLibro> otras;
    for (int i : cambiadas)
        if (i != lugar)
            otras << filas[i];
    return otras.isEmpty() || EscribirLibro(Conexion(), otras, &Error);
}

TPuntoRegeneracion TMDAlmacen::PuntoMovimiento(const TMovimientoNuevo& m, const QString& Lote, int Numero)
{
    TPuntoRegeneracion punto;
    punto.articulo = m.articulo;
    punto.dimension[DimAlmacen] = m.almacen;
    punto.dimension[DimLote] = Lote;
    punto.dimension[DimVersion] = m.version;
    punto.dimension[DimUbicacion] = m.ubicacion;
    punto.fecha = m.fecha.date();
    punto.hora = m.hora;
    punto.numeroActual = Numero;
    return punto;
}

// Numbers are the highest plus one, computed by the insert itself under the movement
// numbering's lock (BloquearArticulo took it; the statement reads after the lock was granted)
// and handed back by it. A number another workstation still took first (written past the
// service) inserts nothing, so the statement never fails for it whatever the caller's rule, and
// the next one is taken; a clash on any other key still fails the insert with its own message.
bool TMDAlmacen::InsertarFila(const TMovimientoNuevo& m, const QString& Lote, double Cantidad,
                              double Importe, int& Numero, QString& Error, const TMovimientoLibro* Libro)
{
    // A row written with its ledger values takes the regeneration's price and its balances.
    static const QString sinLibro = TextoInsertarFila(false), conLibro = TextoInsertarFila(true);
    QVariantList valores{m.articulo, m.fecha, m.hora.AVariant(), m.tipo, m.cuenta, m.almacen, Cantidad,
                         Libro ? Libro->precio : m.precio, Importe, m.documento, m.linea, Lote, m.version,
                         m.caducidad, m.observaciones, m.ubicacion};
    if (Libro)
        AnadirSaldosLibro(valores, *Libro);
    for (int intento = 0; intento < kMaxReintentosNumero; ++intento) {
        const TSqlResult r = Ejecutar(Libro ? conLibro : sinLibro, valores);
        if (r.ok && r.rows.size() == 1) {
            Numero = r.rows[0].value(0).toInt();
            return true;
        }
        Numero = 0;
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    Error = QStringLiteral("¡No se ha podido numerar el movimiento del artículo %1 tras %2 intentos!")
                .arg(m.articulo).arg(kMaxReintentosNumero);
    return false;
}

// ---- A list of movements ----

namespace
{
// MOVIMTO's columns as InsertarFila writes them, for a bound list.
const QList<TColumnaLista>& ColumnasMovimientoLista()
{
    static const QList<TColumnaLista> columnas = {
        {QStringLiteral("Numero"), QStringLiteral("integer")},
        {QStringLiteral("CodigoArticulo"), QStringLiteral("text")},
        {QStringLiteral("Fecha"), QStringLiteral("timestamp")},
        {QStringLiteral("Hora"), QStringLiteral("timestamp")},
        {QStringLiteral("TipoMovimiento"), QStringLiteral("text")},
        {QStringLiteral("CodigoCuenta"), QStringLiteral("integer")},
        {QStringLiteral("CodigoAlmacen"), QStringLiteral("text")},
        {QStringLiteral("Cantidad"), QStringLiteral("float8")},
        {QStringLiteral("Precio"), QStringLiteral("float8")},
        {QStringLiteral("Importe"), QStringLiteral("float8")},
        {QStringLiteral("NumeroDocumento"), QStringLiteral("integer")},
        {QStringLiteral("LineaDocumento"), QStringLiteral("integer")},
        {QStringLiteral("NumeroLote"), QStringLiteral("text")},
        {QStringLiteral("Version"), QStringLiteral("text")},
        {QStringLiteral("FechaCaducidad"), QStringLiteral("timestamp")},
        {QStringLiteral("Observaciones"), QStringLiteral("text")},
        {QStringLiteral("Ubicacion"), QStringLiteral("text")},
        {QStringLiteral("Auto"), QStringLiteral("text")}};
    return columnas;
}

// ColumnasMovimientoLista and the balances, for a row written with its ledger values.
const QList<TColumnaLista>& ColumnasMovimientoListaConLibro()
{
    static const QList<TColumnaLista> columnas = [] {
        QList<TColumnaLista> c = ColumnasMovimientoLista();
        for (const char* nombre : kColumnasSaldos)
            c.append({QLatin1String(nombre), QStringLiteral("float8")});
        return c;
    }();
    return columnas;
}

// A row of ColumnasMovimientoLista given its ledger values worked out before it is written:
// its quantity, price and amount as the regeneration leaves them, and its balances.
void AnadirValoresLibro(QVariantList& Fila, const TMovimientoLibro& f)
{
    Fila[7] = f.cantidad;
    Fila[8] = f.precio;
    Fila[9] = f.importe;
    AnadirSaldosLibro(Fila, f);
}

// The distinct values of a list, in their first order.
QStringList DistintosLista(const QStringList& Valores)
{
    QStringList distintos;
    QSet<QString> vistos;
    for (const QString& v : Valores)
        if (!vistos.contains(v)) {
            vistos.insert(v);
            distintos << v;
        }
    return distintos;
}

// A list's new rows without and with their ledger values, all or none. Rows of both kinds are
// two statements under a savepoint of their own; rows of one kind (the usual list) go as
// InsertarListaEntera writes them, with no savepoint of their own where the connection undoes
// their one statement alone.
bool EscribirFilasLista(TSqlConnection& Conexion, const TFilasLista& Filas, const TFilasLista& ConLibro,
                        QString& Error)
{
    if (!Filas.isEmpty() && !ConLibro.isEmpty())
        return EnPuntoGuardado(Conexion, QStringLiteral("movimientos_lista"), [&] {
            return InsertarLista(Conexion, QStringLiteral("MOVIMTO"), ColumnasMovimientoLista(), Filas, &Error) &&
                   InsertarLista(Conexion, QStringLiteral("MOVIMTO"), ColumnasMovimientoListaConLibro(), ConLibro,
                                 &Error);
        });
    const bool conLibro = Filas.isEmpty();
    const TFilasLista& f = conLibro ? ConLibro : Filas;
    const TFilasLeidas leidas{int(f.size()), [&f](int i, int k) -> const QVariant& { return f[i][k]; }};
    return InsertarListaEntera(Conexion, QStringLiteral("movimientos_lista"), QStringLiteral("MOVIMTO"),
                               conLibro ? ColumnasMovimientoListaConLibro() : ColumnasMovimientoLista(), leidas,
                               &Error);
}

// Whether another workstation holds one of the Filas numbers from Primero now that the list's
// own rows were undone: the one failure a new numbering cures. Asked of the table: the list's
// statements leave no failure's kind on the connection.
bool NumerosTomados(TSqlConnection& Conexion, int Primero, int Filas)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM MOVIMTO WHERE Numero >= ? AND Numero < ?"), {Primero, Primero + Filas});
    return r.ok && !r.rows.isEmpty() && r.rows[0].value(0).toInt() > 0;
}

} // namespace

QHash<QString, QString> TMDAlmacen::Comportamientos(const QStringList& CodigosArticulo,
                                                    QString& Error)
{
    QHash<QString, QString> leidos;
    for (const QVariantList& trozo : TrozosLista(CodigosArticulo)) {
        const TListaLigada lista = ListaLigada(Conexion(), trozo, QStringLiteral("citext"));
        // The codes as the column's own citext: compared as text, the index on the codes
        // cannot answer, and every article is read.
        const TSqlResult r =
            ExecuteRead(Conexion(), QStringLiteral("SELECT Codigo, Comportamiento FROM ARTICULO WHERE Codigo") +
                                        lista.Condicion,
                        lista.Valores);
        if (!r.ok) {
            Error = r.error;
            return {};
        }
        for (const auto& f : r.rows)
            leidos.insert(f[0].toString(), TextoValor(f[1]));
    }
    // A code the database matched otherwise than as written (its collation) is read as
    // Comportamiento reads it.
    QHash<QString, QString> comportamientos;
    for (const QString& a : CodigosArticulo)
        comportamientos.insert(a, leidos.contains(a) ? leidos.value(a) : Comportamiento(a));
    return comportamientos;
}

// BloquearArticulo for every article of a list, in one statement: the numbering first (the
// row before the list's), then the articles in the list's order; each row's lock is taken after
// the sort, in its order.
void TMDAlmacen::BloquearArticulos(const QStringList& CodigosArticulo)
{
    if (Conexion().Engine() != TSqlEngine::PostgreSQL || CodigosArticulo.isEmpty())
        return;
    TFilasLista articulos;
    for (const QString& a : CodigosArticulo)
        articulos << QVariantList{a};
    const TSqlResult r = Conexion().ExecuteNative(
        QStringLiteral("SELECT CASE WHEN t.n = 0 THEN ") + TNumeracion::ExpresionEspera()
            + QStringLiteral(" ELSE ") + ExpresionBloqueoArticulo(QStringLiteral("t.a"))
            + QStringLiteral(" END"
                       " FROM (SELECT NULL::text AS a, 0::bigint AS n UNION ALL SELECT u.a, u.n"
                       " FROM unnest(?::text[]) WITH ORDINALITY AS u(a, n)) t ORDER BY t.n"),
        {TNumeracion(Conexion()).ClaveNumeracion(QStringLiteral("MOVIMTO")), ArrayPostgres(articulos, 0)});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

bool TMDAlmacen::InsertarMovimientos(QList<TMovimientoLista>& Movimientos, const QString& Opciones,
                                     QString& MensajeError, const QHash<QString, QString>& Sabidos)
{
    QStringList articulos;
    for (TMovimientoLista& d : Movimientos) {
        d.NumeroMovimiento = 0;
        if (!d.CodigoArticulo.isEmpty() && !EsDestinoOF(d.CodigoArticulo) && !Sabidos.contains(d.CodigoArticulo))
            articulos << d.CodigoArticulo;
    }
    QString error;
    QHash<QString, QString> comportamientos = Comportamientos(DistintosLista(articulos), error);
    if (!error.isEmpty()) {
        MensajeError = error;
        return false;
    }
    comportamientos.insert(Sabidos);
    QVector<TMovimientoNuevo> nuevos;
    QVector<int> posiciones;
    bool unoAUno = false;
    for (int i = 0; i < Movimientos.size() && !unoAUno; ++i) {
        const TMovimientoLista& d = Movimientos[i];
        if (d.CodigoArticulo.isEmpty() || EsDestinoOF(d.CodigoArticulo))
            continue;
        const QString comportamiento = comportamientos.value(d.CodigoArticulo);
        if (comportamiento == QLatin1String("Sin Movimientos"))
            continue;
        TMovimientoNuevo m = MovimientoNuevo(d, comportamiento, Opciones);
        // A work order's entry may take serial numbers or end its regeneration early, and a lot
        // asked for or numbered on the way is the per-movement road's.
        unoAUno = m.tipo == QLatin1String("EOF") || m.tipo == QLatin1String("EDF") ||
                  m.lote == QLatin1String("AUTOMATICO") || m.lote == QLatin1String("MANUAL");
        nuevos << m;
        posiciones << i;
    }
    if (unoAUno)
        return EnTransaccion(m_db, [&] {
            for (TMovimientoLista& d : Movimientos)
                if (!InsertarMovimiento(d.CodigoArticulo, d.Fecha, d.Hora, d.TipoMovimiento,
                                        d.CodigoCuenta, d.CodigoAlmacen, d.Cantidad, d.Precio,
                                        d.Importe, d.NumeroDocumento, d.LineaDocumento,
                                        d.NumeroLote, d.FechaCaducidad, d.Version, d.Observaciones,
                                        d.Ubicacion, Opciones, d.NumeroMovimiento, MensajeError))
                    return false;
            return true;
        });
    for (TMovimientoNuevo& m : nuevos)
        if (!PedirAlmacen(m.articulo, m.almacen, error)) {
            MensajeError = error;
            return false;
        }
    if (nuevos.isEmpty())
        return true;
    QVector<int> numeros;
    const bool ok =
        EnTransaccion(m_db, [&] { return InsertarListaEnTransaccion(nuevos, numeros, error); });
    if (!ok) {
        MensajeError = error;
        return false;
    }
    for (int k = 0; k < posiciones.size(); ++k)
        Movimientos[posiciones[k]].NumeroMovimiento = numeros[k];
    return true;
}

// A warehouse that cannot be given the article is told and the movement still written, as
// InsertarMovimiento does, so its statements fail alone; the list's own statements fail only
// when the whole list must: none takes a statement savepoint, and the caller rolls back.
bool TMDAlmacen::InsertarListaEnTransaccion(QVector<TMovimientoNuevo>& Movimientos,
                                            QVector<int>& Numeros, QString& Error)
{
    QStringList articulos, almacenes;
    // Each article's warehouse is seen to only where the warehouses are kept.
    const bool conAlmacenes = EsSI(m_parametros.ControlAlmacenes);
    for (const TMovimientoNuevo& m : Movimientos) {
        articulos << m.articulo;
        if (conAlmacenes)
            almacenes << m.articulo + QChar(0x1f) + m.almacen;
    }
    BloquearArticulos(DistintosLista(articulos));
    for (const QString& par : DistintosLista(almacenes))
        AsegurarAlmacen(par.section(QChar(0x1f), 0, 0), par.section(QChar(0x1f), 1));
    TStatementFailureScope entera(Conexion(), TStatementFailure::WholeTransaction);
    // Each article's ledger regenerated once from the earliest of its movements, as the
    // regenerations after each movement in turn would leave it; a movement that comes last in
    // its article's ledger is written with its values.
    TRegeneracionLista libro(m_parametros.Control(), TModuloDatos::DecimalesMonedaBase);
    QVector<int> articuloDe;
    if (!libro.Leer(Conexion(), PuntosLista(Movimientos, {}, articuloDe), &Error))
        return false;
    QVector<std::optional<TMovimientoLibro>> valores(Movimientos.size());
    for (int k = 0; k < Movimientos.size(); ++k)
        if (articuloDe[k] >= 0 && libro.AlFinal(articuloDe[k], Movimientos[k].tipo)) {
            TMovimientoLibro fila = FilaLibro(Movimientos[k]);
            libro.Calcular(Conexion(), articuloDe[k], fila);
            valores[k] = fila;
        }
    if (!InsertarFilasLista(Movimientos, valores, libro.NumeroMayor(), Numeros, Error))
        return false;
    QVector<TMovimientoLibro> cambiadas;
    return libro.RegenerarResto(Conexion(), PuntosLista(Movimientos, Numeros, articuloDe), cambiadas, &Error) &&
           EscribirLibro(Conexion(), cambiadas, &Error);
}

// A new movement as the ledger's regeneration reads it back (its stored values null).
TMovimientoLibro TMDAlmacen::FilaLibro(const TMovimientoNuevo& m)
{
    TMovimientoLibro f;
    f.fecha = m.fecha.date();
    f.hora = m.hora;
    f.tipo = m.tipo;
    f.dimension[DimAlmacen] = m.almacen;
    f.dimension[DimLote] = m.lote;
    f.dimension[DimVersion] = m.version;
    f.dimension[DimUbicacion] = m.ubicacion;
    f.cantidad = m.cantidad;
    f.precio = m.precio;
    f.importe = m.importe;
    f.valoresNulos = true;
    return f;
}

// The list numbered from the highest plus one in list order, as InsertarFila numbers each; when
// another workstation wrote a number past the numbering, the whole list is numbered again. The
// first try takes NumeroMayor when the starts' read brought it (nothing is written in between).
bool TMDAlmacen::InsertarFilasLista(const QVector<TMovimientoNuevo>& Movimientos,
                                    const QVector<std::optional<TMovimientoLibro>>& Valores,
                                    const std::optional<qint64>& NumeroMayor, QVector<int>& Numeros,
                                    QString& Error)
{
    const QString& articulo = Movimientos.first().articulo;
    TNumeracion numeracion(Conexion());
    // A list's movements mostly share their time, whose date-time (in the local zone) is made
    // once for a run of them, not once a row.
    THoraMovimiento horaHecha(-1);
    QVariant hora = horaHecha.AVariant();
    const auto horaDe = [&](const THoraMovimiento& h) {
        if (h != horaHecha) {
            horaHecha = h;
            hora = h.AVariant();
        }
        return hora;
    };
    for (int intento = 0; intento < kMaxReintentosNumero; ++intento) {
        bool fallo = false;
        // BloquearArticulos waited for the numbering, which the transaction holds to its end.
        const int primero =
            intento == 0 && NumeroMayor
                ? int(TNumeracion::SiguienteA(*NumeroMayor))
                : int(numeracion.SiguienteEsperada(QStringLiteral("MOVIMTO"), QStringLiteral("Numero"), &fallo));
        if (fallo) {
            Error = QStringLiteral("¡No se ha podido numerar el movimiento del artículo %1! %2")
                        .arg(articulo, Conexion().LastError());
            return false;
        }
        Numeros.clear();
        // The rows without their ledger values leave them to the table's defaults, as before
        // their regeneration writes them.
        TFilasLista filas, conLibro;
        for (int k = 0; k < Movimientos.size(); ++k) {
            const TMovimientoNuevo& m = Movimientos[k];
            Numeros << primero + k;
            QVariantList fila{Numeros.last(), m.articulo, m.fecha, horaDe(m.hora), m.tipo,
                              m.cuenta, m.almacen, m.cantidad, m.precio, m.importe,
                              m.documento, m.linea, m.lote, m.version, m.caducidad,
                              m.observaciones, m.ubicacion, QStringLiteral("SI")};
            if (Valores[k]) {
                AnadirValoresLibro(fila, *Valores[k]);
                conLibro << fila;
            } else {
                filas << fila;
            }
        }
        // The one statement that may fail on purpose (a number taken): undone alone, so that the
        // list is tried again whole.
        TStatementFailureScope sola(Conexion(), TStatementFailure::Alone);
        QString motivo;
        if (EscribirFilasLista(Conexion(), filas, conLibro, motivo))
            return true;
        if (!NumerosTomados(Conexion(), primero, int(Movimientos.size()))) {
            Error = motivo;
            return false;
        }
    }
    Error =
        QStringLiteral("¡No se ha podido numerar el movimiento del artículo %1 tras %2 intentos!")
            .arg(articulo)
            .arg(kMaxReintentosNumero);
    return false;
}

// The points of the list's movements that regenerate, by article (Articulos: each movement's
// article, -1 for none), numbered by Numeros when given (0 before they are numbered).
QVector<QVector<TPuntoRegeneracion>> TMDAlmacen::PuntosLista(const QVector<TMovimientoNuevo>& Movimientos,
                                                             const QVector<int>& Numeros,
                                                             QVector<int>& Articulos)
{
    // Each article's rows are its own: all of them are read together and go back together.
    QVector<QVector<TPuntoRegeneracion>> porArticulo;
    QHash<QString, int> articulos;
    Articulos.fill(-1, Movimientos.size());
    for (int k = 0; k < Movimientos.size(); ++k) {
        const TMovimientoNuevo& m = Movimientos[k];
        if (!m.regenerar)
            continue;
        const TPuntoRegeneracion punto = PuntoMovimiento(m, m.lote, Numeros.value(k));
        // One pass per article as the ledger compares its codes, without regard to case: a
        // code typed in two ways is one article, whose balances two passes over the same rows
        // would each write (the second without the first one's lots).
        const QString clave = CodigoPlegado(m.articulo);
        if (!articulos.contains(clave)) {
            articulos.insert(clave, int(porArticulo.size()));
            porArticulo.emplace_back();
        }
        Articulos[k] = articulos.value(clave);
        porArticulo[Articulos[k]] << punto;
    }
    return porArticulo;
}

QString TMDAlmacen::FaltaAlmacenEntrada(int Linea, const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    // An article that moves no stock writes no movement, so it needs no warehouse.
    if (!EsSI(m_parametros.ControlAlmacenes) || CodigoArticulo.isEmpty() || !CodigoAlmacen.isEmpty() ||
        !m_parametros.AlmacenEntrada.isEmpty() || SinMovimientos(CodigoArticulo))
        return {};
    return QStringLiteral("¡La línea %1 (artículo %2) no tiene el almacén de entrada asignado y no hay "
                          "almacén de entrada por defecto!")
        .arg(Linea)
        .arg(CodigoArticulo);
}

// Under warehouse control a movement needs a warehouse: asked for while none is given (a
// silent caller cannot answer, so its movement fails with a collected message instead of
// asking for ever). Asked before the movement's transaction, which on SQLite holds the
// database's write lock: the other workstations must not wait for a person's answer. Inside a
// caller's transaction nobody is asked (its locks would wait for the answer): the movement
// fails and the caller, which rolls back, tells why.
bool TMDAlmacen::PedirAlmacen(const QString& CodigoArticulo, QString& CodigoAlmacen, QString& Error)
{
    if (!EsSI(m_parametros.ControlAlmacenes))
        return true;
    const QString pregunta = QStringLiteral("El movimiento del artículo ") + CodigoArticulo +
                             QStringLiteral(" no tiene el almacén asignado. Introduzca el código por favor: ");
    while (CodigoAlmacen.isEmpty()) {
        const bool silencioso = TMensajeria::Instance().EsSilencioso();
        if (silencioso || Conexion().InTransaction()) {
            Error = QStringLiteral("¡El movimiento del artículo %1 no tiene el almacén asignado!")
                        .arg(CodigoArticulo);
            if (silencioso)
                MensajeAviso(Error);
            return false;
        }
        QString respuesta;
        MensajePeticion(pregunta, respuesta);
        CodigoAlmacen = respuesta.trimmed();
    }
    return true;
}

// Under warehouse control the movement's warehouse is created when missing, with the
// article's row in it.
void TMDAlmacen::AsegurarAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    if (!EsSI(m_parametros.ControlAlmacenes))
        return;
    // What fails here is only told: the movement goes on, whatever the caller's rule.
    const TStatementsFailAlone solos;
    if (!Valor(QStringLiteral("SELECT Codigo FROM NALMACEN WHERE Codigo = ?"), {CodigoAlmacen}).isValid())
        Ejecutar(QStringLiteral("INSERT INTO NALMACEN (Codigo, Nombre) VALUES (?, ?)"),
                 {CodigoAlmacen, QStringLiteral("Almacén ") + CodigoAlmacen});
    const bool existe = Valor(QStringLiteral("SELECT CodigoArticulo FROM ALMACEN WHERE CodigoArticulo = ?"
                                             " AND CodigoAlmacen = ?"),
                              {CodigoArticulo, CodigoAlmacen}).isValid();
    if (!existe && !AltaArticuloAlmacen(CodigoArticulo, CodigoAlmacen))
        MensajeAviso(QStringLiteral("¡El artículo ") + CodigoArticulo +
                     QStringLiteral(" no ha sido dado de alta en el almacén en este momento!. ") +
                     QStringLiteral("Deberá darlo de alta posteriormente y regenerar los movimientos."));
}

bool TMDAlmacen::AltaArticuloAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    const QString leer = QStringLiteral(
        "SELECT StockMinimo, StockMaximo, PuntoPedido FROM ARTICULO WHERE Codigo = ?");
    TSqlResult r = Ejecutar(leer, {CodigoArticulo});
    if (!r.ok)
        return false;
    if (r.rows.isEmpty()) {
        if (!Ejecutar(QStringLiteral("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)"),
                      {CodigoArticulo, (QStringLiteral("Descripción auto ") + CodigoArticulo).left(40)})
                 .ok)
            return false;
        r = Ejecutar(leer, {CodigoArticulo});
        if (!r.ok || r.rows.isEmpty())
            return false;
    }
    return Ejecutar(QStringLiteral("INSERT INTO ALMACEN (CodigoArticulo, CodigoAlmacen, StockMinimo,"
                                   " StockMaximo, PuntoPedido) VALUES (?, ?, ?, ?, ?)"),
                    {CodigoArticulo, CodigoAlmacen, r.rows[0][0], r.rows[0][1], r.rows[0][2]})
        .ok;
}

// ---- Lots ----

bool TMDAlmacen::ListaNumerosSerie(const TMovimientoNuevo& m, QStringList& Lista, QString& Error)
{
    Lista.clear();
    const int unidades = int(std::trunc(m.cantidad < 0 ? -m.cantidad : m.cantidad));
    const QString loteOrden =
        TextoValor(Valor(QStringLiteral("SELECT NumeroLote FROM ORDEN WHERE Numero = ?"), {m.documento}));
    if (loteOrden.isEmpty() || loteOrden == QLatin1String("Auto")) {
        const QString base = AsignaNumeroLoteAutomatico(m.tipo, m.documento, m.linea);
        if (base.startsWith(QLatin1String("Error")))
            return Error = base, false;
        for (int i = 1; i <= int(std::trunc(m.cantidad)); ++i)
            Lista << base + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    } else {
        const QString primero = loteOrden.section(QLatin1Char('-'), 0, 0).trimmed();
        const qint64 ultimo = loteOrden.section(QLatin1Char('-'), 1, 1).trimmed().toLongLong();
        const int ancho = primero.size();
        for (qint64 n = primero.toLongLong(); Lista.size() < unidades; ++n) {
            if (n > ultimo + 100) {
                QString respuesta;
                MensajeConfirmacion(QStringLiteral("¡Los Números de Serie que exceden a los definidos "
                                                   "en la orden son demasiados!. ¿Desea continuar?"),
                                    QStringLiteral("NO"), respuesta);
                if (respuesta != QLatin1String("SI"))
                    break;
            }
            const QString candidato = QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'));
            if (!Valor(QStringLiteral("SELECT TOP 1 CodigoArticulo FROM MOVIMTO WHERE CodigoArticulo = ?"
                                      " AND NumeroLote = ?"),
                       {m.articulo, candidato}).isValid())
                Lista << candidato;
        }
    }
    if (!Lista.isEmpty() && ModuloDatos && ModuloDatos->MantenimientoLista &&
        !TMensajeria::Instance().EsSilencioso()) {
        const QString respuesta = ModuloDatos->MantenimientoLista(
            QStringLiteral("Titulo=Números de Lote Propuestos") + kCRLF +
                QStringLiteral("NumeroCampos=1") + kCRLF +
                QStringLiteral("Opciones=NoPermitirInsercion") + kCRLF +
                QStringLiteral("DefinicionCampos=NumeroLote,ftString,20;"),
            Lista.join(kCRLF));
        Lista = QString(respuesta).replace(kCRLF, QStringLiteral("\n")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return true;
}

QString TMDAlmacen::AsignaNumeroLoteAutomatico(const QString& TipoMovimiento, int NumeroDocumento,
                                               int LineaDocumento)
{
    if (!EsSI(m_parametros.ControlNumeroLote))
        return {};
    const QString tipo = TipoMovimiento;
    const bool deOrden = tipo == QLatin1String("EOF") || tipo == QLatin1String("EDF");
    const bool conDocumento = deOrden || tipo == QLatin1String("EC");
    const QString patron = m_parametros.PrefijoNLote;
    QString lote;
    if (patron.startsWith(QLatin1String("DOC")) && conDocumento) {
        int digitos = patron.size() > 4 && patron[4].isDigit() ? patron[4].digitValue() : 8;
        if (digitos < 1 || digitos > 8)
            digitos = 8;
        if (patron.contains(QLatin1String("DOC:0")))
            digitos = 0;
        lote = QStringLiteral("%1").arg(NumeroDocumento, digitos, 10, QLatin1Char('0'));
    }
    if (patron.section(QLatin1Char('/'), 1, 1) == QLatin1String("LIN") && conDocumento)
        lote += QStringLiteral("/%1").arg(LineaDocumento, 4, 10, QLatin1Char('0'));
    if (deOrden) {
        const QString loteOrden = TextoValor(
            Valor(QStringLiteral("SELECT NumeroLote FROM ORDEN WHERE Numero = ?"), {NumeroDocumento}));
        if (!loteOrden.isEmpty() && loteOrden != QLatin1String("Auto"))
            lote += (lote.isEmpty() ? QString() : QStringLiteral("/")) + loteOrden;
    }
    if (m_parametros.ContadorNLote != 0) {
        int contador = 0;
        QString error;
        if (!SiguienteContadorLote(contador, error))
            return QStringLiteral("Error: ") + error;
        lote += (lote.isEmpty() ? QString() : QStringLiteral("/")) +
                QStringLiteral("%1").arg(contador, 8, 10, QLatin1Char('0'));
    }
    return lote;
}

// The counter is read again under the row's lock and increased in the caller's transaction,
// so that two workstations never hand out the same lot and a rolled-back movement gives its
// number back.
bool TMDAlmacen::SiguienteContadorLote(int& Contador, QString& Error)
{
    return EnTransaccion(m_db, [&] {
        const bool pg = Conexion().Engine() == TSqlEngine::PostgreSQL;
        for (;;) {
            const TSqlResult r =
                pg ? Conexion().ExecuteNative(QStringLiteral("SELECT ContadorNLote FROM PARAALMA"
                                                             " WHERE IdRegistro = 1 FOR UPDATE NOWAIT"))
                   : Ejecutar(QStringLiteral("SELECT ContadorNLote FROM PARAALMA WHERE IdRegistro = 1"));
            if (r.ok && !r.rows.isEmpty()) {
                Contador = r.rows[0][0].toInt();
                break;
            }
            QString respuesta;
            MensajeConfirmacion(QStringLiteral("Los parámetros de almacén están bloqueados por otro "
                                               "usuario. ¿Desea reintentar?"),
                                QStringLiteral("NO"), respuesta);
            if (respuesta != QLatin1String("SI")) {
                Error = r.ok ? QStringLiteral("No existen los parámetros de almacén") : r.error;
                return false;
            }
        }
        const TSqlResult u = Ejecutar(
            QStringLiteral("UPDATE PARAALMA SET ContadorNLote = ? WHERE IdRegistro = 1"), {Contador + 1});
        if (!u.ok)
            return Error = u.error, false;
        m_parametros.ContadorNLote = Contador + 1;
        return true;
    });
}
