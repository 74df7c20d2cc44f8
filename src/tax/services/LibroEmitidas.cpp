// What the tax records read of the accounting's books: the issued-invoice book EMITIDA with the
// account of each entry, the journal lines of its entry (APUNTE) and the accounting parameters
// (PARACONT), all in the accounting company's database.

#include "tax/services/TMDCFactura.h"

#include "platform/db/SqlConnection.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace
{

// Raises the reason as a std::runtime_error. GetDescripcionOperacion swallows it; the other
// methods here let it reach their caller.
[[noreturn]] void FallarContable(const QString& motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

// Going through a number normalises the text: " 0045 " becomes "45". An empty or non-numeric part
// fails, and the message quotes the whole reference, not just the part.
QString Entero(const QString& texto, const QString& referencia)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        FallarContable(QStringLiteral("La referencia de factura rectificada '%1' no es válida").arg(referencia));
    return QString::number(n);
}

} // namespace

// Splits a corrected-invoice reference "year/number", taking Ejercicio as the year when there is
// no slash. With Ejercicio 2024, "2023/0045" gives "2023" and "45", while "45" gives "2024" and
// "45". A Campo other than the two known names gets both parts joined, as in "2023/45". An empty
// reference gives an empty text.
QString TMDCFactura::GetValorCampoFraRectificada(const QString& Campo, const QString& Numero, int Ejercicio)
{
    const QString referencia = Numero.trimmed();
    if (referencia.isEmpty())
        return {};
    const qsizetype barra = referencia.indexOf(QLatin1Char('/'));
    const QString anio = barra < 0 ? QString::number(Ejercicio) : Entero(referencia.left(barra), referencia);
    // Both parts are checked before Campo is looked at, so a bad number fails even when only the
    // year is wanted. The split is at the first slash: "2023/45/1" leaves "45/1", which is
    // refused.
    const QString numero = Entero(barra < 0 ? referencia : referencia.mid(barra + 1), referencia);
    if (Campo == QLatin1String("Ejercicio"))
        return anio;
    if (Campo == QLatin1String("NumeroFacturaRectificada"))
        return numero;
    return anio + QLatin1Char('/') + numero;
}

// The prefix that goes before each accounting table name. It becomes part of the SQL text, where a
// bound parameter cannot stand, so a name that PrefijoContable refuses must stop the query here.
QString TMDCFactura::Contable() const
{
    QString prefijo;
    if (!PrefijoContable(prefijo))
        FallarContable(QStringLiteral("La empresa contable no tiene un nombre de base de datos válido"));
    return prefijo;
}

QString TMDCFactura::ParametroContable(const QString& columna) const
{
    // Column names come from this module only; anything else is a programming error.
    static const QSet<QString> permitidas = {QStringLiteral("GrupoPrestacionServicios"),
                                             QStringLiteral("CodigoCuentaHPAcreedIRPF"),
                                             QStringLiteral("CodigoCuentaHPDeudorIRPF")};
    // A column name cannot be a bound parameter either; this check must come before the name is
    // joined into the statement.
    if (!permitidas.contains(columna))
        FallarContable(QStringLiteral("Parámetro de contabilidad desconocido: %1").arg(columna));
    const TSqlResult r = Consultar(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + Contable() +
                                       QStringLiteral("PARACONT"),
                                   {});
    // Empty both when the table has no row and when the value is null or blank; callers take that
    // as "not configured".
    return r.rows.isEmpty() ? QString() : r.rows[0][0].toString().trimmed();
}

// Reads one entry of the book with its account's data. The outer join keeps an entry whose account
// is missing, with the account columns null. The aliases ending in "Cuenta" set the account's
// values apart from the columns that EMITIDA.* brings.
TFilaDatos TMDCFactura::LeerDocumentoContable(int Ejercicio, int NumeroDocumento) const
{
    const QString c = Contable();
    // The recipient's residence and country are the account's; the entry has no regime key of
    // its own.
    return TFilaDatos(Consultar(
        QStringLiteral("SELECT EMITIDA.*, CUENTA.ClaveIdPaisResidencia AS ClaveIdPaisResidencia, "
                       "CUENTA.CodigoPais AS CodigoPais, CUENTA.CIF AS CIFCuenta, "
                       "CUENTA.RazonSocial AS RazonSocialCuenta, CUENTA.Titulo AS TituloCuenta, "
                       "CUENTA.TipoFuncion AS TipoFuncionCuenta, CUENTA.SituacionInmueble AS SituacionInmuebleCuenta, "
                       "CUENTA.ReferenciaCatastral AS ReferenciaCatastralCuenta, '' AS ClaveRegimenIVA FROM ") +
            c + QStringLiteral("EMITIDA LEFT OUTER JOIN ") + c +
            QStringLiteral("CUENTA ON EMITIDA.CodigoCuenta = CUENTA.Codigo "
                           "WHERE EMITIDA.Ejercicio = ? AND EMITIDA.NumeroDocumento = ?"),
        {Ejercicio, NumeroDocumento}));
}

// Joins the titles of the accounts that the entry's journal lines use with a concept of function
// Tipo. The titles "Ventas", "Alquiler" and "Ventas" give "Alquiler, Ventas"; with Caracteres at
// 12 that is cut to "Alquiler, Ve".
QString TMDCFactura::GetDescripcionOperacion(int Ejercicio, int NumeroAsiento, const QString& Tipo,
                                             int Caracteres) const
{
    // A description is a courtesy: an entry whose journal cannot be read gets none.
    TSqlResult r;
    // The prefix is fetched inside the try as well, so an invalid accounting company also ends in
    // an empty description.
    try {
        const QString c = Contable();
        r = Consultar(QStringLiteral("SELECT CUENTA.Titulo FROM ") + c + QStringLiteral("APUNTE INNER JOIN ") + c +
                      QStringLiteral("CONCEPTO ON APUNTE.CodigoConcepto = CONCEPTO.Codigo INNER JOIN ") + c +
                      QStringLiteral("CUENTA ON APUNTE.CodigoCuenta = CUENTA.Codigo "
                                     "WHERE APUNTE.Ejercicio = ? AND APUNTE.NumeroAsiento = ? AND CONCEPTO.Funcion = ?"),
                  {Ejercicio, NumeroAsiento, Tipo});
    } catch (const std::exception&) {
        return {};
    }
    QStringList titulos;
    for (const QVariantList& fila : r.rows) {
        const QString titulo = fila[0].toString().trimmed();
        if (!titulo.isEmpty() && !titulos.contains(titulo))
            titulos << titulo;
    }
    // The query sets no order, so sorting makes the same entry give the same text each time, which
    // matters because the cut below depends on it.
    std::sort(titulos.begin(), titulos.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return titulos.join(QStringLiteral(", ")).left(Caracteres);
}

// Total of an entry from its three tax bases, plus VAT and surcharge unless the origin counts
// bases only: bases of 100, VAT of 21 and surcharge of 5.20 make 126.20, or 100 for an
// "Autofactura". An entry that does not exist gives zero, the same as one worth nothing.
TImporte TMDCFactura::CalculaTotalFacturaEmitida(int Ejercicio, int NumeroDocumento) const
{
    const TSqlResult r = Consultar(
        QStringLiteral("SELECT Origen, BaseImponible1 + BaseImponible2 + BaseImponible3, "
                       "ImporteIVA1 + ImporteIVA2 + ImporteIVA3 + ImporteRgo1 + ImporteRgo2 + ImporteRgo3 FROM ") +
            Contable() + QStringLiteral("EMITIDA WHERE Ejercicio = ? AND NumeroDocumento = ?"),
        {Ejercicio, NumeroDocumento});
    if (r.rows.isEmpty())
        return {};
    const QVariantList& f = r.rows[0];
    const TImporte bases = TImporte::DeVariant(f[1]);
    return TotalSoloBases(f[0].toString()) ? bases : bases + TImporte::DeVariant(f[2]);
}

// Origins whose total leaves out VAT and surcharge. The comparison is exact, capitals included, so
// a new or renamed origin counts with its tax until it is added here.
bool TMDCFactura::TotalSoloBases(const QString& Origen)
{
    static const QStringList soloBases = {QStringLiteral("Intracomunitario"), QStringLiteral("Inversion SP"),
                                          QStringLiteral("Autofactura"), QStringLiteral("Plaza-Exenta"),
                                          QStringLiteral("Intracomunitario SP")};
    return soloBases.contains(Origen);
}

// Tells whether the entry has a line on the account. When exacta is false, cuenta is a prefix:
// "705" also finds "70500001". An empty prefix would match any account, so callers must rule it
// out first.
bool TMDCFactura::AsientoConCuenta(int ejercicio, int asiento, const QString& cuenta, bool exacta) const
{
    const TSqlResult r = Consultar(QStringLiteral("SELECT CodigoCuenta FROM ") + Contable() +
                                       QStringLiteral("APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ? AND ") +
                                       (exacta ? QStringLiteral("CodigoCuenta = ?") : QStringLiteral("CodigoCuenta LIKE ?")),
                                   {ejercicio, asiento, exacta ? cuenta : cuenta + QLatin1Char('%')});
    return !r.rows.isEmpty();
}

TImporte TMDCFactura::RetencionAsiento(int ejercicio, int asiento) const
{
    // The withholding is the entry's line on the income-tax debtor account (its group of three
    // digits, whatever the sub-account).
    const QString cuenta = ParametroContable(QStringLiteral("CodigoCuentaHPDeudorIRPF")).left(3);
    // Without this test the pattern would be a bare "%", and the amount of an arbitrary line would
    // pass for the withholding.
    if (cuenta.isEmpty())
        return {};
    // Debit and credit are added so the amount is found on whichever side the line carries it.
    // With the account "47300000" the pattern is "473%", and the first row found is the one used.
    const TSqlResult r = Consultar(QStringLiteral("SELECT ImporteDebe + ImporteHaber FROM ") + Contable() +
                                       QStringLiteral("APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ? "
                                                      "AND CodigoCuenta LIKE ?"),
                                   {ejercicio, asiento, cuenta + QLatin1Char('%')});
    return r.rows.isEmpty() ? TImporte() : TImporte::DeVariant(r.rows[0][0]);
}

bool TMDCFactura::EsDocumentoContableServicios(int ejercicio, int asiento) const
{
    const QString grupo = ParametroContable(QStringLiteral("GrupoPrestacionServicios"));
    // An unset group means "not services"; testing it first also keeps the empty prefix away from
    // AsientoConCuenta.
    return !grupo.isEmpty() && AsientoConCuenta(ejercicio, asiento, grupo, false);
}
