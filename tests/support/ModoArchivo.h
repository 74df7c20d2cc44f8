#pragma once
// The permission bits of a file or folder as the system keeps them (0600, 0700...), -1 when it
// does not exist.
#include <QFile>
#include <QString>

#include <sys/stat.h>

inline int ModoArchivo(const QString& Ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(Ruta).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
