// Every table of the program's own definition file is created on both engines with all its
// columns and its primary key: a definition that one engine refuses (a reserved word, a width
// out of range, a key column missing) is found here, not by the first window that opens it.
#include "ModuloDatosAFixture.h"

#include "core/data/module/DefinicionTablas.h"
#include "platform/db/SqlCatalogue.h"

#include <QFile>

namespace
{

class DefinicionesPrograma : public ModuloDatosATest
{
protected:
    static QString Texto()
    {
        QFile archivo(QStringLiteral(TARVELO_SOURCE_DIR "/data/DATABASE.TXT"));
        EXPECT_TRUE(archivo.open(QIODevice::ReadOnly));
        return QString::fromUtf8(archivo.readAll());
    }
};

TEST_P(DefinicionesPrograma, EveryTableIsCreatedWithItsColumnsAndKey)
{
    const QString texto = Texto();
    const QStringList tablas = GetTablasArchivoCfg(texto);
    ASSERT_FALSE(tablas.isEmpty());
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
        const auto indices = catalogo->Indexes(tabla);
        ASSERT_FALSE(indices.isEmpty());
        QStringList clave;
        for (const QString& campo : indices.first().fields)
            clave << campo.toLower();
        QStringList esperada;
        for (const QString& campo : definicion.ClavePrimaria())
            esperada << campo.toLower();
        EXPECT_EQ(clave, esperada);
    }
}

INSTANTIATE_FOR_ENGINES(DefinicionesPrograma);

} // namespace
