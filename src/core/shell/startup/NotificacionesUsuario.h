#pragma once
// Where the configuration file keeps what belongs to one operating-system user: the look and
// the notices the user has acknowledged in this release.

#include <QString>

// The user's section ("Configuración " + the user name).
QString SeccionConfiguracionUsuario(const QString& nombreUsuario);
// The key of the notices a user has acknowledged in this release ("Notificaciones_v" + the
// release label with "." and blanks turned into "_").
QString ClaveNotificacionesVersion();
