/*
 * Carries a receipt-side print run from the typed dates to the printed listing. A derived window
 * clears the previous run, reads its range, asks the cancel question between documents and hands
 * the gathered rows to the print step. The cancel flag links the key handler with that question,
 * and the two table names stay in the window after printing.
 */
#include "purchasing/receipts/windows/ListadoDocumentoRecepcion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "stock/TablasListado.h"

#include <QCoreApplication>
#include <QKeyEvent>

void TfListadoDocumentoRecepcion::EmpezarListado()
{
    m_cancelar = false;
    m_cabecera.clear();
    m_lineas.clear();
}

void TfListadoDocumentoRecepcion::LeerFechas(const TEdit* Desde, const TEdit* Hasta, QDateTime& Inicio, QDateTime& Fin)
{
    QDate desde, hasta;
    rutinas::LeerFecha(Desde->Text(), desde);
    rutinas::LeerFecha(Hasta->Text(), hasta);
    Inicio = QDateTime(desde, QTime(0, 0));
    // The end is set to the last whole second: 5 March in both boxes gives 5 March 00:00:00 to 5
    // March 23:59:59.
    Fin = QDateTime(hasta, QTime(23, 59, 59));
}

bool TfListadoDocumentoRecepcion::HayDatos(bool Hay)
{
    // The argument comes back unchanged, so a caller can show the message and decide whether to go
    // on in one expression.
    if (!Hay)
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
    return Hay;
}

std::function<bool()> TfListadoDocumentoRecepcion::Cancelacion()
{
    return [this] {
        // Handling the pending events here is what lets keyPressEvent run during the walk; without
        // it Esc would wait in the queue until the end. The function holds this window's pointer,
        // so it must not outlive the window.
        QCoreApplication::processEvents();
        return m_cancelar;
    };
}

void TfListadoDocumentoRecepcion::Imprimir(const TFilasListadoRecepcion& Filas, bool Directa)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), Directa);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporal);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), Filas.DeclaracionCabecera);
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), Filas.DeclaracionLineas);
    // An empty name means that its table was not created, and nothing is printed, since the
    // listing needs both.
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    QString error;
    for (const QVariantMap& c : Filas.Cabeceras)
        InsertarFilaTabla(general, m_cabecera, c, error);
    // A row the table refuses is left out; the rest prints.
    for (const QVariantMap& l : Filas.Lineas)
        InsertarFilaTabla(general, m_lineas, l, error);
    ImprimirListado(ImpresoraIncondicional,
                    TTablasImpresion{m_cabecera, m_lineas, Filas.IndiceLineas, Filas.CamposMaestros});
}

// Esc while listing stops the walk; the documents gathered so far are printed.
void TfListadoDocumentoRecepcion::keyPressEvent(QKeyEvent* e)
{
    // Outside a listing Esc goes to the base window as usual. During one it is consumed here, so
    // the base handler does not see it.
    if (Listando && e->key() == Qt::Key_Escape) {
        m_cancelar = true;
        return;
    }
    TfListadoSeleccion::keyPressEvent(e);
}
