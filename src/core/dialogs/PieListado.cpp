#include "core/dialogs/PieListado.h"

#include "platform/ui/Controles.h"

#include <QBoxLayout>

TPieListado CrearPieListado(QWidget* Ventana, QBoxLayout* Layout, const std::function<void()>& Listar,
                            const std::function<void()>& Salir)
{
    TPieListado pie;
    pie.VisualizacionPrevia = new TCheckBox(Ventana);
    pie.VisualizacionPrevia->SetName(QStringLiteral("VisualizacionPrevia"));
    pie.VisualizacionPrevia->setText(QStringLiteral("Visualización Previa"));
    pie.VisualizacionPrevia->setChecked(true);
    Layout->addWidget(pie.VisualizacionPrevia);
    auto* botones = new QHBoxLayout;
    pie.pbListar = new TButton(Ventana, QStringLiteral("&Listar"));
    pie.pbListar->SetName(QStringLiteral("pbListar"));
    pie.pbSalir = new TButton(Ventana, QStringLiteral("&Salir"));
    pie.pbSalir->SetName(QStringLiteral("pbSalir"));
    QObject::connect(pie.pbListar, &QPushButton::clicked, Ventana, [Listar] { Listar(); });
    QObject::connect(pie.pbSalir, &QPushButton::clicked, Ventana, [Salir] { Salir(); });
    botones->addStretch();
    botones->addWidget(pie.pbListar);
    botones->addWidget(pie.pbSalir);
    Layout->addLayout(botones);
    return pie;
}
