#pragma once
// "Maestro de Usuarios Web": the account with which one customer, agent or account manager
// enters the company's web portal. The owner's window opens it on the owner's user code ("CL",
// "AG" or "RE" and the owner's code); a missing account opens as a new one.

#include "core/dialogs/masters/MaestroGeneral.h"

class TSpeedButton;

class TfGENEWUSR : public TfMaestroGeneral
{
    Q_OBJECT
public:
    explicit TfGENEWUSR(QWidget* parent = nullptr);

    // The user code to show, set by the opener.
    static QString CodigoUsuarioWebSeleccionado;

    TDBEdit* EditCodigoUsuarioWeb = nullptr;
    TDBEdit* EditClaveAcceso = nullptr;
    TDBComboBox* EditCategoria = nullptr;
    TDBEdit* EditCodigoUsuarioWebAlt = nullptr;
    TDBEdit* EditNumeroReintentos = nullptr;
    TDBMemo* EditConfiguracion = nullptr;
    TSpeedButton* pbGenerarClaveAcceso = nullptr;
    TSpeedButton* pbImprimir_Documento = nullptr;

    Q_INVOKABLE void pbGenerarClaveAccesoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir_DocumentoClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    // The access key is a credential: never copied into a new account.
    TSecretosDuplicacion Secretos() const override;
};

// The user code of an owner: "CL" (CLIENTE), "AG" (AGENTE) or "RE" (RESPCTA) and its code;
// empty for any other table.
QString CodigoUsuarioWebDe(const QString& NombreTabla, const QString& Codigo);
// A new access key: ten decimal digits drawn uniformly from the system's cryptographic
// generator. Throws std::runtime_error when the generator fails.
QString GenerarClaveAccesoWeb();
