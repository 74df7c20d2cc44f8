#pragma once
// Supplier quotes over real databases (SQLite and PostgreSQL): the purchase-order fixture with
// the request and quote tables, the routing operations and attached documents their lines name,
// a second supplier (31, "Otro") and the supplier-quote module on the company database.
#include "purchasing/PedidosCFixture.h"

#include "purchasing/orders/TMDOfProveedor.h"

#include <memory>

class OfertasPTest : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAOPRO", "SOLICTD", "LSOLICTD", "OFERTAP", "LOFERTAP", "OPERCION", "BLOBTAB", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        Proveedor(31, "Otro");
        ofertas = std::make_unique<TMDOfProveedor>(sesion->Database);
    }
    void TearDown() override
    {
        ofertas.reset();
        PedidosCTest::TearDown();
    }
    // A request of a supplier whose lines (numbered from 1) have these quantities, all pending.
    void Solicitud(int numero, int proveedor, const QList<double>& cantidades, const QString& referencia = {},
                   const QString& estado = QStringLiteral("Pendiente"), const QDateTime& limite = {})
    {
        Ejecutar("INSERT INTO SOLICTD (NumeroSolicitud, Fecha, CodigoProveedor, NuestraReferencia, EstadoGlobal, "
                 "FechaLimite, Nombre, Direccion) VALUES (?, ?, ?, ?, ?, ?, 'Nombre solicitud', 'Calle 1')",
                 {numero, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), proveedor, referencia, estado,
                  limite.isValid() ? QVariant(limite) : QVariant()});
        for (int i = 0; i < cantidades.size(); ++i)
            Ejecutar("INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, CodigoArticulo, Descripcion, "
                     "Cantidad, Estado, Destino) VALUES (?, ?, ?, 'A', ?, ?, 'Pendiente', ?)",
                     {numero, i + 1, proveedor, QStringLiteral("Línea %1").arg(i + 1), cantidades[i],
                      QStringLiteral("D%1").arg(i + 1)});
    }
    // A quote line, made from a request line when one is given.
    void LineaOferta(int numero, int linea, double cantidad, const QString& estado = QStringLiteral("Ofertada"),
                     int solicitud = 0, int lineaSolicitud = 0, const QString& articulo = QStringLiteral("A"),
                     double precio = 0, const QString& destino = {})
    {
        Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, Dto1, "
                 "Estado, NumeroSolicitud, LineaSolicitud, Destino) VALUES (?, ?, 30, ?, ?, ?, 2, ?, ?, ?, ?)",
                 {numero, linea, articulo, cantidad, precio, estado, solicitud, lineaSolicitud, destino});
    }
    void Oferta(int numero, int proveedor = 30, const QString& estado = QStringLiteral("Ofertada"))
    {
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, EstadoGlobal) "
                 "VALUES (?, ?, ?, 1, 1, ?)",
                 {numero, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), proveedor, estado});
    }
    // A purchase-order line that orders part of a quote line.
    void Pedida(int pedido, int oferta, int linea, double cantidad)
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Estado, "
                 "NumeroOferta, LineaOferta) VALUES (?, 1, 30, 'A', ?, 'Pendiente', ?, ?)",
                 {pedido, cantidad, oferta, linea});
    }
    int Contar(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }

    std::unique_ptr<TMDOfProveedor> ofertas;
};
