#pragma once
// "Introducción de Ofertas de Proveedor": the supplier quote's header in edits and tabs above,
// its lines in a grid below, the discounts, payment terms, currency, carriage and remarks in the
// footer beside the totals. The header's rules (number or series, the supplier's defaults, the
// lines following the header) are those of TCabeceraOfertaP; the lines are checked, completed
// and written by TLineasOfertaP, each write one transaction with the quote's state; the whole
// quote goes by TEliminacionOfertaP. The imports, the specifications from quoted prices and the
// quote's print window are windows of their own, opened by class name.

#include "purchasing/orders/windows/VentanaDocumentoCompra.h"

#include <QSet>

#include <memory>

class QLabel;
class TCabeceraOfertaP;
class TDBEdit;
class TEliminacionOfertaP;
class TLineasOfertaP;
class TMDAlmacen;
class TMDCompras;
class TMDOfProveedor;
class TPageControl;
class TXOQDBGrid;
struct TComprobacionLineaPedidoC;
struct TResultadoLineaPedidoC;
struct TResultadoImportacionOfP;
struct TEstadoLineaOfertaP;

class TfOPROOFER : public TfDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfOPROOFER(QWidget* parent = nullptr);
    ~TfOPROOFER() override;

    // The windows the quote's commands open, by class name.
    static const QString kVentanaImpresion;

    // ---- components ----
    QLabel* LabelNumeroOferta = nullptr;
    TDBEdit* EditNumeroOferta = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoProveedor = nullptr;
    TDBEdit* EditNuestraReferencia = nullptr;
    QLabel* DescripcionReferencia = nullptr;
    TDBEdit* EditEstadoGlobal = nullptr;
    TPageControl* PageControl1 = nullptr;
    TPageControl* PageControl3 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalRegistro = nullptr;
    QPushButton* pbImportar_Solicitud = nullptr;
    QPushButton* pbImportar2_Produccion = nullptr;
    QPushButton* pbGenerar_Especificacion = nullptr;
    QPushButton* pbFiltrar_NuestraReferencia = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbImprimir_ConDialogo = nullptr;
    QPushButton* pbImprimir2 = nullptr;
    QPushButton* pbMailing_EnviarEMail = nullptr;

    // ---- state ----
    // Set by the imports while they write: the request import's values stay as imported and the
    // totals wait; the production import completes every line as an article typed.
    bool EsImportacionSolicitudes = false;
    bool EsImportacionOperaciones = false;

    TLineasOfertaP& Lineas() { return *m_lineas; }
    TCabeceraOfertaP& Cabecera() { return *m_cabecera; }

    // ---- commands ----
    bool SalirProveedor() override;
    // Shows only the quotes of a reference asked for (nothing for an empty answer).
    Q_INVOKABLE void pbFiltrar_NuestraReferenciaClick(QObject* Sender = nullptr);
    // The print window's selection: the quote, its supplier and date as ranges, and whether it
    // prints at once (no preview).
    QVariantMap PresetImpresion(bool Directo) const;
    Q_INVOKABLE void pbImprimir_ConDialogoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    // The windows of the imports and of the specifications, given this quote; the quote is read
    // again when they close. Nothing (after a message) when the program lacks them.
    Q_INVOKABLE void pbImportar_SolicitudClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportar2_ProduccionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar_EspecificacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);

    // ---- lines ----
    // The Insert key on a line: a new line takes its place, the current one and those after it
    // moving one number up with their documents. False (after the message) when refused.
    bool InsertarLineaEnPosicion();
    // A line accepted or denied is drawn in red.
    bool LineaResuelta(int FilaVista) const;
    // Whether the row's line has attached documents (read once per quote shown).
    bool LineaConDocumentos(int FilaVista) const;
    // The numbers of the lines marked in the grid, in order.
    QList<int> LineasMarcadas() const;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool SeriesActivas() const override;
    bool NumeroNuevo(const QString& Serie, qint64& Numero, QString& Error) override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    TComprobacionLineaPedidoC ComprobarLineaDocumento(QVariantMap& Linea, const QString& Campo,
                                                      QStringList& Modificados) override;
    QStringList CamposPendientes() const override;
    void CeldaComprobada(const QString& Campo) override;
    bool DobleClicLinea(const QString& Campo) override;
    bool AntesDeGrabarLineaDocumento() override;
    bool EscribirLineaDocumento(const QVariantMap& Linea, TResultadoLineaPedidoC& Resultado) override;
    bool BorrarLineaDocumento(int Linea, TResultadoLineaPedidoC& Resultado) override;
    bool BorrarDocumento(int Numero, QStringList& Avisos, QString& Error) override;
    void LineasCambiadas() override;
    QString TituloAvisoArticulo() const override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    bool PieOculto() const override;

private:
    void CrearCabecera();
    void CrearLineas();
    void CrearPie();
    QPushButton* BotonVentana(const QString& Nombre, const QString& Texto, const QString& Clase,
                              void (TfOPROOFER::*Click)(QObject*));
    bool PuedeImportar();
    void MostrarImportacion(const TResultadoImportacionOfP& R);
    void Imprimir(bool Directo);
    QVariantMap ValoresCabecera() const;
    TEstadoLineaOfertaP EstadoLinea(const QString& Campo) const;
    int OfertaActual() const { return DocumentoActual(); }

    std::unique_ptr<TMDOfProveedor> m_ofertasPropio;
    TMDOfProveedor* m_ofertas = nullptr;
    std::unique_ptr<TCabeceraOfertaP> m_cabecera;
    std::unique_ptr<TLineasOfertaP> m_lineas;
    std::unique_ptr<TEliminacionOfertaP> m_eliminacion;
    QVariantMap m_anterior;      // the header as its edit began
    bool m_recalcularLineas = false;
    int m_lineaInsercion = 0; // the place freed for a line inserted at a position
    mutable QSet<int> m_lineasConDocumentos;
    mutable int m_documentosOferta = -1;
};
