#pragma once
// "Parámetros de Ofertas a Clientes": the company's one row of quote parameters (PARAOCLI): the
// default price type and profit of new lines, the printed line description, numbering by
// series, auxiliary routings and the specification offer. An empty table gets the default row
// when the window opens; saving offers to restart the program.

#include "core/shell/framework/VentanaParametros.h"

class TfOCLIPARA : public TVentanaParametros
{
    Q_OBJECT
public:
    explicit TfOCLIPARA(QWidget* parent = nullptr);

protected:
    void CrearRegistroPorDefecto(TSqlConnection& Conexion) override;
    // The quote area reads PARAOCLI afresh at each use: there is nothing to read again.
    void ReleerParametros() override {}
};
