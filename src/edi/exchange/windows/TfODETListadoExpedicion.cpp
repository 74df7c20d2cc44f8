/*
 * Runs the listing of a range of delivery notes for the document type it was built with. The
 * constructor builds the format list and the range boxes, which openers then fill through
 * AplicarPresets or through dynamic properties caught in event. Listar turns the typed values into
 * a TDatosExpedicion, gathers the notes from the company database, copies them into two work
 * tables of the general database and prints from those. A derived window supplies its own boxes,
 * their checks and their values.
 */
#include "edi/exchange/windows/TfODETListadoExpedicion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>

TfODETListadoExpedicion::TfODETListadoExpedicion(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                                 TDocumentoExpedicion Documento)
    : TfListadoSeleccion(parent, Nombre, Titulo)
    , m_documento(Documento)
{
    // The defaults 0 and 999999999 span all that nine characters can hold, so an untouched range
    // takes in each note number from 0 up.
    CrearFormatoImpreso();
    Rango()(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"), 9);
    Rango()(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    CargarFormatos(fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr,
                   TFilasExpedicionOdette::TipoImpreso(Documento));
}

TEdit* TfODETListadoExpedicion::Caja(const char* Nombre, const QString& Titulo, int Largo)
{
    TEdit* caja = nullptr;
    Rango()(caja, Nombre, Titulo, QString(), Largo);
    return caja;
}

void TfODETListadoExpedicion::AplicarPresets(qint64& Desde, qint64& Hasta, bool& Directo)
{
    // One non-zero end is enough for both to be written: 120 and 0 fill the boxes with "120" and
    // "0". The caller's variables are cleared so that the next window does not inherit the range.
    if (Desde != 0 || Hasta != 0) {
        DesdeAlbaran->SetText(QString::number(Desde));
        HastaAlbaran->SetText(QString::number(Hasta));
        Desde = Hasta = 0;
    }
    if (Directo) {
        Directo = false;
        ListarAlAbrir();
    }
}

bool TfODETListadoExpedicion::event(QEvent* Evento)
{
    // These names are not declared as Qt properties, so setProperty on them raises this event. It
    // carries the name alone, and the value is read back from the object.
    if (Evento->type() == QEvent::DynamicPropertyChange) {
        const QByteArray nombre = static_cast<QDynamicPropertyChangeEvent*>(Evento)->propertyName();
        const QVariant valor = property(nombre.constData());
        if (nombre == "DesdeAlbaran")
            DesdeAlbaran->SetText(valor.toString());
        else if (nombre == "HastaAlbaran")
            HastaAlbaran->SetText(valor.toString());
        else if (nombre == "ListadoDirecto" && valor.toBool())
            ListarAlAbrir();
    }
    return TfListadoSeleccion::event(Evento);
}

bool TfODETListadoExpedicion::DatosCorrectos()
{
    // Run first and kept in a variable, because inside the && chain a bad range would skip it.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    return EnterosValidos({{DesdeAlbaran, "Desde Albarán"}, {HastaAlbaran, "Hasta Albarán"}}) && CajasCorrectas() &&
           formato;
}

QDateTime FechaHoraCaja(const TEdit* Caja)
{
    QDateTime f;
    return rutinas::LeerFechaHora(Caja->Text().trimmed(), f) ? f : QDateTime();
}

void TfODETListadoExpedicion::Listar()
{
    if (!fGENEINIC || !fGENEINIC->Database || !fGENEINIC->DatabaseGeneral)
        return;
    TFilasExpedicionOdette filas(fGENEINIC->Database->Conexion(), MDAlmacen(), m_documento);
    if (!filas.HayAlbaranes()) {
        MensajeInformacion(QStringLiteral("No existen datos para listar."));
        return;
    }
    TDatosExpedicion datos;
    datos.DesdeAlbaran = DesdeAlbaran->Text().trimmed().toLongLong();
    datos.HastaAlbaran = HastaAlbaran->Text().trimmed().toLongLong();
    Datos(datos);
    // A notice is said once per run, not once per line.
    QStringList avisos;
    // Has to be set before Preparar, which is the call that gathers the notes.
    filas.Aviso = [&avisos](const QString& t) {
        if (!avisos.contains(t))
            avisos << t;
    };
    QList<TAlbaranExpedicion> albaranes;
    const bool ok = filas.Preparar(datos, albaranes);
    // Shown before ok is tested, so the notices also reach the user when the gathering failed.
    for (const QString& a : std::as_const(avisos))
        MensajeAviso(a);
    if (!ok) {
        MensajeAviso(filas.Error());
        return;
    }
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Lives until Listar returns, so the tables are still in its care while ImprimirListado reads
    // them.
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                              TFilasExpedicionOdette::DeclaracionCabecera(m_documento));
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"),
                            TFilasExpedicionOdette::DeclaracionLineas(m_documento));
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    QList<QVariantMap> cabeceras, lineas;
    // Flattens the notes: two notes with 3 and 2 lines give 2 header rows and 5 line rows.
    for (const TAlbaranExpedicion& a : std::as_const(albaranes)) {
        cabeceras << a.Cabecera;
        lineas << a.Lineas;
    }
    // Held in locals because the writer is handed pointers into these lists.
    const QList<TColumnaTablaListado> cc = TFilasExpedicionOdette::ColumnasCabecera(m_documento);
    const QList<TColumnaTablaListado> cl = TFilasExpedicionOdette::ColumnasLineas(m_documento);
    QString error;
    // When the header table fails the lines are not tried, so error holds the message of the write
    // that stopped the run.
    if (!GrabarTablaListado(general, m_cabecera, ColumnasListaTabla(cc.constData(), size_t(cc.size())), cabeceras, error) ||
        !GrabarTablaListado(general, m_lineas, ColumnasListaTabla(cl.constData(), size_t(cl.size())), lineas, error)) {
        MensajeAviso(error);
        return;
    }
    ImprimirListado(ImpresoraIncondicional,
                    {m_cabecera, m_lineas, QStringLiteral("NumeroAlbaran;Linea"), QStringLiteral("NumeroAlbaran")});
}
