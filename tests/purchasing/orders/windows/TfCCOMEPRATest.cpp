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

    // A fault after the rows are written leaves every specification as it was, and says why.
    w->PuntoControlMasivo = [](int Escritas) {
        if (Escritas > 0)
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

// The percentage increase in the money type, halves away from zero, against Python's decimal
// (ROUND_HALF_UP): negative prices, halves a binary float would round the other way, an empty
// price; the rows outside the filter keep their price and their empty columns, those inside get
// the empty text a post of each gives them.
TEST_P(EspecificacionesProveedor, IncrementoPorcentualEnElTipoMonetario)
{
    struct TCaso
    {
        const char* articulo;
        QVariant precio;
        double dosDecimales, ceroDecimales;
    };
    const QList<TCaso> casos{{"P1", 12.345, 13.58, 14},   {"P2", -12.345, -13.58, -14}, {"P3", 0.05, 0.06, 0},
                             {"P4", -0.05, -0.06, 0},     {"P5", 5.0, 5.5, 6},          {"P6", -5.0, -5.5, -6},
                             {"P7", QVariant(), 0, 0}};
    for (const TCaso& c : casos) {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, 'Art')", {c.articulo});
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, Descripcion) "
                 "VALUES (30, ?, ?, NULL)",
                 {c.articulo, c.precio});
    }
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, Descripcion) "
             "VALUES (31, 'P1', 12.345, NULL)");
    w->Table1->SetFiltroUsuario("CodigoProveedor = 30");
    w->Table1->SetFiltered(true);
    ASSERT_TRUE(w->Table1->Locate("CodigoProveedor;CodigoArticulo", QVariantList{30, "P3"}));
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant { return valores.takeFirst(); };
    for (int decimales : {2, 0}) {
        for (const TCaso& c : casos)
            Ejecutar("UPDATE PROVARTI SET PrecioCompra = ? WHERE CodigoProveedor = 30 AND CodigoArticulo = ?",
                     {c.precio, c.articulo});
        valores = {"10", QString::number(decimales)};
        sink.Script({"SI"});
        w->IncrementoPorcentualPrecioClick();
        for (const TCaso& c : casos)
            EXPECT_EQ(Leer("SELECT PrecioCompra FROM PROVARTI WHERE CodigoProveedor = 30 AND CodigoArticulo = ?",
                           {c.articulo})
                          .toDouble(),
                      decimales == 2 ? c.dosDecimales : c.ceroDecimales)
                << c.articulo << " a " << decimales;
    }
    // The current specification stays current.
    EXPECT_EQ(w->Table1->FieldByName("CodigoArticulo")->AsString(), "P3");
    EXPECT_EQ(Filas("SELECT CodigoProveedor, PrecioCompra, CASE WHEN Descripcion IS NULL THEN 'nula' ELSE "
                    "'vacia' END FROM PROVARTI WHERE CodigoArticulo = 'P1' ORDER BY CodigoProveedor"),
              "30,14,vacia\n31,12.345,nula");
}

// A specification a post would refuse (its supplier gone, an account of another length than the
// accounting digits) refuses the whole change, naming it; nothing is changed.
TEST_P(EspecificacionesProveedor, UnaEspecificacionRechazadaNoCambiaNinguna)
{
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, CuentaCompras) "
             "VALUES (30, 'A', 10, '60000001')");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, CuentaCompras) "
             "VALUES (30, 'B', 20, '6000')");
    w->Table1->Refresh();
    w->PedirValor = [](const QString&, const QString&) -> QVariant { return "7"; };
    sink.Script({"SI"});
    w->AsignarPrecioClick();
    EXPECT_TRUE(Mostrado("¡No se ha modificado ninguna especificación! Motivo: El número de dígitos de la Cuenta de "
                         "Compras es incorrecto (30;B)"));
    Ejecutar("UPDATE PROVARTI SET CuentaCompras = '' WHERE CodigoArticulo = 'B'");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (77, 'A', 30)");
    w->Table1->Refresh();
    sink.Clear();
    sink.Script({"SI"});
    w->AsignarPrecioClick();
    EXPECT_TRUE(Mostrado("¡No se ha modificado ninguna especificación! Motivo: ¡No existe el Proveedor! (77;A)"));
    EXPECT_EQ(Filas("SELECT PrecioCompra FROM PROVARTI ORDER BY CodigoProveedor, CodigoArticulo"), "10\n20\n30");
    // Out of the filter the refused one no longer stops the change.
    w->Table1->SetFiltroUsuario("CodigoProveedor = 30");
    w->Table1->SetFiltered(true);
    sink.Script({"SI"});
    w->AsignarPrecioClick();
    EXPECT_EQ(Filas("SELECT PrecioCompra FROM PROVARTI ORDER BY CodigoProveedor, CodigoArticulo"), "7\n7\n30");
}

// The article of a specification is found whatever the case of its code, as a post finds it;
// one missing in any case refuses the change, named by the codes as the specification holds them.
TEST_P(EspecificacionesProveedor, ArticuloEnOtraMayusculaExiste)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('mx1', 'Art'), ('Ñu2', 'Art')");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) "
             "VALUES (30, 'MX1', 10), (30, 'ñU2', 20)");
    w->Table1->Refresh();
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant { return valores.takeFirst(); };
    valores = {"10", "2"};
    sink.Script({"SI"});
    w->IncrementoPorcentualPrecioClick();
    EXPECT_EQ(Filas("SELECT CodigoArticulo, PrecioCompra FROM PROVARTI ORDER BY CodigoArticulo"), "MX1,11\nñU2,22");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (30, 'mX3', 30)");
    w->Table1->Refresh();
    sink.Clear();
    valores = {"10", "2"};
    sink.Script({"SI"});
    w->IncrementoPorcentualPrecioClick();
    EXPECT_TRUE(Mostrado("¡No se ha modificado ninguna especificación! Motivo: ¡No existe el Artículo! (30;mX3)"));
    EXPECT_EQ(Filas("SELECT PrecioCompra FROM PROVARTI ORDER BY CodigoArticulo"), "11\n30\n22");
}

// Whichever road a change takes (a fixed value, or the increase worked out in the engine or row
// by row), the refused row named is the first in the keys' order whatever order the rows were
// stored in, and it is named by the first check it fails (its supplier before its account);
// nothing is changed.
TEST_P(EspecificacionesProveedor, ElPrimerRechazoEnOrdenDeClaves)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('C', 'Art C')");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra, CuentaCompras) VALUES "
             "(77, 'A', 30, '6000'), (30, 'Z', 40, ''), (30, 'C', 20, '6000'), (30, 'B', 10, '60000001')");
    w->Table1->Refresh();
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant { return valores.takeFirst(); };
    struct TPaso
    {
        const char* arreglo; // what the step before mends
        const char* motivo;
    };
    const QList<TPaso> pasos{
        {"", "El número de dígitos de la Cuenta de Compras es incorrecto (30;C)"},
        {"UPDATE PROVARTI SET CuentaCompras = '' WHERE CodigoArticulo = 'C'", "¡No existe el Artículo! (30;Z)"},
        {"DELETE FROM PROVARTI WHERE CodigoArticulo = 'Z'", "¡No existe el Proveedor! (77;A)"}};
    for (const auto& [orden, texto] : {std::pair{"AsignarPrecioClick", QStringList{"7"}},
                                       std::pair{"IncrementoPorcentualPrecioClick", QStringList{"10", "2"}}}) {
        Ejecutar("UPDATE PROVARTI SET CuentaCompras = '6000' WHERE CodigoArticulo = 'C'");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) "
                 "SELECT 30, 'Z', 40 WHERE NOT EXISTS (SELECT 1 FROM PROVARTI WHERE CodigoArticulo = 'Z')");
        for (const TPaso& p : pasos) {
            if (*p.arreglo)
                Ejecutar(p.arreglo);
            w->Table1->Refresh();
            sink.Clear();
            valores = texto;
            sink.Script({"SI"});
            QMetaObject::invokeMethod(w.get(), orden, Q_ARG(QObject*, nullptr));
            EXPECT_TRUE(Mostrado(QStringLiteral("¡No se ha modificado ninguna especificación! Motivo: ") +
                                 QString::fromUtf8(p.motivo)))
                << orden << " " << p.motivo;
            EXPECT_EQ(Filas("SELECT PrecioCompra FROM PROVARTI ORDER BY CodigoProveedor, CodigoArticulo"),
                      *p.arreglo == 'D' ? "10\n20\n30" : "10\n20\n40\n30")
                << orden;
        }
    }
}

// A price the money type cannot hold, or (SQLite, whose float column may keep a text) a price
// that is no amount, refuses the whole increase with the money type's reason instead of being
// taken as 0; nothing is changed.
TEST_P(EspecificacionesProveedor, PrecioQueNoEsImporteNoCambiaNinguna)
{
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (30, 'A', 10), (30, 'B', 1)");
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant { return valores.takeFirst(); };
    QList<std::pair<QVariant, QString>> casos{{1e13, "Importe fuera de rango"}};
    if (Empresa().Engine() == TSqlEngine::SQLite)
        casos.append({QStringLiteral("x1"), QStringLiteral("'x1' no es un importe válido")});
    for (const auto& [precio, motivo] : casos) {
        Ejecutar("UPDATE PROVARTI SET PrecioCompra = ? WHERE CodigoArticulo = 'B'", {precio});
        w->Table1->Refresh();
        sink.Clear();
        valores = {"10", "2"};
        sink.Script({"SI"});
        w->IncrementoPorcentualPrecioClick();
        bool mostrado = false;
        for (const auto& e : sink.Shown())
            mostrado = mostrado || (e.text.startsWith("¡No se ha modificado ninguna especificación! Motivo: ") &&
                                    e.text.contains(motivo));
        EXPECT_TRUE(mostrado) << qPrintable(motivo);
        EXPECT_EQ(Leer("SELECT PrecioCompra FROM PROVARTI WHERE CodigoArticulo = 'A'").toDouble(), 10.0) << qPrintable(motivo);
        EXPECT_EQ(Leer("SELECT PrecioCompra FROM PROVARTI WHERE CodigoArticulo = 'B'"), precio) << qPrintable(motivo);
    }
}

// A change over 200 specifications costs a few statements up to its writing, not one per
// specification (the window's refresh after it reads its own window of rows).
TEST_P(EspecificacionesProveedor, DoscientasEspecificacionesEnPocasSentencias)
{
    QStringList articulos, especificaciones;
    for (int i = 0; i < 200; ++i) {
        articulos << QStringLiteral("('M%1', 'Art')").arg(i, 3, 10, QLatin1Char('0'));
        especificaciones << QStringLiteral("(30, 'M%1', %2)").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    }
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES " + especificaciones.join(','));
    w->Table1->Refresh();
    QStringList valores;
    w->PedirValor = [&](const QString&, const QString&) -> QVariant { return valores.takeFirst(); };
    TSqlConnection* c = w->Table1->Conexion();
    ASSERT_NE(c, nullptr);
    qint64 escritas = 0, alEscribir = 0;
    w->PuntoControlMasivo = [&](int Escritas) {
        escritas = Escritas;
        alEscribir = c->StatementCount();
    };
    for (const auto& [orden, texto] : {std::pair{"IncrementoPorcentualPrecioClick", QStringList{"10", "2"}},
                                       std::pair{"AsignarDescuentosClick", QStringList{"1", "2", "3"}}}) {
        valores = texto;
        sink.Script({"SI"});
        const qint64 antes = c->StatementCount();
        QMetaObject::invokeMethod(w.get(), orden, Q_ARG(QObject*, nullptr));
        EXPECT_EQ(escritas, 200) << orden;
        // The accounting digits, the rows with their checks, the rows written.
        EXPECT_LE(alEscribir - antes, 3) << orden;
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PROVARTI WHERE DtoLinea3 = 3").toInt(), 200);
    EXPECT_DOUBLE_EQ(Leer("SELECT PrecioCompra FROM PROVARTI WHERE CodigoArticulo = 'M199'").toDouble(), 218.9);
}

INSTANTIATE_FOR_ENGINES(EspecificacionesProveedor);
