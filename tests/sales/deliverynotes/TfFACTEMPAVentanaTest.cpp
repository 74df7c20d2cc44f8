// The packing-list entry window driven as a real widget on both engines: the delivery note it
// opens on, the values proposed when grid cells are left (quantity still to pack, net weight,
// article labels, container copied from the first stored row), Insert opening a row in the
// middle, the generation only for an empty list, the range deletion with the header totals
// recalculated, Odette labels from the label button, the shipping-label listing it presets,
// and the packing-list print that prints at once and closes.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/RegistroAlbaranes.h"
#include "sales/deliverynotes/TfFACTEMPA.h"
#include "sales/deliverynotes/TfFACTLETQ.h"
#include "sales/deliverynotes/TfFACTLPAQ.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// Each test puts rows in the database, opens the window with Abrir and then acts on the grid and
// buttons, checking the result both in the window's own table and by SQL. The window is held in w,
// while abiertas records the windows it asks to open, so a listing is checked by its class name
// and presets without being created.
class VentanaListaEmpaque : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        // The label listing's dates start at this year's first day, and the notes are of
        // March 2026: the year is fixed, so the run's own date never leaves them out.
        hoyDelProceso = Reloj::Hoy();
        // The day in force is saved before anything can stop the setup, because gtest runs
        // TearDown even after a skip and TearDown puts that day back.
        Reloj::FijarHoy({2026, 12, 29});
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base setup returns from that function alone. Without this
        // check the lines below would go on to use a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE", "ODETTE", "PARAODET", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE"})
            Tabla(QString::fromLatin1(t));
        // The registry gets a plain pointer to an object the fixture owns, so the entry must be in
        // place before the first Abrir and be cleared in TearDown.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Albaran(10);
        Albaran(11);
        Albaran(12);
        // The weights expected in the tests rest on this 0.5 per unit of article A: 7 units give
        // 3.5 and 6 give 3.
        Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.5, ConEtiquetaArticulo = 'SI', UnidadMedida = 'UD' WHERE Codigo = 'A'");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, Medidas, Peso, NumeroEtiquetas) VALUES "
                 "('CAJA', 'Caja', '40x30', 1.5, 2), ('PALE', 'Palé', '120x80', 20, 1)");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad) VALUES "
                 "(11, 1, 'A', 'Artículo A', 10), (11, 2, 'B', 'Artículo B', 3)");
        // The label counter starts at 100, so the six labels of the Odette test must leave it at
        // 106.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, ContadorEtiquetas, DireccionProveedor) VALUES (1, 100, 'Tarvelo')");
    }
    void TearDown() override
    {
        // The window is destroyed while the registry entry and the base fixture's objects are
        // still in place.
        w.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        ImpresionSinDialogo = false;
        AlbaranesTest::TearDown();
        Reloj::FijarHoy(hoyDelProceso);
    }
    QDate hoyDelProceso;

    // The note number travels in a static member that has to be set before the constructor runs; 0
    // asks for no particular note. On a second call the new window is built before the assignment
    // destroys the old one, so for a moment both exist.
    void Abrir(int numero)
    {
        TfFACTEMPA::NumeroAlbaranEmpaque = numero;
        w = std::make_unique<TfFACTEMPA>();
        // Replacing this hook keeps requested windows from being opened. The list is not emptied
        // by Abrir, so its size counts from the start of the test and not from the latest window.
        w->AbrirVentana = [this](const QString& clase, const QVariantMap& presets) { abiertas << qMakePair(clase, presets); };
        w->show();
        QApplication::processEvents();
    }

    // Writes a row of note 11 straight to the table, so none of the window's own rules touch it.
    // The net weight is 0.5 per unit whatever the article, and the gross weight is one more.
    // Container measures and weight are filled only with a container code: Fila(1, 1, 4, 2, 1,
    // "PALE") stores net 2, gross 3, 120x80 and 20.
    void Fila(int linea, int lineaAlbaran, double cantidad, int contenedor = 0, int envase = 1,
              const QString& codigoContenedor = {}, int etiqEnvase = 0)
    {
        Ejecutar("INSERT INTO LPACKING (NumeroAlbaran, Linea, LineaAlbaran, Cantidad, PesoNeto, NumeroEnvaseContenedor, "
                 "NumeroEnvase, CodigoEnvaseContenedor, MedidasEnvaseContenedor, PesoEnvaseContenedor, "
                 "PesoBrutoConEnvase, CantidadEtiqEnvase) VALUES (11, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {linea, lineaAlbaran, cantidad, cantidad * 0.5, contenedor, envase, codigoContenedor,
                  codigoContenedor.isEmpty() ? "" : "120x80", codigoContenedor.isEmpty() ? 0.0 : 20.0,
                  cantidad * 0.5 + 1, etiqEnvase});
    }

    // Moves the grid's current cell as the user does (leaving the cell runs its column's rule).
    void Celda(int columna)
    {
        const QModelIndex actual = w->DBGrid1->currentIndex();
        // With no current cell the row is -1, and qMax turns it into the first row.
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(qMax(0, actual.row()), columna));
    }
    // Finds a column by its field, so the tests do not depend on the order of the grid. A field
    // the grid does not show gives -1, which Celda and Escribir do not check.
    int Columna(const QString& campo)
    {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    }
    // Makes the column current before setting the value, so that the next call to Celda leaves
    // that column and runs its rule on the new value. Entering the column leaves the previous one
    // first, whose rule may therefore run before this value is written.
    void Escribir(const QString& campo, const QVariant& valor)
    {
        Celda(Columna(campo));
        w->Table1->FieldByName(campo)->SetValue(valor);
    }
    QVariant Valor(const QString& campo) { return w->Table1->FieldByName(campo)->Value(); }

    std::unique_ptr<TfFACTEMPA> w;
    QList<QPair<QString, QVariantMap>> abiertas;
};

TEST_P(VentanaListaEmpaque, AbreElAlbaranPedidoOElPrimero)
{
    RegistrarAlbaranes();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTEMPA"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTLETQ"));
    Abrir(11);
    EXPECT_EQ(w->Caption(), "Introducción de Lista de Empaque");
    EXPECT_EQ(w->NumeroAlbaran(), 11);
    EXPECT_EQ(w->EditRango->value(), 11);
    // The number is used up by the opening. If it stayed, a later window opened without a note
    // would come up on 11.
    EXPECT_EQ(TfFACTEMPA::NumeroAlbaranEmpaque, 0);
    Abrir(0);
    EXPECT_EQ(w->NumeroAlbaran(), 10) << "from the menu: the first note";
    // The delivery-note window opens it by class name and hands the note as a property.
    w->setProperty("NumeroAlbaran", 12);
    EXPECT_EQ(w->NumeroAlbaran(), 12);
    // Note 99 does not exist, so besides the message both the window and the number box must go
    // back to 12.
    w->EditRango->setValue(99);
    EXPECT_TRUE(MensajeMostrado("¡ No existe el albarán."));
    EXPECT_EQ(w->NumeroAlbaran(), 12);
    EXPECT_EQ(w->EditRango->value(), 12);
}

TEST_P(VentanaListaEmpaque, PropuestasAlSalirDeLasCeldas)
{
    Fila(1, 1, 4, 2, 1, "PALE");
    Abrir(11);
    ASSERT_EQ(w->Table1->RecordCount(), 1);
    EXPECT_EQ(w->Contenido(1), "A - Artículo A");

    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    Escribir("LineaAlbaran", 1);
    // Moving to Cantidad leaves LineaAlbaran, and leaving that column is what proposes the
    // quantity.
    Celda(Columna("Cantidad"));
    EXPECT_EQ(Valor("Cantidad").toDouble(), 6) << "10 on the line, 4 packed";
    Escribir("Cantidad", 7);
    Celda(Columna("NumeroEnvaseContenedor"));
    EXPECT_DOUBLE_EQ(Valor("PesoNeto").toDouble(), 3.5);
    EXPECT_EQ(Valor("CantidadEtiqArticulo").toInt(), 7);
    // The label count drops the fraction: 7.9 gives 7, where rounding would give 8.
    Escribir("Cantidad", 7.9);
    Celda(Columna("NumeroEnvaseContenedor"));
    EXPECT_EQ(Valor("CantidadEtiqArticulo").toInt(), 7);
    // Only the container number is entered. The code, measures and weight must come from the
    // stored row that already has container 2.
    Escribir("NumeroEnvaseContenedor", 2);
    Celda(Columna("NumeroEnvase"));
    EXPECT_EQ(Valor("CodigoEnvaseContenedor").toString(), "PALE");
    EXPECT_EQ(Valor("MedidasEnvaseContenedor").toString(), "120x80");
    EXPECT_DOUBLE_EQ(Valor("PesoEnvaseContenedor").toDouble(), 20);
    // More than the 6 units left is accepted and stored. That makes 4 + 8 = 12 packed out of 10,
    // so the next proposal would be -2 if it were not held at zero.
    Escribir("Cantidad", 8);
    w->pbConformeClick();
    // Texto joins fields with commas and rows with semicolons. The new row has taken line number 2
    // without the test entering it.
    EXPECT_EQ(Texto("SELECT Linea, LineaAlbaran, Cantidad, CodigoEnvaseContenedor FROM LPACKING ORDER BY Linea"),
              "1,1,4,PALE;2,1,8,PALE");
    // The next row starts at once; with 12 packed the line proposes 0.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    Escribir("LineaAlbaran", 1);
    Celda(Columna("Cantidad"));
    EXPECT_EQ(Valor("Cantidad").toDouble(), 0);
    // The row opened by the save is dropped, so that the key check below works on a stored row and
    // not on one being inserted.
    w->pbCancelarClick();

    // The key columns of a stored row take no input.
    sink.Clear();
    // The sink has just been emptied, so the message found below can only come from this key
    // press.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 0));
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_5);
    EXPECT_TRUE(MensajeMostrado("¡ No se puede modificar la clave del registro !"));
}

TEST_P(VentanaListaEmpaque, InsertarAbreUnaFilaEnMedio)
{
    // Each row's package number equals its line number, which shows afterwards where every
    // original row has gone.
    for (int l = 1; l <= 5; ++l)
        Fila(l, 1, 1, 0, l);
    Abrir(11);
    ASSERT_TRUE(w->Table1->Locate("Linea", 3));
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Insert);
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // This flag tells an insertion in the middle from a row added at the end, after which the
    // window opens another row at once.
    EXPECT_TRUE(w->EsInsercionLinea);
    Escribir("LineaAlbaran", 2);
    Escribir("NumeroEnvase", 9);
    w->pbConformeClick();
    EXPECT_EQ(Texto("SELECT Linea, NumeroEnvase FROM LPACKING ORDER BY Linea"), "1,1;2,2;3,9;4,3;5,4;6,5");
    EXPECT_FALSE(w->EsInsercionLinea);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta) << "no row appended after an insertion in the middle";
    EXPECT_EQ(w->Table1->FieldByName("Linea")->AsInteger(), 4);
}

TEST_P(VentanaListaEmpaque, GeneracionSoloVaciaYBorradoDeTodasLasLineas)
{
    Fila(1, 1, 4);
    Abrir(11);
    w->pbAplicarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 1) << "a list with rows is left alone";

    // The answers are used up in order: the confirmation, the first line and the last line of the
    // range. They must be queued before the call that asks for them.
    sink.Script({"SI", "0", "9999"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = 11").toInt(), 0);
    EXPECT_TRUE(w->Table1->IsEmpty());

    w->pbAplicarClick();
    EXPECT_GT(Leer("SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = 11").toInt(), 0);
    EXPECT_FALSE(w->Table1->IsEmpty());
    EXPECT_GT(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 11").toDouble(), 0);
    // The box shows the stored total in Spanish format with two decimals, so the expected text is
    // built from the database value and both have to agree.
    EXPECT_EQ(w->EditPesoNeto->text(),
              QLocale(QLocale::Spanish).toString(Leer("SELECT PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 11").toDouble(),
                                                 'f', 2));
    // Deleting lines 0 to 9999 removes the whole list and recalculates the header totals.
    sink.Script({"SI", "0", "9999"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING WHERE NumeroAlbaran = 11").toInt(), 0);
    // A total left null and one set to zero both count as no weight here.
    EXPECT_EQ(Leer("SELECT COALESCE(PesoNeto, 0) FROM ALBARAN WHERE NumeroAlbaran = 11").toDouble(), 0);
    EXPECT_EQ(w->EditPesoNeto->text(), "0,00");

    // A note without lines.
    w->EditRango->setValue(12);
    sink.Clear();
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡ No existen lineas de albarán !"));
}

TEST_P(VentanaListaEmpaque, PesosSoloConElCalculoActivado)
{
    Fila(1, 1, 4);
    Fila(2, 2, 1);
    Abrir(11);
    // Reads the header from the database on each call, so it shows what was stored and not what
    // the window displays. A null total reads as 0.
    const auto pesoNeto = [this] {
        return Leer("SELECT COALESCE(PesoNeto, 0) FROM ALBARAN WHERE NumeroAlbaran = 11").toDouble();
    };
    w->Table1->First();
    Celda(Columna("Cantidad"));
    w->Table1->Edit();
    w->Table1->FieldByName("Cantidad")->SetValue(6.0);
    // The Cantidad cell has not been left since the change, so the weight of 6 x 0.5 = 3 has to
    // come from saving the row.
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT PesoNeto FROM LPACKING WHERE Linea = 1").toDouble(), 3) << "the row's own rule";
    EXPECT_EQ(pesoNeto(), 0) << "released: the header is left as it was";
    // Switching the calculation on also recalculates at once, without waiting for the next change
    // to a row.
    w->pbTotales->click();
    EXPECT_EQ(pesoNeto(), 3.5) << "3 of the edited row and 0.5 of the other";
    EXPECT_EQ(w->EditPesoNeto->text(), "3,50");
    // Ctrl+Delete removes one row; with the calculation on the header follows.
    w->Table1->First();
    w->DBGrid1->setFocus();
    // The deletion asks for confirmation, so the answer has to be ready before the key is pressed.
    sink.Script({"SI"});
    QTest::keyClick(w->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 1);
    // The first row's 3 is gone and the 0.5 of the second remains.
    EXPECT_EQ(pesoNeto(), 0.5);
}

TEST_P(VentanaListaEmpaque, EtiquetasOdetteDesdeElBoton)
{
    Ejecutar("UPDATE CLIENTE SET TipoEtiquetaEnvase = 'Odette', CodigoProveedor = 'P77' WHERE Codigo = 1");
    // Three packages with two labels each make the six labels counted below.
    for (int p = 1; p <= 3; ++p)
        Fila(p, 1, 10, 0, p, {}, 2);
    // Without the Odette label listing nothing could print them: the button is off, and the
    // labels are neither written nor numbered.
    TRegistroClases& registro = TRegistroClases::Instance();
    ASSERT_FALSE(registro.TieneVentana("TfODETLETI"));
    Abrir(11);
    EXPECT_FALSE(w->pbImprimir4_EtiquetasEnvase->isEnabled());
    // Called directly because the button is off: the method itself must refuse too, before it
    // writes labels or moves the counter.
    w->Etiquetas(TNivelEtiqueta::Envase);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ODETTE").toInt(), 0);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 100);
    EXPECT_TRUE(abiertas.isEmpty());

    // A factory that returns null is enough, since the window's opening hook is replaced and the
    // factory's result is not needed.
    registro.RegistrarVentana(QStringLiteral("TfODETLETI"), [](QWidget*) -> TForm* { return nullptr; });
    Abrir(11);
    // The registry is shared by the whole process, so the entry is removed before the ASSERT,
    // which would otherwise leave the test with the entry still there. The button keeps the state
    // it was given on opening.
    registro.Eliminar(QStringLiteral("TfODETLETI"));
    ASSERT_TRUE(w->pbImprimir4_EtiquetasEnvase->isEnabled());
    // Registered again for the click, because Etiquetas writes nothing while the listing's class
    // is absent.
    registro.RegistrarVentana(QStringLiteral("TfODETLETI"), [](QWidget*) -> TForm* { return nullptr; });
    w->pbImprimir4_EtiquetasEnvase->click();
    registro.Eliminar(QStringLiteral("TfODETLETI"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ODETTE").toInt(), 6);
    EXPECT_EQ(Leer("SELECT ContadorEtiquetas FROM PARAODET").toInt(), 106);
    // Each row carries one number and the next row's is two higher, one step for each of the
    // package's two labels.
    EXPECT_EQ(Texto("SELECT Linea, NumeroEtiquetaEnvase FROM LPACKING ORDER BY Linea"), "1,101;2,103;3,105");
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].first, "TfODETLETI");
    EXPECT_EQ(abiertas[0].second.value("DesdeCodigoEtiqueta").toString(), "00000100");
    EXPECT_EQ(abiertas[0].second.value("HastaCodigoEtiqueta").toString(), "00000105");
    // The grid shows the stamped numbers.
    w->Table1->First();
    EXPECT_EQ(w->Table1->FieldByName("NumeroEtiquetaEnvase")->AsString(), "101");
}

TEST_P(VentanaListaEmpaque, EtiquetasDeEnvioPorContenedor)
{
    QTemporaryDir carpeta;
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
             "Instrucciones) VALUES ('ETQ', 'Etiqueta', 'Etiqueta Envio', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Etiqueta\nCamp=60;10;0;NumeroAlbaran\n"
                             "Camp=10;20;0;Cantidad\n")});
    // Container 1 asks for no label; container 2 for one.
    Fila(1, 1, 4, 1, 1);
    Fila(2, 1, 3, 2, 2);
    Fila(3, 2, 2, 2, 3);
    // The label count is a column of every row of the container, so both updates go by container
    // number. The gross weight of 30 differs on purpose from the 2.5 + 2 = 4.5 that Fila gave the
    // two rows.
    Ejecutar("UPDATE LPACKING SET CantidadEtiqContenedor = 0 WHERE NumeroEnvaseContenedor = 1");
    Ejecutar("UPDATE LPACKING SET CantidadEtiqContenedor = 1, PesoBrutoConContenedor = 30 WHERE NumeroEnvaseContenedor = 2");
    RegistrarAlbaranes();
    Abrir(11);
    EXPECT_TRUE(w->pbImprimir3_EtiquetasContenedor->isEnabled());
    w->pbImprimir3_EtiquetasContenedor->click();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].first, "TfFACTLETQ");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ODETTE").toInt(), 0);

    // The click was only recorded, so the test builds the listing itself. Its constructor takes
    // the note from the static presets the click left and sets them back to 0.
    TfFACTLETQ l;
    EXPECT_EQ(l.DesdeAlbaran->Text(), "11");
    EXPECT_EQ(l.HastaAlbaran->Text(), "11");
    EXPECT_TRUE(l.PorContenedor->isChecked());
    EXPECT_EQ(TfFACTLETQ::DesdeAlbaranPreset, 0);
    // Keeps the working table after the listing so its rows can be read. The test then has to drop
    // it itself.
    l.ConservarTemporal = true;
    l.VisualizacionPrevia->setChecked(false);
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    l.ImpresoraIncondicional = "PDF:" + pdf;
    l.pbListarClick();
    EXPECT_EQ(l.EtiquetasListadas(), 1);
    const TSqlResult r = General().Execute("SELECT Cantidad, PesoNeto, PesoBruto, ContadorBultos, NumeroBultos, "
                                           "LineaAlbaran FROM " + l.TablaTemporal());
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    // Container 2 holds rows of 3 and 2 units, so one label stands for 5 units and a net weight of
    // 1.5 + 1 = 2.5. The gross weight is the container's own 30, and the note line is that of its
    // second row.
    EXPECT_EQ(r.rows[0][0].toDouble(), 5) << "only the second container's quantity";
    EXPECT_EQ(r.rows[0][1].toDouble(), 2.5);
    EXPECT_EQ(r.rows[0][2].toDouble(), 30);
    EXPECT_EQ(r.rows[0][3].toInt(), 1);
    EXPECT_EQ(r.rows[0][4].toInt(), 2);
    EXPECT_EQ(r.rows[0][5].toInt(), 2);
    General().Execute("DROP TABLE " + l.TablaTemporal());
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf ends with 0 when it finds neither errors nor warnings, so this checks the file's
    // structure and not just that it exists.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
}

TEST_P(VentanaListaEmpaque, ImprimirPreseleccionaYListadoDirecto)
{
    QTemporaryDir carpeta;
    Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
             "Instrucciones) VALUES ('EMP', 'Empaque', 'Lista Empaque', 'Grafico', 'A4', 'Ninguno', ?)",
             {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;Lista de empaque\n"
                             "Camp=60;10;0;NumeroAlbaran\n[LINEAS]\nFont=Arial;10\nCamp=10;0;0;CodigoArticulo\n")});
    Fila(1, 1, 4);
    // The last argument names the listing that is closed to U2; U1 has no such entry and gets
    // through.
    Usuarios({TUsuario("U1"), TUsuario("U2", "Normal", {}, {}, "Listado de Lista de Empaque")});
    Abrir(11);
    CodigoUsuarioActivo = "U2";
    w->pbImprimirClick();
    EXPECT_TRUE(abiertas.isEmpty()) << "a user without the listing's right";
    CodigoUsuarioActivo = "U1";
    w->pbImprimirClick();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].first, "TfFACTLPAQ");
    EXPECT_FALSE(TfFACTLPAQ::ListadoDirecto);

    // A caller that asks for the direct print gets the PDF at once and the window closes.
    TfFACTLPAQ::ListadoDirecto = true;
    // The flag must be set before the constructor runs. The window deletes itself, so it is held
    // by a QPointer, which turns null on deletion, and not by an owning pointer.
    QPointer<TfFACTLPAQ> listado = new TfFACTLPAQ;
    // The note still comes from the presets left by the click of U1 above.
    EXPECT_EQ(listado->DesdeAlbaran->Text(), "11");
    EXPECT_FALSE(listado->VisualizacionPrevia->isChecked());
    const QString pdf = carpeta.filePath("directo.pdf");
    // Setting the printer after construction is still in time, because the printing waits for the
    // event loop below.
    listado->ImpresoraIncondicional = "PDF:" + pdf;
    // Gives the window up to twenty turns to print and close, and stops early once it is gone.
    for (int i = 0; i < 20 && listado; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Qt does not run a deleteLater from a plain processEvents at this level, so the pending
    // deletions are sent by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(listado.isNull()) << "the window closes itself";
    // The request is good for one listing; left on, it would make the next one print directly too.
    EXPECT_FALSE(TfFACTLPAQ::ListadoDirecto);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Lista de empaque")) << qPrintable(texto);
}

// The EDI windows are another area's: a button whose window the program lacks is disabled,
// one whose window is there opens it preset to the note.
TEST_P(VentanaListaEmpaque, BotonesEDISoloConSuVentana)
{
    TRegistroClases& registro = TRegistroClases::Instance();
    // The registry outlives each test, so this makes sure no earlier one left these classes
    // behind, which would switch the buttons on.
    for (const char* clase : {"TfODETEDES", "TfODETLALB", "TfODETLAVI", "TfODETCFTP"})
        ASSERT_FALSE(registro.TieneVentana(clase)) << clase;
    Abrir(11);
    for (QPushButton* b : {w->pbExportar_EDI, w->pbImprimir2_AlbaranEDI, w->pbImprimir6_AvisoTransportista, w->pb_FTP})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    // In Qt, click() on a disabled button does nothing, so no window may be asked for.
    w->pbImprimir6_AvisoTransportista->click();
    EXPECT_TRUE(abiertas.isEmpty());
    w.reset();

    Usuarios({TUsuario("U1")});
    CodigoUsuarioActivo = "U1";
    registro.RegistrarVentana(QStringLiteral("TfODETLAVI"), [](QWidget*) -> TForm* { return nullptr; });
    Abrir(11);
    // The button's state is settled on opening, so the class can be removed at once and the click
    // below still asks for the window.
    registro.Eliminar(QStringLiteral("TfODETLAVI"));
    EXPECT_TRUE(w->pbImprimir6_AvisoTransportista->isEnabled());
    EXPECT_FALSE(w->pbExportar_EDI->isEnabled());
    w->pbImprimir6_AvisoTransportista->click();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].first, "TfODETLAVI");
    // First and last note are both 11, which limits the listing to the note on screen.
    EXPECT_EQ(abiertas[0].second.value("DesdeAlbaran").toInt(), 11);
    EXPECT_EQ(abiertas[0].second.value("HastaAlbaran").toInt(), 11);
}

// The tests above are parameterized and need this line to be given an engine to run on.
INSTANTIATE_FOR_ENGINES(VentanaListaEmpaque);
