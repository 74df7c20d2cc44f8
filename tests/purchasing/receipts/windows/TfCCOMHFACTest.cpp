// The supplier-invoice windows driven as real widgets on both engines: the invoice record
// window refuses a new invoice, warns about a wrong bank account without refusing it, asks
// before keeping a bank entity and branch that do not exist, tidies the rectified list, passes a
// new bank account to the dues, computes the dues again for a new payment form when asked to,
// keeps a posted invoice's imputation, shows the invoice's receipt lines and eco-tax amount,
// opens the invoice listing on it, shows the invoice in its form pages and moves through the
// invoices, searches the bank entity on a double click, shows the dues and copies the last one
// into a new due, picks the rectified invoices on a double click, warns when a due of a grouping
// bill is edited, and deletes an invoice with
// what its run wrote unless a due was managed; the due window shows the invoice's dues (those of
// a credit invoice from COBRO), numbers an added due after them and refuses an empty amount or a
// state of the other table.
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/RecepcionesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/TfCCOMFAC3.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMHFAC.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace
{
class VentanasFacturasCompra : public RecepcionesComprasTest
{
protected:
    void SetUp() override
    {
        RecepcionesComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"RECIBIDA", "INTRSTAT", "MERCNCIA", "CUENTA", "PAIS"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "DomiciliacionFactura, SituacionEfectoPago) VALUES (1, 3, 30, 30, 'SI', 'NO', 'SI', "
                 "'Iniciativa Propia')");
        Ejecutar("INSERT INTO CUENTA (Codigo, HaceIvaCaja) VALUES ('4000030', 'NO')");
        Proveedor(30, "4000030");
        Ejecutar("UPDATE PROVEEDR SET CodigoEntidad = '2077', CodigoSucursal = '0024' WHERE Codigo = 30");
        Tabla("ENTIDAD");
        Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad) VALUES ('2077', '0024', 'Caja')");
        conta = std::make_shared<TContabilidadFalsa>(Empresa(), QString());
        conta->parametros["ContabilAutoRecepciones"] = "NO";
        compras->ContabilidadRecepciones = conta;
        CodigoEmpresaActiva = 1;
        Entrada(7);
        Ejecutar("UPDATE ENTRADA SET CodigoFPago = 1, CodigoMoneda = 1");
        LineaEntrada(7, 1, "A", 90);
        Ejecutar("UPDATE LENTRADA SET PorcentajeIVA = 0");
        sink.Script({"F1", "20/03/2026"});
        TfCCOMFAC3 motor(sesion->Database, compras.get());
        ASSERT_EQ(motor.FacturacionAutomatica(7), "F1");
        sink.Clear();
        RegistrarRecepciones();
        // The windows reach the company's purchasing module, as in the program.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = compras.get();
    }

    void TearDown() override
    {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = nullptr;
        RecepcionesComprasTest::TearDown();
    }

    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    static TfCCOMLFAC* Listado()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfCCOMLFAC*>(v))
                return d;
        return nullptr;
    }
    static TfCCOMVENC* Vencimientos()
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfCCOMVENC*>(v))
                return d;
        return nullptr;
    }

    std::shared_ptr<TContabilidadFalsa> conta;
};
} // namespace

TEST_P(VentanasFacturasCompra, HistoricoDeFacturas)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMHFAC"));
    TfCCOMHFAC w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Histórico de Facturas de Compras");
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    EXPECT_FALSE(w.pbAgregar->isVisible());
    EXPECT_ANY_THROW(w.AgregarClick()); // the insert is aborted
    EXPECT_NE(w.Estado(), TEstadoMaestro::Insercion);

    // The rectified list is checked by the accounting module and asks for its type and key.
    w.Table1->Edit();
    w.Table1->FieldByName("NumeroFacturaRectificada")->SetValue("X1");
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(conta->rectificadasValidadas, QStringList{"X1"});
    w.Table1->FieldByName("NumeroFacturaRectificada")->SetValue("12");
    sink.Clear();
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(Ultimo(), "¡Debe seleccionar el Tipo de Factura Rectificativa!");
    w.Table1->FieldByName("CodigoSucursal")->SetValue("0024");
    w.Table1->FieldByName("DigitosControl")->SetValue("99");
    w.Table1->FieldByName("NumeroCuenta")->SetValue("3102575766");
    w.Table1->FieldByName("NumeroFacturaRectificada")->SetValue("12,,,15,");
    w.Table1->FieldByName("TipoFacturaRectificativa")->SetValue("Diferencias");
    w.Table1->FieldByName("ClaveTipoFactura")->SetValue("R1");
    sink.Clear();
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(sink.Shown().value(0).text, "¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!");
    EXPECT_EQ(Filas("SELECT NumeroFacturaRectificada, DigitosControl FROM FACTURAC"), "12,15,99");

    // The dues follow the invoice's bank account.
    ASSERT_EQ(Filas("SELECT COUNT(*) FROM PAGO"), "3");
    EXPECT_EQ(Filas("SELECT DISTINCT CodigoSucursal, DigitosControl FROM PAGO"), "0024,99");

    // A new payment form computes the dues again when the user wants it.
    Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
             "DomiciliacionFactura, SituacionEfectoPago) VALUES (2, 1, 60, 0, 'SI', 'NO', 'SI', 'Iniciativa Propia')");
    for (const char* respuesta : {"NO", "SI"}) {
        w.Table1->Edit();
        w.Table1->FieldByName("CodigoFPago")->SetValue(2);
        sink.Clear();
        sink.Script({respuesta});
        EXPECT_TRUE(w.GrabarDatos());
        EXPECT_EQ(Ultimo(), "¿ Desea recalcular los vencimientos con la nueva forma de pago ?");
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM PAGO"), QString(respuesta) == "NO" ? "3" : "1") << respuesta;
        EXPECT_EQ(w.Efectos->rowCount(), QString(respuesta) == "NO" ? 3 : 1) << respuesta;
        Ejecutar("UPDATE FACTURAC SET CodigoFPago = 1");
        w.pbRefrescarClick();
        ASSERT_TRUE(w.IrAFactura(30, "F1"));
    }
    EXPECT_EQ(Filas("SELECT Importe, FechaVencimiento FROM PAGO"), "90,2026-05-19");

    // A posted invoice is deleted only when the user confirms it twice.
    Ejecutar("UPDATE FACTURAC SET Contabilizada = 'SI'");
    w.pbRefrescarClick();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    sink.Clear();
    sink.Script({"SI", "NO"});
    w.Eliminar1Click();
    EXPECT_TRUE(sink.Shown().value(1).text.startsWith("¡ ATENCION !. La Factura está contabilizada."));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURAC"), "1");
    Ejecutar("UPDATE FACTURAC SET Contabilizada = 'NO'");
    w.pbRefrescarClick();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));

    // A managed due keeps the invoice; once it is open again the invoice goes with its rows.
    Ejecutar("UPDATE PAGO SET Situacion = 'Pagado' WHERE NumeroOrden = 1");
    sink.Clear();
    sink.Script({"SI"});
    w.Eliminar1Click();
    EXPECT_EQ(sink.Shown().value(1).text, "¡No se puede eliminar la factura 30/F1 porque hay efectos ya gestionados.");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM FACTURAC"), "1");
    Ejecutar("UPDATE PAGO SET Situacion = 'Iniciativa Propia'");
    sink.Script({"SI"});
    w.Eliminar1Click();
    EXPECT_EQ(Filas("SELECT (SELECT COUNT(*) FROM FACTURAC) + (SELECT COUNT(*) FROM RECIBIDA) + "
                    "(SELECT COUNT(*) FROM PAGO)"),
              "0");
    EXPECT_EQ(Filas("SELECT COALESCE(NumeroFactura, '') FROM LENTRADA"), "");
}

TEST_P(VentanasFacturasCompra, VencimientosCalculados)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMVENC"));
    TfCCOMVENC w;
    w.NumeroFactura = "F1";
    w.CodigoProveedor = "30";
    w.EmpresaContable = 1;
    w.show();
    w.FiltrarPagos();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Vencimientos Calculados");
    EXPECT_EQ(w.Table1->RecordCount(), 3);
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w.Table1->FieldByName("NumeroOrden")->AsInteger(), 4);
    EXPECT_EQ(w.Table1->FieldByName("Situacion")->AsString(), "Iniciativa Propia");
    EXPECT_EQ(w.Table1->FieldByName("CodigoEntidad")->AsString(), "2077");
    w.Table1->FieldByName("FechaVencimiento")->SetValue(QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    sink.Clear();
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(Ultimo(), "¡ El importe no puede ser cero !");
    w.Table1->FieldByName("Importe")->SetValue(5.0);
    w.Table1->FieldByName("Situacion")->SetValue("Pagado");
    EXPECT_FALSE(w.GrabarDatos());
    w.Table1->FieldByName("Situacion")->SetValue("Iniciativa Propia");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT NumeroOrden, Importe, Situacion FROM PAGO WHERE NumeroOrden = 4"), "4,5,Iniciativa Propia");
}

TEST_P(VentanasFacturasCompra, PaginasImputacionEImpresion)
{
    // Another supplier's invoice of the same number is not this one's.
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, CodigoArticulo, Importe, NumeroFactura) "
             "VALUES (7, 9000, 30, 'ECO', 2.5, 'F1')");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, CodigoArticulo, Importe, NumeroFactura) "
             "VALUES (7, 9001, 31, 'ECO', 40, 'F1')");
    TfCCOMHFAC w;
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    QApplication::processEvents();
    EXPECT_EQ(w.EditImporteImpuestoEco->text(), "2,50 ");
    ASSERT_EQ(w.LEntrada->rowCount(), 2);
    const int articulo = int(TfCCOMHFAC::ColumnasEntradas().indexOf("CodigoArticulo"));
    EXPECT_EQ(w.LEntrada->item(0, articulo)->text(), "A");
    EXPECT_EQ(w.LEntrada->item(1, articulo)->text(), "ECO");
    EXPECT_EQ(w.EditNombreProveedor->text(), Filas("SELECT Nombre FROM PROVEEDR WHERE Codigo = 30"));
    EXPECT_EQ(w.EditNombreEntidad->text(), "Caja");
    // Attached documents are kept under the supplier and the number.
    EXPECT_EQ(w.ClaveDocumentos(), "30|F1");
    ASSERT_NE(w.pbDocumentacionElectronica, nullptr);

    // A posted invoice keeps its imputation; the others take a new one.
    for (const char* contabilizada : {"SI", "NO"}) {
        Ejecutar("UPDATE FACTURAC SET Contabilizada = ?", {contabilizada});
        w.pbRefrescarClick();
        ASSERT_TRUE(w.IrAFactura(30, "F1"));
        w.Table1->Edit();
        if (QString(contabilizada) == "SI") {
            EXPECT_ANY_THROW(w.Table1->FieldByName("OrigenImputacion")->SetValue("Gasto"));
            w.Table1->Cancel();
            continue;
        }
        w.Table1->FieldByName("OrigenImputacion")->SetValue("Gasto");
        EXPECT_TRUE(w.GrabarDatos());
    }
    EXPECT_EQ(Filas("SELECT OrigenImputacion FROM FACTURAC"), "Gasto");

    // The print button opens the supplier-invoice listing on this invoice.
    EXPECT_TRUE(w.pbImprimir->isEnabled());
    // A user whose rights cannot be read is told so and gets no listing.
    sink.Clear();
    w.pbImprimirClick();
    EXPECT_TRUE(Ultimo().endsWith("Vd. no tiene acceso al programa Listado de Facturas de Compras")) << Ultimo().toStdString();
    EXPECT_EQ(Listado(), nullptr);
    // Without users (no data module) the listing opens on the invoice's number, supplier and date.
    TModuloDatos* modulo = ModuloDatos;
    ModuloDatos = nullptr;
    w.pbImprimirClick();
    ModuloDatos = modulo;
    std::unique_ptr<TfCCOMLFAC> listado(Listado());
    ASSERT_TRUE(listado);
    EXPECT_EQ(QStringList({listado->DesdeFactura->Text(), listado->HastaFactura->Text(), listado->DesdeProveedor->Text(),
                           listado->HastaProveedor->Text(), listado->DesdeFecha->Text(), listado->HastaFecha->Text()})
                  .join(" "),
              "F1 F1 30 30 20/03/2026 20/03/2026");
}

// The invoice one at a time in its form: header, the four pages, read-only amounts but the
// rate, and the navigation through the invoices; the rectified list is tidied when its box is left.
TEST_P(VentanasFacturasCompra, FichaConPaginas)
{
    Ejecutar("INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, Nombre, TotalFactura, Ejercicio, "
             "NumeroDocumento, EmpresaContable, Contabilizada, Anticipo, OrigenImputacion, Origen) VALUES (30, 'F2', "
             "'2026-04-02', 'Otro', 0, 2026, 999, 1, 'NO', 'NO', 'Compra', 'Nacional')");
    TfCCOMHFAC w;
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    QApplication::processEvents();
    QStringList paginas;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        paginas << w.PageControl1->tabText(i);
    EXPECT_EQ(paginas.join(","), "General,Importes,Entradas,Vencimientos");
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabGeneral);
    EXPECT_EQ(w.EditNumeroFactura->Text(), "F1");
    EXPECT_TRUE(w.EditNumeroFactura->ReadOnly());
    EXPECT_EQ(w.EditFecha->Text(), "20/03/2026");
    EXPECT_EQ(w.EditOrigen->Text(), Filas("SELECT Origen FROM FACTURAC WHERE NumeroFactura = 'F1'"));
    EXPECT_FALSE(w.EditContabilizada->Checked());
    // The amounts are the run's: only the rate is typed.
    for (const char* campo : {"TotalFactura", "BaseImponible1", "ImporteRetencionIRPF", "Cambio"}) {
        auto* edit = w.findChild<TDBEdit*>(QStringLiteral("Edit") + campo);
        ASSERT_NE(edit, nullptr) << campo;
        EXPECT_EQ(edit->ReadOnly(), QString(campo) != "Cambio") << campo;
    }
    EXPECT_EQ(w.LEntrada->rowCount(), 1);
    EXPECT_EQ(w.Efectos->rowCount(), 3);

    // The navigator moves the whole form to the next invoice and back.
    w.pbSiguienteClick();
    EXPECT_EQ(w.EditNumeroFactura->Text(), "F2");
    EXPECT_EQ(w.EditNombreProveedor->text(), Filas("SELECT Nombre FROM PROVEEDR WHERE Codigo = 30"));
    EXPECT_EQ(w.LEntrada->rowCount(), 0);
    EXPECT_EQ(w.Efectos->rowCount(), 0);
    w.pbAnteriorClick();
    EXPECT_EQ(w.EditNumeroFactura->Text(), "F1");
    EXPECT_EQ(w.Efectos->rowCount(), 3);

    // Typing puts the invoice in edit; leaving the box tidies the list.
    w.EditNumeroFacturaRectificada->setFocus();
    QTest::keyClicks(w.EditNumeroFacturaRectificada, "12,,,15,");
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    w.EditNumeroFacturaRectificada->DoExit();
    EXPECT_EQ(w.Table1->FieldByName("NumeroFacturaRectificada")->AsString(), "12,15");
    EXPECT_EQ(w.EditNumeroFacturaRectificada->Text(), "12,15");
    w.pbCancelarClick();
    EXPECT_EQ(Filas("SELECT COALESCE(NumeroFacturaRectificada, '') FROM FACTURAC WHERE NumeroFactura = 'F1'"), "");
}

// The dues page reads as the data grids do: "dd/mm/yyyy" dates, amounts with the decimal comma.
TEST_P(VentanasFacturasCompra, VencimientosConFechasEImportesEnEspanol)
{
    Ejecutar("UPDATE PAGO SET Importe = 101.04 WHERE NumeroOrden = 1");
    TfCCOMHFAC w;
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    ASSERT_EQ(w.Efectos->rowCount(), 3);
    EXPECT_EQ(w.Efectos->item(0, 1)->text(),
              Leer("SELECT FechaVencimiento FROM PAGO WHERE NumeroOrden = 1").toDateTime().toString("dd/MM/yyyy"));
    EXPECT_EQ(w.Efectos->item(0, 2)->text(), "101,04");
}

// A double click on entity or branch searches the bank entities and takes the chosen pair; the
// dues page shows the dues, and a due added from the invoice starts as a copy of the last one.
TEST_P(VentanasFacturasCompra, BusquedaEntidadYCopiaDelUltimoVencimiento)
{
    Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal, NombreEntidad, NombreSucursal) VALUES ('0049', "
             "'1500', 'Banco', 'Centro')");
    TfCCOMHFAC w;
    QStringList buscadas;
    QVariant elegida;
    w.Buscar = [&buscadas, &elegida](const QString& Tabla) {
        buscadas << Tabla;
        return elegida;
    };
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    // Nothing chosen: the invoice keeps its bank.
    QTest::mouseDClick(w.EditCodigoEntidad, Qt::LeftButton);
    EXPECT_EQ(w.Table1->FieldByName("CodigoEntidad")->AsString(), "2077");
    elegida = QVariantList{"0049", "1500"};
    QTest::mouseDClick(w.EditCodigoSucursal, Qt::LeftButton);
    EXPECT_EQ(buscadas, (QStringList{"ENTIDAD", "ENTIDAD"}));
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(w.EditCodigoEntidad->Text(), "0049");
    EXPECT_EQ(w.EditCodigoSucursal->Text(), "1500");
    EXPECT_EQ(w.EditNombreEntidad->text(), "Banco");
    EXPECT_EQ(w.EditNombreSucursal->text(), "Centro");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT CodigoEntidad, CodigoSucursal FROM FACTURAC"), "0049,1500");
    EXPECT_EQ(Filas("SELECT DISTINCT CodigoEntidad, CodigoSucursal FROM PAGO"), "0049,1500");

    // The last due, in a grouping: its copy keeps all but the grouping.
    ASSERT_EQ(w.Efectos->rowCount(), 3);
    EXPECT_EQ(w.Efectos->item(2, 0)->text(), "3");
    EXPECT_EQ(w.Efectos->item(2, 3)->text(), "Iniciativa Propia");
    Ejecutar("UPDATE PAGO SET Referencia = 'AGR1', Observaciones = 'ultimo', Situacion = 'Iniciativa Proveedor' "
             "WHERE NumeroOrden = 3");
    w.pbVencimientosClick();
    TfCCOMVENC* v = Vencimientos();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CopiarUltimoVencimiento);
    v->AgregarClick();
    ASSERT_EQ(v->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(v->Table1->FieldByName("NumeroOrden")->AsInteger(), 4);
    EXPECT_EQ(v->Table1->FieldByName("Situacion")->AsString(), "Iniciativa Propia");
    EXPECT_EQ(v->Table1->FieldByName("Observaciones")->AsString(), "ultimo");
    EXPECT_EQ(v->Table1->FieldByName("Referencia")->AsString(), "");
    EXPECT_EQ(v->Table1->FieldByName("CodigoSucursal")->AsString(), "1500");
    EXPECT_TRUE(v->GrabarDatos());
    EXPECT_EQ(Filas("SELECT Importe, FechaVencimiento, Observaciones FROM PAGO WHERE NumeroOrden = 4"),
              Filas("SELECT Importe, FechaVencimiento, Observaciones FROM PAGO WHERE NumeroOrden = 3"));
    EXPECT_EQ(Filas("SELECT COALESCE(Referencia, '') FROM PAGO WHERE NumeroOrden = 4"), "");
    v->pbCancelarClick();
    v->close();
    // The close is applied once the window system's close is over; then the window goes.
    for (int i = 0; i < 3 && Vencimientos(); ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Vencimientos(), nullptr);
    // The page follows what was done in the dues window.
    EXPECT_EQ(w.Efectos->rowCount(), 4);
}

// A bank entity and branch missing from ENTIDAD: the invoice is kept only when the user has
// them created.
TEST_P(VentanasFacturasCompra, EntidadSucursalInexistente)
{
    TfCCOMHFAC w;
    QStringList creadas;
    w.CrearEntidadSucursal = [this, &creadas](const QString& Entidad, const QString& Sucursal) {
        creadas << Entidad + "/" + Sucursal;
        Ejecutar("INSERT INTO ENTIDAD (CodigoEntidad, CodigoSucursal) VALUES (?, ?)", {Entidad, Sucursal});
        return true;
    };
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    w.Table1->Edit();
    w.Table1->FieldByName("CodigoSucursal")->SetValue("9999");
    sink.Clear();
    sink.Script({"NO"});
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(sink.Shown().value(0).text, "No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?");
    EXPECT_TRUE(creadas.isEmpty());
    EXPECT_EQ(Filas("SELECT CodigoSucursal FROM FACTURAC"), "0024");
    sink.Script({"SI"});
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(creadas, QStringList{"2077/9999"});
    EXPECT_EQ(Filas("SELECT CodigoSucursal FROM FACTURAC"), "9999");
}

// A credit invoice whose negative dues are not payables keeps them in COBRO from 100 on.
TEST_P(VentanasFacturasCompra, VencimientosDeUnAbono)
{
    Tabla(QStringLiteral("PARAEFEC"));
    Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'NO')");
    Ejecutar("UPDATE FACTURAC SET TotalFactura = -90");
    Ejecutar("DELETE FROM PAGO");
    // Order 1 of the same effect belongs to the receivables of another area.
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion) "
             "SELECT Ejercicio, NumeroDocumento, 1, 5, 'Remesable' FROM FACTURAC");
    Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion) "
             "SELECT Ejercicio, NumeroDocumento, 100, -90, 'Pendiente Aceptar' FROM FACTURAC");
    TfCCOMVENC w;
    w.NumeroFactura = "F1";
    w.CodigoProveedor = "30";
    w.EmpresaContable = 1;
    w.show();
    w.FiltrarPagos();
    EXPECT_EQ(w.TablaEfectos(), "COBRO");
    EXPECT_TRUE(w.DBGrid1->styleSheet().contains("red"));
    EXPECT_EQ(w.Table1->RecordCount(), 1);
    EXPECT_EQ(w.Table1->FieldByName("NumeroOrden")->AsInteger(), 100);
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w.Table1->FieldByName("NumeroOrden")->AsInteger(), 101);
    EXPECT_EQ(w.Table1->FieldByName("Situacion")->AsString(), "Pendiente Aceptar");
    w.Table1->FieldByName("FechaVencimiento")->SetValue(QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    w.Table1->FieldByName("Importe")->SetValue(-3.0);
    w.Table1->FieldByName("Situacion")->SetValue("Iniciativa Propia");
    sink.Clear();
    EXPECT_FALSE(w.GrabarDatos());
    w.Table1->FieldByName("Situacion")->SetValue("Remesable");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT NumeroOrden, Importe, Situacion FROM COBRO WHERE NumeroOrden >= 100 ORDER BY NumeroOrden"),
              "100,-90,Pendiente Aceptar\n101,-3,Remesable");
    // From the invoice window a new due copies the last one, in COBRO too.
    w.pbCancelarClick();
    w.CopiarUltimoVencimiento = true;
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w.Table1->FieldByName("NumeroOrden")->AsInteger(), 102);
    EXPECT_EQ(w.Table1->FieldByName("Importe")->AsFloat(), -3.0);
    EXPECT_EQ(w.Table1->FieldByName("Situacion")->AsString(), "Pendiente Aceptar");
    w.pbCancelarClick();
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM PAGO"), "0");
}

// A double click on "N.Factura Rectificada" puts the invoice in edit and adds the supplier's
// invoices chosen; a due of a grouping bill edited from the invoice is warned about, and edited.
TEST_P(VentanasFacturasCompra, RectificadasYEfectosAgrupados)
{
    TfCCOMHFAC w;
    w.show();
    ASSERT_TRUE(w.IrAFactura(30, "F1"));
    const QString origen = Filas("SELECT Origen FROM FACTURAC");
    conta->elegidas = "F0";
    QTest::mouseDClick(w.EditNumeroFacturaRectificada, Qt::LeftButton);
    EXPECT_EQ(w.Estado(), TEstadoMaestro::Edicion);
    EXPECT_EQ(w.EditNumeroFacturaRectificada->Text(), "F0");
    // Nothing chosen: the list stays.
    conta->elegidas.clear();
    QTest::mouseDClick(w.EditNumeroFacturaRectificada, Qt::LeftButton);
    EXPECT_EQ(conta->seleccionesPedidas, QStringList({"30||" + origen, "30|F0|" + origen}));
    w.Table1->FieldByName("TipoFacturaRectificativa")->SetValue("Sustitucion");
    w.Table1->FieldByName("ClaveTipoFactura")->SetValue("R4");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT NumeroFacturaRectificada FROM FACTURAC"), "F0");

    // Due 2 belongs to a grouping bill of the accounting company; due 1 to none.
    Ejecutar("UPDATE PAGO SET Referencia = '2026/800001/1' WHERE NumeroOrden = 2");
    conta->agrupaciones = QStringList{"2026/800001/1"};
    w.pbVencimientosClick();
    std::unique_ptr<TfCCOMVENC> v(Vencimientos());
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->AvisarEfectosAgrupados);
    const QString efecto = Filas("SELECT Ejercicio, NumeroDocumento FROM FACTURAC").replace(",", "/");
    for (int orden : {1, 2}) {
        ASSERT_TRUE(v->Table1->Locate("NumeroOrden", orden));
        sink.Clear();
        // The answer changes nothing: the due is edited and saved either way.
        sink.Script({"NO"});
        v->Table1->Edit();
        EXPECT_EQ(v->Estado(), TEstadoMaestro::Edicion) << orden;
        EXPECT_EQ(Ultimo(), orden == 2 ? "¡El efecto: " + efecto + " pertenece a una agrupación!. Deberá ajustarla "
                                                                  "manualmente."
                                       : QString())
            << orden;
        v->Table1->FieldByName("Importe")->SetValue(20.0 + orden);
        EXPECT_TRUE(v->GrabarDatos()) << orden;
    }
    EXPECT_EQ(Filas("SELECT Importe FROM PAGO WHERE NumeroOrden IN (1, 2) ORDER BY NumeroOrden"), "21\n22");
    EXPECT_EQ(conta->agrupacionesPreguntadas, QStringList{"Pago|2026/800001/1|1"});

    // The due window opened on its own does not warn.
    TfCCOMVENC solo;
    solo.NumeroFactura = "F1";
    solo.CodigoProveedor = "30";
    solo.EmpresaContable = 1;
    solo.FiltrarPagos();
    ASSERT_TRUE(solo.Table1->Locate("NumeroOrden", 2));
    sink.Clear();
    solo.Table1->Edit();
    EXPECT_TRUE(sink.Shown().isEmpty());
    solo.Table1->Cancel();
}

INSTANTIATE_FOR_ENGINES(VentanasFacturasCompra);
