/*
 * Gives each test its own company data and a TMDTicketBAI ready to sign, plus short helpers that
 * insert invoices and lines and read back what was stored. NuevoModulo ties the module's callbacks
 * to the members parametros, huella, memo and fechaOperacion, so a test changes the configuration
 * by assigning to them, even once the module exists. The helpers run their SQL through Ejecutar
 * and Leer, which fail the test when a statement fails. Some settings touched here outlive a test,
 * so TearDown puts them back before the base class closes.
 */
#pragma once
// The TicketBAI module over real databases (SQLite and PostgreSQL): the company database with
// the invoice, customer, series, line and attachment tables of the definition file, general
// parameters with the company's tax id, four series (7 invoices, 5 simplified, 8 pro forma,
// 9 rectifying), and a TMDTicketBAI signing with the helper library's test certificate.
#include "ComprobacionExterna.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <map>
#include <memory>

class TicketBAITest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base returns from the base's SetUp alone, so without this
        // check the lines below would run on a half-made fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        // Kept because the value is static and would leak into later tests; TearDown writes it
        // back.
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        officialschemas::SetFolder(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
        for (const char* t : {"FACTURA", "FACTURA2", "CLIENTE", "SERIE", "BLOBTAB", "LOGSII",
                              "RELACION", "LALBARAN", "ARTICULO", "PARAFACT", "PARAGENE", "PAIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, Iva1) "
                 "VALUES (1, 'B00000034', 'Empresa & Cía', 21)");
        // The row went in by plain SQL, so the module is told of it by hand. The decimals are set
        // after this call, so the tests run with 2 whatever it leaves there.
        modulo->ParamGeneralesAfterPost();
        TModuloDatos::DecimalesMonedaBase = 2; // the base currency has no row here
        const std::pair<int, const char*> series[] = {{7, "Facturas"},
                                                      {5, "Facturas Simplificadas"},
                                                      {8, "Facturas Proforma"},
                                                      {9, "Facturas Rectificativas"}};
        // The function text also serves as description. Series 7 with its numbers of 4 digits
        // holds invoice 7001, which the records write as series 7, number 001.
        for (const auto& [codigo, funcion] : series)
            Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos, Funcion, "
                     "ModalidadIVA) VALUES (?, ?, 4, ?, '')",
                     {codigo, QString::fromLatin1(funcion), QString::fromLatin1(funcion)});
        Ejecutar("INSERT INTO PAIS (Codigo, Nombre, CodigoPaisISO) VALUES ('FRA', 'Francia', 'FR')");
        parametros = {{"TieneTicketBAI", "SI"}, {"OrganismoTributario", "Araba"}};
        // INI text with CRLF line ends. The query addresses must go in exactly as the constant has
        // them, since DireccionKontsulta finds them by their full text.
        memo = "[TBAI]\r\nVersion=1.2\r\nURLPoliticaFirma=" + kPoliticaTBAI +
               "\r\nHashPoliticaFirma=" + kHashPoliticaTBAI +
               "\r\nLicenciaTBAI=TBAIARbjjMClHKH00849\r\nNIFEntidadDesarrolladora=B00000034\r\n"
               "NombreSoftware=Tarvelo\r\nVersionSoftware=Tarvelo 1.0 \r\nIdInstalacion=ABCDEFGH12\r\n"
               "URLQRAraba=https://ticketbai.araba.eus/TBAI/QRTBAI/\r\n" + kKontsultaSinServicio;
        tbai = NuevoModulo(sesion->Database);
    }

    void TearDown() override
    {
        // The module holds plain pointers to the database and to modulo, so it goes before the
        // base class tears down.
        tbai.reset();
        ConfiguracionInicio().ModoDemo.clear();
        officialschemas::SetFolder({});
        TModuloDatos::DecimalesMonedaBase = m_decimales;
        // Cleared only while it still points at this fixture's module; a pointer set by other code
        // is left alone.
        if (ModuloDatos == modulo.get())
            ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }

    // A chained record is not signed without the query's address; a test that queries gives
    // its service's (the first key of a name is the one read).
    static inline const QString kKontsultaSinServicio =
        "URLKontsulta=https://127.0.0.1:9/kontsulta\r\nURLKontsultaPruebas=https://127.0.0.1:9/kontsulta\r\n";
    void DireccionKontsulta(const QString& url)
    {
        // Works once per test: after the first call the constant's text is gone from memo, and a
        // second call would change nothing.
        memo.replace(kKontsultaSinServicio, "URLKontsulta=" + url + "\r\nURLKontsultaPruebas=" + url + "\r\n");
    }

    std::unique_ptr<TMDTicketBAI> NuevoModulo(TXOQDatabase* db)
    {
        auto m = std::make_unique<TMDTicketBAI>(nullptr, db, modulo.get());
        // The callbacks capture this fixture, so the module must not outlive it. A parameter
        // missing from the map reads as an empty string.
        m->ParametroGeneral = [this](const QString& n) { return parametros[n]; };
        m->HuellaCertificadoFirma = [this] { return huella; };
        m->CfgOrganismoTributario = [this] { return memo; };
        m->CFactura().FechaUltimaOperacion = [this](int) { return fechaOperacion; };
        return m;
    }

    // ASSERT leaves this helper but not its caller: after a failed statement the test is marked as
    // failed and still goes on.
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    // Gives the first column of the first row. With no rows the QVariant is invalid, so toInt()
    // yields 0 and toString() an empty string.
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // An invoice of 100 at 21 % (total 121) unless the columns say otherwise.
    void Factura(int numero, int anterior = 0, const std::map<QString, QVariant>& columnas = {})
    {
        std::map<QString, QVariant> c = {
            {"NumeroFactura", numero},
            {"Fecha", QDateTime(QDate(2024, 10, 3), QTime(0, 0))},
            {"Hora", QDateTime(QDate(1899, 12, 30), QTime(10, 30, 0))},
            {"CodigoCliente", 1},
            {"Cambio", 1.0},
            {"Nombre", "Cliente"},
            {"RazonSocial", "Cliente & Hijos <SL>"},
            {"Direccion", "Calle Mayor 1"},
            {"CodigoPostal", "01001"},
            {"CodigoPais", ""},
            {"CIF", "12345678Z"},
            {"Origen", "Nacional"},
            {"BaseImponible1", 100.0},
            {"PorcentajeIVA1", 21.0},
            {"ImporteIVA1", 21.0},
            {"TotalFactura", 121.0},
            {"NumeroFacturaAnterior", anterior},
            {"SituacionTBAI", ""},
            {"FirmaFactura", ""},
        };
        // These columns get an explicit 0 rather than being left out of the INSERT; emplace would
        // not replace a default set above.
        for (const char* z : {"BaseImponible2", "BaseImponible3", "PorcentajeIVA2",
                              "PorcentajeIVA3", "ImporteIVA2", "ImporteIVA3", "PorcentajeRgo1",
                              "PorcentajeRgo2", "PorcentajeRgo3", "ImporteRgo1", "ImporteRgo2",
                              "ImporteRgo3", "ImporteRetencionIRPF", "NBaseNoSujeta",
                              "ImporteRgoFinanciacion", "ImporteDtoPPago", "ImporteDtoComercial",
                              "ImporteDtoEspecial", "ImportePortes", "ImporteEmbalaje", "Seguros",
                              "Fletes", "PorcentajeIVAPortes", "PorcentajeRgoPortes"})
            c.emplace(QString::fromLatin1(z), 0.0);
        // Applied last so the caller wins, and a new name adds a column. Nothing is recalculated:
        // passing BaseImponible1 = 200 alone leaves the tax at 21 and the total at 121.
        for (const auto& [k, v] : columnas)
            c[k] = v;
        QStringList nombres, marcas;
        QVariantList valores;
        // Names, marks and values grow in one pass, which keeps the nth value with the nth column.
        for (const auto& [k, v] : c) {
            nombres << k;
            marcas << "?";
            valores << v;
        }
        Ejecutar("INSERT INTO FACTURA (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") +
                     ")",
                 valores);
    }

    // The invoice number also serves as the delivery note number. The amount is stored as given,
    // not worked out from quantity and price.
    void Linea(int factura, int linea, const QString& descripcion, double cantidad, double precio,
               double importe, double iva = 21, double rgo = 0, const QString& articulo = "A")
    {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, "
                 "Cantidad, Cantidad2, Precio, Importe, PorcentajeIVA, PorcentajeRgo, "
                 "NumeroFactura, NumeroFacturaProvisional) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0)",
                 {factura, linea, articulo, descripcion, cantidad, precio, importe, iva, rgo,
                  factura});
    }

    QString Firma(int numero)
    {
        return Leer("SELECT FirmaFactura FROM FACTURA WHERE NumeroFactura = ?", {numero}).toString();
    }
    QString Situacion(int numero)
    {
        return Leer("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = ?", {numero}).toString();
    }
    // ClaveTabla holds the invoice number as text, hence the conversion.
    int Guardados(int numero, const QString& objeto = "TBAI")
    {
        return Leer("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND "
                    "ClaveTabla = ? AND IdObjeto = ?",
                    {QString::number(numero), objeto})
            .toInt();
    }

    std::map<QString, QString> parametros;
    QString memo;
    QString huella = "Demo";
    QDateTime fechaOperacion = QDateTime(QDate(2024, 10, 2), QTime(0, 0));
    // Declared before tbai and so destroyed after it.
    TAlmacenDemo almacen;
    std::unique_ptr<TMDTicketBAI> tbai;

private:
    int m_decimales = 0;
};
