// The sales documents' roads into production with the real launch, on both engines: quote lines
// launched into an order get real manufacturing orders linked to their order lines, and an order
// line's launch command opens the real launch window, which checks the line's data and launches
// it on "&Conforme".
#include "sales/quotes/OfertasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "production/core/RegistroModuloProduccion.h"
#include "production/core/TMDProduccion.h"
#include "production/core/windows/RegistroProduccion.h"
#include "production/core/windows/TfPRODORDA.h"
#include "sales/orders/OrdenFabricacionLinea.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/orders/windows/LanzamientoOrdenFabricacion.h"
#include "sales/quotes/LanzamientoOferta.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace
{

// Builds the smallest product that can really be launched, article A with one component and one
// operation on route R, and runs it through the real modules and hooks. The fixture owns both
// modules, while the registry and produccion->Almacen hold plain pointers to them, and TearDown
// follows from that: the window first, then hooks and registry entries, then the modules.
class LanzamientoVentas : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        // Without this return a skipped engine would go on to create tables in a database that is
        // not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAALMA", "MOVIMTO", "ALMACEN", "TARIFA", "DOCUTRON", "BLOBTAB", "RESPDOC", "PARAPROD",
                              "ORDEN", "OORDEN", "CORDEN", "OORDALT", "PARTE", "SERIE", "CODIGOOP", "PROCESO", "OPERARIO",
                              "CALENPRO", "CALENDAR", "RUTA", "COMPONEN", "OPERCION", "OPERALT", "COMPOPED", "PROVOPE",
                              "PROVOPER"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, ControlNumeroLote, "
                 "AlmacenProduccion) VALUES (1, 'NO', 'NO', 'NO', '')");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, TextoAviso, Origen, CodigoMoneda, TipoPortes, "
                 "PortesPagadosDesde) VALUES (1, 'Cliente', 'B12345678', '', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, TextoAviso, LoteOptimo) "
                 "VALUES ('A', 'Armario', '', '', 0)");
        // A is made of 2 P on one operation of its standard route.
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version, Situacion, Observaciones) "
                 "VALUES ('A', 'R', 'V1', 'En Vigor', '')");
        // The route, this component and the operation below share the key A and R, which is how a
        // launch on that route finds them.
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
                 "VALUES ('A', 'R', 10, 'P', 2, 'Pieza')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso) "
                 "VALUES ('A', 'R', 10, 'Interna', 'C1')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        produccion = std::make_unique<TMDProduccion>(sesion->Database);
        // A plain pointer from one module to the other, which is why produccion is destroyed
        // before almacen in TearDown.
        produccion->Almacen = almacen.get();
        // Comes before the UPDATE on purpose: an UPDATE changes existing rows and no statement in
        // this fixture inserts one into PARAPROD, so the parameters have to be read first.
        produccion->Parametro(QStringLiteral("IdRegistro"));
        Ejecutar("UPDATE PARAPROD SET IntervaloSecuencia = 10, TipoLanzamiento = 'Nivel Inmediato'");
        auto& registro = TRegistroModulos::Instance();
        // The windows reach the modules through the registry by these names, so both entries must
        // be set before a window is opened.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        // The program's own hooks and windows, as production registers them.
        InstalarServiciosProduccion();
        RegistrarProduccion();
    }
    void TearDown() override
    {
        // The QPointer is null if no window was found or if it has closed itself, and deleting
        // null does nothing. It goes first, while the modules behind the window still exist.
        delete abierta.data();
        // The hooks are global and would outlive the modules they work on, so a later test could
        // call into destroyed objects.
        ServicioProduccion().LanzarOrden = nullptr;
        ServicioProduccion().ActualizarParte = nullptr;
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        produccion.reset();
        almacen.reset();
        OfertasTest::TearDown();
    }
    // Finds the launch window among the top-level widgets and remembers it in abierta, so that
    // TearDown deletes it even when the test stops halfway. Returns null when none is open.
    TfPRODORDA* VentanaAbierta()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TfPRODORDA*>(v))
                return abierta = w;
        return nullptr;
    }
    QPointer<TfPRODORDA> abierta;
    // Turns a query's result into one line of text, with a space between columns and "; " between
    // rows, so that a whole table can be compared at once, as in "1 1; 2 2".
    QString Filas(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            // Doubles are written in short form, so 5.0 reads "5" on both engines, and other
            // values lose the padding that fixed-width columns may add.
            for (const QVariant& v : f)
                c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString().trimmed());
            filas << c.join(' ');
        }
        return filas.join("; ");
    }
    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TMDProduccion> produccion;
};

TEST_P(LanzamientoVentas, QuoteLinesGetRealOrdersLinkedToTheirOrderLines)
{
    Cabecera(50);
    LineaOferta(50, 1, "Ofertada", "A", 3);
    LineaOferta(50, 2, "Ofertada", "A", 5);
    // Without a WHERE both lines get V1, the version under which route R is stored in force.
    Ejecutar("UPDATE LOFERTA SET Version = 'V1'");
    TLanzamientoOferta lanzamiento(sesion->Database, *ofertas, *pedidos);
    TRespuestasLanzamiento respuestas;
    TResultadoLanzamientoOferta resultado;
    sink.Script({"SI", "NO", "NO"});
    ASSERT_TRUE(lanzamiento.Lanzar(50, {2, 1}, respuestas, resultado));
    EXPECT_TRUE(resultado.Avisos.isEmpty()) << qPrintable(resultado.Avisos.join("|"));
    // The numbers begin at 1 because the fixture creates no earlier order.
    EXPECT_EQ(resultado.OrdenesLanzadas, (QList<int>{1, 2}));
    // Each order on its order line, with the line's quantity, the route in force and its rows.
    EXPECT_EQ(Filas("SELECT Numero, NumeroPedido, Cantidad, CodigoRuta FROM ORDEN ORDER BY Numero"), "1 1/1 5 R; 2 1/2 3 R");
    // The link in the other direction: the order lines carry the numbers of the manufacturing
    // orders made from them.
    EXPECT_EQ(Filas("SELECT Linea, NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 1 ORDER BY Linea"), "1 1; 2 2");
    // One operation per order, with the order's quantity: 5 + 3 = 8.
    EXPECT_EQ(Leer("SELECT SUM(Cantidad) FROM OORDEN").toDouble(), 8);
    // One row of component P for each of the two orders.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CORDEN WHERE CodigoComponente = 'P'").toInt(), 2);
}

TEST_P(LanzamientoVentas, AnOrderLinesLaunchOpensTheRealWindowThatLaunchesIt)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
             "ImportePortes, Estado, SuPedido) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Pendiente', 'REF-1')",
             {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    // The quantity has a fraction and the line number differs from the order number, so a rounding
    // or a swap of the two keys would show in the checks below.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Version, Descripcion, Cantidad, FechaEntrega, "
             "Estado, NumeroOrden, SuLineaPedido, Observaciones) "
             "VALUES (3, 2, 'A', 'V1', 'Pieza', 12.5, ?, 'Pendiente', 0, 'S1', '')",
             {QDateTime(QDate(2026, 4, 20), QTime(0, 0))});
    TLanzamientoLineaPedido datos;
    sink.Script({"SI"});
    ASSERT_TRUE(TOrdenFabricacionLinea(sesion->Database).PrepararLanzamiento(3, 2, datos));
    // Drops the messages of the preparation, so the ones examined later belong to the window.
    sink.Clear();
    AbrirLanzamientoOrdenFabricacion(datos);
    // The call above returns nothing, so the window has to be looked up.
    TfPRODORDA* w = VentanaAbierta();
    ASSERT_TRUE(w);
    // The window took the line's data and checked them as an imported order.
    EXPECT_TRUE(w->EsImportacionPedido);
    // Order and line are joined as 3/2, the same form the quote launch stores in NumeroPedido.
    EXPECT_EQ(w->EditNumeroPedido->text(), "3/2");
    // A fractional quantity as the user types it, so that it reads back the same.
    EXPECT_EQ(w->EditCantidad->text(), "12,5");
    EXPECT_EQ(w->EditCodigoCliente->text(), "1");
    EXPECT_EQ(w->EditFechaEntrega->text(), "20/04/2026");
    // The line names no route. R is the one found for article A with version V1.
    EXPECT_EQ(w->EditCodRuta->currentText(), "R");
    EXPECT_FALSE(MensajeMostrado("¡ No Existe"));
    // Must be set before the click, because the launch runs inside it.
    w->LanzamientoSilencioso = true;
    w->pbConforme->click();
    // Gathered for the failure text: if the launch is refused, the messages say why.
    QStringList mostrados;
    for (const auto& e : sink.Shown())
        mostrados << e.text;
    // The first order in an empty table gets number 1. The queries below look for that number, so
    // nothing after this would make sense without it.
    ASSERT_EQ(w->NuevoNumeroOrdenLanzado, 1) << qPrintable(mostrados.join("|"));
    // The order line now points to its manufacturing order instead of the 0 it was inserted with.
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea = 2").toInt(), 1);
    EXPECT_EQ(Leer("SELECT CodigoCliente FROM ORDEN WHERE Numero = 1").toInt(), 1);
    EXPECT_EQ(Leer("SELECT FechaEntrega FROM ORDEN WHERE Numero = 1").toDateTime().date(), QDate(2026, 4, 20));
    // The quantity went through the edit as "12,5" and came back as 12.5, so nothing was lost on
    // the way through the text.
    EXPECT_EQ(Leer("SELECT Cantidad FROM OORDEN WHERE NumeroOrden = 1").toDouble(), 12.5);
}

} // namespace

INSTANTIATE_FOR_ENGINES(LanzamientoVentas);
