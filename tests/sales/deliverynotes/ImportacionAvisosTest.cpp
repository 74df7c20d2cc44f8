// Resolved service notices into delivery notes over both engines: the descriptive line and its
// 40-character rule, grouped and per-part labour with expenses, materials under a contract
// discount, goods received for external units, the link rows and the net weight; a notice
// already billed refused, a failure in the middle leaving nothing, and the window's command.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "sales/deliverynotes/MarcasSeleccion.h"
#include "sales/deliverynotes/ImportacionAvisos.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfGSATIAVI.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

// Checks how resolved notices become delivery-note lines, from the text template alone up to the
// window's import command. The fixture stores two notices with their orders, work parts, a
// material and a received external job, and runs TImportacionAvisos on them. The tests compare the
// lines written, the links in RELACION and the stock movements with amounts worked out by hand.
// The refused and failed imports compare row counts, to show that nothing is left behind.
TEST(TextoAviso, PlantillaDeLaLineaDescriptiva)
{
    const QVariantMap aviso{{"NumeroAviso", 100},         {"Descripcion", "Caldera"},
                            {"CodigoArticulo", "CAL-1"}, {"Caracteristica2", "Gas"}};
    // Each piece found is added with a space before it, hence the leading space of " 100
    // Reparación". DescripcionAviso takes the notice's Descripcion, and an unknown name such as
    // Desconocido adds nothing, not even its space.
    const QList<QPair<QString, QString>> casos = {
        {"NumeroAviso+\"Reparación\"", " 100 Reparación"},
        {"\"Aviso\"+NumeroAviso+DescripcionAviso", " Aviso 100 Caldera"},
        {"CodigoArticulo+Caracteristica2+Desconocido", " CAL-1 Gas"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TImportacionAvisos::TextoDescriptivo(c.first, aviso), c.second) << qPrintable(c.first);
}

// Notice 100 goes with order 7 and notice 101 with order 8. Both belong to customer 1 and contract
// 5, so they can share a note and get the same discounts.
class ImportacionAvisosTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"AVISO", "CONTINS", "PARAGSAT", "PARAFABR", "PARTEF", "PARTMATF", "UDADEXT", "LENTRADA",
                              "CODIGOOP", "OPERARIO", "RELACION"})
            Tabla(QString::fromLatin1(t));
        // Two units of A are billed as material, which makes the net weight of 3 expected on the
        // note.
        Ejecutar("UPDATE ARTICULO SET MasaNeta = 1.5 WHERE Codigo = 'A'");
        // The starting options group the labour into one line and include materials and external
        // work; a test that wants other options updates this row before importing.
        Ejecutar("INSERT INTO PARAGSAT (IdRegistro, LineaAlbaran, AsignaPTrabajoAgru, AsignaPTrabajo, AsignaPMaterial, "
                 "AsignaPExterior) VALUES (1, 'NumeroAviso+\"Reparación\"', 'SI', 'NO', 'SI', 'SI')");
        Ejecutar("INSERT INTO PARAFABR (IdRegistro, PrecioHoraMO, TarifaPTrabajoEnAlbaran, IncluirGastosEnCostes) "
                 "VALUES (1, 30, 'Por Defecto', 'SI')");
        // The first discount, 10, is applied to labour and the second, 15, to materials.
        Ejecutar("INSERT INTO CONTINS (NumeroContrato, DtoReparacion, DtoRecambio) VALUES (5, 10, 15)");
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO ORDENF (NumeroOrden, Descripcion, PrecioKilometro, Situacion) VALUES "
                 "(7, 'Orden 7', 0.3, 'Abierta'), (8, 'Orden 8', 0, 'Abierta')");
        Aviso(100, 7, "Caldera sin presión");
        Aviso(101, 8, "Revisión anual");
        // Order 7: two work parts (one with 20 km at 0.30 and 12 of expenses) and one material.
        Parte(1, "2026-03-02", 2, 20, 0, 0, 7);
        Parte(2, "2026-03-03", 1.5, 20, 12, 20, 7);
        Ejecutar("INSERT INTO PARTMATF (NumeroParte, NumeroOrden, CodigoArticulo, Descripcion, Cantidad, Precio, Importe) "
                 "VALUES (1, 7, 'A', 'Junta', 2, 99, 198)");
        // Order 8: one work part and the goods received for its external unit.
        Parte(1, "2026-03-04", 1, 25, 0, 0, 8);
        Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad) VALUES (8, 'E1')");
        // The receipt is found through its article code, UE:8/E1, which joins the order and its
        // external unit. Its amount is 2 × 40 less 10 % = 72.
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Dto2, "
                 "Dto3, Importe) VALUES (50, 1, 'UE:8/E1', 'Mecanizado', 2, 40, 10, 0, 0, 72)");
        importacion = std::make_unique<TImportacionAvisos>(marco->Database, *facturacion, *almacen, *servicio);
    }
    void TearDown() override
    {
        // The import object was built on the modules of the base fixture, so it goes before they
        // do.
        importacion.reset();
        AlbaranesTest::TearDown();
    }

    void Aviso(int numero, int orden, const QString& descripcion, int cliente = 1)
    {
        Ejecutar("INSERT INTO AVISO (NumeroAviso, Fecha, Descripcion, Situacion, CodigoClienteFactura, "
                 "ObservacionesAlbaran, NumeroOrden, NumeroContrato) VALUES (?, '2026-03-01', ?, 'Resuelto', ?, ?, ?, 5)",
                 {numero, descripcion, cliente, "Obs " + QString::number(numero), orden});
    }
    // The amount is stored as time by rate, before any discount; expenses and kilometres are kept
    // apart and end up in the Gastos line.
    void Parte(int operario, const QString& fecha, double tiempo, double tarifa, double gastos, double km, int orden)
    {
        Ejecutar("INSERT INTO PARTEF (CodigoOperario, Fecha, Hora, NumeroOrden, Tiempo, Tarifa, Importe, ImporteGastos, "
                 "Kilometros) VALUES (?, ?, '1899-12-30 08:00:00', ?, ?, ?, ?, ?, ?)",
                 {operario, fecha, orden, tiempo, tarifa, tiempo * tarifa, gastos, km});
    }
    // Data for importing into a new note 1. The list must not be empty, as its first notice
    // becomes the current one.
    TDatosImportacionAvisos Nuevo(const QList<int>& avisos)
    {
        TDatosImportacionAvisos d;
        d.EsNuevoAlbaran = true;
        d.NumeroAlbaran = 1;
        d.Avisos = avisos;
        d.AvisoActual = avisos.first();
        return d;
    }
    // The lines of a note as one text in line order, with commas between fields and semicolons
    // between rows, so one comparison covers count, order and values.
    QString Lineas(int albaran)
    {
        return Texto(QStringLiteral("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Importe FROM "
                                    "LALBARAN WHERE NumeroAlbaran = %1 ORDER BY Linea")
                         .arg(albaran));
    }
    // Counts notes, lines, links and stock movements, in that order. Equal texts before and after
    // an import mean that it added no rows.
    QString Escrito()
    {
        return Texto("SELECT COUNT(*) FROM ALBARAN") + "|" + Texto("SELECT COUNT(*) FROM LALBARAN") + "|" +
               Texto("SELECT COUNT(*) FROM RELACION") + "|" + Texto("SELECT COUNT(*) FROM MOVIMTO");
    }

    std::unique_ptr<TImportacionAvisos> importacion;
    QString error;
};

TEST_P(ImportacionAvisosTest, ManoObraAgrupadaGastosYMaterialConDescuentoDeContrato)
{
    TDatosImportacionAvisos d = Nuevo({100});
    ASSERT_TRUE(importacion->Importar(d, error)) << qPrintable(error);
    EXPECT_EQ(d.NumeroAlbaran, 1);
    // Labour: 2 h and 1.5 h at 20 less the contract's 10 %, shown at the default rate of 30;
    // expenses 20 km × 0.30 + 12; the material priced 0 (no price list) with the contract's
    // spare-part discount of 15.
    EXPECT_EQ(Lineas(1), "1,, 100 Reparación,0,0,0,0;"
                         "2,,MANO DE OBRA,0,0,0,0;"
                         "3,,Mano obra (Total),3.5,30,10,63;"
                         "4,,Gastos,1,0,0,18;"
                         "5,,GASTOS MATERIAL,0,0,0,0;"
                         "6,A,Junta,2,0,15,0");
    // The weight is 2 units × 1.5, and the observations are the notice's own.
    EXPECT_EQ(Texto("SELECT CodigoCliente, Observaciones, PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 1"), "1,Obs 100,3");
    EXPECT_EQ(Texto("SELECT NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB FROM RELACION"), "AVISO,100,ALBARAN,1");
    // The material line also has to leave its stock movement.
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = 'A'"), "1");
}

TEST_P(ImportacionAvisosTest, UnaLineaPorParteYTrabajosExternosEnUnAlbaranExistente)
{
    // One labour line per part and no materials; external work stays on from the set-up. With the
    // number in front, the new template gives a text of 45 characters, over the limit of 40.
    Ejecutar("UPDATE PARAGSAT SET AsignaPTrabajoAgru = 'NO', AsignaPTrabajo = 'SI', AsignaPMaterial = 'NO', "
             "LineaAlbaran = 'NumeroAviso+\"Revisión completa de toda la instalación\"'");
    Albaran(3);
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Descripcion) VALUES (3, 1, 'Existente')");
    TDatosImportacionAvisos d;
    d.NumeroAlbaran = 3;
    // Given with 101 first, and the lines must keep this order. Notice 101 gives 1 h × 25 less 10
    // % = 22.5 and the external 72; notice 100 gives 36 and 27 for its two parts and 18 of
    // expenses.
    d.Avisos = {101, 100};
    d.AvisoActual = 101;
    ASSERT_TRUE(importacion->Importar(d, error)) << qPrintable(error);
    EXPECT_EQ(d.NumeroAlbaran, 3);
    // Each notice keeps its own lines; a text over 40 characters goes to the extended description.
    EXPECT_EQ(Lineas(3), "1,,Existente,0,0,0,0;"
                         "2,,,0,0,0,0;"
                         "3,,MANO DE OBRA,0,0,0,0;"
                         "4,,Mano obra (04/03/2026),1,30,10,22.5;"
                         "5,,MANO DE OBRA,0,0,0,0;"
                         "6,,Mecanizado,2,40,10,72;"
                         "7,,,0,0,0,0;"
                         "8,,MANO DE OBRA,0,0,0,0;"
                         "9,,Mano obra (02/03/2026),2,30,10,36;"
                         "10,,Mano obra (03/03/2026),1.5,30,10,27;"
                         "11,,Gastos,1,0,0,18");
    EXPECT_EQ(Texto("SELECT DescripcionAmpliada FROM LALBARAN WHERE NumeroAlbaran = 3 AND Linea = 2"),
              " 101 Revisión completa de toda la instalación");
    EXPECT_EQ(Texto("SELECT ClaveTablaA, ClaveTablaB FROM RELACION ORDER BY ClaveTablaA"), "100,3;101,3");
}

TEST_P(ImportacionAvisosTest, AvisoYaFacturadoRechazadoSinEscribirNada)
{
    TDatosImportacionAvisos d = Nuevo({100});
    ASSERT_TRUE(importacion->Importar(d, error)) << qPrintable(error);
    // Taken after the first import, so the comparison below covers just what the refused one might
    // have written.
    const QString antes = Escrito();
    // The billed notice comes second: the free one before it must not be written either.
    TDatosImportacionAvisos otra = Nuevo({101, 100});
    otra.NumeroAlbaran = 2;
    EXPECT_FALSE(importacion->Importar(otra, error));
    EXPECT_TRUE(error.contains("El aviso 100 ya está incluido en el albarán 1")) << qPrintable(error);
    EXPECT_EQ(Escrito(), antes);
}

TEST_P(ImportacionAvisosTest, FalloAlGenerarElAlbaranNoDejaNada)
{
    // The second notice's heading repeats the first one's: the database refuses it midway.
    Ejecutar("CREATE UNIQUE INDEX averia_lalbaran ON LALBARAN (Descripcion)");
    TDatosImportacionAvisos d = Nuevo({100, 101});
    // Without the index both notices would be imported; the repeated MANO DE OBRA heading breaks
    // it after lines have already been inserted.
    EXPECT_FALSE(importacion->Importar(d, error));
    // The zeros take in the note itself and the lines of the first notice, so the whole import is
    // undone as one.
    EXPECT_EQ(Escrito(), "0|0|0|0");
}

TEST_P(ImportacionAvisosTest, AlbaranExistenteDeOtroClienteRechazado)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (2, 'Dos', 1)");
    // Note 3 belongs to customer 2, while notice 100 is billed to customer 1.
    Albaran(3, 2);
    TDatosImportacionAvisos d;
    d.NumeroAlbaran = 3;
    d.Avisos = {100};
    EXPECT_FALSE(importacion->Importar(d, error));
    EXPECT_EQ(error, "¡El Código de Cliente debe ser igual al del albarán existente!");
    // The single note is the one the test created; no line, link or movement was added to it.
    EXPECT_EQ(Escrito(), "1|0|0|0");
}

TEST_P(ImportacionAvisosTest, ComandoDeLaVentanaConElDialogoDeAvisos)
{
    Usuarios({TUsuario("ANA")});
    CodigoUsuarioActivo = "ANA";
    // With note 3 in place, the note the command creates must get number 4.
    Albaran(3);
    auto w = std::make_unique<TfFACTALBA>();
    // The window has a service of its own, so it is given the same links the fixture's service
    // uses.
    w->Servicio().Enlaces = servicio->Enlaces;
    w->show();
    QApplication::processEvents();
    // Queues the yes for the question the command asks.
    sink.Script({"SI"});
    int dialogos = 0;
    // Stands in for showing the dialog: it works the real form from code and returns whether a
    // notice was chosen, which tells the command to go on.
    w->MostrarSeleccionAvisos = [&](TfGSATIAVI& d) {
        ++dialogos;
        d.Preparar();
        EXPECT_EQ(d.EditCodigoCliente->text(), "1");
        EXPECT_EQ(d.DBGrid1->rowCount(), 2);
        // A double click switches the mark of its row. Row 1 gets two and ends unmarked; row 0
        // gets three and ends marked.
        d.DBGrid1DblClick(1);
        d.DBGrid1DblClick(0);
        d.DBGrid1DblClick(1); // unmarked again
        d.DBGrid1DblClick(0);
        d.DBGrid1DblClick(0);
        EXPECT_TRUE(CeldaMarcada(d.DBGrid1->item(0, 0)));
        EXPECT_FALSE(CeldaMarcada(d.DBGrid1->item(1, 0)));
        d.accept();
        // Read after accept, and holds the number of the one marked notice.
        EXPECT_EQ(d.ListaAvisoSeleccionado, QStringList({"100"}));
        return !d.ListaAvisoSeleccionado.isEmpty();
    };
    w->pbImportar3_AvisosSATClick();
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
    EXPECT_EQ(Texto("SELECT ClaveTablaA, ClaveTablaB FROM RELACION"), "100,4");
    // The same six lines that notice 100 gives when it is imported directly with the labour
    // grouped.
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 4"), "6");
    w.reset();
}

INSTANTIATE_FOR_ENGINES(ImportacionAvisosTest);
