// A customer's credit risk: what it has ordered and not received, received and not been
// invoiced, and been invoiced and not paid, in the base currency, against its limit. A risk that
// cannot be computed is never taken as 0: the customer then counts as in risk.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <stdexcept>

namespace
{
// A query or an amount that cannot be read ends the calculation.
struct ERiesgo : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A date that is not valid is written as one blank, so its place in the list line is never empty.
QString FechaLista(const QVariant& v)
{
    const QDateTime f = SqlDateTimeArgument(v);
    return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
}

// Amount with its VAT and equivalence surcharge.
TImporte ConImpuestos(const TImporte& Importe, const QVariant& IVA, const QVariant& Rgo)
{
    // The two rates are added first and applied once to the net amount: 100 with 21 and 5.2 gives
    // 100 plus 26.2 %, that is 126.20.
    return Importe + Importe.Porcentaje(TImporte::DeVariant(IVA) + TImporte::DeVariant(Rgo));
}

// One calculation for one customer. Pedidos, Albaranes and Cobros each add to the same riesgo and
// lista, so an object serves for a single run. Failures leave as exceptions, and what was added
// before them stays in both fields.
class TCalculoRiesgo
{
public:
    TCalculoRiesgo(TSqlConnection& Conexion, int Cliente) : c(Conexion), cliente(Cliente) {}

    // A failed query throws here, so the callers read the rows without looking at ok. A query that
    // succeeds with no rows is not a failure: it simply adds nothing.
    TSqlResult Consultar(const QString& Sql, const QVariantList& Valores)
    {
        TSqlResult r = c.Execute(Sql, Valores);
        if (!r.ok)
            throw ERiesgo(r.error.toStdString());
        return r;
    }

    static TImporte AlCambio(const TImporte& Importe, const QVariant& Cambio)
    {
        return TMDFacturacion::AlCambio(Importe, Cambio.toDouble());
    }

    // The gross amount of all the document's lines (VAT and surcharge included): the whole its
    // lines' shares are parts of. Converted at the document's rate when the lines' amounts come
    // converted, unrounded as they are: a rounded whole or rounded parts would lose cents.
    TImporte Bruto(const QString& Lineas, const QString& Clave, const QVariant& Numero, const QVariant& Cambio,
                   bool Convertir)
    {
        // Table and key names cannot be bound as parameters, so they are joined into the text;
        // they come from the literals in Pedidos and Albaranes. The document number is bound.
        TImporte bruto;
        const TSqlResult r = Consultar(QStringLiteral("SELECT Importe, PorcentajeIVA, PorcentajeRgo FROM ") + Lineas +
                                           QStringLiteral(" WHERE ") + Clave + QStringLiteral(" = ?"),
                                       {Numero});
        for (const auto& l : r.rows)
            bruto += ConImpuestos(TImporte::DeVariant(l[0]), l[1], l[2]);
        // The sum must be in the same currency as the amounts it is compared with. Order lines
        // arrive converted, so their whole is converted too; delivery note lines do not, so theirs
        // is returned as summed.
        if (!Convertir || !ModuloDatos)
            return bruto;
        return TImporte::DeDouble(
            ModuloDatos->ValorAlCambio(bruto.ADouble(), Cambio.toDouble(), QStringLiteral("SinRedondeo")));
    }

    // The document's total in the base currency from its totals function.
    TImporte Total(const QString& Funcion, const QString& Nombre, const QVariant& Numero)
    {
        // The function answers with one text that holds several named values; ValorClave takes out
        // the one called Nombre.
        const TSqlResult r = Consultar(QStringLiteral("SELECT dbo.") + Funcion + QStringLiteral("(?, 'EnMonedaBase')"),
                                       {Numero});
        TImporte total;
        const QString texto = r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString();
        // A total that cannot be read stops the whole calculation; going on with the initial zero
        // would understate the risk.
        if (!TImporte::LeerTextoSQL(ValorClave(Nombre, texto).trimmed(), total))
            throw ERiesgo(QStringLiteral("No se ha podido leer el total del documento %1").arg(Numero.toString())
                              .toStdString());
        return total.Redondeado(TModuloDatos::DecimalesMonedaBase);
    }

    // The only place where riesgo and lista change, so the amounts listed are the ones added up.
    // Each entry is six fields separated by semicolons and ended by CR LF, in the order of the
    // columns that VerDetalleRiesgoEnCurso defines: a field added or moved here must be changed
    // there as well.
    void Anotar(const char* Tipo, const QString& Documento, const TImporte& Importe, const QVariant& Fecha,
                const QString& Vencimiento = QStringLiteral(" "), const QString& Situacion = QStringLiteral(" "))
    {
        riesgo += Importe;
        lista += QLatin1String(Tipo) + QLatin1Char(';') + Documento + QLatin1Char(';') + Importe.Texto() +
                 QLatin1Char(';') + FechaLista(Fecha) + QLatin1Char(';') + Vencimiento + QLatin1Char(';') +
                 (Situacion.isEmpty() ? QStringLiteral(" ") : Situacion) + QStringLiteral("\r\n");
    }

    // What tells one kind of document from the other in the walk over its lines.
    struct TDocumentos
    {
        // Written as the first field of each list entry.
        const char* tipo;
        // The first three go into the SQL as they stand: the lines table, its document number
        // column, and the totals function without its dbo prefix. The last is the name of the
        // value to look up in that function's answer.
        QString lineas, clave, funcion, total;
        bool importeEnMonedaBase; // the line amount read is already converted
    };

    // Lines read as: document, line, VAT, surcharge, amount, exchange rate, date.
    void Documentos(const TDocumentos& d, const QString& Sql, const QVariant& Desde, const QString& CondicionFecha)
    {
        // The date condition is appended to the join's ON clause, which is why it starts with AND.
        // The customer's placeholder comes before the date's, so the values are bound in that
        // order. The sort is needed by the loop below, which groups only adjacent rows.
        const TSqlResult r = Consultar(Sql + (Desde.isNull() ? QString() : CondicionFecha) +
                                           QStringLiteral(" ORDER BY L.") + d.clave + QStringLiteral(", L.Linea"),
                                       Desde.isNull() ? QVariantList{cliente} : QVariantList{cliente, Desde});
        // The rows come sorted by document: each document's total is shared out over its lines
        // at once, in proportion to their gross amounts, so that the shares add up to it (three
        // equal lines of 1,00 count 1,00, not three rounded 0,33). A note's lines and its whole
        // are both in its own currency: the rate does not change their proportion.
        for (qsizetype i = 0; i < r.rows.size();) {
            // Each pass takes one document, the rows from i up to but not including fin. With rows
            // 10/1, 10/2 and 11/1 the first pass covers 0 to 2 and the second 2 to 3.
            const QVariant documento = r.rows[i][0];
            qsizetype fin = i;
            QList<TImporte> importes;
            for (; fin < r.rows.size() && r.rows[fin][0] == documento; ++fin)
                importes << ConImpuestos(TImporte::DeVariant(r.rows[fin][4]), r.rows[fin][2], r.rows[fin][3]);
            // The whole includes the lines that the query left out, so only the selected lines'
            // part of the total counts: of two equal lines in a document of 200, one still pending
            // counts 100. The rate is the document's, the same in all its rows, so the first row's
            // serves.
            const QList<TImporte> partes =
                Total(d.funcion, d.total, documento)
                    .RepartirProporcional(importes,
                                          Bruto(d.lineas, d.clave, documento, r.rows[i][5], d.importeEnMonedaBase),
                                          TModuloDatos::DecimalesMonedaBase);
            // The shares are numbered from 0 within the document, the rows from the start of the
            // result, hence k - i.
            for (qsizetype k = i; k < fin; ++k)
                Anotar(d.tipo, r.rows[k][0].toString() + QLatin1Char('/') + r.rows[k][1].toString(), partes[k - i],
                       r.rows[k][6]);
            // Row i always belongs to its own group, so fin is past it and the loop advances.
            i = fin;
        }
    }

    // Both the order and the line must be pending. The selected columns must keep the order that
    // Documentos reads by position.
    void Pedidos(const QVariant& Desde)
    {
        // The pending amount of a line comes in the base currency.
        Documentos({"Pedido", QStringLiteral("LPEDIDO"), QStringLiteral("NumeroRegistro"),
                    QStringLiteral("fnTelvan_CalculaTotalesPedido"), QStringLiteral("TotalPedido"), true},
                   QStringLiteral("SELECT L.NumeroRegistro, L.Linea, L.PorcentajeIVA, L.PorcentajeRgo, "
                                  "dbo.fnTelvan_ImportePteEnviarPedido(L.NumeroRegistro, L.Linea, ''), P.Cambio, "
                                  "P.Fecha FROM LPEDIDO L JOIN PEDIDO P ON L.NumeroRegistro = P.NumeroRegistro AND "
                                  "P.Estado = 'Pendiente' AND P.CodigoCliente = ? AND L.Estado = 'Pendiente'"),
                   Desde, QStringLiteral(" AND P.Fecha >= ?"));
    }

    void Albaranes(const QVariant& Desde)
    {
        // A note line counts while it has no invoice number, be it 0 or null, and notes with an
        // entry warehouse are left out. The last flag is false because L.Importe is read
        // unconverted; the total shared out is already in the base currency, so the shares need no
        // conversion.
        Documentos({"Albaran", QStringLiteral("LALBARAN"), QStringLiteral("NumeroAlbaran"),
                    QStringLiteral("fnTelvan_CalculaTotalesAlbaran"), QStringLiteral("TotalAlbaran"), false},
                   QStringLiteral("SELECT L.NumeroAlbaran, L.Linea, L.PorcentajeIVA, L.PorcentajeRgo, L.Importe, "
                                  "A.Cambio, A.Fecha FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = "
                                  "A.NumeroAlbaran AND (L.NumeroFactura = 0 OR L.NumeroFactura IS NULL) AND "
                                  "(A.CodigoAlmacenEntrada = '' OR A.CodigoAlmacenEntrada IS NULL) AND "
                                  "A.CodigoCliente = ?"),
                   Desde, QStringLiteral(" AND A.Fecha >= ?"));
    }

    // Bills are tied to the customer through the accounting account, not the customer code, so a
    // customer with a blank account has none. The starting date is compared with the due date
    // here, whereas orders and notes use the document's own date.
    void Cobros(const QString& Prefijo, const QVariant& Desde)
    {
        const TSqlResult r = Consultar(
            QStringLiteral("SELECT co.Ejercicio, co.NumeroEfecto, co.NumeroOrden, co.Importe, co.Cambio, "
                           "co.FechaFactura, co.FechaVencimiento, co.Situacion FROM ") +
                Prefijo +
                QStringLiteral("COBRO co JOIN CLIENTE cli ON co.CodigoCuenta = cli.CuentaContable AND cli.Codigo = ? "
                               "AND cli.CuentaContable <> '' AND co.Situacion <> 'Fuera Riesgo' AND "
                               "co.Situacion <> 'Impagado Inactivo' AND (co.Referencia = '' OR co.Referencia IS "
                               "NULL)") +
                (Desde.isNull() ? QString() : QStringLiteral(" AND co.FechaVencimiento >= ?")) +
                QStringLiteral(" ORDER BY co.Ejercicio, co.NumeroEfecto, co.NumeroOrden"),
            Desde.isNull() ? QVariantList{cliente} : QVariantList{cliente, Desde});
        // Each bill is converted on its own, with no total to share out. The due date is formatted
        // here because Anotar takes it as text, while it formats the invoice date itself.
        for (const auto& l : r.rows)
            Anotar("Cobro", l[0].toString() + QLatin1Char('/') + l[1].toString() + QLatin1Char('/') + l[2].toString(),
                   AlCambio(TImporte::DeVariant(l[3]), l[4]), l[5], FechaLista(l[6]), l[7].toString().trimmed());
    }

    // Read by RiesgoEnCursoSQL when the run ends, also after a failure.
    TImporte riesgo;
    QString lista;

private:
    // Borrowed: the connection must outlive the calculation.
    TSqlConnection& c;
    int cliente;
};
} // namespace

TImporte TMDFacturacion::AlCambio(const TImporte& Importe, double Cambio)
{
    // Without the central module (never in a running program) the rate cannot be read: 1.
    return ModuloDatos ? TImporte::DeDouble(ModuloDatos->ValorAlCambio(Importe.ADouble(), Cambio))
                       : Importe.Redondeado(TModuloDatos::DecimalesMonedaBase);
}

// SI counts everything and P1 leaves the pending orders out, as RiesgoEnCursoSQL applies it. With
// any other value, a blank included, there is no control and the methods that ask here answer
// without calculating.
bool TMDFacturacion::ControlDeRiesgosActivado() const
{
    const QString control = ParametroTexto(QStringLiteral("ControlRiesgosCliente"));
    return control == QLatin1String("SI") || control == QLatin1String("P1");
}

// Returns false when the calculation failed; the amount and list then hold only what was added
// before the failure and must not be taken as the risk. With the control off it returns true with
// zero and an empty list.
bool TMDFacturacion::RiesgoEnCursoSQL(int CodigoCliente, TImporte& Riesgo, QString& ListaDocumentos)
{
    // Cleared before anything else, so that no early return leaves the values of an earlier call.
    Riesgo = {};
    ListaDocumentos.clear();
    if (!ControlDeRiesgosActivado())
        return true;
    const QDateTime desde = SqlDateTimeArgument(Parametro(QStringLiteral("RiesgosDesdeFecha")));
    // An empty date becomes a null value, which the queries take as no starting date, so all
    // documents count.
    const QVariant fechaDesde = EsFechaVacia(desde) ? QVariant() : QVariant(desde);
    TCalculoRiesgo calculo(Conexion(), CodigoCliente);
    const TEsperaDatos espera;
    bool ok = true;
    try {
        if (ParametroTexto(QStringLiteral("ControlRiesgosCliente")) != QLatin1String("P1"))
            calculo.Pedidos(fechaDesde);
        calculo.Albaranes(fechaDesde);
        // The bills are where this company's invoices write them.
        calculo.Cobros(PrefijoEmpresaContable(GetEmpresaContable()), fechaDesde);
    } catch (const std::exception& e) {
        ok = false;
        MensajeAviso(QStringLiteral("¡No se ha podido calcular el riesgo en curso del cliente ") +
                     QString::number(CodigoCliente) + QStringLiteral("! Se considera que está en riesgo.\n") +
                     QString::fromStdString(e.what()));
    }
    Riesgo = calculo.riesgo;
    ListaDocumentos = calculo.lista;
    return ok;
}

// Ok is optional, but without it the caller cannot tell a partial amount from a complete one.
TImporte TMDFacturacion::RiesgoEnCurso(int CodigoCliente, QString& ListaDocumentos, bool* Ok)
{
    TImporte riesgo;
    const bool ok = RiesgoEnCursoSQL(CodigoCliente, riesgo, ListaDocumentos);
    if (Ok)
        *Ok = ok;
    return riesgo;
}

TImporte TMDFacturacion::RiesgoEnCurso(int CodigoCliente, bool* Ok)
{
    QString lista;
    return RiesgoEnCurso(CodigoCliente, lista, Ok);
}

// The answer leans to caution: whatever cannot be read, limit or risk, counts as in risk. The
// limit is settled first, so that the queries over the documents run only when there is something
// to compare.
bool TMDFacturacion::EstaEnRiesgo(int CodigoCliente)
{
    if (!ControlDeRiesgosActivado())
        return false;
    QVariant limite;
    TImporte valor;
    try {
        // Thrown only to reach the handler below, so a failed query and a failed reading end
        // alike.
        if (!Consultar(QStringLiteral("SELECT LimiteRiesgo FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente}, limite))
            throw std::runtime_error("CLIENTE");
        valor = TImporte::DeVariant(limite);
        // A limit of 0 means that the customer has none of its own: with 0 and a default of 3000
        // the limit is 3000, while -1 is kept. If the default is 0 too, any positive risk exceeds
        // it.
        if (valor.EsCero())
            valor = TImporte::DeVariant(Parametro(QStringLiteral("LimiteRiesgoPorDefecto")));
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer el límite de riesgo del cliente ") +
                     QString::number(CodigoCliente) + QStringLiteral("! Se considera que está en riesgo."));
        return true;
    }
    // A negative limit, own or default, means unlimited.
    if (valor < TImporte())
        return false;
    bool ok = false;
    const TImporte riesgo = RiesgoEnCurso(CodigoCliente, &ok);
    // Reaching the limit is allowed: with 1000, a risk of 1000 is within it and 1000.01 is not.
    return !ok || valor < riesgo;
}

bool TMDFacturacion::TieneEfectosImpagados(int CodigoCliente)
{
    if (!ControlDeRiesgosActivado())
        return false;
    QVariant impagados;
    // Unlike Cobros, this count has no filter by reference or starting date, so a bill left out of
    // the risk can still be counted here.
    if (!Consultar(QStringLiteral("SELECT COUNT(*) FROM ") + PrefijoEmpresaContable(GetEmpresaContable()) +
                       QStringLiteral("COBRO co JOIN CLIENTE cli ON cli.CuentaContable = co.CodigoCuenta AND "
                                      "co.Situacion = 'Impagado' AND cli.CuentaContable <> '' AND cli.Codigo = ?"),
                   {CodigoCliente}, impagados)) {
        MensajeAviso(QStringLiteral("¡No se han podido contar los efectos impagados del cliente ") +
                     QString::number(CodigoCliente) + QStringLiteral("! Se considera que los tiene."));
        // As with the risk, a count that cannot be made is answered with the unfavourable case.
        return true;
    }
    return impagados.toInt() > 0;
}

void TMDFacturacion::VerDetalleRiesgoEnCurso(int CodigoCliente)
{
    // The list window is opened through a callback of the central module; without it there is
    // nowhere to show the detail, so nothing is calculated.
    if (CodigoCliente == 0 || !ModuloDatos || !ModuloDatos->MantenimientoLista)
        return;
    QString lista;
    RiesgoEnCurso(CodigoCliente, lista);
    // The list call receives its data fields separated by bars, while semicolons separate the
    // column definitions in the parameters.
    lista.replace(QLatin1Char(';'), QLatin1Char('|'));
    const QString parametros =
        QStringLiteral("Titulo=Detalle de Riesgo en Curso del Cliente: ") + QString::number(CodigoCliente) +
        QStringLiteral("\r\nFormato=0,0,620,0;\r\nNumeroCampos=6\r\nDefinicionCampos=TipoDocumento,ftString,14;"
                       "NumeroDocumento,ftString,20;Importe,ftFloat,0;FechaDocumento,ftString,14;"
                       "FechaVencimiento,ftString,14;Situacion,ftString,14;\r\nModo=Consulta\r\n");
    ModuloDatos->MantenimientoLista(parametros, lista);
}

// Linea holds the line's new values and Anterior its previous ones, empty for a new line. The
// result is empty when there is nothing to warn about, and can hold both warnings.
QStringList TMDFacturacion::AvisosRiesgoLinea(int CodigoCliente, double Cambio, const QVariantMap& Linea,
                                              const QVariantMap& Anterior)
{
    QStringList avisos;
    if (!ControlDeRiesgosActivado())
        return avisos;
    const auto total = [](const QVariantMap& l) {
        return ConImpuestos(TImporte::DeVariant(l.value(QStringLiteral("Importe"))), l.value(QStringLiteral("PorcentajeIVA")),
                            l.value(QStringLiteral("PorcentajeRgo")));
    };
    QVariant propio;
    Consultar(QStringLiteral("SELECT LimiteRiesgo FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente}, propio);
    TImporte limite = TImporte::DeVariant(propio);
    if (limite.EsCero())
        limite = TImporte::DeVariant(Parametro(QStringLiteral("LimiteRiesgoPorDefecto")));
    if (!(limite < TImporte())) {
        // Only the change is added to the current risk, so that a line already counted there is
        // not counted twice. At a rate that changes nothing, a line going from 100 to 150 with 21
        // % VAT adds 181.50 - 121.00 = 60.50; with a risk of 950 and a limit of 1000 that makes
        // 1010.50, and it warns.
        const TImporte incremento =
            AlCambio(total(Linea), Cambio) - (Anterior.isEmpty() ? TImporte() : AlCambio(total(Anterior), Cambio));
        bool ok = false;
        const TImporte riesgo = RiesgoEnCurso(CodigoCliente, &ok);
        // A risk that cannot be read is no proof of room under the limit.
        if (!ok || limite < incremento + riesgo)
            avisos << QStringLiteral("¡El riesgo supera el límite establecido para el cliente!");
    }
    // Checked apart from the limit, so a customer with unlimited risk is warned about too.
    if (TieneEfectosImpagados(CodigoCliente))
        avisos << QStringLiteral("¡El cliente tiene efectos impagados!");
    return avisos;
}
