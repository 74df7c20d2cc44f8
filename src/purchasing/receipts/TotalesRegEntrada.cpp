/*
 * Binds the shared purchase totals calculation to the goods receipt tables through one constant
 * descriptor and offers the result by two routes: a direct C++ call on a connection, and a
 * database function that the purchasing module queries. Both C++ routes use the same descriptor
 * and the same formatter, so their answers carry the same names. Installing registers the function
 * first and then sets the module's source, which calls it by name.
 */
#include "purchasing/receipts/TotalesRegEntrada.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"

#include <QStringList>


namespace
{
// Receipt lines carry no state of their own: "ExcluirAnulados" leaves none out.
constexpr TDocumentoTotalesCompra kTotalesRegEntrada{"ENTRADA", "LENTRADA", "NumeroRegistro", false};

QString TextoRegEntrada(const TTotalesPedidoC& t) { return TextoTotalesCortos(t, QStringLiteral("TotalRegEntrada")); }
} // namespace

bool TextoTotalesRegEntrada(TSqlConnection& Conexion, int NumeroRegistro, QString& Respuesta, const QString& Opciones)
{
    TTotalesPedidoC t;
    QString error;
    const auto filas = [&Conexion](const QString& sql, const QVariantList& p) { return Conexion.Execute(sql, p).rows; };
    // The table names pass through unchanged, so the receipt is read from the connection's own
    // tables without a prefix. On any result but Leidos, Respuesta keeps what the caller had in
    // it.
    if (LeerTotalesDocumentoCompra(kTotalesRegEntrada, NumeroRegistro, Opciones, filas,
                                   [](const QString& tabla) { return tabla; }, t, error) !=
        TLecturaTotalesCompra::Leidos)
        return false;
    Respuesta = TextoRegEntrada(t);
    return true;
}

void RegistrarObjetosServidorRecepciones()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_CalculaTotalesRegEntrada"), 2,
        [](TSqlFunctionCall& c) { return RespuestaTotalesDocumentoCompra(c, kTotalesRegEntrada, TextoRegEntrada); },
        QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
        CuerpoTotalesCompraPostgres(kTotalesRegEntrada, NombresTotalesCortos(QStringLiteral("TotalRegEntrada")))));
}

void InstalarTotalesRegEntrada(TMDCompras& Compras)
{
    RegistrarObjetosServidorRecepciones();
    // The function is already registered at this point, so it can be queried even when a source
    // set earlier is kept.
    if (Compras.FuenteTotalesRegEntrada)
        return;
    TMDCompras* compras = &Compras;
    Compras.FuenteTotalesRegEntrada = [compras](int NumeroRegistro, const QString& Opciones, QString& Respuesta) {
        const TSqlResult r =
            compras->Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesRegEntrada(?, ?)"),
                                        {NumeroRegistro, Opciones});
        // A NULL answer counts as a failure, and Respuesta is then left as it was.
        if (!r.ok || r.rows.isEmpty() || r.rows[0].value(0).isNull())
            return false;
        Respuesta = r.rows[0][0].toString();
        return true;
    };
}
