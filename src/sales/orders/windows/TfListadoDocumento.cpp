/*
 * Runs a document listing from the service's rows to the print engine. A derived window ends its
 * constructor with AbrirListado, and its run calls ListarDocumentos, which resets the last result
 * and passes the service's reading and writing to Ejecutar. Ejecutar creates the two tables, fills
 * them and prints them, leaving the table names, the listed documents and the engine's answer in
 * members for the caller to consult.
 */
#include "sales/orders/windows/TfListadoDocumento.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>

TfListadoDocumento::TfListadoDocumento(QWidget* parent, const QString& Nombre,
                                       const QString& Titulo, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, Nombre, Titulo)
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
}

TfListadoDocumento::~TfListadoDocumento() = default;

void TfListadoDocumento::AbrirListado(const QString& Impresora, bool Directa)
{
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // The forced output and the direct flag are stored before ListarAlAbrir, because Ejecutar
    // reads both.
    ImpresoraIncondicional = Impresora;
    m_directa = Directa;
    if (m_directa)
        ListarAlAbrir();
}

int TfListadoDocumento::Entero(const TEdit* Caja)
{
    int numero = 0;
    rutinas::LeerEntero(Caja->Text(), numero);
    return numero;
}

// Both conditions are needed: the document was among those written and the engine answered
// Impreso. Error is left untouched on success.
bool TfListadoDocumento::DocumentoImpreso(int Documento, const QString& Mensaje,
                                          QString& Error) const
{
    // The engine has written the whole file when it answers.
    const bool impreso = m_listados.contains(Documento) &&
                         ResultadoImpresion == static_cast<int>(TResultadoImpresion::Impreso);
    if (!impreso)
        Error = Mensaje;
    return impreso;
}

// Needs a stock module; ListarDocumentos tests for it before calling.
TSqlConnection& TfListadoDocumento::Conexion() const
{
    return m_almacen->Conexion();
}

void TfListadoDocumento::Ejecutar(const QString& DeclaracionCabecera,
                                  const QString& DeclaracionLineas, const QString& Clave,
                                  const TLectura& Leer, const TGrabacion& Grabar,
                                  const QList<QVariantMap>& Cabeceras)
{
    // Returns without a message, and ResultadoImpresion keeps the -1 that means no run.
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), m_directa);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // This object lives until the method ends, so the tables are still there while the engine
    // prints them.
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), DeclaracionCabecera);
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), DeclaracionLineas);
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    QString error;
    // An Escape pressed before this run must not cancel it.
    EscapePulsado = false;
    // Escape between two documents stops the run before anything is printed.
    const auto cancelado = [] {
        // The key press is still waiting in the event queue while the service reads, so events are
        // processed before the flag is looked at.
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    // Grabar is not called when Leer fails. A failure without an error text ends quietly.
    if (!Leer(cancelado, error) || !Grabar(general, m_cabecera, m_lineas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    // Cabeceras refers to the caller's rows, which were empty when Ejecutar was called and were
    // filled by Leer. It can only be gone through after the reading.
    for (const QVariantMap& c : Cabeceras)
        m_listados << c.value(Clave).toInt();
    ResultadoImpresion = static_cast<int>(
        ImprimirListado(ImpresoraIncondicional,
                        {m_cabecera, m_lineas, Clave + QStringLiteral(";Linea;LineaMemo"), Clave}));
}
