#pragma once
// The expression builder "Generador de Expresiones": a modal dialog in which a user composes a
// formula over the variables the caller offers (the first entry of Variables is a heading), tests
// it with the program's formula evaluator and hands it back in Expresion after "&Aceptar".
// Opened by class name ("TfGENEEXPR") with the properties Variables and Expresion; the editor
// starts with the Expresion it was given.

#include "platform/ui/Form.h"

#include <QStringList>

class TButton;
class TComboBox;
class QGroupBox;
class TLabel;
class TMemo;

class TfGENEEXPR : public TForm
{
    Q_OBJECT
    Q_PROPERTY(QStringList Variables MEMBER ListaVariables)
    Q_PROPERTY(QString Expresion MEMBER Expresion)
public:
    explicit TfGENEEXPR(QWidget* parent = nullptr);

    QStringList ListaVariables;
    QString Expresion;
    // The last insertion made with a button and the caret position it was made at; empty when
    // there is none to undo.
    QString UltimoTextoInsertado;
    int Posicion = 0;

    TButton *pbLimpiar = nullptr, *pbDeshacer = nullptr, *pbValidar = nullptr;
    TLabel* lbExpresion = nullptr;
    TMemo* Memo1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    TComboBox* cbVariables = nullptr;
    TButton* pbAgregar = nullptr;
    QList<TButton*> pbOperadores;
    TButton *pbAceptar = nullptr, *pbCancelar = nullptr;

    // "&Agregar" inserts the variable box's text, an operator button its caption.
    Q_INVOKABLE void InsertarTexto(QObject* Sender);
    Q_INVOKABLE void Deshacer();
    Q_INVOKABLE void Limpiar();
    // Tests the formula with each variable replaced by its number; false when it has errors.
    Q_INVOKABLE bool Validar();
    Q_INVOKABLE void Aceptar();

    // The editor's text as stored: without its line breaks.
    QString TextoExpresion() const;
    // The formula as the test evaluates it: each name of Nombres (after the heading) replaced
    // by its number, the longer names first so that no name is replaced inside another.
    static QString FormulaDePrueba(const QString& Texto, const QStringList& Nombres);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // The editor's undo steps right after the remembered insertion.
    int m_pasosInsercion = -1;
};
