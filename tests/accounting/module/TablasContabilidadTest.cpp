// Every table of the accounting area's tables file is created on both engines with its
// columns and primary key, and the journal lines get their indexes by account and date and by
// document.
#include "accounting/ContabilidadFixture.h"

#include "core/data/module/DefinicionTablas.h"
#include "platform/db/SqlCatalogue.h"

#include <QFile>

class TablasContabilidad : public ContabilidadTest
{
};

TEST_P(TablasContabilidad, SeCreanConSusColumnasYClaves)
{
    QFile archivo(QStringLiteral(TARVELO_SOURCE_DIR "/src/accounting/TABLAS.TXT"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(archivo.readAll());
    const QStringList tablas = GetTablasArchivoCfg(texto);
    EXPECT_EQ(tablas.size(), 15);
    for (const QString& tabla : tablas) {
        SCOPED_TRACE(tabla.toStdString());
        Tabla(tabla);
        const TDefinicionTabla d = LeerDefinicionTabla(tabla, texto);
        const auto catalogo = TSqlCatalogue::Create(Empresa());
        QStringList columnas;
        for (const TSqlColumnInfo& c : catalogo->Columns(tabla))
            columnas << c.name.toLower();
        EXPECT_EQ(columnas.size(), d.Columnas.size());
        for (const TColumnaDefinicion& c : d.Columnas)
            EXPECT_TRUE(columnas.contains(c.NombreSQL.toLower())) << qPrintable(c.NombreSQL);
    }
    QStringList indices;
    for (const auto& i : TSqlCatalogue::Create(Empresa())->Indexes("APUNTE"))
        indices << i.fields.join(';').toLower();
    EXPECT_TRUE(indices.contains("ejercicio;codigocuenta;fecha")) << qPrintable(indices.join(' '));
    EXPECT_TRUE(indices.contains("numerodocumento")) << qPrintable(indices.join(' '));
}

INSTANTIATE_FOR_ENGINES(TablasContabilidad);
