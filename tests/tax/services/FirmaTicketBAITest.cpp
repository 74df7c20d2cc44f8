// Signing and chaining of the invoice records, the cancellation record, the identifier and QR
// data, the tax-service log, and failures at every step: on both engines.
#include "TicketBAIFixture.h"
#include "core/data/components/Transaccion.h"
#include "tax/services/IdentificadorTBAI.h"
#include "tax/services/SituacionTBAI.h"

#include <QRegularExpression>

class FirmaTicketBAI : public TicketBAITest
{
protected:
    // The stored record of the invoice checked by the independent tools.
    QByteArray Comprobado(int numero)
    {
        const QByteArray r = tbai->RegistroGuardado(numero);
        EXPECT_FALSE(r.isEmpty());
        EXPECT_EQ(TAlmacenDemo::Validar(r, "ticketBaiV1-2.xsd"), "");
        EXPECT_EQ(almacen.Verificar(r), "");
        return r;
    }
    static QString Citada(const QByteArray& registro)
    {
        return QString::fromUtf8(registro).section("<SignatureValueFirmaFacturaAnterior>", 1, 1)
            .section("</SignatureValueFirmaFacturaAnterior>", 0, 0);
    }
};

TEST_P(FirmaTicketBAI, ThreeInvoicesInARowEachQuotingThePrevious)
{
    Factura(7001);
    Factura(7002, 7001);
    Factura(7003, 7002);
    Linea(7001, 1, "Tornillos & tuercas", 0.125, 800, 100);
    for (int n : {7001, 7002, 7003})
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "") << n;
    QString anterior;
    for (int n : {7001, 7002, 7003}) {
        const QByteArray r = Comprobado(n);
        const QString firma = Firma(n);
        EXPECT_EQ(firma.size(), 100);
        EXPECT_EQ(firma, TMDTicketBAI::FirmaEncadenamiento(r));
        EXPECT_TRUE(r.contains(firma.toUtf8()));
        EXPECT_EQ(Situacion(n), "Pendiente");
        EXPECT_EQ(Citada(r), anterior) << n;
        if (!anterior.isEmpty()) {
            EXPECT_TRUE(r.contains(QByteArray("<NumFacturaAnterior>") +
                                   (n == 7002 ? "001" : "002") + "</NumFacturaAnterior>"));
        }
        anterior = firma;
    }
    // The record is stored as the signer wrote it, its text in Descripcion too.
    EXPECT_EQ(Leer("SELECT Descripcion FROM BLOBTAB WHERE ClaveTabla = '7001'").toString().toUtf8(),
              tbai->RegistroGuardado(7001));
    EXPECT_TRUE(QString::fromUtf8(tbai->RegistroGuardado(7001)).contains("Tornillos &amp; tuercas"));
}

// What is signed is the record as built from the invoice, byte for byte: the stored record,
// its declaration and its signature element taken out, is the unsigned record's text (the one
// a bare signer would be given), chain link, accents and escapes included.
TEST_P(FirmaTicketBAI, TheSignedRecordIsTheBuiltRecordByteForByte)
{
    Factura(7001, 0, {{"RazonSocial", "Peñas & Cía"}});
    Factura(7002, 7001);
    Linea(7001, 1, "Piñón 5€ «ø» <1>", 0.125, 800, 100);
    Linea(7002, 1, "Tornillos", 3, 2.5, 7.5);
    Linea(7002, 2, "Tuercas", 4, 1.25, 5);
    for (int n : {7001, 7002}) {
        ASSERT_EQ(tbai->FirmarTicketBAI(n), "") << n;
        const QByteArray firmado = Comprobado(n);
        const QByteArray declaracion = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        ASSERT_TRUE(firmado.startsWith(declaracion)) << n;
        const qsizetype desde = firmado.indexOf("<ds:Signature ");
        const QByteArray cierre = "</ds:Signature>";
        const qsizetype hasta = firmado.indexOf(cierre);
        ASSERT_GT(desde, 0) << n;
        ASSERT_GT(hasta, desde) << n;
        QByteArray sinFirma = firmado;
        sinFirma.remove(desde, hasta + cierre.size() - desde);
        sinFirma.remove(0, declaracion.size());
        if (sinFirma.endsWith('\n'))
            sinFirma.chop(1);
        EXPECT_EQ(sinFirma, tbai->GetXMLTicketBAI(n)) << n;
    }
}

// A signed record's text is stored beside its bytes, accents and symbols as written, and as a
// text (never as bytes): the invoice's record and the cancellation's.
TEST_P(FirmaTicketBAI, TheStoredTextIsTheRecordsOwnText)
{
    Factura(7001, 0, {{"RazonSocial", "Peñas & Cía"}});
    Linea(7001, 1, "Piñón 5€ «ø»", 1, 100, 100);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    ASSERT_EQ(tbai->FirmarTicketBAIAnulada(7001), "");
    for (const char* objeto : {"TBAI", "TBAIAnulada"}) {
        const QByteArray r = tbai->RegistroGuardado(7001, objeto);
        ASSERT_FALSE(r.isEmpty()) << objeto;
        const QString sql = QStringLiteral("SELECT Descripcion FROM BLOBTAB WHERE ClaveTabla = '7001' AND IdObjeto = ?");
        const QVariant texto = Leer(sql, {QString::fromLatin1(objeto)});
        EXPECT_EQ(texto.typeId(), QMetaType::QString) << objeto;
        EXPECT_EQ(texto.toString(), QString::fromUtf8(r)) << objeto;
        if (Empresa().Engine() == TSqlEngine::SQLite) {
            EXPECT_EQ(Leer("SELECT typeof(Descripcion) FROM BLOBTAB WHERE ClaveTabla = '7001' AND IdObjeto = ?",
                           {QString::fromLatin1(objeto)})
                          .toString(),
                      "text");
        }
    }
    EXPECT_TRUE(QString::fromUtf8(tbai->RegistroGuardado(7001)).contains(QStringLiteral("Piñón 5€ «ø»")));
}

// Whether an invoice is of services, told by its read row as the statement over its lines'
// articles tells it: every article with the one function "Servicios".
TEST_P(FirmaTicketBAI, ServicesInvoiceFromTheReadRowAsFromItsLines)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, TipoFuncionContable) VALUES ('S1', 'Servicios'), "
             "('S2', 'Servicios'), ('M1', 'Mercaderias'), ('N1', NULL)");
    const struct {
        int numero;
        QStringList articulos;
        bool servicios;
    } casos[] = {{7101, {}, false},
                 {7102, {"S1"}, true},
                 {7103, {"S1", "S2", "S1"}, true},
                 {7104, {"S1", "N1"}, false},
                 {7105, {"S1", "M1"}, false},
                 {7106, {"M1"}, false},
                 {7107, {"N1"}, false},
                 {7108, {"S1", "X9"}, true}}; // an article that does not exist is not counted
    for (const auto& c : casos) {
        Factura(c.numero);
        int l = 0;
        for (const QString& a : c.articulos)
            Linea(c.numero, ++l, "Línea", 1, 10, 10, 21, 0, a);
        TMDCFactura& cf = tbai->CFactura();
        EXPECT_EQ(cf.EsFacturaServicios(c.numero), c.servicios) << c.numero;
        EXPECT_EQ(cf.EsFacturaServicios(c.numero, cf.LeerFactura(c.numero)), c.servicios) << c.numero;
    }
}

// Companies of one group (same EMPRESA.Comportamiento) make one chain: the previous invoice may
// live in another company's database, and is quoted from there.
TEST_P(FirmaTicketBAI, APreviousInvoiceInAnotherCompanyOfTheGroupIsQuoted)
{
    const QString otra = BaseEmpresa2({"FACTURA", "BLOBTAB"}, "XOQG");
    ASSERT_FALSE(HasFailure());
    // Invoice 7005 signed here, then moved to the other company with its record.
    Factura(7005);
    ASSERT_EQ(tbai->FirmarTicketBAI(7005), "");
    const QString firma = Firma(7005);
    for (const char* t : {"FACTURA", "BLOBTAB"}) {
        const QString tabla = QString::fromLatin1(t);
        const QString clave = tabla == "FACTURA" ? "NumeroFactura = 7005" : "ClaveTabla = '7005'";
        Ejecutar("INSERT INTO " + otra + ".dbo." + tabla + " SELECT * FROM " + tabla + " WHERE " + clave);
        Ejecutar("DELETE FROM " + tabla + " WHERE " + clave);
    }
    Tabla("EMPRESA");
    Factura(7006, 7005);
    Factura(7007, 7005);

    // Without a group only this company is searched: nothing to quote.
    ASSERT_EQ(tbai->FirmarTicketBAI(7006), "");
    EXPECT_EQ(Citada(Comprobado(7006)), "");
    Ejecutar("DELETE FROM FACTURA WHERE NumeroFactura = 7006");

    for (int codigo : {0, 2})
        General().Execute("INSERT INTO EMPRESA (Codigo, Nombre, Comportamiento) VALUES (?, ?, 'Grupo')",
                          {codigo, QString("Empresa %1").arg(codigo)});
    ASSERT_EQ(tbai->FirmarTicketBAI(7007), "");
    const QByteArray r = Comprobado(7007);
    EXPECT_EQ(Citada(r), firma);
    EXPECT_TRUE(r.contains("<SerieFacturaAnterior>7</SerieFacturaAnterior><NumFacturaAnterior>005</NumFacturaAnterior>"));

    // Once quoted, the other company's invoice is quoted by no second invoice of the group,
    // wherever the quoting invoice lives.
    Factura(7008, 7005);
    const QString encadenada = "Error: la factura anterior 7005 ya está encadenada en la factura 7007";
    EXPECT_EQ(tbai->FirmarTicketBAI(7008), encadenada);
    for (const char* t : {"FACTURA", "BLOBTAB"}) {
        const QString tabla = QString::fromLatin1(t);
        const QString clave = tabla == "FACTURA" ? "NumeroFactura = 7007" : "ClaveTabla = '7007'";
        Ejecutar("INSERT INTO " + otra + ".dbo." + tabla + " SELECT * FROM " + tabla + " WHERE " + clave);
        Ejecutar("DELETE FROM " + tabla + " WHERE " + clave);
    }
    EXPECT_EQ(tbai->FirmarTicketBAI(7008), encadenada);
    EXPECT_EQ(Firma(7008), "");
    // An unsigned invoice held by the other company is no previous invoice yet.
    Ejecutar("INSERT INTO " + otra + ".dbo.FACTURA SELECT * FROM FACTURA WHERE NumeroFactura = 7008");
    Ejecutar("DELETE FROM FACTURA WHERE NumeroFactura = 7008");
    Factura(7010, 7008);
    EXPECT_EQ(tbai->FirmarTicketBAI(7010), "Error: la factura anterior 7008 no está firmada");
}

TEST_P(FirmaTicketBAI, NothingToDoOutsideTheChain)
{
    Factura(8001);
    Factura(7001);
    EXPECT_EQ(tbai->FirmarTicketBAI(8001), ""); // pro forma
    EXPECT_EQ(Guardados(8001), 0);
    for (const char* valor : {"NO", ""}) {
        parametros["TieneTicketBAI"] = valor;
        EXPECT_EQ(tbai->FirmarTicketBAI(7001), "");
        EXPECT_EQ(Guardados(7001), 0);
        EXPECT_EQ(Firma(7001), "");
    }
    // The cancellation acts unless the switch says "NO".
    EXPECT_EQ(tbai->FirmarTicketBAIAnulada(7001), "");
    EXPECT_EQ(Guardados(7001, "TBAIAnulada"), 1);
}

TEST_P(FirmaTicketBAI, DemoModeStoresTheUnsignedRecordWithAMarker)
{
    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    huella.clear();
    Factura(7001);
    Factura(7002, 7001);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    ASSERT_EQ(tbai->FirmarTicketBAI(7002), "");
    EXPECT_EQ(Firma(7001), "TicketBAIDemo");
    EXPECT_EQ(Situacion(7001), "Pendiente");
    EXPECT_EQ(Leer("SELECT Descripcion FROM BLOBTAB WHERE ClaveTabla = '7001'").toString(), "");
    EXPECT_FALSE(tbai->RegistroGuardado(7001).contains("Signature"));
    EXPECT_EQ(Citada(tbai->RegistroGuardado(7002)), "TicketBAIDemo");
}

TEST_P(FirmaTicketBAI, FailuresLeaveEverythingAsItWas)
{
    Factura(7001);
    Factura(7002, 7001);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    const QByteArray guardado = tbai->RegistroGuardado(7001);
    const QString firma = Firma(7001);

    // A schema failure keeps the previous record, signature and state.
    Ejecutar("UPDATE FACTURA SET ClaveRegimenIVA = 'ZZ' WHERE NumeroFactura = 7001");
    EXPECT_TRUE(tbai->FirmarTicketBAI(7001).startsWith("Error: "));
    EXPECT_EQ(tbai->RegistroGuardado(7001), guardado);
    EXPECT_EQ(Firma(7001), firma);
    Ejecutar("UPDATE FACTURA SET ClaveRegimenIVA = '' WHERE NumeroFactura = 7001");

    // No signing certificate outside demo mode: an error, not an unsigned record.
    huella.clear();
    EXPECT_TRUE(tbai->FirmarTicketBAI(7002).startsWith("Error: "));
    EXPECT_EQ(Guardados(7002), 0);
    EXPECT_EQ(Situacion(7002), "");
    huella = "Demo";

    // Quoted by a later invoice, or already sent: never signed again.
    ASSERT_EQ(tbai->FirmarTicketBAI(7002), "");
    EXPECT_TRUE(tbai->FirmarTicketBAI(7001).contains("7002"));
    EXPECT_EQ(tbai->RegistroGuardado(7001), guardado);
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto' WHERE NumeroFactura = 7002");
    EXPECT_TRUE(tbai->FirmarTicketBAI(7002).startsWith("Error: "));

    // A second invoice quoting the same previous one is refused.
    Factura(7003, 7001);
    EXPECT_TRUE(tbai->FirmarTicketBAI(7003).contains("7002"));
    EXPECT_EQ(Firma(7003), "");
}

TEST_P(FirmaTicketBAI, AnErrorAtEveryStepWritesNothingAndTheChainGoesOn)
{
    Factura(7001);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    int numero = 7002;
    int anterior = 7001;
    for (const char* paso : {"construir", "firmar", "guardar", "confirmar"}) {
        SCOPED_TRACE(paso);
        Factura(numero, anterior);
        tbai->PuntoControl = [paso](const char* p) {
            if (QByteArray(p) == paso)
                throw std::runtime_error(std::string("fallo en ") + paso);
        };
        EXPECT_TRUE(tbai->FirmarTicketBAI(numero).startsWith("Error: "));
        EXPECT_EQ(Guardados(numero), 0);
        EXPECT_EQ(Firma(numero), "");
        EXPECT_EQ(Situacion(numero), "");
        tbai->PuntoControl = nullptr;
        ASSERT_EQ(tbai->FirmarTicketBAI(numero), "");
        EXPECT_EQ(Citada(Comprobado(numero)), Firma(anterior));
        anterior = numero++;
    }
}

TEST_P(FirmaTicketBAI, InsideTheCallersTransactionAFailureRollsTheInvoiceBack)
{
    Factura(7001);
    {
        TTransaccion t(sesion->Database);
        Ejecutar("UPDATE FACTURA SET Nombre = 'cambiado' WHERE NumeroFactura = 7001");
        huella.clear();
        EXPECT_TRUE(tbai->FirmarTicketBAI(7001).startsWith("Error: "));
        EXPECT_FALSE(t.Confirmar()); // the invoice is rolled back with its signing
    }
    EXPECT_EQ(Leer("SELECT Nombre FROM FACTURA WHERE NumeroFactura = 7001").toString(), "Cliente");
    huella = "Demo";
    {
        TTransaccion t(sesion->Database);
        ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Firma(7001).size(), 100);
}

// A batch signs a chain in one transaction, each invoice under its own savepoint: each
// invoice runs the same few statements however long the chain, and an invoice undone with its
// savepoint after being signed is quoted by the next one only as it is signed again.
TEST_P(FirmaTicketBAI, AChainInOneTransactionRunsFewStatementsPerInvoice)
{
    constexpr int kUltima = 7010;
    Factura(7001);
    for (int n = 7002; n <= kUltima; ++n)
        Factura(n, n - 1);
    TSqlConnection& c = sesion->Database->Conexion();
    TSqlConnection& g = sesion->DatabaseGeneral->Conexion();
    auto firmar = [&](int n) {
        const qint64 antes = c.StatementCount() + g.StatementCount();
        const QString r = tbai->FirmarTicketBAI(n);
        EXPECT_EQ(r, "") << n;
        return c.StatementCount() + g.StatementCount() - antes;
    };
    QList<qint64> sentencias;
    {
        TTransaccion t(sesion->Database);
        for (int n : {7001, 7002}) {
            TPuntoGuardado parte(sesion->Database);
            firmar(n);
            EXPECT_TRUE(parte.Confirmar());
        }
        const QString primeraFirma = Firma(7002);
        {
            TPuntoGuardado parte(sesion->Database);
            firmar(7003);
            parte.Fallar();
        }
        EXPECT_EQ(Firma(7003), "");
        for (int n = 7003; n <= kUltima; ++n) {
            TPuntoGuardado parte(sesion->Database);
            sentencias << firmar(n);
            EXPECT_TRUE(parte.Confirmar());
        }
        EXPECT_EQ(Firma(7002), primeraFirma);
        EXPECT_TRUE(t.Confirmar());
    }
    // The first after the undone one reads its previous record back; the others take it from
    // the signing before.
    EXPECT_EQ(sentencias.first(), sentencias.last() + 1);
    for (qsizetype i = 1; i < sentencias.size(); ++i)
        EXPECT_EQ(sentencias[i], sentencias.last());
    // SQLite's transaction already keeps other sessions from writing: no row locks there.
    EXPECT_LE(sentencias.last(), c.Engine() == TSqlEngine::SQLite ? 4 : 6);
    QString anterior;
    for (int n = 7001; n <= kUltima; ++n) {
        const QByteArray r = Comprobado(n);
        EXPECT_EQ(Citada(r), anterior) << n;
        if (n > 7001) {
            EXPECT_TRUE(r.contains(QStringLiteral("<NumFacturaAnterior>%1</NumFacturaAnterior>")
                                       .arg(n - 7001, 3, 10, QLatin1Char('0'))
                                       .toUtf8()))
                << n;
        }
        anterior = Firma(n);
    }
}

// Inside a batch's transaction the invoice's series is chosen from the series read once for
// the transaction, as the database's series function chooses it: the longest code whose range
// holds the number, among those of the invoices' function.
TEST_P(FirmaTicketBAI, InsideATransactionTheSeriesIsTheDatabasesChoice)
{
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos, Funcion, ModalidadIVA) "
             "VALUES (70, 'Larga', 4, 'Facturas', ''), (71, 'Pedidos', 4, 'Pedidos', '')");
    Factura(7050);
    Factura(7150, 7050);
    auto cabecera = [](const QByteArray& r) {
        return QString::fromUtf8(r).section("<CabeceraFactura>", 1, 1).section("</CabeceraFactura>", 0, 0);
    };
    const QString fuera7050 = cabecera(tbai->GetXMLTicketBAI(7050));
    const QString fuera7150 = cabecera(tbai->GetXMLTicketBAI(7150));
    EXPECT_TRUE(fuera7050.startsWith("<SerieFactura>70</SerieFactura><NumFactura>50</NumFactura>"))
        << qPrintable(fuera7050);
    EXPECT_TRUE(fuera7150.startsWith("<SerieFactura>7</SerieFactura><NumFactura>150</NumFactura>"))
        << qPrintable(fuera7150);
    {
        TTransaccion t(sesion->Database);
        for (int n : {7050, 7150}) {
            TPuntoGuardado parte(sesion->Database);
            ASSERT_EQ(tbai->FirmarTicketBAI(n), "") << n;
            EXPECT_TRUE(parte.Confirmar());
        }
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(cabecera(Comprobado(7050)), fuera7050);
    EXPECT_EQ(cabecera(Comprobado(7150)), fuera7150);
    EXPECT_TRUE(Comprobado(7150).contains("<SerieFacturaAnterior>70</SerieFacturaAnterior>"));
}

// Inside a batch's transaction the series is read with the invoice: an invoice outside the
// chain is still left alone, also with settings missing, and a missing invoice of a chained
// series is still refused.
TEST_P(FirmaTicketBAI, InsideATransactionAnInvoiceOutsideTheChainIsLeftAlone)
{
    Factura(8001);
    memo.clear();
    TTransaccion t(sesion->Database);
    EXPECT_EQ(tbai->FirmarTicketBAI(8001), "");
    EXPECT_EQ(tbai->FirmarTicketBAI(8002), "");
    EXPECT_EQ(Guardados(8001), 0);
    EXPECT_EQ(Firma(8001), "");
    {
        TPuntoGuardado parte(sesion->Database);
        const QString r = tbai->FirmarTicketBAI(7099);
        EXPECT_TRUE(r.startsWith("Error: ") && r.contains("7099")) << qPrintable(r);
        parte.Fallar();
    }
    EXPECT_TRUE(t.Confirmar());
}

// A company whose TicketBAI settings miss what a record carries (or is signed with) gets no
// record and no signature, and is told which keys to write and where; with them written the
// same invoice is signed.
TEST_P(FirmaTicketBAI, MissingSettingsAreNamedAndNothingIsWritten)
{
    const QString completo = memo;
    const auto sin = [&completo](const QStringList& claves, const QString& extra = {}) {
        QString m = completo;
        for (const QString& c : claves)
            m.remove(QRegularExpression("\\r\\n" + c + "=[^\\r]*"));
        return m.replace("[TBAI]", "[TBAI]" + extra);
    };
    struct Caso {
        const char* nombre;
        QString memo;
        QString organismo;
        bool demo;
        QStringList faltan;
    };
    const QStringList todas = {"LicenciaTBAI",     "NIFEntidadDesarrolladora", "VersionSoftware",
                               "URLPoliticaFirma", "HashPoliticaFirma",        "URLKontsulta"};
    const Caso casos[] = {
        {"sin ajustes", "", "Gipuzkoa", false, todas},
        {"sección vacía", "[TBAI]\r\n[SDH]\r\nModo=Real\r\n", "Gipuzkoa", false, todas},
        {"sin licencia", sin({"LicenciaTBAI"}), "Araba", false, {"LicenciaTBAI"}},
        {"pruebas sin licencia de la provincia", sin({}, "\r\nModo=Pruebas"), "Gipuzkoa", false,
         {"LicenciaTBAIPruebasGipuzkoa"}},
        // A lost answer is settled by the query alone: without its address the chain would stop.
        {"sin consulta", sin({"URLKontsulta"}), "Araba", false, {"URLKontsulta"}},
        {"pruebas sin consulta de pruebas", sin({"URLKontsultaPruebas"}, "\r\nModo=Pruebas"), "Gipuzkoa", false,
         {"LicenciaTBAIPruebasGipuzkoa", "URLKontsultaPruebas"}},
        {"demostración: sin firma, la política no hace falta", "", "Gipuzkoa", true,
         {"LicenciaTBAI", "NIFEntidadDesarrolladora", "VersionSoftware"}},
    };
    Factura(7001);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        memo = c.memo;
        parametros["OrganismoTributario"] = c.organismo;
        ConfiguracionInicio().ModoDemo = c.demo ? "TicketBAIDemo" : "";
        const QString r = tbai->FirmarTicketBAI(7001);
        EXPECT_TRUE(r.startsWith("Error: Faltan ajustes de TicketBAI de la empresa (" + c.organismo +
                                 ")"))
            << qPrintable(r);
        for (const QString& clave : todas)
            EXPECT_EQ(r.contains("  " + clave + "="), c.faltan.contains(clave)) << qPrintable(clave);
        for (const QString& clave : c.faltan)
            EXPECT_TRUE(r.contains("  " + clave + "=")) << qPrintable(clave);
        EXPECT_TRUE(r.contains("sección [TBAI]"));
        EXPECT_TRUE(r.contains("Tablas > Parámetros > de Facturación"));
        EXPECT_EQ(Guardados(7001), 0);
        EXPECT_EQ(Firma(7001), "");
        EXPECT_EQ(Situacion(7001), "");
        EXPECT_TRUE(tbai->FirmarTicketBAIAnulada(7001).startsWith("Error: Faltan ajustes"));
    }
    ConfiguracionInicio().ModoDemo.clear();
    // Bizkaia verifies through its own books' query, not Kontsulta.
    memo = sin({"URLKontsulta"});
    parametros["OrganismoTributario"] = "Bizkaia";
    EXPECT_EQ(tbai->ComprobarAjustesRegistro(), "");
    memo = completo;
    parametros["OrganismoTributario"] = "Gipuzkoa";
    EXPECT_EQ(tbai->ComprobarAjustesRegistro(), "");
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    EXPECT_EQ(Firma(7001).size(), 100);
}

TEST_P(FirmaTicketBAI, CancellationRecordSignedAndStored)
{
    Factura(7012);
    Factura(7013, 0, {{"EsFacturaTerceros", "SI"}, {"NumeroFacturaAuxiliar", " T-9 "}});
    ASSERT_EQ(tbai->FirmarTicketBAIAnulada(7012), "");
    const QByteArray r = tbai->RegistroGuardado(7012, "TBAIAnulada");
    EXPECT_EQ(TAlmacenDemo::Validar(r, "Anula_ticketBaiV1-2.xsd"), "");
    EXPECT_EQ(almacen.Verificar(r), "");
    EXPECT_TRUE(r.contains("<SerieFactura>7</SerieFactura><NumFactura>012</NumFactura>"));
    EXPECT_TRUE(r.contains("Empresa &amp; Cía"));
    EXPECT_EQ(Firma(7012), ""); // no chain value and no state for a cancellation
    EXPECT_EQ(Situacion(7012), "");
    const QByteArray t = tbai->GetXMLAnulaTicketBAI(7013);
    EXPECT_TRUE(t.contains("<CabeceraFactura><NumFactura>T-9</NumFactura>"));
    EXPECT_TRUE(tbai->GetXMLAnulaTicketBAI(7999).isEmpty());
}

TEST_P(FirmaTicketBAI, IdentifierAndQrOfASignedInvoice)
{
    Factura(7012, 0, {{"Fecha", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    Factura(7013, 0, {{"EsFacturaTerceros", "SI"}, {"NumeroFacturaAuxiliar", "T-9"}});
    QString id, qr;
    tbai->SetTicketBAIValues(7012, id, qr);
    EXPECT_EQ(id, "");
    EXPECT_EQ(qr, "");
    tbai->SetTicketBAIValues(0, id, qr);
    EXPECT_EQ(id, "");
    ASSERT_EQ(tbai->FirmarTicketBAI(7012), "");
    tbai->SetTicketBAIValues(7012, id, qr);
    EXPECT_EQ(id.size(), 39);
    EXPECT_TRUE(id.startsWith("TBAI-B00000034-050324-" + Firma(7012).left(13) + "-"));
    const QString sinCr = "https://ticketbai.araba.eus/TBAI/QRTBAI/?id=" +
                          identificadortbai::CodificarURL(id) + "&s=7&nf=012&i=121.00";
    EXPECT_EQ(qr, sinCr + "&cr=" + identificadortbai::CalcularCRC8(sinCr));

    ConfiguracionInicio().ModoDemo = "TicketBAIDemo";
    ASSERT_EQ(tbai->FirmarTicketBAI(7013), "");
    tbai->SetTicketBAIValues(7013, id, qr);
    EXPECT_EQ(id.mid(22, 13), "TicketBAIDemo");
    EXPECT_TRUE(qr.contains("&s=&nf=T-9&i=121.00&cr="));
}

TEST_P(FirmaTicketBAI, LogRowStateAndLinkTogetherOrNotAtAll)
{
    Factura(7001);
    situaciontbai::TEntradaLog e{"Enviado", "<envio/>", "<respuesta/>", "TicketBAI", "7001", ""};
    const QString id = situaciontbai::RegistrarIntercambio(sesion->Database, 7001, e,
                                                           "Enviado-Correcto");
    ASSERT_EQ(id, "1");
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Leer("SELECT Procedencia FROM LOGSII WHERE Id = 1").toString(), "TicketBAI");
    EXPECT_EQ(Leer("SELECT ClaveTablaB FROM RELACION WHERE NombreTablaA = 'FACTURA' AND "
                   "ClaveTablaA = '7001'")
                  .toString(),
              "1");
    // The link row cannot be written (it is there already): nothing of the exchange stays.
    Ejecutar("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB) "
             "VALUES ('FACTURA', '7001', 'LOGSII', '2')");
    EXPECT_TRUE(situaciontbai::RegistrarIntercambio(sesion->Database, 7001, e, "Anulado-Correcto")
                    .startsWith("Error: "));
    EXPECT_EQ(Situacion(7001), "Enviado-Correcto");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOGSII").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(FirmaTicketBAI);

// ---- Interruptions and concurrent sessions ----

#include "core/data/components/TXOQDatabase.h"
#include "support/EsperaBloqueo.h"
#include "support/ProcesoHijo.h"

#include <csignal>
#include <cstring>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

class InterrupcionTicketBAI : public FirmaTicketBAI
{
protected:
    // Signs the invoice in a child process on a connection of its own; the child is killed
    // when the signing reaches `paso`. True when it died there.
    bool FirmarYMatar(int numero, const char* paso)
    {
        const QString nombre = Empresa().DatabaseName();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child shares the parent's sockets: it must not say a word on the parent's
            // sessions (its statements would land there, prepared names and all), so every
            // database it reaches, through the session too, is a connection of its own.
            TXOQDatabase db;
            TXOQDatabase general;
            if (!db.Conexion().Open(Params(nombre)) ||
                !general.Conexion().Open(Params(General().DatabaseName())))
                _exit(3);
            sesion->Database = &db;
            sesion->DatabaseGeneral = &general;
            auto m = NuevoModulo(&db);
            m->PuntoControl = [paso](const char* p) {
                if (std::strcmp(p, paso) == 0)
                    std::raise(SIGKILL);
            };
            m->FirmarTicketBAI(numero);
            _exit(4);
        }
        // A child killed for hanging (at most one minute) did not die at its step.
        return FinDeHijo(pid) == -SIGKILL;
    }
};

TEST_P(InterrupcionTicketBAI, AKillAtEveryStepLeavesAnIntactChain)
{
    Factura(7001);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    int numero = 7002;
    int anterior = 7001;
    for (const char* paso : {"construir", "firmar", "guardar", "confirmar"}) {
        SCOPED_TRACE(paso);
        Factura(numero, anterior);
        ASSERT_TRUE(FirmarYMatar(numero, paso));
        // Reopened: the invoice is neither signed without its record nor stored unsigned.
        EXPECT_EQ(Guardados(numero), 0);
        EXPECT_EQ(Firma(numero), "");
        EXPECT_EQ(Situacion(numero), "");
        ASSERT_EQ(tbai->FirmarTicketBAI(numero), "");
        EXPECT_EQ(Citada(Comprobado(numero)), Firma(anterior));
        anterior = numero++;
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'TBAI'").toInt(), 5);
}

TEST_P(InterrupcionTicketBAI, TwoSessionsQuotingTheSamePreviousInvoice)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite serialises writers with its database lock";
    Factura(7001);
    ASSERT_EQ(tbai->FirmarTicketBAI(7001), "");
    // Two workstations wrote an invoice each after 7001 at the same time.
    Factura(7002, 7001);
    Factura(7003, 7001);
    QString resultadoSegunda;
    std::promise<QVariant> conectada; // the second session's server process
    {
        TTransaccion t(sesion->Database);
        ASSERT_EQ(tbai->FirmarTicketBAI(7002), "");
        // The second workstation, on its own connection in its own thread, waits for the
        // first one's lock on the previous invoice.
        auto b = std::async(std::launch::async, [&] {
            TXOQDatabase otra;
            if (!otra.Conexion().Open(Params(Empresa().DatabaseName()))) {
                resultadoSegunda = otra.Conexion().LastError();
                conectada.set_value(QVariant());
                return;
            }
            TMDTicketBAI segunda(nullptr, &otra, modulo.get());
            segunda.ParametroGeneral = [this](const QString& n) { return parametros[n]; };
            // The same company's TicketBAI settings.
            segunda.CfgOrganismoTributario = [this] { return memo; };
            conectada.set_value(otra.Conexion().Execute("SELECT pg_backend_pid()").rows.value(0).value(0));
            resultadoSegunda = segunda.FirmarTicketBAI(7003);
            otra.Conexion().Close();
        });
        const QVariant pid = conectada.get_future().get();
        ASSERT_TRUE(pid.isValid()) << qPrintable(resultadoSegunda);
        // Read off the server, not guessed with a pause: a loaded machine may start the second
        // signing seconds later.
        EXPECT_TRUE(EsperaUnBloqueo(Empresa(), pid)) << "the second session never waited";
        EXPECT_EQ(b.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        EXPECT_TRUE(t.Confirmar());
        ASSERT_EQ(b.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "bloqueo";
    }
    EXPECT_TRUE(resultadoSegunda.contains("7002")) << qPrintable(resultadoSegunda);
    EXPECT_EQ(Firma(7003), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FACTURA WHERE NumeroFacturaAnterior = 7001 AND "
                   "FirmaFactura <> ''")
                  .toInt(),
              1);
}

INSTANTIATE_FOR_ENGINES(InterrupcionTicketBAI);
