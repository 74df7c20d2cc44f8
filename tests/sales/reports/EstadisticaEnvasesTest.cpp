// The container statistics on both engines: packing lines counted per customer, note, article
// and container code; two lines of one article in one note counted together; a note without
// packing, a packing line whose note line is gone and a note of another customer or after the
// range left out; the last day's evening counted; missing customer, customer reference and container
// leaving their columns empty; the rows in customer and note order although read by date.
#include "ListadosVentasFixture.h"

#include "sales/reports/EstadisticaEnvases.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

class EstadisticaEnvases : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART",
                              "GACLIARR", "DESARTIC", "PARAALMA", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, "
                 "'NO', 'NO')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Articulo A'), ('B', "
                 "'Articulo B')");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion) VALUES ('CAJA', 'Caja de carton'), "
                 "('PAL', 'Palet')");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(1, 'A', 'SU-A')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
    }
    void TearDown() override
    {
        almacen.reset();
        ListadosVentasTest::TearDown();
    }
    // A packing line of a note holding its line `lineaAlbaran` in a container `envase`.
    void Empaque(int albaran, int linea, int lineaAlbaran, const QVariant& envase)
    {
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, CodigoEnvase, "
                 "Cantidad) VALUES (?, ?, ?, ?, 1)",
                 {albaran, linea, lineaAlbaran, envase});
    }
    QStringList Filas(const TSeleccionEstadisticaEnvases& s)
    {
        QVector<TFilaEstadisticaEnvases> filas;
        QString error;
        EXPECT_TRUE(FilasEstadisticaEnvases(Empresa(), almacen.get(), s, filas, error))
            << qPrintable(error);
        QStringList r;
        for (const auto& f : filas)
            r << QStringList{QString::number(f.CodigoCliente),
                             QString::number(f.NumeroAlbaran),
                             f.CodigoArticulo,
                             f.CodigoEnvase,
                             f.Fecha.date().toString(Qt::ISODate),
                             f.Descripcion,
                             f.Nombre,
                             f.CodigoAlternativo,
                             f.DescripcionEnvase,
                             QString::number(f.CantidadEnvases)}
                     .join('|');
        return r;
    }
    static TSeleccionEstadisticaEnvases Anio()
    {
        TSeleccionEstadisticaEnvases s;
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        return s;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(EstadisticaEnvases, CuentaPorClienteAlbaranArticuloYEnvase)
{
    // Note 20 of customer 1 is dated before note 10 of customer 2, note 5 of customer 1 after
    // both: read by date, listed by customer and note.
    Nota(20, 1, "2026-02-01");
    Nota(10, 2, "2026-01-15");
    Nota(5, 1, "2026-12-31 18:00:00");
    Nota(30, 1, "2026-03-01"); // without packing
    Nota(31, 9, "2026-03-02"); // customer without record
    Nota(40, 1, "2027-01-01"); // after the range
    LineaNota(20, 1, "A", 3, 1);
    LineaNota(20, 2, "A", 2, 1);
    LineaNota(20, 3, "B", 1, 1);
    LineaNota(10, 1, "A", 1, 1);
    LineaNota(5, 1, "B", 1, 1);
    LineaNota(30, 1, "A", 1, 1);
    LineaNota(31, 1, "A", 1, 1);
    LineaNota(40, 1, "A", 1, 1);
    // Three packing lines of line 1 in boxes, one of line 2 (same article) in a box and one in
    // a pallet; line 3 in a container without record; a packing line of a line that is gone.
    Empaque(20, 1, 1, "CAJA");
    Empaque(20, 2, 1, "CAJA");
    Empaque(20, 3, 1, "CAJA");
    Empaque(20, 4, 2, "CAJA");
    Empaque(20, 5, 2, "PAL");
    Empaque(20, 6, 3, "XX");
    Empaque(20, 7, 9, "CAJA");
    Empaque(10, 1, 1, "PAL");
    Empaque(5, 1, 1, QVariant());
    Empaque(31, 1, 1, "CAJA");
    Empaque(40, 1, 1, "CAJA");

    EXPECT_EQ(Filas(Anio()),
              (QStringList{"1|5|B||2026-12-31|Desc B|Uno|||1",
                           "1|20|A|CAJA|2026-02-01|Desc A|Uno|SU-A|Caja de carton|4",
                           "1|20|A|PAL|2026-02-01|Desc A|Uno|SU-A|Palet|1",
                           "1|20|B|XX|2026-02-01|Desc B|Uno|||1",
                           "2|10|A|PAL|2026-01-15|Desc A|Dos||Palet|1",
                           "9|31|A|CAJA|2026-03-02|Desc A|||Caja de carton|1"}));

    // The ranges of customers, notes and dates, each bound pair inclusive.
    const struct {
        std::function<void(TSeleccionEstadisticaEnvases&)> ajustar;
        QStringList notas;
    } casos[] = {
        {[](TSeleccionEstadisticaEnvases& s) { s.DesdeCliente = s.HastaCliente = 2; }, {"10"}},
        {[](TSeleccionEstadisticaEnvases& s) {
             s.DesdeAlbaran = 10;
             s.HastaAlbaran = 20;
         },
         {"20", "20", "20", "10"}},
        {[](TSeleccionEstadisticaEnvases& s) { s.HastaFecha = QDate(2026, 2, 1); },
         {"20", "20", "20", "10"}},
        {[](TSeleccionEstadisticaEnvases& s) { s.DesdeFecha = QDate(2026, 12, 31); }, {"5"}},
        {[](TSeleccionEstadisticaEnvases& s) { s.HastaFecha = QDate(2027, 1, 1); },
         {"5", "20", "20", "20", "40", "10", "31"}},
    };
    for (const auto& c : casos) {
        TSeleccionEstadisticaEnvases s = Anio();
        c.ajustar(s);
        QStringList notas;
        for (const QString& f : Filas(s))
            notas << f.section('|', 1, 1);
        EXPECT_EQ(notas, c.notas);
    }
}

TEST_P(EstadisticaEnvases, SinEmpaquesNoHayFilasYUnErrorSeDice)
{
    Nota(1, 1, "2026-03-01");
    LineaNota(1, 1, "A", 1, 1);
    EXPECT_TRUE(Filas(Anio()).isEmpty());
    Ejecutar("DROP TABLE LPACKING");
    QVector<TFilaEstadisticaEnvases> filas;
    QString error;
    EXPECT_FALSE(FilasEstadisticaEnvases(Empresa(), almacen.get(), Anio(), filas, error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_FOR_ENGINES(EstadisticaEnvases);
