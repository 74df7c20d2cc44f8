// Qt's own dialogs in Spanish: once the program has installed Qt's Spanish catalogue, the file
// dialog's buttons and labels are Spanish.
#include "platform/ui/TraduccionesQt.h"
#include "UiPrueba.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace
{

TEST(TraduccionesQt, ElDialogoDeArchivosHablaEspanol)
{
    TV_REQUIERE(!CarpetaTraduccionesQt().isEmpty(),
                "Qt's Spanish catalogue (qt6-translations-l10n) is not installed");
    ASSERT_TRUE(InstalarTraduccionesQt(*qApp));
    QFileDialog dialogo(nullptr, QStringLiteral("Introducir el Nombre del Fichero PDF"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    auto* botones = dialogo.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(botones, nullptr);
    QStringList textos;
    for (QAbstractButton* b : botones->buttons())
        textos << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Guardar"))) << qPrintable(textos.join('|'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << qPrintable(textos.join('|'));
    auto* nombre = dialogo.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(nombre, nullptr);
    EXPECT_FALSE(nombre->text().contains(QStringLiteral("File name"))) << qPrintable(nombre->text());
    // The other tests of this program expect Qt's texts as they are.
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
}

} // namespace
