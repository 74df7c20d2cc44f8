#pragma once
// What the console and the report designer share to decide who sees a saved statement or a
// report and in which applications' menus: the candidates of the two pickers and the reminder
// that menus are built at start-up.

#include <QString>
#include <QStringList>

// "Recuerde que los cambios realizados no serán efectivos hasta que ..."
QString RecordatorioReinicio();
// Every user of the general database as "code - name", those in Actuales marked chosen.
QStringList CandidatosUsuarios(const QStringList& Actuales);
// The host applications of the map file (identifiers 100 … 9900) and, for the editions'
// executables, the lines of "TelvanERP.MAP" whose value holds ","; those in Actuales marked.
QStringList CandidatosAplicaciones(const QStringList& Actuales);
