// The export of an order to the MES through a scripted client: the records in their order,
// their columns, the log of each, refusals, failures, cancelling and a missing order.
#include "ProduccionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "production/core/ExportacionMES.h"

namespace
{

// Answers each record from a script ("" accepted, "!text" a failure, else a refusal).
class TClienteGuionMES : public TClienteMES
{
public:
    QStringList Guion;
    struct TEnvio
    {
        QString Tabla;
        TColumnasMES Columnas;
        TConfiguracionMES Cfg;
    };
    QVector<TEnvio> Enviados;
    TRespuestaMES GrabarDatosMES(const TConfiguracionMES& Cfg, const QString& Tabla, const TColumnasMES& Columnas) override
    {
        Enviados.append({Tabla, Columnas, Cfg});
        const QString r = Guion.isEmpty() ? QString() : Guion.takeFirst();
        if (r.startsWith('!'))
            return {TRespuestaMES::Fallo, r.mid(1)};
        if (r.isEmpty() || r.toUpper() == "OK")
            return {TRespuestaMES::Aceptado, {}};
        return {TRespuestaMES::Rechazado, r};
    }
    QString Valor(int i, const QString& nombre) const
    {
        for (const auto& [n, v] : Enviados[i].Columnas)
            if (n == nombre)
                return v;
        return "none";
    }
};

class ExportacionMES : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LOGMES", "GRANALIS", "GRANTAB"})
            Tabla(QString::fromLatin1(t));
        ParametroProduccion("CfgMES", "Url=http://127.0.0.1:1/mes\r\nCompany=C1\r\nUsuario=U1\r\nLogActivado=NO");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza')");
        Ejecutar("INSERT INTO ORDEN (Numero, Descripcion, CodigoArticulo, Cantidad) VALUES (7, 'Lote siete', 'P', 12)");
        int linea = 0;
        for (const char* comp : {"C1", "C2", "C1"})
            Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Descripcion)"
                     " VALUES (7, 'P', ?, ?, ?)",
                     {++linea * 10, comp, QString("Comp %1").arg(comp)});
        const double tiempos[] = {0.5, 0.7, 0, 2};
        for (int i = 0; i < 4; ++i)
            Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, Descripcion, CodigoProceso,"
                     " TiempoEjecucionPrev) VALUES (7, ?, 'P', ?, 'TOR', ?)",
                     {(i + 1) * 10, QString("Fase %1").arg(i + 1), tiempos[i]});
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('MEC', 'Mecanizado', 'Centros'),"
                 " ('OTRO', 'Otro', 'Otra')");
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('PROCESO', 'TOR', 'MEC'),"
                 " ('PROCESO', 'TOR', 'OTRO')");
        opciones.CategoriaProceso = "Centros";
    }
    QString Log() const
    {
        QStringList t;
        const TSqlResult r = produccion->Conexion().Execute(
            "SELECT Id, TipoRegistro, IdRegistro, Situacion, Respuesta FROM LOGMES ORDER BY Id");
        for (const auto& f : r.rows)
            t << QString("%1:%2:%3:%4:%5").arg(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                               f[4].isNull() ? "-" : f[4].toString());
        return t.join(' ');
    }
    TClienteGuionMES cliente;
    TOpcionesExportacionMES opciones;
};

TEST_P(ExportacionMES, EveryRecordSentInOrderAndLogged)
{
    cliente.Guion = {"", "ok", "", "OK", "", "", "", "", "Fase rechazada"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(cliente.Enviados.size(), 9);
    QStringList tablas;
    for (const auto& e : cliente.Enviados)
        tablas << e.Tabla;
    EXPECT_EQ(tablas, QStringList({"ManufacturingReference", "ManufacturingReference", "ManufacturingReference",
                                   "ManufacturingReference", "ManufacturingOrder", "ManufacturingPhase",
                                   "ManufacturingPhase", "ManufacturingPhase", "ManufacturingPhase"}));
    EXPECT_EQ(cliente.Enviados[4].Columnas,
              TColumnasMES({{"manufacturingOrder", "7"}, {"manufacturingOrderName", "Pieza"},
                            {"manufacturingOrderDescription", "Lote siete"}, {"manufacturingReference", "P"},
                            {"standardProdDuration", "0"}, {"plannedQuantity", ValorATexto(12.0)},
                            {"manufacturingState", "Abierta"}, {"recordState", "OP"}}));
    EXPECT_EQ(cliente.Valor(0, "manufacturingReferenceName"), "Pieza");
    EXPECT_EQ(cliente.Valor(1, "manufacturingReference"), "C1");
    EXPECT_EQ(cliente.Valor(5, "workplaceGroup"), "MEC");
    EXPECT_EQ(cliente.Valor(5, "manufacturingPhaseDescription"), "Fase 1");
    EXPECT_EQ(cliente.Valor(5, "standardProdDuration"), "7200");
    EXPECT_EQ(cliente.Valor(6, "standardProdDuration"), "5142");
    // An execution time of 0 has no rate and does not stop the export.
    EXPECT_EQ(cliente.Valor(7, "standardProdDuration"), "0");
    EXPECT_EQ(cliente.Valor(8, "standardProdDuration"), "1800");
    EXPECT_EQ(cliente.Valor(8, "standardProdRate"), ValorATexto(2.0));
    EXPECT_EQ(cliente.Enviados[0].Cfg.Usuario, "U1");
    EXPECT_EQ(cliente.Enviados[0].Cfg.Company, "C1");
    EXPECT_EQ(Log(), "1:Articulo:P:Correcta:- 2:Articulo:C1:Correcta:- 3:Articulo:C2:Correcta:- "
                     "4:Articulo:C1:Correcta:- 5:Orden:7:Correcta:- 6:Operaciones:7:Correcta:- "
                     "7:Operaciones:7:Correcta:- 8:Operaciones:7:Correcta:- "
                     "9:Operaciones:7:Incorrecta:Fase rechazada");
    // The answer to the last record.
    EXPECT_EQ(r.Respuesta, "Fase rechazada");
}

TEST_P(ExportacionMES, ARefusalIsLoggedAndTheExportGoesOn)
{
    cliente.Guion = {"", "Referencia desconocida"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(cliente.Enviados.size(), 9);
    EXPECT_TRUE(Log().contains("2:Articulo:C1:Incorrecta:Referencia desconocida 3:Articulo:C2:Correcta:-"));
    EXPECT_TRUE(r.Respuesta.isEmpty());
}

TEST_P(ExportacionMES, ATransportErrorEndsItWithoutLoggingTheFailingRecord)
{
    cliente.Guion = {"", "", "", "", "!No se pudo conectar con el MES"};
    const auto r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "No se pudo conectar con el MES");
    EXPECT_EQ(cliente.Enviados.size(), 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGMES").toInt(), 4);
}

TEST_P(ExportacionMES, OnlyTheSequenceToExportAndNoneWhenTheOrderLacksIt)
{
    const struct {
        const char* secuencia;
        int fases;
    } casos[] = {{"20", 1}, {"99", 0}};
    for (const auto& caso : casos) {
        cliente.Enviados.clear();
        ParametroProduccion("CfgMES", QString("Usuario=U1\r\nSecuenciaAExportar=%1").arg(caso.secuencia));
        ASSERT_TRUE(ExportarOrdenMES(*produccion, 7, cliente, opciones).Ok);
        EXPECT_EQ(cliente.Enviados.size(), 5 + caso.fases) << caso.secuencia;
    }
    EXPECT_EQ(cliente.Valor(4, "manufacturingOrder"), "7");
}

TEST_P(ExportacionMES, AMissingOrderSendsNothingAndACancelStopsBetweenRecords)
{
    auto r = ExportarOrdenMES(*produccion, 99, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "¡No existe la Orden de Fabricación!");
    EXPECT_TRUE(cliente.Enviados.isEmpty());
    int enviados = 0;
    opciones.Progreso = [&](const QString&, int) { ++enviados; };
    opciones.Cancelado = [&] { return enviados == 2; };
    r = ExportarOrdenMES(*produccion, 7, cliente, opciones);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(cliente.Enviados.size(), 2);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGMES").toInt(), 2);
}

TEST(SegundosPorPiezaMES, CutAndZero)
{
    EXPECT_EQ(SegundosPorPiezaMES(0.5), 7200);
    EXPECT_EQ(SegundosPorPiezaMES(0.7), 5142);
    EXPECT_EQ(SegundosPorPiezaMES(0), 0);
}

INSTANTIATE_FOR_ENGINES(ExportacionMES);

} // namespace
