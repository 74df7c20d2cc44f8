/*
 * Gives each main window test its own temporary data folder, process-wide settings pointed at it,
 * a sink that records messages, and a framework form with a main window that has not been shown
 * yet. Tests register their fakes and write the session file first, then call FormShow, because
 * log-in and module creation happen there. The fakes add their names to one shared list as they
 * are constructed, which makes creation order visible. Configuration, registry, sink and active
 * user are global state, so SetUp resets what a test depends on and TearDown takes apart what it
 * built.
 */
#pragma once
// The framework form on a fresh SQLite data folder, the main window, scripted messages and a
// session file for the log-in; fake area windows and data modules registered by class.
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/AccesoUsuario.h"
#include "core/shell/mainwindow/ActivacionPrincipal.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Form.h"
#include "support/DefinicionesPrueba.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

// Records the order in which fake modules and windows are created.
inline QStringList& OrdenCreacion()
{
    // A static inside an inline function is a single object for the whole program, so every source
    // file that includes this header shares the list.
    static QStringList orden;
    return orden;
}

class TModuloPrueba : public QObject
{
public:
    TModuloPrueba(const QString& clase, QObject* owner)
        : QObject(owner)
    {
        setObjectName(clase);
        OrdenCreacion() << clase;
    }
};

// Stands in for an area's window. Its close action is caFree, so Close destroys it and it
// disappears from the main window's children.
class TVentanaPrueba : public TForm
{
public:
    TVentanaPrueba(const QString& nombre, QWidget* parent)
        : TForm(parent)
    {
        setObjectName(nombre);
        SetCaption(nombre);
        OrdenCreacion() << nombre;
        OnClose = [](QObject*, TCloseAction& a) { a = TCloseAction::caFree; };
    }
};

inline void RegistrarModuloPrueba(const QString& clase,
                                  TMomentoModulo momento = TMomentoModulo::ConLosDemas)
{
    // The registry keeps this factory for later, so the class name is captured by value.
    TRegistroClases::Instance().RegistrarModulo(
        clase, [clase](QObject* owner) { return new TModuloPrueba(clase, owner); }, momento);
}

inline void RegistrarVentanaPrueba(const QString& clase)
{
    // mid(1) drops the leading T, so "TfFACTALBA" creates a window named "fFACTALBA".
    TRegistroClases::Instance().RegistrarVentana(
        clase, [clase](QWidget* p) { return new TVentanaPrueba(clase.mid(1), p); });
}

class TVentanaPrincipalPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first change, so TearDown can put back the whole configuration at once.
        m_anterior = ConfiguracionInicio();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        // The data and program folders carry a trailing slash and the temporary folder does not,
        // the same form that LeerConfiguracionInicio produces.
        cfg.CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        cfg.CarpetaPrograma = cfg.CarpetaDatos;
        cfg.CarpetaTemporal = m_carpeta.Path();
        cfg.ArchivoConfiguracion = m_carpeta.File("XOQWIN.INI");
        // The definitions as installed beside the program, the areas' tables files included.
        cfg.PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        cfg.AliasBaseDatosGeneral.clear();
        cfg.AliasBaseDatosModelo.clear();
        cfg.ClaveUsuarioSQL.clear();
        cfg.MotorBaseDatos = "SQLite";
        cfg.CodigoUsuarioInicio.clear();
        cfg.ClaveUsuarioInicio.clear();
        // Records the new look's notice as settled, so it does not appear among the messages a
        // test examines.
        cfg.NotificacionesUsuario = "Tema,";
        cfg.ModalidadInterfazOperativa = "Tabulada";
        // Attached before the framework form is created, so messages from its creation are
        // recorded too.
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().SetTerminationHook([this] { ++m_terminaciones; });
        TransaccionEnCurso = TransaccionConError = false;
        CodigoEmpresaActiva = 0;
        CodigoUsuarioActivo.clear();
        MainFormActivated = false;
        OrdenCreacion().clear();
        m_marco = std::make_unique<TfGENEINIC>();
        m_marco->FormCreate();
        // On failure SetUp stops here and m_ventana stays null; a derived SetUp must check for
        // that before using it.
        ASSERT_TRUE(m_marco->InicioCorrecto);
        m_ventana = std::make_unique<TfKMUVMENU>();
        m_ventana->Terminar = [this] { ++m_terminaciones; };
    }

    // Takes things apart in reverse order of dependence: window, data module, fake modules, and
    // the framework form last, since it owns the database connections.
    void TearDown() override
    {
        m_ventana.reset();
        delete ModuloDatos;
        // The children are copied first because deleting one changes the list being walked.
        // QPointer turns null if a fake is destroyed along with another, and deleting null does
        // nothing.
        QList<QPointer<QObject>> hijos;
        for (QObject* hijo : qApp->children())
            if (dynamic_cast<TModuloPrueba*>(hijo))
                hijos << hijo;
        qDeleteAll(hijos);
        // Removes just the classes registered through Ventana and Modulo. A class registered twice
        // is listed twice, so Eliminar is also called for one already gone.
        for (const QString& c : m_clases)
            TRegistroClases::Instance().Eliminar(c);
        m_marco.reset();
        qputenv(kVariableArchivoSesion, QByteArray());
        // The sink is a member of this fixture, and the global messaging object must not keep a
        // pointer to it after the test.
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
        ConfiguracionInicio() = m_anterior;
        CodigoEmpresaActiva = 0;
    }

    // The next log-in answers with this user and password.
    void Sesion(const QString& usuario, const QString& clave = {})
    {
        const QString ruta = m_carpeta.File("sesion.txt");
        ASSERT_TRUE(EscribirArchivoSesion(ruta, {usuario, clave}));
        qputenv(kVariableArchivoSesion, ruta.toUtf8());
    }

    TSqlConnection& General() { return m_marco->DatabaseGeneral->Conexion(); }

    // A new installation: the first administrator logs in and lands in company 1.
    bool PrimerInicio()
    {
        Sesion("ADMIN");
        return m_ventana->FormShow();
    }

    // Runs on the general database, where USUARIO and EMPRESA live, and not on the active
    // company's. It returns void because ASSERT_TRUE needs that.
    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        const TSqlResult r = General().Execute(sql, valores);
        ASSERT_TRUE(r.ok) << r.error.toStdString() << " " << sql.toStdString();
    }

    void Ventana(const QString& clase)
    {
        RegistrarVentanaPrueba(clase);
        m_clases << clase;
    }
    void Modulo(const QString& clase, TMomentoModulo momento = TMomentoModulo::ConLosDemas)
    {
        RegistrarModuloPrueba(clase, momento);
        m_clases << clase;
    }

    // Looks for part of a message, so a test can name the decisive words without the whole text.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : m_mensajes.Shown())
            if (e.text.contains(texto))
                return true;
        return false;
    }

    // Declared first and therefore destroyed last, after the forms that hold databases open inside
    // the folder.
    TTempFolder m_carpeta;
    TConfiguracionInicio m_anterior;
    THeadlessMessageSink m_mensajes;
    int m_terminaciones = 0;
    QStringList m_clases;
    std::unique_ptr<TfGENEINIC> m_marco;
    std::unique_ptr<TfKMUVMENU> m_ventana;
};
