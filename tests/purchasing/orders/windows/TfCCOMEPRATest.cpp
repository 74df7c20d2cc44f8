// The supplier-article specifications master driven as a real widget on both engines: the key
// checks (an EAN code stored as the article's own), the account digits, a new range's defaults,
// the ranges the price look-up applies, the deletion of ranges, and the bulk changes over the
// filtered records, whole or not at all.
#include "purchasing/PedidosCFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMEPRA.h"

#include <QApplication>

#include <stdexcept>

namespace
{
class EspecificacionesProveedor : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARACONT");
        Tabla("BLOBTAB");
        Ejecutar("INSERT INTO PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 8)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('B', 'Art B', '8412345678905')");
        Proveedor(31, "Otro");
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarCompras();
        w = std::make_unique<TfCCOMEPRA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        PedidosCTest::TearDown();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    void Nueva(int proveedor, const QString& articulo, double precio)
    {
        if (w->Estado() == TEstadoMaestro::Consulta)
            w->AgregarClick();
        w->Table1->FieldByName("CodigoProveedor")->SetValue(proveedor);
        w->Table1->FieldByName("CodigoArticulo")->SetValue(articulo);
        w->Table1->FieldByName("PrecioCompra")->SetValue(precio);
        w->Table1->FieldByName("DtoLinea1")->SetValue(5.0);
        w->pbConformeClick();
    }
    std::unique_ptr<TfCCOMEPRA> w;
};
} // namespace

TEST_P(EspecificacionesProveedor, ClavesYCuentaDeCompras)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMEPRA"));
    EXPECT_EQ(w->Caption(), "Maestro de Especificaciones Proveedor-Artículo");
    w->AgregarClick();
    for (const QVariant& codigo : {QVariant(0), QVariant(1000000000LL)}) {
        sink.Clear();
        w->Table1->FieldByName("CodigoProveedor")->SetValue(codigo);
        EXPECT_FALSE(w->SalirTercero());
        EXPECT_TRUE(Mostrado("¡ El valor debe estar entre 1 y 999999999 !")) << codigo.toString().toStdString();
    }
    w->Table1->FieldByName("CodigoProveedor")->SetValue(77);
    EXPECT_FALSE(w->SalirTercero());
    EXPECT_TRUE(Mostrado("¡No existe el Proveedor!"));
    // The EAN code stores the article's own code.
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    w->Table1->FieldByName("CodigoArticulo")->SetValue("8412345678905");
    EXPECT_TRUE(w->SalirArticulo());
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "B");
    // An account of another length than the accounting digits is refused; an empty one passes.
    w->Table1->FieldByName("CuentaCompras")->SetValue("6000");
    EXPECT_FALSE(w->ComprobarCuenta());
    EXPECT_TRUE(Mostrado("El número de dígitos de la Cuenta de Compras es incorrecto"));
    w->Table1->FieldByName("CuentaCompras")->SetValue("60000001");
    EXPECT_TRUE(w->ComprobarCuenta());
    w->Table1->FieldByName("CuentaCompras")->SetValue(QString());
    EXPECT_TRUE(w->ComprobarCuenta());
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM PROVARTI WHERE CodigoProveedor = 30").toString(), "B");
    // The next one starts with the same supplier.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("CodigoProveedor")->AsInteger(), 30);
}

TEST_P(EspecificacionesProveedor, RangosYSuEliminacion)
{
    Nueva(30, "A", 10);
    w->pbCancelarClick();
    ASSERT_TRUE(w->Table1->Locate("CodigoProveedor;CodigoArticulo", QVariantList{30, "A"}));
    for (int i = 0; i < 3; ++i) {
        w->EspecificacionRango->Append();
        EXPECT_EQ(w->EspecificacionRango->FieldByName("Linea")->AsInteger(), i + 1);
        EXPECT_EQ(w->EspecificacionRango->FieldByName("DesdeFecha")->Value().toDateTime().date(), QDate(1900, 1, 1));
        EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaFecha")->Value().toDateTime().date(), QDate(9940, 12, 31));
        EXPECT_EQ(w->EspecificacionRango->FieldByName("DesdeCantidad")->AsFloat(), 0.0);
        EXPECT_EQ(w->EspecificacionRango->FieldByName("HastaCantidad")->AsFloat(), 999999999.0);
        if (i == 1) {
            w->EspecificacionRango->FieldByName("DesdeCantidad")->SetValue(10.0);
            w->EspecificacionRango->FieldByName("PrecioCompra")->SetValue(8.0);
        }
        if (i == 2) {
            w->EspecificacionRango->FieldByName("DesdeCantidad")->SetValue(100.0);
            w->EspecificacionRango->FieldByName("DtoLinea2")->SetValue(3.0);
        }
        ASSERT_TRUE(w->SalirRango());
    }
    // Two matching ranges: the higher line wins; a range price of 0 keeps the specification's
    // and still gives its discounts.
    struct TCaso
    {
        double cantidad, precio, dto1, dto2;
    };
    for (const TCaso& c : {TCaso{5, 10, 5, 0}, TCaso{20, 8, 5, 0}, TCaso{200, 10, 5, 3}}) {
        const QVariantList r =
            almacen->MirarEspecificacionRangoProveedor(30, "A", QDateTime(QDate(2026, 5, 1), QTime()), c.cantidad, 1)
                .toList();
        ASSERT_GE(r.size(), 3) << c.cantidad;
        EXPECT_EQ(r[0].toDouble(), c.precio) << c.cantidad;
        EXPECT_EQ(r[1].toDouble(), c.dto1) << c.cantidad;
        EXPECT_EQ(r[2].toDouble(), c.dto2) << c.cantidad;
    }
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROVARTI").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROVARTR").toInt(), 0);
}

TEST_P(EspecificacionesProveedor, CambiosMasivosEnterosONada)
{
    Nueva(30, "A", 12.345);
    Nueva(30, "B", 20);
    Nueva(31, "A", 30);
    w->pbCancelarClick();
    w->Table1->SetFiltroUsuario("CodigoProveedor = 30");
    w->Table1->SetFiltered(true);
    w->Table1->First();
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant {
        return valores.isEmpty() ? QVariant() : QVariant(valores.takeFirst());
    };
    // +10 % at 2 decimals, then at 0, over the filtered ones only.
    valores = {"10", "2"};
    sink.Script({"SI"});
    w->IncrementoPorcentualPrecioClick();
    EXPECT_EQ(Filas("SELECT CodigoProveedor, CodigoArticulo, PrecioCompra FROM PROVARTI "
                    "ORDER BY CodigoProveedor, CodigoArticulo"),
              "30,A,13.58\n30,B,22\n31,A,30");
    Ejecutar("UPDATE PROVARTI SET PrecioCompra = 12.345 WHERE CodigoArticulo = 'A' AND CodigoProveedor = 30");
    w->Table1->Refresh();
    valores = {"10", "0"};
    sink.Script({"SI"});
    w->IncrementoPorcentualPrecioClick();
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCompra FROM PROVARTI WHERE CodigoProveedor = 30 AND CodigoArticulo = 'A'").toDouble(),
                     14);

    // A fault midway leaves every specification as it was, and says why.
    w->PuntoControlMasivo = [](int Indice) {
        if (Indice == 1)
            throw std::runtime_error("averia");
    };
    sink.Clear();
    sink.Script({"SI"});
    w->InicializarDescuentosClick();
    EXPECT_TRUE(Mostrado("¡No se ha modificado ninguna especificación! Motivo: averia"));
    EXPECT_EQ(Filas("SELECT DtoLinea1 FROM PROVARTI ORDER BY CodigoProveedor, CodigoArticulo"), "5\n5\n5");
    w->PuntoControlMasivo = nullptr;
    sink.Script({"SI"});
    w->InicializarDescuentosClick();
    EXPECT_EQ(Filas("SELECT DtoLinea1 FROM PROVARTI ORDER BY CodigoProveedor, CodigoArticulo"), "0\n0\n5");
    w->CancelarFiltrosClick();
    sink.Script({"SI"});
    w->InicializarPrecioClick();
    EXPECT_EQ(Leer("SELECT SUM(PrecioCompra) FROM PROVARTI").toDouble(), 0.0);
}

INSTANTIATE_FOR_ENGINES(EspecificacionesProveedor);
