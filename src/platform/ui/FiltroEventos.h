#pragma once
// The one application-wide filter that routes keys (form key preview first, then the control's
// own key events) and focus changes (OnExit of the control left, OnEnter of the control
// entered, within one form).

class QObject;
class QWidget;
class TControlEvents;

void InstalarFiltroEventos();

// Clicks and double clicks on an inner widget that takes the mouse itself (a memo's text area)
// reach the events of the control it belongs to.
void EventosRatonDe(QWidget* Interior, TControlEvents* Eventos);
