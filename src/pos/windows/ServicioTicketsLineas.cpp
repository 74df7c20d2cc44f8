// The ticket's line rules: the code typed at the counter (article or box), the checks of a line
// and their messages, the pricing with the customer's conditions, and the saving and deletion
// of a line through the delivery-note service, which writes the line and its stock movements in
// one transaction.
#include "pos/windows/ServicioTickets.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/base/MessageSink.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/CodigoPropioArticulo.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QScopeGuard>

const QStringList TServicioTickets::CamposSeguidos = {QStringLiteral("CodigoArticulo"), QStringLiteral("Cantidad"),
                                                      QStringLiteral("Precio"),         QStringLiteral("Dto1"),
                                                      QStringLiteral("Dto2"),           QStringLiteral("Dto3")};

namespace
{
QString TextoLinea(const QVariantMap& Fila, const char* Campo)
{
    return Fila.value(QString::fromLatin1(Campo)).toString().trimmed();
}

// Whether a check of the given columns runs for the column left (empty: every check runs).
bool TocaColumna(const QString& Columna, const char* Campo)
{
    return Columna.isEmpty() || Columna.compare(QLatin1String(Campo), Qt::CaseInsensitive) == 0;
}
} // namespace

TMDAlmacen& TServicioTickets::Almacen() const
{
    return m_tpv.Almacen ? *m_tpv.Almacen : *MDAlmacen();
}

bool TServicioTickets::BuscarArticuloTPV(int CodigoCliente, QVariantMap& Linea, QStringList& Cambiados)
{
    QString articulo, descripcion, ampliada;
    double cantidad = 0;
    const QString tecleado = TextoLinea(Linea, "CodigoArticulo");
    // In a quick-entry line the customer's description comes from the conditions its pricing
    // reads anyway, remembered as soon as the article is known.
    if (!m_tpv.BuscaArticulo(tecleado, CodigoCliente, articulo, descripcion, ampliada, cantidad,
                             [this](const QString& Articulo) { RecordarCondiciones(Articulo); },
                             m_codigoPropioLeido && m_codigoPropioLeido->first == tecleado
                                 ? std::optional<QString>(m_codigoPropioLeido->second)
                                 : std::nullopt))
        return false;
    RecordarCondiciones(articulo);
    Linea.insert(QStringLiteral("CodigoArticulo"), articulo);
    Linea.insert(QStringLiteral("Descripcion"), descripcion);
    if (m_albaranes.ParametroGeneral(QStringLiteral("IncorporarDAmpliadaVenta")) == QLatin1String("SI"))
        Linea.insert(QStringLiteral("DescripcionAmpliada"), ampliada);
    Linea.insert(QStringLiteral("Cantidad"), cantidad);
    if (!Cambiados.contains(QLatin1String("Cantidad")))
        Cambiados << QStringLiteral("Cantidad");
    Cambiados.removeAll(QStringLiteral("CodigoArticulo"));
    return true;
}

// Any of the article's codes is accepted; a code the user changed becomes the article's own.
bool TServicioTickets::ArticuloValido(QVariantMap& Linea, const QStringList& Cambiados)
{
    const QString tecleado = TextoLinea(Linea, "CodigoArticulo");
    if (tecleado.isEmpty())
        return true;
    if (Tactil)
        return ArticuloPropioValido(Linea, Cambiados);
    // An article whose conditions are remembered for the line is its own code, its row at hand.
    QString propio = tecleado;
    QVariantMap a;
    if (!Almacen().ArticuloRecordado(tecleado, {QStringLiteral("Version"), QStringLiteral("TextoAviso")}, a)) {
        if (!Almacen().ExisteCodigoArticulo(tecleado, propio)) {
            MensajeAviso(QStringLiteral("No existe el Artículo"));
            return false;
        }
        a = m_albaranes.Fila(QStringLiteral("SELECT Version, TextoAviso FROM ARTICULO WHERE Codigo = ?"), {propio});
    }
    if (Cambiados.contains(QLatin1String("CodigoArticulo"))) {
        Linea.insert(QStringLiteral("CodigoArticulo"), propio);
        if (Almacen().Parametros().ControlVersion == QLatin1String("SI"))
            Linea.insert(QStringLiteral("Version"), a.value(QStringLiteral("Version")).toString());
    }
    if (ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), a.value(QStringLiteral("TextoAviso")).toString());
    return true;
}

// The touch counter resolves every other code before (BuscarArticuloTPV): the line must hold the
// article's own code, which stays as it is.
bool TServicioTickets::ArticuloPropioValido(QVariantMap& Linea, const QStringList& Cambiados)
{
    const QVariantMap a = m_albaranes.Fila(QStringLiteral("SELECT Codigo, Version FROM ARTICULO WHERE Codigo = ?"),
                                           {TextoLinea(Linea, "CodigoArticulo")});
    if (a.isEmpty()) {
        MensajeAviso(QStringLiteral("No existe el Artículo"));
        return false;
    }
    if (Cambiados.contains(QLatin1String("CodigoArticulo")) && Almacen().Parametros().ControlVersion == QLatin1String("SI"))
        Linea.insert(QStringLiteral("Version"), a.value(QStringLiteral("Version")).toString());
    return true;
}

// With warehouses controlled, an article not kept in the line's warehouse may be added to it.
bool TServicioTickets::ArticuloEnAlmacen(const QVariantMap& Linea)
{
    const QString articulo = TextoLinea(Linea, "CodigoArticulo");
    const QString almacen = TextoLinea(Linea, "CodigoAlmacenSalida");
    if (articulo.isEmpty() || Almacen().Parametros().ControlAlmacenes != QLatin1String("SI") ||
        !m_albaranes.Fila(QStringLiteral("SELECT CodigoArticulo FROM ALMACEN WHERE CodigoArticulo = ? AND CodigoAlmacen = ?"),
                          {articulo, almacen}).isEmpty())
        return true;
    MensajeAviso(QStringLiteral("No existe el Artículo en el Almacén"));
    if (!(m_albaranes.Enlaces.Confirmar &&
          m_albaranes.Enlaces.Confirmar(QStringLiteral("¿ Desea dar de Alta el Artículo en el Almacén ?"))))
        return false;
    if (Almacen().AltaArticuloAlmacen(articulo, almacen))
        return true;
    MensajeAviso(QStringLiteral("¡ Se ha producido un error al dar de Alta el Artículo en el Almacén !"));
    return false;
}

bool TServicioTickets::ValidarLinea(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados,
                                    const QString& Columna, double CantidadAnterior)
{
    return Comprobar(Cabecera, Linea, Cambiados, Columna, CantidadAnterior, true);
}

bool TServicioTickets::Comprobar(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados,
                                 const QString& Columna, double CantidadAnterior, bool ConArticulo)
{
    const TParametrosAlmacen& stock = Almacen().Parametros();
    const QString almacen = TextoLinea(Linea, "CodigoAlmacenSalida");
    if (TocaColumna(Columna, "CodigoAlmacenSalida") && !almacen.isEmpty() &&
        m_albaranes.Fila(QStringLiteral("SELECT Codigo FROM NALMACEN WHERE Codigo = ?"), {almacen}).isEmpty()) {
        MensajeAviso(QStringLiteral("No existe el Almacén"));
        return false;
    }
    if (ConArticulo && TocaColumna(Columna, "CodigoArticulo")) {
        if (!Columna.isEmpty() && Cambiados.contains(QLatin1String("CodigoArticulo")))
            BuscarArticuloTPV(Cabecera.value(QStringLiteral("CodigoCliente")).toInt(), Linea, Cambiados);
        if (!ArticuloValido(Linea, Cambiados) || !ArticuloEnAlmacen(Linea))
            return false;
    }
    const QString articulo = TextoLinea(Linea, "CodigoArticulo");
    const QString version = TextoLinea(Linea, "Version");
    const QString lote = TextoLinea(Linea, "NumeroLote");
    // Stock of the version or lot typed: a warning only, the goods may be on their way.
    if (TocaColumna(Columna, "Version") && stock.ControlVersion == QLatin1String("SI") && !version.isEmpty() &&
        !Almacen().ExisteVersion(articulo, version))
        MensajeAviso(QStringLiteral("No hay existencias del Artículo/Versión ") + articulo + QLatin1Char('/') + version);
    if (TocaColumna(Columna, "NumeroLote") && stock.ControlNumeroLote == QLatin1String("SI") && !lote.isEmpty() &&
        !Almacen().ExisteNumeroLote(articulo, lote))
        MensajeAviso(QStringLiteral("No hay existencias del Artículo/Lote ") + articulo + QLatin1Char('/') + lote);
    // The credit warnings never keep the sale from going on.
    if (TocaColumna(Columna, "Importe") && Linea.value(QStringLiteral("Importe")).toDouble() != 0)
        for (const QString& aviso : m_facturacion.AvisosRiesgoLinea(Cabecera.value(QStringLiteral("CodigoCliente")).toInt(),
                                                                    Cabecera.value(QStringLiteral("Cambio")).toDouble(),
                                                                    Linea, {}))
            MensajeAviso(aviso);
    // The pick list of the column left: its cell must hold one of its items.
    const QString comision = TextoLinea(Linea, "TipoComision");
    if (!Tactil && Columna.compare(QLatin1String("TipoComision"), Qt::CaseInsensitive) == 0 &&
        !TServicioAlbaranes::TiposComision.contains(comision)) {
        MensajeAviso(QStringLiteral("¡ El valor \"") + comision +
                     QStringLiteral("\" de la columna \"Tipo Comisión\" no es correcto !"));
        return false;
    }
    CalculoLineaTicket(Cabecera, Linea, Cambiados, Columna, CantidadAnterior);
    return true;
}

bool TServicioTickets::ValidarLineaRapida(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados)
{
    m_lineaRapida = TLineaRapida{Cabecera.value(QStringLiteral("CodigoCliente")).toInt(),
                                 Cabecera.value(QStringLiteral("Fecha")).toDateTime(), QString()};
    // The conditions are forgotten before the line is saved: its stock movement changes what
    // the stock alert read.
    const auto terminar = qScopeGuard([this] {
        if (!m_lineaRapida->Articulo.isEmpty())
            Almacen().OlvidarEspecificaciones();
        m_lineaRapida.reset();
    });
    const QString columna = QStringLiteral("CodigoArticulo");
    if (!Comprobar(Cabecera, Linea, Cambiados, columna, 0, true))
        return false;
    if (TextoLinea(Linea, "CodigoArticulo").isEmpty())
        return true;
    if (!Cambiados.contains(QLatin1String("Cantidad")))
        Cambiados << QStringLiteral("Cantidad");
    CalculoLineaTicket(Cabecera, Linea, Cambiados, QStringLiteral("Cantidad"), 0);
    return true;
}

bool TServicioTickets::RecordarCondiciones(const QString& CodigoArticulo)
{
    if (!m_lineaRapida || CodigoArticulo.isEmpty())
        return false;
    if (m_lineaRapida->Articulo == CodigoArticulo)
        return true;
    m_lineaRapida->Articulo = CodigoArticulo;
    Almacen().RecordarEspecificaciones(m_lineaRapida->Cliente, {CodigoArticulo}, m_lineaRapida->Fecha);
    return true;
}

// A ticket's series and currency stay as they are from line to line: what they give the lines
// is read again only for another ticket or another currency.
const QString& TServicioTickets::ModalidadIVATicket(const QVariantMap& Cabecera)
{
    const int ticket = Cabecera.value(QStringLiteral("NumeroAlbaran")).toInt();
    if (m_datosTicket.Ticket != ticket || !m_datosTicket.ModalidadLeida) {
        if (m_datosTicket.Ticket != ticket)
            m_datosTicket = TDatosTicket{ticket};
        m_datosTicket.ModalidadIVA = m_facturacion.CalculaModalidadIVASerie(ticket);
        m_datosTicket.ModalidadLeida = true;
    }
    return m_datosTicket.ModalidadIVA;
}

int TServicioTickets::DecimalesTicket(const QVariantMap& Cabecera)
{
    const int ticket = Cabecera.value(QStringLiteral("NumeroAlbaran")).toInt();
    const int moneda = Cabecera.value(QStringLiteral("CodigoMoneda")).toInt();
    if (m_datosTicket.Ticket != ticket)
        m_datosTicket = TDatosTicket{ticket};
    if (m_datosTicket.Moneda != moneda) {
        m_datosTicket.Moneda = moneda;
        m_datosTicket.Decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : 0;
    }
    return m_datosTicket.Decimales;
}

double TServicioTickets::ComisionAgenteTicket(const QVariantMap& Cabecera)
{
    const int ticket = Cabecera.value(QStringLiteral("NumeroAlbaran")).toInt();
    const QPair<int, int> clienteAgente{Cabecera.value(QStringLiteral("CodigoCliente")).toInt(),
                                        Cabecera.value(QStringLiteral("CodigoAgente")).toInt()};
    if (m_datosTicket.Ticket != ticket)
        m_datosTicket = TDatosTicket{ticket};
    if (m_datosTicket.ClienteAgente != clienteAgente) {
        m_datosTicket.ClienteAgente = clienteAgente;
        m_datosTicket.ComisionAgente = Almacen().ComisionAgente(clienteAgente.first, clienteAgente.second);
    }
    return m_datosTicket.ComisionAgente;
}

void TServicioTickets::CalculoLineaTicket(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados,
                                          const QString& Columna, double CantidadAnterior)
{
    if (m_albaranes.EsImportacionDatos)
        return;
    const auto marcar = [&Cambiados](const char* Campo) {
        if (!Cambiados.contains(QLatin1String(Campo)))
            Cambiados << QString::fromLatin1(Campo);
    };
    const int cliente = Cabecera.value(QStringLiteral("CodigoCliente")).toInt();
    const QString articulo = TextoLinea(Linea, "CodigoArticulo");
    const QDateTime fecha = Cabecera.value(QStringLiteral("Fecha")).toDateTime();
    TMDAlmacen& almacen = Almacen();
    if (Columna == QLatin1String("CodigoArticulo") && Cambiados.contains(QLatin1String("CodigoArticulo"))) {
        const QVariantList espec =
            almacen.MirarEspecificacionCliente(cliente, articulo, QStringLiteral("Descripcion;DescripcionAmpliada")).toList();
        if (!espec.value(0).toString().isEmpty()) {
            Linea.insert(QStringLiteral("Descripcion"), espec.value(0));
            if (m_albaranes.ParametroGeneral(QStringLiteral("IncorporarDAmpliadaVenta")) == QLatin1String("SI"))
                Linea.insert(QStringLiteral("DescripcionAmpliada"), espec.value(1));
        }
        marcar("Precio");
    }
    const double cantidad = Linea.value(QStringLiteral("Cantidad")).toDouble();
    if (Columna == QLatin1String("Cantidad") && Cambiados.contains(QLatin1String("Cantidad")) && !articulo.isEmpty()) {
        // The customer's conditions of the article (its rows, the groups', the price list's and
        // the ranges of the day) are read once for the tax rates, commission and price below:
        // those of the quick-entry line its look-up remembered, or read for this calculation.
        const bool propias = !(m_lineaRapida && m_lineaRapida->Cliente == cliente &&
                               m_lineaRapida->Fecha == fecha && RecordarCondiciones(articulo));
        if (propias)
            almacen.RecordarEspecificaciones(cliente, {articulo}, fecha);
        const auto olvidar = qScopeGuard([&almacen, propias] {
            if (propias)
                almacen.OlvidarEspecificaciones();
        });
        ModalidadIVASerie = ModalidadIVATicket(Cabecera);
        Linea.insert(QStringLiteral("PorcentajeIVA"), almacen.PorcentajeIVAVenta(cliente, articulo, ModalidadIVASerie));
        Linea.insert(QStringLiteral("PorcentajeRgo"), almacen.PorcentajeRgoVenta(cliente, articulo, ModalidadIVASerie));
        Linea.insert(QStringLiteral("TipoComision"), almacen.TipoComisionVenta(articulo));
        Linea.insert(QStringLiteral("Comision"),
                     almacen.ComisionVenta(cliente, Cabecera.value(QStringLiteral("CodigoAgente")).toInt(), articulo,
                                           cantidad, fecha, ComisionAgenteTicket(Cabecera)));
        const QVariantList rango =
            almacen.MirarEspecificacionRangoCliente(cliente, articulo, fecha, cantidad,
                                                    Cabecera.value(QStringLiteral("Cambio")).toDouble())
                .toList();
        if (!rango.isEmpty()) {
            Linea.insert(QStringLiteral("Precio"), rango.value(0).toDouble());
            for (int i = 1; i <= 3; ++i)
                Linea.insert(QStringLiteral("Dto%1").arg(i), rango.value(i).toDouble());
        }
        almacen.ComprobacionAlertaStockArticulo(articulo, TextoLinea(Linea, "CodigoAlmacenSalida"), TextoLinea(Linea, "Version"),
                                                TextoLinea(Linea, "NumeroLote"), Tactil ? QString() : TextoLinea(Linea, "Ubicacion"),
                                                cantidad - CantidadAnterior);
    }
    for (const char* campo : {"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"})
        if (Cambiados.contains(QLatin1String(campo))) {
            const auto v = [&Linea](const char* c) { return Linea.value(QString::fromLatin1(c)).toDouble(); };
            Linea.insert(QStringLiteral("Importe"),
                         TImporte::DeDouble(ImporteLineaDecimales(cantidad, v("Precio"), v("Dto1"), v("Dto2"),
                                                                  v("Dto3"), DecimalesTicket(Cabecera)))
                             .ADouble());
            break;
        }
}

QString TServicioTickets::MotivoNoEditarLinea(const QVariantMap& Linea)
{
    const int factura = Linea.value(QStringLiteral("NumeroFactura")).toInt();
    if (factura == 0)
        return {};
    return QStringLiteral("¡Esta línea está asociada a la Factura Número %1!. ").arg(factura) +
           QStringLiteral("Debe eliminar la factura para poder modificar la línea del albarán.");
}

QString TServicioTickets::MotivoNoEliminarLinea(const QVariantMap& Linea)
{
    const int factura = Linea.value(QStringLiteral("NumeroFactura")).toInt();
    if (factura == 0)
        return {};
    return QStringLiteral("¡No se puede eliminar la línea: %1/%2 por estar asociada a la factura Nº: %3!")
        .arg(Linea.value(QStringLiteral("NumeroAlbaran")).toInt())
        .arg(Linea.value(QStringLiteral("Linea")).toInt())
        .arg(factura);
}

bool TServicioTickets::GrabarLinea(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior, QString& Error,
                                   bool ArticuloComprobado)
{
    if (!Anterior.isEmpty()) {
        Error = MotivoNoEditarLinea(Anterior);
        if (!Error.isEmpty())
            return false;
    }
    Linea.insert(QStringLiteral("NumeroAlbaran"), NumeroAlbaran);
    return Grabar(m_albaranes.LeerCabecera(NumeroAlbaran), Linea, Anterior, Error, ArticuloComprobado);
}

bool TServicioTickets::Grabar(const QVariantMap& Cabecera, QVariantMap& Linea, const QVariantMap& Anterior, QString& Error,
                              bool ArticuloComprobado)
{
    const int numeroAlbaran = Linea.value(QStringLiteral("NumeroAlbaran")).toInt();
    // A code changed since the line was saved is stored as the article's own.
    QStringList cambiados;
    if (TextoLinea(Linea, "CodigoArticulo") != TextoLinea(Anterior, "CodigoArticulo"))
        cambiados << QStringLiteral("CodigoArticulo");
    if (!Comprobar(Cabecera, Linea, cambiados, QString(), Anterior.value(QStringLiteral("Cantidad")).toDouble(),
                   !ArticuloComprobado)) {
        Error = QStringLiteral("¡ La línea no ha sido grabada !");
        return false;
    }
    // The line is posted with the header it was checked and priced with.
    TResultadoLinea resultado;
    if (!m_albaranes.GrabarLinea(numeroAlbaran, Linea, Anterior, resultado, false, &Cabecera)) {
        // The movement (or anything else of the line) failed: nothing of it was written and the
        // line keeps what it had, movements included.
        Error = resultado.Error.startsWith(QLatin1String("Error:"))
                    ? QStringLiteral("¡ Movimiento no registrado ! ") + resultado.Error
                    : resultado.Error;
        return false;
    }
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
    return true;
}

bool TServicioTickets::AgregarLineaRapida(int NumeroAlbaran, const QString& Codigo, QVariantMap& Linea, QString& Error)
{
    int numero = -1;
    // The code typed is most often one of an article's codes: the article it names is read with
    // the header, and the line's look-up then needs no read of its own for it.
    const QString tecleado = Codigo.trimmed();
    QVariant propio;
    const QVariantMap cabecera =
        tecleado.isEmpty() ? m_albaranes.LeerCabeceraYSiguienteLinea(NumeroAlbaran, numero)
                           : m_albaranes.LeerCabeceraYSiguienteLinea(NumeroAlbaran, numero, LecturaCodigoArticulo(),
                                                                     ValoresLecturaCodigoArticulo(tecleado), &propio);
    if (!tecleado.isEmpty())
        m_codigoPropioLeido = qMakePair(tecleado, ValorATexto(propio));
    const auto olvidar = qScopeGuard([this] { m_codigoPropioLeido.reset(); });
    if (cabecera.isEmpty() || numero < 0) {
        Error = QStringLiteral("¡ La línea no ha sido grabada !");
        return false;
    }
    Linea.insert(QStringLiteral("NumeroAlbaran"), NumeroAlbaran);
    Linea.insert(QStringLiteral("Linea"), numero);
    Linea.insert(QStringLiteral("CodigoArticulo"), Codigo);
    QStringList cambiados = {QStringLiteral("CodigoArticulo")};
    if (!ValidarLineaRapida(cabecera, Linea, cambiados)) {
        Error = QStringLiteral("¡ La línea no ha sido grabada !");
        return false;
    }
    // The header just read and the article just checked serve the save as they are.
    return Grabar(cabecera, Linea, {}, Error, true);
}

bool TServicioTickets::EliminarLinea(int NumeroAlbaran, int Linea, QString& Error)
{
    Error = MotivoNoEliminarLinea(m_albaranes.LeerLinea(NumeroAlbaran, Linea));
    return Error.isEmpty() && m_albaranes.EliminarLinea(NumeroAlbaran, Linea, Error);
}
