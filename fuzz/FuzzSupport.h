#pragma once
// Shared by the fuzz targets: the input as text, and a Qt application made once, on the
// offscreen platform (the data module and the print layer create widgets).
#include <QApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString TextoFuzz(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void AplicacionFuzz()
{
    static int argc = 1;
    static char nombre[] = "fuzz";
    static char* argv[] = {nombre, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}
