// An exception that reaches the event loop is shown and the program goes on.
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Aplicacion.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Clicks three buttons whose slots throw a database error, a silent abort and a standard
// exception, while a headless sink records what is shown. The sink is never emptied, so each size
// check counts the messages of the earlier clicks too.
TEST(Aplicacion, AnExceptionFromASlotIsShownAndTheProgramGoesOn)
{
    // A different application class ends the test here, before any slot throws.
    ASSERT_TRUE(qobject_cast<TAplicacion*>(qApp)) << "the tests run under the program's application";
    THeadlessMessageSink mensajes;
    TMensajeria::Instance().SetSink(&mensajes);
    int pulsaciones = 0;
    QPushButton falla(QStringLiteral("Falla"));
    QObject::connect(&falla, &QPushButton::clicked, [&] {
        ++pulsaciones;
        throw EDatabaseError(QStringLiteral("El botón ha fallado"));
    });
    QPushButton aborta(QStringLiteral("Aborta"));
    QObject::connect(&aborta, &QPushButton::clicked, [&] {
        ++pulsaciones;
        Abort();
    });
    QPushButton estandar(QStringLiteral("Estándar"));
    QObject::connect(&estandar, &QPushButton::clicked, [&] {
        ++pulsaciones;
        throw std::runtime_error("fallo de la biblioteca");
    });
    for (QPushButton* b : {&falla, &aborta, &estandar})
        b->show();

    QTest::mouseClick(&falla, Qt::LeftButton);
    // An assertion that stops the test, because the next lines index the first message.
    ASSERT_EQ(mensajes.Shown().size(), 1);
    EXPECT_EQ(mensajes.Shown()[0].kind, "A") << "a warning: the program does not end";
    EXPECT_EQ(mensajes.Shown()[0].text, "El botón ha fallado");
    QTest::mouseClick(&aborta, Qt::LeftButton);
    EXPECT_EQ(mensajes.Shown().size(), 1) << "the silent abort shows nothing";
    QTest::mouseClick(&estandar, Qt::LeftButton);
    ASSERT_EQ(mensajes.Shown().size(), 2);
    EXPECT_EQ(mensajes.Shown()[1].text, "fallo de la biblioteca");
    // The same button works again: the window stayed usable.
    QTest::mouseClick(&falla, Qt::LeftButton);
    // The first button counts twice and the abort once, so four clicks leave only three messages.
    EXPECT_EQ(pulsaciones, 4);
    EXPECT_EQ(mensajes.Shown().size(), 3);
    // The singleton was given the address of a local sink, which dies with this scope.
    TMensajeria::Instance().SetSink(nullptr);
}
