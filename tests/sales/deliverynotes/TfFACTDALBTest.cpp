// The delivery-note line query on both engines: ranges and situations, the sort buttons and
// the title toggle, totals, the base currency through the program's conversion, the
// confirmation above 1000 rows, analysis groups, value filters, the programmable listing, the
// saved grid layout, the drawing of the rows and the access to the note.
#include "AlbaranesFixture.h"

#include "platform/ui/Controles.h"
#include "sales/deliverynotes/TfFACTDALB.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/Temas.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "core/dialogs/DatosConsulta.h"

#include <QCoreApplication>

class ConsultaLineasTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        abreviatura = TModuloDatos::AbreviaturaMonedaBase;
        TModuloDatos::AbreviaturaMonedaBase = "EUR";
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dolar', 'USD', 2, 2)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (2, 'Cliente Dos')");
        Albaran(7, 1, "2026-03-10");
        Albaran(8, 2, "2026-03-11");
        Ejecutar("UPDATE ALBARAN SET CodigoMoneda = 2, Cambio = 2 WHERE NumeroAlbaran = 8");
        LineaAlbaran(7, 1, 10, 21, "B");
        LineaAlbaran(7, 2, 20, 21, "A", 55);
        LineaAlbaran(8, 1, 30, 21, "A", 0, 90); // invoiced provisionally only: pending
        Ejecutar("UPDATE LALBARAN SET Precio = Importe");
    }
    void TearDown() override
    {
        TModuloDatos::AbreviaturaMonedaBase = abreviatura;
        CodigoUsuarioActivo.clear();
        AlbaranesTest::TearDown();
    }
    static QString Claves(const TfFACTDALB& w)
    {
        QStringList r;
        for (const auto& f : w.FilasVisibles())
            r << f[0].toString() + "/" + f[TfFACTDALB::kColumnas.indexOf("Linea")].toString();
        return r.join(',');
    }
    std::unique_ptr<TfFACTDALB> Ventana()
    {
        auto w = std::make_unique<TfFACTDALB>(nullptr, almacen.get());
        w->EditDesdeFAlbaran->SetText("01/01/2026");
        w->EditHastaFAlbaran->SetText("31/12/2026");
        return w;
    }
    QString abreviatura;
};

TEST_P(ConsultaLineasTest, FiltrosOrdenYMonedaBase)
{
    auto w = Ventana();
    w->ValoracionEnMonedaBase->SetChecked(false);
    w->pbAplicarClick();
    ASSERT_TRUE(w->ResultadoAbierto());
    // Pending only (a provisional invoice number is still pending), sorted by customer.
    EXPECT_EQ(Claves(*w), "7/1,8/1");
    w->Facturados->SetChecked(true);
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");
    w->Pendientes->SetChecked(false);
    EXPECT_EQ(Claves(*w), "7/2");
    // Neither situation: the message, and no row shows.
    w->Facturados->SetChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    w->Pendientes->SetChecked(true);
    w->Facturados->SetChecked(true);
    // Sort by article, then the first title click sorts descending, the next ascending.
    w->Ordenacion->SetItemIndex(3);
    w->OrdenacionClick();
    EXPECT_EQ(Claves(*w), "7/2,8/1,7/1");
    const int importe = TfFACTDALB::kColumnas.indexOf("Importe");
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(Claves(*w), "8/1,7/2,7/1");
    w->DBGrid1TitleClick(importe);
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");
    // Totals only while the toggle is down.
    EXPECT_EQ(w->TotalImporte, 0);
    w->pbTotales->setChecked(true);
    EXPECT_EQ(w->TotalImporte, 60);
    // Ranges: customer 2 only; leaving "Desde Cliente" with 2 sets "Hasta".
    w->EditDesdeCliente->SetText("2");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "2");
    w->EditDesdeCliente->SetText("0");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "2");
    w->EditDesdeCliente->SetText("2");
    w->ValoracionEnMonedaBase->SetChecked(true);
    w->pbAplicarClick();
    ASSERT_EQ(w->FilasVisibles().size(), 1);
    const auto f = w->FilasVisibles()[0];
    EXPECT_DOUBLE_EQ(f[TfFACTDALB::kColumnas.indexOf("Precio")].toDouble(), 60);
    EXPECT_DOUBLE_EQ(f[importe].toDouble(), 60);
    EXPECT_EQ(f[TfFACTDALB::kColumnas.indexOf("AbreviaturaMoneda")].toString(), "EUR");
    w->ValoracionEnMonedaBase->SetChecked(false);
    w->pbAplicarClick();
    EXPECT_EQ(w->FilasVisibles()[0][importe].toDouble(), 30);
    EXPECT_EQ(w->FilasVisibles()[0][TfFACTDALB::kColumnas.indexOf("AbreviaturaMoneda")].toString(), "USD");
}

TEST_P(ConsultaLineasTest, MasDeMilFilasPidenConfirmacion)
{
    QStringList valores;
    for (int i = 3; i <= 999; ++i)
        valores << QString("(7, %1, 'A', 1)").arg(i);
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES " + valores.join(','));
    auto w = Ventana();
    w->Facturados->SetChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(w->FilasCargadas(), 1000);
    EXPECT_FALSE(MensajeMostrado("demasiado grande"));
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES (7, 1000, 'A', 1)");
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasCargadas(), 0);
}

TEST_P(ConsultaLineasTest, GruposDeAnalisisFiltrosPorValorYListado)
{
    for (const char* t : {"GRANTAB", "GRANALIS", "FILTRO"})
        Tabla(QString::fromLatin1(t));
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAM\r\nCliente=ZONA"); };
    Ejecutar("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES ('FAM', 'F1', 'Uno'), "
             "('FAM', 'F2', 'Dos')");
    Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES ('ARTICULO', 'A', 'F1'), "
             "('ARTICULO', 'B', 'F2')");
    auto w = Ventana();
    w->show();
    w->Facturados->SetChecked(true);
    // The picker offers the article and customer categories and keeps the ranges chosen.
    QStringList ofrecidos;
    modulo->MantenimientoLista = [&](const QString&, const QString& valores) {
        ofrecidos << valores;
        return QStringLiteral("FAM|F1|F1\r\nZONA||");
    };
    w->pbRangoGruposAnalisisClick();
    EXPECT_EQ(ofrecidos, QStringList({"FAM\r\nZONA"}));
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), "7/2,8/1");
    w->GruposAnalisisSeleccionados.clear();
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");

    // A filter by the value of the current column; the query runs again and keeps it.
    auto* menu = w->DBGrid1->PopupMenu()->Items();
    QStringList textos, teclas;
    for (int i = 0; i < menu->Count(); ++i) {
        textos << menu->Items(i)->Caption();
        teclas << menu->Items(i)->ShortCut().toString();
    }
    EXPECT_EQ(textos, QStringList({"&Filtrar Registros...", "Filtrar Registros por Valor &Igual a...",
                                   "Filtrar Registros por Valor &Desde...", "Filtrar Registros por Valor &Hasta...",
                                   "Cancelar Filtros", "&Restaurar Configuración Original Rejilla"}));
    EXPECT_EQ(teclas, QStringList({"", "Ctrl+I", "Ctrl+D", "Ctrl+H", "", ""}));
    TMenuItem* igual = nullptr;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Name() == "FiltrarRegistrosporValorIgualA")
            igual = menu->Items(i);
    ASSERT_NE(igual, nullptr);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, w->ColumnaCampo("CodigoArticulo")));
    sink.Script({"B"});
    igual->Click();
    EXPECT_EQ(Claves(*w), "7/1");
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), "7/1");
    w->pbTotales->setChecked(true);
    EXPECT_EQ(w->TotalImporte, 10);

    // The listing designer gets the rows shown, under the query's name.
    TDataSet* datos = nullptr;
    QString nombre, titulo;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString& n, const QString&, const QString& t) {
        datos = ds;
        nombre = n;
        titulo = t;
    };
    w->pbImprimirClick();
    ASSERT_EQ(datos, w->ClientDataSet1);
    EXPECT_EQ(datos->RecordCount(), 1);
    EXPECT_EQ(nombre, "C.D.Albaranes");
    EXPECT_EQ(titulo, "Consulta de Detalle de Albaranes");
    w->CancelarFiltros1Click();
    EXPECT_EQ(Claves(*w), "7/1,7/2,8/1");
    modulo->ListadoProgramable = nullptr;
    modulo->MantenimientoLista = nullptr;
}

TEST_P(ConsultaLineasTest, DibujoUnidadesYAccesoAlAlbaran)
{
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'Caj' WHERE Codigo = 'A'");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, Importe) VALUES (7, 9000, 'ECO1', "
             "1, 0.5)");
    auto w = Ventana();
    w->show();
    w->Facturados->SetChecked(true);
    w->Ordenacion->SetItemIndex(2); // by note and line
    w->OrdenacionClick();
    ASSERT_EQ(Claves(*w), "7/1,7/2,7/9000,8/1");
    const auto celda = [&](int fila, const char* campo) {
        return w->DBGrid1->model()->index(fila, w->ColumnaCampo(campo));
    };
    // Invoiced in red, eco tax on money green, the rest as the grid draws.
    EXPECT_FALSE(w->ColorTexto(celda(0, "Importe")).isValid());
    EXPECT_EQ(w->ColorTexto(celda(1, "Importe")), QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(0x0000FF))));
    EXPECT_FALSE(w->ColorFondo(celda(1, "Importe")).isValid());
    EXPECT_EQ(w->ColorFondo(celda(2, "Importe")), QColorDeTColor(TemaAplicacion().GetStyleSystemColor(TColor(0xC0DCC0))));
    // Quantities with the article's unit; the alternative quantity only for an alternative unit.
    const QString cantidad = w->TextoCelda(celda(1, "Cantidad"));
    EXPECT_TRUE(cantidad.startsWith("1 ") && cantidad.endsWith(" Caj")) << qPrintable(cantidad);
    EXPECT_EQ(w->TextoCelda(celda(1, "Cantidad2")), "");
    EXPECT_EQ(w->TextoCelda(celda(1, "Importe")), "");

    // The access opens the note's own window on the current row's note.
    RegistrarAlbaranes();
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    w->DBGrid1->setCurrentIndex(celda(3, "Importe"));
    TForm* ventana = w->pbAccederA_IntroduccionAlbaranesClick();
    ASSERT_NE(ventana, nullptr);
    auto* tabla = ventana->findChild<TXOQTable*>("Table1");
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->FieldByName("NumeroAlbaran")->AsInteger(), 8);
    delete ventana;
    // A note deleted since the query: no window stays open.
    Ejecutar("DELETE FROM LALBARAN WHERE NumeroAlbaran = 8");
    Ejecutar("DELETE FROM ALBARAN WHERE NumeroAlbaran = 8");
    EXPECT_EQ(w->pbAccederA_IntroduccionAlbaranesClick(), nullptr);
}

TEST_P(ConsultaLineasTest, LaConfiguracionDeLaRejillaSeGuardaYSeRestaura)
{
    Tabla("FILTRO");
    auto* w = new TfFACTDALB(nullptr, almacen.get());
    w->show();
    // The user moves the amount to the front and widens it.
    w->DBGrid1->Columns.Move(w->ColumnaCampo("Importe"), 0);
    w->DBGrid1->Columns[0]->Width = 211;
    w->DBGrid1->LayoutChanged();
    modulo->GuardarRejillaCambiada(w->DBGrid1, 0, 0);
    sink.Script({"SI"}); // keep the changed layout
    w->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);

    auto otra = Ventana();
    otra->show();
    ASSERT_EQ(otra->ColumnaCampo("Importe"), 0);
    EXPECT_EQ(otra->DBGrid1->Columns[0]->Width, 211);
    // The parameters still hide their columns, found by name in the saved order.
    EXPECT_TRUE(otra->DBGrid1->isColumnHidden(otra->ColumnaCampo("NumeroLote")));
    EXPECT_FALSE(otra->DBGrid1->isColumnHidden(otra->ColumnaCampo("CodigoArticulo")));
    // A title click sorts by the moved column's own field.
    otra->Facturados->SetChecked(true);
    otra->pbAplicarClick();
    otra->DBGrid1TitleClick(0);
    EXPECT_EQ(Claves(*otra), "8/1,7/2,7/1");
    ASSERT_NE(otra->RestaurarConfiguracionRejilla1, nullptr);
    otra->RestaurarConfiguracionRejilla1->Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(ConsultaLineasTest);
