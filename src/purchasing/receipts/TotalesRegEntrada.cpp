#include "purchasing/receipts/TotalesRegEntrada.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"

#include <QStringList>

#include <stdexcept>

namespace
{
const TOrigenTotalesCompra kOrigenEntrada{QStringLiteral("ENTRADA"), QStringLiteral("NumeroRegistro"),
                                          QStringLiteral("LENTRADA"), false};

// The first eight of the order's amounts, the total under the receipt's name.
QStringList NombresTotalesRegEntrada()
{
    QStringList n = NombresTotalesPedidoC().mid(0, 8);
    n[7] = QStringLiteral("TotalRegEntrada");
    return n;
}

QString Texto(const TTotalesPedidoC& t)
{
    const TImporte valores[] = {t.ImporteDtoComercial, t.ImporteDtoEspecial, t.ImporteDtoPPago,
                                t.ImporteRgoFinanciacion, t.Subtotal, t.BaseImponible, t.Impuestos, t.TotalPedido};
    const QStringList nombres = NombresTotalesRegEntrada();
    QStringList texto;
    for (int i = 0; i < nombres.size(); ++i)
        texto << nombres[i] + QLatin1Char('=') + SqlNumberText(valores[i].ADouble());
    return texto.join(QStringLiteral("\r\n"));
}

QVariant CalculaTotalesRegEntrada(TSqlFunctionCall& c)
{
    bool esNumero = false;
    const qlonglong numero = c.args.value(0).toString().trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return QVariant();
    TTotalesPedidoC t;
    QString error;
    const TLecturaTotalesCompra lectura = LeerTotalesDocumentoCompra(
        kOrigenEntrada, numero, c.args.value(1).toString(),
        [&c](const QString& sql, const QVariantList& p) { return c.Rows(sql, p); },
        [&c](const QString& tabla) { return c.Table(tabla); }, t, error);
    if (lectura == TLecturaTotalesCompra::Error)
        throw std::runtime_error(error.toStdString());
    return lectura == TLecturaTotalesCompra::Leidos ? QVariant(Texto(t)) : QVariant();
}
} // namespace

bool TextoTotalesRegEntrada(TSqlConnection& Conexion, int NumeroRegistro, QString& Respuesta, const QString& Opciones)
{
    TTotalesPedidoC t;
    QString error;
    const auto filas = [&Conexion](const QString& sql, const QVariantList& p) { return Conexion.Execute(sql, p).rows; };
    if (LeerTotalesDocumentoCompra(kOrigenEntrada, NumeroRegistro, Opciones, filas,
                                   [](const QString& tabla) { return tabla; }, t, error) !=
        TLecturaTotalesCompra::Leidos)
        return false;
    Respuesta = Texto(t);
    return true;
}

void RegistrarObjetosServidorRecepciones()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_CalculaTotalesRegEntrada"), 2, CalculaTotalesRegEntrada,
        QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
        CuerpoTotalesCompraPostgres(kOrigenEntrada, NombresTotalesRegEntrada())));
}

void InstalarTotalesRegEntrada(TMDCompras& Compras)
{
    RegistrarObjetosServidorRecepciones();
    if (Compras.FuenteTotalesRegEntrada)
        return;
    TMDCompras* compras = &Compras;
    Compras.FuenteTotalesRegEntrada = [compras](int NumeroRegistro, const QString& Opciones, QString& Respuesta) {
        const TSqlResult r =
            compras->Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesRegEntrada(?, ?)"),
                                        {NumeroRegistro, Opciones});
        if (!r.ok || r.rows.isEmpty() || r.rows[0].value(0).isNull())
            return false;
        Respuesta = r.rows[0][0].toString();
        return true;
    };
}
