/*
 * Lets tests run the invoicing engine against a prepared company while a scripted double plays the
 * tax services. SetUp extends the delivery-note fixture with payment, series, client and country
 * rows, then hooks facturacion to the generales map and the servicios object. Motor() wires a new
 * engine to those same two, so a test that changes either affects both. A test usually writes
 * notes with Nota, lists them in the engine's Temporal rows with Seleccion, runs the engine and
 * reads the invoice chain with CadenaFacturas.
 */
#pragma once
// The invoicing engine over real databases: the sales tables, a complete company (name, tax
// id, VAT rates, countries), notes ready for a tax authority, and scripted tax services.
#include "AlbaranesFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/TextosHTML.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TfFACTFAC3.h"

// Scripted tax services: signing writes the chain value as the real signer does, or fails.
class TServiciosGuion : public TServiciosTributariosVentas
{
public:
    explicit TServiciosGuion(TSqlConnection& c) : m_c(c) {}
    QString FirmarTicketBAI(int n) override
    {
        // Recorded before the failure check, so a refused signing also counts as an attempt.
        firmadas << n;
        if (!errorFirma.isEmpty())
            return errorFirma;
        // The signature is derived from the number, so invoice 12 gets "F12" and a test can
        // predict the chain. With errorFirma set this is not reached and the invoice stays
        // unsigned.
        m_c.Execute("UPDATE FACTURA SET FirmaFactura = ?, SituacionTBAI = 'Pendiente' WHERE NumeroFactura = ?",
                    {QString("F%1").arg(n), n});
        return {};
    }
    QString EnviarTicketBAI(int n, const QString& a) override
    {
        enviadas << QString("%1:%2").arg(n).arg(a);
        return "Enviado-Correcto";
    }
    // Queued sends go to their own list, apart from enviadas, so a test can tell them from
    // immediate ones.
    void EnviarTicketBAI_Async(int n, const QString& a) override { encoladas << QString("%1:%2").arg(n).arg(a); }
    bool EsCertificadoValido(const QString&, QDateTime&, QString&) override { return true; }
    QString ComprobarCertificadoFirma() override { return certificado; }
    QString ComprobarCertificadoCliente() override { return certificadoCliente; }
    QString ComprobarAjustesTicketBAI() override { return ajustes; }
    bool EsSerieFacturaEncadenada(const QString& f) override { return f != "Facturas Proforma"; }
    void MostrarMsgEnviarTicketBAI(const QString& t) override { mostrado = t; }
    QString EnviarSDH(int, const QString&, const QString&) override { return TServiciosTributariosAusentes::FaltaSDH(); }
    void MostrarMsgEnviarSDH(const QString&) override {}

    // The texts start empty, and whatever a test stores in one is what the matching check returns.
    QString errorFirma, certificado, certificadoCliente, ajustes, mostrado;
    QList<int> firmadas;
    QStringList enviadas, encoladas;

private:
    // Not owned: the connection must stay alive for as long as this object is used.
    TSqlConnection& m_c;
};

class MotorFacturacion : public AlbaranesMotorTest
{
protected:
    void SetUp() override
    {
        AlbaranesMotorTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked about here before the tables are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"DIRCCION", "LOCKTAB", "COBRO", "PAGO", "FPAGO", "VENCIMTO", "PARACONT", "CUENTA", "PAIS", "PARAEFEC"})
            Tabla(QString::fromLatin1(t));
        // Nota puts payment method 1 on each note it writes, so this row has to exist.
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "SituacionEfecto, DomiciliacionFactura, TipoFechaBase) VALUES (1, 1, 30, 0, 'SI', 'SI', 'Remesable', "
                 "'SI', 'Factura')");
        // Motor() invoices under series 1. The function name of series 2 is the one that
        // EsSerieFacturaEncadenada answers false for.
        Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (1, 4, 'Facturas'), "
                 "(2, 4, 'Facturas Proforma'), (3, 4, 'Facturas Autoencadenadas')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF, Origen, ClaveIdPaisResidencia, CodigoPais) VALUES "
                 "(1, 'Cliente Uno', 'B12345674', 'Nacional', '', 'ES'), "
                 "(2, 'Cliente Dos', 'FR12345678901', 'Intracomunitario', '2', 'FR')");
        Ejecutar("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('ES', 'España', 'ES'), ('FR', 'Francia', 'FR')");
        Ejecutar("UPDATE PARAGENE SET Iva1 = 21, Iva2 = 10, Iva3 = 4, Recargo1 = 5.2, Recargo2 = 1.4, Recargo3 = 0.5");
        Parametro("Series", "SI");
        generales = {{"DtosCascadaVenta", "SI"}, {"TieneTicketBAI", "NO"}, {"TieneSDH", "NO"},
                     {"RazonSocial", "Empresa"}, {"CIF", "B12345674"}, {"OrganismoTributario", "Gipuzkoa"}};
        servicios = std::make_shared<TServiciosGuion>(Empresa());
        // The map is read on each call, not copied, so a test may change a parameter after SetUp
        // and it takes effect at once.
        facturacion->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        facturacion->ServiciosTributarios = servicios;
        facturacion->DatoCertificado = [](const QString& cual) { return "Certificado " + cual; };
        // Keeps tests that meet a held lock short: the wait is 200 ms here and in the engines from
        // Motor().
        facturacion->EsperaBloqueoMs = 200;
        VisorDetalleHTML() = [this](const QString&, const QString& html, const QString&) { informes << html; };
    }

    void TearDown() override
    {
        // The viewer holds a lambda that captures this fixture, so it must be cleared before the
        // fixture is destroyed.
        VisorDetalleHTML() = nullptr;
        AlbaranesMotorTest::TearDown();
    }

    std::unique_ptr<TfFACTFAC3> Motor()
    {
        auto m = std::make_unique<TfFACTFAC3>(nullptr, sesion->Database, facturacion.get());
        m->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        m->EstablecerServiciosTributarios(servicios);
        m->EsperaBloqueoMs = 200;
        m->CodigoSerieFacturacion = 1;
        return m;
    }

    void Nota(int numero, const QList<std::pair<double, double>>& lineas, int cliente = 1,
              const QString& fecha = "2026-03-10")
    {
        // The note has to exist first, because the update below fills in its row with the client's
        // name, tax id and country.
        Albaran(numero, cliente, fecha);
        // The invoicing address data a tax authority asks for.
        Ejecutar("UPDATE ALBARAN SET CodigoFPago = 1, Direccion = 'Calle Mayor 1', CodigoPostal = '20001', "
                 "Nombre = (SELECT Nombre FROM CLIENTE WHERE Codigo = ?), CIF = (SELECT CIF FROM CLIENTE WHERE Codigo = ?), "
                 "CodigoPais = (SELECT CodigoPais FROM CLIENTE WHERE Codigo = ?) WHERE NumeroAlbaran = ?",
                 {cliente, cliente, cliente, numero});
        int n = 0;
        for (const auto& [importe, iva] : lineas)
            LineaAlbaran(numero, ++n, importe, iva);
        // Runs after the loop because it completes the rows just inserted, giving each line a
        // price equal to its amount.
        Ejecutar("UPDATE LALBARAN SET Descripcion = 'Artículo', Precio = Importe WHERE NumeroAlbaran = ?", {numero});
    }

    double Valor(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toDouble(); }

    // The invoices as "number,signature,previous;..." in number order.
    QString CadenaFacturas()
    {
        // An invoice with no predecessor shows 0, so two chained invoices signed by the script
        // read "1,F1,0;2,F2,1".
        const TSqlResult r = Empresa().Execute("SELECT NumeroFactura, FirmaFactura, COALESCE(NumeroFacturaAnterior, 0) "
                                               "FROM FACTURA ORDER BY NumeroFactura");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows)
            filas << QString("%1,%2,%3").arg(f[0].toInt()).arg(f[1].toString()).arg(f[2].toInt());
        return filas.join(';');
    }

    // A batch over whole notes: one invoice per note under the given number.
    void Seleccion(TfFACTFAC3& m, int factura, const QList<int>& notas, int cliente = 1)
    {
        // Rows go in at three levels: one with only invoice and client, one per note, and one per
        // note line. Each level copies the one above and adds its own fields. A single note with
        // two lines therefore appends four rows. Existing rows in Temporal are kept, so repeated
        // calls build a larger batch.
        TfFACTFAC3::TFilaTemporal f;
        f.NumeroFactura = factura;
        f.CodigoCliente = f.CodigoClienteFactura = cliente;
        m.Temporal << f;
        for (int n : notas) {
            TfFACTFAC3::TFilaTemporal a = f;
            a.NumeroAlbaran = n;
            m.Temporal << a;
            const TSqlResult r = Empresa().Execute("SELECT Linea, Importe FROM LALBARAN WHERE NumeroAlbaran = ?", {n});
            for (const auto& l : r.rows) {
                TfFACTFAC3::TFilaTemporal x = a;
                x.Linea = l[0].toInt();
                x.Importe = TImporte::DeVariant(l[1]);
                m.Temporal << x;
            }
        }
    }

    QHash<QString, QString> generales;
    std::shared_ptr<TServiciosGuion> servicios;
    QStringList informes;
};

