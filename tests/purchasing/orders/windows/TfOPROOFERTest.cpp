// The supplier-quote window driven as a real widget over both engines: registered and titled; a
// new quote numbered and given its supplier's defaults; lines typed in the grid numbered after
// the last, the supplier's code of an article replaced, an internal routing operation refused, a
// state change alone not recalculating; an insertion at a position refused before an ordered line
// and otherwise moving the lines with their documents; a remarks change asking nothing, a date
// change asking first; a supplier change carried to the lines, and undone whole when a line
// fails; the quote's deletion putting its request lines back to "Pendiente".
#include "purchasing/OfertasPFixture.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfOPROOFER.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace
{
class VentanaOfertasP : public OfertasPTest
{
protected:
    void SetUp() override
    {
        OfertasPTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("UPDATE PROVEEDR SET CodigoMoneda = 77 WHERE Codigo = 31");
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, EstadoGlobal, "
                 "NuestraReferencia) VALUES (5, ?, 30, 1, 1, 'Ofertada', 'OBRA-1')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        RegistrarCompras();
        Abrir();
    }
    void TearDown() override
    {
        w.reset();
        OfertasPTest::TearDown();
    }
    void Abrir()
    {
        w.reset();
        w = std::make_unique<TfOPROOFER>();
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
    // A line typed cell by cell in the grid, each cell left as the grid leaves it, and saved.
    bool Linea(const QString& articulo, double cantidad, double precio, bool nueva = true)
    {
        if (nueva)
            w->Table2->Append();
        const std::pair<const char*, QVariant> celdas[] = {
            {"CodigoArticulo", articulo}, {"Cantidad", cantidad}, {"Precio", precio}};
        for (const auto& [campo, valor] : celdas) {
            w->Table2->FieldByName(campo)->SetValue(valor);
            if (!w->ComprobarCelda(campo))
                return false;
        }
        return w->GrabarLinea();
    }
    void LineasGuardadas(int n)
    {
        for (int l = 1; l <= n; ++l)
            Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, "
                     "Importe, Estado, NumeroSolicitud, LineaSolicitud) VALUES (5, ?, 30, 'A', 1, 10, 10, 'Ofertada', 0, 0)",
                     {l});
        w->pbRefrescarClick();
        ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 5));
    }
    std::unique_ptr<TfOPROOFER> w;
};
} // namespace

TEST_P(VentanaOfertasP, OfertaNuevaYLineasTecleadas)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOPROOFER"));
    EXPECT_EQ(w->Caption(), "Introducción de Ofertas de Proveedor");
    // The imports run through the purchasing area's own services; the print window is a
    // registered window of the program.
    EXPECT_TRUE(w->pbImportar_Solicitud->isEnabled());
    EXPECT_EQ(w->pbImprimir2->isEnabled(), TRegistroClases::Instance().TieneVentana("TfOPROLDOF"));

    w->AgregarClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 6);
    EXPECT_EQ(w->Table1->FieldByName("EstadoGlobal")->AsString(), "Ofertada");
    EXPECT_FALSE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("¡Debe asignar el Código del Proveedor!"));
    // A supplier without carriage terms takes the purchasing parameters'; a currency missing
    // from MONEDA gives rate 1.
    w->EditCodigoProveedor->setText("99");
    EXPECT_FALSE(w->SalirProveedor());
    EXPECT_EQ(Ultimo(), "¡ No existe el Proveedor !");
    w->EditCodigoProveedor->setText("31");
    w->Table1->FieldByName("CodigoProveedor")->SetValue(31);
    ASSERT_TRUE(w->SalirProveedor());
    EXPECT_EQ(w->Table1->FieldByName("TipoPortes")->AsString(), "Pagados");
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cambio")->AsFloat(), 1);
    EXPECT_EQ(w->Table1->FieldByName("Nombre")->AsString(), "Otro");
    w->Table1->FieldByName("CodigoMoneda")->SetValue(1); // in euros, of 2 decimals
    w->pbConformeClick();
    ASSERT_EQ(Leer("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = 6").toInt(), 31) << qPrintable(Ultimo());

    // Lines: the first is 1; the supplier's code of an article becomes the article's own.
    Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES (31, 'A', 'PA-1')");
    ASSERT_TRUE(Linea("PA-1", 10, 3.333)) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Importe, Estado FROM LOFERTAP WHERE NumeroOferta = 6"),
              "1,A,33.33,Ofertada");
    // An internal routing operation is refused.
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) VALUES ('A', 'R', 1, 'Interna')");
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("RU:A/R/1");
    EXPECT_FALSE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(Ultimo(), "¡La operación no es Externa!");
    w->pbCancelarClick();

    // Only the state changed: the amount is not recalculated.
    Ejecutar("UPDATE LOFERTAP SET Importe = 99 WHERE NumeroOferta = 6");
    w->Table2->Refresh();
    w->Table2->First();
    w->Table2->Edit();
    w->Table2->FieldByName("Estado")->SetValue("Aceptada");
    ASSERT_TRUE(w->ComprobarCelda("Estado"));
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT Importe, Estado FROM LOFERTAP WHERE NumeroOferta = 6"), "99,Aceptada");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 6").toString(), "Resuelta");
    EXPECT_TRUE(w->LineaResuelta(0));
    QPixmap(w->grab()).save(QDir::temp().filePath("TfOPROOFER.png"));
}

TEST_P(VentanaOfertasP, NumeroTomadoPasaAlSiguiente)
{
    w->AgregarClick();
    ASSERT_EQ(w->Table1->FieldByName("NumeroOferta")->AsInteger(), 6);
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    // Another workstation took 6 meanwhile: the quote takes 7 and the user is told.
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, CodigoProveedor, EstadoGlobal) VALUES (6, 31, 'Ofertada')");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = 7").toInt(), 30) << qPrintable(Ultimo());
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = 6").toInt(), 31);
    EXPECT_EQ(w->Table1->State(), dsBrowse);
}

TEST_P(VentanaOfertasP, LineaTrasLaUltimaEInsercionEnPosicion)
{
    LineasGuardadas(7);
    ASSERT_TRUE(Linea("A", 1, 2));
    EXPECT_EQ(Leer("SELECT MAX(Linea) FROM LOFERTAP WHERE NumeroOferta = 5").toInt(), 8);

    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('LOFERTAP', '5|3', 'Plano', 'x')");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, NumeroOferta, LineaOferta) VALUES (1, 1, 5, 5)");
    ASSERT_TRUE(w->Table2->Locate("Linea", 3));
    EXPECT_FALSE(w->InsertarLineaEnPosicion());
    EXPECT_EQ(Ultimo(), "¡No es posible la inserción en la posición actual porque hay líneas de oferta asignadas a pedidos!");

    Ejecutar("DELETE FROM LPEDIDOC");
    ASSERT_TRUE(w->Table2->Locate("Linea", 3));
    ASSERT_TRUE(w->InsertarLineaEnPosicion());
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 3);
    ASSERT_TRUE(Linea("A", 4, 1, false)) << qPrintable(Ultimo());
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LOFERTAP WHERE NumeroOferta = 5 AND Linea BETWEEN 2 AND 4 "
                    "ORDER BY Linea"),
              "2,1\n3,4\n4,1");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTAP WHERE NumeroOferta = 5").toInt(), 9);
    EXPECT_EQ(Leer("SELECT ClaveTabla FROM DOCUTRON").toString(), "5|4");
    EXPECT_TRUE(w->LineaConDocumentos(3));
}

TEST_P(VentanaOfertasP, DescripcionAmpliadaEnElVisor)
{
    LineasGuardadas(1);
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    QString titulo;
    w->EditarTexto = [&](const QString& t, const QString&) -> QVariant {
        titulo = t;
        return QStringLiteral("Plano 12\r\nrev. B");
    };
    // The line goes into edit with the viewer's text; a cancelled viewer leaves it.
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(titulo, "Artículo A - Descripción Ampliada");
    ASSERT_TRUE(w->GrabarLinea()) << qPrintable(Ultimo());
    EXPECT_EQ(Leer("SELECT DescripcionAmpliada FROM LOFERTAP WHERE NumeroOferta = 5 AND Linea = 1").toString(),
              "Plano 12\r\nrev. B");
    w->EditarTexto = [](const QString&, const QString&) { return QVariant(); };
    w->DBGrid1EditButtonClick();
    EXPECT_EQ(w->Table2->FieldByName("DescripcionAmpliada")->AsString(), "Plano 12\r\nrev. B");
}

TEST_P(VentanaOfertasP, CambiosDeCabecera)
{
    LineasGuardadas(2);
    // Only the remarks: saved without a question.
    sink.Clear();
    w->Table1->Edit();
    w->Table1->FieldByName("Observaciones")->SetValue("Llamar antes");
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Ultimo());
    EXPECT_EQ(Leer("SELECT Observaciones FROM OFERTAP WHERE NumeroOferta = 5").toString(), "Llamar antes");

    // The date: asked first; "NO" keeps the header being edited and nothing written.
    const QString pregunta =
        "¡El cambio qua ha realizado regrabará las líneas del registro!. ¿Está seguro de querer continuar?.";
    w->Table1->Edit();
    w->Table1->FieldByName("Fecha")->SetValue(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    sink.Script({"NO"});
    w->pbConformeClick();
    EXPECT_TRUE(Mostrado(pregunta));
    EXPECT_EQ(w->Table1->State(), dsEdit);
    EXPECT_EQ(Leer("SELECT Fecha FROM OFERTAP WHERE NumeroOferta = 5").toDateTime().date(), QDate(2026, 3, 10));
    w->pbCancelarClick();

    // The supplier: the lines follow it, with the reference.
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoProveedor")->SetValue(31);
    w->Table1->FieldByName("NuestraReferencia")->SetValue("OBRA-2");
    sink.Script({"SI"});
    w->pbConformeClick();
    EXPECT_EQ(Filas("SELECT CodigoProveedor, NuestraReferencia FROM LOFERTAP WHERE NumeroOferta = 5 ORDER BY Linea"),
              "31,OBRA-2\n31,OBRA-2");

    // A line that cannot be rewritten undoes the header's change and the other lines'.
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) VALUES ('A', 'R', 1, 'Interna')");
    Ejecutar("UPDATE LOFERTAP SET CodigoArticulo = 'RU:A/R/1' WHERE NumeroOferta = 5 AND Linea = 2");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 5));
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoProveedor")->SetValue(30);
    sink.Clear();
    sink.Script({"SI"});
    w->pbConformeClick();
    EXPECT_TRUE(Mostrado("¡La línea 2 no ha podido recalcularse y el cambio no ha sido grabado! ¡La operación no es "
                         "Externa!"))
        << qPrintable(Ultimo());
    EXPECT_EQ(Leer("SELECT CodigoProveedor FROM OFERTAP WHERE NumeroOferta = 5").toInt(), 31);
    EXPECT_EQ(Filas("SELECT CodigoProveedor FROM LOFERTAP WHERE NumeroOferta = 5 ORDER BY Linea"), "31\n31");
}

TEST_P(VentanaOfertasP, EliminarDevuelveLasSolicitudes)
{
    Ejecutar("INSERT INTO SOLICTD (NumeroSolicitud, CodigoProveedor, EstadoGlobal, DescripcionReferencia) VALUES "
             "(40, 30, 'Terminada', 'Obra nueva')");
    Ejecutar("INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, Cantidad, Estado) VALUES "
             "(40, 1, 30, 10, 'Terminada'), (40, 2, 30, 10, 'Terminada')");
    Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Estado, "
             "NumeroSolicitud, LineaSolicitud) VALUES (5, 1, 30, 'A', 10, 'Ofertada', 40, 1), "
             "(5, 2, 30, 'A', 10, 'Ofertada', 40, 2)");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 5));
    EXPECT_EQ(w->DescripcionReferencia->text(), "Obra nueva");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OFERTAP").toInt(), 0) << qPrintable(Ultimo());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LOFERTAP").toInt(), 0);
    EXPECT_EQ(Filas("SELECT Estado FROM LSOLICTD ORDER BY Linea"), "Pendiente\nPendiente");
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM SOLICTD").toString(), "Pendiente");
}

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed quote is dropped.
TEST_P(VentanaOfertasP, TheHeaderIsSavedAsTheLinesAreEntered)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('Q9', 'Art Q9')");
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    recorrido.Recorrer({{{"SuOferta", "SO-9"}, {"CodigoProveedor", "30"}},
                        "CodigoProveedor",
                        "¡Debe asignar el Código del Proveedor!",
                        {{"CodigoArticulo", "Q9"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LOFERTAP"});
}

INSTANTIATE_FOR_ENGINES(VentanaOfertasP);
