// A user's SELECT of 25,000, 50,000 and 100,000 rows through the saved-query runner's road
// (the read-only executor, the result's dataset, the grid showing it) and its text and
// spreadsheet exports, against the bare fetch of the same rows by the connection and the bare
// writers (the rows written straight to a text stream and to the streaming workbook writer), in
// the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both
// roads: the rows read and the lines and cells written.
#include "FacturacionBench.h"

#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/ZonaHoraria.h"
#include "platform/db/SqlSoloLectura.h"
#include "platform/helperlib/TbcExcel.h"
#include "tools/query/ResultadoSQL.h"
#include "tools/query/windows/RejillaResultado.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace
{
// Both roads run this same text. The limit on Descripcion compares strings, which follows the row
// number because Llenar pads it with zeros to six digits.
const QString kConsulta = QStringLiteral("SELECT NombreTabla, Descripcion, Filtro FROM FILTRO WHERE NombreTabla = 'B' "
                                         "AND Descripcion <= ? ORDER BY Descripcion");

// Times of one road in milliseconds, one per step; the total ratio compares their sums, so the
// longest step weighs most in it.
struct TTiempos {
    double lectura = 0, texto = 0, excel = 0;
    double Total() const { return lectura + texto + excel; }
};

// Counts line ends, plus a last line without one; an empty file gives 0. It equals the row count
// because the loaded texts hold no line breaks, and a heading line in the export would make the
// check fail.
qint64 LineasDe(const QString& archivo)
{
    QFile f(archivo);
    BenchCheck(f.open(QIODevice::ReadOnly), "abrir el texto exportado");
    qint64 n = 0;
    while (!f.atEnd()) {
        f.readLine();
        ++n;
    }
    return n;
}

// Rows are numbered from 0, from 'Fila 000000' to 'Fila 099999' for 100,000, in INSERTs of 1,000
// within one transaction.
void Llenar(TSqlConnection& c, int filas)
{
    bench::CrearTablas(c, {"FILTRO"});
    BenchCheck(c.BeginTransaction(), "carga");
    for (int i = 0; i < filas; i += 1000) {
        QStringList valores;
        for (int j = i; j < qMin(filas, i + 1000); ++j)
            valores << QStringLiteral("('B', 'Fila %1', 'Texto de la fila %1')").arg(j, 6, 10, QLatin1Char('0'));
        bench::Ejecutar(c, "INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES " + valores.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// Reads through an executor opened on its own with params, so the rows must be committed
// beforehand, as Llenar does.
TTiempos Programa(const TSqlConnectionParams& params, int filas, const QString& carpeta)
{
    TTiempos t;
    TSqlSoloLectura lectura;
    BenchCheck(lectura.Open(params), "abrir el ejecutor de solo lectura");
    TResultadoSQL datos;
    // Declared after datos and so destroyed before it: the window goes before the dataset its grid
    // was given.
    QWidget ventana;
    TXOQDBGrid* rejilla = CrearRejillaResultado(&ventana, &datos);
    ventana.resize(800, 600);
    rejilla->resize(800, 600);
    ventana.show();
    // The last row wanted, counting from 0: 25,000 rows end at 'Fila 024999'.
    const QString hasta = QStringLiteral("Fila %1").arg(filas - 1, 6, 10, QLatin1Char('0'));
    t.lectura = MejorMilisegundos([&] {
        TResultadoLectura r = lectura.Ejecutar(kConsulta, {hasta});
        // A result cut short would make the program's road look faster than it is, so it fails
        // here. The check comes before the move below, which empties r.resultado.
        BenchCheck(r.resultado.ok && !r.cortado, "la lectura del ejecutor");
        datos.Cargar(std::move(r.resultado));
        ConfigurarRejillaResultado(rejilla, {});
        datos.First();
        // Handles the pending paint events within the measured time, so that showing the grid
        // counts too.
        QApplication::processEvents();
    });
    BenchCheckCount(datos.RecordCount(), filas, "filas en la rejilla");
    const QString texto = carpeta + "/programa.txt", excel = carpeta + "/programa.xlsx";
    t.texto = MejorMilisegundos(
        [&] { ExportarResultadoTexto(&datos, texto, QStringLiteral("SinDialogo,SinFormatoCampos")); });
    BenchCheckCount(LineasDe(texto), filas, "líneas del texto exportado");
    t.excel = MejorMilisegundos([&] {
        ExportarResultadoExcel(rejilla, &datos, excel, QStringLiteral("SinDialogo,SinFormatoCampos,Silenciosa"));
    });
    // A lower bound on the size, over 250,000 bytes for 25,000 rows; a missing file has size 0 and
    // fails as well.
    BenchCheck(QFile(excel).size() > filas * 10, "el libro exportado");
    return t;
}

TTiempos Desnudo(TSqlConnection& c, int filas, const QString& carpeta)
{
    TTiempos t;
    // Outlives the measured read because both writers below reuse its rows, which leaves the fetch
    // out of their times.
    TSqlResult r;
    const QString hasta = QStringLiteral("Fila %1").arg(filas - 1, 6, 10, QLatin1Char('0'));
    t.lectura = MejorMilisegundos([&] { r = c.Execute(kConsulta, {hasta}); });
    BenchCheckCount(r.rows.size(), filas, "filas leídas");
    const QString texto = carpeta + "/desnudo.txt", excel = carpeta + "/desnudo.xlsx";
    t.texto = MejorMilisegundos([&] {
        QFile f(texto);
        BenchCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "crear el texto");
        // Declared after the file, so it is destroyed first and flushes its buffer while the file
        // is still open, within the measured time.
        QTextStream s(&f);
        for (const auto& fila : r.rows)
            s << fila[0].toString() << ';' << fila[1].toString() << ';' << fila[2].toString() << "\r\n";
    });
    BenchCheckCount(LineasDe(texto), filas, "líneas del texto");
    t.excel = MejorMilisegundos([&] {
        TbcExcel libro;
        QString error;
        BenchCheck(libro.CrearDocumentoMasivo(excel, error), "crear el libro");
        // The streaming writer is driven strictly in order: sheet data opened, each row opened,
        // filled and closed, then the sheet data and the document closed. Rows and columns count
        // from 1.
        libro.IniciarDatosHoja();
        int n = 0;
        for (const auto& fila : r.rows) {
            libro.IniciarFilaMasivo(++n);
            for (int col = 0; col < fila.size(); ++col)
                libro.AsignarValorCeldaStringMasivo(n, col + 1, fila[col].toString());
            libro.CerrarFilaMasivo();
        }
        libro.CerrarDatosHoja();
        BenchCheck(libro.CerrarDocumentoMasivo(error), "cerrar el libro");
    });
    return t;
}
} // namespace

int main(int argc, char** argv)
{
    FijarZonaHorariaDelProceso();
    // Qt reads the platform when the application is constructed, so this has to come first; it
    // lets the grid be shown without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    constexpr int kMaximo = 100000;
    TfGENEINIC marco;
    TModuloDatos modulo;
    // The global points at a local of main, which is why it is cleared before returning.
    ModuloDatos = &modulo;
    int n = 0;
    for (auto [params, motor] : bench::Motores(carpeta.path())) {
        TSqlConnection& c = marco.Database->Conexion();
        // The same connection serves each engine in turn, so it is closed before opening the next
        // base.
        c.Close();
        bench::AbrirBase(c, params, "bcsql", ++n);
        // Loaded once at the largest size; the smaller runs read the first rows of the same table.
        Llenar(c, kMaximo);
        for (int filas : {25000, 50000, kMaximo}) {
            // Takes the parameters from the open connection, so that the executor reads the base
            // just filled.
            const TTiempos p = Programa(c.Params(), filas, carpeta.path());
            const TTiempos d = Desnudo(c, filas, carpeta.path());
            std::printf("%s %6d filas: lectura y rejilla %.1f / %.1f ms (%.2fx), texto %.1f / %.1f ms (%.2fx), "
                        "Excel %.1f / %.1f ms (%.2fx); total %.2fx\n",
                        motor, filas, p.lectura, d.lectura, p.lectura / d.lectura, p.texto, d.texto, p.texto / d.texto,
                        p.excel, d.excel, p.excel / d.excel, p.Total() / d.Total());
            std::fflush(stdout);
        }
        // Comes after the last size, since all three read the same base.
        bench::BorrarBase(c);
    }
    ModuloDatos = nullptr;
    return 0;
}
