// The supplier-quote header and line rules on both engines: a new line numbered after the last,
// an insertion at a position refused before ordered lines and otherwise moving the lines with
// their documents (a fault leaves them as they were), the supplier's code of an article
// replaced, routing operations that are not external refused, the amount rounded step by step,
// a state change alone not recalculating, a line's deletion and a quote's putting their request
// lines back to "Pendiente", and the lines following a header whose supplier changed (a line
// that fails naming itself).
#include "purchasing/OfertasPFixture.h"

#include "purchasing/orders/CabeceraOfertaP.h"
#include "purchasing/orders/EliminacionOfertaP.h"
#include "purchasing/orders/LineasOfertaP.h"

#include <stdexcept>

namespace
{
class LineasOfertaP : public OfertasPTest
{
protected:
    void SetUp() override
    {
        OfertasPTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lineasO = std::make_unique<TLineasOfertaP>(sesion->Database, *ofertas, *compras, *almacen);
        lineasO->AltaArticulo = [](const QString&) { return false; };
        cabeceraO = std::make_unique<TCabeceraOfertaP>(sesion->Database, *ofertas, *compras);
        eliminacionO = std::make_unique<TEliminacionOfertaP>(sesion->Database, *lineasO);
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, EstadoGlobal, "
                 "NuestraReferencia) VALUES (7, ?, 30, 1, 1, 'Ofertada', 'REF')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    }
    void TearDown() override
    {
        eliminacionO.reset();
        cabeceraO.reset();
        lineasO.reset();
        OfertasPTest::TearDown();
    }
    static QVariantMap CabeceraOferta(int proveedor = 30)
    {
        return {{"NumeroOferta", 7}, {"CodigoProveedor", proveedor}, {"Fecha", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                {"CodigoMoneda", 1},  {"Cambio", 1.0},                {"NuestraReferencia", "REF"}};
    }
    void LineaO(int linea, const QString& articulo = "A", const QString& estado = "Ofertada", int solicitud = 0,
                int lineaSolicitud = 0)
    {
        Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, Importe, "
                 "Estado, NumeroSolicitud, LineaSolicitud) VALUES (7, ?, 30, ?, 1, 10, 10, ?, ?, ?)",
                 {linea, articulo, estado, solicitud, lineaSolicitud});
    }
    void Documentos(int linea)
    {
        const QString clave = "7|" + QString::number(linea);
        Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('LOFERTAP', ?, 'Plano', 'x')",
                 {clave});
        Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Nombre) VALUES ('LOFERTAP', ?, 'O1', 'Plano')",
                 {clave});
    }
    // What is typed into the line's field, checked as the grid leaves the cell.
    TComprobacionLineaPedidoC Celda(QVariantMap& linea, const QString& campo, const QVariant& valor,
                                    QStringList& modificados)
    {
        linea.insert(campo, valor);
        modificados << campo;
        TEstadoLineaOfertaP e;
        e.Campo = campo;
        e.CamposModificados = modificados;
        const TComprobacionLineaPedidoC c = lineasO->ComprobarLinea(CabeceraOferta(), linea, e);
        modificados = e.CamposModificados;
        modificados.removeAll(campo);
        return c;
    }

    std::unique_ptr<TLineasOfertaP> lineasO;
    std::unique_ptr<TCabeceraOfertaP> cabeceraO;
    std::unique_ptr<TEliminacionOfertaP> eliminacionO;
};
} // namespace

TEST_P(LineasOfertaP, LineasNuevasEInsercionEnPosicion)
{
    EXPECT_EQ(lineasO->LineaNueva(CabeceraOferta()).value("Linea").toInt(), 1);
    for (int l = 1; l <= 7; ++l)
        LineaO(l);
    const QVariantMap nueva = lineasO->LineaNueva(CabeceraOferta());
    EXPECT_EQ(nueva.value("Linea").toInt(), 8);
    EXPECT_EQ(nueva.value("Estado").toString(), "Ofertada");
    EXPECT_EQ(nueva.value("NuestraReferencia").toString(), "REF");

    // Line 5 is ordered: no insertion on line 3, nothing moves.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, NumeroOferta, LineaOferta) VALUES (1, 1, 7, 5)");
    Documentos(3);
    Documentos(5);
    Documentos(1);
    QString error;
    EXPECT_FALSE(lineasO->InsertarEnPosicion(7, 3, error));
    EXPECT_EQ(error, "¡No es posible la inserción en la posición actual porque hay líneas de oferta asignadas a pedidos!");
    EXPECT_EQ(Filas("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = 7 ORDER BY Linea"), "1\n2\n3\n4\n5\n6\n7");
    // On line 6 it may: 6 and 7 move up.
    EXPECT_TRUE(lineasO->InsertarEnPosicion(7, 6, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = 7 ORDER BY Linea"), "1\n2\n3\n4\n5\n7\n8");

    // Without ordered lines, lines 3 and on move up with their documents.
    Ejecutar("DELETE FROM LPEDIDOC");
    EXPECT_TRUE(lineasO->InsertarEnPosicion(7, 3, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = 7 ORDER BY Linea"), "1\n2\n4\n5\n6\n8\n9");
    EXPECT_EQ(Filas("SELECT ClaveTabla FROM DOCUTRON ORDER BY ClaveTabla"), "7|1\n7|4\n7|6");
    EXPECT_EQ(Filas("SELECT ClaveTabla FROM BLOBTAB ORDER BY ClaveTabla"), "7|1\n7|4\n7|6");

    // A fault while the documents move leaves lines and documents as they were.
    Averia("DOCUTRON", "UPDATE", "NEW.ClaveTabla = '7|5'");
    EXPECT_FALSE(lineasO->InsertarEnPosicion(7, 2, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Filas("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = 7 ORDER BY Linea"), "1\n2\n4\n5\n6\n8\n9");
    EXPECT_EQ(Filas("SELECT ClaveTabla FROM DOCUTRON ORDER BY ClaveTabla"), "7|1\n7|4\n7|6");
    EXPECT_EQ(Filas("SELECT ClaveTabla FROM BLOBTAB ORDER BY ClaveTabla"), "7|1\n7|4\n7|6");
}

TEST_P(LineasOfertaP, ComprobacionesYCalculo)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, TextoAviso) VALUES ('TORN', 'Tornillo', 'Frágil')");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'TORN', 'PX-1')");
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, Descripcion) VALUES "
             "('A', 'R1', 10, 'Interna', 'Montaje'), ('A', 'R1', 20, 'Externa', 'Pintura')");
    QVariantMap linea = lineasO->LineaNueva(CabeceraOferta());
    QStringList modificados;

    // The supplier's own code becomes the article's, with its notice.
    TComprobacionLineaPedidoC c = Celda(linea, "CodigoArticulo", "PX-1", modificados);
    EXPECT_TRUE(c.Valida());
    EXPECT_EQ(linea.value("CodigoArticulo").toString(), "TORN");
    EXPECT_EQ(c.TextoAviso, "Frágil");

    // Routing operations: an internal one refused, a missing one refused, an external one named.
    struct Caso
    {
        const char* codigo;
        const char* error;
    };
    for (const Caso& k : {Caso{"RU:A/R1/10", "¡La operación no es Externa!"},
                          Caso{"RU:A/R1/99", "¡No existe la operación exterior!"},
                          Caso{"UC:OT5/U1", "¡No existe la Unidad Comercial!"},
                          Caso{"NOEXISTE", nullptr}}) {
        QVariantMap l = lineasO->LineaNueva(CabeceraOferta());
        QStringList m;
        const TComprobacionLineaPedidoC r = Celda(l, "CodigoArticulo", k.codigo, m);
        EXPECT_FALSE(r.Valida()) << k.codigo;
        if (k.error) {
            EXPECT_EQ(r.Errores.value(0), k.error) << k.codigo;
        }
    }
    QVariantMap ru = lineasO->LineaNueva(CabeceraOferta());
    QStringList m;
    EXPECT_TRUE(Celda(ru, "CodigoArticulo", "RU:A/R1/20", m).Valida());
    EXPECT_EQ(ru.value("Descripcion").toString(), "Pintura");
    EXPECT_EQ(ru.value("Destino").toString(), "RU:A/R1/20");

    // 10 × 3.333 less 10 % and 5 %, each step rounded to the currency's 2 decimals.
    EXPECT_TRUE(Celda(linea, "Cantidad", 10, modificados).Valida());
    EXPECT_TRUE(Celda(linea, "Precio", 3.333, modificados).Valida());
    EXPECT_DOUBLE_EQ(linea.value("Importe").toDouble(), 33.33);
    EXPECT_TRUE(Celda(linea, "Dto1", 10, modificados).Valida());
    EXPECT_DOUBLE_EQ(linea.value("Importe").toDouble(), 30.00);
    EXPECT_TRUE(Celda(linea, "Dto2", 5, modificados).Valida());
    EXPECT_DOUBLE_EQ(linea.value("Importe").toDouble(), 28.50);

    // Only the state changed: the amount stands, even a stored one that no longer matches.
    linea.insert("Importe", 99.0);
    QStringList ninguno;
    EXPECT_TRUE(Celda(linea, "Estado", "Aceptada", ninguno).Valida());
    EXPECT_DOUBLE_EQ(linea.value("Importe").toDouble(), 99.0);
    // A state outside the list is refused.
    const TComprobacionLineaPedidoC mala = Celda(linea, "Estado", "Cerrada", ninguno);
    EXPECT_EQ(mala.Errores.value(0), "¡ El valor \"Cerrada\" de la columna \"Estado\" no es correcto !");

    // Saved: one transaction with the quote's state.
    linea.insert("Estado", "Aceptada");
    TResultadoLineaPedidoC resultado;
    ASSERT_TRUE(lineasO->GrabarLinea(linea, {}, resultado)) << qPrintable(resultado.Error);
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 7").toString(), "Resuelta");
    EXPECT_EQ(Leer("SELECT Importe FROM LOFERTAP WHERE NumeroOferta = 7 AND Linea = 1").toDouble(), 99.0);
}

TEST_P(LineasOfertaP, EliminacionesDevuelvenLaSolicitud)
{
    Ejecutar("INSERT INTO SOLICTD (NumeroSolicitud, CodigoProveedor, EstadoGlobal) VALUES (40, 30, 'Terminada')");
    Ejecutar("INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, Cantidad, Estado) VALUES "
             "(40, 1, 30, 10, 'Terminada'), (40, 2, 30, 10, 'Terminada')");
    LineaO(1, "A", "Aceptada", 40, 1);
    LineaO(2, "A", "Ofertada", 40, 2);
    LineaO(3, "A", "Aceptada", 41, 1); // its request was deleted since
    Documentos(1);

    TResultadoLineaPedidoC r;
    ASSERT_TRUE(lineasO->EliminarLinea(7, 2, r)) << qPrintable(r.Error);
    EXPECT_EQ(Filas("SELECT Linea, Estado FROM LSOLICTD ORDER BY Linea"), "1,Terminada\n2,Pendiente");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLICTD WHERE NumeroSolicitud = 40").toString(), "Pendiente");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 7").toString(), "Resuelta");

    // A failing step of the quote's deletion leaves everything as it was.
    Ejecutar("UPDATE LSOLICTD SET Estado = 'Terminada'");
    for (int paso : {1, 2, 3}) {
        eliminacionO->PuntoControl = [paso](int n) {
            if (n == paso)
                throw std::runtime_error("averia");
        };
        QStringList avisos;
        QString error;
        EXPECT_FALSE(eliminacionO->Borrar(7, avisos, error)) << paso;
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTAP WHERE NumeroOferta = 7").toInt(), 2) << paso;
        EXPECT_EQ(Filas("SELECT Estado FROM LSOLICTD ORDER BY Linea"), "Terminada\nTerminada") << paso;
    }
    eliminacionO->PuntoControl = nullptr;
    QStringList avisos;
    QString error;
    ASSERT_TRUE(eliminacionO->Borrar(7, avisos, error)) << qPrintable(error);
    EXPECT_EQ(avisos, QStringList{"¡El estado global de la solicitud asociada a la oferta: 7 no ha sido asignado!"});
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTAP").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTAP").toInt(), 0);
    EXPECT_EQ(Filas("SELECT Estado FROM LSOLICTD ORDER BY Linea"), "Pendiente\nTerminada");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLICTD WHERE NumeroSolicitud = 40").toString(), "Pendiente");
}

// Inside a transaction the caller holds, the quote's deletion commits nothing of its own: the
// caller's rollback brings the quote, its lines and their documents back whole, and a failure
// leaves that transaction able only to roll back.
TEST_P(LineasOfertaP, EliminarDentroDeLaTransaccionDeOtro)
{
    LineaO(1);
    LineaO(2, "B");
    Documentos(1);
    auto todo = [&] {
        return Filas("SELECT NumeroOferta, EstadoGlobal FROM OFERTAP") + "|" +
               Filas("SELECT Linea, CodigoArticulo FROM LOFERTAP ORDER BY Linea") + "|" +
               Filas("SELECT ClaveTabla FROM DOCUTRON") + "|" + Filas("SELECT ClaveTabla FROM BLOBTAB");
    };
    const QString antes = todo();
    QStringList avisos;
    QString error;
    sesion->Database->StartTransaction();
    ASSERT_TRUE(eliminacionO->Borrar(7, avisos, error)) << qPrintable(error);
    EXPECT_TRUE(sesion->Database->InTransaction());
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTAP").toInt(), 0);
    sesion->Database->Rollback();
    EXPECT_EQ(todo(), antes);

    for (int paso : {1, 2, 3}) {
        SCOPED_TRACE(paso);
        eliminacionO->PuntoControl = [paso](int n) {
            if (n == paso)
                throw std::runtime_error("averia");
        };
        sesion->Database->StartTransaction();
        EXPECT_FALSE(eliminacionO->Borrar(7, avisos, error));
        EXPECT_TRUE(sesion->Database->TransaccionFallida());
        sesion->Database->Rollback();
        EXPECT_EQ(todo(), antes);
    }
    eliminacionO->PuntoControl = nullptr;
}

TEST_P(LineasOfertaP, LineasSiguenALaCabecera)
{
    LineaO(1);
    LineaO(2);
    QVariantMap cabecera = CabeceraOferta(31);
    cabecera.insert("NuestraReferencia", "UNA REFERENCIA DE MAS DE VEINTE LETRAS");
    EXPECT_TRUE(TCabeceraOfertaP::CambiaLineas(CabeceraOferta(), cabecera));
    QVariantMap soloNotas = CabeceraOferta();
    soloNotas.insert("Observaciones", "otra cosa");
    EXPECT_FALSE(TCabeceraOfertaP::CambiaLineas(CabeceraOferta(), soloNotas));

    QString error;
    ASSERT_TRUE(cabeceraO->ReasignarLineas(cabecera, true, *lineasO, {}, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT Linea, CodigoProveedor, NuestraReferencia FROM LOFERTAP ORDER BY Linea"),
              "1,31,UNA REFERENCIA DE MA\n2,31,UNA REFERENCIA DE MA");

    // A line that cannot be recalculated names itself and the change stops.
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) VALUES ('A', 'R', 1, 'Interna')");
    Ejecutar("UPDATE LOFERTAP SET CodigoArticulo = 'RU:A/R/1' WHERE Linea = 2");
    EXPECT_FALSE(cabeceraO->ReasignarLineas(CabeceraOferta(30), true, *lineasO, {}, error));
    EXPECT_TRUE(error.startsWith("¡La línea 2 no ha podido recalcularse")) << qPrintable(error);
    EXPECT_TRUE(error.contains("¡La operación no es Externa!")) << qPrintable(error);
}

TEST_P(LineasOfertaP, NumeroPorSerie)
{
    Ejecutar("UPDATE PARAOPRO SET Series = 'SI'");
    Ejecutar("DELETE FROM SERIE");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, FormaPago, ModalidadIVA) VALUES (12, 6, 3, 'UE')");
    ASSERT_TRUE(ofertas->Parametro("IdRegistro").isValid());
    Ejecutar("UPDATE PARAOPRO SET Series = 'SI'");
    qint64 numero = 0;
    int formaPago = 0;
    QString modalidad, error;
    ASSERT_TRUE(cabeceraO->NumeroNuevo("12", numero, formaPago, modalidad, error)) << qPrintable(error);
    EXPECT_EQ(numero, 120001);
    EXPECT_EQ(formaPago, 3);
    EXPECT_EQ(modalidad, "UE");
    EXPECT_FALSE(cabeceraO->NumeroNuevo("13", numero, formaPago, modalidad, error));
    EXPECT_EQ(error, "¡ No existe la Serie !");
    Ejecutar("UPDATE PARAOPRO SET Series = 'NO'");
    ASSERT_TRUE(cabeceraO->NumeroNuevo("", numero, formaPago, modalidad, error));
    EXPECT_EQ(numero, 8);
}

INSTANTIATE_FOR_ENGINES(LineasOfertaP);
