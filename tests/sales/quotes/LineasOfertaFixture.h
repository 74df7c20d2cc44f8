#pragma once
// The quote line services over real databases: the quote fixture with the tables the price
// sources, the routing and the order and delivery-note lines read, and a TLineasOferta.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/LineasOferta.h"

class LineasOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The purchase lines and receipts too: a page's stock figures read what is to receive.
        for (const char* t : {"CLIEARTI", "CLIEARTR", "PROVARTI", "MOVIMTO", "ECOARTIC", "TARIFA", "LPEDIDOC",
                              "LENTRADA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, Origen) VALUES (1, 'Uno', 1, 'Nacional')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES ('A', 'Artículo A', 1)");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, FechaOferta, FechaSolicitud, "
                 "EstadoGlobal, TipoPortes) VALUES (1, 1, 1, 1, ?, ?, 'Ofertada', 'Debidos')",
                 {QDateTime(QDate(2025, 2, 10), QTime(0, 0)), QDateTime(QDate(2025, 2, 3), QTime(0, 0))});
        lineas = std::make_unique<TLineasOferta>(sesion->Database, *facturacion, *ofertas);
        lineas->Confirmar = [this](const QString& p) {
            preguntas << p;
            return respuesta;
        };
    }
    void TearDown() override
    {
        lineas.reset();
        OfertasTest::TearDown();
    }
    // One row in each of the five tables of a document key.
    void Ruta(const QString& clave)
    {
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES (?, 'A', '')", {clave});
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion) "
                 "VALUES (?, 'A', '', 10)",
                 {clave});
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, Importe) "
                 "VALUES (?, 'A', '', 10, 0)",
                 {clave});
        Ejecutar("INSERT INTO OPALTAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Linea) "
                 "VALUES (?, 'A', '', 10, 1)",
                 {clave});
        Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Resultado) VALUES (?, 1, 0)", {clave});
    }
    // The document keys of a table, sorted, joined by ",".
    QString Claves(const char* tabla)
    {
        const TSqlResult r = Empresa().Execute(QStringLiteral("SELECT NumeroDocumento FROM %1").arg(QLatin1String(tabla)));
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList c;
        for (const auto& f : r.rows)
            c << f[0].toString().trimmed();
        c.sort();
        return c.join(',');
    }
    // The same for the five tables: each must hold the same keys.
    void EsperarClaves(const QString& esperadas)
    {
        for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"}) {
            SCOPED_TRACE(t);
            EXPECT_EQ(Claves(t), esperadas);
        }
    }
    QString LineasDe(int oferta)
    {
        return Filas("SELECT Linea, CodigoArticulo FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea", {oferta});
    }
    std::unique_ptr<TLineasOferta> lineas;
    QStringList preguntas;
    bool respuesta = true;
};
