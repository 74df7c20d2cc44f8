#include "core/dialogs/TfGENECALC.h"

#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TfGENECALC::TfGENECALC(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENECALC"));
    SetCaption(QStringLiteral("Calculadora"));
    setWindowFlag(Qt::Dialog);
    EditDisplay = new QLineEdit(this);
    EditDisplay->setObjectName(QStringLiteral("Display"));
    EditDisplay->setAlignment(Qt::AlignRight);
    EditDisplay->setReadOnly(true);
    auto* teclas = new QGridLayout;
    const char* disposicion[5][4] = {{"C", "", "", "/"},
                                     {"7", "8", "9", "*"},
                                     {"4", "5", "6", "-"},
                                     {"1", "2", "3", "+"},
                                     {"0", ",", "=", ""}};
    for (int f = 0; f < 5; ++f) {
        for (int c = 0; c < 4; ++c) {
            const QString tecla = QString::fromLatin1(disposicion[f][c]);
            if (tecla.isEmpty())
                continue;
            auto* boton = new QToolButton(this);
            boton->setText(tecla);
            boton->setObjectName(QStringLiteral("Tecla") + tecla);
            boton->setMinimumSize(ScaleValue(36), ScaleValue(28));
            connect(boton, &QToolButton::clicked, this, [this, tecla] { Pulsar(tecla); });
            teclas->addWidget(boton, f, c);
        }
    }
    pbAceptar = new TBitBtn(this, QStringLiteral("&Aceptar"));
    pbAceptar->SetName(QStringLiteral("pbAceptar"));
    pbAceptar->ModalResult = mrOk;
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    auto* botones = new QHBoxLayout;
    botones->addWidget(pbAceptar);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(EditDisplay);
    principal->addLayout(teclas);
    principal->addLayout(botones);
    // Accepting takes the pending operation's result; cancelling keeps the starting value.
    pbAceptar->OnClick = [this](QObject*) {
        Operar();
        Resultado = ValorDisplay(Display());
    };
    pbCancelar->OnClick = [this](QObject*) { Resultado = m_inicial; };
    DoCreate();
}

QString TfGENECALC::Display() const
{
    return EditDisplay->text();
}

void TfGENECALC::SetDisplay(const QString& texto)
{
    EditDisplay->setText(texto);
}

QString TfGENECALC::FormatoCalculadora(double valor)
{
    QString texto = QString::number(valor, 'f', 2);
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

double TfGENECALC::ValorDisplay(const QString& texto)
{
    QString numero = texto.trimmed();
    numero.remove(QLatin1Char('.'));
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    return numero.toDouble();
}

void TfGENECALC::showEvent(QShowEvent* event)
{
    m_inicial = ValorDisplay(Display());
    Resultado = m_inicial;
    m_acumulado = m_inicial;
    m_operacion.clear();
    m_nuevoNumero = true;
    TForm::showEvent(event);
}

void TfGENECALC::Operar()
{
    const double actual = ValorDisplay(Display());
    if (m_operacion == QLatin1String("+"))
        m_acumulado += actual;
    else if (m_operacion == QLatin1String("-"))
        m_acumulado -= actual;
    else if (m_operacion == QLatin1String("*"))
        m_acumulado *= actual;
    else if (m_operacion == QLatin1String("/"))
        m_acumulado = actual == 0 ? 0 : m_acumulado / actual;
    else
        m_acumulado = actual;
    m_operacion.clear();
    SetDisplay(FormatoCalculadora(m_acumulado));
    m_nuevoNumero = true;
}

void TfGENECALC::Pulsar(const QString& tecla)
{
    if (tecla == QLatin1String("C")) {
        m_acumulado = 0;
        m_operacion.clear();
        SetDisplay(QStringLiteral("0"));
        m_nuevoNumero = true;
    } else if (tecla == QLatin1String("=")) {
        Operar();
    } else if (QStringLiteral("+-*/").contains(tecla)) {
        if (!m_nuevoNumero || m_operacion.isEmpty())
            Operar();
        m_operacion = tecla;
    } else {
        QString texto = m_nuevoNumero ? QString() : Display();
        if (tecla == QLatin1String(",") && texto.contains(QLatin1Char(',')))
            return;
        texto += tecla;
        if (texto.startsWith(QLatin1Char(',')))
            texto.prepend(QLatin1Char('0'));
        SetDisplay(texto);
        m_nuevoNumero = false;
    }
}
