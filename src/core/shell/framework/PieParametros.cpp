/*
 * Creates both buttons as children of the window, returns them through the reference parameters
 * and stacks the pages above them.
 */
#include "core/shell/framework/PieParametros.h"

#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void ColocarPaginasParametros(QWidget* Ventana, QWidget* Paginas, TBitBtn*& pbGrabar, TBitBtn*& pbCancelar,
                              const std::function<void()>& Grabar, const std::function<void()>& Cancelar)
{
    pbGrabar = new TBitBtn(Ventana, QStringLiteral("&Grabar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbGrabar->setToolTip(QStringLiteral("Grabar los datos en el registro"));
    pbCancelar = new TBitBtn(Ventana, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos en el registro"));
    pbCancelar->Cancel = true;
    // Ventana is the context object of both connections, so the callbacks are dropped when the
    // window is destroyed.
    QObject::connect(pbGrabar, &QPushButton::clicked, Ventana, Grabar);
    QObject::connect(pbCancelar, &QPushButton::clicked, Ventana, Cancelar);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbGrabar);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    // The layout installs itself on Ventana, which must not have one yet; stretch 1 gives spare
    // height to the pages.
    auto* principal = new QVBoxLayout(Ventana);
    principal->addWidget(Paginas, 1);
    principal->addLayout(botones);
}
