/*
 * Prepares the database for tests on order-line structures and quote lines, on top of the billing
 * fixture. SetUp adds the tables and then builds the stock module on the session's database;
 * TearDown releases the module before the base closes down. In between, small helpers insert
 * articles, component rows, quotes and order lines that took from a quote, while others read back
 * the saved structure rows and the messages shown. The inserts write directly to the tables, so a
 * test must call them before the code that reads those rows.
 */
#pragma once
// The variable structures of order lines and the choice of quote lines on both engines: the
// sales fixture with the order, structure and quote tables, routes and a stock module.
#include "sales/engine/FacturacionFixture.h"

#include "platform/base/MessageSink.h"
#include "stock/TMDAlmacen.h"

#include <memory>

class EstructurasYOfertasTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // The base may have skipped or failed, leaving no session to build on.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIDO", "LPEDIDO", "COMPOPED", "COMPONEN", "RUTA", "OFERTA", "LOFERTA"})
            Tabla(QString::fromLatin1(t));
        // Built last, because it takes its database from the session that the base SetUp provides.
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when the pointer is still null and the reset
        // does nothing.
        almacen.reset();
        FacturacionTest::TearDown();
    }

    void Articulo(const QString& codigo, const QString& descripcion = {})
    {
        // Without a description the code itself is stored, so the column is not left empty.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)",
                 {codigo, descripcion.isEmpty() ? codigo : descripcion});
    }
    void Componente(const QString& padre, const QString& ruta, int secuencia, const QString& componente,
                    const QString& rutaComponente, double cantidad, const QString& tipo, const QString& variable)
    {
        // The operation number is derived from the sequence: sequence 3 gives operation 30.
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente,"
                 " CodigoRutaComponente, Cantidad, Tipo, ComponenteVariable, NumeroOperacion, DescuentoManual)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'NO')",
                 {padre, ruta, secuencia, componente, rutaComponente, cantidad, tipo, variable, secuencia * 10});
    }
    // Article KIT: route "" (and "R2", empty) with a 25-character component, an assembly SUB
    // whose route holds TORN twice, and TORN itself; the fixed rows are SUB and the long code.
    void EstructuraKit()
    {
        for (const QString& a : {kLargo, QStringLiteral("KIT"), QStringLiteral("SUB"), QStringLiteral("TORN")})
            Articulo(a);
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion, Version)"
                 " VALUES ('KIT', 'R2', 'Segunda', 'V2'), "
                 "('KIT', '', 'Principal', 'V1')");
        // The component's own route, R1, is the one under which SUB's rows are stored below. One
        // KIT thus needs 4 TORN directly and 2 × (3 + 3) = 12 through SUB, 16 in all.
        Componente("KIT", "", 1, "SUB", "R1", 2, "Conjunto", "NO");
        Componente("KIT", "", 2, "TORN", "", 4, "Pieza", "SI");
        Componente("KIT", "", 3, kLargo, "", 1, "Pieza", "NO");
        Componente("SUB", "R1", 1, "TORN", "", 3, "Pieza", "SI");
        // Same as the row before except for the sequence, and so the operation number: the two can
        // be told apart only by these, not by component code.
        Componente("SUB", "R1", 2, "TORN", "", 3, "Pieza", "SI");
    }
    int FilasGuardadas(int registro = 1, int linea = 1)
    {
        return Leer("SELECT COUNT(*) FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ?", {registro, linea})
            .toInt();
    }

    void Oferta(int numero, int cliente, const QString& estado = "Ofertada")
    {
        // The reference is made from the number, so quote 7 carries "REF7" and can be recognised
        // by it.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, EstadoGlobal, FechaOferta, SuReferencia)"
                 " VALUES (?, ?, ?, '2026-03-01', ?)",
                 {numero, cliente, estado, QString("REF%1").arg(numero)});
    }
    void LineaOferta(int numero, int linea, double cantidad, const QString& estado = "Ofertada")
    {
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Descripcion, Cantidad, Estado)"
                 " VALUES (?, ?, 'A', 'Linea', ?, ?)",
                 {numero, linea, cantidad, estado});
    }
    // An order line that took `cantidad` of the quote line.
    void Aceptado(int pedido, int linea, int oferta, int lineaOferta, double cantidad)
    {
        // The link to the quote is the pair of quote number and line. The quantity is stored as
        // given, without checking it against the quote line, so a test can take part of it, all of
        // it or more.
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta,"
                 " LineaOferta) VALUES (?, ?, 'A', ?, 'Pendiente', ?, ?)",
                 {pedido, linea, cantidad, oferta, lineaOferta});
    }
    // Texts of the messages shown so far, in the order the sink holds them.
    QStringList Avisos() const
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        return a;
    }

    // Exactly 25 characters long; shortening it would lose the long-code case in the KIT
    // structure.
    const QString kLargo = QStringLiteral("COMPONENTE-DE-25-CARACTER");
    std::unique_ptr<TMDAlmacen> almacen;
};
