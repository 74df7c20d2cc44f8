/*
 * Fills the shared export window in for customers' INVOIC messages. The constructor hands the base
 * a table of names and texts, then has it build the controls, which calls back
 * CrearControlesPropios for the two layout buttons. Once a customer code is found, the base calls
 * ClienteEncontrado to pick the button and template, and then NombrePropuesto for the file name. A
 * run ends in Ejecutar, which copies the boxes into a selection and hands it to the data module.
 */
#include "edi/messages/windows/TfODETEINV.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace
{
TDisenoExportacionEDI DisenoFacturas()
{
    // The values are matched to TDisenoExportacionEDI by position alone, so two swapped texts
    // still compile. The number boxes and the caller's preset properties share the same names
    // here.
    return {"fODETEINV",
            QStringLiteral("Exportación de Mensajes EDI de Facturas"),
            "DesdeFactura",
            "HastaFactura",
            "DesdeFactura",
            "HastaFactura",
            QStringLiteral("Factura"),
            "DesdeFechaFactura",
            "HastaFechaFactura",
            QStringLiteral("Fecha Factura"),
            QStringLiteral("Desde Fecha Factura"),
            QStringLiteral("Hasta Fecha Factura"),
            "pbExportar",
            QStringLiteral("Nombre del Fichero de Mensaje EDI de Facturas a Generar"),
            QStringLiteral("Archivos EDI (*.SND);;Archivos de Datos (*.TXT);;Todos los Archivos (*.*)"),
            QStringLiteral("Factura"),
            QStringLiteral("No existen facturas para exportar")};
}
} // namespace

TfODETEINV::TfODETEINV(QWidget* parent) : TfODETExportacionEDI(DisenoFacturas(), parent)
{
    // Must run in this constructor and come first: from the base constructor the virtual
    // CrearControlesPropios would not reach this class, and the pointers copied below are null
    // until the controls exist.
    Iniciar();
    DesdeFactura = Desde;
    HastaFactura = Hasta;
    DesdeFechaFactura = DesdeFecha;
    HastaFechaFactura = HastaFecha;
    LimitarConfiguraciones(QStringLiteral("INVOIC"));
}

void TfODETEINV::CrearControlesPropios()
{
    auto* tipos = new QHBoxLayout;
    rbODETTE = new QRadioButton(QStringLiteral("INVOIC (ODETTE)"), this);
    rbODETTE->setObjectName(QStringLiteral("rbODETTE"));
    rbEDIFACT = new QRadioButton(QStringLiteral("INVOIC (EDIFACT)"), this);
    rbEDIFACT->setObjectName(QStringLiteral("rbEDIFACT"));
    rbEDIFACT->setChecked(true);
    tipos->addWidget(rbODETTE);
    tipos->addWidget(rbEDIFACT);
    Filas()->addRow(QString(), tipos);
    // Both layouts are written from the INVOIC templates: either button lists them all.
    for (QRadioButton* rb : {rbODETTE, rbEDIFACT})
        connect(rb, &QRadioButton::clicked, this, [this] { LimitarConfiguraciones(QStringLiteral("INVOIC")); });
}

void TfODETEINV::ClienteEncontrado(int Codigo)
{
    const QString norma = Odette().GetNormaEDIConfigClienteFacturas(Codigo);
    // Any other standard leaves the buttons as they were. setChecked does not emit clicked, so the
    // template list is not refilled and the choice made below stands.
    if (norma == QLatin1String("ODETTE"))
        rbODETTE->setChecked(true);
    else if (norma == QLatin1String("EDIFACT"))
        rbEDIFACT->setChecked(true);
    SeleccionarConfiguracion(
        Odette().GetCodigoConfiguracionEDI({}, QStringLiteral("Facturas"), norma, QString::number(Codigo), {}));
}

QString TfODETEINV::NombrePropuesto(bool ConCIF)
{
    TMDOdette& o = Odette();
    return TMDOdette::NombreFicheroEDIPropuesto(o.Parametro(QStringLiteral("UbicacionINVOIC")), QStringLiteral("INVOIC"),
                                                Desde->text().trimmed(), ConCIF ? EditCIFCliente->text() : QString(),
                                                o.RelojEDI());
}

QList<TDocumentoExportadoEDI> TfODETEINV::Ejecutar(const QString& Fichero)
{
    TSeleccionFacturasEDI s;
    s.CodigoCliente = EditCodigoCliente->text().trimmed().toInt();
    s.DesdeFactura = Numero(Desde);
    s.HastaFactura = Numero(Hasta);
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.CodigoCfgEDI = CodigoConfiguracion();
    s.NombreFichero = Fichero;
    return Odette().ExportarFacturasEDI(s);
}
