#pragma once
// A look-up box of the posting windows: the rows of one statement, each shown by one column and
// chosen by the key of another (an accounting company by its name, a mask or a journal by its
// description). The rows are read again when the accounting company changes; the key set stays
// chosen when the list is read again.

#include "platform/ui/ControlesDatos.h"

class TADOQuery;
class TDataSource;
class TMDFacturacion;
class TSqlConnection;

class TListaConsultaEnlace : public TDBLookupComboBox
{
public:
    TListaConsultaEnlace(QWidget* parent, const QString& Nombre, const QString& Clave, const QString& Lista);
    // "Empresa Contable" (EditCodigoEmpresa): every company of EMPRESA by its name, the
    // accounting company of the sales parameters (of Facturacion; the active company without
    // it) chosen. Any company may be chosen; the run checks the user's rights on it before
    // anything is posted there.
    static TListaConsultaEnlace* Empresas(QWidget* parent, TMDFacturacion* Facturacion);

    // Reads the rows of Sql on Conexion; a statement that fails (the table missing in that
    // company) leaves the list empty.
    void Cargar(TSqlConnection& Conexion, const QString& Sql);
    // The key chosen as a number (0: none).
    int Codigo() const;
    void Elegir(int Codigo);

private:
    TADOQuery* m_consulta;
    TDataSource* m_fuente;
};
