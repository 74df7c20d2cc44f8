#pragma once
// Driving the modal dialogs from a test: an action queued before the call runs on the dialog
// once it is on screen (inside its modal loop), types and clicks like a user would.

#include "core/dialogs/TStringGrid.h"
#include "platform/ui/UiPrueba.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/ProgramaFalso.h"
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

// Runs `accion` on the first visible top-level window of class T (see AlAparecer).
template <typename T> QPointer<QTimer> AlMostrar(std::function<void(T*)> accion)
{
    return AlAparecer([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                      [accion = std::move(accion)](QWidget* w) { accion(static_cast<T*>(w)); },
                      T::staticMetaObject.className());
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
        visor.write(GuionQueAnotaArgumentos(Salida()).toUtf8());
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
    // The arguments of the viewer's run, once it has finished writing them.
    QStringList Recibidos() const { return ArgumentosAnotados(Salida()); }

private:
    TTempFolder m_bin, m_programa;
    QByteArray m_path;
    TConfiguracionInicio m_configuracion;
};
