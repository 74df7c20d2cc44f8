// The goods-receipt window and the purchase-order picker driven as real widgets over both
// engines: a receipt entered with a line through the grid, the header's checks and defaults,
// an invoiced line locked, a line deleted, and the order import through the picker (ticking,
// states, a cancel handing back nothing, another supplier refused).
#include "purchasing/receipts/EntradasFixture.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMIPED.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"

#include "purchasing/CasosImportacionTexto.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace
{
class VentanaEntradas : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MONEDA", "BLOBTAB"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('AL1', 'Central')");
        Ejecutar("UPDATE PROVEEDR SET CodigoMoneda = 1, DtoComercial = 2, TipoPortes = 'Debidos' WHERE Codigo = 30");
        Ejecutar("UPDATE PROVEEDR SET CodigoMoneda = 7, CodigoDireccionRecepcion = '' WHERE Codigo = 31");
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = compras.get();
        TfCCOMIPED::CodigoProveedorImportacion() = 0;
        TfCCOMIPED::ModalidadImportacion().clear();
        numero = NuevaEntrada();
        RegistrarRecepciones();
        w = std::make_unique<TfCCOMRECE>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = nullptr;
        EntradasTest::TearDown();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    bool LineaRejilla(const QString& articulo, double cantidad, double precio)
    {
        w->Table2->Append();
        w->Table2->FieldByName("CodigoAlmacenEntrada")->SetValue("AL1");
        w->Table2->FieldByName("CodigoArticulo")->SetValue(articulo);
        // As a user does: the article column is left, then quantity and price are typed.
        w->CamposModificados << "CodigoArticulo";
        if (!w->ComprobarCelda("CodigoArticulo"))
            return false;
        w->CamposModificados << "Cantidad" << "Precio";
        w->Table2->FieldByName("Cantidad")->SetValue(cantidad);
        w->Table2->FieldByName("Precio")->SetValue(precio);
        return w->GrabarLinea();
    }
    int numero = 0;
    std::unique_ptr<TfCCOMRECE> w;
};
} // namespace

TEST_P(VentanaEntradas, LineaPorLaRejillaMueveElStock)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMRECE"));
    EXPECT_EQ(w->Caption(), "Introducción de Registros de Entrada (Recepciones)");
    EXPECT_EQ(w->RegistroActual(), numero);
    ASSERT_TRUE(LineaRejilla("A", 10, 3.333)) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_EQ(Filas("SELECT Linea, Importe, Descripcion FROM LENTRADA WHERE NumeroRegistro = ?", {numero}), "1,33.33,A");
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad FROM MOVIMTO"), "EC,10");
    // An unknown article is refused and nothing is written.
    EXPECT_FALSE(LineaRejilla("ZZ", 1, 1));
    EXPECT_TRUE(Mostrado("¡No existe el Artículo!"));
    w->pbCancelarClick();
    // An invoiced line cannot be edited; the line deletion asks first.
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = 'F9' WHERE NumeroRegistro = ?", {numero});
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", numero);
    try {
        w->Table2->Edit();
    } catch (...) {
    }
    EXPECT_NE(w->Table2->State(), dsEdit);
    EXPECT_TRUE(Mostrado("¡Esta línea está asociada a la Factura Número F9!. Debe eliminar la factura para poder "
                         "modificar la línea."));
    Ejecutar("UPDATE LENTRADA SET NumeroFactura = '' WHERE NumeroRegistro = ?", {numero});
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", numero);
    sink.Script({"SI"});
    ASSERT_TRUE(w->EliminarLineaActual());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MOVIMTO"), 0);
}

TEST_P(VentanaEntradas, CodigoDelProveedorYDescuentosVisibles)
{
    // The supplier's own code of an article becomes the company's.
    Tabla("PROVARTI");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (30, 'A', 'PROV-A')");
    ASSERT_TRUE(LineaRejilla("PROV-A", 1, 2)) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_EQ(Filas("SELECT CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ?", {numero}), "A");
    // The line discounts the company uses.
    struct Caso
    {
        int descuentos;
        QList<bool> visibles; // Dto1, Dto2, Dto3
    } casos[] = {{3, {true, true, true}}, {1, {true, false, false}}, {0, {false, false, false}}};
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PARAGENE SET NumeroDtosLineaCompra = ?", {c.descuentos});
        modulo->ParamGeneralesAfterPost();
        TfCCOMRECE ventana;
        QList<bool> visibles;
        for (const char* campo : {"Dto1", "Dto2", "Dto3"})
            for (int i = 0; i < ventana.DBGrid1->Columns.Count(); ++i)
                if (ventana.DBGrid1->Columns[i]->FieldName == QLatin1String(campo))
                    visibles << ventana.DBGrid1->Columns[i]->Visible;
        EXPECT_EQ(visibles, c.visibles) << c.descuentos;
    }
}

TEST_P(VentanaEntradas, CabeceraComprobadaYDatosDelProveedor)
{
    w->AgregarClick();
    w->Table1->FieldByName("Fecha")->SetValue(QDateTime(QDate(1989, 12, 31), QTime(0, 0)));
    w->Table1->FieldByName("CodigoProveedor")->SetValue(31);
    w->EditCodigoProveedor->setText("31");
    ASSERT_TRUE(w->SalirProveedor());
    // A currency that does not exist converts at 1.
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cambio")->AsFloat(), 1);
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡La Fecha no es válida!"));
    w->Table1->FieldByName("Fecha")->SetValue(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA WHERE Fecha = '1990-01-01' OR Fecha = '1990-01-01 00:00:00'"), 1);
    // The supplier's defaults.
    EXPECT_EQ(w->DatosProveedor(30).value("DtoComercial").toDouble(), 2);
    EXPECT_EQ(w->DatosProveedor(30).value("TipoPortes").toString(), "Debidos");
    EXPECT_FALSE(w->DatosProveedor(31).contains("CodigoDireccionRecepcion"));
    EXPECT_TRUE(w->DatosProveedor(99).isEmpty());
}

TEST_P(VentanaEntradas, ImportacionDePedidosPorElSelector)
{
    PedidoC(70);
    LineaPedidoC(70, 1, "A", 6);
    LineaPedidoC(70, 2, "B", 5);
    {
        // Opened without a supplier: the first one, kept for the next picker.
        TfCCOMIPED primero(sesion->Database);
        primero.Preparar();
        EXPECT_EQ(primero.EditCodigoProveedor->text(), "30");
        EXPECT_EQ(TfCCOMIPED::CodigoProveedorImportacion(), 30);
    }
    // Cancelled: an empty choice, nothing written.
    w->EjecutarSelector = [](TfCCOMIPED& s) {
        s.Preparar();
        s.DBGrid1DblClick(0);
        s.reject();
        return false;
    };
    sink.Script({"SI"});
    w->pbImportar2_PedidoClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA"), 1);
    // Ticking the order proposes "Terminado" for whole lines; a lowered quantity stays pending.
    QStringList estados;
    w->EjecutarSelector = [&](TfCCOMIPED& s) {
        s.Preparar();
        EXPECT_EQ(s.EditCodigoProveedor->text(), "30"); // the shown receipt's supplier
        EXPECT_EQ(s.DBGrid1->rowCount(), 0);
        EXPECT_TRUE(s.SalirProveedor());
        EXPECT_EQ(s.DBGrid1->rowCount(), 1);
        s.DBGrid1DblClick(0);
        EXPECT_TRUE(s.EditarCelda(1, "Cantidad", "3"));
        EXPECT_FALSE(s.EditarCelda(1, "Estado", "Cerrado"));
        for (const auto& l : s.Lineas())
            estados << l.Estado;
        s.accept();
        return true;
    };
    sink.Script({"SI", "ALB-1", "12/03/2026", "09:30:00"});
    w->pbImportar2_PedidoClick();
    EXPECT_EQ(estados, (QStringList{"Terminado", "Pendiente"}));
    const int nueva = Leer("SELECT MAX(NumeroRegistro) FROM ENTRADA").toInt();
    EXPECT_EQ(Filas("SELECT NumeroAlbaran, CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?", {nueva}), "ALB-1,30");
    EXPECT_EQ(Filas("SELECT CodigoArticulo, Cantidad FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea", {nueva}),
              "A,6\nB,3");
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(EstadoLineaPedido(70, 2), "Pendiente");
    EXPECT_EQ(w->RegistroActual(), nueva);
    EXPECT_TRUE(w->ModalidadPorDefectoImportacionPedidos.isEmpty());
}

// The picker's dates read as the data grids show them: an order line with no delivery date (the
// empty date) and no expiry shows both blank, the order's date as "dd/mm/yyyy".
TEST_P(VentanaEntradas, SelectorConFechasVaciasEnBlanco)
{
    PedidoC(70);
    LineaPedidoC(70, 1, "A", 6);
    Ejecutar("UPDATE LPEDIDOC SET FechaEntrega = '1899-12-30'");
    TfCCOMIPED s(sesion->Database);
    s.Preparar();
    ASSERT_TRUE(s.SalirProveedor());
    ASSERT_EQ(s.DBGrid1->rowCount(), 1);
    EXPECT_EQ(s.DBGrid1->item(0, 2)->text(), "01/03/2026");
    ASSERT_EQ(s.DBGrid2->rowCount(), 1);
    EXPECT_EQ(s.DBGrid2->horizontalHeaderItem(5)->text(), "FechaEntrega");
    EXPECT_EQ(s.DBGrid2->item(0, 5)->text(), "");
    EXPECT_EQ(s.DBGrid2->item(0, 10)->text(), "");
}

// Mode "Articulo-Cantidad": a quantity spread over the pending lines; the picker opens again
// for the same receipt until it hands back nothing, and the mode is forgotten at the end.
TEST_P(VentanaEntradas, ImportacionPorArticuloYCantidad)
{
    PedidoC(70);
    LineaPedidoC(70, 1, "A", 6);
    PedidoC(71);
    LineaPedidoC(71, 1, "A", 8);
    int rondas = 0;
    QStringList modos;
    w->EjecutarSelector = [&](TfCCOMIPED& s) {
        ++rondas;
        modos << TfCCOMIPED::ModalidadImportacion();
        s.Preparar();
        if (rondas > 1) {
            s.reject();
            return false;
        }
        QStringList respuestas{"A", "10"};
        s.PedirTexto = [&](const QString&) { return QVariant(respuestas.takeFirst()); };
        s.pbConmutar->setChecked(true);
        s.pbConmutarClick();
        s.accept();
        return true;
    };
    sink.Script({"SI", "ALB-2", "12/03/2026", "09:30:00"});
    w->pbImportar2_PedidoClick();
    EXPECT_EQ(rondas, 2);
    EXPECT_EQ(modos, (QStringList{"Proveedor", "Articulo-Cantidad"}));
    const int nueva = Leer("SELECT MAX(NumeroRegistro) FROM ENTRADA").toInt();
    EXPECT_EQ(Filas("SELECT NumeroPedido, Cantidad FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea", {nueva}),
              "70,6\n71,4");
    EXPECT_EQ(EstadoLineaPedido(70, 1), "Terminado");
    EXPECT_EQ(EstadoLineaPedido(71, 1), "Pendiente");
    EXPECT_TRUE(w->ModalidadPorDefectoImportacionPedidos.isEmpty());
}

// The receipts to "ENTRADA.TXT" and back: a file with a row refused leaves nothing; the whole
// file makes the receipt, its lines keeping the file's prices and getting their movements.
TEST_P(VentanaEntradas, RegistrosAFicheroDeTextoYDeVuelta)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("ENTRADA.TXT");
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@'");
    modulo->ParamGeneralesAfterPost();
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    const auto olvidar = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    ASSERT_TRUE(LineaRejilla("A", 2, 10));
    sink.Script({"NO"});
    w->pbExportar->click();
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    QStringList filas;
    for (const QString& f : QString::fromUtf8(leido.readAll()).split("\r\n", Qt::SkipEmptyParts))
        filas << "7" + f.mid(QString::number(numero).size());
    leido.close();
    ASSERT_EQ(filas.size(), 2);
    // By hand: the line's price and amount changed in the file.
    filas[1].replace("@10@", "@12.5@").replace("@20@", "@25@");
    const auto escribir = [&](const QStringList& contenido) {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((contenido.join("\r\n") + "\r\n").toUtf8());
    };
    const auto todo = [&] {
        return Filas("SELECT NumeroRegistro FROM ENTRADA ORDER BY NumeroRegistro") + "|" +
               Filas("SELECT NumeroRegistro, Linea FROM LENTRADA ORDER BY NumeroRegistro, Linea") + "|" +
               Filas("SELECT Numero FROM MOVIMTO ORDER BY Numero");
    };
    escribir({filas[1]});
    const QString antes = todo();
    sink.Script({"SI"});
    w->pbImportar->click();
    EXPECT_EQ(todo(), antes);
    escribir(filas);
    sink.Clear();
    sink.Script({"SI"});
    w->pbImportar->click();
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.startsWith("¡No se ha importado")) << qPrintable(e.text);
    EXPECT_EQ(Filas("SELECT Linea, Precio, Importe FROM LENTRADA WHERE NumeroRegistro = 7"), "1,12.5,25");
    EXPECT_EQ(Filas("SELECT TipoMovimiento, Cantidad, Precio FROM MOVIMTO WHERE NumeroDocumento = 7"), "EC,2,12.5");
    EXPECT_EQ(w->RegistroActual(), 7);
}

// The import reads a file only as the user says when it is not UTF-8 whole, says when it is
// empty, and checks what the window checks when the value is typed: each refusal leaves no
// receipt, line or movement behind and names the line and field.
TEST_P(VentanaEntradas, ImportacionDeFicherosDeTexto)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("ENTRADA.TXT");
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@'");
    modulo->ParamGeneralesAfterPost();
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    const auto olvidar = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    ASSERT_TRUE(LineaRejilla("A", 2, 10));
    sink.Script({"SI"}); // with the field-list lines
    w->pbExportar->click();
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QStringList exportadas = QString::fromUtf8(leido.readAll()).split("\r\n", Qt::SkipEmptyParts);
    leido.close();
    ASSERT_EQ(exportadas.size(), 4);
    const auto todo = [&] {
        return Filas("SELECT NumeroRegistro FROM ENTRADA ORDER BY NumeroRegistro") + "|" +
               Filas("SELECT NumeroRegistro, Linea FROM LENTRADA ORDER BY NumeroRegistro, Linea") + "|" +
               Filas("SELECT Numero FROM MOVIMTO ORDER BY Numero");
    };
    int numero = 10;
    for (const TCasoImportacionTexto& c : CasosImportacionTexto()) {
        SCOPED_TRACE(c.Nombre);
        QByteArray bytes;
        ASSERT_TRUE(FicheroImportacionTexto(exportadas, "@", ++numero, c, bytes));
        const QString antes = todo();
        ImportarCasoTexto(c, bytes, fichero, sink, [&] { w->pbImportar->click(); });
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ?", {numero}), c.Graba ? "1" : "0");
        if (!c.Graba) {
            EXPECT_EQ(todo(), antes);
        }
    }
}

TEST_P(VentanaEntradas, DocumentoDelProveedorPorElIntercambioEDI)
{
    EXPECT_FALSE(w->pbImportar3_ZOVENET->isEnabled());
    QString leido;
    TfCCOMRECE::ImportarAlbaranZoveNet() = [&](const QString& f) {
        leido = f;
        return numero;
    };
    const auto olvidar = qScopeGuard([] { TfCCOMRECE::ImportarAlbaranZoveNet() = nullptr; });
    modulo->DialogoArchivo = [](const QString&, const QString&, const QString&, bool) { return QString("r.xml"); };
    const auto olvidarDialogo = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    TfCCOMRECE otra;
    EXPECT_TRUE(otra.pbImportar3_ZOVENET->isEnabled());
    otra.pbImportar3_ZOVENETClick();
    EXPECT_EQ(leido, "r.xml");
    EXPECT_EQ(otra.RegistroActual(), numero);
}

// Leaving the article column brings the supplier's conditions; leaving the quantity column the
// price and discounts of the quantity range it falls in.
TEST_P(VentanaEntradas, CondicionesYPreciosPorCantidadDelProveedor)
{
    Tabla("PROVARTI");
    Tabla("PROVARTR");
    Ejecutar("UPDATE PARAGENE SET NumeroDtosLineaCompra = 3");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, Descripcion, PrecioCompra, DtoLinea1) "
             "VALUES (30, 'A', 'A del proveedor', 4.5, 10)");
    Ejecutar("INSERT INTO PROVARTR (CodigoProveedor, CodigoArticulo, Linea, DesdeFecha, HastaFecha, DesdeCantidad, "
             "HastaCantidad, PrecioCompra, DtoLinea1, DtoLinea2) "
             "VALUES (30, 'A', 1, '2026-01-01', '2026-12-31', 100, 1000, 4, 5, 2)");
    const auto valor = [&](const char* campo) { return w->Table2->FieldByName(campo)->AsFloat(); };
    w->Table2->Append();
    w->Table2->FieldByName("CodigoAlmacenEntrada")->SetValue("AL1");
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->CamposModificados << "CodigoArticulo";
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(w->Table2->FieldByName("Descripcion")->AsString(), "A del proveedor");
    EXPECT_DOUBLE_EQ(valor("Precio"), 4.5);
    EXPECT_DOUBLE_EQ(valor("Dto1"), 10);
    struct Caso
    {
        double cantidad, precio, dto1, dto2, importe;
    } casos[] = {
        {10, 4.5, 10, 0, 40.5},    // below the range: the conditions stay
        {200, 4, 5, 2, 744.8},     // 800 - 5 % - 2 %
        {1000, 4, 5, 2, 3724},     // the range's upper end
    };
    for (const Caso& c : casos) {
        w->Table2->FieldByName("Cantidad")->SetValue(c.cantidad);
        w->CamposModificados << "Cantidad";
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
        ASSERT_TRUE(w->ComprobarCelda("Cantidad"));
        EXPECT_DOUBLE_EQ(valor("Precio"), c.precio) << c.cantidad;
        EXPECT_DOUBLE_EQ(valor("Dto1"), c.dto1) << c.cantidad;
        EXPECT_DOUBLE_EQ(valor("Dto2"), c.dto2) << c.cantidad;
        EXPECT_DOUBLE_EQ(valor("Importe"), c.importe) << c.cantidad;
    }
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_EQ(Filas("SELECT Precio, Dto1, Dto2, Importe FROM LENTRADA WHERE NumeroRegistro = ?", {numero}),
              "4,5,2,3724");
}

// Work-order and manufacturing links in the article and destination columns must name what
// exists; a closed order is only told.
TEST_P(VentanaEntradas, EnlacesDeOrdenes)
{
    for (const char* t : {"ORDENF", "UDADCOM", "UDADEXT", "ORDEN"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (5, 'Cerrada'), (6, 'Abierta')");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Cantidad) VALUES (5, 'U1', 'B', 7)");
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, Cantidad) VALUES (6, 'E1', 3)");
    Ejecutar("INSERT INTO ORDEN (Numero, Situacion) VALUES (77, 'Abierta')");
    struct Caso
    {
        const char* campo;
        const char* codigo;
        bool valido;
        const char* mensaje; // the last one shown, "" for none
    } casos[] = {
        {"CodigoArticulo", "UC:5/U9", false, "¡No existe la Unidad Comercial!"},
        {"CodigoArticulo", "UE:6/E9", false, "¡No existe la Unidad Externa!"},
        {"CodigoArticulo", "OT:9", false, "¡No existe la Orden de Trabajo!"},
        {"CodigoArticulo", "UE:6/E1", true, ""},
        {"CodigoArticulo", "OT:6", true, ""},
        {"Destino", "UC:5/U9", false, "¡No existe la Unidad Comercial!"},
        {"Destino", "OT:9", false, "¡No existe la Orden de Trabajo!"},
        {"Destino", "OF:77", true, ""},
        {"Destino", "OF:78", false, "¡No existe la Orden de Fabricación ni la Secuencia!"},
        {"Destino", "OF:77/4", false, "¡No existe la Orden de Fabricación ni la Secuencia!"},
        {"Destino", "OT:6", true, ""},
        {"Destino", "texto libre", true, ""},
    };
    for (const Caso& c : casos) {
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue(QString::fromLatin1(c.campo) == "Destino" ? "A" : c.codigo);
        w->Table2->FieldByName("Destino")->SetValue(QString::fromLatin1(c.campo) == "Destino" ? c.codigo : "");
        const int antes = sink.Shown().size();
        EXPECT_EQ(w->ComprobarCelda(c.campo), c.valido) << c.codigo;
        if (*c.mensaje) {
            ASSERT_GT(sink.Shown().size(), antes) << c.codigo;
            EXPECT_EQ(sink.Shown().last().text, c.mensaje) << c.codigo;
        } else {
            EXPECT_EQ(sink.Shown().size(), antes) << c.codigo;
        }
        w->pbCancelarClick();
    }
    // A commercial unit of a closed work order: told, then the line takes its article and quantity.
    w->Table2->Append();
    w->Table2->FieldByName("CodigoAlmacenEntrada")->SetValue("AL1");
    w->Table2->FieldByName("CodigoArticulo")->SetValue("UC:5/U1");
    w->CamposModificados << "CodigoArticulo";
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_TRUE(Mostrado("¡La Orden de Trabajo está cerrada!"));
    EXPECT_EQ(w->Table2->FieldByName("CodigoArticulo")->AsString(), "B");
    EXPECT_EQ(w->Table2->FieldByName("Destino")->AsString(), "UC:5/U1");
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 7);
}

// An unknown article is offered for creation through the article master's path.
TEST_P(VentanaEntradas, ArticuloNuevoDesdeLaLinea)
{
    Usuarios({TUsuario("TOTAL")});
    const QString usuario = CodigoUsuarioActivo;
    CodigoUsuarioActivo = "TOTAL";
    const auto restaurar = qScopeGuard([&] { CodigoUsuarioActivo = usuario; });
    modulo->MantenimientoRegistro = [](const QString&) {
        return QString("Descripcion=Tornillo nuevo\r\nTipoIVA=1\r\nStockMinimo=0\r\nStockMaximo=0\r\nPuntoPedido=0");
    };
    // Declined: the line is refused and nothing is created.
    sink.Script({"NO"});
    EXPECT_FALSE(LineaRejilla("NUEVO", 1, 1));
    EXPECT_TRUE(Mostrado("No existe el Artículo. ¿Desea crearlo ahora?"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = 'NUEVO'"), 0);
    w->pbCancelarClick();
    // Accepted: the article exists and the line is stored with its description.
    sink.Script({"SI"});
    ASSERT_TRUE(LineaRejilla("NUEVO", 2, 1.5)) << qPrintable(sink.Shown().last().text);
    EXPECT_EQ(Filas("SELECT CodigoArticulo, Descripcion FROM LENTRADA WHERE NumeroRegistro = ?", {numero}),
              "NUEVO,Tornillo nuevo");
}

// The Version column offers the line's article versions, its own first; the quantity cells are
// written in the article's units, an external operation's in the supplier's subcontracting ones.
TEST_P(VentanaEntradas, VersionesYCantidadesDeLaRejilla)
{
    Ejecutar("UPDATE ARTICULO SET Version = 'V2', OtrasVersiones = ? WHERE Codigo = 'A'", {"V1\r\nV2\r\n\r\nV3"});
    ASSERT_TRUE(LineaRejilla("A", 10, 2)) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    const auto lista = [&] {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == "Version")
                return w->DBGrid1->Columns[i]->PickList;
        return QStringList{"sin columna"};
    };
    struct Caso
    {
        const char* control;
        QStringList versiones;
    } casos[] = {{"NO", {}}, {"SI", {"V2", "V1", "V3"}}};
    for (const Caso& c : casos) {
        ParametroAlmacen("ControlVersion", c.control);
        w->CargarListaVersiones();
        EXPECT_EQ(lista(), c.versiones) << c.control;
    }
    EXPECT_EQ(w->TextoCantidadLinea(0, "Cantidad"), almacen->TextoCantidad("A", 10, "Compra"));
    EXPECT_FALSE(w->TextoCantidadLinea(0, "Cantidad").isEmpty());
    // No alternative purchase unit: the second quantity is left as it is.
    EXPECT_EQ(w->TextoCantidadLinea(0, "Cantidad2"), "");
}

// Inspected receipts send a plain line to the inspection warehouse: the quality one when a
// control plan of the article counts pieces, else the outgoing one.
TEST_P(VentanaEntradas, AlmacenDeInspeccion)
{
    Tabla("GCNTROL");
    Ejecutar("UPDATE PARAALMA SET AlmacenSalida = 'SAL', AlmacenCalidad = 'CAL'");
    ParametroAlmacen("ControlAlmacenes", "SI");
    Ejecutar("UPDATE ARTICULO SET CodigoGama = ? WHERE Codigo = 'A'", {"G1\r\nG2"});
    Ejecutar("INSERT INTO GCNTROL (Codigo, PiezasContables) VALUES ('G1', 'NO'), ('G2', 'NO')");
    bool inspeccionadas = true;
    const auto restaurar = qScopeGuard([] { TfCCOMRECE::RecepcionesInspeccionadas() = nullptr; });
    struct Caso
    {
        bool instalado, inspeccionadas;
        const char* piezasG2;
        const char* destino;
        const char* almacen;
    } casos[] = {
        {false, true, "SI", "", "AL1"},   // no quality area: nothing is inspected
        {true, false, "SI", "", "AL1"},
        {true, true, "NO", "", "SAL"},
        {true, true, "SI", "", "CAL"},
        {true, true, "SI", "texto", "CAL"},
        {true, true, "SI", "OF:77", "AL1"}, // goods for an operation are not inspected here
    };
    Tabla("ORDEN");
    Ejecutar("INSERT INTO ORDEN (Numero, Situacion) VALUES (77, 'Abierta')");
    for (const Caso& c : casos) {
        TfCCOMRECE::RecepcionesInspeccionadas() = nullptr;
        if (c.instalado)
            TfCCOMRECE::RecepcionesInspeccionadas() = [&] { return inspeccionadas; };
        inspeccionadas = c.inspeccionadas;
        Ejecutar("UPDATE GCNTROL SET PiezasContables = ? WHERE Codigo = 'G2'", {c.piezasG2});
        w->Table2->Append();
        w->Table2->FieldByName("CodigoAlmacenEntrada")->SetValue("AL1");
        w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
        w->Table2->FieldByName("Destino")->SetValue(c.destino);
        EXPECT_TRUE(w->ComprobarCelda("Destino")) << c.destino;
        EXPECT_EQ(w->Table2->FieldByName("CodigoAlmacenEntrada")->AsString(), c.almacen)
            << c.instalado << c.inspeccionadas << c.piezasG2 << c.destino;
        w->pbCancelarClick();
    }
}

// An accounting destination that entries ask for and that its table does not hold is accepted
// only when the user chooses to go on.
TEST_P(VentanaEntradas, DestinoContableFueraDeSuTabla)
{
    conta->parametros["SolicitarDestinoApunte"] = "SI";
    conta->parametros["NombreTablaDestino"] = "NALMACEN";
    struct Caso
    {
        const char* campo;
        const char* codigo;
        const char* respuesta; // "" : nothing asked
        bool valido;
    } casos[] = {
        {"DestinoContable", "AL1", "", true},
        {"DestinoContable", "ZZ", "NO", false},
        {"DestinoContable", "ZZ", "SI", true},
        {"DestinoContable2", "ZZ", "", true}, // the second destination is not asked for
    };
    const QString pregunta = "El Destino no está definido en su tabla correspondiente (NALMACEN). ¿Desea continuar?";
    for (const Caso& c : casos) {
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
        w->Table2->FieldByName(c.campo)->SetValue(c.codigo);
        sink.Clear();
        if (*c.respuesta)
            sink.Script({c.respuesta});
        EXPECT_EQ(w->ComprobarCelda(c.campo), c.valido) << c.campo << c.codigo << c.respuesta;
        EXPECT_EQ(Mostrado(pregunta), *c.respuesta != 0) << c.campo << c.codigo;
        w->pbCancelarClick();
    }
}

// An external operation's price for the quantity comes from the operation, per purchase unit.
TEST_P(VentanaEntradas, PrecioDeLaOperacionExterna)
{
    Tabla("ORDEN");
    Ejecutar("INSERT INTO ORDEN (Numero, Situacion, CodigoRuta) VALUES (77, 'Abierta', 'R1')");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, TipoOperacion, "
             "Cantidad, Tarifa, FactorConversionCompra) VALUES (77, 1, 'A', 10, 'Externa', 5, 20, 4)");
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("OF:77/1");
    w->CamposModificados << "CodigoArticulo";
    ASSERT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Cantidad")->AsFloat(), 5);
    w->Table2->FieldByName("Cantidad")->SetValue(8);
    w->CamposModificados << "Cantidad";
    ASSERT_TRUE(w->ComprobarCelda("Cantidad"));
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Precio")->AsFloat(), 5); // 20 per operation unit, 4 to a purchase unit
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Importe")->AsFloat(), 40);
}

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed receipt is dropped.
TEST_P(VentanaEntradas, TheHeaderIsSavedAsTheLinesAreEntered)
{
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    recorrido.Recorrer({{{"NumeroAlbaran", "77"}, {"CodigoProveedor", "30"}},
                        "CodigoProveedor",
                        "¡Debe asignar el Código del Proveedor!",
                        {{"CodigoAlmacenEntrada", "AL1"}, {"CodigoArticulo", "A"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LENTRADA"});
}

INSTANTIATE_FOR_ENGINES(VentanaEntradas);
