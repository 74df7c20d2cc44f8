/*
 * Sets up the complete program in a temporary folder for each test and takes it down afterwards,
 * on SQLite or PostgreSQL. SetUp prepares the configuration, catches messages and termination
 * requests and starts a timer that closes modal windows, but it does not launch anything. A test
 * calls PrimerArranque first, and only then can it use General() and Empresa(), which go through
 * m_arranque. The configuration, the message hooks and the active company and user are global to
 * the process, so TearDown puts them back or clears them for the next test.
 */
#pragma once
// The whole program as a new user starts it, once per engine: every area registered as the
// executable registers them, the program-wide windows created in their order, and the main
// window shown, which logs the first administrator in through a session file and lands in
// company 1, made by this first start. No table is made by the test: whatever exists is what
// the program made.
#include "app/RegistroAreas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/AccesoUsuario.h"
#include "core/shell/mainwindow/ArranquePrograma.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "support/DefinicionesPrueba.h"
#include "support/PostgresTestServer.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

enum class TMotorPrograma { SQLite, PostgreSQL };

class TProgramaCompletoPrueba : public ::testing::TestWithParam<TMotorPrograma>
{
protected:
    void SetUp() override
    {
        // Copied before anything else, because the lines below change the global configuration in
        // place and TearDown restores it from this copy.
        m_anterior = ConfiguracionInicio();
        TConfiguracionInicio& cfg = ConfiguracionInicio();
        cfg.CarpetaDatos = m_carpeta.Path() + QLatin1Char('/');
        cfg.CarpetaPrograma = cfg.CarpetaDatos;
        cfg.CarpetaTemporal = m_carpeta.Path();
        cfg.ArchivoConfiguracion = m_carpeta.File("XOQWIN.INI");
        cfg.PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        cfg.AliasBaseDatosGeneral.clear();
        cfg.AliasBaseDatosModelo.clear();
        cfg.ClaveUsuarioSQL.clear();
        cfg.CodigoUsuarioInicio.clear();
        cfg.ClaveUsuarioInicio.clear();
        if (GetParam() == TMotorPrograma::PostgreSQL) {
            REQUIRE_POSTGRES(m_servidor);
            cfg.MotorBaseDatos = "PostgreSQL";
            cfg.NombreServidorSQL = m_servidor.host + ':' + QString::number(m_servidor.port);
            cfg.CodigoUsuarioSQL = m_servidor.user;
            cfg.Claves.insert("basedatospostgresql", m_servidor.database);
            cfg.AliasBaseDatosGeneral = TPostgresTestServer::UniqueSchemaName("tvgen");
            cfg.AliasBaseDatosModelo = TPostgresTestServer::UniqueSchemaName("tvmod");
            // Noted for TearDown to drop. The third name is the model schema's with a 1 after it,
            // for the company 1 that the first start makes.
            m_esquemas << cfg.AliasBaseDatosGeneral << cfg.AliasBaseDatosModelo
                       << cfg.AliasBaseDatosModelo + "1";
        } else {
            cfg.MotorBaseDatos = "SQLite";
        }
        TMensajeria::Instance().SetSink(&m_mensajes);
        TMensajeria::Instance().SetTerminationHook([this] { ++m_terminaciones; });
        // SetUp runs for every test, but the areas are registered for the whole process, so the
        // static initialiser lets this happen once.
        static const bool registradas = [] {
            RegistrarAreas();
            return true;
        }();
        Q_UNUSED(registradas);
        CodigoEmpresaActiva = 0;
        CodigoUsuarioActivo.clear();
        // Nobody sits at the screen: a modal window (a report shown at start, a dialog a
        // window opens) is closed as soon as it shows, and what it said is kept.
        m_vigia.setInterval(20);
        QObject::connect(&m_vigia, &QTimer::timeout, [this] { CerrarModal(); });
        m_vigia.start();
    }

    void CerrarModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QString texto;
        for (const QLabel* l : modal->findChildren<QLabel*>())
            texto += l->text() + ' ';
        for (const QTextEdit* t : modal->findChildren<QTextEdit*>())
            texto += t->toPlainText() + ' ';
        for (const QPlainTextEdit* t : modal->findChildren<QPlainTextEdit*>())
            texto += t->toPlainText() + ' ';
        // The texts were gathered while the window was still there. Runs of blanks are reduced to
        // one, and at most 400 characters are kept.
        m_dialogos << QStringLiteral("%1 \"%2\": %3")
                          .arg(QString::fromLatin1(modal->metaObject()->className()),
                               modal->windowTitle(), texto.simplified().left(400));
        // reject() ends a dialog's exec() as Cancel would, so the program goes on as if the user
        // had declined. Only one window is closed per tick, and any modal window beneath it waits
        // for the next.
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
    }

    void TearDown() override
    {
        // Stopped first, so that no tick closes a window while the program is being taken apart.
        m_vigia.stop();
        // The schemas are dropped while the program's own connection is still open, so this comes
        // before m_arranque is reset. A test that ended before PrimerArranque has no m_arranque
        // and skips the step.
        if (TfGENEINIC* marco = m_arranque ? m_arranque->Marco() : nullptr;
            marco && GetParam() == TMotorPrograma::PostgreSQL && marco->DatabaseGeneral->Connected()) {
            TSqlConnection& general = marco->DatabaseGeneral->Conexion();
            general.ExecuteNative("SET client_min_messages TO warning");
            general.ExecuteNative(m_servidor.DropSchemasStatement(m_esquemas));
        }
        if (EntornoVentanas().AreaMDI)
            EntornoVentanas().AreaMDI->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_arranque.reset();
        delete ModuloDatos;
        qputenv(kVariableArchivoSesion, QByteArray());
        // The sink is a member and the hook captures this fixture, so both must be let go before
        // the fixture is destroyed.
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
        ConfiguracionInicio() = m_anterior;
        CodigoEmpresaActiva = 0;
        CodigoUsuarioActivo.clear();
    }

    // The first start: databases, EMPRESA with company 1, the administrator's log-in.
    void PrimerArranque()
    {
        const QString sesion = m_carpeta.File("sesion.txt");
        ASSERT_TRUE(EscribirArchivoSesion(sesion, {QStringLiteral("ADMIN"), QString()}));
        qputenv(kVariableArchivoSesion, sesion.toUtf8());
        m_arranque = std::make_unique<TArranquePrograma>();
        ASSERT_TRUE(m_arranque->Iniciar(false)) << Mensajes().toStdString();
        m_arranque->Principal()->show();
        // Waits with events running, since the log-in happens after the window is shown. A
        // termination request also ends the wait, so a start that gave up does not use the whole
        // minute, and the assertion below tells the two apart.
        QTRY_VERIFY_WITH_TIMEOUT(m_arranque->Principal()->SesionIniciada() || m_terminaciones > 0,
                                 60000);
        ASSERT_TRUE(m_arranque->Principal()->SesionIniciada()) << Mensajes().toStdString();
        ASSERT_EQ(CodigoEmpresaActiva, 1);
        // Modal windows met during the start are reported, not counted as failures, and then
        // forgotten, so the list holds just what appears later.
        for (const QString& d : m_dialogos)
            std::cout << "[arranque] ventana modal cerrada por la prueba: " << d.toStdString()
                      << std::endl;
        m_dialogos.clear();
    }

    TSqlConnection& General() { return m_arranque->Marco()->DatabaseGeneral->Conexion(); }
    TSqlConnection& Empresa() { return m_arranque->Marco()->Database->Conexion(); }

    // Meant for a position taken from Shown().size() before a step. If nothing was shown since,
    // the result is empty, which tests compare with "".
    std::string MensajesDesde(qsizetype desde) const
    {
        QString texto;
        const auto& mostrados = m_mensajes.Shown();
        for (qsizetype i = desde; i < mostrados.size(); ++i)
            texto += mostrados[i].kind + ": " + mostrados[i].text + '\n';
        return texto.toStdString();
    }
    QString Mensajes() const { return QString::fromStdString(MensajesDesde(0)); }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the program
    // held by m_arranque, declared last.
    TTempFolder m_carpeta;
    TConfiguracionInicio m_anterior;
    TPostgresTestServer m_servidor;
    THeadlessMessageSink m_mensajes;
    int m_terminaciones = 0;
    QStringList m_esquemas;
    QStringList m_dialogos;
    QTimer m_vigia;
    std::unique_ptr<TArranquePrograma> m_arranque;
};

inline std::string NombreMotorPrograma(const ::testing::TestParamInfo<TMotorPrograma>& info)
{
    return info.param == TMotorPrograma::SQLite ? "SQLite" : "PostgreSQL";
}
