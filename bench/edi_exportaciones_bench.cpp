// A despatch-advice export run over the delivery notes of one customer whose output folder
// already holds 100,000 files (the messages of half of the notes among them), against one walk
// of that folder alone, in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL; for 250 and 500 notes, so that the ratio shows whether a note costs the folder:
// every note written before (the run is the folder's test alone), then half of them (the run
// writes the other half). Checked: the notes already written were left out and each of the
// others got its file.
#include "FacturacionBench.h"
#include "edi/messages/TMDOdette.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace
{
using bench::Ejecutar;

int kAlbaranes = 500;
constexpr int kFicheros = 100000;

void Preparar(TSqlConnection& c, const QString& Carpeta, int Albaranes)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PARAODET", "DELINS", "LDELINS", "CFGEDI", "LOGEDI", "CLIENTE", "DIRCCION", "ARTICULO",
                           "CLIEARTI", "PARAALMA", "PEDIDO", "ALBARAN", "LALBARAN", "LPACKING", "ENVASE", "TRANSPRT"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, RazonSocial, CIF) VALUES (1, 1, 'Tarvelo', 'B1')");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO PARAODET (IdRegistro, UbicacionAVIEXP) VALUES (1, ?)", {Carpeta});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES (7, 'Cliente', 1)");
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, UnidadMedida) VALUES ('A', 'Pieza', 'UD')");
    Ejecutar(c, "INSERT INTO CFGEDI (Codigo, TipoMensaje, Instrucciones) VALUES ('DS', 'DESADV', ?)",
             {"[CABECERA]\r\nUNH+1+DESADV:D:96A:UN'\r\nBGM+351+{NumeroAlbaran}'\r\n[LINEAS_PIE]\r\n"
              "LIN+++{CodigoArticulo}:IN'\r\nQTY+12:{CantidadTotalArticulo;0}'\r\n[PIE]\r\nUNT+{NumeroSegmentos}+1'"});
    BenchCheck(c.BeginTransaction(), "carga");
    for (int n = 1; n <= Albaranes; ++n) {
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (?, ?, 7)",
                 {n, QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroBultos) "
                    "VALUES (?, 1, 'A', 10, 1)",
                 {n});
    }
    BenchCheck(c.Commit(), "carga");
}

// Whether every note's message is in the folder already (else those of the odd notes).
bool g_todos = true;

bool Escrito(int Numero) { return g_todos || Numero % 2 == 1; }

// The folder: the messages written before and other files up to kFicheros.
void LlenarCarpeta(const QString& Carpeta, int Albaranes)
{
    QDir().mkpath(Carpeta);
    const int escritos = g_todos ? Albaranes : Albaranes / 2;
    for (int i = 0; i < kFicheros; ++i) {
        const int numero = g_todos ? i + 1 : 2 * i + 1;
        const QString nombre = i < escritos ? QStringLiteral("DESADV_%1_202501010000.EDI").arg(numero)
                                            : QStringLiteral("OTRO_%1.TXT").arg(i);
        QFile f(Carpeta + '/' + nombre);
        BenchCheck(f.open(QIODevice::WriteOnly), "fichero");
    }
}

double Recorrido(const QString& Carpeta)
{
    return Milisegundos([&] {
        int n = 0;
        QDirIterator it(Carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        BenchCheckCount(n, kFicheros, "ficheros recorridos");
    });
}

double Ejecucion(TXOQDatabase& db, int Albaranes)
{
    TMDOdette odette(&db);
    odette.ModuloDatosCreate();
    TSeleccionDespachosEDI s;
    s.CodigoCliente = 7;
    s.DesdeFecha = QDate(2025, 1, 1);
    s.HastaFecha = QDate(2025, 12, 31);
    s.NormaMensaje = s.TipoMensaje = QStringLiteral("DESADV");
    s.CodigoCfgEDI = QStringLiteral("DS");
    s.HoraLlegada = QStringLiteral("9:07:00");
    s.ConListaEmpaque = false;
    TTemporalesDespachoEDI t;
    QList<TDocumentoExportadoEDI> hechos;
    const double ms = Milisegundos([&] { hechos = odette.ExportarDespachosEDI(s, t); });
    BenchCheckCount(hechos.size(), Albaranes, "albaranes");
    int omitidos = 0;
    for (const TDocumentoExportadoEDI& d : hechos) {
        BenchCheck(d.YaGenerado == Escrito(d.Numero), "ya generado");
        BenchCheck(d.YaGenerado || (d.Resultado.isEmpty() && QFile::exists(d.Fichero)), qPrintable(d.Resultado));
        omitidos += d.YaGenerado;
        if (!d.YaGenerado)
            QFile::remove(d.Fichero);
    }
    BenchCheckCount(omitidos, g_todos ? Albaranes : Albaranes / 2, "omitidos");
    return ms;
}

void MedirExportaciones(const TSqlConnectionParams& base, const char* motor)
{
    int n = 0;
    for (const auto& [todos, albaranes] : {std::pair{true, kAlbaranes / 2}, std::pair{true, kAlbaranes},
                                           std::pair{false, kAlbaranes / 2}, std::pair{false, kAlbaranes}}) {
        g_todos = todos;
        QTemporaryDir dir;
        const QString carpeta = dir.filePath(QStringLiteral("salida"));
        LlenarCarpeta(carpeta, albaranes);
        TXOQDatabase db;
        bench::AbrirBase(db.Conexion(), base, "bexpe", n++);
        Preparar(db.Conexion(), carpeta, albaranes);
        double recorrido = 1e300, ejecucion = 1e300;
        for (int ronda = 0; ronda < 2; ++ronda) {
            recorrido = std::min(recorrido, Recorrido(carpeta));
            ejecucion = std::min(ejecucion, Ejecucion(db, albaranes));
        }
        bench::BorrarBase(db.Conexion());
        std::printf("%s: %d albaranes (%s) con %d ficheros en la carpeta: ejecución %.1f ms, recorrido %.1f ms, %.2fx\n",
                    motor, albaranes, todos ? "todos ya generados" : "la mitad por escribir", kFicheros, ejecucion,
                    recorrido, ejecucion / recorrido);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kAlbaranes, MedirExportaciones);
}
