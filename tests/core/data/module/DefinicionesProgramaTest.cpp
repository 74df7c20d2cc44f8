// Every table of the program's own definitions (DATABASE.TXT and every area's tables file, as the
// build installs them beside it) is created on both engines with all its columns and its primary
// key: a definition that one engine refuses (a reserved word, a width out of range, a key column
// missing) is found here, not by the first window that opens it.
#include "ModuloDatosAFixture.h"

#include "core/data/module/DefinicionTablas.h"
#include "platform/db/SqlCatalogue.h"

#include <QFile>

namespace
{

class DefinicionesPrograma : public ModuloDatosATest
{
protected:
    static QString Principal() { return CarpetaDefinicionesPrueba() + "/DATABASE.TXT"; }
    static QString Texto() { return GetArchivoCfg(Principal(), {}, {}); }
};

TEST_P(DefinicionesPrograma, EveryTableIsCreatedWithItsColumnsAndKey)
{
    const QString texto = Texto();
    EXPECT_EQ(ComprobarArchivoCfg(texto), QStringList());
    const QStringList tablas = GetTablasArchivoCfg(texto);
    ASSERT_FALSE(tablas.isEmpty());
    // Every area's file is read, not DATABASE.TXT alone.
    const QStringList areas = ArchivosTablasAreas(Principal());
    ASSERT_FALSE(areas.isEmpty());
    for (const QString& area : areas) {
        QFile archivo(area);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << qPrintable(area);
        const QStringList propias = GetTablasArchivoCfg(QString::fromUtf8(archivo.readAll()));
        EXPECT_FALSE(propias.isEmpty()) << qPrintable(area);
        for (const QString& tabla : propias)
            EXPECT_TRUE(tablas.contains(tabla)) << qPrintable(area + ": " + tabla);
    }
    for (const QString& tabla : tablas) {
        SCOPED_TRACE(tabla.toStdString());
        Tabla(tabla);
        if (HasFatalFailure())
            return;
        const TDefinicionTabla definicion = LeerDefinicionTabla(tabla, texto);
        TSqlConnection& conexion = EsTablaBaseDatosGeneral(tabla) ? General() : Empresa();
        const auto catalogo = TSqlCatalogue::Create(conexion);
        QStringList columnas;
        for (const TSqlColumnInfo& c : catalogo->Columns(tabla))
            columnas << c.name.toLower();
        for (const TColumnaDefinicion& c : definicion.Columnas)
            EXPECT_TRUE(columnas.contains(c.NombreSQL.toLower())) << qPrintable(c.NombreSQL);
        // A table the definition gives no key (one written by others, read whole) gets none.
        QStringList clave;
        for (const TSqlIndexInfo& indice : catalogo->Indexes(tabla))
            if (indice.primary)
                for (const QString& campo : indice.fields)
                    clave << campo.toLower();
        QStringList esperada;
        for (const QString& campo : definicion.ClavePrimaria())
            esperada << campo.toLower();
        EXPECT_EQ(clave, esperada);
    }
}

INSTANTIATE_FOR_ENGINES(DefinicionesPrograma);

} // namespace
