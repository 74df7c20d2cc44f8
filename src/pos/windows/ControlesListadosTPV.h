#pragma once
// What the point-of-sale listings build alike: their option panels, the output of a run (A4
// portrait, side margins of 5 mm) and the filling of a report's rows under the progress window,
// where Esc stops the run.

#include "core/dialogs/ListadoBandas.h"

#include <QString>

#include <functional>

class QFormLayout;
class QGroupBox;
class QRadioButton;
class QWidget;
class TCheckBox;
class TfListadoSeleccion;

// The amounts' mask of the bands and the height of a line (mm).
inline const QString kMascaraListadoTPV = QStringLiteral("#,###.##");
constexpr double kAltoLineaListadoTPV = 4;

// A titled panel of options in a row of Campos; its buttons and boxes go side by side.
QGroupBox* PanelListadoTPV(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo);
QRadioButton* BotonListadoTPV(QGroupBox* Panel, const char* Nombre, const QString& Texto, bool Marcado);
TCheckBox* CajaListadoTPV(QGroupBox* Panel, const char* Nombre, const QString& Texto, bool Marcada);

// The output the window's run asks for (preview, printer or the PDF forced on it).
TOpcionesListadoBandas SalidaListadoTPV(const TfListadoSeleccion& Ventana, const QString& Titulo);

// Fills a report's rows under the progress window titled Titulo. Calcular gets the question to
// ask after each row (true once Esc stopped the run) and answers false with the reason in Error.
// False when nothing is to be printed: a failure (told as a warning), a stopped run (told
// nothing) or no rows ("No existen datos para listar").
bool CalcularListadoTPV(const QString& Titulo,
                        const std::function<bool(const std::function<bool()>& Interrumpir, QString& Error)>& Calcular,
                        const std::function<bool()>& Interrumpido, const std::function<qsizetype()>& Filas);
