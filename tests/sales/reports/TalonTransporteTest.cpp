// The transport notes on both engines: two delivery notes of one carrier, customer, address
// and carriage terms make one note listing both and summing packages and weights, its other
// values from the first; another carriage term makes another note; a carrier or forwarder
// without record leaves its columns empty; the last day's evening counted; the ranges.
#include "ListadosVentasFixture.h"

#include "sales/reports/TalonTransporte.h"

// Runs the transport-note query over four delivery notes of customer 1 and checks the rows by
// column position. SetUp gives the notes the same carriage data and then changes single notes, so
// that 10 and 11 share a group while 12 and 13 stand apart. Anio supplies the year's selection,
// which the test narrows case by case, and Talones turns a selection into rows.
class TalonTransporte : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again before touching tables that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, Poblacion) VALUES (3, 'Camiones', "
                 "'Irun'), (5, 'Reexpide', 'Hendaia')");
        for (int n : {10, 11, 12, 13})
            Nota(n, 1, "2026-03-10");
        // No WHERE: every note gets these values, so this must run before the updates of single
        // notes below, which it would otherwise overwrite.
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 3, CodigoReexpedidor = 5, "
                 "CodigoDireccionEnvio = 'D1', TipoPortes = 'Pagados', NumeroBultos = 2, PesoNeto "
                 "= 10, PesoBruto = 12, Volumen = 1, PlazoEntrega = '24 h'");
        // Differs from note 10 only in values outside the grouping key, so the two still merge.
        // The evening time checks that the upper date bound takes in the whole day.
        Ejecutar("UPDATE ALBARAN SET NumeroBultos = 3, PesoNeto = 5.5, PesoBruto = 6, Volumen = 9, "
                 "PlazoEntrega = '48 h', Fecha = '2026-12-31 19:30:00' WHERE NumeroAlbaran = 11");
        Ejecutar("UPDATE ALBARAN SET Observaciones = ? WHERE NumeroAlbaran = 10",
                 {QStringLiteral("Otra=1\r\nObservaciones de Talón de Transporte=Frágil")});
        Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos' WHERE NumeroAlbaran = 12");
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 8, CodigoReexpedidor = NULL WHERE "
                 "NumeroAlbaran = 13");
    }
    // The fixed date 2027-01-05 lies outside the notes' dates, so column 5 can be told apart from
    // a note's own date.
    QVector<QVariantList> Talones(const TSeleccionTalonTransporte& s)
    {
        QVector<QVariantList> filas;
        QString error;
        EXPECT_TRUE(FilasTalonTransporte(Empresa(), s, QDate(2027, 1, 5), filas, error))
            << qPrintable(error);
        return filas;
    }
    static TSeleccionTalonTransporte Anio()
    {
        TSeleccionTalonTransporte s;
        s.DesdeFecha = QDate(2026, 1, 1);
        s.HastaFecha = QDate(2026, 12, 31);
        return s;
    }
};

TEST_P(TalonTransporte, AgrupaPorTransportistaClienteDireccionYPortes)
{
    const QVector<QVariantList> t = Talones(Anio());
    ASSERT_EQ(t.size(), 3);
    // Stops the test before the fixed indexes below, up to 39, could run past a shorter row.
    for (const QVariantList& f : t)
        ASSERT_EQ(f.size(), 40);
    // Key order: carrier 3 "Debidos", carrier 3 "Pagados", carrier 8.
    EXPECT_EQ(t[0][3].toString(), "Debidos");
    EXPECT_EQ(t[0][36].toString(), "12");
    const QVariantList& dos = t[1];
    EXPECT_EQ(dos[0].toInt(), 3);
    EXPECT_EQ(dos[2].toString(), "D1");
    EXPECT_EQ(dos[36].toString(), "10, 11");
    EXPECT_DOUBLE_EQ(dos[35].toDouble(), 5);    // packages summed
    EXPECT_DOUBLE_EQ(dos[31].toDouble(), 15.5); // net weight summed
    EXPECT_DOUBLE_EQ(dos[32].toDouble(), 18);   // gross weight summed
    EXPECT_DOUBLE_EQ(dos[33].toDouble(), 1);    // volume of the first note
    EXPECT_EQ(dos[14].toString(), "24 h");
    EXPECT_EQ(dos[4].toInt(), 2);
    EXPECT_EQ(dos[5].toDateTime().date(), QDate(2027, 1, 5));
    EXPECT_EQ(dos[6].toString(), "Nombre Albaran 10");
    EXPECT_EQ(dos[15].toString(), "Camiones");
    EXPECT_EQ(dos[18].toString(), "Irun");
    EXPECT_EQ(dos[21].toString(), "Reexpide");
    EXPECT_EQ(dos[24].toString(), "Hendaia");
    // Only the text after the matching key of note 10's Observaciones is expected; the line
    // "Otra=1" is left out.
    EXPECT_EQ(dos[39].toString(), "Frágil");
    const QVariantList& sin = t[2];
    EXPECT_EQ(sin[0].toInt(), 8);
    EXPECT_EQ(sin[15].toString(), "");
    EXPECT_EQ(sin[21].toString(), "");

    // Each case adjusts a fresh Anio(), so bounds don't add up. Ending on 30 December drops note
    // 11 and leaves "10" alone in its group; notes 11 to 12 come out as 12, 11 because "Debidos"
    // sorts before "Pagados".
    const struct {
        std::function<void(TSeleccionTalonTransporte&)> ajustar;
        QStringList albaranes;
    } casos[] = {
        {[](TSeleccionTalonTransporte& s) { s.HastaFecha = QDate(2026, 12, 30); },
         {"12", "10", "13"}},
        {[](TSeleccionTalonTransporte& s) { s.DesdeTransportista = s.HastaTransportista = 8; },
         {"13"}},
        {[](TSeleccionTalonTransporte& s) {
             s.DesdeAlbaran = 11;
             s.HastaAlbaran = 12;
         },
         {"12", "11"}},
        {[](TSeleccionTalonTransporte& s) { s.DesdeCliente = 2; }, {}},
    };
    for (const auto& c : casos) {
        TSeleccionTalonTransporte s = Anio();
        c.ajustar(s);
        QStringList albaranes;
        for (const QVariantList& f : Talones(s))
            albaranes << f[36].toString();
        EXPECT_EQ(albaranes, c.albaranes);
    }
}

INSTANTIATE_FOR_ENGINES(TalonTransporte);
