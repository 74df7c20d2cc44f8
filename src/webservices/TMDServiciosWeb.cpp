/*
 * Books, cancels and queries the carriers' shipments of delivery notes. The public operations go
 * through Operar, which takes the busy flag, reads the carrier's settings memo, finds the provider
 * in it and hands over to that carrier's method. Such a method gathers the note's data, runs the
 * exchange on a worker thread through Intercambiar, records the outcome in ALBARAN and stores and
 * prints the labels. Failures travel inside as exceptions and reach the caller as texts beginning
 * with "Error: ". The log state and its secrets are shared by all carriers and reset for each
 * client and operation.
 */
#include "webservices/TMDServiciosWeb.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/ArchivoBase64.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/data/components/SesionDatos.h"
#include "platform/base/Reloj.h"
#include "platform/base/TextoArchivo.h"
#include "platform/net/HTTPClient.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/soap/ClienteSoap.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"
#include "webservices/soap/RegistroBindingsSoap.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"
#include "webservices/soap/SerTOURLINE.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

TMDServiciosWeb* MDServiciosWeb = nullptr;

namespace
{
const QString kError = QStringLiteral("Error: ");

// The carriers in the order their markers are tested: one marker contains another ("SEUR_REST"
// and "SEUR", "DACHSER_SOAP" and "DACHSER"), so the longer goes first.
const QStringList& Proveedores()
{
    static const QStringList p = {"DHLExpress", "NACEX",   "TOURLINE",     "ASM",     "LANGARRI", "LOGISTICA",
                                  "XPO",        "SEUR_REST", "SEUR",       "SENDING", "DACHSER_SOAP", "DACHSER",
                                  "ARGITRANSRDA", "MRW",   "DHLParcel",    "UPS"};
    return p;
}

// The last text serves ARGITRANSRDA: the callers pass only XPO, SEUR, DACHSER or that one, so a
// new carrier needs its own branch before it.
QString Advertencia(const QString& Proveedor)
{
    const QString base = QStringLiteral("Advertencia:Expedición eliminada correctamente de la Base de Datos. ");
    if (Proveedor == QLatin1String("XPO"))
        return base + QStringLiteral("Recuerde llamar por teléfono a XPO Logistics para confirmar la eliminación.");
    if (Proveedor == QLatin1String("SEUR"))
        return base + QStringLiteral("Recuerde en llamar por teléfono a SEUR para confirmar la eliminación.");
    if (Proveedor == QLatin1String("DACHSER"))
        return base + QStringLiteral("Elimine la expedición desde el programa de DACHSER.");
    return base + QStringLiteral("Elimine la expedición desde el programa de ARGITRANS/RDA.");
}

// Only a text of length zero is passed over; one made of blanks would win, so the sources are
// trimmed beforehand where blanks can occur.
QString Primero(std::initializer_list<QString> Valores)
{
    for (const QString& v : Valores)
        if (!v.isEmpty())
            return v;
    return {};
}

// A label name safe as a file name: only letters, digits, ".", "_" and "-".
QString NombreArchivoSeguro(QString Nombre)
{
    static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9._-]"));
    // Each other character becomes one "_": "0Etiqueta-A/1" gives "0Etiqueta-A_1". With the slash
    // gone, an id from a carrier cannot point outside the folder the label is written to.
    return Nombre.replace(otros, QStringLiteral("_"));
}

// A decimal as the carrier wants it: general format, up to 15 digits, "." as the mark.
QString Decimal(double Valor)
{
    return TMDServiciosWeb::NumeroGeneral(Valor, QLatin1Char('.'));
}

// The error of a carrier answer, when it reports one.
template <class R> bool ConError(const R& r, QString& Resultado)
{
    // An answer without the HasError member counts as one without error.
    if (!r.HasError.value_or(false))
        return false;
    // The prefix is part of the contract: GenerarExpedicionTOURLINE cuts exactly kError's length
    // off again before it adds the shipment's id.
    Resultado = kError + r.ErrorCode.value_or(QString()) + QLatin1Char(' ') + r.ErrorMessage.value_or(QString());
    return true;
}

QString TextoError(const std::exception& e)
{
    return kError + QString::fromUtf8(e.what());
}
} // namespace

// Gives the hooks in Enlaces their usual targets; they can be replaced one by one, for example to
// run without a database. Facturacion and the three label printers are not set here, which is why
// each use of them tests for an empty hook first.
TMDServiciosWeb::TMDServiciosWeb()
{
    Enlaces.Conexion = [] {
        TXOQDatabase* db = TModuloDatos::ConexionDatabase(QStringLiteral("Database"));
        return db ? &db->Conexion() : nullptr;
    };
    Enlaces.ValorServicioWeb = [](const QString& Memo, const QString& Clave) {
        return ValorClave(Clave, Memo);
    };
    // The carrier code is ignored here and the printer comes from the memo. The hook holds this
    // object's address, so it must not be carried over to another module.
    Enlaces.ImpresoraEtiquetas = [this](int, const QString& Memo) {
        return Valor(Memo, QStringLiteral("Impresora"));
    };
    // Waits in an event loop of its own, so windows go on painting during the pause. Without an
    // application there is no loop to run, and the wait is skipped.
    Enlaces.Esperar = [](int Ms) {
        if (!QCoreApplication::instance())
            return;
        QEventLoop espera;
        QTimer::singleShot(Ms, &espera, &QEventLoop::quit);
        espera.exec();
    };
    Enlaces.Almacen = [] { return MDAlmacen(); };
    Enlaces.NuevoClienteSoap = [] { return std::make_shared<soap::TClienteSoap>(); };
}

// Throws instead of giving a null, so callers use the reference untested; Operar turns the
// exception into the text the user sees.
TSqlConnection& TMDServiciosWeb::Conexion()
{
    TSqlConnection* c = Enlaces.Conexion ? Enlaces.Conexion() : nullptr;
    if (!c)
        throw std::runtime_error("No hay ninguna empresa abierta.");
    return *c;
}

// A setting that is absent and a hook that is empty both give an empty text, so callers cannot
// tell them apart and treat both as "not set".
QString TMDServiciosWeb::Valor(const QString& CfgServicioWeb, const QString& Clave)
{
    return Enlaces.ValorServicioWeb ? Enlaces.ValorServicioWeb(CfgServicioWeb, Clave) : QString();
}

// Gives the first cell of the first row; further columns are ignored. No row and a null cell both
// give an empty text, which toInt reads as 0, so a MAX over no lines counts as zero.
QString TMDServiciosWeb::LeerTexto(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r.rows.isEmpty() || r.rows.front().isEmpty() ? QString() : r.rows.front().front().toString();
}

namespace
{
// While the caller waits for the carrier its windows keep painting and its timers run, but the
// user's clicks and keys are dropped: a second operation cannot start behind the progress window.
class TSinEntradaUsuario : public QObject
{
public:
    // Installed on the application, the filter sees the events of every object of the main thread
    // and lasts exactly as long as this object. Two may be alive at once, from Intercambiar and
    // from EnHilo; each removes only itself.
    TSinEntradaUsuario() { QCoreApplication::instance()->installEventFilter(this); }
    ~TSinEntradaUsuario() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Evento) override
    {
        // True ends the event's delivery: it is lost, not kept for later. Shortcuts are listed
        // besides the keys because Qt sends them as events of their own.
        switch (Evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }
};
} // namespace

namespace
{
// False without an application too; EnHilo then has no loop to run and simply waits for its
// worker.
bool EnHiloPrincipal()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

// Runs the exchange on a thread of its own and returns when it has ended, so to the caller it is
// an ordinary blocking call that may throw. On the main thread the wait is an event loop; on any
// other it is the plain join.
void TMDServiciosWeb::EnHilo(const std::function<void()>& Intercambio)
{
    std::exception_ptr fallo;
    std::atomic<bool> hecho{false};
    QEventLoop espera;
    std::thread hilo([&] {
        try {
            Intercambio();
        } catch (...) {
            // An exception that left the thread's function would end the program; it is kept here
            // and thrown again in the calling thread after the join.
            fallo = std::current_exception();
        }
        // The flag is set before the quit is queued: in the other order the loop could end, find
        // the flag still false and go back to wait for a quit already spent.
        hecho = true;
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (EnHiloPrincipal()) {
        TSinEntradaUsuario sinEntrada;
        // The loop is entered again when something else ends it early. If the worker finishes
        // before the first test, the loop never runs.
        while (!hecho)
            espera.exec();
    }
    // The join also keeps the locals alive: the worker still uses the event loop object for a
    // moment after the flag turns true.
    hilo.join();
    if (fallo)
        std::rethrow_exception(fallo);
}

void TMDServiciosWeb::Intercambiar(const QString& Texto, const std::function<void()>& Intercambio)
{
    // Opening and closing the progress window runs the event loop: the user's input is dropped
    // from before it opens until after it has closed, not only while the worker runs.
    std::optional<TSinEntradaUsuario> sinEntrada;
    if (EnHiloPrincipal())
        sinEntrada.emplace();
    // Created after the filter and therefore destroyed before it; swapping the two would let
    // clicks through while the window closes.
    TProgresoDatos progreso(QStringLiteral("Servicio Web del Transportista"), Texto);
    EnHilo(Intercambio);
}

// Looks for the marker anywhere in the memo, with upper and lower case as written, and answers the
// first match of the list. An empty result means the carrier has no web service, and Operar then
// ends without an error.
QString TMDServiciosWeb::ProveedorServicio(const QString& CfgServicioWeb)
{
    for (const QString& p : Proveedores())
        if (CfgServicioWeb.contains(QStringLiteral("ProveedorServicio=") + p))
            return p;
    return {};
}

namespace
{
// The settings memo of the carrier (code 0: the note's carrier).
QString MemoTransportista(TSqlConnection& c, int NumeroAlbaran, int CodigoTransporte)
{
    // A note or carrier that is not found gives an empty memo, which leads to no provider; only a
    // failed query throws.
    const TSqlResult r =
        CodigoTransporte != 0
            ? c.Execute(QStringLiteral("SELECT CfgServicioWeb FROM TRANSPRT WHERE Codigo = ?"), {CodigoTransporte})
            : c.Execute(QStringLiteral("SELECT CfgServicioWeb FROM TRANSPRT WHERE Codigo = "
                                       "(SELECT CodigoTransporte FROM ALBARAN WHERE NumeroAlbaran = ?)"),
                        {NumeroAlbaran});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r.rows.isEmpty() ? QString() : r.rows.front().value(0).toString();
}

// One operation at a time: the log state and the clients are the module's.
class TUnaOperacion
{
public:
    // m_libre keeps the state found on entry, before the body raises the flag; taken afterwards it
    // would never be true.
    TUnaOperacion(bool& Ocupado, TMDServiciosWeb& Modulo)
        : m_ocupado(Ocupado), m_libre(!Ocupado), m_modulo(Modulo)
    {
        m_ocupado = true;
    }
    ~TUnaOperacion()
    {
        // A refused attempt leaves flag and log alone, as they belong to the operation still
        // running; clearing them would let a third one in.
        if (!m_libre)
            return;
        m_modulo.ReiniciarLogServicioWeb();
        m_ocupado = false;
    }
    bool Libre() const { return m_libre; }

private:
    bool& m_ocupado;
    bool m_libre;
    TMDServiciosWeb& m_modulo;
};
} // namespace

// The common frame of sending, cancelling and querying. Paso receives the settings memo, the label
// settings and the provider, and may throw: the exception becomes the returned text. Note 0 and a
// carrier without a provider give an empty text.
QString TMDServiciosWeb::Operar(int NumeroAlbaran, int CodigoTransporte, const QString* CfgEtiqueta,
                               const std::function<QString(const QString&, const QString&, const QString&)>& Paso)
{
    if (NumeroAlbaran == 0)
        return {};
    // The waits run event loops, so a second call can arrive on this same thread while the first
    // is halfway; a lock held by the thread would not stop it, the flag does. It is a plain bool,
    // so operations must start from one thread.
    TUnaOperacion una(m_ocupado, *this);
    if (!una.Libre())
        return kError + QStringLiteral("Ya hay una operación con el transportista en curso.");
    try {
        const QString cfg = MemoTransportista(Conexion(), NumeroAlbaran, CodigoTransporte);
        QString etiqueta = CfgEtiqueta ? *CfgEtiqueta : QString();
        // A null pointer means the step needs no label settings; an empty text means the ones
        // stored in the note are to be used.
        if (CfgEtiqueta && etiqueta.isEmpty())
            etiqueta = LeerTexto(QStringLiteral("SELECT CfgEtiquetaServicioWeb FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                 {NumeroAlbaran});
        const QString p = ProveedorServicio(cfg);
        return p.isEmpty() ? QString() : Paso(cfg, etiqueta, p);
    } catch (const std::exception& e) {
        return TextoError(e);
    }
}

namespace
{
QString NoDisponible(const QString& Proveedor)
{
    return kError + QStringLiteral("El servicio del transportista ") + Proveedor + QStringLiteral(" no está disponible.");
}
} // namespace

QString TMDServiciosWeb::EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                       double ImporteAlbaran, const QString& CfgEtiqueta)
{
    // Here the provider is compared whole, unlike the search in the memo, so the order of the
    // branches is free. A new carrier needs its name in Proveedores and a branch both here and in
    // EliminarExpedicionTransportista; with the name alone it answers "no está disponible".
    return Operar(NumeroAlbaran, CodigoTransporte, &CfgEtiqueta,
                  [&](const QString& cfg, const QString& etiqueta, const QString& p) {
                      if (p == QLatin1String("TOURLINE"))
                          return GenerarExpedicionTOURLINE(etiqueta, cfg, NumeroAlbaran, ImporteAlbaran);
                      if (p == QLatin1String("NACEX"))
                          return GenerarExpedicionNACEX(etiqueta, cfg, NumeroAlbaran, ImporteAlbaran);
                      if (p == QLatin1String("DHLExpress"))
                          return GenerarExpedicionDHLExpress(etiqueta, cfg, NumeroAlbaran, ImporteAlbaran);
                      if (p == QLatin1String("SEUR"))
                          return GenerarExpedicionSEUR(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("SENDING"))
                          return GenerarExpedicionSENDING(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("ASM"))
                          return GenerarExpedicionASM(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("LANGARRI"))
                          return GenerarExpedicionLANGARRI(etiqueta, cfg, NumeroAlbaran, ImporteAlbaran);
                      if (p == QLatin1String("XPO"))
                          return GenerarExpedicionXPO(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("MRW"))
                          return GenerarExpedicionMRW(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("SEUR_REST"))
                          return GenerarExpedicionSEUR_REST(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("UPS"))
                          return GenerarExpedicionUPS(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("DHLParcel"))
                          return GenerarExpedicionDHLParcel(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("LOGISTICA"))
                          return GenerarExpedicionLOGISTICA(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("DACHSER"))
                          return GenerarExpedicionDACHSER(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("DACHSER_SOAP"))
                          return GenerarExpedicionDACHSER_SOAP(etiqueta, cfg, NumeroAlbaran);
                      if (p == QLatin1String("ARGITRANSRDA"))
                          return GenerarExpedicionARGITRANSRDA(etiqueta, cfg, NumeroAlbaran);
                      return NoDisponible(p);
                  });
}

QString TMDServiciosWeb::EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                         const QString& IdEnvio)
{
    return Operar(NumeroAlbaran, CodigoTransporte, nullptr, [&](const QString& cfg, const QString&, const QString& p) {
        // SEUR is told of a cancellation only when the memo says TipoRecogida "Puntual"; otherwise
        // it joins the carriers cleaned up only in the database. This test must stay ahead of the
        // SEUR branch further down.
        const bool seurLocal =
            p == QLatin1String("SEUR") && Valor(cfg, QStringLiteral("TipoRecogida")) != QLatin1String("Puntual");
        if (p == QLatin1String("XPO") || p == QLatin1String("DACHSER") || p == QLatin1String("ARGITRANSRDA") ||
            seurLocal) {
            // XPO and SEUR lose their stored labels too; for DACHSER and ARGITRANSRDA only the
            // note's columns are blanked. The result is a warning and not an empty text, though
            // the note has been cleaned.
            LimpiarExpedicion(NumeroAlbaran, IdEnvio, p == QLatin1String("XPO") || p == QLatin1String("SEUR"));
            return Advertencia(p);
        }
        if (p == QLatin1String("TOURLINE"))
            return EliminarExpedicionTOURLINE(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("NACEX"))
            return EliminarExpedicionNACEX(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("DHLExpress"))
            return EliminarExpedicionDHLExpress(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("SEUR"))
            return EliminarExpedicionSEUR(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("SENDING"))
            return EliminarExpedicionSENDING(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("ASM"))
            return EliminarExpedicionASM(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("LANGARRI"))
            return EliminarExpedicionLANGARRI(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("MRW"))
            return EliminarExpedicionMRW(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("SEUR_REST"))
            return EliminarExpedicionSEUR_REST(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("UPS"))
            return EliminarExpedicionUPS(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("DHLParcel"))
            return EliminarExpedicionDHLParcel(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("LOGISTICA"))
            return EliminarExpedicionLOGISTICA(IdEnvio, cfg, NumeroAlbaran);
        if (p == QLatin1String("DACHSER_SOAP")) {
            // Cancelled there too, but the user still removes it from DACHSER's own program.
            const QString r = EliminarExpedicionDACHSER_SOAP(IdEnvio, cfg, NumeroAlbaran);
            // An empty result means the carrier accepted the cancellation and becomes the
            // reminder; an error passes unchanged.
            return r.isEmpty() ? Advertencia(QStringLiteral("DACHSER")) : r;
        }
        return NoDisponible(p);
    });
}

QString TMDServiciosWeb::ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte, double ImporteAlbaran,
                                                       const QString& CfgEtiqueta)
{
    return Operar(NumeroAlbaran, CodigoTransporte, &CfgEtiqueta,
                  [&](const QString& cfg, const QString& etiqueta, const QString& proveedor) {
                      // A SEUR_REST carrier's memo holds the SEUR marker too: its service types are SEUR's.
                      const QString p = proveedor == QLatin1String("SEUR_REST") ? QStringLiteral("SEUR") : proveedor;
                      if (p == QLatin1String("TOURLINE"))
                          return ObtenerServiciosTOURLINE(etiqueta, cfg);
                      if (p == QLatin1String("DHLExpress"))
                          return ObtenerServiciosDHLExpress(etiqueta, cfg, NumeroAlbaran, ImporteAlbaran);
                      static const QStringList sinServicio = {"NACEX", "ASM", "LANGARRI", "LOGISTICA", "XPO", "MRW"};
                      // These carriers answer a fixed text for the user, while the ones named
                      // nowhere in this step, such as UPS or SENDING, answer an empty one.
                      if (sinServicio.contains(p))
                          return QStringLiteral("No hay servicio");
                      if (p == QLatin1String("SEUR"))
                          return ObtenerServiciosSEUR(cfg);
                      return QString();
                  });
}

void TMDServiciosWeb::MarcarRegistrada(int NumeroAlbaran, const QString& IdEnvio, const QString& IdEtiquetasEnvio)
{
    // The day comes from the program's clock and the time from the system's, so a working date set
    // in the program is the one recorded.
    const QDateTime ahora(Reloj::Hoy(), QTime::currentTime());
    // The time column takes the program's empty date with the time in whole seconds: 10:15:30.250
    // is stored as 10:15:30. The date column, in turn, gets the day at midnight.
    const QDateTime hora(FechaVacia().date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
    // Without label ids the first statement leaves IdEtiquetasEnvio untouched instead of blanking
    // it.
    const TSqlResult r =
        IdEtiquetasEnvio.isEmpty()
            ? Conexion().Execute(QStringLiteral("UPDATE ALBARAN SET IdEnvio = ?, FechaSolicitudEnvio = ?, "
                                                "HoraSolicitudEnvio = ?, SituacionEnvio = 'Correcta' "
                                                "WHERE NumeroAlbaran = ?"),
                                 {IdEnvio, QDateTime(ahora.date(), QTime(0, 0)), hora, NumeroAlbaran})
            : Conexion().Execute(QStringLiteral("UPDATE ALBARAN SET IdEnvio = ?, IdEtiquetasEnvio = ?, "
                                                "FechaSolicitudEnvio = ?, HoraSolicitudEnvio = ?, "
                                                "SituacionEnvio = 'Correcta' WHERE NumeroAlbaran = ?"),
                                 {IdEnvio, IdEtiquetasEnvio, QDateTime(ahora.date(), QTime(0, 0)), hora,
                                  NumeroAlbaran});
    // By now the shipment exists at the carrier, so callers must catch this and report it with the
    // shipment's id.
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// For failures after the booking: the user needs the id to find or cancel the shipment, since a
// second attempt would book another.
QString TMDServiciosWeb::ErrorTrasRegistro(const QString& Error, const QString& IdEnvio)
{
    return Error + QStringLiteral(" (expedición ") + IdEnvio + QStringLiteral(" registrada en el transportista)");
}

QString TMDServiciosWeb::ErrorDeAlta(const std::exception& Excepcion, const QString& IdEnvio)
{
    const QString error = kError + QString::fromUtf8(Excepcion.what());
    // An empty id tells that the failure came before the booking, when nothing has to be undone at
    // the carrier.
    return IdEnvio.isEmpty() ? error : ErrorTrasRegistro(error, IdEnvio);
}

// Takes the shipment off the note, and its labels with it when asked. The label settings are
// blanked too, so whoever still needs them must read them before this call. A failed statement
// throws.
void TMDServiciosWeb::LimpiarExpedicion(int NumeroAlbaran, const QString& IdEnvio, bool BorrarEtiquetas,
                                        const QString& Patron)
{
    TSqlConnection& c = Conexion();
    const TSqlResult r = c.Execute(
        QStringLiteral("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = '', IdEnvio = '', IdEtiquetasEnvio = '', "
                       "SituacionEnvio = '', FechaSolicitudEnvio = ?, HoraSolicitudEnvio = ? WHERE NumeroAlbaran = ?"),
        {FechaVacia(), FechaVacia(), NumeroAlbaran});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    // The default pattern depends on the names the labels are stored under: for shipment 123 it
    // finds "0Etiqueta-123" and "1Etiqueta-123". A carrier that names its labels otherwise must
    // pass its own Patron.
    if (!BorrarEtiquetas)
        return;
    // The pattern ends with the shipment's id: labels of an earlier shipment of the note stay.
    const TSqlResult b = c.Execute(QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = 'ALBARAN' AND "
                                                  "ClaveTabla = ? AND Nombre LIKE ?"),
                                   {QString::number(NumeroAlbaran),
                                    Patron.isEmpty() ? QStringLiteral("%Etiqueta-") + IdEnvio : Patron});
    if (!b.ok)
        throw std::runtime_error(b.error.toStdString());
}

// ---- Shipment data

int TMDServiciosWeb::CodigoIncoterms(const QString& Incoterms)
{
    // The result is the position in this list, so entries must not be removed or reordered, not
    // even those that are never answered.
    static const QStringList enumeracion = {"CFR", "CIF", "CIP", "CPT", "DAF", "DDP", "DDU", "DAP",
                                            "DAT", "DEQ", "DES", "EXW", "FAS", "FCA", "FOB", "DPU"};
    static const QStringList conocidos = {"CFR", "CIF", "CIP", "CPT", "DDP", "DAP", "EXW", "FAS", "FCA", "FOB"};
    const QString termino = Incoterms.section(QLatin1Char('('), 0, 0).trimmed();
    // "EXW (Madrid)" is cut to "EXW" and gives 11. A term outside the second list, an empty one or
    // one in lower case gives 5, the position of DDP.
    return conocidos.contains(termino) ? int(enumeracion.indexOf(termino)) : 5;
}

bool TMDServiciosWeb::EsDestinoComunitario(const QString& CodigoPais, const QString& CodigoPostal)
{
    const QString pais = CodigoPais.toUpper();
    if (pais == QLatin1String("GB") && CodigoPostal.toUpper().startsWith(QLatin1String("BT")))
        return true;
    // The commas on both sides make the match a whole code: "E" is searched as ",E," and not found
    // inside "DE" or "ES".
    return !pais.isEmpty() && QStringLiteral(",AT,BE,BG,DE,CY,CZ,DK,EE,FI,FR,GB,GR,HU,IE,IT,LT,LU,LV,MT,NL,PL,PT,RO,"
                                             "SE,SI,SK,HR,MC,")
                                  .contains(QLatin1Char(',') + pais + QLatin1Char(','));
}

QString TMDServiciosWeb::QuitarCaracteresXML(const QString& Texto)
{
    // The characters are dropped, not escaped, so the text can go into any carrier's document:
    // "A&B <C>" becomes "AB C".
    QString t = Texto;
    t.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char('&'));
    return t;
}

// Lets a template name a field of the shipment. The map is walked instead of searched because
// names match without regard to case. An unknown name gives an empty text, not an invalid value.
QVariant TMDServiciosWeb::ValorPropiedadExpedicion(const TMDServiciosWeb_DatosExpedicion& d, const QString& Nombre)
{
    const std::map<QString, QVariant> valores = {
        {"Destinatario_Nombre", d.Destinatario_Nombre},
        {"Destinatario_Direccion", d.Destinatario_Direccion},
        {"Destinatario_CodigoPostal", d.Destinatario_CodigoPostal},
        {"Destinatario_Poblacion", d.Destinatario_Poblacion},
        {"Destinatario_Provincia", d.Destinatario_Provincia},
        {"Destinatario_Telefono", d.Destinatario_Telefono},
        {"Destinatario_CodigoPais", d.Destinatario_CodigoPais},
        {"Destinatario_PersonaContacto", d.Destinatario_PersonaContacto},
        {"Destinatario_Email", d.Destinatario_Email},
        {"Destinatario_CodigoCliente", d.Destinatario_CodigoCliente},
        {"Destinatario_CIF", d.Destinatario_CIF},
        {"FechaTransporte", d.FechaTransporte},
        {"HoraTransporte", d.HoraTransporte},
        {"Bultos", d.Bultos},
        {"Peso", d.Peso},
        {"TipoPortes", d.TipoPortes},
        {"DescripcionMercancia", d.DescripcionMercancia},
        {"AbreviaturaMoneda", d.AbreviaturaMoneda},
        {"Incoterms", d.Incoterms},
        {"FechaAlbaran", d.FechaAlbaran},
        {"NumeroAlbaran", d.NumeroAlbaran},
        {"Emisor_Nombre", d.Emisor_Nombre},
        {"Emisor_Direccion", d.Emisor_Direccion},
        {"Emisor_CodigoPostal", d.Emisor_CodigoPostal},
        {"Emisor_Poblacion", d.Emisor_Poblacion},
        {"Emisor_Provincia", d.Emisor_Provincia},
        {"Emisor_PersonaContacto", d.Emisor_PersonaContacto},
        {"Emisor_Telefono", d.Emisor_Telefono},
        {"Emisor_Email", d.Emisor_Email},
        {"Emisor_CIF", d.Emisor_CIF}};
    for (const auto& [k, v] : valores)
        if (k.compare(Nombre, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

// Fills the shipment from the note, with the delivery address and the client behind it for what
// the note leaves blank. It throws when the note does not exist or has no transport date, so what
// d holds counts only after a normal return. It may also have the packing list generated, which
// writes to the database.
void TMDServiciosWeb::ObtenerDatosExpedicionAlbaran(int NumeroAlbaran, TMDServiciosWeb_DatosExpedicion& d,
                                                    const QString& CfgEtiqueta)
{
    TSqlConnection& c = Conexion();
    // Client and currency are inner joins: a note whose client or currency is not found gives no
    // row and is reported as not existing. The delivery address is an outer join, and its columns
    // are null when there is none.
    const TSqlResult r = c.Execute(
        QStringLiteral(
            "SELECT A.Incoterms, A.CIF AS CIFAlbaran, A.RazonSocial AS RazonSocialAlbaran, A.Nombre AS NombreAlbaran, "
            "A.Direccion AS DireccionAlbaran, A.Poblacion AS PoblacionAlbaran, A.CodigoPostal AS CodigoPostalAlbaran, "
            "A.Provincia AS ProvinciaAlbaran, A.CodigoPais AS CodigoPaisAlbaran, A.NumeroBultos AS NumeroBultosAlbaran, "
            "A.PesoBruto AS PesoBrutoAlbaran, A.FechaTransporte AS FechaTransporteAlbaran, "
            "A.HoraTransporte AS HoraTransporteAlbaran, A.TipoPortes AS TipoPortesAlbaran, "
            "A.CodigoCliente AS CodigoClienteAlbaran, A.NumeroAlbaran, A.Fecha AS FechaAlbaran, "
            "C.CIF AS CIFCliente, C.RazonSocial AS RazonSocialCliente, C.Nombre AS NombreCliente, "
            "C.Telefono AS TelefonoCliente, C.PersonaContacto AS PersonaContactoCliente, "
            "C.Direccion AS DireccionCliente, C.Poblacion AS PoblacionCliente, C.CodigoPostal AS CodigoPostalCliente, "
            "C.Provincia AS ProvinciaCliente, C.CodigoPais AS CodigoPaisCliente, C.DirecCorreoElectronico AS EmailCliente, "
            "D.CIF AS CIFDireccion, D.RazonSocial AS RazonSocialDireccion, D.Nombre AS NombreDireccion, "
            "D.Telefono AS TelefonoDireccion, D.PersonaContacto AS PersonaContactoDireccion, "
            "D.Direccion AS DireccionDireccion, D.Poblacion AS PoblacionDireccion, "
            "D.CodigoPostal AS CodigoPostalDireccion, D.Provincia AS ProvinciaDireccion, "
            "D.CodigoPais AS CodigoPaisDireccion, M.Abreviatura AS AbreviaturaMoneda "
            "FROM ALBARAN A JOIN CLIENTE C ON A.CodigoCliente = C.Codigo JOIN MONEDA M ON A.CodigoMoneda = M.Codigo "
            "LEFT OUTER JOIN DIRCCION D ON A.CodigoDireccionEnvio = D.CodigoDireccion AND D.Tipo = 'Envio' "
            "AND D.CodigoCliente = A.CodigoCliente WHERE A.NumeroAlbaran = ?"),
        {NumeroAlbaran});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    if (r.rows.isEmpty())
        throw std::runtime_error(QStringLiteral("No existe el albarán %1").arg(NumeroAlbaran).toStdString());
    const auto& fila = r.rows.front();
    auto v = [&](const char* nombre) {
        const int i = r.ColumnIndex(QString::fromLatin1(nombre));
        return i < 0 ? QVariant() : fila.value(i);
    };
    // Trimmed, so that a column holding only blanks gives way to the next source in Primero.
    auto t = [&](const char* nombre) { return v(nombre).isNull() ? QString() : v(nombre).toString().trimmed(); };
    d.NumeroAlbaran = v("NumeroAlbaran").toInt();
    d.FechaAlbaran = v("FechaAlbaran").toDateTime();

    const QString pais = Primero({t("CodigoPaisAlbaran"), t("CodigoPaisDireccion"), t("CodigoPaisCliente")});
    // The note holds the program's country code, and PAIS translates it to ISO. When the lookup
    // fails or finds nothing the destination is taken as "ES".
    const TSqlResult iso = c.Execute(QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"), {pais});
    d.Destinatario_CodigoPais = iso.ok && !iso.rows.isEmpty() ? iso.rows.front().value(0).toString().trimmed() : QString();
    if (d.Destinatario_CodigoPais.isEmpty())
        d.Destinatario_CodigoPais = QStringLiteral("ES");

    // The sender is the open company: each value comes from its general parameters, and without
    // the data module all of them are empty.
    auto g = [](const char* campo) {
        return TMDServiciosWeb::QuitarCaracteresXML(
            ModuloDatos ? ModuloDatos->ParamGeneralTexto(QString::fromLatin1(campo)) : QString());
    };
    d.Emisor_Nombre = g("RazonSocial");
    d.Emisor_Direccion = g("Direccion");
    d.Emisor_CodigoPostal = g("CodigoPostal");
    d.Emisor_Poblacion = g("Poblacion");
    d.Emisor_Provincia = g("Provincia");
    d.Emisor_PersonaContacto = g("PersonaContacto");
    d.Emisor_Telefono = g("Telefono");
    // Several addresses may be stored separated by ";" and only the first is sent; for the
    // client's, further down, a comma separates as well.
    d.Emisor_Email = g("DirecCorreoElectronico").section(QLatin1Char(';'), 0, 0);
    d.Emisor_CIF = g("CIF");

    d.Destinatario_PersonaContacto =
        QuitarCaracteresXML(Primero({t("PersonaContactoDireccion"), t("PersonaContactoCliente")}));
    d.Destinatario_CodigoCliente = v("CodigoClienteAlbaran").toInt();
    // The option decides which of the two names goes first within each source, but the source
    // weighs more: with a trade name wanted and only the legal one on the note, the note's legal
    // name still beats the address's trade name.
    d.Destinatario_Nombre = QuitarCaracteresXML(
        CfgEtiqueta.contains(QLatin1String("NombreORazonSocial=Nombre"))
            ? Primero({t("NombreAlbaran"), t("RazonSocialAlbaran"), t("NombreDireccion"), t("RazonSocialDireccion"),
                       t("NombreCliente"), t("RazonSocialCliente")})
            : Primero({t("RazonSocialAlbaran"), t("NombreAlbaran"), t("RazonSocialDireccion"), t("NombreDireccion"),
                       t("RazonSocialCliente"), t("NombreCliente")}));
    d.Destinatario_Telefono = QuitarCaracteresXML(Primero({t("TelefonoDireccion"), t("TelefonoCliente")}));
    d.Destinatario_Direccion =
        QuitarCaracteresXML(Primero({t("DireccionAlbaran"), t("DireccionDireccion"), t("DireccionCliente")}));
    d.Destinatario_Poblacion =
        QuitarCaracteresXML(Primero({t("PoblacionAlbaran"), t("PoblacionDireccion"), t("PoblacionCliente")}));
    d.Destinatario_Provincia =
        QuitarCaracteresXML(Primero({t("ProvinciaAlbaran"), t("ProvinciaDireccion"), t("ProvinciaCliente")}));
    d.Destinatario_CodigoPostal = QuitarCaracteresXML(
        Primero({t("CodigoPostalAlbaran"), t("CodigoPostalDireccion"), t("CodigoPostalCliente")}));
    // Unlike the other fields, the tax number prefers the client's over the delivery address's.
    d.Destinatario_CIF = QuitarCaracteresXML(Primero({t("CIFAlbaran"), t("CIFCliente"), t("CIFDireccion")}));
    d.Destinatario_Email =
        QuitarCaracteresXML(t("EmailCliente").section(QLatin1Char(';'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed());

    d.FechaTransporte = v("FechaTransporteAlbaran").toDateTime();
    d.HoraTransporte = v("HoraTransporteAlbaran").toDateTime();
    // Tested before the packing list is touched, so that a note without a date fails with nothing
    // written.
    if (!d.FechaTransporte.isValid() || EsFechaVacia(d.FechaTransporte))
        throw std::runtime_error("La fecha de transporte del albarán no es válida.");
    d.TipoPortes = t("TipoPortesAlbaran");
    d.Peso = v("PesoBrutoAlbaran").toDouble();
    d.Bultos = v("NumeroBultosAlbaran").toInt();
    // Only when the note has neither weight nor packages are they worked out; one of the two
    // filled in is enough to keep both as they are. Without the billing module both stay zero and
    // the carrier's method decides.
    if (d.Peso == 0 && d.Bultos == 0) {
        TMDFacturacion* f = Enlaces.Facturacion ? Enlaces.Facturacion() : nullptr;
        if (f) {
            const bool hay =
                LeerTexto(QStringLiteral("SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = ?"), {NumeroAlbaran}).toInt() > 0;
            // A packing list that already has lines only has its weights worked out again, which
            // keeps the user's packing; without lines a new one is generated.
            if (!(hay ? f->CalcularPesosPackingList(NumeroAlbaran) : f->GenerarPackingList(NumeroAlbaran)))
                throw std::runtime_error("No se ha podido calcular la lista de empaquetado del albarán.");
            d.Peso = LeerTexto(QStringLiteral("SELECT A.PesoBruto FROM ALBARAN A WHERE A.NumeroAlbaran = ?"),
                               {NumeroAlbaran}).toDouble();
            // The highest number serves as the count: containers numbered 1 to 3 make 3 packages.
            // Without containers the MAX is null or 0, and the boxes are counted the same way.
            d.Bultos = LeerTexto(QStringLiteral("SELECT MAX(NumeroEnvaseContenedor) FROM LPACKING WHERE NumeroAlbaran = ?"),
                                 {NumeroAlbaran}).toInt();
            if (d.Bultos == 0)
                d.Bultos = LeerTexto(QStringLiteral("SELECT MAX(NumeroEnvase) FROM LPACKING WHERE NumeroAlbaran = ?"),
                                     {NumeroAlbaran}).toInt();
        }
    }
    // Lines numbered 9000 and up, and those without an amount, stay out of the goods' description.
    const TSqlResult lineas = c.Execute(QStringLiteral("SELECT Descripcion FROM LALBARAN WHERE Linea < 9000 AND "
                                                       "Importe <> 0 AND NumeroAlbaran = ? ORDER BY Linea"),
                                        {NumeroAlbaran});
    QStringList descripciones;
    // A line break inside a description becomes a blank, so the joined text fits one field.
    for (const auto& l : lineas.rows)
        descripciones << l.value(0).toString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QString mercancia = descripciones.join(QStringLiteral(", "));
    if (mercancia.endsWith(QLatin1Char(',')))
        mercancia.chop(1);
    d.DescripcionMercancia = QuitarCaracteresXML(mercancia);
    d.AbreviaturaMoneda = t("AbreviaturaMoneda");
    // "DAP (Madrid)" is kept as "DAP": the place in brackets is cut together with the blank before
    // it.
    d.Incoterms = t("Incoterms").section(QStringLiteral(" ("), 0, 0);
}

void TMDServiciosWeb::DatosExpedicionEtiqueta(int NumeroAlbaran, const QString& Etiqueta,
                                              TMDServiciosWeb_DatosExpedicion& Datos)
{
    // Only the choice of name is passed on, rebuilt in the exact spelling that
    // ObtenerDatosExpedicionAlbaran searches for.
    const QString opcion = ValorClave(QStringLiteral("NombreORazonSocial"), Etiqueta);
    ObtenerDatosExpedicionAlbaran(NumeroAlbaran, Datos,
                                  opcion.isEmpty() ? QString() : QStringLiteral("NombreORazonSocial=") + opcion);
}

// Unlike the shipment's data, the lines are optional: without a connection, with a failed query or
// with no lines the list is left empty and nothing is thrown.
void TMDServiciosWeb::ObtenerLineasDetalleExpedicionAlbaran(int NumeroAlbaran,
                                                            TMDServiciosWeb_ListaLineasDetalleExpedicion& Lineas)
{
    Lineas.clear();
    TSqlConnection* c = Enlaces.Conexion ? Enlaces.Conexion() : nullptr;
    if (!c)
        return;
    const TSqlResult r = c->Execute(
        QStringLiteral("SELECT LALBARAN.*, ALBARAN.Cambio, ARTICULO.MasaNeta FROM LALBARAN "
                       "JOIN ALBARAN ON LALBARAN.NumeroAlbaran = ALBARAN.NumeroAlbaran "
                       "JOIN ARTICULO ON LALBARAN.CodigoArticulo = ARTICULO.Codigo "
                       "WHERE LALBARAN.NumeroAlbaran = ? ORDER BY LALBARAN.Linea"),
        {NumeroAlbaran});
    if (!r.ok || r.rows.isEmpty())
        return;
    TMDFacturacion* f = Enlaces.Facturacion ? Enlaces.Facturacion() : nullptr;
    TMDAlmacen* almacen = Enlaces.Almacen ? Enlaces.Almacen() : nullptr;
    const bool ivaIncluido = f && f->CalculaModalidadIVASerie(NumeroAlbaran) == QLatin1String("IVA Incluido");
    const QString venta = QStringLiteral("Venta");
    for (const auto& fila : r.rows) {
        auto v = [&](const char* nombre) { return fila.value(r.ColumnIndex(QString::fromLatin1(nombre))); };
        const QString articulo = v("CodigoArticulo").toString();
        // An article sold in its alternative unit without prices of its own in that unit goes
        // in that unit.
        const bool alternativa = almacen && almacen->TieneUnidadAlternativa(articulo, venta) &&
                                 !almacen->TieneTarifasEnUnidadAlternativa(articulo, venta);
        TMDServiciosWeb_LineaDetalleExpedicion l;
        l.Numero = v("Linea").toInt();
        l.Cantidad = (alternativa ? v("Cantidad2") : v("Cantidad")).toDouble();
        l.Medida = QStringLiteral("PCS");
        l.Descripcion = v("Descripcion").toString();
        double precio = v("Precio").toDouble();
        // Takes the VAT out of prices that include it: 121 at 21 % gives 121 / 1.21 = 100.
        if (ivaIncluido)
            precio /= 1 + v("PorcentajeIVA").toDouble() / 100;
        // Converted at the note's exchange rate after the VAT is out; without the data module the
        // price goes as stored.
        l.Precio = ModuloDatos ? ModuloDatos->ValorAlCambio(precio, v("Cambio").toDouble()) : precio;
        // The article has a single mass, which serves as both net and gross weight.
        l.PesoNeto = l.PesoBruto = v("MasaNeta").toDouble();
        l.ISOCodigoPaisFabricacion = QStringLiteral("ES");
        Lineas << l;
    }
}

// Has the note's listing written as a PDF and returns it in base64. A user without access to the
// listing gets an empty text and no error, so the caller must be ready to go on without the
// document.
QString TMDServiciosWeb::ObtenerPDFAlbaranBase64(int NumeroAlbaran)
{
    const int cliente =
        LeerTexto(QStringLiteral("SELECT CodigoCliente, Fecha FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran})
            .toInt();
    const QString titulo = QStringLiteral("Listado de Albaranes");
    TMDFacturacion* f = Enlaces.Facturacion ? Enlaces.Facturacion() : nullptr;
    // The billing module's own access check is used when it is set, otherwise the data module's
    // for the active user; with neither, access is refused.
    const bool autorizado = f && f->AccesoPrograma
                                ? f->AccesoPrograma(titulo)
                                : ModuloDatos && ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, titulo);
    if (!autorizado)
        return {};
    const TMDFacturacion::TListadoPDF& listado = TMDFacturacion::ListadoAlbaranPDF();
    if (!listado)
        throw std::runtime_error("El listado de albaranes en PDF no está disponible.");
    // The listing holds client data, so it goes to a folder private to the user, and the GUID in
    // the name keeps two runs for one note apart.
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        throw std::runtime_error("No se puede crear la carpeta temporal privada.");
    // The listing has written the whole file when it returns: no wait is needed.
    QFile archivo(carpeta + QLatin1Char('/') + NuevoGUID() + QLatin1Char('_') + QString::number(NumeroAlbaran) +
                  QStringLiteral(".pdf"));
    QString error;
    listado(NumeroAlbaran, cliente, {}, {}, {}, archivo.fileName(), error);
    // Success is judged by whether the file can be opened; the listing's error text only adds
    // detail to the message.
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error((QStringLiteral("No se encuentra el archivo ") + archivo.fileName() +
                                  (error.isEmpty() ? QString() : QStringLiteral(": ") + error))
                                     .toStdString());
    const QByteArray pdf = archivo.readAll();
    archivo.close();
    // Removed as soon as it is in memory, so that no copy of the note stays in the folder.
    archivo.remove();
    return QString::fromLatin1(pdf.toBase64());
}

// ---- Labels

int TMDServiciosWeb::Copias(const QString& Valor)
{
    bool ok = false;
    const int n = Valor.trimmed().toInt(&ok);
    // A setting that is empty or not a number means one copy, while a "0" is respected: the label
    // is then stored but not printed.
    return ok ? n : 1;
}

QString TMDServiciosWeb::ImpresoraEtiquetasTransportista(const QString& CfgServicioWeb, int NumeroAlbaran)
{
    // The code is read from the note itself, so the printer is that of the note's carrier even
    // when the operation was started for another one.
    const int codigo =
        LeerTexto(QStringLiteral("SELECT CodigoTransporte FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran}).toInt();
    return Enlaces.ImpresoraEtiquetas ? Enlaces.ImpresoraEtiquetas(codigo, CfgServicioWeb)
                                      : Valor(CfgServicioWeb, QStringLiteral("Impresora"));
}

// Writes the label to a file, stores it with the note and then prints it. The order matters: a
// printer that fails leaves the label already stored. The returned reason has no "Error: " in
// front; the caller adds it.
QString TMDServiciosWeb::GuardarEImprimirEtiqueta(int NumeroAlbaran, const QString& CfgServicioWeb,
                                                  const QByteArray& Contenido, const QString& Nombre,
                                                  const QString& Extension, const QString& TipoObjeto,
                                                  const QString& IdObjeto, const QString& Impresora)
{
    QTemporaryDir carpeta; // private to this user (0700) and removed with everything in it
    if (!carpeta.isValid())
        return QStringLiteral("No se puede crear la carpeta temporal de las etiquetas.");
    const QString ruta = carpeta.filePath(NombreArchivoSeguro(Nombre) + Extension);
    QFile archivo(ruta);
    // The flush brings a full disk to light here, as an error, instead of storing a label cut
    // short.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(Contenido) != Contenido.size() || !archivo.flush())
        return QStringLiteral("No se puede escribir el archivo ") + ruta;
    archivo.close();
    if (!ModuloDatos)
        return QStringLiteral("No hay ninguna empresa abierta.");
    // The row is stored under Nombre, which must end in "Etiqueta-" and the shipment's id for
    // LimpiarExpedicion to find it later.
    if (!ModuloDatos->SetArchivoEnBLOBTAB(QStringLiteral("ALBARAN"), QString::number(NumeroAlbaran), IdObjeto,
                                          TipoObjeto, ruta, Nombre))
        return QStringLiteral("No se ha podido guardar la etiqueta ") + Nombre;
    const int copias = Copias(Valor(CfgServicioWeb, QStringLiteral("Copias")));
    for (int i = 0; i < copias; ++i) {
        QString fallo;
        if (TipoObjeto == QLatin1String("TXT")) {
            // A text label goes to the printer as decoded text, the other kinds as the path of the
            // file. Where no printing hook is set nothing is printed and no error is given.
            if (Enlaces.ImprimirEtiquetaTexto)
                fallo = Enlaces.ImprimirEtiquetaTexto(DecodificarWindows1252(Contenido), Impresora);
        } else if (TipoObjeto == QLatin1String("PDF")) {
            if (Enlaces.ImprimirEtiquetaPDF)
                fallo = Enlaces.ImprimirEtiquetaPDF(ruta, Impresora);
        } else if (Enlaces.ImprimirEtiquetaImagen) {
            fallo = Enlaces.ImprimirEtiquetaImagen(ruta, Impresora);
        }
        // The first failed copy ends the printing, so a printer that is off gives one message and
        // not one per copy.
        if (!fallo.isEmpty())
            return fallo;
    }
    // The folder with the label disappears when this method returns; the second's wait comes
    // before that, and only when copies were asked for.
    if (copias > 0 && Enlaces.Esperar)
        Enlaces.Esperar(1000);
    return {};
}

// ---- TOURLINE

std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteSoapTransportista(const QString& Cfg,
                                                                              const QString& Transportista,
                                                                              const QString& Operacion)
{
    // The bindings must be registered before a client uses them; this is done for every client, so
    // no carrier depends on another having run first.
    RegistrarBindingsSoap();
    auto cliente = Enlaces.NuevoClienteSoap ? Enlaces.NuevoClienteSoap() : std::make_shared<soap::TClienteSoap>();
    cliente->Codificacion = QStringLiteral("UTF-8");
    const QString host = Valor(Cfg, QStringLiteral("HostPorDefecto"));
    // An empty setting leaves the client's own host in place.
    if (!host.isEmpty())
        cliente->HostPorDefecto = host;
    // Plain HTTP has to be allowed with the exact value "SI"; any other text, or none, keeps it
    // off.
    cliente->PermitirHttp = Valor(Cfg, QStringLiteral("PermitirHttp")) == QLatin1String("SI");
    // The envelopes arrive with the binding's secret members masked; the settings' secrets are
    // masked again by the writers.
    PrepararLog(Cfg, Transportista, Operacion);
    // Tested after PrepararLog, which has just set it from the memo. With the log off the client
    // gets no callbacks, and with it on they use this module, which must outlive the client.
    if (LogActivo) {
        cliente->AlEnviar = [this](const QByteArray& t) { RegistrarEnvioServicioWeb(QString::fromUtf8(t)); };
        cliente->AlRecibir = [this](const QByteArray& t) { RegistrarRespuestaServicioWeb(QString::fromUtf8(t)); };
    }
    return cliente;
}

std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteConEspacio(const QString& Cfg, const QString& Transportista,
                                                                       const QString& Operacion, const QString& Espacio)
{
    auto cliente = ClienteSoapTransportista(Cfg, Transportista, Operacion);
    // One name does two jobs: it is the key of the setting in the memo and the slot of the binding
    // whose namespace it replaces.
    const QString ns = Valor(Cfg, Espacio);
    if (!ns.isEmpty())
        cliente->EspaciosNombres.insert(Espacio, ns);
    return cliente;
}

std::vector<TMDServiciosWeb_BultoEmpaquetado> TMDServiciosWeb::BultosListaEmpaquetado(int NumeroAlbaran)
{
    // The list is generated only when the note has no lines yet, so a packing the user has made is
    // left as it is.
    if (LeerTexto(QStringLiteral("SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = ?"), {NumeroAlbaran}).toInt() == 0) {
        TMDFacturacion* f = Enlaces.Facturacion ? Enlaces.Facturacion() : nullptr;
        if (!f || !f->GenerarPackingList(NumeroAlbaran))
            throw std::runtime_error("No se ha podido generar la lista de empaquetado del albarán.");
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT NumeroEnvase, PesoBrutoConEnvase, MedidasEnvase, NumeroEnvaseContenedor, "
                       "PesoBrutoConContenedor, MedidasEnvaseContenedor FROM LPACKING WHERE NumeroAlbaran = ? "
                       "ORDER BY Linea"),
        {NumeroAlbaran});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    // One line with a container is enough to count the whole note by containers; otherwise each
    // line is a package of its own.
    const bool contenedores =
        std::any_of(r.rows.begin(), r.rows.end(), [](const auto& fila) { return fila.value(3).toInt() > 0; });
    std::vector<TMDServiciosWeb_BultoEmpaquetado> bultos;
    QStringList vistos;
    // Shifts the three columns read below: 0 to 2 are the box's number, weight and size, 3 to 5
    // the container's. A change to the SELECT's column order must keep the two groups aligned.
    const int k = contenedores ? 3 : 0;
    for (const auto& fila : r.rows) {
        const QString envase = fila.value(k).toString();
        // Every line of a container carries its figures: one package per container.
        if (contenedores && vistos.contains(envase))
            continue;
        // Lines in containers 1, 1 and 2 give two packages; three lines without containers give
        // three, even when a box number repeats.
        vistos << envase;
        bultos.push_back({envase, fila.value(k + 1).toDouble(), fila.value(k + 2).toString()});
    }
    return bultos;
}

// The carrier is asked first and the note cleaned only once it agrees, so a refusal or a lost
// connection leaves the shipment on the note for another try. Llamada runs on the worker thread
// and returns the reason of a refusal, or an empty text.
QString TMDServiciosWeb::AnularEnTransportista(const QString& Transportista, int NumeroAlbaran, const QString& IdEnvio,
                                              const std::function<QString()>& Llamada)
{
    try {
        QString rechazo;
        Intercambiar(QStringLiteral("Anulando la expedición en ") + Transportista + QStringLiteral("..."),
                     [&] { rechazo = Llamada(); });
        if (!rechazo.isEmpty())
            return rechazo;
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return TextoError(e);
    }
}

QString TMDServiciosWeb::NumeroGeneral(double Valor, QChar Decimal)
{
    // Fifteen significant digits drop the tail of the binary fraction: 0.1 + 0.2 is written "0.3",
    // and 2.50 as "2.5", without trailing zeros.
    return QString::number(Valor, 'g', 15).replace(QLatin1Char('.'), Decimal);
}

QByteArray TMDServiciosWeb::DescargarEtiqueta(const QString& URL, int TiempoLectura)
{
    const QUrl u(URL.trimmed());
    // Only a web address: a file or another scheme from an answer is never opened.
    if (!u.isValid() || (u.scheme() != QLatin1String("https") && u.scheme() != QLatin1String("http")) || u.host().isEmpty())
        throw std::runtime_error(QStringLiteral("La dirección de la etiqueta no es válida: %1").arg(URL).toStdString());
    THTTPClient http;
    // The response time is the caller's, in milliseconds like the ten seconds to connect; an
    // answer may reach 32 MiB at most.
    http.CAFile = AutoridadesDescargas;
    http.ConnectionTimeout = 10000;
    http.ResponseTimeout = TiempoLectura;
    http.MaxResponseSize = 32 * 1024 * 1024;
    http.UserAgent = QByteArrayLiteral("Mozilla/5.0");
    const THTTPResponse r = http.Get(u.toString());
    // An error page also has a body, so only 200 is taken as a label; anything else would be
    // stored and printed as one.
    if (r.StatusCode != 200)
        throw std::runtime_error(QStringLiteral("La descarga de la etiqueta ha respondido %1").arg(r.StatusCode).toStdString());
    return r.Content;
}

// Each call makes a new client, because the operation's name goes to the log when the client is
// built.
std::shared_ptr<soap::TClienteSoap> TMDServiciosWeb::ClienteTOURLINE(const QString& Cfg, const QString& Operacion)
{
    auto cliente = ClienteSoapTransportista(Cfg, QStringLiteral("TOURLINE"), Operacion);
    const QString ns = Valor(Cfg, QStringLiteral("SerTOURLINE.servicio"));
    if (!ns.isEmpty())
        cliente->EspaciosNombres.insert(QStringLiteral("SerTOURLINE.servicio"), ns);
    auto usuario = std::make_shared<SerTOURLINE::UserId>();
    usuario->Value = Valor(Cfg, QStringLiteral("Usuario"));
    auto clave = std::make_shared<SerTOURLINE::Password>();
    clave->Value = Valor(Cfg, QStringLiteral("ClaveAcceso"));
    // The credentials travel as two SOAP headers of every call made with this client, the user
    // first and the password after it.
    cliente->Cabeceras = {usuario, clave};
    return cliente;
}

QString TMDServiciosWeb::GenerarExpedicionTOURLINE(const QString& Etiqueta, const QString& Cfg, int NumeroAlbaran,
                                                   double ImporteAlbaran)
{
    // Declared outside the try so that the catch can tell a failure before the booking from one
    // after it.
    QString idEnvio;
    try {
        TMDServiciosWeb_DatosExpedicion d;
        DatosExpedicionEtiqueta(NumeroAlbaran, Etiqueta, d);
        SerTOURLINE::PutExpeditionRequest p;
        p.AgencyClientCode = ValorClave(QStringLiteral("AgencyClientCode"), Etiqueta);
        p.AgencyOriginCode = ValorClave(QStringLiteral("AgencyOriginCode"), Etiqueta);
        // The label settings may give the account under either name; CodigoCliente wins when both
        // are there.
        const QString cuenta = Primero({ValorClave(QStringLiteral("CodigoCliente"), Etiqueta),
                                        ValorClave(QStringLiteral("ClientCode"), Etiqueta)});
        p.ClientCode = cuenta;
        p.ClientReference = QString::number(NumeroAlbaran);
        p.ContactName = d.Destinatario_PersonaContacto;
        const QString flete = ValorClave(QStringLiteral("TipoEnvio"), Etiqueta);
        // Set only when the label names a type; otherwise the optional member stays unset.
        if (!flete.isEmpty())
            p.FreightTypeCode = flete;
        p.IgnoreError = false;
        int bultos = d.Bultos;
        bool ok = false;
        // A count typed in the label replaces the note's only if it is a number above zero: "3" is
        // used, while "0" or "three" leaves the note's.
        const int dado = Primero({ValorClave(QStringLiteral("NumeroBultos"), Etiqueta),
                                  ValorClave(QStringLiteral("ItemsNum"), Etiqueta)}).trimmed().toInt(&ok);
        if (ok && dado > 0)
            bultos = dado;
        p.ItemsNum = bultos;
        p.RecipientAddress = d.Destinatario_Direccion;
        p.RecipientCountry = d.Destinatario_CodigoPais;
        p.RecipientName = d.Destinatario_Nombre;
        p.RecipientPhone = d.Destinatario_Telefono;
        p.RecipientPostalCode = d.Destinatario_CodigoPostal;
        p.RecipientTown = d.Destinatario_Poblacion;
        p.ReturnRequired = ValorClave(QStringLiteral("Retorno"), Etiqueta) == QLatin1String("SI");
        p.SenderAddress = d.Emisor_Direccion;
        p.SenderCountry = QStringLiteral("ES");
        p.SenderName = d.Emisor_Nombre;
        p.SenderTown = d.Emisor_Poblacion;
        p.ShippingDate = soap::TFechaHora::DeTexto(d.FechaTransporte.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        p.ShippingType = ValorClave(QStringLiteral("TipoServicio"), Etiqueta);
        p.ShippingValue = soap::TDecimal::DeTexto(Decimal(ImporteAlbaran));
        // A decimal comma becomes a point: "2,5" is sent as 2.5. Without a weight in the label the
        // note's gross weight goes.
        const QString peso = ValorClave(QStringLiteral("Peso"), Etiqueta).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        p.Weight = soap::TDecimal::DeTexto(peso.isEmpty() ? Decimal(d.Peso) : peso);
        // With no packages the method ends here, before the carrier hears of the shipment.
        if (bultos == 0)
            return kSinBultos;

        const QString url = Valor(Cfg, QStringLiteral("URL"));
        const QString numero = QString::number(NumeroAlbaran);
        SerTOURLINE::PutExpedicionResponse alta;
        {
            // The block ends this client's life with the booking; the labels get their own below,
            // logged under another operation.
            auto cliente = ClienteTOURLINE(Cfg, QStringLiteral("GenerarExpedicion_") + numero);
            Intercambiar(QStringLiteral("Registrando la expedición en TOURLINE..."),
                         [&] { alta = SerTOURLINE::GetIService1(false, url, cliente).PutExpedition(p); });
        }
        QString resultado;
        // A refusal returns before anything is written, so the note can be sent again after a
        // correction.
        if (ConError(alta, resultado))
            return resultado;
        idEnvio = alta.ShipmentCode.value_or(QString());
        // Booked at the carrier: recorded now, so that a later failure cannot leave a shipment
        // the note does not know of.
        MarcarRegistrada(NumeroAlbaran, idEnvio);
        const QString impresora = ImpresoraEtiquetasTransportista(Cfg, NumeroAlbaran);
        const QString tipo = ValorClave(QStringLiteral("TipoEtiqueta"), Etiqueta);
        auto cliente = ClienteTOURLINE(Cfg, QStringLiteral("GenerarEtiqueta_") + numero);
        QString fallo;
        // Any type other than "PDF" is asked for as text labels, with that type passed to the
        // service.
        if (tipo != QLatin1String("PDF")) {
            SerTOURLINE::GetEtiquetaTxtRequest e;
            e.AgencyClientCode = p.AgencyClientCode;
            e.ClientCode = cuenta;
            e.ShipmentCode = idEnvio;
            e.ShipmentLabelType = tipo;
            SerTOURLINE::GetEtiquetaResponse r;
            Intercambiar(QStringLiteral("Obteniendo las etiquetas de TOURLINE..."),
                         [&] { r = SerTOURLINE::GetIService1(false, url, cliente).GetEtiquetaTxt(e); });
            // The prefix is cut because the failure gets it again at the end, together with the
            // shipment's id.
            if (ConError(r, resultado))
                fallo = resultado.mid(kError.size());
            const auto etiquetas = r.Label_.value_or(std::vector<QString>{});
            // The first label that cannot be stored or printed stops the rest. Text labels are
            // numbered from 0, as in "0Etiqueta-123", and the part after the number must match
            // what LimpiarExpedicion deletes.
            for (int i = 0; fallo.isEmpty() && i < int(etiquetas.size()); ++i)
                fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, CodificarWindows1252(etiquetas[i]),
                                                 QString::number(i) + QStringLiteral("Etiqueta-") + idEnvio,
                                                 QStringLiteral(".TXT"), QStringLiteral("TXT"),
                                                 QStringLiteral("EtiquetaTOURLINE") + QString::number(i), impresora);
        } else {
            SerTOURLINE::GetEtiquetaImgRequest e;
            e.AgencyClientCode = p.AgencyClientCode;
            e.ClientCode = cuenta;
            e.ShipmentCode = idEnvio;
            e.ImageFormat = QStringLiteral("PDF");
            SerTOURLINE::GetEtiquetaImgResponse r;
            Intercambiar(QStringLiteral("Obteniendo las etiquetas de TOURLINE..."),
                         [&] { r = SerTOURLINE::GetIService1(false, url, cliente).GetEtiquetaImg(e); });
            if (ConError(r, resultado))
                fallo = resultado.mid(kError.size());
            const auto etiquetas = r.Label_.value_or(std::vector<QString>{});
            // PDF labels are numbered from 1, hence the i - 1 on reading: the first is
            // "1Etiqueta-123".
            for (int i = 1; fallo.isEmpty() && i <= int(etiquetas.size()); ++i)
                fallo = GuardarEImprimirEtiqueta(NumeroAlbaran, Cfg, QByteArray::fromBase64(etiquetas[i - 1].toLatin1()),
                                                 QString::number(i) + QStringLiteral("Etiqueta-") + idEnvio,
                                                 QStringLiteral(".PDF"), QStringLiteral("PDF"),
                                                 QStringLiteral("EtiquetaTOURLINE") + QString::number(i), impresora);
        }
        // The shipment stays booked and recorded although its labels failed, so the message
        // carries its id.
        if (!fallo.isEmpty())
            return ErrorTrasRegistro(kError + fallo, idEnvio);
        return {};
    } catch (const std::exception& e) {
        // The id is set only after an accepted booking; with it the text warns that the shipment
        // exists at the carrier.
        if (!idEnvio.isEmpty())
            return ErrorTrasRegistro(TextoError(e), idEnvio);
        return TextoError(e);
    }
}

QString TMDServiciosWeb::EliminarExpedicionTOURLINE(const QString& IdEnvio, const QString& Cfg, int NumeroAlbaran)
{
    try {
        // Read now, because the cleaning after the cancellation blanks this column, and the
        // service wants the account the shipment was booked with.
        const QString etiqueta =
            LeerTexto(QStringLiteral("SELECT A.CfgEtiquetaServicioWeb FROM ALBARAN A WHERE NumeroAlbaran = ?"),
                      {NumeroAlbaran});
        SerTOURLINE::AnulExpeditionRequest p;
        p.AgencyClientCode = ValorClave(QStringLiteral("AgencyClientCode"), etiqueta);
        p.ClientCode = Primero({ValorClave(QStringLiteral("CodigoCliente"), etiqueta),
                                ValorClave(QStringLiteral("ClientCode"), etiqueta)});
        p.ShipmentCode = IdEnvio;
        p.ShipmentType = ValorClave(QStringLiteral("ShippingType"), etiqueta);
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        auto cliente = ClienteTOURLINE(Cfg, QStringLiteral("EliminarExpedicion_") + QString::number(NumeroAlbaran));
        SerTOURLINE::AnulExpeditionResponse r;
        Intercambiar(QStringLiteral("Anulando la expedición en TOURLINE..."),
                     [&] { r = SerTOURLINE::GetIService1(false, url, cliente).AnulExpedition(p); });
        QString resultado;
        if (ConError(r, resultado))
            return resultado;
        // Reached only when the carrier has accepted; on an error the note keeps its shipment and
        // labels.
        LimpiarExpedicion(NumeroAlbaran, IdEnvio, true);
        return {};
    } catch (const std::exception& e) {
        return TextoError(e);
    }
}

QString TMDServiciosWeb::ObtenerServiciosTOURLINE(const QString& Etiqueta, const QString& Cfg)
{
    try {
        SerTOURLINE::GetServicesRequest p;
        p.AgencyClientCode = ValorClave(QStringLiteral("AgencyClientCode"), Etiqueta);
        p.ClientCode = Primero({ValorClave(QStringLiteral("CodigoCliente"), Etiqueta),
                                ValorClave(QStringLiteral("ClientCode"), Etiqueta)});
        const QString url = Valor(Cfg, QStringLiteral("URL"));
        auto cliente = ClienteTOURLINE(Cfg, QStringLiteral("ConsultaTipoServicio"));
        SerTOURLINE::GetServicesResponse r;
        Intercambiar(QStringLiteral("Consultando los tipos de servicio de TOURLINE..."),
                     [&] { r = SerTOURLINE::GetIService1(false, url, cliente).GetServices(p); });
        QString resultado;
        if (ConError(r, resultado))
            return resultado;
        QStringList lineas;
        // Only services with shipment type "E" are listed, one per line as code and description:
        // code 24 described as "Urgente" gives "24-Urgente".
        for (const auto& s : r.Services.value_or(std::vector<SerTOURLINE::Service2>{}))
            if (s.ShipmentType.value_or(QString()) == QLatin1String("E"))
                lineas << s.ShippingTypeCode.value_or(QString()) + QLatin1Char('-') +
                              s.ShippingTypeDescription.value_or(QString());
        return lineas.join(QStringLiteral("\r\n"));
    } catch (const std::exception& e) {
        return TextoError(e);
    }
}

// ---- Traffic logs and REST requests

void TMDServiciosWeb::PrepararLog(const QString& Cfg, const QString& Transportista, const QString& Operacion)
{
    // Reset even when the log is off, so that neither the name nor the secrets of the previous
    // client remain. It also drops any token noted earlier, so a token must be asked for after
    // this call.
    ReiniciarLogServicioWeb();
    if (Valor(Cfg, QStringLiteral("LogActivado")) != QLatin1String("SI"))
        return;
    TransportistaLog = Transportista;
    OperacionLog = Operacion;
    LogActivo = true;
    // The settings whose values are masked in the log. A new setting that holds a secret has to be
    // added here, or it would be written in clear.
    for (const QString& clave :
         {QStringLiteral("ClaveAcceso"), QStringLiteral("Usuario"), QStringLiteral("ClaveAnulacionRecogida"),
          QStringLiteral("ClientSecret")}) {
        const QString v = Valor(Cfg, clave);
        // An empty secret must stay out: replacing an empty text would put the mask between all
        // the characters of the message.
        if (!v.isEmpty())
            m_secretosLog << v;
    }
}

void TMDServiciosWeb::ReiniciarLogServicioWeb()
{
    TransportistaLog.clear();
    OperacionLog.clear();
    LogActivo = false;
    m_secretosLog.clear();
}

void TMDServiciosWeb::Registrar(bool Respuesta, const QString& Texto)
{
    if (!LogActivo)
        return;
    // The masking works on a copy; the message sent to the carrier is not touched.
    QString t = Texto;
    for (const QString& s : m_secretosLog)
        t.replace(s, QStringLiteral("********"));
    try {
        RegistrarTraficoServicioWeb(TransportistaLog, OperacionLog, Respuesta, t.toUtf8());
    } catch (...) {
        // A log that cannot be written never fails the carrier call.
    }
}

void TMDServiciosWeb::RegistrarEnvioServicioWeb(const QString& Texto)
{
    Registrar(false, Texto);
}

void TMDServiciosWeb::RegistrarRespuestaServicioWeb(const QString& Texto)
{
    Registrar(true, Texto);
}

// Does not throw when the exchange fails: the exception becomes status -1 with its text in
// MsgError, which no reader takes for success and ErrorRespuestaREST shows. The caller therefore
// only has to look at the status and the content.
TMDServiciosWeb_RespuestaServicioWeb TMDServiciosWeb::PeticionHTTP(const QByteArray& Metodo, const QString& URL,
                                                                   const QByteArray& TipoContenido,
                                                                   const QByteArray& Cuerpo,
                                                                   const QList<QPair<QByteArray, QByteArray>>& Cabeceras,
                                                                   bool ComoJSON)
{
    TMDServiciosWeb_RespuestaServicioWeb r;
    try {
        THTTPClient cliente;
        cliente.ConnectionTimeout = TiempoConexionREST;
        cliente.ResponseTimeout = TiempoRespuestaREST;
        cliente.Accept = "*/*";
        cliente.ContentType = TipoContenido;
        // The caller's headers are added behind the fixed one, so authorisation never has to be
        // known here.
        cliente.CustomHeaders << qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache")) << Cabeceras;
        THTTPResponse respuesta;
        Intercambiar(QStringLiteral("Comunicando con el transportista..."),
                     [&] { respuesta = cliente.Execute(Metodo, URL, Cuerpo); });
        // ComoJSON is false for an answer that is a bare JSON string, such as DHLParcel's token:
        // LeerRespuestaREST accepts only objects and lists and would throw.
        if (ComoJSON) {
            LeerRespuestaREST(respuesta.StatusCode, respuesta.Content, r);
        } else {
            r.StatusCode = respuesta.StatusCode;
            r.StringContent = QString::fromUtf8(respuesta.Content);
        }
    } catch (const std::exception& e) {
        r.StatusCode = -1;
        r.MsgError = QString::fromUtf8(e.what());
    }
    return r;
}

TMDServiciosWeb_RespuestaServicioWeb TMDServiciosWeb::PeticionREST(const QString& URL, const QString& TokenBearer,
                                                                   const QString& Metodo,
                                                                   const nlohmann::ordered_json* Cuerpo,
                                                                   const QString& Token)
{
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    if (!Token.isEmpty())
        cabeceras << qMakePair(QByteArray("Token"), Token.toUtf8());
    if (!TokenBearer.isEmpty())
        cabeceras << qMakePair(QByteArray("Authorization"), "Bearer " + TokenBearer.toUtf8());
    // The method names are the module's own: "DEL" becomes DELETE, and a name that is not known
    // goes out as GET.
    QByteArray metodo = "GET";
    if (Metodo == QLatin1String("PUT") || Metodo == QLatin1String("POST"))
        metodo = Metodo.toLatin1();
    else if (Metodo == QLatin1String("DEL"))
        metodo = "DELETE";
    QByteArray cuerpo;
    // A GET is sent without a body even when one is given; a null pointer gives an empty body for
    // the other methods.
    if (Metodo != QLatin1String("GET") && Cuerpo)
        cuerpo = CuerpoREST(*Cuerpo);
    return PeticionHTTP(metodo, URL, "application/json", cuerpo, cabeceras);
}

// Asks for an OAuth token with the form given and, when Basico is not empty, with that text in
// base64 as basic authorisation. An empty result means failure, with the reason in Fallo; on
// success Fallo is not touched.
QString TMDServiciosWeb::TokenOAuth(const QString& Cfg, const QByteArray& Formulario, const QByteArray& Basico,
                                    QString& Fallo)
{
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    if (!Basico.isEmpty())
        cabeceras << qMakePair(QByteArray("Authorization"), "Basic " + Basico.toBase64());
    const auto r = PeticionHTTP("POST", Valor(Cfg, QStringLiteral("URLAutenticacion")),
                                "application/x-www-form-urlencoded", Formulario, cabeceras);
    const QString token = r.StatusCode == 200 && r.JSONContent ? TextoJSON(*r.JSONContent, "access_token") : QString();
    if (token.isEmpty()) {
        // A 200 that has a body but no token names the field that was expected; any other case
        // shows the status with the body or the transport error.
        Fallo = r.StatusCode == 200 && !r.StringContent.isEmpty() ? ErrorRespuestaREST(r, QStringLiteral("access_token"))
                                                                  : ErrorRespuestaREST(r);
        return {};
    }
    // From here on the token is masked in the log like the settings' secrets, until the next
    // PrepararLog or the end of the operation.
    m_secretosLog << token;
    return token;
}

QString TMDServiciosWeb::TokenDHLParcel(const QString& Cfg, QString& Fallo)
{
    nlohmann::ordered_json cuerpo;
    cuerpo["Username"] = Valor(Cfg, QStringLiteral("Usuario")).toStdString();
    cuerpo["Password"] = Valor(Cfg, QStringLiteral("ClaveAcceso")).toStdString();
    // Five seconds before asking and five more after a good answer make this call last at least
    // ten; Esperar keeps the windows alive meanwhile and can be emptied to run without pauses.
    if (Enlaces.Esperar)
        Enlaces.Esperar(5000);
    // The service answers the token as the whole body, in quotes.
    const auto r = PeticionHTTP("POST", Valor(Cfg, QStringLiteral("URLAutenticacion")), "application/json",
                                CuerpoREST(cuerpo), {}, false);
    // The quotes are taken off here because the body is read as plain text: "\"abc\"" gives abc.
    // Any status but 200 counts as no token.
    const QString token = r.StatusCode == 200 ? QString(r.StringContent).remove(QLatin1Char('"')).trimmed() : QString();
    if (token.isEmpty()) {
        Fallo = ErrorRespuestaREST(r);
        return {};
    }
    // Noted before the token is used, so that the request it is for already finds it in the list
    // of texts to mask.
    m_secretosLog << token;
    // The service wants the same pause before the request the token is for.
    if (Enlaces.Esperar)
        Enlaces.Esperar(5000);
    return token;
}

TMDServiciosWeb_RespuestaServicioWeb TMDServiciosWeb::PeticionRESTGet(const QString& URL, const QString& TokenBearer)
{
    return PeticionREST(URL, TokenBearer, QStringLiteral("GET"), nullptr, {});
}

TMDServiciosWeb_RespuestaServicioWeb TMDServiciosWeb::PeticionRESTPost(const QString& URL, const QString& TokenBearer,
                                                                       const QString& Token,
                                                                       const nlohmann::ordered_json& Cuerpo)
{
    return PeticionREST(URL, TokenBearer, QStringLiteral("POST"), &Cuerpo, Token);
}

// Sends no body and no Token header; a carrier that needs either on a deletion has to call
// PeticionREST itself.
TMDServiciosWeb_RespuestaServicioWeb TMDServiciosWeb::PeticionRESTDelete(const QString& URL, const QString& TokenBearer)
{
    return PeticionREST(URL, TokenBearer, QStringLiteral("DEL"), nullptr, {});
}

QString TMDServiciosWeb::ArchivoABase64(const QString& RutaArchivo)
{
    return ImagenAStringBase64(RutaArchivo);
}

QString TMDServiciosWeb::HashSHA1Texto(const QString& Texto)
{
    // The hash is taken over the Windows-1252 bytes: an "ñ" counts as the single byte F1, where
    // UTF-8 would give two bytes and another hash. The result is 40 hexadecimal digits in lower
    // case.
    return QString::fromLatin1(QCryptographicHash::hash(CodificarWindows1252(Texto), QCryptographicHash::Sha1).toHex());
}
