#pragma once
// "Introducción de Etiquetas ODETTE": the Odette transport labels (ODETTE), one at a time: what
// each prints and, beside most values, how it is marked. A new label takes the first value of
// every option list and the supplier address of the EDI parameters; with the counting mode
// "Codigo Etiqueta" its serial number is its code. "Listar Etiqueta Actual" prints the label
// shown (with its own date when it is a shipping date).

#include "core/dialogs/masters/VentanaMaestro.h"

#include <QHash>

class TButton;
class TDBComboBox;
class TDBEdit;
class TMDOdette;

class TfODETETIQ : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfODETETIQ(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Introducción de Etiquetas ODETTE"); }
    // The option columns chosen from lists, with their values (the first one the default).
    static const QList<QPair<QString, QStringList>>& Opciones();

    TDBEdit* EditCodigoEtiqueta = nullptr;
    TButton* pbImprimir_Etiqueta = nullptr;
    QHash<QString, QWidget*> Controles;

    // The checks on leaving the key edit; true when the focus may move on.
    bool CampoClaveExit();
    // In the counting mode "Codigo Etiqueta" the serial number is the label code; never refuses.
    void ValidarEtiqueta();
    Q_INVOKABLE void pbImprimir_EtiquetaClick(QObject* Sender = nullptr);
    // The printing window opened on the label shown (null when none is shown).
    TForm* ImprimirEtiqueta();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }

private:
    void CrearCampos();
    TMDOdette& Odette() const;
    mutable TMDOdette* m_odette = nullptr;
};
