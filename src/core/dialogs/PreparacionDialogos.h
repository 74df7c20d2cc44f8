#pragma once
// The framework's standard set-up and translation of the shared dialogs. Both go through the
// framework form's hooks, which the program sets at start, so a dialog shown without the
// framework (a lone dialog in a test, a tool before log-in) stays as designed.

class QWidget;

// The standard configuration of a window (ConfigurarForm), at creation.
void ConfigurarDialogo(QWidget* Dialogo);
// The dialog's texts in the interface language (SetInternacionalizacion), when it is shown.
void TraducirDialogo(QWidget* Dialogo);
