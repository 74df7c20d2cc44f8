#pragma once
// The desktop's help viewer, web browser and mail program. The program's help is a compiled
// help file (.chm); it is shown by a viewer found on the PATH, started with an argument list
// (never through a shell). Only a viewer that understands context ids opens a given topic;
// the others open the file at its contents.

#include <QString>
#include <QStringList>
#include <functional>

struct TVisorAyuda {
    // Full path of the viewer; empty when none is on the PATH.
    QString Programa;
    QStringList Argumentos;
};

// The viewers tried, in order: the first found on the PATH is used ("xdg-open" last).
QStringList VisoresAyuda();

// The viewer and its arguments for a help file at a context id (0: the contents).
TVisorAyuda VisorAyuda(const QString& ArchivoAyuda, int IdContexto = 0);

// Opens the help file at a context id without waiting. False, with the reason in Motivo,
// when the file is missing, no viewer is on the PATH, or the viewer cannot be started.
bool MostrarAyuda(const QString& ArchivoAyuda, int IdContexto, QString& Motivo);

// Opens an address (http, https, mailto...) with the desktop's default program; false when
// the address is empty or the desktop refuses it.
bool AbrirDireccionEscritorio(const QString& Direccion);
// The desktop action used by AbrirDireccionEscritorio (tests replace it).
std::function<bool(const QString& Direccion)>& AccionAbrirDireccion();
