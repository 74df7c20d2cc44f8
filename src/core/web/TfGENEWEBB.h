#pragma once
// "Explorador Web": a modal browser window with an address box, "Ir", "Anterior" and
// "Siguiente"; shown without them when a page is only to be looked at.

#include "platform/ui/Form.h"

class QWebEngineView;
class TBitBtn;
class TEdit;
class TLabel;
class TPanel;

class TfGENEWEBB : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEWEBB(QWidget* parent = nullptr);

    TPanel* PanelControl = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* URL = nullptr;
    TBitBtn* pbAplicar = nullptr;
    TBitBtn* pbAnterior = nullptr;
    TBitBtn* pbSiguiente = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;

public slots:
    // Goes to the address typed in URL.
    void Ir();
    // The address to show; the address box and buttons stay only with "Interactivo".
    void Preparar(const QString& Direccion, const QString& Opciones);
};
