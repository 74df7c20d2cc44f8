#pragma once
// "Introducción de Visitas": the visits paid to customers (VISITA), one at a time. A new visit
// takes the highest number plus 1 and today's date; the customer, agent and analysis group are
// checked when left and all together before a save, every failing one said. A visit is saved
// with its customer's next planned visit in one transaction: a failure writes neither and is
// shown, and the visit stays as typed. A new visit whose number another workstation took
// meanwhile is saved under the next free number. Deleting a visit leaves the customer's planned
// date as it is. The print button opens the visit list on the visit shown.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"


class QLineEdit;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TMDOfertas;

class TfOCLIVISI : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfOCLIVISI(QWidget* parent = nullptr);
    ~TfOCLIVISI() override;

    static QString Titulo() { return QStringLiteral("Introducción de Visitas"); }

    TDBEdit* EditNumeroVisita = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    TDBMemo* EditPersonaContacto = nullptr;
    TDBMemo* EditMotivo = nullptr;
    TDBMemo* EditResumen = nullptr;
    TDBMemo* EditObservaciones = nullptr;
    TDBEdit* EditGrupoAnalisis = nullptr;
    QLineEdit* EditDescripcionGrAnalisis = nullptr;
    TDBDateEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoAgente = nullptr;
    QLineEdit* EditNombreAgente = nullptr;
    TDBDateEdit* EditFechaUltimaModificacion = nullptr;
    TDBComboBox* EditValoracion = nullptr;
    QPushButton* pbImprimir = nullptr;

    // The checks on leaving the key edit; true when the focus may move on.
    bool SalirNumeroVisita();
    // The check of one of "CodigoCliente", "CodigoAgente", "GrupoAnalisis" (empty: all three);
    // every failing field is said. True when all pass.
    bool ComprobarCampos(const QString& Campo = {});
    // The visit list on the visit shown, with the widest dates.
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    // The "Valoración" list: the values already stored.
    void CargarValoraciones();
    // Moving off a visit being edited saves it first (through the save's transaction).
    Q_INVOKABLE void pbPrimeroClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAnteriorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSiguienteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbUltimoClick(QObject* Sender = nullptr);

protected:
    bool ClaveNumerada() const override { return true; }
    bool ComprobarFila() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error) override;

private:
    TDBEdit* EditCampo(const QString& Campo);
    TDBMemo* MemoCampo(const QString& Campo);
    // Double click on a code: the search of its table writes the chosen key.
    void BuscarCodigo(TDBEdit* Edit, const QString& Tabla);
    void MostrarNombres();
    void AntesDePost(TDataSet* DataSet);
    void DespuesDePost(TDataSet* DataSet);
    void FalloPost(TDataSet* DataSet, EDatabaseError& Error, TDataAction& Accion);
    bool GrabarAntesDeMover();

    TMDOfertas* m_ofertas = nullptr;
    // The visit as typed, kept by a save that failed after the row was posted, to be put back.
    QVariantMap m_filaFallida;
    int m_renumeraciones = 0;
};
