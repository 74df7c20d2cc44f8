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
#include <gtest/gtest.h>

// A deadline: a window the action should have closed and did not would keep its modal loop
// (and the test) waiting for ever. The watch ends as soon as the window hides, so a window
// the program keeps and shows again later (the calculator) is not blamed for this showing.
inline void VigilarCierre(QWidget* ventana, const char* clase)
{
    auto* vigia = new QTimer(ventana);
    auto inicio = std::make_shared<QDeadlineTimer>(20000);
    vigia->setInterval(50);
    QObject::connect(vigia, &QTimer::timeout, [vigia, ventana, inicio, clase] {
        if (!ventana->isVisible()) {
            vigia->stop();
            vigia->deleteLater();
        } else if (inicio->hasExpired()) {
            vigia->stop();
            vigia->deleteLater();
            ADD_FAILURE() << "the window " << clase << " was still open 20 s after the test's action";
            ventana->close();
        }
    });
    vigia->start();
}

// Runs `accion` on the first visible top-level window of class T. A window that never shows
// fails the test after a few seconds instead of hanging it.
template <typename T> QPointer<QTimer> AlMostrar(std::function<void(T*)> accion)
{
    auto* timer = new QTimer;
    auto intentos = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, accion, intentos] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* ventana = qobject_cast<T*>(w); ventana && ventana->isVisible()) {
                timer->stop();
                timer->deleteLater();
                accion(ventana);
                VigilarCierre(ventana, T::staticMetaObject.className());
                return;
            }
        }
        if (++*intentos > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window " << T::staticMetaObject.className() << " never showed";
        }
    });
    timer->start();
    return timer;
}

// Stops an action that is no longer expected (the window must not show).
inline void Descartar(QPointer<QTimer> timer)
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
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
