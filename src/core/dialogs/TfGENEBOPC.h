#pragma once
// The option search "Búsqueda y selección": a search box over a sorted list of options that
// keeps only those containing the typed text; Enter or a click on the list chooses.

#include "platform/ui/Form.h"

#include <QStringList>

class QListWidget;
class TBitBtn;
class TEdit;
class TLabel;

class TfGENEBOPC : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEBOPC(QWidget* parent = nullptr);

    TLabel* LabelBuscar = nullptr;
    TEdit* EditBuscar = nullptr;
    QListWidget* ListaOpciones = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // Every option offered, one per line.
    QStringList ListaInicial;
    // The option chosen (empty when none).
    QString Resultado;

    // Size kept between uses at the base resolution (0: not set).
    static int Ancho;
    static int Alto;

    // Text as the search compares it: only the letters A to Z lowered.
    static QString MinusculasAZ(const QString& Texto);

public slots:
    // Refills the list with the options that contain the search text.
    void EditBuscarChange(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Elegir();
};
