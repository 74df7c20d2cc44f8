#include "core/dialogs/masters/BotonDocumentacion.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/masters/VentanaMaestro.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"

#include <QIcon>

QPushButton* CrearBotonDocumentacion(TfMaestro& Ventana, QWidget* Panel)
{
    auto* boton = new TButton(Panel, QString());
    boton->setObjectName(QStringLiteral("pbDocumentacionElectronica"));
    boton->setToolTip(QStringLiteral("Acceso a la Documentación Electrónica"));
    FijarAlign(boton, alLeft);
    QObject::connect(boton, &QPushButton::clicked, &Ventana, [&Ventana] { Ventana.DocumentacionElectronica1Click(); });
    return boton;
}

void MostrarBotonDocumentacion(TfMaestro& Ventana, QPushButton* Boton)
{
    if (!Boton)
        return;
    const bool vacia = !Ventana.Table1 || !Ventana.Table1->Active() || Ventana.Table1->IsEmpty();
    const bool documentos = ModuloDatos && !vacia &&
                            ModuloDatos->TieneDocumentacionElectronica(Ventana.NombreTabla(), Ventana.ClaveActual());
    const TTemaAplicacion& tema = TemaAplicacion();
    Boton->setIcon(QIcon(documentos ? tema.BMPDocElectronicaON : tema.BMPDocElectronicaOFF));
    Boton->setProperty("ConDocumentos", documentos);
    Boton->setEnabled(ModuloDatos && !vacia);
}
