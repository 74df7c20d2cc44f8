// Selling from a new company's initial data alone, on both engines: a new customer takes the
// euro, and a note of 5 × 12,50 at the general VAT rate totals to the cent through the sales
// module's own line and totals calculations.
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/masters/ReglasParametrosFacturacion.h"
#include "sales/masters/ServiciosCliente.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/DefinicionesPrueba.h"

#include <memory>

namespace
{

// Creates a company from its initial data and sells from it, to prove that those records are
// enough for the sales calculations. SetUp registers the parameter defaults, creates the data,
// lets the central module read it and only then builds the sales and stock modules, which rely on
// it. The tests insert a customer from the default values, generate a note through TMDFacturacion
// and read the results back with SQL. Global pointers and registrations are set for each test, and
// TearDown undoes them before the base fixture closes.
class EmpresaNuevaVentas : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        RegistrarObjetosServidorAlmacen();
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // As the sales masters register it at start.
        RegistrarRegistroInicial(QStringLiteral("PARAFACT"),
                                 ValoresParametrosFacturacionPorDefecto);
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
        opciones.ConexionGeneral = &General();
        QString motivo;
        // Fatal on failure, with the reason it returned, since everything below depends on these
        // records.
        ASSERT_TRUE(CrearDatosIniciales(Empresa(), Empresa().DatabaseName(), motivo, opciones))
            << qPrintable(motivo);
        for (const char* t :
             {"ARTICULO", "CLIENTE", "ALBARAN", "LALBARAN", "FACTURA", "FACTURA2", "AGENTE",
              "MOVIMTO", "ALMACEN", "NALMACEN", "PARAALMA", "INVENT", "LINVENT", "TARIFA",
              "DESARTIC", "GACLIART", "GACLIARR", "CLIEARTI", "CLIEARTR"})
            Tabla(QString::fromLatin1(t));
        // The stock parameters are written by hand with every control off, so the sale needs no
        // warehouse, lot, version or location.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, "
                 "ControlVersion, "
                 "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', "
                 "'NO', '', 0)");
        // The number of decimals is static and outlives the test, so its value is kept here before
        // the new parameters change it.
        m_decimales = TModuloDatos::DecimalesMonedaBase;
        ModuloDatos = modulo.get();
        modulo->ParamGeneralesAfterPost(); // the central module reads the new parameters
        facturacion = std::make_unique<TMDFacturacion>(nullptr, marco->Database);
        facturacion->ModuloDatosCreate();
        almacen = std::make_unique<TMDAlmacen>(nullptr, marco->Database);
        // The registry gets a plain pointer while the unique_ptr keeps ownership, so the entry
        // must be cleared before the module is destroyed.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }

    void TearDown() override
    {
        // Cleared first, or the registry would point to a destroyed module after the reset below.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        facturacion.reset();
        ModuloDatos = nullptr;
        if (sesion)
            TModuloDatos::DecimalesMonedaBase = m_decimales;
        // An empty registration takes the place of the one SetUp made, so that later tests do not
        // inherit these defaults.
        RegistrarRegistroInicial(QStringLiteral("PARAFACT"), {});
        ModuloDatosATest::TearDown();
    }

    // The ASSERT ends only this function. The calling test goes on, with the failure recorded.
    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
    }

    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // A customer as the customer window's new row makes it.
    void NuevoCliente(int codigo)
    {
        QVariantMap valores = ValoresNuevoCliente(Empresa());
        valores.insert("Codigo", codigo);
        valores.insert("Nombre", "Cliente Nuevo");
        // One question mark for each column, counted after Codigo and Nombre were added.
        const QStringList marcas(valores.size(), "?");
        // keys() and values() of a QVariantMap both follow key order, so each value meets its own
        // column.
        Ejecutar("INSERT INTO CLIENTE (" + valores.keys().join(", ") + ") VALUES (" +
                     marcas.join(", ") + ")",
                 valores.values());
    }

    std::unique_ptr<TMDFacturacion> facturacion;
    std::unique_ptr<TMDAlmacen> almacen;

private:
    int m_decimales = 0;
};

TEST_P(EmpresaNuevaVentas, ClienteNuevoEnEuros)
{
    NuevoCliente(1);
    const int moneda = Leer("SELECT CodigoMoneda FROM CLIENTE WHERE Codigo = 1").toInt();
    EXPECT_EQ(moneda, 1);
    // Looks up the code the customer was given, so the test covers the currency record as well as
    // the default that points to it.
    EXPECT_EQ(
        Leer("SELECT AbreviaturaInternacional FROM MONEDA WHERE Codigo = ?", {moneda}).toString(),
        "EUR");
    EXPECT_EQ(ModuloDatos->DecimalesMoneda(moneda), 2);
    EXPECT_EQ(TModuloDatos::DecimalesMonedaBase, 2);
}

TEST_P(EmpresaNuevaVentas, AlbaranDeCincoPorDoceCincuentaAlVeintiunoPorCiento)
{
    NuevoCliente(1);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, TipoIVA) VALUES ('A', 'Pieza A', 1)");
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 1, 12.5)");
    // The text carries article, description and quantity but no price. The 12,50 has to come from
    // price list 1, and the VAT rate from the article's TipoIVA.
    const int n = facturacion->GenerarAlbaran(1, 1, "", "A|Pieza A|5");
    // Fatal, because the queries and totals below need a real note number.
    ASSERT_GT(n, 0);
    EXPECT_EQ(n, 100001); // the first note of series 1
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM LALBARAN WHERE NumeroAlbaran = ?", {n}).toDouble(),
                     62.5);
    EXPECT_DOUBLE_EQ(
        Leer("SELECT PorcentajeIVA FROM LALBARAN WHERE NumeroAlbaran = ?", {n}).toDouble(), 21);
    std::array<double, 24> totales{};
    ASSERT_TRUE(facturacion->CalculaTotalesAlbaran(n, "Todo", totales, false));
    EXPECT_DOUBLE_EQ(totales[5], 62.5);   // BaseImponible
    // 62,50 at 21 % is exactly 13,125, a half cent, so this value tells the rounding rules apart:
    // rounding half to even would give 13,12.
    EXPECT_DOUBLE_EQ(totales[15], 13.13); // ImporteIVA1: 13,125 rounded half away from zero
    // The total adds the VAT already rounded: 62,50 + 13,13.
    EXPECT_DOUBLE_EQ(totales[7], 75.63);  // TotalAlbaran
}

INSTANTIATE_FOR_ENGINES(EmpresaNuevaVentas);

} // namespace
