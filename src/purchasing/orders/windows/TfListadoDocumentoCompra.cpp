/*
 * Runs a purchase-document listing from filter boxes to printer. Ejecutar reads the rows through a
 * callback, copies them into two work tables and prints those, leaving the listed numbers in
 * m_listados and the outcome in ResultadoImpresion. DocumentoImpreso and ImprimirDocumentoPDF
 * judge success from that shared state, so it must be read before another run resets it. Filter
 * presets arrive separately, as dynamic properties that the event handler passes to AplicarPreset.
 */
#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>

TfListadoDocumentoCompra::TfListadoDocumentoCompra(QWidget* parent, const QString& Nombre, const QString& Titulo)
    : TfListadoSeleccion(parent, Nombre, Titulo)
{
}

TMDAlmacen* TfListadoDocumentoCompra::ModuloAlmacen()
{
    if (!m_almacen)
        m_almacen = ModuloAlmacenVentana(nullptr, this);
    return m_almacen;
}

bool TfListadoDocumentoCompra::DocumentoImpreso(int Documento) const
{
    // Both tests are needed: the numbers are noted before printing starts, so being in the list
    // does not prove that anything was printed.
    return m_listados.contains(Documento) && ResultadoImpresion == static_cast<int>(TResultadoImpresion::Impreso);
}

bool TfListadoDocumentoCompra::ImprimirDocumentoPDF(int Documento, const QString& Codigo, const QString& Ruta,
                                                    QString& Error)
{
    // An unknown code gives -1 and, like an empty one, leaves the format already selected in
    // place.
    const int formato = CodigosFormato().indexOf(Codigo);
    if (!Codigo.isEmpty() && formato >= 0)
        EditFormatoImpreso->SetItemIndex(formato);
    ImpresoraIncondicional = QStringLiteral("PDF:") + Ruta;
    VisualizacionPrevia->SetChecked(false);
    pbListarClick();
    if (DocumentoImpreso(Documento))
        return true;
    Error = QStringLiteral("El documento ") + QString::number(Documento) + QStringLiteral(" no se ha podido listar");
    return false;
}

qint64 TfListadoDocumentoCompra::Entero(const TEdit* Caja)
{
    // Empty or non-numeric text gives 0, so " 12 " reads as 12 and "abc" as 0.
    return Caja->Text().trimmed().toLongLong();
}

void TfListadoDocumentoCompra::LeerFechas(const TEdit* Desde, const TEdit* Hasta, QDateTime& Inicio, QDateTime& Fin)
{
    // The range covers whole days: the same date in both boxes runs from 00:00:00 to 23:59:59 of
    // that day.
    Inicio = QDateTime(Fecha(Desde), QTime(0, 0));
    Fin = QDateTime(Fecha(Hasta), QTime(23, 59, 59));
}

bool TfListadoDocumentoCompra::HayDatos(bool Hay)
{
    if (!Hay)
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
    return Hay;
}

QString TfListadoDocumentoCompra::InicioAnio()
{
    // The year is not zero-padded: 2025 gives "1/1/25" and 2005 gives "1/1/5".
    return QStringLiteral("1/1/") + QString::number(Reloj::Hoy().year() % 100);
}

QString TfListadoDocumentoCompra::FinAnio()
{
    return QStringLiteral("31/12/") + QString::number(Reloj::Hoy().year() % 100);
}

void TfListadoDocumentoCompra::PresetNumero(const QVariantMap& Valores, const char* Clave, TEdit* Edit)
{
    // An absent key leaves the box untouched, whereas a present null value writes 0.
    const auto v = Valores.constFind(QLatin1String(Clave));
    if (v != Valores.constEnd())
        Edit->SetText(QString::number(v->toLongLong()));
}

void TfListadoDocumentoCompra::PresetFecha(const QVariantMap& Valores, const char* Clave, TEdit* Edit)
{
    const auto v = Valores.constFind(QLatin1String(Clave));
    // A value that is not a date converts to empty text and clears the box.
    if (v != Valores.constEnd())
        Edit->SetText(v->toDate().toString(QStringLiteral("d/M/yyyy")));
}

bool TfListadoDocumentoCompra::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray nombre = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        const QVariant valor = property(nombre.constData());
        // The names of the openers' presets ("SelDesdeNumeroPedido") name the same boxes.
        QString clave = QString::fromLatin1(nombre);
        if (clave.startsWith(QLatin1String("Sel")))
            clave = clave.mid(3);
        // Removing a property also raises this event, with an invalid value, which must not reach
        // the boxes.
        if (valor.isValid())
            AplicarPreset({{clave, valor}});
    }
    return TfListadoSeleccion::event(e);
}

TSqlConnection* TfListadoDocumentoCompra::Conexion() const
{
    // Null until the main window and its database exist, so callers must check it.
    return fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr;
}

void TfListadoDocumentoCompra::Ejecutar(const TTablasDocumentoCompra& Tablas, const TLectura& Leer, bool FilaAFila,
                                        const std::function<bool(const TFilasDocumentoCompra&)>& SinDatos)
{
    // Cleared before any early return, so DocumentoImpreso answers false for a run that stops
    // before printing.
    m_listados.clear();
    m_cabecera.clear();
    m_lineas.clear();
    ResultadoImpresion = -1;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    QString error;
    TFilasDocumentoCompra filas;
    // Reset so that an Escape from an earlier run does not cancel this one.
    EscapePulsado = false;
    // Escape between two documents asks the service to stop.
    const auto cancelado = [] {
        // Without this, the key press that sets EscapePulsado would not be delivered while Leer
        // occupies the thread.
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    // A failure with no error text ends the run silently.
    if (!Leer(cancelado, filas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    // Returning true here stops the run before a printer is chosen or a table created.
    if (SinDatos && SinDatos(filas))
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), ImpresionSinDialogo());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporal);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), Tablas.DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), Tablas.DeclaracionLineas());
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    if (FilaAFila)
        GrabarFilaAFila(general, filas);
    else if (!Tablas.Grabar(general, m_cabecera, m_lineas, filas, error)) {
        MensajeAviso(error);
        return;
    }
    const QString& clave = Tablas.Clave();
    // A compound key names several columns and cannot be looked up as one, so m_listados stays
    // empty. With a single key, headers numbered 7 and 8 leave the set {7, 8}.
    if (!clave.contains(QLatin1Char(';')))
        for (const QVariantMap& c : std::as_const(filas.Cabeceras))
            m_listados << c.value(clave).toInt();
    ResultadoImpresion = static_cast<int>(ImprimirListado(
        ImpresoraIncondicional,
        {m_cabecera, m_lineas, QString::fromLatin1(Tablas.IndiceLineas()), clave}));
}

// Relies on the table names Ejecutar has just stored in m_cabecera and m_lineas.
void TfListadoDocumentoCompra::GrabarFilaAFila(TSqlConnection& General, const TFilasDocumentoCompra& Filas) const
{
    QString error;
    for (const QVariantMap& c : Filas.Cabeceras)
        InsertarFilaTabla(General, m_cabecera, c, error);
    for (const QVariantMap& l : Filas.Lineas)
        InsertarFilaTabla(General, m_lineas, l, error);
}

void TfListadoDocumentoCompra::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed only during a listing; otherwise it keeps its usual meaning in the base
    // window.
    if (Listando && e->key() == Qt::Key_Escape) {
        EscapePulsado = true;
        return;
    }
    TfListadoSeleccion::keyPressEvent(e);
}
