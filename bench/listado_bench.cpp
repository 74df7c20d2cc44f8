// Timing of the programmable listing on SQLite:
//  - a listing of 50,000 rows and 12 columns, grouped with totals, written to PDF,
//  - the table-mode sort of the same rows by the designer (sorted by the statement that reads
//    them: the table gives its rows by an SQL condition, so no temporary table is needed),
// each as a ratio to a bare QSqlQuery that reads the same rows, with the peak memory after each.
#include "BenchCheck.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/DestinosInforme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace
{

constexpr int kFilas = 50000;
constexpr int kGrupos = 25;

long PicoMemoriaMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}


const char* kColumnas = "Grupo, Id, Nombre, Importe, Cantidad, Precio, Descuento, Neto, Iva, "
                        "Total, Referencia, Observacion";

void Llenar(TSqlConnection& c)
{
    BenchCheck(c.Execute("CREATE TABLE VENTA (Id int NOT NULL PRIMARY KEY, Grupo varchar(10), "
                         "Nombre varchar(40), Importe float, Cantidad float, Precio float, "
                         "Descuento float, Neto float, Iva float, Total float, "
                         "Referencia varchar(20), Observacion varchar(40))")
                   .ok,
               "create the table");
    BenchCheck(c.BeginTransaction(), "begin the fill");
    for (int i = 0; i < kFilas; ++i)
        BenchCheck(c.Execute("INSERT INTO VENTA (Id, Grupo, Nombre, Importe, Cantidad, Precio, "
                             "Descuento, Neto, Iva, Total, Referencia, Observacion) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {i, QStringLiteral("G%1").arg(i % kGrupos, 2, 10, QChar('0')),
                              QStringLiteral("Nombre %1").arg(i), i * 1.25, 2.0, i * 0.625, 0.0,
                              i * 1.25, i * 0.2625, i * 1.5125, QStringLiteral("R%1").arg(i),
                              QStringLiteral("Obs %1").arg(i)})
                       .ok,
                   "insert a row");
    BenchCheck(c.Commit(), "commit the fill");
}

// The PDF of the listing, counting the detail rows it printed.
class TDestinoContado : public TDestinoPdf
{
public:
    using TDestinoPdf::TDestinoPdf;
    void Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas) override
    {
        Filas += tipo == TTipoBanda::Detalle;
        TDestinoPdf::Fila(tipo, celdas);
    }
    long long Filas = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;

    TfGENEINIC marco;
    TSqlConnectionParams p;
    p.dataFolder = carpeta.path();
    for (auto [conexion, nombre] : {std::pair{&marco.Database->Conexion(), "XOQ1"},
                                    std::pair{&marco.DatabaseGeneral->Conexion(), "XOQGENERAL"}}) {
        p.database = nombre;
        if (!conexion->Open(p)) {
            BenchCheck(conexion->CreateDatabase(nombre), "create the database");
            BenchCheck(conexion->ChangeDatabase(nombre), "open the database");
        }
    }
    marco.Database->SetDatabaseName("XOQ1");
    marco.DatabaseGeneral->SetDatabaseName("XOQGENERAL");
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    QString tabla = "NOMBTTEM";
    BenchCheck(CreacionTablaOK(tabla, marco.DatabaseGeneral->Conexion(), {}, -1, opciones),
               "create NOMBTTEM");
    tabla = "FORMLIST";
    BenchCheck(CreacionTablaOK(tabla, marco.Database->Conexion(), {}, -1, opciones),
               "create FORMLIST");
    Llenar(marco.Database->Conexion());
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    const long memoriaInicial = PicoMemoriaMB();

    // Bare: the same rows in the same order through Qt Sql.
    auto db = QSqlDatabase::addDatabase("QSQLITE", "bench_bare");
    db.setDatabaseName(carpeta.filePath("XOQ1.db"));
    BenchCheck(db.open(), "open the database file with Qt Sql");
    const double msBare = Milisegundos([&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        BenchCheck(q.exec(QStringLiteral("SELECT %1 FROM VENTA ORDER BY Grupo, Id").arg(kColumnas)),
                   "bare query");
        long long filas = 0;
        double suma = 0;
        for (; q.next(); ++filas)
            suma += q.value(3).toDouble();
        BenchCheckCount(filas, kFilas, "rows read by the bare query");
    });

    // The listing: grouped by Grupo (not a column), totals of every numeric column, to PDF.
    long long impresas = 0;
    int paginas = 0;
    const QString pdf = carpeta.filePath("listado.pdf");
    const double msListado = Milisegundos([&] {
        TXOQQuery consulta;
        consulta.SetDatabaseName("XOQ1");
        consulta.SQL().SetText(QStringLiteral("SELECT %1 FROM VENTA ORDER BY Grupo, Id").arg(kColumnas));
        BenchCheck(modulo.EjecutarQuery(&consulta), "the listing's query");
        consulta.FieldByName("Grupo")->Tag = 999;
        TfGENELPRO listado;
        listado.DataSet = &consulta;
        listado.ReportTitle = "Ventas";
        listado.GroupExpression = "Grupo";
        listado.ColumnasConTotales = "Todas";
        listado.Apaisado = true;
        listado.Construir();
        TDestinoContado destino(pdf);
        paginas = listado.Informe().Generar(destino);
        impresas = destino.Filas;
    });
    BenchCheckCount(impresas, kFilas, "detail rows printed");
    BenchCheck(QFileInfo(pdf).size() > 0 && paginas > 100, "the PDF");
    const long memoriaListado = PicoMemoriaMB();

    // Table mode: the designer sorts the caller's table.
    long long ordenadas = 0;
    const double msClasificar = Milisegundos([&] {
        TXOQTable venta;
        venta.SetDatabaseName("XOQ1");
        venta.SetTableName("VENTA");
        venta.Open();
        TfGENECPRO disenador;
        BenchCheck(disenador.Preparar(venta.DataSet(), {}, "TablaLogica", {}), "the designer");
        disenador.LBSeleccionado->clear();
        disenador.LBSeleccionado->addItems({"Grupo", "Importe", "Nombre", "Id"});
        BenchCheck(disenador.PrepararDatos(), "the table's filters");
        BenchCheck(disenador.Clasificar(), "the sort");
        TDataSet* datos = disenador.DatosClasificados();
        QString anterior;
        for (datos->First(); !datos->Eof(); datos->Next()) {
            const QString grupo = datos->FieldByName("Grupo")->AsString();
            BenchCheck(anterior <= grupo, "rows in the order of the selection");
            anterior = grupo;
            ++ordenadas;
        }
        disenador.Salir();
    });
    BenchCheckCount(ordenadas, kFilas, "rows sorted by the designer");
    const long memoriaClasificar = PicoMemoriaMB();

    std::printf("bare QSqlQuery, %d rows x 12 columns:      %8.1f ms\n", kFilas, msBare);
    std::printf("listing to PDF (%d pages, groups, totals): %8.1f ms  (x%.1f)  peak %ld MB (+%ld)\n",
                paginas, msListado, msListado / msBare, memoriaListado,
                memoriaListado - memoriaInicial);
    std::printf("table-mode sort:                             %8.1f ms  (x%.1f)  peak %ld MB (+%ld)\n",
                msClasificar, msClasificar / msBare, memoriaClasificar,
                memoriaClasificar - memoriaListado);
    ModuloDatos = nullptr;
    return 0;
}
