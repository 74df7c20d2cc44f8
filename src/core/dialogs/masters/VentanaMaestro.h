#pragma once
// The master record window that the sales and stock masters share: the navigator panel and the
// "&Ficha" menu with their commands, the state of the main table driving them, the key checks,
// continuous entry, add with duplication and the save, cancel and delete paths (every write in
// one transaction). Each window builds its own body (a grid or data-aware edits) and names its
// table, key, defaults and checks; the rules themselves live in ReglasMaestro.h.

#include "core/dialogs/masters/MenuFicha.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QVariant>

#include <exception>

class QPushButton;
class TDataSet;
class TMainMenu;
class TMenuItem;
class TPanel;
class TXOQDataSource;
class TXOQTable;

class TfMaestro : public TForm, public TMenuFicha
{
    Q_OBJECT
public:
    ~TfMaestro() override;

    // ---- components ----
    TPanel* PanelControl = nullptr;
    TPanel* PanelNavegador = nullptr;
    QPushButton* pbPrimero = nullptr;
    QPushButton* pbAnterior = nullptr;
    QPushButton* pbSiguiente = nullptr;
    QPushButton* pbUltimo = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbEliminar = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;
    QPushButton* pbRefrescar = nullptr;
    QPushButton* pbSalir = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    // The "&Ficha" entries (Ficha, Agregar, Buscar...) are those of TMenuFicha.
    TXOQTable* Table1 = nullptr;
    TXOQDataSource* DataSource1 = nullptr;

    // ---- state ----
    QString CampoClave;
    QString IndiceMaestro = QStringLiteral("Codigo");
    int IndiceBusqueda = 0;
    QString PosicionRegistroDuplicacion;
    TDataSetState EstadoAnterior = dsBrowse;

    TEstadoMaestro Estado() const;
    TTipoClave TipoClave() const { return m_tipoClave; }
    bool AgregarConDuplicacionActivo() const;
    // The logical table name and the key text of the current record (the values of a key of
    // several fields joined by "|").
    QString NombreTabla() const { return m_tabla; }
    QString ClaveActual() const;
    // What an add with duplication (and a copy to other companies) must never copy.
    virtual TSecretosDuplicacion Secretos() const { return {}; }
    // The line tables copied with each record to other companies (details of Table1 through
    // their master fields), in the order they are copied.
    virtual QList<TXOQTable*> TablasLineasCopia() const { return {}; }
    // Removes the secrets from the records this window copied into database BaseDatos; false
    // when a statement fails (the copy of that company is then undone).
    bool QuitarSecretosCopiados(const QString& BaseDatos);

    // ---- commands (buttons, menu entries and the standard keys call them by name) ----
    Q_INVOKABLE void pbPrimeroClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAnteriorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSiguienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbUltimoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void IrPanelControl1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void EliminacionMultiple1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void Buscar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void FiltrarRegistros1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CopiarRegistrosaOtrasEmpresas1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    // Saves the record being edited or inserted (continuous entry after an insert); false
    // when nothing was saved.
    Q_INVOKABLE bool GrabarDatos();
    // Ctrl+Delete in a grid: asks and deletes the current row; false when nothing was deleted.
    bool EliminarLinea(Qt::KeyboardModifiers Modificadores);
    // The checks on leaving the key with a value: true when the focus may move on.
    bool SalirClave(const QVariant& Valor);

protected:
    // The commands' state as in the given state: a window whose detail row is being typed holds
    // them as while the record itself is edited.
    void AplicarComandos(TEstadoMaestro Estado);
    TfMaestro(const QString& Clase, const QString& NombreTabla, const QString& CampoClaveTabla,
              TTipoClave TipoClave, QWidget* parent);
    // Opens the tables and applies the browse state; the window calls it once its body is
    // built.
    void Iniciar();
    // The body of the window goes here, under the control panel.
    QWidget* Cuerpo() const { return m_cuerpo; }

    // ---- what each window decides ----
    virtual QVariantMap ValoresNuevaFila() const { return {}; }
    // A new record that "&Agregar con Duplicación" has just filled from the remembered one: a
    // window whose new records must still take some of their own values writes them here.
    virtual void FilaDuplicada(TDataSet* DataSet) { Q_UNUSED(DataSet); }
    // The fields of a key of several fields, in key order (CampoClave among them, typed last);
    // empty for a key of one field.
    QStringList CamposClaveCompuesta;
    // Whether the user may only read the window's records: the commands that write stay off.
    virtual bool EscrituraBloqueada() const { return false; }
    // Whether a new record proposes the highest key plus 1.
    virtual bool ClaveNumerada() const { return false; }
    // The checks before a post (a message where the window gives one); false aborts.
    virtual bool ComprobarFila() { return true; }
    // The question before deleting the current record.
    virtual QString PreguntaEliminar() const;
    // Why the current record must not be deleted ("" when it may): by default, the documents
    // that name it.
    virtual QString MotivoNoEliminar();
    // Where the key is typed, and whether it takes input.
    virtual void EnfocarClave() = 0;
    virtual void AplicarEstadoClave(bool Editable) { Q_UNUSED(Editable); }
    // Grid windows append the next row, form windows insert it.
    virtual bool EnRejilla() const { return true; }
    // Whether a post of a new row that the grid made itself (moving off the row) starts the
    // next one.
    virtual bool SiguienteTrasGrabar() const { return EnRejilla(); }
    // What a new record whose typed key exists becomes, beside the warning: it stays for the
    // key to be corrected, it is dropped (the grids of currencies, series and countries drop
    // the row before the rest of it is typed), or the window moves to the existing record
    // (groupings).
    enum class TClaveRepetida { Mantener, Descartar, IrAExistente };
    virtual TClaveRepetida ClaveRepetida() const { return TClaveRepetida::Mantener; }
    // Whether a record with the key being typed exists (a key of several fields compares them
    // all).
    virtual bool ExisteClave(const QVariant& Valor);
    // The rows that belong to the current record, deleted in the deletion's transaction
    // before the record itself; false rolls the whole deletion back.
    virtual bool EliminarDependientes() { return true; }
    // The question a multiple deletion adds to the framework's two ("" for none).
    virtual QString PreguntaEliminacionMultiple() const { return {}; }
    // Deletes the current record within a multiple deletion, by the same rules as the
    // Eliminar command without its question: by default the refusal reason, then the
    // dependants and the record in a transaction of their own. A window whose deletion runs
    // a service of its own answers it with that service. False (after the message saying why,
    // which the multiple deletion lists at the end) when the record stays.
    virtual bool EliminarRegistroMultiple();
    // Runs before the main table cancels an edit or insert through the commands.
    virtual void AntesDeCancelar() {}
    // Whether saving a new record through the commands starts the next one.
    virtual bool ContinuarTrasGrabar() const { return true; }
    // A post the database refused (Error: what it raised, null when the commit failed): true
    // when the window said why and left the record as it decided; false for the common
    // handling (an edit is cancelled, and the window's texts say the post failed).
    virtual bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error)
    {
        Q_UNUSED(Estado);
        Q_UNUSED(Error);
        return false;
    }

    // Value lists that accept only their values, by field.
    QHash<QString, QStringList> ListasForzadas;
    // Whether the field's value is accepted by its value list (true when it has none); a
    // refused value is told by ValorNoAceptado.
    bool ValorAceptado(const QString& Campo) const;
    // What a window says of a value its list refuses (nothing unless it says so).
    virtual void ValorNoAceptado(const QString& Campo, const QString& Valor) const
    {
        Q_UNUSED(Campo);
        Q_UNUSED(Valor);
    }
    bool ListasCorrectas() const;
    TTextosMaestro Textos;

private:
    void CrearPaneles();
    void CrearMenu();
    void AplicarEstado();
    void NuevaFila(TDataSet* DataSet);
    void AntesDeGrabar(TDataSet* DataSet);
    void DespuesDeGrabar(TDataSet* DataSet);
    bool Grabar(bool PorConforme);
    bool Eliminar(const QString& Pregunta, const QString& Fallo);
    // The deletion of the current record once it is decided: false (after the message) when
    // it stays.
    bool EliminarActual(const QString& Fallo);
    // The warning of a deletion that failed.
    QString FalloEliminar() const;
    // The key of every record the main table shows (as filtered), in its order: the values of
    // Campos, one value or a list of them per record.
    QVariantList ClavesActivas(const QStringList& Campos);
    void IniciarSiguiente();

    QString m_clase;
    QString m_tabla;
    TTipoClave m_tipoClave;
    QWidget* m_cuerpo = nullptr;
    bool m_grabando = false;
};
