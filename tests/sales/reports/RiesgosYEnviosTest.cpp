// The customer risk and the shipments by carrier on both engines: the grouped risk equals each
// customer's own figure over orders, notes and bills; the limit that applies, the customers with
// a limit of their own, the ranges on the applying limit and on the risk, control off and a
// negative margin; the kinds of carriage compared exactly, the freight left blank, the address
// block, a carrier without record and a note of the last day's evening.
#include "ListadosVentasFixture.h"

#include "sales/reports/EnviosTransportista.h"
#include "sales/reports/RiesgosClientes.h"

class RiesgosYEnvios : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable, LimiteRiesgo) VALUES "
                 "(1, 'Uno', '4300001', 1000), (2, 'Dos', '4300002', 0), (3, 'Tres', '', 50), (4, "
                 "'Cuatro', '', 0)");
        Parametro("ControlRiesgosCliente", "SI");
        Parametro("LimiteRiesgoPorDefecto", 300);
        // Customer 1: an order of 100 at 21 %, a note with one line invoiced, a 10 % discount,
        // packing and freight, bills (one at another rate). Customer 2: a note at rate 2.
        // Customer 3: a bill of another account.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, "
                 "Estado) "
                 "VALUES (1, '2026-03-01', 1, 1, 1, 'Pendiente')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, "
                 "Dto1, Dto2, Dto3, "
                 "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (1, 1, 'A', 1, 100, 0, 0, "
                 "0, 100, 21, 0, "
                 "'Pendiente'), (1, 2, 'A', 1, 33.33, 0, 0, 0, 33.33, 10, 0, 'Pendiente')");
        Albaran(10, 1);
        LineaAlbaran(10, 1, 100, 21);
        LineaAlbaran(10, 2, 33.33, 10);
        LineaAlbaran(10, 3, 50, 21, "A", 900);
        Ejecutar("UPDATE ALBARAN SET DtoComercial = 10, ImporteEmbalaje = 8, ImportePortes = 4, "
                 "PorcentajeIVAPortes = 21 WHERE NumeroAlbaran = 10");
        Albaran(11, 2);
        LineaAlbaran(11, 1, 70, 0);
        Ejecutar("UPDATE ALBARAN SET Cambio = 2 WHERE NumeroAlbaran = 11");
        for (const auto& [efecto, importe, cambio, cuenta] :
             {std::tuple{1, 40.0, 1.0, "4300001"}, std::tuple{2, 40.0, 1.0, "4300001"},
              std::tuple{3, 10.0, 3.0, "4300001"}, std::tuple{4, 5.0, 1.0, "4300009"}})
            Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio, "
                     "Situacion, "
                     "CodigoCuenta, FechaFactura, FechaVencimiento) VALUES (2026, ?, 1, ?, ?, "
                     "'Remesable', ?, "
                     "'2026-03-01', '2026-04-01')",
                     {efecto, importe, cambio, cuenta});
    }

    QString Filas(const TSeleccionRiesgosClientes& s)
    {
        QVector<TFilaRiesgoCliente> filas;
        QString error;
        EXPECT_TRUE(FilasRiesgosClientes(*facturacion, s, filas, error)) << qPrintable(error);
        QStringList r;
        for (const auto& f : filas)
            r << QString::number(f.Codigo) + " " + f.LimiteRiesgo.Texto(2) + " " +
                     f.RiesgoCurso.Texto(2) + " " + f.Diferencia.Texto(2);
        return r.join("; ");
    }
};

TEST_P(RiesgosYEnvios, RiesgoAgrupadoIgualAlDeCadaCliente)
{
    for (const bool invertido : {false, true}) {
        for (const char* control : {"SI", "P1"}) {
            SCOPED_TRACE(std::string(control) + (invertido ? " invertido" : ""));
            Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ? WHERE IdRegistro = 1",
                     {invertido ? "SI" : "NO"});
            modulo->ParamGeneralesAfterPost();
            Parametro("ControlRiesgosCliente", control);
            QHash<int, TImporte> riesgos;
            QString error;
            ASSERT_TRUE(facturacion->RiesgosEnCurso(0, 999999999, riesgos, error))
                << qPrintable(error);
            for (int cliente = 1; cliente <= 4; ++cliente) {
                bool ok = false;
                EXPECT_EQ(riesgos.value(cliente).Texto(2),
                          facturacion->RiesgoEnCurso(cliente, &ok).Texto(2))
                    << cliente;
                EXPECT_TRUE(ok);
            }
            EXPECT_FALSE(riesgos.value(1).EsCero());
            EXPECT_FALSE(riesgos.value(2).EsCero());
        }
    }
    // With a series whose prices include VAT the notes' series are looked up: the same figures.
    Ejecutar("INSERT INTO SERIE (Codigo, ModalidadIVA) VALUES (7, 'IVA Incluido')");
    for (int cliente = 1; cliente <= 2; ++cliente) {
        QHash<int, TImporte> riesgos;
        QString error;
        ASSERT_TRUE(facturacion->RiesgosEnCurso(cliente, cliente, riesgos, error)) << qPrintable(error);
        EXPECT_EQ(riesgos.value(cliente).Texto(2), facturacion->RiesgoEnCurso(cliente).Texto(2));
    }
    // Counted from a date: the bills before it and the documents before it drop alike.
    Parametro("RiesgosDesdeFecha", QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    QHash<int, TImporte> riesgos;
    QString error;
    ASSERT_TRUE(facturacion->RiesgosEnCurso(1, 1, riesgos, error));
    EXPECT_EQ(riesgos.value(1).Texto(2), facturacion->RiesgoEnCurso(1).Texto(2));
}

TEST_P(RiesgosYEnvios, LimitesRangosYDiferencias)
{
    TSeleccionRiesgosClientes s;
    const QString r1 = facturacion->RiesgoEnCurso(1).Texto(2),
                  r2 = facturacion->RiesgoEnCurso(2).Texto(2);
    // Only customers with a limit of their own by default.
    EXPECT_EQ(Filas(s).count(';'), 1);
    EXPECT_TRUE(Filas(s).startsWith("1 1000,00 " + r1)) << qPrintable(Filas(s));
    s.ListarSoloClientesConRiesgoAsignado = false;
    // Customers 2 and 4 with the default limit; customer 3 runs no risk.
    EXPECT_EQ(Filas(s),
              QString("1 1000,00 %1 %2; 2 300,00 %3 %4; 3 50,00 0,00 50,00; 4 300,00 0,00 300,00")
                  .arg(r1, (TImporte(1000) - facturacion->RiesgoEnCurso(1)).Texto(2), r2,
                       (TImporte(300) - facturacion->RiesgoEnCurso(2)).Texto(2)));
    s.DesdeLimiteRiesgo = 100;
    s.HastaLimiteRiesgo = 300; // the default limit applies to 2 and 4
    EXPECT_EQ(Filas(s).count(';'), 1);
    EXPECT_TRUE(Filas(s).startsWith("2 300,00")) << qPrintable(Filas(s));
    s.DesdeLimiteRiesgo = 0;
    s.HastaLimiteRiesgo = 1e12;
    s.DesdeRiesgoCurso = 1;
    EXPECT_EQ(Filas(s).count(';'), 1);
    // Over its limit: a negative margin.
    Ejecutar("UPDATE CLIENTE SET LimiteRiesgo = 10 WHERE Codigo = 2");
    EXPECT_TRUE(Filas(s).contains("2 10,00 " + r2 + " -")) << qPrintable(Filas(s));
    // Control off: no risk, so a lower risk bound above 0 lists nobody.
    Parametro("ControlRiesgosCliente", "NO");
    EXPECT_EQ(Filas(s), "");
    s.DesdeRiesgoCurso = 0;
    EXPECT_EQ(
        Filas(s),
        "1 1000,00 0,00 1000,00; 2 10,00 0,00 10,00; 3 50,00 0,00 50,00; 4 300,00 0,00 300,00");
}

TEST_P(RiesgosYEnvios, EnviosPorTransportista)
{
    Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre) VALUES (3, 'Camiones')");
    Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 3, TipoPortes = 'Pagados', ImportePortes = 12, "
             "Nombre = 'N10', "
             "Direccion = 'Calle 1', CodigoPostal = '20100', Poblacion = 'Errenteria', Provincia = "
             "'Gipuzkoa', "
             "Pais = 'España', TipoEmbalaje = 'Caja' WHERE NumeroAlbaran = 10");
    // Carrier 7 has no record; the note of the last day at 18:00 is listed.
    Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 7, TipoPortes = 'pagados', Fecha = '2026-12-31 "
             "18:00:00' "
             "WHERE NumeroAlbaran = 11");
    TSeleccionEnviosTransportista s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    QVector<TEnvioTransportista> filas;
    QString error;
    ASSERT_TRUE(EnviosPorTransportista(Empresa(), s, filas, error)) << qPrintable(error);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].Transportista, "3 Camiones");
    EXPECT_EQ(filas[1].Transportista, "");
    EXPECT_EQ(filas[1].CodigoTransporte, 7);
    EXPECT_TRUE(filas[0].ImportePortes.isNull());
    EXPECT_EQ(filas[0].NombreCliente, "N10");
    s.ValoracionPortes = s.DetallarMembrete = true;
    s.TipoPortes = "Pagados";
    ASSERT_TRUE(EnviosPorTransportista(Empresa(), s, filas, error));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].ImportePortes.toDouble(), 12);
    EXPECT_EQ(filas[0].NombreCliente,
              "N10\r\nCalle 1\r\n20100 Errenteria - Gipuzkoa España\r\nCaja");
    s.TipoPortes = "Debidos";
    ASSERT_TRUE(EnviosPorTransportista(Empresa(), s, filas, error));
    EXPECT_TRUE(filas.isEmpty());
    s.TipoPortes = "Todos";
    EXPECT_FALSE(EnviosPorTransportista(Empresa(), s, filas, error, [] { return true; }));
}

INSTANTIATE_FOR_ENGINES(RiesgosYEnvios);
