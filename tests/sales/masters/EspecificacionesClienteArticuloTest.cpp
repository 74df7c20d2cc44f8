// The customer-article specifications in bulk on real databases: the working table of the
// general database loaded across databases in one statement, rows written back as deviations
// only, range lines and whole-column assignments that go on past a failing row.
#include "MaestrosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "sales/masters/EspecificacionesClienteArticulo.h"
#include "sales/masters/TfFACTCECA.h"

#include <QLineEdit>
#include <QPushButton>

class EspecificacionesClienteArticulo : public MaestrosVentasTest
{
protected:
    void SetUp() override
    {
        MaestrosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"ARTICULO", "TARIFA", "CLIENTE", "CLIEARTI", "CLIEARTR"})
            Tabla(QString::fromLatin1(t));
        Sql("INSERT INTO CLIENTE (Codigo, Nombre, Tarifa) VALUES (1, 'Uno', 1), (2, 'Dos', 2)");
        Sql("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, EmitirCertificadoCalidad) VALUES "
            "('A', 'Tornillo', 5, 'SI'), ('B', 'Tuerca', 0, 'SI'), ('C', 'Arandela', 0, 'SI')");
        Sql("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 1, 10), ('B', 1, 4)");
        e = std::make_unique<TEspecificacionesClienteArticulo>(Empresa(), General(), "TEMPCECAPRUEBA");
        ASSERT_TRUE(e->CrearTabla()) << qPrintable(e->Error);
    }
    void TearDown() override
    {
        if (e)
            e->EliminarTabla();
        e.reset();
        MaestrosVentasTest::TearDown();
    }
    std::unique_ptr<TEspecificacionesClienteArticulo> e;
};

TEST_P(EspecificacionesClienteArticulo, CargaConDesviacionesYRangos)
{
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta) VALUES "
        "(1, 'B', 'Tuerca especial', 3.5), (1, 'C', '', 0)");
    Sql("UPDATE CLIEARTI SET EmitirCertificadoCalidad = 'NO' WHERE CodigoArticulo = 'C'");
    Sql("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea) VALUES (1, 'A', 1)");
    const qint64 antes = Empresa().StatementCount() + General().StatementCount();
    ASSERT_EQ(e->Cargar(false, "1"), 3) << qPrintable(e->Error);
    // Emptying, the one INSERT ... SELECT and the count of what it loaded.
    EXPECT_LE(Empresa().StatementCount() + General().StatementCount() - antes, 3);
    const QVariantMap a = e->Fila("A");
    EXPECT_EQ(a["Descripcion"].toString(), "Tornillo");
    EXPECT_DOUBLE_EQ(a["PrecioVenta"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(a["DtoLinea1"].toDouble(), 5);
    EXPECT_EQ(a["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(a["HayEspecificacionRango"].toString(), "SI");
    EXPECT_EQ(a["RangosPorLoteOptimo"].toString(), "NO");
    const QVariantMap b = e->Fila("B");
    EXPECT_EQ(b["Descripcion"].toString(), "Tuerca especial");
    EXPECT_EQ(b["ARTDescripcion"].toString(), "Tuerca");
    EXPECT_DOUBLE_EQ(b["PrecioVenta"].toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(b["ARTPrecioVenta"].toDouble(), 4);
    EXPECT_EQ(b["HayEspecificacion"].toString(), "SI");
    // Only the quality certificate differs: not a deviation.
    EXPECT_EQ(e->Fila("C")["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(e->Fila("C")["EmitirCertificadoCalidad"].toString(), "NO");

    // Article mode: one row per customer, each with its own price list.
    ASSERT_EQ(e->Cargar(true, "A"), 2);
    EXPECT_DOUBLE_EQ(e->Fila("1")["PrecioVenta"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(e->Fila("2")["PrecioVenta"].toDouble(), 0);
    EXPECT_EQ(e->Fila("2")["NombreCliente"].toString(), "Dos (2)");
    ASSERT_EQ(e->Cargar(false, ""), 0);
}

TEST_P(EspecificacionesClienteArticulo, SoloSeGuardanLasDesviaciones)
{
    ASSERT_EQ(e->Cargar(false, "1"), 3);
    // The price-list price leaves the price empty; another price is stored.
    QVariantMap a = e->Fila("A");
    a["PrecioVenta"] = 10.0;
    ASSERT_TRUE(e->GrabarFila("A", a)) << qPrintable(e->Error);
    EXPECT_EQ(Texto("SELECT CodigoArticulo, COALESCE(PrecioVenta, -1) FROM CLIEARTI WHERE CodigoArticulo = 'A'"),
              "A,-1");
    a["PrecioVenta"] = 9.0;
    a["DtoLinea1"] = 7.0;
    a["EsPrecioNeto"] = "NO";
    ASSERT_TRUE(e->GrabarFila("A", a));
    EXPECT_EQ(Texto("SELECT PrecioVenta, DtoLinea1, EsPrecioNeto, RangosPorLoteOptimo FROM CLIEARTI "
                    "WHERE CodigoArticulo = 'A'"),
              "9,7,,");
    EXPECT_EQ(e->Fila("A")["HayEspecificacion"].toString(), "SI");
    // A discount set back to the article's value, and an emptied cell, store empty.
    a["DtoLinea1"] = 5.0;
    a["PrecioVenta"] = QVariant();
    ASSERT_TRUE(e->GrabarFila("A", a));
    EXPECT_EQ(Texto("SELECT COALESCE(PrecioVenta, -1), COALESCE(DtoLinea1, -1) FROM CLIEARTI "
                    "WHERE CodigoArticulo = 'A'"),
              "-1,-1");
    EXPECT_DOUBLE_EQ(e->Fila("A")["PrecioVenta"].toDouble(), 10);
    EXPECT_EQ(e->Fila("A")["HayEspecificacion"].toString(), "NO");
    // An article without a row in the customer's price list: any price is stored.
    QVariantMap c = e->Fila("C");
    c["PrecioVenta"] = 2.0;
    c["EmitirCertificadoCalidad"] = "NO";
    ASSERT_TRUE(e->GrabarFila("C", c));
    EXPECT_EQ(Texto("SELECT PrecioVenta, EmitirCertificadoCalidad FROM CLIEARTI WHERE CodigoArticulo = 'C'"),
              "2,NO");
}

TEST_P(EspecificacionesClienteArticulo, LineaDeRangoYColumnaEntera)
{
    ASSERT_EQ(e->Cargar(false, "1"), 3);
    EXPECT_EQ(e->NuevaLineaRango("B"), 1);
    EXPECT_EQ(e->NuevaLineaRango("B"), 2);
    EXPECT_EQ(Texto("SELECT CodigoCliente, CodigoArticulo FROM CLIEARTI"), "1,B");
    EXPECT_EQ(e->Fila("B")["HayEspecificacionRango"].toString(), "SI");

    // A row that fails (its CLIEARTI row cannot take the value) is reported, the rest written;
    // the failing row keeps what it had (a row created with only its codes: the defaults).
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo) VALUES (1, 'C')");
    const TSqlResult trigger =
        Empresa().Engine() == TSqlEngine::PostgreSQL
            ? Empresa().ExecuteNative(
                  "CREATE FUNCTION no_c() RETURNS trigger AS $$ BEGIN IF NEW.CodigoArticulo = 'C' THEN "
                  "RAISE EXCEPTION 'no'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql; "
                  "CREATE TRIGGER t_no_c BEFORE UPDATE ON CLIEARTI FOR EACH ROW EXECUTE FUNCTION no_c()")
            : Empresa().ExecuteNative("CREATE TRIGGER t_no_c BEFORE UPDATE ON CLIEARTI WHEN "
                                      "NEW.CodigoArticulo = 'C' BEGIN SELECT RAISE(ABORT, 'no'); END");
    ASSERT_TRUE(trigger.ok) << qPrintable(trigger.error);
    EXPECT_EQ(e->AsignarValorColumna("DtoLinea2", 3.0), QStringList{"C"});
    EXPECT_EQ(Texto("SELECT CodigoArticulo, COALESCE(DtoLinea2, -1) FROM CLIEARTI ORDER BY CodigoArticulo"),
              "A,3;B,3;C,0");
    EXPECT_DOUBLE_EQ(e->Fila("C")["DtoLinea2"].toDouble(), 0);
    EXPECT_EQ(e->AsignarValorColumna("DtoLinea2", QVariant()), QStringList{"C"});
    EXPECT_EQ(Texto("SELECT CodigoArticulo, COALESCE(DtoLinea2, -1) FROM CLIEARTI ORDER BY CodigoArticulo"),
              "A,-1;B,-1;C,0");
}

// The whole column over many rows: a few statements per window of rows, none per row, with
// what each row keeps as the row-by-row writing keeps it.
TEST_P(EspecificacionesClienteArticulo, ColumnaEnteraEnPocasSentencias)
{
    constexpr int kFilas = 200;
    QStringList articulos;
    for (int i = 0; i < kFilas; ++i)
        articulos << QStringLiteral("('M%1', 'Muelle', %2, 'SI')").arg(i, 3, 10, QLatin1Char('0')).arg(i % 3);
    Sql("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, EmitirCertificadoCalidad) VALUES " +
        articulos.join(", "));
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (1, 'M005', 7)");
    ASSERT_EQ(e->Cargar(false, "1"), kFilas + 3);
    const qint64 antes = Empresa().StatementCount() + General().StatementCount();
    EXPECT_TRUE(e->AsignarValorColumna("DtoLinea1", 2.0).isEmpty()) << qPrintable(e->Error);
    EXPECT_LE(Empresa().StatementCount() + General().StatementCount() - antes, 8);
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CLIEARTI"), QString::number(kFilas + 3));
    // The article's own discount is no deviation; the price of the customer's is kept.
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CLIEARTI WHERE DtoLinea1 = 2"), QString::number(kFilas + 3 - 66));
    EXPECT_EQ(Texto("SELECT PrecioVenta, COALESCE(DtoLinea1, -1) FROM CLIEARTI WHERE CodigoArticulo = 'M005'"),
              "7,-1");
    EXPECT_DOUBLE_EQ(e->Fila("M199")["DtoLinea1"].toDouble(), 2);
    EXPECT_EQ(e->Fila("M199")["HayEspecificacion"].toString(), "SI");
    EXPECT_EQ(e->Fila("M002")["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(e->Fila("M005")["HayEspecificacion"].toString(), "SI");
}

// The whole column by article (a row per customer, each measured against its own price list),
// and a row whose article is gone since the load: its working row takes the value, CLIEARTI
// nothing.
TEST_P(EspecificacionesClienteArticulo, ColumnaEnteraPorArticuloYSinArticulo)
{
    ASSERT_EQ(e->Cargar(true, "A"), 2);
    EXPECT_TRUE(e->AsignarValorColumna("PrecioVenta", 10.0).isEmpty()) << qPrintable(e->Error);
    EXPECT_EQ(Texto("SELECT CodigoCliente, COALESCE(PrecioVenta, -1) FROM CLIEARTI ORDER BY CodigoCliente"),
              "1,-1;2,10");
    EXPECT_EQ(e->Fila("1")["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(e->Fila("2")["HayEspecificacion"].toString(), "SI");
    EXPECT_DOUBLE_EQ(e->Fila("2")["PrecioVenta"].toDouble(), 10);

    ASSERT_EQ(e->Cargar(false, "1"), 3);
    Sql("DELETE FROM ARTICULO WHERE Codigo = 'C'");
    EXPECT_TRUE(e->AsignarValorColumna("Descripcion", "Nueva").isEmpty()) << qPrintable(e->Error);
    EXPECT_EQ(e->Fila("C")["Descripcion"].toString(), "Nueva");
    EXPECT_EQ(Texto("SELECT CodigoArticulo, Descripcion FROM CLIEARTI WHERE CodigoCliente = 1 "
                    "ORDER BY CodigoArticulo"),
              "A,Nueva;B,Nueva");
    EXPECT_EQ(e->Fila("B")["HayEspecificacion"].toString(), "SI");
}

// A whole-column change writes that column and what it drives, nothing else: every other
// column of every working row and of every CLIEARTI row is left as it was, even where a row
// written whole would store it otherwise (a text equal to the article's, a "NO", a discount
// the article has too).
TEST_P(EspecificacionesClienteArticulo, ColumnaEnteraNoTocaLasDemasColumnas)
{
    Sql("INSERT INTO CLIENTE (Codigo, Nombre, Tarifa) VALUES (3, 'Tres', 1)");
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, DtoLinea1, DtoLinea3, "
        "RangosPorLoteOptimo, EsPrecioNeto, EmitirCertificadoCalidad, Version) VALUES "
        "(1, 'A', 'Tornillo', 5, 1.5, 'NO', 'SI', 'NO', ''), (1, 'B', NULL, NULL, NULL, NULL, NULL, NULL, 'V2'), "
        "(3, 'A', 'Tornillo largo', NULL, 0, 'SI', 'NO', 'SI', NULL)");
    // Each row with its nulls told apart from empty texts, leaving out the columns given.
    const auto filas = [](TSqlConnection& c, const QString& sql, const QStringList& fuera) {
        const TSqlResult r = c.Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList t;
        for (const auto& f : r.rows) {
            QStringList celdas;
            for (int i = 0; i < f.size(); ++i)
                if (!fuera.contains(r.columns[i].name, Qt::CaseInsensitive))
                    celdas << r.columns[i].name.toLower() + "=" + (f[i].isNull() ? "<null>" : f[i].toString());
            t << celdas.join(',');
        }
        return t;
    };
    const struct {
        bool modoArticulo;
        const char* maestro;
        const char* campo;
        QVariant valor;
    } casos[] = {{false, "1", "DtoLinea2", 3.0},         {false, "1", "Descripcion", "Nueva"},
                 {false, "1", "EsPrecioNeto", "SI"},     {false, "1", "DtoLinea1", QVariant()},
                 {true, "A", "PrecioVenta", 10.0},       {true, "A", "Version", "V9"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        ASSERT_GT(e->Cargar(caso.modoArticulo, caso.maestro), 0) << qPrintable(e->Error);
        const QStringList fuera{caso.campo, "HayEspecificacion"};
        const QString trabajo = "SELECT * FROM TEMPCECAPRUEBA ORDER BY Codigo";
        const QString clieArti = "SELECT * FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo";
        const QStringList trabajoAntes = filas(General(), trabajo, fuera);
        const QStringList clieArtiAntes = filas(Empresa(), clieArti, {caso.campo});
        EXPECT_TRUE(e->AsignarValorColumna(caso.campo, caso.valor).isEmpty()) << qPrintable(e->Error);
        EXPECT_EQ(filas(General(), trabajo, fuera), trabajoAntes);
        // Pairs new to CLIEARTI hold the column only; the rows it had keep the rest.
        const QStringList clieArtiDespues = filas(Empresa(), clieArti, {caso.campo});
        for (const QString& f : clieArtiAntes)
            EXPECT_TRUE(clieArtiDespues.contains(f)) << qPrintable(f);
    }
    // What the column drives: the deviation stored and HayEspecificacion from the whole row.
    EXPECT_EQ(Texto("SELECT CodigoCliente, Version FROM CLIEARTI WHERE CodigoArticulo = 'A' ORDER BY CodigoCliente"),
              "1,V9;2,V9;3,V9");
    // Customer 3's A keeps another deviation (RangosPorLoteOptimo); its B and C have none.
    ASSERT_EQ(e->Cargar(false, "3"), 3);
    EXPECT_TRUE(e->AsignarValorColumna("Descripcion", QVariant()).isEmpty());
    EXPECT_EQ(e->Fila("A")["Descripcion"].toString(), "Tornillo");
    EXPECT_EQ(e->Fila("A")["HayEspecificacion"].toString(), "SI");
    EXPECT_EQ(e->Fila("B")["HayEspecificacion"].toString(), "NO");
    EXPECT_EQ(Texto("SELECT COALESCE(Descripcion, '-'), RangosPorLoteOptimo FROM CLIEARTI "
                    "WHERE CodigoCliente = 3 AND CodigoArticulo = 'A'"),
              "-,SI");
    EXPECT_TRUE(e->AsignarValorColumna("DtoLinea3", 2.0).isEmpty());
    EXPECT_EQ(e->Fila("B")["HayEspecificacion"].toString(), "SI");
}

// After a whole column the working table holds what a new load from the specifications gives,
// row by row and column by column: when most rows end alike (the value given, the same
// HayEspecificacion) and the few others are written each with its values, when most rows end
// as "NO", and when every cell takes the article's own value; a few statements whatever the rows.
TEST_P(EspecificacionesClienteArticulo, ColumnaEnteraDejaLoQueDaUnaCargaNueva)
{
    constexpr int kFilas = 60;
    QStringList articulos;
    for (int i = 0; i < kFilas; ++i)
        articulos << QStringLiteral("('M%1', 'Muelle', %2, 'SI')").arg(i, 3, 10, QLatin1Char('0')).arg(i % 7 == 0 ? 2 : 0);
    Sql("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, EmitirCertificadoCalidad) VALUES " +
        articulos.join(", "));
    Sql("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, Descripcion) VALUES "
        "(1, 'M007', 7, NULL), (1, 'M010', NULL, 'Muelle largo'), (1, 'M011', NULL, '')");
    const auto contenido = [&](const QString& tabla) {
        const TSqlResult r = General().Execute("SELECT * FROM " + tabla + " ORDER BY Codigo");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            filas << celdas.join('|');
        }
        return filas;
    };
    TEspecificacionesClienteArticulo nueva(Empresa(), General(), "TEMPCECAPRUEBA2");
    ASSERT_TRUE(nueva.CrearTabla()) << qPrintable(nueva.Error);
    const struct {
        const char* campo;
        QVariant valor;
    } casos[] = {{"Descripcion", "Otra"},     {"Descripcion", "Muelle"}, {"DtoLinea1", 2.0},
                 {"DtoLinea2", 1.5},          {"Descripcion", QVariant()}, {"DtoLinea1", QVariant()},
                 {"EsPrecioNeto", "SI"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.campo + QStringLiteral(" = ") + caso.valor.toString()));
        ASSERT_EQ(e->Cargar(false, "1"), kFilas + 3);
        const qint64 antes = Empresa().StatementCount() + General().StatementCount();
        EXPECT_TRUE(e->AsignarValorColumna(caso.campo, caso.valor).isEmpty()) << qPrintable(e->Error);
        EXPECT_LE(Empresa().StatementCount() + General().StatementCount() - antes, 8);
        ASSERT_EQ(nueva.Cargar(false, "1"), kFilas + 3);
        EXPECT_EQ(contenido("TEMPCECAPRUEBA"), contenido("TEMPCECAPRUEBA2"));
    }
    nueva.EliminarTabla();
}

INSTANTIATE_FOR_ENGINES(EspecificacionesClienteArticulo);

TEST(AbreviaturaCampos, PalabrasCortadas)
{
    EXPECT_EQ(AbreviarNombreCampo("PrecioVenta"), "P.Venta");
    EXPECT_EQ(AbreviarNombreCampo("CuentaVentas"), "C.Ventas");
    EXPECT_EQ(AbreviarNombreCampo("Comision"), "Comision");
}

// The window over the same tables, driven as a real widget.
TEST_P(EspecificacionesClienteArticulo, VentanaCargaYGrabaUnaFila)
{
    auto w = Abrir<TfFACTCECA>();
    ASSERT_TRUE(w->Temporal);
    w->EditCodigoMaestro->setText("9");
    w->CargarDatos();
    EXPECT_TRUE(MensajeMostrado("¡No existe el Cliente!"));
    w->EditCodigoMaestro->setText("1");
    w->CargarDatos();
    EXPECT_EQ(w->EditDescripcionMaestro->text(), "Uno");
    ASSERT_TRUE(w->Temporal->Locate("Codigo", "B"));
    w->Temporal->Edit();
    w->Temporal->FieldByName("PrecioVenta")->SetValue(3.25);
    w->Temporal->Post();
    EXPECT_EQ(Texto("SELECT CodigoArticulo, PrecioVenta FROM CLIEARTI"), "B,3.25");
    EXPECT_EQ(w->Temporal->FieldByName("HayEspecificacion")->AsString(), "SI");
    // Only what deviates from the article is marked; the memo shows whether it has text.
    const auto fila = [&](const QString& codigo) {
        TDataSet* ds = w->Temporal->DataSet();
        for (int i = 0; i < ds->RecordCount(); ++i)
            if (ds->RowValue(i, ds->FieldByName("Codigo")->Index()).toString() == codigo)
                return i;
        return -1;
    };
    EXPECT_TRUE(w->ColorCelda(fila("B"), "PrecioVenta").isValid());
    EXPECT_FALSE(w->ColorCelda(fila("B"), "DtoLinea1").isValid());
    EXPECT_FALSE(w->ColorCelda(fila("A"), "PrecioVenta").isValid());
    EXPECT_EQ(w->TextoCelda(fila("B"), "DescripcionAmpliada", ""), "...");
    // Ctrl+B goes to the article chosen.
    modulo->BusquedaTexto = [](const QString&) { return QStringLiteral("C"); };
    w->IrARegistroClick();
    EXPECT_EQ(w->Temporal->FieldByName("Codigo")->AsString(), "C");
    modulo->BusquedaTexto = nullptr;
    w->pbConmutar_ModoArticuloCliente->click();
    EXPECT_EQ(w->Caption(), "Especificaciones Artículo-Cliente");
    EXPECT_TRUE(w->EditCodigoMaestro->text().isEmpty());
    EXPECT_TRUE(w->Temporal->IsEmpty());
    // Article mode: the rows are customers, shown by name; the spin button goes to the next
    // article.
    w->EditCodigoMaestro->setText("A");
    w->CargarDatos();
    ASSERT_GE(fila("1"), 0);
    EXPECT_EQ(w->TextoCelda(fila("1"), "Codigo", "1"), "Uno (1)");
    w->MoverMaestro(true);
    EXPECT_EQ(w->EditCodigoMaestro->text(), "B");
}
