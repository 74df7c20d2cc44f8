#pragma once
// "Maestro de Transportistas": the carriers with their contacts, label print format, the
// configuration of their shipping web service (user and access key kept scrambled and never
// copied), the data road-transport documents take from them, and each workstation user's
// label printer.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

#include <functional>

class TDBComboBox;

class TfFACTTRAN : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfFACTTRAN(QWidget* parent = nullptr);

    TDBMemo* EditCfgServicioWeb = nullptr;
    TDBComboBox* EditCanalNotificacion = nullptr;
    TMenuItem* AsignarImpresoraLocal1 = nullptr;

    TSecretosDuplicacion Secretos() const override;

    Q_INVOKABLE void EditInstruccionesDblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EditCfgServicioWebDblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void AsignarImpresoraLocal1Click(QObject* Sender = nullptr);

    // The settings editor (template, current lines, title, column titles, value lists,
    // parameters) -> the edited lines. By default the data module's record editor; tests
    // replace it.
    static std::function<QString(const QString&, const QString&, const QString&, const QString&,
                                 const QString&, const QString&)>
        EditorINI;
};
