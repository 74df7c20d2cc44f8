#pragma once
// A form with the published operations the framework calls by name.
#include "platform/ui/Form.h"

#include <QStringList>

class TfPRUEBA : public TForm
{
    Q_OBJECT
public:
    using TForm::TForm;
    QStringList llamadas;

public slots:
    void AgregarClick(QObject* Sender) { llamadas << "AgregarClick:" + Sender->objectName(); }
    void FormActivate(TForm* Sender) { llamadas << "FormActivate:" + Sender->objectName(); }

public:
    Q_INVOKABLE void Refrescar() { llamadas << "Refrescar"; }
};
