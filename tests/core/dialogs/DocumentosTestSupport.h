#pragma once
// The record documentation windows over real databases: the central data module and the
// framework form of the data-module fixture, the tables of the definition files that hang rows
// on any record (RESPDOC, CONFRESP, DOCUTRON, BLOBTAB), the operators, and a record window that
// reopens the documents window for its current row as the record windows do.
#include "DialogosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"

class DocumentosTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        CodigoUsuarioActivo = QStringLiteral("PEPE");
        for (const char* tabla : {"RESPDOC", "CONFRESP", "DOCUTRON", "BLOBTAB"})
            CrearDeDefinicion(QString::fromLatin1(tabla));
        Crear("OPERARIO", {"Codigo int", "Nombre varchar(40)", "CodigoUsuario varchar(20)"},
              {"Codigo"});
    }

    void TearDown() override
    {
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        ModuloDatosATest::TearDown();
    }

    void CrearDeDefinicion(const QString& nombre)
    {
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        QString tabla = nombre;
        ASSERT_TRUE(CreacionTablaOK(tabla, marco->Database->Conexion(), {}, -1, opciones));
    }

    TSqlResult Sql(const QString& sql, const QVariantList& valores = {})
    {
        TSqlResult r = marco->Database->Conexion().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }

    void Operario(int codigo, const QString& nombre, const QString& usuario)
    {
        Sql("INSERT INTO OPERARIO (Codigo, Nombre, CodigoUsuario) VALUES (?, ?, ?)",
            {codigo, nombre, usuario});
    }

    bool Mostrado(const QString& kind, const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.kind == kind && e.text == texto)
                return true;
        return false;
    }
};

// A record window: Table1 on a table of the company database, and the menu operation that
// asks for the documents of the current row.
class TfPruebaFicha : public TForm
{
    Q_OBJECT
public:
    explicit TfPruebaFicha(const QString& tabla)
    {
        SetName(QStringLiteral("fPRUEBFICH"));
        Table1 = new TXOQTable(this);
        Table1->SetName(QStringLiteral("Table1"));
        Table1->SetTableName(tabla);
        DocumentacionElectronica1 =
            new TMenuItem(this, QStringLiteral("&Documentación Electrónica..."));
        DocumentacionElectronica1->SetName(QStringLiteral("DocumentacionElectronica1"));
    }
    TXOQTable* Table1;
    TMenuItem* DocumentacionElectronica1;
    int Llamadas = 0;

    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* = nullptr)
    {
        ++Llamadas;
        ModuloDatos->DocumentacionElectronica(
            Table1->TableName(),
            TModuloDatos::TextoClaveRegistro(Table1->DataSet(), Table1->IndexFieldCount()));
    }
};
