/*
 * Applies the header rules of a supplier quote, leaning on the numbering routine shared with
 * orders and on TCabeceraPedidoC for the supplier's defaults. CambiaLineas compares the header
 * before and after an edit, and ReasignarLineas carries the header into the lines. ReasignarLineas
 * opens no transaction itself: it writes line by line and then once for the whole quote, so the
 * caller must have one open and roll it back on false.
 */
#include "purchasing/orders/CabeceraOfertaP.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/LineasOfertaP.h"
#include "purchasing/orders/NumeracionCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"

TCabeceraOfertaP::TCabeceraOfertaP(TXOQDatabase* Database, TMDOfProveedor& Ofertas, TMDCompras& Compras)
    : m_db(Database)
    , m_ofertas(Ofertas)
    , m_compras(Compras)
{
}

TSqlConnection& TCabeceraOfertaP::Conexion()
{
    return m_db->Conexion();
}

bool TCabeceraOfertaP::SeriesActivas()
{
    // Only the exact text SI, once trimmed, turns series on; a null or empty parameter reads as
    // off.
    return m_ofertas.Parametro(QStringLiteral("Series")).toString().trimmed() == QLatin1String("SI");
}

bool TCabeceraOfertaP::NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie,
                                   QString& ModalidadIVASerie, QString& Error)
{
    return NumeroNuevoCompras(
        Conexion(), SeriesActivas(), TextoSerie,
        [this](qint64 Serie, bool* Fallo) { return m_ofertas.NuevoNumeroOferta(Serie, Fallo); }, Numero,
        FormaPagoSerie, ModalidadIVASerie, Error);
}

bool TCabeceraOfertaP::DatosProveedor(int CodigoProveedor, int FormaPagoSerie, QVariantMap& Datos)
{
    // The order's rules give the same defaults; a quote has no carriage incoterms, no state from
    // the parameters and no homologation warnings.
    TCabeceraPedidoC pedido(m_db, m_compras);
    QStringList avisos;
    QString textoAviso;
    // The false is Nueva, which keeps Estado out of Datos. The callee clears Datos first, so an
    // unknown supplier leaves it empty.
    if (!pedido.DatosProveedor(CodigoProveedor, FormaPagoSerie, false, Datos, avisos, textoAviso))
        return false;
    Datos.remove(QStringLiteral("Incoterms"));
    return true;
}

bool TCabeceraOfertaP::CambiaLineas(const QVariantMap& Anterior, const QVariantMap& Cabecera)
{
    if (Anterior.isEmpty())
        return false;
    // Values are compared by type, not as text, so a rate of 1 equals 1.0. A missing key reads as
    // null: null against null is no change, null against 0 is one.
    const auto distinto = [&](const char* Campo) {
        const QVariant a = Anterior.value(QLatin1String(Campo));
        const QVariant b = Cabecera.value(QLatin1String(Campo));
        if (a.isNull() || b.isNull())
            return a.isNull() != b.isNull();
        if (QLatin1String(Campo) == QLatin1String("Fecha"))
            return a.toDateTime() != b.toDateTime();
        return a.toDouble() != b.toDouble();
    };
    return distinto("Fecha") || distinto("CodigoProveedor") || distinto("Cambio");
}

bool TCabeceraOfertaP::ReasignarLineas(const QVariantMap& Cabecera, bool Recalcular, TLineasOfertaP& Lineas,
                                       const QString& ModalidadIVASerie, QString& Error)
{
    const int oferta = Cabecera.value(QStringLiteral("NumeroOferta")).toInt();
    if (Recalcular) {
        QString lectura;
        const QList<int> numeros = Lineas.NumerosLineas(oferta, &lectura);
        // An empty list is also what a quote without lines gives, so a failed read is told apart
        // by its text.
        if (!lectura.isEmpty()) {
            Error = lectura;
            return false;
        }
        for (int numero : numeros) {
            const QVariantMap anterior = Lineas.LeerLinea(oferta, numero);
            QVariantMap linea = anterior;
            linea.insert(QStringLiteral("CodigoProveedor"), Cabecera.value(QStringLiteral("CodigoProveedor")));
            TEstadoLineaOfertaP estado;
            estado.ForzadoRecalculo = true;
            estado.ModalidadIVASerie = ModalidadIVASerie;
            // An article missing now is not offered for creation in the middle of the rewrite.
            const auto alta = Lineas.AltaArticulo;
            // The handler is swapped only around the check and restored before the result is
            // looked at, so both ways out of this iteration leave Lineas as it was.
            Lineas.AltaArticulo = [](const QString&) { return false; };
            const TComprobacionLineaPedidoC c = Lineas.ComprobarLinea(Cabecera, linea, estado);
            Lineas.AltaArticulo = alta;
            QString motivo = c.Errores.join(QLatin1Char(' '));
            if (c.Valida() && Lineas.EscribirLinea(linea, anterior, motivo))
                continue;
            Error = QStringLiteral("¡La línea ") + QString::number(numero) +
                    QStringLiteral(" no ha podido recalcularse y el cambio no ha sido grabado! ") + motivo;
            return false;
        }
    }
    // Runs with or without Recalcular, and after the loop, so these two columns end up the same on
    // every line of the quote.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE LOFERTAP SET CodigoProveedor = ?, NuestraReferencia = ? WHERE NumeroOferta = ?"),
        {Cabecera.value(QStringLiteral("CodigoProveedor")), ReferenciaLineas(Cabecera.value(QStringLiteral("NuestraReferencia"))),
         oferta});
    if (!r.ok) {
        Error = QStringLiteral("¡Los datos de cabecera no han sido reasignados! ") + r.error;
        return false;
    }
    return true;
}
