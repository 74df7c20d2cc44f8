// The numbering service on both engines: two connections taking numbers in one series, a full
// series, the bounded retry on a duplicate key (recognised by its category, not its words) and
// the series functions' one list.
#include "core/data/module/Numeracion.h"
#include "platform/db/DbEngineFixture.h"
#include "support/DosPuestos.h"
#include "support/TablasDefinidas.h"

#include <QSet>

namespace
{

class NumeracionTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        TDbEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(*c, {"SERIE"});
        TSqlTableDefinition documento;
        documento.name = "DOCUMENTO";
        documento.columns = {TSqlColumnInfo::FromText("Numero", "int"), TSqlColumnInfo::FromText("Puesto", "int"),
                             TSqlColumnInfo::FromText("Texto", "varchar(20)")};
        documento.primaryKey = {"Numero"};
        ASSERT_TRUE(c->Catalogue().CreateTable(documento));
        Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (12, 4, 'Albaranes')");
        Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (12345, 4, 'Facturas Proforma')");
        otra = std::make_unique<TSqlConnection>();
        OpenOrCreate(*otra, m_main);
    }
    void TearDown() override
    {
        if (otra)
            otra->Close();
        TDbEngineTest::TearDown();
    }

    // Inserts a document under the next number of the series' range, as a workstation does.
    static TNumeracion::TResultado Insertar(TSqlConnection& conexion, const TSeriesRange& rango, int puesto,
                                            qint64 primero)
    {
        TNumeracion numeracion(conexion);
        return TNumeracion::InsertarConReintento(
            [&](int intento) {
                return intento == 0 ? primero : numeracion.Siguiente("DOCUMENTO", "Numero", rango);
            },
            [&](qint64 numero) {
                return conexion.Execute("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (?, ?)", {numero, puesto});
            },
            10);
    }

    std::unique_ptr<TSqlConnection> otra;
};

TEST_P(NumeracionTest, TwoConnectionsTakingNumbersInOneSeriesGetDistinctNumbers)
{
    TNumeracion a(*c), b(*otra);
    const std::optional<TSerie> serie = a.Serie(12);
    ASSERT_TRUE(serie);
    EXPECT_EQ(serie->Funcion, TFuncionSerie::Albaranes);
    const TSeriesRange rango = serie->Rango();
    QSet<qint64> numeros;
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        // Both read the same next number before either writes it.
        const qint64 deA = a.Siguiente("DOCUMENTO", "Numero", rango);
        const qint64 deB = b.Siguiente("DOCUMENTO", "Numero", rango);
        ASSERT_EQ(deA, deB);
        const TNumeracion::TResultado ra = Insertar(*c, rango, 1, deA);
        const TNumeracion::TResultado rb = Insertar(*otra, rango, 2, deB);
        ASSERT_TRUE(ra.Ok()) << qPrintable(ra.Fallo.error);
        ASSERT_TRUE(rb.Ok()) << qPrintable(rb.Fallo.error);
        EXPECT_EQ(ra.Intentos, 1);
        EXPECT_EQ(rb.Intentos, 2); // the other's number was refused as a duplicate key
        numeros << ra.Numero << rb.Numero;
    }
    EXPECT_EQ(numeros.size(), 10);
    for (qint64 n : numeros)
        EXPECT_TRUE(rango.Holds(n)) << n;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO").toInt(), 10);
    EXPECT_EQ(a.SerieDeNumero(1205, "Albaranes"), 12);
}

TEST_P(NumeracionTest, AFullSeriesAnswersMinusOneAndWritesNothing)
{
    TNumeracion numeracion(*c);
    // A code longer than its digit count: cut, or kept whole as its range's only number.
    const TSerie larga = *numeracion.Serie(12345);
    EXPECT_EQ(larga.Rango().from, 1234);
    EXPECT_EQ(larga.Rango(TSeriesLongCode::Keep).from, 12345);
    const TSeriesRange unica = larga.Rango(TSeriesLongCode::Keep);
    Exec("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (12345, 1)");
    EXPECT_EQ(numeracion.Siguiente("DOCUMENTO", "Numero", unica), -1);

    const TSeriesRange rango = numeracion.Serie(12)->Rango();
    Exec("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (1299, 1)");
    EXPECT_EQ(numeracion.Siguiente("DOCUMENTO", "Numero", rango), -1);
    int intentos = 0;
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) { return numeracion.Siguiente("DOCUMENTO", "Numero", rango); },
        [&](qint64) {
            ++intentos;
            return TSqlResult{};
        },
        10);
    EXPECT_TRUE(r.SinNumero);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(intentos, 0);
    // Without a series the whole table numbers.
    EXPECT_EQ(numeracion.Siguiente("DOCUMENTO", "Numero"), 12346);
}

// One document as a workstation writes it: its own transaction, the number read inside it.
QString DocumentoEnSerie(TSqlConnection& conexion, const TSeriesRange& rango, int puesto, int* intentos = nullptr)
{
    TNumeracion numeracion(conexion);
    if (!conexion.BeginTransaction())
        return conexion.LastError();
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) { return numeracion.Siguiente("DOCUMENTO", "Numero", rango); },
        [&](qint64 numero) {
            return conexion.Execute("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (?, ?)", {numero, puesto});
        },
        3);
    if (intentos)
        *intentos = r.Intentos;
    if (!r.Ok()) {
        conexion.Rollback();
        return r.SinNumero ? QStringLiteral("sin numero") : r.Motivo();
    }
    return conexion.Commit() ? QString() : conexion.LastError();
}

// Two workstations at full speed in one series: the second waits for the first's number instead
// of racing it, so every document is written at its first try, with no gap and no repeat.
TEST_P(NumeracionTest, TwoWorkstationsAtFullSpeedNeverRetry)
{
    Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (3, 6, 'Pedidos')");
    const TSeriesRange rango = TNumeracion(*c).Serie(3)->Rango();
    constexpr int kDocumentos = 1500;
    int reintentos[2] = {0, 0};
    const QStringList errores = DosPuestosALaVez(Params(m_main), [&](int puesto, TXOQDatabase& db) {
        for (int i = 0; i < kDocumentos; ++i) {
            int intentos = 0;
            const QString error = DocumentoEnSerie(db.Conexion(), rango, puesto, &intentos);
            if (!error.isEmpty())
                return error;
            reintentos[puesto] += intentos - 1;
        }
        return QString();
    });
    EXPECT_EQ(errores, (QStringList{"", ""}));
    EXPECT_EQ(reintentos[0] + reintentos[1], 0);
    EXPECT_EQ(TiradaNumeros(*c, "DOCUMENTO", "Numero", rango.from),
              QStringLiteral("%1 %1 %2 %3").arg(2 * kDocumentos).arg(rango.from + 1).arg(rango.from + 2 * kDocumentos));
}

// The last number of a series goes to one workstation; the other is refused with the series'
// words, and nothing spills into the next series.
TEST_P(NumeracionTest, TheLastNumberOfASeriesGoesToOneWorkstation)
{
    TNumeracion numeracion(*c);
    const TSeriesRange rango = numeracion.Serie(12)->Rango();
    Exec("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (1298, 0)");
    const QStringList errores = DosPuestosALaVez(Params(m_main), [&](int puesto, TXOQDatabase& db) {
        return DocumentoEnSerie(db.Conexion(), rango, puesto + 1);
    });
    EXPECT_EQ(QSet<QString>(errores.begin(), errores.end()), (QSet<QString>{"", "sin numero"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO WHERE Numero = 1299").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO WHERE Numero > 1299").toInt(), 0);
    EXPECT_EQ(numeracion.MotivoSinNumero(12),
              "¡ La Serie 12 está completa: no quedan números libres entre el 1200 y el 1299 !");
    EXPECT_EQ(numeracion.MotivoSinNumero(77), "¡ No existe la Serie !");
    EXPECT_EQ(TNumeracion::Reasignado(rango, 1298), 1299);
    EXPECT_EQ(TNumeracion::Reasignado(rango, 1299), -1);
}

TEST_P(NumeracionTest, OnlyADuplicateKeyIsRetriedAndNoMoreThanTheLimit)
{
    Exec("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (1, 1)");
    // Always the taken number: every try is a duplicate key, up to the limit.
    const TNumeracion::TResultado llenos = TNumeracion::InsertarConReintento(
        [](int) { return qint64(1); },
        [&](qint64 n) { return c->Execute("INSERT INTO DOCUMENTO (Numero, Puesto) VALUES (?, 2)", {n}); }, 4);
    EXPECT_FALSE(llenos.Ok());
    EXPECT_EQ(llenos.Intentos, 4);
    EXPECT_EQ(SqlErrorCategoryName(llenos.Fallo.category), "DuplicateKey");
    // The user is told in words, never the constraint's text.
    EXPECT_EQ(llenos.Motivo(),
              "¡ No se ha podido asignar un número libre tras 4 intentos: otros puestos los han tomado !");

    // A failure whose value holds the words "PRIMARY KEY" is no collision: one try only.
    const TNumeracion::TResultado largo = TNumeracion::InsertarConReintento(
        [](int intento) { return qint64(100 + intento); },
        [&](qint64 n) {
            return c->Execute("INSERT INTO DOCUMENTO (Numero, Puesto, Texto) VALUES (?, 2, ?)",
                              {n, QStringLiteral("PRIMARY KEY duplicada en el texto")});
        },
        4);
    EXPECT_FALSE(largo.Ok());
    EXPECT_EQ(largo.Intentos, 1);
    EXPECT_EQ(SqlErrorCategoryName(largo.Fallo.category), "Truncation") << qPrintable(largo.Fallo.error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO").toInt(), 1);
}

TEST(FuncionSerie, NamesAndChainsInOnePlace)
{
    struct Caso {
        QString nombre;
        bool encadenada, fueraDeCadenaComun;
    } casos[] = {
        {"Facturas Normales", true, false},       {"Facturas Rectificativas", true, false},
        {"Facturas de Terceros", false, true},    {"Facturas Proforma", false, true},
        {"Facturas sin Encadenamiento", false, true}, {"Facturas Autoencadenadas", true, true},
        {"Facturas Simplificadas", true, false},  {"Una función propia", true, false},
        {"", true, false},
    };
    for (const Caso& k : casos) {
        const TFuncionSerie f = TFuncionSerie::DeNombre(k.nombre);
        EXPECT_EQ(f.Nombre(), k.nombre);
        EXPECT_EQ(f.Encadenada(), k.encadenada) << qPrintable(k.nombre);
        EXPECT_EQ(f.FueraDeCadenaComun(), k.fueraDeCadenaComun) << qPrintable(k.nombre);
    }
    EXPECT_EQ(TFuncionSerie::DeNombre("Una función propia").Tipo(), TFuncionSerie::Otra);
    EXPECT_EQ(TFuncionSerie::NombresFueraDeCadenaComun(),
              QStringList({"Facturas de Terceros", "Facturas Proforma", "Facturas sin Encadenamiento",
                           "Facturas Autoencadenadas"}));
    EXPECT_EQ(TFuncionSerie::FuncionesFactura().size(), 9);
    EXPECT_EQ(TFuncionSerie(TFuncionSerie::FacturasArt17TBAI).Nombre(), "Facturas Art.17 TBAI");
}

} // namespace

INSTANTIATE_FOR_ENGINES(NumeracionTest);
