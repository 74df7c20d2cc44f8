// The work-order window's ways to the order's parts: its work parts and material parts in their
// windows restricted to the order, and the automatic material parts of its commercial units.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

// Opens the windows that work on the order's parts, each restricted to the order shown. The three
// handlers differ only in the window class, the program right and the property that receives the
// number; AbrirPartes does the rest. It checks the order, the class registry and the user's right,
// creates the window, sets the number, applies the range and shows it. The work-part and
// material-part handlers also serve the entry button of the tabs.
void TfFABRORDE::CrearBotonesPartes()
{
    pbAccederA_PartesTrabajo =
        BotonNavegador(QStringLiteral("pbAccederA_PartesTrabajo"), QStringLiteral("Partes de Trabajo de la Orden"));
    pbAccederA_PartesMateriales = BotonNavegador(QStringLiteral("pbAccederA_PartesMateriales"),
                                                 QStringLiteral("Partes de Materiales de la Orden"));
    pbGenerar_PartesMateriales = BotonNavegador(QStringLiteral("pbGenerar_PartesMateriales"),
                                                QStringLiteral("Generación automática de Partes de Materiales"));
    connect(pbAccederA_PartesTrabajo, &QPushButton::clicked, this, [this] { pbAccederA_PartesTrabajoClick(); });
    connect(pbAccederA_PartesMateriales, &QPushButton::clicked, this, [this] { pbAccederA_PartesMaterialesClick(); });
    connect(pbGenerar_PartesMateriales, &QPushButton::clicked, this, [this] { pbGenerar_PartesMaterialesClick(); });
}

TForm* TfFABRORDE::AbrirPartes(const QString& Clase, const QString& Programa,
                               std::initializer_list<const char*> Propiedades)
{
    // The right is asked only when there is a data module and a program name; an empty name opens
    // the window with no check of its own.
    if (!Table1->Active() || Table1->IsEmpty() || !TRegistroClases::Instance().TieneVentana(Clase) ||
        (ModuloDatos && !Programa.isEmpty() && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa)))
        return nullptr;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return nullptr;
    // The windows are known only by class name, so the number goes in through Qt properties, under
    // the name each one expects.
    for (const char* p : Propiedades)
        ventana->setProperty(p, Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger());
    // Run after the properties are set, because the range depends on the order number. Looking the
    // method up first lets windows without an AplicarRango open as well, with no failed call.
    if (ventana->metaObject()->indexOfMethod("AplicarRango()") >= 0)
        QMetaObject::invokeMethod(ventana, "AplicarRango");
    ventana->show();
    return ventana;
}

void TfFABRORDE::pbAccederA_PartesTrabajoClick(QObject*)
{
    AbrirPartes(QStringLiteral("TfFABRPART"), QStringLiteral("Introducción de Partes de Trabajo (Fabricación)"),
                {"NumeroOrden"});
}

void TfFABRORDE::pbAccederA_PartesMaterialesClick(QObject*)
{
    AbrirPartes(QStringLiteral("TfFABRPMAT"), QStringLiteral("Introducción de Partes de Materiales (Fabricación)"),
                {"NumeroOrden"});
}

// This window takes the number under another property, NumeroOrdenMateriales, not NumeroOrden as
// the other two do.
void TfFABRORDE::pbGenerar_PartesMaterialesClick(QObject*)
{
    // The automatic material parts open without a right of their own.
    AbrirPartes(QStringLiteral("TfFABRDMAT"), QString(), {"NumeroOrdenMateriales"});
}
