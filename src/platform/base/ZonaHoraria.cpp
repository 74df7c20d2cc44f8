#include "platform/base/ZonaHoraria.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <ctime>

void FijarZonaHorariaDelProceso(const char* ArchivoZona)
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QFile::decodeName(ArchivoZona)))
        return;
    // The leading colon names a zone file, as the library's default does; Qt reads
    // ":/etc/localtime" as "the system's zone" too.
    qputenv("TZ", QByteArray(":") + ArchivoZona);
    tzset();
#else
    Q_UNUSED(ArchivoZona);
#endif
}
