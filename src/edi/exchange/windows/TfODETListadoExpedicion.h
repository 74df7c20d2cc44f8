#pragma once
// What the two dispatch documents of a range of delivery notes share (the carrier advice
// TfODETLAVI and the EDI dispatch document TfODETLALB): the print formats of their type, the
// range of notes, the status bar, and a run that gathers the notes (TFilasExpedicionOdette),
// writes the print engine's header and lines tables (the lines by "NumeroAlbaran;Linea" under
// "NumeroAlbaran") and prints them. The packing-list window sets "DesdeAlbaran",
// "HastaAlbaran" and "ListadoDirecto" (print at once and close) as properties once the window
// is made; another opener may set the statics before making it.

#include "core/dialogs/TfListadoSeleccion.h"
#include "edi/exchange/FilasExpedicionOdette.h"

class TEdit;

class TfODETListadoExpedicion : public TfListadoSeleccion
{
    Q_OBJECT
public:
    TEdit* DesdeAlbaran = nullptr;
    TEdit* HastaAlbaran = nullptr;
    TEdit* FechaLlegada = nullptr;
    // The engine's tables kept after the run (for checks), and their physical names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }

protected:
    TfODETListadoExpedicion(QWidget* parent, const QString& Nombre, const QString& Titulo,
                            TDocumentoExpedicion Documento);
    // The range handed over before the window was made (both 0: none) and the direct listing;
    // read and reset once the window's own rows are built.
    void AplicarPresets(qint64& Desde, qint64& Hasta, bool& Directo);
    // A date or time box of the window, empty.
    TEdit* Caja(const char* Nombre, const QString& Titulo, int Largo);
    // The format (a missing one is said and the checks go on), the range, then the window's
    // own boxes, up to the first fault.
    bool DatosCorrectos() override;
    virtual bool CajasCorrectas() = 0;
    // The typed values beside the range.
    virtual void Datos(TDatosExpedicion& Datos) const = 0;
    void Listar() override;
    bool event(QEvent* Evento) override;

private:
    TDocumentoExpedicion m_documento;
    QString m_cabecera, m_lineas;
};

// A date, a time or a date and time typed in a box as a date-time (invalid when empty).
QDateTime FechaHoraCaja(const TEdit* Caja);
