#pragma once
// "Listado de Etiquetas de Inspecciones": a label per inspection report of a selection, printed
// through a format of the document type "Etiqueta Recepcion" or "Etiqueta Operacion" (the kind
// chosen), with the quantity of the kinds of pieces ticked and a fixed number of copies or one
// per inspected piece ("Por Cantidad"). Its openers preset it as the inspection report listing.

#include "quality/ListadoEtiquetas.h"
#include "quality/windows/TfCALILINS.h"

class TCheckBox;
class TComboBox;

class TfCALILETI : public TfCALILINS
{
    Q_OBJECT
public:
    explicit TfCALILETI(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Inspecciones"); }

    TComboBox* NumeroCopias = nullptr;
    TCheckBox *ListarPiezasBuenas = nullptr, *ListarPiezasDefectuosas = nullptr, *ListarPiezasRecuperables = nullptr,
              *ListarPiezasRetenidas = nullptr;

    TSeleccionEtiquetasCalidad SeleccionEtiquetas() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
