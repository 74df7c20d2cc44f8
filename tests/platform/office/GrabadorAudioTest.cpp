// The audio recorder's file and its recording from the machine's input.
#include "platform/office/EscritorWav.h"
#include "platform/office/GrabadorAudio.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

// PCM, mono, 22,050 Hz, 22,050 bytes a second, one byte a block, 8 bits.
const QByteArray FormatoNotaHex = "0100"
                                  "0100"
                                  "22560000"
                                  "22560000"
                                  "0100"
                                  "0800";

// A sine of 441 Hz at half scale, in any sample format, channel count and rate.
QByteArray Seno(const QAudioFormat& f, double segundos)
{
    // Frames, not bytes: half a second at 22,050 Hz is 11,025. A fraction of a frame is dropped.
    const int tramas = int(f.sampleRate() * segundos);
    QByteArray datos(tramas * f.bytesPerFrame(), '\0');
    char* p = datos.data();
    for (int t = 0; t < tramas; ++t) {
        // The value stays within 0.5 of zero, so none of the conversions below can overflow.
        const double v = 0.5 * std::sin(2 * M_PI * 441.0 * t / f.sampleRate());
        for (int c = 0; c < f.channelCount(); ++c) {
            switch (f.sampleFormat()) {
            // Unsigned 8-bit sound has its silence at 128, so half scale swings between about 65
            // and 191.
            case QAudioFormat::UInt8: *p = char(qRound(128 + v * 127)); break;
            case QAudioFormat::Int16: qToLittleEndian<qint16>(qint16(qRound(v * 32767)), p); break;
            case QAudioFormat::Int32: qToLittleEndian<qint32>(qint32(v * 2147483647.0), p); break;
            default: qToLittleEndian<float>(float(v), p); break;
            }
            // Channels are interleaved and carry the same value, so mixing them down to mono
            // should not change the level.
            p += f.bytesPerSample();
        }
    }
    return datos;
}

QAudioFormat Formato(QAudioFormat::SampleFormat tipo, int canales, int frecuencia)
{
    QAudioFormat f;
    f.setSampleFormat(tipo);
    f.setChannelCount(canales);
    f.setSampleRate(frecuencia);
    return f;
}

// The file as Python's wave module reads it.
QJsonObject LeerConWave(const QString& archivo)
{
    // min and max run over the raw bytes, so they are sample levels only for 8-bit sound. A file
    // with no frames makes min raise, and the exit code is then not zero.
    static const char* programa = R"(
import json, sys, wave
w = wave.open(sys.argv[1], 'rb')
d = w.readframes(w.getnframes())
print(json.dumps({"canales": w.getnchannels(), "bytes": w.getsampwidth(),
                  "frecuencia": w.getframerate(), "tramas": w.getnframes(),
                  "tipo": w.getcomptype(), "min": min(d), "max": max(d)}))
)";
    const auto r = EjecutarHerramienta("/usr/bin/python3", {"-c", programa, archivo});
    // This check does not stop the test. Output that is not JSON gives an empty object, whose
    // values read as 0 or an empty text in the caller's comparisons.
    EXPECT_EQ(r.Codigo, 0);
    return QJsonDocument::fromJson(r.Salida).object();
}

struct CasoEntrada {
    QAudioFormat::SampleFormat Tipo;
    int Canales;
    int Frecuencia;
};

// Has no state of its own; it only hands each CasoEntrada to the test through GetParam.
class EscritorWavEntradas : public ::testing::TestWithParam<CasoEntrada>
{
};

// Whatever the device records, the note is 8-bit mono 22,050 Hz; blocks that split a frame
// lose nothing; the wave keeps its level.
TEST_P(EscritorWavEntradas, WritesAnEightBitMonoNote)
{
    const CasoEntrada c = GetParam();
    const QAudioFormat entrada = Formato(c.Tipo, c.Canales, c.Frecuencia);
    const QByteArray sonido = Seno(entrada, 0.5);
    TTempFolder carpeta;
    const QString archivo = carpeta.File("nota.wav");
    office::TEscritorWav escritor;
    QString error;
    // The format given is that of the incoming sound. The file's own format is the note's, so the
    // writer has to convert.
    ASSERT_TRUE(escritor.Abrir(archivo, entrada, error)) << qPrintable(error);
    // 1001 is odd, so it is no multiple of the 4- and 8-byte frames among the cases, and blocks
    // end inside a frame. The writer must hold the remainder until the next block. For 11,025
    // bytes there are eleven full blocks and a last one of 14.
    for (qsizetype i = 0; i < sonido.size(); i += 1001)
        ASSERT_TRUE(escritor.Anadir(sonido.mid(i, 1001)));
    ASSERT_TRUE(escritor.Cerrar(error)) << qPrintable(error);

    const QJsonObject w = LeerConWave(archivo);
    EXPECT_EQ(w.value("canales").toInt(), 1);
    EXPECT_EQ(w.value("bytes").toInt(), 1);
    EXPECT_EQ(w.value("frecuencia").toInt(), 22050);
    EXPECT_EQ(w.value("tipo").toString(), "NONE");
    // Half a second at 22,050 Hz is 11,025 frames, whatever the input rate; the margin of two
    // leaves room for rounding at the ends when the rate is converted.
    EXPECT_NEAR(w.value("tramas").toInt(), 11025, 2);
    // The writer's count must still be readable after Cerrar and match the frames in the file.
    EXPECT_EQ(w.value("tramas").toInt(), escritor.Muestras());
    // Half of the 127 steps above silence is 63.5, hence 128 plus or minus 63.
    EXPECT_NEAR(w.value("max").toInt(), 128 + 63, 2);
    EXPECT_NEAR(w.value("min").toInt(), 128 - 63, 2);
}

// One case for each branch of the switch in Seno: the note's own format, stereo at twice its rate,
// a lower rate that has to be raised, and 48,000 Hz, which is no whole multiple of 22,050.
INSTANTIATE_TEST_SUITE_P(
    Formatos, EscritorWavEntradas,
    ::testing::Values(CasoEntrada{QAudioFormat::UInt8, 1, 22050},
                      CasoEntrada{QAudioFormat::Int16, 2, 44100},
                      CasoEntrada{QAudioFormat::Int32, 1, 8000},
                      CasoEntrada{QAudioFormat::Float, 2, 48000}));

// The header byte by byte for an odd number of samples: the data chunk gets its pad byte and
// the RIFF size counts it.
TEST(EscritorWav, HeaderOfAnOddNote)
{
    TTempFolder carpeta;
    const QString archivo = carpeta.File("impar.wav");
    office::TEscritorWav escritor;
    QString error;
    ASSERT_TRUE(escritor.Abrir(archivo, office::TEscritorWav::FormatoNota(), error));
    // Three one-byte samples: silence, the highest level and the lowest.
    ASSERT_TRUE(escritor.Anadir(QByteArray::fromHex("80ff00")));
    ASSERT_TRUE(escritor.Cerrar(error));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The RIFF size 0x28 is 40: 4 for WAVE, 24 for the format chunk, 8 for the head of the data
    // chunk, 3 samples and 1 pad byte. The data chunk's own size stays 3, without the pad.
    EXPECT_EQ(f.readAll().toHex(), QByteArray("52494646"
                                              "28000000"
                                              "57415645"
                                              "666d7420"
                                              "10000000"
                                              + FormatoNotaHex +
                                              "64617461"
                                              "03000000"
                                              "80ff00"
                                              "00"));
}

TEST(EscritorWav, CaptureFormatFallsBackToTheDevices)
{
    const QAudioFormat nota = office::TEscritorWav::FormatoNota();
    EXPECT_EQ(nota.sampleFormat(), QAudioFormat::UInt8);
    EXPECT_EQ(nota.channelCount(), 1);
    EXPECT_EQ(nota.sampleRate(), 22050);
    const QAudioFormat dispositivo = Formato(QAudioFormat::Float, 2, 48000);
    // With true the note's format is chosen even though the device's own differs; with false the
    // device's is taken as it is.
    EXPECT_EQ(office::TEscritorWav::FormatoCaptura(dispositivo, true), nota);
    EXPECT_EQ(office::TEscritorWav::FormatoCaptura(dispositivo, false), dispositivo);
    // A default-made QAudioFormat is not valid, so there is nothing to fall back to and the note's
    // format is used.
    EXPECT_EQ(office::TEscritorWav::FormatoCaptura(QAudioFormat(), false), nota);
}

TEST(EscritorWav, UnwritableFileIsRefused)
{
    office::TEscritorWav escritor;
    QString error;
    EXPECT_FALSE(escritor.Abrir("/nonexistent-dir/x.wav", office::TEscritorWav::FormatoNota(), error));
    // The message must hold the path, so that whoever reads it knows which file could not be
    // opened.
    EXPECT_TRUE(error.contains("/nonexistent-dir/x.wav"));
    // After a failed Abrir the writer has no file, and adding sound reports failure.
    EXPECT_FALSE(escritor.Anadir("abc"));
}

TEST(GrabadorAudio, MinimalWaveFile)
{
    const QByteArray wav = office::TGrabadorAudio::WavMinimo();
    // The 62 bytes are 12 of RIFF head, 26 of format chunk, 12 of fact chunk, 10 of data chunk
    // with its pad, and a closing CR LF. The RIFF size 0x34, 52, is the first 60 less the 8 it
    // does not count, so the CR LF lies outside it.
    ASSERT_EQ(wav.size(), 62);
    const QByteArray esperado = QByteArray::fromHex("52494646"
                                                    "34000000"
                                                    "57415645"
                                                    "666d7420"
                                                    "12000000"
                                                    + FormatoNotaHex +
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
    // This test and NoInputDeviceIsSaidClearly skip on opposite answers, so a machine runs the one
    // that fits it.
    if (!office::TGrabadorAudio::HayEntradaAudio())
        GTEST_SKIP() << qPrintable(office::TGrabadorAudio::MensajeSinEntradaAudio());
    TTempFolder carpeta;
    office::TGrabadorAudio grabador;
    grabador.FileName = carpeta.File("RecordTemp_U1.wav");
    QString error;
    ASSERT_TRUE(grabador.Grabar(error)) << qPrintable(error);
    const QString destino = carpeta.File("nota.wav");
    // The recording goes to FileName and is saved here under another name; the dictation test
    // saves onto FileName itself.
    ASSERT_TRUE(grabador.Guardar(destino, error)) << qPrintable(error);
    const QJsonObject w = LeerConWave(destino);
    // Only the format is checked, since length and level depend on the machine's input. Frecuencia
    // and Bits were left alone, so this is also the recorder's default.
    EXPECT_EQ(w.value("canales").toInt(), 1);
    EXPECT_EQ(w.value("bytes").toInt(), 1);
    EXPECT_EQ(w.value("frecuencia").toInt(), 22050);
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

// A dictation is recorded from a scripted source (no microphone) as 16-bit mono 44,100 Hz:
// the header as Python's wave module and sox read it, and the samples at the source's level.
TEST(GrabadorAudio, DictationFromAScriptedSource)
{
    // Differs from the dictation's format in both channels and rate, so the recorder must mix and
    // resample.
    const QAudioFormat entrada = Formato(QAudioFormat::Int16, 2, 48000);
    QBuffer fuente;
    fuente.setData(Seno(entrada, 0.25));
    fuente.open(QIODevice::ReadOnly);
    // The hook belongs to the class, not to one recorder, and the lambda holds fuente and entrada
    // by reference. It has to be taken off before they go out of scope. The empty third value
    // means the source has no error to report.
    office::TGrabadorAudio::SetFuentePrueba([&] { return office::TGrabadorAudio::TFuente{&fuente, entrada, {}}; });
    TTempFolder carpeta;
    office::TGrabadorAudio grabador;
    grabador.FileName = carpeta.File("dictado.wav");
    // Rate and bits are set before Grabar, which opens the file with them.
    grabador.Frecuencia = office::TEscritorWav::FrecuenciaDictado;
    grabador.Bits = 16;
    QString error;
    ASSERT_TRUE(grabador.Grabar(error)) << qPrintable(error);
    EXPECT_TRUE(grabador.Grabando());
    // Source and destination are the same path here; the recording must survive being saved onto
    // itself.
    ASSERT_TRUE(grabador.Guardar(grabador.FileName, error)) << qPrintable(error);
    office::TGrabadorAudio::SetFuentePrueba({});

    QFile f(grabador.FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header is 12 bytes of RIFF head, 24 of format chunk and 8 of data head. The body of the
    // format chunk therefore starts at 20 and takes 16 bytes.
    const QByteArray cabecera = f.read(44);
    // PCM, mono, 44,100 Hz, 88,200 bytes a second, block alignment 2, 16 bits.
    EXPECT_EQ(cabecera.mid(20, 16).toHex(), QByteArray("0100"
                                                       "0100"
                                                       "44ac0000"
                                                       "88580100"
                                                       "0200"
                                                       "1000"));
    const QJsonObject w = LeerConWave(grabador.FileName);
    EXPECT_EQ(w.value("canales").toInt(), 1);
    EXPECT_EQ(w.value("bytes").toInt(), 2);
    EXPECT_EQ(w.value("frecuencia").toInt(), 44100);
    // A quarter of a second at 44,100 Hz is 11,025 frames, made from the 12,000 that the source
    // holds.
    EXPECT_NEAR(w.value("tramas").toInt(), 11025, 2);
    // The level: the peak of the 16-bit samples is half scale.
    f.seek(44);
    const QByteArray datos = f.readAll();
    // LeerConWave's max is of single bytes, so the 16-bit peak is worked out here. Each sample is
    // widened to int before abs, which gives -32768 a positive counterpart.
    int pico = 0;
    for (qsizetype i = 0; i + 1 < datos.size(); i += 2)
        pico = std::max(pico, std::abs(int(qFromLittleEndian<qint16>(datos.constData() + i))));
    // Half of 32,768; the margin of 200, about 1.2 %, allows for peaks that fall between resampled
    // points.
    EXPECT_NEAR(pico, 16384, 200);
    // sox's reading: rate, channels, bits, encoding (one option a run).
    QStringList sox;
    // The order of the options is the order of the expected list below.
    for (const char* opcion : {"-r", "-c", "-b", "-e"}) {
        const auto soxi = EjecutarHerramienta("soxi", {opcion, grabador.FileName});
        ASSERT_EQ(soxi.Codigo, 0) << "sox is needed (scripts/deps.sh)";
        sox << QString::fromUtf8(soxi.Salida).trimmed();
    }
    EXPECT_EQ(sox, QStringList({"44100", "1", "16", "Signed Integer PCM"}));
}

// A source that cannot start: the step says so and the file is left closed.
TEST(GrabadorAudio, ASourceThatFailsToStart)
{
    office::TGrabadorAudio::SetFuentePrueba([] {
        // No device, but a text: the recorder must take this as a failed start and pass the text
        // on unchanged.
        return office::TGrabadorAudio::TFuente{nullptr, Formato(QAudioFormat::Int16, 1, 44100), "sin señal"};
    });
    TTempFolder carpeta;
    office::TGrabadorAudio grabador;
    grabador.FileName = carpeta.File("dictado.wav");
    QString error;
    EXPECT_FALSE(grabador.Grabar(error));
    office::TGrabadorAudio::SetFuentePrueba({});
    EXPECT_EQ(error, QStringLiteral("sin señal"));
    // gpInicio tells the caller that starting the source failed, apart from the text of the error.
    EXPECT_EQ(grabador.PasoFallido, office::TGrabadorAudio::gpInicio);
    EXPECT_FALSE(grabador.Grabando());
}

} // namespace
