#pragma once
// A sample data window over real databases (SQLite, and PostgreSQL when available): the
// framework form and the central data module of the data-module fixture, and a window with a
// keyed table on DOCUM, its data source, a data edit, a grid and the add and delete buttons.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/TraduccionForm.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QPointer>

class TVentanaPrueba : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        marco->ConfigurarForm = [this](QObject* s) { ConfigurarForm(*marco, s); };
        marco->SetInternacionalizacion = [](QObject* s) { SetInternacionalizacion(s); };
        configuracionVentana = ConfiguracionInicio();
        Crear("DOCUM",
              {"Codigo varchar(10)", "Nombre varchar(40)", "Importe float", "Cantidad int",
               "Fecha datetime"},
              {"Codigo"});
    }

    void TearDown() override
    {
        delete ventana.data();
        if (marco)
            ConfiguracionInicio() = configuracionVentana;
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }

    // The general parameters with one parameter set (the data module reads them again).
    void ParametroGeneral(const QString& campo, const QString& valor)
    {
        Tabla("PARAGENE");
        Empresa().Execute("DELETE FROM PARAGENE");
        const TSqlResult r = Empresa().Execute(
            "INSERT INTO PARAGENE (IdRegistro, " + campo + ") VALUES (1, ?)", {valor});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        modulo->ParamGeneralesAfterPost();
    }

    void Filas(const QStringList& codigos)
    {
        for (const QString& c : codigos)
            ASSERT_TRUE(Empresa()
                            .Execute("INSERT INTO DOCUM (Codigo, Nombre, Importe, Cantidad) "
                                     "VALUES (?, ?, ?, 1)",
                                     {c, "Nombre " + c, 10.0})
                            .ok);
    }

    // The sample window "fPRUEBAS"; its tables are not open yet.
    void CrearVentana(const QString& caption = "Documentos")
    {
        ventana = new TForm;
        ventana->setObjectName("fPRUEBAS");
        ventana->SetCaption(caption);
        tabla = new TXOQTable(ventana);
        tabla->setObjectName("Table1");
        tabla->SetDatabaseName(marco->Database->DatabaseName());
        tabla->SetTableName("DOCUM");
        fuente = new TXOQDataSource(ventana);
        fuente->setObjectName("DataSource1");
        fuente->SetTabla(tabla);
        edicion = new TDBEdit(ventana);
        edicion->setObjectName("DBEditNombre");
        edicion->SetDataSource(fuente);
        edicion->SetDataField("Nombre");
        rejilla = new TDBGrid(ventana);
        rejilla->setObjectName("DBGrid1");
        rejilla->SetDataSource(fuente);
        agregar = new TButton(ventana, "Agregar");
        agregar->setObjectName("pbAgregar");
        agregar->OnClick = [this](QObject*) { Intentar([this] { tabla->Append(); }); };
        eliminar = new TButton(ventana, "Eliminar");
        eliminar->setObjectName("pbEliminar");
        eliminar->OnClick = [this](QObject*) { Intentar([this] { tabla->Delete(); }); };
        ventana->OnClose = [](QObject*, TCloseAction& accion) { accion = TCloseAction::caFree; };
    }

    // What a window's button does with an error: it is remembered (the window shows it).
    void Intentar(const std::function<void()>& paso)
    {
        try {
            paso();
        } catch (const std::exception& e) {
            errores << QString::fromUtf8(e.what());
        }
    }

    QVariant Valor(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    TConfiguracionInicio configuracionVentana;
    QPointer<TForm> ventana;
    TXOQTable* tabla = nullptr;
    TXOQDataSource* fuente = nullptr;
    TDBEdit* edicion = nullptr;
    TDBGrid* rejilla = nullptr;
    TButton* agregar = nullptr;
    TButton* eliminar = nullptr;
    QStringList errores;
};
