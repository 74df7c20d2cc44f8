// The programmable listing: the layout arithmetic of its report, the condition texts the
// designer writes, its formats in FORMLIST, the query over the physical table with the
// analysis-group columns, and the table mode that filters the caller's own table and sorts it
// through a temporary table; on both engines.
#include "DialogosTestSupport.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/ModuloDatosFixture.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/CondicionesListado.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/DestinosInforme.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace CondicionesListado;

// ---- layout arithmetic -----------------------------------------------------------------------

TEST(ListadoProgramableInforme, AnchosDeColumnaYAnchoUtil)
{
    EXPECT_EQ(TfGENELPRO::AnchosColumnas({1, 3}, 750), (std::vector<int>{187, 562}));
    EXPECT_EQ(TfGENELPRO::AnchoUtil(false, "A4"), 750);
    EXPECT_EQ(TfGENELPRO::AnchoUtil(false, ""), 750);
    EXPECT_EQ(TfGENELPRO::AnchoUtil(true, "A4"), 1047);
    EXPECT_EQ(TfGENELPRO::AnchoUtil(true, "A3"), 1511);
    EXPECT_EQ(TfGENELPRO::TituloColumna("NumeroAlbaran"), "N.Albaran");
    EXPECT_EQ(TfGENELPRO::TituloColumna("Fecha Alta"), "Fecha Alta");
}

TEST(ListadoProgramableInforme, PosicionesDeFicha)
{
    struct Caso {
        std::vector<bool> memo;
        int columnas;
        std::vector<int> columna, izquierda, arriba, alto;
    };
    const Caso casos[] = {
        // Five fields in two card columns: three rows in the first, two in the second.
        {{false, false, false, false, false},
         2,
         {0, 0, 0, 1, 1},
         {0, 0, 0, 375, 375},
         {17, 34, 51, 17, 34},
         {17, 17, 17, 17, 17}},
        // Three fields in five columns: each at 17 in its own column.
        {{false, false, false}, 5, {0, 1, 2}, {0, 150, 300}, {17, 17, 17}, {17, 17, 17}},
        // A memo with three lines is 47 high and pushes the next field 49 down.
        {{true, false}, 1, {0, 0}, {0, 0}, {17, 66}, {47, 17}},
    };
    for (const Caso& caso : casos) {
        const auto p = TfGENELPRO::PosicionesFicha(caso.memo, caso.columnas, 3, 750);
        ASSERT_EQ(p.size(), caso.memo.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Columna, caso.columna[i]) << i;
            EXPECT_EQ(p[i].Izquierda, caso.izquierda[i]) << i;
            EXPECT_EQ(p[i].Arriba, caso.arriba[i]) << i;
            EXPECT_EQ(p[i].Alto, caso.alto[i]) << i;
        }
    }
}

// ---- condition texts -------------------------------------------------------------------------

TEST(ListadoProgramableCondiciones, LineasDeFiltroPorTipo)
{
    struct Caso {
        TCampoListado campo;
        QString operador, valor, formato, linea, valorFinal;
    };
    const Caso casos[] = {
        {{"Importe", "ftFloat"}, "=", "12.5", "yyyy-mm-dd", "(Importe = '12.500000')", "12,5"},
        {{"Fecha", "ftDateTime"}, ">=", "25/01/2024", "yyyy-mm-dd", "(Fecha >= '2024-01-25')", "25/01/2024"},
        {{"Fecha", "ftDate"}, "<", "25/01/2024", "dd/mm/yyyy", "(Fecha < '25/01/2024')", "25/01/2024"},
        {{"Fecha", "ftDate"}, "<", "no es fecha", "dd/mm/yyyy", "", "no es fecha"},
        {{"Nombre", "ftString"}, "=", "O'Brien", "", "(Nombre = 'O''Brien')", "O'Brien"},
        {{"Codigo", "ftInteger"}, "<>", "7", "", "(Codigo <> '7')", "7"},
        {{"Codigo", "ftInteger"}, "=", "", "", "", ""},
    };
    for (const Caso& caso : casos) {
        QString valor = caso.valor;
        EXPECT_EQ(LineaFiltro(caso.campo, caso.operador, valor, caso.formato), caso.linea);
        EXPECT_EQ(valor, caso.valorFinal);
    }
    QString memo = AgregarLinea({}, "(A = '1')");
    memo = AgregarLinea(memo, "(B = '2')");
    EXPECT_EQ(memo, "(A = '1') AND\r\n(B = '2')");
    EXPECT_EQ(AgregarLinea(memo, {}), memo); // a date that is no date adds nothing
}

TEST(ListadoProgramableCondiciones, RangosYCondicion)
{
    const QList<TRangoListado> rangos = {
        {{"Codigo", "ftInteger"}, "2", "5"},
        {{"Fecha", "ftDateTime"}, "13/02/2024", ""},
        {{"Alta", "ftDate"}, "no", "31/12/2024"},
        {{"Saldo", "ftFloat", true}, "1", ""},
    };
    const QString principal = RangoPrincipal(rangos, "yyyy-mm-dd");
    EXPECT_EQ(principal, "((Codigo >= '2') AND (Codigo <= '5') AND (Fecha >= '2024-02-13'))");
    EXPECT_EQ(RangoCalculado(rangos, "dd/mm/yyyy"), "Saldo >= '1'");
    EXPECT_EQ(Condicion("(A = '1') AND\r\n\r\n(B = '2')\r\n", principal),
              "((A = '1') AND\r\n(B = '2')) AND " + principal);
    EXPECT_EQ(Condicion({}, {}), "");
}

TEST(ListadoProgramableCondiciones, OrdenDeLaConsulta)
{
    TConsultaListado consulta;
    consulta.TablaFisica = "dbo.ARTICULO";
    for (int i = 1; i <= 11; ++i)
        consulta.Campos << TCampoListado{QStringLiteral("C%1").arg(i), "ftInteger"};
    consulta.Campos << TCampoListado{"Notas", "ftMemo", false, false}
                    << TCampoListado{"Familia", "ftString", true, false};
    consulta.Seleccionados = {"Notas", "C1", "Familia", "GA_Zona", "C2", "C3", "C4",
                              "C5",    "C6", "C7",      "C8",      "C9"};
    EXPECT_EQ(OrdenConsulta(consulta), (QStringList{"C1", "GA_Zona", "C2", "C3", "C4", "C5", "C6", "C7"}));
    consulta.CategoriasGA = {"Zona"};
    consulta.NombreTablaGA = "ARTICULO";
    consulta.Condicion = "(C1 > '1')";
    const QStringList lineas = SentenciaConsulta(consulta).split("\r\n");
    EXPECT_EQ(lineas.value(0), "SELECT Notas,C1,Familia,GA_Zona,C2,C3,C4,C5,C6,C7,C8,C9 FROM (SELECT *");
    EXPECT_TRUE(lineas.value(1).contains("GT.ClaveTabla = CAST(ARTICULO.Codigo AS VARCHAR(255))) AS GA_Zona"));
    EXPECT_EQ(lineas.value(2), "FROM dbo.ARTICULO) Tabla");
    EXPECT_EQ(lineas.value(3), "WHERE (C1 > '1')");
    consulta.Clasificado = false;
    EXPECT_EQ(SentenciaConsulta(consulta).split("\r\n").size(), 4);
}

TEST(ListadoProgramableCondiciones, DeclaracionTemporalConContador)
{
    QList<TCampoListado> campos;
    for (int i = 1; i <= 12; ++i)
        campos << TCampoListado{QStringLiteral("C%1").arg(i), "ftInteger", false, true, 0};
    campos.insert(1, TCampoListado{"Notas", "ftMemo", false, false, 0});
    const QStringList lineas = DeclaracionTemporal(campos).split("\r\n");
    EXPECT_EQ(lineas.value(0), "Tabla Temporal");
    EXPECT_EQ(lineas.value(10), "/C/10/C10/ftInteger/0/*/");
    EXPECT_EQ(lineas.value(11), "/C/11/ContadorAutoLP/ftInteger/0/*/");
    EXPECT_EQ(lineas.value(12), "/C/12/C11/ftInteger/0/");
    EXPECT_EQ(lineas.value(14), "/C/14/Notas/ftMemo/0/");
    EXPECT_EQ(lineas.last(), "/I/1/<Primary>/C1;C2;C3;C4;C5;C6;C7;C8;C9;C10;ContadorAutoLP");
    const QStringList pocos =
        DeclaracionTemporal({{"A", "ftString", false, true, 10}}).split("\r\n");
    EXPECT_EQ(pocos.value(2), "/C/2/ContadorAutoLP/ftInteger/0/*/");
}

// ---- the designer on real databases ------------------------------------------------------------

namespace
{

class ListadoProgramable : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().FormatoFechaSQL = QStringLiteral("yyyy-mm-dd");
        for (const char* tabla : {"NOMBTTEM"})
            Definicion(tabla, &marco->DatabaseGeneral->Conexion());
        for (const char* tabla : {"FORMLIST", "GRANALIS", "GRANTAB"})
            Definicion(tabla, &marco->Database->Conexion());
        CreateClientes(&marco->Database->Conexion());
        ModuloDatos = modulo.get();
        modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=Zona,Tipo Cliente"); };
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
             {"Zona", "NORTE", "Norte"});
        Exec("INSERT INTO GRANALIS (CategoriaGrupo, Codigo, Descripcion) VALUES (?, ?, ?)",
             {"Tipo Cliente", "VIP", "Vip"});
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
             {"CLIENTE", "1", "NORTE"});
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
             {"CLIENTE", "2", "VIP"});
        tabla = std::make_unique<TXOQTable>();
        tabla->SetName("Table1");
        tabla->SetDatabaseName(marco->Database->DatabaseName());
        tabla->SetTableName("CLIENTE");
        tabla->Open();
        disenador = std::make_unique<TfGENECPRO>();
    }

    void TearDown() override
    {
        disenador.reset();
        tabla.reset();
        ModuloDatos = nullptr;
        ModuloDatosTest::TearDown();
    }

    void Definicion(const QString& nombre, TSqlConnection* conexion)
    {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString t = nombre;
        ASSERT_TRUE(CreacionTablaOK(t, *conexion, {}, -1, opciones));
    }

    void Exec(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = marco->Database->Conexion().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }

    static QStringList Lista(QListWidget* lista)
    {
        QStringList l;
        for (int i = 0; i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }

    static QStringList Columna(TDataSet* datos, const QString& campo)
    {
        QStringList valores;
        for (datos->First(); !datos->Eof(); datos->Next())
            valores << datos->FieldByName(campo)->AsString();
        return valores;
    }

    bool HayAviso(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }

    std::unique_ptr<TXOQTable> tabla;
    std::unique_ptr<TfGENECPRO> disenador;
};

} // namespace

TEST_P(ListadoProgramable, SinFormatoTodosLosCamposYTituloPorDefecto)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    EXPECT_FALSE(disenador->ModoTabla());
    EXPECT_EQ(Lista(disenador->LBSeleccionado),
              (QStringList{"Codigo", "Fecha", "Importe", "Nombre", "Notas", "GA_Zona", "GA_TipoCliente"}));
    EXPECT_EQ(disenador->Titulo->text(), "Listado programable de la tabla CLIENTE");
    EXPECT_TRUE(disenador->MemoFiltros->toPlainText().isEmpty());
    EXPECT_EQ(disenador->StringGrid->rowCount(), 7);
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), "OTRA", "CamposOrdenadosOFF", "Mis clientes"));
    EXPECT_EQ(disenador->Titulo->text(), "Mis clientes");
    EXPECT_EQ(Lista(disenador->LBDisponible).mid(0, 2), (QStringList{"Codigo", "Nombre"}));
}

TEST_P(ListadoProgramable, GuardarGuardarComoYEliminarFormatos)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->SeleccionarCampos({"Nombre", "Codigo"});
    disenador->Titulo->setText("Corto");
    ASSERT_TRUE(disenador->GuardarFormatoComo("Uno"));
    EXPECT_EQ(disenador->NombreFormato->currentText(), "Uno");
    sink.Clear();
    EXPECT_FALSE(disenador->GuardarFormatoComo("Uno"));
    EXPECT_TRUE(HayAviso("¡Ya existe el formato!"));
    disenador->Titulo->setText("Corto 2");
    ASSERT_TRUE(disenador->GuardarFormato());
    // A stored format naming a dropped field and a field the user may not see loads without
    // them.
    Exec("INSERT INTO FORMLIST (Prefijo, Nombre, Titulo, ListaSeleccionado, ListaFiltrosSQL) "
         "VALUES (?, ?, ?, ?, ?)",
         {"CLIENTE", "Dos", "Viejo", "Importe\r\nYaNoExiste\r\nNotas\r\nNombre", "(Codigo > '1')"});
    EstablecerCampoNoVisibleUsuarioActual([](const QString& c) { return c == "Notas"; });
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->ElegirFormato("Dos");
    EstablecerCampoNoVisibleUsuarioActual({});
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Importe", "Nombre"}));
    EXPECT_EQ(disenador->MemoFiltros->toPlainText(), "(Codigo > '1')");
    disenador->ElegirFormato("Uno");
    EXPECT_EQ(disenador->Titulo->text(), "Corto 2");
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Codigo", "Nombre"}));
    sink.Script({"SI"});
    disenador->EliminarFormato();
    EXPECT_EQ(disenador->NombresFormatos(), QStringList{"Dos"});
    EXPECT_EQ(disenador->Titulo->text(), "Viejo");
}

TEST_P(ListadoProgramable, ConsultaConGruposDeAnalisisYOrden)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->SeleccionarCampos({"Codigo", "Notas", "GA_Zona", "GA_TipoCliente", "Fecha"});
    const QString sentencia = disenador->SentenciaActual();
    EXPECT_TRUE(sentencia.contains("\r\nORDER BY Codigo,Fecha,")) << qPrintable(sentencia);
    EXPECT_TRUE(sentencia.endsWith(",GA_Zona,GA_TipoCliente")) << qPrintable(sentencia);
    EXPECT_FALSE(sentencia.contains("\r\nWHERE")) << qPrintable(sentencia);
    // A date with a day above 12 in the configured SQL format, and a filter line.
    disenador->StringGrid->item(1, 1)->setText("13/01/2024"); // Fecha
    disenador->ListaCamposFiltros->setCurrentText("Importe");
    disenador->Operador->setCurrentText(">");
    disenador->Valor->setText("1.5");
    disenador->Agregar();
    EXPECT_EQ(disenador->Valor->text(), "1,5");
    ASSERT_TRUE(disenador->PrepararDatos()) << qPrintable(disenador->SentenciaActual());
    TDataSet* datos = disenador->DatosListado();
    EXPECT_EQ(Columna(datos, "Codigo"), (QStringList{"1", "2"}));
    EXPECT_EQ(Columna(datos, "GA_Zona"), (QStringList{"NORTE", ""}));
    EXPECT_EQ(Columna(datos, "GA_TipoCliente"), (QStringList{"", "VIP"}));
    disenador->cbClasificado->setChecked(false);
    EXPECT_FALSE(disenador->SentenciaActual().contains("ORDER BY"));
}

TEST_P(ListadoProgramable, ColumnaArrastradaAlPrincipioEncabezaLaSeleccion)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->LBSeleccionado->addItems({"Codigo", "Nombre", "Fecha"});
    disenador->Paginas->setCurrentWidget(disenador->PagAjustar);
    ASSERT_EQ(disenador->Paginas->currentWidget(), disenador->PagAjustar);
    disenador->DBGrid1->horizontalHeader()->moveSection(2, 0);
    disenador->Paginas->setCurrentWidget(disenador->PagSeleccionCampos);
    EXPECT_EQ(Lista(disenador->LBSeleccionado), (QStringList{"Fecha", "Codigo", "Nombre"}));
}

TEST_P(ListadoProgramable, UnFiltroConPuntoYComaSeRechaza)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->MemoFiltros->setPlainText("Codigo = 1; DELETE FROM CLIENTE");
    sink.Clear();
    EXPECT_FALSE(disenador->PrepararDatos());
    EXPECT_TRUE(HayAviso("Imposible ejecutar la sentencia SQL. Motivo: "));
    disenador->MemoFiltros->setPlainText("Codigo = 1 -- comentario");
    EXPECT_FALSE(disenador->PrepararDatos());
    EXPECT_EQ(marco->Database->Conexion().Execute("SELECT COUNT(*) FROM CLIENTE").rows[0][0].toInt(), 4);
}

TEST_P(ListadoProgramable, ModoTablaFiltraClasificaYDevuelveLosFiltros)
{
    tabla->SetFilter("Codigo < 4");
    tabla->SetFiltered(true);
    Exec("UPDATE CLIENTE SET Nombre = 'Igual' WHERE Codigo IN (1, 3)");
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, "TablaLogica", {}));
    EXPECT_TRUE(disenador->ModoTabla());
    disenador->LBSeleccionado->clear();
    disenador->LBSeleccionado->addItems({"Nombre", "Codigo"}); // as dragged, in this order
    // A date above day 12 as the table's SQL filter reads it.
    disenador->StringGrid->item(1, 1)->setText("13/01/2024");
    ASSERT_TRUE(disenador->PrepararDatos());
    EXPECT_EQ(tabla->Filter(), "((Fecha >= '2024-01-13'))");
    // Rows sorted by the selected fields in their order; equal names keep their reading order.
    disenador->StringGrid->item(1, 1)->setText("");
    ASSERT_TRUE(disenador->PrepararDatos());
    ASSERT_TRUE(disenador->Clasificar());
    TDataSet* ordenados = disenador->Temporal->DataSet();
    EXPECT_EQ(Columna(ordenados, "Nombre"), (QStringList{"Bravo", "Delta", "Igual", "Igual"}));
    EXPECT_EQ(Columna(ordenados, "ContadorAutoLP"), (QStringList{"2", "4", "1", "3"}));
    disenador->Salir();
    EXPECT_EQ(tabla->Filter(), "Codigo < 4");
    EXPECT_TRUE(tabla->Filtered());
    EXPECT_TRUE(tabla->FiltroCalculado().isEmpty());
}

TEST_P(ListadoProgramable, ExcelDelListadoSinImprimir)
{
    ASSERT_TRUE(disenador->Preparar(tabla->DataSet(), {}, {}, {}));
    disenador->LBSeleccionado->clear();
    disenador->SeleccionarCampos({"Nombre", "Importe"});
    disenador->pbExcel_Exportar->setChecked(true);
    QString propuesto;
    const QString carpeta = QDir::tempPath() + "/lp_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(carpeta);
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& p, bool) {
        propuesto = p;
        return carpeta + "/" + p;
    };
    sink.Script({"SI"}); // with the titles
    disenador->Conforme();
    EXPECT_EQ(propuesto, "LISTPRG.xlsx");
    ASSERT_TRUE(QFile::exists(carpeta + "/LISTPRG.xlsx"));
    const auto r = EjecutarHerramienta(
        "/usr/bin/python3",
        {"-c",
         "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "print(';'.join(str(c.value) for c in ws[1]))\nprint(ws.max_row)",
         carpeta + "/LISTPRG.xlsx"});
    EXPECT_EQ(r.Codigo, 0);
    const QStringList salida = QString::fromUtf8(r.Salida).trimmed().split('\n');
    EXPECT_EQ(salida.value(0), "Importe;Nombre") << qPrintable(salida.join('|'));
    EXPECT_EQ(salida.value(1).trimmed(), "5");
    QDir(carpeta).removeRecursively();
}

TEST_P(ListadoProgramable, ElMenuFichaAbreElDisenador)
{
    InstalarDialogosMarco(*modulo);
    AlMostrar<TfGENECPRO>([](TfGENECPRO* v) {
        EXPECT_EQ(v->Caption(), "Listado Programable");
        EXPECT_GT(v->LBSeleccionado->count(), 0);
        v->close();
    });
    modulo->ListadoProgramableTabla(tabla->DataSet());
    delete fGENECPRO.data();
}

TEST_P(ListadoProgramable, InformeDeColumnasConGruposYTotales)
{
    Exec("UPDATE CLIENTE SET Nombre = 'A' WHERE Codigo < 3");
    Exec("UPDATE CLIENTE SET Nombre = 'B' WHERE Codigo = 3");
    Exec("UPDATE CLIENTE SET Nombre = 'C' WHERE Codigo = 4");
    TXOQQuery consulta;
    consulta.SetDatabaseName(marco->Database->DatabaseName());
    consulta.SQL().SetText("SELECT Nombre, Codigo, Importe FROM CLIENTE ORDER BY Nombre, Codigo");
    ASSERT_TRUE(modulo->EjecutarQuery(&consulta));
    consulta.FieldByName("Nombre")->Tag = 999; // the group's field is not a column
    TfGENELPRO listado;
    listado.DataSet = &consulta;
    listado.ReportTitle = "Clientes";
    listado.GroupExpression = "Nombre";
    listado.ColumnasConTotales = "Todas";
    listado.FormatoColumnas = "1|3";
    listado.Construir();
    EXPECT_EQ(listado.Columnas(), (QStringList{"Codigo", "Importe"}));
    const QString fichero = QDir::tempPath() + "/lp_totales_" +
                            QString::number(QCoreApplication::applicationPid()) + ".csv";
    ASSERT_NO_THROW(EjecutarInforme::Csv(listado.Informe(), fichero));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList filas = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    f.close();
    QFile::remove(fichero);
    // Titles once, then per group its header, rows and sum; the grand total last.
    const QStringList esperado = {"Codigo;Importe",
                                  "Nombre:;A",
                                  "1;12,5",
                                  "2;7,25",
                                  "19,75",
                                  "Nombre:;B",
                                  "3;0",
                                  "0",
                                  "Nombre:;C",
                                  "4;100",
                                  "100",
                                  "119,75"};
    EXPECT_EQ(filas, esperado) << qPrintable(filas.join(" | "));
}

INSTANTIATE_FOR_ENGINES(ListadoProgramable);
