// Loading print formats from table IMPRESO on both engines.
#include "core/data/module/ModuloDatosFixture.h"

#include "print/FormatoImpreso.h"
#include "support/TablasDefinidas.h"

namespace
{

class CargaImpreso : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the table would be created on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTablasDefinidas(Conexion(), {QStringLiteral("IMPRESO")});
        Insertar("FACTURA", "Factura de venta", "Grafico", "A5",
                 "[CABECERA]\nText=10;10;0;Factura O'Neill");
        Insertar("ETIQ", "", "Texto", "100x150-Apaisado", "[LINEAS]\nText=1;0;0;x");
    }
    void Insertar(const QString& codigo, const QString& descripcion, const QString& modo,
                  const QString& formato, const QString& instrucciones)
    {
        // Every value is bound to a placeholder, so the apostrophe of "O'Neill" needs no escaping.
        // Both rows get the rule "Bloqueo" and the control table "FACTURA".
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("INSERT INTO IMPRESO (Codigo, Descripcion, Modo, Formato, "
                           "ControlImpresion, TablaControlImpresion, Instrucciones) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {codigo, descripcion, modo, formato, QStringLiteral("Bloqueo"),
             QStringLiteral("FACTURA"), instrucciones});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    TSqlConnection& Conexion() { return marco->Database->Conexion(); }
};

TEST_P(CargaImpreso, FindsTheFormatOrTheCallersOrKeepsThePrevious)
{
    TFormatoImpreso formato;
    ASSERT_TRUE(formato.Load(Conexion(), QStringLiteral("FACTURA"), QStringLiteral("ETIQ")));
    EXPECT_EQ(formato.Pagina, QSize(149, 210));
    EXPECT_FALSE(formato.EsModoTexto);
    EXPECT_EQ(formato.TituloTrabajo(), "Factura de venta");
    EXPECT_EQ(formato.ControlImpresion, "Bloqueo");
    // Load only fills Instrucciones; Parse must follow before the header instructions can be read.
    formato.Parse(formato.Instrucciones);
    EXPECT_EQ(formato.InstrucCab.at(1), "Text=10;10;0;Factura O'Neill");

    // The hook receives the row's TablaControlImpresion and its result replaces the stored rule:
    // "Bloqueo" becomes "Regla de FACTURA".
    formato.ControlImpresionEfectivo = [](const QString& tabla) { return "Regla de " + tabla; };
    ASSERT_TRUE(formato.Load(Conexion(), QStringLiteral("NOEXISTE"), QStringLiteral("ETIQ")));
    EXPECT_EQ(formato.Codigo, "ETIQ");
    EXPECT_TRUE(formato.EsModoTexto);
    EXPECT_EQ(formato.Pagina, QSize(150, 100));
    // ETIQ has an empty description, so the title is built from its code.
    EXPECT_EQ(formato.TituloTrabajo(), "Listado de Impreso ETIQ");
    EXPECT_EQ(formato.ControlImpresion, "Regla de FACTURA");

    // The quotes must stay part of the code searched for: joined into the SQL text, the condition
    // would match every row and Load would succeed. The failed call leaves the earlier format in
    // place.
    EXPECT_FALSE(formato.Load(Conexion(), QStringLiteral("X' OR '1'='1"), QStringLiteral("Y")));
    EXPECT_EQ(formato.Codigo, "ETIQ");
}

INSTANTIATE_FOR_ENGINES(CargaImpreso);

} // namespace
