// The invoicing engine on both engines: a note invoiced end to end, batches, totals and tax
// keys, the tax-authority steps through scripted services, and a fault at every step.
#include "MotorFacturacionFixture.h"

#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TfFACTFAC3.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/TextosHTML.h"
#include "support/ProcesoHijo.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

TEST_P(MotorFacturacion, UnAlbaranFacturadoDePrincipioAFin)
{
    Nota(50, {{0.10, 21}, {0.20, 21}});
    auto m = Motor();
    QString msg;
    EXPECT_EQ(m->FacturacionAutomatica(50, msg), 1001) << qPrintable(msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1001"), 0.36);
    EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible1 FROM FACTURA WHERE NumeroFactura = 1001"), 0.30);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 1001"), 2);
    EXPECT_DOUBLE_EQ(Valor("SELECT Importe FROM COBRO WHERE NumeroEfecto = 1001"), 0.36);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());
    // Invoiced already: nothing more, the lock given back.
    auto otro = Motor();
    EXPECT_EQ(otro->FacturacionAutomatica(50, msg), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());
    EXPECT_EQ(Motor()->FacturacionAutomatica(999, msg), 0);
}

TEST_P(MotorFacturacion, NumeroForzadoAlDelAlbaranYCentimosExactos)
{
    Parametro("ForzarNFacturaANAlbaran", "SI");
    Albaran(1500);
    Ejecutar("UPDATE ALBARAN SET CodigoFPago = 1, Nombre = 'Cliente Uno', CIF = 'B12345674' WHERE NumeroAlbaran = 1500");
    // 10,000 lines of 0.01 in one statement each would make the test slow: 1,000 carry the point.
    QStringList valores;
    for (int i = 1; i <= 1000; ++i)
        valores << QString("(1500, %1, 'A', 0.01, 21, 0, 1, 0, 0)").arg(i);
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, PorcentajeIVA, PorcentajeRgo, "
             "Cantidad, NumeroFactura, NumeroFacturaProvisional) VALUES " +
             valores.join(","));
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(1500, msg), 1500) << qPrintable(msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible1 FROM FACTURA WHERE NumeroFactura = 1500"), 10.00);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1500"), 12.10);
}

TEST_P(MotorFacturacion, ProvisionalSoloTocaFACTURA2)
{
    Parametro("ModalidadFacturacion", "Provisional (Async)");
    Nota(60, {{10, 21}});
    auto m = Motor();
    Seleccion(*m, 1001, {60});
    m->PrepararFacturas();
    QString r;
    m->ActualizarFacturas({}, r);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0) << qPrintable(r);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional > 0 AND COALESCE(NumeroFactura, 0) = 0"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
}

TEST_P(MotorFacturacion, UnFalloEnCualquierPasoNoDejaNada)
{
    generales["TieneTicketBAI"] = "SI";
    generales["OrganismoTributario"] = "Gipuzkoa";
    Nota(70, {{10, 21}, {5, 21}});
    for (const char* paso : {"numero", "cabecera", "marca", "vencimientos", "encadenamiento", "firma", "confirmar"}) {
        SCOPED_TRACE(paso);
        auto m = Motor();
        m->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        QString msg;
        EXPECT_LE(m->FacturacionAutomatica(70, msg), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
        EXPECT_FALSE(ModuloDatos->LockTableActivo());
    }
    // Failed signature: -1, nothing stays, nothing sent; the number is still free.
    servicios->errorFirma = "Error: firma rechazada";
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(70, msg), -1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_TRUE(servicios->enviadas.isEmpty());
    servicios->errorFirma.clear();
    EXPECT_EQ(Motor()->FacturacionAutomatica(70, msg), 1001) << qPrintable(msg);
    EXPECT_EQ(servicios->enviadas, QStringList{"1001:Enviar"});
    EXPECT_EQ(Leer("SELECT FirmaFactura FROM FACTURA WHERE NumeroFactura = 1001").toString(), "F1001");
}

TEST_P(MotorFacturacion, BizkaiaNoEnviaYAsyncEncola)
{
    generales["TieneTicketBAI"] = "SI";
    generales["OrganismoTributario"] = "Bizkaia";
    Nota(80, {{10, 21}});
    Nota(81, {{10, 21}});
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(80, msg), 1001) << qPrintable(msg);
    EXPECT_TRUE(servicios->enviadas.isEmpty());
    EXPECT_EQ(servicios->firmadas, QList<int>{1001});
    generales["OrganismoTributario"] = "Araba";
    Parametro("ModalidadFacturacion", "Normal (Async)");
    EXPECT_EQ(Motor()->FacturacionAutomatica(81, msg), 1002) << qPrintable(msg);
    EXPECT_EQ(servicios->encoladas, QStringList{"1002:Enviar"});
    // The chain: the second invoice points to the first.
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1002"), 1001);
    EXPECT_EQ(Contar("SELECT COALESCE(NumeroFacturaAnterior, 0) FROM FACTURA WHERE NumeroFactura = 1001"), 0);
}

TEST_P(MotorFacturacion, CadenaPorFuncionDeSerie)
{
    generales["TieneTicketBAI"] = "SI";
    for (int n : {90, 91, 92, 93})
        Nota(n, {{10, 21}});
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(90, msg), 1001);
    auto proforma = Motor();
    proforma->CodigoSerieFacturacion = 2;
    EXPECT_EQ(proforma->FacturacionAutomatica(91, msg), 2001) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COALESCE(NumeroFacturaAnterior, 0) FROM FACTURA WHERE NumeroFactura = 2001"), 0);
    auto propia = Motor();
    propia->CodigoSerieFacturacion = 3;
    EXPECT_EQ(propia->FacturacionAutomatica(92, msg), 3001) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COALESCE(NumeroFacturaAnterior, 0) FROM FACTURA WHERE NumeroFactura = 3001"), 0);
    EXPECT_EQ(Motor()->FacturacionAutomatica(93, msg), 1002);
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1002"), 1001);
}

TEST_P(MotorFacturacion, TotalesYClavesFiscales)
{
    struct Caso {
        const char* nombre;
        QList<std::pair<double, double>> lineas;
        QString cascada, modalidadIVA, fecha;
        int cliente;
        double total, base1, base2;
        QString causaExencion, causaNoSujeta;
    };
    const QList<Caso> casos = {
        {"cascada", {{100, 21}, {50, 10}}, "SI", "", "2026-03-10", 1, 150.49, 85.50, 42.75, "", ""},
        {"paralelo", {{100, 21}, {50, 10}}, "NO", "", "2026-03-10", 1, 149.60, 85.00, 42.50, "", ""},
        {"sin IVA E1", {{100, 0}}, "SI", "", "2024-10-01", 1, 85.50, 85.50, 0, "E1", ""},
        {"intracomunitario E5", {{100, 0}}, "SI", "", "2026-03-10", 2, 85.50, 85.50, 0, "E5", ""},
        {"intracomunitario RL", {{0, 0}}, "SI", "", "2026-03-10", 2, 0, 0, 0, "", "RL"},
    };
    int nota = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        generales["DtosCascadaVenta"] = c.cascada;
        Nota(++nota, c.lineas, c.cliente, c.fecha);
        Ejecutar("UPDATE ALBARAN SET DtoComercial = 10, DtoPPago = 5 WHERE NumeroAlbaran = ?", {nota});
        auto m = Motor();
        m->ModalidadIVAFacturacion = c.modalidadIVA;
        QString msg;
        const int n = m->FacturacionAutomatica(nota, msg);
        ASSERT_GT(n, 0) << qPrintable(msg);
        EXPECT_NEAR(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?", {n}), c.total, 0.0051);
        EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible1 FROM FACTURA WHERE NumeroFactura = ?", {n}), c.base1);
        EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible2 FROM FACTURA WHERE NumeroFactura = ?", {n}), c.base2);
        EXPECT_EQ(Leer("SELECT COALESCE(CausaExencion, '') FROM FACTURA WHERE NumeroFactura = ?", {n}).toString(),
                  c.causaExencion);
        EXPECT_EQ(Leer("SELECT COALESCE(CausaBaseNoSujeta, '') FROM FACTURA WHERE NumeroFactura = ?", {n}).toString(),
                  c.causaNoSujeta);
    }
}

// A domestic base without VAT and without exemption cause: refused before the first E1 day (the
// tax authority asked for a cause), written with E1 from that day on.
TEST_P(MotorFacturacion, BaseSinIVAAntesDelPrimerDiaE1SeRechaza)
{
    Nota(150, {{100, 0}}, 1, "2024-09-30");
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(150, msg), 0);
    EXPECT_TRUE(msg.contains("Causa de Exención")) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());
    ASSERT_FALSE(informes.isEmpty());
    EXPECT_TRUE(informes.last().contains("Causa de Exención"));
}

TEST_P(MotorFacturacion, IVAIncluidoYCuatroTiposSeRechaza)
{
    Nota(199, {{121, 21}});
    Nota(200, {{10, 21}});
    QString msg;
    auto iva = Motor();
    iva->ModalidadIVAFacturacion = "IVA Incluido";
    const int x = iva->FacturacionAutomatica(199, msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible1 FROM FACTURA WHERE NumeroFactura = ?", {x}), 100);
    EXPECT_DOUBLE_EQ(Valor("SELECT ImporteIVA1 FROM FACTURA WHERE NumeroFactura = ?", {x}), 21);
    auto m = Motor();
    m->ModalidadIVAFacturacion = "IVA Incluido";
    const int n = m->FacturacionAutomatica(200, msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT BaseImponible1 FROM FACTURA WHERE NumeroFactura = ?", {n}), 8.26);
    EXPECT_DOUBLE_EQ(Valor("SELECT ImporteIVA1 FROM FACTURA WHERE NumeroFactura = ?", {n}), 1.74);
    Nota(201, {{10, 21}, {10, 10}, {10, 4}, {10, 0}});
    EXPECT_EQ(Motor()->FacturacionAutomatica(201, msg), 0);
    EXPECT_TRUE(msg.contains("más de tres tipos")) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 201 AND COALESCE(NumeroFactura, 0) <> 0"), 0);
}

TEST_P(MotorFacturacion, PreparacionDeFechasPortesYRectificadas)
{
    Nota(301, {{10, 21}}, 1, "2026-03-03");
    Nota(302, {{10, 21}}, 1, "2026-03-01");
    Nota(303, {{10, 21}}, 1, "2026-03-02");
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos', ImportePortes = 5, NumeroFacturaRectificada = '12' WHERE NumeroAlbaran = 301");
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'En Factura', ImportePortes = 7, NumeroFacturaRectificada = '15' WHERE NumeroAlbaran = 302");
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Pagados', ImportePortes = 9, NumeroFacturaRectificada = '12' WHERE NumeroAlbaran = 303");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) VALUES (1, 'Factura', '1', 'Facturación', 'Calle 1')");
    const QList<std::pair<QString, QDate>> reglas = {{"Fecha Albaran", QDate(2026, 3, 2)},
                                                     {"Fecha Primer Albaran", QDate(2026, 3, 3)},
                                                     {"Fecha Ultimo Albaran", QDate(2026, 3, 3)}};
    for (const auto& [regla, fecha] : reglas) {
        SCOPED_TRACE(qPrintable(regla));
        auto m = Motor();
        m->FechaFacturacion = regla;
        Seleccion(*m, 1001, {301, 302, 303});
        m->PrepararFacturas();
        const QVariantMap f = m->TMPFactura.at(1001).Campos.Mapa();
        EXPECT_EQ(f.value("FECHA").toDate(), fecha);
        EXPECT_EQ(f.value("TIPOPORTES").toString(), "En Factura");
        EXPECT_DOUBLE_EQ(f.value("IMPORTEPORTES").toDouble(), 7);
        EXPECT_EQ(f.value("NUMEROFACTURARECTIFICADA").toString(), "12,15");
        EXPECT_EQ(f.value("NOMBRE").toString(), "Facturación");
        EXPECT_EQ(f.value("FECHAFINALPERIODO").toDate(), QDate(2026, 3, 2));
        EXPECT_EQ(m->TMPFactura.at(1001).Lineas.size(), 3);
    }
}

TEST_P(MotorFacturacion, AvisoDeFacturasNegativasCuentaFacturas)
{
    Parametro("AvisoPorFacturaNeg", "SI");
    auto m = Motor();
    for (int n : {1001, 1002}) {
        TfFACTFAC3::TFilaTemporal f;
        f.NumeroFactura = n;
        f.Linea = 1;
        f.NumeroAlbaran = n;
        f.Importe = TImporte(-5);
        m->Temporal << f;
    }
    EXPECT_TRUE(m->AvisarFacturasImporteNegativo());
    m->FuncionSerieFacturacion = "Facturas Rectificativas";
    EXPECT_FALSE(m->AvisarFacturasImporteNegativo());
}

// What the company must configure for TicketBAI (its settings, its certificate) is told to the
// user before anything is taken or written; a series outside the chain makes no record and
// needs no settings.
TEST_P(MotorFacturacion, SinAjustesTicketBAINoSeFacturaYSeAvisa)
{
    generales["TieneTicketBAI"] = "SI";
    Nota(410, {{10, 21}});
    Nota(411, {{10, 21}});
    struct Caso {
        const char* nombre;
        QString ajustes, certificado, cliente;
        QString aviso;
    };
    const Caso casos[] = {
        {"ajustes", "Error: Faltan ajustes de TicketBAI de la empresa (Gipuzkoa)", "", "",
         "No se puede facturar el albarán. Motivo: Faltan ajustes de TicketBAI de la empresa (Gipuzkoa)"},
        {"certificado", "", "Error: No hay certificado de firma electrónica configurado.", "",
         "No se puede facturar el albarán. Motivo: No hay certificado de firma electrónica configurado."},
        // The client certificate the record travels with is checked before a number is taken.
        {"certificado de cliente", "", "", "Error: El certificado de cliente para conectar con la Hacienda «X» ha caducado el 01/01/2026.",
         "No se puede facturar el albarán. Motivo: El certificado de cliente para conectar con la Hacienda «X» ha caducado el 01/01/2026."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        servicios->ajustes = c.ajustes;
        servicios->certificado = c.certificado;
        servicios->certificadoCliente = c.cliente;
        sink.Clear();
        QString msg;
        EXPECT_EQ(Motor()->FacturacionAutomatica(410, msg), 0);
        EXPECT_EQ(msg, !c.ajustes.isEmpty() ? c.ajustes : !c.certificado.isEmpty() ? c.certificado : c.cliente);
        ASSERT_EQ(sink.Shown().size(), 1);
        EXPECT_EQ(sink.Shown()[0].text, c.aviso);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0"), 0);
        EXPECT_TRUE(servicios->firmadas.isEmpty());
        EXPECT_FALSE(ModuloDatos->LockTableActivo());
    }
    // A pro forma series is outside the chain: no record, no settings asked for.
    servicios->ajustes = casos[0].ajustes;
    servicios->certificado.clear();
    servicios->certificadoCliente.clear();
    auto proforma = Motor();
    proforma->CodigoSerieFacturacion = 2;
    QString msg;
    EXPECT_EQ(proforma->FacturacionAutomatica(411, msg), 2001) << qPrintable(msg);
    // Configured: the first note is invoiced under the first number of its series.
    servicios->ajustes.clear();
    EXPECT_EQ(Motor()->FacturacionAutomatica(410, msg), 1001) << qPrintable(msg);
    EXPECT_TRUE(servicios->firmadas.contains(1001));
}

TEST_P(MotorFacturacion, SinServiciosTributariosNoSeGrabaNada)
{
    generales["TieneTicketBAI"] = "SI";
    Nota(400, {{10, 21}});
    auto m = Motor();
    m->EstablecerServiciosTributarios(nullptr);
    QString msg;
    EXPECT_EQ(m->FacturacionAutomatica(400, msg), 0);
    EXPECT_TRUE(msg.startsWith("Error:")) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
}

TEST_P(MotorFacturacion, IntrastatUnaVezYEliminacionDeLaFactura)
{
    Tabla("INTRSTAT");
    Tabla("MERCNCIA");
    generales["IntrastatActivado"] = "SI";
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 2)");
    Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Máquinas')");
    Nota(500, {{100, 0}, {50, 0}}, 2);
    auto fallido = Motor();
    fallido->PuntoControl = [](const char* p) {
        if (QByteArray(p) == "confirmar")
            throw std::runtime_error("fallo inyectado");
    };
    QString msg;
    EXPECT_EQ(fallido->FacturacionAutomatica(500, msg), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INTRSTAT"), 0);
    const int n = Motor()->FacturacionAutomatica(500, msg);
    ASSERT_EQ(n, 1001) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INTRSTAT WHERE DocumentoOrigen IN ('500/1', '500/2')"), 2);
    EXPECT_DOUBLE_EQ(Valor("SELECT MasaNeta FROM INTRSTAT WHERE DocumentoOrigen = '500/1'"), 2);
    EXPECT_EQ(Leer("SELECT Descripcion FROM INTRSTAT WHERE DocumentoOrigen = '500/1'").toString(), "Máquinas");
    EXPECT_TRUE(facturacion->ActualizaDatosIntrastat(n).isEmpty());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INTRSTAT"), 2);

    EXPECT_EQ(facturacion->EliminarFactura(n), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INTRSTAT"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura IS NOT NULL"), 0);
}

TEST_P(MotorFacturacion, EliminarFacturaNegativaBorraSusPagos)
{
    Nota(600, {{-40, 21}});
    QString msg;
    const int n = Motor()->FacturacionAutomatica(600, msg);
    ASSERT_GT(n, 0) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PAGO WHERE NumeroEfecto = ?", {n}), 1);
    EXPECT_EQ(facturacion->EliminarFactura(n), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PAGO"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
}

// Another workstation: a child process on a connection of its own, invoicing notes with the
// engine under the same cross-workstation lock (PostgreSQL's advisory lock, as the data module
// takes it).
class OtroPuesto : public MotorFacturacion
{
protected:
    void SetUp() override
    {
        MotorFacturacion::SetUp();
        if (!IsSkipped() && GetParam() != TSqlEngine::PostgreSQL)
            GTEST_SKIP() << "the workstation lock of SQLite is a file lock of the process";
    }

    // Runs `trabajo` in a child process; the child dies by SIGKILL when it reaches `matarEn`.
    pid_t Hijo(const std::function<void(TfFACTFAC3&)>& trabajo, const char* matarEn = nullptr)
    {
        const QString nombre = Empresa().DatabaseName();
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        ModuloDatos = nullptr; // the parent's connections are not this process's
        TXOQDatabase db;
        if (!db.Conexion().Open(Params(nombre)))
            _exit(3);
        TMDFacturacion ventas(nullptr, &db);
        ventas.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        TfFACTFAC3 m(nullptr, &db, &ventas);
        m.ParametroGeneralTexto = ventas.ParametroGeneralTexto;
        m.EstablecerServiciosTributarios(std::make_shared<TServiciosGuion>(db.Conexion()));
        m.CodigoSerieFacturacion = 1;
        m.EsperaBloqueoMs = 20000;
        const QString clave = "LOCKTAB:" + nombre.toLower() + ":Facturación";
        m.TomarBloqueo = [&db, clave](const QString&) {
            const TSqlResult r = db.Conexion().ExecuteNative("SELECT pg_try_advisory_lock(hashtext(?))", {clave});
            if (!r.ok || r.rows.isEmpty() || !r.rows[0][0].toBool())
                throw std::runtime_error("ocupado");
            return true;
        };
        m.LiberarBloqueo = [&db, clave] { db.Conexion().ExecuteNative("SELECT pg_advisory_unlock(hashtext(?))", {clave}); };
        if (matarEn)
            m.PuntoControl = [matarEn](const char* p) {
                if (std::strcmp(p, matarEn) == 0)
                    std::raise(SIGKILL);
            };
        trabajo(m);
        _exit(0);
    }

    // The child's end (with a deadline of one minute): its exit code, or -signal.
    int Esperar(pid_t pid) { return FinDeHijo(pid); }
};

TEST_P(OtroPuesto, DosPuestosFacturanAlbaranesSolapados)
{
    const int notas = 12;
    for (int n = 1; n <= notas; ++n)
        Nota(700 + n, {{10, 21}, {1, 21}});
    const pid_t hijo = Hijo([](TfFACTFAC3& m) {
        for (int n = notas; n >= 1; --n) {
            QString msg;
            m.Temporal.clear();
            m.TMPFactura.clear();
            m.FacturacionAutomatica(700 + n, msg);
        }
    });
    for (int n = 1; n <= notas; ++n) {
        auto m = Motor();
        m->EsperaBloqueoMs = 20000;
        QString msg;
        m->FacturacionAutomatica(700 + n, msg);
    }
    EXPECT_EQ(Esperar(hijo), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT NumeroFactura) FROM LALBARAN WHERE NumeroFactura > 0"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) = 0"), 0);
    EXPECT_DOUBLE_EQ(Valor("SELECT SUM(TotalFactura) FROM FACTURA"), notas * 13.31);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), notas);
}

TEST_P(OtroPuesto, UnPuestoMuertoAMitadDeFacturaNoDejaNada)
{
    Nota(800, {{10, 21}, {5, 21}});
    for (const char* paso : {"cabecera", "marca", "vencimientos", "confirmar"}) {
        SCOPED_TRACE(paso);
        const pid_t hijo = Hijo([](TfFACTFAC3& m) {
            QString msg;
            m.FacturacionAutomatica(800, msg);
        }, paso);
        EXPECT_EQ(Esperar(hijo), -SIGKILL);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
    }
    // The dead workstation's lock went with its connection: this one invoices at once.
    QString msg;
    EXPECT_EQ(Motor()->FacturacionAutomatica(800, msg), 1001) << qPrintable(msg);
}

TEST_P(MotorFacturacion, LoteMuestraNumerosRealesYNoProcesadas)
{
    Nota(901, {{10, 21}});
    Nota(902, {{10, 21}, {10, 10}, {10, 4}, {10, 0}});
    auto m = Motor();
    Seleccion(*m, 1, {901});
    Seleccion(*m, 2, {902});
    m->Temporal[0].Descripcion = "Factura: 1 Cliente Uno";
    m->Temporal[3].Descripcion = "Factura: 2 Cliente Uno";
    m->PrepararFacturas();
    QString informe;
    m->ActualizarFacturas("Normal", informe);
    EXPECT_TRUE(informe.contains("más de tres tipos")) << qPrintable(informe);
    m->RefrescaDescripcionTemporal();
    EXPECT_EQ(m->Temporal[0].Descripcion, "Factura: 1 Cliente Uno");
    EXPECT_EQ(m->Temporal[3].Descripcion, "Factura: NO PROCESADA Cliente Uno");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 902 AND COALESCE(NumeroFactura, 0) <> 0"), 0);
}

// Scripted services that also note whether each invoice is sent inside an open transaction.
class TServiciosEnvioTrasConfirmar : public TServiciosGuion
{
public:
    explicit TServiciosEnvioTrasConfirmar(TSqlConnection& c) : TServiciosGuion(c), m_conexion(c) {}
    QString EnviarTicketBAI(int n, const QString& a) override
    {
        enviadasEnTransaccion += m_conexion.InTransaction() ? 1 : 0;
        return TServiciosGuion::EnviarTicketBAI(n, a);
    }
    int enviadasEnTransaccion = 0;

private:
    TSqlConnection& m_conexion;
};

// A batch commits its invoices in groups, each invoice under its own savepoint: an invoice that
// fails is undone alone, the next one takes its number and links to the last good one, and
// every invoice is sent after the commit of its group.
TEST_P(MotorFacturacion, UnaFacturaFallidaDelGrupoSoloDeshaceLaSuya)
{
    struct Caso {
        const char* nombre;
        bool firmaRechazada; // else an exception while signing
    };
    for (const Caso caso : {Caso{"excepción", false}, Caso{"firma rechazada", true}}) {
        SCOPED_TRACE(caso.nombre);
        Ejecutar("DELETE FROM COBRO");
        Ejecutar("DELETE FROM FACTURA");
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
        generales["TieneTicketBAI"] = "SI";
        auto envios = std::make_shared<TServiciosEnvioTrasConfirmar>(Empresa());
        servicios = envios;
        for (int n = 1; n <= 5; ++n)
            Nota(950 + n, {{10, 21}});
        auto m = Motor();
        m->FacturasPorGrupo = 2;
        for (int n = 1; n <= 5; ++n)
            Seleccion(*m, n, {950 + n});
        m->PrepararFacturas();
        int firmas = 0;
        m->PuntoControl = [&](const char* p) {
            if (QByteArray(p) != "firma")
                return;
            envios->errorFirma.clear();
            // The third invoice of the batch, the first of the second group, fails.
            if (++firmas == 3) {
                if (!caso.firmaRechazada)
                    throw std::runtime_error("fallo inyectado");
                envios->errorFirma = "Error: firma rechazada";
            }
        };
        QString informe;
        m->ActualizarFacturas("Normal", informe);
        EXPECT_TRUE(informe.contains(caso.firmaRechazada ? "firma rechazada" : "fallo inyectado")) << qPrintable(informe);
        // Four invoices, numbered without a gap: the failed one's number went to the next.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 4);
        EXPECT_EQ(Contar("SELECT MAX(NumeroFactura) FROM FACTURA"), 4);
        // Every invoice signed; the chain goes on from the last good record.
        EXPECT_EQ(CadenaFacturas(), "1,F1,0;2,F2,1;3,F3,2;4,F4,3");
        // The failed invoice's note is left whole and free; nothing of it stays.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 953 AND COALESCE(NumeroFactura, 0) <> 0"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0"), 4);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 4);
        EXPECT_EQ(envios->enviadas, (QStringList{"1:Enviar", "2:Enviar", "3:Enviar", "4:Enviar"}));
        EXPECT_EQ(envios->enviadasEnTransaccion, 0);
        EXPECT_FALSE(Empresa().InTransaction());
    }
}

// The numbers a report names after "factura" or "N.Factura".
QList<int> NumerosDelInforme(const QString& Informe)
{
    QList<int> numeros;
    static const QRegularExpression numero(QStringLiteral("(?:N\\.Factura|[Ff]actura) (\\d+)"));
    for (auto it = numero.globalMatch(Informe); it.hasNext();)
        numeros << it.next().captured(1).toInt();
    return numeros;
}

// The second invoice of a batch fails in each way it can: it takes no number, the invoices
// after it close up, and the report names the failed one by its note, never by a number that
// another invoice was written under.
TEST_P(MotorFacturacion, UnaFacturaRechazadaNoTomaNumeroYElInformeNombraLasGrabadas)
{
    struct Caso {
        const char* nombre;
        bool ticketBAI;
        const char* fallo; // "preparacion": refused before writing; else the step that fails
    };
    const Caso casos[] = {
        {"rechazada al preparar", false, "preparacion"},
        {"fallida al marcar sus líneas", false, "marca"},
        {"rechazada al preparar, con TicketBAI", true, "preparacion"},
        {"fallida al marcar sus líneas, con TicketBAI", true, "marca"},
        {"firma rechazada", true, "firma"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const char* t : {"COBRO", "FACTURA", "LALBARAN", "ALBARAN"})
            Ejecutar(QStringLiteral("DELETE FROM ") + t);
        generales["TieneTicketBAI"] = caso.ticketBAI ? "SI" : "NO";
        servicios->errorFirma.clear();
        servicios->enviadas.clear();
        const bool alPreparar = QByteArray(caso.fallo) == "preparacion";
        for (int n = 1; n <= 4; ++n) {
            if (n == 2 && alPreparar)
                Nota(960 + n, {{10, 21}, {10, 10}, {10, 4}, {10, 0}});
            else
                Nota(960 + n, {{10, 21}});
        }
        auto m = Motor();
        for (int n = 1; n <= 4; ++n)
            Seleccion(*m, 1000 + n, {960 + n});
        m->PrepararFacturas();
        int vistos = 0;
        m->PuntoControl = [&](const char* p) {
            if (QByteArray(p) == "firma")
                servicios->errorFirma.clear();
            if (QByteArray(p) != caso.fallo || ++vistos != 2)
                return;
            if (QByteArray(p) == "firma")
                servicios->errorFirma = "Error: firma rechazada";
            else
                throw std::runtime_error("fallo inyectado");
        };
        QString informe;
        m->ActualizarFacturas("Normal", informe);

        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 3) << qPrintable(informe);
        EXPECT_EQ(Contar("SELECT MIN(NumeroFactura) FROM FACTURA"), 1001);
        EXPECT_EQ(Contar("SELECT MAX(NumeroFactura) FROM FACTURA"), 1003);
        QList<int> reales;
        for (const auto& [preparado, factura] : m->TMPFactura)
            reales << factura.NumeroFacturaReal;
        EXPECT_EQ(reales, (QList<int>{1001, -1, 1002, 1003}));
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 962 "
                         "AND COALESCE(NumeroFactura, 0) <> 0"),
                  0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 963 AND NumeroFactura = 1002"), 1);

        // The failed invoice is named by its note; every number the report names was written.
        EXPECT_TRUE(informe.contains("La factura del albarán 962 (cliente 1)")) << qPrintable(informe);
        for (int n : NumerosDelInforme(informe))
            EXPECT_TRUE(n >= 1001 && n <= 1003) << n << ": " << qPrintable(informe);
        if (caso.ticketBAI) {
            EXPECT_EQ(servicios->enviadas, (QStringList{"1001:Enviar", "1002:Enviar", "1003:Enviar"}));
            EXPECT_EQ(NumerosDelInforme(informe), (QList<int>{1001, 1002, 1003})) << qPrintable(informe);
        }
    }
}

// The plain invoices of a group are written together, one statement per table. When one of
// them cannot be written (a line another workstation invoiced after the preparation, a number
// it took), the group's statements are undone and its invoices written one at a time: only
// that invoice is left out or moved on, and the numbers stay without a gap.
TEST_P(MotorFacturacion, UnaFacturaQueFallaEnElGrupoNoArrastraALasDemas)
{
    struct Caso {
        const char* nombre;
        const char* antes;         // what another workstation writes after the preparation
        QList<int> reales;         // the number each of the five invoices is written under
        const char* enElInforme;   // empty: the report stays empty
    };
    const Caso casos[] = {
        {"todas juntas", "", {1001, 1002, 1003, 1004, 1005}, ""},
        {"una línea facturada entretanto", "UPDATE LALBARAN SET NumeroFactura = 77 WHERE NumeroAlbaran = 973",
         {1001, 1002, -1, 1003, 1004}, "La línea 1 del albarán 973 ya está facturada"},
        {"la última línea de un albarán facturada entretanto",
         "UPDATE LALBARAN SET NumeroFactura = 77 WHERE NumeroAlbaran = 973 AND Linea = 2",
         {1001, 1002, -1, 1003, 1004}, "La línea 2 del albarán 973 ya está facturada"},
        {"un número tomado entretanto", "INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (1003, 1)",
         {1001, 1002, 1004, 1005, 1006}, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const char* t : {"COBRO", "FACTURA", "LALBARAN", "ALBARAN"})
            Ejecutar(QStringLiteral("DELETE FROM ") + t);
        for (int n = 1; n <= 5; ++n)
            Nota(970 + n, {{10.0 * n, 21}, {1, 21}});
        auto m = Motor();
        m->FacturasPorGrupo = 10;
        for (int n = 1; n <= 5; ++n)
            Seleccion(*m, 1000 + n, {970 + n});
        m->PrepararFacturas();
        if (*caso.antes)
            Ejecutar(caso.antes);
        QString informe;
        m->ActualizarFacturas("Normal", informe);
        QList<int> reales;
        for (const auto& [preparado, factura] : m->TMPFactura)
            reales << factura.NumeroFacturaReal;
        EXPECT_EQ(reales, caso.reales) << qPrintable(informe);
        if (*caso.enElInforme)
            EXPECT_TRUE(informe.contains(caso.enElInforme)) << qPrintable(informe);
        else
            EXPECT_TRUE(informe.isEmpty()) << qPrintable(informe);
        // Each written invoice whole: its header, its two lines, its bill for its total.
        const int grabadas = int(std::count_if(reales.begin(), reales.end(), [](int r) { return r > 0; }));
        for (int i = 0; i < 5; ++i) {
            if (reales[i] <= 0)
                continue;
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = ?", {reales[i]}), 2) << reales[i];
            EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = ?", {reales[i]}),
                             (10.0 * (i + 1) + 1) * 1.21)
                << reales[i];
            EXPECT_DOUBLE_EQ(Valor("SELECT SUM(Importe) FROM COBRO WHERE NumeroEfecto = ?", {reales[i]}),
                             (10.0 * (i + 1) + 1) * 1.21)
                << reales[i];
        }
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), grabadas);
        EXPECT_FALSE(Empresa().InTransaction());
    }
}

// A group's headers go into their columns by place, an invoice written alone by name (its
// header as a map of named values): the same prepared invoices written both ways give the same
// rows, every column of every header and of its bills, whatever the notes carry (notes joined in
// one invoice, three rates, charges, rectified numbers, an invoicing address, another customer,
// a value the note leaves null, withholding).
TEST_P(MotorFacturacion, CabecerasDelGrupoComoLasEscritasUnaAUna)
{
    const auto preparar = [this] {
        for (const char* t : {"COBRO", "FACTURA", "LALBARAN", "ALBARAN", "DIRCCION"})
            Ejecutar(QStringLiteral("DELETE FROM ") + t);
        Nota(981, {{100, 21}, {50, 10}}, 1, "2026-03-03");
        Nota(982, {{20, 10}}, 1, "2026-03-05");
        Nota(983, {{30, 21}}, 2, "2026-03-07");
        Nota(984, {{12.34, 21}, {0.01, 10}}, 1, "2026-03-08");
        Ejecutar("UPDATE ALBARAN SET TipoPortes = 'En Factura', ImportePortes = 7, Seguros = 1.5, DtoComercial = 10, "
                 "NumeroFacturaRectificada = '12' WHERE NumeroAlbaran = 981");
        Ejecutar("UPDATE ALBARAN SET ImporteEmbalaje = 2.25, DtoPPago = 5, NumeroFacturaRectificada = '15', "
                 "CodigoDireccionEnvio = 'E1' WHERE NumeroAlbaran = 982");
        Ejecutar("UPDATE ALBARAN SET Nombre = NULL, PorcentajeRetencionIRPF = 15 WHERE NumeroAlbaran = 984");
        Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion, CIF) VALUES "
                 "(1, 'Factura', '1', 'Facturación', 'Calle 1', 'B99999999')");
        auto m = Motor();
        Seleccion(*m, 1001, {981, 982});
        Seleccion(*m, 1002, {983}, 2);
        Seleccion(*m, 1003, {984});
        m->PrepararFacturas();
        return m;
    };
    const auto escritas = [this] {
        return Filas("SELECT * FROM FACTURA ORDER BY NumeroFactura") + "\n--\n" +
               Filas("SELECT * FROM COBRO ORDER BY NumeroEfecto, NumeroOrden") + "\n--\n" +
               Filas("SELECT NumeroAlbaran, Linea, NumeroFactura FROM LALBARAN ORDER BY NumeroAlbaran, Linea");
    };
    auto juntas = preparar();
    QString informe;
    juntas->ActualizarFacturas("Normal", informe);
    ASSERT_TRUE(informe.isEmpty()) << qPrintable(informe);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 3);
    const QString enGrupo = escritas();
    // Every value the prepared header holds of a FACTURA column is in its row as written.
    const QStringList columnas = ColumnasDeTabla(Empresa(), "FACTURA");
    for (const auto& [numero, factura] : juntas->TMPFactura) {
        const QVariantMap cabecera = factura.Campos.Mapa();
        const TSqlResult fila = Empresa().Execute("SELECT * FROM FACTURA WHERE NumeroFactura = ?", {numero});
        ASSERT_TRUE(fila.ok && fila.rows.size() == 1) << qPrintable(fila.error);
        int puestas = 0;
        for (int k = 0; k < fila.columns.size(); ++k) {
            const QString nombre = fila.columns[k].name.toUpper();
            const QVariant puesto = cabecera.value(nombre);
            // A null text (a tax key not given) is written as a null.
            const bool nulo = puesto.isNull() || (puesto.typeId() == QMetaType::QString && puesto.toString().isNull());
            if (nulo || nombre == "NUMEROFACTURA")
                continue;
            ++puestas;
            EXPECT_FALSE(fila.rows[0][k].isNull()) << numero << " " << qPrintable(nombre);
        }
        EXPECT_GT(puestas, 40) << numero;
        EXPECT_GT(columnas.size(), puestas);
    }
    // In the caller's transaction the engine writes each invoice alone, by its named values.
    auto unaAUna = preparar();
    EXPECT_EQ(EnTransaccionDelLlamador([&] {
                  unaAUna->ActualizarFacturas("Normal", informe);
                  return informe;
              }),
              "");
    EXPECT_EQ(escritas(), enGrupo);
}

// A group marks a note's lines by stretches of consecutive lines: each stretch holds only the
// lines its invoice took, whether the note's other lines go to another invoice of the group or
// to none, and whatever order the invoice holds them in.
TEST_P(MotorFacturacion, CadaLineaSeMarcaConSuFacturaYSoloLasElegidas)
{
    struct Caso {
        const char* nombre;
        QList<QList<int>> facturas; // the lines of note 990 each invoice takes, invoices 1001 on
    };
    const Caso casos[] = {
        {"todas en una", {{1, 2, 3, 4, 5, 6}}},
        {"con huecos", {{1, 2, 4, 5}}},
        {"sueltas", {{2, 6}}},
        {"repartidas entre dos", {{1, 2, 3}, {4, 5, 6}}},
        {"alternas entre dos", {{1, 3, 5}, {2, 4, 6}}},
        {"en desorden", {{6, 1, 2}, {4}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const char* t : {"COBRO", "FACTURA", "LALBARAN", "ALBARAN"})
            Ejecutar(QStringLiteral("DELETE FROM ") + t);
        Nota(990, {{1, 21}, {2, 21}, {3, 21}, {4, 21}, {5, 21}, {6, 21}});
        auto m = Motor();
        QMap<int, int> esperada; // line -> invoice
        for (int i = 0; i < caso.facturas.size(); ++i) {
            TfFACTFAC3::TFilaTemporal f;
            f.NumeroFactura = 1001 + i;
            f.CodigoCliente = f.CodigoClienteFactura = 1;
            m->Temporal << f;
            f.NumeroAlbaran = 990;
            m->Temporal << f;
            for (int linea : caso.facturas[i]) {
                TfFACTFAC3::TFilaTemporal l = f;
                l.Linea = linea;
                l.Importe = TImporte::DeDouble(linea);
                m->Temporal << l;
                esperada[linea] = 1001 + i;
            }
        }
        m->PrepararFacturas();
        QString informe;
        // Each invoice takes its number once: written with its group, not again one at a time
        // after the group's statements failed.
        int numeros = 0;
        m->PuntoControl = [&](const char* p) { numeros += QByteArray(p) == "numero" ? 1 : 0; };
        m->ActualizarFacturas("Normal", informe);
        EXPECT_TRUE(informe.isEmpty()) << qPrintable(informe);
        EXPECT_EQ(numeros, caso.facturas.size());
        const TSqlResult r =
            Empresa().Execute("SELECT Linea, COALESCE(NumeroFactura, 0) FROM LALBARAN WHERE NumeroAlbaran = 990 ORDER BY Linea");
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ASSERT_EQ(r.rows.size(), 6);
        for (const auto& fila : r.rows)
            EXPECT_EQ(fila[1].toInt(), esperada.value(fila[0].toInt(), 0)) << "línea " << fila[0].toInt();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), caso.facturas.size());
    }
}

INSTANTIATE_FOR_ENGINES(MotorFacturacion);
// A workstation killed in the middle of a batch: every invoice of a committed group stays
// signed and chained, nothing of the uncommitted group stays, and the next run goes on.
TEST_P(OtroPuesto, UnPuestoMuertoAMitadDeLoteConservaLosGruposConfirmados)
{
    generales["TieneTicketBAI"] = "SI";
    for (int n = 1; n <= 4; ++n)
        Nota(850 + n, {{10, 21}});
    auto base = Motor();
    for (int n = 1; n <= 4; ++n)
        Seleccion(*base, n, {850 + n});
    const QList<TfFACTFAC3::TFilaTemporal> seleccion = base->Temporal;
    for (const char* paso : {"cabecera", "firma", "confirmar"}) {
        SCOPED_TRACE(paso);
        Ejecutar("DELETE FROM COBRO");
        Ejecutar("DELETE FROM FACTURA");
        Ejecutar("UPDATE LALBARAN SET NumeroFactura = 0");
        const pid_t hijo = Hijo([&](TfFACTFAC3& m) {
            m.FacturasPorGrupo = 2;
            m.Temporal = seleccion;
            m.PrepararFacturas();
            int vistos = 0;
            // Killed at the step of the fourth invoice, in the second group.
            m.PuntoControl = [&](const char* p) {
                if (std::strcmp(p, paso) == 0 && ++vistos == 4)
                    std::raise(SIGKILL);
            };
            QString informe;
            m.ActualizarFacturas("Normal", informe);
        });
        EXPECT_EQ(Esperar(hijo), -SIGKILL);
        EXPECT_EQ(CadenaFacturas(), "1,F1,0;2,F2,1");
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0"), 2);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 2);
    }
}

INSTANTIATE_FOR_ENGINES(OtroPuesto);

// The tax keys the engine writes are values the tax authority's own invoice schema enumerates.
TEST(ClavesFiscalesMotor, EnumeradasPorElEsquemaTicketBAI)
{
    QFile f(TARVELO_SOURCE_DIR "/data/xsd/ticketbai/ticketbaiv1-2-2.xsd");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader x(&f);
    QHash<QString, QStringList> tipos;
    QString tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("simpleType"))
            tipo = x.attributes().value("name").toString();
        else if (x.isStartElement() && x.name() == QLatin1String("enumeration"))
            tipos[tipo] << x.attributes().value("value").toString();
    }
    ASSERT_FALSE(x.hasError()) << qPrintable(x.errorString());
    for (const QString& v : {ClavesFiscales::ExencionE1, ClavesFiscales::ExencionE2, ClavesFiscales::ExencionE5})
        EXPECT_TRUE(tipos["CausaExencionType"].contains(v)) << qPrintable(v);
    for (const QString& v : {ClavesFiscales::NoSujetaOT, ClavesFiscales::NoSujetaRL})
        EXPECT_TRUE(tipos["CausaNoSujetaType"].contains(v)) << qPrintable(v);
    EXPECT_TRUE(tipos["ClaveTipoFacturaType"].contains(ClavesFiscales::TipoFacturaR2));
}
