#pragma once
// The browser engine's settings for tests that show web pages: they must be in place before the
// application starts (as the program's main sets them), so a test source takes them at static
// initialisation: `const bool kMotorWeb = PrepararMotorWebPrueba();`.
#include <QCoreApplication>
#include <QtGlobal>

inline bool PrepararMotorWebPrueba()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}
