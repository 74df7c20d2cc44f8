// Customs documents (DUA) paid through a customs agent's invoice: each document listed in the
// agent invoice's memo becomes a received-invoice row of origin "DUA" with a VAT journal line of
// its own. One agent invoice is converted whole or not at all, its memo emptied in the same
// transaction, so that a failure leaves nothing half written and a later run does not write a
// document twice.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <QRegularExpression>

namespace
{
// One customs document of an agent's memo.
struct TDocumentoDUA {
    // Porcentaje keeps its default when the memo leaves the field blank; the other two amounts
    // must be readable.
    QString Numero, Referencia, Tipo;
    QDateTime Fecha;
    TImporte Base, Porcentaje, Cuota;
};

// The memo's documents, one a line with the fields separated by "|" (number, date, base, VAT
// percentage, VAT amount, reference, kind); decimal commas are read as points. False, with the
// line, when a line lacks its number or a valid date or an amount is no number.
bool LeerDocumentosDUA(const QString& Memo, QList<TDocumentoDUA>& Documentos, QString& LineaMala)
{
    // The replacement covers the whole memo, so a comma in a number, reference or kind turns into
    // a point as well. Amounts "1000,00" and "210,00" are read as 1000.00 and 210.00.
    const QString texto = QString(Memo).replace(QLatin1Char(','), QLatin1Char('.'));
    for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        if (linea.trimmed().isEmpty())
            continue;
        // QStringList::value gives an empty string for a position that does not exist, so a line
        // may end early: without reference and kind it is still accepted.
        const QStringList c = linea.split(QLatin1Char('|'));
        TDocumentoDUA d;
        d.Numero = c.value(0).trimmed();
        d.Fecha = TextoAFechaHora(c.value(1).trimmed());
        const bool importes = TImporte::LeerTextoSQL(c.value(2).trimmed(), d.Base) &&
                              (c.value(3).trimmed().isEmpty() || TImporte::LeerTextoSQL(c.value(3).trimmed(), d.Porcentaje)) &&
                              TImporte::LeerTextoSQL(c.value(4).trimmed(), d.Cuota);
        d.Referencia = c.value(5).trimmed();
        d.Tipo = c.value(6).trimmed();
        // Reading stops at the first bad line. Documentos then already holds the documents before
        // it, and the caller must not use them.
        if (d.Numero.isEmpty() || EsFechaVacia(d.Fecha) || !importes) {
            LineaMala = linea.trimmed();
            return false;
        }
        Documentos << d;
    }
    return true;
}
} // namespace

// Reads the agent invoices that still carry a memo and converts them one by one. Each has a
// transaction of its own, so a failed invoice adds its error and the next one is still tried.
void TMDContabilidad::ConvertirDocumentosDUA(QString& MsgInfo, QString& MsgError)
{
    MsgInfo.clear();
    MsgError.clear();
    QStringList info, errores;
    // The messages are gathered in lists and reach the two output strings only here, so every way
    // out of the method has to call it.
    auto terminar = [&] {
        for (const QString& l : info)
            MsgInfo += l + QStringLiteral("\r\n");
        for (const QString& l : errores)
            MsgError += l + QStringLiteral("\r\n");
    };
    // Only invoices posted after the last closing entry.
    bool ok = false;
    const QDateTime cierre = SqlDateTimeArgument(Escalar(QStringLiteral("SELECT MAX(Fecha) FROM ") +
                                                             Tabla(QStringLiteral("ASIENTO")) +
                                                             QStringLiteral(" WHERE Tipo = 'Cierre'"),
                                                         {}, &ok));
    // Without a valid closing date the empty date serves as the starting point, so the limit then
    // excludes no posted invoice dated after it.
    const QDateTime desde = (cierre.isValid() ? cierre : FechaVacia()).addDays(1);
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT R.Ejercicio, R.NumeroDocumento, R.NumeroAsiento, R.CodigoCuenta, R.Nombre, R.CIF, "
                       "R.CodigoPostal, R.CodigoMoneda, R.Cambio, R.DescripcionOperacion, R.BaseImponible1, "
                       "R.BaseImponible2, R.BaseImponible3, R.ImporteIVA1, R.ImporteIVA2, R.ImporteIVA3, "
                       "R.DatosAgenciaAduanas FROM ") +
            Tabla(QStringLiteral("RECIBIDA")) + QStringLiteral(" R JOIN ") + Tabla(QStringLiteral("ASIENTO")) +
            QStringLiteral(" A ON A.Ejercicio = R.Ejercicio AND A.Numero = R.NumeroAsiento WHERE A.Fecha >= ? "
                           "AND R.DatosAgenciaAduanas IS NOT NULL ORDER BY R.Ejercicio, R.NumeroDocumento"),
        {desde});
    // The flag belongs to the closing date query and is looked at only now, so one message covers
    // both reads. No invoice is touched if either failed, since the period to convert would be
    // unknown.
    if (!ok || !r.ok) {
        errores << QStringLiteral("No se han podido leer las facturas con documentos DUA: ") + r.error;
        return terminar();
    }
    // These names are matched to the result by position, so they must keep the order and number of
    // the columns in the SELECT. The memo is the last one, index 16, which the loop also reads
    // directly.
    static const char* columnas[] = {"Ejercicio", "NumeroDocumento", "NumeroAsiento", "CodigoCuenta", "Nombre",
                                      "CIF", "CodigoPostal", "CodigoMoneda", "Cambio", "DescripcionOperacion",
                                      "BaseImponible1", "BaseImponible2", "BaseImponible3", "ImporteIVA1",
                                      "ImporteIVA2", "ImporteIVA3", "DatosAgenciaAduanas"};
    for (const auto& f : r.rows) {
        // The query filters only NULL, while a converted invoice keeps an empty memo, as do the
        // rows created for the documents. This test is what stops them from being converted again.
        if (TextoValor(f[16]).trimmed().isEmpty())
            continue;
        QVariantMap agente;
        for (int i = 0; i < f.size(); ++i)
            agente.insert(QString::fromLatin1(columnas[i]), f[i]);
        QStringList infoFactura;
        // What a failed invoice reported as done was undone with it: only its errors stay.
        if (ConvertirFacturaAgente(agente, infoFactura, errores))
            info << infoFactura;
    }
    terminar();
}

// Converts one agent invoice. All checks that need no writing come first; then, in a single
// transaction, each document gets a journal line and a received-invoice row, and the memo is
// emptied last. Errors are added to Errores on failure, and Info is meaningful only when the
// result is true.
bool TMDContabilidad::ConvertirFacturaAgente(const QVariantMap& Agente, QStringList& Info, QStringList& Errores)
{
    const int e = Agente.value(QStringLiteral("Ejercicio")).toInt();
    const int n = Agente.value(QStringLiteral("NumeroDocumento")).toInt();
    const int a = Agente.value(QStringLiteral("NumeroAsiento")).toInt();
    const QString documento = QString::number(e) + QLatin1Char('/') + QString::number(n) + QLatin1Char(' ');
    const QString apunteDe = QString::number(e) + QLatin1Char('/') + QString::number(a) + QLatin1Char('/');
    // Looks for the first of the three VAT groups with an amount but no base, which is where the
    // agent charges the customs VAT. Bases 100, 0, 0 with amounts 21, 300, 0 give group 2; when no
    // group qualifies the memo does not fit the invoice.
    int tramo = 0;
    for (int i = 1; i <= 3 && tramo == 0; ++i)
        if (TImporte::DeVariant(Agente.value(QStringLiteral("BaseImponible%1").arg(i))).EsCero() &&
            !TImporte::DeVariant(Agente.value(QStringLiteral("ImporteIVA%1").arg(i))).EsCero())
            tramo = i;
    if (tramo == 0) {
        Errores << QStringLiteral("El documento ") + documento +
                       QStringLiteral("tiene datos de documentos DUA incoherentes con los importes de IVA");
        return false;
    }
    QList<TDocumentoDUA> documentos;
    QString lineaMala;
    // The memo is read in full before the transaction opens, so a badly written line leaves
    // nothing to undo. The caller passes only memos with some text, so success means at least one
    // document.
    if (!LeerDocumentosDUA(TextoValor(Agente.value(QStringLiteral("DatosAgenciaAduanas"))), documentos, lineaMala)) {
        Errores << QStringLiteral("El documento ") + documento + QStringLiteral("tiene un documento DUA mal escrito: ") +
                       lineaMala;
        return false;
    }
    const QString apunte = Tabla(QStringLiteral("APUNTE"));
    // The group found above selects the concept: group 2 looks for the function "IVA Compras 2".
    // The first such line by number is taken, and its columns are used by position further down:
    // line number, account, concept, debit and date.
    const TSqlResult linea = Ejecutar(
        QStringLiteral("SELECT TOP 1 NumeroApunte, CodigoCuenta, CodigoConcepto, ImporteDebe, Fecha FROM ") + apunte +
            QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND CodigoConcepto IN (SELECT Codigo FROM ") +
            Tabla(QStringLiteral("CONCEPTO")) + QStringLiteral(" WHERE Funcion = ?) ORDER BY NumeroApunte"),
        {e, a, QStringLiteral("IVA Compras ") + QString::number(tramo)});
    if (!linea.ok || linea.rows.isEmpty()) {
        Errores << QStringLiteral("El documento ") + documento +
                       QStringLiteral("no tiene un apunte correctamente formado para los datos de documentos DUA");
        return false;
    }
    const auto& iva = linea.rows[0];
    const TSqlResult cabecera = Ejecutar(QStringLiteral("SELECT Fecha, NumeroDiario FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                             QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?"),
                                         {e, a});
    bool ok = false;
    // The highest line number of the entry; each added line takes the next one, so new lines go
    // after the existing ones.
    int ultima = Escalar(QStringLiteral("SELECT MAX(NumeroApunte) FROM ") + apunte +
                             QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"),
                         {e, a}, &ok)
                     .toInt();
    // The entry's date and journal number are copied to the new lines, so a missing header stops
    // the conversion before anything is written.
    if (!ok || !cabecera.ok || cabecera.rows.isEmpty()) {
        Errores << QStringLiteral("El documento ") + documento +
                       QStringLiteral("no tiene un apunte correctamente formado para los datos de documentos DUA");
        return false;
    }
    const QDateTime fechaAsiento = SqlDateTimeArgument(cabecera.rows[0][0]);
    // From here on every failure must leave through Fallar, and only Confirmar at the end makes
    // the changes last.
    TTransaccion t(m_db);
    for (int k = 0; k < documentos.size(); ++k) {
        const TDocumentoDUA& d = documentos[k];
        // Asked for inside the loop, after the previous document's row has been inserted, and not
        // reserved in advance. Zero means that the range has no number left, which undoes the
        // documents already written for this invoice.
        const int numero = SiguienteDocumentoCompras(e, m_empresa, QStringLiteral("DUA"));
        if (numero == 0) {
            Errores << QStringLiteral("El documento ") + documento +
                           QStringLiteral("no tiene número libre en el rango de documentos DUA");
            return t.Fallar();
        }
        // The text is cut to the width of the column, as a long document number could otherwise
        // exceed it and make the statement fail.
        const QString descripcion =
            Conexion().CutToColumnWidth(apunte, QStringLiteral("Descripcion"), QStringLiteral("Fra.") + d.Numero);
        int numeroApunte = 0;
        if (k == 0) {
            // The agent's VAT line becomes the first document's; with more documents it keeps
            // only that one's amount, and its balances follow the change.
            numeroApunte = iva[0].toInt();
            Info << QStringLiteral("Modificación del apunte ") + apunteDe + QString::number(numeroApunte);
            QString sql = QStringLiteral("UPDATE ") + apunte + QStringLiteral(" SET NumeroDocumento = ?, Descripcion = ?");
            QVariantList v{QString::number(numero), descripcion};
            // The old debit is kept to work out the balance change. If the agent's line had 300
            // and the documents carry 210 and 90, the line drops to 210, the balance moves by -90,
            // and the second document brings 90 back with a line of its own.
            const TImporte anterior = TImporte::DeVariant(iva[3]);
            const TImporte nuevo = d.Cuota.Redondeado(TModuloDatos::DecimalesMonedaBase);
            // With a single document the line already stands for it and its amount is left alone,
            // even if the memo states another.
            if (documentos.size() > 1) {
                sql += QStringLiteral(", ImporteDebe = ?");
                v << nuevo.AVariant();
            }
            // The values are bound in the order of the question marks: first those of the SET
            // part, including the optional amount, then the three key columns.
            v << e << a << numeroApunte;
            const TSqlResult cambio = Ejecutar(sql + QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND "
                                                                    "NumeroApunte = ?"),
                                               v);
            // The balance is touched only if the debit really changed. It uses the account and
            // date read from the line itself, and a failure here counts like a failed update,
            // because line and balance must change together.
            const bool saldo = documentos.size() < 2 || nuevo == anterior ||
                               ActualizaSaldoCuenta(TextoValorRecortado(iva[1]), SqlDateTimeArgument(iva[4]),
                                                    nuevo - anterior, TImporte());
            if (!cambio.ok || !saldo) {
                Errores << QStringLiteral("El apunte ") + apunteDe + QString::number(numeroApunte) +
                               QStringLiteral(" no ha podido ser modificado ") + cambio.error;
                return t.Fallar();
            }
        } else {
            // A further document gets a copy of the agent's VAT line with the same account and
            // concept, its own amount and document number, and the invoice's account as
            // counterpart.
            TApunte l;
            l.Ejercicio = e;
            l.NumeroAsiento = a;
            l.NumeroApunte = ++ultima;
            l.Fecha = fechaAsiento;
            l.NumeroDiario = cabecera.rows[0][1].toInt();
            l.CodigoCuenta = TextoValorRecortado(iva[1]);
            l.CodigoConcepto = iva[2].toInt();
            l.Descripcion = descripcion;
            l.NumeroDocumento = QString::number(numero);
            l.CodigoContrapartida = TextoValorRecortado(Agente.value(QStringLiteral("CodigoCuenta")));
            l.ImporteDebe = d.Cuota;
            numeroApunte = AgregarApunte(l);
            // A negative result means that the line was not written.
            if (numeroApunte < 0) {
                Errores << QStringLiteral("El apunte ") + apunteDe + QString::number(l.NumeroApunte) +
                               QStringLiteral(" no ha sido grabado");
                return t.Fallar();
            }
            // The variable held the result of the call; it now takes the line number, which the
            // message and the invoice row need.
            numeroApunte = l.NumeroApunte;
            Info << QStringLiteral("Alta del apunte ") + apunteDe + QString::number(numeroApunte);
        }
        // Exactly "Compra" puts the base under purchases; any other kind, a blank one included,
        // puts it under investments. A base of 1000 therefore gives 1000 in one of the two columns
        // and 0 in the other.
        const bool compra = d.Tipo == QLatin1String("Compra");
        // The row points to the agent's entry and to the line just changed or added. Customer
        // data, currency and exchange rate come from the agent invoice, while number, date and
        // amounts come from the document. Only the first VAT group is filled, and the memo is
        // written empty so that this row is not taken for an agent invoice later. The bound values
        // must follow the order of the question marks, not of all the columns.
        const TSqlResult alta = Ejecutar(
            QStringLiteral("INSERT INTO ") + Tabla(QStringLiteral("RECIBIDA")) +
                QStringLiteral(" (Ejercicio, NumeroDocumento, Fecha, FechaOperacion, NumeroFactura, CodigoCuenta, Nombre, "
                               "CIF, CodigoPostal, CodigoMoneda, Cambio, DescripcionOperacion, NumeroAsiento, "
                               "NumeroApunte, Origen, IvaCaja, Anticipo, BaseImponible1, PorcentajeIVA1, ImporteIVA1, "
                               "BaseImponible2, PorcentajeIVA2, ImporteIVA2, BaseImponible3, PorcentajeIVA3, "
                               "ImporteIVA3, PorcentajeRgo1, ImporteRgo1, PorcentajeRgo2, ImporteRgo2, PorcentajeRgo3, "
                               "ImporteRgo3, Referencia, BaseDeducible1, BaseDeducible2, BaseDeducible3, "
                               "BaseNoDeducible1, BaseNoDeducible2, BaseNoDeducible3, BaseCompras1, BaseCompras2, "
                               "BaseCompras3, BaseInversiones1, BaseInversiones2, BaseInversiones3, SituacionSII, "
                               "SituacionBATUZ, ImporteRgoFinanciacion, FechaRegistro, DatosAgenciaAduanas) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'DUA', 'NO', 'NO', ?, ?, ?, 0, 0, 0, "
                               "0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, ?, 0, 0, ?, 0, 0, 'Pendiente', "
                               "'Pendiente', 0, ?, '')"),
            {e, numero, d.Fecha, d.Fecha, d.Numero, Agente.value(QStringLiteral("CodigoCuenta")),
             Agente.value(QStringLiteral("Nombre")), Agente.value(QStringLiteral("CIF")),
             Agente.value(QStringLiteral("CodigoPostal")), Agente.value(QStringLiteral("CodigoMoneda")),
             Agente.value(QStringLiteral("Cambio")), Agente.value(QStringLiteral("DescripcionOperacion")), a,
             numeroApunte, d.Base.AVariant(), d.Porcentaje.AVariant(), d.Cuota.AVariant(), d.Referencia,
             (compra ? d.Base : TImporte()).AVariant(), (compra ? TImporte() : d.Base).AVariant(), fechaAsiento});
        if (!alta.ok) {
            Errores << QStringLiteral("La factura recibida ") + QString::number(e) + QLatin1Char('/') +
                           QString::number(numero) + QStringLiteral(" no ha podido ser creada");
            return t.Fallar();
        }
        Info << QStringLiteral("Alta de la factura recibida ") + QString::number(e) + QLatin1Char('/') +
                    QString::number(numero);
    }
    // Addresses the agent invoice by its own year and number, not the last row created. It comes
    // after the loop, so the memo is emptied only when all its documents have been written.
    const TSqlResult hecho = Ejecutar(QStringLiteral("UPDATE ") + Tabla(QStringLiteral("RECIBIDA")) +
                                          QStringLiteral(" SET DatosAgenciaAduanas = '' WHERE Ejercicio = ? AND "
                                                         "NumeroDocumento = ?"),
                                      {e, n});
    if (!hecho.ok) {
        Errores << QStringLiteral("El documento ") + documento + QStringLiteral("no ha podido marcarse como convertido");
        return t.Fallar();
    }
    // The commit can still fail after every statement has succeeded; the false result then makes
    // the caller drop the messages about lines and invoices that were not kept.
    if (!t.Confirmar()) {
        Errores << QStringLiteral("El documento ") + documento + QStringLiteral("no ha podido convertirse");
        return false;
    }
    return true;
}
