// Every window the program registers opens on a company made by the first start, as the main
// window opens it by class name, on both engines: no error or warning message, no message
// naming a missing table, no incident recorded, and at 1366 x 768 every command of its
// toolbars shows whole or sits in the toolbar's "»" menu. Questions a window asks on opening are answered
// with their proposed answer, and a modal dialog it opens is closed, both listed in the test's
// output.
#include "ProgramaCompletoTestSupport.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "support/MotorWebPrueba.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <iostream>

namespace
{

// The windows that show web pages need the browser engine's settings before the application
// starts (as the program's main sets them).
const bool kEntornoMotorWeb = PrepararMotorWebPrueba();

// A failure text of any message kind: the texts by which the data layer reports a table or
// column that does not exist.
bool NombraObjetoInexistente(const QString& texto)
{
    return texto.contains(QStringLiteral("no es válido")) ||
           texto.contains(QLatin1String("no such table")) ||
           texto.contains(QLatin1String("does not exist"));
}

// Windows whose opening by class name alone says something by design: the message is
// expected (and required), never a failure.
struct TAvisoEsperado {
    const char* Clase;
    const char* Mensaje;
    const char* Motivo;
};
const TAvisoEsperado kAvisosEsperados[] = {
    {"TfGENEWCRM", "A: ¡ La Url no es correcta !",
     "the web CRM page is opened by its caller with the address to show; with none it warns and "
     "closes"},
};

QString AvisoEsperado(const QString& clase)
{
    for (const TAvisoEsperado& a : kAvisosEsperados)
        if (clase == QLatin1String(a.Clase))
            return QString::fromUtf8(a.Mensaje);
    return {};
}

// The part of a widget the screen shows: its rectangle cut by every parent's up to its window.
QRect ParteVisible(const QWidget* w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return r;
}

// Whether a widget sits in a toolbar (a panel that lays its controls out by alignment) and
// not in a scrolled area, whose scroll bars reach it.
bool EnBarra(const QWidget* w, const QWidget* ventana)
{
    bool barra = false;
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return false;
        barra = barra || dynamic_cast<TAlignLayout*>(p->layout());
    }
    return barra;
}

class TodasLasVentanas : public TProgramaCompletoPrueba
{
protected:
    // The window as the user sees it maximised in a main window of 1366 x 768: the commands of
    // its toolbars that neither show whole nor sit behind a "»".
    QStringList ComandosInalcanzables(TForm* ventana)
    {
        QStringList fallos;
        QWidget* marco = ventana->Marco();
        if (!marco->isVisible())
            return fallos;
        m_arranque->Principal()->resize(1366, 768);
        if (qobject_cast<QMdiSubWindow*>(marco))
            marco->showMaximized();
        else
            marco->resize(qMin(marco->width(), 1366), qMin(marco->height(), 768));
        AtenderEventos();
        QSet<const QAbstractButton*> enMenu;
        for (const QToolButton* mas : ventana->findChildren<QToolButton*>(QStringLiteral("pbMasComandos")))
            for (const QAbstractButton* b : BotonesDesbordados(mas->parentWidget()))
                enMenu.insert(b);
        const QRect pantalla(m_arranque->Principal()->mapToGlobal(QPoint(0, 0)), QSize(1366, 768));
        for (const QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !(qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b)) ||
                !EnBarra(b, ventana) || enMenu.contains(b))
                continue;
            const QRect entero(b->mapToGlobal(QPoint(0, 0)), b->size());
            if ((ParteVisible(b) & pantalla) != entero || b->width() < qMin(b->sizeHint().width(), b->maximumWidth()))
                fallos << QStringLiteral("a 1366 x 768 no se alcanza el comando %1 \"%2\"")
                              .arg(b->objectName(), b->text().isEmpty() ? b->toolTip() : b->text());
        }
        return fallos;
    }

    // Events posted by the window's opening (deferred handlers, timers at 0) are run.
    static void AtenderEventos()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }

    int UltimaIncidencia()
    {
        const TSqlResult r = General().Execute("SELECT MAX(NumeroIncidencia) FROM INCAPLIC");
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
    }

    QStringList IncidenciasDesde(int numero)
    {
        const TSqlResult r = General().Execute(
            "SELECT Descripcion, Condiciones FROM INCAPLIC WHERE NumeroIncidencia > ?", {numero});
        QStringList textos;
        for (const auto& fila : r.rows)
            textos << fila[0].toString() + " | " + fila[1].toString();
        return textos;
    }

    // Opens one window, answers what it asks, and closes it; the faults found, one per line.
    QStringList AbrirVentana(const QString& clase)
    {
        QStringList fallos;
        const qsizetype antes = m_mensajes.Shown().size();
        const int incidencia = UltimaIncidencia();
        m_dialogos.clear();
        QPointer<TForm> ventana;
        try {
            TForm* creada = nullptr;
            LlamarPrograma(clase, creada, clase.mid(1), QStringLiteral("Create"));
            ventana = creada;
            AtenderEventos();
        } catch (const std::exception& e) {
            fallos << QStringLiteral("excepción al abrir: ") + QString::fromUtf8(e.what());
        }
        for (const QString& d : m_dialogos)
            std::cout << "[" << clase.toStdString() << "] ventana modal cerrada por la prueba: "
                      << d.toStdString() << std::endl;
        const auto& mostrados = m_mensajes.Shown();
        for (qsizetype i = antes; i < mostrados.size(); ++i) {
            const auto& m = mostrados[i];
            if (m.kind == "C" || m.kind == "P") {
                std::cout << "[" << clase.toStdString() << "] pregunta contestada: "
                          << m.text.toStdString() << std::endl;
                continue;
            }
            if (m.kind == "E" || m.kind == "A" || NombraObjetoInexistente(m.text))
                fallos << m.kind + QStringLiteral(": ") + m.text;
        }
        for (const QString& texto : IncidenciasDesde(incidencia))
            fallos << QStringLiteral("incidencia: ") + texto;
        if (ventana)
            fallos << ComandosInalcanzables(ventana);
        if (ventana)
            ventana->Close();
        if (QMdiArea* area = EntornoVentanas().AreaMDI)
            area->closeAllSubWindows();
        AtenderEventos();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return fallos;
    }
};

TEST_P(TodasLasVentanas, SeAbrenSinErroresEnUnaEmpresaNueva)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    const QStringList clases = TRegistroClases::Instance().Ventanas();
    ASSERT_GT(clases.size(), 50);
    QStringList informe;
    for (const QString& clase : clases) {
        QStringList fallos = AbrirVentana(clase);
        const QString esperado = AvisoEsperado(clase);
        if (!esperado.isEmpty() && fallos.removeAll(esperado) == 0)
            informe << clase + QStringLiteral(": no dijo \"") + esperado + '"';
        for (const QString& f : fallos)
            informe << clase + QStringLiteral(": ") + f;
    }
    EXPECT_TRUE(informe.isEmpty()) << informe.join('\n').toStdString();
    EXPECT_EQ(m_terminaciones, 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, TodasLasVentanas,
                         ::testing::Values(TMotorPrograma::SQLite, TMotorPrograma::PostgreSQL),
                         NombreMotorPrograma);

} // namespace
