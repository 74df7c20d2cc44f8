/*
 * Prepares a database in which receipts can be stored through the real service, with accounting
 * and production replaced by doubles a test can steer. SetUp creates the tables, fills the account
 * mask, puts both doubles in place and then builds the service. Headers and lines go through that
 * service by NuevaEntrada, Linea and Grabar, while purchase orders are inserted straight into
 * their tables. A refused line leaves its reason in ultimoError, and Estado gives one text to
 * compare around a failure. The production double sits in a slot that belongs to the service
 * class, so TearDown has to empty it.
 */
#pragma once
// Goods receipts over real databases: the purchasing and stock modules, purchase orders, the
// production tables a receipt line reports to, the journal through the fake accounting
// services (company 2) and a scripted production, with the receipts service on the company
// connection.
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/components/SesionDatos.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "purchasing/receipts/ServicioRecepciones.h"

// Production as a test scripts it: it records what it was asked and fails when told.
class TProduccionGuionada : public TProduccionRecepciones
{
public:
    // The request is noted before the answer is given, so a call told to fail still appears in
    // pedidos. The two dates are not recorded.
    bool ActualizarParte(int NumeroParte, const QDateTime&, const QDateTime&, QString& Error) override
    {
        pedidos << "ActualizarParte " + QString::number(NumeroParte);
        return Responder(Error);
    }
    bool DesactualizarParte(int NumeroParte, const QDateTime&, const QDateTime&, QString& Error) override
    {
        pedidos << "DesactualizarParte " + QString::number(NumeroParte);
        return Responder(Error);
    }
    bool GenerarParteMateriales(const TCabeceraEntrada&, const TLineaEntrada& l, QString& Error) override
    {
        pedidos << "GenerarParteMateriales " + l.Destino;
        return Responder(Error);
    }
    // Unlike the other requests, this one notes its date, in ISO form, so a test can check the day
    // as well as the destination.
    bool EliminarParteMateriales(const TCabeceraEntrada&, const TLineaEntrada& l, const QDate& Fecha,
                                 QString& Error) override
    {
        pedidos << "EliminarParteMateriales " + l.Destino + " " + Fecha.toString(Qt::ISODate);
        return Responder(Error);
    }
    QStringList pedidos;
    // One switch for all four requests; it stays as set until the test changes it.
    bool fallar = false;

private:
    // Error is written on failure alone; on success the caller's text stays as it was.
    bool Responder(QString& Error)
    {
        if (fallar)
            Error = "averia";
        return !fallar;
    }
};

class EntradasTest : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorCompras();
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDOC", "LPEDIDOC", "LENTRMOV", "OORDEN", "PARTE", "CONCEPTO", "CODIGOOP",
                              "LMASCARA"})
            Tabla(QString::fromLatin1(t));
        // The concept codes have to match the rows of mask 3 below: 10 leads to account 4000000,
        // 20 to 6000000 and 30 to 6680000.
        Ejecutar("INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (10, 'P', 'Proveedores Varios'), "
                 "(20, 'C', 'Compras'), (30, 'D', 'Diferencias Cambio')");
        Ejecutar("INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                 "(3, 1, 10, '4000000'), (3, 2, 20, '6000000'), (3, 3, 30, '6680000')");
        // Holds the bare database name; ".dbo." is added wherever a table of it is named.
        contable = BaseEmpresa2({"APUNTE"});
        conta = std::make_shared<TContabilidadFalsa>(Empresa(), contable + ".dbo.");
        // The fixture and the purchasing module share this object, so a test can still change the
        // double after the service is built.
        compras->ContabilidadRecepciones = conta;
        produccion = std::make_shared<TProduccionGuionada>();
        TServicioRecepciones::Produccion() = produccion;
        // The service gets plain pointers to the purchasing and stock modules, which therefore
        // have to outlive it.
        servicio = std::make_unique<TServicioRecepciones>(sesion->Database, compras.get(), almacen.get());
        Proveedor(30);
        Proveedor(31);
        Articulo("A");
        Articulo("B");
    }

    void TearDown() override
    {
        // The service goes first, while the modules it points to still exist; the base class is
        // torn down last.
        servicio.reset();
        TServicioRecepciones::Produccion().reset();
        RecepcionesComprasTest::TearDown();
    }

    // A new receipt of the supplier through the service; its number.
    int NuevaEntrada(int proveedor = 30, double cambio = 1, const QDate& fecha = QDate(2026, 3, 10))
    {
        TCabeceraEntrada c;
        c.Fecha = QDateTime(fecha, QTime(0, 0));
        // The time of day rides on 30 December 1899, day zero of OLE dates, so 10:30 is the part
        // that counts.
        c.Hora = QDateTime(QDate(1899, 12, 30), QTime(10, 30));
        c.CodigoProveedor = proveedor;
        c.Cambio = cambio;
        c.NumeroAlbaran = "AP";
        c.CodigoMoneda = 1;
        QString error;
        // The service fills in c.NumeroRegistro. A refusal is reported without stopping, because
        // an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(servicio->GrabarCabecera(c, error)) << qPrintable(error);
        return c.NumeroRegistro;
    }

    // Builds the line in memory without storing it; Linea is left for the service to number.
    TLineaEntrada Linea(int numero, const QString& articulo, double cantidad, double precio,
                        std::initializer_list<double> dtos = {})
    {
        TLineaEntrada l;
        l.NumeroRegistro = numero;
        l.CodigoArticulo = articulo;
        l.CodigoAlmacenEntrada = "AL1";
        l.Cantidad = cantidad;
        l.Precio = TImporte::DeDouble(precio);
        QList<double> d(dtos);
        // Missing discounts become zero and extra ones are cut: {5} turns into 5, 0, 0, which
        // makes the three reads below valid.
        d.resize(3);
        l.Dto1 = TImporte::DeDouble(d[0]);
        l.Dto2 = TImporte::DeDouble(d[1]);
        l.Dto3 = TImporte::DeDouble(d[2]);
        // The amount comes from the stock module's own calculation, so a test with discounts need
        // not repeat that rule.
        l.Importe = almacen->CalculaImporteLinea(cantidad, precio, d[0], d[1], d[2], 1);
        return l;
    }

    // Stores a line; its number, 0 when refused (the reason in `ultimoError`).
    int Grabar(TLineaEntrada& l)
    {
        // Cleared first, so that the reason of an earlier refusal is not taken for this one's.
        ultimoError.clear();
        return servicio->GrabarLinea(l, ultimoError) ? l.Linea : 0;
    }

    // Everything a receipt writes, as text, to compare before and after a failure.
    QString Estado()
    {
        // The ORDER BY clauses make the text depend on the rows' content and not on the order the
        // engine returns them. VersionRegistro is included, so a header whose version alone moved
        // counts as changed.
        return Filas("SELECT NumeroRegistro, Fecha, CodigoProveedor, Cambio, NumeroAsiento, VersionRegistro FROM ENTRADA "
                     "ORDER BY NumeroRegistro") +
               "|" +
               Filas("SELECT NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, NumeroMovimiento FROM LENTRADA "
                     "ORDER BY NumeroRegistro, Linea") +
               "|" + Filas("SELECT Numero, TipoMovimiento, Cantidad, Precio, Fecha FROM MOVIMTO ORDER BY Numero") +
               "|" + Filas("SELECT * FROM LENTRMOV ORDER BY NumeroRegistro, Linea, NumeroMovimiento") + "|" +
               Filas("SELECT NumeroPedido, Linea, Estado FROM LPEDIDOC ORDER BY NumeroPedido, Linea") + "|" +
               Filas("SELECT NumeroPedido, Estado FROM PEDIDOC ORDER BY NumeroPedido") + "|" +
               Filas("SELECT NumeroParte, Hora, CantidadTerminada FROM PARTE ORDER BY NumeroParte") + "|" +
               Filas("SELECT NumeroAsiento, CodigoCuenta, ImporteDebe, ImporteHaber FROM " + contable +
                     ".dbo.APUNTE ORDER BY NumeroAsiento, NumeroApunte");
    }

    void PedidoC(int numero, int proveedor = 30)
    {
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, CodigoMoneda, Cambio, Estado, Fecha, "
                 "DtoComercial, TipoPortes) VALUES (?, ?, 1, 1, 'Pendiente', '2026-03-01', 0, 'Pagados')",
                 {numero, proveedor});
    }

    // The supplier is stored in the line as well as in the order, so a test with another supplier
    // has to pass it both here and to PedidoC. All discounts are 0, which is why the amount is
    // plainly quantity by price.
    void LineaPedidoC(int numero, int linea, const QString& articulo, double cantidad, double precio = 10,
                      const QString& destino = {}, int proveedor = 30)
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Dto1, Dto2, Dto3, Importe, PorcentajeIVA, Estado, Destino) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 21, 'Pendiente', ?)",
                 {numero, linea, proveedor, articulo, "L" + QString::number(linea), cantidad, precio,
                  cantidad * precio, destino});
    }

    QString EstadoLineaPedido(int numero, int linea)
    {
        return Leer("SELECT Estado FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?", {numero, linea}).toString();
    }

    // "debit credit" totals of the journal lines of the receipt's entry.
    QString SumaAsiento()
    {
        // The sum runs over the whole APUNTE table without a filter by entry, so it stands for one
        // receipt while the test has posted one.
        return Filas("SELECT SUM(ImporteDebe), SUM(ImporteHaber) FROM " + contable + ".dbo.APUNTE");
    }

    QString contable, ultimoError;
    std::shared_ptr<TContabilidadFalsa> conta;
    std::shared_ptr<TProduccionGuionada> produccion;
    std::unique_ptr<TServicioRecepciones> servicio;
};
