#pragma once
// The framework's side of dictation: the control that receives the dictated text, its mark
// while the recording runs, and the toggle the standard key F7 calls with the focused control
// (installed by the assistant when it is registered; empty: F7 does nothing).

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The dictation target (empty when none).
QPointer<QWidget>& DictadoControlObjetivo();
// "ON" marks Control with the light red of dictation, remembering its own look; "OFF" gives
// the marked control its look back and empties the target.
void MarcarControlDictado(QWidget* Control, const QString& Modo);
std::function<void(QWidget* Control)>& ConmutadorDictado();
