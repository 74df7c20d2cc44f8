/*
 * Picks the documents of a batch, hands them to a sender one by one and marks the invoices that
 * have left. DocumentosAEnviar applies the ranges in SQL and then filters the rows in code,
 * because the issue kind is a key inside the customer's instructions text. Its list suits
 * EnviarDocumentos, which touches no database itself and leaves the work to its callback.
 * EnviarFacturaMarcada sets the flag that a later selection without Reenviar uses to skip an
 * invoice.
 */
#include "sales/engine/EnvioDocumentosEMail.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QDateTime>

bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail)
{
    // A customer without an issue kind counts as paper. "Papel+E-Mail" is taken by either box,
    // while "E-Mail ZNE" is taken by neither, since the e-mail kinds are compared whole.
    const QString v = TipoEmision.trimmed();
    const auto es = [&v](const char* t) { return v == QLatin1String(t); };
    return (Normal && (v.isEmpty() || es("Normal") || es("Ambas") || v.contains(QLatin1String("Papel")))) ||
           (EMail && (es("E-Mail") || es("Ambas") || es("Papel+E-Mail")));
}

bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail, bool EMailZNE, bool EMailFacturae)
{
    return EmisionDocumentoTomada(TipoEmision, Normal, EMail) ||
           (EMailZNE && TipoEmision.contains(QLatin1String("E-Mail ZNE"))) ||
           (EMailFacturae && TipoEmision.contains(QLatin1String("E-Mail Factura-e")));
}

bool DocumentosAEnviar(TSqlConnection& Conexion, const TDocumentoEnvioEMail& d, const TSeleccionEnvioDocumentos& s,
                       QList<qint64>& Documentos, QString& Error)
{
    // Emptied first, so a failed query leaves no documents from an earlier call.
    Documentos.clear();
    // The table and column names are the program's own; every bound comes as a parameter.
    const QString numero = QLatin1String(d.Numero), fecha = QLatin1String(d.Fecha);
    const auto rango = [](const char* campo) {
        const QString c = QStringLiteral("D.") + QLatin1String(campo);
        // Uses three parameters: from, to, and from again. With 0 to 999999999 a document without
        // a customer enters through the second half; with 1 as lower bound it does not.
        return QStringLiteral(" AND ((%1 >= ? AND %1 <= ?) OR (? = 0 AND %1 IS NULL))").arg(c);
    };
    QString sql = QStringLiteral("SELECT D.%1, C.Instrucciones FROM %2 D LEFT JOIN CLIENTE C ON C.Codigo = D.CodigoCliente"
                                 " WHERE D.%1 >= ? AND D.%1 <= ?")
                      .arg(numero, QLatin1String(d.Tabla)) +
                  rango("CodigoCliente") + rango("CodigoAgente") + rango("CodigoResponsableCuenta");
    QVariantList valores{s.DesdeNumero,  s.HastaNumero,      s.DesdeCliente,     s.HastaCliente,
                         s.DesdeCliente, s.DesdeAgente,      s.HastaAgente,      s.DesdeAgente,
                         s.DesdeResponsable, s.HastaResponsable, s.DesdeResponsable};
    if (d.Factura) {
        // Placeholders are positional, so each piece of SQL and its values must be added in the
        // same order, with the dates last.
        sql += rango("CodigoFPago") + QStringLiteral(" AND COALESCE(D.Situacion, '') <> 'Anulada'");
        valores << s.DesdeFPago << s.HastaFPago << s.DesdeFPago;
        if (!s.Reenviar)
            sql += QStringLiteral(" AND COALESCE(D.EnviadaEMail, '') <> 'SI'");
    }
    sql += QStringLiteral(" AND D.%1 >= ? AND D.%1 < ? ORDER BY D.%2").arg(fecha, numero);
    // The upper bound is the midnight after the last day and is excluded, so documents of any hour
    // on that day enter.
    valores << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    const TSqlResult r = Conexion.Execute(sql, valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    const QString clave = QLatin1String(d.ClaveEmision);
    for (const auto& f : r.rows)
        if (EmisionDocumentoTomada(ValorClave(clave, ValorATexto(f.value(1))), s.Normal, s.EMail, s.EMailZNE,
                                   s.EMailFacturae))
            Documentos << f.value(0).toLongLong();
    return true;
}

TResultadoEnvioDocumentos EnviarDocumentos(const QList<qint64>& Documentos,
                                           const std::function<TMDFacturacion::TResultadoEMail(qint64 Numero)>& Enviar,
                                           const std::function<void(qint64 Numero)>& Progreso)
{
    TResultadoEnvioDocumentos r;
    for (qint64 n : Documentos) {
        if (Progreso)
            Progreso(n);
        TMDFacturacion::TResultadoEMail e;
        // Whatever derives from std::exception becomes this document's reason; anything else
        // thrown would end the batch.
        try {
            e = Enviar(n);
        } catch (const std::exception& x) {
            e.Motivo = QString::fromUtf8(x.what());
        }
        if (e.Enviado)
            ++r.Enviados;
        else
            r.Fallidos << qMakePair(n, e.Motivo);
    }
    return r;
}

TMDFacturacion::TResultadoEMail EnviarFacturaMarcada(TSqlConnection& Conexion, qint64 NumeroFactura,
                                                     const std::function<TMDFacturacion::TResultadoEMail()>& Enviar)
{
    TMDFacturacion::TResultadoEMail e = Enviar();
    if (!e.Enviado)
        return e;
    // Runs only after the message has left, hence the wording of the reason when the mark fails.
    const TSqlResult r = Conexion.Execute(QStringLiteral("UPDATE FACTURA SET EnviadaEMail = ? WHERE NumeroFactura = ?"),
                                          {QStringLiteral("SI"), NumeroFactura});
    if (!r.ok) {
        e.Enviado = false;
        e.Motivo = QStringLiteral("Enviada, pero no se ha podido marcar como enviada: ") + r.error;
    }
    return e;
}
