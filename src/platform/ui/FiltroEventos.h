#pragma once
// The one application-wide filter that routes keys (form key preview first, then the control's
// own key events) and focus changes (OnExit of the control left, OnEnter of the control
// entered, within one form).

class QObject;

void InstalarFiltroEventos();
