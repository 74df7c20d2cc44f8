#pragma once
// The on-screen numeric keypad "Teclado Numérico" for touch screens: its keys type into the
// control that has the focus in another window (ParentForm), an edit box or a data grid, and
// give the focus back to that window. It never takes the focus itself; closing frees it.

#include "platform/ui/Form.h"

#include <QPointer>

class QLineEdit;
class TDBGrid;
class TPanel;

class TfGENEKPAD : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEKPAD(QWidget* ParentForm = nullptr, QWidget* parent = nullptr);

    // The window the keys type into.
    QPointer<QWidget> ParentForm;
    // A decimal comma typed into a grid cell, waiting for the next digit: a number field
    // cannot hold a number that ends in ",".
    QString Coma;

    // The key panel of a caption ("0".."9", ",", "+", "-", "*", "/", "Supr", "Intro").
    TPanel* Tecla(const QString& caption) const;
    // The click of a key panel.
    Q_INVOKABLE void BotonClick(QObject* Sender);
    // What a key does to the active control of ParentForm.
    void PulsarTecla(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnEdit(QLineEdit* edit, const QString& caption);
    void EnGrid(TDBGrid* grid, const QString& caption);
    void IntroEnGrid(TDBGrid* grid);
};
