// Whether the document of a journal line is settled: its invoice's bills against its total.
#include "accounting/module/TMDContabilidad.h"

#include "accounting/module/TMDEfectos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QPair>

#include <cmath>

namespace
{
// The kind of a line by its concept: a collection, a payment or an invoice.
QString TipoLineaPorConcepto(const TMDContabilidad& Modulo, int Concepto)
{
    // Collection concepts are tried before payment ones, so a concept set under both counts as
    // Cobro. A parameter that is not set is skipped, whatever integer ParametroEntero would give
    // for it. A concept found in neither list falls through to Factura.
    for (const char* c : {"CodigoConceptoCobro", "CodigoConceptoMetalico", "CodigoConceptoImpagado",
                          "CodigoConceptoRemesa"})
        if (!Modulo.Parametro(QLatin1String(c)).isNull() && Modulo.ParametroEntero(QLatin1String(c)) == Concepto)
            return QStringLiteral("Cobro");
    for (const char* c : {"CodigoConceptoPago", "CodigoConceptoTransf"})
        if (!Modulo.Parametro(QLatin1String(c)).isNull() && Modulo.ParametroEntero(QLatin1String(c)) == Concepto)
            return QStringLiteral("Pago");
    return QStringLiteral("Factura");
}

// Joins the columns into one SQL sum. Each is wrapped in COALESCE because a single NULL would turn
// the whole sum into NULL. The names go into the statement as text, so they must be fixed column
// names and never data.
QString Suma(const QStringList& Columnas)
{
    QStringList sumandos;
    for (const QString& c : Columnas)
        sumandos << QStringLiteral("COALESCE(") + c + QStringLiteral(", 0)");
    return sumandos.join(QStringLiteral(" + "));
}

// The columns of a received invoice's total by its origin: the bases, and the taxes it bears.
QStringList ColumnasTotalRecibida(const QString& Origen)
{
    QStringList columnas{QStringLiteral("BaseImponible1"), QStringLiteral("BaseImponible2"),
                         QStringLiteral("BaseImponible3")};
    if (Origen == QLatin1String("Intracomunitario") || Origen == QLatin1String("Plaza-Exenta"))
        return columnas;
    // These origins leave out the first VAT and surcharge pair. With a first base of 100 and a
    // first VAT of 21, the total is 100 here, against 121 under the default below.
    if (Origen == QLatin1String("Inversion SP") || Origen == QLatin1String("Intracomunitario SP"))
        return columnas + QStringList{QStringLiteral("ImporteIVA2"), QStringLiteral("ImporteIVA3"),
                                      QStringLiteral("ImporteRgo2"), QStringLiteral("ImporteRgo3")};
    for (int i = 1; i <= 3; ++i)
        columnas << QStringLiteral("ImporteIVA%1").arg(i) << QStringLiteral("ImporteRgo%1").arg(i);
    return columnas;
}
} // namespace

// Works out which invoices the line's document stands for, as pairs of year and number, and asks
// DocumentoConciliado about each. A line that cannot be read, has no document or carries an
// auxiliary collection or payment document counts as not settled.
bool TMDContabilidad::EsApunteConciliadoPorDocumento(int Ejercicio, int NumeroAsiento, int NumeroApunte) const
{
    const TSqlResult linea = Ejecutar(QStringLiteral("SELECT NumeroDocumento, CodigoConcepto FROM ") +
                                          Tabla(QStringLiteral("APUNTE")) +
                                          QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND NumeroApunte = ?"),
                                      {Ejercicio, NumeroAsiento, NumeroApunte});
    if (!linea.ok || linea.rows.isEmpty())
        return false;
    const QString documento = TextoValorRecortado(linea.rows[0][0]);
    if (documento.isEmpty() || EsDocumentoAuxCobroPago(documento))
        return false;
    const QString tipo = TipoLineaPorConcepto(*this, linea.rows[0][1].toInt());
    QList<QPair<int, int>> documentos;
    if (tipo == QLatin1String("Factura")) {
        int e = 0, n = 0;
        // When the text does not give year and number, the line's own year is used with the part
        // before the first comma: "152,7" on a line of 2024 becomes 2024 and 152.
        if (!EjercicioYNumeroDocumento(documento, e, n)) {
            e = Ejercicio;
            n = documento.section(QLatin1Char(','), 0, 0).trimmed().toInt();
        }
        documentos << qMakePair(e, n);
    } else if (TMDEfectos(m_db, m_empresa).EsEfectoAgrupacion(tipo, documento)) {
        // A grouping bill settles when every invoice of the bills it groups does.
        const TSqlResult agrupados = Ejecutar(QStringLiteral("SELECT DISTINCT Ejercicio, NumeroEfecto FROM ") +
                                                  Tabla(tipo.toUpper()) +
                                                  QStringLiteral(" WHERE Referencia = ? ORDER BY Ejercicio, NumeroEfecto"),
                                              {documento});
        if (!agrupados.ok)
            return false;
        for (const auto& f : agrupados.rows)
            documentos << qMakePair(f[0].toInt(), f[1].toInt());
    } else {
        int e = 0, n = 0;
        // The first two parts of a bill's document are its invoice: "2024/118/2" gives 2024 and
        // 118, and the rest is ignored. If either is not a number, the line's year is paired with
        // 0.
        const QStringList partes = documento.split(QLatin1Char('/'));
        bool okE = false, okN = false;
        if (partes.size() >= 2) {
            e = partes[0].trimmed().toInt(&okE);
            n = partes[1].trimmed().toInt(&okN);
        }
        documentos << (okE && okN ? qMakePair(e, n) : qMakePair(Ejercicio, 0));
    }
    // The first invoice that is not settled decides the answer; the remaining ones are not
    // queried.
    for (const auto& [e, n] : documentos)
        if (!DocumentoConciliado(tipo, e, n, NumeroAsiento))
            return false;
    return true;
}

// Finds the invoice and compares its total with its bills. Cobro and Factura look among the issued
// invoices first and then among the received ones; Pago goes straight to the received ones. Read
// failures in the received part give false.
bool TMDContabilidad::DocumentoConciliado(const QString& Tipo, int Ejercicio, int Numero, int NumeroAsiento) const
{
    const bool factura = Tipo == QLatin1String("Factura");
    // Settled when the bills in a settled state cover the total, or when no bill is outside them.
    const auto conciliado = [&](const QString& Efectos, double Total, const QStringList& Estados) {
        // One question mark per state. The list appears twice in the statement, which is why the
        // states are bound twice, ahead of year and number.
        const QString marcas = QStringList(Estados.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        QVariantList estados;
        for (const QString& s : Estados)
            estados << s;
        const TSqlResult r = Ejecutar(
            QStringLiteral("SELECT SUM(CASE WHEN Situacion IN (") + marcas + QStringLiteral(") THEN Importe ELSE 0 END), "
                                                                           "COUNT(*), SUM(CASE WHEN Situacion IN (") +
                marcas + QStringLiteral(") THEN 1 ELSE 0 END) FROM ") + Tabla(Efectos) +
                QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
            estados + estados + QVariantList{Ejercicio, Numero});
        if (!r.ok || r.rows.isEmpty())
            return false;
        // Absolute values let a negative invoice be compared like a positive one: a total of -50
        // with settled bills of -50 compares 50 with 50.
        const double m = std::fabs(NumeroValor(r.rows[0][0]));
        const double t = std::fabs(Total);
        if (EsCero(t - m) || t <= m)
            return true;
        // Reached when the settled amount falls short of the total. With a total of 121 and two
        // bills of 60.50, one of them settled, 2 - 1 leaves one outside and the answer is false.
        // If both were settled, or there were no bills at all, the difference would be 0 and the
        // answer true.
        return r.rows[0][1].toLongLong() - r.rows[0][2].toLongLong() == 0;
    };
    if (Tipo != QLatin1String("Pago")) {
        QStringList columnas;
        for (int i = 1; i <= 3; ++i)
            columnas << QStringLiteral("BaseImponible%1").arg(i) << QStringLiteral("ImporteIVA%1").arg(i)
                     << QStringLiteral("ImporteRgo%1").arg(i);
        const TSqlResult emitida = Ejecutar(QStringLiteral("SELECT NumeroAsiento, ") + Suma(columnas) +
                                                QStringLiteral(" FROM ") + Tabla(QStringLiteral("EMITIDA")) +
                                                QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                            {Ejercicio, Numero});
        // An issued and a received invoice can share year and number, so an invoice line must also
        // match the entry the invoice was posted in. A collection line has an entry of its own,
        // and for it that test is skipped.
        if (emitida.ok && !emitida.rows.isEmpty() && (!factura || emitida.rows[0][0].toInt() == NumeroAsiento)) {
            // Contabilizado only counts as settled when ContabDirectaRemesas is not NO; Fuera
            // Riesgo counts either way.
            const QStringList estados = ParametroTexto(QStringLiteral("ContabDirectaRemesas")) == QLatin1String("NO")
                                            ? QStringList{QStringLiteral("Fuera Riesgo")}
                                            : QStringList{QStringLiteral("Contabilizado"), QStringLiteral("Fuera Riesgo")};
            return conciliado(QStringLiteral("COBRO"), NumeroValor(emitida.rows[0][1]), estados);
        }
    }
    const TSqlResult recibida = Ejecutar(QStringLiteral("SELECT NumeroAsiento, Origen FROM ") +
                                             Tabla(QStringLiteral("RECIBIDA")) +
                                             QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                         {Ejercicio, Numero});
    // The same entry test as for issued invoices, applied to invoice lines only.
    if (!recibida.ok || recibida.rows.isEmpty() || (factura && recibida.rows[0][0].toInt() != NumeroAsiento))
        return false;
    // A second query is needed because the columns that make up the total depend on the Origen
    // just read.
    const TSqlResult total = Ejecutar(QStringLiteral("SELECT ") +
                                          Suma(ColumnasTotalRecibida(TextoValorRecortado(recibida.rows[0][1]))) +
                                          QStringLiteral(" FROM ") + Tabla(QStringLiteral("RECIBIDA")) +
                                          QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                      {Ejercicio, Numero});
    if (!total.ok || total.rows.isEmpty())
        return false;
    return conciliado(QStringLiteral("PAGO"), NumeroValor(total.rows[0][0]), {QStringLiteral("Contabilizado")});
}
