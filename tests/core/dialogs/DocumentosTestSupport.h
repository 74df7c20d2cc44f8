#pragma once
// The record documentation windows over real databases: the central data module and the
// framework form of the data-module fixture, the tables of the definition files that hang rows
// on any record (RESPDOC, CONFRESP, DOCUTRON, BLOBTAB) and the operators, and a record window
// that reopens the documents window for its current row as the record windows do.
#include "DialogosTestSupport.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/data/module/ModuloDatosAFixture.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTreeWidget>
#include "support/ReservaTablas.h"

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
        for (const char* tabla : {"RESPDOC", "CONFRESP", "DOCUTRON", "BLOBTAB", "OPERARIO"})
            CrearDeDefinicion(QString::fromLatin1(tabla));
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
        opciones.CarpetaDefiniciones = CarpetaDefinicionesPrueba();
        QString tabla = nombre;
        ASSERT_TRUE(CrearTablaDefinida(tabla, marco->Database->Conexion(), opciones));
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

// The documents window itself: user PEPE, the framework's dialogs installed, desktop openings
// recorded in `abiertos` instead of run, a private temporary folder, and every documents window
// closed at the end.
class VentanaDocumentosTest : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Usuarios({{"PEPE"}});
        CodigoUsuarioActivo = QStringLiteral("PEPE");
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        InstalarDialogosMarco(*modulo);
        abiertos.clear();
        modulo->AbrirArchivoEscritorio = [this](const QString& archivo) {
            abiertos << archivo;
            return true;
        };
        modulo->AbrirDireccion = [this](const QString& direccion) {
            abiertos << direccion;
            return true;
        };
    }

    void TearDown() override
    {
        // Deleting a window deletes its own top-level children (menus) too.
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfGENEDOCE*>(w))
                ventanas << w;
        for (const QPointer<QWidget>& w : ventanas)
            delete w.data();
        DocumentosTest::TearDown();
    }

    // An attachment stored directly, with whatever name and kind.
    void Adjunto(const QString& clave, const QString& id, const QString& nombre,
                 const QString& tipo, const QByteArray& contenido)
    {
        Sql("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre, "
            "FechaCreacion, HoraCreacion, Descripcion, Objeto) VALUES ('CLIENTE', ?, ?, ?, ?, ?, "
            "?, '', ?)",
            {clave, id, tipo, nombre, QDateTime(QDate(2024, 5, 6), QTime(0, 0)),
             QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12)), contenido});
    }

    QString Archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString path = QDir(temporal.Path()).filePath(nombre);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return path;
    }

    // The window for a record, as the record windows open it.
    TfGENEDOCE* Ventana(const QString& tabla, const QString& clave)
    {
        modulo->DocumentacionElectronica(tabla, clave);
        TfGENEDOCE* encontrada = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TfGENEDOCE*>(w))
                encontrada = v;
        return encontrada;
    }

    static void Seleccionar(QTreeWidget* lista, const QString& texto)
    {
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->text(0) == texto)
                lista->setCurrentItem(lista->topLevelItem(i));
        ASSERT_NE(lista->currentItem(), nullptr);
        ASSERT_EQ(lista->currentItem()->text(0), texto);
    }

    TTempFolder temporal;
    QStringList abiertos;
};
