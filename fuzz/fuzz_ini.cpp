// INI files of any content: read every section and key, then write, delete and read again; a
// written entry must read back as written.
#include "FuzzSupport.h"
#include "platform/base/IniFile.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    static const QString ruta =
        QDir::temp().filePath(QStringLiteral("tarvelo-fuzz-ini-%1.ini").arg(QCoreApplication::applicationPid()));
    // The input's first line is an entry to write; the rest is the file.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype corte = bytes.indexOf('\n');
    const QString entrada = corte < 0 ? QString() : QString::fromUtf8(bytes.left(corte));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(corte < 0 ? bytes : bytes.mid(corte + 1));
    f.close();
    TIniFile ini(ruta);
    for (const QString& seccion : ini.ReadSections())
        for (const QString& clave : ini.ReadSection(seccion))
            (void)ini.ReadString(seccion, clave, QString());
    const QStringList partes = entrada.split(QLatin1Char('\t'));
    const QString seccion = partes.value(0), clave = partes.value(1), valor = partes.value(2);
    if (ini.WriteString(seccion, clave, valor)) {
        // Values are read trimmed, keys and sections without regard to case.
        if (ini.ReadString(seccion, clave, QStringLiteral("\x01")) != valor.trimmed())
            std::abort();
        ini.DeleteKey(seccion, clave);
    }
    ini.EraseSection(seccion);
    (void)ini.ReadBool(seccion, clave, false);
    QFile::remove(ruta);
    return 0;
}
