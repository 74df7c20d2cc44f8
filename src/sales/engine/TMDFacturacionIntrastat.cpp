// An invoice's Intrastat dispatch items and the removal of an invoice with everything that
// hangs on it.
#include "sales/engine/TMDFacturacion.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/FacturacionComun.h"

#include <stdexcept>

namespace
{
// Turns an invoice's delivery-note lines into Intrastat dispatch items, and undoes an invoice
// together with the bills, items and attachments that refer to it. Both operations run in one
// transaction on m_db and answer with a text that is empty when nothing went wrong. They meet in
// the origin key "note/line": creation stores it in DocumentoOrigen and removal rebuilds it to
// find the items, so the two formats must stay identical. Creation stops at the first failure,
// while removal gathers its write errors and then fails the transaction as a whole.
const QString kExpedicion = QStringLiteral("Expedicion");

// Turns a failed statement into an exception, so the callers can use the rows directly and leave
// the error text to their catch block.
TSqlResult Comprobado(const TSqlResult& r)
{
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}
} // namespace

QString TMDFacturacion::ActualizaDatosIntrastat(int NumeroFactura)
{
    // Stands outside the try, so an exception thrown here would reach the caller instead of
    // becoming the returned text.
    for (const char* t : {"INTRSTAT", "MERCNCIA", "ARTICULO"})
        AsegurarTabla(QString::fromLatin1(t));
    try {
        TTransaccion t(m_db);
        const TSqlResult f = Comprobado(Ejecutar(
            QStringLiteral("SELECT CodigoCliente, Cambio, TotalFactura, ImportePortes, ImporteEmbalaje FROM FACTURA "
                           "WHERE NumeroFactura = ?"),
            {NumeroFactura}));
        // A missing invoice, like a missing customer below, ends with the same empty text as
        // success. Nothing has been written yet at this point.
        if (f.rows.isEmpty())
            return {};
        const TSqlResult c = Comprobado(Ejecutar(
            QStringLiteral("SELECT CodigoEstadoIS, CondicionesEntregaIS, NaturalezaTransaccionIS, ModalidadTransporteIS, "
                           "PuertoAeropuertoIS, RegimenEstadisticoIS, CIF FROM CLIENTE WHERE Codigo = ?"),
            {f.rows[0][0]}));
        if (c.rows.isEmpty())
            return {};
        const double cambio = f.rows[0][1].toDouble();
        const TImporte total = TImporte::DeVariant(f.rows[0][2]);
        const TImporte cargos = TImporte::DeVariant(f.rows[0][3]) + TImporte::DeVariant(f.rows[0][4]);
        // Lines with a zero amount or an article without a commodity code yield no item. The LEFT
        // JOIN keeps a line whose code is absent from MERCNCIA; its description is then stored as
        // an empty text.
        const TSqlResult lineas = Comprobado(Ejecutar(
            QStringLiteral("SELECT L.NumeroAlbaran, L.Linea, L.Cantidad, L.Importe, A.CodigoMercancia, A.MasaNeta, "
                           "A.PaisOrigen, M.Descripcion, AL.Fecha FROM LALBARAN L "
                           "JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                           "JOIN ALBARAN AL ON AL.NumeroAlbaran = L.NumeroAlbaran "
                           "LEFT JOIN MERCNCIA M ON M.CodigoMercancia = A.CodigoMercancia "
                           "WHERE L.NumeroFactura = ? AND L.Importe <> 0 AND COALESCE(A.CodigoMercancia, '') <> '' "
                           "ORDER BY L.NumeroAlbaran, L.Linea"),
            {NumeroFactura}));
        const QString provincia = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CodigoProvincia")) : QString();
        // Without the data module, or with an exchange rate of 0, the amount is declared
        // unconverted.
        const auto alCambio = [&](const TImporte& v) {
            return ModuloDatos && cambio != 0 ? ModuloDatos->ValorAlCambio(v.ADouble(), cambio) : v.ADouble();
        };
        for (const auto& l : lineas.rows) {
            const QString origen = QStringLiteral("%1/%2").arg(l[0].toInt()).arg(l[1].toInt());
            // A line already declared in this flow is not declared twice.
            if (Comprobado(Ejecutar(QStringLiteral("SELECT COUNT(*) FROM INTRSTAT WHERE TipoTransaccion = ? AND "
                                                   "DocumentoOrigen = ?"),
                                    {kExpedicion, origen}))
                    .rows[0][0]
                    .toInt() > 0)
                continue;
            const TImporte importe = TImporte::DeVariant(l[3]);
            const TImporte cantidad = TImporte::DeVariant(l[2]);
            // The invoice's freight and packing are spread over its lines in proportion to their
            // amount. With a total of 1000, charges of 50 and a line of 200, the statistical value
            // is 200 * (50 / 1000 + 1) = 210. A zero total would divide by zero, so the line's own
            // amount is used.
            const TImporte estadistico =
                total.EsCero() ? importe : importe * (cargos / total + TImporte(1));
            // The period comes from the delivery note's date, not the invoice's, so one invoice
            // can feed several months.
            const QDate fecha = l[8].toDate();
            const QString pais = l[6].toString().isEmpty() ? QStringLiteral("ES") : l[6].toString();
            // The values are positional: these seven, the six customer fields and the eight
            // appended after them must follow the column list of the INSERT below.
            QVariantList valores{kExpedicion, fecha.year(), fecha.month(), QStringLiteral("1"),
                                 importe < TImporte() ? QStringLiteral("Rectificativa") : QStringLiteral("Normal"),
                                 l[4], l[7].isNull() ? QVariant(QString()) : l[7]};
            // Takes the first six columns of the customer query in their SELECT order. The
            // seventh, CIF, goes in last as NIFOperador.
            for (int i = 0; i < 6; ++i)
                valores << c.rows[0][i];
            valores << provincia << pais << (cantidad * TImporte::DeVariant(l[5])).ADouble()
                    << cantidad.Texto() << alCambio(importe) << alCambio(estadistico) << origen << c.rows[0][6];
            // Items are numbered per flow, exercise and month, the statement taking the next one
            // itself; a number taken meanwhile gives way (the try's count stands for the number).
            const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
                [](int intento) -> qint64 { return intento + 1; },
                [&](qint64) {
                    // With 7 as the highest number of the month the new item gets 8, and the first
                    // item of a month gets 1 through the COALESCE. The maximum is read again on
                    // each execution, so a retry picks a fresh number.
                    return Ejecutar(
                        QStringLiteral(
                            "INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, CodigoMercancia, "
                            "Descripcion, CodigoEstado, CondicionesEntrega, NaturalezaTransaccion, ModalidadTransporte, "
                            "PuertoAeropuerto, RegimenEstadistico, CodigoProvincia, PaisOrigen, MasaNeta, "
                            "UnidadSuplementaria, ImporteFacturado, ValorEstadistico, DocumentoOrigen, NIFOperador, "
                            "NumeroPartida) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "COALESCE(MAX(NumeroPartida), 0) + 1 FROM INTRSTAT WHERE TipoTransaccion = ? AND "
                            "Ejercicio = ? AND Mes = ?"),
                        valores + QVariantList{kExpedicion, fecha.year(), fecha.month()});
                },
                11);
            // One line that cannot be stored abandons the whole invoice, because the exception
            // skips Confirmar.
            if (!r.Ok())
                throw std::runtime_error(r.Fallo.error.toStdString());
        }
        return t.Confirmar() ? QString() : QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    } catch (const std::exception& e) {
        return QStringLiteral("Error: Las partidas de Intrastat de la factura %1 no se han podido grabar: %2")
            .arg(NumeroFactura)
            .arg(QString::fromUtf8(e.what()));
    }
}

// Opens no transaction of its own and stops at the first failed delete, so undoing the earlier
// ones is up to the caller. A missing table counts as success, as does a document without items.
bool TMDFacturacion::EliminarPartidasIntrastatFactura(const QString& TipoTransaccion, const QStringList& Documentos)
{
    if (!Conexion().Catalogue().TableExists(QStringLiteral("INTRSTAT")))
        return true;
    for (const QString& d : Documentos)
        if (!Ejecutar(QStringLiteral("DELETE FROM INTRSTAT WHERE TipoTransaccion = ? AND DocumentoOrigen = ?"),
                      {TipoTransaccion, d})
                 .ok)
            return false;
    return true;
}

// Delegates the reversing entry to the ContabilizarContraasiento hook and passes its text back
// unchanged; with no hook set, the answer is an error text.
QString TMDFacturacion::Contraasiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha)
{
    if (!ContabilizarContraasiento)
        return QStringLiteral("Error: No hay enlace con la contabilidad para realizar el contraasiento del asiento "
                              "%1/%2.")
            .arg(Ejercicio)
            .arg(NumeroAsiento);
    return ContabilizarContraasiento(Ejercicio, NumeroAsiento, Fecha);
}

QString TMDFacturacion::EliminarFactura(int NumeroFactura, const QString& Opciones)
{
    Q_UNUSED(Opciones);
    QString errores;
    // Records a failure without stopping, so the caller sees every recorded error at once. Any
    // recorded text later prevents the commit.
    const auto anotar = [&errores](const TSqlResult& r) {
        if (!r.ok)
            errores += r.error + QStringLiteral("\r\n");
    };
    try {
        TTransaccion t(m_db);
        // The line keys must be read before the UPDATE below clears NumeroFactura, since
        // afterwards nothing links these lines to the invoice.
        const TSqlResult lineas =
            Comprobado(Ejecutar(QStringLiteral("SELECT NumeroAlbaran, Linea FROM LALBARAN WHERE NumeroFactura = ?"),
                                {NumeroFactura}));
        QStringList documentos;
        for (const auto& l : lineas.rows)
            documentos << QStringLiteral("%1/%2").arg(l[0].toInt()).arg(l[1].toInt());
        // Read while the invoice row still exists; its sign decides which kind of bill is removed.
        const TSqlResult total =
            Comprobado(Ejecutar(QStringLiteral("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura}));
        // The delivery-note lines survive the invoice and are only detached from it.
        anotar(Ejecutar(QStringLiteral("UPDATE LALBARAN SET NumeroFactura = NULL WHERE NumeroFactura = ?"), {NumeroFactura}));
        if (Conexion().Catalogue().TableExists(QStringLiteral("FACTROB")))
            anotar(Ejecutar(QStringLiteral("UPDATE FACTROB SET Estado = 'Pendiente' WHERE NumeroFacturaReal = ?"),
                            {NumeroFactura}));
        if (!total.rows.isEmpty()) {
            // A negative invoice's bills are payables unless negative bills are kept as receivables.
            bool leido = true;
            // A total of -120 selects PAGO unless the setting is "SI"; a total of zero or more
            // selects COBRO. The setting is consulted only for negative totals, so otherwise leido
            // stays true. If it is false, the bills are left alone and an error is recorded,
            // rather than removing the wrong kind.
            const bool pagos = TImporte::DeVariant(total.rows[0][0]) < TImporte() &&
                               GestionEfectosNegativos(leido) != QLatin1String("SI");
            if (!leido || !EliminarVencimientosFactura(NumeroFactura, pagos ? QStringLiteral("PAGO") : QStringLiteral("COBRO"), 0))
                errores += QStringLiteral("Error: No se han podido eliminar los efectos de la factura %1\r\n").arg(NumeroFactura);
        }
        // A hook, when set, replaces the class's own deletion; either way the same flow and
        // "note/line" keys are passed.
        const bool intrastat = EliminarPartidasIntrastat ? EliminarPartidasIntrastat(QStringLiteral("Expedicion"), documentos)
                                                         : EliminarPartidasIntrastatFactura(QStringLiteral("Expedicion"), documentos);
        if (!intrastat)
            errores += QStringLiteral("Error: Se ha producido un error eliminando las partidas de Intrastat asociadas a la "
                                      "factura: %1\r\n")
                           .arg(NumeroFactura);
        // ClaveTabla is compared with the invoice number as text, hence the conversion.
        if (Conexion().Catalogue().TableExists(QStringLiteral("BLOBTAB")))
            anotar(Ejecutar(QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = ?"),
                            {QString::number(NumeroFactura)}));
        anotar(Ejecutar(QStringLiteral("DELETE FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura}));
        // A single recorded error discards all the steps, including those that succeeded.
        // Confirmar is tried only when the list is empty, and its failure becomes the returned
        // text.
        if (!errores.isEmpty())
            t.Fallar();
        else if (!t.Confirmar())
            errores = QStringLiteral("Error: ¡ La transacción no ha sido completada ! Inténtelo de nuevo.\r\n");
    } catch (const std::exception& e) {
        // Appended, so errors recorded before the exception are still reported.
        errores += QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    }
    return errores;
}
