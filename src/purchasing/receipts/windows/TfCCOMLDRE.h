#pragma once
// "Listado de Documento de Registro de Entrada": goods receipts printed as documents through a
// format of the document type "Registro Entrada", valued or not, with the copies of each
// receipt typed or taken from its supplier. The receipt window opens it on its receipt, with
// the dialog or printing at once.

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QVariantList>

class TCheckBox;
class TComboBox;
class TEdit;

class TfCCOMLDRE : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMLDRE(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Registro de Entrada"); }
    // Set by an opener before creating the window: first and last receipt, supplier and date
    // (applied when a receipt number is not 0, then the receipt numbers reset).
    static QVariantList RangoDocumentoEntrada;
    // Print at once without preview and close (cleared when the window closes).
    static bool ImpresionDirecta;
    // Opens the window on one receipt of a supplier and date when the user has the right to it.
    static void AbrirParaRegistro(int NumeroRegistro, int Proveedor, const QDate& Fecha, bool Directa);

    TEdit *DesdeNumeroRegistro = nullptr, *HastaNumeroRegistro = nullptr, *DesdeProveedor = nullptr,
          *HastaProveedor = nullptr, *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TComboBox* NumeroCopias = nullptr;
    TCheckBox* ListarRegistrosEntradaValorados = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override { ImpresionDirecta = false; }
    bool ImpresionSinDialogo() const override { return ImpresionDirecta; }
};
