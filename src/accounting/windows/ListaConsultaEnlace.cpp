/*
 * Fills a look-up box from one SQL statement: the constructor links query, data source and box,
 * Cargar opens the statement, and Elegir and Codigo write and read the chosen key as a number.
 */
#include "accounting/windows/ListaConsultaEnlace.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/DatabaseError.h"
#include "sales/engine/TMDFacturacion.h"

TListaConsultaEnlace::TListaConsultaEnlace(QWidget* parent, const QString& Nombre, const QString& Clave,
                                           const QString& Lista)
    : TDBLookupComboBox(parent)
    , m_consulta(new TADOQuery(this))
    , m_fuente(new TDataSource(this))
{
    setObjectName(Nombre);
    KeyField = Clave;
    ListField = Lista;
    m_fuente->SetDataSet(m_consulta);
    SetListSource(m_fuente);
}

void TListaConsultaEnlace::Cargar(TSqlConnection& Conexion, const QString& Sql)
{
    // Closed first because the box may be loaded again with another connection and statement while
    // the earlier rows are open.
    m_consulta->Close();
    m_consulta->SetConnection(&Conexion);
    m_consulta->SQL().SetText(Sql);
    try {
        m_consulta->Open();
    } catch (const EDatabaseError&) {
        // The failure is not passed on; reloading the list here keeps rows of the previous
        // statement from staying on offer.
        CargarLista();
    }
}

TListaConsultaEnlace* TListaConsultaEnlace::Empresas(QWidget* parent, TMDFacturacion* Facturacion)
{
    auto* lista = new TListaConsultaEnlace(parent, QStringLiteral("EditCodigoEmpresa"), QStringLiteral("Codigo"),
                                           QStringLiteral("Nombre"));
    if (SesionDatos() && SesionDatos()->DatabaseGeneral)
        lista->Cargar(SesionDatos()->DatabaseGeneral->Conexion(),
                      QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA ORDER BY Codigo"));
    // Chosen after loading, and also when there was no general database to load from, so the key
    // is set even over an empty list.
    lista->Elegir(Facturacion ? Facturacion->GetEmpresaContable() : CodigoEmpresaActiva);
    return lista;
}

int TListaConsultaEnlace::Codigo() const
{
    return KeyValue().toInt();
}

void TListaConsultaEnlace::Elegir(int Codigo)
{
    SetKeyValue(Codigo);
}
