// The work parts of work orders over real databases: a new part's start, the hours by the
// operator's calendar (scripted), the rates of the unit, the process centre and the operator with
// amounts to the base currency's decimals, every reference check, the window of rows with their
// names in one statement, and the save and deletion.
#include "FabricacionFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/base/Reloj.h"
#include "production/core/ServicioPresencia.h"
#include "production/workorders/PartesTrabajoOT.h"

namespace
{

class PartesTrabajoOTTest : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERARIO", "PROCESO", "CODIGOOP", "INCIDENC", "GRANALIS"})
            Tabla(QString::fromLatin1(t));
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        TModuloDatos::DecimalesMonedaBase = 2;
        m_calendario = ServicioPresencia().CalculaTiempoSegunCalendario;
        // The calendar counts the whole span, in hours.
        ServicioPresencia().CalculaTiempoSegunCalendario = [this](int, const QDate& fi, const QTime& hi, const QDate& ff,
                                                                  const QTime& hf) {
            ++llamadasCalendario;
            return QDateTime(fi, hi).secsTo(QDateTime(ff, hf)) / 3600.0;
        };
        Reloj::FijarHoy(QDate(2026, 3, 10));
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (1, 'Ana', 10), (2, 'Luis', 15)");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('P1', 'Corte', 20)");
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion, CodigoProceso, Tiempo) VALUES ('OP', 'Cortar', 'P1', 1.5)");
        Ejecutar("INSERT INTO DISTKILO (Poblacion, Kilometros) VALUES ('Soria', 230)");
        Ejecutar("INSERT INTO INCIDENC (Codigo, Descripcion) VALUES (3, 'Avería')");
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion) VALUES ('G1', 'Grupo')");
        Orden(7);
        Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, Descripcion, CodigoProceso, CodigoOperacion, Tarifa, "
                 "CodigoOperario, TipoOperacion) VALUES (7, 'I1', 'Montar', 'P1', 'OP', 12, 0, 'Interna'), "
                 "(7, 'I2', 'Propio', 'P1', 'OP', 12, 2, 'Interna'), (7, 'CT', 'Control', 'P1', 'OP', 0, 0, 'Control')");
        partes = std::make_unique<TPartesTrabajoOT>(*fabricacion);
    }
    void TearDown() override
    {
        partes.reset();
        ServicioPresencia().CalculaTiempoSegunCalendario = m_calendario;
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        Reloj::FijarHoy({});
        FabricacionTest::TearDown();
    }
    // A part of operator 1 on the 10th from 8:00 to 10:00 on unit I1, rated as its unit says.
    QVariantMap Fila(const QString& unidad = "I1")
    {
        QVariantMap f = partes->FilaNueva(nullptr);
        f["CodigoOperario"] = 1;
        f["Fecha"] = Dia(10);
        f["Hora"] = Hora(8);
        f["FechaFinal"] = Dia(10);
        f["HoraFinal"] = Hora(10);
        f["NumeroOrden"] = 7;
        f["Unidad"] = unidad;
        f["CodigoProceso"] = "P1";
        return f;
    }
    bool Salir(QVariantMap& f, const QString& columna, bool nueva = true, const QVariantMap& antes = {})
    {
        return partes->Validar(f, columna, antes, nueva);
    }
    std::unique_ptr<TPartesTrabajoOT> partes;
    int llamadasCalendario = 0;

private:
    int m_decimales = 0;
    decltype(TServicioPresencia::CalculaTiempoSegunCalendario) m_calendario;
};

TEST_P(PartesTrabajoOTTest, ANewPartStartsWhereTheLastEnded)
{
    const QVariantMap primera = partes->FilaNueva(nullptr);
    EXPECT_EQ(primera["Fecha"].toDateTime(), Dia(10));
    EXPECT_EQ(primera["FechaFinal"], primera["Fecha"]);
    EXPECT_EQ(primera["HoraFinal"], primera["Hora"]);
    EXPECT_EQ(primera["GradoAvance"], "2");
    EXPECT_LE(qAbs(primera["Hora"].toDateTime().time().secsTo(QTime::currentTime())), 2);
    QVariantMap f = Fila();
    f["FechaFinal"] = Dia(11);
    ASSERT_TRUE(partes->Grabar(f, true));
    const QVariantMap siguiente = partes->FilaNueva(&f);
    EXPECT_EQ(siguiente["Fecha"].toDateTime(), Dia(11));
    EXPECT_EQ(siguiente["Hora"].toDateTime(), Hora(10));
    EXPECT_EQ(siguiente["HoraFinal"].toDateTime(), Hora(10));
    // Add with duplication copies the fields after the key.
    const QVariantMap copia = partes->FilaNueva(&f, &f);
    EXPECT_EQ(copia["Unidad"], "I1");
    EXPECT_EQ(copia["CodigoOperario"], QVariant());
}

TEST_P(PartesTrabajoOTTest, HoursRatesAndAmounts)
{
    // No FechaFinal: no hours from the calendar.
    QVariantMap f = Fila();
    f["FechaFinal"] = QVariant();
    ASSERT_TRUE(Salir(f, "HoraFinal"));
    EXPECT_EQ(llamadasCalendario, 0);
    // A Fecha after FechaFinal moves it.
    f = Fila();
    f["Fecha"] = Dia(12);
    Salir(f, "Fecha", false, Fila());
    EXPECT_EQ(f["FechaFinal"].toDateTime(), Dia(12));
    // The calendar's hours, then a unit without operator at 12 for an operator at 10: 22.
    f = Fila();
    f["HoraFinal"] = QDateTime(QDate(1899, 12, 30), QTime(10, 20, 44));
    ASSERT_TRUE(Salir(f, "HoraFinal"));
    EXPECT_NEAR(f["Tiempo"].toDouble(), 2.3456, 0.0001);
    f["Tiempo"] = 2.3456;
    ASSERT_TRUE(Salir(f, "Unidad"));
    EXPECT_DOUBLE_EQ(f["Tarifa"].toDouble(), 22);
    EXPECT_DOUBLE_EQ(f["Importe"].toDouble(), 51.60);
    // A unit with its own operator: its rate alone; a new part on the order keeps it.
    QVariantMap g = Fila("I2");
    ASSERT_TRUE(Salir(g, "Unidad"));
    EXPECT_DOUBLE_EQ(g["Tarifa"].toDouble(), 12);
    ASSERT_TRUE(Salir(g, "CodigoOperario"));
    EXPECT_DOUBLE_EQ(g["Tarifa"].toDouble(), 12);
    // An existing part whose operator changes is re-rated: centre 20 + operator 15.
    ASSERT_TRUE(partes->Grabar(f, true));
    const QVariantMap antes = f;
    f["CodigoOperario"] = 2;
    f["Tiempo"] = 1.333;
    ASSERT_TRUE(Salir(f, "CodigoOperario", false, antes));
    EXPECT_DOUBLE_EQ(f["Tarifa"].toDouble(), 35);
    EXPECT_DOUBLE_EQ(f["Importe"].toDouble(), 46.66);
    // The operation gives its centre and standard hours.
    QVariantMap o = Fila("");
    o["CodigoProceso"] = "";
    o["CodigoOperacion"] = "OP";
    ASSERT_TRUE(Salir(o, "CodigoOperacion"));
    EXPECT_EQ(o["CodigoProceso"], "P1");
    EXPECT_DOUBLE_EQ(o["Tiempo"].toDouble(), 1.5);
    // A town gives its distance, whatever was typed.
    o["PoblacionDestino"] = "Soria";
    o["Kilometros"] = 5;
    ASSERT_TRUE(partes->Validar(o, "Observaciones", {}, true, true));
    EXPECT_DOUBLE_EQ(o["Kilometros"].toDouble(), 230);
}

TEST_P(PartesTrabajoOTTest, ReferencesAreChecked)
{
    struct TCaso
    {
        QString campo;
        QVariant valor;
        QString aviso;
    };
    for (const TCaso& c : {TCaso{"CodigoOperario", 9, "¡No existe el operario!"},
                           TCaso{"NumeroOrden", 99, "¡No existe la orden!"},
                           TCaso{"Unidad", "NO", "¡No existe la unidad!"},
                           TCaso{"Unidad", "CT", "¡No puede asignar partes a una operación de control!"},
                           TCaso{"CodigoOperacion", "ZZ", "¡No existe el código de operación!"},
                           TCaso{"CodigoProceso", "", "¡No existe el centro de proceso!"},
                           TCaso{"CodigoProceso", "ZZ", "¡No existe el centro de proceso!"},
                           TCaso{"PoblacionDestino", "Nada", "¡No existe la Población Destino!"},
                           TCaso{"CodigoIncidencia", 8, "¡No existe la incidencia!"},
                           TCaso{"GrupoAnalisis", "G9", "¡No existe el Grupo de Análisis!"}}) {
        sink.Clear();
        QVariantMap f = Fila();
        f[c.campo] = c.valor;
        EXPECT_FALSE(partes->Validar(f, "Observaciones", {}, true, true)) << qPrintable(c.aviso);
        EXPECT_TRUE(MensajeMostrado(c.aviso)) << qPrintable(c.aviso);
        // Leaving another column does not test it.
        QVariantMap g = Fila();
        g[c.campo] = c.valor;
        EXPECT_TRUE(Salir(g, "Observaciones")) << qPrintable(c.aviso);
    }
    // A closed order: the notice, and the part passes.
    Ejecutar("UPDATE ORDENF SET Situacion = 'Cerrada'");
    sink.Clear();
    QVariantMap f = Fila();
    EXPECT_TRUE(partes->Validar(f, "Observaciones", {}, true, true));
    EXPECT_TRUE(MensajeMostrado("¡La orden está Cerrada!"));
    // Grade 4: refused only where the cursor stands on "Av".
    f["GradoAvance"] = "4";
    EXPECT_TRUE(partes->Validar(f, "Observaciones", {}, true, true));
    sink.Clear();
    EXPECT_FALSE(partes->Validar(f, "GradoAvance", {}, true, true));
    EXPECT_TRUE(MensajeMostrado("¡ El valor \"4\" de la columna \"Av\" no es correcto !"));
    // A taken key.
    f["GradoAvance"] = "2";
    ASSERT_TRUE(partes->Grabar(f, true));
    EXPECT_TRUE(partes->ExisteParte(1, Dia(10), Hora(8)));
    EXPECT_FALSE(partes->ExisteParte(1, Dia(10), Hora(9)));
    EXPECT_FALSE(partes->Grabar(f, true));
    // No operator yet: nothing to check.
    QVariantMap vacia;
    EXPECT_TRUE(partes->Validar(vacia, "Fecha", {}, true, true));
}

TEST_P(PartesTrabajoOTTest, AWindowOfRowsWithTheirNames)
{
    for (int h = 0; h < 5; ++h) {
        QVariantMap f = Fila();
        f["Hora"] = Hora(1 + h);
        f["CodigoIncidencia"] = 3;
        f["GrupoAnalisis"] = "G1";
        ASSERT_TRUE(partes->Grabar(f, true));
    }
    QVariantMap otra = Fila("");
    otra["NumeroOrden"] = 0;
    otra["CodigoOperario"] = 2;
    ASSERT_TRUE(partes->Grabar(otra, true));
    QList<QVariantMap> filas;
    EXPECT_EQ(Sentencias([&] { filas = partes->Leer({.NumeroOrden = 7, .Unidad = QString("I1")}, 0, 200); }), 1);
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(QStringList({filas[0]["NombreOperario"].toString(), filas[0]["DescripcionOrden"].toString(),
                           filas[0]["DescripcionUnidad"].toString(), filas[0]["DescripcionProceso"].toString(),
                           filas[0]["DescripcionIncidencia"].toString(), filas[0]["DescripcionGrupoAnalisis"].toString()})
                  .join('|'),
              "Ana|Orden 7|Montar|Corte|Avería|Grupo");
    EXPECT_EQ(partes->Leer({}, 0, 200).size(), 6);
    EXPECT_EQ(partes->Leer({.Operario = 2}, 0, 200).size(), 1);
    EXPECT_EQ(partes->Leer({}, 4, 200).size(), 2);
    // Save of an edit and deletion by key.
    filas[0]["Observaciones"] = "hecho";
    ASSERT_TRUE(partes->Grabar(filas[0], false));
    EXPECT_EQ(Leer("SELECT Observaciones FROM PARTEF WHERE Hora = ?", {Hora(1)}).toString(), "hecho");
    ASSERT_TRUE(partes->Eliminar(filas[0]));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTEF").toInt(), 5);
}

INSTANTIATE_FOR_ENGINES(PartesTrabajoOTTest);

} // namespace
