// The audio recorder's file and its recording from the machine's input.
#include "platform/office/GrabadorAudio.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

TEST(GrabadorAudio, MinimalWaveFile)
{
    const QByteArray wav = office::TGrabadorAudio::WavMinimo();
    ASSERT_EQ(wav.size(), 62);
    const QByteArray esperado = QByteArray::fromHex("52494646"
                                                    "34000000"
                                                    "57415645"
                                                    "666d7420"
                                                    "12000000"
                                                    "0100"
                                                    "0100"
                                                    "22560000"
                                                    "22560000"
                                                    "0100"
                                                    "0800"
                                                    "2800"
                                                    "66616374"
                                                    "04000000"
                                                    "01000000"
                                                    "64617461"
                                                    "01000000"
                                                    "80"
                                                    "00"
                                                    "0d0a");
    EXPECT_EQ(wav.toHex(), esperado.toHex());
}

TEST(GrabadorAudio, RecordsFromTheInputDevice)
{
    if (!office::TGrabadorAudio::HayEntradaAudio())
        GTEST_SKIP() << qPrintable(office::TGrabadorAudio::MensajeSinEntradaAudio());
    TTempFolder carpeta;
    office::TGrabadorAudio grabador;
    grabador.FileName = carpeta.File("RecordTemp_U1.wav");
    QString error;
    ASSERT_TRUE(grabador.Grabar(error)) << qPrintable(error);
    const QString destino = carpeta.File("nota.wav");
    ASSERT_TRUE(grabador.Guardar(destino, error)) << qPrintable(error);
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), "RIFF");
}

TEST(GrabadorAudio, NoInputDeviceIsSaidClearly)
{
    if (office::TGrabadorAudio::HayEntradaAudio())
        GTEST_SKIP() << "this machine has an audio input";
    office::TGrabadorAudio grabador;
    QString error;
    EXPECT_FALSE(grabador.Grabar(error));
    EXPECT_EQ(error, office::TGrabadorAudio::MensajeSinEntradaAudio());
}

} // namespace
