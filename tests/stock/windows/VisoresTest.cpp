// The viewers of the lines behind a figure: their rows, their sort choice, and one of them
// through the real list dialog.
#include "stock/DocumentosFixture.h"

#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEMLIS.h"
#include "core/dialogs/TfGENESELE.h"
#include "stock/VisoresDetalle.h"

#include <QListWidget>

// The columns of a delivery note line that the user may sort by. Positions count from 0, so Fecha
// is 2, Cantidad 5 and Importe 6, and 7 is the first position past the end.
const QStringList kColumnasLineaAlbaran{"NumeroAlbaran", "Linea",    "Fecha",  "CodigoArticulo",
                                        "Descripcion",   "Cantidad", "Importe"};

class Visores : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below could use a modulo that was never made.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        // Rows come as one text split on CRLF. Skipping empty parts makes an empty result an empty
        // list, not a list holding one empty row.
        modulo->MantenimientoLista = [this](const QString& p, const QString& d) {
            ++mostrados;
            parametros = p;
            filas = d.split("\r\n", Qt::SkipEmptyParts);
            return QString();
        };
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so the global does not point at a module that is being
        // taken down.
        ModuloDatos = nullptr;
        DocumentosTest::TearDown();
    }

    // The sort the user picks (empty: none).
    void Ordenar(const QString& eleccion)
    {
        // The choice is captured by value because the callback runs later, inside the viewer, when
        // this argument is gone. A new call replaces the previous choice.
        modulo->SeleccionOpciones = [this, eleccion](const QString& p, const QString& opciones) {
            parametrosOrden = p;
            opcionesOrden = opciones.split("\r\n");
            return eleccion;
        };
    }

    int mostrados = 0;
    QString parametros, parametrosOrden;
    QStringList filas, opcionesOrden;
};

TEST_P(Visores, ClienteSinOfertasPendientes)
{
    Ordenar("");
    // With no pending offers and no sort picked, the list is still shown once, with its title and
    // no rows.
    almacen->VerDetalleOfertasPendientesCliente(7);
    EXPECT_EQ(mostrados, 1);
    EXPECT_TRUE(filas.isEmpty());
    EXPECT_TRUE(parametros.startsWith("Titulo=Detalle de Ofertas Pendientes de Aceptar del Cliente: 7\r\n"));
    EXPECT_TRUE(parametros.contains("NumeroCampos=10\r\n"));
    EXPECT_TRUE(parametros.endsWith("Modo=Consulta\r\nCamposTotalizadores=Importe"));
    EXPECT_TRUE(parametrosOrden.startsWith("Titulo=Selección de la Ordenación"));
    almacen->VerDetalleOfertasPendientesCliente(0); // no customer: nothing
    EXPECT_EQ(mostrados, 1);
}

TEST_P(Visores, AlbaranesOrdenadosPorLaFechaDelAlbaran)
{
    // Note 1 has the later date, so sorting by date must reverse the order of the note numbers.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, Cambio)"
             " VALUES (1, ?, 7, 1), (2, ?, 7, 1)", {Dia(9), Dia(2)});
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroFactura)"
             " VALUES (1, 1, 'A', 5, 10, 0), (2, 1, 'B', 1, 3, 0), (2, 2, 'C', 9, 1, 44)");
    Ordenar("Fecha");
    almacen->VerDetalleAlbaranesPendientesCliente(7);
    EXPECT_EQ(opcionesOrden, kColumnasLineaAlbaran);
    ASSERT_EQ(filas.size(), 2); // the invoiced line is not pending
    EXPECT_TRUE(filas[0].startsWith("2|1|02/03/2026")) << qPrintable(filas[0]);
    Ordenar("Cantidad");
    almacen->VerDetalleAlbaranesPendientesCliente(7);
    EXPECT_TRUE(filas[0].startsWith("2|1|")) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[1].startsWith("1|1|")) << qPrintable(filas[1]);
    // A choice that is not one of the viewer's columns is refused.
    Ordenar("Fecha; DELETE FROM MOVIMTO");
    // Set back to zero so the next check proves that the refused sort stops the viewer before it
    // shows a list.
    mostrados = 0;
    almacen->VerDetalleAlbaranesPendientesCliente(7);
    EXPECT_EQ(mostrados, 0);
    EXPECT_TRUE(MensajeMostrado("no es una columna"));
    // The date is in the note's header, so it takes the second alias, while the quantity is in the
    // line and takes the first. A position outside 0 to 6, such as the -1 of a failed indexOf,
    // gives no clause.
    EXPECT_EQ(ClausulaOrdenVisor(kColumnasLineaAlbaran, 2, "L", "A"), " ORDER BY A.Fecha");
    EXPECT_EQ(ClausulaOrdenVisor(kColumnasLineaAlbaran, 5, "L", "A"), " ORDER BY L.Cantidad");
    EXPECT_EQ(ClausulaOrdenVisor(kColumnasLineaAlbaran, 7, "L", "A"), "");
    EXPECT_EQ(ClausulaOrdenVisor(kColumnasLineaAlbaran, -1, "L", "A"), "");
}

TEST_P(Visores, PedidosDelClienteConSusPendientesEnUnaSentencia)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Nombre, Cambio, CodigoMoneda)"
             " VALUES (1, 7, 'Cliente', 1, 1)");
    LineaPedido(1, 1, "A", 10, "Pendiente", 1, 2);
    LineaPedido(1, 2, "B", 4, "Previsto", 1, 5);
    Albaran(1, 1, 1, 1, 6);
    Ordenar("Linea");
    // The pending figures must come from the one query, not from a further query for each line.
    EXPECT_EQ(Sentencias([&] { almacen->VerDetallePedidosPendientesCliente(7); }), 1);
    ASSERT_EQ(filas.size(), 2);
    const QStringList primera = filas[0].split('|');
    ASSERT_EQ(primera.size(), 11);
    EXPECT_EQ(primera[6], "4");  // pending quantity
    EXPECT_EQ(primera[9], "8");  // pending amount
    EXPECT_EQ(filas[1].split('|')[6], "0"); // a forecast line has nothing pending
}

TEST_P(Visores, ReservadoEnFabricacion)
{
    Articulo("C");
    Articulo("P");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente 7')");
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, FechaEntrega, CodigoCliente) VALUES (100, 'P', ?, 7)", {Dia(20)});
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion, CodigoComponente, Cantidad,"
             " SituacionOrden) VALUES (100, 10, 1, 'P', 5, 'Abierta')");
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
             " SituacionOrden, NumeroSecuencia) VALUES (100, 1, 'P', 'C', 1, 'Abierta', 1)");
    // The second source of reserved stock: the row takes its 4 from UDADCOM, not the 6 of the
    // order, and its date from FechaInicio. It follows the ORDEN row although its date is earlier.
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, Cantidad, Situacion, FechaInicio, CodigoCliente,"
             " NumeroPedido) VALUES (7, 'P', 6, 'Abierta', ?, 7, '0')", {Dia(15)});
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad, Precio) VALUES (7, '1', 'C', 4, 0)");
    almacen->VerDetalleCantidadReservadaFabricacion("C");
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0], "20/03/2026|5|100/10|7|Cliente 7|P|P");
    EXPECT_EQ(filas[1], "15/03/2026|4|7|7|Cliente 7|P|P");
    EXPECT_TRUE(parametros.contains("NumeroCampos=7"));
}

TEST_P(Visores, MovimientosDeUnaLineaDeDocumento)
{
    Articulo("A");
    // Inserted out of date order, so the result proves the sort. The EC movement is left out by
    // its type and the last SOF by its line, 3 instead of 2.
    Insertar({.fecha = Dia(3), .tipo = "EOF", .cantidad = 2, .documento = 1234, .linea = 2});
    Insertar({.fecha = Dia(1), .tipo = "SOF", .cantidad = 1, .documento = 1234, .linea = 2});
    Insertar({.fecha = Dia(2), .tipo = "EC", .cantidad = 5, .documento = 1234, .linea = 2});
    Insertar({.fecha = Dia(2), .tipo = "SOF", .cantidad = 7, .documento = 1234, .linea = 3});
    almacen->VerDetalleMovimientosDocumento("1234/2", "EOF,SOF");
    ASSERT_EQ(filas.size(), 2);
    EXPECT_TRUE(filas[0].startsWith("A|A|01/03/2026")) << qPrintable(filas[0]);
    EXPECT_EQ(filas[0].split('|')[3], "SOF");
    EXPECT_EQ(filas[1].split('|')[3], "EOF");
    mostrados = 0;
    almacen->VerDetalleMovimientosDocumento("12x/2", "");
    EXPECT_EQ(mostrados, 0);
    EXPECT_TRUE(MensajeMostrado("no es un documento válido"));
}

TEST_P(Visores, PendienteDeRecibirEnElDialogoReal)
{
    // From here the viewers open the real dialogs instead of the recording callbacks of SetUp.
    InstalarDialogosMarco(*modulo);
    Tabla("NOMBTTEM"); // the list dialog's temporary tables are named there
    Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Nombre, Cambio, CodigoMoneda)"
             " VALUES (5, 9, 'Proveedor', 1, 1)");
    LineaCompra(5, 1, "A", 10, "Pendiente", 1, 4);
    Recepcion(1, 1, 5, 1, 2);
    QString titulo;
    QStringList datos;
    // Registered before the viewer is called, as the handler is what closes the dialog. It copies
    // the title and rows out while the dialog still exists.
    AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
        titulo = v->Caption();
        datos = v->DatosOriginales;
        Pulsar(v->pbCancelar);
    });
    almacen->VerDetalleCantidadPendienteRecibir("A");
    EXPECT_EQ(titulo, "Detalle de Cantidad Pendiente de Recibir del Artículo: A");
    ASSERT_EQ(datos.size(), 1);
    EXPECT_TRUE(datos[0].contains("5/1")) << qPrintable(datos[0]);
    EXPECT_TRUE(datos[0].contains("Proveedor")) << qPrintable(datos[0]);

    // The sort choice is a real option list too.
    Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, Fecha, NumeroAlbaran, CodigoProveedor, Cambio)"
             " VALUES (8, ?, 'X', 9, 1)", {Dia(4)});
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Cantidad, Importe, NumeroFactura) VALUES (8, 1, 3, 6, '')");
    QStringList ofrecidas;
    AlMostrar<TfGENESELE>([&](TfGENESELE* v) {
        for (int i = 0; i < v->ListBox1->count(); ++i)
            ofrecidas << v->ListBox1->item(i)->text();
        // The row is found by its text, so the test does not depend on the position of Fecha in
        // the list.
        v->ListBox1->setCurrentRow(int(ofrecidas.indexOf("Fecha")));
        Pulsar(v->pbAceptar);
    });
    datos.clear();
    // Both handlers must be in place before the call, which asks for the sort and then shows the
    // list.
    AlMostrar<TfGENEMLIS>([&](TfGENEMLIS* v) {
        datos = v->DatosOriginales;
        Pulsar(v->pbCancelar);
    });
    almacen->VerDetalleRecepcionesPendientesProveedor(9);
    EXPECT_EQ(ofrecidas.size(), 7);
    // One row is the receipt 8 inserted above, the other the earlier Recepcion against order 5 of
    // the same supplier.
    EXPECT_EQ(datos.size(), 2);
}

// Runs each test above once per database engine; a TEST_P with no instantiation has no cases to
// run.
INSTANTIATE_FOR_ENGINES(Visores);
