#pragma once
// "Listado de Documento de Oferta": prints quote documents through the print engine, chosen by
// quote, customer, date, agent and account manager ranges, valued or not (or as each customer
// asks), with or without the operations and components of each line's own routing. The quote
// window presets it through its options; printed directly it lists at once and closes; with
// "PDF:" and a path as forced output the run writes that PDF and nothing else (the quote
// e-mail's document), complete when the run returns.

#include "sales/orders/windows/TfListadoDocumento.h"

#include <QDate>

class TCheckBox;
class TEdit;
class TMDAlmacen;

// What a caller presets before it creates the window.
struct TOpcionesListadoOferta {
    // The quote range to preselect with the other ranges; both 0: no preset.
    int DesdeOferta = 0, HastaOferta = 0;
    int DesdeCliente = 0, HastaCliente = 0;
    int DesdeAgente = 0, HastaAgente = 0;
    int DesdeResponsableCuenta = 0, HastaResponsableCuenta = 0;
    QDate DesdeFecha, HastaFecha;
    // The format chosen (empty: the first one offered) and the format type offered (empty:
    // "Oferta Cliente" and "Oferta E-Mail").
    QString CodigoImpreso, TipoDocumento;
    // Prints at once without preview or print dialog and closes.
    bool ImpresionDirecta = false;
    // Forced output ("PDF:" and a file).
    QString ImpresoraIncondicional;
};

class TfOCLILDOF : public TfListadoDocumento
{
    Q_OBJECT
public:
    explicit TfOCLILDOF(QWidget* parent = nullptr, const TOpcionesListadoOferta& Opciones = {},
                        TMDAlmacen* Almacen = nullptr);
    ~TfOCLILDOF() override;

    static QString Titulo();
    // One quote printed to a PDF file without showing the window (the quote e-mail's document).
    static bool ImprimirOfertaPDF(qint32 Oferta, qint32 Cliente, qint32 Agente,
                                  qint32 ResponsableCuenta, const QString& CodigoImpreso,
                                  const QString& TipoDocumento, const QString& RutaPDF,
                                  QString& Error);

    TEdit *DesdeOferta = nullptr, *HastaOferta = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsable = nullptr, *HastaResponsable = nullptr;
    TCheckBox* ListarOfertasValoradas = nullptr;
    TCheckBox* ListarOfertasValoradasCliente = nullptr;
    TCheckBox* DetallarComponentesEnOferta = nullptr;
    TCheckBox* DetallarOperacionesEnOferta = nullptr;

    // The quotes written to the engine's header table by the last run.
    const QList<int>& OfertasListadas() const { return Listados(); }
    // The day printed in words (today when not set).
    QDate Hoy;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    void Preseleccionar(const TOpcionesListadoOferta& Opciones);
};
