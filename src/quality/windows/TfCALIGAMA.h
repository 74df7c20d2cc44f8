#pragma once
// "Maestro de Gamas de Control": the control plans (GCNTROL), one at a time, with their
// characteristics (LGCNTROL) and their modification history (HGCNTROL) in the two grids
// below. A plan is deleted with its lines and history or not at all (the multiple deletion
// too, one plan a transaction); duplicating copies the lines, never the history. The
// specification of a characteristic is edited as two bounds joined by "...".

#include "core/dialogs/masters/VentanaMaestro.h"

#include <utility>

class QTabWidget;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TRejillaGamaControl;

class TfCALIGAMA : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfCALIGAMA(QWidget* parent = nullptr);
    ~TfCALIGAMA() override;

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TDBEdit* EditNivelModificacion = nullptr;
    TDBComboBox* EditModalidad = nullptr;
    TDBCheckBox* PiezasContables = nullptr;
    TDBMemo* EditObservaciones = nullptr;
    QTabWidget* PageControl2 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQTable* Table3 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDataSource* DataSource3 = nullptr;
    TRejillaGamaControl* DBGrid1 = nullptr;
    TRejillaGamaControl* DBGrid2 = nullptr;
    QPushButton* pbDuplicar = nullptr;
    QPushButton* pbDocumentacionElectronica = nullptr;
    // The control-plan listing of the current plan; enabled while the program has the listing.
    QPushButton* pbImprimir = nullptr;

    // The plan modalities, exactly these.
    static const QStringList& Modalidades();
    // The bounds a stored specification proposes: its elements 0 and 3 split at ".", so
    // "5...9" proposes "5" and "9" and "10.5...12.5" proposes "10" and "".
    static std::pair<QString, QString> PropuestasEspecificacion(const QString& Especificacion);
    // The specification the two answers make; both empty keep the current one.
    static QString EspecificacionNueva(const QString& Actual, const QString& Desde, const QString& Hasta);

    // The ellipsis of the characteristics grid, by the selected column: the text viewer for
    // the memos, the two bound prompts for the specification.
    Q_INVOKABLE void DBGrid1EditButtonClick(QObject* Sender = nullptr);
    // Asks both bounds of the current line's specification and stores them.
    void EditarEspecificacion();
    // What a characteristics cell shows of its stored text: the narrow extended description
    // only " ...", the reaction plan on one line.
    static QString TextoCeldaCaracteristica(const QString& Campo, const QString& Texto);
    // The text the characteristics grid shows in a cell (a row of the grid, a column).
    QString TextoMostrado(int FilaVista, int Columna) const;
    // Opens the control-plan listing ranged to the current plan (properties "DesdeGamaInicial"
    // and "HastaGamaInicial"); the listing window, nullptr when none was opened.
    QWidget* pbImprimirClick(QObject* Sender = nullptr);
    // The listing's class.
    static QString ClaseListado() { return QStringLiteral("TfCALILGAM"); }
    // Copies the current plan with its lines under a code the user types.
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDocumentacionElectronicaClick(QObject* Sender = nullptr);
    // The plan first, then the line or history row being edited.
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    // Entering a grid saves a plan being edited or entered first; false when it stays unsaved.
    bool EntrarEnDetalle();
    // Saves the line or history row being edited (a new one starts the next); false when
    // nothing was saved.
    bool GrabarDetalle(TXOQTable* Tabla);
    // A double click in a grid puts its current row into edit; false when it could not be
    // (a row another user holds is said so).
    bool DBGrid1DblClick(TXOQTable* Tabla);
    // Ctrl+Delete in a grid: asks and deletes its current row; false when nothing was deleted.
    bool EliminarFilaDetalle(TXOQTable* Tabla, Qt::KeyboardModifiers Modificadores);
    // The checks on leaving the code edit; true when the focus may move on.
    bool SalirCodigo();
    // The look-up of the standard keys: while a new plan is entered, its code is chosen among
    // the articles (a plan is usually coded like the article it serves).
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender = nullptr);
    // The detail pages change only while neither grid is being edited.
    void PageControl2Change();

    QList<TXOQTable*> TablasLineasCopia() const override { return {Table2, Table3}; }

protected:
    QVariantMap ValoresNuevaFila() const override;
    QString PreguntaEliminar() const override;
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;

private:
    void CrearCabecera();
    TXOQTable* CrearDetalle(const QString& Nombre, const QString& Tabla, TXOQDataSource*& Fuente);
    TRejillaGamaControl* CrearRejilla(const QString& Nombre, TXOQTable* Tabla, TXOQDataSource* Fuente,
                                      QWidget* Pagina);
    void RegistroCambiado();
    void AplicarEstadoDetalle();
    void NuevaFilaDetalle(TXOQTable* Tabla, TDataSet* DataSet);
    QString CodigoActual() const;
    bool DetalleEditando() const;

    std::function<void(TDataSource*)> m_estadoCabecera;
    bool m_aplicandoEstado = false;
    QVariantMap m_filaDuplicada;
};
