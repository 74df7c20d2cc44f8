// Invoicing beyond the single note, on both engines: notes written by GenerarAlbaran invoiced
// end to end, the checks before invoicing, provisional invoices made final, rectifying
// invoices, the VAT-rate function and the chain shared by the companies of one group.
#include "MotorFacturacionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/Reloj.h"
#include "sales/engine/ServiciosTributariosTicketBAI.h"
#include "sales/engine/TMDFacturacion.h"
#include "tax/services/ComprobacionExterna.h"
#include "tax/services/ServidorTributario.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <stdexcept>

class FacturaDefinitiva : public MotorFacturacion
{
protected:
    void SetUp() override
    {
        MotorFacturacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Articulo("P");
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (4, 4, 'Facturas Rectificativas')");
    }

    // A note of customer 1 through the record-text writer: its lines of article P with stock
    // movements, complete for a tax authority.
    int NotaGenerada(const QString& lineas = "Linea=1|CodigoArticulo=P|Descripcion=Pieza|Cantidad=2|Precio=5|Importe=10|"
                                             "PorcentajeIVA=21\r\nLinea=2|CodigoArticulo=P|Descripcion=Pieza|Cantidad=1|"
                                             "Precio=3|Importe=3|PorcentajeIVA=21")
    {
        const int n = facturacion->GenerarAlbaran("NumeroAlbaran=100\r\nFecha=10/03/2026\r\nCodigoCliente=1\r\nCodigoMoneda=1\r\nCambio=1\r\n"
                                           "CodigoFPago=1\r\nNombre=Cliente Uno\r\nCIF=B12345674\r\nCodigoPais=ES\r\n"
                                           "Direccion=Calle Mayor 1\r\nCodigoPostal=20001",
                                           lineas, "Silenciosa");
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        EXPECT_GT(n, 0) << qPrintable(textos.join(" / "));
        return n;
    }

    void TearDown() override
    {
        if (m_tbai) {
            TRegistroModulos::Instance().Instancia(QStringLiteral("TMDTicketBAI")) = nullptr;
            TRegistroModulos::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
            officialschemas::SetFolder({});
            m_tbai.reset();
            m_almacen.reset();
        }
        MotorFacturacion::TearDown();
    }

    // The services' addresses of the TicketBAI settings: none reached unless a test serves them.
    QString direcciones = "URLKontsulta=https://127.0.0.1:9/kontsulta\r\n";

    // The program's TicketBAI module for an Araba company, signing with the helper library's
    // test certificate, registered for the engine's tax services until the test ends.
    TMDTicketBAI& ModuloTicketBAI()
    {
        for (const char* t : {"BLOBTAB", "LOGSII", "RELACION"})
            Tabla(QString::fromLatin1(t));
        m_almacen = std::make_unique<TAlmacenDemo>();
        officialschemas::SetFolder(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
        generales["TieneTicketBAI"] = "SI";
        generales["OrganismoTributario"] = "Araba";
        // The workstation's signing certificate: the helper library's test one.
        Ejecutar("UPDATE PARAGENE SET HuellaDigitalCertificado = 'Demo', CIF = 'B12345674', RazonSocial = 'Empresa'");
        modulo->ParamGeneralesAfterPost();
        m_tbai = std::make_unique<TMDTicketBAI>(nullptr, sesion->Database, modulo.get());
        m_tbai->ParametroGeneral = [this](const QString& n) { return generales.value(n); };
        m_tbai->HuellaCertificadoFirma = [] { return QStringLiteral("Demo"); };
        m_tbai->CfgOrganismoTributario = [this] {
            return "[TBAI]\r\nVersion=1.2\r\nURLPoliticaFirma=" + kPoliticaTBAI + "\r\nHashPoliticaFirma=" +
                   kHashPoliticaTBAI +
                   "\r\nLicenciaTBAI=TBAIARbjjMClHKH00849\r\nNIFEntidadDesarrolladora=B12345674\r\n"
                   "NombreSoftware=Tarvelo\r\nVersionSoftware=Tarvelo 1.0\r\nIdInstalacion=ABCDEFGH12\r\n"
                   "URLQRAraba=https://ticketbai.araba.eus/TBAI/QRTBAI/\r\n" + direcciones;
        };
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDTicketBAI")) = m_tbai.get();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        return *m_tbai;
    }

    // A provisional invoice of the note, written by the engine.
    int Provisional(int nota)
    {
        auto m = Motor();
        Seleccion(*m, 1001, {nota});
        m->PrepararFacturas();
        QString r;
        m->ActualizarFacturas("Provisional", r);
        return m->TMPFactura.at(1001).NumeroFacturaReal;
    }

private:
    std::unique_ptr<TAlmacenDemo> m_almacen;
    std::unique_ptr<TMDTicketBAI> m_tbai;
};

TEST_P(FacturaDefinitiva, AlbaranGeneradoFacturadoDePrincipioAFin)
{
    generales["TieneTicketBAI"] = "SI";
    const int nota = NotaGenerada();
    ASSERT_GT(nota, 0);
    QString msg;
    const int n = Motor()->FacturacionAutomatica(nota, msg);
    ASSERT_EQ(n, 1001) << qPrintable(msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1001"), 15.73);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = ? AND NumeroFactura = 1001", {nota}), 2);
    EXPECT_DOUBLE_EQ(Valor("SELECT Importe FROM COBRO WHERE NumeroEfecto = 1001"), 15.73);
    EXPECT_EQ(Leer("SELECT FirmaFactura FROM FACTURA WHERE NumeroFactura = 1001").toString(), "F1001");
    EXPECT_EQ(servicios->enviadas, QStringList{"1001:Enviar"});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = ? AND TipoMovimiento = 'SV'", {nota}), 2);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());

    // A fault at each step of another note's invoice leaves nothing of it and the number free.
    const int otra = NotaGenerada();
    for (const char* paso : {"numero", "cabecera", "marca", "vencimientos", "encadenamiento", "firma", "confirmar"}) {
        SCOPED_TRACE(paso);
        auto m = Motor();
        m->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        EXPECT_LE(m->FacturacionAutomatica(otra, msg), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = ? AND COALESCE(NumeroFactura, 0) <> 0", {otra}), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 1);
        EXPECT_FALSE(ModuloDatos->LockTableActivo());
    }
    EXPECT_EQ(Motor()->FacturacionAutomatica(otra, msg), 1002) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1002"), 1001);
}

// The company's VAT rates as the database function answers them, the same on both engines.
TEST_P(FacturaDefinitiva, TiposIVADeLaEmpresa)
{
    const TSqlResult r = Empresa().Execute(
        "SELECT TipoIVA, PorcentajeIVA, PorcentajeRgo FROM dbo.fnTelvan_TiposIVA() ORDER BY TipoIVA");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QStringList filas;
    for (const auto& f : r.rows)
        filas << QString("%1:%2/%3").arg(f[0].toInt()).arg(f[1].toDouble()).arg(f[2].toDouble());
    EXPECT_EQ(filas, (QStringList{"1:21/5.2", "2:10/1.4", "3:4/0.5"}));
}

TEST_P(FacturaDefinitiva, ComprobacionesDeLaEmpresa)
{
    generales["RazonSocial"] = "";
    EXPECT_EQ(facturacion->ValidacionPreviaFacturacionGeneral(), ""); // no tax authority: no checks
    generales["TieneTicketBAI"] = "SI";
    generales["CIF"] = "12-34";
    generales["OrganismoTributario"] = "Bizkaia-140";
    const QString l = facturacion->ValidacionPreviaFacturacionGeneral();
    EXPECT_TRUE(l.contains("$Error$ - Debe rellenar los parámetros globales de empresa con su Razón Social."));
    EXPECT_TRUE(l.contains("El CIF de los parámetros globales de empresa no es válido."));
    EXPECT_TRUE(l.contains("con el Código de Epígrafe."));
    EXPECT_FALSE(l.contains("Organismo Tributario")); // Bizkaia signs with one certificate
    facturacion->DatoCertificado = [](const QString&) { return QString(); };
    EXPECT_TRUE(facturacion->ValidacionPreviaFacturacionGeneral().contains("Huella para la Firma Electrónica"));
    EXPECT_FALSE(facturacion->ValidacionPreviaFacturacionGeneral("DesactivarValidacionCertificados").contains("Huella"));
}

TEST_P(FacturaDefinitiva, ComprobacionesDelAlbaran)
{
    generales["TieneTicketBAI"] = "SI";
    Tabla("DIRCCION");
    Ejecutar("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('GR', 'Grecia', 'GR'), ('DE', 'Alemania', 'DE')");
    struct Caso
    {
        const char* nombre;
        QString cambio; // SQL run before the check (":n" is the note)
        QString hallazgo; // expected in the lines; empty: no finding at all
    };
    const QList<Caso> casos = {
        {"completo", "", ""},
        {"sin clave de país", "UPDATE CLIENTE SET Origen = 'Intracomunitario', ClaveIdPaisResidencia = '' WHERE Codigo = 1",
         "$Error$ - <b>C.Cliente: </b>"},
        {"sin CIF", "UPDATE ALBARAN SET CIF = '' WHERE NumeroAlbaran = :n", "Debe introducir el campo"},
        {"CIF erróneo", "UPDATE ALBARAN SET CIF = 'B12345675' WHERE NumeroAlbaran = :n", "$Error$ - <b>N.Albarán"},
        {"CIF francés con clave 2",
         "UPDATE CLIENTE SET Origen = 'Intracomunitario', ClaveIdPaisResidencia = '2' WHERE Codigo = 1; "
         "UPDATE ALBARAN SET CIF = 'FR12345678901', CodigoPais = 'FR' WHERE NumeroAlbaran = :n",
         ""},
        {"CIF de otro país", "UPDATE CLIENTE SET Origen = 'Intracomunitario', ClaveIdPaisResidencia = '2' WHERE Codigo = 1; "
                             "UPDATE ALBARAN SET CIF = 'DE123456789', CodigoPais = 'FR' WHERE NumeroAlbaran = :n",
         "$Warning$ - <b>C.Cliente: </b>"},
        {"Grecia es EL", "UPDATE CLIENTE SET Origen = 'Intracomunitario', ClaveIdPaisResidencia = '2' WHERE Codigo = 1; "
                         "UPDATE ALBARAN SET CIF = 'EL123456789', CodigoPais = 'GR' WHERE NumeroAlbaran = :n",
         ""},
        {"sin código postal", "UPDATE ALBARAN SET CodigoPostal = '' WHERE NumeroAlbaran = :n", "Código Postal"},
        {"sin nombres", "UPDATE ALBARAN SET Nombre = '', RazonSocial = '' WHERE NumeroAlbaran = :n",
         "Razón Social o Nombre o ambas"},
        {"dirección de facturación",
         "INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, CIF, CodigoPostal, Direccion, CodigoPais) "
         "VALUES (1, 'Factura', '1', 'Otro', 'B12345674', '', 'Calle 2', 'ES')",
         "Código Postal"},
        {"extracomunitario con IVA", "UPDATE CLIENTE SET Origen = 'Extracomunitario', ClaveIdPaisResidencia = '1' WHERE Codigo = 1",
         "no puede llevar IVA"},
        {"IVA no admitido", "UPDATE LALBARAN SET PorcentajeIVA = 7 WHERE NumeroAlbaran = :n AND Linea = 1", "Porcentaje de IVA"},
        {"recargo no admitido", "UPDATE LALBARAN SET PorcentajeRgo = 1.4 WHERE NumeroAlbaran = :n AND Linea = 1",
         "Porcentaje de Recargo"},
        {"recargo admitido", "UPDATE LALBARAN SET PorcentajeRgo = 5.2 WHERE NumeroAlbaran = :n AND Linea = 1", ""},
        {"sin descripción", "UPDATE LALBARAN SET Descripcion = ' ' WHERE NumeroAlbaran = :n", "Descripción"},
        {"sin precio", "UPDATE LALBARAN SET Precio = 0 WHERE NumeroAlbaran = :n", "Cantidad/Precio"},
        {"sin moneda", "UPDATE ALBARAN SET CodigoMoneda = 0 WHERE NumeroAlbaran = :n", "Debe asignar moneda al albarán."},
        {"rectificativa sin factura", "UPDATE ALBARAN SET NumeroFacturaRectificada = '' WHERE NumeroAlbaran = :n; "
                                      "UPDATE SERIE SET Funcion = 'Facturas Rectificativas' WHERE Codigo = 1",
         "Número de Factura Rectificada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int nota = NotaGenerada();
        ASSERT_GT(nota, 0);
        for (const QString& sql : c.cambio.split("; ", Qt::SkipEmptyParts))
            Ejecutar(QString(sql).replace(":n", QString::number(nota)));
        const QString l = facturacion->ValidacionPreviaAlbaran(nota, 1);
        if (c.hallazgo.isEmpty())
            EXPECT_EQ(l, "");
        else
            EXPECT_TRUE(l.contains(c.hallazgo)) << qPrintable(l);
        // Back to the complete company for the next case.
        Ejecutar("UPDATE CLIENTE SET Origen = 'Nacional', ClaveIdPaisResidencia = '' WHERE Codigo = 1");
        Ejecutar("UPDATE SERIE SET Funcion = 'Facturas' WHERE Codigo = 1");
        Ejecutar("DELETE FROM DIRCCION");
    }
    // A wrong check character is only a warning when the company unblocks it.
    Parametro("ModoValidacionFacturas", "DesbloquearValidacion(CIF)");
    const int nota = NotaGenerada();
    Ejecutar("UPDATE ALBARAN SET CIF = 'B12345675' WHERE NumeroAlbaran = ?", {nota});
    EXPECT_TRUE(facturacion->ValidacionPreviaAlbaran(nota, 1).startsWith("$Warning$"));
}

TEST_P(FacturaDefinitiva, InformeUnaVezEscapadoYLineasMaximas)
{
    generales["TieneTicketBAI"] = "SI";
    Ejecutar("UPDATE CLIENTE SET Origen = 'Intracomunitario', ClaveIdPaisResidencia = '' WHERE Codigo = 1");
    const int a = NotaGenerada(), b = NotaGenerada();
    Ejecutar("UPDATE ALBARAN SET CIF = '<script>x</script>' WHERE NumeroAlbaran = ?", {a});
    QList<TMDFacturacion::TFilaSeleccion> seleccion;
    for (int nota : {a, b})
        seleccion << TMDFacturacion::TFilaSeleccion{1001, 1, nota, 0} << TMDFacturacion::TFilaSeleccion{1001, 1, nota, 1};
    const QString html = HtmlInformeValidacion(facturacion->ValidacionPreviaFacturacionProvisional(seleccion), "Informe");
    EXPECT_EQ(html.count("Clave de Id en País de Residencia"), 1) << qPrintable(html); // two notes, one finding
    EXPECT_FALSE(html.contains("<script>"));
    // 975 lines per invoice at most.
    for (int lineas : {975, 976}) {
        QList<TMDFacturacion::TFilaSeleccion> s;
        for (int i = 1; i <= lineas; ++i)
            s << TMDFacturacion::TFilaSeleccion{2001, 9, 0, i};
        EXPECT_EQ(facturacion->ValidacionPreviaFacturacionProvisional(s).contains("N.Factura: "), lineas == 976);
    }
}

TEST_P(FacturaDefinitiva, ComprobacionesDeLaFacturaProvisional)
{
    // A domestic base at 0 % without exemption cause: an error for operations before the first
    // E1 day, a warning from that day on.
    for (const auto& [fecha, marca] : QList<std::pair<QString, QString>>{{"2024-09-30", "$Error$"}, {"2024-10-01", "$Warning$"}}) {
        SCOPED_TRACE(qPrintable(fecha));
        const int nota = NotaGenerada("Linea=1|CodigoArticulo=P|Descripcion=Pieza|Cantidad=1|Precio=100|Importe=100|PorcentajeIVA=0");
        Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = ?", {fecha, nota});
        const int p = Provisional(nota);
        ASSERT_GT(p, 0);
        Ejecutar("UPDATE FACTURA2 SET CausaExencion = '', NBaseNoSujeta = 0, CausaBaseNoSujeta = '', Fecha = '2024-10-15' WHERE NumeroFactura = ?", {p});
        const QString l = facturacion->ValidacionPreviaFactura(p);
        EXPECT_TRUE(l.contains(marca + " - <b>N.Factura Provisional: </b>")) << qPrintable(l);
        EXPECT_TRUE(l.contains("Exención") || l.contains("0% IVA"));
        Ejecutar("DELETE FROM FACTURA2");
        Ejecutar("UPDATE LALBARAN SET NumeroFacturaProvisional = 0");
    }
    // An operation after the invoice's date.
    const int nota = NotaGenerada();
    Ejecutar("UPDATE ALBARAN SET Fecha = '2026-05-02' WHERE NumeroAlbaran = ?", {nota});
    const int p = Provisional(nota);
    Ejecutar("UPDATE FACTURA2 SET Fecha = '2026-05-01' WHERE NumeroFactura = ?", {p});
    EXPECT_TRUE(facturacion->ValidacionPreviaFactura(p).contains("Fecha de Operación"));
}

TEST_P(FacturaDefinitiva, ProvisionalPasaADefinitiva)
{
    generales["TieneTicketBAI"] = "SI";
    const int nota = NotaGenerada();
    const int p = Provisional(nota);
    ASSERT_GT(p, 0);
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (1001, 1)"); // another workstation's
    QString msg;
    EXPECT_EQ(facturacion->ActualizarFactura(p, msg), 1002) << qPrintable(msg);
    EXPECT_EQ(msg, "$MSGSERVICIO$N.Factura 1002 Enviado-Correcto");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 1002 AND NumeroFacturaProvisional = 0"), 2);
    EXPECT_DOUBLE_EQ(Valor("SELECT Importe FROM COBRO WHERE NumeroEfecto = 1002"), 15.73);
    EXPECT_EQ(Leer("SELECT FirmaFactura FROM FACTURA WHERE NumeroFactura = 1002").toString(), "F1002");
    EXPECT_FALSE(ModuloDatos->LockTableActivo());
    // Its lines are gone: nothing more is made of it.
    EXPECT_EQ(facturacion->ActualizarFactura(p, msg), 0);
    EXPECT_EQ(msg, "Error: Factura sin líneas de albarán asociadas");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());
}

TEST_P(FacturaDefinitiva, ProvisionalConUnFalloNoDejaNada)
{
    generales["TieneTicketBAI"] = "SI";
    const int p = Provisional(NotaGenerada());
    ASSERT_GT(p, 0);
    for (const char* paso : {"numero", "cabecera", "encadenamiento", "lineas", "vencimientos", "firma", "confirmar"}) {
        SCOPED_TRACE(paso);
        facturacion->PuntoControl = [paso](const char* x) {
            if (QByteArray(x) == paso)
                throw std::runtime_error("fallo inyectado");
        };
        QString msg;
        EXPECT_EQ(facturacion->ActualizarFactura(p, msg), 0);
        EXPECT_TRUE(msg.startsWith("Error: ")) << qPrintable(msg);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM COBRO"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = ?", {p}), 2);
        EXPECT_FALSE(ModuloDatos->LockTableActivo());
    }
    facturacion->PuntoControl = nullptr;
    servicios->errorFirma = "Error: firma rechazada";
    QString msg;
    EXPECT_EQ(facturacion->ActualizarFactura(p, msg), 0);
    EXPECT_EQ(msg, "Error: firma rechazada");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_TRUE(servicios->enviadas.isEmpty());
}

TEST_P(FacturaDefinitiva, RectificativaPorDiferenciasYSustitucion)
{
    const int a = NotaGenerada(), b = NotaGenerada(), c = NotaGenerada();
    auto m = Motor();
    Seleccion(*m, 1001, {a, b});
    Seleccion(*m, 1002, {c});
    m->PrepararFacturas();
    QString r;
    m->ActualizarFacturas("Normal", r);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura IN (1001, 1002)"), 2) << qPrintable(r);
    const double total = Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1001");
    const double total2 = Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 1002");

    const QString p = facturacion->GenerarFacturaProvisionalRectificativa(
        1001, "Fecha=20/03/2026\r\nHora=12:00:00\r\nSerie=4", "Modalidad=Normal,Negativa");
    ASSERT_EQ(p, "4001");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN WHERE NumeroFacturaRectificada = '1001' AND "
                     "TipoFacturaRectificativa = 'Diferencias' AND ClaveTipoFactura = 'R1'"),
              2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = 4001 AND Cantidad < 0 AND Importe < 0"), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO M JOIN LALBARAN L ON L.NumeroMovimiento = M.Numero "
                     "WHERE L.NumeroFacturaProvisional = 4001 AND M.TipoMovimiento = 'EDV'"),
              4);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA2 WHERE NumeroFactura = 4001"), -total);

    // Rectified once is rectified: while the credit note waits as a provisional invoice and once
    // it is final, a second rectification of either kind is refused and writes nothing.
    const int notas = Contar("SELECT COUNT(*) FROM ALBARAN"), movimientos = Contar("SELECT COUNT(*) FROM MOVIMTO");
    const auto otraVez = [&](const char* modalidad, const QString& rectificadora) {
        SCOPED_TRACE(modalidad);
        const int provisionales = Contar("SELECT COUNT(*) FROM FACTURA2");
        EXPECT_EQ(facturacion->GenerarFacturaProvisionalRectificativa(1001, "Fecha=21/03/2026\r\nHora=12:00:00\r\nSerie=4",
                                                                       modalidad),
                  "Error: La factura actual ya ha sido rectificada en la factura N." + rectificadora);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), notas);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), movimientos);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), provisionales);
    };
    otraVez("Modalidad=Normal,Negativa", "4001 (provisional)");
    otraVez("Modalidad=Provisional,Positiva", "4001 (provisional)");
    // Made final: a negative invoice whose bill is a payable.
    QString msg;
    EXPECT_EQ(facturacion->ActualizarFactura(4001, msg), 4001) << qPrintable(msg);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA WHERE NumeroFactura = 4001"), -total);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PAGO WHERE NumeroEfecto = 4001"), 1);
    // The provisional row goes once the final invoice holds its lines (as the window does).
    Ejecutar("DELETE FROM FACTURA2 WHERE NumeroFactura = 4001");
    otraVez("Modalidad=Normal,Positiva", "4001");
    // The credit note itself is no invoice to rectify.
    EXPECT_TRUE(facturacion->GenerarFacturaProvisionalRectificativa(4001, "Fecha=21/03/2026\r\nHora=12:00:00\r\nSerie=4",
                                                                     "Modalidad=Normal,Negativa")
                    .contains("es rectificativa"));

    // A failure leaves nothing: no note, no line, no movement, no provisional invoice.
    Averia("FACTURA2", "INSERT");
    EXPECT_TRUE(facturacion->GenerarFacturaProvisionalRectificativa(1002, "Fecha=22/03/2026\r\nHora=12:00:00\r\nSerie=4",
                                                                     "Modalidad=Normal,Negativa")
                    .startsWith("Error"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ALBARAN"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), movimientos);
    QuitarAveria("FACTURA2", "INSERT");

    // Substitution: the lines repeat without article, the amounts as they were.
    const QString sustitucion = facturacion->GenerarFacturaProvisionalRectificativa(
        1002, "Fecha=21/03/2026\r\nHora=12:00:00\r\nSerie=4", "Modalidad=Normal,Positiva");
    ASSERT_GT(sustitucion.toInt(), 0) << qPrintable(sustitucion);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = ? AND Importe > 0 AND "
                     "COALESCE(CodigoArticulo, '') = ''",
                     {sustitucion.toInt()}),
              2);
    EXPECT_DOUBLE_EQ(Valor("SELECT TotalFactura FROM FACTURA2 WHERE NumeroFactura = ?", {sustitucion.toInt()}), total2);
}

// Companies of one behaviour group share one chain: an invoice links to the latest unlinked
// signed invoice of any of them.
TEST_P(FacturaDefinitiva, CadenaCompartidaEntreEmpresas)
{
    generales["TieneTicketBAI"] = "SI";
    const QString otra = BaseEmpresa2({"FACTURA", "SERIE"});
    ASSERT_FALSE(HasFailure());
    Ejecutar("INSERT INTO " + otra + ".dbo.SERIE (Codigo, NumeroDigitos, Funcion) VALUES (5, 4, 'Facturas')");
    Ejecutar("INSERT INTO " + otra + ".dbo.FACTURA (NumeroFactura, Fecha, Hora, FirmaFactura) VALUES "
             "(5001, ?, '1899-12-30 00:00:01', 'F5001')",
             {QDateTime(Reloj::Hoy(), QTime(0, 0))});
    Tabla("EMPRESA");
    General().Execute("DELETE FROM EMPRESA");
    ASSERT_TRUE(General().Execute("INSERT INTO EMPRESA (Codigo, Nombre, Comportamiento) VALUES "
                                  "(0, 'Una', 'Grupo'), (2, 'Dos', 'Grupo'), (3, 'Tres', 'Otro')")
                    .ok);
    Nota(40, {{10, 21}});
    Nota(41, {{10, 21}});
    QString msg;
    ASSERT_EQ(Motor()->FacturacionAutomatica(40, msg), 1001) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1001"), 5001);
    ASSERT_EQ(Motor()->FacturacionAutomatica(41, msg), 1002) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1002"), 1001);
    General().Execute("DELETE FROM EMPRESA");
}

// The program's tax services over the TicketBAI module: the engine's invoice is signed by the
// real signer (the helper library's test certificate), its record stored with the invoice and
// the chain value set; only the sending is scripted.
TEST_P(FacturaDefinitiva, FirmaTicketBAIPorElAdaptador)
{
    class TEnvioGuion : public TServiciosTributariosTicketBAI
    {
    public:
        QString EnviarTicketBAI(int n, const QString& a) override
        {
            enviadas << QString("%1:%2").arg(n).arg(a);
            return {};
        }
        QStringList enviadas;
        // The script answers on the caller's thread.
        bool EnviarTrasFacturar(int, QString&) override { return false; }
    };
    ModuloTicketBAI();
    const auto servicios = std::make_shared<TEnvioGuion>();
    const int nota = NotaGenerada();
    auto m = Motor();
    m->EstablecerServiciosTributarios(servicios);
    QString msg;
    const int n = m->FacturacionAutomatica(nota, msg);
    auto segundo = Motor();
    segundo->EstablecerServiciosTributarios(servicios);
    QString msg2;
    const int n2 = segundo->FacturacionAutomatica(NotaGenerada(), msg2);
    ASSERT_EQ(n, 1001) << qPrintable(msg);
    EXPECT_FALSE(Leer("SELECT FirmaFactura FROM FACTURA WHERE NumeroFactura = 1001").toString().isEmpty());
    EXPECT_EQ(Leer("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = 1001").toString(), "Pendiente");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = '1001' AND "
                     "IdObjeto = 'TBAI'"),
              1);
    // The next invoice is signed after it and points to it.
    ASSERT_EQ(n2, 1002) << qPrintable(msg2);
    EXPECT_EQ(Contar("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 1002"), 1001);
    // The scripted sending left 1001 unregistered: 1002 waits for it instead of being sent.
    EXPECT_EQ(servicios->enviadas, (QStringList{"1001:Enviar"}));
}

// The engine sends each invoice after its commit only when every earlier record of its chain
// is registered: after invoice 2 failed (the service's fault, scripted here), invoice 3 stays
// pending, queued for the batch sending, and the report says why; once 2 is registered the next
// invoice is sent again.
TEST_P(FacturaDefinitiva, UnaFacturaEsperaALaAnteriorDeSuCadenaSinRegistrar)
{
    class TEnvioGuion : public TServiciosTributariosTicketBAI
    {
    public:
        QString EnviarTicketBAI(int n, const QString& a) override
        {
            enviadas << QString("%1:%2").arg(n).arg(a);
            if (n == falla)
                return QStringLiteral("Error: el servicio no ha devuelto respuesta (HTTP 500)");
            aceptar(n);
            return QStringLiteral("Recibido");
        }
        void MostrarMsgEnviarTicketBAI(const QString& t) override { mostrado = t; }
        QStringList enviadas;
        // The script answers on the caller's thread.
        bool EnviarTrasFacturar(int, QString&) override { return false; }
        QString mostrado;
        int falla = 0;
        std::function<void(int)> aceptar;
    };
    ModuloTicketBAI();
    const auto servicios = std::make_shared<TEnvioGuion>();
    servicios->aceptar = [this](int n) {
        Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto' WHERE NumeroFactura = ?", {n});
    };
    servicios->falla = 1002;
    const auto facturar = [&] {
        auto m = Motor();
        m->EstablecerServiciosTributarios(servicios);
        QString msg;
        const int n = m->FacturacionAutomatica(NotaGenerada(), msg);
        EXPECT_GT(n, 0) << qPrintable(msg);
        return n;
    };
    EXPECT_EQ(facturar(), 1001);
    EXPECT_EQ(facturar(), 1002);
    EXPECT_EQ(facturar(), 1003);
    EXPECT_EQ(servicios->enviadas, (QStringList{"1001:Enviar", "1002:Enviar"}));
    EXPECT_EQ(Leer("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = 1003").toString(), "Pendiente");
    EXPECT_TRUE(servicios->mostrado.contains("N.Factura 1003 queda pendiente de envío: la factura anterior 1002 de su "
                                             "cadena no está registrada en la Hacienda (Pendiente)"))
        << qPrintable(servicios->mostrado);
    // Invoice 2 accepted (and 3 after it, as the batch sends them): the chain goes on at once.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto' WHERE NumeroFactura IN (1002, 1003)");
    EXPECT_EQ(facturar(), 1004);
    EXPECT_EQ(servicios->enviadas.last(), "1004:Enviar");
}

// Invoicing never waits on the authority: with the service holding its answer for seconds, the
// invoicing call returns at once with the invoice committed and "Pendiente"; its record goes
// from the event loop, its request off this thread, and is registered when the service answers.
// The next invoice of the chain, made while the first is on its way, waits behind it and is
// sent after it.
TEST_P(FacturaDefinitiva, FacturarNoEsperaAlServicioYLaCadenaSeEnviaDespues)
{
    // The service trusts the test certificate of the module's certificate store.
    TMDTicketBAI& tbai = ModuloTicketBAI();
    TServidorTributario servidor;
    ASSERT_TRUE(servidor.Preparar());
    ASSERT_TRUE(servidor.Iniciar("tbai"));
    direcciones = "URLAlta=" + servidor.Url("alta") + "\r\nURLKontsulta=" + servidor.Url("kontsulta") + "\r\n";
    tbai.CAServidor = servidor.CA();
    tbai.HuellaCertificadoOrganismo = [] { return QStringLiteral("Demo"); };
    tbai.TiempoEsperaConexionMs = kPlazoRespuestaMs;
    tbai.TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
    servidor.Guion({"lento5"});
    const auto servicios = std::make_shared<TServiciosTributariosTicketBAI>();
    // The invoicing call alone is timed.
    const auto facturar = [&](qint64& ms) {
        const int nota = NotaGenerada();
        auto m = Motor();
        m->EstablecerServiciosTributarios(servicios);
        QString msg;
        QElapsedTimer reloj;
        reloj.start();
        const int n = m->FacturacionAutomatica(nota, msg);
        ms = reloj.elapsed();
        EXPECT_GT(n, 0) << qPrintable(msg);
        return n;
    };
    const auto situacion = [this](int n) {
        return Leer("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = ?", {n}).toString();
    };
    qint64 ms = 0;
    ASSERT_EQ(facturar(ms), 1001);
    EXPECT_LT(ms, 2000);
    EXPECT_FALSE(sesion->Database->InTransaction());
    EXPECT_EQ(situacion(1001), "Pendiente");
    EXPECT_EQ(servidor.Peticiones(), 0);

    // Once the service holds the first record, the second invoice is made.
    int segunda = 0;
    qint64 msSegunda = 0;
    QString primeraEntonces;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (segunda || servidor.Peticiones() < 1)
            return;
        primeraEntonces = situacion(1001);
        segunda = facturar(msSegunda);
    });
    vigia.start(20);
    const QString registrada = QStringLiteral("Enviado-Correcto");
    const QDeadlineTimer plazo(kPlazoRespuestaMs);
    while (!plazo.hasExpired() && (situacion(1001) != registrada || situacion(1002) != registrada))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    vigia.stop();
    EXPECT_EQ(segunda, 1002);
    EXPECT_EQ(primeraEntonces, "Pendiente");
    EXPECT_LT(msSegunda, 2000);
    EXPECT_EQ(situacion(1001), registrada);
    EXPECT_EQ(situacion(1002), registrada);
    // The second record after the first's answer: the service held its predecessor.
    ASSERT_EQ(servidor.Peticiones(), 2);
    EXPECT_EQ(servidor.Peticion(2)["registradas"].toInt(), 2);
}

// A Gipuzkoa company whose TicketBAI settings are missing: the note is not invoiced without its
// record; the user is told which settings to write and where, before anything is taken; a
// batch that reaches the signing rolls the invoice back whole. With the settings written the
// same note is invoiced under the first number.
TEST_P(FacturaDefinitiva, SinAjustesTicketBAINoHayFacturaSinRegistroYSeDiceQueConfigurar)
{
    for (const char* t : {"BLOBTAB", "LOGSII", "RELACION"})
        Tabla(QString::fromLatin1(t));
    TAlmacenDemo almacen;
    officialschemas::SetFolder(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
    generales["TieneTicketBAI"] = "SI";
    generales["OrganismoTributario"] = "Gipuzkoa";
    Ejecutar("UPDATE PARAGENE SET HuellaDigitalCertificado = 'Demo', CIF = 'B12345674', RazonSocial = 'Empresa'");
    modulo->ParamGeneralesAfterPost();
    QString memo;
    TMDTicketBAI tbai(nullptr, sesion->Database, modulo.get());
    tbai.ParametroGeneral = [this](const QString& n) { return generales.value(n); };
    tbai.HuellaCertificadoFirma = [] { return QStringLiteral("Demo"); };
    tbai.CfgOrganismoTributario = [&memo] { return memo; };
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDTicketBAI")) = &tbai;
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
    // Only the sending is scripted.
    class TSinEnvio : public TServiciosTributariosTicketBAI
    {
    public:
        QString EnviarTicketBAI(int, const QString&) override { return {}; }
        // The script answers on the caller's thread.
        bool EnviarTrasFacturar(int, QString&) override { return false; }
    };
    const auto servicios = std::make_shared<TSinEnvio>();
    const int nota = NotaGenerada();
    const auto motor = [&] {
        auto m = Motor();
        m->EstablecerServiciosTributarios(servicios);
        return m;
    };
    const auto facturas = [this] {
        return Contar("SELECT COUNT(*) FROM FACTURA") +
               Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA'") +
               Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) <> 0");
    };

    // Invoice now: refused before the lock, and said.
    sink.Clear();
    QString msg;
    EXPECT_EQ(motor()->FacturacionAutomatica(nota, msg), 0);
    EXPECT_TRUE(msg.startsWith("Error: Faltan ajustes de TicketBAI de la empresa (Gipuzkoa)")) << qPrintable(msg);
    bool avisado = false;
    for (const auto& e : sink.Shown())
        avisado = avisado || (e.text.startsWith("No se puede facturar el albarán. Motivo: Faltan ajustes") &&
                              e.text.contains("LicenciaTBAI=") && e.text.contains("sección [TBAI]"));
    EXPECT_TRUE(avisado);
    EXPECT_EQ(facturas(), 0);
    EXPECT_FALSE(ModuloDatos->LockTableActivo());

    // A batch reaches the signing: the invoice goes back whole, the report says why.
    auto lote = motor();
    Seleccion(*lote, 1001, {nota});
    lote->PrepararFacturas();
    QString informe;
    lote->ActualizarFacturas({}, informe);
    EXPECT_TRUE(informe.contains("Faltan ajustes de TicketBAI")) << qPrintable(informe);
    EXPECT_EQ(lote->TMPFactura.at(1001).NumeroFacturaReal, -1);
    EXPECT_EQ(facturas(), 0);

    // All but the query's address, which settles a lost answer: refused, the key named.
    memo = "[TBAI]\r\nVersion=1.2\r\nURLPoliticaFirma=" + kPoliticaTBAI + "\r\nHashPoliticaFirma=" +
           kHashPoliticaTBAI +
           "\r\nLicenciaTBAI=TBAIGIbjjMClHKH00849\r\nNIFEntidadDesarrolladora=B12345674\r\n"
           "VersionSoftware=Tarvelo 1.0\r\n";
    EXPECT_EQ(motor()->FacturacionAutomatica(nota, msg), 0);
    EXPECT_TRUE(msg.startsWith("Error: Faltan ajustes de TicketBAI de la empresa (Gipuzkoa)") &&
                msg.contains("  URLKontsulta=  (dirección del servicio de consulta Kontsulta)") &&
                !msg.contains("LicenciaTBAI="))
        << qPrintable(msg);
    EXPECT_EQ(facturas(), 0);

    // Written: invoiced, with its record.
    memo += "URLKontsulta=https://127.0.0.1:9/kontsulta\r\n";
    const int n = motor()->FacturacionAutomatica(nota, msg);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDTicketBAI")) = nullptr;
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
    officialschemas::SetFolder({});
    EXPECT_EQ(n, 1001) << qPrintable(msg);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = '1001'"), 1);
}

INSTANTIATE_FOR_ENGINES(FacturaDefinitiva);
