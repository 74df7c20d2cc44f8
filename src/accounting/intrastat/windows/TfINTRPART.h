#pragma once
// "Intrastat: Maestro de Partidas": the Intrastat items (INTRSTAT) one at a time. The key has six
// parts (flow, exercise, month, period number, character and item number), typed only while a
// new item is entered: an empty part cancels the item, the exercise stays below 10000 and the
// month between 1 and 12 (the focus stays, without a message), the item number lies between 1
// and 32767 and must not exist. After "Conforme" on a new item the next one starts with the
// flow, period and character of the one saved, so the items of one declaration are typed
// without repeating them. The description comes from the goods code.

#include "core/dialogs/masters/VentanaMaestro.h"
#include "platform/base/Reloj.h"

#include <QDate>

#include <functional>

class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TXOQTable;
class QFormLayout;

class TfINTRPART : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfINTRPART(QWidget* parent = nullptr);

    // The key controls: flow, exercise, month, period number and character, then the number.
    TDBComboBox* CampoClaveP1 = nullptr;
    TDBEdit* CampoClaveP2 = nullptr;
    TDBEdit* CampoClaveP3 = nullptr;
    TDBComboBox* CampoClaveP4 = nullptr;
    TDBComboBox* CampoClaveP5 = nullptr;
    TDBEdit* EditNumeroPartida = nullptr;
    TDBEdit* EditCodigoMercancia = nullptr;
    TDBMemo* EditDescripcion = nullptr;
    TDBEdit* EditDocumentoOrigen = nullptr;
    // The five key texts at the last successful post.
    QStringList CampoClaveAnt;

    // The day a new item's period starts from (today unless a test pins it).
    std::function<QDate()> Hoy = [] { return Reloj::Hoy(); };

    // The mass and amounts, shown with thousands and two decimals.
    static QStringList CamposCifras();

    // The checks on leaving the control of a key part or of the goods code; true when the focus
    // may move on.
    bool SalirCampo(const QString& Campo);
    // A new item after a save starts with the period of the one saved.
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    // The goods-code search; the chosen code replaces the item's.
    Q_INVOKABLE void EditCodigoMercanciaDblClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ExisteClave(const QVariant& Valor) override;
    bool ComprobarFila() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }

private:
    void CrearCampos(QFormLayout* Formulario);
    void DescripcionDeMercancia();
    // The exercise below 10000, the month between 1 and 12; other fields pass.
    bool PeriodoValido(const QString& Campo) const;
    QList<QWidget*> ControlesClave() const;

    bool m_heredarPeriodo = false;
};

// Both item windows: puts the current item into edit (a browsed, non-empty, writable table);
// false when it could not be.
bool PartidaEnEdicion(TfMaestro& Ventana);
// The goods-code search of both item windows: the chosen code replaces the item's and its
// description follows.
void BuscarCodigoMercancia(TXOQTable& Tabla);
