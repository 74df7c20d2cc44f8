#pragma once
// Starting other programs. A program and its arguments are always handed over as a list, never
// as a command line for a shell, so no argument can change what runs. Messages name the
// program only: arguments may carry a scrambled password.

#include <QString>
#include <QStringList>

// Starts `programa` without waiting. The window modes of `modo` ("Minimizado", "Maximizado",
// "Oculto") cannot be imposed on another program here and are ignored. A start failure is
// reported unless `modo` contains "SinMensaje". Returns whether it started.
bool EjecutarPrograma(const QString& programa, const QStringList& argumentos,
                      const QString& modo = QString());
// Starts `aplicacion` and waits for it to end while the interface keeps processing its events.
// When it cannot start, shows "Error de Creación del Proceso: " and the error number. Returns
// the program's exit code, -1 when it could not start or crashed.
int EjecutarOcultoYEsperar(const QString& aplicacion, const QStringList& argumentos);
// Writes `texto` to `archivo` (UTF-8); on failure shows the reason and gives false. Waits one
// second afterwards in both cases, as callers expect the file to be settled.
bool GrabarArchivoBat(const QString& archivo, const QString& texto, int esperaMs = 1000);

// The text of a start failure of EjecutarPrograma.
QString MotivoFalloInicio(const QString& programa);
