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
#include "stock/TiposMovimiento.h"

#include <cmath>

namespace
{
// A new number cures only a number taken by another workstation; anything else fails at once.
constexpr int kMaxReintentosNumero = 100;


QDateTime SoloFecha(const QDateTime& f) { return QDateTime(f.date(), QTime(0, 0)); }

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

QString TMDAlmacen::Comportamiento(const QString& CodigoArticulo)
{
    return TextoValor(Valor(QStringLiteral("SELECT TOP 1 Comportamiento FROM ARTICULO WHERE Codigo = ?"),
                       {CodigoArticulo}));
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
    // waiting for the numbering that another post holds with the next article.
    TNumeracion(Conexion()).EsperarNumeracion(QStringLiteral("MOVIMTO"));
    const TSqlResult r = Conexion().ExecuteNative(
        QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()), hashtext(?))"),
        {CodigoArticulo});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// ---- Insertion ----

bool TMDAlmacen::InsertarMovimiento(const QString& CodigoArticulo, const QDateTime& Fecha,
                                    const QDateTime& Hora, const QString& TipoMovimiento,
                                    int CodigoCuenta, const QString& CodigoAlmacen,
                                    double Cantidad, const TImporte& Precio,
                                    const TImporte& Importe, int NumeroDocumento,
                                    int LineaDocumento, const QString& NumeroLote,
                                    const QDateTime& FechaCaducidad, const QString& Version,
                                    const QString& Observaciones, const QString& Ubicacion,
                                    const QString& Opciones, int& NumeroMovimiento,
                                    QString& MensajeError)
{
    NumeroMovimiento = 0;
    if (CodigoArticulo.isEmpty() || EsDestinoOF(CodigoArticulo))
        return true;
    const QString comportamiento = Comportamiento(CodigoArticulo);
    if (comportamiento == QLatin1String("Sin Movimientos"))
        return true;
    TMovimientoNuevo m;
    m.articulo = CodigoArticulo;
    m.fecha = SoloFecha(Fecha);
    m.hora = THoraMovimiento::DeHora(Hora.time());
    m.tipo = BuscarTipoMovimiento(TipoMovimiento) ? QString::fromLatin1(BuscarTipoMovimiento(TipoMovimiento)->codigo)
                                                 : TipoMovimiento;
    m.cuenta = CodigoCuenta;
    m.almacen = CodigoAlmacen;
    m.cantidad = RedondearLibro(Cantidad);
    m.precio = Precio.ADouble();
    m.importe = Importe.ADouble();
    m.documento = NumeroDocumento;
    m.linea = LineaDocumento;
    m.lote = NumeroLote;
    m.caducidad = FechaCaducidad.isValid() ? FechaCaducidad : FechaVacia();
    m.version = Version;
    m.observaciones = Observaciones;
    m.ubicacion = Ubicacion;
    m.regenerar = !Opciones.contains(QLatin1String("SinRegeneracion")) &&
                  comportamiento != QLatin1String("Sin Stock");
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
    }
    return ok;
}

bool TMDAlmacen::InsertarEnTransaccion(TMovimientoNuevo& m, int& Numero, QString& Error)
{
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
    const QStringList lotes = serie ? serieLotes : QStringList{m.lote};
    const double cantidad = serie ? (m.cantidad < 0 ? -1.0 : 1.0) : m.cantidad;
    const double importe = serie ? RedondearLibro(m.precio * cantidad) : m.importe;
    for (int i = 0; i < lotes.size(); ++i) {
        int numero = 0;
        if (!InsertarFila(m, lotes[i], cantidad, importe, numero, Error))
            return false;
        if (i == 0)
            Numero = numero;
        if (!regenerar)
            continue;
        TPuntoRegeneracion punto;
        punto.articulo = m.articulo;
        punto.dimension[DimAlmacen] = m.almacen;
        punto.dimension[DimLote] = lotes[i];
        punto.dimension[DimVersion] = m.version;
        punto.dimension[DimUbicacion] = m.ubicacion;
        punto.fecha = m.fecha.date();
        punto.hora = m.hora;
        punto.numeroActual = numero;
        if (!RegenerarEnTransaccion(punto, Error))
            return false;
    }
    return true;
}

// Numbers are the highest plus one, read under the movement numbering's lock (BloquearArticulo
// took it): a number another workstation still took first (written past the service) is taken
// again.
bool TMDAlmacen::InsertarFila(const TMovimientoNuevo& m, const QString& Lote, double Cantidad,
                              double Importe, int& Numero, QString& Error)
{
    TNumeracion numeracion(Conexion());
    for (int intento = 0; intento < kMaxReintentosNumero; ++intento) {
        bool fallo = false;
        Numero = int(numeracion.Siguiente(QStringLiteral("MOVIMTO"), QStringLiteral("Numero"), &fallo));
        if (fallo) {
            Error = QStringLiteral("¡No se ha podido numerar el movimiento del artículo %1! %2")
                        .arg(m.articulo, Conexion().LastError());
            return false;
        }
        const TSqlResult r = Ejecutar(
            QStringLiteral("INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento,"
                           " CodigoCuenta, CodigoAlmacen, Cantidad, Precio, Importe, NumeroDocumento,"
                           " LineaDocumento, NumeroLote, Version, FechaCaducidad, Observaciones,"
                           " Ubicacion, Auto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                           " ?, 'SI')"),
            {Numero, m.articulo, m.fecha, m.hora.AVariant(), m.tipo, m.cuenta, m.almacen, Cantidad,
             m.precio, Importe, m.documento, m.linea, Lote, m.version, m.caducidad,
             m.observaciones, m.ubicacion});
        if (r.ok)
            return true;
        if (r.category != TSqlErrorCategory::DuplicateKey) {
            Error = r.error;
            return false;
        }
    }
    Error = QStringLiteral("¡No se ha podido numerar el movimiento del artículo %1 tras %2 intentos!")
                .arg(m.articulo).arg(kMaxReintentosNumero);
    return false;
}

// Under warehouse control a movement needs a warehouse: asked for while none is given (a
// silent caller cannot answer, so its movement fails with a collected message instead of
// asking for ever). Asked before the movement's transaction, which on SQLite holds the
// database's write lock: the other workstations must not wait for a person's answer.
bool TMDAlmacen::PedirAlmacen(const QString& CodigoArticulo, QString& CodigoAlmacen, QString& Error)
{
    if (!EsSI(m_parametros.ControlAlmacenes))
        return true;
    const QString pregunta = QStringLiteral("El movimiento del artículo ") + CodigoArticulo +
                             QStringLiteral(" no tiene el almacén asignado. Introduzca el código por favor: ");
    while (CodigoAlmacen.isEmpty()) {
        if (TMensajeria::Instance().EsSilencioso()) {
            Error = QStringLiteral("¡El movimiento del artículo %1 no tiene el almacén asignado!")
                        .arg(CodigoArticulo);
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
