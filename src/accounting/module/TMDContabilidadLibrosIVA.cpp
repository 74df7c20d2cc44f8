// The VAT books of issued and received invoices (EMITIDA, RECIBIDA): totals, rectified
// references, self-invoice origins, the invoices not to be counted, the next book numbers, the
// choice and check of rectified-invoice lists, customs document numbers, fixed assets and the
// Intrastat items of a document.
#include "accounting/module/FacturasRectificadas.h"
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <QRegularExpression>

#include <climits>

namespace
{
// These two names serve both as table names and as the document kind that callers pass, and they
// are compared exactly, capitals included.
const QString kEmitida = QStringLiteral("EMITIDA");
const QString kRecibida = QStringLiteral("RECIBIDA");

// The columns a book row's total reads: its origin, then the three bases, VAT amounts and
// surcharge amounts.
const QString kColumnasTotal = QStringLiteral(
    "Origen, BaseImponible1, BaseImponible2, BaseImponible3, ImporteIVA1, ImporteIVA2, ImporteIVA3, ImporteRgo1, "
    "ImporteRgo2, ImporteRgo3");

// The total of a row read with kColumnasTotal: the bases, plus the VAT and surcharges unless
// its origin is one of SinCuota.
TImporte TotalFila(const QVector<QVariant>& Fila, const QStringList& SinCuota)
{
    TImporte total;
    // Positions follow kColumnasTotal: 0 is the origin, 1 to 3 the bases, 4 to 6 the VAT and 7 to
    // 9 the surcharges, so stopping at 3 leaves the bases alone. Bases 100 and 50 with VAT 21 and
    // 5 give 176, or 150 for an origin in SinCuota. Reordering the columns breaks this.
    const int columnas = SinCuota.contains(TextoValorRecortado(Fila.value(0))) ? 3 : 9;
    for (int i = 1; i <= columnas; ++i)
        total += TImporte::DeVariant(Fila.value(i));
    return total;
}

// A range of book numbers from PARACONT: a start without end runs to its nines.
TSeriesRange RangoLibro(qint64 Desde, qint64 Hasta)
{
    // 90000 with an end of 0 runs to 99999. When both are 0 the range stays 0 to 0, and a start of
    // 0 is what the numbering methods take as "not configured".
    return {Desde, Hasta >= Desde ? Hasta : TMDContabilidad::CompletarConNueves(int(Desde))};
}

QString MensajeRectificada(const QString& Antes, const QString& Elemento, const QString& Despues)
{
    return Antes + Elemento + Despues;
}
} // namespace

// ---- Totals, references and origins ----

double TMDContabilidad::CalculaTotalFacturaEmitida(int Ejercicio, int NumeroDocumento)
{
    // Under these origins the total is only the sum of the bases, even if the row holds VAT
    // amounts. The comparison is on the whole trimmed text, so a new origin without VAT has to be
    // added here by its exact name.
    static const QStringList sinCuota{QStringLiteral("Intracomunitario"), QStringLiteral("Inversion SP"),
                                      QStringLiteral("Autofactura"), QStringLiteral("Plaza-Exenta"),
                                      QStringLiteral("Intracomunitario SP")};
    return TotalFilaLibro(kEmitida, Ejercicio, NumeroDocumento, sinCuota);
}

double TMDContabilidad::CalculaTotalFacturaRecibida(int Ejercicio, int NumeroDocumento)
{
    // The buyer's self-assessed VAT of "SP" operations and self-invoices is no part of what the
    // supplier is owed.
    static const QStringList sinCuota{QStringLiteral("Intracomunitario"), QStringLiteral("Plaza-Exenta"),
                                      QStringLiteral("Intracomunitario SP"), QStringLiteral("Inversion SP"),
                                      QStringLiteral("Autofactura")};
    return TotalFilaLibro(kRecibida, Ejercicio, NumeroDocumento, sinCuota);
}

// Adds up in TImporte and converts to double only at the end. A missing row and a failed read both
// give 0, so the caller cannot tell them from an invoice whose total is zero.
double TMDContabilidad::TotalFilaLibro(const QString& Libro, int Ejercicio, int NumeroDocumento,
                                       const QStringList& SinCuota)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT ") + kColumnasTotal + QStringLiteral(" FROM ") + Tabla(Libro) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                  {Ejercicio, NumeroDocumento});
    return r.ok && !r.rows.isEmpty() ? TotalFila(r.rows[0], SinCuota).ADouble() : 0;
}

// Splits a reference at its first slash and returns the part that NombreCampo asks for, or both
// parts for any other name. "2023/45" gives "2023", "45" or "2023/45"; plain "45" takes the
// exercise of the parameter. A blank reference gives an empty string.
QString TMDContabilidad::GetValorCampoFraRectificada(const QString& NombreCampo, const QString& NumeroFacturaRectificada,
                                                     int Ejercicio)
{
    const QString r = NumeroFacturaRectificada.trimmed();
    if (r.isEmpty())
        return {};
    const int barra = r.indexOf(QLatin1Char('/'));
    auto entero = [](const QString& t) {
        int n = 0;
        // A part that is not an integer becomes 0 and not an error, so "2023/A12" gives "2023/0".
        return EsEnteroReferencia(t, &n) ? n : 0;
    };
    const QString ejercicio = barra >= 0 ? QString::number(entero(r.left(barra))) : QString::number(Ejercicio);
    const QString numero = QString::number(entero(barra >= 0 ? r.mid(barra + 1) : r));
    if (NombreCampo == QLatin1String("Ejercicio"))
        return ejercicio;
    if (NombreCampo == QLatin1String("NumeroFacturaRectificada"))
        return numero;
    return ejercicio + QLatin1Char('/') + numero;
}

QString TMDContabilidad::GetOrigenAutofactura(int Ejercicio, int NumeroDocumento, const QString& Tipo)
{
    // Tipo becomes the table name in the statement and cannot be bound as a value, so only the two
    // known books are let through.
    if (Tipo != kEmitida && Tipo != kRecibida)
        return {};
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT NumeroAsiento, NumeroApunte, Origen FROM ") + Tabla(Tipo) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                  {Ejercicio, NumeroDocumento});
    // Only a self-invoice has a companion to look for; a row with another origin, a missing row
    // and a failed read all give an empty string.
    if (!r.ok || r.rows.isEmpty() || TextoValorRecortado(r.rows[0][2]) != QLatin1String("Autofactura"))
        return {};
    // The received invoice that the self-invoice accompanies shares its journal line.
    return TextoValorRecortado(Escalar(QStringLiteral("SELECT TOP 1 Origen FROM ") + Tabla(kRecibida) +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND NumeroApunte = ? "
                                                          "AND Origen IN ('Inversion SP', 'Intracomunitario SP', "
                                                          "'Extracomunitario SP', 'Intracomunitario') "
                                                          "ORDER BY NumeroDocumento"),
                                       {Ejercicio, r.rows[0][0], r.rows[0][1]}));
}

namespace
{
// "Fecha >= ? AND Fecha <= ?" over the valid ends of a range (1 = 1 for none).
QString RangoFechas(const QString& Columna, const QDateTime& Desde, const QDateTime& Hasta, QVariantList& Valores)
{
    // Conditions and values are appended in step, so each marker meets its date. An empty end is
    // left out: with only the start given, the text is "Fecha >= ?" with one value. Callers must
    // place this text where its markers follow the values already in the list.
    QStringList c;
    if (Desde.isValid() && !EsFechaVacia(Desde)) {
        c << Columna + QStringLiteral(" >= ?");
        Valores << Desde;
    }
    if (Hasta.isValid() && !EsFechaVacia(Hasta)) {
        c << Columna + QStringLiteral(" <= ?");
        Valores << Hasta;
    }
    // With no dates, "1 = 1" keeps the WHERE of the callers well formed and lets every row
    // through.
    return c.isEmpty() ? QStringLiteral("1 = 1") : c.join(QStringLiteral(" AND "));
}
} // namespace

// One sales invoice in the range is enough to answer "Facturación". No invoice, or a read that
// failed, answers "Contabilidad".
QString TMDContabilidad::GetProcedenciaFactura(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    QVariantList v;
    const QString rango = RangoFechas(QStringLiteral("Fecha"), DesdeFecha, HastaFecha, v);
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 NumeroFactura FROM FACTURA WHERE ") + rango, v);
    return r.ok && !r.rows.isEmpty() ? QStringLiteral("Facturación") : QStringLiteral("Contabilidad");
}

// Builds the inside of an IN list from a view. Vista and Columna are joined into the statement as
// text, so they must be fixed names such as the ones the three methods below pass, not user input.
QString TMDContabilidad::ListaNoComputables(const QString& Vista, const QString& Columna, const QDateTime& DesdeFecha,
                                            const QDateTime& HastaFecha)
{
    QVariantList v;
    const QString rango = RangoFechas(QStringLiteral("Fecha"), DesdeFecha, HastaFecha, v);
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM ") + Tabla(Vista) +
                                      QStringLiteral(" WHERE ") + rango + QStringLiteral(" ORDER BY Ejercicio, NumeroDocumento"),
                                  v);
    // The error comes back in the same string as the list, so a caller has to look for the "Error.
    // " start before putting the result into a statement.
    if (!r.ok)
        return QStringLiteral("Error. ") + r.error;
    QStringList valores;
    // The number of columns read decides the form: exercise and number give '2024/15', a single
    // column gives '15'.
    for (const auto& f : r.rows)
        valores << EntreComillas(f.size() > 1 ? f[0].toString() + QLatin1Char('/') + f[1].toString() : f[0].toString());
    // An empty IN () is not valid SQL, so a list without invoices becomes one empty literal.
    return valores.isEmpty() ? QStringLiteral("''") : valores.join(QLatin1Char(','));
}

QString TMDContabilidad::GetClausulaINFacturasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    // Only the number is listed, without its exercise: 15 of 2023 and 15 of 2024 look the same
    // here. GetClausulaINEmitidasNoComputables reads the same view and keeps them apart.
    return ListaNoComputables(QStringLiteral("vwTelvan_EmitidasNoComputables"), QStringLiteral("NumeroDocumento"),
                              DesdeFecha, HastaFecha);
}

QString TMDContabilidad::GetClausulaINEmitidasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    return ListaNoComputables(QStringLiteral("vwTelvan_EmitidasNoComputables"),
                              QStringLiteral("Ejercicio, NumeroDocumento"), DesdeFecha, HastaFecha);
}

QString TMDContabilidad::GetClausulaINRecibidasNoComputables(const QDateTime& DesdeFecha, const QDateTime& HastaFecha)
{
    return ListaNoComputables(QStringLiteral("vwTelvan_RecibidasNoComputables"),
                              QStringLiteral("Ejercicio, NumeroDocumento"), DesdeFecha, HastaFecha);
}

// The tax authority's requirement exports are not part of this system.
void TMDContabilidad::ExportarRequerimientoFacturasEmitidas(int) {}
void TMDContabilidad::ExportarRequerimientoFacturasRecibidas(int) {}

// ---- Book numbers ----

QString TMDContabilidad::TablaLibro(const QString& Libro, int EmpresaContable) const
{
    // The active company's code is turned into 0 before the comparison. When the result is this
    // module's own company the usual table name applies; otherwise the name is built with the
    // other company's prefix.
    const int empresa = EmpresaContable == CodigoEmpresaActiva ? 0 : EmpresaContable;
    return empresa == m_empresa ? Tabla(Libro) : TMDFacturacion::PrefijoEmpresaContable(empresa) + Libro;
}

// Shared last step of the sales and purchase numbering. Condicion is added behind "Ejercicio = ?",
// so it must start with " AND" and its values must follow the exercise in the list. The result is
// 0 when no number can be given, and callers must not store that as a document number.
int TMDContabilidad::SiguienteEnLibro(const QString& Libro, int EmpresaContable, int Ejercicio, qint64 Desde,
                                      qint64 Hasta, const QString& Condicion, const QVariantList& Valores, qint64 Vacio)
{
    // A start of 0 is a range nobody configured, and an end below the start is one with no room;
    // neither is searched.
    if (Desde <= 0 || Hasta < Desde)
        return 0;
    QVariantList v{Ejercicio};
    v << Valores;
    const qint64 n = TNumeracion(Conexion()).Siguiente(TablaLibro(Libro, EmpresaContable),
                                                        QStringLiteral("NumeroDocumento"), {Desde, Hasta},
                                                        QStringLiteral("Ejercicio = ?") + Condicion, v, Vacio);
    // A failed read, a full range or a number past what the column holds: no number.
    return n > 0 && n <= INT_MAX ? int(n) : 0;
}

// Opciones chooses the range: "Autofactura", "Abono", a text starting with "Serie", or anything
// else for ordinary invoices. The number is only proposed and not reserved, so another workstation
// can take it before the invoice is stored.
int TMDContabilidad::SiguienteDocumentoVentas(int Ejercicio, int EmpresaContable, const QString& Opciones)
{
    const qint64 autofactura = ParametroEntero(QStringLiteral("SerieAutofacturaEDesde"));
    const qint64 abonos = ParametroEntero(QStringLiteral("SerieAbonosEDesde"));
    auto enRango = [&](const QString& Desde, const QString& Hasta) {
        const TSeriesRange r = RangoLibro(ParametroEntero(Desde), ParametroEntero(Hasta));
        return SiguienteEnLibro(kEmitida, EmpresaContable, Ejercicio, r.from, r.to, {}, {}, r.from);
    };
    if (Opciones == QLatin1String("Autofactura"))
        return enRango(QStringLiteral("SerieAutofacturaEDesde"), QStringLiteral("SerieAutofacturaEHasta"));
    if (Opciones == QLatin1String("Abono"))
        return enRango(QStringLiteral("SerieAbonosEDesde"), QStringLiteral("SerieAbonosEHasta"));
    if (Opciones.startsWith(QLatin1String("Serie"))) {
        if (ParametroTexto(QStringLiteral("SeriesFacturasEmitidas")) != QLatin1String("SI"))
            return 0;
        bool ok = false;
        // The code of the series follows the first colon: "Serie:12" looks up series 12. Without a
        // colon the text is empty, the conversion fails and the result is 0, as it is for a code
        // that no series has.
        const qint64 codigo = Opciones.section(QLatin1Char(':'), 1).trimmed().toLongLong(&ok);
        const std::optional<TSerie> serie = ok ? TNumeracion(Conexion()).Serie(codigo) : std::nullopt;
        if (!serie)
            return 0;
        const TSeriesRange r = serie->Rango();
        // A series passes from + 1 as its last argument, where the other ranges pass from itself.
        return SiguienteEnLibro(kEmitida, EmpresaContable, Ejercicio, r.from, r.to, {}, {}, r.from + 1);
    }
    // Ordinary invoices number below every configured range.
    qint64 tope = INT_MAX;
    // The lowest configured start wins: with 900000 for self-invoices and 800000 for credit notes,
    // ordinary numbers end at 799999. A start of 0 is skipped, as it would otherwise leave no room
    // at all.
    for (const qint64 inicio : {autofactura, abonos})
        if (inicio > 0)
            tope = qMin(tope, inicio - 1);
    return SiguienteEnLibro(kEmitida, EmpresaContable, Ejercicio, 1, tope, {}, {}, 1);
}

// Unlike sales, ordinary purchase invoices are not held below the special ranges: they may go on
// above them, so the numbers inside each range have to be left out of the search and stepped over
// afterwards.
int TMDContabilidad::SiguienteDocumentoCompras(int Ejercicio, int EmpresaContable, const QString& Opciones)
{
    const TSeriesRange autofactura = RangoLibro(ParametroEntero(QStringLiteral("SerieAutofacturaRDesde")),
                                                ParametroEntero(QStringLiteral("SerieAutofacturaRHasta")));
    const TSeriesRange dua = RangoLibro(ParametroEntero(QStringLiteral("SerieDUARDesde")),
                                        ParametroEntero(QStringLiteral("SerieDUARHasta")));
    if (Opciones == QLatin1String("Autofactura"))
        return SiguienteEnLibro(kRecibida, EmpresaContable, Ejercicio, autofactura.from, autofactura.to, {}, {},
                                autofactura.from);
    if (Opciones == QLatin1String("DUA"))
        return SiguienteEnLibro(kRecibida, EmpresaContable, Ejercicio, dua.from, dua.to, {}, {}, dua.from);
    // Ordinary invoices: after the highest number outside both ranges, and never inside one.
    QString fuera;
    QVariantList v;
    QList<TSeriesRange> rangos;
    for (const TSeriesRange& r : {autofactura, dua})
        if (r.from > 0) {
            // Text, values and rangos grow together, and only for configured ranges, so the
            // markers match the bound values and the loop below checks the same ranges that the
            // query left out.
            fuera += QStringLiteral(" AND NOT (NumeroDocumento >= ? AND NumeroDocumento <= ?)");
            v << r.from << r.to;
            rangos << r;
        }
    qint64 n = SiguienteEnLibro(kRecibida, EmpresaContable, Ejercicio, 1, INT_MAX, fuera, v, 1);
    // Leaving one range can land in another already checked, so passes repeat until none moves n.
    // With self-invoices at 6000 to 6999, customs documents at 5000 to 5999 and 4999 as the
    // highest ordinary number, n goes 5000, 6000, 7000. That number is free, being outside both
    // ranges and above the highest one used there.
    for (bool movido = n > 0; movido;) {
        movido = false;
        for (const TSeriesRange& r : rangos)
            if (r.Holds(n)) {
                // n is 64 bits wide, so a range that ends at the largest int does not overflow
                // here; the final check then turns the result into 0.
                n = r.to + 1;
                movido = true;
            }
    }
    return n > 0 && n <= INT_MAX ? int(n) : 0;
}

// ---- Rectified-invoice lists ----

std::function<QList<QStringList>(const QString&, const QString&)>& TMDContabilidad::SeleccionRegistros()
{
    // One function shared by the whole program, built on first use and empty until someone assigns
    // it through the returned reference. Calling an empty one throws, so it has to be tested
    // first, as SeleccionarNumeroFacturaRectificada does.
    static std::function<QList<QStringList>(const QString&, const QString&)> seleccion;
    return seleccion;
}

std::function<QString(const QString&, const QString&, const QString&, const QString&)>&
TMDContabilidad::EditorRegistroINI()
{
    // Takes the text, a title, the column headings and options, and returns the edited text, or
    // "Cancelada" when the user gives up. It is shared and tested for being empty like the
    // selection function above.
    static std::function<QString(const QString&, const QString&, const QString&, const QString&)> editor;
    return editor;
}

// Turns the key columns of a chosen row into the text that the list stores, in the form
// ValidarClaveRectificada later checks. An empty result means the row cannot be used, and the
// caller leaves it out.
QString TMDContabilidad::ClaveFilaRectificada(const QString& NombreTabla, const QStringList& Clave)
{
    if (NombreTabla == kRecibida) {
        if (Clave.size() < 2)
            return {};
        // The row brings the exercise and the internal number, but received invoices are listed by
        // the supplier's own number, so it is looked up here.
        return TextoValorRecortado(Escalar(QStringLiteral("SELECT NumeroFactura FROM ") + Tabla(kRecibida) +
                                               QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                           {Clave[0].trimmed().toInt(), Clave[1].trimmed().toInt()}));
    }
    if (NombreTabla == kEmitida)
        return Clave.size() < 2 ? QString() : Clave[0].trimmed() + QLatin1Char('/') + Clave[1].trimmed();
    if (NombreTabla == QLatin1String("FACTURAC")) {
        // A supplier invoice is listed, and checked, by the supplier's own number: the row's
        // supplier and number are read as such and the invoice looked up with them.
        bool proveedorOk = false;
        const int proveedor = Clave.value(0).trimmed().toInt(&proveedorOk);
        if (Clave.size() < 2 || !proveedorOk)
            return {};
        return TextoValorRecortado(
            Escalar(QStringLiteral("SELECT NumeroFactura FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
                    {proveedor, Clave[1].trimmed()}));
    }
    return Clave.join(QLatin1Char('/'));
}

// Adds the invoices the user picks to the list in ValorActual and returns the new list. Whenever
// nothing is picked, the user cancels or a single amount is not a number, ValorActual comes back
// untouched, so the caller can assign the result without checks.
QString TMDContabilidad::SeleccionarNumeroFacturaRectificada(const QString& NombreTabla, const QString& Filtro,
                                                             const QString& ValorActual,
                                                             const QString& OrigenDocumento)
{
    if (!SeleccionRegistros())
        return ValorActual;
    QStringList claves;
    for (const QStringList& fila : SeleccionRegistros()(NombreTabla, Filtro)) {
        const QString clave = ClaveFilaRectificada(NombreTabla, fila);
        // Rows without a usable key and repeated keys are dropped before counting, so the same
        // invoice picked twice still takes the path for a single one.
        if (!clave.isEmpty() && !claves.contains(clave))
            claves << clave;
    }
    if (claves.isEmpty())
        return ValorActual;
    // The test is for containing the word, so "Intracomunitario SP" counts too. These origins need
    // an amount beside each invoice, written as 2024/15(100).
    const bool intracomunitario = OrigenDocumento.contains(QLatin1String("Intracomunitario"));
    const QList<TReferenciaRectificada> actuales = LeerListaRectificadas(ValorActual);
    auto listada = [&](const QString& clave) {
        for (const TReferenciaRectificada& r : actuales)
            if (r.Clave == clave)
                return true;
        return false;
    };
    const QString tituloImporte = QStringLiteral("Importe");
    if (claves.size() == 1) {
        const QString clave = claves[0];
        if (listada(clave))
            return ValorActual;
        QString elemento = clave;
        if (intracomunitario) {
            QString importe;
            MensajePeticion(QStringLiteral("Introduzca el importe a rectificar correspondiente a la factura ") + clave,
                            importe);
            if (!EsNumeroValido(importe, tituloImporte))
                return ValorActual;
            elemento += QLatin1Char('(') + importe.trimmed() + QLatin1Char(')');
        }
        QString lista = ValorActual.isEmpty() ? elemento : ValorActual + QLatin1Char(',') + elemento;
        // The loop is needed because one pass turns three commas in a row into two. It cleans up a
        // current value that ended in a comma: "A," plus "B" becomes "A,B".
        while (lista.contains(QLatin1String(",,")))
            lista.replace(QLatin1String(",,"), QLatin1String(","));
        return lista;
    }
    if (!intracomunitario) {
        QStringList lista;
        // The list is rebuilt from the keys alone, so an amount in brackets that the current value
        // carried is not kept. The present invoices stay first and in their order.
        for (const TReferenciaRectificada& r : actuales)
            lista << r.Clave;
        for (const QString& clave : claves)
            if (!lista.contains(clave))
                lista << clave;
        return lista.join(QLatin1Char(','));
    }
    // Several intra-community invoices: their amounts are edited together until each is a number.
    QStringList lineas;
    // The editor works on lines of the form key=amount. Invoices already listed bring their
    // amount; new ones start with an empty amount, which the user has to fill in.
    for (const TReferenciaRectificada& r : actuales)
        lineas << r.Clave + QLatin1Char('=') + r.Importe;
    for (const QString& clave : claves)
        if (!listada(clave))
            lineas << clave + QLatin1Char('=');
    QString texto = lineas.join(QStringLiteral("\r\n"));
    for (;;) {
        if (!EditorRegistroINI())
            return ValorActual;
        // The edited text replaces the previous one, so when an amount is rejected the editor
        // opens again with what the user had typed and nothing has to be entered twice.
        texto = EditorRegistroINI()(texto, QStringLiteral("Importes a rectificar"), QStringLiteral("N.Factura;Importe"),
                                    QStringLiteral("Accion=CancelacionEfectiva"));
        if (texto == QLatin1String("Cancelada"))
            return ValorActual;
        QStringList elementos;
        bool validos = true;
        // Each line is cut at its first equals sign, and a line without a key is skipped. If the
        // user removes all the lines, the loop finds nothing wrong and the result is an empty
        // list, which clears the field.
        for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
            const QString clave = linea.section(QLatin1Char('='), 0, 0).trimmed();
            const QString importe = linea.section(QLatin1Char('='), 1).trimmed();
            if (clave.isEmpty())
                continue;
            if (!EsNumeroValido(importe, tituloImporte)) {
                validos = false;
                break;
            }
            elementos << clave + QLatin1Char('(') + importe + QLatin1Char(')');
        }
        if (validos)
            return elementos.join(QLatin1Char(','));
    }
}

// Each table has its own form of key: exercise and number or only a number for EMITIDA, the
// supplier's number for FACTURAC and RECIBIDA, and the invoice number for the rest. The first
// failing check shows one message and returns false.
bool TMDContabilidad::ValidarClaveRectificada(const QString& NombreTabla, const QString& Clave, bool Intracomunitario,
                                              int Ejercicio, const QString& CodigoDestinatario)
{
    const QString incorrecto = QStringLiteral("¡El Número de Factura Rectificada ");
    const QString noExiste = QStringLiteral(" no existe!");
    auto falla = [](const QString& Texto) {
        MensajeAviso(Texto);
        return false;
    };
    // A read that fails counts as not found, so a reference is accepted only when its invoice was
    // really seen.
    auto existe = [&](const QString& Sql, const QVariantList& Valores) {
        bool ok = false;
        const QVariant v = Escalar(Sql, Valores, &ok);
        return ok && !v.isNull();
    };
    const TReferenciaRectificada r = LeerReferenciaRectificada(Clave, Ejercicio);
    if (NombreTabla == kEmitida) {
        // Without an exercise the number is searched in all exercises, and one match in any of
        // them is enough.
        if (!r.ConEjercicio) {
            if (!r.NumeroValido)
                return falla(MensajeRectificada(Intracomunitario ? incorrecto + QStringLiteral("en ") : incorrecto,
                                                Clave, QStringLiteral(" es incorrecto!")));
            if (!existe(QStringLiteral("SELECT TOP 1 NumeroDocumento FROM ") + Tabla(kEmitida) +
                            QStringLiteral(" WHERE NumeroDocumento = ?"),
                        {r.Numero}))
                return falla(incorrecto + Clave + noExiste);
            return true;
        }
        const QString numeroMal = MensajeRectificada(incorrecto + QStringLiteral("en "), Clave,
                                                     QStringLiteral(" es incorrecto!"));
        // For intra-community operations the number is checked before the exercise, and for others
        // after it. This only decides which message appears when both parts are wrong.
        if (Intracomunitario && !r.NumeroValido)
            return falla(numeroMal);
        if (!r.EjercicioValido)
            return falla(MensajeRectificada(QStringLiteral("¡El Ejercicio en "), Clave, QStringLiteral(" es incorrecto!")));
        if (!r.NumeroValido)
            return falla(numeroMal);
        if (!existe(QStringLiteral("SELECT NumeroDocumento FROM ") + Tabla(kEmitida) +
                        QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                    {r.Ejercicio, r.Numero}))
            return falla(incorrecto + Clave + noExiste);
        return true;
    }
    if (NombreTabla == QLatin1String("FACTURAC")) {
        // CodigoDestinatario is the supplier's code here, the ledger account for RECIBIDA and the
        // customer's code for sales invoices. Two suppliers can use the same invoice number, so
        // the number alone would not identify the invoice.
        if (!existe(QStringLiteral("SELECT NumeroFactura FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
                    {CodigoDestinatario, Clave}))
            return falla(incorrecto + Clave + noExiste);
        return true;
    }
    if (NombreTabla == kRecibida) {
        if (!existe(QStringLiteral("SELECT NumeroFactura FROM ") + Tabla(kRecibida) +
                        QStringLiteral(" WHERE CodigoCuenta = ? AND NumeroFactura = ?"),
                    {CodigoDestinatario, Clave}))
            return falla(incorrecto + Clave + noExiste);
        return true;
    }
    // Sales invoices: the key is the invoice number.
    if (!EsEnteroReferencia(Clave))
        return falla(incorrecto + Clave + QStringLiteral(" es incorrecto!"));
    // With a customer given, the invoice must belong to that customer; without one, it only has to
    // exist in NombreTabla.
    if (!CodigoDestinatario.trimmed().isEmpty()) {
        if (!existe(QStringLiteral("SELECT NumeroFactura FROM FACTURA WHERE NumeroFactura = ? AND CodigoCliente = ?"),
                    {Clave.trimmed().toInt(), CodigoDestinatario.trimmed()}))
            return falla(incorrecto + Clave + QStringLiteral(" no existe para ese cliente!"));
        return true;
    }
    // Without a data module the existence cannot be checked, and the key is refused as not
    // existing.
    if (!ModuloDatos || !ModuloDatos->ExisteRegistroSinTabla(NombreTabla, Clave.trimmed()))
        return falla(incorrecto + Clave + noExiste);
    return true;
}

// Checks the references in order and stops at the first bad one, so the user sees one message at a
// time. The amounts are added up and compared with the total only for intra-community origins.
bool TMDContabilidad::ValidarNumeroFacturaRectificada(const QString& NombreTabla, const QString& ValorActual,
                                                      const QString& OrigenDocumento, double ImporteTotal,
                                                      int Ejercicio, const QString& CodigoDestinatario)
{
    const bool intracomunitario = OrigenDocumento.contains(QLatin1String("Intracomunitario"));
    TImporte suma;
    for (const TReferenciaRectificada& r : LeerListaRectificadas(ValorActual, Ejercicio)) {
        if (!ValidarClaveRectificada(NombreTabla, r.Clave, intracomunitario, Ejercicio, CodigoDestinatario))
            return false;
        if (intracomunitario)
            suma += TImporte::DeDouble(TextoANumero(r.Importe));
    }
    // Signs are ignored on both sides because a rectification may be written as negative in either
    // place: amounts 100 and 21 match a total of -121. The tolerance of 10 millionths absorbs only
    // the noise of the double, so a difference of one cent is refused.
    if (intracomunitario &&
        (suma.Abs() - TImporte::DeDouble(ImporteTotal).Abs()).Abs() > TImporte::DeMillonesimas(10)) {
        MensajeAviso(QStringLiteral("¡La suma de los Importes a Rectificar no coincide con el Total del documento!"));
        return false;
    }
    return true;
}

// Replaces internal document numbers in the rectified-invoice field with the supplier's invoice
// number, for received invoices from DesdeFecha on. All changes go in one transaction, so after an
// error none of them stays. An empty MsgError is the only sign of success.
void TMDContabilidad::AsignarNumeroFacturaRectificada(const QDate& DesdeFecha, QString& MsgError)
{
    MsgError.clear();
    if (!DesdeFecha.isValid()) {
        MsgError = QStringLiteral("Error: La fecha no es válida");
        return;
    }
    const QString recibida = Tabla(kRecibida);
    TTransaccion t(m_db);
    const TSqlResult filas = Ejecutar(QStringLiteral("SELECT Ejercicio, NumeroDocumento, NumeroFacturaRectificada FROM ") +
                                          recibida +
                                          QStringLiteral(" WHERE NumeroFacturaRectificada <> '' AND Fecha >= ?"),
                                      {InicioDia(DesdeFecha)});
    if (!filas.ok) {
        t.Fallar();
        MsgError = QStringLiteral("Error: ") + filas.error;
        return;
    }
    for (const auto& f : filas.rows) {
        // Only a list that is an internal document number: the latest received invoice with
        // that number gives its supplier's number; a value without match stays.
        const QString lista = TextoValorRecortado(f[2]);
        int documento = 0;
        // Writing the number back and comparing leaves out texts that merely read as an integer:
        // "45" is taken, while "0045" is not the same text as "45" and stays as it is.
        if (!EsEnteroReferencia(lista, &documento) || QString::number(documento) != lista)
            continue;
        bool ok = false;
        const QVariant proveedor = Escalar(QStringLiteral("SELECT TOP 1 NumeroFactura FROM ") + recibida +
                                               QStringLiteral(" WHERE NumeroDocumento = ? ORDER BY Fecha DESC"),
                                           {documento}, &ok);
        TSqlResult cambio;
        // The update result starts with the outcome of the read. A read without a match therefore
        // counts as success and the row is left alone, while a failed read enters the error branch
        // below with an empty error text, which is why a fixed text is at hand there.
        cambio.ok = ok;
        if (ok && !proveedor.isNull())
            cambio = Ejecutar(QStringLiteral("UPDATE ") + recibida +
                                  QStringLiteral(" SET NumeroFacturaRectificada = ? WHERE Ejercicio = ? AND "
                                                 "NumeroDocumento = ?"),
                              {TextoValorRecortado(proveedor), f[0], f[1]});
        if (!cambio.ok) {
            t.Fallar();
            MsgError = QStringLiteral("Error: ") + (cambio.error.isEmpty() ? QStringLiteral("lectura fallida") : cambio.error);
            return;
        }
    }
    if (!t.Confirmar())
        MsgError = QStringLiteral("Error: No se han podido grabar los números de las facturas rectificadas");
}

// ---- Customs documents, assets and Intrastat ----

bool TMDContabilidad::ValidarNumeroDUA(const QString& Numero)
{
    // Eighteen characters: two digits, two capital letters and fourteen letters or digits, as in
    // 24ES followed by fourteen more. Nothing is trimmed, so a leading space makes the number
    // invalid.
    static const QRegularExpression dua(QStringLiteral("^[0-9]{2}[A-Z]{2}[A-Za-z0-9]{14}$"));
    return dua.match(Numero).hasMatch();
}

// The order by date matters, as the first row counts whatever its other columns say. A first row
// of 1000, a depreciation row with an amount of 100 and a later row of 200 with percentage and
// amount at zero give 1200. A failed read gives 0.
double TMDContabilidad::ValorAdquisicionBien(const QString& CodigoBien, const QDateTime& Fecha)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Porcentaje, Importe, ValorInversion FROM ") +
                                      Tabla(QStringLiteral("HISTBIEN")) +
                                      QStringLiteral(" WHERE CodigoBien = ? AND Fecha <= ? ORDER BY Fecha"),
                                  {CodigoBien, Fecha});
    TImporte valor;
    for (int i = 0; r.ok && i < r.rows.size(); ++i) {
        const auto& f = r.rows[i];
        // After the first row only those that record investment, not depreciation.
        if (i == 0 || (TImporte::DeVariant(f[0]).EsCero() && TImporte::DeVariant(f[1]).EsCero()))
            valor += TImporte::DeVariant(f[2]);
    }
    return valor.ADouble();
}

double TMDContabilidad::AmortizacionAcumuladaBien(const QString& CodigoBien, const QDateTime& Fecha)
{
    // Adds the depreciation amounts up to and including Fecha. Later investment rows, as
    // ValorAdquisicionBien recognises them, have an amount of zero and so do not alter the sum.
    return TImporte::DeVariant(Escalar(QStringLiteral("SELECT SUM(Importe) FROM ") + Tabla(QStringLiteral("HISTBIEN")) +
                                           QStringLiteral(" WHERE CodigoBien = ? AND Fecha <= ?"),
                                       {CodigoBien, Fecha}))
        .ADouble();
}

// Finds the closest group above an asset by shortening its code one character at a time: for
// "AB12" it tries "AB1", "AB" and "A", and the longest that is marked as a group wins. The full
// code is not tried, so a group does not return itself. Each step costs one query.
QString TMDContabilidad::GetCodigoBienGrupo(const QString& CodigoBien)
{
    for (int n = CodigoBien.size() - 1; n >= 1; --n) {
        const QString prefijo = CodigoBien.left(n);
        if (!Escalar(QStringLiteral("SELECT Codigo FROM ") + Tabla(QStringLiteral("BIEN")) +
                         QStringLiteral(" WHERE Codigo = ? AND EsBienGrupo = 'SI'"),
                     {prefijo})
                 .isNull())
            return prefijo;
    }
    return {};
}

bool TMDContabilidad::EliminarPartidasIntrastat(const QString& TipoTransaccion, const QString& DocumentoOrigen,
                                                int EmpresaContable)
{
    // Without a source document there is nothing to remove. Going on would delete the items whose
    // DocumentoOrigen is blank, which belong to no document in particular.
    if (DocumentoOrigen.isEmpty())
        return true;
    // Here 0 stands for this module's own company, whichever that is, so it must not reach
    // TablaLibro, which would compare it with m_empresa as a company code.
    const QString tabla = EmpresaContable == 0 ? Tabla(QStringLiteral("INTRSTAT"))
                                               : TablaLibro(QStringLiteral("INTRSTAT"), EmpresaContable);
    // Success means that the statement ran: a document without Intrastat items also gives true.
    return Ejecutar(QStringLiteral("DELETE FROM ") + tabla +
                        QStringLiteral(" WHERE TipoTransaccion = ? AND DocumentoOrigen = ?"),
                    {TipoTransaccion, DocumentoOrigen})
        .ok;
}
