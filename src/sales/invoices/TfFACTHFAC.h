#pragma once
// "Histórico de Facturas": the record window of issued invoices (FACTURA), or of provisional
// ones (FACTURA2, "Facturas Provisionales"). It never creates an invoice: it shows one at a time
// with its delivery-note lines and due dates, lets the user correct what the tax setting still
// allows, and deletes invoices outside the chained numbering. The mode is fixed when the window
// is created, from ModoHistoricoFacturas.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/CasosEdicionFactura.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "sales/invoices/VencimientosFactura.h"

#include <QVariantMap>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QTableWidget;
class TBorradoFacturas;
class TComboBox;
class TDBEdit;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;
class TMenuItem;
class TPageControl;
class TServiciosTributariosVentas;
class TTabSheet;

// A text containing "Provisional" opens the next invoice window on FACTURA2; the window clears
// it when it closes.
extern QString ModoHistoricoFacturas;

// The key column of an invoice (FACTURA).
inline const QString kNumeroFactura = QStringLiteral("NumeroFactura");

class TfFACTHFAC : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfFACTHFAC(QWidget* parent = nullptr);
    ~TfFACTHFAC() override;

    // ---- components ----
    TDBEdit* EditNumeroFactura = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabGeneral = nullptr;
    TTabSheet* TabVencimientos = nullptr;
    TTabSheet* TabAlbaranes = nullptr;
    TTabSheet* TabTicketBAI = nullptr;
    TTabSheet* TabSDH = nullptr;
    TComboBox* EditCausaExencion = nullptr;
    TComboBox* EditCausaBaseNoSujeta = nullptr;
    TComboBox* EditClaveRegimenIVA = nullptr;
    TComboBox* EditClaveRegimenIVA2 = nullptr;
    // The warnings the authority registered the record with ("-Parcial" states).
    QLabel* LabelAvisosTBAI = nullptr;
    QCheckBox* EditNBaseNoSujeta[3] = {};
    QTableWidget* DBGrid1 = nullptr; // due dates
    QTableWidget* LAlbaran = nullptr;
    TEdit* EditImporteImpuestoEco = nullptr;
    TEdit* EditFechaOperacion = nullptr;
    TMenuItem* PermitirCambiarOrigenFactura = nullptr;
    TMenuItem* EliminacionMultiple = nullptr;
    QPushButton* pbIrA_FacturaRectificada = nullptr;
    QPushButton* pbBorrar_DocumentoWord = nullptr;
    // Actions built later (rectification, tax authority, output): shown, never enabled here.
    QList<QPushButton*> AccionesPendientes;
    QPushButton* pbEnviar2_Zuzendu = nullptr;
    QPushButton* pb_VerPDF = nullptr;
    QPushButton* pb_VerFirma = nullptr;
    // The invoice's documents: the electronic documentation (its picture tells whether the
    // invoice has any) and the attached Word document.
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbWord_Documento = nullptr;
    // Output of the invoice shown (TfFACTHFACImpresion.cpp): printing through the invoice
    // listing and e-mailing its PDF.
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbMailing_EnviarEMail = nullptr;
    // "Factura-e": the invoice's Facturae e-invoice (TfFACTHFACFacturae.cpp), written where the
    // user chooses, then shown and e-mailed on request.
    QPushButton* pbFacturaE = nullptr;
    Q_INVOKABLE void pbFacturaEClick(QObject* Sender = nullptr);
    // The EDI invoice export of the EDI area, preset to the invoice (its customer, its number
    // and its date as both ends of the ranges); off while the program has no such window.
    QPushButton* pbExportar_EDI = nullptr;
    Q_INVOKABLE void pbExportar_EDIClick(QObject* Sender = nullptr);
    QPushButton* pbEnviar_ZOVENET = nullptr;
    Q_INVOKABLE void pbEnviar_ZOVENETClick(QObject* Sender = nullptr);
    // "Buzón FTP": the customer's FTP mailbox of the EDI area on the invoice's customer and its
    // invoices' tab; off while the program has no such window.
    QPushButton* pb_FTP = nullptr;
    Q_INVOKABLE void pb_FTPClick(QObject* Sender = nullptr);
    // Replaceable steps (tests): the centres of a customer that has them (TfFACTFACE; false when
    // closed without "&Enviar"), the file to write (the save dialog; empty when cancelled) and
    // the e-mail with the invoice's PDF.
    std::function<bool(int Cliente, int Numero, TMDFacturacion::TDatosFacturae& Datos)> ElegirCentrosFacturae;
    std::function<QString(const QString& Propuesto)> ElegirArchivoFacturae;
    std::function<bool(int Numero, const QString& Archivo, QString& Error)> EnviarFacturaeEMail;
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    // What the print button asks of the listing: the invoice, its customer and date; a
    // provisional invoice is read from its own table, a reprint under TicketBAI is a duplicate.
    static TSeleccionListadoFacturas SeleccionImpresion(int Numero, int Cliente, const QDate& Fecha,
                                                        bool Provisional, bool TieneTicketBAI);
    // Works edition: the works invoices' lines billed in this invoice.
    TTabSheet* TabObras = nullptr;
    QTableWidget* LFactrob = nullptr;

    // ---- state ----
    bool Provisional() const { return m_provisional; }
    QString Casos() const { return m_casos; }
    bool SoloLectura() const { return m_soloLectura; }
    QString FuncionSerie;
    QVariantMap DatosAnteriores;
    const TEfectosFactura& EfectosMostrados() const { return m_efectos; }
    TVencimientosFactura& Vencimientos() { return *m_vencimientos; }
    TBorradoFacturas& Borrado() { return *m_borrado; }
    // Where a hand change of a tax state is recorded (the program's log unless a test sets it).
    std::function<void(const QString& Linea)> RegistrarCambioEstado;

    // ---- commands ----
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE bool GrabarDatos();
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbIrA_FacturaRectificadaClick(QObject* Sender = nullptr);
    // Deletes the due-date grid's saved layout (the design returns when the window opens again).
    Q_INVOKABLE void RestaurarConfiguracinOriginalRejilla1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBorrar_DocumentoWordClick(QObject* Sender = nullptr);
    Q_INVOKABLE void PermitirCambiarOrigenFacturaClick(QObject* Sender = nullptr);
    // The PDF of the last e-mail and its signed copy, stored with the invoice.
    Q_INVOKABLE void pb_VerPDFClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pb_VerFirmaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    // Creates the invoice's Word document from a template, or opens the attached one.
    Q_INVOKABLE void pbWord_DocumentoClick(QObject* Sender = nullptr);
    // ---- tax authority (tabs "Ticket BAI" and "SDH"), rectification and cancellation ----
    Q_INVOKABLE void pbEnviar_AltaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar2_ZuzenduClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronica2_AdjuntarXMLClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar_AltaSDHClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEnviar2_SubsanarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescar2_EstadoSDHClick(QObject* Sender = nullptr);
    // The button and GenerarRectificativaNegativa1 make a credit note, GenerarRectificativaPositiva1
    // a substituting invoice.
    Q_INVOKABLE void pbGenerar_FacturaRectificativaClick(QObject* Sender = nullptr);
    // pbAnular_Factura cancels locally, pbAnular_FacturaTBAI and pbAnular_FacturaSDH also tell
    // the authority or the hub.
    Q_INVOKABLE void pbAnular_FacturaClick(QObject* Sender = nullptr);
    QPushButton* pbEnviar_Alta = nullptr;
    QPushButton* pbDocumentacionElectronica2_AdjuntarXML = nullptr;
    QPushButton* pbAnular_FacturaTBAI = nullptr;
    QPushButton* pbEnviar_AltaSDH = nullptr;
    QPushButton* pbEnviar2_Subsanar = nullptr;
    QPushButton* pbRefrescar2_EstadoSDH = nullptr;
    QPushButton* pbAnular_FacturaSDH = nullptr;
    QPushButton* pbAnular_Factura = nullptr;
    QPushButton* pbGenerar_FacturaRectificativa = nullptr;
    TMenuItem* GenerarRectificativaNegativa1 = nullptr;
    TMenuItem* GenerarRectificativaPositiva1 = nullptr;
    // The TicketBAI file chosen for "Adjuntar XML" (the open dialog unless a test sets it; empty
    // when cancelled) and the series chosen for a rectification (the record search; null when
    // cancelled).
    std::function<QString()> ElegirArchivoXML;
    std::function<QVariant()> ElegirSerieRectificativa;
    // Test seam: called at each step of a cancellation's transaction; it may raise.
    std::function<void(const char* Paso)> PuntoControlAnulacion;
    // The largest TicketBAI file "Adjuntar XML" stores.
    static constexpr qint64 kMaximoXMLAdjunto = 1024 * 1024;
    // ---- due-date grid (normal mode, editing cases 1 and 3) ----
    // A new due date in the grid with its defaults; written once its date and amount pass.
    Q_INVOKABLE void pbNuevo_VencimientoClick(QObject* Sender = nullptr);
    // The due date of the grid's current row, after a question.
    Q_INVOKABLE void pbEliminar_VencimientoClick(QObject* Sender = nullptr);
    // A cell typed in the grid: checked for its column and written with its row.
    bool CambiarEfecto(int Fila, int Columna, const QString& Texto);
    QPushButton* pbNuevo_Vencimiento = nullptr;
    QPushButton* pbEliminar_Vencimiento = nullptr;
    // A stored attachment extracted to the private folder: a PDF in the built-in viewer, any
    // other kind with the desktop's application only after the user agrees; a program or
    // script never. The viewers are the program's unless a test sets them.
    void MostrarAdjunto(const QString& Archivo);
    std::function<void(const QString& Archivo)> VisorPDF;
    std::function<void(const QString& Archivo)> AbrirConAplicacion;
    // Leaving the rectified list: checked, and tidied while the row is edited.
    bool SalirNumeroFacturaRectificada();
    // Double-click on a field: the search of its table fills it (bank entity and branch, a
    // rectified invoice of the customer, the country). The record search unless a test sets it;
    // it answers the chosen row's key values, null when cancelled.
    void BuscarDatosDBEdit(const QString& Campo);
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;
    // Leaving a bank field (branch, account, IBAN): its checks while the row is edited.
    bool SalirDatoBancario(TControlValidado Control);
    // Leaving the country code: the country's name when the invoice has none.
    void SalirCodigoPais();
    // Clicking a "no sujeta" box (1 to 3).
    void MarcarBaseNoSujeta(int Base);
    // Choosing an item of a code combo box stores its code in the field.
    void ElegirCodigo(TComboBox* Combo, const QString& Campo);
    // The current row's values by field.
    QVariantMap ValoresFila() const;

protected:
    bool ComprobarFila() override;
    // The number takes input only while a new invoice is typed, and this window never adds one.
    void AplicarEstadoClave(bool Editable) override;
    void AntesDeEditarCabecera(TDataSet*) override { DatosAnteriores = ValoresFila(); }
    void DespuesDeGrabarCabecera(TDataSet*) override { m_grabado = true; }
    void CabeceraMostrada() override { RegistroMostrado(); }
    void CampoCabeceraCambiado(TField* Campo) override;
    QString PreguntaEliminacionMultiple() const override;
    // Through the invoice deletion service, as the Eliminar command deletes.
    bool EliminarRegistroMultiple() override;

private:
    void CrearCuerpo();
    // Deletes the invoice of row Factura through the deletion service, after asking whether a
    // rectifying invoice takes its delivery notes with it; false with the reason in Error.
    bool EliminarFactura(const QVariantMap& Factura, QString& Error);
    void CrearPaginaGeneral();
    void CrearPaginaImportes();
    void CrearPaginaVencimientos();
    // The due-date grid with its columns, the user's saved layout and its menu.
    void CrearRejillaVencimientos();
    void CrearPaginaAlbaranes();
    void CrearPaginasTributarias();
    void CrearAcciones();
    // Tax, rectification and cancellation actions: built, connected and enabled for the row.
    void CrearAccionesTributarias();
    void MostrarAccionesTributarias();
    // A record registered with warnings keeps them in sight on its invoice.
    void MostrarAvisosTBAI(const QVariantMap& Fila);
    void EnviarTicketBAIFactura();
    void EnviarSDHFactura();
    bool SinTransaccionAbierta();
    bool PuedeActuar() const;
    std::shared_ptr<TServiciosTributariosVentas> Tributarios() const;
    QString ProblemaXMLAdjunto(const QString& Archivo);
    void AbrirFacturaGenerada(int Numero, const QString& Modo);
    bool EliminarEfectosRectificada(int Numero);
    void AplicarCasos();
    void RegistroMostrado();
    void MostrarVencimientos();
    void MostrarLineas();
    void MostrarCombos();
    void MostrarBasesNoSujetas();
    void MostrarImporteImpuestoEco();
    // The documents' buttons and the works lines (TfFACTHFACDocumentos.cpp).
    void CrearDocumentos();
    void MostrarDocumentos();
    void CrearImpresion();
    void MostrarImpresion();
    void AplicarReglaEliminacion();
    void DespuesDeGrabarFactura();
    TEntornoValidacionFactura EntornoValidacion();
    QString Parametro(const QString& Nombre) const;

    bool m_provisional = false;
    QString m_casos;
    bool m_soloLectura = false;
    bool m_accesoTotal = false;
    TAjusteTributarioFactura m_ajuste;
    TEfectosFactura m_efectos;
    QHash<QString, QWidget*> m_controles;
    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDFacturacion* m_facturacion = nullptr;
    std::unique_ptr<TVencimientosFactura> m_vencimientos;
    std::unique_ptr<TBorradoFacturas> m_borrado;
    bool GrillaEfectosEditable() const;
    QList<QVariantMap> m_filasEfectos;
    QVariantMap m_efectoNuevo; // a new due date not written yet (empty: none)
    bool m_grabado = false;
    bool m_mostrando = false;
    QVariantMap m_grabadoAntes, m_grabadoDespues;
};
