#pragma once
// "Listado de Documento de Oferta": supplier quotes printed as documents through a format of the
// document type "Oferta Proveedor" (or the supplier's own), by quote, supplier and date. The
// quote window opens it on its quote, with the dialog or printing at once; the e-mail of a quote
// prints through it to a PDF, with the format of a resolved quote ("Aceptada", "Denegada").

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QVariantMap>

class TEdit;

class TfOPROLDOF : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfOPROLDOF(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Oferta"); }
    // Written by an opener before creating the window (or set as properties on it before it is
    // shown, also as SelDesdeOferta ... SelHastaProveedorOferta, and ListadoDirecto to print at
    // once): DesdeOferta, HastaOferta, DesdeFecha, HastaFecha, DesdeProveedor, HastaProveedor.
    // Applied when a quote number is not 0; the quote numbers are then consumed.
    static QVariantMap Preset;
    // Print at once without preview and close (cleared when the window closes).
    static bool ListadoDirecto;
    // Appended to the supplier's format keys for one run; empty for runs from the quote window.
    QString SufijoImpresoOferta;
    // Prints one quote to a PDF file without showing anything (the e-mail's listing); the
    // options may carry "SufijoImpresoOferta=".
    static bool ImprimirOfertaPDF(qint32 Oferta, qint32 Proveedor, const QString& CodigoImpreso, const QString&,
                                  const QString& Opciones, const QString& RutaPDF, QString& Error);

    TEdit *DesdeOferta = nullptr, *HastaOferta = nullptr, *DesdeProveedor = nullptr, *HastaProveedor = nullptr,
          *DesdeFecha = nullptr, *HastaFecha = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AplicarPreset(const QVariantMap& Valores) override;
    void AlCerrar() override { ListadoDirecto = false; }
};
