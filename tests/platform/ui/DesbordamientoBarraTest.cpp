// A toolbar too narrow for its buttons: those the edge cuts go behind the "»" with their
// state, shortcut and action, and come back when the bar grows.
#include "UiPrueba.h"
#include "platform/ui/Controles.h"

#include <QMenu>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{
// A window whose toolbar is a panel holding a panel of eight buttons, as the record windows
// build theirs, and a button aligned right.
struct TVentanaConBarra {
    QWidget ventana;
    TPanel* barra;
    TPanel* navegador;
    QList<TButton*> botones;
    TButton* salir;
    QStringList pulsados;

    TVentanaConBarra()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        barra = new TPanel(&ventana);
        barra->SetName("PanelControl");
        barra->setMinimumHeight(36);
        capa->addWidget(barra);
        capa->addStretch(1);
        navegador = new TPanel(barra);
        FijarAlign(navegador, alLeft);
        for (int i = 0; i < 8; ++i) {
            auto* b = new TButton(navegador, QStringLiteral("Comando %1").arg(i));
            b->SetName(QStringLiteral("pbComando%1").arg(i));
            b->setFixedWidth(90);
            FijarAlign(b, alLeft);
            QObject::connect(b, &QPushButton::clicked, [this, i] { pulsados << QStringLiteral("Comando %1").arg(i); });
            botones << b;
        }
        botones[6]->setEnabled(false);
        botones[7]->setText("|<");
        botones[7]->setToolTip("Ir al primero");
        botones[7]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
        salir = new TButton(barra, "Salir");
        salir->setFixedWidth(60);
        FijarAlign(salir, alRight);
    }

    void Ancho(int ancho)
    {
        ventana.resize(ancho, 200);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

    QMenu* Menu()
    {
        QToolButton* mas = BotonDesbordamiento(barra);
        if (!mas || !mas->menu())
            return nullptr;
        emit mas->menu()->aboutToShow();
        return mas->menu();
    }

    // Whether the button shows whole inside the bar, left of the "»" when it shows.
    bool Entero(QWidget* b) const
    {
        QRect limite = barra->contentsRect();
        if (QToolButton* mas = BotonDesbordamiento(barra); mas && mas->isVisible())
            limite.setRight(qMin(mas->geometry().left(), salir->geometry().left()) - 1);
        const QRect r(b->mapTo(barra, QPoint(0, 0)), b->size());
        return (r & limite) == r && (r & navegador->geometry()) == r;
    }
};

TEST(DesbordamientoBarra, LosBotonesQueNoCabenPasanAlMenuConSuEstadoYVuelvenAlCrecer)
{
    TVentanaConBarra v;
    ASSERT_TRUE(MostrarActiva(&v.ventana));
    v.Ancho(1200);
    QToolButton* mas = BotonDesbordamiento(v.barra);
    EXPECT_TRUE(!mas || !mas->isVisible());
    EXPECT_TRUE(BotonesDesbordados(v.barra).isEmpty());

    v.Ancho(400);
    mas = BotonDesbordamiento(v.barra);
    ASSERT_NE(mas, nullptr);
    ASSERT_TRUE(mas->isVisible());
    // Salir, aligned right, keeps its place whole, left of the "»".
    EXPECT_EQ(v.salir->width(), 60);
    EXPECT_LT(v.salir->geometry().right(), mas->geometry().left());
    const QList<QAbstractButton*> cortados = BotonesDesbordados(v.barra);
    ASSERT_FALSE(cortados.isEmpty());
    for (TButton* b : v.botones) {
        EXPECT_NE(v.Entero(b), cortados.contains(b)) << b->Name().toStdString();
        // Cut by the edge, never squeezed.
        EXPECT_EQ(b->width(), 90) << b->Name().toStdString();
    }
    EXPECT_FALSE(cortados.contains(v.salir));
    EXPECT_TRUE(cortados.contains(v.botones[7]));

    QMenu* menu = v.Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), cortados.size());
    QAction* deshabilitado = nullptr;
    QAction* primero = nullptr;
    QAction* ultimoVisible = nullptr;
    for (QAction* a : menu->actions()) {
        auto* b = qobject_cast<QAbstractButton*>(a->property("tvBoton").value<QObject*>());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->isEnabled(), b->isEnabled());
        if (b == v.botones[6])
            deshabilitado = a;
        else if (b == v.botones[7])
            primero = a;
        else if (!ultimoVisible)
            ultimoVisible = a;
    }
    ASSERT_NE(deshabilitado, nullptr);
    EXPECT_FALSE(deshabilitado->isEnabled());
    ASSERT_NE(primero, nullptr);
    // A caption of signs reads as the button's hint, with its shortcut.
    EXPECT_EQ(primero->text(), "Ir al primero\t" + QKeySequence(Qt::CTRL | Qt::Key_Home).toString(QKeySequence::NativeText));
    ASSERT_NE(ultimoVisible, nullptr);
    ultimoVisible->trigger();
    deshabilitado->trigger();
    ASSERT_EQ(v.pulsados.size(), 1);
    EXPECT_EQ(v.pulsados[0], qobject_cast<QAbstractButton*>(ultimoVisible->property("tvBoton").value<QObject*>())->text());
    // The button behind the "»" is neither hidden nor stripped of its shortcut, so the key
    // still reaches it.
    EXPECT_TRUE(v.botones[7]->isVisible());
    EXPECT_EQ(v.botones[7]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Home));

    v.Ancho(1200);
    EXPECT_FALSE(mas->isVisible());
    EXPECT_TRUE(BotonesDesbordados(v.barra).isEmpty());
    for (TButton* b : v.botones)
        EXPECT_TRUE(v.Entero(b)) << b->Name().toStdString();
}

TEST(DesbordamientoBarra, UnaFilaSinBotonesNoMuestraElMenu)
{
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* barra = new TPanel(&ventana);
    capa->addWidget(barra);
    auto* etiqueta = new TLabel(barra, QString(200, QLatin1Char('x')));
    FijarAlign(etiqueta, alLeft);
    ASSERT_TRUE(MostrarActiva(&ventana));
    ventana.resize(100, 80);
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QToolButton* mas = BotonDesbordamiento(barra);
    EXPECT_TRUE(!mas || !mas->isVisible());
}

} // namespace
