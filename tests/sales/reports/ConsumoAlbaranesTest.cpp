// The delivery-note consumption statistics on both engines: invoiced, pending and both (a null
// invoice number pending); warehouse transfers never counted; rows per price in both
// classifications, summed without; the maximum detail's rows per note with the header from the
// note; counter customers' names as rows and the name range; the central range around central
// 0; foreign currency converted per note; non-computable lines left out; Esc and the progress
// text of each line; a read error.
#include "ListadosVentasFixture.h"

#include "sales/reports/ConsumoAlbaranes.h"

class ConsumoAlbaranes : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("LCENTRAL");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Articulo A'), "
                 "('B', 'Articulo B')");
        Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (5, 1, 2)");
        Nota(1, 1, "2026-03-10");
        Ejecutar("UPDATE ALBARAN SET CIF = 'B1', Direccion = 'Calle 1', Poblacion = 'Vigo', "
                 "Provincia = 'Pontevedra' WHERE NumeroAlbaran = 1");
        LineaNota(1, 1, "A", 2, 10);
        LineaNota(1, 2, "A", 1, 12, 7);
        // A transfer between warehouses.
        Nota(2, 1, "2026-03-11");
        Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = 'AL2' WHERE NumeroAlbaran = 2");
        LineaNota(2, 1, "A", 5, 10);
        Nota(3, 2, "2026-12-31 18:00:00");
        LineaNota(3, 1, "B", 3, 5);
        Ejecutar("UPDATE LALBARAN SET NumeroFactura = NULL WHERE NumeroAlbaran = 3");
        Nota(4, 1, "2026-04-01");
        LineaNota(4, 1, "A", 1, 10);
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
    }
    QVector<TFilaConsumoAlbaranes> Leer()
    {
        QVector<TFilaConsumoAlbaranes> filas;
        QString error;
        EXPECT_TRUE(FilasConsumoAlbaranes(Empresa(), modulo.get(), s, filas, error))
            << qPrintable(error);
        return filas;
    }
    // "customer|name|article|note|date|price text|quantity|amount".
    QStringList Filas()
    {
        QStringList r;
        for (const auto& f : Leer())
            r << QStringList{QString::number(f.CodigoCliente),
                             f.Nombre,
                             f.CodigoArticulo,
                             QString::number(f.NumeroAlbaran),
                             f.Fecha.date().toString(Qt::ISODate),
                             f.TextoPrecio,
                             QString::number(f.Cantidad),
                             QString::number(f.Importe.ADouble(), 'g', 12)}
                     .join('|');
        return r;
    }
    TSeleccionConsumoAlbaranes s;
};

TEST_P(ConsumoAlbaranes, FacturadoPendienteYTraspasos)
{
    const struct {
        bool facturado, pendiente;
        QStringList filas;
    } casos[] = {
        {true, true, {"1|Uno|A|0||0|4|42", "2|Dos|B|0||0|3|15"}},
        {false, true, {"1|Uno|A|0||0|3|30", "2|Dos|B|0||0|3|15"}},
        {true, false, {"1|Uno|A|0||0|1|12"}},
        {false, false, {}},
    };
    for (const auto& c : casos) {
        s.ListarFacturado = c.facturado;
        s.ListarNoFacturado = c.pendiente;
        EXPECT_EQ(Filas(), c.filas) << c.facturado << c.pendiente;
    }
}

TEST_P(ConsumoAlbaranes, PreciosNivelesYMinoristas)
{
    s.MostrarPrecios = true;
    EXPECT_EQ(Filas(), QStringList({"1|Uno|A|0||10|3|30", "1|Uno|A|0||12|1|12",
                                    "2|Dos|B|0||5|3|15"}));
    s.TipoClasificacion = "PorArticulo";
    auto filas = Leer();
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].CodigoArticulo + filas[0].TextoPrecio, "A10");
    EXPECT_EQ(filas[1].CodigoArticulo + filas[1].TextoPrecio, "A12");
    // Per article the description is the note's customer data, the header the article's.
    EXPECT_EQ(filas[1].Descripcion, "Nombre Albaran 1, CIF: B1, Dir: Calle 1 Vigo Pontevedra");
    EXPECT_EQ(filas[0].Cabecera, "Articulo A");
    // The maximum detail: a row per note with its number and date; the header from the note.
    s.TipoClasificacion = "PorCliente";
    s.MostrarPrecios = false;
    s.MaximoNivelDetalle = true;
    EXPECT_EQ(Filas(), QStringList({"1|Uno|A|1|2026-03-10|0|3|32",
                                    "1|Uno|A|4|2026-04-01|0|1|10",
                                    "2|Dos|B|3|2026-12-31|0|3|15"}));
    filas = Leer();
    EXPECT_EQ(filas[0].Cabecera, "Nombre Albaran 1, CIF: B1, Dir: Calle 1 Vigo Pontevedra");
    EXPECT_EQ(filas[0].Descripcion, "Desc A");
    s.MaximoNivelDetalle = false;
    EXPECT_EQ(Leer().value(0).Cabecera, "Uno");
    // Counter customers: each name written on a note is a row of its own, within the range.
    s.DetallarMinoristas = true;
    EXPECT_EQ(Filas(), QStringList({"1|Nombre Albaran 1|A|0||0|3|32",
                                    "1|Nombre Albaran 4|A|0||0|1|10",
                                    "2|Nombre Albaran 3|B|0||0|3|15"}));
    s.DesdeNombre = "Nombre Albaran 2";
    s.HastaNombre = "Nombre Albaran 3";
    EXPECT_EQ(Filas(), QStringList({"2|Nombre Albaran 3|B|0||0|3|15"}));
}

TEST_P(ConsumoAlbaranes, CentralMonedaYNoComputables)
{
    // Customers without central are central 0: in the default range, out from 1.
    s.DesdeCentral = 1;
    EXPECT_EQ(Filas(), QStringList({"2|Dos|B|0||0|3|15"}));
    s.DesdeCentral = 0;
    s.HastaCentral = 4;
    EXPECT_EQ(Filas(), QStringList({"1|Uno|A|0||0|4|42"}));
    s.HastaCentral = 9999;
    // Foreign currency converted at each note's rate, rounded to the base currency.
    Nota(5, 2, "2026-05-01", 2);
    LineaNota(5, 1, "B", 1, 10.005);
    s.DesdeCliente = 2;
    EXPECT_EQ(Filas(), QStringList({"2|Dos|B|0||0|4|35.01"}));
    // A note that replaces an invoice makes its lines non-computable.
    Ejecutar("UPDATE ALBARAN SET TipoFacturaRectificativa = 'Sustitucion', "
             "NumeroFacturaRectificada = '9' WHERE NumeroAlbaran = 5");
    Ejecutar("UPDATE LALBARAN SET NumeroFactura = 9 WHERE NumeroAlbaran = 5");
    EXPECT_EQ(Filas(), QStringList({"2|Dos|B|0||0|3|15"}));
    s.ExcluirNoComputables = false;
    EXPECT_EQ(Filas(), QStringList({"2|Dos|B|0||0|4|35.01"}));
    // Esc is asked before each line.
    s.DesdeCliente = 0;
    int preguntas = 0;
    QVector<TFilaConsumoAlbaranes> filas;
    QString error;
    QStringList progreso;
    EXPECT_FALSE(FilasConsumoAlbaranes(
        Empresa(), modulo.get(), s, filas, error, [&] { return ++preguntas == 3; },
        [&](const QString& t) { progreso << t; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(preguntas, 3);
    // Each line taken is told before the next is asked for; the stopped one is not.
    EXPECT_EQ(progreso,
              QStringList({"Procesando Albaranes 1 - A", "Procesando Albaranes 1 - A"}));
    Ejecutar("DROP TABLE LCENTRAL");
    EXPECT_FALSE(FilasConsumoAlbaranes(Empresa(), modulo.get(), s, filas, error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_FOR_ENGINES(ConsumoAlbaranes);
