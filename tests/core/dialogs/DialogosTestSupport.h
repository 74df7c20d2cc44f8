#pragma once
// Driving the modal dialogs from a test: an action queued before the call runs on the dialog
// once it is on screen (inside its modal loop), types and clicks like a user would.

#include "core/dialogs/TStringGrid.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

// How long an action waits for its window, and a window the action should have closed stays
// open, before the test fails: far beyond what a loaded machine takes, and well within the
// deadline of the whole test.
inline constexpr int kPlazoVentanaMs = 60000;

// A deadline: a window the action should have closed and did not would keep its modal loop
// (and the test) waiting for ever. The watch ends as soon as the window hides, so a window
// the program keeps and shows again later (the calculator) is not blamed for this showing.
inline void VigilarCierre(QWidget* ventana, const char* clase)
{
    auto* vigia = new QTimer(ventana);
    auto inicio = std::make_shared<QDeadlineTimer>(kPlazoVentanaMs);
    vigia->setInterval(50);
    QObject::connect(vigia, &QTimer::timeout, [vigia, ventana, inicio, clase] {
        if (!ventana->isVisible()) {
            vigia->stop();
            vigia->deleteLater();
        } else if (inicio->hasExpired()) {
            vigia->stop();
            vigia->deleteLater();
            ADD_FAILURE() << "the window " << clase << " was still open "
                          << kPlazoVentanaMs / 1000 << " s after the test's action";
            ventana->close();
        }
    });
    vigia->start();
}

// The actions of AlMostrar still waiting for their window. A test that ends with one waiting
// fails: that action's checks never ran. A waiting action never outlives its test either, so it
// cannot act on (or fail) a later test's window.
class TAccionesPendientes : public ::testing::EmptyTestEventListener
{
public:
    // The one list of the program, listening to the end of every test from its first use.
    static TAccionesPendientes& Lista()
    {
        static TAccionesPendientes* lista = [] {
            auto* l = new TAccionesPendientes;
            ::testing::UnitTest::GetInstance()->listeners().Append(l); // GoogleTest owns it
            return l;
        }();
        return *lista;
    }

    void Anotar(QTimer* accion, const char* clase) { m_pendientes.push_back({accion, clase}); }

    // Stops an action: it waits no more.
    static void Terminar(QTimer* accion)
    {
        accion->stop();
        accion->deleteLater();
    }

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        // After every other part of the test: the failure is the test's (GoogleTest tells the
        // listeners appended last first, before its printer writes the test's result).
        const auto pendientes = std::exchange(m_pendientes, {});
        for (const auto& [accion, clase] : pendientes) {
            if (!accion || !accion->isActive())
                continue;
            Terminar(accion);
            if (!info.result()->Skipped())
                ADD_FAILURE() << "the window " << clase
                              << " never showed before the test ended: its action never ran";
        }
    }

private:
    std::vector<std::pair<QPointer<QTimer>, const char*>> m_pendientes;
};

// Runs `accion` on the first visible top-level window of class T. A window that does not show
// within the deadline fails the test and the modal window showing instead (if any) is closed,
// so that the test ends instead of hanging; so does the end of the test with the action still
// waiting.
template <typename T> QPointer<QTimer> AlMostrar(std::function<void(T*)> accion)
{
    const char* clase = T::staticMetaObject.className();
    auto* timer = new QTimer;
    auto plazo = std::make_shared<QDeadlineTimer>(kPlazoVentanaMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, accion, plazo, clase] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* ventana = qobject_cast<T*>(w); ventana && ventana->isVisible()) {
                TAccionesPendientes::Terminar(timer);
                accion(ventana);
                VigilarCierre(ventana, clase);
                return;
            }
        }
        if (plazo->hasExpired()) {
            TAccionesPendientes::Terminar(timer);
            ADD_FAILURE() << "the window " << clase << " did not show within "
                          << kPlazoVentanaMs / 1000 << " s";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
    TAccionesPendientes::Lista().Anotar(timer, clase);
    return timer;
}

// Stops an action that is no longer expected (the window must not show).
inline void Descartar(QPointer<QTimer> timer)
{
    if (timer)
        TAccionesPendientes::Terminar(timer);
}

inline void TeclearIndice(QAbstractItemView* vista, const QModelIndex& indice, const QString& texto,
                          bool esperarCommit = true);

// Types a text into a value cell of a string grid through the cell's editor.
inline void TeclearCelda(QTableWidget* grid, int fila, int columna, const QString& texto)
{
    TeclearIndice(grid, grid->model()->index(fila, columna), texto);
}

// Types a text into the cell of any item view through the editor the view opens for it
// (moving to the cell may open it already).
inline void TeclearIndice(QAbstractItemView* vista, const QModelIndex& indice, const QString& texto,
                          bool esperarCommit)
{
    vista->setCurrentIndex(indice);
    if (!vista->indexWidget(indice))
        vista->edit(indice);
    auto* editor = qobject_cast<QLineEdit*>(vista->indexWidget(indice));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    // Enter commits the text in a queued call; a data grid's window takes the open editor's
    // text itself when accepted.
    if (esperarCommit) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

inline void Pulsar(QAbstractButton* boton)
{
    QTest::mouseClick(boton, Qt::LeftButton);
}

// A help viewer first on the PATH that writes the arguments it was given, one per line, and a
// help file in the program folder; both go away with the object.
class VisorAyudaPrueba
{
public:
    VisorAyudaPrueba()
        : m_path(qgetenv("PATH"))
        , m_configuracion(ConfiguracionInicio())
    {
        QFile visor(m_bin.File("xchm"));
        visor.open(QIODevice::WriteOnly);
        // Only shell built-ins: the PATH holds nothing but this folder.
        visor.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                     Salida() + "'\necho fin >> '" + Salida() + "'\n")
                        .toUtf8());
        visor.close();
        visor.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner);
        qputenv("PATH", m_bin.Path().toUtf8());
        ConfiguracionInicio().CarpetaPrograma = m_programa.Path() + "/";
        ConfiguracionInicio().CarpetaTemporal.clear();
        QFile chm(Chm());
        chm.open(QIODevice::WriteOnly);
        chm.write("ITSF");
    }
    ~VisorAyudaPrueba()
    {
        qputenv("PATH", m_path);
        ConfiguracionInicio() = m_configuracion;
    }
    QString Chm() const { return m_programa.File("XOQWIN.CHM"); }
    QString Salida() const { return m_bin.File("args.txt"); }
    // The arguments of the viewer's run (waits at most 5 s for it to finish writing).
    QStringList Recibidos() const
    {
        QDeadlineTimer plazo(5000);
        QStringList lineas;
        while (lineas.value(lineas.size() - 1) != "fin" && !plazo.hasExpired()) {
            QTest::qWait(20);
            QFile f(Salida());
            if (f.open(QIODevice::ReadOnly))
                lineas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        }
        lineas.removeAll("fin");
        return lineas;
    }

private:
    TTempFolder m_bin, m_programa;
    QByteArray m_path;
    TConfiguracionInicio m_configuracion;
};
