/*
 * Seeds a database with one customer, one article and quote 4711, and publishes a warehouse data
 * module in the class registry under the name TMDAlmacen. The derived fixture adds the mail side:
 * it redirects the temporary folder, sets the active user and company, and installs a sending hook
 * that keeps a copy of the attachment before passing the message to the SMTP test server. The
 * registry entry, the print switches and the start-up configuration outlive a single test, so each
 * TearDown undoes its own part first and calls its base last.
 */
#pragma once
// The quote document listing over both engines (its tables, a customer with print formats of
// both quote types and one quote of one line) and, on it, the quote e-mail through the real
// listing and the data module's e-mail service to a loopback SMTP server.
#include "platform/base/Reloj.h"
#include "sales/engine/FacturacionFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ListadoOfertaTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        // Registered ahead of the base SetUp, so the warehouse's server objects are already known
        // when that SetUp and the Tabla calls below run.
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        // A skip or a fatal assertion only leaves the function that raised it; without this check
        // the seeding would go on without a usable session.
        if (IsSkipped() || HasFatalFailure())
            return;
        // CLIENTE and ARTICULO receive rows below but are not listed, so the base SetUp has to
        // have created them.
        for (const char* t : {"OFERTA", "LOFERTA", "PARAOCLI", "RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX",
                              "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "TRANSPRT", "RESPDOC", "OPERARIO",
                              "CLIEARTI", "GACLIART", "DESARTIC", "GRANTAB", "PARAALMA", "TARIFA", "RUTA"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO PARAOCLI (IdRegistro, Series) VALUES (1, 'NO')");
        // The line breaks are written here as a backslash and an n, two characters, and become
        // real breaks in the copies made for the INSERT.
        const QString formato = QStringLiteral("[CABECERA]\\nFont=Arial;12\\nText=10;10;0;OFERTA\\nCamp=50;10;0;NumeroOferta\\n"
                                               "Camp=10;20;0;Nombre\\nCamp=10;30;0;TotalOferta\\nCamp=10;40;0;FechaEnLetras\\n"
                                               "[LINEAS]\\nCamp=10;0;0;CodigoArticulo\\nCamp=60;0;0;Cantidad\\n");
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('OFE', 'Oferta', 'Oferta Cliente', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('OFM', 'Oferta correo', 'Oferta E-Mail', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QString(formato).replace("\\n", "\n"), QString(formato).replace("\\n", "\n")});
        // Each instruction is a name=value pair on its own line and must match a Codigo in
        // IMPRESO: OFE for the printed quote, OFM for the mailed one.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda, Instrucciones) VALUES (1, 'Uno', 1, ?)",
                 {QStringLiteral("ImpresoOfertaCliente=OFE\r\nImpresoOfertaClienteEMail=OFM")});
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Tornillo')");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                 "CodigoMoneda, Cambio, Nombre, EstadoGlobal) VALUES (4711, ?, 1, 0, 0, 1, 1, 'Cliente Uno', 'Ofertada')",
                 {QDateTime(Reloj::Hoy(), QTime(0, 0))});
        // Importe is stored, not calculated, so it has to be kept in step by hand: 3 units at 100
        // give 300.
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                 "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (4711, 1, 1, 'ART-1', 'Tornillo', 3, "
                 "100, 300, 21, 0, 'Ofertada')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }
    void TearDown() override
    {
        // The registry holds a bare pointer, so it is emptied before the object is destroyed.
        // TearDown also runs after a SetUp that stopped early, when almacen is still empty, and
        // both steps work then too.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        FacturacionTest::TearDown();
    }
    QList<QVariantMap> Filas(const QString& sql) { return FilasGenerales(sql); }
    void Soltar(TfOCLILDOF& w)
    {
        // An empty header name means there is nothing to drop, and a DROP TABLE without a name
        // would be invalid SQL. The header's name answers for the lines table as well.
        if (!w.TablaCabecera().isEmpty()) {
            General().Execute("DROP TABLE " + w.TablaCabecera());
            General().Execute("DROP TABLE " + w.TablaLineas());
        }
    }
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : sink.Shown())
            r << e.text;
        return r;
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

// The quote e-mail through the real listing and the data module's e-mail service, to a loopback
// SMTP server.
class EMailOfertaSMTPTest : public ListadoOfertaTest
{
protected:
    void SetUp() override
    {
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        ListadoOfertaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        // An UPDATE that matches no row reports no error, so row 1 of PARAGENE must already exist
        // after the base SetUp.
        Ejecutar("UPDATE PARAGENE SET CfgCorreoElectronico = 'ClienteSMTP=Indy' WHERE IdRegistro = 1");
        Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'compras@cliente.test' WHERE Codigo = 1");
        Usuarios({{"ANA"}});
        CodigoUsuarioActivo = "ANA";
        // Runs after the mail settings, the user row and the active user are in place, so that
        // they are there for whatever it reads.
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        RegistrarVentanasOfertas();
        ofertas = std::make_unique<TMDOfertas>(sesion->Database);
        // Grants only the title equal to derecho, compared when the call is made; a test denies
        // access to the listing by assigning another text to derecho.
        facturacion->AccesoPrograma = [this](const QString& titulo) { return titulo == derecho; };
        ASSERT_TRUE(CrearCertificado(certificados.Path(), "servidor"));
        modulo->EnviarEMailPreparado = [this](const QString&, const QString& direccion, const QString& asunto,
                                              const QString& cuerpo, const QString& adjuntos, QString& error,
                                              const QString&, const QString&) {
            // Attachments arrive joined by a vertical bar and only the first is kept:
            // "a.pdf|b.pdf" gives "a.pdf". It is read before sending, so pdf holds the content
            // even if the file is deleted afterwards.
            QFile f(adjuntos.section('|', 0, 0));
            if (f.open(QIODevice::ReadOnly))
                pdf = f.readAll();
            nombreAdjunto = QFileInfo(f.fileName()).fileName();
            return servidor.Enviar(certificados.File("servidor.pem"), direccion, asunto, cuerpo, adjuntos, error);
        };
    }
    void TearDown() override
    {
        // This slot is static and survives the ofertas object, so it is cleared by hand before the
        // next test.
        TMDOfertas::ListadoOfertaPDF() = nullptr;
        ofertas.reset();
        // A null value means SetUp stopped before saving the folder; writing it back would then
        // wipe the configured one.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        ListadoOfertaTest::TearDown();
    }
    // Names, without their paths, of the files left in the redirected temporary folder: first
    // those one level down, then those at the top. Deeper levels and empty subfolders do not show.
    QStringList Restos() const
    {
        QStringList r;
        for (const QFileInfo& d : QDir(temporal.Path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            r << QDir(d.filePath()).entryList(QDir::Files);
        r << QDir(temporal.Path()).entryList(QDir::Files);
        return r;
    }

    std::unique_ptr<TMDOfertas> ofertas;
    TTempFolder temporal, certificados, buzon;
    TServidorSMTP servidor;
    QString carpetaAnterior, nombreAdjunto, derecho = "Listado de Documento de Oferta";
    QByteArray pdf;
};
