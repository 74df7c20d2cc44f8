// Every table the program names in its source, and every column a plain one-table statement
// names, is defined by data/DATABASE.TXT or an area's tables file: a name no definition gives
// fails here instead of on a new user's first company ("no such table").
#include "EscanerTablas.h"

#include "core/data/module/DefinicionTablas.h"
#include "support/DefinicionesPrueba.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Tables of the areas not built yet, named by code already written for them (look-ups that
// find no table, or reads guarded by TableExists). A table leaves the list when its area
// brings its definition.
const QSet<QString>& TablasDeAreasPosteriores()
{
    // Built on the first call and handed out by reference afterwards. The last loop of this file
    // fails for any name here that the real definitions do define, so the list cannot go stale
    // unnoticed.
    static const QSet<QString> tablas{
        // Work orders: the installations a delivery note may be tied to.
        "LINSTALC",
    };
    return tablas;
}

// Fuente is C++ source as UTF-8 bytes. Faltas holds the exact messages expected, in order; an
// empty list means the scanner must stay silent.
struct TCasoPlantado {
    const char* Descripcion;
    const char* Fuente;
    QStringList Faltas;
};

TEST(EscanerTablasTest, PlantedCases)
{
    // The planted cases are judged against two tables: CLIENTE with Codigo, Nombre and Año, and
    // ORDEN with Numero and CodigoCliente. Changing a name here changes which cases are faults.
    const TTablasDefinidas definidas(QStringLiteral("CLIENTE/Clientes|2026-12-29\n"
                                                    "CLIENTE/C/1/Codigo/ftInteger/0/*\n"
                                                    "CLIENTE/C/2/Nombre/ftString/40/\n"
                                                    "CLIENTE/C/3/Año/ftSmallint/0/\n"
                                                    "ORDEN/Órdenes|2026-12-29\n"
                                                    "ORDEN/C/1/Numero/ftInteger/0/*\n"
                                                    "ORDEN/C/2/CodigoCliente/ftInteger/0/\n"));
    // PARTE is missing from the definitions above but excused here. The last case reads a column
    // Falta from it and expects no message, so excusing a table excuses its columns too.
    const QSet<QString> posteriores{QStringLiteral("PARTE")};
    // Where a case holds several statements, the "\n" between them gives each its own line, and
    // the number in the message shows which one was caught. A statement split over lines counts
    // from its first literal.
    const QList<TCasoPlantado> casos{
        {"an unknown table",
         R"(Ejecutar(QStringLiteral("SELECT Codigo FROM CLIENTX WHERE Codigo = ?"), {c});)",
         {"x.cpp:1: table CLIENTX is not defined"}},
        {"an unknown column read",
         R"(Ejecutar(QStringLiteral("SELECT NumeroOrden FROM ORDEN WHERE Numero = ?"));)",
         {"x.cpp:1: column ORDEN.NumeroOrden is not defined"}},
        {"an unknown column in a condition, an order, a qualified name",
         "Ejecutar(\"SELECT O.Numero FROM ORDEN O WHERE Cliente = ? AND NOT O.Numero > 0 ORDER BY "
         "Fecha DESC\");",
         {"x.cpp:1: column ORDEN.Cliente is not defined",
          "x.cpp:1: column ORDEN.Fecha is not defined"}},
        {"an unknown column written",
         "Ejecutar(\"INSERT INTO ORDEN (Numero, Importe) VALUES (?, ?)\");\n"
         "Ejecutar(\"UPDATE CLIENTE SET Nombre = ?, Saldo = 0 WHERE Codigo = \" + "
         "QString::number(c));\n"
         "Ejecutar(\"DELETE FROM CLIENTE WHERE Codigo = ? OR Zona IS NULL\");",
         {"x.cpp:1: column ORDEN.Importe is not defined",
          "x.cpp:2: column CLIENTE.Saldo is not defined",
          "x.cpp:3: column CLIENTE.Zona is not defined"}},
        {"a sound statement split over literals, a column with \"ñ\", an aggregate and an alias",
         "Ejecutar(QStringLiteral(\"SELECT Codigo, MAX(Año) AS Ultimo \")\n"
         "         + QStringLiteral(\"FROM dbo.CLIENTE GROUP BY Codigo ORDER BY Ultimo\"));",
         {}},
        {"a table after a prefix, in a wrapper, in look-ups, given to a member, in a FROM list",
         "Ejecutar(\"SELECT M.Codigo FROM \" + prefijo + QStringLiteral(\"FALTA1 M LEFT JOIN \") + "
         "Tabla(QStringLiteral(\"FALTA2\")));\nMirarRegistroSinTabla(QStringLiteral(\"FALTA3\"), "
         "p, c);\n"
         "InsertarFilaTabla(Conexion(), QStringLiteral(\"FALTA4\"), fila, error);\n"
         "m.TablaLineas = QStringLiteral(\"FALTA5\");\n"
         "Ejecutar(\"SELECT C.Codigo FROM CLIENTE C, FALTA6 F, ORDEN WHERE C.Codigo = ?\");",
         {"x.cpp:1: table FALTA1 is not defined", "x.cpp:1: table FALTA2 is not defined",
          "x.cpp:2: table FALTA3 is not defined", "x.cpp:3: table FALTA4 is not defined",
          "x.cpp:4: table FALTA5 is not defined", "x.cpp:5: table FALTA6 is not defined"}},
        {"temporary tables, aliases, WITH names, catalogues: no program tables",
         "Ejecutar(\"SELECT * FROM TEMP000012_TFFACT WHERE X = 1\");\n"
         "Ejecutar(\"UPDATE E SET E.Numero = 1 FROM ORDEN E JOIN CLIENTE C ON C.Codigo = "
         "E.CodigoCliente\");\n"
         "Ejecutar(\"WITH RECURSIVE A(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM A) SELECT n FROM "
         "A\");\n"
         "Ejecutar(\"WITH BASE AS (SELECT 1 AS n), SUMAS AS MATERIALIZED (SELECT n FROM BASE), "
         "RESTO AS NOT MATERIALIZED (SELECT n FROM SUMAS) SELECT n FROM RESTO\");\n"
         "Ejecutar(\"SELECT name FROM sqlite_master WHERE type = 'table'\");\n"
         "Ejecutar(\"SELECT relname FROM pg_catalog.pg_class\");",
         {}},
        {"computed names and columns are not read",
         "Ejecutar(\"SELECT * FROM \" + tabla + \" WHERE Falta = 1\");\n"
         "Ejecutar(QStringLiteral(\"SELECT Codigo FROM L%1 WHERE Falta = ?\").arg(t));\n"
         "Ejecutar(\"UPDATE CLIENTE SET Nombre = ?, Importe\" + QString::number(n) + \" = 0\");\n"
         "Ejecutar(\"SELECT Falta FROM CLIENTE \" + joins + \" WHERE Codigo = 1\");",
         {}},
        {"comments and later areas' tables",
         "// SELECT x FROM FALTA\n/* DELETE FROM FALTA */\nEjecutar(\"SELECT Falta FROM PARTE\");",
         {}},
    };
    for (const TCasoPlantado& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        // The decoding must be UTF-8: read as Latin-1, the "ñ" of "Año" would become two
        // characters and the column would no longer match its definition.
        const QString fuente = QString::fromUtf8(caso.Fuente);
        const QStringList faltas = FaltasDeDefinicion(QStringLiteral("x.cpp"), UsosDeTablas(fuente),
                                                      definidas, posteriores);
        // Joining the lists compares text, order and number of messages at once, so an extra
        // message fails as surely as a missing one. An empty list joins to an empty string.
        EXPECT_EQ(faltas.join('\n').toStdString(), caso.Faltas.join('\n').toStdString());
    }
}

TEST(TablasDefinidasTest, EveryTableAndColumnTheProgramNamesIsDefined)
{
    const TTablasDefinidas definidas(GetArchivoCfgEstandar(CarpetaDefinicionesPrueba()));
    // The macro has to expand to a string literal, since it is pasted to "/src/" at compile time.
    // The closing "src/" also matters to the path cut further down.
    const QString raiz = QStringLiteral(TARVELO_SOURCE_DIR "/src/");
    QStringList faltas;
    // The set counts distinct table names, while the column total below counts repeated mentions
    // as well.
    QSet<QString> nombradas;
    qsizetype columnas = 0;
    // The iterator gives no sorted order, so messages may come in a different sequence from one
    // machine to another. The check below asks only that there are none.
    QDirIterator archivos(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (archivos.hasNext()) {
        QFile archivo(archivos.next());
        // An unreadable file ends the test at once; skipping it would hide whatever names it
        // holds.
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << qPrintable(archivo.fileName());
        const QList<TUsoTabla> usos = UsosDeTablas(QString::fromUtf8(archivo.readAll()));
        for (const TUsoTabla& uso : usos) {
            nombradas.insert(uso.Tabla);
            columnas += uso.Columnas.size();
        }
        // Stepping back four characters keeps "src/" in the reported path. With a root of
        // "/x/src/" (7 characters), mid(3) turns "/x/src/core/a.cpp" into "src/core/a.cpp".
        faltas << FaltasDeDefinicion(archivo.fileName().mid(raiz.size() - 4), usos, definidas,
                                     TablasDeAreasPosteriores());
    }
    // A reader that found nothing would pass too.
    EXPECT_GT(nombradas.size(), 150);
    // Both floors are strict and sit on totals for the whole tree. The table count alone would not
    // show that column reading had stopped, because a use may come with no columns.
    EXPECT_GT(columnas, 2000) << "columns read";
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join('\n'));
    // The check in the other direction: an excused table that has since gained a definition would
    // otherwise keep its later faults hidden.
    for (const QString& tabla : TablasDeAreasPosteriores())
        EXPECT_FALSE(definidas.Define(tabla))
            << qPrintable(tabla) << " is defined now: take it off the list";
}

} // namespace
