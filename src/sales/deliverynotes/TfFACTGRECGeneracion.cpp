/*
 * Turns the recurring receipts of a customer range into delivery notes, at most one per customer
 * and run. Generar filters customers and receipts, asks for a number and passes the rest to
 * GenerarCliente, which assembles the header and writes it with its lines in one transaction
 * through the posting service. A customer whose note fails adds an error text and the loop goes on
 * to the next, so a run can end with both notes and errors.
 */
#include "sales/deliverynotes/TfFACTGRECGeneracion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

namespace
{
// The rows of a statement (none when it fails).
QList<QVariantMap> FilasConsulta(TXOQDatabase* db, const QString& Sql, const QVariantList& Valores)
{
    return FilasComoMapas(db->Conexion().Execute(Sql, Valores));
}

// The generation's switch on the posting service for as long as one note is written.
struct TInterruptorRecibos
{
    explicit TInterruptorRecibos(TServicioAlbaranes& s) : servicio(s) { servicio.EsGeneracionRecibos = true; }
    // The destructor clears the switch on every way out, whether a return or an exception. It sets
    // false rather than the earlier value, so these objects must not be nested.
    ~TInterruptorRecibos() { servicio.EsGeneracionRecibos = false; }
    TServicioAlbaranes& servicio;
};

// Each name serves as key both in the customer row and in the header, so it has to exist under the
// same spelling on both sides. A name missing from the row would give an invalid value without any
// message.
const QStringList kCamposClienteRecibo = {"CodigoAgente", "CodigoMoneda", "CodigoTransporte", "Reexpedidor", "CodigoReexpedidor",
                                    "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                                    "CIF", "DtoPPago", "RgoFinanciacion", "DtoComercial", "TipoPortes", "CodigoAgrupacion",
                                    "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN",
                                    "CodigoSWIFT", "PorcentajeRetencionIRPF"};
const QStringList kCamposRecibo = {"CodigoArticulo", "Descripcion", "DescripcionAmpliada", "Cantidad", "Precio", "Dto1",
                                   "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo"};
} // namespace

// These texts must equal the window's check box labels, because the chosen set is built from those
// labels.
const QStringList TGeneracionRecibos::kPeriodicidades = {"Mensual", "Trimestral", "Semestral", "Anual"};

TGeneracionRecibos::TGeneracionRecibos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                                       TServicioAlbaranes& Servicio)
    : m_db(Database)
    , m_facturacion(Facturacion)
    , m_almacen(Almacen)
    , m_servicio(Servicio)
{
}

// An empty periodicity never qualifies, a known one qualifies when chosen, and any other text
// always does. With only "Mensual" chosen, "Mensual" passes, "Anual" does not and "Bienal" passes.
// The comparison is exact, so "mensual" counts as an unknown text and passes too.
bool TGeneracionRecibos::PeriodicidadElegida(const QString& Periodicidad, const QSet<QString>& Elegidas)
{
    if (Periodicidad.isEmpty())
        return false;
    return !kPeriodicidades.contains(Periodicidad) || Elegidas.contains(Periodicidad);
}

// Without ranges, or without the data module, every record passes. The same range text is applied
// to customers here and later to articles.
bool TGeneracionRecibos::CumpleGrupos(const QString& Tabla, const QString& Clave, const QString& Rangos)
{
    return Rangos.isEmpty() || !ModuloDatos || ModuloDatos->CumpleCondicionesRangoGA(Tabla, Clave, Rangos);
}

TResultadoGeneracionRecibos TGeneracionRecibos::Generar(const TParametrosGeneracionRecibos& Parametros)
{
    TResultadoGeneracionRecibos resultado;
    // Both ends are included. A reversed range, such as 500 to 100, matches nobody and gives an
    // empty result without an error.
    const QList<QVariantMap> clientes =
        FilasConsulta(m_db, QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
              {Parametros.DesdeCliente, Parametros.HastaCliente});
    for (const QVariantMap& cliente : clientes) {
        const QString codigo = cliente.value("Codigo").toString();
        // Grouping codes are texts ("MS", "NA"): read as numbers they would all be 0 and match.
        if (TextoValorRecortado(cliente.value("CodigoAgrupacion")) != Parametros.Agrupacion.trimmed() ||
            !CumpleGrupos(QStringLiteral("CLIENTE"), codigo, Parametros.GruposAnalisis))
            continue;
        QList<QVariantMap> recibos;
        for (const QVariantMap& r : FilasConsulta(
                 m_db,
                 QStringLiteral("SELECT * FROM RECIBO WHERE CodigoCliente = ? ORDER BY Linea"),
                 {cliente.value("Codigo")}))
            if (PeriodicidadElegida(r.value("Periodicidad").toString(), Parametros.Periodicidades))
                recibos << r;
        // Leaving before a number is requested means that customers without a qualifying receipt
        // use none.
        if (recibos.isEmpty())
            continue;
        int numero = m_facturacion.NuevoNumeroAlbaran(Parametros.Serie);
        QString error;
        // A negative number means the series does not exist. The test is made per customer, so a
        // wrong series gives one error for each customer with receipts.
        if (numero < 0)
            error = QStringLiteral("¡ No existe la Serie !");
        else if (GenerarCliente(cliente, Parametros, recibos, numero, error)) {
            // GenerarCliente takes the number by reference, so what is recorded is the number the
            // header ended up with, not necessarily the one first proposed.
            resultado.Albaranes << numero;
            continue;
        }
        resultado.Errores << QStringLiteral("Cliente %1: %2").arg(codigo, error);
    }
    return resultado;
}

bool TGeneracionRecibos::GenerarCliente(const QVariantMap& Cliente, const TParametrosGeneracionRecibos& Parametros,
                                        const QList<QVariantMap>& Recibos, int& Numero, QString& Error)
{
    // value(0) on an empty list gives an empty map, so an unknown series reads as payment form 0
    // and an empty IVA mode.
    const QVariantMap serie =
        FilasConsulta(m_db,
                      QStringLiteral("SELECT FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                      {Parametros.Serie})
            .value(0);
    const int cliente = Cliente.value("Codigo").toInt();
    QVariantMap c;
    c.insert("NumeroAlbaran", Numero);
    c.insert("Fecha", QDateTime(Parametros.Fecha, QTime(0, 0)));
    c.insert("Hora", QDateTime(QDate(1899, 12, 30), QTime::currentTime().addMSecs(-QTime::currentTime().msec())));
    c.insert("CodigoCliente", cliente);
    for (const QString& campo : kCamposClienteRecibo)
        c.insert(campo, Cliente.value(campo));
    const int formaPago = serie.value("FormaPago").toInt();
    // The series' payment form wins over the customer's: 3 in the series gives 3, while 0 or a
    // missing value falls back to the customer's CodigoFPago.
    c.insert("CodigoFPago", formaPago != 0 ? QVariant(formaPago) : Cliente.value("CodigoFPago"));
    c.insert("Cambio", ModuloDatos ? ModuloDatos->CambioMoneda(Cliente.value("CodigoMoneda").toInt()) : 1.0);
    const QString modalidad = serie.value("ModalidadIVA").toString();
    c.insert("PorcentajeIVAPortes", m_almacen.PorcentajeIVAPortes(cliente, modalidad));
    c.insert("PorcentajeRgoPortes", m_almacen.PorcentajeRgoPortes(cliente, modalidad));
    // The notice is shown before the transaction opens, so reading it does not keep one open.
    const QString aviso = Cliente.value("TextoAviso").toString();
    if (!aviso.trimmed().isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), aviso);
    // The note needs a transaction of its own; inside one already open, its outcome would be tied
    // to work that is not part of it.
    if (m_db->InTransaction()) {
        Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
        return false;
    }
    TInterruptorRecibos interruptor(m_servicio);
    const bool almacenes = m_almacen.Parametros().ControlAlmacenes == QLatin1String("SI");
    try {
        return EnTransaccion(m_db, [&] {
            if (!m_servicio.GrabarCabecera(c, {}, QStringLiteral("NO"), Error))
                return false;
            // The number is read back from the header once that is written, and the lines below
            // must hang from this value.
            Numero = c.value("NumeroAlbaran").toInt();
            for (const QVariantMap& recibo : Recibos) {
                const QString articulo = recibo.value("CodigoArticulo").toString();
                // A receipt whose article is outside the ranges is passed over and the rest of the
                // note continues.
                if (!CumpleGrupos(QStringLiteral("ARTICULO"), articulo, Parametros.GruposAnalisis))
                    continue;
                // This runs with the transaction open, and the window's handler processes events
                // at this point, so anything those events trigger must not touch the database
                // transaction.
                if (Estado)
                    Estado(QStringLiteral("Generando Albarán: %1 ... Cliente: %2").arg(Numero).arg(cliente));
                QVariantMap l;
                // The line number is asked for anew after each stored line, so it has to stay
                // inside the loop.
                l.insert("Linea", m_servicio.SiguienteLinea(Numero));
                if (almacenes)
                    l.insert("CodigoAlmacenSalida", m_almacen.CodigoAlmacenSalida(cliente, articulo));
                // Price, discounts and Importe are copied as the receipt holds them; nothing is
                // recalculated here, unlike the commission, which is looked up for this customer,
                // agent, article, quantity and date.
                for (const QString& campo : kCamposRecibo)
                    l.insert(campo, recibo.value(campo));
                l.insert("TipoComision", m_almacen.TipoComisionVenta(articulo));
                l.insert("Comision", m_almacen.ComisionVenta(cliente, Cliente.value("CodigoAgente").toInt(), articulo,
                                                             recibo.value("Cantidad").toDouble(), c.value("Fecha").toDateTime()));
                // Lines without an article have no stock to check. The outcome is not used, so the
                // check does not decide whether the line is written. Without warehouse control the
                // warehouse argument is an empty text.
                if (!articulo.isEmpty())
                    m_almacen.ComprobacionAlertaStockArticulo(articulo, l.value("CodigoAlmacenSalida").toString(), QString(),
                                                              QString(), QString(), recibo.value("Cantidad").toDouble());
                TResultadoLinea r;
                // The first refused line ends the note with the service's own message, and the
                // remaining receipts are not tried.
                if (!m_servicio.GrabarLinea(Numero, l, {}, r)) {
                    Error = r.Error;
                    return false;
                }
            }
            return true;
        });
    } catch (const std::exception& e) {
        // An exception thrown while writing becomes this customer's error text, which lets Generar
        // carry on with the next customer.
        Error = QString::fromUtf8(e.what());
        return false;
    }
}
