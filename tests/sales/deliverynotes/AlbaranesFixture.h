/*
 * Builds the delivery-note service on the invoicing fixture and replaces several of its Enlaces
 * callbacks with lambdas that record their calls and answer from fixture fields. A test sets
 * respuesta, pedidoOk or movimientoError, posts a line through Grabar, and then reads ultimoError,
 * the recorded lists or the tables. Taking Estado before and after a refused post shows whether
 * anything was left behind. The service is built over the stock module and its callbacks hold the
 * fixture's address, so tear-down order matters.
 */
#pragma once
// The delivery-note services over real databases (SQLite and PostgreSQL): the sales tables of
// the definition file, a customer, articles, a note, and the hooks of other areas scripted so
// that each step of a post can be made to fail.
#include "sales/engine/FacturacionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

class AlbaranesTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MOVIMTO", "PARAALMA", "ECOARTIC", "TARIFA", "DIRCCION", "PAIS", "ORDENF", "CLIEARTI",
                              "CLIEARTR", "LDECA", "DUZU", "TRANSPRT", "LPEDIDO", "PEDIDO", "BLOBTAB", "NALMACEN",
                              "ALMACEN", "UBICCION", "INVENT", "LINVENT"})
            Tabla(QString::fromLatin1(t));
        // The one parameter row, with every stock control off; a test about warehouses, lots,
        // versions or locations has to switch its own on.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, TipoPortes) "
                 "VALUES (1, 'Cliente Uno', 'Nacional', 1, 3, 'Pagados')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('B', 'Artículo B'), "
                 "('ECO1', 'Ecotasa 1')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, marco->Database);
        servicio = std::make_unique<TServicioAlbaranes>(marco->Database, *facturacion, *almacen);
        // Copied before the assignments below, so a test can put back one of the service's own
        // callbacks.
        enlacesPrograma = servicio->Enlaces;
        // The registry gets a plain pointer while the unique_ptr keeps ownership, which is why
        // TearDown clears the entry before the module is destroyed.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        // respuesta starts as false, so a question is answered no unless the test says otherwise.
        servicio->Enlaces.Confirmar = [this](const QString& p) {
            preguntas << p;
            return respuesta;
        };
        servicio->Enlaces.InsertarMovimientoAlbaran = [this](const QString& texto) { return Movimiento(texto); };
        // An empty string means no error, the same convention Movimiento follows.
        servicio->Enlaces.AsignarEmbalajeYTransporte = [this](int, const QString&) {
            ++portes;
            return QString();
        };
        servicio->Enlaces.ActualizarSituacionPedido = [this](int pedido, int linea) {
            pedidos << QString("%1/%2").arg(pedido).arg(linea);
            return pedidoOk;
        };
        // Shares the list with the callback above, so the order of calls across both is kept; the
        // prefix tells them apart, "P7/2" here against "7/2" there.
        servicio->Enlaces.AsignaEstadoPendienteLPedido = [this](int pedido, int linea) {
            pedidos << QString("P%1/%2").arg(pedido).arg(linea);
            return pedidoOk;
        };
        servicio->Enlaces.AsignaEstadoPedido = [this](int) { return pedidoOk; };
    }

    void TearDown() override
    {
        // The service was built with a reference to *almacen, so it has to go first.
        servicio.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        FacturacionTest::TearDown();
    }

    // The sales module's movement of a line, as a scripted stand-in: one MOVIMTO row per post,
    // its number written back into the line.
    QString Movimiento(const QString& texto)
    {
        textos << texto;
        // Returns before anything is written, so a scripted failure leaves no MOVIMTO row; the
        // text received has already been recorded.
        if (!movimientoError.isEmpty())
            return movimientoError;
        // COALESCE makes the first number 1 when the table is empty.
        const int numero = Leer("SELECT COALESCE(MAX(Numero), 0) + 1 FROM MOVIMTO").toInt();
        const int albaran = ValorClave("NumeroAlbaran", texto).toInt();
        const int linea = ValorClave("Linea", texto).toInt();
        // The quantity changes sign because a sale takes stock out: a line of 5 is stored as -5.
        Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, TipoMovimiento, Cantidad, NumeroDocumento, "
                 "LineaDocumento) VALUES (?, ?, 'SV', ?, ?, ?)",
                 {numero, ValorClave("CodigoArticulo", texto), -TextoANumero(ValorClave("Cantidad", texto)), albaran,
                  linea});
        Ejecutar("UPDATE LALBARAN SET NumeroMovimiento = ? WHERE NumeroAlbaran = ? AND Linea = ?",
                 {numero, albaran, linea});
        return {};
    }

    // The amount is plain quantity by price, so 3 at 2.5 gives 7.5.
    QVariantMap NuevaLinea(int linea, const QString& articulo, double cantidad, double precio)
    {
        return {{"Linea", linea},          {"CodigoArticulo", articulo}, {"Descripcion", "Desc " + articulo},
                {"Cantidad", cantidad},    {"Precio", precio},           {"Importe", cantidad * precio},
                {"PorcentajeIVA", 21.0}};
    }

    bool Grabar(int albaran, QVariantMap linea, const QVariantMap& anterior = {})
    {
        TResultadoLinea r;
        const bool ok = servicio->GrabarLinea(albaran, linea, anterior, r);
        // Copied whether or not the post succeeded, so it belongs to the latest call only.
        ultimoError = r.Error;
        return ok;
    }

    // The rows as text: columns joined by ",", rows by ";".
    QString Texto(const QString& sql)
    {
        // Two rows of two columns read "1,A;2,B"; no rows give an empty string, and a null looks
        // the same as empty text.
        QStringList filas;
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    }

    // A snapshot of everything a note writes, to compare before and after a failure.
    QString Estado()
    {
        QStringList t;
        for (const char* sql : {"SELECT NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe, NumeroMovimiento, "
                                "DescripcionAmpliada FROM LALBARAN ORDER BY NumeroAlbaran, Linea",
                                "SELECT Numero, Cantidad FROM MOVIMTO ORDER BY Numero",
                                "SELECT NumeroAlbaran, Fecha, CodigoCliente FROM ALBARAN ORDER BY NumeroAlbaran",
                                "SELECT NumeroOrden, NumeroAlbaran FROM ORDENF ORDER BY NumeroOrden",
                                "SELECT CodigoCliente, CodigoArticulo, PrecioVenta FROM CLIEARTI",
                                "SELECT NumeroDocumento, NumeroDocumentoAux FROM LDECA"}) {
            const TSqlResult r = Empresa().Execute(QString::fromLatin1(sql));
            EXPECT_TRUE(r.ok) << sql << qPrintable(r.error);
            for (const auto& f : r.rows) {
                QStringList c;
                for (const QVariant& v : f)
                    c << v.toString();
                t << c.join(',');
            }
            // Closes each query's block even when it has no rows, so a row missing from one table
            // can't be mistaken for a row of the next.
            t << "|";
        }
        return t.join(';');
    }

    std::unique_ptr<TMDAlmacen> almacen;
    // Declared after almacen, so it is also destroyed before it if TearDown hasn't emptied them.
    std::unique_ptr<TServicioAlbaranes> servicio;
    TEnlacesAlbaran enlacesPrograma;
    QStringList preguntas, textos, pedidos;
    bool respuesta = false;
    bool pedidoOk = true;
    QString movimientoError;
    QString ultimoError;
    int portes = 0;
};
