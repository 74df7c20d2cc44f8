#include "tools/query/windows/TfGENEEXPR.h"

#include "core/data/routines/Formulas.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
TButton* BotonExpresion(QWidget* Padre, QBoxLayout* Fila, const char* Nombre, const QString& Texto)
{
    auto* b = new TButton(Padre, Texto);
    b->SetName(QString::fromLatin1(Nombre));
    Fila->addWidget(b);
    return b;
}
} // namespace

TfGENEEXPR::TfGENEEXPR(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEEXPR"));
    SetCaption(QStringLiteral("Generador de Expresiones"));
    auto* principal = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    pbLimpiar = BotonExpresion(this, arriba, "pbLimpiar", QStringLiteral("&Limpiar"));
    pbDeshacer = BotonExpresion(this, arriba, "pbDeshacer", QStringLiteral("&Deshacer"));
    pbValidar = BotonExpresion(this, arriba, "pbValidar", QStringLiteral("Vali&dar"));
    arriba->addStretch();
    principal->addLayout(arriba);

    lbExpresion = new TLabel(this, QStringLiteral("Introduzca la Expresión:"));
    lbExpresion->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    principal->addWidget(lbExpresion);
    Memo1 = new TMemo(this);
    Memo1->SetName(QStringLiteral("Memo1"));
    Memo1->installEventFilter(this);
    principal->addWidget(Memo1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Inserte Operadores y Operaciones: "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grupo = new QHBoxLayout(GroupBox1);
    cbVariables = new TComboBox(GroupBox1);
    cbVariables->SetName(QStringLiteral("cbVariables"));
    grupo->addWidget(cbVariables, 1);
    pbAgregar = BotonExpresion(GroupBox1, grupo, "pbAgregar", QStringLiteral("&Agregar"));
    static const char* const kOperadores[][2] = {{"pbSumar", "+"},       {"pbRestar", "-"},
                                                 {"pbMultiplicar", "*"}, {"pbDividir", "/"},
                                                 {"pbAbrir", "("},       {"pbCerrar", ")"}};
    for (const auto& o : kOperadores)
        pbOperadores << BotonExpresion(GroupBox1, grupo, o[0], QString::fromLatin1(o[1]));
    principal->addWidget(GroupBox1);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    pbAceptar = BotonExpresion(this, abajo, "pbAceptar", QStringLiteral("&Aceptar"));
    pbCancelar = BotonExpresion(this, abajo, "pbCancelar", QStringLiteral("&Cancelar"));
    pbCancelar->Cancel = true;
    principal->addLayout(abajo);

    connect(pbLimpiar, &QPushButton::clicked, this, [this] { Limpiar(); });
    connect(pbDeshacer, &QPushButton::clicked, this, [this] { Deshacer(); });
    connect(pbValidar, &QPushButton::clicked, this, [this] { Validar(); });
    connect(pbAgregar, &QPushButton::clicked, this, [this] { InsertarTexto(pbAgregar); });
    for (TButton* b : pbOperadores)
        connect(b, &QPushButton::clicked, this, [this, b] { InsertarTexto(b); });
    connect(pbAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { ModalResult = mrCancel; });

    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
    resize(520, 300);
}

void TfGENEEXPR::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    cbVariables->SetItems(ListaVariables);
    if (!ListaVariables.isEmpty())
        cbVariables->SetItemIndex(0);
    if (!Expresion.isEmpty() && Memo1->Text().isEmpty())
        Memo1->SetText(Expresion);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

bool TfGENEEXPR::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // What the user types makes the remembered insertion stale.
    if (Objeto == Memo1 && Evento->type() == QEvent::KeyPress)
        UltimoTextoInsertado.clear();
    return TForm::eventFilter(Objeto, Evento);
}

void TfGENEEXPR::InsertarTexto(QObject* Sender)
{
    const auto* boton = qobject_cast<TButton*>(Sender);
    const QString texto = boton == pbAgregar ? cbVariables->Text() : boton ? boton->Caption() : QString();
    if (texto.isEmpty())
        return;
    QTextCursor cursor = Memo1->textCursor();
    cursor.clearSelection();
    Posicion = cursor.position();
    // Each insertion its own step of the editor's undo.
    cursor.beginEditBlock();
    cursor.insertText(texto);
    cursor.endEditBlock();
    Memo1->setTextCursor(cursor);
    UltimoTextoInsertado = texto;
    m_pasosInsercion = Memo1->document()->availableUndoSteps();
    Memo1->setFocus();
}

void TfGENEEXPR::Deshacer()
{
    if (UltimoTextoInsertado.isEmpty()) {
        Memo1->undo();
        return;
    }
    QTextCursor cursor = Memo1->textCursor();
    if (Memo1->document()->availableUndoSteps() == m_pasosInsercion) {
        // The insertion is the editor's last step: undone as such, the editor's own undo then
        // goes on with what came before it.
        Memo1->undo();
    } else {
        cursor.setPosition(std::min<int>(Posicion, int(Memo1->Text().size())));
        cursor.setPosition(std::min<int>(Posicion + int(UltimoTextoInsertado.size()), int(Memo1->Text().size())),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.setPosition(std::min<int>(Posicion, int(Memo1->Text().size())));
    Memo1->setTextCursor(cursor);
    UltimoTextoInsertado.clear();
}

void TfGENEEXPR::Limpiar()
{
    Memo1->clear();
    UltimoTextoInsertado.clear();
}

QString TfGENEEXPR::TextoExpresion() const
{
    return Memo1->Text().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

QString TfGENEEXPR::FormulaDePrueba(const QString& Texto, const QStringList& Nombres)
{
    // The heading stands for a name too (the quotes' margin lines have a "VARIABLE"): it gets
    // the number after the last entry.
    QList<QPair<QString, int>> numeros;
    for (int i = 1; i < Nombres.size(); ++i)
        numeros.append({Nombres.at(i), i});
    if (!Nombres.isEmpty())
        numeros.append({Nombres.first(), int(Nombres.size())});
    std::stable_sort(numeros.begin(), numeros.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString texto = Texto;
    for (const auto& [nombre, numero] : numeros)
        if (!nombre.isEmpty())
            texto.replace(nombre, QString::number(numero));
    return texto;
}

bool TfGENEEXPR::Validar()
{
    const QString texto = TextoExpresion();
    const TResultadoFormula r = ResultadoFormula(FormulaDePrueba(texto, cbVariables->Items()));
    if (r.Problemas.Hay()) {
        Expresion.clear();
        MensajeAviso(QStringLiteral("¡La expresión contiene errores!"));
        return false;
    }
    Expresion = texto;
    MensajeInformacion(QStringLiteral("No hay errores"));
    return true;
}

void TfGENEEXPR::Aceptar()
{
    Expresion = TextoExpresion();
    ModalResult = mrOk;
}
