// The analysis-group specifications in bulk on real databases: the working table loaded across
// databases in one statement, and the pair's row created, changed and deleted from the grid.
#include "MaestrosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "sales/masters/EspecificacionesGrupos.h"
#include "sales/masters/TfFACTCEFA.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

class EspecificacionesGrupos : public MaestrosVentasTest
{
protected:
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"GRANALIS", "GACLIART", "GACLIARR"})
            Tabla(QString::fromLatin1(t));
        Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES "
            "('C1', 'Mayoristas', 'ZONA'), ('C2', 'Minoristas', 'ZONA'), "
            "('A1', 'Tornillería', 'FAMILIA'), ('A2', 'Herramienta', 'FAMILIA'), ('X', 'Otra', 'OTRA')");
        e = std::make_unique<TEspecificacionesGrupos>(Empresa(), General(), "TEMPCEFAPRUEBA", "ZONA",
                                                      "FAMILIA");
        ASSERT_TRUE(e->CrearTabla()) << qPrintable(e->Error);
    }
    void TearDown() override
    {
        if (e)
            e->EliminarTabla();
        e.reset();
        MaestrosVentasTest::TearDown();
    }
    std::unique_ptr<TEspecificacionesGrupos> e;
};

TEST_P(EspecificacionesGrupos, FilasCreadasYEliminadasDesdeLaRejilla)
{
    Sql("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea) VALUES ('C1', 'A2', 1)");
    ASSERT_EQ(e->Cargar(false, "C1"), 2) << qPrintable(e->Error);
    QVariantMap a1 = e->Fila("A1");
    EXPECT_EQ(a1["CuentaVentas"].toString(), "");
    EXPECT_DOUBLE_EQ(a1["PrecioVenta"].toDouble(), 0);
    EXPECT_EQ(a1["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(a1["HayEspecificacionRango"].toString(), "NO");
    EXPECT_EQ(e->Fila("A2")["HayEspecificacionRango"].toString(), "SI");

    // A price typed creates the pair's row; RLO "NO" is stored, so the pair counts as specified.
    a1["PrecioVenta"] = 12.0;
    ASSERT_TRUE(e->GrabarFila("A1", a1)) << qPrintable(e->Error);
    EXPECT_EQ(Texto("SELECT GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, RangosPorLoteOptimo "
                    "FROM GACLIART"),
              "C1,A1,12,NO");
    EXPECT_EQ(e->Fila("A1")["HayEspecificacion"].toString(), "SI");
    // Every value cleared, RLO included, of a pair without ranges: the row goes.
    a1["PrecioVenta"] = 0.0;
    a1["RangosPorLoteOptimo"] = "";
    ASSERT_TRUE(e->GrabarFila("A1", a1));
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM GACLIART"), "0");
    EXPECT_EQ(e->Fila("A1")["HayEspecificacion"].toString(), "");

    // The whole price column, then a range line that creates the pair's row first.
    EXPECT_TRUE(e->AsignarValorColumna("PrecioVenta", 3.0).isEmpty());
    EXPECT_EQ(Texto("SELECT GrupoAnalisisArticulo, PrecioVenta FROM GACLIART ORDER BY 1"), "A1,3;A2,3");
    Sql("DELETE FROM GACLIART");
    EXPECT_EQ(e->NuevaLineaRango("A1"), 1);
    EXPECT_EQ(Texto("SELECT GrupoAnalisisCliente, GrupoAnalisisArticulo, COALESCE(PrecioVenta, -1) FROM GACLIART"),
              "C1,A1,0");

    // Article mode: rows are the customer groups; a master of another category loads nothing.
    ASSERT_EQ(e->Cargar(true, "A1"), 2);
    EXPECT_EQ(e->Codigos(), (QStringList{"C1", "C2"}));
    EXPECT_EQ(e->Cargar(true, "X"), 0);
}

// The whole column over many groups: a few statements per window of rows, none per row; a
// column emptied deletes the pairs left with nothing, in the same few statements.
TEST_P(EspecificacionesGrupos, ColumnaEnteraEnPocasSentencias)
{
    constexpr int kGrupos = 200;
    QStringList grupos;
    for (int i = 0; i < kGrupos; ++i)
        grupos << QStringLiteral("('F%1', 'Familia', 'FAMILIA')").arg(i, 3, 10, QLatin1Char('0'));
    Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES " + grupos.join(", "));
    Sql("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea) VALUES ('C1', 'F007', 1)");
    ASSERT_EQ(e->Cargar(false, "C1"), kGrupos + 2);
    const auto sentencias = [&](const std::function<void()>& f) {
        const qint64 antes = Empresa().StatementCount() + General().StatementCount();
        f();
        return Empresa().StatementCount() + General().StatementCount() - antes;
    };
    EXPECT_LE(sentencias([&] { EXPECT_TRUE(e->AsignarValorColumna("Comision", 4.0).isEmpty()); }), 20);
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM GACLIART WHERE Comision = 4"), QString::number(kGrupos + 2));
    EXPECT_EQ(e->Fila("F199")["HayEspecificacion"].toString(), "SI");
    // RLO "NO" is kept as it stands, so nothing is left empty; the column emptied with it
    // emptied too leaves only the pair with ranges.
    ASSERT_TRUE(General().Execute("UPDATE TEMPCEFAPRUEBA SET RangosPorLoteOptimo = ''").ok);
    EXPECT_LE(sentencias([&] { EXPECT_TRUE(e->AsignarValorColumna("Comision", QVariant()).isEmpty()); }), 20);
    EXPECT_EQ(Texto("SELECT GrupoAnalisisArticulo FROM GACLIART"), "F007");
    EXPECT_EQ(e->Fila("F199")["HayEspecificacion"].toString(), "");
}

// The working row of a code, as the grid draws it.
int FilaDe(TfFACTCEFA* w, const QString& codigo)
{
    TDataSet* ds = w->Temporal->DataSet();
    const int campo = ds->FieldByName("Codigo")->Index();
    for (int i = 0; i < ds->RecordCount(); ++i)
        if (ds->RowValue(i, campo).toString() == codigo)
            return i;
    return -1;
}

// The window over the same tables, driven as a real widget: the master check, a row written
// through, the marks of the grid, the record searches of both sides, the whole column and the
// mode switch.
TEST_P(EspecificacionesGrupos, VentanaDeGruposGrabaMarcaYBusca)
{
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=ZONA\r\nArticulo=FAMILIA"); };
    Sql("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea) VALUES ('C1', 'A2', 1)");
    auto w = Abrir<TfFACTCEFA>();
    ASSERT_TRUE(w->Temporal);
    EXPECT_EQ(w->Caption(), "Especificaciones por ZONA de Cliente - FAMILIA de Artículo");
    w->EditCodigoMaestro->setText("X");
    w->CargarDatos();
    EXPECT_TRUE(MensajeMostrado("¡No existe el ZONA!"));

    // The master chosen in its record search is loaded.
    QString buscada;
    modulo->BusquedaTexto = [&](const QString& tabla) {
        buscada = tabla;
        return QStringLiteral("C1");
    };
    w->BuscarMaestroClick();
    EXPECT_EQ(buscada, "GRANALIS");
    EXPECT_EQ(w->EditCodigoMaestro->text(), "C1");
    EXPECT_EQ(w->EditDescripcionMaestro->text(), "Mayoristas");
    ASSERT_EQ(w->Temporal->RecordCount(), 2);

    ASSERT_TRUE(w->Temporal->Locate("Codigo", "A1"));
    w->Temporal->Edit();
    w->Temporal->FieldByName("PrecioVenta")->SetValue(12.0);
    w->Temporal->Post();
    EXPECT_EQ(Texto("SELECT GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta FROM GACLIART"), "C1,A1,12");
    EXPECT_EQ(w->Temporal->FieldByName("HayEspecificacion")->AsString(), "SI");
    // A specified pair's values in red; a pair with ranges, its code in blue.
    EXPECT_EQ(w->ColorCelda(FilaDe(w.get(), "A1"), "PrecioVenta"), w->ColorCelda(FilaDe(w.get(), "A1"), "Comision"));
    EXPECT_TRUE(w->ColorCelda(FilaDe(w.get(), "A1"), "PrecioVenta").isValid());
    EXPECT_FALSE(w->ColorCelda(FilaDe(w.get(), "A1"), "Codigo").isValid());
    EXPECT_TRUE(w->ColorCelda(FilaDe(w.get(), "A2"), "Codigo").isValid());
    EXPECT_FALSE(w->ColorCelda(FilaDe(w.get(), "A2"), "PrecioVenta").isValid());

    // Ctrl+B: to the row chosen, or a message when it is not in the grid.
    modulo->BusquedaTexto = [](const QString&) { return QStringLiteral("A2"); };
    w->IrARegistroClick();
    EXPECT_EQ(w->Temporal->FieldByName("Codigo")->AsString(), "A2");
    modulo->BusquedaTexto = [](const QString&) { return QStringLiteral("X"); };
    w->IrARegistroClick();
    EXPECT_TRUE(MensajeMostrado("No existe el registro"));

    // The whole price column.
    w->DBGrid1->SetSelectedIndex(2);
    ASSERT_EQ(w->DBGrid1->SelectedField()->FieldName(), "PrecioVenta");
    sink.Script({"3"});
    w->AsignarValorColumnaClick();
    EXPECT_EQ(Texto("SELECT GrupoAnalisisArticulo, PrecioVenta FROM GACLIART ORDER BY 1"), "A1,3;A2,3");

    // The spin button moves to the next and back to the previous group of the master side.
    w->MoverMaestro(true);
    EXPECT_EQ(w->EditCodigoMaestro->text(), "C2");
    EXPECT_EQ(w->EditDescripcionMaestro->text(), "Minoristas");
    w->MoverMaestro(false);
    EXPECT_EQ(w->EditCodigoMaestro->text(), "C1");

    // Switching the mode empties the master and the grid.
    w->pbConmutar_ModoArticuloCliente->click();
    EXPECT_EQ(w->Caption(), "Especificaciones por FAMILIA de Artículo - ZONA de Cliente");
    EXPECT_TRUE(w->EditCodigoMaestro->text().isEmpty());
    EXPECT_TRUE(w->Temporal->IsEmpty());
    modulo->BusquedaTexto = nullptr;
}

INSTANTIATE_FOR_ENGINES(EspecificacionesGrupos);
