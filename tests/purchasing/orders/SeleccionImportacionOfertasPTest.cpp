// Picking request and quote lines, importing them (and production data) into supplier quotes,
// and turning quote lines into supplier-article specifications, on both engines: pending
// quantities read in one load, marks and the states they propose, imports whole or not at all
// with the states of their sources, the unit list that a purchase-order line without a
// destination does not empty, and quantity ranges in the order of their quantities.
#include "purchasing/OfertasPFixture.h"

#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "purchasing/orders/ImportacionOfertaP.h"
#include "purchasing/orders/SeleccionLineasOfP.h"

#include <stdexcept>

namespace
{
// Fixture with builders for the objects under test and for an import request. The usual path is to
// load a selection, mark documents or lines, adjust quantities, take Elegidas and pass them in a
// request to the import.
class SeleccionImportacionOfertasP : public OfertasPTest
{
protected:
    TSeleccionLineasOfP Solicitudes() { return TSeleccionLineasOfP(sesion->Database->Conexion(), TTipoSeleccionOfP::Solicitudes); }
    TSeleccionLineasOfP Ofertas() { return TSeleccionLineasOfP(sesion->Database->Conexion(), TTipoSeleccionOfP::Ofertas); }
    // Each call builds a new importer, so a hook such as PuntoControl must be set on a named
    // object that is then used. The quote and stock modules stay owned by the fixture and must
    // outlive the importer.
    TImportacionOfertaP Importacion() { return TImportacionOfertaP(sesion->Database, ofertas.get(), almacen.get()); }
    // The chosen lines of a request pick over a supplier's requests, all marked.
    QList<TLineaSeleccionOfP> TodasLasLineas(int proveedor)
    {
        TSeleccionLineasOfP s = Solicitudes();
        EXPECT_TRUE(s.Cargar(proveedor));
        // Marking works as a switch. On a freshly loaded selection, one call for each document
        // leaves everything marked.
        for (const TDocumentoSeleccionOfP& d : s.Documentos())
            s.MarcarDocumento(d.Numero);
        return s.Elegidas();
    }
    // Offer number 0 asks for a new quote; any other number adds the lines to that quote.
    TPeticionImportacionSolicitudes Peticion(const QList<TLineaSeleccionOfP>& lineas, int oferta = 0)
    {
        TPeticionImportacionSolicitudes p;
        p.NumeroOferta = oferta;
        p.FechaRecepcion = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
        p.FechaValidez = QDateTime(QDate(2026, 6, 30), QTime(0, 0));
        p.Lineas = lineas;
        return p;
    }
    QString EstadoSolicitud(int numero)
    {
        // Trimmed so that blanks padding the column do not affect the comparison.
        return Leer("SELECT EstadoGlobal FROM SOLICTD WHERE NumeroSolicitud = ?", {numero}).toString().trimmed();
    }
    QString EstadoLineaSolicitud(int numero, int linea)
    {
        return Leer("SELECT Estado FROM LSOLICTD WHERE NumeroSolicitud = ? AND Linea = ?", {numero, linea})
            .toString()
            .trimmed();
    }
};

TEST_P(SeleccionImportacionOfertasP, LaSeleccionDeSolicitudesLeePendientesYMarcas)
{
    Solicitud(1, 30, {100, 50, 100});
    Solicitud(2, 31, {10});
    Solicitud(3, 30, {10}, QStringLiteral("REF-3"), QStringLiteral("Terminada"));
    Ejecutar("UPDATE LSOLICTD SET Estado = 'Terminada' WHERE NumeroSolicitud = 1 AND Linea = 3");
    Oferta(9);
    LineaOferta(9, 1, 30, QStringLiteral("Ofertada"), 1, 1);
    LineaOferta(9, 2, 50, QStringLiteral("Ofertada"), 1, 1);
    LineaOferta(9, 3, 60, QStringLiteral("Ofertada"), 1, 2);

    TSeleccionLineasOfP s = Solicitudes();
    ASSERT_TRUE(s.Cargar(30));
    ASSERT_EQ(s.Documentos().size(), 1);
    ASSERT_EQ(s.Lineas().size(), 2);
    // 100 − (30 + 50) = 20; 50 − 60 → 0; the closed line is not offered.
    EXPECT_DOUBLE_EQ(s.Lineas()[0].CantidadPendiente, 20);
    EXPECT_DOUBLE_EQ(s.Lineas()[0].Cantidad, 20);
    EXPECT_DOUBLE_EQ(s.Lineas()[0].CantidadRecibida, 80);
    EXPECT_DOUBLE_EQ(s.Lineas()[1].CantidadPendiente, 0);
    // The module's single-line rule gives the same quantities.
    EXPECT_DOUBLE_EQ(ofertas->CantidadPendienteLSolicitud(1, 1), 20);
    // The second line has been quoted beyond its quantity, and this rule also stops at 0 instead
    // of returning −10.
    EXPECT_DOUBLE_EQ(ofertas->CantidadPendienteLSolicitud(1, 2), 0);

    s.MarcarDocumento(1);
    EXPECT_TRUE(s.DocumentoMarcado(1));
    EXPECT_EQ(s.Lineas()[0].Estado, QStringLiteral("Terminada"));
    // Nothing pending: "Terminada" even with a quantity of 0.
    s.CambiarCantidad(1, 0);
    EXPECT_EQ(s.Lineas()[1].Estado, QStringLiteral("Terminada"));
    // 10 of the 20 pending leaves a rest, so the proposal turns back to "Pendiente".
    s.CambiarCantidad(0, 10);
    EXPECT_EQ(s.Lineas()[0].Estado, QStringLiteral("Pendiente"));
    // "Aceptada" is a state of quotes and is refused here. "Terminada" may be set by hand even
    // though only 10 of 20 are taken.
    EXPECT_FALSE(s.CambiarEstado(0, QStringLiteral("Aceptada")));
    EXPECT_TRUE(s.CambiarEstado(0, QStringLiteral("Terminada")));
    // Unmarking a line leaves the request marked and returns only the other line.
    s.MarcarLinea(1);
    EXPECT_TRUE(s.DocumentoMarcado(1));
    // A line that is unmarked drops the proposed state and goes back to the one it had.
    EXPECT_EQ(s.Lineas()[1].Estado, QStringLiteral("Pendiente"));
    const QList<TLineaSeleccionOfP> elegidas = s.Elegidas();
    ASSERT_EQ(elegidas.size(), 1);
    EXPECT_EQ(elegidas[0].Linea, 1);
    EXPECT_DOUBLE_EQ(elegidas[0].Cantidad, 10);

    // A reference lists a request of any state, without lines when it is not pending.
    ASSERT_TRUE(s.Cargar(30, QStringLiteral("REF-3")));
    ASSERT_EQ(s.Documentos().size(), 1);
    EXPECT_EQ(s.Documentos()[0].EstadoGlobal, QStringLiteral("Terminada"));
    EXPECT_TRUE(s.Lineas().isEmpty());
    // No supplier and no reference: every request.
    ASSERT_TRUE(s.Cargar(0));
    // All three are listed, whatever their supplier or state.
    EXPECT_EQ(s.Documentos().size(), 3);
}

TEST_P(SeleccionImportacionOfertasP, LaSeleccionDeOfertasProponeAceptadaConTolerancia)
{
    Oferta(5);
    LineaOferta(5, 1, 100);
    LineaOferta(5, 2, 10, QStringLiteral("Aceptada"));
    Oferta(6, 31);
    LineaOferta(6, 1, 10);
    Pedida(70, 5, 1, 40);

    TSeleccionLineasOfP s = Ofertas();
    ASSERT_TRUE(s.Cargar(30));
    ASSERT_EQ(s.Lineas().size(), 1);
    EXPECT_DOUBLE_EQ(s.Lineas()[0].CantidadPendiente, 60);
    EXPECT_DOUBLE_EQ(s.Lineas()[0].CantidadRecibida, 40);
    EXPECT_DOUBLE_EQ(ofertas->CantidadPendienteLOferta(5, 1), 60);
    struct TCaso
    {
        double cantidad;
        const char* estado;
    };
    // Taking everything pending proposes "Aceptada", with a small tolerance: 0.000005 short still
    // counts as all, 0.1 short does not. The last case returns to 60 after a smaller quantity, to
    // show that the state follows the quantity both ways.
    for (const TCaso& k : {TCaso{60 - 0.000005, "Aceptada"}, TCaso{59.9, "Ofertada"}, TCaso{60, "Aceptada"}}) {
        s.CambiarCantidad(0, k.cantidad);
        EXPECT_EQ(s.Lineas()[0].Estado, QLatin1String(k.estado)) << k.cantidad;
    }
    s.MarcarLinea(0);
    EXPECT_EQ(s.Elegidas().size(), 1);
    // The second call unmarks the line. Its state returns to "Ofertada" although the quantity is
    // still the full 60.
    s.MarcarLinea(0);
    EXPECT_EQ(s.Lineas()[0].Estado, QStringLiteral("Ofertada"));
    EXPECT_TRUE(s.Elegidas().isEmpty());
    // "Terminada" belongs to requests, so a quote line refuses it.
    EXPECT_FALSE(s.CambiarEstado(0, QStringLiteral("Terminada")));
}

TEST_P(SeleccionImportacionOfertasP, DosSolicitudesDeUnProveedorDanUnaOferta)
{
    // Loaded together, the lines of request 1 take positions 0 and 1 and the single line of
    // request 2 takes position 2. The quantity changed below relies on that order.
    Solicitud(1, 30, {10, 20});
    Solicitud(2, 30, {100});
    TSeleccionLineasOfP s = Solicitudes();
    ASSERT_TRUE(s.Cargar(30));
    s.MarcarDocumento(1);
    s.MarcarDocumento(2);
    s.CambiarCantidad(2, 60); // request 2: 60 of 100
    ASSERT_EQ(s.Lineas()[2].Estado, QStringLiteral("Pendiente"));

    const TResultadoImportacionOfP r = Importacion().ImportarSolicitudes(Peticion(s.Elegidas()));
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.NumeroOferta, 1);
    EXPECT_EQ(r.Lineas, 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM OFERTAP"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LOFERTAP WHERE NumeroOferta = 1"), 3);
    // The header takes the request's data and address, the lines their request line.
    EXPECT_EQ(Leer("SELECT Nombre FROM OFERTAP WHERE NumeroOferta = 1").toString().trimmed(),
              QStringLiteral("Nombre solicitud"));
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 1").toString().trimmed(),
              QStringLiteral("Ofertada"));
    EXPECT_EQ(Leer("SELECT Destino FROM LOFERTAP WHERE NumeroOferta = 1 AND Linea = 3").toString().trimmed(),
              QStringLiteral("D1"));
    EXPECT_EQ(Contar("SELECT LineaSolicitud FROM LOFERTAP WHERE NumeroOferta = 1 AND Linea = 2"), 2);
    // Both requests' states: the first is done, the second keeps 40 to quote.
    EXPECT_EQ(EstadoSolicitud(1), QStringLiteral("Terminada"));
    EXPECT_EQ(EstadoSolicitud(2), QStringLiteral("Pendiente"));
    EXPECT_EQ(EstadoLineaSolicitud(2, 1), QStringLiteral("Pendiente"));
    // Loaded again to see the new states: the finished request 1 disappears and only the 40 left
    // of request 2 is offered. Marks are set again afterwards on the fresh lines.
    ASSERT_TRUE(s.Cargar(30));
    ASSERT_EQ(s.Lineas().size(), 1);
    EXPECT_DOUBLE_EQ(s.Lineas()[0].CantidadPendiente, 40);

    // The rest goes into the quote shown, after its lines.
    s.MarcarDocumento(2);
    const TResultadoImportacionOfP otra = Importacion().ImportarSolicitudes(Peticion(s.Elegidas(), 1));
    ASSERT_TRUE(otra.Ok) << qPrintable(otra.Error);
    EXPECT_EQ(Contar("SELECT MAX(Linea) FROM LOFERTAP WHERE NumeroOferta = 1"), 4);
    EXPECT_EQ(EstadoSolicitud(2), QStringLiteral("Terminada"));
}

TEST_P(SeleccionImportacionOfertasP, UnaImportacionRechazadaNoEscribeNada)
{
    Solicitud(1, 30, {10});
    Solicitud(2, 31, {20});
    Solicitud(3, 30, {5, 6});
    // Quote 40 belongs to supplier 31. It is the target of the second refusal and the one header
    // that may exist at the end.
    Oferta(40, 31);
    TSeleccionLineasOfP s = Solicitudes();
    // Loading without a supplier is what allows requests of suppliers 30 and 31 to be marked
    // together.
    ASSERT_TRUE(s.Cargar(0));
    s.MarcarDocumento(1);
    s.MarcarDocumento(2);
    // Mixed suppliers, into a new quote or into another supplier's quote.
    TResultadoImportacionOfP r = Importacion().ImportarSolicitudes(Peticion(s.Elegidas()));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, QStringLiteral("¡Las solicitudes elegidas son de proveedores distintos!"));
    // Marking request 2 a second time takes it out. What is left is all of supplier 30, so the
    // next refusal comes from the supplier of quote 40 and not from a mixture.
    s.MarcarDocumento(2);
    r = Importacion().ImportarSolicitudes(Peticion(s.Elegidas(), 40));
    EXPECT_EQ(r.Error, QStringLiteral("¡El Código de Proveedor debe ser igual al del registro existente!"));
    // A missing first request stops a new quote.
    TLineaSeleccionOfP perdida;
    // Built by hand, because a selection could not offer a line of a request that does not exist.
    perdida.Numero = 99;
    perdida.Linea = 1;
    r = Importacion().ImportarSolicitudes(Peticion({perdida}));
    EXPECT_EQ(r.Error, QStringLiteral("¡No existe la Solicitud 99!"));
    // A fault on the second line: no header, no line, no state.
    TImportacionOfertaP importacion = Importacion();
    // The hook receives the position of the line from 0, so 1 stops the import at the second of
    // the three lines, when something has already been written. The exception reaches the caller,
    // and the counts below show that the whole transaction was undone.
    importacion.PuntoControl = [](int i) {
        if (i == 1)
            throw std::runtime_error("fallo");
    };
    EXPECT_THROW(importacion.ImportarSolicitudes(Peticion(TodasLasLineas(30))), std::runtime_error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM OFERTAP"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LOFERTAP"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LSOLICTD WHERE Estado <> 'Pendiente'"), 0);
}

TEST_P(SeleccionImportacionOfertasP, SeriesPlazoYNumeros)
{
    ASSERT_TRUE(ofertas->Parametro(QStringLiteral("IdRegistro")).isValid()); // row 1, written on first read
    // This update needs the parameter row to exist already, which the read above ensures;
    // otherwise it would change nothing.
    Ejecutar("UPDATE PARAOPRO SET Series = 'SI'");
    // Code 12 with 6 digits leaves four for the counter, so the first quote is 120001.
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 6, 3, 'Normal')");
    Solicitud(1, 30, {10}, {}, QStringLiteral("Pendiente"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    TImportacionOfertaP importacion = Importacion();
    EXPECT_TRUE(importacion.UsaSeries());
    TPeticionImportacionSolicitudes p = Peticion(TodasLasLineas(30));
    // The request is due on 10 March. Receiving the quote on the 20th is late, and on the 9th it
    // is in time.
    EXPECT_TRUE(importacion.FueraDePlazo(p));
    p.FechaRecepcion = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
    EXPECT_FALSE(importacion.FueraDePlazo(p));
    // An unknown series comes back as an error in the result, not as an exception, and the same
    // request can be tried again with a good one.
    p.Serie = 7;
    EXPECT_EQ(importacion.ImportarSolicitudes(p).Error, QStringLiteral("¡ No existe la Serie !"));
    p.Serie = 12;
    const TResultadoImportacionOfP r = importacion.ImportarSolicitudes(p);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.NumeroOferta, 120001);
    // The series' payment terms win over the request's and the supplier's.
    EXPECT_EQ(Contar("SELECT CodigoFPago FROM OFERTAP WHERE NumeroOferta = 120001"), 3);
}

TEST_P(SeleccionImportacionOfertasP, UnidadesDeOrdenesAbiertasAunqueUnDestinoSeaNulo)
{
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (7, 'Abierta'), (8, 'Cerrada')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('U', 'Unidad')");
    // Of the three units only U1 of order 7 is free: U2 is already the destination of a purchase
    // line, and the U1 of order 8 belongs to a closed order.
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, CodigoProveedor) "
             "VALUES (7, 'U1', 'U', 'Uno', 4, 30), (7, 'U2', '', 'Dos', 5, 30), (8, 'U1', '', 'Tres', 6, 30)");
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, CodigoOperacion, Descripcion, Cantidad, CodigoProveedor) "
             "VALUES (7, 'E1', 'PINT', 'Pintar', 2, 30)");
    // The NULL destination is the point of the test. In SQL, NOT IN over a list that contains NULL
    // is never true, so an exclusion written that way would hide every unit, U1 included.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Cantidad, Estado, Destino) VALUES "
             "(1, 1, 30, 1, 'Pendiente', NULL), (1, 2, 30, 1, 'Pendiente', 'UC:7/U2')");
    TImportacionOfertaP importacion = Importacion();
    bool ok = false;
    // The flag tells a failed read from a list that is really empty.
    const QList<TUnidadOrdenOfP> comerciales = importacion.UnidadesOrden(TTipoProduccionOfP::UnidadesComerciales, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(comerciales.size(), 1);
    EXPECT_EQ(comerciales[0].Unidad, QStringLiteral("U1"));
    EXPECT_EQ(comerciales[0].Codigo, QStringLiteral("U"));
    ASSERT_EQ(importacion.UnidadesOrden(TTipoProduccionOfP::UnidadesExternas).size(), 1);

    // No quote number is set, so a new quote is made, and the supplier has to come from the
    // request because there is no header to take it from.
    TPeticionImportacionProduccion p;
    p.Tipo = TTipoProduccionOfP::UnidadesComerciales;
    p.CodigoProveedor = 30;
    p.Unidades = comerciales;
    const TResultadoImportacionOfP r = importacion.ImportarProduccion(p);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    const TSqlResult l = sesion->Database->Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, Destino, Cantidad, Estado FROM LOFERTAP WHERE NumeroOferta = ?"),
        {r.NumeroOferta});
    ASSERT_EQ(l.rows.size(), 1);
    EXPECT_EQ(l.rows[0][0].toString().trimmed(), QStringLiteral("U"));
    // The destination is written as UC:order/unit, the form that the exclusion of units already
    // ordered looks for.
    EXPECT_EQ(l.rows[0][1].toString().trimmed(), QStringLiteral("UC:7/U1"));
    EXPECT_DOUBLE_EQ(l.rows[0][2].toDouble(), 4);
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = ?", {r.NumeroOferta}).toString().trimmed(),
              QStringLiteral("Ofertada"));
}

TEST_P(SeleccionImportacionOfertasP, OperacionExternaDeUnaRuta)
{
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
             "Descripcion) VALUES ('P', 'R1', 10, 'Externa', '31', 'Cromado'), ('P', 'R1', 20, 'Interna', '30', 'Corte')");
    Oferta(3, 30);
    TImportacionOfertaP importacion = Importacion();
    // The supplier of an external operation comes from its process code, the text '31' read as a
    // number. An internal operation gives 0, even though its process code is also a number.
    EXPECT_EQ(importacion.ProveedorOperacion({QStringLiteral("P"), QStringLiteral("R1"), 10}), 31);
    EXPECT_EQ(importacion.ProveedorOperacion({QStringLiteral("P"), QStringLiteral("R1"), 20}), 0);
    TPeticionImportacionProduccion p;
    p.NumeroOferta = 3;
    // The operation is identified by article, routing and operation number, and the same three
    // make up the destination RU:P/R1/10. The line has no article code of its own.
    p.Operacion = {QStringLiteral("P"), QStringLiteral("R1"), 10};
    const TResultadoImportacionOfP r = importacion.ImportarProduccion(p);
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.NumeroOferta, 3);
    const TSqlResult l = sesion->Database->Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, Destino, Descripcion, CodigoProveedor FROM LOFERTAP WHERE "
                       "NumeroOferta = 3"));
    ASSERT_EQ(l.rows.size(), 1);
    EXPECT_TRUE(l.rows[0][0].toString().trimmed().isEmpty());
    EXPECT_EQ(l.rows[0][1].toString().trimmed(), QStringLiteral("RU:P/R1/10"));
    EXPECT_EQ(l.rows[0][2].toString().trimmed(), QStringLiteral("Cromado"));
    EXPECT_EQ(l.rows[0][3].toInt(), 30); // the quote keeps its own supplier
    // Operation 20 exists but is internal, so it is refused with the same message as one that
    // cannot be found.
    p.Operacion.NumeroOperacion = 20;
    EXPECT_EQ(importacion.ImportarProduccion(p).Error, QStringLiteral("¡No existe la operación exterior!"));
}

TEST_P(SeleccionImportacionOfertasP, RangosDeEspecificacionPorCantidad)
{
    Oferta(1);
    LineaOferta(1, 1, 1, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 5);
    LineaOferta(1, 2, 100, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 3);
    LineaOferta(1, 3, 10, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 4);
    LineaOferta(1, 4, 10, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("A"), 4.5);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('B', 'Art B')");
    LineaOferta(1, 5, 50, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("B"), 1);
    TEspecificacionesOfertaP e(sesion->Database->Conexion());

    // 100 then 10 then 1 in the quote: ranges by quantity, 1..9 at 5, 10..99 at 4, 100.. at 3.
    TPropuestaEspecificacionOfP p = e.Proponer(1, 1, {2, 3, 1});
    ASSERT_TRUE(p.Error.isEmpty()) << qPrintable(p.Error);
    ASSERT_EQ(p.Tipo, TPropuestaEspecificacionOfP::Articulo);
    EXPECT_EQ(p.CodigoProveedor, 30);
    EXPECT_EQ(p.CodigoArticulo, QStringLiteral("A"));
    ASSERT_EQ(p.Rangos.size(), 3);
    // Columns: from, to, price and quote line. Each range ends one below the start of the next, 10
    // − 1 = 9 and 100 − 1 = 99, and the last one is left open up to 9999999. The lines are passed
    // as 2, 3, 1, so the order can only come from sorting by quantity.
    const double esperados[3][4] = {{1, 9, 5, 1}, {10, 99, 4, 2}, {100, 9999999, 3, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p.Rangos[i].DesdeCantidad, esperados[i][0]);
        EXPECT_DOUBLE_EQ(p.Rangos[i].HastaCantidad, esperados[i][1]);
        EXPECT_DOUBLE_EQ(p.Rangos[i].Precio, esperados[i][2]);
        EXPECT_EQ(p.Rangos[i].Linea, int(esperados[i][3]));
        EXPECT_DOUBLE_EQ(p.Rangos[i].Dto1, 2);
    }
    // Written with their specification, the price look-up applies them.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (30, 'A', 7)");
    // The general price of 7 must not appear in the look-ups below, because a range covers every
    // quantity tried.
    QString error;
    ASSERT_TRUE(e.EscribirRangos(p, error)) << qPrintable(error);
    EXPECT_TRUE(e.Existe(p));
    // 1 and 9 are the two ends of the first range, 50 falls within the second and 1000 in the open
    // last one.
    for (const auto& [cantidad, precio] : {std::pair{1.0, 5.0}, {9.0, 5.0}, {50.0, 4.0}, {1000.0, 3.0}})
        EXPECT_DOUBLE_EQ(almacen
                             ->MirarEspecificacionRangoProveedor(30, QStringLiteral("A"),
                                                                 QDateTime(QDate(2026, 3, 1), QTime(0, 0)), cantidad, 1)
                             .toList()
                             .value(0)
                             .toDouble(),
                         precio)
            << cantidad;

    // Equal quantities, and different articles, are refused.
    EXPECT_EQ(e.Proponer(1, 3, {3, 4}).Error, QStringLiteral("¡Ha seleccionado líneas con la misma cantidad!"));
    EXPECT_EQ(e.Proponer(1, 1, {1, 5}).Error, QStringLiteral("Ha seleccionado artículos distintos!"));
    // No marked line: the current line's price alone.
    p = e.Proponer(1, 5, {});
    EXPECT_EQ(p.Tipo, TPropuestaEspecificacionOfP::Articulo);
    EXPECT_EQ(p.CodigoArticulo, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(p.Precio, 1);
    EXPECT_TRUE(p.Rangos.isEmpty());
}

TEST_P(SeleccionImportacionOfertasP, EspecificacionDeOperacionPorDestino)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, CodigoRuta) VALUES (5, 'P', 'R1')");
    // An OF destination names order and sequence, not the operation. The proposal has to go
    // through this row to reach operation 20, and through the order to reach article P and routing
    // R1.
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, NumeroOperacion) VALUES (5, 2, 20)");
    Oferta(1);
    LineaOferta(1, 1, 10, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("OF:5/2"), 8, QStringLiteral("OF:5/2"));
    // An RU destination already holds article, routing and operation, so no order row is needed.
    LineaOferta(1, 2, 5, QStringLiteral("Ofertada"), 0, 0, QString(), 9, QStringLiteral("RU:P/R1/10"));
    LineaOferta(1, 3, 7, QStringLiteral("Ofertada"), 0, 0, QString(), 9, QStringLiteral("RU:P/R1/30"));
    LineaOferta(1, 4, 7, QStringLiteral("Ofertada"), 0, 0, QStringLiteral("UC:7/1"), 9, QStringLiteral("UC:7/1"));
    TEspecificacionesOfertaP e(sesion->Database->Conexion());
    TPropuestaEspecificacionOfP p = e.Proponer(1, 1, {});
    ASSERT_EQ(p.Tipo, TPropuestaEspecificacionOfP::Operacion);
    EXPECT_EQ(p.CodigoArticulo, QStringLiteral("P"));
    EXPECT_EQ(p.CodigoRuta, QStringLiteral("R1"));
    EXPECT_EQ(p.NumeroOperacion, 20);
    p = e.Proponer(1, 2, {});
    ASSERT_EQ(p.Tipo, TPropuestaEspecificacionOfP::Operacion);
    EXPECT_EQ(p.NumeroOperacion, 10);
    // Two operations of one routing are different operations.
    EXPECT_EQ(e.Proponer(1, 2, {2, 3}).Error, QStringLiteral("Ha seleccionado operaciones distintas!"));
    // A unit is neither an article nor an operation: nothing.
    p = e.Proponer(1, 4, {});
    // Nothing to propose is not an error: the caller must look at Tipo and not only at Error
    // before it uses the result.
    EXPECT_EQ(p.Tipo, TPropuestaEspecificacionOfP::Ninguna);
    EXPECT_TRUE(p.Error.isEmpty());
}
} // namespace

INSTANTIATE_FOR_ENGINES(SeleccionImportacionOfertasP);
