#pragma once
// The order data module over real databases (SQLite and PostgreSQL): the sales fixture with the
// order tables of the sales area's tables file and a TMDPedidos on the company database.
#include "sales/engine/FacturacionFixture.h"

#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"

#include <memory>

// The rows of a statement as text, one row a line, values joined by ","; numbers as numbers and
// a date at midnight as its date alone, so that both engines read alike.
inline QString FilasPedidoTexto(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    QStringList filas;
    for (const auto& f : r.rows) {
        QStringList v;
        for (const QVariant& x : f) {
            const int tipo = x.typeId();
            if (tipo == QMetaType::Double || tipo == QMetaType::Float)
                v << QString::number(x.toDouble());
            else if (tipo == QMetaType::QDateTime && x.toDateTime().time() == QTime(0, 0))
                v << x.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
            else
                v << x.toString();
        }
        filas << v.join(',');
    }
    return filas.join('\n');
}

class PedidosTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "PARAPEDI", "DIRCCION"})
            Tabla(QString::fromLatin1(t));
        pedidos = std::make_unique<TMDPedidos>(sesion->Database, *facturacion);
    }
    void TearDown() override
    {
        pedidos.reset();
        FacturacionTest::TearDown();
    }
    // An order whose header and lines (numbered from 1) have these states.
    void Pedido(int numero, const QString& estado, const QStringList& lineas)
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (?, 1, ?)", {numero, estado});
        for (int i = 0; i < lineas.size(); ++i)
            LineaPedido(numero, i + 1, lineas[i]);
    }
    void LineaPedido(int numero, int linea, const QString& estado, double cantidad = 1,
                     const QVariant& entrega = QVariant())
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, FechaEntrega) "
                 "VALUES (?, ?, 'A', ?, ?, ?)",
                 {numero, linea, cantidad, estado, entrega});
    }
    // A delivery-note line that ships `cantidad` of the order line.
    void Envio(int albaran, int linea, int numero, int lineaPedido, double cantidad)
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                 "LineaRegistro) VALUES (?, ?, 'A', ?, ?, ?)",
                 {albaran, linea, cantidad, numero, lineaPedido});
    }
    QString EstadoCabecera(int numero)
    {
        return Leer("SELECT Estado FROM PEDIDO WHERE NumeroRegistro = ?", {numero}).toString();
    }
    QString EstadoLinea(int numero, int linea)
    {
        return Leer("SELECT Estado FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?", {numero, linea}).toString();
    }
    std::unique_ptr<TMDPedidos> pedidos;
};
