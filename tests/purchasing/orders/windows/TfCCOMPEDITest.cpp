// The purchase-order window driven as a real widget over both engines: an order with two lines
// typed in the grid, its totals and line colours; a new order numbered, saved, reopened and
// deleted whole; a taken number answered with the next; a received order's guards; the
// currency in the price titles; the lines chosen for printing; a price typed with keys after the
// quantity kept.
#include "purchasing/PedidosCFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"
#include "purchasing/CasosImportacionTexto.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

namespace
{
class VentanaPedidosC : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("BLOBTAB");
        Ejecutar("INSERT INTO DIRRECEP (Codigo, Nombre) VALUES ('R1', 'Almacén central')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('B', 'Art B')");
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                 "VALUES (3, ?, 30, 1, 1, 'Pendiente')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        RegistrarCompras();
        Abrir();
    }
    void TearDown() override
    {
        w.reset();
        PedidosCTest::TearDown();
    }
    void Abrir()
    {
        w.reset();
        w = std::make_unique<TfCCOMPEDI>();
        w->show();
        QApplication::processEvents();
    }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    // A line typed cell by cell in the grid, each cell left as the grid leaves it, and saved as
    // the grid saves it.
    bool Linea(const QString& articulo, double cantidad, double precio)
    {
        w->Table2->Append();
        const std::pair<const char*, QVariant> celdas[] = {
            {"CodigoArticulo", articulo}, {"Cantidad", cantidad}, {"Precio", precio}, {"Estado", "Pendiente"}};
        for (const auto& [campo, valor] : celdas) {
            w->Table2->FieldByName(campo)->SetValue(valor);
            if (!w->ComprobarCelda(campo))
                return false;
        }
        return w->GrabarLinea();
    }
    // Clicks the cell of Campo's column in the current row, types Texto key by key into what has
    // the focus (the cell's editor once the first key opens it) and ends the edit with Return.
    void TeclearCelda(const QString& Campo, const QString& Texto)
    {
        TXOQDBGrid* rejilla = w->DBGrid1;
        int columna = -1;
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == Campo)
                columna = i;
        ASSERT_GE(columna, 0) << Campo.toStdString();
        const QModelIndex celda = rejilla->model()->index(rejilla->currentIndex().row(), columna);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(celda).center());
        QApplication::processEvents();
        for (const QChar c : Texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    std::unique_ptr<TfCCOMPEDI> w;
};
} // namespace

TEST_P(VentanaPedidosC, PedidoDeDosLineasConTotalesYColores)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMPEDI"));
    EXPECT_EQ(w->Caption(), "Introducción de Pedidos a Proveedor");
    EXPECT_EQ(w->Table1->FieldByName("NumeroPedido")->AsInteger(), 3);
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(Ultimo());
    ASSERT_TRUE(Linea("B", 3, 5)) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Importe, CodigoProveedor FROM LPEDIDOC WHERE NumeroPedido = 3 "
                    "ORDER BY Linea"),
              "1,A,20,30\n2,B,15,30");
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
    EXPECT_EQ(EstadoPedidoC(3), "Pendiente");

    // Colours: by state; a pending line partly received in blue; one not received plain.
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, Estado) VALUES "
             "(3, 3, 'A', 1, 'Previsto'), (3, 4, 'A', 1, 'Terminado'), (3, 5, 'A', 1, 'Anulado'), "
             "(3, 6, 'A', 10, 'Pendiente')");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, NumeroPedido, LineaPedido, Cantidad) VALUES (1, 1, 3, 6, 4)");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroPedido", 3);
    const QStringList esperadas = {"", "", "Previsto", "Terminado", "Anulado", "Parcial"};
    ASSERT_EQ(w->Table2->RecordCount(), esperadas.size());
    for (int fila = 0; fila < esperadas.size(); ++fila)
        EXPECT_EQ(w->ClaseLinea(fila), esperadas[fila]) << fila;
    EXPECT_DOUBLE_EQ(w->PendienteRecibirLinea(5), 6);
    EXPECT_DOUBLE_EQ(w->PendienteRecibirLinea(2), 1);
    EXPECT_DOUBLE_EQ(w->PendienteRecibirLinea(3), 0);
    EXPECT_EQ(TfCCOMPEDI::ColorTexto("Parcial"), QColor(Qt::blue));
    EXPECT_EQ(TfCCOMPEDI::ColorTexto("Previsto"), QColor(0, 128, 0));
    EXPECT_FALSE(TfCCOMPEDI::ColorTexto("").isValid());

    // The lines chosen in the grid are those printed; none chosen: all.
    EXPECT_EQ(w->PresetImpresion().value("LineasImprimir").toString(), "Todas");
    auto* seleccion = w->DBGrid1->selectionModel();
    seleccion->clearSelection();
    for (int fila : {1, 4})
        seleccion->select(w->DBGrid1->model()->index(fila, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(w->PresetImpresion().value("LineasImprimir").toString(), "2,5,");
    EXPECT_EQ(w->PresetImpresion().value("DesdePedido").toInt(), 3);
    QPixmap(w->grab()).save(QDir::temp().filePath("TfCCOMPEDI.png"));
}

TEST_P(VentanaPedidosC, PedidoNuevoNumeradoGuardadoYEliminado)
{
    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroPedido")->AsInteger(), 4);
    EXPECT_EQ(w->Table1->FieldByName("CodigoDireccionRecepcion")->AsString(), "R1");
    EXPECT_EQ(w->Table1->FieldByName("TipoPedido")->AsString(), "Normal");
    // Without supplier the order is refused.
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡Debe asignar el Código del Proveedor!"));
    w->EditCodigoProveedor->setText("30");
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    ASSERT_TRUE(w->SalirProveedor());
    EXPECT_EQ(w->Table1->FieldByName("Estado")->AsString(), "Pendiente");
    EXPECT_EQ(w->Table1->FieldByName("TipoPortes")->AsString(), "Pagados");
    w->pbConformeClick();
    ASSERT_EQ(Leer("SELECT CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = 4").toInt(), 30) << qPrintable(Ultimo());
    ASSERT_TRUE(Linea("A", 1, 7)) << qPrintable(Ultimo());

    // Reopened, the order shows its line and total; then it goes whole.
    Abrir();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 4));
    EXPECT_EQ(w->Table2->RecordCount(), 1);
    EXPECT_EQ(w->LabelSubtotal->text(), "7,00");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido = 4").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 4").toInt(), 0);

    // A deletion that fails leaves the order with its lines.
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    ASSERT_TRUE(Linea("A", 1, 7));
    Averia("LPEDIDOC", "UPDATE");
    Ejecutar("CREATE TABLE BORRADOS (N INTEGER)");
    if (Empresa().Engine() == TSqlEngine::PostgreSQL) {
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE OR REPLACE FUNCTION averia_borrado() RETURNS trigger AS $$ BEGIN "
                                            "RAISE EXCEPTION 'averia'; END $$ LANGUAGE plpgsql").ok);
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE TRIGGER averia_borrado BEFORE DELETE ON pedidoc FOR EACH ROW "
                                            "EXECUTE FUNCTION averia_borrado()").ok);
    } else {
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE TRIGGER averia_borrado BEFORE DELETE ON PEDIDOC BEGIN "
                                            "SELECT RAISE(ABORT, 'averia'); END").ok);
    }
    sink.Clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido = 3").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3").toInt(), 1);
}

TEST_P(VentanaPedidosC, NumeroTomadoSeReasigna)
{
    w->AgregarClick();
    ASSERT_EQ(w->Table1->FieldByName("NumeroPedido")->AsInteger(), 4);
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    // Two other workstations took 4 and 5 meanwhile.
    PedidoC(4);
    PedidoC(5);
    sink.Script({"SI", "SI"});
    w->pbConformeClick();
    EXPECT_TRUE(Mostrado("¡El pedido 4 ya existe!. ¿Desea que se reasigne uno nuevo?"));
    EXPECT_TRUE(Mostrado("¡El pedido 5 ya existe!. ¿Desea que se reasigne uno nuevo?"));
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = 6").toInt(), 30);

    // Answered "NO", the new order is dropped.
    w->AgregarClick();
    const int numero = w->Table1->FieldByName("NumeroPedido")->AsInteger();
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    PedidoC(numero);
    sink.Script({"NO"});
    w->pbConformeClick();
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC").toInt(), 5);
}

// At the end of a series the reassigned number stays in it: the series' last number taken, the
// order is refused with the series' words instead of being saved under the next series' first.
TEST_P(VentanaPedidosC, ReasignarAlFinalDeLaSerie)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (1, 4), (2, 4)");
    w->AgregarClick();
    Ejecutar("UPDATE PARACCOM SET SeriesPedidosC = 'SI'");
    w->Table1->FieldByName("NumeroPedido")->SetValue(1999);
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    PedidoC(1999);
    sink.Script({"SI"});
    w->pbConformeClick();
    EXPECT_TRUE(Mostrado("¡El pedido 1999 ya existe!. ¿Desea que se reasigne uno nuevo?"));
    EXPECT_TRUE(Mostrado("¡ La Serie 1 está completa: no quedan números libres entre el 1000 y el 1999 !"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE NumeroPedido >= 2000").toInt(), 0);
    // The order is still being typed: given a number of its own, it is saved.
    EXPECT_EQ(w->Table1->State(), dsInsert);
    w->Table1->FieldByName("NumeroPedido")->SetValue(2001);
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = 2001").toInt(), 30);
}

TEST_P(VentanaPedidosC, GuardasProveedorYMoneda)
{
    ASSERT_TRUE(Linea("A", 1, 7));
    Ejecutar("UPDATE LPEDIDOC SET Estado = 'Terminado' WHERE NumeroPedido = 3");
    Ejecutar("UPDATE PEDIDOC SET Estado = 'Terminado' WHERE NumeroPedido = 3");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    // A received order asks before an edit; "NO" keeps it as it is.
    sink.Clear();
    sink.Script({"NO"});
    EXPECT_ANY_THROW(w->Table1->Edit());
    EXPECT_TRUE(Mostrado("El pedido ha sido recepcionado. ¿Desea continuar en cualquier caso?"));
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    // A received line asks before its deletion.
    sink.Clear();
    sink.Script({"SI", "NO"});
    EXPECT_FALSE(w->EliminarLineaActual());
    EXPECT_TRUE(Mostrado("La línea de pedido ha sido recepcionada. ¿Desea continuar en cualquier caso?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3").toInt(), 1);

    // A supplier change rewrites the lines with the header's supplier and date.
    Proveedor(31, "Otro");
    Ejecutar("UPDATE PEDIDOC SET Estado = 'Pendiente' WHERE NumeroPedido = 3");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoProveedor")->SetValue(31);
    w->Table1->FieldByName("Fecha")->SetValue(QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    ASSERT_TRUE(w->GrabarDatos()) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT CodigoProveedor, Fecha, Estado FROM LPEDIDOC WHERE NumeroPedido = 3"),
              "31,2026-05-04,Terminado");

    // The currency's abbreviation titles the price and amount columns.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales, Abreviatura) VALUES (2, 'Dólar', 0.9, 2, 'USD')");
    Ejecutar("UPDATE PEDIDOC SET CodigoMoneda = 2 WHERE NumeroPedido = 3");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    QStringList titulos;
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        if (w->DBGrid1->Columns[i]->FieldName == "Precio" || w->DBGrid1->Columns[i]->FieldName == "Importe")
            titulos << w->DBGrid1->Columns[i]->Title.Caption;
    EXPECT_EQ(titulos, (QStringList{"Precio (USD)", "Importe (USD)"}));
}

// A double click on a line's cell searches by its column and code and writes the chosen key.
TEST_P(VentanaPedidosC, BusquedasDeLaLinea)
{
    QStringList pedidas;
    InteraccionDatos().BuscarRegistro = [&](const QString& Tabla, const QString& Filtro) -> QVariant {
        pedidas << Tabla + "|" + Filtro;
        return QVariantList{120, 30};
    };
    w->Table2->Append();
    struct TCaso
    {
        const char* campo;
        const char* articulo;
        const char* destino;
        const char* busqueda;
        const char* valor;
    };
    const TCaso casos[] = {
        {"CodigoArticulo", "OF:1/1", "", "OORDEN|TipoOperacion = 'Externa'", "OF:120/30"},
        {"CodigoArticulo", "UC:1/1", "", "UDADCOM|", "UC:120/30"},
        {"CodigoArticulo", "A", "PP:1/1", "LPEDIDOC|Estado='Previsto'", "PP:120/30"},
        {"CodigoArticulo", "A", "", "ARTICULO|", "120"},
        {"Destino", "A", "UE:4/2", "UDADEXT|", "UE:120/30"},
        {"Destino", "A", "XX", "", ""},
    };
    for (const TCaso& k : casos) {
        pedidas.clear();
        w->Table2->FieldByName("CodigoArticulo")->SetValue(QString::fromLatin1(k.articulo));
        w->Table2->FieldByName("Destino")->SetValue(QString::fromLatin1(k.destino));
        EXPECT_EQ(w->BuscarCeldaLinea(QString::fromLatin1(k.campo)), QString::fromLatin1(k.valor)) << k.campo << k.articulo;
        EXPECT_EQ(pedidas.value(0), QString::fromLatin1(k.busqueda)) << k.campo << k.articulo;
    }
    w->pbCancelarClick();
}

// The orders to a text file and back, remarks with line breaks, decimals and dates included; a
// value holding the file's separator refuses the export, naming where it is.
TEST_P(VentanaPedidosC, PedidosAFicheroDeTextoYVuelta)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("PEDIDOSC.TXT");
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@', CaracterSeparadorCRLF = '~'");
    modulo->ParamGeneralesAfterPost();
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    const auto olvidar = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    Ejecutar("UPDATE PEDIDOC SET Observaciones = ? WHERE NumeroPedido = 3", {QStringLiteral("Primera\r\nSegunda")});
    ASSERT_TRUE(Linea("A", 2.5, 10.25)) << qPrintable(Ultimo());
    Ejecutar("UPDATE LPEDIDOC SET FechaEntrega = ? WHERE NumeroPedido = 3", {QDateTime(QDate(2026, 3, 20), QTime(0, 0))});
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    sink.Script({"NO"}); // without the field-list lines
    w->pbExportar->click();
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly)) << qPrintable(Ultimo());
    // The order under another number: its header, then its line.
    QStringList filas;
    for (const QString& f : QString::fromUtf8(leido.readAll()).split("\r\n", Qt::SkipEmptyParts))
        filas << "7" + f.mid(1);
    leido.close();
    ASSERT_EQ(filas.size(), 2);
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((filas.join("\r\n") + "\r\n").toUtf8());
    }
    sink.Clear();
    sink.Script({"SI"});
    w->pbImportar->click();
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.startsWith("¡No se ha importado")) << qPrintable(e.text);
    EXPECT_EQ(Leer("SELECT Observaciones FROM PEDIDOC WHERE NumeroPedido = 7").toString(), "Primera\r\nSegunda");
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad, Precio, Importe, FechaEntrega, CodigoProveedor "
                    "FROM LPEDIDOC WHERE NumeroPedido = 7"),
              "1,A,2.5,10.25,25.63,2026-03-20,30");
    EXPECT_EQ(EstadoPedidoC(7), "Pendiente");

    Ejecutar("UPDATE LPEDIDOC SET Descripcion = 'a@b' WHERE NumeroPedido = 3");
    w->pbRefrescarClick();
    QFile::remove(fichero);
    sink.Clear();
    w->pbExportar->click();
    EXPECT_TRUE(Mostrado("¡No se ha exportado ningún pedido! El pedido 3, línea 1 contiene el separador \"@\" en el campo "
                         "Descripcion."))
        << qPrintable(Ultimo());
    EXPECT_FALSE(QFile::exists(fichero));
}

// The import reads a file only as the user says when it is not UTF-8 whole, says when it is
// empty, and checks what the window checks when the value is typed: each refusal leaves nothing
// behind and names the line and field.
TEST_P(VentanaPedidosC, ImportacionDeFicherosDeTexto)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("PEDIDOSC.TXT");
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@', CaracterSeparadorCRLF = '~'");
    modulo->ParamGeneralesAfterPost();
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    const auto olvidar = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    ASSERT_TRUE(Linea("A", 2.5, 10.25)) << qPrintable(Ultimo());
    Ejecutar("UPDATE PEDIDOC SET CodigoMoneda = 1 WHERE NumeroPedido = 3");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroPedido", 3));
    sink.Script({"SI"}); // with the field-list lines
    w->pbExportar->click();
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly)) << qPrintable(Ultimo());
    const QStringList exportadas = QString::fromUtf8(leido.readAll()).split("\r\n", Qt::SkipEmptyParts);
    leido.close();
    ASSERT_EQ(exportadas.size(), 4);
    const auto todo = [&] {
        return Filas("SELECT NumeroPedido FROM PEDIDOC ORDER BY NumeroPedido") + "|" +
               Filas("SELECT NumeroPedido, Linea FROM LPEDIDOC ORDER BY NumeroPedido, Linea");
    };
    int numero = 10;
    for (const TCasoImportacionTexto& c : CasosImportacionTexto()) {
        SCOPED_TRACE(c.Nombre);
        QByteArray bytes;
        ASSERT_TRUE(FicheroImportacionTexto(exportadas, "@", ++numero, c, bytes));
        const QString antes = todo();
        ImportarCasoTexto(c, bytes, fichero, sink, [&] { w->pbImportar->click(); });
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = ?", {numero}), c.Graba ? "1" : "0");
        if (!c.Graba) {
            EXPECT_EQ(todo(), antes);
        }
    }
}

// A line typed with keys and clicks under a currency whose abbreviation titles the price column:
// leaving the quantity puts the supplier's price (0 without a specification or a former
// purchase), and the price typed after it is the one saved, the specification not applied again.
TEST_P(VentanaPedidosC, PrecioTecleadoTrasLaCantidadSeGraba)
{
    Ejecutar("UPDATE MONEDA SET Abreviatura = '€' WHERE Codigo = 1");
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, PrecioCompra) VALUES (30, 'B', 5.5)");
    Abrir();
    ASSERT_TRUE(MostrarActiva(w.get()));
    const struct
    {
        const char* Articulo;
        double PrecioCantidad;
    } casos[] = {{"A", 0}, {"B", 5.5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Articulo);
        w->DBGrid1->setFocus();
        QApplication::processEvents();
        if (w->Table2->State() != dsInsert)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        ASSERT_EQ(w->Table2->State(), dsInsert);
        for (const QChar ch : QString::fromLatin1(c.Articulo))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(TeclearCelda("Cantidad", "10"));
        EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Precio")->AsFloat(), c.PrecioCantidad);
        ASSERT_NO_FATAL_FAILURE(TeclearCelda("Precio", "6,00"));
        QTest::mouseClick(w->pbConforme, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Filas("SELECT Cantidad, Precio, Importe FROM LPEDIDOC WHERE NumeroPedido = 3 AND CodigoArticulo = ?",
                        {c.Articulo}),
                  "10,6,60")
            << qPrintable(Ultimo());
    }
    for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
        if (w->DBGrid1->Columns[i]->FieldName == "Precio")
            EXPECT_EQ(w->DBGrid1->Columns[i]->Title.Caption, "Precio (€)");
}

INSTANTIATE_FOR_ENGINES(VentanaPedidosC);

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed order is dropped.
TEST_P(VentanaPedidosC, TheHeaderIsSavedAsTheLinesAreEntered)
{
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    recorrido.Recorrer({{{"NuestroPedido", "NP-9"}, {"CodigoProveedor", "30"}},
                        "CodigoProveedor",
                        "¡Debe asignar el Código del Proveedor!",
                        {{"CodigoArticulo", "B"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LPEDIDOC"});
}

