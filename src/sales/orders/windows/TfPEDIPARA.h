#pragma once
// "Parámetros de Cartera de Pedidos": the company's one row of order parameters (PARAPEDI):
// numbering by series, the state of new order lines, the printed line description, the
// specification offer and the bank's virtual point of sale. An empty table gets the default row
// when the window opens; saving offers to restart the program. The point-of-sale memo is edited
// only through the key editor, whose signing keys are typed masked and stored scrambled.

#include "core/shell/framework/VentanaParametros.h"

#include <functional>

class TDBMemo;

class TfPEDIPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfPEDIPARA(QWidget* parent = nullptr);

    TDBMemo* EditCfgTPVVirtual = nullptr;
    TDBMemo* EditErroresTPVVirtual = nullptr;

    // The key editor (defaults, current lines, title, column titles, value lists, parameters);
    // the framework's record editor unless replaced (tests).
    std::function<QString(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&)>
        EditorINI;

public slots:
    void EditCfgTPVVirtualDblClick(QObject* Sender = nullptr);

protected:
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    bool ValidarAntesDeGrabar() override;
    // The order area reads PARAPEDI afresh at each use: there is nothing to read again.
    void ReleerParametros() override {}
};
