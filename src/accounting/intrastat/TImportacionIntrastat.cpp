// The import of a month's Intrastat items from delivery notes and goods receipts.
#include "accounting/intrastat/TImportacionIntrastat.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"

#include <QHash>

#include <array>
#include <cmath>
#include <stdexcept>

namespace
{
// What differs between the two sources.
struct TFuente
{
    // Table and column names that Importar splices into its SQL text: Lineas joins Cabecera on
    // Numero, and Cabecera reaches Socio through CodigoSocio. Nif already carries its alias,
    // because a delivery note holds the tax number itself (D) while a goods receipt takes it from
    // the supplier (S).
    QString Lineas, Cabecera, Socio, Numero, CodigoSocio, Nif;
    QStringList Origenes; // the partner origins that count as intra-community
};

TFuente Fuente(TImportacionIntrastat::TOrigen o)
{
    if (o == TImportacionIntrastat::Albaranes)
        return {QStringLiteral("LALBARAN"), QStringLiteral("ALBARAN"), QStringLiteral("CLIENTE"),
                QStringLiteral("NumeroAlbaran"), QStringLiteral("CodigoCliente"), QStringLiteral("D.CIF"),
                {QStringLiteral("Intracomunitario"), QStringLiteral("Intracomunitario SP")}};
    return {QStringLiteral("LENTRADA"), QStringLiteral("ENTRADA"), QStringLiteral("PROVEEDR"),
            QStringLiteral("NumeroRegistro"), QStringLiteral("CodigoProveedor"), QStringLiteral("S.CIF"),
            {QStringLiteral("Intracomunitario"), QStringLiteral("Inversion SP"), QStringLiteral("Intracomunitario SP")}};
}

// Turns a failed statement into an exception, so that one catch in Importar handles database
// errors together with its own.
TSqlResult Comprobado(const TSqlResult& r)
{
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}

double AlCambio(double Valor, double Cambio)
{
    if (ModuloDatos)
        return ModuloDatos->ValorAlCambio(Valor, Cambio);
    // Without the data module the same conversion is done here, a rate of 0 counting as 1. With
    // two decimals, 10 at 1.2346 gives 12.346 and is rounded to 12.35.
    const double f = std::pow(10.0, TModuloDatos::DecimalesMonedaBase);
    return std::round(Valor * (Cambio == 0 ? 1 : Cambio) * f) / f;
}

// Initial value of TotalDocumento. A total that can't be calculated throws instead of returning 0,
// since Fila takes 0 to mean that there are no charges to share; the exception stops the import of
// the whole month.
double TotalPorDefecto(TImportacionIntrastat::TOrigen o, int Numero)
{
    if (o == TImportacionIntrastat::Albaranes) {
        std::array<double, 24> t{};
        if (!MDFacturacion() || !MDFacturacion()->CalculaTotalesAlbaran(Numero, QStringLiteral("Todo"), t, true))
            throw std::runtime_error("Los totales del albarán no se han podido calcular");
        return t[7]; // TotalAlbaran
    }
    TMDCompras::TTotalesRegEntrada t;
    if (!MDCompras() || !MDCompras()->CalculaTotalesRegEntrada(Numero, t))
        throw std::runtime_error("Los totales de la entrada no se han podido calcular");
    return t.TotalRegEntrada.ADouble();
}

// The item of one source line, without its number, in the column order of kColumnas.
QVariantList Fila(const QVector<QVariant>& l, double Total, const QString& Tipo, const QString& Provincia,
                  TImportacionIntrastat::TOrigen Origen)
{
    // The indexes into l are positions in the SELECT list of Importar, from 0 (document number) to
    // 19 (the code found in MERCNCIA). A column added in the middle there shifts every later index
    // here.
    const double importe = l[7].toDouble(), cantidad = l[8].toDouble(), cambio = l[3].toDouble();
    const double cargos = l[4].toDouble() + l[5].toDouble();
    // The line's share of the freight and packing charges, in proportion to the document total.
    const double estadistico = Total == 0 ? importe : importe * (cargos / Total + 1);
    const QDateTime momento = SqlDateTimeArgument(l[2]);
    // Units are rounded to a whole number, halves away from zero: 2.5 gives 3, while 0.4 gives 0
    // and leaves the field blank. The net mass further down uses the unrounded quantity.
    const qint64 unidades = std::llround(cantidad);
    QString origen = l[12].toString().trimmed();
    // Only arrivals fall back on the supplier's state code; a dispatch whose article has no
    // country of origin goes straight to ES.
    if (origen.isEmpty() && Origen == TImportacionIntrastat::Entradas)
        origen = l[13].toString().trimmed();
    if (origen.isEmpty())
        origen = QStringLiteral("ES");
    // Builds 21 values, one fewer than kColumnas. Year and month come from the document date,
    // which the query has already confined to the requested month. An amount of zero counts as
    // Normal; only a negative one is Rectificativa. An amount of 200 in a document of 1000 with
    // charges of 50 has a statistical value of 200 * 1.05 = 210 before the exchange rate is
    // applied.
    return {Tipo, momento.date().year(), momento.date().month(), QStringLiteral("1"),
            importe < 0 ? QStringLiteral("Rectificativa") : QStringLiteral("Normal"), l[9].toString(),
            l[10].toString(), l[13].toString(), Provincia, l[14].toString(), l[15].toString(), l[16].toString(),
            l[17].toString(), origen, l[18].toString(), l[11].toDouble() * cantidad,
            unidades == 0 ? QString() : QString::number(unidades), AlCambio(importe, cambio),
            AlCambio(estadistico, cambio), l[0].toString() + QLatin1Char('/') + l[1].toString(), l[6].toString()};
}

// The order must match the list returned by Fila. NumeroPartida stays last because both insert
// methods append the number to the end of the row.
const QList<TColumnaLista> kColumnas{
    {QStringLiteral("TipoTransaccion"), QStringLiteral("text")}, {QStringLiteral("Ejercicio"), QStringLiteral("integer")},
    {QStringLiteral("Mes"), QStringLiteral("integer")},          {QStringLiteral("NumeroPeriodo"), QStringLiteral("text")},
    {QStringLiteral("Caracter"), QStringLiteral("text")},        {QStringLiteral("CodigoMercancia"), QStringLiteral("text")},
    {QStringLiteral("Descripcion"), QStringLiteral("text")},     {QStringLiteral("CodigoEstado"), QStringLiteral("text")},
    {QStringLiteral("CodigoProvincia"), QStringLiteral("text")}, {QStringLiteral("CondicionesEntrega"), QStringLiteral("text")},
    {QStringLiteral("NaturalezaTransaccion"), QStringLiteral("text")},
    {QStringLiteral("ModalidadTransporte"), QStringLiteral("text")},
    {QStringLiteral("PuertoAeropuerto"), QStringLiteral("text")}, {QStringLiteral("PaisOrigen"), QStringLiteral("text")},
    {QStringLiteral("RegimenEstadistico"), QStringLiteral("text")}, {QStringLiteral("MasaNeta"), QStringLiteral("float8")},
    {QStringLiteral("UnidadSuplementaria"), QStringLiteral("text")},
    {QStringLiteral("ImporteFacturado"), QStringLiteral("float8")},
    {QStringLiteral("ValorEstadistico"), QStringLiteral("float8")},
    {QStringLiteral("DocumentoOrigen"), QStringLiteral("text")}, {QStringLiteral("NIFOperador"), QStringLiteral("text")},
    {QStringLiteral("NumeroPartida"), QStringLiteral("integer")}};
} // namespace

// First attempt of Importar, run inside its open transaction. The rows get consecutive numbers
// from Primero in the order received: three rows from 8 become 8, 9 and 10. A false result is not
// an error but the signal to call InsertarUnaAUna with the same rows and the same first number.
bool TImportacionIntrastat::InsertarEnBloque(const TFilasLista& Filas, qint64 Primero)
{
    // The bound list reaches the company's own table only; an accounting company's goes row by
    // row.
    if (!m_prefijo.isEmpty())
        return false;
    TFilasLista numeradas;
    numeradas.reserve(Filas.size());
    for (int i = 0; i < Filas.size(); ++i)
        numeradas << (Filas[i] + QVariantList{Primero + i});
    TSqlConnection& c = m_db->Conexion();
    // A number another workstation took meanwhile fails the whole list, which gives way to the
    // row-by-row insert.
    return EnPuntoGuardado(c, QStringLiteral("tv_intrastat"),
                           [&] { return InsertarLista(c, QStringLiteral("intrstat"), kColumnas, numeradas); });
}

// Fallback for when the bound list can't be used. It builds one statement with a placeholder per
// entry of kColumnas and runs it for each row, so a row must hold the values of Fila plus its
// number.
void TImportacionIntrastat::InsertarUnaAUna(const TFilasLista& Filas, qint64 Primero)
{
    TSqlConnection& c = m_db->Conexion();
    QStringList nombres;
    for (const TColumnaLista& col : kColumnas)
        nombres << col.Nombre;
    const QString sql = QStringLiteral("INSERT INTO ") + m_prefijo + QStringLiteral("INTRSTAT (") +
                        nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        QStringList(int(kColumnas.size()), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QLatin1Char(')');
    qint64 siguiente = Primero;
    for (const QVariantList& fila : Filas) {
        // A number another workstation took meanwhile gives way to the next one.
        const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
            [&](int intento) { return siguiente + intento; },
            [&](qint64 numero) { return c.Execute(sql, fila + QVariantList{numero}); }, 0);
        if (!r.Ok())
            throw std::runtime_error(r.SinNumero ? "No quedan números de partida" : r.Fallo.error.toStdString());
        // Retries can push the number past the limit that Importar checked beforehand, so it is
        // checked again here. The row is already inserted at this point, but the exception leaves
        // Importar before it confirms the transaction.
        if (r.Numero > 32767)
            throw std::runtime_error("No quedan números de partida en el mes");
        // Continues after the number really used, not the one first tried: if 5 was taken and the
        // row got 6, the next row starts at 7.
        siguiente = r.Numero + 1;
    }
}

// The database pointer is kept but not owned, so it must outlive this object. The prefix selects
// whose INTRSTAT and MERCNCIA tables are used; document, partner and article tables are read
// without it.
TImportacionIntrastat::TImportacionIntrastat(TXOQDatabase* Database, int EmpresaContable)
    : TotalDocumento(TotalPorDefecto)
    , m_db(Database)
    , m_prefijo(TMDFacturacion::PrefijoEmpresaContable(EmpresaContable))
{
}

QString TImportacionIntrastat::TipoTransaccion(TOrigen o)
{
    // These words are stored in INTRSTAT and serve as search values: the duplicate check and
    // numbering in Importar rely on them, and TfINTRLIMP::Llenar asks for its items with the same
    // two texts.
    return o == Albaranes ? QStringLiteral("Expedicion") : QStringLiteral("Importacion");
}

// Reads the pending lines, turns each into a row with Fila, numbers them and writes them before
// confirming. Failures inside the try block come back in Error rather than as exceptions. Running
// it again for the same month adds only lines that have no item yet, including those reported
// earlier once their article has a valid goods code.
TImportacionIntrastat::TResultado TImportacionIntrastat::Importar(TOrigen Origen, int Ejercicio, int Mes)
{
    TResultado resultado;
    const TFuente f = Fuente(Origen);
    const QString tipo = TipoTransaccion(Origen);
    const QDate primero(Ejercicio, Mes, 1);
    if (!primero.isValid()) {
        resultado.Error = QStringLiteral("¡ El periodo indicado no es válido !");
        return resultado;
    }
    // Half-open range, so documents with a time on the last day are included. For December 2024 it
    // runs from 1 December 2024 up to, but not including, 1 January 2025.
    const QVariantList periodo{QDateTime(primero, QTime(0, 0)), QDateTime(primero.addMonths(1), QTime(0, 0))};
    // Lines of the month of intra-community partners with an article, not yet declared in this
    // flow (a join on the item's document and line).
    QVariantList valores{tipo};
    QString origenes;
    for (const QString& o : f.Origenes) {
        origenes += origenes.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        valores << o;
    }
    // Values are bound by position: first the flow for the INTRSTAT join, then the origins, then
    // the two dates. This must follow the order of the question marks in desde.
    valores << periodo;
    // Receipts translate the supplier's country to its ISO code and keep the raw code when PAIS
    // has no such entry; delivery notes use the article's country of origin.
    const QString pais = Origen == Entradas ? QStringLiteral("CASE WHEN P.Codigo IS NULL THEN S.CodigoPais ELSE "
                                                             "P.CodigoPaisISO END")
                                            : QStringLiteral("A.PaisOrigen");
    const QString joinPais = Origen == Entradas ? QStringLiteral(" LEFT JOIN PAIS P ON P.Codigo = S.CodigoPais")
                                                : QString();
    // MERCNCIA is a left join so that lines with an unknown goods code still arrive and can be
    // reported. The INTRSTAT join keeps only lines without a match. Its text, such as 1234/2, must
    // be formed exactly as Fila writes DocumentoOrigen; otherwise declared lines would be imported
    // again.
    const QString desde =
        QStringLiteral(" FROM ") + f.Lineas + QStringLiteral(" L JOIN ") + f.Cabecera + QStringLiteral(" D ON D.") +
        f.Numero + QStringLiteral(" = L.") + f.Numero + QStringLiteral(" JOIN ") + f.Socio + QStringLiteral(" S ON S.Codigo = D.") +
        f.CodigoSocio + joinPais + QStringLiteral(" JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo LEFT JOIN ") + m_prefijo +
        QStringLiteral("MERCNCIA M ON M.CodigoMercancia = A.CodigoMercancia LEFT JOIN ") + m_prefijo +
        QStringLiteral("INTRSTAT I ON I.TipoTransaccion = ? AND I.DocumentoOrigen = CAST(L.") + f.Numero +
        QStringLiteral(" AS VARCHAR(12)) || '/' || CAST(L.Linea AS VARCHAR(6)) "
                       "WHERE I.NumeroPartida IS NULL AND COALESCE(L.CodigoArticulo, '') <> '' AND S.Origen IN (") +
        origenes + QStringLiteral(") AND D.Fecha >= ? AND D.Fecha < ? ");
    TSqlConnection& c = m_db->Conexion();
    try {
        TTransaccion t(m_db);
        // One read of the month's lines: those whose article has no goods code, or one missing
        // from the goods codes, are only reported.
        const QString consulta = QStringLiteral("SELECT L.") + f.Numero +
                                 QStringLiteral(", L.Linea, D.Fecha, D.Cambio, D.ImportePortes, D.ImporteEmbalaje, ") +
                                 f.Nif +
                                 QStringLiteral(", L.Importe, L.Cantidad, A.CodigoMercancia, M.Descripcion, A.MasaNeta, ") +
                                 pais +
                                 QStringLiteral(", S.CodigoEstadoIS, S.CondicionesEntregaIS, S.NaturalezaTransaccionIS, "
                                                "S.ModalidadTransporteIS, S.PuertoAeropuertoIS, S.RegimenEstadisticoIS, "
                                                "M.CodigoMercancia") +
                                 desde + QStringLiteral("ORDER BY L.") + f.Numero + QStringLiteral(", L.Linea");
        const TSqlResult lineas = Comprobado(c.Execute(consulta, valores));
        const QString provincia = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CodigoProvincia")) : QString();
        QHash<int, double> totales;
        TFilasLista filas;
        for (const auto& l : lineas.rows) {
            // Column 9 is the code on the article and column 19 the one found in MERCNCIA, null
            // when the join has no match.
            if (l[9].toString().isEmpty() || l[19].isNull()) {
                resultado.SinCodigoMercancia << l[0].toString() + QLatin1Char('/') + l[1].toString();
                continue;
            }
            const int documento = l[0].toInt();
            // The total is calculated once per document, and only when one of its lines is really
            // to be imported. A document whose lines are all reported is never totalled.
            if (!totales.contains(documento))
                totales.insert(documento, TotalDocumento(Origen, documento));
            filas << Fila(l, totales.value(documento), tipo, provincia, Origen);
        }
        // Numbers go on from the highest of the flow and month, whatever the character.
        const qint64 primero = Comprobado(c.Execute(QStringLiteral("SELECT COALESCE(MAX(NumeroPartida), 0) + 1 FROM ") +
                                                      m_prefijo +
                                                      QStringLiteral("INTRSTAT WHERE TipoTransaccion = ? AND "
                                                                     "Ejercicio = ? AND Mes = ?"),
                                                  {tipo, Ejercicio, Mes}))
                                   .rows.value(0)
                                   .value(0)
                                   .toLongLong();
        // Checks the last number needed before writing: ten rows from 32760 would end at 32769 and
        // are refused. With no rows the check passes even when the month is already full at 32767.
        if (primero + filas.size() - 1 > 32767)
            throw std::runtime_error("No quedan números de partida en el mes");
        if (!InsertarEnBloque(filas, primero))
            InsertarUnaAUna(filas, primero);
        resultado.Importadas = int(filas.size());
        if (!t.Confirmar())
            throw std::runtime_error("La transacción no ha sido completada");
    } catch (const std::exception& e) {
        // The count was set before the transaction was confirmed, so it must go back to 0.
        // SinCodigoMercancia keeps the lines collected before the failure.
        resultado.Importadas = 0;
        resultado.Error = QStringLiteral("¡ No se han podido importar las partidas ! ") + QString::fromUtf8(e.what());
    }
    return resultado;
}
