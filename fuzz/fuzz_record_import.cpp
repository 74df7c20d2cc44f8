// Record files of any content imported into a header table with its lines (SQLite in a
// temporary data folder), without dialogs. Refused rows are answers; a crash is a finding.
#include "FuzzSupport.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/MessageSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace
{
// State shared by every input: a temporary folder with two SQLite databases, the message sink, and
// a header table with its lines table. Building it once leaves each run only the rows to reset.
struct TEntorno {
    QTemporaryDir carpeta;
    THeadlessMessageSink sink;
    TfGENEINIC* marco = nullptr;
    TModuloDatos* modulo = nullptr;
    TXOQTable* cab = nullptr;
    TXOQTable* lin = nullptr;

    TEntorno()
    {
        // The sink goes in first, so messages raised while the rest is built already reach it and
        // not a dialog.
        TMensajeria::Instance().SetSink(&sink);
        TMensajeria::Instance().SetTerminationHook([] {});
        marco = new TfGENEINIC;
        for (auto [db, nombre] : {std::pair{marco->Database, "XOQ1"},
                                  std::pair{marco->DatabaseGeneral, "XOQGENERAL"}}) {
            TSqlConnectionParams p;
            p.engine = TSqlEngine::SQLite;
            p.dataFolder = carpeta.path();
            p.database = QString::fromLatin1(nombre);
            // Open is tried first; if it fails, the database is created and selected, and only a
            // failure there aborts.
            if (!db->Conexion().Open(p) && !(db->Conexion().CreateDatabase(p.database) &&
                                             db->Conexion().ChangeDatabase(p.database)))
                std::abort();
            db->SetDatabaseName(p.database);
        }
        TSqlConnection& c = marco->Database->Conexion();
        c.Execute("CREATE TABLE ALBARAN (Numero int PRIMARY KEY, Cliente varchar(20), Notas text, "
                  "Fecha datetime, Importe decimal(12,2))");
        c.Execute("CREATE TABLE LINALB (Numero int, Linea int, Articulo varchar(20), Cantidad float, "
                  "PRIMARY KEY (Numero, Linea))");
        modulo = new TModuloDatos;
        cab = Tabla("ALBARAN");
        auto* fuente = new TXOQDataSource(marco);
        fuente->SetTabla(cab);
        lin = Tabla("LINALB");
        // The lines follow the header's current row through Numero, which is why the header table
        // and its data source are made before them.
        lin->SetMasterFields("Numero");
        lin->SetMasterSource(fuente);
    }
    TXOQTable* Tabla(const QString& nombre)
    {
        auto* t = new TXOQTable(marco);
        t->SetDatabaseName(QString());
        t->SetTableName(nombre);
        return t;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    // Never deleted, because the messaging singleton keeps a pointer to its sink between runs.
    static TEntorno* e = new TEntorno;
    const QString fichero = e->carpeta.filePath(QStringLiteral("IMPORTAR.TXT"));
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    // Both tables are closed before the SQL deletes, so neither keeps rows of the previous input;
    // the header reopens first because the lines depend on its current row.
    e->lin->Close();
    e->cab->Close();
    e->marco->Database->Conexion().Execute("DELETE FROM LINALB");
    e->marco->Database->Conexion().Execute("DELETE FROM ALBARAN");
    e->cab->Open();
    e->lin->Open();
    e->sink.Clear();
    // Both separators of the exchange: the standard one and an ASCII code.
    for (const char* opciones : {"SinDialogo", "SinDialogo,SeparadorASCII=9,ConFormatoCampos"}) {
        // An exception ends only this pass. The tables are not emptied between passes, so the
        // second can meet keys the first one stored.
        try {
            (void)e->modulo->ImportarRegistros(e->cab->DataSet(), e->lin->DataSet(), fichero,
                                               QString::fromLatin1(opciones));
        } catch (const std::exception&) {
        }
    }
    return 0;
}
