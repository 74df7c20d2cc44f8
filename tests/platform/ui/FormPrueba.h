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
    // Published with a default Sender: moc adds a clone without the argument.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr)
    {
        llamadas << "BuscarDatosDBEdit:" + (Sender ? Sender->objectName() : QStringLiteral("-"));
    }
    Q_INVOKABLE void FormShow(TForm* Sender = nullptr)
    {
        llamadas << "FormShow:" + (Sender ? Sender->objectName() : QStringLiteral("-"));
    }
};
