#pragma once
// The resolution of overlapping work parts as the work-part window runs it: a form without
// controls whose one operation asks for the range ("Filtrar Partes de Trabajo") and runs the
// resolution of the range in one transaction.

#include "platform/ui/Form.h"

#include <functional>

class TfPRODPART : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODPART(QWidget* parent = nullptr);
    ~TfPRODPART() override;

    // The settings editor that asks for the range (the program's; a fake in tests): given the
    // default lines, the title, the column titles and the options, the edited lines or a text
    // beginning with "Cancelada".
    using TEditorRango = std::function<QString(const QString& Lineas, const QString& Titulo,
                                               const QString& Columnas, const QString& Opciones)>;
    static TEditorRango& EditorRango();

    Q_INVOKABLE void ResolverSolapamientosPartesTrabajo();
};
