/*
 * Opens a document's detail query in a viewer window, and turns the rows of a filtered query view
 * into a dataset for the programmable listing. Both work on temporary objects that they release
 * themselves once the display or listing call returns.
 */
#include "sales/invoices/DetalleConsultaVentas.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "sales/invoices/ConsultaVentas.h"
#include "stock/DatosConsulta.h"

#include <QPointer>

bool VerDetalleDocumento(TSqlConnection* Conexion, const QString& Titulo, const QString& Columnas,
                         const QString& Sql, const QVariant& Numero,
                         const std::function<void(TfGENEVDET*)>& Mostrar)
{
    // Checked before the window exists, so nothing has to be released here.
    if (!Conexion || Numero.isNull() || !Mostrar)
        return false;
    // A guarded pointer, because Mostrar may destroy the window; it then reads as null below.
    QPointer<TfGENEVDET> visor = new TfGENEVDET;
    visor->SetCaption(Titulo);
    // The grid stays detached until its columns are built and the query is open.
    visor->DBGrid1->SetDataSource(nullptr);
    visor->DBGrid1->Columns.Clear();
    if (ModuloDatos)
        ModuloDatos->AgregarColumnasDBGrid(Columnas, visor->DBGrid1);
    TXOQQuery* q = visor->QueryDetalle;
    q->SetConnection(Conexion);
    q->SQL().SetText(Sql);
    // Sql must name its parameter :Numero.
    q->Parameters().ParamByName(QStringLiteral("Numero")).Value = Numero;
    try {
        q->Open();
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + QString::fromUtf8(e.what()));
        delete visor;
        return false;
    }
    visor->DataSource1->SetDataSet(q);
    visor->DBGrid1->SetDataSource(visor->DataSource1);
    Mostrar(visor);
    if (visor)
        visor->deleteLater();
    return true;
}

// Each field takes the type of its first non-empty value.
void ListadoProgramableConsulta(TFiltroConsulta* Vista, const QString& Nombre, const QString& Titulo,
                                QObject* Propietario)
{
    TModeloConsulta* modelo = Vista ? Vista->Modelo() : nullptr;
    if (!ModuloDatos || !modelo || !modelo->Abierto())
        return;
    auto* datos = new TDatosConsulta(Propietario);
    QVector<TRecordValues> filas;
    // Rows are walked in the view's order and mapped back to the model, so the listing matches
    // what is filtered and sorted there.
    for (int f = 0; f < Vista->rowCount(); ++f)
        filas.append(modelo->Fila(Vista->FilaFuente(f)));
    datos->Cargar(modelo->DefinicionCampos(), filas);
    ModuloDatos->ListadoProgramableDataSet(datos, Nombre, Titulo);
    datos->deleteLater();
}
