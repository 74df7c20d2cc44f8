#pragma once
// Driving the modal dialogs from a test: an action queued before the call runs on the dialog
// once it is on screen (inside its modal loop), types and clicks like a user would.

#include "core/dialogs/TStringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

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
                // A deadline: a window the action should have closed and did not would keep
                // its modal loop (and the test) waiting for ever.
                QTimer::singleShot(20000, ventana, [ventana] {
                    if (ventana->isVisible()) {
                        ADD_FAILURE() << "the window " << T::staticMetaObject.className()
                                      << " was still open 20 s after the test's action";
                        ventana->close();
                    }
                });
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
