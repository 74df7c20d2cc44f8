/*
 * Builds a small sales world for each test, fills it with invoices, and reads back what a print
 * run wrote. SetUp lays down the rows that the insert helpers rely on, a test adds its own
 * invoices, notes, lines and bills, and Generar then creates the run object in datos and executes
 * it. The reading helpers take their table names from datos, so they work only after a run and
 * before datos is reset. Column defaults live in the helpers, and a test passes just the values it
 * cares about.
 */
#pragma once
// Invoices to print over real databases (SQLite and PostgreSQL): the sales tables of the
// definition file, one customer, its delivery notes and invoices, and the tables the print
// data read; the tables a run fills are kept and read back.
#include "sales/engine/FacturacionFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "print/TfGENELIMP.h"
#include "sales/invoices/DatosImpresionFactura.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"

#include <QDateTime>

class DatosImpresionFacturaTest : public FacturacionTest
{
protected:
    // Registration, the base fixture, the extra tables and then their rows go in that order, since
    // each insert needs its table and the later objects need the open databases.
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // checked here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expected texts depend on the locale, for example the decimal comma of "5,2%".
        FijarLocaleEspanol();
        for (const char* t : {"PARAALMA", "PEDIDO", "LPEDIDO", "FPAGO", "COBRO", "PAGO", "ENTIDAD", "BANCO", "RESPCTA",
                              "TRANSPRT", "FACTROB", "LFACTROB", "DOCUTRON", "IMPRESO", "CTRLIMPR", "NOMBTTEM",
                              "PARACONT", "CLIEARTI"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlNumeroLote) VALUES (1, 'NO')");
        // An exchange rate of 2 makes conversions easy to see: a base of 100 in this currency
        // prints as 200 in the base currency.
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dólar', 'USD', 2, 2)");
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, CodigoFPago, CopiasFactura, "
                 "CodigoProveedor) VALUES (1, 'Cliente Uno', 'Nacional', 1, 3, 2, 'PRV-9')");
        // VencimientosFactura 'SI' is what makes the default invoices print due dates; terms with
        // 'NO' leave FechaVto1 empty.
        Ejecutar("INSERT INTO FPAGO (Codigo, Descripcion, DomiciliacionFactura, VencimientosFactura) "
                 "VALUES (3, 'Recibo 30 días', 'NO', 'SI')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A'), ('B', 'Artículo B'), "
                 "('ECO1', 'Ecotasa 1')");
        almacen = std::make_unique<TMDAlmacen>(nullptr, marco->Database);
        // The registry gets a plain pointer while the fixture keeps ownership, so TearDown must
        // clear the entry before freeing the object.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        modulo->ParamGeneralesAfterPost();
        // The tax switches are not columns of this database yet: they are answered here.
        facturacion->ParametroGeneralTexto = [this](const QString& nombre) {
            // The map is consulted at each call, so a test can change a switch after SetUp; names
            // it does not hold fall through to the module.
            return generales.contains(nombre) ? generales.value(nombre) : modulo->ParamGeneralTexto(nombre);
        };
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        EscapePulsado = false;
    }

    void TearDown() override
    {
        // The run object was built with references to both databases, the invoicing module and the
        // warehouse module, so it goes first.
        datos.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        almacen.reset();
        EscapePulsado = false;
        FacturacionTest::TearDown();
    }

    static QDateTime Dia(int d, int m = 3) { return QDateTime(QDate(2026, m, d), QTime(0, 0)); }

    // An invoice of customer 1 with the given columns over the defaults.
    void Factura(int numero, QVariantMap columnas = {}, const QString& tabla = "FACTURA")
    {
        // The amounts agree with each other (100 + 21 = 121), but nothing is recalculated: a test
        // that overrides one must also pass the others it needs.
        QVariantMap c{{"NumeroFactura", numero},  {"Fecha", Dia(20)},     {"CodigoCliente", 1},
                      {"CodigoFPago", 3},         {"CodigoMoneda", 1},    {"Cambio", 1.0},
                      {"Nombre", "Cliente Uno"},  {"RazonSocial", "Uno S.A."}, {"Direccion", "Calle Mayor 1"},
                      {"CodigoPostal", "48001"},  {"Poblacion", "Bilbao"}, {"Provincia", "Bizkaia"},
                      {"Pais", "España"},         {"CIF", "B12345678"},   {"ImporteBruto", 100.0},
                      {"BaseImponible1", 100.0},  {"PorcentajeIVA1", 21.0}, {"ImporteIVA1", 21.0},
                      {"PorcentajeIVA2", 0.0},    {"TotalFactura", 121.0}, {"ImporteAnticipo", 0.0},
                      {"EmpresaContable", 0}};
        // Overrides replace a default or add a column. Keys are case-sensitive, so a name must be
        // spelled as in the defaults, or the column would appear twice in the insert. An empty
        // QVariant stores NULL.
        for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
            c[it.key()] = it.value();
        Insertar(tabla, c);
    }

    void Insertar(const QString& tabla, const QVariantMap& c)
    {
        // Both lists are filled in one pass over the map, which keeps each value in step with its
        // column name. At least one column is required.
        QStringList nombres;
        QVariantList valores;
        for (auto it = c.constBegin(); it != c.constEnd(); ++it) {
            nombres << it.key();
            valores << it.value();
        }
        // Only the values are bound; table and column names become part of the statement. Two
        // columns give "(Codigo, Nombre) VALUES (?, ?)".
        Ejecutar("INSERT INTO " + tabla + " (" + nombres.join(", ") + ") VALUES (" +
                     QStringList(nombres.size(), "?").join(", ") + ")",
                 valores);
    }

    // A note carries no invoice number: it belongs to an invoice only through the lines added with
    // Linea.
    void Nota(int numero, const QDateTime& fecha, QVariantMap columnas = {})
    {
        QVariantMap c{{"NumeroAlbaran", numero}, {"CodigoCliente", 1}, {"Fecha", fecha}, {"CodigoMoneda", 1},
                      {"Cambio", 1.0}};
        for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
            c[it.key()] = it.value();
        Insertar("ALBARAN", c);
    }

    // The delivery note need not exist, which some tests use on purpose. Importe stays 10 when
    // only Cantidad or Precio is overridden.
    void Linea(int albaran, int linea, int factura, QVariantMap columnas = {})
    {
        QVariantMap c{{"NumeroAlbaran", albaran}, {"Linea", linea},          {"CodigoArticulo", "A"},
                      {"Descripcion", "Desc A"},  {"Cantidad", 1.0},         {"Precio", 10.0},
                      {"Importe", 10.0},          {"PorcentajeIVA", 21.0},   {"NumeroFactura", factura}};
        for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
            c[it.key()] = it.value();
        Insertar("LALBARAN", c);
    }

    void Efectos(const QString& tabla, int factura, int cuantos, double importe, int desde = 1)
    {
        // Due dates run from 1 April 2026 and move to the next month every 28 bills, so each day
        // exists in its month: i = 14 gives 15 April, i = 28 gives 1 May.
        for (int i = 0; i < cuantos; ++i)
            Insertar(tabla, {{"Ejercicio", 2026}, {"NumeroEfecto", factura}, {"NumeroOrden", desde + i},
                             {"FechaVencimiento", Dia(1 + i % 28, 4 + i / 28)}, {"Importe", importe},
                             {"CodigoBanco", 7}});
    }

    // A run over the selection; the tables are kept for reading (their rows too, unless not
    // Conservar: then they go with datos).
    TResultadoDatosFactura Generar(TAjustesImpresionFactura a = {}, bool conservar = true)
    {
        // The assignment destroys any earlier run object, after the new one is constructed but
        // before CrearTablas is called.
        datos = std::make_unique<TDatosImpresionFactura>(Empresa(), General(), *facturacion, almacen.get());
        datos->ValoresTicketBAI = [this](int n, QString& id, QString& qr) {
            id = ticketBAI;
            qr = "https://tbai.example/qr?n=" + QString::number(n);
        };
        // The counter adds up across runs; a test that checks it sets it to 0 first.
        datos->ImprimirIncompleto = [this](const QString&) {
            ++preguntasIncompleto;
            return imprimirIncompleto;
        };
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and the run still goes on.
        EXPECT_TRUE(datos->CrearTablas("fFACTLFAC", conservar)) << qPrintable(datos->Error());
        return datos->Generar(a);
    }

    // The header row of an invoice as a map.
    QVariantMap Cabecera(int numero)
    {
        const TSqlResult r = General().Execute("SELECT * FROM " + datos->TablaCabeceras() + " WHERE NumeroFactura = ?", {numero});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QVariantMap m;
        // Without a row the map stays empty, and its fields then read as empty texts or zeros.
        if (r.ok && !r.rows.isEmpty())
            for (int c = 0; c < r.columns.size(); ++c)
                m.insert(r.columns[c].name, r.rows[0][c]);
        return m;
    }

    // The rows a statement on the general database reads, each as its values joined by "|".
    QStringList FilasGeneral(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = General().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList c;
            // A null becomes an empty text, so 1, NULL, "A" reads "1||A".
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join('|');
        }
        return filas;
    }

    // Every row of both tables of the run in key order.
    QStringList FilasTablas()
    {
        // The fixed order lets two runs be compared as plain lists; LineaMemo separates rows that
        // share a line number.
        return FilasGeneral("SELECT * FROM " + datos->TablaCabeceras() + " ORDER BY NumeroFactura") +
               FilasGeneral("SELECT * FROM " + datos->TablaLineas() + " ORDER BY NumeroFactura, Linea, LineaMemo");
    }

    // The lines of an invoice: "Linea|Descripcion" (or the given columns) in key order.
    QStringList Lineas(int numero, const QString& columnas = "Linea, Descripcion")
    {
        return FilasGeneral("SELECT " + columnas + " FROM " + datos->TablaLineas() +
                                " WHERE NumeroFactura = ? ORDER BY Linea, LineaMemo",
                            {numero});
    }

    void ParametroGeneral(const QString& nombre, const QString& valor) { generales[nombre] = valor; }

    // Declared before datos, so that even plain member destruction releases the run object first.
    std::unique_ptr<TMDAlmacen> almacen;
    std::unique_ptr<TDatosImpresionFactura> datos;
    QHash<QString, QString> generales;
    // Tests expect this split at the dashes into five parts, so a replacement needs the same
    // shape.
    QString ticketBAI = "TBAI-B12345678-200326-ABCDEFGHIJKLM-123";
    // With false, a run that meets unreadable bills after a good invoice ends as Cancelado; with
    // true it ends as Completo with the invoices already prepared.
    bool imprimirIncompleto = false;
    int preguntasIncompleto = 0;
};
