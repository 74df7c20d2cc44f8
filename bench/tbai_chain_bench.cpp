// Signing and chaining 1,000 invoices of 10 lines (record built from the fiscal model, XAdES
// signature, schema validation, storage with the chain link), committed in groups of 50 as a
// batch commits them (each invoice under its own savepoint), against bare xmlsec1 library
// signing of the same unsigned records with the same key and an enveloped RSA-SHA256
// template plus one durable commit per group of 50 storing them, in the same run, on SQLite:
// three rounds of each alternating, each round on the next 1,000 invoices of the chain, the
// best of each compared, and the median of the rounds' own ratios. Afterwards: 3,000 records stored, each quoting its predecessor, and a
// sample verified with the xmlsec1 command. The cost of one durable commit on the machine is
// printed too, and the processor time each side took over its three rounds (user and system,
// as the C library counts the process's): on a loaded machine the wall-clock times swing with
// the other work between runs, the processor time much less.
#include "BenchCheck.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/base/ZonaHoraria.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/XmlSecEntorno.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <ctime>
#include <map>

namespace
{
// Milliseconds of processor time the process has used so far.
double MsProcesador()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

int kFacturas = 1000; // per round; a count as first argument runs fewer (profiling)
constexpr int kRondas = 3;
constexpr int kLineas = 10;
constexpr int kPorGrupo = 500; // as the batch engine commits (TfFACTFAC3::FacturasPorGrupo)
const QString kPolitica = QStringLiteral(
    "https://www.batuz.eus/fitxategiak/batuz/ticketbai/"
    "sinadura_elektronikoaren_zehaztapenak_especificaciones_de_la_firma_electronica_v1_0.pdf");
const QString kHash = QStringLiteral("Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=");

void Ejecutar(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

void Tabla(TSqlConnection& c, const char* nombre)
{
    TOpcionesCreacionTabla o;
    o.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    o.SinPrimeraEmpresa = true;
    QString t = QString::fromLatin1(nombre);
    BenchCheck(CreacionTablaOK(t, c, {}, -1, o), nombre);
}

void Cargar(TSqlConnection& c)
{
    for (const char* t : {"FACTURA", "CLIENTE", "SERIE", "BLOBTAB", "LALBARAN", "ARTICULO",
                          "PARAGENE", "PAIS"})
        Tabla(c, t);
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, Iva1) VALUES "
                "(1, 'B00000034', 'Empresa', 21)");
    Ejecutar(c, "INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos, Funcion, ModalidadIVA) "
                "VALUES (7, 'Facturas', 6, 'Facturas', '')");
    BenchCheck(c.BeginTransaction(), "carga");
    for (int i = 0; i < kRondas * kFacturas; ++i) {
        const int n = 700001 + i;
        Ejecutar(c,
                 "INSERT INTO FACTURA (NumeroFactura, Fecha, Hora, CodigoCliente, Cambio, "
                 "RazonSocial, Direccion, CodigoPostal, CodigoPais, CIF, Origen, BaseImponible1, "
                 "PorcentajeIVA1, ImporteIVA1, TotalFactura, NumeroFacturaAnterior, SituacionTBAI, "
                 "FirmaFactura, BaseImponible2, BaseImponible3, ImporteIVA2, ImporteIVA3, "
                 "ImporteRgo1, ImporteRgo2, ImporteRgo3, NBaseNoSujeta, ImporteRetencionIRPF, "
                 "ImporteRgoFinanciacion, ImporteDtoPPago, ImporteDtoComercial, "
                 "ImporteDtoEspecial, ImportePortes, ImporteEmbalaje, Seguros, Fletes, "
                 "PorcentajeIVAPortes, PorcentajeRgoPortes) VALUES (?, ?, ?, 1, 1, 'Cliente', "
                 "'Calle 1', '01001', '', '12345678Z', 'Nacional', 100, 21, 21, 121, ?, '', '', "
                 "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {n, QDateTime(QDate(2024, 10, 3), QTime(0, 0)),
                  QDateTime(QDate(1899, 12, 30), QTime(10, 0)), i == 0 ? 0 : n - 1});
        for (int l = 1; l <= kLineas; ++l)
            Ejecutar(c,
                     "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, "
                     "Cantidad, Cantidad2, Precio, Importe, PorcentajeIVA, PorcentajeRgo, "
                     "NumeroFactura, NumeroFacturaProvisional) VALUES (?, ?, 'A', ?, 2, 0, 5, 10, "
                     "21, 0, ?, 0)",
                     {n, l, QStringLiteral("Artículo %1").arg(l), n});
    }
    BenchCheck(c.Commit(), "carga");
}

// Bare xmlsec1: parse, enveloped RSA-SHA256 template with the certificate, sign, serialise.
QByteArray FirmaDesnuda(const QByteArray& xml, xmlSecKeyPtr clave)
{
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    BenchCheck(doc != nullptr, "registro legible");
    xmlNodePtr firma = xmlSecTmplSignatureCreateNsPref(doc, xmlSecTransformInclC14NId,
                                                       xmlSecTransformRsaSha256Id, nullptr,
                                                       BAD_CAST "ds");
    xmlAddChild(xmlDocGetRootElement(doc), firma);
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(firma, xmlSecTransformSha256Id, nullptr,
                                                     BAD_CAST "", nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplX509DataAddCertificate(
        xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(firma, nullptr)));
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = xmlSecKeyDuplicate(clave);
    BenchCheck(xmlSecDSigCtxSign(ctx, firma) >= 0, "firma desnuda");
    xmlSecDSigCtxDestroy(ctx);
    xmlChar* salida = nullptr;
    int tamano = 0;
    xmlDocDumpMemoryEnc(doc, &salida, &tamano, "UTF-8");
    const QByteArray r(reinterpret_cast<char*>(salida), tamano);
    xmlFree(salida);
    xmlFreeDoc(doc);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts (the zone file read once, not checked at every local time).
    FijarZonaHorariaDelProceso();
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kFacturas = qMax(kPorGrupo, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir carpeta, certificados;
    TAlmacenCertificados::EstablecerCarpetaUsuario(certificados.path());
    TAlmacenCertificados::EstablecerCarpetaEquipo(certificados.path());
    officialschemas::SetFolder(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
    const auto cert = TAlmacenCertificados::CertificadoPruebas();
    BenchCheck(cert.has_value(), "certificado de pruebas");

    TSesionDatos sesion;
    TSqlConnectionParams p;
    p.dataFolder = carpeta.path();
    for (auto [db, nombre] : {std::pair{sesion.Database, "XOQ1"}, std::pair{sesion.DatabaseGeneral, "XOQGENERAL"}}) {
        p.database = QString::fromLatin1(nombre);
        if (!db->Conexion().Open(p)) {
            BenchCheck(db->Conexion().CreateDatabase(p.database), "crear la base");
            BenchCheck(db->Conexion().ChangeDatabase(p.database), "abrir la base");
        }
        db->SetDatabaseName(p.database);
    }
    TSqlConnection& c = sesion.Database->Conexion();
    Cargar(c);
    // The companies of the installation: this one, in no group.
    Tabla(sesion.DatabaseGeneral->Conexion(), "EMPRESA");
    Ejecutar(sesion.DatabaseGeneral->Conexion(), "INSERT INTO EMPRESA (Codigo, Nombre) VALUES (?, 'Empresa')",
             {CodigoEmpresaActiva});
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    modulo.ParamGeneralesAfterPost();
    TModuloDatos::DecimalesMonedaBase = 2;

    TMDTicketBAI tbai(nullptr, sesion.Database, &modulo);
    tbai.ParametroGeneral = [](const QString& n) {
        return n == QLatin1String("TieneTicketBAI") ? QStringLiteral("SI") : QStringLiteral("Araba");
    };
    tbai.HuellaCertificadoFirma = [] { return QStringLiteral("Demo"); };
    const QString memo = "[TBAI]\r\nVersion=1.2\r\nURLPoliticaFirma=" + kPolitica +
                         "\r\nHashPoliticaFirma=" + kHash +
                         "\r\nLicenciaTBAI=TBAIARbjjMClHKH00849\r\nNIFEntidadDesarrolladora="
                         "B00000034\r\nNombreSoftware=Tarvelo\r\nVersionSoftware=Tarvelo 1.0\r\n";
    tbai.CfgOrganismoTributario = [memo] { return memo; };
    tbai.CFactura().FechaUltimaOperacion = [](int) { return QDateTime(QDate(2024, 10, 2), QTime(0, 0)); };

    // Time per stage, taken at the signing's steps.
    std::map<QByteArray, double> etapas;
    QElapsedTimer reloj;
    QByteArray anterior;
    tbai.PuntoControl = [&](const char* paso) {
        // Before the first step: the invoice's locks and reads.
        etapas[anterior.isEmpty() ? QByteArray("leer") : anterior] += reloj.nsecsElapsed() / 1e6;
        anterior = paso;
        reloj.restart();
    };

    // The baseline's key: the same certificate's, loaded bare.
    BenchCheck(xmlsecentorno::Inicializar(), "xmlsec");
    const QByteArray clavePem = cert->ClavePrivadaPEM();
    xmlSecKeyPtr clave = xmlSecCryptoAppKeyLoadMemory(
        reinterpret_cast<const xmlSecByte*>(clavePem.constData()), static_cast<xmlSecSize>(clavePem.size()),
        xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
    const QByteArray certPem = cert->CertificadoPEM();
    BenchCheck(clave && xmlSecCryptoAppKeyCertLoadMemory(
                            clave, reinterpret_cast<const xmlSecByte*>(certPem.constData()),
                            static_cast<xmlSecSize>(certPem.size()), xmlSecKeyDataFormatPem) >= 0,
               "clave desnuda");
    Ejecutar(c, "CREATE TABLE FIRMAS (Numero INTEGER PRIMARY KEY, Registro BLOB)");

    // Rounds of the program and the baseline alternating, each round on the next 1,000
    // invoices of the chain (and the baseline on the same records): the best of each.
    struct TMejor {
        double total = 1e300, confirmaciones = 0, firma = 0;
        std::map<QByteArray, double> etapas;
    } cadena, desnuda;
    // Statements of both connections (the company group is read on the general one).
    TSqlConnection& general = sesion.DatabaseGeneral->Conexion();
    qint64 sentenciasCadena = 0;
    TRondas rondasCadena, rondasDesnuda; // for the median of the rounds' own ratios
    double procesadorCadena = 0, procesadorDesnuda = 0;
    int firmadas = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const int primera = 700001 + ronda * kFacturas;
        etapas.clear();
        double confirmaciones = 0;
        const qint64 antes = c.StatementCount() + general.StatementCount();
        const double procesadorAntes = MsProcesador();
        const double total = Milisegundos([&] {
            for (int desde = 0; desde < kFacturas; desde += kPorGrupo) {
                sesion.Database->StartTransaction();
                for (int i = desde; i < std::min(kFacturas, desde + kPorGrupo); ++i) {
                    anterior.clear();
                    reloj.restart();
                    TPuntoGuardado parte(sesion.Database);
                    const QString r = tbai.FirmarTicketBAI(primera + i);
                    BenchCheck(r.isEmpty() && parte.Confirmar(), qPrintable(r));
                    etapas[anterior] += reloj.nsecsElapsed() / 1e6;
                }
                confirmaciones += Milisegundos([&] { sesion.Database->Commit(); });
            }
        });
        rondasCadena.Anotar(total);
        procesadorCadena += MsProcesador() - procesadorAntes;
        sentenciasCadena += c.StatementCount() + general.StatementCount() - antes;
        if (total < cadena.total)
            cadena = {total, confirmaciones, 0, etapas};

        // The baseline: the same unsigned records, signed bare with the same key.
        QList<QByteArray> registros;
        for (int i = 0; i < kFacturas; ++i)
            registros << tbai.GetXMLTicketBAI(primera + i);
        double soloFirma = 0;
        const double procesadorDesnudaAntes = MsProcesador();
        const double bare = Milisegundos([&] {
            for (int desde = 0; desde < kFacturas; desde += kPorGrupo) {
                QList<QByteArray> grupo;
                soloFirma += Milisegundos([&] {
                    for (int i = desde; i < std::min(kFacturas, desde + kPorGrupo); ++i)
                        grupo << FirmaDesnuda(registros[i], clave);
                });
                BenchCheck(c.BeginTransaction(), "transacción desnuda");
                for (int i = 0; i < grupo.size(); ++i) {
                    firmadas += !grupo[i].isEmpty();
                    Ejecutar(c, "INSERT INTO FIRMAS (Numero, Registro) VALUES (?, ?)",
                             {ronda * kFacturas + desde + i, grupo[i]});
                }
                BenchCheck(c.Commit(), "confirmación desnuda");
            }
        });
        rondasDesnuda.Anotar(bare);
        procesadorDesnuda += MsProcesador() - procesadorDesnudaAntes;
        if (bare < desnuda.total)
            desnuda = {bare, 0, soloFirma, {}};
    }
    xmlSecKeyDestroy(clave);
    BenchCheckCount(firmadas, kRondas * kFacturas, "firmas desnudas");
    const double sentencias = double(sentenciasCadena) / (kRondas * kFacturas);

    // The chain: every record stored, each quoting the signature of the one before.
    const int kTodas = kRondas * kFacturas;
    BenchCheckCount(c.Execute("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'TBAI'").rows[0][0].toInt(),
                    kTodas, "registros guardados");
    QString firmaAnterior;
    for (int i = 0; i < kTodas; ++i) {
        const QByteArray r = tbai.RegistroGuardado(700001 + i);
        const QString citada = QString::fromUtf8(r).section("<SignatureValueFirmaFacturaAnterior>", 1, 1)
                                   .section("</SignatureValueFirmaFacturaAnterior>", 0, 0);
        BenchCheck(citada == firmaAnterior, "cada registro cita al anterior");
        firmaAnterior = TMDTicketBAI::FirmaEncadenamiento(r);
        BenchCheck(firmaAnterior.size() == 100, "valor de firma");
    }
    QFile pem(carpeta.filePath("demo.pem"));
    BenchCheck(pem.open(QIODevice::WriteOnly), "pem");
    pem.write(cert->CertificadoPEM());
    pem.close();
    for (int i = 0; i < kTodas; i += 150) {
        const QString ruta = carpeta.filePath(QStringLiteral("r%1.xml").arg(i));
        QFile f(ruta);
        BenchCheck(f.open(QIODevice::WriteOnly), "muestra");
        f.write(tbai.RegistroGuardado(700001 + i));
        f.close();
        const int rc = QProcess::execute("xmlsec1", {"--verify", "--trusted-pem", pem.fileName(),
                                                     "--id-attr:Id",
                                                     "http://uri.etsi.org/01903/v1.3.2#:SignedProperties",
                                                     ruta});
        BenchCheck(rc == 0, "xmlsec1 --verify de la muestra");
    }

    // One durable commit alone: a one-row insert committed, 100 times.
    constexpr int kCommits = 100;
    const double commits = Milisegundos([&] {
        for (int i = 0; i < kCommits; ++i) {
            BenchCheck(c.BeginTransaction(), "transacción");
            Ejecutar(c, "INSERT INTO FIRMAS (Numero, Registro) VALUES (?, '')", {kRondas * kFacturas + i});
            BenchCheck(c.Commit(), "confirmación");
        }
    });

    std::printf("TicketBAI: %d facturas de %d líneas firmadas y encadenadas en %.0f ms "
                "(%.2f ms cada una; %d confirmaciones de %d, %.0f ms); xmlsec1 desnudo y una confirmación "
                "por grupo %.0f ms (firma %.0f ms); x%.2f (mejor de %d rondas alternas)\n",
                kFacturas, kLineas, cadena.total, cadena.total / kFacturas, (kFacturas + kPorGrupo - 1) / kPorGrupo,
                kPorGrupo, cadena.confirmaciones, desnuda.total, desnuda.firma, cadena.total / desnuda.total,
                kRondas);
    std::printf("Mediana de las proporciones de cada ronda (la cadena y la desnuda una tras otra): x%.2f\n",
                MedianaProporcion(rondasCadena, rondasDesnuda));
    std::printf("Una confirmación duradera en esta máquina: %.2f ms\n", commits / kCommits);
    std::printf("Tiempo de procesador en las %d rondas: cadena %.0f ms, desnuda %.0f ms; x%.2f\n", kRondas,
                procesadorCadena, procesadorDesnuda, procesadorCadena / procesadorDesnuda);
    std::printf("Sentencias por factura: %.1f\n", sentencias);
    for (const auto& [etapa, ms] : cadena.etapas)
        std::printf("  %-10s %8.0f ms\n", etapa.constData(), ms);
    return 0;
}
