// The special prices on both engines: a specification with neither price nor discount left out
// while its ranges are listed; a price of 0 taking the customer's price-list price, or 0 without
// one; the increase rounded half away from zero (1.235 + 10 % to 1.36, or 1) and no rounding
// without increase; ranges in force on the reference day with open (empty or zero) dates, within
// the quantity range; the customer and article ranges; analysis groups of customer and article;
// the rows in customer, article and line order; Esc stopping the gathering.
#include "ListadosVentasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "sales/reports/PreciosEspeciales.h"

class PreciosEspeciales : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"CLIEARTI", "CLIEARTR", "TARIFA", "GRANTAB", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Tarifa) VALUES (1, 'Uno', 2), (2, 'Dos', "
                 "NULL)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo) VALUES ('A', "
                 "'Articulo A', 'ALT-A'), ('B', 'Articulo B', ''), ('C', 'Articulo C', 'ALT-C')");
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('B', 2, "
                 "7.5), ('B', 0, 3), ('C', 0, 4.25)");
        // Customer 1 (price list 2): A at 1.235 with texts of its own, B at 0 with a discount,
        // C all zero. Customer 2 (no list: list 0): A at 0 with a discount and no list entry, B
        // at 0 with a discount, C all zero.
        Especificacion(1, "A", 1.235, 0, "Propia A", "SU-A");
        Especificacion(1, "B", 0, 5);
        Especificacion(1, "C", 0, 0);
        Especificacion(2, "A", 0, 2);
        Especificacion(2, "B", 0, 1);
        Especificacion(2, "C", 0, 0);
    }
    void Especificacion(int cliente, const QString& articulo, double precio, double dto,
                        const QString& descripcion = {}, const QString& alternativo = {})
    {
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, DtoLinea1, "
                 "DtoLinea2, DtoLinea3, Descripcion, CodigoAlternativo) VALUES (?, ?, ?, ?, 0, "
                 "0, ?, ?)",
                 {cliente, articulo, precio, dto, descripcion, alternativo});
    }
    void Rango(int cliente, const QString& articulo, int linea, const QVariant& desde,
               const QVariant& hasta, double desdeCantidad, double hastaCantidad, double precio)
    {
        Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, "
                 "HastaFecha, DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2, "
                 "DtoLinea3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 2, 3)",
                 {cliente, articulo, linea, desde, hasta, desdeCantidad, hastaCantidad, precio});
    }
    static TSeleccionPreciosEspeciales Seleccion()
    {
        TSeleccionPreciosEspeciales s;
        s.FechaReferencia = QDate(2026, 6, 15);
        return s;
    }
    QStringList Filas(const TSeleccionPreciosEspeciales& s)
    {
        QVector<TFilaPrecioEspecial> filas;
        QString error;
        EXPECT_TRUE(FilasPreciosEspeciales(Empresa(), modulo.get(), s, filas, error))
            << qPrintable(error);
        QStringList r;
        for (const auto& f : filas)
            r << QStringList{QString::number(f.CodigoCliente),
                             f.CodigoArticulo,
                             QString::number(f.Linea),
                             f.Descripcion,
                             f.CodigoAlternativo,
                             f.Nombre,
                             QString::number(f.Precio, 'g', 10),
                             QString::number(f.Dto1),
                             f.DesdeFecha.date().toString(Qt::ISODate),
                             f.HastaFecha.date().toString(Qt::ISODate),
                             QString::number(f.DesdeCantidad),
                             QString::number(f.HastaCantidad)}
                     .join('|');
        return r;
    }
};

TEST_P(PreciosEspeciales, EspecificacionesRangosYPreciosDeTarifa)
{
    const QDateTime vacia = FechaVacia();
    // In force on 15/6: open on both sides (empty and NULL), a range that starts that day at
    // noon, one that ends that day; out: one that ended the day before, one outside the
    // quantity range.
    Rango(1, "C", 3, vacia, vacia, 10, 20, 0);
    Rango(1, "C", 1, QVariant(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)), 1, 9, 2.5);
    Rango(1, "C", 2, QDateTime(QDate(2026, 6, 15), QTime(12, 0)), QVariant(), 0, 5, 0);
    Rango(1, "A", 1, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
          QDateTime(QDate(2026, 6, 15), QTime(0, 0)), 0, 100, 1.1);
    Rango(1, "A", 2, vacia, QDateTime(QDate(2026, 6, 14), QTime(0, 0)), 0, 100, 9);
    Rango(2, "B", 1, vacia, vacia, 0, 1000000000, 9);
    // A range without its specification is not listed.
    Rango(1, "Z", 1, vacia, vacia, 0, 1, 9);

    EXPECT_EQ(Filas(Seleccion()),
              (QStringList{"1|A|0|Propia A|SU-A|Uno|1.235|0|||0|0",
                           "1|A|1|Propia A|SU-A|Uno|1.1|1|2026-01-01|2026-06-15|0|100",
                           "1|B|0|Articulo B||Uno|7.5|5|||0|0",
                           "1|C|1|Articulo C|ALT-C|Uno|2.5|1||2026-12-31|1|9",
                           "1|C|2|Articulo C|ALT-C|Uno|0|1|2026-06-15||0|5",
                           "1|C|3|Articulo C|ALT-C|Uno|0|1|||10|20",
                           "2|A|0|Articulo A|ALT-A|Dos|0|2|||0|0",
                           "2|B|0|Articulo B||Dos|3|1|||0|0"}));

    // The quantity range keeps the ranges inside it; customer and article ranges.
    const struct {
        std::function<void(TSeleccionPreciosEspeciales&)> ajustar;
        QStringList claves;
    } casos[] = {
        {[](TSeleccionPreciosEspeciales& s) {
             s.DesdeCantidad = 1;
             s.HastaCantidad = 20;
         },
         {"1A0", "1B0", "1C1", "1C3", "2A0", "2B0"}},
        {[](TSeleccionPreciosEspeciales& s) { s.HastaCantidad = 2e9; },
         {"1A0", "1A1", "1B0", "1C1", "1C2", "1C3", "2A0", "2B0", "2B1"}},
        {[](TSeleccionPreciosEspeciales& s) { s.DesdeCliente = s.HastaCliente = 2; },
         {"2A0", "2B0"}},
        {[](TSeleccionPreciosEspeciales& s) {
             s.DesdeArticulo = "B";
             s.HastaArticulo = "C";
         },
         {"1B0", "1C1", "1C2", "1C3", "2B0"}},
        {[](TSeleccionPreciosEspeciales& s) { s.FechaReferencia = QDate(2027, 1, 1); },
         {"1A0", "1B0", "1C2", "1C3", "2A0", "2B0"}},
    };
    for (const auto& c : casos) {
        TSeleccionPreciosEspeciales s = Seleccion();
        c.ajustar(s);
        QStringList claves;
        for (const QString& f : Filas(s))
            claves << f.section('|', 0, 0) + f.section('|', 1, 1) + f.section('|', 2, 2);
        EXPECT_EQ(claves, c.claves);
    }
}

TEST_P(PreciosEspeciales, IncrementoRedondeadoYSinIncrementoSinRedondear)
{
    const struct {
        double precio, porcentaje;
        int decimales;
        double esperado;
    } casos[] = {{1.235, 10, 2, 1.36}, {1.235, 10, 0, 1},    {1.23456, 0, 2, 1.23456},
                 {2.5, 0, 0, 2.5},     {1.235, 10, -1, 1},   {7.5, -10, 1, 6.8},
                 {100, 12.5, 3, 112.5}};
    for (const auto& c : casos) {
        TSeleccionPreciosEspeciales s;
        s.PorcentajeIncremento = c.porcentaje;
        s.NumeroDecimales = c.decimales;
        EXPECT_DOUBLE_EQ(PrecioIncrementado(c.precio, s), c.esperado)
            << c.precio << " " << c.porcentaje << " " << c.decimales;
    }
    // Through the listing: the specification's price and the price-list price alike.
    TSeleccionPreciosEspeciales s = Seleccion();
    s.PorcentajeIncremento = 10;
    s.NumeroDecimales = 2;
    QStringList precios;
    for (const QString& f : Filas(s))
        precios << f.section('|', 6, 6);
    EXPECT_EQ(precios, (QStringList{"1.36", "8.25", "0", "3.3"}));
}

TEST_P(PreciosEspeciales, GruposDeAnalisisYEscDetiene)
{
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM\r\nCliente=ZONA"); };
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', 'F1', "
             "'Uno'), ('FAM', 'F2', 'Dos'), ('ZONA', 'Z1', 'Norte')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', "
             "'A', 'F1'), ('ARTICULO', 'B', 'F2'), ('CLIENTE', '2', 'Z1')");
    Rango(2, "B", 1, FechaVacia(), FechaVacia(), 0, 5, 9);
    TSeleccionPreciosEspeciales s = Seleccion();
    s.RangosGruposAnalisis = "FAM|F2|F3\r\nZONA|Z1|Z1";
    QStringList claves;
    for (const QString& f : Filas(s))
        claves << f.section('|', 0, 0) + f.section('|', 1, 1) + f.section('|', 2, 2);
    EXPECT_EQ(claves, (QStringList{"2B0", "2B1"}));
    s.RangosGruposAnalisis = "FAM|F1|F1";
    claves.clear();
    for (const QString& f : Filas(s))
        claves << f.section('|', 0, 0) + f.section('|', 1, 1);
    EXPECT_EQ(claves, (QStringList{"1A", "2A"}));

    QVector<TFilaPrecioEspecial> filas;
    QString error;
    EXPECT_FALSE(FilasPreciosEspeciales(Empresa(), modulo.get(), Seleccion(), filas, error,
                                        [] { return true; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(filas.isEmpty());
}

// Each row taken is told to the progress window, after Esc was asked and before the next row.
TEST_P(PreciosEspeciales, ProgresoPorFila)
{
    Rango(2, "B", 1, FechaVacia(), FechaVacia(), 0, 5, 9);
    TSeleccionPreciosEspeciales s = Seleccion();
    s.DesdeCliente = s.HastaCliente = 2;
    QStringList textos;
    int preguntas = 0;
    QVector<TFilaPrecioEspecial> filas;
    QString error;
    EXPECT_TRUE(FilasPreciosEspeciales(
        Empresa(), modulo.get(), s, filas, error,
        [&] {
            textos << QString("?%1").arg(++preguntas);
            return false;
        },
        [&](const QString& t) { textos << t; }));
    EXPECT_EQ(textos, (QStringList{"?1", "Cliente: 2 Articulo: A", "?2", "Cliente: 2 Articulo: B",
                                   "?3", "Cliente: 2 Articulo: B"}));
}

INSTANTIATE_FOR_ENGINES(PreciosEspeciales);
