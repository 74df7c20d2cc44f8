// The copy of a quote on both engines: plain and as a revision (the chain keeps its first
// quote, the old quote and its open lines replaced), the routings copied line by line and the
// margin lines not, the validity a month after the date, the dialogue's ways out, and a fault
// that leaves no copy.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/DuplicacionOferta.h"

#include <stdexcept>

class DuplicacionOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, Origen) VALUES (1, 'Uno', 1, 'Nacional')");
        Oferta(120, {"Aceptada", "Ofertada", "Denegada", "Solicitada"});
        Ejecutar("UPDATE OFERTA SET CodigoFPago = 4, PorcentajeIVAPortes = 21 WHERE NumeroOferta = 120");
        for (const char* doc : {"120/1", "120/2"}) {
            Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES (?, 'A', '')", {QString(doc)});
            Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion) "
                     "VALUES (?, 'A', '', 10)",
                     {QString(doc)});
            Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Resultado) VALUES (?, 1, 0)", {QString(doc)});
        }
        // Another quote whose number starts alike: none of its rows are copied.
        Oferta(1200, {"Ofertada"});
        Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES ('1200/1', 'A', '')");
        duplicacion = std::make_unique<TDuplicacionOferta>(sesion->Database, *ofertas);
    }
    void TearDown() override
    {
        duplicacion.reset();
        OfertasTest::TearDown();
    }
    TDatosDuplicacionOferta Datos(bool revision, qint64 numero)
    {
        TDatosDuplicacionOferta d;
        d.Revision = revision;
        d.Fecha = QDateTime(QDate(2026, 4, 15), QTime(0, 0));
        d.Numero = numero;
        return d;
    }
    qint64 Copiar(int origen, bool revision, qint64 numero)
    {
        QString error;
        const qint64 n = duplicacion->Copiar(origen, Datos(revision, numero), error);
        EXPECT_EQ(n, numero) << qPrintable(error);
        return n;
    }
    std::unique_ptr<TDuplicacionOferta> duplicacion;
};

TEST_P(DuplicacionOfertaTest, RevisionesConservanLaOfertaDeOrigen)
{
    Copiar(120, true, 121);
    Copiar(121, true, 122);
    Copiar(120, false, 123);
    EXPECT_EQ(Filas("SELECT NumeroOferta, NumeroOfertaOrigen, EstadoGlobal, CodigoFPago, PorcentajeIVAPortes FROM "
                    "OFERTA WHERE NumeroOferta > 120 AND NumeroOferta < 200 ORDER BY NumeroOferta"),
              "121,120,Sustituida,4,21\n122,120,Ofertada,4,21\n123,0,Ofertada,4,21");
    // The replaced quotes; accepted and denied lines keep their state.
    EXPECT_EQ(EstadoGlobal(120), "Sustituida");
    EXPECT_EQ(EstadoGlobal(121), "Sustituida");
    EXPECT_EQ(Filas("SELECT Estado FROM LOFERTA WHERE NumeroOferta = 120 ORDER BY Linea"),
              "Aceptada\nSustituida\nDenegada\nSustituida");
    EXPECT_EQ(Filas("SELECT Estado FROM LOFERTA WHERE NumeroOferta = 123 ORDER BY Linea"),
              "Ofertada\nOfertada\nOfertada\nOfertada");
    // 15 April: valid until 15 May (April has 30 days).
    EXPECT_EQ(Filas("SELECT FechaOferta, FechaSolicitud, FechaValidez FROM OFERTA WHERE NumeroOferta = 123"),
              "2026-04-15,2026-04-15,2026-05-15");
    EXPECT_EQ(Filas("SELECT FechaOferta FROM LOFERTA WHERE NumeroOferta = 123 AND Linea = 1"), "2026-04-15");
    // Routings copied line by line, margins not.
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM RUTAAUX WHERE NumeroDocumento LIKE '123/%' ORDER BY 1"), "123/1\n123/2");
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM OPERAUX WHERE NumeroDocumento LIKE '123/%' ORDER BY 1"), "123/1\n123/2");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM MARGNAUX WHERE NumeroDocumento LIKE '12_/%'"), "2");
}

TEST_P(DuplicacionOfertaTest, UnaOfertaResueltaNoSeSustituye)
{
    Ejecutar("UPDATE OFERTA SET EstadoGlobal = 'Resuelta' WHERE NumeroOferta = 120");
    Copiar(120, true, 121);
    EXPECT_EQ(EstadoGlobal(120), "Resuelta");
}

TEST_P(DuplicacionOfertaTest, UnFalloNoDejaCopia)
{
    const QString antes = Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY 1, 2");
    for (const char* paso : {"cabecera", "lineas", "sustituida", "RUTAAUX", "OPALTAUX"}) {
        SCOPED_TRACE(paso);
        duplicacion->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo");
        };
        QString error;
        EXPECT_EQ(duplicacion->Copiar(120, Datos(true, 121), error), 0);
        EXPECT_EQ(error, "¡No se ha podido duplicar el registro! Motivo: fallo");
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM OFERTA WHERE NumeroOferta = 121"), "0");
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM RUTAAUX WHERE NumeroDocumento LIKE '121/%'"), "0");
        EXPECT_EQ(Filas("SELECT NumeroOferta, Linea, Estado FROM LOFERTA ORDER BY 1, 2"), antes);
        EXPECT_EQ(EstadoGlobal(120), "Ofertada");
    }
    // A number taken already is refused with the engine's reason.
    duplicacion->PuntoControl = nullptr;
    QString error;
    EXPECT_EQ(duplicacion->Copiar(120, Datos(false, 1200), error), 0);
    EXPECT_TRUE(error.startsWith("¡No se ha podido duplicar el registro! Motivo: "));
}

TEST_P(DuplicacionOfertaTest, DialogoConSeries)
{
    Tabla("SERIE");
    Ejecutar("UPDATE PARAOCLI SET Series = 'SI'");
    Ejecutar("INSERT INTO SERIE (Codigo, FormaPago, NumeroDigitos) VALUES (12, 9, 6)");
    // Revision, date with a trailing word, an unknown series asked again, the proposed number.
    sink.Script({"SI", "15/04/2026 martes", "7", "12"});
    QString error;
    const qint64 n = duplicacion->Duplicar(120, error);
    ASSERT_EQ(n, 120001) << qPrintable(error);
    EXPECT_TRUE(MensajeMostrado("No existe la Serie. Repita por favor."));
    EXPECT_EQ(Filas("SELECT NumeroOfertaOrigen, CodigoFPago, FechaValidez FROM OFERTA WHERE NumeroOferta = 120001"),
              "120,9,2026-05-15");
    // The ways out: an empty date, a wrong date, an empty series, a number that is not one.
    const QList<QStringList> salidas = {{"NO", " "}, {"NO", "31/02/2026"}, {"NO", "15/04/2026", " "},
                                        {"NO", "15/04/2026", "12", "doce"}};
    for (const QStringList& respuestas : salidas) {
        SCOPED_TRACE(qPrintable(respuestas.join('|')));
        sink.Script(respuestas);
        EXPECT_EQ(duplicacion->Duplicar(120, error), 0);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM OFERTA"), "3");
    }
}

INSTANTIATE_FOR_ENGINES(DuplicacionOfertaTest);
