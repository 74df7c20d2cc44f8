#include "core/dialogs/masters/ImportacionTexto.h"

#include "platform/base/TextoArchivo.h"

#include <QFile>

int FilasDatosImportacion(const QString& Fichero)
{
    QFile archivo(Fichero);
    if (!archivo.open(QIODevice::ReadOnly))
        return -1;
    // Lines as the import reads them, whatever ends them.
    const QStringList lineas = DividirLineas(DecodificarTextoArchivo(archivo.readAll()));
    int filas = 0;
    bool listaCabecera = false;
    for (int n = 0; n < lineas.size(); ++n) {
        const QString& linea = lineas[n];
        const bool lista = (n == 0 && (listaCabecera = linea.contains(QLatin1String("CamposCabecera=")))) ||
                           (n == 1 && listaCabecera && linea.contains(QLatin1String("CamposLinea=")));
        if (!linea.isEmpty() && !lista)
            ++filas;
    }
    return filas;
}

TEventosImportacion::TEventosImportacion(TDataSet* DataSet, const TDataSet::TDataSetNotifyEvent& Antes,
                                         const TDataSet::TDataSetNotifyEvent& Despues, bool Envolver)
    : m_ds(DataSet)
    , m_antes(DataSet->BeforePost)
    , m_despues(DataSet->AfterPost)
{
    const auto antes = m_antes, despues = m_despues;
    m_ds->BeforePost = Envolver ? TDataSet::TDataSetNotifyEvent([Antes, antes](TDataSet* ds) {
        Antes(ds);
        if (antes)
            antes(ds);
    })
                                : Antes;
    m_ds->AfterPost = [Despues, despues](TDataSet* ds) {
        if (despues)
            despues(ds);
        Despues(ds);
    };
}

TEventosImportacion::~TEventosImportacion()
{
    m_ds->BeforePost = m_antes;
    m_ds->AfterPost = m_despues;
}
