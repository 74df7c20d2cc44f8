#pragma once
// "Introducción de Informes de Inspección": an inspection report's header (INSPECC) with its
// characteristic lines (LINSPECC) below. What a save or deletion does to the inspected document
// is the quality service's (TServicioInspecciones): a line save posts or withdraws the results
// and derives the state, a new report gets its plan's lines, a changed complete report is
// posted again, and the deletion takes the lines, the posted parts and the non-conformity
// reports with the report, all in the deletion's transaction. Not on the menu: it opens by
// class name from its callers.
#include "core/dialogs/masters/VentanaDocumento.h"

#include <QHash>

#include <memory>

class QLineEdit;
class QWidget;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TMDAlmacen;
class TMDProduccion;
class TReglasInspeccion;
class TServicioInspecciones;
class TXOQDBGrid;
enum class TControlInspeccion;

class TfCALIINSP : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfCALIINSP(QWidget* parent = nullptr);
    ~TfCALIINSP() override;

    static QString Titulo() { return QStringLiteral("Introducción de Informes de Inspección"); }

    TDBEdit* EditNumeroInforme = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditNumeroDocumento = nullptr;
    TDBComboBox* EditCodigoGama = nullptr;
    TDBEdit* EditCantidadBuenas = nullptr;
    TDBEdit* EditEstado = nullptr;
    TDBLookupComboBox* EditOperario = nullptr;
    TDBLookupComboBox* EditCodigoDemerito = nullptr;
    TDBEdit* EditPuntosDemerito = nullptr;
    TDBEdit* EditNivelModificacion = nullptr;
    TDBCheckBox* EditPiezasContables = nullptr;
    QWidget* PanelOF = nullptr;
    TDBComboBox* EditGradoAvance = nullptr;
    TDBEdit* EditImporte = nullptr;
    TDBEdit* EditTiempo = nullptr;
    QLineEdit* EditDescripcionGama = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    // The current line's plan line, read only.
    QWidget* Panel3 = nullptr;
    QHash<QString, QLineEdit*> CamposLineaGama;
    QPushButton* pbImprimir = nullptr;
    QPushButton* pbGenerar_InformeInspeccionAuto = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QPushButton* pbImprimir2_Etiquetas = nullptr;
    QPushButton* pbAccederA_InformeNoConformidad = nullptr;
    QPushButton* pbAccederA2_AccesoGama = nullptr;

    TServicioInspecciones& Servicio() { return *m_servicio; }
    TReglasInspeccion& Reglas() { return *m_reglas; }
    // The listings of the report and of its labels.
    static QString ClaseListado() { return QStringLiteral("TfCALILINS"); }
    static QString ClaseEtiquetas() { return QStringLiteral("TfCALILETI"); }

    // The checks of the header control being left: true when the focus may go on.
    bool SalirControl(QWidget* Control);
    // The plans the report's document allows, into the plan combo (entering it).
    void CargarGamas();
    // "Duplicar el informe actual en otro nuevo": the report and its lines under a new number
    // for the document the user types.
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    // The report's listing and its labels, ranged to the current report; nullptr when the
    // listing is not in the program or the user may not open it.
    QWidget* pbImprimirClick(QObject* Sender = nullptr);
    QWidget* pbImprimir2_EtiquetasClick(QObject* Sender = nullptr);
    // The non-conformity entry on the report's first non-conformity; nullptr (after the
    // message) when it has none.
    TForm* pbAccederA_InformeNoConformidadClick(QObject* Sender = nullptr);
    // After a header save: the inspected article's non-conformities, when it has any and the
    // user wants them; the query opened (nullptr otherwise).
    TForm* ConsultarNoConformidadesArticulo();
    // The searches of a double click: the document by the kind of link typed (the header put
    // into edit first), the demerit code.
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // "Buscar el informe en los registros de entrada de operaciones externas (Ctrl+B)": the
    // report of a receipt line chosen, or of its receipt; false when none was found.
    Q_INVOKABLE bool pbVer_BusquedaEspecialClick(QObject* Sender = nullptr);
    QPushButton* pbVer_BusquedaEspecial = nullptr;
    // The report shown: its order panel, its plan's description and the current line's plan line.
    void CabeceraMostrada() override;
    // The checks of a line's cell being left: false keeps the cursor there.
    bool ComprobarCelda(const QString& Campo) override;
    // Places the window on a report; false when there is none of that number.
    bool SituarEnInforme(int NumeroInforme);
    // Places the window on a document's report (the first by number).
    bool SituarEnDocumento(const QString& NumeroDocumento);
    // "Cumplimentar automáticamente el informe": the open lines accepted and the report posted.
    Q_INVOKABLE void pbGenerar_InformeInspeccionAutoClick(QObject* Sender = nullptr);
    // "Acceso a la Gama de Control": the control-plan master on the report's plan; the window
    // opened (nullptr, after the message, when the plan does not exist).
    TForm* pbAccederA2_AccesoGamaClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool EliminarDependientes() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    void NuevaLinea(TDataSet* DataSet) override;
    QString ComprobarNumeroDocumento(qint64 Numero) const override;
    void CampoCabeceraCambiado(TField* Campo) override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;

private:
    void CrearCabecera();
    void CrearBotones();
    int InformeActual() const;
    QStringList ValidarCabecera(TControlInspeccion Control);
    void Presentar(const QString& NumeroDocumento);
    void MostrarLineaGama();
    // The line checks of a cell (all before the save): false when the line must not be saved.
    bool ComprobarLinea(const QString& Campo);
    QWidget* AbrirListado(const QString& Clase, const QString& Programa);
    bool ProgramaPermitido(const QString& Programa) const;

    std::unique_ptr<TMDProduccion> m_produccionPropia;
    std::unique_ptr<TServicioInspecciones> m_servicio;
    std::unique_ptr<TReglasInspeccion> m_reglas;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    QString m_documentoAnterior; // the document as the header's edit began
    bool m_duplicando = false;   // a duplication's copy is being saved
    bool m_demeritoCambiado = false;
    QVariantMap m_lineaDuplicada; // the line current before a line insert, for add with duplication
    QString m_datosAnteriores; // operator and date as the header's edit began
    bool m_eliminacionMultiple = false;
    bool m_cabeceraNueva = false; // the header being saved was inserted
};
